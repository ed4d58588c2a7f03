#pragma once
// Firearms: the weapon, its projectiles and impact marks, recoil, aiming, zoom and pose, its
// animation and sound driver, and the player's weapon inventory. Registers the weapon
// enumerations too, so scenes can name their members ("Semi", "byClip", "KB_ADW").
void RegisterGameWeaponsClasses();
