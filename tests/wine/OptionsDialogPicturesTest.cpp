// The five pictures as the real dialog of each edition paints them: read
// back from the screen while the dialog is open and compared with the
// bitmaps in the DLL, pixel for pixel. The dialog stays open until the
// watcher has seen them, so no timing decides the outcome.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "host/program/Win32GdiGuards.h"
#include "host/program/Win32PluginStart.h"
#include "host/program/Win32ProgramPaths.h"
#include "host/program/Win32SettingsFolders.h"
#include "host/session/HostSession.h"
#include "resources/ResourceIds.h"
#include "tests/wine/WineHost.h"

namespace {

const int kPictureX = 35;
const int kPictureY[5] = {40, 85, 130, 175, 220};
const int kSide = 40;
// The radio buttons begin at 48 dialog units, over the pictures' last
// columns: only the columns left of them are compared.
const int kComparedColumns = 36;
const DWORD kPatienceMs = 10000;

// What the watcher thread saw. Written by the watcher; read after the run.
struct PictureWatch {
    DWORD uiThread = 0;                 // the thread that runs the dialog
    HMODULE plugin = nullptr;           // the DLL whose bitmaps are expected
    std::vector<std::string> expected;  // bitmap names, top to bottom
    std::vector<std::string> seen;      // per picture: the expected name once matched, else ""
    bool dialogFound = false;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
    if (GetDlgItem(window, IDC_COMBO_OBJECTS) && IsWindowVisible(window)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The bitmap resource's pixels, top row first, as 0x00RRGGBB.
std::vector<DWORD> BitmapPixels(HMODULE module, const std::string& name) {
    HRSRC found = FindResourceA(module, name.c_str(), MAKEINTRESOURCEA(2));
    if (!found) return {};
    const BYTE* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    const BITMAPINFOHEADER* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    if (!data || header->biWidth != kSide || header->biHeight != kSide || header->biBitCount != 24) return {};
    const BYTE* bits = data + header->biSize;
    std::vector<DWORD> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y) {
        const BYTE* row = bits + (kSide - 1 - y) * kSide * 3;
        for (int x = 0; x < kSide; ++x) pixels[y * kSide + x] = row[3 * x] | row[3 * x + 1] << 8 | row[3 * x + 2] << 16;
    }
    return pixels;
}

// The dialog's client area as shown, top row first, as 0x00RRGGBB.
std::vector<DWORD> ClientPixels(HWND dialog, int* width) {
    RECT client;
    GetClientRect(dialog, &client);
    *width = client.right;
    const int height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = *width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    const WindowDcGuard source(dialog);
    const MemoryDcGuard memory(source.dc);
    const GdiObjectGuard<HBITMAP> section(CreateDIBSection(source.dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    std::vector<DWORD> pixels;
    if (memory.dc && section.handle) {
        const SelectedObjectGuard selected(memory.dc, section.handle);
        BitBlt(memory.dc, 0, 0, *width, height, source.dc, 0, 0, SRCCOPY);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(bits);
        pixels.assign(p, p + *width * height);
    }
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    return pixels;
}

bool Shows(const std::vector<DWORD>& screen, int width, int top, const std::vector<DWORD>& picture) {
    if (picture.empty() || screen.size() < size_t(width) * (top + kSide)) return false;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kComparedColumns; ++x) {
            if (screen[(top + y) * width + kPictureX + x] != picture[y * kSide + x]) return false;
        }
    }
    return true;
}

// Waits for the dialog, then until every picture is on screen (or the
// patience runs out), then closes the dialog.
DWORD WINAPI WatchPictures(LPVOID parameter) {
    PictureWatch& watch = *static_cast<PictureWatch*>(parameter);
    watch.seen.assign(watch.expected.size(), "");
    const DWORD start = GetTickCount();
    HWND dialog = nullptr;
    while (!dialog && GetTickCount() - start < kPatienceMs) {
        EnumThreadWindows(watch.uiThread, FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog) Sleep(10);
    }
    if (!dialog) return 0;
    watch.dialogFound = true;
    std::vector<std::vector<DWORD>> pictures;
    for (const std::string& name : watch.expected) pictures.push_back(BitmapPixels(watch.plugin, name));
    bool all = false;
    while (!all && GetTickCount() - start < kPatienceMs) {
        int width = 0;
        const std::vector<DWORD> screen = ClientPixels(dialog, &width);
        all = true;
        for (size_t i = 0; i < pictures.size(); ++i) {
            if (Shows(screen, width, kPictureY[i], pictures[i])) watch.seen[i] = watch.expected[i];
            else all = false;
        }
        if (!all) Sleep(20);
    }
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    return 0;
}

struct PictureCase {
    const char* name;
    int objects;
    void (*select)(HostObject* first);
    std::vector<std::string> pictures;  // top to bottom
};

const PictureCase kCases[] = {
    {"nothing selected, three objects",
     3,
     [](HostObject*) {},
     {"MYBMP06OFF", "MYBMP01OFF", "MYBMP02OFF", "MYBMP05", "MYBMP00"}},
    {"a line, three objects",
     3,
     [](HostObject* o) {
         o->selectedLines = {{0, 0}};
     },
     {"MYBMP06", "MYBMP01", "MYBMP02OFF", "MYBMP05", "MYBMP00"}},
    {"a quadrilateral, one object",
     1,
     [](HostObject* o) { o->selectedFaces = {0}; },
     {"MYBMP06", "MYBMP01OFF", "MYBMP02", "MYBMP05", "MYBMP00OFF"}},
};

HostDocument Cubes(int count) {
    HostDocument document;
    for (int i = 0; i < count; ++i) {
        document.objects.emplace_back(new HostObject);
        HostObject& cube = *document.objects.back();
        cube.name = "c" + std::to_string(i);
        for (int v = 0; v < 8; ++v) {
            cube.vertices.edit().push_back({(v & 1) ? 1.0f : -1.0f, (v & 2) ? 1.0f : -1.0f, (v & 4) ? 1.0f : -1.0f});
        }
        cube.faces = {{0, 2, 3, 1}, {4, 5, 7, 6}};
    }
    document.current = 0;
    return document;
}

class OptionsDialogPictures : public ::testing::TestWithParam<const char*> {};

TEST_P(OptionsDialogPictures, PaintsTheBitmapsTheSelectionCallsFor) {
    const PluginModule& plugin = WineEdition(GetParam());
    ASSERT_NE(plugin.module, nullptr) << "the edition loads";
    ASSERT_NE(WineMainWindow(), nullptr) << "the host's main window";
    std::string error;
    ASSERT_TRUE(StartPlugin(plugin, kDefaultHostVersion, &error)) << "the plug-in accepts the host: " << error;
    for (const PictureCase& c : kCases) {
        SCOPED_TRACE(c.name);
        std::string folder;
        ASSERT_TRUE(MakeSettingsFolder(&folder)) << "a settings folder";
        gHostSession.document = Cubes(c.objects);
        c.select(gHostSession.document.objects[0].get());
        ASSERT_TRUE(AnsiPathFromUtf8(folder, &gHostSession.systemPath)) << "the folder in the ANSI code page";
        PictureWatch watch;
        watch.uiThread = GetCurrentThreadId();
        watch.plugin = static_cast<HMODULE>(plugin.module);
        watch.expected = c.pictures;
        HANDLE watcher = CreateThread(nullptr, 0, WatchPictures, &watch, 0, nullptr);
        ASSERT_NE(watcher, nullptr) << "the watcher starts";
        MenuRun run;
        run.interactive = true;
        const RunRecord record = RunMenu(plugin, run);
        WaitForSingleObject(watcher, INFINITE);
        CloseHandle(watcher);
        RemoveSettingsFolder(folder);
        EXPECT_TRUE(watch.dialogFound) << "the dialog appeared";
        EXPECT_EQ(watch.seen, c.pictures) << "each picture at x 35 and its y, as the bitmap holds it";
        EXPECT_EQ(record.result, 0) << "closed by the close request";
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, OptionsDialogPictures, ::testing::Values("en", "ja"));

}  // namespace
