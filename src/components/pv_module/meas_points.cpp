/*
 * Keeps measured current and voltage pairs in two forms, the editable list of points and a profile
 * made from it, and derives the curve's key values from the profile. Every search for the maximum
 * power point refills the profile from the list, and the line fits for short circuit, open circuit
 * and shunt resistance run after such a search, so they see the current points. The fit of the
 * series resistance works on a private copy of the module: each trial sets a resistance,
 * recomputes the model, takes the residues against the points and puts the model back. Point
 * numbers start at 1.
 */
#include "components/pv_module/meas_points.h"

#include <algorithm>
#include <cmath>

#include "components/pv_module/pv_module.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/math/solvers.h"
#include "util/math/statistics.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"

namespace tarvik {

namespace {
constexpr int32_t kMeasCompileOpt = 33161;

// Math error messages of the calling thread switched off for the life of the guard.
class TMathMessOff {
 public:
  TMathMessOff() : fKept(ThreadGlobalVars().MathErrMessage) { ThreadGlobalVars().MathErrMessage = 0; }
  ~TMathMessOff() { ThreadGlobalVars().MathErrMessage = fKept; }
  TMathMessOff(const TMathMessOff&) = delete;
  TMathMessOff& operator=(const TMathMessOff&) = delete;

 private:
  uint32_t fKept;
};
}  // namespace

std::string TMeasPoint::WriteTagField() const { return ReStr(MeasVoltage, 0, 3) + "," + ReStr(MeasCurrent, 0, 3); }

// Without a comma the whole field is read as the voltage, and the current gets what ValR gives for
// empty text.
void TMeasPoint::ReadTagField(std::string_view aField) {
  const size_t c = aField.find(',');
  MeasVoltage = ValR(aField.substr(0, c));
  MeasCurrent = c == std::string_view::npos ? ValR("") : ValR(aField.substr(c + 1));
}

// The caller's module is kept only as a pointer and must outlive its use here; the fit works on
// the copy. The aNPoints points start at (0, 0), which NValidPoints does not count.
TMeasPoints::TMeasPoints(TPVModule* aPanneauPV, int aNPoints)
    : PVModulePar(aPanneauPV), MeasPtProfil(std::make_unique<TProfile>(1, 20)) {
  if (aPanneauPV != nullptr) {
    PVModuleMeas = std::make_unique<TPVModule>(aPanneauPV->GetParentObj());
    PVModuleMeas->CopyInst(*aPanneauPV);
    PVModuleMeas->SetParentObj(aPanneauPV->GetParentObj());
    PVModuleMeas->Calcul &= ~1u;
    // The fitted copy is only evaluated: it needs no point lists of its own.
    PVModuleMeas->OperPoints.reset();
    PVModuleMeas->MeasPoints.reset();
  }
  for (int k = 0; k < aNPoints; ++k) AddItem(0, 0);
  MeasModif = true;
}

TMeasPoints::~TMeasPoints() = default;

// Feeds the list and the profile together, so both hold the same points while a list is being
// built.
void TMeasPoints::AddItem(double aV, double aI) {
  Points.emplace_back(aV, aI);
  MeasPtProfil->AddPoint(aV, aI);
}

void TMeasPoints::Read(TDOSStr& S, int aNPoints) {
  for (int k = 0; k < aNPoints && !S.EndFile(); ++k) {
    const double v = S.ReadReal();
    const double i = S.ReadReal();
    AddItem(v, i);
  }
  S.ReadLn();
  MeasModif = false;
}

// A list that IsValidMeasure refuses writes nothing, not even the line end. The sort acts on the
// list itself, so point numbers may differ after a write.
void TMeasPoints::Write(TDOSStr& S) {
  std::string buf;
  if (!Points.empty() && IsValidMeasure(buf)) {
    OrderByVoltage();
    for (const TMeasPoint& p : Points) {
      S.WriteReal(p.MeasVoltage);
      S.WriteReal(p.MeasCurrent);
    }
    S.WriteLn("");
  }
  MeasModif = false;
}

void TMeasPoints::CopyInst(const TMeasPoints& a) {
  if (&a == this) return;
  PVModulePar = a.PVModulePar;
  if (a.PVModuleMeas) {
    if (!PVModuleMeas) PVModuleMeas = std::make_unique<TPVModule>(a.PVModuleMeas->GetParentObj());
    PVModuleMeas->CopyInst(*a.PVModuleMeas);
  }
  MeasPtProfil->CopyInst(a.MeasPtProfil.get());
  Points = a.Points;
  MeasModif = true;
}

// The pointer leads into the vector: adding, inserting or deleting a point can make it invalid.
TMeasPoint* TMeasPoints::MeasPoint(int No) {
  if (No < 1 || No > Count()) return nullptr;
  return &Points[static_cast<size_t>(No - 1)];
}

// One figure other than zero is enough, so the short-circuit point (0 V, 9 A) and the open-circuit
// point (40 V, 0 A) both count.
int TMeasPoints::NValidPoints() const {
  return static_cast<int>(std::count_if(Points.begin(), Points.end(), [](const TMeasPoint& p) {
    return std::fabs(p.MeasVoltage) > 1e-9 || std::fabs(p.MeasCurrent) > 1e-9;
  }));
}

void TMeasPoints::OrderByVoltage() {
  // A stable sort: points of equal voltage keep their order.
  std::stable_sort(Points.begin(), Points.end(),
                   [](const TMeasPoint& a, const TMeasPoint& b) { return a.MeasVoltage < b.MeasVoltage; });
}

void TMeasPoints::SetCubicProfile() {
  MeasPtProfil->RAZTableC(std::max(Count(), 1));
  for (const TMeasPoint& p : Points) MeasPtProfil->AddPoint(p.MeasVoltage, p.MeasCurrent);
  // Up to three points, the profile is left uncompiled.
  if (Count() > 3) MeasPtProfil->Compile(kMeasCompileOpt);
}

// Refills the profile on each call, so the result follows edits of the list; the line fits rely on
// this and call it first, through VmpMeas or ImpMeas.
void TMeasPoints::MaxPowerPoint(double& v, double& i, double& p) {
  SetCubicProfile();
  v = i = 0;
  p = MeasPtProfil->MaximumProduit(1e-4, v, i, 0, 0.995, 0.98);
}

double TMeasPoints::ImpMeas() {
  double v, i, p;
  MaxPowerPoint(v, i, p);
  return i;
}
double TMeasPoints::VmpMeas() {
  double v, i, p;
  MaxPowerPoint(v, i, p);
  return v;
}
double TMeasPoints::PmpMeas() {
  double v, i, p;
  MaxPowerPoint(v, i, p);
  return p;
}

// RegLin is called with 0 to start, 1 for each point and 2 to solve. Two points at different
// voltages are the minimum, as a vertical set has no slope. The outputs count only when the answer
// is true.
template <class Keep>
bool TMeasPoints::FitLine(Keep keep, double& y0, double& slope) const {
  TMathMessOff off;
  TRegLinResult r;
  RegLin(0, 0, 0, 0, r);
  double vFirst = 0;
  bool distinct = false;
  int n = 0;
  for (int k = 1; k <= MeasPtProfil->NPtsEff; ++k) {
    const TProfilePoint& p = MeasPtProfil->P(k);
    if (!keep(p.X, p.Y)) continue;
    if (n == 0) vFirst = p.X;
    else if (std::fabs(p.X - vFirst) > 1e-9) distinct = true;
    ++n;
    RegLin(1, p.X, p.Y, 1.0, r);
  }
  if (n < 2 || !distinct) return false;
  RegLin(2, 0, 0, 0, r);
  y0 = r.Y0;
  slope = r.Slope;
  return std::isfinite(y0) && std::isfinite(slope);
}

// Below half of Vmp the curve is nearly flat, so the line's value at 0 V is the short-circuit
// current. With Vmp at 30 V, the points under 15 V are used. Without a line the answer is 0.
double TMeasPoints::IscMeas() {
  const double vmp = VmpMeas();
  double y0 = 0, slope = 0;
  if (!FitLine([vmp](double v, double) { return v < vmp / 2; }, y0, slope)) return 0.0;
  return y0;
}

// Fits the points whose current lies within a quarter of Imp around zero and takes where the line
// crosses zero current: I = 40 - 1 x V gives 40 V. Without a usable slope, the highest measured
// voltage stands in.
double TMeasPoints::VocMeas() {
  const double imp = ImpMeas();
  double y0 = 0, slope = 0;
  const bool ok = FitLine([imp](double, double i) { return -imp / 4 < i && i < imp / 4; }, y0, slope);
  if (ok && std::fabs(slope) > 1e-9) return -y0 / slope;
  double vMax = 0;
  for (const TMeasPoint& p : Points) vMax = std::max(vMax, p.MeasVoltage);
  return vMax;
}

// Uses the same flat part as IscMeas: a slope of -0.01 A/V gives 100 ohm. A flat line or no line
// at all answers 10000 ohm.
double TMeasPoints::RshMeas() {
  const double vmp = VmpMeas();
  double y0 = 0, slope = 0;
  if (FitLine([vmp](double v, double) { return v < vmp / 2; }, y0, slope) && std::fabs(slope) > 1e-9)
    return -1.0 / slope;
  return 10000.0;
}

double TMeasPoints::Residues(int Opt) {
  // The root mean square of the thread's averaging channel 1: with no point taken (an empty list, or an option
  // other than 0..2) it answers 0 with the averaging's own warning.
  MoyenneInit(1);
  double vmp = 0;
  if (Opt == 0) SetCubicProfile();
  else if (Opt == 1 || Opt == 2) vmp = VmpMeas();
  if (Opt >= 0 && Opt <= 2) {
    for (const TMeasPoint& p : Points) {
      // Option 1 keeps the points below Vmp and option 2 those from Vmp on, so a point exactly at
      // Vmp belongs to option 2 only. Option 0 keeps all of them.
      if ((Opt == 1 && p.MeasVoltage >= vmp) || (Opt == 2 && p.MeasVoltage < vmp)) continue;
      double model = 0;
      if (PVModuleMeas)
        model = PVModuleMeas->CaractI(PVModuleMeas->GRef, PVModuleMeas->TRef, p.MeasVoltage, 1.0, 1e-5);
      MoyenneAcc(1, p.MeasCurrent - model, 1.0);
    }
  }
  // From A to mA.
  return MoyenneRes(1) * 1000.0;
}

double TMeasPoints::CalculResidues(double aRSerie) {
  if (Points.empty() || !PVModuleMeas) return 100.0;
  // The trial stays between PushModel and PopModel. The two must remain paired on every path, so
  // an early return must not be added between them.
  PVModuleMeas->PushModel();
  PVModuleMeas->Rserie = aRSerie;
  (void)PVModuleMeas->CalculModele(false, false, false);
  const double r = Residues(0);
  PVModuleMeas->PopModel();
  return r;
}

double TMeasPoints::RSerie_Optimize() {
  if (!PVModuleMeas) return 0.0;
  PVModuleMeas->RSMax = PVModuleMeas->CalculRSMax_Vco();
  const double rsMax = PVModuleMeas->RSMax;
  auto f = [this](double rs) { return CalculResidues(rs); };
  return FMinimize(0.05 * rsMax, 0.98 * rsMax, 0.001, f);
}

// Judges the profile, not the list. At least 8 points are needed, with a current of 0.1 A and a
// voltage of 0.4 V reached somewhere; Buf gets the first reason that applies and stays empty when
// the points pass.
bool TMeasPoints::IsValidMeasure(std::string& Buf) {
  Buf.clear();
  const TProfile& p = *MeasPtProfil;
  double iMax = 0, vMax = 0;
  for (int k = 1; k <= p.NPtsEff; ++k) {
    iMax = std::max(iMax, p.P(k).Y);
    vMax = std::max(vMax, p.P(k).X);
  }
  if (p.NPtsEff <= 7) Buf = T("NotSufficientPoints");
  else if (iMax < 0.1) Buf = T("CurrentsNotDefined");
  else if (vMax < 0.4) Buf = T("VoltagesNotDefined");
  return Buf.empty();
}

// The answer is a mask of differences between the module and the fitted copy: 1 irradiance, 2
// temperature, 4 series and 8 shunt resistance. Rserie 0.300 against 0.304 differs by 1.3 %, above
// the 1 % allowed, and gives 4. With nothing to compare it is 0, and Buf is only emptied.
int TMeasPoints::IsMatchingMeasure(std::string& Buf) const {
  Buf.clear();
  if (PVModulePar == nullptr || !PVModuleMeas) return 0;
  const TPVModule& o = *PVModulePar;
  const TPVModule& m = *PVModuleMeas;
  // A relative difference to a reference of 0 is taken as a difference as soon as the values differ.
  auto relDiff = [](double ref, double v, double tol) {
    if (std::fabs(ref) < 1e-9) return std::fabs(v - ref) > 1e-9;
    return std::fabs(v - ref) / std::fabs(ref) > tol;
  };
  int r = 0;
  if (relDiff(o.GRef, m.GRef, 0.005)) r |= 1;
  if (std::fabs(o.TRef - m.TRef) > 0.5) r |= 2;
  if (relDiff(o.Rserie, m.Rserie, 0.01)) r |= 4;
  if (relDiff(o.Rshunt, m.Rshunt, 0.01)) r |= 8;
  return r;
}

// The new point takes the number aNo and the later ones move up. Count + 1 is refused: AddItem
// appends. Only the list changes here; the profile follows at the next SetCubicProfile.
void TMeasPoints::InsertItem(int aNo, double aV, double aI) {
  if (aNo < 1 || aNo > Count()) return;
  Points.insert(Points.begin() + (aNo - 1), TMeasPoint(aV, aI));
}

void TMeasPoints::DeleteItem(int aNo) {
  if (aNo < 1 || aNo > Count()) return;
  Points.erase(Points.begin() + (aNo - 1));
}

void TMeasPoints::ClearAll() { Points.clear(); }

}  // namespace tarvik
