#pragma once
// An orbit body's culture: the rate each player sends down each of its
// phase lanes (only the strongest player's survives), the penalty each
// foreign leader's culture puts on building here and their sum, and the
// players who dominate one of its connections. The culture rules
// (facets/planets/culture) keep it; the orbit body saves it.

#include "archive/ArchiveFields.h"
#include "facets/PerNormalPlayerArray.h"

#include <cstdint>

namespace Tarv {

class OrbitBodyCultureInfo final : public ArchivedRecord<OrbitBodyCultureInfo> {
public:
    FloatPerNormalPlayerArray cultureRatePerConnectionPerPlayer;
    FloatPerNormalPlayerArray enemyCultureBuildRatePenalty;
    float cachedEnemyCultureBuildRatePenalty = 0.0f;
    BoolPerNormalPlayerArray doesPlayerHaveFullCultureConnectionArray;
    // The only player whose rate the body sends; a saved value outside the
    // ten slots sends nothing.
    int32_t highestCultureRatePlayerIndex = 0;

    OrbitBodyCultureInfo()
    {
        for (int32_t i = 0; i < kNormalPlayerCount; ++i) {
            cultureRatePerConnectionPerPlayer[i] = 0.0f;
            enemyCultureBuildRatePenalty[i] = 0.0f;
            doesPlayerHaveFullCultureConnectionArray[i] = false;
        }
    }

private:
    friend ArchivedRecord<OrbitBodyCultureInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"cultureRatePerConnectionPerPlayer", cultureRatePerConnectionPerPlayer);
        fields(u"enemyCultureBuildRatePenalty", enemyCultureBuildRatePenalty);
        fields(u"cachedEnemyCultureBuildRatePenalty", cachedEnemyCultureBuildRatePenalty);
        fields(u"doesPlayerHaveFullCultureConnectionArray", doesPlayerHaveFullCultureConnectionArray);
        fields(u"highestCultureRatePlayerIndex", highestCultureRatePlayerIndex);
    }
};

} // namespace Tarv
