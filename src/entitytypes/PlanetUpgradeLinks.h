#pragma once
// What a planet's upgrade paths ask of the planet, answered from its owner
// player's components and the planet's bonuses and artifact. The planet's
// name is not part of the planet yet: messages show none.

#include "facets/planets/PlanetUpgradeCallback.h"

namespace Tarv {

class Entity;
class PlanetFeatures;
class PlayerFacet;

class PlanetUpgradeLinks final : public PlanetUpgradeCallback {
public:
    // The planet and its type as research knows it.
    PlanetUpgradeLinks(Entity& planet, PlanetType researchType, PlanetFeatures& features)
        : planet_(planet), researchType_(researchType), features_(features)
    {
    }

    float GetOwnerUpgradeCostAdjustment(PlanetUpgradePathType type) const override;
    float GetOwnerUpgradeBuildRateFactor(PlanetUpgradePathType type) const override;
    float GetOwnerPopulationCapFactor() const override;
    float GetOwnerResource(int32_t resource, bool includePending) const override;
    float GetFloatBonus(PlanetBonusFloatType type) const override;
    int32_t GetIntBonus(PlanetBonusIntType type) const override;
    std::u16string_view GetDisplayName() const override { return u""; }
    Entity* GetHomePlanet(int32_t playerIndex) const override;
    void SetHomePlanet(int32_t playerIndex, Entity* planet) override;
    const EntityList* GetOwnedPlanets(int32_t playerIndex) const override;
    PlanetUpgrade* GetPlanetUpgradeOf(Entity& planet) const override;
    bool TryDiscoverArtifact(int32_t playerIndex) override;
    bool NotifyBonusesAtLevel(int32_t stage) override;

private:
    PlayerFacet* Owner() const;
    PlayerFacet* PlayerAt(int32_t playerIndex) const;

    Entity& planet_;
    PlanetType researchType_;
    PlanetFeatures& features_;
};

} // namespace Tarv
