// Areas, effective sizes and cell layout of a PV module: the cell size estimated from the module size and the
// cell counts when the datasheet does not give it, and its check against the module.
#include <algorithm>
#include <cmath>
#include <string>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// Taken once off the full width or length, not once per side: a module 1.00 m wide leaves 0.95 m
// for its cells.
constexpr double kCellMargin = 0.05;  // m, kept free on each module dimension

bool IsTwinLayout(tSubModLayout l) {
  return l == slTwinHalfCells || l == slTwinHalfCells4 || l == slTwinThrdCells5 || l == slTwinThrdCells6;
}

// Standard wafer sizes the estimate snaps to.
double SnapCellWidth(double s, int yearBeg) {
  if (s >= 0.099 && s <= 0.105) return 0.102;
  if (s >= 0.124 && s <= 0.13) return 0.127;
  if (s >= 0.148 && s < 0.154) return 0.152;
  // The 0.154 bound belongs to this range, not to the 0.152 one. A start year of 0, passed when
  // there are no commercial data, selects 0.156.
  if (s >= 0.154 && s < 0.16) return yearBeg >= 2015 ? 0.1567 : 0.156;
  if (s >= 0.162 && s < 0.17) return 0.166;
  if (s >= 0.178 && s <= 0.186) return 0.182;
  if (s >= 0.206 && s <= 0.214) return 0.21;
  return s;
}

// Rounded to whole millimetres for messages only: 0.1567 m is shown as 157.
std::string MmText(double lengthM) { return IntStr(static_cast<int32_t>(std::lround(lengthM * 1000.0))) + " " + UName_mm(); }

}  // namespace

double TPVModule::ModuleArea() const {
  if (!Commercial) return kPVUndef;
  return Commercial->Largeur * Commercial->Hauteur;
}

// An apparent width above 1 cm replaces the commercial one. Without either the result is 0, not
// kPVUndef, so callers test for small values.
double TPVModule::LargEff() const {
  if (LargApp > 0.01) return LargApp;
  return Commercial ? Commercial->Largeur : 0.0;
}

double TPVModule::LongEff() const {
  if (LongApp > 0.01) return LongApp;
  return Commercial ? Commercial->Hauteur : 0.0;
}

double TPVModule::ModuleAreaEff() const { return LargEff() * LongEff(); }

// Not a pure getter: on a thin-film module without a layout it also stores the layout it deduces
// in SubModLayout. Other modules get a width estimate, rounded to whole columns and a wafer size,
// then a height derived from it.
std::array<double, 2> TPVModule::CellSize() {
  std::array<double, 2> res{kPVUndef, kPVUndef};
  {
    // Specified sizes are used only when both are given: a check that has nothing to check (no layout, no
    // cell area) must not turn two undefined sizes into the answer.
    if (CellWidthSpec > 0.001 && CellHeightSpec > 0.001 &&
        VerifCellSize(tErrOptions{eoSpecial}).HasNoErrorOrWarning())
      return {CellWidthSpec, CellHeightSpec};
  }
  const double m = kCellMargin;
  const double nCells = static_cast<double>(NCelS) * NCelP;
  if (IsThinFilm()) {
    if (nCells > 0) {
      // A strip pitch of 8 to 15 mm decides the direction. With 100 cells on 0.60 x 1.20 m, w is
      // 0.0055 and l is 0.0115, so slStripsW is chosen and the cell becomes 0.55 x 0.0115 m.
      if (SubModLayout == slNotDef || SubModLayout == slLast) {
        const double w = (LargEff() - m) / nCells;
        const double l = (LongEff() - m) / nCells;
        if (w > 0.008 && w < 0.015) {
          SubModLayout = slStripsL;
        } else if (l > 0.008 && l < 0.015) {
          SubModLayout = slStripsW;
        } else {
          SubModLayout = l > w ? slStripsL : slStripsW;
        }
      }
      if (SubModLayout == slStripsL) {
        res = {(LargEff() - m) / nCells, LongEff() - m};
      } else if (SubModLayout == slStripsW) {
        res = {LargEff() - m, (LongEff() - m) / nCells};
      }
    }
    WriteLogMsg("SubModLayout = " + SubModLayoutStr(SubModLayout) + ", Result.X = " + ReStrN(res[0], 3) +
                    ", Result.Y = " + ReStrN(res[1], 3) +
                    ", VerifCellSize = " + VerifCellSize(tErrOptions{eoSpecial}).EMessage,
                "TPVModule", "CellSize A", ltDev);
    return res;
  }
  const double largEff = LargEff();
  const double longEff = LongEff();
  if (PNom < 50 || largEff <= 0.1 || longEff <= 0.1) return res;
  double s = 0;
  switch (SubModLayout) {
    // Two columns of cells per diode: 3 diodes on a 1.00 m width give 0.95 / 6 = 0.158 m. The max
    // keeps a zero diode count from dividing by zero.
    case slInLength: s = (largEff - m) / (2.0 * std::max<int32_t>(NDiode, 1)); break;
    case slTwinHalfCells: s = (largEff - m) / 6.0; break;
    case slTwinHalfCells4: s = (largEff - m) / 4.0; break;
    case slTwinThrdCells5: s = (largEff - m) / 5.0; break;
    case slTwinThrdCells6: s = (largEff - m) / 6.0; break;
    default: break;
  }
  if (s < 0.001) {
    double a = kPVUndef;
    // CellAreaSpec is in cm², hence the 1e-4. It is dropped when all cells together would cover
    // less than 75 % or more than 95 % of the module, and the 88 % assumption below takes over.
    if (CellAreaSpec > 0.1) {
      a = CellAreaSpec * 1e-4;
      if (a * nCells < 0.75 * ModuleAreaEff() || a * nCells > 0.95 * ModuleAreaEff()) a = kPVUndef;
    }
    if (IsPVUndef(a) && NCelS > 0 && NCelP > 0) a = 0.88 * ModuleAreaEff() / nCells;
    if (a > 0) s = std::sqrt(a);
  }
  // A specified width still wins here, although the pair was not accepted above, if the estimate
  // lies between 10 mm below and 5 mm above it.
  if (CellWidthSpec > 0.001 && CellWidthSpec - 0.01 < s && s < CellWidthSpec + 0.005) {
    s = CellWidthSpec;
  } else if (s > 1e-9) {
    if (s < 0.01) s = (largEff - m) / (NCelS > 40 ? 6.0 : 4.0);
    // Forces a whole number of columns before snapping. For 60 cells on 1.00 x 1.65 m, the 88 %
    // rule gives 0.1556, n is 6, s becomes 0.1583 and snaps to 0.1567 or 0.156 according to the
    // year.
    const double n = std::round((largEff - 0.05) / s);
    if (n > 0) s = (largEff - m) / n;
    s = SnapCellWidth(s, Commercial ? Commercial->GetYearBeg() : 0);
  }
  double x = s;
  double y = kPVUndef;
  const double area = largEff * longEff;
  double total = x * y * nCells;
  if (SubModLayout == slInLength || IsTwinLayout(SubModLayout)) {
    // Full cells first, then half cells, third cells...
    for (int k = 1; k <= 100; ++k) {
      // Stops at the first fraction whose total fits the module. With 120 cells 0.166 m wide on
      // 1.83 m², full cells need 3.31 m² and half cells 1.65 m², so y is 0.083 m.
      y = x / k;
      total = x * y * nCells;
      if (area > total || area == 0) break;
    }
  }
  if (total < 0.85 * area) {
    // Square cells, the largest whose total area stays below 92 % of the module, in 1 mm steps.
    for (int i = 0; i < 100000; ++i) {
      x = s;
      total = x * x * nCells;
      s -= 0.001;
      if (0.92 * area > total || area == 0) break;
    }
    y = x;
  }
  res = {x, y};
  return res;
}

// Reports the first problem found, so the order of the tests decides which message appears.
tErrorRec TPVModule::VerifCellSize(tErrOptions aOptions) {
  tErrorRec rec;
  const double largeur = Commercial ? Commercial->Largeur : 0.0;
  const double hauteur = Commercial ? Commercial->Hauteur : 0.0;
  if (largeur < 0.1 || hauteur < 0.1 || NCelS < 1 || NCelP < 1) {
    rec.SetError(efPAN_Sizes_NotDefined);
    return rec;
  }
  const bool layoutChecked = SubModLayout == slInLength || SubModLayout == slInWidth || IsTwinLayout(SubModLayout) ||
                             SubModLayout == slStripsL || SubModLayout == slStripsW;
  // Nothing to compare against gives an empty record, which callers read as success.
  if (!(CellAreaSpec > 1 || layoutChecked)) return rec;
  // With eoSpecial the specified sizes are checked directly. CellSize relies on this: without the
  // flag this method calls CellSize, and the two would call each other endlessly.
  const bool special = (aOptions & tErrOptions{eoSpecial}) == tErrOptions{eoSpecial};
  const std::array<double, 2> c = special ? std::array<double, 2>{CellWidthSpec, CellHeightSpec} : CellSize();
  const double x = c[0];
  const double y = c[1];
  if (x <= 0.001 || y <= 0.001) {
    rec.SetError(ewPAN_CellSizeNoDef);
    return rec;
  }
  const int32_t n = NCelS * NCelP;
  int divisor = 0;
  std::string key;
  switch (SubModLayout) {
    case slTwinHalfCells: divisor = 6; key = "TwinHalfCells"; break;
    case slTwinHalfCells4: divisor = 4; key = "TwinHalfCells4"; break;
    case slTwinThrdCells5: divisor = 5; key = "TwinThirdCells5"; break;
    case slTwinThrdCells6: divisor = 6; key = "TwinThirdCells6"; break;
    default: break;
  }
  if (divisor > 0 && n % divisor != 0) {
    rec.SetError(ewPAN_NCellSShouldBeMultiple, {}, T(key), IntStr(divisor));
    return rec;
  }
  const double cellsArea = x * y * NCelP * NCelS;
  const double a = ModuleAreaEff();
  if (a > 0 && cellsArea > a) {
    rec.SetError(ewPAN_CellsGTModuleArea);
    return rec;
  }
  if (cellsArea > 0 && cellsArea < 0.8 * a) {
    rec.SetError(ewPAN_CellsLTApparentArea);
    return rec;
  }
  // Strips span the module less its margin, so the column and row counts below do not apply to
  // them.
  if (SubModLayout == slStripsL || SubModLayout == slStripsW) return rec;
  const double largEff = LargEff();
  const double nW = std::trunc(largEff / x);
  // Width left over beside the whole columns: 1.00 m with 0.1567 m cells gives 6 columns and 0.06
  // m, within the accepted 0.01 to 0.15 m.
  const double rW = largEff - nW * x;
  if (PNom > 100) {
    if (rW > 0.15) {
      rec.SetError(ewPAN_CellsWidthNotMatch, {}, IntStr(static_cast<int32_t>(nW)), MmText(x));
      return rec;
    }
    if (rW < 0.01) {
      rec.SetError(ewPAN_CellsWidthGTModWidth, {}, IntStr(static_cast<int32_t>(nW)), MmText(x));
      return rec;
    }
  }
  if (PNom > 100 && y > 0.001) {
    const double longEff = LongEff();
    const double nL = std::trunc(longEff / y);
    const double rL = longEff - nL * y;
    if (rL > 0.15) rec.SetError(ewPAN_CellsHeightNotMatch, {}, IntStr(static_cast<int32_t>(nL)), MmText(y));
  }
  return rec;
}

// The cell's dimension along the module length in portrait, along its width otherwise.
double TPVModule::CellHeight(tModuleOrient aModOrient) {
  if (VerifCellSize(tErrOptions{}).HasErrorOrWarning()) return kPVUndef;
  const std::array<double, 2> c = CellSize();
  return aModOrient == moPortrait ? c[1] : c[0];
}

double TPVModule::CellArea() {
  if (VerifCellSize(tErrOptions{}).HasErrorOrWarning()) return kPVUndef;
  const std::array<double, 2> c = CellSize();
  return c[0] * c[1];
}

double TPVModule::CellsArea() {
  if (CellArea() <= 1e-9) return kPVUndef;
  const std::array<double, 2> c = CellSize();
  return NCelS * NCelP * c[0] * c[1];
}

// Compares the total specified cell area with the effective module area, both limits included.
// Sixty cells of 0.156 m on 1.65 m² give 0.885, inside the default 0.7 to 1.0.
bool TPVModule::CheckCellSizesSpec() const {
  if (!(CellWidthSpec > 0.001 && CellHeightSpec > 0.001)) return false;
  const double areaEff = ModuleAreaEff();
  if (areaEff <= 0) return false;
  const double r = CellWidthSpec * CellHeightSpec * NCelS * NCelP / areaEff;
  const TParams& p = GlobalParams();
  return r <= p.GetVal(pi_CellsAreaRatioMax, 1.0) && r >= p.GetVal(pi_CellsAreaRatioMin, 0.7);
}

bool TPVModule::IsCellSizeAuto() {
  const double w = CellWidthSpec;
  const double h = CellHeightSpec;
  const double a = CellAreaSpec;
  // The specified sizes must be cleared first, or CellSize could simply return them. CellAreaSpec
  // stays, so it still influences the estimate.
  CellWidthSpec = kPVUndef;
  CellHeightSpec = kPVUndef;
  const std::array<double, 2> c = CellSize();
  // The estimate is put in the fields so that the check below can see it as specified sizes. The
  // entry values must be restored before every return.
  CellWidthSpec = c[0];
  CellHeightSpec = c[1];
  const bool result = std::fabs(c[0] - w) < 0.001 && std::fabs(c[1] - h) < 0.001 &&
                      VerifCellSize(tErrOptions::FromBits(128)).HasNoErrorOrWarning();
  CellWidthSpec = w;
  CellHeightSpec = h;
  CellAreaSpec = a;
  return result;
}

// Twin layouts count two sub-modules per diode: 3 diodes give 6.
int32_t TPVModule::NSubModules() const { return IsTwinLayout(SubModLayout) ? 2 * NDiode : NDiode; }

}  // namespace tarvik
