/*
 * Decides the options dialog's states without touching a window; gDialogControls carries them to
 * and from the platform's dialog. OpenDialogControls derives the opening state from the options,
 * the survey, the name list and the document state, so these must be current before it runs.
 * ClickDialogRadio then changes the enabling alone, never a check mark. AcceptDialogChoice
 * validates the marks and either fills gCommandOptions or leaves it untouched.
 */
#include "options/OptionsDialogLogic.h"

#include "geometry/SelectionSurvey.h"
#include "options/CommandOptions.h"
#include "options/ObjectNameList.h"
#include "plugin/DocumentChecks.h"
#include "resources/ResourceIds.h"

DialogControls gDialogControls;

namespace {

// Indexed by DialogControl, so the order must follow the enum; the compiler would not notice two
// exchanged ids.
const int kControlIds[DialogControlCount] = {
    IDC_CHECK_TRANSFORM, IDC_CHECK_MOVE,          IDC_RADIO_CENTER_OF_GRAVITY, IDC_RADIO_LINE,
    IDC_RADIO_FACE,      IDC_RADIO_MIRROR,        IDC_CHECK_MIRROR_X,          IDC_CHECK_MIRROR_Y,
    IDC_CHECK_MIRROR_Z,  IDC_RADIO_ANOTHER_LOCAL, IDC_COMBO_OBJECTS,           IDC_CHECK_ROTATE,
    IDC_CHECK_SIZE,
};

// Steps of 45 pixels, which leave 5 between pictures 40 high.
const int kPictureY[kDialogPictureCount] = {40, 85, 130, 175, 220};

// The dependents of the radio buttons, enabled or disabled by each click.
const int kRadioDependents[] = {
    ControlMirrorX, ControlMirrorY, ControlMirrorZ, ControlMove, ControlObjectList, ControlRotate, ControlSize,
};

// Brings any stored number to 0 or 1: a 2 counts as checked.
int IsOn(int value) { return value != 0 ? 1 : 0; }

void SetEnabled(int control, int enabled) { gDialogControls.enabled[control] = enabled; }

// Which radio is checked at opening, and the enabling that goes with it.
void ApplySelectionKind(int pointCount) {
    DialogControls& c = gDialogControls;
    // No points leave nothing to derive a direction from, so Mirror is preset and its axes,
    // disabled just before by OpenDialogControls, come back on.
    if (pointCount == 0) {
        c.checked[ControlMirror] = 1;
        SetEnabled(ControlCenterOfGravity, 0);
        SetEnabled(ControlLine, 0);
        SetEnabled(ControlFace, 0);
        SetEnabled(ControlMove, 1);
        SetEnabled(ControlMirrorX, 1);
        SetEnabled(ControlMirrorY, 1);
        SetEnabled(ControlMirrorZ, 1);
        return;
    }
    // Two points give a line but no face. The centre of gravity stays enabled as an alternative.
    if (pointCount == 2) {
        c.checked[ControlLine] = 1;
        SetEnabled(ControlFace, 0);
        SetEnabled(ControlMove, 1);
        return;
    }
    if (pointCount == 3 || pointCount == 4) {
        c.checked[ControlFace] = 1;
        SetEnabled(ControlLine, 0);
        SetEnabled(ControlMove, 1);
        return;
    }
    // One point, or more than four: only the centre of gravity is offered.
    c.checked[ControlCenterOfGravity] = 1;
    SetEnabled(ControlLine, 0);
    SetEnabled(ControlFace, 0);
    // Changes the enabling alone; a mark taken over from the options stays.
    SetEnabled(ControlMove, 0);
}

// The first checked radio in this order wins. With none checked the result is 0 and *direction
// stays unwritten.
int CheckedDirection(DirectionMode* direction) {
    const DialogControls& c = gDialogControls;
    if (c.checked[ControlCenterOfGravity]) *direction = CenterOfGravity;
    else if (c.checked[ControlLine]) *direction = Line;
    else if (c.checked[ControlFace]) *direction = Face;
    else if (c.checked[ControlMirror]) *direction = Mirror;
    else if (c.checked[ControlAnotherLocal]) *direction = AnotherLocal;
    else return 0;
    return 1;
}

}  // namespace

int DialogControlId(int control) {
    if (control < 0 || control >= DialogControlCount) return 0;
    return kControlIds[control];
}

int DialogControlOf(int id) {
    for (int control = 0; control < DialogControlCount; ++control) {
        if (kControlIds[control] == id) return control;
    }
    return -1;
}

int DialogPictureY(int picture) {
    if (picture < 0 || picture >= kDialogPictureCount) return 0;
    return kPictureY[picture];
}

void OpenDialogControls() {
    DialogControls& c = gDialogControls;
    const CommandOptions& o = gCommandOptions;
    const int pointCount = gSelectionSurvey.pointCount;
    const int n = gObjectNameList.count;
    for (int control = 0; control < DialogControlCount; ++control) {
        c.enabled[control] = 1;
        c.checked[control] = 0;
    }
    c.checked[ControlTransform] = IsOn(o.transform);
    c.checked[ControlMove] = IsOn(o.move);
    c.checked[ControlMirrorX] = IsOn(o.mirrorX);
    c.checked[ControlMirrorY] = IsOn(o.mirrorY);
    c.checked[ControlMirrorZ] = IsOn(o.mirrorZ);
    c.checked[ControlRotate] = IsOn(o.rotate);
    c.checked[ControlSize] = IsOn(o.size);
    // Must come before ApplySelectionKind, which switches on just the dependents its preset
    // direction needs; the other way round, this loop would undo that.
    for (int control : kRadioDependents) SetEnabled(control, 0);
    ApplySelectionKind(pointCount);
    c.listCount = 0;
    c.listSelected = -1;
    // A list of one object offers no other object to choose, so the combo box then stays empty and
    // its radio is disabled.
    if (n > 1) {
        c.listCount = n;
        const int current = gDocumentState.currentObjectIndex;
        // The list ends at 512 names, so a current object with index 600 has no entry and nothing
        // is preselected.
        if (current >= 0 && current < n) c.listSelected = current;
    } else {
        SetEnabled(ControlAnotherLocal, 0);
    }
    c.pictures[0] = pointCount != 0 ? "MYBMP06" : "MYBMP06OFF";
    c.pictures[1] = pointCount == 2 ? "MYBMP01" : "MYBMP01OFF";
    c.pictures[2] = pointCount == 3 || pointCount == 4 ? "MYBMP02" : "MYBMP02OFF";
    c.pictures[3] = "MYBMP05";
    c.pictures[4] = n > 1 ? "MYBMP00" : "MYBMP00OFF";
}

int ClickDialogRadio(int id) {
    // An id outside the table gives -1, which reaches the default case and returns before any
    // enabling changes.
    const int control = DialogControlOf(id);
    int axes = 0;
    int move = 1;
    int otherObject = 0;
    switch (control) {
        case ControlCenterOfGravity: move = 0; break;
        case ControlLine: break;
        case ControlFace: break;
        case ControlMirror: axes = 1; break;
        case ControlAnotherLocal: otherObject = 1; break;
        default: return 0;
    }
    SetEnabled(ControlMirrorX, axes);
    SetEnabled(ControlMirrorY, axes);
    SetEnabled(ControlMirrorZ, axes);
    SetEnabled(ControlMove, move);
    SetEnabled(ControlObjectList, otherObject);
    SetEnabled(ControlRotate, otherObject);
    SetEnabled(ControlSize, otherObject);
    return 1;
}

int AcceptDialogChoice() {
    const DialogControls& c = gDialogControls;
    const int anotherLocal = c.checked[ControlAnotherLocal];
    const int anyAxis = c.checked[ControlMirrorX] || c.checked[ControlMirrorY] || c.checked[ControlMirrorZ];
    // The refusals come before the first write to gCommandOptions, so a rejected OK keeps the
    // earlier options whole.
    if (c.checked[ControlMirror] && !anyAxis) return 0;
    if (anotherLocal && c.listSelected == -1) return 0;
    // Another Local needs at least one of Rotate, Size and Move, or it would have nothing to take
    // over.
    if (anotherLocal && !c.checked[ControlRotate] && !c.checked[ControlSize] && !c.checked[ControlMove]) return 0;
    DirectionMode direction;
    if (!CheckedDirection(&direction)) return 0;
    CommandOptions& o = gCommandOptions;
    o.direction = direction;
    o.transform = c.checked[ControlTransform];
    o.move = c.checked[ControlMove];
    o.mirrorX = c.checked[ControlMirrorX];
    o.mirrorY = c.checked[ControlMirrorY];
    o.mirrorZ = c.checked[ControlMirrorZ];
    o.rotate = c.checked[ControlRotate];
    o.size = c.checked[ControlSize];
    // Stored for every direction, so a preselected object can stand here even when Another Local
    // is not chosen; the direction must be looked at first.
    o.otherObject = c.listSelected;
    return 1;
}
