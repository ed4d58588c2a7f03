#pragma once
// The third-person kit: the character, its camera, what it rides and uses, and its zombies.
// Registers the engine classes the kit's scene is built from as well.
void RegisterGameThirdPersonClasses();
