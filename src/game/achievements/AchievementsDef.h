#pragma once
// The achievements' definitions, "AchievementsDef.AchievementsDef" in the
// data folder "GameInfo" (either encoding): the three races' and the pirate
// base's definition names, the thresholds of the achievements that count
// something, and each achievement's name, description and icon. All 0 and
// empty until loaded.

#include "archive/ArchiveFields.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/text/FixedString.h"
#include "game/achievements/AchievementType.h"
#include "media/brushes/BrushRef.h"

#include <cstdint>

namespace Tarv {

class AchievementsDef final : public ArchivedRecord<AchievementsDef> {
public:
    class AchievementsUIInfo final : public ArchivedRecord<AchievementsUIInfo> {
    public:
        FixedString<256> name;
        FixedString<256> desc;
        BrushRef icon;

    private:
        friend ArchivedRecord<AchievementsUIInfo>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"name", name);
            fields(u"desc", desc);
            fields(u"icon", icon);
        }
    };

    // One nested block per achievement, labelled with its name.
    class AchievementsUIInfoArray final : public Archivable {
    public:
        void Read(Archive& archive) override;
        void Write(Archive& archive) override;
        FixedArray<AchievementsUIInfo, kAchievementCount> infos;
    };

    // The file found through the data folders; false (the values as they
    // were) when there is none or it does not open.
    bool Load();

    EntityDefName techName;
    EntityDefName psiName;
    EntityDefName phaseName;
    EntityDefName pirateBaseName;
    int32_t squadsBuilt = 0;
    int32_t questsCompleted = 0;
    float giveAmountCredits = 0.0f;
    float giveAmountMetal = 0.0f;
    float giveAmountCrystal = 0.0f;
    float population = 0.0f;
    float taxIncome = 0.0f;
    float tradeIncome = 0.0f;
    float metalIncome = 0.0f;
    float crystalIncome = 0.0f;
    float refineryIncome = 0.0f;
    float galaxyCulturePerc = 0.0f;
    float planetBombingDamage = 0.0f;
    int32_t frigatesKilled = 0;
    int32_t capitalShipsKilled = 0;
    int32_t modulesKilled = 0;
    int32_t fightersKilled = 0;
    int32_t piratesKilled = 0;
    int32_t tradeShipsKilled = 0;
    int32_t refineryShipsKilled = 0;
    int32_t moduleConstructorShipsKilled = 0;
    float metalBought = 0.0f;
    float metalSoldToMarket = 0.0f;
    float crystalBought = 0.0f;
    float crystalSoldToMarket = 0.0f;
    float creditsFromSellingToPlayers = 0.0f;
    float bountyIncreased = 0.0f;
    int32_t planetsColonized = 0;
    AchievementsUIInfoArray uiInfo;

private:
    friend ArchivedRecord<AchievementsDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"techName", techName);
        fields(u"psiName", psiName);
        fields(u"phaseName", phaseName);
        fields(u"pirateBaseName", pirateBaseName);
        fields(u"squadsBuilt", squadsBuilt);
        fields(u"questsCompleted", questsCompleted);
        fields(u"giveAmountCredits", giveAmountCredits);
        fields(u"giveAmountMetal", giveAmountMetal);
        fields(u"giveAmountCrystal", giveAmountCrystal);
        fields(u"population", population);
        fields(u"taxIncome", taxIncome);
        fields(u"tradeIncome", tradeIncome);
        fields(u"metalIncome", metalIncome);
        fields(u"crystalIncome", crystalIncome);
        fields(u"refineryIncome", refineryIncome);
        fields(u"galaxyCulturePerc", galaxyCulturePerc);
        fields(u"planetBombingDamage", planetBombingDamage);
        fields(u"frigatesKilled", frigatesKilled);
        fields(u"capitalShipsKilled", capitalShipsKilled);
        fields(u"modulesKilled", modulesKilled);
        fields(u"fightersKilled", fightersKilled);
        fields(u"piratesKilled", piratesKilled);
        fields(u"tradeShipsKilled", tradeShipsKilled);
        fields(u"refineryShipsKilled", refineryShipsKilled);
        fields(u"moduleConstructorShipsKilled", moduleConstructorShipsKilled);
        fields(u"metalBought", metalBought);
        fields(u"metalSoldToMarket", metalSoldToMarket);
        fields(u"crystalBought", crystalBought);
        fields(u"crystalSoldToMarket", crystalSoldToMarket);
        fields(u"creditsFromSellingToPlayers", creditsFromSellingToPlayers);
        fields(u"bountyIncreased", bountyIncreased);
        fields(u"planetsColonized", planetsColonized);
        fields(u"uiInfo", uiInfo);
    }
};
// Read and Write are made in AchievementsDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(AchievementsDef::AchievementsUIInfo)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(AchievementsDef)

} // namespace Tarv
