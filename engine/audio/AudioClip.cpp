/*
 * Finds sound clips by name and synthesizes them from JSON recipes on demand. One shared library
 * indexes the recipes folder at the first lookup or listing, reading only each recipe's info; the
 * samples are made when a clip is first found and then kept. Changing the folder drops the index,
 * not the clips, so pointers already handed out stay good. Nothing here locks, so calls from
 * several threads need outside ordering.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Log.h"

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int id)
    : name_(std::move(name)), samples_(std::move(samples)), id_(id) {}

namespace {
// Together with equal_to<>, is_transparent lets the tables be searched by string_view without
// building a string.
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

struct ClipEntry {
  std::string recipePath;
  int variant = 0;
  const AudioClip* clip = nullptr;
};

// The clips of one recipes folder: the index is read once, clips are made on first use.
struct ClipLibrary {
  std::string folder = "assets/sounds";
  bool indexed = false;
  std::unordered_map<std::string, ClipEntry, StringHash, std::equal_to<>> entries;
  std::vector<std::string> names;
  std::unordered_set<std::string, StringHash, std::equal_to<>> reported;
  std::vector<std::unique_ptr<AudioClip>> clips;  // every clip ever made, even of old folders

  void Index() {
    // Set before reading, so a folder that can't be read isn't tried again on each lookup, only
    // after SetSoundsFolder names another.
    indexed = true;
    std::error_code error;
    std::vector<std::filesystem::path> recipes;
    for (const auto& file : std::filesystem::directory_iterator(folder, error))
      if (file.path().extension() == ".json") recipes.push_back(file.path());
    if (error) Log::Warning("Audio: can't read the sound recipes in " + folder);
    // Directory order is unspecified; sorting makes the indexing order repeatable.
    std::sort(recipes.begin(), recipes.end());
    for (const auto& path : recipes) {
      std::string text, problem;
      SoundRecipeInfo info;
      if (!ReadText(path.string(), text) || !Audio::ReadRecipeInfo(text, info, problem)) {
        Log::Error(path.string() + ": " + (problem.empty() ? "can't be read" : problem));
        continue;
      }
      std::string base = path.stem().string();
      for (int variant = 0; variant < info.variants; ++variant) {
        // Names count from 1, the stored variant from 0: hit.json with 3 variants gives hit_1 to
        // hit_3 for variants 0 to 2.
        std::string name = info.variants > 1 ? base + "_" + std::to_string(variant + 1) : base;
        entries[name] = {path.string(), variant, nullptr};
        names.push_back(std::move(name));
      }
    }
    std::sort(names.begin(), names.end());
  }

  static bool ReadText(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
  }

  const AudioClip* Find(std::string_view name) {
    if (!indexed) Index();
    auto found = entries.find(name);
    if (found == entries.end()) {
      // insert reports whether the name was new, which limits the log to one line per name.
      if (reported.insert(std::string(name)).second)
        Log::Warning("Audio: no sound clip named \"" + std::string(name) + "\" in " + folder);
      return nullptr;
    }
    ClipEntry& entry = found->second;
    // A recipe that fails leaves this null, so the next request tries again, though its error is
    // logged just once.
    if (!entry.clip) {
      std::string text, problem;
      std::vector<int16_t> samples;
      if (!ReadText(entry.recipePath, text) ||
          !Audio::SynthesizeRecipe(text, entry.variant, samples, problem)) {
        if (reported.insert(std::string(name)).second)
          Log::Error(entry.recipePath + ": " + (problem.empty() ? "can't be read" : problem));
        return nullptr;
      }
      // The id is the clip's index in this list. It only grows, even across folder changes, so ids
      // stay dense and unique.
      clips.push_back(
          std::make_unique<AudioClip>(found->first, std::move(samples), int(clips.size())));
      entry.clip = clips.back().get();
    }
    return entry.clip;
  }
};

ClipLibrary& Library() {
  static ClipLibrary library;
  return library;
}
}  // namespace

const AudioClip* Audio::FindClip(std::string_view name) {
  return Library().Find(name);
}

const std::vector<std::string>& Audio::ClipNames() {
  ClipLibrary& library = Library();
  if (!library.indexed) library.Index();
  return library.names;
}

int Audio::PreloadAllClips() {
  int ready = 0;
  for (const std::string& name : ClipNames()) ready += FindClip(name) != nullptr;
  return ready;
}

// Clearing `reported` lets a name missing in the old folder be logged again for the new one.
void Audio::SetSoundsFolder(std::string folder) {
  ClipLibrary& library = Library();
  if (folder == library.folder) return;
  library.folder = std::move(folder);
  library.indexed = false;
  library.entries.clear();
  library.names.clear();
  library.reported.clear();
}

const std::string& Audio::SoundsFolder() {
  return Library().folder;
}
