/*
 * Turns a sub-array's counts into a ground plan and the plan into wire resistances. The parameters
 * are read first, then the strings are laid out as rectangles in tables and rows, then the
 * inverter boxes are placed and given consecutive ranges of strings; each step reads what the one
 * before has set. Wire lengths follow from the corners of a string's rectangle and the place of
 * its box, and the minimum, mean, maximum and parallel resistances are computed from them on each
 * call. Strings and inverters are numbered from 1, lengths are in m, resistances in mΩ and angles
 * in radians.
 */
#include "tools/mismatch/mismatch_strings.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "util/core/log.h"
#include "util/math/math_angles.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// (n - 1) div k + 1, truncated toward zero: a count of 0 gives 1 for k > 1 and 0 for k = 1.
int32_t MismCeilDiv(int32_t n, int32_t k) { return k > 0 ? (n - 1) / k + 1 : 0; }

// The corner order matters: the first two corners are the ends of the low-y edge, and WireLength
// and the table origins read them as such.
void MismRectangle(TPoly2D& bPoly, double x, double y, double aLength, double aWidth) {
  bPoly.FreeAll();
  bPoly.AddXY(x, y);
  bPoly.AddXY(x + aLength, y);
  bPoly.AddXY(x + aLength, y + aWidth);
  bPoly.AddXY(x, y + aWidth);
}

// Gap between two inverter boxes of a column, m.
constexpr double kMismInvColumnStep = 2.16;
// Distance within which two inverter boxes are taken as standing at the same place, m.
constexpr double kMismSamePlace = 0.1;

}  // namespace

// ---------------------------------------------------------------------------------------------- TModulestring

TModulestring::TModulestring(const TMismatchStrings& aParent, int32_t aNoString, double aOrigineX, double aOrigineY)
    : MismatchStrings(&aParent), NoString(aNoString) {
  Length = aParent.GetTableLength();
  // The strings of a table share its width in equal bands; the floor of 1 avoids a division by
  // zero.
  Width = aParent.GetTableWidth() / std::max(aParent.NbStrInTable, 1);
  MismRectangle(Sommets, aOrigineX, aOrigineY, Length, Width);
}

// Length of both conductors, run parallel to the axes from the point (OrigX, OrigY + Width) of the
// box to the two ends of the string's low edge. With ends at x = 1 and 21, y = 5, and the box
// point at (25, 3), this is 24 + 4 + 2 × 2 = 32 m. An inverter number out of range is taken as the
// nearest existing one.
double TModulestring::WireLength(int32_t aNoInverter) const {
  const int32_t n = MismatchStrings->NInverters();
  if (n == 0) return 0;
  const TMismInverter& inv = *MismatchStrings->MismInverter(std::clamp(aNoInverter, 1, n));
  const TPoint2D s1 = *Sommets.P(1), s2 = *Sommets.P(2);
  const double px = inv.OrigX, py = inv.OrigY + inv.Width;
  return std::fabs(s1.X - px) + std::fabs(s2.X - px) + 2 * std::fabs(s1.Y - py);
}

// The distribution modes describe strings by voltage deviation, so there the resistance is 0 and
// so are the mean and maximum built on it.
double TModulestring::Resistance(int32_t aNoInverter) const {
  if (MismatchStrings->MismatchMode != mmRWiring) return 0;
  return MismatchStrings->StringWireSpecRes() * WireLength(aNoInverter);
}

// ---------------------------------------------------------------------------------------------- TMismInverter

TMismInverter::TMismInverter(const TMismatchStrings& aParent, int32_t aNoInv, double aOrigineX, double aOrigineY)
    : MismatchStrings(&aParent), NoInverter(aNoInv), OrigX(aOrigineX), OrigY(aOrigineY) {
  RebuildSommets();
}

// Sommets is derived from origin and size, so it must be rebuilt after either of them changes.
void TMismInverter::RebuildSommets() { MismRectangle(Sommets, OrigX, OrigY, Length, Width); }

std::string TMismInverter::DisplayStr(int32_t /*aOption*/) const {
  return "Inverter #" + std::to_string(NoInverter) + "  strings " + std::to_string(NoStrBeg) + " - " +
         std::to_string(NoStrEnd) + "  origin (" + ReStrN(OrigX, 2) + ", " + ReStrN(OrigY, 2) + ")  size " +
         ReStrN(Length, 2) + " x " + ReStrN(Width, 2) + " m";
}

// ------------------------------------------------------------------------------------------- TMismatchStrings

TMismatchStrings::TMismatchStrings(TMainArray* aMainArray) : MainArray(aMainArray) {
  // Must come first: the point count and the wire section used further down are set here.
  InitInst();
  if (MainArray != nullptr) NoSubArray = std::max(MainArray->NoSubArrayEff(), 1);
  PVmodule = std::make_unique<TPVModuleShd>();
  PVmodule->Npoints = NptsMism;
  const TSubArray* sa = MainArray != nullptr ? MainArray->SubArray(NoSubArray) : nullptr;
  if (sa != nullptr && sa->PVModule) PVmodule->CopyInstShd(*sa->PVModule, msUndef);
  StringWire = TWire(wmCopper, NoWireSection);
}

TMismatchStrings::~TMismatchStrings() = default;

void TMismatchStrings::InitInst() {
  AngLimRequired = 0.3490658;
  // Becomes PlaneTilt for a tracking sub-array, hence in radians: 40°.
  TrackerAngDefault = 0.6981316;
  NbModInStrWidth = 1;
  NbStrInTable = 1;
  NbTablesInX = 2;
  ModSpacingX = 0.02;
  ModSpacingY = 0.02;
  TableSpacingX = 2.4;
  Pitch = 6.0;
  NoInvSel = 1;
  NoInvSelA = 1;
  NoWireSection = 3;
  MismatchMode = mmRWiring;
  MismModeCurve = mmRWiring;
  // In percent of the string's Vmp, as ResFromVoltageDrop reads it.
  VoltDistribWidth = 2.0;
  NSigma = 3.0;
  PrincipleMode = mmRWiring;
  PrincWirelength = 200;
  PrincArrayTempLow = 40;
  PrincArrayTempDiff = 10;
  PrincCurrentDiff = 20;
  NptsMism = 100;
  GlobRef = 1000;
  TempRef = 25;
}

// Besides reading, this moves the main array's selection to the sub-array. If the sub-array does
// not exist, selection and study both stay as they were.
void TMismatchStrings::GetParamsFromSubArray(int32_t aNoSubArray) {
  if (MainArray == nullptr || MainArray->SubArray(aNoSubArray) == nullptr) return;
  MainArray->SelectSubArray(aNoSubArray);
  TSubArray* sa = MainArray->SubArrayEff();
  if (sa == nullptr) return;
  NoSubArray = MainArray->NoSubArrayEff();
  NModSerieMism = sa->NModSerie;
  NStringsChMism = sa->NStringCh;
  NInverterMism = sa->NInvMPPT;
  // Without a plane parent, the tracking flag and tilt keep their former values.
  if (MainArray->PlanCaptParent() != nullptr) {
    IsTracking = sa->IsTracking();
    PlaneTilt = IsTracking ? TrackerAngDefault : sa->PlaneTilt();
  }
  PVmodule->Npoints = NptsMism;
  if (sa->PVModule)
    PVmodule->CopyInstShd(*sa->PVModule, msUndef);
  else
    PVmodule = std::make_unique<TPVModuleShd>();
  // A new module's curve is made anew whatever the conditions last asked.
  if (PVmodule->Module_IVProfile) PVmodule->Module_IVProfile->NPtsEff = 0;
  // A borrowed pointer: the sub-array owns the inverter, so this must be read again when the
  // sub-array's inverter is replaced.
  Inverter = sa->Inverter.get();
  GlobRef = 1000;
  TempRef = 25;
}

double TMismatchStrings::PNomPVMism() const {
  if (!PVmodule || !(PVmodule->PNom > 0)) return 0;
  return PVmodule->PNom * NModSerieMism * NStringsChMism / 1000;
}

// The strings left over by the division go one each to the last inputs. 10 strings on 4 inputs
// give q = 2 and r = 2, thus 2, 2, 3, 3. With 3 strings on 5 inputs, the first two get none.
// Without an inverter each input counts one string.
int32_t TMismatchStrings::NStringsPerMPPT(int32_t aNoInv) const {
  if (Inverter == nullptr || NInverterMism < 1) return 1;
  const int32_t q = NStringsChMism / NInverterMism, r = NStringsChMism % NInverterMism;
  return aNoInv > NInverterMism - r ? q + 1 : q;
}

double TMismatchStrings::ModSizeX() const {
  if (!PVmodule) return 0;
  // In portrait the module's long side lies along y, otherwise along x.
  return ModOrient == moPortrait ? PVmodule->LargEff() : PVmodule->LongEff();
}

double TMismatchStrings::ModSizeY() const {
  if (!PVmodule) return 0;
  return ModOrient == moPortrait ? PVmodule->LongEff() : PVmodule->LargEff();
}

double TMismatchStrings::GetTableLength() const {
  // One gap more than there are module columns, as both ends have one: 20 columns of 2 m with 0.02
  // m gaps give 20 × 2.02 + 0.02 = 40.42 m. An incomplete last column counts in full.
  return MismCeilDiv(NModSerieMism, NbModInStrWidth) * (ModSizeX() + ModSpacingX) + ModSpacingX;
}

double TMismatchStrings::GetTableWidth() const {
  return NbModInStrWidth * NbStrInTable * (ModSizeY() + ModSpacingY) + ModSpacingY;
}

// Takes the table width along its slope, not the ground projection, and is negative when the pitch
// is shorter than that width.
double TMismatchStrings::TableSpacingY() const { return Pitch - GetTableWidth(); }

int32_t TMismatchStrings::GetNbOfTables() const { return MismCeilDiv(NStringsChMism, NbStrInTable); }

// Both counts round up: 7 strings at 2 per table need 4 tables, and those at 3 per row need 2
// rows.
int32_t TMismatchStrings::GetNbOfRows() const { return MismCeilDiv(GetNbOfTables(), NbTablesInX); }

double TMismatchStrings::GetArraySizeX() const {
  // The last table has no spacing after it: 2 tables of 40.42 m with 2.4 m between them take 83.24
  // m.
  return NbTablesInX * (GetTableLength() + TableSpacingX) - TableSpacingX;
}

double TMismatchStrings::GetArraySizeY() const { return GetNbOfRows() * Pitch; }

double TMismatchStrings::GetTableOrigX(int32_t aNoString) const {
  const TModulestring* s = ModuleString(aNoString);
  return s != nullptr ? s->Sommets.P(1)->X : 0;
}

double TMismatchStrings::GetTableOrigY(int32_t aNoString) const {
  // The lowest band of the table; the last table may be incomplete, and then its lowest existing string stands.
  const int32_t k = std::max(NbStrInTable, 1);
  // With 3 strings per table and 7 strings, string 5 leads to string 6, and string 7 to min(9, 7)
  // = 7.
  const int32_t last = std::min(k * MismCeilDiv(aNoString, k), static_cast<int32_t>(ModuleStrings.size()));
  const TModulestring* s = ModuleString(last);
  return s != nullptr ? s->Sommets.P(1)->Y : 0;
}

// Tries rising numbers of tables per row and returns the one whose height to width ratio is
// nearest the target. The size methods read NbTablesInX, so the member itself is varied and must
// be restored before returning. The search stops once one row is enough, so that layout is not
// tried unless it is the first; on a tie the smaller number stays.
int32_t TMismatchStrings::GetNbTablesInX_Default(double aTargetRatio) {
  const int32_t saved = NbTablesInX;
  int32_t best = 2;
  double bestErr = 1000;
  NbTablesInX = 1;
  do {
    const double sx = GetArraySizeX();
    const double err = sx != 0 ? std::fabs(GetArraySizeY() / sx - aTargetRatio) : 1000;
    if (err < bestErr) {
      bestErr = err;
      best = NbTablesInX;
    }
    ++NbTablesInX;
  } while (GetNbOfRows() > 1);
  NbTablesInX = saved;
  return best;
}

// Returns the number of the first box found at this place, or 0 when it is free; box numbers start
// at 1, so 0 is unambiguous.
int32_t TMismatchStrings::NoInvByPosition(double aOrigX, double aOrigY) const {
  for (const auto& inv : MismInverters)
    if (std::fabs(inv->OrigX - aOrigX) < kMismSamePlace && std::fabs(inv->OrigY - aOrigY) < kMismSamePlace)
      return inv->NoInverter;
  return 0;
}

// Ground length of the tilted table plus the shadow it casts at the limit angle. A 2 m table at
// 30° with a 20° limit needs 1.73 + 1 / 0.364 = 4.48 m. The limit is kept at 1° or more, because
// the shadow grows without bound towards 0.
double TMismatchStrings::Pitch_Default(double aAngLim) const {
  const double alpha = std::max(aAngLim, 0.01745329);
  const double w = GetTableWidth();
  return w * std::cos(PlaneTilt) + w * std::sin(PlaneTilt) / TanSafe(alpha);
}

double TMismatchStrings::GetGCR() const { return GetTableWidth() / std::max(Pitch, 0.1); }

double TMismatchStrings::Pitch_fromGCR(double aGCR) const { return GetTableWidth() / std::max(aGCR, 0.01); }

double TMismatchStrings::AngleLim() const {
  const double w = GetTableWidth();
  // The table's height and the free ground behind it, the two lengths that Pitch_Default ties
  // together through the limit angle.
  return AngleXY(w * std::sin(PlaneTilt), Pitch - w * std::cos(PlaneTilt), 0);
}

// Number n sits in slot n - 1; a number out of range gives null, so callers must test the result.
const TMismInverter* TMismatchStrings::MismInverter(int32_t aNoInv) const {
  return aNoInv >= 1 && aNoInv <= NInverters() ? MismInverters[static_cast<size_t>(aNoInv - 1)].get() : nullptr;
}

TMismInverter* TMismatchStrings::MismInverter(int32_t aNoInv) {
  return aNoInv >= 1 && aNoInv <= NInverters() ? MismInverters[static_cast<size_t>(aNoInv - 1)].get() : nullptr;
}

const TModulestring* TMismatchStrings::ModuleString(int32_t aNoString) const {
  return aNoString >= 1 && aNoString <= static_cast<int32_t>(ModuleStrings.size())
             ? ModuleStrings[static_cast<size_t>(aNoString - 1)].get()
             : nullptr;
}

void TMismatchStrings::ConstructArray() {
  // A number of tables per row marked as modified is kept; otherwise it is chosen for a roughly
  // square array.
  if (!NbTablesInXModif) NbTablesInX = GetNbTablesInX_Default(1.0);
  const double x0 = TableSpacingX / 2;
  double yRow = Pitch * GetNbOfRows() - GetTableWidth() * std::cos(PlaneTilt);
  // A pitch that gives an implausible ground cover is reset to half cover; the top row stays where it was.
  if (GetGCR() > 0.9 || GetGCR() < 0.2) Pitch = Pitch_fromGCR(0.5);
  WriteLogMsg(DisplayStr(3) + "\r\nTop row y = " + ReStrN(yRow, 2) +
                  "  bottom row y = " + ReStrN(yRow - (GetNbOfRows() - 1) * Pitch, 2),
              "TMismatchStrings", "ConstructArray", ltDev);
  // Replaces the string objects, so pointers from ModuleString must not be kept across this call.
  // Inverters already placed keep their old string ranges until ConstructInverters runs.
  ClearModuleStrings();
  const int32_t perTable = std::max(NbStrInTable, 1);
  const double band = GetTableWidth() / perTable;
  int32_t row = 1, col = 1;
  double x = x0, y = yRow;
  for (int32_t n = 1; n <= NStringsChMism; ++n) {
    auto s = std::make_unique<TModulestring>(*this, n, x, y);
    s->NoRow = row;
    s->NoCol = col;
    ModuleStrings.push_back(std::move(s));
    // Numbering goes down the bands of a table, then to the table on the right, then to the next
    // row. With 2 strings per table and 2 tables per row, strings 1 and 2 share the first table, 3
    // and 4 the second, and 5 opens row 2.
    if (n % perTable > 0) {
      y -= band;
    } else if (col < NbTablesInX) {
      ++col;
      x += GetTableLength() + TableSpacingX;
      y = yRow;
    } else {
      yRow -= Pitch;
      y = yRow;
      ++row;
      col = 1;
      x = x0;
    }
  }
}

void TMismatchStrings::ConstructInverters(TInvMode aInvMode, double aXOrig, double aYOrig) {
  // The old places are copied before the boxes are cleared, since the unchanged mode puts the new
  // boxes back there.
  std::vector<TPoint2D> noted;
  noted.reserve(MismInverters.size());
  for (const auto& inv : MismInverters) noted.emplace_back(inv->OrigX, inv->OrigY);
  ClearMismInverters();
  int32_t s = 1;
  for (int32_t i = 1; i <= NInverterMism; ++i) {
    double x = aXOrig, y = aYOrig;
    switch (aInvMode) {
      case imUnchanged:
        // Only meant for an unchanged count; an inverter with no noted place goes where grouping puts it.
        if (static_cast<size_t>(i) <= noted.size()) {
          x = noted[static_cast<size_t>(i - 1)].X;
          y = noted[static_cast<size_t>(i - 1)].Y;
        } else if (i > 1) {
          y = MismInverters.back()->OrigY - kMismInvColumnStep;
        }
        break;
      case imGrouped:
        if (i > 1) y = MismInverters.back()->OrigY - kMismInvColumnStep;
        break;
      case imStringY:
        // Inputs whose first strings lie in tables of the same row get the same y here; the loop
        // after the switch then lowers the later box in steps of 1.8 m until its place is free.
        y = GetTableOrigY(s);
        break;
      case imStringXY:
        // Stands 0.3 m beyond the right edge of the table that holds the input's first string.
        x = GetTableOrigX(s) + GetTableLength() + 0.3;
        y = GetTableOrigY(s);
        break;
    }
    while (NoInvByPosition(x, y) > 0) y -= 1.8;
    const int32_t n = NStringsPerMPPT(i);
    auto inv = std::make_unique<TMismInverter>(*this, i, x, y);
    inv->NoStrBeg = s;
    // An input without strings gets an end one below its beginning, for instance 1 to 0, so loops
    // over its range do not run.
    inv->NoStrEnd = s + n - 1;
    WriteLogMsg("Mode " + std::to_string(static_cast<int>(aInvMode)) + "  " + inv->DisplayStr(0) + "  NoInvSel = " +
                    std::to_string(NoInvSel) + "  NoInvSelA = " + std::to_string(NoInvSelA),
                "TMismatchStrings", "ConstructInverters", ltDev);
    MismInverters.push_back(std::move(inv));
    s += n;
  }
  // A rebuild may leave fewer inverters than the selected number; with none at all the selection
  // is 1.
  NoInvSel = std::clamp(NoInvSel, 1, std::max(NInverters(), 1));
}

// For an inverter that does not exist, this and NoStringEnd span the whole sub-array, so the
// figures below then cover all its strings.
int32_t TMismatchStrings::NoStringBeg(int32_t aNoInv) const {
  const TMismInverter* inv = MismInverter(aNoInv);
  return inv != nullptr ? inv->NoStrBeg : 1;
}

int32_t TMismatchStrings::NoStringEnd(int32_t aNoInv) const {
  const TMismInverter* inv = MismInverter(aNoInv);
  return inv != nullptr ? inv->NoStrEnd : NStringsChMism;
}

double TMismatchStrings::AverStringWireLength(int32_t aNoInv) const {
  double sum = 0;
  int32_t n = 0;
  for (int32_t s = NoStringBeg(aNoInv); s <= NoStringEnd(aNoInv); ++s) {
    if (const TModulestring* str = ModuleString(s)) {
      sum += str->WireLength(aNoInv);
      ++n;
    }
  }
  // Divides by the strings found, not by the length of the range, as the range may name strings
  // that are not built.
  return n > 0 ? sum / n : 0;
}

double TMismatchStrings::MaxStringWireLength(int32_t aNoInv) const {
  double m = 0;
  for (int32_t s = NoStringBeg(aNoInv); s <= NoStringEnd(aNoInv); ++s)
    if (const TModulestring* str = ModuleString(s)) m = std::max(m, str->WireLength(aNoInv));
  return m;
}

double TMismatchStrings::RWSerieMax(int32_t aNoInv) const {
  double m = 0;
  for (int32_t s = NoStringBeg(aNoInv); s <= NoStringEnd(aNoInv); ++s)
    if (const TModulestring* str = ModuleString(s)) m = std::max(m, str->Resistance(aNoInv));
  return m;
}

double TMismatchStrings::RWSerieMin(int32_t aNoInv) const {
  // This start value is returned unchanged when the input has no strings, so callers must check
  // the string count before using the result.
  double m = 10000;
  for (int32_t s = NoStringBeg(aNoInv); s <= NoStringEnd(aNoInv); ++s)
    if (const TModulestring* str = ModuleString(s)) m = std::min(m, str->Resistance(aNoInv));
  return m;
}

double TMismatchStrings::RWSerieAver(int32_t aNoInv) const {
  double sum = 0;
  int32_t n = 0;
  for (int32_t s = NoStringBeg(aNoInv); s <= NoStringEnd(aNoInv); ++s) {
    if (const TModulestring* str = ModuleString(s)) {
      sum += str->Resistance(aNoInv);
      ++n;
    }
  }
  return n > 0 ? sum / n : 0;
}

// Sums the conductances of the input's strings: 100 and 200 mΩ give 0.01 + 0.005, thus 66.7 mΩ.
// Strings of practically no resistance are left out of the sum, and 0 is returned when none
// contributes.
double TMismatchStrings::ArrayInvResistance(int32_t aNoInv) const {
  double g = 0;
  for (int32_t s = NoStringBeg(aNoInv); s <= NoStringEnd(aNoInv); ++s) {
    const TModulestring* str = ModuleString(s);
    if (str == nullptr) continue;
    const double r = str->Resistance(aNoInv);
    if (r > 1e-4) g += 1 / r;
  }
  return g > 1e-9 ? 1 / g : 0;
}

double TMismatchStrings::StringWireSpecRes() const {
  // The section comes from NoWireSection and just the material from StringWire, so a new section
  // number takes effect without rebuilding the wire.
  return TWire::SpecResistance(NoWireSection, StringWire.Material());
}

std::string TMismatchStrings::DisplayStr(int32_t aOptions) const {
  std::string s = "Mismatch study of sub-array #" + std::to_string(NoSubArray);
  // The options are bits that add up: 3, as ConstructArray passes, prints the first two blocks,
  // and 256 adds a line per inverter.
  if ((aOptions & 1) != 0) {
    s += "\r\n  modules in series " + std::to_string(NModSerieMism) + ", strings " + std::to_string(NStringsChMism) +
         ", inverters " + std::to_string(NInverterMism) + ", module " + ReStrN(ModSizeX(), 3) + " x " +
         ReStrN(ModSizeY(), 3) + " m, orientation " + std::to_string(static_cast<int>(ModOrient)) + ", tilt " +
         ReStrN(PlaneTilt * 180 / std::numbers::pi, 1) + " deg" + (IsTracking ? ", tracking" : "");
  }
  if ((aOptions & 2) != 0) {
    s += "\r\n  table " + ReStrN(GetTableLength(), 2) + " x " + ReStrN(GetTableWidth(), 2) + " m, " +
         std::to_string(NbStrInTable) + " strings per table, " + std::to_string(GetNbOfTables()) + " tables, " +
         std::to_string(NbTablesInX) + " per row, " + std::to_string(GetNbOfRows()) + " rows, spacing " +
         ReStrN(TableSpacingX, 2) + " / " + ReStrN(TableSpacingY(), 2) + " m, array " + ReStrN(GetArraySizeX(), 2) +
         " x " + ReStrN(GetArraySizeY(), 2) + " m, pitch " + ReStrN(Pitch, 2) + " m (default " +
         ReStrN(Pitch_Default(AngleLim()), 2) + " m), GCR " + ReStrN(GetGCR(), 3);
  }
  if ((aOptions & 256) != 0)
    for (const auto& inv : MismInverters) s += "\r\n  " + inv->DisplayStr(0);
  return s;
}

}  // namespace tarvik
