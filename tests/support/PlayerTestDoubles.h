#pragma once
// Stand-ins for tests of single facets that need an owner or a galaxy but
// not the whole of either:
// - NeutralPlayer answers IPlayer as a player with no research, no money
//   and no relations would; a test overrides what it looks at;
// - QuietGalaxy answers EntityGalaxyCallback as an empty galaxy with no
//   players; a test overrides what it looks at.
// Tests of players themselves use the real galaxy (GalaxyScenario.h).

#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/Price.h"
#include "facets/ResearchFieldInfo.h"
#include "facets/constants/GameOptions.h"

namespace Tarv::TestKit {

class NeutralPlayer : public IPlayer {
public:
    bool IsSelectable() const override { return false; }
    int32_t GetSelectablePriority() const override { return 0; }
    void LinkDefinitionEntities(EntitySystem&) override {}
    void ReleaseDefinitionEntities() override {}
    int32_t GetPlayerIndex() const override { return -1; }
    bool IsLocalPlayer() const override { return false; }
    float GetResearchFloatModifier(ResearchFloatModifier) const override { return 0.0f; }
    float GetWeaponClassResearchModifier(ResearchFloatModifier, WeaponClassType) const override { return 0.0f; }
    bool GetResearchBoolModifier(ResearchBoolModifier) const override { return false; }
    int32_t GetResearchSubjectLevel(const EntityDefName&) const override { return -1; }
    bool ArePrerequisitesMet(const ResearchPrerequisites&, bool, bool) const override { return false; }
    const ResearchFieldInfo& GetResearchFieldInfo(ResearchField) const override { return noLabs_; }
    void OnResearchUpgradeQueued(Entity&) override {}
    void OnQueuedResearchUpgradeRemoved(Entity&) override {}
    void RecomputeResearchModifiers(bool) override {}
    const EntityDefName* GetFirstModuleOfType(PlanetModuleRoleType) const override { return nullptr; }
    bool CanAfford(const Price&, bool, bool) const override { return false; }
    void SpendPrice(ResourceChangeContext, const Price&) override {}
    void RefundPrice(Entity*, const Price&, float) override {}
    Price GetRefundPrice(const Entity*, const Price&, float) const override { return Price(); }
    bool IsFriendlyToPlayerIndex(int32_t) const override { return false; }
    bool IsHostileToPlayerIndex(int32_t) const override { return false; }
    bool IsFriendlyToEntity(const Entity*) const override { return false; }
    bool IsHostileToEntity(const Entity*) const override { return false; }
    bool HasMutualAlliance(int32_t, AllianceType, bool) const override { return false; }
    void AddMiscStat(int32_t, float) override {}

private:
    ResearchFieldInfo noLabs_;
};

class QuietGalaxy : public EntityGalaxyCallback {
public:
    Entity* CreateEntity(EntityDefName&) override { return nullptr; }
    void QueueEntityRemoval(Entity*) override {}
    bool IsEntityPendingRemoval(const Entity*) const override { return false; }
    Entity* FindEntityByID(int32_t) const override { return nullptr; }
    const EntityList& EntitiesOfType(EntityType) const override { return none_; }
    void FlushPendingAdds() override {}
    void FlushPendingRemovals() override {}
    Entity* GetPlayerEntity(int32_t) const override { return nullptr; }
    int32_t GetLocalPlayerIndex() const override { return -1; }
    void OnEntityOwnerChanged(Entity*, int32_t) override {}
    const GameOptions& GetGameOptions() const override { return options; }

    GameOptions options;

private:
    EntityList none_;
};

} // namespace Tarv::TestKit
