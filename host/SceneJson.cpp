/*
 * Turns scene JSON into a HostDocument, and a document or a whole run back into JSON. ReadScene
 * parses the text and hands each object to ReadObject, which checks number arrays and indices
 * through ReadFloats and ReadIndex. A reader returns 0 at the first fault with the place in
 * `error`, and that 0 travels up until ReadScene returns with the caller's document untouched. On
 * the way out RunJson includes SceneJson's result, and floats pass through FloatJson so that they
 * print short. Names cross a converter passed in by the caller in both directions.
 */
#include "host/SceneJson.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// Reads `count` numbers of an array into `out`; 0 with a reason when it is not one.
int ReadFloats(const json& value, int count, float* out, const std::string& where, std::string* error) {
    if (!value.is_array() || int(value.size()) != count) {
        *error = where + ": expected an array of " + std::to_string(count) + " numbers";
        return 0;
    }
    for (int i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            *error = where + ": expected an array of " + std::to_string(count) + " numbers";
            return 0;
        }
        // Integers are accepted too: 1 and 1.0 both read as 1.0f. A fault further on leaves the
        // earlier elements written, so `out` counts only when 1 is returned.
        out[i] = value[i].get<float>();
    }
    return 1;
}

// Accepts 0 to limit - 1, so a limit of 0 refuses every index. `out` is written only on success.
int ReadIndex(const json& value, int limit, const std::string& where, int* out, std::string* error) {
    // The test is on the JSON type: 3 passes, 3.0 is a float and is refused.
    if (!value.is_number_integer()) {
        *error = where + ": expected an integer";
        return 0;
    }
    // Compared as long long before narrowing: 4294967296 is refused here, where a cast to int
    // first would have turned it into 0.
    const long long index = value.get<long long>();
    if (index < 0 || index >= limit) {
        *error = where + ": index " + std::to_string(index) + " out of range";
        return 0;
    }
    *out = int(index);
    return 1;
}

// The sizes of the object's vertices and faces are the limits for the indices, so both must be
// filled before this runs.
int ReadSelection(const json& select, HostObject* object, const std::string& where, std::string* error) {
    if (!select.is_object()) {
        *error = where + ": expected an object";
        return 0;
    }
    for (auto item = select.begin(); item != select.end(); ++item) {
        const std::string key = item.key();
        const std::string at = where + "." + key;
        if (key != "vertices" && key != "faces" && key != "lines") {
            *error = at + ": unknown field";
            return 0;
        }
        if (!item.value().is_array()) {
            *error = at + ": expected an array";
            return 0;
        }
        for (size_t i = 0; i < item.value().size(); ++i) {
            const json& entry = item.value()[i];
            // Error places grow level by level, giving for instance
            // "objects[0].select.lines[2][1]" for the edge of the third line.
            const std::string entryAt = at + "[" + std::to_string(i) + "]";
            int index = 0;
            if (key == "vertices") {
                if (!ReadIndex(entry, int(object->vertices.size()), entryAt, &index, error)) return 0;
                object->selectedVertices.insert(index);
            } else if (key == "faces") {
                if (!ReadIndex(entry, int(object->faces.size()), entryAt, &index, error)) return 0;
                object->selectedFaces.insert(index);
            } else {
                if (!entry.is_array() || entry.size() != 2) {
                    *error = entryAt + ": expected [face, edge]";
                    return 0;
                }
                int edge = 0;
                if (!ReadIndex(entry[0], int(object->faces.size()), entryAt + "[0]", &index, error)) return 0;
                // The line above has proved `index` to be a valid face; only then may it pick the
                // face whose size limits the edge. A face of 4 vertices takes edges 0 to 3.
                if (!ReadIndex(entry[1], int(object->faces[index].size()), entryAt + "[1]", &edge, error)) return 0;
                object->selectedLines.insert({index, edge});
            }
        }
    }
    return 1;
}

// Works in two steps: the loop reads the fields that stand alone and refuses unknown ones, then
// faces and the selection are read in that order. On a 0 the object may be half filled; ReadScene
// then drops it.
int ReadObject(const json& value, NameToHost toHost, const std::string& where, HostObject* object,
               std::string* error) {
    if (!value.is_object()) {
        *error = where + ": expected an object or null";
        return 0;
    }
    // The json type keeps its keys sorted, not in file order, so "faces" and "select" come round
    // before "vertices"; the loop only lets them through. "global" is let through unread, since it
    // is derived on output, and so a scene written by SceneJson can be read again.
    for (auto item = value.begin(); item != value.end(); ++item) {
        const std::string& key = item.key();
        const std::string at = where + "." + key;
        const json& field = item.value();
        if (key == "name") {
            if (!field.is_string()) {
                *error = at + ": expected a string";
                return 0;
            }
            // A name the host can't spell would come back changed: refuse it.
            if (!toHost(field.get<std::string>(), &object->name)) {
                *error = at + ": has characters outside the host's character set";
                return 0;
            }
        } else if (key == "depth") {
            // The upper bound also makes the narrowing to int below lossless.
            if (!field.is_number_integer() || field.get<long long>() < 0 || field.get<long long>() > 1000000) {
                *error = at + ": expected a depth of 0 or more";
                return 0;
            }
            object->depth = field.get<int>();
        } else if (key == "scaling") {
            // Fills three floats in a row from x on, so scaling's members must stay adjacent and
            // in the file's order; the same holds for rotation, translation and each vertex.
            if (!ReadFloats(field, 3, &object->scaling.x, at, error)) return 0;
        } else if (key == "rotation") {
            if (!ReadFloats(field, 3, &object->rotation.yaw, at, error)) return 0;
        } else if (key == "translation") {
            if (!ReadFloats(field, 3, &object->translation.x, at, error)) return 0;
        } else if (key == "vertices") {
            if (!field.is_array()) {
                *error = at + ": expected an array of points";
                return 0;
            }
            // Sized before the loop, because ReadFloats writes into the elements in place.
            object->vertices.resize(field.size());
            for (size_t i = 0; i < field.size(); ++i) {
                if (!ReadFloats(field[i], 3, &object->vertices[i].x, at + "[" + std::to_string(i) + "]", error)) {
                    return 0;
                }
            }
        } else if (key != "faces" && key != "select" && key != "global") {
            *error = at + ": unknown field";
            return 0;
        }
    }
    // Faces refer to vertices and the selection to both: read them last.
    if (value.contains("faces")) {
        // On a const json, operator[] must not be given an absent key; the contains() test above
        // guards it.
        const json& faces = value["faces"];
        if (!faces.is_array()) {
            *error = where + ".faces: expected an array of faces";
            return 0;
        }
        for (size_t f = 0; f < faces.size(); ++f) {
            const std::string at = where + ".faces[" + std::to_string(f) + "]";
            if (!faces[f].is_array()) {
                *error = at + ": expected an array of vertex indices";
                return 0;
            }
            std::vector<int> face;
            for (size_t p = 0; p < faces[f].size(); ++p) {
                int vertex = 0;
                // With no "vertices" field the limit is 0, so any face that names a vertex is
                // refused. An empty face passes, but no edge of it can be selected.
                if (!ReadIndex(faces[f][p], int(object->vertices.size()), at + "[" + std::to_string(p) + "]", &vertex,
                               error)) {
                    return 0;
                }
                face.push_back(vertex);
            }
            object->faces.push_back(face);
        }
    }
    if (value.contains("select") && !ReadSelection(value["select"], object, where + ".select", error)) return 0;
    return 1;
}

// Reads `count` adjacent floats from `values`. Starting from array() makes a count of 0 print as
// [] rather than null.
ordered_json FloatsJson(const float* values, int count) {
    ordered_json array = ordered_json::array();
    for (int i = 0; i < count; ++i) array.push_back(FloatJson(values[i]));
    return array;
}

// ordered_json prints fields in the order they are added here, so moving a line changes the layout
// of the output. The field names must match those ReadObject accepts.
ordered_json ObjectJson(const HostObject& object, const HostMatrix& global, NameConversion toUtf8) {
    ordered_json out;
    out["name"] = toUtf8(object.name);
    out["depth"] = object.depth;
    out["scaling"] = FloatsJson(&object.scaling.x, 3);
    out["rotation"] = FloatsJson(&object.rotation.yaw, 3);
    out["translation"] = FloatsJson(&object.translation.x, 3);
    ordered_json vertices = ordered_json::array();
    for (const Point3& vertex : object.vertices) vertices.push_back(FloatsJson(&vertex.x, 3));
    out["vertices"] = vertices;
    ordered_json faces = ordered_json::array();
    for (const std::vector<int>& face : object.faces) faces.push_back(face);
    out["faces"] = faces;
    ordered_json lines = ordered_json::array();
    // Two ints in braces become the array [face, edge]; a pair led by a string would be taken as a
    // key with its value.
    for (const auto& line : object.selectedLines) lines.push_back({line.first, line.second});
    const std::vector<int> selectedVertices(object.selectedVertices.begin(), object.selectedVertices.end());
    const std::vector<int> selectedFaces(object.selectedFaces.begin(), object.selectedFaces.end());
    // Each inner pair starts with a string, which makes the library build an object here and not
    // an array of arrays.
    out["select"] = {{"vertices", selectedVertices}, {"faces", selectedFaces}, {"lines", lines}};
    ordered_json matrix = ordered_json::array();
    // Narrowed to float first, so that rounding noise of the double arithmetic disappears:
    // 0.30000000000000004 prints as 0.3.
    for (double element : global.m) matrix.push_back(FloatJson(float(element)));
    out["global"] = matrix;
    return out;
}

}  // namespace

std::string KeepNameBytes(const std::string& name) { return name; }

// The reading counterpart of KeepNameBytes. It accepts every name, so ReadObject's character set
// error can't arise with it.
int TakeNameBytes(const std::string& name, std::string* converted) {
    *converted = name;
    return 1;
}

int ReadScene(const std::string& text, NameToHost toHost, HostDocument* document, std::string* error) {
    // The last argument turns exceptions off: malformed text gives a discarded value, tested next.
    const json scene = json::parse(text, nullptr, false);
    if (scene.is_discarded()) {
        *error = "scene: not valid JSON";
        return 0;
    }
    if (!scene.is_object()) {
        *error = "scene: expected an object";
        return 0;
    }
    // Everything is read into this local document and moved to the caller's only at the end, so a
    // failed read changes nothing there.
    HostDocument read;
    for (auto item = scene.begin(); item != scene.end(); ++item) {
        if (item.key() == "current") {
            // get<int> narrows silently, so the two readings are compared: 4294967296 would give 0
            // as an int, differs, and is refused.
            if (!item.value().is_number_integer() || item.value().get<long long>() != item.value().get<int>()) {
                *error = "current: expected an integer";
                return 0;
            }
            read.current = item.value().get<int>();
        } else if (item.key() == "objects") {
            if (!item.value().is_array()) {
                *error = "objects: expected an array";
                return 0;
            }
            for (size_t i = 0; i < item.value().size(); ++i) {
                const json& value = item.value()[i];
                if (value.is_null()) {
                    // A null keeps its place as an empty pointer, so that later objects keep their
                    // indices; SceneJson writes it back as null.
                    read.objects.emplace_back();
                    continue;
                }
                auto object = std::make_unique<HostObject>();
                if (!ReadObject(value, toHost, "objects[" + std::to_string(i) + "]", object.get(), error)) return 0;
                read.objects.push_back(std::move(object));
            }
        } else {
            *error = item.key() + ": unknown field";
            return 0;
        }
    }
    *document = std::move(read);
    return 1;
}

ordered_json SceneJson(const HostDocument& document, NameConversion toUtf8) {
    ordered_json objects = ordered_json::array();
    // Every global matrix in one pass: one per object would walk the ancestors each time.
    const std::vector<HostMatrix> globals = HostGlobalMatrices(document);
    // The matrices are matched to the objects by index, so the list needs an entry for empty
    // places as well.
    for (size_t i = 0; i < document.objects.size(); ++i) {
        if (!document.objects[i]) {
            objects.push_back(nullptr);
            continue;
        }
        objects.push_back(ObjectJson(*document.objects[i], globals[i], toUtf8));
    }
    ordered_json out;
    out["current"] = document.current;
    out["objects"] = objects;
    return out;
}

// Takes the document from the session as it stands now, so it must be called after the run for
// "scene" to show the run's effect.
ordered_json RunJson(const RunRecord& run, const HostSession& session, NameConversion toUtf8) {
    ordered_json out;
    out["result"] = run.result;
    ordered_json boxes = ordered_json::array();
    for (const BoxRecord& box : run.boxes) {
        boxes.push_back({{"caption", box.caption},
                         {"text", box.text},
                         {"type", box.type},
                         {"ownedByHost", box.ownedByHost},
                         {"answer", box.answer}});
    }
    out["boxes"] = boxes;
    if (run.dialog.opened) {
        // Starts as an object, so that a dialog without controls prints {} and not null.
        ordered_json controls = ordered_json::object();
        for (const ControlRecord& control : run.dialog.controls) {
            // The identifier becomes the key as text, 1001 as "1001"; a second control with the
            // same id would replace the first.
            controls[std::to_string(control.id)] = {{"enabled", control.enabled}, {"checked", control.checked}};
        }
        out["dialog"] = {{"controls", controls},
                         {"comboItems", run.dialog.comboItems},
                         {"comboSelected", run.dialog.comboSelected},
                         {"refusedOk", run.dialog.refusedOk},
                         {"end", run.dialog.end}};
    } else {
        out["dialog"] = nullptr;
    }
    ordered_json calls = ordered_json::array();
    for (const HostCall& call : session.calls) {
        calls.push_back({{"function", call.function},
                         {"object", call.object},
                         {"code", call.code},
                         {"values", FloatsJson(call.values.data(), int(call.values.size()))}});
    }
    out["calls"] = calls;
    ordered_json errors = ordered_json::array();
    // Both sources go into one list, the session's errors first, then those the runner found.
    for (const std::string& error : session.errors) errors.push_back(error);
    for (const std::string& error : run.hostErrors) errors.push_back(error);
    out["errors"] = errors;
    out["warnings"] = run.warnings;
    out["scene"] = SceneJson(session.document, toUtf8);
    return out;
}

ordered_json FloatJson(float value) {
    // Whole numbers print as integers ("1", not "1.0") within the range where
    // the integer is exact; -0 keeps its sign as a float.
    const bool negativeZero = value == 0.0f && std::signbit(value);
    // Below 1e15 every whole float fits a long long exactly. NaN and the infinities fail the test,
    // which keeps them away from the cast.
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15f && !negativeZero) {
        return static_cast<long long>(value);
    }
    // The shortest text of the float, held as the double it reads as: the
    // writer then prints that same shortest text.
    char text[32];
    // to_chars writes no terminator, so one byte is held back for it. The shortest form of a float
    // is under 20 characters, so the buffer can't run out.
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text) - 1, value);
    *written.ptr = '\0';
    // Example: 0.1f is written as "0.1" and read as the double 0.1, which prints as 0.1; widening
    // the float directly would print 0.10000000149011612.
    return std::strtod(text, nullptr);
}
