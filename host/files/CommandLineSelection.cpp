/*
 * Turns the words of --current and --select into requests, then into edits of a document. Parsing
 * looks at the text alone and settles its form; applying, with the document at hand, resolves
 * names to slots and holds indices against the object's sizes. The --current object is set first,
 * so a request without @ lands on it. When applying, the first failure ends the work.
 */
#include "host/files/CommandLineSelection.h"

#include <climits>

#include "host/files/Plural.h"

namespace {

const char kSelectForms[] =
    "--select is vertices:I,J,..., faces:I,J,... or lines:FACE/EDGE,..., with @NAME or @INDEX for another object "
    "than the current one, not ";

// An empty range counts as no digits, which refuses lines:/2 and lines:3/. A sign fails too, so
// parsed indices are never negative.
bool IsDigits(const std::string& text, size_t begin, size_t end) {
    if (begin >= end) return false;
    for (size_t i = begin; i < end; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    return true;
}

// Decimal digits as an int; a number past INT_MAX as INT_MAX, which no index reaches.
int DigitsValue(const std::string& text, size_t begin, size_t end) {
    // The range must hold digits only, which callers confirm with IsDigits. The bound is tested
    // after each digit, so `value` stays within 10 * INT_MAX + 9 and cannot overflow, however long
    // the number.
    long long value = 0;
    for (size_t i = begin; i < end; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > INT_MAX) return INT_MAX;
    }
    return int(value);
}

// The items of a list between commas, each [begin, end) of the text; false for an empty one.
bool SplitList(const std::string& text, size_t begin, size_t end, std::vector<std::pair<size_t, size_t>>* items) {
    for (size_t start = begin;;) {
        size_t comma = text.find(',', start);
        // A comma beyond `end` belongs to the object's name: faces:1,2@a,b has the items 1 and 2.
        if (comma == std::string::npos || comma > end) comma = end;
        // Catches an empty list, a doubled comma and a trailing one: after the last comma of 0,4,
        // the next start is `end` itself.
        if (comma == start) return false;
        items->push_back({start, comma});
        if (comma == end) return true;
        start = comma + 1;
    }
}

// The slot an object choice names; -1 with the reason in `error`.
int FindObject(const ObjectChoice& choice, const std::string& option, NameToHost toHost, const HostDocument& document,
               std::vector<std::string>* warnings, std::string* error) {
    const int slots = int(document.objects.size());
    // Digits mean a slot even when an object bears them as its name.
    if (choice.byIndex) {
        if (choice.index >= slots) {
            *error = option + ": object " + std::to_string(choice.index) + " out of range (" +
                     Plural(size_t(slots), "object slot", "object slots") + ")";
            return -1;
        }
        if (!document.objects[choice.index]) {
            *error = option + ": objects[" + std::to_string(choice.index) + "] is an empty slot";
            return -1;
        }
        return choice.index;
    }
    std::string name;
    int found = -1;
    int count = 0;
    // The choice is UTF-8 and the document's names are in the host's character set, so it is
    // converted before comparing. A name that cannot be converted ends in the same message as an
    // unknown one.
    if (toHost(choice.text, &name)) {
        for (int i = 0; i < slots; ++i) {
            if (!document.objects[i] || document.objects[i]->name != name) continue;
            if (found < 0) found = i;
            ++count;
        }
    }
    if (found < 0) {
        *error = option + ": no object is named " + choice.text;
        return -1;
    }
    if (count > 1) {
        warnings->push_back(option + ": " + std::to_string(count) + " objects are named " + choice.text +
                            "; took the first, objects[" + std::to_string(found) + "]");
    }
    return found;
}

// The request's indices against its object; false with the first one out of range.
bool CheckRequest(const SelectionRequest& request, const std::string& option, const HostObject& object, std::string* error) {
    const size_t vertexCount = object.vertices.size();
    const size_t faceCount = object.faces.size();
    for (const int index : request.indices) {
        const bool vertices = request.kind == SelectionRequest::Vertices;
        const size_t limit = vertices ? vertexCount : faceCount;
        // Parsed indices are not negative, so the cast keeps their value. With 8 vertices, 7
        // passes and 8 is refused.
        if (size_t(index) < limit) continue;
        *error = option + ": " + (vertices ? "vertex " : "face ") + std::to_string(index) + " out of range (" +
                 (vertices ? Plural(limit, "vertex", "vertices") : Plural(limit, "face", "faces")) + ")";
        return false;
    }
    for (const std::pair<int, int>& line : request.lines) {
        if (size_t(line.first) >= faceCount) {
            *error = option + ": face " + std::to_string(line.first) + " out of range (" +
                     Plural(faceCount, "face", "faces") + ")";
            return false;
        }
        // This lookup needs the face check above. A face has as many edges as points, so a
        // triangle takes edges 0 to 2.
        const size_t edges = object.faces[size_t(line.first)].size();
        if (size_t(line.second) >= edges) {
            *error = option + ": edge " + std::to_string(line.second) + " of face " + std::to_string(line.first) +
                     " out of range (" + Plural(edges, "edge", "edges") + ")";
            return false;
        }
    }
    return true;
}

}  // namespace

bool ParseObjectChoice(const std::string& text, ObjectChoice* choice) {
    if (text.empty()) return false;
    choice->given = true;
    choice->byIndex = IsDigits(text, 0, text.size());
    choice->index = choice->byIndex ? DigitsValue(text, 0, text.size()) : -1;
    choice->text = text;
    return true;
}

bool ParseSelectionRequest(const std::string& text, SelectionRequest* request, std::string* error) {
    *request = SelectionRequest();
    request->text = text;
    // The lists hold no @: the first one starts the object, whose name may hold anything.
    const size_t at = text.find('@');
    // Everything before the @ is the kind and its list: in faces:1,2@lid, the first 9 characters.
    const size_t bodyEnd = at == std::string::npos ? text.size() : at;
    if (at != std::string::npos && !ParseObjectChoice(text.substr(at + 1), &request->object)) {
        *error = kSelectForms + text;
        return false;
    }
    const size_t colon = text.find(':');
    // A colon past `bodyEnd` belongs to the object's name, and a missing one is npos, larger than
    // any `bodyEnd`; both leave the kind empty.
    const std::string kind = colon < bodyEnd ? text.substr(0, colon) : std::string();
    std::vector<std::pair<size_t, size_t>> items;
    // The kind must be tested first: without a colon, colon + 1 would wrap to 0 and SplitList
    // would read from the start of the text.
    if ((kind != "vertices" && kind != "faces" && kind != "lines") || !SplitList(text, colon + 1, bodyEnd, &items)) {
        *error = kSelectForms + text;
        return false;
    }
    request->kind = kind == "vertices" ? SelectionRequest::Vertices
                    : kind == "faces"  ? SelectionRequest::Faces
                                       : SelectionRequest::Lines;
    for (const std::pair<size_t, size_t>& item : items) {
        if (request->kind != SelectionRequest::Lines) {
            if (!IsDigits(text, item.first, item.second)) {
                *error = kSelectForms + text;
                return false;
            }
            request->indices.push_back(DigitsValue(text, item.first, item.second));
            continue;
        }
        const size_t slash = text.find('/', item.first);
        // A slash beyond the item, or none, is caught before IsDigits takes it as a bound. 3/1
        // gives face 3 and edge 1; 3/1/2 fails because 1/2 is not all digits.
        if (slash >= item.second || !IsDigits(text, item.first, slash) || !IsDigits(text, slash + 1, item.second)) {
            *error = kSelectForms + text;
            return false;
        }
        request->lines.push_back({DigitsValue(text, item.first, slash), DigitsValue(text, slash + 1, item.second)});
    }
    return true;
}

// Requests take effect one by one: when a later one fails, the earlier ones and a new current
// object stay in the document.
bool ApplyCommandLineSelection(const CommandLineSelection& selection, NameToHost toHost, HostDocument* document,
                               std::vector<std::string>* warnings, std::string* error) {
    if (selection.current.given) {
        const std::string option = "--current " + selection.current.text;
        const int index = FindObject(selection.current, option, toHost, *document, warnings, error);
        if (index < 0) return false;
        document->current = index;
    }
    for (const SelectionRequest& request : selection.requests) {
        const std::string option = "--select " + request.text;
        // Without --current this is whatever the document already had, possibly -1 or an empty
        // slot, so it is tested below; FindObject returns only occupied slots.
        int index = document->current;
        if (request.object.given) {
            index = FindObject(request.object, option, toHost, *document, warnings, error);
            if (index < 0) return false;
        } else if (index < 0 || index >= int(document->objects.size()) || !document->objects[index]) {
            *error = option + ": there is no current object (give --current or @OBJECT)";
            return false;
        }
        HostObject& object = *document->objects[index];
        // The whole request is checked before anything is inserted, so one bad index keeps all its
        // elements out.
        if (!CheckRequest(request, option, object, error)) return false;
        if (!request.indices.empty()) {
            HostIndexSet& indices =
                (request.kind == SelectionRequest::Vertices ? object.selectedVertices : object.selectedFaces).edit();
            for (const int i : request.indices) indices.insert(i);
        }
        if (!request.lines.empty()) {
            HostLineSet& lines = object.selectedLines.edit();
            lines.reserve(lines.size() + request.lines.size());
            for (const std::pair<int, int>& line : request.lines) lines.insert(line);
        }
    }
    return true;
}
