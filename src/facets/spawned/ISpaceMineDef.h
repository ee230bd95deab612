#pragma once
// The definition part of a space mine: how long it takes to arm after a
// change of owner, the surface distances within which it picks a target
// and beyond which it gives one up, its name, and what scuttling it pays
// back and takes.

#include "archive/ArchiveFields.h"
#include "facets/Price.h"
#include "foundation/text/FixedString.h"

namespace Tarv {

class ISpaceMineDef : public ArchivedRecord<ISpaceMineDef> {
public:
    virtual ~ISpaceMineDef() = default;

    float spawnActivationDelay = 0.0f;
    float targetStartFollowRange = 0.0f;
    float targetMaxFollowRange = 0.0f;
    FixedString<256> nameStringID;
    Price scuttleValue;
    float baseScuttleTime = 0.0f;

private:
    friend ArchivedRecord<ISpaceMineDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"spawnActivationDelay", spawnActivationDelay);
        fields(u"targetStartFollowRange", targetStartFollowRange);
        fields(u"targetMaxFollowRange", targetMaxFollowRange);
        fields(u"nameStringID", nameStringID);
        fields(u"scuttleValue", scuttleValue);
        fields(u"baseScuttleTime", baseScuttleTime);
    }
};

} // namespace Tarv
