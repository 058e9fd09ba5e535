#include "host/program/Win32WindowPainter.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

#include "host/picture/RenderScene.h"
#include "host/program/Win32Clock.h"
#include "host/program/Win32GdiGuards.h"
#include "host/program/Win32Render.h"
#include "host/program/Win32Text.h"

namespace {

// A painted frame: its bitmap for the window and its pixels' ids for picking.
struct WindowFrame {
    GdiObjectGuard<HBITMAP> bitmap{nullptr};  // deleted with the frame
    RenderFrame frame;
    double milliseconds = 0.0;  // painting it took
    unsigned long asked = 0;    // the request it answers
};

// The painter and what passes between it and the window's thread, guarded
// by `lock`. The window's thread writes the requests and reads `shown`; the
// painter's thread reads the requests and writes `shown`.
struct WindowPainter {
    HWND window = nullptr;
    const CaptionWords* captionWords = &kCaptionWordsEn;  // the caption's language, set before the thread starts
    std::thread thread;
    std::mutex lock;
    std::condition_variable wake;
    bool quit = false;
    std::shared_ptr<const HostDocument> document;  // the snapshot the next frame shows
    WindowView view;                               // and its view
    unsigned long asked = 0;                       // frames asked for; a frame answers the newest
    bool documentWaits = false;                    // `document` came after the frame asked for last
    std::unique_ptr<WindowFrame> shown;            // the newest painted frame
    unsigned long blitted = 0;                     // the request the frame blitted last answered
};

WindowPainter gPainter;

bool SameView(const WindowView& a, const WindowView& b) {
    return a.azimuth == b.azimuth && a.elevation == b.elevation && a.zoom == b.zoom && a.width == b.width &&
           a.height == b.height && a.fixedCamera == b.fixedCamera &&
           std::memcmp(&a.camera, &b.camera, sizeof(RenderCamera)) == 0;
}

// Whether two snapshots put every vertex in the same place: the same vertices in each slot, the same frames.
bool SameGeometry(const HostDocument& a, const HostDocument& b) {
    if (a.objects.size() != b.objects.size()) return false;
    for (size_t i = 0; i < a.objects.size(); ++i) {
        const HostObject* x = a.objects[i].get();
        const HostObject* y = b.objects[i].get();
        if (!x || !y) {
            if (x || y) return false;
            continue;
        }
        if (!x->vertices.sharedWith(y->vertices) || x->depth != y->depth ||
            std::memcmp(&x->scaling, &y->scaling, sizeof(Point3)) != 0 ||
            std::memcmp(&x->rotation, &y->rotation, sizeof(EulerAngles)) != 0 ||
            std::memcmp(&x->translation, &y->translation, sizeof(Point3)) != 0) {
            return false;
        }
    }
    return true;
}

void Paint() {
    // Kept between frames while the snapshot stays: the scene over it and its caption. The scene's extent (a
    // pass over every vertex) is kept while only the selection changes. The frame shown before the newest one
    // lends its buffers to the next, which draws over every byte of them, and the room for the projection passes
    // from the frame painted to the next: a frame of the same size allocates nothing.
    std::shared_ptr<const HostDocument> document;
    RenderScene scene;
    std::vector<std::string> caption;
    RenderFrame spare;
    RenderRoom room;
    std::unique_lock<std::mutex> guard(gPainter.lock);
    for (;;) {
        gPainter.wake.wait(guard, [] {
            return gPainter.quit || (gPainter.document && gPainter.asked != (gPainter.shown ? gPainter.shown->asked : 0));
        });
        if (gPainter.quit) return;
        const unsigned long asked = gPainter.asked;
        const WindowView view = gPainter.view;
        const long long start = CounterNow();
        if (document != gPainter.document) {
            const std::shared_ptr<const HostDocument> before = std::move(document);
            document = gPainter.document;
            guard.unlock();
            const RenderExtent extent =
                before && SameGeometry(*before, *document) ? scene.extent : SceneExtent({document.get()});
            scene = BuildRenderScene(*document, extent);
            caption = DocumentCaption(*document, Utf8FromCodePage932, *gPainter.captionWords);
        } else {
            guard.unlock();
        }
        auto painted = std::make_unique<WindowFrame>();
        painted->asked = asked;
        if (view.width > 0 && view.height > 0) {
            painted->frame = std::move(spare);
            painted->frame.room = std::move(room);
            const std::vector<RenderPanelSource> panels = {RenderPanelSource{"", scene, caption}};
            const RenderPicture picture =
                view.fixedCamera
                    ? ComposeCameraPicture(panels, view.camera, view.width, view.height)
                    : ComposePicture(panels, OrbitCamera(view.azimuth, view.elevation), view.width, view.height, view.zoom);
            painted->bitmap.handle = static_cast<HBITMAP>(PaintPictureBitmap(picture, &painted->frame));
            room = std::move(painted->frame.room);
        }
        painted->milliseconds = MillisecondsSince(start);
        guard.lock();
        const std::unique_ptr<WindowFrame> old = std::move(gPainter.shown);
        gPainter.shown = std::move(painted);
        PostMessageW(gPainter.window, kWindowFrameMessage, 0, 0);
        if (old) spare = std::move(old->frame);
    }
}

}  // namespace

void StartWindowPainter(void* window, const CaptionWords& captionWords) {
    StopWindowPainter();
    gPainter.window = static_cast<HWND>(window);
    gPainter.captionWords = &captionWords;
    gPainter.quit = false;
    gPainter.thread = std::thread(Paint);
}

void StopWindowPainter() {
    if (gPainter.thread.joinable()) {
        {
            std::lock_guard<std::mutex> guard(gPainter.lock);
            gPainter.quit = true;
        }
        gPainter.wake.notify_all();
        gPainter.thread.join();
    }
    gPainter.shown.reset();
    gPainter.document.reset();
    gPainter.asked = 0;
    gPainter.documentWaits = false;
    gPainter.blitted = 0;
    gPainter.window = nullptr;
}

void ShowWindowDocument(const HostDocument& document) {
    auto snapshot = std::make_shared<const HostDocument>(CopyDocument(document));
    std::lock_guard<std::mutex> guard(gPainter.lock);
    gPainter.document = std::move(snapshot);
    gPainter.documentWaits = true;
}

void AskWindowFrame(const WindowView& view) {
    std::lock_guard<std::mutex> guard(gPainter.lock);
    // The frame asked for last shows this already: asking again would paint the same frame twice.
    if (gPainter.asked != 0 && !gPainter.documentWaits && SameView(view, gPainter.view)) return;
    gPainter.view = view;
    gPainter.documentWaits = false;
    ++gPainter.asked;
    gPainter.wake.notify_all();
}

bool BlitWindowFrame(void* target, int width, int height) {
    HDC dc = static_cast<HDC>(target);
    std::lock_guard<std::mutex> guard(gPainter.lock);
    int drawnWidth = 0, drawnHeight = 0;
    if (gPainter.shown && gPainter.shown->bitmap.handle) {
        const MemoryDcGuard memory(dc);
        const SelectedObjectGuard selected(memory.dc, gPainter.shown->bitmap.handle);
        drawnWidth = std::min(width, gPainter.shown->frame.width);
        drawnHeight = std::min(height, gPainter.shown->frame.height);
        BitBlt(dc, 0, 0, drawnWidth, drawnHeight, memory.dc, 0, 0, SRCCOPY);
        gPainter.blitted = gPainter.shown->asked;
    }
    // A frame of an older, smaller size leaves the rest white until the next one.
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const RECT right = {drawnWidth, 0, width, height}, below = {0, drawnHeight, drawnWidth, height};
    FillRect(dc, &right, white);
    FillRect(dc, &below, white);
    return drawnWidth > 0;
}

bool WindowFrameCurrent() {
    std::lock_guard<std::mutex> guard(gPainter.lock);
    return gPainter.shown && gPainter.shown->asked == gPainter.asked && gPainter.blitted == gPainter.asked;
}

double WindowFrameMilliseconds() {
    std::lock_guard<std::mutex> guard(gPainter.lock);
    return gPainter.shown ? gPainter.shown->milliseconds : 0.0;
}

RenderHit WindowFrameHitAt(int x, int y) {
    std::lock_guard<std::mutex> guard(gPainter.lock);
    return gPainter.shown ? HitAt(gPainter.shown->frame, x, y) : RenderHit();
}
