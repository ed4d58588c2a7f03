/*
 * Shows one skill of the HUD's list in a row, sells levels of it for skill points and fills the
 * shared description panel. The row stores just an index: Skill looks the entry up on each use,
 * Update copies it into the widgets, and UpgradeSkills changes the level and the points on the
 * HUD. A small gadget row, which has its icon set from outside, is here too.
 */
#include "game/ui/Skills.h"

#include "engine/core/World.h"
#include "engine/ui/Widgets.h"
#include "game/ui/HUDManager.h"

namespace {
// Must match the operation name in Reflect, as the button's click call refers to it.
const Name kSkillInfoUpdate("SkillInfoUpdate");
}  // namespace

SkillConfig* SkillItem::Skill() const {
  HUDManager* hud = HUD.Get();
  // A result other than null also proves that the HUD exists, which lets the callers use *HUD
  // unchecked. The pointer leads into a vector, so it shouldn't be kept beyond the call.
  if (!hud || SkillIndex < 0 || SkillIndex >= int(hud->Skills.size())) return nullptr;
  return &hud->Skills[size_t(SkillIndex)];
}

void SkillItem::Start() {
  if (!HUD) HUD = Owner().GetWorld().FindFirst<HUDManager>();
  // Adds an entry to the click list without looking for an earlier one, so a second Start would
  // add a second call.
  if (SkillInfo) SkillInfo->onClick.push_back(UiCall{&Owner(), kSkillInfoUpdate, {}});
}

void SkillItem::Update() {
  const SkillConfig* skill = Skill();
  if (!skill) return;
  // The sprite is set when it differs, not on every frame.
  if (Image* icon = SkillTexture.Get(); icon && icon->sprite != skill->skillTexture)
    icon->SetSprite(skill->skillTexture);
  SetLabel(SkillName.Get(), skill->skillName);
  line_ = "LVL  ";
  line_ += std::to_string(skill->currentSkillLevel);
  line_ += " / ";
  line_ += FormatNumber(skill->maxSkillLevel);
  SetLabel(LevelSkill.Get(), line_);
  if (Slider* progress = SkillProgress.Get()) {
    // The maximum goes first, so the level is placed on the right scale.
    progress->maxValue = skill->maxSkillLevel;
    progress->SetValueWithoutNotify(float(skill->currentSkillLevel));
  }
}

void SkillItem::UpgradeSkills() {
  SkillConfig* skill = Skill();
  if (!skill) return;
  HUDManager& hud = *HUD;
  // At the top level, or with a negative balance, the press ends here without a warning.
  if (!(float(skill->currentSkillLevel) < skill->maxSkillLevel) || hud.skillPoints < 0) return;
  if (hud.skillPoints >= skill->priceForOneLevel) {
    skill->currentSkillLevel += 1;
    hud.skillPoints -= skill->priceForOneLevel;
    // Called after both the level and the balance have changed, so the HUD sees the finished
    // purchase. With 3 points and a price of 2, one point is left.
    hud.UpdateSkills(SkillIndex);
  } else {
    // With 3 points and a price of 5 nothing is taken, and the text reads "Points required: 5  |
    // Points available: 3".
    hud.showNotEnoughPoints = true;
    SetLabel(hud.PointsWarning.Get(),
             "Points required: " + std::to_string(skill->priceForOneLevel) +
                 "  |  Points available: " + std::to_string(hud.skillPoints));
  }
}

void SkillItem::SkillInfoUpdate() {
  const SkillConfig* skill = Skill();
  if (!skill) return;
  HUDManager& hud = *HUD;
  // The panel belongs to the HUD and is shared by the rows, so the last skill clicked replaces the
  // one before.
  if (hud.SkillInfo) hud.SkillInfo->SetActive(true);
  if (hud.SkillInfoTexture) hud.SkillInfoTexture->SetTexture(skill->skillTexture);
  SetLabel(hud.SkillDescription.Get(), skill->skillDscription);
}

void SkillItem::Reflect(ClassBuilder<SkillItem>& c) {
  c.Field<&SkillItem::SkillTexture>("SkillTexture")
      .Field<&SkillItem::SkillInfo>("SkillInfo")
      .Field<&SkillItem::SkillName>("SkillName")
      .Field<&SkillItem::LevelSkill>("LevelSkill")
      .Field<&SkillItem::SkillProgress>("SkillProgress")
      .Field<&SkillItem::UpgradeSkill>("UpgradeSkill")
      .Field<&SkillItem::SkillIndex>("SkillIndex")
      .Field<&SkillItem::HUD>("HUD")
      .Operation<&SkillItem::UpgradeSkills>("UpgradeSkills")
      .Operation<&SkillItem::SkillInfoUpdate>("SkillInfoUpdate");
}

void GadgetItem::ItemSetup(const std::string& sprite) {
  if (ItemIcon) ItemIcon->SetSprite(sprite);
}

void GadgetItem::Reflect(ClassBuilder<GadgetItem>& c) {
  c.Field<&GadgetItem::ItemIcon>("ItemIcon").Operation<&GadgetItem::ItemSetup>("ItemSetup");
}
