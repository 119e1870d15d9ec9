// Battery functions of the system: the pack made of NBattSerie x NBattParall blocks of the battery model, its
// voltages and state of charge, its wear, the cost of the stored energy and the universal battery layout; and the
// loading of the system's own components.
#include <cmath>

#include "base/databases/database_lists.h"
#include "base/databases/database_list.h"
#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/storage/battery.h"
#include "components/storage/generator.h"
#include "components/storage/sa_controller.h"
#include "project/system/component_files.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {
bool IsLeadAcid(int technol) { return technol >= 1 && technol <= 9; }
bool IsLithium(int technol) { return technol >= 12 && technol <= 18; }
// Nearest integer, halves to the even one.
int RoundEven(double x) { return static_cast<int>(std::nearbyint(x)); }
}  // namespace

bool TSysteme::UsesBattery() const {
  return (SystemType == stBattery || GetBit(kSysBitBattery)) && Batterie != nullptr && !NomFBattery.empty();
}

bool TSysteme::usesUniversalBattery() const {
  const TSystemBatteryModel* b = BatteryModel();
  return Batterie != nullptr && b != nullptr && b->IsUniversal();
}

int TSysteme::NBattElem() const {
  const TSystemBatteryModel* b = BatteryModel();
  return b ? b->NCellSerieTot() * NBattSerie : 6;
}

double TSysteme::VNomBatt() const {
  const TSystemBatteryModel* b = BatteryModel();
  return b ? b->VNomBattery() * NBattSerie : 12.0;
}

double TSysteme::CNomBatt() const {
  const TSystemBatteryModel* b = BatteryModel();
  return b ? b->CapNomC10() * b->MultCurrent() * NBattParall : 100.0;
}

double TSysteme::DODEff(uint8_t aDODDefault) const {
  const double d = 1.0 - GlobalParams().GetVal(pi_SOCMin, 20) / 100.0;
  switch (aDODDefault) {
    case 2:
      if (usesGridStorage()) return 1.0 - Links()->GridStorage()->SOCDischDecl;
      return d;
    case 1: {
      // The first controller's discharge threshold when it is given as a state of charge.
      const TSAController* c = Links() != nullptr ? Links()->Controller(1) : nullptr;
      return c != nullptr && c->SpecSOCThresholds() ? 1.0 - c->SOCDechDecl : d;
    }
    case 3: return 1.0;
    default: return d;
  }
}

double TSysteme::PNomDisch(double aRate) const {
  const TSystemBatteryModel* b = BatteryModel();
  return b ? b->PNomDisch(aRate) * NBattSerie * NBattParall / 1000.0 : 0.0;
}

double TSysteme::CRateDisch(double aPower) const {
  const TSystemBatteryModel* b = BatteryModel();
  const int n = NBattSerie * NBattParall;
  return b && n > 0 ? b->CRateDisch(aPower / n * 1000.0) : 0.0;
}

double TSysteme::TempBatterie(double TAmb, int NoMois) const {
  switch (TypeTempBatt) {
    case 1: return TempBattRef;
    case 2: return NoMois >= 1 && NoMois <= 12 ? TempBattMois[NoMois] : TempBattRef;
    case 3: return TAmb;
    case 4: return (TempBattRef + TAmb) / 2.0;
    default: return TempBattRef;
  }
}

double TSysteme::VBatteries(double aIBatt, double aTBatt, double aSOCInst, double& bIEffL, double& bDVGass,
                            double& bIGass) const {
  const TSystemBatteryModel* b = BatteryModel();
  if (b == nullptr || NBattParall <= 0) return VNomBatt();
  bIGass /= NBattParall;
  const double v = b->VBattBlock(aIBatt / NBattParall, aTBatt, aSOCInst, bIEffL, bDVGass, bIGass);
  bIEffL *= NBattParall;
  bIGass *= NBattParall;
  bDVGass *= NBattSerie;
  return NBattSerie * v;
}

double TSysteme::GetSOCNextP(double aSOCBeg, double aPBatt, double aTBatt, double aDuration, double& bVBatt,
                             double& bIBatt) const {
  TSystemBatteryModel* b = BatteryModel();
  if (b == nullptr || NBattParall <= 0 || NBattSerie <= 0) return 0.8;
  double ib = aPBatt * 1000.0 / VNomBatt() / NBattParall;
  double ip = ib * NBattParall;
  double ieff = 0, dvg = 0, ig = 0;
  for (int pass = 0; pass < 2; ++pass) {
    const double v = NBattSerie * b->VBattBlock(ib, aTBatt, aSOCBeg, ieff, dvg, ig);
    ip = v > 1e-9 ? aPBatt * 1000.0 / v : 0.0;
    ib = ip / NBattParall;
  }
  const double igLast = ig;
  const double vStart = ip != 0.0 ? aPBatt * 1000.0 / ip : NBattSerie * b->VNomBattery();
  const double socEnd = b->GetSOCNextGlob(aSOCBeg, ib, aTBatt, ig, aDuration);
  bVBatt = NBattSerie * b->VBattBlock(ib, aTBatt, (aSOCBeg + socEnd) / 2.0, ieff, dvg, ig);
  bIBatt = ip;
  if (DebugTraceIsOn()) {
    const double capEff = b->CapacityEffGlob(ib, aTBatt);
    WriteLogMsg("SOCBeg = " + ReStrN(aSOCBeg * 100.0, 2) + " %\nSOCEnd = " + ReStrN(socEnd * 100.0, 2) +
                    " %\nTBatt = " + ReStrN(aTBatt, 1) + "\nIBatt = " + ReStrN(ib, 3) +
                    "\nLastDischCapacity = " + ReStrN(b->LastDischCapacity() * NBattParall, 1) + " Ah" +
                    "\nCapacityEff = " + ReStrN(capEff, 1) + " Ah\nNBattParall = " + std::to_string(NBattParall) +
                    "\nBalance = " + ReStrN((socEnd - aSOCBeg) * NBattParall * capEff * vStart / 1000.0, 3) +
                    " kW\nDuration = " + ReStrN(aDuration, 3) + " h\nPBatt = " + ReStrN(aPBatt, 3) +
                    " kW\nVBatt = " + ReStrN(vStart, 2) + " V\nIp = " + ReStrN(ip, 3) + " A\nIGass = " +
                    ReStrN(igLast * NBattParall, 3) + " A",
                "TSysteme", "GetSOCNextP", ltDev);
  }
  return socEnd;
}

double TSysteme::BatteryLifeTime() const {
  TSystemVariantLinks* links = Links();
  if (links == nullptr || !links->IsSimulationDone() || links->VarList() == nullptr) return -9999.0;
  TVarSimulList& vl = *links->VarList();
  // Results without states of wear (no battery was simulated) tell nothing of a lifetime; read as missing they
  // would count as a pack worn out in one year.
  if (!vl.Contains(viSOWCycl) && !vl.Contains(viSOWStat)) return -9999.0;
  double cCyc = vl.ValueN(viSOWCycl, 1, vaYear, uiNone, 1.0);
  double cSta = vl.ValueN(viSOWStat, 1, vaYear, uiNone, 1.0);
  if (const auto* infos = links->ResultsInfos()) {
    for (const std::string& line : *infos)
      if (line.rfind("BRE_", 0) == 0) {
        cCyc -= 1.0;
        cSta -= 1.0;
        break;
      }
  }
  const double w = std::max(SOWCyclesBeg - cCyc, SOWStaticBeg - cSta);
  // The hours simulated: the yearly sum of viTMeas (1 for every hour it holds), or, for a list without it, one
  // for every hour of the list's period, as if it held that variable (a list of no known period counts a year).
  double hours = 8760.0;
  if (vl.Contains(viTMeas))
    hours = vl.ValueN(viTMeas, 1, vaYear, uiNone, 1.0);
  else if (vl.DateBeg.Month != 0 && !TDateIsDefault(vl.DateBeg))
    hours = vl.NValHour();
  const double h = std::min(hours, 8760.0);
  if (h > 0.08 && w > 0.001) return (h / 8760.0) / w;
  return -9999.0;
}

double TSysteme::StoredEnergyCost(double aBattCost) const {
  TSystemVariantLinks* links = Links();
  if (links == nullptr) return -9999.0;
  // The price of one battery: the caller's, else that of the variant's economic evaluation.
  double cost = aBattCost > 1e-9 ? aBattCost : 0.0;
  if (cost <= 1e-9) cost = std::max(links->EcoBatteryUnitPrice(), 0.0);
  if (cost <= 1e-9 || !links->IsSimulationDone() || links->VarList() == nullptr) return -9999.0;
  const double total = cost * NBattSerie * NBattParall;
  const double life = BatteryLifeTime();
  const double e = links->VarList()->ValueN(viEBatDis, 1, vaYear, uikWh, 1.0);
  // An undefined lifetime (-9999) or no discharged energy gives no cost per kWh, never a negative or infinite one.
  if (life <= 0.0 || e <= 1e-9) return -9999.0;
  const double result = total / (e * life);
  // The developer's trace: logged always, shown in debug mode only.
  (void)ShowWarning("lBattDisch = " + ReStrN(e, 3) + "\r\nlBattDisch = " + ReStrN(e * life, 3) + "\r\nlLifeTime = " +
                        ReStrN(life, 3) + "\r\nlBattCost = " + ReStrN(total, 3) + "\r\nResult = " + ReStrN(result, 3),
                    "TSysteme.StoredEnergyCost");
  return result;
}

std::string TSysteme::CheckBatteryReplacement(const TDate& aDate) {
  if (aDate.Day != 4 || !(SOWCycles < 0.001 || SOWStatic < 0.001)) return {};
  std::string s = "On " + DateStr(aDate, ThreadGlobalVars().IsDateUS ? "mm/dd/yy" : "dd/mm/yy") + " : " +
                  T(SOWCycles < 0.001 ? "StateOfWearCycleLimit" : "StateOfWearAgingLimit", toCapital) + "\r\n" +
                  T("BatteryPackReplaced", toCapital);
  if (TSystemVariantLinks* links = Links())
    if (auto* infos = links->ResultsInfos()) infos->push_back("BRE_" + s);
  SOWCycles = 1.0;
  SOWStatic = 1.0;
  return s;
}

double TSysteme::DefineUniversalBatteryBlock() {
  TSystemBatteryModel* b = BatteryModel();
  if (!usesUniversalBattery() || BattVoltage_Syst <= 1.0 || b == nullptr || b->VNomCell() <= 0) return 0.0;
  const int n = RoundEven(BattVoltage_Syst / b->VNomCell());
  int nCellSerie;
  const bool lithium = IsLithium(b->BattTechnol());
  if (IsLeadAcid(b->BattTechnol())) {
    const int r = n % 6;
    nCellSerie = r == 3 ? 3 : 6;
    if (n <= 30 && BattCapacity_Syst > 500) nCellSerie = 1;
    NBattSerie = static_cast<int16_t>(n / nCellSerie);
    const double limit = nCellSerie == 3 ? 500.0 : nCellSerie == 6 ? 250.0 : 5000.0;
    NBattParall = static_cast<int16_t>(std::trunc(BattCapacity_Syst / limit) + 1);
  } else if (lithium) {
    if (n % 16 == 0) nCellSerie = 16;
    else if (n % 8 == 0) nCellSerie = 8;
    else if (n % 4 == 0) nCellSerie = 4;
    else if (n > 94) nCellSerie = 16;
    else {
      const int r16 = n % 16;
      if (r16 <= 3 || r16 >= 13) nCellSerie = 16;
      else {
        const int r8 = n % 8;
        nCellSerie = (r8 >= 3 && r8 <= 5) ? 4 : 8;
      }
    }
    NBattSerie = static_cast<int16_t>(n / nCellSerie);
    NBattParall = static_cast<int16_t>(std::max(1, RoundEven(BattCapacity_Syst / 100.0)));
  } else if (IsNiCd(static_cast<TBattTechnol>(b->BattTechnol()))) {
    // NiCd cells are made one by one, up to some 1500 Ah: cells in series, another string for each 1500 Ah. The
    // database's universal battery is a NiCd one and projects name it: left undefined, the pack would have no
    // voltage and such a system could never be run.
    nCellSerie = 1;
    NBattSerie = static_cast<int16_t>(n);
    NBattParall = static_cast<int16_t>(std::trunc(BattCapacity_Syst / 1500.0) + 1);
  } else {
    return 0.0;
  }
  UniversalCellSerie = nCellSerie;
  UniversalBlockCapacity = BattCapacity_Syst / NBattParall;
  // The universal block takes the layout found: its cells in series and its capacity per string.
  if (auto* block = dynamic_cast<TBattery*>(Batterie.get())) {
    block->NCellSerie = nCellSerie;
    block->NCellParall = 1;
    block->CapNomC10 = UniversalBlockCapacity;
    block->DataSheetCap = UniversalBlockCapacity;
    if (lithium) block->Category = nCellSerie == 1 ? bcElement : bcBatteryModule;
  }
  return NBattSerie * nCellSerie * b->VNomCell();
}

void TSysteme::SetSystem_To_UniversalBattery(int aMode) {
  if (!usesUniversalBattery() || BattVoltage_Syst <= 10.0 || BattCapacity_Syst <= 1.0) return;
  auto* block = dynamic_cast<TBattery*>(Batterie.get());
  const double energyBefore = block != nullptr ? block->StoredEnergy(1, 20) : 0.0;
  BattVoltage_Syst = DefineUniversalBatteryBlock();
  if (block == nullptr) return;
  block->ResInterne = block->ValDefault(bpResInterne);
  const double perKWh = GlobalParams().GetVal(IsLithium(block->BattTechnol) ? pi_LIWeight_kWhNom : pi_LAWeight_kWhNom, 0);
  if (!block->Commercial) block->Commercial = std::make_unique<TCommercial>(block);
  const double energy = block->StoredEnergy(1, 20);
  // Without a weight per kWh among the hidden parameters (the shipped ones give none) the block keeps the weight
  // per kWh of its database line: a weight of 0 would make the battery's own check refuse the pack.
  if (perKWh > 0)
    block->Commercial->Weight = perKWh * energy;
  else if (energyBefore > 1e-9)
    block->Commercial->Weight *= energy / energyBefore;
  block->IMaxCharge = block->ValDefault(bpIMaxCharge);
  block->IMaxDischarge = block->ValDefault(bpIMaxDisch);
  // The battery list shows the universal block as defined: its current element's keys take the block's voltage
  // and capacity. Only the loading and the dialogs (main thread) ask for it; a run (aMode 3) leaves the list alone.
  if (aMode != 3 && NBattSerie > 0 && NBattParall > 0) {
    if (TListeObjetsPV* list = DatabaseListOfType(pvBattery)) {
      const int no = list->NoObjet;
      if (no >= 1 && no <= list->Count())
        if (TSortObject* keys = list->SortObject(no)) {
          keys->VNom = BattVoltage_Syst / NBattSerie;
          keys->CapaNom = BattCapacity_Syst / NBattParall;
          list->FillCLBoxWithoutSorting();
        }
    }
  }
}

double TSysteme::GetIBattery(const TSubArray* /*aSubArray*/, double /*aELoad*/) const { return 0.0; }

// ---- Components ----

std::string TSysteme::ModifiedInvNames(const std::string& aFileName) {
  if (SameTextTrimmed(aFileName, "SMA_Tripower_STP_110_60_CORE2.OND")) return "SMA_Tripower_STP110_60_CORE2.OND";
  return aFileName;
}

tErrorRec TSysteme::ReadComponents() {
  const int count0 = ErrorList.Count();
  TSystemVariantLinks* links = Links();
  const TVersion version = GetVersion();
  const std::string folder = links != nullptr ? links->ProjectFolder() : std::string();
  // Older files named the controller on the system; it belongs to the first sub-array.
  if (links != nullptr && links->HasMainArray()) {
    auto move = [links](std::string& name, TDate& date) {
      if (TrimSpaces(name).empty() || !links->TakeOldControllerRef(name, date)) return;
      name.clear();
      date = kDefaultDate;
    };
    if (SystemType == stBattery && version.IsOlderThan(6, 4, 0)) move(NomFControllerOld, DateFControllerOld);
    if (SystemType == stPumping && version.IsOlderThan(6, 6, 0)) move(NomFPumpControlOld, DateFPumpControlOld);
  }
  if (links == nullptr || !links->ReadSubArrayComponents(SystemType, version, ErrorList))
    WriteLogMsg("TSysteme: lMain not yet defined", "TSysteme", "ReadComponents", ltDev);
  auto load = [this, &folder](tObjPVType kind, std::string& name, std::unique_ptr<TObjPV>& obj,
                              TErrorCode notDefined, TErrorCode invalid) {
    tErrorRec rec;
    if (TrimSpaces(name).empty()) {
      rec.SetError(notDefined);
    } else {
      const tErrorRec r = ReadComponentFile(kind, name, folder, obj);
      // A file that reads with a warning is used, as those of the sub-arrays.
      if (!r.HasNoFatalError()) rec = NotLoadedComponentRec(invalid, name, r);
      if (obj) obj->SetParentObj(this);
    }
    // The name is kept, as those of the sub-arrays (Settle, sub_array_components.cpp).
    if (rec.NotEmpty()) ErrorList.Add(rec);
    return rec.NotEmpty();
  };
  if (SystemType == stBattery || GetBit(kSysBitBattery))
    load(pvBattery, NomFBattery, Batterie, ebSYB_BatteryNotDefined, efSYS_InvalidBattery);
  if (GetBit(kSysBitBackUp)) {
    if (load(pvGenerator, NomFGenset, Generatrice, ebSYB_GensetNotDefined, efSYS_InvalidGenSet)) {
      SetBit(kSysBitBackUp, false);
    } else if (const auto* gen = dynamic_cast<const TGenerator*>(Generatrice.get())) {
      // The power used of the generator: its nominal power when none was given or more than it can give.
      if (PEffBackUp < 0.1 || PEffBackUp > gen->PNomGen) PEffBackUp = gen->PNomGen;
    }
  }
  if (SystemType == stPumping) load(pvPump, NomFPump, Pump, ebSYP_PumpNotDefined, efSYS_InvalidPump);
  if (links != nullptr && links->HasMainArray()) {
    links->ArrayAfterComponents(version);
    if (usesUniversalBattery()) SetSystem_To_UniversalBattery(1);
    if (SystemType == stBattery) SetSystem_to_Controllers();
    if (SystemType == stPumping) SetSystem_to_PmpControllers();
    links->AgeingAfterComponents();
  }
  tErrorRec result;
  if (ErrorList.Count() > count0) {
    result = ErrorList[count0];
    result.EContext = T("YouWillDefineInSystem");
    result.EFileName = T("ReadingPVArrayParams") + "  " + NomF;
    // One summary box per load; the box service shows it from the main thread whatever thread reads, and shows
    // nothing on the command line, where the summary goes to the log (and the console) instead.
    const std::string text = ErrorList.DispMessages(5, 3) + "\r\n\r\n" + result.EContext;
    if (RuntimeEnv().RunContext == rcCommandLine)
      WriteLogMsg(result.EFileName + ":\r\n" + text, "TSysteme", "ReadComponents", ltWarn);
    else
      (void)MessageBoxSafe(text, result.EFileName, kMbOK | kMbIconWarning);
  }
  return result;
}

}  // namespace tarvik
