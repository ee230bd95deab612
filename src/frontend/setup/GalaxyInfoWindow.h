#pragma once
// The panel of facts of one galaxy: a scenario (picture, name, player,
// planet and star counts, recommended game types, description) or a saved
// game (picture, file name, player count, game time, and when the file was
// written). It has no controls; its owner shows whatever its own list
// selects. It also keeps the game options of what it shows, for owners
// that show them elsewhere.
//
// Its place is the "area" of its owner's definition; its look is the
// definition "GalaxyInfo" (Def), which every owner registers.

#include "archive/Archivable.h"
#include "facets/constants/GameOptions.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "ui/WindowDef.h"
#include "ui/controls/ScreenWindow.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class FileNameListWindow;
class FileTexture;
class GalaxyScenario;
class GalaxySetup;
class WindowDefs;

class GalaxyInfoWindow final : public ScreenWindow {
public:
    static constexpr std::u16string_view kDefName = u"GalaxyInfo";
    static constexpr int32_t kTextCapacity = 256;

    enum Shown : int32_t { kNothing = 0, kScenario = 1, kSavedGame = 2 };

    // A label drawn in "area" and its value further right.
    struct LabelAndValueDef final : ArchivedRecord<LabelAndValueDef> {
        IntRect area;
        int32_t valueOffsetFromLeft = 0;
        FixedString<kTextCapacity> labelStringId;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"area", area);
            fields(u"valueOffsetFromLeft", valueOffsetFromLeft);
            fields(u"labelStringId", labelStringId);
        }
    };
    struct PictureDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        IntRect pictureArea;
        IntRect pictureTextureArea;
        BrushRef pictureUnderlay;
        BrushRef pictureOverlay;
    };
    struct ScenarioContentDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        IntRect descArea;
        LabelAndValueDef scenarioNameDef;
        LabelAndValueDef playerCountDef;
        LabelAndValueDef planetCountDef;
        LabelAndValueDef starCountDef;
        LabelAndValueDef recommendedGameTypesDef;
        IntRect invalidScenarioMessageArea;
        FixedString<kTextCapacity> invalidScenarioMessageString;
    };
    struct SavedFileContentDef final : Archivable {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        LabelAndValueDef fileNameDef;
        LabelAndValueDef playerCountDef;
        LabelAndValueDef gameTimeDef;
        LabelAndValueDef saveTimeDef;
        IntRect saveDateArea;
        IntRect invalidSaveFileMessageArea;
        FixedString<kTextCapacity> invalidSaveFileMessageString;
    };
    // "fontId", "pictureDef", "scenarioContentDef", "savedFileContentDef".
    struct Def final : WindowDef {
        void Read(Archive& archive) override;
        void Write(Archive&) override {}
        int32_t fontId = -1;
        PictureDef pictureDef;
        ScenarioContentDef scenarioContentDef;
        SavedFileContentDef savedFileContentDef;
    };

    // Owners that show the game options themselves leave the description
    // out.
    explicit GalaxyInfoWindow(bool showDescription);
    ~GalaxyInfoWindow() override;
    GalaxyInfoWindow(const GalaxyInfoWindow&) = delete;
    GalaxyInfoWindow& operator=(const GalaxyInfoWindow&) = delete;

    // The definition stays registered until the window goes.
    void RegisterDef(WindowDefs& defs);

    void ShowScenario(const GalaxyScenario& scenario);
    // Loaded for the showing and dropped; a file that does not open shows
    // as an invalid scenario.
    void ShowScenarioFile(std::u16string_view fileName, int32_t location);
    void ShowSavedGame(std::u16string_view fileName, int32_t kind);
    // The list's selected save, or nothing.
    void ShowSelectedEntry(const FileNameListWindow& list);
    // A saved game keeps the options of its header; a scenario takes the
    // setup's.
    void ShowGalaxySetup(const GalaxySetup& setup);
    void Clear();
    bool IsValid() const;

    void Render(const Point& cursor) override;

    // The game time as hours, minutes and rounded seconds, within a day.
    static FixedString<kTextCapacity> FormatGameTime(float seconds);
    // A file time (100 ns units since 1601) as local "%02d:%02d" and
    // "%02d/%02d/%04d" (day first).
    static void FormatFileTime(int64_t fileTime, FixedString<kTextCapacity>& time, FixedString<kTextCapacity>& date);

    Def def;
    int32_t shown = kNothing;
    FileTexture* picture = nullptr;
    // The scenario shown.
    bool isScenarioValid = false;
    FixedString<kTextCapacity> displayName;
    FixedString<kTextCapacity> description;
    int32_t planetCount = 0;
    int32_t playerCount = 0;
    int32_t starCount = 0;
    FixedString<kTextCapacity> recommendedGameTypes;
    // The saved game shown.
    bool isSaveValid = false;
    FixedString<kTextCapacity> saveFileName;
    int32_t savePlayerCount = 0;
    float gameTime = 0.0f;
    FixedString<kTextCapacity> saveTime;
    FixedString<kTextCapacity> saveDate;
    bool showDescription;
    GameOptions gameOptions;

private:
    WindowDefs* defs_ = nullptr;

    void SetPicture(std::u16string_view name);
    void PaintLine(const LabelAndValueDef& line, std::u16string_view value);
    void PaintMessage(std::u16string_view textId, const IntRect& area);
};

} // namespace Tarv
