// The handshake with a loaded plug-in and what it says of itself.
#pragma once

#include <string>
#include <vector>

#include "host/files/SceneJson.h"
#include "host/program/Win32Plugin.h"

// Menu entries asked of a plug-in at the most: a list that never ends is cut off rather than followed forever.
const int kPluginMenuEntryLimit = 64;

// MQCheckVersion then MQInit with this program's path; 0 with a one-line reason when refused.
int StartPlugin(const PluginModule& plugin, unsigned int hostVersion, std::string* error);
// The plug-in's menu text of an entry (MQEnumString), UTF-8; empty when it has none.
std::string MenuEntryText(const PluginModule& plugin, int menuIndex);
// The plug-in's menu texts in order, UTF-8, up to the first it has none for.
std::vector<std::string> PluginMenuEntries(const PluginModule& plugin);
// Display name, identifier pair, type, interface version and menu texts, UTF-8.
PluginInfo ReadPluginInfo(const PluginModule& plugin, unsigned int hostVersion);
