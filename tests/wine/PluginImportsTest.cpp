// What the shipped DLLs of both editions bring into the host's process, read
// from the files in dist/: the functions they import, which must be what the
// plug-in's own code calls and nothing else, their size, and their debug
// information, which lives in the file beside each DLL.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Imported functions by module.
using ImportTable = std::map<std::string, std::set<std::string>>;

// Every import a shipped DLL may have, by module. A new call of the
// plug-in's code into Windows or the C library belongs here; anything else
// came in with a runtime library that the plug-in does not need.
const ImportTable kExpectedImports = {
    // The binding of the host's functions; the settings file's replacement.
    {"KERNEL32.dll", {"FreeLibrary", "GetProcAddress", "LoadLibraryA", "MoveFileExA"}},
    // The message boxes and the options dialog.
    {"USER32.dll",
     {"BeginPaint", "CheckDlgButton", "DialogBoxParamA", "EnableWindow", "EndDialog", "EndPaint", "GetDlgItem",
      "IsDlgButtonChecked", "LoadBitmapA", "MessageBoxA", "PostMessageA", "SendDlgItemMessageA", "SendMessageA"}},
    // The options dialog's pictures.
    {"GDI32.dll", {"BitBlt", "CreateCompatibleDC", "DeleteDC", "DeleteObject", "SelectObject"}},
    // The settings file, the arc cosine, text to integer, the survey's
    // point buffer filled before each fetch (memset); _errno and
    // __setusermatherr for the square root, which the toolchain's own
    // library computes.
    {"msvcrt.dll",
     {"__setusermatherr", "_errno", "acos", "fclose", "fgets", "fopen", "fputs", "memchr", "memcpy", "memset", "remove",
      "rewind", "strlen", "strtol"}},
};

// The most a shipped DLL may weigh.
const long kMaxDllBytes = 160 * 1024;

// One section of a PE file: its full name and where its bytes are.
struct PeSection {
    std::string name;
    DWORD virtualAddress;
    DWORD virtualSize;
    DWORD rawOffset;
    DWORD rawSize;
};

// A PE file as read from disk; `error` says what could not be read.
struct PeFile {
    std::vector<unsigned char> bytes;
    std::vector<PeSection> sections;
    DWORD importTableRva = 0;
    std::string error;
};

std::string ShippedDll(const char* edition) {
    return std::string(VOSSIMER_SOURCE_DIR) + "/dist/" + edition + "/Vossimer.dll";
}

template <typename T>
bool ReadAt(const PeFile& file, size_t offset, T* value) {
    if (offset > file.bytes.size() || file.bytes.size() - offset < sizeof(T)) return false;
    std::memcpy(value, file.bytes.data() + offset, sizeof(T));
    return true;
}

// The NUL-terminated text at a file offset, empty past the end.
std::string TextAt(const PeFile& file, size_t offset) {
    std::string text;
    while (offset < file.bytes.size() && file.bytes[offset]) text += char(file.bytes[offset++]);
    return text;
}

// The file offset of a relative virtual address, 0 when no section holds it.
size_t OffsetOfRva(const PeFile& file, DWORD rva) {
    for (const PeSection& s : file.sections) {
        if (rva >= s.virtualAddress && rva - s.virtualAddress < s.rawSize)
            return s.rawOffset + (rva - s.virtualAddress);
    }
    return 0;
}

PeFile ReadPeFile(const std::string& path) {
    PeFile file;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.error = "can't open " + path;
        return file;
    }
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    IMAGE_DOS_HEADER dos;
    IMAGE_NT_HEADERS32 nt;
    if (!ReadAt(file, 0, &dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || !ReadAt(file, dos.e_lfanew, &nt) ||
        nt.Signature != IMAGE_NT_SIGNATURE || nt.OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
        file.error = path + " is not a 32-bit PE file";
        return file;
    }
    file.importTableRva = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    // Names longer than eight characters are "/offset" into the string
    // table after the symbols.
    const size_t strings = nt.FileHeader.PointerToSymbolTable + size_t(nt.FileHeader.NumberOfSymbols) * 18;
    const size_t first = dos.e_lfanew + offsetof(IMAGE_NT_HEADERS32, OptionalHeader) + nt.FileHeader.SizeOfOptionalHeader;
    for (WORD i = 0; i < nt.FileHeader.NumberOfSections; ++i) {
        IMAGE_SECTION_HEADER header;
        if (!ReadAt(file, first + i * sizeof(header), &header)) {
            file.error = path + ": section table cut short";
            return file;
        }
        std::string name(reinterpret_cast<const char*>(header.Name), strnlen(reinterpret_cast<const char*>(header.Name), 8));
        if (name.size() > 1 && name[0] == '/') name = TextAt(file, strings + std::stoul(name.substr(1)));
        file.sections.push_back(
            {name, header.VirtualAddress, header.Misc.VirtualSize, header.PointerToRawData, header.SizeOfRawData});
    }
    return file;
}

// Every imported function by module; an import by ordinal reads "#N".
ImportTable Imports(const PeFile& file) {
    ImportTable imports;
    size_t at = OffsetOfRva(file, file.importTableRva);
    IMAGE_IMPORT_DESCRIPTOR module;
    while (at && ReadAt(file, at, &module) && module.Name) {
        std::set<std::string>& functions = imports[TextAt(file, OffsetOfRva(file, module.Name))];
        const DWORD lookup = module.OriginalFirstThunk ? module.OriginalFirstThunk : module.FirstThunk;
        size_t thunkAt = OffsetOfRva(file, lookup);
        DWORD thunk;
        while (thunkAt && ReadAt(file, thunkAt, &thunk) && thunk) {
            if (thunk & IMAGE_ORDINAL_FLAG32) {
                functions.insert("#" + std::to_string(thunk & 0xFFFF));
            } else {
                functions.insert(TextAt(file, OffsetOfRva(file, thunk) + sizeof(WORD)));
            }
            thunkAt += sizeof(thunk);
        }
        at += sizeof(module);
    }
    return imports;
}

// Each "module function" of `from` that `in` lacks.
std::vector<std::string> Lacking(const ImportTable& from, const ImportTable& in) {
    std::vector<std::string> lacking;
    for (const auto& [module, functions] : from) {
        const auto found = in.find(module);
        for (const std::string& function : functions) {
            if (found == in.end() || !found->second.count(function)) lacking.push_back(module + " " + function);
        }
    }
    return lacking;
}

class ShippedDllTest : public testing::TestWithParam<const char*> {};

TEST_P(ShippedDllTest, ImportsOnlyWhatThePluginCalls) {
    const PeFile file = ReadPeFile(ShippedDll(GetParam()));
    ASSERT_EQ(file.error, "") << "the " << GetParam() << " edition is built";
    const auto imports = Imports(file);
    ASSERT_FALSE(imports.empty()) << "the import table of the " << GetParam() << " edition is read";
    for (const std::string& extra : Lacking(imports, kExpectedImports)) {
        ADD_FAILURE() << GetParam() << " edition imports " << extra
                      << ", which the plug-in's code does not call (or add it to kExpectedImports if it now does)";
    }
    for (const std::string& gone : Lacking(kExpectedImports, imports)) {
        ADD_FAILURE() << GetParam() << " edition no longer imports " << gone << ": drop it from kExpectedImports";
    }
}

TEST_P(ShippedDllTest, IsSmallAndKeepsItsDebugInformationBesideIt) {
    const std::string path = ShippedDll(GetParam());
    const PeFile file = ReadPeFile(path);
    ASSERT_EQ(file.error, "") << "the " << GetParam() << " edition is built";
    EXPECT_LE(long(file.bytes.size()), kMaxDllBytes) << path << " is " << file.bytes.size() << " bytes";
    const PeSection* link = nullptr;
    for (const PeSection& s : file.sections) {
        EXPECT_NE(s.name.rfind(".debug", 0), 0u) << path << " carries debug section " << s.name;
        if (s.name == ".gnu_debuglink") link = &s;
    }
    ASSERT_NE(link, nullptr) << path << " has a debug link";
    EXPECT_EQ(TextAt(file, link->rawOffset), "Vossimer.dll.debug") << "the debug link names the file beside the DLL";
    const PeFile debug = ReadPeFile(path + ".debug");
    ASSERT_EQ(debug.error, "") << "the debug file is beside the DLL";
    bool lines = false;
    for (const PeSection& s : debug.sections) lines = lines || s.name == ".debug_line";
    EXPECT_TRUE(lines) << path << ".debug holds the line table that resolves a crash address";
}

INSTANTIATE_TEST_SUITE_P(Editions, ShippedDllTest, testing::Values("en", "ja"));

}  // namespace
