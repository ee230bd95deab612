#pragma once
// The definition part of planets and stars as orbit bodies: the radius
// ships move in, the distance jumps end at (which also bounds placement),
// whether the body is a wormhole, and how many star bases and space mines
// one player may have there.

#include "archive/ArchiveFields.h"

#include <cstdint>

namespace Tarv {

class IOrbitBodyDefinition : public ArchivedRecord<IOrbitBodyDefinition> {
public:
    virtual ~IOrbitBodyDefinition() = default;

    float moveAreaRadius = -1.0f;
    float hyperspaceExitRadius = -1.0f;
    bool isWormhole = false;
    int32_t maxStarBaseCountPerPlayer = 0;
    int32_t maxSpaceMineCountPerPlayer = 0;

private:
    friend ArchivedRecord<IOrbitBodyDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"moveAreaRadius", moveAreaRadius);
        fields(u"hyperspaceExitRadius", hyperspaceExitRadius);
        fields(u"isWormhole", isWormhole);
        fields(u"maxStarBaseCountPerPlayer", maxStarBaseCountPerPlayer);
        fields(u"maxSpaceMineCountPerPlayer", maxSpaceMineCountPerPlayer);
    }
};

} // namespace Tarv
