#include "host/program/Win32Files.h"

#include <cstdio>

#include "host/program/Win32Text.h"

int ReadWholeFile(const std::string& path, std::string* bytes) {
    FILE* file = _wfopen(WideFromUtf8(path).c_str(), L"rb");
    if (!file) return 0;
    char buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) bytes->append(buffer, read);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return !failed;
}

int WriteWholeFile(const std::string& path, const void* data, size_t size) {
    FILE* file = _wfopen(WideFromUtf8(path).c_str(), L"wb");
    if (!file) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}
