// Reading and writing the current object's local frame through the host
// model, checked on the host's call log and on the frames it ends up with.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/LocalFrame.h"
#include "geometry/Matrix.h"
#include "geometry/Rotation.h"
#include "tests/native/NativeHost.h"

namespace {

DocumentHandle Doc() { return HostDocumentHandle(); }

// Looks the slot up through the bound host table rather than in the document, so BindNativeHost
// must have run. The lookup is a host call itself, so a test that counts the whole log takes its
// handle first and clears the log after.
ObjectHandle Handle(int index) { return gHostApi.MQDoc_GetObject(Doc(), index); }

// The logged writes of MQObj_SetFloatArray, in order.
std::vector<HostCall> FrameWrites() {
    // Copies the entries, so the result stays good when the log is cleared. Codes are not
    // filtered: scaling, rotation, translation and matrix writes all count, which lets a test that
    // expects one write catch an extra one of another kind.
    std::vector<HostCall> writes;
    for (const HostCall& call : gHostSession.calls) {
        if (call.function == "MQObj_SetFloatArray") writes.push_back(call);
    }
    return writes;
}

// Gives the float's bit pattern, copied with memcpy because reading it through a uint32_t pointer
// would break the aliasing rules. Comparing patterns tells 0.0f from -0.0f, which == treats as
// equal.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class LocalFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // Binding comes first because the tests reach the host through gHostApi. The angles are a
        // global that tests change, so they are set again here; 30, 45 and 60 differ so that a
        // swapped pair would show.
        BindNativeHost();
        ResetNativeHost();
        gOrientationAngles = EulerAngles{30.0f, 45.0f, 60.0f};
    }
};

// A top-level parent and, below it, the current object.
HostObject* AddParentAndChild(HostObject** child) {
    // The default depth 0 and the child's depth 1, in this order, make slot 0 the parent of slot
    // 1. The two pointers stay valid when the list grows, since the document holds its objects
    // through unique_ptr, but ResetNativeHost ends them.
    HostObject* parent = AddObject("parent");
    *child = AddObject("child", 1);
    gHostSession.document.current = 1;
    return parent;
}

TEST_F(LocalFrame, ApplyOrientationAtTheTopWritesOnlyTheLocalRotation) {
    HostObject* object = AddObject("top");
    object->scaling = {2, 3, 4};
    object->translation = {5, 6, 7};
    gHostSession.document.current = 0;
    ApplyOrientation(Doc());
    const std::vector<HostCall> writes = FrameWrites();
    ASSERT_EQ(writes.size(), 1u) << "one frame write";
    EXPECT_EQ(writes[0].code, kLocalRotationCode) << "the write is the local rotation (0x302)";
    EXPECT_EQ(writes[0].values, (std::vector<float>{30.0f, 45.0f, 60.0f})) << "the rotation is gOrientationAngles";
    EXPECT_EQ(object->scaling.y, 3.0f) << "scaling left as it was";
    EXPECT_EQ(object->translation.z, 7.0f) << "translation left as it was";
    EXPECT_TRUE(gHostSession.errors.empty()) << "no host call refused";
}

TEST_F(LocalFrame, ApplyOrientationBelowTheTopComposesTheLocalMatrixFromGlobalParts) {
    HostObject* child = nullptr;
    AddParentAndChild(&child);
    // The old turn of -70, 12 and 5 degrees has to vanish from the result while the scaling behind
    // it is kept: the scaling comes from the global matrix and the rotation from
    // gOrientationAngles.
    child->scaling = {2.0f, 0.5f, 4.0f};
    child->rotation = {-70.0f, 12.0f, 5.0f};
    child->translation = {1.0f, -2.0f, 3.0f};
    // With the identity as the parent's frame, rows 0..2 are the rotation's
    // rows scaled by the global scaling the host reports.
    const Point3 s = MatrixScaling(GlobalMatrix(Doc(), Handle(1)));
    gHostSession.calls.clear();
    ApplyOrientation(Doc());
    const std::vector<HostCall> writes = FrameWrites();
    ASSERT_EQ(writes.size(), 1u) << "one frame write";
    ASSERT_EQ(writes[0].code, kLocalMatrixCode) << "the write is the whole local matrix (0x304)";
    ASSERT_EQ(writes[0].values.size(), 16u) << "sixteen floats";
    EXPECT_NEAR(s.x, 2.0f, 1e-6) << "global X scaling read back";
    EXPECT_NEAR(s.y, 0.5f, 1e-6) << "global Y scaling read back";
    EXPECT_NEAR(s.z, 4.0f, 1e-6) << "global Z scaling read back";
    const Matrix4 r = RotationMatrix(gOrientationAngles);
    const float scale[3] = {s.x, s.y, s.z};
    const std::vector<float>& m = writes[0].values;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Matrices are stored row by row: row 1, column 2 is m[6], here s.y times r.m[6]. The
            // product of two floats is exact in double, so the cast rounds once and the result can
            // be compared exactly.
            EXPECT_EQ(m[4 * row + column], float(double(scale[row]) * r.m[4 * row + column]))
                << "element " << row << "," << column << " is the scaled rotation";
        }
        EXPECT_EQ(Bits(m[4 * row + 3]), 0u) << "column 3 of row " << row << " is 0";
    }
    // The parent keeps its default frame, so the child's global position is its local translation
    // (1, -2, 3), and neither the scaling nor the new turn may touch it.
    EXPECT_EQ(m[12], 1.0f) << "row 3 is the global position: x";
    EXPECT_EQ(m[13], -2.0f) << "row 3 is the global position: y";
    EXPECT_EQ(m[14], 3.0f) << "row 3 is the global position: z";
    EXPECT_EQ(m[15], 1.0f) << "element 15 is 1";
    EXPECT_EQ(CountCalls("MQObj_SetFloatArray", kLocalRotationCode), 0) << "no separate rotation write";
    EXPECT_TRUE(gHostSession.errors.empty()) << "the top-level parent's missing parent is never handed to the host";
}

TEST_F(LocalFrame, SetWorldOrientationTwiceKeepsOnlyTheSecondTurn) {
    // Under a turned, scaled and moved parent, so the parent's inverse matters.
    HostObject* child = nullptr;
    HostObject* parent = AddParentAndChild(&child);
    // The scaling below is the same on all three axes, so that turning the child beneath it causes
    // no shear and the global matrix can be split back into one scaling and one rotation.
    parent->rotation = {20.0f, -35.0f, 10.0f};
    parent->scaling = {1.5f, 1.5f, 1.5f};
    parent->translation = {4.0f, 0.0f, -3.0f};
    child->translation = {1.0f, 2.0f, 3.0f};
    const HostMatrix globalBefore = HostGlobalMatrix(gHostSession.document, 1);
    gOrientationAngles = {100.0f, 20.0f, -40.0f};
    SetWorldOrientation(Doc());
    // Had the second call turned the object on from the first, the global angles would be a mix of
    // both; the checks expect -15, 60 and 25 alone.
    gOrientationAngles = {-15.0f, 60.0f, 25.0f};
    SetWorldOrientation(Doc());
    const HostMatrix globalAfter = HostGlobalMatrix(gHostSession.document, 1);
    Point3 scaling, translation;
    EulerAngles rotation;
    HostDecompose(globalAfter, &scaling, &rotation, &translation);
    EXPECT_NEAR(rotation.yaw, -15.0f, 1e-3) << "global yaw is the second call's";
    EXPECT_NEAR(rotation.pitch, 60.0f, 1e-3) << "global pitch is the second call's";
    EXPECT_NEAR(rotation.roll, 25.0f, 1e-3) << "global roll is the second call's";
    for (int axis = 0; axis < 3; ++axis) {
        // Indexes x, y and z as three consecutive floats. The child's own scaling is 1, so its
        // global scaling is the parent's 1.5.
        EXPECT_NEAR((&scaling.x)[axis], 1.5f, 1e-5) << "global scaling kept on axis " << axis;
        EXPECT_NEAR(globalAfter.m[12 + axis], globalBefore.m[12 + axis], 1e-5) << "global position kept on axis " << axis;
    }
    EXPECT_EQ(CountCalls("MQObj_SetFloatArray", kLocalMatrixCode), 2) << "one local matrix per call";
    EXPECT_TRUE(gHostSession.errors.empty()) << "no host call refused";
}

TEST_F(LocalFrame, ComposeLocalMatrixSetsThePositionAfterTheTurnThenAppliesTheParent) {
    // An inverse that only moves, by (10, 20, 30), leaves the turned and scaled rows as they are
    // and makes the order of the steps visible in row 3.
    Matrix4 parentInverse = Identity();
    parentInverse.m[12] = 10.0f;
    parentInverse.m[13] = 20.0f;
    parentInverse.m[14] = 30.0f;
    const Matrix4 l = ComposeLocalMatrix({2, 2, 2}, {90.0f, 0.0f, 0.0f}, {1, 2, 3}, parentInverse);
    // 1 + 10 = 11. Scaling the position first would give 2 + 10 = 12, and turning it first would
    // give 3 + 10 = 13, since a yaw of 90 carries Z to X.
    EXPECT_EQ(l.m[12], 11.0f) << "position x neither scaled nor turned, then moved by the parent's inverse";
    EXPECT_EQ(l.m[13], 22.0f) << "position y";
    EXPECT_EQ(l.m[14], 33.0f) << "position z";
    // Row 0 is where the X axis ends up: (0, 0, -1) times 2, so the -2 stands in column 2.
    EXPECT_EQ(l.m[2], -2.0f) << "X axis turned to -Z and scaled by 2";
    EXPECT_EQ(l.m[8], 2.0f) << "Z axis turned to +X and scaled by 2";
    EXPECT_EQ(l.m[15], 1.0f) << "element 15 is 1";
    const Matrix4 again = ComposeLocalMatrix({2, 2, 2}, {90.0f, 0.0f, 0.0f}, {1, 2, 3}, parentInverse);
    EXPECT_EQ(std::memcmp(&again, &l, sizeof l), 0) << "a second composition is bit for bit the same";
}

// MoveLocalOrigin: (parent's frame, point) -> the local translation that puts the origin there.
struct OriginCase {
    const char* name;      // the parent
    EulerAngles rotation;  // parent's rotation
    Point3 scaling;        // parent's scaling
    Point3 translation;    // parent's translation
};

TEST_F(LocalFrame, MoveLocalOriginPutsTheOriginAtTheGlobalPoint) {
    const Point3 p = {3.5f, -1.25f, 8.0f};
    // clang-format off
    const OriginCase cases[] = {
        {"parent only translated", {0, 0, 0}, {1, 1, 1}, {10.0f, -4.0f, 0.5f}},
        {"parent turned, scaled and translated", {30.0f, -45.0f, 75.0f}, {2.0f, 0.5f, 3.0f}, {10.0f, -4.0f, 0.5f}},
    };
    // clang-format on
    for (const OriginCase& c : cases) {
        // Starts each case with an empty document. Otherwise the new pair would take slots 2 and 3
        // while Handle(1) still named the first case's child.
        ResetNativeHost();
        HostObject* child = nullptr;
        HostObject* parent = AddParentAndChild(&child);
        parent->rotation = c.rotation;
        parent->scaling = c.scaling;
        parent->translation = c.translation;
        MoveLocalOrigin(Doc(), Handle(1), p);
        const std::vector<HostCall> writes = FrameWrites();
        ASSERT_EQ(writes.size(), 1u) << c.name << ": one frame write";
        EXPECT_EQ(writes[0].code, kLocalTranslationCode) << c.name << ": the write is the local translation (0x303)";
        // Checks the outcome and not the numbers written: the host works out the child's global
        // matrix from the parent's frame and the new local translation, and its row 3 has to be p.
        const HostMatrix global = HostGlobalMatrix(gHostSession.document, 1);
        EXPECT_NEAR(global.m[12], p.x, 1e-5) << c.name << ": global origin x is p.x";
        EXPECT_NEAR(global.m[13], p.y, 1e-5) << c.name << ": global origin y is p.y";
        EXPECT_NEAR(global.m[14], p.z, 1e-5) << c.name << ": global origin z is p.z";
        EXPECT_TRUE(gHostSession.errors.empty()) << c.name << ": no host call refused";
    }
    // A parent only translated by T gives p - T bit for bit.
    ResetNativeHost();
    HostObject* child = nullptr;
    AddParentAndChild(&child)->translation = {10.0f, -4.0f, 0.5f};
    MoveLocalOrigin(Doc(), Handle(1), p);
    // The differences are -6.5, 2.75 and 7.5, which a float holds exactly, so nothing may be lost
    // on the way through the parent's inverse.
    EXPECT_EQ(Bits(child->translation.x), Bits(3.5f - 10.0f)) << "p.x - T.x";
    EXPECT_EQ(Bits(child->translation.y), Bits(-1.25f + 4.0f)) << "p.y - T.y";
    EXPECT_EQ(Bits(child->translation.z), Bits(8.0f - 0.5f)) << "p.z - T.z";
}

TEST_F(LocalFrame, MoveLocalOriginAtTheTopSetsThePointItself) {
    HostObject* top = AddObject("top");
    // Starts away from the origin: if p were added instead of set, x would come out as 4.5.
    top->translation = {1, 1, 1};
    MoveLocalOrigin(Doc(), Handle(0), {3.5f, -1.25f, 8.0f});
    EXPECT_EQ(top->translation.x, 3.5f) << "local translation x is p.x";
    EXPECT_EQ(top->translation.y, -1.25f) << "local translation y is p.y";
    EXPECT_EQ(top->translation.z, 8.0f) << "local translation z is p.z";
    EXPECT_EQ(CountCalls("MQDoc_GetParentObject"), 0) << "no parent asked for at depth 0";
}

TEST_F(LocalFrame, ParentInverseOfATopLevelObjectIsTheIdentityWithoutAskingTheHost) {
    // The object has a translation of its own, so an inverse taken of the object instead of its
    // parent would differ from the identity.
    AddObject("top")->translation = {5, 6, 7};
    const Matrix4 m = ParentInverseMatrix(Doc(), Handle(0));
    const Matrix4 identity = Identity();
    EXPECT_EQ(std::memcmp(&m, &identity, sizeof m), 0) << "the identity, bit for bit";
    EXPECT_EQ(CountCalls("MQDoc_GetGlobalInverseMatrix"), 0) << "no inverse asked for a missing parent";
    EXPECT_TRUE(gHostSession.errors.empty()) << "no missing object handed to the host";
}

TEST_F(LocalFrame, ParentInverseOfAChildIsTheParentsInverseGlobalMatrix) {
    HostObject* child = nullptr;
    AddParentAndChild(&child)->translation = {10.0f, -4.0f, 0.5f};
    const Matrix4 m = ParentInverseMatrix(Doc(), Handle(1));
    EXPECT_EQ(m.m[12], -10.0f) << "the parent's inverse moves back by its translation: x";
    EXPECT_EQ(m.m[13], 4.0f) << "y";
    EXPECT_EQ(m.m[14], -0.5f) << "z";
    ASSERT_EQ(CountCalls("MQDoc_GetGlobalInverseMatrix"), 1) << "one inverse asked for";
    for (const HostCall& call : gHostSession.calls) {
        if (call.function == "MQDoc_GetGlobalInverseMatrix") {
            // The log names objects by slot: 0 is the parent, and 1 would be the child itself.
            EXPECT_EQ(call.object, 0) << "asked of the parent";
        }
    }
}

// One frame operation and the host call it must make.
struct HostCallCase {
    const char* name;           // the operation
    // A plain function pointer, so the lambdas below can't capture; the values they check are
    // written out in them.
    void (*run)(ObjectHandle);  // runs it on object 0
    const char* function;       // the one host function called
    int code;                   // with this code
    std::vector<float> values;  // and these floats passed in (none for a read)
};

TEST_F(LocalFrame, EachFrameOperationIsOneHostCallWithItsCode) {
    // clang-format off
    const HostCallCase cases[] = {
        {"GetLocalScaling", [](ObjectHandle o) { EXPECT_EQ(GetLocalScaling(o).y, 3.0f) << "the local Y scaling"; },
         "MQObj_GetFloatArray", kLocalScalingCode, {}},
        {"SetLocalScaling", [](ObjectHandle o) { SetLocalScaling(o, {4, 5, 6}); }, "MQObj_SetFloatArray",
         kLocalScalingCode, {4, 5, 6}},
        {"SetLocalRotation", [](ObjectHandle o) { SetLocalRotation(o, {10, 20, 30}); }, "MQObj_SetFloatArray",
         kLocalRotationCode, {10, 20, 30}},
        {"SetLocalTranslation", [](ObjectHandle o) { SetLocalTranslation(o, {-1, -2, -3}); }, "MQObj_SetFloatArray",
         kLocalTranslationCode, {-1, -2, -3}},
        {"SetLocalMatrix", [](ObjectHandle o) { SetLocalMatrix(o, Identity()); }, "MQObj_SetFloatArray",
         kLocalMatrixCode, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"ObjectDepth", [](ObjectHandle o) { EXPECT_EQ(ObjectDepth(o), 0) << "a top-level object"; },
         "MQObj_GetIntValue", kObjectDepthCode, {}},
        {"MatrixScaling", [](ObjectHandle) { EXPECT_NEAR(MatrixScaling(Identity()).x, 1.0f, 1e-7) << "unit scaling"; },
         "MQMatrix_FloatValue", kMatrixScalingCode, {}},
        {"MatrixRotation",
         [](ObjectHandle) {
             // RotationMatrix runs inside the counted stretch, so it has to work without a host
             // call for the log to hold the one read.
             EXPECT_NEAR(MatrixRotation(RotationMatrix({10, 20, 30})).pitch, 20.0f, 1e-4) << "the pitch read back";
         },
         "MQMatrix_FloatValue", kMatrixRotationCode, {}},
        {"MatrixTranslation",
         [](ObjectHandle) {
             Matrix4 m = Identity();
             m.m[13] = 7.0f;
             EXPECT_EQ(MatrixTranslation(m).y, 7.0f) << "the translation row read back";
         },
         "MQMatrix_FloatValue", kMatrixTranslationCode, {}},
    };
    // clang-format on
    for (const HostCallCase& c : cases) {
        ResetNativeHost();
        AddObject("top")->scaling = {2, 3, 4};
        const ObjectHandle object = Handle(0);
        gHostSession.calls.clear();
        c.run(object);
        ASSERT_EQ(gHostSession.calls.size(), 1u) << c.name << ": one host call";
        const HostCall& call = gHostSession.calls[0];
        EXPECT_EQ(call.function, c.function) << c.name << ": the host function";
        EXPECT_EQ(call.code, c.code) << c.name << ": the code";
        // Holds what the caller passes to the host, so for the reads the list is empty although
        // floats come back.
        EXPECT_EQ(call.values, c.values) << c.name << ": the floats passed in";
        EXPECT_TRUE(gHostSession.errors.empty()) << c.name << ": no host call refused";
    }
}

TEST_F(LocalFrame, NoCurrentObjectMeansNothingIsWrittenOrHandedToTheHost) {
    AddEmptySlot();
    // Three ways to have no object: no current index, the empty slot 0, and an index past the one
    // slot there is.
    for (int current : {-1, 0, 5}) {
        gHostSession.document.current = current;
        ApplyOrientation(Doc());
        SetWorldOrientation(Doc());
    }
    EXPECT_EQ(CountCalls("MQObj_SetFloatArray"), 0) << "no frame written";
    EXPECT_TRUE(gHostSession.errors.empty()) << "no missing object handed to the host";
}

// AimYAxis: direction -> gOrientationAngles afterwards, from (11, 22, 33).
struct AimCase {
    const char* name;
    Point3 direction;
    EulerAngles expected;
};

TEST_F(LocalFrame, AimYAxisKeepsOnlyTheYawThatAVerticalDirectionLeavesOpen) {
    // clang-format off
    const AimCase cases[] = {
        {"straight up keeps the yaw, pitch and roll 0", {0, 1, 0}, {11, 0, 0}},
        {"straight down keeps the yaw, pitch 180, roll 0", {0, -1, 0}, {11, 180, 0}},
        {"along +X: yaw and pitch 90, roll 0", {1, 0, 0}, {90, 90, 0}},
    };
    // clang-format on
    for (const AimCase& c : cases) {
        // Starts from three different nonzero angles, so a kept yaw (11) can be told from a yaw
        // set to 0, and a pitch or roll left at 22 or 33 shows.
        gOrientationAngles = {11, 22, 33};
        const EulerAngles returned = AimYAxis(c.direction);
        EXPECT_EQ(gOrientationAngles.yaw, c.expected.yaw) << c.name << ": yaw";
        EXPECT_EQ(gOrientationAngles.pitch, c.expected.pitch) << c.name << ": pitch";
        EXPECT_EQ(gOrientationAngles.roll, c.expected.roll) << c.name << ": roll";
        EXPECT_EQ(std::memcmp(&returned, &gOrientationAngles, sizeof returned), 0) << c.name << ": returns the new value";
    }
    EXPECT_TRUE(gHostSession.calls.empty()) << "aiming calls no host function";
}

}  // namespace
