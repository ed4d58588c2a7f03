#pragma once
// The animation layer's place in the frame. Wiring:
//
//   RegisterAnimClasses();                  // once, with the other classes
//   AnimationSystem animation(world);
//   world.AddModule(&animation);            // evaluates in the Animate stage
//
// Every active, enabled Animation and Animator of that world is advanced by the frame's game
// time and its pose written, after the routines and delayed calls and before the
// after-all-per-frame hooks (which may adjust the pose further). Clip events are delivered
// right after each body's pose is written.
#include "engine/core/World.h"

class AnimationSystem : public EngineModule {
 public:
  explicit AnimationSystem(World& world) : world_(world) {}
  ~AnimationSystem() override { world_.RemoveModule(this); }
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void Animate(float deltaTime) override;

 private:
  World& world_;
};

// Animation and Animator in the reflection table.
void RegisterAnimClasses();
