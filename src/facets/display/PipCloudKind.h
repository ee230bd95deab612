#pragma once
// Which of a container's four pip clouds an entity joins: its planets, its
// modules, the local player's and friends' ships, or enemy ships; none
// for the dead, the unowned, cargo and module-constructor frigates, and
// (when asked) ships between orbit bodies.
//
// Two answers belong to facets still to come (a squad's launcher, an
// active module constructor); the entity layer answers them through
// PipCloudKindCallback, and without one both are "no".

#include "entity/model/DefinitionEnums.h"

#include <cstdint>

namespace Tarv {

class Entity;

class PipCloudKindCallback {
public:
    // A squad launched from a planet module or a star base.
    virtual bool IsSquadOfModuleOrStarBase(const Entity& squad) const = 0;
    // A ship whose module-constructor facet is active.
    virtual bool IsActiveModuleConstructor(const Entity& ship) const = 0;

protected:
    ~PipCloudKindCallback() = default;
};

// Installs the answerer (null: none) and returns the previous one.
PipCloudKindCallback* SetPipCloudKindCallback(PipCloudKindCallback* callback);

// Invalid for an entity of no kind. The owner is the one the galaxy's
// local player sees; friends are the players its alliance treats as
// friendly.
PipCloudType GetPipCloudKind(const Entity* entity, bool outsideHyperspaceOnly);

// The owner's player index as the galaxy's local player sees it; -1 for
// none or an entity no player can own.
int32_t GetPresentedOwnerIndex(const Entity& entity);

// Whether the local player of the entity's galaxy is the player or treats
// it as friendly; false without a local player.
bool IsLocalPlayerFriendlyTo(const Entity& entity, int32_t playerIndex);

} // namespace Tarv
