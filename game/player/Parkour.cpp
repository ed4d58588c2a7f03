#include "game/player/Parkour.h"

#include "engine/render/MeshRenderer.h"

void ParkourConfigNew::Awake() {
  if (auto* mesh = Owner().GetBehaviour<MeshRenderer>()) mesh->SetEnabled(false);
}

void ParkourConfigNew::Reflect(ClassBuilder<ParkourConfigNew>& c) {
  c.Field<&ParkourConfigNew::endPosition>("endPosition")
      .Field<&ParkourConfigNew::climbTime>("climbTime")
      .Field<&ParkourConfigNew::climbOver>("climbOver");
}
