#pragma once
// A font of the interface: a type face and a height read from a ".font"
// definition, and the device font made of them while a render device
// exists. Text is measured and drawn through it, optionally word-wrapped
// inside a rectangle and with the two-layer drop shadow.
//
// Measuring follows fixed rules whatever the device: a trailing space
// counts (the device leaves it out, so it is measured through an "x"),
// lines break after a space or a line feed, and a word too long for a line
// is cut. Without a device font every width is 0 and lineHeight is -1.

#include "archive/Archivable.h"
#include "archive/EnumNameField.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

namespace Platform {
struct DeviceFont;
} // namespace Platform

// The font of each part of the interface; window definitions name them.
enum FontUsage : int32_t {
    kFontUsageInvalid = -1,
    kFontUsageDebugger = 0,
    kFontUsageListItem,
    kFontUsageListItemSmall,
    kFontUsageChatListItem,
    kFontUsageWindowTitle,
    kFontUsageWindowSubTitle,
    kFontUsageWindowSubTitle2,
    kFontUsageButtonLabel,
    kFontUsageHudIconNumberOverlay,
    kFontUsageInfoCardCapitalShipLevel,
    kFontUsageInfoCardKing,
    kFontUsageInfoCardStandard,
    kFontUsagePlanetNameMainView,
    kFontUsagePlanetNameEmpireWindow,
    kFontUsageResearchTreeName,
    kFontUsageNetworkConnectionStatus,
    kFontUsageNotificationPlayer,
    kFontUsageNotificationUser,
    kFontUsageLabel,
    kFontUsageAssetAndResourceAmount,
    kFontUsageTextEntry,
    kFontUsageChatTextEntry,
    kFontUsageScuttleInfo,
    kFontUsageStatisticsNumber,
    kFontUsageTutorial,
    kFontUsageEntityGroupHeader,
    kFontUsagePlaybackWindowTime,
    kFontUsagePlayerName,
    kFontUsageEntityName,
    kFontUsageRaceName,
    kFontUsageSlotStatus,
    kFontUsagePlayerTeam,
    kFontUsageTabbedScreenTitle,
    kFontUsageGameOverTitle,
    kFontUsageCount,
};

// The names in usage order, 0 to 33.
EnumNames FontUsageNames();
// "Invalid" for -1, null for any other number outside the table.
const char16_t* GetFontUsageName(int32_t usage);

// How text is drawn: three placement values the device takes as they
// are, whether to wrap inside the rectangle's width, whether to leave out
// the drop shadow.
struct TextFormat {
    int32_t horizontal = 0;
    int32_t vertical = 0;
    int32_t third = 0;
    int32_t wordWrap = 0;
    int32_t noShadow = 0;
};

const TextFormat& GetPlainTextFormat();
const TextFormat& GetTextFormatA();
const TextFormat& GetTextFormatB();
const TextFormat& GetShadowedTextFormat();
const TextFormat& GetTextFormatC();
const TextFormat& GetTextFormatD();
const TextFormat& GetTextFormatE();
const TextFormat& GetTextFormatF();

class Font : public Archivable {
public:
    // One layer of a drop shadow, drawn under the text at an offset; its
    // colour is the text's scaled.
    struct DropShadowLayer {
        Color colour;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        float colourScale = -1.0f;
        float alphaScale = -1.0f;
    };

    // The standard shadow: black at 40 % of the text's alpha two pixels
    // down and right, and at 80 % one pixel down and right.
    class DropShadow {
    public:
        static constexpr int32_t kLayerCount = 2;

        DropShadow();
        void SetTextColor(const Color& colour);
        const DropShadowLayer& Layer(int32_t index) const { return layers_[index]; }
        const Color& TextColor() const { return textColour_; }

    private:
        FixedArray<DropShadowLayer, kLayerCount> layers_;
        Color textColour_;
    };
    static DropShadow& GetDropShadow();

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font();

    // Reads the block's "Height" and "TypeFaceName"; a definition is never
    // written.
    void Read(Archive& archive) override;
    void Write(Archive&) override {}

    // Finds the file in the folder (reported when missing: the font keeps
    // its definition), reads its "Font" block and registers the type
    // face's ".ttf" file when the folder holds one.
    void Load(std::u16string_view fileName, std::u16string_view folder);

    // Makes and drops the device font.
    void CreateDeviceFont();
    void ReleaseDeviceFont();

    int32_t GetTextWidth(std::u16string_view text) const;
    // Where a line of at most maxWidth pixels ends: the index the next line
    // starts at, or -1 when the text needs no wrap.
    int32_t FindWrapPosition(std::u16string_view text, int32_t maxWidth) const;
    // Draws the text in the rectangle, or with an accumulator only measures
    // it: the height it takes is added to *accumulator and nothing is drawn.
    void DrawWrappedText(int32_t* accumulator, std::u16string_view text, const IntRect& rect, const Color& colour,
                         const TextFormat& format);
    int32_t GetWrappedTextHeight(int32_t width, const TextFormat& format, std::u16string_view text);
    // Draws the text line by line between left and right from the
    // rectangle's top (nothing when measuring), adding lineHeight per line.
    void WrapLines(std::u16string_view text, int32_t* accumulator, const IntRect& rect, const Color& colour,
                   const TextFormat& format);

    FixedString<256> path;
    int32_t height = -1;
    FixedString<256> typeFaceName;
    int32_t lineHeight = -1;
    Platform::DeviceFont* deviceFont = nullptr;

private:
    void DrawLine(std::u16string_view text, const IntRect& rect, const Color& colour, const TextFormat& format);
};

// Registers the type face's ".ttf" file from the folder with this process
// only; a missing file is silent (the face is expected to be installed).
void RegisterFontFile(std::u16string_view folder, std::u16string_view typeFaceName);

} // namespace Tarv
