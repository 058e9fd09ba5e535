// Opens the host window on a scene, waits for its first frame, then drags
// it by one orbit step at a time and prints, for each step, the time from
// the drag to its frame on the screen, the painter's own time for that
// frame, and the longest the window's thread spent on one message
// meanwhile (how long a menu would wait). With --selection it first times,
// the same way, Select all on the faces, its undo, a rectangle over the
// middle of the picture in the vertices kind, its undo and its redo, Select
// all in the lines kind, an orbit step with every line selected and the
// undo, Simple and Center (Yes) on the scene's face and undo and redo
// through them, each with the time the window's thread took for the message
// itself (the selection, the command and the history, before the frame).
//   vossimer-bench-window SCENE.json PLUGIN.dll [STEPS] [--selection]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/document/HostSelection.h"
#include "host/files/SceneReader.h"
#include "host/program/Win32Clock.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Plugin.h"
#include "host/program/Win32PluginStart.h"
#include "host/program/Win32Text.h"
#include "host/session/HostSession.h"

namespace {

// Handles the thread's messages until the window shows a current frame; the longest one message took.
double PumpUntilShown() {
    double longest = 0.0;
    while (!HostWindowFrameCurrent()) {
        MSG message;
        bool any = false;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            const long long start = CounterNow();
            TranslateMessage(&message);
            DispatchMessageW(&message);
            longest = std::max(longest, MillisecondsSince(start));
            any = true;
        }
        if (!any) Sleep(1);
    }
    return longest;
}

// Sends the messages of one step and prints how long the window's thread took for them and when the frame
// they lead to was on the screen.
template <typename Send>
void TimeStep(const char* name, Send send) {
    const long long start = CounterNow();
    send();
    const double handled = MillisecondsSince(start);
    PumpUntilShown();
    std::printf("%-26s window's thread %7.1f ms, on the screen after %7.1f ms, painted in %s (%s)\n", name, handled,
                MillisecondsSince(start), HostWindowFrameStatus().c_str() + 6, HostWindowSelectionStatus().c_str());
}

void TimeSelectionSteps(HWND window) {
    const auto command = [window](int id) { return [window, id] { SendMessageW(window, WM_COMMAND, id, 0); }; };
    TimeStep("select all faces", command(kHostCommandSelectAll));
    TimeStep("undo select all", command(kHostCommandUndo));
    SendMessageW(window, WM_COMMAND, kHostCommandKind + kSelectVertices, 0);
    PumpUntilShown();
    RECT client;
    GetClientRect(window, &client);
    const int left = client.right * 3 / 8, top = client.bottom * 3 / 8;
    const int right = client.right * 5 / 8, bottom = client.bottom * 5 / 8;
    TimeStep("rectangle", [=] {
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(left, top));
        SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(right, bottom));
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(right, bottom));
    });
    TimeStep("undo the rectangle", command(kHostCommandUndo));
    TimeStep("redo the rectangle", command(kHostCommandRedo));
    TimeStep("undo the rectangle", command(kHostCommandUndo));
    // Every line: a selection of its own kind, counted and drawn edge by edge.
    SendMessageW(window, WM_COMMAND, kHostCommandKind + kSelectLines, 0);
    PumpUntilShown();
    TimeStep("select all lines", command(kHostCommandSelectAll));
    TimeStep("orbit, every line selected", [window] {
        SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
        SendMessageW(window, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(110, 100));
        SendMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(110, 100));
    });
    TimeStep("undo select all lines", command(kHostCommandUndo));
    // Simple and Center (Yes) on the scene's selected face, then undo and redo through them.
    SendMessageW(window, WM_COMMAND, kHostCommandKind + kSelectFaces, 0);
    AutomationScript simple, center;
    simple.answers = {"ok"};
    center.answers = {"yes", "ok"};
    TimeStep("Simple", [&] { RunHostWindowCommand(1, &simple); });
    TimeStep("Center (Yes)", [&] { RunHostWindowCommand(2, &center); });
    for (int round = 0; round < 2; ++round) {
        TimeStep("undo Center (Yes)", command(kHostCommandUndo));
        TimeStep("undo Simple", command(kHostCommandUndo));
        TimeStep("redo Simple", command(kHostCommandRedo));
        TimeStep("redo Center (Yes)", command(kHostCommandRedo));
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: vossimer-bench-window SCENE.json PLUGIN.dll [STEPS] [--selection]\n");
        return 2;
    }
    const std::string scene = Utf8FromWide(argv[1]), pluginPath = Utf8FromWide(argv[2]);
    const int steps = argc > 3 ? std::max(1, _wtoi(argv[3])) : 10;
    const bool selection = argc > 4 && std::wstring(argv[4]) == L"--selection";
    std::string text, error;
    std::vector<std::string> warnings;
    long long start = CounterNow();
    if (!ReadWholeFile(scene, &text) || !ReadScene(text, HostNameFromUtf8, &gHostSession.document, &warnings, &error)) {
        std::fprintf(stderr, "cannot read %s: %s\n", scene.c_str(), error.c_str());
        return 2;
    }
    size_t vertices = 0;
    for (const auto& object : gHostSession.document.objects) vertices += object ? object->vertices.size() : 0;
    std::printf("scene: %zu vertices, read in %.0f ms\n", vertices, MillisecondsSince(start));
    PluginModule plugin;
    if (!LoadPluginModule(pluginPath, &plugin, &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 3;
    }
    // The commands of --selection run the plug-in: started as the host starts it, its settings in the temporary
    // folder.
    if (selection) {
        char folder[MAX_PATH] = {0};
        GetTempPathA(MAX_PATH, folder);
        gHostSession.systemPath = folder;
        if (!gHostSession.systemPath.empty() && gHostSession.systemPath.back() == '\\')
            gHostSession.systemPath.pop_back();
        if (!StartPlugin(plugin, kDefaultHostVersion, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 3;
        }
    }
    start = CounterNow();
    HWND window = static_cast<HWND>(OpenHostWindow(plugin, scene, kViewIso));
    if (!window) return 3;
    PumpUntilShown();
    RECT client;
    GetClientRect(window, &client);
    std::printf("window %ldx%ld, first frame on the screen after %.0f ms (%s)\n", client.right, client.bottom,
                MillisecondsSince(start), HostWindowFrameStatus().c_str());
    if (selection) TimeSelectionSteps(window);
    std::vector<double> shown, painted, longest;
    for (int step = 0; step < steps; ++step) {
        start = CounterNow();
        // The right button orbits; the left one would drag a selection rectangle.
        SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
        SendMessageW(window, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(110, 100));
        SendMessageW(window, WM_RBUTTONUP, 0, MAKELPARAM(110, 100));
        const double wait = PumpUntilShown();
        shown.push_back(MillisecondsSince(start));
        longest.push_back(wait);
        painted.push_back(std::atof(HostWindowFrameStatus().c_str() + 6));
        std::printf("orbit step %2d: on the screen after %6.1f ms, painted in %s, longest message %5.1f ms\n", step + 1,
                    shown.back(), HostWindowFrameStatus().c_str() + 6, wait);
    }
    auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    std::printf("median of %d steps: on the screen after %.1f ms, painted in %.0f ms, longest message %.1f ms\n", steps,
                median(shown), median(painted), median(longest));
    CloseHostWindow();
    return 0;
}
