#pragma once
// One comparison of a measured variable with its simulated counterpart (TCompareMes, kind pvCompareMes): what is
// compared (variable, accumulation period, dates, filter conditions, the elimination settings of its plot) and the
// series a measured-data run builds: for each hour, day or month its date, the measured and the simulated value.
// The sixth byte of each date holds the value's elimination flags (mask 0xF4; bit 3: every hour of the day is
// eliminated), as the hourly flags of the variable viFlags.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "simvars/var_ident.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

inline constexpr uint8_t kCompareElimMask = 0xF4;
inline constexpr uint8_t kCompareDayElimBit = 1u << 3;

class TCompareMes : public TObjPV {
 public:
  TCompareMes();
  std::string_view ClassName() const override { return "TCompareMes"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void InitInst(int aOptions = 0) override;
  void SetTagList(int aOptions) override;
  // The older untagged record: the compared variable by its legacy index (files up to 3.3.9) or by name, the
  // condition's bounds and dates, the elimination settings (Calcul bit 1) and the series (Calcul bit 0).
  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  // Bit 0 of Calcul when the series holds values, bit 1 when elimination criteria are chosen (the transient bit
  // 7 of MaskElimC is not stored).
  int Write(TDOSStr& S) override;
  void CopyInst(const TObjPV& aSource) override;
  // Bits: 0 this one has no values and the other has; 1 the reverse; 2 comments; 3 Calcul; 4 the variable;
  // 5 the definition (accumulation, condition, bounds, dates).
  uint32_t Compare(const TCompareMes& aOther) const;
  void RAZData();
  // A diagnostic listing of the stored flags: the comment, the accumulation and the day, then from the first value
  // of day aNoDay (day 1 is the first value's) up to aNMes + 2 values, each with its date and flag byte. Empty
  // without values.
  std::string DisplayFlags(int aNoDay, int aNMes) const;
  // Appends a value of the period starting at aDate.
  void AddValue(const TDate& aDate, double aMeasured, double aSimulated);

  TVarIdent VarIdentC = viNone;
  tVarAcc VarAccC = vaDay;
  TVarIdent VarIDCond = viGlobInc;
  uint8_t TypeVarCond = 2;
  uint32_t Conditions = 1;
  // The condition's bounds (minimum, maximum; a bound of magnitude at most 1e-9 is not applied) and the first
  // and last day of the comparison, stored as pairs.
  std::array<double, 2> CondMinMax{};
  std::array<TDate, 2> DatesC{kDefaultDate, kDefaultDate};
  uint16_t MaskElimC = 0;
  uint8_t ElimAffC = 2;
  uint8_t ElimMemC = 3;
  std::array<double, 2> ElimMinC{}, ElimMaxC{}, ElimSeuilC{};
  int32_t NValeurs = 0;
  std::vector<TDate> DateMes;
  std::vector<double> ValMes, ValSimul;
  // Hours accumulated into the last value; not stored.
  int32_t NValAcc = 0;
};

// Hourly comparisons: every value of a day whose values all carry an elimination flag gets the day flag.
void SetFlagsDay_InDateMes(TCompareMes& aCompare);

bool RegisterCompareMesClass();

}  // namespace tarvik
