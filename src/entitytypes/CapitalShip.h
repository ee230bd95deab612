#pragma once
// The largest player-built warship. Beyond what every built ship has, it
// gains experience and levels (its capital-ship facet), and every value of
// its definition's level tables is read at its experience level.

#include "entitytypes/bases/BuiltShip.h"
#include "entitytypes/bases/CapitalShipHangar.h"
#include "facets/FacetState.h"
#include "facets/planets/culture/ICultureRepel.h"
#include "facets/presentation/IName.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IExperience.h"

namespace Tarv {

class CapitalShipDef;

class CapitalShip final : public BuiltShip,
                          public SummedEntityState<CapitalShip>,
                          public ICapitalShip,
                          public ICultureRepel,
                          public IExperience,
                          public IName,
                          public CapitalShipHangar {
public:
    explicit CapitalShip(EntityDef& definition);
    ~CapitalShip() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(ICapitalShip, GetICapitalShip)
    TARV_ENTITY_ANSWERS(IChangeMesh<10>, GetCapitalShipChangeMesh)
    TARV_ENTITY_ANSWERS(ICultureRepel, GetICultureRepel)
    TARV_ENTITY_ANSWERS(IExperience, GetIExperience)
    TARV_ENTITY_ANSWERS(IName, GetIName)
    TARV_ENTITY_ANSWERS(ISquadOwner, GetISquadOwner)

    // The definition's tables at the experience level; the experience a
    // kill of the ship is worth comes from the gameplay constants' table.
    float LevelValue(ShipLevelValue value) const override;
    float GetBaseMaxAntiMatter() const override;
    float GetBaseRestoreRate() const override;
    float GetBaseRepelRate() const override;

    void OnDestroyed(Entity* killer) override;
    const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const override;
    // The level's cooldown decrease and damage increase, each through the
    // modifier rule: a decrease of 0.25 makes the cooldowns 1 / 1.25.
    float GetCooldownMultiplier() const override;
    float GetDamageMultiplier() const override;
    void AddExperience(float amount) override { ICapitalShip::AddExperience(amount); }

    // The text of the definition's name (what the built message names).
    std::u16string_view GetShipName() const override;
    // The ship's own name; the definition's while it has none.
    std::u16string_view GetScuttleName() const override;
    int32_t GetMaxNameLength() const override { return 13; }
    void SetUpBuiltShip(int32_t playerIndex) override { SetUpForPlayer(playerIndex); }

protected:
    // The squads follow the ship's owner.
    void OnPlayerIndexChanged(int32_t oldPlayerIndex, bool flag) override;

private:
    friend ArchivedEntityState<CapitalShip>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    CapitalShipDef& Def() const;
    // The local player's loss, or an ally's it may see with its computer's
    // word on it.
    void PostLossMessages();
};

} // namespace Tarv
