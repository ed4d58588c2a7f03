#pragma once
// Climbing onto and vaulting over marked obstacles, and jumping off plain walls.
//
// A marked obstacle carries a ParkourConfigNew on an invisible volume. While the standing
// player holds Space facing one, ParkourControllerNew switches the movement off, puts the
// weapon away, turns the player to face the obstacle, glides them to the mark's end point and
// hands the movement back crouched, standing up and drawing the weapon 0.3 s later. A move
// whose end would leave the player inside geometry, or past a wall behind the obstacle, is
// refused with a log line and the player stays put.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/physics/Physics.h"

class HealthControllerPlayer;
class PlayerController;
class Renderer;
class WeaponsPlayer;

// The mark on an obstacle the player may climb onto or vault over: an invisible volume on the
// parkour layer saying where the move ends (y: height gained, z: distance forward, in the
// player's frame once turned to face the obstacle), how long the glide takes and whether it is
// a vault over a low obstacle or a climb onto it.
class ParkourConfigNew : public Behaviour {
 public:
  Vec3 endPosition{0.0f};
  float climbTime = 0.6f;
  bool climbOver = false;

  // The volume may carry a mesh so it shows while the level is built; in play it is hidden.
  void Awake() override;
  static void Reflect(ClassBuilder<ParkourConfigNew>& c);
};

class ParkourControllerNew : public Behaviour {
 public:
  float distance = 1.0f;  // length of the forward probe
  int layerMask = 1 << 11;
  Vec3 adjust{0.0f};  // probe origin above the player: raised while airborne
  RaycastHit hit;
  bool hitConfig = false;  // the obstacle ahead is vaulted over
  bool canClimb = false;   // a marked obstacle is ahead
  bool climbing = false;
  bool once = false;  // the mid-move effect has played
  Vec3 endPos{0.0f};
  Quat endRot{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<PlayerController> controller;
  Ref<HealthControllerPlayer> healthScript;
  Ref<WeaponsPlayer> playerweapons;
  Ref<SceneObject> cameraGO;
  std::string vaultSound;
  std::string vaultSound2;
  // Hidden during a move: the first-person legs, the shadow body and the weapon.
  Ref<SceneObject> legs;
  Ref<SceneObject> shadowLegs;
  Ref<SceneObject> wep;

  void Awake() override;
  void Update() override;
  Routine MoveObject(Vec3 sPos, float time);
  void PlaySounds(const std::string& clip, const Vec3& position, float volume);

  // Whether the player can get from `start` to `exit` over the marked volume: the capsule fits
  // at the end, and nothing solid stands on the way up, across above the mark and down.
  bool ExitIsClear(const Vec3& start, const Vec3& exit, const Collider& mark) const;
  static void Reflect(ClassBuilder<ParkourControllerNew>& c);

 private:
  bool Grounded() const;
  bool EmptyHanded() const;
  bool GadgetInHand() const;
  void KeepLookOnBody();
  void HideBody();
  void ShowBody();

  std::vector<Ref<Renderer>> hidden_;  // what a move hid, shown again when it ends
  Ref<Collider> refusedMark_;          // the refusal is logged once per mark
};
