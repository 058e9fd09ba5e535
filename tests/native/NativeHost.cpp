/*
 * Lets tests run plug-in code against the bundled host inside one program: the plug-in's host
 * table is filled from the host's own exports, and its message boxes are answered here without a
 * screen. Tests, host and box function meet in gHostSession and in the script and box record kept
 * below. A test binds, resets, builds its document, scripts its answers and then runs the plug-in.
 * Resetting replaces the document, so pointers from AddObject and AddMesh end there.
 */
#include "tests/native/NativeHost.h"

#include <cstdio>
#include <cstring>
#include <deque>

#include "host/session/HostFunctions.h"
#include "plugin/HostBinding.h"
#include "plugin/PlatformUi.h"
#include "tests/native/SceneBits.h"

namespace {

std::deque<int> gScriptedAnswers;   // answers not yet used
std::vector<ShownBox> gShownBoxes;  // boxes shown since the reset

// A stand-in main window: only its identity matters.
int gMainWindowTag;

// The module argument is not used: a name is looked up among the bundled host's exports.
HostFunction ResolveNative(void*, const char* name) { return FindHostExport(name); }

}  // namespace

void BindNativeHost() { BindHostApi(nullptr, ResolveNative); }

void ResetNativeHost() {
    gHostSession.document = HostDocument();
    gHostSession.calls.clear();
    gHostSession.errors.clear();
    gHostSession.mainWindow = &gMainWindowTag;
    gHostSession.logVertexCalls = true;
    gScriptedAnswers.clear();
    gShownBoxes.clear();
}

HostObject* AddObject(const std::string& name, int depth) {
    gHostSession.document.objects.emplace_back(new HostObject);
    HostObject* object = gHostSession.document.objects.back().get();
    object->name = name;
    object->depth = depth;
    return object;
}

HostObject* AddMesh(const std::string& name, std::vector<Point3> vertices, std::vector<std::vector<int>> faces, int depth) {
    HostObject* object = AddObject(name, depth);
    object->vertices = std::move(vertices);
    object->faces = std::move(faces);
    return object;
}

void AddEmptySlot() { gHostSession.document.objects.emplace_back(); }

void ScriptBoxAnswers(const std::vector<int>& answers) { gScriptedAnswers.assign(answers.begin(), answers.end()); }

const std::vector<ShownBox>& ShownBoxes() { return gShownBoxes; }

std::string DocumentSnapshot() { return DocumentBits(gHostSession.document); }

int CountCalls(const std::string& function, int code) {
    int count = 0;
    for (const HostCall& call : gHostSession.calls) {
        // A code of -1 matches any code, so leaving the argument out counts all calls of the
        // function.
        if (call.function == function && (code == -1 || call.code == code)) ++count;
    }
    return count;
}

int PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned int flags) {
    ShownBox box;
    box.caption = caption;
    box.text = text;
    box.flags = flags;
    box.ownedByHost = owner == gHostSession.mainWindow;
    if (!gScriptedAnswers.empty()) {
        // Answers are used up front first, one per box: after a script of two, the third box falls
        // to the rule below.
        box.answer = gScriptedAnswers.front();
        gScriptedAnswers.pop_front();
    } else {
        // Unscripted boxes: OK when it is the only button, else Cancel.
        box.answer = (flags & 0x0F) == kBoxOk ? kAnswerOk : kAnswerCancel;
    }
    gShownBoxes.push_back(box);
    return box.answer;
}
