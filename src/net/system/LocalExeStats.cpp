/*
 * Gathers the values that identify this program and its data into one record; the definitions and
 * gameplay constants have to be loaded first for their checksums to count.
 */
#include "net/system/LocalExeStats.h"

#include "entitytypes/system/EntitySystem.h"
#include "files/DataFileSystem.h"
#include "game/GameplayConstantsSystem.h"
#include "game/save/SavedGame.h"
#include "platform/SystemInfo.h"

namespace Tarv {

ExeStats ComputeLocalExeStats()
{
    ExeStats stats;
    stats.gameVersionString = kSavedGameVersionText;
    stats.exeCheckSum = static_cast<int32_t>(static_cast<uint32_t>(Platform::ProgramFileSize()));
    const DataFileSystem& data = GetDataFileSystem();
    stats.meshCheckSum = data.SumOverBaseRoots(u"Mesh");
    const EntitySystem* entities = GetEntitySystem();
    // Without an entity system the definitions add 0. The sum is taken in unsigned arithmetic,
    // which wraps, where a signed overflow would be undefined.
    const uint32_t definitions = entities ? static_cast<uint32_t>(entities->definitionsChecksum) : 0u;
    stats.gameInfoCheckSum =
        static_cast<int32_t>(definitions + static_cast<uint32_t>(GetGameplayConstantsSystem().GetCheckSum()));
    stats.modCheckSum = data.ComputeModsChecksum();
    return stats;
}

} // namespace Tarv
