#include "host/program/Win32Automation.h"

#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <set>

#include "host/program/Win32Screenshot.h"
#include "host/program/Win32Text.h"
#include "host/program/Win32Watchdog.h"
#include "resources/ResourceIds.h"

namespace {

// The options dialog's controls, as recorded when it opens.
const int kDialogControls[] = {
    IDC_RADIO_ANOTHER_LOCAL, IDC_RADIO_CENTER_OF_GRAVITY,
    IDC_RADIO_FACE,          IDC_RADIO_MIRROR,
    IDC_CHECK_TRANSFORM,     IDC_CHECK_MIRROR_X,
    IDC_CHECK_MIRROR_Y,      IDC_CHECK_MIRROR_Z,
    IDC_CHECK_MOVE,          IDC_CHECK_ROTATE,
    IDC_CHECK_SIZE,          IDC_RADIO_LINE,
    IDC_COMBO_OBJECTS,
};
const int kComboBoxId = IDC_COMBO_OBJECTS;
// The message box's text control, on Windows and under Wine.
const int kBoxTextId = 0xFFFF;
// How long a pressed button may take to end its window: OK ends the dialog
// at once or not at all; Cancel, Esc and the close box go through a posted
// close request.
const DWORD kRefusalWaitMs = 300;
const DWORD kCloseWaitMs = 5000;
const DWORD kPollMs = 5;

// The running automation. Written by StartAutomation on the host's thread
// before the automation's thread starts; then the log and the counts by the
// automation's thread alone, until StopAutomation on the host's thread sets
// `stop`, joins it and reads them.
struct Automation {
    AutomationScript script;        // what to press
    AutomationLog log;              // what was seen
    size_t nextAnswer = 0;          // the script's answer for the next box
    size_t actionsApplied = 0;      // the script's dialog actions carried out
    DWORD uiThread = 0;             // the thread whose windows are watched
    HANDLE thread = nullptr;        // the watching thread
    std::atomic<bool> stop{false};  // set by StopAutomation
};

Automation gAutomation;

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    std::wstring text(length + 1, L'\0');
    const int copied = GetWindowTextW(window, &text[0], length + 1);
    text.resize(copied);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[64] = {0};
    GetClassNameW(window, name, 64);
    return name;
}

BOOL CALLBACK CollectDialogs(HWND window, LPARAM found) {
    if (IsWindowVisible(window) && ClassName(window) == L"#32770") {
        reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    }
    return TRUE;
}

BOOL CALLBACK FindStaticText(HWND child, LPARAM found) {
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (lstrcmpiW(ClassName(child).c_str(), L"Static") != 0 || (style & SS_TYPEMASK) == SS_ICON) return TRUE;
    if (WindowText(child).empty()) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
}

// The box's text control: the usual identifier first, else the first
// static control with text that is not the icon.
HWND BoxTextControl(HWND box) {
    HWND text = GetDlgItem(box, kBoxTextId);
    if (text) return text;
    EnumChildWindows(box, FindStaticText, reinterpret_cast<LPARAM>(&text));
    return text;
}

int AnswerId(const std::string& answer) {
    if (answer == "ok") return IDOK;
    if (answer == "yes") return IDYES;
    if (answer == "no") return IDNO;
    if (answer == "cancel") return IDCANCEL;
    return 0;
}

bool HasButton(HWND box, int id) {
    HWND button = GetDlgItem(box, id);
    return button && IsWindowVisible(button);
}

// Esc goes to the focused control, where the window's own message loop
// turns it into Cancel, as for a key pressed by a person.
void PressEscape(HWND dialog) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    HWND target = dialog;
    if (GetGUIThreadInfo(gAutomation.uiThread, &info) && info.hwndFocus &&
        (info.hwndFocus == dialog || IsChild(dialog, info.hwndFocus))) {
        target = info.hwndFocus;
    }
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(target, WM_KEYUP, VK_ESCAPE, 0xC0010001);
}

void AnswerBox(HWND box) {
    BoxReading reading;
    reading.caption = Utf8FromWide(WindowText(box));
    HWND text = BoxTextControl(box);
    if (text) reading.text = Utf8FromWide(WindowText(text));
    gAutomation.log.boxes.push_back(reading);
    const size_t number = gAutomation.log.boxes.size();
    NoteProgress();

    // Unscripted: OK when it is the only button, else Cancel.
    const bool onlyOk = HasButton(box, IDOK) && !HasButton(box, IDCANCEL) && !HasButton(box, IDYES) && !HasButton(box, IDNO);
    int press = onlyOk ? IDOK : IDCANCEL;
    if (gAutomation.nextAnswer < gAutomation.script.answers.size()) {
        const std::string& answer = gAutomation.script.answers[gAutomation.nextAnswer++];
        if (answer == "esc") {
            PressEscape(box);
            return;
        }
        if (HasButton(box, AnswerId(answer))) {
            press = AnswerId(answer);
        } else {
            gAutomation.log.errors.push_back("box " + std::to_string(number) + " has no " + answer +
                                             " button: pressed " + AnswerName(press));
        }
    } else if (press == IDCANCEL) {
        gAutomation.log.warnings.push_back("box " + std::to_string(number) + " (\"" + reading.text +
                                           "\") answered cancel: no --answer was left for it");
    }
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(press, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, press)));
}

bool IsOpen(HWND dialog) { return IsWindow(dialog) && IsWindowVisible(dialog); }

// Waits up to `ms` for the dialog to end; true when it did.
bool WaitForEnd(HWND dialog, DWORD ms) {
    const DWORD start = GetTickCount();
    while (IsOpen(dialog)) {
        if (GetTickCount() - start >= ms) return false;
        Sleep(kPollMs);
    }
    return true;
}

// Clicks a control as a person would: a disabled one does nothing.
void Click(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        gAutomation.log.errors.push_back("dialog has no control " + std::to_string(id));
        return;
    }
    if (!IsWindowEnabled(control)) {
        gAutomation.log.warnings.push_back("click:" + std::to_string(id) + " ignored: the control is disabled");
        return;
    }
    SendMessageW(control, BM_CLICK, 0, 0);
}

void Select(HWND dialog, int index) {
    HWND combo = GetDlgItem(dialog, kComboBoxId);
    const std::string action = "select:" + std::to_string(index);
    if (!combo || !IsWindowEnabled(combo)) {
        gAutomation.log.warnings.push_back(action + " ignored: the object list is disabled");
        return;
    }
    const int count = int(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    if (index >= count) {
        gAutomation.log.warnings.push_back(action + " is beyond the list of " + std::to_string(count) +
                                           " objects: the choice is cleared");
    }
    SendMessageW(combo, CB_SETCURSEL, WPARAM(index), 0);
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kComboBoxId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}

// Presses OK; true when the dialog ended, else counts the refusal.
bool PressOk(HWND dialog, DialogRecord* record) {
    Click(dialog, IDOK);
    if (WaitForEnd(dialog, kRefusalWaitMs)) {
        record->end = "ok";
        return true;
    }
    ++record->refusedOk;
    return false;
}

// Carries out one action; true when it ended the dialog.
bool Apply(HWND dialog, const std::string& action, DialogRecord* record) {
    const bool click = action.compare(0, 6, "click:") == 0;
    const int id = click ? std::atoi(action.c_str() + 6) : 0;
    if (action == "ok" || (click && id == IDOK)) return PressOk(dialog, record);
    std::string end = action;
    if (action == "cancel" || (click && id == IDCANCEL)) {
        Click(dialog, IDCANCEL);
        end = "cancel";
    } else if (action == "esc") {
        PressEscape(dialog);
    } else if (action == "close") {
        PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    } else {
        if (click) {
            Click(dialog, id);
        } else {
            Select(dialog, std::atoi(action.c_str() + 7));
        }
        if (IsOpen(dialog)) return false;
        record->end = action;
        return true;
    }
    if (!WaitForEnd(dialog, kCloseWaitMs)) {
        gAutomation.log.errors.push_back("dialog still open after " + action);
        return false;
    }
    record->end = end;
    return true;
}

// A picture asked of the dialog's own thread. Written by CaptureDialog on
// the automation's thread before it sends the request; `written` by
// CaptureHook on the host's thread (the dialog's), while the automation's
// thread waits for the request's answer.
struct CaptureRequest {
    HWND dialog = nullptr;  // the window to picture
    std::string path;       // where the PNG goes
    int written = 0;        // 1 once the picture is written
};

CaptureRequest gCapture;

// Marks the WM_NULL that asks the dialog's thread for its picture.
const WPARAM kCaptureTag = 0x56534350;

// On the dialog's thread, between two of its messages: everything left to
// paint is painted there and then, the dialog and each control, and the
// picture taken before any other message can touch a pixel.
LRESULT CALLBACK CaptureHook(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->message == WM_NULL && sent->wParam == kCaptureTag && sent->hwnd == gCapture.dialog) {
        RedrawWindow(gCapture.dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        gCapture.written = CaptureWindowPng(gCapture.dialog, gCapture.path);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Pictures the dialog once it has painted completely. Taken from this
// thread, the picture could catch the dialog's thread halfway through a
// control (the display's expose events repaint them after the dialog
// shows), so the dialog's own thread takes it.
bool CaptureDialog(HWND dialog, const std::string& path) {
    gCapture.dialog = dialog;
    gCapture.path = path;
    gCapture.written = 0;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, CaptureHook, nullptr, gAutomation.uiThread);
    if (!hook) return false;
    SendMessageW(dialog, WM_NULL, kCaptureTag, 0);
    UnhookWindowsHookEx(hook);
    return gCapture.written != 0;
}

void RunDialog(HWND dialog) {
    DialogRecord& record = gAutomation.log.dialog;
    RecordDialog(dialog, &record);
    NoteProgress();
    if (!gAutomation.script.screenshotPath.empty() && !CaptureDialog(dialog, gAutomation.script.screenshotPath)) {
        gAutomation.log.errors.push_back("no screenshot written to " + TypedPath(gAutomation.script.screenshotPath));
    }
    for (const std::string& action : gAutomation.script.dialogActions) {
        if (!IsOpen(dialog)) return;
        ++gAutomation.actionsApplied;
        const bool ended = Apply(dialog, action, &record);
        NoteProgress();
        if (ended) return;
    }
    // No action ended it: OK, and Cancel when OK is refused.
    if (!IsOpen(dialog)) return;
    if (PressOk(dialog, &record)) {
        if (!gAutomation.script.dialogActions.empty()) {
            gAutomation.log.warnings.push_back("no --dialog action ended the dialog: pressed ok");
        }
        return;
    }
    gAutomation.log.warnings.push_back("no --dialog action ended the dialog and ok was refused: pressed cancel");
    if (!Apply(dialog, "cancel", &record)) PostMessageW(dialog, WM_CLOSE, 0, 0);
}

DWORD WINAPI Watch(LPVOID) {
    std::set<HWND> handled;
    while (!gAutomation.stop.load()) {
        std::vector<HWND> found;
        EnumThreadWindows(gAutomation.uiThread, CollectDialogs, reinterpret_cast<LPARAM>(&found));
        for (HWND window : found) {
            if (!handled.insert(window).second) continue;
            if (GetDlgItem(window, kComboBoxId)) {
                RunDialog(window);
            } else {
                AnswerBox(window);
            }
        }
        for (auto it = handled.begin(); it != handled.end();) {
            it = IsWindow(*it) ? std::next(it) : handled.erase(it);
        }
        Sleep(kPollMs);
    }
    return 0;
}

}  // namespace

void RecordDialog(void* window, DialogRecord* record) {
    HWND dialog = static_cast<HWND>(window);
    record->opened = true;
    for (int id : kDialogControls) {
        HWND control = GetDlgItem(dialog, id);
        ControlRecord state;
        state.id = id;
        state.enabled = control && IsWindowEnabled(control);
        state.checked = control && id != kComboBoxId && SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        record->controls.push_back(state);
    }
    HWND combo = GetDlgItem(dialog, kComboBoxId);
    if (!combo) return;
    const int count = int(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        const int length = int(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
        std::wstring item(length > 0 ? length + 1 : 1, L'\0');
        const int copied = int(SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&item[0])));
        item.resize(copied > 0 ? copied : 0);
        record->comboItems.push_back(Utf8FromWide(item));
    }
    record->comboSelected = int(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

std::string AnswerName(int answer) {
    switch (answer) {
        case IDOK: return "ok";
        case IDYES: return "yes";
        case IDNO: return "no";
        case IDCANCEL: return "cancel";
        default: return "none";
    }
}

int StartAutomation(const AutomationScript& script) {
    gAutomation.script = script;
    gAutomation.log = AutomationLog();
    gAutomation.nextAnswer = 0;
    gAutomation.actionsApplied = 0;
    gAutomation.uiThread = GetCurrentThreadId();
    gAutomation.stop.store(false);
    gAutomation.thread = CreateThread(nullptr, 0, Watch, nullptr, 0, nullptr);
    return gAutomation.thread != nullptr;
}

AutomationLog StopAutomation() {
    if (gAutomation.thread) {
        gAutomation.stop.store(true);
        // The watcher may be waiting on a message it sent to this thread's
        // windows: keep answering sent messages until it has finished.
        while (MsgWaitForMultipleObjects(1, &gAutomation.thread, FALSE, INFINITE, QS_SENDMESSAGE) != WAIT_OBJECT_0) {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        CloseHandle(gAutomation.thread);
        gAutomation.thread = nullptr;
    }
    AutomationLog& log = gAutomation.log;
    const std::vector<std::string>& answers = gAutomation.script.answers;
    if (gAutomation.nextAnswer < answers.size()) {
        std::string left;
        for (size_t i = gAutomation.nextAnswer; i < answers.size(); ++i)
            left += (left.empty() ? "" : ", ") + answers[i];
        log.warnings.push_back(std::to_string(answers.size() - gAutomation.nextAnswer) +
                               " --answer left over, no box was left for them: " + left);
    }
    const std::vector<std::string>& actions = gAutomation.script.dialogActions;
    if (gAutomation.actionsApplied < actions.size()) {
        std::string left;
        for (size_t i = gAutomation.actionsApplied; i < actions.size(); ++i)
            left += (left.empty() ? "" : ", ") + actions[i];
        log.warnings.push_back(std::string(log.dialog.opened ? "the dialog ended before " : "no dialog opened for ") +
                               std::to_string(actions.size() - gAutomation.actionsApplied) +
                               " --dialog actions, not applied: " + left);
    }
    return log;
}
