#pragma once
// The player's definition: its one part, the race definition.

#include "entity/model/EntityDef.h"
#include "player/race/IPlayerDef.h"

namespace Tarv {

class PlayerDef final : public DefinedBy<PlayerDef> {
public:
    IPlayerDef* GetIPlayerDef() override { return &playerDefinition; }

    IPlayerDef playerDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(playerDefinition);
    }
};

} // namespace Tarv
