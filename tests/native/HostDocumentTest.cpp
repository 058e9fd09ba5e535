// The bundled host's document model on deep and wide documents: parents,
// subtrees and global matrices worked out once per document state, in one
// pass without recursion, and kept up to date by the plug-in's frame writes;
// the parts of an object shared by its copies and copied by the first write.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "commands/CenterCommand.h"
#include "commands/SimpleCommand.h"
#include "host/document/HostHistory.h"
#include "host/document/HostSelection.h"
#include "host/session/HostFunctions.h"
#include "host/session/HostSession.h"
#include "interface/HostApi.h"
#include "plugin/PlatformUi.h"
#include "tests/native/NativeHost.h"

namespace {

DocumentHandle Doc() { return reinterpret_cast<DocumentHandle>(HostDocumentHandle()); }

ObjectHandle Handle(int index) { return reinterpret_cast<ObjectHandle>(gHostSession.document.objects[index].get()); }

// `levels` objects, each the child of the one before, each a step of 1 up
// its parent's Y axis; the root turned by 90 degrees of yaw so that the
// chain leans along the root's turned axes. The deepest object holds a
// selected triangle and is current.
void BuildChain(int levels) {
    for (int i = 0; i < levels; ++i) {
        HostObject* object = AddObject("level" + std::to_string(i), i);
        object->translation = Point3{0, 1, 0};
    }
    gHostSession.document.objects[0]->rotation = EulerAngles{90, 0, 0};
    HostObject* deepest = gHostSession.document.objects.back().get();
    deepest->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    deepest->faces = {{0, 1, 2}};
    deepest->selectedFaces = {0};
    gHostSession.document.current = levels - 1;
}

Matrix4 GlobalThroughHost(int index) {
    Matrix4 m;
    gHostApi.MQDoc_GetGlobalMatrix(Doc(), Handle(index), &m);
    return m;
}

void ExpectMatrixIs(const Matrix4& got, const HostMatrix& want, const std::string& what) {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(got.m[i], float(want.m[i])) << what << ", element " << i;
}

class HostDocumentModel : public ::testing::Test {
protected:
    void SetUp() override {
        BindNativeHost();
        ResetNativeHost();
    }
};

TEST_F(HostDocumentModel, ParentsFollowTheDepthsAcrossJumpsAndEmptySlots) {
    // depth:  0  1  3  null  2  1  0  2
    for (const int depth : {0, 1, 3, -1, 2, 1, 0, 2}) {
        if (depth < 0) {
            AddEmptySlot();
        } else {
            AddObject("d" + std::to_string(depth), depth)->translation = Point3{1, 0, 0};
        }
    }
    const std::vector<int> expected = {-1, 0, 1, -1, 1, 0, -1, 6};
    EXPECT_EQ(HostParentIndices(gHostSession.document), expected) << "the nearest earlier object higher up";
    HostRefreshHierarchy();
    for (int i = 0; i < int(expected.size()); ++i) {
        EXPECT_EQ(HostParentIndex(gHostSession.document, i), expected[i]) << "the one-slot search agrees, slot " << i;
        EXPECT_EQ(HostSessionParent(i), expected[i]) << "the session's hierarchy agrees, slot " << i;
        if (!gHostSession.document.objects[i]) continue;
        const ObjectHandle parent = gHostApi.MQDoc_GetParentObject(Doc(), Handle(i));
        EXPECT_EQ(parent, expected[i] < 0 ? nullptr : Handle(expected[i])) << "MQDoc_GetParentObject, slot " << i;
    }
    // The object at depth 3 sits three steps of 1 from the origin: its
    // parent chain is 1 and 0, the jump from 1 to 3 skips no ancestor.
    EXPECT_EQ(HostSessionGlobal(2).m[12], 3.0) << "global translation of the depth-3 object";
    EXPECT_EQ(HostSessionGlobal(3).m[0], 1.0) << "an empty slot answers the identity";
    EXPECT_EQ(HostSessionGlobal(99).m[12], 0.0) << "a slot beyond the document answers the identity";
}

TEST_F(HostDocumentModel, DeepChainIsWorkedOutOnceAndEachAnswerCostsNoWalk) {
    const int levels = 10000;
    BuildChain(levels);
    const std::vector<HostMatrix> globals = HostGlobalMatrices(gHostSession.document);
    ASSERT_EQ(globals.size(), size_t(levels)) << "one global per slot";
    // The root's yaw of 90 turns its Y axis nowhere: every step goes up Y.
    EXPECT_EQ(globals[levels - 1].m[13], double(levels)) << "the deepest object stands `levels` steps up";
    for (const int index : {0, 1, levels / 2, levels - 1}) {
        const HostMatrix single = HostGlobalMatrix(gHostSession.document, index);
        for (int e = 0; e < 16; ++e) {
            EXPECT_EQ(single.m[e], globals[index].m[e]) << "one object's walk and the one pass agree, level " << index;
        }
    }

    const size_t before = gHostSession.hierarchy.matricesWorkedOut;
    gHostApi.MQDoc_Compact(Doc());
    EXPECT_EQ(gHostSession.hierarchy.matricesWorkedOut - before, size_t(levels)) << "Compact works each slot out once";
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < levels; i += 97) {
            ExpectMatrixIs(GlobalThroughHost(i), globals[i], "MQDoc_GetGlobalMatrix, level " + std::to_string(i));
            EXPECT_EQ(gHostApi.MQDoc_GetParentObject(Doc(), Handle(i)), i == 0 ? nullptr : Handle(i - 1))
                << "MQDoc_GetParentObject, level " << i;
        }
    }
    EXPECT_EQ(gHostSession.hierarchy.matricesWorkedOut - before, size_t(levels))
        << "reads answer from what Compact worked out";

    // The whole Simple command on the deepest object: one Compact, one
    // frame write, the rest read from the hierarchy.
    const size_t beforeCommand = gHostSession.hierarchy.matricesWorkedOut;
    EXPECT_EQ(RunSimpleCommand(Doc()), 1) << "aimed along the face normal: " << DocumentSnapshot().substr(0, 200);
    EXPECT_TRUE(gHostSession.errors.empty()) << gHostSession.errors.front();
    EXPECT_LE(gHostSession.hierarchy.matricesWorkedOut - beforeCommand, size_t(levels) + 1)
        << "the Compact's pass and the deepest object's own update";
    const HostMatrix aimed = HostGlobalMatrix(gHostSession.document, levels - 1);
    ExpectMatrixIs(GlobalThroughHost(levels - 1), aimed, "the written frame, read back through the host");
    EXPECT_NEAR(aimed.m[13], double(levels), 1e-2) << "the origin stays where it was";
}

TEST_F(HostDocumentModel, FrameWriteOutdatesExactlyTheWrittenSubtree) {
    // Two chains of 3000 under one root, then a second top-level object.
    AddObject("root", 0);
    for (int chain = 0; chain < 2; ++chain) {
        for (int i = 0; i < 3000; ++i) AddObject("c" + std::to_string(chain), 1 + i)->translation = Point3{0, 1, 0};
    }
    AddObject("other", 0)->translation = Point3{5, 0, 0};
    const int firstChain = 1, secondChain = 3001, other = 6001;
    gHostApi.MQDoc_Compact(Doc());

    const size_t before = gHostSession.hierarchy.matricesWorkedOut;
    const float lifted[3] = {0, 0, 7};
    gHostApi.MQObj_SetFloatArray(Handle(secondChain), kLocalTranslationCode, lifted);
    EXPECT_EQ(gHostSession.hierarchy.matricesWorkedOut, before) << "a write works nothing out by itself";
    EXPECT_EQ(GlobalThroughHost(firstChain + 2999).m[13], 3000.0f) << "the first chain is untouched";
    EXPECT_EQ(GlobalThroughHost(other).m[12], 5.0f) << "the next top-level object is untouched";
    EXPECT_EQ(gHostSession.hierarchy.matricesWorkedOut, before) << "reads outside the written subtree work nothing out";
    const Matrix4 tip = GlobalThroughHost(secondChain + 2999);
    EXPECT_EQ(tip.m[13], 2999.0f) << "the second chain's tip: one step fewer up Y";
    EXPECT_EQ(tip.m[14], 7.0f) << "the second chain's tip follows its lifted head";
    EXPECT_EQ(gHostSession.hierarchy.matricesWorkedOut - before, 3000u) << "the written subtree, worked out once";
    Matrix4 inverse;
    gHostApi.MQDoc_GetGlobalInverseMatrix(Doc(), Handle(secondChain + 2999), &inverse);
    EXPECT_EQ(inverse.m[14], -7.0f) << "the inverse follows the write too";
    ExpectMatrixIs(tip, HostGlobalMatrix(gHostSession.document, secondChain + 2999), "the walk agrees");
}

TEST_F(HostDocumentModel, WideDocumentLooksUpEveryHandleByItsIndex) {
    const int count = 100000;
    for (int i = 0; i < count; ++i) AddObject("o" + std::to_string(i))->translation = Point3{float(i), 0, 0};
    gHostApi.MQDoc_Compact(Doc());
    for (const int index : {0, 1, count / 3, count - 1}) {
        gHostSession.calls.clear();
        gHostApi.MQObj_GetVertexCount(Handle(index));
        ASSERT_EQ(gHostSession.calls.size(), 1u) << "the call is logged";
        EXPECT_EQ(gHostSession.calls[0].object, index) << "the log names the object's index";
        EXPECT_EQ(gHostApi.MQDoc_GetParentObject(Doc(), Handle(index)), nullptr) << "top level, object " << index;
        EXPECT_EQ(GlobalThroughHost(index).m[12], float(index)) << "its own translation, object " << index;
    }
    EXPECT_TRUE(gHostSession.errors.empty()) << gHostSession.errors.front();

    // A handle the document no longer holds is refused; an object put in
    // its slot is found.
    HostObject* removed = gHostSession.document.objects[5].release();
    gHostSession.document.objects[5].reset(new HostObject);
    gHostApi.MQObj_GetVertexCount(reinterpret_cast<ObjectHandle>(removed));
    ASSERT_EQ(gHostSession.errors.size(), 1u) << "the stale handle is an error";
    EXPECT_EQ(gHostSession.errors[0], "MQObj_GetVertexCount: no object") << "named as no object";
    gHostSession.calls.clear();
    gHostApi.MQObj_GetVertexCount(Handle(5));
    EXPECT_EQ(gHostSession.calls.back().object, 5) << "the new object is found in its slot";
    delete removed;
}

TEST_F(HostDocumentModel, CopiesShareEveryPartAndAWriteCopiesWhatItWritesAlone) {
    HostObject* body = AddMesh("Body", {{5, 0, 0}, {0, 1, 0}, {0, 0, 2}, {1, 1, 1}}, {{0, 1, 2}, {1, 2, 3}});
    body->selectedVertices = {0};
    gHostSession.document.current = 0;
    const std::vector<Point3> vertices = *body->vertices;
    // The painter's snapshot and the "before" picture copy the document; the history keeps it.
    const HostDocument snapshot = CopyDocument(gHostSession.document);
    HostHistory history;
    StartHistory(&history, gHostSession.document, "open");
    const HostObject& shown = *snapshot.objects[0];
    EXPECT_TRUE(shown.vertices.sharedWith(body->vertices) && shown.faces.sharedWith(body->faces) &&
                shown.selectedVertices.sharedWith(body->selectedVertices))
        << "a copy holds the document's parts, not copies of them";

    // The Center command with Yes moves every vertex through MQObj_SetVertex.
    ScriptBoxAnswers({kAnswerYes});
    ASSERT_EQ(RunCenterCommand(Doc()), 1);
    EXPECT_NE(body->vertices[1].x, vertices[1].x) << "the document's vertices moved";
    EXPECT_EQ(std::memcmp(shown.vertices->data(), vertices.data(), sizeof(Point3) * vertices.size()), 0)
        << "the snapshot's did not";
    EXPECT_FALSE(shown.vertices.sharedWith(body->vertices)) << "the first write copied the vertices";
    EXPECT_TRUE(shown.faces.sharedWith(body->faces) && shown.selectedVertices.sharedWith(body->selectedVertices))
        << "and nothing it did not write";
    ASSERT_TRUE(RecordHistoryStep(&history, gHostSession.document, "Center"));
    const HostObject& centred = *history.steps[1].objects[0];
    EXPECT_TRUE(centred.vertices.sharedWith(body->vertices) && centred.faces.sharedWith(shown.faces))
        << "the step holds the new vertices and the faces of the step before";

    // A selection edit copies the set it writes, and only that.
    SetElementSelected(&gHostSession.document, ElementRef{0, kSelectVertices, 3, -1}, true);
    EXPECT_EQ(shown.selectedVertices.size(), 1u) << "the snapshot's selection is as it was";
    EXPECT_EQ(centred.selectedVertices.size(), 1u) << "and the step's";
    EXPECT_TRUE(body->vertices.sharedWith(centred.vertices)) << "the vertices stay shared";

    ASSERT_TRUE(UndoHistoryStep(&history, &gHostSession.document));
    const HostObject& undone = *gHostSession.document.objects[0];
    EXPECT_TRUE(undone.vertices.sharedWith(shown.vertices) && undone.selectedVertices.sharedWith(shown.selectedVertices))
        << "undo puts back the parts the first step holds, without a copy";
}

}  // namespace
