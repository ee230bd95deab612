#pragma once
// The one table that turns the design names of scenario files into entity
// definitions: star and planet types (each a choice among orbit body
// types, drawn as a body is made), planet item types and player types. It
// also holds the planet-item templates every scenario may use, the picture
// and theme groups scenario players may take, and the players every
// generated galaxy receives: the auto-added players and a pool of militia
// from which each galaxy draws a few.
//
// It is read from "galaxyScenarioDef.galaxyScenarioDef" in the GameInfo
// data folder. Names the entity system, the player pictures or the player
// themes do not know are reported after a read and stay in the table.

#include "archive/Archivable.h"
#include "entity/model/EntityDefName.h"
#include "galaxy/scenario/GalaxyScenarioPlanetItems.h"
#include "galaxy/scenario/GalaxyScenarioPlayer.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class RandomStream;

class GalaxyScenarioDef final : public Archivable {
public:
    static constexpr std::u16string_view kFileName = u"galaxyScenarioDef.galaxyScenarioDef";

    class OrbitBodyTypeInfo final : public ArchivedRecord<OrbitBodyTypeInfo> {
    public:
        // The name star and planet types list.
        ScenarioText typeName;
        EntityDefName entityDefName;
        // Applied to bodies of this definition whose scenario record asks for
        // the default template; may be empty.
        ScenarioText defaultTemplateName;

    private:
        friend ArchivedRecord<OrbitBodyTypeInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"typeName", typeName);
            fields(u"entityDefName", entityDefName);
            fields(u"defaultTemplateName", defaultTemplateName);
        }
    };

    // A star or planet type: one of its orbit body types, drawn for each
    // body.
    class MultipleOrbitBodyTypeInfo final : public ArchivedRecord<MultipleOrbitBodyTypeInfo> {
    public:
        ScenarioText designName;
        ScenarioText designStringId;
        ScenarioTextVector orbitBodyTypeNames;

    private:
        friend ArchivedRecord<MultipleOrbitBodyTypeInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"designName", designName);
            fields(u"designStringId", designStringId);
            fields(u"orbitBodyTypeCount", u"orbitBodyType", orbitBodyTypeNames);
        }
    };

    class SingleEntityTypeInfo final : public ArchivedRecord<SingleEntityTypeInfo> {
    public:
        ScenarioText designName;
        EntityDefName entityDefName;

    private:
        friend ArchivedRecord<SingleEntityTypeInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"designName", designName);
            fields(u"entityDefName", entityDefName);
        }
    };

    // Finds the file (mods first); false, with nothing read, when there is
    // none.
    bool Load();
    // Each vector is sized to its count as it is read; the checks follow.
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // The definition of a star or planet type design name: one of its orbit
    // body types drawn (one draw; none when no type matches). Empty, and
    // reported, when nothing resolves.
    EntityDefName ResolveStarType(std::u16string_view typeName, RandomStream& random) const;
    EntityDefName ResolvePlanetType(std::u16string_view typeName, RandomStream& random) const;
    // The default template of the first orbit body type of the definition;
    // null for none.
    const ScenarioText* GetDefaultTemplateName(const EntityDefName& definition) const;
    // Null when no planet item type has the design name.
    const EntityDefName* FindPlanetItemType(std::u16string_view designName) const;
    // The player type of the design name, copied to race when given.
    bool FindPlayerType(std::u16string_view designName, EntityDefName* race = nullptr) const;
    // The first "autoAddMiltiaPlayerCountPerGalaxy" militia players of a
    // draw-and-remove shuffle (one draw a militia player); never more than
    // the pool holds.
    GalaxyScenarioPlayerVector ChooseMilitiaPlayers(RandomStream& random) const;
    // A template of the table by exact name; null for none.
    const GalaxyScenarioPlanetItemsTemplate* FindTemplate(std::u16string_view name) const;

    DynamicVector<OrbitBodyTypeInfo> orbitBodyTypes;
    DynamicVector<MultipleOrbitBodyTypeInfo> planetTypes;
    DynamicVector<MultipleOrbitBodyTypeInfo> starTypes;
    DynamicVector<SingleEntityTypeInfo> planetItemTypes;
    DynamicVector<SingleEntityTypeInfo> playerTypes;
    GalaxyScenarioPlanetItemsTemplateVector planetItemsTemplates;
    ScenarioTextVector validPictureGroups;
    ScenarioTextVector validThemeGroups;
    GalaxyScenarioPlayerVector autoAddPlayers;
    int32_t autoAddMiltiaPlayerCountPerGalaxy = 0;
    GalaxyScenarioPlayerVector autoAddMilitiaPlayers;

private:
    template <class Fields>
    void ArchiveFields(Fields& fields);
    void CheckNames() const;
    EntityDefName ResolveType(const DynamicVector<MultipleOrbitBodyTypeInfo>& types, std::u16string_view typeName,
                              RandomStream& random) const;
};
// Read and Write are made in GalaxyScenarioDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioDef::MultipleOrbitBodyTypeInfo)

// The game's table, loaded once the game starts.
GalaxyScenarioDef& GetGalaxyScenarioDef();

} // namespace Tarv
