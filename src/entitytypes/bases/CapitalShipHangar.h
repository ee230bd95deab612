#pragma once
// The squad-owner facet of a capital ship: its definition's four squad
// types, as many squads as the command points of its level and its buffs
// allow, built while it lives outside hyperspace, launched from the
// "Hangar" points of its mesh. The squads let go of a ship that leaves.

#include "facets/squads/ISquadOwner.h"

namespace Tarv {

class CapitalShipDef;
class Entity;

class CapitalShipHangar : public ISquadOwner {
public:
    std::span<EntityDefName, kSquadTypeCount> GetSquadDefNames() override;
    bool HasHangar() const override { return true; }
    // Alive, out of hyperspace and building not switched off by a buff.
    bool AreSquadsActive() const override;
    // The level's command points and the buffs' bonus, each floored.
    int32_t GetMaxSquads() const override;
    // The buffs' bonus fighters.
    float GetBonusFightersPerSquad() const override;
    const Mesh* GetHangarMesh() const override;

protected:
    CapitalShipHangar(Entity& ship, CapitalShipDef& definition);
    ~CapitalShipHangar() override { Teardown(); }

private:
    Entity& ship_;
    CapitalShipDef& definition_;
};

} // namespace Tarv
