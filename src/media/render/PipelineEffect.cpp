/*
 * Loads a shader effect, looks up its parameter and technique handles, and takes it through begin,
 * pass and end on the device. SetDeviceEffect is where the held effect changes, and it rebuilds
 * all state derived from it; Load and the destructor both go through it. Passes reach the device
 * only while begun_ is set, between MakeActive and MakeInactive, whereas the public flags change
 * with or without a device effect.
 */
#include "media/render/PipelineEffect.h"

#include "files/DataFileSystem.h"
#include "foundation/Core.h"
#include "media/render/Texture.h"

namespace Tarv {

namespace {

constexpr std::u16string_view kTechniqueNames[PipelineEffect::kTechniqueCount] = {
    u"RenderWithoutVertexShader",
    u"RenderWithoutPixelShader",
    u"RenderWithPixelShader",
};

Platform::RenderDevice& EffectDevice()
{
    return GetCore().RenderDevice();
}

} // namespace

std::u16string_view PipelineEffect::TechniqueName(int32_t technique)
{
    if (technique < 0 || technique >= kTechniqueCount)
        return {};
    return kTechniqueNames[technique];
}

PipelineEffect::~PipelineEffect()
{
    SetDeviceEffect(nullptr);
}

void PipelineEffect::Load()
{
    PathString found;
    // A failed search changes nothing: the path and the device effect held before both stay.
    if (!GetDataFileSystem().FindFile(GetFolderPath(kFolderPipelineEffect).View(), found, fileName.View(), true))
        return;
    path = found.View();
    SetDeviceEffect(EffectDevice().CreateEffect(path.View()));
}

void PipelineEffect::SetDeviceEffect(Platform::DeviceEffect* effect)
{
    Platform::RenderDevice& device = EffectDevice();
    // Passing the effect already held skips the release, so it is still alive for the lookups
    // below.
    if (deviceEffect && deviceEffect != effect) {
        if (begun_)
            device.EndEffect(deviceEffect);
        device.ReleaseEffect(deviceEffect);
    }
    deviceEffect = effect;
    begun_ = false;
    // Handles belong to the effect they came from, so none outlives it.
    for (Platform::EffectHandle& parameter : parameters)
        parameter = nullptr;
    for (Platform::EffectHandle& technique : techniques)
        technique = nullptr;
    chosenTechnique = -1;
    techniqueCount = 0;
    // At -1 the loop in RunPasses runs zero times, so nothing is drawn until MakeActive has asked
    // the device for the count.
    passCount = -1;
    if (!effect)
        return;
    for (int32_t number = 0; number < kParameterCount; ++number)
        parameters[number] = device.Parameter(effect, number);
    techniqueCount = device.TechniqueCount(effect);
    // Matching goes by name, so the order of techniques in the effect file does not matter, and
    // names outside the table are ignored.
    for (int32_t i = 0; i < techniqueCount; ++i) {
        for (int32_t technique = 0; technique < kTechniqueCount; ++technique) {
            if (device.TechniqueName(effect, i) == kTechniqueNames[technique])
                techniques[technique] = device.Technique(effect, i);
        }
    }
    // An effect that offers only "RenderWithoutVertexShader" has its handle recorded, but
    // chosenTechnique stays -1.
    if (techniques[kRenderWithPixelShader])
        chosenTechnique = kRenderWithPixelShader;
    else if (techniques[kRenderWithoutPixelShader])
        chosenTechnique = kRenderWithoutPixelShader;
    if (chosenTechnique >= 0)
        device.SetTechnique(effect, techniques[chosenTechnique]);
}

void PipelineEffect::MakeActive()
{
    active = true;
    // A repeated call does not begin the effect again, which keeps each BeginEffect paired with
    // one EndEffect.
    if (deviceEffect && !begun_) {
        passCount = EffectDevice().BeginEffect(deviceEffect);
        begun_ = true;
    }
}

void PipelineEffect::MakeInactive()
{
    if (begun_)
        EffectDevice().EndEffect(deviceEffect);
    begun_ = false;
    active = false;
}

void PipelineEffect::BeginPass(int32_t pass)
{
    inPass = true;
    if (begun_)
        EffectDevice().BeginPass(deviceEffect, pass);
}

void PipelineEffect::EndPass()
{
    if (begun_)
        EffectDevice().EndPass(deviceEffect);
    inPass = false;
}

bool PipelineEffect::HasParameter(int32_t number) const
{
    // Without a device effect all handles are null, so this is false and the setters need no check
    // of their own for deviceEffect.
    return number >= 0 && number < kParameterCount && parameters[number] != nullptr;
}

void PipelineEffect::SetTexture(int32_t number, Texture* texture)
{
    if (!HasParameter(number))
        return;
    EffectDevice().SetTexture(deviceEffect, parameters[number], texture ? texture->GetDeviceTexture() : nullptr);
    parametersChanged = true;
}

void PipelineEffect::SetFloats(int32_t number, std::span<const float> values)
{
    if (!HasParameter(number))
        return;
    EffectDevice().SetFloats(deviceEffect, parameters[number], values);
    parametersChanged = true;
}

void PipelineEffect::Commit()
{
    if (deviceEffect)
        EffectDevice().CommitChanges(deviceEffect);
    parametersChanged = false;
}

} // namespace Tarv
