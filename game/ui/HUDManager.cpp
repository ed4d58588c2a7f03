#include "game/ui/HUDManager.h"

#include "game/ui/ManagerScore.h"

void HUDManager::SwitchHUD(StateHUD state) {
  auto show = [](Ref<SceneObject>& canvas, bool shown) {
    if (canvas) canvas->SetActive(shown);
  };
  switch (state) {
    case StateHUD::Default:
      show(HUD_Main, true);
      show(HUD_Vehicle, false);
      break;
    case StateHUD::Vehicle:
      show(HUD_Main, false);
      show(HUD_Vehicle, true);
      break;
    case StateHUD::Disable:
      show(HUD_Main, false);
      show(HUD_Vehicle, false);
      break;
  }
}

void HUDManager::_showNotEnoughPoints(int value) {
  showNotEnoughPoints = value != 0;
}

void HUDManager::Reflect(ClassBuilder<HUDManager>& c) {
  c.Field<&HUDManager::DamageReciver>("DamageReciver")
      .Field<&HUDManager::Ammo>("Ammo")
      .Field<&HUDManager::RootCross>("RootCross")
      .Field<&HUDManager::CrossUp>("CrossUp")
      .Field<&HUDManager::CrossDown>("CrossDown")
      .Field<&HUDManager::CrossLeft>("CrossLeft")
      .Field<&HUDManager::CrossRight>("CrossRight")
      .Field<&HUDManager::hitCross>("hitCross")
      .Field<&HUDManager::ScopeRoot>("ScopeRoot")
      .Field<&HUDManager::GrenadeList>("GrenadeList")
      .Field<&HUDManager::StickyList>("StickyList")
      .Field<&HUDManager::ClaymoreList>("ClaymoreList")
      .Field<&HUDManager::Slots>("Slots")
      .Field<&HUDManager::WeaponInfo_Text>("WeaponInfo_Text")
      .Field<&HUDManager::UseKey>("UseKey")
      .Field<&HUDManager::FadeTexture>("FadeTexture")
      .Field<&HUDManager::SkillInfo>("SkillInfo")
      .Field<&HUDManager::SkillInfoTexture>("SkillInfoTexture")
      .Field<&HUDManager::SkillDescription>("SkillDescription")
      .Field<&HUDManager::PointsWarning>("PointsWarning")
      .Field<&HUDManager::OutputText>("OutputText")
      .Field<&HUDManager::HUD_Main>("HUD_Main")
      .Field<&HUDManager::HUD_Vehicle>("HUD_Vehicle")
      .Field<&HUDManager::HUD_ScoreManager>("HUD_ScoreManager")
      .Field<&HUDManager::Helicopter>("Helicopter")
      .Field<&HUDManager::GrenadeItem>("GrenadeItem")
      .Field<&HUDManager::StickyItem>("StickyItem")
      .Field<&HUDManager::ClaymoreItem>("ClaymoreItem")
      .Field<&HUDManager::AnimSlot1>("AnimSlot1")
      .Field<&HUDManager::AnimSlot2>("AnimSlot2")
      .Field<&HUDManager::AddPointsAnim>("AddPointsAnim")
      .Field<&HUDManager::ShowInfo>("ShowInfo")
      .Field<&HUDManager::_StateHud>("_StateHud")
      .Field<&HUDManager::sensitivity>("sensitivity")
      .Field<&HUDManager::MaxValueSensitivity>("MaxValueSensitivity")
      .Field<&HUDManager::soundVol>("soundVol")
      .Field<&HUDManager::MaxValueVoulme>("MaxValueVoulme")
      .Field<&HUDManager::graphicsQual>("graphicsQual")
      .Field<&HUDManager::Fullscreen>("Fullscreen")
      .Field<&HUDManager::Fullscreenstatus>("Fullscreenstatus")
      .Field<&HUDManager::FPS>("FPS")
      .Field<&HUDManager::FPSstatus>("FPSstatus")
      .Field<&HUDManager::Aliasing>("Aliasing")
      .Field<&HUDManager::Antistatus>("Antistatus")
      .Field<&HUDManager::Anisotropic>("Anisotropic")
      .Field<&HUDManager::Filtering>("Filtering")
      .Field<&HUDManager::res>("res")
      .Field<&HUDManager::showFrameRate>("showFrameRate")
      .Field<&HUDManager::updateInterval>("updateInterval")
      .Field<&HUDManager::skillPoints>("skillPoints")
      .Field<&HUDManager::showNotEnoughPoints>("showNotEnoughPoints")
      .Operation<&HUDManager::SwitchHUD>("SwitchHUD")
      .Operation<&HUDManager::_showNotEnoughPoints>("_showNotEnoughPoints");
}

void RegisterGameUiClasses() {
  RegisterEnum<StateHUD>("StateHUD", {{"Default", 0}, {"Vehicle", 1}, {"Disable", 2}});
  RegisterClass<HUDManager>("HUDManager");
  RegisterClass<ManagerScore>("ManagerScore");
}
