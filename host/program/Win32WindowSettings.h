// What the interactive window keeps between sessions, in the file that
// UseHostWindowState names: its size and, for the scene it showed last,
// its view.
#pragma once

#include "host/program/HostWindowSettings.h"

KeptWindowState ReadKeptState();  // what the file keeps; the defaults without one
void WriteKeptState();  // the window's size, scene and view as they now are (not while minimised or maximised)
