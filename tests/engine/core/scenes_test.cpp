/*
 * Loads scenes into a world and checks the objects, references and errors that come out. Some
 * tests load the numbered scenes, at once or in the background; others write JSON to a temporary
 * file and load that by path. Successful loads are judged by looking objects up by path and
 * reading their behaviours' fields. Failed loads must explain themselves and leave the world as it
 * was.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "TestClasses.h"

namespace {

class ScenesTest : public WorldTest {
 protected:
  // In a folder of the test's own: the suite's tests run side by side.
  std::string WriteScene(const std::string& text) {
    std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                   testing::UnitTest::GetInstance()->current_test_info()->name();
    // Does no harm when the folder is already there, which matters because one test writes many
    // scenes in a row, each replacing the last.
    std::filesystem::create_directories(folder);
    std::string path = (folder / "scene_under_test.json").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the loader opens it.
    std::ofstream(path) << text;
    return path;
  }
};

TEST_F(ScenesTest, SceneFieldsReferencesAndTemplatesLoad) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(world.ActiveSceneIndex(), 0);
  SceneObject* root = world.Find("Root");
  ASSERT_NE(root, nullptr);
  auto* linker = root->GetBehaviour<Linker>();
  SceneObject* enemy = world.Find("Root/Enemy");
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->layer, 8);
  EXPECT_TRUE(enemy->CompareTag("Enemy"));
  EXPECT_EQ(linker->target.Get(), enemy);
  EXPECT_EQ(linker->victim.Get(), enemy->GetBehaviour<Damageable>());
  ASSERT_EQ(linker->others.size(), 3u);
  EXPECT_EQ(linker->others[0].Get(), root);
  // An empty reference keeps its place in the list, so the size above is still 3.
  EXPECT_FALSE(linker->others[2]);
  EXPECT_EQ(linker->mode, Mode::Auto);
  EXPECT_EQ(linker->offset, Vec3(1, 2, 3));
  EXPECT_NEAR(linker->tint.g, 128.0f / 255.0f, 1e-6f);
  // Compared by the direction it yields, because a quaternion and its negation are the same
  // rotation.
  EXPECT_LT(glm::distance(linker->turn * Math::kForward, Math::kRight), 1e-4f);
  ASSERT_EQ(linker->rows.size(), 2u);
  EXPECT_EQ(linker->rows[0].text, "kill 5");
  EXPECT_EQ(linker->rows[0].values, (std::vector<int>{5, 3}));
  // A fresh Damageable starts at 100, so 50 has to come from the scene.
  EXPECT_FLOAT_EQ(enemy->GetBehaviour<Damageable>()->health, 50.0f);

  ASSERT_TRUE(linker->prefab);
  EXPECT_TRUE(linker->prefab->IsTemplate());
  EXPECT_EQ(world.Find("Crate"), nullptr) << "template originals are never found";

  SceneObject* crate = world.Find("Crate1");
  ASSERT_NE(crate, nullptr);
  EXPECT_TRUE(crate->CompareTag("Wood"));
  EXPECT_EQ(crate->transform.Position(), Vec3(4, 0, 0));
  EXPECT_FALSE(crate->GetBehaviour<Recorder>()->IsEnabled());
  // The template's inside reference points into this copy, not into the original.
  SceneObject* lid = world.Find("Crate1/Lid");
  EXPECT_EQ(crate->GetBehaviour<Linker>()->target.Get(), lid);
  // So does its reference to its own template: a copy's "template" is the copy itself.
  EXPECT_EQ(crate->GetBehaviour<Linker>()->prefab.Get(), crate);
}

TEST_F(ScenesTest, CopiesRemapInnerReferencesAndKeepOuterOnes) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  // Find doesn't return template originals; they are reached through Template instead.
  const SceneObject* original = world.Template("Crate");
  ASSERT_NE(original, nullptr);
  SceneObject& a = world.Instantiate(*original, Vec3(1, 0, 0), Math::kIdentity);
  // A copy of a copy: its victim must be the Lid below b, not the one below a that the source
  // points to.
  SceneObject& b = world.Instantiate(a);
  EXPECT_EQ(a.GetBehaviour<Linker>()->victim.Get(),
            a.transform.Find("Lid")->Owner().GetBehaviour<Damageable>());
  EXPECT_EQ(b.GetBehaviour<Linker>()->victim.Get(),
            b.transform.Find("Lid")->Owner().GetBehaviour<Damageable>());
  EXPECT_FLOAT_EQ(b.GetBehaviour<Linker>()->victim->health, 20.0f);
  EXPECT_TRUE(a.ActiveInHierarchy());
}

TEST_F(ScenesTest, PersistentObjectsSurviveASceneLoad) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  Frames(1);
  // Ref turns false once its object is gone, so it can be tested after the load, where a raw
  // pointer to Root would dangle.
  Ref<SceneObject> keeper = world.Find("Keeper");
  Ref<SceneObject> root = world.Find("Root");
  ASSERT_TRUE(world.LoadSceneNow(1));
  EXPECT_TRUE(keeper);
  EXPECT_FALSE(root);
  EXPECT_NE(world.Find("Other"), nullptr);
  EXPECT_EQ(world.ActiveSceneIndex(), 1);
}

TEST_F(ScenesTest, AsyncLoadReportsProgressThenSwaps) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  // Held by reference, so the checks below see the values the world updates while frames run.
  const SceneLoadProgress& progress = world.LoadSceneAsync(1);
  // No frame has run since the call, so the load can't have been finished yet.
  EXPECT_FALSE(progress.isDone);
  // Parsing runs on another thread: give it real time.
  for (int i = 0; i < 2000 && !progress.isDone; ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The loop gives up after 2000 rounds, at least two seconds of sleep, so a stuck load fails here
  // and doesn't hang.
  EXPECT_TRUE(progress.isDone);
  EXPECT_FALSE(progress.failed);
  EXPECT_FLOAT_EQ(progress.progress, 1.0f);
  EXPECT_NE(world.Find("Other"), nullptr);
}

// Quitting while a scene parses in the background: the parse ends before its job goes (the
// sanitizer build sees a parse writing into a freed job).
TEST_F(ScenesTest, AWorldGoneMidLoadWaitsForItsParseFirst) {
  for (int round = 0; round < 20; ++round) {
    // Destroyed at the end of each round, right after its load began. Twenty rounds over two
    // scenes give the parse varied chances to be still running.
    World leaving(SALVO_SOURCE_DIR "/tests/engine/core/assets");
    leaving.LoadSceneAsync(round % 2);
  }
  // The short-lived worlds must leave the fixture's world as the current one.
  EXPECT_EQ(&World::Current(), &world);
}

TEST_F(ScenesTest, MissingSceneFailsAndKeepsTheCurrentOne) {
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_FALSE(world.LoadSceneNow(99));
  EXPECT_NE(world.Find("Root"), nullptr);
  EXPECT_NE(Log::Lines().back().text.find("99"), std::string::npos);
}

// Each case is a broken scene with the pieces of text its error must contain. Matching pieces
// instead of the whole message leaves the wording free to change while the file, object path,
// class or field stays named.
TEST_F(ScenesTest, LoaderErrorsNameFileObjectClassAndFieldAndLeaveNothingBehind) {
  struct Case {
    const char* text;
    std::vector<const char*> mentions;
  };
  // Misspellings such as "helth" and "positon" are the point of their cases and must stay. The
  // number cases sit on different limits: 1e39 fits a double but not a float (about 3.4e38), so
  // the field is blamed, while 1e400 is too large even for a double and fails as JSON.
  // 18446744073709551615 is 2^64 - 1, which would turn into -1 if it were simply cut down to an
  // int.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "behaviours": [{"class": "Damageable", "helth": 3}]}]}]})",
       {"A/B", "Damageable", "helth", "unknown field"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Damagable"}]}]})",
       {"\"A\"", "Damagable", "unknown class"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Damageable", "health": "lots"}]}]})",
       {"health", "expected a number"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Linker", "target": "A/Nope"}]}]})",
       {"Linker", "target", "A/Nope"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Linker", "victim": "A"}]}]})",
       {"victim", "has no Damageable"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Linker", "mode": "FAST"}]}]})",
       {"mode", "SEMI AUTO BURST"}},
      {R"({"objects": [{"name": "A", "template": "NoSuchThing"}]})", {"NoSuchThing"}},
      {R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", {"positon"}},
      {R"({"objects": [{"name": "A"}, )", {"not valid JSON"}},
      {"{\"objects\": [\n{\"name\": \"A\"},\n{\"name\": \"B\" \"tag\": 1}]}",
       {"not valid JSON at line 3"}},
      {R"({"objects": [{"name": 5}]})", {"\"name\" must be a string, found number"}},
      {R"({"objects": [{"name": "A", "children": [{"name": null}]}]})",
       {"\"A/?\"", "\"name\" must be a string, found null"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Damageable", "health": 1e39}]}]})",
       {"\"A\"", "Damageable", "health", "beyond the float range"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Damageable", "health": 1e400}]}]})",
       {"not valid JSON"}},
      {R"({"objects": [{"name": "A", "layer": 99999999999}]})", {"layer", "beyond the int range"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Linker", "rows": [{"index": 18446744073709551615}]}]}]})",
       {"Linker", "rows", "element 0: index", "beyond the int range"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Linker", "mode": 99}]}]})",
       {"mode", "SEMI AUTO BURST, found 99"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Linker", "mode": -7}]}]})",
       {"mode", "found -7"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Linker", "offset": [0, "a", 0]}]}]})",
       {"offset", "[x, y, z] element 1: expected a number, found string"}},
      {R"({"objects": [{"name": "A", "behaviours": [{"class": "Linker", "offset": [0, 0]}]}]})",
       {"offset", "expected [x, y, z], found 2 elements"}},
      {R"({"objects": [{"name": "A", "position": [0, 1e39, 0]}]})",
       {"position", "element 1", "beyond the float range"}},
  };
  for (const Case& c : cases) {
    // Taken afresh for each case, so that objects left by one failed load aren't blamed on the
    // next.
    int before = world.ObjectCount();
    std::string error = world.LoadSceneFile(WriteScene(c.text));
    EXPECT_NE(error.find("scene_under_test.json"), std::string::npos) << error;
    for (const char* mention : c.mentions)
      EXPECT_NE(error.find(mention), std::string::npos) << "'" << mention << "' not in: " << error;
    // Lets a frame pass before counting, so removals put off until the frame are done.
    Frames(1);
    EXPECT_EQ(world.ObjectCount(), before) << "a failed load leaves nothing behind";
    EXPECT_EQ(world.Find("A"), nullptr);
  }
}

TEST_F(ScenesTest, NestingBeyondTheLimitIsRefusedNotFollowed) {
  // Builds a chain of objects, each the only child of the one before. nested(2) gives an A holding
  // an A with an empty child list. Every object adds two levels of JSON, its braces and its
  // children array.
  auto nested = [](int levels) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < levels; ++i) text += R"({"name": "A", "children": [)";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text + "]}";
  };
  // Far past the limit: a reader that followed each level by recursion could run out of stack here
  // before it reported anything.
  std::string error = world.LoadSceneFile(WriteScene(nested(20000)));
  EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error;
  EXPECT_EQ(world.Find("A"), nullptr);
  // A deep tree within the limit loads whole.
  EXPECT_EQ(world.LoadSceneFile(WriteScene(nested(100))), "");
  // 100 objects make 2 + 2 * 100 = 202 levels of JSON, which stays under 256 even when braces and
  // arrays are both counted.
  EXPECT_NE(world.Find("A"), nullptr);
}

}  // namespace
