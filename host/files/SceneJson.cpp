/*
 * Writes scenes, runs and plug-in answers as JSON text straight into a growing string, with no
 * tree built first. The entry points at the end make a Writer, let AppendScene or AppendOutput
 * fill its text, and either return that text or stream it through HandOn, which empties the string
 * after a piece. Helpers keep pointers to that string across HandOn, which works because the same
 * string object is cleared and refilled. Brackets, commas and indentation are placed by hand, so
 * callers write the comma between fields. AppendOutput leaves its outer brace open for whoever
 * called it.
 */
#include "host/files/SceneJson.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "host/files/NumberText.h"

namespace {

// The longest value, -9223372036854775808, takes 20 characters, so 24 hold any long long. to_chars
// writes no terminating NUL, hence the append up to its end pointer.
void AppendInt(std::string* out, long long value) {
    char text[24];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    out->append(text, written.ptr);
}

// to_chars without a precision gives the shortest text that reads back as the same float, whatever
// the locale: 0.1f becomes 0.1, not 0.100000001.
void AppendFloat(std::string* out, float value) {
    // JSON has no literal for values that are not finite. These quoted words are the ones the
    // scene reader accepts as coordinates.
    if (std::isnan(value)) {
        *out += "\"NaN\"";
        return;
    }
    if (std::isinf(value)) {
        *out += value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        return;
    }
    // "-0" would read as the integer 0 in many readers; "-0.0" keeps the sign.
    if (value == 0.0f && std::signbit(value)) {
        *out += "-0.0";
        return;
    }
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    out->append(text, written.ptr);
}

void AppendBool(std::string* out, bool value) { *out += value ? "true" : "false"; }

// The length of the well-formed UTF-8 sequence at `at`, 0 when it is not one.
size_t Utf8Length(const unsigned char* at, const unsigned char* end) {
    // The lead byte is read before any bounds check, so the caller must make sure that `at` is
    // before `end`.
    const unsigned char lead = at[0];
    size_t length = 0;
    unsigned int low = 0x80;  // the second byte's bounds: no overlong forms, no surrogates, nothing past U+10FFFF
    unsigned int high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // E0 80 80 would be an overlong NUL and fails here, as 80 is below A0. ED A0 80 would be
        // the surrogate U+D800 and fails the next test, as A0 is above 9F.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // The length test must come first: it keeps at[1], and the bytes the loop below reads, inside
    // the text when a sequence is cut off at its end.
    if (size_t(end - at) < length || at[1] < low || at[1] > high) return 0;
    for (size_t i = 2; i < length; ++i) {
        if (at[i] < 0x80 || at[i] > 0xBF) return 0;
    }
    return length;
}

// A JSON string; bytes that are not UTF-8 become U+FFFD, so that the output
// is always valid JSON.
void AppendString(std::string* out, const char* text, size_t size) {
    // Unsigned bytes are needed: with a signed char, the test for 0x80 and above would never hold.
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* end = at + size;
    *out += '"';
    while (at < end) {
        const unsigned char c = *at;
        if (c >= 0x80) {
            const size_t length = Utf8Length(at, end);
            if (length == 0) {
                *out += "\xEF\xBF\xBD";
                // Only one byte is skipped, so reading resumes at the very next one: E2 28 41
                // becomes U+FFFD, then "(A". A sequence cut short after E2 82 gives two U+FFFD.
                ++at;
            } else {
                out->append(reinterpret_cast<const char*>(at), length);
                at += length;
            }
            continue;
        }
        // Moved on before the switch, because its cases continue the while loop directly and would
        // otherwise meet the same byte again.
        ++at;
        switch (c) {
            case '"': *out += "\\\""; continue;
            case '\\': *out += "\\\\"; continue;
            case '\b': *out += "\\b"; continue;
            case '\f': *out += "\\f"; continue;
            case '\n': *out += "\\n"; continue;
            case '\r': *out += "\\r"; continue;
            case '\t': *out += "\\t"; continue;
            default: break;
        }
        if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            *out += "\\u00";
            *out += kHex[c >> 4];
            *out += kHex[c & 15];
        } else {
            *out += char(c);
        }
    }
    *out += '"';
}

void AppendString(std::string* out, const std::string& text) { AppendString(out, text.data(), text.size()); }

// Reads `count` floats in a row from `values`; a count of 0 gives "[]".
void AppendFloats(std::string* out, const float* values, size_t count) {
    *out += '[';
    for (size_t i = 0; i < count; ++i) {
        if (i) *out += ',';
        AppendFloat(out, values[i]);
    }
    *out += ']';
}

// A matrix's sixteen elements, each rounded to a float.
void AppendMatrix(std::string* out, const HostMatrix& matrix) {
    float elements[16];
    for (int i = 0; i < 16; ++i) elements[i] = float(matrix.m[i]);
    AppendFloats(out, elements, 16);
}

// Takes any container whose elements convert to int, so faces and selection sets share it. The
// indices come out in the container's own iteration order.
template <typename Indices>
void AppendIndices(std::string* out, const Indices& indices) {
    *out += '[';
    bool first = true;
    for (int index : indices) {
        if (!first) *out += ',';
        first = false;
        AppendInt(out, index);
    }
    *out += ']';
}

void AppendStrings(std::string* out, const std::vector<std::string>& texts) {
    *out += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) *out += ", ";
        AppendString(out, texts[i]);
    }
    *out += ']';
}

// A new line indented to `depth` levels of two spaces.
void NewLine(std::string* out, int depth) {
    *out += '\n';
    out->append(size_t(depth) * 2, ' ');
}

// "name": at the start of an indented line.
void Field(std::string* out, int depth, const char* name) {
    // The name goes out unescaped, so it must be plain text without quotes or backslashes. No
    // comma is written here: the caller adds it after the previous field.
    NewLine(out, depth);
    *out += '"';
    *out += name;
    *out += "\": ";
}

// The text being made and where it goes: pieces of about kPieceSize
// handed to `output` as they are made, or, without one, the whole text in
// `text`. Written by the Append functions; the loops over a scene's objects,
// vertices, faces and calls hand on each piece.
struct Writer {
    std::string text;                     // what is not handed on yet
    TextOutput output{nullptr, nullptr};  // null write: keep everything in text
    bool failed = false;                  // a piece could not be written: the rest is dropped
};

// A threshold of 1,048,576 bytes, not a limit: a piece also holds whatever was appended since the
// last check, so it can be longer.
const size_t kPieceSize = 1 << 20;

// Hands the text on once it is a piece long (or at the end, `last`).
void HandOn(Writer* writer, bool last = false) {
    // Without an output this returns before the clear below, which is how the whole text stays in
    // the Writer.
    if (!writer->output.write || (!last && writer->text.size() < kPieceSize)) return;
    if (!writer->failed && !writer->output.write(writer->output.context, writer->text.data(), writer->text.size())) {
        writer->failed = true;
    }
    // Cleared after a failure as well, so the text dropped from then on does not pile up in
    // memory.
    writer->text.clear();
}

// The slot at `index` must hold an object; AppendScene tests for null before calling.
void AppendObject(Writer* writer, const HostDocument& document, int index, const HostMatrix& global,
                  NameConversion toUtf8, int depth) {
    std::string* out = &writer->text;
    const HostObject& object = *document.objects[index];
    *out += '{';
    Field(out, depth + 1, "name");
    // The name alone is converted, being in the host's character set; AppendString then replaces
    // whatever is still not UTF-8.
    AppendString(out, toUtf8(object.name));
    *out += ',';
    Field(out, depth + 1, "depth");
    AppendInt(out, object.depth);
    *out += ',';
    Field(out, depth + 1, "scaling");
    // Passes the first member's address and reads three floats from there, so x, y and z must stay
    // adjacent floats in that order. The rotation, starting at yaw, the translation and the
    // vertices rely on the same layout.
    AppendFloats(out, &object.scaling.x, 3);
    *out += ',';
    Field(out, depth + 1, "rotation");
    AppendFloats(out, &object.rotation.yaw, 3);
    *out += ',';
    Field(out, depth + 1, "translation");
    AppendFloats(out, &object.translation.x, 3);
    *out += ',';
    Field(out, depth + 1, "vertices");
    *out += '[';
    for (size_t i = 0; i < object.vertices.size(); ++i) {
        if (i) *out += ',';
        NewLine(out, depth + 2);
        AppendFloats(out, &object.vertices[i].x, 3);
        HandOn(writer);
    }
    // The closing bracket gets its own line only after entries, so an empty list stays "[]".
    if (!object.vertices.empty()) NewLine(out, depth + 1);
    *out += "],";
    Field(out, depth + 1, "faces");
    *out += '[';
    for (size_t f = 0; f < object.faces.size(); ++f) {
        if (f) *out += ',';
        NewLine(out, depth + 2);
        AppendIndices(out, object.faces[f]);
        HandOn(writer);
    }
    if (!object.faces.empty()) NewLine(out, depth + 1);
    *out += "],";
    // The selection is written on one line with no HandOn inside, so it is held in memory until
    // the next check.
    Field(out, depth + 1, "select");
    *out += "{\"vertices\": ";
    AppendIndices(out, object.selectedVertices);
    *out += ", \"faces\": ";
    AppendIndices(out, object.selectedFaces);
    *out += ", \"lines\": [";
    bool first = true;
    // Written as [face, edge], the order the scene reader expects: edge 0 of face 2 is [2,0].
    for (const std::pair<int, int>& line : object.selectedLines) {
        if (!first) *out += ',';
        first = false;
        *out += '[';
        AppendInt(out, line.first);
        *out += ',';
        AppendInt(out, line.second);
        *out += ']';
    }
    *out += "]},";
    // Derived from the hierarchy for readers of the output; the scene reader skips this field.
    Field(out, depth + 1, "global");
    AppendMatrix(out, global);
    NewLine(out, depth);
    *out += '}';
}

void AppendScene(Writer* writer, const HostDocument& document, NameConversion toUtf8, int depth) {
    std::string* out = &writer->text;
    *out += '{';
    Field(out, depth + 1, "current");
    AppendInt(out, document.current);
    *out += ',';
    Field(out, depth + 1, "objects");
    *out += '[';
    // Every global matrix in one pass: one per object would walk the ancestors each time.
    const std::vector<HostMatrix> globals = HostGlobalMatrices(document);
    for (size_t i = 0; i < document.objects.size(); ++i) {
        if (i) *out += ',';
        NewLine(out, depth + 2);
        // An empty slot is written as null rather than left out, so later objects keep their
        // indices and "current" still points at the right one. `globals` is indexed by the same
        // slots.
        if (document.objects[i]) {
            AppendObject(writer, document, int(i), globals[i], toUtf8, depth + 2);
        } else {
            *out += "null";
        }
        HandOn(writer);
    }
    if (!document.objects.empty()) NewLine(out, depth + 1);
    *out += ']';
    NewLine(out, depth);
    *out += '}';
}

// A list of one-line entries, each on its own line.
template <typename Entry, typename Write>
void AppendList(std::string* out, const std::vector<Entry>& entries, int depth, Write write) {
    *out += '[';
    // `depth` is the level of the line that holds the opening bracket; entries go one level
    // deeper. `write` must append to this same `out`.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i) *out += ',';
        NewLine(out, depth + 1);
        write(entries[i]);
    }
    if (!entries.empty()) NewLine(out, depth);
    *out += ']';
}

// The same for a list too long to hold at once, `count` entries written by `write(index)`.
template <typename Write>
void AppendLongList(Writer* writer, size_t count, int depth, Write write) {
    std::string* out = &writer->text;
    *out += '[';
    // The check after each entry keeps a long list from being held whole when streaming. `write`
    // gets an index, as the call log is read by index and not as a vector.
    for (size_t i = 0; i < count; ++i) {
        if (i) *out += ',';
        NewLine(out, depth + 1);
        write(i);
        HandOn(writer);
    }
    if (count) NewLine(out, depth);
    *out += ']';
}

// The dialog's record as the field of an object at `depth`.
void AppendDialog(std::string* out, const DialogRecord& dialog, int depth) {
    // null tells a dialog that was not opened from one opened without controls, which gets an
    // empty "controls" object.
    if (!dialog.opened) {
        *out += "null";
        return;
    }
    *out += '{';
    Field(out, depth + 1, "controls");
    *out += '{';
    for (size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlRecord& control = dialog.controls[i];
        if (i) *out += ',';
        NewLine(out, depth + 2);
        *out += '"';
        // JSON keys must be strings, so the numeric id is put in quotes: id 5 becomes "5".
        AppendInt(out, control.id);
        *out += "\": {\"enabled\": ";
        AppendBool(out, control.enabled);
        *out += ", \"checked\": ";
        AppendBool(out, control.checked);
        *out += '}';
    }
    if (!dialog.controls.empty()) NewLine(out, depth + 1);
    *out += "},";
    Field(out, depth + 1, "comboItems");
    AppendStrings(out, dialog.comboItems);
    *out += ',';
    Field(out, depth + 1, "comboSelected");
    AppendInt(out, dialog.comboSelected);
    *out += ',';
    Field(out, depth + 1, "refusedOk");
    AppendInt(out, dialog.refusedOk);
    *out += ',';
    Field(out, depth + 1, "end");
    AppendString(out, dialog.end);
    NewLine(out, depth);
    *out += '}';
}

void AppendBox(std::string* out, const BoxRecord& box) {
    *out += "{\"caption\": ";
    AppendString(out, box.caption);
    *out += ", \"text\": ";
    AppendString(out, box.text);
    *out += ", \"type\": ";
    AppendInt(out, box.type);
    *out += ", \"ownedByHost\": ";
    AppendBool(out, box.ownedByHost);
    *out += ", \"answer\": ";
    AppendString(out, box.answer);
    *out += '}';
}

// The current object's frame on one line, its matrix as "global" in the scene.
void AppendFrame(std::string* out, const FrameRecord& frame) {
    // Only a negative index means no object; 0 is the first slot.
    if (frame.object < 0) {
        *out += "null";
        return;
    }
    *out += "{\"object\": ";
    AppendInt(out, frame.object);
    *out += ", \"scaling\": ";
    AppendFloats(out, &frame.scaling.x, 3);
    *out += ", \"rotation\": ";
    AppendFloats(out, &frame.rotation.yaw, 3);
    *out += ", \"translation\": ";
    AppendFloats(out, &frame.translation.x, 3);
    *out += ", \"global\": ";
    AppendMatrix(out, frame.global);
    *out += '}';
}

// One entry of "runs", an object at `depth`.
void AppendRun(std::string* out, const RunRecord& run, int depth) {
    const auto appendText = [out](const std::string& text) { AppendString(out, text); };
    *out += '{';
    Field(out, depth + 1, "menu");
    AppendInt(out, run.menu);
    *out += ',';
    Field(out, depth + 1, "entry");
    AppendString(out, run.entry);
    *out += ',';
    Field(out, depth + 1, "result");
    AppendInt(out, run.result);
    *out += ',';
    Field(out, depth + 1, "boxes");
    AppendList(out, run.boxes, depth + 1, [out](const BoxRecord& box) { AppendBox(out, box); });
    *out += ',';
    Field(out, depth + 1, "dialog");
    AppendDialog(out, run.dialog, depth + 1);
    *out += ',';
    // Copied because the record is const; the session's errors come before the host's in the
    // merged list. A run entry uses its own sessionErrors, while the top level uses the session's
    // list.
    std::vector<std::string> errors = run.sessionErrors;
    errors.insert(errors.end(), run.hostErrors.begin(), run.hostErrors.end());
    Field(out, depth + 1, "errors");
    AppendList(out, errors, depth + 1, appendText);
    *out += ',';
    Field(out, depth + 1, "warnings");
    AppendList(out, run.warnings, depth + 1, appendText);
    *out += ',';
    Field(out, depth + 1, "frame");
    AppendFrame(out, run.frame);
    *out += ',';
    // The text goes in unquoted, so it has to be a valid JSON number.
    Field(out, depth + 1, "milliseconds");
    *out += DecimalText(run.milliseconds, 3);
    NewLine(out, depth);
    *out += '}';
}

// The whole output but its closing: "{" to the scene's closing brace.
void AppendOutput(Writer* writer, const RunRecord& run, const std::vector<RunRecord>& runs, const HostSession& session,
                  NameConversion toUtf8) {
    std::string& out = writer->text;
    out += '{';
    Field(&out, 1, "result");
    AppendInt(&out, run.result);
    out += ',';
    Field(&out, 1, "boxes");
    AppendList(&out, run.boxes, 1, [&out](const BoxRecord& box) { AppendBox(&out, box); });
    out += ',';
    Field(&out, 1, "dialog");
    AppendDialog(&out, run.dialog, 1);
    out += ',';
    Field(&out, 1, "calls");
    const HostCallLog& calls = session.calls;
    // Pieces may be handed on between calls; `out` still refers to the Writer's string, now
    // emptied, so appending simply goes on.
    AppendLongList(writer, calls.size(), 1, [&out, &calls](size_t i) {
        out += "{\"function\": ";
        const char* function = calls.function(i);
        AppendString(&out, function, std::strlen(function));
        out += ", \"object\": ";
        AppendInt(&out, calls.object(i));
        out += ", \"code\": ";
        AppendInt(&out, calls.code(i));
        out += ", \"values\": ";
        AppendFloats(&out, calls.values(i), calls.valueCount(i));
        out += '}';
    });
    out += ',';
    std::vector<std::string> errors = session.errors;
    errors.insert(errors.end(), run.hostErrors.begin(), run.hostErrors.end());
    const auto appendText = [&out](const std::string& text) { AppendString(&out, text); };
    Field(&out, 1, "errors");
    AppendList(&out, errors, 1, appendText);
    out += ',';
    Field(&out, 1, "warnings");
    AppendList(&out, run.warnings, 1, appendText);
    out += ',';
    // The field is left out without entries. Its comma is inside the block, so "scene" follows a
    // single comma either way.
    if (!runs.empty()) {
        Field(&out, 1, "runs");
        AppendList(&out, runs, 1, [&out](const RunRecord& entry) { AppendRun(&out, entry, 2); });
        out += ',';
    }
    // Kept last and without a trailing comma, so that a caller can either close the object or add
    // more fields.
    Field(&out, 1, "scene");
    AppendScene(writer, session.document, toUtf8, 1);
}

}  // namespace

std::string KeepNameBytes(const std::string& name) { return name; }

std::string SceneText(const HostDocument& document, NameConversion toUtf8) {
    Writer writer;
    AppendScene(&writer, document, toUtf8, 0);
    writer.text += '\n';
    // A member is not moved by a plain return, so without std::move the whole text would be
    // copied.
    return std::move(writer.text);
}

bool StreamSceneText(const HostDocument& document, NameConversion toUtf8, TextOutput output) {
    Writer writer;
    writer.output = output;
    // The extra quarter makes room for what is appended past the threshold, so a piece rarely
    // needs the string to grow.
    writer.text.reserve(kPieceSize + kPieceSize / 4);
    AppendScene(&writer, document, toUtf8, 0);
    writer.text += '\n';
    // Sends the remainder, which is usually shorter than a piece and would otherwise be lost.
    HandOn(&writer, true);
    return !writer.failed;
}

// An empty list of runs makes AppendOutput leave out "runs".
std::string RunText(const RunRecord& run, const HostSession& session, NameConversion toUtf8) {
    return RunText(run, std::vector<RunRecord>(), session, toUtf8);
}

std::string RunText(const RunRecord& run, const std::vector<RunRecord>& runs, const HostSession& session, NameConversion toUtf8) {
    Writer writer;
    AppendOutput(&writer, run, runs, session, toUtf8);
    // Closes the brace that AppendOutput opened.
    writer.text += "\n}\n";
    return std::move(writer.text);
}

bool StreamRunText(const RunRecord& run, const std::vector<RunRecord>& runs, const HostSession& session,
                   NameConversion toUtf8, TextOutput output) {
    Writer writer;
    writer.output = output;
    writer.text.reserve(kPieceSize + kPieceSize / 4);
    AppendOutput(&writer, run, runs, session, toUtf8);
    // Flushed before returning, so whatever the caller then writes lands after the scene.
    HandOn(&writer, true);
    return !writer.failed;
}

std::string PluginInfoText(const PluginInfo& info) {
    std::string out = "{";
    Field(&out, 1, "name");
    AppendString(&out, info.name);
    out += ',';
    Field(&out, 1, "id");
    out += '[';
    // Widening unsigned to long long keeps large ids positive: 4000000000 is written as such.
    AppendInt(&out, info.product);
    out += ", ";
    AppendInt(&out, info.entry);
    out += "],";
    Field(&out, 1, "type");
    AppendInt(&out, info.type);
    out += ',';
    Field(&out, 1, "interfaceVersion");
    AppendInt(&out, info.interfaceVersion);
    out += ',';
    Field(&out, 1, "menu");
    AppendList(&out, info.menu, 1, [&out](const std::string& text) { AppendString(&out, text); });
    out += "\n}\n";
    return out;
}

// For a value that is not finite, the quotes are part of the result.
std::string FloatText(float value) {
    std::string text;
    AppendFloat(&text, value);
    return text;
}

std::string JsonStringText(const std::string& text) {
    std::string out;
    AppendString(&out, text);
    return out;
}
