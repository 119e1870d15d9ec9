/*
 * Manages a module's operating points at various irradiances and temperatures, and fits the
 * module's series resistance to their low-light behaviour. The list owns its points and a working
 * copy of the module; each point reaches that copy through its link to the list, so model powers
 * and efficiencies depend on the last refit from the STC point. A point either states its relative
 * efficiency, from which its power follows, or states its electrical values, from which the
 * efficiency follows. Points at 1000 W/m2 serve as references for the others at the same
 * temperature. Text import, checks and the exchange with the module's relative efficiency fields
 * build on this.
 */
#include "components/pv_module/oper_points.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/numeric.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

std::string Fmt(double x, int dec) { return ReStr(x, 0, static_cast<uint8_t>(dec)); }

// Empty fields are kept, so positions stay those of the columns: "a,,b" gives three fields. Empty
// text gives one empty field, never an empty list.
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

bool ContainsNoCase(std::string_view text, std::string_view key) {
  return UpperCaseStr(TrimSpaces(text)).find(UpperCaseStr(key)) != std::string::npos;
}

// Standard deviation of the accumulated values. TAverage::RMS answers 0 when the values sum to zero, which would
// take a symmetric spread (+1 %, -1 %) for none at all.
double Spread(const TAverage& a) {
  // No weight accumulated means no values: the answer is 0 rather than a division by zero.
  if (a.WSum <= 1e-9) return 0.0;
  const double av = a.XWSum / a.WSum;
  // Values +1 and -1 with equal weights have mean 0 and mean square 1, hence a spread of 1. The
  // bound at 0 is for equal values, where rounding can leave a tiny negative number under the
  // root.
  return std::sqrt(std::max(a.X2WSum / a.WSum - av * av, 0.0));
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }


}  // namespace

// ---- One point ----

void TOperPoint::InitInst() {
  // With this flag false the relative efficiency is an input and the power is derived; with it
  // true the electrical values are the input. SetRelEffic acts on this choice.
  RelEfficCalc = false;
  OPGRef = 800;
  OPTRef = 25;
  OPRelEffic = OPPmp = OPVoc = OPIsc = OPImp = OPVmp = 0;
}

// The older layout has no Vmp: OPVmp keeps the value it had. The order of the reads is the layout
// and has to match WriteOld.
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

// The order here differs from the older layout: Vmp is present and Pmp comes last. ReadTagField
// picks the fields by position, so both must change together. The decimals set the stored
// resolution: 199.6 W/m2 is written as 200.
std::string TOperPoint::WriteTagField() const {
  std::string s = RelEfficCalc ? "True" : "False";
  const std::pair<double, int> f[] = {{OPGRef, 0}, {OPTRef, 1}, {OPRelEffic, 2}, {OPVoc, 2},
                                      {OPIsc, 3},  {OPImp, 3},  {OPVmp, 2},      {OPPmp, 2}};
  for (const auto& [v, d] : f) s += "," + Fmt(v, d);
  return s;
}

void TOperPoint::ReadTagField(std::string_view aField) {
  const std::vector<std::string> f = SplitAt(aField, ',');
  // A field missing from a short line is read as empty text, so shorter lines are accepted.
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

void TOperPoint::CopyInst(const TOperPoint* a) {
  if (a == nullptr || a == this) return;
  *this = *a;
}

// Despite the name, 0 means equal and each bit set is one difference. Bits 4 to 11 are used,
// because TOperPoints::isEqual puts its own differences in bits 0 to 2 of the same mask.
uint32_t TOperPoint::isEqual(const TOperPoint& r) const {
  uint32_t b = 0;
  if (std::fabs(OPGRef - r.OPGRef) > 1) b |= 1u << 4;
  if (std::fabs(OPTRef - r.OPTRef) > 1) b |= 1u << 5;
  // Compared only where it is an input; for a measured point it follows from the other values.
  if (!RelEfficCalc && std::fabs(OPRelEffic - r.OPRelEffic) > 0.05) b |= 1u << 6;
  // Likewise the power counts only when Imp or Vmp is missing on this point, since otherwise their
  // product defines it.
  if ((OPImp <= 0 || OPVmp <= 0) && std::fabs(OPPmp - r.OPPmp) > 0.05) b |= 1u << 7;
  if (std::fabs(OPVoc - r.OPVoc) > 0.05) b |= 1u << 8;
  if (std::fabs(OPIsc - r.OPIsc) > 0.01) b |= 1u << 9;
  if (std::fabs(OPVmp - r.OPVmp) > 0.05) b |= 1u << 10;
  if (std::fabs(OPImp - r.OPImp) > 0.01) b |= 1u << 11;
  return b;
}

// The list's working copy, not the module the user sees; null for a point outside a list or before
// CreateWorkModule.
TPVModule* TOperPoint::PVModule() const {
  return OperPointsPar != nullptr ? OperPointsPar->PVModuleWrk.get() : nullptr;
}

// Imp x Vmp comes first when both are really given, so 9 A and 33 V answer 297 W whatever OPPmp
// holds.
double TOperPoint::PowerMeasured() const { return (OPImp > 0.1 && OPVmp > 1) ? OPImp * OPVmp : OPPmp; }

// Power in W by source: 1 measured, 2 the working module's Imp x Vmp, 3 its model at the point's
// conditions, 4 the same after a refit from the STC point, 5 measured or else the model. An answer
// of 0 also means not available.
double TOperPoint::Power(int aOption) {
  TPVModule* m = PVModule();
  switch (aOption) {
    case 1: return PowerMeasured();
    case 2:
      // The module's own maximum point is valid only at 1000 W/m2 and 25 °C, so other points get
      // 0.
      if (m != nullptr && std::fabs(OPGRef - 1000) <= 1 && std::fabs(OPTRef - 25) <= 1) return m->Imp * m->Vmp;
      return 0.0;
    case 3: return m != nullptr ? m->PMaxPV(OPGRef, OPTRef, 1.0, 1e-5) : 0.0;
    case 4: {
      if (m == nullptr || OperPointsPar == nullptr) return 0.0;
      // This refit changes the shared working module: later model answers, also for other points,
      // come from the new fit. The argument 0 keeps its series resistance.
      if (OperPointsPar->SetModeleFromSTCPoint(0).HasErrorOrWarning()) return 0.0;
      return m->PMaxPV(OPGRef, OPTRef, 1.0, 1e-5);
    }
    case 5: {
      const double p = Power(1);
      // Under 1 W the measured power is taken as not given.
      return p < 1 ? Power(3) : p;
    }
    default: return 0.0;
  }
}

// The option numbers 1, 3 and 4 choose the same sources as in Power, taken at 1000 W/m2.
double TOperPoint::PowerRef1000(int aOption, double aTemp) {
  TPVModule* m = PVModule();
  switch (aOption) {
    case 1: {
      const TOperPoint* s = OperPointsPar != nullptr ? OperPointsPar->OperPoint_G_T(1000, aTemp) : nullptr;
      return s != nullptr ? s->PowerMeasured() : 0.0;
    }
    case 3: return m != nullptr ? m->PMaxPV(1000, OPTRef, 1.0, 1e-5) : 0.0;
    case 4:
      if (m == nullptr || OperPointsPar == nullptr) return 0.0;
      if (OperPointsPar->SetModeleFromSTCPoint(0).HasErrorOrWarning()) return 0.0;
      return m->PMaxPV(1000, OPTRef, 1.0, 1e-5);
    default: return 0.0;
  }
}

// Efficiency in % of the module's effective area: 300 W at 1000 W/m2 on 1.5 m2 gives 20 %.
// Unusable irradiance or area answers 0, which Rel_Effic then treats as no reference.
double TOperPoint::Efficiency(int aOption) {
  if (aOption == 6) {
    if (OperPointsPar == nullptr) return 0.0;
    const double e = OperPointsPar->Efficiency_1000(OPTRef);
    // Option 6 starts from the efficiency at 1000 W/m2 and the same temperature: 20 % with a
    // relative efficiency of -3 % gives 19.4 %.
    return IsPVUndef(e) ? 0.0 : e * (OPRelEffic / 100 + 1);
  }
  const TPVModule* m = PVModule();
  if (m == nullptr || OPGRef <= 1e-9) return 0.0;
  const double area = m->ModuleAreaEff();
  if (area <= 0.01) return 0.0;
  return Power(aOption) * 100 / (OPGRef * area);
}

// Deviation in % from the efficiency at 1000 W/m2 and the same temperature: 1 as stored, 2 from
// the measured power, 3 from the model. Test the answer with IsPVUndef, because a missing
// reference or an unknown option gives kPVUndef.
double TOperPoint::Rel_Effic(int aOption) {
  if (std::fabs(OPGRef - 1000) <= 10) return 0.0;
  if (aOption == 1) return OPRelEffic;
  if (aOption != 2 && aOption != 3) return kPVUndef;
  // The list must hold a point near 1000 W/m2 at this temperature. Only its conditions matter
  // here, as its efficiency is the model's for both options 2 and 3.
  TOperPoint* s = OperPointsPar != nullptr ? OperPointsPar->OperPoint_G_T(1000, OPTRef) : nullptr;
  const double x = s != nullptr ? s->Efficiency(3) : 0.0;
  if (x <= 1e-9) return kPVUndef;
  if (aOption == 2) return RelEfficCalc ? (Efficiency(1) / x - 1) * 100 : kPVUndef;
  const double y = Efficiency(3);
  // Model efficiencies of 19.4 % here and 20 % at the reference give -3 %.
  return y > 0 ? (y / x - 1) * 100 : kPVUndef;
}

// Brings the derived value in line with the input one. It reads the reference point in the list
// and the working module, so run it again after either has changed.
void TOperPoint::SetRelEffic() {
  if (std::fabs(OPGRef - 1000) <= 10) {
    OPRelEffic = 0;
  } else if (RelEfficCalc) {
    const double r = Rel_Effic(2);
    // The measured power decides when it can; otherwise the model fills in.
    OPRelEffic = IsPVUndef(r) ? Rel_Effic(3) : r;
  } else {
    // The efficiency is the input here: 300 W at 1000 W/m2 and -3 % give 300 x 0.2 x 0.97 = 58.2 W
    // at 200 W/m2.
    OPPmp = PowerRef1000(3, OPTRef) * OPGRef / 1000 * (OPRelEffic / 100 + 1);
  }
  // Comes last on purpose: given Imp and Vmp override a power derived just above.
  if (OPImp > 1 && OPVmp > 1) OPPmp = OPImp * OPVmp;
}

// Deviation in % of the short-circuit current per W/m2 from that of the reference: 1.84 A at 200
// W/m2 against 9 A at 1000 W/m2 gives 0.0092 / 0.009, so +2.2 %. The answer 100 means that it
// cannot be computed.
double TOperPoint::GetISCError() {
  if (!RelEfficCalc || OPIsc <= 0 || OPGRef <= 1 || OperPointsPar == nullptr) return 100.0;
  const double ref = OperPointsPar->ReferenceIsc(*this);
  if (ref <= 1e-9) return 100.0;
  const double r = ((OPIsc / OPGRef) / (ref / 1000) - 1) * 100;
  const TOperPoint* stc = OperPointsPar->STCPoint();
  WriteLogMsg("GRef=" + Fmt(OPGRef, 0) + ", TRef=" + Fmt(OPTRef, 1) +
                  ", lOperPointSTC.TRef=" + (stc != nullptr ? Fmt(stc->OPTRef, 1) : std::string("-")) +
                  ", lIscSTC = " + Fmt(ref, 2) + ", Result = " + Fmt(r, 2),
              "TOperPoint", "GetISCError", ltDev);
  return r;
}

// aOptions is a mask: 1 compares the point with the model, 2 lists its stored values and 4 gives
// the form used in the logs. Several blocks can be asked for together, in this order.
std::string TOperPoint::DisplayStr(int aOptions) {
  std::string s;
  TPVModule* m = PVModule();
  if (aOptions & 1) {
    s += "OPGRef = " + Fmt(OPGRef, 0) + " W/m2, TRef = " + Fmt(OPTRef, 1) + " °C, PmppSTC = " +
         Fmt(PowerRef1000(3, OPTRef), 2) + " W, opPmpp = " + Fmt(OPPmp, 2) + " W, RelEfficCalc = " +
         TrueFalse(RelEfficCalc);
    if (RelEfficCalc) s += ", Rel effic (PmppSTC) = " + Fmt(Rel_Effic(3), 2) + " %, RelEffic (1) = " +
                           Fmt(Rel_Effic(1), 2) + " %";
    s += "\r\n";
  }
  if (aOptions & 2) {
    s += "opRelEffic = " + Fmt(OPRelEffic, 2) + " %, opPmp = " + Fmt(OPPmp, 2) + " W, opVmp = " + Fmt(OPVmp, 2) +
         " V, opImp = " + Fmt(OPImp, 2) + " A, opVoc = " + Fmt(OPVoc, 2) + " V, opIsc = " + Fmt(OPIsc, 2) +
         " A\r\n";
  }
  if (aOptions & 4) {
    s += "OPGRef=" + ReStr(OPGRef, 7, 1) + ", OPTRef=" + ReStr(OPTRef, 7, 1) + " °C, RECalc = " +
         TrueFalse(RelEfficCalc) + ", opRelEffic=" + ReStr(OPRelEffic, 6, 3) + "%, \r\n";
    if (RelEfficCalc) {
      const double area = m != nullptr ? m->ModuleAreaEff() : 0.0;
      const double eff = (area > 0.01 && OPGRef > 1e-9) ? OPPmp / (OPGRef * area) * 100 : 0.0;
      s += "opPmpp=" + ReStr(OPPmp, 7, 2) + " W, opVmp=" + ReStr(OPVmp, 6, 3) + " V, opImp=" + ReStr(OPImp, 6, 3) +
           " A,opVoc=" + ReStr(OPVoc, 6, 3) + " V, opIsc=" + ReStr(OPIsc, 6, 3) + " A,=> Effic = " +
           ReStr(eff, 6, 3) + "%\r\n";
    }
  }
  return s;
}

// ---- The list ----

TOperPoints::TOperPoints(TPVModule* aPVModule) : PVModulePar(aPVModule) {}

TOperPoints::~TOperPoints() = default;

// Copies points and settings only. The target keeps its own module link and working copy, so its
// model answers may differ from the source's.
void TOperPoints::CopyInst(const TOperPoints& a) {
  if (&a == this) return;
  OptimizeOpt = a.OptimizeOpt;
  IsCopyRelEffic = a.IsCopyRelEffic;
  GRefErrorMax = a.GRefErrorMax;
  TempDef = a.TempDef;
  NTempDef = a.NTempDef;
  ClearAll();
  for (const auto& p : a.Points) {
    TOperPoint* q = AddPoint();
    q->CopyInst(p.get());
    // CopyInst assigns the whole point, so the link to the owning list is set again here; a link
    // to the source list would make the point use the wrong working module.
    q->OperPointsPar = this;
  }
}

// 0 means equal. Bits 0 to 2 are for the count, the options and the copied efficiencies. Points
// are compared by position, so the same points in another order count as different, and only when
// the counts agree.
uint32_t TOperPoints::isEqual(const TOperPoints& a) const {
  uint32_t b = 0;
  if (Count() != a.Count()) b |= 1u;
  if (OptimizeOpt != a.OptimizeOpt) b |= 2u;
  if (IsCopyRelEffic != a.IsCopyRelEffic) b |= 4u;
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

// Each point is allocated on its own, so the returned pointer stays good while the list grows or
// is reordered, until that point is deleted.
TOperPoint* TOperPoints::AddPoint() {
  Points.push_back(std::make_unique<TOperPoint>(this));
  return Points.back().get();
}

void TOperPoints::DeleteItem(int No) {
  if (No < 1 || No > Count()) return;
  Points.erase(Points.begin() + (No - 1));
}

// Moves the point so that it ends up at number aTo, the others keeping their order: 1 to 3 turns A
// B C D into B C A D.
void TOperPoints::MovePoint(int aFrom, int aTo) {
  if (aFrom < 1 || aFrom > Count() || aTo < 1 || aTo > Count() || aFrom == aTo) return;
  const auto from = Points.begin() + (aFrom - 1), to = Points.begin() + (aTo - 1);
  if (aFrom < aTo)
    std::rotate(from, from + 1, to + 1);
  else
    std::rotate(to, from, from + 1);
}

void TOperPoints::ClearAll() {
  while (!Points.empty()) Points.pop_back();
}

int TOperPoints::NPoints(double aTemp) const {
  return static_cast<int>(
      std::count_if(Points.begin(), Points.end(), [aTemp](const auto& p) { return std::fabs(p->OPTRef - aTemp) < 1; }));
}

// The first match within 20 W/m2 and 1 °C, or 0. aNoPointSel is left out, so a point can be
// checked against the rest of the list; 0 leaves out none.
int TOperPoints::NoOperPoint_G_T(double aG, double aT, int aNoPointSel) const {
  for (int k = 1; k <= Count(); ++k) {
    if (k == aNoPointSel) continue;
    const TOperPoint& p = *Points[static_cast<size_t>(k - 1)];
    if (std::fabs(p.OPGRef - aG) <= 20 && std::fabs(p.OPTRef - aT) <= 1) return k;
  }
  return 0;
}

// Same tolerances, but with several matches the last one is returned, where NoOperPoint_G_T gives
// the first.
TOperPoint* TOperPoints::OperPoint_G_T(double aG, double aT) {
  TOperPoint* found = nullptr;
  for (auto& p : Points)
    if (std::fabs(p->OPGRef - aG) <= 20 && std::fabs(p->OPTRef - aT) <= 1) found = p.get();
  return found;
}

double TOperPoints::GRefMax() const {
  // Never below 1000, even for an empty list or one of low-light points only.
  double g = 1000;
  for (const auto& p : Points) g = std::max(g, p->OPGRef);
  return g;
}

double TOperPoints::GetRelEffic_G_T(double aG, double aT) {
  const TOperPoint* p = OperPoint_G_T(aG, aT);
  // -9999 stands for no such point, here instead of kPVUndef.
  return p != nullptr ? p->OPRelEffic : -9999.0;
}

int TOperPoints::NOperWithISC() const {
  return static_cast<int>(
      std::count_if(Points.begin(), Points.end(), [](const auto& p) { return p->RelEfficCalc && p->OPIsc > 1e-9; }));
}

int TOperPoints::SetTempDef() {
  // Slots are counted, not marked free by a zero: 0 °C is a real measuring temperature.
  TempDef.fill(0.0);
  NTempDef = 0;
  for (const auto& p : Points) {
    // The lookup sees the slots filled so far in this loop, which keeps near temperatures
    // together: 25, 25.3 and 50 °C take two slots.
    if (GetNoTempDef(*p) != 0) continue;
    // Once the slots are used up, points at further temperatures get number 0 from GetNoTempDef.
    if (NTempDef >= static_cast<int>(TempDef.size())) break;
    TempDef[static_cast<size_t>(NTempDef++)] = p->OPTRef;
  }
  return NTempDef;
}

// Slot number from 1, or 0 when none is within 0.5 °C. The slots are those of the last SetTempDef,
// which must be run again after points change.
int TOperPoints::GetNoTempDef(const TOperPoint& aOperPoint) const {
  for (int s = 0; s < NTempDef; ++s)
    if (std::fabs(TempDef[static_cast<size_t>(s)] - aOperPoint.OPTRef) <= 0.5) return s + 1;
  return 0;
}

int TOperPoints::GetNoTempDef(int No) const {
  const TOperPoint* p = OperPoint(No);
  return p != nullptr ? GetNoTempDef(*p) : 0;
}

// Needs the working module, so CreateWorkModule comes first. An existing STC point is left as it
// is; a new one is put at the head of the list, which raises the numbers of the others by one.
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
  Points.insert(Points.begin(), std::move(p));
}

// Refits the working module so that it passes through the STC point. An aRSerie of 0 keeps the
// module's present series resistance. The module given by the user is not touched.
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
  if (aRSerie > 1e-9) m.Rserie = aRSerie;
  // Cleared before the full model is computed, so that the resistances are no longer flagged as
  // defaults.
  m.Calcul &= ~((1u << kPVMRShuntDefault) | (1u << kPVMRSerieDefault) | (1u << kPVMRSh0Default));
  if (GlobalLogExists())
    WriteLogMsg("Before SetFullModele for PVModuleWrk\r\n" + m.DisplayStr(63), "TOperPoints", "SetModeleFromSTCPoint",
                ltTst);
  rec = m.SetFullModele();
  stc->RelEfficCalc = true;
  // The STC point's power becomes the model's, replacing the value it had. This happens even when
  // rec holds an error, so test rec before using the figures.
  stc->OPPmp = m.PMaxPV(1000, 25, 1.0, 1e-5);
  return rec;
}

// Refits change only this copy. A second call replaces it, so a pointer taken from PVModuleWrk
// earlier is no longer valid.
void TOperPoints::CreateWorkModule() {
  if (PVModulePar == nullptr) return;
  PVModuleWrk = std::make_unique<TPVModule>(PVModulePar->GetParentObj());
  PVModuleWrk->CopyInst(*PVModulePar);
  PVModuleWrk->SetParentObj(PVModulePar->GetParentObj());
  // The working copy is only refitted and evaluated: it needs no lists of its own.
  PVModuleWrk->OperPoints.reset();
  PVModuleWrk->MeasPoints.reset();
}

// The reference must lie within 1 W/m2 of 1000, tighter than the 20 W/m2 of OperPoint_G_T. The
// first match answers, with its measured power or, failing that, the model's.
double TOperPoints::Power_1000(double aTemp) {
  for (auto& p : Points)
    if (std::fabs(p->OPGRef - 1000) < 1 && std::fabs(p->OPTRef - aTemp) < 1) return p->Power(5);
  return kPVUndef;
}

// The working model's efficiency at the reference, never the measured one. The list still has to
// hold such a point, else kPVUndef.
double TOperPoints::Efficiency_1000(double aTemp) {
  for (auto& p : Points)
    if (std::fabs(p->OPGRef - 1000) < 1 && std::fabs(p->OPTRef - aTemp) < 1) return p->Efficiency(3);
  return kPVUndef;
}

void TOperPoints::SetAllRelEffic() {
  for (auto& p : Points) p->SetRelEffic();
  if (!GlobalLogExists()) return;
  std::string s = "Efficiency_1000 (25) = " + Fmt(Efficiency_1000(25), 3) + " %\r\n";
  for (auto& p : Points) s += p->DisplayStr(4);
  WriteLogMsg(s, "TOperPoints", "SetAllRelEffic", ltDev);
}

// Average and spread of the difference between the points' relative efficiencies and the model's.
// Bit 0 of OptimizeOpt turns the weights on; bit 1 takes all temperatures instead of 25 °C only.
TAverResult TOperPoints::RelEfficErrorAver() {
  TAverage av;
  const bool weighted = (OptimizeOpt & 1) != 0;
  const bool allTemps = (OptimizeOpt & 2) != 0;
  double w200 = 0.4, w300 = 0.6, w400 = 0.8;
  if (weighted) {
    w200 = GlobalParams().GetVal(pi_RelEffic200Weight, 0.4);
    w300 = GlobalParams().GetVal(pi_RelEffic300Weight, 0.6);
    w400 = GlobalParams().GetVal(pi_RelEffic400Weight, 0.8);
  }
  const bool trace = DebugTraceIsOn();
  if (trace && PVModuleWrk)
    WriteLogMsg("IN, RSerie = " + Fmt(PVModuleWrk->Rserie, 3) + ", RShunt = " + Fmt(PVModuleWrk->Rshunt, 3) +
                    ", Rshunt_0 = " + Fmt(PVModuleWrk->RShunt_0, 3),
                "TOperPoints", "RelEfficErr IN", ltDev);
  for (auto& p : Points) {
    // Points near 1000 W/m2 are references: their deviation is about 0 by definition and would
    // only dilute the average.
    if (std::fabs(p->OPGRef - 1000) <= 20) continue;
    if (!allTemps && std::fabs(p->OPTRef - 25) > 1) continue;
    const double effSTC = Efficiency_1000(p->OPTRef);
    if (IsPVUndef(effSTC)) continue;
    const double model = p->Rel_Effic(3);
    if (IsPVUndef(model)) continue;  // no model value to compare with
    double w = 1;
    // The weight goes by bands: 200 W/m2 takes w200, 300 takes w300, 400 takes w400, and from 420
    // on it is 1.
    if (weighted) w = p->OPGRef < 220 ? w200 : p->OPGRef < 320 ? w300 : p->OPGRef < 420 ? w400 : 1.0;
    // Positive when the model is too low: -3 % at the point against -4.5 % in the model gives
    // +1.5. RSerie_Optimize relies on this sign.
    const double x = p->OPRelEffic - model;
    av.Accum(x, w);
    if (trace)
      WriteLogMsg("OPGRef=" + Fmt(p->OPGRef, 0) + ", EffSTC=" + Fmt(effSTC, 3) + ", OPRelEffic=" +
                      Fmt(p->OPRelEffic, 3) + ", RelEffModel=" + Fmt(model, 3) + ", lError=" + Fmt(x, 3) +
                      ", lWeight=" + Fmt(w, 2),
                  "TOperPoints", "RelEfficErr ACC", ltDev);
  }
  TAverResult r;
  r.NAccess = av.NAccess;
  r.Aver = av.Average();
  r.RMS = Spread(av);
  if (trace)
    WriteLogMsg("OUT, average: NAccess = " + std::to_string(r.NAccess) + ", Average = " + Fmt(r.Aver, 4) +
                    ", RMS = " + Fmt(r.RMS, 4),
                "TOperPoints", "RelEfficErr OUT", ltDev);
  return r;
}

// Halves an interval of series resistance until the average error is near zero. Each trial refits
// the working module, which stays fitted to the returned value.
double TOperPoints::RSerie_Optimize() {
  if (!PVModuleWrk) return 0.0;
  auto err = [this](double r) {
    (void)SetModeleFromSTCPoint(r);
    return RelEfficErrorAver().Aver;
  };
  double rLo = 0.05, rHi = PVModuleWrk->CalculRSMax_Vco();
  double eLo = err(rLo), eHi = err(rHi);
  double rMid = rLo, eMid = eLo;
  int pass = 0;
  bool converged = false;
  while (pass < 21) {
    ++pass;
    rMid = (rLo + rHi) / 2;
    eMid = err(rMid);
    // The error is taken to fall as the resistance grows, so a positive error moves the lower
    // bound up: from 0.05 to 0.45 ohm, +0.8 at 0.25 ohm leaves 0.25 to 0.45.
    if (eMid > 0) {
      rLo = rMid;
      eLo = eMid;
    } else {
      rHi = rMid;
      eHi = eMid;
    }
    WriteLogMsg("lNPass = " + std::to_string(pass) + "\r\nlSerie1 = " + Fmt(rLo, 4) + ", lErr1 = " + Fmt(eLo, 4) +
                    "\r\nlSerie2 = " + Fmt(rHi, 4) + ", lErr2 = " + Fmt(eHi, 4) + "\r\nlSerie3 = " + Fmt(rMid, 4) +
                    ", lErr3 = " + Fmt(eMid, 4),
                "TOperPoints", "RSerie_OptimizeNew", ltDev);
    // The stop looks at the errors of both ends, not at the width in ohm. After 21 halvings
    // without it, a warning is shown and the last middle value is used all the same.
    if (std::fabs(eHi - eLo) < 5e-4) {
      converged = true;
      break;
    }
  }
  if (!converged)
    ShowWarning("RSerie_Optimize: No cnvergency: " + Fmt(rLo, 3) + ", " + Fmt(eLo, 3) + ", " + Fmt(rHi, 3) + ", " +
                    Fmt(eHi, 3) + ", " + Fmt(rMid, 3) + ", " + Fmt(eMid, 3),
                "TOperPoints.RSerie_Optimize");
  (void)SetModeleFromSTCPoint(rMid);
  TPVModule& wrk = *PVModuleWrk;
  std::string out = wrk.DisplayStr(32);
  // The second point serves only as a sample for the log.
  if (Count() >= 2) out += "\r\nOperPoint(2).RelEffic = " + Fmt(OperPoint(2)->Rel_Effic(3), 3);
  out += "\r\nEffic at 200W = " + Fmt(wrk.EfficPVB(200, 25, 1, 1e-5), 3) + " %" +
         "\r\nEffic at STC = " + Fmt(wrk.EfficPVB(1000, 25, 1, 1e-5), 3) + " %";
  WriteLogMsg(out, "TOperPoints", "RSerie_Optimize OUT", ltDev);
  return rMid;
}

// A point near 1000 W/m2 at this temperature gives its own current. Otherwise the STC current is
// carried to the temperature: 9 A with MuISC = 4 at 50 °C gives 9 + 0.004 x 25 = 9.1 A. Without an
// STC point the answer is 0.
double TOperPoints::ReferenceIsc(const TOperPoint& aOperPoint) {
  if (const TOperPoint* s = OperPoint_G_T(1000, aOperPoint.OPTRef); s != nullptr) return s->OPIsc;
  const TOperPoint* stc = STCPoint();
  if (stc == nullptr) return 0.0;
  // The one-diode photocurrent grows by MuISC / 1000 A per degC; the short-circuit current follows it.
  const TPVModule* m = PVModuleWrk ? PVModuleWrk.get() : PVModulePar;
  const double mu = (m != nullptr && !IsPVUndef(m->MuISC)) ? m->MuISC / 1000 : 0.0;
  return stc->OPIsc + mu * (aOperPoint.OPTRef - stc->OPTRef);
}

// True for an empty list as well, which is why the callers also test Count.
bool TOperPoints::ISCDefined() const {
  return std::all_of(Points.begin(), Points.end(), [](const auto& p) { return p->RelEfficCalc && p->OPIsc >= 1e-9; });
}

double TOperPoints::ISC_GRef_RMS() {
  if (Count() < 2 || !ISCDefined()) return 0.0;
  const bool allTemps = (OptimizeOpt & 2) != 0;
  TAverage av;
  for (auto& p : Points) {
    if (!allTemps && std::fabs(p->OPTRef - 25) > 1) continue;
    const TOperPoint* s = OperPoint_G_T(1000, p->OPTRef);
    if (s == nullptr || p->OPGRef <= 1e-9 || s->OPGRef <= 1e-9 || s->OPIsc <= 1e-9) continue;
    // Current per W/m2 against the reference's. The reference point itself adds an exact 0.
    av.Accum(((p->OPIsc / p->OPGRef) / (s->OPIsc / s->OPGRef) - 1) * 100, 1.0);
  }
  const double rms = Spread(av);
  WriteLogMsg("Average lISC_G / lISCG_STC: NAccess = " + std::to_string(av.NAccess) + "\r\nAverage = " +
                  Fmt(av.Average(), 4) + " %\r\nRMS = " + Fmt(rms, 4) + " %",
              "TOperPoints", "ISC_GRef_RMS", ltDev);
  return rms;
}

// The spread is also 0 when it cannot be computed, so the count and the currents are tested again
// here; otherwise a list without currents would pass as linear.
bool TOperPoints::ISCLinearized() {
  const double rms = ISC_GRef_RMS();
  const bool r = Count() > 1 && ISCDefined() && rms < 0.001;
  WriteLogMsg(std::string("ISCLinearized, all points = ") + TrueFalse((OptimizeOpt & 2) != 0) +
                  "\r\nISC_GRef_RMS = " + Fmt(rms, 5) + ", Resut = " + TrueFalse(r),
              "TOperPoints", "ISCLinearized", ltDev);
  return r;
}

// Moves each irradiance to the value at which the current is proportional to it, and returns the
// largest move in W/m2.
double TOperPoints::ISCLinearize() {
  if (Count() < 2 || !ISCDefined()) return 0.0;
  // The references first: moving a point must not change the reference of the points that follow it.
  std::vector<double> ref(Points.size());
  for (size_t k = 0; k < Points.size(); ++k) ref[k] = ReferenceIsc(*Points[k]);
  double dMax = 0;
  for (size_t k = 0; k < Points.size(); ++k) {
    if (ref[k] <= 1e-9) continue;
    TOperPoint& p = *Points[k];
    // 1000 x Isc / ref keeps a reference point at exactly 1000 W/m2.
    const double g = 1000 * p.OPIsc / ref[k];
    dMax = std::max(dMax, std::fabs(g - p.OPGRef));
    p.OPGRef = g;
  }
  // Powers and efficiencies depend on the irradiance, so they are derived again once all the
  // points have moved.
  SetAllRelEffic();
  return dMax;
}

double TOperPoints::ISCRetrieve() {
  // A multiple of 10 just above the largest allowed error, and at least 20: an error of 12 gives
  // 20, one of 25 gives 30.
  const double step = std::max(10 * (std::floor(GRefErrorMax / 10) + 1), 20.0);
  for (auto& p : Points)
    if (p->RelEfficCalc) p->OPGRef = RoundToMultiple(p->OPGRef, step);
  SetAllRelEffic();
  return 0.0;
}

std::string TOperPoints::DisplayStr(int /*aOptions*/) {
  std::string s = "OperPoints: Count = " + std::to_string(Count()) +
                  ", RSerie = " + (PVModuleWrk ? Fmt(PVModuleWrk->Rserie, 3) : std::string("-")) +
                  ", Efficiency_1000 (25) = " + Fmt(Efficiency_1000(25), 3) + " %\r\n";
  for (auto& p : Points) s += p->DisplayStr(4) + "\r\n";
  return s;
}

// Needs more than 50 characters and the words low light, in one of three spellings and any case,
// within the first 12.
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
  // Tested before ClearAll, so text that is not a table leaves the present points in place.
  if (!HasValidData(aText)) {
    rec.SetError(efIAM_InvalidClipbContents);
    rec.EMessage = T("\tClipboardContents_notValidTable");
    rec.EAdvice = T("SeeHelpForCorrectFormat");
    return rec;
  }
  ClearAll();
  std::vector<std::string> lines;
  {
    std::string cur;
    for (char c : aText) {
      // Dropping the carriage returns lets both kinds of line end through.
      if (c == '\r') continue;
      if (c == '\n') {
        lines.push_back(cur);
        cur.clear();
      } else {
        cur.push_back(c);
      }
    }
    // The last line may lack its line end.
    if (!cur.empty()) lines.push_back(cur);
  }
  const std::string titles = lines.size() > 1 ? lines[1] : std::string();
  // Found on the line of titles alone and then used for every data line.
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
  // None of these titles was recognised. The former points are already gone and the list stays
  // empty.
  if (col[cG] == 0 && col[cT] == 0 && col[cIsc] == 0 && col[cVoc] == 0 && col[cImp] == 0 && col[cVmp] == 0) {
    rec.SetError(efGEN_Err, {}, "The line of columns titles is not defined");
    SetAllRelEffic();
    return rec;
  }
  std::string msg;
  if (col[cG] == 0) msg += "The irradiance column (Title GRef) is not defined\r\n";
  if (col[cT] == 0) msg += "The temperature column (Title TRef) is not defined\r\n";
  if (col[cPmp] == 0 && col[cImp] == 0 && col[cVmp] == 0)
    msg += "Either the Pmp column, or the Imp and Vmp should be defined\r\n";
  // A missing column is reported but does not stop the import: the lines are still read, with the
  // values of empty text in that column, so an error can come back with a filled list.
  if (!msg.empty()) {
    msg.resize(msg.size() - 2);
    rec.SetError(efGEN_Err, {}, "Invalid data:\r\n" + msg);
  }
  for (size_t l = 2; l < lines.size(); ++l) {
    const std::string line = TrimSpaces(lines[l]);
    // After trimming, lines of 10 characters or fewer are passed over, blank ones included.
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
    // Set for every imported point: the values are measured, so the efficiency is to be derived
    // from them.
    p->RelEfficCalc = true;
  }
  // Only after the last line, since the point at 1000 W/m2 that the others refer to may stand
  // anywhere in the table.
  SetAllRelEffic();
  return rec;
}

// aOption is a mask: 1 checks the STC point, 2 the values of all points, 4 adds hints that an
// optimisation is possible. The first problem found is reported.
tErrorRec TOperPoints::VerifOperPoints(int aOption, TOperPoint* aOperPoint) {
  tErrorRec rec;
  if (aOption & 1) {
    TOperPoint* stc = STCPoint();
    if (stc == nullptr) {
      rec.SetError(efPAN_STCpointNotDef);
      return rec;
    }
    if (stc->OPIsc < 0.1 || stc->OPVoc < 0.1 || stc->OPImp < 0.1 || stc->OPVmp < 0.1) {
      rec.SetError(ewPAN_STCpointNotFullyDef);
      tErrorRec advice;
      advice.SetError(eiPAN_TakesParentModule);
      rec.EAdvice = advice.EMessage;
      // An incomplete STC point is completed from the parent module and the model refitted, so
      // this check can change the list. The method then returns, and options 2 and 4 are not
      // reached.
      if (PVModulePar != nullptr) {
        stc->OPIsc = PVModulePar->ISC;
        stc->OPVoc = PVModulePar->Voc;
        stc->OPImp = PVModulePar->Imp;
        stc->OPVmp = PVModulePar->Vmp;
      }
      const tErrorRec refit = SetModeleFromSTCPoint(0);
      if (refit.HasErrorOrWarning()) rec.EMessage += "\r\n" + rec.EAdvice + "\r\n" + refit.EMessage;
      return rec;
    }
  }
  if (aOption & 2) {
    // Percentages made into ratios: with 97, an Isc of 9 A allows an Imp up to 8.73 A.
    const double impMax = GlobalParams().GetVal(pi_IMP_ISCMax, 97) / 100;
    const double vmpMax = GlobalParams().GetVal(pi_VMP_VOCMax, 86) / 100;
    // Cell voltage bounds at 25 degC, corrected by the model's Vmpp coefficient at each point's temperature.
    double vCellMin = 0.35, vCellMax = 1.25, muVmp = 0;
    int nCelS = 0;
    if (PVModulePar != nullptr) {
      // Organic cells have no bounds of their own for measured points: they take those of unlisted technologies.
      const tModTechnol technol = PVModulePar->Technol == mtOrganic ? mtNotSpec : PVModulePar->Technol;
      VmppCellLimits(technol, vCellMin, vCellMax);
      nCelS = PVModulePar->NCelS;
    }
    if (PVModuleWrk) muVmp = PVModuleWrk->GetmuVmppPC(1000, 25);
    // The rules form one chain, so a point reports only the first it breaks. Electrical rules skip
    // values too small to count as given. True means that rec is still clear.
    auto check = [&](const TOperPoint& p, int no) {
      if (!p.RelEfficCalc && p.OPRelEffic < -60) {
        rec.SetError(efPAN_RelEfficTooLow);
      } else if (!p.RelEfficCalc && std::fabs(p.OPRelEffic) > 50) {
        rec.SetError(efPAN_DefineRelEffic);
        tErrorRec advice;
        advice.SetError(eiPAN_PressAddPoint);
        rec.EAdvice = advice.EMessage;
      } else if (p.RelEfficCalc && p.OPPmp < 1e-9 &&
                 (p.OPVoc < 1e-9 || p.OPIsc < 1e-9 || p.OPImp < 1e-9 || p.OPVmp < 1e-9)) {
        rec.SetError(efPAN_DefineOperPoints);
        rec.EAdvice = T("ShouldDefinePmpOr4values");
      } else if (p.OPIsc > 0.1 && p.OPImp > 0.1 && p.OPImp > impMax * p.OPIsc) {
        rec.SetError(efPAN_Imp_TooHigh);
      } else if (p.OPVoc > 1 && p.OPVmp > 1 && p.OPVmp > vmpMax * p.OPVoc) {
        rec.SetError(efPAN_Vmp_TooHigh);
      } else if (p.OPVmp > 1 && nCelS > 0) {
        // With -0.4 %/°C, a point at 50 °C has c = 0.9, and a bound of 0.60 V per cell becomes
        // 0.54 V. The cell voltage is Vmp over the cell count: 30 V on 60 cells is 0.5 V.
        const double c = (p.OPTRef - 25) * muVmp / 100 + 1;
        const double vCell = p.OPVmp / nCelS;
        if (vCell < c * vCellMin || vCell > c * vCellMax)
          rec.SetError(efPAN_VCell_Limits, {}, Fmt(vCell, 2) + " V", Fmt(c * vCellMin, 2) + " V",
                       Fmt(c * vCellMax, 2) + " V");
      }
      if (rec.HasNoErrorOrWarning()) return true;
      // The number 0 is for aOperPoint, which may not be in the list; its message gets no prefix.
      if (no >= 1) rec.EMessage = "Point no " + std::to_string(no) + ": " + rec.EMessage;
      return false;
    };
    if (aOperPoint != nullptr && !check(*aOperPoint, 0)) return rec;
    for (int k = 1; k <= Count(); ++k)
      if (!check(*Points[static_cast<size_t>(k - 1)], k)) return rec;
  }
  // Hints are given only when nothing was found before, so they never hide an error.
  if ((aOption & 4) && rec.HasNoErrorOrWarning()) {
    // Each applicable message replaces the previous one: the last that applies is reported.
    const TOperPoint* p2 = OperPoint(2);
    if (p2 != nullptr && std::fabs(p2->OPGRef - 200) <= 30 && std::fabs(p2->OPTRef - 25) <= 1)
      rec.SetError(eiPAN_Ready_Optimize_200W);
    const int n25 = NPoints(25);
    if ((OptimizeOpt & 2) == 0 && n25 >= 4) rec.SetError(eiPAN_Ready_Optimize_25Deg, {}, std::to_string(n25));
    if (Count() >= 4) rec.SetError(eiPAN_Ready_Optimize_All, {}, std::to_string(Count()));
  }
  return rec;
}

// ---- The module's relative efficiencies ----

namespace {
// Same order as RelEfficFields: the index links an irradiance, a module field and a bit of
// IsCopyRelEffic.
constexpr std::array<double, 5> kRelEfficG = {800, 700, 600, 400, 200};
std::array<double*, 5> RelEfficFields(TPVModule& m) {
  return {&m.RelEffic800, &m.RelEffic700, &m.RelEffic600, &m.RelEffic400, &m.RelEffic200};
}
}  // namespace

void RelEfficToOperPoints(TPVModule& aModule) {
  if (!aModule.OperPoints) {
    aModule.OperPoints.reset(new TOperPoints(&aModule));
    // The working module has to exist before the STC point, which takes its values from it.
    aModule.OperPoints->CreateWorkModule();
    aModule.OperPoints->CreateSTCFromModule();
  }
  TOperPoints& ops = *aModule.OperPoints;
  const std::array<double*, 5> f = RelEfficFields(aModule);
  for (size_t k = 0; k < f.size(); ++k) {
    // An undefined field adds no point and leaves its bit clear.
    if (IsPVUndef(*f[k])) continue;
    TOperPoint* p = ops.AddPoint();
    p->OPGRef = kRelEfficG[k];
    p->OPTRef = 25;
    p->OPRelEffic = *f[k];
    // Marks which points came from the module's fields: with only 800, 600 and 200 W/m2 defined,
    // the bits are 1 + 4 + 16 = 21.
    ops.IsCopyRelEffic |= 1 << k;
  }
}

void OperPointsToRelEffic(TPVModule& aModule) {
  const std::array<double*, 5> f = RelEfficFields(aModule);
  // All fields are cleared first, so an irradiance without a point, or a module without a list,
  // ends up undefined instead of keeping an old value.
  for (double* v : f) *v = kPVUndef;
  if (!aModule.OperPoints) return;
  for (auto& p : aModule.OperPoints->Points) {
    // Only points less than 2 °C from 25 °C count. When two of them fit the same field, the later
    // one in the list wins.
    if (std::fabs(p->OPTRef - 25) >= 2) continue;
    for (size_t k = 0; k < f.size(); ++k)
      if (std::fabs(p->OPGRef - kRelEfficG[k]) <= 20) *f[k] = p->Rel_Effic(1);
  }
}

}  // namespace tarvik
