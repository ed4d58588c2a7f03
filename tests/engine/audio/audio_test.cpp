// Sources on the null device: the same clock a listener would hear, one-shot objects, the
// voice pool, the listener and its volume.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

// Time advanced by one world.Frame call. The duration checks below allow one or two of these as
// slack, because a sound's end is noticed on a frame boundary.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kToneLength = 0.5f;  // tests/engine/audio/sounds/tone_half.json

// Puts an AudioSystem without a sound card on top of a fresh World for each test. AddModule ties
// the two together, so world.Frame is what moves sounds forward and no test has to wait in real
// time.
class AudioTest : public ::testing::Test {
 protected:
  explicit AudioTest(int voices = 64)
      : world(SALVO_SOURCE_DIR "/tests/engine/audio"), audio(world, Headless(voices)) {
    world.AddModule(&audio);
    Log::SetEcho(false);
    Log::Clear();
  }
  // Static because the constructor calls it in its initializer list, before the members exist.
  static AudioSettings Headless(int voices) {
    AudioSettings settings;
    settings.headless = true;
    settings.voiceCount = voices;
    return settings;
  }
  // The object is active when the behaviour is attached, so its waking hooks have already run by
  // the time the clip is set. That is why tests call Play themselves. Each call makes another
  // object, so one test can hold several sources.
  AudioSource& Source(const char* clip, float pitch = 1.0f, bool loop = false) {
    SceneObject& object = world.CreateObject("speaker");
    auto* source = object.AddBehaviour<AudioSource>();
    source->clip = clip;
    source->pitch = pitch;
    source->loop = loop;
    return *source;
  }
  // Frames until the source falls silent (capped), in seconds.
  float SecondsPlaying(const AudioSource& source, float cap = 10.0f) {
    // Counts frames instead of reading a clock, so the result is a multiple of kDt. The cap ends
    // the loop after about 600 frames if a source never falls silent.
    int frames = 0;
    while (source.IsPlaying() && frames * kDt < cap) {
      world.Frame(kDt);
      ++frames;
    }
    return float(frames) * kDt;
  }
  void Run(float seconds) {
    // Rounds because the float division can land just under a whole number, and truncating would
    // then lose a frame: 0.2 s must give 12 frames, not 11.
    for (int i = 0; i < int(std::lround(seconds / kDt)); ++i) world.Frame(kDt);
  }

  // Declared before audio, which is constructed from it; members are built in declaration order
  // and destroyed in reverse.
  World world;
  AudioSystem audio;
};

TEST_F(AudioTest, SourcePlaysForTheClipLengthAtItsPitch) {
  // The pitches give 0.5, 1.0 and 0.25 seconds, or about 30, 60 and 15 frames.
  for (float pitch : {1.0f, 0.5f, 2.0f}) {
    SCOPED_TRACE(pitch);
    AudioSource& source = Source("tone_half", pitch);
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "playing as soon as asked";
    EXPECT_NEAR(SecondsPlaying(source), kToneLength / pitch, kDt);
  }
}

TEST_F(AudioTest, LoopingRunsOnUntilStoppedOrReleased) {
  AudioSource& source = Source("tone_half", 1.0f, true);
  source.Play();
  // Four whole passes of 0.5 s plus 0.2 s, so the play head should read 0.2 again.
  Run(2.2f);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.2f, 2 * kDt) << "the play head wrapped round";
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());

  // Play after Stop begins at the start of the clip. After 0.6 s the head is 0.1 s into the second
  // pass, which leaves 0.4 s once looping is off; a head resumed from 0.2 would leave less.
  source.Play();
  Run(0.6f);
  source.loop = false;  // lets the current pass finish
  EXPECT_NEAR(SecondsPlaying(source), kToneLength - 0.1f, 2 * kDt);
}

TEST_F(AudioTest, PauseHoldsThePlayHead) {
  AudioSource& source = Source("tone_half");
  source.Play();
  Run(0.2f);
  source.Pause();
  // The pause lasts twice the clip's length, so a head that kept moving would have reached the
  // end. Held at 0.2, it has 0.3 s left to play.
  Run(1.0f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_NEAR(source.Time(), 0.2f, kDt);
  source.UnPause();
  EXPECT_NEAR(SecondsPlaying(source), 0.3f, kDt);
}

TEST_F(AudioTest, OneShotsCountAsPlayingAndStopCutsThem) {
  AudioSource& source = Source("");
  source.PlayOneShot("tone_half", 0.5f);
  EXPECT_TRUE(source.IsPlaying());
  // Half of the clip is still to come, so the silence checked below comes from Stop and not from
  // the sound ending by itself.
  Run(0.25f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  // No frame runs after Stop, so the voice has to be back in the pool at once.
  EXPECT_EQ(audio.VoicesInUse(), 0);
}

TEST_F(AudioTest, DeactivatingStopsAndReactivatingPlaysOnAwake) {
  SceneObject& object = world.CreateObject("radio");
  // Inactive before the behaviour is attached, so it does not wake until clip and loop are set.
  // The later activation then starts the sound without a Play call.
  object.SetActive(false);
  auto* source = object.AddBehaviour<AudioSource>();
  source->clip = "hum_loop";
  source->loop = true;
  object.SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  object.SetActive(false);
  EXPECT_FALSE(source->IsPlaying());
  world.Frame(kDt);
  EXPECT_EQ(audio.VoicesInUse(), 0);
  object.SetActive(true);
  EXPECT_TRUE(source->IsPlaying());
  world.Destroy(object);
  // Destroy takes effect at the end of a frame, so the first frame removes the object and the
  // count is read after one more.
  world.Frame(kDt);
  world.Frame(kDt);
  EXPECT_EQ(audio.VoicesInUse(), 0) << "a removed source gives its voice back";
}

TEST_F(AudioTest, OneShotObjectPlaysAtThePointAndGoesWhenTheSoundEnds) {
  struct Case {
    float pitch, timeScale, gameSeconds;
  };
  // The object lasts as long as the sound, counted on the game clock.
  const Case cases[] = {
      {1.0f, 1.0f, kToneLength},
      {2.0f, 1.0f, kToneLength / 2.0f},
      {0.5f, 0.5f, kToneLength},  // pitch following slow motion
  };
  // In the last row half pitch stretches the clip to 1.0 s of real time, while the game clock runs
  // at half speed and counts 0.5 s of it, which is the plain clip length again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    world.Time().timeScale = c.timeScale;
    AudioSource* source = Audio::PlayClipAtPoint("tone_half", {3, 0, 4}, 0.7f, c.pitch);
    ASSERT_NE(source, nullptr);
    // Looked up by name, so the object of the previous case must be gone by now; the wait at the
    // end of each pass sees to that.
    SceneObject* object = world.Find("One shot audio");
    ASSERT_EQ(object, &source->Owner());
    EXPECT_EQ(object->transform.Position(), Vec3(3, 0, 4));
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_TRUE(source->IsPlaying());
    // Measured on the game clock, with a limit of five game seconds so that an object that stays
    // cannot hang the test.
    double start = world.Time().gameTime;
    while (world.Find("One shot audio") && world.Time().gameTime - start < 5.0) world.Frame(kDt);
    // Two frames of slack in game time: a frame adds kDt times the time scale, so slow motion
    // narrows the margin.
    EXPECT_NEAR(world.Time().gameTime - start, c.gameSeconds, 2 * kDt * c.timeScale);
  }
  EXPECT_EQ(audio.VoicesInUse(), 0);
}

TEST_F(AudioTest, UnknownClipLogsOnceAndPlaysNothing) {
  // Two calls here and two more on a source below all miss the same name, yet the log may mention
  // it once.
  EXPECT_EQ(Audio::PlayClipAtPoint("no_such_sound", {0, 0, 0}), nullptr);
  EXPECT_EQ(Audio::PlayClipAtPoint("no_such_sound", {0, 0, 0}), nullptr);
  EXPECT_EQ(world.Find("One shot audio"), nullptr);
  AudioSource& source = Source("no_such_sound");
  source.Play();
  source.PlayOneShot("no_such_sound");
  world.Frame(kDt);
  EXPECT_FALSE(source.IsPlaying());
  int mentions = 0;
  // The fixture cleared the log, so these lines belong to this test. A matching line adds 1 and
  // the others add 0.
  for (const LogLine& line : Log::Lines())
    mentions += line.text.find("no_such_sound") != std::string::npos;
  EXPECT_EQ(mentions, 1);
}

TEST_F(AudioTest, ListenerFollowsTheMainCameraAndItsVolumeClamps) {
  SceneObject& camera = world.CreateObject("Main Camera");
  camera.tag = "MainCamera";
  camera.transform.SetPosition({1, 2, 3});
  world.Frame(kDt);
  EXPECT_EQ(audio.ListenerPosition(), Vec3(1, 2, 3));
  // The second move shows that the listener is updated frame by frame and not placed once.
  camera.transform.SetPosition({-4, 0, 9});
  world.Frame(kDt);
  EXPECT_EQ(audio.ListenerPosition(), Vec3(-4, 0, 9));

  // Pairs of asked and kept volume. NaN needs its own row because it fails every comparison, so a
  // plain clamp would let it through; here it must become silence.
  const std::pair<float, float> volumes[] = {
      {0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (auto [asked, kept] : volumes) {
    AudioListener::SetVolume(asked);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), kept) << asked;
  }
  // Volume is set through a static call and not through the fixture's own objects, so it is put
  // back to full for the tests that follow.
  AudioListener::SetVolume(1.0f);
}

TEST_F(AudioTest, EachGroupsVolumeScalesOnlyItsOwnSourcesWhilePlaying) {
  AudioSource& music = Source("hum_loop", 1.0f, true);
  music.group = AudioGroup::Music;
  music.volume = 0.8f;
  // Keeps its default group and volume, which the table below takes to be Effects and 1.
  AudioSource& shot = Source("hum_loop", 1.0f, true);
  music.Play();
  shot.Play();
  struct Case {
    float musicVolume, effectsVolume, heardMusic, heardShot;
  };
  // Heard gain is the source's volume times its group's, as in 0.8 * 0.5 = 0.4. The last two rows
  // go out of range: 2 counts as 1 and -1 as 0.
  const Case cases[] = {{1.0f, 1.0f, 0.8f, 1.0f},
                        {0.5f, 1.0f, 0.4f, 1.0f},
                        {1.0f, 0.25f, 0.8f, 0.25f},
                        {0.0f, 2.0f, 0.0f, 1.0f},
                        {-1.0f, 0.5f, 0.0f, 0.5f}};
  for (const Case& c : cases) {
    AudioListener::SetGroupVolume(AudioGroup::Music, c.musicVolume);
    AudioListener::SetGroupVolume(AudioGroup::Effects, c.effectsVolume);
    world.Frame(kDt);  // sounds already playing follow the sliders
    EXPECT_FLOAT_EQ(music.HeardGain(), c.heardMusic) << c.musicVolume << " " << c.effectsVolume;
    EXPECT_FLOAT_EQ(shot.HeardGain(), c.heardShot) << c.musicVolume << " " << c.effectsVolume;
  }
  // A sound started under a lowered slider starts low, not loud for a frame.
  AudioListener::SetGroupVolume(AudioGroup::Effects, 0.5f);
  shot.Play();
  EXPECT_FLOAT_EQ(shot.HeardGain(), 0.5f);
  AudioListener::SetGroupVolume(AudioGroup::Music, 1.0f);
  AudioListener::SetGroupVolume(AudioGroup::Effects, 1.0f);
}

class SmallPoolTest : public AudioTest {
 protected:
  SmallPoolTest() : AudioTest(4) {}
};

TEST_F(SmallPoolTest, AFullPoolGivesUpTheOldestShortSoundNotALoop) {
  AudioSource& engine = Source("hum_loop", 1.0f, true);
  engine.Play();
  std::vector<AudioSource*> shots;
  // The loop holds one of the four voices, leaving three for five shots. Shots 0 to 2 fill them,
  // shot 3 takes the voice of shot 0 and shot 4 that of shot 1. Five frames are about 0.08 s, far
  // short of the clip's 0.5 s, so no shot has ended by itself.
  for (int i = 0; i < 5; ++i) {
    shots.push_back(&Source("tone_half"));
    shots.back()->Play();
    // Spaces the starts by a frame, so the shots differ in age and the oldest is well defined.
    world.Frame(kDt);
  }
  EXPECT_EQ(audio.VoicesInUse(), 4);
  EXPECT_TRUE(engine.IsPlaying());
  EXPECT_FALSE(shots[0]->IsPlaying());
  EXPECT_FALSE(shots[1]->IsPlaying());
  EXPECT_TRUE(shots[4]->IsPlaying());
}

}  // namespace

// The OpenAL path for real, through OpenAL Soft's file-writing output: works on machines
// without a sound card, and the file shows where the sound was heard.
TEST(OpenALDevice, PlaysThroughToTheRightEar) {
  std::string folder = ::testing::TempDir();
  std::string config = folder + "/salvo_alsoft.conf", output = folder + "/salvo_audio_out.wav";
  {
    // The enclosing block closes the stream, so the settings are on disk before the device is
    // opened.
    std::ofstream file(config);
    // Stereo float32 fixes the 8-byte frames that the reader below expects. HRTF stays off because
    // it would feed a sound on the right into the left ear too.
    file << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=float32\nhrtf=false\n"
         << "[wave]\nfile=" << output << "\n";
  }
  // Has to come before the AudioSystem is built, since OpenAL Soft reads its configuration when it
  // starts up.
  setenv("ALSOFT_CONF", config.c_str(), 1);
  Log::SetEcho(false);
  {
    // This block ends before the file is read, so the audio system is torn down and its output
    // finished first.
    World world(SALVO_SOURCE_DIR "/tests/engine/audio");
    AudioSystem audio(world);
    world.AddModule(&audio);
    if (!audio.HasRealDevice()) GTEST_SKIP() << "OpenAL Soft has no file output here";
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    // The one-shot removes itself when its sound ends: a handle, not the pointer, outlives it.
    Ref<AudioSource> source = Audio::PlayClipAtPoint("tone_half", {4, 0, 0});
    ASSERT_TRUE(source);
    auto start = std::chrono::steady_clock::now();
    // The real device plays by the wall clock, so the loop sleeps between frames and its limit is
    // five real seconds.
    while (source && source->IsPlaying() &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      world.Frame(kDt);
    }
    EXPECT_FALSE(source && source->IsPlaying()) << "the device reports the clip's end";
  }
  // A float stereo file: sum each channel's loudness.
  std::ifstream file(output, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  double ears[2] = {0, 0};
  // A WAV file has a 12-byte header followed by chunks, each led by a 4-byte name and a 4-byte
  // size. The loop condition makes sure both can be read.
  for (size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size;
    std::memcpy(&size, &bytes[at + 4], 4);
    if (std::string_view(&bytes[at], 4) == "data") {
      // One step is a left and a right float, 8 bytes. The second bound stops at the real end of
      // the file if the stated size is larger.
      for (size_t i = 0; i + 8 <= size && at + 8 + i + 8 <= bytes.size(); i += 8) {
        float frame[2];
        std::memcpy(frame, &bytes[at + 8 + i], 8);
        ears[0] += std::abs(frame[0]);
        ears[1] += std::abs(frame[1]);
      }
      break;
    }
    at += 8 + size;
  }
  // The added 1.0 makes an empty or silent recording fail, where both sums are 0 and a bare ratio
  // test would say little.
  EXPECT_GT(ears[1], 10.0 * ears[0] + 1.0) << "left " << ears[0] << ", right " << ears[1];
}
