// The Windows tests' host: the real DLL of an edition, loaded into this
// test program (which exports the host functions by name), a menu entry run
// on a scene with the plug-in's real windows answered from a script, and
// the same record the command-line host prints.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/program/Win32MenuRun.h"
#include "host/session/HostSession.h"

// The plug-in's menu entries, as MQModifyObject takes them.
const int kDialogEntry = 0;  // the Dialog command
const int kSimpleEntry = 1;  // the Simple command
const int kCenterEntry = 2;  // the Center command

// How the windows of one run are answered. Written by the test.
struct WineScript {
    std::vector<std::string> answers;        // "ok", "yes", "no", "cancel" or "esc" (the key), one per box in order
    std::vector<std::string> dialogActions;  // click:ID, select:INDEX, ok, cancel, esc, close
    std::string settingsDir;                 // UTF-8 Windows path; empty: a fresh folder, removed after
    std::string screenshotPath;              // UTF-8 Windows path; empty: no picture
    unsigned int hostVersion = kDefaultHostVersion;  // passed to MQCheckVersion
};

// One run: the runner's record and the output the command line prints for
// it. Written by RunWineMenu.
struct WineRun {
    RunRecord record;       // result, boxes, dialog, host errors
    nlohmann::json output;  // {"result", "boxes", "dialog", "calls", "errors", "scene"}, names UTF-8
};

const PluginModule& WineEdition(const std::string& edition);  // "en" or "ja", loaded once; module null when missing
std::string WineSourcePath(const std::string& relative);      // a file of the repository, as a Windows path
std::string WineHostModulePath();                             // this program, as MQInit is given it
std::string WineLackingHostPath();                            // the host module without MQObj_GetFaceVisible
void* WineMainWindow();                                       // the host's main window, made on first use

// Handshake and MQInit with this program, then the menu entry on the scene
// (scene file text, or a document); a malformed scene fails the test.
WineRun RunWineMenu(const std::string& edition, const std::string& sceneJson, int menuIndex,
                    const WineScript& script = WineScript());
WineRun RunWineMenuOnDocument(const std::string& edition, HostDocument document, int menuIndex,
                              const WineScript& script = WineScript());
// The same with a module of the test's own; bound anew first unless `bind` is 0.
WineRun RunWineMenuWithPlugin(const PluginModule& plugin, HostDocument document, int menuIndex,
                              const WineScript& script, int bind);
// What one run of the host program gave. Written by RunHostProgram.
struct ProgramRun {
    int exitCode = -1;
    std::string console;  // standard output and standard error together
};

// dist/host/vossimer-host.exe with `arguments`, its console output caught in a file in `folder`.
ProgramRun RunHostProgram(const std::string& arguments, const std::string& folder);
std::string ReadWineFile(const std::string& path);  // a whole file (UTF-8 path); empty when unreadable
// A PNG file's pixels as RGB rows, top first; 0 when it is no readable PNG.
int ReadWinePng(const std::string& path, int* width, int* height, std::vector<unsigned char>* rgb);
