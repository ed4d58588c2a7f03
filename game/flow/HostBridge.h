#pragma once
// The game's side of the host: the interstitial controller, the ad trigger and the support
// buttons.
#include <string>

#include "engine/core/Reflection.h"

// The single interstitial controller, made on first use on a persistent object "AndroidObj".
class ADController : public Behaviour {
 public:
  static Ref<ADController> instance;
  static ADController& Instance();

  // The interstitial request: one host call per request, no state kept here.
  void ShowChaPing();

  static void Reflect(ClassBuilder<ADController>& c);
};

// Asks for an interstitial on its first frame.
class guanggao : public Behaviour {
 public:
  void Start() override;
};

// Support, privacy and quit buttons; the host may swap the support button's picture.
class QudaoScript : public Behaviour {
 public:
  Ref<SceneObject> Kefu;
  std::string image1;

  void kefu();
  void Yinsi();
  void Quit();
  void QudaoReward(const std::string& str);

  static void Reflect(ClassBuilder<QudaoScript>& c);
};

void CallHost(const char* method);
