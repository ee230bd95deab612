/*
 * Fills the shared trail timing and spacing by field name from a data file, and hands out the
 * single instance, made on first use, that trail code consults while stepping.
 */
#include "particles/effects/ExhaustTrailDef.h"

#include "media/scene/SceneDataFile.h"

namespace Tarv {

bool LoadExhaustTrailDef(ExhaustTrailDef& def)
{
    return ReadSceneDataFile(
        ExhaustTrailDef::kFileName,
        [&def](Archive& archive) {
            archive.ReadFloat(u"segmentLifeTime", def.segmentLifeTime);
            archive.ReadFloat(u"segmentMaxLength", def.segmentMaxLength);
            archive.ReadFloat(u"segmentMaxAngle", def.segmentMaxAngle);
        },
        true);
}

ExhaustTrailDef& GetExhaustTrailDef()
{
    static ExhaustTrailDef def;
    return def;
}

} // namespace Tarv
