// The battery as a stored object: creation, tags of the ".BTR" file, the two older layouts, copy, comparison,
// the links to its system and the names it shows.
#include "components/storage/battery.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <ios>
#include <stdexcept>

#include "base/objects/tag_pv_object.h"
#include "components/io/held_decimals.h"
#include "components/storage/storage_views.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/legacy_record_check.h"
#include "util/files/path_utils.h"
#include "util/math/tags_profile.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/text/number_parse.h"
#include "util/tags/tags_real.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Point capacities of the six profiles, in TBattProfile order.
constexpr int32_t kProfileSlots[] = {0, 5, 6, 5, 8, 8, 5};

bool Differs(double a, double b, double tol) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) != std::isnan(b);
  return std::fabs(a - b) > tol;
}

}  // namespace

TBattery::TBattery() : TObjPV(pvBattery, nullptr) {
  Commercial = std::make_unique<TCommercial>(this);
  CreateProfiles();
  InitInst(0);
}

TBattery::~TBattery() = default;

std::unique_ptr<TTaggedObject> TBattery::NewInstance() const { return std::make_unique<TBattery>(); }

void TBattery::InitInst(int options) {
  TObjPV::InitInst(options);
  Comment.clear();
  BattModeAff = bmWholeBatt;
  BattTechnol = btLead_Acid;
  Category = bcElement;
  ResCorrAmpl = 0;
  SetDefaultParameters(0);
  CapacityMode = cmCapNomC100;
  UnitsDischMode = uiDisch_Hours;
  SOC = 1;
  NbCycleLossPC = 0;
  LastDischCapacity = CapNomC10;
  LastDischIaver = 0;
  LastDischON = false;
  QCharge = 0;
  QDecharge = 0;
  DataSheetCap = kBattUndef;
  DataSheetDischHours = 10;
  CapNomC100 = GetCapa_DischHours(100, 0);
  if (Commercial) Commercial->InitInst(0);
}

void TBattery::CreateProfiles() {
  auto make = [](TBattProfile p) { return std::make_unique<TProfile>(3, kProfileSlots[p]); };
  SelfDisch_Temp = make(bfSelfDisch_Temp);
  Capa_DischRate = make(bfCapa_DischRate);
  Capa_Temperature = make(bfCapa_Temperature);
  VMaxCharge_Rate = make(bfVMaxCharge_Rate);
  DVGassShape = make(bfDVGassShape);
  NbCycleMax = make(bfNbCycleMax);
}

TProfile* TBattery::GetProfile(TBattProfile aProfile) const {
  switch (aProfile) {
    case bfSelfDisch_Temp: return SelfDisch_Temp.get();
    case bfCapa_DischRate: return Capa_DischRate.get();
    case bfCapa_Temperature: return Capa_Temperature.get();
    case bfVMaxCharge_Rate: return VMaxCharge_Rate.get();
    case bfDVGassShape: return DVGassShape.get();
    case bfNbCycleMax: return NbCycleMax.get();
    default: return nullptr;
  }
}

void TBattery::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool reading = (options & 1) != 0;
  const bool lithium = reading || IsLithium(BattTechnol);
  const bool leadAcid = reading || IsLeadAcid(BattTechnol);
  // A zero is a value like any other: it is written, so that reading gives it back instead of the creation
  // default (a DVDech or a VolH2Recomb of 0 would otherwise come back as the technology's default).
  constexpr int32_t z = kTagOptWriteZero;
  auto real = [&](const char* name, double* var, int nDec) { list.AddNew<TTagReal>(name, var, ind, z, nDec); };
  // A profile of a database line may hold one decimal more than its file's usual count (the database keeps 3):
  // it is written with the decimals that hold it.
  auto profile = [&](const char* name, std::unique_ptr<TProfile>* var, int dx, int dy, int dp) {
    // An empty profile writes nothing.
    int32_t opt = kTagPrfLineBefore;
    if (!reading && (*var == nullptr || (*var)->NPtsEff <= 0)) opt |= kTagOptInactive;
    if (!reading) {
      dx = ProfileDecimalsHolding(var->get(), true, dx, 3);
      dy = ProfileDecimalsHolding(var->get(), false, dy, 3);
    }
    list.AddNew<TTagCProfile>(name, var, ind, opt, dx, dy, dp);
  };
  list.AddNew<TTagPVObject>("Commercial", *Commercial, ind, kTagOptBlankLineBefore, this);
  list.AddNew<TTagEnum>("BattModeAff", &BattModeAff, ind);
  list.AddNew<TTagEnum>("BattTechnol", &BattTechnol, ind);
  list.AddNew<TTagEnum>("Category", &Category, ind);
  list.AddNew<TTagEnum>("CylCellRef", &CylCellRef, ind);
  if (reading) list.AddNew<TTagInteger>("NElem", &NCellSerie, ind);
  list.AddNew<TTagInteger>("NCellSerie", &NCellSerie, ind);
  list.AddNew<TTagInteger>("NCellParall", &NCellParall, ind);
  // A unit is made of one block at least (the battery command refused 0 blocks, the run took them).
  list.AddNew<TTagInteger>("NBlockSerie", &NBlockSerie, ind)->SetRange(1, 10000);
  list.AddNew<TTagInteger>("NBlockParall", &NBlockParall, ind)->SetRange(1, 10000);
  real("CapNomC10", &CapNomC10, 2);
  real("DataSheetCap", &DataSheetCap, 2);
  real("DataShDishHours", &DataSheetDischHours, 2);
  real("PeukertCoeff", &PeukertCoeff, 3);
  if (reading) real("VNom", &VNomCell, 1);
  // The cell voltage of a module is its line's voltage over its cells (48 V over 13 cells): written with the
  // decimals that give the module's voltage back.
  real("VNomCell", &VNomCell, reading ? 1 : DecimalsHolding(VNomCell, 1, 4));
  real("VHalfSOC_TRef", &VHalfSOC, 3);
  real("AlphaSOC", &AlphaSOC, 4);
  // No temperature lies below the absolute zero, and no electrolyte holds above 100 °C; a resistance is never
  // negative (-1 Ohm gave a battery that took no charge and a load all missing, without a word).
  real("BattTempRef", &BattTempRef, 1);
  list.GetTagByVarAdr(&BattTempRef)->SetRange(-273.15, 100);
  real("BattCoeffTemp", &BattCoeffTemp, 1);
  real("ResInterne", &ResInterne, 4);
  list.GetTagByVarAdr(&ResInterne)->SetRange(0, std::numeric_limits<double>::infinity());
  real("EfficI", &EfficI, 3);
  real("SOCLD", &SOCLD, 3);
  real("DVDech", &DVDech, 3);
  real("SOCLG", &SOCLG, 3);
  real("CVGass", &CVGass, 3);
  if (lithium) {
    real("ResCorrAmpl", &ResCorrAmpl, 3);
    real("VMax_Charge", &VMaxCharge, 1);
    real("VMinDischarge", &VMinDischarge, 1);
    real("IMaxCharge", &IMaxCharge, 3);
    real("IMaxDischarge", &IMaxDischarge, 3);
    real("TempMinCharge", &TempMinCharge, 1);
    real("TempMinDisch", &TempMinDisch, 1);
    real("ActivE_ResInt", &ActivEResInt, 1);
  }
  real("IAutoDech", &ISelfDischRef, 5);
  real("VolH2Recomb", &VolH2Recomb, 3);
  real("MEau", &MEau, 3);
  real("DureeVie20", &DureeVie20, 2);
  // The model recomputes the C100 capacity from C10; a datasheet's own C100 (a lithium line of the database) is
  // written only where it differs from that, so the battery simulates the same after a save.
  {
    int32_t opt = z;
    if (!reading && !(CapNomC100 > 1e-9 && std::fabs(CapNomC100 - GetCapa_DischHours(100, 0)) > 0.005))
      opt |= kTagOptInactive;
    list.AddNew<TTagReal>("CapNomC100", &CapNomC100, ind, opt, 2);
  }
  if (leadAcid) {
    profile("CapaCourant", &Capa_DischRate, 3, 3, 2);
    profile("VMaxChargeRate", &VMaxCharge_Rate, 2, 2, 2);
    profile("DVGassShape", &DVGassShape, 2, 2, 2);
  }
  profile("CapaTemper", &Capa_Temperature, 2, 2, 2);
  profile("IAutoShape", &SelfDisch_Temp, 2, 2, 2);
  profile("NbCycleMax", &NbCycleMax, 2, 2, 2);
}

tErrorRec TBattery::Read(TDOSStr& stream) {
  tErrorRec rec;
  // Marks of what the file does not hold: the lead-acid quantities (a lithium battery has none: its database
  // line reads them as not applicable) and the datasheet's C100, which the model recomputes when it is absent.
  const double created[] = {CVGass, VolH2Recomb, MEau, ResCorrAmpl, CapNomC100};
  double* const marked[] = {&CVGass, &VolH2Recomb, &MEau, &ResCorrAmpl, &CapNomC100};
  for (double* f : marked) *f = kBattNaN;
  // A read that stops early leaves no mark behind: what the file did not reach keeps its creation value.
  auto unmark = [&] {
    for (int k = 0; k < 5; ++k)
      if (std::isnan(*marked[k])) *marked[k] = created[k];
  };
  try {
    rec = TObjPV::Read(stream);
  } catch (const std::ios_base::failure& e) {
    rec.SetError(egGEN_SystemException, {}, e.what());
    rec.EContext = "Reading Battery";
    unmark();
    return rec;
  } catch (const std::range_error& e) {  // a text that is no valid encoding
    rec.SetError(egGEN_SystemException, {}, e.what());
    rec.EContext = "Reading Battery";
    unmark();
    return rec;
  }
  if (rec.HasFatalError()) {
    unmark();
    return rec;
  }
  // Lead-acid keeps the resistance factor it was created with.
  if (IsLeadAcid(BattTechnol) && std::isnan(ResCorrAmpl)) ResCorrAmpl = created[3];
  // A file that lacks them keeps the creation values, but for lithium, where they are not applicable.
  if (!IsLithium(BattTechnol)) {
    double* fields[] = {&CVGass, &VolH2Recomb, &MEau};
    for (int k = 0; k < 3; ++k)
      if (std::isnan(*fields[k])) *fields[k] = created[k];
  }
  DeriveValues();
  return rec;
}

void TBattery::DeriveValues() {
  if (Category == bcNone || Category == bcElement) Category = NCellSerie == 1 ? bcElement : bcBatteryModule;
  // The resistance factor is any other technology's, as its database line gives it (a NiCd file, like its line,
  // does not hold it and takes the default).
  if (!IsLeadAcid(BattTechnol) && !(ResCorrAmpl > 1e-9)) ResCorrAmpl = ValDefault(bpResIntAcoeff);
  // The rate and gassing curves are lead-acid's: another technology's file does not hold them, and what the
  // battery was created with is no part of it (its database line has none either).
  if (!IsLeadAcid(BattTechnol)) {
    Capa_DischRate->RAZTableC(kProfileSlots[bfCapa_DischRate]);
    DVGassShape->RAZTableC(kProfileSlots[bfDVGassShape]);
  }
  DataSheetDischAmps = DataSheetDischHours > 0 ? DataSheetCap / DataSheetDischHours : 0;
  if (IsLeadAcid(BattTechnol) || !(CapNomC100 > 1e-9)) CapNomC100 = GetCapa_DischHours(100, 0);
  LastDischCapacity = CapNomC10;
}

tErrorRec TBattery::ReadLegacyBody(TDOSStr& stream) {
  const TVersion version = GetVersion();
  TLegacyRecordCheck check(stream);
  if (version.IsOlderThan(3, 9, 9)) {
    // Layout A: display mode, technology code, a spare byte, the cell count.
    const uint8_t mode = stream.ReadByte();
    BattModeAff = mode <= bmPackBatt ? static_cast<TBattModeAff>(mode) : bmNone;
    const uint8_t code = stream.ReadByte();
    (void)stream.ReadByte();
    NCellSerie = stream.ReadWord();
    static constexpr TBattTechnol kOldCodes[] = {btNone,          btPb_Open_Tub,     btPb_Open_Plates,
                                                 btPb_Sealed_Tub, btPb_Sealed_Plates, btPb_Open_Start,
                                                 btPb_Sealed_Start, btNiCd_Open_Plates, btNiCd_Open_Fiber};
    BattTechnol = code < std::size(kOldCodes) ? kOldCodes[code] : btNone;
  } else {
    // Layout B: one text line "mode;cells;technology".
    const std::string line = stream.ReadLn();
    BattModeAff = static_cast<TBattModeAff>(std::clamp<int>(ValInt(TrimSpaces(NthField(line, 1))), 0, bmPackBatt));
    NCellSerie = ValInt(TrimSpaces(NthField(line, 2)));
    BattTechnol = StrToBattTechnol(TrimSpaces(NthField(line, 3)));
  }
  CapNomC10 = stream.ReadReal();
  VNomCell = stream.ReadReal();
  BattTempRef = stream.ReadReal();
  const double v0 = stream.ReadReal();
  AlphaSOC = stream.ReadReal();
  BattCoeffTemp = stream.ReadReal() * 1000;
  ResInterne = stream.ReadReal();
  EfficI = stream.ReadReal();
  SOCLD = stream.ReadReal();
  DVDech = stream.ReadReal();
  SOCLG = stream.ReadReal();
  CVGass = stream.ReadReal();
  ISelfDischRef = stream.ReadReal();
  DureeVie20 = stream.ReadReal();
  VolH2Recomb = stream.ReadReal();
  MEau = stream.ReadReal();
  if (!version.IsOlderThan(3, 9, 9))
    for (int k = 0; k < 10; ++k) (void)stream.ReadReal();
  check.RecordEnd();
  // The older files give the open-circuit voltage at SOC 0 and the reference temperature of the file; the model
  // takes it at SOC 0.5 and 20 °C.
  VHalfSOC = v0 + 0.5 * AlphaSOC - (BattTempRef - 20) * BattCoeffTemp / 1000;
  BattTempRef = 20;
  for (TProfile* p : {SelfDisch_Temp.get(), Capa_DischRate.get(), Capa_Temperature.get(), VMaxCharge_Rate.get(),
                      DVGassShape.get(), NbCycleMax.get()}) {
    p->NSPIndent = 0;
    (void)p->Read(stream, version);
    check.Check();  // the next profile, or the commercial block, follows
  }
  Commercial->NSPIndent = 0;
  (void)Commercial->Read(stream);
  return check.Result("Reading Battery");
}

int TBattery::Write(TDOSStr& stream) {
  if (Commercial) Commercial->SetYears();
  return TObjPV::Write(stream);
}

void TBattery::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TBattery*>(&source);
  if (s == nullptr) return;
  if (s == this) {
    ShowWarning("aObjSource = Self", "TBattery.CopyInst");
    return;
  }
  TObjPV::CopyInst(source);
  BattModeAff = s->BattModeAff;
  BattTechnol = s->BattTechnol;
  Category = s->Category;
  CylCellRef = s->CylCellRef;
  NCellSerie = s->NCellSerie;
  NCellParall = s->NCellParall;
  NBlockSerie = s->NBlockSerie;
  NBlockParall = s->NBlockParall;
  DataSheetCap = s->DataSheetCap;
  DataSheetDischHours = s->DataSheetDischHours;
  CapNomC10 = s->CapNomC10;
  PeukertCoeff = s->PeukertCoeff;
  VNomCell = s->VNomCell;
  VHalfSOC = s->VHalfSOC;
  AlphaSOC = s->AlphaSOC;
  BattTempRef = s->BattTempRef;
  BattCoeffTemp = s->BattCoeffTemp;
  ResInterne = s->ResInterne;
  EfficI = s->EfficI;
  SOCLD = s->SOCLD;
  DVDech = s->DVDech;
  SOCLG = s->SOCLG;
  CVGass = s->CVGass;
  ResCorrAmpl = s->ResCorrAmpl;
  VMaxCharge = s->VMaxCharge;
  VMinDischarge = s->VMinDischarge;
  IMaxCharge = s->IMaxCharge;
  IMaxDischarge = s->IMaxDischarge;
  TempMinCharge = s->TempMinCharge;
  TempMinDisch = s->TempMinDisch;
  ActivEResInt = s->ActivEResInt;
  ISelfDischRef = s->ISelfDischRef;
  DureeVie20 = s->DureeVie20;
  VolH2Recomb = s->VolH2Recomb;
  MEau = s->MEau;
  SOC = s->SOC;
  CapNomC100 = s->CapNomC100;
  NbCycleLossPC = s->NbCycleLossPC;
  DataSheetDischAmps = s->DataSheetDischAmps;
  CapacityMode = s->CapacityMode;
  ISOCTest = s->ISOCTest;
  LastDischCapacity = s->LastDischCapacity;
  LastDischIaver = s->LastDischIaver;
  LastDischON = s->LastDischON;
  NormGass = s->NormGass;
  QCharge = s->QCharge;
  QDecharge = s->QDecharge;
  QGassing = s->QGassing;
  IBattTemp = s->IBattTemp;
  TBattTemp = s->TBattTemp;
  UnitsDischMode = s->UnitsDischMode;
  CreateProfiles();
  for (int p = bfSelfDisch_Temp; p <= bfNbCycleMax; ++p)
    GetProfile(static_cast<TBattProfile>(p))->CopyInst(s->GetProfile(static_cast<TBattProfile>(p)));
  if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
  Commercial->CopyInst(*s->Commercial);
  Commercial->SetParentObj(this);
}

uint32_t TBattery::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* o = dynamic_cast<const TBattery*>(&ref);
  if (o == nullptr) return 0xFFFFFFFFu;
  uint32_t r = TObjPV::IsEqual(ref, calculMask, compareComment);
  if (Commercial && o->Commercial) r |= Commercial->isEqual(*o->Commercial, true);
  if (NomF != o->NomF) r |= kBattDiffFileName;
  const bool li = IsLithium(BattTechnol);
  if (BattModeAff != o->BattModeAff || BattTechnol != o->BattTechnol || Category != o->Category ||
      CylCellRef != o->CylCellRef || NCellSerie != o->NCellSerie || NCellParall != o->NCellParall ||
      NBlockSerie != o->NBlockSerie || NBlockParall != o->NBlockParall || Differs(CapNomC10, o->CapNomC10, 0.01) ||
      Differs(DataSheetDischHours, o->DataSheetDischHours, 0.01) || Differs(VNomCell, o->VNomCell, std::pow(10.0, -DecimalsHolding(VNomCell, 1, 4))) ||
      Differs(DataSheetCap, o->DataSheetCap, 0.01))
    r |= kBattDiffLayout;
  if (li && (Differs(VMinDischarge, o->VMinDischarge, 0.1) || Differs(VMaxCharge, o->VMaxCharge, 0.1) ||
             Differs(TempMinCharge, o->TempMinCharge, 0.1) || Differs(TempMinDisch, o->TempMinDisch, 0.1) ||
             Differs(IMaxCharge, o->IMaxCharge, 0.001) || Differs(IMaxDischarge, o->IMaxDischarge, 0.001)))
    r |= kBattDiffLayout;
  // Tolerances: the decimals the file keeps of each value.
  if (Differs(BattTempRef, o->BattTempRef, 0.1) || Differs(VHalfSOC, o->VHalfSOC, 0.001) ||
      Differs(AlphaSOC, o->AlphaSOC, 0.0001) || Differs(BattCoeffTemp, o->BattCoeffTemp, 0.1) ||
      Differs(ResInterne, o->ResInterne, 1e-4) || Differs(EfficI, o->EfficI, 0.001))
    r |= kBattDiffElectrical;
  if (li && (Differs(ActivEResInt, o->ActivEResInt, 0.1) || Differs(PeukertCoeff, o->PeukertCoeff, 0.001) ||
             Differs(ResCorrAmpl, o->ResCorrAmpl, 0.001)))
    r |= kBattDiffElectrical;
  if (Differs(SOCLD, o->SOCLD, 0.001) || Differs(DVDech, o->DVDech, 0.001) || Differs(SOCLG, o->SOCLG, 0.001) ||
      Differs(CVGass, o->CVGass, 0.001))
    r |= kBattDiffEndZones;
  if (Differs(ISelfDischRef, o->ISelfDischRef, 1e-5) || Differs(DureeVie20, o->DureeVie20, 0.01) ||
      Differs(VolH2Recomb, o->VolH2Recomb, 0.001) || Differs(MEau, o->MEau, 0.001))
    r |= kBattDiffAgeing;
  struct Dec {
    TBattProfile p;
    int dx, dy, dp;
  };
  static constexpr Dec kDecs[] = {{bfSelfDisch_Temp, 2, 2, 2},   {bfCapa_DischRate, 3, 3, 2},
                                  {bfCapa_Temperature, 2, 2, 2}, {bfVMaxCharge_Rate, 2, 2, 2},
                                  {bfDVGassShape, 2, 2, 2},      {bfNbCycleMax, 2, 2, 2}};
  for (const Dec& d : kDecs) {
    if (d.p == bfCapa_DischRate && li) continue;
    const TProfile* a = GetProfile(d.p);
    const TProfile* b = o->GetProfile(d.p);
    if (a == nullptr || b == nullptr) continue;
    // To the decimals the file keeps of each profile, which a database line's extra decimal raises (SetTagList).
    const int dx = std::max(ProfileDecimalsHolding(a, true, d.dx, 3), ProfileDecimalsHolding(b, true, d.dx, 3));
    const int dy = std::max(ProfileDecimalsHolding(a, false, d.dy, 3), ProfileDecimalsHolding(b, false, d.dy, 3));
    if (a->IsEqual(*b, 191, dx, dy, d.dp, kBattNaN, kBattNaN) != 0) r |= kBattDiffProfiles;
  }
  return r;
}

const TStorageSystemView* TBattery::Systeme() const {
  return StorageSystemViewOf(GetParentObj());
}

const TArrayView* TBattery::MainArray() const {
  const TStorageSystemView* s = Systeme();
  return s == nullptr ? nullptr : s->MainArray();
}

TSAController* TBattery::Controller(int32_t aNoSubArray) const {
  const TArrayView* a = MainArray();
  if (a == nullptr) return nullptr;
  const TSubArrayView* sa = a->SubArrayView(aNoSubArray);
  return sa == nullptr ? nullptr : sa->SAController();
}

TSAController* TBattery::SearchController(int32_t aNoSubArray) const { return Controller(aNoSubArray); }

TBattMainTechno TBattery::BattMainTechno() const { return BattMainTechnoOf(BattTechnol); }

std::string TBattery::NomFDefault() const {
  std::string manuf = TrimSpaces(Commercial->Manufacturer);
  const size_t sp = manuf.find(' ');
  if (sp != std::string::npos) manuf.resize(sp);
  std::string model;
  const std::string& m = Commercial->Model;
  for (size_t i = 0; i < m.size(); ++i) {
    if (m[i] == ' ') continue;
    if (static_cast<unsigned char>(m[i]) == 0xC2 && i + 1 < m.size() && static_cast<unsigned char>(m[i + 1]) == 0xA0) {
      ++i;  // a non-breaking space
      continue;
    }
    model += m[i];
  }
  return NomFichValide(manuf + "_" + model + ".BTR", false, false);
}

std::string TBattery::ElemStr(bool aShort) const {
  if (IsLeadAcid(BattTechnol)) return T(aShort ? "Elem_Short" : "Element");
  return T(aShort ? "Cell_Batt_Short" : "Cell_Batt");
}

std::string TBattery::MainCategoryStr(int aOption) const {
  const bool plural = (aOption & 1) != 0;
  const bool capital = (aOption & 2) != 0;
  std::string word = T(plural ? "Batteries" : "Battery");
  if (IsLithium(BattTechnol)) {
    const int group = BattCategoryGroup(Category);
    if (group == 1) {
      word = T(plural ? "Cells" : "Cell");
    } else if (group == 2) {
      word = T(plural ? "Modules" : "Module");
    } else {
      const char* key = Category == bcRack ? "Rack" : Category == bcCabinet ? "Cabinet"
                        : Category == bcContainer ? "Container" : nullptr;
      if (key != nullptr) word = T(key) + (plural ? "s" : "");
    }
  }
  if (capital) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] = static_cast<char>(word[0] - 'a' + 'A');
  } else {
    for (char& c : word)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return word;
}

void TBattery::SetDischMemory(const TBattDischMemory& m) {
  LastDischCapacity = m.LastDischCapacity;
  LastDischIaver = m.LastDischIaver;
  LastDischON = m.LastDischON;
  ISOCTest = m.ISOCTest;
}

bool RegisterBatteryClass() {
  return RegisterObjPVClass(pvBattery, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TBattery>(); });
}

}  // namespace tarvik
