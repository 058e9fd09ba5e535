// The settings file "\Object\Vossimer.ini" under the host's folder of kind 5:
// seven lines of "0" or "1", the check boxes of the options dialog.
#pragma once

int LoadSettings();  // defaults, then the file (created empty when missing); 0 when it can't be opened
int SaveSettings();  // rewrites the seven lines; 0 when it can't be opened for writing
