#include "engine/core/Messages.h"

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneObject.h"

namespace {
// Calls every receiver on one object; true if any answered. Receivers may remove objects or
// add behaviours while we walk, so removal is re-checked each step (memory of removed objects
// lives until the end of the frame, so the flags are safe to read).
bool DeliverTo(SceneObject& object, Name message, const MessageArg& argument) {
  if (!object.ActiveInHierarchy()) return false;
  bool answered = false;
  const std::vector<Behaviour*>& behaviours = object.Behaviours();
  for (size_t i = 0; i < behaviours.size() && !object.IsDestroyed(); ++i) {
    Behaviour& behaviour = *behaviours[i];
    const OperationInfo* operation = behaviour.Class().FindOperation(message);
    if (!operation || behaviour.IsDestroyed()) continue;
    operation->invoke(behaviour, argument, *operation);
    answered = true;
  }
  return answered;
}

void ReportUnanswered(Name message, const SceneObject& target, Receiver receiver) {
  if (receiver == Receiver::Required)
    Log::Error("Message \"" + std::string(message.Text()) + "\" sent to \"" + target.name +
               "\" has no receiver");
}

bool BroadcastFrom(SceneObject& object, Name message, const MessageArg& argument) {
  if (!object.ActiveInHierarchy()) return false;
  bool answered = DeliverTo(object, message, argument);
  // Receivers may reshape the tree: walk a snapshot of the children by handle.
  std::vector<Handle> children;
  for (Transform* child : object.transform.Children())
    children.push_back(child->Owner().GetHandle());
  for (Handle child : children)
    if (SceneObject* live = Handles::ResolveObject(child))
      answered |= BroadcastFrom(*live, message, argument);
  return answered;
}
}  // namespace

void SendMessage(SceneObject& target, Name message, const MessageArg& argument, Receiver receiver) {
  if (!DeliverTo(target, message, argument)) ReportUnanswered(message, target, receiver);
}

void SendMessageUpwards(SceneObject& target, Name message, const MessageArg& argument,
                        Receiver receiver) {
  bool answered = false;
  // An inactive object sends nothing on: its hit colliders are switched off with it.
  Handle next = target.ActiveInHierarchy() ? target.GetHandle() : Handle{};
  while (SceneObject* object = Handles::ResolveObject(next)) {
    answered |= DeliverTo(*object, message, argument);
    if (!Handles::ResolveObject(next)) break;
    Transform* parent = object->transform.Parent();
    next = parent ? parent->Owner().GetHandle() : Handle{};
  }
  if (!answered) ReportUnanswered(message, target, receiver);
}

void BroadcastMessage(SceneObject& target, Name message, const MessageArg& argument,
                      Receiver receiver) {
  if (!BroadcastFrom(target, message, argument)) ReportUnanswered(message, target, receiver);
}
