/*
 * Defines the records that carry unit orders from the interface to every peer, with ids in place
 * of pointers so that the same record means the same units everywhere. Each holds the ids of the
 * units, any target and the options, and its Execute looks the ids up when it runs. The checks
 * here cover only what can be judged without a galaxy: finite vectors, player indices and the
 * squad type. Stop and retreat add no fields of their own and take their list from a shared
 * template.
 */
#pragma once
// A player's orders to ships, squads and ship builders: attack, move, stop,
// use an ability, launch or dock strike craft, a rally point, jumping
// together, retreat. The interface fills them from the selection; every
// peer executes them on the same tick. None holds a local reservation: an
// order shows once it has executed.
//
// Only the sender's own units take its orders: a unit another player owns
// is passed over, as a unit that no longer exists is.

#include "entity/model/EntityDefName.h"
#include "foundation/math/Vector3.h"
#include "game/commands/CommandFields.h"

#include <cmath>
#include <cstdint>
#include <string_view>

namespace Tarv {

// One NaN or infinite component is enough to fail. Each command below that carries a vector asks
// this before it runs, since such a value would spread through any position computed from it.
inline bool IsFiniteVector(const Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

class SetCapitalShipUseAbilityCommand final
    : public CommandOf<SetCapitalShipUseAbilityCommand, CommandId::SetCapitalShipUseAbility> {
public:
    SetCapitalShipUseAbilityCommand() = default;
    void Execute(Galaxy* galaxy) override;
    // The ids are not judged here, because whether they name anything can be told only from the
    // galaxy at execution.
    bool FieldsAreValid() const override { return IsFiniteVector(offset); }

    int32_t targetterID = -1;
    int32_t targetID = -1;
    EntityDefName abilityType;
    // Counts only for abilities aimed at an entity or a location; one without a target is always
    // appended.
    bool stopAllOrders = true;
    Vector3 offset;

private:
    friend ArchivedRecord<SetCapitalShipUseAbilityCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Several labels here differ from the members in case or prefix. They name the fields in
        // the text archive, so renaming a member must not touch them.
        fields(u"TargetterID", targetterID);
        fields(u"TargetID", targetID);
        fields(u"abilityType", abilityType);
        fields(u"m_stopAllOrders", stopAllOrders);
        fields(u"m_offset", offset);
    }
};

class SetCapitalShipsAttackTargetCommand final
    : public CommandOf<SetCapitalShipsAttackTargetCommand, CommandId::SetCapitalShipsAttackTarget> {
public:
    SetCapitalShipsAttackTargetCommand() = default;
    SetCapitalShipsAttackTargetCommand(const CommandIdList& attackers, const CommandIdList& targets, bool stopAll)
        : attackerIDs(attackers), targetIDs(targets), stopAllOrders(stopAll)
    {
    }
    void Execute(Galaxy* galaxy) override;

    CommandIdList attackerIDs;
    CommandIdList targetIDs;
    bool stopAllOrders = true;

private:
    friend ArchivedRecord<SetCapitalShipsAttackTargetCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // A list needs two labels, one for the count and one for the items. The attackers are
        // labelled as plain entities, so look for EntityID in a text archive.
        ArchiveIdList(fields, u"EntityIDCount", u"EntityID", attackerIDs);
        ArchiveIdList(fields, u"TargetIDCount", u"TargetID", targetIDs);
        fields(u"m_stopAllOrders", stopAllOrders);
    }
};

class SetCapitalShipsMoveToTargetCommand final
    : public CommandOf<SetCapitalShipsMoveToTargetCommand, CommandId::SetCapitalShipsMoveToTarget> {
public:
    SetCapitalShipsMoveToTargetCommand() = default;
    SetCapitalShipsMoveToTargetCommand(const CommandIdList& movers, int32_t target, bool stopAll)
        : moverIDs(movers), targetID(target), stopAllOrders(stopAll)
    {
    }
    void Execute(Galaxy* galaxy) override;
    // The offset must be finite even when useTargetOffset is false, because it is archived either
    // way.
    bool FieldsAreValid() const override { return IsFiniteVector(targetOffset); }

    int32_t subSelectedID = -1;
    CommandIdList moverIDs;
    int32_t targetID = -1;
    // Chooses between two kinds of move: to the given offset when true, or to within the mover's
    // arrival distance of the target when false.
    bool useTargetOffset = false;
    Vector3 targetOffset;
    bool stopAllOrders = true;

private:
    friend ArchivedRecord<SetCapitalShipsMoveToTargetCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"subSelectedID", subSelectedID);
        ArchiveIdList(fields, u"MoverIDCount", u"MoverID", moverIDs);
        fields(u"TargetID", targetID);
        fields(u"UseTargetOffset", useTargetOffset);
        fields(u"TargetOffset", targetOffset);
        fields(u"stopAllOrders", stopAllOrders);
    }
};

// Stop and retreat carry the same list of movers.
struct MoverIdList {
    // The two labels, Ids and the list together are what IdListCommand is given to work with. The
    // labels equal those of the move command, so movers read alike in all three.
    static constexpr std::u16string_view kCountLabel = u"MoverIDCount";
    static constexpr std::u16string_view kItemLabel = u"MoverID";
    static CommandIdList& Ids(MoverIdList& self) { return self.moverIDs; }

    CommandIdList moverIDs;
};

template <class Self, CommandId Id>
using MoversCommand = IdListCommand<Self, Id, MoverIdList>;

// Holds nothing beyond the list: there is no stopAllOrders flag, as a stop always clears the
// queue.
class SetCapitalShipsStopCommand final
    : public MoversCommand<SetCapitalShipsStopCommand, CommandId::SetCapitalShipsStop> {
public:
    void Execute(Galaxy* galaxy) override;
};

// Has no flag and no target either. Squads in the list are sent to dock, with their other orders
// replaced.
class SetShipsRetreatCommand final : public MoversCommand<SetShipsRetreatCommand, CommandId::SetShipsRetreat> {
public:
    void Execute(Galaxy* galaxy) override;
};

class LaunchOrDockSquadCommand final : public CommandOf<LaunchOrDockSquadCommand, CommandId::LaunchOrDockSquad> {
public:
    static constexpr int32_t kSquadTypeCount = 4;

    LaunchOrDockSquadCommand() = default;
    void Execute(Galaxy* galaxy) override;
    // With four types, -1 to 3 pass and 4 is refused. -1 means no type, which suits squads named
    // directly, while a carrier then launches and docks nothing.
    bool FieldsAreValid() const override { return squadTypeIndex >= -1 && squadTypeIndex < kSquadTypeCount; }

    CommandIdList entityIDs;
    int32_t squadTypeIndex = -1;
    // False means dock, so a command left at its defaults calls squads in.
    bool isLaunch = false;
    bool stopAllOrders = true;

private:
    friend ArchivedRecord<LaunchOrDockSquadCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveIdList(fields, u"entityIDCount", u"entityID", entityIDs);
        fields(u"squadTypeIndex", squadTypeIndex);
        fields(u"isLaunch", isLaunch);
        fields(u"m_stopAllOrders", stopAllOrders);
    }
};

class MoveToRallyPointCommand final : public CommandOf<MoveToRallyPointCommand, CommandId::MoveToRallyPoint> {
public:
    MoveToRallyPointCommand() = default;
    void Execute(Galaxy* galaxy) override;
    bool FieldsAreValid() const override
    {
        // None passes as a player index here, but Execute goes on only if the index is the
        // sender's.
        return IsPlayerIndexOrNone(rallySettingPlayerIndex) && IsFiniteVector(targetOffset);
    }

    int32_t shipBuilderID = -1;
    int32_t rallySettingPlayerIndex = -1;
    int32_t targetID = -1;
    bool useTargetOffset = false;
    Vector3 targetOffset;

private:
    friend ArchivedRecord<MoveToRallyPointCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"shipBuilderID", shipBuilderID);
        fields(u"rallySettingPlayerIndex", rallySettingPlayerIndex);
        fields(u"targetID", targetID);
        fields(u"useTargetOffset", useTargetOffset);
        fields(u"targetOffset", targetOffset);
    }
};

class SetGroupHyperspaceStateCommand final
    : public CommandOf<SetGroupHyperspaceStateCommand, CommandId::SetGroupHyperspaceState> {
public:
    SetGroupHyperspaceStateCommand() = default;
    void Execute(Galaxy* galaxy) override;

    CommandIdList entityIDs;
    // The state to set, not a toggle, so executing the command twice leaves the units as one
    // execution does.
    bool isEnabled = false;

private:
    friend ArchivedRecord<SetGroupHyperspaceStateCommand, Command>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        ArchiveIdList(fields, u"entityCount", u"entity", entityIDs);
        fields(u"isEnabled", isEnabled);
    }
};

} // namespace Tarv
