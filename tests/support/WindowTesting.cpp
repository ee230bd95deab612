/*
 * Turns window painting into text that tests can compare, and sets up the fonts, brushes,
 * definitions and strings this needs. The recorder writes a line per painted item. Two reducers
 * bring those lines and the render device's draw records to one common form, and CheckedFrame
 * compares the results. The bench works on the program's shared painter, cursor, font, brush and
 * sound systems, so its destructor resets, empties or restores them for the next test.
 */
#include "support/WindowTesting.h"

#include "archive/ArchiveFields.h"
#include "files/StringSystem.h"
#include "media/brushes/Brush.h"
#include "media/brushes/BrushSystem.h"
#include "media/render/FontSystem.h"
#include "media/sound/SoundSystem.h"
#include "support/ScopedEnvironment.h"
#include "ui/MainWindow.h"
#include "ui/WindowCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>
#include <utility>

namespace Tarv::TestKit {

namespace {

// The fixtures whose ".tga" images the bench makes.
constexpr const char* kImageFixtures[] = {"Window/UI.brushes", "Window/BrushAnimation.brushanimations"};

} // namespace

std::string RectText(const IntRect& rect)
{
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
}

// SetObserver hands back the observer it replaces, which the destructor installs again. Recorders
// can therefore nest, provided they end in the reverse order of their creation.
PaintRecorder::PaintRecorder() : previous_(GetWindowPainter().SetObserver(this)) {}

PaintRecorder::~PaintRecorder()
{
    GetWindowPainter().SetObserver(previous_);
}

void PaintRecorder::OnFlush(const std::optional<Viewport>& clip)
{
    std::string line = "flush";
    if (clip)
        line += " clip " + std::to_string(clip->x) + "," + std::to_string(clip->y) + "," +
                std::to_string(clip->width) + "," + std::to_string(clip->height);
    lines.push_back(line);
}

// ExpectedDrawSequence finds its markers in these lines by searching for the words, so a change of
// wording or quoting here has to be made there too.
void PaintRecorder::OnItemPainted(const PaintedItem& item)
{
    std::string line = item.layer >= 0 ? "L" + std::to_string(item.layer) + " " : "";
    switch (item.kind) {
    case kPaintBrush:
    case kPaintAdditiveBrush:
        line += std::string(item.kind == kPaintBrush ? "brush " : "additive ") + Narrow(item.brush->name.View()) +
                "(" + Narrow(BrushStateName(item.brushState)) + ") " + RectText(item.area);
        break;
    case kPaintText:
        line += "text \"" + Narrow(item.text) + "\" font " + std::to_string(item.font) + " " + RectText(item.area);
        if (showFormats)
            line += " fmt " + std::to_string(item.format.horizontal) + "," + std::to_string(item.format.vertical) +
                    "," + std::to_string(item.format.third) + "," + std::to_string(item.format.wordWrap) + "," +
                    std::to_string(item.format.noShadow);
        break;
    case kPaintRectangle:
        line += "rect " + RectText(item.area);
        break;
    case kPaintRectangleBorder:
        line += "border " + std::to_string(item.width) + " " + RectText(item.area);
        break;
    default:
        line += "line";
        break;
    }
    if (showColours) {
        char argb[16];
        // The space, the # and eight hex digits take ten characters, eleven with the terminator,
        // so the buffer of 16 holds them.
        std::snprintf(argb, sizeof argb, " #%08x", item.colour.ToARGB());
        line += argb;
    }
    lines.push_back(line);
}

std::vector<std::string> PaintRecorder::Take()
{
    return std::exchange(lines, {});
}

namespace {

void ReloadStrings()
{
    // With no value for DRAVIX_LANGUAGE during the reload, the environment the tests run in has no
    // say in which language is read.
    const ScopedEnvironment language("DRAVIX_LANGUAGE", std::nullopt);
    GetStringSystem().Reload();
}

// Skips an entry equal to the last one, so neighbours merge but later repeats stay: "tex a", "tex
// a", "text b", "tex a" becomes "tex a", "text b", "tex a". Both reducers build their lists
// through it, so the number of batches behind a run doesn't matter when they are compared.
void AppendRun(std::vector<std::string>& runs, std::string entry)
{
    if (runs.empty() || runs.back() != entry)
        runs.push_back(std::move(entry));
}

} // namespace

namespace {

// The lines of a shadowed word-wrapped text: its draws from `first` are its
// m lines three times over (m of at least 2), each pass shifted from the
// one before; 0 when they are not (the labels of repeated rows of buttons
// repeat too, but each at its own column).
size_t WrappedTextLines(const std::vector<Platform::DrawRecord>& draws, size_t first)
{
    // The group ends at the first draw that isn't text. Six draws are the least a wrapped text can
    // have, two lines three times over, and checking that first also keeps the read of first + 1
    // in range.
    size_t end = first;
    while (end < draws.size() && draws[end].kind == Platform::DrawRecord::Kind::Text)
        ++end;
    // A text drawn three times over, line by line, not each draw thrice.
    if (end - first < 6 || draws[first].text == draws[first + 1].text)
        return 0;
    // The smallest fitting count wins. For the draws A B A B A B, lines = 2 compares draws 2 to 5
    // with A, B, A, B by text, and the left edge of each with that of the draw two before it,
    // which must differ.
    for (size_t lines = 2; lines * 3 <= end - first; ++lines) {
        bool repeats = true;
        for (size_t i = lines; i < lines * 3 && repeats; ++i) {
            repeats = draws[first + i].text == draws[first + i % lines].text &&
                      draws[first + i].rect.left != draws[first + i - lines].rect.left;
        }
        if (repeats)
            return lines;
    }
    return 0;
}

} // namespace

std::vector<std::string> DeviceDrawSequence(const std::vector<Platform::DrawRecord>& draws)
{
    std::vector<std::string> runs;
    for (size_t at = 0; at < draws.size(); ++at) {
        const Platform::DrawRecord& draw = draws[at];
        if (draw.kind == Platform::DrawRecord::Kind::Text) {
            if (const size_t lines = WrappedTextLines(draws, at)) {
                std::u16string whole;
                for (size_t i = 0; i < lines; ++i)
                    whole += draws[at + i].text;
                AppendRun(runs, "text " + Narrow(whole));
                // The loop's own ++at takes the last step: a two-line text at 4 sets at to 9, and
                // the next draw looked at is 10.
                at += lines * 3 - 1;
                continue;
            }
            // The three draws of a shadowed one-line text carry the same text, so AppendRun folds
            // them into one entry.
            AppendRun(runs, "text " + Narrow(draw.text));
            continue;
        }
        std::string texture = "-";
        // When several parameters have a named texture, the last of them is the one reported.
        for (const auto& [parameter, name] : draw.textures) {
            if (!name.empty())
                texture = Narrow(name);
        }
        AppendRun(runs, "tex " + texture);
    }
    return runs;
}

std::vector<std::string> ExpectedDrawSequence(const std::vector<std::string>& lines)
{
    // A flush line matches no branch below and adds nothing, so like items on both sides of a
    // flush still merge.
    std::vector<std::string> runs;
    for (const std::string& line : lines) {
        const size_t brush = line.find("brush ");
        const size_t text = line.find("text \"");
        // Whichever marker comes first decides, since a text may contain the other's word: in text
        // "brush up" the text marker is at 0 and "brush " at 6, so the line is taken as a text.
        if (brush != std::string::npos && (text == std::string::npos || brush < text)) {
            const size_t start = brush + 6;
            // For "L1 brush Panel(Normal) 0,0,8,8" the marker is at 3, the name starts at 9 and
            // the bracket is at 14, which gives "tex Panel.tga".
            AppendRun(runs, "tex " + line.substr(start, line.find('(', start) - start) + ".tga");
        } else if (text != std::string::npos) {
            const size_t start = text + 6;
            AppendRun(runs, "text " + line.substr(start, line.find('"', start) - start));
        } else if (line.find("rect ") != std::string::npos || line.find("border ") != std::string::npos) {
            AppendRun(runs, "tex -");
        }
    }
    return runs;
}

namespace {

void WriteScrollBarDef(Archive& archive, WindowImplForKX::ScrollBarDef& bar)
{
    FieldWriter fields(archive);
    fields(u"backdrop", bar.backdrop);
    fields(u"thumb", bar.thumb);
    fields(u"thumbDragging", bar.thumbDragging);
    fields(u"thumbOverlay", bar.thumbOverlay);
    fields(u"thumbOverlayDragging", bar.thumbOverlayDragging);
    fields(u"beginArrow", bar.beginArrow);
    fields(u"endArrow", bar.endArrow);
}

// Writes a part through a function of the archive, as a nested block.
template <class Function>
void WriteBlock(Archive& archive, std::u16string_view label, Function write)
{
    // WriteObject takes an Archivable, so this local type wraps the callable as one. It holds only
    // a reference, which is enough because write lives until WriteObject has returned.
    struct Block final : Archivable {
        explicit Block(Function& f) : function(f) {}
        void Read(Archive&) override {}
        void Write(Archive& out) override { function(out); }
        Function& function;
    } block(write);
    archive.WriteObject(label, block);
}

} // namespace

// Statement order is file order here, so a field added to the definition belongs at the point
// where its reader reads it.
void WriteCommonDefinition(Archive& archive, WindowImplForKX::ImplDef& def)
{
    WriteBlock(archive, u"textEntryDef", [&](Archive& out) {
        FieldWriter fields(out);
        fields(u"caretWidth", def.textEntryDef.caretWidth);
        fields(u"selectionAreaShrinkWidth", def.textEntryDef.selectionAreaShrinkWidth);
        fields(u"backdropBrush", def.textEntryDef.backdropBrush);
    });
    WriteBlock(archive, u"textListDef", [&](Archive& out) {
        WindowImplForKX::TextListDef& list = def.textListDef;
        FieldWriter fields(out);
        fields(u"itemTextOffsetFromLeft", list.itemTextOffsetFromLeft);
        fields(u"contentMarginTop", list.contentMarginTop);
        fields(u"contentMarginBottom", list.contentMarginBottom);
        fields(u"contentMarginLeft", list.contentMarginLeft);
        fields(u"contentMarginRight", list.contentMarginRight);
        fields(u"scrollBarWidth", list.scrollBarWidth);
        fields(u"scrollWheelPositionMovement", list.scrollWheelPositionMovement);
        fields(u"backdropBrush", list.backdropBrush);
        fields(u"itemSelectedBackdropBrush", list.itemSelectedBackdropBrush);
    });
    WriteBlock(archive, u"screenButtonDef", [&](Archive& out) {
        out.WriteSize(u"offsetWhenPressed", def.screenButtonDef.offsetWhenPressed);
        out.WriteColor(u"textColorWhenDisabled", def.screenButtonDef.textColorWhenDisabled);
    });
    WriteBlock(archive, u"horizontalScrollBarDef",
               [&](Archive& out) { WriteScrollBarDef(out, def.horizontalScrollBarDef); });
    WriteBlock(archive, u"verticalScrollBarDef",
               [&](Archive& out) { WriteScrollBarDef(out, def.verticalScrollBarDef); });
}

// The painter keeps the cursor of its last pass; an empty pass hands it the
// cursor as it is now, so no test sees where an earlier one left it.
static void ForgetPaintedCursor()
{
    GetWindowPainter().BeginPaintPass(nullptr);
    GetWindowPainter().EndPaintPass();
}

WindowBench::WindowBench()
{
    // The names come straight from the test data, so an image file is in the root for each of them
    // before a brush set is loaded. The contents are just the word "image".
    for (const char* fixture : kImageFixtures) {
        for (const std::string& image : ImageNamesIn(ReadFixture(fixture)))
            render.root.AddFile("Textures/" + image, "image");
    }
    AddFontFiles(render.root);
    GetFontSystem().LoadFonts();
    AddFixture("Window/UI.brushes");
    AddFixture("Window/Common.window");
    GetBrushSystem().AddBrushSet(render.root.Root() + u"/Window/UI.brushes");
    // Starts from a default definition, so values left by an earlier test don't carry over into
    // this one.
    Impl().def = WindowImplForKX::ImplDef{};
    Impl().RegisterDefs(defs);
    GetWindowCursor() = WindowCursor{};
    ForgetPaintedCursor();
    // Turns the sounds off and keeps the former setting for the destructor in one step.
    savedUISounds_ = std::exchange(GetSoundSystem().uiSoundsEnabled, false);
}

WindowBench::~WindowBench()
{
    // Flushed before anything is released, because queued items may still refer to the brushes and
    // fonts that are cleared below.
    GetWindowPainter().Flush();
    Impl().UnregisterDefs(defs);
    Impl().def = WindowImplForKX::ImplDef{};
    GetBrushSystem().ClearAll();
    GetBrushSystem().brushSets.Clear();
    GetFontSystem().UnloadFonts();
    GetWindowCursor() = WindowCursor{};
    ForgetPaintedCursor();
    GetSoundSystem().uiSoundsEnabled = savedUISounds_;
    if (stringsLoaded_) {
        // The file goes before the reload, so the strings of this test aren't read again. Both
        // happen in the destructor's body, while render.root still exists.
        render.root.RemoveFile("String/English.str");
        ReloadStrings();
    }
}

void WindowBench::LoadStrings()
{
    AddFixture("String/English.str");
    ReloadStrings();
    stringsLoaded_ = true;
}

void WindowBench::LoadStringsFrom(std::string_view folder)
{
    AddFixtureFrom(folder, "String/English.str");
    // This table, whatever other roots hold one.
    const OnlyDataRoot only(Narrow(render.root.Root()));
    // The local only is still alive here, so the reload sees the bench's root alone; the
    // restriction ends with the function.
    ReloadStrings();
    stringsLoaded_ = true;
}

std::vector<std::string> LinesWith(const std::vector<std::string>& lines, std::string_view part)
{
    std::vector<std::string> kept;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept),
                 [&](const std::string& line) { return line.find(part) != std::string::npos; });
    return kept;
}

std::string ReadFixture(std::string_view relative)
{
    return ReadFileBytes(std::string(TEST_DATA_DIR) + "/ui/" + std::string(relative));
}

std::vector<std::string> ImageNamesIn(const std::string& text)
{
    std::vector<std::string> names;
    // Here end is the dot of ".tga" and the nearest quote before it opens the name. In fileName
    // "Panel.tga" the quote is at 9 and the dot at 15, so nine characters are taken from 10.
    // Without an earlier quote, npos + 1 wraps to 0 and the name starts at the beginning of the
    // text.
    for (size_t end = text.find(".tga\""); end != std::string::npos; end = text.find(".tga\"", end + 1)) {
        const size_t start = text.rfind('"', end) + 1;
        const std::string name = text.substr(start, end + 4 - start);
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

void WindowBench::AddFixture(std::string_view relative)
{
    render.root.AddFile(relative, ReadFixture(relative));
}

void WindowBench::AddFixtureFrom(std::string_view folder, std::string_view relative)
{
    render.root.AddFile(relative, ReadFileBytes(std::string(TEST_DATA_DIR) + "/" + std::string(folder) + "/" +
                                                std::string(relative)));
}

std::string WindowBench::Path(std::string_view relative) const
{
    return Narrow(render.root.Root()) + "/" + std::string(relative);
}

void WindowBench::Edit(std::string_view relative, std::string_view bytes)
{
    const std::string path = Path(relative);
    // The bytes are written under a neighbouring name and then moved, so the watched name never
    // holds a half-written file.
    WriteFileBytes(path + ".next", bytes);
    MoveIntoPlaceLater(path + ".next", path);
}

void WindowBench::SetScreen(int32_t width, int32_t height)
{
    GetMainWindow().SetArea(IntRect{0, 0, width, height});
}

std::vector<std::string> WindowBench::Frame()
{
    MainWindow& main = GetMainWindow();
    // Input is routed before painting, so a change it makes to a window shows in this frame's
    // lines. Take answers everything recorded since the last Take, including painting done outside
    // Frame.
    dispatcher.Update(input, main);
    PaintWindowTree(main);
    return recorder.Take();
}

InterfaceSoundRecorder::InterfaceSoundRecorder()
{
    SoundDataFiles files;
    for (const char16_t* name : {u"BUTTONPRESS", u"BUTTONHOVER", u"WINDOWOPEN", u"WINDOWCLOSE"})
        files.effects.push_back(EffectRecord(name, SoundType::UI));
    sound.Load(files);
    // A WindowBench turns this flag off when it is built, so the recorder has to be made after the
    // bench for the flag to stay on.
    GetSoundSystem().uiSoundsEnabled = true;
}

std::vector<std::string> WindowBench::CheckedFrame()
{
    // Draws left from earlier work are dropped, so the second TakeDraws holds only what this frame
    // caused. A mismatch is recorded by EXPECT_EQ without ending the test, and the lines are still
    // returned.
    render.TakeDraws();
    std::vector<std::string> lines = Frame();
    EXPECT_EQ(DeviceDrawSequence(render.TakeDraws()), ExpectedDrawSequence(lines));
    return lines;
}

WindowImplForKX& WindowBench::Impl()
{
    // The cast isn't checked at run time; it relies on the installed implementation being a
    // WindowImplForKX.
    return static_cast<WindowImplForKX&>(GetWindowImpl());
}

} // namespace Tarv::TestKit
