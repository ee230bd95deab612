#pragma once
// A planet's three ruin countdowns, one per kind of ruin. When a started
// countdown runs out the planet becomes a ruin of that kind and the
// countdown stops. Only a saved state or Start begins one.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class PlanetFeatureHost;

class PlanetRuin final : public Archivable {
public:
    static constexpr int32_t kRuinTypeCount = 3;

    class ProgressInfo final : public ArchivedRecord<ProgressInfo> {
    public:
        bool isStarted = false;
        float timeRemaining = 0.0f;

    private:
        friend ArchivedRecord<ProgressInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"isStarted", isStarted);
            fields(u"timeRemaining", timeRemaining);
        }
    };

    explicit PlanetRuin(PlanetFeatureHost& host) : host_(host) {}
    PlanetRuin(const PlanetRuin&) = delete;
    PlanetRuin& operator=(const PlanetRuin&) = delete;

    // Nothing for a kind outside 0-2.
    void Start(int32_t ruinType, float seconds);
    // A countdown reaching 0 fires.
    void Update(float dt);
    // From the field list.
    int32_t ComputeCheckSum() const;

    // "currRuinType" (-1 when missing or outside -1 to 2), then the three
    // countdowns; a saved surplus is dropped.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    int32_t currRuinType = 0;
    FixedArray<ProgressInfo, kRuinTypeCount> progress;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);

    PlanetFeatureHost& host_;
};
// Read and Write are made in PlanetRuin.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlanetRuin::ProgressInfo)

} // namespace Tarv
