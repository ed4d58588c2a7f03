// The debug console: the command table, the output lines and their colours, values that do
// not read as numbers, and the input fields that feed it.
#include "game/ui/Console.h"
#include "HudFixture.h"
#include "game/player/SlowMotion.h"
#include "game/weapons/ScriptWeapon.h"
#include "game/weapons/WeaponsPlayer.h"

namespace {

// The order matters: help numbers the words by their index here and leaves out the last one, so
// clear has to stay at the end.
const std::vector<std::string> kWords = {
    "bulletspeed", "quit",   "fantastic", "fastest", "clips", "maxfps", "timescale", "grenades",
    "claymore",    "sticky", "cash",      "hurt",    "help",  "health", "clear"};

// An empty part still leaves its colour tags, so a line with no note and no value is not an empty
// string.
std::string Line(const std::string& text, const std::string& note, const std::string& text2) {
  return "<color=green>" + text + "</color><color=yellow>" + note + "</color> <color=cyan>" +
         text2 + "</color>\n";
}

class ConsoleTest : public HudTest {
 protected:
  ConsoleTest() {
    AddPlayer();
    AddScore();
    explosives = world.CreateObject("Hands").AddBehaviour<ScriptExplosives>();
    SceneObject& carrier = world.CreateObject("Weapons");
    weapons = carrier.AddBehaviour<WeaponsPlayer>();
    weapons->SetEnabled(false);
    gun = world.CreateObject("Gun").AddBehaviour<ScriptWeapon>();
    gun->SetEnabled(false);
    // Slot 0 stays empty and slot 1 holds the gun; weaponsInUse names that slot by its index in
    // weaponList.
    weapons->weaponList.resize(2);
    weapons->weaponList[1].weapon = gun;
    weapons->weaponsInUse = {1};
    player->PlayerWep = &carrier;
    hud->OutputText = &Element<Text>("Output");
    hud->variable = kWords;
    // Gives the HUD its first frame, with its lookups, before any command runs.
    Frames(1);
  }

  // What the console shows after running `word` with `value`.
  std::string Run(const std::string& word, const std::string& value) {
    // Commands append to the output, so clearing it first makes the result the text of this one
    // command.
    hud->OutputText->text.clear();
    hud->inputField = word;
    hud->value = value;
    hud->ChangeValueCommand();
    return hud->OutputText->text;
  }

  ScriptExplosives* explosives = nullptr;
  WeaponsPlayer* weapons = nullptr;
  ScriptWeapon* gun = nullptr;
};

// The rows run in order on one world, so their effects add up and the checks after the loop see
// the final state.
TEST_F(ConsoleTest, CommandsListTheirNotesAndValues) {
  struct Case {
    const char* word;
    const char* value;
    std::string shown;
  };
  // An empty expected string means the command prints nothing, either because it works silently,
  // as clips does with 7.9, or because its value is not a number, as with maxfps and "lots".
  // Fractions are cut off when the value is stored: clips keeps 7, and maxfps shows 30.9 as typed
  // but sets 30.
  const Case cases[] = {
      {"jump", "", Line("jump", " - is not recognized command", "")},
      {"bulletspeed", "250", Line("bulletspeed", "- speed changed to", "250")},
      // Its line is listed before the value is read.
      {"bulletspeed", "fast", Line("bulletspeed", "", "")},
      {"fantastic", "", Line("fantastic", " -  changed to ", "Fantastic")},
      {"fastest", "", Line("fastest", " -  changed to ", "Fastest")},
      {"clips", "7.9", ""},
      {"maxfps", "30.9", Line("maxfps", " - max frame rate set to ", "30.9")},
      {"maxfps", "lots", ""},
      {"grenades", "", Line("grenades", " - Explosives changed to ", "Grenades")},
      {"claymore", "", Line("claymore", " - Explosives changed to ", "Claymore")},
      {"sticky", "", Line("sticky", " - Explosives changed to Sticky ", "Sticky")},
      {"cash", "150.7", Line("cash", " Cash + ", "150.7")},
      {"cash", "", ""},
      {"health", "900", ""},
      {"hurt", "", ""},
      {"timescale", "fast", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word) + " " + c.value);
    EXPECT_EQ(Run(c.word, c.value), c.shown);
  }
  // Still the value of the first bulletspeed row, since "fast" changed nothing.
  EXPECT_FLOAT_EQ(gun->bulletSpeed, 250.0f);
  EXPECT_EQ(gun->numberOfClips, 7);
  EXPECT_EQ(Time::TargetFrameRate(), 30);
  // The last of the three explosive commands in the table wins.
  EXPECT_EQ(explosives->explType, Exposives::STICKY);
  EXPECT_EQ(explosives->grenadeCount, 3);
  EXPECT_EQ(score->killedEnemies, 1);  // the cash is one award of the multi-kill window
  // The 150.7 typed for cash is credited as 150.
  EXPECT_FLOAT_EQ(score->finalScore, 150.0f);
  EXPECT_FLOAT_EQ(score->waitTime, 1.0f);
  EXPECT_FLOAT_EQ(health->maximumHitPoints, 900.0f);
  EXPECT_FLOAT_EQ(health->hitPoints, 400.0f);  // 900, then 500 damage
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_TRUE(hud->entries.empty());
}

TEST_F(ConsoleTest, TimeScaleKeepsToItsRangeAndCashSaturatesTheShownScore) {
  // The line shows the limited value of 100, not the number typed.
  EXPECT_EQ(Run("timescale", "1e30"), Line("timescale", " - TimeScale set to ", "100"));
  EXPECT_EQ(Time::TimeScale(), Time::kMaxTimeScale);
  Frames(3);  // the game goes on at its fastest
  // Seconds counts frames of kFrame each, which match game time only at a scale of 1.
  Time::SetTimeScale(1.0f);

  hud->ScoreText = &Element<Text>("Score");
  // Each award is the largest 32-bit int, so two of them no longer fit in one; the text has to
  // stop at that limit instead of wrapping to a negative number.
  for (int award = 0; award < 2; ++award) {
    Run("cash", "2147483647");
    Seconds(1.5f);  // the award window closes and the shown score climbs
  }
  // Leaves time for the three-second count-up to end before the text is read.
  Seconds(3.0f);
  EXPECT_EQ(hud->ScoreText->text, "2147483647");
}

TEST_F(ConsoleTest, TimeScaleHalvesTheGameAndClearsThePendingCommand) {
  auto& command = Element<ConsoleInputSubmit>("CommandInput");
  auto& argument = Element<ConsoleInputSubmit>("ValueInput");
  // The fields reach the HUD through these calls by name: a change of text fills the pending
  // command or value, so both are set by the time Submit runs them.
  command.onValueChanged.push_back(UiCall{&hud->Owner(), Name("SetInputField"), {}});
  argument.onValueChanged.push_back(UiCall{&hud->Owner(), Name("SetValue"), {}});
  hud->CommandInput = &command;
  hud->ValueInput = &argument;
  Frames(1);
  command.SetText("timescale");
  argument.SetText("0.5");
  argument.Submit();  // Return in the value field runs the command

  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.5f);
  // Both the HUD's pending strings and the visible fields are emptied, so no finished command is
  // left waiting.
  EXPECT_EQ(hud->inputField, "");
  EXPECT_EQ(hud->value, "");
  EXPECT_EQ(command.text, "");
  EXPECT_EQ(argument.text, "");
  EXPECT_EQ(hud->OutputText->text, Line("timescale", " - TimeScale set to ", "0.5"));
  double before = Time::GameTimeExact();
  // Sixty frames are one second of real time, which is half a second of game time at a scale of
  // 0.5.
  Frames(60);
  EXPECT_NEAR(Time::GameTimeExact() - before, 0.5, 1e-3);
}

TEST_F(ConsoleTest, HelpListsEveryCommandButTheLastAndClearEmptiesTheOutput) {
  std::string expected = Line("List of available commands:", "", "");
  // Stops one short of the end: of the 15 words, indices 0 to 13 are listed and clear, at 14, is
  // not.
  for (size_t i = 0; i + 1 < kWords.size(); ++i)
    expected += Line("", "", std::to_string(i) + ":  " + kWords[i]);
  EXPECT_EQ(Run("help", ""), expected);
  EXPECT_EQ(expected.find("clear"), std::string::npos);

  // Run is not used here because it empties the output itself, and the check would then pass even
  // if clear did nothing.
  hud->OutputText->text = "old lines\n";
  hud->inputField = "clear";
  hud->ChangeValueCommand();
  EXPECT_EQ(hud->OutputText->text, "");
}

TEST_F(ConsoleTest, QuitEndsTheRun) {
  Run("quit", "");
  // The command only raises a request on the world and logs one line, so the test process carries
  // on.
  EXPECT_TRUE(world.QuitRequested());
  EXPECT_EQ(LogCount("exit"), 1);
}

TEST_F(ConsoleTest, NumbersAreReadWhole) {
  // An empty optional means the text is refused. Spaces around a number and one leading sign are
  // accepted; trailing letters, a decimal comma, a double sign, nan and inf are not, nor is 1e40,
  // which is beyond the float range of about 3.4e38.
  const std::pair<const char*, std::optional<float>> cases[] = {
      {"0.5", 0.5f}, {" 2 ", 2.0f}, {"+3", 3.0f}, {"-1.25", -1.25f}, {"1e3", 1000.0f},
      {"", {}},      {"  ", {}},    {"abc", {}},  {"1.5x", {}},      {"0,5", {}},
      {"++1", {}},   {"nan", {}},   {"inf", {}},  {"1e40", {}},
  };
  for (auto [text, number] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ParseConsoleNumber(text), number);
  }
}

TEST_F(ConsoleTest, SlowmoSwitchesSlowMotionOnAndOff) {
  player->Owner().AddBehaviour<SlowMotionNew>();
  // The shared table lacks this word, and a word outside the table, like jump above, is reported
  // as not recognized.
  hud->variable.push_back("slowmo");
  EXPECT_EQ(Run("slowmo", ""), Line("slowmo", " - slow motion on", ""));
  EXPECT_FLOAT_EQ(Time::TimeScale(), SlowMotionNew::kSlowScale);
  // The same word without a value works as a toggle, so the second run undoes the first.
  EXPECT_EQ(Run("slowmo", ""), Line("slowmo", " - slow motion off", ""));
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

}  // namespace
