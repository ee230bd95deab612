#pragma once
// Coronas: glow sprites behind stars and planets, sized from their mesh
// radius, and the marker that fades in and out above a planet after it is
// colonised. Textures and sizes come from "Corona.coronadata"; the entity
// mesh renderer draws them in its star, planet and marker passes.

#include "archive/ArchiveFields.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class EntityMeshRenderer;
class FileTexture;

class CoronaSystem {
public:
    // The data file in the "GameInfo" folder.
    static constexpr std::u16string_view kFileName = u"Corona.coronadata";

    class CoronaInfo final : public ArchivedRecord<CoronaInfo> {
    public:
        FixedString<256> textureName;
        // The corona's size as a multiple of the mesh diameter.
        float radiusMultiplier = 0.0f;

    private:
        friend ArchivedRecord<CoronaInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"textureName", textureName);
            fields(u"radiusMultiplier", radiusMultiplier);
        }
    };

    class ColonizePlanetInfo final : public ArchivedRecord<ColonizePlanetInfo> {
    public:
        float solidDuration = 0.0f;
        float fadeInDuration = 0.0f;
        float fadeOutDuration = 0.0f;
        float size = 0.0f;
        float distanceOffset = 0.0f;

        // The marker's alpha t seconds after colonisation; 0 or less when
        // it is not shown.
        float Alpha(float t) const;

    private:
        friend ArchivedRecord<ColonizePlanetInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"solidDuration", solidDuration);
            fields(u"fadeInDuration", fadeInDuration);
            fields(u"fadeOutDuration", fadeOutDuration);
            fields(u"size", size);
            fields(u"distanceOffset", distanceOffset);
        }
    };

    CoronaSystem() = default;
    CoronaSystem(const CoronaSystem&) = delete;
    CoronaSystem& operator=(const CoronaSystem&) = delete;
    ~CoronaSystem() { Unload(); }

    // Reads "Corona.coronadata" (a missing file keeps the records) and
    // acquires the star and planet corona textures. False when the file
    // was not read.
    bool Load();
    void Unload();
    void Reload()
    {
        Unload();
        Load();
    }

    void DrawStarCoronas(EntityMeshRenderer& renderer);
    void DrawPlanetCoronas(EntityMeshRenderer& renderer);
    void DrawColonizeMarkers(EntityMeshRenderer& renderer);

    CoronaInfo starInfo;
    CoronaInfo planetInfo;
    ColonizePlanetInfo colonizePlanetInfo;
    FileTexture* starTexture = nullptr;
    FileTexture* planetTexture = nullptr;
};
// Read and Write are made in CoronaSystem.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(CoronaSystem::CoronaInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(CoronaSystem::ColonizePlanetInfo)

} // namespace Tarv
