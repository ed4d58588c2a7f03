#pragma once
// The firearm's enumerations, shared by the weapons, the HUD, the sentry gun and the launchers,
// and the layout of the "SetUp" float array that configures every projectile when it is fired.

// How the fire button fires: one shot per press, continuously while held, one burst per press,
// bursts while held, every pellet of one shell per press, one projectile per press.
enum class FireModeGun : int {
  NoWeapon = 0,
  Semi = 1,
  Auto = 2,
  BurstSemi = 3,
  BurstAuto = 4,
  Shotgun = 5,
  Launcher = 6
};

// How the reserve is counted and reloaded: whole magazines, loose bullets, shells one by one.
enum class AmmoTypeGun : int { byClip = 0, byBullet = 1, Shotgun = 2 };

// The recoil of a shot: a view kick, an instant weapon kick, a smooth weapon kick.
enum class KickBackTypeGun : int { None = 0, KB_Auto = 1, KB_Semi = 2, KB_ADW = 3 };

// The kind of projectile template, which also fixes the layout of its "SetUp" array.
enum class BulletTypeGun : int { simpleBullet = 0, advancedBullet = 1, Arrow = 2, Rocket = 3 };

// No zoom, zoom while aiming, zoom with the scope overlay.
enum class ZoomingGun : int { None = 0, Simple = 1, Scope = 2 };

// Element positions of the "SetUp" arrays, by receiver.
namespace AdvancedBulletSetUp {
enum : int {
  kDamage = 0,
  kForce = 1,
  kPenetration = 2,
  kGravity = 3,
  kScatter = 4,
  kSpeed = 5,
  kStartPenetrationRange = 6,  // carried, not read by the bullet
  kEndPenetrationRange = 7,
  kLength = 8
};
}
// Simple bullets and arrows.
namespace SimpleBulletSetUp {
enum : int { kDamage = 0, kForce = 1, kScatter = 2, kSpeed = 3, kLength = 4 };
}
namespace RocketSetUp {
enum : int { kDamage = 0, kSpeed = 1, kLength = 2 };
}
