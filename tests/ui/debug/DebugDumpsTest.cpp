// The dump entries of the game debug menu's "Dump" page ('j' from the
// root): each writes its fixed file name in the per-user folder "Debug" and
// says so in the chat.
#include "files/FolderTable.h"
#include "files/OpenedFile.h"
#include "platform/FileSystem.h"
#include "support/DebugTextCapture.h"
#include "support/SystemMessageCapture.h"
#include "support/TestSupport.h"
#include "support/WindowTesting.h"
#include "ui/FocusWindow.h"
#include "ui/MainWindow.h"
#include "ui/TextEntry.h"
#include "ui/WindowPainter.h"
#include "ui/debug/DebugDumps.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Tarv {
namespace {

std::string ReadDump(std::u16string_view name)
{
    std::ifstream in(Platform::NativePath(DebugDumpPath(name).View()), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class DebugDumps : public testing::Test {
protected:
    DebugDumps()
    {
        menu.shown = true;
        for (const char16_t key : std::u16string_view(u"j"))
            menu.OnCharacter(key);
    }
    void Choose(char16_t key) { menu.OnCharacter(key); }
    static std::string Dumped(std::u16string_view name)
    {
        return "Dumped: " + TestKit::Narrow(DebugDumpPath(name).View());
    }

    TestKit::SystemMessageCapture messages;
    TestKit::DebugTextCapture capture;
    GameDebugMenu menu;
};

TEST_F(DebugDumps, TheirFilesLieInThePerUserDebugFolder)
{
    const std::u16string folder(GetFolderPath(kFolderDebug).View());
    EXPECT_EQ(DebugDumpPath(u"Dump-Textures.txt").View(), folder + u"/Dump-Textures.txt");
    EXPECT_EQ(GetDirectoryInfo(kFolderDebug).kind, FolderKind::PerUser);
    // Never a path out of the folder, nor one cut short.
    EXPECT_TRUE(DebugDumpPath(u"../Dump-Textures.txt").IsEmpty());
    EXPECT_TRUE(DebugDumpPath(u"sub/Dump.txt").IsEmpty());
    EXPECT_TRUE(DebugDumpPath(std::u16string(300, u'x')).IsEmpty());
}

TEST_F(DebugDumps, TheMemoryDumpOnlySaysItFailed)
{
    Choose(u'a');
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Memory Dump Failed!"});
    EXPECT_FALSE(FileExists(DebugDumpPath(u"Dump-Memory.txt").View()));
}

TEST_F(DebugDumps, WithoutTheWatcherTheWatchedFilesDumpFails)
{
    Choose(u'b');
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Watched Files Dump Failed!"});
}

TEST_F(DebugDumps, TheTexturesDumpWritesItsHeaderAndSections)
{
    Choose(u'f');
    EXPECT_EQ(messages.messages, std::vector<std::string>{Dumped(u"Dump-Textures.txt")});
    const std::string text = ReadDump(u"Dump-Textures.txt");
    // UTF-8 with a byte-order mark, CR LF; the names padded to 100.
    const std::string header = "\xEF\xBB\xBF" "Name" + std::string(96, ' ') +
                               " SizeInMB   Size      Format     Quality    MipMaps    FileMipMaps  RefCount  \r\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    EXPECT_NE(text.find("\r\nVisible Mesh Textures\r\n\r\n\r\nAll Textures\r\n\r\n"), std::string::npos);
}

// The window pass of the frame logs into the open file; the overlay's next
// pass closes it. A password entry's text reaches the file only masked.
TEST_F(DebugDumps, TheWindowRenderingDumpTakesOneFrameOfTheWindowPass)
{
    TestKit::WindowBench bench;
    Window dialog{u"dialog"};
    FocusWindow focus{dialog, nullptr};
    TextEntry entry{u"entry"};
    entry.isPassword = true;
    entry.SetArea({10, 10, 210, 40});
    entry.SetText(u"hunter2");
    dialog.AddChild(entry);
    GetMainWindow().Proxy().AddChild(dialog);

    Choose(u'e');
    ASSERT_NE(menu.dumpWindowRendering.dumpFile, nullptr);
    EXPECT_EQ(messages.messages, std::vector<std::string>{Dumped(u"Dump-WindowRendering.txt")});
    PaintWindowTree(GetMainWindow(), menu.dumpWindowRendering.dumpFile);
    DrawDebugOverlay(menu);
    EXPECT_EQ(menu.dumpWindowRendering.dumpFile, nullptr);
    GetMainWindow().Proxy().RemoveChild(dialog);
    dialog.RemoveChild(entry);

    const std::string text = ReadDump(u"Dump-WindowRendering.txt");
    EXPECT_NE(text.find("WindowPainter -> Flush"), std::string::npos);
    EXPECT_NE(text.find("FontText:*******"), std::string::npos);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
}

TEST_F(DebugDumps, ARenderingDumpOpenedAndNotWrittenIsClosedAtTheNextPass)
{
    Choose(u'c');
    Choose(u'd');
    ASSERT_NE(menu.dumpIconRendering.dumpFile, nullptr);
    ASSERT_NE(menu.dumpIconOverlayRendering.dumpFile, nullptr);
    const int32_t open = OpenFileCount();
    DrawDebugOverlay(menu);
    EXPECT_EQ(OpenFileCount(), open - 2);
    EXPECT_TRUE(FileExists(DebugDumpPath(u"Dump-IconRendering.txt").View()));
    EXPECT_TRUE(FileExists(DebugDumpPath(u"Dump-IconOverlayRendering.txt").View()));
}

// A dump that would pass its bound is not written: the file keeps what
// the last dump left.
TEST_F(DebugDumps, ADumpPastItsBoundLeavesTheLastOne)
{
    Choose(u'c');
    DrawDebugOverlay(menu);
    const std::string before = ReadDump(u"Dump-IconRendering.txt");
    Choose(u'c');
    const std::u16string line(1000, u'x');
    for (int64_t written = 0; written <= kMaxDumpBytes; written += 1000)
        WriteText(menu.dumpIconRendering.dumpFile, line);
    DrawDebugOverlay(menu);
    EXPECT_EQ(ReadDump(u"Dump-IconRendering.txt"), before);
}

} // namespace
} // namespace Tarv
