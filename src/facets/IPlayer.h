#pragma once
// The player facet: what facets ask of the player that owns them. Players
// own everything, and every facet that buys, fights or grows asks its
// owner about money, relations and research; the player entity answers
// with its components (player/PlayerFacet.h), which live above the facets
// and reach them only through this interface.
//
// The race questions (selectable, priority, the definition's entity lists)
// are asked of the player prototypes by the entity system.

#include "facets/AllianceType.h"
#include "facets/ResourceChangeContext.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class EntityDefName;
class EntitySystem;
class PlayerCombat;
class ShipBuilderPlayer;
class PlayerTrade;
class PlayerFacet;
class PlayerQueries;
class Price;
class ResearchFieldInfo;
class ResearchPrerequisites;
// facets/ResearchEnums.h
enum class ResearchField : int32_t;
enum class ResearchFloatModifier : int32_t;
enum class ResearchBoolModifier : int32_t;
enum class WeaponClassType : int32_t;
// entity/model/DefinitionEnums.h
enum class PlanetModuleRoleType : int32_t;
enum class FrigateRoleType : int32_t;
// facets/TauntType.h
enum class TauntType : int32_t;

class IPlayer {
public:
    virtual ~IPlayer() = default;

    // Whether players may pick the race in the setup screens, and its place
    // in their list (highest first).
    virtual bool IsSelectable() const = 0;
    virtual int32_t GetSelectablePriority() const = 0;
    // The player definition's entity lists: linked against the entity
    // system after loading, released on clearing.
    virtual void LinkDefinitionEntities(EntitySystem& system) = 0;
    virtual void ReleaseDefinitionEntities() = 0;

    // The player's index in its galaxy's player table (0-9 normal players,
    // 10 and above computer-only ones); -1 before it has one.
    virtual int32_t GetPlayerIndex() const = 0;
    // Whether this machine controls the player.
    virtual bool IsLocalPlayer() const = 0;

    // --- Research ---
    // The player's current total of a research modifier.
    virtual float GetResearchFloatModifier(ResearchFloatModifier modifier) const = 0;
    virtual bool GetResearchBoolModifier(ResearchBoolModifier modifier) const = 0;
    // The part of a weapon modifier that research gives one weapon class
    // alone (0 for any other modifier).
    virtual float GetWeaponClassResearchModifier(ResearchFloatModifier modifier, WeaponClassType weaponClass) const = 0;
    // Whether the player's research has every level the list asks for,
    // counting the queued levels when asked; with postMessage the first
    // one missing is told to the local player.
    virtual bool ArePrerequisitesMet(const ResearchPrerequisites& prerequisites, bool includeQueuedLevels,
                                     bool postMessage) const = 0;
    // The effective level of the player's research subject of that name;
    // -1 when the player has no such subject.
    virtual int32_t GetResearchSubjectLevel(const EntityDefName& subject) const = 0;
    // The player's research subject entity of that name; null for none.
    virtual Entity* FindResearchSubject(EntityDefName& /*subject*/) { return nullptr; }
    // The player's labs for a research field; labs of no field for Invalid.
    virtual const ResearchFieldInfo& GetResearchFieldInfo(ResearchField field) const = 0;
    // A research subject of the player took one more queued level, or gave
    // its last queued level back: its field's queue and the totals with
    // queued levels follow.
    virtual void OnResearchUpgradeQueued(Entity& subject) = 0;
    virtual void OnQueuedResearchUpgradeRemoved(Entity& subject) = 0;
    // Rebuilds the current totals, or the totals with queued levels.
    virtual void RecomputeResearchModifiers(bool withQueuedLevels) = 0;
    // The first planet module of the type the race builds; null for none.
    virtual const EntityDefName* GetFirstModuleOfType(PlanetModuleRoleType type) const = 0;
    // The race's build page (0 or 1) that lists the module; -1 for neither.
    virtual int32_t GetModuleBuildPage(const EntityDefName& /*module*/) const { return -1; }
    // The first frigate of the role the race builds; null for none.
    virtual const EntityDefName* GetFirstFrigateOfRole(FrigateRoleType /*role*/) const { return nullptr; }
    // A module of the player's was built or lost somewhere: its labs are
    // counted anew and its refineries find their extractors again.
    virtual void OnModulesChanged() {}

    // --- Economy ---
    // Whether the credits, metal and crystal held cover the price; with
    // postMessage the first resource short is told to the local player.
    virtual bool CanAfford(const Price& price, bool includePending, bool postMessage) const = 0;
    // Pays the price without a test of the balance (the caller tested it).
    virtual void SpendPrice(ResourceChangeContext context, const Price& price) = 0;
    // Pays back what is due for a purchase cancelled or scuttled at a
    // completed fraction (0 to 1) of its work.
    virtual void RefundPrice(Entity* entity, const Price& price, float completedFraction) = 0;
    // What RefundPrice would pay back.
    virtual Price GetRefundPrice(const Entity* entity, const Price& price, float completedFraction) const = 0;

    // --- Relations ---
    virtual bool IsFriendlyToPlayerIndex(int32_t playerIndex) const = 0;
    virtual bool IsHostileToPlayerIndex(int32_t playerIndex) const = 0;
    virtual bool IsFriendlyToEntity(const Entity* entity) const = 0;
    virtual bool IsHostileToEntity(const Entity* entity) const = 0;
    // Whether both players offer the kind; false toward oneself and for
    // indices outside the normal players.
    virtual bool HasMutualAlliance(int32_t playerIndex, AllianceType type, bool includePending) const = 0;

    // --- Statistics ---
    // Adds to one of the player's miscellaneous statistics (PlayerMiscStat).
    virtual void AddMiscStat(int32_t statIndex, float amount) = 0;

    // --- Diplomacy ---
    // A planet of this player bombed by another player (-1 for none); with
    // destroyed the bombing took its health to nothing.
    virtual void OnPlanetBombed(const Entity& /*planet*/, int32_t /*bomberIndex*/, bool /*destroyed*/) {}
    // This player's computer sends the local player the taunt of the kind,
    // the argument filling its "%s"; whether it was sent.
    virtual bool TrySendTaunt(TauntType /*kind*/, std::u16string_view /*argument*/) { return false; }

    // What movement, hyperspace, the path finder and the sensors ask of the
    // player (facets/PlayerQueries.h); null where a player cannot answer.
    virtual PlayerQueries* GetQueries() { return nullptr; }
    virtual const PlayerQueries* GetQueries() const { return nullptr; }
    // What the damage facet asks of the player (facets/PlayerCombat.h);
    // null where a player cannot answer.
    virtual PlayerCombat* GetCombat() { return nullptr; }
    // What a ship builder asks of the ordering player
    // (facets/production/ShipBuilderPlayer.h); null where a player cannot
    // answer.
    virtual ShipBuilderPlayer* GetShipBuilderPlayer() { return nullptr; }
    virtual const ShipBuilderPlayer* GetShipBuilderPlayer() const { return nullptr; }
    // What trade ports and cargo ships ask of the player (facets/trade/
    // PlayerTrade.h); null where a player cannot answer.
    virtual PlayerTrade* GetTrade() { return nullptr; }
    // The players' own facet (player/PlayerFacet.h) when this is one: the
    // players find each other through it without a cast at every look-up.
    virtual PlayerFacet* AsPlayerFacet() { return nullptr; }
    virtual const PlayerFacet* AsPlayerFacet() const { return nullptr; }
};

} // namespace Tarv
