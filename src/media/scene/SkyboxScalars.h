#pragma once
// How much a planet type brightens the diffuse and the ambient light of one
// skybox lighting record. A planet definition stores one per skybox
// ("diffuseScalar", "ambientScalar"); the scene lights the planet with the
// pair of the skybox shown.

#include "archive/ArchiveFields.h"

namespace Tarv {

class SkyboxScalars final : public ArchivedRecord<SkyboxScalars> {
public:
    SkyboxScalars() = default;
    SkyboxScalars(float diffuse, float ambient) : diffuseScalar(diffuse), ambientScalar(ambient) {}

    float diffuseScalar = 1.0f;
    float ambientScalar = 1.0f;

private:
    friend ArchivedRecord<SkyboxScalars>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"diffuseScalar", diffuseScalar);
        fields(u"ambientScalar", ambientScalar);
    }
};

} // namespace Tarv
