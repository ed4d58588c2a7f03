/*
 * Turns the tag of a struck object into the surface or effect to show. Bullets use two tables, for
 * entry and exit, through one first-match lookup that falls back to concrete; simpler projectiles
 * use a chain of tests that falls back to no effect.
 */
#include "game/core/Vocabulary.h"

namespace {
struct SurfaceRule {
  // An address, not a copy: the tables need no constructed Name until a lookup reads through it.
  const Name* tag;
  HitTypeBullet surface;
};

const SurfaceRule kEntryRules[] = {
    {&Tags::Untagged, HitTypeBullet::CONCRETE}, {&Tags::Enemy, HitTypeBullet::BODY},
    {&Tags::HitBox, HitTypeBullet::BODY},       {&Tags::SentryGun, HitTypeBullet::SENTRYGUN},
    {&Tags::Player, HitTypeBullet::BODY},       {&Tags::Wood, HitTypeBullet::WOOD},
    {&Tags::Concrete, HitTypeBullet::CONCRETE}, {&Tags::Metal, HitTypeBullet::METAL},
    {&Tags::Glass, HitTypeBullet::GLASS},
};

const SurfaceRule kExitRules[] = {
    {&Tags::Untagged, HitTypeBullet::CONCRETE}, {&Tags::Enemy, HitTypeBullet::BODY},
    {&Tags::Player, HitTypeBullet::BODY},       {&Tags::Wood, HitTypeBullet::WOOD},
    {&Tags::Concrete, HitTypeBullet::CONCRETE}, {&Tags::Metal, HitTypeBullet::METAL},
    {&Tags::Glass, HitTypeBullet::GLASS},
};

template <size_t N>
HitTypeBullet Lookup(const SurfaceRule (&rules)[N], Name tag) {
  for (const SurfaceRule& rule : rules)
    if (*rule.tag == tag) return rule.surface;
  return HitTypeBullet::CONCRETE;
}
}  // namespace

HitTypeBullet EntrySurface(Name tag) {
  return Lookup(kEntryRules, tag);
}
HitTypeBullet ExitSurface(Name tag) {
  return Lookup(kExitRules, tag);
}

// Unlike the bullet tables, this gives Player, HitBox, SentryGun and unknown tags no effect at
// all.
SimpleImpact SimpleImpactFor(Name tag, bool glassHasEffect) {
  if (tag == Tags::Untagged || tag == Tags::Concrete) return SimpleImpact::Concrete;
  if (tag == Tags::Enemy) return SimpleImpact::Blood;
  if (tag == Tags::Wood) return SimpleImpact::Wood;
  if (tag == Tags::Metal) return SimpleImpact::Metal;
  if (glassHasEffect && tag == Tags::Glass) return SimpleImpact::Glass;
  return SimpleImpact::None;
}
