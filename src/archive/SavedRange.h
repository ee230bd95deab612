#pragma once
// Values read from a saved game held to what the simulation can run on.
// A record checks each such value after its read: one that is no finite
// number, or lies outside its range, is reported with the record's and the
// label's names and replaced, so that what runs on is sound and the next
// save writes the replacement.

#include <string_view>

namespace Tarv {

// No finite number: `instead`; outside low..high: the nearer end.
void KeepSavedFloatWithin(std::u16string_view record, std::u16string_view label, float& value, float low, float high,
                          float instead);
// No finite number: `instead`.
void KeepSavedFloatFinite(std::u16string_view record, std::u16string_view label, float& value, float instead);

} // namespace Tarv
