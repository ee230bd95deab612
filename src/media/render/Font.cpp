/*
 * Reads a font definition, has the render device make a font of it, and measures, wraps and draws
 * text with that font. Load belongs before CreateDeviceFont, since it supplies the face and height
 * and registers the face's own file. Drawing and measuring share one path through DrawWrappedText
 * and WrapLines: given an accumulator they add up heights where they would otherwise draw, so both
 * break lines at the same places. FindWrapPosition picks those places from the widths GetTextWidth
 * reports.
 */
#include "media/render/Font.h"

#include "archive/Archive.h"
#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "foundation/Core.h"
#include "foundation/ErrorReport.h"
#include "platform/RenderDevice.h"

namespace Tarv {

namespace {

// Looked up by index, so the order must match FontUsage. The number ending each row is the usage
// of its first name.
constexpr std::u16string_view kUsageNames[kFontUsageCount] = {
    u"Debugger", u"ListItem", u"ListItemSmall", u"ChatListItem", u"WindowTitle", u"WindowSubTitle", // 0
    u"WindowSubTitle2", u"ButtonLabel", u"HudIconNumberOverlay", u"InfoCardCapitalShipLevel",        // 6
    u"InfoCardKing", u"InfoCardStandard", u"PlanetNameMainView", u"PlanetNameEmpireWindow",          // 10
    u"ResearchTreeName", u"NetworkConnectionStatus", u"NotificationPlayer", u"NotificationUser",     // 14
    u"Label", u"AssetAndResourceAmount", u"TextEntry", u"ChatTextEntry", u"ScuttleInfo",             // 18
    u"StatisticsNumber", u"Tutorial", u"EntityGroupHeader", u"PlaybackWindowTime", u"PlayerName",    // 23
    u"EntityName", u"RaceName", u"SlotStatus", u"PlayerTeam", u"TabbedScreenTitle", u"GameOverTitle", // 28
};

// The device leaves a trailing space out of a measure; the space counts
// when measured before an "x" whose own width is taken off again.
constexpr int32_t kTrailingSpaceBuffer = 256;

Platform::RenderDevice& FontDevice()
{
    return GetCore().RenderDevice();
}

bool IsBreak(char16_t c)
{
    return c == u' ' || c == u'\n';
}

} // namespace

EnumNames FontUsageNames()
{
    return kUsageNames;
}

const char16_t* GetFontUsageName(int32_t usage)
{
    if (usage == kFontUsageInvalid)
        return kInvalidEnumName.data();
    if (usage < 0 || usage >= kFontUsageCount)
        return nullptr;
    // The view comes from a literal, so its data ends in a null and can serve as a plain string.
    return kUsageNames[usage].data();
}

namespace {

// horizontal, vertical, third, wordWrap, noShadow.
constexpr TextFormat kTextFormats[] = {
    {2, 2, 1, 0, 1}, // plain
    {2, 2, 0, 0, 0}, // A
    {0, 2, 1, 0, 1}, // B
    {0, 2, 1, 0, 0}, // shadowed
    {0, 0, 1, 0, 1}, // C
    {0, 0, 1, 0, 0}, // D
    {1, 0, 1, 0, 0}, // E
    {1, 1, 1, 0, 0}, // F
};

} // namespace

const TextFormat& GetPlainTextFormat() { return kTextFormats[0]; }
const TextFormat& GetTextFormatA() { return kTextFormats[1]; }
const TextFormat& GetTextFormatB() { return kTextFormats[2]; }
const TextFormat& GetShadowedTextFormat() { return kTextFormats[3]; }
const TextFormat& GetTextFormatC() { return kTextFormats[4]; }
const TextFormat& GetTextFormatD() { return kTextFormats[5]; }
const TextFormat& GetTextFormatE() { return kTextFormats[6]; }
const TextFormat& GetTextFormatF() { return kTextFormats[7]; }

Font::DropShadow::DropShadow()
{
    // The farther, fainter layer comes first because layers are drawn in index order and the
    // nearer one must lie on top.
    layers_[0] = DropShadowLayer{Color{}, 2, 2, 0.0f, 0.4f};
    layers_[1] = DropShadowLayer{Color{}, 1, 1, 0.0f, 0.8f};
}

void Font::DropShadow::SetTextColor(const Color& colour)
{
    textColour_ = colour;
    for (DropShadowLayer& layer : layers_) {
        // For text with alpha 0.5 the layers get alpha 0.2 and 0.4; a colour scale of 0 makes both
        // black.
        layer.colour = Color{colour.red * layer.colourScale, colour.green * layer.colourScale,
                             colour.blue * layer.colourScale, colour.alpha * layer.alphaScale};
    }
}

Font::DropShadow& Font::GetDropShadow()
{
    // One shadow shared by all fonts: its colours are those of the last SetTextColor, so set them
    // before each use.
    static DropShadow shadow;
    return shadow;
}

Font::~Font()
{
    ReleaseDeviceFont();
}

void Font::Read(Archive& archive)
{
    archive.ReadInt(u"Height", height);
    archive.ReadString(u"TypeFaceName", typeFaceName.Buffer().text, typeFaceName.kCapacity);
}

void Font::Load(std::u16string_view fileName, std::u16string_view folder)
{
    PathString found;
    if (!GetDataFileSystem().FindFile(folder, found, fileName, true))
        return;
    FileArchiveSystem& files = GetFileArchiveSystem();
    FileArchive* archive = files.OpenForRead(found.View(), false);
    if (!archive)
        return;
    path = found.View();
    archive->ReadObject(u"Font", *this);
    files.CloseRead(archive);
    // Only possible after the block is read, which is where the face name comes from.
    if (!typeFaceName.IsEmpty())
        RegisterFontFile(folder, typeFaceName.View());
}

void Font::CreateDeviceFont()
{
    // Lets go of the old device font first, so calling this again after a change of height or face
    // leaks nothing.
    ReleaseDeviceFont();
    Platform::RenderDevice& device = FontDevice();
    deviceFont = device.CreateFont(typeFaceName.View(), height);
    // When the device makes no font the line height is 0, unlike the -1 of a released one.
    lineHeight = deviceFont ? device.FontLineHeight(deviceFont) : 0;
}

void Font::ReleaseDeviceFont()
{
    if (deviceFont)
        FontDevice().ReleaseFont(deviceFont);
    deviceFont = nullptr;
    lineHeight = -1;
}

int32_t Font::GetTextWidth(std::u16string_view text) const
{
    if (!deviceFont || text.empty())
        return 0;
    const Platform::RenderDevice& device = FontDevice();
    // Up to 254 characters leave room for the "x" in the 256 buffer; a longer text is measured as
    // it stands, without its trailing space. "ab " is measured as "ab x" less the width of "x".
    if (text.back() == u' ' && text.size() < static_cast<size_t>(kTrailingSpaceBuffer - 1)) {
        FixedString<kTrailingSpaceBuffer> measured(text);
        measured.Append(u"x");
        return device.MeasureText(deviceFont, measured.View()) - device.MeasureText(deviceFont, u"x");
    }
    return device.MeasureText(deviceFont, text);
}

int32_t Font::FindWrapPosition(std::u16string_view text, int32_t maxWidth) const
{
    const int32_t length = static_cast<int32_t>(text.size());
    if (GetTextWidth(text) <= maxWidth)
        return -1;
    // The last break point whose line fits; the first one is taken
    // unmeasured, so a line always holds at least one word.
    int32_t found = -1;
    // With characters 10 wide and maxWidth 50, "aa bb cc" takes the break at 2 unmeasured, then
    // the one at 5 since "aa bb" is just 50, and returns 6. The break character itself is not
    // measured. A line feed is treated like a space: a line may end there but need not.
    for (int32_t i = 0; i < length; ++i) {
        if (!IsBreak(text[i]))
            continue;
        if (found >= 0 && GetTextWidth(text.substr(0, static_cast<size_t>(i))) > maxWidth)
            break;
        found = i;
    }
    if (found >= 0)
        return found == length - 1 ? -1 : found + 1;
    // One long word: cut it where it stops fitting.
    for (int32_t c = length - 1; c >= 0; --c) {
        if (GetTextWidth(text.substr(0, static_cast<size_t>(c))) <= maxWidth)
            return c == length - 1 ? -1 : c + 1;
    }
    // Reached only with a negative maxWidth, where not even an empty line fits; the text then
    // stays in one piece.
    return -1;
}

void Font::DrawLine(std::u16string_view text, const IntRect& rect, const Color& colour, const TextFormat& format)
{
    if (deviceFont)
        FontDevice().DrawText(deviceFont, text, rect, colour.ToARGB(),
                          Platform::TextPlacement{format.horizontal, format.vertical, format.third});
}

void Font::WrapLines(std::u16string_view text, int32_t* accumulator, const IntRect& rect, const Color& colour,
                     const TextFormat& format)
{
    // Subtracted as unsigned because signed overflow on extreme rectangles would be undefined.
    const int32_t width = static_cast<int32_t>(static_cast<uint32_t>(rect.right) - static_cast<uint32_t>(rect.left));
    IntRect line = rect;
    // Handles one line in either mode, so a measured height matches the lines drawn.
    auto emit = [&](std::u16string_view part) {
        if (accumulator)
            *accumulator += lineHeight;
        else
            DrawLine(part, line, colour, format);
        line.top += lineHeight;
    };
    for (int32_t position = FindWrapPosition(text, width); position >= 0;
         position = FindWrapPosition(text, width)) {
        emit(text.substr(0, static_cast<size_t>(position)));
        text.remove_prefix(static_cast<size_t>(position));
    }
    // The rest is always a line of its own, so even an empty text takes one lineHeight.
    emit(text);
}

void Font::DrawWrappedText(int32_t* accumulator, std::u16string_view text, const IntRect& rect, const Color& colour,
                           const TextFormat& format)
{
    if (format.noShadow == 0) {
        // A shadow adds 1 to the measured height, once for the whole text and not per line.
        if (accumulator) {
            *accumulator += 1;
        } else {
            DropShadow& shadow = GetDropShadow();
            shadow.SetTextColor(colour);
            TextFormat layerFormat = format;
            // Stops the recursion: without it each layer would draw shadows of its own without
            // end.
            layerFormat.noShadow = 1;
            for (int32_t i = 0; i < DropShadow::kLayerCount; ++i) {
                const DropShadowLayer layer = shadow.Layer(i);
                // Shifting the whole rectangle keeps its width, so the shadow wraps exactly where
                // the text does.
                DrawWrappedText(nullptr, text, OffsetRect(rect, Point{layer.offsetX, layer.offsetY}), layer.colour,
                                layerFormat);
            }
        }
    }
    // Comes after the shadow layers so that the text is drawn over them.
    if (format.wordWrap != 0) {
        WrapLines(text, accumulator, rect, colour, format);
    } else if (accumulator) {
        *accumulator += lineHeight;
    } else {
        DrawLine(text, rect, colour, format);
    }
}

int32_t Font::GetWrappedTextHeight(int32_t width, const TextFormat& format, std::u16string_view text)
{
    int32_t height = 0;
    // Only the width matters when measuring. Two wrapped lines of height 12 give 24, or 25 with a
    // shadow. The device font must exist, as lineHeight is -1 without it.
    DrawWrappedText(&height, text, IntRect{0, 0, width, 0}, Color{}, format);
    return height;
}

void RegisterFontFile(std::u16string_view folder, std::u16string_view typeFaceName)
{
    PathString name(typeFaceName);
    // The file must be named exactly after the type face, with ".ttf" added.
    name.Append(u".ttf");
    PathString path;
    if (!GetDataFileSystem().FindFile(folder, path, name.View(), false))
        return;
    if (!FontDevice().AddPrivateFont(path.View()))
        ReportError(u"Failed to add font resource: %s", path);
}

} // namespace Tarv
