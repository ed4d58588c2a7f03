#include "engine/video/Video.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {
bool playing = false;

// Drawn over every other camera while the intro flies.
constexpr float kIntroCameraDepth = 1000.0f;
// The view looks this many metres ahead for each metre down (about 27 degrees below level).
constexpr float kLookAhead = 2.0f;

// Escape or Space skips the intro. Not Enter or a click: those also close the level's briefing,
// which shows over the intro.
const Name kSkipButtons[] = {Name("Escape"), Name("Space")};
// The key that started the level (Enter on the menu's briefing) may still read as pressed when
// the intro begins: for this long nothing skips.
constexpr float kSkipGrace = 1.0f;

bool SkipPressed() {
  for (Name button : kSkipButtons)
    if (Input::GetKeyDown(button)) return true;
  return false;
}

bool SkipHeld() {
  for (Name button : kSkipButtons)
    if (Input::GetKey(button)) return true;
  return false;
}
}  // namespace

bool Video::IsPlaying() {
  return playing;
}

Routine Video::PlayFullScreen(std::string name) {
  World& world = World::Current();
  SceneObject* path = world.Find(name);
  if (!path || path->transform.ChildCount() < 2) {
    Log::Warning("Intro \"" + name + "\" has no flight path (an object with two or more points)");
    co_return;
  }
  std::vector<Vec3> points;
  for (Transform* point : path->transform.Children()) points.push_back(point->Position());

  Ref<SceneObject> cameraObject = &world.CreateObject("IntroCamera");
  Camera* camera = cameraObject->AddBehaviour<Camera>();
  camera->depth = kIntroCameraDepth;
  camera->farClipPlane = 2000.0f;
  playing = true;
  Log::Info("Intro \"" + name + "\" plays");
  size_t segment = 0;
  float along = 0.0f;
  bool skipped = false;
  float shown = 0.0f;
  while (segment + 1 < points.size() && cameraObject) {
    shown += Time::UnscaledDeltaTime();
    if (shown > kSkipGrace && SkipPressed()) {
      skipped = true;
      break;
    }
    // A paused game holds the picture, as a paused video would.
    if (Time::TimeScale() == 0.0f) {
      co_await NextFrame();
      continue;
    }
    Vec3 from = points[segment], to = points[segment + 1];
    float length = Math::Distance(from, to);
    along += Time::UnscaledDeltaTime() * Video::kFlightSpeed;
    if (along >= length) {
      along -= length;
      ++segment;
      continue;
    }
    cameraObject->transform.SetPosition(
        Math::Lerp(from, to, length > 0.0f ? along / length : 1.0f));
    // Tipped down towards the ground it flies over: level, it would show mostly sky and haze.
    Vec3 heading = to - from;
    heading.y = 0.0f;
    heading = Math::Magnitude(heading) > 0.0f ? Math::Normalized(heading) : Math::kForward;
    cameraObject->transform.SetRotation(
        Math::LookRotation(heading * kLookAhead - Vec3(0.0f, 1.0f, 0.0f)));
    co_await NextFrame();
  }
  // The key that skipped is held to its release, and a frame more, so the game never takes its
  // release for its own (Escape released would pause the level the intro opens).
  if (skipped) {
    while (SkipHeld()) co_await NextFrame();
    co_await NextFrame();
  }
  playing = false;
  if (cameraObject) world.Destroy(*cameraObject);
  Log::Info(skipped ? "Intro \"" + name + "\" skipped" : "Intro \"" + name + "\" ended");
}
