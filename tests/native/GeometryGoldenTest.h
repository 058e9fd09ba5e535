// Replays tests/data/geometry-golden.txt against the geometry routines and
// compares every output bit for bit. Shared by the native tests and the
// Windows tests, so that both builds are held to the same bits.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/Matrix.h"
#include "geometry/Rotation.h"
#include "geometry/Vector.h"

// What one replay of the golden file found.
struct GoldenReplay {
    bool opened = false;                  // the file could be read
    int cases = 0;                        // case lines replayed
    std::vector<std::string> mismatches;  // one line per case whose bits differ, with what came out
};

namespace golden {

inline float FloatOfBits(const std::string& hex) {
    const uint32_t bits = uint32_t(std::strtoull(hex.c_str(), nullptr, 16));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline double DoubleOfBits(const std::string& hex) {
    const uint64_t bits = std::strtoull(hex.c_str(), nullptr, 16);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

inline std::string BitsOf(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char text[9];
    std::snprintf(text, sizeof text, "%08x", unsigned(bits));
    return text;
}

inline Point3 PointAt(const std::vector<float>& in, int at) { return Point3{in[at], in[at + 1], in[at + 2]}; }

inline Matrix4 MatrixAt(const std::vector<float>& in, int at) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = in[at + i];
    return m;
}

inline std::vector<float> Values(Point3 p) { return {p.x, p.y, p.z}; }
inline std::vector<float> Values(EulerAngles e) { return {e.yaw, e.pitch, e.roll}; }
inline std::vector<float> Values(const Matrix4& m) { return std::vector<float>(m.m, m.m + 16); }

// Runs one routine on its inputs; 0 for a routine name it does not know or
// too few inputs.
inline int Run(const std::string& name, const std::vector<std::string>& tokens, std::vector<float>* out) {
    std::vector<float> in;
    for (const std::string& token : tokens) in.push_back(FloatOfBits(token));
    const size_t n = in.size();
    if (name == "Add" && n == 6) *out = Values(Add(PointAt(in, 0), PointAt(in, 3)));
    else if (name == "Subtract" && n == 6) *out = Values(Subtract(PointAt(in, 0), PointAt(in, 3)));
    else if (name == "DivideByScalar" && n == 4) *out = Values(DivideByScalar(PointAt(in, 0), in[3]));
    else if (name == "Dot" && n == 6) *out = {Dot(PointAt(in, 0), PointAt(in, 3))};
    else if (name == "Length" && n == 3) *out = {Length(PointAt(in, 0))};
    else if (name == "Normalize" && n == 3) *out = Values(Normalize(PointAt(in, 0)));
    else if (name == "NormalizeOrZero" && n == 3) *out = Values(NormalizeOrZero(PointAt(in, 0)));
    else if (name == "TriangleNormal" && n == 9)
        *out = Values(TriangleNormal(PointAt(in, 0), PointAt(in, 3), PointAt(in, 6)));
    else if (name == "Multiply" && n == 32) *out = Values(Multiply(MatrixAt(in, 0), MatrixAt(in, 16)));
    else if (name == "TransformPoint" && n == 19) *out = Values(TransformPoint(PointAt(in, 0), MatrixAt(in, 3)));
    else if (name == "Determinant3" && n == 16) *out = {Determinant3(MatrixAt(in, 0))};
    else if (name == "Inverse3" && n == 16) *out = Values(Inverse3(MatrixAt(in, 0)));
    else if (name == "RotationMatrix" && n == 3) *out = Values(RotationMatrix(EulerAngles{in[0], in[1], in[2]}));
    else if (name == "YAxisAngles" && n == 6)
        *out = Values(YAxisAngles(PointAt(in, 0), EulerAngles{in[3], in[4], in[5]}));
    else if (name == "DegreesToRadians" && n == 1) *out = {DegreesToRadians(in[0])};
    else if (name == "RadiansToDegrees" && n == 1) *out = {RadiansToDegrees(DoubleOfBits(tokens[0]))};
    else return 0;
    return 1;
}

}  // namespace golden

// Calls visit(line, name, inputs, expected) for every case of the golden
// file, the values as hex tokens; false when the file can't be read.
template <class Visit>
bool ReadGoldenCases(const std::string& path, Visit visit) {
    std::ifstream file(path);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string name, token;
        fields >> name;
        std::vector<std::string> inputs, expected;
        while (fields >> token && token != "->") inputs.push_back(token);
        while (fields >> token) expected.push_back(token);
        visit(line, name, inputs, expected);
    }
    return true;
}

inline GoldenReplay ReplayGoldenFile(const std::string& path) {
    GoldenReplay replay;
    replay.opened =
        ReadGoldenCases(path, [&](const std::string& line, const std::string& name,
                                  const std::vector<std::string>& inputs, const std::vector<std::string>& expected) {
            ++replay.cases;
            std::vector<float> got;
            if (!golden::Run(name, inputs, &got)) {
                replay.mismatches.push_back("unreadable case: " + line);
                return;
            }
            std::string gotText;
            bool same = got.size() == expected.size();
            for (size_t i = 0; i < got.size(); ++i) {
                const std::string bits = golden::BitsOf(got[i]);
                gotText += " " + bits;
                if (same && bits != expected[i]) same = false;
            }
            if (!same) replay.mismatches.push_back(line + "  got" + gotText);
        });
    return replay;
}

// The first few mismatches, one a line, for a failure message.
inline std::string FirstMismatches(const GoldenReplay& replay) {
    std::string text;
    for (size_t i = 0; i < replay.mismatches.size() && i < 10; ++i) text += replay.mismatches[i] + "\n";
    return text;
}
