#include "host/picture/RenderResolve.h"

#include <algorithm>
#include <cmath>

namespace {

void FillRect(const Band& band, int left, int top, int width, int height, RenderColor color, int alpha) {
    const int x0 = std::max(left, band.clip.left), x1 = std::min(left + width, band.clip.right);
    const int y0 = std::max(top, band.clip.top), y1 = std::min(top + height, band.clip.bottom);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            unsigned char* pixel = &band.frame->rgb[band.At(x, y) * 3];
            if (alpha >= 255) Put(pixel, color);
            else Blend(pixel, color, alpha);
        }
    }
}

// A square of `size` pixels around the pixel nearest `centre`.
void Square(const Band& band, const ScreenPoint& centre, int size, RenderColor color, int alpha) {
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y)) return;
    const double limit = 1e9;
    const int cx = int(std::lround(std::max(-limit, std::min(limit, centre.x))));
    const int cy = int(std::lround(std::max(-limit, std::min(limit, centre.y))));
    FillRect(band, cx - size / 2, cy - size / 2, size, size, color, alpha);
}

ScreenVertex Flat(const ScreenPoint& p) { return ScreenVertex{p.x, p.y, 0.0}; }

void OverlayLine(const Band& band, const ScreenPoint& a, const ScreenPoint& b, int width, RenderColor color) {
    RasterLine(Flat(a), Flat(b), width, band.clip,
               [&](int x, int y, double) { Put(&band.frame->rgb[band.At(x, y) * 3], color); });
}

// A triangle anywhere, its corners finite.
template <typename Plot>
void RasterAnyTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const Band& band, Plot plot) {
    const ScreenVertex corners[3] = {a, b, c};
    const FixedPoint fixed[3] = {Fixed(a), Fixed(b), Fixed(c)};
    if (fixed[0].x == kNotFinite || fixed[1].x == kNotFinite || fixed[2].x == kNotFinite) return;
    const int order[3] = {0, 1, 2};
    RasterPolygon(corners, fixed, order, 3, band.clip, &band.scratch->polygon, plot);
}

void OverlayTriangle(const Band& band, const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c, RenderColor color) {
    RasterAnyTriangle(Flat(a), Flat(b), Flat(c), band,
                      [&](int x, int y, double) { Put(&band.frame->rgb[band.At(x, y) * 3], color); });
}

// A shaft and a filled head whose size follows the width; an arrow pointing at the eye shows as a ring.
void DrawArrow(const Band& band, const ScreenArrow& arrow) {
    // Past the band by more than a head or a ring reaches: nothing of it is drawn here.
    const double reach = 8.0 + 4.0 * arrow.width;
    if (std::max(arrow.tail.y, arrow.tip.y) + reach < band.clip.top ||
        std::min(arrow.tail.y, arrow.tip.y) - reach > band.clip.bottom ||
        std::max(arrow.tail.x, arrow.tip.x) + reach < band.clip.left ||
        std::min(arrow.tail.x, arrow.tip.x) - reach > band.clip.right) {
        return;
    }
    const double dx = arrow.tip.x - arrow.tail.x, dy = arrow.tip.y - arrow.tail.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!std::isfinite(length)) return;
    if (length < 2.0) {
        const double r = 2.0 + 2.0 * arrow.width, outer = r + arrow.width;
        const int x0 = std::max(band.clip.left, int(std::floor(arrow.tail.x - outer)));
        const int x1 = std::min(band.clip.right - 1, int(std::ceil(arrow.tail.x + outer)));
        const int y0 = std::max(band.clip.top, int(std::floor(arrow.tail.y - outer)));
        const int y1 = std::min(band.clip.bottom - 1, int(std::ceil(arrow.tail.y + outer)));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const double ex = x + 0.5 - arrow.tail.x, ey = y + 0.5 - arrow.tail.y;
                if (std::fabs(std::sqrt(ex * ex + ey * ey) - r) <= arrow.width / 2.0) {
                    Put(&band.frame->rgb[band.At(x, y) * 3], arrow.color);
                }
            }
        }
        return;
    }
    const double ux = dx / length, uy = dy / length;
    const double headLength = std::min(6.0 + 3.0 * arrow.width, length * 0.5);
    const ScreenPoint base{arrow.tip.x - ux * headLength, arrow.tip.y - uy * headLength};
    OverlayLine(band, arrow.tail, base, arrow.width, arrow.color);
    const double half = headLength * 0.45;
    OverlayTriangle(band, arrow.tip, ScreenPoint{base.x - uy * half, base.y + ux * half},
                    ScreenPoint{base.x + uy * half, base.y - ux * half}, arrow.color);
}

void LayEdges(const Band& band) {
    RenderFrame& frame = *band.frame;
    const RenderColor inks[2] = {kRenderEdge, kRenderCurrentEdge};
    for (int y = band.clip.top; y < band.clip.bottom; ++y) {
        for (int x = band.clip.left; x < band.clip.right; ++x) {
            const size_t at = band.At(x, y);
            const int alpha = frame.edgeAlpha[at];
            if (!alpha) continue;
            if (alpha == 255) Put(&frame.rgb[at * 3], inks[frame.edgeInk[at]]);
            else Blend(&frame.rgb[at * 3], inks[frame.edgeInk[at]], alpha);
        }
    }
}

// The grid and the global axes, where nothing drawn is in front of them or on them.
void DrawWorld(const PanelWork& work, const Band& band) {
    RenderFrame& frame = *band.frame;
    for (const WorldLine& line : work.worldLines) {
        RasterLine(line.a, line.b, 1, band.clip, [&](int x, int y, double z) {
            const size_t at = band.At(x, y);
            if (z > frame.depth[at] + kRenderEdgeDepthBias) Put(&frame.rgb[at * 3], line.color);
        });
    }
    for (const WorldTriangle& head : work.worldHeads) {
        RasterAnyTriangle(head.a, head.b, head.c, band, [&](int x, int y, double z) {
            const size_t at = band.At(x, y);
            if (z > frame.depth[at] + kRenderEdgeDepthBias) Put(&frame.rgb[at * 3], head.color);
        });
    }
}

// The selected faces tinted, more strongly where they are seen, and outlined; one smaller than the least size as
// a tinted square of that size with a rim.
void DrawSelectedFaces(const PanelWork& work, const Band& band) {
    const HostDocument& document = *work.panel->scene.document;
    RenderFrame& frame = *band.frame;
    std::vector<int>& indices = band.scratch->indices;
    for (const SelectedFace& selected : work.selectedFaces) {
        const HostObject& object = *document.objects[size_t(selected.object)];
        const ScreenVertex* projected = work.points.get() + work.first[size_t(selected.object)];
        const FixedPoint* fixed = work.fixed.get() + work.first[size_t(selected.object)];
        indices.clear();
        bool usable = true;
        for (int index : object.faces[size_t(selected.face)]) {
            if (index < 0 || index >= int(object.vertices.size())) continue;
            usable = usable && Usable(projected[index]);
            indices.push_back(index);
        }
        if (!usable || indices.size() < 3) continue;
        double minX = projected[indices[0]].x, maxX = minX, minY = projected[indices[0]].y, maxY = minY;
        double sumX = 0.0, sumY = 0.0;
        for (int index : indices) {
            const ScreenVertex& p = projected[index];
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
            sumX += p.x, sumY += p.y;
        }
        if (maxY < band.clip.top - kRenderSelectionMinimum || minY > band.clip.bottom + kRenderSelectionMinimum)
            continue;
        if (maxX - minX < kRenderSelectionMinimum && maxY - minY < kRenderSelectionMinimum) {
            const ScreenPoint centre{sumX / double(indices.size()), sumY / double(indices.size())};
            Square(band, centre, kRenderSelectionMinimum, kRenderHighlight, 255);
            Square(band, centre, kRenderSelectionMinimum - 2, kRenderBackground, 255);
            Square(band, centre, kRenderSelectionMinimum - 2, kRenderHighlight, kRenderFaceAlpha);
            continue;
        }
        RasterPolygon(projected, fixed, indices.data(), indices.size(), band.clip, &band.scratch->polygon,
                      [&](int x, int y, double) {
                          const size_t at = band.At(x, y);
                          const bool seen = frame.objects[at] == selected.object && frame.faces[at] == selected.face;
                          Blend(&frame.rgb[at * 3], kRenderHighlight, seen ? kRenderFaceAlpha : kRenderHiddenFaceAlpha);
                      });
        // Outlined too, so that a face hidden behind others still shows where it is.
        for (size_t i = 0; i < indices.size(); ++i) {
            const ScreenVertex& a = projected[indices[i]];
            const ScreenVertex& b = projected[indices[(i + 1) % indices.size()]];
            OverlayLine(band, ScreenPoint{a.x, a.y}, ScreenPoint{b.x, b.y}, 1, kRenderHighlight);
        }
    }
}

}  // namespace

void ResolveRows(const PanelWork& work, const Band& band) {
    if (band.clip.top >= band.clip.bottom || band.clip.left >= band.clip.right) return;
    if (work.panel->scene.document) LayEdges(band);
    DrawWorld(work, band);
    if (work.panel->scene.document) DrawSelectedFaces(work, band);
    for (const ScreenSegment& line : work.selectedLines) {
        if (std::fabs(line.a.x - line.b.x) < 0.5 && std::fabs(line.a.y - line.b.y) < 0.5) {
            Square(band, line.a, kRenderMarkerSize, kRenderHighlight, 255);
        } else {
            OverlayLine(band, line.a, line.b, kRenderSelectedLineWidth, kRenderHighlight);
        }
    }
    for (const ScreenPoint& p : work.selectedVertices) Square(band, p, kRenderMarkerSize, kRenderHighlight, 255);
    for (const ScreenArrow& arrow : work.arrows) DrawArrow(band, arrow);
    const RenderPanel& panel = *work.panel;
    if (panel.area.left > 0)
        FillRect(band, panel.area.left, panel.area.top, 1, panel.area.height, kRenderSeparator, 255);
}
