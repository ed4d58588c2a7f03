// salvo: the game, and the same binary headless for tests and tools.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Launch.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"
#include "engine/input/Input.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/store/Store.h"
#include "game/flow/Progress.h"
#include "game/ui/SettingsFile.h"

namespace {

// One --watch request, looked up before the run so that a mistyped name is refused at once. The
// text as typed becomes the key in the report.
struct Watch {
  std::string text;
  const ClassInfo* type;
  const FieldInfo* field;
};

// A year of frames at 60 a second: a longer count is a typing slip.
constexpr int64_t kMostFrames = int64_t(60) * 60 * 60 * 24 * 366;

// One line naming what is wrong, then exit status 2.
[[noreturn]] void Refuse(const std::string& problem) {
  std::fprintf(stderr, "salvo: %s\n", problem.c_str());
  // std::exit does not unwind the stack, so main's locals, the world and platform among them, are
  // not destroyed on this path.
  std::exit(2);
}

// Splits each text at its first dot, so "A.b.c" asks class A for a field "b.c". The classes must
// be registered before this runs, or the lookup has nothing to find.
std::vector<Watch> ResolveWatches(const std::vector<std::string>& texts) {
  std::vector<Watch> watches;
  for (const std::string& text : texts) {
    size_t dot = text.find('.');
    if (dot == std::string::npos) Refuse("--watch wants Class.field, got \"" + text + "\"");
    const ClassInfo* type = Reflection::FindClass(text.substr(0, dot));
    if (!type) Refuse("--watch: no class named \"" + text.substr(0, dot) + "\"");
    const FieldInfo* field = type->FindField(text.substr(dot + 1));
    if (!field) Refuse("--watch: " + type->name + " has no field \"" + text.substr(dot + 1) + "\"");
    watches.push_back({text, type, field});
  }
  return watches;
}

// Wall time of each frame's update and render. A scene's first frames pay for its load (the
// load frame itself, first-frame hooks, buffers growing to size), so its first kWarmUpFrames
// frames are not measured, the frame that loaded it counting as one. The samples are reserved
// up front: a run measures at most its first kUnlimitedRunFrames warm frames.
class FrameCostMeter : public EngineModule {
 public:
  static constexpr int64_t kWarmUpFrames = 30;
  // Ten minutes at 60 frames a second: 36,000 samples.
  static constexpr int64_t kUnlimitedRunFrames = 60 * 60 * 10;

  FrameCostMeter(World& world, int64_t frameLimit) : world_(world) {
    world_.AddModule(this);
    // The reservation is also the cap, since FrameDone stops at capacity. With --frames 600 it
    // holds 600, of which at most 570 get used after the warm-up.
    samplesMs_.reserve(
        size_t(frameLimit > 0 ? std::min(frameLimit, kUnlimitedRunFrames) : kUnlimitedRunFrames));
  }
  ~FrameCostMeter() override { world_.RemoveModule(this); }
  FrameCostMeter(const FrameCostMeter&) = delete;
  FrameCostMeter& operator=(const FrameCostMeter&) = delete;

  // Called inside a world frame, this zeroes the count before FrameDone runs for the same frame.
  // That frame then counts as 1, and the 31st is the first one measured.
  void SceneUnloaded() override { framesSinceLoad_ = 0; }

  void FrameDone(std::chrono::steady_clock::duration cost) {
    bool warm = ++framesSinceLoad_ > kWarmUpFrames;
    // The capacity test keeps push_back from ever reallocating, which would put the meter's own
    // cost into a long run.
    if (warm && samplesMs_.size() < samplesMs_.capacity())
      samplesMs_.push_back(std::chrono::duration<double, std::milli>(cost).count());
  }

  // Reorders the samples: call once, at the end.
  nlohmann::json Report() {
    // The three times stay null when nothing was measured, as in a run of 30 frames or fewer, so a
    // reader can tell that from a time of zero.
    nlohmann::json report = {{"measuredFrames", samplesMs_.size()},
                             {"meanMs", nullptr},
                             {"maxMs", nullptr},
                             {"p95Ms", nullptr}};
    if (samplesMs_.empty()) return report;
    double total = 0.0;
    for (double sample : samplesMs_) total += sample;
    report["meanMs"] = total / double(samplesMs_.size());
    report["maxMs"] = *std::max_element(samplesMs_.begin(), samplesMs_.end());
    // For 570 samples the index is 541, the 542nd smallest. The division rounds down, so with at
    // least one sample the index stays below the size; a single sample gives index 0.
    auto p95 = samplesMs_.begin() + std::ptrdiff_t(samplesMs_.size() * 95 / 100);
    // Puts just this one rank in its sorted place, which is cheaper than a full sort. This is the
    // step that reorders the samples.
    std::nth_element(samplesMs_.begin(), p95, samplesMs_.end());
    report["p95Ms"] = *p95;
    return report;
  }

 private:
  World& world_;
  int64_t framesSinceLoad_ = 0;
  std::vector<double> samplesMs_;
};

// The main camera's view: what the script's look lines steer and the report's "view".
bool MainCameraView(ScriptedInput::View& view) {
  // Without a main camera the view is left untouched and the result is false; the report then
  // writes null for its view.
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  view.eye = camera->GetTransform().Position();
  view.forward = camera->GetTransform().Forward();
  return true;
}

// Each value keeps its type as a JSON number or string. Starting from object() makes an empty
// store come out as {} and not null.
nlohmann::json StoreContents(const Store& store) {
  nlohmann::json contents = nlohmann::json::object();
  for (const Store::Entry& entry : store.Entries()) {
    switch (entry.type) {
      case Store::Entry::Type::Int:
        contents[entry.key] = entry.intValue;
        break;
      case Store::Entry::Type::Float:
        contents[entry.key] = entry.floatValue;
        break;
      case Store::Entry::Type::String:
        contents[entry.key] = entry.stringValue;
        break;
    }
  }
  return contents;
}

// Gathers its figures from the live world, physics, audio and renderer, so it has to run before
// main's locals are destroyed. The meter is not const because its Report reorders samples.
void WriteReport(const std::string& path, World& world, const Store& store,
                 const std::vector<Watch>& watches, int64_t frames, FrameCostMeter& frameCost) {
  nlohmann::json report;
  report["frames"] = frames;
  report["frameCost"] = frameCost.Report();
  report["gameClock"] = world.Time().gameTime;
  report["scene"] = world.ActiveSceneIndex();
  nlohmann::json log = nlohmann::json::array();
  for (const LogLine& line : Log::Lines())
    log.push_back({{"level", Log::LevelName(line.level)}, {"text", line.text}});
  report["log"] = log;
  report["errors"] = Log::CountAtLevel(LogLevel::Error);
  report["store"] = StoreContents(store);
  nlohmann::json watched = nlohmann::json::object();
  for (const Watch& watch : watches) {
    Behaviour* behaviour = world.FindFirst(*watch.type);
    // The field's text is parsed as JSON, so a number arrives in the report as a number and not as
    // a quoted string; the text must therefore be valid JSON. With no live behaviour of the class
    // the value is null.
    watched[watch.text] =
        behaviour ? nlohmann::json::parse(FieldValueText(
                        *watch.field->type, watch.field->Read(static_cast<void*>(behaviour))))
                  : nlohmann::json(nullptr);
  }
  report["watched"] = watched;
  // What is alive at the end: what a level leaves behind shows up here.
  const PhysicsWorld* physics = PhysicsWorld::Of(world);
  const AudioSystem* audio = AudioSystem::Current();
  report["liveObjects"] = world.ObjectCount();
  report["rigidBodies"] = physics ? physics->GetCounts().bodies : 0;
  report["playingVoices"] = audio ? audio->VoicesInUse() : 0;
  // What the last frame drew (headless runs draw nothing and report none).
  if (const RenderSystem* render = RenderSystem::Current()) {
    const RenderStats& drawn = render->Stats();
    report["render"] = {{"drawCalls", drawn.drawCalls},
                        {"shadowDrawCalls", drawn.shadowDrawCalls},
                        {"triangles", drawn.triangles},
                        {"fragments", drawn.fragments},
                        {"visibleRenderers", drawn.visibleRenderers},
                        {"cameras", drawn.cameras}};
  }
  // What was heard: each clip started, by name, with how often.
  nlohmann::json heard = nlohmann::json::object();
  if (const AudioSystem* audio = AudioSystem::Current())
    for (const AudioSystem::Heard& clip : audio->HeardByClip())
      if (clip.starts > 0) heard[clip.clip] = clip.starts;
  report["heard"] = heard;
  nlohmann::json screen = {{"width", Screen::Width()},
                           {"height", Screen::Height()},
                           {"fullScreen", Screen::FullScreen()}};
  DisplayMode rendered = Screen::RenderResolution();
  screen["renderWidth"] = rendered.width;
  screen["renderHeight"] = rendered.height;
  report["screen"] = screen;
  ScriptedInput::View view;
  report["view"] = MainCameraView(view)
                       ? nlohmann::json{{"eye", {view.eye.x, view.eye.y, view.eye.z}},
                                        {"yaw", view.Yaw()},
                                        {"pitch", view.Pitch()}}
                       : nlohmann::json(nullptr);
  std::ofstream out(path);
  if (!out) Refuse("--report: can't write " + path);
  // Replace rather than throw on bytes that are not UTF-8: the report must always be written.
  out << report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
}

}  // namespace

// Start-up goes from what needs least to what needs most: options, classes, store, world, script,
// modules, platform, settings, then scenes. A bad option or file is thus mostly refused before a
// window opens. The loop and the report follow. Locals are destroyed in reverse, so those declared
// after the world go while it still exists.
int main(int argc, char** argv) {
  // Platform keeps a reference to these options, so they must outlive it.
  LaunchOptions options;
  std::vector<std::string> watchTexts;
  CLI::App cli("Salvo: a first-person shooter", "salvo");
  cli.add_flag("--headless", options.headless, "Run without a window or audio device");
  cli.add_option("--frames", options.frames, "Stop after this many frames (0: no limit)")
      ->check(CLI::Range(int64_t(0), kMostFrames));
  // The option is kept because its count tells a given --dt from the default, even when both have
  // the same value.
  CLI::Option* fixedFrameTime =
      cli.add_option("--dt", options.fixedFrameTime,
                     "Frame time in seconds: of a headless run (1/60 unless given), or of a "
                     "window, when given")
          ->check(CLI::Validator(
              [](std::string& text) {
                // NaN passes every comparison of a range check: ask for a plain number.
                float seconds = 0.0f;
                bool number = CLI::detail::lexical_cast(text, seconds);
                return number && std::isfinite(seconds) && seconds >= 0.0001f && seconds <= 1.0f
                           ? std::string()
                           : "wants seconds from 0.0001 to 1, got " + text;
              },
              "SECONDS", "frame time"));
  cli.add_option("--scene", options.scene, "Start in this scene (0 main menu, 1 game map)");
  CLI::Option* level =
      cli.add_option("--level", options.level, "Go straight to this level of the game map");
  cli.add_option("--input", options.inputScript, "Scripted input file")->check(CLI::ExistingFile);
  cli.add_option("--record", options.recordPath,
                 "Write the session's input here, as a script --input replays frame for frame");
  cli.add_option("--seed", options.seed, "Seed of the random generator");
  cli.add_option("--store", options.storePath, "Progress store file");
  cli.add_option("--settings", options.settingsPath,
                 "Settings file (key bindings, mouse, screen); default in $XDG_CONFIG_HOME/salvo");
  cli.add_option("--report", options.reportPath, "Write a JSON report here at the end");
  cli.add_option("--watch", watchTexts,
                 "Report this field of the first live behaviour (Class.field)");
  cli.add_option("--screenshot", options.screenshotPath, "Save a PNG of the window");
  cli.add_option("--at-frame", options.screenshotFrame, "Frame of the screenshot (the first is 1)")
      ->check(CLI::Range(int64_t(1), kMostFrames));
  cli.add_option("--width", options.width, "Window width")->check(CLI::Range(320, 16384));
  cli.add_option("--height", options.height, "Window height")->check(CLI::Range(240, 16384));
  cli.add_flag("--fullscreen", options.fullscreen, "Full screen");
  cli.add_flag("--touch", options.touch, "Show the on-screen touch controls");
  cli.add_option("--host", options.host,
                 "Stand-in host: never (videos skipped), auto (videos complete), cards (shows "
                 "the interstitial cards too)")
      ->check(CLI::IsMember({"", "never", "auto", "cards"}));
  cli.add_option("--assets", options.assetsRoot, "Folder of the game's scene data")
      ->check(CLI::ExistingDirectory);
  try {
    // A help request is itself a kind of ParseError, so its handler has to come first; otherwise
    // --help would end in Refuse with status 2.
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::printf("%s", cli.help().c_str());
    return 0;
  } catch (const CLI::ParseError& error) {
    std::string what = error.what();
    // Parser messages can run over several lines; the first alone is kept, so that Refuse prints
    // one line. Without a line break, find returns npos and substr keeps the whole text.
    Refuse(what.substr(0, what.find('\n')));
  }

  // The default is also -1, so the count is what separates a typed --level -1 from no level at
  // all.
  if (level->count() > 0 && options.level < 0)
    Refuse("--level " + std::to_string(options.level) + ": levels are numbered from 0");
  options.fixedFrameTimeWindowed = fixedFrameTime->count() > 0;

  // Has to come before the watches are resolved and before scenes are loaded, as both look classes
  // up.
  RegisterEverything();
  std::vector<Watch> watches = ResolveWatches(watchTexts);
  Random::Seed(options.seed);

  // Declared before the world, so it is still there while the world and its modules are being
  // destroyed.
  Store store;
  if (!store.Open(options.storePath.empty() ? Store::DefaultPath() : options.storePath))
    Refuse(store.OpenError());
  store.MakeCurrent();
  Progress::ResetInvalidKeys();

  World world(options.assetsRoot);
  world.SetFinishAsyncLoadsInFrame(options.headless);
  // Tested before the range check below, whose message would otherwise offer scenes 0 to -1.
  if (world.SceneCount() == 0) Refuse(options.assetsRoot + "/scenes.json lists no scenes");
  if (options.scene < 0 || options.scene >= world.SceneCount())
    Refuse("--scene " + std::to_string(options.scene) + ": there are scenes 0 to " +
           std::to_string(world.SceneCount() - 1));

  ScriptedInput script;
  script.SetViewSource(MainCameraView);
  // Loaded before the platform exists, so a script with an error is refused without a window
  // appearing.
  if (!options.inputScript.empty()) {
    std::string error = script.Load(options.inputScript);
    if (!error.empty()) Refuse(error);
  }

  // Both "cards" and an empty option give Interactive; they differ in the last argument, which is
  // true for "cards" alone.
  DesktopHost host(world,
                   options.host == "auto"    ? DesktopHost::VideoMode::AutoComplete
                   : options.host == "never" ? DesktopHost::VideoMode::NeverComplete
                                             : DesktopHost::VideoMode::Interactive,
                   options.host == "cards");
  world.AddModule(&host);
  Host::SetCurrent(&host);
  PhysicsWorld physics(world);
  AnimationSystem animation(world);
  world.AddModule(&animation);
  NavSystem navigation(world);
  // Adds itself to the world and takes itself out again in its destructor, which runs before the
  // world's.
  FrameCostMeter frameCost(world, options.frames);

  Platform platform(options, world);
  if (!platform.Ready()) Refuse(platform.Problem());
  // Settings wait for the platform because Apply needs its input system. The full-screen override
  // goes between Load and Apply, so that what is applied already includes it.
  PlayerSettings::Load(options.settingsPath.empty() ? PlayerSettings::DefaultPath()
                                                    : options.settingsPath);
  // The command line's window mode wins over the kept one for this run.
  if (options.fullscreen) PlayerSettings::Current().fullScreen = true;
  PlayerSettings::Apply(*platform.Input());
  FullScreenKey fullScreenKey;
  world.AddModule(&fullScreenKey);
  std::ofstream recording;
  if (!options.recordPath.empty()) {
    recording.open(options.recordPath);
    if (!recording) Refuse("--record: can't write " + options.recordPath);
    platform.Input()->RecordTo(&recording);
    // With the default seed and scene, the line begins "# salvo --seed 1 --scene 0", enough to
    // start the replay with the same options.
    recording << "# salvo --seed " << options.seed << " --scene " << options.scene;
    if (options.level >= 0) recording << " --level " << options.level;
    recording << ", from the same progress store and settings\n";
    // A background load that ends on a frame of its own would not end on the same frame
    // again: a recorded session loads its scenes within the frame, as a replay does.
    world.SetFinishAsyncLoadsInFrame(true);
  }
  // The start scene is loaded even when --level is given; the game map is then loaded after it.
  if (!world.LoadSceneNow(options.scene))
    Refuse("scene " + std::to_string(options.scene) + " failed to load");
  if (std::string problem = StartLevelIfAsked(options, world); !problem.empty()) Refuse(problem);

  int64_t frames = 0;
  while (!world.QuitRequested() && !platform.CloseRequested()) {
    // The limit is tested before a frame is run: with --frames 3, frames 0, 1 and 2 pass and the
    // loop breaks at 3. Zero skips the test.
    if (options.frames > 0 && frames >= options.frames) break;
    // Script frames count from 1, hence the + 1. Feeding comes before world.Frame so that the
    // input is in place for the frame it was written for.
    script.Feed(world.Time().frameCount + 1, world, *platform.Input());
    // The platform is asked even if the script then gives another time, because its FrameTime also
    // requests the screenshot and stamps the frame's start.
    float frameTime = script.FrameTime(platform.FrameTime());
    // The clock spans world.Frame alone; script feeding and the sleep in AfterFrame stay out of
    // the measured cost.
    auto frameStart = std::chrono::steady_clock::now();
    world.Frame(frameTime);
    frameCost.FrameDone(std::chrono::steady_clock::now() - frameStart);
    ++frames;
    platform.AfterFrame(frames);
  }

  if (recording.is_open()) {
    // The input system was given a pointer to this stream, which is destroyed before the platform,
    // so it must let go here.
    platform.Input()->RecordTo(nullptr);
    // After 600 frames this writes "600 quit", which gives the replay its end.
    recording << frames << " quit\n";
  }
  if (!options.reportPath.empty())
    WriteReport(options.reportPath, world, store, watches, frames, frameCost);
  // The world was handed a pointer to this local, which is destroyed before the world is, so it is
  // taken out by hand.
  world.RemoveModule(&fullScreenKey);
  return 0;
}
