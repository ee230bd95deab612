/*
 * Decides which skybox applies, draws it and hands its lighting record to the rest of the scene. A
 * skybox chosen by name wins while its mesh is held; otherwise the star found for the camera
 * supplies both mesh and record. The chosen record is a pointer into the list of loaded records,
 * so whatever empties that list must drop the pointer or find it again. Textures belong to the
 * records in the list and meshes to the renderer, and Shutdown gives both back.
 */
#include "media/scene/SkyboxRenderer.h"

#include "archive/CountedArrayField.h"
#include "files/OpenedFile.h"
#include "foundation/math/Matrix4.h"
#include "foundation/text/Format.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/PipelineEffectSystem.h"
#include "media/render/TextureSystem.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneDataFile.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SceneGameCallback.h"

#include <initializer_list>

namespace Tarv {

namespace {

// Skybox meshes bring no textures of their own choosing.
constexpr MeshLoadOptions kSkyboxMeshOptions{false, false, -1, -1, -1};

// Skybox names come from data files and saved games: file names in the
// data folders, never paths.
Mesh* AcquireSkyboxMesh(std::u16string_view name)
{
    return name.empty() ? nullptr : GetMeshSystem().GetMesh(kSkyboxMeshOptions, name, MeshSource::DataFoldersOnly);
}

// A star's skybox mesh and lighting record; empty for anything else.
SceneStar DescribeStar(const Entity* star)
{
    SceneStar description;
    if (star)
        GetSceneEntities().GetStar(*star, description);
    return description;
}

float DistanceBetween(const GalaxyPosition& a, const GalaxyPosition& b)
{
    return Vector3Length(a.GetOffsetTo(b));
}

} // namespace

// Covers the six colours a record can be asked for, so a field the file leaves untouched still
// lights in white.
SkyboxProperties::SkyboxProperties()
{
    for (Color* colour : {&diffuseLiteColor, &diffuseDarkColor, &ambientLiteColor, &ambientDarkColor, &specularColor,
                          &dustCloudColor}) {
        colour->SetToNamedColor(NamedColor::White);
        colour->alpha = 1.0f;
    }
}

// Overwrites the pointers without releasing them, so a record that already holds textures must go
// through ReleaseTextures first. An empty name gives a null pointer without asking the texture
// system.
void SkyboxProperties::AcquireTextures()
{
    for (int32_t i = 0; i < kCloudTextureCount; ++i) {
        cloudTextures[i] = textureNames[i].IsEmpty()
                               ? nullptr
                               : GetTextureSystem().AcquireTexture(true, textureNames[i].View(), -1);
    }
    environmentMap =
        environmentMapName.IsEmpty() ? nullptr : GetTextureSystem().AcquireCubeTexture(environmentMapName.View());
}

void SkyboxProperties::ReleaseTextures()
{
    for (FileTexture*& texture : cloudTextures) {
        GetTextureSystem().ReleaseFileTexture(texture);
        // The reference in the array is set to null, so a second release cannot give the same
        // texture back twice.
        texture = nullptr;
    }
    GetTextureSystem().ReleaseCubeTexture(environmentMap);
    environmentMap = nullptr;
}

SkyboxRenderer::SkyboxRenderer()
{
    // The systems it gives meshes and textures back to outlive it.
    GetMeshSystem();
    GetTextureSystem();
}

void SkyboxRenderer::Read(Archive& archive)
{
    FixedString<256> name;
    archive.ReadString(u"meshName", name.Buffer().text, name.kCapacity);
    // Goes through SelectByName so that mesh and record follow the name; a saved empty name brings
    // the stars' own skyboxes back.
    SelectByName(name.View());
}

void SkyboxRenderer::Write(Archive& archive)
{
    // Saves the name even if its mesh was not found, since SelectByName keeps it either way.
    archive.WriteString(u"meshName", chosenName.c_str(), chosenName.kCapacity);
}

void SkyboxRenderer::Initialize()
{
    ReadStarsFile();
    // Gives back the mesh of an earlier Initialize before the pointer is overwritten; the name
    // must already have been read for the new one.
    GetMeshSystem().ReleaseMesh(starsMesh);
    starsMesh = AcquireSkyboxMesh(starsMeshName.View());
    ReadManifest();
    ReadBackdropFile();
}

void SkyboxRenderer::Shutdown()
{
    // Comes before ClearProperties because it also drops the pointer to the chosen record, which
    // lies in the list about to be emptied.
    ReleaseChosenMesh();
    manifestNames.Clear();
    ClearProperties();
    GetMeshSystem().ReleaseMesh(starsMesh);
    // The destructor calls Shutdown again after an explicit one, so the pointer must not keep
    // naming a released mesh.
    starsMesh = nullptr;
}

void SkyboxRenderer::ReloadProperties()
{
    ClearProperties();
    ReadStarsFile();
    ReadBackdropFile();
    // The old pointer led into the list just cleared. The search has to wait until the backdrop
    // file is read, and the stars refresh after that for the same reason.
    chosenProperties = chosenName.IsEmpty() ? nullptr : FindProperties(chosenName.View());
    if (const EntityList* stars = GetSceneGame().GetStars()) {
        for (Entity* star : *stars)
            GetSceneEntities().RefreshSkyboxResources(*star);
    }
}

void SkyboxRenderer::ReadStarsFile()
{
    ReadSceneDataFile(kStarsFileName, [this](Archive& archive) {
        archive.ReadString(u"starsMesh", starsMeshName.Buffer().text, starsMeshName.kCapacity);
    });
}

void SkyboxRenderer::ReadManifest()
{
    ReadSceneDataFile(kDataRootFolder, u"skybox.manifest", [this](Archive& archive) {
        int32_t count = 0;
        archive.ReadInt(u"meshFileCount", count);
        ReadListItems(archive, u"meshFileCount", count, [this, &archive](int32_t) {
            FixedString<260> name;
            if (!archive.ReadString(u"meshFileName", name.Buffer().text, name.kCapacity))
                return false;
            // Names are added to those already held, in file order, which is the order SelectNext
            // steps through.
            manifestNames.PushBack(name);
            return true;
        });
    });
}

void SkyboxRenderer::ReadBackdropFile()
{
    ReadSceneDataFile(kBackdropFileName, [this](Archive& archive) {
        int32_t count = 0;
        archive.ReadInt(u"numProperties", count);
        ReadListItems(archive, u"numProperties", count, [this, &archive](int32_t i) {
            SkyboxProperties record;
            record.index = i;
            if (!archive.ReadObject(u"properties", record))
                return false;
            // The textures are acquired by the copy in the list, not by the local record. The
            // local one therefore holds none when it goes out of scope, and ClearProperties finds
            // every acquired pointer in the list.
            properties.PushBack(record).AcquireTextures();
            return true;
        });
    });
}

void SkyboxRenderer::ClearProperties()
{
    // Records do not release their textures when destroyed, so this must happen before the list is
    // emptied.
    for (SkyboxProperties& record : properties)
        record.ReleaseTextures();
    properties.Clear();
}

void SkyboxRenderer::ReleaseChosenMesh()
{
    GetMeshSystem().ReleaseMesh(chosenMesh);
    chosenMesh = nullptr;
    chosenProperties = nullptr;
}

const SkyboxProperties* SkyboxRenderer::SelectByName(std::u16string_view name)
{
    // Copied before the old choice is released, and kept even when no mesh is found.
    chosenName = FixedString<260>(name);
    ReleaseChosenMesh();
    if (!chosenName.IsEmpty())
        chosenMesh = AcquireSkyboxMesh(chosenName.View());
    // Looked up whether or not the mesh was found. Without a mesh, GetProperties uses this record
    // only when no star applies.
    chosenProperties = FindProperties(chosenName.View());
    return chosenProperties;
}

// An unknown name counts as the first entry, so SelectNext then goes on to the second, or stays on
// the first if it is the only one.
int32_t SkyboxRenderer::ManifestIndex(std::u16string_view name) const
{
    for (int32_t i = 0; i < manifestNames.Count(); ++i) {
        if (manifestNames[i] == name)
            return i;
    }
    return 0;
}

void SkyboxRenderer::SelectNext()
{
    const int32_t count = manifestNames.Count();
    if (count == 0)
        return;
    int32_t index = 0;
    if (chosenMesh) {
        index = ManifestIndex(chosenName.View());
    } else if (const Mesh* mesh = DescribeStar(GetSkyboxStar(0)).skyboxMesh) {
        // With nothing chosen, stepping starts from the star's own skybox. Its mesh knows a file
        // name, which is cut down to the bare name without folder or extension to compare with the
        // manifest.
        index = ManifestIndex(RemoveExtension(FileNameOf(mesh->data.fileName.View()).View()).View());
    }
    // Wraps round at the end: with 3 names, index 2 gives (2 + 1) % 3 = 0. The name is copied out
    // of the list before it is chosen.
    const FixedString<260> next = manifestNames[(index + 1) % count];
    SelectByName(next.View());
    GetSceneGame().AddSystemChatMessage(FormatString(u"Skybox changed to '%s'", next.View()));
}

const SkyboxProperties* SkyboxRenderer::FindProperties(std::u16string_view meshName) const
{
    for (const SkyboxProperties& record : properties) {
        if (record.meshName == meshName)
            return &record;
    }
    return nullptr;
}

// Tries the star of the camera's focus first and falls back to the nearest star. Without a camera,
// or with neither a usable focus nor stars, the result is null.
Entity* SkyboxRenderer::GetSkyboxStar(int32_t camera) const
{
    const SceneCamera* view = GetSceneGame().GetCamera(camera);
    if (!view)
        return nullptr;
    SceneEntityCallback& entities = GetSceneEntities();
    if (view->focus) {
        if (Entity* star = entities.GetStarOf(*view->focus)) {
            const float distance = DistanceBetween(view->position, entities.GetBasis(*star).position);
            // The focus star holds up to and including its radius: with a radius of 100, a
            // distance of 100 keeps it and 101 goes on to the search. This test measures from the
            // camera's position, the search below from its controller position.
            if (!(distance > DescribeStar(star).planetExtentsRadius))
                return star;
        }
    }
    Entity* nearest = nullptr;
    float nearestDistance = 0.0f;
    if (const EntityList* stars = GetSceneGame().GetStars()) {
        for (Entity* star : *stars) {
            const float distance = DistanceBetween(view->controllerPosition, entities.GetBasis(*star).position);
            // The strict comparison lets the earlier star in the galaxy's order win a tie.
            if (!nearest || distance < nearestDistance) {
                nearest = star;
                nearestDistance = distance;
            }
        }
    }
    return nearest;
}

// A chosen mesh without a record gives null here rather than the star's record, so the scene is
// then lit in white instead of with another skybox's colours.
const SkyboxProperties* SkyboxRenderer::GetProperties(int32_t camera) const
{
    if (chosenMesh)
        return chosenProperties;
    const Entity* star = GetSkyboxStar(camera);
    return star ? DescribeStar(star).lighting : chosenProperties;
}

namespace {

// The pointer to member names the colour wanted, so all colour getters share one fallback.
Color ColourOr(const SkyboxProperties* record, Color SkyboxProperties::*colour)
{
    return record ? record->*colour : Color::Named(NamedColor::White);
}

} // namespace

Color SkyboxRenderer::GetDiffuseLiteColor(int32_t camera) const
{
    return ColourOr(GetProperties(camera), &SkyboxProperties::diffuseLiteColor);
}

Color SkyboxRenderer::GetDiffuseDarkColor(int32_t camera) const
{
    return ColourOr(GetProperties(camera), &SkyboxProperties::diffuseDarkColor);
}

Color SkyboxRenderer::GetAmbientLiteColor(int32_t camera) const
{
    return ColourOr(GetProperties(camera), &SkyboxProperties::ambientLiteColor);
}

Color SkyboxRenderer::GetAmbientDarkColor(int32_t camera) const
{
    return ColourOr(GetProperties(camera), &SkyboxProperties::ambientDarkColor);
}

Color SkyboxRenderer::GetSpecularColor(int32_t camera) const
{
    return ColourOr(GetProperties(camera), &SkyboxProperties::specularColor);
}

Color SkyboxRenderer::GetDustCloudColor() const
{
    // Takes no camera from the caller: the record of camera 0 decides.
    return ColourOr(GetProperties(0), &SkyboxProperties::dustCloudColor);
}

int32_t SkyboxRenderer::GetPropertiesIndex(int32_t camera) const
{
    const SkyboxProperties* record = GetProperties(camera);
    return record ? record->index : -1;
}

FileCubeTexture* SkyboxRenderer::GetEnvironmentMap(int32_t camera) const
{
    const SkyboxProperties* record = GetProperties(camera);
    return record ? record->environmentMap : nullptr;
}

void SkyboxRenderer::Draw(bool bloomPass)
{
    Entity* star = GetSkyboxStar(0);
    // Kept in the member that DrawMesh reads, so it must be set before either mesh is drawn. The
    // stars mesh turns with the star's basis too.
    orientation = star ? GetSceneEntities().GetBasis(*star).orientation : IdentityMatrix3();
    const SceneGameCallback& game = GetSceneGame();
    if (!game.IsDebugSwitchOn(SceneDebugSwitch::HideSkyboxStars))
        DrawMesh(starsMesh, bloomPass);
    if (game.IsDebugSwitchOn(SceneDebugSwitch::HideSkyboxBackdrop))
        return;
    // With neither a chosen mesh nor a star the description is empty, and DrawMesh skips the null
    // mesh.
    DrawMesh(chosenMesh ? chosenMesh : DescribeStar(star).skyboxMesh, bloomPass);
}

void SkyboxRenderer::DrawMesh(Mesh* mesh, bool bloomPass)
{
    PipelineEffect* effect = GetPipelineEffectSystem().Effect(bloomPass ? kEffectSkyboxBloom : kEffectSkybox);
    if (!mesh || !effect)
        return;
    // Centred on the eye: the orientation without a translation.
    Matrix4 world = IdentityMatrix4();
    // Only the upper 3 by 3 part is replaced; the last row and column stay those of the identity.
    for (int32_t row = 0; row < 3; ++row) {
        for (int32_t column = 0; column < 3; ++column)
            world.m[row][column] = orientation.m[row][column];
    }
    const float multiplier[1] = {colorMultiplier};
    const float threshold[1] = {intensityThreshold};
    effect->SetFloats(kParameterWorld, std::span<const float>(&world.m[0][0], 16));
    effect->SetFloats(kParameterColorMultiplier, multiplier);
    effect->SetFloats(kParameterIntensityThreshold, threshold);
    effect->MakeActive();
    effect->RunPasses([&] { mesh->DrawSubsets(*effect); });
    effect->MakeInactive();
}

SkyboxRenderer& GetSkyboxRenderer()
{
    // Built on the first call. Its destructor runs Shutdown at program exit, which still needs the
    // mesh and texture systems; the constructor calls both getters for that reason.
    static SkyboxRenderer renderer;
    return renderer;
}

} // namespace Tarv
