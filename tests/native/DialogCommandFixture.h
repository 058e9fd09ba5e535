// What the native tests of the Dialog command share: a settings folder of
// their own for the host, the scripted dialog, and point comparisons.
#pragma once

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/DialogCommand.h"
#include "geometry/LocalFrame.h"
#include "tests/native/NativeHost.h"
#include "tests/native/ScriptedOptionsDialog.h"

inline void ExpectNear(Point3 got, Point3 want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, tolerance) << what << ": x";
    EXPECT_NEAR(got.y, want.y, tolerance) << what << ": y";
    EXPECT_NEAR(got.z, want.z, tolerance) << what << ": z";
}

inline void ExpectAngles(EulerAngles got, EulerAngles want, float tolerance, const std::string& what) {
    EXPECT_NEAR(got.yaw, want.yaw, tolerance) << what << ": yaw";
    EXPECT_NEAR(got.pitch, want.pitch, tolerance) << what << ": pitch";
    EXPECT_NEAR(got.roll, want.roll, tolerance) << what << ": roll";
}

// A host with an empty document whose settings folder, with its Object
// subfolder, is a fresh temporary one; the orientation starts at (0, 0, 0).
class DialogCommandFixture : public ::testing::Test {
protected:
    std::string folder;        // the host's settings folder
    std::string settingsPath;  // the settings file in it

    void SetUp() override {
        BindNativeHost();
        char pattern[] = "/tmp/vossimer-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr) << "a temporary folder for the host";
        folder = pattern;
        ASSERT_EQ(mkdir((folder + "/Object").c_str(), 0700), 0) << "its Object subfolder";
        settingsPath = folder + "/Object/Vossimer.ini";
        ResetDocument();
        ScriptDialogActions({"ok"});
    }
    void TearDown() override {
        std::remove(settingsPath.c_str());
        rmdir((folder + "/Object").c_str());
        rmdir(folder.c_str());
    }
    // An empty document again, the settings folder kept, the file removed.
    void ResetDocument() {
        ResetNativeHost();
        gHostSession.systemPath = folder;
        gOrientationAngles = EulerAngles{0, 0, 0};
        std::remove(settingsPath.c_str());
    }
    // The Dialog command with the options dialog answered by `actions`.
    int Run(const std::vector<std::string>& actions) {
        ScriptDialogActions(actions);
        return RunDialogCommand(HostDocumentHandle());
    }
};
