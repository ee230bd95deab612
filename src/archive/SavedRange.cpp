/*
 * Checks a float in place and reports before replacing it; the finite-only check is the ranged one
 * with the widest limits.
 */
#include "archive/SavedRange.h"

#include "foundation/ErrorReport.h"

#include <cmath>
#include <limits>

namespace Tarv {

void KeepSavedFloatWithin(std::u16string_view record, std::u16string_view label, float& value, float low, float high,
                          float instead)
{
    // Tested before the range: NaN fails both comparisons below and would end as `high`. `instead`
    // is stored without a range check.
    if (!std::isfinite(value)) {
        ReportError(u"%s: the saved \"%s\" is no finite number; it reads %g\n", record, label, instead);
        value = instead;
        return;
    }
    if (value >= low && value <= high)
        return;
    const float nearer = value < low ? low : high;
    // Reported before the assignment, while `value` still holds the saved number.
    ReportError(u"%s: the saved \"%s\" %g lies outside %g to %g; it reads %g\n", record, label, value, low, high,
                nearer);
    value = nearer;
}

void KeepSavedFloatFinite(std::u16string_view record, std::u16string_view label, float& value, float instead)
{
    // These limits admit every finite float, so only `instead` can replace a value.
    constexpr float kLargest = std::numeric_limits<float>::max();
    KeepSavedFloatWithin(record, label, value, -kLargest, kLargest, instead);
}

} // namespace Tarv
