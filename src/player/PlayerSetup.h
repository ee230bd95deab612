#pragma once
// Who plays a game, as its lobby arranged it: a setup type and ten slots,
// one per normal player index. The player system keeps the setup of the
// game it runs and reads from it whether a slot is played and by whom, each
// slot's team, and a computer player's difficulty and style. A saved game
// keeps it beside the galaxy. The lobby's rules for filling and changing
// slots come with the lobby.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

enum class PlayerSlotStatus : int32_t { Available = 0, AvailableForFriend = 1, Human = 2, AI = 3, Closed = 4 };

// Computer-player difficulty.
enum class PlayerAIDifficulty : int32_t { Easy = 0, Medium = 1, Hard = 2, Unfair = 3 };

class PlayerSetupSlot final : public ArchivedRecord<PlayerSetupSlot> {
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

private:
    friend ArchivedRecord<PlayerSetupSlot>;
    // The statuses, difficulty and style read -1 where the record lacks them.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"canBeAvailable", canBeAvailable);
        ArchiveStatus(fields, u"status", status);
        ArchiveStatus(fields, u"defaultAvailableStatus", defaultAvailableStatus);
        fields(u"networkPlayerID", networkPlayerID);
        fields(u"name", name);
        fields(u"actualRace", actualRace);
        fields(u"raceIfNotRandom", raceIfNotRandom);
        fields(u"isRaceRandom", isRaceRandom);
        fields(u"isReadyToStart", isReadyToStart);
        fields(u"colorIndex", colorIndex);
        fields(u"themeIndex", themeIndex);
        fields(u"pictureIndex", pictureIndex);
        fields(u"teamIndex", teamIndex);
        fields.IntOrInvalid(u"aiDifficulty", aiDifficulty);
        fields.IntOrInvalid(u"aiStyle", aiStyle);
    }
    template <class Fields>
    static void ArchiveStatus(Fields& fields, std::u16string_view label, PlayerSlotStatus& status)
    {
        auto value = static_cast<int32_t>(status);
        fields.IntOrInvalid(label, value);
        status = static_cast<PlayerSlotStatus>(value);
    }
};

class PlayerSetup final : public ArchivedRecord<PlayerSetup> {
public:
    static constexpr int32_t kSlotCount = 10;

    int32_t type = -1;
    FixedArray<PlayerSetupSlot, kSlotCount> slots;
    int32_t gameType = -1;
    // Not saved.
    int32_t scenarioChecksum = 0;

private:
    friend ArchivedRecord<PlayerSetup>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields.IntOrInvalid(u"type", type);
        fields(u"slotCount", u"slot", slots);
        fields.IntOrInvalid(u"gameType", gameType);
    }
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
