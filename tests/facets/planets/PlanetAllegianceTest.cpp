// The planet facet's allegiance step on a small owned planet outside any
// galaxy, whose culture the test sets: base allegiance 0.5 everywhere, a
// maximum 0.2 above it, culture worth 0.1 a second at full friendly culture
// and -0.2 at full enemy culture, a passive gain of 0.02 and loss of 0.01 a
// second; each step is 0.5 s.
#include "entity/model/Entity.h"
#include "entitytypes/definitions/FleetDef.h"
#include "facets/OwnedByPlayer.h"
#include "facets/planets/IPlanetDefinition.h"
#include "facets/planets/PlanetPartsCallback.h"
#include "facets/planets/state/IPlanet.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {
namespace {

class CulturedParts final : public PlanetPartsCallback {
public:
    float GetAverageConnectionCulture(int32_t /*playerIndex*/) const override { return culture; }
    float GetInfrastructureMaxHealth() const override { return 1000.0f; }

    float culture = 0.0f;
};

// Made before the facets that keep their addresses.
struct CulturedPlanetDefinitions {
    FleetDef fleetDefinition;
    IPlanetDefinition planetDefinition;
};

class CulturedPlanet final : private CulturedPlanetDefinitions, public Entity, public OwnedByPlayer,
                             public IPlanet {
public:
    CulturedPlanet()
        : Entity(fleetDefinition), OwnedByPlayer(static_cast<Entity&>(*this)),
          IPlanet(static_cast<Entity&>(*this), planetDefinition, parts)
    {
    }
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IPlanet, GetIPlanet)

    std::span<EntityDefName> GetPlanetBonusDefNames(int32_t) override { return {}; }
    int32_t GetArtifactLevelCount() const override { return 0; }
    bool IsColonizable() const override { return true; }
    std::u16string_view GetTypeNameStringID() const override { return u""; }

    CulturedParts parts;
};

struct AllegianceCase {
    const char* title;
    float culture;
    float allegiance;
    float rate;
    float after;
};

class PlanetAllegiance : public testing::Test {
protected:
    PlanetAllegiance()
    {
        PlanetData& data = constants->planet;
        data.allegiancePassiveGainRate = 0.02f;
        data.allegiancePassiveLossRate = -0.01f;
        data.allegianceFriendlyMaxGainRate = 0.1f;
        data.allegianceEnemyMaxLossRate = -0.2f;
        data.allegianceGainFromCultureMax = 0.2f;
        for (float& allegiance : data.planetBaseAllegianceAtDistance)
            allegiance = 0.5f;
    }

    TestKit::ScopedGameplayConstants constants;
};

TEST_F(PlanetAllegiance, EachStepMovesTowardItsBaseOrMaximumByCulture)
{
    const AllegianceCase cases[] = {
        // Friendly culture 0.5 (0.05 a second) climbs from the base...
        {"climbs with culture", 0.5f, 0.5f, 0.05f, 0.525f},
        // ...up to the maximum 0.7 and no further...
        {"held at the maximum", 0.5f, 0.7f, 0.05f, 0.7f},
        // ...and above it decays passively.
        {"decays above the maximum", 0.5f, 0.8f, -0.01f, 0.795f},
        // Without culture: below the base the passive gain, unclamped.
        {"gains below the base", 0.0f, 0.3f, 0.02f, 0.31f},
        // Above the base it decays, never below the base.
        {"decays toward the base", 0.0f, 0.504f, -0.01f, 0.5f},
        // Enemy culture 0.5 takes 0.1 a second, 0.01 more above the
        // maximum.
        {"enemy culture", -0.5f, 0.5f, -0.1f, 0.45f},
        {"enemy culture above the maximum", -0.5f, 0.8f, -0.11f, 0.745f},
    };
    for (const AllegianceCase& c : cases) {
        CulturedPlanet planet;
        planet.SetPlayerIndex(0, false);
        planet.health = 100.0f;
        planet.parts.culture = c.culture;
        planet.allegiance = c.allegiance;
        planet.Update(0.5f);
        EXPECT_FLOAT_EQ(planet.allegianceRate, c.rate) << c.title;
        EXPECT_FLOAT_EQ(planet.allegiance, c.after) << c.title;
        EXPECT_EQ(planet.GetPlayerIndex(), 0) << c.title;
    }
}

TEST_F(PlanetAllegiance, FullEnemyCultureWinsAPlanetWhoseAllegianceRunsOut)
{
    CulturedPlanet planet;
    planet.SetPlayerIndex(0, false);
    planet.health = 100.0f;
    planet.parts.culture = -1.0f;
    planet.allegiance = 0.2f;
    // 0.2 a second over 0.5 s: 0.1 a step.
    planet.Update(0.5f);
    EXPECT_EQ(planet.GetPlayerIndex(), 0);
    planet.Update(0.5f);
    EXPECT_FLOAT_EQ(planet.allegiance, 0.0f);
    EXPECT_EQ(planet.GetPlayerIndex(), -1);
}

TEST_F(PlanetAllegiance, ColonisingIsRefusedUnderHostileCulture)
{
    CulturedPlanet planet;
    planet.parts.culture = -0.6f;
    EXPECT_EQ(planet.GetCanColonizeStatus(0, false), ColonizeStatus::HostileCulture);
    planet.parts.culture = -0.5f;
    EXPECT_EQ(planet.GetCanColonizeStatus(0, false), ColonizeStatus::CanColonize);
}

} // namespace
} // namespace Tarv
