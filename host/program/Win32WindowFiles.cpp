#include "host/program/Win32WindowFiles.h"

#include <cstdio>

#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"
#include "host/files/SceneJson.h"
#include "host/program/HostWindowTexts.h"
#include "host/program/Win32FileDialog.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32HostBox.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowCommands.h"
#include "host/program/Win32WindowRecord.h"
#include "host/program/Win32WindowTexts.h"
#include "host/program/Win32WindowView.h"
#include "host/session/HostSession.h"

namespace {

// In the window and on the console, for whoever started the host from a terminal.
void ShowWindowError(const std::string& text) {
    std::fprintf(stderr, "vossimer-host: %s\n", text.c_str());
    ShowHostBox(gWindow.window, text, MB_OK | MB_ICONWARNING);
}

bool SaveSceneFile(const std::string& path) {
    const std::string text = IsObjPath(path) ? ObjText(gHostSession.document, Utf8FromCodePage932)
                                             : SceneText(gHostSession.document, Utf8FromCodePage932);
    if (!WriteWholeFile(path, text.data(), text.size())) {
        ShowWindowError("cannot write " + TypedPath(path) + ": " + PathProblem(path));
        return false;
    }
    gWindow.scenePath = path;
    gWindow.history.steps[gWindow.history.position].file = path;
    gWindow.savedStep = gWindow.history.steps[gWindow.history.position].id;
    ShowStatus("saved " + SceneFileName(path));
    DocumentChanged();
    return true;
}

}  // namespace

bool DocumentDirty() {
    return !gWindow.history.steps.empty() && gWindow.history.steps[gWindow.history.position].id != gWindow.savedStep;
}

// Replaces the document with the scene at `path`, as a step of the history; the document stays when the
// file is bad.
bool LoadSceneFile(const std::string& path, const char* verb) {
    std::string text, error;
    std::vector<std::string> warnings;
    if (!ReadWholeFile(path, &text)) {
        ShowWindowError("cannot read the scene " + TypedPath(path) + ": " + PathProblem(path));
        return false;
    }
    HostDocument document;
    if (!ReadSceneFile(path, text, HostNameFromUtf8, &document, &warnings, &error)) {
        ShowWindowError("malformed scene " + TypedPath(path) + ": " + error);
        return false;
    }
    const bool sameScene = path == gWindow.scenePath;
    gHostSession.document = std::move(document);
    gWindow.scenePath = path;
    SceneReplaced();
    RecordHistoryStep(&gWindow.history, gHostSession.document, std::string(verb) + " " + SceneFileName(path));
    gWindow.history.steps[gWindow.history.position].file = path;
    gWindow.savedStep = gWindow.history.steps[gWindow.history.position].id;
    ShowStatus("opened " + SceneFileName(path) + (warnings.empty() ? "" : "; " + JoinedLines(warnings, "; ")));
    if (!sameScene) gWindow.framed = false;
    DocumentChanged();
    return true;
}

bool SaveDocumentAs() {
    const std::string path = AskScenePath(gWindow.window, true, gWindow.scenePath);
    return !path.empty() && SaveSceneFile(path);
}

bool SaveDocument() { return gWindow.scenePath.empty() ? SaveDocumentAs() : SaveSceneFile(gWindow.scenePath); }

bool MaySetDocumentAside() {
    if (!DocumentDirty()) return true;
    const std::string question = "Save the changes to " + DocumentNameText(gWindow.scenePath) + "?";
    const int answer = ShowHostBox(gWindow.window, question, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) return SaveDocument();
    return answer == IDNO;
}

void OpenSceneFile(const std::string& path) {
    if (!MaySetDocumentAside()) return;
    LoadSceneFile(path, "open");
}

void OpenAskedScene() {
    const std::string path = AskScenePath(gWindow.window, false, gWindow.scenePath);
    if (!path.empty()) OpenSceneFile(path);
}

void ReloadScene() {
    if (gWindow.scenePath.empty()) return ShowStatus("no scene file to reload");
    if (MaySetDocumentAside()) LoadSceneFile(gWindow.scenePath, "reload");
}

void OpenDroppedFile(HDROP drop) {
    wchar_t path[MAX_PATH * 4] = {0};
    const bool got = DragQueryFileW(drop, 0, path, MAX_PATH * 4) > 0;
    DragFinish(drop);
    if (got && CommandAllowed(kHostCommandOpen)) OpenSceneFile(Utf8FromWide(path));
}
