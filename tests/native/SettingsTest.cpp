// The settings file natively: the host's folder of kind 5 is a temporary
// Linux folder, and the plug-in's "\Object\Vossimer.ini" becomes
// <folder>/Object/Vossimer.ini through UsePlatformSeparators.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "host/session/HostSession.h"
#include "interface/HostApi.h"
#include "options/CommandOptions.h"
#include "options/Settings.h"
#include "tests/native/NativeHost.h"

namespace {

// User id 65534 is nobody on Linux. File modes don't hold root back, so tests of read-only files
// switch to this id when they run as root.
const int kNobody = 65534;

// Each test gets its own fixture object and so its own temporary folder; nothing on disk carries
// over from one test to the next.
class SettingsFile : public ::testing::Test {
protected:
    void SetUp() override {
        BindNativeHost();
        ResetNativeHost();
        // mkdtemp writes the chosen name over the X's in place, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vossimer-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << "a temporary folder for the host";
        root = pattern;
        // mkdtemp makes the folder with mode 0700. Without the wider mode the nobody user couldn't
        // reach the files below it, and the read-only cases would fail for the wrong reason.
        chmod(root.c_str(), 0755);
        // The root exists already, so the first mkdir in UseFolder fails without effect and just
        // the Object subfolder is added.
        UseFolder(root);
    }

    // Removes from root down, which also takes in the long folders a test makes with UseFolder,
    // since they lie below root.
    void TearDown() override {
        std::string command = "rm -rf '" + root + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << "the temporary folder is removed";
    }

    // Makes `folder` the host's folder of kind 5, with its Object subfolder.
    void UseFolder(const std::string& folder) {
        gHostSession.systemPath = folder;
        objectFolder = folder + "/Object";
        file = objectFolder + "/Vossimer.ini";
        mkdir(folder.c_str(), 0755);
        mkdir(objectFolder.c_str(), 0755);
    }

    // Opening the stream cuts the file to nothing first, so the file then holds exactly this text.
    // Binary mode keeps the line ends as given.
    void Write(const std::string& text) {
        std::ofstream out(file, std::ios::binary);
        out << text;
    }

    // Read gives an empty string for a missing file as well as for an empty one, so tests that
    // care about the difference ask here too.
    bool Exists() const {
        struct stat info;
        return stat(file.c_str(), &info) == 0;
    }

    std::string Read() const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Stays as SetUp left it when UseFolder moves the host to another folder; objectFolder and
    // file follow the move.
    std::string root;
    std::string objectFolder;
    std::string file;
};

// The parameters stand in the order of the lines in the settings file. The direction in
// gCommandOptions is left alone.
void SetFields(int transform, int move, int mirrorX, int mirrorY, int mirrorZ, int rotate, int size) {
    gCommandOptions.transform = transform;
    gCommandOptions.move = move;
    gCommandOptions.mirrorX = mirrorX;
    gCommandOptions.mirrorY = mirrorY;
    gCommandOptions.mirrorZ = mirrorZ;
    gCommandOptions.rotate = rotate;
    gCommandOptions.size = size;
}

// Joins the seven fields into one string in file order, so a single comparison covers them and a
// failure shows them together.
std::string Fields() {
    const CommandOptions& o = gCommandOptions;
    std::ostringstream out;
    out << o.transform << " " << o.move << " " << o.mirrorX << " " << o.mirrorY << " " << o.mirrorZ << " " << o.rotate
        << " " << o.size;
    return out.str();
}

// Loads as an ordinary user would, so that file modes hold for root too.
int LoadAsOrdinaryUser() {
    // Switching works only from root. Under any other user the load simply runs as that user, for
    // whom file modes hold anyway.
    const bool root = geteuid() == 0;
    if (root && seteuid(kNobody) != 0) return -1;
    const int loaded = LoadSettings();
    // Goes back to root before returning, because the caller still has to remove and chmod files
    // that belong to different users.
    if (root && seteuid(0) != 0) return -1;
    return loaded;
}

// One row of the load table. The mode is applied just where there are contents to write, so it has
// no effect in rows without a file.
struct LoadCase {
    const char* name;
    const char* before;  // file contents, nullptr: no file
    mode_t mode;         // the file's mode before the load
    bool folderMissing;  // the Object subfolder is missing
    int loaded;          // LoadSettings' result
    const char* fields;  // the seven fields afterwards, in file order
    const char* after;   // file contents afterwards, nullptr: no file
};

// The expected fields follow from reading at most two characters, or up to a line end, per field.
// With "10\n1\n" the first field takes "10", the second gets the leftover line end and becomes 0,
// and the third gets the 1. Fields past the end of the file keep the defaults 1 0 1 0 0 1 0.
const LoadCase kLoadCases[] = {
    {"no file: defaults, and an empty file created", nullptr, 0666, false, 1, "1 0 1 0 0 1 0", ""},
    {"an empty file gives the defaults", "", 0666, false, 1, "1 0 1 0 0 1 0", ""},
    {"three lines fill three fields, the rest keep defaults", "0\n1\n1\n", 0666, false, 1, "0 1 1 0 0 1 0", "0\n1\n1\n"},
    {"seven lines fill every field", "0\n1\n0\n1\n1\n0\n1\n", 0666, false, 1, "0 1 0 1 1 0 1", "0\n1\n0\n1\n1\n0\n1\n"},
    {"a first line 10 is on, its line end is the next field, the rest move up", "10\n1\n0\n1\n1\n0\n1\n", 0666, false,
     1, "10 0 1 0 1 1 0", "10\n1\n0\n1\n1\n0\n1\n"},
    {"a 2 is kept as read", "2\n", 0666, false, 1, "2 0 1 0 0 1 0", "2\n"},
    {"letters and empty lines give 0", "ab\n\n1\nx\n", 0666, false, 1, "0 0 0 1 0 1 0", "ab\n\n1\nx\n"},
    {"a last line without line end is read", "0\n0\n0\n0\n0\n0\n1", 0666, false, 1, "0 0 0 0 0 0 1",
     "0\n0\n0\n0\n0\n0\n1"},
    {"a sign and leading blanks are read as text to an integer", "-1\n 1\n", 0666, false, 1, "-1 0 1 0 0 1 0",
     "-1\n 1\n"},
    {"a read-only file can't be opened: defaults, file unchanged", "0\n1\n", 0444, false, 0, "1 0 1 0 0 1 0", "0\n1\n"},
    {"a missing folder can't be opened and is not created", nullptr, 0666, true, 0, "1 0 1 0 0 1 0", nullptr},
};

TEST_F(SettingsFile, LoadsEachCaseOfTheTable) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        // The file has to go before the folder, since rmdir refuses a folder that isn't empty.
        std::remove(file.c_str());
        rmdir(objectFolder.c_str());
        if (!c.folderMissing) {
            // The umask can take bits away from the mode given to mkdir, so chmod sets it again.
            // The nobody user needs write access here to create the empty file of the first row.
            mkdir(objectFolder.c_str(), 0777);
            chmod(objectFolder.c_str(), 0777);
        }
        if (c.before) {
            Write(c.before);
            // The mode comes after the writing; a file already at 0444 couldn't be filled by an
            // ordinary user.
            chmod(file.c_str(), c.mode);
        }
        // 7 is neither a default nor a value in any row, so a field the load failed to set shows
        // up.
        SetFields(7, 7, 7, 7, 7, 7, 7);
        EXPECT_EQ(LoadAsOrdinaryUser(), c.loaded) << "LoadSettings' result";
        EXPECT_EQ(Fields(), c.fields) << "the seven fields after the load";
        // An empty string is not null: such a row demands a file that exists and holds nothing.
        if (c.after) {
            EXPECT_TRUE(Exists()) << "the settings file exists after the load";
            EXPECT_EQ(Read(), c.after) << "the load never changes what the file holds";
        } else {
            EXPECT_FALSE(Exists()) << "no settings file was created";
        }
        chmod(file.c_str(), 0666);
    }
}

TEST_F(SettingsFile, SavesSevenLinesOfZeroOrOneWhateverTheFileHeld) {
    // The file is longer than what a save writes, so leftover 9s would show if the new text were
    // merely laid over the old.
    Write("2\nabc\n\n\n10\n9\n9\n9\n9\n9\n");
    ASSERT_EQ(LoadSettings(), 1) << "the file loads";
    EXPECT_EQ(Fields(), "2 0 0 0 0 10 0") << "2; \"ab\"; \"c\" and its line end; two empty lines; 10; its line end";
    EXPECT_EQ(SaveSettings(), 1) << "the file can be written";
    EXPECT_EQ(Read(), "1\n0\n0\n0\n0\n1\n0\n") << "2 and 10 are written back as 1, every line is 0 or 1";
    // -5 and 255 check that the save tests for non-zero, not for 1 or for a positive number.
    SetFields(-5, 1, 0, 255, 0, 1, 1);
    EXPECT_EQ(SaveSettings(), 1) << "the file can be written again";
    EXPECT_EQ(Read(), "1\n1\n0\n1\n0\n1\n1\n") << "any non-zero value is written as 1";
    ASSERT_EQ(LoadSettings(), 1) << "the saved file loads";
    EXPECT_EQ(Fields(), "1 1 0 1 0 1 1") << "what was saved loads back";
}

TEST_F(SettingsFile, ReportsAFileThatCantBeWrittenAndKeepsIt) {
    Write("0\n0\n");
    chmod(file.c_str(), 0444);
    SetFields(1, 1, 1, 1, 1, 1, 1);
    const bool root = geteuid() == 0;
    ASSERT_TRUE(!root || seteuid(kNobody) == 0) << "acting as an ordinary user";
    // The result is kept and checked after the switch back, so that the user is restored first.
    const int saved = SaveSettings();
    ASSERT_TRUE(!root || seteuid(0) == 0) << "back to the test's own user";
    EXPECT_EQ(saved, 0) << "a read-only file can't be saved";
    EXPECT_EQ(Read(), "0\n0\n") << "the old contents stay";
    // Now back on the test's own user, who may be root, the missing folder is what makes the next
    // save fail.
    std::remove(file.c_str());
    rmdir(objectFolder.c_str());
    EXPECT_EQ(SaveSettings(), 0) << "a missing folder can't be saved into";
}

// lstat looks at the link itself, where stat would follow it to /dev/full and describe the device.
bool Lexists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

TEST_F(SettingsFile, ReplacesTheFileOnlyWithCompleteNewContents) {
    // The new contents are expected under this name before they take the place of the settings
    // file; the failing rows depend on it.
    const std::string beside = objectFolder + "/Vossimer.new";
    struct Case {
        const char* name;
        const char* before;  // the file's contents before the save, null for no file
        bool besideIsFull;   // the new contents go to a full device, which fails when flushed
        int saved;
        const char* after;
    };
    const Case cases[] = {
        {"a write that fails half way keeps the old file", "0\n0\n", true, 0, "0\n0\n"},
        {"a failed write where there was no file leaves it empty", nullptr, true, 0, ""},
        {"a complete write replaces the old file", "0\n0\n", false, 1, "1\n1\n1\n1\n1\n1\n1\n"},
        {"a complete write creates a missing file", nullptr, false, 1, "1\n1\n1\n1\n1\n1\n1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(file.c_str());
        // Clears a link an earlier row may have left, as symlink fails when the name is taken.
        std::remove(beside.c_str());
        if (c.before) Write(c.before);
        // /dev/full can be opened, but writing to it fails with no space left, which imitates a
        // full disk.
        if (c.besideIsFull) ASSERT_EQ(symlink("/dev/full", beside.c_str()), 0) << "the new file leads to a full device";
        SetFields(1, 1, 1, 1, 1, 1, 1);
        EXPECT_EQ(SaveSettings(), c.saved) << "SaveSettings' result";
        EXPECT_TRUE(Exists()) << "the settings file is there";
        EXPECT_EQ(Read(), c.after) << "what the settings file holds";
        EXPECT_FALSE(Lexists(beside)) << "nothing is left beside it";
    }
}

TEST_F(SettingsFile, NeverCutsOrOverrunsALongFolderPath) {
    // 239 characters of folder and the 20 of "\Object\Vossimer.ini" fill the
    // 260-character buffer with its terminator; one more doesn't fit.
    const size_t fitting = 259 - std::strlen("\\Object\\Vossimer.ini");
    // The root and a slash are filled up with f's to 239 characters. That is one folder name of
    // about 209 characters, below the 255 Linux allows, so the folder can really be made.
    const std::string longest = root + "/" + std::string(fitting - root.size() - 1, 'f');
    ASSERT_EQ(longest.size(), fitting) << "the folder path has the length that just fits";
    UseFolder(longest);
    EXPECT_EQ(LoadSettings(), 1) << "a path that just fits is used";
    EXPECT_TRUE(Exists()) << "the file was created in the long folder";
    const std::string tooLong = longest + "g";
    // The folder with 240 characters is really created too, so the refusal comes from the length
    // and not from a missing folder.
    UseFolder(tooLong);
    EXPECT_EQ(LoadSettings(), 0) << "a folder one character longer is not cut to fit";
    EXPECT_FALSE(Exists()) << "nothing was created under the too long folder";
    EXPECT_EQ(SaveSettings(), 0) << "nor saved there";
    EXPECT_FALSE(Exists()) << "nothing was written under the too long folder";
}

// Fills the whole buffer and leaves no zero byte, so code that looked for the end of the string
// would run past it.
void VOSSIMER_CALL WriteUnterminatedPath(char* buffer, int) { std::memset(buffer, 'u', kSystemPathSize); }

TEST_F(SettingsFile, RefusesAFolderPathTheHostLeftUnterminated) {
    const MQ_GetSystemPathFunction bound = gHostApi.MQ_GetSystemPath;
    gHostApi.MQ_GetSystemPath = WriteUnterminatedPath;
    const int loaded = LoadSettings();
    const int saved = SaveSettings();
    // Put back before the checks, so that later tests get the bound function again.
    gHostApi.MQ_GetSystemPath = bound;
    EXPECT_EQ(loaded, 0) << "260 bytes without terminator are no path";
    EXPECT_EQ(saved, 0) << "nor for saving";
    EXPECT_EQ(Fields(), "1 0 1 0 0 1 0") << "the load still set the defaults";
}

TEST_F(SettingsFile, AsksTheHostForItsFolderOfKindFive) {
    ASSERT_EQ(LoadSettings(), 1) << "the file loads";
    // Exactly one call is allowed; asking the host twice in one load fails here.
    EXPECT_EQ(CountCalls("MQ_GetSystemPath", 5), 1) << "one call with code 5";
    EXPECT_TRUE(Exists()) << "the file sits at <folder>/Object/Vossimer.ini";
}

}  // namespace
