/*
 * Settles the language, reads its table file into a vector of entries and answers lookups by
 * searching that vector from the front. Load reads the language first, because the file name is
 * made from it, and empties the old entries only once the file is open. Texts and entries handed
 * out belong to the vector, so they must not be kept across a Load or Reload.
 */
#include "files/StringSystem.h"

#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "files/DataFileSystem.h"
#include "foundation/ErrorReport.h"
#include "platform/Registry.h"

namespace Tarv {

namespace {

PathString TableFileName(std::u16string_view language)
{
    PathString name(language);
    name.Append(u".str");
    return name;
}

} // namespace

void StringSystem::StringInfo::Read(Archive& archive)
{
    char16_t buffer[kTextCapacity] = {};
    archive.ReadString(u"ID", buffer, kTextCapacity);
    id = DynamicString(View(buffer));
    // Without this, a read that leaves the buffer alone would give the ID as the value.
    buffer[0] = 0;
    archive.ReadString(u"Value", buffer, kTextCapacity);
    value = DynamicString(View(buffer));
    value.UnescapeLineBreaks();
}

void StringSystem::ReadLanguageFromRegistry()
{
    ReadLanguageFromRegistry(GetDataFileSystem());
}

void StringSystem::ReadLanguageFromRegistry(const DataFileSystem& files)
{
    const std::optional<std::u16string> value = Platform::ReadRegistryString(u"Language");
    // The capacity counts the terminator, so 127 characters is the longest name taken.
    if (!value || value->empty() || value->size() >= static_cast<size_t>(kLanguageValueCapacity))
        return;
    // The language names a file: it must not lead anywhere but the String
    // folder.
    if (!IsPlainName(*value)) {
        ReportError(u"Refused language '%s': a language is a plain name.\n", *value);
        return;
    }
    // A language without a table changes nothing, so the one already set stays, at first English.
    PathString path;
    if (files.FindFile(u"String", path, TableFileName(*value).View(), false))
        language_ = *value;
}

bool StringSystem::Load()
{
    return Load(GetDataFileSystem());
}

bool StringSystem::Load(const DataFileSystem& files)
{
    ReadLanguageFromRegistry(files);
    PathString path;
    FileArchiveSystem& archives = GetFileArchiveSystem();
    if (files.FindFile(u"String", path, TableFileName(language_.View()).View(), true)) {
        if (FileArchive* archive = archives.OpenForRead(path.View(), false)) {
            int32_t count = 0;
            archive->ReadInt(u"NumStrings", count);
            entries_.clear();
            // Entries are added as they are read, so a damaged count costs no
            // more than the entries really there.
            ReadListItems(*archive, u"NumStrings", count, [this, archive](int32_t) {
                if (archive->ReadObject(u"StringInfo", entries_.emplace_back()))
                    return true;
                // The entry was added before it was read, so a failed one comes off again.
                entries_.pop_back();
                return false;
            });
            archives.Close(archive);
        }
    }
    // Set even when no file was found or opened: it tells that a load has run, not that there are
    // entries.
    loaded_ = true;
    return true;
}

void StringSystem::Reload()
{
    // Emptying first makes this differ from Load: if the file is gone, no old entries remain.
    loaded_ = false;
    entries_.clear();
    Load();
}

const StringSystem::StringInfo* StringSystem::FindStringInfo(std::u16string_view id) const
{
    for (const StringInfo& info : entries_) {
        if (info.id.View() == id)
            return &info;
    }
    return nullptr;
}

const StringSystem::StringInfo* StringSystem::GetStringInfo(int32_t index) const
{
    return index >= 0 && index < Count() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

const char16_t* StringSystem::GetString(std::u16string_view id)
{
    if (mock)
        return mockText_.c_str();
    if (const StringInfo* info = FindStringInfo(id))
        return info->value.c_str();
    // Reload does not set the flag again, so one report serves for the object's whole life.
    if (warnOnce_) {
        warnOnce_ = false;
        ReportError(u"Failed to find StringID: '%s'.  NOTE: Any following StringID failures will be supressed.\n", id);
    }
    return notFoundText_.c_str();
}

} // namespace Tarv
