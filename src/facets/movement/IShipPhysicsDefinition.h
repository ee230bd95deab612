#pragma once
// The engine limits of a ship: linear speed, acceleration, strafe and
// deceleration in units per second (squared), and the angular limits, held
// in radians and stored in degrees. The file lists the maximum speed after
// the accelerations, unlike the members.

#include "archive/AngleInDegrees.h"
#include "archive/ArchiveFields.h"

namespace Tarv {

class IShipPhysicsDefinition : public ArchivedRecord<IShipPhysicsDefinition> {
public:
    virtual ~IShipPhysicsDefinition() = default;

    float maxSpeedLinear = 0.0f;
    float maxAccelerationLinear = 0.0f;
    float maxAccelerationStrafe = 0.0f;
    float maxDecelerationLinear = 0.0f;
    AngleInDegrees maxAccelerationAngular;
    AngleInDegrees maxDecelerationAngular;
    AngleInDegrees maxRollRate;
    AngleInDegrees maxRollAngle;

private:
    friend ArchivedRecord<IShipPhysicsDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"maxAccelerationLinear", maxAccelerationLinear);
        fields(u"maxAccelerationStrafe", maxAccelerationStrafe);
        fields(u"maxDecelerationLinear", maxDecelerationLinear);
        fields(u"maxAccelerationAngular", maxAccelerationAngular);
        fields(u"maxDecelerationAngular", maxDecelerationAngular);
        fields(u"maxSpeedLinear", maxSpeedLinear);
        fields(u"maxRollRate", maxRollRate);
        fields(u"maxRollAngle", maxRollAngle);
    }
};

} // namespace Tarv
