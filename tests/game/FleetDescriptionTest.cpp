/*
 * Checks how a tally of met ships becomes a kind number, and how a kind becomes display text
 * looked up through the shared string system, which the second test fills from a string file of
 * its own.
 */
#include "game/FleetDescription.h"

#include "files/StringSystem.h"
#include "support/RenderTesting.h"
#include "support/ScopedEnvironment.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(FleetDescription, TheKindFollowsTheShipsMet)
{
    struct Case {
        const char* what;
        FleetTally tally;
        int32_t kind;
    };
    // Read against the row names, a tally holds friendly, capital ships, frigates, slots and
    // scouts only. Without capital ships, 20 slots still give kind 5 and 21 give kind 6.
    const Case cases[] = {
        {"one scout", {false, 0, 1, 1, true}, 0},
        {"one other frigate", {true, 0, 1, 4, false}, 1},
        {"nothing, hostile", {false, 0, 0, 0, true}, 2},
        {"nothing, friendly", {true, 0, 0, 0, true}, 4},
        {"small hostile band", {false, 0, 3, 20, false}, 5},
        {"small band of scouts", {false, 0, 3, 3, true}, 2},
        {"one capital ship", {false, 1, 0, 30, false}, 3},
        {"a capital ship with escort", {false, 1, 2, 40, false}, 6},
        {"21 slots of frigates", {false, 0, 5, 21, false}, 6},
        {"a large friendly fleet", {true, 2, 9, 80, false}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetFleetDescriptionType(c.tally), c.kind) << c.what;
}

// Kinds -1 to 7 name their string ids; others give nothing.
TEST(FleetDescription, EachKindHasItsText)
{
    // Order matters: kind k is checked against entry k + 1, so -1 expects "FLEET text" and 7
    // expects "HUGE text".
    const char* ids[] = {"FLEET", "SCOUT", "SHIP", "SCOUTINGPARTY", "CAPITALSHIP", "DEFENSE", "SMALL", "LARGE", "HUGE"};
    // The count must match the number of ids above.
    std::vector<std::string> lines{"NumStrings 9"};
    for (const char* id : ids) {
        lines.push_back("StringInfo");
        lines.push_back(std::string("\tID \"IDS_GAMEMESSAGE_PLAYERFLEETTYPE_") + id + "\"");
        lines.push_back(std::string("\tValue \"") + id + " text\"");
    }
    TestKit::ScopedEnvironment language("DRAVIX_LANGUAGE", std::nullopt);
    TestKit::ScopedDataRoot root;
    TestKit::OnlyDataRoot only(TestKit::Narrow(root.Root()));
    root.AddFile("String/English.str", TestKit::TextArchiveFile(lines));
    GetStringSystem().Reload();
    for (int32_t kind = -1; kind <= 7; ++kind)
        EXPECT_EQ(TestKit::Narrow(GetFleetDescriptionText(kind)), std::string(ids[kind + 1]) + " text");
    EXPECT_EQ(GetFleetDescriptionText(-2), nullptr);
    EXPECT_EQ(GetFleetDescriptionText(8), nullptr);
    root.RemoveFile("String/English.str");
    // The string system outlives this test, so it reloads without the file to drop these texts;
    // the capture must exist first to take that reload's reports.
    TestKit::ReportCapture capture;
    GetStringSystem().Reload();
}

} // namespace
} // namespace Tarv
