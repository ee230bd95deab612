#pragma once
// The construction facet of structures that are built where they stand:
// planet modules and star bases. A construction advances with game time,
// growing the hull and shields with it, and finishes when its share
// reaches 1; until then the structure is not operational. The entity class
// answers its build times, whether its side lets it go on, and what
// finishing does.
//
// The shown progress runs one update behind: it moves from the previous
// share to the latest over the interval between the last two updates.

#include "facets/FacetState.h"
#include "facets/buffs/BuffEffects.h"
#include "foundation/CheckSum.h"

#include <cstdint>

namespace Tarv {

class AttachedEffect;
class Entity;
class IBuildOverTimeDefinition;

class IBuildOverTime : public ArchivedFacetState<IBuildOverTime> {
public:
    // The statuses GetOperationalStatus gives; only kOperational counts.
    static constexpr int32_t kOperational = 0;
    static constexpr int32_t kDying = 1;
    static constexpr int32_t kUnderConstruction = 2;
    static constexpr int32_t kDisabledByBuffs = 3;

    IBuildOverTime(Entity& owner, const IBuildOverTimeDefinition& definition);
    IBuildOverTime(const IBuildOverTime&) = delete;
    IBuildOverTime& operator=(const IBuildOverTime&) = delete;
    virtual ~IBuildOverTime() = default;

    // --- The entity class's answers ---
    // The time the player is shown.
    virtual float GetBaseBuildTime() const = 0;
    // The time the construction advances by.
    virtual float GetBuildTime() const = 0;
    // The owner's side lets the construction go on.
    virtual bool CanKeepBuilding() const = 0;
    virtual void OnBuildComplete(Entity* player) = 0;

    // Not finished, not being scuttled, not stopped by buffs, and the
    // entity class lets it go on.
    bool CanUpdateConstruction() const;
    // Advances by dt seconds of construction; finishes at a share of 1.
    void AddConstructionTime(float dt);
    void FinishConstruction(Entity* player);
    // Hull and shields whole (an owner of no hull is destroyed), then
    // finished.
    void CompleteConstructionNow(Entity* player);

    bool IsConstructionFinished() const { return isConstructionFinished; }
    // 0 to 1, as shown.
    float GetConstructionPerc() const;
    bool IsConstructionUnstarted() const { return prevConstructionPerc <= 0.0f; }
    // Unstarted and owned by this machine's player or by a player holding
    // a cease-fire with it; the foreign ones are hidden.
    bool IsUnstartedAndOwnedByLocalSide() const;
    bool IsUnstartedAndForeignToLocalSide() const;
    int32_t GetOperationalStatus() const;
    bool IsOperationalNow() const { return GetOperationalStatus() == kOperational; }

    // The effect shown while it is built; held until it ends or the
    // construction finishes.
    void HoldBuildEffect(AttachedEffect* effect) { buildEffect_.Hold(effect); }
    AttachedEffect* GetBuildEffect() const { return buildEffect_.Held(); }
    void StopBuildEffect() { buildEffect_.StopEffects(); }

    const IBuildOverTimeDefinition& Definition() const { return definition_; }

    bool isConstructionFinished = false;
    float prevConstructionPerc = 0.0f;
    float nextConstructionPerc = 0.0f;
    float prevConstructionPercTime = 0.0f;
    float nextConstructionPercTime = 0.0f;

private:
    friend ArchivedFacetState<IBuildOverTime>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields(u"IsConstructionFinished", isConstructionFinished);
        // The four shares enter the checksum as one block.
        fields.NotSummed(u"prevConstructionPerc", prevConstructionPerc);
        fields.NotSummed(u"nextConstructionPerc", nextConstructionPerc);
        fields.NotSummed(u"prevConstructionPercTime", prevConstructionPercTime);
        fields.NotSummed(u"nextConstructionPercTime", nextConstructionPercTime);
        fields.SumTerm(u"constructionShares", [this] {
            const float shares[4] = {prevConstructionPerc, nextConstructionPerc, prevConstructionPercTime,
                                     nextConstructionPercTime};
            return CheckSumTotal().AddWords(shares).Value();
        });
    }

    // The owner's records at its orbit body file it anew, now begun.
    void RefileAtOrbitBody();
    bool IsLocalSide(int32_t playerIndex) const;

    Entity& owner_;
    const IBuildOverTimeDefinition& definition_;
    // A build effect is held like a buff's lasting effect.
    BuffReferenceToEffect buildEffect_;
};

// The factor by which the galaxy's build speed quickens builds and
// upgrades: f of its "moduleBuildRateGameSpeedScalar" (the game's own
// options outside a galaxy).
float GetBuildSpeedFactor(const Entity& entity);

// Whether buffs stop the entity's construction (planet modules and hangar
// owners) or its module functions (planet modules).
bool IsBuffConstructionDisabled(const Entity& entity);
bool IsBuffModuleFunctionalityDisabled(const Entity& entity);

} // namespace Tarv
