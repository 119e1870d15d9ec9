/*
 * Reads PV fields of older files, in a tagged and an untagged layout, and converts them into the
 * present main array with its sub-arrays. TMainArray::ReadLegacyField reads a temporary field,
 * copies its contents when the read gave no error, then clears the flags that lost their meaning.
 * The untagged reader consumes values strictly in file order, with version tests deciding which
 * are present, and sub-fields are read recursively with their main field as parent. The flag words
 * Calcul and Calcul2 steer both reading and conversion, while the stream's IOError, once set,
 * stops further reading. Parents must be set before orientation, system type or degradation are
 * asked for, since a sub-field finds these through its main field.
 */
#include "project/array/legacy_pv_field.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ios>
#include <stdexcept>
#include <string_view>

#include "base/environment/params.h"
#include "base/objects/tag_pv_object.h"
#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "components/storage/sa_controller.h"
#include "project/array/component_copy.h"
#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/core/texts.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/files/dos_str.h"
#include "util/files/file_errors.h"
#include "util/text/date_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

TLegacyChampPV::TLegacyChampPV() : TLegacyChampPV(nullptr) {}

// The call is qualified because the object is still under construction: only this class's own
// defaults can be set here.
TLegacyChampPV::TLegacyChampPV(TObjPV* aParentObj) : TObjPV(pvArray, aParentObj) { TLegacyChampPV::InitInst(0); }

// The modules, inverter, DC converter, controller, IAM, wiring definition, ageing object and sub-fields are owned
// members released with the field. Releasing cannot fail here (destructors do not throw), so there is no failure
// of one release to log and pass on.
TLegacyChampPV::~TLegacyChampPV() = default;

std::unique_ptr<TTaggedObject> TLegacyChampPV::NewInstance() const { return std::make_unique<TLegacyChampPV>(); }

// Sets the defaults, most of them from the global parameters, that stay in force for whatever a
// file does not give. The IAM and the wiring are made only when absent, so a repeated call keeps
// the existing objects.
void TLegacyChampPV::InitInst(int /*aOptions*/) {
  const TParams& p = GlobalParams();
  Calcul = (1u << 2) | (1u << 16) | (1u << 18) | (1u << 19) | (1u << 20);
  Calcul2 = kMainArrayCalcul2Default;
  if (!IAM) IAM = std::make_unique<TIAM>(this);
  if (!WiringResistance) WiringResistance = CreateArrayPart(apWiringResistance, nullptr);
  VOutTransfo = p.GetVal(pi_VAC_MVGrid, 20000);
  KTh = p.GetVal(pi_HeatLossSemi, 20);
  KThVent = p.GetVal(pi_HeatLossWind, 0);
  Alpha = p.GetVal(pi_AlphaModuleU, 0.9);
  EffMoyenne = p.GetVal(pi_EfficModuleU, 10);
  SoilingLoss = 0;
  // The parameter is a percentage and the member a fraction: 3 becomes 0.03. Bit 6 of Calcul goes
  // with a loss set this way; without the switch the loss stays 0.
  if (p.GetVal(pi_SoilingLossON, 0) > 1e-9) {
    Calcul |= 1u << 6;
    SoilingLoss = p.GetVal(pi_SoilingLoss, 0) / 100;
  }
  NoYearSimul = static_cast<int32_t>(std::nearbyint(p.GetVal(pi_InitYearInSimul, 10)));
  PQualityModU = PQualityModI = PQualityModP = p.GetVal(pi_ModQuality, 3);
  PMismMPP = p.GetVal(pi_MismatchMPP_Cryst, 2);
  PMismUFixe = p.GetVal(pi_MismatchVolt_Cryst, 4);
  MPPTEfficMax = p.GetVal(pi_MaxEfficDefault, 97);
  MPPTEfficEuro = p.GetVal(pi_EuroEfficDefault, 95);
}

// Sub-fields are numbered from 1; a number out of range gives null.
TLegacyChampPV* TLegacyChampPV::SousChamp(int32_t n) const {
  return n >= 1 && n <= NSousChamps() ? SousChamps[static_cast<size_t>(n - 1)].get() : nullptr;
}

// Returns the field to work on and remembers the choice in NoSousChamp. A value of -1 keeps the
// current choice and others are held to the range: with 3 sub-fields, 7 selects 3 and 0 selects 1.
// A single field returns itself; a multiple one without sub-fields returns null.
TLegacyChampPV* TLegacyChampPV::ChampEff(int32_t n) {
  if (!IsMultiChamp()) return this;
  if (NSousChamps() == 0) return nullptr;
  if (n == -1) n = NoSousChamp;
  NoSousChamp = std::clamp(n, int32_t{1}, NSousChamps());
  return SousChamp(NoSousChamp);
}

TLegacyChampPV* TLegacyChampPV::ChampPVParent() const {
  return IsSousChamp() ? dynamic_cast<TLegacyChampPV*>(GetParentObj()) : nullptr;
}

// A sub-field passes the question up to its main field. A parent of an unexpected type brings a
// warning but is still returned, so the caller must check the type before relying on it.
TObjPV* TLegacyChampPV::VCalculParent() const {
  if (const TLegacyChampPV* main = ChampPVParent()) return main->VCalculParent();
  TObjPV* p = GetParentObj();
  if (p != nullptr && p->ObjPVType != pvVCalcul && p->ObjPVType != pvVCalculMes)
    ShowWarning("Erreur VCalculParent: ParentObj = " + std::string(p->ClassName()) + "\r\nIsSousChamp = " +
                    (IsSousChamp() ? "True" : "False"),
                "TLegacyChampPV.VCalculParent");
  return p;
}

// Climbs over all parents that are arrays, by object type and not by flags, so it works for a main
// field and a sub-field alike. Until a sub-field has its parent it finds nothing.
const TPlanCapteurs* TLegacyChampPV::ParentOrientParams() const {
  const TObjPV* p = GetParentObj();
  while (p != nullptr && p->ObjPVType == pvArray) p = p->GetParentObj();
  const TArrayVariantLinks* v = p != nullptr ? ArrayVariantLinksOf(p) : nullptr;
  return v != nullptr ? v->PlanCapteursObj() : nullptr;
}

// This is more than a question: it sets OptimizerType anew, which the conversion later copies, so
// it must run after the flags and the converter are in place. A main field takes the kind of its
// first sub-field with an optimizer.
bool TLegacyChampPV::UsesOptimizer() {
  OptimizerType = opNone;
  if (IsMultiChamp()) {
    for (auto& sf : SousChamps)
      if (sf->UsesOptimizer()) {
        OptimizerType = sf->OptimizerType;
        return true;
      }
    return false;
  }
  if (((Calcul >> 14) & 1u) == 0) return false;
  if (DCConverter) {
    constexpr tOptimizerType kinds[] = {opSolarEdge, opTigo, opAmpt, opAmptStr};
    // Bits 14 to 17 stand for the kinds in this order and the last one set wins. Without a
    // converter object, or with none of these bits, the kind stays opNone although the answer is
    // true.
    for (uint32_t b = 0; b < 4; ++b)
      if (DCConverter->CalculBit(14 + b)) OptimizerType = kinds[b];
  }
  return true;
}

// Makes a single field the main field of one sub-field, marked by bit 8 on the main and bit 9 on
// the sub-field. An existing sub-field is left alone, so the call can be repeated.
void TLegacyChampPV::CreateFirstSousChamp() {
  if (NSousChamps() > 0) return;
  Calcul |= 1u << 8;
  auto sf = std::make_unique<TLegacyChampPV>(this);
  sf->Calcul |= 1u << 9;
  sf->Comment = T("PVArray");
  SousChamps.push_back(std::move(sf));
}

void TLegacyChampPV::FreeSousChamps() { SousChamps.clear(); }

// A main field decides by its own flag and a sub-field asks its parent. A single field without
// such a parent never uses it, and the readers then release its ageing object.
bool TLegacyChampPV::UsesDegradation() const {
  if (IsMultiChamp()) return ((Calcul2 >> 20) & 1u) != 0;
  if (const auto* parent = dynamic_cast<const TLegacyChampPV*>(GetParentObj())) return parent->UsesDegradation();
  return false;
}

// Ties each name in the file to the address of a member, which the tag reader fills directly. The
// names are those of the file and often differ from the members, such as UFactor for KTh, so
// renaming one would lose the value from existing files.
void TLegacyChampPV::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  const int32_t i = l.NSPIndent;
  l.AddNew<TTagLongWord>("Flags2", &Calcul2, i, kTagOptHex);
  l.AddNew<TTagString>("PVModule", &NomFPann, i);
  l.AddNew<TTagDate>("DateFMod", &DateFPann, i);
  l.AddNew<TTagString>("GInverter", &NomFInverter, i);
  l.AddNew<TTagDate>("DateFInv", &DateFInverter, i);
  l.AddNew<TTagString>("Optimizer", &NomFDCConverter, i);
  l.AddNew<TTagString>("Controller", &NomFController, i);
  l.AddNew<TTagSmallInt>("NModSerie", &NModSerie, i);
  l.AddNew<TTagInteger>("NStringCh", &NStringCh, i);
  // These members are all 16-bit; NStringCh and NoYearSimul are declared apart as they take the
  // integer tag.
  for (auto [name, var] : {std::pair{"NStrOrient1", &NStrOrient1}, {"NoOrientation", &NoOrientation},
                           {"NInverter", &NInverter}, {"NInvMPPT", &NInvMPPT}, {"NInvSlave", &NInvSlave},
                           {"OptIN_NModSerie", &OptIN_NModSerie}, {"OptIN_NModParall", &OptIN_NModParall},
                           {"NOptSerie", &NOptSerie}, {"NOptParall", &NOptParall},
                           {"OptIN_NModSerie2", &OptIN_NModSerie2}, {"OptIN_NModSerie3", &OptIN_NModSerie3}})
    l.AddNew<TTagSmallInt>(name, var, i);
  for (auto [name, var] :
       {std::pair{"AreaSizing", &AreaSizing}, {"PNomSizing", &PNomSizing}, {"VInitDegrad", &VInitDegrad},
        {"UNomSTC", &UNom}, {"INomSTC", &INom}, {"UFactor", &KTh}, {"UVFactor", &KThVent}, {"Alpha", &Alpha},
        {"UFAverEffic", &EffMoyenne}, {"SoilingLoss", &SoilingLoss}, {"DegradLossFactor", &DegradLossFactor},
        {"DegradMismFactor", &DegradMismFactor}, {"PQualityModU", &PQualityModU}, {"PQualityModI", &PQualityModI},
        {"PQualityModP", &PQualityModP}, {"PMismMPP", &PMismMPP}, {"PMismUFixe", &PMismUFixe},
        {"LIDLoss", &LIDLoss}, {"LightSoaking", &LightSoaking}, {"RSCablageCh", &RSCablageCh},
        {"VDiodeSerie", &VDiodeSerie}, {"PNomAC_InMPPT", &PNomAC_InMPPT}, {"IAMDiffus", &IAMDiffus},
        {"ACWireLength", &ACWireLength}, {"TrfIronLossFrac", &TrfIronLossFrac},
        {"TrfResLossFrac", &TrfResLossFrac}, {"VOutTransfo", &VOutTransfo}, {"MPPTEfficMax", &MPPTEfficMax},
        {"MPPTEfficEuro", &MPPTEfficEuro}, {"VNomINDCUser", &VNomDCIN_User}, {"VMinMPPTUser", &VmppMin_User},
        {"VMaxMPPTUser", &VmppMax_User}, {"VChDecl_syst", &VChDecl_syst}, {"VChEncl_syst", &VChEncl_syst},
        {"VDechDecl_syst", &VDechDecl_syst}, {"VDechEncl_syst", &VDechEncl_syst},
        {"VBkUpEncl_syst", &VBkUpEncl_syst}, {"VBkUpDecl_syst", &VBkUpDecl_syst},
        {"SelfCurrentCh_syst", &SelfCurrentCh_syst}, {"SelfCurrentN_syst", &SelfCurrentN_syst}})
    l.AddNew<TTagReal>(name, var, i, 0, 6);
  l.AddNew<TTagRealArray>("SoilingLossM", SoilingLossM.data(), i, 0, 12, 6);
  l.AddNew<TTagInteger>("NoYearSimul", &NoYearSimul, i);
  l.AddNew<TTagSmallInt>("ACWireNoSect", &ACWireNoSect, i);
  // A tag for an owned object exists only if the object does at this moment. The ageing model must
  // therefore be created before the tag list, or its block finds no place to go.
  if (Ageing) l.AddNew<TTagExistingObject>("Ageing", "TAgeing", Ageing.get(), i);
  if (IAM) l.AddNew<TTagPVObject>("IAM", *IAM, i, 0, this);
  if (WiringResistance) WiringResistance->DeclareTag(l, "WiringResistance", i);
  l.AddNew<TTagTggdObjList<TLegacyChampPV>>("SubArrays", &SousChamps, i);
}

// Reads the tagged form, then puts right what could not be known during the read: parents,
// orientations, the mean module quality and the optimizer kind.
tErrorRec TLegacyChampPV::ReadTaggedBody(TDOSStr& S) {
  TGlobalVars& gv = ThreadGlobalVars();
  // Counts malformed numbers for the thread; it is cleared first so that earlier reads are not
  // charged to this block.
  gv.ErrStr = 0;
  if (IsMultiChamp() && IsObjPVClassRegistered(pvAgeing) && !Ageing) CreateObjPVOfType(pvAgeing, Ageing);
  tErrorRec rec = TObjPV::ReadBody(S);
  // Must come before the orientation and degradation tests below, which reach the variant through
  // the parents.
  for (auto& sub : SousChamps) sub->SetParentObj(this);
  if (IsMultiChamp()) {
    // Component names belong to the sub-fields; the main field must not seem to have components of
    // its own.
    NomFPann.clear();
    NomFInverter.clear();
    NomFDCConverter.clear();
    NomFController.clear();
    // The sub-fields were read before they knew their main field, hence the variant's orientation.
    if (TrackerOrientation())
      for (auto& sub : SousChamps) sub->NoOrientation = 0;
  } else {
    // The power quality is the mean of the voltage and current values: 3 and 1 give 2. It replaces
    // the value read from its own tag.
    PQualityModP = (PQualityModU + PQualityModI) * 0.5;
    if (TrackerOrientation()) NoOrientation = 0;
  }
  // A malformed number is reported only when no other error is present, so that the first cause is
  // kept.
  if (rec.ErrCode == ecNone && gv.ErrStr != 0) rec.SetError(efGEN_InvalidNumericFormat);
  gv.ErrStr = 0;
  if (!UsesDegradation()) Ageing.reset();
  (void)UsesOptimizer();  // the optimizer kind, as the conversion copies it
  rec.EContext = IsMultiChamp() ? std::string("Main PV Array") : "Sub-Array: " + Comment;
  return rec;
}

namespace {

// The field readers of the untagged layout, checked: a value the stream cannot give in full (cut block) sets the
// stream's error once and reads as 0 from there on, so that the block is not taken for one full of zeros.
class TCheckedReader {
 public:
  // Reals take 8 bytes or 6, according to the format of the stream; the size is fixed here for all
  // length checks.
  explicit TCheckedReader(TDOSStr& aS) : S(aS), fRealSize(aS.FormatDble ? 8 : 6) {}
  bool Ok() const { return S.IOError == 0; }
  // Tests the remaining length before a read and sets IOError when it falls short. From then on it
  // refuses at the first line, so the members after a cut keep reading as 0 without moving the
  // stream.
  bool Need(int64_t n) {
    if (S.IOError != 0) return false;
    if (S.Size() - S.Position() < n) {
      S.IOError = kIOErrRead;
      return false;
    }
    return true;
  }
  int16_t Int() { return Need(2) ? S.ReadInt() : int16_t{0}; }
  uint16_t Word() { return Need(2) ? S.ReadWord() : uint16_t{0}; }
  int32_t Long() { return Need(4) ? S.ReadInteger() : 0; }
  double Real() { return Need(fRealSize) ? S.ReadReal() : 0.0; }
  void SkipReals(int n) {
    for (int i = 0; i < n; ++i) Real();
  }
  // The length of a line is not known beforehand, so one remaining byte is all that can be asked
  // for.
  std::string Line() { return Need(1) ? S.ReadLn(0, kStripSpaces) : std::string(); }
  // To after the next line end ("/" CR LF as written, or a bare line end).
  void SkipLine() {
    if (Need(1)) S.ReadLn();
  }

  TDOSStr& S;

 private:
  int fRealSize;
};

// "name;date": a date text beginning with "00", or none, is the default date.
void SplitNameDate(const std::string& line, std::string& name, TDate& date, bool dateOnlyWithName) {
  name = TrimSpaces(NthField(line, 1));
  // An empty name leaves the date as it was, where the other mode would go on to set it.
  if (dateOnlyWithName && name.empty()) return;
  const std::string d = TrimSpaces(NthField(line, 2));
  date = (d.empty() || d.rfind("00", 0) == 0) ? kDefaultDate : ValDate(d, 1);
}

// Bytes of a binary profile at position `at` (old: the layout of files up to 5.9.1), or -1 when the stream does
// not hold it in full. The profile reader itself takes missing bytes for zeros.
int64_t BinaryProfileSize(const TDOSStr& S, int64_t at, bool old) {
  const std::string& b = S.Text();
  // The older head has 5 bytes and the newer 12. Mode and point count are single bytes at offsets
  // 2 and 3 in the older one, and 32-bit integers at offsets 0 and 4 in the newer.
  const int64_t head = old ? 5 : 12;
  if (at < 0 || S.Size() - at < head) return -1;
  // The detour by unsigned char keeps bytes above 127 from turning negative.
  auto byte = [&b](int64_t i) { return static_cast<int64_t>(static_cast<unsigned char>(b[static_cast<size_t>(i)])); };
  auto le32 = [&byte](int64_t i) {
    return static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(byte(i) | (byte(i + 1) << 8) |
                                                                           (byte(i + 2) << 16) | (byte(i + 3) << 24))));
  };
  const int64_t mode = old ? byte(at + 2) : le32(at);
  const int64_t nMax = old ? byte(at + 3) : le32(at + 4);
  // The stream reads at most 4000 reals of one profile.
  const int64_t nReals = (mode >= 1 && mode <= 3) ? std::min<int64_t>(std::max<int64_t>(nMax, 0) * 5, 4000) : 0;
  // With mode 1, 9 points and 8-byte reals, the newer layout takes 12 + 45 * 8 = 372 bytes. Modes
  // outside 1 to 3 and negative counts leave only the head.
  const int64_t size = head + nReals * (S.FormatDble ? 8 : 6);
  return S.Size() - at < size ? -1 : size;
}

// Relies on the order of the enumerators: a kind added between the two bounds becomes a tracker
// here unless it is excluded as ftUnlimTracking is.
bool IsTrackerKind(TFieldType f) { return f >= ftTrackHorizNSAxis && f <= ftTrackFrameEW && f != ftUnlimTracking; }

}  // namespace

// A sub-field asks its main field; a main field takes the system of its variant and, if that has
// no type, the one of the current project. The untagged reader depends on this to know whether an
// inverter line is present.
tSystemType TLegacyChampPV::SystemType() const {
  const TObjPV* p = GetParentObj();
  if (p == nullptr) return stNone;
  if (p->ObjPVType == pvArray) {
    if (const auto* main = dynamic_cast<const TLegacyChampPV*>(p)) return main->SystemType();
    return stNone;
  }
  if (p->ObjPVType != pvVCalcul && p->ObjPVType != pvVCalculMes) return stNone;
  const TArrayVariantLinks* v = ArrayVariantLinksOf(p);
  const TSysteme* sys = v != nullptr ? v->SystemeObj() : nullptr;
  if (sys != nullptr && sys->SystemType != stNone) return sys->SystemType;
  const std::shared_ptr<TProjet> prj = CurrentProject();
  return prj ? prj->GetSystemType() : stNone;
}

// Without an orientation to consult the answer is false, so fields are then treated as fixed.
bool TLegacyChampPV::TrackerOrientation() const {
  const TPlanCapteurs* plane = ParentOrientParams();
  return plane != nullptr && IsTrackerKind(plane->FieldType);
}

namespace {

// A stream or text-encoding fault raised while the block is read: the object's error text and the log say where,
// the stream's error is set (200 for an access violation, 201 otherwise) and the read ends with it.
tErrorRec LegacyReadFailure(TLegacyChampPV& aField, TDOSStr& S, const std::exception& e) {
  // The position and the earlier stream error go into the text before IOError is overwritten
  // below, or the first cause would be lost.
  std::string text = "Error in TLegacyChampPV.Read at position " + std::to_string(S.Position());
  if (S.IOError != 0) text += ": " + FileErrorText(S.IOError);
  if (!aField.BufErrObj.empty()) aField.BufErrObj += "\r\n";
  aField.BufErrObj += text;
  S.IOError = std::string_view(e.what()).find("Violation") != std::string_view::npos ? 200 : 201;
  WriteLogMsg(aField.BufErrObj, "TLegacyChampPV", "Read", ltErr);
  tErrorRec rec;
  rec.SetError(efIOF_Generic_IOError);
  rec.EMessage = FileErrorText(S.IOError);
  rec.EFileName = S.NomFich;
  return rec;
}

}  // namespace

tErrorRec TLegacyChampPV::ReadBody(TDOSStr& S) {
  try {
    // Only stream failures and range errors, as raised by damaged input, are turned into an error
    // record; any other exception passes on to the caller.
    return ReadTaggedBody(S);
  } catch (const std::ios_base::failure& e) {
    return LegacyReadFailure(*this, S, e);
  } catch (const std::range_error& e) {
    return LegacyReadFailure(*this, S, e);
  }
}

tErrorRec TLegacyChampPV::ReadLegacyBody(TDOSStr& S) {
  try {
    return ReadUntaggedBody(S);
  } catch (const std::ios_base::failure& e) {
    return LegacyReadFailure(*this, S, e);
  } catch (const std::range_error& e) {
    return LegacyReadFailure(*this, S, e);
  }
}

tErrorRec TLegacyChampPV::Read(TDOSStr& S) {
  // Kept so that the untagged reader can report a position relative to the start of this field.
  ReadStart = S.Position();
  return TObjPV::Read(S);
}

// Reads the untagged form in numbered steps. Nothing in the stream names a value, so each one must
// be read in its place even if it is then dropped; a read left out or added shifts all that
// follows.
tErrorRec TLegacyChampPV::ReadUntaggedBody(TDOSStr& S) {
  TGlobalVars& gv = ThreadGlobalVars();
  gv.ErrStr = 0;
  UsesTags = false;
  const TVersion v = GetVersion();
  // A sub-field never holds sub-fields of its own, whatever its flags say.
  const bool nested = dynamic_cast<const TLegacyChampPV*>(GetParentObj()) != nullptr;
  const bool main = IsMultiChamp() && !nested;
  const bool sub = IsSousChamp() || nested;
  if (main && IsObjPVClassRegistered(pvAgeing) && !Ageing) CreateObjPVOfType(pvAgeing, Ageing);
  // Both work on the live Calcul, so a bit moved in an early step is seen in its new place by the
  // later ones.
  auto bit = [this](int n) { return ((Calcul >> n) & 1u) != 0; };
  auto setBit = [this](int n, bool on) { Calcul = on ? (Calcul | (1u << n)) : (Calcul & ~(1u << n)); };
  TCheckedReader in(S);
  tErrorRec rec;

  // 1. Flags whose meaning moved.
  if (v.IsOlderThanOrEqualTo(5, 4, 0) && bit(28)) {
    setBit(28, false);
    setBit(30, true);
  }
  // The bit is held aside because its new home, Calcul2, is read only later and would overwrite
  // it.
  bool oldProfileBit = false;
  if (v.IsNewerThanOrEqualTo(5, 9, 2) && v.IsOlderThan(6, 1, 2) && bit(0)) {
    setBit(0, false);
    oldProfileBit = true;
  }
  // 2.-3. Component references.
  SplitNameDate(in.Line(), NomFPann, DateFPann, false);
  // The line exists only for grid systems, so a wrong system type would shift all following reads.
  // The type comes through the parent, which must therefore be known already.
  if (sub && SystemType() == stGrid) SplitNameDate(in.Line(), NomFInverter, DateFInverter, true);
  // Bit 14 announces the converter name here and its six counts in step 5; the two tests must stay
  // alike.
  if (sub && bit(14)) {
    NomFDCConverter = in.Line();
    NomFDCConverter.erase(std::remove(NomFDCConverter.begin(), NomFDCConverter.end(), ';'), NomFDCConverter.end());
    NomFDCConverter = TrimSpaces(NomFDCConverter);
  }
  int16_t nSubFields = 0;
  double oldIAMB0 = 0;
  if (in.Ok() && v.IsOlderThanOrEqualTo(3, 0, 0)) {
    // 4. The oldest single field: the module counts are the wiring's.
    in.Real();
    AreaSizing = PNomSizing = 0;
    // Bit 1 makes step 8 expect a wiring record when the version is newer than 2.9.9.
    setBit(1, true);
    int16_t c[5];
    for (int16_t& x : c) x = in.Int();
    if (WiringResistance) WiringResistance->SetWiringCounts(c[0], c[1], c[2], c[3], c[4]);
    // Read to keep the stream in step and then replaced by a product: counts of 2, 3, 10, 4 and 5
    // give 2 * 10 = 20 modules in series and 3 * 4 * 5 = 60 strings.
    NModSerie = in.Int();
    in.Int();
    NInverter = in.Int();
    // Products of damaged counts are held to the fields' ranges rather than overflowing.
    NModSerie = static_cast<int16_t>(std::clamp<int64_t>(int64_t{c[0]} * c[2], INT16_MIN, INT16_MAX));
    NStringCh = static_cast<int32_t>(std::clamp<int64_t>(int64_t{c[1]} * c[3] * c[4], INT32_MIN, INT32_MAX));
    for (double* f : {&VInitDegrad, &VOutTransfo, &UNom, &INom, &KTh, &KThVent, &Alpha, &EffMoyenne, &ACWireLength,
                      &TrfIronLossFrac, &TrfResLossFrac, &SoilingLoss, &PQualityModU, &PQualityModI, &PQualityModP})
      *f = in.Real();
    in.Real();
    for (double* f : {&RSCablageCh, &VDiodeSerie, &PMismMPP, &PMismUFixe, &PNomAC_InMPPT, &IAMDiffus, &NormPMax,
                      &NormUMax})
      *f = in.Real();
    for (int32_t& t : TablePMax) t = in.Long();
    in.SkipLine();
  } else if (in.Ok()) {
    // 5.
    AreaSizing = in.Real();
    // The value is read in any case, since its bytes are there, but not used for these versions.
    if (v.IsOlderThan(4, 5, 0)) AreaSizing = 0;
    PNomSizing = in.Real();
    nSubFields = in.Int();
    in.Int();
    NModSerie = in.Int();
    // The 16-bit count of strings serves for versions up to 5.0.1; later ones take the 32-bit
    // count read further down.
    const int16_t oldStrings = in.Int();
    NInverter = in.Int();
    if (v.IsNewerThanOrEqualTo(4, 5, 1)) {
      for (int16_t* f : {&NInvMPPT, &NInvSlave, &ACWireNoSect, &NoSsChHetero1, &NoSsChHetero2, &NoSsChHeteroM,
                         &NStrOrient1, &NoOrientation})
        *f = in.Int();
      // Replaces the whole word, defaults included, which is why the bit put aside in step 1 is
      // added only on the next line.
      Calcul2 = in.Word();
      if (oldProfileBit) Calcul2 |= 1u << 5;
      NStringCh = in.Long();
    }
    if (v.IsOlderThanOrEqualTo(5, 0, 1)) NStringCh = oldStrings;
    for (double* f : {&VInitDegrad, &VOutTransfo, &UNom, &INom, &KTh, &KThVent, &Alpha, &EffMoyenne, &ACWireLength,
                      &TrfIronLossFrac, &TrfResLossFrac, &SoilingLoss, &PQualityModU, &PQualityModI, &PQualityModP})
      *f = in.Real();
    // The value just read is replaced by the global parameter for these versions.
    if (v.IsOlderThanOrEqualTo(5, 1, 2)) VOutTransfo = GlobalParams().GetVal(pi_VAC_MVGrid, 20000);
    in.Real();
    for (double* f : {&RSCablageCh, &VDiodeSerie, &PMismMPP, &PMismUFixe, &PNomAC_InMPPT, &IAMDiffus}) *f = in.Real();
    // Older files kept the IAM's b0 in the place of the MPPT power share.
    if (v.IsOlderThanOrEqualTo(6, 3, 2)) oldIAMB0 = PNomAC_InMPPT;
    if (v.IsNewerThanOrEqualTo(6, 0, 8)) {
      LIDLoss = in.Real();
      LightSoaking = in.Real();
      in.SkipReals(6);
    }
    // The monthly values are in the file only when bit 5 is set; otherwise the array keeps its
    // content.
    if (v.IsNewerThanOrEqualTo(4, 1, 1) && bit(5))
      for (double& m : SoilingLossM) m = in.Real();
    if (v.IsOlderThan(5, 0, 7) && sub) {
      NoSsChHetero1 = NoSsChHetero2 >= 1 ? 2 : (NoSsChHeteroM >= 1 ? 3 : 1);
      NoSsChHetero2 = NoSsChHeteroM = 0;
    }
    // Counts of inverters and strings per orientation, which SpreadLegacyOrientations later turns
    // into separate sub-arrays.
    if (v.IsOlderThanOrEqualTo(4, 5, 0) && bit(4)) {
      in.Real();
      in.Int();
      for (int16_t* f : {&NOnd1, &NOnd2, &NOndMix, &NStr1, &NStr2, &NStrMix1, &NStrMix2}) *f = in.Int();
    }
    if (sub && bit(14))
      for (int16_t* f : {&OptIN_NModSerie, &OptIN_NModParall, &NOptSerie, &NOptParall, &OptIN_NModSerie2,
                         &OptIN_NModSerie3})
        *f = in.Int();
    in.SkipLine();
  }
  // 6.
  if (v.IsOlderThanOrEqualTo(3, 1, 0)) PQualityModU = PQualityModI = 0;
  PQualityModP = (PQualityModU + PQualityModI) * 0.5;
  if (v.IsOlderThanOrEqualTo(4, 5, 0)) PQualityModP *= 100;
  if (v.IsOlderThanOrEqualTo(5, 1, 0)) {
    // Bit 16 moves to 25 for versions before 5.1.0 and to 26 for 5.1.0 itself. The old place is
    // cleared in both cases.
    if (bit(16)) setBit(v.IsOlderThan(5, 1, 0) ? 25 : 26, true);
    setBit(16, false);
  }
  // 7. The sub-fields, each with its own header.
  SousChamps.clear();
  if (main && in.Ok()) {
    for (int16_t n = 1; n <= nSubFields; ++n) {
      // Built with this field as parent, so that the sub-field can find the system type while it
      // is being read.
      auto sf = std::make_unique<TLegacyChampPV>(this);
      const int64_t at = S.Position();
      const tErrorRec r = sf->Read(S);
      // A header that is not there (the reader stepped back over it) is as fatal as one that cannot be read.
      if (r.HasFatalError() || S.Position() == at) {
        if (!rec.HasFatalError() && r.NotEmpty()) rec = r;
        // Without its block's end, nothing after it can be found.
        if (S.IOError == 0) S.IOError = kIOErrRead;
      }
      // Leaves before the sub-field is added, so one that was cut short is not kept, while those
      // read before it are.
      if (S.IOError != 0) break;
      SousChamps.push_back(std::move(sf));
    }
  }
  // 8. The IAM's compact block and the wiring's record.
  if (in.Ok() && v.IsNewerThanOrEqualTo(5, 9, 2) && IAM) {
    const int64_t at = S.Position();
    // The smallest block is one byte, telling whether a profile follows, and one real.
    const int64_t head = 1 + (S.FormatDble ? 8 : 6);
    const bool withProfile = S.Size() - at >= 1 && S.Text()[static_cast<size_t>(at)] != 0;
    const int64_t profile = withProfile ? BinaryProfileSize(S, at + head, false) : 0;
    // ReadPartial is called only when the whole block is there. Asking for one byte more than the
    // stream holds is bound to fail, which is how an incomplete profile sets the stream error.
    if (in.Need(profile >= 0 ? head + profile : S.Size() + 1)) IAM->ReadPartial(S);
  }
  if (in.Ok() && bit(1) && v.IsNewerThan(2, 9, 9)) {
    if (WiringResistance) {
      // The record is written without indentation, whatever the level of the field that holds it.
      WiringResistance->NSPIndent = 0;
      const int64_t at = S.Position();
      const tErrorRec r = WiringResistance->Read(S);
      if (S.IOError == 0 && S.Position() == at) S.IOError = kIOErrRead;  // a tagged block where a record belongs
      if (r.HasFatalError() && !rec.HasFatalError()) rec = r;
    } else {
      // No wiring class in this program: the record is passed over (7 counts, 21 reals, the currency, 6 integers).
      const int rs = S.FormatDble ? 8 : 6;
      // With 8-byte reals the record takes 14 + 168 + 6 + 24 = 212 bytes; one more is asked for so
      // that a line end can follow.
      if (in.Need(7 * 2 + 21 * rs + 6 + 6 * 4 + 1)) {
        S.Seek(S.Position() + 7 * 2 + 21 * rs + 6 + 6 * 4);
        in.SkipLine();
      }
    }
  }
  // 9. The user IAM profile of files before the compact block.
  if (v.IsOlderThanOrEqualTo(5, 9, 1) && IAM) {
    // The flag becomes the IAM's own mode and is then cleared, so that it carries no old meaning
    // into the conversion.
    if (bit(0)) {
      IAM->IAMMode = imUserProfile;
      setBit(0, false);
    }
    IAM->B0_IAM = oldIAMB0;
    if (IAM->IAMMode == imUserProfile && in.Ok() && IAM->IAMProfile) {
      IAM->IAMProfile->NSPIndent = 0;
      const int64_t size = BinaryProfileSize(S, S.Position(), true);
      // As for the compact block, a size of -1 is turned into a request that must fail, and the
      // profile is not read.
      if (in.Need(size < 0 ? S.Size() + 1 : size)) IAM->IAMProfile->Read(S, v);
    }
  }
  // 10. Sub-field names and orientations of the files before 6.1.3.
  if (main && v.IsOlderThanOrEqualTo(6, 1, 2)) {
    const int32_t count = NSousChamps();
    for (int32_t n = 1; n <= count; ++n) {
      TLegacyChampPV& sf = *SousChamps[static_cast<size_t>(n - 1)];
      // Older sub-fields get their names by position: the one numbered NoSsChHeteroM is called
      // mixed, the others by number.
      sf.Comment = n == NoSsChHeteroM ? std::string("Mixed sub-array") : "Sub-array #" + std::to_string(n);
    }
    if (count == 1 && NoSsChHeteroM == 0) SousChamps[0]->Comment = T("PVArray");
    // In the main field these are sub-field numbers: which one has orientation 1, which one
    // orientation 2 and which one is mixed.
    if (NoSsChHetero1 != 0 || NoSsChHetero2 != 0 || NoSsChHeteroM != 0) {
      // The old marks are wiped from all sub-fields first; the lines below then mark only those
      // that the main field names.
      for (auto& sf : SousChamps) {
        sf->NoSsChHetero1 = sf->NoSsChHetero2 = sf->NoSsChHeteroM = 0;
        sf->Calcul &= ~(1u << 4);
      }
      // Numbers from the file are checked here, so 0 or a number past the last sub-field simply
      // gives no field.
      auto at = [this, count](int16_t n) { return n >= 1 && n <= count ? SousChamps[static_cast<size_t>(n - 1)].get() : nullptr; };
      if (TLegacyChampPV* f1 = at(NoSsChHetero1)) f1->NoOrientation = 1;
      if (TLegacyChampPV* f2 = at(NoSsChHetero2)) f2->NoOrientation = 2;
      if (TLegacyChampPV* fm = at(NoSsChHeteroM)) {
        fm->NoOrientation = 1;
        // Bit 4 marks the mixed field only when some strings are given to the first orientation.
        if (fm->NStrOrient1 != 0) fm->Calcul |= 1u << 4;
      }
      NoOrientation = 0;
      // The numbers are cleared only now, after the lookups above have used them.
      NoSsChHetero1 = NoSsChHetero2 = NoSsChHeteroM = 0;
      setBit(4, false);
    } else {
      // Without such numbers all sub-fields share one orientation: 0 with a tracker, 1 otherwise.
      const int16_t o = TrackerOrientation() ? 0 : 1;
      for (auto& sf : SousChamps) sf->NoOrientation = o;
    }
  }
  // 11.
  if (main && !UsesDegradation()) Ageing.reset();
  if (S.IOError != 0) {
    S.ErrorBuf += "Error reading TLegacyChampPV, PosInt = " + std::to_string(S.Position() - ReadStart) + "\r\n";
    // A fatal error reported by a sub-field or the wiring is kept, as it tells more than the
    // general stream error.
    if (!rec.HasFatalError()) {
      rec = tErrorRec();
      rec.SetError(efIOF_Generic_IOError);
      rec.EMessage = FileErrorText(S.IOError);
      rec.EFileName = S.NomFich;
    }
  } else {
    // After a block read in full, as after the tagged form.
    if (main) {
      NomFPann.clear();
      NomFInverter.clear();
      NomFDCConverter.clear();
      NomFController.clear();
    } else {
      PQualityModP = (PQualityModU + PQualityModI) * 0.5;
      if (TrackerOrientation()) NoOrientation = 0;
    }
    (void)UsesOptimizer();  // the optimizer kind, as the conversion copies it
  }
  if (rec.ErrCode == ecNone && gv.ErrStr != 0) rec.SetError(efGEN_InvalidNumericFormat);
  gv.ErrStr = 0;
  rec.EContext = main ? std::string("Main PV Array") : "Sub-Array: " + Comment;
  return rec;
}

// ---- Conversion into the array ----

namespace {

// A single field whose inverters were spread on the orientations: one sub-array per orientation that has
// inverters (orientation 1, orientation 2, then the mixed ones), each a copy of the first.
void SpreadLegacyOrientations(TMainArray& a, TSubArray& first, const TLegacyChampPV& f) {
  // The planned power is set to the rounded nominal power; it must run after the string count it
  // depends on.
  auto sizing = [](TSubArray& s) { s.PNomSizing = std::nearbyint(s.PNomPV(0, 0)); };
  // The object stays where it is when its owner is moved into the array, so the raw pointer
  // remains valid afterwards.
  auto copyOfFirst = [&a, &first]() {
    auto c = std::make_unique<TSubArray>(&a);
    c->CopyInstTyped(first);
    c->SetParentObj(&a);
    TSubArray* raw = c.get();
    a.AddSubArray(std::move(c));
    return raw;
  };
  if (f.NOnd1 > 0) {
    first.NoOrientation = 1;
    first.NInverter = f.NOnd1;
    first.NStringCh = first.NStringChEff = f.NStr1;
    sizing(first);
    // Masked before any copy is made, so that the copies for the other orientations inherit only
    // the kept flags.
    first.Calcul &= (0xFu << 1) | (1u << 7) | (0x3Fu << 10) | (0x7u << 18);
  }
  if (f.NOnd2 > 0) {
    // A copy is made only if orientation 1 has used the first sub-array; otherwise this group
    // takes the first itself. With inverters on orientation 1 and mixed ones but none on
    // orientation 2, the array thus ends with two sub-arrays.
    TSubArray& s = f.NOnd1 >= 1 ? *copyOfFirst() : first;
    s.NoOrientation = 2;
    s.NInverter = f.NOnd2;
    s.NStringCh = s.NStringChEff = f.NStr2;
    sizing(s);
  }
  if (f.NOndMix > 0) {
    TSubArray& s = (f.NOnd1 > 0 || f.NOnd2 > 0) ? *copyOfFirst() : first;
    s.NoOrientation = -1;
    s.SetMixedOrientation(true);
    s.NInverter = f.NOndMix;
    s.NStringCh = f.NStrMix1 + f.NStrMix2;
    s.NStringChEff = f.NStringCh;
    // The strings of the first orientation; the rest of the count belongs to the second.
    s.NStrOrient1 = f.NStrMix1;
    sizing(s);
  }
}

}  // namespace

// Only the bits that keep a meaning in the array and its sub-arrays after an older field's conversion.
void TMainArray::KeepConvertedFlags() {
  // The array keeps bits 5, 6, 16, 17 and 21 to 30, a sub-array bits 1 to 4, 7, 10 to 15 and 18 to
  // 24. This must follow the conversion, which still reads bits 1 and 4 of the array.
  constexpr uint32_t kArrayMask = (1u << 5) | (1u << 6) | (1u << 16) | (1u << 17) | (0x7FEu << 20);
  constexpr uint32_t kSubMask = (0xFu << 1) | (1u << 7) | (0x3Fu << 10) | (0x7Fu << 18);
  Calcul &= kArrayMask;
  for (auto& sa : fSubArrays) sa->Calcul &= kSubMask;
}

// Reads an older field from the stream into a temporary object and takes over its content. The
// field gets the array's own parent, so that system type and orientation are found as for the
// array.
tErrorRec TMainArray::ReadLegacyField(TDOSStr& S) {
  auto field = std::make_unique<TLegacyChampPV>(GetParentObj());
  field->VarName = VarName;
  field->NSPIndent = NSPIndent;
  field->TagOptions = TagOptions;
  // This is the main field, but its flags come after its tag list is made: its ageing model is made ready
  // before, or the block would be skipped and the user's degradation model lost (freed after the read when the
  // field uses none).
  if (IsObjPVClassRegistered(pvAgeing) && !field->Ageing) CreateObjPVOfType(pvAgeing, field->Ageing);
  tErrorRec rec = field->ReadBody(S);
  // Any error, even a malformed number, leaves the conversion out and the array's own settings
  // stay; the caller learns of it from the record. The flags are masked in either case.
  if (rec.ErrCode == ecNone) ConvertLegacyField(*field);
  KeepConvertedFlags();
  return rec;
}

void TMainArray::ConvertLegacyField(const TLegacyChampPV& f) {
  {
    Comment = f.Comment;
    // Copied first, as the branch for a field without sub-fields tests these bits through
    // CalculBit.
    Calcul = f.Calcul;
    ParObj1 = f.ParObj1;
    ParObj2 = f.ParObj2;
    Calcul2 = f.Calcul2;
    VAC_Trf_MV = f.VOutTransfo;
    KTh = f.KTh;
    KThVent = f.KThVent;
    Alpha = f.Alpha;
    EffMoyenne = f.EffMoyenne;
    SoilingLoss = f.SoilingLoss;
    // The months are counted from 0 in the old field and from 1 in the array, so January goes from
    // element 0 to element 1.
    for (size_t m = 0; m < 12; ++m) SoilingLossM[m + 1] = f.SoilingLossM[m];
    NoYearSimul = f.NoYearSimul;
    DegradLossFactor = f.DegradLossFactor;
    DegradMismFactor = f.DegradMismFactor;
    // The ageing model is copied by its own class, as the components are: the generic duplication copies only the
    // shading and contact kinds, and would drop it with a warning.
    if (f.Ageing) Ageing = CopyComponent<TObjPV>(f.Ageing.get(), this);
    LIDLoss = f.LIDLoss;
    LightSoaking = f.LightSoaking;
    ACWireNoSect = f.ACWireNoSect;
    ACWireLength = f.ACWireLength;
    MVTrfIronLossFrac_STC = f.TrfIronLossFrac;
    MVTrfResLossFrac_STC = f.TrfResLossFrac;
    fSubArrays.clear();
    // The selection would otherwise still point to a sub-array just released; the first new one is
    // selected at the end.
    fSelectedSubArray = nullptr;
    const TVersion version = GetVersion();
    if (f.NSousChamps() > 0) {
      for (const auto& sf : f.SousChamps) {
        auto sa = std::make_unique<TSubArray>(this);
        // The sub-field's own name (the untagged reader has named those of the older files).
        sa->Comment = sf->Comment;
        sa->Calcul = sf->Calcul;
        sa->ParObj1 = sf->ParObj1;
        sa->ParObj2 = sf->ParObj2;
        if (!sa->IAM) sa->IAM = std::make_unique<TIAM>(sa.get());
        if (sf->IAM) sa->IAM->CopyInst(*sf->IAM);
        sa->IAM->SetParentObj(sa.get());
        // The clone has the new sub-array as its parent; the old field keeps its own wiring and is
        // released with it.
        if (sf->WiringResistance) sa->WiringResistance = sf->WiringResistance->Clone(sa.get());
        sa->Calcul2 = sf->Calcul2;
        sa->NomFPann = sf->NomFPann;
        sa->DateFPann = sf->DateFPann;
        sa->NomFInverter = sf->NomFInverter;
        sa->DateFInverter = sf->DateFInverter;
        sa->PVModule = CopyComponent(sf->PanneauPV.get(), sa.get());
        sa->Inverter = CopyComponent(sf->Inverter.get(), sa.get());
        sa->NomFOptimizer = sf->NomFDCConverter;
        sa->Optimizer = CopyComponent(sf->DCConverter.get(), sa.get());
        // The optimizer needs the link to its new sub-array, which a copy of the component does
        // not bring along.
        if (sa->Optimizer) sa->Optimizer->SetSubArrayView(sa.get());
        sa->OptimizerType = sf->OptimizerType;
        sa->NomFController = sf->NomFController;
        sa->DateFController = sf->DateFController;
        sa->Controller = CopyComponent(sf->Controller.get(), sa.get());
        sa->NModSerie = sf->NModSerie;
        sa->NStringCh = sf->NStringCh;
        sa->NInverter = sf->NInverter;
        sa->NInvMPPT = sf->NInvMPPT;
        sa->NInvSlave = sf->NInvSlave;
        sa->OptIN_NModSerie = sf->OptIN_NModSerie;
        sa->OptIN_NModParall = sf->OptIN_NModParall;
        sa->NOptSerie = sf->NOptSerie;
        sa->OptIN_NModSerie2 = sf->OptIN_NModSerie2;
        sa->OptIN_NModSerie3 = sf->OptIN_NModSerie3;
        sa->NoOrientation = sf->NoOrientation;
        sa->NStrOrient1 = sf->NStrOrient1;
        sa->AreaSizing = sf->AreaSizing;
        sa->PNomSizing = sf->PNomSizing;
        sa->PNomAC_InMPPT = sf->PNomAC_InMPPT;
        sa->VInitDegrad = sf->VInitDegrad;
        sa->PQualityModU = sf->PQualityModU;
        sa->PQualityModI = sf->PQualityModI;
        sa->PQualityModP = sf->PQualityModP;
        sa->PMismMPP = sf->PMismMPP;
        sa->PMismUFixe = sf->PMismUFixe;
        sa->LIDLoss = sf->LIDLoss;
        sa->LightSoaking = sf->LightSoaking;
        sa->RSCablageCh = sf->RSCablageCh;
        sa->VDiodeSerie = sf->VDiodeSerie;
        sa->ACWireNoSect = sf->ACWireNoSect;
        sa->ACWireLength = sf->ACWireLength;
        sa->MVTrfIronLossFrac = sf->TrfIronLossFrac;
        sa->MVTrfResLossFrac = sf->TrfResLossFrac;
        sa->MPPTEfficMax = sf->MPPTEfficMax;
        sa->MPPTEfficEuro = sf->MPPTEfficEuro;
        sa->VNomDCIN_User = sf->VNomDCIN_User;
        sa->VmppMin_User = sf->VmppMin_User;
        sa->VmppMax_User = sf->VmppMax_User;
        sa->VChDecl_syst = sf->VChDecl_syst;
        sa->VChEncl_syst = sf->VChEncl_syst;
        sa->VDechDecl_syst = sf->VDechDecl_syst;
        sa->VDechEncl_syst = sf->VDechEncl_syst;
        sa->VBkUpEncl_syst = sf->VBkUpEncl_syst;
        sa->VBkUpDecl_syst = sf->VBkUpDecl_syst;
        sa->SelfCurrentCh_syst = sf->SelfCurrentCh_syst;
        sa->SelfCurrentN_syst = sf->SelfCurrentN_syst;
        // Taken before the move, because the share is tested after the sub-array has gone to the
        // array.
        TSubArray* raw = sa.get();
        AddSubArray(std::move(sa));
        // Up to version 6.3.2 the place of this share in the file held another value, so it is
        // replaced by a default, as is a share of 0. The call acts on the array and so comes after
        // the sub-array has been added.
        if (version.IsOlderThanOrEqualTo(6, 3, 2) || raw->PNomAC_InMPPT == 0) SetPNomAC_InMPPT_Default();
      }
    } else {
      // A field without sub-fields becomes one sub-array, fed from the main field's own counts and
      // names.
      auto sa = std::make_unique<TSubArray>(this);
      sa->NomFPann = f.NomFPann;
      sa->DateFPann = f.DateFPann;
      if (!f.NomFInverter.empty()) {
        sa->NomFInverter = f.NomFInverter;
        sa->DateFInverter = f.DateFInverter;
      }
      sa->NModSerie = f.NModSerie;
      sa->NStringCh = f.NStringCh;
      sa->NStringChEff = f.NStringCh;
      sa->SetCalculBit(5, CalculBit(5));
      if (CalculBit(1)) {
        if (f.WiringResistance) sa->WiringResistance = f.WiringResistance->Clone(sa.get());
        for (int b : {1, 2, 3}) sa->SetCalculBit(b, CalculBit(b));
        // Comes after the wiring and its bits are in place, as the resistance is worked out from
        // them.
        sa->RSCablageUpdate();
      }
      sa->PNomSizing = std::nearbyint(sa->PNomPV(0, 0));
      TSubArray* first = sa.get();
      AddSubArray(std::move(sa));
      // Done once the first sub-array is in the array, so that the copies for the other
      // orientations are added behind it.
      if (CalculBit(4)) SpreadLegacyOrientations(*this, *first, f);
    }
    if (NSubArrays() > 0) fSelectedSubArray = SubArray(1);
  }
}

}  // namespace tarvik
