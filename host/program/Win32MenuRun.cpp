/*
 * Runs one menu entry of the plug-in and gathers what happened into a RunRecord. The session's
 * logs and the import log are emptied first, so what they hold afterwards comes from this run.
 * Unless a person answers, the automation is started before the plug-in is called and stopped
 * after it, and the boxes logged by the import hooks are paired by position with those it saw on
 * screen.
 */
#include "host/program/Win32MenuRun.h"

#include "host/program/Win32Clock.h"
#include "host/program/Win32Text.h"
#include "host/session/HostSession.h"

RunRecord RunMenu(const PluginModule& plugin, const MenuRun& run) {
    gHostSession.calls.clear();
    gHostSession.errors.clear();
    ResetPluginImportLog();
    RunRecord record;
    record.menu = run.menuIndex;
    // An interactive run does not start the automation, so watched is false, seen stays empty and
    // the boxes' texts come from the calls.
    const bool watched = !run.interactive && StartAutomation(run.script);
    if (!run.interactive && !watched) {
        // Nobody would answer the plug-in's windows: the run would wait forever.
        record.hostErrors.push_back("the automation thread did not start: the menu entry was not run");
        record.frame = CurrentFrame(gHostSession.document);
        return record;
    }
    const long long start = CounterNow();
    record.result = plugin.modifyObject(run.menuIndex, reinterpret_cast<DocumentHandle>(HostDocumentHandle()));
    record.milliseconds = MillisecondsSince(start);
    AutomationLog seen;
    if (watched) seen = StopAutomation();
    const std::vector<BoxCall>& calls = gPluginImportLog.boxes;
    for (size_t i = 0; i < calls.size(); ++i) {
        BoxRecord box;
        box.type = calls[i].flags;
        box.ownedByHost = calls[i].ownedByHost;
        box.answer = AnswerName(calls[i].answer);
        // What the window showed; without automation, what was passed.
        box.caption = i < seen.boxes.size() ? seen.boxes[i].caption : Utf8FromCodePage932(calls[i].caption);
        box.text = i < seen.boxes.size() ? seen.boxes[i].text : Utf8FromCodePage932(calls[i].text);
        record.boxes.push_back(box);
    }
    // With 2 boxes logged and 1 seen, the second box above takes its texts from the call, and the
    // difference is reported here as a host error.
    if (watched && seen.boxes.size() != calls.size()) {
        record.hostErrors.push_back(std::to_string(calls.size()) + " boxes passed through MessageBoxA, " +
                                    std::to_string(seen.boxes.size()) + " seen on screen");
    }
    record.dialog = seen.dialog;
    record.hostErrors.insert(record.hostErrors.end(), seen.errors.begin(), seen.errors.end());
    record.warnings = seen.warnings;
    if (!run.interactive && !run.script.screenshotPath.empty() && !seen.dialog.opened) {
        record.warnings.push_back("no dialog opened: --screenshot " + TypedPath(run.script.screenshotPath) +
                                  " was not written");
    }
    record.sessionErrors = gHostSession.errors;
    record.frame = CurrentFrame(gHostSession.document);
    return record;
}
