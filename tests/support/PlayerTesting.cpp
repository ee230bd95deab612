/*
 * Turns recorded game events into lines of text and compares prices, so that player tests fail
 * with readable output.
 */
#include "support/PlayerTesting.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv::TestKit {

std::vector<std::string> RecordingGameEvents::Lines() const
{
    std::vector<std::string> lines;
    for (const GameEvent& event : events) {
        // A type without a name is written as "?", so its event still takes its place in the list.
        const char16_t* name = EnumNameOrNull<GameEventType>(static_cast<int32_t>(event.type));
        lines.push_back(Narrow(name ? name : u"?") + ": " + Narrow(event.contextString.View()));
    }
    return lines;
}

void ExpectPrice(const Price& actual, const Price& expected)
{
    EXPECT_FLOAT_EQ(actual.credits, expected.credits);
    EXPECT_FLOAT_EQ(actual.metal, expected.metal);
    EXPECT_FLOAT_EQ(actual.crystal, expected.crystal);
}

} // namespace Tarv::TestKit
