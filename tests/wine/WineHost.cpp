/*
 * Runs a plug-in menu entry inside the test process and hands back both the runner's record and
 * its printed JSON. Scene text is parsed into a document, the edition's module is looked up, and
 * the last step binds the plug-in, moves the document into the global session and runs the menu.
 * The session, the loaded editions and the main window last for the whole process, so runs must
 * follow one another and not overlap. Separate helpers start the host executable as its own
 * process and read back the files it leaves.
 */
#include "tests/wine/WineHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

#include "host/files/SceneJson.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32PluginStart.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32RunWindow.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/program/Win32Text.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

namespace {

// The editions loaded so far, by name (a null module when one failed to
// load). Written by WineEdition.
std::map<std::string, PluginModule> gWineEditions;

}  // namespace

// A failed load is stored too, so its failure is reported once and later calls quietly return the
// null module; callers must check for it. The returned reference stays valid when other editions
// are added, because a std::map does not move its elements.
const PluginModule& WineEdition(const std::string& edition) {
    auto found = gWineEditions.find(edition);
    if (found != gWineEditions.end()) return found->second;
    PluginModule plugin;
    std::string error;
    const std::string path = EditionPluginPath(WindowsPathFromUnix(VOSSIMER_SOURCE_DIR), edition);
    if (!LoadPluginModule(path, &plugin, &error)) ADD_FAILURE() << "the " << edition << " edition loads: " << error;
    return gWineEditions[edition] = plugin;
}

std::string WineSourcePath(const std::string& relative) {
    return WindowsPathFromUnix(std::string(VOSSIMER_SOURCE_DIR) + "/" + relative);
}

std::string WineHostModulePath() { return HostModulePath(); }

std::string WineLackingHostPath() { return WindowsPathFromUnix(VOSSIMER_LACKING_HOST); }

void* WineMainWindow() {
    // Created on the first call and kept, even when creation gives null; every later run then
    // fails at its own window check.
    static void* window = CreateHostWindow();
    return window;
}

WineRun RunWineMenu(const std::string& edition, const std::string& sceneJson, int menuIndex, const WineScript& script) {
    HostDocument document;
    std::string error;
    std::vector<std::string> warnings;
    if (!ReadScene(sceneJson, HostNameFromUtf8, &document, &warnings, &error)) {
        ADD_FAILURE() << "the test's scene reads: " << error;
        return WineRun();
    }
    return RunWineMenuOnDocument(edition, std::move(document), menuIndex, script);
}

WineRun RunWineMenuOnDocument(const std::string& edition, HostDocument document, int menuIndex, const WineScript& script) {
    const PluginModule& plugin = WineEdition(edition);
    // No failure is added here because WineEdition reported it at the first load attempt, possibly
    // in an earlier test.
    if (!plugin.module) return WineRun();
    return RunWineMenuWithPlugin(plugin, std::move(document), menuIndex, script, 1);
}

WineRun RunWineMenuWithPlugin(const PluginModule& plugin, HostDocument document, int menuIndex,
                              const WineScript& script, int bind) {
    WineRun run;
    if (!WineMainWindow()) {
        ADD_FAILURE() << "the host's main window opens";
        return run;
    }
    // Bound anew for every run: a test that bound another module before
    // leaves no pointers into it.
    std::string error;
    // With bind at 0 the handshake is skipped, so the plug-in keeps its earlier binding and the
    // script's hostVersion has no effect.
    if (bind && !StartPlugin(plugin, script.hostVersion, &error)) {
        ADD_FAILURE() << "the plug-in accepts the host: " << error;
        return run;
    }
    std::string settings = script.settingsDir;
    // Only a folder made here is removed after the run. A folder given by the script stays, so
    // settings can carry over from one run to the next.
    const bool ownFolder = settings.empty();
    if (ownFolder && !MakeSettingsFolder(&settings)) {
        ADD_FAILURE() << "a temporary settings folder can be made";
        return run;
    }
    gHostSession.document = std::move(document);
    if (!AnsiPathFromUtf8(settings, &gHostSession.systemPath)) {
        ADD_FAILURE() << "the settings folder " << settings << " has an ANSI form";
    }
    MenuRun menu;
    menu.menuIndex = menuIndex;
    menu.script.answers = script.answers;
    menu.script.dialogActions = script.dialogActions;
    menu.script.screenshotPath = script.screenshotPath;
    run.record = RunMenu(plugin, menu);
    if (ownFolder) RemoveSettingsFolder(settings);
    // The text is built from the session after the menu ran, so it shows the document as the
    // command left it. Parsing throws if the text is not JSON.
    run.output = nlohmann::json::parse(RunText(run.record, gHostSession, Utf8FromCodePage932));
    return run;
}

// The program's output goes to a file, not a pipe: a Wine process that the
// program starts (the desktop, when none runs) inherits its handles and
// would hold a pipe open long after the program ended.
ProgramRun RunHostProgram(const std::string& arguments, const std::string& folder) {
    ProgramRun run;
    const std::string console = folder + "\\console.txt";
    // The command interpreter strips the first and last quote of such a line, so an extra pair
    // surrounds the whole command and the quotes around both paths survive. The 2>&1 must follow
    // the file redirection for errors to land in the same file.
    const std::string command =
        "\"\"" + WineSourcePath("dist/host/vossimer-host.exe") + "\" " + arguments + " > \"" + console + "\" 2>&1\"";
    // This call waits for the command to end, so the console file can be read straight afterwards.
    run.exitCode = _wsystem(WideFromUtf8(command).c_str());
    run.console = ReadWineFile(console);
    return run;
}

std::string ReadWineFile(const std::string& path) {
    std::string text;
    ReadWholeFile(path, &text);
    return text;
}

int ReadWinePng(const std::string& path, int* width, int* height, std::vector<unsigned char>* rgb) {
    const std::string bytes = ReadWineFile(path);
    int channels = 0;
    // The last argument forces three channels whatever the file holds, so a 2 by 2 picture always
    // yields 12 bytes. The file's own channel count is received but not used.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                  int(bytes.size()), width, height, &channels, 3);
    if (!pixels) return 0;
    rgb->assign(pixels, pixels + size_t(*width) * size_t(*height) * 3);
    // The decoder owns its buffer, so it is freed only after the pixels have been copied out.
    stbi_image_free(pixels);
    return 1;
}
