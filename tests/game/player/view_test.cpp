/*
 * Checks how mouse look, recoil and head bob move the view. A shared player stands on a floor;
 * tests set the look components' fields or feed the mouse axis, run frames, and compare the yaw
 * and pitch fields or the camera's own direction. Single frames are often used because turning,
 * recoil and decay are applied frame by frame.
 */
#include <cmath>

#include "PlayerFixture.h"
#include "engine/render/Camera.h"
#include "game/player/ViewMotion.h"

namespace {

class ViewTest : public PlayerTest {
 protected:
  ViewTest() : player(SpawnWithFloor()), body(*player.Owner().GetBehaviour<MouseLookNew>()) {
    Frames(10);
  }
  PlayerController& SpawnWithFloor() {
    Floor();
    return SpawnPlayer(Vec3(0.0f, kRestHeight, 0.0f));
  }
  float Yaw() const { return player.GetTransform().EulerAngles().y; }
  // Degrees above the horizon the main camera looks.
  float Pitch() {
    // The forward vector has length one, so its y is the sine of the pitch: 0.5 gives 30 degrees.
    Vec3 forward = Part(player, kMainCamera).transform.Forward();
    return std::asin(forward.y) * Math::kRad2Deg;
  }
  PlayerController& player;
  MouseLookNew& body;
};

struct ClampCase {
  float angle, min, max, expected;
};

TEST_F(ViewTest, ClampAngleWrapsOnceThenClamps) {
  // An angle beyond 360 either way is first moved back by one turn, so 400 becomes 40; 100 is no
  // such angle and is simply cut to 85.
  const ClampCase cases[] = {
      {400, -360, 360, 40}, {-361, -360, 360, -1}, {100, -90, 85, 85}, {-100, -90, 85, -90}};
  for (const ClampCase& c : cases)
    EXPECT_FLOAT_EQ(MouseLookNew::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

struct TimeScaleCase {
  float timeScale;
  float turned;  // degrees of yaw for one frame of a full "Mouse X"
};

TEST_F(ViewTest, LookTurnsWithSensitivityFieldOfViewAndTimeScale) {
  const TimeScaleCase cases[] = {{1.0f, 4.0f}, {0.5f, 2.0f}, {0.0f, 0.0f}};
  for (const TimeScaleCase& c : cases) {
    SCOPED_TRACE(c.timeScale);
    Time::SetTimeScale(c.timeScale);
    float before = body.rotationX;
    Axis("Mouse X", 1);
    Frames(1);
    Axis("Mouse X", 0);
    EXPECT_NEAR(body.rotationX - before, c.turned, 1e-3f);
  }
  Time::SetTimeScale(1.0f);
  Part(player, kMainCamera).GetBehaviour<Camera>()->fieldOfView = 30.0f;
  float before = body.rotationX;
  Axis("Mouse X", 1);
  Frames(1);
  EXPECT_NEAR(body.rotationX - before, 2.0f, 1e-3f) << "zoomed in, the look slows";
}

TEST_F(ViewTest, PausedViewIgnoresARecoilInProgress) {
  MouseLookNew& camera = CameraLook(player);
  camera.offsetY = 2.0f;
  camera.kickTime = 0.1f;
  Time::SetTimeScale(0.0f);
  float before = Pitch();
  // Twenty paused frames are more than the six a 0.1 s kick lasts; neither the view nor the kick's
  // remaining time may move, or nothing would be left after resuming.
  Frames(20);
  EXPECT_NEAR(Pitch(), before, 1e-3f);
  Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_GT(Pitch(), before + 1.5f) << "the kick goes on once the game resumes";
}

TEST_F(ViewTest, RecoilHoldsForItsKickTimeThenDecays) {
  MouseLookNew& camera = CameraLook(player);
  camera.offsetY = 1.0f;
  camera.kickTime = 0.1f;
  int fullSteps = 0;
  float last = camera.rotationY;
  for (int frame = 0; frame < 12; ++frame) {
    Frames(1);
    fullSteps += std::fabs(camera.rotationY - last - 1.0f) < 1e-4f;
    last = camera.rotationY;
  }
  EXPECT_GE(fullSteps, 6);
  // 0.1 s is six frames of full one-degree steps; up to eight allows for how the last frames of
  // the timer fall.
  EXPECT_LE(fullSteps, 8);
  float offset = camera.offsetY;
  Frames(1);
  // (3 + 1/60) / 6.8 is about 0.444, the share of the offset left after one frame.
  EXPECT_NEAR(camera.offsetY / offset, (3.0f + kFrame) / 6.8f, 1e-4f) << "about 56% less a frame";
}

TEST_F(ViewTest, ProneEasesAHighPitchBackInsteadOfSnapping) {
  MouseLookNew& camera = CameraLook(player);
  camera.rotationY = 60.0f;
  Frames(2);
  ASSERT_NEAR(Pitch(), 60.0f, 0.5f);
  player.state = PlayerController::kProne;
  Frames(1);
  EXPECT_LT(Pitch(), 60.0f);
  EXPECT_GT(Pitch(), 55.0f) << "one frame moves it a little, no snap to 40";
  Frames(120);
  EXPECT_LE(camera.rotationY, 40.0f);
  EXPECT_GE(camera.rotationY, 35.0f);
  EXPECT_NEAR(Pitch(), camera.rotationY, 0.5f);
}

TEST_F(ViewTest, BobRestsAtZeroOnTheGroundUnlessProne) {
  SceneObject& bob = Part(player, "MouseControl/CameraKick/ShakePivot/CameraRun/CameraBob");
  bob.transform.SetLocalPosition(Vec3(0.1f, 0.1f, 0.1f));
  Axis("Vertical", 1);
  Frames(1);
  // The offset set by hand must be gone after one walking frame; the bob on the ground is exactly
  // zero unless prone.
  EXPECT_EQ(bob.transform.LocalPosition(), Vec3(0.0f));
  player.state = PlayerController::kProne;
  float largest = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    Frames(1);
    largest = std::max(largest, Math::Magnitude(bob.transform.LocalPosition()));
  }
  EXPECT_GT(largest, 0.01f) << "crawling bobs the head";
}

}  // namespace
