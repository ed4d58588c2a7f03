#pragma once
// Cars and buggies: boarding, the driving camera, wheels, sounds, crashes and damage. Registers
// the physics classes the cars are built from as well.
void RegisterGameVehiclesClasses();
