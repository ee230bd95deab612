/*
 * Keeps an entity's children in one list of the live ones plus lists by kind, while each child's
 * own link points back. AddChild and RemoveChild change the lists, the star base count, the orbit
 * body's knowledge and the link together; the destructor, ReleaseChildren and MoveEntityToParent
 * go through them. The collecting methods recurse down the tree, which ends only while no entity
 * is among its own descendants. A read fills the lists directly, so RepairTreeLinks can afterwards
 * bring lists and links back into agreement.
 */
#include "facets/movement/IParent.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntitySet.h"
#include "facets/EntityReferences.h"
#include "facets/TradeCombatQueries.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "foundation/CheckSum.h"

#include <array>
#include <iterator>
#include <string_view>

namespace Tarv {

namespace {

// In the order of ListIndex, since ArchiveState pairs label and list by index; a list added to the
// enum needs its label at the same place.
constexpr std::array<std::u16string_view, IParent::kListCount> kListLabels = {
    u"numChildren",  u"numPlanets",        u"numCapitalShips",   u"numStarBases",
    u"numCapitalShipsAndFrigatesAndStarBases", u"sensorShips", u"resourceAsteroids", u"numDeadChildren"};

} // namespace

bool IsSensorShip(const Entity& entity)
{
    // Trade and refinery cargo ships are no sensor ships.
    if (entity.GetIFrigate())
        return !IsCargoShip(entity);
    return entity.GetICapitalShip() || entity.GetISquad() || entity.GetIStarBase();
}

IParent::~IParent()
{
    while (!Children().IsEmpty())
        RemoveChild(Children().Front());
}

void IParent::AddChild(Entity* child)
{
    ListAt(kChildren).PushBack(child);
    if (child) {
        const Entity& c = *child;
        if (c.GetIStarBase())
            ++starBaseChildren_;
        if (c.GetIPlanet())
            ListAt(kPlanets).PushBack(child);
        // The capital ship test wins: an entity with both facets is filed among the capital ships
        // and not the star bases, yet still counts in starBaseChildren_.
        if (c.GetICapitalShip() || c.GetIStarBase()) {
            ListAt(c.GetICapitalShip() ? kCapitalShips : kStarBases).PushBack(child);
            ListAt(kCapitalShipsFrigatesAndStarBases).PushBack(child);
        } else if (c.GetIFrigate()) {
            ListAt(kCapitalShipsFrigatesAndStarBases).PushBack(child);
        }
        if (IsSensorShip(c))
            ListAt(kSensorShips).PushBack(child);
        if (c.GetIResourceAsteroid())
            ListAt(kResourceAsteroids).PushBack(child);
    }
    if (const IOrbitBody* body = owner_.GetIOrbitBody())
        body->Knowledge().AddEntity(child);
    SetParentLink(child, &owner_);
}

void IParent::RemoveChild(Entity* child)
{
    EntityList& children = ListAt(kChildren);
    // The count and the knowledge change only for a live child; for a dead one the call just
    // erases its dead entry and clears its link.
    if (children.Contains(child)) {
        if (child && child->GetIStarBase())
            --starBaseChildren_;
        // kDeadChildren is the last list of the enum, so this covers the live list and all kind
        // lists; a new kind must stand before it.
        for (int32_t list = kChildren; list < kDeadChildren; ++list)
            ListAt(static_cast<ListIndex>(list)).EraseValue(child);
        if (const IOrbitBody* body = owner_.GetIOrbitBody())
            body->Knowledge().RemoveEntity(child);
    }
    ListAt(kDeadChildren).EraseValue(child);
    SetParentLink(child, nullptr);
}

void IParent::ReleaseChildren()
{
    for (const ListIndex index : {kChildren, kDeadChildren}) {
        // A copy, because RemoveChild erases from the very list being walked.
        const EntityList held(List(index));
        for (Entity* child : held)
            RemoveChild(child);
    }
}

void IParent::CollectDescendants(EntityList& out, bool includeDead) const
{
    for (Entity* child : Children()) {
        out.PushBack(child);
        if (const IParent* parent = child ? child->GetIParent() : nullptr)
            parent->CollectDescendants(out, includeDead);
    }
    if (includeDead)
        out.AppendAll(List(kDeadChildren));
}

void IParent::CollectNonOrbitBodyDescendants(EntityList& out, bool includeDead) const
{
    for (Entity* child : Children()) {
        // Skipping an orbit body leaves out its whole subtree. The recursion below calls
        // CollectDescendants, so an orbit body deeper down would still be listed.
        if (child && child->GetIOrbitBody())
            continue;
        out.PushBack(child);
        if (const IParent* parent = child ? child->GetIParent() : nullptr)
            parent->CollectDescendants(out, includeDead);
    }
    if (includeDead)
        out.AppendAll(List(kDeadChildren));
}

bool IParent::HasStarBaseChild() const
{
    // AddChild and RemoveChild may have adjusted the count while it was stale; that does no harm,
    // as the recount starts from 0.
    if (starBaseChildrenStale_) {
        starBaseChildren_ = 0;
        for (const Entity* child : Children())
            starBaseChildren_ += child && child->GetIStarBase() ? 1 : 0;
        starBaseChildrenStale_ = false;
    }
    return starBaseChildren_ > 0;
}

bool IParent::HoldsChild(const Entity* child) const
{
    Entity* entry = const_cast<Entity*>(child);
    return Children().Contains(entry) || List(kDeadChildren).Contains(entry);
}

void IParent::DropUnlinkedEntries()
{
    // Removing a child erases one entry of it from each list, and only from
    // the kind lists when it is among the children: a second entry, or a
    // kind entry of no child, would be left naming it after it is gone.
    starBaseChildrenStale_ = true;
    EntitySet held;
    for (int32_t index = 0; index < kListCount; ++index) {
        EntityList& list = lists_[index];
        const bool kindList = index != kChildren && index != kDeadChildren;
        // An entity may stand in several lists, so second entries are sought within one list at a
        // time. kChildren has index 0 and is pruned first, so the kind lists are tested against
        // the finished children.
        held.Clear();
        for (auto it = list.Begin(); it != list.End();) {
            const IChild* link = *it ? (*it)->GetIChild() : nullptr;
            const bool keep = link && link->GetParent() == &owner_ && held.Insert(*it) &&
                              (!kindList || Children().Contains(*it));
            it = keep ? std::next(it) : list.Erase(it);
        }
    }
}

void RepairTreeLinks(const EntityList& entities)
{
    // Entities whose walk up is known to end.
    EntitySet settled;
    EntitySet onPath;
    DynamicVector<Entity*> path;
    for (Entity* entity : entities) {
        onPath.Clear();
        path.Clear();
        for (Entity* at = entity; at && !settled.Contains(at);) {
            // With A's parent B and B's parent A, the walk from A gathers A, B and meets A again;
            // A then removes B, the last on the path, which clears B's link even if A never listed
            // it.
            if (onPath.Contains(at)) {
                // The link of the entity walked last closes a cycle.
                if (IParent* parent = at->GetIParent())
                    parent->RemoveChild(path.Back());
                break;
            }
            onPath.Insert(at);
            path.PushBack(at);
            const IChild* link = at->GetIChild();
            at = link ? link->GetParent() : nullptr;
        }
        // Later walks stop at a settled entity, so no stretch of the tree is walked twice.
        for (Entity* walked : path)
            settled.Insert(walked);
    }
    // Links are put right before lists, because DropUnlinkedEntries judges each entry by its
    // child's link.
    for (Entity* entity : entities) {
        if (IChild* child = entity->GetIChild())
            child->DropLinkNotHeld();
    }
    for (Entity* entity : entities) {
        if (IParent* parent = entity->GetIParent())
            parent->DropUnlinkedEntries();
    }
}

template <class Fields>
void IParent::ArchiveState(Fields& fields)
{
    // The count is not archived, and the lists it was taken from are about to be replaced.
    if constexpr (Fields::kReading)
        starBaseChildrenStale_ = true;
    for (int32_t list = 0; list < kListCount; ++list)
        ArchiveEntityReferences(fields, kListLabels[static_cast<size_t>(list)], lists_[list]);
}

TARV_SUMMED_STATE(IParent)

void IParent::SetParentLink(Entity* child, Entity* parent)
{
    if (IChild* link = child ? child->GetIChild() : nullptr)
        link->parent_ = parent;
}

void MoveEntityToParent(Entity& entity, Entity* newParent)
{
    const IChild* child = entity.GetIChild();
    Entity* oldParent = child ? child->GetParent() : nullptr;
    if (!child || oldParent == newParent)
        return;
    // The removal must come first: RemoveChild clears the entity's link, and after AddChild it
    // would wipe the new one.
    if (IParent* parent = oldParent ? oldParent->GetIParent() : nullptr)
        parent->RemoveChild(&entity);
    if (IParent* parent = newParent ? newParent->GetIParent() : nullptr)
        parent->AddChild(&entity);
}

} // namespace Tarv
