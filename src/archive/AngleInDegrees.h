#pragma once
// An angle held in radians whose file form is degrees: reading multiplies
// by pi/180, writing by 180/pi (pi in single precision, the factor formed in
// double, the result rounded to float).
//
// The two conversions do not undo each other for every float: a file value
// such as 64 comes back as 63.999996. So an angle remembers the degrees it
// was read as, and while its radians are still the ones those degrees gave,
// writes them back unchanged; a definition converted from one encoding to
// the other keeps its angles to the bit. A value set since is converted.

#include "archive/Archive.h"

#include <string_view>

namespace Tarv {

class AngleInDegrees {
public:
    AngleInDegrees() = default;
    explicit AngleInDegrees(float radiansValue) : radians(radiansValue) {}

    static float DegreesToRadians(float degrees);
    static float RadiansToDegrees(float radians);

    // False, with the angle unchanged, when the archive had no value.
    bool Read(Archive& archive, std::u16string_view label);
    void Write(Archive& archive, std::u16string_view label) const;

    float radians = 0.0f;

private:
    float degreesAsRead_ = 0.0f;
    float radiansAsRead_ = 0.0f;
    bool wasRead_ = false;
};

inline bool ReadValue(Archive& archive, std::u16string_view label, AngleInDegrees& angle)
{
    return angle.Read(archive, label);
}
inline void WriteValue(Archive& archive, std::u16string_view label, const AngleInDegrees& angle)
{
    angle.Write(archive, label);
}

} // namespace Tarv
