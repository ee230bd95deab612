/*
 * Gives player code a single object that answers facet queries from plain public fields. The
 * owner, child and parent queries always return the object, the damage query depends on hasDamage,
 * and the planet, module, capital ship and experience queries depend on kind. Values behind the
 * facets are read from the fields at each call or are fixed constants, so a test can change a
 * field at any moment and the next read sees it.
 */
#pragma once
// Small owned entities for the player tests, standing for the planets,
// planet modules and capital ships without the weight of the real ones:
// one class that answers the owner facet, the child link, and the facets
// of the kind it is made as, with the few values the players read of them.
// They live outside the galaxy's lists but know the galaxy, so an owner
// change reaches its players as a real entity's does.

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IDamageDefinition.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IParent.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IExperience.h"
#include "galaxy/Galaxy.h"

#include <cstdint>

namespace Tarv::TestKit {

// Every facet is a base whatever the kind, so even a Plain thing converts to IPlanet*. Only the
// queries apply the kind, so code under test must reach a facet through them.
class OwnedThing final : public Entity,
                         public OwnedByPlayer,
                         public IChild,
                         public IParent,
                         public IPlanet,
                         public IPlanetModule,
                         public ICapitalShip,
                         public IExperience,
                         public IDamage {
public:
    enum class Kind { Plain, Planet, Module, CapitalShip };

    // The casts name the Entity base, because a bare *this would also match the copy constructor
    // of a facet that takes one argument.
    OwnedThing(Galaxy& world, int32_t entityId, Kind thingKind)
        : Entity(definition_), OwnedByPlayer(static_cast<Entity&>(*this)), IChild(static_cast<Entity&>(*this)),
          IParent(static_cast<Entity&>(*this)), IPlanet(static_cast<Entity&>(*this)),
          ICapitalShip(*this, capitalShipDefinition_),
          IDamage(static_cast<Entity&>(*this), damageDefinition_), kind(thingKind)
    {
        // Only the address is kept, so the galaxy must outlive whatever still reaches it through
        // this thing.
        galaxy = &world;
        id = entityId;
    }
    ~OwnedThing() override
    {
        // Leaves the parent's children before the bases are torn down, so the parent keeps no
        // pointer to a dead child. Without a parent, or with one that has no parent facet, nothing
        // happens.
        if (IParent* parent = GetParent() ? GetParent()->GetIParent() : nullptr)
            parent->RemoveChild(this);
    }

    IPlayerOwned* GetIPlayerOwned() override { return this; }
    const IPlayerOwned* GetIPlayerOwned() const override { return this; }
    IChild* GetIChild() override { return this; }
    const IChild* GetIChild() const override { return this; }
    IParent* GetIParent() override { return this; }
    const IParent* GetIParent() const override { return this; }
    // Null until a test sets hasDamage; setting maxHullPoints or worth alone does not make the
    // facet appear.
    IDamage* GetIDamage() override { return hasDamage ? this : nullptr; }
    const IDamage* GetIDamage() const override { return hasDamage ? this : nullptr; }
// Defines the mutable and const forms of a query together so that they cannot disagree. With
// CapitalShip, GetICapitalShip and GetIExperience answer while GetIPlanet gives null.
#define TARV_THING_ANSWERS(Interface, Query, thingKind)                                                               \
    Interface* Query() override { return kind == Kind::thingKind ? this : nullptr; }                                  \
    const Interface* Query() const override { return kind == Kind::thingKind ? this : nullptr; }
    TARV_THING_ANSWERS(IPlanet, GetIPlanet, Planet)
    TARV_THING_ANSWERS(IPlanetModule, GetIPlanetModule, Module)
    TARV_THING_ANSWERS(ICapitalShip, GetICapitalShip, CapitalShip)
    TARV_THING_ANSWERS(IExperience, GetIExperience, CapitalShip)
#undef TARV_THING_ANSWERS

    // IPlanet
    std::span<EntityDefName> GetPlanetBonusDefNames(int32_t) override { return {}; }
    int32_t GetArtifactLevelCount() const override { return 0; }
    bool IsColonizable() const override { return true; }
    std::u16string_view GetTypeNameStringID() const override { return u""; }
    // IPlanetModule and ICapitalShip
    std::span<ResearchPrerequisite> GetResearchPrerequisites() override { return {}; }
    PlanetModuleRoleType GetPlanetModuleType() const override { return moduleType; }
    bool IsOperational() const override { return operational; }
    CapitalShipRoleType GetRoleType() const override { return CapitalShipRoleType::Invalid; }
    int32_t GetExperienceLevel() const override { return level; }
    // Only adds to the sum; level stays as the test set it, however much is gained.
    void AddExperience(float amount) override { experience += amount; }
    // IDamage: the hull and worth the tests set; nothing else.
    bool CanRegenerate() const override { return false; }
    float GetBaseMaxHullPoints() const override { return maxHullPoints; }
    float GetBaseMaxShieldPoints() const override { return 0.0f; }
    float GetBaseHullRestoreRate() const override { return 0.0f; }
    float GetBaseShieldRestoreRate() const override { return 0.0f; }
    float GetBaseArmorPoints() const override { return 0.0f; }
    float GetMaxShieldMitigation() const override { return 0.0f; }
    float GetExperienceForDestroying() const override { return worth; }
    void OnDestroyed(Entity*) override {}

    Kind kind;
    PlanetModuleRoleType moduleType = PlanetModuleRoleType::Invalid;
    bool operational = true;
    int32_t level = 0;
    float experience = 0.0f;
    bool hasDamage = false;
    float maxHullPoints = 0.0f;
    float worth = 0.0f;

private:
    class Def final : public EmptyRecord<EntityDef> {};
    // Static because the base constructors take these before any ordinary member would exist; all
    // things share them.
    static inline Def definition_;
    static inline IDamageDefinition damageDefinition_;
    static inline ICapitalShipDefinition capitalShipDefinition_;
};

} // namespace Tarv::TestKit
