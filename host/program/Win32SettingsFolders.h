// The folders the plug-in's settings live in: a run's own temporary one,
// made and removed by the run (and swept when a run could not), and the
// interactive window's lasting one.
#pragma once

#include <string>

int MakeSettingsFolder(std::string* path);           // a fresh temporary folder with an empty Object subfolder (UTF-8)
void RemoveSettingsFolder(const std::string& path);  // removes what MakeSettingsFolder made, with its files
int FolderExists(const std::string& path);           // 1 when `path` (UTF-8) names a folder
// The interactive window's own folder, %APPDATA%\Vossimer host, with its Settings\Object folder, which
// last between sessions, as the real host's settings do; 0 when it can't be made.
int LastingHostFolder(std::string* path);
