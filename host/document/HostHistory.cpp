/*
 * Keeps the undo history as whole snapshots of the document, made cheap by sharing. A new step
 * reuses the previous step's object where nothing changed, and otherwise the parts that are equal.
 * `position` is the step the document is at: undo and redo move it and rebuild the document from
 * that step, and recording drops what lies after it. `holders` counts the users of each shared
 * object and part so that `heldBytes` includes each once; steps must therefore be held when they
 * enter the list and released before they leave it.
 */
#include "host/document/HostHistory.h"

#include <cstring>
#include <utility>

namespace {

// The label functions return references, so the empty answer has to outlive the call.
const std::string kNoLabel;

// What std::make_shared allocates beside the object: the counts and the pointer to their functions.
const size_t kControlBlockBytes = sizeof(void*) + 2 * sizeof(int);

// Comparing bits keeps 0.0 and -0.0 apart and lets a NaN match itself, which == on floats would
// not. The size test avoids handing memcmp the null pointer an empty vector may give.
bool SameBits(const void* a, const void* b, size_t bytes) { return bytes == 0 || std::memcmp(a, b, bytes) == 0; }

bool SameFrame(const HostObject& a, const HostObject& b) {
    return a.name == b.name && a.depth == b.depth && SameBits(&a.scaling, &b.scaling, sizeof(Point3)) &&
           SameBits(&a.rotation, &b.rotation, sizeof(EulerAngles)) &&
           SameBits(&a.translation, &b.translation, sizeof(Point3));
}

bool SameContent(const std::vector<Point3>& a, const std::vector<Point3>& b) {
    return a.size() == b.size() && SameBits(a.data(), b.data(), a.size() * sizeof(Point3));
}
bool SameContent(const HostFaceList& a, const HostFaceList& b) { return a == b; }
bool SameContent(const HostIndexSet& a, const HostIndexSet& b) { return a == b; }
bool SameContent(const HostLineSet& a, const HostLineSet& b) { return a == b; }

// Makes `part` the one `kept` holds when they are equal; false when they differ.
template <class T>
bool ShareWhenEqual(HostPart<T>* part, const HostPart<T>& kept) {
    // Parts already shared need no look at their contents, which spares untouched meshes an
    // element by element comparison.
    if (part->sharedWith(kept)) return true;
    if (!SameContent(*kept, **part)) return false;
    *part = kept;
    return true;
}

template <class T>
bool SamePart(const HostPart<T>& a, const HostPart<T>& b) {
    return a.sharedWith(b) || SameContent(*a, *b);
}

bool SameObject(const HostObject& a, const HostObject& b) {
    return SameFrame(a, b) && SamePart(a.vertices, b.vertices) && SamePart(a.faces, b.faces) &&
           SamePart(a.selectedVertices, b.selectedVertices) && SamePart(a.selectedFaces, b.selectedFaces) &&
           SamePart(a.selectedLines, b.selectedLines);
}

// What a string holds beyond itself: nothing while it fits in place.
size_t StringHeapBytes(const std::string& text) {
    // A capacity above that of an empty string means a separate buffer, with one more byte for the
    // terminator. Where the empty string has capacity 15, a capacity of 31 counts as 32 bytes.
    return text.capacity() > std::string().capacity() ? text.capacity() + 1 : 0;
}

size_t HeapBytes(const std::vector<Point3>& vertices) { return vertices.capacity() * sizeof(Point3); }
size_t HeapBytes(const HostFaceList& faces) { return faces.heapBytes(); }
size_t HeapBytes(const HostIndexSet& set) { return set.heapBytes(); }
size_t HeapBytes(const HostLineSet& set) { return set.heapBytes(); }

// One more holder of the part: its bytes are counted when it is the first.
template <class T>
void HoldPart(HostHistory* history, const HostPart<T>& part) {
    // A key not seen before starts at 0, so the old value tells whether this is the first holder.
    if (history->holders[part.identity()]++ == 0)
        history->heldBytes += kControlBlockBytes + sizeof(T) + HeapBytes(*part);
}

template <class T>
void ReleasePart(HostHistory* history, const HostPart<T>& part) {
    // The part must have been held before, as the entry is used without a check. Its size must
    // also be what it was then, or `heldBytes` would drift.
    const auto found = history->holders.find(part.identity());
    if (--found->second != 0) return;
    history->holders.erase(found);
    history->heldBytes -= kControlBlockBytes + sizeof(T) + HeapBytes(*part);
}

size_t ObjectBytes(const HostObject& object) {
    return kControlBlockBytes + sizeof(HostObject) + StringHeapBytes(object.name);
}

// Calls visit(part) for each of the object's parts.
template <class Visit>
void VisitParts(const HostObject& object, Visit visit) {
    // A part added to HostObject has to be listed here to be counted, and also in SameObject and
    // KeepObject to be compared and shared.
    visit(object.vertices);
    visit(object.faces);
    visit(object.selectedVertices);
    visit(object.selectedFaces);
    visit(object.selectedLines);
}

void HoldObject(HostHistory* history, const HostObject& object) {
    // Parts are held once per distinct object, not once per step: an object in ten steps has a
    // count of 10 but adds 1 to each of its parts.
    if (history->holders[&object]++ != 0) return;
    history->heldBytes += ObjectBytes(object);
    VisitParts(object, [history](const auto& part) { HoldPart(history, part); });
}

void ReleaseObject(HostHistory* history, const HostObject& object) {
    const auto found = history->holders.find(&object);
    if (--found->second != 0) return;
    history->holders.erase(found);
    history->heldBytes -= ObjectBytes(object);
    VisitParts(object, [history](const auto& part) { ReleasePart(history, part); });
}

void HoldStep(HostHistory* history, const HistoryStep& step) {
    for (const std::shared_ptr<const HostObject>& object : step.objects) {
        if (object) HoldObject(history, *object);
    }
}

void ReleaseStep(HostHistory* history, const HistoryStep& step) {
    for (const std::shared_ptr<const HostObject>& object : step.objects) {
        if (object) ReleaseObject(history, *object);
    }
}

// The object as a step holds it: the one `previous` (null: none) holds when they are equal, else a copy
// sharing every part with the document, or with `previous` where they are equal.
std::shared_ptr<const HostObject> KeepObject(const HostObject& object, const std::shared_ptr<const HostObject>& previous) {
    // Handing back the same pointer is what lets SameStep compare steps by pointers alone.
    if (previous && SameObject(*previous, object)) return previous;
    std::shared_ptr<HostObject> kept = std::make_shared<HostObject>(object);
    if (previous) {
        // Reached when something differs. If an object was only moved, its parts end up shared
        // with the previous step and the new one costs little more than a HostObject.
        ShareWhenEqual(&kept->vertices, previous->vertices);
        ShareWhenEqual(&kept->faces, previous->faces);
        ShareWhenEqual(&kept->selectedVertices, previous->selectedVertices);
        ShareWhenEqual(&kept->selectedFaces, previous->selectedFaces);
        ShareWhenEqual(&kept->selectedLines, previous->selectedLines);
    }
    return kept;
}

const std::shared_ptr<const HostObject>& SlotOf(const HistoryStep* step, size_t slot) {
    static const std::shared_ptr<const HostObject> none;
    // Returned by reference, so the null for a slot the previous step lacks is a static one.
    return step && slot < step->objects.size() ? step->objects[slot] : none;
}

HistoryStep KeepDocument(const HostDocument& document, const HistoryStep* previous, const std::string& label) {
    HistoryStep step;
    step.label = label;
    step.current = document.current;
    step.objects.reserve(document.objects.size());
    for (size_t i = 0; i < document.objects.size(); ++i) {
        const HostObject* object = document.objects[i].get();
        step.objects.push_back(object ? KeepObject(*object, SlotOf(previous, i)) : nullptr);
    }
    return step;
}

// Whether a step kept from the document is the step before it: the same objects in every slot.
bool SameStep(const HistoryStep& a, const HistoryStep& b) { return a.current == b.current && a.objects == b.objects; }

void RestoreStep(const HistoryStep& step, HostDocument* document) {
    HostDocument restored;
    restored.current = step.current;
    restored.objects.reserve(step.objects.size());
    for (const std::shared_ptr<const HostObject>& kept : step.objects) {
        // The document gets its own copy of each object, so later edits leave the step as it was,
        // while the parts stay shared until one is written.
        restored.objects.push_back(kept ? std::make_unique<HostObject>(*kept) : nullptr);
    }
    *document = std::move(restored);
}

// What the step the document is at holds is worked out only when the whole is past the limit.
bool OverLimits(const HostHistory& history) {
    if (history.steps.size() > history.stepLimit) return true;
    // The bytes beyond the current step can't exceed the total, so the cheaper test settles most
    // calls. With a limit of 100, a total of 130 still fits when the current step holds 50, as 80
    // lie beyond it.
    return HistoryBytes(history) > history.byteLimit && HistoryBytesBeyond(history) > history.byteLimit;
}

// Drops the oldest steps, then the farthest undone ones, until the history fits its limits; the
// step the document is at always stays.
void Trim(HostHistory* history) {
    while (history->position > 0 && OverLimits(*history)) {
        // The step is released while it still owns its objects, because the counts are found by
        // their addresses and the sizes read from them.
        ReleaseStep(history, history->steps.front());
        history->steps.erase(history->steps.begin());
        // Erasing the front moves every step down by one, so the position follows to stay on the
        // same step.
        --history->position;
    }
    while (history->steps.size() > history->position + 1 && OverLimits(*history)) {
        ReleaseStep(history, history->steps.back());
        history->steps.pop_back();
    }
}

// Drops the steps after the current one.
void DropRedo(HostHistory* history) {
    while (history->steps.size() > history->position + 1) {
        ReleaseStep(history, history->steps.back());
        history->steps.pop_back();
    }
}

}  // namespace

size_t HistoryBytes(const HostHistory& history) {
    // Capacities are counted rather than sizes, since reserved room takes memory too.
    size_t bytes = history.heldBytes + history.steps.capacity() * sizeof(HistoryStep);
    for (const HistoryStep& step : history.steps) {
        bytes += StringHeapBytes(step.label) + StringHeapBytes(step.file) +
                 step.objects.capacity() * sizeof(std::shared_ptr<const HostObject>);
    }
    // The table of holders: a node per entry (the entry and the link to the next) and the buckets.
    bytes += history.holders.size() * (sizeof(void*) + sizeof(std::pair<const void*, size_t>)) +
             history.holders.bucket_count() * sizeof(void*);
    return bytes;
}

size_t HistoryStepBytes(const HostHistory& history, size_t step) {
    // An empty history serves as a counter: holding just this step counts objects and parts it
    // uses more than once a single time. The label and the slot array are left out.
    HostHistory alone;
    HoldStep(&alone, history.steps[step]);
    return alone.heldBytes;
}

size_t HistoryBytesBeyond(const HostHistory& history) {
    // Everything the current step holds is also in the total, so the subtraction can't wrap. Parts
    // it shares with other steps count as its own.
    return history.steps.empty() ? 0 : HistoryBytes(history) - HistoryStepBytes(history, history.position);
}

void StartHistory(HostHistory* history, const HostDocument& document, const std::string& label) {
    history->steps.clear();
    history->holders.clear();
    history->heldBytes = 0;
    history->steps.push_back(KeepDocument(document, nullptr, label));
    // `lastId` is not reset with the rest, so a new history does not repeat the ids of the one it
    // replaces.
    history->steps.back().id = ++history->lastId;
    HoldStep(history, history->steps.back());
    history->position = 0;
}

bool RecordHistoryStep(HostHistory* history, const HostDocument& document, const std::string& label) {
    if (history->steps.empty()) {
        StartHistory(history, document, label);
        return true;
    }
    // Compared with the step the document is at, which after an undo is not the last one.
    HistoryStep step = KeepDocument(document, &history->steps[history->position], label);
    // Leaving before anything is dropped means an unchanged document keeps its redo steps and uses
    // up no id.
    if (SameStep(step, history->steps[history->position])) return false;
    step.id = ++history->lastId;
    // Clearing the redo steps first makes the new step land right after the current one: with five
    // steps and position 2, steps 3 and 4 go and the new one becomes step 3.
    DropRedo(history);
    HoldStep(history, step);
    history->steps.push_back(std::move(step));
    ++history->position;
    Trim(history);
    return true;
}

bool CanUndo(const HostHistory& history) { return history.position > 0; }

// Adding to the position instead of subtracting from the size keeps the unsigned comparison right
// when there are no steps.
bool CanRedo(const HostHistory& history) { return history.position + 1 < history.steps.size(); }

const std::string& UndoLabel(const HostHistory& history) {
    // A step's label names the change that led to it, so undo shows the current step's label and
    // redo that of the step after it.
    return CanUndo(history) ? history.steps[history.position].label : kNoLabel;
}

const std::string& RedoLabel(const HostHistory& history) {
    return CanRedo(history) ? history.steps[history.position + 1].label : kNoLabel;
}

bool UndoHistoryStep(HostHistory* history, HostDocument* document) {
    if (!CanUndo(*history)) return false;
    // A step holds the document as it was after its change, so undoing means restoring the step
    // before.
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
