// The plug-in's boundary natively: binding, the exports' answers, the
// common checks and the reporter of selection problems.
#include <gtest/gtest.h>

#include <cstring>

#include "host/session/HostFunctions.h"
#include "plugin/DocumentChecks.h"
#include "plugin/Exports.h"
#include "plugin/HostBinding.h"
#include "plugin/PlatformUi.h"
#include "tests/native/NativeHost.h"

namespace {

// The table of host functions is global, and one test binds it with a name missing. Binding again
// before each test keeps the order of the tests from mattering.
class Spine : public ::testing::Test {
protected:
    void SetUp() override {
        BindNativeHost();
        ResetNativeHost();
    }
};

// A host module lacking one name.
const char* gMissingName = nullptr;
// Stands in for a host's lookup: it answers null for gMissingName and passes other names on. The
// name must be set before the first call, as std::strcmp may not be given a null pointer. The host
// argument is ignored, which is why the test can bind with a null host.
HostFunction ResolveWithout(void*, const char* name) {
    if (std::strcmp(name, gMissingName) == 0) return nullptr;
    return FindHostExport(name);
}

TEST_F(Spine, BindsEveryNameOfTheEnglishListAndRefusesAHostLackingOne) {
    EXPECT_EQ(BindingListLength(), 169) << "the English edition binds 169 names";
    EXPECT_STREQ(BindingListName(0), "MQ_GetWindowHandle") << "binding order starts with the window handle";
    // Index 168 is the last of 169 names, counted from 0.
    EXPECT_STREQ(BindingListName(168), "MQXmlElem_Value") << "binding order ends with MQXmlElem_Value";
    gMissingName = "MQObj_GetFaceVisible";
    // A failed binding does not clear what it has done: the missing entry is null while
    // MQObj_GetFaceCount keeps its pointer. Callers have to go by the result 0, not by single
    // entries.
    EXPECT_EQ(BindHostApi(nullptr, ResolveWithout), 0) << "a host without MQObj_GetFaceVisible is refused";
    EXPECT_EQ(gHostApi.MQObj_GetFaceVisible, nullptr) << "the missing name's entry is null";
    EXPECT_NE(gHostApi.MQObj_GetFaceCount, nullptr) << "names bound before it keep their pointers";
    // Completes the table again, since it still holds the null entry and is shared by the whole
    // process.
    BindNativeHost();
}

TEST_F(Spine, AnswersVersionIdentityTypeAndMenu) {
    EXPECT_EQ(MQCheckVersion(0x3100), 0u) << "a host older than 0x3101 is refused";
    EXPECT_EQ(MQCheckVersion(0x3101), 0x311u) << "0x3101 and up get 0x311";
    // Read as a signed number this value would be -1, lower than 0x3101, and would be refused.
    EXPECT_EQ(MQCheckVersion(0xFFFFFFFFu), 0x311u) << "the version compares unsigned";
    unsigned int product = 0, entry = 0;
    MQGetPlugInID(&product, &entry);
    EXPECT_EQ(product, kPluginIdProduct) << "first value of the identifier pair";
    EXPECT_EQ(entry, kPluginIdEntry) << "second value of the identifier pair";
    // Both are cleared so that the values from the call before cannot satisfy the next checks.
    product = entry = 0;
    MQGetPlugInID(nullptr, &entry);
    EXPECT_EQ(entry, kPluginIdEntry) << "the second value without a place for the first";
    MQGetPlugInID(&product, nullptr);
    EXPECT_EQ(product, kPluginIdProduct) << "the first value without a place for the second";
    // Nothing can be checked after this call except that it returns.
    MQGetPlugInID(nullptr, nullptr);
    EXPECT_EQ(MQGetPlugInType(), 4) << "object plug-in category";
    EXPECT_EQ(MQEnumString(-1), nullptr) << "no entry before 0";
    EXPECT_EQ(MQEnumString(3), nullptr) << "three entries only";
    // The literal is split because a hex escape takes in every hex digit that follows: "\x69"
    // written directly before "Dialog" would swallow the D. The same goes for the C of "Center".
    EXPECT_STREQ(MQEnumString(0),
                 "Local Vossimer\x81\x69"
                 "Dialog\x81\x6A")
        << "full-width parentheses in CP932";
    EXPECT_STREQ(MQEnumString(1),
                 "Local Vossimer\x81\x69"
                 "Simple\x81\x6A")
        << "menu entry 1";
    EXPECT_STREQ(MQEnumString(2),
                 "Local Vossimer\x81\x69"
                 "Center\x81\x6A")
        << "menu entry 2";
    // The expected text is exactly 36 characters long, 32 for the name and 4 blanks, so whatever
    // follows in the display name is not compared.
    EXPECT_EQ(std::strncmp(MQGetPlugInName(), "Local Vossimer ver.3.12 (en 1.1)    ", 36), 0)
        << "display name, then four blanks before the notice";
}

// The document has an object and a current index, so the common checks would pass. The 0 can
// therefore come from the menu index alone, and the empty call list shows that it is judged before
// the document is touched.
TEST_F(Spine, MenuIndexOutsideTheListCallsNothing) {
    AddObject("Box");
    gHostSession.document.current = 0;
    EXPECT_EQ(MQModifyObject(3, HostDocumentHandle()), 0) << "index 3 is no command";
    EXPECT_EQ(MQModifyObject(-1, HostDocumentHandle()), 0) << "index -1 is no command";
    EXPECT_TRUE(gHostSession.calls.empty()) << "no host call for an unknown index";
    EXPECT_TRUE(ShownBoxes().empty()) << "no box for an unknown index";
}

struct CheckCase {
    const char* name;     // what the document is
    int objects;          // objects in the document
    int current;          // current index
    const char* message;  // expected box text, null for none
    int result;           // CheckDocument's result
};

// The checks have an order: compact, count the objects, then ask for the current index. An empty
// document answers "No objects" even when its index is 0, and with two objects the indices -1, -3
// and 5 all count as no current object.
TEST_F(Spine, CommonChecksRefuseWithTheirBoxes) {
    // clang-format off
    const CheckCase cases[] = {
        {"empty document", 0, -1, "No objects", 0},
        {"empty document with a stale current index", 0, 0, "No objects", 0},
        {"objects but no current object", 2, -1, "No current object", 0},
        {"a current index past the end", 2, 5, "No current object", 0},
        {"a negative current index other than -1", 2, -3, "No current object", 0},
        {"a current object", 2, 1, nullptr, 1},
    };
    // clang-format on
    for (const CheckCase& c : cases) {
        ResetNativeHost();
        for (int i = 0; i < c.objects; ++i) AddObject("Object" + std::to_string(i));
        gHostSession.document.current = c.current;
        EXPECT_EQ(CheckDocument(HostDocumentHandle()), c.result) << c.name;
        // Must hold before the next line, as front() on an empty list is undefined. A failure here
        // ends the whole test and not just this case.
        ASSERT_FALSE(gHostSession.calls.empty()) << c.name;
        EXPECT_EQ(gHostSession.calls.front().function, "MQDoc_Compact") << c.name << ": compacted first";
        if (!c.message) {
            EXPECT_TRUE(ShownBoxes().empty()) << c.name << ": no box";
            continue;
        }
        ASSERT_EQ(ShownBoxes().size(), 1u) << c.name << ": one box";
        EXPECT_EQ(ShownBoxes()[0].text, c.message) << c.name;
        EXPECT_EQ(ShownBoxes()[0].caption, "Local Vossimer") << c.name;
        EXPECT_EQ(ShownBoxes()[0].flags, kBoxIconWarning) << c.name << ": warning icon, OK";
        EXPECT_TRUE(ShownBoxes()[0].ownedByHost) << c.name << ": owned by the host's window";
        // With no objects the answer is already settled, and asking for the index would be a
        // needless host call.
        if (c.objects == 0) {
            EXPECT_EQ(CountCalls("MQDoc_GetCurrentObjectIndex"), 0) << c.name << ": current index not asked";
        }
    }
}

// The codes 0 to 5 are the positions in the list below. The loop also tries -1 and 6, the
// neighbours on both sides, which must return the same 0 without a box.
TEST_F(Spine, SelectionErrorsShowTheirTextsAndNothingOutsideTheCodes) {
    const char* const texts[] = {"No select",        "Deficient select",
                                 "Same coordinates", "Coordinates in line",
                                 "Many select ",     "Crossover between gravity and local center"};
    for (int code = -1; code <= 6; ++code) {
        ResetNativeHost();
        EXPECT_EQ(ReportSelectionError(code), 0) << "code " << code << " returns 0";
        // Also keeps the code from being used as an index outside the six texts.
        if (code < 0 || code > 5) {
            EXPECT_TRUE(ShownBoxes().empty()) << "code " << code << " shows nothing";
            continue;
        }
        ASSERT_EQ(ShownBoxes().size(), 1u) << "code " << code << " shows one box";
        EXPECT_EQ(ShownBoxes()[0].text, texts[code]) << "code " << code;
        EXPECT_EQ(ShownBoxes()[0].flags, kBoxIconWarning) << "code " << code;
    }
}

}  // namespace
