// Whole files of the bundled host (scenes, outputs, pictures), by UTF-8 path.
// A file is written beside its target and put in its place once complete,
// as the plug-in does with its settings: a write that fails or is cut off
// leaves the old file as it was; where no file can be made beside it, the
// write fails and the target is left whole. Devices and pipes (no file can
// stand in for them) are written in place.
#pragma once

#include <cstddef>
#include <string>

// A whole file being written piece by piece. Written by the functions below.
struct WholeFileWriter {
    void* handle = nullptr;  // the file being written: the one beside the target, or the target itself
    std::wstring target;     // the file to create or replace
    std::wstring beside;     // the new file beside the target; empty: the target is written in place
};

int ReadWholeFile(const std::string& path, std::string* bytes);  // appends the file's bytes; 0 when unreadable
int WriteWholeFile(const std::string& path, const void* data, size_t size);  // creates or replaces; 1 when all written
int BeginWholeFile(const std::string& path, WholeFileWriter* file);          // 0 when it can't be made
int WriteWholeFilePiece(WholeFileWriter* file, const void* data, size_t size);  // 1 when all written
int EndWholeFile(WholeFileWriter* file);       // closes it and puts it in place; 1 when done
void AbandonWholeFile(WholeFileWriter* file);  // closes it and removes what was written beside the target
