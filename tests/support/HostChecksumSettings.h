#pragma once
// A host tells its clients its checksum settings only from settings it
// loaded from file, which tests never do: left alone, every machine of a
// game between network systems would take a checksum frequency of 0 from
// the host, and their traces would agree as rows of zeros. For the life
// of this object the settings count as loaded and ask for the whole
// galaxy's checksum every 100th tick.

#include "files/Settings.h"
#include "game/sync/SyncState.h"
#include "support/GalaxyScenario.h"
#include "support/ScopedSetting.h"

namespace Tarv::TestKit {

class HostChecksumSettings {
public:
    HostChecksumSettings() : wasLoaded_(GetSettings().loaded) { GetSettings().loaded = true; }
    ~HostChecksumSettings() { GetSettings().loaded = wasLoaded_; }
    HostChecksumSettings(const HostChecksumSettings&) = delete;
    HostChecksumSettings& operator=(const HostChecksumSettings&) = delete;

private:
    bool wasLoaded_;
    ScopedSetting frequency_{kSettingCalculateCheckSumTickFrequency, GalaxyScenario::kChecksumPeriod};
    ScopedSetting detail_{kSettingCalculateCheckSumDetail, static_cast<int32_t>(SyncState::kFullGalaxy)};
};

} // namespace Tarv::TestKit
