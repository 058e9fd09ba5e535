/*
 * Prepares what a picture shows before a pixel is drawn. SceneExtent measures the documents
 * together, BuildRenderScene joins a document with that shared extent and its matrices, and
 * ComposePicture frames the scenes with one camera, applies the zoom and hands over to
 * ComposeCameraPicture for the layout. The extent has to come first, as the grid and arrow lengths
 * used in the framing are taken from it. Scenes point to their document rather than copy it, and
 * the number of caption lines decides the height left for drawing.
 */
#include "host/picture/RenderScene.h"

#include <algorithm>
#include <cmath>

#include "host/files/NumberText.h"

namespace {

RenderVector Vector(const Point3& p) { return RenderVector{p.x, p.y, p.z}; }

bool Finite(const RenderVector& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

void Widen(const RenderVector& p, bool* any, RenderVector* low, RenderVector* high) {
    // The first point sets both corners; starting from zeros would always pull the origin into the
    // box.
    if (!*any) {
        *low = *high = p;
        *any = true;
        return;
    }
    low->x = std::min(low->x, p.x), low->y = std::min(low->y, p.y), low->z = std::min(low->z, p.z);
    high->x = std::max(high->x, p.x), high->y = std::max(high->y, p.y), high->z = std::max(high->z, p.z);
}

// The smallest of 1, 2 and 5 times a power of ten that is at least `span`.
double RoundStep(double span) {
    // `span` must be positive, or the logarithm is not finite. For 0.28 the power is 0.1, 1 and 2
    // times it fall short, and the result is 0.5.
    const double power = std::pow(10.0, std::floor(std::log10(span)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= span) return factor * power;
    }
    return 10.0 * power;
}

// How far the origin lies outside the box.
double OriginDistance(const RenderVector& low, const RenderVector& high) {
    // On each axis at most one term is positive: a box from 3 to 5 gives 3, one from -7 to -4
    // gives 4, and one that spans zero gives 0.
    const double dx = std::max({low.x, -high.x, 0.0}), dy = std::max({low.y, -high.y, 0.0});
    const double dz = std::max({low.z, -high.z, 0.0});
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The global matrix's row `axis` as a unit direction; false when it has no length.
bool AxisDirection(const HostMatrix& global, int axis, RenderVector* direction) {
    const RenderVector d{global.m[4 * axis], global.m[4 * axis + 1], global.m[4 * axis + 2]};
    const double norm = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as a negation so that NaN is refused as well; `direction` is then left untouched.
    if (!(norm > 0.0) || !std::isfinite(norm)) return false;
    *direction = RenderVector{d.x / norm, d.y / norm, d.z / norm};
    return true;
}

std::string Triple(const char* label, double a, double b, double c) {
    return std::string(label) + " " + FormatRenderNumber(a) + ", " + FormatRenderNumber(b) + ", " + FormatRenderNumber(c);
}

// A box's text on one line.
std::string OneLine(const std::string& text) {
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') continue;
        if (text[i] == '\n') {
            // A break at the very start or end adds nothing: "a\r\nb\n" becomes "a / b".
            if (!line.empty() && i + 1 < text.size()) line += " / ";
            continue;
        }
        line += text[i];
    }
    return line;
}

}  // namespace

std::string FormatRenderNumber(double value) {
    if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
    // Zeros are stripped before the point, which relies on the text having its decimals: a bare
    // 100 would lose its own zeros.
    std::string s = DecimalText(value, 3);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A small negative such as -0.0001 rounds to zero and would otherwise keep its sign.
    if (s == "-0") s = "0";
    return s;
}

RenderExtent SceneExtent(const std::vector<const HostDocument*>& documents) {
    bool any = false;
    RenderVector low, high;
    for (const HostDocument* document : documents) {
        if (!document) continue;
        const std::vector<HostMatrix> globals = HostGlobalMatrices(*document);
        for (size_t i = 0; i < document->objects.size(); ++i) {
            const HostObject* object = document->objects[i].get();
            if (!object) continue;
            for (const Point3& p : object->vertices) {
                if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) Widen(Vector(p), &any, &low, &high);
            }
            // The translation stands in the matrix's last row. An object without vertices still
            // counts through its origin.
            const RenderVector origin{globals[i].m[12], globals[i].m[13], globals[i].m[14]};
            if (Finite(origin)) Widen(origin, &any, &low, &high);
        }
    }
    RenderExtent extent;
    if (!any) low = high = RenderVector{};
    const double dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Never zero or infinite, which RoundStep and the divisions by gridStep depend on.
    extent.size = diagonal > 0.0 && std::isfinite(diagonal) ? diagonal : 2.0;
    // A small part far from the origin gets a grid of its own size under it, not one reaching back to the origin.
    extent.originNear = OriginDistance(low, high) <= extent.size;
    double lows[2] = {low.x, low.z}, highs[2] = {high.x, high.z};
    if (extent.originNear) {
        for (int k = 0; k < 2; ++k) lows[k] = std::min(lows[k], 0.0), highs[k] = std::max(highs[k], 0.0);
    }
    // About ten lines across, on round values, covering the footprint; never more than the limit.
    const double span = std::max(highs[0] - lows[0], highs[1] - lows[1]);
    // Rounding outwards adds less than one step at each end, so a span of at most 62 steps ends up
    // with at most 63 steps and 64 lines.
    extent.gridStep = RoundStep(std::max(extent.size / 10.0, span / (kRenderGridLineLimit - 2)));
    for (int k = 0; k < 2; ++k) {
        // With a step of 2, a footprint from -3 to 5 widens to -4 to 6: 5 steps, 6 lines.
        extent.gridLow[k] = std::floor(lows[k] / extent.gridStep) * extent.gridStep;
        const double high = std::ceil(highs[k] / extent.gridStep) * extent.gridStep;
        // Far out, where a step is below the coordinates' precision, the count is what bounds the grid.
        const double steps = std::round((high - extent.gridLow[k]) / extent.gridStep);
        // Clamped while still a double, as converting a huge or non-finite value to int is
        // undefined.
        const int lines = std::isfinite(steps) ? int(std::max(1.0, std::min(steps, kRenderGridLineLimit - 1.0))) : 1;
        extent.gridLines[k] = lines + 1;
        // Worked out again from the count, so the last line falls on the grid's edge even when the
        // count was cut.
        extent.gridHigh[k] = extent.gridLow[k] + lines * extent.gridStep;
    }
    return extent;
}

RenderScene BuildRenderScene(const HostDocument& document, const RenderExtent& extent) {
    RenderScene scene;
    scene.document = &document;
    scene.globals = HostGlobalMatrices(document);
    scene.extent = extent;
    const int count = int(document.objects.size());
    // An index out of range or an empty slot leaves `current` at -1, so any other value names an
    // object that exists.
    if (document.current >= 0 && document.current < count && document.objects[document.current]) {
        scene.current = document.current;
    }
    // Past a hundred objects, their arrows would hide the scene they are in.
    int objects = 0;
    for (const auto& object : document.objects) objects += object ? 1 : 0;
    scene.otherAxes = objects <= kRenderAxesObjectLimit;
    return scene;
}

void WidenSceneBounds(const RenderScene& scene, const RenderCamera& camera, RenderBounds* bounds) {
    const RenderExtent& extent = scene.extent;
    for (double x : {extent.gridLow[0], extent.gridHigh[0]}) {
        for (double z : {extent.gridLow[1], extent.gridHigh[1]}) WidenBounds(camera, RenderVector{x, 0.0, z}, bounds);
    }
    if (extent.originNear) {
        const double length = kRenderGlobalAxisLength * extent.size;
        for (const RenderVector& p :
             {RenderVector{}, RenderVector{length, 0, 0}, RenderVector{0, length, 0}, RenderVector{0, 0, length}}) {
            WidenBounds(camera, p, bounds);
        }
    }
    if (!scene.document) return;
    const HostDocument& document = *scene.document;
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject* object = document.objects[i].get();
        if (!object) continue;
        for (const Point3& p : object->vertices) WidenBounds(camera, Vector(p), bounds);
        const HostMatrix& global = scene.globals[i];
        const RenderVector origin{global.m[12], global.m[13], global.m[14]};
        WidenBounds(camera, origin, bounds);
        // Must match which arrows are drawn: the current object's always, the others' only when
        // allowed. Otherwise the framing would cut tips off or leave room for nothing.
        if (int(i) != scene.current && !scene.otherAxes) continue;
        const double length = (int(i) == scene.current ? kRenderCurrentAxisLength : kRenderAxisLength) * extent.size;
        for (int axis = 0; axis < 3; ++axis) {
            RenderVector direction;
            if (!AxisDirection(global, axis, &direction)) continue;
            WidenBounds(camera,
                        RenderVector{origin.x + direction.x * length, origin.y + direction.y * length,
                                     origin.z + direction.z * length},
                        bounds);
        }
    }
}

// Filled by position, so the order must follow the fields of CaptionWords.
const CaptionWords kCaptionWordsEn = {
    "no current object", "current object: ", "scaling", "rotation", "translation", "result", "box",
};

std::vector<std::string> DocumentCaption(const HostDocument& document, NameConversion toUtf8, const CaptionWords& words) {
    const int count = int(document.objects.size());
    // The same test as in BuildRenderScene, so the caption and the scene agree on the current
    // object.
    if (document.current < 0 || document.current >= count || !document.objects[document.current]) {
        return {words.noCurrentObject};
    }
    const HostObject& object = *document.objects[document.current];
    return {
        words.currentObject + toUtf8(object.name),
        Triple(words.scaling, object.scaling.x, object.scaling.y, object.scaling.z),
        Triple(words.rotation, object.rotation.yaw, object.rotation.pitch, object.rotation.roll),
        Triple(words.translation, object.translation.x, object.translation.y, object.translation.z),
    };
}

std::vector<std::string> RunCaption(const RunRecord& run, const CaptionWords& words) {
    std::vector<std::string> lines = {std::string(words.result) + " " + std::to_string(run.result)};
    for (const BoxRecord& box : run.boxes) {
        // Each box must stay one line, because the caption's height is reckoned from the number of
        // entries.
        lines.push_back(std::string(words.box) + " \"" + OneLine(box.caption) + "\": " + OneLine(box.text) + " (" +
                        box.answer + ")");
    }
    return lines;
}

PixelRect PictureDrawingArea(const std::vector<RenderPanelSource>& panels, int width, int height) {
    // Every panel gets the same drawing area, so that one camera serves them all.
    size_t captionLines = 0;
    for (const RenderPanelSource& panel : panels) captionLines = std::max(captionLines, panel.caption.size());
    const int panelWidth = panels.empty() ? width : width / int(panels.size());
    // Four lines take 4 * 17 + 8 = 76 pixels, so a picture 640 high leaves 640 - 24 - 76 = 540 to
    // draw in.
    const int captionHeight = int(captionLines) * kRenderLineHeight + (captionLines ? 8 : 0);
    return PixelRect{0, kRenderTitleHeight, panelWidth, std::max(1, height - kRenderTitleHeight - captionHeight)};
}

RenderPicture ComposePicture(const std::vector<RenderPanelSource>& panels, const RenderCamera& view, int width,
                             int height, double zoom) {
    const PixelRect drawing = PictureDrawingArea(panels, width, height);
    RenderCamera camera = view;
    RenderBounds bounds;
    for (const RenderPanelSource& panel : panels) WidenSceneBounds(panel.scene, camera, &bounds);
    FrameBounds(&camera, bounds, drawing, kRenderMargin);
    const double centerX = drawing.left + drawing.width / 2.0, centerY = drawing.top + drawing.height / 2.0;
    camera.scale *= zoom;
    // Scaling the offset's distance from the centre keeps the centre fixed: with centre 320,
    // offset 300 and zoom 2 the offset becomes 280.
    camera.offsetX = centerX + (camera.offsetX - centerX) * zoom;
    camera.offsetY = centerY + (camera.offsetY - centerY) * zoom;
    return ComposeCameraPicture(panels, camera, width, height);
}

RenderPicture ComposeCameraPicture(const std::vector<RenderPanelSource>& panels, const RenderCamera& camera, int width,
                                   int height) {
    RenderPicture picture;
    picture.width = width;
    picture.height = height;
    if (panels.empty()) return picture;
    const PixelRect drawing = PictureDrawingArea(panels, width, height);
    for (size_t p = 0; p < panels.size(); ++p) {
        RenderPanel panel;
        panel.area = PixelRect{int(p) * drawing.width, 0, drawing.width, height};
        panel.drawing = drawing;
        panel.drawing.left += panel.area.left;
        panel.camera = camera;
        // Shifted by the same amount as the drawing, so a global point lands at the same place in
        // each panel.
        panel.camera.offsetX += panel.area.left;
        panel.scene = panels[p].scene;
        panel.title = panels[p].title;
        panel.caption = panels[p].caption;
        // Half of the 8 spare pixels go above the text; the other half remain below the longest
        // caption.
        panel.captionTop = drawing.top + drawing.height + 4;
        picture.panels.push_back(panel);
    }
    return picture;
}

RenderPicture BeforeAfterPicture(const HostDocument& before, const HostDocument& after, const RunRecord& run,
                                 const RenderCamera& view, int width, int height, NameConversion toUtf8) {
    // One extent for both documents, so grids and arrow lengths agree and a difference between the
    // panels comes from the objects.
    const RenderExtent extent = SceneExtent({&before, &after});
    RenderPanelSource first{"before", BuildRenderScene(before, extent), DocumentCaption(before, toUtf8)};
    RenderPanelSource second{"after", BuildRenderScene(after, extent), DocumentCaption(after, toUtf8)};
    const std::vector<std::string> outcome = RunCaption(run);
    second.caption.insert(second.caption.end(), outcome.begin(), outcome.end());
    return ComposePicture({first, second}, view, width, height, 1.0);
}

int ParseRenderSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    // Both sides need at least one character; a second 'x' lands in the height and fails the digit
    // test.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return 0;
    int values[2] = {0, 0};
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int k = 0; k < 2; ++k) {
        // Four digits at most, so the number cannot overflow; this also refuses padded text such
        // as 00640.
        if (parts[k].size() > 4) return 0;
        for (char c : parts[k]) {
            if (c < '0' || c > '9') return 0;
            values[k] = values[k] * 10 + (c - '0');
        }
        // Both numbers are checked before either output is written, so on failure the caller's
        // values stay.
        if (values[k] < 16 || values[k] > 8192) return 0;
    }
    *width = values[0];
    *height = values[1];
    return 1;
}
