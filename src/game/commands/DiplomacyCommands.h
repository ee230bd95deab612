/*
 * Declares the commands as records of fields, where an index, action or type of -1 means none.
 * FieldsAreValid gives the ranges the fields may have, ArchiveFields passes them one by one to the
 * archive, and Execute applies them; offers, gifts and bounties add a local reservation and its
 * undo. The order of calls in ArchiveFields is the layout of the stream, so a change of order or
 * type there must reach both the writing and the reading side.
 */
#pragma once
// Between players: alliance offers, gifts of resources, bounties, the
// market, pings and requests to allies. A player acts only for itself: the
// player index that names the acting player must be the sender's.

#include "game/commands/CommandFields.h"

#include <cmath>
#include <cstdint>

namespace Tarv {

class RequestAllianceChangeCommand final
    : public CommandOf<RequestAllianceChangeCommand, CommandId::RequestAllianceChange> {
public:
    // Valid types are 0 to 4. The reservation tests against the same bound before it looks up an
    // offer.
    static constexpr int32_t kAllianceTypeCount = 5;

    RequestAllianceChangeCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;
    bool FieldsAreValid() const override
    {
        // A command with its default fields passes, since -1 is allowed throughout; it is Execute
        // that makes nothing of it.
        return action >= -1 && action <= 1 && IsPlayerIndexOrNone(requesterPlayerIndex) &&
               IsPlayerIndexOrNone(requesteePlayerIndex) && allianceType >= -1 && allianceType < kAllianceTypeCount;
    }

    int32_t action = -1;
    int32_t requesterPlayerIndex = -1;
    int32_t requesteePlayerIndex = -1;
    int32_t allianceType = -1;

private:
    friend ArchivedRecord<RequestAllianceChangeCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"action", action);
        ArchivePlayerIndexBits(fields, u"requesterPlayerIndex", requesterPlayerIndex);
        ArchivePlayerIndexBits(fields, u"requesteePlayerIndex", requesteePlayerIndex);
        fields(u"allianceType", allianceType);
    }
};

class TradeResourceCommand final : public CommandOf<TradeResourceCommand, CommandId::TradeResource> {
public:
    TradeResourceCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;
    bool FieldsAreValid() const override
    {
        // A NaN delta has to be refused: std::min in GiftAmount would find it not smaller than the
        // holding and return the whole holding as the gift. A negative delta passes here.
        return IsPlayerIndexOrNone(traderPlayerIndex) && IsPlayerIndexOrNone(tradeePlayerIndex) && resource >= -1 &&
               resource <= 2 && std::isfinite(delta);
    }

    int32_t traderPlayerIndex = -1;
    int32_t tradeePlayerIndex = -1;
    int32_t resource = -1;
    // Negative by default, which GiftAmount turns into a gift of 0.
    float delta = -1.0f;

private:
    friend ArchivedRecord<TradeResourceCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The trader goes through ArchivePlayerIndexBits and the tradee through the plain call.
        // Keep each as it is: without labels in the stream, a reader could not notice that the
        // form had changed.
        ArchivePlayerIndexBits(fields, u"traderPlayerIndex", traderPlayerIndex);
        fields(u"tradeePlayerIndex", tradeePlayerIndex);
        fields(u"resource", resource);
        fields(u"delta", delta);
    }
};

class ChangePlayerBountyCommand final : public CommandOf<ChangePlayerBountyCommand, CommandId::ChangePlayerBounty> {
public:
    ChangePlayerBountyCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;
    bool FieldsAreValid() const override
    {
        // As with a trade, a NaN would slip through std::min in the reservation and pay all
        // available credits. Negative amounts pass here and are raised to 0 in the reservation.
        return IsPlayerIndexOrNone(playerChangingBounty) && IsPlayerIndexOrNone(bountyPlayerIndex) &&
               std::isfinite(delta);
    }

    int32_t playerChangingBounty = -1;
    int32_t bountyPlayerIndex = -1;
    float delta = 0.0f;

private:
    friend ArchivedRecord<ChangePlayerBountyCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerChangingBounty", playerChangingBounty);
        fields(u"bountyPlayerIndex", bountyPlayerIndex);
        fields(u"delta", delta);
    }
};

class ChangeMarketCommand final : public CommandOf<ChangeMarketCommand, CommandId::ChangeMarket> {
public:
    ChangeMarketCommand() = default;
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override
    {
        // Resource 0, credits in a trade, is refused: the market deals in metal, 1, and crystal,
        // 2. Actions run from 0 to 3, with -1 for none.
        return action >= -1 && action <= 3 && IsPlayerIndexOrNone(playerIndex) &&
               (resource == -1 || resource == 1 || resource == 2) && std::isfinite(value);
    }

    int32_t action = -1;
    int32_t playerIndex = -1;
    int32_t resource = -1;
    float value = 0.0f;

private:
    friend ArchivedRecord<ChangeMarketCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"action", action);
        fields(u"playerIndex", playerIndex);
        fields(u"resource", resource);
        fields(u"value", value);
    }
};

class PingCommand final : public CommandOf<PingCommand, CommandId::Ping> {
public:
    PingCommand() = default;
    void Execute(Galaxy* galaxy) override;
    // entityID is not tested here; Execute looks it up and does nothing unless it finds an entity
    // with a ping facet.
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(playerID); }

    int32_t playerID = -1;
    int32_t entityID = -1;

private:
    friend ArchivedRecord<PingCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerID", playerID);
        fields(u"entityID", entityID);
    }
};

class PingAllyRequestCommand final : public CommandOf<PingAllyRequestCommand, CommandId::PingAllyRequest> {
public:
    PingAllyRequestCommand() = default;
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override
    {
        // targetEntityID is left untested because its need depends on the type: a withdrawal, type
        // 2, may go without a target. Execute decides this once it has looked the entity up.
        return IsPlayerIndexOrNone(requesteePlayerID) && IsPlayerIndexOrNone(requesterPlayerID) &&
               requestType >= -1 && requestType <= 2;
    }

    int32_t requesteePlayerID = -1;
    int32_t requesterPlayerID = -1;
    int32_t requestType = -1;
    int32_t targetEntityID = -1;

private:
    friend ArchivedRecord<PingAllyRequestCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"requesteePlayerID", requesteePlayerID);
        fields(u"requesterPlayerID", requesterPlayerID);
        fields(u"requestType", requestType);
        fields(u"targetEntityID", targetEntityID);
    }
};

} // namespace Tarv
