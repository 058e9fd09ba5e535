#include "host/program/HostWindowTexts.h"

#include "host/files/NumberText.h"
#include "host/files/Plural.h"

std::string SceneFileName(const std::string& path) {
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string DocumentNameText(const std::string& scenePath) {
    return scenePath.empty() ? "untitled" : SceneFileName(scenePath);
}

std::string WindowTitleText(const std::string& scenePath, bool dirty) {
    return (dirty ? "* " : "") + DocumentNameText(scenePath) + " - Vossimer host";
}

std::string SelectionStatusText(SelectionKind kind, const SelectionCounts& counts) {
    std::string text = std::string("select ") + SelectionKindName(kind) + ": ";
    if (!counts.vertices && !counts.lines && !counts.faces) return text + "nothing selected";
    std::string parts;
    const auto add = [&parts](size_t count, const char* one, const char* many) {
        if (count) parts += (parts.empty() ? "" : ", ") + Plural(count, one, many);
    };
    add(counts.vertices, "vertex", "vertices");
    add(counts.lines, "line", "lines");
    add(counts.faces, "face", "faces");
    return text + parts;
}

std::string FrameStatusText(double milliseconds) { return "frame " + DecimalText(milliseconds, 0) + " ms"; }

std::string ObjLossQuestionText(const std::string& fileName, const std::string& lost) {
    return fileName + " can't hold " + lost + ": the file will be without them. Save as OBJ anyway?\n\n" +
           "The document stays marked unsaved; a scene file (.json) keeps everything.";
}

std::string ObjSavedStatusText(const std::string& fileName, const std::string& lost) {
    return "saved " + fileName + " without " + lost + "; the document is still unsaved";
}

std::string JoinedLines(const std::vector<std::string>& lines, const char* separator) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : separator) + line;
    return text;
}
