/*
 * Holds the commercial data of a component (maker, model, source, years, sizes, remarks) and
 * converts it to and from tagged text and separated database lines. The object normally belongs to
 * a parent component, and Owner gives that parent, or the object itself when it has none. Reading
 * a line starts with GetHeaderFromString, which leaves the cursor and the separator in the owner;
 * the remarks and sizes readers each resume at that cursor and move it on. The matching writers
 * return pieces that end with a separator, so they can be joined directly.
 */
#include "base/objects/commercial.h"

#include <charconv>
#include <chrono>
#include <cmath>

#include "util/core/texts.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The tolerance is absolute, whatever the size of the values. A NaN equals nothing, itself
// included.
bool SameReal(double a, double b) { return std::fabs(a - b) <= 1e-9; }

std::string CleanField(std::string_view field) { return TrimSpaces(DelQuotes(TrimSpaces(field), '"')); }

// A size field in mm (or a weight in kg): 0 for an empty field; false for a text that is no number.
bool ParseNumberField(std::string_view field, double& value) {
  const std::string t = TrimSpaces(field);
  value = 0.0;
  if (t.empty()) return true;
  if (!CheckNumberChars(t, 0b1011)) return false;
  value = ValR(t);
  // On false, value may still hold the refused number, so the caller has to reset it.
  return std::isfinite(value) && value != -9999.0;
}

// Zero is written as an empty field, which ParseNumberField reads back as 0: an undefined size and
// a size of zero are the same thing here.
std::string NumberField(double value, int decimals) {
  if (value == 0.0) return {};
  return ReStrN(value, static_cast<uint8_t>(decimals));
}

}  // namespace

TCommercial::TCommercial(TObjPV* parent) : TObjPV(pvCommercial, parent) { InitInst(); }

std::unique_ptr<TTaggedObject> TCommercial::NewInstance() const { return std::make_unique<TCommercial>(); }

// The base call comes first because it sets the indent read below. The quoted names are the file
// format: renaming one would leave the values of existing files unread. A new stored field also
// needs its line in InitInst, CopyInst and isEqual.
void TCommercial::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& list = *TagList;
  const int32_t ind = list.NSPIndent;
  list.AddNew<TTagString>("Manufacturer", &Manufacturer, ind);
  list.AddNew<TTagString>("Model", &Model, ind);
  list.AddNew<TTagString>("DataSource", &DataSource, ind);
  list.AddNew<TTagString>("YearBeg", &YearBeg, ind);
  list.AddNew<TTagString>("YearEnd", &YearEnd, ind);
  list.AddNew<TTagReal>("Width", &Largeur, ind, 0, 3);
  list.AddNew<TTagReal>("Height", &Hauteur, ind, 0, 3);
  list.AddNew<TTagReal>("Depth", &Profondeur, ind, 0, 3);
  list.AddNew<TTagReal>("Weight", &Weight, ind, 0, 2);
  list.AddNew<TTagReal>("Diameter", &Diameter, ind, 0, 3);
  list.AddNew<TTagString>("Currency", &NomMonComm, ind);
  list.AddNew<TTagStringList>("Remarks", &Remarks, ind);
}

void TCommercial::InitInst(int options) {
  TObjPV::InitInst(options);
  Manufacturer.clear();
  Model.clear();
  DataSource.clear();
  YearBeg.clear();
  YearEnd.clear();
  Largeur = Hauteur = Profondeur = Weight = Diameter = 0.0;
  Remarks.clear();
  NomMonComm.clear();
}

// When the source is another class, the base part is still copied and the commercial fields keep
// their values.
void TCommercial::CopyInst(const TObjPV& source) {
  if (&source == this) return;
  TObjPV::CopyInst(source);
  const auto* s = dynamic_cast<const TCommercial*>(&source);
  if (s == nullptr) return;
  Manufacturer = s->Manufacturer;
  Model = s->Model;
  DataSource = s->DataSource;
  YearBeg = s->YearBeg;
  YearEnd = s->YearEnd;
  Largeur = s->Largeur;
  Hauteur = s->Hauteur;
  Profondeur = s->Profondeur;
  Weight = s->Weight;
  Diameter = s->Diameter;
  Remarks = s->Remarks;
  NomMonComm = s->NomMonComm;
}

// A reference of another class differs in all eight bits. The mask and the comment option have no
// effect: the comparison is the complete one.
uint32_t TCommercial::IsEqual(const TObjPV& ref, uint32_t /*calculMask*/, bool /*compareComment*/) const {
  const auto* r = dynamic_cast<const TCommercial*>(&ref);
  return r == nullptr ? 0xFFu : isEqual(*r, true);
}

// Answers a bit set of differences, 0 when equal: if only the weight differs, a complete
// comparison gives 0x40. Without complete, bits 4 to 7 stay clear. The identification texts are
// compared without outer spaces, the remarks and the currency exactly.
uint32_t TCommercial::isEqual(const TCommercial& other, bool complete) const {
  uint32_t d = 0;
  if (TrimSpaces(Model) != TrimSpaces(other.Model)) d |= 1u << 0;
  if (TrimSpaces(Manufacturer) != TrimSpaces(other.Manufacturer) || TrimSpaces(Comment) != TrimSpaces(other.Comment))
    d |= 1u << 1;
  if (TrimSpaces(DataSource) != TrimSpaces(other.DataSource)) d |= 1u << 2;
  if (TrimSpaces(YearBeg) != TrimSpaces(other.YearBeg) || TrimSpaces(YearEnd) != TrimSpaces(other.YearEnd))
    d |= 1u << 3;
  if (complete) {
    // Calcul bits 8 and up flag the remark lines.
    if (Remarks != other.Remarks || (Calcul >> 8) != (other.Calcul >> 8)) d |= 1u << 4;
    if (!SameReal(Largeur, other.Largeur) || !SameReal(Hauteur, other.Hauteur) ||
        !SameReal(Profondeur, other.Profondeur) || !SameReal(Diameter, other.Diameter))
      d |= 1u << 5;
    if (!SameReal(Weight, other.Weight)) d |= 1u << 6;
    if (NomMonComm != other.NomMonComm) d |= 1u << 7;
  }
  return d;
}

// Lets const methods reach a modifiable object, so a const caller must take care to bind the
// result as const when it only reads.
TObjPV& TCommercial::Owner() const {
  TObjPV* p = GetParentObj();
  return p != nullptr ? *p : const_cast<TCommercial&>(*this);
}

// Copies the years as numbers into the owner, 0 for an empty one. The copies do not follow later
// changes of YearBeg or YearEnd, so this has to be called again after them.
void TCommercial::SetYears() {
  TObjPV& o = Owner();
  o.ParObj1 = TrimSpaces(YearBeg).empty() ? 0 : ValLongInt(TrimSpaces(YearBeg));
  o.ParObj2 = TrimSpaces(YearEnd).empty() ? 0 : ValLongInt(TrimSpaces(YearEnd));
}

int TCommercial::GetYearBeg() const { return TrimSpaces(YearBeg).empty() ? 0 : ValLongInt(TrimSpaces(YearBeg)); }

// The "#" follows each remark, the last one too: "a" and "b" give "a#b#". SetRemarksFromString
// with "#" drops the empty piece at the end.
std::string TCommercial::AddRemarksToString() const {
  std::string s;
  for (const std::string& r : Remarks) s += r + "#";
  return s;
}

// The former remarks are always dropped. With a separator, pieces are trimmed and blank ones
// skipped; without one, the whole text becomes a single remark, untrimmed but with its double
// quotes removed.
void TCommercial::SetRemarksFromString(std::string_view text, char separ) {
  Remarks.clear();
  if (text.find(separ) != std::string_view::npos) {
    std::vector<std::string> parts;
    SplitToStringList(&parts, text, separ);
    for (const std::string& r : parts)
      if (!TrimSpaces(r).empty()) Remarks.push_back(TrimSpaces(r));
  } else if (!text.empty()) {
    std::string r(text);
    std::erase(r, '"');
    Remarks.push_back(std::move(r));
  }
}

tErrorRec TCommercial::GetHeaderFromString(std::string_view line) {
  tErrorRec rec;
  TObjPV& o = Owner();
  const std::string tag(ObjPVTypeCSVPrefix(o.ObjPVType));
  // The separator is detected on the first 12 characters only, spaces removed, so characters in
  // later texts cannot influence the choice.
  const char separ = DetectSeparator(RemoveAllSpaces(line.substr(0, std::min<size_t>(12, line.size()))));
  int cursor = 0;
  const std::string f1 = TrimSpaces(ExtractField(line, cursor, separ));
  // An empty prefix is excluded explicitly, since it would match the start of any text. A refused
  // line returns before any field is changed.
  if (!(StartsTextAscii(f1, "AAAA") || (!tag.empty() && f1.rfind(tag, 0) == 0))) {
    rec.SetError(efGEN_InvalidClipBLine, {}, tag);
    return rec;
  }
  Manufacturer = TrimSpaces(ExtractField(line, cursor, separ));
  Model = TrimSpaces(ExtractField(line, cursor, separ));
  o.NomF = TrimSpaces(ExtractField(line, cursor, separ));
  // A database line may name the component's file by its stem alone: the component takes its kind's extension,
  // without which the variant that names it could neither check nor read it back.
  if (const std::string ext = ObjPVTypeExt(o.ObjPVType, true);
      !o.NomF.empty() && !ext.empty() &&
      (o.NomF.size() <= ext.size() || UpperCaseStr(o.NomF.substr(o.NomF.size() - ext.size())) != UpperCaseStr(ext)))
    o.NomF += ext;
  DataSource = TrimSpaces(ExtractField(line, cursor, separ));
  YearBeg = TrimSpaces(ExtractField(line, cursor, separ));
  YearEnd = TrimSpaces(ExtractField(line, cursor, separ));
  // The tabs remain when a part is empty, so the three parts keep their places.
  o.Comment = Manufacturer + "\t" + Model + "\t" + DataSource;
  // The readers that follow take the cursor and the separator from the owner; without a parent,
  // the owner is this object.
  o.fPosC = cursor;
  o.fCSVCar = separ;
  fPosC = cursor;
  fCSVCar = separ;
  return rec;
}

// The order of the columns must stay that of GetHeaderFromString. Each text goes through
// ReplaceSeparCar before the separator is added, as a separator left inside a field would shift
// the columns after it.
std::string TCommercial::SetHeaderToString(char separ) const {
  const TObjPV& o = Owner();
  std::string s;
  const auto add = [&](std::string_view text) {
    s += ReplaceSeparCar(text, separ);
    s += separ;
  };
  add(ObjPVTypeCSVPrefix(o.ObjPVType));
  add(Manufacturer);
  add(Model);
  add(o.NomF);
  add(DataSource);
  add(YearBeg);
  add(YearEnd);
  return s;
}

// Needs GetHeaderFromString first, for the cursor and the separator. Takes three remarks, the
// comment, then two more remarks, or four for an inverter: six columns in general, eight for
// pvGInverter.
tErrorRec TCommercial::GetRemarksFromString(std::string_view line) {
  tErrorRec rec;
  TObjPV& o = Owner();
  const char separ = o.fCSVCar;
  int cursor = o.fPosC;
  const auto next = [&]() {
    std::string f = CleanField(ExtractField(line, cursor, separ));
    // Only a field that was quoted can still contain the separator. The field is kept and reading
    // goes on; just the first such case is recorded.
    if (f.find(separ) != std::string::npos) rec.SetErrorIfFirst(ewCOM_SemiColonInRemarks);
    return f;
  };
  Remarks.assign(3, std::string());
  for (int i = 0; i < 3; ++i) Remarks[static_cast<size_t>(i)] = next();
  // Sets this object's own Comment, not the parent's. Without a parent it replaces the text
  // composed by GetHeaderFromString.
  Comment = next();
  int more = 2;
  bool keepEmpty = true;
  switch (o.ObjPVType) {
    case pvGInverter:
      more = 4;
      break;
    case pvDCConverter:
    case pvBattery:
      // For these kinds an empty column is skipped and the next one moves up: with column five
      // empty, the text of column six becomes the fourth remark.
      keepEmpty = false;
      break;
    default:
      break;
  }
  for (int i = 0; i < more; ++i) {
    std::string f = next();
    if (keepEmpty || !f.empty()) Remarks.push_back(std::move(f));
  }
  // Empty remark columns at the end of the line are not kept, for modules and inverters too: they would be empty
  // lines closing the component's remarks in its dialog and its file. The line written back is the same, as
  // SetRemarksToString writes remarks 4 and 5 whether they are there or not.
  while (!Remarks.empty() && Remarks.back().empty()) Remarks.pop_back();
  // Counts dropped columns as well, so the next reader starts at its own first column.
  o.fPosC = cursor;
  return rec;
}

std::string TCommercial::SetRemarksToString(char separ) const {
  const auto remark = [&](size_t i) { return i < Remarks.size() ? Remarks[i] : std::string(); };
  std::string s;
  for (size_t i = 0; i < 3; ++i) {
    std::string r = remark(i);
    const size_t colon = r.find(':');
    // The first three remarks are written from after their first colon: "Type: abc" gives "abc".
    // Later remarks are written whole.
    if (colon != std::string::npos) r.erase(0, colon + 1);
    s += ReplaceSeparCar(TrimLeftSpaces(r), separ) + separ;
  }
  s += ReplaceSeparCar(Comment, separ) + separ;
  // These two columns are written even when empty, which gives the six columns read for most
  // kinds. Remarks six and seven add a column only when filled.
  for (size_t i = 3; i < 5; ++i) s += ReplaceSeparCar(remark(i), separ) + separ;
  for (size_t i = 5; i < 7; ++i)
    if (!remark(i).empty()) s += ReplaceSeparCar(remark(i), separ) + separ;
  return s;
}

tErrorRec TCommercial::GetSizesFromString(std::string_view line) {
  tErrorRec rec;
  TObjPV& o = Owner();
  int cursor = o.fPosC;
  // The line's column order is height, width, depth, weight, which is not that of the tagged file.
  // SetSizesToString must keep the same order.
  double* const targets[] = {&Hauteur, &Largeur, &Profondeur, &Weight};
  for (int i = 0; i < 4; ++i) {
    const std::string f = ExtractField(line, cursor, o.fCSVCar);
    double v = 0.0;
    // A bad field counts as 0 and the loop continues, so the cursor still passes all four columns.
    // Only the first bad field is reported.
    if (!ParseNumberField(f, v)) {
      rec.SetErrorIfFirst(ewGEN_InvalidNumFormat, {}, TrimSpaces(f), "in Mechanical data");
      v = 0.0;
    }
    *targets[i] = i < 3 ? v / 1000.0 : v;
  }
  o.fPosC = cursor;
  return rec;
}

std::string TCommercial::SetSizesToString(char separ) const {
  std::string s;
  // Metres become whole millimetres: 1.6504 gives 1650. Rounding comes before the test for zero,
  // so a size under half a millimetre becomes an empty field.
  for (double v : {Hauteur, Largeur, Profondeur}) s += NumberField(std::round(v * 1000.0), 0) + separ;
  s += NumberField(Weight, 1) + separ;
  return s;
}

// Reports one problem at most, in the order model, manufacturer, file name. The file name is
// tested only when there is a parent, as it belongs to the component.
tErrorRec TCommercial::VerifHeader(int /*options*/) const {
  tErrorRec rec;
  const TObjPV& o = Owner();
  if (TrimSpaces(Model).empty()) {
    rec.SetError(efCOM_DefineModel);
  } else if (TrimSpaces(Manufacturer).empty()) {
    rec.SetError(efCOM_DefineManufacturer);
  } else if (&o != this) {
    const std::string ext = ObjPVTypeExt(o.ObjPVType, true);
    const std::string name = TrimSpaces(o.NomF);
    // The name must be longer than the extension, so an extension alone is refused. Case is
    // ignored, and a kind without extension accepts any ending.
    const bool extOk = ext.empty() || (name.size() > ext.size() &&
                                       UpperCaseStr(name.substr(name.size() - ext.size())) == UpperCaseStr(ext));
    if (name.empty() || !extOk || name.find_first_of("/\\:*?\"<>|") != std::string::npos)
      rec.SetError(efCOM_DefineFileName, {}, ext);
  }
  return rec;
}

std::string TCommercial::Manuf_Model(int /*option*/) const {
  const std::string m = TrimSpaces(Manufacturer), n = TrimSpaces(Model);
  if (m.empty() && n.empty()) return T("NotDefined");
  if (m.empty()) return n;
  if (n.empty()) return m;
  return m + ", " + n;
}

std::string TCommercial::AvailabilityStr() const {
  const std::string b = TrimSpaces(YearBeg), e = TrimSpaces(YearEnd);
  std::string text;
  if (!b.empty() && !e.empty())
    text = T("ProdFrom") + " " + b + " " + T("To") + " " + e;
  else if (!b.empty())
    text = T("ProdSince") + " " + b;
  else if (!e.empty())
    text = T("AvailableUntil") + " " + e;
  // A last year already past tells the user the component is no longer on the market.
  if (!e.empty()) {
    int last = 0;
    // Reads the leading digits only: "2015 b" gives 2015. A text that starts otherwise leaves last
    // at 0, and the component is not marked old.
    std::from_chars(e.data(), e.data() + e.size(), last);
    const auto today =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
    // The comparison is strict, so a component whose last year is the current one (by the UTC
    // date) is not yet old.
    if (last > 0 && last < static_cast<int>(today.year())) text = T("OldComponent") + ": " + text;
  }
  return text;
}

// Until this has run, CreateObjPVOfType answers pvCommercial with an error. The lambda captures
// nothing, which lets it convert to the plain function pointer that the table holds.
bool RegisterCommercialClass() {
  return RegisterObjPVClass(pvCommercial, [] { return std::unique_ptr<TObjPV>(new TCommercial()); });
}

}  // namespace tarvik
