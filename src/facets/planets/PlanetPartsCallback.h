#pragma once
// What the planet facet asks of the planet's other parts: its resources
// and population, modules, bonuses, artifact and ruin, upgrade paths, the
// culture of its orbit body and the star bases in its gravity well. The
// planet entity answers it, each question from the part that owns it; until
// a part joins, its questions get the answer of a planet without it (no
// population, no bonus, no culture, no star base) and its steps do nothing.
//
// The saved blocks of the parts sit at their places in the planet facet's
// record ("ruin", "resources", "modules", "bonuses", "artifacts",
// "planetUpgrade"); a part not joined yet stores an empty block.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;

class PlanetPartsCallback {
public:
    enum class Part : int32_t { Ruin, Resources, Modules, Bonuses, Artifacts, Upgrade };

    // --- Resources and population ---
    virtual float GetPopulation() const { return 0.0f; }
    // The most the planet holds (research and upgrades counted).
    virtual float GetMaxPopulation() const { return 0.0f; }
    // Never above the most it holds.
    virtual void AddPopulation(float /*amount*/) {}
    // Never below 0.
    virtual void TakePopulationDamage(float /*amount*/) {}
    virtual void UpdateResources(float /*dt*/) {}
    virtual void OnResourcesOwnerChanged() {}
    virtual void SetupResourceAsteroids() {}

    // --- Upgrade paths and ruin ---
    // The "maxHealth" of the Infrastructure path's current stage.
    virtual float GetInfrastructureMaxHealth() const { return 0.0f; }
    virtual void UpdateUpgrades(float /*dt*/) {}
    virtual void OnUpgradesOwnerChanged(int32_t /*oldOwner*/) {}
    virtual void UpdateRuin(float /*dt*/) {}

    // --- Bonuses and artifact ---
    // The planet's "AdditivePlanetHealth" bonus.
    virtual float GetAdditivePlanetHealth() const { return 0.0f; }
    // Offered to the new owner after a colonisation (not forced).
    virtual void TryDiscoverArtifact(int32_t /*playerIndex*/) {}
    virtual void OnArtifactOwnerChanged(int32_t /*oldOwner*/, int32_t /*newOwner*/) {}

    // --- Modules ---
    virtual void UpdateModules(float /*dt*/) {}
    // As the planet leaves the galaxy: its modules go too.
    virtual void ReleaseModules() {}
    virtual void OnModulesOwnerChanged(int32_t /*oldOwner*/) {}
    virtual void SpawnModuleConstructorNow() {}

    // --- Culture of the orbit body ---
    // The player's average culture over the body's connections, -1 to 1.
    virtual float GetAverageConnectionCulture(int32_t /*playerIndex*/) const { return 0.0f; }
    // Whether the player leads the culture on any phase lane of the body.
    virtual bool LeadsCultureOnAnyLane(int32_t /*playerIndex*/) const { return false; }

    // --- Star bases of a player in the gravity well ---
    virtual bool HasStarBaseFlag(int32_t /*playerIndex*/, StarBaseUpgradeBoolPropertyType /*flag*/) const
    {
        return false;
    }
    // The sum of their upgrades' "MaxAllegianceBonus".
    virtual float GetStarBaseMaxAllegianceBonus(int32_t /*playerIndex*/) const { return 0.0f; }

    // --- The planet's own buffs ---
    // With the player as every spawner, at level 0 and range 0.
    virtual void ApplyBuffToPlanet(std::u16string_view /*buffName*/, Entity* /*spawnerPlayer*/) {}

    // --- Saved blocks and sums ---
    virtual Archivable& GetPartRecord(Part /*part*/) { return emptyRecord_; }
    // The resource-asteroid list's, the bonus list's, the artifact's
    // (discovered flag, level, definition name), the modules', the ruin's
    // and the six upgrade paths' sums.
    virtual int32_t ComputePartsCheckSum() const { return 0; }

protected:
    ~PlanetPartsCallback() = default;

private:
    EmptyRecord<> emptyRecord_;
};

} // namespace Tarv
