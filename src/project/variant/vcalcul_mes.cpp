#include "project/variant/vcalcul_mes.h"

#include <algorithm>
#include <cmath>

#include "base/objects/tag_pv_object.h"
#include "meteo/meteo.h"
#include "project/project/project.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/object_utils.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/text/encoding.h"
#include "util/text/string_utils.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

constexpr double kDarkThreshold = 0.072;

TVarIdent SimulatedCounterpart(TVarIdent v) {
  if (v == viGlPMeas) return viGlobInc;
  if (v == viTArrMes) return viTArray;
  return v;
}

// The start of the period of aVarAcc holding aDate.
TDate PeriodStart(TDate d, tVarAcc aVarAcc) {
  d.Minute = 0;
  d.Second = 0;
  if (aVarAcc == vaDay || aVarAcc == vaMonth) d.Hour = 0;
  if (aVarAcc == vaMonth) d.Day = 1;
  return d;
}

int PeriodDiff(const TDate& aLast, const TDate& aFirst, tVarAcc aVarAcc) {
  switch (aVarAcc) {
    case vaHour: return TDateHourDiff(aLast, aFirst);
    case vaDay: return TDateDayDiff(aLast, aFirst);
    case vaMonth: return TDateMonthDiff(aLast, aFirst);
    default: return 0;
  }
}

bool DayBefore(const TDate& a, const TDate& b) {
  if (a.Year != b.Year) return TDateDayDiff(a, b) < 0;
  if (a.Month != b.Month) return a.Month < b.Month;
  return a.Day < b.Day;
}

// The block that older untagged files hold after the variant's own: the measured data's name, the number of
// comparisons, then the comparisons, each an object with its own header. A comparison that fails is not kept
// back from the others: its result is not kept, only the stream's state tells.
void ReadLegacyComparisons(TDOSStr& S, const TVersion& v, std::string& bNomDataMes,
                           std::vector<std::unique_ptr<TObjPV>>& bList) {
  if (S.IOError != 0) return;
  if (v.IsOlderThanOrEqualTo(2, 9, 9)) {
    // A short string: a length byte and room for 12 characters.
    if (S.Size() - S.Position() < 13) {
      S.IOError = kIOErrRead;
      return;
    }
    char raw[13];
    for (char& c : raw) c = static_cast<char>(S.ReadByte());
    const size_t len = std::min<size_t>(static_cast<uint8_t>(raw[0]), 12);
    bNomDataMes.clear();
    Append1252AsUtf8(std::string_view(raw + 1, len), bNomDataMes);
    bNomDataMes = TrimSpaces(bNomDataMes);
  } else {
    bNomDataMes = TrimSpaces(S.ReadLn(0, kStripSpaces));
  }
  if (S.Size() - S.Position() < 2) {
    S.IOError = kIOErrRead;
    return;
  }
  const int n = S.ReadByte();
  S.ReadByte();
  // The rest of the line, with its line feed.
  bool lineEnd = false;
  for (int k = 0; k < 20 && !lineEnd && S.Position() < S.Size(); ++k) lineEnd = S.ReadByte() == '\n';
  if (!lineEnd) {
    S.IOError = kIOErrRead;
    return;
  }
  for (int i = 0; i < n && S.IOError == 0; ++i) {
    auto c = std::make_unique<TCompareMes>();
    const tErrorRec r = c->Read(S);
    // Without a header of its own nothing was read: the list ends here.
    if (r.ErrCode == efIOE_UnrecognizedPVObject || r.ErrCode == ewIOF_EndOfList) {
      S.IOError = kIOErrRead;
      break;
    }
    bList.push_back(std::move(c));
  }
}

}  // namespace

TVCalculMes::TVCalculMes(std::shared_ptr<TProjet> aProjet) : TVCalcul(std::move(aProjet)) {
  ObjPVType = pvVCalculMes;
  Comment = NewObjName();
  if (Projet && !Projet->NomF.empty()) NomF = NewNomF();
}

TVCalculMes::~TVCalculMes() { CompareMesClearAll(); }

std::unique_ptr<TTaggedObject> TVCalculMes::NewInstance() const { return std::make_unique<TVCalculMes>(Projet); }

void TVCalculMes::AddOwnTagsAfter(const std::string& aTagName, TTagList& aList, bool) {
  const int32_t ind = aList.NSPIndent;
  if (aTagName == "DateCalcul") aList.AddNew<TTagString>("DataMeasFileName", &NomDataMes, ind);
  if (aTagName == "SimulPlots")
    aList.AddNew<TTagObjPVList>("CompareMesList", &CompareMesList, ind, 0x9000, this);
}

void TVCalculMes::CopyInst(const TObjPV& aSource) {
  if (const auto* mes = dynamic_cast<const TVCalculMes*>(&aSource)) {
    TVCalcul::CopyInst(aSource);
    NomDataMes = mes->NomDataMes;
    NoCompareMes = mes->NoCompareMes;
    CompareMesList.clear();
    for (const auto& c : mes->CompareMesList) {
      auto copy = std::make_unique<TCompareMes>();
      copy->CopyInst(*c);
      CompareMesList.push_back(std::move(copy));
    }
    return;
  }
  const auto* plain = dynamic_cast<const TVCalcul*>(&aSource);
  if (plain == nullptr) return;
  // The inputs of a plain variant, the receiver keeping its measured data, period, names and comparisons.
  const std::string comment = Comment, nomF = NomF;
  const TDate deb = DateDebS, fin = DateFinS;
  std::unique_ptr<TGeoSite> site = std::move(SiteSimul);
  std::unique_ptr<TMeteo> measured = std::move(MeteoSimul);
  SiteSimul = std::make_unique<TGeoSite>(this);
  MeteoSimul = std::make_unique<TMeteo>();
  TVCalcul::CopyInst(aSource);
  SiteSimul = std::move(site);
  MeteoSimul = std::move(measured);
  Comment = comment;
  NomF = nomF;
  DateDebS = DateDebSPrev = deb;
  DateFinS = DateFinSPrev = fin;
  // The source's results and tools do not describe the measured period.
  for (int bit : {kVCBitSimulDone, kVCBitBatchDefined, kVCBitBatchUsed, kVCBitP50P90, kVCBitP50P90EApp, kVCBitOptimScans})
    SetBit(bit, false);
  BatchSimul = TOpaqueBlock{};
  OptimizationScans = TOpaqueBlock{};
  ObjPVType = pvVCalculMes;
}

tErrorRec TVCalculMes::Read(TDOSStr& S) {
  CompareMesClearAll();
  tErrorRec rec = TVCalcul::Read(S);
  if (!DoFullRead) return rec;
  // Older untagged files: the comparisons follow the variant's block, which stops after the system when the
  // results are not read, or whose results could not be read (nothing after it is then where it is looked for).
  if (!UsesTags && ThreadGlobalVars().ReadVariantWithResults && rec.ErrCode == ecNone &&
      S.ErrorBuf.empty()) {
    ReadLegacyComparisons(S, GetVersion(), NomDataMes, CompareMesList);
    // A block cut short loses comparisons: said, not passed over.
    if (S.IOError != 0) {
      SetPendingIOResult(S.IOError);
      rec = IOResultToErrorRec(S.IOError, "TVCalculMes.Read", S.NomFich);
      S.IOError = 0;
    }
  }
  // The measured data are an object file of their own kind, named without folder: a name that carries one (or
  // climbs out of the folder) is reduced to its bare file name, so that a variant file cannot make this program
  // read any other file.
  const std::string name = NomFichSansChemin(TrimSpaces(NomDataMes));
  if (!name.empty() && name != "." && name != "..") {
    std::unique_ptr<TObjPV> obj;
    tErrorRec data = ReadObjetPV(pvDataMeas, name, obj);
    if (auto* meteo = dynamic_cast<TMeteo*>(obj.get())) {
      obj.release();
      MeteoSimul.reset(meteo);
    }
    const std::string quoted = "\"" + name + "\"";
    if (data.ErrCode == ebIOF_FileNotFound)
      data.EMessage = T("DataFileXXNotfoundInDirectory", {quoted});
    else if (data.HasErrorOrWarning())
      data.EMessage = T("ErrorWhileReadingXX", {quoted}) + " : \r\n" + data.EMessage;
    // An error of the variant's own file stays the one reported; the measured data's comes otherwise.
    if (rec.HasNoErrorOrWarning() && data.ErrCode != ecNone) rec = data;
    // Measured data that failed to read hold no period to align the variant on: its own dates stay.
    if (data.HasNoFatalError() && MeteoSimul) OnLoadDataMeas();
  }
  // Files of 3.3.9 and older kept their eliminations in the comparisons, in the older layout of the flags.
  if (GetVersion().IsOlderThanOrEqualTo(3, 3, 9)) OldFlagsToVariant();
  if (rec.ErrCode != ecNone) rec.EContext = "Simulation-Measured data Comparison version \"" + NomF + "\"";
  SetObjectLoaded();
  ToolBlocksSaved();
  return rec;
}

void TVCalculMes::TransferElim_DataMes_VCalcul() {
  TVarSimulList* measured = MeteoSimul ? MeteoSimul->VarMeteo.get() : nullptr;
  TVarSimul* from = measured != nullptr ? measured->VarSimulByIdent(viFlags) : nullptr;
  TVarSimul* to = VarList ? VarList->VarSimulByIdent(viFlags) : nullptr;
  // Developer lines reach the log in debug mode only: the display texts of the hourly variables are built then.
  if (RuntimeEnv().Debug) {
    const auto log = [](const std::string& aText) {
      WriteLogMsg(aText, "TVCalculMes", "TransferElim_DataMes_VCalcul", ltDev);
    };
    if (from != nullptr) log("DataMesFlags.DisplayStr = " + from->DisplayStr(0));
    if (to != nullptr) log("VarList[viFlags].DisplayStr = " + to->DisplayStr(0));
    log("VarList = " + PointerToStr(VarList.get()) + " Count = " + std::to_string(VarList ? VarList->Count() : 0));
    if (TVarSimul* glob = VarList ? VarList->VarSimulByIdent(viGlobHor) : nullptr)
      log("VarList[viGlobHor].DisplayStr = " + glob->DisplayStr(0));
  }
  if (from != nullptr && to != nullptr) to->MergeFlags(*from);
}

void TVCalculMes::RAZSimul() {
  CompareMesClearData();
  // The measured data and their site are this variant's own inputs: a reset does not replace them with the
  // project's meteo data and site, as it does for a plain variant (it would simulate over the wrong data and
  // compare with them).
  std::unique_ptr<TGeoSite> site = std::move(SiteSimul);
  std::unique_ptr<TMeteo> measured = std::move(MeteoSimul);
  SiteSimul = std::make_unique<TGeoSite>(this);
  MeteoSimul = std::make_unique<TMeteo>();
  TVCalcul::RAZSimul();
  SiteSimul = std::move(site);
  MeteoSimul = std::move(measured);
}

void TVCalculMes::CompareMesClearData() {
  for (auto& c : CompareMesList)
    if (auto* cm = dynamic_cast<TCompareMes*>(c.get())) cm->RAZData();
}

TCompareMes* TVCalculMes::CompareMes(int aNo) const {
  if (aNo < 1 || aNo > static_cast<int>(CompareMesList.size())) return nullptr;
  return dynamic_cast<TCompareMes*>(CompareMesList[static_cast<size_t>(aNo - 1)].get());
}

void TVCalculMes::OnLoadDataMeas() {
  if (!MeteoSimul) return;
  DateDebS = MeteoSimul->DateDebF;
  DateFinS = MeteoSimul->DateFinF;
  if (VarList) {
    VarList->DateBeg = DateDebS;
    VarList->DateEnd = DateFinS;
  }
  SiteSimul->CopyInst(MeteoSimul->SiteMet);
  if (VarList && VarList->Count() > 10) {
    if (!VarList->Contains(viFlags)) VarList->CreateAndAddVarSimul(viFlags, vaHour, vsMeas, smWord);
    TransferElim_DataMes_VCalcul();
  }
}

void TVCalculMes::VerifCompareMes() {
  const TVarSimulList* measured = MeteoSimul ? MeteoSimul->VarMeteo.get() : nullptr;
  for (size_t i = 0; i < CompareMesList.size();) {
    auto* c = dynamic_cast<TCompareMes*>(CompareMesList[i].get());
    if (c == nullptr || measured == nullptr || !measured->Contains(c->VarIdentC)) {
      CompareMesList.erase(CompareMesList.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    MeteoSimul->SetLimDates(c->DatesC[0], c->DatesC[1]);
    ++i;
  }
}

void TVCalculMes::DefaultCompareMes() {
  const TVarSimulList* measured = MeteoSimul ? MeteoSimul->VarMeteo.get() : nullptr;
  if (measured == nullptr) return;
  for (int n = 0; n < measured->Count(); ++n) {
    TVarSimul* var = measured->GetVarSimul(n);
    if (var == nullptr || var->VarIdent < viGlobInc) continue;
    bool present = false;
    for (const auto& o : CompareMesList)
      if (const auto* c = dynamic_cast<const TCompareMes*>(o.get()); c != nullptr && c->VarIdentC == var->VarIdent)
        present = true;
    if (present) continue;
    for (tVarAcc acc : {vaHour, vaDay}) {
      auto c = std::make_unique<TCompareMes>();
      c->VarIdentC = var->VarIdent;
      c->VarAccC = acc;
      c->Comment = var->Libelle(stNone, false, false) + " (" + T(acc == vaHour ? "HourlyValues" : "DailyValues") + ")";
      c->Conditions |= 1u << 2;
      c->DatesC = {MeteoSimul->DateDebF, MeteoSimul->DateFinF};
      CompareMesList.push_back(std::move(c));
      const TVarIdent v = var->VarIdent;
      if (var->VarAcc == vaHour && (v == viEArray || v == viE_Grid || v == viE_Avail || v == viE_User))
        NoCompareMes = static_cast<int32_t>(CompareMesList.size());
    }
  }
}

void TVCalculMes::CompareMesInit() {
  for (auto& o : CompareMesList) {
    auto* c = dynamic_cast<TCompareMes*>(o.get());
    if (c == nullptr) continue;
    const int periods = std::max(PeriodDiff(c->DatesC[1], c->DatesC[0], c->VarAccC) + 1, 0);
    c->DateMes.assign(static_cast<size_t>(periods), kDefaultDate);
    c->ValMes.assign(static_cast<size_t>(periods), 0.0);
    c->ValSimul.assign(static_cast<size_t>(periods), 0.0);
    c->Calcul &= ~1u;
    c->NValeurs = 0;
    c->NValAcc = 0;
  }
}

double TVCalculMes::MeasuredHour(TVarIdent aVarIdent, int aNoVal) const {
  const TVarSimulList* measured = MeteoSimul ? MeteoSimul->VarMeteo.get() : nullptr;
  const TVarSimul* var = measured != nullptr ? measured->VarSimulByIdent(aVarIdent) : nullptr;
  // Measured data read from their file hold their hours in words; made in memory, in singles.
  if (var == nullptr || aNoVal < 1 || aNoVal > var->NValHor) return 0.0;
  return var->GetValHorStored(aNoVal);
}

bool TVCalculMes::Accepts(int aNoCompareMes, const TCompareMes& c, int aNoVal, int h) const {
  TVarSimulList* sim = SimList();
  const int hL = static_cast<int>(std::lround(HLever));
  const int hC = static_cast<int>(std::lround(HCoucher));
  const TVarSimulList* measured = MeteoSimul ? MeteoSimul->VarMeteo.get() : nullptr;
  for (int bit = 0; bit < 32; ++bit) {
    if (((c.Conditions >> bit) & 1u) == 0) continue;
    bool reject = false;
    switch (bit) {
      case 0: reject = sim->GetValHSim(viGlobHor) < kDarkThreshold; break;
      case 1: reject = measured != nullptr && measured->Contains(viGlobInc) && MeasuredHour(viGlobInc, aNoVal) < kDarkThreshold; break;
      case 2: reject = sim->GetValHSim(viGlobInc) < kDarkThreshold; break;
      case 3: reject = h <= hL || h >= hC; break;
      case 4: reject = !(hL + 1 < h && h < hC - 1); break;
      case 5: reject = !(hL + 2 < h && h < hC - 2); break;
      case 6: reject = h <= 10 || h > 13; break;
      case 7: reject = h < 10 || h > 14; break;
      case 11: reject = sim->GetValHSim(viArrayON) < 0.99; break;
      case 23: reject = ElimCondSpeciale(aNoCompareMes); break;
      default: {
        if (bit >= 25 && bit <= 29) {
          // The measured data's flags of the comparison's period (hour or day) holding the hour; they are kept
          // as words, so they are read as such.
          const TVarSimul* flags = measured != nullptr ? measured->VarSimulByIdent(viFlags) : nullptr;
          int m = 0;
          if (flags != nullptr) {
            const int noVal2 = PeriodDiff(sim->DateSim, sim->DateBeg, c.VarAccC) + 1;
            m = c.VarAccC == vaHour || c.VarAccC == vaDay ? flags->GetFlags(noVal2, 2, c.VarAccC) : 0;
          }
          reject = ((m >> (bit - 25)) & 1) != 0;
        }
        break;
      }
    }
    if (reject) return false;
  }
  return true;
}

void TVCalculMes::CompareMesAccum() {
  TVarSimulList* sim = SimList();
  if (sim == nullptr) return;
  const TDate d = sim->DateSim;
  CompareMesMoyennes();
  const int noVal = TDateHourDiff(d, sim->DateBeg) + 1;
  for (int no = 1; no <= static_cast<int>(CompareMesList.size()); ++no) {
    TCompareMes* c = CompareMes(no);
    if (c == nullptr) continue;
    if (DayBefore(d, c->DatesC[0]) || DayBefore(c->DatesC[1], d)) continue;
    if (!Accepts(no, *c, noVal, d.Hour)) continue;
    if (c->NValAcc == 0) {
      if (static_cast<size_t>(c->NValeurs) >= c->DateMes.size()) continue;
      ++c->NValeurs;
      c->DateMes[static_cast<size_t>(c->NValeurs - 1)] = PeriodStart(d, c->VarAccC);
    }
    ++c->NValAcc;
    const TVarIdent s = SimulatedCounterpart(c->VarIdentC);
    const size_t last = static_cast<size_t>(c->NValeurs - 1);
    // Measured and simulated values are held in the same internal units (energies in MJ, whatever unit the file
    // gave them in): every variable is compared as it is, the grid energy as the array's.
    c->ValMes[last] += MeasuredHour(c->VarIdentC, noVal);
    c->ValSimul[last] += sim->Contains(s) ? sim->GetValHSim(s) : 0.0;
  }
}

void TVCalculMes::CompareMesMoyennes() {
  const TVarSimulList* sim = SimList();
  const TDate d = sim != nullptr ? sim->DateSim : kDefaultDate;
  for (auto& o : CompareMesList) {
    auto* c = dynamic_cast<TCompareMes*>(o.get());
    if (c == nullptr || c->NValeurs <= 0 || c->NValAcc <= 0) continue;
    const size_t last = static_cast<size_t>(c->NValeurs - 1);
    const TDate& start = c->DateMes[last];
    bool close = false;
    if (c->VarAccC == vaHour) close = true;
    else if (c->VarAccC == vaDay) close = TDateDayDiff(PeriodStart(d, vaDay), start) >= 1;
    else if (c->VarAccC == vaMonth) close = TDateMonthDiff(PeriodStart(d, vaMonth), start) >= 1;
    if (!close) continue;
    const tUnitVarType q = VarTypeOf(c->VarIdentC);
    if ((q == tUnitVarType::vtTemper || q == tUnitVarType::vtWindVel || q == tUnitVarType::vtVoltage) && (c->VarAccC == vaDay || c->VarAccC == vaMonth)) {
      c->ValMes[last] /= c->NValAcc;
      c->ValSimul[last] /= c->NValAcc;
    }
    c->NValAcc = 0;
  }
}

void TVCalculMes::CompareMesRunStart(TVarSimulList& aRunList) {
  fRunList = &aRunList;
  VerifCompareMes();
  DefaultCompareMes();
  CompareMesInit();
}

void TVCalculMes::CompareMesRunHour(double aHLever, double aHCoucher) {
  HLever = aHLever;
  HCoucher = aHCoucher;
  CompareMesAccum();
}

void TVCalculMes::CompareMesRunEnd(bool aSuccessful) {
  if (aSuccessful) CompareMesMoyennes();
  fRunList = nullptr;
}

bool RegisterVCalculMesClass() {
  return RegisterObjPVClass(pvVCalculMes, [] { return std::unique_ptr<TObjPV>(new TVCalculMes()); });
}

}  // namespace tarvik
