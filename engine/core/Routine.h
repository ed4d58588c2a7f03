#pragma once
// Timed routines: C++20 coroutines returning Routine. Inside one:
//   co_await Wait(0.5f);          game seconds (stands still while the time scale is 0)
//   co_await WaitRealtime(0.5f);  real seconds
//   co_await NextFrame();  co_await EndOfFrame();  co_await NextPhysicsStep();
//   co_await OtherRoutine();      runs the other to its end first
// A started routine runs at once up to its first wait. Routines belong to a behaviour and end
// when its object is deactivated or removed.
#include <coroutine>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Name.h"
#include "engine/core/Ref.h"

struct RoutineTask;

class [[nodiscard]] Routine {
 public:
  struct promise_type;
  using CoroutineHandle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(CoroutineHandle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    Routine get_return_object() { return Routine(CoroutineHandle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  bool IsValid() const { return bool(handle_); }
  CoroutineHandle Release();

  // Awaiting a routine runs it inside the caller's task.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(CoroutineHandle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  explicit Routine(CoroutineHandle handle) : handle_(handle) {}
  CoroutineHandle handle_;
};

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, PhysicsStep };

struct WaitAwaiter {
  WaitKind kind;
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoroutineHandle waiting) const noexcept;
  void await_resume() const noexcept {}
};

inline WaitAwaiter Wait(float seconds) {
  return {WaitKind::Seconds, seconds};
}
inline WaitAwaiter WaitRealtime(float seconds) {
  return {WaitKind::Realtime, seconds};
}
inline WaitAwaiter NextFrame() {
  return {WaitKind::NextFrame, 0.0};
}
inline WaitAwaiter EndOfFrame() {
  return {WaitKind::EndOfFrame, 0.0};
}
inline WaitAwaiter NextPhysicsStep() {
  return {WaitKind::PhysicsStep, 0.0};
}

struct RoutineTask {
  Routine::CoroutineHandle top;
  std::coroutine_handle<> resumePoint;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0.0;
  int64_t suspendedOnFrame = 0;
  Handle owner;   // the behaviour that runs it
  Handle object;  // its object
  Name name;      // set when started by name, for StopRoutine(name)
  bool running = false;
  bool cancelled = false;
  bool IsFinished() const { return !top || top.done(); }
};

// Owns every running routine of a world and resumes them at the frame's waiting points.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  void Start(Routine routine, Behaviour& owner, Name name);
  // Seconds, real-time and next-frame waits that are over.
  void ResumeFrameWaits();
  void ResumeEndOfFrame();
  void ResumePhysicsStep();

  void StopNamed(const Behaviour& owner, Name name);
  void StopAllOf(const Behaviour& owner);
  void StopAllOfObject(const SceneObject& object);
  void StopEverything();
  int CountOf(const Behaviour& owner) const;

 private:
  void Resume(RoutineTask& task);
  void Cancel(RoutineTask& task);
  void ResumeWhere(bool (*due)(const RoutineTask&));
  void Sweep();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  int resumingDepth_ = 0;
};
