#pragma once
// What a planet's upgrade paths ask of the planet, answered from its owner
// player's components. The planet's bonuses, its artifact and its name are
// not part of the planet yet: they add nothing, find nothing and show no
// name.

#include "facets/planets/PlanetUpgradeCallback.h"

namespace Tarv {

class Entity;
class PlayerFacet;

class PlanetUpgradeLinks final : public PlanetUpgradeCallback {
public:
    // The planet and its type as research knows it.
    PlanetUpgradeLinks(Entity& planet, PlanetType researchType) : planet_(planet), researchType_(researchType) {}

    float GetOwnerUpgradeCostAdjustment(PlanetUpgradePathType type) const override;
    float GetOwnerUpgradeBuildRateFactor(PlanetUpgradePathType type) const override;
    float GetOwnerPopulationCapFactor() const override;
    float GetOwnerResource(int32_t resource, bool includePending) const override;
    float GetFloatBonus(PlanetBonusFloatType) const override { return 0.0f; }
    int32_t GetIntBonus(PlanetBonusIntType) const override { return 0; }
    std::u16string_view GetDisplayName() const override { return u""; }
    Entity* GetHomePlanet(int32_t playerIndex) const override;
    void SetHomePlanet(int32_t playerIndex, Entity* planet) override;
    const EntityList* GetOwnedPlanets(int32_t playerIndex) const override;
    bool TryDiscoverArtifact(int32_t) override { return false; }
    bool NotifyBonusesAtLevel(int32_t) override { return false; }

private:
    PlayerFacet* Owner() const;
    PlayerFacet* PlayerAt(int32_t playerIndex) const;

    Entity& planet_;
    PlanetType researchType_;
};

} // namespace Tarv
