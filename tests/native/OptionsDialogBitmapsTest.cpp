// The nine committed pictures of the options dialog, read as files: their
// format, their frames and grounds, and that each dimmed twin shows the
// drawing of its lit picture in greys.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Rgb {
    int r, g, b;
};

struct Picture {
    bool read = false;        // the file was a 40 x 40, 24-bit, uncompressed BMP
    std::vector<Rgb> pixels;  // top row first
    Rgb At(int x, int y) const { return pixels[y * 40 + x]; }
};

const std::string kFolder =
    std::string(__FILE__).substr(0, std::string(__FILE__).rfind("/tests/")) + "/resources/bitmaps/";

// Reads a little-endian number by starting at its highest byte and shifting downwards, so the
// bytes 36 00 00 00 give 54. Nothing here checks the range: the caller must know that at + bytes
// lies within b.
unsigned Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

Picture ReadPicture(const std::string& name) {
    Picture picture;
    // A file that can't be opened yields an empty vector, which the size test below turns down
    // like a wrong format.
    std::ifstream in(kFolder + name + ".bmp", std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size must come first, because it guards the reads of b in this and the next two
    // conditions. A row takes 120 bytes, a multiple of four, so there is no row padding to count:
    // 54 + 4800 = 4854 bytes.
    if (b.size() != 54 + 40 * 40 * 3 || b[0] != 'B' || b[1] != 'M') return picture;
    if (Le(b, 10, 4) != 54 || Le(b, 14, 4) != 40 || Le(b, 18, 4) != 40 || Le(b, 22, 4) != 40) return picture;
    if (Le(b, 26, 2) != 1 || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0) return picture;
    picture.pixels.resize(40 * 40);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The file stores the bottom row first, so y = 0 is read from file row 39, at 54 +
            // 1560 * 3 = 4734.
            const size_t at = 54 + size_t((39 - y) * 40 + x) * 3;
            // The bytes of a pixel lie in the order blue, green, red.
            picture.pixels[y * 40 + x] = {b[at + 2], b[at + 1], b[at]};
        }
    }
    // Set last: every earlier return leaves read false and pixels empty, and At must not be called
    // on such a picture. The tests therefore assert read before they look at a pixel.
    picture.read = true;
    return picture;
}

bool Is(Rgb c, int r, int g, int b) { return c.r == r && c.g == g && c.b == b; }
bool IsGrey(Rgb c) { return c.r == c.g && c.g == c.b; }
bool OnBorder(int x, int y) { return x == 0 || y == 0 || x == 39 || y == 39; }

void ExpectLit(const std::string& name, const Picture& p) {
    int coloured = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Rgb c = p.At(x, y);
            if (OnBorder(x, y)) {
                EXPECT_TRUE(Is(c, 0x9E, 0x9E, 0x9E)) << name << ": frame pixel " << x << "," << y;
            } else if (!IsGrey(c)) ++coloured;
        }
    }
    // One white corner inside the frame is enough, so a drawing may cover the opposite one.
    EXPECT_TRUE(Is(p.At(1, 1), 255, 255, 255) || Is(p.At(38, 38), 255, 255, 255)) << name << ": white ground";
    EXPECT_GT(coloured, 20) << name << ": a coloured drawing";
}

void ExpectDimmedTwin(const std::string& name, const Picture& dimmed, const Picture& lit) {
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const Rgb c = dimmed.At(x, y);
            EXPECT_TRUE(IsGrey(c)) << name << ": grey pixel " << x << "," << y;
            if (OnBorder(x, y)) {
                EXPECT_TRUE(Is(c, 0xE1, 0xE1, 0xE1)) << name << ": no visible frame at " << x << "," << y;
                // The lit frame is 0x9E grey, a sum of 474, so without this the last check would
                // demand a drawn pixel darker than 0xE1 here.
                continue;
            }
            // Faint edge pixels may round either way; the ground and the
            // solid drawing may not.
            const Rgb l = lit.At(x, y);
            if (Is(l, 255, 255, 255)) {
                EXPECT_TRUE(Is(c, 0xE1, 0xE1, 0xE1)) << name << ": ground where the lit picture is white, " << x << "," << y;
            } else if (l.r + l.g + l.b < 3 * 215) {
                // Applies where the lit channels sum to less than 645. A pale edge pixel such as
                // 220, 220, 220 sums to 660 and, not being white either, is only checked for being
                // grey.
                EXPECT_LT(c.r, 0xE1) << name << ": drawn where the lit picture is, " << x << "," << y;
            }
        }
    }
}

TEST(OptionsDialogBitmaps, AreFortyByFortyTwentyFourBitPicturesDrawnAsDescribed) {
    for (const char* name : {"MYBMP00", "MYBMP01", "MYBMP02", "MYBMP05", "MYBMP06"}) {
        const Picture lit = ReadPicture(name);
        ASSERT_TRUE(lit.read) << name << ": a 40 x 40, 24-bit, uncompressed BMP";
        ExpectLit(name, lit);
        // MYBMP05 is the one picture checked without a dimmed twin, which makes five lit and four
        // dimmed files.
        if (std::string(name) == "MYBMP05") continue;
        const std::string twin = std::string(name) + "OFF";
        const Picture dimmed = ReadPicture(twin);
        ASSERT_TRUE(dimmed.read) << twin << ": a 40 x 40, 24-bit, uncompressed BMP";
        ExpectDimmedTwin(twin, dimmed, lit);
    }
}

TEST(OptionsDialogBitmaps, DrawTheMirrorsAxesInRedGreenAndBlueOnBothSides) {
    const Picture mirror = ReadPicture("MYBMP05");
    ASSERT_TRUE(mirror.read) << "MYBMP05 reads";
    for (int half = 0; half < 2; ++half) {
        int red = 0, green = 0, blue = 0;
        for (int y = 1; y < 39; ++y) {
            // The halves cover columns 1 to 18 and 21 to 38; the frame and the two middle columns
            // count for neither side.
            for (int x = 1 + half * 20; x < 19 + half * 20; ++x) {
                const Rgb c = mirror.At(x, y);
                // Each comparison adds 0 or 1. The limits keep the colours apart: a pixel can't be
                // counted for two axes, since each one needs a channel above 120 that the other
                // two conditions hold at or below that.
                red += c.r > 180 && c.g < 90 && c.b < 90;
                green += c.g > 120 && c.r < 90 && c.b < 90;
                blue += c.b > 180 && c.r < 90 && c.g < 120;
            }
        }
        EXPECT_GT(red, 3) << "a red axis on side " << half;
        EXPECT_GT(green, 3) << "a green axis on side " << half;
        EXPECT_GT(blue, 3) << "a blue axis on side " << half;
    }
}

}  // namespace
