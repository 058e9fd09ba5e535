// The faces of an object, kept flat: every face's vertex indices in one
// array and where each face ends, so that a mesh of a million faces costs
// two allocations rather than a million (and a third of the memory).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

class HostFaceList {
public:
    // The vertex indices of one face, in the list's storage.
    class Face {
    public:
        Face(const int* points, int count) : points(points), count(count) {}
        size_t size() const { return size_t(count); }
        const int* begin() const { return points; }
        const int* end() const { return points + count; }
        int operator[](size_t index) const { return points[index]; }

    private:
        const int* points;  // the face's first index
        int count;          // how many points the face has
    };

    // Walks the faces in index order.
    class Iterator {
    public:
        Iterator(const HostFaceList* list, int face) : list(list), face(face) {}
        Face operator*() const { return (*list)[size_t(face)]; }
        Iterator& operator++() {
            ++face;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return face != other.face; }

    private:
        const HostFaceList* list;  // the list walked
        int face;                  // the current face's index
    };

    HostFaceList() = default;
    HostFaceList(const std::vector<std::vector<int>>& faces) {
        for (const std::vector<int>& face : faces) push_back(face);
    }
    HostFaceList(std::initializer_list<std::vector<int>> faces) {
        for (const std::vector<int>& face : faces) push_back(face);
    }

    size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    Face operator[](size_t face) const {
        const int start = face == 0 ? 0 : ends[face - 1];
        return Face(points.data() + start, ends[face] - start);
    }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, int(ends.size())); }
    const std::vector<int>& allPoints() const { return points; }  // every face's indices, face after face
    bool operator==(const HostFaceList& other) const { return ends == other.ends && points == other.points; }
    size_t heapBytes() const { return (points.capacity() + ends.capacity()) * sizeof(int); }  // beyond the list itself

    void push_back(const std::vector<int>& face) {
        points.insert(points.end(), face.begin(), face.end());
        ends.push_back(int(points.size()));
    }
    void push_back(std::initializer_list<int> face) {
        points.insert(points.end(), face.begin(), face.end());
        ends.push_back(int(points.size()));
    }
    void addPoint(int vertex) { points.push_back(vertex); }  // a point of the face being added
    void endFace() { ends.push_back(int(points.size())); }   // closes the face being added
    void reserve(size_t faces, size_t pointCount) {
        ends.reserve(faces);
        points.reserve(pointCount);
    }
    void clear() {
        points.clear();
        ends.clear();
    }

private:
    std::vector<int> points;  // vertex indices of every face, face after face
    std::vector<int> ends;    // ends[f]: one past face f's last index in points
};
