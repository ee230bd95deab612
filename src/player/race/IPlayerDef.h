#pragma once
// The race definition: the one part of a player definition. It names the
// race, says what it may build and on which build page, and carries its
// presentation data (the ten data blocks), what its computer players say
// (the diplomacy part) and its research field names, theme group and
// picture group. The file holds the race's own fields around the two
// bases' fields, in one fixed order.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedVector.h"
#include "player/race/PlayerDataDef.h"
#include "player/race/PlayerDefEntities.h"
#include "player/race/PlayerDiplomacyDef.h"

#include <cstdint>

namespace Tarv {

class IPlayerDef : public ArchivedRecord<IPlayerDef>, public PlayerDataDef, public PlayerDiplomacyDef {
public:
    static constexpr int32_t kMaxResearchFields = 5;

    virtual ~IPlayerDef() = default;

    PlayerDefString raceNameStringID;
    bool canColonize = false;
    bool isPsi = false;
    bool isSelectable = false;
    // Spelt so in every file.
    int32_t selectablePriorty = 0;
    PlayerDefString randomCapitalShipNamePrefix;
    PlayerDefString randomStarBaseNamePrefix;
    PlayerDefEntities entities;
    FixedVector<PlayerDefString, kMaxResearchFields> researchFieldNames;
    PlayerDefString playerThemeGroupName;
    PlayerDefString playerPictureGroupName;

private:
    friend ArchivedRecord<IPlayerDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"raceNameStringID", raceNameStringID);
        fields(u"canColonize", canColonize);
        fields(u"isPsi", isPsi);
        fields(u"isSelectable", isSelectable);
        fields(u"selectablePriorty", selectablePriorty);
        fields(u"randomCapitalShipNamePrefix", randomCapitalShipNamePrefix);
        fields(u"randomStarBaseNamePrefix", randomStarBaseNamePrefix);
        fields(u"entities", entities);
        ArchiveDataFields(fields);
        ArchiveDiplomacyFields(fields);
        fields(u"numResearchFields", u"field", researchFieldNames);
        fields(u"playerThemeGroupName", playerThemeGroupName);
        fields(u"playerPictureGroupName", playerPictureGroupName);
    }
};

} // namespace Tarv
