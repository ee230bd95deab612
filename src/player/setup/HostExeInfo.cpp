/*
 * Compares two builds' compatibility stamps and moves the checksum, autosave and migration values
 * between the settings and a HostExeInfo. The constructor reads them out of the loaded settings,
 * and ApplyGameSettings writes the same seven values back into the settings. A value added to one
 * side needs its counterpart on the other, and an entry in the header's ArchiveFields, or it won't
 * travel.
 */
#include "player/setup/HostExeInfo.h"

#include "files/Settings.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(ExeStats)
TARV_ARCHIVED_RECORD_MADE_HERE(HostExeInfo)

bool ExeStats::IsCompatibleWith(const ExeStats& other) const
{
    // One differing field is enough to refuse; there is no ordering of versions, so a newer build
    // doesn't accept an older one.
    return gameVersionString == other.gameVersionString && exeCheckSum == other.exeCheckSum &&
           meshCheckSum == other.meshCheckSum && gameInfoCheckSum == other.gameInfoCheckSum &&
           modName == other.modName && modCheckSum == other.modCheckSum;
}

HostExeInfo::HostExeInfo(const ExeStats& stats, std::u16string_view savedGame)
    : exeStats(stats), savedGameFileName(savedGame)
{
    const Settings& settings = GetSettings();
    // Leaving here keeps the member initializers; the stamp and the saved game's name are already
    // set.
    if (!settings.loaded)
        return;
    calculateCheckSumTickFrequency = settings.GetInt(kSettingCalculateCheckSumTickFrequency);
    calculateCheckSumDetail = settings.GetInt(kSettingCalculateCheckSumDetail);
    saveCheckSumSnapShotsInGameTickFrequency = settings.GetInt(kSettingSaveCheckSumSnapShotsInGameTickFrequency);
    isCheckSumLoggingOn = settings.GetBool(kSettingIsCheckSumLoggingOn);
    isAutoSaveOn = settings.GetBool(kSettingIsAutoSaveOn);
    autoSaveTickFrequency = settings.GetInt(kSettingAutoSaveTickFrequency);
    isGameServerMigrationEnabled = settings.GetBool(kSettingIsGameServerMigrationEnabled);
}

void HostExeInfo::ApplyGameSettings() const
{
    Settings& settings = GetSettings();
    // Only integers have a range to be brought into, so the booleans below are set directly.
    const auto setBounded = [&settings](int32_t index, int32_t value) {
        settings.SetInt(index, Settings::BoundedInt(index, value));
    };
    setBounded(kSettingCalculateCheckSumTickFrequency, calculateCheckSumTickFrequency);
    setBounded(kSettingCalculateCheckSumDetail, calculateCheckSumDetail);
    setBounded(kSettingSaveCheckSumSnapShotsInGameTickFrequency, saveCheckSumSnapShotsInGameTickFrequency);
    settings.SetBool(kSettingIsCheckSumLoggingOn, isCheckSumLoggingOn);
    settings.SetBool(kSettingIsAutoSaveOn, isAutoSaveOn);
    setBounded(kSettingAutoSaveTickFrequency, autoSaveTickFrequency);
    settings.SetBool(kSettingIsGameServerMigrationEnabled, isGameServerMigrationEnabled);
}

} // namespace Tarv
