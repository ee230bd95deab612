/*
 * Carries the header of a saved game between the running game and the archive. Build fills it from
 * the galaxy's setup and players, Write stores it, and Read brings it back but stops after the
 * version when IsValid refuses it. Read and Write must name the same fields in the same order.
 */
#include "game/save/GameSaveInfo.h"

#include "archive/ArchiveValue.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxyScenario.h"

namespace Tarv {

void GameSaveInfo::Read(Archive& archive)
{
    // Cleared first so that an object used again cannot keep a valid version from an earlier file.
    versionNumber = 0;
    archive.ReadInt(u"versionNumber", versionNumber);
    if (!IsValid())
        return;
    ReadValue(archive, u"browsePictureName", browsePictureName);
    archive.ReadInt(u"playerCount", playerCount);
    archive.ReadFloat(u"gameTime", gameTime);
    archive.ReadObject(u"gameOptions", gameOptions);
}

void GameSaveInfo::Write(Archive& archive)
{
    archive.WriteInt(u"versionNumber", versionNumber);
    WriteValue(archive, u"browsePictureName", browsePictureName);
    archive.WriteInt(u"playerCount", playerCount);
    archive.WriteFloat(u"gameTime", gameTime);
    archive.WriteObject(u"gameOptions", gameOptions);
}

void GameSaveInfo::Build(const Galaxy& galaxy, double gameTimeSeconds)
{
    const GalaxySetup& setup = galaxy.galaxySetup;
    versionNumber = kVersion;
    browsePictureName.Clear();
    if (setup.useRandomScenario) {
        browsePictureName = setup.randomScenario.browsePictureName.View();
    } else {
        // When the scenario file does not load, the picture stays empty as cleared above.
        GalaxyScenario scenario;
        if (GalaxyScenario::LoadByFileName(setup.scenarioFileLocation, scenario, setup.scenarioFileName.View()))
            browsePictureName = scenario.browsePictureName.View();
    }
    playerCount = galaxy.Players().GetPlayerCount();
    gameTime = static_cast<float>(gameTimeSeconds);
    gameOptions = setup.gameOptions;
}

} // namespace Tarv
