#pragma once
// A player: the entity that carries the player facet with every component
// of the player (player/PlayerFacet.h). Its definition is its race; its
// saved state and checksum are the facet's.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "player/PlayerFacet.h"

namespace Tarv {

class Player final : public Entity, public SummedEntityState<Player>, public PlayerFacet {
public:
    explicit Player(EntityDef& definition);
    ~Player() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IPlayer, GetIPlayer)

private:
    friend ArchivedEntityState<Player>;
    // The facet's record; the sync log has "Player Checksum: <sum>".
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields.DumpTitle(u"Player Checksum: ");
        fields(static_cast<PlayerFacet&>(*this));
    }
};

} // namespace Tarv
