// The seam between the plug-in's logic and the windows it shows. The Win32
// layer implements these with real windows; the native tests implement them
// with scripted answers.
#pragma once

#include "interface/HostApi.h"

// Message box flags and answers, with the platform's values.
const unsigned int kBoxOk = 0x00;            // OK button, no icon
const unsigned int kBoxYesNoCancel = 0x03;   // Yes, No and Cancel buttons
const unsigned int kBoxIconQuestion = 0x20;  // question icon
const unsigned int kBoxIconWarning = 0x30;   // warning icon
const int kAnswerNone = 0;                   // the box could not be shown
const int kAnswerOk = 1;
const int kAnswerCancel = 2;
const int kAnswerYes = 6;
const int kAnswerNo = 7;

// Shows a modal message box over `owner`; returns the button pressed.
int PlatformMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned int flags);

// Runs the options dialog (template 101) modally over `owner`; returns 1 for
// OK, 0 for Cancel, Esc or the close box, -1 when it could not be created.
int PlatformRunOptionsDialog(WindowHandle owner);
