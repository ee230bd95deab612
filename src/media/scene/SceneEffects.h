#pragma once
// The pipeline effects the scene draws with, by their number in the effect
// table, and the parameter numbers of the scene's effects beyond those the
// render layer fixes (PipelineEffect::Parameter): what the mesh, skybox,
// sprite and post-process passes hand their effects. An effect that does
// not declare a number simply does not get that value.

#include <cstdint>

namespace Tarv {

enum SceneEffect : int32_t {
    kEffectPrim2D = 1,
    kEffectPrim3DPrimitive = 5,
    kEffectParticleAdditive = 6,
    kEffectParticleNotAdditive = 10,
    kEffectBeamAdditive = 11,
    kEffectAsteroid = 14,
    kEffectShip = 16,
    kEffectShipBuilding = 17,
    kEffectShipPhasedOut = 18,
    kEffectPlanet = 19,
    kEffectStar = 20,
    kEffectSkybox = 21,
    kEffectShield = 22,
    kEffectShieldImpact = 23,
    kEffectStarCorona = 24,
    kEffectPlanetCorona = 25,
    kEffectBandBox = 26,
    kEffectAsteroidBloom = 27,
    kEffectShipBloom = 28,
    kEffectPlanetBloom = 29,
    kEffectStarBloom = 30,
    kEffectSkyboxBloom = 31,
    kEffectPostProcessBloom = 32,
    kEffectPostProcessFinal = 33,
};

enum SceneEffectParameter : int32_t {
    // The drawn object's transform relative to the camera (16 floats).
    kParameterWorld = 40,
    // The light's position relative to the camera (3 floats).
    kParameterLightPosition = 41,
    // Skybox lighting colours (4 floats each).
    kParameterDiffuseLite = 42,
    kParameterDiffuseDark = 43,
    kParameterAmbientLite = 44,
    kParameterAmbientDark = 45,
    kParameterSpecular = 46,
    // The skybox lighting record's cube texture.
    kParameterEnvironmentMap = 47,
    kParameterTeamColor = 48,
    kParameterBrightening = 49,
    kParameterConstructionProgress = 50,
    kParameterCloudLayerTexture = 51,
    // The shield's colour (4 floats).
    kParameterShieldColor = 52,
    // The skybox's colour scale and brightness threshold (1 float each).
    kParameterColorMultiplier = 53,
    kParameterIntensityThreshold = 54,
    // Post-process: the blur and down-sample taps, as (u, v) offsets and
    // four-component weights.
    kParameterSampleOffsets = 55,
    kParameterSampleWeights = 56,
    // Post-process: the data file's ten values in file order (10 floats).
    kParameterPostProcessValues = 57,
    // The shared 3D noise texture (shield impacts).
    kParameterNoiseTexture = 58,
};

} // namespace Tarv
