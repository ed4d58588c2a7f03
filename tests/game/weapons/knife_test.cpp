#include "game/weapons/Knife.h"
#include "WeaponsFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Messages.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/Vocabulary.h"

namespace {

// What a struck object was told: plain damage and the knife's own message, by count and amount.
class StruckRecorder : public Behaviour {
 public:
  int damageHits = 0;
  float lastDamage = 0.0f;
  int knifeHits = 0;
  void ApplyDamage(float amount) {
    ++damageHits;
    lastDamage = amount;
  }
  void ApplyKnifeDamage(float) { ++knifeHits; }
  static void Reflect(ClassBuilder<StruckRecorder>& c) {
    c.Operation<&StruckRecorder::ApplyDamage>("ApplyDamage")
        .Operation<&StruckRecorder::ApplyKnifeDamage>("ApplyKnifeDamage");
  }
};

constexpr int kWallLayer = 9;  // left out of the knife's mask

class KnifeTest : public WeaponsTest {
 protected:
  KnifeTest() {
    RegisterClass<StruckRecorder>("StruckRecorder");
    // The effect originals sit far below, as templates would; each is told apart by name.
    for (const char* name : {"Default", "Blood", "Wood", "Metal", "Concrete"}) {
      SceneObject& effect = world.CreateObject(name);
      effect.transform.SetPosition(Vec3(0.0f, -500.0f, 0.0f));
      effects.push_back(&effect);
    }
    // The knife at eye height looking along +z, its blade point ahead; the model beside it.
    SceneObject& eye = world.CreateObject("KnifeCamera");
    eye.transform.SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    eye.AddBehaviour<AudioSource>()->playOnAwake = false;
    SceneObject& blade = world.CreateObject("BladePoint", &eye.transform);
    blade.transform.SetLocalPosition(Vec3(0.0f, 0.0f, 0.5f));
    model = &world.CreateObject("KnifeModel", &eye.transform);
    model->AddBehaviour<MeshRenderer>()->mesh = "Box";
    eye.SetActive(false);
    knifeBehaviour = eye.AddBehaviour<MeleeKnifeNew>();
    MeleeKnifeNew& k = *knifeBehaviour;
    k.go = &blade;
    k.knifeGO = model;
    k.layerMask = int(Physics::kDefaultRaycastLayers & ~Physics::LayerBit(kWallLayer));
    k.defaultParticles = effects[0];
    k.bloodParticles = effects[1];
    k.woodParticles = effects[2];
    k.metalParticles = effects[3];
    k.concreteParticles = effects[4];
    k.audioConcrete = "impact_concrete_1";
    k.audioMetal = "impact_metal_1";
    eye.SetActive(true);
  }

  // A slab across the knife's line whose near face is `distance` ahead of the eye.
  SceneObject& Target(const char* tag, float distance, int layer = 0) {
    SceneObject& target =
        Block("Target", Vec3(0.0f, 1.0f, distance + 0.1f), Vec3(2.0f, 2.0f, 0.2f));
    target.tag = Name(tag);
    target.layer = layer;
    target.AddBehaviour<StruckRecorder>();
    return target;
  }
  void Strike() { SendMessage(knifeBehaviour->Owner(), Msg::KnifeAttack); }
  // Effects copied onto the target, by the original's name.
  static int Effects(const SceneObject& target, const char* name) {
    Transform* anchor = target.transform.Find("Bullet marks");
    int count = 0;
    for (int i = 0; anchor && i < anchor->ChildCount(); ++i)
      count += anchor->Child(i).Owner().name == name;
    return count;
  }
  AudioSource& Source() { return *knifeBehaviour->Owner().GetBehaviour<AudioSource>(); }
  bool KnifeShown() { return model->GetBehaviour<MeshRenderer>()->IsEnabled(); }

  std::vector<SceneObject*> effects;
  SceneObject* model = nullptr;
  MeleeKnifeNew* knifeBehaviour = nullptr;
};

// What a whole strike leaves on one target: the messages once per strike (glass is told on every
// frame), the effect on every frame of the window (blood only with the damage), and nothing at or
// beyond reach or off the mask.
TEST_F(KnifeTest, OneStrikeOnEachKindOfTarget) {
  struct Case {
    const char* tag;
    float distance;
    int layer;
    int damageHits;  // -1: once a frame
    float damage;
    int knifeHits;
    const char* effect;
    int effects;  // -1: once a frame
  };
  const Case cases[] = {
      {"Enemy", 2.0f, 0, 0, 0.0f, 1, "Blood", 1},
      {"Wood", 2.0f, 0, 1, 300.0f, 0, "Wood", -1},
      {"Metal", 2.0f, 0, 1, 300.0f, 0, "Metal", -1},
      {"SentryGun", 2.0f, 0, 1, 300.0f, 0, "Metal", -1},
      {"Glass", 2.0f, 0, -1, 10000.0f, 0, nullptr, 0},
      {"Concrete", 2.0f, 0, 0, 0.0f, 0, "Concrete", -1},
      {"Untagged", 2.0f, 0, 0, 0.0f, 0, "Default", -1},
      {"Player", 2.0f, 0, 0, 0.0f, 0, nullptr, 0},
      {"Enemy", 3.05f, 0, 0, 0.0f, 0, "Blood", 0},
      {"Wood", 3.05f, 0, 0, 0.0f, 0, "Wood", 0},
      {"Enemy", 2.0f, kWallLayer, 0, 0.0f, 0, "Blood", 0},
  };
  knifeBehaviour->damage = 300.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " at " + std::to_string(c.distance) + " on layer " +
                 std::to_string(c.layer));
    SceneObject& target = Target(c.tag, c.distance, c.layer);
    Frames(1);
    Strike();
    int windowFrames = 0;
    while (knifeBehaviour->attack) {
      Frames(1);
      ++windowFrames;
    }
    Frames(10);
    ASSERT_GT(windowFrames, 10);
    const auto& struck = *target.GetBehaviour<StruckRecorder>();
    int frames = windowFrames;  // the window opens on the frame of the message
    EXPECT_EQ(struck.damageHits, c.damageHits < 0 ? frames : c.damageHits);
    if (c.damageHits != 0) {
      EXPECT_FLOAT_EQ(struck.lastDamage, c.damage);
    }
    EXPECT_EQ(struck.knifeHits, c.knifeHits);
    if (c.effect) {
      EXPECT_EQ(Effects(target, c.effect), c.effects < 0 ? frames : c.effects);
    }
    world.Destroy(target);
    Frames(1);
  }
}

TEST_F(KnifeTest, EachStrikeHitsTheSameEnemyAgain) {
  SceneObject& enemy = Target("Enemy", 1.5f);
  Frames(1);
  for (int strike = 1; strike <= 2; ++strike) {
    Strike();
    Seconds(1.5f);
    EXPECT_EQ(enemy.GetBehaviour<StruckRecorder>()->knifeHits, strike);
  }
}

// Two colliders of one enemy are two hits: the knife remembers only the collider it struck.
TEST_F(KnifeTest, ASecondColliderOfTheSameBodyIsStruckToo) {
  SceneObject& body = world.CreateObject("Body");
  body.AddBehaviour<StruckRecorder>();
  SceneObject& chest = Block("Chest", Vec3(0.0f, 1.0f, 2.0f), Vec3(1.0f, 1.0f, 0.2f));
  SceneObject& arm = Block("Arm", Vec3(0.0f, 1.0f, 1.5f), Vec3(1.0f, 1.0f, 0.2f));
  for (SceneObject* part : {&chest, &arm}) {
    part->tag = Tags::Enemy;
    part->transform.SetParent(&body.transform, true);
  }
  Frames(1);
  Strike();
  Frames(5);
  arm.SetActive(false);
  Seconds(1.0f);
  EXPECT_EQ(body.GetBehaviour<StruckRecorder>()->knifeHits, 2);
}

TEST_F(KnifeTest, TheKnifeShowsForTheStrikeAndItsFollowThrough) {
  knifeBehaviour->waitTime = 0.5f;
  EXPECT_FALSE(KnifeShown());
  Strike();
  Frames(1);
  EXPECT_TRUE(KnifeShown());
  Seconds(0.7f);
  EXPECT_TRUE(KnifeShown());
  Seconds(0.2f);
  EXPECT_FALSE(KnifeShown());
  // A strike in the follow-through of another keeps the knife up for its own.
  Strike();
  Seconds(0.5f);
  Strike();
  Seconds(0.5f);
  EXPECT_TRUE(KnifeShown());
  Seconds(0.4f);
  EXPECT_FALSE(KnifeShown());
}

// The concrete scrape loops while the blade is on the wall; a wall out of reach silences it,
// and so does the end of the window.
TEST_F(KnifeTest, TheScrapeStopsOutOfReachAndWithTheWindow) {
  SceneObject& wall = Target("Concrete", 1.0f);
  Frames(1);
  Strike();
  Frames(2);
  ASSERT_TRUE(Source().IsPlaying());
  EXPECT_TRUE(Source().loop);
  wall.transform.SetPosition(Vec3(0.0f, 1.0f, 6.0f));
  physics.SyncTransforms();
  Frames(1);
  EXPECT_FALSE(Source().IsPlaying());
  wall.transform.SetPosition(Vec3(0.0f, 1.0f, 1.1f));
  physics.SyncTransforms();
  Frames(2);
  ASSERT_TRUE(Source().IsPlaying());
  Seconds(0.3f);
  EXPECT_FALSE(knifeBehaviour->attack);
  EXPECT_FALSE(Source().IsPlaying());
}

TEST_F(KnifeTest, ALooseBodyIsPushedAlongTheSlash) {
  SceneObject& crate = Target("Wood", 1.5f);
  auto* body = crate.AddBehaviour<Rigidbody>();
  body->useGravity = false;
  Frames(1);
  Strike();
  Frames(3);
  EXPECT_GT(body->velocity.x, 0.5f);
  EXPECT_EQ(crate.GetBehaviour<StruckRecorder>()->damageHits, 1);
}

// A strike copies an effect every frame it touches a wall: each goes after its lifetime.
TEST_F(KnifeTest, StruckEffectsGoAfterTheirLifetime) {
  knifeBehaviour->effectLifetime = 1.0f;
  SceneObject& wall = Target("Concrete", 1.0f);
  Frames(1);
  Strike();
  Seconds(0.5f);
  EXPECT_GT(Effects(wall, "Concrete"), 10);
  Seconds(1.0f);
  EXPECT_EQ(Effects(wall, "Concrete"), 0);
}

}  // namespace
