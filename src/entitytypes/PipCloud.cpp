/*
 * Reads the cloud's type and facet definition from its entity definition, which must be a
 * PipCloudDef: the casts are unchecked.
 */
#include "entitytypes/PipCloud.h"

#include "entitytypes/definitions/PipCloudDef.h"

namespace Tarv {

PipCloudType PipCloud::GetPipCloudType() const
{
    return static_cast<const PipCloudDef&>(*definition).pipCloudDefinition.pipCloudType;
}

IPipCloudDef* PipCloud::GetPipCloudDef()
{
    return &static_cast<PipCloudDef&>(*definition).pipCloudDefinition;
}

} // namespace Tarv
