/*
 * Shows a summary of a galaxy scenario or a saved game, with its picture. The Show methods fill
 * the fields of one kind and set shown, which tells Render and IsValid which fields to read.
 * ShowGalaxySetup and ShowSelectedEntry choose the source and pass it on to the others. The
 * picture is a file texture the window acquires and must release, and SetPicture does both. The
 * layout comes from def, which is registered with the window definitions and unregistered on
 * destruction.
 */
#include "frontend/setup/GalaxyInfoWindow.h"

#include "archive/ArchiveFields.h"
#include "files/SavedFilePaths.h"
#include "foundation/text/Format.h"
#include "foundation/text/NumberFormat.h"
#include "game/save/SavedGame.h"
#include "galaxy/scenario/GalaxyScenario.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "media/render/FileTexture.h"
#include "media/render/Font.h"
#include "media/render/TextureSystem.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "ui/InterfaceColors.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowDefs.h"
#include "ui/WindowPainter.h"
#include "ui/controls/FileNameListWindow.h"

namespace Tarv {

namespace {

// A name longer than any picture's leaves no picture.
constexpr int32_t kMaxPictureNameLength = 255;

} // namespace

// The areas read in these definitions are relative to the window: Render and the paint helpers
// move them to its position through RelativeTo.
void GalaxyInfoWindow::PictureDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"pictureArea", pictureArea);
    fields(u"pictureTextureArea", pictureTextureArea);
    fields(u"pictureUnderlay", pictureUnderlay);
    fields(u"pictureOverlay", pictureOverlay);
}

void GalaxyInfoWindow::ScenarioContentDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"descArea", descArea);
    fields(u"scenarioNameDef", scenarioNameDef);
    fields(u"playerCountDef", playerCountDef);
    fields(u"planetCountDef", planetCountDef);
    fields(u"starCountDef", starCountDef);
    fields(u"recommendedGameTypesDef", recommendedGameTypesDef);
    fields(u"invalidScenarioMessageArea", invalidScenarioMessageArea);
    fields(u"invalidScenarioMessageString", invalidScenarioMessageString);
}

void GalaxyInfoWindow::SavedFileContentDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"fileNameDef", fileNameDef);
    fields(u"playerCountDef", playerCountDef);
    fields(u"gameTimeDef", gameTimeDef);
    fields(u"saveTimeDef", saveTimeDef);
    fields(u"saveDateArea", saveDateArea);
    fields(u"invalidSaveFileMessageArea", invalidSaveFileMessageArea);
    fields(u"invalidSaveFileMessageString", invalidSaveFileMessageString);
}

void GalaxyInfoWindow::Def::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields.EnumName(u"fontId", FontUsageNames(), fontId);
    fields(u"pictureDef", pictureDef);
    fields(u"scenarioContentDef", scenarioContentDef);
    fields(u"savedFileContentDef", savedFileContentDef);
}

GalaxyInfoWindow::GalaxyInfoWindow(bool showDescriptionFlag)
    : ScreenWindow(u"GalaxyInfoWindow"), showDescription(showDescriptionFlag)
{
}

GalaxyInfoWindow::~GalaxyInfoWindow()
{
    // Unregistered only if RegisterDef was called. The definitions object must therefore outlive
    // this window.
    if (defs_)
        defs_->Unregister(def);
    // An empty name releases the texture held and acquires no other.
    SetPicture(u"");
}

void GalaxyInfoWindow::RegisterDef(WindowDefs& defs)
{
    defs_ = &defs;
    defs.Register(def, this, kDefName);
}

void GalaxyInfoWindow::SetPicture(std::u16string_view name)
{
    TextureSystem& textures = GetTextureSystem();
    // The old texture is released on every path and the pointer cleared, so a refused name leaves
    // no picture instead of a released one. A name of 255 characters is still loaded, one of 256
    // is not.
    textures.ReleaseFileTexture(picture);
    picture = nullptr;
    if (!name.empty() && name.size() <= static_cast<size_t>(kMaxPictureNameLength))
        picture = textures.AcquireFileTexture(name, TextureLoadOptions{});
}

void GalaxyInfoWindow::ShowScenario(const GalaxyScenario& scenario)
{
    SetPicture(scenario.browsePictureName.View());
    // gameOptions is not set here: a scenario file carries none to this window, and
    // ShowGalaxySetup fills them in after this call.
    shown = kScenario;
    isScenarioValid = scenario.isVersionValid;
    displayName = scenario.GetBrowseName();
    description = scenario.GetBrowseDescription();
    playerCount = scenario.GetPlayerCount();
    planetCount = scenario.GetMaxPlanetCount();
    // A scenario made by the random generator is counted by the stars in its generator parameters,
    // any other by its own star list.
    starCount = scenario.useRandomGenerator ? scenario.randomizerParams.stars.Count() : scenario.stars.Count();
    recommendedGameTypes.Clear();
    for (int32_t i = 0; i < scenario.recommendedGameTypes.Count(); ++i) {
        // The separator goes before each type but the first, so two types read "A, B". A type
        // without a text adds nothing after its separator.
        if (i > 0)
            recommendedGameTypes.Append(u", ");
        const char16_t* text = LookUpText(GalaxyScenarioGameTypeStringID(scenario.recommendedGameTypes[i]).View());
        recommendedGameTypes.Append(text ? text : u"");
    }
}

void GalaxyInfoWindow::ShowScenarioFile(std::u16string_view fileName, int32_t location)
{
    // This scenario lives only until the method returns, so ShowScenario has to take from it all
    // that Render needs later.
    GalaxyScenario scenario;
    GalaxyScenario::LoadByFileName(location, scenario, fileName);
    ShowScenario(scenario);
}

void GalaxyInfoWindow::ShowSavedGame(std::u16string_view fileName, int32_t kind)
{
    GameSaveInfo info;
    ReadSavedGameInfo(kind, fileName, info);
    SetPicture(info.browsePictureName.View());
    shown = kSavedGame;
    isSaveValid = info.IsValid();
    saveFileName = fileName;
    savePlayerCount = info.playerCount;
    gameTime = info.gameTime;
    // The time shown is the last write time of the file on disk, not a value from the save's own
    // information.
    const Platform::FileStatus file = Platform::StatPath(Platform::NativePath(SavedFilePath(kind, fileName).View()));
    FormatFileTime(file.lastWriteTime, saveTime, saveDate);
    gameOptions = info.gameOptions;
}

void GalaxyInfoWindow::ShowSelectedEntry(const FileNameListWindow& list)
{
    const std::optional<SavedFileChoice> choice = list.SelectedSave();
    // Without a chosen save the window is emptied, so that it does not go on showing the one
    // chosen before.
    if (list.fileNameList.items.Count() == 0 || !choice) {
        Clear();
        return;
    }
    ShowSavedGame(choice->name.View(), choice->kind);
}

void GalaxyInfoWindow::ShowGalaxySetup(const GalaxySetup& setup)
{
    // The random scenario is tested first and so wins over a saved game type. A type of -1 means
    // that no saved game is set, and the scenario file is used.
    if (setup.useRandomScenario) {
        ShowScenario(setup.randomScenario);
    } else if (setup.savedGameType != -1) {
        ShowSavedGame(setup.savedGameFileName.View(), setup.savedGameType);
        // Returns early to keep the options ShowSavedGame read from the save, which the assignment
        // at the end would replace with the setup's.
        return;
    } else {
        ShowScenarioFile(setup.scenarioFileName.View(), setup.scenarioFileLocation);
    }
    gameOptions = setup.gameOptions;
}

void GalaxyInfoWindow::Clear()
{
    SetPicture(u"");
    // The other fields keep their old values, which Render and IsValid do not read in this state.
    shown = kNothing;
}

bool GalaxyInfoWindow::IsValid() const
{
    if (shown == kScenario)
        return isScenarioValid;
    // False while nothing is shown, even if an earlier save was valid.
    return shown == kSavedGame && isSaveValid;
}

FixedString<GalaxyInfoWindow::kTextCapacity> GalaxyInfoWindow::FormatGameTime(float seconds)
{
    return FixedString<kTextCapacity>(FormatClock(SplitClockTime(seconds)));
}

void GalaxyInfoWindow::FormatFileTime(int64_t fileTime, FixedString<kTextCapacity>& time,
                                      FixedString<kTextCapacity>& date)
{
    const Platform::CalendarTime local = Platform::LocalCalendarTimeOfFileTime(fileTime);
    // Local time with leading zeros: hour 9 and minute 7 give "09:07". The date puts the day
    // before the month.
    FormatText(time.Buffer(), u"%02d:%02d", local.hour, local.minute);
    FormatText(date.Buffer(), u"%02d/%02d/%04d", local.day, local.month, local.year);
}

void GalaxyInfoWindow::Render(const Point&)
{
    if (shown == kNothing)
        return;
    WindowPainter& painter = GetWindowPainter();
    if (shown == kScenario) {
        const ScenarioContentDef& content = def.scenarioContentDef;
        PaintLine(content.scenarioNameDef, displayName.View());
        // An invalid scenario shows its name and the message in place of the counts, game types
        // and description. An invalid save below does the same with its file name.
        if (isScenarioValid) {
            PaintLine(content.playerCountDef, FormatInt(playerCount));
            PaintLine(content.planetCountDef, FormatInt(planetCount));
            PaintLine(content.starCountDef, FormatInt(starCount));
            PaintLine(content.recommendedGameTypesDef, recommendedGameTypes.View());
            if (showDescription && !description.IsEmpty()) {
                const TextFormat wrapped{0, 0, 1, 1, 0};
                painter.QueueTextItem(WindowPainter::InitTextItem(
                    description.View(), FadedBy(GetInterfaceColor(u"highlight"), alpha),
                    RelativeTo(*this, content.descArea), def.fontId, wrapped));
            }
        } else {
            PaintMessage(content.invalidScenarioMessageString.View(), content.invalidScenarioMessageArea);
        }
    } else {
        const SavedFileContentDef& content = def.savedFileContentDef;
        PaintLine(content.fileNameDef, saveFileName.View());
        if (isSaveValid) {
            PaintLine(content.playerCountDef, FormatInt(savePlayerCount));
            PaintLine(content.gameTimeDef, FormatGameTime(gameTime).View());
            PaintLine(content.saveTimeDef, saveTime.View());
            painter.PaintText(saveDate.View(), RelativeTo(*this, content.saveDateArea),
                              FadedBy(GetInterfaceColor(u"highlight"), alpha), def.fontId, 0, 0);
        } else {
            PaintMessage(content.invalidSaveFileMessageString.View(), content.invalidSaveFileMessageArea);
        }
    }
    PictureDef& frame = def.pictureDef;
    const IntRect pictureArea = RelativeTo(*this, frame.pictureArea);
    const IntRect textureArea = RelativeTo(*this, frame.pictureTextureArea);
    // The order makes the layers: underlay, picture, overlay. Both brushes are painted even
    // without a picture, so the frame stays.
    painter.PaintBrushInArea(*this, frame.pictureUnderlay.GetBrush(), pictureArea);
    if (picture)
        painter.PaintRectangle(FadedBy(Color::Named(NamedColor::White), alpha), textureArea, picture);
    painter.PaintBrushInArea(*this, frame.pictureOverlay.GetBrush(), pictureArea);
    if (GetWindowDebugSwitches().showWindowAreas) {
        painter.PaintRectangleBorder(Color::Named(NamedColor::Yellow), pictureArea, 1);
        painter.PaintRectangleBorder(Color::Named(NamedColor::Orange), textureArea, 1);
    }
}

void GalaxyInfoWindow::PaintLine(const LabelAndValueDef& line, std::u16string_view value)
{
    WindowPainter& painter = GetWindowPainter();
    const IntRect area = RelativeTo(*this, line.area);
    // The value starts valueOffsetFromLeft to the right of the label on the same line: a label at
    // 40 with an offset of 150 puts its value at 190.
    const IntRect valueArea = OffsetRect(area, Point{line.valueOffsetFromLeft, 0});
    // The label and the value are painted independently, so a missing label text does not hide the
    // value.
    if (const char16_t* label = LookUpText(line.labelStringId.View()))
        painter.PaintText(label, area, FadedBy(GetInterfaceColor(u"normal"), alpha), def.fontId, 0, 0);
    if (!value.empty())
        painter.PaintText(value, valueArea, FadedBy(GetInterfaceColor(u"highlight"), alpha), def.fontId, 0, 0);
    if (GetWindowDebugSwitches().showWindowAreas) {
        painter.PaintRectangleBorder(Color::Named(NamedColor::Yellow), area, 1);
        painter.PaintRectangleBorder(Color::Named(NamedColor::Orange), valueArea, 1);
    }
}

void GalaxyInfoWindow::PaintMessage(std::u16string_view textId, const IntRect& area)
{
    // An id without a text paints nothing.
    if (const char16_t* text = LookUpText(textId))
        GetWindowPainter().PaintText(text, RelativeTo(*this, area), FadedBy(GetInterfaceColor(u"negative"), alpha),
                                     def.fontId, 0, 0);
}

} // namespace Tarv
