// The stand-alone controller as one line of "ControllersDB.csv", and its description for the log.
#include <cmath>
#include <string>
#include <vector>

#include "components/storage/battery.h"
#include "components/converters/sub_array_view.h"
#include "components/storage/sa_controller.h"
#include "components/storage/storage_views.h"
#include "util/core/global_vars.h"
#include "util/tags/enum_labels.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// NaN needs its own test, because a comparison with it is false and it would otherwise be written
// as a number.
bool IsUndef(double v) { return std::isnan(v) || std::fabs(v + 9999) < 1e-6; }
// An undefined value becomes an empty column, which realNA in GetFromString turns back into -9999.
std::string Num(double v, int nDec) { return IsUndef(v) ? std::string() : ReStr(v, 0, static_cast<uint8_t>(nDec)); }
// The letter may stand anywhere in the text and in either case, so "Y", "yes" and "Y (option)" all
// count.
bool HasY(std::string_view s) { return SameStrOpt("Y", s, soIgnoreCase | soContained); }
bool Has(std::string_view s, std::string_view what) { return SameStrOpt(what, s, soIgnoreCase | soContained); }
std::string YN(bool b) { return b ? "Y" : "N"; }

// Saves two settings of the current thread and puts them back when the scope ends, including on
// the early return of GetFromString. Copying is forbidden because a copy would restore them a
// second time. ErrStr is not covered and keeps what the reading left in it.
class TSettingsGuard {
 public:
  TSettingsGuard() : fGv(ThreadGlobalVars()), fNA(fGv.NA_Val_Use), fVal(fGv.ValErrMessage) {}
  ~TSettingsGuard() {
    fGv.NA_Val_Use = fNA;
    fGv.ValErrMessage = fVal;
  }
  TSettingsGuard(const TSettingsGuard&) = delete;
  TSettingsGuard& operator=(const TSettingsGuard&) = delete;

 private:
  TGlobalVars& fGv;
  uint8_t fNA;
  int32_t fVal;
};

// Each pair takes two columns, power and efficiency, so these are 14 of the 31 converter columns.
// The writer and the reader both loop on this constant; changing it also means changing the 31 and
// 32 used for a line without a converter.
constexpr int kProfilePairs = 7;

}  // namespace

// The order of the columns is a contract with GetFromString, which reads by position and not by
// name: a column added, dropped or moved here must be changed there too. The pump controller's
// line differs in a few places, each guarded by sa.
std::string TSAController::SetToString() const {
  TSettingsGuard guard;
  ThreadGlobalVars().NA_Val_Use = 5;
  const char sep = GetSeparCar();
  std::string out;
  // Separators inside a text are replaced before it is appended, since one left in would shift the
  // columns after it.
  auto put = [&](const std::string& s) {
    out += ReplaceSeparCar(s, sep);
    out += sep;
  };
  const bool sa = ObjPVType == pvRegulator;
  // The header is appended directly and not through put, which would replace the separators
  // between its own fields.
  if (sa) out += Commercial->SetHeaderToString(sep);
  put(RegTechnol == rtNone ? std::string() : RegTechnolStr(RegTechnol));
  put(RegDisplay == rdNone ? std::string() : RegDisplayStr(RegDisplay));
  put(isMPPT() ? "MPPT" : isDCDC() ? "DCDC" : "");
  if (sa) put(YN(HasLoadControl()));
  put(YN(HasBackUpControl()));
  put(YN(VNomSwich));
  put(Num(VNomAssocBatt[0], 1));
  put(Num(VNomAssocBatt[1], 1));
  put(Num(IMax_ChargeSpec, 1));
  // "N/A" tells a current that does not apply from one left blank, but both are read back as
  // -9999.
  put(HasLoadControl() ? Num(IMax_DischSpec, 1) : "N/A");
  put(HasBackUpControl() ? Num(IMax_BackUpSpec, 1) : "N/A");
  // In mA; an undefined current stays an empty column (scaled, it would be written as -9999000).
  put(IsUndef(SelfCurrentCh) ? std::string() : Num(SelfCurrentCh * 1000, 1));
  put(IsUndef(SelfCurrentN) ? std::string() : Num(SelfCurrentN * 1000, 1));
  put(YN(HasAdjustableThresholds()));
  put(UsesSOCThresholds() ? "SOC" : "Voltage");
  put(SpecSOCThresholds() ? "SOC" : "Voltage");
  // The loop needs the six thresholds to be consecutive in TThreshIndex, and the reader walks them
  // in the same order. The form written in the column just before decides whether these numbers
  // are states of charge or voltages.
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    put(Num(SpecSOCThresholds() ? SOCAt(t) : VRefAt(t), 3));
  }
  if (sa) {
    put(YN(ControlsLABattery()));
    put(YN(ControlsLIBattery()));
  }
  put(BattTechnolStr(BattTechnol));
  put(IntStr(NBattElemR));
  put(Num(VNomAssocElem, 1));
  put(CorrTempModeStr(CorrTempMode));
  put(Num(RegCoeffTemp, 1));
  put(Num(RegTempBRef, 3));
  const TConverter* c = Converter.get();
  if (c != nullptr && HasConverter()) {
    put(Num(c->PThresh, 1));
    // A fixed-voltage converter's one input voltage (the one its dialog edits) stands in the first voltage column.
    put(Num(c->ModeOper == cvDCDC && c->VmppNom >= 1 ? c->VmppNom : c->VMppMin, 0));
    put(Num(c->VMPPMax, 0));
    put(Num(c->VAbsMax, 0));
    put(Num(c->INomDC, 1));
    put(Num(c->IMaxDC, 1));
    put(Num(c->PNomConv, 2));
    if (!sa) put(Num(c->VOutConv, 0));
    // No output voltage limit (a file's converter holds 0 for it, a database line nothing) is an empty column.
    put(c->VOutMin > 0 ? Num(c->VOutMin, 1) : std::string());
    put(c->VOutMax > 0 ? Num(c->VOutMax, 1) : std::string());
    put(Num(c->INomAC, 1));
    put(Num(c->IMaxAC, 1));
    // The reader looks only for "Lim" and "Cut" in these words, so they can be reworded as long as
    // those letters remain.
    auto lim = [](tConvertLim l) { return l == clLim ? "Limitation" : l == clCut ? "Cut" : ""; };
    put(lim(c->CompPMax));
    put(lim(c->CompVMax));
    put(UsesProfilAuto() ? "X" : "");
    put(Num(UsesProfilAuto() ? c->EfficMax : c->GetMaxEfficiency(0), 2));
    put(Num(UsesProfilAuto() ? c->EfficEuro : c->GetEurEfficiency(0), 2));
    // A figure above 90 in this third column makes the reader set kRegBitConvOption again and take
    // it as EfficEuro; the 0 written otherwise leaves the option alone.
    put(Num(UsesProfilAuto() && Bit(kRegBitConvOption) ? c->EfficEuro : 0, 2));
    const TProfile* p = c->ProfilPIO;
    // Point 1 is left out because the reader rebuilds it from PThresh with zero output. A point
    // holds input and output power in W, written as kW and percent: 1000 W in and 950 W out give
    // 1.000 and 95.00. With an automatic profile the pairs stay empty.
    for (int k = 2; k <= kProfilePairs + 1; ++k) {
      if (!UsesProfilAuto() && p != nullptr && p->NPtsEff >= k && p->P(k).X > 1e-9) {
        put(ReStr(p->P(k).X / 1000, 0, 3));
        put(ReStr(p->P(k).Y / p->P(k).X * 100, 0, 2));
      } else {
        put("");
        put("");
      }
    }
  } else {
    // One separator for each column of the block above: 7 up to the nominal power, 4 for output
    // voltage limits and AC currents, 2 limit modes, 4 for the efficiencies and 14 for the curve
    // make 31. The pump controller adds VOutConv.
    out += std::string(sa ? 31 : 32, sep);
  }
  // Sizes are held in metres and written in millimetres, 0.2 as 200; the reader divides by 1000.
  put(Num(Commercial->Hauteur * 1000, 0));
  put(Num(Commercial->Largeur * 1000, 0));
  put(Num(Commercial->Profondeur * 1000, 0));
  put(Num(Commercial->Weight, 1));
  put(Commercial->AddRemarksToString());
  // The last field, so no separator follows it.
  out += ReplaceSeparCar(Commercial->Comment, sep);
  return out;
}

// Reads the columns strictly in the order SetToString writes them, as each call to field moves pos
// forward. Several steps rest on earlier ones: the converter mode decides whether the converter
// block is read or skipped, the SOC flags how the thresholds are stored, and the battery
// technology which defaults and cell voltage apply. Reading problems are collected, put in the
// error list at the end and then picked up by VerifController.
tErrorRec TSAController::GetFromString(std::string_view strSource) {
  tErrorRec result;
  TSettingsGuard guard;
  TGlobalVars& gv = ThreadGlobalVars();
  gv.NA_Val_Use = 0;
  gv.ValErrMessage = 0;
  gv.ErrStr = 0;
  std::string contextNote, unrecNote;
  const bool sa = ObjPVType == pvRegulator;
  // For the stand-alone type, position and separator are set here and the header is read first.
  // For the other type, fPosC and fCSVCar are used as they stand, so they must already fit
  // strSource.
  if (sa) {
    Calcul &= 1u;
    SetObjectLoaded();
    fPosC = 0;
    fCSVCar = gv.CSVCar;
    Commercial->SetParentObj(this);
    result = Commercial->GetHeaderFromString(strSource);
  }
  const char sep = fCSVCar;
  std::string lineBuf(strSource);
  if (sep != ',') {
    // Decimal commas are changed only behind the header, so "12,5" becomes "12.5" while names
    // before fPosC keep their commas and the position stays valid. With a comma as separator this
    // cannot be done, as it would join columns.
    const size_t head = static_cast<size_t>(std::max(fPosC, 0));
    if (head < lineBuf.size()) lineBuf = lineBuf.substr(0, head) + DecimalCommaToPoint(lineBuf.substr(head), false);
  }
  // The text before the semicolon names the column and the rest is the value found: "Display; abc"
  // gives "Display" and " abc". Each string holds one note, so the last problem of its kind is the
  // one reported.
  auto notes = [&]() {
    if (!contextNote.empty()) ErrorList.Add(ewGEN_InvalidNumFormat, {}, contextNote);
    if (!unrecNote.empty()) {
      const size_t semi = unrecNote.find(';');
      ErrorList.Add(ewGEN_UnrecognizedVal, {}, unrecNote.substr(0, semi),
                    semi == std::string::npos ? std::string() : unrecNote.substr(semi + 1));
    }
  };
  // Nothing after the header is read from such a line, and the controller keeps its other values.
  if (result.ErrCode == efGEN_InvalidClipBLine) return result;
  if (sa) {
    for (const char* u : {"Universal_Controller_LA_Direct.RLT", "Universal_Controller_LA_MPPT.RLT",
                          "Universal_Controller_LA_DCDC.RLT"})
      if (SameStrOpt(u, NomF, soIgnoreCase)) SetBit(kRegBitUniversal, true);
  }
  const std::string_view line = lineBuf;
  int pos = fPosC;
  auto field = [&]() { return TrimSpaces(ExtractField(line, pos, sep)); };
  auto real = [&]() { return ValR(field()); };
  // Closes a group of columns: if a number in it failed, the group is named for the message, and
  // the counter is cleared so that the fault is not blamed on the next group.
  auto group = [&](const char* note) {
    if (gv.ErrStr != 0) contextNote = note;
    gv.ErrStr = 0;
  };
  // Columns 8 to 15.
  const std::string tech = field();
  RegTechnol = RegTechnolFromText(tech);
  if (!tech.empty() && RegTechnol == rtNone) unrecNote = "Technology; " + tech;
  const std::string disp = field();
  RegDisplay = RegDisplayFromText(disp);
  if (!disp.empty() && RegDisplay == rdNone) unrecNote = "Display; " + disp;
  const std::string conv = field();
  SetMPPT(Has(conv, "MPPT"));
  SetDCDC(Has(conv, "DCDC"));
  if (!conv.empty() && !HasConverter()) unrecNote = "Converter Mode; " + conv;
  if (sa) SetBit(kRegBitLoadControl, HasY(field()));
  else SetBit(kRegBitLoadControl, true);
  SetBit(kRegBitBackUpControl, HasY(field()));
  VNomSwich = HasY(field());
  VNomAssocBatt[0] = real();
  VNomAssocBatt[1] = real();
  // Without a voltage switch there is no second nominal voltage, whatever the column holds.
  if (!VNomSwich) VNomAssocBatt[1] = 0;
  // Columns 16 to 20: an empty field is "not given".
  gv.NA_Val_Use = 16;
  auto realNA = [&]() {
    const std::string f = field();
    // Empty and "N/A" are caught before ValR, so they neither count as a faulty number nor end up
    // as a current of 0.
    return (f.empty() || SameStrOpt("N/A", f, soIgnoreCase)) ? -9999.0 : ValR(f);
  };
  IMax_ChargeSpec = realNA();
  IMax_DischSpec = realNA();
  IMax_BackUpSpec = realNA();
  const double scCh = realNA(), scN = realNA();
  // The columns are in mA and the fields in A: 5 becomes 0.005. The undefined mark is passed on
  // unscaled, since -9.999 would no longer be recognised by IsUndef.
  SelfCurrentCh = IsUndef(scCh) ? -9999 : scCh / 1000;
  SelfCurrentN = IsUndef(scN) ? -9999 : scN / 1000;
  gv.NA_Val_Use = 0;
  if (!HasLoadControl()) IMax_DischOper = -9999;
  if (!HasBackUpControl()) IMax_BackUpOper = -9999;
  group("when reading electrical characteristics");
  // Columns 21 to 29.
  SetBit(kRegBitAdjustable, HasY(field()));
  // Blanks are dropped before the comparison, and an empty column counts as SOC.
  auto socMode = [&]() {
    std::string f;
    for (char c : field())
      if (c != ' ') f += c;
    return f.empty() || Has(f, "SOC");
  };
  SetBit(kRegBitUsesSOC, socMode());
  SetBit(kRegBitSpecSOC, socMode());
  for (int k = thChDecl; k <= thBkUpDecl; ++k) {
    const auto t = static_cast<TThreshIndex>(k);
    if (SpecSOCThresholds()) SOCAt(t) = real();
    else VRefAt(t) = real();
  }
  // Only the charging pair decides whether the thresholds of the line are believable. As SOC, 0.90
  // and 0.75 are kept, while 0.60 for SOCChDecl is below 0.7 and marks the set for replacement by
  // defaults.
  const bool plausible = SpecSOCThresholds()
                             ? (SOCChDecl >= 0.7 && SOCChDecl <= 0.999 && SOCChEncl >= 0.3 && SOCChEncl <= 0.95)
                             : (VChDeclRef >= 2.1 && VChDeclRef <= 2.7 && VChEnclRef >= 2.0 && VChEnclRef <= 2.5);
  SetBit(kRegBitDefaultThresh, !plausible);
  group("in the \"Control thresholds\" group");
  // Columns 30 to 37.
  if (sa) {
    SetBit(kRegBitLABattery, HasY(field()));
    SetBit(kRegBitLIBattery, HasY(field()));
  }
  BattTechnol = StrToBattTechnol(field());
  // Done here and not right after the thresholds, because the defaults depend on the technology
  // read just before.
  if (AreDefaultThresholds()) (void)SetDefaultThresholds(BattTechnol);
  NBattElemR = ValInt(field());
  VNomAssocElem = real();
  {
    const std::string ct = field();
    // The column holds the mode without its "ct" prefix, which is put back for the lookup.
    // Spellings of "no correction" that the lookup does not find are caught next, and other text
    // gives ctNone.
    const int ord = EnumTypeInfo<tCorrTempMode>().Ordinal("ct" + ct);
    if (ord >= 0) CorrTempMode = static_cast<tCorrTempMode>(ord);
    else if (Has(ct, "No_Corr") || Has(ct, "No Corr")) CorrTempMode = ctNoCorrTemp;
    else CorrTempMode = ctNone;
  }
  RegCoeffTemp = real();
  RegTempBRef = real();
  // A count of 0 stands for "from the voltage": the nominal voltage over the cell voltage of the technology
  // (2 V for lead-acid, 3.2 V for an LFP cell...), not always over 2 V.
  // A voltage no battery can have (a damaged line) leaves the count undetermined and is reported on the line,
  // rather than overflowing the integer.
  if (NBattElemR == 0) {
    // For example, 24 V with 2 V cells gives 12 cells. A negative answer leaves the count at 0 and
    // is counted as a reading error of this group.
    const int32_t n = CellsForVoltage(VNomAssocBatt[0], BattTechnol);
    if (n >= 0) NBattElemR = n;
    else ++gv.ErrStr;
  }
  group("in the \"Associated battery\" group");
  // Columns 38 to 68.
  if (HasConverter()) {
    // An existing converter is reset and filled again, so that nothing from a line read before
    // stays in it.
    if (Converter) {
      Converter->InitInst(0);
      Converter->INomDC = 0;
    } else {
      Converter = std::make_unique<TConverter>(this);
    }
    TConverter& c = *Converter;
    c.PThresh = real();
    gv.NA_Val_Use = 16;
    c.VMppMin = realNA();
    c.VMPPMax = realNA();
    c.VAbsMax = realNA();
    c.INomDC = realNA();
    c.IMaxDC = realNA();
    // A DC current of 0 is none given, as the converter's file reads it (written 0 and read back undefined, the
    // line written again lost the column).
    for (double* i : {&c.INomDC, &c.IMaxDC})
      if (std::fabs(*i) < 1e-9) *i = kConvUndef;
    c.PNomConv = realNA();
    c.PMaxOUT = c.PNomConv;
    if (!sa) {
      c.VOutConv = realNA();
      if (c.VOutConv < 1e-9) c.VOutConv = -9999;
    }
    c.VOutMin = realNA();
    c.VOutMax = realNA();
    c.INomAC = realNA();
    c.IMaxAC = realNA();
    gv.NA_Val_Use = 0;
    // A stand-alone controller has no column for the output voltage; it follows from the battery,
    // which is why the battery group has to be read before.
    if (sa && NElemBatterie() > 0) c.VOutConv = VNomBattery(BattTechnol);
    c.ModeOper = isMPPT() ? cvMPPT : cvDCDC;
    // The first voltage column of a fixed-voltage converter is its operating voltage, which the run's check of
    // the converter and its power model read.
    if (c.ModeOper == cvDCDC && c.VMppMin >= 1) c.VmppNom = c.VMppMin;
    auto lim = [&](const std::string& f) { return Has(f, "Lim") ? clLim : Has(f, "Cut") ? clCut : clNone; };
    c.CompPMax = lim(field());
    c.CompVMax = lim(field());
    group("in the \"Power Converter IN/OUT\" group");
    const std::string autoP = field();
    SetBit(kRegBitProfilAuto, Has(autoP, "X") || Has(autoP, "Y"));
    c.EfficMax = real();
    c.EfficEuro = real();
    const double userEuro = real();
    if (userEuro > 90) {
      c.EfficEuro = userEuro;
      SetBit(kRegBitConvOption, true);
    }
    group(" in the \"Efficiencies\" group");
    (void)c.SetProfil(c.PThresh);
    TProfile* prof = c.ProfilPIO;
    // The curve starts at the threshold power with no output. The pairs follow as input power in W
    // and output power: 1 kW at 95 % becomes the point 1000, 950. Pairs with zero power are unused
    // columns and are skipped.
    if (prof != nullptr) {
      prof->RAZTableC(11);
      prof->AddPoint(c.PThresh, 0);
    }
    for (int k = 0; k < kProfilePairs; ++k) {
      const double p = real() * 1000;
      const double eta = real();
      if (prof != nullptr && p > 1e-9) prof->AddPoint(p, p * eta / 100);
    }
    group("in the \"Efficiency curve\" group");
    if (!UsesProfilAuto() && prof != nullptr) {
      (void)prof->Compile(kPrfOptSortUnique);
      // A curve that fails its check is given up for the automatic profile, built below from the
      // maximum and European efficiencies of the line. With a good curve, these two figures are
      // recomputed from it and replace those of the columns.
      const tErrorRec pr = c.VerifEfficProfile(0);
      if (pr.HasErrorOrWarning()) {
        SetBit(kRegBitProfilAuto, true);
      } else {
        c.EfficMax = c.GetMaxEfficiency(0);
        c.EfficEuro = c.GetEurEfficiency(0);
      }
    }
    if (UsesProfilAuto()) {
      // The threshold is raised to at least five times the PNomConv figure: with PNomConv 2, a
      // PThresh of 3 becomes 10. An undefined PNomConv of -9999 gives a negative product and
      // leaves it as it is.
      c.PThresh = std::max(c.PThresh, 5 * c.PNomConv);
      const double savedP = c.PNomConv, savedT = c.PThresh;
      // The profile needs a positive power, so 1 and 10 serve while it is built. The saved values
      // are put back whether or not it succeeds.
      if (c.PNomConv < 1e-9) {
        c.PNomConv = 1;
        c.PThresh = 10;
      }
      const tErrorRec ar = c.SetAutoProfile(0, false);
      c.PNomConv = savedP;
      c.PThresh = savedT;
      if (ar.HasErrorOrWarning()) {
        SetBit(kRegBitProfilAuto, false);
        if (result.HasNoErrorOrWarning()) result.SetError(efINV_Profil_UserEffSimple_Err);
      }
    }
  } else {
    // The columns of a converter the line has not: the pump controller's block holds the output voltage too, and
    // its writer leaves it empty with the others (skipping one fewer put the sizes, weight and remarks a column
    // late).
    for (int k = 0; k < (sa ? 31 : 32); ++k) (void)field();
  }
  // Columns 69 to 74.
  Commercial->Hauteur = real() / 1000;
  Commercial->Largeur = real() / 1000;
  Commercial->Profondeur = real() / 1000;
  Commercial->Weight = real();
  group("in the \"Mechanical data\" group");
  Commercial->SetRemarksFromString(field(), '#');
  Commercial->Comment = field();
  // Must come before the check, which looks for these entries in the error list through eoAddErr1
  // and eoAddErr2.
  notes();
  // A stand-alone line read without fault answers with the controller's own check: a warning the line left in the
  // error list (a number or a name not understood) or a parameter the check refuses comes back to the caller.
  if (ObjPVType == pvRegulator && result.HasNoErrorOrWarning())
    result = VerifController({eoAddErr1, eoAddErr2}, ecNone, nullptr, false, 0, 0, 0, 0, 0);
  return result;
}

// aOpt is a sum of bits, each adding a block of text: 1 for identity and options, 2 for the stored
// thresholds, 16, 32 and 64 for the charge, discharge and back-up pairs worked out with the
// battery, and 256 for the reference thresholds. So 48 gives the charge and discharge pairs.
std::string TSAController::DisplayStr(int32_t aOpt, int32_t aNElem, double aTBatt, double /*aVBatt*/,
                                      double aIBatt) {
  std::string s;
  const std::string nl = "\r\n";
  auto r = [](double v, int w, int d) { return ReStr(v, static_cast<uint8_t>(w), static_cast<uint8_t>(d)); };
  auto b = [](bool v) { return BoolStr(v, 6); };
  const std::string degC = UName_DegC();
  if (aOpt & 1) {
    const TStorageSystemView* sys = SystemeParent();
    const TSubArrayView* sa = SubArrayParent();
    s = "Manuf = " + Commercial->Manufacturer + ", Model = " + Commercial->Model + ", IsUniversal = " +
        b(IsUniversal()) + nl;
    s += "System: NController = " + IntStr(sa != nullptr ? sa->InverterCount() : 1) + ", NBattParall = " +
         IntStr(sys != nullptr ? sys->NBattParall() : 1) + ", NBattPackParall = " + r(NBattPackParall(), 1, 3) + nl;
    s += "SpecSOCThresholds = " + b(SpecSOCThresholds()) + nl;
    s += "UsesSOCThresholds = " + b(UsesSOCThresholds()) + nl;
    s += "HasAdjustableThresholds = " + b(HasAdjustableThresholds()) + nl;
    s += "HasLoadControl    = " + b(HasLoadControl()) + nl;
    s += "HasBackUpControl  = " + b(HasBackUpControl()) + ",  UsesBackUp = " + b(UsesBackUp()) + nl;
    s += "ControlsLABattery = " + b(ControlsLABattery()) + ", ControlsLIBattery = " + b(ControlsLIBattery()) + nl + "\n";
  }
  if (aOpt & 2) {
    // Temperature data and effective voltages are listed only for a temperature above zero.
    const bool eff = aTBatt > 1e-9;
    s += "Thresholds \"natifs\" (variables) " + nl;
    s += "SpecSOCThresholds = " + b(SpecSOCThresholds()) + nl;
    s += "UsesSOCThresholds = " + b(UsesSOCThresholds()) + nl;
    s += "HasAdjustableThresholds = " + b(HasAdjustableThresholds()) + nl;
    if (eff) {
      s += "Battery temperature = " + r(aTBatt, 0, 1) + nl;
      s += "Controller: RegTempBRef = " + r(RegTempBRef, 0, 1) + degC + ",  CoeffTemp = " + r(RegCoeffTemp, 0, 3) +
           " mV/°C" + nl;
    }
    if (BatterieReg != nullptr)
      s += "Battery:    BattTempRef = " + r(BatterieReg->BattTempRef, 0, 1) + degC + ",  CoeffTemp = " +
           r(BatterieReg->BattCoeffTemp, 0, 3) + " mV/" + degC + " (not used in the relation ThreshRef <=> Eff)" + nl;
    const struct {
      const char *soc, *ref, *effName;
      double vSoc, vRef, vEff;
    } rows[6] = {{"SOCChDecl   = ", ", VChDeclRef   = ", ", VChDeclEff   = ", SOCChDecl, VChDeclRef, VChDeclEff},
                 {"SOCChEncl   = ", ", VChEnclRef   = ", ", VChEnclEff   = ", SOCChEncl, VChEnclRef, VChEnclEff},
                 {"SOCDechDecl = ", ", VDechDeclRef = ", ", VDechDeclEff = ", SOCDechDecl, VDechDeclRef, VDechDeclEff},
                 {"SOCDechEncl = ", ", VDechEnclRef = ", ", VDechEnclEff = ", SOCDechEncl, VDechEnclRef, VDechEnclEff},
                 {"SOCBkUpEncl = ", ", VBkUpEnclRef = ", ", VBkUpEnclEff = ", SOCBkUpEncl, VBkUpEnclRef, VBkUpEnclEff},
                 {"SOCBkUpDecl = ", ", VBkUpDeclRef = ", ", VBkUpDeclEff = ", SOCBkUpDecl, VBkUpDeclRef, VBkUpDeclEff}};
    for (const auto& row : rows) {
      s += row.soc + r(row.vSoc, 0, 2) + row.ref + r(row.vRef, 0, 3);
      if (eff) s += row.effName + r(row.vEff, 0, 3);
      s += nl;
    }
    s += "\n";
  }
  if ((aOpt & (16 | 32 | 64)) != 0 && BatterieReg != nullptr) {
    TBattery* bat = BatterieReg;
    // Zero stands for "not given": the cell count and temperature then come from the battery, and
    // the current from the specified charging limit.
    const int32_t n = aNElem != 0 ? aNElem : bat->NCellSerieTot();
    const double t = std::fabs(aTBatt) < 1e-9 ? bat->BattTempRef : aTBatt;
    const double i = std::fabs(aIBatt) < 1e-9 ? IMax_ChargeSpec : aIBatt;
    // The pairs show the current of the whole battery but use the share of one pack: 60 A over 3
    // packs is shown as 60 and calculated with 20.
    const double np = NBattPackParall() > 0 ? NBattPackParall() : 1;
    // One threshold pair: the disconnect line at its current, the reconnect line at the given one.
    auto pair = [&](const char* head, double vDecl, double socDecl, double iDecl, double vEncl, double socEncl,
                    const std::string& iEnclLabel) {
      s += std::string(head) + r(vDecl, 6, 3) + " V,  SOC = " + r(socDecl, 6, 3) + " (for I=" + r(iDecl, 6, 1) + "A)" + nl;
      s += std::string(15, ' ') + "Encl:  V = " + r(vEncl, 6, 3) + " V,  SOC = " + r(socEncl, 6, 3) + iEnclLabel + nl;
    };
    // Voltages per element of 1.5 V or less are taken as not set, and the pair is left out.
    if ((aOpt & 16) && VChEnclRef > 1.5 && VChDeclRef > 1.5) {
      s += "Thresholds calculated acc. to associated battery" + nl;
      pair("ChargeON       Decl:  V = ", GetVCharge_DeclEff(n, t), GetSOCCharge_Decl(bat, n, i / np, t), i,
           GetVCharge_EnclEff(n, t), GetSOCCharge_Encl(bat, n, 0, t), " (for I=0)");
    }
    if ((aOpt & 32) && VDechDeclEff > 1.5 && VDechEnclEff > 1.5)
      pair("DischargeON    Decl:  V = ", GetVDischarge_DeclEff(n, t), GetSOCDischarge_Decl(bat, n, -i / np, t), -i,
           GetVDischarge_EnclEff(n, t), GetSOCDischarge_Encl(bat, n, 0, t), " (for I=0)");
    // The back-up stops at no current and starts at the discharge current.
    if ((aOpt & 64) && VBkUpEnclEff > 1.5 && VBkUpDeclEff > 1.5)
      pair("BackUpON       Decl:  V = ", GetVBackUp_DeclEff(n, t), GetSOCBackUp_Decl(bat, n, 0, t), 0,
           GetVBackUp_EnclEff(n, t), GetSOCBackUp_Encl(bat, n, -i / np, t), " (for I=" + r(-i, 6, 1) + "A)");
  }
  if (aOpt & 256) {
    if (SpecSOCThresholds()) {
      s += "Reference Thresholds specified as SOC :" + nl;
      s += "Charging:    SOCChDecl / SOCChEncl     = " + r(SOCChDecl, 0, 3) + " / " + r(SOCChEncl, 0, 3) + nl;
      s += "DisCharging: SOCDechDecl / SOCDechEncl = " + r(SOCDechDecl, 0, 3) + " / " + r(SOCDechEncl, 0, 3) + nl;
      s += "Back-up:     SOCBkUpEncl / SOCBkUpDecl = " + r(SOCBkUpEncl, 0, 3) + " / " + r(SOCBkUpDecl, 0, 3);
    } else {
      s += "Reference Thresholds specified as Voltage :" + nl;
      s += "Charging:    VChDeclRef / VChEnclRef     = " + r(VChDeclRef, 0, 3) + " / " + r(VChEnclRef, 0, 3) +
           " V/element" + nl;
      s += "DisCharging: VDechDeclRef / VDechEnclRef = " + r(VDechDeclRef, 0, 3) + " / " + r(VDechEnclRef, 0, 3) +
           " V/element" + nl;
      s += "Back-up:     VBkUpEnclRef / VBkUpDeclRef = " + r(VBkUpEnclRef, 0, 3) + " / " + r(VBkUpDeclRef, 0, 3) +
           " V/element";
    }
  }
  return s;
}

}  // namespace tarvik
