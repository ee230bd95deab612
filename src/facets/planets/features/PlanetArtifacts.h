#pragma once
// A planet's artifact: a research subject of the Artifact field that the
// owner holds while it owns the planet and has raised the planet's
// ArtifactLevel path to the artifact's level. The contribution follows the
// owner; the discovered flag, once set, stays.

#include "archive/Archivable.h"
#include "entity/model/EntityDefName.h"

#include <cstdint>

namespace Tarv {

class PlanetFeatureHost;

class PlanetArtifacts final : public Archivable {
public:
    explicit PlanetArtifacts(PlanetFeatureHost& host) : host_(host) {}
    PlanetArtifacts(const PlanetArtifacts&) = delete;
    PlanetArtifacts& operator=(const PlanetArtifacts&) = delete;

    void SetArtifact(std::u16string_view definitionName, int32_t level);
    // Taken from the old owner and granted to the new one, each as far as
    // its own highest stage here allows.
    void OnOwnerChanged(int32_t oldOwner, int32_t newOwner);
    // Without force the player's highest stage here must be the artifact's
    // level exactly; true when discovered.
    bool TryDiscover(int32_t playerIndex, bool force);
    bool IsActiveForPlayer(int32_t playerIndex) const;

    // From the field list.
    int32_t ComputeCheckSum() const;

    // "artifactDefName", "artifactLevel",
    // "hasArtifactBeenDiscoveredByAnyPlayer".
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    EntityDefName artifactDefName;
    int32_t artifactLevel = -1;
    bool hasArtifactBeenDiscoveredByAnyPlayer = false;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    // The player's subject of the artifact gains (or loses) one ownership.
    void ApplyToPlayer(int32_t playerIndex, bool add);
    void RecomputeResearch(int32_t playerIndex);
    void NotifyDiscovered(int32_t playerIndex);

    PlanetFeatureHost& host_;
};

} // namespace Tarv
