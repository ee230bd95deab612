#pragma once
// The players' colour themes and portrait pictures: the groups their
// manifests list and the small definition files that name the default
// group (and, for themes, the group holding the looks of things owned by
// nobody and of things whose owner is unknown). One set of each exists for
// the program, loaded when the game starts. A player's PlayerThemeRef or
// PlayerPictureRef names a group and an entry and finds its brushes on
// first use; it finds them again after the set was loaded anew, since a
// reload may change the order of the groups.

#include "archive/ArchiveFields.h"
#include "foundation/text/FixedString.h"
#include "player/race/PlayerBrushGroup.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Brush;

// The four uses of a theme entry and of a picture entry, in type order.
enum class PlayerThemeType : int32_t { Invalid = -1, Icon, IconOverlay, Picture, PlanetIcon };
enum class PlayerPictureType : int32_t {
    Invalid = -1,
    LargeScreenPicture,
    SmallScreenPicture,
    BottomBarPicture,
    ButtonIcon
};

// What the themes and the pictures share: a definition file read from the
// "Window" folder, then the groups of a manifest.
class PlayerBrushGroupsDef : public Archivable {
public:
    PlayerBrushGroupsDef(const PlayerBrushGroupKind& kind, std::u16string_view definitionFileName,
                         std::u16string_view manifestName);

    // Everything again from the files: the definition file (a missing one
    // leaves the names empty), the manifest and the groups.
    void Load();
    // Every group's brushes given back and the groups deleted.
    void Unload();
    int32_t FindGroupIndex(std::u16string_view name) const { return groups.FindGroupIndex(name); }
    PlayerBrushGroup* GroupAt(int32_t index) const { return groups.GroupAt(index); }
    // Raised by every Load and Unload; references resolved under another
    // stamp resolve again.
    int32_t LoadStamp() const { return loadStamp_; }

    // The definition files are only ever read.
    void Write(Archive&) override {}

    PlayerBrushGroupSet groups;

protected:
    virtual void ClearNames() = 0;
    virtual void ResolveGroupIndices() = 0;

private:
    std::u16string_view definitionFileName_;
    std::u16string_view manifestName_;
    int32_t loadStamp_ = 0;
};

class PlayerThemesDef final : public PlayerBrushGroupsDef {
public:
    static const PlayerBrushGroupKind kKind;
    static constexpr std::u16string_view kRefIndexLabel = u"themeIndex";
    static constexpr std::u16string_view kDefinitionFileName = u"PlayerThemesDef.playerThemesDef";

    PlayerThemesDef();

    void Read(Archive& archive) override;

    // The special group's brush for things owned by nobody, and for things
    // whose owner the viewer does not know, wrapping; null without the
    // group or its brushes.
    Brush* GetUnownedThemeBrush(PlayerThemeType type);
    Brush* GetUnknownThemeBrush(PlayerThemeType type);

    FixedString<256> defaultPlayerThemeGroupName;
    FixedString<256> specialPlayerThemeGroupName;
    int32_t unownedThemeIndex = 0;
    int32_t unknownThemeIndex = 0;
    int32_t defaultGroupIndex = -1;
    int32_t specialGroupIndex = -1;

private:
    void ClearNames() override;
    void ResolveGroupIndices() override;
    Brush* GetSpecialThemeBrush(PlayerThemeType type, int32_t index);
};

class PlayerPicturesDef final : public PlayerBrushGroupsDef {
public:
    static const PlayerBrushGroupKind kKind;
    static constexpr std::u16string_view kRefIndexLabel = u"pictureIndex";
    static constexpr std::u16string_view kDefinitionFileName = u"PlayerPicturesDef.playerPicturesDef";

    PlayerPicturesDef();

    void Read(Archive& archive) override;

    FixedString<256> defaultPlayerPictureGroupName;
    int32_t defaultGroupIndex = -1;

private:
    void ClearNames() override { defaultPlayerPictureGroupName.Clear(); }
    void ResolveGroupIndices() override;
};

// The program's sets.
PlayerThemesDef& GetPlayerThemesDef();
PlayerPicturesDef& GetPlayerPicturesDef();

// A group by name and an entry of it. In an archive: the entry index under
// the set's label, then "groupName"; what it resolved to is not stored.
template <class Def>
class PlayerBrushGroupRef : public ArchivedRecord<PlayerBrushGroupRef<Def>> {
public:
    PlayerBrushGroupRef() = default;
    PlayerBrushGroupRef(std::u16string_view group, int32_t index) : groupName(group), entryIndex(index) {}

    // Resolves the name afresh on the next use (a new group was assigned).
    void ClearResolved() { resolved_ = false; }
    // The set's group of the name, found once per load of the set; null
    // when there is none.
    PlayerBrushGroup* ResolveGroup(Def& def)
    {
        if (!resolved_ || resolvedStamp_ != def.LoadStamp()) {
            groupIndex_ = def.FindGroupIndex(groupName.View());
            resolvedStamp_ = def.LoadStamp();
            resolved_ = true;
        }
        return def.GroupAt(groupIndex_);
    }

    FixedString<256> groupName;
    int32_t entryIndex = -1;

private:
    friend ArchivedRecord<PlayerBrushGroupRef<Def>>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(Def::kRefIndexLabel, entryIndex);
        fields(u"groupName", groupName);
        if constexpr (Fields::kReading)
            resolved_ = false;
    }

    bool resolved_ = false;
    int32_t groupIndex_ = -1;
    int32_t resolvedStamp_ = -1;
};

// A theme entry; "themeIndex" in an archive. A negative index has no brush.
class PlayerThemeRef final : public PlayerBrushGroupRef<PlayerThemesDef> {
public:
    using PlayerBrushGroupRef::PlayerBrushGroupRef;

    Brush* GetBrush(PlayerThemeType type) { return GetBrush(type, GetPlayerThemesDef()); }
    Brush* GetBrush(PlayerThemeType type, PlayerThemesDef& def);
};

// A picture entry; "pictureIndex" in an archive. A negative index counts
// back from the last entry but one (-1 of five entries is the fourth).
class PlayerPictureRef final : public PlayerBrushGroupRef<PlayerPicturesDef> {
public:
    using PlayerBrushGroupRef::PlayerBrushGroupRef;

    Brush* GetBrush(PlayerPictureType type) { return GetBrush(type, GetPlayerPicturesDef()); }
    Brush* GetBrush(PlayerPictureType type, PlayerPicturesDef& def);
};

} // namespace Tarv
