#pragma once
// The table of the user's 134 named settings. Each is a typed value held at
// a fixed index, stored under its key. The table starts with the built-in
// defaults; the options screens change values through the typed setters,
// and every change is announced to the registered listeners with the
// index. The table is written to the per-user file "user.setting", a text
// file of version 193 holding every setting in index order, one line each.
//
//     Settings& settings = GetSettings();
//     settings.SetInt(kSettingMaxParticleCount, 8000); // listeners hear 113
//     settings.Save();
//
// An index outside the table is ignored by the setters and reads as the
// zero value of its type.

#include "archive/VersionedFileArchive.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/Variant.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

enum SettingIndex : int32_t {
    kSettingPlayerName = 0,
    kSettingPlayerThemeIndex = 1,
    kSettingPlayerPictureIndex = 2,
    kSettingPlayerColorIndex = 3,
    kSettingLastGameAddressConnectedTo = 4,
    kSettingLastGameHostPortConnectedTo = 5,
    kSettingGameHostPort = 6,
    kSettingGameBroadcastPort = 7,
    kSettingEnableUPnPPortForwarding = 8,
    kSettingVideoAdapterOrdinal = 9,
    kSettingVideoIsWindowed = 10,
    kSettingVideoRefreshRate = 11,
    kSettingVideoFullScreenWidth = 12,
    kSettingVideoFullScreenHeight = 13,
    kSettingVideoWindowedWidth = 14,
    kSettingVideoWindowedHeight = 15,
    kSettingVideoMultiSampleType = 16,
    kSettingTextureCompressionEnabled = 17,
    kSettingTextureQualityForShipColor = 18,
    kSettingTextureQualityForShipData = 19,
    kSettingTextureQualityForShipBump = 20,
    kSettingTextureQualityForModuleColor = 21,
    kSettingTextureQualityForModuleData = 22,
    kSettingTextureQualityForModuleBump = 23,
    kSettingTextureQualityForPlanetColor = 24,
    kSettingGamma = 25,
    kSettingSoundMusicVolume = 26,
    kSettingSoundEffectVolume = 27,
    kSettingSoundDialogueVolume = 28,
    kSettingSoundUIVolume = 29,
    kSettingSoundUseHardware = 30,
    kSettingSoundStopWhenWindowLosesFocus = 31,
    kSettingChangeMusicVolumeInBattle = 32,
    kSettingSoundStreamBufferSize = 33,
    kSettingQorServerAddress = 34,
    kSettingQorServerPort = 35,
    kSettingQorIsAccountNameSaved = 36,
    kSettingQorAccountName = 37,
    kSettingQorShowChannelPlayerChanges = 38,
    kSettingQorShowFriendChanges = 39,
    kSettingQorHostGameOnProxyServer = 40,
    kSettingCalculateCheckSumTickFrequency = 41,
    kSettingCalculateCheckSumDetail = 42,
    kSettingSaveCheckSumSnapShotsInGameTickFrequency = 43,
    kSettingSaveCheckSumSnapShotsOnSave = 44,
    kSettingIsCheckSumLoggingOn = 45,
    kSettingIsAutoRecordOn = 46,
    kSettingIsAutoSaveOn = 47,
    kSettingAutoSaveTickFrequency = 48,
    kSettingKxCreateGalaxyForFrontend = 49,
    kSettingKxMaxNumDifferentPlanetMeshes = 50,
    kSettingKxNumWeaponFireTargetVertexPickAttempts = 51,
    kSettingKxExhaustTrailUpdateInRealTime = 52,
    kSettingKxHighestScenarioCompleted = 53,
    kSettingModName = 54,
    kSettingPrimaryPath = 55,
    kSettingSecondaryPath = 56,
    kSettingShowIntroMovies = 57,
    kSettingShowOpeningCinematic = 58,
    kSettingNVPerfHUDEnabled = 59,
    kSettingMeshMock = 60,
    kSettingShowAsteroids = 61,
    kSettingShowElevators = 62,
    kSettingShowDustClouds = 63,
    kSettingShowPlanetRings = 64,
    kSettingShowDebris = 65,
    kSettingExhaustTrailDetail = 66,
    kSettingShowConnections = 67,
    kSettingShowInfoCards = 68,
    kSettingShowGravWell = 69,
    kSettingShowNames = 70,
    kSettingShowTeamColors = 71,
    kSettingShowMainViewIcons = 72,
    kSettingShowMeshPlayerOwnerIconAlways = 73,
    kSettingShowMeshTeamColor = 74,
    kSettingIsEmpireWindowStacked = 75,
    kSettingMaxEmpireWindowStackSize = 76,
    kSettingAlwaysShowEmpireWindowFleets = 77,
    kSettingShowEmpireWindowFleets = 78,
    kSettingShowEmpireWindowBackdrop = 79,
    kSettingShowEmpireWindowAllies = 80,
    kSettingShowEmpireWindowEnemies = 81,
    kSettingAutoPinPlanets = 82,
    kSettingAutoPinCapitalShips = 83,
    kSettingAutoPinFrigates = 84,
    kSettingIsAutoPlaceModuleActive = 85,
    kSettingIsCameraZoomToCursor = 86,
    kSettingIsCameraFreeRotateEnabled = 87,
    kSettingAreMouseButtonsSwapped = 88,
    kSettingShowUserInputOnInfoCards = 89,
    kSettingShowTacticalGrid = 90,
    kSettingShowCargoShipMainViewIcons = 91,
    kSettingAlwaysAutoPlaceExtractors = 92,
    kSettingInvertCameraHorizontalRotation = 93,
    kSettingInvertCameraVerticalRotation = 94,
    kSettingShakeCamera = 95,
    kSettingLastUsedPlayerDefName = 96,
    kSettingSaveStats = 97,
    kSettingSavePlayerStats = 98,
    kSettingSavePlayerEconomyDetails = 99,
    kSettingIsGameServerMigrationEnabled = 100,
    kSettingUseColoredSkybox = 101,
    kSettingUseDeepSpaceSkybox = 102,
    kSettingEnableAutoStrafe = 103,
    kSettingShowQuickNPCWindow = 104,
    kSettingAutoStrafeAreaSize = 105,
    kSettingAutoStartGame = 106,
    kSettingMultiPlayerMaxPauseCount = 107,
    kSettingLaggingPlayersToleranceForDropping = 108,
    kSettingIsTextureBackgroundLoadingOn = 109,
    kSettingIsWatchedFilesOn = 110,
    kSettingIsPostProcessSceneEnabled = 111,
    kSettingIsShipBrighteningEnabled = 112,
    kSettingMaxParticleCount = 113,
    kSettingMaxParticleSimulationsCount = 114,
    kSettingMaxAsteroidCount = 115,
    kSettingMaxDustCloudParticleCount = 116,
    kSettingLastSinglePlayerSetupTab = 117,
    kSettingLastSelectedScenarioName = 118,
    kSettingLastSelectedBuildSpeed = 119,
    kSettingLastSelectedCultureSpeed = 120,
    kSettingLastSelectedIncomeSpeed = 121,
    kSettingLastSelectedFleetSupply = 122,
    kSettingLastSelectedResearchSpeed = 123,
    kSettingLastSelectedShipPhysicsSpeed = 124,
    kSettingLastSelectedAreTeamsLocked = 125,
    kSettingLastSelectedArePiratesActive = 126,
    kSettingLastSelectedUseQuickStart = 127,
    kSettingLogOutput = 128,
    kSettingShowErrors = 129,
    kSettingZoomSensitivity = 130,
    kSettingSavedGameFileFormat = 131,
    kSettingRecordedGameFileFormat = 132,
    kSettingTiledScreenShotSize = 133,
    kSettingCount = 134,
};

enum SettingsResetGroup : int32_t {
    kResetEverything = 0,
    kResetVideo = 1,
    kResetSound = 2,
    kResetDetail = 3,
    kResetInterface = 4,
};

// Told the index of every setting that changes.
class SettingsCallback {
public:
    virtual void OnSettingChanged(int32_t index) = 0;

protected:
    ~SettingsCallback() = default;
};

class Settings {
public:
    static constexpr int32_t kFileVersion = 193;
    // The oldest layout a migrating load still reads.
    static constexpr int32_t kOldestMigratedVersion = 184;
    using Value = Variant<256>;

    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // The group's settings back to their defaults, in a fixed order, each
    // through its typed setter (so listeners hear only of real changes,
    // and of every string). Everything resets every group.
    void ResetDefaults(int32_t group);

    static std::u16string_view Key(int32_t index);
    // The value brought into the int setting's range, for a value from
    // outside (a host's): a period of ticks is 0 (off) or one the game can
    // bear, a choice among kinds one the setting has. Settings without a
    // range take any value.
    static int32_t BoundedInt(int32_t index, int32_t value);
    const Value& Get(int32_t index) const;
    const char16_t* GetString(int32_t index) const { return Get(index).GetString(); }
    int32_t GetInt(int32_t index) const { return Get(index).GetInt(); }
    float GetFloat(int32_t index) const { return Get(index).GetFloat(); }
    bool GetBool(int32_t index) const { return Get(index).GetBool(); }

    // Strings always notify; the others only when the value or type changes.
    void SetString(int32_t index, std::u16string_view text);
    void SetInt(int32_t index, int32_t value);
    void SetFloat(int32_t index, float value);
    void SetBool(int32_t index, bool value);
    void ToggleBool(int32_t index);

    // Registers the listener and tells it every index once, 0 to 133.
    void AddCallback(SettingsCallback* listener);
    // Absent listeners are ignored.
    void RemoveCallback(SettingsCallback* listener);
    void NotifyChanged(int32_t index);

    // First call: hides the eight main-view overlays, remembering them.
    // Second call: brings them back as they were.
    void ToggleMainViewOverlays();

    // "user.setting" in the per-user Setting folder.
    static FixedString<260> DefaultFilePath();
    // Writes every setting; false when the file could not be written.
    bool Save();
    bool Save(std::u16string_view path);
    // Reads the file, rewriting it first when it is missing or of another
    // version. With migration, files from version 184 on are read as they
    // are and older ones rewritten.
    bool Load(bool migrate = false);
    bool Load(std::u16string_view path, bool migrate);

    // Consulted by the error report's display; nothing here sets it.
    bool loaded = false;

private:
    class CustomVersionedFileArchive;
    static constexpr int32_t kOverlayCount = 8;

    void ResetOne(int32_t index);
    bool IsIndex(int32_t index) const { return index >= 0 && index < kSettingCount; }
    // Sets an int, float or bool, notifying when it changed.
    template <class T>
    void SetPlain(int32_t index, T value);

    FixedArray<Value, kSettingCount> values_;
    DynamicVector<SettingsCallback*> listeners_;
    bool overlaysSaved_ = false;
    bool savedOverlays_[kOverlayCount] = {};
};

// The process's settings (see Core.h for the order of the singletons).
Settings& GetSettings();

} // namespace Tarv
