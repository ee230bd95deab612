/*
 * Binds names to definition indices through one published pointer, which is held but not owned.
 * Until SetEntityDefCallback has run, Resolve changes nothing and names compare by text. Reading a
 * name drops its index, so it must be resolved again.
 */
#include "entity/model/EntityDefName.h"

#include "archive/Archive.h"
#include "archive/CountedArrayField.h"
#include "entity/model/EntityDefCallback.h"
#include "foundation/text/WideString.h"

#include <limits>

namespace Tarv {

namespace {

constexpr std::u16string_view kCountLabel = u"count";
constexpr std::u16string_view kItemLabel = u"entityDefName";

EntityDefCallback* g_entityDefCallback = nullptr;

} // namespace

EntityDefCallback* GetEntityDefCallback()
{
    return g_entityDefCallback;
}

void SetEntityDefCallback(EntityDefCallback* callback)
{
    g_entityDefCallback = callback;
}

EntityDefName::EntityDefName(std::u16string_view name)
{
    CopyText(TextBuffer{text, kCapacity}, name);
}

std::u16string_view EntityDefName::View() const
{
    return Tarv::View(text);
}

bool EntityDefName::Equals(const EntityDefName& other) const
{
    // Indices come from a look-up that ignores case, so "Frigate" and "FRIGATE" are equal once
    // both resolve to 7, say, but differ while either is at -1.
    if (defIndex != -1 && other.defIndex != -1)
        return defIndex == other.defIndex;
    return Tarv::Equals(text, other.text);
}

void EntityDefName::Resolve()
{
    // Only a found index stops the search; a name still at -1 is looked up again on each call.
    if (defIndex != -1)
        return;
    if (const EntityDefCallback* definitions = GetEntityDefCallback())
        defIndex = definitions->FindDefIndex(View());
}

bool EntityDefName::ReadName(Archive& archive, std::u16string_view label)
{
    const bool found = archive.ReadString(label, text, kCapacity);
    if (View() == u"Invalid")
        text[0] = 0;
    // The old index belonged to the text just replaced; keeping it would make Equals and Resolve
    // answer for the former name.
    defIndex = -1;
    return found;
}

void EntityDefName::Write(std::u16string_view label, Archive& archive)
{
    archive.WriteString(label, text, kCapacity);
}

void EntityDefNameDynamicVector::Read(Archive& archive)
{
    int32_t count = -1;
    if (!archive.ReadInt(kCountLabel, count))
        return;
    const int32_t stored = CheckArchivedCount(archive, kCountLabel, count, std::numeric_limits<int32_t>::max());
    ReadListItems(archive, kCountLabel, stored, [this, &archive](int32_t) {
        // The name is read in place in the new last element, so that element exists before it is
        // known whether the archive holds it.
        return TakeBackIfAbsent(archive, *this, PushBack().ReadName(archive, kItemLabel));
    });
}

void EntityDefNameDynamicVector::Write(Archive& archive)
{
    archive.WriteInt(kCountLabel, Count());
    for (EntityDefName& name : *this)
        archive.WriteInline(kItemLabel, name);
}

} // namespace Tarv
