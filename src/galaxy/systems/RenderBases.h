#pragma once
// The galaxy's side of render interpolation: an entity taken in (or moved
// elsewhere at once) starts with both render bases at its place, and each
// spatial entity's render facet takes its live basis on the ticks of its
// update period. The entities are kept by period, so a tick walks only
// those whose period it is a multiple of: a ship's bases move every tenth
// tick, a planet's every fiftieth, and the ticks between walk none. Nothing
// of it is saved or summed, and each entity's bases depend on its own basis
// alone, so the order of the walk decides nothing. Each group keeps the
// render facet and the live basis it reads side by side in one array (an
// entity's facets and basis stay where they are while it lives), so the
// walk reads them without asking the entity or its spatial facet for them;
// one leaving takes the last one's place.

#include "entity/model/EntityAddressTable.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tarv {

class Entity;
class GalaxyBasis;
class IRender;

void InitEntityRenderBasis(Entity& entity);

class RenderBases {
public:
    // A spatial entity with a render facet joins the group of its period.
    void Add(Entity& entity);
    void Remove(const Entity& entity);
    // The bases of the entities whose period the frame is a multiple of.
    void Update(int32_t frame);
    // Room in each group, and in each made later, for that many entities.
    void Reserve(int32_t entities);

private:
    struct Member {
        const Entity* entity = nullptr;
        IRender* render = nullptr;
        const GalaxyBasis* basis = nullptr;
    };
    struct Group {
        int32_t period = 1;
        std::vector<Member> members;
        // Each member's place in the array.
        EntityAddressTable<size_t> places;
    };

    void ReserveGroup(Group& group) const;

    std::vector<std::unique_ptr<Group>> groups_;
    int32_t reserved_ = 0;
};

} // namespace Tarv
