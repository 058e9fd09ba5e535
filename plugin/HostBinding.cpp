#include "plugin/HostBinding.h"

#include <cstring>

#include "plugin/Edition.h"

HostApi gHostApi;

namespace {

// One name of the binding list and the field of gHostApi that receives it.
struct BindingEntry {
    const char* name;  // the host's exported name
    int inJapanese;    // 1 when the Japanese edition binds it too
    void* field;       // address of the name's field in gHostApi
};

#define VOSSIMER_BINDING_ENTRY(name, inJapanese, kind) {#name, inJapanese, &gHostApi.name},
const BindingEntry kBindingEntries[] = {VOSSIMER_HOST_FUNCTIONS(VOSSIMER_BINDING_ENTRY)};
#undef VOSSIMER_BINDING_ENTRY

const int kFullListLength = sizeof(kBindingEntries) / sizeof(kBindingEntries[0]);

// Position in kBindingEntries of this edition's name at `position`, or -1.
int EntryOfPosition(int position) {
    if (position < 0) return -1;
    int seen = 0;
    for (int i = 0; i < kFullListLength; ++i) {
        if (!kEdition.bindsFullList && !kBindingEntries[i].inJapanese) continue;
        if (seen == position) return i;
        ++seen;
    }
    return -1;
}

}  // namespace

int BindingListLength() {
    int length = 0;
    for (int i = 0; i < kFullListLength; ++i) {
        if (kEdition.bindsFullList || kBindingEntries[i].inJapanese) ++length;
    }
    return length;
}

const char* BindingListName(int position) {
    const int entry = EntryOfPosition(position);
    return entry < 0 ? nullptr : kBindingEntries[entry].name;
}

int BindHostApi(void* module, HostFunctionResolver resolve) {
    for (int i = 0; i < kFullListLength; ++i) {
        const BindingEntry& entry = kBindingEntries[i];
        if (!kEdition.bindsFullList && !entry.inJapanese) continue;
        const HostFunction function = resolve(module, entry.name);
        // Every field is a function pointer of the same size; copying the
        // bytes stores the resolved address into the typed field.
        std::memcpy(entry.field, &function, sizeof function);
        if (!function) return 0;
    }
    return 1;
}
