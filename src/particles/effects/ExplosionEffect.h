#pragma once
// An entity's explosion: a timed script from the explosion data that, once
// the entity starts to explode, fires its sub-explosions as their times
// pass (particle effects at the centre or on the hull, sounds, camera
// shakes), tells the entity when to hide its mesh, and when it is over.
//
// Which of its group's explosions an entity plays is drawn from the
// synchronised stream when the entity is built, and the chosen explosion's
// length enters the entity's checksum: the removal of a dying entity waits
// for it on every peer. What is seen and heard draws from the presentation
// stream and changes nothing in the simulation.
//
// A data reload may leave a group with fewer explosions: the choice is
// taken modulo the group's count.

#include <cstdint>

#include <string_view>

namespace Tarv {

class Entity;
class ExplosionEffectDef;
class ExplosionEffectDefGroupRef;

class ExplosionEffect {
public:
    ExplosionEffect() = default;
    ExplosionEffect(const ExplosionEffect&) = default;
    ExplosionEffect& operator=(const ExplosionEffect&) = default;
    virtual ~ExplosionEffect() = default;

    // Sets the group and draws the variant; an unknown or empty group
    // leaves the variant as it was.
    void ChooseVariant(ExplosionEffectDefGroupRef* groupRef);
    // One simulation step of the dying entity: fires what falls in
    // [elapsed, elapsed + dt) and says whether the mesh disappears in it.
    void Update(float dt, bool& meshBecomesInvisible);
    bool IsMeshVisible();
    bool IsFinished();
    // Whether an explosion is chosen and its group holds it: without one
    // nothing plays, the mesh is never hidden and the effect never ends.
    bool HasExplosion() { return Chosen() != nullptr; }
    // The chosen explosion's total play time; 0 without one.
    int32_t AddToChecksum();
    // After a load: an index below -1, or any index of an owner that names
    // no explosion, becomes -1; a time that is no time becomes 0. Each is
    // reported with the owner's class name.
    void CheckLoadedState(std::u16string_view ownerClass, bool namesExplosion);
    void FireSubExplosion(int32_t index, ExplosionEffectDef& def);

    // Sets the explosion going from its start.
    void Start()
    {
        active = true;
        elapsed = 0.0f;
    }
    // One step of a dying owner: whether its mesh is hidden in this step
    // (it breaks up then) and whether its death is over. Without an
    // explosion to play it is hidden at once and its death is over.
    struct DyingStep {
        bool hideNow = false;
        bool over = false;
    };
    DyingStep StepDying(float dt);
    // The saved index, started flag and time at the owner's place in its
    // state; a load checks them (CheckLoadedState). A checksum adds the
    // three and the chosen explosion's length.
    template <class Fields>
    void ArchiveState(Fields& fields, std::u16string_view ownerClass, bool namesExplosion)
    {
        fields(u"defIndex", variant);
        fields(u"isStarted", active);
        fields(u"totalTimeElapsed", elapsed);
        SumLength(fields);
        if constexpr (Fields::kReading)
            CheckLoadedState(ownerClass, namesExplosion);
    }
    // The length alone, for the owners that sum no more of it.
    template <class Fields>
    void SumLength(Fields& fields)
    {
        fields.SumTerm(u"ExplosionLength", [this] { return AddToChecksum(); });
    }

    Entity* owner = nullptr;
    ExplosionEffectDefGroupRef* group = nullptr;
    // The chosen explosion's index in its group; -1 until chosen.
    int32_t variant = -1;
    // Set by the owner when it starts to explode.
    bool active = false;
    // Seconds since the start.
    float elapsed = 0.0f;

private:
    // The explosion to play; null without a variant or a group that holds
    // one.
    ExplosionEffectDef* Chosen();
};

} // namespace Tarv
