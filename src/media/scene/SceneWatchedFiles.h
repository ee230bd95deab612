#pragma once
// The galaxy view's data files watched for changes: the asteroid and dust
// cloud definitions, the lens flare, planet elevators, far stars, coronas,
// skybox properties, starscape and post-process data, each read again into
// its element when it changes.
//
// The elements belong to the game, which makes one of these with those it
// holds; an element left out is not watched. The skybox is the program's
// one skybox renderer.

#include "files/WatchedFileRegistration.h"

#include <memory>
#include <utility>
#include <vector>

namespace Tarv {

class AsteroidDef;
class CoronaSystem;
class DustCloudsDef;
class FarStarSystem;
class LensFlare;
class PlanetElevators;
class PostProcess;
class Starscape;

struct SceneElements {
    AsteroidDef* asteroids = nullptr;
    DustCloudsDef* dustClouds = nullptr;
    LensFlare* lensFlare = nullptr;
    PlanetElevators* elevators = nullptr;
    FarStarSystem* farStars = nullptr;
    CoronaSystem* coronas = nullptr;
    Starscape* starscape = nullptr;
    PostProcess* postProcess = nullptr;
};

// Installs the sources of the scene's kinds while it lives.
class SceneWatchedFiles {
public:
    explicit SceneWatchedFiles(const SceneElements& elements);
    ~SceneWatchedFiles();
    SceneWatchedFiles(const SceneWatchedFiles&) = delete;
    SceneWatchedFiles& operator=(const SceneWatchedFiles&) = delete;

private:
    void Install(WatchedFileKind kind, std::unique_ptr<DataFileSource> source);

    std::vector<std::pair<WatchedFileKind, std::unique_ptr<DataFileSource>>> sources_;
};

} // namespace Tarv
