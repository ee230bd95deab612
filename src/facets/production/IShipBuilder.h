#pragma once
// The ship builder of an orbit body (every planet and star): the capital
// ships and frigates the players have ordered there in order of ordering,
// the supply those orders hold per player, one rally point per player and
// the orders of commands not yet executed. The players' factories at the
// body (star bases that build frigates, the planet's ship-factory modules)
// build the requests; finished ships are made, placed at a factory and
// sent to their player's rally point.
//
// The planet and star classes carry it, save it within their own record
// and add its sum to theirs; a planet answers the build-time multiplier,
// the spawn hook and its ship-factory modules.

#include "entity/model/EntityDefName.h"
#include "facets/FacetState.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/Price.h"
#include "facets/events/GameEventType.h"
#include "facets/production/ShipBuilderRallyMarker.h"
#include "facets/production/ShipBuilderRequests.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Vector3.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class IPlayer;
class IShipBuilderFactory;
struct OpenedFile;
class ShipBuilderPlayer;

// Whether a player may order a ship at a builder; the first failing check
// in this order.
enum class CanRequestShipStatus : int32_t {
    CanRequest = 0,
    NoFrigateFactories = 1,
    NoCapitalShipFactories = 2,
    ResearchNeeded = 3,
    NotEnoughCredits = 4,
    NotEnoughMetal = 5,
    NotEnoughCrystal = 6,
    NotEnoughShipSlots = 7,
    NotEnoughCapitalShipSlots = 8,
    NoPlayerOwner = 9,
};

class IShipBuilder : public ArchivedFacetState<IShipBuilder> {
public:
    // One ordered ship: a capital ship when its capital-ship name is set,
    // otherwise a frigate.
    class ShipRequest final : public ArchivedRecord<ShipRequest> {
    public:
        bool IsCapitalShip() const { return capitalShipType.IsSet(); }
        bool IsFrigate() const { return !IsCapitalShip() && frigateType.IsSet(); }
        bool IsOfKind(bool capital) const { return capital ? IsCapitalShip() : IsFrigate(); }
        EntityDefName& ShipType() { return IsCapitalShip() ? capitalShipType : frigateType; }
        const EntityDefName& ShipType() const { return IsCapitalShip() ? capitalShipType : frigateType; }

        EntityDefName capitalShipType;
        EntityDefName frigateType;
        int32_t playerIndex = -1;
        // 0 to 1; 1 is done.
        float progress = 0.0f;

    private:
        friend ArchivedRecord<ShipRequest>;
        template <class Fields>
        void ArchiveFields(Fields& fields);
    };

    // Where a player's new ships go: the target, or a point offset from it.
    class RallyPointInfo final : public ArchivedRecord<RallyPointInfo> {
    public:
        void Clear() { *this = RallyPointInfo(); }

        bool useRallyOffset = false;
        Entity* target = nullptr;
        Vector3 offset;

    private:
        friend ArchivedRecord<RallyPointInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields);
    };

    using RequestList = PooledList<ShipRequest, ListCapacity::kShipRequests, ShipRequest>;
    using FactoryList = EntityList;

    // What a build step posts when it completes a request.
    struct CompletionMessage {
        GameEventType type;
        std::u16string_view stringId;
    };
    static constexpr CompletionMessage kCapitalShipCreated{GameEventType::PlayerCapitalShipCreated,
                                                           u"IDS_GAMEMESSAGE_PLAYERCAPITALSHIPCREATED"};
    static constexpr CompletionMessage kFrigateCreated{GameEventType::PlayerFrigateCreated,
                                                       u"IDS_GAMEMESSAGE_PLAYERFRIGATECREATED"};
    // Seconds of one build step, run every 50 frames.
    static constexpr float kStepSeconds = 0.5f;
    static constexpr int32_t kStepPeriod = 50;

    explicit IShipBuilder(Entity& owner);
    IShipBuilder(const IShipBuilder&) = delete;
    IShipBuilder& operator=(const IShipBuilder&) = delete;
    virtual ~IShipBuilder();

    // --- The entity class's answers ---
    virtual float GetBuildTimeMultiplier() const { return 1.0f; }
    // Every ship the builder makes; nothing by default.
    virtual void OnShipSpawned(Entity& /*ship*/) {}
    // The orbit body's own factories of a kind: its children that are
    // ship-factory modules of the kind (a planet's), in child order; only
    // finished ones unless asked.
    virtual void CollectModuleFactories(FactoryList& factories, bool frigates, bool includeUnfinished);

    // --- Queries ---
    CanRequestShipStatus GetCanRequestCapitalShipStatus(EntityDefName& type, int32_t player, bool alreadyPaid,
                                                        bool postMessages, bool ignoreSlots, bool includePending);
    CanRequestShipStatus GetCanRequestFrigateStatus(EntityDefName& type, int32_t player, bool alreadyPaid,
                                                    bool postMessages, bool ignoreSlots, bool includePending);
    // For the capital ship when named, else the frigate, else 0; no flags.
    CanRequestShipStatus GetCanRequestNamedShipStatus(EntityDefName& frigate, EntityDefName& capitalShip,
                                                      int32_t player);
    static std::u16string_view GetCanRequestShipStatusStringID(CanRequestShipStatus status);
    // 0, 1, 2 or 9.
    CanRequestShipStatus GetFactoryStatus(bool frigates, int32_t player, bool alreadyPaid, bool postMessages);
    Price GetShipPrice(int32_t player, EntityDefName& frigate, EntityDefName& capitalShip, bool alreadyQueued,
                       bool includePending);
    // Seconds.
    float GetShipBuildTime(EntityDefName& frigate, EntityDefName& capitalShip, int32_t player);
    int32_t CountRequestsOfType(const EntityDefName& capitalShip, const EntityDefName& frigate, int32_t player,
                                bool includePending) const;
    // The player's capital-ship requests, or its frigate requests of the
    // race's frigate build page.
    int32_t CountPlayerShipRequests(bool capital, int32_t player, int32_t buildPage, bool includePending) const;
    // Of the player's first request of exactly those names; 0 for none.
    float GetRequestProgress(const EntityDefName& frigate, const EntityDefName& capitalShip, int32_t player) const;
    const RequestList& Requests() const { return requests_; }
    // The queued request at the address a factory keeps; null when none is
    // queued there any more.
    const ShipRequest* FindRequest(const void* request) const;
    float SlotsUsedByCapitalShips(int32_t player) const;
    float SlotsUsedByFrigates(int32_t player) const;
    const RallyPointInfo& GetRallyPoint(int32_t player) const;
    // The local player's rally marker.
    const ShipBuilderRallyMarker& RallyMarker() const { return rallyMarker_; }
    const DynamicVector<ShipBuilderFakeRequest>& PendingRequests() const { return pending_; }
    // The player's factories of a kind: its star bases that build frigates
    // at the body, then the body's modules when the player owns it.
    void CollectFactories(bool includeUnfinished, FactoryList& factories, int32_t player, bool frigates);
    void PrintDebugText(OpenedFile* file);

    // --- Changes ---
    void AddCapitalShipRequest(EntityDefName& type, int32_t player) { AddShipRequest(type, EntityDefName(), player); }
    void AddFrigateRequest(EntityDefName& type, int32_t player) { AddShipRequest(EntityDefName(), type, player); }
    // The player's last queued request of the type goes, refunded by its
    // progress.
    void RemoveCapitalShipRequest(EntityDefName& type, int32_t player) { RemoveShipRequest(type, EntityDefName(), player); }
    void RemoveFrigateRequest(EntityDefName& type, int32_t player) { RemoveShipRequest(EntityDefName(), type, player); }
    void AddFakeRequest(const EntityDefName& type, int32_t player, bool isAddition, bool isCapital);
    void RemoveFakeRequest(const EntityDefName& type, int32_t player, bool isAddition, bool isCapital);
    // A rally point is aimed at a place, or at nothing: a target of another
    // kind (a player, an ability) sets nothing, as only a place's leaving
    // clears a rally point.
    void SetRallyTarget(Entity* target, int32_t player);
    void SetRallyOffset(const Vector3& offset, int32_t player, Entity* target);
    // Every rally point aimed at an entity leaving the galaxy is cleared.
    void ClearRallyPointsTargeting(const Entity* entity);
    // After a load: a rally point aimed at no place is cleared, as only a
    // place's leaving clears the rally points aimed at it.
    void ForgetRallyPointsAtNoPlace();
    // After the orbit body changed owner: orders no factory serves go.
    void ValidateRequestsAfterOwnerChange();
    // One build step of one kind for every player.
    void UpdateShipRequests(float seconds, bool capital, const CompletionMessage& message);
    // Both kinds, capital ships first.
    void Update(float seconds);
    // A finished ship of the type for the player, at the launcher (or at a
    // factory, or around the body) and on its way to the rally point.
    Entity* SpawnShip(int32_t player, EntityDefName& type, Entity* launcher, bool directPlacement);
    void CancelAllRequestsOfKind(bool capital, int32_t player);
    // The slots the player's requests here hold, then its totals.
    void UpdateSlotsUsed(int32_t player);

private:
    friend ArchivedFacetState<IShipBuilder>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    CanRequestShipStatus GetCanRequestShipStatus(EntityDefName& type, bool capital, int32_t player, bool alreadyPaid,
                                                 bool postMessages, bool ignoreSlots, bool includePending);
    void AddShipRequest(const EntityDefName& capitalShip, const EntityDefName& frigate, int32_t player);
    void RemoveShipRequest(const EntityDefName& capitalShip, const EntityDefName& frigate, int32_t player);
    // Stops the factories building it, refunds and erases it; the next one.
    RequestList::Iterator CancelRequest(RequestList::Iterator request);
    bool MayProgress(ShipRequest& request, bool capital);
    void StepPlayer(int32_t player, float seconds, bool capital, const CompletionMessage& message);
    void CompleteRequest(ShipRequest& request, Entity* factory, const CompletionMessage& message);
    Entity* CreateShipEntity(int32_t player, EntityDefName& type);
    void PlaceShip(Entity& ship, int32_t player, Entity* launcher);
    void PlaceAroundOrbitBody(Entity& ship);
    void SendShipToRallyPoint(Entity& ship, Entity* launcher, bool directPlacement);
    Entity* PlayerEntity(int32_t player) const;
    IPlayer* PlayerFacetOf(int32_t player) const;
    ShipBuilderPlayer* ShipPlayerOf(int32_t player) const;
    Entity* Prototype(EntityDefName& type, int32_t player) const;
    bool OwnsOrbitBody(int32_t player) const;
    bool IsLocalPlayer(int32_t player) const;
    // The local player's marker moves to its rally point's target.
    void ShowLocalRallyPoint(int32_t player, const Vector3& offset);

    Entity& owner_;
    RequestList requests_;
    FloatPerNormalPlayerArray slotsUsedByCapitalShips_;
    FloatPerNormalPlayerArray slotsUsedByFrigates_;
    FixedArray<RallyPointInfo, kNormalPlayerCount> rallyPoints_;
    ShipBuilderRallyMarker rallyMarker_;
    DynamicVector<ShipBuilderFakeRequest> pending_;
};
// Read and Write are made in IShipBuilder.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IShipBuilder::ShipRequest)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IShipBuilder::RallyPointInfo)

} // namespace Tarv
