#pragma once
// The children of an entity, filed at once into lists by kind, so that the
// simulation, the computer players and the players' knowledge of each orbit
// body never scan and classify all children. A child that was already dead
// when it came is kept apart while its death is still to be shown. The
// caller moves a child between parents: RemoveChild on the old parent, then
// AddChild on the new.

#include "facets/FacetState.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Archive;
class Entity;

class IParent : public ArchivedFacetState<IParent> {
public:
    enum ListIndex : int32_t {
        kChildren = 0,
        kPlanets,
        kCapitalShips,
        kStarBases,
        kCapitalShipsFrigatesAndStarBases,
        kSensorShips,
        kResourceAsteroids,
        kDeadChildren,
        kListCount,
    };

    explicit IParent(Entity& owner) : owner_(owner) {}
    IParent(const IParent&) = delete;
    IParent& operator=(const IParent&) = delete;
    // Lets go of every live child, clearing their links.
    virtual ~IParent();

    // Appends without testing for a duplicate, files the child by kind and
    // links it to this parent.
    void AddChild(Entity* child);
    // Out of every list it is in; its link is cleared in any case.
    void RemoveChild(Entity* child);
    // As the owner leaves for good: every child it still lists, dead ones
    // too, is let go, so that none left behind follows its link to it.
    void ReleaseChildren();
    // Depth first, each child before its own children; a parent's dead
    // children after its live ones when includeDead is set.
    void CollectDescendants(EntityList& out, bool includeDead) const;
    // The same, passing over the orbit bodies among the direct children.
    void CollectNonOrbitBodyDescendants(EntityList& out, bool includeDead) const;
    // Whether the child is among the live or the dead children.
    bool HoldsChild(const Entity* child) const;
    // After a load of damaged state: drops every entry that is not a child
    // linked to this parent, every second entry of one child, and every kind
    // entry of an entity that is not among the children, so that no list
    // holds what it does not own once its children are removed.
    void DropUnlinkedEntries();

    const EntityList& List(ListIndex index) const { return lists_[index]; }
    const EntityList& Children() const { return lists_[kChildren]; }
    // Whether a live child is a star base, as a walk over the children
    // would find; a damaged save can leave the star bases' list out of step
    // with them, so the answer is kept from the children themselves.
    bool HasStarBaseChild() const;

private:
    friend ArchivedFacetState<IParent>;
    // The eight lists; a checksum adds the ids in all of them (an entity in
    // several counts as often).
    template <class Fields>
    void ArchiveState(Fields& fields);

    EntityList& ListAt(ListIndex index) { return lists_[index]; }
    static void SetParentLink(Entity* child, Entity* parent);

    Entity& owner_;
    FixedArray<EntityList, kListCount> lists_;
    // The star bases among the children, counted anew at the first ask
    // after a read or a repair replaced the lists; neither saved nor summed.
    mutable int32_t starBaseChildren_ = 0;
    mutable bool starBaseChildrenStale_ = false;
};

// Moves the entity from its parent, if any, to the new one (none for
// null); nothing when they are the same.
void MoveEntityToParent(Entity& entity, Entity* newParent);

// Capital ships, squads, star bases, and frigates that carry no cargo.
bool IsSensorShip(const Entity& entity);

// After a load of damaged state, over every entity loaded: a child keeps
// only a link to a parent that holds it, a parent holds only children
// linked to it, and a cycle of links is broken where the walk up from the
// first entity meets it, so that every walk up the tree ends.
void RepairTreeLinks(const EntityList& entities);

} // namespace Tarv
