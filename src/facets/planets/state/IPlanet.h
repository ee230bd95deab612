#pragma once
// The planet facet: the part of a planet that lives through the game. It
// holds the planet's health and allegiance, its bombing and colonising
// state, reacts to every change of owner with the planet's messages, and
// steps every half second: the colonising timer, allegiance, the loss to
// culture, the loss to bombing, and, while owned, the resources, upgrades,
// ruin and health regeneration. The planet's other parts (resources,
// modules, bonuses, artifact, ruin, upgrade paths, culture) are reached
// through PlanetPartsCallback, which the planet entity answers.

#include "entity/model/EntityDefName.h"
#include "facets/FacetState.h"
#include "facets/planets/PlanetPartsCallback.h"
#include "foundation/Timer.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/text/FixedString.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "media/scene/AsteroidDef.h"
#include "media/scene/DustCloudsDef.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class Entity;
class IPlanetDefinition;
class PlanetFeatures;
class PlanetModules;
class PlanetUpgrade;

// Why a player may not colonise a planet; the tests run in the order 1, 2,
// 4, 5, 3, 6, 7.
enum class ColonizeStatus : int32_t {
    CanColonize = 0,
    NotColonizable = 1,
    Owned = 2,
    BeingColonized = 3,
    NoResearch = 4,
    HostileCulture = 5,
    PreventedByBuff = 6,
    PreventedByStarBase = 7,
};

class IPlanet : public ArchivedFacetState<IPlanet> {
public:
    static constexpr int32_t kBonusListCount = 2;
    // A change of owner by culture; any other is 0.
    static constexpr int32_t kReasonCulture = 1;
    // The module type of space mines, placed closer to the planet.
    static constexpr int32_t kSpaceMineModuleType = 18;

    IPlanet(Entity& owner, const IPlanetDefinition& definition, PlanetPartsCallback& parts);
    // A planet of an empty definition whose other parts answer as absent.
    explicit IPlanet(Entity& owner);
    IPlanet(const IPlanet&) = delete;
    IPlanet& operator=(const IPlanet&) = delete;
    // Gives the asteroids and dust clouds back to the program's definitions.
    virtual ~IPlanet();

    const IPlanetDefinition& GetPlanetDefinition() const { return definition_; }

    // The planet-bonus definition names of each of its two bonus lists.
    virtual std::span<EntityDefName> GetPlanetBonusDefNames(int32_t list) = 0;
    virtual int32_t GetArtifactLevelCount() const = 0;
    // Whether players may ever colonise the planet.
    virtual bool IsColonizable() const = 0;
    // The string identifier of the planet's type, as its look names it.
    virtual std::u16string_view GetTypeNameStringID() const = 0;
    // The distance from the centre to the surface along a direction in the
    // planet's own frame: where a ray from outside meets the mesh, else the
    // mesh radius (0 for none).
    virtual float GetSurfaceDistanceAlong(const Vector3& /*localDirection*/) const { return 0.0f; }
    // The bounding radius of the planet's mesh (0 for none).
    virtual float GetMeshRadius() const { return 0.0f; }
    // The planet's six upgrade paths and their build queue; null for a
    // planet without them.
    virtual PlanetUpgrade* GetPlanetUpgrade() { return nullptr; }
    // Its resources and population, bonuses, artifact and ruin countdowns.
    virtual PlanetFeatures* GetFeatures() { return nullptr; }
    // The modules at the planet; null where the planet keeps none.
    virtual PlanetModules* GetModules() { return nullptr; }

    // --- Queries ---
    float GetPopulation() const { return parts_.GetPopulation(); }
    float GetMaxPopulation() const { return parts_.GetMaxPopulation(); }
    float GetMaxHealth() const;
    float GetHealthFraction() const;
    float GetBaseAllegiance() const;
    float GetMaxAllegiance() const;
    float GetCultureAllegianceRate() const;
    float GetHealthRegenRate() const;
    bool IsRecentlyBombed(bool forHealth) const;
    // For the computer players: bombed lately, or an entity of the owner at
    // the planet (a child, or a module) in combat.
    bool IsInCombat() const;
    // No health left and no star base of the owner keeping the planet.
    bool IsDead() const;
    ColonizeStatus GetCanColonizeStatus(int32_t playerIndex, bool useKnowledge) const;
    bool HasColonizeResearch(int32_t playerIndex) const;
    Entity* GetOwnerHomePlanet() const;
    // The population on 0..350 mapped onto 0..20, truncated; 0 unowned.
    int32_t GetTrafficCount() const;
    // A random point on the planet's surface within the cone about the
    // direction, drawn from the synchronised stream.
    GalaxyPositionOffset GetRandomSurfaceOffset(const Vector3& direction, float coneAngle, bool useShieldRadius) const;
    // A random displacement along the planet's up axis, half as far for
    // space mines.
    Vector3 GetRandomAxisOffset(int32_t moduleType) const;

    // --- Operations ---
    // The half-second step.
    void Update(float dt);
    void TakeBombingDamage(Entity* bomber, float healthDamage, float populationDamage);
    // The under-attack notices of a hit that is no bombing (the debug
    // menu's damage); quiet while "Damage Disabled" is on.
    void NotifyUnderAttack() const;
    // Never above the most the planet holds.
    void AddPopulation(float amount) { parts_.AddPopulation(amount); }
    // The colonise action: the attempt the step completes after the time.
    void BeginColonizing(int32_t playerIndex, float timeUntilColonized);
    void Colonize(bool withModuleConstructor);
    // After the owner record has stored the new owner.
    void OnOwnerChanged(int32_t oldOwner, int32_t reason);
    // At galaxy set-up.
    void InitRandomAppearance();
    void ResetHealthAndAllegiance();
    void RemoveIncomingEntryVehicle(Entity* entity);
    void RemoveAllIncomingEntryVehicles();
    // After a load: what the saved list names that is no entry vehicle
    // leaves it.
    void FinishLoad();
    // The modules, then the entry vehicles on their way, leave with the
    // planet.
    void ReleaseWithPlanet();


    EntityList incomingEntryVehicles;
    bool hasBeenBombed = false;
    GameTimer hasBeenBombedTimer;
    int32_t lastBomberPlayerIndex = -1;
    GameTimer beingColonizedTimer;
    float timeUntilColonized = -1.0f;
    int32_t colonizingPlayerIndex = -1;
    float health = 0.0f;
    float allegiance = 0.0f;
    float allegianceRate = 0.0f;
    int32_t homePlanetDistance = -1;
    RealTimer colonizedTime;
    float lastTimePlayerOwnerChanged = -1.0f;
    bool hasRings = false;
    // The name the scenario gave the planet, by which its items find it as
    // the galaxy is generated. Not saved.
    FixedString<64> scenarioDesignName;
    // Where the main view's camera stood last frame and whether it stood
    // inside the planet's mesh, for what draws the planet from inside.
    // Presentation only: not saved, not summed.
    GalaxyPosition cameraPosition;
    bool cameraInside = false;
    // The scenery around the planet, built from a named template with the
    // presentation stream. Presentation only: not saved, not summed.
    AsteroidList asteroids;
    DustCloudList dustClouds;

private:
    friend ArchivedFacetState<IPlanet>;
    template <class Fields>
    void ArchiveState(Fields& fields);
    template <class Fields>
    void ArchivePart(Fields& fields, std::u16string_view label, PlanetPartsCallback::Part part);

    int32_t OwnerIndex() const;
    void SetOwner(int32_t playerIndex, int32_t reason);
    void CheckColonizeTimer();
    void UpdateAllegiance(float dt);
    void UpdateCultureLoss(float dt);
    void LoseToBombing();
    bool IsBombedWithin(float seconds) const;
    bool ShouldAllegianceDecay(float culture, float base, float max, bool& clampToBase) const;
    void PostOwnerChangeMessages(int32_t oldOwner, int32_t reason) const;
    void PostBombingMessages() const;

    Entity& owner_;
    const IPlanetDefinition& definition_;
    PlanetPartsCallback& parts_;
};

// The number of elements of the path the player's ships would take from
// the entity's orbit body to the target; -1 without the entity or a path.
int32_t GetJumpCountBetween(Entity* from, int32_t playerIndex, Entity* to);
// The entity while it is a planet in space, else null: what a link to a
// target planet reads as.
Entity* PlanetInSpaceOrNull(Entity* entity);

} // namespace Tarv
