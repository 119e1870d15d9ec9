// The battery as one line of "BatteriesDB.csv" (and of battery lines exchanged with spreadsheets), the check of
// such lines, and the battery's description for the log.
#include <cmath>
#include <string>
#include <vector>

#include "components/storage/battery.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// NaN needs its own test: any comparison with NaN is false, so the distance to kBattUndef alone
// would let it through as a defined value.
bool IsUndefOrNaN(double v) { return std::isnan(v) || std::fabs(v - kBattUndef) < 1e-8; }

// ReStr at width 0; an undefined value gives an empty column.
std::string Num(double v, int nDec) { return IsUndefOrNaN(v) ? std::string() : ReStr(v, 0, static_cast<uint8_t>(nDec)); }

// Restores the thread's number settings when the line is done, whatever the path.
class TNumberSettingsGuard {
 public:
  // Saves the three settings on construction. ErrStr is not among them, so a change made to it
  // under the guard stays after the guard has gone.
  TNumberSettingsGuard() : fGv(ThreadGlobalVars()), fNA(fGv.NA_Val_Use), fVal(fGv.ValErrMessage), fMath(fGv.MathErrMessage) {}
  ~TNumberSettingsGuard() {
    fGv.NA_Val_Use = fNA;
    fGv.ValErrMessage = fVal;
    fGv.MathErrMessage = fMath;
  }
  // Copying is removed because a second guard would write the same saved values back a second
  // time, at a moment of its own.
  TNumberSettingsGuard(const TNumberSettingsGuard&) = delete;
  TNumberSettingsGuard& operator=(const TNumberSettingsGuard&) = delete;

 private:
  // Must stay declared before the saved values: members are initialised in declaration order, and
  // the other three are read through this reference.
  TGlobalVars& fGv;
  uint8_t fNA;
  int32_t fVal;
  uint32_t fMath;
};

}  // namespace

// Writes the columns in the order in which GetFromString reads them, by position and without
// names. A column added, dropped or moved here needs the same change there. Values that do not
// apply to the technology are left empty, but their separators are still written so that later
// columns keep their place.
std::string TBattery::SetToString() const {
  TNumberSettingsGuard guard;
  TGlobalVars& gv = ThreadGlobalVars();
  gv.NA_Val_Use = 1;
  const char sep = GetSeparCar();
  std::string out = Commercial->SetHeaderToString(sep);
  // Each text passes through ReplaceSeparCar first, since a separator inside a value would shift
  // all the columns after it.
  auto put = [&](const std::string& s) {
    out += ReplaceSeparCar(s, sep);
    out += sep;
  };
  // Voltage and capacities are stored per cell and written multiplied: VNomCell = 2 with a
  // multiplier of 6 gives 12.0. GetFromString divides by the same multipliers.
  const double mv = MultVoltage(false), mi = MultCurrent(false);
  const bool la = IsLeadAcid(BattTechnol), li = IsLithium(BattTechnol);
  put(BattTechnolStr(BattTechnol));
  put(BattCategoryStr(Category));
  put(Num(VNomCell * mv, 1));
  put(IntStr(NCellSerie));
  put(IntStr(NCellParall));
  // Block counts appear as a pair as soon as one of them exceeds 1. When both are left empty, the
  // reader brings them back to 1.
  const bool blocks = NBlockSerie > 1 || NBlockParall > 1;
  put(blocks ? IntStr(NBlockSerie) : std::string());
  put(blocks ? IntStr(NBlockParall) : std::string());
  put(Num(CapNomC10 * mi, 1));
  put(Num(CapNomC100 * mi, 1));
  const bool ds = DataSheetCap > 0;
  put(ds ? Num(DataSheetCap * mi, 1) : std::string());
  put(ds ? Num(DataSheetDischHours, 1) : std::string());
  put(Num(BattTempRef, 0));
  // Some columns use other units than the fields: 0.002 Ohm is written as 2.00 and an efficiency
  // of 0.97 as 97.0. The reader divides by 1000 and 100.
  put(Num(ResInterne * 1000, 2));
  put(Num(EfficI * 100, 1));
  // The X column tells the reader that the discharge-rate profile which follows was written with
  // CapNomC10 as its factor instead of 1, and must be brought back to a ratio.
  const bool absolute = la && ((Calcul >> kBattBitAbsCapaProfile) & 1u) != 0;
  put(absolute ? "X" : "");
  out += Capa_DischRate->SetToString(0, 3, 1, absolute ? CapNomC10 : 1);
  out += Capa_Temperature->SetToString(0, 3, 1, 1);
  put(li ? Num(VMaxCharge, 1) : std::string());
  put(li ? Num(VMinDischarge, 1) : std::string());
  put(li ? Num(IMaxCharge, 1) : std::string());
  put(li ? Num(IMaxDischarge, 1) : std::string());
  put(li ? Num(TempMinCharge, 1) : std::string());
  put(li ? Num(TempMinDisch, 1) : std::string());
  put(Num(VHalfSOC, 3));
  put(Num(AlphaSOC, 4));
  // A NiCd cell has no discharge-rate profile: its Peukert coefficient is what its capacity at other rates (and the
  // check of its C100) comes from, and is written as a lithium cell's is.
  put(!la ? Num(PeukertCoeff, 2) : std::string());
  put(li ? Num(ActivEResInt, 0) : std::string());
  put(Num(BattCoeffTemp, 2));
  put(Num(SOCLD, 2));
  put(Num(DVDech, 3));
  put(Num(SOCLG, 2));
  put(la ? Num(CVGass, 1) : std::string());
  put(la ? std::string() : Num(ResCorrAmpl, 3));
  put(la ? Num(VolH2Recomb, 3) : std::string());
  put(la ? Num(MEau, 3) : std::string());
  // Sixteen separators hold the place of the gassing shape, matching the sixteen fields that
  // GetFromString steps over for these technologies.
  if (la) out += DVGassShape->SetToString(3, 3, 1, 1);
  else out += std::string(16, sep);
  put(Num(ISelfDischRef * 1000, 2));
  out += SelfDisch_Temp->SetToString(0, 2, 1, 1);
  put(Num(DureeVie20, 1));
  out += NbCycleMax->SetToString(3, 0, 1, 1);
  put(BattCylCellStr(CylCellRef));
  out += Commercial->SetSizesToString(sep);
  // Five empty columns lie between sizes and remarks, and the reader skips the same five.
  out += std::string(5, sep);
  out += Commercial->SetRemarksToString(sep);
  return out;
}

// Reads one line in column order: the header through Commercial, the battery columns through the
// local pos, then sizes and remarks through Commercial again. Missing values take defaults along
// the way. Lesser faults are collected in ErrorList, and the closing VerifBattery call can turn
// them into the result.
tErrorRec TBattery::GetFromString(std::string_view strSource) {
  tErrorRec result;
  TNumberSettingsGuard guard;
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ValErrMessage = 0;
  gv.MathErrMessage &= ~(1u << 12);
  // Cleared first so that a number error left by earlier work is not blamed on this line.
  gv.ErrStr = 0;
  fPosC = 0;
  fCSVCar = gv.CSVCar;
  std::string contextNote, unrecNote;
  SetObjectLoaded();
  Commercial->SetParentObj(this);
  result = Commercial->GetHeaderFromString(strSource);
  // Taken after the header call rather than before it, so that a separator changed during that
  // call would be the one used below.
  const char sep = fCSVCar;
  std::string lineBuf(strSource);
  // Decimal commas can be converted only when the comma is not the separator, as "12,5" would
  // otherwise be two fields. The part already read is left as it is, so fPosC still points to the
  // same place.
  if (sep != ',') {
    const size_t head = static_cast<size_t>(std::max(fPosC, 0));
    if (head < lineBuf.size()) lineBuf = lineBuf.substr(0, head) + DecimalCommaToPoint(lineBuf.substr(head), false);
  }
  // Adds at most one number warning and one unrecognised-value warning. Each note keeps only the
  // last fault written to it. The second is cut at its first semicolon into the name of the item
  // and the text that was found.
  auto notes = [&]() {
    if (!contextNote.empty()) {
      tErrorRec r;
      r.SetError(ewGEN_InvalidNumFormat, {}, contextNote);
      ErrorList.Add(r);
    }
    if (!unrecNote.empty()) {
      const size_t semi = unrecNote.find(';');
      tErrorRec r;
      r.SetError(ewGEN_UnrecognizedVal, {}, unrecNote.substr(0, semi),
                 semi == std::string::npos ? std::string() : unrecNote.substr(semi + 1));
      ErrorList.Add(r);
    }
  };
  if (result.ErrCode == efGEN_InvalidClipBLine) {
    notes();
    return result;
  }
  const std::string_view line = lineBuf;
  int pos = fPosC;
  auto field = [&]() { return ExtractField(line, pos, sep); };
  auto real = [&]() { return ValR(TrimSpaces(field())); };
  // Called after a run of fields: a nonzero ErrStr marks the whole run as faulty, and clearing it
  // lets the next run be judged by itself.
  auto group = [&](const char* note) {
    if (gv.ErrStr != 0) contextNote = note;
    gv.ErrStr = 0;
  };
  Calcul = 0;
  if (SameStrOpt("Universal", NomF, soIgnoreCase | soContained)) Calcul |= 1u << kBattBitUniversal;

  const std::string techText = TrimSpaces(field());
  BattTechnol = StrToBattTechnol(techText);
  if (BattTechnol == btNone) unrecNote = "Battery techology; " + techText;
  const std::string catText = TrimSpaces(field());
  Category = StrToBattCategory(catText);
  if (!catText.empty() && Category == bcNone) unrecNote = "Battery category; " + catText;
  const double vNom = real();
  NCellSerie = ValInt(TrimSpaces(field()));
  NCellParall = ValInt(TrimSpaces(field()));
  NBlockSerie = ValInt(TrimSpaces(field()));
  NBlockParall = ValInt(TrimSpaces(field()));
  // The three reads happen from left to right, because each declarator is completed before the
  // next one starts. The order of the names is therefore the order of the columns.
  const double c10 = real(), c100 = real(), dsCap = real();
  DataSheetDischHours = real();
  BattTempRef = real();
  ResInterne = real() / 1000;
  EfficI = real() / 100;
  group("in main parameters");
  // Raising the counts to at least 1 also means that the NCellSerie < 1 check in VerifBattery
  // cannot fire for a line read here.
  NCellSerie = std::max(NCellSerie, 1);
  NCellParall = std::max(NCellParall, 1);
  NBlockSerie = std::max(NBlockSerie, 1);
  NBlockParall = std::max(NBlockParall, 1);
  // Depends on the raised count: one cell gives bcElement, more give bcBatteryModule, the same
  // pairing VerifBattery demands of lead-acid.
  if (Category == bcNone) Category = NCellSerie == 1 ? bcElement : bcBatteryModule;
  // The multipliers are asked for only once counts and category are settled, which is why voltage
  // and capacities waited in locals. A column of 12 with a multiplier of 6 gives a VNomCell of 2.
  const double mv = MultVoltage(false), mi = MultCurrent(false);
  VNomCell = vNom / mv;
  CapNomC10 = c10 / mi;
  CapNomC100 = c100 / mi;
  DataSheetCap = dsCap / mi;
  DataSheetDischAmps = DataSheetDischHours > 0 ? DataSheetCap / DataSheetDischHours : 0;
  // From here on a value below 1e-9 counts as missing. A reference temperature written as 0
  // therefore becomes the default, not zero degrees.
  if (BattTempRef < 1e-9) BattTempRef = ValDefault(bpTempRef);
  if (ResInterne < 1e-9) ResInterne = ValDefault(bpResInterne);
  if (EfficI < 1e-9) EfficI = ValDefault(bpEfficI);
  {
    std::string x = field();
    std::string t;
    for (char c : x)
      if (c != ' ') t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (t == "X") Calcul |= 1u << kBattBitAbsCapaProfile;
  }
  const bool la = IsLeadAcid(BattTechnol), li = IsLithium(BattTechnol);
  if (la) {
    Capa_DischRate->GetFromString(line, pos, sep, 389);
    group("in Discharge Rate profile");
    TProfile& p = *Capa_DischRate;
    // Written as a negated comparison so that NaN also counts as no profile and leads to the
    // default.
    if (!(std::fabs(p.P(1).Y) > 1e-9)) {
      SetDefaultCapaDischRate();
    } else if (((Calcul >> kBattBitAbsCapaProfile) & 1u) != 0) {
      const double c10p = p.Interpole(10, 1);
      if (c10p < 1e-9) {
        SetDefaultCapaDischRate();
      } else {
        // Divides by the profile's own value at 10 hours: 100 at 10 hours and 120 at 100 hours
        // become 1 and 1.2. The points were changed directly, so the profile has to be compiled
        // again before it is interpolated below.
        for (int32_t k = 1; k <= p.NPtsMax; ++k) p.P(k).Y /= c10p;
        tErrorRec r = p.CompileE(389, "Capa_DischRate");
        if (r.ErrCode != ecNone) ErrorList.Add(r);
      }
    }
    // A missing C10 is worked back from C100: 120 Ah with a ratio of 1.2 gives 100 Ah. C100 is
    // then recomputed in every case, so the profile prevails over the C100 column.
    if (CapNomC10 < 1e-9 && CapNomC100 > 1e-9) CapNomC10 = CapNomC100 / p.Interpole(100, 1);
    CapNomC100 = CapNomC10 * p.Interpole(100, 1);
  } else {
    // The twelve profile fields are still consumed, or every later column would be read from the
    // wrong place.
    for (int k = 0; k < 12; ++k) (void)field();
    Capa_DischRate->RAZTableC(Capa_DischRate->NPtsMax);
  }
  Capa_Temperature->GetFromString(line, pos, sep, 129);
  if (!(std::fabs(Capa_Temperature->P(1).Y) > 1e-9)) SetDefaultCapaTemper();
  // Drops number errors from the temperature profile, which would otherwise be reported under the
  // model parameters.
  gv.ErrStr = 0;
  VMaxCharge = real();
  VMinDischarge = real();
  IMaxCharge = real();
  IMaxDischarge = real();
  TempMinCharge = real();
  TempMinDisch = real();
  VHalfSOC = real();
  AlphaSOC = real();
  PeukertCoeff = real();
  ActivEResInt = real();
  BattCoeffTemp = real();
  SOCLD = real();
  DVDech = real();
  SOCLG = real();
  CVGass = real();
  ResCorrAmpl = real();
  VolH2Recomb = real();
  MEau = real();
  group("in Model parameters");
  if (VHalfSOC < 1e-9) VHalfSOC = ValDefault(bpVHalfSOC);
  if (AlphaSOC < 1e-9) AlphaSOC = ValDefault(bpAlphaSOC);
  if (PeukertCoeff < 1e-9) PeukertCoeff = ValDefault(bpPeukert);
  if (ActivEResInt < 1e-9) ActivEResInt = ValDefault(bpActiveERes);
  // The test is turned round because this coefficient is expected to be negative: -5 is kept,
  // while 0 or any positive number is replaced by the default.
  if (BattCoeffTemp > -1e-9) BattCoeffTemp = ValDefault(bpTempCoeff);
  if (SOCLD < 1e-9) SOCLD = ValDefault(bpSOCLDisch);
  if (DVDech < 1e-9) DVDech = ValDefault(bpDVDisch);
  if (SOCLG < 1e-9) SOCLG = ValDefault(bpSOCGass);
  if (CVGass < 1e-9) CVGass = ValDefault(bpGassCoeff);
  if (ResCorrAmpl < 1e-9) ResCorrAmpl = ValDefault(bpResIntAcoeff);
  // Comes after the defaults so that the CVGass just filled in does not remain on a lithium
  // battery.
  if (li) CVGass = VolH2Recomb = MEau = kBattNaN;
  if (la) {
    DVGassShape->GetFromString(line, pos, sep, 133);
    // A gassing shape starts at zero overvoltage (the default's own first point is (0.8, 0)): testing the first
    // point alone would replace every shape the line carries, the one this battery wrote included, so only a line
    // whose second point is zero as well (no shape) takes the default.
    if (!(std::fabs(DVGassShape->P(1).Y) > 1e-9) && !(std::fabs(DVGassShape->P(2).Y) > 1e-9)) SetDefaultDVGassShape();
  } else {
    for (int k = 0; k < 16; ++k) (void)field();
    DVGassShape->RAZTableC(DVGassShape->NPtsMax);
  }
  ISelfDischRef = real() / 1000;
  if (ISelfDischRef < 1e-9) ISelfDischRef = ValDefault(bpISelfDisch);
  SelfDisch_Temp->GetFromString(line, pos, sep, 133);
  if (!(std::fabs(SelfDisch_Temp->P(1).Y) > 1e-9)) SetDefaultSelDisch_Temp();
  DureeVie20 = real();
  if (DureeVie20 < 1e-9) DureeVie20 = ValDefault(bpLifeTime);
  NbCycleMax->GetFromString(line, pos, sep, 133);
  if (NbCycleMax->P(1).Y < 1e-9) SetDefaultNbCycleMax();
  // One or two points are not kept as a profile: it is rebuilt from the first point alone.
  if (NbCycleMax->NPtsEff <= 2) SetProfil_NBCycle(NbCycleMax->P(1).X, NbCycleMax->P(1).Y, 10);
  gv.ErrStr = 0;
  CylCellRef = StrToBattCylCell(TrimSpaces(field()));
  // The position is handed over to fPosC for the sizes, taken back to skip the five spare columns,
  // and handed over again for the remarks. Missing one of these steps would make the two sides
  // read from different places.
  fPosC = pos;
  {
    tErrorRec r = Commercial->GetSizesFromString(line);
    if (r.ErrCode != ecNone) ErrorList.Add(r);
  }
  pos = fPosC;
  for (int k = 0; k < 5; ++k) (void)field();
  fPosC = pos;
  {
    tErrorRec r = Commercial->GetRemarksFromString(line);
    if (r.ErrCode != ecNone) ErrorList.Add(r);
  }
  // Must precede the verification, which looks into ErrorList for these warnings when eoAddErr2 is
  // given.
  notes();
  LastDischCapacity = CapNomC10;
  if (result.HasNoErrorOrWarning()) result = VerifBattery({eoAddErr1, eoAddErr2}, ecNone);
  return result;
}

// aOptions is a set of bits: 1 for identity, 2 for parameters, 4, 8 and 16 for one profile each,
// 256 for a voltage table. The battery count, current and temperature arguments matter only with
// 256.
std::string TBattery::DisplayStr(int32_t aOptions, int32_t aNBatt, double aIBatt, double aTBatt) const {
  std::string s;
  const std::string nl = "\r\n";
  auto r = [](double v, int d) { return ReStr(v, 0, static_cast<uint8_t>(d)); };
  if (aOptions & 1) {
    s += "Manufacturer = " + Commercial->Manufacturer + ", Model = " + Commercial->Model + ", NomF = " + NomF + nl;
    s += "BattTechnol = " + BattTechnolStr(BattTechnol) + ", Category = " + BattCategoryStr(Category) +
         ", CylCellRef = " + BattCylCellStr(CylCellRef) + nl;
    s += "BattModeAff = " + BattModeAffStr(BattModeAff) + ", NCellSerie = " + IntStr(NCellSerie) +
         ", NCellParall = " + IntStr(NCellParall) + ", NBlockSerie = " + IntStr(NBlockSerie) +
         ", NBlockParall = " + IntStr(NBlockParall) + nl;
  }
  if (aOptions & 2) {
    s += "CapNomC10 = " + r(CapNomC10, 1) + " Ah," + "DataSheetCap = " + r(DataSheetCap, 1) + " Ah," +
         "DataSheetDischHours = " + r(DataSheetDischHours, 1) + " H, " + "Peukert = " + r(PeukertCoeff, 3) + nl;
    s += "VNomCell = " + r(VNomCell, 1) + " V, " + "VNomElemTechn = " + r(VNomElemTechn(BattTechnol), 3) + " V," + nl;
    s += "VHalfSOC = " + r(VHalfSOC, 2) + " V, " + "AlphaSOC = " + r(AlphaSOC, 2) + " V/SOC, " + nl;
    if (IsLeadAcid(BattTechnol))
      s += "SOCLD = " + r(SOCLD, 2) + ", " + "DVDech = " + r(DVDech, 1) + " V, " + "SOCLG = " + r(SOCLG, 2) + ", " +
           "CVGass = " + r(CVGass, 2) + " V, " + nl;
    s += "BattTempRef = " + r(BattTempRef, 3) + UName_DegC() + ", " + "BattCoeffTemp = " + r(BattCoeffTemp, 2) +
         " mV/°C, " + "ResInterne = " + r(ResInterne, 3) + " Ohm, " + "EfficI = " + r(EfficI, 3) + nl;
    if (IsLithium(BattTechnol)) {
      s += "VMaxCharge = " + r(VMaxCharge, 2) + " V, " + "VMinDischarge = " + r(VMinDischarge, 2) + " V per cell" + nl;
      s += "IMaxCharge = " + r(IMaxCharge, 2) + " A, " + "IMaxDischarge = " + r(IMaxDischarge, 2) + " A per cell" + nl;
      s += "TempMinCharge = " + r(TempMinCharge, 1) + UName_DegC() + ", " + "TempMinDisch = " + r(TempMinDisch, 1) +
           UName_DegC() + ", " + "ResCorrAcoeff = " + r(ResCorrAmpl, 1) + nl;
    }
    s += "StoredEnergy(DOD=100%) = " + r(StoredEnergy(1, 20), 0) + UName_kWh() + nl;
    s += "DureeVie20 = " + r(DureeVie20, 3) + ", Height=" + r(Commercial->Hauteur, 3) + ", Weight = " +
         r(Commercial->Weight, 3) + ", BattCylCellStr = " + BattCylCellStr(CylCellRef) + nl;
    if (!Commercial->Remarks.empty()) s += "Remark[0] = " + Commercial->Remarks[0] + nl;
  }
  auto prof = [&](const char* title, TProfile* p) {
    s += nl + title + nl + p->DisplayStr(0, 1, 3, 1, 1);
  };
  if (aOptions & 4) prof("Capacity f(Disch. rate)  profile", Capa_DischRate.get());
  if (aOptions & 8) prof("Capacity f(temperature)  profile", Capa_Temperature.get());
  if (aOptions & 16) prof("Vmax (gassing) f(Disch rate[H])  profile", VMaxCharge_Rate.get());
  if (aOptions & 256) {
    // VBattCell works per cell, so voltages are multiplied by the cells in series and by aNBatt.
    // The two current columns are printed as they come.
    const double n = static_cast<double>(NCellSerieTot()) * aNBatt;
    s += "Values for " + IntStr(aNBatt) + " batteries" + ", Ibatt = " + r(aIBatt, 1) + " A et TBatt = " +
         r(aTBatt, 0) + UName_DegC() + nl + "  SOC     VBatt     IEffL     IGass    DVGass";
    for (int i = 1; i <= 21; ++i) {
      // Runs from 0 to 1 in 21 rows. It is computed from i each time rather than added up, so
      // rounding does not accumulate towards the last row.
      const double soc = 0.05 * (i - 1);
      TBattVoltOutputs o;
      const double v = VBattCell(aIBatt, aTBatt, soc, &o);
      s += nl + ReStr(soc, 5, 3) + ReStr(n * v, 10, 3) + ReStr(o.IEfficLoss, 10, 3) + ReStr(o.IGass, 10, 3) +
           ReStr(n * o.DVGass, 10, 2);
    }
    s += nl;
  }
  return s;
}

// Treats each non-empty line as a battery and reports those with an error, a warning or an
// information. aSep only shapes the report, as GetFromString starts from the thread's own CSVCar.
// The summary must stay first and end with a line break, because CheckBatteriesFromClibB cuts it
// off there.
std::string CheckBatteriesFromText(const std::string& aText, char aSep) {
  std::vector<std::string> lines;
  SplitToStringList(&lines, aText, '\n');
  WriteLogMsg("IN: BatteryList.Count = " + std::to_string(lines.size()), "TBattery", "CheckBatteries IN", ltNorm);
  const std::string sep(1, aSep);
  std::string report;
  int found = 0;
  for (std::string& line : lines) {
    // Splitting at the line feed leaves the carriage return of a Windows line ending, which would
    // otherwise belong to the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    // A new battery for each line keeps values and ErrorList entries of one line from reaching the
    // next.
    TBattery b;
    (void)b.GetFromString(line);
    const tErrorRec rec = b.VerifBattery({eoAddErr1, eoAddErr2}, ecNone);
    if (!rec.HasErrorOrWarning() && !rec.HasInfo()) continue;
    ++found;
    const std::string name = b.Commercial->Manufacturer + sep + " " + b.Commercial->Model;
    WriteLogMsg(name + "\r\n  " + rec.EMessage, "TBattery", "CheckModules E", ltNorm);
    std::string message = rec.EMessage;
    // Only the first two lines of a message are kept. The second goes on a row of its own behind
    // two separators, which places it under the message column.
    if (message.find('\n') != std::string::npos) {
      std::vector<std::string> parts;
      SplitToStringList(&parts, message, '\n');
      message = parts[0] + "\r\n" + sep + sep + (parts.size() > 1 ? parts[1] : std::string());
    }
    // Without its carriage returns, a break inside a message is a bare line feed, while each
    // report entry ends with both characters.
    std::string clean;
    for (char c : message)
      if (c != '\r') clean += c;
    report += name + sep + clean + "\r\n";
  }
  const std::string summary = std::to_string(lines.size()) + " batteries analyzed, " + std::to_string(found) +
                              " errors or infos found.";
  return summary + "\r\n\n" + report;
}

std::string TBattery::CheckBatteriesFromClibB() {
  // The clipboard is read, not emptied: the user's lines stay there until the report replaces them.
  const std::string clip = ReadFromClipB(0, false);
  // The text must have at least 100 characters and start with "BTR_"; searching backwards from
  // position 0 can match only at the very start. On refusal the clipboard keeps its content and
  // the result is empty.
  if (clip.size() < 100 || clip.rfind("BTR_", 0) != 0) {
    tErrorRec refused;
    refused.SetError(efGEN_InvalidClipBLine, {}, "BTR_");
    MessageBoxSafe(refused.EMessage, T("Error", toCapital), kMbOK | kMbIconWarning);
    return {};
  }
  const std::string text = CheckBatteriesFromText(clip, fCSVCar);
  const size_t cut = text.find("\r\n");
  std::string summary = text.substr(0, cut);
  // The leading space matters: in "10 errors" the zero follows a 1, so only a true count of zero
  // matches.
  const bool any = summary.find(" 0 errors") == std::string::npos;
  MessageBoxSafe(summary + (any ? "\r\n\nYou can get the results in the clipboard or the Logs" : ""),
                 "Batteries check", kMbOK | kMbIconInformation);
  WriteToClipB(text, 8196);
  return text;
}

}  // namespace tarvik
