#pragma once
// Every half second, every planet in the galaxy's list order steps: the
// planet facet's own step (colonising, allegiance, culture loss, bombing
// loss, resources, upgrades, ruin, health), then its ship factories and its
// scuttle timer as those are built. It stores nothing: its saved block is
// empty.

#include "archive/ArchiveFields.h"
#include "foundation/containers/ListKinds.h"

namespace Tarv {

class PlanetSystem final : public EmptyRecord<> {
public:
    static constexpr float kTimeStep = 0.5f;

    virtual ~PlanetSystem() = default;

    void Update(const EntityList& planets, float dt);
};

} // namespace Tarv
