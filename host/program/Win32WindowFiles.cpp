#include "host/program/Win32WindowFiles.h"

#include "host/files/ObjReader.h"
#include "host/files/ObjWriter.h"
#include "host/files/SceneJson.h"
#include "host/program/HostWindowTexts.h"
#include "host/program/Win32FileDialog.h"
#include "host/program/Win32Files.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowCommands.h"
#include "host/program/Win32WindowRecord.h"
#include "host/program/Win32WindowTexts.h"
#include "host/program/Win32WindowView.h"
#include "host/session/HostSession.h"

namespace {

void ShowWindowError(const std::string& text) {
    MessageBoxW(gWindow.window, WideFromUtf8(text).c_str(), WideFromUtf8(gWindow.words->programName).c_str(),
                MB_OK | MB_ICONWARNING);
}

bool SaveSceneFile(const std::string& path) {
    const std::string text = IsObjPath(path) ? ObjText(gHostSession.document, Utf8FromCodePage932)
                                             : SceneText(gHostSession.document, Utf8FromCodePage932);
    if (!WriteWholeFile(path, text.data(), text.size())) {
        ShowWindowError(FilledText(gWindow.words->cannotWrite, path, PathProblem(path)));
        return false;
    }
    gWindow.scenePath = path;
    gWindow.history.steps[gWindow.history.position].file = path;
    gWindow.savedStep = gWindow.history.steps[gWindow.history.position].id;
    ShowStatus(FilledText(gWindow.words->saved, SceneFileName(path)));
    DocumentChanged();
    return true;
}

}  // namespace

bool DocumentDirty() {
    return !gWindow.history.steps.empty() && gWindow.history.steps[gWindow.history.position].id != gWindow.savedStep;
}

// Replaces the document with the scene at `path`, as a step of the history; the document stays when the
// file is bad.
bool LoadSceneFile(const std::string& path, const char* step) {
    std::string text, error;
    std::vector<std::string> warnings;
    if (!ReadWholeFile(path, &text)) {
        ShowWindowError(FilledText(gWindow.words->cannotRead, path, PathProblem(path)));
        return false;
    }
    HostDocument document;
    if (!ReadSceneFile(path, text, HostNameFromUtf8, &document, &warnings, &error)) {
        ShowWindowError(FilledText(gWindow.words->malformedScene, path, error));
        return false;
    }
    const bool sameScene = path == gWindow.scenePath;
    gHostSession.document = std::move(document);
    gWindow.scenePath = path;
    SceneReplaced();
    RecordHistoryStep(&gWindow.history, gHostSession.document, FilledText(step, SceneFileName(path)));
    gWindow.history.steps[gWindow.history.position].file = path;
    gWindow.savedStep = gWindow.history.steps[gWindow.history.position].id;
    ShowStatus(FilledText(gWindow.words->opened, SceneFileName(path)) +
               (warnings.empty() ? "" : "; " + JoinedLines(warnings, "; ")));
    if (!sameScene) gWindow.framed = false;
    DocumentChanged();
    return true;
}

bool SaveDocumentAs() {
    const std::string path = AskScenePath(gWindow.window, true, gWindow.scenePath, *gWindow.words);
    return !path.empty() && SaveSceneFile(path);
}

bool SaveDocument() { return gWindow.scenePath.empty() ? SaveDocumentAs() : SaveSceneFile(gWindow.scenePath); }

bool MaySetDocumentAside() {
    if (!DocumentDirty()) return true;
    const std::string question = FilledText(gWindow.words->saveChanges, DocumentNameText(*gWindow.words, gWindow.scenePath));
    const int answer = MessageBoxW(gWindow.window, WideFromUtf8(question).c_str(),
                                   WideFromUtf8(gWindow.words->programName).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES) return SaveDocument();
    return answer == IDNO;
}

void OpenSceneFile(const std::string& path) {
    if (!MaySetDocumentAside()) return;
    LoadSceneFile(path, gWindow.words->stepOpen);
}

void OpenAskedScene() {
    const std::string path = AskScenePath(gWindow.window, false, gWindow.scenePath, *gWindow.words);
    if (!path.empty()) OpenSceneFile(path);
}

void ReloadScene() {
    if (gWindow.scenePath.empty()) return ShowStatus(gWindow.words->noSceneToReload);
    if (MaySetDocumentAside()) LoadSceneFile(gWindow.scenePath, gWindow.words->stepReload);
}

void OpenDroppedFile(HDROP drop) {
    wchar_t path[MAX_PATH * 4] = {0};
    const bool got = DragQueryFileW(drop, 0, path, MAX_PATH * 4) > 0;
    DragFinish(drop);
    if (got && CommandAllowed(kHostCommandOpen)) OpenSceneFile(Utf8FromWide(path));
}
