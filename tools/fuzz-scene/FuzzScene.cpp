// Reads any bytes as a scene, natively under AddressSanitizer and UBSan, and
// checks what the reader and the writer must hold whatever the text:
//  - no sanitizer finding, and no reading that runs out of memory;
//  - a refused text leaves the document and the warnings as they were, and
//    its reason is one line that names a line and column inside the text;
//  - an accepted text, written as a scene and read again, gives a
//    document bit for bit the same, which is written as the same text;
//  - the whole output of a run (RunText, of one menu entry and of two in
//    turn) over that document, with the reading's warnings, is valid JSON
//    whose "scene" reads back as the same document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/files/SceneJson.h"
#include "host/files/SceneReader.h"
#include "host/session/HostSession.h"
#include "tests/native/SceneBits.h"

namespace {

void Check(bool holds, const char* what, const std::string& detail) {
    if (holds) return;
    std::fprintf(stderr, "fuzz-scene: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// A document that a refused reading must leave as it is.
void FillSentinel(HostDocument* document) {
    document->current = 7;
    document->objects.emplace_back(new HostObject);
    document->objects[0]->name = "kept";
    document->objects[0]->vertices = {Point3{1.0f, 2.0f, 3.0f}};
    document->objects.emplace_back();
}

// Reads the number at `at`; false when there is none.
bool ReadNumber(const std::string& text, size_t* at, size_t* value) {
    size_t digits = 0;
    *value = 0;
    for (; *at < text.size() && text[*at] >= '0' && text[*at] <= '9'; ++*at, ++digits) {
        *value = *value * 10 + size_t(text[*at] - '0');
        if (*value > (size_t(1) << 40)) return false;
    }
    return digits > 0;
}

// A reason names a line and column that lie inside the text (or just past
// its end), counted as the reader counts them. The last "line " is the place:
// a key the path echoes may hold those words too.
bool NamesAPlaceInside(const std::string& reason, const std::string& text) {
    const size_t found = reason.rfind("line ");
    if (found == std::string::npos) return false;
    size_t at = found + 5;
    size_t line = 0;
    size_t column = 0;
    if (!ReadNumber(reason, &at, &line) || reason.compare(at, 9, ", column ") != 0) return false;
    at += 9;
    if (!ReadNumber(reason, &at, &column) || line == 0 || column == 0) return false;
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    for (size_t l = 1; l < line; ++l) {
        start = text.find('\n', start);
        if (start == std::string::npos) return false;
        ++start;
    }
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    return column - 1 <= end - start;
}

bool OneLine(const std::string& reason) {
    for (char c : reason) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    }
    return !reason.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    HostDocument document;
    FillSentinel(&document);
    const std::string before = DocumentBits(document);
    std::vector<std::string> warnings = {"earlier"};
    std::string error;
    if (!ReadScene(text, TakeNameBytes, &document, &warnings, &error)) {
        Check(DocumentBits(document) == before, "a refused text changed the document", error);
        Check(warnings.size() == 1 && warnings[0] == "earlier", "a refused text added warnings", error);
        Check(OneLine(error), "the reason is not one line of text", error);
        Check(NamesAPlaceInside(error, text), "the reason names no line and column inside the text", error);
        return 0;
    }
    const std::string read = DocumentBits(document);
    const std::string written = SceneText(document, KeepNameBytes);
    HostDocument again;
    std::vector<std::string> againWarnings;
    Check(ReadScene(written, TakeNameBytes, &again, &againWarnings, &error) == 1, "the written scene is refused",
          error + "\n" + written);
    Check(DocumentBits(again) == read, "the written scene reads as another document", written);
    Check(SceneText(again, KeepNameBytes) == written, "the scene read back is written otherwise", written);

    RunRecord run;
    run.warnings.assign(warnings.begin() + 1, warnings.end());
    gHostSession.document = std::move(document);
    // One menu entry, and two in turn.
    for (const std::string& output :
         {RunText(run, gHostSession, KeepNameBytes), RunText(run, {run, run}, gHostSession, KeepNameBytes)}) {
        Check(!nlohmann::json::parse(output, nullptr, false).is_discarded(), "the run's output is not JSON", output);
        HostDocument fromOutput;
        Check(ReadScene(OutputScene(output), TakeNameBytes, &fromOutput, &againWarnings, &error) == 1,
              "the run's scene is refused", error + "\n" + output);
        Check(DocumentBits(fromOutput) == read, "the run's scene reads as another document", output);
    }
    gHostSession.document = HostDocument();
    return 0;
}
