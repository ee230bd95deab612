#pragma once
// A piece of debris drifting away from what broke up: it moves, spins and
// slows until its lifetime runs out, and then the galaxy's debris system
// removes it. Its motion is drawn once, when it is thrown out, from the
// simulation's random stream; from then on it follows game time alone.

#include "archive/ArchiveFields.h"
#include "facets/presentation/HeldMesh.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"

#include <cstdint>
#include <string_view>
#include "facets/FacetState.h"

namespace Tarv {

class Entity;
class IDebrisDef;

class IDebris : public ArchivedFacetState<IDebris> {
public:
    explicit IDebris(const IDebrisDef& definition) : definition_(definition) {}
    IDebris(const IDebris&) = delete;
    IDebris& operator=(const IDebris&) = delete;
    virtual ~IDebris() = default;

    // Throws the piece out of the source, where the piece has been placed:
    // its mesh, lifetime, drift and spin, then a push off the source's
    // surface. A holder that keeps the mesh of that name lends it, so the
    // mesh is not looked up by name again.
    void Spawn(std::u16string_view meshName, const Entity& source, const HeldMesh* kept = nullptr);
    // Ages the piece by the game time since its last update and moves it;
    // true once it has expired.
    bool Update();

    GalaxyBasis& Basis() { return basis_; }
    const GalaxyBasis& Basis() const { return basis_; }
    const HeldMesh& Mesh() const { return mesh_; }
    float Lifetime() const { return lifetime_; }
    const Vector3& LinearVelocity() const { return linearVelocity_; }
    float AngularSpeed() const { return angularSpeed_; }
    // A buff's pull replaces the drift; drag slows it as before.
    void SetLinearVelocity(const Vector3& velocity) { linearVelocity_ = velocity; }
    // No life left: the debris system removes the piece at its next visit.
    void UseUp() { lifetime_ = 0.0f; }
    bool IsUsedUp() const { return lifetime_ <= 0.0f; }

private:
    friend ArchivedFacetState<IDebris>;
    template <class Fields>
    void ArchiveState(Fields& fields);
    void LoadMesh(std::u16string_view name);

    const IDebrisDef& definition_;
    GalaxyBasis basis_;
    float lastTimeUpdated_ = 0.0f;
    float lifetime_ = 0.0f;
    Vector3 linearVelocity_;
    Vector3 axisOfSelfRotation_;
    float angularSpeed_ = 0.0f;
    HeldMesh mesh_;
};

} // namespace Tarv
