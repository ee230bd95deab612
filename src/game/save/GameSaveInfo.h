#pragma once
// The header of a saved game, read alone by the save lists: the version
// (15; any other makes the header invalid and nothing else is read), the
// picture of the game's scenario, the number of players, the game time
// and the game's options.

#include "archive/Archivable.h"
#include "facets/constants/GameOptions.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

class Galaxy;

class GameSaveInfo final : public Archivable {
public:
    static constexpr int32_t kVersion = 15;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // From the running game: its scenario's picture (the setup's own
    // scenario, else its scenario file), players and options.
    void Build(const Galaxy& galaxy, double gameTimeSeconds);
    bool IsValid() const { return versionNumber == kVersion; }

    int32_t versionNumber = 0;
    FixedString<257> browsePictureName;
    int32_t playerCount = 0;
    float gameTime = 0.0f;
    GameOptions gameOptions;
};

} // namespace Tarv
