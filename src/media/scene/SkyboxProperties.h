#pragma once
// How the scene is lit while one skybox mesh is shown: diffuse and ambient
// light for the lit and the dark side, specular light, the tint of dust
// clouds, the three far-star icon cloud textures and an environment cube
// map. Records are read from "SkyBoxProperties.skyboxbackdropdata" and
// matched to a skybox mesh by its exact name. A record not yet read lights
// in opaque white and has no place in the list.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/Color.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

class FileCubeTexture;
class FileTexture;

class SkyboxProperties final : public ArchivedRecord<SkyboxProperties> {
public:
    static constexpr int32_t kCloudTextureCount = 3;

    SkyboxProperties();

    // Takes the textures the names give; ReleaseTextures gives them back.
    void AcquireTextures();
    void ReleaseTextures();

    FixedString<256> meshName;
    Color diffuseLiteColor;
    Color diffuseDarkColor;
    Color ambientLiteColor;
    Color ambientDarkColor;
    Color specularColor;
    Color dustCloudColor;
    // Written as a count of 3 and three names; further stored names are
    // reported and dropped.
    FixedArray<FixedString<256>, kCloudTextureCount> textureNames;
    FixedString<256> environmentMapName;

    // Its place in the loaded list; -1 until the list takes it.
    int32_t index = -1;
    // Not owned: the skybox renderer acquires and releases them.
    FixedArray<FileTexture*, kCloudTextureCount> cloudTextures;
    FileCubeTexture* environmentMap = nullptr;

private:
    friend ArchivedRecord<SkyboxProperties>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"meshName", meshName);
        fields(u"diffuseLiteColor", diffuseLiteColor);
        fields(u"diffuseDarkColor", diffuseDarkColor);
        fields(u"ambientLiteColor", ambientLiteColor);
        fields(u"ambientDarkColor", ambientDarkColor);
        fields(u"specularColor", specularColor);
        fields(u"dustCloudColor", dustCloudColor);
        fields(u"numFarStarIconCloudTextureNames", u"textureName", textureNames);
        fields(u"environmentMapName", environmentMapName);
    }
};

} // namespace Tarv
