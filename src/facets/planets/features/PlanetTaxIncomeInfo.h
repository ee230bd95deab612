#pragma once
// The tax breakdown of one planet, as the economy, the computer player and
// the information cards read it. An unowned planet's breakdown is all 0
// but for a buff factor of 1.

namespace Tarv {

class Entity;

struct PlanetTaxIncomeInfo {
    Entity* planet = nullptr;
    // population x "baseTaxRatePerPopulation".
    float baseTax = 0.0f;
    // The owner's "PopulationTaxRateAdjustment" through the modifier rule.
    float researchMultiplier = 0.0f;
    // The upgrade stages' credits bonus, untouched by allegiance.
    float stageBonus = 0.0f;
    // The planet bonuses' "AdditiveTaxIncome".
    float additiveBonus = 0.0f;
    float allegiance = 0.0f;
    // max(0, 1 - the buffs' "PlanetProductionStolen").
    float buffFactor = 1.0f;
};

} // namespace Tarv
