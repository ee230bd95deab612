#pragma once
// What the culture rules ask of the layers that keep the players' star
// bases at an orbit body and their upgrades. The galaxy installs the
// answerer; until then a body has no star bases.

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class CultureSourceCallback {
public:
    virtual ~CultureSourceCallback() = default;

    // The player's star bases at the body, in the order it counts them;
    // null for none.
    virtual const EntityList* GetOwnedStarBases(const Entity& /*body*/, int32_t /*playerIndex*/) const
    {
        return nullptr;
    }
    // The star base's "CultureSpreadRate" over its upgrades' current stages.
    virtual float GetStarBaseCultureSpreadRate(const Entity& /*starBase*/) const { return 0.0f; }
};

CultureSourceCallback& GetCultureSources();
// Null installs none; answers the previous one.
CultureSourceCallback* SetCultureSourceCallback(CultureSourceCallback* callback);

} // namespace Tarv
