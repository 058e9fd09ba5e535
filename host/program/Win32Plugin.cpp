/*
 * Loads a plug-in DLL, points three of its imports at hooks of the host and resolves its seven
 * exports. PatchImports overwrites addresses in the import table of that one module, so calls made
 * from other modules do not pass through the hooks. Each hook calls the real function and writes
 * what it saw to gPluginImportLog. The patch comes after LoadLibraryW has returned, so calls the
 * DLL makes while it is being initialised are not logged.
 */
#include "host/program/Win32Plugin.h"

#include <windows.h>

#include <cstring>

#include "host/program/Win32Text.h"
#include "host/session/HostProgress.h"
#include "host/session/HostSession.h"

PluginImportLog gPluginImportLog;

namespace {

int WINAPI HookMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    // The call is logged before the box opens, so a box still on screen is already in the log. Its
    // index is kept rather than a reference, because another box logged meanwhile can make the
    // vector move its elements.
    size_t position = 0;
    {
        const HostBusyGuard busy;
        BoxCall call;
        call.caption = caption ? caption : "";
        call.text = text ? text : "";
        call.flags = flags;
        call.ownedByHost = owner != nullptr && owner == static_cast<HWND>(gHostSession.mainWindow);
        position = gPluginImportLog.boxes.size();
        gPluginImportLog.boxes.push_back(call);
    }
    // The box is not busy: a run stuck on it is reported with the box in its record.
    const int answer = MessageBoxA(owner, text, caption, flags);
    const HostBusyGuard busy;
    // A log emptied meanwhile (a new run) no longer holds this box.
    if (position < gPluginImportLog.boxes.size()) gPluginImportLog.boxes[position].answer = answer;
    return answer;
}

HMODULE WINAPI HookLoadLibraryA(LPCSTR path) {
    HMODULE module = LoadLibraryA(path);
    const HostBusyGuard busy;
    // Failed loads are logged too: after one success and one failure, loadCalls is 2,
    // loadsSucceeded is 1 and loadedModules has two entries, one of them null.
    ++gPluginImportLog.loadCalls;
    if (module) ++gPluginImportLog.loadsSucceeded;
    gPluginImportLog.loadedModules.push_back(module);
    return module;
}

BOOL WINAPI HookFreeLibrary(HMODULE module) {
    {
        const HostBusyGuard busy;
        // Logged before the real call, so a FreeLibrary that fails is counted as well.
        ++gPluginImportLog.freeCalls;
        gPluginImportLog.freedModules.push_back(module);
    }
    return FreeLibrary(module);
}

// One import the host takes over: the DLL it comes from and its name.
struct ImportHook {
    const char* library;  // the DLL named in the import table
    const char* name;     // the imported function
    void* hook;           // the host's function that takes its place
};

const ImportHook kImportHooks[] = {
    {"user32.dll", "MessageBoxA", reinterpret_cast<void*>(&HookMessageBoxA)},
    {"kernel32.dll", "LoadLibraryA", reinterpret_cast<void*>(&HookLoadLibraryA)},
    {"kernel32.dll", "FreeLibrary", reinterpret_cast<void*>(&HookFreeLibrary)},
};

// The page with the import addresses may be read-only, so it is made writable for this one store
// and then given its former protection back.
void WriteThunk(ULONG_PTR* slot, void* value) {
    DWORD old = 0;
    VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &old);
    *slot = reinterpret_cast<ULONG_PTR>(value);
    // VirtualProtect fails without a place for the protection it replaces, so old serves again,
    // its value having been passed already.
    VirtualProtect(slot, sizeof(*slot), old, &old);
}

// Points the module's import address table entries named in kImportHooks
// at the hooks.
void PatchImports(HMODULE module) {
    // A module handle is the address where the image begins; the offsets in its headers and tables
    // are counted from there.
    BYTE* base = reinterpret_cast<BYTE*>(module);
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    if (nt->Signature != IMAGE_NT_SIGNATURE) return;
    const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0) return;
    const IMAGE_IMPORT_DESCRIPTOR* descriptor =
        reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
    // There is one descriptor for each imported DLL, and the list ends with an empty one rather
    // than with a count.
    for (; descriptor->Name != 0; ++descriptor) {
        const char* library = reinterpret_cast<const char*>(base + descriptor->Name);
        // Names come from the lookup table; the address table holds what
        // the loader bound.
        const DWORD lookupRva = descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk : descriptor->FirstThunk;
        const IMAGE_THUNK_DATA* lookup = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookupRva);
        IMAGE_THUNK_DATA* address = reinterpret_cast<IMAGE_THUNK_DATA*>(base + descriptor->FirstThunk);
        // The two tables run in parallel: entry n of the lookup table names the function whose
        // address is in entry n of the address table. Both pointers must therefore advance
        // together, also past entries that are skipped.
        for (; lookup->u1.AddressOfData != 0; ++lookup, ++address) {
            // An import by ordinal has no name to compare, and its value is a number, not an
            // offset to follow.
            if (IMAGE_SNAP_BY_ORDINAL(lookup->u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + lookup->u1.AddressOfData);
            const char* name = reinterpret_cast<const char*>(byName->Name);
            for (const ImportHook& hook : kImportHooks) {
                // DLL names are compared without regard to case, function names exactly:
                // USER32.dll matches, messageboxa does not.
                if (lstrcmpiA(library, hook.library) != 0 || std::strcmp(name, hook.name) != 0) continue;
                WriteThunk(&address->u1.Function, hook.hook);
            }
        }
    }
}

template <typename Function>
int Resolve(HMODULE module, const char* name, Function* out, std::string* error) {
    *out = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    if (*out) return 1;
    *error = std::string("the plug-in does not export ") + name;
    return 0;
}

}  // namespace

int LoadPluginModule(const std::string& path, PluginModule* plugin, std::string* error) {
    HMODULE module = LoadLibraryW(WideFromUtf8(path).c_str());
    if (!module) {
        // Taken at once, because the GetFileAttributesW call below can replace the loader's code.
        const DWORD code = GetLastError();
        const DWORD attributes = GetFileAttributesW(WideFromUtf8(path).c_str());
        // A missing file and a folder say so; the loader's codes say the rest.
        const std::string reason = attributes == INVALID_FILE_ATTRIBUTES     ? WindowsErrorText(GetLastError())
                                   : (attributes & FILE_ATTRIBUTE_DIRECTORY) ? "a folder, not a DLL"
                                                                             : WindowsErrorText(code);
        *error = "cannot load the plug-in " + TypedPath(path) + ": " + reason;
        return 0;
    }
    PatchImports(module);
    // Filled in a local and copied out only when complete, so *plugin stays as it was on failure.
    PluginModule loaded;
    loaded.module = module;
    // The chain stops at the first export that is missing, so the error names that one.
    const int resolved = Resolve(module, "MQInit", &loaded.init, error) &&
                         Resolve(module, "MQCheckVersion", &loaded.checkVersion, error) &&
                         Resolve(module, "MQGetPlugInID", &loaded.getId, error) &&
                         Resolve(module, "MQGetPlugInName", &loaded.getName, error) &&
                         Resolve(module, "MQGetPlugInType", &loaded.getType, error) &&
                         Resolve(module, "MQEnumString", &loaded.enumString, error) &&
                         Resolve(module, "MQModifyObject", &loaded.modifyObject, error);
    if (!resolved) {
        // The caller gets no handle on failure, so the module has to be released here.
        FreeLibrary(module);
        return 0;
    }
    *plugin = loaded;
    return 1;
}

void ResetPluginImportLog() { gPluginImportLog = PluginImportLog(); }
