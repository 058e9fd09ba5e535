// A plug-in DLL as the bundled host loads it: its seven exports, and its
// imports of MessageBoxA, LoadLibraryA and FreeLibrary routed through the
// host so that every box and every module load is seen.
#pragma once

#include <string>
#include <vector>

#include "interface/HostInterface.h"

// clang-format off
// The types of the seven exports, as the host calls them.
typedef int (VOSSIMER_CALL* MQInitFunction)(const char* hostModulePath);                         // 1 when bound
typedef unsigned int (VOSSIMER_CALL* MQCheckVersionFunction)(unsigned int hostVersion);          // 0 refuses
typedef void (VOSSIMER_CALL* MQGetPlugInIDFunction)(unsigned int* product, unsigned int* entry);  // identifier pair
typedef const char* (VOSSIMER_CALL* MQGetPlugInNameFunction)(void);                             // display name
typedef int (VOSSIMER_CALL* MQGetPlugInTypeFunction)(void);                                     // category
typedef const char* (VOSSIMER_CALL* MQEnumStringFunction)(int index);                           // menu text or null
typedef int (VOSSIMER_CALL* MQModifyObjectFunction)(int index, DocumentHandle doc);             // runs a menu entry
// clang-format on

// A loaded plug-in and its exports. Written by LoadPluginModule.
struct PluginModule {
    void* module = nullptr;                         // the DLL's module handle
    MQInitFunction init = nullptr;                  // MQInit
    MQCheckVersionFunction checkVersion = nullptr;  // MQCheckVersion
    MQGetPlugInIDFunction getId = nullptr;          // MQGetPlugInID
    MQGetPlugInNameFunction getName = nullptr;      // MQGetPlugInName
    MQGetPlugInTypeFunction getType = nullptr;      // MQGetPlugInType
    MQEnumStringFunction enumString = nullptr;      // MQEnumString
    MQModifyObjectFunction modifyObject = nullptr;  // MQModifyObject
};

// One MessageBoxA call of the plug-in, as the host's import hook saw it.
struct BoxCall {
    std::string caption;       // as passed, code page 932
    std::string text;          // as passed, code page 932
    unsigned int flags = 0;    // as passed
    bool ownedByHost = false;  // the owner passed was gHostSession.mainWindow
    int answer = 0;            // what the real box returned
};

// What the plug-in did through its patched imports. Written by the hooks on
// the host's thread, where the plug-in runs; reset and read there by the
// runner and the tests, and read by ReportTimeout on the watchdog's thread
// once the host's thread has stopped making progress.
struct PluginImportLog {
    std::vector<BoxCall> boxes;        // every MessageBoxA, in order
    int loadCalls = 0;                 // LoadLibraryA calls
    int loadsSucceeded = 0;            // LoadLibraryA calls that gave a module
    int freeCalls = 0;                 // FreeLibrary calls
    std::vector<void*> freedModules;   // the module handed to each FreeLibrary
    std::vector<void*> loadedModules;  // the module each LoadLibraryA gave (null on failure)
};

extern PluginImportLog gPluginImportLog;

// Loads the DLL at `path` (UTF-8), patches its imports and resolves the
// seven exports; 0 with a one-line reason when any of that fails.
int LoadPluginModule(const std::string& path, PluginModule* plugin, std::string* error);
void ResetPluginImportLog();  // empties gPluginImportLog
