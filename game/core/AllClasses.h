#pragma once
// Every class the shipped scenes may name, engine's and game's, in the reflection table. The
// executable and the tests that load the real scenes call this one list.
void RegisterAllClasses();
