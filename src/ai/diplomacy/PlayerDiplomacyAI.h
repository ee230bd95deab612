#pragma once
// A computer player's dealings with the other players, on its saved
// diplomacy record: it answers, offers and breaks the five treaty kinds by
// its happiness with human players and by the balance of power with
// computer players, gives up a lost game, and taunts the local player.
// Every decision reads simulation state and draws from the shared random
// stream, so every peer decides alike; taunts alone are the local
// player's, and their texts are drawn from the presentation stream.

#include "facets/AllianceType.h"
#include "facets/TauntType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarv {

class PlayerDiplomacyAIDef;
class PlayerDiplomacyRecord;
class PlayerFacet;

// The four treaty taunt groups: a treaty taunt is its group's first kind
// plus the treaty's offset.
enum class TreatyTaunt : int32_t { Accept = 0, Offer = 5, Reject = 10, Break = 15 };

class PlayerDiplomacyAI {
public:
    static constexpr float kAlliancesBaseDelay = 5.0f;
    static constexpr float kAlliancesDrawnDelay = 10.0f;
    static constexpr float kQuestsBaseDelay = 10.0f;
    static constexpr float kQuestsDrawnDelay = 80.0f;
    // A sender's taunts with a cool-down come at least this far apart.
    static constexpr float kSenderTauntGap = 60.0f;
    static constexpr int32_t kTauntTextLength = 256;

    explicit PlayerDiplomacyAI(PlayerFacet& player);

    // The treaty pass and giving up, then the quests, each when due.
    void Update();
    // Offers to the players this one knows.
    void UpdateAllianceOffers();

    bool ShouldAccept(int32_t playerIndex, AllianceType kind) const;
    // Notes the offer's time when it says yes.
    bool ShouldOffer(int32_t playerIndex, AllianceType kind);
    bool ShouldBreak(int32_t playerIndex, AllianceType kind) const;
    bool ShouldGiveUp() const;

    // To the local player; whether it was sent.
    bool TrySendTaunt(TauntType kind, std::u16string_view argument);
    static float GetTauntCooldown(TauntType kind);
    static TauntType GetTreatyTaunt(TreatyTaunt group, AllianceType kind);
    // The text with the argument in place of its first "%s", cut to the
    // taunt's length. The text is data: it is never taken as a format.
    static std::u16string FillTauntText(std::u16string_view text, std::u16string_view argument);

    // "%s Happiness:%.0f%%" for each occupied slot but the player's own.
    std::u16string FormatDebugText() const;

    // Players of the first ten still in the game; those of them friendly
    // to this player.
    int32_t CountPlayersInGame() const;
    int32_t CountFriendlyInGame() const;
    // The richest block's income over this player's block's.
    float GetIncomeRatio() const;
    // 1.5 easy, 1.25 medium, 1 otherwise.
    float GetDifficultyFactor() const;

private:
    enum class Mode { Accept, Offer, Break };

    void RunTreatyPass();
    void Respond(int32_t playerIndex, AllianceType kind);
    void Break(int32_t playerIndex, AllianceType kind);
    bool Evaluate(int32_t playerIndex, AllianceType kind, Mode mode) const;
    bool IsComputer(int32_t playerIndex) const;
    bool OutnumbersFriends() const;
    bool IsWithinReachForCeaseFire(int32_t playerIndex) const;
    bool OwnsTradePort() const;
    // Whether the treaty pass and the offers look at the kind toward i.
    bool IsTreatyOpen(int32_t playerIndex, AllianceType kind) const;
    void SendTreatyTaunt(int32_t playerIndex, TreatyTaunt group, AllianceType kind);
    template <class Measure>
    float BlockSum(int32_t playerIndex, Measure measure) const;
    float BlockIncome(int32_t playerIndex) const;
    float BlockFleet(int32_t playerIndex) const;
    PlayerFacet* Other(int32_t playerIndex) const;
    static float Now();

    PlayerFacet& player_;
    PlayerDiplomacyRecord& record_;
    const PlayerDiplomacyAIDef& def_;
};

} // namespace Tarv
