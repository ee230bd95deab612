// Feeds arbitrary bytes to the bit-stream archive, as a peer's message
// would arrive: whatever the bytes, reads must stay inside the received
// buffer and fail cleanly once it is used up. What was read whole is
// written again and read back, which must give the same object. The same
// bytes also drive a run of writes of every width, which must read back
// as written.

#include "FuzzSupport.h"
#include "archive/BitStreamArchive.h"
#include "support/ArchiveSamples.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using namespace Tarv;

using Fuzz::TightStrings;

void CheckRoundTrip(TestKit::EveryValueSample& sample)
{
    BitStreamArchive writer;
    sample.Write(writer);
    if (writer.HasError())
        std::abort();
    BitStreamArchive reader(writer.SentLength(), writer.Buffer());
    TestKit::EveryValueSample read;
    read.Read(reader);
    if (reader.HasError() || !(read == sample))
        std::abort();
}

// Pairs of (width, value) taken from the bytes are written, then read back.
void CheckWrites(const uint8_t* data, size_t size)
{
    struct Written {
        int32_t width;
        uint32_t value;
    };
    std::vector<Written> written;
    BitStreamArchive writer;
    for (size_t at = 0; at + 5 <= size; at += 5) {
        const int32_t width = data[at] % 34 - 1; // -1 to 32: clamped to 0 to 32
        const uint32_t value = data[at + 1] | data[at + 2] << 8 | data[at + 3] << 16 | uint32_t{data[at + 4]} << 24;
        writer.WriteBits(u"", static_cast<int32_t>(value), width);
        written.push_back({width < 0 ? 0 : width, value});
    }
    BitStreamArchive reader(writer.SentLength(), writer.Buffer());
    for (const Written& item : written) {
        int32_t value = 0;
        if (!reader.ReadBits(u"", value, item.width))
            std::abort();
        const uint32_t mask = item.width == 32 ? 0xFFFFFFFFu : (1u << item.width) - 1;
        if (static_cast<uint32_t>(value) != (item.value & mask))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceReports();

    BitStreamArchive message(static_cast<int32_t>(size), data);
    TestKit::EveryValueSample sample;
    TightStrings tight;
    sample.Read(message);
    message.ReadObject(u"Tight", tight);
    const bool whole = !message.HasError();
    // After the end every read fails and leaves its value alone.
    int32_t width = 1;
    int32_t value = 0;
    while (message.ReadBits(u"", value, width))
        width = width % 32 + 1;
    if (message.ReadInt(u"", value) || message.BytePosition() > message.Capacity())
        std::abort();

    if (whole)
        CheckRoundTrip(sample);
    CheckWrites(data, size);
    return 0;
}
