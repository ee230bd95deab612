#pragma once
// Sounds effects play at their entities: heard only when the entity's
// camera distance, measured this frame, lies within the sound's
// "threshold", and placed relative to the listener at the entity's render
// position plus an offset (turned by the entity's orientation when local).

#include <string_view>

namespace Tarv {

class Entity;
class GalaxyPositionOffset;
class Sound3D;

// A one-shot sound; an empty or unknown name plays nothing, silently.
void PlayEffectSoundAtEntity(const Entity& entity, std::u16string_view soundName, const GalaxyPositionOffset& offset);
// Keeps a looping sound at the entity: within reach it is placed and
// started, or goes on fading in to full volume; out of reach it fades out.
void UpdateEffectSoundAtEntity(const Entity& entity, Sound3D& sound, const GalaxyPositionOffset& offset);
// Keeps a looping sound at the entity while within reach (started when it
// holds no voice); out of reach it stops at once.
void HoldLoopingSoundAtEntity(const Entity& entity, Sound3D& sound, const GalaxyPositionOffset& offset);

} // namespace Tarv
