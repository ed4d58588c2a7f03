#pragma once
// Internal to engine/render: how a mesh or texture hands its GPU copy back when it dies. The
// GL back end sets these while it lives; with no back end there is nothing to release.
#include <cstdint>

namespace GpuRelease {
inline void (*mesh)(uint32_t handle) = nullptr;
inline void (*texture)(uint32_t handle) = nullptr;
}  // namespace GpuRelease
