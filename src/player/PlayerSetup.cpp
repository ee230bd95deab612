/*
 * Turns the plain integers a slot stores for its computer player's difficulty and style into
 * gameplay factors and display string identifiers. Each function reads a constant table by
 * position and falls back to a neutral 1.0 or null when the value is outside it. The three
 * difficulty getters share one checked lookup.
 */
#include "player/PlayerSetup.h"

#include <array>

namespace Tarv {

namespace {

struct DifficultyRow {
    const char16_t* stringId;
    float incomeFactor;
    float diplomacyFactor;
};

// Rows are found by position, so their order must follow PlayerAIDifficulty: Hard is 2 and gives
// 1.5 for income and 1.0 for diplomacy.
constexpr std::array<DifficultyRow, 4> kDifficulties = {{{u"IDS_PLAYERAIDIFFICULTY_EASY", 1.0f, 1.5f},
                                                         {u"IDS_PLAYERAIDIFFICULTY_MEDIUM", 1.0f, 1.25f},
                                                         {u"IDS_PLAYERAIDIFFICULTY_HARD", 1.5f, 1.0f},
                                                         {u"IDS_PLAYERAIDIFFICULTY_UNFAIR", 2.0f, 1.0f}}};

constexpr std::array<const char16_t*, 5> kStyles = {u"IDS_PLAYERAISTYLE_RANDOM", u"IDS_PLAYERAISTYLE_AGGRESSIVE",
                                                     u"IDS_PLAYERAISTYLE_DEFENSIVE", u"IDS_PLAYERAISTYLE_RESEARCH",
                                                     u"IDS_PLAYERAISTYLE_ECONOMIC"};

const DifficultyRow* DifficultyOf(int32_t difficulty)
{
    // The sign is tested before the cast to size_t, so the -1 read from a record without a
    // difficulty gives null.
    return difficulty >= 0 && difficulty < static_cast<int32_t>(kDifficulties.size())
               ? &kDifficulties[static_cast<size_t>(difficulty)]
               : nullptr;
}

} // namespace

float GetAIDifficultyIncomeFactor(int32_t difficulty)
{
    const DifficultyRow* row = DifficultyOf(difficulty);
    return row ? row->incomeFactor : 1.0f;
}

float GetAIDifficultyDiplomacyFactor(int32_t difficulty)
{
    const DifficultyRow* row = DifficultyOf(difficulty);
    return row ? row->diplomacyFactor : 1.0f;
}

const char16_t* GetAIDifficultyStringID(int32_t difficulty)
{
    const DifficultyRow* row = DifficultyOf(difficulty);
    return row ? row->stringId : nullptr;
}

const char16_t* GetAIStyleStringID(int32_t style)
{
    return style >= 0 && style < static_cast<int32_t>(kStyles.size()) ? kStyles[static_cast<size_t>(style)] : nullptr;
}

} // namespace Tarv
