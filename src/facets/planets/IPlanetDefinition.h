#pragma once
// The planet part of a planet definition: up to five looks a planet of the
// type is given one of, its colours and cloud layer, the resource asteroids
// placed at it, health regeneration, its six upgrade paths, the chance of
// rings, whether it can be colonised and the planet type research refers
// to, its light under each skybox, the planet bonuses it always gets and
// those it may get, its ambient sound and whether it is drawn volcanic.
//
// Values the file may leave out (the volcanic flag, the resource set-up)
// start at false and 0.

#include "archive/ArchiveFields.h"
#include "archive/ArchivedName.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "facets/planets/PlanetResourceSetupInfo.h"
#include "facets/planets/PlanetUpgradeDef.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Color.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "media/scene/SkyboxScalars.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <cstdint>
#include <span>

namespace Tarv {

class IPlanetDefinition : public ArchivedRecord<IPlanetDefinition> {
public:
    static constexpr int32_t kMaxMeshInfos = 5;
    static constexpr int32_t kMaxSkyboxScalars = 10;

    // One look of the planet type.
    class MeshInfo final : public ArchivedRecord<MeshInfo> {
    public:
        FixedString<256> typeNameStringID;
        // The scene's asteroid and dust-cloud templates drawn around the
        // planet, by name.
        ArchivedName<256> asteroidTemplate;
        ArchivedName<256> dustCloudTemplate;
        FixedString<256> meshName;
        Color cloudColor;
        // The radius of a look without a mesh, which shows the particle
        // effect instead.
        float nullMeshRadius = 0.0f;
        ParticleSimulationDefinitionRef nullMeshParticleEffect;
        BrushRef hudIcon;
        BrushRef smallHudIcon;
        BrushRef infoCardIcon;
        BrushRef mainViewIcon;
        BrushRef undetectedMainViewIcon;
        BrushRef picture;

    private:
        friend ArchivedRecord<MeshInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"typeNameStringID", typeNameStringID);
            fields(u"asteroidTemplate", asteroidTemplate);
            fields(u"dustCloudTemplate", dustCloudTemplate);
            fields(u"meshName", meshName);
            fields(u"cloudColor", cloudColor);
            fields(u"nullMeshRadius", nullMeshRadius);
            fields(u"nullMeshParticleEffect", nullMeshParticleEffect);
            fields(u"hudIcon", hudIcon);
            fields(u"smallHudIcon", smallHudIcon);
            fields(u"infoCardIcon", infoCardIcon);
            fields(u"mainViewIcon", mainViewIcon);
            fields(u"undetectedMainViewIcon", undetectedMainViewIcon);
            fields(u"picture", picture);
        }
    };

    virtual ~IPlanetDefinition() = default;

    std::span<const SkyboxScalars> GetSkyboxScalars() const
    {
        return {skyboxScalars.Data(), static_cast<size_t>(skyboxScalars.Count())};
    }

    FixedVector<MeshInfo, kMaxMeshInfos> meshInfos;
    float minZoomDistanceMult = 1.0f;
    Color glowColor;
    Color ringColor;
    FixedString<256> cloudLayerTextureName;
    PlanetResourceSetupInfo planetResourceSetupInfo;
    bool isAsteroid = false;
    // Health points regained per second.
    float healthRegenRate = -1.0f;
    PlanetUpgradeDef planetUpgradeDef;
    // 0 to 1.
    float ringsChance = 0.0f;
    bool isColonizable = true;
    PlanetType planetTypeForResearch = PlanetType::Invalid;
    // By skybox lighting record.
    FixedVector<SkyboxScalars, kMaxSkyboxScalars> skyboxScalars;
    DynamicVector<EntityDefName, 1> requiredPlanetBonuses;
    DynamicVector<EntityDefName, 1> possibleRandomPlanetBonuses;
    SoundID ambienceSoundID;
    bool renderAsVolcanic = false;

private:
    friend ArchivedRecord<IPlanetDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"meshInfoCount", u"meshInfo", meshInfos);
        fields(u"minZoomDistanceMult", minZoomDistanceMult);
        fields(u"glowColor", glowColor);
        fields(u"ringColor", ringColor);
        fields(u"cloudLayerTextureName", cloudLayerTextureName);
        fields(u"planetResourceSetupInfo", planetResourceSetupInfo);
        fields(u"isAsteroid", isAsteroid);
        fields(u"healthRegenRate", healthRegenRate);
        fields(u"planetUpgradeDef", planetUpgradeDef);
        fields(u"ringsChance", ringsChance);
        fields(u"isColonizable", isColonizable);
        fields(u"planetTypeForResearch", planetTypeForResearch);
        fields(u"skyboxScalarsCount", u"skyboxScalars", skyboxScalars);
        fields(u"requiredPlanetBonusesCount", u"bonus", requiredPlanetBonuses);
        fields(u"possibleRandomPlanetBonusesCount", u"bonus", possibleRandomPlanetBonuses);
        fields(u"ambienceSoundID", ambienceSoundID);
        fields(u"renderAsVolcanic", renderAsVolcanic);
    }
};
// Read and Write are made in IPlanetDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IPlanetDefinition::MeshInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IPlanetDefinition)

} // namespace Tarv
