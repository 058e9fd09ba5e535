// The menu entries' commands as the exports see them. Defined with the
// commands (commands/MenuCommands.cpp), so that the plug-in's boundary
// depends on no command's header.
#pragma once

#include "interface/HostInterface.h"

const int kMenuEntryCount = 3;  // Dialog, Simple, Center

int RunMenuCommand(int index, DocumentHandle doc);  // entry 0..2 to its end; 1 done, 0 not (0 for any other index)
