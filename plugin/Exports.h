// The seven functions the host calls, exported under these plain names.
#pragma once

#include "interface/HostInterface.h"

// The plug-in's own module handle, for its dialog template and bitmaps.
// Written by DllMain on every call; read by the options dialog.
extern void* gPluginInstance;

// The identifier pair that MQGetPlugInID reports, the same in both editions.
const unsigned int kPluginIdProduct = 0x56534D52;
const unsigned int kPluginIdEntry = 0x4C434C31;

// MQGetPlugInType: plug-ins that work on the document's objects.
const int kPluginTypeObject = 4;

extern "C" {
int VOSSIMER_CALL MQInit(const char* hostModulePath);                 // binds the host; 1 when every name was found
unsigned int VOSSIMER_CALL MQCheckVersion(unsigned int hostVersion);  // interface version, or 0 to refuse
void VOSSIMER_CALL MQGetPlugInID(unsigned int* product, unsigned int* entry);  // the identifier pair, through either pointer that is not null
const char* VOSSIMER_CALL MQGetPlugInName(void);                               // the display name
int VOSSIMER_CALL MQGetPlugInType(void);                                       // always kPluginTypeObject
const char* VOSSIMER_CALL MQEnumString(int index);                             // menu entry 0..2, else null
int VOSSIMER_CALL MQModifyObject(int index, DocumentHandle doc);  // runs menu entry 0..2; 1 done, 0 not
}
