#pragma once
// The reacting world: props that break and glass that shatters, small moving and sounding
// props, detail models by distance and objects switched off far from the player.
void RegisterGameWorldClasses();
