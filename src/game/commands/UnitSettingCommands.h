/*
 * Declares commands that hold the data of one player order each, and the shared functions behind
 * the settings over a list of units. Execute applies an order to a galaxy on behalf of
 * senderPlayerIndex, and ArchiveFields hands the data, label by label, to an archive. The
 * auto-cast command and the list settings also reserve their value ahead of execution and take it
 * back through UndoLocalReservation; the others act in Execute alone.
 */
#pragma once
// A player's settings of its units and its fleets: names, auto-cast,
// automatic ability points, scuttling, auto-attack range and switch,
// cohesion range, joining fleets, creating and disbanding fleets. Only the
// sender's own units take them.

#include "foundation/text/FixedString.h"
#include "game/commands/CommandFields.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class RenameEntityCommand final : public CommandOf<RenameEntityCommand, CommandId::RenameEntity> {
public:
    RenameEntityCommand() = default;
    void Execute(Galaxy* galaxy) override;

    int32_t entityID = -1;
    FixedString<25> newName;

private:
    // ArchiveFields is private, and friendship lets ArchivedRecord reach it.
    friend ArchivedRecord<RenameEntityCommand, Command>;
    // A template, so that one list of labels and members serves different kinds of archive. The
    // labels and their order shape the archived data, so changing either changes the format.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"EntityID", entityID);
        fields(u"NewName", newName);
    }
};

class SetAbilityAutoCastCommand final : public CommandOf<SetAbilityAutoCastCommand, CommandId::SetAbilityAutoCast> {
public:
    SetAbilityAutoCastCommand() = default;
    void Execute(Galaxy* galaxy) override;
    void ApplyLocalReservation(Galaxy* galaxy) override;
    void UndoLocalReservation(Galaxy* galaxy) override;

    // Names the entities holding the abilities; whether the sender may set one depends on the
    // ability's owner.
    CommandIdList abilityEntityIDs;
    // The state to set, not a flip, so executing the command twice gives the same result.
    bool isAutoCastEnabled = false;

private:
    friend ArchivedRecord<SetAbilityAutoCastCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveIdList(fields, u"abilityEntityIDCount", u"abilityEntityID", abilityEntityIDs);
        fields(u"isAutoCastEnabled", isAutoCastEnabled);
    }
};

class ToggleCapitalShipItemCommand final
    : public CommandOf<ToggleCapitalShipItemCommand, CommandId::ToggleCapitalShipItem> {
public:
    // The one item: automatic spending of ability points.
    static constexpr int32_t kAutoSpendAbilityPoints = 0;

    ToggleCapitalShipItemCommand() = default;
    void Execute(Galaxy* galaxy) override;
    // The default of -1 is valid as well as 0, though Execute acts on 0 alone. Another value, such
    // as 1, is refused.
    bool FieldsAreValid() const override { return item == -1 || item == kAutoSpendAbilityPoints; }

    int32_t shipID = -1;
    int32_t item = -1;

private:
    friend ArchivedRecord<ToggleCapitalShipItemCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"ShipID", shipID);
        fields(u"Item", item);
    }
};

class ToggleScuttleCapitalShipCommand final
    : public CommandOf<ToggleScuttleCapitalShipCommand, CommandId::ToggleScuttleCapitalShip> {
public:
    ToggleScuttleCapitalShipCommand() = default;
    void Execute(Galaxy* galaxy) override;

    // Execute asks only for a scuttle facet, so the entity need not be a capital ship.
    int32_t entityID = -1;

private:
    friend ArchivedRecord<ToggleScuttleCapitalShipCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"EntityID", entityID);
    }
};

// The four settings that cycle or toggle over a list of units: the first
// unit decides for all. Each reserves its new value on every unit it
// names as it is sent, so that the sender's interface shows it at once.
enum class UnitListSetting : int32_t { AutoAttackRange, CohesionRange, AutoAttack, AutoJoinFleet };

// Takes the sender as player, while the two functions below work for the local player and so need
// none.
void ExecuteUnitListSetting(Galaxy* galaxy, UnitListSetting setting, const CommandIdList& ids, int32_t player);
// Adds a pending entry for each unit found. It needs one UndoUnitListSetting with the same setting
// and IDs, or the entries stay behind.
void ReserveUnitListSetting(Galaxy* galaxy, UnitListSetting setting, const CommandIdList& ids);
// Removes the oldest entry and not a particular one, so undo calls have to follow the order of the
// reservations.
void UndoUnitListSetting(Galaxy* galaxy, UnitListSetting setting, const CommandIdList& ids);

// Passed to IdListCommand as a parameter: it supplies the two labels and the list, which the
// commands inherit as entityIDs.
struct EntityIdList {
    static constexpr std::u16string_view kCountLabel = u"entityIDCount";
    static constexpr std::u16string_view kItemLabel = u"entityID";
    static CommandIdList& Ids(EntityIdList& self) { return self.entityIDs; }

    CommandIdList entityIDs;
};

// The setting is part of the type, so no archived field has to carry it. A derived class adds only
// its own command ID and setting.
template <class Self, CommandId Id, UnitListSetting Setting>
class UnitListSettingCommand : public IdListCommand<Self, Id, EntityIdList> {
public:
    void Execute(Galaxy* galaxy) override
    {
        // The base depends on template parameters, so its members are found only through this.
        ExecuteUnitListSetting(galaxy, Setting, this->entityIDs, this->senderPlayerIndex);
    }
    void ApplyLocalReservation(Galaxy* galaxy) override { ReserveUnitListSetting(galaxy, Setting, this->entityIDs); }
    void UndoLocalReservation(Galaxy* galaxy) override { UndoUnitListSetting(galaxy, Setting, this->entityIDs); }
};

class ChangeAutoAttackRangeCommand final
    : public UnitListSettingCommand<ChangeAutoAttackRangeCommand, CommandId::ChangeAutoAttackRange,
                                    UnitListSetting::AutoAttackRange> {};

// The IDs name ships, but the value changed is that of their fleets; a ship in no fleet has no
// say.
class ChangeCohesionRangeCommand final
    : public UnitListSettingCommand<ChangeCohesionRangeCommand, CommandId::ChangeCohesionRange,
                                    UnitListSetting::CohesionRange> {};

// Not a flip unit by unit: if the first attacker is on and two others are off, all three end up
// off.
class ToggleAutoAttackCommand final
    : public UnitListSettingCommand<ToggleAutoAttackCommand, CommandId::ToggleAutoAttack,
                                    UnitListSetting::AutoAttack> {};

class ToggleAutoJoinFleetCommand final
    : public UnitListSettingCommand<ToggleAutoJoinFleetCommand, CommandId::ToggleAutoJoinFleet,
                                    UnitListSetting::AutoJoinFleet> {};

class CreateFleetCommand final : public CommandOf<CreateFleetCommand, CommandId::CreateFleet> {
public:
    CreateFleetCommand() = default;
    void Execute(Galaxy* galaxy) override;

    // A leader that is not found or not listed does not stop the command; the fleet is still made,
    // without a named leader.
    int32_t leaderID = 0;
    CommandIdList shipIDs;

private:
    friend ArchivedRecord<CreateFleetCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"leaderID", leaderID);
        ArchiveIdList(fields, u"ShipIDCount", u"ShipID", shipIDs);
    }
};

class DisbandFleetCommand final : public CommandOf<DisbandFleetCommand, CommandId::DisbandFleet> {
public:
    DisbandFleetCommand() = default;
    void Execute(Galaxy* galaxy) override;

    // The ships to take out. A member of the same fleet that is not listed is not removed by this
    // command.
    CommandIdList shipIDs;

private:
    friend ArchivedRecord<DisbandFleetCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveIdList(fields, u"ShipIDCount", u"ShipID", shipIDs);
    }
};

} // namespace Tarv
