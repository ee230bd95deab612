/*
 * Reads the explosion groups into one shared list and finds them by name. Load appends to the list
 * while Reload replaces it, and both raise the generation whenever groups already held may move or
 * vanish, so that cached references look them up again.
 */
#include "particles/effects/ExplosionData.h"

#include "media/scene/SceneDataFile.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(ExplosionEffectDefGroup)

void ExplosionEffectDef::SubExplosionDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"type", type);
    fields(u"playTime", playTime);
    fields(u"cameraShakeMaxSize", cameraShakeMaxSize);
    fields(u"cameraShakeStrength", cameraShakeStrength);
    fields(u"cameraShakeDuration", cameraShakeDuration);
    // Only sounds and effects say more.
    if (type != SubExplosionType::Sound && type != SubExplosionType::Effect)
        return;
    fields(u"location", location);
    fields(u"particleSystemName", particleSystemName);
    fields(u"explosionSounds", explosionSounds);
}

void ExplosionEffectDef::Read(Archive& archive)
{
    FieldReader fields(archive);
    fields(u"totalPlayTime", totalPlayTime);
    fields(u"makeMeshInvisibleTime", makeMeshInvisibleTime);
    fields(u"subExplosionCount", u"subExplosion", subExplosions);
}

bool ExplosionData::Load()
{
    return ReadSceneDataFile(
        kFileName,
        [this](Archive& archive) {
            // Groups move as the list grows: references find theirs again.
            if (!groups.IsEmpty())
                ++generation;
            // Read into a list of its own and then appended, so earlier groups stay in front and
            // win in FindGroup when a name occurs twice.
            DynamicVector<ExplosionEffectDefGroup, 1> read;
            const FieldReader fields(archive);
            fields(u"explosionEffectGroupCount", u"explosionEffectGroup", read);
            for (const ExplosionEffectDefGroup& group : read)
                groups.PushBack(group);
        },
        true);
}

bool ExplosionData::Reload()
{
    // Raised before the groups go, so references are renewed even if the file cannot be read. Load
    // then sees an empty list and does not raise it again.
    ++generation;
    groups.Clear();
    return Load();
}

ExplosionEffectDefGroup* ExplosionData::FindGroup(std::u16string_view name)
{
    for (ExplosionEffectDefGroup& group : groups) {
        // The pointer leads into the list and is good only until the generation changes.
        if (group.groupName.View() == name)
            return &group;
    }
    return nullptr;
}

ExplosionData& GetExplosionData()
{
    static ExplosionData data;
    return data;
}

} // namespace Tarv
