/*
 * Checks the shared look of the widgets, which is read from one common definition file and handed
 * out as brushes, margins and metrics. The bench registers that definition, and tests then query
 * it, take its file away, replace it and reload, or write it out in binary form. Scroll bars and
 * lists get their look from it: sizes and steps when a list is built, brushes when a bar is
 * rendered. What is drawn is compared through the recorder.
 */
#include "archive/FileArchiveSystem.h"
#include "support/WindowTesting.h"
#include "ui/ScrollBar.h"
#include "ui/TextList.h"
#include "ui/WindowImplForKX.h"

#include <gtest/gtest.h>


#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::WindowBench;

TEST(WindowImplTest, TheCommonDefinitionGivesEveryWidgetItsLook)
{
    WindowBench bench;
    const WindowImplForKX::ImplDef& def = WindowBench::Impl().def;
    EXPECT_EQ(def.textEntryDef.caretWidth, 2);
    EXPECT_EQ(def.textEntryDef.selectionAreaShrinkWidth, 1);
    EXPECT_EQ(TestKit::Narrow(def.textListDef.itemSelectedBackdropBrush.name.View()), "ListSelected");
    EXPECT_EQ(def.textListDef.scrollWheelPositionMovement, 12);
    EXPECT_EQ(def.screenButtonDef.offsetWhenPressed, (IntSize{1, 2}));
    EXPECT_EQ(def.screenButtonDef.textColorWhenDisabled.ToARGB(), 0xff808080u);
    EXPECT_EQ(TestKit::Narrow(def.horizontalScrollBarDef.backdrop.name.View()), "HBack");
    EXPECT_EQ(TestKit::Narrow(def.verticalScrollBarDef.endArrow.name.View()), "ArrowEnd");

    WindowImpl& impl = GetWindowImpl();
    EXPECT_EQ(impl.GetScrollBarThumbBrush(kScrollBarVertical, true)->name, u"ThumbDrag");
    EXPECT_EQ(impl.GetScrollBarThumbOverlayBrush(kScrollBarHorizontal, false)->name, u"Overlay");
    // The entry's backdrop margins: left 4, right 4, top 2, bottom 2.
    EXPECT_EQ(impl.GetTextEntryContentArea({10, 10, 110, 40}), (IntRect{14, 12, 106, 38}));
    EXPECT_EQ(impl.ShrinkByTextListContentMargins({0, 0, 100, 100}), (IntRect{2, 1, 98, 99}));
    const Brush::Margins margins = impl.GetTextListBackdropMargins();
    EXPECT_EQ(margins.left, 2);
    EXPECT_EQ(margins.bottom, 5);
    EXPECT_EQ(impl.GetPasswordCharacter(), u"*");
    EXPECT_EQ(impl.GetCaretBlinkRate(), 1.0f);
    EXPECT_EQ(impl.GetItemTextOffsetFromLeft(), 4);

    // The second argument turns wrapping on, which also changes the vertical alignment from 2 to
    // 0.
    TextListItem plain(u"a", 0);
    TextListItem wrapped(u"a", 1);
    const TextFormat plainFormat = impl.GetListItemTextFormat(plain);
    const TextFormat wrappedFormat = impl.GetListItemTextFormat(wrapped);
    EXPECT_EQ((std::vector<int32_t>{plainFormat.horizontal, plainFormat.vertical, plainFormat.third,
                                    plainFormat.wordWrap, plainFormat.noShadow}),
              (std::vector<int32_t>{0, 2, 1, 0, 0}));
    EXPECT_EQ((std::vector<int32_t>{wrappedFormat.horizontal, wrappedFormat.vertical, wrappedFormat.third,
                                    wrappedFormat.wordWrap, wrappedFormat.noShadow}),
              (std::vector<int32_t>{0, 0, 1, 1, 0}));
    // A new list passes the definition's metrics to its bar; the wheel step is the 12 read above.
    TextList list(u"list", 1, 1, 1);
    EXPECT_EQ(list.scrollBar.thickness, 16);
    EXPECT_EQ(list.scrollBar.wheelStep, 12);
    EXPECT_EQ(list.scrollBar.lineStep, 12);
}

TEST(WindowImplTest, WithoutACommonFileNothingIsDrawnAndEveryMetricIsZero)
{
    WindowBench bench;
    // The order matters. A failed read leaves a definition as it was, so the old values have to be
    // cleared by hand, and the file must be gone before the definition is registered again.
    WindowBench::Impl().UnregisterDefs(bench.defs);
    WindowBench::Impl().def = WindowImplForKX::ImplDef{};
    bench.render.root.RemoveFile("Window/Common.window");
    WindowBench::Impl().RegisterDefs(bench.defs);
    EXPECT_TRUE(bench.reports.Contains("Failed to find data file 'Common.window'"));

    TextList list(u"list", 1, 1, 1);
    EXPECT_EQ(list.scrollBar.thickness, 0);
    EXPECT_EQ(list.scrollBar.wheelStep, 0);
    WindowImpl& impl = GetWindowImpl();
    EXPECT_EQ(impl.GetScrollBarBackdropBrush(kScrollBarVertical), nullptr);
    // Without margins the area comes back unchanged.
    EXPECT_EQ(impl.GetTextEntryContentArea({1, 2, 3, 4}), (IntRect{1, 2, 3, 4}));
    EXPECT_EQ(impl.GetCaretWidth(), 0);

    // The brush items are queued, and draw nothing.
    ScrollBar bar(u"bar", kScrollBarVertical);
    bar.SetArea({0, 0, 16, 100});
    bar.Render({0, 0});
    GetWindowPainter().Flush();
    EXPECT_EQ(bench.recorder.Take(), (std::vector<std::string>{"flush"}));
}

TEST(WindowImplTest, AReloadedCommonDefinitionChangesEveryVerticalScrollBar)
{
    WindowBench bench;
    // Both bars exist before the reload, so a changed backdrop shows that they ask for the brush
    // when they render.
    ScrollBar bar(u"bar", kScrollBarVertical);
    bar.SetArea({0, 0, 16, 100});
    TextList list(u"list", 1, 1, 1);
    list.SetArea({100, 0, 200, 100});
    const std::string common = TestKit::ReadFileBytes(bench.Path("Window/Common.window"));
    // Only the vertical bar's backdrop is replaced. The match includes the section's name, so the
    // horizontal bar's backdrop line is left alone.
    const std::string swapped = TestKit::Replaced(
        common, "verticalScrollBarDef\r\n\tbackdrop \"VBack\"", "verticalScrollBarDef\r\n\tbackdrop \"DialogBack\"");
    bench.render.root.AddFile("Window/Common.window", swapped);
    bench.defs.ReloadAll(bench.defs.FindEntry(u"Common"));

    // Each bar has five layers: backdrop, thumb, overlay and two arrows. One flush line and two
    // bars make 11 lines, sorted by layer, so the two backdrops come next to each other.
    bar.Render({0, 0});
    list.scrollBar.Render({0, 0});
    GetWindowPainter().Flush();
    const std::vector<std::string> lines = bench.recorder.Take();
    // The two bars' layers drawn together, backdrops first.
    ASSERT_EQ(lines.size(), 1u + 2 * 5);
    EXPECT_EQ(lines[1], "L0 brush DialogBack(Normal) 0,0,16,100");
    EXPECT_EQ(lines[2], "L0 brush DialogBack(Normal) " + TestKit::RectText(list.scrollBar.area));
}

TEST(WindowImplTest, ABinaryCommonDefinitionReadsTheSame)
{
    WindowBench bench;
    // A reference to the definition in use, already read from the text file. It is written over
    // that file in binary form and then serves as the expected value.
    WindowImplForKX::ImplDef& text = WindowBench::Impl().def;
    FileArchiveSystem& archives = GetFileArchiveSystem();
    FileArchive* writer = archives.OpenForWrite(TestKit::Wide(bench.Path("Window/Common.window")), false, true);
    ASSERT_NE(writer, nullptr);
    TestKit::WriteCommonDefinition(*writer, text);
    ASSERT_TRUE(archives.Close(writer));

    WindowImplForKX::ImplDef binary;
    // A second definition under the same name: it joins the existing entry and is read from the
    // file as it is now.
    bench.defs.Register(binary, nullptr, u"Common");
    EXPECT_TRUE(bench.reports.Messages().empty()) << bench.reports.Text();
    EXPECT_EQ(binary.textEntryDef.caretWidth, 2);
    EXPECT_EQ(binary.textListDef.contentMarginBottom, 1);
    EXPECT_EQ(TestKit::Narrow(binary.textListDef.itemSelectedBackdropBrush.name.View()), "ListSelected");
    EXPECT_EQ(binary.screenButtonDef.offsetWhenPressed, (IntSize{1, 2}));
    EXPECT_EQ(binary.screenButtonDef.textColorWhenDisabled, text.screenButtonDef.textColorWhenDisabled);
    EXPECT_EQ(TestKit::Narrow(binary.verticalScrollBarDef.endArrow.name.View()), "ArrowEnd");
    EXPECT_EQ(TestKit::Narrow(binary.horizontalScrollBarDef.backdrop.name.View()), "HBack");
    // The definition is a local and goes before the bench, whose registry must not keep a pointer
    // to it.
    bench.defs.Unregister(binary);
}

} // namespace
} // namespace Tarv
