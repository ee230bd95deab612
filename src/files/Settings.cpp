/*
 * Keeps each setting as a typed value in an array whose index is also its row in the table of
 * defaults, which supplies the key as well. The constructor fills the array from that table; later
 * changes come through the setters or from a file, and the registered listeners are then told the
 * index. The nested archive class reads and writes the values in index order, so table, index
 * constants and file layout have to change together. The main-view overlays can also be hidden and
 * brought back as a set, with their former values remembered in between.
 */
#include "files/Settings.h"

#include "files/FolderTable.h"
#include "platform/SystemInfo.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>

namespace Tarv {

namespace {

using Value = Settings::Value;

// One row of the table. ResetOne reads just the member that type selects; the others stay empty or
// zero.
struct SettingDefault {
    std::u16string_view key;
    VariantType type;
    std::u16string_view text;
    int32_t integer = 0;
    float real = 0.0f;
    bool flag = false;
};

constexpr SettingDefault TextSetting(std::u16string_view key, std::u16string_view text)
{
    return {key, VariantType::String, text};
}
// The empty braces fill the text member, so the value lands in integer; the float and bool helpers
// pad the members before theirs in the same way. Reordering the struct would break all of them.
constexpr SettingDefault IntSetting(std::u16string_view key, int32_t value)
{
    return {key, VariantType::Int, {}, value};
}
constexpr SettingDefault FloatSetting(std::u16string_view key, float value)
{
    return {key, VariantType::Float, {}, 0, value};
}
constexpr SettingDefault BoolSetting(std::u16string_view key, bool value)
{
    return {key, VariantType::Bool, {}, 0, 0.0f, value};
}

// No public lobby service exists for this build: a lobby server run on the
// player's own machine answers by default.
constexpr std::u16string_view kDefaultLobbyHost = u"localhost";

// Indexed by SettingIndex. AreMouseButtonsSwapped takes its default from
// the desktop when it is reset.
constexpr std::array<SettingDefault, kSettingCount> kDefaults = {{
    TextSetting(u"PlayerName", u"NewPlayer"),
    IntSetting(u"PlayerThemeIndex", -1),
    IntSetting(u"PlayerPictureIndex", -1),
    IntSetting(u"PlayerColorIndex", -1),
    TextSetting(u"LastGameAddressConnectedTo", u""),
    IntSetting(u"LastGameHostPortConnectedTo", 6112),
    IntSetting(u"GameHostPort", 6112),
    IntSetting(u"GameBroadcastPort", 6000),
    BoolSetting(u"EnableUPnPPortForwarding", true),
    IntSetting(u"VideoAdapterOrdinal", 0),
    BoolSetting(u"VideoIsWindowed", false),
    IntSetting(u"VideoRefreshRate", 60),
    IntSetting(u"VideoFullScreenWidth", 1024),
    IntSetting(u"VideoFullScreenHeight", 768),
    IntSetting(u"VideoWindowedWidth", 1024),
    IntSetting(u"VideoWindowedHeight", 768),
    IntSetting(u"VideoMultiSampleType", 2),
    BoolSetting(u"TextureCompressionEnabled", true),
    IntSetting(u"TextureQualityForShipColor", 3),
    IntSetting(u"TextureQualityForShipData", 2),
    IntSetting(u"TextureQualityForShipBump", 0),
    IntSetting(u"TextureQualityForModuleColor", 3),
    IntSetting(u"TextureQualityForModuleData", 2),
    IntSetting(u"TextureQualityForModuleBump", 0),
    IntSetting(u"TextureQualityForPlanetColor", 3),
    FloatSetting(u"Gamma", 0.5f),
    FloatSetting(u"SoundMusicVolume", 0.3f),
    FloatSetting(u"SoundEffectVolume", 0.7f),
    FloatSetting(u"SoundDialogueVolume", 0.5f),
    FloatSetting(u"SoundUIVolume", 0.3f),
    BoolSetting(u"SoundUseHardware", false),
    BoolSetting(u"SoundStopWhenWindowLosesFocus", true),
    BoolSetting(u"ChangeMusicVolumeInBattle", true),
    IntSetting(u"SoundStreamBufferSize", 2000),
    TextSetting(u"QorServerAddress", kDefaultLobbyHost),
    IntSetting(u"QorServerPort", 7000),
    BoolSetting(u"QorIsAccountNameSaved", false),
    TextSetting(u"QorAccountName", u""),
    BoolSetting(u"QorShowChannelPlayerChanges", true),
    BoolSetting(u"QorShowFriendChanges", true),
    BoolSetting(u"QorHostGameOnProxyServer", true),
    IntSetting(u"CalculateCheckSumTickFrequency", 50),
    IntSetting(u"CalculateCheckSumDetail", 0),
    IntSetting(u"SaveCheckSumSnapShotsInGameTickFrequency", 0),
    BoolSetting(u"SaveCheckSumSnapShotsOnSave", false),
    BoolSetting(u"IsCheckSumLoggingOn", false),
    BoolSetting(u"IsAutoRecordOn", true),
    BoolSetting(u"IsAutoSaveOn", true),
    IntSetting(u"AutoSaveTickFrequency", 900),
    BoolSetting(u"KX_CREATE_GALAXY_FOR_FRONTEND", true),
    IntSetting(u"KX_MAX_NUM_DIFFERENT_PLANET_MESHES", 5),
    IntSetting(u"KX_NUM_WEAPON_FIRE_TARGET_VERTEX_PICK_ATTEMPTS", 3),
    BoolSetting(u"KX_EXHAUSTTRAILUPDATEINREALTIME", true),
    IntSetting(u"KX_HIGHESTSCENARIOCOMPLETED", -1),
    TextSetting(u"ModName", u""),
    TextSetting(u"PrimaryPath", u".\\"),
    TextSetting(u"SecondaryPath", u"..\\..\\DataSource\\"),
    BoolSetting(u"ShowIntroMovies", true),
    BoolSetting(u"ShowOpeningCinematic", true),
    BoolSetting(u"NVPerfHUDEnabled", false),
    BoolSetting(u"MeshMock", false),
    BoolSetting(u"ShowAsteroids", true),
    BoolSetting(u"ShowElevators", true),
    BoolSetting(u"ShowDustClouds", true),
    BoolSetting(u"ShowPlanetRings", true),
    BoolSetting(u"ShowDebris", true),
    FloatSetting(u"ExhaustTrailDetail", 1.0f),
    BoolSetting(u"ShowConnections", true),
    BoolSetting(u"ShowInfoCards", true),
    BoolSetting(u"ShowGravWell", true),
    BoolSetting(u"ShowNames", false),
    BoolSetting(u"ShowTeamColors", false),
    BoolSetting(u"ShowMainViewIcons", true),
    BoolSetting(u"ShowMeshPlayerOwnerIconAlways", true),
    BoolSetting(u"ShowMeshTeamColor", true),
    BoolSetting(u"IsEmpireWindowStacked", false),
    IntSetting(u"MaxEmpireWindowStackSize", 10),
    BoolSetting(u"AlwaysShowEmpireWindowFleets", true),
    BoolSetting(u"ShowEmpireWindowFleets", true),
    BoolSetting(u"ShowEmpireWindowBackdrop", false),
    BoolSetting(u"ShowEmpireWindowAllies", false),
    BoolSetting(u"ShowEmpireWindowEnemies", true),
    BoolSetting(u"AutoPinPlanets", true),
    BoolSetting(u"AutoPinCapitalShips", true),
    BoolSetting(u"AutoPinFrigates", false),
    BoolSetting(u"IsAutoPlaceModuleActive", false),
    BoolSetting(u"IsCameraZoomToCursor", true),
    BoolSetting(u"IsCameraFreeRotateEnabled", false),
    BoolSetting(u"AreMouseButtonsSwapped", false),
    BoolSetting(u"ShowUserInputOnInfoCards", true),
    BoolSetting(u"ShowTacticalGrid", false),
    BoolSetting(u"ShowCargoShipMainViewIcons", true),
    BoolSetting(u"AlwaysAutoPlaceExtractors", true),
    BoolSetting(u"InvertCameraHorizontalRotation", false),
    BoolSetting(u"InvertCameraVerticalRotation", false),
    BoolSetting(u"ShakeCamera", true),
    TextSetting(u"LastUsedPlayerDefName", u"PlayerTech"),
    BoolSetting(u"SaveStats", true),
    BoolSetting(u"SavePlayerStats", false),
    BoolSetting(u"SavePlayerEconomyDetails", false),
    BoolSetting(u"IsGameServerMigrationEnabled", true),
    BoolSetting(u"UseColoredSkybox", true),
    BoolSetting(u"UseDeepSpaceSkybox", true),
    BoolSetting(u"EnableAutoStrafe", true),
    BoolSetting(u"ShowQuickNPCWindow", true),
    IntSetting(u"AutoStrafeAreaSize", 2),
    BoolSetting(u"AutoStartGame", false),
    IntSetting(u"MultiPlayerMaxPauseCount", 10),
    IntSetting(u"LaggingPlayersToleranceForDropping", 500),
    BoolSetting(u"IsTextureBackgroundLoadingOn", true),
    BoolSetting(u"IsWatchedFilesOn", false),
    BoolSetting(u"IsPostProcessSceneEnabled", false),
    BoolSetting(u"IsShipBrighteningEnabled", true),
    IntSetting(u"MaxParticleCount", 6000),
    IntSetting(u"MaxParticleSimulationsCount", 2000),
    IntSetting(u"MaxAsteroidCount", 10000),
    IntSetting(u"MaxDustCloudParticleCount", 5000),
    IntSetting(u"LastSinglePlayerSetupTab", 0),
    TextSetting(u"LastSelectedScenarioName", u""),
    IntSetting(u"LastSelectedBuildSpeed", 1),
    IntSetting(u"LastSelectedCultureSpeed", 1),
    IntSetting(u"LastSelectedIncomeSpeed", 1),
    IntSetting(u"LastSelectedFleetSupply", 1),
    IntSetting(u"LastSelectedResearchSpeed", 1),
    IntSetting(u"LastSelectedShipPhysicsSpeed", 1),
    BoolSetting(u"LastSelectedAreTeamsLocked", false),
    BoolSetting(u"LastSelectedArePiratesActive", true),
    BoolSetting(u"LastSelectedUseQuickStart", false),
    BoolSetting(u"LogOutput", false),
    BoolSetting(u"ShowErrors", false),
    FloatSetting(u"ZoomSensitivity", 0.4f),
    IntSetting(u"SavedGameFileFormat", 1),
    IntSetting(u"RecordedGameFileFormat", 1),
    IntSetting(u"TiledScreenShotSize", 5),
}};

// The order in which each group is reset.
constexpr std::initializer_list<int32_t> kGeneralOrder = {
    0,   1,   2,   3,   4,   5,   6,   7,   34,  35,  36,  37,  38,  39,  40,  8,   133, 42,
    41,  43,  44,  45,  48,  49,  50,  51,  52,  53,  54,  55,  56,  57,  58,  59,  60,  75,
    85,  76,  86,  87,  88,  96,  97,  98,  99,  100, 106, 107, 108, 109, 110, 111, 112, 113,
    114, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 131, 132,
};
// Positions in kDefaults: 9 to 17 run from VideoAdapterOrdinal to TextureCompressionEnabled, and
// 25 is Gamma. The five lists together hold each index from 0 to 133 exactly once. A setting added
// to the table needs a place in one list, or the constructor never gives it its default; one
// inserted in the middle shifts the numbers after it in all five.
constexpr std::initializer_list<int32_t> kVideoOrder = {9, 10, 11, 12, 13, 14, 15, 16, 17, 25};
constexpr std::initializer_list<int32_t> kSoundOrder = {26, 27, 28, 29, 30, 31, 32, 33};
// Besides the scene details this takes the texture qualities (18 to 24), the two skybox flags (101
// and 102), ShakeCamera (95) and ShowMeshTeamColor (74).
constexpr std::initializer_list<int32_t> kDetailOrder = {61, 62, 63, 64, 65, 66, 101, 102, 95,
                                                         74, 18, 19, 20, 21, 22, 23,  24};
// Also holds IsAutoRecordOn and IsAutoSaveOn (46 and 47) and ZoomSensitivity (130). The mouse
// button and camera settings 86 to 88 are in the general list instead, so an interface reset
// leaves them alone.
constexpr std::initializer_list<int32_t> kInterfaceOrder = {67, 68, 89, 69, 70, 71, 72, 73, 90, 77,  78,  79,  80, 81,
                                                            82, 83, 84, 91, 92, 93, 94, 46, 47, 103, 104, 105, 130};

// The main-view overlays in the order they are hidden, and the order in
// which they come back, as positions in the first list.
constexpr std::array<int32_t, 8> kOverlays = {
    kSettingShowTacticalGrid,
    kSettingShowInfoCards,
    kSettingShowConnections,
    kSettingShowGravWell,
    kSettingShowCargoShipMainViewIcons,
    kSettingShowMainViewIcons,
    kSettingShowMeshPlayerOwnerIconAlways,
    kSettingShowNames,
};
// Position 4, the cargo ship icons, comes back last. Each position from 0 to 7 must appear once,
// or an overlay would stay hidden after the second toggle.
constexpr std::array<size_t, 8> kOverlayRestoreOrder = {0, 1, 2, 3, 5, 6, 7, 4};

// The ranges of the settings a host hands its clients. A snapshot writes
// the whole galaxy, an autosave the whole game: neither more often than
// this. The checksum details are none, the random stream, the galaxy's
// entities and the full galaxy.
constexpr int32_t kLeastSnapshotPeriod = 100;
// In the seconds of 100 ticks that BoundedInt counts in, so 30 means 3000 ticks.
constexpr int32_t kLeastAutoSavePeriod = 30;
constexpr int32_t kMostCheckSumDetail = 3;

// 0 or less turns a periodic setting off; a period is kept within its range.
int32_t PeriodOrOff(int32_t value, int32_t least, int32_t most)
{
    // Off is decided before the clamp, which would otherwise raise 0 to the least period. With a
    // least of 30, -5 gives 0, 10 gives 30 and 900 stays as it is.
    return value <= 0 ? 0 : std::clamp(value, least, most);
}

// The variant operations of each plain setting type.
template <class T>
struct PlainSetting;
// The general template is declared without a body, so SetPlain for a type that has no
// specialisation here fails to compile.
template <>
struct PlainSetting<int32_t> {
    static constexpr VariantType kType = VariantType::Int;
    static int32_t Get(const Value& value) { return value.GetInt(); }
    static void Set(Value& value, int32_t v) { value.SetInt(v); }
};
template <>
struct PlainSetting<float> {
    static constexpr VariantType kType = VariantType::Float;
    static float Get(const Value& value) { return value.GetFloat(); }
    static void Set(Value& value, float v) { value.SetFloat(v); }
};
template <>
struct PlainSetting<bool> {
    static constexpr VariantType kType = VariantType::Bool;
    static bool Get(const Value& value) { return value.GetBool(); }
    static void Set(Value& value, bool v) { value.SetBool(v); }
};

} // namespace

// The settings file: version 193, then every setting in index order.
class Settings::CustomVersionedFileArchive final : public VersionedFileArchive {
public:
    // Keeps a reference to the settings, not a copy: reading changes them in place. Save and Load
    // each build one as a temporary for a single call.
    CustomVersionedFileArchive(Settings& settings, std::u16string_view path, bool migrate)
        : VersionedFileArchive(path, false, kFileVersion), settings_(settings), migrate_(migrate)
    {
    }

private:
    bool ShouldRewrite(int32_t storedVersion) override
    {
        // Without migrate, a stored version other than the current one asks for a rewrite, newer
        // ones included; with it, just those too old to migrate.
        return migrate_ ? storedVersion < kOldestMigratedVersion : storedVersion != kFileVersion;
    }
    void ReadBody(Archive& archive, int32_t storedVersion) override
    {
        // The same limit as in ShouldRewrite: a file too old to migrate changes no setting and
        // tells no listener. Without migrate the version is not looked at here, and the body is
        // read as the full current layout.
        if (migrate_ && storedVersion < kOldestMigratedVersion)
            return;
        // Files before version 192 do not hold LastSelectedUseQuickStart.
        const bool withoutQuickStart = migrate_ && storedVersion <= 191;
        for (int32_t i = 0; i < kSettingCount; ++i) {
            // The skipped setting keeps the value it held, and its listeners are not told.
            if (withoutQuickStart && i == kSettingLastSelectedUseQuickStart)
                continue;
            // The archive fills the slot directly and not through a setter, so the listeners are
            // told here, even when the value is the same. At that moment the settings with higher
            // indices still hold what they had before the load.
            archive.ReadInline(Key(i), settings_.values_[i]);
            settings_.NotifyChanged(i);
        }
    }
    void WriteBody(Archive& archive) override
    {
        // Must keep the order ReadBody expects. Adding or moving a setting changes the layout, so
        // it needs a new kFileVersion and, for files that are migrated, a skip like the one for
        // LastSelectedUseQuickStart.
        for (int32_t i = 0; i < kSettingCount; ++i)
            archive.WriteInline(Key(i), settings_.values_[i]);
    }

    Settings& settings_;
    bool migrate_;
};

Settings::Settings()
{
    // No listener can be registered yet, so this just fills the values.
    ResetDefaults(kResetEverything);
}

std::u16string_view Settings::Key(int32_t index)
{
    // The views point at string literals in the table, so they stay valid for the whole run. An
    // index outside the table gives an empty key.
    return index >= 0 && index < kSettingCount ? kDefaults[static_cast<size_t>(index)].key : std::u16string_view();
}

// Works out the value to use and stores nothing. SetInt and the file reading do not pass through
// it, so a caller that wants the range kept has to call it before setting.
int32_t Settings::BoundedInt(int32_t index, int32_t value)
{
    switch (index) {
    case kSettingCalculateCheckSumTickFrequency:
        return std::max(value, 0); // below 1 it is never due
    case kSettingCalculateCheckSumDetail:
        // A value outside 0 to 3 is not moved to the nearest end: both -1 and 7 become 1.
        return value >= 0 && value <= kMostCheckSumDetail ? value : 1; // another acts as the random stream alone
    case kSettingSaveCheckSumSnapShotsInGameTickFrequency:
        // There is no upper limit beyond the type's own: 40 becomes 100, and 0 or less stays off.
        return PeriodOrOff(value, kLeastSnapshotPeriod, std::numeric_limits<int32_t>::max());
    // The longest period is 2147483647 / 100 = 21474836, which is 2147483600 ticks and still fits
    // an int32_t. A period of 10 is raised to 30.
    case kSettingAutoSaveTickFrequency:
        // Seconds of 100 ticks, whose count must fit.
        return PeriodOrOff(value, kLeastAutoSavePeriod, std::numeric_limits<int32_t>::max() / 100);
    default:
        return value;
    }
}

const Settings::Value& Settings::Get(int32_t index) const
{
    // Static, so the reference returned for a bad index stays valid after the call. All bad
    // indices share this one default-built value.
    static const Value unset;
    return IsIndex(index) ? values_[index] : unset;
}

// Goes through the public setters, so listeners hear of a reset as of any other change. The index
// is used on the table unchecked; it comes from the order lists.
void Settings::ResetOne(int32_t index)
{
    const SettingDefault& entry = kDefaults[static_cast<size_t>(index)];
    switch (entry.type) {
    case VariantType::String:
        return SetString(index, entry.text);
    case VariantType::Int:
        return SetInt(index, entry.integer);
    case VariantType::Float:
        return SetFloat(index, entry.real);
    case VariantType::Bool:
        // The desktop is asked at each reset, so the result can differ from one reset to the next;
        // the table's false is not used for this entry.
        return SetBool(index,
                       index == kSettingAreMouseButtonsSwapped ? Platform::AreMouseButtonsSwapped() : entry.flag);
    default:
        return;
    }
}

// The general list is reset just with kResetEverything, which runs all five lists, general first
// and interface last. The other groups run their own list, and a group that matches none changes
// nothing.
void Settings::ResetDefaults(int32_t group)
{
    const auto reset = [this](std::initializer_list<int32_t> order) {
        for (const int32_t index : order)
            ResetOne(index);
    };
    if (group == kResetEverything)
        reset(kGeneralOrder);
    if (group == kResetEverything || group == kResetVideo)
        reset(kVideoOrder);
    if (group == kResetEverything || group == kResetSound)
        reset(kSoundOrder);
    if (group == kResetEverything || group == kResetDetail)
        reset(kDetailOrder);
    if (group == kResetEverything || group == kResetInterface) {
        // All eight overlays are in the interface list. Were the remembered values kept, the next
        // toggle would put them back over the fresh defaults instead of hiding the overlays.
        overlaysSaved_ = false;
        reset(kInterfaceOrder);
    }
}

void Settings::SetString(int32_t index, std::u16string_view text)
{
    if (!IsIndex(index))
        return;
    // Stored without a comparison, so listeners are told even when the text is the same, unlike
    // with the plain types.
    values_[index].SetString(text);
    NotifyChanged(index);
}

// The shared body of SetInt, SetFloat and SetBool: a value equal to the one held is dropped
// without telling the listeners.
template <class T>
void Settings::SetPlain(int32_t index, T value)
{
    if (!IsIndex(index))
        return;
    Value& held = values_[index];
    // The type is compared first, so a slot holding another type is not read as T and takes the
    // new value and type even if the two would look equal. A NaN float equals nothing, itself
    // included, so setting it again tells the listeners each time.
    if (held.GetType() == PlainSetting<T>::kType && PlainSetting<T>::Get(held) == value)
        return;
    PlainSetting<T>::Set(held, value);
    NotifyChanged(index);
}

void Settings::SetInt(int32_t index, int32_t value)
{
    SetPlain(index, value);
}

void Settings::SetFloat(int32_t index, float value)
{
    SetPlain(index, value);
}

void Settings::SetBool(int32_t index, bool value)
{
    SetPlain(index, value);
}

void Settings::ToggleBool(int32_t index)
{
    if (!IsIndex(index))
        return;
    // Writes the slot itself, as a flipped flag always differs and SetPlain's comparison would not
    // help.
    values_[index].SetBool(!values_[index].GetBool());
    NotifyChanged(index);
}

void Settings::AddCallback(SettingsCallback* listener)
{
    if (!listener)
        return;
    // The list holds the bare pointer, so the listener must outlive its registration. It is then
    // told of every index in turn, which hands it the current values; it has to be ready for those
    // calls before AddCallback returns.
    listeners_.PushBack(listener);
    for (int32_t i = 0; i < kSettingCount; ++i)
        listener->OnSettingChanged(i);
}

void Settings::RemoveCallback(SettingsCallback* listener)
{
    listeners_.Remove(listener);
}

void Settings::NotifyChanged(int32_t index)
{
    // A listener may remove itself while it is told; the count is checked
    // afresh so the walk never leaves the list.
    for (int32_t i = 0; i < listeners_.Count(); ++i) {
        // Held in a local because the list may change during the call. Afterwards just the address
        // is compared, so a listener that destroyed itself is not touched again.
        SettingsCallback* listener = listeners_[i];
        listener->OnSettingChanged(index);
        // If the listener is gone from its place, the one now there has not been told yet. With A
        // and B in the list, A removing itself at 0 puts B at 0; i drops to -1, the loop raises it
        // to 0 and B is told. This is why i must be signed.
        if (i < listeners_.Count() && listeners_[i] != listener)
            --i;
    }
}

// Works as a switch: one call hides the overlays, the next puts back what was shown before.
// overlaysSaved_ tells which of the two is due.
void Settings::ToggleMainViewOverlays()
{
    if (!overlaysSaved_) {
        // All eight are read before the first is cleared, because SetBool runs listeners that
        // could alter a setting not yet saved.
        for (size_t i = 0; i < kOverlays.size(); ++i)
            savedOverlays_[i] = GetBool(kOverlays[i]);
        overlaysSaved_ = true;
        // Overlays that were already off cause no notification, as SetBool drops equal values.
        for (const int32_t index : kOverlays)
            SetBool(index, false);
        return;
    }
    // The saved values win over changes made while hidden: if ShowNames was off before and is
    // turned on in between, this turns it off again.
    for (const size_t i : kOverlayRestoreOrder)
        SetBool(kOverlays[i], savedOverlays_[i]);
    overlaysSaved_ = false;
}

FixedString<260> Settings::DefaultFilePath()
{
    FixedString<260> path = GetFolderPath(kFolderSetting);
    path.Append(u"/user.setting");
    return path;
}

bool Settings::Save()
{
    return Save(DefaultFilePath().View());
}

bool Settings::Save(std::u16string_view path)
{
    // The body comes from WriteBody, so the current values are what is written, not the table's
    // defaults.
    return CustomVersionedFileArchive(*this, path, false).WriteDefaults();
}

bool Settings::Load(bool migrate)
{
    return Load(DefaultFilePath().View(), migrate);
}

bool Settings::Load(std::u16string_view path, bool migrate)
{
    // Nothing is reset beforehand: a setting the file does not supply keeps its present value. A
    // caller that wants defaults there must call ResetDefaults first.
    return CustomVersionedFileArchive(*this, path, migrate).Load();
}

} // namespace Tarv
