// The window's file dialogs: the common Open and Save As dialogs, started
// in the scene's folder, that also take the paths a Linux user types
// ("/home/me/scene.json", "~/scene.json"), which Wine's own dialog refuses
// as "Invalid character(s) in path".
#pragma once

#include <string>

// A scene's path (UTF-8) chosen over `owner`, starting beside `current` (empty: the working folder); empty
// when cancelled.
std::string AskScenePath(void* owner, bool save, const std::string& current);
