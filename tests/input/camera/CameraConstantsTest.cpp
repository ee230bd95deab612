// The camera constants file "camera.setting": written with the defaults
// when missing or of another version, read back exactly in either
// encoding, and checked as read so that no value the camera cannot run on
// reaches it.
#include "archive/FileArchiveSystem.h"
#include "input/camera/CameraConstants.h"
#include "input/camera/CameraController.h"
#include "input/camera/GalaxyCamera.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using namespace TestKit;

std::vector<std::string> Fields(CameraConstants& constants)
{
    RecordingArchive archive;
    constants.Write(archive);
    return archive.Lines();
}

// Every member a value of its own, exact in binary and text.
CameraConstants Unusual()
{
    CameraConstants c;
    RecordingArchive archive;
    c.Write(archive);
    float next = 1.5f;
    for (RecordingArchive::Entry& entry : archive.Entries()) {
        if (entry.label == u"zoomToCursorSnapsToEntities")
            entry.numbers = {0.0};
        else if (entry.label != u"zoomToCursorLocksOnMovingEntities")
            entry.numbers = {next += 1.25f};
    }
    archive.Rewind();
    c.Read(archive);
    return c;
}

TEST(CameraConstants, DefaultsAreTheTable)
{
    CameraConstants c;
    const std::vector<std::string> lines = Fields(c);
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[0], "secondsPerZoom 1");
    EXPECT_EQ(lines[2], "maxZoomPowerConstant 5000");
    EXPECT_EQ(lines[14], "noFreeRotateMinVerticalAngle -89");
    EXPECT_EQ(lines[23], "shake_xtrans 10");
    EXPECT_EQ(lines[41], "zoomToCursorLocksOnMovingEntities 1");
    EXPECT_EQ(lines[43], "frontEndHorizontalOffsetPercentage -0.3");
    EXPECT_EQ(lines[47], "distanceToEntitySnap 100");
}

TEST(CameraConstants, TheFileRoundTripsInBothEncodings)
{
    ScratchFolder folder;
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        CameraConstants written = Unusual();
        FileArchiveSystem& files = GetFileArchiveSystem();
        const std::u16string path = folder.WideFile(binary ? "camera.bin" : "camera.txt");
        FileArchive* out = files.OpenForWrite(path, true, binary);
        ASSERT_NE(out, nullptr);
        written.Write(*out);
        ASSERT_TRUE(files.Close(out));
        CameraConstants read;
        FileArchive* in = files.OpenForRead(path, true);
        ASSERT_NE(in, nullptr);
        read.Read(*in);
        EXPECT_TRUE(files.CloseRead(in).CleanAndWhole());
        EXPECT_EQ(Fields(read), Fields(written));
        EXPECT_FALSE(read.zoomToCursorSnapsToEntities);
    }
}

// A missing file and one of version 33 are written from the defaults and
// read back; a file of this version is read as it stands.
TEST(CameraConstants, MissingOrOlderFilesAreReplacedByTheDefaults)
{
    ScratchFolder folder;
    const std::u16string path = folder.WideFile("camera.setting");
    CameraConstants defaults;
    CameraConstants loaded;
    ASSERT_TRUE(CameraConstantsFile(loaded, path).Load());
    EXPECT_EQ(Fields(loaded), Fields(defaults));
    std::string text = ReadFileBytes(folder.File("camera.setting"));
    ASSERT_NE(text.find("Version 34"), std::string::npos) << text;

    std::string changed = text;
    changed.replace(changed.find("secondsPerZoom 1"), 16, "secondsPerZoom 3");
    WriteFileBytes(folder.File("camera.setting"), changed);
    ASSERT_TRUE(CameraConstantsFile(loaded, path).Load());
    EXPECT_EQ(loaded.secondsPerZoom, 3.0f);

    changed.replace(changed.find("Version 34"), 10, "Version 33");
    WriteFileBytes(folder.File("camera.setting"), changed);
    CameraConstants fresh;
    ASSERT_TRUE(CameraConstantsFile(fresh, path).Load());
    EXPECT_EQ(fresh.secondsPerZoom, 1.0f);
    EXPECT_NE(ReadFileBytes(folder.File("camera.setting")).find("Version 34"), std::string::npos);
}

// Zoom bases of 1 or less would divide by their logarithm, a transition of
// no time by its length, a negative drag speed the camera up without end,
// and vertical limits the wrong way round leave the angle nowhere to be:
// each is reported and keeps the value it had.
TEST(CameraConstants, UnsoundValuesAreRefusedAndReported)
{
    ScratchFolder folder;
    const std::u16string path = folder.WideFile("camera.setting");
    CameraConstants constants;
    ASSERT_TRUE(CameraConstantsFile(constants, path).Load());
    std::string text = ReadFileBytes(folder.File("camera.setting"));
    const auto set = [&text](const std::string& label, const std::string& value) {
        const size_t at = text.find(label + " ");
        ASSERT_NE(at, std::string::npos) << label;
        const size_t end = text.find_first_of("\r\n", at);
        text.replace(at, end - at, label + " " + value);
    };
    set("minZoomPowerConstant", "1");
    set("maxZoomPowerConstant", "-4");
    set("transitionTime", "0");
    set("rotationDragRate", "-3");
    set("noFreeRotateMinVerticalAngle", "50");
    set("noFreeRotateMaxVerticalAngle", "10");
    set("zoomMult", "2");
    WriteFileBytes(folder.File("camera.setting"), text);

    ReportCapture reports;
    ASSERT_TRUE(CameraConstantsFile(constants, path).Load());
    for (const char* label : {"minZoomPowerConstant", "maxZoomPowerConstant", "transitionTime", "rotationDragRate",
                              "noFreeRotateMinVerticalAngle"})
        EXPECT_TRUE(reports.Contains(label)) << label << ": " << reports.Text();
    EXPECT_EQ(constants.minZoomPowerConstant, 100.0f);
    EXPECT_EQ(constants.maxZoomPowerConstant, 5000.0f);
    EXPECT_EQ(constants.transitionTime, 7.5f);
    EXPECT_EQ(constants.rotationDragRate, 10.0f);
    EXPECT_EQ(constants.noFreeRotateMinVerticalAngle, -89.0f);
    EXPECT_EQ(constants.noFreeRotateMaxVerticalAngle, 89.0f);
    // A sound value beside them is taken.
    EXPECT_EQ(constants.zoomMult, 2.0f);

    GalaxyCamera camera;
    CameraController controller(0, camera);
    ASSERT_TRUE(controller.LoadConstants(path));
    EXPECT_TRUE(std::isfinite(controller.GetZoomPower()));
    EXPECT_GT(controller.GetZoomPower(), 1.0f);
}

} // namespace
} // namespace Tarv
