/*
 * Checks how the zombie changes state, senses the player, strikes and dies. Most tests force a
 * single cause by setting fields or calling a method, then run a few frames and read the state.
 * Zombie() runs one frame after the spawn, so a test's own changes to the fields come after it.
 * State, timers and senses are all open to the tests, and a case must leave no other cause
 * standing that could act in the same frame.
 */
#include <functional>

#include "KitFixture.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Rigidbody.h"
#include "game/thirdperson/KitZombie.h"

namespace {

class KitZombieTest : public KitWorldTest {
 protected:
  Enemy& Zombie(const Vec3& at, float yaw = 0.0f) {
    SceneObject& body = Spawn("KitZombie", at, yaw);
    Frames(1);
    return *body.GetBehaviour<Enemy>();
  }
};

TEST_F(KitZombieTest, FiveStatesChangeAsTheirCausesSay) {
  struct Case {
    const char* cause;
    State from;
    std::function<void(Enemy&, CharacterControl&)> setUp;
    State to;
  };
  const Case cases[] = {
      {"idle time over", State::Idle, [](Enemy& z, CharacterControl&) { z.idlingTime = 0.01f; },
       State::Patrol},
      {"sighting while idle", State::Idle,
       [](Enemy& z, CharacterControl&) { z.mySences->playerInSight = true; }, State::Aggro},
      {"idle time over beats a sighting", State::Idle,
       [](Enemy& z, CharacterControl&) {
         // Both causes are present in the same frame, which pins down their order: the timer wins.
         z.mySences->playerInSight = true;
         z.idlingTime = 0.01f;
       },
       State::Patrol},
      {"sighting on patrol", State::Patrol,
       [](Enemy& z, CharacterControl&) { z.mySences->playerInSight = true; }, State::Aggro},
      {"sixth patrol point", State::Patrol,
       [](Enemy& z, CharacterControl&) {
         // Five points count as reached, and a timeCheck ten seconds before the clock's zero makes
         // the next one due at once, so a single frame gets to the sixth.
         z.timer = 5.0f;
         z.timeCheck = -10.0f;
       },
       State::Idle},
      {"roar over", State::Aggro, [](Enemy& z, CharacterControl&) { z.SwitchToAttack(); },
       State::Attack},
      {"shot while idle", State::Idle, [](Enemy& z, CharacterControl&) { z.ReceiveDamage(5.0f); },
       State::Attack},
      {"player beyond 30 m", State::Attack,
       [](Enemy& z, CharacterControl&) { z.GetTransform().SetPosition(Vec3(0.0f, 0.0f, 35.0f)); },
       State::Idle},
      {"player dead", State::Attack, [](Enemy&, CharacterControl& c) { c.alive = false; },
       State::Feed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    // The two stand 13 m apart, well inside the 30 m at which an attack is given up, so distance
    // plays no part unless a case moves the zombie.
    CharacterControl& character = Character(Vec3(0.0f, 0.0f, -3.0f));
    Enemy& zombie = Zombie(Vec3(0.0f, 0.0f, 10.0f), 0.0f);  // facing away
    zombie.state = c.from;
    // Starts the timers afresh, so that during the one frame below only the cause from setUp can
    // act.
    zombie.timeCheck = Time::GameTime();
    zombie.timer = 0.0f;
    // Has to come after the resets above, because some cases set timer and timeCheck themselves.
    c.setUp(zombie, character);
    Frames(1);
    EXPECT_EQ(zombie.state, c.to);
    world.Destroy(zombie.Owner());
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(KitZombieTest, AShotZombieSkipsTheRoarAndComesForThePlayer) {
  CharacterControl& character = Character();
  Enemy& zombie = Zombie(Vec3(0.0f, 0.0f, 8.0f), 0.0f);
  // The zombie faces away from the player, so it is the hit and not a sighting that sets it off.
  zombie.ReceiveDamage(20.0f);
  EXPECT_FLOAT_EQ(zombie.health, 40.0f);
  Seconds(5.0f);
  EXPECT_EQ(zombie.state, State::Attack);
  // Still false after the whole approach, which shows that the roar was skipped.
  EXPECT_FALSE(zombie.aggro);
  EXPECT_LT(Math::Distance(zombie.GetTransform().Position(), character.GetTransform().Position()),
            2.5f);
}

TEST_F(KitZombieTest, TheSensorSeesAheadNotBehindAndKeepsSightBehindAWall) {
  struct Case {
    float yaw;
    bool sees;
  };
  for (Case c : {Case{180.0f, true}, Case{0.0f, false}}) {
    SCOPED_TRACE(c.yaw);
    CharacterControl& character = Character();
    Enemy& zombie = Zombie(Vec3(0.0f, 0.0f, 8.0f), c.yaw);
    // Both values are raised so that the zombie stays idle; going on patrol could turn it towards
    // the player or away.
    zombie.idleTimeReset = zombie.idlingTime = 100.0f;  // standing still
    Frames(6);
    EXPECT_EQ(zombie.mySences->playerInSight, c.sees);
    if (c.sees) {
      // A wall between them afterwards does not make it forget.
      SceneObject& wall = Block("Screen", Vec3(0.0f, 1.0f, 4.0f), Vec3(4.0f, 3.0f, 0.3f));
      Frames(6);
      // Sight is kept once gained: the new wall blocks the view, but the flag must stay up.
      EXPECT_TRUE(zombie.mySences->playerInSight);
      world.Destroy(wall);
    }
    world.Destroy(zombie.Owner());
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(KitZombieTest, ABlowLandsOnlyWithinOnePointSevenMetres) {
  struct Case {
    float distance;
    float health;
  };
  for (Case c : {Case{1.6f, 90.0f}, Case{1.75f, 100.0f}}) {
    SCOPED_TRACE(c.distance);
    CharacterControl& character = Character();
    Enemy& zombie = Zombie(Vec3(0.0f, 0.0f, c.distance), 180.0f);
    // Put back in place, since the frame run in Zombie() may have shifted it and the nearer case
    // is only 10 cm inside the limit of 1.7.
    zombie.GetTransform().SetPosition(Vec3(0.0f, 0.0f, c.distance));
    zombie.ApplyDamage(10.0f);
    EXPECT_FLOAT_EQ(character.health, c.health);
    world.Destroy(zombie.Owner());
    world.Destroy(character.Owner());
    Frames(1);
  }
}

TEST_F(KitZombieTest, DeathLoosensTheRagdollAndEndsTheMachine) {
  Character(Vec3(0.0f, 0.0f, -20.0f));
  Enemy& zombie = Zombie(Vec3(0.0f, 0.0f, 5.0f));
  // Takes the whole starting health of 60 in one hit.
  zombie.ReceiveDamage(60.0f);
  Frames(3);
  EXPECT_FALSE(zombie.alive);
  EXPECT_FALSE(AnimatorOf(zombie).IsEnabled());
  // The count belongs to the KitZombie template, so adding or removing a ragdoll collider there
  // means changing it here.
  EXPECT_EQ(zombie.ragDallColliders.size(), 11u);
  // Death has to change both: colliders become solid so the body can lie on the floor, and rigid
  // bodies stop being kinematic so that physics can move them.
  for (const Ref<Collider>& collider : zombie.ragDallColliders) EXPECT_FALSE(collider->isTrigger);
  for (const Ref<Rigidbody>& body : zombie.rigidBodies) EXPECT_FALSE(body->isKinematic);
  State last = zombie.state;
  // A sighting would rouse a living zombie, so an unchanged state shows that the dead one no
  // longer reacts.
  zombie.mySences->playerInSight = true;
  Seconds(2.0f);  // physics steps keep calling death: nothing more happens
  EXPECT_EQ(zombie.state, last);
  EXPECT_TRUE(zombie.agent->isStopped);
}

}  // namespace
