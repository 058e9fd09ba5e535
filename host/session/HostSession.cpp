/*
 * Keeps parents, subtree ends, global matrices and a handle-to-slot map beside the session's
 * document and answers lookups from them. Lookups enter through Hierarchy(), which works
 * everything out anew when the slot array has changed. Code that changes an object's frame must
 * then call HostFrameWritten, which marks the subtree outdated; the next matrix read inside the
 * marked range brings it up to date. The state has no lock, so calls belong on the host's thread.
 */
#include "host/session/HostSession.h"

#include "host/session/HostProgress.h"

HostSession gHostSession;
std::atomic<unsigned long> gHostProgress{0};
std::atomic<int> gHostBusy{0};

HostDocumentOpaque* HostDocumentHandle() { return reinterpret_cast<HostDocumentOpaque*>(&gHostSession.document); }

namespace {

// Compares just the array's address and length. A change of parentage that keeps both goes
// unnoticed here and needs its own HostRefreshHierarchy.
HostHierarchy& Hierarchy() {
    HostHierarchy& hierarchy = gHostSession.hierarchy;
    const std::vector<std::unique_ptr<HostObject>>& slots = gHostSession.document.objects;
    // A document put in place of the last one (by the loader or a test) is
    // worked out before its first use.
    if (hierarchy.slots != slots.data() || hierarchy.slotCount != slots.size()) HostRefreshHierarchy();
    return hierarchy;
}

bool InRange(const HostHierarchy& hierarchy, int index) { return index >= 0 && index < int(hierarchy.slotCount); }

// Brings the outdated matrices up to date when `index` is among them.
void Freshen(HostHierarchy& hierarchy, int index) {
    // With nothing outdated the range is [0, 0), so this returns for every index.
    if (index < hierarchy.staleBegin || index >= hierarchy.staleEnd) return;
    // The range is redone whole, not just `index`. Ancestors that lie before it are still current,
    // since an outdated slot is always inside it.
    HostWorkOutGlobals(gHostSession.document, hierarchy.parents, hierarchy.staleBegin, hierarchy.staleEnd,
                       &hierarchy.globals, &hierarchy.inverses);
    hierarchy.matricesWorkedOut += size_t(hierarchy.staleEnd - hierarchy.staleBegin);
    hierarchy.staleBegin = hierarchy.staleEnd = 0;
}

// Lives as long as the program, so the matrix getters can return a reference to it for an index
// out of range.
const HostMatrix kIdentity = HostIdentity();

}  // namespace

void HostRefreshHierarchy() {
    HostHierarchy& hierarchy = gHostSession.hierarchy;
    const HostDocument& document = gHostSession.document;
    const int count = int(document.objects.size());
    hierarchy.slots = document.objects.data();
    hierarchy.slotCount = document.objects.size();
    HostWorkOutParents(document, &hierarchy.parents, &hierarchy.subtreeEnds);
    hierarchy.globals.resize(count);
    hierarchy.inverses.resize(count);
    HostWorkOutGlobals(document, hierarchy.parents, 0, count, &hierarchy.globals, &hierarchy.inverses);
    hierarchy.matricesWorkedOut += size_t(count);
    hierarchy.staleBegin = hierarchy.staleEnd = 0;
    // Drops handles of objects that have left the document.
    hierarchy.indices.clear();
    hierarchy.indices.reserve(document.objects.size());
    for (int i = 0; i < count; ++i) {
        if (document.objects[i]) hierarchy.indices[document.objects[i].get()] = i;
    }
}

// A handle the document lacks costs a full refresh before the -1.
int HostSessionIndex(const HostObject* object) {
    if (!object) return -1;
    HostHierarchy& hierarchy = Hierarchy();
    auto found = hierarchy.indices.find(object);
    // An object put in a slot since the last refresh is found after one more.
    if (found == hierarchy.indices.end() || gHostSession.document.objects[found->second].get() != object) {
        HostRefreshHierarchy();
        found = hierarchy.indices.find(object);
        if (found == hierarchy.indices.end()) return -1;
    }
    return found->second;
}

int HostSessionParent(int index) {
    const HostHierarchy& hierarchy = Hierarchy();
    return InRange(hierarchy, index) ? hierarchy.parents[index] : -1;
}

// The reference points into the cache: a later refresh or recomputation can change or invalidate
// it.
const HostMatrix& HostSessionGlobal(int index) {
    HostHierarchy& hierarchy = Hierarchy();
    if (!InRange(hierarchy, index)) return kIdentity;
    Freshen(hierarchy, index);
    return hierarchy.globals[index];
}

const HostMatrix& HostSessionGlobalInverse(int index) {
    HostHierarchy& hierarchy = Hierarchy();
    if (!InRange(hierarchy, index)) return kIdentity;
    Freshen(hierarchy, index);
    return hierarchy.inverses[index];
}

void HostFrameWritten(int index) {
    HostHierarchy& hierarchy = Hierarchy();
    if (!InRange(hierarchy, index)) return;
    const int end = hierarchy.subtreeEnds[index];
    if (hierarchy.staleBegin == hierarchy.staleEnd) {
        hierarchy.staleBegin = index;
        hierarchy.staleEnd = end;
        return;
    }
    // One range covers both writes and the gap between them: subtrees [1, 3) and [6, 7) give [1,
    // 7), so slots 3 to 5 are redone needlessly but correctly.
    if (index < hierarchy.staleBegin) hierarchy.staleBegin = index;
    if (end > hierarchy.staleEnd) hierarchy.staleEnd = end;
}
