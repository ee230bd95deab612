#pragma once
// The player's achievements across games: the definitions, one completed
// flag per achievement kept in the per-user progress file
// "achievements.achievements" (text, version 8), and the checks that
// complete them: most every 500 ticks of a game that counts, the victory
// ones when the local player wins. Completing one posts its game event
// and rewrites the progress file at once; progress only grows.
//
// The progress file is the user's: a missing one, one of another version
// or one that cannot be read whole is replaced by the defaults (nothing
// completed).

#include "archive/VersionedFileArchive.h"
#include "foundation/containers/FixedArray.h"
#include "game/achievements/AchievementsDef.h"
#include "player/PlayerWinCallback.h"

#include <cstdint>
#include <string>

namespace Tarv {

class Galaxy;
class PlayerFacet;

class Achievements final : public PlayerWinCallback {
public:
    static constexpr int32_t kCheckPeriod = 500;
    static constexpr int32_t kProgressVersion = 8;

    Achievements();
    Achievements(const Achievements&) = delete;
    Achievements& operator=(const Achievements&) = delete;

    // The definitions, then the progress file.
    void Load();
    // The progress file alone; false when it could not be read or written.
    bool LoadProgress();
    bool SaveProgress();

    // Every frame of a running game; acts on the multiples of 500.
    void Update(int32_t tick);
    // The victory checks of the local player.
    void OnLocalPlayerWon(const PlayerFacet& player);
    // True when it was completed already (nothing then happens).
    bool Complete(AchievementType type);
    bool AreAchievementsCountable() const;
    bool IsCompleted(AchievementType type) const;
    std::u16string GetName(AchievementType type) const;
    std::u16string GetDescription(AchievementType type) const;
    float GetCompletedFraction() const;

    // --- PlayerWinCallback ---
    // The local player's win in the game's galaxy, when achievements count.
    void OnPlayerWon(const PlayerFacet& player) override;

    AchievementsDef definition;
    FixedArray<bool, kAchievementCount> completed{};
    // The game's galaxy and whether a game runs in it, for the victory
    // checks.
    Galaxy* galaxy = nullptr;
    bool isGameRunning = false;

private:
    class ProgressFile;

    std::u16string ThresholdText(AchievementType type) const;
    void RunChecks(const PlayerFacet& player);
    void CompleteWhen(AchievementType type, bool condition);
};

} // namespace Tarv
