#include "host/document/HostHistory.h"

#include <cstring>
#include <utility>

namespace {

const std::string kNoLabel;

bool SameBits(const void* a, const void* b, size_t bytes) { return bytes == 0 || std::memcmp(a, b, bytes) == 0; }

bool SameShape(const HistoryShape& shape, const HostObject& object) {
    if (shape.vertices.size() != object.vertices.size() || shape.faces.size() != object.faces.size()) return false;
    if (!SameBits(shape.vertices.data(), object.vertices.data(), shape.vertices.size() * sizeof(Point3))) return false;
    const std::vector<int>& a = shape.faces.allPoints();
    const std::vector<int>& b = object.faces.allPoints();
    if (a.size() != b.size() || !SameBits(a.data(), b.data(), a.size() * sizeof(int))) return false;
    for (size_t f = 0; f < shape.faces.size(); ++f) {
        if (shape.faces[f].size() != object.faces[f].size()) return false;
    }
    return true;
}

bool SameIndices(const HostIndexSet& a, const HostIndexSet& b) {
    if (a.size() != b.size()) return false;
    for (int index : a) {
        if (!b.count(index)) return false;
    }
    return true;
}

bool SameLines(const HostLineSet& a, const HostLineSet& b) {
    if (a.size() != b.size()) return false;
    for (const std::pair<int, int>& line : a) {
        if (!b.count(line)) return false;
    }
    return true;
}

bool SameFrame(const HistoryObject& kept, const HostObject& object) {
    return kept.name == object.name && kept.depth == object.depth &&
           SameBits(&kept.scaling, &object.scaling, sizeof(Point3)) &&
           SameBits(&kept.rotation, &object.rotation, sizeof(EulerAngles)) &&
           SameBits(&kept.translation, &object.translation, sizeof(Point3));
}

size_t ShapeBytes(const HistoryShape& shape) {
    return shape.vertices.size() * sizeof(Point3) + shape.faces.allPoints().size() * sizeof(int) +
           shape.faces.size() * sizeof(int);
}

// A flag per index up to the largest.
size_t IndexBytes(const HostIndexSet& set) {
    size_t bytes = 0;
    for (int index : set) bytes = size_t(index) + 1;
    return bytes;
}

// A key in the vector and two slots in the table, which is at most half full.
size_t LineBytes(const HostLineSet& set) { return set.size() * 3 * sizeof(uint64_t); }

size_t ObjectBytes(const HistoryObject& object, const HistoryObject* before) {
    size_t bytes = sizeof(HistoryObject) + object.name.size();
    if (!before || before->shape != object.shape) bytes += ShapeBytes(*object.shape);
    if (!before || before->selectedVertices != object.selectedVertices) bytes += IndexBytes(*object.selectedVertices);
    if (!before || before->selectedFaces != object.selectedFaces) bytes += IndexBytes(*object.selectedFaces);
    if (!before || before->selectedLines != object.selectedLines) bytes += LineBytes(*object.selectedLines);
    return bytes;
}

// The bytes of `step`'s parts that `before` (null: none) does not hold in the same slot.
size_t OwnBytes(const HistoryStep& step, const HistoryStep* before) {
    size_t bytes = 0;
    for (size_t i = 0; i < step.objects.size(); ++i) {
        if (!step.objects[i]) continue;
        const HistoryObject* previous =
            before && i < before->objects.size() && before->objects[i] ? before->objects[i].get() : nullptr;
        bytes += ObjectBytes(*step.objects[i], previous);
    }
    return bytes;
}

// The object as a step holds it, sharing each part with `previous` (null: none) where they are equal.
std::unique_ptr<HistoryObject> KeepObject(const HostObject& object, const HistoryObject* previous) {
    std::unique_ptr<HistoryObject> kept = std::make_unique<HistoryObject>();
    kept->name = object.name;
    kept->depth = object.depth;
    kept->scaling = object.scaling;
    kept->rotation = object.rotation;
    kept->translation = object.translation;
    if (previous && SameShape(*previous->shape, object)) {
        kept->shape = previous->shape;
    } else {
        std::shared_ptr<HistoryShape> shape = std::make_shared<HistoryShape>();
        shape->vertices = object.vertices;
        shape->faces = object.faces;
        kept->shape = std::move(shape);
    }
    kept->selectedVertices = previous && SameIndices(*previous->selectedVertices, object.selectedVertices)
                                 ? previous->selectedVertices
                                 : std::make_shared<const HostIndexSet>(object.selectedVertices);
    kept->selectedFaces = previous && SameIndices(*previous->selectedFaces, object.selectedFaces)
                              ? previous->selectedFaces
                              : std::make_shared<const HostIndexSet>(object.selectedFaces);
    kept->selectedLines = previous && SameLines(*previous->selectedLines, object.selectedLines)
                              ? previous->selectedLines
                              : std::make_shared<const HostLineSet>(object.selectedLines);
    return kept;
}

HistoryStep KeepDocument(const HostDocument& document, const HistoryStep* previous, const std::string& label) {
    HistoryStep step;
    step.label = label;
    step.current = document.current;
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject* object = document.objects[i].get();
        const HistoryObject* before =
            previous && i < previous->objects.size() && previous->objects[i] ? previous->objects[i].get() : nullptr;
        step.objects.push_back(object ? KeepObject(*object, before) : nullptr);
    }
    step.ownBytes = OwnBytes(step, previous);
    return step;
}

bool SameDocument(const HistoryStep& step, const HostDocument& document) {
    if (step.current != document.current || step.objects.size() != document.objects.size()) return false;
    for (size_t i = 0; i < step.objects.size(); ++i) {
        const HistoryObject* kept = step.objects[i].get();
        const HostObject* object = document.objects[i].get();
        if (!kept || !object) {
            if (kept || object) return false;
            continue;
        }
        if (!SameFrame(*kept, *object) || !SameShape(*kept->shape, *object) ||
            !SameIndices(*kept->selectedVertices, object->selectedVertices) ||
            !SameIndices(*kept->selectedFaces, object->selectedFaces) ||
            !SameLines(*kept->selectedLines, object->selectedLines)) {
            return false;
        }
    }
    return true;
}

void RestoreStep(const HistoryStep& step, HostDocument* document) {
    HostDocument restored;
    restored.current = step.current;
    for (const std::unique_ptr<HistoryObject>& kept : step.objects) {
        if (!kept) {
            restored.objects.push_back(nullptr);
            continue;
        }
        std::unique_ptr<HostObject> object = std::make_unique<HostObject>();
        object->name = kept->name;
        object->depth = kept->depth;
        object->scaling = kept->scaling;
        object->rotation = kept->rotation;
        object->translation = kept->translation;
        object->vertices = kept->shape->vertices;
        object->faces = kept->shape->faces;
        object->selectedVertices = *kept->selectedVertices;
        object->selectedFaces = *kept->selectedFaces;
        object->selectedLines = *kept->selectedLines;
        restored.objects.push_back(std::move(object));
    }
    *document = std::move(restored);
}

// Drops the oldest steps, then the farthest undone ones, until the history fits its limits; the
// step the document is at always stays.
void Trim(HostHistory* history) {
    while (history->position > 0 &&
           (HistoryBytes(*history) > history->byteLimit || history->steps.size() > history->stepLimit)) {
        history->steps.erase(history->steps.begin());
        --history->position;
        history->steps[0].ownBytes = OwnBytes(history->steps[0], nullptr);
    }
    while (history->steps.size() > history->position + 1 &&
           (HistoryBytes(*history) > history->byteLimit || history->steps.size() > history->stepLimit)) {
        history->steps.pop_back();
    }
}

}  // namespace

size_t HistoryBytes(const HostHistory& history) {
    size_t bytes = 0;
    for (const HistoryStep& step : history.steps) bytes += step.ownBytes;
    return bytes;
}

void StartHistory(HostHistory* history, const HostDocument& document, const std::string& label) {
    history->steps.clear();
    history->steps.push_back(KeepDocument(document, nullptr, label));
    history->steps.back().id = ++history->lastId;
    history->position = 0;
}

bool RecordHistoryStep(HostHistory* history, const HostDocument& document, const std::string& label) {
    if (history->steps.empty()) {
        StartHistory(history, document, label);
        return true;
    }
    const HistoryStep& current = history->steps[history->position];
    if (SameDocument(current, document)) return false;
    HistoryStep step = KeepDocument(document, &current, label);
    step.id = ++history->lastId;
    history->steps.resize(history->position + 1);
    history->steps.push_back(std::move(step));
    ++history->position;
    Trim(history);
    return true;
}

bool CanUndo(const HostHistory& history) { return history.position > 0; }

bool CanRedo(const HostHistory& history) { return history.position + 1 < history.steps.size(); }

const std::string& UndoLabel(const HostHistory& history) {
    return CanUndo(history) ? history.steps[history.position].label : kNoLabel;
}

const std::string& RedoLabel(const HostHistory& history) {
    return CanRedo(history) ? history.steps[history.position + 1].label : kNoLabel;
}

bool UndoHistoryStep(HostHistory* history, HostDocument* document) {
    if (!CanUndo(*history)) return false;
    --history->position;
    RestoreStep(history->steps[history->position], document);
    return true;
}

bool RedoHistoryStep(HostHistory* history, HostDocument* document) {
    if (!CanRedo(*history)) return false;
    ++history->position;
    RestoreStep(history->steps[history->position], document);
    return true;
}
