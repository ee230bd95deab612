// The galaxy setup's operations on a galaxy: generating it and deciding
// the end of its game. They live above the galaxy, which holds the setup.

#include "galaxy/scenario/GalaxySetup.h"

#include "facets/AllianceType.h"
#include "facets/events/GameMessage.h"
#include "foundation/GameClock.h"
#include "foundation/SystemMessage.h"
#include "galaxy/Galaxy.h"
#include "galaxy/generation/GalaxyGenerator.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

namespace Tarv {

namespace {

bool IsSlotPlayed(const PlayerSetup& setup, int32_t slot)
{
    return setup.slots[slot].IsOccupied();
}

int32_t OwnedPlanetCount(const PlayerFacet* player)
{
    return player ? player->entities.ownedPlanets.Count() : 0;
}

bool HoldPeaceBothWays(const PlayerFacet& a, int32_t b)
{
    return a.alliance.HasMutualAlliance(b, AllianceType::PeaceTreaty, false);
}

} // namespace

void GalaxySetup::GenerateGalaxy(Galaxy& galaxy) const
{
    GalaxyGenerator(galaxy, *this).Run();
}

void GalaxySetup::MarkDefeated(PlayerFacet& player)
{
    if (player.victoryStatus != static_cast<int32_t>(PlayerVictoryStatus::InGame))
        return;
    player.MarkAsDefeated();
    player.ai.isPlayerAIControlActive = false;
    // The game-over window opens here for the local player once the HUD
    // has one.
    AddSystemMessage(FormatGameMessage(u"IDS_GALAXYSKIRMISH_PLAYERHASBEENDEFEATED", player.name.View()).View());
}

void GalaxySetup::MarkWinner(PlayerFacet& player)
{
    if (player.victoryStatus == static_cast<int32_t>(PlayerVictoryStatus::Won))
        return;
    player.MarkAsWinner();
    AddSystemMessage(FormatGameMessage(u"IDS_GALAXYSKIRMISH_PLAYERHASWON", player.name.View()).View());
}

void GalaxySetup::CheckVictoryConditions(Galaxy& galaxy) const
{
    if (GetGameTick() % kVictoryCheckPeriod != 0 || isPreview || tutorialType != -1 || VictoryCheckSuspended())
        return;
    PlayerSystem& players = galaxy.Players();
    const PlayerSetup& slots = players.GetPlayerSetup();

    // Defeat: no planets, counting a locked team's peace partners'.
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        PlayerFacet* player = GetPlayerFacet(players.GetPlayer(i));
        if (!player || !IsSlotPlayed(slots, i))
            continue;
        int32_t planets = OwnedPlanetCount(player);
        if (gameOptions.areTeamsLocked) {
            for (int32_t j = 0; j < kNormalPlayerCount; ++j) {
                if (j != i && HoldPeaceBothWays(*player, j))
                    planets += OwnedPlanetCount(GetPlayerFacet(players.GetPlayer(j)));
            }
        }
        if (planets == 0)
            MarkDefeated(*player);
    }

    // Victory: no two players left who are not at peace both ways. A
    // human slot counts whatever its connection while this peer runs no
    // game client.
    const auto isActive = [&](int32_t index) {
        const PlayerFacet* player = GetPlayerFacet(players.GetPlayer(index));
        return player && IsSlotPlayed(slots, index) && !player->IsOutOfGame();
    };
    for (int32_t a = 0; a < kNormalPlayerCount; ++a) {
        for (int32_t b = 0; b < kNormalPlayerCount; ++b) {
            if (a == b || !isActive(a) || !isActive(b))
                continue;
            if (!HoldPeaceBothWays(*GetPlayerFacet(players.GetPlayer(a)), b))
                return;
        }
    }
    for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
        if (isActive(i))
            MarkWinner(*GetPlayerFacet(players.GetPlayer(i)));
    }
}

} // namespace Tarv
