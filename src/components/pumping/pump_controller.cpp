/*
 * Loads, saves, copies, compares and checks a pump controller, in general by letting TSAController
 * do its part first and then handling the pump values. A file enters through Read, which resets
 * fLegacyOptions, runs the base reading and ends in AfterRead, where older flags are moved and the
 * lead-acid bit is set from TypeRegulPmp. A database line goes through GetFromString and
 * SetToString, which must keep one column order: commercial header, pump columns, stand-alone
 * columns. Both routes share the Calcul bits, which hold the protections and the cascade choices,
 * and -9999 stands for an undefined value.
 */
#include "components/pumping/pump_controller.h"

#include <algorithm>
#include <cmath>
#include <ios>
#include <stdexcept>

#include "base/objects/tag_pv_object.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "util/files/legacy_record_check.h"
#include "util/files/path_utils.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Only the ASCII letters a to z are raised, so the result does not depend on the locale and the
// bytes of UTF-8 characters stay as they are.
std::string UpperTrim(std::string_view t) {
  std::string r(TrimSpacesView(t));
  for (char& ch : r)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return r;
}

// GetFromString compares these names with NomF, both passed through UpperTrim, so case and
// surrounding spaces do not matter; a match turns on the universal flag.
constexpr const char* kUniversalNames[] = {
    "Universal_PmpController_BatteryBuff.RLP", "Universal_PmpController_Booster.RLP",
    "Universal_PmpController_Cascade.RLP",     "Universal_PmpController_DC_ACInv.RLP",
    "Universal_PmpController_DC_Cascade.RLP",  "Universal_PmpController_DC_DCConv.RLP",
    "Universal_PmpController_DirectCpl.RLP",   "Universal_PmpController_MPPT_ACInv.RLP",
    "Universal_PmpController_MPPT_DCConv.RLP", "Universal_PmpController_Reconfig.RLP"};

}  // namespace

TPmpController::TPmpController() : TSAController(pvRegulPumping, nullptr) { InitPumpDefaults(); }

TPmpController::~TPmpController() = default;

std::unique_ptr<TTaggedObject> TPmpController::NewInstance() const { return std::make_unique<TPmpController>(); }

void TPmpController::InitInst(int options) {
  TSAController::InitInst(options);
  InitPumpDefaults();
}

// Shared by the constructor and InitInst, so a new object and a reset one start from the same
// values. The count and the irradiance threshold get real starting values, the other numbers the
// undefined mark -9999.
void TPmpController::InitPumpDefaults() {
  TypeRegulPmp = rpNone;
  GEffThresh = 500;
  NCascThresh = 1;
  CascThresh = {-9999, -9999, -9999};
  PNomPompe = PMinPompe = PMaxPompe = VNomPompe = VMaxPompe = IMaxPompe = IStarting = -9999;
  fLegacyOptions = 0;
}

void TPmpController::SetTagList(int options) {
  TSAController::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  list.AddNew<TTagEnum>("TypeRegulPmp", &TypeRegulPmp, ind);
  // A zero count or irradiance threshold is written: left out, it would come back as the defaults 1 and 500. The
  // protections are written even when unset (as not available): a controller read over a filled one (the reader
  // does not reset its fields) must not keep the former values.
  list.AddNew<TTagWord>("NCascThresh", &NCascThresh, ind, kTagOptWriteZero);
  list.AddNew<TTagReal>("GEffThresh", &GEffThresh, ind, kTagOptWriteZero, 0);
  list.AddNew<TTagRealArray>("CascThresh", CascThresh.data(), ind, 0, 3, 3);
  list.AddNew<TTagReal>("PNomPompe", &PNomPompe, ind, kTagRealWriteUndef, 2);
  list.AddNew<TTagReal>("PMinPompe", &PMinPompe, ind, kTagRealWriteUndef, 2);
  list.AddNew<TTagReal>("PMaxPompe", &PMaxPompe, ind, kTagRealWriteUndef, 2);
  list.AddNew<TTagReal>("VNomPompe", &VNomPompe, ind, kTagRealWriteUndef, 1);
  list.AddNew<TTagReal>("VMaxPompe", &VMaxPompe, ind, kTagRealWriteUndef, 1);
  list.AddNew<TTagReal>("IMaxPompe", &IMaxPompe, ind, kTagRealWriteUndef, 2);
  list.AddNew<TTagReal>("IStarting", &IStarting, ind, kTagRealWriteUndef, 3);
}

tErrorRec TPmpController::Read(TDOSStr& stream) {
  // Cleared before the base reading, so that a tagged file, or a second read with the same object,
  // does not hand AfterRead the option word of an earlier binary file.
  fLegacyOptions = 0;
  tErrorRec rec = TSAController::Read(stream);
  if (rec.ErrCode == egGEN_SystemException) rec.EContext = T("ReadingPumpingController");
  // The thresholds are written with their zeros, and an undefined one as an empty value, which the array reads
  // as 0: read back as undefined, as the database line's empty column.
  if (UsesTags && TagList != nullptr)
    if (const TTagElem* e = TagList->GetTagByName("CascThresh"); e != nullptr && e->NRead > 0) {
      // Walks the raw text of the tag beside the array already read from it. With "150,,300" the
      // second piece is empty, so CascThresh[1] becomes -9999 while 150 and 300 stay; the last
      // piece has no comma and ends the loop.
      size_t k = 0;
      for (std::string_view rest = e->Field; k < CascThresh.size(); ++k) {
        const size_t comma = rest.find(',');
        if (TrimSpaces(rest.substr(0, comma)).empty()) CascThresh[k] = -9999;
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
      }
    }
  AfterRead(fLegacyOptions);
  return rec;
}

// The reads follow the binary layout one after the other, so their order and their widths are
// fixed. A value without a field here is still read and dropped, since skipping it would shift all
// that follows.
tErrorRec TPmpController::ReadLegacyBody(TDOSStr& stream) {
  tErrorRec rec = TSAController::ReadLegacyBody(stream);
  if (rec.HasFatalError()) return rec;
  TLegacyRecordCheck check(stream);
  // The type comes as text from the inherited FourthLine, not from the binary values read below.
  const std::string type = TrimSpaces(NthField(FourthLine, 1));
  TypeRegulPmp = StrToTypeRegulPmp(type);
  // Kept in a member because the conversion takes place later, in AfterRead, once the whole base
  // reading has returned.
  fLegacyOptions = stream.ReadWord();
  NCascThresh = stream.ReadWord();
  (void)stream.ReadWord();
  (void)stream.ReadWord();
  PNomPompe = stream.ReadReal();
  PMinPompe = stream.ReadReal();
  PMaxPompe = stream.ReadReal();
  VNomPompe = stream.ReadReal();
  VMaxPompe = stream.ReadReal();
  IMaxPompe = stream.ReadReal();
  (void)stream.ReadReal();
  IStarting = stream.ReadReal();
  // Three values, one for each element: changing the size of CascThresh would change how many
  // bytes are taken from the stream.
  for (double& c : CascThresh) c = stream.ReadReal();
  GEffThresh = stream.ReadReal();
  for (int i = 0; i < 4; ++i) (void)stream.ReadReal();
  check.Check();  // a text line follows
  (void)stream.ReadLn();
  check.Check();  // the commercial block follows
  // Holds the count to the three thresholds there are: a stored 0 becomes 1 and a stored 5 becomes
  // 3.
  NCascThresh = static_cast<uint16_t>(std::clamp<int>(NCascThresh, 1, 3));
  Commercial->NSPIndent = 0;
  (void)Commercial->Read(stream);
  if (check.Failed()) rec = check.Result("Reading Pumping Controller");
  return rec;
}

// Runs once per read: for an older version, a second pass would copy bits 7 to 14, by then
// emptied, over the flags already moved to 17 to 24.
void TPmpController::AfterRead(uint16_t aLegacyOptions) {
  if (GetVersion().IsOlderThanOrEqualTo(6, 6, 3)) {
    // Moves eight flags up by ten places, so bit 7 goes to 17 and bit 14 to 24, and clears the old
    // places. Bit 13 is among them, which is why the lead-acid bit is set only after this loop.
    for (int b = 14; b >= 7; --b) {
      SetBit(b + 10, Bit(b));
      SetBit(b, false);
    }
    // Bit 0 of the option word means no irradiance cascade, and bit 1 chooses the protection limit
    // in place of the power cascade. With the word 2 and NCascThresh 2, the irradiance cascade is
    // on, the power cascade off and the protection limit on.
    SetBit(kPmpRegBitIrradCascade, (aLegacyOptions & 1u) == 0);
    SetBit(kPmpRegBitPowerCascade, (aLegacyOptions & 2u) == 0 && (NCascThresh > 0 || GEffThresh > 10));
    SetBit(kPmpRegBitProtectLim, (aLegacyOptions & 2u) != 0 && NCascThresh > 0);
  }
  SetBit(kPmpCtlBitLeadAcid,
         TypeRegulPmp == rpBatteryBuff || TypeRegulPmp == rpDC_Batt_ACInv || TypeRegulPmp == rpMPPT_Batt_ACInv);
  if (!HasConverter()) Converter.reset();
}

int TPmpController::Write(TDOSStr& stream) { return TSAController::Write(stream); }

void TPmpController::CopyInst(const TObjPV& source) {
  const auto* s = dynamic_cast<const TPmpController*>(&source);
  // A source of another class, or the object itself, leaves everything unchanged, the base part
  // included. fLegacyOptions is not copied, as it matters only during a read.
  if (s == nullptr || s == this) return;
  TSAController::CopyInst(source);
  TypeRegulPmp = s->TypeRegulPmp;
  GEffThresh = s->GEffThresh;
  NCascThresh = s->NCascThresh;
  CascThresh = s->CascThresh;
  PNomPompe = s->PNomPompe, PMinPompe = s->PMinPompe, PMaxPompe = s->PMaxPompe;
  VNomPompe = s->VNomPompe, VMaxPompe = s->VMaxPompe;
  IMaxPompe = s->IMaxPompe, IStarting = s->IStarting;
}

// Adds three difference bits to those of the base class: 25 for the type and the cascade count, 26
// for the pump ratings, 27 for the thresholds. The mask goes to the base class only, so these
// three are reported whatever it holds.
uint32_t TPmpController::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  uint32_t r = TSAController::IsEqual(ref, calculMask, compareComment);
  const auto* o = dynamic_cast<const TPmpController*>(&ref);
  if (o == nullptr) return r;
  // A difference within the tolerance counts as equal: nominal powers of 1.500 and 1.505 differ by
  // less than 0.01. Two undefined values match, while an undefined and a real one differ.
  auto d = [](double a, double b, double tol) { return std::fabs(a - b) > tol; };
  if (TypeRegulPmp != o->TypeRegulPmp || NCascThresh != o->NCascThresh) r |= 1u << 25;
  if (d(PNomPompe, o->PNomPompe, 0.01) || d(PMinPompe, o->PMinPompe, 0.01) || d(PMaxPompe, o->PMaxPompe, 0.01) ||
      d(IMaxPompe, o->IMaxPompe, 0.01) || d(VNomPompe, o->VNomPompe, 0.1) || d(VMaxPompe, o->VMaxPompe, 0.1) ||
      d(IStarting, o->IStarting, 0.001))
    r |= 1u << 26;
  bool b27 = d(GEffThresh, o->GEffThresh, 1);
  for (size_t i = 0; i < 3; ++i) b27 = b27 || d(CascThresh[i], o->CascThresh[i], 0.1);
  if (b27) r |= 1u << 27;
  return r;
}

// Builds the name from the first word of the manufacturer and the model without its spaces: "Foo
// Bar" with "PX 200" gives "Foo_PX200.RLP", which NomFichValide then handles.
std::string TPmpController::NomFDefault() const {
  std::string manuf = Commercial ? TrimSpaces(Commercial->Manufacturer) : std::string();
  const size_t sp = manuf.find(' ');
  if (sp != std::string::npos) manuf.resize(sp);
  std::string model;
  const std::string m = Commercial ? Commercial->Model : std::string();
  for (size_t i = 0; i < m.size(); ++i) {
    if (m[i] == ' ') continue;
    // The no-break space takes two bytes in UTF-8, C2 A0, so the index moves one further to drop
    // both; leaving one behind would break the text.
    if (static_cast<unsigned char>(m[i]) == 0xC2 && i + 1 < m.size() && static_cast<unsigned char>(m[i + 1]) == 0xA0) {
      ++i;
      continue;
    }
    model += m[i];
  }
  return NomFichValide(manuf + "_" + model + ".RLP", false, false);
}

tConvertType TPmpController::ConverterModeOfType(tTypeRegulPmp t) {
  if (t == rpMPPT_DCConv || t == rpMPPT_Batt || t == rpMPPT_ACInv || t == rpMPPT_Batt_ACInv) return cvMPPT;
  if (t == rpDC_DCConv || t == rpDC_Cascade || t == rpDC_ACInv || t == rpDC_Batt_ACInv) return cvDCDC;
  return cvNone;
}

// Both flags are written on each call, so going from an MPPT type to a DC-DC one clears the former
// flag, and a type without converter clears both.
void TPmpController::SetConverterFromType(tTypeRegulPmp t) {
  const tConvertType mode = ConverterModeOfType(t);
  SetBit(kPmpCtlBitMPPT, mode == cvMPPT);
  SetBit(kPmpCtlBitDCDC, mode == cvDCDC);
  if (Converter) Converter->ModeOper = mode;
}

// These five types all give cvNone in ConverterModeOfType, but the reverse does not hold: rpNone
// gives cvNone too and is not direct coupling.
bool TPmpController::IsDirectCoupling() const {
  return TypeRegulPmp == rpDirectCpl || TypeRegulPmp == rpBooster || TypeRegulPmp == rpCascade ||
         TypeRegulPmp == rpReconfig || TypeRegulPmp == rpBatteryBuff;
}

double TPmpController::ModifStatusTime(double aStandAlone, int& bModifType, double aDT_TankFull, bool aTankFullWasOn,
                                       bool aTankFullIsOn) const {
  double r = aStandAlone;
  // A share of 0.01 or less is ignored, and the stand-alone time and type pass through unchanged.
  if (aDT_TankFull > 0.01) {
    const double t = std::clamp(aDT_TankFull, 0.0, 1.0);
    if (!aTankFullWasOn && aTankFullIsOn) {
      // Turning on counts from the end of the step, turning off from its start. With a share of
      // 0.3 and a stand-alone time of 1, the result is 0.7 for turning on and 0.3 for turning off.
      r = std::min(r, 1 - t);
      bModifType = kStatusTankFullOn;
    } else if (aTankFullWasOn && !aTankFullIsOn) {
      r = std::min(r, t);
      bModifType = kStatusTankFullOff;
    }
  }
  return r;
}

double TPmpController::ModifStatusTime(double aSOCBeg, double aSOCEnd, double aVBattDeb, double aVBattFin,
                                       double aIBatt, double aTBatt, int32_t& bModifType, double aDT_TankFull) {
  // The base class gets 0 as its tank-full share, and the real one is applied below, with StatusA
  // as the state before and Status as the state after.
  const double r = TSAController::ModifStatusTime(aSOCBeg, aSOCEnd, aVBattDeb, aVBattFin, aIBatt, aTBatt, bModifType, 0);
  int type = bModifType;
  const double t = ModifStatusTime(r, type, aDT_TankFull, StatusA.PmpTkFullON, Status.PmpTkFullON);
  bModifType = type;
  return t;
}

tErrorRec TPmpController::VerifPumpController(tErrOptions aOptions, TErrorCode aErrCodeBeg, const TObjPV* aVCalcul) {
  return VerifController(aOptions, aErrCodeBeg, aVCalcul, false, 0, 0, 0, 0, 0);
}

std::string TPmpController::SetToString() const {
  TGlobalVars& gv = ThreadGlobalVars();
  const uint8_t na = gv.NA_Val_Use;
  // Set for the pump columns only and put back before the base class writes its own, which
  // therefore run under the caller's setting.
  gv.NA_Val_Use = 1;
  const char sep = GetSeparCar();
  const std::string s(1, sep);
  auto r = [&](double v, int dec) { return ReStr(v, 0, static_cast<uint8_t>(dec)) + s; };
  auto f = [&](bool b) { return YNStr(b) + s; };
  std::string out = Commercial->SetHeaderToString(sep);
  out += (TypeRegulPmp == rpNone ? std::string() : TypeRegulPmpStr(TypeRegulPmp)) + s;
  // Must match the reading order in GetFromString column for column. Each value ends with a
  // separator, so the stand-alone text can be joined directly. PMinPompe and IStarting are not
  // among the pump columns.
  out += r(PNomPompe, 3) + r(VNomPompe, 1) + f(Bit(kPmpCtlBitConvInPump)) + f(HasMaxPowerProtection()) +
         r(PMaxPompe, 3) + f(HasMaxVoltageProtection()) + r(VMaxPompe, 1) + f(HasMaxCurrentProtection()) +
         r(IMaxPompe, 1) + f(HasPumpTempProtection()) + f(HasMainSwitch()) + f(HasTankFullSwitch()) +
         f(HasLowInPumpLevel()) + f(UsesIrradCascade()) + r(GEffThresh, 0) + f(UsesPowerCascade()) +
         IntStr(NCascThresh, 0) + s + r(CascThresh[0], 0) + r(CascThresh[1], 0) + r(CascThresh[2], 0);
  gv.NA_Val_Use = na;
  return out + TSAController::SetToString();
}

tErrorRec TPmpController::GetFromString(std::string_view strSource) {
  TGlobalVars& gv = ThreadGlobalVars();
  const uint8_t na = gv.NA_Val_Use;
  const auto msg = gv.ValErrMessage;
  // Number errors are to be gathered in ErrStr and looked at once after the pump columns, so it
  // starts from zero here; the caller's settings are restored at the end.
  gv.ValErrMessage = 0;
  gv.ErrStr = 0;
  // Keeps the universal flag alone; the others start cleared, so none survives from a former
  // content of the object.
  Calcul &= 1u;
  // A line of the database is a controller read, as a file is: not a new one to define.
  SetObjectLoaded();
  fPosC = 0;
  fCSVCar = gv.CSVCar;
  Commercial->SetParentObj(this);
  tErrorRec result = Commercial->GetHeaderFromString(strSource);
  tErrorRec invalid, unrecognised;
  if (result.ErrCode != efGEN_InvalidClipBLine) {
    std::string line(strSource);
    // When the separator is not a comma, decimal commas are turned into points in a local copy.
    // The position reached in it later serves on strSource, so the conversion must keep the length
    // of the text.
    if (fCSVCar != ',') line = DecimalCommaToPoint(line, false);
    const std::string upperName = UpperTrim(NomF);
    for (const char* n : kUniversalNames)
      if (upperName == UpperTrim(n)) SetBit(kPmpCtlBitUniversal, true);
    int pos = fPosC;
    const char sep = fCSVCar;
    // Each call takes one column and moves pos on, so the statements below must stay in column
    // order.
    auto field = [&]() { return ExtractField(line, pos, sep); };
    auto real = [&]() { return ValR(field()); };
    // The line writes an undefined value as an empty field: read back as undefined, not as 0.
    auto realNA = [&]() {
      const std::string f = TrimSpaces(field());
      return f.empty() || UpperTrim(f) == "N/A" ? -9999.0 : ValR(f);
    };
    auto flag = [&](int bit) { SetBit(bit, UpperTrim(field()).find('Y') != std::string::npos); };
    const std::string type = TrimSpaces(field());
    TypeRegulPmp = StrToTypeRegulPmp(type);
    // An empty type is accepted as rpNone without a message; only a text that is present but
    // unknown is reported.
    if (!type.empty() && TypeRegulPmp == rpNone) unrecognised.SetError(ewGEN_UnrecognizedVal, {}, T("ControlType"), type);
    PNomPompe = realNA();
    VNomPompe = realNA();
    flag(kPmpCtlBitConvInPump);
    flag(kPmpRegBitMaxPower);
    PMaxPompe = realNA();
    flag(kPmpRegBitMaxVoltage);
    VMaxPompe = realNA();
    flag(kPmpRegBitMaxCurrent);
    IMaxPompe = realNA();
    flag(kPmpRegBitTempProtect);
    flag(kPmpRegBitMainSwitch);
    flag(kPmpRegBitTankFull);
    flag(kPmpRegBitLowInLevel);
    flag(kPmpRegBitIrradCascade);
    GEffThresh = real();
    flag(kPmpRegBitPowerCascade);
    // Limited before the narrowing to 16 bits: -1 becomes 1, where a direct cast would give 65535.
    NCascThresh = static_cast<uint16_t>(std::clamp<int32_t>(ValInt(field()), 1, 3));
    for (double& c : CascThresh) c = realNA();
    // One message covers all the pump columns, and the error is then cleared so that it is not
    // taken for one of the stand-alone columns.
    if (gv.ErrStr != 0) {
      invalid.SetError(ewGEN_InvalidNumFormat, {}, "in pump protection or cascading parameters");
      gv.ErrStr = 0;
    }
    fPosC = pos;
    // The stand-alone columns follow, read on from the same position; their flags add to those read above.
    const tErrorRec sa = TSAController::GetFromString(strSource);
    if (result.HasNoErrorOrWarning() && sa.HasErrorOrWarning()) result = sa;
    if (Converter)
      WriteLogMsg("PmpController, model = " + (Commercial ? Commercial->Model : std::string()) +
                      "\r\nOut GetFromString: error = " + result.EMessage + "\r\nConverter.VOUTConv = " +
                      ReStr(Converter->VOutConv, 0, 0) + "\r\nConverter.VOUTMin = " + ReStr(Converter->VOutMin, 0, 0) +
                      "\r\nConverter.VOUTMax = " + ReStr(Converter->VOutMax, 0, 0),
                  "TPmpController", "GetFromString", ltNorm);
    // Done after the stand-alone columns, so that the type has the last word on this bit.
    SetBit(kPmpCtlBitLeadAcid,
           TypeRegulPmp == rpBatteryBuff || TypeRegulPmp == rpDC_Batt_ACInv || TypeRegulPmp == rpMPPT_Batt_ACInv);
  }
  // These two go to the error list and do not change result, so a line with an unknown type or a
  // bad number is still checked by VerifPumpController.
  if (invalid.NotEmpty()) ErrorList.AddAndClear(invalid);
  if (unrecognised.NotEmpty()) ErrorList.AddAndClear(unrecognised);
  if (result.HasNoErrorOrWarning()) result = VerifPumpController({eoAddErr1, eoAddErr2}, ecNone, nullptr);
  gv.NA_Val_Use = na;
  gv.ValErrMessage = msg;
  return result;
}

std::string TPmpController::DisplayStr(int aOption) const {
  // Without bit 0x80 in the option the answer is an empty string.
  if ((aOption & 0x80) == 0) return {};
  return "FileName = " + NomF + "\r\nManuf = " + (Commercial ? Commercial->Manufacturer : std::string()) +
         ", Model = " + (Commercial ? Commercial->Model : std::string()) + "\r\nTypeRegulPmp = " +
         (TypeRegulPmp == rpNone || TypeRegulPmp == rpLast ? std::string() : TypeRegulPmpStr(TypeRegulPmp));
}

// Ties pvRegulPumping to a function that makes an empty controller, so that one can be created
// from the type code alone.
bool RegisterPmpControllerClass() {
  return RegisterObjPVClass(pvRegulPumping,
                            []() -> std::unique_ptr<TObjPV> { return std::make_unique<TPmpController>(); });
}

}  // namespace tarvik
