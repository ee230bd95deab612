#pragma once
// A price in the three resources: credits, metal and crystal. Ships,
// modules, research, upgrades and bounties are paid with one; players keep
// their resources in the same three numbers (0 credits, 1 metal, 2 crystal).

#include "archive/ArchiveFields.h"

#include <algorithm>
#include <cstdint>

namespace Tarv {

class Price final : public ArchivedRecord<Price> {
public:
    Price() = default;
    Price(float creditsValue, float metalValue, float crystalValue)
        : credits(creditsValue), metal(metalValue), crystal(crystalValue)
    {
    }

    // The component of a resource number; 0 for any other number.
    float GetResource(int32_t resource) const
    {
        switch (resource) {
        case 0: return credits;
        case 1: return metal;
        case 2: return crystal;
        default: return 0.0f;
        }
    }

    // Component by component, the larger of the two.
    friend Price Max(const Price& a, const Price& b)
    {
        return Price(std::max(a.credits, b.credits), std::max(a.metal, b.metal), std::max(a.crystal, b.crystal));
    }

    // Component by component.
    friend Price operator+(const Price& a, const Price& b)
    {
        return Price(a.credits + b.credits, a.metal + b.metal, a.crystal + b.crystal);
    }
    friend Price operator*(const Price& price, float factor)
    {
        return Price(price.credits * factor, price.metal * factor, price.crystal * factor);
    }

    float credits = 0.0f;
    float metal = 0.0f;
    float crystal = 0.0f;

private:
    friend ArchivedRecord<Price>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"credits", credits);
        fields(u"metal", metal);
        fields(u"crystal", crystal);
    }
};
// Read and Write are made in Price.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(Price)

} // namespace Tarv
