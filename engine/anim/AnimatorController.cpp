/*
 * Turns the text of a controller recipe into an AnimatorController, or into one error text and no
 * controller. Load finds the file and keeps the result; Parse guards against malformed JSON; the
 * Read functions below it each check and fill one level: parameters, layers, states, transitions,
 * conditions. Names are resolved to list indices on the way, so the order matters: parameters
 * before layers, and a layer's states before its default state and transitions. The first failure
 * stops the reading, and each level puts its own place in front of the message.
 */
#include "engine/anim/AnimatorController.h"

#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

using nlohmann::json;

// Game code reaches the same function through Animator::StringToHash, so an id computed there
// equals the hash stored here from the recipe. Changing the algorithm changes every id that was
// written down as a number. The unsigned arithmetic wraps by design, and the result may be
// negative: "a" gives 0xE40C292C, which is -468965076 as an int.
int AnimatorHash(std::string_view text) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : text) {
    // The cast matters for bytes above 127: where char is signed, they would otherwise extend
    // their sign into the upper 24 bits and give another hash.
    hash ^= uint8_t(c);
    hash *= 16777619u;
  }
  return int(hash);
}

// Returns an index into `parameters`, not an id. Conditions and states store that index, so the
// list must keep its order once they have been read. -1 means no such parameter.
int AnimatorController::FindParameter(int hash) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].hash == hash) return int(i);
  return -1;
}

namespace {

// Matches a text against a fixed table, case included: "Greater" is a mode, "greater" is not.
// `out` is written only on a match, so after false it still holds its earlier value and the caller
// must report the error.
template <class Value, size_t N>
bool ReadChoice(const json& value, const std::pair<const char*, Value> (&choices)[N], Value& out) {
  if (!value.is_string()) return false;
  for (const auto& [text, choice] : choices)
    if (value.get<std::string>() == text) {
      out = choice;
      return true;
    }
  return false;
}

bool ReadParameter(const json& entry, AnimatorController& controller, std::string& error) {
  static const std::pair<const char*, AnimatorParameterType> kTypes[] = {
      {"float", AnimatorParameterType::Float},
      {"int", AnimatorParameterType::Int},
      {"bool", AnimatorParameterType::Bool},
      {"trigger", AnimatorParameterType::Trigger}};
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
    error = "a parameter has a \"name\"";
    return false;
  }
  AnimatorParameter parameter;
  parameter.name = entry["name"].get<std::string>();
  parameter.hash = AnimatorHash(parameter.name);
  if (!entry.contains("type") || !ReadChoice(entry["type"], kTypes, parameter.type)) {
    error = "parameter \"" + parameter.name + "\": type is float, int, bool or trigger";
    return false;
  }
  // An absent default leaves the value the parameter was constructed with. Numbers and flags are
  // not mixed: 1 is refused for a bool, true for an int. An int parameter accepts a fractional
  // number and drops the fraction, so 2.7 becomes 2.
  if (entry.contains("default")) {
    const json& value = entry["default"];
    bool numeric = parameter.type == AnimatorParameterType::Float ||
                   parameter.type == AnimatorParameterType::Int;
    if (numeric ? !value.is_number() : !value.is_boolean()) {
      error = "parameter \"" + parameter.name + "\": default of the wrong type";
      return false;
    }
    if (parameter.type == AnimatorParameterType::Float) parameter.defaultFloat = value.get<float>();
    if (parameter.type == AnimatorParameterType::Int) parameter.defaultInt = value.get<int>();
    if (!numeric) parameter.defaultBool = value.get<bool>();
  }
  // Compared by hash because parameters are looked up by hash: a second one with an equal hash
  // could never be found. The test has to come before push_back, or the parameter would find
  // itself.
  if (controller.FindParameter(parameter.hash) >= 0) {
    error = "parameter \"" + parameter.name + "\" is declared twice";
    return false;
  }
  controller.parameters.push_back(std::move(parameter));
  return true;
}

// Fills a state that already sits in the layer's list. On false it may be half filled, which does
// no harm because the whole controller is then dropped. A state without a clip is accepted.
bool ReadState(const json& entry, const AnimatorLayerDef& layer,
               const AnimatorController& controller, const std::string& assetsRoot,
               AnimatorStateDef& state, std::string& error) {
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
    error = "a state has a \"name\"";
    return false;
  }
  state.name = entry["name"].get<std::string>();
  state.shortNameHash = AnimatorHash(state.name);
  // Takes the layer's name as it stands now, so that must be set before any state is read: layer
  // "Base Layer" and state "Walk" hash as "Base Layer.Walk".
  state.fullPathHash = AnimatorHash(layer.name + "." + state.name);
  std::string where = "state \"" + state.name + "\"";
  if (entry.contains("tag")) {
    if (!entry["tag"].is_string()) {
      error = where + ": tag is a text";
      return false;
    }
    state.tagHash = AnimatorHash(entry["tag"].get<std::string>());
  }
  if (entry.contains("speed")) {
    if (!entry["speed"].is_number()) {
      error = where + ": speed is a number";
      return false;
    }
    state.speed = entry["speed"].get<float>();
  }
  if (entry.contains("speedParameter")) {
    const json& name = entry["speedParameter"];
    state.speedParameter =
        name.is_string() ? controller.FindParameter(AnimatorHash(name.get<std::string>())) : -1;
    // The sign is tested first, since -1 cast to size_t would index far outside the list. A name
    // that is not a text ends up here as -1 too, and so gets the same message.
    if (state.speedParameter < 0 ||
        controller.parameters[size_t(state.speedParameter)].type != AnimatorParameterType::Float) {
      error = where + ": speedParameter names a float parameter";
      return false;
    }
  }
  if (entry.contains("clip")) {
    const json& clip = entry["clip"];
    if (clip.is_string()) {
      state.clip = AnimationClips::Load(assetsRoot, clip.get<std::string>());
      if (!state.clip) {
        error = where + ": clip \"" + clip.get<std::string>() + "\" does not load";
        return false;
      }
    } else if (clip.is_object()) {
      // The clip parser takes text, so the inline object is written back to JSON for it. The clip
      // has no file name of its own and goes by the state's name.
      std::string clipError;
      state.clip = AnimationClip::Parse(clip.dump(), state.name, clipError);
      if (!state.clip) {
        error = where + ", inline clip: " + clipError;
        return false;
      }
    } else {
      error = where + ": clip is a clip name or an inline clip";
      return false;
    }
  }
  return true;
}

// Returns an index into the layer's states, or -1 for an unknown name or a value that is not a
// text, including the null that stands for a missing field. If two states share a name, the first
// is found.
int FindState(const AnimatorLayerDef& layer, const json& name) {
  if (!name.is_string()) return -1;
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].name == name.get<std::string>()) return int(i);
  return -1;
}

bool ReadCondition(const json& entry, const AnimatorController& controller,
                   AnimatorCondition& condition, std::string& error) {
  static const std::pair<const char*, ConditionMode> kModes[] = {
      {"Greater", ConditionMode::Greater}, {"Less", ConditionMode::Less},
      {"Equals", ConditionMode::Equals},   {"NotEqual", ConditionMode::NotEqual},
      {"If", ConditionMode::If},           {"IfNot", ConditionMode::IfNot}};
  if (!entry.is_object() || !entry.contains("parameter") || !entry["parameter"].is_string()) {
    error = "a condition names its \"parameter\"";
    return false;
  }
  std::string name = entry["parameter"].get<std::string>();
  condition.parameter = controller.FindParameter(AnimatorHash(name));
  if (condition.parameter < 0) {
    error = "condition on unknown parameter \"" + name + "\"";
    return false;
  }
  if (!entry.contains("mode") || !ReadChoice(entry["mode"], kModes, condition.mode)) {
    error = "condition on \"" + name + "\": mode is Greater, Less, Equals, NotEqual, If or IfNot";
    return false;
  }
  AnimatorParameterType type = controller.parameters[size_t(condition.parameter)].type;
  bool flag = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
  bool flagMode = condition.mode == ConditionMode::If || condition.mode == ConditionMode::IfNot;
  // Numeric parameters take the four comparing modes, flags take If and IfNot. An int with If
  // fails the first test (false against true). A trigger with IfNot passes it, both sides being
  // flags, and is refused by the second: a trigger can only be tested for being set.
  if (flag != flagMode ||
      (type == AnimatorParameterType::Trigger && condition.mode != ConditionMode::If)) {
    error = "condition on \"" + name + "\": mode does not suit the parameter's type";
    return false;
  }
  if (!flagMode) {
    if (!entry.contains("threshold") || !entry["threshold"].is_number()) {
      error = "condition on \"" + name + "\" needs a numeric threshold";
      return false;
    }
    condition.threshold = entry["threshold"].get<float>();
  }
  return true;
}

// Needs the layer's complete list of states, so a transition may lead to a state written anywhere
// in it.
bool ReadTransition(const json& entry, const AnimatorLayerDef& layer,
                    const AnimatorController& controller, AnimatorTransition& transition,
                    std::string& error) {
  if (!entry.is_object()) {
    error = "a transition is an object";
    return false;
  }
  std::string from = entry.value("from", std::string());
  std::string where = "transition \"" + from + "\" -> \"" + entry.value("to", std::string()) + "\"";
  // -1 marks a transition from any state, the same number FindState gives for an unknown name. The
  // check below therefore looks at the text "Any" again to tell the two apart. The word is
  // reserved here: "from": "Any" never means a state of that name.
  transition.from = from == "Any" ? -1 : FindState(layer, entry.value("from", json()));
  transition.to = FindState(layer, entry.value("to", json()));
  if ((from != "Any" && transition.from < 0) || transition.to < 0) {
    error = where + ": unknown state";
    return false;
  }
  for (const char* field : {"exitTime", "duration", "offset"})
    if (entry.contains(field) && !entry[field].is_number()) {
      error = where + ": " + field + " is a number";
      return false;
    }
  // The presence of the field counts, not its value: "exitTime": 0 is an exit time, while a
  // missing one also reads as 0 but leaves the flag false.
  transition.hasExitTime = entry.contains("exitTime");
  transition.exitTime = entry.value("exitTime", 0.0f);
  transition.duration = entry.value("duration", 0.0f);
  transition.offset = entry.value("offset", 0.0f);
  transition.canTransitionToSelf = entry.value("canTransitionToSelf", false);
  if (entry.contains("conditions")) {
    if (!entry["conditions"].is_array()) {
      error = where + ": conditions is a list";
      return false;
    }
    for (const json& item : entry["conditions"]) {
      AnimatorCondition& condition = transition.conditions.emplace_back();
      if (!ReadCondition(item, controller, condition, error)) {
        error = where + ": " + error;
        return false;
      }
    }
  }
  // With neither, nothing would say when the transition is to be taken.
  if (!transition.hasExitTime && transition.conditions.empty()) {
    error = where + ": needs conditions or an exit time";
    return false;
  }
  return true;
}

// Appends a layer and fills it in place. The reference stays valid because no other layer is added
// until this call returns.
bool ReadLayer(const json& entry, size_t index, AnimatorController& controller,
               const std::string& assetsRoot, std::string& error) {
  if (!entry.is_object()) {
    error = "a layer is an object";
    return false;
  }
  AnimatorLayerDef& layer = controller.layers.emplace_back();
  // Unnamed layers get a name from their position: "Base Layer" for index 0, "Layer 2" for index
  // 2. These names also go into the full path hashes of their states.
  layer.name = entry.value(
      "name", index == 0 ? std::string("Base Layer") : "Layer " + std::to_string(index));
  std::string where = "layer \"" + layer.name + "\"";
  layer.ikPass = entry.value("ikPass", false);
  if (entry.contains("weight")) {
    if (!entry["weight"].is_number()) {
      error = where + ": weight is a number";
      return false;
    }
    layer.defaultWeight = entry["weight"].get<float>();
  }
  if (entry.contains("mask")) {
    if (!entry["mask"].is_array()) {
      error = where + ": mask is a list of part paths";
      return false;
    }
    for (const json& path : entry["mask"]) {
      if (!path.is_string()) {
        error = where + ": mask is a list of part paths";
        return false;
      }
      layer.mask.push_back({path.get<std::string>(), true});
    }
  }
  // Every layer that loads has at least one state, so state index 0 exists in each of them.
  if (!entry.contains("states") || !entry["states"].is_array() || entry["states"].empty()) {
    error = where + " lists its states";
    return false;
  }
  for (const json& item : entry["states"]) {
    AnimatorStateDef& state = layer.states.emplace_back();
    if (!ReadState(item, layer, controller, assetsRoot, state, error)) {
      error = where + ", " + error;
      return false;
    }
  }
  if (entry.contains("defaultState")) {
    layer.defaultState = FindState(layer, entry["defaultState"]);
    if (layer.defaultState < 0) {
      error = where + ": defaultState names one of its states";
      return false;
    }
  }
  if (entry.contains("transitions")) {
    if (!entry["transitions"].is_array()) {
      error = where + ": transitions is a list";
      return false;
    }
    std::vector<AnimatorTransition> fromAny, fromStates;
    for (const json& item : entry["transitions"]) {
      AnimatorTransition transition;
      if (!ReadTransition(item, layer, controller, transition, error)) {
        // The message grows outwards, for example: layer "Base Layer", transition "Idle" ->
        // "Walk": condition on unknown parameter "speed".
        error = where + ", " + error;
        return false;
      }
      (transition.from < 0 ? fromAny : fromStates).push_back(std::move(transition));
    }
    // Transitions from any state are placed ahead of those from a single state, and each group
    // keeps the order of the recipe. Idle->Walk, Any->Hit, Walk->Idle becomes Any->Hit,
    // Idle->Walk, Walk->Idle. Code that walks the list in order meets the any-state ones first.
    layer.transitions = std::move(fromAny);
    for (AnimatorTransition& transition : fromStates)
      layer.transitions.push_back(std::move(transition));
  }
  return true;
}

std::shared_ptr<AnimatorController> ReadController(const json& document, std::string_view name,
                                                   const std::string& assetsRoot,
                                                   std::string& error) {
  auto controller = std::make_shared<AnimatorController>();
  controller->name = std::string(name);
  // Done up front so that the loops below can rely on lists. Asking contains first is required: on
  // a const json object, operator[] with a missing key is undefined behaviour.
  for (const char* field : {"parameters", "layers"})
    if (document.contains(field) && !document[field].is_array()) {
      error = std::string("\"") + field + "\" is a list";
      return nullptr;
    }
  if (document.contains("parameters"))
    for (const json& entry : document["parameters"])
      if (!ReadParameter(entry, *controller, error)) return nullptr;
  if (!document.contains("layers") || document["layers"].empty()) {
    error = "a controller has at least one layer";
    return nullptr;
  }
  for (size_t i = 0; i < document["layers"].size(); ++i)
    if (!ReadLayer(document["layers"][i], i, *controller, assetsRoot, error)) return nullptr;
  if (document.contains("lookAt")) {
    const json& lookAt = document["lookAt"];
    // Each part is optional: a missing one falls back to a text and passes, while one that is
    // present with another type is refused.
    if (!lookAt.is_object() || !lookAt.value("body", json("")).is_string() ||
        !lookAt.value("head", json("")).is_string()) {
      error = "lookAt names its \"body\" and \"head\" parts";
      return nullptr;
    }
    controller->lookAtBody = lookAt.value("body", std::string());
    controller->lookAtHead = lookAt.value("head", std::string());
  }
  return controller;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view jsonText,
                                                              std::string_view name,
                                                              const std::string& assetsRoot,
                                                              std::string& error) {
  // With exceptions switched off, a syntax error gives a discarded value instead of a throw, so
  // this call can stay outside the try block.
  json document = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    error = "not a JSON object";
    return nullptr;
  }
  // The readers test many fields themselves for a clearer message, but leave others, such as
  // "ikPass" or "canTransitionToSelf", to value(), which throws on a wrong type. The catch turns
  // that into the usual null with an error text.
  try {
    return ReadController(document, name, assetsRoot, error);
  } catch (const json::exception& problem) {  // a field of the wrong type
    error = problem.what();
    return nullptr;
  }
}

namespace AnimatorControllers {

// Every caller asking for the same path shares one controller, which is const for that reason. The
// cache keeps it for the rest of the run, so later changes to the file are not picked up.
std::shared_ptr<const AnimatorController> Load(const std::string& assetsRoot,
                                               std::string_view name) {
  static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
  std::string path = assetsRoot + "/clips/" + std::string(name) + ".json";
  if (auto found = cache.find(path); found != cache.end()) return found->second;
  std::shared_ptr<const AnimatorController> controller;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Log::Error("Animator controller \"" + std::string(name) + "\": no file " + path);
  } else {
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    controller = AnimatorController::Parse(text.str(), name, assetsRoot, error);
    if (!controller) Log::Error(path + ": " + error);
  }
  // Failures are stored as well, as null: a missing or broken recipe is read and logged once, and
  // later calls return null without a message.
  cache.emplace(path, controller);
  return controller;
}

}  // namespace AnimatorControllers
