/*
 * Describes how the columns, dates and file names of a measured or imported meteo text file are
 * laid out, and reads, writes, compares and applies that description. Formats are stored through
 * tag lists whose elements are bound to the object's fields; untagged records are decoded byte by
 * byte instead, and the result is then brought to the current units and date fields. The import
 * side uses the same fields to cut a line into values, to shift a date to the start of its
 * interval in legal time, and to step through chains of daily or monthly files. For chains,
 * VerifFichSeq must have stored the positions of the day, month and dot before DateNomFichier and
 * NextFileChain can decode a name. Columns, date fields, months and positions in names are
 * numbered from 1, and 0 means absent.
 */
#include "meteo/meteo_format.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>

#include "base/environment/env_manager.h"
#include "base/objects/tag_list_objects.h"
#include "meteo/data_mes.h"
#include "meteo/meteo.h"
#include "site/geo_site.h"
#include "util/core/global_vars.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/files/dos_str.h"
#include "util/files/file_utils.h"
#include "util/tags/enum_labels.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_date.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The legacy multiplier that turned W/m2 into MJ/m2 per hour.
constexpr double kLegacyWtoMJ = 0.0036;

// ---- The measured plane as a nested block ----
// The format files already written hold the measured plane in this form (angles in degrees, the block named
// after its tag), not as the orientation record's own block, so it is kept for them.
//   I   "MeasOrient=<field kind without ft>"
//   I+2 "UsesBacktracking", "PlaneTilt", "PlaneAzim" ... (angles in degrees)
//   I   "End of MeasOrient"
class TTagMeasOrient : public TTagElem {
 public:
  TTagMeasOrient(std::string aTagName, TOrientParams* aOrient, int32_t aIndent)
      : TTagElem(std::move(aTagName), aOrient, aIndent, 0) {
    VarType = vtOther;
  }
  std::string_view ClassName() const override { return "TTagMeasOrient"; }
  uint32_t GetVarSize() const override { return sizeof(TOrientParams); }

  // A horizontal plane stands for "no measured plane" and writes nothing, so on reading back the
  // element finds no line and the horizontal default of InitInst stays. The result is the sum of
  // what the line writer returns, which lets the caller see 0 when the block was left out.
  int WriteTag(TDOSStr& S) override {
    TOrientParams* o = Var<TOrientParams>();
    if (o == nullptr || o->fFieldType == ftHorizontal) return 0;
    int n = TTagList::WriteTag_Line(TagName, FieldTypeStr(o->fFieldType), NSPIndent, S);
    const int in = NSPIndent + 2;
    n += TTagList::WriteTag_Line("UsesBacktracking", o->UsesBacktracking ? "True" : "False", in, S);
    // Angles are divided by kTagAngleFactor here and multiplied by it in ReadTag; both sides must
    // change together or stored planes would turn on each save.
    for (const TAngleField& f : kAngles) n += TTagList::WriteTag_Line(f.Name, ReStrCompact(o->*f.Field / kTagAngleFactor, 2), in, S);
    for (const TLengthField& f : kLengths) n += TTagList::WriteTag_Line(f.Name, ReStrCompact(o->*f.Field, 3), in, S);
    n += TTagList::WriteTag_Line("End of " + TagName, "", NSPIndent, S);
    return n;
  }

  // Takes the field kind from the opening line, then consumes lines up to the end line, so that
  // the enclosing tag list goes on after the block. Without a bound record it stops after the
  // opening line.
  tErrorRec ReadTag(TDOSStr& S) override {
    tErrorRec rec = ReadLineBase(S);
    TOrientParams* o = Var<TOrientParams>();
    if (o == nullptr) return rec;
    // The record is reset first, so a tag missing from the block leaves its initial value and not
    // one from an earlier read.
    o->Initialize();
    o->fFieldType = StrToFieldType(TrimSpaces(Field));
    std::string line;
    while (S.ReadLine(line, 0, kStripSpaces)) {
      const std::string name = TTagList::GetTagNameFromLine(line);
      const std::string value = TTagList::GetTagValueFromLine(line);
      // Matches on the beginning of the name, so any "End of ..." line closes the block, whatever
      // name follows.
      if (name.rfind("End of", 0) == 0) break;
      if (SameTextAscii(name, "UsesBacktracking")) {
        o->UsesBacktracking = StrIsTrue(value);
        continue;
      }
      bool known = false;
      for (const TAngleField& f : kAngles)
        if (SameTextAscii(name, f.Name)) {
          o->*f.Field = ValR(value) * kTagAngleFactor;
          known = true;
        }
      for (const TLengthField& f : kLengths)
        if (SameTextAscii(name, f.Name)) {
          o->*f.Field = ValR(value);
          known = true;
        }
      // An unknown tag is logged and passed over; the loop goes on, so tags added by other program
      // versions do not cut the block short.
      if (!known) WriteLogMsg("Skipped tag " + name, "TMeteoFormat", "ReadMeasOrient", ltDev);
    }
    return rec;
  }

 private:
  // Pairs a tag name with a pointer to the member that holds its value. WriteTag and ReadTag both
  // loop over the tables of these pairs, so a new entry is written and read without touching
  // either method.
  struct TAngleField {
    std::string_view Name;
    double TOrientParams::*Field;
  };
  using TLengthField = TAngleField;
  // Values in this table pass through kTagAngleFactor; a length put here by mistake would be
  // scaled like an angle.
  static constexpr TAngleField kAngles[] = {
      {"PlaneTilt", &TOrientParams::InstTilt}, {"PlaneAzim", &TOrientParams::InstAzim},
      {"MinTilt", &TOrientParams::MinTilt},    {"MaxTilt", &TOrientParams::MaxTilt},
      {"MinAzim", &TOrientParams::MinAzim},    {"MaxAzim", &TOrientParams::MaxAzim},
      {"AxisTilt", &TOrientParams::AxisTilt},  {"AxisAzim", &TOrientParams::AxisAzim},
  };
  // Lengths share the pair type with the angles but are stored as they are, without a factor,
  // which is why they need a table of their own.
  static constexpr TLengthField kLengths[] = {
      {"Pitch", &TOrientParams::Pitch},
      {"CollectorWidth", &TOrientParams::CollectorWidth},
      {"TopBandWidth", &TOrientParams::TopBandWidth},
      {"BottomBandWidth", &TOrientParams::BottomBandWidth},
  };
};

std::string VarTypeCode(tUnitVarType t) { return VarTypeToStr(t); }

// The variable of a legacy entry name (without "vi"); two former names of measured irradiances.
TVarIdent LegacyEntryVar(std::string_view name) {
  // Both former names are tested before the general lookup, without regard to case: "globinc"
  // gives viGlPMeas and "BeamNor" gives viDNIMeas. Other names go to StrToVarIdent after trimming.
  const std::string n = TrimSpaces(name);
  if (SameTextAscii(n, "GlobInc")) return viGlPMeas;
  if (SameTextAscii(n, "BeamNor")) return viDNIMeas;
  return StrToVarIdent(n);
}

// Skips what is left of the current record line of a legacy file.
void SkipRestOfLine(TDOSStr& S) {
  if (S.ReadUpToCLN(128) < 0) S.ReadLn();
}

// The site of a parent meteo object.
TGeoSite* ParentMeteoSite(TObjPV* parent) {
  // The cast gives null for a null parent as well as for a parent of another kind. The returned
  // site is a member of the meteo object, so it lives no longer than that object and must not be
  // deleted.
  auto* meteo = dynamic_cast<TMeteo*>(parent);
  return meteo != nullptr ? &meteo->SiteMet : nullptr;
}

// Compares enumerator values, so it depends on the declaration order of TDateFmtType. A format
// inserted in the middle of a range would count as part of it.
bool DatesOrderedFrom(TDateFmtType f, TDateFmtType first, TDateFmtType last) { return f >= first && f <= last; }

}  // namespace

// ====================================================================================================== TVarASCII

TVarASCII::TVarASCII(TVarIdent aVarIdent, tUnitVarType aVarType) : VarIdent(aVarIdent), VarType(aVarType) {}

std::unique_ptr<TTaggedObject> TVarASCII::NewInstance() const { return std::make_unique<TVarASCII>(); }

// Bit 0 of the options selects reading. The elements point at the fields themselves, so the same
// declarations serve both directions and no copying step follows.
void TVarASCII::SetTagList(int options) {
  TTaggedObject::SetTagList(options);
  const bool reading = (options & 1) != 0;
  TagList->EndTag = "End of TVarASCII";
  TagList->LastTagList = TagList->EndTag;
  const int32_t ind = TagList->NSPIndent;
  TagList->AddNew<TTagEnum>("VarIdent", &VarIdent, ind);
  TagList->AddNew<TTagEnum>("VarType", &VarType, ind);
  TagList->AddNew<TTagInteger>("NoField", &NoField, ind);
  TagList->AddNew<TTagInteger>("DebField", &DebField, ind);
  TagList->AddNew<TTagInteger>("fOperator", &fOperator, ind);
  TagList->AddNew<TTagReal>("FieldMult", &FieldMult, ind, 0, 5);
  // When writing, the unit and the comment are declared only if they hold something, which keeps
  // empty lines out of the file; when reading they must be declared because the file may contain
  // them.
  if (reading || UnitId != uiNone) TagList->AddNew<TTagEnum>("UnitId", &UnitId, ind);
  if (reading || !Comment.empty()) TagList->AddNew<TTagString>("Comment", &Comment, ind);
}

tErrorRec TVarASCII::Read(TDOSStr& S) {
  SetTagList(1);
  return TagList->ReadTagList(S);
}

int TVarASCII::Write(TDOSStr& S) {
  SetTagList(0);
  return TagList->WriteTagList(S, 0);
}

// The copy onto itself is cut off early; otherwise all fields are taken over, the column number
// and unit included.
void TVarASCII::CopyInst(const TVarASCII& source) {
  if (&source == this) return;
  VarIdent = source.VarIdent;
  VarType = source.VarType;
  NoField = source.NoField;
  DebField = source.DebField;
  fOperator = source.fOperator;
  FieldMult = source.FieldMult;
  UnitId = source.UnitId;
  Comment = source.Comment;
}

// Gives a bit mask, 0 meaning no difference found. Bits 1 to 6 follow the order of the tests, so a
// difference in VarType and NoField gives 4 + 8 = 12. FieldMult is compared exactly, without a
// tolerance.
uint32_t TVarASCII::IsEqual(const TVarASCII& ref) const {
  uint32_t d = 0;
  if (VarIdent != ref.VarIdent) d |= 1u << 1;
  if (VarType != ref.VarType) d |= 1u << 2;
  if (NoField != ref.NoField) d |= 1u << 3;
  if (DebField != ref.DebField) d |= 1u << 4;
  if (fOperator != ref.fOperator) d |= 1u << 5;
  if (FieldMult != ref.FieldMult) d |= 1u << 6;
  return d;
}

std::string TVarASCII::DisplayStr() const {
  return "NoField = " + IntStr(NoField, 2) + ", Varident = " + PadRight(VarIdentToStr(VarIdent), 7) +
         ", VarType = " + PadRight(VarTypeCode(VarType), 7) + ", fOperator = " + IntStr(fOperator, 4) +
         ", FieldMult = " + ReStr(FieldMult, 0, 4);
}

// =================================================================================================== TMeteoFormat

TMeteoFormat::TMeteoFormat() : TObjPV(pvMeteoFormat) { TMeteoFormat::InitInst(); }

TMeteoFormat::~TMeteoFormat() = default;

std::unique_ptr<TTaggedObject> TMeteoFormat::NewInstance() const { return std::make_unique<TMeteoFormat>(); }

void TMeteoFormat::InitInst(int options) {
  // The kind is held over the base initialisation and put back afterwards, because this class also
  // serves objects of kind pvDataMeasFmt, which must not lose their kind when they are reset.
  const tObjPVType kind = ObjPVType;
  TObjPV::InitInst(options);
  ObjPVType = kind;
  fMeasOrient.Initialize();
  // Horizontal is the mark for "no measured plane" that WriteTag, CopyInst and IsEqual test.
  fMeasOrient.fFieldType = ftHorizontal;
  DatesMode = dmNone;
  DateFmtType = dfNone;
  FileType = ftSingleFile;
  Separ = u';';
  NLigDeb = NLigJour = NLigMois = 0;
  MeasureStep = 60;
  TimeShiftF = HourShiftF = 0;
  TypeInterv = 1;
  IsSourceUT = false;
  UsesDST = false;
  UsesDST_Std = 0;
  const TDate now = GetTDateNow();
  // Both switch days begin on 1 January of the current year. The year is only a placeholder:
  // DSTTimeShift replaces it with that of the date being examined.
  DateHEte = MakeTDate(now.Year, 1, 1, 0, 0, 0);
  DateHHiver = DateHEte;
  RefTimeS = rtLegalTime;
  TypeRE = 1;
  InclSolMF = AzimSolMF = 0;
  AlbedoSolMF = 0.2;
  AlbedoMon.fill(0.2);
  // Slot 0 belongs to no month and is cleared after the fill; the months use 1 to 12.
  AlbedoMon[0] = 0;
  IsAlbedoMon = false;
  TypeJourFich = 1;
  TypeMoisFich = 1;
  DebJourFich = DebMoisFich = PosPoint = 0;
  NCarFMask = 8;
  NoFieldDate.fill(0);
  NVarASCII = 0;
  AccumType = vaHour;
  SystemType = stNone;
  NChampsAff = 0;
  LargChamps.fill(0);
  MonthNameF[0].clear();
  // Month names go in capitals into slots 1 to 12, the form in which file names are searched by
  // SetDefaultMask.
  for (int m = 1; m <= 12; ++m) MonthNameF[static_cast<size_t>(m)] = UpperCaseStr(MonthName(m, 3, true));
  VarASCIIList.clear();
  DateFields.fill(0);
  TypeSepar = 1;
  SeparSpecial.clear();
  OldDatesMode = OldFileType = OldHeureEte = 0;
  NomFFirstFile.clear();
  fNoMois = 0;
  UsesPerez = false;
  NoFieldDateOverflow = false;
}

// Declares the stored fields in file order. When reading, more tags are declared than are written,
// since older files use other names for some fields and may hold lines that are now left out.
void TMeteoFormat::SetTagList(int options) {
  TObjPV::SetTagList(options);
  const bool reading = (options & 1) != 0;
  TTagList& L = *TagList;
  const int32_t ind = L.NSPIndent;
  L.AddNew<TTagEnum>("DateMode", &DatesMode, ind);
  L.AddNew<TTagEnum>("DateFmtType", &DateFmtType, ind);
  L.AddNew<TTagEnum>("FileType", &FileType, ind);
  L.AddNew<TTagChar>("Separ", &Separ, ind);
  L.AddNew<TTagByte>("NLigDeb", &NLigDeb, ind);
  L.AddNew<TTagByte>("NLigJour", &NLigJour, ind);
  L.AddNew<TTagByte>("NLigMois", &NLigMois, ind);
  L.AddNew<TTagSmallInt>("MeasureStep", &MeasureStep, ind);
  L.AddNew<TTagSmallInt>("TimeShiftF", &TimeShiftF, ind);
  L.AddNew<TTagSmallInt>("HourShiftF", &HourShiftF, ind);
  L.AddNew<TTagByte>("TypeInterv", &TypeInterv, ind);
  // A line "UsesDST_Std=..." would also answer to the short name "UsesDST": when reading, the longer name is
  // declared first so that each line finds its own element.
  if (reading) L.AddNew<TTagByte>("UsesDST_Std", &UsesDST_Std, ind);
  L.AddNew<TTagBool>("UsesDST", &UsesDST, ind);
  if (!reading) L.AddNew<TTagByte>("UsesDST_Std", &UsesDST_Std, ind);
  // Switch days are written only for the user's own dates (UsesDST_Std 0). With a standard rule
  // DSTTimeShift works them out for each year, so stored days would carry no information.
  if (reading || UsesDST_Std == 0) {
    L.AddNew<TTagDate>("DateHEte", &DateHEte, ind, kTagDateNoTime);
    L.AddNew<TTagDate>("DateHHiver", &DateHHiver, ind, kTagDateNoTime);
  }
  L.AddNew<TTagEnum>("RefTimeS", &RefTimeS, ind);
  L.AddNew<TTagByte>("TypeRE", &TypeRE, ind, kTagOptWriteZero);
  L.AddNew<TTagReal>("InclSolMF", &InclSolMF, ind, kTagRealAngle | kTagOptWriteZero, 1);
  L.AddNew<TTagReal>("AzimSolMF", &AzimSolMF, ind, kTagRealAngle | kTagOptWriteZero, 1);
  L.AddNew<TTagReal>("AlbedoSolMF", &AlbedoSolMF, ind, 0, 1);
  // Binding starts at element 1 with a count of 12, so the unused slot 0 stays out of the file.
  L.AddNew<TTagRealArray>("AlbedoMonMF", &AlbedoMon[1], ind, 0, 12, 2);
  L.AddNew<TTagBool>("IsAlbedoMon", &IsAlbedoMon, ind);
  // Declared only when an environment manager exists and is in debug mode; otherwise the flag is
  // neither written nor taken from a file.
  if (TEnvManager::Instance() != nullptr && TEnvManager::Instance()->Debug())
    L.AddNew<TTagBool>("UsesPerez", &UsesPerez, ind);
  L.AddNew<TTagByte>("TypeJourFich", &TypeJourFich, ind);
  L.AddNew<TTagByte>("TypeMoisFich", &TypeMoisFich, ind);
  L.AddNew<TTagByte>("DebJourFich", &DebJourFich, ind);
  L.AddNew<TTagByte>("DebMoisFich", &DebMoisFich, ind);
  L.AddNew<TTagByte>("PosPoint", &PosPoint, ind);
  L.AddNew<TTagByte>("NCarFMask", &NCarFMask, ind);
  if (reading || FileType == ftDailyFiles || FileType == ftMonthlyFiles)
    L.AddNew<TTagStringArray>("MonthNameF", &MonthNameF[1], ind, 0, 12);
  L.AddNew<TTagIntArray>("NoFieldDate", &NoFieldDate[1], ind, 0, 5);
  L.AddNew<TTagSmallInt>("NVarASCII", &NVarASCII, ind);
  // The columns as a nested list (nothing for an empty list):
  //   I   "VarASCIIList, list of=N tVarASCII"
  //   I+2 "VarASCII=1", the entry's tags at I+4, I+2 "End of TVarASCII" ... for each entry
  //   I   "End of List VarASCIIList"
  static const bool registered = RegisterMeteoFormatColumnElement();
  (void)registered;
  L.AddNew<TTagListObjects>("VarASCIIList", &VarASCIIList, ind, 0, toVarASCII, this);
  // Formats stored with the list line named "VarASCIIList" alone (no ", list of") are read by a second element of
  // that name, bound to the same list.
  if (reading)
    L.AddNew<TTagListObjects>("VarASCIIList", &VarASCIIList, ind, 0, toVarASCII, this)->TagName = "VarASCIIList";
  // Declared ahead of the widths because it says how many of them count.
  L.AddNew<TTagWord>("NChampsAff", &NChampsAff, ind);
  // When writing, the number of widths is capped at kMaxFixedFields, so a larger NChampsAff cannot
  // make the element run past the table. When reading, 0 is passed as the count and
  // kMaxFixedFields as the limit.
  L.AddNew<TTagIntArray>("LargChamps", &LargChamps[1], ind, 0, reading ? 0 : std::min<int>(NChampsAff, kMaxFixedFields),
                         kMaxFixedFields);
  if (reading || ObjPVType == pvDataMeasFmt) {
    L.AddNew<TTagEnum>("AccumType", &AccumType, ind);
    L.AddNew<TTagEnum>("SystemType", &SystemType, ind);
  }
  L.AddNew<TTagMeasOrient>("MeasOrient", &fMeasOrient, ind);
  if (reading) {
    // Former tag names land in separate holding fields, not in the current ones, because Read must
    // look at the file version before it decides whether they apply. HEteStandard is the
    // exception: it goes straight into UsesDST_Std.
    L.AddNew<TTagByte>("TypeDates", &OldDatesMode, ind);
    L.AddNew<TTagByte>("TypeFichiers", &OldFileType, ind);
    L.AddNew<TTagByte>("HeureEte", &OldHeureEte, ind);
    L.AddNew<TTagByte>("HEteStandard", &UsesDST_Std, ind);
    // Framed as every nested object is ("PVObject_" + its name), as the meteo data's own embedded plane.
    if (IsObjPVClassRegistered(pvCollPlane))
      L.AddLegacyObject(pvCollPlane, "PlanCapMes", "PVObject_PlanCapMes", 0, this);
  }
}

// Fills the fields from the tags alone. The steps that Read adds afterwards, such as completing
// the units and setting the date fields, are not done here.
tErrorRec TMeteoFormat::ReadFormatTags(TDOSStr& S) {
  SetTagList(1);
  return TagList->ReadTagList(S);
}

// Loads the format, then applies corrections in an order that matters: modes of older files first,
// since isSourceDaily and the units may depend on what was read, then the units, and the date
// fields last, when DateFmtType and MeasureStep are settled.
tErrorRec TMeteoFormat::Read(TDOSStr& S) {
  // The tag form is read by the base through ReadBody (SetTagList of this class).
  tErrorRec rec = TObjPV::Read(S);
  // After a fatal error the fields may be half filled, so no correction is built on them.
  if (rec.HasFatalError()) return rec;
  if (UsesTags && ObjPVType == pvMeteoFormat) {
    const TVersion v = fVersion;
    // Files up to 6.6.9 use the old mode tags. In 6.7.0 both forms occur, so the old tags are
    // taken only if the new one left DatesMode at dmNone; a 6.7.0 file with its own DateMode keeps
    // it.
    if (v.IsOlderThanOrEqualTo(6, 6, 9) || (v.Equals(6, 7, 0) && DatesMode == dmNone)) {
      // The bound is checked before the cast, so a number beyond the last enumerator leaves the
      // current mode in place.
      if (OldDatesMode <= dmReadOnFile) DatesMode = static_cast<tImportDateMode>(OldDatesMode);
      if (OldFileType <= ftMeteonorm) FileType = static_cast<tImportFileType>(OldFileType);
      UsesDST = OldHeureEte > 0;
    }
    if (isSourceDaily()) TypeRE = 0;
    // Older files held the measured plane as an embedded collector plane: a plane actually read gives its
    // orientation to the measured one.
    if (TagList)
      if (auto* plane = dynamic_cast<TObjPV*>(TagList->GetLegacyObject("PlanCapMes"))) {
        TOrientParams o;
        o.Initialize();
        // The orientation is built in a local record and handed over only on success; a plane that
        // yields none leaves fMeasOrient as the tags set it.
        if (LegacyPlaneOrient(*plane, o)) fMeasOrient = o;
      }
  }
  if (ObjPVType == pvMeteoFormat || !UsesTags) CompleteEntryUnits();
  // Needed after each load because DateFields is not a stored tag but follows from the date format
  // and the step.
  SetDateFields();
  return rec;
}

// Gives each column a unit according to its kind. Files written before units existed have uiNone,
// and their irradiance scale may be hidden in the multiplier. Running it twice changes nothing
// more, since a multiplier of 1 and a set unit pass through.
void TMeteoFormat::CompleteEntryUnits() {
  using enum tUnitVarType;
  for (size_t i = 0; i < VarASCIIList.size(); ++i) {
    // The cast is unchecked and relies on the list holding TVarASCII elements, which is what
    // AddVarAscii and the registered list factory create.
    TVarASCII& e = static_cast<TVarASCII&>(*VarASCIIList[i]);
    switch (e.VarType) {
      case vtEnergy:
      case vtIrrad:
        // The legacy multiplier W/m2 -> MJ/m2 per hour is now said by the unit. Any other positive multiplier
        // is the user's own scale and is kept; only a multiplier that cannot be one (zero, negative, undefined)
        // falls back to 1.
        if (std::fabs(e.FieldMult - kLegacyWtoMJ) < 1e-9 || !(e.FieldMult > 1e-12)) {
          e.UnitId = uiW_m2;
          e.FieldMult = 1.0;
        }
        // A daily source with no stated unit is left without one, because W/m2 is assumed here
        // only for data finer than a day.
        if (e.UnitId == uiNone && !isSourceDaily()) e.UnitId = uiW_m2;
        break;
      case vtTemper: e.UnitId = uiDegC; break;
      case vtWindVel: e.UnitId = uim_s; break;
      default: break;
    }
  }
}

int TMeteoFormat::Write(TDOSStr& S) {
  // The stored count is a separate field that adding and deleting columns do not touch, so it is
  // brought in line with the list just before saving.
  NVarASCII = static_cast<int16_t>(VarASCIIList.size());
  return TObjPV::Write(S);
}

// Decodes a record without tags. Each read moves the stream on, so the sequence of reads is the
// file layout itself: a read that is dropped, added or moved shifts everything behind it. Values
// whose meaning depends on the version are kept in locals and converted later.
tErrorRec TMeteoFormat::ReadLegacyBody(TDOSStr& S) {
  tErrorRec rec;
  // Taken before anything changes, so the warning for very old files can tell whether the object
  // was already modified.
  const uint32_t modifBefore = GetModifVal();
  const TVersion v = fVersion;
  // The fixed part of the record.
  uint8_t b = S.ReadByte();
  // Before 6.4.4 the reference time was stored one lower, except for the value 3. A byte of 0
  // therefore becomes 1, while 3 stays 3 and does not turn into 4.
  RefTimeS = static_cast<tRefTime>((v.IsOlderThan(6, 4, 4) && b != 3) ? b + 1 : b);
  if (RefTimeS > rtUniversalTime) RefTimeS = rtLegalTime;
  MeasureStep = S.ReadInt();
  const uint8_t datesMode = S.ReadByte();
  const uint8_t dateFmtByte = S.ReadByte();
  const uint8_t fileType = S.ReadByte();
  // Raw bytes are checked against the last enumerator before the cast; anything beyond gives the
  // "none" value and not an enumerator that does not exist.
  DatesMode = datesMode <= dmReadOnFile ? static_cast<tImportDateMode>(datesMode) : dmNone;
  FileType = fileType <= ftMeteonorm ? static_cast<tImportFileType>(fileType) : ftiNone;
  TypeJourFich = S.ReadByte();
  TypeMoisFich = S.ReadByte();
  DebJourFich = S.ReadByte();
  DebMoisFich = S.ReadByte();
  PosPoint = S.ReadByte();
  TypeRE = S.ReadByte();
  UsesDST = S.ReadBool();
  UsesDST_Std = S.ReadByte();
  NCarFMask = S.ReadByte();
  // This byte and the next are read and dropped to keep the position in the record; the later
  // unassigned read does the same.
  S.ReadByte();
  S.ReadByte();
  TimeShiftF = S.ReadInt();
  HourShiftF = S.ReadInt();
  S.ReadByte();
  TypeInterv = S.ReadByte();
  Separ = static_cast<char16_t>(S.ReadByte());
  NLigDeb = S.ReadByte();
  NLigJour = S.ReadByte();
  NLigMois = S.ReadByte();
  // Corrections of older versions.
  if (v.IsOlderThan(3, 4, 5)) {
    UsesDST = false;
    UsesDST_Std = 0;
  }
  if (v.IsOlderThanOrEqualTo(5, 4, 0)) NCarFMask = 8;
  // Emptied before columns are added below, since AddVarAscii appends and a second load would
  // otherwise double them.
  VarASCIIList.clear();
  // Up to 3.3.9 the record has fixed numbered columns: B holds field numbers and R multipliers,
  // both used from index 1. Later records list their columns as text lines.
  if (v.IsOlderThanOrEqualTo(3, 3, 9)) {
    // Field numbers and multipliers of the fixed columns.
    std::array<uint8_t, 21> B{};
    std::array<double, 10> R{};
    const bool version2 = v.IsOlderThan(2, 9, 9);
    if (version2) {
      for (int k = 1; k <= 20; ++k) B[static_cast<size_t>(k)] = S.ReadByte();
      for (int k = 1; k <= 7; ++k) R[static_cast<size_t>(k)] = S.ReadReal();
      InclSolMF = S.ReadReal();
      AzimSolMF = S.ReadReal();
      AlbedoSolMF = S.ReadReal();
      // Saved first because the moves below overwrite B[10] before it is needed for B[4]. The
      // moves run from the top down so that each source is read before it is replaced: the old
      // B[9] ends in B[11] and the old B[4] in B[5].
      const uint8_t oldB10 = B[10];
      B[11] = B[9];
      B[10] = B[8];
      // This layout has no column for the measured plane irradiance; 0 makes the conversion loop
      // pass it over, so R[6], which would be its multiplier, is not used either.
      B[9] = 0;
      B[8] = B[7];
      B[7] = B[6];
      B[6] = B[5];
      B[5] = B[4];
      B[4] = oldB10;
      // Multipliers are moved to match the new column places, again from the top down: the old
      // R[1] to R[4] become R[2] to R[5], and the old R[5] and R[6] become R[7] and R[8].
      R[8] = R[6];
      R[7] = R[5];
      R[5] = R[4];
      R[4] = R[3];
      R[3] = R[2];
      R[2] = R[1];
      if (modifBefore == 0) {
        MessageBoxSafe(Comment + "\n\nOld file of Version 2 : please carefully check the parameters !", "Warning",
                       kMbIconWarning);
      }
      // The converted content differs from the file, so the object is marked as modified, even
      // when the message was not shown.
      SetModified(true);
    } else {
      for (int k = 1; k <= 12; ++k) B[static_cast<size_t>(k)] = S.ReadByte();
      for (int k = 1; k <= 9; ++k) R[static_cast<size_t>(k)] = S.ReadReal();
      NChampsAff = S.ReadWord();
      for (int k = 0; k < 40; ++k) LargChamps[static_cast<size_t>(k)] = S.ReadWord();
      InclSolMF = S.ReadReal();
      AzimSolMF = S.ReadReal();
      AlbedoSolMF = S.ReadReal();
      SkipRestOfLine(S);
    }
    // The columns become entries.
    for (int k = 1; k <= 4; ++k) NoFieldDate[static_cast<size_t>(k)] = B[static_cast<size_t>(k)];
    // Indexed by k - 5, so the order must follow the columns: k = 5 is viGlobHor with multiplier
    // R[2], k = 9 is viGlPMeas with R[6], and k = 11 is viWindVel with R[8].
    static constexpr TVarIdent kVars[] = {viGlobHor, viDiffHor, viBeamHor, viDNIMeas, viGlPMeas, viT_Amb, viWindVel};
    for (int k = 5; k <= 11; ++k) {
      // Field number 0 means the variable is absent from the data file, so no entry is made for
      // it.
      if (B[static_cast<size_t>(k)] == 0) continue;
      const TVarIdent vi = kVars[k - 5];
      const tUnitVarType kind = k <= 9 ? tUnitVarType::vtIrrad
                                       : (k == 10 ? tUnitVarType::vtTemper : tUnitVarType::vtWindVel);
      AddVarAscii(vi, kind, B[static_cast<size_t>(k)], R[static_cast<size_t>(k - 3)]);
    }
    TimeShiftF = 0;
    DateFmtType = DateFmtTypeByOldno(dateFmtByte);
  } else {
    // Later versions without tags: text lines.
    SkipRestOfLine(S);
    // Fields 1 to 4 of this line are the date field numbers, 5 the number of columns, 6 the system
    // type, 7 the accumulation and, from version 5.9.1 on, 8 the date format as text. Before that
    // the format comes from the byte read earlier.
    const std::string head = S.ReadLn(0, kStripSpaces);
    for (int k = 1; k <= 4; ++k) NoFieldDate[static_cast<size_t>(k)] = static_cast<uint8_t>(ValInt(NthField(head, k)));
    NVarASCII = ValInt(NthField(head, 5));
    SystemType = StrToSystemType(TrimSpaces(NthField(head, 6)));
    AccumType = StrToVarAcc(TrimSpaces(NthField(head, 7)));
    // An unreadable or missing accumulation falls back to hourly, the same default as in InitInst.
    if (AccumType == vaNone) AccumType = vaHour;
    if (v.IsOlderThan(5, 9, 1))
      DateFmtType = DateFmtTypeByOldno(dateFmtByte);
    else
      DateFmtType = StrToDateFmtType(TrimSpaces(NthField(head, 8)));
    // The end of file also ends the loop, so a count larger than the lines present does not add
    // entries without content.
    for (int i = 0; i < NVarASCII && !S.EndFile(); ++i) {
      const std::string l = S.ReadLn(0, kStripSpaces);
      TVarASCII& e = AddVarAscii(LegacyEntryVar(NthField(l, 1)), StrToVarType(TrimSpaces(NthField(l, 2))),
                                 ValLongInt(NthField(l, 3)));
      e.DebField = ValLongInt(NthField(l, 4));
      e.fOperator = ValLongInt(NthField(l, 5));
      e.FieldMult = ValR(NthField(l, 6));
    }
    const std::string widths = S.ReadLn(0, kStripSpaces);
    // The count is clamped before use because the loop below writes that many slots of the table.
    // Width k stands in field k + 1, as field 1 is the count itself.
    NChampsAff = static_cast<uint16_t>(std::clamp<int>(ValInt(NthField(widths, 1)), 0, kMaxFixedFields));
    for (int k = 1; k <= NChampsAff; ++k)
      LargChamps[static_cast<size_t>(k)] = static_cast<uint16_t>(ValInt(NthField(widths, k + 1)));
    InclSolMF = S.ReadReal();
    AzimSolMF = S.ReadReal();
    AlbedoSolMF = S.ReadReal();
    if (v.IsOlderThan(5, 4, 0)) TimeShiftF = 0;
    SkipRestOfLine(S);
  }
  // Month names of file chains.
  if (FileType == ftDailyFiles || FileType == ftMonthlyFiles) {
    for (int m = 1; m <= 12; ++m) {
      uint8_t raw[4] = {};
      for (uint8_t& c : raw) c = S.ReadByte();
      // A name is stored as a length byte followed by three characters. The length is capped at 3
      // so that a bad byte cannot read past the buffer: the bytes 3, J, A, N give "JAN".
      const int len = std::min<int>(raw[0], 3);
      MonthNameF[static_cast<size_t>(m)] = std::string(reinterpret_cast<const char*>(raw + 1), static_cast<size_t>(len));
    }
  }
  if (S.IOError != 0 && S.IOError != 9) rec.SetError(efIOF_ErrorReadingFile, {}, S.NomFich);
  return rec;
}

// Copies field by field; a new stored field has to be added here and in IsEqual and SetTagList
// too. A source of another class, or the object itself, changes nothing.
void TMeteoFormat::CopyInst(const TObjPV& source) {
  const TMeteoFormat* src = dynamic_cast<const TMeteoFormat*>(&source);
  if (src == nullptr || src == this) return;
  TObjPV::CopyInst(source);
  DatesMode = src->DatesMode;
  DateFmtType = src->DateFmtType;
  FileType = src->FileType;
  Separ = src->Separ;
  NLigDeb = src->NLigDeb;
  NLigJour = src->NLigJour;
  NLigMois = src->NLigMois;
  MeasureStep = src->MeasureStep;
  TimeShiftF = src->TimeShiftF;
  HourShiftF = src->HourShiftF;
  TypeInterv = src->TypeInterv;
  IsSourceUT = src->IsSourceUT;
  UsesDST = src->UsesDST;
  UsesDST_Std = src->UsesDST_Std;
  DateHEte = src->DateHEte;
  DateHHiver = src->DateHHiver;
  RefTimeS = src->RefTimeS;
  TypeRE = src->TypeRE;
  InclSolMF = src->InclSolMF;
  AzimSolMF = src->AzimSolMF;
  AlbedoSolMF = src->AlbedoSolMF;
  AlbedoMon = src->AlbedoMon;
  IsAlbedoMon = src->IsAlbedoMon;
  TypeJourFich = src->TypeJourFich;
  TypeMoisFich = src->TypeMoisFich;
  DebJourFich = src->DebJourFich;
  DebMoisFich = src->DebMoisFich;
  PosPoint = src->PosPoint;
  NCarFMask = src->NCarFMask;
  NoFieldDate = src->NoFieldDate;
  NVarASCII = src->NVarASCII;
  AccumType = src->AccumType;
  SystemType = src->SystemType;
  NChampsAff = src->NChampsAff;
  LargChamps = src->LargChamps;
  MonthNameF = src->MonthNameF;
  VarASCIIList.clear();
  for (int i = 1; i <= src->NVarAscii(); ++i) {
    const TVarASCII& e = src->VarAscii(i);
    // A fresh entry is made for each source column and then overwritten in full, so the two
    // formats share no entry and either can be changed or destroyed alone.
    AddVarAscii(e.VarIdent, VarTypeOf(e.VarIdent), 0).CopyInst(e);
  }
  // From a horizontal source only the field kind is taken. The angles left in the record have no
  // effect, since IsEqual and WriteTag ignore them for a horizontal kind.
  if (src->fMeasOrient.fFieldType != ftHorizontal)
    fMeasOrient = src->fMeasOrient;
  else if (fMeasOrient.fFieldType != ftHorizontal)
    fMeasOrient.fFieldType = ftHorizontal;
}

// Collects differences as bits: bit 0 is left to the base comparison and bits 1 to 11 each cover a
// group of related fields. Switch dates count as different from one hour apart.
uint32_t TMeteoFormat::IsEqual(const TObjPV& ref, uint32_t calculMask, bool compareComment) const {
  uint32_t d = TObjPV::IsEqual(ref, calculMask, compareComment);
  const TMeteoFormat* r = dynamic_cast<const TMeteoFormat*>(&ref);
  // 0xFFE sets bits 1 to 11 together: with a format that is not of this class, all groups differ.
  if (r == nullptr) return d | 0xFFEu;
  auto set = [&d](int bit, bool differs) {
    if (differs) d |= 1u << bit;
  };
  set(1, DatesMode != r->DatesMode || DateFmtType != r->DateFmtType || FileType != r->FileType);
  set(2, Separ != r->Separ || NLigDeb != r->NLigDeb || NLigJour != r->NLigJour || NLigMois != r->NLigMois);
  set(3, MeasureStep != r->MeasureStep || TimeShiftF != r->TimeShiftF || HourShiftF != r->HourShiftF ||
             TypeInterv != r->TypeInterv);
  set(4, UsesDST != r->UsesDST || UsesDST_Std != r->UsesDST_Std || RefTimeS != r->RefTimeS || TypeRE != r->TypeRE ||
             std::abs(TDateHourDiff(DateHEte, r->DateHEte)) >= 1 ||
             std::abs(TDateHourDiff(DateHHiver, r->DateHHiver)) >= 1);
  bool albedo = InclSolMF != r->InclSolMF || AzimSolMF != r->AzimSolMF || AlbedoSolMF != r->AlbedoSolMF ||
                IsAlbedoMon != r->IsAlbedoMon;
  for (int m = 1; m <= 12; ++m) albedo = albedo || AlbedoMon[static_cast<size_t>(m)] != r->AlbedoMon[static_cast<size_t>(m)];
  set(5, albedo);
  bool names = TypeJourFich != r->TypeJourFich || TypeMoisFich != r->TypeMoisFich || DebJourFich != r->DebJourFich ||
               DebMoisFich != r->DebMoisFich || PosPoint != r->PosPoint || NCarFMask != r->NCarFMask;
  for (int m = 1; m <= 12; ++m)
    names = names || !SameStrOpt(MonthNameF[static_cast<size_t>(m)], r->MonthNameF[static_cast<size_t>(m)], 7);
  set(6, names);
  // Both the stored count and the real length of the list are compared. Entries are looked at only
  // if both agree, because the loop uses the same index in the two lists.
  const bool countDiffers = NVarASCII != r->NVarASCII || NVarAscii() != r->NVarAscii();
  set(7, countDiffers);
  if (!countDiffers) {
    bool entries = false;
    for (int i = 1; i <= NVarAscii() && !entries; ++i) entries = VarAscii(i).IsEqual(r->VarAscii(i)) != 0;
    set(8, entries);
  }
  set(9, AccumType != r->AccumType || SystemType != r->SystemType);
  set(10, NChampsAff != r->NChampsAff || LargChamps != r->LargChamps);
  const TOrientParams& a = fMeasOrient;
  const TOrientParams& o = r->fMeasOrient;
  // Two horizontal planes count as equal whatever angles they still hold, which matches the way
  // CopyInst leaves such angles behind.
  const bool aSet = a.fFieldType != ftHorizontal, oSet = o.fFieldType != ftHorizontal;
  bool planes = aSet != oSet;
  if (aSet && oSet) {
    // Tolerates small rounding, as after writing and reading with few decimals. The limit of 0.01
    // applies in the unit in which the record keeps each value.
    auto far = [](double x, double y) { return std::fabs(x - y) > 0.01; };
    planes = a.fFieldType != o.fFieldType || a.UsesBacktracking != o.UsesBacktracking || far(a.MinTilt, o.MinTilt) ||
             far(a.MaxTilt, o.MaxTilt) || far(a.MinAzim, o.MinAzim) || far(a.MaxAzim, o.MaxAzim) ||
             far(a.AxisTilt, o.AxisTilt) || far(a.AxisAzim, o.AxisAzim) || far(a.Pitch, o.Pitch) ||
             far(a.CollectorWidth, o.CollectorWidth) || far(a.TopBandWidth, o.TopBandWidth) ||
             far(a.BottomBandWidth, o.BottomBandWidth);
  }
  set(11, planes);
  return d;
}

// ---- Entries

TVarASCII& TMeteoFormat::AddVarAscii(TVarIdent aVarIdent, tUnitVarType aVarType, int32_t aNoField,
                                     double aFieldMult, tUnitIdent aUnit) {
  // Appends without looking for an existing entry of the same variable. The list owns the new
  // object through a pointer, so the returned reference stays good while the list grows, until
  // that entry is deleted or the list is cleared.
  auto e = std::make_unique<TVarASCII>(aVarIdent, aVarType);
  e->NoField = aNoField;
  e->FieldMult = aFieldMult;
  e->UnitId = aUnit;
  TVarASCII& ref = *e;
  VarASCIIList.push_back(std::move(e));
  return ref;
}

// The result counts from 1, and 0 says that no column holds the variable. If a variable occurs
// twice, the first entry wins.
int TMeteoFormat::NoVarAscii(TVarIdent aVarIdent) const {
  for (int i = 1; i <= NVarAscii(); ++i)
    if (VarAscii(i).VarIdent == aVarIdent) return i;
  return 0;
}

// A result of 0 covers two cases: the variable has no entry, or its entry has no field number yet.
int TMeteoFormat::NoFieldAscii(TVarIdent aVarIdent) const {
  const int i = NoVarAscii(aVarIdent);
  return i > 0 ? VarAscii(i).NoField : 0;
}

// An absent variable gives index 0, which the deletion by index ignores, so no test is needed
// here.
void TMeteoFormat::DeleteVarAscII(TVarIdent aVarIdent) { DeleteVarAscIIByIndex(NoVarAscii(aVarIdent)); }

// Destroys the entry, so references obtained from AddVarAscii or VarAscii for it end here, and
// later entries move down by one number. An index outside 1 to the count does nothing.
void TMeteoFormat::DeleteVarAscIIByIndex(int aIndex) {
  if (aIndex < 1 || aIndex > NVarAscii()) return;
  VarASCIIList.erase(VarASCIIList.begin() + (aIndex - 1));
}

std::string TMeteoFormat::VarAsciiListStr() const {
  std::string s = "VarAsciiList:   Count=" + std::to_string(NVarAscii()) + "\r\n";
  for (int i = 1; i <= NVarAscii(); ++i) {
    const TVarASCII& e = VarAscii(i);
    s += PadRight(VarIdentToStr(e.VarIdent), 12) + PadRight(VarTypeCode(e.VarType), 10) + "  NoField = " +
         IntStr(e.NoField, 2) + "  DebField = " + IntStr(e.DebField, 2) + "  fOperator=" + IntStr(e.fOperator, 2) +
         "  FieldMult=" + ReStr(e.FieldMult, 0, 4) + "\r\n";
  }
  return s;
}

// ---- Separators and fields

void TMeteoFormat::GetTypeSepar() {
  switch (Separ) {
    case 0: TypeSepar = 6; break;
    case u'\t': TypeSepar = 4; break;
    case u' ': TypeSepar = 3; break;
    case u',': TypeSepar = 2; break;
    case u';': TypeSepar = 1; break;
    default: {
      // Any character outside the known ones is the user's own. It replaces the last character of
      // SeparSpecial because SetSepar takes the last one back; a character beyond ASCII becomes
      // '?'.
      TypeSepar = 5;
      const char c = Separ < 128 ? static_cast<char>(Separ) : '?';
      if (SeparSpecial.empty())
        SeparSpecial = std::string(1, c);
      else
        SeparSpecial.back() = c;
    }
  }
}

void TMeteoFormat::SetSepar() {
  switch (TypeSepar) {
    case 1: Separ = u';'; break;
    case 2: Separ = u','; break;
    case 3: Separ = u' '; break;
    case 4: Separ = u'\t'; break;
    case 6: Separ = 0; break;
    case 5:
      // Leading blanks are removed first, so a text of blanks alone ends up empty and gives the
      // space as separator.
      SeparSpecial = TrimLeftSpaces(SeparSpecial);
      if (SeparSpecial.empty() || SeparSpecial[0] == '\0')
        Separ = u' ';
      else
        Separ = static_cast<char16_t>(static_cast<unsigned char>(SeparSpecial.back()));
      break;
    default: break;
  }
}

// With a separator the field is found by counting; without one it is cut by widths. For widths 4,
// 2, 2 and the line "19970315", field 3 starts at 4 + 2 = 6 and gives "15". A field beyond the
// line or the table gives an empty text, and one that reaches past the end is shortened.
std::string TMeteoFormat::LineField(std::string_view aLine, int aNoField) const {
  if (aNoField < 1) return {};
  if (Separ != 0) return NthField(aLine, aNoField, Separ < 128 ? static_cast<char>(Separ) : '?');
  if (aNoField > kMaxFixedFields) return {};
  size_t start = 0;
  for (int k = 1; k < aNoField; ++k) start += LargChamps[static_cast<size_t>(k)];
  if (start >= aLine.size()) return {};
  return std::string(aLine.substr(start, LargChamps[static_cast<size_t>(aNoField)]));
}

// The parameter number is the place of the column in the list, not in the data line; the entry's
// NoField makes the link between them.
std::string TMeteoFormat::GetField(int aNoParam, std::string_view aLine) const {
  if (aNoParam < 1 || aNoParam > NVarAscii()) return {};
  return LineField(aLine, VarAscii(aNoParam).NoField);
}

void TMeteoFormat::FillDatesFormatCombo(std::vector<std::pair<std::string, TDateFmtType>>& aCombo) {
  aCombo.clear();
  // Runs over enumerator values, so the formats between the first and last one must be
  // consecutive, and their declaration order is the order offered.
  for (int f = dfYY_MM_DD_hh; f <= dfDailyF_hhxmm; ++f) {
    const auto fmt = static_cast<TDateFmtType>(f);
    aCombo.emplace_back(DateFmtText(fmt), fmt);
  }
}

TDateFmtType TMeteoFormat::DateFmtTypeByOldno(int aOldNo) {
  // The index is the number stored in old files, so entries must not be moved or removed; dfNone
  // fills the numbers 0 and 12. For example, 5 gives dfDDxMMxYY_hhmm.
  static constexpr TDateFmtType kByOldNo[] = {
      dfNone,           dfYY_MM_DD_hh,    dfYY_DOY_hh,     dfYY_MM_DD_hhmm,  dfYY_DOY_hhmm,    dfDDxMMxYY_hhmm,
      dfMMxDDxYY_hhmm,  dfYY_DOY_hh_mm,   dfDDxMMxYY_hh_mm, dfMMxDDxYY_hh_mm, dfDDxMMxYYxhhxmm, dfMM_DD_hh_mm,
      dfNone,           dfDailyF_hh_mm,   dfDailyF_hhmm,   dfDailyF_hhxmm,   dfYYxMMxDD_hhxmm, dfYYxMMxDD_hhmm,
      dfYYMMDD_hhxmm,   dfYYMMDD_hhmm,    dfYYxMMxDDxhhxmm, dfYYMMDDxhhmm,    dfMMxDDxYYxhhxmm,
  };
  // The limit 22 is the last index of the table and must follow it if it grows.
  if (aOldNo < 0 || aOldNo > 22) return dfNone;
  return kByOldNo[aOldNo];
}

// ---- Dates

void TMeteoFormat::SetDateFields() {
  // Steps of 1430 minutes or more are treated as daily values and ask for the fields without a
  // time within the day; an hourly step of 60 passes true.
  const std::array<int, 5> f = DateFmtFields(DateFmtType, MeasureStep < 1430);
  DateFields[0] = 0;
  for (size_t i = 0; i < 5; ++i) {
    DateFields[i + 1] = static_cast<uint8_t>(f[i]);
    // A date part that the format does not use loses its field number, so an old column choice
    // cannot linger after a change of format.
    if (f[i] == 0) NoFieldDate[i + 1] = 0;
  }
}

// With Init the answer is worked out from the date format and kept as a bit; without it the kept
// bit is returned. After a change of DateFmtType a call with Init is needed to refresh it.
bool TMeteoFormat::IsYearRead(bool Init) {
  if (DatesMode != dmReadOnFile) {
    SetCalculBit(kMefYearRead, false);
    return false;
  }
  if (!Init) return CalculBit(kMefYearRead);
  const TDateFmtType f = DateFmtType;
  // A format holds the year if it falls in one of three runs of enumerators; the formats between
  // those runs count as having none.
  const bool read = DatesOrderedFrom(f, dfYY_MM_DD_hh, dfYY_MM_DD_hh_mm) ||
                    DatesOrderedFrom(f, dfDDxMMxYY_hhmm, dfMMxDDxYYxhhxmm) ||
                    DatesOrderedFrom(f, dfYYxMMxDD_hhxmm, dfYYMMDD_hh_mm);
  SetCalculBit(kMefYearRead, read);
  return read;
}

// Converts the date label of a data line to the start of its interval in legal winter time. For a
// step of 60, TypeInterv 3 and summer time in force, a label of 14:00 becomes 13:00 for the
// interval and then 12:00.
TDate TMeteoFormat::GetTimeShiftImport(const TDate& aDate) {
  TDate d = aDate;
  const TGeoSite* site = SitePar();
  // In minutes: a zone of 5.5 hours moves a universal time by 5 h 30, not by 6 hours.
  if (IsSourceUT && site != nullptr) TDateAddMinutes(d, static_cast<int>(std::lround(site->TimeZone * 60)));
  if (HourShiftF != 0) TDateAddHours(d, HourShiftF);
  // The integer division drops a half minute: a step of 15 moves the label back by 7 minutes.
  if (TypeInterv == 2) TDateAddMinutes(d, -(MeasureStep / 2));
  if (TypeInterv == 3) TDateAddMinutes(d, -MeasureStep);
  // Summer time is judged on the date as written in the file, not on the shifted one, because the
  // switch hour refers to the clock that made the label.
  const int dst = DSTTimeShift(aDate);
  if (dst != 0) TDateAddHours(d, -dst);
  return d;
}

// Returns the hours by which summer time is ahead on the given date, 0 or 1. It is not a pure
// query: the two switch dates of the format are rewritten for the year of the date, so their year
// and hour change with each call that reaches them.
int TMeteoFormat::DSTTimeShift(const TDate& aDate) {
  const TGeoSite* site = SitePar();
  if (!UsesDST || site == nullptr) return 0;
  // A standard rule (1 European, 2 North American) gives the switch days of each year; otherwise they are the days
  // the user gave.
  if (UsesDST_Std == 1 || UsesDST_Std == 2) {
    const TDate start = DaylightSavingStart(aDate.Year, UsesDST_Std), end = DaylightSavingEnd(aDate.Year, UsesDST_Std);
    DateHEte.Month = start.Month;
    DateHEte.Day = start.Day;
    DateHHiver.Month = end.Month;
    DateHHiver.Day = end.Day;
  }
  // Taking the year of the examined date makes the user's days apply to each year of a long file.
  DateHEte.Year = aDate.Year;
  DateHHiver.Year = aDate.Year;
  DateHEte.Hour = 2;
  DateHHiver.Hour = 2;
  const bool afterStart = TDateHourDiff(aDate, DateHEte) >= 0;
  const bool beforeEnd = TDateHourDiff(aDate, DateHHiver) < 0;
  // In the northern hemisphere summer time lies between start and end, the start included and the
  // end not. In the south it runs over New Year, with the start later in the year than the end:
  // for a start on 1 October and an end on 1 April, 15 January gives 1 and 15 July gives 0.
  if (site->Latitude >= 0) return (afterStart && beforeEnd) ? 1 : 0;
  return (beforeEnd || afterStart) ? 1 : 0;
}

// ---- File chains

std::string TMeteoFormat::SetDefaultMask(const std::string& aNomFich, bool Init) {
  std::string mask = aNomFich.find('.') != std::string::npos ? aNomFich : std::string("AAAAAAA.EXT");
  const size_t dot = mask.find('.');
  for (size_t i = 0; i < dot; ++i) mask[i] = 'A';
  // Capped at 255 because the field is a single byte; a longer name would otherwise wrap around to
  // a small number.
  NCarFMask = static_cast<uint8_t>(std::min<size_t>(aNomFich.size(), 255));
  // With Init the stored positions are ignored and searched again in the name; without it,
  // positions already known are used first.
  int j = Init ? 0 : DebJourFich;
  int m = Init ? 0 : DebMoisFich;
  if (FileType == ftDailyFiles) {
    // A day of the year already fixes the month, so no month pattern is needed.
    if (TypeJourFich == 2) m = 0;
    if (j == 0) j = FirstCharInSetPos(aNomFich);
  } else if (FileType == ftMonthlyFiles) {
    j = 0;
    if (m == 0) {
      if (TypeMoisFich == 1) {
        m = FirstCharInSetPos(aNomFich);
      } else if (TypeMoisFich >= 2 && TypeMoisFich <= 4) {
        const std::string upper = UpperCaseStr(aNomFich);
        // The first month, in calendar order, whose first three letters occur in the name decides.
        // If month 3 is named MAR, "datMAR97.txt" gives m = 4.
        for (int k = 1; k <= 12; ++k) {
          const std::string name = UpperCaseStr(LeftChars(MonthNameF[static_cast<size_t>(k)], 3));
          if (name.empty()) continue;
          const size_t p = upper.find(name);
          if (p != std::string::npos) {
            m = static_cast<int>(p) + 1;
            break;
          }
        }
      }
    }
  }
  // Position of the dot counted from 1. A pattern is laid down only if it ends before the dot: for
  // two letters the last allowed start is p - 2, for three letters p - 3.
  const int p = static_cast<int>(mask.find('.')) + 1;
  if (j > 0) {
    if (TypeJourFich == 1 && j <= p - 2) mask = InsertOrReplaceStr(mask, "DD", j, false);
    if (TypeJourFich == 2 && j <= p - 3) mask = InsertOrReplaceStr(mask, "DDD", j, false);
  }
  if (m > 0) {
    if ((TypeMoisFich == 1 || TypeMoisFich == 2) && m <= p - 2) mask = InsertOrReplaceStr(mask, "MM", m, false);
    if ((TypeMoisFich == 3 || TypeMoisFich == 4) && m <= p - 3) mask = InsertOrReplaceStr(mask, "MMM", m, false);
  }
  return mask;
}

// Checks a mask typed by the user and, if it is good, stores where day, month and dot stand. For
// "AADDMMAA.DAT" with a two-digit day and month it stores 3, 5 and 9 and returns 0. A missing
// pattern gives bit 1, leftover pattern letters bit 3.
int TMeteoFormat::VerifFichSeq(const std::string& NomFichS) {
  const std::string dayPat = TypeJourFich == 1 ? "DD" : (TypeJourFich == 2 ? "DDD" : "");
  const std::string monthPat =
      (TypeMoisFich == 1 || TypeMoisFich == 2) ? "MM" : ((TypeMoisFich == 3 || TypeMoisFich == 4) ? "MMM" : "");
  std::string mask = RemoveAllSpaces(UpperCaseStr(NomFichS));
  const size_t dot = mask.find('.');
  const int posPoint = dot == std::string::npos ? 0 : static_cast<int>(dot) + 1;
  int result = 0, posDay = 0, posMonth = 0;
  // A found pattern is replaced by as many blanks, so later positions do not shift and the check
  // for leftover letters does not see it again.
  auto take = [&mask](const std::string& pat) {
    if (pat.empty()) return 0;
    const size_t p = mask.find(pat);
    if (p == std::string::npos) return 0;
    mask.replace(p, pat.size(), std::string(pat.size(), ' '));
    return static_cast<int>(p) + 1;
  };
  if (FileType == ftDailyFiles) {
    posDay = take(dayPat);
    if (posDay == 0) result |= 1 << 1;
    if (TypeJourFich == 1) {
      posMonth = take(monthPat);
      if (posMonth == 0) result |= 1 << 1;
    }
  } else if (FileType == ftMonthlyFiles) {
    posMonth = take(monthPat);
    if (posMonth == 0) result |= 1 << 1;
  }
  // Letters of the date patterns left over in the name. The extension is not looked at: ".DAT" or ".MDB" hold
  // such letters without being a faulty mask.
  const std::string stem = mask.substr(0, mask.find('.'));
  if (stem.find('D') != std::string::npos || stem.find('M') != std::string::npos) result |= 1 << 3;
  // Positions are stored only for a faultless mask; after an error the earlier ones remain in
  // force.
  if (result == 0) {
    if (posDay > 0) DebJourFich = static_cast<uint8_t>(posDay);
    if (posMonth > 0) DebMoisFich = static_cast<uint8_t>(posMonth);
    if (posPoint > 0) PosPoint = static_cast<uint8_t>(posPoint);
  }
  return result;
}

// Reads day and month out of a file name at the positions stored by VerifFichSeq. The result is 0
// on success; otherwise bit 0 stands for a dot at another place, bit 1 for the day and bit 2 for
// the month. The date is changed only on success, and its year is left to the caller.
int TMeteoFormat::DateNomFichier(std::string& bNomFS, TDate& bDateNomF) {
  TGlobalVars& g = ThreadGlobalVars();
  const int32_t savedMsg = g.ValErrMessage;
  // Two message bits are switched off while parts of the name are tried as numbers, since a
  // failure there is reported through the result. The saved value is put back before the single
  // return.
  g.ValErrMessage &= ~3;
  std::string name = NomFichSansChemin(bNomFS);
  g.ErrStr = 0;
  int result = 0;
  const size_t dot = name.find('.');
  if (dot == std::string::npos || static_cast<int>(dot) + 1 != PosPoint) result |= 1;
  // Gives an empty text for a position outside the name, so a name shorter than the mask leads to
  // an error bit and not to an exception.
  auto part = [&name](int pos, int len) -> std::string {
    if (pos < 1 || static_cast<size_t>(pos - 1) >= name.size()) return {};
    return name.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len));
  };
  int d = 0, m = 0;
  if (FileType == ftDailyFiles) {
    g.ErrStr = 0;
    const std::string t = part(DebJourFich, TypeJourFich == 2 ? 3 : 2);
    d = t.empty() ? 0 : ValInt(t);
    if (t.empty() || g.ErrStr != 0) result |= 1 << 1;
  }
  if (DebMoisFich > 0 && !(FileType == ftDailyFiles && TypeJourFich == 2)) {
    if (TypeMoisFich == 1) {
      // The day's error state is put aside and joined again afterwards, so that testing the month
      // neither inherits nor wipes it.
      const int16_t saved = g.ErrStr;
      g.ErrStr = 0;
      const std::string t = part(DebMoisFich, 2);
      m = t.empty() ? 0 : ValInt(t);
      if (t.empty() || g.ErrStr != 0) result |= 1 << 2;
      g.ErrStr = static_cast<int16_t>(g.ErrStr | saved);
    } else if (TypeMoisFich == 2 || TypeMoisFich == 3) {
      const std::string t = part(DebMoisFich, TypeMoisFich == 2 ? 2 : 3);
      for (int k = 1; k <= 12 && m == 0; ++k)
        if (SameStrOpt(t, MonthNameF[static_cast<size_t>(k)], soIgnoreCase | soTrimRight)) m = k;
      if (m == 0) result |= 1 << 2;
    }
  }
  // A month not written in the name can be supplied by fNoMois.
  if (m == 0 && fNoMois > 0) m = fNoMois;
  // If the place of the dot is the sole objection, the name is replaced by that of the first file
  // of the chain, which the caller sees through bNomFS.
  if (result == 1) {
    result = 0;
    g.ErrStr = 0;
    bNomFS = NomFichSansChemin(NomFFirstFile);
  }
  if (result == 0) {
    if (TypeJourFich == 1) {
      if (d != 0) bDateNomF.Day = static_cast<uint8_t>(d);
      if (m != 0) bDateNomF.Month = static_cast<uint8_t>(m);
    } else if (TypeJourFich == 2) {
      // The day number is turned into a date using the year already in bDateNomF, so the caller
      // must have set a year with the right number of days.
      if (d != 0) bDateNomF = TDateFromDayOfYear(bDateNomF, d);
      if (m != 0) bDateNomF.Month = static_cast<uint8_t>(m);
    }
    // Names of monthly files hold no day; the first of the month stands for them, which
    // NextFileChain relies on to recognise 1 January.
    if (bDateNomF.Day == 0) bDateNomF.Day = 1;
  }
  g.ValErrMessage = savedMsg;
  return result;
}

namespace {

// Moves the year written in a file name of a chain one year on, when a chain crosses 1 January. The positions of
// the day and month fields (1-based, with their lengths) are not year digits. A four-digit run from 1900 to 2099
// is taken first; else a two-digit run touching a date field (names such as "site941231"); else the first
// two-digit run. Returns false when the name holds no such year.
bool RollYearInName(std::string& name, size_t end, int dayPos, int dayLen, int monthPos, int monthLen) {
  auto inField = [&](size_t i) {
    const int p = static_cast<int>(i) + 1;
    return (dayPos > 0 && p >= dayPos && p < dayPos + dayLen) || (monthPos > 0 && p >= monthPos && p < monthPos + monthLen);
  };
  struct TRun {
    size_t Start, Len;
    bool Touches;
  };
  // Runs of digits are cut at the date fields, so "site941231" with the month at 7 and the day at
  // 9 leaves one run, "94", which touches a field. It becomes "95".
  std::vector<TRun> runs;
  size_t i = 0;
  while (i < end) {
    if (inField(i) || !std::isdigit(static_cast<unsigned char>(name[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < end && !inField(j) && std::isdigit(static_cast<unsigned char>(name[j]))) ++j;
    const bool touches = (i > 0 && inField(i - 1)) || (j < end && inField(j));
    runs.push_back({i, j - i, touches});
    i = j;
  }
  // Points into the vector, which must not grow from here on.
  const TRun* chosen = nullptr;
  for (const TRun& r : runs) {
    if (r.Len == 4) {
      const int y = std::stoi(name.substr(r.Start, 4));
      if (y >= 1900 && y <= 2099) {
        chosen = &r;
        break;
      }
    }
  }
  if (chosen == nullptr)
    for (const TRun& r : runs)
      if (r.Len == 2 && r.Touches) {
        chosen = &r;
        break;
      }
  if (chosen == nullptr)
    for (const TRun& r : runs)
      if (r.Len == 2) {
        chosen = &r;
        break;
      }
  if (chosen == nullptr) return false;
  const int y = std::stoi(name.substr(chosen->Start, chosen->Len));
  // Two-digit years wrap: 99 gives (99 + 1) % 100 = 0, written again with two places so that the
  // length of the name does not change.
  const int next = chosen->Len == 4 ? y + 1 : (y + 1) % 100;
  name.replace(chosen->Start, chosen->Len, IntStr(next, static_cast<uint8_t>(chosen->Len), false, true));
  return true;
}

}  // namespace

// Replaces the name of a chain's file by that of the next day or month and says whether that file
// exists. When the next file is missing the result is false, yet NomFS already holds the name that
// was looked for.
bool TMeteoFormat::NextFileChain(int Opt, std::string& NomFS) {
  TGlobalVars& g = ThreadGlobalVars();
  g.ErrStr = 0;
  // K sums up how the date is written: 1 for the day of the year, 2 or 4 for a month by name, plus
  // 8 for monthly files. Monthly files with three-letter month names give 4 + 8 = 12.
  int K = 0;
  if (FileType == ftDailyFiles && TypeJourFich == 2) {
    K = 1;
  } else {
    if (TypeMoisFich == 2) K += 2;
    if (TypeMoisFich == 3) K += 4;
    if (FileType == ftMonthlyFiles) K += 8;
  }
  if (Opt != 3 && Opt != 4) return Opt > 2 && FichExiste(NomFS);  // the name is not moved on
  const std::string folder = CheminFich(false, NomFS);
  std::string name = NomFichSansChemin(NomFS);
  TDate work{};
  // Only the length of the year matters here: 80 is a leap year and 81 is not, so stepping over
  // the end of February follows the number of days set in NBJourAn.
  work.Year = g.NBJourAn == 366 ? 80 : 81;
  work.Month = 0;
  work.Day = 0;
  work.Hour = work.Minute = work.Second = 0;
  std::string decoded = name;
  if (DateNomFichier(decoded, work) != 0) {
    // The name could not be decoded; NomFS is left untouched.
    g.ErrStr = 11;
    return false;
  }
  if (decoded != name) name = decoded;
  if (work.Month == 0) work.Month = 1;
  if (FileType == ftDailyFiles)
    TDateAddDays(work, 1);
  else if (FileType == ftMonthlyFiles)
    TDateAddMonths(work, 1);
  // After the step forward, 1 January means that the chain has entered a new year, so the year in
  // the name moves on before the new day and month are written in.
  if (work.Month == 1 && work.Day == 1) {
    const size_t dot = name.find('.');
    const int dayLen = TypeJourFich == 2 ? 3 : 2;
    const int monthLen = (TypeMoisFich == 3 || TypeMoisFich == 4) ? 3 : 2;
    // Monthly files have no day field, and a position left from another setting must not hide
    // digits of the year.
    const int dayPos = FileType == ftDailyFiles ? DebJourFich : 0;
    if (!RollYearInName(name, dot == std::string::npos ? name.size() : dot, dayPos, dayLen, DebMoisFich, monthLen))
      WriteLogMsg("No year found in the file name " + name, ClassName(), "NextFileChain", ltDev);
  }
  std::string dayText, monthText;
  if (K == 1)
    dayText = IntStr(TDateDayOfYear(work), 3, false, true);
  else
    dayText = IntStr(work.Day, 2, false, true);
  // Sums without a name flag, 0 and 8, write the month as a number; the others take the user's
  // month name.
  if (K == 0 || K == 8)
    monthText = IntStr(work.Month, 2, false, true);
  else
    monthText = MonthNameF[work.Month];
  // The day is written for daily files only, whose sums stay below 5. The month is left out for K
  // = 1, where the day of the year holds it.
  if (K < 5 && DebJourFich > 0) name = InsertOrReplaceStr(name, dayText, DebJourFich, false);
  if ((K == 0 || (K >= 2 && K <= 12)) && DebMoisFich > 0 && !monthText.empty())
    name = InsertOrReplaceStr(name, monthText, DebMoisFich, false);
  if (g.ErrStr != 0) return false;
  NomFS = AddChemin(folder, name);
  return FichExiste(NomFS);
}

// ---- Indicators

bool TMeteoFormat::isNormalBeamOnly() const {
  // Relies on the indicator bits, so SetMeteoDataIndicators must have set them from the current
  // columns.
  return isDNIMeasured() && !isGlobHorMeasured() && !isDiffHorMeasured() && !isDirectHorMeasured() &&
         !isPOAMeasured();
}

// Derives the indicator bits from the columns present and rates the set of measured irradiances: 0
// for a usable set, 1 for none, 2 for a single one that does not suffice, 3 for another
// combination of several.
int TMeteoFormat::SetMeteoDataIndicators() {
  // The two bits kept here do not come from the columns and would be lost; all other bits of
  // Calcul start from zero.
  Calcul &= (1u << kMefSynthetic) | (1u << kMefSourceDaily);
  auto has = [this](TVarIdent v) { return NoVarAscii(v) > 0; };
  SetCalculBit(kMefGlobHorMeas, has(viGlobHor));
  SetCalculBit(kMefDiffHorMeas, has(viDiffHor));
  SetCalculBit(kMefDirectHorMeas, has(viBeamHor));
  SetCalculBit(kMefDNIMeas, has(viDNIMeas));
  SetCalculBit(kMefPOAMeas, has(viGlPMeas));
  // The diffuse part has to come from a model if global is measured without it, or if only the
  // plane gives the irradiance. The test uses the bits set just above, so it must stay behind
  // them.
  SetCalculBit(kMefDiffuseFromModel, (isGlobHorMeasured() && !isDiffHorMeasured()) ||
                                         (!isGlobHorMeasured() && isPOAMeasured()));
  SetCalculBit(kMefTAmbDefined, has(viT_Amb));
  SetCalculBit(kMefTempArrayMeas, has(viTArrMes));
  SetCalculBit(kMefWindVelDefined, has(viWindVel));
  // Normal beam alone is accepted before the low bits are rated, where a single bit outside the
  // list would give 2.
  if (isNormalBeamOnly()) return 0;
  const uint32_t b = Calcul & 0x3Fu;
  switch (b) {
    case 1:
    case 3:
    case 5:
    case 6:
    case 9:
    case 10:
    case 16: return 0;
    case 0: return 1;
    default: return std::popcount(b) == 1 ? 2 : 3;
  }
}

// Compares each month with the next one, 1 to 12, and leaves out the unused slot 0.
bool TMeteoFormat::IsAlbMonConst() const {
  for (int m = 1; m < 12; ++m)
    if (std::fabs(AlbedoMon[static_cast<size_t>(m)] - AlbedoMon[static_cast<size_t>(m + 1)]) > 1e-9) return false;
  return true;
}

// ---- Others

TGeoSite* TMeteoFormat::SitePar() const {
  // The site of the parent meteo object goes before the format's own reference. Both may be
  // missing, so callers have to expect null, as the time shifts do.
  if (TGeoSite* s = ParentMeteoSite(GetParentObj())) return s;
  return fSiteRef;
}

// Bit 0 of the options adds the main settings and bit 1 the list of columns; 3 gives both.
std::string TMeteoFormat::DisplayStr(int aOptions) const {
  std::string s = "MeteoFormat: Comment = " + Comment + "\r\nFileName = " + NomF + "\r\n";
  if ((aOptions & 1) != 0) {
    const char c = Separ < 128 ? static_cast<char>(Separ) : '?';
    s += "Separ = " + BytesDebugStr(1, 1, &c) + "\r\n";
    s += "NLigDeb = " + std::to_string(NLigDeb) + "\r\n";
    s += "MeasureStep = " + std::to_string(MeasureStep) + " min\r\n";
    s += "DateFmtType = " + DateFmtTypeStr(DateFmtType) + "\r\n";
    s += "FileType = " + ImportFileTypeStr(FileType) + "\r\n";
  }
  if ((aOptions & 2) != 0) s += VarAsciiListStr() + "\r\n";
  return s;
}

// ---- Registration

bool RegisterMeteoFormatColumnElement() {
  // The factory hands the list reader an empty column, which its own tags then fill. SetTagList
  // also calls this, so a format can be read even if the general registration has not run.
  return RegisterListElementClass(
      toVarASCII, [](TTaggedObject*, int) -> std::unique_ptr<TTaggedObject> { return std::make_unique<TVarASCII>(); });
}

// Makes both kinds of format, and the column element inside them, known to the object factory so
// that stored files can be turned back into objects.
bool RegisterMeteoFormatClasses() {
  RegisterMeteoFormatColumnElement();
  RegisterObjPVClass(pvMeteoFormat, [] { return std::unique_ptr<TObjPV>(new TMeteoFormat()); });
  RegisterObjPVClass(pvDataMeasFmt, [] { return std::unique_ptr<TObjPV>(new TDataMesFormat()); });
  RegisterDataMesClass();
  return true;
}

}  // namespace tarvik
