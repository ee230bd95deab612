#pragma once
// The quest facet: one demand a computer player (the sender) made of
// another player (the receiver), with what is still owed of it. Its
// quest manager passes it the happenings that count (resources given,
// entities destroyed, planets bombed) and the end of its time; it
// completes once, by success or failure, moving the sender's happiness
// toward the receiver and, on success, paying the receiver its reward.

#include "facets/FacetState.h"
#include "facets/Price.h"
#include "player/race/UIBrushType.h"

#include <cstdint>

namespace Tarv {

class Brush;
class Entity;
class IQuestDefinition;
class PlayerFacet;

class IQuest : public ArchivedFacetState<IQuest> {
public:
    IQuest(Entity& owner, const IQuestDefinition& definition) : owner_(owner), definition_(definition) {}
    IQuest(const IQuest&) = delete;
    IQuest& operator=(const IQuest&) = delete;
    virtual ~IQuest() = default;

    // duration + startTime - the game time now; may be negative.
    float GetTimeRemaining() const;
    // The definition's change, scaled by one plus the receiver's research
    // adjustment; 0 when that factor is not above 0.
    float GetHappinessChangeForSuccess() const;
    float GetHappinessChangeForFailure() const;
    // What remains, rounded, as "%d": of a give-resources quest the first
    // demanded resource, else the kills; null for a quest of no kind or a
    // give-resources quest that demands nothing. The text lives until the
    // next call.
    const char16_t* GetRemainingText() const;
    // The kind of brush that shows the quest: of a give-resources quest the
    // resource icon of the last demanded resource, else the icon of its
    // kind; Invalid for a quest of no kind or one that demands nothing.
    UIBrushType GetIconKind() const;
    // That brush of the local player's race; null for Invalid.
    Brush* GetIcon() const;
    // The localised text of the definition's description.
    const char16_t* GetDescription() const;

    // Progress. Resources given by a player to the sender.
    void OnResourcesGiven(const Price& price, int32_t givingPlayerIndex);
    // An entity destroyed by a player.
    void OnEntityDestroyed(const Entity& entity, int32_t destroyingPlayerIndex);
    // A planet of the owner bombed by a player.
    void OnPlanetBombed(int32_t planetOwnerIndex, int32_t bomberPlayerIndex);
    // Once only: moves the sender's happiness, pays the reward, tells the
    // local receiver and counts the outcome in the receiver's statistics.
    void Complete(bool success);

    const IQuestDefinition& Definition() const { return definition_; }
    Entity& Owner() const { return owner_; }

    bool isDone = false;
    int32_t senderPlayerIndex = -1;
    int32_t receiverPlayerIndex = -1;
    float startTime = 0.0f;
    int32_t targetPlayerIndex = -1;
    Price priceRemaining;
    float valueToKillRemaining = 0.0f;

private:
    friend ArchivedFacetState<IQuest>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    PlayerFacet* PlayerAt(int32_t playerIndex) const;
    float ScaledHappinessChange(float change, bool success) const;
    bool IsKillCounted(const Entity& entity) const;

    Entity& owner_;
    const IQuestDefinition& definition_;
};

} // namespace Tarv
