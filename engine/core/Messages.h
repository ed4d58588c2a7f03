#pragma once
// By-name messages. Delivery is synchronous; on each object every behaviour whose class has an
// operation of that name is called, in attach order. A no-parameter receiver drops the
// argument; a routine receiver is started. Inactive objects receive nothing.
#include "engine/core/MessageArg.h"
#include "engine/core/Name.h"

class SceneObject;

enum class Receiver { Required, NotRequired };

// The target object only.
void SendMessage(SceneObject& target, Name message, const MessageArg& argument = {},
                 Receiver receiver = Receiver::Required);
// The target, then its parent, then each further ancestor up to the root.
void SendMessageUpwards(SceneObject& target, Name message, const MessageArg& argument = {},
                        Receiver receiver = Receiver::Required);
// The target and every object below it (depth first, children in order).
void BroadcastMessage(SceneObject& target, Name message, const MessageArg& argument = {},
                      Receiver receiver = Receiver::Required);
