// The interactive window's menu commands, as WM_COMMAND carries their ids
// (kHostCommand* in Win32HostWindow.h), and which of them may run while a
// plug-in command has its box or dialog open.
#pragma once

// Whether the command `id` may run now: while a plug-in command runs, nothing may run another or change
// the document under it; the view may move. Says so in the status line when it may not.
bool CommandAllowed(int id);
void RunWindowCommand(int id);  // the menu command `id`, when it may run now
