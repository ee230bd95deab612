#pragma once
// Who plays a game, as its lobby arranged it: a setup type and ten slots,
// one per normal player index. The player system keeps the setup of the
// game it runs and reads from it whether a slot is played and by whom, each
// slot's team, and a computer player's difficulty and style. A saved game
// keeps it beside the galaxy. The front end and the lobbies fill it for
// each kind of game, and every peer changes it only through the slot
// changes the host sends (see PlayerSetupCallback for what it asks of the
// network and command layers).

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "facets/constants/GameOptions.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "player/setup/HostExeInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace Tarv {

enum class PlayerSlotStatus : int32_t { Available = 0, AvailableForFriend = 1, Human = 2, AI = 3, Closed = 4 };

// Computer-player difficulty.
enum class PlayerAIDifficulty : int32_t { Easy = 0, Medium = 1, Hard = 2, Unfair = 3 };

// The kinds of game a setup describes; each host kind pairs with the client
// kind after it.
struct PlayerSetupType {
    static constexpr int32_t Tutorial = 0;
    static constexpr int32_t SinglePlayerNewGame = 1;
    static constexpr int32_t RandomizerGame = 2;
    static constexpr int32_t SinglePlayerSavedGame = 3;
    static constexpr int32_t Playback = 4;
    static constexpr int32_t DirectHostNewGame = 5;
    static constexpr int32_t DirectClientNewGame = 6;
    static constexpr int32_t DirectHostSavedGame = 7;
    static constexpr int32_t DirectClientSavedGame = 8;
    static constexpr int32_t OnlineHostNewGame = 9;
    static constexpr int32_t OnlineClientNewGame = 10;
    static constexpr int32_t OnlineHostSavedGame = 11;
    static constexpr int32_t OnlineClientSavedGame = 12;
    static constexpr int32_t OnlineHostMatchedGame = 13;
    static constexpr int32_t OnlineClientMatchedGame = 14;

    // The kinds that resume a saved game keep its looks for joining players.
    static bool IsSavedGame(int32_t type);
    // The kinds whose machine announces the setup to the others.
    static bool IsHost(int32_t type);
    // The client kind a host kind pairs with; other kinds stay as they are.
    static int32_t ClientOf(int32_t hostType);
};

class PlayerSetupSlot final : public ArchivedRecord<PlayerSetupSlot> {
public:
    static constexpr int32_t kColorCount = 10;
    static constexpr int32_t kTeamCount = 10;
    static constexpr int32_t kAIStyleCount = 5;

    // Owned by this machine's network player.
    PlayerSetupSlot();

    // A slot is played when a human or the computer holds it.
    bool IsOccupied() const { return status == PlayerSlotStatus::Human || status == PlayerSlotStatus::AI; }
    // Open to a joining player (to a host's friend too when asked).
    bool IsOpen(bool includeFriendSlots) const;
    // The slot of this machine: by network player id while the client is
    // connected, else a human slot.
    bool IsLocal() const;
    // Every value within its range: status, colour, team (-1 or 0 to 9),
    // difficulty and style.
    bool IsWithinRanges() const;

    // Open, owned by this machine, with a random race from the first
    // playable one and a random theme and picture.
    void Reset(PlayerSlotStatus defaultStatus);
    // The chosen race; a random one plays a race drawn from the playable
    // races.
    void SetRace(const EntityDefName& race, bool random);

    bool canBeAvailable = true;
    PlayerSlotStatus status = PlayerSlotStatus::Available;
    PlayerSlotStatus defaultAvailableStatus = PlayerSlotStatus::Available;
    uint32_t networkPlayerID;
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
// Read and Write are made in PlayerSetup.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerSetupSlot)

// What the lobby setup reads of the scenario a galaxy is built from.
struct PlayerSetupScenario {
    int32_t fileChecksum = 0;
    bool usesRandomGenerator = false;
    // Each player's "teamIndex", in the scenario's order (without the
    // random generator).
    std::span<const int32_t> playerTeamIndices;
    // The player count of each of the randomizer's player entries.
    std::span<const int32_t> randomPlayerCounts;
};

// What the local peer may see and change of one slot.
struct PlayerSetupSlotPermissions {
    bool isSlotShown = false;
    bool areDetailsShown = false;
    bool isReadyShown = false;
    bool isAIDifficultyShown = false;
    bool isAIStyleShown = false;
    bool isLobbyPlayerInfoShown = false;

    bool isRaceEnabled = false;
    bool isStatusEnabled = false;
    bool isReadyEnabled = false;
    bool isTeamEnabled = false;
    bool isColorEnabled = false;
    bool isAIDifficultyEnabled = false;
    bool isAIStyleEnabled = false;

    // The statuses the status control cycles through, in order.
    FixedVector<PlayerSlotStatus, 4> statuses;
    // The colours the colour control may take.
    FixedVector<int32_t, PlayerSetupSlot::kColorCount> colors;
};

// The hosted game's settings as the online lobby shows them.
struct PlayerSetupSnapshot {
    bool flagA = false;
    bool flagB = false;
    int32_t humanCount = 0;
    int32_t aiCount = 0;
    int32_t availableCount = 0;
    int32_t availableForFriendCount = 0;
    GameOptions options;
};

class PlayerSetup final : public ArchivedRecord<PlayerSetup> {
public:
    static constexpr int32_t kSlotCount = 10;

    struct StartCheck {
        bool canStart = false;
        int32_t occupiedCount = 0;
    };

    // Type -1, every slot reset and slot k on team k; the ten colours dealt
    // anew from the presentation stream.
    void Reset(PlayerSlotStatus defaultStatus);
    // Closes every slot, then opens one per scenario player (at least one)
    // with the status, and takes the scenario's teams.
    void ApplyScenarioPlayerSlots(const PlayerSetupScenario& scenario, PlayerSlotStatus openStatus);

    // One per kind of game; each starts with a reset.
    void InitTutorial(std::u16string_view localName, const PlayerSetupScenario& scenario);
    void InitSinglePlayerNewGame(const PlayerSetupScenario& scenario, std::u16string_view name, int32_t theme,
                                 int32_t picture, int32_t color);
    void InitRandomizerGame(std::u16string_view name, int32_t theme, int32_t picture, int32_t color);
    void InitSinglePlayerSavedGame(const PlayerSetup& saved, std::u16string_view localName);
    void InitHostedSavedGame(const PlayerSetup& saved, int32_t hostType, PlayerSlotStatus humanSlotStatus);

    // -1 when none.
    int32_t FindLocalPlayerSlotIndex() const;
    int32_t FindSlotIndexByNetworkPlayerID(uint32_t id) const;
    PlayerSetupSlot* FindSlotByNetworkPlayerID(uint32_t id);
    int32_t FindOpenSlotByName(std::u16string_view name, bool includeFriendSlots) const;
    // The first open slot of the team with the most open slots (the lowest
    // team on a tie).
    int32_t FindOpenSlotOnMostOpenTeam(bool includeFriendSlots) const;
    StartCheck CanStart() const;
    // As the local peer sees the slot; all false for an index out of range.
    PlayerSetupSlotPermissions GetSlotPermissions(int32_t slotIndex) const;
    // As the peer of the network id would see it.
    PlayerSetupSlotPermissions GetSlotPermissionsFor(int32_t slotIndex, uint32_t peerID) const;

    // Takes the colour from the first slot holding it, unless a human holds
    // it, or takes it when no slot holds it; colours stay unique.
    void TakeColor(int32_t slotIndex, int32_t wantedColor);
    // What every peer does with a slot change the host sent; false (and
    // nothing changed) for an index out of range or a slot whose values are
    // out of their ranges.
    bool ApplySlotChange(int32_t slotIndex, const PlayerSetupSlot& slot);
    void SendChangeSlotCommand(int32_t slotIndex, const PlayerSetupSlot& slot) const;
    // The host's answer to a peer's request: sends the change when the peer
    // may make it, else drops it and answers false.
    bool HandleChangeSlotRequest(uint32_t requesterID, int32_t slotIndex, const PlayerSetupSlot& slot) const;

    // A name no human slot has, ignoring case: the desired one, or its start
    // with a number after it; never longer than a slot's name.
    FixedString<50> MakeUniqueSlotName(std::u16string_view desired) const;
    // A theme (picture) of the slot's race that no other occupied slot
    // shows, drawn from the presentation stream.
    int32_t PickUnusedThemeIndex(int32_t slotIndex) const;
    int32_t PickUnusedPictureIndex(int32_t slotIndex) const;

    // The host seats a joining peer; answers its slot, -1 when none is open
    // (nothing changes then).
    int32_t AssignJoiningPlayer(uint32_t networkPlayerID, std::optional<std::u16string_view> name, int32_t theme,
                                int32_t picture, int32_t wantedColor, bool includeFriendSlots);
    // The host opens the slot of a peer that left; -1 when it held none.
    int32_t ReleaseLeavingPlayer(uint32_t networkPlayerID);
    // The host kinds' announcement of the game to the clients and the lobby.
    void SendSetupCommands() const;
    PlayerSetupSnapshot FillSetupSnapshot(const GameOptions& options, bool flagA, bool flagB) const;
    // The hosted game's settings, from the flow's options, to the lobby.
    void AnnounceToLobby() const;

    // A client's check of its host when the host's setup type arrives.
    void ApplyHostSetupType(int32_t hostType, const HostExeInfo& host);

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

    void CopySaved(const PlayerSetup& saved);
    void OpenScenarioSlots(const PlayerSetupScenario* scenario);
    void SeatLocalHuman(int32_t slotIndex, std::u16string_view name, int32_t theme, int32_t picture, int32_t color);
    void FillOpenSlotsWithAI();
    bool IsChangeAllowed(const PlayerSetupSlotPermissions& permissions, const PlayerSetupSlot& current,
                         const PlayerSetupSlot& wanted) const;
    PlayerSetupSlotPermissions GetPermissions(int32_t slotIndex, bool local) const;
    int32_t PickUnusedIndex(int32_t slotIndex, bool themes) const;
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerSetup)

// The factors of a computer player's difficulty: its planet tax and
// extraction, and its diplomacy; 1.0 for values outside the table.
float GetAIDifficultyIncomeFactor(int32_t difficulty);
float GetAIDifficultyDiplomacyFactor(int32_t difficulty);
// The display string identifiers of a difficulty and a style; null
// outside their tables.
const char16_t* GetAIDifficultyStringID(int32_t difficulty);
const char16_t* GetAIStyleStringID(int32_t style);

} // namespace Tarv
