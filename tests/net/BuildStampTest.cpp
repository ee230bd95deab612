// The build stamp a joining client compares with its host's, the game
// options' difference test, and the game protocol's text fields: bounded
// and terminated whatever a peer puts in them.
#include "facets/constants/GameOptions.h"
#include "files/DataFileSystem.h"
#include "game/save/SavedGame.h"
#include "net/game/GamePacket.h"
#include "net/system/LocalExeStats.h"
#include "platform/SystemInfo.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

TEST(LocalExeStats, StampsTheVersionTheProgramSizeAndTheDataChecksums)
{
    const ExeStats stats = ComputeLocalExeStats();
    EXPECT_EQ(stats.gameVersionString.View(), u"Kethrin v1.041");
    EXPECT_EQ(static_cast<uint32_t>(stats.exeCheckSum), static_cast<uint32_t>(Platform::ProgramFileSize()));
    EXPECT_GT(Platform::ProgramFileSize(), 0u);
    EXPECT_EQ(stats.meshCheckSum, GetDataFileSystem().SumOverBaseRoots(u"Mesh"));
    EXPECT_EQ(stats.modCheckSum, GetDataFileSystem().ComputeModsChecksum());
    EXPECT_TRUE(stats.modName.IsEmpty());
    // Two stamps that differ only in the letter case of the version differ.
    ExeStats other = stats;
    other.gameVersionString = u"kethrin v1.041";
    EXPECT_FALSE(stats.IsCompatibleWith(other));
    EXPECT_TRUE(stats.IsCompatibleWith(ComputeLocalExeStats()));
}

TEST(GameOptions, DifferOnEveryRuleButQuickStart)
{
    const GameOptions base;
    GameOptions quick = base;
    quick.useQuickStart = true;
    EXPECT_FALSE(base.DiffersFrom(quick));
    std::vector<GameOptions> changed(8, base);
    changed[0].arePiratesActive = false;
    changed[1].areTeamsLocked = true;
    changed[2].buildSpeed = 2;
    changed[3].cultureSpeed = 0;
    changed[4].researchSpeed = 2;
    changed[5].incomeSpeed = 0;
    changed[6].shipPhysicsSpeed = 2;
    changed[7].fleetSupplyScalar = 0;
    for (size_t i = 0; i < changed.size(); ++i)
        EXPECT_TRUE(base.DiffersFrom(changed[i])) << i;
}

TEST(GamePacket, TextFieldsAreBoundedAndTerminatedAndShortPacketsReadNothing)
{
    JoinRequest request;
    request.playerName = u"Ann";
    std::vector<uint8_t> packet = MakeJoinRequest(request);
    // A name field filled to its last unit with letters, no zero anywhere.
    for (int32_t i = 0; i < kPacketTextChars; ++i) {
        packet[58 + 2 * i] = 'x';
        packet[59 + 2 * i] = 0;
    }
    GamePacket parsed;
    ASSERT_TRUE(ParseGamePacket(packet, parsed));
    const std::optional<JoinRequest> read = ReadJoinRequest(parsed);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->playerName.View(), std::u16string(20, u'x'));

    // A size beyond the message, a size below the header, and a join cut
    // short.
    std::vector<uint8_t> lying = packet;
    lying[4] = 200;
    EXPECT_FALSE(ParseGamePacket(lying, parsed));
    std::vector<uint8_t> tiny = packet;
    tiny[4] = 4;
    EXPECT_FALSE(ParseGamePacket(tiny, parsed));
    std::vector<uint8_t> cut(packet.begin(), packet.begin() + 100);
    cut[4] = 100;
    ASSERT_TRUE(ParseGamePacket(cut, parsed));
    EXPECT_FALSE(ReadJoinRequest(parsed).has_value());
}

} // namespace
} // namespace Tarv
