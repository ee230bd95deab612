#pragma once
// The ten hot-key groups of the player's interface: a group is mapped from
// the selection (its orbit bodies and the local player's own entities) and
// recalled into it. Groups hold plain pointers; the galaxy's removal of an
// entity takes it out of every group (ForgetEntity). Saved with the game
// as ten "HotKeyGroup" blocks of entity ids.

#include "archive/Archivable.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class Selection;

class HotKeyGroups final : public Archivable {
public:
    static constexpr int32_t kGroupCount = 10;

    HotKeyGroups() = default;
    HotKeyGroups(const HotKeyGroups&) = delete;
    HotKeyGroups& operator=(const HotKeyGroups&) = delete;

    // Group i becomes the selected entities, in selection order, that are
    // orbit bodies or the local player's.
    void MapHotKeyGroup(int32_t index, const Selection& selection);
    // Appends an orbit body or an entity of the local player's once.
    void AddToHotKeyGroup(Entity* entity, int32_t index);
    // Selects group i as a drag box would (SelectEntities, filtered); false
    // when the group already is the selection, which then stays.
    bool SelectHotKeyGroup(int32_t index, Selection& selection) const;
    // Out of every group (the first time it is listed in each).
    void ForgetEntity(const Entity* entity);

    // Empty for an index out of range.
    const EntityList& Group(int32_t index) const;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

private:
    FixedArray<EntityList, kGroupCount> groups_;
};

// The list into the selection: with the filter, only the highest selection
// class of the list (or, when some of it is selected already and of a
// lower class, below that); with the modifier held each entity toggles,
// without it the list replaces the selection. False when the list already
// is the whole selection, which is then left as it is.
bool SelectEntities(Selection& selection, const EntityList& list, bool filtered);

} // namespace Tarv
