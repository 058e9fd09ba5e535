#include "plugin/Exports.h"

#include "plugin/Edition.h"
#include "plugin/MenuCommands.h"
#include "plugin/Portability.h"

void* gPluginInstance = nullptr;

extern "C" {

unsigned int VOSSIMER_CALL MQCheckVersion(unsigned int hostVersion) {
    return hostVersion >= kEdition.minimumHostVersion ? kEdition.interfaceVersion : 0;
}

void VOSSIMER_CALL MQGetPlugInID(unsigned int* product, unsigned int* entry) {
    // A host that wants only one of the pair may pass null for the other.
    if (product) *product = kPluginIdProduct;
    if (entry) *entry = kPluginIdEntry;
}

const char* VOSSIMER_CALL MQGetPlugInName(void) { return kEdition.displayName; }

int VOSSIMER_CALL MQGetPlugInType(void) { return kPluginTypeObject; }

const char* VOSSIMER_CALL MQEnumString(int index) {
    if (index < 0 || index >= kMenuEntryCount) return nullptr;
    return kEdition.menuEntries[index];
}

int VOSSIMER_CALL MQModifyObject(int index, DocumentHandle doc) {
    // The host's floating-point settings are its own; the commands' results
    // are fixed for the default ones.
    FloatEnvironmentGuard environment;
    return RunMenuCommand(index, doc);
}

}  // extern "C"
