// The window's file dialogs: the common Open and Save As dialogs, started
// in the scene's folder, that also take the paths a Linux user types
// ("/home/me/scene.json", "~/scene.json"), which Wine's own dialog refuses
// as "Invalid character(s) in path". Labels and places too narrow for
// their text (the Japanese "ファイルの場所(I):", "マイ コンピューター") are
// widened once the dialog is laid out, the controls beside them moved over.
#pragma once

#include <string>

#include "host/program/HostWords.h"

// A scene's path (UTF-8) chosen over `owner`, starting beside `current` (empty: the working folder), the
// filter named in `words`; empty when cancelled.
std::string AskScenePath(void* owner, bool save, const std::string& current, const HostWords& words);
