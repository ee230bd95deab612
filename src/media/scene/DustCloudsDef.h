#pragma once
// Dust clouds: clumps of additive sprites floating around a planet. Named
// templates say how many clumps to make, how far out and with which
// textures; each planet builds its clouds from its type's template with a
// random stream, so the same stream state gives the same clouds. A planet
// holds at most four clouds (one per texture) of at most 200 particles;
// they fade out with the camera's distance and take their tint from the
// skybox lighting that applies.
//
// The definition owns the particle pool, whose capacity is the setting
// "MaxDustCloudParticleCount"; particles past the pool or a full cloud are
// not made, though their random values are drawn all the same. A clump's
// instance count and each instance's particle count are taken at most as
// the particles a planet's clouds hold (800).

#include "archive/ArchiveFields.h"
#include "foundation/RandomStream.h"
#include "foundation/containers/BoundedPool.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Vector3.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class FileTexture;
struct SceneCamera;

class DustCloudTextureGroup final : public ArchivedRecord<DustCloudTextureGroup> {
public:
    FixedString<256> name;
    DynamicVector<FixedString<256>> textureNames;

private:
    friend ArchivedRecord<DustCloudTextureGroup>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"name", name);
        fields(u"textureNameCount", u"textureName", textureNames);
    }
};
// Read and Write are made in DustCloudsDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(DustCloudTextureGroup)

class DustCloudClumpTemplate final : public ArchivedRecord<DustCloudClumpTemplate> {
public:
    int32_t instanceCount = 0;
    FixedString<256> textureGroupName;
    float minDistance = 0.0f; // planet distance scales beyond the radius
    float maxDistance = 0.0f;
    float radius = 0.0f;
    float minParticleWidth = 0.0f;
    float maxParticleWidth = 0.0f;
    int32_t minParticles = 0;
    int32_t maxParticles = 0;

private:
    friend ArchivedRecord<DustCloudClumpTemplate>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"instanceCount", instanceCount);
        fields(u"textureGroupName", textureGroupName);
        fields(u"minDistance", minDistance);
        fields(u"maxDistance", maxDistance);
        fields(u"radius", radius);
        fields(u"minParticleWidth", minParticleWidth);
        fields(u"maxParticleWidth", maxParticleWidth);
        fields(u"minParticles", minParticles);
        fields(u"maxParticles", maxParticles);
    }
};

class DustCloudTemplate final : public ArchivedRecord<DustCloudTemplate> {
public:
    FixedString<256> name;
    DynamicVector<DustCloudClumpTemplate, 1> clumps;

private:
    friend ArchivedRecord<DustCloudTemplate>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"name", name);
        fields(u"clumpCount", u"clump", clumps);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(DustCloudTemplate)

struct DustParticle {
    Vector3 offset; // from the planet centre
    float size = 0.0f;
    float rotation = 0.0f; // radians about the view axis
};

struct DustCloud {
    static constexpr int32_t kMaxParticles = 200;

    FileTexture* texture = nullptr;
    // The name the texture was acquired by; clouds are shared by it.
    FixedString<256> textureName;
    FixedVector<DustParticle*, kMaxParticles> particles;
};

// A planet's clouds, held by its planet facet.
struct DustCloudList {
    static constexpr int32_t kMaxClouds = 4;

    int32_t count = 0;
    FixedArray<DustCloud, kMaxClouds> clouds;
};

class DustCloudsDef {
public:
    // The data file in the "GameInfo" folder.
    static constexpr std::u16string_view kFileName = u"DustCloudsDef.renderingDef";

    DustCloudsDef() = default;
    DustCloudsDef(const DustCloudsDef&) = delete;
    DustCloudsDef& operator=(const DustCloudsDef&) = delete;
    ~DustCloudsDef();

    // Reads "DustCloudsDef.renderingDef"; a missing file leaves the
    // definition as it was. False when the file was not read.
    bool Load();
    // Makes the particle pool with room for capacity particles; 0 or less
    // makes none, and then no particle is ever made. Clouds are cleared
    // first: no particle may be out of the pool it replaces.
    void InitPool(int32_t capacity);
    // Whether a pool with room for a particle was made.
    bool HasPool() const { return pool_.Capacity() > 0; }

    const DustCloudTemplate* FindDustCloudTemplate(std::u16string_view name) const;
    const DustCloudTextureGroup* FindDustCloudTextureGroup(std::u16string_view name) const;

    // Clears the list and builds it from the template around the planet.
    void BuildDustClouds(DustCloudList& list, RandomStream& random, std::u16string_view templateName,
                         const Entity& planet);
    // Releases the cloud's texture and gives its particles back.
    void ClearDustCloud(DustCloud& cloud);
    void ClearDustClouds(DustCloudList& list);
    // One additive sprite batch per cloud, faded by the camera's distance.
    void DrawDustClouds(const Entity& planet, const DustCloudList& list, const SceneCamera& camera) const;

    float fullVisibilityDistance = 0.0f;
    float fullAlphaDistance = 0.0f;
    DynamicVector<DustCloudTextureGroup, 1> textureGroups;
    DynamicVector<DustCloudTemplate, 1> templates;

private:
    void BuildClump(const DustCloudClumpTemplate& clump, const DustCloudTextureGroup& group, DustCloudList& list,
                    RandomStream& random, float radius, float distanceScale);

    BoundedPool<DustParticle> pool_;
};

// The program's dust-cloud definition, whose pool the planets' clouds are
// taken from.
DustCloudsDef& GetDustCloudsDef();

} // namespace Tarv
