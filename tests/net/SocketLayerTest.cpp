// The socket layer on real sockets on the loopback address: the queues'
// growth, messages framed by their length whether they arrive split over
// reads or several in one read, a peer that disconnects mid-message, and
// a length no peer sends, which closes the connection before anything is
// allocated for it.
#include "net/sockets/IpAddressAndPort.h"
#include "net/sockets/SocketBuffer.h"
#include "net/sockets/SocketEventCallback.h"
#include "net/sockets/SocketSystem.h"
#include "support/NetTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Framed;
using TestKit::RawConnection;
using TestKit::RecordingServer;

std::vector<uint8_t> Bytes(size_t count, uint8_t value = 7)
{
    return std::vector<uint8_t>(count, value);
}

TEST(SocketBuffer, GrowsByDoublingOnlyWhenCompactingDoesNotMakeRoom)
{
    // 996 bytes and their 4-byte length fill the 1000 bytes exactly.
    SocketBuffer exact;
    exact.Append(Bytes(996), false);
    EXPECT_EQ(exact.Capacity(), 1000u);
    SocketBuffer over;
    over.Append(Bytes(997), false);
    EXPECT_EQ(over.Capacity(), 2000u);

    // 700 queued, 600 sent: the 100 pending move to the start and a framed
    // 800 bytes (804) fits beside them.
    SocketBuffer compacting;
    compacting.Append(Bytes(700), true);
    compacting.Consume(600);
    compacting.Append(Bytes(800), false);
    EXPECT_EQ(compacting.Capacity(), 1000u);
    EXPECT_EQ(compacting.PendingCount(), 904u);
}

TEST(SocketBuffer, AFrameIsCompleteOnlyWithAllItsBytesAndALengthBeyondTheMaximumIsRefused)
{
    SocketBuffer buffer;
    std::span<const uint8_t> payload;
    // A length of 10 alone delivers nothing and keeps the bytes.
    const uint8_t lengthOnly[] = {10, 0, 0, 0};
    buffer.Append(lengthOnly, true);
    EXPECT_EQ(buffer.PeekFrame(payload), SocketBuffer::Frame::Incomplete);
    EXPECT_EQ(buffer.PendingCount(), 4u);
    buffer.Append(Bytes(10), true);
    ASSERT_EQ(buffer.PeekFrame(payload), SocketBuffer::Frame::Complete);
    EXPECT_EQ(payload.size(), 10u);

    // A zero-length frame is an empty message.
    SocketBuffer empty;
    const uint8_t zero[] = {0, 0, 0, 0};
    empty.Append(zero, true);
    ASSERT_EQ(empty.PeekFrame(payload), SocketBuffer::Frame::Complete);
    EXPECT_TRUE(payload.empty());

    // 0xFFFFFFFC + 4 would wrap; both it and 1 MB + 1 are refused at once.
    for (const uint32_t length : {0xFFFFFFFCu, SocketBuffer::kMaxFrameLength + 1}) {
        SocketBuffer huge;
        uint8_t header[4];
        std::memcpy(header, &length, 4);
        huge.Append(header, true);
        EXPECT_EQ(huge.PeekFrame(payload), SocketBuffer::Frame::TooLong) << length;
    }
}

TEST(IpAddress, FormatsTheBytesInMemoryOrderAndResolvesDottedTexts)
{
    const unsigned char bytes[4] = {192, 0, 2, 33};
    uint32_t address = 0;
    std::memcpy(&address, bytes, 4);
    EXPECT_EQ(View(FormatIpAddress(address)), u"192.0.2.33");
    char16_t text[32];
    FormatIpAddressAndPort({6112, address}, TextBuffer{text, 32});
    EXPECT_EQ(View(text), u"192.0.2.33:6112");
    EXPECT_EQ(SocketSystem::ResolveHostAddress(u"192.0.2.33"), address);
}

class SocketLayer : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.Start(0));
        ASSERT_NE(server.ListeningPort(), 0);
    }
    void Frame()
    {
        sockets.Pump();
        server.Update();
    }
    // A raw connection, accepted.
    RawConnection& Connect()
    {
        connections.push_back(std::make_unique<RawConnection>(server.ListeningPort()));
        const size_t wanted = server.accepted.size() + 1;
        EXPECT_TRUE(TestKit::RunFramesUntil([&] { return server.accepted.size() == wanted; }, [&] { Frame(); }));
        return *connections.back();
    }
    bool FramesUntilMessages(size_t count)
    {
        return TestKit::RunFramesUntil([&] { return server.messages.size() >= count; }, [&] { Frame(); }, 200);
    }

    SocketSystem sockets;
    RecordingServer server{sockets};
    std::vector<std::unique_ptr<RawConnection>> connections;
};

TEST_F(SocketLayer, AMessageSplitOverReadsIsDeliveredOnceWhole)
{
    RawConnection& peer = Connect();
    const std::vector<uint8_t> frame = Framed(Bytes(300, 5));
    ASSERT_TRUE(peer.Send(std::span(frame).first(150)));
    for (int32_t i = 0; i < 20; ++i)
        Frame();
    EXPECT_TRUE(server.messages.empty());
    ASSERT_TRUE(peer.Send(std::span(frame).subspan(150)));
    ASSERT_TRUE(FramesUntilMessages(1));
    EXPECT_EQ(server.messages, (std::vector<std::vector<uint8_t>>{Bytes(300, 5)}));
}

TEST_F(SocketLayer, SeveralMessagesInOneReadAreDeliveredInOrder)
{
    RawConnection& peer = Connect();
    std::vector<uint8_t> bytes;
    for (uint8_t value : {1, 2, 3}) {
        const std::vector<uint8_t> frame = Framed(Bytes(value * 10u, value));
        bytes.insert(bytes.end(), frame.begin(), frame.end());
    }
    const std::vector<uint8_t> empty = Framed({});
    bytes.insert(bytes.end(), empty.begin(), empty.end());
    ASSERT_TRUE(peer.Send(bytes));
    ASSERT_TRUE(FramesUntilMessages(4));
    EXPECT_EQ(server.messages, (std::vector<std::vector<uint8_t>>{Bytes(10, 1), Bytes(20, 2), Bytes(30, 3), {}}));
}

TEST_F(SocketLayer, APeerThatLeavesMidMessageIsClosedAndItsPartDropped)
{
    RawConnection& peer = Connect();
    const std::vector<uint8_t> frame = Framed(Bytes(100));
    ASSERT_TRUE(peer.Send(std::span(frame).first(60)));
    peer.Close();
    ASSERT_TRUE(TestKit::RunFramesUntil([&] { return server.closed == 1; }, [&] { Frame(); }, 200));
    EXPECT_TRUE(server.messages.empty());
    EXPECT_TRUE(server.Accepted().empty());
}

TEST_F(SocketLayer, ALengthBeyondTheMaximumClosesTheConnectionBeforeAnythingIsAllocated)
{
    RawConnection& peer = Connect();
    Socket* accepted = server.accepted.back();
    const uint8_t header[] = {0x01, 0x00, 0x10, 0x00}; // 1 MB + 1
    ASSERT_TRUE(peer.Send(header));
    ASSERT_TRUE(TestKit::RunFramesUntil([&] { return server.closed == 1; }, [&] { Frame(); }, 200));
    EXPECT_TRUE(server.messages.empty());
    // Closed before any of it was read: the queue never grew.
    EXPECT_EQ(accepted->receiveQueue.Capacity(), static_cast<size_t>(SocketBuffer::kInitialCapacity));
}

TEST_F(SocketLayer, ALargeMessageIsDrainedOverSeveralFramesAtOneReadEach)
{
    RawConnection& peer = Connect();
    const std::vector<uint8_t> frame = Framed(Bytes(5000, 9));
    ASSERT_TRUE(peer.Send(frame));
    // 5004 bytes at 1024 a frame: the fifth frame's read completes it.
    int32_t frames = 0;
    while (server.messages.empty() && frames < 100) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(server.messages.size(), 1u);
    EXPECT_GE(frames, 5);
}

TEST(SocketSystem, ReleasingTwiceQueuesOnceAndTheSocketIsDeletedAtTheNextPump)
{
    SocketSystem sockets;
    SocketEventCallback callback;
    Socket* socket = sockets.CreateSocket(u"Twice-Socket", &callback, SocketKind::Udp);
    EXPECT_EQ(callback.socket, socket);
    sockets.ReleaseSocket(socket);
    sockets.ReleaseSocket(socket);
    EXPECT_EQ(sockets.ReleasedCount(), 1);
    EXPECT_EQ(callback.socket, nullptr);
    sockets.Pump();
    EXPECT_EQ(sockets.LiveCount(), 0);
}

} // namespace
} // namespace Tarv
