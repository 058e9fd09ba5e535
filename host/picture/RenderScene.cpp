#include "host/picture/RenderScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace {

RenderVector Vector(const Point3& p) { return RenderVector{p.x, p.y, p.z}; }

RenderVector Along(const RenderVector& from, const RenderVector& direction, double length) {
    return RenderVector{from.x + direction.x * length, from.y + direction.y * length, from.z + direction.z * length};
}

void Widen(const RenderVector& p, bool* any, RenderVector* low, RenderVector* high) {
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
    const double power = std::pow(10.0, std::floor(std::log10(span)));
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        if (factor * power >= span) return factor * power;
    }
    return 10.0 * power;
}

RenderItem Item(RenderItemKind kind, std::vector<RenderVector> points, RenderColor color, int width) {
    RenderItem item;
    item.kind = kind;
    item.points = std::move(points);
    item.color = color;
    item.width = width;
    return item;
}

// Every edge of the object once, whichever face it belongs to.
void AddEdges(const HostObject& object, RenderColor color, int width, std::vector<RenderItem>* items) {
    std::set<std::pair<int, int>> drawn;
    const int count = int(object.vertices.size());
    for (const HostFaceList::Face face : object.faces) {
        const int points = int(face.size());
        if (points < 2) continue;
        for (int e = 0; e < points; ++e) {
            const int a = face[e], b = face[(e + 1) % points];
            if (a < 0 || b < 0 || a >= count || b >= count || a == b) continue;
            if (!drawn.insert({std::min(a, b), std::max(a, b)}).second) continue;
            items->push_back(Item(kRenderLine, {Vector(object.vertices[a]), Vector(object.vertices[b])}, color, width));
        }
    }
}

void AddSelection(const HostObject& object, std::vector<RenderItem>* lines, std::vector<RenderItem>* markers) {
    const int count = int(object.vertices.size());
    for (const std::pair<int, int>& line : object.selectedLines) {
        if (line.first < 0 || line.first >= int(object.faces.size())) continue;
        const HostFaceList::Face face = object.faces[size_t(line.first)];
        const int points = int(face.size());
        if (line.second < 0 || line.second >= points) continue;
        const int a = face[line.second], b = face[(line.second + 1) % points];
        if (a < 0 || b < 0 || a >= count || b >= count) continue;
        lines->push_back(Item(kRenderLine, {Vector(object.vertices[a]), Vector(object.vertices[b])}, kRenderHighlight, 3));
    }
    for (int v = 0; v < count; ++v) {
        if (object.selectedVertices.count(v)) {
            markers->push_back(Item(kRenderMarker, {Vector(object.vertices[v])}, kRenderHighlight, 7));
        }
    }
}

void AddSelectedFaces(const HostObject& object, std::vector<RenderItem>* items) {
    const int count = int(object.vertices.size());
    for (int f = 0; f < int(object.faces.size()); ++f) {
        if (!object.selectedFaces.count(f)) continue;
        std::vector<RenderVector> points;
        for (int index : object.faces[size_t(f)]) {
            if (index >= 0 && index < count) points.push_back(Vector(object.vertices[index]));
        }
        if (points.size() >= 3) items->push_back(Item(kRenderFace, points, kRenderHighlight, 1));
    }
}

// Three arrows along the rows of the object's global matrix, at its origin.
void AddLocalAxes(const HostMatrix& global, double length, int width, std::vector<RenderItem>* items) {
    const RenderVector origin{global.m[12], global.m[13], global.m[14]};
    for (int axis = 0; axis < 3; ++axis) {
        RenderVector direction{global.m[4 * axis], global.m[4 * axis + 1], global.m[4 * axis + 2]};
        const double norm = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
        if (!(norm > 0.0) || !std::isfinite(norm)) continue;
        direction = RenderVector{direction.x / norm, direction.y / norm, direction.z / norm};
        items->push_back(Item(kRenderArrow, {origin, Along(origin, direction, length)}, kRenderAxis[axis], width));
    }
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
    char text[64];
    std::snprintf(text, sizeof text, "%.3f", value);
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

RenderExtent SceneExtent(const std::vector<const HostDocument*>& documents) {
    bool any = false;
    RenderVector low, high;
    for (const HostDocument* document : documents) {
        if (!document) continue;
        for (size_t i = 0; i < document->objects.size(); ++i) {
            const HostObject* object = document->objects[i].get();
            if (!object) continue;
            for (const Point3& p : object->vertices) {
                if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) Widen(Vector(p), &any, &low, &high);
            }
            const HostMatrix global = HostGlobalMatrix(*document, int(i));
            const RenderVector origin{global.m[12], global.m[13], global.m[14]};
            if (std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z)) {
                Widen(origin, &any, &low, &high);
            }
        }
    }
    RenderExtent extent;
    if (!any) low = high = RenderVector{};
    const double dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
    extent.size = diagonal > 0.0 ? diagonal : 2.0;
    // About ten lines across, on round values, covering the scene's footprint and the origin.
    extent.gridStep = RoundStep(extent.size / 10.0);
    const double lows[2] = {std::min(low.x, 0.0), std::min(low.z, 0.0)};
    const double highs[2] = {std::max(high.x, 0.0), std::max(high.z, 0.0)};
    for (int k = 0; k < 2; ++k) {
        extent.gridLow[k] = std::floor(lows[k] / extent.gridStep) * extent.gridStep;
        extent.gridHigh[k] = std::ceil(highs[k] / extent.gridStep) * extent.gridStep;
        if (extent.gridHigh[k] - extent.gridLow[k] < extent.gridStep) extent.gridHigh[k] += extent.gridStep;
    }
    return extent;
}

std::vector<RenderItem> BuildDrawList(const HostDocument& document, const RenderExtent& extent) {
    std::vector<RenderItem> items;
    const double step = extent.gridStep;
    const int linesX = int(std::lround((extent.gridHigh[0] - extent.gridLow[0]) / step));
    const int linesZ = int(std::lround((extent.gridHigh[1] - extent.gridLow[1]) / step));
    for (int i = 0; i <= linesX; ++i) {
        const double x = extent.gridLow[0] + i * step;
        items.push_back(Item(kRenderLine, {{x, 0.0, extent.gridLow[1]}, {x, 0.0, extent.gridHigh[1]}}, kRenderGrid, 1));
    }
    for (int i = 0; i <= linesZ; ++i) {
        const double z = extent.gridLow[1] + i * step;
        items.push_back(Item(kRenderLine, {{extent.gridLow[0], 0.0, z}, {extent.gridHigh[0], 0.0, z}}, kRenderGrid, 1));
    }
    const double globalLength = kRenderGlobalAxisLength * extent.size;
    items.push_back(Item(kRenderArrow, {{}, {globalLength, 0.0, 0.0}}, kRenderGlobalAxis[0], 1));
    items.push_back(Item(kRenderArrow, {{}, {0.0, globalLength, 0.0}}, kRenderGlobalAxis[1], 1));
    items.push_back(Item(kRenderArrow, {{}, {0.0, 0.0, globalLength}}, kRenderGlobalAxis[2], 1));

    const int count = int(document.objects.size());
    const int current =
        document.current >= 0 && document.current < count && document.objects[document.current] ? document.current : -1;
    for (int i = 0; i < count; ++i) {
        if (document.objects[i] && i != current) AddEdges(*document.objects[i], kRenderEdge, 1, &items);
    }
    if (current >= 0) AddEdges(*document.objects[current], kRenderCurrentEdge, 2, &items);
    // Over the edges, so that a selection on a dense mesh still shows.
    for (int i = 0; i < count; ++i) {
        if (document.objects[i]) AddSelectedFaces(*document.objects[i], &items);
    }
    std::vector<RenderItem> markers;
    for (int i = 0; i < count; ++i) {
        if (document.objects[i]) AddSelection(*document.objects[i], &items, &markers);
    }
    items.insert(items.end(), markers.begin(), markers.end());
    for (int i = 0; i < count; ++i) {
        if (!document.objects[i] || i == current) continue;
        AddLocalAxes(HostGlobalMatrix(document, i), kRenderAxisLength * extent.size, kRenderAxisWidth, &items);
    }
    if (current >= 0) {
        AddLocalAxes(HostGlobalMatrix(document, current), kRenderCurrentAxisLength * extent.size,
                     kRenderCurrentAxisWidth, &items);
    }
    return items;
}

std::vector<std::string> DocumentCaption(const HostDocument& document, NameConversion toUtf8) {
    const int count = int(document.objects.size());
    if (document.current < 0 || document.current >= count || !document.objects[document.current]) {
        return {"no current object"};
    }
    const HostObject& object = *document.objects[document.current];
    return {
        "current object: " + toUtf8(object.name),
        Triple("scaling", object.scaling.x, object.scaling.y, object.scaling.z),
        Triple("rotation", object.rotation.yaw, object.rotation.pitch, object.rotation.roll),
        Triple("translation", object.translation.x, object.translation.y, object.translation.z),
    };
}

std::vector<std::string> RunCaption(const RunRecord& run) {
    std::vector<std::string> lines = {"result " + std::to_string(run.result)};
    for (const BoxRecord& box : run.boxes) {
        lines.push_back("box \"" + OneLine(box.caption) + "\": " + OneLine(box.text) + " (" + box.answer + ")");
    }
    return lines;
}

PixelRect PictureDrawingArea(const std::vector<RenderPanelSource>& panels, int width, int height) {
    // Every panel gets the same drawing area, so that one camera serves them all.
    size_t captionLines = 0;
    for (const RenderPanelSource& panel : panels) captionLines = std::max(captionLines, panel.caption.size());
    const int panelWidth = panels.empty() ? width : width / int(panels.size());
    const int captionHeight = int(captionLines) * kRenderLineHeight + (captionLines ? 8 : 0);
    return PixelRect{0, kRenderTitleHeight, panelWidth, std::max(1, height - kRenderTitleHeight - captionHeight)};
}

RenderPicture ComposePicture(const std::vector<RenderPanelSource>& panels, const RenderCamera& view, int width,
                             int height, double zoom) {
    const PixelRect drawing = PictureDrawingArea(panels, width, height);
    std::vector<RenderVector> points;
    for (const RenderPanelSource& panel : panels) {
        for (const RenderItem& item : panel.items) points.insert(points.end(), item.points.begin(), item.points.end());
    }
    RenderCamera camera = view;
    FrameCamera(&camera, points, drawing, kRenderMargin);
    const double centerX = drawing.left + drawing.width / 2.0, centerY = drawing.top + drawing.height / 2.0;
    camera.scale *= zoom;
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
        panel.camera = camera;
        panel.camera.offsetX += panel.area.left;
        panel.title = panels[p].title;
        panel.caption = panels[p].caption;
        panel.captionTop = drawing.top + drawing.height + 4;
        for (const RenderItem& item : panels[p].items) {
            ScreenItem screen;
            screen.kind = item.kind;
            screen.color = item.color;
            screen.width = item.width;
            for (const RenderVector& point : item.points) screen.points.push_back(Project(panel.camera, point));
            panel.items.push_back(screen);
        }
        picture.panels.push_back(panel);
    }
    return picture;
}

RenderPicture BeforeAfterPicture(const HostDocument& before, const HostDocument& after, const RunRecord& run,
                                 const RenderCamera& view, int width, int height, NameConversion toUtf8) {
    const RenderExtent extent = SceneExtent({&before, &after});
    RenderPanelSource first{"before", BuildDrawList(before, extent), DocumentCaption(before, toUtf8)};
    RenderPanelSource second{"after", BuildDrawList(after, extent), DocumentCaption(after, toUtf8)};
    const std::vector<std::string> outcome = RunCaption(run);
    second.caption.insert(second.caption.end(), outcome.begin(), outcome.end());
    return ComposePicture({first, second}, view, width, height, 1.0);
}

int ParseRenderSize(const std::string& text, int* width, int* height) {
    const size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return 0;
    int values[2] = {0, 0};
    const std::string parts[2] = {text.substr(0, x), text.substr(x + 1)};
    for (int k = 0; k < 2; ++k) {
        if (parts[k].size() > 4) return 0;
        for (char c : parts[k]) {
            if (c < '0' || c > '9') return 0;
            values[k] = values[k] * 10 + (c - '0');
        }
        if (values[k] < 16 || values[k] > 8192) return 0;
    }
    *width = values[0];
    *height = values[1];
    return 1;
}
