#pragma once
// Small fake definitions and entities for the entity tests. One fake
// definition class reads the few fields each type needs in the tests, and
// one fake entity class carries the facets the entity system and the pools
// ask for, answering only those of its definition's type. The fake class
// table gives them to every type the tests load, so the factories, the
// derived lists and the checks run on them exactly as on the game's classes.

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityClass.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/planets/IPlanetBonus.h"
#include "facets/planets/IStar.h"
#include "facets/presentation/IChangeMesh.h"
#include "facets/presentation/IEmpireWindowNode.h"
#include "facets/presentation/IPipCloud.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFrigate.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "media/mesh/MeshSystem.h"
#include "support/PlayerTestDoubles.h"

#include <string>
#include <vector>

namespace Tarv::TestKit {

class FakeDef final : public DefinedBy<FakeDef> {
public:
    FixedArray<EntityDefName, 5> abilities;
    FixedVector<ResearchPrerequisite, ResearchPrerequisites::kCapacity> prerequisites;
    FixedArray<EntityDefName, 4> squads;
    int32_t instantActionType = 0;
    int32_t targetKind = 0;
    UseCostType useCostType = UseCostType::AntiMatter;
    LevelSourceType levelSourceType = LevelSourceType::Intrinsic;
    EntityDefName baseSource;
    EntityDefName improveSource;
    // Its field and its number of levels.
    IResearchSubjectDefinition research;
    EntityDefNameDynamicVector bonuses[2];
    int32_t artifactLevelCount = 0;
    int32_t bonusLevel = 0;
    bool isSelectable = false;
    int32_t selectablePriorty = 0;
    PipCloudType pipCloudType = PipCloudType::Invalid;
    EntityDefName creationSourceAbility;
    // The star-base facet's own part, empty.
    IStarBaseDef starBase;
    CapitalShipRoleType capitalShipRole = CapitalShipRoleType::Invalid;
    // What the capital-ship facet is made from; the fake answers its role
    // and research itself.
    ICapitalShipDefinition capitalShip;
    FixedVector<FrigateRoleType, 4> frigateRoles;
    EntityDefName fighter;

    bool HasAbilities() const;
    bool HasPrerequisites() const;
    template <class Fields>
    void ArchiveFields(Fields& fields);
};

class FakeEntity final : public Entity,
                         public IAbility,
                         public IAbilityContainer,
                         public ICapitalShip,
                         public IChangeMesh<10>,
                         public IEmpireWindowNode,
                         public IFrigate,
                         public IPipCloud,
                         public IPlanet,
                         public IPlanetBonus,
                         public NeutralPlayer,
                         public IPlayerOwned,
                         public IResearchSubject,
                         public ISquad,
                         public ISquadOwner,
                         public IStar,
                         public IStarBase,
                         public IWeapon,
                         public IWeaponOwner {
public:
    explicit FakeEntity(EntityDef& definition);
    ~FakeEntity() override;

    // Fakes alive now, to show that everything made is destroyed.
    static int32_t liveCount;

    enum class Facet {
        Ability,
        AbilityContainer,
        CapitalShip,
        EmpireWindowNode,
        Frigate,
        PipCloud,
        Planet,
        PlanetBonus,
        Player,
        PlayerOwned,
        ResearchSubject,
        Squad,
        Star,
        StarBase,
        Weapon,
    };

#define TARV_FAKE_ANSWERS(Interface, Query, facet)                                                                     \
    Interface* Query() override { return Answers(Facet::facet) ? this : nullptr; }                                    \
    const Interface* Query() const override { return Answers(Facet::facet) ? this : nullptr; }
    TARV_FAKE_ANSWERS(IAbility, GetIAbility, Ability)
    TARV_FAKE_ANSWERS(IAbilityContainer, GetIAbilityContainer, AbilityContainer)
    TARV_FAKE_ANSWERS(ICapitalShip, GetICapitalShip, CapitalShip)
    TARV_FAKE_ANSWERS(IChangeMesh<10>, GetCapitalShipChangeMesh, CapitalShip)
    TARV_FAKE_ANSWERS(IEmpireWindowNode, GetIEmpireWindowNode, EmpireWindowNode)
    TARV_FAKE_ANSWERS(IFrigate, GetIFrigate, Frigate)
    TARV_FAKE_ANSWERS(IPipCloud, GetIPipCloud, PipCloud)
    TARV_FAKE_ANSWERS(IPlanet, GetIPlanet, Planet)
    TARV_FAKE_ANSWERS(IPlanetBonus, GetIPlanetBonus, PlanetBonus)
    TARV_FAKE_ANSWERS(IPlayer, GetIPlayer, Player)
    TARV_FAKE_ANSWERS(IPlayerOwned, GetIPlayerOwned, PlayerOwned)
    TARV_FAKE_ANSWERS(IResearchSubject, GetIResearchSubject, ResearchSubject)
    TARV_FAKE_ANSWERS(ISquad, GetISquad, Squad)
    TARV_FAKE_ANSWERS(ISquadOwner, GetISquadOwner, Frigate)
    TARV_FAKE_ANSWERS(IStar, GetIStar, Star)
    TARV_FAKE_ANSWERS(IStarBase, GetIStarBase, StarBase)
    TARV_FAKE_ANSWERS(IWeapon, GetIWeapon, Weapon)
    TARV_FAKE_ANSWERS(IWeaponOwner, GetIWeaponOwner, CapitalShip)
#undef TARV_FAKE_ANSWERS

    // IAbility
    BuffInstantActionType GetInstantActionType() const override
    {
        return static_cast<BuffInstantActionType>(Def().instantActionType);
    }
    InstantActionTargetKind GetInstantActionTargetKind() const override
    {
        return static_cast<InstantActionTargetKind>(Def().targetKind);
    }
    UseCostType GetUseCostType() const override { return Def().useCostType; }
    LevelSourceType GetLevelSourceType() const override { return Def().levelSourceType; }
    EntityDefName& GetBaseSourceResearchSubject() override { return Def().baseSource; }
    EntityDefName& GetImproveSourceResearchSubject() override { return Def().improveSource; }
    // The prerequisites of every facet that has them.
    std::span<ResearchPrerequisite> GetResearchPrerequisites() override
    {
        return {Def().prerequisites.Data(), static_cast<size_t>(Def().prerequisites.Count())};
    }
    // IAbilityContainer
    std::span<EntityDefName, kSlotCount> GetAbilityDefNames() override
    {
        return std::span<EntityDefName, kSlotCount>(Def().abilities.items);
    }
    // ICapitalShip
    CapitalShipRoleType GetRoleType() const override { return Def().capitalShipRole; }
    std::u16string_view GetShipName() const override { return {}; }
    void SetUpBuiltShip(int32_t) override {}
    // IFrigate
    std::span<const FrigateRoleType> GetRoleTypes() const override
    {
        return {Def().frigateRoles.Data(), static_cast<size_t>(Def().frigateRoles.Count())};
    }
    void InitializeAtLevel(int32_t, int32_t) override {}
    // IChangeMesh<10>
    void PreloadMeshes() override
    {
        ++meshesPreloaded;
        meshesLoadedOnAcquire = GetMeshSystem().loadOnAcquire;
    }
    void UpdateMesh() override { ++meshUpdates; }
    // IEmpireWindowNode
    void ClearChildren() override { childCount = 0; }
    // IPipCloud
    PipCloudType GetPipCloudType() const override { return Def().pipCloudType; }
    // IPlanet
    std::span<EntityDefName> GetPlanetBonusDefNames(int32_t list) override;
    int32_t GetArtifactLevelCount() const override { return Def().artifactLevelCount; }
    bool IsColonizable() const override { return false; }
    std::u16string_view GetTypeNameStringID() const override { return u""; }
    // IPlanetBonus
    int32_t GetBonusLevel() const override { return Def().bonusLevel; }
    // IPlayer
    bool IsSelectable() const override { return Def().isSelectable; }
    int32_t GetSelectablePriority() const override { return Def().selectablePriorty; }
    void LinkDefinitionEntities(EntitySystem&) override { ++linkCount; }
    void ReleaseDefinitionEntities() override { --linkCount; }
    // IPlayerOwned
    int32_t GetPlayerIndex() const override { return playerIndex; }
    void SetPlayerIndex(int32_t index, bool) override { playerIndex = index; }
    // ISquad
    EntityDefName& GetFighterDefName() override { return Def().fighter; }
    // ISquadOwner
    std::span<EntityDefName, kSquadTypeCount> GetSquadDefNames() override
    {
        return std::span<EntityDefName, kSquadTypeCount>(Def().squads.items);
    }
    bool HasHangar() const override { return true; }
    bool AreSquadsActive() const override { return false; }
    int32_t GetMaxSquads() const override { return 0; }
    float GetBonusFightersPerSquad() const override { return 0.0f; }
    // IStarBase
    EntityDefName& GetCreationSourceAbility() override { return Def().creationSourceAbility; }
    bool MeetsLevelRequirements(const StarBaseLevelRequirements&) const override { return false; }
    bool IsOperational() const override { return true; }
    // IWeaponOwner: two weapons, made by the entity system as prototypes'
    // are.
    const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const override;
    const Mesh* GetWeaponMesh() const override { return nullptr; }

    int32_t meshesPreloaded = 0;
    int32_t meshUpdates = 0;
    bool meshesLoadedOnAcquire = true;
    int32_t childCount = 3;
    int32_t linkCount = 0;
    int32_t playerIndex = -1;

private:
    FakeDef& Def() const { return static_cast<FakeDef&>(*definition); }
    bool Answers(Facet facet) const;
};

// FakeDef and FakeEntity for every type but the two without classes.
const EntityClassTable& FakeClassTable();

// Loads the fake game data ("entity.manifest" and its "GameInfo" folder)
// into the system and publishes it; returns the reports the load made.
std::vector<std::u16string> LoadFakeGame(EntitySystem& system);

// Writes a text archive file from its lines (header added).
void WriteTextArchive(const std::string& path, std::string_view lines);

} // namespace Tarv::TestKit
