#pragma once
// The definition part of a piece of debris: how long it lasts (an average
// and a variance as a fraction of it, 0.2 for +-20 %), the ranges of its
// drift and spin speeds, and how fast the drift slows.

#include "archive/ArchiveFields.h"

namespace Tarv {

class IDebrisDef : public ArchivedRecord<IDebrisDef> {
public:
    virtual ~IDebrisDef() = default;

    float averageLifetime = 0.0f;
    float lifetimeVariancePerc = 0.0f;
    float minLinearSpeed = 0.0f;
    float maxLinearSpeed = 0.0f;
    float minAngularSpeed = 0.0f;
    float maxAngularSpeed = 0.0f;
    float dragRate = 0.0f;

private:
    friend ArchivedRecord<IDebrisDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"averageLifetime", averageLifetime);
        fields(u"lifetimeVariancePerc", lifetimeVariancePerc);
        fields(u"minLinearSpeed", minLinearSpeed);
        fields(u"maxLinearSpeed", maxLinearSpeed);
        fields(u"minAngularSpeed", minAngularSpeed);
        fields(u"maxAngularSpeed", maxAngularSpeed);
        fields(u"dragRate", dragRate);
    }
};

} // namespace Tarv
