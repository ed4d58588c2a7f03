#pragma once
// Enemies: zombie, ragdoll-enemy and beast health, ragdolls, zombie pursuit, and what they
// walk with. Registers the engine classes their templates are built from as well.
void RegisterGameEnemiesClasses();
