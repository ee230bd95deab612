/*
 * Owns the effect table, ties its contents to the life of the render device, and reports which
 * technique each effect ended up with. File names are set once in the constructor; device effects
 * come and go with the device callbacks.
 */
#include "media/render/PipelineEffectSystem.h"

namespace Tarv {

PipelineEffectSystem::PipelineEffectSystem()
{
    for (int32_t number = 0; number < kPipelineEffectCount; ++number)
        effects_[number].fileName = GetPipelineEffectFileName(number);
    // Joined after the names are set, since Load searches by fileName as soon as a device is
    // announced.
    GetCore().AddDeviceChangeCallback(this);
}

PipelineEffectSystem::~PipelineEffectSystem()
{
    GetCore().RemoveDeviceChangeCallback(this);
}

PipelineEffect* PipelineEffectSystem::Effect(int32_t number)
{
    if (number < 0 || number >= kPipelineEffectCount)
        return nullptr;
    return &effects_[number];
}

void PipelineEffectSystem::OnDeviceCreated()
{
    for (PipelineEffect& effect : effects_)
        effect.Load();
}

void PipelineEffectSystem::OnDeviceDestroyed()
{
    for (PipelineEffect& effect : effects_) {
        // Going through SetDeviceEffect also clears the handles and the chosen technique, so the
        // report then lists the effect as having none.
        if (effect.deviceEffect)
            effect.SetDeviceEffect(nullptr);
    }
}

void PipelineEffectSystem::CollectTechniqueReport(DebugTextRender::StringList& lines) const
{
    const Color black = Color::Named(NamedColor::Black);
    for (const PipelineEffect& effect : effects_) {
        if (effect.chosenTechnique == -1)
            DebugTextRender::AddString(lines, black, Color::Named(NamedColor::Red),
                                       u"%s : No Valid Technique Available", effect.fileName);
        else
            DebugTextRender::AddString(lines, black, Color::Named(NamedColor::White), u"%s : Technique=%s",
                                       effect.fileName, PipelineEffect::TechniqueName(effect.chosenTechnique));
    }
}

void PipelineEffectSystem::WriteTechniqueReport() const
{
    DebugTextRender::StringList lines;
    CollectTechniqueReport(lines);
    // Both report formats contain " : " after the file name, and the colon passed here is where
    // the columns split.
    DebugTextRender::DrawStrings(Point{10, 100}, lines, DebugTextRender::kAlignLeft, true, u':');
}

PipelineEffectSystem& GetPipelineEffectSystem()
{
    static PipelineEffectSystem system;
    return system;
}

} // namespace Tarv
