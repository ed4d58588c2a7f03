#pragma once
// Game flow: progress, level flow and missions, the main menu and the host bridge.
void RegisterGameFlowClasses();
