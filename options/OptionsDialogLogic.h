// What the options dialog decides, apart from the windows that show it:
// the opening states, the enabling after a radio click and the acceptance
// of OK. The Win32 dialog and the native scripted dialog both apply it.
#pragma once

// The controls that the decisions touch, in template order.
enum DialogControl {
    ControlTransform,        // check box 1010
    ControlMove,             // check box 1014
    ControlCenterOfGravity,  // radio 1002
    ControlLine,             // radio 1021
    ControlFace,             // radio 1003
    ControlMirror,           // radio 1006
    ControlMirrorX,          // check box 1011
    ControlMirrorY,          // check box 1012
    ControlMirrorZ,          // check box 1013
    ControlAnotherLocal,     // radio 1001
    ControlObjectList,       // combo box 1022
    ControlRotate,           // check box 1015
    ControlSize,             // check box 1016
    DialogControlCount
};

const int kDialogPictureCount = 5;  // pictures beside the five directions
const int kDialogPictureX = 35;     // left edge of every picture, client pixels
const int kDialogPictureSize = 40;  // width and height of every picture, pixels

// The dialog's controls as the decisions see them. Written by
// OpenDialogControls and ClickDialogRadio, and by the platform's dialog,
// which copies the real check states and combo selection in before OK;
// read by AcceptDialogChoice and by the platform's dialog, which shows it.
struct DialogControls {
    int enabled[DialogControlCount];            // 1 enabled, 0 disabled
    int checked[DialogControlCount];            // 1 checked (always 0 for the combo box)
    int listCount;                              // names put into the combo box: n when n > 1, else 0
    int listSelected;                           // selected combo item, -1 for none
    const char* pictures[kDialogPictureCount];  // bitmap drawn beside each direction, top to bottom
};

extern DialogControls gDialogControls;

int DialogControlId(int control);  // the control's id in template 101
int DialogControlOf(int id);       // the DialogControl of an id, -1 for another id
int DialogPictureY(int picture);   // top edge of a picture, client pixels
void OpenDialogControls();         // opening states from gCommandOptions, the survey, the name list and gDocumentState
int ClickDialogRadio(int id);      // enabling after a click on radio `id`; 0 when `id` is no radio
int AcceptDialogChoice();          // OK: 1 and gCommandOptions filled, or 0 and the dialog stays open
