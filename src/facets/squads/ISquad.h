#pragma once
// The facet of a fighter squad: the squad owner whose hangar holds it (or
// the entity whose buff made it for a while), its fighters in the order
// they joined, where it was last seen and how far its next fighter is
// built. It keeps the fighters' back links, their parents and the
// statistics in step with its list, and runs the squad rules the galaxy's
// squad pass drives: last known place, decay without an owner, expiry of
// temporary fighters, and its parent in the scene.

#include "entity/model/EntityDefName.h"
#include "facets/FacetState.h"
#include "facets/ResearchPrerequisite.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/space/GalaxyBasis.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;
class ISquadDefinition;

class ISquad : public ArchivedFacetState<ISquad> {
public:
    // The radius of a squad whose leader flies slower than this.
    static constexpr float kBaseRadius = 200.0f;

    // Unbound: a prototype stand-in answers only the definition queries.
    ISquad() = default;
    ISquad(Entity& squad, ISquadDefinition& definition) : squad_(&squad), definition_(&definition) {}
    ISquad(const ISquad&) = delete;
    ISquad& operator=(const ISquad&) = delete;
    virtual ~ISquad() = default;

    // The research the definition needs before it can be built.
    virtual std::span<ResearchPrerequisite> GetResearchPrerequisites() = 0;
    // The definition of the fighters the squad launches.
    virtual EntityDefName& GetFighterDefName() = 0;

    // The definition's base plus the owner's bonus, floored.
    int32_t GetMaxFighters() const;
    // The fighters that do not expire.
    int32_t CountLiveFighters() const;
    Entity* GetFirstFighter() const;
    Entity* GetFirstUndockedFighter() const;
    Entity* GetOwner() const { return owner; }
    Entity* GetIllusionOwner() const { return illusionOwner; }

    // Appends the fighter, links it back, gives it a formation offset, takes
    // it as a child and counts it as built.
    void AddFighter(Entity* fighter);
    // Lets the fighter go to the squad's orbit body and counts it as lost; a
    // squad left with neither owner nor fighters leaves the galaxy, the
    // killer's player credited with it.
    void RemoveFighter(Entity* fighter, Entity* killer);
    // Takes a real owner: its parent, player index and abilities follow.
    void SetOwner(Entity* newOwner);
    // The owner lets go without asking back.
    void ClearOwner() { owner = nullptr; }
    void SetIllusionOwner(Entity* entity) { illusionOwner = entity; }
    // Every fighter is destroyed with its explosion and statistics.
    void DestroyAllFighters();
    void SetFightersPlayerIndex();
    // Every launched fighter docks at once.
    void DockAllFighters();

    float GetTotalHullPoints() const;
    // Missing fighters count at the prototype's maximum.
    float GetTotalMaxHullPoints() const;
    // 0 without a maximum.
    float GetHullFraction() const;
    // 200, or the speed of a leader flying through its goal at 200 or more.
    float GetRadius() const;

    // The periodic rules.
    void UpdateLastKnownBasis();
    void DecayWithoutOwner(float seconds);
    void RemoveExpiredFighters();
    void UpdateParent();

    // After a load of damaged state: drops fighters that do not name the
    // squad back, and an owner that does not hold it.
    void DropUnlinkedMembers();
    // The squad's destruction: fighters destroyed, the owner told, the list
    // cleared.
    void Teardown();

    const ISquadDefinition& Definition() const { return *definition_; }
    Entity& SquadEntity() const { return *squad_; }

    Entity* owner = nullptr;
    Entity* illusionOwner = nullptr;
    EntityList fighters;
    GalaxyBasis lastKnownBasis;
    // The built part of the next fighter, 0 to below 1.
    float fighterConstructionPerc = 0.0f;

private:
    friend ArchivedFacetState<ISquad>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    void MoveToParent(Entity* newParent);
    // Adds one to a statistic of the squad and of its owner.
    void CountForSquadAndOwner(int32_t stat) const;

    Entity* squad_ = nullptr;
    ISquadDefinition* definition_ = nullptr;
};

// The squad of a fighter; null for none.
ISquad* GetFighterSquad(const Entity* fighter);

} // namespace Tarv
