// The native stand-in for the options dialog: the dialog's own decisions
// run against a script of user actions, in the bundled host's action words
// ("click:ID", "select:INDEX", "ok", "cancel", "esc", "close"). A script
// that never ends the dialog ends it with "ok", and with "cancel" when that
// OK is refused.
#pragma once

#include <string>
#include <vector>

#include "options/OptionsDialogLogic.h"

// What the latest scripted dialog showed and how it ended. Written by the
// native PlatformRunOptionsDialog; read by the tests.
struct ScriptedDialogRecord {
    int runs;                            // dialogs run since the last script
    DialogControls atOpening;            // the controls as the dialog opened
    std::vector<std::string> listItems;  // the combo box's items by position, as the host's bytes
    int refusedOk;                       // OK presses that kept the dialog open
    std::string end;                     // "ok", "cancel", "esc", "close"; "" when never created
    int result;                          // what PlatformRunOptionsDialog returned
    DialogControls atEnd;                // the controls as the dialog ended
};

extern ScriptedDialogRecord gScriptedDialog;

// Call one of these in every test's set-up: the script outlives a test.
void ScriptDialogActions(const std::vector<std::string>& actions);  // the next dialog's actions; clears the record
void ScriptDialogCreationFailure();                                 // the next dialog can't be created (-1)
