// Feeds bytes to the command decoder as a peer's payload: the first byte
// picks the command id (beyond the 52 too), the rest is the command's
// fields in the bit stream. Whatever the bytes, the read stays inside
// them; a command read whole is written again and read back to the same
// fields, then executed with no game running, as a session message may
// be, which must do no harm.

#include "FuzzSupport.h"
#include "archive/BitStreamArchive.h"
#include "game/commands/CommandFactory.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace Tarv;

bool SameBytes(const BitStreamArchive& a, const BitStreamArchive& b)
{
    return a.SentLength() == b.SentLength() && std::memcmp(a.Buffer(), b.Buffer(), a.SentLength()) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceReports();
    if (size == 0)
        return 0;
    // Ids 52 to 63 have no class: the decoder must refuse them.
    const int32_t commandId = data[0] % 64;
    BitStreamArchive payload(static_cast<int32_t>(size - 1), data + 1);
    const std::unique_ptr<Command> command = ReadCommand(commandId, payload);
    if (!command)
        return 0;
    if (commandId >= 52)
        std::abort();

    BitStreamArchive written;
    command->Write(written);
    BitStreamArchive again(written.SentLength(), written.Buffer());
    const std::unique_ptr<Command> reread = ReadCommand(commandId, again);
    if (!reread)
        std::abort();
    BitStreamArchive rewritten;
    reread->Write(rewritten);
    if (!SameBytes(written, rewritten))
        std::abort();

    command->Execute(nullptr);
    return 0;
}
