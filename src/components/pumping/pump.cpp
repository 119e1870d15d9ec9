/*
 * Implements the pump component: its nominal and limit values, its characteristic curves, and
 * their storage, copy and comparison. Curves, Params and NCurves are parallel tables indexed by
 * family and slot, each less 1, and must be changed together. PumpModel selects through
 * FamilyOfModel which families serve as first, second and third, and the curve accessors and axis
 * units follow from that choice. Reading fills the tables from tags or from the older record, then
 * recounts the curves, sorts those that need it and derives the remaining values.
 */
#include "components/pumping/pump.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <ios>
#include <stdexcept>

#include "base/objects/tag_pv_object.h"
#include "components/io/held_decimals.h"
#include "util/core/log.h"
#include "util/files/dos_str.h"
#include "util/files/legacy_record_check.h"
#include "util/math/tags_profile.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Tag names of one family: the curve count, the parameter array and the stem to which the slot
// number is added, so that slot 3 of the first family is "F_PCurve_3". The entries stand in family
// order, family k at index k - 1.
struct TFamilyTags {
  const char* Count;
  const char* Param;
  const char* Stem;
};
// The parameter tags of families 2 to 7 end in "_HParam" although their parameter is a voltage: the names are
// those of the files.
constexpr TFamilyTags kFamilyTags[kNPumpFamilies] = {
    {"NF_PCurves", "F_P_HParam", "F_PCurve_"}, {"NH_FCurves", "H_F_HParam", "H_FCurve_"},
    {"NF_HCurves", "F_H_HParam", "F_HCurve_"}, {"NI_HCurves", "I_H_HParam", "I_HCurve_"},
    {"NP_HCurves", "P_H_HParam", "P_HCurve_"}, {"NP_FCurves", "P_F_HParam", "P_FCurve_"},
    {"NE_FCurves", "E_F_HParam", "E_FCurve_"}, {"NI_UCurves", "I_U_HParam", "I_UCurve_"}};

bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Rounded difference test of tolerant comparisons: the difference, taken to the nearest multiple of a, exceeds a
// and the relative difference to the smaller magnitude exceeds pct %.
bool DiffersBeyond(double x, double y, double a, double pct) {
  // With a = 10 and pct = 0.5, 1000 against 1012 rounds to 10 and counts as equal; 1000 against
  // 1016 rounds to 20, is 1.6 % apart and differs; 5000 against 5016 also rounds to 20 but is only
  // 0.32 % apart, so it is equal.
  const double d = std::fabs(x - y);
  const double rounded = std::round(d / a) * a;
  if (rounded <= a) return false;
  const double m = std::min(std::fabs(x), std::fabs(y));
  // Avoids dividing by zero: next to a zero value, passing the absolute test is enough.
  if (m < 1e-12) return true;
  return d / m * 100.0 > pct;
}

}  // namespace

// An absent curve reads as 0, so a caller that must tell it from a real zero has to test the
// pointer itself.
double PumpCurveAt(const TProfile* p, double x) { return p != nullptr ? p->Interpole(x, 1) : 0.0; }

TPump::TPump() : TObjPV(pvPump, nullptr) {
  // The flow display unit is not touched here: changing shared unit settings from a constructor raced with other
  // threads creating pumps. Displays ask for the hourly unit themselves.
  Commercial = std::make_unique<TCommercial>(this);
  for (auto& s : fScratch) s = std::make_unique<TProfile>(3, cNProfMax + 2);
  // Comes last, because InitInst also initialises Commercial, which must exist by then to be
  // reached.
  InitInst(0);
}

TPump::~TPump() = default;

std::unique_ptr<TTaggedObject> TPump::NewInstance() const { return std::make_unique<TPump>(); }

// Empties the curve tables and sets kinds, values and Calcul to none or zero. Commercial, ErrPompe
// and QuadraticModel are left as they are; InitInst takes care of those.
void TPump::Clear() {
  for (auto& fam : Curves)
    for (auto& c : fam) c.reset();
  PumpType = ptNone;
  MotorType = mtNone;
  IntegrPCU = cvNone;
  ConvertMode = cmNone;
  PumpLayout = plNone;
  PumpModel = pmdNone;
  Head_Min = Head_Nom = Head_Max = 0;
  FlowR_HMin = FlowR_HNom = FlowR_HMax = 0;
  PNom_HMin = PNom_HNom = PNom_HMax = 0;
  PMax_Abs = 0;
  PThr_HMin = PThr_HMed = PThr_HMax = 0;
  UMin_Oper = UNom_Oper = UMax_Oper = 0;
  UMin_Conv = UNom_Conv = UMax_Conv = 0;
  UMax_Abs = 0;
  UThr_HMin = UThr_HMed = UThr_HMax = 0;
  IMax_Abs = 0;
  IStart_HMin = IStart_HMed = IStart_HMax = 0;
  ResDyna_HMin = ResDyna_HMed = ResDyna_HMax = 0;
  ResThresh = 0;
  CnvEfficEURO = CnvEfficMax = 0;
  NCurves.fill(0);
  for (auto& p : Params) p.fill(0);
  Calcul = 0;
}

void TPump::InitInst(int options) {
  TObjPV::InitInst(options);
  Clear();
  // The default efficiencies must follow Clear, which sets both to 0.
  CnvEfficEURO = 94.0;
  CnvEfficMax = 96.0;
  ErrPompe = 0;
  QuadraticModel = 0;
  if (Commercial) Commercial->InitInst(0);
}

// ---- Curve accessors ----

TProfile* TPump::GetCurveByOrd(int aOrd, int aNoCurve) const {
  // An index out of range and an empty slot both give null. The profile stays owned by its slot,
  // so the pointer ends when the slot is reset or replaced.
  if (!InRange(aOrd, 1, kNPumpFamilies) || !InRange(aNoCurve, 1, cNProfMax)) return nullptr;
  return Curves[static_cast<size_t>(aOrd - 1)][static_cast<size_t>(aNoCurve - 1)].get();
}

// Changes the slot alone: the parameter, the count and the family flag stay as they were, unlike
// with AddCurve. With an index out of range the profile handed over is destroyed.
void TPump::SetCurveByOrd(int aOrd, int aNoCurve, std::unique_ptr<TProfile> aProfile) {
  if (!InRange(aOrd, 1, kNPumpFamilies) || !InRange(aNoCurve, 1, cNProfMax)) return;
  Curves[static_cast<size_t>(aOrd - 1)][static_cast<size_t>(aNoCurve - 1)] = std::move(aProfile);
}

// The enumerator's numeric value is the family number, so a new type has to keep that numbering.
int TPump::NParCurvesByType(tPumpParamType t) const {
  const int k = static_cast<int>(t);
  return InRange(k, 1, kNPumpFamilies) ? NCurves[static_cast<size_t>(k - 1)] : 0;
}

// Reads the stored parameter whether or not the slot holds a curve; a result of 0 may therefore
// also mean an index out of range.
double TPump::ParamCurveByType(tPumpParamType t, int aNoCurve) const {
  const int k = static_cast<int>(t);
  if (!InRange(k, 1, kNPumpFamilies) || !InRange(aNoCurve, 1, cNProfMax)) return 0;
  return Params[static_cast<size_t>(k - 1)][static_cast<size_t>(aNoCurve - 1)];
}

void TPump::SetParamCurveByType(tPumpParamType t, int aNoCurve, double aParam) {
  const int k = static_cast<int>(t);
  if (!InRange(k, 1, kNPumpFamilies) || !InRange(aNoCurve, 1, cNProfMax)) return;
  Params[static_cast<size_t>(k - 1)][static_cast<size_t>(aNoCurve - 1)] = aParam;
}

// Puts a curve of n points into the first free slot of family k and returns the slot number from
// 1, or 0 when k is invalid or the family is full. xs and ys must hold n values each.
int TPump::AddCurve(int k, double aParam, const double* xs, const double* ys, int n) {
  if (!InRange(k, 1, kNPumpFamilies)) return 0;
  auto& fam = Curves[static_cast<size_t>(k - 1)];
  int slot = 0;
  for (int i = 1; i <= cNProfMax && slot == 0; ++i)
    if (!fam[static_cast<size_t>(i - 1)]) slot = i;
  if (slot == 0) return 0;
  // The capacity follows n, so that a curve with more points than cNProfMax still fits.
  auto p = std::make_unique<TProfile>(3, std::max(n, cNProfMax));
  // The points may come in any order: the compile that follows sorts them and removes doubled
  // ones.
  for (int i = 0; i < n; ++i) p->AddPoint(xs[i], ys[i]);
  (void)p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff | kPrfOptNoLog);
  fam[static_cast<size_t>(slot - 1)] = std::move(p);
  Params[static_cast<size_t>(k - 1)][static_cast<size_t>(slot - 1)] = aParam;
  SetBit(PumpFamilyBit(k), true);
  // Counted anew rather than incremented, so the count agrees with the slots whatever it was
  // before. With slots 1 and 3 filled, the new curve goes to slot 2 and the count becomes 3.
  int count = 0;
  for (const auto& c : fam) count += c ? 1 : 0;
  NCurves[static_cast<size_t>(k - 1)] = static_cast<int16_t>(count);
  return slot;
}

// The row is the numeric value of PumpModel and the column aNoOrd; 0 means that the model has no
// such family. Model value 5, for instance, has family 3 first and family 5 second. Only model
// value 7 has a third family, so code handling two families covers the others. Reordering the
// model enumeration would silently change this mapping.
int TPump::FamilyOfModel(int aNoOrd) const {
  // First, second and third family of each model (tPumpParamType order numbers).
  static constexpr int kTable[10][3] = {{0, 0, 0}, {2, 6, 0}, {2, 7, 0}, {1, 0, 0}, {1, 8, 0},
                                        {3, 5, 0}, {3, 4, 0}, {3, 4, 8}, {3, 8, 0}, {0, 0, 0}};
  const int m = static_cast<int>(PumpModel);
  if (!InRange(m, 0, 9) || !InRange(aNoOrd, 1, 3)) return 0;
  return kTable[m][aNoOrd - 1];
}

// Counts are given for the first and second family only; asking for the third gives 0, though
// ProfilCurve does reach its curves.
int TPump::NParCurves(int aNoOrd) const {
  if (aNoOrd != 1 && aNoOrd != 2) return 0;
  const int k = FamilyOfModel(aNoOrd);
  return k > 0 ? NCurves[static_cast<size_t>(k - 1)] : 0;
}

// Bounded by the count, so a parameter left in a slot beyond it reads as 0.
double TPump::ParamCurve(int aNoCurve, int aNoOrd) const {
  const int k = FamilyOfModel(aNoOrd);
  if (k == 0 || aNoOrd > 2 || aNoCurve < 1 || aNoCurve > NParCurves(aNoOrd)) return 0;
  return Params[static_cast<size_t>(k - 1)][static_cast<size_t>(aNoCurve - 1)];
}

TProfile* TPump::ProfilCurve(int aNoCurve, int aNoOrd) const {
  // Each family is bounded by its own count: a model whose second family has more curves than its first (an
  // F(P) family of 2 heads with an I(U) family of 4) reaches all of them.
  const int k = FamilyOfModel(aNoOrd);
  // The test on k must come first: with k = 0 the index k - 1 would wrap to a huge unsigned value.
  if (k == 0 || aNoCurve < 1 || aNoCurve > NCurves[static_cast<size_t>(k - 1)]) return nullptr;
  return GetCurveByOrd(k, aNoCurve);
}

// Unit of the X axis, taken from the family and not from the model. A model with families 1 and 8
// therefore has power on X for its first set and voltage for its second.
tUnitVarType TPump::VarTypeX(int aNoOrd) const {
  switch (FamilyOfModel(aNoOrd)) {
    case 1: return tUnitVarType::vtPower;
    case 2: case 6: case 7: return tUnitVarType::vtFlowR;
    case 3: case 4: case 5: return tUnitVarType::vtHead;
    case 8: return tUnitVarType::vtVoltage;
    default: return tUnitVarType::vtUndef;
  }
}

// Y counterpart of VarTypeX: family 1 gives flow against power, family 8 current against voltage.
// A change to a family's axes has to be made in both switches.
tUnitVarType TPump::VarTypeY(int aNoOrd) const {
  switch (FamilyOfModel(aNoOrd)) {
    case 1: case 3: return tUnitVarType::vtFlowR;
    case 2: return tUnitVarType::vtHead;
    case 4: case 8: return tUnitVarType::vtCurrent;
    case 5: case 6: return tUnitVarType::vtPower;
    case 7: return tUnitVarType::vtEffic;
    default: return tUnitVarType::vtUndef;
  }
}

// Unit of the parameter that tells the curves of a set apart. It goes by the model, since one
// family can serve several models; a model not listed gives vtUndef.
tUnitVarType TPump::VarTypeP() const {
  switch (PumpModel) {
    case pmHF_PFCurves_ParamU: case pmHF_EFCurves_ParamU: case pmFH_PHCurves_ParamU: case pmFH_IHCurves_ParamU:
      return tUnitVarType::vtVoltage;
    case pmFPCurves_ParamH: case pmFP_IUCurves_ParamH: return tUnitVarType::vtHead;
    default: return tUnitVarType::vtUndef;
  }
}

// ---- Stored form ----

void TPump::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  // When reading, the tags are set up before the content is known; the tests on reading below
  // therefore register whatever the file might hold.
  const bool reading = (options & 1) != 0;
  list.AddNew<TTagPVObject>("Commercial", *Commercial, ind,
                            kTagOptBlankLineBefore | kObjPVOptNoVersion | kObjPVOptNoParObj,
                            this);
  list.AddNew<TTagEnum>("PumpType", &PumpType, ind);
  list.AddNew<TTagEnum>("MotorType", &MotorType, ind);
  list.AddNew<TTagEnum>("IntegrPCU", &IntegrPCU, ind);
  list.AddNew<TTagEnum>("ConvertMode", &ConvertMode, ind);
  list.AddNew<TTagEnum>("PumpLayout", &PumpLayout, ind);
  list.AddNew<TTagEnum>("PumpModel", &PumpModel, ind);
  // Heads in bar: a database line gives them in metres of water (15 m is 1.4715 bar), which 3 decimals do not hold.
  int32_t headDec = 3;
  // The three heads share one number of decimals, so the head that needs the most sets it for all.
  if (!reading)
    for (double h : {Head_Min, Head_Nom, Head_Max}) headDec = std::max(headDec, DecimalsHolding(h, 3, 6));
  // The array tags of single members start at the address of the first and run on over the next
  // ones. Head_Min, Head_Nom and Head_Max, like the other groups of two or three below, must
  // therefore stay adjacent and in this order in the class.
  list.AddNew<TTagRealArray>("Head_MinNomMax", &Head_Min, ind, 0, 3, headDec);
  list.AddNew<TTagRealArray>("FlowR_HMinHNomHMax", &FlowR_HMin, ind, 0, 3, 3);
  list.AddNew<TTagRealArray>("PNom_HMinHNomHMax", &PNom_HMin, ind, 0, 3, 2);
  // A power is never negative; efficiencies lie within 0 to 100 %.
  list.AddNew<TTagReal>("PMax_Abs", &PMax_Abs, ind, 0, 2)->SetRange(0, std::numeric_limits<double>::infinity());
  list.AddNew<TTagRealArray>("PThr_HMinHMedHMax", &PThr_HMin, ind, 0, 3, 1);
  list.AddNew<TTagRealArray>("UOper_MinNomMax", &UMin_Oper, ind, 0, 3, 1);
  list.AddNew<TTagRealArray>("UConv_MinNomMax", &UMin_Conv, ind, 0, 3, 1);
  list.AddNew<TTagRealArray>("UThr_HMinHNomHMax", &UThr_HMin, ind, 0, 3, 1);
  list.AddNew<TTagReal>("UMax_Abs", &UMax_Abs, ind, 0, 1);
  list.AddNew<TTagReal>("IMax_Abs", &IMax_Abs, ind, 0, 2);
  list.AddNew<TTagRealArray>("IStart_HMinHMedHMax", &IStart_HMin, ind, 0, 3, 2);
  list.AddNew<TTagRealArray>("ResDyna_HMinHMedHMax", &ResDyna_HMin, ind, 0, 3, 3);
  list.AddNew<TTagReal>("Res_Thresh", &ResThresh, ind, 0, 3);
  list.AddNew<TTagRealArray>("CnvEffic_EuroMax", &CnvEfficEURO, ind, 0, 2, 2)->SetRange(0, 100);
  for (int k = 1; k <= kNPumpFamilies; ++k) {
    // On writing, families without a flag are left out; on reading, all are offered, since the
    // flags cannot yet say which ones come.
    if (!reading && !HasFamily(k)) continue;
    const TFamilyTags& t = kFamilyTags[k - 1];
    const size_t f = static_cast<size_t>(k - 1);
    list.AddNew<TTagSmallInt>(t.Count, &NCurves[f], ind);
    list.AddNew<TTagRealArray>(t.Param, Params[f].data(), ind, 0, cNProfMax, 3);
    for (int i = 1; i <= cNProfMax; ++i) {
      auto& slot = Curves[f][static_cast<size_t>(i - 1)];
      // Empty slots are skipped without renumbering: a curve in slot 3 is written with number 3
      // even when slot 2 is empty, and so stays beside its own parameter.
      if (!reading && (!slot || slot->NPtsEff < 1)) continue;
      // The same for the heads of a curve (the points of a database line are in metres of water).
      const int32_t dx = reading ? 2 : ProfileDecimalsHolding(slot.get(), true, 2, 6);
      const int32_t dy = reading ? 2 : ProfileDecimalsHolding(slot.get(), false, 2, 6);
      // The tag gets the slot and not the profile, because on reading the slot may still be empty.
      list.AddNew<TTagCProfile>(std::string(t.Stem) + std::to_string(i), &slot, ind, kTagPrfLineBefore, dx, dy, 2);
    }
  }
}

// Stream failures and range errors are turned into an error record; other exceptions pass on to
// the caller.
tErrorRec TPump::Read(TDOSStr& stream) {
  tErrorRec rec;
  try {
    rec = TObjPV::Read(stream);
  } catch (const std::ios_base::failure& e) {
    rec.SetError(egGEN_SystemException, {}, std::string("System Exception: \r\n") + e.what());
    rec.EContext = "ReadingPump";
    return rec;
  } catch (const std::range_error& e) {
    rec.SetError(egGEN_SystemException, {}, std::string("System Exception: \r\n") + e.what());
    rec.EContext = "ReadingPump";
    return rec;
  }
  // A warning is enough to stop here: counts, sorting and derived values are then left undone, and
  // the pump holds only what was read.
  if (rec.HasErrorOrWarning()) return rec;
  // Counts are what the slots hold: a file whose count disagrees with its curves (or exceeds the 8 slots) is
  // read as its curves say.
  for (int k = 1; k <= kNPumpFamilies; ++k) {
    int n = 0;
    for (const auto& c : Curves[static_cast<size_t>(k - 1)]) n += c ? 1 : 0;
    NCurves[static_cast<size_t>(k - 1)] = static_cast<int16_t>(n);
    // Curves found in the slots raise their family's flag even if the file did not set it. No flag
    // is cleared here.
    if (n > 0) SetBit(PumpFamilyBit(k), true);
    // A curve the file compiled sorted and without doubled points keeps its compile (and the options it writes
    // back); another one is sorted here, the model's searches needing increasing points.
    for (auto& c : Curves[static_cast<size_t>(k - 1)])
      if (c && (c->LastCompile & kPrfOptSortUnique) != kPrfOptSortUnique)
        (void)c->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff | kPrfOptNoLog);
  }
  AfterRead(rec, false);
  return rec;
}

// From a record, the check adds its errors and the parameters are completed only if it finds
// nothing. Otherwise DeriveValues completes them whatever its check says. In both cases rec is
// replaced, so an earlier content is lost.
void TPump::AfterRead(tErrorRec& rec, bool fromRecord) {
  if (fromRecord) {
    GetPowerProfile_FromEffic();
    rec = VerifPump(kPmpVerifAddErr1 | kPmpVerifAddErr2, ecNone);
    if (rec.HasNoErrorOrWarning()) CompleteParams();
  } else {
    rec = DeriveValues();
  }
}

tErrorRec TPump::DeriveValues() {
  // The power curves are obtained from the efficiency curves before the check and the completion,
  // in the same order as for a record in AfterRead.
  GetPowerProfile_FromEffic();
  // The record is taken before the completion and returned unchanged; a finding does not prevent
  // CompleteParams from running.
  const tErrorRec rec = VerifPump(0, ecNone);
  // The older layout took the nominal powers from the curves. A tagged file says in its flags whether they
  // were (a pump of the database with nominal powers of its own is written so): forced on, that pump came
  // back with other nominal values, flows and database line than it was saved with.
  if (!UsesTags) SetBit(kPmpBitPNomFromCurves, true);
  CompleteParams();
  return rec;
}

// Reads the older layout strictly in sequence: a line of kinds, a line that is skipped, 55
// numbers, the curves of the flagged families, then the commercial block. A read added, dropped or
// moved shifts everything behind it.
tErrorRec TPump::ReadLegacyBody(TDOSStr& stream) {
  const TVersion version = GetVersion();
  TLegacyRecordCheck check(stream);
  {
    const std::string line = stream.ReadLn(0);
    int pos = 0;
    // Each ExtractField moves pos to the next field, so the statements must keep the order of the
    // line, where ConvertMode comes after PumpModel.
    PumpType = StrToPumpType(TrimSpaces(ExtractField(line, pos, ';')));
    MotorType = StrToMotorType(TrimSpaces(ExtractField(line, pos, ';')));
    IntegrPCU = StrToConvertType(TrimSpaces(ExtractField(line, pos, ';')));
    PumpLayout = StrToPumpLayout(TrimSpaces(ExtractField(line, pos, ';')));
    PumpModel = StrToPumpModel(TrimSpaces(ExtractField(line, pos, ';')));
    ConvertMode = StrToConvertMode(TrimSpaces(ExtractField(line, pos, ';')));
  }
  (void)stream.ReadLn(0);
  // One entry more than needed, so that r[i] is the i-th number of the record, counted from 1. The
  // numbers not used below are read as well, to leave the stream at the right place.
  double r[56] = {};
  for (int i = 1; i <= 55; ++i) r[i] = stream.ReadReal();
  Head_Min = r[1], Head_Nom = r[2], Head_Max = r[3];
  FlowR_HMin = r[6], FlowR_HNom = r[7], FlowR_HMax = r[8];
  PNom_HMin = r[11], PNom_HNom = r[12], PNom_HMax = r[13];
  PMax_Abs = r[17];
  PThr_HMin = r[18], PThr_HMed = r[19], PThr_HMax = r[20];
  UMin_Oper = r[24], UNom_Oper = r[25], UMax_Oper = r[26];
  UMin_Conv = r[27], UNom_Conv = r[28], UMax_Conv = r[29];
  UMax_Abs = r[30];
  UThr_HMin = r[31], UThr_HMed = r[32], UThr_HMax = r[33];
  IMax_Abs = r[40];
  IStart_HMin = r[41], IStart_HMed = r[42], IStart_HMax = r[43];
  ResDyna_HMin = r[44], ResDyna_HMed = r[45], ResDyna_HMax = r[46];
  ResThresh = r[47];
  CnvEfficEURO = r[48];
  CnvEfficMax = r[49];
  check.RecordEnd();
  for (int k = 1; k <= kNPumpFamilies && !check.Failed(); ++k) {
    // A family without its flag has nothing in the stream, not even a count. The flags must
    // therefore be known before this loop.
    if (!HasFamily(k)) continue;
    const int count = stream.ReadInt();
    if (count < 0 || count > cNProfMax) {
      // Eight slots per family: a larger count cannot be a pump file.
      tErrorRec rec;
      rec.SetError(efIOF_ErrorReadingFile, {}, "NCurves = " + std::to_string(count));
      return rec;
    }
    NCurves[static_cast<size_t>(k - 1)] = static_cast<int16_t>(count);
    for (int j = 1; j <= count && check.Check(); ++j) {
      // Each curve is preceded by its parameter. Here the slots fill from 1 without gaps.
      Params[static_cast<size_t>(k - 1)][static_cast<size_t>(j - 1)] = stream.ReadReal();
      auto p = std::make_unique<TProfile>(3, cNProfMax);
      p->NSPIndent = 0;
      (void)p->Read(stream, version);
      (void)p->Compile(kPrfOptSortUnique | kPrfOptKeepNPtsEff | kPrfOptNoLog);
      Curves[static_cast<size_t>(k - 1)][static_cast<size_t>(j - 1)] = std::move(p);
      check.RecordEnd();
    }
  }
  check.Check();  // the commercial block follows
  Commercial->NSPIndent = 0;
  (void)Commercial->Read(stream);
  return check.Result("Reading Pump");
}

// All families go through CheckProfiles before the base class writes; its results are dropped, so
// a finding there does not stop the write.
int TPump::Write(TDOSStr& stream) {
  for (int k = 1; k <= kNPumpFamilies; ++k) (void)CheckProfiles(static_cast<tPumpParamType>(k));
  if (Commercial) Commercial->SetYears();
  return TObjPV::Write(stream);
}

void TPump::CopyInst(const TObjPV& source) {
  if (&source == this) return;
  // Tested before the base copy, so that a source of another class leaves this pump wholly
  // unchanged.
  const auto* s = dynamic_cast<const TPump*>(&source);
  if (s == nullptr) return;
  TObjPV::CopyInst(source);
  PumpType = s->PumpType;
  MotorType = s->MotorType;
  IntegrPCU = s->IntegrPCU;
  ConvertMode = s->ConvertMode;
  PumpLayout = s->PumpLayout;
  PumpModel = s->PumpModel;
  Head_Min = s->Head_Min, Head_Nom = s->Head_Nom, Head_Max = s->Head_Max;
  FlowR_HMin = s->FlowR_HMin, FlowR_HNom = s->FlowR_HNom, FlowR_HMax = s->FlowR_HMax;
  PNom_HMin = s->PNom_HMin, PNom_HNom = s->PNom_HNom, PNom_HMax = s->PNom_HMax;
  PMax_Abs = s->PMax_Abs;
  PThr_HMin = s->PThr_HMin, PThr_HMed = s->PThr_HMed, PThr_HMax = s->PThr_HMax;
  UMin_Oper = s->UMin_Oper, UNom_Oper = s->UNom_Oper, UMax_Oper = s->UMax_Oper;
  UMin_Conv = s->UMin_Conv, UNom_Conv = s->UNom_Conv, UMax_Conv = s->UMax_Conv;
  UMax_Abs = s->UMax_Abs;
  UThr_HMin = s->UThr_HMin, UThr_HMed = s->UThr_HMed, UThr_HMax = s->UThr_HMax;
  IMax_Abs = s->IMax_Abs;
  IStart_HMin = s->IStart_HMin, IStart_HMed = s->IStart_HMed, IStart_HMax = s->IStart_HMax;
  ResDyna_HMin = s->ResDyna_HMin, ResDyna_HMed = s->ResDyna_HMed, ResDyna_HMax = s->ResDyna_HMax;
  ResThresh = s->ResThresh;
  CnvEfficEURO = s->CnvEfficEURO;
  CnvEfficMax = s->CnvEfficMax;
  NCurves = s->NCurves;
  Params = s->Params;
  for (size_t k = 0; k < Curves.size(); ++k)
    for (size_t i = 0; i < Curves[k].size(); ++i) {
      // Emptied first, so that a slot empty in the source ends up empty here instead of keeping
      // its old curve.
      Curves[k][i].reset();
      if (s->Curves[k][i]) {
        // Each curve gets a profile of its own: a slot owns its profile, and later changes to one
        // pump must not reach the other.
        auto p = std::make_unique<TProfile>(3, cNProfMax);
        p->CopyInst(s->Curves[k][i].get());
        Curves[k][i] = std::move(p);
      }
    }
  if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
  if (s->Commercial) Commercial->CopyInst(*s->Commercial);
  // Set after the copy, so that the commercial block refers to this pump and not to the source.
  Commercial->SetParentObj(this);
}

// Gives 0 when the pumps agree within the tolerances, else one bit per group of differences; an
// object of another class gives all bits. Groups are tested independently, so one call reports all
// those that differ.
uint32_t TPump::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* o = dynamic_cast<const TPump*>(&ref);
  if (o == nullptr) return 0xFFFFFFFFu;
  uint32_t r = TObjPV::IsEqual(ref, calculMask, compareComment);
  if (Commercial && o->Commercial) r |= Commercial->isEqual(*o->Commercial, true);
  // Despite its name this is a test, true when the two values lie more than tol apart.
  auto abs = [](double a, double b, double tol) { return std::fabs(a - b) > tol; };
  if (NomF != o->NomF) r |= kPmpDiffFileName;
  if (PumpType != o->PumpType || MotorType != o->MotorType || IntegrPCU != o->IntegrPCU ||
      ConvertMode != o->ConvertMode || PumpLayout != o->PumpLayout || PumpModel != o->PumpModel)
    r |= kPmpDiffKinds;
  bool b9 = abs(Head_Min, o->Head_Min, 0.001) || abs(Head_Nom, o->Head_Nom, 0.001) || abs(Head_Max, o->Head_Max, 0.001);
  // This pump decides which quantity is compared: the flows when they are specified, the nominal
  // powers otherwise.
  if (isFlowNom_HSpecified())
    b9 = b9 || abs(FlowR_HMin, o->FlowR_HMin, 0.001) || abs(FlowR_HNom, o->FlowR_HNom, 0.001) ||
         abs(FlowR_HMax, o->FlowR_HMax, 0.001);
  else
    b9 = b9 || DiffersBeyond(PNom_HMin, o->PNom_HMin, 10, 0.5) || DiffersBeyond(PNom_HNom, o->PNom_HNom, 10, 0.5) ||
         DiffersBeyond(PNom_HMax, o->PNom_HMax, 10, 0.5);
  if (b9) r |= kPmpDiffHeadsNominal;
  // The threshold powers get a coarser step: a gap of 140 rounds to 100 and is ignored, one of 160
  // rounds to 200 and counts if it also exceeds 0.5 %.
  if (DiffersBeyond(PMax_Abs, o->PMax_Abs, 10, 0.5) || DiffersBeyond(PThr_HMin, o->PThr_HMin, 100, 0.5) ||
      DiffersBeyond(PThr_HMed, o->PThr_HMed, 100, 0.5) || DiffersBeyond(PThr_HMax, o->PThr_HMax, 100, 0.5))
    r |= kPmpDiffPowers;
  // u1 and u2 must list the same members in the same order; the loop below runs over a fixed 10
  // entries, so both need changing with it.
  const double u1[] = {UMin_Oper, UNom_Oper, UMax_Oper, UMin_Conv, UNom_Conv, UMax_Conv, UThr_HMin, UThr_HMed, UThr_HMax, UMax_Abs};
  const double u2[] = {o->UMin_Oper, o->UNom_Oper, o->UMax_Oper, o->UMin_Conv, o->UNom_Conv, o->UMax_Conv,
                       o->UThr_HMin, o->UThr_HMed, o->UThr_HMax, o->UMax_Abs};
  for (size_t i = 0; i < 10; ++i)
    if (abs(u1[i], u2[i], 0.1)) r |= kPmpDiffVoltages;
  if (abs(IMax_Abs, o->IMax_Abs, 0.01) || abs(IStart_HMin, o->IStart_HMin, 0.01) ||
      abs(IStart_HMed, o->IStart_HMed, 0.01) || abs(IStart_HMax, o->IStart_HMax, 0.01))
    r |= kPmpDiffCurrents;
  if (abs(ResDyna_HMin, o->ResDyna_HMin, 0.001) || abs(ResDyna_HMed, o->ResDyna_HMed, 0.001) ||
      abs(ResDyna_HMax, o->ResDyna_HMax, 0.001) || abs(ResThresh, o->ResThresh, 0.001))
    r |= kPmpDiffResistances;
  if (abs(CnvEfficEURO, o->CnvEfficEURO, 0.01) || abs(CnvEfficMax, o->CnvEfficMax, 0.01)) r |= kPmpDiffConverter;
  for (int k = 1; k <= kNPumpFamilies; ++k) {
    const size_t f = static_cast<size_t>(k - 1);
    const int n = NCurves[f];
    bool differs = n != o->NCurves[f];
    // Guards the fixed tables: a larger count would make the loop below read beyond the slots.
    if (!differs && n > cNProfMax) throw std::logic_error("Error in TPump.IsEqual.CompareProfile: NCurves > cNProfMax");
    for (int i = 1; i <= n && !differs; ++i) {
      const double a = Params[f][static_cast<size_t>(i - 1)];
      const double b = o->Params[f][static_cast<size_t>(i - 1)];
      // The parameters are compared exactly, without tolerance. NaN counts as different even from
      // NaN, so a pump holding one does not equal its own copy.
      if (std::isnan(a) || std::isnan(b) || a != b) differs = true;
      // Two pumps with the same parameters but other curves do not behave alike: the points count too, within
      // half the precision a file keeps (2 decimals).
      const TProfile* pa = Curves[f][static_cast<size_t>(i - 1)].get();
      const TProfile* pb = o->Curves[f][static_cast<size_t>(i - 1)].get();
      // A curve on one side only is a difference; two empty slots are equal and have no points to
      // compare.
      if (!differs && ((pa == nullptr) != (pb == nullptr))) differs = true;
      if (!differs && pa != nullptr) {
        if (pa->NPtsEff != pb->NPtsEff) differs = true;
        // Points are compared in order, which relies on both curves being sorted. X values of
        // 1.000 and 1.005 are equal, 1.000 and 1.006 are not; the 1e-9 absorbs the rounding at the
        // limit itself.
        for (int32_t j = 1; j <= pa->NPtsEff && !differs; ++j)
          differs = std::fabs(pa->P(j).X - pb->P(j).X) > 0.005 + 1e-9 || std::fabs(pa->P(j).Y - pb->P(j).Y) > 0.005 + 1e-9;
      }
    }
    if (differs) r |= PumpFamilyDiffBit(k);
  }
  return r;
}

// k counts from 0, unlike families and slots, and is not checked. The profile belongs to the pump
// and is shared by all users of the same k, so its content lasts only until the next one fills it.
TProfile& TPump::Scratch(int k) { return *fScratch[static_cast<size_t>(k)]; }

// Registers the factory under pvPump, the same kind the constructor gives its base class; the two
// must agree for a stored pump to come back as a TPump.
bool RegisterPumpClass() {
  return RegisterObjPVClass(pvPump, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TPump>(); });
}

}  // namespace tarvik
