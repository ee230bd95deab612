#pragma once
// A player: the entity that carries the player facet with every component
// of the player (player/PlayerFacet.h). Its definition is its race; its
// saved state and checksum are the facet's.

#include "entity/model/Entity.h"
#include "facets/IArchive.h"
#include "facets/ICheckSum.h"
#include "player/PlayerFacet.h"

namespace Tarv {

class Player final : public Entity, public IArchive, public ICheckSum, public PlayerFacet {
public:
    explicit Player(EntityDef& definition);
    ~Player() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IPlayer, GetIPlayer)

    void LoadState(Archive& archive) override { PlayerFacet::Read(archive); }
    void SaveState(Archive& archive) override { PlayerFacet::Write(archive); }
    int32_t ComputeSum() override { return PlayerFacet::ComputeCheckSum(); }
    // "Player Checksum: %d".
    void PrintSums(OpenedFile* file) override;
};

} // namespace Tarv
