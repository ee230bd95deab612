#pragma once
// The seeded random-number stream. The simulation draws every random
// decision from one stream seeded alike on every machine of a game and
// saved with it, so the exact sequence is part of the lockstep contract:
// the generator is the minimal-standard multiplicative congruential one
// (16807 modulo 2^31 - 1, by Schrage's method) behind a 32-entry shuffle
// table, and each derived draw rounds where its comment says.
//
// The whole state (state, last value, table) is what is archived, so a
// loaded stream resumes the identical sequence.

#include "archive/ArchiveFields.h"
#include "foundation/math/Vector3.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

class RandomStream : public ArchivedRecord<RandomStream> {
public:
    static constexpr int32_t kTableSize = 32;
    // The largest value a draw gives (the float below 1).
    static constexpr float kLargestDraw = 0.99999988f;

    RandomStream() { Seed(5); }
    explicit RandomStream(int32_t seed) { Seed(seed); }
    virtual ~RandomStream() = default;

    // Discards the previous state. Seeds 0 and below are used as given; a
    // stream seeded with 0 draws 0 for ever.
    void Seed(int32_t seed);
    // 0 < value <= kLargestDraw for any seed but 0.
    float NextFloat();
    // min + (max - min) * draw, evaluated in double and rounded once.
    float NextFloatInRange(float min, float max);
    // 0 to n - 1.
    int32_t RandomIndex(int32_t n);
    // A normally distributed value (Box-Muller), evaluated in double.
    float NextGaussian();
    Vector3 GetRandomUnitVector();
    Vector3 GetRandomDirectionInCone(const Vector3& direction, float maxAngle);
    Vector3 GetRandomDirectionAroundAxis(const Vector3& direction, const Vector3& axis, float maxAngle);

    int32_t State() const { return state_; }
    bool operator==(const RandomStream& other) const;

private:
    friend ArchivedRecord<RandomStream>;
    // "IV0" .. "IV31".
    static FixedString<8> TableLabel(int32_t index);
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"Seed", state_);
        fields(u"IY", last_);
        for (int32_t i = 0; i < kTableSize; ++i)
            fields(TableLabel(i).View(), table_[i]);
    }

    void Step();

    int32_t state_ = 0;
    int32_t last_ = 0;
    int32_t table_[kTableSize] = {};
};
// Read and Write are made in RandomStream.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(RandomStream)

} // namespace Tarv
