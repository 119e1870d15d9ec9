/*
 * Describes the simulation parameters and converts their values between typed fields and the text
 * of batch files. Each TParSimul loads its type and titles from a table generated from
 * par_simul.def, reads a text with SetValueFromString, which also checks the range, and writes it
 * back with ValueGlobStr. TParSimulList owns these objects by ordinal, marks which of them a batch
 * uses and builds the matching title and value lines. Number reading reports failure through the
 * thread's ErrStr, so that field has to be cleared before a read and looked at right after it.
 */
#include "simvars/par_simul.h"

#include <string_view>

#include "simvars/var_context.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/files/read_limits.h"
#include "util/text/date_parse.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The definition fields are, in order: old index, reserved, export flag, type, and three titles.
// They are split at ';', so no title may contain one. The type stands without its "pt" prefix,
// because StrToParType compares with the prefix cut off.
struct TParDef {
  std::string_view Name;        // full value name, "piTilt"
  std::string_view Definition;  // the seven ';' fields
  tUnitIdent Unit;
};

// Entry i is the parameter of ordinal i; piNone and piLast have empty entries.
constexpr std::array<TParDef, kParIdentCount> kParDefs = {{
    {"piNone", "", uiNone},
#define TARVIK_PAR_IDENT(name, oldIndex, reserved, exportEnabled, type, title1, title2, title3, unit) \
  {#name, #oldIndex ";" #reserved ";" #exportEnabled ";" #type ";" title1 ";" title2 ";" title3, unit},
#include "simvars/par_simul.def"
#undef TARVIK_PAR_IDENT
    {"piLast", "", uiNone},
}};

// Indexed by the ordinal of TParType, so the order must follow that enumeration.
constexpr std::array<std::string_view, static_cast<int>(TParType::ptLast) + 1> kParTypeNames = {
    "ptNone", "ptGroup", "ptBool", "ptInteger", "ptReal", "ptAngle", "ptDate", "ptString", "ptLast"};

// Both end markers are excluded, so a parameter that passes can index kParDefs directly.
bool ValidParIdent(tParIdent p) { return p > piNone && p < piLast; }

// The undefined marker that "N/A" reads as.
constexpr double kUndefinedValue = -9999.0;

struct TParRange {
  tParIdent Ident;
  double Min, Max;
};

// Only parameters with limits of their own need an entry; ParRangeOf supplies defaults for the
// others. Limits apply to the number as written in the text, so those of an angle are given before
// kParAngleFactor.
constexpr TParRange kParRanges[] = {
#define TARVIK_PAR_RANGE(name, min, max) {name, min, max},
#include "simvars/par_simul_ranges.def"
#undef TARVIK_PAR_RANGE
};

// The range of a parameter's value as a batch line writes it.
TParRange ParRangeOf(tParIdent aParIdent, TParType aType) {
  // The parameter's own limits come first and replace the default of its type.
  for (const TParRange& r : kParRanges)
    if (r.Ident == aParIdent) return r;
  if (aType == TParType::ptAngle) return {aParIdent, -360, 360};
  // The default limit of 1e9 lies below the 32-bit maximum of 2147483647, so an integer that
  // passes it fits ValueInt.
  return {aParIdent, -1e9, 1e9};
}

}  // namespace

// Cuts the two-letter prefix: piTilt gives "Tilt". StrToParIdent expects this short form and does
// not match "piTilt".
std::string ParIdentToStr(tParIdent aParIdent) {
  if (!ValidParIdent(aParIdent)) return {};
  return std::string(kParDefs[aParIdent].Name.substr(2));
}

// Surrounding blanks and letter case are ignored. An empty or unknown text gives piNone.
tParIdent StrToParIdent(std::string_view aText) {
  std::string_view t = TrimSpacesView(aText);
  if (t.empty()) return piNone;
  for (int i = piNone + 1; i < piLast; ++i)
    if (SameTextAscii(kParDefs[i].Name.substr(2), t)) return static_cast<tParIdent>(i);
  return piNone;
}

std::string ParTypeToStr(TParType aParType) {
  if (aParType <= TParType::ptNone || aParType >= TParType::ptLast) return {};
  return std::string(kParTypeNames[static_cast<int>(aParType)].substr(2));
}

TParType StrToParType(std::string_view aText) {
  std::string_view t = TrimSpacesView(aText);
  if (t.empty()) return TParType::ptNone;
  for (int i = 1; i < static_cast<int>(TParType::ptLast); ++i)
    if (SameTextAscii(kParTypeNames[i].substr(2), t)) return static_cast<TParType>(i);
  return TParType::ptNone;
}

std::string_view ParDefinition(tParIdent aParIdent) {
  if (!ValidParIdent(aParIdent)) return {};
  return kParDefs[aParIdent].Definition;
}

tUnitIdent ParIdentUnit(tParIdent aParIdent) {
  if (!ValidParIdent(aParIdent)) return uiNone;
  return kParDefs[aParIdent].Unit;
}

// The order of the enumeration decides here: a parameter inserted from piOrient up to just before
// piSystem counts as orientation without any change to this function.
bool ParMovesPlaneIrradiance(tParIdent aParIdent) {
  // The orientation group runs from its title to the system's title in the stored order.
  return aParIdent == piSiteDef || aParIdent == piMeteoDef || aParIdent == piProjectFile ||
         (aParIdent >= piOrient && aParIdent < piSystem);
}

// ---- TParSimul ----

TParSimul::TParSimul(tParIdent aParIdent) : ParIdent(aParIdent) { SetDefinitions(); }

// The fields are taken strictly in order, since each ExtractField moves pos on to the next one.
// The reserved field is read only to step over it. An identifier without a definition ends with
// empty titles and type ptNone, so its value is neither read nor written.
bool TParSimul::SetDefinitions() {
  std::string_view def = ParDefinition(ParIdent);
  int pos = 1;
  OldIndex = ValInt(ExtractField(def, pos, ';'));
  (void)ValByte(ExtractField(def, pos, ';'));
  ExportEnabled = ValByte(ExtractField(def, pos, ';'));
  ParType = StrToParType(TrimSpaces(ExtractField(def, pos, ';')));
  TitreCol1 = TrimSpaces(ExtractField(def, pos, ';'));
  TitreCol2 = TrimSpaces(ExtractField(def, pos, ';'));
  TitreCol3 = TrimSpaces(ExtractField(def, pos, ';'));
  CheckBLabel = TitreCol1 + " " + TitreCol2;
  return true;
}

// Clears the fields of every type, not just the current one, so no value from an earlier type or
// read remains.
void TParSimul::ResetValue() {
  ValueBool = false;
  ValueInt = 0;
  ValueReal = 0;
  ValueAngle = 0;
  ValueDate = kDefaultDate;
  ValueString.clear();
}

// The text form of the value as the batch lines carry it. Types without a value, such as ptGroup,
// give an empty text.
std::string TParSimul::ValueGlobStr() const {
  switch (ParType) {
    case TParType::ptBool: return ValueBool ? "Y" : "N";
    case TParType::ptInteger: return IntStr(ValueInt, 0);
    case TParType::ptReal: return ReStr(ValueReal, 0, 2);
    case TParType::ptAngle:
      // The undefined marker is kept in degrees' place: written as the reals write it.
      if (ValueAngle == kUndefinedValue) return ReStr(ValueAngle, 0, 1);
      return DegStr(ValueAngle, 0, 1);
    case TParType::ptDate: return DateStr(ValueDate, "dd/mm/yy hh:nn", false, '/', ':');
    case TParType::ptString: return ValueString;
    default: return {};
  }
}

// Resets first, then reads by type, then checks the reader's error and last the range. After
// either failure the numeric fields are 0 and the error names the parameter by its titles. For
// example, "400" for an angle without limits of its own reads well but lies beyond 360, so
// ValueAngle returns to 0 and the range error is returned.
tErrorRec TParSimul::SetValueFromString(std::string_view aValueStr) {
  tErrorRec result;
  ResetValue();
  TGlobalVars& gv = ThreadGlobalVars();
  // An error left by an earlier read on this thread would otherwise be taken for a failure of this
  // one.
  gv.ErrStr = 0;
  const std::string text = TrimSpaces(aValueStr);
  switch (ParType) {
    // Only a capital "Y" gives true; any other text gives false without an error.
    case TParType::ptBool: ValueBool = text == "Y"; break;
    case TParType::ptInteger: ValueInt = ValLongInt(text); break;
    case TParType::ptReal: ValueReal = ValR(text); break;
    case TParType::ptAngle: {
      const double v = ValR(text);
      // The marker is recognised before scaling. Multiplied by the factor it would no longer equal
      // kUndefinedValue, and ValueGlobStr could not write it back.
      ValueAngle = v == kUndefinedValue ? kUndefinedValue : v * kParAngleFactor;
      break;
    }
    case TParType::ptDate: ValueDate = ValDate(text, 0, -1); break;
    case TParType::ptString: ValueString = text; break;
    default: break;
  }
  // Dates can fail to read but have no numeric range, so they count here and not in the range test
  // below.
  const bool numeric = ParType == TParType::ptInteger || ParType == TParType::ptReal ||
                       ParType == TParType::ptAngle || ParType == TParType::ptDate;
  if (gv.ErrStr != 0 && numeric) {
    // A reader that failed gives 0 already; the value fields stay as reset.
    if (ParType != TParType::ptDate) {
      ValueInt = 0;
      ValueReal = 0;
      ValueAngle = 0;
    }
    const std::string message = T("ReadNumberError", toCommaAfter) + " " + TitreCol1 + " " + TitreCol2 + " " +
                                T("Value") + ": \"" + text + "\"";
    result.SetError(efGEN_InvalidNumericFormat, {}, message);
    return result;
  }
  const bool ranged = ParType == TParType::ptInteger || ParType == TParType::ptReal || ParType == TParType::ptAngle;
  // The value as written (a count too large for 32 bits must not come back wrapped into the range); a text is no
  // number to read (a file name with digits in it would be reported as a number that cannot be read).
  const double asWritten = !ranged ? kUndefinedValue : ParType == TParType::ptReal ? ValueReal : ValR(text);
  // Leaves no error behind for the next reader on this thread, including one from the second
  // reading of the text.
  gv.ErrStr = 0;
  // The undefined marker skips the range check, so "N/A" is accepted even where -9999 lies outside
  // the limits.
  if (ranged && asWritten != kUndefinedValue) {
    result = CheckRange(asWritten, text);
    if (result.HasErrorOrWarning()) {
      ValueInt = 0;
      ValueReal = 0;
      ValueAngle = 0;
    }
  }
  return result;
}

// aAsWritten is the number in the unit of the text, not the scaled ValueAngle. Both limits are
// themselves allowed. aText serves only for the message.
tErrorRec TParSimul::CheckRange(double aAsWritten, std::string_view aText) const {
  tErrorRec result;
  if (ParType != TParType::ptInteger && ParType != TParType::ptReal && ParType != TParType::ptAngle) return result;
  const TParRange range = ParRangeOf(ParIdent, ParType);
  if (!(aAsWritten >= range.Min && aAsWritten <= range.Max))  // NaN fails both comparisons
    result.SetError(efGEN_ValueOutOfRangeRead, {}, TrimSpaces(TitreCol1 + " " + TitreCol2), QuoteInput(aText, 40),
                    RangeText(range.Min, range.Max));
  return result;
}

// Stores the value as given: an angle must already be in the unit of ValueAngle, as
// kParAngleFactor is not applied, and no range is checked. A value that does not convert to the
// parameter's type leaves the field as it was, and the result is still without error.
tErrorRec TParSimul::SetValue(const TValue& aValue) {
  switch (ParType) {
    case TParType::ptBool:
      if (auto b = ValueAsBoolean(aValue)) ValueBool = *b;
      break;
    case TParType::ptInteger:
      if (auto i = ValueAsInteger(aValue)) ValueInt = *i;
      break;
    case TParType::ptReal:
      if (auto r = ValueAsReal(aValue)) ValueReal = *r;
      break;
    case TParType::ptAngle:
      if (auto r = ValueAsReal(aValue)) ValueAngle = *r;
      break;
    case TParType::ptString:
      if (auto s = std::get_if<std::string>(&aValue)) ValueString = *s;
      break;
    default: break;  // dates go through SetDate: the generic value holds no date
  }
  return {};
}

// Ignored without an error for a parameter that is not a date.
tErrorRec TParSimul::SetDate(const TDate& aDate) {
  if (ParType == TParType::ptDate) ValueDate = aDate;
  return {};
}

// A date or group gives the integer 0, so dates have to be read with GetDate. The alternative of
// the variant is named explicitly, so that no conversion picks another one.
TValue TParSimul::GetValue() const {
  switch (ParType) {
    case TParType::ptBool: return TValue(std::in_place_type<bool>, ValueBool);
    case TParType::ptInteger: return TValue(std::in_place_type<int32_t>, ValueInt);
    case TParType::ptReal: return MakeRealValue(ValueReal);
    case TParType::ptAngle: return MakeRealValue(ValueAngle);
    case TParType::ptString: return TValue(std::in_place_type<std::string>, ValueString);
    default: return TValue(std::in_place_type<int32_t>, 0);
  }
}

TDate TParSimul::GetDate() const { return ParType == TParType::ptDate ? ValueDate : kZeroDate; }

// Bit 4 gives the one-line form and takes precedence over bit 1, the multi-line form.
std::string TParSimul::DisplayStr(int aOptions) const {
  if (aOptions & 4)
    return "ParIdent=" + ParIdentToStr(ParIdent) + ", ParType=" + ParTypeToStr(ParType) +
           ", ValueGlobStr=" + ValueGlobStr();
  if (aOptions & 1)
    return "Parident = " + ParIdentToStr(ParIdent) + "\r\n" + "CheckBLabel = " + CheckBLabel + "\r\n" +
           "ParType = " + ParTypeToStr(ParType) + "\r\n" + "UsedInBatch = " + BoolStr(UsedInBatch) + "\r\n" +
           "ValueGlobStr = " + ValueGlobStr();
  return {};
}

// ---- TParSimulList ----

TParSimulList::TParSimulList(const void* /*aParent*/) { FillList(); }

// Replaces every object, so pointers obtained earlier from GetParSimul or GetEnumerator dangle
// after this call, and values and batch marks are lost.
void TParSimulList::FillList() {
  for (auto& p : fParIdentDict) p.reset();
  for (int i = kFirstParIdent; i <= kLastParIdent; ++i)
    fParIdentDict[i] = std::make_unique<TParSimul>(static_cast<tParIdent>(i));
}

// A snapshot in ordinal order with the empty slots left out. The objects still belong to the list,
// and the pointers allow changing them although the method is const.
std::vector<std::pair<tParIdent, TParSimul*>> TParSimulList::GetEnumerator() const {
  std::vector<std::pair<tParIdent, TParSimul*>> items;
  items.reserve(kParIdentCount);
  for (int i = 0; i < kParIdentCount; ++i)
    if (fParIdentDict[i]) items.emplace_back(static_cast<tParIdent>(i), fParIdentDict[i].get());
  return items;
}

bool TParSimulList::Contains(tParIdent aParIdent) const { return GetParSimul(aParIdent) != nullptr; }

// Null for an ordinal beyond the table and for a slot that FillList left empty, so callers must
// test the result.
TParSimul* TParSimulList::GetParSimul(tParIdent aParIdent) const {
  if (aParIdent >= kParIdentCount) return nullptr;
  return fParIdentDict[aParIdent].get();
}

// When several parameters share an old index, the one with the lowest ordinal is returned.
TParSimul* TParSimulList::ParSimulByOldIndex(int32_t aOldIndex) const {
  for (const auto& p : fParIdentDict)
    if (p && p->OldIndex == aOldIndex) return p.get();
  return nullptr;
}

TParSimul* TParSimulList::ParSimulByTitlesCol(std::string_view aTitle1, std::string_view aTitle2) const {
  const std::string_view t1 = TrimSpacesView(aTitle1);
  const std::string_view t2 = TrimSpacesView(aTitle2);
  // An empty first title names no parameter; without this test it could match an entry whose
  // titles are empty.
  if (t1.empty()) return nullptr;
  constexpr uint8_t kOpt = soIgnoreCase | soTrimRight | soTrimLeft;
  for (const auto& p : fParIdentDict)
    if (p && SameStrOpt(p->TitreCol1, t1, kOpt) && SameStrOpt(p->TitreCol2, t2, kOpt)) return p.get();
  return nullptr;
}

int TParSimulList::GetNoColByParident(tParIdent aParIdent, std::string_view aTitle1,
                                      std::string_view aTitle2) const {
  int pos1 = 1, pos2 = 1, col = 0;
  // Both lines advance in step and the first one sets the length. Empty fields count too, so the
  // result is the true 1-based column: a title found after one empty field gives 2. 0 means not
  // found.
  while (pos1 <= static_cast<int>(aTitle1.size())) {
    const std::string f1 = ExtractField(aTitle1, pos1, ';');
    const std::string f2 = ExtractField(aTitle2, pos2, ';');
    ++col;
    TParSimul* p = ParSimulByTitlesCol(f1, f2);
    if (p && p->ParIdent == aParIdent) return col;
  }
  return 0;
}

// Makes the marks equal to the list: an empty list clears them all, while null leaves them
// untouched.
void TParSimulList::SetUsedInBatchValues(const TParNameList* aParamsList) {
  if (!aParamsList) return;
  for (const auto& p : fParIdentDict) {
    if (!p) continue;
    p->UsedInBatch = false;
    for (const auto& entry : *aParamsList)
      if (entry.second == p->ParIdent) {
        p->UsedInBatch = true;
        break;
      }
  }
}

// Adds marks without clearing earlier ones, unlike SetUsedInBatchValues. Names that match no
// parameter are skipped.
int TParSimulList::SetUsedInBatchList(std::string_view aParamListCSV, TParNameList* bParamsList) {
  if (bParamsList) bParamsList->clear();
  int pos = 1;
  while (true) {
    const std::string field = ExtractField(aParamListCSV, pos, ';');
    // The end of the text also shows as an empty field, so reading stops at the first gap: "A;;B"
    // yields only A.
    if (field.empty()) break;
    const tParIdent id = StrToParIdent(field);
    if (TParSimul* p = GetParSimul(id)) {
      p->UsedInBatch = true;
      if (bParamsList) bParamsList->emplace_back(field, id);
    }
  }
  return 0;
}

std::string TParSimulList::GetUsedInBatch(TParNameList* bParamsList) const {
  std::string result;
  if (bParamsList) bParamsList->clear();
  for (int i = kFirstParIdent; i <= kLastParIdent; ++i) {
    const TParSimul* p = fParIdentDict[i].get();
    // The comment is held back here and appended after the loop whether marked or not. With only
    // piTilt marked the result is "Tilt;Comment;".
    if (i == piComment || !p || !p->UsedInBatch) continue;
    const std::string name = ParIdentToStr(static_cast<tParIdent>(i));
    result += name + ";";
    if (bParamsList) bParamsList->emplace_back(name, static_cast<tParIdent>(i));
  }
  // The comment column is always the last one.
  const std::string comment = ParIdentToStr(piComment);
  result += comment + ";";
  if (bParamsList) bParamsList->emplace_back(comment, piComment);
  return result;
}

// Builds three parallel lines, each field followed by the separator, the last one too. Parameters
// are looked up by the entry's name, not its identifier, and an unknown name drops its column from
// all three. ParamValuesLine uses the same lookup, so its values stay under their titles.
std::string TParSimulList::ParamTitlesLine(const TParNameList& aParamsList, std::string& SecLine,
                                           std::string& UnitsLine, char aSepar) const {
  std::string result;
  SecLine.clear();
  UnitsLine.clear();
  for (const auto& entry : aParamsList) {
    const TParSimul* p = GetParSimul(StrToParIdent(entry.first));
    if (!p) continue;
    (result += p->TitreCol1) += aSepar;
    (SecLine += p->TitreCol2) += aSepar;
    (UnitsLine += p->TitreCol3) += aSepar;
  }
  return result;
}

// Gives an empty line when aVCalcul does not lead to a variant. The variant is handed the list's
// own objects rather than copies, so this call can change the values stored in the list although
// it is const.
std::string TParSimulList::ParamValuesLine(const TTaggedObject* aVCalcul, const TParNameList& aParamsList,
                                           char aSepar) const {
  const TVarOwnerContext* owner = OwnerContextOf(aVCalcul);
  const TVariantContext* source = owner ? owner->AsVariant() : nullptr;
  if (!source) return {};
  std::string result;
  for (const auto& entry : aParamsList) {
    TParSimul* p = GetParSimul(StrToParIdent(entry.first));
    if (!p) continue;
    (void)source->GetParSimul(p);
    (result += p->ValueGlobStr()) += aSepar;
  }
  return result;
}

// Bit 256 shows the single parameter aParident and is tested before bit 1, which lists the batch
// names. An unknown parameter gives the heading alone.
std::string TParSimulList::DisplayStr(int aOptions, tParIdent aParident) const {
  if (aOptions & 256) {
    const TParSimul* p = GetParSimul(aParident);
    return "*** ParSimul properties: \r\n" + (p ? p->DisplayStr(1) : std::string());
  }
  if (aOptions & 1) return "Parameters for Simul = " + GetUsedInBatch(nullptr);
  return {};
}

}  // namespace tarvik
