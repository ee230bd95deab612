#pragma once
// What makes an asteroid at a planet a source of metal or crystal: the
// extractor module built on it, its extraction and refinery rates, how many
// refineries it may feed and feed it, and which of its definition's meshes
// it shows, drawn from the simulation's stream when it is made.

#include <cstdint>
#include "facets/FacetState.h"

namespace Tarv {

class Archive;
class Entity;
class IResourceAsteroidDef;

class IResourceAsteroid : public ArchivedFacetState<IResourceAsteroid> {
public:
    explicit IResourceAsteroid(const IResourceAsteroidDef& definition);
    IResourceAsteroid(const IResourceAsteroid&) = delete;
    IResourceAsteroid& operator=(const IResourceAsteroid&) = delete;
    virtual ~IResourceAsteroid() = default;

    // The extractor's id (0 for none), both rates and both counts.
    int32_t ComputeCheckSum() const;
    // Takes on the mesh of its drawn mesh name: as it is set up at its
    // planet, and as it joins a galaxy.
    virtual void ApplyMesh() {}

    const IResourceAsteroidDef& GetDefinition() const { return definition_; }

    Entity* extractor = nullptr;
    float extractionRate = 0.0f;
    float refineryRate = 0.0f;
    int32_t maxRefineryCount = 0;
    int32_t refineryCount = 0;
    // -1 when the definition names no mesh.
    int32_t meshNameIndex = -1;

private:
    friend ArchivedFacetState<IResourceAsteroid>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    const IResourceAsteroidDef& definition_;
};

} // namespace Tarv
