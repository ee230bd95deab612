/*
 * Describes a race's presentation data as a set of archived records, each pairing its members with
 * the labels they carry in the file. A record's ArchiveFields lists label and member together, and
 * the archive code runs that list to read or to write, so the order of the calls is the order of
 * the file. Arrays indexed by an enum build their labels from the enum's names, which ties the
 * file's labels to those names. PlayerDataDef gathers the records and passes the caller's Fields
 * through them, so the race definition can place them among its own fields.
 */
#pragma once
// A race's presentation data, in the ten blocks of its definition file:
// debris meshes, hyperspace effects, shield look, one sound per game event,
// planet elevator meshes, music, the HUD skin, the research screen layout,
// the game-over window and the computer players' names. The engine only
// looks these up; nothing here is derived from other definitions.

#include "archive/ArchiveFields.h"
#include "archive/IndexedLabel.h"
#include "facets/ResearchEnums.h"
#include "facets/events/GameEventType.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/math/Color.h"
#include "foundation/math/IntRect.h"
#include "foundation/text/FixedString.h"
#include "media/brushes/BrushRef.h"
#include "media/scene/PlanetElevators.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "player/race/UIBrushType.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

using PlayerDefString = FixedString<256>;

// Mesh names for large and small debris, kept in two lists of at most ten names each.
class PlayerDebrisData final : public ArchivedRecord<PlayerDebrisData> {
public:
    static constexpr int32_t kMaxMeshNames = 10;
    using MeshNames = FixedVector<PlayerDefString, kMaxMeshNames>;

    MeshNames largeMeshNames;
    MeshNames smallMeshNames;

private:
    // ArchivedRecord is given the derived class as its parameter and needs this friendship to
    // reach the private ArchiveFields.
    friend ArchivedRecord<PlayerDebrisData>;
    // One template serves both directions, with Fields being a reader or a writer. A member added
    // to the class but not listed here is neither read nor written.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"numRandomMeshNamesLarge", u"randomMeshName", largeMeshNames);
        // The items of both lists carry the same label, so only the count label shows which list
        // follows.
        fields(u"numRandomMeshNamesSmall", u"randomMeshName", smallMeshNames);
    }
};
// Read and Write are made in PlayerDataDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerDebrisData)

class PlayerHyperspaceData final : public ArchivedRecord<PlayerHyperspaceData> {
public:
    // Charging up and travelling each have three effects, a plain one, one between stars and one
    // when destabilized, but share one sound across the three. The exit has a single effect and a
    // single sound.
    ParticleSimulationDefinitionRef chargeUpEffectName;
    ParticleSimulationDefinitionRef chargeUpEffectNameBetweenStars;
    ParticleSimulationDefinitionRef chargeUpEffectNameDestabilized;
    SoundID chargeUpEffectSoundID;
    ParticleSimulationDefinitionRef travelEffectName;
    ParticleSimulationDefinitionRef travelEffectNameBetweenStars;
    ParticleSimulationDefinitionRef travelEffectNameDestabilized;
    SoundID travelEffectSoundID;
    ParticleSimulationDefinitionRef exitEffectName;
    SoundID exitEffectSoundID;
    // The numbers start at 0, the multipliers included, so a record that was never read does not
    // hold the neutral multiplier 1.
    float baseHyperspaceSpeed = 0.0f;
    float hyperspaceSpeedBetweenStarsMultiplier = 0.0f;
    float hyperspaceSpeedToFriendlyOrbitBodiesMultiplier = 0.0f;
    float baseHyperspaceAntiMatterCost = 0.0f;
    float baseHyperspaceChargeUpTime = 0.0f;

private:
    friend ArchivedRecord<PlayerHyperspaceData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The label text is what the file holds. A member can be renamed freely, but changing a
        // label or moving a line changes the file's format.
        fields(u"chargeUpEffectName", chargeUpEffectName);
        fields(u"chargeUpEffectNameBetweenStars", chargeUpEffectNameBetweenStars);
        fields(u"chargeUpEffectNameDestabilized", chargeUpEffectNameDestabilized);
        fields(u"chargeUpEffectSoundID", chargeUpEffectSoundID);
        fields(u"travelEffectName", travelEffectName);
        fields(u"travelEffectNameBetweenStars", travelEffectNameBetweenStars);
        fields(u"travelEffectNameDestabilized", travelEffectNameDestabilized);
        fields(u"travelEffectSoundID", travelEffectSoundID);
        fields(u"exitEffectName", exitEffectName);
        fields(u"exitEffectSoundID", exitEffectSoundID);
        fields(u"baseHyperspaceSpeed", baseHyperspaceSpeed);
        fields(u"hyperspaceSpeedBetweenStarsMultiplier", hyperspaceSpeedBetweenStarsMultiplier);
        fields(u"hyperspaceSpeedToFriendlyOrbitBodiesMultiplier", hyperspaceSpeedToFriendlyOrbitBodiesMultiplier);
        fields(u"baseHyperspaceAntiMatterCost", baseHyperspaceAntiMatterCost);
        fields(u"baseHyperspaceChargeUpTime", baseHyperspaceChargeUpTime);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerHyperspaceData)

class PlayerShieldData final : public ArchivedRecord<PlayerShieldData> {
public:
    // How the absorb look grows with damage, how it decays and its base minimum, each 0 until
    // read.
    float shieldAbsorbGrowthPerDamage = 0.0f;
    float shieldAbsorbDecayRate = 0.0f;
    float shieldAbsorbBaseMin = 0.0f;
    Color shieldColor;

private:
    friend ArchivedRecord<PlayerShieldData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"shieldAbsorbGrowthPerDamage", shieldAbsorbGrowthPerDamage);
        fields(u"shieldAbsorbDecayRate", shieldAbsorbDecayRate);
        fields(u"shieldAbsorbBaseMin", shieldAbsorbBaseMin);
        fields(u"shieldColor", shieldColor);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerShieldData)

// The race's voice for each game event, under "GameEventSound:<event>".
class PlayerGameEventData final : public ArchivedRecord<PlayerGameEventData> {
public:
    // Taken from the enum, so adding an event lengthens both the array and the list of labels in
    // the file.
    static constexpr int32_t kEventCount = EnumCount<GameEventType>();

    // Indexed by the numeric value of GameEventType.
    FixedArray<SoundID, kEventCount> sounds;

private:
    friend ArchivedRecord<PlayerGameEventData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // The label joins the prefix and the event's name, so renaming an event also changes the
        // label its sound is stored under. The temporary label lives until the end of the call,
        // which keeps the view passed to it valid.
        for (int32_t event = 0; event < kEventCount; ++event)
            fields(EnumValueLabel(u"GameEventSound:", static_cast<GameEventType>(event)).View(), sounds[event]);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerGameEventData)

class PlayerPlanetElevatorData final : public ArchivedRecord<PlayerPlanetElevatorData> {
public:
    // Indexed by elevator kind, in the same order as ElevatorKindNames, from which the labels are
    // made.
    FixedArray<PlayerDefString, kElevatorKindCount> meshNames;

private:
    friend ArchivedRecord<PlayerPlanetElevatorData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (int32_t kind = 0; kind < kElevatorKindCount; ++kind) {
            // The label is built afresh from the prefix in each pass; declared outside the loop,
            // it would gather the names of the earlier kinds.
            EnumNameText label(u"elevatorMeshName:");
            label.Append(ElevatorKindNames()[static_cast<size_t>(kind)]);
            fields(label.View(), meshNames[kind]);
        }
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerPlanetElevatorData)

// All three lists name their items "musicTheme".
class PlayerMusicThemeData final : public ArchivedRecord<PlayerMusicThemeData> {
public:
    // These lists have no fixed capacity, unlike the mesh names and fleet icons; their length
    // comes from the count in the file.
    DynamicVector<SoundID> musicThemes;
    DynamicVector<SoundID> scareThemes;
    DynamicVector<SoundID> announcements;

private:
    friend ArchivedRecord<PlayerMusicThemeData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"musicThemeCount", u"musicTheme", musicThemes);
        fields(u"scareThemeCount", u"musicTheme", scareThemes);
        fields(u"announcementCount", u"musicTheme", announcements);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerMusicThemeData)

// The brushes the interface draws for this race: each of the table of UI
// brushes under its own name.
class PlayerHUDSkinData final : public ArchivedRecord<PlayerHUDSkinData> {
public:
    // An upper limit: a race may have fewer fleet icons, whereas uiBrushes has exactly one element
    // for each UIBrushType.
    static constexpr int32_t kMaxFleetIcons = 10;
    static constexpr int32_t kUIBrushCount = EnumCount<UIBrushType>();

    LoadOnDemandBrushRef loadScreenCharacterBrush;
    FixedVector<BrushRef, kMaxFleetIcons> fleetIcons;
    // Indexed by the numeric value of UIBrushType.
    FixedArray<BrushRef, kUIBrushCount> uiBrushes;

private:
    friend ArchivedRecord<PlayerHUDSkinData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"loadScreenCharacterBrush", loadScreenCharacterBrush);
        fields(u"fleetIconCount", u"fleetIcon", fleetIcons);
        // The enum name is the whole label here, with no prefix before it, so the spelling of a
        // UIBrushType name is part of the file format.
        for (int32_t brush = 0; brush < kUIBrushCount; ++brush)
            fields(EnumName(static_cast<UIBrushType>(brush)), uiBrushes[brush]);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerHUDSkinData)

class PlayerResearchScreenData final : public ArchivedRecord<PlayerResearchScreenData> {
public:
    // One area of a research field's page.
    class Block final : public ArchivedRecord<Block> {
    public:
        // Where the block lies; the other fields are what is shown for it, two backdrops, a title
        // and a picture.
        IntRect area;
        BrushRef backdrop;
        BrushRef tierIndicatorBackdrop;
        PlayerDefString title;
        BrushRef picture;

    private:
        friend ArchivedRecord<Block>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"area", area);
            fields(u"backdrop", backdrop);
            fields(u"tierIndicatorBackdrop", tierIndicatorBackdrop);
            fields(u"title", title);
            fields(u"picture", picture);
        }
    };

    // The blocks of one research field. Being a record of its own lets each field stand in the
    // file under a single label, with its block count and blocks inside.
    class FieldLayout final : public ArchivedRecord<FieldLayout> {
    public:
        // A field's page may use fewer blocks than this, including none.
        static constexpr int32_t kMaxBlocks = 3;

        FixedVector<Block, kMaxBlocks> blocks;

    private:
        friend ArchivedRecord<FieldLayout>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"blockCount", u"block", blocks);
        }
    };

    // One layout for each ResearchField, indexed by its numeric value.
    static constexpr int32_t kFieldCount = EnumCount<ResearchField>();
    // Sizes both picture arrays, whose levels run from 0 to 8 in the code.
    static constexpr int32_t kSlotLevelCount = 9;

    FixedArray<FieldLayout, kFieldCount> fieldLayouts;
    FixedArray<BrushRef, kSlotLevelCount> capitalShipSlotLevelPictures;
    FixedArray<BrushRef, kSlotLevelCount> shipSlotLevelPictures;
    // Tells the research screen to rebuild its trees for this race; set
    // at construction and by every read, cleared by the screen.
    bool needsRebuild = true;

private:
    friend ArchivedRecord<PlayerResearchScreenData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Each layout is stored under the bare name of its research field, so those names are file
        // labels too.
        for (int32_t field = 0; field < kFieldCount; ++field)
            fields(EnumName(static_cast<ResearchField>(field)), fieldLayouts[field]);
        for (int32_t level = 0; level < kSlotLevelCount; ++level)
            fields(IndexedLabel(u"capitalShipSlotLevelPicture-", level).View(), capitalShipSlotLevelPictures[level]);
        // Kept apart from the loop above because the file holds the nine capital ship pictures
        // before the nine ship pictures; one joined loop would interleave them.
        for (int32_t level = 0; level < kSlotLevelCount; ++level)
            fields(IndexedLabel(u"shipSlotLevelPicture-", level).View(), shipSlotLevelPictures[level]);
        // Compiled only into the reading form, so writing the record leaves the flag as it was.
        // The flag itself is not a field of the file.
        if constexpr (Fields::kReading)
            needsRebuild = true;
    }
};
// The two nested classes are archived records in their own right, so each needs its own line
// beside the outer class.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerResearchScreenData::Block)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerResearchScreenData::FieldLayout)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerResearchScreenData)

class PlayerGameOverWindowData final : public ArchivedRecord<PlayerGameOverWindowData> {
public:
    // The won and lost pictures are a pair, as are the status formats and the phrases below; the
    // backdrop has no such counterpart.
    LoadOnDemandBrushRef hasWonPicture;
    LoadOnDemandBrushRef hasLostPicture;
    LoadOnDemandBrushRef themeBackdropBrush;
    PlayerDefString hasWonStatusFormatStringId;
    PlayerDefString hasLostStatusFormatStringId;
    PlayerDefString hasWonPhraseStringId;
    PlayerDefString hasLostPhraseStringId;

private:
    friend ArchivedRecord<PlayerGameOverWindowData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"hasWonPicture", hasWonPicture);
        fields(u"hasLostPicture", hasLostPicture);
        fields(u"themeBackdropBrush", themeBackdropBrush);
        fields(u"hasWonStatusFormatStringId", hasWonStatusFormatStringId);
        fields(u"hasLostStatusFormatStringId", hasLostStatusFormatStringId);
        fields(u"hasWonPhraseStringId", hasWonPhraseStringId);
        fields(u"hasLostPhraseStringId", hasLostPhraseStringId);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerGameOverWindowData)

class PlayerAINameData final : public ArchivedRecord<PlayerAINameData> {
public:
    // Kept in file order, with repeated names left in, since nothing here filters them.
    DynamicVector<PlayerDefString> names;

private:
    friend ArchivedRecord<PlayerAINameData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"nameCount", u"name", names);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerAINameData)

// The ten blocks, in file order; the race definition lists them among its
// own fields.
class PlayerDataDef {
public:
    // The members stand in the same order as the calls in ArchiveDataFields. Only the order of
    // those calls decides the file's layout, so a new block needs a line in both places.
    PlayerDebrisData debrisData;
    PlayerHyperspaceData hyperspaceData;
    PlayerShieldData shieldData;
    PlayerGameEventData gameEventData;
    PlayerPlanetElevatorData planetElevatorData;
    PlayerMusicThemeData musicThemeData;
    PlayerHUDSkinData hudSkinData;
    PlayerResearchScreenData researchScreenData;
    PlayerGameOverWindowData gameOverWindowData;
    PlayerAINameData aiNameData;

protected:
    // This class is no archived record itself, so it adds no label or enclosing block of its own.
    // The race definition calls this from its ArchiveFields, after its entities and before the
    // diplomacy fields, and the blocks land directly between them.
    template <class Fields>
    void ArchiveDataFields(Fields& fields)
    {
        fields(u"debrisData", debrisData);
        fields(u"hyperspaceData", hyperspaceData);
        fields(u"shieldData", shieldData);
        fields(u"gameEventData", gameEventData);
        fields(u"planetElevatorData", planetElevatorData);
        fields(u"musicThemeData", musicThemeData);
        fields(u"hudSkinData", hudSkinData);
        fields(u"researchScreenData", researchScreenData);
        fields(u"gameOverWindowData", gameOverWindowData);
        fields(u"aiNameData", aiNameData);
    }
};

} // namespace Tarv
