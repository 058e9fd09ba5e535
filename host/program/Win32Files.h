// Whole files of the bundled host (scenes, outputs, pictures), by UTF-8 path.
#pragma once

#include <cstddef>
#include <string>

int ReadWholeFile(const std::string& path, std::string* bytes);  // appends the file's bytes; 0 when unreadable
int WriteWholeFile(const std::string& path, const void* data, size_t size);  // creates or replaces; 1 when all written
