#pragma once
// The squad-owner facet of a star base: its definition's four squad types,
// as many squads as its upgrades' "MaxNumSquads" and its buffs allow,
// built only while the star base is finished, alive and not stopped by a
// buff, launched from the hangar points of its mesh.

#include "facets/squads/ISquadOwner.h"

namespace Tarv {

class Entity;
class ISquadOwnerDefinition;
class Mesh;

class StarBaseHangar : public ISquadOwner {
public:
    std::span<EntityDefName, kSquadTypeCount> GetSquadDefNames() override;
    bool HasHangar() const override { return true; }
    bool AreSquadsActive() const override;
    // The buffs' bonus and the upgrades' total, each floored.
    int32_t GetMaxSquads() const override;
    float GetBonusFightersPerSquad() const override;
    const Mesh* GetHangarMesh() const override { return HangarMesh(); }

protected:
    StarBaseHangar(Entity& base, ISquadOwnerDefinition& definition);
    ~StarBaseHangar() override { Teardown(); }

    // The star base's mesh; it is the star base that holds it.
    virtual const Mesh* HangarMesh() const = 0;
    // Whether construction has finished.
    virtual bool IsHangarBuilt() const = 0;

private:
    Entity& base_;
    ISquadOwnerDefinition& definition_;
};

} // namespace Tarv
