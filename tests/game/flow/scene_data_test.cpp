// The shipped menu and map are wired: every reference of their managers is set, every button
// and slider calls an operation that exists, and the level table holds what each level's
// missions need.
#include <set>

#include "FlowFixture.h"
#include "engine/core/Reflection.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "game/enemies/WaveSpawner.h"
#include "game/explosives/SentryGun.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainmenuManager.h"
#include "game/soldiers/SoldierHealth.h"
#include "game/ui/HUDManager.h"
#include "game/ui/Settings.h"
#include "game/vehicles/UseVehicle.h"

namespace {

// Scene indices that Load hands to LoadSceneNow.
constexpr int kMenu = 0;
constexpr int kMap = 1;

// Every reference field (also inside arrays and records) that points at nothing.
void FindUnset(const TypeDesc& type, const void* value, const std::string& path,
               std::vector<std::string>& unset) {
  // Recursion ends at the two reference kinds, which are resolved, and at the remaining plain
  // kinds, which hold no reference. Arrays and records descend with a longer path, so a finding
  // inside an array of records reads like field[3].inner.
  switch (type.kind) {
    case FieldKind::ObjectRef:
      if (!Handles::ResolveObject(*static_cast<const Handle*>(value))) unset.push_back(path);
      break;
    case FieldKind::BehaviourRef:
      if (!Handles::ResolveBehaviour(*static_cast<const Handle*>(value))) unset.push_back(path);
      break;
    case FieldKind::Array: {
      // The array accessors are called with a mutable pointer, hence the cast; the walk itself
      // only reads.
      void* vector = const_cast<void*>(value);
      // An empty array adds nothing to the list, which is why the tests assert array sizes
      // separately.
      for (size_t i = 0; i < type.array.size(vector); ++i)
        FindUnset(*type.element, type.array.at(vector, i), path + "[" + std::to_string(i) + "]",
                  unset);
      break;
    }
    case FieldKind::Struct:
      for (const FieldInfo& field : (*type.structInfo)->fields)
        FindUnset(*field.type, field.Read(value), path + "." + std::string(field.name.Text()),
                  unset);
      break;
    default:
      break;
  }
}

// Starts the walk at each reflected field of the behaviour's class. Tests compare the result with
// an empty vector rather than ask whether it is empty, so that a failure prints the paths that are
// unset.
std::vector<std::string> UnsetReferences(const Behaviour& behaviour) {
  std::vector<std::string> unset;
  for (const FieldInfo& field : behaviour.Class().fields)
    FindUnset(*field.type, field.Read(&behaviour), std::string(field.name.Text()), unset);
  return unset;
}

// One behaviour that knows the operation is enough; the others on the object may lack it.
bool Answers(const SceneObject& target, Name operation) {
  for (const Behaviour* behaviour : target.Behaviours())
    if (behaviour->Class().FindOperation(operation)) return true;
  return false;
}

class SceneDataTest : public FlowTest {
 protected:
  void Load(int scene) {
    // A fatal assertion returns from Load alone, and the calling test runs on. The last log line
    // is printed as the likely reason, and the test for an empty log keeps back() from being
    // called on nothing.
    ASSERT_TRUE(world.LoadSceneNow(scene))
        << (Log::Lines().empty() ? "" : Log::Lines().back().text);
  }
  template <class T>
  std::vector<T*> Everywhere() const {
    // One vector is passed to every root, so the search relies on GetBehavioursInChildren
    // appending to it. Inactive objects are included because the menu opens with one panel active,
    // and the buttons of the others must be checked as well.
    std::vector<T*> found;
    for (SceneObject* root : world.RootObjects())
      root->GetBehavioursInChildren(found, /*includeInactive=*/true);
    return found;
  }
  // Every call of every button and slider reaches an operation of its target.
  void ExpectWidgetCallsAnswered() {
    // The ASSERT below leaves this lambda, not the test: an unset target skips the remaining calls
    // of that widget, and the next widget is still checked.
    auto check = [](const std::vector<UiCall>& calls, const SceneObject& widget) {
      for (const UiCall& call : calls) {
        ASSERT_TRUE(call.target) << widget.name;
        EXPECT_TRUE(Answers(*call.target, call.operation))
            << widget.name << " calls " << call.operation.Text() << " on " << call.target->name;
      }
    };
    // Counted so that a scene in which no widget is found fails instead of passing with nothing
    // checked.
    int widgets = 0;
    for (Button* button : Everywhere<Button>()) check(button->onClick, button->Owner()), ++widgets;
    for (Slider* slider : Everywhere<Slider>())
      check(slider->onValueChanged, slider->Owner()), ++widgets;
    EXPECT_GT(widgets, 0);
  }
};

// Array sizes are asserted before elements are used, both because a short array escapes
// UnsetReferences and because the indexing below needs them.
TEST_F(SceneDataTest, TheMenuIsFullyWired) {
  Load(kMenu);
  auto* menu = world.FindFirst<MainmenuManager>();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->Owner().name, "MainmenuManager") << "the host calls rewards back by this name";
  EXPECT_EQ(UnsetReferences(*menu), std::vector<std::string>{});
  ASSERT_EQ(menu->MainmenuPanels.size(), 7u);
  // Panel 0 is the one showing when the scene loads; any other active panel fails, and so does a
  // hidden panel 0.
  for (size_t i = 0; i < menu->MainmenuPanels.size(); ++i)
    EXPECT_EQ(menu->MainmenuPanels[i]->ActiveSelf(), i == 0) << "panel " << i;
  EXPECT_EQ(menu->Guns.size(), 6u);
  EXPECT_EQ(menu->GunsStatus.size(), 6u);
  // The button's label must be on its first child. The count is asserted first so that Child(0)
  // exists.
  ASSERT_GT(menu->BuyGunButton->transform.ChildCount(), 0);
  EXPECT_NE(menu->BuyGunButton->transform.Child(0).Owner().GetBehaviour<Text>(), nullptr);

  ASSERT_EQ(menu->LevelObj->transform.ChildCount(), 11);
  EXPECT_EQ(menu->LevelStatements.size(), 11u);
  // Entry i has to pass its own index as text: entry 3 needs a SpecficLevelBtn call with the
  // argument "3". Further calls on the same button are allowed, since one match sets the flag for
  // good.
  for (int i = 0; i < 11; ++i) {
    SceneObject& entry = menu->LevelObj->transform.Child(i).Owner();
    auto* button = entry.GetBehaviour<Button>();
    ASSERT_NE(button, nullptr) << entry.name;
    bool picksItsLevel = false;
    for (const UiCall& call : button->onClick)
      picksItsLevel |=
          call.operation == Name("SpecficLevelBtn") && call.argument == std::to_string(i);
    EXPECT_TRUE(picksItsLevel) << entry.name << " should call SpecficLevelBtn " << i;
  }
  // Overlay i covers level i + 1: level 0 is always open.
  ASSERT_FALSE(menu->locks.empty());
  // Lock 0 is compared with child 1, lock 1 with child 2 and so on. With eleven entries at most
  // ten locks have a partner; lock 10 would ask for child 11. The centres must match exactly, with
  // no tolerance.
  for (size_t i = 0; i < menu->locks.size(); ++i) {
    auto* lock = menu->locks[i]->GetBehaviour<RectTransform>();
    auto* entry = menu->LevelObj->transform.Child(int(i) + 1).Owner().GetBehaviour<RectTransform>();
    ASSERT_TRUE(lock && entry);
    EXPECT_EQ(lock->CanvasRect().Center(), entry->CanvasRect().Center()) << "lock " << i;
  }
  ExpectWidgetCallsAnswered();
}

// Asks the UI system which button would take a press at a point, instead of sending a press. Entry
// 0 has no overlay and answers; entry 1 answers only once its overlay is switched off.
TEST_F(SceneDataTest, ALockedMissionCannotBePressedThroughItsOverlay) {
  UiSystem ui(world);
  Load(kMenu);
  Frames(1);
  auto* menu = world.FindFirst<MainmenuManager>();
  menu->ModeCompaignButton();
  auto centre = [](SceneObject& object) {
    return object.GetBehaviour<RectTransform>()->ScreenRect().Center();
  };
  SceneObject& open = menu->LevelObj->transform.Child(0).Owner();
  SceneObject& locked = menu->LevelObj->transform.Child(1).Owner();
  EXPECT_EQ(ui.HandlerAt(centre(open)), open.GetBehaviour<Button>());
  // A null handler can mean that nothing lies under the point or that something without a button
  // does. The flag tells the two apart.
  bool overUi = false;
  EXPECT_EQ(ui.HandlerAt(centre(locked), &overUi), nullptr);
  EXPECT_TRUE(overUi) << "the overlay catches the press";
  // Switching off this one overlay must be enough for the same point to reach the button. No frame
  // runs in between, so HandlerAt has to go by the active states of the moment.
  menu->locks[0]->SetActive(false);
  EXPECT_EQ(ui.HandlerAt(centre(locked)), locked.GetBehaviour<Button>());
}

// Goes through the level table first, then the control panels, the HUD and the briefing that the
// levels share.
TEST_F(SceneDataTest, TheMapHoldsElevenPlayableLevels) {
  Load(kMap);
  auto* manager = world.FindFirst<LevelManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(UnsetReferences(*manager), std::vector<std::string>{});
  ASSERT_EQ(manager->m_levels.size(), 11u);
  for (size_t i = 0; i < manager->m_levels.size(); ++i) {
    const Levels& level = manager->m_levels[i];
    // Fewest statements a level may have: level 0 needs 2, levels 5 to 8 and 10 need 4, and levels
    // 1 to 4 and 9 need 1. More are accepted.
    size_t needed = (i == 0) ? 2 : (i >= 5 && i != 9) ? 4 : 1;
    EXPECT_GE(level.MissionStatements.size(), needed) << "level " << i;
    EXPECT_FALSE(level.EnemyObj->ActiveSelf()) << "level " << i << " wakes its own enemies";
    // Only direct children of the group are counted, while the searches below go down the whole
    // tree. A soldier nested deeper would leave the count short of EnemyKills.
    int soldiers = 0;
    for (const Transform* child : level.EnemyObj->transform.Children())
      soldiers += child->Owner().GetBehaviour<SoldierHealth>() != nullptr;
    // Only soldiers count kills: a group sized to its target leaves no kill over or short. The
    // arena's survival (level 9) has none: its target stays unmet and its waves end it.
    std::vector<SurvivalStart*> survival;
    // The group was just found inactive, so a search that passed over inactive objects could miss
    // what is in it.
    level.EnemyObj->GetBehavioursInChildren(survival, /*includeInactive=*/true);
    EXPECT_EQ(survival.size(), i == 9 ? 1u : 0u) << "level " << i;
    EXPECT_EQ(soldiers, i == 9 ? 0 : level.EnemyKills) << "level " << i;
    EXPECT_GT(level.EnemyKills, 0) << "level " << i;
    // Level 2 completes nothing at its kill target: its group brings an end point.
    std::vector<TargetCeShi*> endPoints;
    level.EnemyObj->GetBehavioursInChildren(endPoints, /*includeInactive=*/true);
    // Holds in both directions: level 2 must have an end point in its group, and no other level
    // may. Level 0 uses the separate leve1end, checked after the loop.
    EXPECT_EQ(!endPoints.empty(), i == 2) << "level " << i;
    // movPath is a name, not a reference, so UnsetReferences cannot vouch for it and it is looked
    // up here. Every flying level shares this one path, which needs two children to have a stretch
    // between them.
    if (level.FlyAnimation) {
      SceneObject* path = world.Find(manager->movPath);
      ASSERT_NE(path, nullptr) << manager->movPath;
      EXPECT_GE(path->transform.ChildCount(), 2);
    }
  }
  EXPECT_FALSE(manager->leve1end->ActiveSelf()) << "only level 0 shows its end point";
  EXPECT_NE(manager->leve1end->GetBehaviour<TargetCeShi>(), nullptr);
  EXPECT_EQ(manager->m_Player->name, "PlayerController");
  EXPECT_TRUE(manager->m_Player->CompareTag(Name("Player")));

  ASSERT_EQ(manager->m_LevelPanels.size(), 5u);
  for (size_t i = 0; i < manager->m_LevelPanels.size(); ++i)
    EXPECT_EQ(manager->m_LevelPanels[i]->ActiveSelf(), i == LevelManager::kOnFootControls) << i;
  // The canvas is taken from the parent of panel 0, and its sorting order stands for the panels in
  // the comparison with the fade below.
  SceneObject& levelCanvas = manager->m_LevelPanels[0]->transform.Parent()->Owner();
  EXPECT_NE(levelCanvas.GetBehaviour<CanvasScaler>(), nullptr);

  auto* hud = world.FindFirst<HUDManager>();
  ASSERT_NE(hud, nullptr);
  for (Ref<SceneObject>* canvas : {&hud->HUD_Main, &hud->HUD_Vehicle, &hud->HUD_ScoreManager})
    EXPECT_TRUE(*canvas);
  // Fatal, because FadeTexture is dereferenced further down.
  ASSERT_TRUE(hud->FadeTexture && hud->DamageReciver);
  // The end-of-level fade puts the HUD away and whitens the screen: the panels that follow
  // must be neither inside the HUD nor under the fade.
  for (const Ref<SceneObject>& panel : manager->m_LevelPanels) {
    EXPECT_FALSE(panel->transform.IsChildOf(hud->HUD_Main->transform)) << panel->name;
    EXPECT_FALSE(panel->transform.IsChildOf(hud->HUD_Vehicle->transform)) << panel->name;
  }
  Canvas* fadeCanvas = hud->FadeTexture->Owner().GetBehaviour<RectTransform>()->OwnerCanvas();
  ASSERT_NE(fadeCanvas, nullptr);
  // The canvas with the higher order is drawn on top. The comparison is strict, so equal orders
  // fail too.
  EXPECT_LT(fadeCanvas->sortingOrder, levelCanvas.GetBehaviour<Canvas>()->sortingOrder);

  std::vector<renwu*> briefings = Everywhere<renwu>();
  ASSERT_EQ(briefings.size(), 1u);
  EXPECT_EQ(UnsetReferences(*briefings[0]), std::vector<std::string>{});
  EXPECT_EQ(briefings[0]->LevelStatements.size(), 11u);
  ExpectWidgetCallsAnswered();
}

// The base's assault starts by a car, and its guns' arcs leave a way in: the gate's gun covers
// the road's west half and stands outside its arc for a player on the east half; the pad's gun
// does not cover the helicopter or the way to it from the gate. Yaw is measured as the gun
// measures its arc, in the frame of the turret's stand.
TEST_F(SceneDataTest, TheBaseAssaultLeavesAWayPastItsSentryGuns) {
  Load(kMap);
  auto* manager = world.FindFirst<LevelManager>();
  ASSERT_NE(manager, nullptr);
  ASSERT_EQ(manager->m_levels.size(), 11u);
  const Levels& base = manager->m_levels[10];
  std::vector<UseVehicleNew2*> cars;
  base.EnemyObj->GetBehavioursInChildren(cars, /*includeInactive=*/true);
  ASSERT_FALSE(cars.empty());
  // cars[0] is the first car the search meets in the group, so the car near the player's start has
  // to come first there.
  EXPECT_LT(
      Math::Distance(cars[0]->GetTransform().Position(), base.PlayerPos->transform.Position()),
      20.0f);

  std::vector<SentryGunAILogicsNew*> guns;
  base.EnemyObj->GetBehavioursInChildren(guns, /*includeInactive=*/true);
  ASSERT_EQ(guns.size(), 2u);
  // The direction from the stand to the spot is turned into the stand's frame, where atan2(x, z)
  // gives 0 straight ahead and grows to the right. A local offset of (-10, 10) is -45 degrees,
  // covered if maxAngle is more than 45. The limit itself is outside. Distance plays no part, and
  // the gun must have a parent.
  auto inArc = [](const SentryGunAILogicsNew& gun, float x, float z) {
    const Transform& stand = *gun.GetTransform().Parent();
    Vec3 local = stand.InverseTransformDirection(Vec3(x, 0.0f, z) - stand.Position());
    float yaw = Math::kRad2Deg * std::atan2(local.x, local.z);
    return std::abs(yaw) < gun.maxAngle;
  };
  // The two guns are told apart by search order alone: the gate's gun has to come before the pad's
  // in the group.
  const SentryGunAILogicsNew& gate = *guns[0];
  const SentryGunAILogicsNew& pad = *guns[1];
  // A point on the ground in world coordinates, with the gun it is tested against and the expected
  // answer.
  struct Spot {
    const char* what;
    const SentryGunAILogicsNew& gun;
    float x, z;
    bool covered;
  };
  // The first two spots are ten metres apart at the same z, so the edge of the gate gun's arc must
  // run between them. The spot at (264, 116) is tested against both guns, because the way in
  // passes from one to the other there.
  for (const Spot& spot : {Spot{"road, west half", gate, 255.0f, 80.0f, true},
                           Spot{"road, east half", gate, 265.0f, 80.0f, false},
                           Spot{"gate, east half", gate, 264.0f, 116.0f, false},
                           Spot{"gate, east half", pad, 264.0f, 116.0f, false},
                           Spot{"helicopter", pad, 295.0f, 140.0f, false},
                           Spot{"yard west of the pad", pad, 250.0f, 150.0f, true}})
    EXPECT_EQ(inArc(spot.gun, spot.x, spot.z), spot.covered) << spot.what;
}

TEST_F(SceneDataTest, TheMenuAndTheMapBriefTheSameMissions) {
  Load(kMenu);
  // A copy, so that the comparison does not depend on the menu's manager after the map is loaded.
  // Texts and order must both agree.
  std::vector<std::string> menuBriefings = world.FindFirst<MainmenuManager>()->LevelStatements;
  Load(kMap);
  std::vector<renwu*> briefings = Everywhere<renwu>();
  ASSERT_EQ(briefings.size(), 1u);
  EXPECT_EQ(briefings[0]->LevelStatements, menuBriefings);
}

}  // namespace

namespace {
// Strict comparisons, so rectangles that merely touch do not overlap: x ranges 0 to 100 and 100 to
// 200 fail at 100 < 100.
bool Overlap(const UiRect& a, const UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The parameter is the screen size in pixels, width in x and height in y.
class TouchLayoutTest : public SceneDataTest, public ::testing::WithParamInterface<Vec2> {
 protected:
  // Screen size and touch switch are static and outlive the world, so they are put back here,
  // where a failed assertion cannot skip it.
  ~TouchLayoutTest() override {
    ScreenState::SetActual(1280, 720, false);
    TouchControls::SetEnabled(false);
  }
  // Below the HUD, active or not (the vehicle controls wait inactive).
  UiRect At(const char* path) {
    // The root is found by name and the rest of the path from its transform: substr(4) drops
    // "HUD/", so "HUD/Main/Slots" searches for "Main/Slots". A path that is not found fails the
    // test here, and the empty rectangle just lets the remaining checks run.
    SceneObject* hud = world.Find("HUD");
    Transform* found = hud ? hud->transform.Find(std::string_view(path).substr(4)) : nullptr;
    EXPECT_NE(found, nullptr) << path;
    auto* rect = found ? found->Owner().GetBehaviour<RectTransform>() : nullptr;
    return rect ? rect->ScreenRect() : UiRect{};
  }
};

// Each touch set (on foot, in a vehicle) keeps off the minimap, the readouts, the HUD's
// buttons and itself, on a wide screen and on a 4:3 one.
TEST_P(TouchLayoutTest, NoTouchControlCoversTheMinimapTheReadoutsOrAnother) {
  // Size and touch switch are set before loading, so the scene starts up under them.
  ScreenState::SetActual(int(GetParam().x), int(GetParam().y), false);
  TouchControls::SetEnabled(true);
  Load(kMap);
  Frames(2);
  auto* minimap = world.FindFirst<MiniMap>();
  ASSERT_NE(minimap, nullptr);
  // The camera's rectangle is a corner with width and height, whereas UiRect holds two corners.
  // For (20, 500, 200, 200) the far corner becomes (220, 700).
  Vec4 square = minimap->minimapCamera->PixelRect();
  std::vector<std::pair<std::string, UiRect>> fixed = {
      {"minimap",
       UiRect{Vec2(square.x, square.y), Vec2(square.x + square.z, square.y + square.w)}}};
  for (const char* readout : {"HUD/Main/HealthBar", "HUD/Main/KillCounter", "HUD/Main/AmmoPanel",
                              "HUD/Main/Slots", "HUD/Main/PauseButton", "HUD/Main/SkillsButton",
                              "HUD/Main/SettingsButton", "HUD/Score/ScorePanel"})
    fixed.emplace_back(readout, At(readout));
  // Controls are compared within their own set; an on-foot control may share its place with a
  // vehicle one.
  const std::vector<std::vector<const char*>> sets = {
      {"HUD/Touch/OnFootControls/Joystick", "HUD/Touch/OnFootControls/FireButton",
       "HUD/Touch/OnFootControls/ZoomButton", "HUD/Touch/OnFootControls/JumpButton",
       "HUD/Touch/OnFootControls/CrouchButton", "HUD/Touch/OnFootControls/GrenadeButton",
       "HUD/Touch/OnFootControls/MeleeButton", "HUD/Touch/OnFootControls/ReloadButton"},
      {"HUD/Touch/VehicleControls/ExitButton", "HUD/Touch/SteeringButton"}};
  for (const auto& set : sets) {
    for (size_t i = 0; i < set.size(); ++i) {
      UiRect control = At(set[i]);
      for (const auto& [name, other] : fixed)
        EXPECT_FALSE(Overlap(control, other)) << set[i] << " on " << name;
      // Starting at i + 1 takes each pair once and leaves out a control against itself: the eight
      // on-foot controls make 28 pairs.
      for (size_t j = i + 1; j < set.size(); ++j)
        EXPECT_FALSE(Overlap(control, At(set[j]))) << set[i] << " on " << set[j];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, TouchLayoutTest,
                         ::testing::Values(Vec2(1280, 720), Vec2(1920, 1080), Vec2(1024, 768)));
}  // namespace
