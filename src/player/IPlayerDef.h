#pragma once
// The race definition: the one part of a player definition (flags, build
// pages, data blocks, research fields, theme and picture groups). None of
// its fields is read in this build, so the entity class table gives the
// player type no definition class and player files are refused rather than
// converted without their fields.

#include "archive/ArchiveFields.h"

namespace Tarv {

class IPlayerDef : public EmptyRecord<> {
public:
    virtual ~IPlayerDef() = default;
};

} // namespace Tarv
