#pragma once
// The definition part of a structure that turns: its turn rate (held in
// radians per second, stored in degrees), the sound it makes while turning
// (empty for none), how it faces its orbit body, and whether it spins
// about an axis all the time.

#include "archive/AngleInDegrees.h"
#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/text/FixedString.h"

namespace Tarv {

class IAutoRotateDef : public ArchivedRecord<IAutoRotateDef> {
public:
    virtual ~IAutoRotateDef() = default;

    AngleInDegrees angularSpeed;
    FixedString<256> rotateSoundName;
    RotateFacingType rotateFacingType = RotateFacingType::Invalid;
    bool rotateConstantly = false;

private:
    friend ArchivedRecord<IAutoRotateDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"angularSpeed", angularSpeed);
        fields(u"rotateSoundName", rotateSoundName);
        fields(u"rotateFacingType", rotateFacingType);
        fields(u"rotateConstantly", rotateConstantly);
    }
};

} // namespace Tarv
