#pragma once
// The words behaviours use to reach each other without knowing each other: by-name messages,
// tags and object names that carry meaning, and the one named layer. Interned once at start.
#include "engine/core/Name.h"

namespace Msg {
inline const Name ApplyDamage{"ApplyDamage"};
inline const Name ApplyKnifeDamage{"ApplyKnifeDamage"};
inline const Name Damage{"Damage"};
inline const Name SetUp{"SetUp"};
inline const Name KnifeAttack{"KnifeAttack"};
inline const Name Action{"Action"};
inline const Name Enable{"Enable"};
inline const Name ParachuteDestroy{"parachuteDestroy"};
inline const Name ChangeTarget{"ChangeTarget"};
inline const Name OnPanic{"OnPanic"};
inline const Name OnPain{"OnPain"};
inline const Name OnSafe{"OnSafe"};
}  // namespace Msg

namespace Tags {
inline const Name Untagged{"Untagged"};
inline const Name Player{"Player"};
inline const Name Enemy{"Enemy"};
inline const Name HitBox{"HitBox"};
inline const Name SentryGun{"SentryGun"};
inline const Name Concrete{"Concrete"};
inline const Name Wood{"Wood"};
inline const Name Metal{"Metal"};
inline const Name Glass{"Glass"};
inline const Name Dirt{"Dirt"};
inline const Name Grass{"Grass"};
inline const Name Ladder{"Ladder"};
inline const Name BuyWeapons{"BuyWeapons"};
inline const Name ScoreManager{"ScoreManager"};
inline const Name MainCamera{"MainCamera"};
inline const Name MouseControl{"MouseControl"};
inline const Name Analytics{"analytics"};
// The third-person kit's own.
inline const Name Wall{"wall"};
inline const Name JumpUpZone{"jumpUpZone"};
inline const Name CarDoor{"carDoor"};
inline const Name Glider{"glider"};
}  // namespace Tags

namespace ObjectNames {
inline constexpr const char* ScoreManager = "ScoreManager";
inline constexpr const char* DamageReceiver = "DamageReceiver";
inline constexpr const char* TargetPoint = "TargetPoint";
inline constexpr const char* PlayerController = "PlayerController";
inline constexpr const char* KrtController = "KRTcontroller";
inline constexpr const char* HumanRagdoll = "HumanRagdoll";
inline constexpr const char* MuzzleFlash = "MuzzleFlash";
inline constexpr const char* AntiRocket = "AntiRocket";
inline constexpr const char* JetLock = "JetLock";
inline constexpr const char* Jet = "Jet";
inline constexpr const char* JetAI = "JetAI";
inline constexpr const char* Terrain = "Terrain";
inline constexpr const char* OneShotAudio = "One shot audio";
inline constexpr const char* HUDManager = "HUDManager";
}  // namespace ObjectNames

namespace Layers {
inline constexpr int kDefault = 0;
inline constexpr int kIgnoreRaycast = 2;
inline constexpr int kParkour = 11;  // the marked volumes of climbable and vaultable obstacles
}  // namespace Layers

// The kind of surface a bullet struck: chooses its mark and its sound.
enum class HitTypeBullet : int {
  BODY = 0,
  CONCRETE = 1,
  WOOD = 2,
  METAL = 3,
  GLASS = 4,
  SENTRYGUN = 5
};

// Where a bullet goes in. Exact, case-sensitive tag match; unknown tags are concrete.
HitTypeBullet EntrySurface(Name tag);
// Where a bullet comes out of a penetrated object: hit boxes and sentry guns read as concrete.
HitTypeBullet ExitSurface(Name tag);

// Impact effect of simpler projectiles and the knife, by tag in a fixed order.
enum class SimpleImpact { Concrete, Blood, Wood, Metal, Glass, None };
// `glassHasEffect`: only simple bullets have a glass effect; arrows and the knife have none.
SimpleImpact SimpleImpactFor(Name tag, bool glassHasEffect);
