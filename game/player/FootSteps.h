#pragma once
// The player's footsteps: one clip of the surface underfoot per step, at the pace and volume of
// the gait (crouch pace, walk, run), and a double landing sound after a jump or fall. The
// surface comes from the tag of what the capsule touches, or on the terrain from the texture
// layer that dominates under the player (0 river stones, sounding like concrete; 1 grass;
// 2 dirt). Other tags and layers are silent.
//
// Steps are paced by a timer rather than a routine apiece, so a step costs no allocation: the
// clips are found once when the player is created and play on the feet's audio source.
#include <string>
#include <vector>

#include "engine/core/Name.h"
#include "engine/core/Reflection.h"

class AudioClip;
class AudioSource;
class CharacterController;
class PlayerController;

class FootStepsController : public Behaviour {
 public:
  enum class Surface : int { None, Concrete, Wood, Dirt, Grass };
  enum class Gait : int { None, Crouch, Walk, Run };

  std::vector<std::string> concrete;
  std::vector<std::string> wood;
  std::vector<std::string> dirt;
  std::vector<std::string> grass;
  float audioStepLengthCrouch = 0.7f;
  float audioStepLengthWalk = 0.45f;
  float audioStepLengthRun = 0.25f;
  float minWalkSpeed = 2.5f;
  float maxWalkSpeed = 8.0f;
  float audioVolumeCrouch = 0.2f;  // crouch-pace steps on wood, dirt and grass
  bool step = true;                // ready for the next step
  Ref<SceneObject> soundsGO;       // at the feet, with the audio source the steps play on
  Ref<CharacterController> controller;
  Ref<PlayerController> controllerScript;
  Name curMat;  // tag of the last touched object
  int surfaceIndex = 0;
  bool onTerrain = false;
  int stepsPlayed = 0;  // steps and landing sounds since the player was created

  // The surface of a contact: on the terrain by its dominant layer, elsewhere by the tag.
  static Surface SurfaceOf(bool onTerrain, int surfaceIndex, Name tag);
  // The gait of a speed; a speed exactly at a bound has none.
  Gait GaitOf(float speed) const;

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnControllerColliderHit(const ControllerColliderHit& hit) override;

  Routine JumpLand();
  void CrouchOnConcrete();
  void WalkOnConcrete();
  void RunOnConcrete();
  void CrouchOnWood();
  void WalkOnWood();
  void RunOnWood();
  void CrouchOnDirt();
  void WalkOnDirt();
  void RunOnDirt();
  void CrouchOnGrass();
  void WalkOnGrass();
  void RunOnGrass();
  void PlayClimbSounds(const std::string& clip, const Vec3& position, float volume);

  static void Reflect(ClassBuilder<FootStepsController>& c);

 private:
  const std::vector<const AudioClip*>& ClipsOf(Surface surface) const;
  const AudioClip* RandomClip(Surface surface) const;
  void Step(Surface surface, Gait gait);
  AudioSource* FeetSource() const;

  std::vector<const AudioClip*> clips_[5];  // by Surface
  double nextStepAt_ = 0.0;                 // game time at which `step` comes back
};
