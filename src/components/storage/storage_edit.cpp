/*
 * Small stateless helpers that turn battery or generator values into what an edit form needs:
 * converted quantities, display formats, allowed categories and standard cell sizes. The functions
 * take their inputs by value or const reference and leave the battery untouched, so the caller
 * must store any result. Generator efficiency and fuel use are inverses of each other, as are
 * curve currents and durations.
 */
#include "components/storage/storage_edit.h"

#include "components/storage/battery.h"

namespace tarvik {

double GeneratorEfficiencyPC(double aPNomGen, double aCFuelHor) {
  // A stored consumption of 0 would divide by zero: the efficiency is then undefined until a consumption is typed.
  if (!(aCFuelHor > 1e-9)) return kBattUndef;
  // 8 kW at 2 l/h gives 800 / 20 = 40 %. The result isn't capped: 0.5 l/h would give 160 %.
  return aPNomGen * 100 / (aCFuelHor * 10);
}

double GeneratorFuelForEfficiency(double aPNomGen, double aEfficPC) {
  // Written as a negated comparison so that NaN is also answered with kBattUndef.
  if (!(aEfficPC > 1e-9)) return kBattUndef;
  return aPNomGen * 100 / (aEfficPC * 10);
}

TBattVocFormats BatteryVocFormats(const TBattery& b) {
  if (b.BattModeAff == bmByElement)
    return {{3, 1, 1.3, 4}, {1, 1000, 100, 1000}, {1, 1, -8, -2}};
  const double m = b.MultVoltage(true);
  // Min and Max are in displayed units, so they scale with the multiplier: m = 6 allows 7.8 to 24
  // V.
  return {{2, m, m * 1.3, m * 4}, {2, m, m * 0.01, m}, {1, m, -8 * m, -2 * m}};
}

TBattBasicFormats BatteryBasicFormats(const TBattery& b) {
  TBattBasicFormats f;
  f.NomVoltage = {1, static_cast<double>(b.MultVoltage(true)), 1, 2000};
  f.Capacity = {2, 1, 0, 0};
  switch (b.BattModeAff) {
    case bmByElement:
      f.NomVoltage.Mult = 1;
      f.NomVoltage.NDec = 2;
      break;
    case bmByString:
      f.NomVoltage.Mult = b.NCellSerieTot();
      break;
    default:
      f.NomVoltage.Mult = b.NCellSerieTot();
      f.Capacity.Mult = b.NCellParallTot();
      break;
  }
  return f;
}

TBattCategory BatteryCategoryAfterEdit(const TBattery& b, bool aCountsTyped) {
  // The category tells what one block is: elements in series make a module, blocks in series do not (the reading
  // and the battery check judge it so).
  if (IsLeadAcid(b.BattTechnol)) return b.NCellSerie == 1 ? bcElement : bcBatteryModule;
  // The range test relies on bcCell to bcPrismaticCell being contiguous in the enum; a kind
  // already chosen there is kept whatever the capacity.
  if (IsLithium(b.BattTechnol) && aCountsTyped && b.NCellSerieTot() == 1 && b.NCellParallTot() == 1 &&
      !(b.Category >= bcCell && b.Category <= bcPrismaticCell))
    return b.CapNomC10 < 10 ? bcCylCell : bcPouchCell;
  return b.Category;
}

std::vector<TBattCategory> BatteryLiCategories(TBattCategory aCategory) {
  switch (aCategory) {
    case bcNone:
    case bcElement:
    case bcCell:
    case bcCylCell:
    case bcPouchCell:
    case bcPrismaticCell:
      return {bcCell, bcCylCell, bcPouchCell, bcPrismaticCell, bcBatteryModule, bcRackModule};
    case bcBatteryModule:
    case bcRackModule:
      // The lists only lead upwards: single cells are no longer offered here, nor modules once a
      // rack is chosen.
      return {bcBatteryModule, bcRackModule, bcRack, bcCabinet};
    case bcRack:
    case bcCabinet:
      return {bcRack, bcCabinet};
    default:
      return {};
  }
}

int BatteryTechnologyResetOption(TBattTechnol aOld, TBattTechnol aNew) {
  // Two technologies outside both families give 0, even when they are equal.
  const bool same = (IsLeadAcid(aOld) && IsLeadAcid(aNew)) || (IsLithium(aOld) && IsLithium(aNew));
  return same ? 1 : 0;
}

std::optional<TBattCylCellSize> BatteryCylCellSize(tBattCylCell aCell) {
  switch (aCell) {
    case cr18650: return TBattCylCellSize{0.018, 0.065, 0.047};
    case cr26650: return TBattCylCellSize{0.026, 0.065, 0.082};
    case cr20700: return TBattCylCellSize{0.020, 0.070, 0.063};
    case cr21700: return TBattCylCellSize{0.021, 0.070, 0.075};
    default: return std::nullopt;
  }
}

void BatteryCurrentsFromDurations(double aCapNomC10, const std::array<double, 3>& aDurations,
                                  std::array<double, 3>& bCurrents) {
  // A duration of zero or less leaves its current as the caller passed it, so bCurrents must be
  // filled beforehand. 100 Ah over 10 h gives 10 A.
  for (size_t i = 0; i < 3; ++i)
    if (aDurations[i] > 1e-9) bCurrents[i] = aCapNomC10 / aDurations[i];
}

void BatteryDurationsFromCurrents(double aCapNomC10, const std::array<double, 3>& aCurrents,
                                  std::array<double, 3>& bDurations) {
  for (size_t i = 0; i < 3; ++i)
    if (aCurrents[i] > 1e-9) bDurations[i] = aCapNomC10 / aCurrents[i];
}

}  // namespace tarvik
