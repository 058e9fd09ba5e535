#include "host/program/Win32Files.h"

#include <windows.h>

#include <atomic>
#include <cstdio>

#include "host/program/Win32Text.h"

namespace {

std::atomic<unsigned int> gBesideCount{0};  // new files made beside their targets by this process

// Whether `target` is a device or pipe that must be written in place.
bool WrittenInPlace(const std::wstring& target) {
    HANDLE probe = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (probe == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(probe);
    CloseHandle(probe);
    return type != FILE_TYPE_DISK;
}

HANDLE CreateForWriting(const std::wstring& path, DWORD disposition) {
    return CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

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
    WholeFileWriter file;
    if (!BeginWholeFile(path, &file)) return 0;
    if (!WriteWholeFilePiece(&file, data, size)) {
        AbandonWholeFile(&file);
        return 0;
    }
    return EndWholeFile(&file);
}

int BeginWholeFile(const std::string& path, WholeFileWriter* file) {
    *file = WholeFileWriter();
    file->target = WideFromUtf8(path);
    if (!WrittenInPlace(file->target)) {
        const std::wstring beside = file->target + L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                    std::to_wstring(gBesideCount.fetch_add(1)) + L".tmp";
        // Where nothing may be made beside the target, writing it in place
        // would leave it cut short by any failure: the write fails instead.
        HANDLE handle = CreateForWriting(beside, CREATE_NEW);
        if (handle == INVALID_HANDLE_VALUE) return 0;
        file->handle = handle;
        file->beside = beside;
        return 1;
    }
    HANDLE handle = CreateForWriting(file->target, CREATE_ALWAYS);
    if (handle == INVALID_HANDLE_VALUE) return 0;
    file->handle = handle;
    return 1;
}

int WriteWholeFilePiece(WholeFileWriter* file, const void* data, size_t size) {
    const char* at = static_cast<const char*>(data);
    while (size > 0) {
        const DWORD chunk = size > (1u << 30) ? (1u << 30) : DWORD(size);
        DWORD written = 0;
        if (!WriteFile(file->handle, at, chunk, &written, nullptr) || written == 0) return 0;
        at += written;
        size -= written;
    }
    return 1;
}

int EndWholeFile(WholeFileWriter* file) {
    // On the disk before it replaces the target, so that a crash of the
    // machine leaves the old file or the whole new one.
    const bool flushed = file->beside.empty() || FlushFileBuffers(file->handle);
    const bool closed = CloseHandle(file->handle) != 0 && flushed;
    file->handle = nullptr;
    if (file->beside.empty()) return closed;
    const bool placed = closed && MoveFileExW(file->beside.c_str(), file->target.c_str(), MOVEFILE_REPLACE_EXISTING);
    if (!placed) {
        const DWORD error = GetLastError();
        DeleteFileW(file->beside.c_str());
        // The target's own error, as a write in place would have given it.
        SetLastError(error);
    }
    file->beside.clear();
    return placed;
}

void AbandonWholeFile(WholeFileWriter* file) {
    if (file->handle) CloseHandle(file->handle);
    file->handle = nullptr;
    if (!file->beside.empty()) DeleteFileW(file->beside.c_str());
    file->beside.clear();
}
