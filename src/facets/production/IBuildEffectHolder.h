#pragma once
// The build effects of what builds ships (ship-factory modules and star
// bases): while a ship is built, up to ten effects play at the mesh points
// whose names hold "Build-" (the rest of the name names the effect), and
// the point named "ShipBuild" is where the new ship shows and appears.
//
// The points are read once per definition, by its first entity set up;
// later entities reuse the list. Nothing of the holder is saved.

#include "facets/buffs/BuffEffects.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/space/GalaxyBasis.h"
#include "particles/effects/MeshPointEffectCallback.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class AttachedEffect;
class Entity;

// A definition's build effects: a point index and an effect per entry.
struct BuildEffectList {
    static constexpr int32_t kMaxEffects = 10;

    struct Entry {
        int32_t pointIndex = -1;
        ParticleSimulationDefinitionRef effect;
    };

    bool scanned = false;
    FixedVector<Entry, kMaxEffects> entries;
};

class IBuildEffectHolder : public MeshPointEffectCallback {
public:
    static constexpr std::u16string_view kPointPattern = u"Build-";
    static constexpr std::u16string_view kShipBuildPoint = u"ShipBuild";

    IBuildEffectHolder(Entity& owner, BuildEffectList& list);
    IBuildEffectHolder(const IBuildEffectHolder&) = delete;
    IBuildEffectHolder& operator=(const IBuildEffectHolder&) = delete;
    virtual ~IBuildEffectHolder() = default;

    // As the owner takes its mesh (when it is set up, when its mesh
    // changes, after a load): the definition's list read from the mesh
    // when it has not been, a slot per entry, and the ship-build point
    // found.
    void Setup();
    // Each update while a ship is built: the slots' effects made where
    // missing and kept running, their sounds following the owner.
    void Update();
    // The owner's place and turn, moved to its ship-build point when it
    // has one.
    GalaxyBasis GetShipBuildBasis() const;
    // As the owner is drawn again: each held effect runs again where its
    // simulation has gone.
    void Refresh();
    // Ends every running effect.
    void StopBuildEffects();

    // The ship builder's request being built; null while none is. The
    // builder sets and clears it, through the owner's factory; the effects
    // stop when it is cleared.
    void SetBuildingRequest(const void* request);
    const void* GetBuildingRequest() const { return buildingRequest_; }

    int32_t GetEffectCount() const { return effectCount_; }
    int32_t GetShipBuildPointIndex() const { return shipBuildPointIndex_; }
    AttachedEffect* GetEffect(int32_t slot) const;

    void OnMeshPoint(int32_t pointIndex, std::u16string_view effectName) override;

private:
    void MakeEffect(int32_t slot);

    Entity& owner_;
    BuildEffectList& list_;
    int32_t effectCount_ = 0;
    // Each held like a buff's lasting effect.
    BuffReferenceToEffect effects_[BuildEffectList::kMaxEffects];
    int32_t shipBuildPointIndex_ = -1;
    const void* buildingRequest_ = nullptr;
};

} // namespace Tarv
