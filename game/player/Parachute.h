#pragma once
// The open parachute: the copy that hangs from the player's parachute bone while gliding. It
// tells the level it has opened, widens the view distance for the descent and, when the player
// lands hard enough to let go, drops away and is removed.
#include <string>

#include "engine/core/Reflection.h"

class ParachuteScriptNew : public Behaviour {
 public:
  std::string open;
  std::string detach;

  void Awake() override;
  void parachuteDestroy();
  static void Reflect(ClassBuilder<ParachuteScriptNew>& c);
};
