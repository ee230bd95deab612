/*
 * Keeps ten lists of entities and carries them between the selection and the archive. Mapping
 * copies from the selection, while recalling goes through SelectEntities, which first gathers what
 * may be selected together and then toggles it or puts it in place of the selection. The lists own
 * nothing, so ForgetEntity has to run before an entity is destroyed.
 */
#include "input/HotKeyGroups.h"

#include "archive/Archive.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/EntityReferences.h"
#include "facets/OwnedByPlayer.h"
#include "input/GroupSelection.h"
#include "input/Selection.h"
#include "media/display/InputDevices.h"

namespace Tarv {

namespace {

// Asked only when an entity joins; recalling a group does not ask again.
bool MayJoinGroup(const Entity& entity)
{
    return entity.GetIOrbitBody() || IsOwnedByLocalPlayer(entity);
}

// Order does not matter. Equal counts and one-way membership prove equality because neither list
// holds an entity twice. An empty list is never the whole selection, so recalling an empty group
// clears the selection and reports true.
bool IsWholeSelection(const EntityList& list, const Selection& selection)
{
    if (list.IsEmpty() || !selection.Primary() || list.Count() != selection.Entities().Count())
        return false;
    for (const Entity* entity : list) {
        if (!selection.Contains(entity))
            return false;
    }
    return true;
}

// One group as the nested block "HotKeyGroup".
class GroupBlock final : public Archivable {
public:
    explicit GroupBlock(EntityList& group) : group_(group) {}
    void Read(Archive& archive) override
    {
        group_.Clear();
        EntityReferenceList(u"numEntities", group_).Read(archive);
    }
    void Write(Archive& archive) override { EntityReferenceList(u"numEntities", group_).Write(archive); }

private:
    EntityList& group_;
};

} // namespace

void HotKeyGroups::MapHotKeyGroup(int32_t index, const Selection& selection)
{
    if (index < 0 || index >= kGroupCount)
        return;
    EntityList& group = groups_[index];
    group.Clear();
    for (Entity* entity : selection.Entities()) {
        if (MayJoinGroup(*entity))
            group.PushBack(entity);
    }
}

void HotKeyGroups::AddToHotKeyGroup(Entity* entity, int32_t index)
{
    if (entity && index >= 0 && index < kGroupCount && MayJoinGroup(*entity))
        groups_[index].PushBackUnique(entity);
}

bool HotKeyGroups::SelectHotKeyGroup(int32_t index, Selection& selection) const
{
    return SelectEntities(selection, Group(index), true);
}

void HotKeyGroups::ForgetEntity(const Entity* entity)
{
    for (int32_t i = 0; i < kGroupCount; ++i)
        groups_[i].EraseValue(const_cast<Entity*>(entity));
}

const EntityList& HotKeyGroups::Group(int32_t index) const
{
    static const EntityList none;
    return index >= 0 && index < kGroupCount ? groups_[index] : none;
}

// The blocks share one name and carry no index, so they must be read in the order Write puts them
// out.
void HotKeyGroups::Read(Archive& archive)
{
    for (int32_t i = 0; i < kGroupCount; ++i) {
        GroupBlock block(groups_[i]);
        archive.ReadObject(u"HotKeyGroup", block);
    }
}

void HotKeyGroups::Write(Archive& archive)
{
    for (int32_t i = 0; i < kGroupCount; ++i) {
        GroupBlock block(groups_[i]);
        archive.WriteObject(u"HotKeyGroup", block);
    }
}

bool SelectEntities(Selection& selection, const EntityList& list, bool filtered)
{
    EntityList alreadySelected;
    for (Entity* entity : selection.Entities()) {
        if (list.Contains(entity))
            alreadySelected.PushBack(entity);
    }
    // Repeated recalls step down through the classes. For a group of classes 3, 5 and 11 the first
    // recall selects the 11s; then the limit is 11 and the 5s follow, then 5 and the 3s follow.
    // With the 3s selected both lowest classes are equal, no limit is set and the 11s return.
    int32_t limit = -1;
    if (filtered && !alreadySelected.IsEmpty()) {
        const int32_t lowestSelected = GroupSelection::GetLowestClass(alreadySelected);
        if (lowestSelected != GroupSelection::GetLowestClass(list))
            limit = lowestSelected;
    }
    GroupSelection gathered;
    for (Entity* entity : list) {
        if (filtered)
            gathered.AddFiltered(entity, limit);
        else if (entity)
            gathered.entities.PushBackUnique(entity);
    }
    // Comes before the whole-selection test, so that toggling a group that is fully selected takes
    // it out.
    if (IsModifierHeld()) {
        for (Entity* entity : gathered.entities) {
            if (selection.Contains(entity))
                selection.Remove(entity);
            else
                selection.Add(entity);
        }
        return true;
    }
    if (IsWholeSelection(gathered.entities, selection))
        return false;
    selection.SelectOnly(nullptr);
    for (Entity* entity : gathered.entities)
        selection.Add(entity);
    return true;
}

} // namespace Tarv
