#pragma once
// The diplomacy tuning every computer player shares: for each treaty kind
// the happiness toward a human player at which the AI offers or accepts it
// and below which it breaks it, and how often it offers treaties and
// quests.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "facets/AllianceType.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class PlayerDiplomacyAIDef final : public ArchivedRecord<PlayerDiplomacyAIDef> {
public:
    static constexpr int32_t kAllianceTypeCount = EnumCount<AllianceType>();

    FixedArray<float, kAllianceTypeCount> offerOrAcceptTreatyHappinessThreshold;
    FixedArray<float, kAllianceTypeCount> breakTreatyHappinessThreshold;
    float timeBetweenTreatyOffers = 0.0f;
    float timeBetweenQuests = 0.0f;

private:
    friend ArchivedRecord<PlayerDiplomacyAIDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (int32_t kind = 0; kind < kAllianceTypeCount; ++kind)
            fields(EnumValueLabel(u"offerOrAcceptTreatyHappinessThreshold:", static_cast<AllianceType>(kind)).View(),
                   offerOrAcceptTreatyHappinessThreshold[kind]);
        for (int32_t kind = 0; kind < kAllianceTypeCount; ++kind)
            fields(EnumValueLabel(u"breakTreatyHappinessThreshold:", static_cast<AllianceType>(kind)).View(),
                   breakTreatyHappinessThreshold[kind]);
        fields(u"timeBetweenTreatyOffers", timeBetweenTreatyOffers);
        fields(u"timeBetweenQuests", timeBetweenQuests);
    }
};
// Read and Write are made in PlayerDiplomacyAIDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerDiplomacyAIDef)

} // namespace Tarv
