#include <windows.h>

#include "plugin/Portability.h"

int ReplaceWithFile(const char* from, const char* to) {
    // The C library's rename refuses to replace a file on Windows.
    return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) ? 1 : 0;
}
