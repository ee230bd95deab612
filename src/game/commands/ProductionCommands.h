#pragma once
// A player's production and research: planet modules, research upgrades,
// capital ship and frigate requests, ability levels, purchased levels,
// squads, planet upgrade paths and star-base upgrades. The queue commands
// hold a local reservation: the sender's interface shows the queued change
// and its price at once, and the reservation is taken back just before the
// command executes on the same tick everywhere.
//
// Only the sender acts on its own research, builders, ships and planets.

#include "entity/model/EntityDefName.h"
#include "foundation/space/GalaxyPosition.h"
#include "game/commands/CommandFields.h"

#include <cstdint>

namespace Tarv {

class AddRemovePlanetModuleCommand final
    : public CommandOf<AddRemovePlanetModuleCommand, CommandId::AddRemovePlanetModule> {
public:
    // More modules than a planet holds.
    static constexpr int32_t kMaxCount = 1000;

    AddRemovePlanetModuleCommand() = default;
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override { return count >= -1 && count <= kMaxCount; }

    int32_t planetID = -1;
    GalaxyPosition pos;
    EntityDefName moduleType;
    int32_t resourceAsteroidID = -1;
    int32_t count = -1;
    bool assignPositions = false;
    CommandIdList removeEntityIDs;

private:
    friend ArchivedRecord<AddRemovePlanetModuleCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"planetID", planetID);
        fields(u"pos", pos);
        fields(u"moduleType", moduleType);
        fields(u"resourceAsteroidID", resourceAsteroidID);
        fields(u"count", count);
        fields(u"assignPositions", assignPositions);
        ArchiveIdList(fields, u"removeEntityIdCount", u"removeEntityId", removeEntityIDs);
    }
};

// Adding and removing a research upgrade carry the same fields.
template <class Self, CommandId Id>
class ResearchUpgradeCommand : public CommandOf<Self, Id> {
public:
    ResearchUpgradeCommand() = default;
    ResearchUpgradeCommand(int32_t player, const EntityDefName& subject) : playerIndex(player), researchSubjectType(subject)
    {
    }
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(playerIndex); }

    int32_t playerIndex = -1;
    EntityDefName researchSubjectType;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"PlayerIndex", playerIndex);
        fields(u"ResearchSubjectType", researchSubjectType);
    }
};

class AddResearchUpgradeCommand final
    : public ResearchUpgradeCommand<AddResearchUpgradeCommand, CommandId::AddResearchUpgrade> {
public:
    using ResearchUpgradeCommand::ResearchUpgradeCommand;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;
};

class RemoveResearchUpgradeCommand final
    : public ResearchUpgradeCommand<RemoveResearchUpgradeCommand, CommandId::RemoveResearchUpgrade> {
public:
    using ResearchUpgradeCommand::ResearchUpgradeCommand;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;
};

// What the four ship requests do (ProductionCommands.cpp): a capital ship
// or a frigate, added to a builder's queue or taken from it.
void ExecuteShipRequest(Galaxy* galaxy, int32_t builderID, EntityDefName& type, int32_t requester, int32_t sender,
                        bool isCapital, bool isAddition);
void ApplyShipRequestReservation(Galaxy* galaxy, int32_t builderID, EntityDefName& type, int32_t requester,
                                 bool isCapital, bool isAddition);
void UndoShipRequestReservation(Galaxy* galaxy, int32_t builderID, EntityDefName& type, int32_t requester,
                                bool isCapital, bool isAddition);

// A request to a ship builder: its id, the requesting player, the type. The
// four requests differ only in the kind of ship, which names the type's
// field, and in whether they add or remove.
template <class Self, CommandId Id, bool IsCapital, bool IsAddition>
class ShipRequestCommand : public CommandOf<Self, Id> {
public:
    void Execute(Galaxy* galaxy) override
    {
        ExecuteShipRequest(galaxy, shipBuilderID, shipType, requestingPlayerIndex, this->senderPlayerIndex, IsCapital,
                           IsAddition);
    }
    void ApplyLocalReservation(Galaxy* galaxy) override
    {
        ApplyShipRequestReservation(galaxy, shipBuilderID, shipType, requestingPlayerIndex, IsCapital, IsAddition);
    }
    void UndoLocalReservation(Galaxy* galaxy) override
    {
        UndoShipRequestReservation(galaxy, shipBuilderID, shipType, requestingPlayerIndex, IsCapital, IsAddition);
    }
    bool FieldsAreValid() const override { return IsPlayerIndexOrNone(requestingPlayerIndex); }

    int32_t shipBuilderID = -1;
    int32_t requestingPlayerIndex = -1;
    EntityDefName shipType;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"shipBuilderID", shipBuilderID);
        fields(u"requestingPlayerIndex", requestingPlayerIndex);
        fields(IsCapital ? u"capitalShipType" : u"frigateType", shipType);
    }
};

class AddCapitalShipRequestCommand final
    : public ShipRequestCommand<AddCapitalShipRequestCommand, CommandId::AddCapitalShipRequest, true, true> {};
class RemoveCapitalShipRequestCommand final
    : public ShipRequestCommand<RemoveCapitalShipRequestCommand, CommandId::RemoveCapitalShipRequest, true, false> {};
class AddFrigateRequestCommand final
    : public ShipRequestCommand<AddFrigateRequestCommand, CommandId::AddFrigateRequest, false, true> {};
class RemoveFrigateRequestCommand final
    : public ShipRequestCommand<RemoveFrigateRequestCommand, CommandId::RemoveFrigateRequest, false, false> {};

class IncreaseCapitalAbilityLevelCommand final
    : public CommandOf<IncreaseCapitalAbilityLevelCommand, CommandId::IncreaseCapitalAbilityLevel> {
public:
    static constexpr int32_t kAbilitySlotCount = 5;

    IncreaseCapitalAbilityLevelCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;
    bool FieldsAreValid() const override { return abilityIndex >= -1 && abilityIndex < kAbilitySlotCount; }

    int32_t capitalShipID = -1;
    int32_t abilityIndex = -1;

private:
    friend ArchivedRecord<IncreaseCapitalAbilityLevelCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"CapitalShipID", capitalShipID);
        fields(u"AbilityIndex", abilityIndex);
    }
};

class ChangeCapitalShipQueuedPurchasedLevelCommand final
    : public CommandOf<ChangeCapitalShipQueuedPurchasedLevelCommand, CommandId::ChangeCapitalShipQueuedPurchasedLevel> {
public:
    ChangeCapitalShipQueuedPurchasedLevelCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;

    int32_t capitalShipID = -1;
    bool doIncrease = true;

private:
    friend ArchivedRecord<ChangeCapitalShipQueuedPurchasedLevelCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"capitalShipID", capitalShipID);
        fields(u"doIncrease", doIncrease);
    }
};

// The reservation gives every owner listed one entry, the first that takes
// the change its +1 or -1 and every other a 0, so that the undo takes back
// the oldest entry of each, whatever changed in between.
class ChangeSquadRequestCommand final : public CommandOf<ChangeSquadRequestCommand, CommandId::ChangeSquadRequest> {
public:
    static constexpr int32_t kSquadTypeCount = 4;

    ChangeSquadRequestCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;
    bool FieldsAreValid() const override { return squadTypeIndex >= -1 && squadTypeIndex < kSquadTypeCount; }

    CommandIdList squadOwnerIDs;
    int32_t squadTypeIndex = -1;
    int32_t delta = 0;

private:
    friend ArchivedRecord<ChangeSquadRequestCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveIdList(fields, u"squadOwnerIDCount", u"squadOwnerID", squadOwnerIDs);
        fields(u"squadTypeIndex", squadTypeIndex);
        fields(u"delta", delta);
    }
};

class ChangePlanetUpgradeQueuedLevelCommand final
    : public CommandOf<ChangePlanetUpgradeQueuedLevelCommand, CommandId::ChangePlanetUpgradeQueuedLevel> {
public:
    static constexpr int32_t kPathCount = 6;

    ChangePlanetUpgradeQueuedLevelCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;
    bool FieldsAreValid() const override { return pathType >= -1 && pathType < kPathCount; }

    int32_t planetID = -1;
    int32_t pathType = -1;
    bool doIncrease = true;

private:
    friend ArchivedRecord<ChangePlanetUpgradeQueuedLevelCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"planetID", planetID);
        fields(u"pathType", pathType);
        fields(u"doIncrease", doIncrease);
    }
};

class ChangeStarBaseUpgradeQueueCommand final
    : public CommandOf<ChangeStarBaseUpgradeQueueCommand, CommandId::ChangeStarBaseUpgradeQueue> {
public:
    ChangeStarBaseUpgradeQueueCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;

    int32_t upgradeEntityID = -1;
    bool isIncrease = false;

private:
    friend ArchivedRecord<ChangeStarBaseUpgradeQueueCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"upgradeEntityID", upgradeEntityID);
        fields(u"isIncrease", isIncrease);
    }
};

} // namespace Tarv
