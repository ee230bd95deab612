#pragma once
// Records what the interface is told of each new ship of the local player
// while it lives (it installs itself as the receiver the interface will
// be): where the ship stood as its creation sound played, and whether it
// was pinned in the empire window.

#include "entity/model/Entity.h"
#include "facets/movement/ISpatial.h"
#include "facets/production/ShipSpawnPresentation.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>
#include <vector>

namespace Tarv::TestKit {

class RecordedShipSpawns final : public ShipSpawnPresentation {
public:
    RecordedShipSpawns() : previous_(SetShipSpawnPresentation(this)) {}
    ~RecordedShipSpawns() override { SetShipSpawnPresentation(previous_); }
    RecordedShipSpawns(const RecordedShipSpawns&) = delete;
    RecordedShipSpawns& operator=(const RecordedShipSpawns&) = delete;

    struct Spawn {
        int32_t id = -1;
        GalaxyPosition position;
        bool pinned = false;
    };

    void PlayUnitSound(Entity& entity, OrderAcknowledgementType event) override
    {
        if (event == OrderAcknowledgementType::ONCREATION)
            spawns.push_back({entity.id, entity.GetISpatial()->GetBasis().position, false});
    }
    void PinInEmpireWindow(Entity& entity) override
    {
        if (!spawns.empty() && spawns.back().id == entity.id)
            spawns.back().pinned = true;
    }

    std::vector<Spawn> spawns;

private:
    ShipSpawnPresentation* previous_;
};

} // namespace Tarv::TestKit
