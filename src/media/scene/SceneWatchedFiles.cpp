/*
 * Ties the scene's data files to the elements built from them, so that a changed file is loaded
 * again into the live object. The constructor makes one source per element it is given, each
 * holding a reload function, and Install both registers the source for its kind and keeps it.
 * Registration stores a plain pointer, so the destructor withdraws it before the sources are
 * freed. The reload functions hold plain pointers as well: the elements must outlive this object.
 */
#include "media/scene/SceneWatchedFiles.h"

#include "files/FolderTable.h"
#include "foundation/Core.h"
#include "media/scene/AsteroidDef.h"
#include "media/scene/CoronaSystem.h"
#include "media/scene/DustCloudsDef.h"
#include "media/scene/FarStarSystem.h"
#include "media/scene/LensFlare.h"
#include "media/scene/PlanetElevators.h"
#include "media/scene/PostProcess.h"
#include "media/scene/SkyboxRenderer.h"
#include "media/scene/Starscape.h"

namespace Tarv {

namespace {

std::unique_ptr<DataFileSource> GameInfoSource(std::initializer_list<std::u16string_view> names,
                                               std::u16string_view messageFormat, std::function<void()> reload)
{
    return std::make_unique<DataFileSource>(kFolderGameInfo, names, messageFormat, std::move(reload));
}

} // namespace

// The struct is read only here; each reload function captures the element's own pointer, so the
// struct itself may be a temporary.
SceneWatchedFiles::SceneWatchedFiles(const SceneElements& elements)
{
    if (AsteroidDef* asteroids = elements.asteroids) {
        Install(WatchedFileKind::AsteroidDef,
                GameInfoSource({AsteroidDef::kFileName}, u"AsteroidDef Reloaded: %s", [asteroids] {
                    // Emptied first so that Load starts from an empty list and no template of the
                    // old file remains.
                    asteroids->templates.Clear();
                    asteroids->Load();
                }));
    }
    if (DustCloudsDef* dustClouds = elements.dustClouds) {
        Install(WatchedFileKind::DustCloudDef,
                GameInfoSource({DustCloudsDef::kFileName}, u"DustCloudDef Reloaded: %s", [dustClouds] {
                    dustClouds->templates.Clear();
                    dustClouds->Load();
                }));
    }
    if (LensFlare* lensFlare = elements.lensFlare) {
        Install(WatchedFileKind::LensFlare, GameInfoSource({LensFlare::kFileName}, u"Lens Flare Reloaded: %s",
                                                           [lensFlare] { lensFlare->Reload(); }));
    }
    if (PlanetElevators* elevators = elements.elevators) {
        // The random stream is fetched when the reload runs, not when the source is made.
        Install(WatchedFileKind::PlanetElevators,
                GameInfoSource({PlanetElevators::kFileName}, u"Planet Elevators Reloaded: %s",
                               [elevators] { elevators->Reload(GetCore().PresentationRandom()); }));
    }
    if (FarStarSystem* farStars = elements.farStars) {
        Install(WatchedFileKind::FarStar,
                GameInfoSource({FarStarSystem::kFileName}, u"FarStar Reloaded: %s",
                               [farStars] { farStars->Reload(GetCore().PresentationRandom()); }));
    }
    if (CoronaSystem* coronas = elements.coronas) {
        Install(WatchedFileKind::Corona, GameInfoSource({CoronaSystem::kFileName}, u"Corona Reloaded: %s",
                                                        [coronas] { coronas->Reload(); }));
    }
    // Installed without a condition and without a capture, as the renderer is reached through its
    // global getter. Two files share this one source, so a change to either reads both again.
    Install(WatchedFileKind::Skybox,
            GameInfoSource({SkyboxRenderer::kBackdropFileName, SkyboxRenderer::kStarsFileName},
                           u"Skybox Properties Reloaded: %s", [] { GetSkyboxRenderer().ReloadProperties(); }));
    if (Starscape* starscape = elements.starscape) {
        Install(WatchedFileKind::Starscape,
                GameInfoSource({Starscape::kFileName}, u"Starscape Reloaded: %s",
                               [starscape] { starscape->Reload(GetCore().PresentationRandom()); }));
    }
    if (PostProcess* postProcess = elements.postProcess) {
        Install(WatchedFileKind::PostProcessDef, GameInfoSource({PostProcess::kFileName}, u"PostProcessDef Reloaded: %s",
                                                                [postProcess] { postProcess->Load(); }));
    }
}

SceneWatchedFiles::~SceneWatchedFiles()
{
    for (const auto& [kind, source] : sources_) {
        // Another owner may have registered its own source for the kind since; clearing that one
        // would stop its watching, so only a registration that is still ours is withdrawn.
        if (GetWatchedFileSource(kind) == source.get())
            SetWatchedFileSource(kind, nullptr);
    }
}

void SceneWatchedFiles::Install(WatchedFileKind kind, std::unique_ptr<DataFileSource> source)
{
    // Registered before the move, which leaves the local pointer null. The source stays at its
    // address when the vector grows, as only the owning pointers are moved.
    SetWatchedFileSource(kind, source.get());
    sources_.emplace_back(kind, std::move(source));
}

} // namespace Tarv
