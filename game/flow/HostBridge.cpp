/*
 * Passes the game's requests to the host as bare method names through CallHost. Interstitial
 * requests go through one ADController that is created on demand, while the support buttons call
 * the host directly. QudaoReward works the other way round: it takes a string and changes the
 * support button.
 */
#include "game/flow/HostBridge.h"

#include "engine/core/Log.h"
#include "engine/core/Messages.h"
#include "engine/core/World.h"
#include "engine/host/Host.h"

Ref<ADController> ADController::instance;

void CallHost(const char* method) {
  Host::CallCurrent(method);
}

ADController& ADController::Instance() {
  if (ADController* existing = instance.Get()) return *existing;
  Log::Info("初始化");
  World& world = World::Current();
  SceneObject& object = world.CreateObject("AndroidObj");
  // Kept across scene loads because the menu and the levels share this one instance.
  world.DontDestroyOnLoad(object);
  instance = object.AddBehaviour<ADController>();
  Time::SetTargetFrameRate(60);
  return *instance;
}

void ADController::ShowChaPing() {
  Log::Info("一个普通的插屏");
  CallHost("Move");
}

void ADController::Reflect(ClassBuilder<ADController>& c) {
  c.Operation<&ADController::ShowChaPing>("ShowChaPing");
}

void guanggao::Start() {
  ADController::Instance().ShowChaPing();
}

void QudaoScript::kefu() {
  Log::Info("联系客服或更多精彩");
  CallHost("Kefu");
}

void QudaoScript::Yinsi() {
  Log::Info("隐私政策");
  CallHost("Yinsi");
}

void QudaoScript::Quit() {
  CallHost("Quit");
}

void QudaoScript::QudaoReward(const std::string& str) {
  // Only the exact string "1" counts, and without a Kefu object there is nothing to change.
  if (str != "1" || !Kefu) return;
  // The picture swap itself belongs to the support button's image.
  SendMessage(*Kefu, "SetSprite", std::string_view(image1), Receiver::NotRequired);
}

void QudaoScript::Reflect(ClassBuilder<QudaoScript>& c) {
  c.Field<&QudaoScript::Kefu>("Kefu")
      .Field<&QudaoScript::image1>("image1")
      .Operation<&QudaoScript::kefu>("kefu")
      .Operation<&QudaoScript::Yinsi>("Yinsi")
      .Operation<&QudaoScript::Quit>("Quit")
      .Operation<&QudaoScript::QudaoReward>("QudaoReward");
}
