// Feeds arbitrary file contents to the game's data readers through the
// detection step: as the gameplay constants, as the game-event data file and
// as a saved game-event list, each in turn. Whatever the
// bytes, reading must stay inside its tables; events are then posted
// through the definitions read, so the cull lists and throttles read from
// the bytes run too. What was read is written in the binary encoding, read
// back and written again, which must give the same bytes; the text form is
// written too (once for each state read: see CheckRoundTrip). The files
// are memory files: nothing touches the disk.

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

// Records every saved value of which lies in their own bytes: fixed
// arrays and vectors, names in place; their only pointers, to what a name
// was found to be (a brush, a particle simulation), are not saved. Two
// such records alike byte for byte write the same binary form.
template <class Object>
constexpr bool kSavedInPlace = false;
template <>
constexpr bool kSavedInPlace<GameEventData> = true;
template <>
constexpr bool kSavedInPlace<GameplayConstants> = true;

// The hashes of the records of the kind met in memory.
template <class Object>
Fuzz::MetStates& InMemory()
{
    static Fuzz::MetStates met;
    return met;
}

// Whether the state read was round tripped before, judged by its binary
// form, written at "first". A record saved in place is first looked for
// by its bytes in memory, which cost far less than writing it (the event
// table holds 160 definitions): bytes met before stand for the binary form
// they wrote then. Bytes are kept only where their form was (the table of
// forms may be full), so the answers are those of the forms alone.
template <class Object>
bool MetBefore(std::u16string_view label, Object& read)
{
    [[maybe_unused]] size_t bytes = 0;
    if constexpr (kSavedInPlace<Object>) {
        bytes = Fuzz::HashOfBytes(&read, sizeof(read));
        if (InMemory<Object>().Holds(bytes))
            return true;
    }
    WriteTo(u"first", label, read, true);
    const Fuzz::MetStates::Meeting form = Fuzz::MeetBinaryState(label, *Fuzz::MemoryFilesOnly().Find("first"));
    if constexpr (kSavedInPlace<Object>) {
        if (form != Fuzz::MetStates::Meeting::Unkept)
            InMemory<Object>().Meet(bytes);
    }
    return form == Fuzz::MetStates::Meeting::Before;
}

// Binary write -> read -> write gives the same bytes; the text form is
// written as well. Once a state of the object: the input is read in all
// three roles, and what one role leaves as an earlier input left it (the
// whole event table, where the input holds none) has nothing new to check.
// The answer tells whether the state was new.
template <class Object>
bool CheckRoundTrip(std::u16string_view label, Object& read, Object& again)
{
    if (MetBefore(label, read))
        return false;
    WriteTo(u"text", label, read, false);
    if (!ReadFrom(u"first", label, again))
        std::abort();
    WriteTo(u"second", label, again, true);
    if (*Fuzz::MemoryFilesOnly().Find("first") != *Fuzz::MemoryFilesOnly().Find("second"))
        std::abort();
    return true;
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

// The objects each role reads into and the copies read back. Each input
// starts from them fresh: what an earlier input set and this one leaves
// out must not carry over. They are made fresh as a run ends, with its
// memory files gone, so that a run frees what it made (the fuzzer runs
// again, as a possible leak, a run that keeps more than it frees). Only
// what the run used: a copy is read back, and the definitions posted
// through, for a new state alone.
struct Roles {
    GameplayConstants constants;
    GameplayConstants constantsAgain;
    GameEventSystem definitions;
    GameEventSystem definitionsAgain;
    GameEventSystem saved;
    GameEventSystem savedAgain;
    NoEntities fixUps;

    // Which of the roles' states this run met first.
    struct NewStates {
        bool constants = false;
        bool definitions = false;
        bool saved = false;
    };

    Roles()
    {
        saved.fixUps = &fixUps;
        savedAgain.fixUps = &fixUps;
    }

    void Refresh(const NewStates& met)
    {
        constants = Fresh<GameplayConstants>();
        if (met.constants)
            constantsAgain = Fresh<GameplayConstants>();
        definitions.data = Fresh<GameEventData>();
        if (met.definitions) {
            definitionsAgain.data = Fresh<GameEventData>();
            Restart(definitions);
        }
        Restart(saved);
        if (met.saved)
            Restart(savedAgain);
        Fuzz::MemoryFilesOnly().Clear();
    }

    // A record as made, made once: copied, it costs a run less than made
    // afresh each time.
    template <class Record>
    static const Record& Fresh()
    {
        static const Record fresh;
        return fresh;
    }

    // The instance ids too: a saved list without one (or read no further)
    // would count on from the last run's.
    static void Restart(GameEventSystem& system)
    {
        system.Reset();
        system.nextInstanceId = 0;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::CountReportsOnly();
    static Roles roles;
    Fuzz::MemoryFilesOnly().Put("input", {data, size});
    Roles::NewStates met;

    if (ReadFrom(u"input", GameplayConstants::kLabel, roles.constants))
        met.constants = CheckRoundTrip(GameplayConstants::kLabel, roles.constants, roles.constantsAgain);

    // Posting through a state met before takes the paths it took then: the
    // system starts from its reset state and what it was read into, all of
    // it saved, is the same (the data of the definitions, the events of a
    // saved list with the rest of the system reset).
    if (ReadFrom(u"input", {}, roles.definitions.data) &&
        CheckRoundTrip({}, roles.definitions.data, roles.definitionsAgain.data)) {
        met.definitions = true;
        roles.definitions.Reset();
        PostEvents(roles.definitions);
    }

    if (ReadFrom(u"input", u"gameEventSystem", roles.saved)) {
        roles.fixUps.Resolve();
        met.saved = CheckRoundTrip(u"gameEventSystem", roles.saved, roles.savedAgain);
        roles.fixUps.Resolve();
        if (met.saved)
            PostEvents(roles.saved);
    }
    roles.Refresh(met);
    return 0;
}
