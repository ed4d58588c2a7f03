#include "game/flow/GameFlow.h"

#include "engine/core/Reflection.h"
#include "game/flow/HostBridge.h"

void RegisterGameFlowClasses() {
  RegisterClass<ADController>("ADController");
  RegisterClass<guanggao>("guanggao");
  RegisterClass<QudaoScript>("QudaoScript");
}
