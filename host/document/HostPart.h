// A part of an object (its vertices, its faces, a selection set), held
// immutably and shared by every copy of the object: the document, each step
// of the undo history, the painter's snapshot and the "before" picture hold
// one part, not one copy each, until it changes. Reading reads the part in
// place, as the container it holds; the one way to write is `edit()`, which
// first copies the part when anyone else holds it (copy on write), so that
// what others hold never changes under them.
//
// Threads: a part is written on the host's thread only, and only while no
// one else holds it; others (the painter) hold it through their own copy of
// the object and only read it. So a part whose count of holders is one is
// the writer's alone: a holder that lets go on another thread has finished
// reading it, and the acquire fence after the count makes its reads happen
// before the writes.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <utility>

template <class T>
class HostPart {
public:
    HostPart() : held(Empty()) {}
    // Replaces the part with a new one holding `value`; others keep the old one.
    HostPart& operator=(T value) {
        held = std::make_shared<T>(std::move(value));
        return *this;
    }

    const T& operator*() const { return Read(); }
    const T* operator->() const { return &Read(); }
    operator const T&() const { return Read(); }
    // The readers' common calls, so that a part reads as the container it holds.
    // Each reads through a const T, so that nothing written through them can reach what others hold.
    size_t size() const { return Read().size(); }
    bool empty() const { return Read().empty(); }
    auto begin() const { return Read().begin(); }
    auto end() const { return Read().end(); }
    template <class Index>
    decltype(auto) operator[](Index index) const {
        return Read()[index];
    }
    template <class Set = T>
    size_t count(const typename Set::key_type& key) const {
        return Read().count(key);
    }

    // The part to write: this object's own, copied first when it is shared. A reference kept past a copy of
    // the object would write into what the copy holds: take it again after the object has been copied.
    T& edit() {
        if (held.use_count() != 1) {
            held = std::make_shared<T>(*held);
        } else {
            std::atomic_thread_fence(std::memory_order_acquire);
        }
        return *held;
    }
    void reset() { held = Empty(); }  // empty, without copying what others hold
    bool sharedWith(const HostPart& other) const { return held == other.held; }  // the same part, not an equal one
    const void* identity() const { return held.get(); }                          // the same for every holder

private:
    // One empty part of each kind, shared by every object made without one, so that an object costs no
    // allocation for the parts it lacks.
    static const std::shared_ptr<T>& Empty() {
        static const std::shared_ptr<T> empty = std::make_shared<T>();
        return empty;
    }

    const T& Read() const { return *held; }

    std::shared_ptr<T> held;  // never null
};
