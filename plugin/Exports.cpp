#include "plugin/Exports.h"

#include "commands/CenterCommand.h"
#include "commands/DialogCommand.h"
#include "commands/SimpleCommand.h"
#include "plugin/Edition.h"

void* gPluginInstance = nullptr;

extern "C" {

unsigned int VOSSIMER_CALL MQCheckVersion(unsigned int hostVersion) {
    return hostVersion >= kEdition.minimumHostVersion ? kEdition.interfaceVersion : 0;
}

void VOSSIMER_CALL MQGetPlugInID(unsigned int* product, unsigned int* entry) {
    *product = kPluginIdProduct;
    *entry = kPluginIdEntry;
}

const char* VOSSIMER_CALL MQGetPlugInName(void) {
    return kEdition.displayName;
}

int VOSSIMER_CALL MQGetPlugInType(void) {
    return kPluginTypeObject;
}

const char* VOSSIMER_CALL MQEnumString(int index) {
    if (index < 0 || index > 2) return nullptr;
    return kEdition.menuEntries[index];
}

int VOSSIMER_CALL MQModifyObject(int index, DocumentHandle doc) {
    // The host's floating-point settings are its own; the commands' results
    // are fixed for the default ones.
    FloatEnvironmentGuard environment;
    switch (index) {
        case 0: return RunDialogCommand(doc);
        case 1: return RunSimpleCommand(doc);
        case 2: return RunCenterCommand(doc);
        default: return 0;
    }
}

}  // extern "C"
