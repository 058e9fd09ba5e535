/*
 * Carries scenes between the disk and the document the window shows. Opening, dropping and
 * reloading meet in LoadSceneFile, which replaces the document and records a history step; both
 * ways of saving meet in SaveSceneFile. They share gWindow.scenePath, the file that Save and
 * Reload go to, and gWindow.savedStep, the id of the step last opened or saved in full.
 * LoadSceneFile asks nothing about unsaved changes, so callers go through MaySetDocumentAside
 * first.
 */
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
    ShowHostBox(gWindow.window, gWindow.words->programName, text, MB_OK | MB_ICONWARNING);
}

// The document's text for `path`: OBJ or the scene file; false with a reason when OBJ has no form for it.
bool DocumentFileText(const std::string& path, std::string* text, std::string* error) {
    if (IsObjPath(path)) return ObjText(gHostSession.document, Utf8FromCodePage932, text, error);
    *text = SceneText(gHostSession.document, Utf8FromCodePage932);
    return true;
}

// OBJ holds no frames, hierarchy or selection: a save that leaves some out
// is asked first, naming them, and leaves the document marked unsaved.
bool SaveSceneFile(const std::string& path) {
    const std::string name = SceneFileName(path);
    const HostWords& words = *gWindow.words;
    const std::string lost =
        IsObjPath(path) ? ObjLosses(gHostSession.document, Utf8FromCodePage932, *words.objLoss) : std::string();
    if (!lost.empty()) {
        // No is the default button, so a hasty Enter writes nothing.
        const int answer = ShowHostBox(gWindow.window, words.programName, FilledText(words.objLossQuestion, name, lost),
                                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
        if (answer != IDYES) return false;
    }
    std::string text, error;
    // The whole text is made before the file is touched, so a document that OBJ cannot hold leaves
    // the file on disk as it was.
    if (!DocumentFileText(path, &text, &error)) {
        ShowWindowError(FilledText(words.cannotWrite, TypedPath(path), error));
        return false;
    }
    if (!WriteWholeFile(path, text.data(), text.size())) {
        ShowWindowError(FilledText(words.cannotWrite, TypedPath(path), WriteProblem(path)));
        return false;
    }
    gWindow.scenePath = path;
    gWindow.history.steps[gWindow.history.position].file = path;
    // After a save with losses savedStep keeps its old id, so edits made since then still bring up
    // the question in MaySetDocumentAside.
    if (lost.empty()) gWindow.savedStep = gWindow.history.steps[gWindow.history.position].id;
    ShowStatus(lost.empty() ? FilledText(words.saved, name) : FilledText(words.objSavedWithout, name, lost));
    DocumentChanged();
    return true;
}

}  // namespace

// Compares step ids, not contents: saved at id 7, an edit recorded as id 8 makes the document
// dirty, and going back to step 7 makes it clean again. An empty history counts as clean.
bool DocumentDirty() {
    return !gWindow.history.steps.empty() && gWindow.history.steps[gWindow.history.position].id != gWindow.savedStep;
}

// Replaces the document with the scene at `path`, as a step of the history; the document stays when the
// file is bad.
bool LoadSceneFile(const std::string& path, const char* step) {
    std::string text, error;
    std::vector<std::string> warnings;
    if (!ReadWholeFile(path, &text)) {
        ShowWindowError(FilledText(gWindow.words->cannotRead, TypedPath(path), PathProblem(path)));
        return false;
    }
    // Read into a local document, so that a failure halfway leaves the session's document
    // untouched.
    HostDocument document;
    if (!ReadSceneFile(path, text, HostNameFromUtf8, &document, &warnings, &error)) {
        ShowWindowError(FilledText(gWindow.words->malformedScene, TypedPath(path), error));
        return false;
    }
    // Compared before scenePath is overwritten below. On a reload `path` refers to scenePath
    // itself, so this is true and the view's `framed` flag stays as it was.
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
    const int answer = ShowHostBox(gWindow.window, gWindow.words->programName, question, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Yes lets the document go only once it is saved: a cancelled Save dialog or a failed write
    // returns false, as Cancel does.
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
    // Yes to the question writes the document to this same file first, so the reload reads back
    // what was just saved; No drops the changes for what the disk holds.
    if (MaySetDocumentAside()) LoadSceneFile(gWindow.scenePath, gWindow.words->stepReload);
}

void OpenDroppedFile(HDROP drop) {
    wchar_t path[MAX_PATH * 4] = {0};
    const bool got = DragQueryFileW(drop, 0, path, MAX_PATH * 4) > 0;
    // Frees the drop's memory, so it comes after the path is copied out and before any way to
    // leave early.
    DragFinish(drop);
    // A drop does not come as a menu command, so it asks here whether Open may run now.
    if (got && CommandAllowed(kHostCommandOpen)) OpenSceneFile(Utf8FromWide(path));
}
