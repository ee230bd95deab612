/*
 * Finds where an entity stands in space by walking its parent links upward and testing the facets
 * of what it meets. IsEntityOfKind does the test, FindAncestor the walk, and the free functions at
 * the end add the null checks for callers with a bare entity pointer. Leaving play goes through
 * the parent's own facet, which keeps its lists and parent_ in step.
 */
#include "facets/movement/IChild.h"

#include "archive/Archive.h"
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/EntityReferences.h"
#include "facets/EntityLife.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IParent.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kParentLabel = u"parent";

} // namespace

bool IsEntityOfKind(const Entity& entity, IChild::Kind kind)
{
    // There is no default case: a value outside the enum leaves the switch and matches nothing.
    switch (kind) {
    case IChild::Kind::Star:
        return entity.GetIStar() != nullptr;
    case IChild::Kind::Planet:
        return entity.GetIPlanet() != nullptr;
    case IChild::Kind::OrbitBody:
        return entity.GetIOrbitBody() != nullptr;
    }
    return false;
}

Entity* IChild::FindAncestor(Kind kind, bool includeSelf) const
{
    if (includeSelf && IsEntityOfKind(owner_, kind))
        return &owner_;
    for (Entity* ancestor = parent_; ancestor;) {
        if (IsEntityOfKind(*ancestor, kind))
            return ancestor;
        // An ancestor without a child facet has no link to follow, so it ends the walk.
        const IChild* link = ancestor->GetIChild();
        ancestor = link ? link->parent_ : nullptr;
    }
    return nullptr;
}

Entity* IChild::GetCurrentOrbitBody() const
{
    // A FORCEHYPERSPACE front order and a squad's carrier decide here too
    // once orders and squads are built.
    if (!IsOutOfHyperspace(owner_)) {
        const IMove* move = owner_.GetIMove();
        const MoveSegment* jump = move ? move->GetFirstHyperspaceSegment() : nullptr;
        if (jump && jump->hyperspaceTarget)
            return jump->hyperspaceTarget;
    }
    // Also reached in hyperspace when there is no jump segment or the segment has no target.
    return GetOrbitBody();
}

void IChild::OnRemovedFromGalaxy(Removal removal)
{
    IParent* parent = parent_ ? parent_->GetIParent() : nullptr;
    if (!parent)
        return;
    // Removal comes first in both cases, so a dead entity is not still on its old list when
    // AddChild files it.
    parent->RemoveChild(&owner_);
    if (removal == Removal::Died)
        parent->AddChild(&owner_);
}

void IChild::DropLinkNotHeld()
{
    const IParent* parent = parent_ ? parent_->GetIParent() : nullptr;
    // A parent entity without a parent facet counts as not holding the owner.
    if (parent_ && (!parent || !parent->HoldsChild(&owner_)) && IsEntityAlive(owner_))
        parent_ = nullptr;
}

template <class Fields>
void IChild::ArchiveState(Fields& fields)
{
    ArchiveNestedEntityReference(fields, kParentLabel, parent_);
}

TARV_SUMMED_STATE(IChild)

Entity* GetEntityStar(const Entity* entity)
{
    const IChild* child = entity ? entity->GetIChild() : nullptr;
    return child ? child->GetStar() : nullptr;
}

Entity* GetEntityOrbitBody(const Entity* entity)
{
    const IChild* child = entity ? entity->GetIChild() : nullptr;
    return child ? child->GetOrbitBody() : nullptr;
}

Entity* GetOrbitBodyOrDestination(const Entity* entity)
{
    const IChild* child = entity ? entity->GetIChild() : nullptr;
    if (!child)
        return nullptr;
    Entity* body = child->GetOrbitBody();
    // The parent chain wins here, whereas GetCurrentOrbitBody prefers the jump target for a ship
    // in hyperspace.
    return body ? body : child->GetCurrentOrbitBody();
}

} // namespace Tarv
