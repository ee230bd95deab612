/*
 * Answers buffs and abilities by handing each request to the facet of the entity or player that
 * can carry it out. Where that facet is absent the request does nothing. The link object holds no
 * state, so one instance serves every call once InstallPlayerBuffLink has registered it.
 */
#include "player/PlayerBuffLink.h"

#include "entity/model/Entity.h"
#include "facets/IPlayer.h"
#include "facets/IPlayerOwned.h"
#include "facets/ResourceChangeContext.h"
#include "facets/buffs/BuffPlayerCallback.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IOrder.h"
#include "player/PlayerFacet.h"
#include "player/PlayerStats.h"

#include <algorithm>

namespace Tarv {

namespace {

PlayerEconomy* EconomyOf(Entity& player)
{
    // Null for an entity that is no player, and for a player facet that is not a full PlayerFacet.
    IPlayer* facet = player.GetIPlayer();
    PlayerFacet* full = facet ? facet->AsPlayerFacet() : nullptr;
    return full ? &full->economy : nullptr;
}

class PlayerBuffLink final : public BuffPlayerCallback {
public:
    void IssueExploreOrder(Entity& entity) override
    {
        if (IOrder* order = entity.GetIOrder())
            order->IssueExploreOrder();
    }
    void AutoAttackIfAllowed(Entity& entity, Entity* target) override
    {
        if (IOrder* order = entity.GetIOrder())
            order->AutoAttackIfAllowed(target);
    }
    void RemoveOrdersOnTarget(Entity& entity, const Entity& target, int32_t kind) override
    {
        if (IOrder* order = entity.GetIOrder())
            order->RemoveOrdersOnTarget(&target, kind);
    }
    void ChangeOwner(Entity& entity, int32_t playerIndex, Entity* joinFleetOf) override
    {
        IPlayerOwned* owned = entity.GetIPlayerOwned();
        if (!owned)
            return;
        // The loss is recorded while the entity still carries its old owner, the gain once it
        // carries the new one.
        PlayerStats::RecordEntityDestroyed(entity, nullptr);
        owned->SetPlayerIndex(playerIndex, false);
        PlayerStats::RecordEntityBuilt(entity);
        if (IOrder* order = entity.GetIOrder())
            order->StopAndLeaveFormation();
        if (IFleet* fleet = GetMemberFleet(entity))
            fleet->RemoveMember(&entity, true);
        // Joining comes after leaving the old fleet; with no joinFleetOf, or one outside any
        // fleet, the entity is added to none.
        if (IFleet* fleet = joinFleetOf ? GetMemberFleet(*joinFleetOf) : nullptr)
            fleet->AddMember(&entity);
    }
    void PlaceBounty(Entity& player, int32_t targetIndex, float amount) override
    {
        if (PlayerEconomy* economy = EconomyOf(player))
            economy->PlaceBounty(targetIndex, amount, false);
    }
    void StealResource(Entity& victim, Entity& thief, int32_t resource, float amount) override
    {
        PlayerEconomy* from = EconomyOf(victim);
        PlayerEconomy* to = EconomyOf(thief);
        if (!from || !to)
            return;
        // The victim's balance caps the theft: 100 asked of a victim holding 40 moves 40 to the
        // thief.
        const float stolen = std::min(amount, from->GetResource(resource, false));
        to->AddResource(resource, ResourceChangeContext::GainedFromStealing, stolen);
        from->AddResource(resource, ResourceChangeContext::LostToStealing, -stolen);
    }
};

} // namespace

void InstallPlayerBuffLink()
{
    static PlayerBuffLink link;
    // A repeated call finds the link in place and does nothing.
    if (&GetBuffPlayers() != &link)
        SetBuffPlayerCallback(&link);
}

} // namespace Tarv
