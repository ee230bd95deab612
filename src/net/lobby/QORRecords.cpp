/*
 * Turns the lobby's records into bytes at fixed offsets and back. Each Write has a Read that
 * mirrors it offset for offset, so a change to one side must be made to the other and to the
 * record's kSize. Larger records nest smaller ones by passing on a shifted offset: a game's
 * listing holds its settings, which hold the game options. The last functions are plain lookups
 * for the statistics and the matched game modes.
 */
#include "net/lobby/QORRecords.h"

#include <algorithm>

namespace Tarv {

// Bytes 0 to 3, 6 to 7 and 33 to 35 of the 36 are not written here; the offsets step over them.
void WriteGameOptions(WireWriter& out, int32_t offset, const GameOptions& options)
{
    out.PutBool(offset + 4, options.arePiratesActive);
    out.PutBool(offset + 5, options.areTeamsLocked);
    const int32_t speeds[] = {options.buildSpeed,  options.cultureSpeed,     options.researchSpeed,
                              options.incomeSpeed, options.shipPhysicsSpeed, options.fleetSupplyScalar};
    // The speeds fill bytes 8 to 31: the last, i = 5, lands at 28 and ends where quick start
    // begins.
    for (int32_t i = 0; i < 6; ++i)
        out.PutInt(offset + 8 + 4 * i, speeds[i]);
    out.PutBool(offset + 32, options.useQuickStart);
}

GameOptions ReadGameOptions(WireReader& in, int32_t offset)
{
    GameOptions options;
    options.arePiratesActive = in.Bool(offset + 4);
    options.areTeamsLocked = in.Bool(offset + 5);
    // The order must be the same as in WriteGameOptions, since a speed is known only by its place
    // in the array.
    int32_t* speeds[] = {&options.buildSpeed,  &options.cultureSpeed,     &options.researchSpeed,
                         &options.incomeSpeed, &options.shipPhysicsSpeed, &options.fleetSupplyScalar};
    for (int32_t i = 0; i < 6; ++i)
        *speeds[i] = in.Int(offset + 8 + 4 * i);
    options.useQuickStart = in.Bool(offset + 32);
    return options;
}

GameOptions AnyGameOptions()
{
    GameOptions options;
    // Only the six integers can say "any"; the three flags have no such value and keep the
    // defaults of GameOptions.
    options.buildSpeed = options.cultureSpeed = options.researchSpeed = -1;
    options.incomeSpeed = options.shipPhysicsSpeed = options.fleetSupplyScalar = -1;
    return options;
}

void QORCustomGameSettings::Write(WireWriter& out, int32_t offset) const
{
    out.PutBool(offset, setUp);
    out.PutBool(offset + 1, inProgress);
    out.PutInt(offset + 4, humanSlots);
    out.PutInt(offset + 8, computerSlots);
    out.PutInt(offset + 12, openSlots);
    out.PutInt(offset + 16, friendSlots);
    // 20 + 36 gives the record's 56 bytes, so longer options would push kSize up too.
    WriteGameOptions(out, offset + 20, options);
}

QORCustomGameSettings QORCustomGameSettings::Read(WireReader& in, int32_t offset)
{
    QORCustomGameSettings settings;
    settings.setUp = in.Bool(offset);
    settings.inProgress = in.Bool(offset + 1);
    settings.humanSlots = in.Int(offset + 4);
    settings.computerSlots = in.Int(offset + 8);
    settings.openSlots = in.Int(offset + 12);
    settings.friendSlots = in.Int(offset + 16);
    settings.options = ReadGameOptions(in, offset + 20);
    return settings;
}

void QORCustomGameInfo::Write(WireWriter& out, int32_t offset) const
{
    out.PutBool(offset, hostOnRelay);
    out.PutInt(offset + 4, hostPort);
    out.PutText(offset + 8, kLobbyNameCapacity, gameName);
    // A name takes 2 * 21 = 42 bytes, so the game name at 8 ends at 50, where the password starts
    // and runs to 92.
    out.PutText(offset + 50, kLobbyNameCapacity, password);
    out.PutBool(offset + 92, isNewGame);
    out.PutText(offset + 94, kLobbyNameCapacity, scenarioName);
    out.PutInt(offset + 136, savedGameType);
    // The nested settings close the record: 140 + 56 = 196.
    settings.Write(out, offset + 140);
}

QORCustomGameInfo QORCustomGameInfo::Read(WireReader& in, int32_t offset)
{
    QORCustomGameInfo info;
    info.hostOnRelay = in.Bool(offset);
    info.hostPort = in.Int(offset + 4);
    info.gameName = in.Text(offset + 8, kLobbyNameCapacity);
    info.password = in.Text(offset + 50, kLobbyNameCapacity);
    info.isNewGame = in.Bool(offset + 92);
    info.scenarioName = in.Text(offset + 94, kLobbyNameCapacity);
    info.savedGameType = in.Int(offset + 136);
    info.settings = QORCustomGameSettings::Read(in, offset + 140);
    return info;
}

void QORCustomGameFilter::Write(WireWriter& out, int32_t offset) const
{
    out.PutInt(offset, anyHost);
    out.PutInt(offset + 4, minPlayers);
    out.PutInt(offset + 8, maxPlayers);
    // The options start at 16, not 12, leaving four bytes unwritten after maxPlayers; 16 + 36 =
    // 52.
    WriteGameOptions(out, offset + 16, options);
}

QORCustomGameFilter QORCustomGameFilter::Read(WireReader& in, int32_t offset)
{
    QORCustomGameFilter filter;
    filter.anyHost = in.Int(offset);
    filter.minPlayers = in.Int(offset + 4);
    filter.maxPlayers = in.Int(offset + 8);
    filter.options = ReadGameOptions(in, offset + 16);
    return filter;
}

const char16_t* QORPlayerStatusName(QORPlayerStatus status)
{
    switch (status) {
    case QORPlayerStatus::NotLoggedIn: return u"NotLoggedIn";
    case QORPlayerStatus::InChatLobby: return u"InChatLobby";
    case QORPlayerStatus::InGameLobby: return u"InGameLobby";
    case QORPlayerStatus::InStartedGame: return u"InStartedGame";
    }
    // Reached when the value is none of the four, as a number cast to the enum can be; the result
    // is then empty text, not null.
    return u"";
}

QORPlayerStatus QORPlayerInfo::Status() const
{
    // The order decides: a player who is not logged in counts as such even if a game name is still
    // filled in, and gameStarted matters only once there is a game name.
    if (!loggedIn)
        return QORPlayerStatus::NotLoggedIn;
    if (gameName.empty())
        return QORPlayerStatus::InChatLobby;
    return gameStarted ? QORPlayerStatus::InStartedGame : QORPlayerStatus::InGameLobby;
}

void QORPlayerInfo::Write(WireWriter& out, int32_t offset) const
{
    out.PutText(offset, kLobbyNameCapacity, name);
    out.PutBool(offset + 42, loggedIn);
    out.PutText(offset + 44, kLobbyNameCapacity, channel);
    // The channel ends at 44 + 42 = 86; the float sits at the next multiple of four.
    out.PutFloat(offset + 88, latency);
    out.PutText(offset + 92, kLobbyNameCapacity, gameName);
    out.PutBool(offset + 134, gameStarted);
    // Three integers from 136 end at 148, the record's size.
    out.PutRun(offset + 136, gameCounts);
}

QORPlayerInfo QORPlayerInfo::Read(WireReader& in, int32_t offset)
{
    QORPlayerInfo info;
    info.name = in.Text(offset, kLobbyNameCapacity);
    info.loggedIn = in.Bool(offset + 42);
    info.channel = in.Text(offset + 44, kLobbyNameCapacity);
    info.latency = in.Float(offset + 88);
    info.gameName = in.Text(offset + 92, kLobbyNameCapacity);
    info.gameStarted = in.Bool(offset + 134);
    in.ReadRun(offset + 136, info.gameCounts);
    return info;
}

namespace {

// The list's count bounded by its capacity: a count from outside never
// reaches beyond the list.
int32_t BoundedCount(int32_t count, int32_t capacity)
{
    // For a capacity of 15, a count of -3 becomes 0 and 99 becomes 15.
    return std::clamp(count, 0, capacity);
}

// A count, then the list's whole capacity; only the counted entries mean
// anything.
template <size_t N>
void WriteCountedList(WireWriter& out, int32_t offset, int32_t count, const std::array<int32_t, N>& list)
{
    // The count is bounded on writing too, so the number sent agrees with the capacity that
    // follows it.
    out.PutInt(offset, BoundedCount(count, static_cast<int32_t>(N)));
    out.PutRun(offset + 4, list);
}

// Fills the list to its capacity and returns the bounded count. Entries past that count hold
// whatever arrived, so callers must stop at the count.
template <size_t N>
int32_t ReadCountedList(WireReader& in, int32_t offset, std::array<int32_t, N>& list)
{
    in.ReadRun(offset + 4, list);
    return BoundedCount(in.Int(offset), static_cast<int32_t>(N));
}

} // namespace

void QORGameResultReport::Write(WireWriter& out, int32_t offset) const
{
    out.PutBool(offset, valid);
    out.PutBool(offset + 1, endStateOne);
    out.PutBool(offset + 2, endStateTwo);
    out.PutText(offset + 4, kLobbyReportNameCapacity, playerName);
    out.PutInt(offset + 104, isRaceRandom);
    out.PutFloat(offset + 108, gameTimeSeconds);
    // 114 floats take 456 bytes, from 116 to 572, where the first list begins. Changing
    // kStatisticCount moves both lists.
    out.PutRun(offset + 116, statistics);
    WriteCountedList(out, offset + 572, firstCount, firstList);
    // The first list takes 4 + 15 * 4 = 64 bytes, hence 636. The second takes 84 and ends at 720;
    // the remaining eight bytes of the 728 are not written here.
    WriteCountedList(out, offset + 636, secondCount, secondList);
}

QORGameResultReport QORGameResultReport::Read(WireReader& in, int32_t offset)
{
    QORGameResultReport report;
    report.valid = in.Bool(offset);
    report.endStateOne = in.Bool(offset + 1);
    report.endStateTwo = in.Bool(offset + 2);
    report.playerName = in.Text(offset + 4, kLobbyReportNameCapacity);
    report.isRaceRandom = in.Int(offset + 104);
    report.gameTimeSeconds = in.Float(offset + 108);
    in.ReadRun(offset + 116, report.statistics);
    report.firstCount = ReadCountedList(in, offset + 572, report.firstList);
    report.secondCount = ReadCountedList(in, offset + 636, report.secondList);
    return report;
}

int32_t ReportStatisticId(int32_t index)
{
    // 31 ids are left out of 145, which leaves the 114 of kStatisticCount. The three numbers must
    // stay in step.
    static constexpr int32_t kLeftOut[] = {16,  18,  26,  31,  33,  41,  46,  60,  61,  62,  66,  67,  68,  71,  74, 85,
                                           106, 107, 108, 110, 113, 121, 124, 125, 126, 127, 129, 131, 141, 142, 144};
    if (index < 0 || index >= QORGameResultReport::kStatisticCount)
        return -1;
    // Counts down over the ids that are kept. Index 14 gives 15; index 15 gives 17, as 16 is
    // skipped; index 113 gives 145. The loop has no end of its own and relies on the range check
    // above.
    int32_t remaining = index;
    for (int32_t id = 1;; ++id) {
        if (std::find(std::begin(kLeftOut), std::end(kLeftOut), id) != std::end(kLeftOut))
            continue;
        if (remaining-- == 0)
            return id;
    }
}

MatchedGameShape MatchedGameMode(int32_t index)
{
    // The index is the mode's number, so the order is fixed. Shapes 1 to 5 come again as 8 to 12;
    // the repeats are separate modes and cannot be merged.
    static constexpr MatchedGameShape kModes[] = {{2, 1}, {2, 2}, {4, 2}, {2, 3}, {2, 4}, {2, 5}, {4, 1},
                                                  {8, 1}, {2, 2}, {4, 2}, {2, 3}, {2, 4}, {2, 5}};
    if (index < 0 || index >= static_cast<int32_t>(std::size(kModes)))
        return {};
    return kModes[index];
}

bool IsMatchedGameValid(int32_t index, int32_t filledSlots)
{
    const MatchedGameShape shape = MatchedGameMode(index);
    // The test for teams is needed because an unknown index gives (-1, -1), whose product is 1: a
    // single filled slot would pass. Mode 2, four teams of two, needs exactly 8.
    return shape.teams > 0 && filledSlots == shape.teams * shape.playersPerTeam;
}

} // namespace Tarv
