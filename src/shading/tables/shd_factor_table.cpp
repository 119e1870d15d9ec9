/*
 * Keeps the shading factors of a plane on a grid of sun azimuths and heights, and integrates them
 * into one loss for diffuse light and one for albedo. A cell holds the part lost, 0 for no shade
 * and 1 for full shade, while FactOmbrageTab gives the part that remains. InitInstance sizes the
 * grid and marks its cells as not computed; a calculation then writes each cell with SetFOElement
 * and settles it with CheckFOElement, going down from the highest sun. Integral hands the table to
 * the sky integral, which calls back through Attenuation for each direction. Grid steps are in
 * degrees, but the sun angles given and returned are in radians.
 */
#include "shading/tables/shd_factor_table.h"

#include <algorithm>
#include <cmath>

#include "site/orient_calc.h"
#include "site/sun_position.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "site/orient_params.h"
#include "util/tags/tag_list.h"
#include "util/text/enum_info.h"
#include "util/text/number_format.h"
#include "util/text/units.h"
#include "util/tags/tags_enum.h"
#include "util/math/tags_profile.h"
#include "util/tags/tags_real.h"

namespace tarvik {

namespace shd_factor_table_detail {

constexpr double kDeg = 0.01745329;
constexpr double kPi = 3.14159265358979;

// A NaN comes out as 1, because std::min keeps its first argument when the comparison fails.
double Clamp01(double v) { return std::max(0.0, std::min(1.0, v)); }

// The attenuation that the diffuse integral calls: the table's factor at (height, azimuth).
double Attenuation(void* table, double h, double az, double /*inc*/) {
  // The pointer comes back untyped and the cast checks nothing: Obj must have been set to a
  // TShdFactorTable, as Integral does.
  return static_cast<const TShdFactorTable*>(table)->FactOmbrageTab(h, az);
}

}  // namespace shd_factor_table_detail

TShdFactorTable::TShdFactorTable(TObjPV* parent) : TObjPV(pvShdFTable, parent) {}

// Angles are in radians here, though AzDeb and the bins are in degrees. The order matters:
// ReInitTable needs the counts set just before it.
void TShdFactorTable::InitInstance(tFOCalcul kind, int noOrient, int precision, double inclP, double azimP) {
  FOCalcul = kind;
  NoOrientPC = noOrient;
  CalculatedInVersion = RuntimeVersion();
  Precision = std::clamp(precision, 0, 3);
  InclPTable = inclP;
  AzimPTable = azimP;
  PhiP = ThetaP = 0.0;
  AzDeb = -180.0;
  static constexpr double kAzBins[4] = {0, 20, 30, 40}, kHBins[4] = {0, 10, 15, 20};
  // Both ends of a range are grid points, hence the + 1 below. Precision 1 gives 360 / 20 + 1 = 19
  // azimuths and 90 / 10 + 1 = 10 heights; precision 3, the coarsest, gives 10 by 5. Precision 0
  // has zero steps, so it must not reach the divisions and gets a single cell.
  AzBin = kAzBins[Precision];
  HBin = kHBins[Precision];
  if (Precision == 0) {
    NBinAz = NBinH = 1;
  } else {
    // Halves go to the even neighbour: 90 / 20 = 4.5 gives 4, so the coarsest grid stops at 80 degrees.
    NBinAz = int32_t(std::nearbyint(360.0 / AzBin)) + 1;
    NBinH = int32_t(std::nearbyint(90.0 / HBin)) + 1;
  }
  // The counts pass as bytes; the largest, 19, fits well within one.
  SFTable->InitInst(uint8_t(NBinAz), uint8_t(NBinH), AzDeb, AzBin, 0.0, HBin);
  SFTable->ExtY = kI2DClamp;
  ReInitTable();
  // One counter per azimuth, used by CheckFOElement to tell the first cell behind the plane from
  // those below it.
  IArrPlan.assign(Precision > 0 ? size_t(NBinAz) : 0, 0);
}

void TShdFactorTable::ReInitTable() { SFTable->Table.assign(size_t(NBinAz) * size_t(NBinH), kShdTableNotComputed); }

// Rows count from 1. The first stands for the horizon but is computed with the sun at 2 degrees,
// while its place in the grid stays at 0.
double TShdFactorTable::GetSunHeight(int noH) const {
  return std::max((noH - 1) * HBin, 2.0) * shd_factor_table_detail::kDeg;
}

// Columns count from 1 at -180 degrees: with a step of 20, column 10 is azimuth 0.
double TShdFactorTable::GetSunAzimuth(int noAz) const {
  return (AzDeb + (noAz - 1) * AzBin) * shd_factor_table_detail::kDeg;
}

double TShdFactorTable::Element(int noAz, int noH) const {
  const int k = Cell(noAz, noH);
  // The index is worked out before the bounds are checked but used only after. The size test also
  // covers a table whose values do not match its counts.
  if (noAz < 1 || noAz > NBinAz || noH < 1 || noH > NBinH || size_t(k) >= SFTable->Table.size()) return 0.0;
  return SFTable->Table[size_t(k)];
}

void TShdFactorTable::SetFOElement(int noAz, int noH, double value) {
  // Other kinds of table ignore the write silently, as does a cell outside the grid.
  if (FOCalcul != foLinear && FOCalcul != foModules && FOCalcul != foThinObject) return;
  const int k = Cell(noAz, noH);
  if (noAz < 1 || noAz > NBinAz || noH < 1 || noH > NBinH || size_t(k) >= SFTable->Table.size()) return;
  SFTable->Table[size_t(k)] = value;
}

// True when the cosine of the incidence angle is negative. With a plane tilted 30 degrees and the
// sun straight behind it, a height of 20 gives -0.470 + 0.296 = -0.174, behind; a height of 40
// gives -0.383 + 0.557 = 0.174, in front. Tracking tables have no fixed plane to test against.
bool TShdFactorTable::IsBehindPlane(int noAz, int noH) const {
  if (Tracking) return false;
  const double h = GetSunHeight(noH), az = GetSunAzimuth(noAz);
  return std::cos(az - AzimPTable) * std::cos(h) * std::sin(InclPTable) + std::sin(h) * std::cos(InclPTable) < 0;
}

// Settles one cell after its value is written. For a given azimuth, call it once per cell from the
// highest sun down: the counter advances at each call behind the plane, and the extrapolation
// reads the two rows above, which must be final by then.
void TShdFactorTable::CheckFOElement(int noAz, int noH) {
  using shd_factor_table_detail::Clamp01;
  if (noAz < 1 || noAz > NBinAz || noH < 1 || noH > NBinH || SFTable->Table.size() < size_t(NBinAz) * NBinH) return;
  auto& t = SFTable->Table;
  const size_t k = size_t(Cell(noAz, noH));
  if (!IsBehindPlane(noAz, noH)) {
    t[k] = Clamp01(t[k]);
    return;
  }
  // With precision 0 InitInstance leaves the counters empty, so they are made here when first
  // needed.
  if (IArrPlan.size() < size_t(NBinAz)) IArrPlan.resize(size_t(NBinAz), 0);
  const int n = ++IArrPlan[size_t(noAz - 1)];
  // The first cell behind the plane keeps a real value, so that interpolation next to the plane's
  // edge has something to lean on: with 0.6 one row up and 0.4 two rows up it gets 2 * 0.6 - 0.4 =
  // 0.8. Without two rows above it takes full shade, and cells further down get the mark.
  if (n > 1) {
    t[k] = kShdTableBehindPlane;
  } else if (noH >= NBinH - 1) {
    t[k] = 1.0;
  } else {
    t[k] = Clamp01(2 * t[k + size_t(NBinAz)] - t[k + 2 * size_t(NBinAz)]);
  }
}

bool TShdFactorTable::IsFullyDefined() const {
  if (SFTable->Table.size() < size_t(NBinAz) * size_t(NBinH) || NBinAz < 1) return false;
  // Written as a negated comparison so that a NaN also counts as undefined.
  return std::none_of(SFTable->Table.begin(), SFTable->Table.end(), [](double v) { return !(v > -1.0); });
}

// Works in place, and only on identical grids; otherwise it returns false and changes nothing.
// Results are not clamped: 0.7 + 0.6 stays 1.3.
bool TShdFactorTable::CombineCells(const TShdFactorTable& aOther, double aSign) {
  auto& t = SFTable->Table;
  const auto& o = aOther.SFTable->Table;
  if (NBinAz != aOther.NBinAz || NBinH != aOther.NBinH || AzDeb != aOther.AzDeb || AzBin != aOther.AzBin ||
      HBin != aOther.HBin || t.size() != o.size())
    return false;
  // A mark is not a quantity: if either cell carries one, the result is marked too instead of
  // mixing the mark into a sum.
  for (size_t k = 0; k < t.size(); ++k)
    t[k] = (t[k] <= -1.0 || o[k] <= -1.0) ? kShdTableNotComputed : t[k] + aSign * o[k];
  return true;
}

bool TShdFactorTable::AddCells(const TShdFactorTable& aOther) { return CombineCells(aOther, 1.0); }

bool TShdFactorTable::SubtractCells(const TShdFactorTable& aOther) { return CombineCells(aOther, -1.0); }

// Leaves both operands as they are and gives null when the grids differ. The result shares this
// table's parent, but CopyInst does not pass on the orientation record.
std::unique_ptr<TShdFactorTable> TShdFactorTable::Combined(const TShdFactorTable& b, double aSign) const {
  auto made = std::make_unique<TShdFactorTable>(const_cast<TObjPV*>(GetParentObj()));
  made->CopyInst(*this);
  if (!made->CombineCells(b, aSign)) return nullptr;
  return made;
}

std::unique_ptr<TShdFactorTable> TShdFactorTable::Add(const TShdFactorTable& b) const { return Combined(b, 1.0); }

std::unique_ptr<TShdFactorTable> TShdFactorTable::Subtract(const TShdFactorTable& b) const {
  return Combined(b, -1.0);
}

bool TShdFactorTable::IsFullyNull() const {
  if (!SFTable) return true;
  double s = 0.0;
  // Absolute values keep opposite signs, possible after a subtraction, from cancelling out.
  for (double v : SFTable->Table) s += std::fabs(v);
  return s < 1e-9;
}

double TShdFactorTable::FactOmbrageTab(double hSolR, double azSolR) const {
  using shd_factor_table_detail::kPi;
  // One turn is added or removed at most, so the azimuth must lie within three half-turns of zero.
  if (azSolR < -kPi) azSolR += 2 * kPi;
  if (azSolR > kPi) azSolR -= 2 * kPi;
  const double h = hSolR / shd_factor_table_detail::kDeg;
  // Above the last row nothing is shaded. Below it a stored 0.3 returns 0.7.
  if (h > SFTable->YFin) return 1.0;
  return 1.0 - SFTable->Interpole(azSolR / shd_factor_table_detail::kDeg, h);
}

const TShdFactorTableHost* TShdFactorTable::Host() const {
  // Null when the table has no parent or its parent is not a host; callers must test it.
  return dynamic_cast<const TShdFactorTableHost*>(GetParentObj());
}

// An orientation given here takes precedence: IntegralOrient then no longer asks the host for one.
void TShdFactorTable::SetOrient(const TOrientParams& aOrient) {
  fOrient = aOrient;
  fUseOrient = true;
}

// Gives the plane and sun for the integral, or false when neither SetOrient nor the host supplied
// an orientation. The site's sun comes before the host's; with neither, the sun stays at zero and
// the latitude counts as north.
bool TShdFactorTable::IntegralOrient(TOrientParams& bOrient, double& bSunH, double& bSunAz) const {
  const TShdFactorTableHost* host = Host();
  // The scene's plane, once taken, stays the table's record: the dump then shows the losses it gave.
  if (!fUseOrient && host != nullptr && host->HostTableOrient(NoOrientPC, *this, fOrient)) fUseOrient = true;
  if (!fUseOrient) return false;
  bOrient = fOrient;
  int sgnLat = 1;
  bSunH = bSunAz = 0.0;
  if (fSite != nullptr) {
    bSunH = fSite->HSolR;
    bSunAz = fSite->AzSolR;
    sgnLat = fSite->Latitude < 0 ? -1 : 1;
  } else if (host != nullptr) {
    host->HostSun(bSunH, bSunAz, sgnLat);
  }
  double tilt = InclPTable, azim = AzimPTable;
  // The tables of trackers are stored flat: their plane is the one the trackers take at the sun of the moment.
  // The turned plane goes to the copied record only: the table stays flat, so that the next sun turns it again
  // (stamped with the first sun's plane, it would keep that plane for good).
  if (std::fabs(tilt) <= 1e-9)
    TOrientCalc::GetPlaneOrient(bOrient, kDefaultDate, tilt, azim, bSunH, bSunAz, sgnLat);
  bOrient.InstTilt = tilt;
  bOrient.InstAzim = azim;
  return true;
}

double TShdFactorTable::Integral(bool aAlbedo, bool aLog) const {
  using namespace shd_factor_table_detail;
  if (FOCalcul == foModules || FOCalcul == foThinObject) {
    // The diffuse light is spread over the whole sky: no module string sees it otherwise than the linear part.
    const TShdFactorTableHost* host = Host();
    const TShdFactorTable* lin = host != nullptr ? host->HostLinearTable(std::clamp<int>(NoOrientPC, 1, 8)) : nullptr;
    // The comparison with this stops a table that the host returns as its own linear table from
    // calling itself without end.
    return lin != nullptr && lin != this ? lin->Integral(aAlbedo, aLog) : 0.0;
  }
  if (FOCalcul != foLinear) return 0.0;
  TOrientParams o;
  double sunH = 0.0, sunAz = 0.0;
  if (!IntegralOrient(o, sunH, sunAz)) return 0.0;
  TFctObjet3Var f;
  // The record takes a non-const pointer, but Attenuation casts it back to const, so the cells are
  // not changed.
  f.Obj = const_cast<TShdFactorTable*>(this);
  f.Fn = &Attenuation;
  // The integral is made of remaining parts, so 1 minus it turns the result back into a loss.
  const double r = 1.0 - (aAlbedo ? TOrientCalc::IntegraleDiffus(o, 13, 24, 20, f, nullptr)
                                  : TOrientCalc::IntegraleDiffus(o, 3, 30, 48, f, nullptr));
  if (aLog && !aAlbedo)
    WriteLogMsg("Calculation TOrientCalc.IntegraleDiffus for fSite.HSolR = " + ReStr(sunH / kDeg, 0, 1) +
                    ", fSite.AzSolR = " + ReStr(sunAz / kDeg, 0, 1) + "\r\nInclPlR = " +
                    ReStr(o.InstTilt / kDeg, 0, 1) + ", AzPlR = " + ReStr(o.InstAzim / kDeg, 0, 1) +
                    "\r\nResult FO on Diffus = " + ReStr(r, 0, 4),
                "TShdFactorTable", "CalculFODiffus", ltNorm);
  // Debug mode shows the integral as it came, so that a rounding past the bounds is seen.
  return RuntimeEnv().Debug ? r : Clamp01(r);
}

double TShdFactorTable::CalculFODiffus() const { return Integral(false, true); }

double TShdFactorTable::CalculFOAlbedo() const { return Integral(true, false); }

std::string TShdFactorTable::DisplayStr() const {
  const std::string crlf = "\r\n";
  std::string out = "Shading Factor Table for FOCalcul = " + EnumCodeStr(FOCalcul) + crlf + "NoOrientPC = " +
                    std::to_string(NoOrientPC) + ", InclPTable = " + DegStr(InclPTable, 0, 1) +
                    ", AzimPTable = " + DegStr(AzimPTable, 0, 1) + ", PhiP = " + DegStr(PhiP, 0, 1) +
                    ", ThetaP = " + DegStr(ThetaP, 0, 1);
  out += crlf + "Azim ";
  for (int a = 1; a <= NBinAz; ++a) out += ReStr(AzDeb + (a - 1) * AzBin, 6, 0);
  const std::string deg = TUnits::UName(uiDeg);
  // Highest sun first, so the dump reads like the sky with the horizon at the bottom.
  for (int h = NBinH; h >= 1; --h) {
    out += crlf + ReStr(std::max((h - 1) * HBin, 2.0), 2, 0) + deg + ": ";
    for (int a = 1; a <= NBinAz; ++a) out += ReStr(Element(a, h), 6, 3);
  }
  // The figures are shown without the integral's own log line: a dump goes to the log itself.
  TOrientParams o;
  double sunH = 0.0, sunAz = 0.0;
  // Testing fUseOrient first keeps a dump from asking the host: a table that never got an
  // orientation shows no integrals.
  if (fUseOrient && IntegralOrient(o, sunH, sunAz))
    out += crlf + "FODiffus = " + ReStr(Integral(false, false), 0, 3) + ", FOAlbedo = " +
           ReStr(Integral(true, false), 0, 3);
  return out;
}

void TShdFactorTable::CopyInst(const TObjPV& source) {
  // The orientation record and the site belong to the table's use, not to its cells.
  fUseOrient = false;
  const auto* src = dynamic_cast<const TShdFactorTable*>(&source);
  if (!src || src == this) return;
  TObjPV::CopyInst(source);
  FOCalcul = src->FOCalcul;
  NoOrientPC = src->NoOrientPC;
  InclPTable = src->InclPTable;
  AzimPTable = src->AzimPTable;
  PhiP = src->PhiP;
  ThetaP = src->ThetaP;
  CalculON = src->CalculON;
  Precision = src->Precision;
  AzDeb = src->AzDeb;
  HBin = src->HBin;
  AzBin = src->AzBin;
  NBinAz = src->NBinAz;
  NBinH = src->NBinH;
  Tracking = src->Tracking;
  CalculatedInVersion = src->CalculatedInVersion;
  IArrPlan = src->IArrPlan;
  // The grid is copied by value into this table's own TInterpole2D, so later changes to one table
  // do not reach the other.
  if (!SFTable) SFTable = std::make_unique<TInterpole2D>();
  SFTable->CopyInst(src->SFTable.get());
}

// Returns 0 for equal tables, otherwise a sum of bits: 1 for another class, 2 for kind,
// orientation number or precision, 4 for the plane, 8 for the grid or its cells. A plane and a
// cell that both differ give 12.
uint32_t TShdFactorTable::IsEqual(const TObjPV& ref, uint32_t /*calculMask*/, bool /*compareComment*/) const {
  const auto* r = dynamic_cast<const TShdFactorTable*>(&ref);
  if (!r) return 1;
  uint32_t res = 0;
  // Angles are compared in radians within 0.1 degree, like every stored angle.
  if (FOCalcul != r->FOCalcul || NoOrientPC != r->NoOrientPC || Precision != r->Precision) res |= 2;
  if (std::fabs(InclPTable - r->InclPTable) > 0.001745329 || std::fabs(AzimPTable - r->AzimPTable) > 0.001745329)
    res |= 4;
  // The sizes are compared first because the loop indexes both tables with the same counter.
  if (NBinAz != r->NBinAz || NBinH != r->NBinH || SFTable->Table.size() != r->SFTable->Table.size()) {
    res |= 8;
  } else {
    for (size_t i = 0; i < SFTable->Table.size(); ++i)
      if (std::fabs(SFTable->Table[i] - r->SFTable->Table[i]) > 1e-6) {
        res |= 8;
        break;
      }
  }
  return res;
}

// Tags point straight at the members. The grid's counts and steps have no tags of their own: they
// travel inside SFTable, and Read takes them from there.
void TShdFactorTable::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const int32_t ind = TagList->NSPIndent;
  // The version that computed the cells travels with them: a scene saved again without recomputing its tables
  // still knows they come from an older program.
  TagList->AddNew<TTagVersion>("CalcVersion", &CalculatedInVersion, ind, false);
  TagList->AddNew<TTagEnum>("FOCalcul", &FOCalcul, ind, kTagOptEnumWithPrefix);
  TagList->AddNew<TTagInteger>("NoOrientPC", &NoOrientPC, ind);
  TagList->AddNew<TTagInteger>("Precision", &Precision, ind);
  TagList->AddNew<TTagReal>("InclP", &InclPTable, ind, kTagRealAngle, 8, 4);
  TagList->AddNew<TTagReal>("AzimP", &AzimPTable, ind, kTagRealAngle, 8, 4);
  TagList->AddNew<TTagReal>("PhiP", &PhiP, ind, kTagRealAngle, 1, 4);
  TagList->AddNew<TTagReal>("ThetaP", &ThetaP, ind, kTagRealAngle, 1, 4);
  TagList->AddNew<TTagInterpole2D>("SFTable", &SFTable, ind, 0, 8);
}

tErrorRec TShdFactorTable::Read(TDOSStr& stream) {
  tErrorRec e = TObjPV::Read(stream);
  // Done even when reading failed, so the counts always agree with the grid in place.
  SyncGridFromTable();
  return e;
}

// Makes SFTable the authority after a read, since Element and the loops rely on this table's own
// copies of the counts and steps.
void TShdFactorTable::SyncGridFromTable() {
  if (!SFTable) SFTable = std::make_unique<TInterpole2D>();
  NBinAz = SFTable->NBinX;
  NBinH = SFTable->NBinY;
  AzDeb = SFTable->XDeb;
  AzBin = SFTable->XBin;
  HBin = SFTable->YBin;
  // A grid whose values do not fill it (a damaged file) is no table: reading it would pass its end.
  if (SFTable->Table.size() != size_t(NBinAz) * size_t(NBinH))
    SFTable->Table.assign(size_t(NBinAz) * size_t(NBinH), kShdTableNotComputed);
  IArrPlan.assign(size_t(NBinAz), 0);
}

}  // namespace tarvik
