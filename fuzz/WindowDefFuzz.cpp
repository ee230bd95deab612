// Feeds arbitrary bytes, in either encoding, to the window definition
// readers: as the "Common" definition of the widgets' looks, as the
// definition of a dialog holding a text entry, a text list and a scroll
// bar, as the message box's definition and as the brush animations.
// Whatever the sizes, margins, steps, font ids, ranges, frame counts and
// rates read, laying the dialogs out, routing clicks, drags, the wheel and
// keys to them, painting their frames and asking every animation for its
// frame stays inside the painter's tables and the widgets' buffers. The brushes, fonts and effects are in memory files and a
// recording render device draws (its records emptied after each run);
// nothing touches the disk.

#include "FuzzSupport.h"
#include "files/DataFileSystem.h"
#include "foundation/Core.h"
#include "foundation/text/Utf.h"
#include "media/brushes/BrushSystem.h"
#include "media/render/FontSystem.h"
#include "media/render/PipelineEffectNames.h"
#include "media/render/TextureSystem.h"
#include "platform/RecordingInputSource.h"
#include "platform/RecordingRenderDevice.h"
#include "support/TestDialog.h"
#include "ui/BrushAnimationSystem.h"
#include "ui/MainWindow.h"
#include "ui/WindowImplForKX.h"
#include "ui/WindowInputDispatcher.h"
#include "ui/controls/MessageWindow.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Tarv;

constexpr char kRoot[] = "ui-data";
constexpr const char* kImages[] = {"VBack",      "HBack",    "Thumb",     "ThumbDrag", "Overlay",      "OverlayDrag",
                                   "ArrowBegin", "ArrowEnd", "EntryBack", "ListBack",  "ListSelected", "DialogBack"};

void PutText(const std::string& path, const std::string& text)
{
    Fuzz::MemoryFilesOnly().Put(std::string(kRoot) + "/" + path,
                                std::vector<uint8_t>(text.begin(), text.end()));
}

std::string FontFile(int32_t height)
{
    return "\xEF\xBB\xBFTXT\r\nFont\r\n\tHeight " + std::to_string(height) + "\r\n\tTypeFaceName \"F\"\r\n";
}

// The toolkit tests' brush set, its images, every font and every effect,
// loaded with a recording device attached.
class Toolkit {
public:
    Toolkit()
    {
        Fuzz::SilenceReports();
        std::ifstream in(std::filesystem::path(UI_DATA_DIR) / "Window" / "UI.brushes", std::ios::binary);
        PutText("Window/UI.brushes", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        for (const char* image : kImages)
            PutText(std::string("Textures/") + image + ".tga", "image");
        for (int32_t usage = 0; usage < kFontUsageCount; ++usage)
            PutText("Font/" + ToUtf8(GetFontUsageName(usage)) + ".font", FontFile(10 + usage));
        for (const std::u16string_view name : PipelineEffectFileNames())
            PutText("PipelineEffect/" + ToUtf8(name), "effect");
        GetDataFileSystem().AddBaseRoot(u"ui-data");
        GetTextureSystem().texturesFolder = u"Textures";
        GetCore().AttachRenderDevice(device);
        GetFontSystem().LoadFonts();
        GetBrushSystem().AddBrushSet(u"ui-data/Window/UI.brushes");
        GetMainWindow().SetArea(IntRect{0, 0, 800, 600});
    }
    // Everything made on the device is given back before it goes.
    ~Toolkit()
    {
        GetFontSystem().UnloadFonts();
        GetBrushSystem().ClearAll();
        GetBrushSystem().brushSets.Clear();
        GetCore().DetachRenderDevice();
    }
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    Platform::RecordingRenderDevice device;
    WindowDefs defs;
    Platform::RecordingInputSource input;
    WindowInputDispatcher dispatcher;
};

Point Centre(const IntRect& rect)
{
    return RectCenter(rect);
}

void Frame(Toolkit& toolkit)
{
    toolkit.dispatcher.Update(toolkit.input, GetMainWindow());
    PaintWindowTree(GetMainWindow());
}

// Clicks, a drag, the wheel and keys on each widget, a frame after each.
void Exercise(Toolkit& toolkit, TestKit::TestDialog& dialog)
{
    Platform::RecordingInputSource& input = toolkit.input;
    const ScrollBarGeometry bar = dialog.bar.Geometry();
    for (const IntRect& part : {bar.beginArrow, bar.endArrow, bar.track}) {
        const Point at = Centre(part);
        input.Click(at.x, at.y);
        Frame(toolkit);
    }
    const Point thumb = Centre(bar.thumb);
    input.MoveCursor(thumb.x, thumb.y);
    input.PressButton(0);
    Frame(toolkit);
    input.MoveCursor(thumb.x + 3, thumb.y + 37);
    Frame(toolkit);
    input.ReleaseButton(0);

    const Point list = Centre(dialog.list.GetContentArea());
    input.MoveCursor(list.x, list.y);
    input.TurnWheel(-2.5f);
    input.Click(list.x, list.y);
    input.Click(list.x, list.y);
    input.TapKey(Platform::InputKey::Down);
    Frame(toolkit);

    const Point entry = Centre(dialog.entry.area);
    input.Click(entry.x, entry.y);
    input.Type(u"fuzz/Text 123 and more text than fits");
    input.PressKey(Platform::InputKey::Left, 3);
    input.PressKey(Platform::InputKey::Modifier);
    input.TapKey(Platform::InputKey::Left);
    input.TapKey(Platform::InputKey::Copy);
    input.ReleaseKey(Platform::InputKey::Modifier);
    input.TapKey(Platform::InputKey::Home);
    input.TapKey(Platform::InputKey::Paste);
    input.PressKey(Platform::InputKey::Delete, 2);
    input.PressKey(Platform::InputKey::Backspace, 2);
    for (int32_t i = 0; i < 5; ++i)
        input.TapKey(Platform::InputKey::Tab);
    Frame(toolkit);
}

// The message box shown, its button clicked and Enter typed; then every
// animation asked for its frame at two times.
void ExerciseMessageAndAnimations(Toolkit& toolkit)
{
    MessageWindow message;
    toolkit.defs.Register(message, &message, MessageWindow::kDefName);
    GetMainWindow().Proxy().AddChild(message);
    message.ShowMessage(u"Title", u"A message over the whole screen", kFontUsageListItem);
    Frame(toolkit);
    const Point accept = Centre(message.acceptButton.area);
    toolkit.input.Click(accept.x, accept.y);
    Frame(toolkit);
    message.Open();
    toolkit.input.TapKey(Platform::InputKey::Enter);
    Frame(toolkit);
    GetMainWindow().Proxy().RemoveChild(message);
    toolkit.defs.Unregister(message);

    BrushAnimationSystem animations;
    animations.Load();
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t i = 0; i < BrushAnimationSystem::kAnimationCount; ++i)
            animations.GetCurrentFrameBrush(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::MemoryFilesOnly();
    static Toolkit toolkit;
    Fuzz::MemoryFilesOnly().Put("ui-data/Window/Common.window", {data, size});
    Fuzz::MemoryFilesOnly().Put("ui-data/Window/Dialog.window", {data, size});
    Fuzz::MemoryFilesOnly().Put("ui-data/Window/MessageDialog.window", {data, size});
    Fuzz::MemoryFilesOnly().Put("ui-data/Window/BrushAnimation.brushanimations", {data, size});

    auto& impl = static_cast<WindowImplForKX&>(GetWindowImpl());
    impl.def = WindowImplForKX::ImplDef{};
    impl.RegisterDefs(toolkit.defs);
    {
        TestKit::TestDialog dialog(toolkit.defs);
        for (int32_t i = 0; i < 30; ++i)
            dialog.list.AddItem(TextListItem(u"an item wrapped over several lines of the list", i % 2));
        GetMainWindow().Proxy().AddChild(dialog);
        Exercise(toolkit, dialog);
        GetMainWindow().Proxy().RemoveChild(dialog);
    }
    ExerciseMessageAndAnimations(toolkit);
    impl.UnregisterDefs(toolkit.defs);
    GetWindowPainter().Flush();
    toolkit.device.draws.clear();
    toolkit.device.calls.clear();
    return 0;
}
