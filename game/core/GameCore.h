#pragma once
// The game's shared ground: message vocabulary, surface rules, one-shot sounds and kicks.
void RegisterGameCoreClasses();
