/*
 * Keeps the state of a grid inverter: sets defaults, reads and writes it, copies and compares it,
 * and derives powers, currents and power factors for its inputs. Storage has two layouts: a tag
 * list bound directly to the fields, and an older positional block whose reader and writer must
 * keep the same field order. The options word Calcul steers much of the rest, deciding which tags
 * are written, which fields count in a comparison and how nominal power is shared between inputs.
 * Voltage and power limits come from the embedded converter, so the calculations fall back to 0 or
 * -9999 without it.
 */
#include "components/converters/grid_inverter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ios>
#include <stdexcept>

#include "base/objects/tag_pv_object.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/files/legacy_record_check.h"
#include "util/files/path_utils.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Reals of the inverter compare equal within this margin; the power-factor tangents within the second.
constexpr double kRealTolerance = 0.05;
// An absolute margin: tangents 0.484 and 0.488 count as equal, 0.484 and 0.490 do not.
constexpr double kTanPhiTolerance = 0.005;

bool RealDiffers(double a, double b, double tol) { return std::fabs(a - b) > tol; }

// The cast to 16 bits limits the text to four digits, so it fits the buffer with its terminator;
// 10 gives 000A.
std::string ErrStrHex() {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(static_cast<uint16_t>(ThreadGlobalVars().ErrStr)));
  return buf;
}

}  // namespace

TGridInverter::TGridInverter() : TObjPV(pvGInverter, nullptr) {
  Commercial = std::make_unique<TCommercial>(this);
  Converter = std::make_unique<TConverter>(this);
  (void)Converter->SetAutoProfileNew(0, false);
  // Comes after both parts are created, because InitInst resets them only when they exist.
  InitInst(0);
}

// The converters and the commercial data are owned by smart pointers and a destructor cannot raise: their
// release cannot fail halfway, so no progress text is kept to tell how far it went.
TGridInverter::~TGridInverter() = default;

std::unique_ptr<TTaggedObject> TGridInverter::NewInstance() const { return std::make_unique<TGridInverter>(); }

// ConverterEff and the sub-array view are not reset here.
void TGridInverter::InitInst(int options) {
  TObjPV::InitInst(options);
  Comment.clear();
  NbInputs = 1;
  NbMPPT = 1;
  NbMSInterne = 2;
  MasterSlave = msNo_M_S;
  IsolSurvey = DC_Switch = AC_Switch = DiscAdjust = ENS_Protec = ynNA;
  Transfo = itNone;
  NbInputsMain = 1;
  NbInputsSec = 1;
  MS_Thresh = 0.8;
  Aux_Thresh = Aux_Loss = Night_Loss = 0;
  IscMaxMain = IscMaxSec = 0;
  TanPhiMin = TanPhiMax = 0;
  if (Converter) Converter->InitInst(0);
  if (Commercial) Commercial->InitInst(0);
  // Leaves only bit 0 set, so the grid frequencies, power factor, unbalanced inputs and the other
  // options are all off.
  Calcul = 1;
}

// Compares with a newly built inverter, so a changed file name, commercial entry or converter
// value counts too. The remarks in Comment do not, since IsEqualInv does not look at them.
bool TGridInverter::isInit() const {
  TGridInverter fresh;
  return IsEqualInv(&fresh, false) == 0;
}

// The tags hold the addresses of the fields, so the list must not be used after the inverter is
// gone.
void TGridInverter::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  // When reading, the option bits still describe the inverter as it was before the file, so they
  // cannot choose the tags and all are declared.
  const bool all = (options & 1) != 0;
  const bool unbalanced = all || IsUnbalanced();
  const bool powerFactor = all || HasPowerFactor();
  // The commercial data is dereferenced here without a test, so it must exist before the list is
  // built.
  list.AddNew<TTagPVObject>("Commercial", *Commercial, ind, kTagOptBlankLineBefore | kObjPVOptNoVersion |
                                                              kObjPVOptNoParObj, this);
  list.AddNew<TTagEnum>("Transfo", &Transfo, ind);
  list.AddNew<TTagExistingObject>("Converter", "TConverter", Converter.get(), ind, kTagOptBlankLineBefore);
  list.AddNew<TTagInteger>("NbInputs", &NbInputs, ind);
  list.AddNew<TTagInteger>("NbMPPT", &NbMPPT, ind);
  if (unbalanced) {
    list.AddNew<TTagInteger>("NbInputsMain", &NbInputsMain, ind);
    list.AddNew<TTagInteger>("NbInputsSec", &NbInputsSec, ind);
    list.AddNew<TTagReal>("IscMaxMain", &IscMaxMain, ind, 0, 1);
    list.AddNew<TTagReal>("IscMaxSec", &IscMaxSec, ind, 0, 1);
  }
  if (powerFactor) {
    list.AddNew<TTagReal>("TanPhiMin", &TanPhiMin, ind, 0, 3);
    list.AddNew<TTagReal>("TanPhiMax", &TanPhiMax, ind, 0, 3);
  }
  list.AddNew<TTagInteger>("NbMSInterne", &NbMSInterne, ind, kTagOptWriteZero);
  list.AddNew<TTagEnum>("MasterSlave", &MasterSlave, ind);
  // The stored name carries a trailing blank; reading matches names trimmed, so both spellings are read.
  list.AddNew<TTagEnum>("IsolSurvey ", &IsolSurvey, ind);
  list.AddNew<TTagEnum>("DC_Switch", &DC_Switch, ind);
  list.AddNew<TTagEnum>("AC_Switch", &AC_Switch, ind);
  list.AddNew<TTagEnum>("DiscAdjust", &DiscAdjust, ind);
  list.AddNew<TTagEnum>("ENS_Protec", &ENS_Protec, ind);
  list.AddNew<TTagReal>("MS_Thresh", &MS_Thresh, ind, 0, 1);
  list.AddNew<TTagReal>("Aux_Thresh", &Aux_Thresh, ind, 0, 2);
  list.AddNew<TTagReal>("Aux_Loss", &Aux_Loss, ind, 0, 2);
  list.AddNew<TTagReal>("Night_Loss", &Night_Loss, ind, 0, 2);
}

tErrorRec TGridInverter::Read(TDOSStr& stream) {
  // The tag list and the older reader both work on an existing converter, so a missing one is
  // created before anything is read.
  if (!Converter) Converter = std::make_unique<TConverter>(this);
  // ErrStr is logged before and after the reading so that a change during it shows in the log. The
  // second line appears only when no fatal error ended the method.
  WriteLogMsg("IN:  NomF = " + NomF + "\r\nGlobalVars.ErrStr = " + ErrStrHex(), "TGridInverter", "Read", ltNorm);
  tErrorRec rec;
  try {
    // Stream failures and invalid encodings are turned into an error record below; the fields read
    // up to that point keep their new values.
    rec = TObjPV::Read(stream);
  } catch (const std::ios_base::failure& e) {
    rec.SetError(egGEN_SystemException, {}, e.what());
    rec.EContext = "Reading Inverter";
    return rec;
  } catch (const std::range_error& e) {  // a text that is no valid encoding
    rec.SetError(egGEN_SystemException, {}, e.what());
    rec.EContext = "Reading Inverter";
    return rec;
  }
  // Only an error ends the reading here: a file read with a warning (a line given twice) is an inverter like any
  // other, whose options follow its remarks.
  if (!rec.HasNoFatalError()) return rec;
  SetBipolar();
  // Called for its effect, with the answer dropped: it puts the inverter in the SolarEdge layout
  // according to the remarks, which must therefore have been read.
  IsSolarEdge();
  WriteLogMsg("OUT: NomF = " + NomF + "\r\nGlobalVars.ErrStr = " + ErrStrHex(), "TGridInverter", "Read", ltNorm);
  return rec;
}

tErrorRec TGridInverter::ReadLegacyBody(TDOSStr& stream) {
  const TVersion version = GetVersion();
  TLegacyRecordCheck check(stream);
  if (!version.IsOlderThan(3, 4, 6)) {
    // nothing: the frequency bits are already in the new places
  } else {
    // Taken before the bits are rearranged. Old files mark 60 Hz in bit 2 and otherwise mean 50
    // Hz: 0x0005 becomes 0x0041 and 0x0001 becomes 0x0021.
    const bool old60 = GetBit(kInvBitOld60Hz);
    // Clears bits 6 and 7 and everything from bit 16 up. Bit 2 survives this mask and is cleared
    // separately below.
    Calcul &= 0x0000FF3Fu;
    SetBit(old60 ? kInvBit60Hz : kInvBit50Hz, true);
    SetBit(kInvBitOld60Hz, false);
  }
  // Older files have no such block: the fields keep their present values and reading goes straight
  // on to the converter.
  if (!version.IsOlderThan(4, 5, 0)) {
    const bool v592 = !version.IsOlderThan(5, 9, 2);
    NbInputs = stream.ReadByte();
    NbMPPT = stream.ReadByte();
    NbMSInterne = stream.ReadByte();
    // A byte above the highest ordinal becomes 0, so the casts below cannot produce a value beyond
    // the enumeration.
    auto enumByte = [&stream](uint8_t maxOrd) {
      const uint8_t b = stream.ReadByte();
      return b <= maxOrd ? b : uint8_t{0};
    };
    MasterSlave = static_cast<tMasterSlave>(enumByte(msInternalMS));
    IsolSurvey = static_cast<tYesNo>(enumByte(ynYes));
    DC_Switch = static_cast<tYesNo>(enumByte(ynYes));
    AC_Switch = static_cast<tYesNo>(enumByte(ynYes));
    DiscAdjust = static_cast<tYesNo>(enumByte(ynYes));
    if (v592) {
      ENS_Protec = static_cast<tYesNo>(enumByte(ynYes));
      Transfo = static_cast<tInvTransfo>(enumByte(itHFTransfo));
      NbInputsMain = stream.ReadByte();
      NbInputsSec = stream.ReadByte();
      // Skips the four spare bytes that WriteLegacy fills with zeros; without this the reals would
      // be read from the wrong position.
      for (int i = 0; i < 4; ++i) (void)stream.ReadByte();
    }
    MS_Thresh = stream.ReadReal();
    Aux_Thresh = stream.ReadReal();
    Aux_Loss = stream.ReadReal();
    Night_Loss = stream.ReadReal();
    if (v592) {
      IscMaxMain = stream.ReadReal();
      IscMaxSec = stream.ReadReal();
      TanPhiMin = stream.ReadReal();
      TanPhiMax = stream.ReadReal();
      (void)stream.ReadReal();
      (void)stream.ReadReal();
    }
    check.RecordEnd();
  }
  Converter->NSPIndent = 0;
  check.Take(Converter->Read(stream));
  check.Check();  // the commercial block follows
  Commercial->NSPIndent = 0;
  (void)Commercial->Read(stream);
  return check.Result("Reading Inverter");
}

int TGridInverter::Write(TDOSStr& stream) {
  // Done before the layout is chosen, so both layouts store the result.
  if (Commercial) Commercial->SetYears();
  if (GetModifBit(kModifOldLayout)) return WriteLegacy(stream);
  return TObjPV::Write(stream);
}

// The older layout, for programs that read no tags: stamped 6.2.6, without the options that layout does not know
// (bits 18 to 21 and 24), the block as of version 5.9.2 with its spare values 0, then the converter's own older
// block and the commercial data.
int TGridInverter::WriteLegacy(TDOSStr& S) {
  // The options are masked only for the header line and restored right after it, so saving in the
  // older layout does not change the inverter's own options.
  const uint32_t saved = Calcul;
  // For example 0x01040021 is written as 0x00000021.
  Calcul &= ~((0xFu << 18) | (1u << 24));
  const TVersion written(6, 2, 6, 0);
  // The converter's block depends on the version its reader finds in this header.
  SetVersion(written);
  int n = 0;
  // The first two characters of the type name are replaced by pv, so the name needs at least two;
  // substr throws on a shorter one.
  n += S.WriteLn("pv" + std::string(ObjPVTypeValueName(ObjPVType)).substr(2) + ";" + Comment);
  // Minor and release are written without a separator: 6.2.6 appears as 6.26.
  n += S.WriteLn("Version=" + std::to_string(written.Major) + "." + std::to_string(written.Minor) +
                 std::to_string(written.Release) + ";Flags=" + HexStrL(static_cast<int32_t>(Calcul), 8) + ";" +
                 std::to_string(ParObj1) + ";" + std::to_string(ParObj2));
  Calcul = saved;
  // The order mirrors ReadLegacyBody byte for byte. Each value takes one byte, so only counts from
  // 0 to 255 are kept whole.
  for (int v : {NbInputs, NbMPPT, NbMSInterne, static_cast<int>(MasterSlave), static_cast<int>(IsolSurvey),
                static_cast<int>(DC_Switch), static_cast<int>(AC_Switch), static_cast<int>(DiscAdjust),
                static_cast<int>(ENS_Protec), static_cast<int>(Transfo), NbInputsMain, NbInputsSec, 0, 0, 0, 0})
    n += S.WriteByte(static_cast<uint8_t>(v));
  for (double r : {MS_Thresh, Aux_Thresh, Aux_Loss, Night_Loss, IscMaxMain, IscMaxSec, TanPhiMin, TanPhiMax, 0.0, 0.0})
    n += S.WriteReal(r);
  n += S.WriteCLN();
  if (Converter) {
    Converter->NSPIndent = 0;
    n += Converter->Write(S);
  }
  if (Commercial) {
    // The commercial block keeps the tagged form, which the reader of the older layout takes too.
    Commercial->NSPIndent = 0;
    n += Commercial->Write(S);
  }
  // Only after the converter and commercial blocks are written may the version go back to that of
  // the running program.
  SetVersion(RuntimeVersion());
  UsesTags = false;
  // After a stream error the inverter is not marked as saved.
  if (S.IOError == 0) SetObjectSaved();
  return n;
}

// A source that is no inverter leaves this one untouched. ConverterEff is not copied;
// ReCreateConverterEff rebuilds it from the copied converter.
void TGridInverter::CopyInst(const TObjPV& source) {
  if (&source == this) return;
  const auto* s = dynamic_cast<const TGridInverter*>(&source);
  if (s == nullptr) return;
  TObjPV::CopyInst(source);
  NbInputs = s->NbInputs;
  NbMPPT = s->NbMPPT;
  NbMSInterne = s->NbMSInterne;
  MasterSlave = s->MasterSlave;
  IsolSurvey = s->IsolSurvey;
  DC_Switch = s->DC_Switch;
  AC_Switch = s->AC_Switch;
  DiscAdjust = s->DiscAdjust;
  ENS_Protec = s->ENS_Protec;
  Transfo = s->Transfo;
  NbInputsMain = s->NbInputsMain;
  NbInputsSec = s->NbInputsSec;
  MS_Thresh = s->MS_Thresh;
  Aux_Thresh = s->Aux_Thresh;
  Aux_Loss = s->Aux_Loss;
  Night_Loss = s->Night_Loss;
  IscMaxMain = s->IscMaxMain;
  IscMaxSec = s->IscMaxSec;
  TanPhiMin = s->TanPhiMin;
  TanPhiMax = s->TanPhiMax;
  if (s->Converter) {
    if (!Converter) Converter = std::make_unique<TConverter>(this);
    // Copies into the existing converter instead of replacing it, so pointers to it stay valid.
    // The parent is set afterwards, so that it is this inverter whatever the copy brought along.
    Converter->CopyInst(s->Converter.get());
    Converter->Parent = this;
  }
  if (s->Commercial) {
    if (!Commercial) Commercial = std::make_unique<TCommercial>(this);
    Commercial->CopyInst(*s->Commercial);
    Commercial->SetParentObj(this);
  }
}

uint32_t TGridInverter::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  const auto* other = dynamic_cast<const TGridInverter*>(&ref);
  if (other == nullptr) return 0xFFFFFFFFu;
  return TObjPV::IsEqual(ref, calculMask, compareComment) | IsEqualInv(other, false);
}

uint32_t TGridInverter::IsEqualInv(const TGridInverter* other, bool complete) const {
  if (other == nullptr) return 0xFFFFFFFFu;
  uint32_t result = 0;
  if (Commercial && other->Commercial) result = Commercial->isEqual(*other->Commercial, complete);
  if (NomF != other->NomF) result |= kInvDiffFileName;
  // Without complete, the comparison stops at the first group that differs. If only the file name
  // and NbInputs differ, the result is 0x001; with complete it is 0x201.
  if (complete || result == 0) {
    if (Calcul != other->Calcul) result |= kInvDiffOptions;
    // The number of internal units matters only in internal master/slave mode.
    if (NbInputs != other->NbInputs || NbMPPT != other->NbMPPT || MasterSlave != other->MasterSlave ||
        (MasterSlave == msInternalMS && NbMSInterne != other->NbMSInterne))
      result |= kInvDiffInputs;
    // The tangents count only when this inverter has the power factor option. If the other one
    // differs in that option, the comparison of Calcul has already reported it.
    if (RealDiffers(MS_Thresh, other->MS_Thresh, kRealTolerance) ||
        RealDiffers(Aux_Thresh, other->Aux_Thresh, kRealTolerance) ||
        RealDiffers(Aux_Loss, other->Aux_Loss, kRealTolerance) ||
        RealDiffers(Night_Loss, other->Night_Loss, kRealTolerance) ||
        RealDiffers(IscMaxMain, other->IscMaxMain, kRealTolerance) ||
        RealDiffers(IscMaxSec, other->IscMaxSec, kRealTolerance) ||
        (HasPowerFactor() && (RealDiffers(TanPhiMin, other->TanPhiMin, kTanPhiTolerance) ||
                              RealDiffers(TanPhiMax, other->TanPhiMax, kTanPhiTolerance))))
      result |= kInvDiffReals;
    if (IsolSurvey != other->IsolSurvey || DC_Switch != other->DC_Switch || AC_Switch != other->AC_Switch ||
        DiscAdjust != other->DiscAdjust || ENS_Protec != other->ENS_Protec || Transfo != other->Transfo ||
        (IsUnbalanced() && (NbInputsMain != other->NbInputsMain || NbInputsSec != other->NbInputsSec)))
      result |= kInvDiffFeatures;
  }
  if ((complete || result == 0) && Converter && other->Converter)
    result |= Converter->isEqual(*other->Converter, complete);
  return result;
}

TObjPV* TGridInverter::SubArray() const {
  // Sub-arrays belong to a higher area; an inverter only sees its parent as a plain object.
  TObjPV* parent = GetParentObj();
  return (parent != nullptr && parent->ObjPVType == pvSubArray) ? parent : nullptr;
}

// Uses the first word of the manufacturer and the model without blanks: "Abc Power" with "XY 30 K"
// gives Abc_XY30K.ond before the name is validated.
std::string TGridInverter::NomFDefault() const {
  std::string manuf = Commercial ? TrimSpaces(Commercial->Manufacturer) : std::string();
  const size_t blank = manuf.find(' ');
  if (blank != std::string::npos) manuf.resize(blank);
  std::string model;
  if (Commercial)
    for (char c : Commercial->Model)
      if (c != ' ') model += c;
  return NomFichValide(manuf + "_" + model + ".ond", false, false);
}

void TGridInverter::ReCreateConverterEff() {
  // Any earlier ConverterEff is destroyed, so pointers to it must not be kept across this call.
  // Without a Converter the new one keeps its defaults.
  ConverterEff = std::make_unique<TConverter>(this);
  if (Converter) {
    ConverterEff->CopyInst(Converter.get());
    ConverterEff->Parent = this;
  }
}

// Options 1 to 3 add to what is set: going from 50 Hz to 60 Hz needs a call with 0 first, or both
// bits stay on. Other values change nothing.
void TGridInverter::SetGridFrequency(int aOption) {
  switch (aOption) {
    case 0:
      SetBit(kInvBit50Hz, false);
      SetBit(kInvBit60Hz, false);
      SetBit(kInvBit17Hz, false);
      break;
    case 1: SetBit(kInvBit50Hz, true); break;
    case 2: SetBit(kInvBit60Hz, true); break;
    case 3: SetBit(kInvBit17Hz, true); break;
    default: break;
  }
}

bool TGridInverter::HasAnySpecialProperty() const {
  return IsolSurvey == ynYes || DC_Switch == ynYes || AC_Switch == ynYes || DiscAdjust == ynYes ||
         ENS_Protec == ynYes;
}

double TGridInverter::PNomPerInput(bool aIsMain) const {
  if (!Converter) return 0;
  double p = Converter->PNomConv;
  if (IsUnbalanced()) {
    // Shares the power in proportion to the currents: PNomConv 60 with currents 20 and 10 gives 40
    // for the main input and 20 for the secondary.
    const double sum = IscMaxMain + IscMaxSec;
    // A zero sum of currents leaves nothing to share; the check of the inverter reports it.
    if (sum > 1e-9) p = Converter->PNomConv * (aIsMain ? IscMaxMain : IscMaxSec) / sum;
  } else if (IsMultiMPPT() && NbMPPT > 0) {
    p = p / NbMPPT;
  }
  return p;
}

double TGridInverter::PNomEffTemp(double aTempInv, double aCosPhi) const {
  if (!Converter) return 0;
  double p = Converter->PNomEffTemp(aTempInv);
  // The cos phi asked for is not taken below the inverter's own limit. With tangents -0.75 and
  // 0.75 the limit is 0.8, so a power of 50 becomes 45 at 0.9 and 40 at 0.5. A NaN must be kept
  // out because std::max would pass it on.
  if (HasPowerFactor() && IsPNomAppPower() && !std::isnan(aCosPhi)) p *= std::max(aCosPhi, CosPhiMax(0));
  return p;
}

double TGridInverter::IMaxInput(bool /*aUsesMultiMPPT*/, bool aIsMain, bool aNA_Value) const {
  double i = 0;
  if (Converter) {
    const TConverter& c = *Converter;
    // A first estimate, twice the nominal power at the lowest MPP voltage: PNomConv 10 and VMppMin
    // 200 give 100.
    if (c.VMppMin > 1) i = c.PNomConv * 2000 / c.VMppMin;
    // When Vmpp_PMax lies inside the MPP window, the input power at that voltage, per MPPT,
    // replaces the estimate. Otherwise aNA_Value chooses between -9999 and keeping the estimate.
    if (c.Vmpp_PMax >= c.VMppMin && c.Vmpp_PMax <= c.VMPPMax && c.Vmpp_PMax > 1e-9 && NbMPPT > 0)
      i = c.PInBrute(c.PNomConv * 1000, clLim, 0, 0) / c.Vmpp_PMax / NbMPPT;
    else if (aNA_Value)
      i = -9999;
  }
  // For unbalanced inputs the stated currents override everything above, including -9999.
  if (IsUnbalanced()) i = aIsMain ? IscMaxMain : IscMaxSec;
  return i;
}

double TGridInverter::Vmpp_PMax_From_IMax(double aIMaxIN) const {
  if (!Converter || NbMPPT < 1 || aIMaxIN <= 0.1) return -9999;
  const TConverter& c = *Converter;
  const double p = c.PInBrute(c.PNomConv * 1000, clLim, 0, 0) / NbMPPT;
  const double v = p / aIMaxIN;
  return (v >= c.VMppMin && v <= c.VMPPMax) ? v : -9999;
}

// The sign of the tangent is lost: 0.75 and -0.75 both give 0.8.
double TGridInverter::CosPhi(double aTanPhi) { return std::cos(std::atan(aTanPhi)); }

double TGridInverter::CosPhiMax(int aLeadLag) const {
  if (!HasPowerFactor()) return 1;
  if (aLeadLag < 0) return CosPhi(TanPhiMin);
  if (aLeadLag > 0) return CosPhi(TanPhiMax);
  // Takes the smaller tangent, thus the limit that holds on both sides: -0.75 and 0.484 give about
  // 0.9. Only TanPhiMin is made absolute, as it may be negative.
  return CosPhi(std::min(std::fabs(TanPhiMin), TanPhiMax));
}

// Only the stored bit is consulted; the remarks are not read and the inverter is not changed.
bool IsSolarEdgeInverter(const TObjPV& parent) {
  const auto* inv = dynamic_cast<const TGridInverter*>(&parent);
  return inv != nullptr && inv->GetBit(kInvBitSolarEdge);
}

// The inverter keeps ownership; the pointer is valid only as long as it holds this converter.
TConverter* ConverterOfGridInverter(TObjPV& owner) {
  auto* inv = dynamic_cast<TGridInverter*>(&owner);
  return inv != nullptr ? inv->Converter.get() : nullptr;
}

bool RegisterGridInverterClass() {
  return RegisterObjPVClass(pvGInverter, []() -> std::unique_ptr<TObjPV> { return std::make_unique<TGridInverter>(); });
}

}  // namespace tarvik
