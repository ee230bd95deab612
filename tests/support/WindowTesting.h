#pragma once
// Helpers for tests of the window toolkit: a recorder of what the window
// painter draws, one line per item, that pins a frame as text; and a bench
// with the toolkit's fixtures (tests/data/ui), fonts, a recording render
// device and recorded input, driving the main window frame by frame.

#include "platform/RecordingInputSource.h"
#include "support/FakeTicks.h"
#include "support/RenderTesting.h"
#include "support/SoundTesting.h"
#include "support/TestSupport.h"
#include "ui/WindowDefs.h"
#include "ui/WindowImplForKX.h"
#include "ui/WindowInputDispatcher.h"
#include "ui/WindowPainter.h"

#include <string>
#include <string_view>
#include <vector>

namespace Tarv::TestKit {

// "l,t,r,b".
std::string RectText(const IntRect& rect);

// Installed on the program's painter while it lives. Lines, in drawing
// order:
//   flush                      a flush begins (with "clip x,y,w,h" when it
//                              is drawn in a viewport)
//   L<n> brush Name(State) r   a brush item (L<n>: layer n of a layered
//                              item; no prefix outside one); r is l,t,r,b
//   text "Text" font f r
//   rect r
//   border w r
//   line
// With showFormats a text line ends in " fmt h,v,t,w,s" (its five format
// values); with showColours every item line ends in " #aarrggbb".
class PaintRecorder final : public WindowPaintObserver {
public:
    PaintRecorder();
    ~PaintRecorder();
    PaintRecorder(const PaintRecorder&) = delete;
    PaintRecorder& operator=(const PaintRecorder&) = delete;

    void OnFlush(const std::optional<Viewport>& clip) override;
    void OnItemPainted(const PaintedItem& item) override;

    // The lines since the last call.
    std::vector<std::string> Take();

    std::vector<std::string> lines;
    bool showFormats = false;
    bool showColours = false;

private:
    WindowPaintObserver* previous_;
};

// What the device was asked to draw, a line per run of like draws: "tex
// <file>" for a batch of 2D quads with the texture bound ("-" for none),
// "text <text>" for a text (a shadowed text's three draws are one run, and
// so are those of a shadowed word-wrapped text, its lines joined).
std::vector<std::string> DeviceDrawSequence(const std::vector<Platform::DrawRecord>& draws);
// What the device should draw for the painter's lines: a brush by its image
// (the fixtures' brushes each have "<name>.tga"), rectangles and borders
// without a texture, a text by its text; a run of like entries is one.
std::vector<std::string> ExpectedDrawSequence(const std::vector<std::string>& lines);

// The lines that hold the part, in order.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, std::string_view part);

// The bytes of tests/data/ui/<relative>.
std::string ReadFixture(std::string_view relative);
// The image files ("<name>.tga" in quotes) a brush or animation file names,
// each once, in order.
std::vector<std::string> ImageNamesIn(const std::string& text);

// Writes the "Common" definition with the labels its reader reads, in their
// order (the definition itself writes nothing), to make binary fixtures.
void WriteCommonDefinition(Archive& archive, WindowImplForKX::ImplDef& def);

// A data root holding the toolkit's fixtures (the "Common" definition, the
// brush set "UI.brushes" with an image per brush, the test definitions),
// every font, and a recording render device; the window implementation's
// "Common" registered with the bench's registry; the wall clock at 10 s;
// interface sounds off (a test of them turns them on with a sound bench).
// Windows the test adds to the main window's proxy are painted by Frame.
class WindowBench {
public:
    WindowBench();
    ~WindowBench();
    WindowBench(const WindowBench&) = delete;
    WindowBench& operator=(const WindowBench&) = delete;

    // Copies tests/data/ui/<relative> to the same place in the root.
    void AddFixture(std::string_view relative);
    // Copies tests/data/<folder>/<relative> there.
    void AddFixtureFrom(std::string_view folder, std::string_view relative);
    // Writes the file anew, in one change a watcher sees.
    void Edit(std::string_view relative, std::string_view bytes);
    std::string Path(std::string_view relative) const;
    // The main window (and so its proxy) covers a display of that size.
    void SetScreen(int32_t width, int32_t height);
    // One frame: the queued input routed and the cursor queried, then the
    // window tree painted; answers what was painted.
    std::vector<std::string> Frame();
    // A frame whose drawing the render device received as the painter
    // drew it (a failure otherwise).
    std::vector<std::string> CheckedFrame();
    // The string table of tests/data/ui/String becomes the program's until
    // the bench goes.
    void LoadStrings();
    // The string table of tests/data/<folder>/String instead.
    void LoadStringsFrom(std::string_view folder);

    static WindowImplForKX& Impl();

    FakeTicks ticks;
    ReportCapture reports;
    RenderBench render;
    WindowDefs defs;
    Platform::RecordingInputSource input;
    WindowInputDispatcher dispatcher;
    PaintRecorder recorder;

private:
    bool savedUISounds_;
    bool stringsLoaded_ = false;
};

// Refuses to enable the window it is installed on.
class RefuseEnabling final : public IsWindowEnabledCallback {
public:
    bool IsWindowEnabled(Window&) override { return false; }
};

// The four interface sounds loaded on the program's sound system, played
// on a recording audio device, with interface sounds on, while it lives.
// Its sound bench's wall clock is the program's meanwhile.
class InterfaceSoundRecorder {
public:
    InterfaceSoundRecorder();

    // The sounds started since the last call, by name, in order.
    std::vector<std::string> Take() { return sound.TakeVoices(); }

    SoundBench sound;
};

} // namespace Tarv::TestKit
