// Sound recipes: every shipped recipe makes the same samples on every run, at its stated
// length, audibly; loops join up; bad recipes are refused naming the field.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

// An absolute location fixed at build time, so the tests do not depend on the directory they are
// started from.
const std::string kShippedSounds = SALVO_SOURCE_DIR "/assets/sounds";

// A file that cannot be opened yields an empty string and no error, so callers have to check what
// they parse from it.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The biggest jump between neighbouring samples, used as the yardstick for a loop's seam. Samples
// {0, 5, -3} give 8. The subtraction is done in int, so even a swing from -32768 to 32767 fits;
// fewer than two samples give 0.
int LargestStep(const std::vector<int16_t>& samples) {
  int largest = 0;
  for (size_t i = 1; i < samples.size(); ++i)
    largest = std::max(largest, std::abs(samples[i] - samples[i - 1]));
  return largest;
}

TEST(SoundRecipe, ShippedRecipesAreDeterministicAudibleAndOfTheirLength) {
  // Counted so that an empty or incomplete folder cannot pass by looping over nothing.
  int recipes = 0;
  for (const auto& file : std::filesystem::directory_iterator(kShippedSounds)) {
    if (file.path().extension() != ".json") continue;
    ++recipes;
    SCOPED_TRACE(file.path().filename().string());
    std::string text = ReadFile(file.path()), error;
    SoundRecipeInfo info;
    // An assertion that ends the test, because the variant count, length and loop flag used below
    // come from info.
    ASSERT_TRUE(Audio::ReadRecipeInfo(text, info, error)) << error;
    // Holds one variant back, so only neighbours are compared: 1 with 0 and 2 with 1, but not 2
    // with 0. It starts empty, so variant 0 differs from it as long as it has samples.
    std::vector<int16_t> previousVariant;
    for (int variant = 0; variant < info.variants; ++variant) {
      // Both are made from the same text and variant number. Any state carried from one call to
      // the next, such as a running random generator, would make them differ.
      std::vector<int16_t> first, second;
      ASSERT_TRUE(Audio::SynthesizeRecipe(text, variant, first, error)) << error;
      ASSERT_TRUE(Audio::SynthesizeRecipe(text, variant, second, error)) << error;
      EXPECT_EQ(first, second) << "variant " << variant;
      // Rounded to the nearest sample, because the float product can fall just short of a whole
      // number.
      EXPECT_EQ(first.size(), size_t(std::lround(info.length * kAudioSampleRate)));
      int peak = 0;
      // Widened to int before taking the absolute value, since -32768 has no positive counterpart
      // in 16 bits.
      for (int16_t sample : first) peak = std::max(peak, std::abs(int(sample)));
      // The integer division gives 3276, so the loudest sample must reach about a tenth of full
      // scale.
      EXPECT_GT(peak, 32767 / 10) << "variant " << variant << " is nearly silent";
      EXPECT_NE(first, previousVariant) << "variant " << variant << " repeats the one before";
      // A loop's wrap-around is no bigger a jump than the sound makes anyway: no click.
      if (info.loop) {
        EXPECT_LE(std::abs(first.back() - first.front()), LargestStep(first));
      }
      previousVariant = first;
    }
  }
  EXPECT_GT(recipes, 30);
}

TEST(SoundRecipe, TheGameFindsEveryClipItNeeds) {
  // Comes before any lookup: the names, the preload and the clips below are all expected from this
  // folder.
  Audio::SetSoundsFolder(kShippedSounds);
  // A superset check, so adding sounds leaves the test alone while removing or renaming a listed
  // one breaks it.
  EXPECT_THAT(Audio::ClipNames(), ::testing::IsSupersetOf({"gunshot_pistol",
                                                           "gunshot_rifle",
                                                           "gunshot_shotgun",
                                                           "gunshot_sniper",
                                                           "gunshot_machinegun",
                                                           "dry_fire",
                                                           "reload_mag_out",
                                                           "reload_mag_in",
                                                           "reload_bolt",
                                                           "reload_shell_insert",
                                                           "shell_drop_1",
                                                           "impact_concrete_1",
                                                           "impact_wood_1",
                                                           "impact_metal_1",
                                                           "impact_glass_1",
                                                           "impact_flesh_1",
                                                           "explosion_1",
                                                           "footstep_concrete_4",
                                                           "footstep_wood_4",
                                                           "footstep_dirt_4",
                                                           "footstep_grass_4",
                                                           "jump",
                                                           "land",
                                                           "beep",
                                                           "car_engine_loop",
                                                           "helicopter_rotor_loop",
                                                           "zombie_groan_1",
                                                           "zombie_attack",
                                                           "beast_growl_1",
                                                           "beast_bite",
                                                           "drone_hum_loop",
                                                           "ui_click",
                                                           "hurt_grunt_1",
                                                           "heartbeat"}));
  // Compares the number loaded with the number of names, so a clip that is listed but cannot be
  // made shows up here.
  EXPECT_EQ(Audio::PreloadAllClips(), int(Audio::ClipNames().size()));
  const AudioClip* shot = Audio::FindClip("gunshot_rifle");
  ASSERT_NE(shot, nullptr);
  // Compares addresses, not contents: a second lookup must hand back the very same clip object.
  EXPECT_EQ(shot, Audio::FindClip("gunshot_rifle")) << "made once, then cached";
  EXPECT_EQ(shot->Name(), "gunshot_rifle");
  // Tied to the length stated in the shipped recipe, so changing that asset means changing this
  // number as well.
  EXPECT_FLOAT_EQ(shot->Length(), 0.7f);
}

TEST(SoundRecipe, BadRecipesAreRefusedNamingTheField) {
  struct Case {
    const char* recipe;
    const char* named;
  };
  // Each row has one fault and the text its error must contain. Paths start at recipe and count
  // layers from 0, as in recipe.layers[0].filter.type; the first row never parses, so there is no
  // field to name.
  const Case cases[] = {
      {"not json", "not valid JSON"},
      {R"({"layers": [{"source": "noise"}]})", "recipe.length: missing"},
      {R"({"length": 1, "layers": []})", "recipe.layers"},
      {R"({"length": 1, "peak": 2, "layers": [{"source": "noise"}]})", "recipe.peak"},
      {R"({"length": 1, "layers": [{"source": "noise", "colour": "pink"}]})",
       "recipe.layers[0].colour: unknown field"},
      {R"({"length": 1, "layers": [{"source": "buzz"}]})", "recipe.layers[0].source"},
      {R"({"length": 1, "layers": [{"source": "tone", "filter": {"type": "notch"}}]})",
       "recipe.layers[0].filter.type"},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> samples;
    std::string error;
    // An expectation and not an assertion, so the remaining rows are still tried after one fails;
    // the recipe text printed with it tells which row it was.
    EXPECT_FALSE(Audio::SynthesizeRecipe(c.recipe, 0, samples, error)) << c.recipe;
    // Matches a part of the message, leaving the wording around the field name free to change.
    EXPECT_THAT(error, ::testing::HasSubstr(c.named)) << c.recipe;
  }
}

}  // namespace
