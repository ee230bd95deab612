#pragma once
// The player facet.

#include <cstdint>

namespace Tarv {

class EntitySystem;
class PlayerCombat;
class PlayerQueries;
class ResearchPrerequisites;
// facets/production/ResearchEnums.h
enum class ResearchFloatModifier : int32_t;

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
    // The player's current total of a research float modifier.
    virtual float GetResearchFloatModifier(ResearchFloatModifier modifier) const = 0;
    // Whether the player's research has every level the list asks for.
    virtual bool ArePrerequisitesMet(const ResearchPrerequisites& prerequisites) const = 0;
    // What movement, hyperspace, the path finder and the sensors ask of the
    // player (facets/PlayerQueries.h); null where a player cannot answer.
    virtual PlayerQueries* GetQueries() { return nullptr; }
    virtual const PlayerQueries* GetQueries() const { return nullptr; }
    // What the damage facet asks of the player (facets/PlayerCombat.h);
    // null where a player cannot answer.
    virtual PlayerCombat* GetCombat() { return nullptr; }
};

} // namespace Tarv
