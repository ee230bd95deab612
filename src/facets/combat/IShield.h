#pragma once
// The shield an entity shows when hit: its definition and the shield mesh,
// held from the mesh system by the definition's name for as long as the
// entity lives (none for an empty name). Impacts on shields are drawn on
// it.

#include "facets/presentation/HeldMesh.h"

namespace Tarv {

class IShieldDefinition;
class Mesh;

class IShield {
public:
    explicit IShield(const IShieldDefinition& definition);
    IShield(const IShield&) = delete;
    IShield& operator=(const IShield&) = delete;
    virtual ~IShield() = default;

    const IShieldDefinition& GetShieldDefinition() const { return definition_; }
    // Null without a shield mesh.
    Mesh* GetShieldMesh() const { return mesh_.Get(); }

private:
    const IShieldDefinition& definition_;
    HeldMesh mesh_;
};

} // namespace Tarv
