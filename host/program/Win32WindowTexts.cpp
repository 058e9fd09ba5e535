/*
 * Turns the window's and the session's state, or a message passed in, into text and puts it,
 * widened from UTF-8, into the title and the three status controls. The HostWindow functions read
 * the same texts back out of the controls, so they give what was last shown and not what the state
 * has become since.
 */
#include "host/program/Win32WindowTexts.h"

#include <algorithm>
#include <vector>

#include "host/program/HostWindowTexts.h"
#include "host/program/Win32HostWindow.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32WindowFiles.h"
#include "host/program/Win32WindowPainter.h"
#include "host/program/Win32WindowRecord.h"
#include "host/session/HostSession.h"

namespace {

const int kSelectionStatusWidth = 300;
const int kFrameStatusWidth = 110;  // the frame's paint time, at the right of the status line

// A control's text, UTF-8, read up to `limit` characters; empty once the window is gone.
std::string ControlText(HWND control, int limit) {
    if (!control) return std::string();
    std::vector<wchar_t> text(size_t(limit), L'\0');
    // The limit counts the closing zero, so at most limit - 1 characters come back.
    GetWindowTextW(control, text.data(), limit);
    return Utf8FromWide(text.data());
}

}  // namespace

void ShowTitle() {
    SetWindowTextW(gWindow.window, WideFromUtf8(WindowTitleText(*gWindow.words, gWindow.scenePath, DocumentDirty())).c_str());
}

void ShowStatus(const std::string& text) { SetWindowTextW(gWindow.status, WideFromUtf8(text).c_str()); }

void ShowSelectionCounts() {
    const std::string text = SelectionStatusText(*gWindow.words, gWindow.kind, CountSelection(gHostSession.document));
    SetWindowTextW(gWindow.selectionStatus, WideFromUtf8(text).c_str());
}

void ShowFrameTime() {
    SetWindowTextW(gWindow.frameStatus, WideFromUtf8(FrameStatusText(*gWindow.words, WindowFrameMilliseconds())).c_str());
}

HWND MakeStatusControl(DWORD style) {
    // SS_NOPREFIX shows an & in a message as it is instead of underlining the next letter. The
    // size stays zero until LayOutStatus places the control, and gWindow.window must already be
    // set, as a child needs its parent.
    HWND control = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_SUNKEN | SS_NOPREFIX | style, 0, 0, 0,
                                   0, gWindow.window, nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return control;
}

void LayOutStatus(int width, int height) {
    // At a width of 800 the frame time gets 110, the selection 266 (a third, less than the 300
    // wanted) and the message the remaining 424.
    const int frameWidth = std::min(kFrameStatusWidth, width / 4);
    const int selectionWidth = std::min(kSelectionStatusWidth, width / 3);
    const int top = height - kHostStatusHeight, messageWidth = std::max(0, width - selectionWidth - frameWidth);
    MoveWindow(gWindow.status, 0, top, messageWidth, kHostStatusHeight, TRUE);
    MoveWindow(gWindow.selectionStatus, messageWidth, top, selectionWidth, kHostStatusHeight, TRUE);
    MoveWindow(gWindow.frameStatus, messageWidth + selectionWidth, top, frameWidth, kHostStatusHeight, TRUE);
}

std::string HostWindowStatus() { return ControlText(gWindow.status, 1024); }

std::string HostWindowSelectionStatus() { return ControlText(gWindow.selectionStatus, 256); }

std::string HostWindowTitle() { return ControlText(gWindow.window, 512); }

std::string HostWindowFrameStatus() { return ControlText(gWindow.frameStatus, 64); }
