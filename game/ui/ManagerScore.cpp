/*
 * Collects kills into a short window, credits them together with a bonus, and lets the shown score
 * climb to the new total. addScore fills the window and restarts its timer; Update runs the timer
 * down, calls CreditWindow once and moves currentScore towards tempScore. The hit marker's fade is
 * a separate countdown in the same Update.
 */
#include "game/ui/ManagerScore.h"

#include "engine/audio/AudioSource.h"

namespace {
constexpr float kWindowSeconds = 1.0f;
constexpr float kHitMarkerSeconds = 1.0f;
constexpr int kBonusPerAward = 100;
}  // namespace

void ManagerScore::Update() {
  float dt = Time::DeltaTime();
  if (currentScore < tempScore) {
    updatingScore = true;
    // Crediting 450 from rest sets tempSpeed to 450, so the score climbs 150 a second and arrives
    // in three seconds. A credit during the climb adds to the speed as well as to the target.
    currentScore += (tempSpeed / 3.0f) * dt;
    if (currentScore >= tempScore) {
      currentScore = tempScore;
      tempSpeed = 0.0f;
    }
  } else {
    updatingScore = false;
  }
  if (waitTime > 0.0f) {
    waitTime -= dt;
    if (waitTime <= 0.0f) CreditWindow();
  }
  if (time > 0.0f) time -= dt;
  // The seconds left double as the marker's alpha, which works because the countdown starts at 1.
  alphaHit = time;
}

void ManagerScore::CreditWindow() {
  if (aSource && !rewardSound.empty()) aSource->PlayOneShot(rewardSound, 1.0f);
  // Three kills worth 50 each give 3 * 100 + 150 = 450, while a single kill earns just its own
  // value.
  float bonus = killedEnemies < 2 ? 0.0f : float(killedEnemies * kBonusPerAward);
  float gain = bonus + finalScore;
  tempSpeed += gain;
  tempScore += gain;
  if (killedEnemies > 1 && quakeASource) {
    // Two kills play the first sound, three the second; counts past the end of the list play none.
    // The check above keeps the subtraction from going negative.
    size_t announcement = size_t(killedEnemies - 2);
    if (announcement < UTKillSounds.size())
      quakeASource->PlayOneShot(UTKillSounds[announcement], 0.7f);
  }
  finalScore = 0.0f;
  killedEnemies = 0;
}

AudioSource* ManagerScore::OwnSource() {
  return Owner().GetBehaviour<AudioSource>();
}

void ManagerScore::addScore(int value) {
  finalScore += float(value);
  killedEnemies += 1;
  // Each kill restarts the full second, so a chain stays in one window while its gaps are shorter
  // than that.
  waitTime = kWindowSeconds;
}

void ManagerScore::DrawCrosshair() {
  if (AudioSource* source = OwnSource(); source && !hitSound.empty())
    source->PlayOneShot(hitSound, 0.3f);
  time = kHitMarkerSeconds;
}

void ManagerScore::DecreaseScore(int amount) {
  // Lowering both totals equally leaves a running climb its distance and speed: 300 on the way to
  // 500, less 100, becomes 200 on the way to 400.
  currentScore -= float(amount);
  tempScore -= float(amount);
  if (AudioSource* source = OwnSource(); source && !buySound.empty()) source->PlayOneShot(buySound);
}

void ManagerScore::Reflect(ClassBuilder<ManagerScore>& c) {
  c.Field<&ManagerScore::currentScore>("currentScore")
      .Field<&ManagerScore::tempScore>("tempScore")
      .Field<&ManagerScore::tempSpeed>("tempSpeed")
      .Field<&ManagerScore::updatingScore>("updatingScore")
      .Field<&ManagerScore::finalScore>("finalScore")
      .Field<&ManagerScore::killedEnemies>("killedEnemies")
      .Field<&ManagerScore::roundNR>("roundNR")
      .Field<&ManagerScore::waitTime>("waitTime")
      .Field<&ManagerScore::time>("time")
      .Field<&ManagerScore::alphaHit>("alphaHit")
      .Field<&ManagerScore::rewardSound>("rewardSound")
      .Field<&ManagerScore::hitSound>("hitSound")
      .Field<&ManagerScore::buySound>("buySound")
      .Field<&ManagerScore::aSource>("aSource")
      .Field<&ManagerScore::quakeASource>("quakeASource")
      .Field<&ManagerScore::UTKillSounds>("UTKillSounds")
      .Operation<&ManagerScore::addScore>("addScore")
      .Operation<&ManagerScore::DrawCrosshair>("DrawCrosshair")
      .Operation<&ManagerScore::DecreaseScore>("DecreaseScore");
}
