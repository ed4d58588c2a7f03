#pragma once
// What the kit adds for fighting and staying alive (the axe swung at zombies with the left mouse
// button, water that quenches thirst) and the menu card that starts it.
#include <string>

#include "engine/core/Reflection.h"

class CharacterControl;

// On the character: with the axe in hand, a click swings it; the swing's clip calls AxeStrike
// at the blow, which hurts every zombie within reach in front of the character once.
class KitAxeStrike : public Behaviour {
 public:
  float damage = 35.0f;
  float reach = 1.3f;          // metres ahead of the chest
  float radius = 0.8f;         // of the blow's sphere
  float swingInterval = 0.9f;  // seconds between swings
  std::string swingSound;
  int strikes = 0;  // read: blows that hurt a zombie

  void Start() override;
  void Update() override;
  void AxeStrike();
  static void Reflect(ClassBuilder<KitAxeStrike>& c);

 private:
  CharacterControl* character_ = nullptr;
  float nextSwing_ = 0.0f;
};

// A pool: E while standing in its trigger drinks, and thirst is gone.
class DrinkingWater : public Behaviour {
 public:
  std::string drinkSound;
  int drinks = 0;  // read

  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  static void Reflect(ClassBuilder<DrinkingWater>& c);

 private:
  Ref<CharacterControl> drinker_;
};

// Escape in the kit goes back to the main menu (scene 0).
class KitMenuReturn : public Behaviour {
 public:
  void Update() override;
  static void Reflect(ClassBuilder<KitMenuReturn>& c);
};

// The main menu's card for the kit: Play loads the kit's scene, wherever the scene list puts it.
class KitModeCard : public Behaviour {
 public:
  std::string scene = "scenes/thirdperson.json";
  void Play();
  static void Reflect(ClassBuilder<KitModeCard>& c);
};
