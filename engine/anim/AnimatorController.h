#pragma once
// An animator controller: the parameters, layers, states and transitions an Animator runs.
// Read from a recipe in assets/clips/<name>.json or from inline recipe text (see
// assets/clips/README.md for the format). Shared, read-only, by every Animator that uses it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

enum class AnimatorParameterType : int { Float, Int, Bool, Trigger };

enum class ConditionMode : int {
  Greater,   // float or int parameter above the threshold
  Less,      // below it
  Equals,    // int (or float) parameter equal to it
  NotEqual,  // not equal
  If,        // bool set, or trigger set
  IfNot,     // bool clear
};

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;
};

struct AnimatorCondition {
  int parameter = -1;  // index into the parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  int from = -1;  // -1: from any state
  int to = -1;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  // Normalised time of the source state at which the transition may start. Below 1 on a
  // looping state it is a moment of every loop: taken as playback passes it, if the conditions
  // hold then. Otherwise, once reached, it stays reached.
  float exitTime = 0.0f;
  float duration = 0.0f;             // seconds of blending
  float offset = 0.0f;               // normalised start time in the destination
  bool canTransitionToSelf = false;  // from-any transitions only
};

struct AnimatorStateDef {
  std::string name;
  int shortNameHash = 0;
  int fullPathHash = 0;  // "<layer>.<state>"
  int tagHash = 0;
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that holds the pose
  float speed = 1.0f;
  int speedParameter = -1;  // a float parameter multiplying the speed
};

struct AnimatorLayerDef {
  std::string name;
  float defaultWeight = 1.0f;
  std::vector<MaskRoot> mask;  // empty: the whole body
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> transitions;  // from-any ones first, then in recipe order
  bool ikPass = false;  // the object hears "OnAnimatorIK" with this layer's index
};

class AnimatorController {
 public:
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayerDef> layers;
  // The parts that turn towards a look-at point, by path ("" when there is none).
  std::string lookAtBody;
  std::string lookAtHead;

  int FindParameter(int hash) const;

  // Clips named by the recipe are loaded from <assetsRoot>/clips; a state may also hold its
  // clip inline. nullptr and a reason in `error` when it does not read.
  static std::shared_ptr<AnimatorController> Parse(std::string_view jsonText, std::string_view name,
                                                   const std::string& assetsRoot,
                                                   std::string& error);
};

namespace AnimatorControllers {
// <assetsRoot>/clips/<name>.json, read once; nullptr (and one log line) if missing or bad.
std::shared_ptr<const AnimatorController> Load(const std::string& assetsRoot,
                                               std::string_view name);
}  // namespace AnimatorControllers

// The hash the Animator uses for parameter, state and tag names.
int AnimatorHash(std::string_view text);
