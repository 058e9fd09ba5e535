// The current object and the selection given on the command line: the
// --select and --current grammar, its refusals, and what the options add to
// a scene's own selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/files/CommandLineSelection.h"

namespace {

// Two quads and a triangle: Box (4 vertices, faces 0 and 1), an empty slot,
// Wedge (3 vertices, one face) and a second Box.
HostDocument ThreeObjects() {
    HostDocument document;
    for (const char* name : {"Box", "", "Wedge", "Box"}) {
        // The null entry keeps its place in the list, which puts Wedge at index 2 and the second
        // Box at index 3. The tests on indices and empty slots count on these positions.
        if (!*name) {
            document.objects.push_back(nullptr);
            continue;
        }
        auto object = std::make_unique<HostObject>();
        object->name = name;
        // Both boxes get the same shape, so an index or the order in the list is what tells them
        // apart.
        if (std::string(name) == "Box") {
            object->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
            object->faces = {{0, 1, 2, 3}, {3, 2, 1, 0}};
        } else {
            object->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
            object->faces = {{0, 1, 2}};
        }
        document.objects.push_back(std::move(object));
    }
    document.current = 0;
    // This stands for the selection a scene brings with it. Options must add to face 1, not
    // replace it.
    document.objects[0]->selectedFaces.edit().insert(1);
    return document;
}

// Parses the options as the command line gives them: --current first when not empty.
bool Apply(const std::string& current, const std::vector<std::string>& selects, HostDocument* document,
           std::vector<std::string>* warnings, std::string* error) {
    // Mirrors the two stages of the command line: every option is parsed first, and the document
    // is touched only once all of them have been accepted.
    CommandLineSelection selection;
    if (!current.empty() && !ParseObjectChoice(current, &selection.current)) {
        *error = "--current refused";
        return false;
    }
    for (const std::string& text : selects) {
        SelectionRequest request;
        // The first option that is refused ends the parsing, with its reason left in error.
        if (!ParseSelectionRequest(text, &request, error)) return false;
        selection.requests.push_back(request);
    }
    return ApplyCommandLineSelection(selection, TakeNameBytes, document, warnings, error);
}

// A plain vector can be compared with a literal list and printed by gtest when the two differ.
std::vector<int> Members(const HostIndexSet& set) { return std::vector<int>(set.begin(), set.end()); }

TEST(CommandLineSelection, ParsesEachFormAndRefusesTheRest) {
    // The refused rows still fill in a kind and empty lists, but the loop moves on before it looks
    // at them.
    struct Case {
        const char* text;
        bool valid;
        SelectionRequest::Kind kind;
        std::vector<int> indices;
        std::vector<std::pair<int, int>> lines;
        const char* object;  // as given after @, or "" for the current object
    };
    // clang-format off
    const Case cases[] = {
        {"vertices:0,4,7", true, SelectionRequest::Vertices, {0, 4, 7}, {}, ""},
        {"faces:12,40", true, SelectionRequest::Faces, {12, 40}, {}, ""},
        {"lines:3/1,3/2", true, SelectionRequest::Lines, {}, {{3, 1}, {3, 2}}, ""},
        {"faces:0@Wedge", true, SelectionRequest::Faces, {0}, {}, "Wedge"},
        {"vertices:1@2", true, SelectionRequest::Vertices, {1}, {}, "2"},
        {"faces:0@a@b:c", true, SelectionRequest::Faces, {0}, {}, "a@b:c"},
        {"faces:99999999999", true, SelectionRequest::Faces, {2147483647}, {}, ""},
        {"faces:", false, SelectionRequest::Faces, {}, {}, ""},
        {"faces:1,,2", false, SelectionRequest::Faces, {}, {}, ""},
        {"faces:1,", false, SelectionRequest::Faces, {}, {}, ""},
        {"faces:-1", false, SelectionRequest::Faces, {}, {}, ""},
        {"faces:1 2", false, SelectionRequest::Faces, {}, {}, ""},
        {"face:1", false, SelectionRequest::Faces, {}, {}, ""},
        {"1,2", false, SelectionRequest::Faces, {}, {}, ""},
        {"lines:3", false, SelectionRequest::Lines, {}, {}, ""},
        {"lines:3/", false, SelectionRequest::Lines, {}, {}, ""},
        {"lines:3/1/2", false, SelectionRequest::Lines, {}, {}, ""},
        {"vertices:1/2", false, SelectionRequest::Vertices, {}, {}, ""},
        {"faces:1@", false, SelectionRequest::Faces, {}, {}, ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Declared inside the loop, so that indices or an object name from an earlier row can't be
        // taken for this row's result.
        SelectionRequest request;
        std::string error;
        ASSERT_EQ(ParseSelectionRequest(c.text, &request, &error), c.valid) << c.text << ": " << error;
        if (!c.valid) {
            // A refusal has one wording whatever the mistake was, and ends with the option's value
            // exactly as typed.
            EXPECT_EQ(error,
                      std::string("--select is vertices:I,J,..., faces:I,J,... or lines:FACE/EDGE,..., with @NAME or "
                                  "@INDEX for another object than the current one, not ") +
                          c.text)
                << c.text << ": the forms and the value";
            continue;
        }
        EXPECT_EQ(request.kind, c.kind) << c.text << ": kind";
        // A number too large for an int is held at 2147483647 instead of being refused here:
        // 99999999999 parses, and is turned down later, when the index is checked against the
        // object.
        EXPECT_EQ(request.indices, c.indices) << c.text << ": indices";
        EXPECT_EQ(request.lines, c.lines) << c.text << ": lines";
        EXPECT_EQ(request.object.given, *c.object != '\0') << c.text << ": another object";
        // The text is split at the first @, so faces:0@a@b:c names the object a@b:c. A number
        // after @ is kept as typed as well, as in vertices:1@2.
        EXPECT_EQ(request.object.text, c.object) << c.text << ": the object as given";
    }
    // The same variable serves all three calls. After 007 has set byIndex, parsing 7a has to clear
    // it again, or a name would be taken for an index.
    ObjectChoice choice;
    EXPECT_FALSE(ParseObjectChoice("", &choice)) << "an empty --current";
    // Leading zeros don't change the value: 007 is index 7.
    ASSERT_TRUE(ParseObjectChoice("007", &choice)) << "digits";
    EXPECT_TRUE(choice.byIndex && choice.index == 7) << "digits are an index";
    ASSERT_TRUE(ParseObjectChoice("7a", &choice)) << "a name";
    EXPECT_FALSE(choice.byIndex) << "anything else is a name";
}

TEST(CommandLineSelection, AddsToTheSceneSelectionOfTheChosenObjects) {
    HostDocument document = ThreeObjects();
    std::vector<std::string> warnings;
    std::string error;
    // Vertex 3 is given twice and out of order; the set keeps it once and yields 1, 3. The lines
    // come out sorted too, by face and then by edge.
    ASSERT_TRUE(Apply("", {"faces:0", "vertices:3,1,3", "lines:1/3,0/0"}, &document, &warnings, &error)) << error;
    // This reference points into the first document's object and must not be used after document
    // is assigned anew below, which destroys that object.
    const HostObject& box = *document.objects[0];
    EXPECT_EQ(Members(box.selectedFaces), (std::vector<int>{0, 1})) << "face 0 added to the file's face 1";
    EXPECT_EQ(Members(box.selectedVertices), (std::vector<int>{1, 3})) << "vertices, each once";
    const std::vector<std::pair<int, int>> lines(box.selectedLines.begin(), box.selectedLines.end());
    const std::vector<std::pair<int, int>> expected = {{0, 0}, {1, 3}};
    EXPECT_EQ(lines, expected) << "face 1's edge 3 and face 0's edge 0";
    EXPECT_TRUE(warnings.empty()) << "nothing odd";

    document = ThreeObjects();
    // The choice of current object takes effect before the selections, so vertices:2 goes to Wedge
    // and not to the Box that was current in the scene. Face 1 of object 0 was already selected,
    // and adding it again changes nothing.
    ASSERT_TRUE(Apply("Wedge", {"vertices:2", "faces:1@0"}, &document, &warnings, &error)) << error;
    EXPECT_EQ(document.current, 2) << "--current by name";
    EXPECT_EQ(Members(document.objects[2]->selectedVertices), (std::vector<int>{2})) << "the new current object's";
    EXPECT_EQ(Members(document.objects[0]->selectedFaces), (std::vector<int>{1})) << "@0 names the first Box";

    document = ThreeObjects();
    // The current object is itself named Box here, yet the name after @ still goes to the first
    // match in the list, objects[0].
    ASSERT_TRUE(Apply("3", {"faces:0@Box"}, &document, &warnings, &error)) << error;
    EXPECT_EQ(document.current, 3) << "--current by index";
    EXPECT_EQ(Members(document.objects[0]->selectedFaces), (std::vector<int>{0, 1})) << "a name takes the first";
    EXPECT_TRUE(document.objects[3]->selectedFaces.empty()) << "not the second Box";
    // The runs share one warnings vector that the test doesn't clear. It was empty after the first
    // run and is expected to hold a single entry after the third.
    ASSERT_EQ(warnings.size(), 1u) << "the ambiguous name is warned of";
    EXPECT_EQ(warnings[0], "--select faces:0@Box: 2 objects are named Box; took the first, objects[0]") << "warning";
}

TEST(CommandLineSelection, RefusesWhatTheDocumentDoesNotHoldNamingOptionAndIndex) {
    // A refusal names the option, its full value and the first item that doesn't fit: in
    // lines:1/3,1/4 edge 3 exists, so the reason is about edge 4. Where several options are given,
    // the failing one is named, as with faces:1@Wedge after a valid faces:0.
    struct Case {
        const char* current;
        std::vector<std::string> selects;
        const char* message;  // the whole reason
    };
    // clang-format off
    const Case cases[] = {
        {"", {"vertices:0,4"}, "--select vertices:0,4: vertex 4 out of range (4 vertices)"},
        {"", {"faces:1,2"}, "--select faces:1,2: face 2 out of range (2 faces)"},
        {"", {"lines:2/0"}, "--select lines:2/0: face 2 out of range (2 faces)"},
        {"", {"lines:1/3,1/4"}, "--select lines:1/3,1/4: edge 4 of face 1 out of range (4 edges)"},
        {"", {"faces:0", "faces:1@Wedge"}, "--select faces:1@Wedge: face 1 out of range (1 face)"},
        {"", {"faces:99999999999"}, "--select faces:99999999999: face 2147483647 out of range (2 faces)"},
        {"", {"faces:0@Torus"}, "--select faces:0@Torus: no object is named Torus"},
        {"", {"faces:0@1"}, "--select faces:0@1: objects[1] is an empty slot"},
        {"4", {}, "--current 4: object 4 out of range (4 object slots)"},
        {"1", {}, "--current 1: objects[1] is an empty slot"},
        {"Torus", {}, "--current Torus: no object is named Torus"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Each row starts from a new scene, so a selection made by an earlier row has no part in
        // the result.
        HostDocument document = ThreeObjects();
        std::vector<std::string> warnings;
        std::string error;
        EXPECT_FALSE(Apply(c.current, c.selects, &document, &warnings, &error)) << c.message;
        // The full text is compared, down to the singular in "1 face" for Wedge.
        EXPECT_EQ(error, c.message) << "the reason";
    }
    HostDocument document = ThreeObjects();
    // An index of -1 means that no object is current. A selection without @ then has nothing to
    // apply to, while one that names its object still works, as the last check shows on the same
    // document.
    document.current = -1;
    std::vector<std::string> warnings;
    std::string error;
    EXPECT_FALSE(Apply("", {"faces:0"}, &document, &warnings, &error)) << "no current object";
    EXPECT_EQ(error, "--select faces:0: there is no current object (give --current or @OBJECT)") << "the reason";
    EXPECT_TRUE(Apply("", {"faces:0@Wedge"}, &document, &warnings, &error)) << "another object needs none: " << error;
}

}  // namespace
