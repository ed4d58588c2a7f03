/*
 * Turns JSON scene and template files into trees of objects, copies such trees, and prints field
 * values as JSON text. A scene job is read and parsed first, on another thread if asked; Stage
 * then builds the objects and Commit hands them to the world, while LoadTemplate does its reading
 * and building in one call. Both builds share a BuildContext and keep one order: build the whole
 * tree, resolve the references collected on the way, then run the classes' load checks. The first
 * error is kept, and the roots built so far are discarded. Reading, copying and printing each
 * switch on the field kinds described by TypeDesc, so a new kind needs a case in all three.
 */
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneLoading.h"
#include "engine/core/World.h"

using nlohmann::json;

namespace {

bool ReadFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

std::string JsonTypeName(const json& value) {
  return value.type_name();
}

// A reference field waiting for the whole tree to exist.
struct PendingRef {
  // The address is kept from reading until ResolveRefs, so the behaviour or array element that
  // holds the field must not move in between.
  void* field;  // a Ref<T>, whose only member is its Handle
  const TypeDesc* type;
  std::string target;
  std::string where;  // for errors
};

// State of one build, shared by the builder and ReadValue. An empty error means that all is well
// so far. The roots serve path lookups and are also what gets discarded on failure, and
// templateName is filled for template builds alone.
struct BuildContext {
  World& world;
  std::string file;
  bool asTemplate;
  std::string templateName;  // when building a template: its own name
  std::vector<PendingRef> refs;
  std::vector<SceneObject*> roots;
  std::string error;
};

std::string Where(const BuildContext& ctx, const std::string& objectPath,
                  const std::string& className = {}, const std::string& field = {}) {
  // The text has to begin with the file name, because Fail recognises a finished location by that.
  // A full one reads: a.json: object "Player/Gun", class Weapon, field "damage".
  std::string text = ctx.file + ": object \"" + objectPath + "\"";
  if (!className.empty()) text += ", class " + className;
  if (!field.empty()) text += ", field \"" + field + "\"";
  return text;
}

// Needs an array of exactly count numbers. The values go to consecutive floats from out on, so
// callers passing the address of x rely on the vector's members lying side by side. Numbers before
// a bad element have already been written when this returns false.
bool ReadNumbers(const json& value, float* out, size_t count) {
  if (!value.is_array() || value.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!value[i].is_number()) return false;
    out[i] = value[i].get<float>();
  }
  return true;
}

bool ReadColour(const std::string& text, float* out) {
  // Seven characters are "#RRGGBB", nine are "#RRGGBBAA".
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  unsigned value = 0;
  if (std::sscanf(text.c_str() + 1, "%x", &value) != 1) return false;
  // Without an alpha part the colour is made opaque. "#FF8000" is read as FF8000 and becomes
  // FF8000FF, which gives 1.0, about 0.502, 0.0 and 1.0.
  if (text.size() == 7) value = (value << 8) | 0xFF;
  for (int i = 0; i < 4; ++i) out[i] = float((value >> (24 - 8 * i)) & 0xFF) / 255.0f;
  return true;
}

// Reads `value` into the field at `field`. Returns an empty string or what is wrong.
std::string ReadValue(BuildContext& ctx, const TypeDesc& type, void* field, const json& value,
                      const std::string& where) {
  // Names the JSON type that was found, as in "expected a number, found string". The callers put
  // the location in front.
  auto wrong = [&](const std::string& expected) {
    return "expected " + expected + ", found " + JsonTypeName(value);
  };
  switch (type.kind) {
    case FieldKind::Bool:
      if (!value.is_boolean()) return wrong("true or false");
      *static_cast<bool*>(field) = value.get<bool>();
      return {};
    case FieldKind::Int:
      // The parser stores 3.0 as a floating-point number, so it is refused here although its value
      // is whole. Float and Double fields take both forms.
      if (!value.is_number_integer()) return wrong("a whole number");
      *static_cast<int*>(field) = value.get<int>();
      return {};
    case FieldKind::Float:
      if (!value.is_number()) return wrong("a number");
      *static_cast<float*>(field) = value.get<float>();
      return {};
    case FieldKind::Double:
      if (!value.is_number()) return wrong("a number");
      *static_cast<double*>(field) = value.get<double>();
      return {};
    case FieldKind::String:
      if (!value.is_string()) return wrong("a string");
      *static_cast<std::string*>(field) = value.get<std::string>();
      return {};
    case FieldKind::Name:
      if (!value.is_string()) return wrong("a string");
      *static_cast<Name*>(field) = Name(value.get<std::string>());
      return {};
    case FieldKind::Vec2:
      if (!ReadNumbers(value, &static_cast<Vec2*>(field)->x, 2)) return wrong("[x, y]");
      return {};
    case FieldKind::Vec3:
      if (!ReadNumbers(value, &static_cast<Vec3*>(field)->x, 3)) return wrong("[x, y, z]");
      return {};
    case FieldKind::Vec4: {
      float* out = &static_cast<Vec4*>(field)->x;
      // A string that isn't a colour falls through to ReadNumbers, which refuses it as it isn't an
      // array, so both forms share one error message.
      if (value.is_string() && ReadColour(value.get<std::string>(), out)) return {};
      if (!ReadNumbers(value, out, 4)) return wrong("[x, y, z, w] or \"#RRGGBB\"");
      return {};
    }
    case FieldKind::Quat: {
      Vec3 euler;
      if (!ReadNumbers(value, &euler.x, 3)) return wrong("Euler angles [x, y, z]");
      *static_cast<Quat*>(field) = Math::Euler(euler);
      return {};
    }
    case FieldKind::Enum: {
      // The descriptor holds a pointer to the info pointer, which can be null. Then a member name
      // can't be looked up and just a number is accepted.
      const EnumInfo* info = *type.enumInfo;
      int parsed = 0;
      if (value.is_number_integer()) {
        // A number is stored as it stands, without comparing it with the members. The result is
        // written through an int pointer, so a reflected enum has to have the size of an int.
        parsed = value.get<int>();
      } else if (!value.is_string() || !info || !info->ValueOf(value.get<std::string>(), parsed)) {
        std::string members;
        if (info)
          for (const auto& member : info->members) members += " " + member.first;
        return "expected one of:" + members;
      }
      *static_cast<int*>(field) = parsed;
      return {};
    }
    case FieldKind::ObjectRef:
    case FieldKind::BehaviourRef:
      if (value.is_null()) {
        *static_cast<Handle*>(field) = Handle{};
        return {};
      }
      if (!value.is_string()) return wrong("an object path or \"template:Name\"");
      // The target may be an object that comes later in the file, so the path is only noted here.
      // The field keeps its present handle until ResolveRefs writes the new one.
      ctx.refs.push_back({field, &type, value.get<std::string>(), where});
      return {};
    case FieldKind::Struct: {
      const StructInfo* info = *type.structInfo;
      if (!info) return "record type is not registered";
      if (!value.is_object()) return wrong("an object of " + info->name + " fields");
      // Keys that are absent leave their members as they are, so a template copy can change one
      // member of a record and keep the rest.
      for (const auto& [key, item] : value.items()) {
        const FieldInfo* member = info->FindField(key);
        if (!member) return "unknown field \"" + key + "\" of " + info->name;
        std::string problem = ReadValue(ctx, *member->type, member->access(field), item, where);
        // Each level adds its own step in front, so a bad member inside an array of records reads
        // "element 2: speed: expected a number, found string".
        if (!problem.empty()) return key + ": " + problem;
      }
      return {};
    }
    case FieldKind::Array: {
      if (!value.is_array()) return wrong("an array");
      // The array gets its full size before the first element is read. A reference element leaves
      // its address in ctx.refs, and growing the array afterwards could move it. Indices below the
      // old size keep their old contents until they are read.
      type.array.resize(field, value.size());
      for (size_t i = 0; i < value.size(); ++i) {
        std::string problem =
            ReadValue(ctx, *type.element, type.array.at(field, i), value[i], where);
        if (!problem.empty()) return "element " + std::to_string(i) + ": " + problem;
      }
      return {};
    }
  }
  return "unsupported field";
}

// The first part of the path selects a root and the rest is searched below it: "Player/Gun/Muzzle"
// looks for "Gun/Muzzle" under "Player". Roots may share a name, so a failed search goes on with
// the next one; a path without a slash gives the first root of that name.
Transform* FindPath(const std::vector<SceneObject*>& roots, std::string_view path) {
  std::string_view first = path.substr(0, path.find('/'));
  for (SceneObject* root : roots) {
    if (root->name != first) continue;
    if (first.size() == path.size()) return &root->transform;
    if (Transform* found = root->transform.Find(path.substr(first.size() + 1))) return found;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------

class SceneBuilder {
 public:
  explicit SceneBuilder(BuildContext& ctx) : ctx_(ctx) {}

  // Makes one object and, recursively, its children. Null means failure with the reason in
  // ctx_.error, and the callers stop at once. The path follows the nesting in the file and serves
  // error messages.
  SceneObject* Build(const json& spec, SceneObject* parent, const std::string& parentPath) {
    if (!spec.is_object()) return Fail(parentPath + "/?", "an object must be a JSON object");
    std::string name = spec.value("name", std::string("Object"));
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    static const char* const kKeys[] = {"name",     "tag",        "layer", "active",   "static",
                                        "position", "rotation",   "scale", "template", "behaviours",
                                        "children", "persistent", "parent"};
    // Refusing unknown keys turns a misspelt one into an error instead of a setting that silently
    // has no effect. A new key must be added to kKeys as well as to the code that reads it.
    for (const auto& [key, unused] : spec.items()) {
      bool known = false;
      for (const char* allowed : kKeys) known |= key == allowed;
      if (!known) return Fail(path, "unknown key \"" + key + "\"");
    }

    SceneObject* object = nullptr;
    if (spec.contains("template")) {
      if (!spec["template"].is_string()) return Fail(path, "\"template\" must be a name");
      std::string templateName = spec["template"].get<std::string>();
      const SceneObject* original = ctx_.world.Template(templateName);
      if (!original) return Fail(path, "unknown template \"" + templateName + "\"");
      object = &SceneLoader::CopyTree(ctx_.world, *original, ctx_.asTemplate);
      // A copy keeps the template's own name unless the entry gives one.
      if (spec.contains("name")) object->name = name;
    } else {
      object = &NewObject(name);
    }
    // The object is attached before any later step can fail. Discard is given the roots alone, so
    // a half-built object has to be a root or hang below one by then.
    if (parent) {
      object->transform.SetParent(&parent->transform, false);
    } else {
      ctx_.roots.push_back(object);
    }
    // "parent": a path below the enclosing object, so a scene can hang objects deep inside an
    // instanced template (weapons in the player's hands).
    if (spec.contains("parent")) {
      if (!parent)
        return Fail(path, "\"parent\" is for children: a path below the enclosing object");
      if (!spec["parent"].is_string()) return Fail(path, "\"parent\" must be a path");
      std::string mountPath = spec["parent"].get<std::string>();
      // The path starts below the enclosing object and leaves out its name: inside "Player",
      // "Arm/Hand" means Player/Arm/Hand. Objects of an instanced template can be found because
      // the copy was made before the children are built.
      Transform* mount = parent->transform.Find(mountPath);
      if (!mount) return Fail(path, "no object \"" + mountPath + "\" below \"" + parentPath + "\"");
      object->transform.SetParent(mount, false);
    }

    // The object's own values and behaviours are read after the template copy, so what the entry
    // says replaces what came from the template.
    if (!ReadObjectFields(*object, spec, path)) return nullptr;
    if (spec.contains("behaviours") && !ReadBehaviours(*object, spec["behaviours"], path))
      return nullptr;
    if (spec.contains("children")) {
      const json& children = spec["children"];
      if (!children.is_array()) return Fail(path, "\"children\" must be an array");
      for (const json& child : children)
        if (!Build(child, object, path)) return nullptr;
    }
    return object;
  }

  // The classes' own checks, on every behaviour built, once references are set.
  bool RunLoadChecks() {
    for (SceneObject* root : ctx_.roots)
      if (!CheckTree(*root, ctx_.asTemplate ? std::string() : root->name)) return false;
    return true;
  }

  // Runs once the whole tree exists and writes the final handles into the noted fields. A target
  // is either "template:Name" or a path: in a scene the path starts with a root's name, in a
  // template it starts below the root and "." is the root itself.
  bool ResolveRefs() {
    for (const PendingRef& ref : ctx_.refs) {
      SceneObject* target = nullptr;
      const std::string prefix = "template:";
      if (ref.target.rfind(prefix, 0) == 0) {
        std::string templateName = ref.target.substr(prefix.size());
        if (ctx_.asTemplate && templateName == ctx_.templateName) {
          // A template may refer to itself, as a thing that spawns its own kind does. LoadTemplate
          // has not returned yet, so the tree being built stands in for the finished template.
          target = ctx_.roots.empty() ? nullptr : ctx_.roots.front();
        } else {
          // The cast lets all branches share one pointer. The target is asked for handles here and
          // isn't altered.
          target = const_cast<SceneObject*>(ctx_.world.Template(templateName));
        }
        if (!target) return Fail(ref.where, "unknown template \"" + templateName + "\"");
      } else if (ctx_.asTemplate) {
        SceneObject* root = ctx_.roots.front();
        Transform* found = ref.target == "." ? &root->transform : root->transform.Find(ref.target);
        if (!found) return Fail(ref.where, "no object \"" + ref.target + "\" in this template");
        target = &found->Owner();
      } else {
        // The search covers the roots of this build, so a scene file can't name objects that came
        // from another scene.
        Transform* found = FindPath(ctx_.roots, ref.target);
        if (!found) return Fail(ref.where, "no object \"" + ref.target + "\" in this scene");
        target = &found->Owner();
      }
      Handle handle = target->GetHandle();
      if (ref.type->kind == FieldKind::BehaviourRef) {
        // A behaviour field stores the handle of the behaviour and not that of its object, so the
        // object must have one of the wanted class.
        const ClassInfo* wanted = *ref.type->refClass;
        Behaviour* behaviour = wanted ? target->GetBehaviour(*wanted) : nullptr;
        if (!behaviour)
          return Fail(ref.where, "object \"" + ref.target + "\" has no " +
                                     (wanted ? wanted->name : std::string("such behaviour")));
        handle = behaviour->GetHandle();
      }
      *static_cast<Handle*>(ref.field) = handle;
    }
    return true;
  }

  // Walks the tree depth first and stops at the first problem. In a template the root is passed
  // with an empty path: its own name is used in the message, while a child is reported as "Muzzle"
  // and not "Gun/Muzzle", the same form that references in templates use.
  bool CheckTree(const SceneObject& object, const std::string& path) {
    for (const Behaviour* behaviour : object.Behaviours()) {
      const ClassInfo& type = behaviour->Class();
      if (!type.loadCheck) continue;
      // The class's check can name the field at fault here. If it stays empty, Where leaves that
      // part out.
      std::string field;
      std::string problem = type.loadCheck(*behaviour, field);
      if (!problem.empty())
        return Fail(Where(ctx_, path.empty() ? object.name : path, type.name, field), problem), false;
    }
    for (const Transform* child : object.transform.Children()) {
      const std::string& name = child->Owner().name;
      if (!CheckTree(child->Owner(), path.empty() ? name : path + "/" + name)) return false;
    }
    return true;
  }

  // Keeps the first error and ignores later ones. Callers pass either a bare object path or a
  // location made by Where; the leading file name tells them apart, so the file isn't written
  // twice. The null result lets Build return it directly, and it converts to false in the
  // functions that return bool.
  SceneObject* Fail(const std::string& where, const std::string& problem) {
    if (ctx_.error.empty()) {
      ctx_.error = where.rfind(ctx_.file, 0) == 0 ? where + ": " + problem
                                                  : Where(ctx_, where) + ": " + problem;
    }
    return nullptr;
  }

 private:
  SceneObject& NewObject(const std::string& name);

  bool ReadObjectFields(SceneObject& object, const json& spec, const std::string& path) {
    // An absent key counts as success and leaves the output untouched, which is why the locals
    // below start from the object's present values. On a template copy, the settings that the
    // entry doesn't mention thus survive.
    auto field = [&](const char* key, const TypeDesc* type, void* out) {
      if (!spec.contains(key)) return true;
      std::string problem = ReadValue(ctx_, *type, out, spec[key], path);
      if (problem.empty()) return true;
      Fail(path, std::string(key) + ": " + problem);
      return false;
    };
    std::string tag(object.tag.Text());
    bool active = object.ActiveSelf();
    Vec3 position = object.transform.LocalPosition();
    Vec3 scale = object.transform.LocalScale();
    Quat rotation = object.transform.LocalRotation();
    // Persistence doesn't start from the object's present value: it is false unless this very
    // entry sets it.
    bool persistent = false;
    if (spec.contains("layer") && spec["layer"].is_string()) {
      // This is the one layer accepted by name. The others are given as numbers.
      if (spec["layer"] != "Ignore Raycast") return Fail(path, "unknown layer name"), false;
      object.layer = 2;
    } else if (!field("layer", TypeOf<int>(), &object.layer)) {
      return false;
    }
    if (!field("tag", TypeOf<std::string>(), &tag) || !field("active", TypeOf<bool>(), &active) ||
        !field("static", TypeOf<bool>(), &object.isStatic) ||
        !field("position", TypeOf<Vec3>(), &position) ||
        !field("rotation", TypeOf<Quat>(), &rotation) || !field("scale", TypeOf<Vec3>(), &scale) ||
        !field("persistent", TypeOf<bool>(), &persistent))
      return false;
    // The number is already in the object at this point, but a failure here makes the caller
    // discard the whole tree.
    if (object.layer < 0 || object.layer > 31) return Fail(path, "layer must be 0 to 31"), false;
    object.tag = Name(tag);
    object.activeSelf_ = active;
    object.persistent_ = persistent;
    object.transform.SetLocalPosition(position);
    object.transform.SetLocalRotation(rotation);
    object.transform.SetLocalScale(scale);
    return true;
  }

  bool ReadBehaviours(SceneObject& object, const json& list, const std::string& path) {
    if (!list.is_array()) return Fail(path, "\"behaviours\" must be an array"), false;
    for (const json& entry : list) {
      if (!entry.is_object() || !entry.contains("class") || !entry["class"].is_string())
        return Fail(path, "each behaviour needs a \"class\" name"), false;
      std::string className = entry["class"].get<std::string>();
      const ClassInfo* type = Reflection::FindClass(className);
      if (!type) return Fail(Where(ctx_, path, className), "unknown class"), false;
      // A class without a create function can't be instantiated, so it is refused before
      // AddBehaviour needs one.
      if (!type->create) return Fail(Where(ctx_, path, className), "class is abstract"), false;
      // On a template copy, an entry of a class the copy already has sets that one's fields.
      Behaviour* behaviour = object.GetBehaviour(*type);
      // GetBehaviour can return a behaviour whose class isn't the one named, so the class is
      // compared exactly. Otherwise the entry's fields would be looked up in one class and written
      // into an object of another.
      if (!behaviour || &behaviour->Class() != type) behaviour = object.AddBehaviour(*type);
      for (const auto& [key, value] : entry.items()) {
        // "class" and "enabled" are handled before the field lookup, so a reflected field with
        // either name could not be set from a file.
        if (key == "class") continue;
        if (key == "enabled") {
          if (!value.is_boolean())
            return Fail(Where(ctx_, path, className, key), "expected true or false"), false;
          behaviour->enabled_ = value.get<bool>();
          continue;
        }
        const FieldInfo* info = type->FindField(key);
        if (!info) return Fail(Where(ctx_, path, className, key), "unknown field"), false;
        std::string where = Where(ctx_, path, className, key);
        // The accessor receives the Behaviour pointer as void, here as in CopyTree. Passing a
        // pointer to the derived class instead could give it a different address.
        std::string problem =
            ReadValue(ctx_, *info->type, info->access(static_cast<void*>(behaviour)), value, where);
        // The check looks at the value just stored. A reference given as a path isn't resolved
        // yet, so rules about references belong in the class's loadCheck, which runs after
        // ResolveRefs.
        if (problem.empty() && info->check)
          if (const char* broken = info->check(info->access(static_cast<void*>(behaviour))))
            problem = broken;
        if (!problem.empty()) return Fail(where, problem), false;
      }
    }
    return true;
  }

  BuildContext& ctx_;
};

SceneObject& SceneBuilder::NewObject(const std::string& name) {
  return ctx_.world.NewObject(name, ctx_.asTemplate);
}

// ---------------------------------------------------------------------------------------

std::vector<std::string> SceneLoader::ReadSceneList(const std::string& assetsRoot) {
  std::string text;
  std::string path = assetsRoot + "/scenes.json";
  // A missing list gives an empty result without a log entry, unlike a file with the wrong
  // content.
  if (!ReadFile(path, text)) return {};
  // With exceptions turned off, broken JSON gives a discarded value. That isn't an object, so the
  // test below reports it together with a wrong layout.
  json document = json::parse(text, nullptr, false);
  std::vector<std::string> scenes;
  if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array()) {
    Log::Error(path + ": expected {\"scenes\": [\"scenes/file.json\", ...]}");
    return scenes;
  }
  // Entries that aren't strings are left out, which moves the later scenes up by one position.
  for (const json& entry : document["scenes"])
    if (entry.is_string()) scenes.push_back(entry.get<std::string>());
  return scenes;
}

// Works on the job alone and never touches the world, so it can run on another thread. Problems
// are stored in parseError for Stage to report. Progress ends at 0.9 on success and failure alike,
// since the objects have yet to be built.
static void ParseJob(SceneLoadJob& job) {
  std::string text;
  if (!ReadFile(job.path, text)) {
    job.parseError = job.path + ": can't be read";
    job.progress = 0.9f;
    return;
  }
  job.progress = 0.5f;
  job.document = json::parse(text, nullptr, false);
  if (job.document.is_discarded()) job.parseError = job.path + ": not valid JSON";
  job.progress = 0.9f;
}

std::unique_ptr<SceneLoadJob> SceneLoader::StartJob(const std::string& assetsRoot, int index,
                                                    const std::string& file, bool async) {
  auto job = std::make_unique<SceneLoadJob>();
  job->sceneIndex = index;
  // A negative index marks a file outside the scene list, whose path is used as given. Otherwise
  // the file is relative to the assets folder.
  job->path = index >= 0 ? assetsRoot + "/" + file : file;
  job->progress = 0.1f;
  if (async) {
    // The worker keeps a plain pointer. Moving the unique_ptr out of this function doesn't move
    // the job, but the job has to stay alive until parsing ends.
    SceneLoadJob* raw = job.get();
    job->parsing = std::async(std::launch::async, [raw] { ParseJob(*raw); });
  } else {
    ParseJob(*job);
  }
  return job;
}

bool SceneLoader::JobParsed(SceneLoadJob& job) {
  // The future is invalid for a job parsed on the spot, and also after get() has been called once,
  // so asking again is harmless.
  if (!job.parsing.valid()) return true;
  // A wait of zero seconds only polls, so the caller is never held up by a slow parse.
  if (job.parsing.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  job.parsing.get();
  return true;
}

void SceneLoader::Discard(World& world, std::vector<SceneObject*>& roots) {
  // For trees that were built but not adopted. The list is emptied afterwards so that no pointer
  // to a discarded object stays in it.
  for (SceneObject* root : roots) world.DiscardUnadopted(*root);
  roots.clear();
}

SceneObject* SceneLoader::Stage(World& world, SceneLoadJob& job, std::string& error) {
  // This collects a finished parse but doesn't wait for a running one. The caller of an async job
  // must first have seen JobParsed return true, since the lines below read what the worker writes.
  JobParsed(job);
  if (!job.parseError.empty()) {
    error = job.parseError;
    return nullptr;
  }
  BuildContext ctx{world, job.path, false, {}, {}, {}, {}};
  SceneBuilder builder(ctx);
  const json& document = job.document;
  if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
    error = job.path + ": expected {\"objects\": [...]}";
    return nullptr;
  }
  for (const json& spec : document["objects"])
    if (!builder.Build(spec, nullptr, "")) break;
  // The order matters: references need the complete tree, and the load checks may look at the
  // references. Each step runs only if the one before it succeeded.
  if (ctx.error.empty() && builder.ResolveRefs()) builder.RunLoadChecks();
  if (!ctx.error.empty()) {
    error = ctx.error;
    Discard(world, ctx.roots);
    return nullptr;
  }
  job.stagedRoots = ctx.roots;
  // A scene with an empty "objects" array also returns null, but leaves error untouched. Callers
  // have to look at error to tell this from a failure.
  return ctx.roots.empty() ? nullptr : ctx.roots.front();
}

void SceneLoader::Commit(World& world, SceneLoadJob& job) {
  world.AdoptAll(job.stagedRoots);
  // Once the world has adopted the roots, the job must not hold them any longer, or a second
  // Commit would hand them over again.
  job.stagedRoots.clear();
}

// The name "Bullet" leads to templates/Bullet.json below the assets folder. Such a file holds a
// single object and not an "objects" list, so the document goes straight to Build. On failure the
// result is null and error says why.
SceneObject* SceneLoader::LoadTemplate(World& world, std::string_view name, std::string& error) {
  std::string path = world.AssetsRoot() + "/templates/" + std::string(name) + ".json";
  std::string text;
  if (!ReadFile(path, text)) {
    error = "Template \"" + std::string(name) + "\" not found (" + path + ")";
    return nullptr;
  }
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    error = path + ": not valid JSON";
    return nullptr;
  }
  BuildContext ctx{world, path, true, std::string(name), {}, {}, {}};
  SceneBuilder builder(ctx);
  SceneObject* root = builder.Build(document, nullptr, "");
  if (root && ctx.error.empty() && builder.ResolveRefs()) builder.RunLoadChecks();
  if (!ctx.error.empty()) {
    error = ctx.error;
    Discard(world, ctx.roots);
    return nullptr;
  }
  return root;
}

// ---------------------------------------------------------------------------------------
// Copies

namespace {
using HandleMap = std::unordered_map<uint32_t, Handle>;  // by slot of the original

// Copies one value between two fields of the same type, going into records and arrays. Both sides
// must already be constructed, because it assigns to them.
void CopyValue(const TypeDesc& type, const void* from, void* to, const HandleMap& remap) {
  switch (type.kind) {
    case FieldKind::Bool:
      *static_cast<bool*>(to) = *static_cast<const bool*>(from);
      break;
    case FieldKind::Int:
    case FieldKind::Enum:
      *static_cast<int*>(to) = *static_cast<const int*>(from);
      break;
    case FieldKind::Float:
      *static_cast<float*>(to) = *static_cast<const float*>(from);
      break;
    case FieldKind::Double:
      *static_cast<double*>(to) = *static_cast<const double*>(from);
      break;
    case FieldKind::String:
      *static_cast<std::string*>(to) = *static_cast<const std::string*>(from);
      break;
    case FieldKind::Name:
      *static_cast<Name*>(to) = *static_cast<const Name*>(from);
      break;
    case FieldKind::Vec2:
      *static_cast<Vec2*>(to) = *static_cast<const Vec2*>(from);
      break;
    case FieldKind::Vec3:
      *static_cast<Vec3*>(to) = *static_cast<const Vec3*>(from);
      break;
    case FieldKind::Vec4:
      *static_cast<Vec4*>(to) = *static_cast<const Vec4*>(from);
      break;
    case FieldKind::Quat:
      *static_cast<Quat*>(to) = *static_cast<const Quat*>(from);
      break;
    case FieldKind::ObjectRef:
    case FieldKind::BehaviourRef: {
      Handle handle = *static_cast<const Handle*>(from);
      // A reference to something inside the copied tree is turned to its copy, and one that leads
      // outside keeps its target. If slot 12 was copied to slot 40, a field holding 12 gets the
      // handle of 40, while a field holding 7, which wasn't copied, still holds 7. Slot 0 is never
      // remapped.
      auto found = remap.find(handle.slot);
      bool inside = found != remap.end() && handle.slot != 0;
      *static_cast<Handle*>(to) = inside ? found->second : handle;
      break;
    }
    case FieldKind::Struct:
      for (const FieldInfo& field : (*type.structInfo)->fields)
        CopyValue(*field.type, field.Read(from), field.access(to), remap);
      break;
    case FieldKind::Array: {
      size_t count = type.array.size(from);
      // The target takes the source's length first, so elements that it had beyond that are
      // dropped and every index below is valid.
      type.array.resize(to, count);
      for (size_t i = 0; i < count; ++i)
        CopyValue(*type.element, type.array.at(const_cast<void*>(from), i), type.array.at(to, i),
                  remap);
      break;
    }
  }
}
}  // namespace

// Works in two passes: the first makes all objects and behaviours and notes old and new handles,
// the second copies the fields. A field may refer to an object created later in the walk, so
// copying in a single pass would miss it in the map. The copy's root comes back without a parent.
SceneObject& SceneLoader::CopyTree(World& world, const SceneObject& original, bool asTemplate) {
  HandleMap remap;
  std::vector<std::pair<const Behaviour*, Behaviour*>> behaviours;
  auto copy = [&](auto& self, const SceneObject& from, SceneObject* parent) -> SceneObject& {
    SceneObject& to = world.NewObject(from.name, asTemplate);
    to.tag = from.tag;
    to.layer = from.layer;
    to.isStatic = from.isStatic;
    to.activeSelf_ = from.activeSelf_;
    to.transform.SetLocalPosition(from.transform.LocalPosition());
    to.transform.SetLocalRotation(from.transform.LocalRotation());
    to.transform.SetLocalScale(from.transform.LocalScale());
    if (parent) to.transform.SetParent(&parent->transform, false);
    // Objects and behaviours go into the same map, which relies on the two never using the same
    // slot number.
    remap[from.GetHandle().slot] = to.GetHandle();
    for (const Behaviour* behaviour : from.behaviours_) {
      // Destroyed behaviours that are still listed aren't copied, and with no entry in the map a
      // reference to one keeps the old handle.
      if (behaviour->destroyed_) continue;
      Behaviour* made = to.AddBehaviour(behaviour->Class());
      made->enabled_ = behaviour->enabled_;
      remap[behaviour->GetHandle().slot] = made->GetHandle();
      behaviours.emplace_back(behaviour, made);
    }
    for (const Transform* child : from.transform.Children()) self(self, child->Owner(), &to);
    return to;
  };
  SceneObject& root = copy(copy, original, nullptr);
  // By now the map is complete, so references work in both directions between parents, children
  // and siblings.
  for (auto [from, to] : behaviours)
    for (const FieldInfo& field : from->Class().fields)
      CopyValue(*field.type, field.Read(static_cast<const void*>(from)),
                field.access(static_cast<void*>(to)), remap);
  return root;
}

// ---------------------------------------------------------------------------------------
// Values as JSON text, for the report and --watch.

static json ValueToJson(const TypeDesc& type, const void* value) {
  switch (type.kind) {
    case FieldKind::Bool:
      return *static_cast<const bool*>(value);
    case FieldKind::Int:
      return *static_cast<const int*>(value);
    case FieldKind::Float:
      // The float is widened to a double, so 0.1f prints as 0.10000000149011612.
      return *static_cast<const float*>(value);
    case FieldKind::Double:
      return *static_cast<const double*>(value);
    case FieldKind::String:
      return *static_cast<const std::string*>(value);
    case FieldKind::Name:
      return std::string(static_cast<const Name*>(value)->Text());
    case FieldKind::Vec2: {
      const Vec2& v = *static_cast<const Vec2*>(value);
      return json::array({v.x, v.y});
    }
    case FieldKind::Vec3: {
      const Vec3& v = *static_cast<const Vec3*>(value);
      return json::array({v.x, v.y, v.z});
    }
    case FieldKind::Vec4: {
      const Vec4& v = *static_cast<const Vec4*>(value);
      return json::array({v.x, v.y, v.z, v.w});
    }
    case FieldKind::Quat: {
      // Files hold rotations as Euler angles, so the report shows them in the same form.
      Vec3 euler = Math::EulerAngles(*static_cast<const Quat*>(value));
      return json::array({euler.x, euler.y, euler.z});
    }
    case FieldKind::Enum: {
      int number = *static_cast<const int*>(value);
      const EnumInfo* info = *type.enumInfo;
      // A value without a member name is printed as its number, which ReadValue also accepts.
      const char* member = info ? info->NameOf(number) : nullptr;
      return member ? json(member) : json(number);
    }
    case FieldKind::ObjectRef:
    case FieldKind::BehaviourRef: {
      Handle handle = *static_cast<const Handle*>(value);
      // The handle may belong to an object or to a behaviour, so both lookups are tried. A
      // behaviour is shown by the name of its object, and a handle that resolves to neither prints
      // null.
      SceneObject* object = Handles::ResolveObject(handle);
      if (!object)
        if (Behaviour* behaviour = Handles::ResolveBehaviour(handle)) object = &behaviour->Owner();
      return object ? json(object->name) : json(nullptr);
    }
    case FieldKind::Struct: {
      json out = json::object();
      for (const FieldInfo& field : (*type.structInfo)->fields)
        out[std::string(field.name.Text())] = ValueToJson(*field.type, field.Read(value));
      return out;
    }
    case FieldKind::Array: {
      json out = json::array();
      for (size_t i = 0; i < type.array.size(value); ++i)
        out.push_back(ValueToJson(*type.element, type.array.at(const_cast<void*>(value), i)));
      return out;
    }
  }
  // Reached for a kind that has no case above, which then prints as null.
  return nullptr;
}

std::string FieldValueText(const TypeDesc& type, const void* value) {
  // Without an indent argument dump writes everything on one line. Strings keep their quotes, so
  // the text "5" can be told from the number 5.
  return ValueToJson(type, value).dump();
}
