/*
 * Lays onto one band of rows what goes over the filled faces, reading what earlier passes left in
 * the frame and in PanelWork. ResolveRows runs the layers in stacking order, each overwriting or
 * blending into the colours below it, so moving a call changes what covers what. Only colours are
 * written; depth, edge layer and selection state stay as they were. Each layer keeps to the band's
 * rectangle when writing, but marks are also read from rows beyond it so that their squares join
 * up between bands.
 */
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

// The highlight laid on `under` at `alpha` of 255.
RenderColor Blended(RenderColor under, int alpha) {
    unsigned char pixel[3] = {under.r, under.g, under.b};
    Blend(pixel, kRenderHighlight, alpha);
    return RenderColor{pixel[0], pixel[1], pixel[2]};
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
    // One corner without a fixed-point place drops the whole triangle.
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
    // With width 3 the reach is 20, more than the ring's outer radius of 11 and the head's length
    // of 15. A non-finite end can slip through these comparisons and is stopped by the length test
    // below.
    if (std::max(arrow.tail.y, arrow.tip.y) + reach < band.clip.top ||
        std::min(arrow.tail.y, arrow.tip.y) - reach > band.clip.bottom ||
        std::max(arrow.tail.x, arrow.tip.x) + reach < band.clip.left ||
        std::min(arrow.tail.x, arrow.tip.x) - reach > band.clip.right) {
        return;
    }
    const double dx = arrow.tip.x - arrow.tail.x, dy = arrow.tip.y - arrow.tail.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // Must come before the ring's conversions to int: a finite length means both ends are finite,
    // and the test above has already kept so short an arrow near the band.
    if (!std::isfinite(length)) return;
    // Too short to give a reliable direction. Width 2 makes a ring of radius 6 and inks the pixels
    // whose centres lie 5 to 7 from the tail.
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
    // The head takes at most half the arrow: width 3 asks for 15 pixels, but an arrow 10 long gets
    // a head of 5. The shaft ends at the head's base, so its thickness does not blunt the tip.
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
            // Greater z is nearer, and an empty pixel's -infinity lets any finite z through. Over
            // a face at depth 10 a line at 11.5 stays hidden and one at 12.5 shows. Depth is not
            // updated, so among world lines the later one wins.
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

// The selected faces tinted, more strongly where they are seen, and outlined, as the face pass left their state.
void TintSelection(const Band& band) {
    RenderFrame& frame = *band.frame;
    for (int y = band.clip.top; y < band.clip.bottom; ++y) {
        for (int x = band.clip.left; x < band.clip.right; ++x) {
            const size_t at = band.At(x, y);
            const unsigned char state = frame.selection[at];
            if (!state) continue;
            unsigned char* pixel = &frame.rgb[at * 3];
            // The outline replaces the colour and ends the pixel's work; the two tints below are
            // separate tests, so a pixel with both bits takes both.
            if (state & kSelectionOutline) {
                Put(pixel, kRenderHighlight);
                continue;
            }
            if (state & kSelectionSeen) Blend(pixel, kRenderHighlight, kRenderFaceAlpha);
            if (state & kSelectionHidden) Blend(pixel, kRenderHighlight, kRenderHiddenFaceAlpha);
        }
    }
}

// The squares of `kind`, `reach` pixels out from them each way: `inside` within, `rim` at
// `reach`. Overlapping squares make one shape, its rim only round the outside. Each pixel takes its distance to
// the nearest centre, along the rows first (the marks' rows over the band and `reach` rows round it), then down
// the columns.
void DrawMarks(const PanelWork& work, const Band& band, int kind, int reach, RenderColor inside, RenderColor rim) {
    if (!(work.marked & (1 << kind))) return;
    // Marks up to `reach` rows above or below the band still colour pixels in it, so those rows
    // are scanned too.
    const int width = band.clip.right - band.clip.left, rows = band.clip.bottom - band.clip.top + 2 * reach;
    // One more than the reach stands for no mark near; distances are kept in bytes, so the reach
    // must stay below 255.
    const int none = reach + 1;
    std::vector<unsigned char>& along = band.scratch->reach;
    along.assign(size_t(rows) * size_t(width), (unsigned char)none);
    bool any = false;
    for (int r = 0; r < rows; ++r) {
        // The marks' plane starts kMarkBorder pixels above and left of the panel, hence the shift.
        const int my = band.clip.top - reach + r - (work.clip.top - kMarkBorder);
        if (my < 0 || my >= work.marksHeight) continue;
        const std::atomic<unsigned char>* row = &work.marks[kind][size_t(my) * size_t(work.marksWidth)];
        unsigned char* distances = &along[size_t(r) * size_t(width)];
        for (int mx = 0; mx < work.marksWidth; ++mx) {
            // Relaxed loads order nothing themselves, so the passes that set marks must have
            // finished before this one starts.
            if (!row[mx].load(std::memory_order_relaxed)) continue;
            any = true;
            const int x = mx + work.clip.left - kMarkBorder - band.clip.left;
            // The mark's column may lie outside the band. A mark at x = -2 with reach 4 starts at
            // dx = 2, its first column inside, and covers columns 0 to 2.
            for (int dx = std::max(-reach, -x); dx <= reach && x + dx < width; ++dx) {
                unsigned char& d = distances[x + dx];
                d = (unsigned char)std::min<int>(d, std::abs(dx));
            }
        }
    }
    if (!any) return;
    RenderFrame& frame = *band.frame;
    for (int y = band.clip.top; y < band.clip.bottom; ++y) {
        const int r = y - band.clip.top + reach;
        for (int x = 0; x < width; ++x) {
            int d = none;
            for (int dy = -reach; dy <= reach; ++dy) {
                // The larger of the row and column distances makes the shape square: a mark 3
                // columns and 1 row away counts as 3. Row r + dy stays within the scanned rows
                // because of the margin of `reach` on both sides.
                d = std::min(d, std::max(std::abs(dy), int(along[size_t(r + dy) * size_t(width) + size_t(x)])));
            }
            if (d <= reach) Put(&frame.rgb[band.At(band.clip.left + x, y) * 3], d == reach ? rim : inside);
        }
    }
}

// The selected lines' pixels in the band's rows, from the mask they were drawn into.
void PaintLines(const PanelWork& work, const Band& band) {
    if (!work.lineMask) return;
    const Clip& panel = work.clip;
    const int width = panel.right - panel.left;
    for (int y = band.clip.top; y < band.clip.bottom; ++y) {
        // This mask has the panel's own width and origin, with no border, unlike the marks.
        const std::atomic<unsigned char>* row = &work.lineMask[size_t(y - panel.top) * size_t(width)];
        for (int x = band.clip.left; x < band.clip.right; ++x) {
            if (row[x - panel.left].load(std::memory_order_relaxed)) Put(&band.frame->rgb[band.At(x, y) * 3], kRenderHighlight);
        }
    }
}

}  // namespace

void ResolveRows(const PanelWork& work, const Band& band) {
    if (band.clip.top >= band.clip.bottom || band.clip.left >= band.clip.right) return;
    if (work.panel->scene.document) LayEdges(band);
    DrawWorld(work, band);
    if (work.selectedFaces) TintSelection(band);
    // 9 / 2 gives a reach of 4, a square of 9 pixels with its rim at distance 4. The inside is an
    // opaque colour mixed beforehand with the background, so whatever lies under the square does
    // not show through.
    DrawMarks(work, band, kMarkFace, kRenderSelectionMinimum / 2, Blended(kRenderBackground, kRenderFaceAlpha), kRenderHighlight);
    PaintLines(work, band);
    // After the lines, so that a vertex's 7-pixel square covers the lines that meet in it.
    DrawMarks(work, band, kMarkVertex, kRenderMarkerSize / 2, kRenderHighlight, kRenderHighlight);
    for (const ScreenArrow& arrow : work.arrows) DrawArrow(band, arrow);
    const RenderPanel& panel = *work.panel;
    // Only a panel that starts right of the picture's left edge has a separator, drawn last so
    // that no other layer covers it.
    if (panel.area.left > 0)
        FillRect(band, panel.area.left, panel.area.top, 1, panel.area.height, kRenderSeparator, 255);
}
