// The bundled host's run of a plug-in: its main window, the handshake, one
// menu entry on gHostSession's document with the windows answered by the
// automation, and the record of what happened. Shared by the command line
// and the Windows tests.
#pragma once

#include <string>

#include "host/files/SceneJson.h"
#include "host/program/HostArguments.h"
#include "host/program/Win32Automation.h"
#include "host/program/Win32Plugin.h"

void* CreateHostWindow();      // shows the main window and stores it in gHostSession.mainWindow; null on failure
std::string HostModulePath();  // this program's module in the ANSI code page, for MQInit; empty when it has no form there
std::string EditionPluginPath(const std::string& sourceFolder, const std::string& edition);  // <folder>\dist\<ed>\Vossimer.dll
std::string ProgramFolder();                                       // the folder of this program's module, UTF-8
std::string WindowsPathFromUnix(const std::string& path);          // a Linux path as Wine's drive path
int AnsiPathFromUtf8(const std::string& path, std::string* ansi);  // what the plug-in's file functions take; 0 when lossy
int MakeSettingsFolder(std::string* path);           // a fresh temporary folder with an empty Object subfolder (UTF-8)
void RemoveSettingsFolder(const std::string& path);  // removes what MakeSettingsFolder made, with its files
int FolderExists(const std::string& path);           // 1 when `path` (UTF-8) names a folder
// The interactive window's own folder, %APPDATA%\Vossimer host, with its Settings\Object folder, which
// last between sessions, as the real host's settings do; 0 when it can't be made.
int LastingHostFolder(std::string* path);

// MQCheckVersion then MQInit with this program's path; 0 with a one-line reason when refused.
int StartPlugin(const PluginModule& plugin, unsigned int hostVersion, std::string* error);
// The plug-in's menu text of an entry (MQEnumString), UTF-8; empty when it has none.
std::string MenuEntryText(const PluginModule& plugin, int menuIndex);
// MQModifyObject(run.menuIndex) on gHostSession.document, after clearing the session's logs; the record
// ends with the session's errors and the current object's frame as the run left them, and holds the
// entry's index and the time of MQModifyObject; its menu text (`entry`) is the caller's to fill.
RunRecord RunMenu(const PluginModule& plugin, const MenuRun& run);
// Display name, identifier pair, type, interface version and menu texts, UTF-8.
PluginInfo ReadPluginInfo(const PluginModule& plugin, unsigned int hostVersion);
