#pragma once
// Loads the gameplay constants (facets/constants/GameplayConstants.h) from
// "Gameplay.constants" in the GameInfo data folder, mods first, in either
// encoding: once when the game starts and again, in place, whenever the
// file changes while file watching is on. The program never writes it.
//
// A load keeps the archive's running sum of the values read as the
// constants' checksum: with the entity definitions' checksum total it makes
// the game-info checksum that peers compare before they play together.

#include "facets/constants/GameplayConstants.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class GameplayConstantsSystem {
public:
    static constexpr std::u16string_view kFileName = u"Gameplay.constants";

    // Loads into the given constants; the program's system loads into the
    // program's.
    explicit GameplayConstantsSystem(GameplayConstants& constants) : constants_(constants) {}
    GameplayConstantsSystem(const GameplayConstantsSystem&) = delete;
    GameplayConstantsSystem& operator=(const GameplayConstantsSystem&) = delete;

    // Reads the file over the current values. A missing file or one of no
    // known encoding is reported and changes nothing, the checksum
    // included; a label the file lacks is reported and keeps its value.
    void Load();
    // The game's shutdown: the damage record's effect lists are emptied
    // until the next load.
    void Shutdown();

    GameplayConstants& Constants() const { return constants_; }
    // The running sum of the values the last load read; 0 before any.
    int32_t GetCheckSum() const { return checksum_; }

private:
    GameplayConstants& constants_;
    int32_t checksum_ = 0;
};

// The program's system, over GetGameplayConstants().
GameplayConstantsSystem& GetGameplayConstantsSystem();

} // namespace Tarv
