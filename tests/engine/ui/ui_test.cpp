// The UI layer headless: markup, layout and scaling, the pointer reaching the right widget,
// bound calls, sliders, input fields, the recycling list, the target indicator and the touch
// controls feeding named input.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputDevices.h"
#include "engine/input/TouchControls.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Readouts.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TargetIndicator.h"
#include "engine/ui/TextMarkup.h"
#include "engine/ui/UiSystem.h"

namespace {

// A list cell that remembers which item it was told to show.
class CellProbe : public Behaviour {
 public:
  // Starts at -1 so that a cell nobody has told anything differs from one showing item 0.
  int index = -1;
  // Counts the calls as well as keeping the last index, so a test can tell a cell that was
  // renumbered from one made anew.
  int told = 0;
  void ScrollCellIndex(int value) {
    index = value;
    ++told;
  }
  // Publishes the method under its string name. The tests never call it directly, so a changed
  // index shows that a call by name arrived.
  static void Reflect(ClassBuilder<CellProbe>& c) {
    c.Operation<&CellProbe::ScrollCellIndex>("ScrollCellIndex");
  }
};

// The console's pattern: the field's own submit handling, then its own step.
class ConsoleField : public InputField {
 public:
  std::vector<std::string> seen;
  // The base step runs first and the text is read after it, so the entry recorded is whatever the
  // base handling left in the field. Reading it earlier would hide a base step that cleared or
  // changed the text.
  void OnSubmit() override {
    InputField::OnSubmit();
    seen.push_back(text);
  }
};

// What a frame counter does from its GUI hook.
class GuiCounter : public Behaviour {
 public:
  int calls = 0;
  // The count rises before anything is drawn, so it tells whether the hook ran even in a frame
  // that paints nothing.
  void OnGUI() override {
    ++calls;
    GUIStyle style;
    style.fontSize = 14;
    GUI::Label({1, 1, 30, 30}, "60", style);
    GUI::Box({0, 0, 40, 20}, Color(0, 0, 0, 0.5f));
  }
};

const std::string kAssets = std::string(SALVO_SOURCE_DIR) + "/tests/engine/ui/assets";

// Gives each test its own world with input, UI and rendering, one canvas, and a counter object
// that the widgets call by operation name. With no scaler on the canvas, positions in canvas units
// and pointer positions in pixels are the same numbers, which most tests rely on.
class UiTest : public ::testing::Test {
 protected:
  UiTest() : world(kAssets), render(world), ui(world) {
    Log::SetEcho(false);
    RegisterRenderClasses();
    RegisterUiClasses();
    RegisterTouchClasses();
    RegisterClass<CellProbe>("CellProbe");
    RegisterClass<ConsoleField, InputField>("ConsoleField");
    RegisterClass<GuiCounter>("GuiCounter");
    // Screen size and the touch switch are static state that outlives a test: the layout test
    // leaves a width of 1600 behind and the touch test leaves touch on. Setting both here keeps
    // the tests independent of their order.
    ScreenState::SetActual(800, 600, false);
    TouchControls::SetEnabled(false);
    // The modules are members of this fixture and the world gets only their addresses, so each one
    // added here needs its removal in the destructor.
    world.AddModule(&input);
    world.AddModule(&ui);
    world.AddModule(&render);
    canvasObject = &world.CreateObject("Canvas");
    canvas = canvasObject->AddBehaviour<Canvas>();
    counter = world.CreateObject("Checks").AddBehaviour<CallCounter>();
  }
  // Members are destroyed in reverse order of declaration, so the world goes after its modules.
  // Taking them out first keeps it from holding pointers to destroyed modules while it shuts down.
  ~UiTest() override {
    world.RemoveModule(&render);
    world.RemoveModule(&ui);
    world.RemoveModule(&input);
  }

  // An element by its canvas-unit rectangle from the bottom left.
  SceneObject& Element(const char* name, const Vec2& min, const Vec2& size,
                       SceneObject* parent = nullptr) {
    // Without a parent the element hangs from the canvas. Anchors and pivot at zero make the local
    // position the offset between the two bottom left corners, so the rectangle runs from min to
    // min + size.
    SceneObject& object = world.CreateObject(name, &(parent ? *parent : *canvasObject).transform);
    auto* rect = object.AddBehaviour<RectTransform>();
    rect->anchorMin = rect->anchorMax = Vec2(0.0f);
    rect->pivot = Vec2(0.0f);
    rect->sizeDelta = size;
    object.transform.SetLocalPosition(Vec3(min, 0.0f));
    return object;
  }
  // The button calls the named operation on the counter's object with an empty argument. The
  // returned reference lets a test fill the argument in afterwards.
  Button& AddButton(SceneObject& object, Name operation = "Count") {
    object.AddBehaviour<Image>();
    auto* button = object.AddBehaviour<Button>();
    button->onClick.push_back({&counter->Owner(), operation, {}});
    return *button;
  }
  // Presses and releases at one point straight on the UI system, so the click is complete without
  // running a frame. Pointer id -1 keeps it apart from the fingers 0 and 1 of the touch test.
  void Click(const Vec2& at) {
    ui.PointerDown(-1, at);
    ui.PointerUp(-1, at);
  }

  // Must stay declared above the systems: render and ui are constructed from it, and members are
  // built in the order they are declared.
  World world;
  InputSystem input;
  RenderSystem render;
  UiSystem ui;
  SceneObject* canvasObject;
  Canvas* canvas;
  CallCounter* counter;
};

// --- markup -------------------------------------------------------------------------------

TEST(TextMarkupTest, ReadsTheGamesTagsAndLeavesOtherTextAsWritten) {
  const Color white(1.0f);
  // The hex pairs as fractions of 255: F2 is 242, about 0.949, and 4D is 77, about 0.302.
  const Color gold = Color(0xFF, 0xF2, 0x4D, 0xFF) / 255.0f;
  auto runs = TextMarkup::Parse("<size=30><color=#FFF24D>12</color></size>", white, 14);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "12");
  EXPECT_EQ(runs[0].size, 30.0f);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(runs[0].color[i], gold[i], 1e-6f);

  runs = TextMarkup::Parse(
      "<color=green>ls</color><color=yellow> - x</color> <color=cyan>1</color>\n", white, 14);
  // The runs are "ls", " - x", the space between the tags, "1" and the newline. Text outside the
  // tags gets its own run in the base colour, even when it is only white space.
  ASSERT_EQ(runs.size(), 5u);
  // Named green is the half-bright one, 128 / 255 or about 0.502, not full green.
  EXPECT_EQ(runs[0].color, Color(0, 0.502f, 0, 1));
  EXPECT_EQ(runs[2].text, " ");
  EXPECT_EQ(runs[4].text, "\n");
  EXPECT_EQ(runs[4].color, white);

  // Only a tag that is known, well formed and properly opened is removed. An unknown name, a bad
  // value or a stray closing tag stays in the text as written.
  struct Case {
    const char* text;
    const char* plain;
  } cases[] = {
      {"a < b", "a < b"},
      {"<foo>bar</foo>", "<foo>bar</foo>"},
      {"</color>x", "</color>x"},
      {"<color=nope>x</color>", "<color=nope>x</color>"},
      {"<size=big>x</size>", "<size=big>x</size>"},
      {"<b>5 金块</b>", "5 金块"},
      {"__  / __", "__  / __"},
      {"<color=red>open", "open"},
  };
  for (const Case& c : cases) EXPECT_EQ(TextMarkup::Strip(c.text), c.plain) << c.text;
  // A tag that is never closed still applies, up to the end of the text.
  EXPECT_EQ(TextMarkup::Parse("<color=red>x", white, 14)[0].color, Color(1, 0, 0, 1));
  // With the last argument false the tags are not read at all and come out as ordinary characters.
  EXPECT_EQ(TextMarkup::Parse("<i>x</i>", white, 14, false)[0].text, "<i>x</i>") << "plain text";
}

// --- layout -------------------------------------------------------------------------------

TEST_F(UiTest, AnchorsPivotAndTheScalerPlaceElementsInPixels) {
  auto* scaler = canvasObject->AddBehaviour<CanvasScaler>();
  scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = Vec2(400, 300);
  // 800 / 400 and 600 / 300 both give 2, so it does not matter yet which side the scaler matches.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
  EXPECT_EQ(canvas->Rect().max, Vec2(400, 300));

  // A panel hung from the top left corner, 20 units in.
  SceneObject& panel = world.CreateObject("Panel", &canvasObject->transform);
  auto* rect = panel.AddBehaviour<RectTransform>();
  // Anchor and pivot both sit at the top left, so the local position is measured from that corner.
  // Y grows upwards, hence the -20 for a panel below the edge.
  rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0, 1);
  rect->sizeDelta = Vec2(100, 50);
  panel.transform.SetLocalPosition(Vec3(20, -20, 0));
  UiRect screen = rect->ScreenRect();
  // In canvas units the panel spans 20 to 120 across and 230 to 280 up. The scale of 2 turns that
  // into 40 to 240 and 460 to 560 pixels.
  EXPECT_EQ(screen.min, Vec2(40, 600 - 40 - 100));
  EXPECT_EQ(screen.max, Vec2(240, 560));

  // A child stretched across it, 10 in from each side.
  SceneObject& fill = world.CreateObject("Fill", &panel.transform);
  auto* stretch = fill.AddBehaviour<RectTransform>();
  stretch->anchorMin = Vec2(0, 0);
  stretch->anchorMax = Vec2(1, 1);
  // With the anchors apart, sizeDelta is added to the span between them: 100 - 20 is 80 wide and
  // 50 - 20 is 30 high. In canvas units that is 30 to 110 across and 240 to 270 up.
  stretch->sizeDelta = Vec2(-20, -20);
  UiRect inner = stretch->CanvasRect();
  EXPECT_EQ(inner.min, Vec2(30, 240));
  EXPECT_EQ(inner.max, Vec2(110, 270));

  // Scaling the panel about its pivot (top left) scales the child's place and size with it.
  panel.transform.SetLocalScale(Vec3(2, 2, 1));
  inner = stretch->CanvasRect();
  // The pivot lies at (20, 280). The child's edges were 10 and 90 to the right of it and 10 and 40
  // below; doubled, they are 20 and 180, and 20 and 80, which gives (40, 200) to (200, 260).
  EXPECT_EQ(inner.min, Vec2(40, 200));
  EXPECT_EQ(inner.max, Vec2(200, 260));

  scaler->matchWidthOrHeight = 1.0f;
  ScreenState::SetActual(1600, 600, false);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f) << "matching height ignores the wider screen";
  // At 0 the width alone decides: 1600 / 400 is 4, while the height would still give 2.
  scaler->matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 4.0f);
}

// --- the pointer --------------------------------------------------------------------------

TEST_F(UiTest, AClickReachesTheTopmostButtonUnderThePointer) {
  SceneObject& below = Element("Below", {100, 100}, {200, 100});
  AddButton(below);
  // Lies wholly inside the lower button, so a click on it could reach either; being created later
  // puts it on top.
  SceneObject& above = Element("Above", {150, 120}, {50, 50});
  Button& top = AddButton(above, "SetText");
  top.onClick.back().argument = "top";
  SceneObject& label = Element("Label", {100, 100}, {300, 30});
  label.AddBehaviour<Text>()->raycastTarget = false;

  // Inside the lower button but left of the upper one, which starts at x 150.
  Click({120, 150});
  EXPECT_EQ(counter->count, 1) << "the lower button";
  Click({160, 140});
  EXPECT_EQ(counter->lastText, "top");
  Click({110, 110});
  // The click on the upper button raised the count too, through SetText, so this third click makes
  // 3.
  EXPECT_EQ(counter->count, 3) << "a label that ignores the pointer lets it through";

  ui.PointerDown(-1, {120, 150});
  ui.PointerUp(-1, {500, 500});
  EXPECT_EQ(counter->count, 3) << "released elsewhere: no click";

  below.GetBehaviour<Button>()->interactable = false;
  Click({120, 150});
  EXPECT_EQ(counter->count, 3);
  // The point also lies over the lower button, which is still not interactable, so nothing may
  // answer the click.
  above.SetActive(false);
  Click({160, 140});
  EXPECT_EQ(counter->count, 3) << "an inactive button is not there";
  // Only the clicks at (120, 150) and (110, 110) were completed on the lower button; the upper one
  // keeps its own tally.
  EXPECT_EQ(below.GetBehaviour<Button>()->clicks, 2);
}

TEST_F(UiTest, ScriptedClicksAndTheMouseGoThroughTheSameButton) {
  SceneObject& object = Element("Play", {0, 0}, {100, 100});
  AddButton(object);
  // The call is only queued here and runs within the next frame, so the count is read after it.
  world.QueueCall("Canvas/Play", "Press");  // what `click Canvas/Play` does
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter->count, 1);

  input.pointerPosition = Vec2(50, 50);
  // Press and release get a frame each, so the UI sees the button go down and then up over the
  // same element.
  input.SetKey("Mouse0", true);
  world.Frame(1.0f / 60.0f);
  input.SetKey("Mouse0", false);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter->count, 2);

  ui.acceptMouse = false;  // the cursor is captured while playing
  input.SetKey("Mouse0", true);
  world.Frame(1.0f / 60.0f);
  input.SetKey("Mouse0", false);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter->count, 2);
}

TEST_F(UiTest, AClickGoesToAButtonOrToTheGunNeverBoth) {
  SceneObject& object = Element("Resume", {0, 0}, {100, 100});
  AddButton(object);
  input.pointerPosition = Vec2(50, 50);
  auto frame = [&] { world.Frame(1.0f / 60.0f); };

  // Pointer free (a panel is up): the button takes the click, Fire1 never sees it.
  input.SetKey("Mouse0", true);
  frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  input.SetKey("Mouse0", false);
  frame();
  EXPECT_EQ(counter->count, 1);
  // The release of a press the UI took is kept from the named button as well, or letting go over a
  // menu would look like letting go of the trigger.
  EXPECT_FALSE(Input::GetButtonUp("Fire1"));
  // A press that went to the UI holds no button, not even once the pointer is captured (the
  // panel it closed is gone) while the mouse button is still down.
  input.SetKey("Mouse0", true);
  frame();
  Cursor::SetLocked(true);
  frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  input.SetKey("Mouse0", false);
  frame();
  EXPECT_EQ(counter->count, 1) << "released while aiming: no click";

  // Pointer captured (aiming): the click fires and the button under it stays unpressed, even a
  // click shorter than a frame.
  input.SetKey("Mouse0", true);
  // Both changes land before one frame runs, so the key is already up when it is polled. The press
  // has to be remembered until then, or a quick click would be lost.
  input.SetKey("Mouse0", false);
  frame();
  EXPECT_TRUE(Input::GetButtonDown("Fire1"));
  // That remembered press lasts for one frame; after the next poll the button is up again.
  frame();
  EXPECT_FALSE(Input::GetButton("Fire1"));
  EXPECT_EQ(counter->count, 1);
  // The lock is static and the fixture's constructor does not reset it, so leaving it on would
  // disturb later tests.
  Cursor::SetLocked(false);
}

TEST_F(UiTest, SlidersFollowThePointerClampAndReportTheirValue) {
  SceneObject& object = Element("Volume", {100, 100}, {200, 20});
  object.AddBehaviour<Image>();
  SceneObject& fill = Element("Fill", {0, 0}, {0, 0}, &object);
  auto* slider = object.AddBehaviour<Slider>();
  slider->fillRect = &fill;
  slider->onValueChanged.push_back({&counter->Owner(), "SetValue", {}});

  ui.PointerDown(-1, {250, 110});
  // The slider spans x 100 to 300, so the pointer at 250 is 150 / 200 of the way along.
  EXPECT_FLOAT_EQ(slider->value, 0.75f);
  EXPECT_FLOAT_EQ(counter->lastValue, 0.75f);
  EXPECT_FLOAT_EQ(fill.GetBehaviour<RectTransform>()->anchorMax.x, 0.75f);
  // x 50 would give -0.25, which is clamped to 0. The pointer is also far above the slider, but
  // the drag started there and keeps following it.
  ui.PointerMove(-1, {50, 300});
  EXPECT_FLOAT_EQ(slider->value, 0.0f) << "dragged off the end";
  ui.PointerUp(-1, {50, 300});

  // The drag has already made calls, so the check compares with the count at this moment instead
  // of a fixed number.
  int calls = counter->count;
  slider->SetValue(0.0f);
  EXPECT_EQ(counter->count, calls) << "no change, no call";
  slider->maxValue = 10.0f;
  slider->wholeNumbers = true;
  // Whole numbers round to the nearest, so 3.6 becomes 4 and not 3; a value past maxValue stops at
  // 10.
  slider->SetValue(3.6f);
  EXPECT_FLOAT_EQ(slider->value, 4.0f);
  slider->SetValue(25.0f);
  EXPECT_FLOAT_EQ(slider->value, 10.0f);
  EXPECT_FLOAT_EQ(counter->lastValue, 10.0f);
}

TEST_F(UiTest, InputFieldsTakeTypingAndSubmitTheirText) {
  SceneObject& object = Element("Command", {0, 0}, {300, 40});
  object.AddBehaviour<Image>();
  auto* field = object.AddBehaviour<ConsoleField>();
  // The limit counts characters, not bytes: the text fed below has six characters but takes ten
  // bytes in UTF-8, three for each Chinese one.
  field->characterLimit = 6;
  field->onSubmit.push_back({&counter->Owner(), "SetText", {}});

  // Text typed with no field focused is dropped, not kept for later: it does not turn up once the
  // field has focus.
  ui.FeedText("ignored");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(field->text, "") << "not focused yet";
  Click({10, 10});
  ASSERT_TRUE(field->IsFocused());
  ui.FeedText("5 金块ab");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(field->text, "5 金块ab");
  ui.FeedText("cd");
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(field->text, "5 金块ab") << "six characters at most";
  // The key press takes away the "b", and the two direct calls below take "a" and the second
  // Chinese character. Removing bytes instead would leave a broken character.
  input.SetKey("Backspace", true);
  world.Frame(1.0f / 60.0f);
  input.SetKey("Backspace", false);
  world.Frame(1.0f / 60.0f);
  field->Backspace();
  field->Backspace();
  EXPECT_EQ(field->text, "5 金") << "whole characters go";
  input.SetKey("Return", true);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(counter->lastText, "5 金");
  // Exactly one entry: holding Return down for the frame submits once.
  EXPECT_THAT(field->seen, ::testing::ElementsAre("5 金"));
  EXPECT_FALSE(field->IsFocused());
}

// --- painting ---------------------------------------------------------------------------

TEST_F(UiTest, GuiHooksAndWidgetsPaintIntoTheOverlayOnlyWhenPainting) {
  auto* hook = world.CreateObject("FPS").AddBehaviour<GuiCounter>();
  SceneObject& panel = Element("Panel", {0, 0}, {100, 50});
  panel.AddBehaviour<Image>()->color = Color(0.1f, 0.1f, 0.1f, 0.8f);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(hook->calls, 1);
  // The hook ran and the panel exists, yet no draw call was made: hooks are called whether or not
  // painting is on.
  EXPECT_EQ(render.Stats().overlayDrawCalls, 0) << "headless: nothing to paint";

  ASSERT_EQ(ui.EnablePainting(), "");
  world.Frame(1.0f / 60.0f);
  EXPECT_GT(render.Stats().overlayDrawCalls, 0);
  GUI::Label({0, 0, 10, 10}, "outside a GUI hook", {});  // ignored, no harm
}

// --- the recycling list -------------------------------------------------------------------

TEST_F(UiTest, TheScrollListKeepsOnlyVisibleCellsAndRenumbersThem) {
  SceneObject& object = Element("Grenades", {0, 0}, {100, 100});
  auto* list = object.AddBehaviour<ScrollList>();
  list->itemTemplate = "Cell";
  list->cellSize = Vec2(100, 30);
  list->spacing = 4;
  list->totalCount = 20;
  list->RefillCells();
  // A cell and its gap take 30 + 4 = 34 units, so 100 units show up to three. The extra cell
  // covers the part uncovered at one end while another is half scrolled off.
  ASSERT_EQ(list->Cells().size(), 4u) << "ceil(100 / 34) + 1";
  auto probe = [&](size_t cell) { return list->Cells()[cell]->GetBehaviour<CellProbe>(); };
  EXPECT_EQ(probe(0)->index, 0);
  EXPECT_EQ(probe(3)->index, 3);

  list->SetOffset(70);  // two cells scrolled by
  // 70 / 34 is just over 2, so item 2 is the first in view and the four cells show items 2 to 5.
  EXPECT_EQ(probe(0)->index, 2);
  EXPECT_EQ(probe(3)->index, 5);
  // Told once when filled and once after the scroll: the same cell object was given a new number.
  EXPECT_EQ(probe(0)->told, 2);
  list->SetOffset(10000);
  // There is no gap after the last item, so the content is 676 units high, and less the 100 in
  // view the offset ends at 576. The first cell then shows item 16 and the last item 19.
  EXPECT_FLOAT_EQ(list->Offset(), 20 * 34 - 4 - 100) << "stops at the last item";
  EXPECT_EQ(probe(3)->index, 19);

  list->totalCount = 2;
  list->RefillCells();
  // The count is taken after a frame, which gives the removed cells time to go. Searching the
  // whole world also finds cells the list has let go of.
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(list->Cells().size(), 2u);
  std::vector<CellProbe*> live = world.FindAll<CellProbe>();
  EXPECT_EQ(live.size(), 2u) << "the old cells are gone";
}

// --- the target indicator -----------------------------------------------------------------

TEST_F(UiTest, TargetsOffScreenGetAnArrowAtTheEdgeTowardsThem) {
  SceneObject& eye = world.CreateObject("Eye");
  eye.tag = Name("MainCamera");
  Camera& camera = *eye.AddBehaviour<Camera>();
  auto* indicator = canvasObject->AddBehaviour<TargetIndicator>();
  indicator->edgeMargin = 20;
  SceneObject& ahead = world.CreateObject("Car");
  ahead.transform.SetPosition(Vec3(0, 0, 20));
  SceneObject& right = world.CreateObject("Heli");
  // Slightly in front of the camera but far to the side, so it projects way past the right edge.
  right.transform.SetPosition(Vec3(100, 0, 1));
  SceneObject& behind = world.CreateObject("Jet");
  // Behind the camera the depth is negative, and a plain divide would mirror the point: -1 / -50
  // is positive and would put the arrow on the right.
  behind.transform.SetPosition(Vec3(-1, 0, -50));
  indicator->AddIndicator(ahead, 0);
  indicator->AddIndicator(right, 0);
  indicator->AddIndicator(behind, 0);
  std::vector<TargetIndicator::Marker> markers;
  indicator->ComputeMarkers(camera, Vec2(800, 600), 1.0f, markers);
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_TRUE(markers[0].onScreen);
  EXPECT_NEAR(markers[0].position.x, 400, 1e-3f);
  EXPECT_FALSE(markers[1].onScreen);
  // The screen width less the margin: 800 - 20.
  EXPECT_NEAR(markers[1].position.x, 780, 1e-3f) << "pinned to the right edge";
  EXPECT_NEAR(markers[1].angle, 0.0f, 0.05f) << "pointing right";
  EXPECT_FALSE(markers[2].onScreen);
  EXPECT_LT(markers[2].position.x, 400) << "behind and to the left points left";

  // One target is taken off by hand and the other is destroyed while still listed; both must drop
  // out, leaving the car.
  indicator->RemoveIndicator(&right);
  world.DestroyImmediate(behind);
  // The vector still holds three markers from before, so a size of 1 also shows that it is
  // refilled and not added to.
  indicator->ComputeMarkers(camera, Vec2(800, 600), 1.0f, markers);
  EXPECT_EQ(markers.size(), 1u);
}

// --- touch controls -----------------------------------------------------------------------

TEST_F(UiTest, TouchControlsFeedTheSameNamesAsKeysAndShowOnlyWhenTouchIsOn) {
  canvasObject->AddBehaviour<TouchLayer>();
  SceneObject& fire = Element("FireButton", {600, 100}, {100, 100});
  fire.AddBehaviour<Image>();
  fire.AddBehaviour<TouchButton>()->control = "Fire1";
  SceneObject& stick = Element("Joystick", {50, 50}, {120, 120});
  stick.AddBehaviour<TouchStick>()->radius = 60;

  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(canvas->IsEnabled()) << "hidden without touch";
  EXPECT_EQ(ui.HandlerAt({650, 150}), nullptr);

  TouchControls::SetEnabled(true);
  world.Frame(1.0f / 60.0f);
  ASSERT_TRUE(canvas->IsEnabled());
  ui.FeedTouch(0, {650, 150}, TouchPhase::Began);
  ui.FeedTouch(1, {110, 110}, TouchPhase::Began);
  // The finger starts at the stick's centre and moves 90 to the right. That is beyond the radius
  // of 60, so the axis is held at 1.
  ui.FeedTouch(1, {200, 110}, TouchPhase::Moved);
  world.Frame(1.0f / 60.0f);
  // The touches are handled after this frame's poll of named input, so look one frame on.
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetButton("Fire1"));
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);

  // Finger 0 is never lifted in this test, so the release of Fire1 has to come from the button
  // going inactive.
  fire.SetActive(false);  // the game hides the button under the finger
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(Input::GetButton("Fire1"));
  ui.FeedTouch(1, {200, 110}, TouchPhase::Ended);
  world.Frame(1.0f / 60.0f);
  world.Frame(1.0f / 60.0f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
}

}  // namespace
