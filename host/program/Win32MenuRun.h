// One run of a plug-in's menu entry on gHostSession's document, its windows
// answered by the automation or by a person, and the record of what
// happened. Shared by the command line, the window and the Windows tests.
#pragma once

#include "host/files/SceneJson.h"
#include "host/program/HostArguments.h"
#include "host/program/Win32Automation.h"
#include "host/program/Win32Plugin.h"

// MQModifyObject(run.menuIndex) on gHostSession.document, after clearing the session's logs; the record
// ends with the session's errors and the current object's frame as the run left them, and holds the
// entry's index and the time of MQModifyObject; its menu text (`entry`) is the caller's to fill.
RunRecord RunMenu(const PluginModule& plugin, const MenuRun& run);
