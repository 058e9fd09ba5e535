#include "tests/native/ScriptedOptionsDialog.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "options/ObjectNameList.h"
#include "plugin/PlatformUi.h"

ScriptedDialogRecord gScriptedDialog;

namespace {

std::vector<std::string> gActions;  // the script of the next dialog
bool gFailCreation = false;         // the next dialog can't be created

const int kRadios[] = {ControlCenterOfGravity, ControlLine, ControlFace, ControlMirror, ControlAnotherLocal};

bool IsRadio(int control) {
    for (int radio : kRadios) {
        if (radio == control) return true;
    }
    return false;
}

// A parsed number after "word:"; false when the text is no number.
bool NumberAfter(const std::string& action, size_t prefix, int* value) {
    const std::string digits = action.substr(prefix);
    if (digits.empty()) return false;
    char* end = nullptr;
    const long parsed = std::strtol(digits.c_str(), &end, 10);
    if (*end != '\0') return false;
    *value = int(parsed);
    return true;
}

// A click on a control, as a person's mouse does it: nothing on a disabled
// control, auto radio buttons check themselves and clear the group, auto
// check boxes toggle.
void Click(int control) {
    DialogControls& c = gDialogControls;
    if (!c.enabled[control]) return;
    if (IsRadio(control)) {
        for (int radio : kRadios) c.checked[radio] = radio == control ? 1 : 0;
        ClickDialogRadio(DialogControlId(control));
        return;
    }
    if (control != ControlObjectList) c.checked[control] = c.checked[control] ? 0 : 1;
}

// The combo box's selection, as CB_SETCURSEL sets it: none outside the list.
void Select(int index) {
    DialogControls& c = gDialogControls;
    if (!c.enabled[ControlObjectList]) return;
    c.listSelected = index >= 0 && index < c.listCount ? index : -1;
}

// Carries out one action; true when it ended the dialog.
bool Perform(const std::string& action) {
    int number = 0;
    std::string press = action;
    if (action.compare(0, 6, "click:") == 0 && NumberAfter(action, 6, &number)) {
        if (number == 1) press = "ok";
        else if (number == 2) press = "cancel";
        else {
            const int control = DialogControlOf(number);
            if (control < 0) {
                ADD_FAILURE() << "the script clicks " << number << ", which is no control of the dialog";
                return false;
            }
            Click(control);
            return false;
        }
    } else if (action.compare(0, 7, "select:") == 0 && NumberAfter(action, 7, &number)) {
        Select(number);
        return false;
    }
    if (press == "ok") {
        if (AcceptDialogChoice()) {
            gScriptedDialog.end = "ok";
            return true;
        }
        ++gScriptedDialog.refusedOk;
        return false;
    }
    if (press == "cancel" || press == "esc" || press == "close") {
        gScriptedDialog.end = press;
        return true;
    }
    ADD_FAILURE() << "unknown dialog action \"" << action << "\"";
    return false;
}

}  // namespace

void ScriptDialogActions(const std::vector<std::string>& actions) {
    gActions = actions;
    gFailCreation = false;
    gScriptedDialog = ScriptedDialogRecord();
}

void ScriptDialogCreationFailure() {
    gActions.clear();
    gFailCreation = true;
    gScriptedDialog = ScriptedDialogRecord();
}

int PlatformRunOptionsDialog(WindowHandle) {
    ScriptedDialogRecord& record = gScriptedDialog;
    record.result = -1;
    if (gFailCreation) return -1;
    ++record.runs;
    record.refusedOk = 0;
    record.end.clear();
    OpenDialogControls();
    record.atOpening = gDialogControls;
    record.listItems.clear();
    for (int index = 0; index < gDialogControls.listCount; ++index) {
        record.listItems.push_back(gObjectNameList.names[index]);
    }
    bool ended = false;
    for (const std::string& action : gActions) {
        ended = Perform(action);
        if (ended) break;
    }
    // Like the bundled host: OK, and Cancel when OK is refused.
    if (!ended && !Perform("ok")) Perform("cancel");
    record.atEnd = gDialogControls;
    record.result = record.end == "ok" ? 1 : 0;
    return record.result;
}
