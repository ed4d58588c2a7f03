#pragma once
// The in-level score: points for kills and destroyed targets, a multi-kill bonus for awards
// less than a second apart, a balance that counts up smoothly, the hit marker, and the charge
// for purchases at buy points. Starts afresh every run.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

class AudioSource;

class ManagerScore : public Behaviour {
 public:
  float currentScore = 0.0f;
  float tempScore = 0.0f;
  float tempSpeed = 0.0f;
  bool updatingScore = false;
  float finalScore = 0.0f;
  int killedEnemies = 0;
  int roundNR = 0;  // the survival wave under way
  float waitTime = 0.0f;
  float time = 0.0f;
  float alphaHit = 0.0f;
  std::string rewardSound, hitSound, buySound;
  Ref<AudioSource> aSource, quakeASource;
  std::vector<std::string> UTKillSounds;

  void Update() override;

  void addScore(int value);
  void DrawCrosshair();
  void DecreaseScore(int amount);

  static void Reflect(ClassBuilder<ManagerScore>& c);

 private:
  void CreditWindow();
  AudioSource* OwnSource();
};
