#include "project/system/grid_storage.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/tag_pv_object.h"
#include "project/system/system.h"
#include "simvars/var_simul_list.h"
#include "site/sun_position.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
bool GridStorageContainsNoCase(std::string_view text, std::string_view part) {
  return SameStrOpt(part, text, soIgnoreCase | soContained);
}
}  // namespace

bool GridStorageTrace = false;

namespace {
constexpr const char* kHourFormat = "dd/mm/yy hh:nn";
bool Defined(double x) { return !std::isnan(x) && x != -9999.0; }
std::string R(double x, int dec = 2) { return ReStr(x, 7, static_cast<uint8_t>(dec)); }
}  // namespace

// ---- TBattVariables ----

std::string TBattVariables::DisplayStr(int aOption, TVarSimulList* avarList, const TDate& aDate) const {
  std::string s;
  const std::string dsoc = R((SOCEnd - SOCBeg) * 100.0) + " %";
  if (aOption & 1)
    s += "*** Grid storage, input values,  DateSim   = " + DateStr(aDate, kHourFormat) + "\nE_Avail   = " +
         ReStr(E_Avail, 8, 1) + " kW  (array output at the injection point)\nE_User    = " + ReStr(E_User, 8, 1) +
         " kW  (user's needs of the hour)\nSOCBeg    = " + PercentStr(SOCBeg * 100.0, 7, 2) + "\n";
  if (aOption & 2)
    s += "IsCharging :\nSOCBeg    = " + R(SOCBeg * 100) + " %\nSOCEnd    = " + R(SOCEnd * 100) + " %\nDSOC      = " +
         dsoc + "\nTChGt     = " + ReStr(TChGt, 7, 3) + "\nEBatNeed  = " + R(EBatNeed) + "\nConvLoss  = " +
         R(ConvLoss) + "\nEBatCHIn  = " + R(EBatCH) + "\nEBatOver  = " + R(EBatOver) + "\nE_User    = " + R(E_User) +
         "\nE_Grid    = " + R(E_Grid) + "\n";
  if (aOption & 4)
    s += "IsDischarging :\nSOCBeg    = " + R(SOCBeg * 100) + " %\nSOCEnd    = " + R(SOCEnd * 100) +
         " %\nDSOC      = " + dsoc + "\nTChGt     = " + ReStr(TChGt, 7, 3) + "\nEBatNeed  = " + R(EBatNeed) +
         "\nConvLoss  = " + R(ConvLoss) + "\nEBatDisOUT= " + R(EBatDisch) + "\nEAvailB   = " +
         R(E_Avail + EBatDisch - ConvLoss) + "\nE_User    = " + R(E_User) + "\nEFrGrid   = " + R(EFrGrid) +
         "\nE_Miss    = " + R(E_Miss) + "\n";
  if (aOption & 8)
    s += "Running without battery or Mixed :\n1-lTChGt  = " + ReStr(1 - TChGt, 7, 3) + "\nSOCEnd    = " +
         R(SOCEnd * 100) + " %\nEBatDisch = " + R(EBatDisch) + "\nE_User    = " + R(E_User) + "\nE_Grid    = " +
         R(E_Grid) + "\nEFrGrid   = " + R(EFrGrid) + "\nE_Miss    = " + R(E_Miss) + "\n";
  if ((aOption & 16) && avarList)
    s += "SOC balances and Capacity memorization\nTChGt     = " + ReStr(TChGt, 7, 3) + "\nChargeON  = " +
         ReStr(ChargeON, 7, 3) + " Hours\nDischON   = " + ReStr(DischON, 7, 3) + " Hours\nSOCBeg    = " +
         R(SOCBeg * 100) + " %\nSOCEnd    = " + R(SOCEnd * 100) + " %\nDSOC      = " + dsoc + "\nCapacity  = " +
         R(Capacity) + " Ah\nVBattery  = " + R(VBattery) + "\nIBattery  = " + ReStr(IBattery, 7, 1) +
         "\n*** Other Global simulation results\nConvLoss  = " + R(ConvLoss) + " kWh\nEBatCH    = " + R(EBatCH) +
         " kWh\nEBatDisch = " + R(EBatDisch) + " kWh\nE_User    = " + R(E_User) + " kWh\nE_Grid    = " + R(E_Grid) +
         " kWh\nEFrGrid   = " + R(EFrGrid) + " kWh\n";
  if ((aOption & 32) && avarList)
    s += "DateSim   = " + DateStr(aDate, kHourFormat) + ", IsGridAvailable = " +
         (IsGridAvailable ? " True" : "False") + "\nSOCBeg    = " + R(SOCBeg * 100) + " %\nE_Avail   = " +
         R(E_Avail) + " kWh\nEUseful   = " + R(E_Grid + E_User - EFrGrid - E_Miss) + " kWh\nE_User    = " +
         R(E_User) + " kWh\nE_Grid    = " + R(E_Grid) + " kWh\nEUnused   = " + R(EUnused) + " kWh\nEFrGrid   = " +
         R(EFrGrid) + " kWh\nE_Miss    = " + R(E_Miss) + " kWh\n";
  return s;
}

// ---- TGridStorage: object ----

TGridStorage::TGridStorage(TObjPV* aParentObj) : TObjPV(pvGridStorage, aParentObj) {
  BattCharger = std::make_unique<TConverter>(this);
  BattInverter = std::make_unique<TConverter>(this);
  for (TConverter* c : {BattCharger.get(), BattInverter.get()}) {
    c->InitInst(1);
    c->PNomConv = 0;
  }
  TGridStorage::InitInst(0);
}

TGridStorage::~TGridStorage() = default;

std::unique_ptr<TTaggedObject> TGridStorage::NewInstance() const { return std::make_unique<TGridStorage>(); }

void TGridStorage::InitInst(int aOptions) {
  TObjPV::InitInst(aOptions);
  const TParams& p = GlobalParams();
  Strategy = gsNoStorage;
  ChargingStrategy = csNone;
  DischStrategy = dsnone;
  HourBegCharge = 10;
  HourEndCharge = 14;
  HourBegDisch = 20;
  HourEndDisch = 6;
  SOCChDecl = p.GetVal(pi_SOCGridStChOff, 0.95);
  SOCDischDecl = p.GetVal(pi_SOCGridStDiscChOff, 0.2);
  SOCDischSelf = 0.5;
  PMaxCharge = std::numeric_limits<double>::quiet_NaN();
  PMaxDisch = std::numeric_limits<double>::quiet_NaN();
  BattChrgMaxEffic = BattInvBMaxEffic = p.GetVal(pi_MaxEfficDefault, 97);
  BattChrgEuroEffic = BattInvBEuroEffic = p.GetVal(pi_EuroEfficDefault, 95);
}

void TGridStorage::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  const bool all = (aOptions & 1) != 0;
  list.AddNew<TTagEnum>("Strategy", &Strategy, ind);
  list.AddNew<TTagEnum>("ChargingStrategy", &ChargingStrategy, ind);
  list.AddNew<TTagEnum>("DischStrategy", &DischStrategy, ind);
  // The hours are written even when 0: midnight is an hour like the others, and a 0 left out would read back as
  // the default hour.
  if (all || ChargingStrategy == csMinHour || ChargingStrategy == csMinMaxHour)
    list.AddNew<TTagInteger>("HourBegCharge", &HourBegCharge, ind, kTagOptWriteZero);
  if (all || ChargingStrategy == csMinMaxHour) list.AddNew<TTagInteger>("HourEndCharge", &HourEndCharge, ind, kTagOptWriteZero);
  if (all || DischStrategy == dsMinHour || DischStrategy == dsMinMaxHour)
    list.AddNew<TTagInteger>("HourBegDisch", &HourBegDisch, ind, kTagOptWriteZero);
  if (all || DischStrategy == dsMinMaxHour) list.AddNew<TTagInteger>("HourEndDisch", &HourEndDisch, ind, kTagOptWriteZero);
  list.AddNew<TTagReal>("SOCChDecl", &SOCChDecl, ind, 0, 3);
  list.AddNew<TTagReal>("SOCDischDecl", &SOCDischDecl, ind, 0, 3);
  list.AddNew<TTagReal>("SOCDischSelf", &SOCDischSelf, ind, 0, 3);
  list.AddNew<TTagReal>("PMaxCharge", &PMaxCharge, ind, 0, 3);
  list.AddNew<TTagReal>("PMaxDisch", &PMaxDisch, ind, 0, 3);
  list.AddNew<TTagReal>("BattRectMaxEffic", &BattChrgMaxEffic, ind, 0, 1);
  list.AddNew<TTagReal>("BattRectEuroEffic", &BattChrgEuroEffic, ind, 0, 1);
  list.AddNew<TTagReal>("BattInvMaxEffic", &BattInvBMaxEffic, ind, 0, 1);
  list.AddNew<TTagReal>("BattInvEuroEffic", &BattInvBEuroEffic, ind, 0, 1);
  if (all || Strategy == gsWeakGrid)
    list.AddNew<TTagPVObject>("GridUnavail", &GridUnavail, ind, pvUnavail, kTagOptEmptyLineBefore, this);
}

tErrorRec TGridStorage::ReadBody(TDOSStr& S) {
  tErrorRec rec = TObjPV::ReadBody(S);
  Transfer_To_Controllers();
  return rec;
}

void TGridStorage::CopyInst(const TObjPV& ObjSource) {
  const auto* src = dynamic_cast<const TGridStorage*>(&ObjSource);
  if (src == nullptr || src == this) return;
  TObjPV::CopyInst(ObjSource);
  Strategy = src->Strategy;
  ChargingStrategy = src->ChargingStrategy;
  DischStrategy = src->DischStrategy;
  HourBegCharge = src->HourBegCharge;
  HourEndCharge = src->HourEndCharge;
  HourBegDisch = src->HourBegDisch;
  HourEndDisch = src->HourEndDisch;
  SOCChDecl = src->SOCChDecl;
  SOCDischDecl = src->SOCDischDecl;
  SOCDischSelf = src->SOCDischSelf;
  PMaxCharge = src->PMaxCharge;
  PMaxDisch = src->PMaxDisch;
  BattChrgMaxEffic = src->BattChrgMaxEffic;
  BattChrgEuroEffic = src->BattChrgEuroEffic;
  BattInvBMaxEffic = src->BattInvBMaxEffic;
  BattInvBEuroEffic = src->BattInvBEuroEffic;
  BattCharger->CopyInst(src->BattCharger.get());
  BattInverter->CopyInst(src->BattInverter.get());
  BattCharger->Parent = this;
  BattInverter->Parent = this;
  if (src->GridUnavail) {
    if (!GridUnavail) GridUnavail = std::make_unique<TUnavailability>(this);
    GridUnavail->CopyInst(*src->GridUnavail);
    GridUnavail->SetParentObj(this);
  }
}

uint32_t TGridStorage::IsEqual(const TObjPV& aRefObjPV, uint32_t CalculMask, bool CompareComment) const {
  const auto* r = dynamic_cast<const TGridStorage*>(&aRefObjPV);
  if (r == nullptr) return 0;
  uint32_t d = TObjPV::IsEqual(aRefObjPV, CalculMask, CompareComment);
  auto diff = [](double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) != std::isnan(b);
    return std::fabs(a - b) > 0.001;
  };
  if (Strategy != r->Strategy || ChargingStrategy != r->ChargingStrategy || DischStrategy != r->DischStrategy)
    d |= 1u << 4;
  if (HourBegCharge != r->HourBegCharge || HourEndCharge != r->HourEndCharge || HourBegDisch != r->HourBegDisch ||
      HourEndDisch != r->HourEndDisch)
    d |= 1u << 5;
  if ((HourBegDisch != r->HourBegDisch && (DischStrategy == dsMinHour || DischStrategy == dsMinMaxHour)) ||
      (HourEndDisch != r->HourEndDisch && DischStrategy == dsMinMaxHour))
    d |= 1u << 6;
  if (diff(SOCChDecl, r->SOCChDecl) || diff(SOCDischDecl, r->SOCDischDecl) || diff(SOCDischSelf, r->SOCDischSelf))
    d |= 1u << 8;
  if (diff(PMaxCharge, r->PMaxCharge) || diff(PMaxDisch, r->PMaxDisch)) d |= 1u << 9;
  if (diff(BattChrgMaxEffic, r->BattChrgMaxEffic) || diff(BattChrgEuroEffic, r->BattChrgEuroEffic) ||
      diff(BattInvBMaxEffic, r->BattInvBMaxEffic) || diff(BattInvBEuroEffic, r->BattInvBEuroEffic))
    d |= 1u << 10;
  if (Strategy == gsWeakGrid) {
    if ((GridUnavail == nullptr) != (r->GridUnavail == nullptr))
      d |= 1u << 15;
    else if (GridUnavail)
      d |= GridUnavail->IsEqual(*r->GridUnavail, 0xFFFFFFFFu, true);
  }
  return d;
}

TSystemVariantLinks* TGridStorage::Links() const { return VariantLinksOf(this); }

TObjPV* TGridStorage::VCalcul() const {
  TObjPV* p = GetParentObj();
  return p != nullptr && (p->ObjPVType == pvVCalcul || p->ObjPVType == pvVCalculMes) ? p : nullptr;
}

TSysteme* TGridStorage::Systeme() const {
  TSystemVariantLinks* links = Links();
  return links ? links->Systeme() : nullptr;
}

TUserNeeds* TGridStorage::UserNeeds() const {
  TSystemVariantLinks* links = Links();
  return links ? links->UserNeeds() : nullptr;
}

tErrorRec TGridStorage::Transfer_To_Controllers() {
  tErrorRec rec;
  auto set = [&rec](TConverter& c, double pNom, double eMax, double eEuro) {
    c.PNomConv = pNom;
    c.PThresh = 10.0 * pNom;
    c.EfficMax = eMax;
    c.EfficEuro = eEuro;
    rec = c.SetAutoProfile(0, false);
  };
  if (Defined(PMaxCharge)) set(*BattCharger, PMaxCharge, BattChrgMaxEffic, BattChrgEuroEffic);
  if (Defined(PMaxDisch) && rec.HasNoErrorOrWarning()) set(*BattInverter, PMaxDisch, BattInvBMaxEffic, BattInvBEuroEffic);
  return rec;
}

double TGridStorage::ConvLossAt(const TConverter& aConv, double aPOut) {
  // A converter without nominal power (no power defined) has no losses to model.
  if (aConv.PNomConv <= 1e-9 || aPOut <= 0) return 0.0;
  return aConv.PLossBrute(0.0, aPOut * 1000.0, clNone, 0.0, 0) / 1000.0;
}

// ---- Decisions ----

void TGridStorage::CheckChargingStrategy() {
  switch (Strategy) {
    case gsSelfConsumption:
    case gsWeakGrid:
      ChargingStrategy = csPVAvailable;
      DischStrategy = dsImmediate;
      break;
    case gsPeakShaving:
      ChargingStrategy = csPVaboveThresh;
      if (DischStrategy != dsAfterSunset && DischStrategy != dsNight && DischStrategy != dsMinHour &&
          DischStrategy != dsMinMaxHour)
        DischStrategy = dsImmediate;
      break;
    default: break;
  }
}

namespace {
bool FromHour(int h, int beg, bool nextDay) { return h >= beg || nextDay; }
bool Window(int h, int beg, int end, bool nextDay) {
  if (!nextDay) return h >= beg && (end < beg || h <= end);
  return end < beg && h <= end;
}
bool HourlyStrategy(tGridStorageStrategy s) {
  return s == gsSelfConsumption || s == gsPeakShaving || s == gsWeakGrid;
}
}  // namespace

int TGridStorage::ChargeDecision(const TDate& aDate, double aSOCBeg, double aEAvail, double aEUser) const {
  if (!(aSOCBeg < SOCChDecl - 0.005)) return 0;
  const double surplus = HourlyStrategy(Strategy) ? aEAvail - aEUser : 0.0;
  if (!(surplus > 1e-9)) return 0;
  const int h = aDate.Hour;
  switch (ChargingStrategy) {
    case csNone:
    case csPVAvailable:
    case csPVaboveThresh: return 1;
    case csMinHour: return FromHour(h, HourBegCharge, isNextDay) ? 1 : 0;
    case csMinMaxHour: return Window(h, HourBegCharge, HourEndCharge, isNextDay) ? 1 : 0;
    default: return -1;
  }
}

bool TGridStorage::isCharging(const TDate& aDate, double aSOCBeg, double aEAvail, double aEUser) {
  const int d = ChargeDecision(aDate, aSOCBeg, aEAvail, aEUser);
  if (d < 0)
    ShowWarning("ChargingStrategy = " + std::string(EnumName(ChargingStrategy)).substr(2) + " not defined",
                "TGridStorage.isCharging");
  const bool ok = d > 0;
  if (ok) isNextDay = false;
  return ok;
}

bool TGridStorage::WillCharge(const TDate& aDate, double aSOCBeg, double aEAvail, double aEUser) const {
  return ChargeDecision(aDate, aSOCBeg, aEAvail, aEUser) > 0;
}

double TGridStorage::PossibleChargekW(const TDate& aDate, double aSOCBeg, double aEAvail, double aEUser) const {
  if (!WillCharge(aDate, aSOCBeg, aEAvail, aEUser)) return 0.0;
  const TSysteme* sys = Systeme();
  const TSystemBatteryModel* batt = sys != nullptr ? sys->BatteryModel() : nullptr;
  if (batt == nullptr || sys->NBattParall <= 0) return 0.0;
  // The stored energy of a battery depends on the current it is charged with: the charger's power spread over
  // the strings, as a discharge time (capacity over current) of one block's cells.
  const bool limited = Defined(PMaxCharge) && PMaxCharge > 0;
  const double vPack = sys->VNomBatt();
  double rate = 10.0;
  if (limited && vPack > 1e-9) {
    const double iString = PMaxCharge * 1000.0 / vPack / sys->NBattParall;
    if (iString > 1e-9) rate = batt->CapNomC10() * batt->MultCurrent() / iString;
  }
  const double room = batt->StoredEnergy(std::max(SOCChDecl - aSOCBeg, 0.0), rate) * sys->NBatteries();
  const double charge = limited ? std::min(PMaxCharge, room) : room;
  return charge + (BattCharger ? ConvLossAt(*BattCharger, charge) : 0.0);
}

bool TGridStorage::isDischarging(const TDate& aDate, double aSOCBeg, double aSOCThresh, double aEAvail,
                                 double aEUser) {
  if (!(aSOCBeg > aSOCThresh + 0.002)) return false;
  const double surplus = HourlyStrategy(Strategy) ? aEAvail - aEUser : 0.0;
  if (!(surplus < 1e-9)) return false;
  if (DischStrategy == dsAfterSunset || DischStrategy == dsNight) {
    TSystemVariantLinks* links = Links();
    if (const TGeoSite* site = links ? links->SiteSimul() : nullptr) {
      TDate noon = aDate;
      noon.Hour = 12;
      noon.Minute = noon.Second = 0;
      const TSunGeom sun(*site, noon, true);
      HourEndDisch = static_cast<int32_t>(std::floor(sun.HSunrise)) + 1;
      HourBegDisch = static_cast<int32_t>(std::floor(sun.HSunset));
    }
  }
  const int h = aDate.Hour;
  bool ok;
  switch (DischStrategy) {
    case dsImmediate: ok = true; break;
    case dsAfterSunset:
    case dsMinHour: ok = FromHour(h, HourBegDisch, isNextDay); break;
    case dsNight:
    case dsMinMaxHour: ok = Window(h, HourBegDisch, HourEndDisch, isNextDay); break;
    case dsLoadGTPVavail: ok = aEUser > aEAvail; break;
    case dsPVavailNull: ok = aEAvail < 1e-9; break;
    default: ok = false;
  }
  if (ok) isNextDay = true;
  return ok;
}

// ---- Steps of the hour ----

void TGridStorage::BattInitialize(TVarSimulList& aVarList) {
  BattVar = TBattVariables{};
  fDateSim = aVarList.DateSim;
  TSystemVariantLinks* links = Links();
  TSysteme* sys = Systeme();
  if (links == nullptr || sys == nullptr) return;
  TSystemBatteryModel* batt = sys->BatteryModel();
  BattVar.E_Avail = aVarList.GetValHSim(viE_Grid) / 3.6;
  BattVar.E_User = links->NeedsHour(aVarList.DateSim) / 3.6;
  BattVar.SOCBeg = BattVar.SOCEnd = sys->SOCEnd;
  fMode = "NoBatt";
  BattVar.T_Amb = aVarList.GetValHSim(viT_Amb);
  BattVar.TBattery = sys->TempBatterie(BattVar.T_Amb, aVarList.DateSim.Month);
  if (batt != nullptr) {
    double ie = 0, dv = 0, ig = 0;
    BattVar.VBattery = sys->NBattSerie * batt->VBattBlock(0.0, BattVar.TBattery, BattVar.SOCBeg, ie, dv, ig);
    BattVar.Capacity = batt->CapNomC10() * batt->NCellParallTot() * sys->NBattParall;
    if (batt->LastDischCapacity() < 0.1) batt->SetLastDischCapacity(batt->CapNomC10());
  }
  if (const TUnavailability* u = Unavail()) BattVar.IsGridAvailable = u->AvailValue(aVarList.DateSim);
  if (GridStorageTrace)
    WriteLogMsg(BattVar.DisplayStr(1, &aVarList, fDateSim) + "NCellParall  = " +
                    std::to_string(batt != nullptr ? batt->NCellParallTot() : 0) + "\nNBlockParall = " +
                    ReStrN(batt != nullptr ? batt->MultCurrent() : 0.0, 0) + "\nNBattParall  = " +
                    std::to_string(sys->NBattParall),
                "TGridStorage", "BattInitialize", ltDev);
}

double TGridStorage::BattCharge() {
  TBattVariables& b = BattVar;
  TSysteme* sys = Systeme();
  b.TChGt = 1.0;
  fMode = "Charge";
  b.ConvLoss = ConvLossAt(*BattCharger, b.EBatNeed);
  b.EBatCH = b.EBatNeed - b.ConvLoss;
  b.ConvLoss = ConvLossAt(*BattCharger, b.EBatCH);
  b.EBatCH = b.EBatNeed - b.ConvLoss;
  if (b.EBatCH < 0) {
    b.ConvLoss += b.EBatCH;
    b.EBatCH = 0;
  }
  if (Defined(PMaxCharge) && b.EBatCH > PMaxCharge) {
    b.EBatCH = PMaxCharge;
    b.ConvLoss = ConvLossAt(*BattCharger, PMaxCharge);
    b.EBatOver = b.EBatNeed - b.EBatCH - b.ConvLoss;
    fMode += ", lEBatOver = " + ReStrN(b.EBatOver, 3) + " kW";
  }
  if (sys == nullptr || b.VBattery <= 1e-9 || sys->NBattParall <= 0) return 0.0;
  b.IBattery = b.EBatCH * 1000.0 / b.VBattery / sys->NBattParall;
  b.SOCEnd = sys->GetSOCNextP(b.SOCBeg, b.EBatCH, b.TBattery, 1.0, b.VBattery, b.IBattery);
  if (b.SOCEnd - b.SOCBeg > 0.001 && b.SOCEnd > SOCChDecl) {
    for (int pass = 1; pass <= 11; ++pass) {
      b.TChGt = b.TChGt * (SOCChDecl - b.SOCBeg) / (b.SOCEnd - b.SOCBeg);
      b.SOCEnd = sys->GetSOCNextP(b.SOCBeg, b.EBatCH, b.TBattery, b.TChGt, b.VBattery, b.IBattery);
      if (GridStorageTrace)
        WriteLogMsg("Search for TChGt, charging, NPass = " + std::to_string(pass) + "\nSOCEnd = " +
                        ReStrN(b.SOCEnd * 100, 2) + " %\nSOCEnd - SOCChDecl = " +
                        ReStrN((b.SOCEnd - SOCChDecl) * 100, 2) + " %\nTChgt  = " + ReStrN(b.TChGt, 4),
                    "TGridStorage", "BattCharge", ltDev);
      if (std::fabs(b.SOCEnd - SOCChDecl) < 0.001) break;
    }
  }
  b.EBatCH *= b.TChGt;
  b.ConvLoss *= b.TChGt;
  b.EBatOver *= b.TChGt;
  b.ChargeON = b.TChGt;
  return 0.0;
}

double TGridStorage::BattDischarge() {
  TBattVariables& b = BattVar;
  TSysteme* sys = Systeme();
  const double thresh = (Strategy == gsWeakGrid && b.IsGridAvailable) ? SOCDischSelf : SOCDischDecl;
  b.TChGt = 1.0;
  fMode = "Disch";
  b.EBatDisch = b.EBatNeed;
  if (Defined(PMaxDisch) && b.EBatNeed > PMaxDisch) {
    b.EBatOver = b.EBatNeed - PMaxDisch;
    b.EBatDisch = PMaxDisch;
    fMode += " lEFrGrid = " + ReStrN(b.EBatOver, 3) + " kW";
    if (Strategy == gsWeakGrid && !b.IsGridAvailable) {
      b.E_Miss = b.E_User;
      b.EBatDisch = 0;
      fMode += ", no grid, stop system";
    }
  }
  if (b.EBatDisch > 1e-9) {
    b.ConvLoss = ConvLossAt(*BattInverter, b.EBatDisch);
    b.ConvLoss = ConvLossAt(*BattInverter, b.EBatDisch + b.ConvLoss);
    b.EBatDisch += b.ConvLoss;
  }
  if (sys == nullptr || b.VBattery <= 1e-9 || sys->NBattParall <= 0) return 0.0;
  b.IBattery = b.EBatDisch * 1000.0 / b.VBattery / sys->NBattParall;
  b.SOCEnd = sys->GetSOCNextP(b.SOCBeg, -b.EBatDisch, b.TBattery, 1.0, b.VBattery, b.IBattery);
  if (std::fabs(b.SOCBeg - b.SOCEnd) > 0.0001 && thresh > b.SOCEnd) {
    for (int pass = 1; pass <= 11; ++pass) {
      b.TChGt = b.TChGt * (b.SOCBeg - thresh) / (b.SOCBeg - b.SOCEnd);
      b.SOCEnd = sys->GetSOCNextP(b.SOCBeg, -b.EBatDisch, b.TBattery, b.TChGt, b.VBattery, b.IBattery);
      if (GridStorageTrace)
        WriteLogMsg("Search for TChGt, discharging, NPass = " + std::to_string(pass) + "\nSOCEnd = " +
                        ReStrN(b.SOCEnd * 100, 2) + " %\nSOCEnd - SOCDisDecl = " +
                        ReStrN((b.SOCEnd - thresh) * 100, 2) + " %\nTChgt  = " + ReStrN(b.TChGt, 4),
                    "TGridStorage", "BattDischarge", ltDev);
      if (std::fabs(b.SOCEnd - thresh) < 0.001) break;
    }
  }
  b.EBatDisch *= b.TChGt;
  b.ConvLoss *= b.TChGt;
  b.EBatOver *= b.TChGt;
  b.DischON = b.TChGt;
  return 0.0;
}

void TGridStorage::VarStorage(TVarSimulList& aVarList) {
  TBattVariables& b = BattVar;
  TSysteme* sys = Systeme();
  TSystemVariantLinks* links = Links();
  if (sys == nullptr || links == nullptr) return;
  TSystemBatteryModel* batt = sys->BatteryModel();
  auto set = [&aVarList](TVarIdent v, double x) {
    if (aVarList.Contains(v)) aVarList.SetValHSim(v, x);
  };
  if (batt != nullptr && (GridStorageContainsNoCase(fMode, "Charge") || GridStorageContainsNoCase(fMode, "Disch"))) {
    // The capacity of the last discharge while a current flows (what the SOC steps count with), the effective
    // one at rest.
    const double iBlock = b.IBattery / std::max<int>(1, sys->NBattParall);
    const double block = iBlock > 1e-9 ? batt->LastDischCapacity() * batt->MultCurrent()
                                       : batt->CapacityEffGlob(iBlock, b.TBattery);
    b.Capacity = block * sys->NBattParall;
    b.ESOCBal = (b.SOCEnd - b.SOCBeg) * b.Capacity * b.VBattery / 1000.0;
  }
  set(viEBatCh, b.EBatCH * 3.6);
  set(viEBatDis, b.EBatDisch * 3.6);
  set(viCapaEff, b.Capacity);
  set(viU_Batt, b.VBattery);
  set(viChargON, b.ChargeON);
  set(viDischON, b.DischON);
  if (b.ChargeON > 0.01) set(viCL_Chrg, b.ConvLoss * 3.6);
  if (b.DischON > 0.01) set(viCL_InvB, b.ConvLoss * 3.6);
  set(viE_Avail, b.E_Avail * 3.6);
  set(viEAvailB, b.EAvailB * 3.6);
  set(viE_Grid, b.E_Grid * 3.6);
  if (Strategy == gsSelfConsumption && sys->IsNoGridInjection()) {
    set(viEUnused, b.E_Grid * 3.6);
    set(viE_Grid, 0.0);
  } else if (Strategy == gsPeakShaving) {
    set(viCL_Over, b.EBatOver * 3.6);
    set(viEUnused, b.EUnused * 3.6);
  } else if (Strategy == gsWeakGrid) {
    set(viEUnused, b.EUnused * 3.6);
    set(viE_Miss, b.E_Miss * 3.6);
    if (b.E_Miss > 0.001) set(viT_LOL, b.TChGt > 0.999 ? 1.0 : 1.0 - b.TChGt);
  }
  // What the user receives, and from the grid: with the variant's self-consumption, and with a strategy that serves
  // the user's load whether or not that option is set (the storage dialog does not set it).
  if (links->UsesSelfConsumption() || Strategy == gsSelfConsumption || Strategy == gsWeakGrid) {
    set(viE_User, b.E_User * 3.6);
    set(viEFrGrid, b.EFrGrid * 3.6);
    if (b.EFrGrid > 0.001 && Strategy != gsWeakGrid) set(viT_LOL, 1.0 - b.TChGt);
  }
  sys->SOCEnd = b.SOCEnd;
  if (batt != nullptr) batt->SetSOC(b.SOCEnd);
  set(viSOCmean, (b.SOCBeg + b.SOCEnd) * 0.5);
  set(viSOC_Beg, b.SOCBeg);
  set(viSOC_End, b.SOCEnd);
  if (batt != nullptr) {
    sys->SOWCycles -= batt->CycleWear(b.SOCBeg, b.SOCEnd);
    sys->SOWStatic -= batt->StaticWear(1.0, b.TBattery);
  }
  set(viSOWCycl, sys->SOWCycles);
  set(viSOWStat, sys->SOWStatic);
  if (GridStorageTrace) WriteLogMsg(b.DisplayStr(16, &aVarList, fDateSim), "TGridStorage", "VarStorage OUT", ltDev);
  const std::string repl = sys->CheckBatteryReplacement(aVarList.DateSim);
  if (!repl.empty()) WriteLogMsg(repl, "TGridStorage", "VarStorage OUT", ltDev);
}

namespace {
void LogNoBattery(const char* method, const TDate& d, const TBattVariables& b, bool withGrid) {
  std::string s = DateStr(d, kHourFormat) + "\nFull interval without battery: error which should never arise:";
  if (withGrid) s += "\nisGridAvailable = " + std::string(b.IsGridAvailable ? " True" : "False");
  // The weak grid's line gives the energies to the tenth of a kW, the self-consumption's to the hundredth.
  const uint8_t dec = withGrid ? 1 : 2;
  s += "\nE_Avail   = " + ReStr(b.E_Avail, 8, dec) + " kW\nE_User    = " + ReStr(b.E_User, 8, dec) +
       " kW\nSOCBeg    = " + ReStr(b.SOCBeg * 100, 8, 2) + " %";
  WriteLogMsg(s, "TGridStorage", method, ltErr);
}
// The state of the hour under the storage trace: section 2 charging, 4 discharging, 8 without battery.
void TraceSection(const TBattVariables& b, int aSection, TVarSimulList& aVarList, const char* aMethod) {
  if (GridStorageTrace) WriteLogMsg(b.DisplayStr(aSection, &aVarList, aVarList.DateSim), "TGridStorage", aMethod, ltDev);
}
}  // namespace

void TGridStorage::Simul_SelfConsumption(TVarSimulList& aVarList) {
  BattInitialize(aVarList);
  TBattVariables& b = BattVar;
  const TDate d = aVarList.DateSim;
  if (isCharging(d, b.SOCBeg, b.E_Avail, b.E_User)) {
    b.EBatNeed = b.E_Avail - b.E_User;
    BattCharge();
    b.E_Grid = (b.E_Avail - b.E_User) * b.TChGt - (b.ConvLoss + b.EBatCH);
    if (b.E_Grid < -0.01) {
      WriteLogMsg("*** Error when charging: E_Grid negative = " + ReStrN(b.E_Grid, 3) + " kW", "TGridStorage",
                  "BattCharge", ltErr);
      b.EBatCH = b.E_Avail - b.E_User - b.ConvLoss;
      b.ConvLoss = ConvLossAt(*BattCharger, b.EBatCH);
      b.EBatCH = b.E_Avail - b.E_User - b.ConvLoss;
      b.E_Grid = 0;
    }
    if (b.TChGt < 0.999999999) b.E_Grid += (b.E_Avail - b.E_User) * (1 - b.TChGt);
    b.EAvailB = b.E_User + b.E_Grid;
    TraceSection(b, 2, aVarList, "Simul_SelfCons");
  }
  if (isDischarging(d, b.SOCBeg, SOCDischDecl, b.E_Avail, b.E_User)) {
    b.EBatNeed = b.E_User - b.E_Avail;
    BattDischarge();
    b.EAvailB = b.E_Avail * b.TChGt + b.EBatDisch - b.ConvLoss;
    b.EFrGrid = b.EBatOver;
    if (b.TChGt < 0.999999999) {
      b.EAvailB += b.E_Avail * (1 - b.TChGt);
      b.EFrGrid += (b.E_User - b.E_Avail) * (1 - b.TChGt);
    }
    TraceSection(b, 4, aVarList, "Simul_SelfCons");
  }
  if (b.TChGt < 1e-9) {
    if (b.E_Avail < b.E_User - 0.001 && b.SOCBeg < SOCDischDecl + 0.006)
      b.EFrGrid = b.E_User - b.E_Avail;
    else if (b.E_Avail > b.E_User + 0.01 && b.SOCBeg > SOCChDecl - 0.01)
      b.E_Grid = b.E_Avail - b.E_User;
    else if (std::fabs(b.E_Avail - b.E_User) > 0.02)
      LogNoBattery("Simul_SelfCons B", d, b, false);
    b.EAvailB = b.E_Avail;
    TraceSection(b, 8, aVarList, "Simul_SelfCons");
  }
  VarStorage(aVarList);
}

void TGridStorage::Simul_PeakShaving(TVarSimulList& aVarList) {
  BattInitialize(aVarList);
  TBattVariables& b = BattVar;
  TSysteme* sys = Systeme();
  const TDate d = aVarList.DateSim;
  const double lim = sys ? sys->PLimGrid * sys->CosPhi(d.Month) : 0.0;
  if (isCharging(d, b.SOCBeg, b.E_Avail, lim)) {
    b.EBatNeed = b.E_Avail - lim;
    BattCharge();
    b.E_Grid = lim;
    b.EAvailB = lim;
    if (b.TChGt < 1 && b.E_Avail - lim > 0.1) b.EUnused = (b.E_Avail - lim) * (1 - b.TChGt);
    TraceSection(b, 2, aVarList, "Simul_PeakShaving");
  }
  if (isDischarging(d, b.SOCBeg, SOCDischDecl, b.E_Avail, lim)) {
    // Fill up to the limit, at most at the battery inverter's power; an undefined power imposes no limit (and
    // never spreads an undefined value into the energies).
    b.EBatNeed = lim - b.E_Avail;
    if (Defined(PMaxDisch) && b.E_Avail + PMaxDisch <= lim) b.EBatNeed = PMaxDisch;
    BattDischarge();
    b.E_Grid = b.EAvailB = b.E_Avail + b.EBatDisch - b.ConvLoss;
    TraceSection(b, 4, aVarList, "Simul_PeakShaving");
  }
  if (b.TChGt < 1e-9) {
    b.E_Grid = b.EAvailB = std::min(b.E_Avail, lim);
    if (b.E_Avail > lim && b.SOCBeg > SOCChDecl - 0.01) b.EUnused = b.E_Avail - lim;
    TraceSection(b, 8, aVarList, "Simul_PeakShaving");
  }
  VarStorage(aVarList);
}

void TGridStorage::Simul_Weakgrid(TVarSimulList& aVarList) {
  BattInitialize(aVarList);
  TBattVariables& b = BattVar;
  const TDate d = aVarList.DateSim;
  const double thresh = b.IsGridAvailable ? SOCDischSelf : SOCDischDecl;
  bool stopped = false;
  if (isCharging(d, b.SOCBeg, b.E_Avail, b.E_User)) {
    b.EBatNeed = b.E_Avail - b.E_User;
    BattCharge();
    b.E_Grid = (b.E_Avail - b.E_User) * b.TChGt - (b.ConvLoss + b.EBatCH);
    if (b.E_Grid < -0.001) {
      WriteLogMsg("*** Error when charging: E_Grid negative = " + ReStrN(b.E_Grid, 3) + " kW", "TGridStorage",
                  "BattCharge", ltErr);
      b.EBatCH = b.E_Avail - b.E_User - b.ConvLoss;
      b.ConvLoss = ConvLossAt(*BattCharger, b.EBatCH);
      b.EBatCH = b.E_Avail - b.E_User - b.ConvLoss;
      b.E_Grid = 0;
    }
    if (b.TChGt < 0.999999999) {
      const double rest = (b.E_Avail - b.E_User) * (1 - b.TChGt);
      (b.IsGridAvailable ? b.E_Grid : b.EUnused) += rest;
    }
    // Without grid nothing is injected: what the battery does not take is lost.
    if (!b.IsGridAvailable) {
      b.EUnused += b.E_Grid;
      b.E_Grid = 0;
    }
    b.EAvailB = b.E_User + b.E_Grid + b.EUnused;
    TraceSection(b, 2, aVarList, "Simul_WeakGrid");
  }
  if (isDischarging(d, b.SOCBeg, thresh, b.E_Avail, b.E_User)) {
    b.EBatNeed = b.E_User - b.E_Avail;
    if (Defined(PMaxDisch) && b.EBatNeed > PMaxDisch && !b.IsGridAvailable) {
      b.E_Miss = b.E_User;
      stopped = true;
    } else {
      BattDischarge();
      b.EAvailB = b.E_Avail + b.EBatDisch - b.ConvLoss;
      const double user = b.E_User * b.TChGt;
      if (b.EAvailB < user - 0.01) {
        if (b.IsGridAvailable) {
          b.EFrGrid = user - b.EAvailB;
        } else {
          b.E_Miss = user;
          b.EAvailB = 0;
        }
      }
      if (b.TChGt < 1) {
        const double rest = (b.E_User - b.E_Avail) * (1 - b.TChGt);
        (b.IsGridAvailable ? b.EFrGrid : b.E_Miss) += rest;
      }
    }
    TraceSection(b, 4, aVarList, "Simul_WeakGrid");
  }
  if (b.TChGt < 1e-9) {
    if (b.E_User > b.E_Avail && b.SOCBeg < thresh + 0.01) {
      (b.IsGridAvailable ? b.EFrGrid : b.E_Miss) = b.E_User - b.E_Avail;
    } else if (b.E_User < b.E_Avail && b.SOCBeg > SOCChDecl - 0.01) {
      (b.IsGridAvailable ? b.E_Grid : b.EUnused) = b.E_Avail - b.E_User;
    } else if (stopped) {
      // The system stopped for want of grid and inverter power: the PV still covers what it can of the load.
      b.E_Miss = b.E_User - std::min(b.E_Avail, b.E_User);
      b.EUnused = std::max(0.0, b.E_Avail - b.E_User);
    } else {
      LogNoBattery("Simul_WeakGridNew", d, b, true);
    }
    b.EAvailB = b.E_Avail;
    TraceSection(b, 8, aVarList, "Simul_WeakGrid");
  }
  VarStorage(aVarList);
  if (GridStorageTrace) WriteLogMsg(b.DisplayStr(32, &aVarList, d), "TGridStorage", "Simul_WeakGrid Tst", ltDev);
}

bool TGridStorage::Simul_CheckBalances(TVarSimulList& aVarList) {
  if (Links() == nullptr) return true;
  auto v = [&aVarList](TVarIdent id) { return aVarList.Contains(id) ? aVarList.GetValHSim(id) / 3.6 : 0.0; };
  // The available and the missing energies are derived variables of the table (array energy less unused
  // energy, load less supplied energy), not stored by the step: the hour's own figures stand for them.
  const double eAvail = BattVar.E_Avail, clChrg = v(viCL_Chrg), eBatCh = v(viEBatCh), eBatDis = v(viEBatDis);
  const double clInvB = v(viCL_InvB), eAvailB = v(viEAvailB), eUnused = v(viEUnused), clOver = v(viCL_Over);
  const double eGrid = v(viE_Grid), eUser = v(viE_User), eFrGrid = v(viEFrGrid), eMiss = BattVar.E_Miss;
  const bool peak = Strategy == gsPeakShaving;
  double b1 = eAvail - clChrg - eBatCh + eBatDis - clInvB - eAvailB;
  if (peak) b1 -= eUnused + clOver;
  double b2 = eAvailB - eGrid - eUser + eFrGrid + eMiss;
  if (!peak) b2 -= eUnused;
  const bool ok = std::fabs(b1) <= 0.01 && std::fabs(b2) <= 0.01;
  const std::string date = DateStr(aVarList.DateSim, kHourFormat);
  if (!ok) {
    ++NBalanceErrors;
    WriteLogMsg(date + ", " + fMode + ", TChGT = " + ReStrN(BattVar.TChGt, 3) +
                    " : Storage balance: before / after battery = " + ReStrN(b1, 3) + " kWh\nE_Avail = " +
                    ReStrN(eAvail, 3) + ", CL_Chrg = " + ReStrN(clChrg, 3) + ", EBatCh  = " + ReStrN(eBatCh, 3) +
                    ", EBatDis = " + ReStrN(eBatDis, 3) + ", CL_InvB = " + ReStrN(clInvB, 3) + ", EAvailB = " +
                    ReStrN(eAvailB, 3) + "\nEUnused = " + ReStrN(eUnused, 3) + ", CL_Over = " + ReStrN(clOver, 3) +
                    " (only for Peak shaving)",
                "TGridStorage", "CheckBalance Batt", ltNorm);
    std::string s = date + ", " + fMode + " TChGT = " + ReStrN(BattVar.TChGt, 3) +
                    " : Storage balance: after Battery (EAvailB) = " + ReStrN(b2, 3) + " kWh\n";
    if (Strategy == gsWeakGrid)
      s += "GridAvail =" + std::string(Unavail() == nullptr || Unavail()->AvailValue(aVarList.DateSim) ? " True" : "False") +
           "\n";
    s += "EAvailB=" + ReStrN(BattVar.EAvailB, 3) + ", EUser=" + ReStrN(eUser, 3) + ", E_Grid=" + ReStrN(eGrid, 3) +
         ", Cl_Over=" + ReStrN(clOver, 3) + ", EFrgrid=" + ReStrN(eFrGrid, 3) + ", E_Miss=" + ReStrN(eMiss, 3) +
         "\nEUnused=" + ReStrN(eUnused, 3) + " (not for peak shaving)";
    WriteLogMsg(s, "TGridStorage", "CheckBalance En.", ltNorm);
  }
  fEAvailBT += BattVar.EAvailB;
  fEUnusedT += eUnused;
  fE_GridT += eGrid;
  fE_UserT += eUser;
  fE_FrGridT += eFrGrid;
  fE_MissT += eMiss;
  fEBalanceT += b1 + b2;
  fT_LOLT += aVarList.Contains(viT_LOL) ? aVarList.GetValHSim(viT_LOL) : 0.0;
  if (aVarList.NValHour() == aVarList.NoValHSim)
    WriteLogMsg(date + " yearly sums \nEAvailBT  = " + ReStr(fEAvailBT, 8, 1) + " kWh\nEUnusedT  = " +
                    ReStr(fEUnusedT, 8, 1) + " kWh\nE_GridT   = " + ReStr(fE_GridT, 8, 1) + " kWh\nE_UserT   = " +
                    ReStr(fE_UserT, 8, 1) + " kWh\nE_FrGridT = " + ReStr(fE_FrGridT, 8, 1) + " kWh\nE_MissT   = " +
                    ReStr(fE_MissT, 8, 1) + " kWh\nEBalanceT = " + ReStr(fEBalanceT, 8, 1) + " kWh\nT_LOLT    = " +
                    ReStr(fT_LOLT, 8, 1) + " hours\nSOWCycle  = " +
                    ReStr((aVarList.Contains(viSOWCycl) ? aVarList.GetValHSim(viSOWCycl) : 0.0) * 100, 8, 2) +
                    " %\nSOWStat   = " +
                    ReStr((aVarList.Contains(viSOWStat) ? aVarList.GetValHSim(viSOWStat) : 0.0) * 100, 8, 2) + " %",
                "TGridStorage", "CheckBalances End", ltNorm);
  return ok;
}

// ---- Sizing defaults ----

const TSystemBatteryModel* TGridStorage::SizingBattery() const {
  const TSysteme* sys = Systeme();
  // A battery only just created in the dialog (nothing chosen yet) has no values to size with.
  if (sys == nullptr || (sys->Batterie != nullptr && sys->Batterie->IsNewObj())) return nullptr;
  return sys->BatteryModel();
}

TGridStorage::TRealI TGridStorage::BatteryDefaults(int aOption, double aVoltage, double aLoadAver) const {
  TRealI res;
  const TSysteme* sys = Systeme();
  const TSystemBatteryModel* batt = SizingBattery();
  const double loadDay = 24.0 * aLoadAver;
  const double battV = batt ? batt->VNomBattery() : 0.0;
  const double battC = batt ? batt->CapNomC10() * batt->MultCurrent() : 0.0;
  const int nSerie = sys ? sys->NBattSerie : 1;
  auto energy = [&]() {
    if (Strategy == gsSelfConsumption || Strategy == gsWeakGrid)
      return GlobalParams().GetVal(pi_BattLoadFraction, 0.8) * loadDay;
    if (Strategy == gsPeakShaving) return aLoadAver;
    return 0.0;
  };
  auto voltage = [&]() {
    double v = aLoadAver < 1 ? 12 : aLoadAver < 4 ? 24 : aLoadAver < 8 ? 48 : aLoadAver < 16 ? 120
               : aLoadAver < 40 ? 240 : aLoadAver < 100 ? 480 : 800;
    if (batt) v = std::max(v, battV);
    return v;
  };
  auto volt = [&](double aVolt) {
    double v = 0;
    if (std::fabs(aVolt + 1) < 1e-9 && nSerie > 1) v = nSerie * battV;
    if (v < 1e-9 && (aOption == 3 || aOption == 4 || aOption == 8) && aVolt < 1e-9) v = voltage();
    if (v < 1e-9 && aVolt > 0) v = aVolt;
    if (v == 0 && nSerie > 1) v = nSerie * battV;
    if (v == 0 && aOption != 2) v = voltage();
    return v;
  };
  auto capacity = [&](double v) {
    const double e = energy();
    const double c = v > 1 ? e * 1000.0 / v : 0.0;
    return c / (1.0 - SOCDischDecl);
  };
  const double lVolt = volt(aVoltage);
  switch (aOption) {
    case 1: res.R = energy(); break;
    case 2: res.R = voltage(); break;
    case 3: res.R = lVolt > 1 ? aLoadAver * 1000.0 / lVolt : 0.0; break;
    case 4: res.R = capacity(lVolt); break;
    case 8:
      res.R = lVolt;
      if (battV > 1) res.I = static_cast<int>(std::nearbyint(lVolt / battV));
      res.I = std::clamp(res.I, 1, 1000);
      break;
    case 9:
      res.R = battC;
      if (battC > 1) res.I = static_cast<int>(std::nearbyint(capacity(volt(-1)) / battC));
      res.I = std::clamp(res.I, 1, 1000);
      break;
    default: break;
  }
  return res;
}

TGridStorage::TRealI TGridStorage::BatteryDefaults(int aOption, double aVoltage) const {
  const TSystemVariantLinks* links = Links();
  const bool needs = links != nullptr && links->NeedsAreValid();
  double load = needs ? links->NeedsPLoadAver() : 0.0;
  if (Strategy == gsPeakShaving) {
    const TSysteme* sys = Systeme();
    load = links != nullptr && sys != nullptr ? links->Overload_ClearDay(sys->PLimGrid, 1) : 0.0;
  }
  if (aOption != 10) return BatteryDefaults(aOption, aVoltage, load);
  // The whole default sizing, for the developer's log.
  const TSystemBatteryModel* batt = SizingBattery();
  const auto line = [](const char* aLabel, double aValue, int aDec) {
    return std::string(aLabel) + ReStrN(aValue, aDec) + "\r\n";
  };
  const std::string text =
      line("lLoadMax      = ", needs ? links->NeedsPLoadMax() : 0.0, 2) + line("lLoadAver     = ", load, 2) +
      line("lLoadDay      = ", needs ? 24.0 * links->NeedsPLoadAver() : 0.0, 2) +
      line("lBattVoltage  = ", batt ? batt->VNomBattery() : 0.0, 1) +
      line("lBattCapacity = ", batt ? batt->CapNomC10() * batt->MultCurrent() : 0.0, 1) +
      line("Stored energy = ", BatteryDefaults(1, aVoltage, load).R, 2) +
      line("Def. voltage  = ", BatteryDefaults(2, aVoltage, load).R, 1) +
      line("Current       = ", BatteryDefaults(3, aVoltage, load).R, 1) +
      line("Capacity      = ", BatteryDefaults(4, aVoltage, load).R, 1) +
      "NBattSerie    = " + std::to_string(BatteryDefaults(8, aVoltage, load).I) + "\r\n" +
      "NBattParall   = " + std::to_string(BatteryDefaults(9, aVoltage, load).I);
  WriteLogMsg(text, "TGridStorage", "BatteryDefault", ltDev);
  return {};
}

TGridStorage::TIntegerXY TGridStorage::SetNBattDefaults(int aOption, double aVoltage) {
  TIntegerXY r;
  TSysteme* sys = Systeme();
  if (sys == nullptr || sys->usesUniversalBattery()) return r;
  if (const TSystemBatteryModel* b = sys->BatteryModel()) {
    double v = aVoltage;
    if (aOption & 1)
      v = BatteryDefaults(2, 0).R;
    else if (aOption & 2)
      v = sys->NBattSerie * b->VNomBattery();
    if (v < 1) v = BatteryDefaults(2, 0).R;
    r.I1 = BatteryDefaults(8, v).I;
    r.I2 = BatteryDefaults(9, sys->NBattSerie * b->VNomBattery()).I;
  }
  if (aOption & 16) sys->NBattSerie = static_cast<int16_t>(r.I1);
  if (aOption & 32) sys->NBattParall = static_cast<int16_t>(r.I2);
  return r;
}

namespace {

constexpr double kUnlimited = 1.79e308;

// The power the battery pack takes or gives at a C-rate, limited by its largest charging current.
double PackPowerLimit(const TSysteme& sys, const TSystemBatteryModel& b, double aRate, double aCurrentFactor) {
  double pI = kUnlimited;
  const int techno = b.BattTechnol();
  const bool lithium = techno >= 12 && techno <= 18;
  if (lithium && !std::isnan(b.IMaxCharge()))
    pI = sys.NBattParall * b.IMaxCharge() * b.MultCurrent() * (sys.NBattSerie * b.VNomBattery()) / 1000.0 *
         aCurrentFactor;
  return std::min(sys.PNomDisch(aRate), pI);
}

bool IsLeadAcidTechno(int techno) { return techno >= 1 && techno <= 9; }

}  // namespace

double TGridStorage::PMaxChargeDefault(int aOption) const {
  const TSysteme* sys = Systeme();
  const TSystemVariantLinks* links = Links();
  double pSun = links != nullptr ? links->PMaxAC_ClearSky() : 0.0;
  if (Strategy == gsPeakShaving)
    pSun -= sys != nullptr ? sys->PLimGrid : 0.0;
  else if (Strategy != gsNoStorage && Strategy != gsSelfConsumption && Strategy != gsWeakGrid)
    pSun = kUnlimited;
  if (pSun < kUnlimited) pSun = RoundToNiceStep(pSun, 3);
  const TSystemBatteryModel* b = sys != nullptr && sys->Batterie != nullptr ? sys->BatteryModel() : nullptr;
  if (b != nullptr)
    WriteLogMsg("lPSun = " + ReStrN(pSun, 1) + ", ENomBatt = " + ReStrN(sys->ENomBatt(2), 1) + ", CRate = " +
                    ReStrN(sys->CRateDisch(pSun), 3),
                "TGridStorage", "PMaxChargeDefault", ltDev);
  double pBatt = kUnlimited;
  if (aOption >= 1 && b != nullptr) {
    const double rate = IsLeadAcidTechno(b->BattTechnol()) ? GlobalParams().GetVal(pi_ChargerRateMaxLA, 3)
                                                           : GlobalParams().GetVal(pi_ChargerRateMaxLI, 1.5);
    const double p = std::min(0.99 * sys->PNomDisch(rate), PackPowerLimit(*sys, *b, rate, 0.999));
    pBatt = TruncToNiceStep(p, 1);
  }
  switch (aOption) {
    case 0: return pSun;
    case 1: return std::min(pSun, pBatt);
    case 2: return pBatt;
    default: return 0.0;
  }
}

double TGridStorage::PMaxDischDefault(int aOption) const {
  const TSysteme* sys = Systeme();
  const TSystemVariantLinks* links = Links();
  double pLoad = 0;
  if (Strategy == gsNoStorage || Strategy == gsSelfConsumption || Strategy == gsWeakGrid)
    pLoad = links != nullptr && links->HasLoadType() ? links->NeedsPLoadMax() : 0.0;
  else if (Strategy == gsPeakShaving)
    pLoad = sys != nullptr ? sys->PNomDisch(5) : 0.0;
  pLoad = RoundToNiceStep(1.03 * pLoad, 3);
  const TSystemBatteryModel* b = sys != nullptr && sys->Batterie != nullptr ? sys->BatteryModel() : nullptr;
  double pBatt = 0;
  if (aOption >= 1 && b != nullptr) {
    const double rate = IsLeadAcidTechno(b->BattTechnol()) ? GlobalParams().GetVal(pi_DischargeRateMaxLA, 2)
                                                           : GlobalParams().GetVal(pi_DischargeRateMaxLI, 1);
    pBatt = TruncToNiceStep(PackPowerLimit(*sys, *b, rate, 1.0), 1);
  }
  switch (aOption) {
    case 0: return pLoad;
    case 1:
      if (pLoad < 1e-9) return pBatt;
      if (pBatt < 1e-9) return pLoad;
      return std::min(pLoad, pBatt);
    case 2: return pBatt;
    default: return 0.0;
  }
}

bool RegisterGridStorageClass() {
  static const bool done = RegisterObjPVClass(pvGridStorage, []() -> std::unique_ptr<TObjPV> {
    return std::make_unique<TGridStorage>();
  });
  return done;
}


}  // namespace tarvik
