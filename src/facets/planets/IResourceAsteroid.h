#pragma once
// What makes an asteroid at a planet a source of metal or crystal: the
// extractor module built on it, its extraction and refinery rates, how many
// refineries it may feed and feed it, and which of its definition's meshes
// it shows, drawn from the simulation's stream when it is made.
//
// Its income rate for a player folds in everything that scales an
// extractor's yield: the game's income speed, the extractor owner's
// research and resource focus, the extractor's buffs, and whose planet it
// is (the owner's planet bonuses and allegiance, or the distant allegiance
// for an extractor held at another player's planet).

#include "facets/FacetState.h"
#include "media/mesh/Mesh.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archive;
class Entity;
class IResourceAsteroidDef;

class IResourceAsteroid : public ArchivedFacetState<IResourceAsteroid> {
public:
    // The mesh point an extractor stands at.
    static constexpr std::u16string_view kExtractorPointName = u"Extractor";

    IResourceAsteroid(Entity& owner, const IResourceAsteroidDef& definition);
    IResourceAsteroid(const IResourceAsteroid&) = delete;
    IResourceAsteroid& operator=(const IResourceAsteroid&) = delete;
    virtual ~IResourceAsteroid() = default;

    // Takes on the mesh of its drawn mesh name: as it is set up at its
    // planet, and as it joins a galaxy.
    virtual void ApplyMesh() {}

    // The point of its mesh named "Extractor" (exact case); null without a
    // mesh or such a point.
    const Mesh::Point* FindExtractorPoint() const;
    // The module becomes its extractor and stands at the "Extractor" point
    // carried through the asteroid's basis, or at the asteroid's own basis
    // when its mesh has none.
    void AttachExtractor(Entity& module);
    // Per second, what its extractor yields the player (see the header).
    float GetIncomeRate(const Entity* player) const;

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

    Entity& owner_;
    const IResourceAsteroidDef& definition_;
};

} // namespace Tarv
