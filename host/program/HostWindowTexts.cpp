#include "host/program/HostWindowTexts.h"

#include "host/files/NumberText.h"

std::string SceneFileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DocumentNameText(const HostWords& words, const std::string& scenePath) {
    return scenePath.empty() ? words.untitled : SceneFileName(scenePath);
}

std::string WindowTitleText(const HostWords& words, const std::string& scenePath, bool dirty) {
    return (dirty ? "* " : "") + DocumentNameText(words, scenePath) + " - " + words.programName;
}

std::string SelectionStatusText(const HostWords& words, SelectionKind kind, const SelectionCounts& counts) {
    std::string text = FilledText(words.selectKind, words.kindNames[kind]);
    if (!counts.vertices && !counts.lines && !counts.faces) return text + words.nothingSelected;
    std::string parts;
    const auto add = [&parts, &words](size_t count, const char* const forms[2]) {
        if (count) parts += (parts.empty() ? "" : words.listSeparator) + CountText(count, forms);
    };
    add(counts.vertices, words.vertexCount);
    add(counts.lines, words.lineCount);
    add(counts.faces, words.faceCount);
    return text + parts;
}

std::string FrameStatusText(const HostWords& words, double milliseconds) {
    return FilledText(words.frameTime, DecimalText(milliseconds, 0));
}

std::string JoinedLines(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : separator) + line;
    return text;
}
