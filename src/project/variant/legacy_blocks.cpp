/*
 * Turns the older records of a variant file into the tagged text blocks of the current form. Each
 * public reader starts with the stream at the beginning of its record, reads it into a short-lived
 * object or structure, has that written as tagged lines into an in-memory stream, and hands the
 * lines back as a TOpaqueBlock. The readers share the variant's stream and leave it just past
 * their record, so they must be called in the order the file stores the records. A damaged record
 * leaves the stream in error, and a reader called on such a stream fails at once without reading.
 */
#include "project/variant/legacy_blocks.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv.h"
#include "simvars/par_simul.h"
#include "simvars/var_ident.h"
#include "simvars/var_tags.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tag_list.h"
#include "util/tags/tags_enum.h"
#include "util/tags/tags_error_list.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/tags/tags_string.h"
#include "util/text/encoding.h"
#include "util/text/number_parse.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr int kPairMax = 300;  // longest field of the field-pair forms

// A negative count gives no indent; cast to size_t unclamped, it would ask for an enormous string.
std::string IndentOf(int n) { return std::string(static_cast<size_t>(std::max(n, 0)), ' '); }

// The stream is left in error (binary blocks have no length: nothing after a damaged one can be found), with the
// block and the bytes read of it in the error text.
tErrorRec Fail(TDOSStr& S, std::string_view aName, int64_t aStart, std::string_view aWhat = "Error reading") {
  // An error code the stream already carries is kept, since it tells the first cause; 9 is set
  // just when a reader finds the damage itself while the stream still reports none.
  if (S.IOError == 0) S.IOError = 9;
  // Measured from the start of the block, so it must be taken before anything moves the stream
  // again.
  const std::string text = std::string(aWhat) + " legacy block " + std::string(aName) +
                           ", PosInt = " + std::to_string(S.Position() - aStart);
  S.ErrorBuf += text + "\r\n";
  // The same text goes into the returned record and the stream's buffer, so the cause is found
  // whichever of the two the caller looks at.
  tErrorRec rec;
  rec.SetError(efIOF_ErrorReadingFile, {}, S.NomFich);
  rec.EMessage += "\r\n" + text;
  rec.EContext = "Reading the legacy block " + std::string(aName);
  return rec;
}

// Splits the written text into the lines a block keeps; aBlankBefore is passed on unchanged.
TOpaqueBlock BlockOf(const std::string& aText, int aBlankBefore) {
  TOpaqueBlock b;
  b.Lines = SplitLines(aText);
  b.BlankBefore = aBlankBefore;
  return b;
}

// Compares the bytes left without moving the stream, so a reader can refuse a record of known
// length before it takes any of it.
bool Enough(const TDOSStr& S, int64_t aBytes) { return S.Size() - S.Position() >= aBytes; }
// Bytes taken by one stored real: the stream's format flag chooses between 8-byte doubles and the
// older 6-byte reals. Record sizes computed from it must agree with what ReadReal consumes.
int64_t RealSize(const TDOSStr& S) { return S.FormatDble ? 8 : 6; }

// A text kept on one line: control characters (line ends among them) of a damaged record become blanks.
std::string OneLine(std::string aText) {
  // The cast matters where char is signed: the bytes of UTF-8 letters would be negative there,
  // count as below 0x20 and be blanked.
  for (char& c : aText)
    if (static_cast<unsigned char>(c) < 0x20) c = ' ';
  return aText;
}

// A length byte, then aCap bytes of code-page-1252 text.
std::string ReadShortStr(TDOSStr& S, int aCap) {
  // A length above the capacity is cut: 200 in a field of 30 keeps 30 characters.
  const int len = std::min<int>(S.ReadByte(), aCap);
  std::string raw;
  // The whole capacity is read whatever the length says, because the field has a fixed size. With
  // aCap 5 and length 3, six bytes leave the stream and three characters are kept; stopping at the
  // length would shift every later field.
  for (int i = 0; i < aCap; ++i) {
    const auto c = static_cast<char>(S.ReadByte());
    if (i < len) raw += c;
  }
  std::string text;
  Append1252AsUtf8(raw, text);
  return OneLine(std::move(text));
}

// Matches the marker pairs of the text forms, such as "TParSpec" "End": both the name and the
// value must agree.
bool PairIs(const std::string& a, const std::string& b, std::string_view x, std::string_view y) {
  return SameTextAscii(a, x) && SameTextAscii(b, y);
}

// Accepts the spellings "True", "T" and "1" after trimming; any other text, an empty one included,
// is false.
bool TextBool(std::string_view aText) {
  const std::string t = TrimSpaces(aText);
  return SameTextAscii(t, "True") || SameTextAscii(t, "T") || t == "1";
}

// Writes tag elements one after the other into a text.
class TTagWriter {
 public:
  // Writes into memory, so a block is complete before its text is taken and nothing of it reaches
  // a file from here.
  TTagWriter() : fOut(TDOSStr::FromString({}, dosCreate)) {}
  template <class E, class... A>
  void Add(A&&... args) {
    // The element lives just for this statement. It is given pointers to the caller's values,
    // which is why the records are passed around as non-const and must stay in place during the
    // call.
    E e(std::forward<A>(args)...);
    e.WriteTag(*fOut);
  }
  void Line(const std::string& aLine) { fOut->WriteLn(aLine); }
  TDOSStr& Stream() { return *fOut; }
  std::string Text() const { return fOut->Text(); }

 private:
  std::unique_ptr<TDOSStr> fOut;
};

// ---------------------------------------------------------------------------------------------------------------
// Objects with a header of their own (output file, plots): read through the class the object factory makes.

tErrorRec ReadHeadedObject(TDOSStr& S, tObjPVType aKind, std::unique_ptr<TObjPV>& bObj, bool& bRecognised) {
  // Two results tell the failures apart: a null bObj means the factory has no class for the kind,
  // while bRecognised false means that the stream did not hold such an object.
  bRecognised = false;
  tErrorRec rec = CreateObjPVOfType(aKind, bObj);
  if (!bObj) return rec;
  rec = bObj->Read(S);
  // Other errors still count as recognised, so that a caller may keep an object whose header was
  // right but whose body was read in part.
  bRecognised = rec.ErrCode != efIOE_UnrecognizedPVObject && rec.ErrCode != efIOE_UnexpectedPVObject &&
                rec.ErrCode != ewIOF_EndOfList;
  return rec;
}

// Changes the object's name, indent and options before writing it, so it suits objects that are
// dropped afterwards, as here.
std::string WrittenObject(TObjPV& aObj, const std::string& aVarName, int aIndent, int32_t aOptions) {
  auto out = TDOSStr::FromString({}, dosCreate);
  // The object came from an untagged record; the flag must be set before Write to get the tagged
  // form.
  aObj.UsesTags = true;
  aObj.VarName = aVarName;
  aObj.NSPIndent = aIndent;
  aObj.TagOptions = aOptions;
  aObj.Write(*out);
  return out->Text();
}

// ---------------------------------------------------------------------------------------------------------------
// Economic evaluation: the record of the older evaluation.

// Places of the 32 prices and settings, in the record's order.
enum : int {
  // The values are indices into TEcoRecord::P and follow the stored order, so a name may not be
  // moved or inserted freely. kDivers1 to kDivers5 take places 11 to 15, kReserve4 to kReserve8
  // places 21 to 25, and kTaxes follows at 26.
  kModule, kSupports, kInverter, kController, kSettings, kBattery, kPump, kReserve1, kReserve2, kReserve3,
  kDiversT, kDivers1, kDivers5 = kDivers1 + 4, kSubstitution, kIncentive, kMaintenance, kBatteryProvis,
  kPumpProvis, kReserve4, kReserve8 = kReserve4 + 4, kTaxes, kFuel, kInvestTaxRate, kPayingOff, kInterest,
  kPumpLife, kEcoReals
};
// Catches a place added or lost: the binary record holds 32 reals, and a different count would
// shift what is read.
static_assert(kEcoReals == 32);

// The older evaluation's record as the binary form holds it, its prices by place in the order stored; it lives only
// while the variant's reader turns it into the tagged block, and so keeps the places rather than named fields.
struct TEcoRecord {
  // The initial values matter: fields that a given file version does not store are written to the
  // block with them.
  tPriceKind PriceKind = pkGlobal;
  std::string Currency;
  std::array<std::string, 5> Labels;
  std::array<double, kEcoReals> P{};
  int NSubPrices = 0;  // values of each per-sub-array array read (0: none)
  std::array<std::array<double, 8>, 4> Sub{};
  bool HasTariffs = false;
  std::array<bool, 8> Tarif{};  // defined, print, hourly, peak, seasonal, net metering, two reserved
  std::array<uint8_t, 24> Hour{};
  std::array<uint8_t, 12> Month{};
  // These are read with the tariffs but written in every case, so a record without tariffs yields
  // 0, 30 and 20 here, and 0.5 for SaleDropAfterWarr below.
  uint8_t YearDebWR = 0, NYearsReq = 30, Warranty = 20;
  std::array<double, 6> TarifValue{};
  std::array<double, 2> TarifCons{};
  double ConnexionTax = 0, SaleTariffEvol = 0, SaleDropAfterWarr = 0.5, ProdReduction = 0, ConsTariffEvol = 0;
};

// Does not check the stream for its end: the caller has verified the size of the whole record
// beforehand.
void ReadReals(TDOSStr& S, double* v, int n) {
  for (int i = 0; i < n; ++i) v[i] = S.ReadReal();
}

// Writes the record as an evaluation block. The reserve places, the sum kDiversT and the two
// reserved tariff flags are read from the file but get no tag.
std::string EcoTaggedText(TEcoRecord& r, int aIndent) {
  TTagWriter w;
  const int ind = aIndent + 2;
  w.Line(IndentOf(aIndent) + "EconomicEval=TEvalEconomique");
  w.Add<TTagEnum>("PriceKind", &r.PriceKind, ind);
  w.Add<TTagString>("Currency", &r.Currency, ind);
  for (int i = 0; i < 5; ++i) w.Add<TTagString>("Label" + std::to_string(i + 1), &r.Labels[static_cast<size_t>(i)], ind);
  const std::pair<const char*, int> prices[] = {{"ModulePrice", kModule},     {"SupportsPrice", kSupports},
                                                {"InverterPrice", kInverter}, {"ControllerPrice", kController},
                                                {"SettingsPrice", kSettings}, {"BatteryPrice", kBattery},
                                                {"PumpPrice", kPump}};
  for (const auto& [name, k] : prices) w.Add<TTagReal>(name, &r.P[static_cast<size_t>(k)], ind, 0, 2);
  // One array tag covers the five prices from kDivers1 on, which relies on their places being
  // consecutive.
  w.Add<TTagRealArray>("DiversePrice", &r.P[kDivers1], ind, 0, 5, 2);
  const std::pair<const char*, int> others[] = {{"Substitution", kSubstitution},    {"Incentive", kIncentive},
                                                {"YearlyMaintenance", kMaintenance}, {"BatteryProvis", kBatteryProvis},
                                                {"PumpProvis", kPumpProvis},         {"YearlyTaxes", kTaxes}};
  for (const auto& [name, k] : others) w.Add<TTagReal>(name, &r.P[static_cast<size_t>(k)], ind, 0, 2);
  w.Add<TTagReal>("FuelPrice", &r.P[kFuel], ind, kTagOptWriteZero, 2);
  w.Add<TTagReal>("InvestTaxRate", &r.P[kInvestTaxRate], ind, 0, 3);
  w.Add<TTagReal>("PayingOffDuration", &r.P[kPayingOff], ind, 0, 1);
  w.Add<TTagReal>("InterestRate", &r.P[kInterest], ind, 0, 2);
  w.Add<TTagReal>("PumpLifeTime", &r.P[kPumpLife], ind, kTagOptWriteZero, 1);
  // The tariff tags appear just for a record that had the tariff part; the years and the sale
  // settings after them are written regardless.
  if (r.HasTariffs) {
    const char* names[] = {"TarifDefined", "TarifPrint", "TarifHourly", "TarifPeak", "TarifSeasonal", "NetMetering"};
    for (size_t i = 0; i < 6; ++i) w.Add<TTagBool>(names[i], &r.Tarif[i], ind);
    w.Add<TTagIntArray>("TarifHour", r.Hour.data(), ind, 0, 24);
    w.Add<TTagIntArray>("TarifMonth", r.Month.data(), ind, 0, 12);
    w.Add<TTagRealArray>("TarifValues", r.TarifValue.data(), ind, 0, 6, 2);
    w.Add<TTagRealArray>("TarifConsumption", r.TarifCons.data(), ind, 0, 2, 2);
  }
  w.Add<TTagByte>("YearDebWR", &r.YearDebWR, ind);
  w.Add<TTagByte>("NYearsReq", &r.NYearsReq, ind);
  w.Add<TTagByte>("WarrantyDuration", &r.Warranty, ind);
  w.Add<TTagReal>("ConnexionTax", &r.ConnexionTax, ind, 0, 0);
  w.Add<TTagReal>("SaleTariffEvol", &r.SaleTariffEvol, ind, 0, 3);
  w.Add<TTagReal>("SaleDrop_AfterWarr", &r.SaleDropAfterWarr, ind, 0, 3);
  w.Add<TTagReal>("ProdReduction", &r.ProdReduction, ind, 0, 3);
  w.Add<TTagReal>("ConsTariffEvol", &r.ConsTariffEvol, ind, 0, 3);
  // Each array holds eight places, but as many values are written as there are sub-arrays: with
  // three sub-arrays, the first three of each.
  if (r.NSubPrices > 0) {
    const char* names[] = {"PVModulePriceSubF", "PVModulePriceSubFDef", "InverterPriceSubF", "InverterPriceSubFDef"};
    for (size_t i = 0; i < 4; ++i) w.Add<TTagRealArray>(names[i], r.Sub[i].data(), ind, 0, r.NSubPrices, 2);
  }
  // This block closes with the name of its class, unlike the blocks below that end with "EndTags".
  w.Line(IndentOf(aIndent) + "End of TEvalEconomique");
  return w.Text();
}

// ---------------------------------------------------------------------------------------------------------------
// Carbon balance: the older field-pair layout after the object's header, written back with the tags of the object.

struct TCarbonItemFields {
  // One structure serves every item of the balance; SetTagList decides which of its fields are
  // written for which item, and the rest keep their zeros.
  double Qty = 0, GreyEnergy = 0, LCE = 0, ConvFactor = 0;
  tUnitIdent Unit = uiNone;
  bool EstimateLce = false, EstimateConvFactor = false;
  std::string ConvFactCountry;
};

// The comment lists and the nested sets hold nothing in this form: the set writes only its end line.
class TEmptyEnergyMixSet : public TTaggedObject {
 public:
  std::string_view ClassName() const override { return "TEnergyMixSet"; }
};

// Stands in for the carbon balance while an older record is converted: its reader fills plain
// fields from the pairs, and its tag list binds the same fields to the names of the tagged form.
// Selections are kept as the text of their identifiers, so the enumerations themselves are not
// needed here.
class TLegacyCarbonBalance : public TObjPV {
 public:
  TLegacyCarbonBalance() : TObjPV(pvCarbonBalance) {}
  std::string_view ClassName() const override { return "TCarbonBalance"; }

  tErrorRec ReadLegacyBody(TDOSStr& S) override;
  void SetTagList(int options) override;

  // A pair missing from the file leaves these values in place: a lifetime of 30, a degradation of
  // 0.01 and the manual grid selection.
  double CustomLceGrid = 0, CustomLceSystem = 0, SystemLifetime = 30, AnnualDegradation = 0.01;
  std::string GridSelection = "lcegridManual", SystemSelection;
  std::vector<std::string> GridComment, SystemComment, DefinitionsComment, FractionsComment;
  std::string KeyDefinitions = "IPCC 50 percentile", KeyFractions, KeyCO2;
  // Modules, supports, inverters, cabling have every field; transports, concrete, maintenance and dismantling
  // quantity, unit and LCE; cells a conversion only.
  TCarbonItemFields Modules, Cells, Transport1, Transport2, Supports, Concrete, Inverters, Cabling, Maintenance,
      Dismantling;
  // TransportLoad and OtherLce are set by their own pairs, ahead of the split into item and field.
  // ReadPair has no name for PrintInReport below, so it is written with its initial true.
  double TransportLoad = 0, OtherLce = 0;
  bool PrintInReport = true;

 private:
  TCarbonItemFields* Item(std::string_view aPrefix);
  void ReadPair(TDOSStr& S, const std::string& aName, const std::string& aValue);
  TEmptyEnergyMixSet fDefinitions, fFractions;
};

// The pointer leads into this object, so writing through it changes the item itself; an unknown
// prefix gives null, and the caller then ignores the pair.
TCarbonItemFields* TLegacyCarbonBalance::Item(std::string_view aPrefix) {
  const std::pair<const char*, TCarbonItemFields*> items[] = {
      {"Modules", &Modules},     {"Cells", &Cells},           {"Transport1", &Transport1},
      {"Transport2", &Transport2}, {"Supports", &Supports},   {"Concrete", &Concrete},
      {"Inverters", &Inverters}, {"Cabling", &Cabling},       {"Maintenance", &Maintenance},
      {"Dismantling", &Dismantling}};
  for (const auto& [name, item] : items)
    if (SameTextAscii(aPrefix, name)) return item;
  return nullptr;
}

// Takes one pair already read. For a comment list or a custom set it reads on from S up to the
// closing pair, so that the loop of ReadLegacyBody resumes after it. Names it does not know are
// passed over.
void TLegacyCarbonBalance::ReadPair(TDOSStr& S, const std::string& aName, const std::string& aValue) {
  // Collects the "Line" pairs up to the pair that repeats the list's name with "End". The
  // end-of-file test stops a list that was never closed.
  auto comment = [&](std::vector<std::string>& bList) {
    std::string a, b;
    while (!S.EndFile()) {
      S.ReadFieldPair(a, b, ';', kPairMax);
      if (PairIs(a, b, aName, "End")) break;
      // The semicolon separates the fields of a pair, so one inside a comment is stored as
      // "[separator]" and put back here: "a[separator]b" becomes "a;b".
      if (SameTextAscii(a, "Line")) bList.push_back(OneLine(ReplaceAll(b, "[separator]", ";")));
    }
  };
  if (SameTextAscii(aValue, "Start")) {
    if (SameTextAscii(aName, "LCE_Grid_Comment")) return comment(GridComment);
    if (SameTextAscii(aName, "LCE_System_Comment")) return comment(SystemComment);
    if (SameTextAscii(aName, "LCE_Definitions_Comment")) return comment(DefinitionsComment);
    if (SameTextAscii(aName, "LCE_Fractions_Comment")) return comment(FractionsComment);
  }
  if ((SameTextAscii(aName, "Custom_LCE_Definitions") || SameTextAscii(aName, "Custom_Fractions")) &&
      SameTextAscii(aValue, "TEnergyMixSet")) {
    // The custom sets live in memory only: their values are not kept in the tagged form either.
    std::string a, b;
    // The contents are read and dropped, but they must be read: left in the stream, the set's
    // inner pairs would be taken for pairs of the balance.
    S.ReadFieldPair(a, b, ';', kPairMax);
    if (!PairIs(a, b, "TEnergyMixSet", "Start")) return;
    while (!S.EndFile()) {
      S.ReadFieldPair(a, b, ';', kPairMax);
      if (PairIs(a, b, "TEnergyMixSet", "End")) break;
    }
    return;
  }
  // Converted once for all numeric fields, before the name is examined; for a text field the
  // number is simply not used.
  const double real = ValR(aValue);
  if (SameTextAscii(aName, "Custom_LCE_Grid")) CustomLceGrid = real;
  else if (SameTextAscii(aName, "Custom_LCE_System")) CustomLceSystem = real;
  else if (SameTextAscii(aName, "System_Lifetime")) SystemLifetime = real;
  else if (SameTextAscii(aName, "Annual_Degradation")) AnnualDegradation = real;
  else if (SameTextAscii(aName, "Transport_Load")) TransportLoad = real;
  else if (SameTextAscii(aName, "Other_LCE")) OtherLce = real;
  else if (SameTextAscii(aName, "LCE_Grid_Selection")) {
    // The older words become the identifiers of the tagged form, for example "Energy_Mix" gives
    // "lcegridEnergy_Mix". A word not listed gives an empty selection, not the initial one.
    GridSelection = SameTextAscii(aValue, "Manual")        ? "lcegridManual"
                    : SameTextAscii(aValue, "Country_IEA") ? "lcegridCountry"
                    : SameTextAscii(aValue, "Energy_Mix")  ? "lcegridEnergy_Mix"
                                                           : "";
  } else if (SameTextAscii(aName, "LCE_System_Selection")) {
    SystemSelection = SameTextAscii(aValue, "Manual")     ? "lcesysManual"
                      : SameTextAscii(aValue, "Default")  ? "lcesysDefault"
                      : SameTextAscii(aValue, "Detailed") ? "lcesysDetailed"
                                                          : "";
  } else if (SameTextAscii(aName, "Key_LCE_Definitions_Dict")) KeyDefinitions = OneLine(aValue);
  else if (SameTextAscii(aName, "Key_Fractions_Dict")) KeyFractions = OneLine(aValue);
  else if (SameTextAscii(aName, "Key_CO2_Emission_Dict")) KeyCO2 = OneLine(aValue);
  else {
    // What is left is split at the first underscore: "Modules_GreyEnergy" is field GreyEnergy of
    // item Modules. The names tested above contain underscores too, so they have to be handled
    // before this split.
    const size_t us = aName.find('_');
    TCarbonItemFields* item = us == std::string::npos ? nullptr : Item(std::string_view(aName).substr(0, us));
    // Also covers a name without an underscore, for which no position exists to cut the field from
    // below.
    if (item == nullptr) return;
    const std::string field = aName.substr(us + 1);
    if (SameTextAscii(field, "Qty")) item->Qty = real;
    else if (SameTextAscii(field, "Unit")) item->Unit = UnitByName(aValue);
    else if (SameTextAscii(field, "GreyEnergy")) item->GreyEnergy = real;
    else if (SameTextAscii(field, "LCE")) item->LCE = real;
    else if (SameTextAscii(field, "EstimateLce")) item->EstimateLce = aValue == "T";
    else if (SameTextAscii(field, "ConvFactor")) item->ConvFactor = real;
    else if (SameTextAscii(field, "EstimateConvFactor")) item->EstimateConvFactor = aValue == "T";
    else if (SameTextAscii(field, "ConvFactCountry")) item->ConvFactCountry = OneLine(aValue);
  }
}

// Fills the fields from the pairs between "TCarbonBalance" "Start" and "End". Without the opening
// pair the initial values stay. The returned record is empty in every case; a read failure shows
// in S.IOError, which the calling reader tests.
tErrorRec TLegacyCarbonBalance::ReadLegacyBody(TDOSStr& S) {
  // The header reader took its whole line; a header that ended within its line leaves the rest to skip.
  const int64_t p = S.Position();
  // Looks at the last byte consumed: if it is not a line feed, the header stopped within its line,
  // and the remainder would otherwise be read as the first pair.
  if (p > 0 && p <= S.Size() && S.Text()[static_cast<size_t>(p - 1)] != '\n') S.ReadLn();
  std::string a, b;
  S.ReadFieldPair(a, b, ';', kPairMax);
  if (PairIs(a, b, "TCarbonBalance", "Start")) {
    while (!S.EndFile()) {
      S.ReadFieldPair(a, b, ';', kPairMax);
      if (PairIs(a, b, "TCarbonBalance", "End")) break;
      ReadPair(S, a, b);
    }
  }
  S.ReadLn();
  // The tagged form states the inverters per kWac, so the unit is replaced; the quantity and the
  // other values stay as read. It comes after the loop because the unit's pair may stand anywhere
  // in the record.
  if (Inverters.Unit == uikWp) Inverters.Unit = uikWac;
  return {};
}

// Binds the tags to the members by address, so the object must not be moved or copied while the
// list is in use. The order of the calls is the order of the list.
void TLegacyCarbonBalance::SetTagList(int options) {
  TObjPV::SetTagList(options);
  TTagList& l = *TagList;
  const int32_t ind = l.NSPIndent;
  auto real = [&](const std::string& n, double* v) { l.AddNew<TTagReal>(n, v, ind, 0, 3, 4); };
  auto text = [&](const std::string& n, std::string* v) { l.AddNew<TTagString>(n, v, ind); };
  // An empty comment list gets no tag at all.
  auto list = [&](const std::string& n, std::vector<std::string>* v) {
    if (!v->empty()) l.AddNew<TTagStringList>(n, v, ind);
  };
  auto unit = [&](const std::string& n, tUnitIdent* u) { l.AddNew<TTagEnum>(n, u, ind); };
  real("Custom_LCE_Grid", &CustomLceGrid);
  real("Custom_LCE_System", &CustomLceSystem);
  real("System_Lifetime", &SystemLifetime);
  real("Annual_Degradation", &AnnualDegradation);
  text("LCE_Grid_Selection", &GridSelection);
  text("LCE_System_Selection", &SystemSelection);
  list("LCE_Grid_Comment", &GridComment);
  list("LCE_System_Comment", &SystemComment);
  list("LCE_Definitions_Comment", &DefinitionsComment);
  list("LCE_Fractions_Comment", &FractionsComment);
  l.AddNew<TTagExistingObject>("Custom_LCE_Definitions", "TEnergyMixSet", &fDefinitions, ind);
  l.AddNew<TTagExistingObject>("Custom_Fractions", "TEnergyMixSet", &fFractions, ind);
  text("Key_LCE_Definitions_Dict", &KeyDefinitions);
  text("Key_Fractions_Dict", &KeyFractions);
  text("Key_CO2_Emission_Dict", &KeyCO2);
  // For the items with grey energy. The modules pass conv as false, since their conversion factor
  // belongs to the separate item Cells, tagged just after them.
  auto full = [&](const std::string& p, TCarbonItemFields& f, bool conv) {
    real(p + "_Qty", &f.Qty);
    unit(p + "_Unit", &f.Unit);
    real(p + "_GreyEnergy", &f.GreyEnergy);
    real(p + "_LCE", &f.LCE);
    l.AddNew<TTagBool>(p + "_EstimateLce", &f.EstimateLce, ind);
    if (!conv) return;
    real(p + "_ConvFactor", &f.ConvFactor);
    l.AddNew<TTagBool>(p + "_EstimateConvFactor", &f.EstimateConvFactor, ind);
    text(p + "_ConvFactCountry", &f.ConvFactCountry);
  };
  // For the items described by quantity, unit and LCE alone.
  auto simple = [&](const std::string& p, TCarbonItemFields& f) {
    real(p + "_Qty", &f.Qty);
    unit(p + "_Unit", &f.Unit);
    real(p + "_LCE", &f.LCE);
  };
  full("Modules", Modules, false);
  real("Cells_ConvFactor", &Cells.ConvFactor);
  l.AddNew<TTagBool>("Cells_EstimateConvFactor", &Cells.EstimateConvFactor, ind);
  text("Cells_ConvFactCountry", &Cells.ConvFactCountry);
  real("Transport_Load", &TransportLoad);
  simple("Transport1", Transport1);
  simple("Transport2", Transport2);
  full("Supports", Supports, true);
  simple("Concrete", Concrete);
  full("Inverters", Inverters, true);
  full("Cabling", Cabling, true);
  simple("Maintenance", Maintenance);
  simple("Dismantling", Dismantling);
  real("Other_LCE", &OtherLce);
  l.AddNew<TTagBool>("PrintInReport", &PrintInReport, ind);
}

// ---------------------------------------------------------------------------------------------------------------
// Optimisation scans: the older field-pair form of each scan. The scan's own reader of that form lives with the
// scans, a layer above the variant: the variant reads the form here itself and keeps it as the tagged block the
// scans read, so the same pairs are read alike in both places.

struct TScanRange {
  // A range starts inactive with 10 steps; each pair found replaces one of these values.
  bool Active = false;
  double Min = 0, Max = 0;
  int32_t NSteps = 10;
};

// Holds one scan between reading and writing. The title and the result file name are given here
// for a scan whose pairs lack them.
struct TScan {
  std::string Title = "New Scan";
  std::string ResultFilename = "New_Scan_Results_0000.CSV";
  bool AzimuthTurnScene = true, SpacingGCR = false;
  std::map<int, TScanRange> Ranges;  // by parameter identifier, the order of the stored dictionary
};

// Reads up to the closing "TParSpec" pair or the end of the file, accepting the values in any
// order.
void ReadScanRange(TDOSStr& S, TScanRange& bRange) {
  std::string a, b;
  while (!S.EndFile()) {
    S.ReadFieldPair(a, b, ';', kPairMax);
    if (PairIs(a, b, "TParSpec", "End")) break;
    if (SameTextAscii(a, "Active")) bRange.Active = TextBool(b);
    else if (SameTextAscii(a, "Min")) bRange.Min = ValR(b);
    else if (SameTextAscii(a, "Max")) bRange.Max = ValR(b);
    else if (SameTextAscii(a, "NSteps")) bRange.NSteps = static_cast<int32_t>(ValLongInt(b));
  }
}

// Reads the parameters of one scan up to the closing "TParameterSet" pair. As the ranges are kept
// by identifier, a parameter that occurs twice ends up with its last range.
void ReadScanSet(TDOSStr& S, TScan& bScan) {
  std::string a, b;
  while (!S.EndFile()) {
    S.ReadFieldPair(a, b, ';', kPairMax);
    if (PairIs(a, b, "TParameterSet", "End")) break;
    if (SameTextAscii(a, "SpacingGCR")) {
      bScan.SpacingGCR = TextBool(b);
    } else if (SameTextAscii(a, "AzimuthTurnScene")) {
      bScan.AzimuthTurnScene = TextBool(b);
    } else if (SameTextAscii(a, "ParameterDefinitions")) {
      // The range is read before the identifier is checked, so the pairs of an unknown parameter
      // are consumed and then dropped. ReadScanRange has its own pair of strings, which leaves the
      // identifier in b intact.
      TScanRange range;
      ReadScanRange(S, range);
      const tParIdent id = StrToParIdent(b);
      if (id != piNone) bScan.Ranges[static_cast<int>(id)] = range;
    }
  }
}

// Reads one scan, from its opening line to past its closing one. If the "Start" pair is missing,
// the scan keeps its initial values and goes straight to the closing line.
void ReadScan(TDOSStr& S, TScan& bScan) {
  S.ReadLn();  // the opening "/" line
  std::string a, b;
  S.ReadFieldPair(a, b, ';', kPairMax);
  if (PairIs(a, b, "TOptimizationScan", "Start")) {
    while (!S.EndFile()) {
      S.ReadFieldPair(a, b, ';', kPairMax);
      if (PairIs(a, b, "TOptimizationScan", "End")) break;
      if (SameTextAscii(a, "ScanName")) bScan.Title = OneLine(b);
      else if (SameTextAscii(a, "ParameterSet") && SameTextAscii(b, "TParameterSet")) {
        // The set is announced by one pair and opened by a second; the second must be taken here
        // because ReadScanSet expects to begin with the contents.
        S.ReadFieldPair(a, b, ';', kPairMax);  // "TParameterSet" "Start"
        if (PairIs(a, b, "TParameterSet", "Start")) ReadScanSet(S, bScan);
      } else if (SameTextAscii(a, "ResultsFilename")) {
        bScan.ResultFilename = OneLine(b);
      }
    }
  }
  // Past the closing "/" line when it comes soon.
  S.ReadUpToCLN(20);
}

// aIndent is that of the scan's members. The line closing the scan itself stands two columns
// further left: with 4, the title is at column 4 and the last "EndTags" at 2.
void WriteScan(TTagWriter& w, TScan& s, int aIndent) {
  const int ind = aIndent;
  w.Add<TTagString>("Title", &s.Title, ind);
  w.Line(IndentOf(ind) + "ParameterSet=TParameterSet");
  w.Line(IndentOf(ind + 2) + "ParameterDefinitions=Start");
  for (auto& [id, range] : s.Ranges) {
    w.Line(IndentOf(ind + 2) + "tParIdent=pi" + ParIdentToStr(static_cast<tParIdent>(id)));
    w.Line(IndentOf(ind + 2) + "TParSpec");
    w.Add<TTagBool>("Active", &range.Active, ind + 4);
    // Zero is an ordinary bound of a range, so it is asked to be written like any other value.
    w.Add<TTagReal>("Min", &range.Min, ind + 4, kTagOptWriteZero, 20);
    w.Add<TTagReal>("Max", &range.Max, ind + 4, kTagOptWriteZero, 20);
    w.Add<TTagInteger>("NSteps", &range.NSteps, ind + 4);
    w.Line(IndentOf(ind + 2) + "EndTags");
    w.Line(IndentOf(ind + 2) + "EndTags");
  }
  w.Add<TTagBool>("AzimuthTurnScene", &s.AzimuthTurnScene, ind + 2);
  w.Add<TTagBool>("SpacingGCR", &s.SpacingGCR, ind + 2);
  w.Line(IndentOf(ind) + "EndTags");
  w.Add<TTagString>("ResultFilename", &s.ResultFilename, ind);
  w.Line(IndentOf(ind - 2) + "EndTags");
}

}  // namespace

// -----------------------------------------------------------------------------------------------------------------

tErrorRec ReadLegacySimulFichAsBlock(TDOSStr& S, const TVersion&, int aIndent, TOpaqueBlock& bOut) {
  // Remembered before the object's header is read, so that an error can tell how far into the
  // block the reading got.
  const int64_t start = S.Position();
  if (S.IOError != 0) return Fail(S, "SimulFich", start);
  std::unique_ptr<TObjPV> obj;
  bool recognised = false;
  const tErrorRec rec = ReadHeadedObject(S, pvSimulFile, obj, recognised);
  // Nothing can be skipped either, as the length of an object without a class is unknown; the
  // stream is therefore put in error.
  if (!obj) return Fail(S, "SimulFich", start, "Unsupported");
  if (!recognised || rec.HasFatalError() || S.IOError != 0) {
    // Called even when rec is the one returned, because it is this call that puts the stream in
    // error. A fatal record from the object is preferred, being closer to the cause.
    const tErrorRec f = Fail(S, "SimulFich", start);
    return rec.HasFatalError() ? rec : f;
  }
  // Reached with non-fatal messages too; they are returned along with the block.
  bOut = BlockOf(WrittenObject(*obj, "SimulFich", aIndent, kObjPVOptNoComment | kObjPVOptNoVersion), 1);
  return rec;
}

tErrorRec AppendLegacySimulPlotToList(TDOSStr& S, const TVersion&, int aIndent, TOpaqueBlock& bList) {
  // Reads one plot and adds it to bList, so that the caller can call it once per stored plot with
  // the same block. The list is opened by the first plot and stays closed by its "EndTags" line
  // between calls.
  const int64_t start = S.Position();
  if (S.IOError != 0) return Fail(S, "SimulPlot", start);
  std::unique_ptr<TObjPV> obj;
  bool recognised = false;
  tErrorRec rec = ReadHeadedObject(S, pvSimulPlot, obj, recognised);
  if (!obj) return Fail(S, "SimulPlot", start, "Unsupported");
  if (recognised) {
    // Kept even when read only in part: the list is well formed after every call.
    if (bList.Lines.empty()) {
      // The first plot creates the opening and closing lines together; what follows then inserts
      // between them.
      bList.Lines = {IndentOf(aIndent) + "SimulPlots=Start", IndentOf(aIndent) + "EndTags"};
      bList.BlankBefore = 0;
    } else if (TrimSpaces(bList.Lines.back()) != "EndTags") {
      // The insertion below assumes that the last line is the closing one, so a list lacking it is
      // closed first.
      bList.Lines.push_back(IndentOf(aIndent) + "EndTags");
    }
    std::vector<std::string> lines = SplitLines(WrittenObject(*obj, "", aIndent + 2, 0));
    // Inserting before the last line keeps the plots in file order: two plots of five lines each
    // make a list of 12 lines.
    bList.Lines.insert(bList.Lines.end() - 1, lines.begin(), lines.end());
  }
  if (!recognised || rec.HasFatalError() || S.IOError != 0) {
    const tErrorRec f = Fail(S, "SimulPlot", start);
    if (!rec.HasFatalError()) rec = f;
  }
  return rec;
}

namespace {
// A damaged economic record: the stream in error as for any block, the record told as the evaluation's own reader
// tells a stream failure, its text the message and the reader's class the context.
tErrorRec FailEcoRecord(TDOSStr& S, int64_t aStart) {
  // Called for its effect on the stream as well as for its text, which becomes the message of the
  // record returned here.
  const tErrorRec read = Fail(S, "EconomicEval", aStart);
  tErrorRec rec;
  rec.SetError(egGEN_SystemException, {}, read.EMessage);
  rec.EContext = "TEcoLegacyEvaluation";
  return rec;
}
}  // namespace

tErrorRec ReadLegacyEcoEvaluationAsBlock(TDOSStr& S, const TVersion& aVersion, tSystemType aSystemKind,
                                         int aSubArrayCount, int aIndent, TOpaqueBlock& bOut) {
  // The layout depends on the file's version, the kind of system and the number of sub-arrays.
  // These three must be the variant's own: a wrong one changes the expected size and shifts the
  // fields.
  const int64_t start = S.Position();
  const int64_t rs = RealSize(S);
  const bool before400 = aVersion.IsOlderThan(4, 0, 0);
  // The per-sub-array prices exist from 4.5.1 on, and just for a variant with more than one
  // sub-array.
  const bool subPrices = !aVersion.IsOlderThan(4, 5, 1) && aSubArrayCount > 1;
  // The tariff part exists for grid systems from 4.1.4 on: 48 single bytes and 16 reals.
  const bool tariffs = aSystemKind == stGrid && !aVersion.IsOlderThan(4, 1, 4);
  // The record has a fixed size: one that the stream cannot hold is a damaged file, told before reading it.
  const int64_t size = 2 + 6 + 5 * 31 + 1 + (before400 ? 20 : 32) * rs + (subPrices ? 32 * rs : 0) +
                       (tariffs ? 48 + 16 * rs : 0) + 1;
  // For example, a 4.0.0 file with 8-byte reals has 2 + 6 + 155 + 1 + 256 + 1 = 421 bytes; with
  // the sub-array prices and tariffs of a later one it is 421 + 256 + 176 = 853. A change to the
  // reads below must be matched in this sum.
  if (S.IOError != 0 || !Enough(S, size)) return FailEcoRecord(S, start);
  TEcoRecord r;
  const int kind = S.ReadByte();
  // A byte beyond the last known kind becomes pkNone, so that the cast cannot produce a value
  // outside the enumeration.
  r.PriceKind = kind <= static_cast<int>(pkBySqm) ? static_cast<tPriceKind>(kind) : pkNone;
  (void)S.ReadByte();
  r.Currency = ReadShortStr(S, 5);
  // ReadShortStr returns UTF-8, so the euro sign is compared as its three bytes and replaced by
  // its letter code.
  if (r.Currency == "\xE2\x82\xAC") r.Currency = "EUR";
  for (std::string& l : r.Labels) l = ReadShortStr(S, 30);
  (void)S.ReadByte();
  if (before400) {
    // These files store 20 reals instead of 32: four go to places 0 to 3, ten to places 10 to 19
    // and six to places 26 to 31. The places between them are not in the file and stay zero.
    ReadReals(S, &r.P[kModule], 4);
    ReadReals(S, &r.P[kDiversT], 10);  // the sum, the five prices, substitution, incentive, maintenance, batteries
    ReadReals(S, &r.P[kTaxes], 6);
    // The controller price of these files was the settings' price; a stand-alone system's inverter price was its
    // batteries'.
    r.P[kSettings] = r.P[kController];
    // Cleared after the copy to kSettings above; the other way round the price would be lost.
    r.P[kController] = 0;
    if (aSystemKind == stBattery) {
      r.P[kBattery] = r.P[kInverter];
      r.P[kInverter] = 0;
    }
  } else {
    ReadReals(S, r.P.data(), kEcoReals);
  }
  if (subPrices) {
    // The file holds eight values per array however many sub-arrays there are, so all 32 are read
    // to stay in step.
    for (auto& a : r.Sub) ReadReals(S, a.data(), 8);
    // Limited to the eight places of an array; further sub-arrays have no stored price.
    r.NSubPrices = std::min(aSubArrayCount, 8);
  }
  if (tariffs) {
    r.HasTariffs = true;
    for (bool& b : r.Tarif) b = S.ReadByte() != 0;
    for (uint8_t& h : r.Hour) h = S.ReadByte();
    for (uint8_t& m : r.Month) m = S.ReadByte();
    r.YearDebWR = S.ReadByte();
    r.NYearsReq = S.ReadByte();
    r.Warranty = S.ReadByte();
    (void)S.ReadByte();
    ReadReals(S, r.TarifValue.data(), 6);
    ReadReals(S, r.TarifCons.data(), 2);
    r.ConnexionTax = S.ReadReal();
    r.SaleTariffEvol = S.ReadReal();
    r.SaleDropAfterWarr = S.ReadReal();
    r.ProdReduction = S.ReadReal();
    r.ConsTariffEvol = S.ReadReal();
    // Three unused reals end the tariff part; they are read so that the search for the record end
    // starts at the right place.
    double reserve[3];
    ReadReals(S, reserve, 3);
  }
  // The end of the record's line: the byte read is the record end's "/", or one after it.
  const int64_t p = S.Position();
  // Reading one byte to decide is covered by the final 1 of the size computed above.
  const int c = S.ReadByte();
  S.Seek(c == '/' ? p : p - 1);
  // A negative result means that no record end was found, the sign of fields read out of step, so
  // the values are refused as a whole.
  if (S.ReadUpToCLN(128) < 0) return FailEcoRecord(S, start);
  bOut = BlockOf(EcoTaggedText(r, aIndent), 1);
  return {};
}

tErrorRec ReadLegacyBatchSimulAsBlock(TDOSStr& S, const TVersion& aVersion, int aIndent, TOpaqueBlock& bOut) {
  // The record starts with the parameter file's name, then gives the save mode and the parameters
  // as bytes or as text lines depending on the version, and ends with a line of result names.
  const int64_t start = S.Position();
  if (S.IOError != 0) return Fail(S, "BatchSimul", start);
  TParSimulList pars;
  // Fills the parameter table, which both the lookup by old index and the lookup by name below
  // depend on.
  pars.FillList();
  // Text lines and a record: a stream that ends before the last line is a damaged file.
  if (S.EndFile()) return Fail(S, "BatchSimul", start);
  std::string fileName = S.ReadLn();
  // The binary form has no place for saveAs, which then keeps its 1.
  uint8_t saveMode = 1, saveAs = 1;
  std::vector<std::string> used;
  if (aVersion.IsOlderThanOrEqualTo(6, 2, 4)) {
    // The save mode, seven unused bytes, then one flag per parameter of legacy index 5 to 48.
    if (!Enough(S, 52 + 3)) return Fail(S, "BatchSimul", start);
    uint8_t flags[52];
    S.ReadMem(flags, 52);
    saveMode = flags[0];
    for (int b = 8; b < 52; ++b) {
      if (flags[b] == 0) continue;
      // Byte 8 stands for index 5 and byte 51 for index 48. An index without a parameter is
      // skipped, and so is the comment, which is added once after the loop whether flagged or not.
      const TParSimul* par = pars.ParSimulByOldIndex(b - 3);
      if (par != nullptr && par->ParIdent != piComment) used.push_back(ParIdentToStr(par->ParIdent));
    }
    used.push_back(ParIdentToStr(piComment));
  } else {
    if (S.EndFile()) return Fail(S, "BatchSimul", start);
    const std::string modes = S.ReadLn();
    // Clamped before the cast to a byte: 300 becomes 255, where a plain cast would give 44.
    saveMode = static_cast<uint8_t>(std::clamp<int32_t>(ValLongInt(TrimSpaces(NthField(modes, 1, ';'))), 0, 255));
    saveAs = static_cast<uint8_t>(std::clamp<int32_t>(ValLongInt(TrimSpaces(NthField(modes, 2, ';'))), 0, 255));
    if (S.EndFile()) return Fail(S, "BatchSimul", start);
    // Rebuilt from the names: each known name flags its parameter and is listed.
    TParNameList list;
    pars.SetUsedInBatchList(S.ReadLn(), &list);
    for (const auto& entry : list) used.push_back(entry.first);
  }
  // The line of result names must still follow, so a stream that is already at its end is refused
  // here.
  if (S.IOError != 0 || S.EndFile()) return Fail(S, "BatchSimul", start);
  const std::string varNames = S.ReadLn();
  TVarIdentSet results;
  for (int i = 1;; ++i) {
    const std::string n = TrimSpaces(NthField(varNames, i, ';'));
    const TVarIdent v = n.empty() ? viNone : StrToVarIdent(n);
    // The list ends at the first empty or unknown name, and names after it are not taken: of
    // "A;;B" just the first is looked at as a result.
    if (v == viNone) break;
    results.push_back(v);
  }
  // Zero is not kept as a value of saveAs; the block gets 1 in its place.
  if (saveAs == 0) saveAs = 1;
  TTagWriter w;
  const int ind = aIndent + 2;
  // The block is written in the present form, so it carries the version of the running program and
  // not that of the file.
  TVersion version = RuntimeVersion();
  // The older record has neither this choice nor the separator below; both are written with these
  // fixed values.
  bool pdf = false;
  char sep = 0;
  w.Line(IndentOf(aIndent) + "BatchSimul=TBatchSimul");
  w.Add<TTagVersion>("Version", &version, ind);
  w.Add<TTagString>("ParamsFileName", &fileName, ind);
  w.Add<TTagByte>("SaveMode", &saveMode, ind);
  w.Add<TTagByte>("SaveAs", &saveAs, ind);
  w.Add<TTagBool>("SavePDFReport", &pdf, ind);
  w.Add<TTagStringListCSV>("fParamIdents", &used, ind);
  w.Add<TTagVarIdentList>("fResultIdents", &results, ind);
  w.Add<TTagChar>("fCSVCar", &sep, ind);
  w.Line(IndentOf(aIndent) + "EndTags");
  bOut = BlockOf(w.Text(), 1);
  return {};
}

tErrorRec ReadLegacyOptimizationScansAsBlock(TDOSStr& S, const TVersion&, int aIndent, TOpaqueBlock& bOut) {
  const int64_t start = S.Position();
  // The count takes four bytes, which must be there before it can be read and judged.
  if (S.IOError != 0 || !Enough(S, 4)) return Fail(S, "OptimizationScans", start);
  const int32_t n = S.ReadInteger();
  // Tested before the vector is made: a negative count cast to size_t, or a huge one from a
  // damaged file, would ask for an impossible amount of memory.
  if (n < 0 || n > kLegacyMaxOptimScans) return Fail(S, "OptimizationScans", start);
  std::vector<TScan> scans(static_cast<size_t>(n));
  for (TScan& s : scans) {
    // Stops at the first scan missing from the stream, so that a short file does not yield scans
    // made up of initial values.
    if (S.EndFile()) return Fail(S, "OptimizationScans", start);
    ReadScan(S, s);
  }
  if (S.IOError != 0) return Fail(S, "OptimizationScans", start);
  // No scans means no block: an empty one is returned, not an opening and a closing line with
  // nothing between them.
  if (scans.empty()) {
    bOut = TOpaqueBlock{};
    return {};
  }
  TTagWriter w;
  w.Line(IndentOf(aIndent) + "OptimizationScans=Start");
  // The members of a scan are indented by two more than the list; WriteScan takes these two off
  // again for the scan's closing line.
  for (TScan& s : scans) WriteScan(w, s, aIndent + 2);
  w.Line(IndentOf(aIndent) + "EndTags");
  bOut = BlockOf(w.Text(), 0);
  return {};
}

tErrorRec ReadLegacyCarbonBalanceAsBlock(TDOSStr& S, const TVersion&, int aIndent, TOpaqueBlock& bOut) {
  const int64_t start = S.Position();
  if (S.IOError != 0) return Fail(S, "CarbonBalance", start);
  // Its Read deals with the object's header, and the pairs that follow are read by ReadLegacyBody
  // above.
  TLegacyCarbonBalance carbon;
  const tErrorRec rec = carbon.Read(S);
  // Both are tested because ReadLegacyBody returns an empty record even when the stream failed
  // under it.
  if (rec.HasFatalError() || S.IOError != 0) {
    const tErrorRec f = Fail(S, "CarbonBalance", start);
    return rec.HasFatalError() ? rec : f;
  }
  // The version is left out, as for the output file, but the comment option is not given here,
  // unlike there.
  bOut = BlockOf(WrittenObject(carbon, "CarbonBalance", aIndent, kObjPVOptNoVersion), 1);
  return {};
}

}  // namespace tarvik
