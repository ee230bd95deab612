#pragma once
// The moving-sound facet: the looping sound an entity makes as it moves
// (an engine, a hyperspace drive, a planet's ambience). The entity says
// which of its sounds fits now; the facet follows it near the entity while
// within hearing, and a sound that is replaced fades out at once. The
// sounds belong to the entity; the facet only points at them.

namespace Tarv {

class Entity;
class Sound3D;

class IMovingSound {
public:
    explicit IMovingSound(Entity& owner) : owner_(owner) {}
    virtual ~IMovingSound() = default;

    // The sound the entity should make now; null for none.
    virtual Sound3D* GetMovingSound() { return nullptr; }

    // Called by the galaxy's sound update.
    void UpdateMovingSound();
    // Stops both sounds (the entity leaves the galaxy).
    void StopMovingSounds();

    const Sound3D* CurrentSound() const { return current_; }
    const Sound3D* PreviousSound() const { return previous_; }

private:
    Entity& owner_;
    Sound3D* current_ = nullptr;
    Sound3D* previous_ = nullptr;
};

} // namespace Tarv
