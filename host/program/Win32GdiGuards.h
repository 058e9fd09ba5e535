// Owners of the GDI handles the host's painting and pictures make: each
// gives its handle back when its scope ends, so that no path out of a
// function leaks one. Declared in the order they must end (a selection
// before its DC, a DC before the bitmap it showed), they end in reverse.
// Included only by Win32*.cpp files: it brings in the Windows headers.
#pragma once

#include <windows.h>

// A window's DC from GetDC, released to that window (null: the screen's).
struct WindowDcGuard {
    HWND window;
    HDC dc;
    explicit WindowDcGuard(HWND of) : window(of), dc(GetDC(of)) {}
    ~WindowDcGuard() {
        if (dc) ReleaseDC(window, dc);
    }
    WindowDcGuard(const WindowDcGuard&) = delete;
    WindowDcGuard& operator=(const WindowDcGuard&) = delete;
};

// The DC of a window's WM_PAINT, from BeginPaint to EndPaint.
struct PaintDcGuard {
    HWND window;
    PAINTSTRUCT paint;
    HDC dc;
    explicit PaintDcGuard(HWND of) : window(of), paint(), dc(BeginPaint(of, &paint)) {}
    ~PaintDcGuard() { EndPaint(window, &paint); }
    PaintDcGuard(const PaintDcGuard&) = delete;
    PaintDcGuard& operator=(const PaintDcGuard&) = delete;
};

// A memory DC compatible with `reference`, deleted at the end.
struct MemoryDcGuard {
    HDC dc;
    explicit MemoryDcGuard(HDC reference) : dc(CreateCompatibleDC(reference)) {}
    ~MemoryDcGuard() {
        if (dc) DeleteDC(dc);
    }
    MemoryDcGuard(const MemoryDcGuard&) = delete;
    MemoryDcGuard& operator=(const MemoryDcGuard&) = delete;
};

// A GDI object (bitmap, font), deleted at the end unless Keep hands it on.
template <typename Handle>
struct GdiObjectGuard {
    Handle handle;
    explicit GdiObjectGuard(Handle made) : handle(made) {}
    ~GdiObjectGuard() {
        if (handle) DeleteObject(handle);
    }
    // The handle, now the caller's to delete.
    Handle Keep() {
        const Handle kept = handle;
        handle = nullptr;
        return kept;
    }
    GdiObjectGuard(const GdiObjectGuard&) = delete;
    GdiObjectGuard& operator=(const GdiObjectGuard&) = delete;
};

// An object selected into a DC, the one it replaced selected again at the end.
struct SelectedObjectGuard {
    HDC dc;
    HGDIOBJ replaced;
    SelectedObjectGuard(HDC into, HGDIOBJ object) : dc(into), replaced(SelectObject(into, object)) {}
    ~SelectedObjectGuard() {
        if (replaced) SelectObject(dc, replaced);
    }
    SelectedObjectGuard(const SelectedObjectGuard&) = delete;
    SelectedObjectGuard& operator=(const SelectedObjectGuard&) = delete;
};
