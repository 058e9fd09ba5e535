// The DLL entry point and the binding of the host's functions by name: the
// only parts of the plug-in's boundary that need Windows.
#include <windows.h>

#include "plugin/Exports.h"
#include "plugin/HostBinding.h"

namespace {

HostFunction ResolveFromModule(void* module, const char* name) {
    return reinterpret_cast<HostFunction>(GetProcAddress(static_cast<HMODULE>(module), name));
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    gPluginInstance = instance;
    return TRUE;
}

extern "C" int VOSSIMER_CALL MQInit(const char* hostModulePath) {
    HMODULE module = LoadLibraryA(hostModulePath);
    if (!module) return 0;
    const int bound = BindHostApi(module, ResolveFromModule);
    // The host keeps its module loaded while the plug-in is: only the
    // reference taken above is given back.
    FreeLibrary(module);
    return bound;
}
