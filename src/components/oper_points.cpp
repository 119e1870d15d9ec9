/*
 * Keeps a module's low-light operating points and moves them between memory, one-line text fields,
 * the older stream record and pasted tables. Points enter through AddPoint, a list copy, the table
 * import or the working module's own STC values, and each keeps a back pointer to its list,
 * through which it reaches the working module. Lookups by irradiance and temperature use
 * tolerances, not exact values. SetModeleFromSTCPoint pushes the point at 1000 W/m² and 25 °C into
 * the working module and refits it, so both must exist first. The slots of TempDef hold only what
 * the last SetTempDef found.
 */
#include "components/oper_points.h"

#include <algorithm>
#include <cmath>

#include "base/params.h"
#include "components/pv_module.h"
#include "util/clipboard_str.h"
#include "util/dos_str.h"
#include "util/number_format.h"
#include "util/number_parse.h"
#include "util/separated_fields.h"
#include "util/string_utils.h"
#include "util/texts.h"

namespace tarvik {

namespace {

std::string Fmt(double x, int dec) { return ReStr(x, 0, static_cast<uint8_t>(dec)); }

// Empty fields are kept so that positions hold: "800,,3" gives three fields, the second one empty.
// An empty text gives one empty field, so the result has at least one entry.
std::vector<std::string> SplitAt(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t pos = 0;
  while (true) {
    const size_t e = s.find(sep, pos);
    out.emplace_back(s.substr(pos, e == std::string_view::npos ? std::string_view::npos : e - pos));
    if (e == std::string_view::npos) break;
    pos = e + 1;
  }
  return out;
}

// The key may stand anywhere in the text, so a short key such as "T" also matches longer titles;
// callers must try the specific keys first.
bool ContainsNoCase(std::string_view text, std::string_view key) {
  return UpperCaseStr(TrimSpaces(text)).find(UpperCaseStr(key)) != std::string::npos;
}

}  // namespace

// ---- One point ----

void TOperPoint::InitInst() {
  RelEfficCalc = false;
  OPGRef = 800;
  OPTRef = 25;
  OPRelEffic = OPPmp = OPVoc = OPIsc = OPImp = OPVmp = 0;
}

// The order of the reads must mirror WriteOld. The record carries no OPVmp, so that member keeps
// the value it had before the call.
void TOperPoint::ReadOld(TDOSStr& S) {
  RelEfficCalc = S.ReadByte() != 0;
  OPGRef = S.ReadReal();
  OPTRef = S.ReadReal();
  OPRelEffic = S.ReadReal();
  OPPmp = S.ReadReal();
  OPVoc = S.ReadReal();
  OPIsc = S.ReadReal();
  OPImp = S.ReadReal();
  S.ReadLn();
}

void TOperPoint::WriteOld(TDOSStr& S) const {
  S.WriteByte(RelEfficCalc ? 1 : 0);
  for (double v : {OPGRef, OPTRef, OPRelEffic, OPPmp, OPVoc, OPIsc, OPImp}) S.WriteReal(v);
  S.WriteLn("");
}

// The field order differs from WriteOld: the power comes last and Vmp is included. Irradiance is
// written without decimals, so fractions of a W/m² do not survive a save.
std::string TOperPoint::WriteTagField() const {
  std::string s = RelEfficCalc ? "True" : "False";
  const std::pair<double, int> f[] = {{OPGRef, 0}, {OPTRef, 1}, {OPRelEffic, 2}, {OPVoc, 2},
                                      {OPIsc, 3},  {OPImp, 3},  {OPVmp, 2},      {OPPmp, 2}};
  for (const auto& [v, d] : f) s += "," + Fmt(v, d);
  return s;
}

void TOperPoint::ReadTagField(std::string_view aField) {
  const std::vector<std::string> f = SplitAt(aField, ',');
  // A line with fewer than nine fields is accepted: a missing field is parsed as empty text
  // instead of being read past the end of f.
  auto num = [&f](size_t k) { return k < f.size() ? ValR(TrimSpaces(f[k])) : ValR(""); };
  RelEfficCalc = !f.empty() && UpperCaseStr(TrimSpaces(f[0])) == "TRUE";
  OPGRef = num(1);
  OPTRef = num(2);
  OPRelEffic = num(3);
  OPVoc = num(4);
  OPIsc = num(5);
  OPImp = num(6);
  OPVmp = num(7);
  OPPmp = num(8);
}

// The assignment also brings over the source's OperPointsPar. Whoever copies between two lists
// must set it again, as TOperPoints::CopyInst does.
void TOperPoint::CopyInst(const TOperPoint* a) {
  if (a == nullptr || a == this) return;
  *this = *a;
}

// Gives 0 when the points agree within the tolerances, else a mask on bits 4 to 11; the lower bits
// are left to the list's own comparison. Irradiances of 800 and 801 count as equal, since a gap of
// exactly 1 does not exceed the limit.
uint32_t TOperPoint::isEqual(const TOperPoint& r) const {
  uint32_t b = 0;
  if (std::fabs(OPGRef - r.OPGRef) > 1) b |= 1u << 4;
  if (std::fabs(OPTRef - r.OPTRef) > 1) b |= 1u << 5;
  // The efficiency counts only where it was given; with RelEfficCalc set it is a result of the
  // measured values.
  if (!RelEfficCalc && std::fabs(OPRelEffic - r.OPRelEffic) > 0.05) b |= 1u << 6;
  // Pmp is compared only when Imp and Vmp do not already fix the power.
  if ((OPImp <= 0 || OPVmp <= 0) && std::fabs(OPPmp - r.OPPmp) > 0.05) b |= 1u << 7;
  if (std::fabs(OPVoc - r.OPVoc) > 0.05) b |= 1u << 8;
  if (std::fabs(OPIsc - r.OPIsc) > 0.01) b |= 1u << 9;
  if (std::fabs(OPVmp - r.OPVmp) > 0.05) b |= 1u << 10;
  if (std::fabs(OPImp - r.OPImp) > 0.01) b |= 1u << 11;
  return b;
}

// Null both for a point without a list and for a list without a working module, so callers must
// test it.
TPVModule* TOperPoint::PVModule() const {
  return OperPointsPar != nullptr ? OperPointsPar->PVModuleWrk.get() : nullptr;
}

// With Imp 8.5 A and Vmp 30 V the result is 255 W whatever OPPmp holds; with Vmp at 0 it is OPPmp.
double TOperPoint::PowerMeasured() const { return (OPImp > 0.1 && OPVmp > 1) ? OPImp * OPVmp : OPPmp; }

// ---- The list ----

TOperPoints::TOperPoints(TPVModule* aPVModule) : PVModulePar(aPVModule) {}

// Defined here because the header only declares TPVModule, and the unique_ptr needs the complete
// type to delete it.
TOperPoints::~TOperPoints() = default;

// Neither PVModulePar nor PVModuleWrk is copied: this list goes on working with its own modules.
void TOperPoints::CopyInst(const TOperPoints& a) {
  if (&a == this) return;
  OptimizeOpt = a.OptimizeOpt;
  IsCopyRelEffic = a.IsCopyRelEffic;
  GRefErrorMax = a.GRefErrorMax;
  TempDef = a.TempDef;
  ClearAll();
  for (const auto& p : a.Points) {
    TOperPoint* q = AddPoint();
    q->CopyInst(p.get());
    // The point's CopyInst has just set the source list as parent; without this line the copy
    // would reach the other list's working module.
    q->OperPointsPar = this;
  }
}

// Bits 0 to 2 describe the list, the others are gathered from the points. Points are compared by
// position, so the same points in another order count as different.
uint32_t TOperPoints::isEqual(const TOperPoints& a) const {
  uint32_t b = 0;
  if (Count() != a.Count()) b |= 1u;
  if (OptimizeOpt != a.OptimizeOpt) b |= 2u;
  if (IsCopyRelEffic != a.IsCopyRelEffic) b |= 4u;
  // With unequal counts the loop would read past the shorter list.
  if (Count() == a.Count())
    for (int k = 0; k < Count(); ++k) b |= Points[static_cast<size_t>(k)]->isEqual(*a.Points[static_cast<size_t>(k)]);
  return b;
}

TOperPoint* TOperPoints::OperPoint(int No) {
  return (No < 1 || No > Count()) ? nullptr : Points[static_cast<size_t>(No - 1)].get();
}
const TOperPoint* TOperPoints::OperPoint(int No) const {
  return (No < 1 || No > Count()) ? nullptr : Points[static_cast<size_t>(No - 1)].get();
}

// The pointer stays valid while the list grows, each point being allocated on its own; it ends
// with DeleteItem or ClearAll.
TOperPoint* TOperPoints::AddPoint() {
  Points.push_back(std::make_unique<TOperPoint>(this));
  return Points.back().get();
}

// The points behind the deleted one move down by one number, so numbers kept by a caller must be
// taken anew.
void TOperPoints::DeleteItem(int No) {
  if (No < 1 || No > Count()) return;
  Points.erase(Points.begin() + (No - 1));
}

void TOperPoints::ClearAll() {
  while (!Points.empty()) Points.pop_back();
}

// The bound is strict: at 25 °C a point at 24.1 counts and one at 24.0 does not, whereas the G and
// T lookups accept a gap of exactly 1.
int TOperPoints::NPoints(double aTemp) const {
  return static_cast<int>(
      std::count_if(Points.begin(), Points.end(), [aTemp](const auto& p) { return std::fabs(p->OPTRef - aTemp) < 1; }));
}

// Gives the first match, numbered from 1, or 0. Passing the number of a selected point keeps it
// from matching itself; 0 skips none.
int TOperPoints::NoOperPoint_G_T(double aG, double aT, int aNoPointSel) const {
  for (int k = 1; k <= Count(); ++k) {
    if (k == aNoPointSel) continue;
    const TOperPoint& p = *Points[static_cast<size_t>(k - 1)];
    if (std::fabs(p.OPGRef - aG) <= 20 && std::fabs(p.OPTRef - aT) <= 1) return k;
  }
  return 0;
}

// The last match wins, unlike NoOperPoint_G_T. With points at 990 and 1010 W/m², both at 25 °C,
// STCPoint returns the one standing later in the list.
TOperPoint* TOperPoints::OperPoint_G_T(double aG, double aT) {
  TOperPoint* found = nullptr;
  for (auto& p : Points)
    if (std::fabs(p->OPGRef - aG) <= 20 && std::fabs(p->OPTRef - aT) <= 1) found = p.get();
  return found;
}

// The search starts at 1000, so the result is never lower, even for an empty list.
double TOperPoints::GRefMax() const {
  double g = 1000;
  for (const auto& p : Points) g = std::max(g, p->OPGRef);
  return g;
}

// -9999 means that no point matches; 0 cannot serve, being a possible efficiency value.
double TOperPoints::GetRelEffic_G_T(double aG, double aT) {
  const TOperPoint* p = OperPoint_G_T(aG, aT);
  return p != nullptr ? p->OPRelEffic : -9999.0;
}

int TOperPoints::NOperWithISC() const {
  return static_cast<int>(
      std::count_if(Points.begin(), Points.end(), [](const auto& p) { return p->RelEfficCalc && p->OPIsc > 1e-9; }));
}

// Collects the distinct temperatures in order of appearance and returns the number of slots used.
// Points at 25, 50, 25.3 and 75 °C fill the slots 25, 50 and 75 and give 3, as 25.3 lies within
// 0.5 of the first. Once the five slots are taken, a further temperature gets none.
int TOperPoints::SetTempDef() {
  TempDef.fill(0.0);
  if (Points.empty()) return 0;
  TempDef[0] = Points.front()->OPTRef;
  int last = 1;
  for (const auto& p : Points) {
    for (size_t s = 0; s < TempDef.size(); ++s) {
      if (std::fabs(TempDef[s] - p->OPTRef) <= 0.5) break;
      if (TempDef[s] == 0.0) {
        TempDef[s] = p->OPTRef;
        last = static_cast<int>(s) + 1;
        break;
      }
    }
  }
  return last;
}

// Slot number from 1, or 0 when the temperature has none. It reads TempDef as it stands, so
// SetTempDef must have run since the points last changed.
int TOperPoints::GetNoTempDef(const TOperPoint& aOperPoint) const {
  for (size_t s = 0; s < TempDef.size(); ++s)
    if (std::fabs(TempDef[s] - aOperPoint.OPTRef) <= 0.5) return static_cast<int>(s) + 1;
  return 0;
}

int TOperPoints::GetNoTempDef(int No) const {
  const TOperPoint* p = OperPoint(No);
  return p != nullptr ? GetNoTempDef(*p) : 0;
}

void TOperPoints::CreateSTCFromModule() {
  if (!PVModuleWrk || STCPoint() != nullptr) return;
  auto p = std::make_unique<TOperPoint>(this);
  p->RelEfficCalc = true;
  p->OPGRef = 1000;
  p->OPTRef = 25;
  p->OPRelEffic = 0;
  p->OPVoc = PVModuleWrk->Voc;
  p->OPIsc = PVModuleWrk->ISC;
  p->OPImp = PVModuleWrk->Imp;
  p->OPVmp = PVModuleWrk->Vmp;
  p->OPPmp = PVModuleWrk->Imp * PVModuleWrk->Vmp;
  // Placed in front, so that SetTempDef takes 25 °C as its first slot. All other points move up by
  // one number.
  Points.insert(Points.begin(), std::move(p));
}

tErrorRec TOperPoints::SetModeleFromSTCPoint(double aRSerie) {
  tErrorRec rec;
  TOperPoint* stc = STCPoint();
  if (stc == nullptr || !PVModuleWrk) {
    rec.SetError(efGEN_Err, {}, "No Point defined for STC");
    rec.EMessage = "No Point defined for STC";
    return rec;
  }
  TPVModule& m = *PVModuleWrk;
  m.ISC = stc->OPIsc;
  m.Voc = stc->OPVoc;
  m.Imp = stc->OPImp;
  m.Vmp = stc->OPVmp;
  // A zero or negative argument keeps the module's present series resistance.
  if (aRSerie > 1e-9) m.Rserie = aRSerie;
  m.Calcul &= ~((1u << 8) | (1u << 9) | (1u << 10));
  rec = m.SetFullModele();
  stc->RelEfficCalc = true;
  // The stored power becomes the maximum of the fitted model. PowerMeasured still prefers Imp x
  // Vmp when both are given.
  stc->OPPmp = m.PMaxPV(1000, 25, 1.0, 1e-5);
  return rec;
}

// True for an empty list too, so a caller that needs points must also look at Count.
bool TOperPoints::ISCDefined() const {
  return std::all_of(Points.begin(), Points.end(), [](const auto& p) { return p->RelEfficCalc && p->OPIsc >= 1e-9; });
}

// The keyword must lie within the first 12 characters, so at most three characters can precede
// "LOW LIGHT". The length test also makes the substr call valid.
bool TOperPoints::HasValidData(std::string_view aText) {
  if (aText.size() <= 50) return false;
  const std::string head = UpperCaseStr(TrimSpaces(aText.substr(0, 12)));
  return head.find("LOW LIGHT") != std::string::npos || head.find("LOW-LIGHT") != std::string::npos ||
         head.find("LOWLIGHT") != std::string::npos;
}

bool TOperPoints::HasClipbValidData() const { return HasValidData(ReadFromClipB(0, false)); }

tErrorRec TOperPoints::GetFromClipboard() { return GetFromText(ReadFromClipB(0, false)); }

tErrorRec TOperPoints::GetFromText(const std::string& aText) {
  tErrorRec rec;
  if (!HasValidData(aText)) {
    rec.SetError(efIAM_InvalidClipbContents);
    rec.EMessage = T("\tClipboardContents_notValidTable");
    rec.EAdvice = T("SeeHelpForCorrectFormat");
    return rec;
  }
  // From here on the former points are gone: an error found later in the titles leaves the list
  // empty.
  ClearAll();
  std::vector<std::string> lines;
  {
    std::string cur;
    for (char c : aText) {
      // Dropping the carriage returns lets both Windows and Unix line ends through.
      if (c == '\r') continue;
      if (c == '\n') {
        lines.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    // Keeps a last row that has no line end.
    if (!cur.empty()) lines.push_back(cur);
  }
  const std::string titles = lines.size() > 1 ? lines[1] : std::string();
  const char sep = DetectSeparator(titles);
  // Column numbers (1-based, 0 when absent) of G, T, Isc, Voc, Imp, Vmp, Pmp; the last matching title counts.
  // The longer keys are tried first so that "Voc" is not taken for a "T" column.
  enum { cG, cT, cIsc, cVoc, cImp, cVmp, cPmp, cN };
  std::array<int, cN> col{};
  const std::vector<std::string> tf = SplitAt(titles, sep);
  for (size_t k = 0; k < tf.size(); ++k) {
    const int no = static_cast<int>(k) + 1;
    if (ContainsNoCase(tf[k], "Isc")) col[cIsc] = no;
    else if (ContainsNoCase(tf[k], "Voc")) col[cVoc] = no;
    else if (ContainsNoCase(tf[k], "Imp")) col[cImp] = no;
    else if (ContainsNoCase(tf[k], "Vmp")) col[cVmp] = no;
    else if (ContainsNoCase(tf[k], "Pmp")) col[cPmp] = no;
    else if (ContainsNoCase(tf[k], "G")) col[cG] = no;
    else if (ContainsNoCase(tf[k], "T")) col[cT] = no;
  }
  if (col[cG] == 0 && col[cT] == 0 && col[cIsc] == 0 && col[cVoc] == 0 && col[cImp] == 0 && col[cVmp] == 0) {
    rec.SetError(efGEN_Err, {}, "The line of columns titles is not defined");
    rec.EMessage = "The line of columns titles is not defined";
    return rec;
  }
  std::string msg;
  if (col[cG] == 0) msg += "The irradiance column (Title GRef) is not defined\r\n";
  if (col[cT] == 0) msg += "The temperature column (Title TRef) is not defined\r\n";
  if (col[cPmp] == 0 && col[cImp] == 0 && col[cVmp] == 0)
    msg += "Either the Pmp column, or the Imp and Vmp should be defined\r\n";
  // Missing columns are reported, but the rows are still imported, with absent values parsed from
  // empty text. Callers must judge by the returned record, not by Count.
  if (!msg.empty()) {
    msg.resize(msg.size() - 2);
    rec.SetError(efGEN_Err, {}, "Invalid data:\r\n" + msg);
    rec.EMessage = "Invalid data:\r\n" + msg;
  }
  // The first line is the heading and the second the titles, so data start at index 2.
  for (size_t l = 2; l < lines.size(); ++l) {
    const std::string line = TrimSpaces(lines[l]);
    if (line.size() <= 10) continue;
    const std::vector<std::string> f = SplitAt(line, sep);
    auto val = [&f](int c) {
      return (c >= 1 && static_cast<size_t>(c) <= f.size()) ? ValR(TrimSpaces(f[static_cast<size_t>(c - 1)]))
                                                            : ValR("");
    };
    TOperPoint* p = AddPoint();
    p->OPGRef = val(col[cG]);
    p->OPTRef = val(col[cT]);
    p->OPIsc = val(col[cIsc]);
    p->OPVoc = val(col[cVoc]);
    p->OPImp = val(col[cImp]);
    p->OPVmp = val(col[cVmp]);
    p->OPPmp = val(col[cPmp]);
    p->RelEfficCalc = true;
  }
  return rec;
}

// Bit 1 of aOption asks for an STC point, bit 2 for plausible values; the first failure ends the
// check.
tErrorRec TOperPoints::VerifOperPoints(int aOption, TOperPoint* aOperPoint) {
  tErrorRec rec;
  if (aOption & 1) {
    if (STCPoint() == nullptr) {
      rec.SetError(efPAN_STCpointNotDef);
      rec.EMessage = T("STCPointNotDefined");
      return rec;
    }
  }
  if (aOption & 2) {
    // The limits are percentages: with 97, an Isc of 9 A allows an Imp of up to 8.73 A.
    const double impMax = GlobalParams().GetVal(pi_IMP_ISCMax, 97) / 100;
    const double vmpMax = GlobalParams().GetVal(pi_VMP_VOCMax, 86) / 100;
    auto check = [&](const TOperPoint& p, int no) {
      auto fail = [&](TErrorCode code, std::string_view key, std::string_view advice = {}) {
        rec.SetError(code);
        rec.EMessage = (no >= 1 ? "Point no " + std::to_string(no) + ": " : std::string()) + T(key);
        if (!advice.empty()) rec.EAdvice = T(advice);
      };
      // The order of the tests picks the message: -70 % is reported as too low, -55 % falls to the
      // next test and asks for a definition.
      if (!p.RelEfficCalc && p.OPRelEffic < -60) fail(efPAN_RelEfficTooLow, "RelEfficHasIrrealisticValue");
      else if (!p.RelEfficCalc && std::fabs(p.OPRelEffic) > 50)
        fail(efPAN_DefineRelEffic, "DefineRelEfficWRSTC", "PressAddPointWhenready");
      else if (p.RelEfficCalc && p.OPPmp < 1e-9 &&
               (p.OPVoc < 1e-9 || p.OPIsc < 1e-9 || p.OPImp < 1e-9 || p.OPVmp < 1e-9))
        fail(efPAN_DefineOperPoints, "DefineOperValuesForTheseCond", "ShouldDefinePmpOr4values");
      else if (p.OPIsc > 0.1 && p.OPImp > 0.1 && p.OPImp > impMax * p.OPIsc)
        fail(efPAN_Imp_TooHigh, "MPPCurrentTooHigh");
      else if (p.OPVoc > 1 && p.OPVmp > 1 && p.OPVmp > vmpMax * p.OPVoc)
        fail(efPAN_Vmp_TooHigh, "MPPVoltageTooHigh");
      return rec.ErrCode == ecNone;
    };
    // The single point goes first, under number 0, so that its message carries no "Point no"
    // prefix.
    if (aOperPoint != nullptr && !check(*aOperPoint, 0)) return rec;
    for (int k = 1; k <= Count(); ++k)
      if (!check(*Points[static_cast<size_t>(k - 1)], k)) return rec;
  }
  return rec;
}

}  // namespace tarvik
