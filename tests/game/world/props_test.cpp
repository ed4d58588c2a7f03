/*
 * Runs the world props inside a live test scene and checks what a player would see or hear after
 * some frames or seconds. The trigger tests build a trigger at the origin and a mover ten units
 * away, let a frame pass, then drop the mover onto it. The timed tests set a prop's public fields,
 * advance the clock and compare positions, light or sound with values worked out from those
 * fields.
 */
#include "WorldFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CarController.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Effects.h"
#include "engine/render/Light.h"
#include "game/world/WorldProps.h"

namespace {

class WorldLifeTest : public WorldPropsTest {
 protected:
  // A body that can enter triggers, tagged as asked.
  SceneObject& Mover(const char* name, const char* tag, const Vec3& at) {
    SceneObject& mover = world.CreateObject(name);
    mover.tag = Name(tag);
    mover.transform.SetPosition(at);
    mover.AddBehaviour<BoxCollider>()->size = Vec3(0.5f);
    auto* body = mover.AddBehaviour<Rigidbody>();
    // Kinematic, so the body stays where the test puts it instead of falling or being pushed.
    body->isKinematic = true;
    return mover;
  }
  SceneObject& Trigger(const char* name) {
    SceneObject& trigger = world.CreateObject(name);
    auto* box = trigger.AddBehaviour<BoxCollider>();
    box->isTrigger = true;
    box->size = Vec3(2.0f);
    trigger.AddBehaviour<AudioSource>();
    return trigger;
  }
  void Enter(SceneObject& mover) {
    mover.transform.SetPosition(Vec3(0.0f));
    // The position was written straight to the transform, so it is synced to physics before the
    // frames in which the overlap is to be noticed.
    physics.SyncTransforms();
    Frames(3);
  }
};

TEST_F(WorldLifeTest, TriggersAnswerWhoeverTheyAreMeantFor) {
  SceneObject& destination = world.CreateObject("Destination");
  destination.transform.SetPosition(Vec3(50.0f, 0.0f, 0.0f));
  SceneObject& gate = Trigger("Gate");
  gate.AddBehaviour<TeleporterNew>()->target = &destination;
  SceneObject& crate = Mover("Crate", "Untagged", Vec3(0.0f, 0.0f, 10.0f));
  Frames(1);
  Enter(crate);
  EXPECT_EQ(crate.transform.Position(), Vec3(50.0f, 0.0f, 0.0f)) << "not only the player";
  // The gate has to go first: the skull's trigger takes the same spot, and a gate left there would
  // teleport the next mover away.
  world.DestroyImmediate(gate);

  Trigger("Skull").AddBehaviour<PickUpSkullsNew>()->pickUpSound = "pickup";
  SceneObject& enemy = Mover("Enemy", "Enemy", Vec3(0.0f, 0.0f, 10.0f));
  Frames(1);
  Enter(enemy);
  EXPECT_EQ(Named("Skull"), 1) << "an enemy leaves it";
  SceneObject& player = Mover("Player", "Player", Vec3(0.0f, 0.0f, 10.0f));
  Frames(1);
  Enter(player);
  EXPECT_EQ(Named("Skull"), 0);
  // The sound is looked for as an object of its own, since the skull that held the pickup is gone
  // by now.
  EXPECT_EQ(Named("One shot audio"), 1);
}

TEST_F(WorldLifeTest, ABobbingPropRisesAndFallsLegByLeg) {
  SceneObject& buoy = world.CreateObject("Buoy");
  buoy.transform.SetPosition(Vec3(0.0f, 1.0f, 0.0f));
  auto* bob = buoy.AddBehaviour<MoveUpAndDownNew>();
  bob->amount = 2.0f;
  bob->speed = 1.0f;
  Seconds(0.5f);
  EXPECT_NEAR(buoy.transform.Position().y, 2.0f, 0.05f);
  Seconds(0.5f);
  // From y = 1 with amount 2 and speed 1, the top is 1 + 2 = 3 after one second. The end of a leg
  // gets a much tighter tolerance than the points halfway.
  EXPECT_NEAR(buoy.transform.Position().y, 3.0f, 1e-4f);
  Seconds(0.5f);
  EXPECT_NEAR(buoy.transform.Position().y, 2.0f, 0.05f) << "on its way down";
}

TEST_F(WorldLifeTest, ALightHoldsForItsDelayThenDimsToNothing) {
  SceneObject& flare = world.CreateObject("Flare");
  auto* light = flare.AddBehaviour<Light>();
  light->intensity = 4.0f;
  auto* fade = flare.AddBehaviour<FadeLightNew>();
  fade->delay = 2.0f;
  fade->fadeTime = -4.0f;
  Seconds(1.9f);
  EXPECT_FLOAT_EQ(light->intensity, 4.0f);
  Seconds(2.1f);
  // At 4.0 seconds, two of them past the delay, the light has lost 2 of its 4, so it dims by 1 a
  // second and needs four seconds to go out.
  EXPECT_NEAR(light->intensity, 2.0f, 0.1f);
  Seconds(2.1f);
  EXPECT_LE(light->intensity, 0.0f);
}

TEST_F(WorldLifeTest, TheFallWindOnlyFollowsTheTimeScaleInSlowMotion) {
  SceneObject& wind = world.CreateObject("Wind");
  auto* source = wind.AddBehaviour<AudioSource>();
  auto* controller = wind.AddBehaviour<VolumeControllerNew>();
  controller->vol = 0.5f;
  Frames(1);
  // Read after a first frame, so the baseline is a volume the controller has already had a chance
  // to set.
  float volume = source->volume;
  Time::SetTimeScale(0.3f);
  Frames(5);
  EXPECT_FLOAT_EQ(source->pitch, 0.3f);
  EXPECT_FLOAT_EQ(source->volume, volume);
  // Back to normal speed before the last frame, because the volume is expected to move again only
  // outside slow motion.
  Time::SetTimeScale(1.0f);
  Frames(1);
  EXPECT_LT(controller->vol, 0.5f) << "standing still, the wind dies down";
  EXPECT_FLOAT_EQ(source->volume, controller->vol + 0.25f);
}

TEST_F(WorldLifeTest, TyreSmokePuffsWhileTheCarSkidsAndStopsEmittingWhenItGrips) {
  SceneObject& body = world.CreateObject("Car");
  auto* car = body.AddBehaviour<CarController>();
  car->SetEnabled(false);  // the tyres' grip is the car's own test: here the flag is set by hand
  SceneObject& puff = world.CreateObject("SkidSmoke");
  puff.SetActive(false);
  auto* smoke = puff.AddBehaviour<ParticleSystem>();
  smoke->playOnAwake = false;
  // With no emission rate of its own, each particle counted below comes from the skid emitter. The
  // five second lifetime keeps them alive through the final count.
  smoke->emissionRate = 0.0f;
  smoke->startLifetime = Vec2(5.0f);
  auto* emitter = body.AddBehaviour<SkitEmiterNew>();
  emitter->skid = car;
  emitter->emiter = {Ref<ParticleSystem>(smoke)};
  Frames(1);
  EXPECT_TRUE(puff.ActiveSelf()) << "the emitters are switched on at the start";
  EXPECT_TRUE(smoke->Particles().empty()) << "no smoke while the tyres grip";
  car->skidding = true;
  Frames(3);
  EXPECT_EQ(smoke->Particles().size(), 3u) << "one puff a frame";
  EXPECT_TRUE(smoke->IsEmitting());
  car->skidding = false;
  Frames(2);
  EXPECT_FALSE(smoke->IsEmitting());
  EXPECT_EQ(smoke->Particles().size(), 3u) << "the smoke already out lives on";
}

}  // namespace
