// Draws the nine 40 x 40 pictures of the options dialog as 24-bit BMP
// files: each lit picture on white inside a one-pixel #9E9E9E frame, each
// dimmed twin in greys on #E1E1E1 without a frame.
//
// Usage: vossimer-bitmaps <folder>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kSide = 40;    // pixels per side
const int kSamples = 4;  // subsamples per pixel and axis, for smooth edges

struct Colour {
    double r, g, b;  // 0..255
};

struct Vec {
    double x, y;  // pixels, origin at the top left corner
};

const Colour kWhite{255, 255, 255};
const Colour kFrame{0x9E, 0x9E, 0x9E};
const Colour kDimGround{0xE1, 0xE1, 0xE1};
const Colour kGreen{0x1E, 0xA0, 0x28};
const Colour kRed{0xE0, 0x28, 0x28};
const Colour kBlue{0x28, 0x48, 0xE0};
const Colour kGrey{0x80, 0x80, 0x80};
const Colour kPlane{0xC8, 0xC8, 0xC8};

// One filled shape: a test of a point and the colour there.
struct Shape {
    // Held as an int because the enum is declared below. It decides which of the other fields
    // count: a Triangle ignores width, and a Sphere ignores colour.
    int kind;        // ShapeKind
    Vec a, b, c, d;  // points; the disk and sphere use a as centre
    double width;    // stroke width, or radius
    Colour colour;
};

enum ShapeKind { Stroke, Triangle, Disk, Sphere };

Vec Sub(Vec p, Vec q) { return {p.x - q.x, p.y - q.y}; }
Vec Add(Vec p, Vec q) { return {p.x + q.x, p.y + q.y}; }
Vec Scale(Vec p, double s) { return {p.x * s, p.y * s}; }
double Dot(Vec p, Vec q) { return p.x * q.x + p.y * q.y; }
double Cross(Vec p, Vec q) { return p.x * q.y - p.y * q.x; }
double Length(Vec p) { return std::sqrt(Dot(p, p)); }

// Projects p onto the line through a and b, then clamps t to 0..1 so that points past an end
// measure to that end. This gives strokes round caps. a and b must differ: otherwise 0 / 0 makes t
// not-a-number, which neither clamp catches, and the stroke covers nothing.
double SegmentDistance(Vec p, Vec a, Vec b) {
    const Vec ab = Sub(b, a);
    double t = Dot(Sub(p, a), ab) / Dot(ab, ab);
    if (t < 0) t = 0;
    if (t > 1) t = 1;
    return Length(Sub(p, Add(a, Scale(ab, t))));
}

// The three cross products tell on which side of each edge p lies. Mixed signs mean outside, so
// either winding of the corners works. A zero counts as neither sign, so points on an edge are
// inside.
bool InTriangle(Vec p, Vec a, Vec b, Vec c) {
    const double d1 = Cross(Sub(b, a), Sub(p, a));
    const double d2 = Cross(Sub(c, b), Sub(p, b));
    const double d3 = Cross(Sub(a, c), Sub(p, c));
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool Covers(const Shape& s, Vec p) {
    switch (s.kind) {
        case Stroke: return SegmentDistance(p, s.a, s.b) <= s.width / 2;
        case Triangle: return InTriangle(p, s.a, s.b, s.c);
        // Disk and Sphere share this test. Their width is already the radius, while a stroke's is
        // halved above.
        default: return Length(Sub(p, s.a)) <= s.width;
    }
}

// A sphere lit from the upper left and the front.
Colour SphereColour(const Shape& s, Vec p) {
    const double x = (p.x - s.a.x) / s.width;
    const double y = (p.y - s.a.y) / s.width;
    // The height of the sphere's surface towards the viewer, in radii. fmax keeps a rounding error
    // at the rim from putting a negative number under the root. At the centre z is 1, so light is
    // 0.70 / 0.9975 = 0.702 and the grey about 195.
    const double z = std::sqrt(std::fmax(0.0, 1 - x * x - y * y));
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    double light = (x * lx + y * ly + z * lz) / std::sqrt(lx * lx + ly * ly + lz * lz);
    // Points turned away from the light stay at the darkest grey, 90; the brightest possible is
    // 240.
    if (light < 0) light = 0;
    const double v = 90 + 150 * light;
    return {v, v, v};
}

Colour ShapeColour(const Shape& s, Vec p) { return s.kind == Sphere ? SphereColour(s, p) : s.colour; }

Shape Line(Vec a, Vec b, double width, Colour colour) { return {Stroke, a, b, {}, {}, width, colour}; }
Shape Fill(Vec a, Vec b, Vec c, Colour colour) { return {Triangle, a, b, c, {}, 0, colour}; }
Shape Spot(Vec centre, double radius, Colour colour) { return {Disk, centre, {}, {}, {}, radius, colour}; }

// An arrow from `from` to its tip `to`: a shaft and a triangular head.
void AddArrow(std::vector<Shape>* shapes, Vec from, Vec to, double width, double headLength, double headWidth, Colour colour) {
    const Vec along = Sub(to, from);
    // Divides by the arrow's length, so `from` and `to` must not coincide.
    const Vec unit = Scale(along, 1 / Length(along));
    const Vec across{-unit.y, unit.x};
    const Vec base = Sub(to, Scale(unit, headLength));
    // The shaft runs on into the head so that its round cap is hidden. With a head length of 8 it
    // ends 2.4 past the base, 5.6 before the tip, where the head is still 5.6 wide against a shaft
    // of 3.
    shapes->push_back(Line(from, Add(base, Scale(unit, headLength * 0.3)), width, colour));
    shapes->push_back(Fill(to, Add(base, Scale(across, headWidth / 2)), Sub(base, Scale(across, headWidth / 2)), colour));
}

// An axis cross at `origin`: red along `x`, green up, blue along `z`.
void AddAxes(std::vector<Shape>* shapes, Vec origin, Vec x, Vec up, Vec z, double width) {
    // Render lets later shapes cover earlier ones, so green ends up on top where the three strokes
    // meet.
    shapes->push_back(Line(origin, Add(origin, z), width, kBlue));
    shapes->push_back(Line(origin, Add(origin, x), width, kRed));
    shapes->push_back(Line(origin, Add(origin, up), width, kGreen));
}

std::vector<Shape> CenterOfGravityDrawing() {
    std::vector<Shape> shapes;
    shapes.push_back(Spot({31.5, 8.5}, 2.6, kGrey));
    // The tip stops about 6.4 pixels from the spot's centre, which leaves a gap of some 3.8 pixels
    // to its edge.
    AddArrow(&shapes, {6.5, 33.5}, {27.0, 13.0}, 3.0, 8.0, 8.0, kGreen);
    return shapes;
}

std::vector<Shape> LineDrawing() {
    std::vector<Shape> shapes;
    // Both this line and the arrow lie on x + y = 40. The thin line goes first and shows beyond
    // both ends of the arrow.
    shapes.push_back(Line({3.0, 37.0}, {37.0, 3.0}, 1.0, kGrey));
    AddArrow(&shapes, {9.0, 31.0}, {30.0, 10.0}, 3.0, 8.0, 8.0, kGreen);
    return shapes;
}

std::vector<Shape> FaceDrawing() {
    std::vector<Shape> shapes;
    const Vec p0{3.0, 29.0}, p1{20.0, 36.5}, p2{37.0, 28.0}, p3{20.0, 21.5};
    // The four-cornered plane is split along p0-p2. Edge points count as inside both triangles, so
    // no ground shows through the seam.
    shapes.push_back(Fill(p0, p1, p2, kPlane));
    shapes.push_back(Fill(p0, p2, p3, kPlane));
    const Colour edge{0x8A, 0x8A, 0x8A};
    shapes.push_back(Line(p0, p1, 1.0, edge));
    shapes.push_back(Line(p1, p2, 1.0, edge));
    shapes.push_back(Line(p2, p3, 1.0, edge));
    shapes.push_back(Line(p3, p0, 1.0, edge));
    AddArrow(&shapes, {20.0, 29.0}, {20.0, 3.5}, 3.0, 8.0, 8.0, kGreen);
    return shapes;
}

std::vector<Shape> MirrorDrawing() {
    std::vector<Shape> shapes;
    shapes.push_back(Line({20.0, 3.0}, {20.0, 37.0}, 1.5, kGrey));
    // The two crosses mirror each other about x = 20: origins 9 pixels to either side, x parts
    // negated, y parts equal. Change them together.
    AddAxes(&shapes, {11.0, 22.0}, {-8.0, 0.0}, {0.0, -10.0}, {5.0, 6.0}, 1.8);
    AddAxes(&shapes, {29.0, 22.0}, {8.0, 0.0}, {0.0, -10.0}, {-5.0, 6.0}, 1.8);
    return shapes;
}

std::vector<Shape> AnotherLocalDrawing() {
    std::vector<Shape> shapes;
    // 16.0 is the radius. The colour stays empty because ShapeColour computes it for each point.
    shapes.push_back({Sphere, {20.0, 20.0}, {}, {}, {}, 16.0, {}});
    AddAxes(&shapes, {20.0, 20.0}, {11.0, 0.0}, {0.0, -11.0}, {-7.5, 7.5}, 1.8);
    return shapes;
}

// The dimmed twin of a colour: its brightness squeezed into light greys
// that stay darker than the ground.
Colour Dimmed(Colour c) {
    // The weights add up to 1, so brightness stays in 0..255 and v in 110..217, below the ground's
    // 225. kGreen, for example, has a brightness of 107 and becomes 155.
    const double brightness = 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
    const double v = 110 + brightness * 0.42;
    return {v, v, v};
}

void Render(const std::vector<Shape>& shapes, bool lit, std::vector<Colour>* pixels) {
    const Colour ground = lit ? kWhite : kDimGround;
    pixels->assign(kSide * kSide, ground);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            double r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit in the middle of their subcells, at 0.125, 0.375, 0.625 and
                    // 0.875 of the pixel.
                    const Vec p{x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples};
                    Colour c = ground;
                    // The loop doesn't stop at the first hit: the last shape that covers the point
                    // wins, so the order in the vector is the painting order.
                    for (const Shape& s : shapes) {
                        if (!Covers(s, p)) continue;
                        c = lit ? ShapeColour(s, p) : Dimmed(ShapeColour(s, p));
                    }
                    r += c.r;
                    g += c.g;
                    b += c.b;
                }
            }
            // The mean of 16 samples blends the edges: a pixel half covered by kRed on white gets
            // a red of (224 + 255) / 2 = 239.5.
            const double n = kSamples * kSamples;
            (*pixels)[y * kSide + x] = {r / n, g / n, b / n};
        }
    }
    // The frame goes on last and replaces whatever the shapes left in the border pixels.
    if (!lit) return;
    for (int i = 0; i < kSide; ++i) {
        (*pixels)[i] = kFrame;
        (*pixels)[(kSide - 1) * kSide + i] = kFrame;
        (*pixels)[i * kSide] = kFrame;
        (*pixels)[i * kSide + kSide - 1] = kFrame;
    }
}

// Low byte first, as BMP wants it. Through Put32 the file size 4854, or 0x12F6, becomes F6 12 00
// 00.
void Put16(std::vector<uint8_t>* out, unsigned v) {
    out->push_back(uint8_t(v));
    out->push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>* out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Rounds to the nearest integer, halves away from zero, and clamps before the cast, which would
// otherwise wrap around.
uint8_t Channel(double v) {
    const long rounded = std::lround(v);
    return uint8_t(rounded < 0 ? 0 : rounded > 255 ? 255 : rounded);
}

// A bottom-up 24-bit BMP; 40 pixels of 3 bytes need no row padding.
int WriteBitmap(const std::string& path, const std::vector<Colour>& pixels) {
    const unsigned imageSize = kSide * kSide * 3;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(&out, 54 + imageSize);
    Put32(&out, 0);
    // The pixels start after the file header of 14 bytes and the info header of 40. Adding a
    // header field would shift this offset and the size above.
    Put32(&out, 54);
    Put32(&out, 40);
    Put32(&out, kSide);
    // A positive height declares the rows bottom-up, which the loop below must match by starting
    // at the last row.
    Put32(&out, kSide);
    Put16(&out, 1);
    Put16(&out, 24);
    Put32(&out, 0);
    Put32(&out, imageSize);
    Put32(&out, 2835);
    Put32(&out, 2835);
    Put32(&out, 0);
    Put32(&out, 0);
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; ++x) {
            const Colour& c = pixels[y * kSide + x];
            // BMP stores a pixel as blue, green, red.
            out.push_back(Channel(c.b));
            out.push_back(Channel(c.g));
            out.push_back(Channel(c.r));
        }
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    // fclose comes first in the condition so that the file is closed even after a short write. A
    // failure while flushing also counts as not written.
    return std::fclose(file) == 0 && written ? 1 : 0;
}

struct Picture {
    const char* name;  // resource name, also the file name
    // A function rather than finished shapes, so that a lit picture and its dimmed twin share one
    // drawing.
    std::vector<Shape> (*drawing)();
    bool lit;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const Picture pictures[] = {
        {"MYBMP00", AnotherLocalDrawing, true},
        {"MYBMP00OFF", AnotherLocalDrawing, false},
        {"MYBMP01", LineDrawing, true},
        {"MYBMP01OFF", LineDrawing, false},
        {"MYBMP02", FaceDrawing, true},
        {"MYBMP02OFF", FaceDrawing, false},
        {"MYBMP05", MirrorDrawing, true},
        {"MYBMP06", CenterOfGravityDrawing, true},
        {"MYBMP06OFF", CenterOfGravityDrawing, false},
    };
    for (const Picture& picture : pictures) {
        std::vector<Colour> pixels;
        Render(picture.drawing(), picture.lit, &pixels);
        // The folder must already exist, as fopen creates no directories. The first failure ends
        // the run with 1 and leaves the files written before it in place.
        const std::string path = std::string(argv[1]) + "/" + picture.name + ".bmp";
        if (!WriteBitmap(path, pixels)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
