#pragma once
// The string table of the current language. Visible texts are identifiers
// ("IDS_GAMEMESSAGE_PLAYERCAPITALSHIPLOST") looked up here. The language is
// the registry value "Language" (in this build the environment variable
// DRAVIX_LANGUAGE) when its table exists, else "English"; the table is the
// data file "<language>.str" in the String folder, so a mod can replace it.
//
// The file holds "NumStrings" and then that many "StringInfo" blocks, each
// an "ID" and a "Value" in which the two characters \ and n stand for a line
// break. The first entry of an identifier wins. An identifier the table
// lacks reads "String Not Found", reported the first time only.

#include "archive/Archivable.h"
#include "foundation/text/DynamicString.h"
#include "foundation/text/FixedString.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class DataFileSystem;

class StringSystem {
public:
    // The longest identifier or value a string file holds, with terminator.
    static constexpr int32_t kTextCapacity = 1024;
    // The registry value's buffer: 256 bytes, terminator included.
    static constexpr int32_t kLanguageValueCapacity = 128;

    class StringInfo final : public Archivable {
    public:
        void Read(Archive& archive) override;
        // The table is only ever read.
        void Write(Archive&) override {}

        DynamicString id;
        DynamicString value;
    };

    StringSystem() = default;
    StringSystem(const StringSystem&) = delete;
    StringSystem& operator=(const StringSystem&) = delete;

    // Takes the language from the registry when that language has a table.
    void ReadLanguageFromRegistry();
    void ReadLanguageFromRegistry(const DataFileSystem& files);
    // Loads the current language's table (a missing file is reported and
    // leaves the table as it was). Always true.
    bool Load();
    bool Load(const DataFileSystem& files);
    // Marks the table not loaded, empties it and loads it again (its file
    // changed on disk).
    void Reload();

    const StringInfo* FindStringInfo(std::u16string_view id) const;
    // The entry at a position of the table; null outside it.
    const StringInfo* GetStringInfo(int32_t index) const;
    const char16_t* GetString(std::u16string_view id);

    const FixedString<256>& Language() const { return language_; }
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    bool IsLoaded() const { return loaded_; }

    // While set, every lookup answers "Mock"; nothing in the engine sets it.
    bool mock = false;

private:
    bool loaded_ = false;
    std::vector<StringInfo> entries_;
    FixedString<256> language_ = u"English";
    FixedString<256> notFoundText_ = u"String Not Found";
    FixedString<256> mockText_ = u"Mock";
    bool warnOnce_ = true;
};

// The process's string table (see Core.h for the order of the singletons).
StringSystem& GetStringSystem();

} // namespace Tarv
