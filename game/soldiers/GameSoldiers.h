#pragma once
// The mission soldiers: health and hit boxes, their rifle and aim, and the mind that patrols,
// spots, takes cover, fires and throws. Registers the enemies' classes (ragdoll joints,
// navigation) their template is built from as well.
void RegisterGameSoldiersClasses();
