#pragma once
// The mark on an obstacle the player may climb onto or vault over: an invisible volume on the
// parkour layer saying where the move ends (y: height gained, z: distance forward, in the
// player's frame once turned to face the obstacle), how long the glide takes and whether it is
// a vault over a low obstacle or a climb onto it.
#include "engine/core/Reflection.h"

class ParkourConfigNew : public Behaviour {
 public:
  Vec3 endPosition{0.0f};
  float climbTime = 0.6f;
  bool climbOver = false;

  // The volume may carry a mesh so it shows while the level is built; in play it is hidden.
  void Awake() override;
  static void Reflect(ClassBuilder<ParkourConfigNew>& c);
};
