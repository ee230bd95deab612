#pragma once
// A planet's bonus entities. A bonus counts from the stage of the planet's
// ArtifactLevel upgrade path it rolled (always, when it never rolled one),
// whoever owns the planet; the sums walk the list in order.

#include "archive/Archivable.h"
#include "facets/planets/IPlanetBonusDefinition.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlanetFeatureHost;

class PlanetBonuses final : public Archivable {
public:
    explicit PlanetBonuses(PlanetFeatureHost& host) : host_(host) {}
    PlanetBonuses(const PlanetBonuses&) = delete;
    PlanetBonuses& operator=(const PlanetBonuses&) = delete;

    // As the planet leaves the galaxy its bonus entities leave with it.
    void QueueRemovalOfBonuses();

    // The galaxy generator's (and the debug menu's) way in.
    void AddBonus(Entity* bonus);
    float GetFloatBonus(PlanetBonusFloatType type) const;
    int32_t GetIntBonus(PlanetBonusIntType type) const;
    // The float sum through the modifier rule.
    float GetFloatBonusModifier(PlanetBonusFloatType type) const;
    // Announces to a local owner each bonus that takes effect at the
    // stage; whether any does.
    bool NotifyBonusesAtLevel(int32_t stage) const;

    // After a load: entries that are no planet bonuses, or listed twice,
    // are dropped.
    void FinishLoad();
    // From the field list.
    int32_t ComputeCheckSum() const;

    // "bonusesCount".
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    const EntityList& Bonuses() const { return bonuses_; }

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    bool IsActive(const Entity& bonus) const;

    PlanetFeatureHost& host_;
    EntityList bonuses_;
};

} // namespace Tarv
