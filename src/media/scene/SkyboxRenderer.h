#pragma once
// The backdrop of the galaxy view: a large mesh drawn around the camera and
// a shared mesh of background stars. Each skybox mesh has a lighting record
// (SkyboxProperties.h) that tells the rest of the scene how to light itself
// while it is shown.
//
// Normally the skybox of the star that owns the camera is shown. A skybox
// chosen by name (by the tutorial, the debug menu, the screenshot series or
// a saved state) replaces it for the whole galaxy while its mesh is found,
// until another name is chosen or the renderer shuts down.

#include "archive/Archivable.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/math/Color.h"
#include "foundation/math/Matrix3.h"
#include "foundation/text/FixedString.h"
#include "media/scene/SkyboxProperties.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class FileCubeTexture;
class Mesh;

class SkyboxRenderer final : public Archivable {
public:
    // The property files in the "GameInfo" folder.
    static constexpr std::u16string_view kStarsFileName = u"SkyBoxProperties.skyboxstarsdata";
    static constexpr std::u16string_view kBackdropFileName = u"SkyBoxProperties.skyboxbackdropdata";

    SkyboxRenderer();
    SkyboxRenderer(const SkyboxRenderer&) = delete;
    SkyboxRenderer& operator=(const SkyboxRenderer&) = delete;
    ~SkyboxRenderer() { Shutdown(); }

    // Its saved state: the chosen name under "meshName"; reading it
    // chooses that skybox.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // Reads the stars file, takes the stars mesh, reads the manifest and the
    // lighting records.
    void Initialize();
    void Shutdown();
    // Reads the stars and backdrop files again (the stars mesh is kept),
    // finds the chosen record again and has every star refresh its own.
    void ReloadProperties();

    // Chooses the skybox of that mesh name for the whole galaxy; an empty
    // name, or one whose mesh is not found, returns to the stars' skyboxes.
    // Gives the chosen lighting record, or null.
    const SkyboxProperties* SelectByName(std::u16string_view name);
    // The manifest's next skybox after the one shown, announced in the chat.
    void SelectNext();
    // The first record of exactly that mesh name, else null.
    const SkyboxProperties* FindProperties(std::u16string_view meshName) const;

    // The stars mesh and the skybox shown, first of the scene's drawing.
    void Draw(bool bloomPass);

    // The star whose skybox applies for a camera; null when none does.
    Entity* GetSkyboxStar(int32_t camera) const;
    // The lighting record that applies for a camera; null when none does.
    const SkyboxProperties* GetProperties(int32_t camera) const;
    // The applying record's colours, opaque white without one.
    Color GetDiffuseLiteColor(int32_t camera) const;
    Color GetDiffuseDarkColor(int32_t camera) const;
    Color GetAmbientLiteColor(int32_t camera) const;
    Color GetAmbientDarkColor(int32_t camera) const;
    Color GetSpecularColor(int32_t camera) const;
    Color GetDustCloudColor() const;
    int32_t GetPropertiesIndex(int32_t camera) const;
    FileCubeTexture* GetEnvironmentMap(int32_t camera) const;

    DynamicVector<FixedString<260>> manifestNames;
    FixedString<260> chosenName;
    FixedString<256> starsMeshName;
    Mesh* starsMesh = nullptr;
    Mesh* chosenMesh = nullptr;
    DynamicVector<SkyboxProperties, 0> properties;
    Matrix3 orientation = IdentityMatrix3();
    const SkyboxProperties* chosenProperties = nullptr;
    // What the skybox effect scales its colour by and the brightness it
    // keeps; the owner of the post-process sets them.
    float colorMultiplier = 1.0f;
    float intensityThreshold = 0.0f;

private:
    void ReadStarsFile();
    void ReadManifest();
    void ReadBackdropFile();
    void ClearProperties();
    void ReleaseChosenMesh();
    void DrawMesh(Mesh* mesh, bool bloomPass);
    int32_t ManifestIndex(std::u16string_view name) const;
};

// The one skybox renderer.
SkyboxRenderer& GetSkyboxRenderer();

} // namespace Tarv
