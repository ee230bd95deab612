// Feeds arbitrary file contents to the game's data readers through the
// detection step: as the gameplay constants, as the game-event data file and
// as a saved game-event list, each in turn. Whatever the
// bytes, reading must stay inside its tables; events are then posted
// through the definitions read, so the cull lists and throttles read from
// the bytes run too. What was read is written in the binary encoding, read
// back and written again, which must give the same bytes; the text form is
// written too. The files are memory files: nothing touches the disk.

#include "FuzzSupport.h"
#include "archive/FileArchiveSystem.h"
#include "entity/model/ArchivableEntityPtrArray.h"
#include "facets/constants/GameplayConstants.h"
#include "game/GameEventCallback.h"
#include "game/GameEventSystem.h"

#include <cstdlib>
#include <vector>

namespace {

using namespace Tarv;

// A running game with a local player, so every posted event is offered.
class RunningGame final : public GameEventCallback {
public:
    bool IsGameRunning() const override { return true; }
    int32_t GetLocalPlayerIndex() const override { return 0; }
};

// Saved references resolve to no entity.
class NoEntities final : public EntityFixUpQueue {
public:
    void QueueFixUp(Entity** slot, int32_t) override { slots.push_back(slot); }
    void Resolve()
    {
        for (Entity** slot : slots)
            *slot = nullptr;
        slots.clear();
    }
    std::vector<Entity**> slots;
};

// Reads the object under the label (the top level for none).
bool ReadFrom(const std::u16string& path, std::u16string_view label, Archivable& object)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForRead(path, false);
    if (!archive)
        return false;
    if (label.empty())
        object.Read(*archive);
    else
        archive->ReadObject(label, object);
    system.Close(archive);
    return true;
}

void WriteTo(const std::u16string& path, std::u16string_view label, Archivable& object, bool binary)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* writer = system.OpenForWrite(path, false, binary);
    if (!writer)
        std::abort();
    if (label.empty())
        object.Write(*writer);
    else
        writer->WriteObject(label, object);
    system.Close(writer);
}

// Binary write -> read -> write gives the same bytes; the text form is
// written as well.
template <class Object>
void CheckRoundTrip(std::u16string_view label, Object& read, Object& again)
{
    WriteTo(u"text", label, read, false);
    WriteTo(u"first", label, read, true);
    if (!ReadFrom(u"first", label, again))
        std::abort();
    WriteTo(u"second", label, again, true);
    if (*Fuzz::MemoryFilesOnly().Find("first") != *Fuzz::MemoryFilesOnly().Find("second"))
        std::abort();
}

void PostEvents(GameEventSystem& events)
{
    static RunningGame game;
    events.SetCallback(&game);
    for (int32_t type = -1; type <= kGameEventTypeCount; ++type) {
        for (int32_t copy = 0; copy < 3; ++copy)
            events.AddGameEvent(GameEvent::Construct(static_cast<GameEventType>(type), u"event"));
    }
    events.Update(0);
    for (int32_t category = -1; category <= kGameEventCategoryCount; ++category) {
        const auto which = static_cast<GameEventCategory>(category);
        events.CycleCategory(which, category % 2 == 0);
        (void)events.GetCategoryDisplayEvent(which);
    }
    (void)events.FocusLastEvent();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceReports();
    Fuzz::MemoryFilesOnly().Clear();
    Fuzz::MemoryFilesOnly().Put("input", {data, size});

    static GameplayConstants constants;
    static GameplayConstants constantsAgain;
    constants = GameplayConstants();
    if (ReadFrom(u"input", GameplayConstants::kLabel, constants))
        CheckRoundTrip(GameplayConstants::kLabel, constants, constantsAgain);

    static GameEventSystem definitions;
    static GameEventSystem definitionsAgain;
    // Each input is read into fresh definitions: what an earlier input
    // set and this one leaves out must not carry over.
    definitions.data = GameEventData();
    definitionsAgain.data = GameEventData();
    if (ReadFrom(u"input", {}, definitions.data)) {
        CheckRoundTrip({}, definitions.data, definitionsAgain.data);
        definitions.Reset();
        PostEvents(definitions);
    }

    static GameEventSystem saved;
    static GameEventSystem savedAgain;
    static NoEntities fixUps;
    saved.fixUps = &fixUps;
    savedAgain.fixUps = &fixUps;
    saved.Reset();
    if (ReadFrom(u"input", u"gameEventSystem", saved)) {
        fixUps.Resolve();
        CheckRoundTrip(u"gameEventSystem", saved, savedAgain);
        fixUps.Resolve();
        PostEvents(saved);
    }
    return 0;
}
