/*
 * Registers the flow classes for reflection under the names given as strings. Levels goes in as a
 * struct ahead of LevelManager, whose m_levels field holds a list of them.
 */
#include "game/flow/GameFlow.h"

#include "engine/core/Reflection.h"
#include "game/flow/HostBridge.h"
#include "game/flow/LevelManager.h"
#include "game/flow/MainmenuManager.h"

void RegisterGameFlowClasses() {
  RegisterClass<ADController>("ADController");
  RegisterClass<guanggao>("guanggao");
  RegisterClass<QudaoScript>("QudaoScript");
  RegisterStruct<Levels>("Levels");
  RegisterClass<LevelManager>("LevelManager");
  RegisterClass<ReloadCurrentLevelNew>("ReloadCurrentLevelNew");
  RegisterClass<TargetCeShi>("TargetCeShi");
  RegisterClass<renwu>("renwu");
  RegisterClass<DontDestroy>("DontDestroy");
  RegisterClass<MainmenuManager>("MainmenuManager");
}
