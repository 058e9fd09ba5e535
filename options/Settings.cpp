#include "options/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interface/HostApi.h"
#include "options/CommandOptions.h"
#include "plugin/Portability.h"

namespace {

const char kSettingsFileName[] = "\\Object\\Vossimer.ini";
// Beside the settings file, of the same length: where new contents are
// written whole before they replace the old.
const char kNewSettingsExtension[] = "new";
const int kSettingsFieldCount = 7;
const int kDefaults[kSettingsFieldCount] = {1, 0, 1, 0, 0, 1, 0};

// The stored fields of gCommandOptions in the order of the file's lines.
int* const kFields[kSettingsFieldCount] = {
    &gCommandOptions.transform, &gCommandOptions.move,   &gCommandOptions.mirrorX, &gCommandOptions.mirrorY,
    &gCommandOptions.mirrorZ,   &gCommandOptions.rotate, &gCommandOptions.size,
};

// The settings file's path, in a buffer of kSystemPathSize. 0 when the
// host's folder is not terminated within the buffer, or when folder and file
// name together don't fit: such a path is never cut short.
int BuildSettingsPath(char* path) {
    char folder[kSystemPathSize];
    std::memset(folder, 0, sizeof folder);
    gHostApi.MQ_GetSystemPath(folder, kSettingsFolderKind);
    const void* end = std::memchr(folder, '\0', sizeof folder);
    if (!end) return 0;
    const size_t folderLength = static_cast<const char*>(end) - folder;
    const size_t nameLength = sizeof kSettingsFileName - 1;
    if (folderLength + nameLength + 1 > size_t(kSystemPathSize)) return 0;
    std::memcpy(path, folder, folderLength);
    std::memcpy(path + folderLength, kSettingsFileName, nameLength + 1);
    UsePlatformSeparators(path);
    return 1;
}

}  // namespace

int LoadSettings() {
    for (int field = 0; field < kSettingsFieldCount; ++field) *kFields[field] = kDefaults[field];
    char path[kSystemPathSize];
    if (!BuildSettingsPath(path)) return 0;
    // Reading and appending creates a missing file and fails on one that
    // can't be written, before the dialog is ever shown.
    std::FILE* file = std::fopen(path, "a+");
    if (!file) return 0;
    std::rewind(file);
    for (int field = 0; field < kSettingsFieldCount; ++field) {
        char text[3];
        // At most two characters: the rest of a longer line is the next field.
        if (!std::fgets(text, sizeof text, file)) break;
        *kFields[field] = static_cast<int>(std::strtol(text, nullptr, 10));
    }
    std::fclose(file);
    return 1;
}

namespace {

// Writes the seven lines to a new file at path; 0, with nothing left there,
// when any of it fails.
int WriteSettingsFile(const char* path) {
    std::FILE* file = std::fopen(path, "w");
    if (!file) return 0;
    int written = 1;
    for (int field = 0; field < kSettingsFieldCount; ++field) {
        if (std::fputs(*kFields[field] != 0 ? "1\n" : "0\n", file) == EOF) written = 0;
    }
    // A full disk shows only when the buffer is flushed.
    if (std::fclose(file) != 0) written = 0;
    if (!written) std::remove(path);
    return written;
}

}  // namespace

int SaveSettings() {
    char path[kSystemPathSize];
    if (!BuildSettingsPath(path)) return 0;
    // A file that can't be written to is refused and keeps its contents; the
    // open for appending changes nothing in it.
    std::FILE* existing = std::fopen(path, "a");
    if (!existing) return 0;
    std::fclose(existing);
    char newPath[kSystemPathSize];
    std::memcpy(newPath, path, sizeof newPath);
    std::memcpy(newPath + std::strlen(newPath) - (sizeof kNewSettingsExtension - 1), kNewSettingsExtension,
                sizeof kNewSettingsExtension - 1);
    // The old file is replaced only by a complete new one, so a write that
    // fails half way leaves it as it was.
    if (!WriteSettingsFile(newPath)) return 0;
    if (ReplaceWithFile(newPath, path)) return 1;
    std::remove(newPath);
    return 0;
}
