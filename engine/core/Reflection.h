/*
 * Turns classes, records and enums into tables that can be used at run time without knowing their
 * C++ types. RegisterClass starts a ClassInfo from the base's entries, lets T::Reflect append
 * fields and operations through a ClassBuilder, then has FinishClass index them. Templates produce
 * a plain function for each member, so a field is reached through FieldInfo::access and a method
 * through OperationInfo::invoke. Type descriptions hold the address of a tag pointer, which stays
 * null until that type is registered, so registration must be complete before those pointers are
 * followed.
 */
#pragma once
// The reflection table. Each behaviour class registers once, beside its definition, its name,
// its fields and its public operations:
//
//   void Rocket::Reflect(ClassBuilder<Rocket>& c) {
//     c.Field<&Rocket::speed>("speed").Operation<&Rocket::SetUp>("SetUp");
//   }
//   ... RegisterClass<Rocket>("Rocket");  // in the folder's registration list
//
// The same table serves scene loading, by-name messages, delayed calls, UI bindings, clip
// events, host callbacks, --watch and tests. Plain records (level rows and the like) register
// the same way with RegisterStruct.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/MessageArg.h"
#include "engine/core/Name.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

struct ClassInfo;
struct StructInfo;
struct EnumInfo;

enum class FieldKind {
  Bool,
  Int,
  Float,
  Double,
  String,
  Name,
  Vec2,
  Vec3,
  Vec4,
  Quat,
  Enum,
  ObjectRef,
  BehaviourRef,
  Struct,
  Array,
};

// Lets code that knows only a TypeDesc work on a std::vector of unknown element type. A pointer
// from `at` lasts until the vector is next resized, and the index is not checked against the size.
struct ArrayOps {
  size_t (*size)(const void* vector);
  void (*resize)(void* vector, size_t count);
  void* (*at)(void* vector, size_t index);
};

// Describes a field's type; `kind` decides which of the other members are set. The infos are
// reached through a pointer to a pointer, because a field's class, enum or record may be
// registered after the description is built.
struct TypeDesc {
  FieldKind kind;
  const ClassInfo* const* refClass = nullptr;  // BehaviourRef: the class (filled at registration)
  const EnumInfo* const* enumInfo = nullptr;   // Enum
  const StructInfo* const* structInfo = nullptr;  // Struct
  const TypeDesc* element = nullptr;              // Array
  ArrayOps array{};
};

// A rule a loaded value must keep: nullptr when the value at `value` is fine, else what is wrong.
using FieldCheck = const char* (*)(const void* value);

struct FieldInfo {
  Name name;
  const TypeDesc* type;
  // For a behaviour, the address passed must be that of its Behaviour part, because AccessField
  // casts it back to Behaviour* first. Passing the address of a subclass directly could be off
  // when it has several bases.
  void* (*access)(void* owner);  // owner: the Behaviour* (as void*) or the record
  FieldCheck check = nullptr;    // scene data breaking it stops the load
  const void* Read(const void* owner) const { return access(const_cast<void*>(owner)); }
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> members;
  const char* NameOf(int value) const;
  bool ValueOf(std::string_view member, int& value) const;
};

struct StructInfo {
  std::string name;
  std::vector<FieldInfo> fields;
  const FieldInfo* FindField(std::string_view fieldName) const;
};

enum class ParamKind { None, Int, Float, Double, Bool, FloatArray, String, Object };

struct OperationInfo {
  Name name;
  ParamKind param = ParamKind::None;
  bool isRoutine = false;
  // Converts the argument and calls the method. `self` must be of the class that owns the
  // operation, or derived from it, since the cast inside is unchecked.
  void (*invoke)(Behaviour& self, const MessageArg& argument, const OperationInfo& operation);
};

struct ClassInfo {
  std::string name;
  Name nameId;
  const ClassInfo* base = nullptr;
  // Stays null for an abstract class, so test it before calling. The caller receives an object
  // made with new.
  Behaviour* (*create)() = nullptr;
  uint32_t hooks = 0;
  std::vector<FieldInfo> fields;          // inherited ones first
  std::vector<OperationInfo> operations;  // own and inherited; an override replaces by name
  std::vector<const ClassInfo*> lineage;  // root first, this class last
  // Tuning or wiring a behaviour cannot work with, asked once the scene or template holding it
  // has been read and its references set: an empty answer passes; otherwise the load stops,
  // naming the object, the class, the field the check puts in `field` and the answer.
  std::string (*loadCheck)(const Behaviour& self, std::string& field) = nullptr;

  // Takes one comparison however deep the hierarchy is, as a class always sits at the same depth
  // in the lineage of its descendants. With lineages {Behaviour, A} and {Behaviour, A, B},
  // B.IsA(A) looks at depth 1 and finds A, while A.IsA(B) asks for depth 2, past its end, and
  // fails.
  bool IsA(const ClassInfo& other) const {
    size_t depth = other.lineage.size() - 1;
    return depth < lineage.size() && lineage[depth] == &other;
  }
  const FieldInfo* FindField(std::string_view fieldName) const;
  // Array lookup by interned id: dispatch never compares strings.
  const OperationInfo* FindOperation(Name operation) const {
    size_t id = size_t(operation.Id());
    return id < dispatch.size() ? dispatch[id] : nullptr;
  }
  // Indexed by Name id, with null where the class has no such operation. Entries point into
  // `operations`, so copying a finished ClassInfo would leave the copy pointing at the original's
  // vector.
  std::vector<const OperationInfo*> dispatch;
};

namespace Reflection {
const ClassInfo* FindClass(std::string_view name);
const StructInfo* FindStruct(std::string_view name);
const std::vector<const ClassInfo*>& Classes();
// Registration internals used by the templates below.
ClassInfo& NewClass(std::string_view name, const ClassInfo* base);
void FinishClass(ClassInfo& info);
StructInfo& NewStruct(std::string_view name);
EnumInfo& NewEnum(std::string_view name);
const ClassInfo& BehaviourClass();
}  // namespace Reflection

template <class T>
struct StructTag {
  // Null until RegisterStruct<T> has run. TypeOf stores this variable's address, so a later
  // registration shows up in descriptions already made.
  static inline const StructInfo* info = nullptr;
};
template <class T>
struct EnumTag {
  static inline const EnumInfo* info = nullptr;
};

namespace ReflectionDetail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class V>
ArrayOps MakeArrayOps() {
  // None of these lambdas captures anything, which is what lets them convert to the plain function
  // pointers in ArrayOps.
  return {[](const void* v) { return static_cast<const V*>(v)->size(); },
          [](void* v, size_t n) { static_cast<V*>(v)->resize(n); },
          [](void* v, size_t i) -> void* { return &(*static_cast<V*>(v))[i]; }};
}
}  // namespace ReflectionDetail

template <class T>
const TypeDesc* TypeOf() {
  using namespace ReflectionDetail;
  // Built once per type and kept for good, so fields of the same type share one description and
  // the pointer can be stored freely.
  static const TypeDesc desc = [] {
    TypeDesc d{FieldKind::Int};
    if constexpr (std::is_same_v<T, bool>)
      d.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<T, int>)
      d.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<T, float>)
      d.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<T, double>)
      d.kind = FieldKind::Double;
    else if constexpr (std::is_same_v<T, std::string>)
      d.kind = FieldKind::String;
    else if constexpr (std::is_same_v<T, Name>)
      d.kind = FieldKind::Name;
    else if constexpr (std::is_same_v<T, Vec2>)
      d.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<T, Vec3>)
      d.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<T, Vec4>)
      d.kind = FieldKind::Vec4;
    else if constexpr (std::is_same_v<T, Quat>)
      d.kind = FieldKind::Quat;
    else if constexpr (std::is_enum_v<T>) {
      // EnumInfo keeps member values as int, and the size match lets an enum field be handled as
      // one.
      static_assert(sizeof(T) == sizeof(int), "reflected enums are int-sized");
      d.kind = FieldKind::Enum;
      d.enumInfo = &EnumTag<T>::info;
    } else if constexpr (IsRef<T>::value) {
      using Target = typename IsRef<T>::Target;
      // An object and a behaviour resolve through different members of a handle's slot, so they
      // need separate kinds.
      if constexpr (std::is_same_v<Target, SceneObject>) {
        d.kind = FieldKind::ObjectRef;
      } else {
        d.kind = FieldKind::BehaviourRef;
        d.refClass = &ClassTag<Target>::info;
      }
    } else if constexpr (IsVector<T>::value) {
      d.kind = FieldKind::Array;
      // Recursion handles nesting: a vector of vectors of float gives Array, Array, Float.
      d.element = TypeOf<typename IsVector<T>::Element>();
      d.array = MakeArrayOps<T>();
    } else {
      static_assert(std::is_class_v<T>, "unsupported field type");
      d.kind = FieldKind::Struct;
      d.structInfo = &StructTag<T>::info;
    }
    return d;
  }();
  return &desc;
}

namespace ReflectionDetail {
template <class C, class R, class... A>
struct MethodSignature {
  using Class = C;
  using Result = R;
  // The void added to the tuple below keeps First valid for a method without parameters. Decay
  // strips references and const, so a `const std::string&` parameter is treated as std::string.
  static constexpr size_t arity = sizeof...(A);
  using First = std::tuple_element_t<0, std::tuple<std::decay_t<A>..., void>>;
};
// Declared without a body, since it is used only inside decltype to take a method pointer's type
// apart. The second overload accepts const methods.
template <class C, class R, class... A>
MethodSignature<C, R, A...> SignatureOf(R (C::*)(A...));
template <class C, class R, class... A>
MethodSignature<C, R, A...> SignatureOf(R (C::*)(A...) const);

// Numbers, strings and float arrays go through the conversions of MessageArg. A string_view or
// object parameter takes the stored member as it is, so a number sent to a string_view receiver
// arrives as empty text, while a std::string receiver gets its digits.
template <class P>
P ConvertArgument(const MessageArg& argument) {
  if constexpr (std::is_same_v<P, int>)
    return argument.AsInt();
  else if constexpr (std::is_same_v<P, float>)
    return argument.AsFloat();
  else if constexpr (std::is_same_v<P, double>)
    return argument.AsDouble();
  else if constexpr (std::is_same_v<P, bool>)
    return argument.AsBool();
  else if constexpr (std::is_same_v<P, std::string>)
    return argument.AsString();
  else if constexpr (std::is_same_v<P, std::string_view>)
    return argument.text;
  else if constexpr (std::is_same_v<P, std::vector<float>>)
    return argument.AsFloatArray();
  else if constexpr (std::is_enum_v<P>)
    return P(argument.AsInt());
  else if constexpr (std::is_same_v<P, SceneObject*>)
    return argument.object;
  else
    static_assert(sizeof(P) == 0, "unsupported operation parameter");
}

// Enums count as Int, matching the conversion above. The last branch covers std::string and
// std::string_view; other types are stopped by the static_assert in ConvertArgument once
// InvokeOperation is instantiated.
template <class P>
constexpr ParamKind ParamKindOf() {
  if constexpr (std::is_same_v<P, void>)
    return ParamKind::None;
  else if constexpr (std::is_same_v<P, int> || std::is_enum_v<P>)
    return ParamKind::Int;
  else if constexpr (std::is_same_v<P, float>)
    return ParamKind::Float;
  else if constexpr (std::is_same_v<P, double>)
    return ParamKind::Double;
  else if constexpr (std::is_same_v<P, bool>)
    return ParamKind::Bool;
  else if constexpr (std::is_same_v<P, std::vector<float>>)
    return ParamKind::FloatArray;
  else if constexpr (std::is_same_v<P, SceneObject*>)
    return ParamKind::Object;
  else
    return ParamKind::String;
}

void StartNamedRoutine(Behaviour& self, Routine routine, Name name);

template <auto Method>
void InvokeOperation(Behaviour& self, const MessageArg& argument, const OperationInfo& operation) {
  using Signature = decltype(SignatureOf(Method));
  // The cast has no run-time check. It holds when the operation came from the receiver's own class
  // table, as in DeliverTo, because that table contains only operations of the class and its
  // bases.
  auto& receiver = static_cast<typename Signature::Class&>(self);
  // At most one value is ever passed, so registering a method with two or more parameters does not
  // compile.
  auto call = [&]() {
    if constexpr (Signature::arity == 0) {
      return (receiver.*Method)();
    } else {
      return (receiver.*Method)(ConvertArgument<typename Signature::First>(argument));
    }
  };
  // A Routine result is passed on under the operation's name; any other result is discarded.
  if constexpr (std::is_same_v<typename Signature::Result, Routine>) {
    StartNamedRoutine(self, call(), operation.name);
  } else {
    (void)operation;
    call();
  }
}

template <class Owner, bool kIsBehaviour, auto Member>
void* AccessField(void* owner) {
  // The void* was made from a Behaviour*, so it must return to that type before the downcast,
  // which then adjusts the address if the base is not at the start of the object.
  if constexpr (kIsBehaviour) {
    return &(static_cast<Owner*>(static_cast<Behaviour*>(owner))->*Member);
  } else {
    return &(static_cast<Owner*>(owner)->*Member);
  }
}

template <class M>
struct MemberType;
template <class C, class F>
struct MemberType<F C::*> {
  using Type = F;
};
}  // namespace ReflectionDetail

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}
  template <auto Member>
  ClassBuilder& Field(std::string_view name, FieldCheck check = nullptr) {
    using F = typename ReflectionDetail::MemberType<decltype(Member)>::Type;
    // Fields are appended after the inherited ones and are not merged by name as operations are.
    // Give each a name the bases do not use, because FindField stops at the first match.
    info_.fields.push_back(
        {Name(name), TypeOf<F>(), &ReflectionDetail::AccessField<T, true, Member>, check});
    return *this;
  }
  template <auto Method>
  ClassBuilder& Operation(std::string_view name) {
    using Signature = decltype(ReflectionDetail::SignatureOf(Method));
    constexpr ParamKind param = Signature::arity == 0
                                    ? ParamKind::None
                                    : ReflectionDetail::ParamKindOf<typename Signature::First>();
    // A repeated name is accepted here and settled later by FinishClass, where the last
    // declaration wins. That is how a subclass overrides an inherited operation.
    info_.operations.push_back({Name(name), param,
                                std::is_same_v<typename Signature::Result, Routine>,
                                &ReflectionDetail::InvokeOperation<Method>});
    return *this;
  }
  // `Method` is `std::string T::Name(std::string& field) const`: see ClassInfo::loadCheck.
  template <auto Method>
  ClassBuilder& LoadCheck() {
    // Replaces a check copied from the base; it does not run both. A subclass that still needs the
    // base's rules must call them from its own method.
    info_.loadCheck = [](const Behaviour& self, std::string& field) {
      return (static_cast<const T&>(self).*Method)(field);
    };
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T>
class StructBuilder {
 public:
  explicit StructBuilder(StructInfo& info) : info_(info) {}
  template <auto Member>
  StructBuilder& Field(std::string_view name) {
    using F = typename ReflectionDetail::MemberType<decltype(Member)>::Type;
    // The false makes AccessField treat the owner as the record itself, with no step through
    // Behaviour. No check is given, so it stays null.
    info_.fields.push_back(
        {Name(name), TypeOf<F>(), &ReflectionDetail::AccessField<T, false, Member>});
    return *this;
  }

 private:
  StructInfo& info_;
};

// Sets one bit for each hook that T or a class between it and Behaviour declares. The hooks must
// be accessible here and not overloaded, or taking their address fails to compile.
template <class T>
constexpr uint32_t HookMaskOf() {
  uint32_t mask = 0;
  auto overridden = [](auto derived, auto base) {
    // The type of &T::Update names the class that declares Update. If nobody redeclares it, that
    // is Behaviour and the types match; if T does, they differ and the bit is set.
    return !std::is_same_v<decltype(derived), decltype(base)>;
  };
  if (overridden(&T::Awake, &Behaviour::Awake)) mask |= kHookAwake;
  if (overridden(&T::OnEnable, &Behaviour::OnEnable)) mask |= kHookOnEnable;
  if (overridden(&T::OnDisable, &Behaviour::OnDisable)) mask |= kHookOnDisable;
  if (overridden(&T::Start, &Behaviour::Start)) mask |= kHookStart;
  if (overridden(&T::Update, &Behaviour::Update)) mask |= kHookUpdate;
  if (overridden(&T::LateUpdate, &Behaviour::LateUpdate)) mask |= kHookLateUpdate;
  if (overridden(&T::FixedUpdate, &Behaviour::FixedUpdate)) mask |= kHookFixedUpdate;
  if (overridden(&T::OnCollisionEnter, &Behaviour::OnCollisionEnter)) mask |= kHookCollisionEnter;
  if (overridden(&T::OnCollisionStay, &Behaviour::OnCollisionStay)) mask |= kHookCollisionStay;
  if (overridden(&T::OnCollisionExit, &Behaviour::OnCollisionExit)) mask |= kHookCollisionExit;
  if (overridden(&T::OnTriggerEnter, &Behaviour::OnTriggerEnter)) mask |= kHookTriggerEnter;
  if (overridden(&T::OnTriggerStay, &Behaviour::OnTriggerStay)) mask |= kHookTriggerStay;
  if (overridden(&T::OnTriggerExit, &Behaviour::OnTriggerExit)) mask |= kHookTriggerExit;
  if (overridden(&T::OnControllerColliderHit, &Behaviour::OnControllerColliderHit))
    mask |= kHookControllerHit;
  if (overridden(&T::OnGUI, &Behaviour::OnGUI)) mask |= kHookOnGUI;
  if (overridden(&T::OnDestroy, &Behaviour::OnDestroy)) mask |= kHookOnDestroy;
  return mask;
}

// Registers T (derived from Base, which is registered first) under `name`. T provides
// `static void Reflect(ClassBuilder<T>&)`; a class with nothing to declare may omit it.
template <class T, class Base = Behaviour>
void RegisterClass(std::string_view name) {
  static_assert(std::is_base_of_v<Behaviour, T>);
  // A second registration of T does nothing, even under another name.
  if (ClassTag<T>::info) return;
  // If Base were not registered yet its tag would be null, and T would silently start without the
  // inherited fields, operations and lineage.
  const ClassInfo* base =
      std::is_same_v<Base, Behaviour> ? &Reflection::BehaviourClass() : ClassTag<Base>::info;
  ClassInfo& info = Reflection::NewClass(name, base);
  if constexpr (!std::is_abstract_v<T>) info.create = []() -> Behaviour* { return new T(); };
  info.hooks = HookMaskOf<T>() | (base ? base->hooks : 0);
  // A T that merely inherits Reflect from its base is skipped too, because that function takes the
  // base's builder type. Its inherited entries were already copied by NewClass.
  if constexpr (requires(ClassBuilder<T> & builder) { T::Reflect(builder); }) {
    ClassBuilder<T> builder(info);
    T::Reflect(builder);
  }
  // Must follow Reflect: it sizes the dispatch table by the names interned so far and takes
  // pointers into the operations vector, which further additions could move.
  Reflection::FinishClass(info);
  // Set last, so a non-null tag means a finished class.
  ClassTag<T>::info = &info;
}

template <class T>
void RegisterStruct(std::string_view name) {
  if (StructTag<T>::info) return;
  StructInfo& info = Reflection::NewStruct(name);
  StructBuilder<T> builder(info);
  // Required here, unlike for classes: a record without Reflect does not compile.
  T::Reflect(builder);
  StructTag<T>::info = &info;
}

template <class E>
void RegisterEnum(std::string_view name, std::vector<std::pair<std::string, int>> members) {
  if (EnumTag<E>::info) return;
  EnumInfo& info = Reflection::NewEnum(name);
  // Order matters when two names share a value, because NameOf returns the first.
  info.members = std::move(members);
  EnumTag<E>::info = &info;
}

namespace FieldChecks {
// For float fields: a finite number of 0 or more.
const char* NonNegative(const void* value);
}  // namespace FieldChecks

// A field's value as JSON text (references as the target's name).
std::string FieldValueText(const TypeDesc& type, const void* value);

template <class T>
const ClassInfo& ClassOf() {
  // T must be registered already; until then the tag is null and there is nothing to refer to.
  return *ClassTag<T>::info;
}
