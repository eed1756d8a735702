#pragma once
// The app's version as the store and the server see it.
#include <string>

/// Version name shown to the player and sent to the server ("0.1.0").
std::string GetVersionName();
/// Version code: a number that grows with every release.
int GetVersionCode();
