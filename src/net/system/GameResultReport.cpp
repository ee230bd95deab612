/*
 * Fills a result record from the game's local player, the setup slot with the same index and the
 * recorded statistics. It returns early, leaving the remaining fields at their defaults, when
 * there is no local player or no sample has been taken.
 */
#include "net/system/GameResultReport.h"

#include "game/core/Game.h"
#include "player/PlayerFacet.h"

namespace Tarv {

QORGameResultReport BuildGameResultReport(Game& game)
{
    QORGameResultReport report;
    Galaxy& galaxy = game.GetGalaxy();
    const int32_t local = galaxy.Players().localPlayerIndex;
    const PlayerFacet* player = GetPlayerFacet(galaxy.GetPlayerEntity(local));
    if (!player || local < 0 || local >= PlayerSetup::kSlotCount)
        return report;
    report.valid = true;
    // A victory status other than Won or Out leaves both flags false.
    report.endStateOne = player->GetVictoryStatus() == static_cast<int32_t>(PlayerVictoryStatus::Won);
    report.endStateTwo = player->GetVictoryStatus() == static_cast<int32_t>(PlayerVictoryStatus::Out);
    report.playerName = player->name.View();
    report.isRaceRandom = galaxy.Players().GetPlayerSetup().slots[local].isRaceRandom ? 1 : 0;
    report.gameTimeSeconds = static_cast<float>(game.gameTimeSeconds);
    const GameStats& stats = game.Stats();
    // The report already counts as valid here; without samples only the statistics stay unfilled.
    if (stats.SampleCount() == 0)
        return report;
    for (int32_t i = 0; i < QORGameResultReport::kStatisticCount; ++i)
        report.statistics[i] = stats.GetMostRecentValue(local, static_cast<GameStatType>(ReportStatisticId(i)));
    return report;
}

} // namespace Tarv
