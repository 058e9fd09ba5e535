// Binding the host's functions by name into gHostApi, with the edition's
// binding list.
#pragma once

#include "interface/HostApi.h"

// Looks one name up in the host's module; null when the module lacks it.
typedef HostFunction (*HostFunctionResolver)(void* module, const char* name);

int BindingListLength();                                      // this edition's number of names
const char* BindingListName(int position);                    // this edition's name at a position
int BindHostApi(void* module, HostFunctionResolver resolve);  // 1 when every name was bound
