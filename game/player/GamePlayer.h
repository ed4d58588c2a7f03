#pragma once
// The first-person player: movement, ladders, parachute, health and view control.
// Registers the engine classes the player rig is built from as well (physics, camera, clips,
// audio), so the rig's templates load wherever this is called.
void RegisterGamePlayerClasses();
