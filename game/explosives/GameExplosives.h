#pragma once
// Explosives: the blast every explosion shares, the charges that turn into one on command, the
// wrecks that burst, the player's hand explosives (grenades, sticky bombs, claymores), the C4
// gadget with its thrown charges and detonator, and planted claymore mines.
void RegisterGameExplosivesClasses();
