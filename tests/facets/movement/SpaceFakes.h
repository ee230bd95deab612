/*
 * Stands in for galaxy entities in layers: a sphere with a place, then a tree node, then a star,
 * planet or capital ship. The spatial getters work on the public basis and radius, so a test sets
 * these directly and reads results from them. The planet and ship answer their remaining questions
 * with fixed values.
 */
#pragma once
// Small entities for the tests of the spatial facets and the child links:
// each answers only the facets a test needs, from plain members.

#include "entity/model/Entity.h"
#include "entitytypes/definitions/FleetDef.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/IStar.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/ICapitalShipDefinition.h"

#include <cstdint>
#include <span>

namespace Tarv::TestKit {

// A body in space: a basis and a radius.
class SpaceBody : public Entity, public ISpatial, public ISpatialModification {
public:
    // Bases are built before members, so Entity's constructor may bind to definition_ but must not
    // read it yet.
    explicit SpaceBody(int32_t entityId = 0, float bodyRadius = 0.0f) : Entity(definition_), radius(bodyRadius)
    {
        id = entityId;
    }

    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)

    const GalaxyBasis& GetBasis() const override { return basis; }
    // Surface distances subtract both radii: 2 and 3 with centres 1 apart give -4.
    float GetRadius() const override { return radius; }
    GalaxyBasis& GetModifiableBasis() override { return basis; }

    GalaxyBasis basis;
    float radius;

private:
    FleetDef definition_;
};

// A body in the tree: a child with children of its own.
class TreeBody : public SpaceBody, public IChild, public IParent {
public:
    // The casts pick the constructors that take an Entity; a bare *this would also match each
    // facet's copy constructor. The radius stays 0.
    explicit TreeBody(int32_t entityId = 0) : SpaceBody(entityId), IChild(static_cast<Entity&>(*this)), IParent(static_cast<Entity&>(*this)) {}

    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
};

class StarBody final : public TreeBody, public IStar {
public:
    using TreeBody::TreeBody;
    TARV_ENTITY_ANSWERS(IStar, GetIStar)
};

class PlanetBody final : public TreeBody, public IPlanet {
public:
    explicit PlanetBody(int32_t entityId = 0) : TreeBody(entityId), IPlanet(static_cast<Entity&>(*this)) {}
    TARV_ENTITY_ANSWERS(IPlanet, GetIPlanet)
    std::span<EntityDefName> GetPlanetBonusDefNames(int32_t) override { return {}; }
    int32_t GetArtifactLevelCount() const override { return 0; }
    bool IsColonizable() const override { return true; }
    std::u16string_view GetTypeNameStringID() const override { return u""; }
};

class ShipBody final : public TreeBody, public ICapitalShip {
public:
    explicit ShipBody(int32_t entityId = 0) : TreeBody(entityId), ICapitalShip(*this, definition_) {}
    TARV_ENTITY_ANSWERS(ICapitalShip, GetICapitalShip)
    std::span<ResearchPrerequisite> GetResearchPrerequisites() override { return {}; }
    CapitalShipRoleType GetRoleType() const override { return CapitalShipRoleType::Invalid; }
    int32_t GetExperienceLevel() const override { return 0; }

private:
    // Shared by all ShipBody objects and built before any local one; it hides the private
    // definition_ of SpaceBody.
    static inline ICapitalShipDefinition definition_;
};

} // namespace Tarv::TestKit
