#pragma once
// The facet of an entity with a hangar (a carrier, a hangar-defence
// module, a star base): up to four squad types, each with the squads of the
// type it carries and the number its player asks for. Its periodic step
// builds squads up to that number, scuttles the surplus and builds their
// fighters one at a time for antimatter; it docks and relaunches them
// around jumps, asks for squads for computer players, and makes the
// temporary squads and illusion fighters of buffs. The owner's entity
// class answers the virtual queries; a new owner kind derives from it and
// registers with the galaxy like any other.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "facets/FacetState.h"
#include "facets/PendingValue.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <span>

namespace Tarv {

class Entity;
class ISquadOwnerDefinition;
class Mesh;

// Whether one more squad of a type may be asked for.
enum class CanRequestSquadStatus : int32_t {
    CanAdd = 0,
    SquadTypeUnavailable = 1,
    NotEnoughCommandPoints = 2,
    ResearchPrerequisitesNotMet = 3,
};

// The string id of the status's text.
const char16_t* GetCanRequestSquadStatusStringID(CanRequestSquadStatus status);

// The squads of one type and how many are asked for.
class SquadTypeInfo final : public ArchivedRecord<SquadTypeInfo> {
public:
    EntityList squads;
    // The requested count with the changes of commands not yet executed.
    PendingInt requested;

private:
    friend ArchivedRecord<SquadTypeInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields);
};
// Read and Write are made in ISquadOwner.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(SquadTypeInfo)

// The "Hangar" points of the owner's mesh, in mesh order.
struct HangarPoints {
    static constexpr int32_t kCapacity = 10;

    int32_t count = 0;
    FixedArray<int32_t, kCapacity> indices{};
};

class ISquadOwner : public ArchivedFacetState<ISquadOwner> {
public:
    static constexpr int32_t kSquadTypeCount = 4;

    // Unbound: a stand-in answers only the definition's names.
    ISquadOwner() = default;
    ISquadOwner(Entity& owner, const ISquadOwnerDefinition& definition) : owner_(&owner), definition_(&definition) {}
    ISquadOwner(const ISquadOwner&) = delete;
    ISquadOwner& operator=(const ISquadOwner&) = delete;
    virtual ~ISquadOwner() = default;

    // The squad definition names of the four types; an empty name is an
    // unused type.
    virtual std::span<EntityDefName, kSquadTypeCount> GetSquadDefNames() = 0;
    // Whether the entity can carry squads at all.
    virtual bool HasHangar() const = 0;
    // Whether squads are built and fighters made now.
    virtual bool AreSquadsActive() const = 0;
    virtual int32_t GetMaxSquads() const = 0;
    virtual float GetFighterBuildRateMultiplier() const { return 1.0f; }
    // Added to every squad's base number of fighters.
    virtual float GetBonusFightersPerSquad() const = 0;
    // The mesh whose "Hangar" points the fighters launch from; null for
    // none.
    virtual const Mesh* GetHangarMesh() const { return nullptr; }

    // The first type of the name, -1 for none.
    int32_t GetSquadTypeIndex(const EntityDefName& name) const;
    // The prototype of the type's squad for the owner's player; null for an
    // unused type.
    Entity* GetSquadTypePrototype(int32_t type) const;
    // The requested counts, with the pending changes when asked.
    int32_t CountSquads(bool includePending) const;
    CanRequestSquadStatus GetCanRequestSquadStatus(int32_t type, bool researchFlag, bool includePending) const;
    bool HasSquadTypeResearch(int32_t type, bool researchFlag) const;
    void AddSquadRequest(int32_t type);
    void RemoveSquadRequest(int32_t type);
    int32_t GetRequestedCount(int32_t type) const { return types_[type].requested.value; }
    // The type's requested count with the changes of unexecuted commands.
    PendingInt& RequestedSquads(int32_t type) { return types_[type].requested; }
    const PendingInt& RequestedSquads(int32_t type) const { return types_[type].requested; }
    const EntityList& SquadsOfType(int32_t type) const { return types_[type].squads; }

    // Takes a squad into the lists and as its owner.
    void AddSquad(Entity* squad);
    // Lets a squad go; one without fighters leaves the galaxy.
    void RemoveSquad(Entity* squad);
    // Builds and scuttles squads and builds fighters.
    void Update(float seconds);
    void SetSquadsPlayerIndex();
    Entity* FindSquadNeedingFighters() const;
    const SquadTypeInfo* FindSquadTypeInfoOfSquad(const Entity* squad) const;
    // False while a buff forbids launching, with the event when asked.
    bool CanLaunchSquads(bool postMessage) const;
    void DockAllSquads();
    void RelaunchAutoDockedSquads();
    // The computer player's docking of squads that could not make it back
    // before the owner's jump; true when it issued or would issue orders.
    bool DockSquadsBeforeJump();
    // Collects the mesh's hangar points; called when the owner's mesh is set
    // or changed.
    void SetupHangarPoints();
    const HangarPoints& GetHangarPoints() const { return hangarPoints_; }
    // The squad of a buff, with fighters that expire, made for the owner
    // without joining its lists.
    Entity* CreateTemporarySquad(EntityDefName& squadName, float duration);
    // Illusion fighters dealt out over the owner's squads.
    void CreateIllusionFighters(int32_t count, float duration);

    // After a load of damaged state: drops squads that are not the owner's,
    // duplicates, and type entries not in the owner's list.
    void DropUnlinkedSquads();
    // Every squad lets go of the owner; the lists are cleared.
    void Teardown();

    const EntityList& Squads() const { return squads_; }
    Entity& OwnerEntity() const { return *owner_; }

private:
    friend ArchivedFacetState<ISquadOwner>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    void ScuttleSurplus(int32_t type);
    void BuildFighters(int32_t type, float seconds);
    // Takes the next fighter's share of antimatter; false when it cannot.
    bool PayForFighter(int32_t type, int32_t maxFighters) const;
    float BuildRateFactor() const;
    Entity* CreateSquadOfType(int32_t type);
    // A new fighter of the name, set up for and added to the squad; null
    // when the name makes no entity.
    Entity* CreateFighter(Entity& squad, EntityDefName& name);
    void InitNewFighter(Entity& squad, Entity& fighter);

    Entity* owner_ = nullptr;
    const ISquadOwnerDefinition* definition_ = nullptr;
    HangarPoints hangarPoints_;
    EntityList squads_;
    FixedArray<SquadTypeInfo, kSquadTypeCount> types_;
};

// The entity has a squad-owner facet with a hangar.
bool HasSquadHangar(const Entity* entity);

} // namespace Tarv
