/*
 * Does the matrix arithmetic of the document and works out its hierarchy, which is stored only as
 * a depth per slot. Local frames become matrices, and each global is the local times the parent's
 * global, with row vectors and the translation in elements 12 to 14. Single look-ups search
 * backwards from a slot, while the whole-document passes first find all parents and then fill the
 * globals in index order, relying on a parent standing before its children. Empty slots get no
 * parent and an identity matrix.
 */
#include "host/document/HostDocument.h"

#include <cmath>

namespace {

const double kHostPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kHostPi / 180.0; }
double Degrees(double radians) { return radians * 180.0 / kHostPi; }

}  // namespace

HostMatrix HostIdentity() {
    HostMatrix r = {};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0;
    return r;
}

HostMatrix HostMultiply(const HostMatrix& a, const HostMatrix& b) {
    // The sums go into a separate matrix, so the caller may assign the result to one of the
    // arguments, as the global matrix walk does.
    HostMatrix r = {};
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += a.m[4 * i + k] * b.m[4 * k + j];
            r.m[4 * i + j] = sum;
        }
    }
    return r;
}

HostMatrix HostRotationMatrix(double yawDegrees, double pitchDegrees, double rollDegrees) {
    const double y = Radians(yawDegrees), x = Radians(pitchDegrees), z = Radians(rollDegrees);
    const double sY = std::sin(y), cY = std::cos(y), sX = std::sin(x), cX = std::cos(x);
    const double sZ = std::sin(z), cZ = std::cos(z);
    HostMatrix r = HostIdentity();
    // The product written out. With a yaw of 90 and no pitch or roll, the third row becomes (1, 0,
    // 0), so the Z axis turns to +X. HostDecompose reads the angles back from elements 1, 5, 8, 9
    // and 10, so a change of rotation order must be made in both.
    r.m[0] = cY * cZ + sY * sX * sZ;
    r.m[1] = cX * sZ;
    r.m[2] = cY * sX * sZ - sY * cZ;
    r.m[4] = sY * sX * cZ - cY * sZ;
    r.m[5] = cX * cZ;
    r.m[6] = cY * sX * cZ + sY * sZ;
    r.m[8] = sY * cX;
    r.m[9] = -sX;
    r.m[10] = cY * cX;
    return r;
}

HostMatrix HostLocalMatrix(const HostObject& object) {
    HostMatrix r = HostRotationMatrix(object.rotation.yaw, object.rotation.pitch, object.rotation.roll);
    const double s[3] = {object.scaling.x, object.scaling.y, object.scaling.z};
    for (int row = 0; row < 3; ++row) {
        // Scaling whole rows puts the scaling before the rotation for row vectors; scaling columns
        // would stretch along the parent's axes instead.
        for (int column = 0; column < 3; ++column) r.m[4 * row + column] *= s[row];
    }
    r.m[12] = object.translation.x;
    r.m[13] = object.translation.y;
    r.m[14] = object.translation.z;
    return r;
}

HostMatrix HostInverse(const HostMatrix& m) {
    // Cofactors of the 3x3 part over its determinant, which must not be zero. The fourth column is
    // taken to be (0, 0, 0, 1) and is not read.
    const double* a = m.m;
    const double det =
        a[0] * (a[5] * a[10] - a[6] * a[9]) - a[1] * (a[4] * a[10] - a[6] * a[8]) + a[2] * (a[4] * a[9] - a[5] * a[8]);
    HostMatrix r = HostIdentity();
    r.m[0] = (a[5] * a[10] - a[6] * a[9]) / det;
    r.m[1] = (a[2] * a[9] - a[1] * a[10]) / det;
    r.m[2] = (a[1] * a[6] - a[2] * a[5]) / det;
    r.m[4] = (a[6] * a[8] - a[4] * a[10]) / det;
    r.m[5] = (a[0] * a[10] - a[2] * a[8]) / det;
    r.m[6] = (a[2] * a[4] - a[0] * a[6]) / det;
    r.m[8] = (a[4] * a[9] - a[5] * a[8]) / det;
    r.m[9] = (a[1] * a[8] - a[0] * a[9]) / det;
    r.m[10] = (a[0] * a[5] - a[1] * a[4]) / det;
    for (int column = 0; column < 3; ++column) {
        // The inverse translation is the negated translation passed through the inverted 3x3 part.
        // With scaling 2 and translation 6 it is -(6 * 0.5) = -3, so 8, the image of 1, goes back
        // to 8 * 0.5 - 3 = 1.
        r.m[12 + column] = -(a[12] * r.m[column] + a[13] * r.m[4 + column] + a[14] * r.m[8 + column]);
    }
    return r;
}

void HostDecompose(const HostMatrix& m, Point3* scaling, EulerAngles* rotation, Point3* translation) {
    double rows[3][3];
    double length[3];
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) rows[row][column] = m.m[4 * row + column];
        // Local matrices scale their rows, so a row's length is the scaling of that axis.
        length[row] = std::sqrt(rows[row][0] * rows[row][0] + rows[row][1] * rows[row][1] + rows[row][2] * rows[row][2]);
    }
    const double det = rows[0][0] * (rows[1][1] * rows[2][2] - rows[1][2] * rows[2][1]) -
                       rows[0][1] * (rows[1][0] * rows[2][2] - rows[1][2] * rows[2][0]) +
                       rows[0][2] * (rows[1][0] * rows[2][1] - rows[1][1] * rows[2][0]);
    // A reflection has no rotation: it shows as a negative X scaling.
    if (det < 0.0) length[0] = -length[0];
    for (int row = 0; row < 3; ++row) {
        // A row scaled to nothing has no direction; it stays zero rather than being divided by
        // zero.
        if (length[row] == 0.0) continue;
        for (int column = 0; column < 3; ++column) rows[row][column] /= length[row];
    }
    // Rounding can leave the element slightly beyond 1, where asin would give NaN.
    const double sinPitch = std::fmax(-1.0, std::fmin(1.0, -rows[2][1]));
    const double pitch = std::asin(sinPitch);
    double yaw, roll;
    if (std::fabs(std::cos(pitch)) > 1e-9) {
        yaw = std::atan2(rows[2][0], rows[2][2]);
        roll = std::atan2(rows[0][1], rows[1][1]);
    } else {
        // Pitch at +-90 degrees couples yaw and roll: put the whole turn in the yaw.
        yaw = std::atan2(-rows[0][2], rows[0][0]);
        // With roll 0 the first row is (cos yaw, 0, -sin yaw), which is what the yaw above is read
        // from.
        roll = 0.0;
    }
    if (scaling) *scaling = Point3{float(length[0]), float(length[1]), float(length[2])};
    if (rotation) *rotation = EulerAngles{float(Degrees(yaw)), float(Degrees(pitch)), float(Degrees(roll))};
    if (translation) *translation = Point3{float(m.m[12]), float(m.m[13]), float(m.m[14])};
}

int HostParentIndex(const HostDocument& document, int index) {
    if (index < 0 || index >= int(document.objects.size()) || !document.objects[index]) return -1;
    const int depth = document.objects[index]->depth;
    // The first shallower object going backwards is the parent. For depths 0, 1, 2, 1 the search
    // from slot 3 passes slots 2 and 1, which are not shallower, and returns 0.
    for (int i = index - 1; i >= 0; --i) {
        const HostObject* candidate = document.objects[i].get();
        if (!candidate) continue;
        if (candidate->depth < depth) return i;
    }
    return -1;
}

HostMatrix HostGlobalMatrix(const HostDocument& document, int index) {
    if (index < 0 || index >= int(document.objects.size()) || !document.objects[index]) return HostIdentity();
    // Up the chain to the top, then down again: local * parent's global at
    // each step. Each search starts where the last one ended, so the walk
    // costs one pass over the earlier slots.
    std::vector<int> chain;
    for (int i = index; i >= 0; i = HostParentIndex(document, i)) chain.push_back(i);
    HostMatrix global = HostLocalMatrix(*document.objects[chain.back()]);
    // The chain runs from the object up to its top ancestor, whose global is its local. The
    // decrement in the test makes the first index used size - 2, and a chain of one skips the
    // loop.
    for (size_t k = chain.size() - 1; k-- > 0;)
        global = HostMultiply(HostLocalMatrix(*document.objects[chain[k]]), global);
    return global;
}

// Walks the slots once with the chain of open ancestors (depths strictly
// rising): an object closes every open one at its depth or deeper, and the
// one left on top is its parent. An object's subtree ends where it is closed.
void HostWorkOutParents(const HostDocument& document, std::vector<int>* parents, std::vector<int>* subtreeEnds) {
    const int count = int(document.objects.size());
    parents->assign(count, -1);
    // Objects still open when the walk ends keep this value, as their subtrees reach the last
    // slot. Depths 0, 1, 2, 1 give parents -1, 0, 1, 0 and ends 4, 3, 3, 4.
    subtreeEnds->assign(count, count);
    std::vector<int> open;
    for (int i = 0; i < count; ++i) {
        const HostObject* object = document.objects[i].get();
        // An empty slot closes nothing, so a subtree can span it. It is not put on the stack
        // either, which lets the loop below dereference every open slot.
        if (!object) {
            (*subtreeEnds)[i] = i + 1;
            continue;
        }
        while (!open.empty() && document.objects[open.back()]->depth >= object->depth) {
            (*subtreeEnds)[open.back()] = i;
            open.pop_back();
        }
        (*parents)[i] = open.empty() ? -1 : open.back();
        open.push_back(i);
    }
}

// The global matrices of slots [begin, end) from their local frames and
// their parents' globals, in index order: a parent comes before its children.
void HostWorkOutGlobals(const HostDocument& document, const std::vector<int>& parents, int begin, int end,
                        std::vector<HostMatrix>* globals, std::vector<HostMatrix>* inverses) {
    // The output vectors must already have a place for each slot, since they are written by index.
    // Passing a slot and its subtree end refreshes just that branch, provided the globals above it
    // are current.
    for (int i = begin; i < end; ++i) {
        const HostObject* object = document.objects[i].get();
        if (!object) {
            (*globals)[i] = HostIdentity();
        } else {
            const HostMatrix local = HostLocalMatrix(*object);
            (*globals)[i] = parents[i] < 0 ? local : HostMultiply(local, (*globals)[parents[i]]);
        }
        if (inverses) (*inverses)[i] = object ? HostInverse((*globals)[i]) : HostIdentity();
    }
}

std::vector<int> HostParentIndices(const HostDocument& document) {
    std::vector<int> parents, subtreeEnds;
    HostWorkOutParents(document, &parents, &subtreeEnds);
    return parents;
}

std::vector<HostMatrix> HostGlobalMatrices(const HostDocument& document) {
    const std::vector<int> parents = HostParentIndices(document);
    std::vector<HostMatrix> globals(parents.size());
    HostWorkOutGlobals(document, parents, 0, int(parents.size()), &globals, nullptr);
    return globals;
}

HostDocument CopyDocument(const HostDocument& document) {
    HostDocument copy;
    copy.current = document.current;
    for (const std::unique_ptr<HostObject>& object : document.objects) {
        // The slots are owning pointers, so each object is cloned. Empty ones stay as null to keep
        // the indices, `current` among them, valid.
        copy.objects.push_back(object ? std::make_unique<HostObject>(*object) : nullptr);
    }
    return copy;
}
