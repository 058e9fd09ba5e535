/*
 * Settles with a loaded plug-in whether it will run in this host, and reads what it says of
 * itself, turning its code page 932 texts into UTF-8. StartPlugin asks about the version first and
 * calls MQInit only once that is accepted.
 */
#include "host/program/Win32PluginStart.h"

#include <windows.h>

#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32Text.h"

int StartPlugin(const PluginModule& plugin, unsigned int hostVersion, std::string* error) {
    // The text takes at most 11 characters: the prefix, eight hexadecimal digits and the closing
    // null.
    char version[16];
    wsprintfA(version, "0x%X", hostVersion);
    if (plugin.checkVersion(hostVersion) == 0) {
        *error = std::string("the plug-in refuses host version ") + version;
        return 0;
    }
    // A path with '?' in place of a character would point the plug-in elsewhere.
    const std::string path = HostModulePath();
    if (path.empty()) {
        *error = "this program's path has characters outside the ANSI code page";
        return 0;
    }
    if (plugin.init(path.c_str()) == 0) {
        *error = "the plug-in refuses the host: MQInit returned 0";
        return 0;
    }
    return 1;
}

std::string MenuEntryText(const PluginModule& plugin, int menuIndex) {
    // An index out of range is answered without asking the plug-in: 63 is still asked, 64 and -1
    // are not.
    const char* text = menuIndex >= 0 && menuIndex < kPluginMenuEntryLimit ? plugin.enumString(menuIndex) : nullptr;
    return text ? Utf8FromCodePage932(text) : std::string();
}

std::vector<std::string> PluginMenuEntries(const PluginModule& plugin) {
    std::vector<std::string> entries;
    for (int index = 0; index < kPluginMenuEntryLimit; ++index) {
        const char* text = plugin.enumString(index);
        // The first null ends the list; an entry behind a gap would not be found.
        if (!text) break;
        entries.push_back(Utf8FromCodePage932(text));
    }
    return entries;
}

PluginInfo ReadPluginInfo(const PluginModule& plugin, unsigned int hostVersion) {
    PluginInfo info;
    plugin.getId(&info.product, &info.entry);
    const char* name = plugin.getName();
    info.name = Utf8FromCodePage932(name ? name : "");
    info.type = plugin.getType();
    info.interfaceVersion = plugin.checkVersion(hostVersion);
    info.menu = PluginMenuEntries(plugin);
    return info;
}
