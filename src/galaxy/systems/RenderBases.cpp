/*
 * Files renderable entities into groups by update period and refreshes those whose period divides
 * the frame. Each group pairs a dense array for the walk with a table from entity to array index,
 * and adding or removing must change both together. Members cache raw render and basis pointers,
 * so an entity has to be removed before it is destroyed.
 */
#include "galaxy/systems/RenderBases.h"

#include "entity/model/Entity.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IRender.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr size_t kReservedGroups = 8;

} // namespace

void InitEntityRenderBasis(Entity& entity)
{
    IRender* render = entity.GetIRender();
    const ISpatial* spatial = entity.GetISpatial();
    if (render && spatial)
        render->InitRenderBasis(spatial->GetBasis());
}

void RenderBases::Add(Entity& entity)
{
    IRender* render = entity.GetIRender();
    const ISpatial* spatial = entity.GetISpatial();
    if (!render || !spatial)
        return;
    const int32_t period = render->UpdatePeriod();
    Group* group = nullptr;
    for (const auto& candidate : groups_) {
        if (candidate->period == period)
            group = candidate.get();
    }
    if (!group) {
        groups_.push_back(std::make_unique<Group>());
        group = groups_.back().get();
        group->period = period;
        ReserveGroup(*group);
    }
    // The index stored is the one the push below will fill; if the table refuses the entity, the
    // array is left alone too.
    if (group->places.Insert(&entity, group->members.size()))
        group->members.push_back(Member{&entity, render, &spatial->GetBasis()});
}

void RenderBases::Remove(const Entity& entity)
{
    for (const auto& group : groups_) {
        const size_t* found = group->places.Find(&entity);
        if (!found)
            continue;
        const size_t place = *found;
        group->places.Erase(&entity);
        // Removing index 1 of 4 moves the member at 3 into 1 and sets its table entry to 1.
        // Removing index 3 skips this, since the entry to rewrite has just been erased.
        if (place + 1 < group->members.size()) {
            group->members[place] = group->members.back();
            *group->places.Find(group->members[place].entity) = place;
        }
        group->members.pop_back();
        return;
    }
}

void RenderBases::Reserve(int32_t entities)
{
    // A smaller request later does not lower the figure, so new groups get room for the largest
    // count asked for.
    reserved_ = std::max(reserved_, entities);
    // Periods are few: a group made later should not move the others.
    groups_.reserve(kReservedGroups);
    for (const auto& group : groups_)
        ReserveGroup(*group);
}

void RenderBases::ReserveGroup(Group& group) const
{
    group.members.reserve(static_cast<size_t>(reserved_));
    group.places.Reserve(reserved_);
}

void RenderBases::Update(int32_t frame)
{
    for (const auto& group : groups_) {
        // The period is a divisor and must not be zero. Frame 30 updates a group of period 10 but
        // not one of 50; frame 0 updates both.
        if (frame % group->period != 0)
            continue;
        for (const Member& member : group->members)
            member.render->UpdateRenderBasis(frame, *member.basis);
    }
}

} // namespace Tarv
