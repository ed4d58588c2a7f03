#pragma once
// Internal to engine/core: scene and template files in, object trees out. JSON stays here.
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class World;
class SceneObject;

struct SceneLoadJob {
  // The parse thread writes into the job until it ends: join it before any member goes.
  ~SceneLoadJob() {
    if (parsing.valid()) parsing.wait();
  }
  int sceneIndex = -1;
  std::string path;
  std::future<void> parsing;
  std::atomic<float> progress{0.0f};
  nlohmann::json document;
  std::string parseError;
  std::vector<SceneObject*> stagedRoots;
};

class SceneLoader {
 public:
  static std::vector<std::string> ReadSceneList(const std::string& assetsRoot);
  static std::unique_ptr<SceneLoadJob> StartJob(const std::string& assetsRoot, int index,
                                                const std::string& file, bool async);
  static bool JobParsed(SceneLoadJob& job);
  static float JobProgress(const SceneLoadJob& job) { return job.progress.load(); }
  // Builds every object of the job, not yet part of the world. On any error nothing is left
  // behind, `error` names file, object, class and field, and the result is nullptr.
  static SceneObject* Stage(World& world, SceneLoadJob& job, std::string& error);
  // The staged objects join the world and wake up.
  static void Commit(World& world, SceneLoadJob& job);
  // A copy of an object tree that has not joined the world yet.
  static SceneObject& CopyTree(World& world, const SceneObject& original, bool asTemplate = false);
  static void Discard(World& world, std::vector<SceneObject*>& roots);
  static SceneObject* LoadTemplate(World& world, std::string_view name, std::string& error);
};
