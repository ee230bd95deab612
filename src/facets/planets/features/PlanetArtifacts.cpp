/*
 * Ties a planet's artifact to the research of the players who reach it. A player's stage at the
 * planet, supplied by the host, is compared with the artifact's level to decide whether the
 * artifact counts for that player. Discovery and changes of owner both go through ApplyToPlayer
 * and then RecomputeResearch, in that order, so the modifiers are worked out from the new
 * ownership. Discovery also posts an event and raises a flag that is saved with the artifact.
 */
#include "facets/planets/features/PlanetArtifacts.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/PlayerLookup.h"
#include "facets/PlayerMiscStat.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/planets/features/PlanetFeatureHost.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "files/StringSystem.h"
#include "foundation/CheckSum.h"
#include "foundation/text/Format.h"

namespace Tarv {

namespace {

// An empty subject name selects the text with a single placeholder, for the planet; otherwise the
// subject's name fills the first of two. The string behind the id has to match.
void PostArtifactEvent(GameEventType type, std::u16string_view id, std::u16string_view subjectName, Entity& planet)
{
    // Planets are named as empty until entities have display names.
    const std::u16string text =
        subjectName.empty()
            ? FormatStringChecked(GetStringSystem().GetString(id), u"%s", u"")
            : FormatStringChecked(GetStringSystem().GetString(id), u"%s%s", GetStringSystem().GetString(subjectName), u"");
    PostGameEvent(GameEvent::ConstructWithFocusEntity(type, text, &planet));
}

} // namespace

// Stores the artifact without touching any player's research or the discovered flag;
// OnOwnerChanged and TryDiscover do that.
void PlanetArtifacts::SetArtifact(std::u16string_view definitionName, int32_t level)
{
    artifactDefName = EntityDefName(definitionName);
    artifactDefName.Resolve();
    artifactLevel = level;
}

bool PlanetArtifacts::IsActiveForPlayer(int32_t playerIndex) const
{
    if (playerIndex == -1 || !artifactDefName.IsSet())
        return false;
    // Reaching the level or passing it both count: level 2 is active at stages 2 and 3 but not at
    // 1.
    return host_.GetHighestArtifactLevelStage(playerIndex) >= artifactLevel;
}

void PlanetArtifacts::ApplyToPlayer(int32_t playerIndex, bool add)
{
    // The stage is checked for removal too, so taking an artifact away does nothing once the
    // player's stage has fallen below the level.
    if (!IsActiveForPlayer(playerIndex))
        return;
    IPlayer* player = GetPlayerAtIndex(host_.GetPlanetEntity(), playerIndex);
    Entity* subject = player ? player->FindResearchSubject(artifactDefName) : nullptr;
    if (IResearchSubject* facet = subject ? subject->GetIResearchSubject() : nullptr)
        facet->ChangeArtifactOwnership(add);
}

void PlanetArtifacts::RecomputeResearch(int32_t playerIndex)
{
    if (IPlayer* player = GetPlayerAtIndex(host_.GetPlanetEntity(), playerIndex)) {
        player->RecomputeResearchModifiers(false);
        player->RecomputeResearchModifiers(true);
    }
}

void PlanetArtifacts::OnOwnerChanged(int32_t oldOwner, int32_t newOwner)
{
    // The old owner gives the artifact up before the new one receives it; -1 on either side means
    // no owner and skips that half.
    if (oldOwner != -1) {
        ApplyToPlayer(oldOwner, false);
        RecomputeResearch(oldOwner);
    }
    if (newOwner != -1) {
        ApplyToPlayer(newOwner, true);
        RecomputeResearch(newOwner);
    }
}

bool PlanetArtifacts::TryDiscover(int32_t playerIndex, bool force)
{
    if (!artifactDefName.IsSet())
        return false;
    // Equality, not "at least": level 2 is found at stage 2, while a call at stage 3 finds nothing
    // unless forced. Forcing skips only this test, as ApplyToPlayer still makes its own stage
    // check.
    if (!force && host_.GetHighestArtifactLevelStage(playerIndex) != artifactLevel)
        return false;
    ApplyToPlayer(playerIndex, true);
    RecomputeResearch(playerIndex);
    NotifyDiscovered(playerIndex);
    Entity& planet = host_.GetPlanetEntity();
    // The statistic goes to the planet's owner, who need not be the player passed in.
    if (IPlayer* owner = GetPlayerAtIndex(planet, host_.GetPlanetOwnerIndex()))
        owner->AddMiscStat(static_cast<int32_t>(PlayerMiscStat::ArtifactResearchUpgradesDone), 1.0f);
    // Set after NotifyDiscovered, which reads the flag to tell a first discovery from a later one.
    hasArtifactBeenDiscoveredByAnyPlayer = true;
    return true;
}

void PlanetArtifacts::NotifyDiscovered(int32_t playerIndex)
{
    EntityDefCallback* definitions = GetEntityDefCallback();
    // The name comes from the definition's prototype, so the player needs no research subject of
    // their own; without a prototype no event is posted.
    Entity* prototype = definitions ? definitions->GetPrototypeEntity(artifactDefName, -1) : nullptr;
    const IResearchSubject* subject = prototype ? prototype->GetIResearchSubject() : nullptr;
    if (!subject)
        return;
    Entity& planet = host_.GetPlanetEntity();
    const int32_t local = planet.galaxy ? planet.galaxy->GetLocalPlayerIndex() : -1;
    // The local player's own discovery is always announced by name. Another player's is announced
    // once, without the artifact's name.
    if (playerIndex != -1 && playerIndex == local)
        PostArtifactEvent(GameEventType::ArtifactDiscovered, u"IDS_GAMEMESSAGE_ARTIFACTDISCOVERED",
                          subject->GetDefinition().nameStringID.View(), planet);
    else if (!hasArtifactBeenDiscoveredByAnyPlayer)
        PostArtifactEvent(GameEventType::ArtifactDiscoveredOther, u"IDS_GAMEMESSAGE_ARTIFACTDISCOVEREDOTHER", {},
                          planet);
}

template <class Fields>
void PlanetArtifacts::ArchiveFields(Fields& fields)
{
    fields(u"artifactDefName", artifactDefName);
    fields(u"artifactLevel", artifactLevel);
    fields(u"hasArtifactBeenDiscoveredByAnyPlayer", hasArtifactBeenDiscoveredByAnyPlayer);
    if constexpr (Fields::kReading) {
        // Saved state is outside data: a level no path reaches means none.
        if (artifactLevel < -1)
            artifactLevel = -1;
        // Reading has replaced the name, so it is resolved again as in SetArtifact.
        artifactDefName.Resolve();
    }
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlanetArtifacts)

} // namespace Tarv
