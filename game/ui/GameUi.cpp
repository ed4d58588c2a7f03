/*
 * Registers the game UI's enums, structs and classes under the names that data uses to refer to
 * them. The engine's groups are registered first because the HUD's objects are built from them,
 * and the settings file's classes come last.
 */
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/Console.h"
#include "game/ui/HUDManager.h"
#include "game/ui/HudButtons.h"
#include "game/ui/ManagerScore.h"
#include "game/ui/Settings.h"
#include "game/ui/SettingsFile.h"
#include "game/ui/Skills.h"

void RegisterGameUiClasses() {
  // The HUD's widgets, cameras and clips are built from these.
  RegisterRenderClasses();
  RegisterAnimClasses();
  RegisterAudioClasses();
  RegisterUiClasses();
  RegisterPhysicsClasses();  // the HUD reads the car controller
  // Each name is paired with its number by hand, so a change to the enum has to be repeated here.
  // Spellings such as "Fullsreen" are part of the registered name.
  RegisterEnum<StateHUD>("StateHUD", {{"Default", 0}, {"Vehicle", 1}, {"Disable", 2}});
  RegisterEnum<Settings>("Settings", {{"Resolution", 0},
                                      {"AntiAliasing", 1},
                                      {"AnisotropicFiltering", 2},
                                      {"Fullsreen", 3},
                                      {"ShowFrameRate", 4}});
  RegisterStruct<SkillConfig>("SkillConfig");
  RegisterStruct<ConsoleEntryFps>("ConsoleEntryFps");
  RegisterClass<HUDManager>("HUDManager");
  RegisterClass<ManagerScore>("ManagerScore");
  RegisterClass<SkillItem>("SkillItem");
  RegisterClass<GadgetItem>("GadgetItem");
  RegisterClass<SettingsOption>("SettingsOption");
  RegisterClass<FPS>("FPS");
  RegisterClass<MiniMap>("MiniMap");
  // Names InputField as the base, so the console's field is known as a kind of input field as
  // well.
  RegisterClass<ConsoleInputSubmit, InputField>("ConsoleInputSubmit");
  RegisterClass<LevelCalls>("LevelCalls");
  RegisterClass<TogglePanel>("TogglePanel");
  RegisterClass<ButtonKey>("ButtonKey");
  RegisterClass<KeyboardHelp>("KeyboardHelp");
  RegisterSettingsFileClasses();
}
