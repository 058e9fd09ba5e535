/*
 * Turns menu command ids into changes of the session's document, the view or the window's state,
 * and runs plug-in menu entries. An id first passes the gate that refuses most commands while a
 * plug-in command is running, then goes to the branch whose id range holds it. Edits to the
 * current object or the selection finish by recording a history step, which undo and redo later
 * walk through. A plug-in run also leaves its result in the window's state, where the messages
 * command finds its text afterwards.
 */
#include "host/program/Win32WindowCommands.h"

#include "host/picture/RenderPick.h"
#include "host/program/HostWindowTexts.h"
#include "host/program/Win32CommandWatch.h"
#include "host/program/Win32HostBox.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32MenuRun.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowFiles.h"
#include "host/program/Win32WindowRecord.h"
#include "host/program/Win32WindowTexts.h"
#include "host/program/Win32WindowView.h"
#include "host/session/HostSession.h"

namespace {

void MakeObjectCurrent(int index) {
    const HostDocument& document = gHostSession.document;
    // Slots in the object list can be empty, so an index within range is not enough.
    if (index < 0 || index >= int(document.objects.size()) || !document.objects[index]) return;
    // Choosing the object that is already current must not add a step to the history.
    if (document.current == index) return;
    gHostSession.document.current = index;
    RecordStep(gWindow.words->stepCurrentObject);
}

// The next or previous object after the current one, round the end.
void StepCurrentObject(int step) {
    const HostDocument& document = gHostSession.document;
    const int count = int(document.objects.size());
    // With no current object the start lies just outside the list, so the first try lands on an
    // end: of 4 slots, stepping forward starts at -1 and tries 0, stepping back starts at 4 and
    // tries 3.
    const int start = document.current >= 0 ? document.current : step > 0 ? -1 : count;
    for (int k = 1; k <= count; ++k) {
        // The remainder of a negative number is negative in C++, hence the added count: from slot
        // 0 of 4, one step back gives -1, then 3. Empty slots are passed over, and the last try
        // comes back to the current object, which changes nothing. An empty list never reaches the
        // division.
        const int index = ((start + step * k) % count + count) % count;
        if (document.objects[index]) return MakeObjectCurrent(index);
    }
}

void StepHistory(bool undo) {
    HostHistory& history = gWindow.history;
    // Taken before the step, because the step moves the history's position and the label would
    // then be another one.
    const std::string label = undo ? UndoLabel(history) : RedoLabel(history);
    if (!(undo ? UndoHistoryStep(&history, &gHostSession.document) : RedoHistoryStep(&history, &gHostSession.document))) {
        ShowStatus(undo ? gWindow.words->nothingToUndo : gWindow.words->nothingToRedo);
        return;
    }
    // Read after the step, so that the path belongs to the state just reached.
    gWindow.scenePath = history.steps[history.position].file;
    SceneReplaced();
    ShowStatus(FilledText(undo ? gWindow.words->undone : gWindow.words->redone, label));
    DocumentChanged();
}

}  // namespace

// Whether the menu command `id` may run now: while a plug-in command runs
// (its box or dialog pumps this window's messages), nothing may run another
// or change the document under it; the view may move.
bool CommandAllowed(int id) {
    if (!gWindow.running) return true;
    const bool view = (id >= kHostCommandView && id <= kHostCommandView + kViewRight) ||
                      id == kHostCommandFrameSelection || id == kHostCommandFrameAll;
    if (view) return true;
    ShowStatus(gWindow.words->commandRunning);
    return false;
}

void RunWindowCommand(int id) {
    if (!CommandAllowed(id)) return;
    HostDocument& document = gHostSession.document;
    if (id == kHostCommandOpen) {
        OpenAskedScene();
    } else if (id == kHostCommandSave) {
        SaveDocument();
    } else if (id == kHostCommandSaveAs) {
        SaveDocumentAs();
    } else if (id == kHostCommandReload) {
        ReloadScene();
    } else if (id == kHostCommandExit) {
        SendMessageW(gWindow.window, WM_CLOSE, 0, 0);
    } else if (id == kHostCommandUndo || id == kHostCommandRedo) {
        StepHistory(id == kHostCommandUndo);
    } else if (id >= kHostCommandView && id <= kHostCommandView + kViewRight) {
        // The id's distance from the first view command is the view kind itself, so the menu ids
        // must keep the enum's order.
        ViewAngles(RenderViewKind(id - kHostCommandView), &gWindow.view.azimuth, &gWindow.view.elevation);
        gWindow.framed = false;
        RedrawView();
    } else if (id == kHostCommandFrameSelection) {
        const std::vector<RenderVector> points = FramingPoints(document, false);
        if (points.empty()) return ShowStatus(gWindow.words->nothingToFrame);
        FrameViewOn(points);
    } else if (id == kHostCommandFrameAll) {
        gWindow.framed = false;
        RedrawView();
    } else if (id == kHostCommandMessages) {
        const std::string text = gWindow.lastMessages.empty() ? gWindow.words->noCommandYet : gWindow.lastMessages;
        ShowHostBox(gWindow.window, gWindow.words->programName, text, MB_OK);
    } else if (id >= kHostCommandKind && id <= kHostCommandKind + kSelectFaces) {
        gWindow.kind = SelectionKind(id - kHostCommandKind);
        // The selection kind is window state, so no history step is recorded for it.
        DocumentChanged();
    } else if (id == kHostCommandSelectAll) {
        if (document.current < 0 || document.current >= int(document.objects.size()) || !document.objects[document.current]) {
            return ShowStatus(gWindow.words->noCurrentObject);
        }
        SelectEveryElement(document.objects[document.current].get(), gWindow.kind);
        RecordStep(gWindow.words->stepSelectAll);
    } else if (id == kHostCommandSelectNone) {
        ClearDocumentSelection(&document);
        RecordStep(gWindow.words->stepSelectNone);
    } else if (id == kHostCommandNextObject || id == kHostCommandPreviousObject) {
        StepCurrentObject(id == kHostCommandNextObject ? 1 : -1);
    } else if (id >= kHostCommandPlugin && id < kHostCommandPlugin + int(gWindow.entries.size())) {
        RunHostWindowCommand(id - kHostCommandPlugin, nullptr);
    } else if (id >= kHostCommandObject && id < kHostCommandObject + int(gWindow.listedSlots.size())) {
        // Object ids count menu positions, not slots; the list translates them.
        MakeObjectCurrent(gWindow.listedSlots[id - kHostCommandObject]);
    }
}

// A null `script` means a person works the dialog; otherwise the run gets its own copy of the
// script.
void RunHostWindowCommand(int menuIndex, const AutomationScript* script) {
    if (!gWindow.plugin || menuIndex < 0 || menuIndex >= int(gWindow.entries.size())) return;
    if (!CommandAllowed(kHostCommandPlugin + menuIndex)) return;
    MenuRun run;
    run.menuIndex = menuIndex;
    run.interactive = !script;
    if (script) run.script = *script;
    const bool watched = run.interactive && StartCommandWatch(gWindow.window);
    // Set for exactly as long as the plug-in runs, since its dialogs let this window's commands
    // arrive in the middle of the run.
    gWindow.running = true;
    gWindow.last = RunMenu(*gWindow.plugin, run);
    gWindow.running = false;
    if (watched) {
        const DialogRecord dialog = StopCommandWatch();
        // What the watch saw only fills a gap: a dialog the run itself recorded is kept.
        if (!gWindow.last.dialog.opened) gWindow.last.dialog = dialog;
    }
    // The run's result replaced the whole record, so the entry's name goes in afterwards, and
    // before the copy is added to the runs.
    gWindow.last.entry = gWindow.entries[menuIndex];
    gWindow.runs.push_back(gWindow.last);
    const std::vector<std::string> caption = RunCaption(gWindow.last, *gWindow.words->caption);
    gWindow.lastMessages = gWindow.entries[menuIndex] + "\n\n" + JoinedLines(caption, "\n");
    ShowStatus(gWindow.entries[menuIndex] + ": " + JoinedLines(caption, "; "));
    // A command that changed nothing (cancelled, refused) leaves the history as it was.
    if (gWindow.window) RecordStep(gWindow.entries[menuIndex]);
}
