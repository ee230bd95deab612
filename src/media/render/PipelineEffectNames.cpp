/*
 * Keeps the effect file names in one table indexed by effect number, and gives out either the
 * whole table or a single name.
 */
#include "media/render/PipelineEffectNames.h"

#include <string_view>

namespace Tarv {

namespace {

// The position is the effect number, so moving an entry renumbers it. The number after each row is
// that of its first entry: "KX_Ship.fx" is 16 and "KX_Planet.fx" is 19.
constexpr std::u16string_view kFileNames[kPipelineEffectCount] = {
    u"SetupDefaultStates.fx", u"Prim2D.fx", u"Prim2DShowChannel.fx", u"Prim2DAdditive.fx", // 0
    u"Prim3D_Mesh.fx", u"Prim3D_Primative.fx", u"Particle_Additive.fx", u"Particle_Mesh.fx", // 4
    u"Particle_MeshOld.fx", u"Particle_AlphaMesh.fx", u"Particle_NotAdditive.fx", u"Beam_Additive.fx", // 8
    u"Beam_NotAdditive.fx", u"TransformedNoLight.fx", u"KX_Asteroid.fx", u"KX_Exhaust.fx", // 12
    u"KX_Ship.fx", u"KX_ShipBuilding.fx", u"KX_ShipPhasedOut.fx", u"KX_Planet.fx", // 16
    u"KX_Star.fx", u"KX_Skybox.fx", u"KX_Shield.fx", u"KX_ShieldImpact.fx", // 20
    u"KX_StarCorona.fx", u"KX_PlanetCorona.fx", u"KX_BandBox.fx", u"KX_AsteroidBloom.fx", // 24
    u"KX_ShipBloom.fx", u"KX_PlanetBloom.fx", u"KX_StarBloom.fx", u"KX_SkyboxBloom.fx", // 28
    u"PostProcessBloom.fx", u"PostProcessFinal.fx", // 32
};

} // namespace

EnumNames PipelineEffectFileNames()
{
    return kFileNames;
}

const char16_t* GetPipelineEffectFileName(int32_t number)
{
    if (number == -1)
        return kInvalidEnumName.data();
    if (number < 0 || number >= kPipelineEffectCount)
        return nullptr;
    // Usable as a C string because each view covers a whole literal, whose terminating zero
    // follows it.
    return kFileNames[number].data();
}

} // namespace Tarv
