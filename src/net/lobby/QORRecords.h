#pragma once
// The binary records the lobby service and its clients exchange: a hosted
// custom game's state and listing, the join window's filter, a player as
// the service reports it, and the result a player reports at the end of an
// online game. Each writes itself field by field at its offsets and reads
// itself back from outside bytes with every count bounded.

#include "facets/constants/GameOptions.h"
#include "net/lobby/LobbyWire.h"

#include <array>
#include <cstdint>
#include <string>

namespace Tarv {

// The fixed text fields of the protocol, terminator included.
constexpr int32_t kLobbyNameCapacity = 21;
constexpr int32_t kLobbyReportNameCapacity = 50;
constexpr int32_t kLobbyEmailCapacity = 101;
constexpr int32_t kLobbyChatCapacity = 201;

// GameOptions in the records: 4 bytes of nothing, the two flags, the six
// speeds, quick start.
constexpr int32_t kGameOptionsWireSize = 36;
void WriteGameOptions(WireWriter& out, int32_t offset, const GameOptions& options);
GameOptions ReadGameOptions(WireReader& in, int32_t offset);
// The filter's "any" options: every integer -1.
GameOptions AnyGameOptions();

struct QORCustomGameSettings {
    static constexpr int32_t kSize = 56;
    bool setUp = false;
    bool inProgress = false;
    int32_t humanSlots = 0;
    int32_t computerSlots = 0;
    int32_t openSlots = 0;
    int32_t friendSlots = 0;
    GameOptions options;

    void Write(WireWriter& out, int32_t offset) const;
    static QORCustomGameSettings Read(WireReader& in, int32_t offset);
};

struct QORCustomGameInfo {
    static constexpr int32_t kSize = 196;
    bool hostOnRelay = true;
    int32_t hostPort = 6112;
    std::u16string gameName;
    // The game's join password, which the host chose for its players (not
    // an account's).
    std::u16string password;
    bool isNewGame = true;
    std::u16string scenarioName;
    int32_t savedGameType = -1;
    QORCustomGameSettings settings;

    void Write(WireWriter& out, int32_t offset) const;
    static QORCustomGameInfo Read(WireReader& in, int32_t offset);
};

struct QORCustomGameFilter {
    static constexpr int32_t kSize = 52;
    // 1 while the join window's friends-only button is off.
    int32_t anyHost = 1;
    int32_t minPlayers = 0;
    int32_t maxPlayers = 10;
    GameOptions options = AnyGameOptions();

    void Write(WireWriter& out, int32_t offset) const;
    static QORCustomGameFilter Read(WireReader& in, int32_t offset);
};

enum class QORPlayerStatus : int32_t { NotLoggedIn = 0, InChatLobby = 1, InGameLobby = 2, InStartedGame = 3 };
const char16_t* QORPlayerStatusName(QORPlayerStatus status);

struct QORPlayerInfo {
    static constexpr int32_t kSize = 148;
    std::u16string name;
    bool loggedIn = false;
    std::u16string channel;
    float latency = 0.0f;
    std::u16string gameName;
    bool gameStarted = false;
    std::array<int32_t, 3> gameCounts{};

    QORPlayerStatus Status() const;
    void Write(WireWriter& out, int32_t offset) const;
    static QORPlayerInfo Read(WireReader& in, int32_t offset);
};

struct QORGameResultReport {
    static constexpr int32_t kSize = 728;
    static constexpr int32_t kStatisticCount = 114;
    static constexpr int32_t kFirstListCapacity = 15;
    static constexpr int32_t kSecondListCapacity = 20;
    bool valid = false;
    bool endStateOne = false;
    bool endStateTwo = false;
    std::u16string playerName;
    int32_t isRaceRandom = 0;
    float gameTimeSeconds = 0.0f;
    std::array<float, kStatisticCount> statistics{};
    int32_t firstCount = 0;
    std::array<int32_t, kFirstListCapacity> firstList{};
    int32_t secondCount = 0;
    std::array<int32_t, kSecondListCapacity> secondList{};

    void Write(WireWriter& out, int32_t offset) const;
    static QORGameResultReport Read(WireReader& in, int32_t offset);
};

// The game statistics' id that report value `index` (0 to 113) carries:
// the ids 1 to 145 in order, leaving out those the service does not take.
int32_t ReportStatisticId(int32_t index);

// A matched game mode's team count and players per team; (-1, -1) for an
// index outside 0 to 12.
struct MatchedGameShape {
    int32_t teams = -1;
    int32_t playersPerTeam = -1;
};
MatchedGameShape MatchedGameMode(int32_t index);
// Exactly teams x players per team slots are filled.
bool IsMatchedGameValid(int32_t index, int32_t filledSlots);

} // namespace Tarv
