/*
 * Stores the registered classes, records and enums and looks them up by name. A class is built in
 * two steps: NewClass copies what the base has, and FinishClass, run after the class has added its
 * own entries, settles overrides and builds the dispatch table. Only then does the class appear in
 * the list that FindClass searches.
 */
#include "engine/core/Reflection.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace {
struct Registry {
  std::deque<ClassInfo> classes;  // deque: entries never move once registered
  std::deque<StructInfo> structs;
  std::deque<EnumInfo> enums;
  std::vector<const ClassInfo*> classList;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// The root of every lineage; has no fields and no operations.
const ClassInfo& MakeBehaviourClass() {
  ClassInfo& info = TheRegistry().classes.emplace_back();
  info.name = "Behaviour";
  info.nameId = Name("Behaviour");
  // The root sits at depth 0, which is the position IsA compares when asked about Behaviour.
  info.lineage = {&info};
  return info;
}
}  // namespace

const char* EnumInfo::NameOf(int value) const {
  // With two members of equal value, the first one listed gives the name.
  for (const auto& [member, memberValue] : members)
    if (memberValue == value) return member.c_str();
  return nullptr;
}

bool EnumInfo::ValueOf(std::string_view member, int& value) const {
  for (const auto& [memberName, memberValue] : members) {
    if (memberName == member) {
      value = memberValue;
      return true;
    }
  }
  return false;
}

const FieldInfo* StructInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields)
    if (field.name.Text() == fieldName) return &field;
  return nullptr;
}

const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields)
    if (field.name.Text() == fieldName) return &field;
  return nullptr;
}

namespace Reflection {

const ClassInfo& BehaviourClass() {
  static const ClassInfo& root = MakeBehaviourClass();
  return root;
}

ClassInfo& NewClass(std::string_view name, const ClassInfo* base) {
  ClassInfo& info = TheRegistry().classes.emplace_back();
  info.name = std::string(name);
  info.nameId = Name(name);
  info.base = base;
  if (base) {
    // Copies, not links: anything added to the base after this point does not reach the subclass,
    // so the base must be finished first.
    info.fields = base->fields;
    info.operations = base->operations;
    info.lineage = base->lineage;
    info.loadCheck = base->loadCheck;
  }
  info.lineage.push_back(&info);
  return info;
}

void FinishClass(ClassInfo& info) {
  // An operation declared again by a subclass replaces the inherited one of that name.
  std::vector<OperationInfo> merged;
  for (const OperationInfo& operation : info.operations) {
    auto same = [&](const OperationInfo& o) { return o.name == operation.name; };
    auto found = std::find_if(merged.begin(), merged.end(), same);
    // The replacement takes the inherited one's place in the order: base operations A and B
    // followed by a new A end up as the new A, then B.
    if (found != merged.end()) {
      *found = operation;
    } else {
      merged.push_back(operation);
    }
  }
  info.operations = std::move(merged);
  // One entry per name interned so far. A name interned later has an id past the end, which
  // FindOperation reads as no operation.
  info.dispatch.assign(size_t(Name::Count()), nullptr);
  // The table points into info.operations, so that vector must not change from here on.
  for (const OperationInfo& operation : info.operations)
    info.dispatch[size_t(operation.name.Id())] = &operation;
  TheRegistry().classList.push_back(&info);
}

StructInfo& NewStruct(std::string_view name) {
  StructInfo& info = TheRegistry().structs.emplace_back();
  info.name = std::string(name);
  return info;
}

EnumInfo& NewEnum(std::string_view name) {
  EnumInfo& info = TheRegistry().enums.emplace_back();
  info.name = std::string(name);
  return info;
}

const ClassInfo* FindClass(std::string_view name) {
  // The root made by MakeBehaviourClass is not put in this list, so neither this search nor
  // Classes() yields it.
  for (const ClassInfo* info : TheRegistry().classList)
    if (info->name == name) return info;
  return nullptr;
}

const StructInfo* FindStruct(std::string_view name) {
  for (const StructInfo& info : TheRegistry().structs)
    if (info.name == name) return &info;
  return nullptr;
}

const std::vector<const ClassInfo*>& Classes() {
  return TheRegistry().classList;
}

}  // namespace Reflection

const char* FieldChecks::NonNegative(const void* value) {
  // The value must be a float; NaN and infinity are refused along with negative numbers.
  float number = *static_cast<const float*>(value);
  return std::isfinite(number) && number >= 0.0f ? nullptr : "expected a number of 0 or more";
}
