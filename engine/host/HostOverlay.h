#pragma once
// Draws what our desktop host is showing — the interstitial card, the reward-video stand-in
// with its countdown, the support and privacy pages — over the game, and lets the player
// close them (a click or Enter) or skip the video (Esc). Lives on a persistent object the
// host makes the first time it shows something.
#include "engine/core/Reflection.h"

class DesktopHost;

class HostOverlay : public Behaviour {
 public:
  DesktopHost* host = nullptr;

  void Update() override;
  void OnGUI() override;
};

void RegisterHostClasses();
