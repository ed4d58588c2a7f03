#include <fstream>
#include <nlohmann/json.hpp>

#include "app/Launch.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/AllClasses.h"
#include "game/flow/Progress.h"

void RegisterEverything() {
  RegisterAllClasses();
}

namespace {
// The levels the game map's level manager lists, read from its scene data so a level that is
// not there is refused before anything is loaded or stored. -1 when the map does not say.
int GameMapLevels(const World& world, int gameMap) {
  std::ifstream in(world.ScenePath(gameMap));
  nlohmann::json scene = nlohmann::json::parse(in, nullptr, false);
  if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) return -1;
  for (const nlohmann::json& object : scene["objects"]) {
    if (!object.is_object() || !object.contains("behaviours") || !object["behaviours"].is_array())
      continue;
    for (const nlohmann::json& behaviour : object["behaviours"])
      if (behaviour.is_object() && behaviour.value("class", nlohmann::json()) == "LevelManager")
        return behaviour.contains("m_levels") && behaviour["m_levels"].is_array()
                   ? int(behaviour["m_levels"].size())
                   : 0;
  }
  return -1;
}
}  // namespace

std::string StartLevelIfAsked(const LaunchOptions& options, World& world) {
  if (options.level < 0) return {};
  constexpr int kGameMap = 1;
  int levels = GameMapLevels(world, kGameMap);
  if (levels >= 0 && options.level >= levels)
    return "--level " + std::to_string(options.level) + ": the game map has levels 0 to " +
           std::to_string(levels - 1);
  // As if chosen in level select: the level manager reads the choice when the map loads.
  Progress::SetInt(ProgressKeys::SelectedLevel, options.level);
  if (!world.LoadSceneNow(kGameMap)) return "the game map failed to load";
  return {};
}
