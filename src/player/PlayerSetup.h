#pragma once
// Who plays a game, as its lobby arranged it: a setup type and ten slots,
// one per normal player index. The player system keeps the setup of the
// game it runs and reads from it whether a slot is played and by whom, each
// slot's team, and a computer player's difficulty and style. The lobby's
// rules for filling slots, and the setup's place in saved games and on the
// network, come with the lobby.

#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

enum class PlayerSlotStatus : int32_t { Available = 0, AvailableForFriend = 1, Human = 2, AI = 3, Closed = 4 };

// Computer-player difficulty.
enum class PlayerAIDifficulty : int32_t { Easy = 0, Medium = 1, Hard = 2, Unfair = 3 };

class PlayerSetupSlot {
public:
    // A slot is played when a human or the computer holds it.
    bool IsOccupied() const { return status == PlayerSlotStatus::Human || status == PlayerSlotStatus::AI; }

    bool canBeAvailable = true;
    PlayerSlotStatus status = PlayerSlotStatus::Available;
    PlayerSlotStatus defaultAvailableStatus = PlayerSlotStatus::Available;
    uint32_t networkPlayerID = 0;
    FixedString<50> name;
    EntityDefName actualRace;
    EntityDefName raceIfNotRandom;
    bool isRaceRandom = true;
    bool isReadyToStart = false;
    int32_t colorIndex = 0;
    int32_t themeIndex = 0;
    int32_t pictureIndex = 0;
    // -1 for none, else 0 to 9.
    int32_t teamIndex = -1;
    int32_t aiDifficulty = static_cast<int32_t>(PlayerAIDifficulty::Medium);
    int32_t aiStyle = 0;
};

class PlayerSetup {
public:
    static constexpr int32_t kSlotCount = 10;

    int32_t type = -1;
    FixedArray<PlayerSetupSlot, kSlotCount> slots;
    int32_t gameType = -1;
    int32_t scenarioChecksum = 0;
};

// The factors of a computer player's difficulty: its planet tax and
// extraction, and its diplomacy; 1.0 for values outside the table.
float GetAIDifficultyIncomeFactor(int32_t difficulty);
float GetAIDifficultyDiplomacyFactor(int32_t difficulty);
// The display string identifiers of a difficulty and a style; null
// outside their tables.
const char16_t* GetAIDifficultyStringID(int32_t difficulty);
const char16_t* GetAIStyleStringID(int32_t style);

} // namespace Tarv
