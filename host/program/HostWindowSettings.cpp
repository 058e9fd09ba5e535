/*
 * Keeps the host window's size, scene and view as three lines of text, each led by a keyword; the
 * reader takes them in any order and skips lines it does not know.
 */
#include "host/program/HostWindowSettings.h"

#include <cstdio>

KeptWindowState ParseKeptWindowState(const std::string& text) {
    KeptWindowState kept;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        int width = 0, height = 0;
        // Both numbers must be in range or neither is stored: "size 100 600" leaves width and
        // height as they were.
        if (line.compare(0, 5, "size ") == 0 && std::sscanf(line.c_str() + 5, "%d %d", &width, &height) == 2 &&
            width >= 200 && width <= 16384 && height >= 150 && height <= 16384) {
            kept.width = width;
            kept.height = height;
        } else if (line.compare(0, 6, "scene ") == 0) {
            kept.scene = line.substr(6);
        } else if (line.compare(0, 5, "view ") == 0) {
            kept.hasView = ParseOrbitView(line.substr(5), &kept.view);
        }
    }
    return kept;
}

// The keywords and their single trailing space must match what ParseKeptWindowState compares.
std::string KeptWindowStateText(int width, int height, const std::string& scene, const OrbitView& view) {
    return "size " + std::to_string(width) + " " + std::to_string(height) + "\nscene " + scene + "\nview " +
           OrbitViewText(view) + "\n";
}
