/*
 * Strikes zombies, ragdoll enemies and beasts in a simulated world and checks hit points, score
 * and what becomes of the body. Damage is sent as a message from a hit box or child object and
 * climbs the hierarchy to the damage behaviour near the root; a few tests call that behaviour
 * directly. Its effect on hit points is checked straight after the call, while falling, delayed
 * points, standing up and removal need Frames or Seconds to pass first. The fixtures cache the
 * damage behaviour or return it, so a test can set the hit points it needs before striking.
 */
#include "EnemyFixture.h"
#include "engine/anim/Animation.h"
#include "engine/nav/PathFollowing.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/BeastDamage.h"
#include "game/enemies/EnemyDamage.h"
#include "game/enemies/RagdollEnemy.h"
#include "game/enemies/ZombieAI.h"
#include "game/weapons/GameWeapons.h"

namespace {

// Adds both fields, so a check on the total doesn't depend on which of the two holds the points at
// that moment.
float Points(const ManagerScore& score) {
  return score.finalScore + score.tempScore;
}

// Stops at the first body whose state differs. With no bodies found it returns false for either
// value of kinematic, so a check can't pass just because the search came back empty.
bool AllBodies(SceneObject& root, bool kinematic) {
  std::vector<Rigidbody*> bodies;
  root.GetBehavioursInChildren<Rigidbody>(bodies);
  for (Rigidbody* body : bodies)
    if (body->isKinematic != kinematic) return false;
  return !bodies.empty();
}

class ZombieHealthTest : public EnemyWorldTest {
 protected:
  ZombieHealthTest() : score(Score()) {
    Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f));
    zombie = &Spawn("Zombie", Vec3(0.0f, kZombieHeight, 0.0f));
    health = zombie->GetBehaviour<EnemyDamageNew>();
    Frames(2);
  }
  // Starts at the hit box so that the damage passes through whatever that part adds on its way up.
  // A failed ASSERT_NE leaves just this helper: the test is marked as failed, but its body runs
  // on.
  void Hit(const char* part, float damage) {
    SceneObject* hitBox = Bone(*zombie, part);
    ASSERT_NE(hitBox, nullptr) << part;
    SendMessageUpwards(*hitBox, Msg::ApplyDamage, damage, Receiver::NotRequired);
  }
  ManagerScore& score;
  SceneObject* zombie = nullptr;
  EnemyDamageNew* health = nullptr;
};

TEST_F(ZombieHealthTest, AShotAtHeadHeightStrikesTheHeadAndOnlyThatHitIsMultiplied) {
  // What a bullet sees: the head's hit box, not the zombie's mover capsule around it.
  Vec3 head = Part(*zombie, "Hips/Spine/Head").transform.Position() + Vec3(0, 0.12f, 0);
  RaycastHit hit;
  // The ray starts 6 m out on the +z side and runs back toward the head, so anything wrapped
  // around the head would be struck first.
  ASSERT_TRUE(Physics::Raycast(head + Vec3(0, 0, 6), Math::kBack, hit));
  EXPECT_EQ(hit.object->name, "HeadHit");
  EXPECT_EQ(hit.object->tag, Tags::Enemy);

  health->hitPoints = 100.0f;
  health->headDamageMultiplier = 3;
  // 25 times the multiplier 3 is 75, so 100 falls to 25. The spine hit further down takes its bare
  // 10 and leaves 15.
  Hit("HeadHit", 25.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 25.0f);
  // The flag doesn't stay up after the hit, unlike the ragdoll enemy's, which is still set until
  // it stands up again.
  EXPECT_FALSE(health->headshot);
  EXPECT_FLOAT_EQ(score.time, 1.0f) << "the hit marker flashes";
  Hit("SpineHit", 10.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 15.0f);
  EXPECT_FLOAT_EQ(Points(score), 0.0f) << "zombie hits pay nothing";
}

TEST_F(ZombieHealthTest, ARifleBulletThroughTheHeadIsAHeadShot) {
  RegisterGameWeaponsClasses();
  Vec3 head = Part(*zombie, "Hips/Spine/Head").transform.Position() + Vec3(0, 0.12f, 0);
  Vec3 muzzle = head + Vec3(0.0f, 2.0f, 10.0f);
  SceneObject& bullet =
      world.Instantiate(*world.Template("BulletRifle"), muzzle, Math::LookRotation(head - muzzle));
  // The first entry, 22, is the damage that the last check multiplies by the head multiplier.
  std::vector<float> info = {22.0f, 60.0f, 2.0f, 1.0f, 0.0f, 400.0f, 0.0f, 0.0f};
  SendMessageUpwards(bullet, Msg::SetUp, info, Receiver::Required);
  // The muzzle is about 10.2 m from the head (2 up, 10 out), so the bullet needs some frames to
  // arrive.
  Frames(10);
  EXPECT_FLOAT_EQ(health->hitPoints, 100.0f - 22.0f * float(health->headDamageMultiplier));
}

TEST_F(ZombieHealthTest, DiesOnceIntoARagdollThatHoldsTogetherAndIsRemovedLater) {
  // The Ref turns false once the object is destroyed, so it can still be asked at the end, when
  // the plain zombie pointer would dangle.
  Ref<SceneObject> body(zombie);
  // Taken while the skeleton is still nested; after death the same part is looked up by the short
  // path Head.
  float headHeight = Part(*zombie, "Hips/Spine/Head").transform.Position().y;
  health->hitPoints = 30.0f;
  Hit("SpineHit", 40.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, -10.0f);
  EXPECT_TRUE(AllBodies(*zombie, false));
  // Fallen, the parts hang straight off the root.
  EXPECT_FALSE(Bone(*zombie, "SpineHit")->GetBehaviour<Collider>()->isTrigger);
  // No frame has run since the hit, so the mover, clips and AI must be switched off within the
  // message itself. Left on, they would go on driving the body that physics now moves.
  EXPECT_FALSE(zombie->GetBehaviour<CharacterController>()->IsEnabled());
  EXPECT_FALSE(zombie->GetBehaviour<Animation>()->IsEnabled());
  EXPECT_FALSE(zombie->GetBehaviour<AstarZombieNew>()->IsEnabled());
  EXPECT_FALSE(health->IsEnabled());
  Frames(1);
  EXPECT_EQ(zombie->GetBehaviour<PathFollower>(), nullptr);
  EXPECT_EQ(zombie->GetBehaviour<Seeker>(), nullptr);

  // Gives the marker's time a chance to move on from the value a hit sets; otherwise a second
  // flash would write the same number and go unseen.
  Frames(10);
  float marker = score.time;
  health->ApplyDamage(40.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, -10.0f) << "the dead take no damage";
  EXPECT_FLOAT_EQ(score.time, marker) << "and flash no marker";

  Seconds(2.0f);
  EXPECT_LT(Part(*zombie, "Head").transform.Position().y, headHeight - 0.7f) << "it fell";
  std::vector<CharacterJoint*> joints;
  zombie->GetBehavioursInChildren<CharacterJoint>(joints);
  // The count is asserted first, because the loop below would pass without a single check on an
  // empty list.
  ASSERT_EQ(joints.size(), 10u);
  for (CharacterJoint* joint : joints)
    EXPECT_LT(Math::Distance(joint->WorldAnchor(), joint->ConnectedWorldAnchor()), 0.05f)
        << joint->Owner().name << " came apart";

  // About 2.2 s have passed since death (11 frames and 2 s), so this stops some 0.3 s before
  // destryAfter, and the next 0.8 s carry the clock about 0.5 s past it. The sum needs destryAfter
  // to be above 2.5.
  Seconds(health->destryAfter - 2.5f);
  EXPECT_TRUE(body);
  Seconds(0.8f);
  EXPECT_FALSE(body) << "removed after its delay";
  EXPECT_NE(world.Find("BloodSplash"), nullptr) << "with its effect where it lay";
}

TEST_F(ZombieHealthTest, WalkingIntoALooseCrateKillsButNotIntoTheDeadOrLitter) {
  SceneObject& corpse = Spawn("Zombie", Vec3(-3.0f, kZombieHeight, 0.0f));
  SceneObject& litter = Block("DroppedGun", Vec3(-1.5f, 0.15f, 0.0f), Vec3(0.6f, 0.3f, 0.3f));
  litter.isStatic = false;
  litter.AddBehaviour<Rigidbody>()->mass = 3.0f;
  Frames(1);
  corpse.GetBehaviour<EnemyDamageNew>()->ApplyDamage(500.0f);
  auto* mover = zombie->GetBehaviour<ControllerMover>();
  // 60 steps of 0.05 add up to 3 m, the distance to the corpse. Getting past x = -2 shows that the
  // gun, whose block ends at x = -1.8, didn't stop the walker.
  for (int i = 0; i < 60; ++i) {  // into the fallen body, over the dropped gun
    mover->Move(Vec3(-0.05f, 0.0f, 0.0f));
    Frames(1);
  }
  EXPECT_LT(zombie->transform.Position().x, -2.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 100.0f);

  SceneObject& crate = Block("Crate", zombie->transform.Position() + Vec3(0, 0, 1.2f), Vec3(1.0f));
  crate.isStatic = false;
  crate.AddBehaviour<Rigidbody>()->mass = 30.0f;
  Frames(1);
  // The crate's near face is 0.7 m from the zombie's centre and 30 steps cover up to 1.5 m. The
  // loop ends early on death; if the crate does no harm it runs out and the check below fails.
  for (int i = 0; i < 30 && health->hitPoints > 0.0f; ++i) {
    mover->Move(Vec3(0.0f, 0.0f, 0.05f));
    Frames(1);
  }
  EXPECT_LE(health->hitPoints, 0.0f);
  EXPECT_TRUE(AllBodies(*zombie, false));
}

TEST_F(ZombieHealthTest, TheSceneTallyCountsEachHitAndKillOnceAndKeepsThemAfterTheBodyIsGone) {
  auto* tally = world.CreateObject("EnemyTally").AddBehaviour<EnemyTally>();
  SceneObject& second = Spawn("Zombie", Vec3(3.0f, kZombieHeight, 0.0f));
  Ref<SceneObject> bodies[] = {Ref<SceneObject>(zombie), Ref<SceneObject>(&second)};
  Frames(1);
  health->hitPoints = 30.0f;
  // With a multiplier of 1 the first two hits take 10 apiece from 30, so the zombie lives through
  // them and the head hit of 50 is the one that kills.
  health->headDamageMultiplier = 1;
  Hit("SpineHit", 10.0f);
  Hit("HeadHit", 10.0f);
  Frames(1);
  EXPECT_EQ(tally->hits, 2);
  EXPECT_EQ(tally->headShots, 1);
  EXPECT_EQ(tally->kills, 0);
  Hit("HeadHit", 50.0f);                                       // dies by a head shot
  second.GetBehaviour<EnemyDamageNew>()->ApplyDamage(500.0f);  // dies by a body hit
  Hit("SpineHit", 10.0f);                                      // the dead take nothing
  Seconds(health->destryAfter + 1.0f);
  for (const Ref<SceneObject>& body : bodies) EXPECT_FALSE(body) << "both bodies are gone";
  // Two early hits, the fatal head hit and the fatal body hit make 4; the blow to the dead zombie
  // adds nothing. Two of the 4 struck the head, and one of those killed.
  EXPECT_EQ(tally->hits, 4);
  EXPECT_EQ(tally->headShots, 2);
  EXPECT_EQ(tally->kills, 2);
  EXPECT_EQ(tally->headShotKills, 1);
}

// --- ragdoll enemies ---

class RagdollEnemyTest : public EnemyWorldTest {
 protected:
  RagdollEnemyTest() : score(Score()) {
    Block("Floor", Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f));
    enemy = &Spawn("RagdollEnemy", Vec3(0.0f, 0.0f, 0.0f));
    health = enemy->GetBehaviour<EnemyDamageRagdollNew>();
    // The two rewards differ so that the total tells which kind of hit was paid: 35 can only be
    // one of both.
    health->pointsToAdd = 10;
    health->headShotPoints = 25;
    Frames(2);
  }
  void Hit(const char* part, float damage) {
    SceneObject* bone = Bone(*enemy, part);
    ASSERT_NE(bone, nullptr) << part;
    SendMessageUpwards(*bone, Msg::ApplyDamage, damage, Receiver::NotRequired);
  }
  bool Animated() { return enemy->GetBehaviour<Animation>()->IsEnabled(); }
  ManagerScore& score;
  SceneObject* enemy = nullptr;
  EnemyDamageRagdollNew* health = nullptr;
};

TEST_F(RagdollEnemyTest, ScoresEveryHitAndStandsUpFiveSecondsAfterGoingBelowZero) {
  // The hit points run 60, 40 after the plain 20, 20 after the doubled 10, and -10 after the
  // doubled 15 to the forearm.
  health->hitPoints = 60.0f;
  Hit("SpineHit", 20.0f);  // a plain hit: its points come half a second later
  EXPECT_FLOAT_EQ(health->hitPoints, 40.0f);
  EXPECT_FALSE(Animated());
  EXPECT_TRUE(AllBodies(*enemy, false)) << "it falls limp";
  EXPECT_FLOAT_EQ(Points(score), 0.0f);
  Seconds(0.2f);
  Hit("HeadHit", 10.0f);  // a body-part hit, doubled, paid at once
  EXPECT_FLOAT_EQ(health->hitPoints, 20.0f);
  EXPECT_TRUE(health->headshot);
  EXPECT_FLOAT_EQ(Points(score), 25.0f);
  Hit("SpineHit", 20.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 20.0f) << "plain hits wait until it has stood up";
  // 0.6 s have now passed since the first plain hit, beyond its half-second delay; at the earlier
  // check just 0.2 s had.
  Seconds(0.4f);
  EXPECT_FLOAT_EQ(Points(score), 35.0f) << "the first plain hit paid after all";

  Hit("ForearmLHit", 15.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, -10.0f);
  EXPECT_FLOAT_EQ(Points(score), 60.0f);
  // The five seconds count from the hit that went below zero: 4.8 s later it still lies, and 0.3 s
  // more brings it up. Counted from the first hit, it would already be standing here.
  Seconds(4.8f);
  EXPECT_FLOAT_EQ(health->hitPoints, -10.0f);
  EXPECT_FALSE(Animated());
  // Read just before it rises, since the root has to end up beneath the place where the hips came
  // to rest.
  Vec3 fallen = Bone(*enemy, "Hips")->transform.Position();
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(health->hitPoints, 10.0f);
  EXPECT_TRUE(Animated());
  EXPECT_FALSE(health->headshot);
  EXPECT_TRUE(AllBodies(*enemy, true));
  EXPECT_EQ(&Part(*enemy, "Hips/Spine/ArmL/ForearmL").transform.Parent()->Owner(),
            &Part(*enemy, "Hips/Spine/ArmL"))
      << "its parts hang where they did";
  Vec3 root = enemy->transform.Position();
  EXPECT_LT(glm::length(Vec2(root.x - fallen.x, root.z - fallen.z)), 0.05f)
      << "it stands where it fell";
  EXPECT_NEAR(root.y, 0.0f, 0.05f) << "on the ground";
}

TEST_F(RagdollEnemyTest, BroughtToExactlyZeroItStaysDownForGood) {
  health->hitPoints = 40.0f;
  // Two doubled hits of 10 take exactly 40. Standing up needs a value below zero, so the 6 s wait
  // outlasts the five-second delay without effect.
  Hit("HeadHit", 10.0f);
  Hit("HeadHit", 10.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 0.0f);
  Seconds(6.0f);
  // Read after the long wait so that late payments are already in; the second waited out below
  // would reveal a delayed one for the plain hit.
  float paid = Points(score);
  Hit("HeadHit", 10.0f);
  Hit("SpineHit", 10.0f);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 0.0f);
  EXPECT_FALSE(Animated());
  EXPECT_FLOAT_EQ(Points(score), paid);
}

// --- beasts and knives ---

class RecountProbe : public Behaviour, public WaveEnemyCounter {
 public:
  int recounts = 0;
  void RecountEnemiesInGame() override { ++recounts; }
};

class KnifeTest : public EnemyWorldTest {
 protected:
  KnifeTest() : score(Score()) {
    RegisterClass<RecountProbe>("RecountProbe");
    // The probe sits on the score's object, where the beast picks it up as its Spawner().
    probe = score.Owner().AddBehaviour<RecountProbe>();
  }
  BeastDamageNew& Beast(bool withCorpse) {
    SceneObject& beast = world.CreateObject("Beast");
    SceneObject& body = world.CreateObject("Body", &beast.transform);
    body.tag = Tags::Enemy;
    auto* health = beast.AddBehaviour<BeastDamageNew>();
    health->hitPoints = 300.0f;
    health->rewardPoints = 50;
    if (withCorpse)
      health->deadReplacement = const_cast<SceneObject*>(world.Template("BloodSplash"));
    return *health;
  }
  ManagerScore& score;
  RecountProbe* probe = nullptr;
};

TEST_F(KnifeTest, TheKnifeKillsABeastOutrightButNotAZombie) {
  BeastDamageNew& beast = Beast(true);
  Ref<SceneObject> beastObject(&beast.Owner());
  EXPECT_EQ(beast.Spawner(), probe);
  // The 25 sent is far below the beast's 300 hit points, so ending at 0 shows that a knife kills
  // whatever the amount.
  SendMessageUpwards(beast.Owner().transform.Find("Body")->Owner(), Msg::ApplyKnifeDamage, 25.0f,
                     Receiver::NotRequired);
  EXPECT_FLOAT_EQ(beast.hitPoints, 0.0f);
  EXPECT_FLOAT_EQ(Points(score), 1000.0f) << "a knife kill pays 1000, never the reward";
  EXPECT_EQ(probe->recounts, 1);
  Frames(1);
  EXPECT_FALSE(beastObject);
  EXPECT_NE(world.Find("BloodSplash"), nullptr) << "the corpse took its place";

  SceneObject& zombie = Spawn("Zombie", Vec3(5.0f, kZombieHeight, 0.0f));
  Frames(1);
  SendMessageUpwards(*Bone(zombie, "SpineHit"), Msg::ApplyKnifeDamage, 25.0f,
                     Receiver::NotRequired);
  EXPECT_FLOAT_EQ(zombie.GetBehaviour<EnemyDamageNew>()->hitPoints, 100.0f);
}

TEST_F(KnifeTest, ABeastWithoutACorpseStandsOnUncounted) {
  BeastDamageNew& beast = Beast(false);
  Ref<SceneObject> beastObject(&beast.Owner());
  // 500 against 300 kills and pays the reward of 50, but with no deadReplacement set the beast is
  // neither removed nor reported for a recount.
  beast.ApplyDamage(500.0f);
  EXPECT_LE(beast.hitPoints, 0.0f);
  EXPECT_FLOAT_EQ(Points(score), 50.0f);
  EXPECT_EQ(probe->recounts, 0);
  Frames(1);
  EXPECT_TRUE(beastObject);
}

}  // namespace
