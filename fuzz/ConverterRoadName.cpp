// The type a converter fuzz target hands to `dravix`: this source is built
// once per target, with FUZZ_ROAD naming the type, beside the one object of
// ConverterRoadFuzz.cpp that every road's target shares.

namespace Tarv::Fuzz {

extern const char16_t kConverterRoad[];
const char16_t kConverterRoad[] = FUZZ_ROAD;

} // namespace Tarv::Fuzz
