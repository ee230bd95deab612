#pragma once
// What a host tells its clients about the program it runs and the game it
// hosts: the program's compatibility stamp, the saved game it resumes and
// the checksum, autosave and migration settings the clients adopt. The
// network layer carries them; the lobby setup compares the stamps when the
// host's setup type arrives.

#include "archive/ArchiveFields.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

// A build's compatibility stamp.
class ExeStats final : public ArchivedRecord<ExeStats> {
public:
    // Equal versions (case counts), the three checksums, the mod names
    // (case counts) and the mod checksums.
    bool IsCompatibleWith(const ExeStats& other) const;

    FixedString<256> gameVersionString;
    int32_t exeCheckSum = 0;
    int32_t meshCheckSum = 0;
    int32_t gameInfoCheckSum = 0;
    FixedString<256> modName;
    int32_t modCheckSum = 0;

private:
    friend ArchivedRecord<ExeStats>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"gameVersionString", gameVersionString);
        fields(u"exeCheckSum", exeCheckSum);
        fields(u"meshCheckSum", meshCheckSum);
        fields(u"gameInfoCheckSum", gameInfoCheckSum);
        fields(u"modName", modName);
        fields(u"modCheckSum", modCheckSum);
    }
};
// Read and Write are made in HostExeInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ExeStats)

class HostExeInfo final : public ArchivedRecord<HostExeInfo> {
public:
    HostExeInfo() = default;
    // The stamp and the saved game's name; the game values come from the
    // settings once they are loaded, else stay 0 and false.
    HostExeInfo(const ExeStats& stats, std::u16string_view savedGame);

    ExeStats exeStats;
    int32_t calculateCheckSumTickFrequency = 0;
    int32_t calculateCheckSumDetail = 0;
    int32_t saveCheckSumSnapShotsInGameTickFrequency = 0;
    bool isCheckSumLoggingOn = false;
    bool isAutoSaveOn = false;
    int32_t autoSaveTickFrequency = 0;
    bool isGameServerMigrationEnabled = false;
    FixedString<256> savedGameFileName;

    // Copies the game values into the settings, each brought into its
    // setting's range (they come from the host), and each only where it
    // differs, so listeners hear only of real changes.
    void ApplyGameSettings() const;

private:
    friend ArchivedRecord<HostExeInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"exeStats", exeStats);
        fields(u"savedGameFileName", savedGameFileName);
        fields(u"calculateCheckSumTickFrequency", calculateCheckSumTickFrequency);
        fields(u"calculateCheckSumDetail", calculateCheckSumDetail);
        fields(u"saveCheckSumSnapShotsInGameTickFrequency", saveCheckSumSnapShotsInGameTickFrequency);
        fields(u"isCheckSumLoggingOn", isCheckSumLoggingOn);
        fields(u"isAutoSaveOn", isAutoSaveOn);
        fields(u"autoSaveTickFrequency", autoSaveTickFrequency);
        fields(u"isGameServerMigrationEnabled", isGameServerMigrationEnabled);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(HostExeInfo)

} // namespace Tarv
