/*
 * Passes the frame's time step on to the joined animated behaviours and registers both behaviour
 * classes for reflection.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationInternal.h"
#include "engine/anim/Animator.h"

void AnimationSystem::Animate(float deltaTime) {
  AnimatedBehaviours::EvaluateAll(world_, deltaTime);
}

void RegisterAnimClasses() {
  RegisterClass<Animation>("Animation");
  RegisterClass<Animator>("Animator");
}
