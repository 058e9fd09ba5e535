// The options dialog of the Dialog command.
#pragma once

// Runs the dialog modally over the host's main window; 1 when confirmed with
// OK and gCommandOptions holds the choice, anything else when not.
int ShowOptionsDialog();
