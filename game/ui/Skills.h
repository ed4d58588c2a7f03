#pragma once
// The skill window's rows and the explosive lists' cells. A SkillItem shows one skill of the
// HUD's table (HUDManager::Skills) and buys its next level with the HUD's skill points; the
// HUD applies the level to the player (HUDManager::UpdateSkills).
#include <string>

#include "engine/core/Reflection.h"

class Button;
class HUDManager;
class Image;
class Slider;
class Text;
struct SkillConfig;

class SkillItem : public Behaviour {
 public:
  Ref<Image> SkillTexture;
  Ref<Button> SkillInfo;  // opens the skill window for this skill
  Ref<Text> SkillName;
  Ref<Text> LevelSkill;
  Ref<Slider> SkillProgress;
  Ref<Button> UpgradeSkill;
  int SkillIndex = 0;
  Ref<HUDManager> HUD;  // found on the first frame

  void Start() override;
  void Update() override;
  // Buys one level when the points cover it; otherwise raises the HUD's points warning.
  void UpgradeSkills();
  void SkillInfoUpdate();
  static void Reflect(ClassBuilder<SkillItem>& c);

 private:
  SkillConfig* Skill() const;
  std::string line_;
};

// One cell of an explosive list.
class GadgetItem : public Behaviour {
 public:
  Ref<Image> ItemIcon;

  void ItemSetup(const std::string& sprite);
  static void Reflect(ClassBuilder<GadgetItem>& c);
};
