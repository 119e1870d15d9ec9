// The carbon balance in the variant file (tagged, or the older field-pair layout), copy and comparison.
#include <cmath>
#include <map>
#include <string_view>

#include "project/economics/carbon_balance.h"
#include "project/economics/eco_block_tags.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// The place of a name is the value of its enumerator, as CarbonSelection converts between the two
// by index; both lists must keep the order of their enums.
constexpr std::array<std::string_view, 4> kCarbonGridSelNames = {"lcegridNone", "lcegridManual", "lcegridCountry",
                                                                 "lcegridEnergy_Mix"};
constexpr std::array<std::string_view, 4> kCarbonSysSelNames = {"lcesysNone", "lcesysManual", "lcesysDefault",
                                                                "lcesysDetailed"};

// Reals of 4 significant digits with at most 3 decimals.
TEcoTag CarbonReal(std::string name, double* v) {
  // The two functions hold the pointer v, so the field must stay where it is for as long as the
  // tag is in use.
  return {std::move(name), {}, [v](const std::string& s) { return EcoParseReal(s, *v); },
          [v]() { return EcoRealText(*v, SignifDecimals(*v, 4, 3)); }};
}

template <class E, size_t N>
TEcoTag CarbonSelection(std::string name, E* v, const std::array<std::string_view, N>& names) {
  // An unknown name returns false and leaves the selection as it was. The value 0 is written as an
  // empty text, for which ToBlock puts out no line. The names are held by reference, so the array
  // must outlive the tag, as the constants above do.
  return {std::move(name), {},
          [v, &names](const std::string& s) {
            for (size_t i = 0; i < N; ++i)
              if (SameTextAscii(s, names[i])) {
                *v = static_cast<E>(i);
                return true;
              }
            return false;
          },
          [v, &names]() { return *v == 0 || static_cast<size_t>(*v) >= N ? std::string() : std::string(names[*v]); }};
}

// One row per item that has a record of its own. CarbonTags builds the tag names from the rows,
// and CarbonReadPairs uses them to get from a unit's tag back to its item. The lump of liOther has
// no row, since it is a single value.
struct TCarbonItemTags {
  const char* Name;
  tLceItem Item;
  bool Grey, Conversion;  // grey energy, LCE estimate and conversion fields
};
// The modules' conversion fields are stored under "Cells_".
constexpr TCarbonItemTags kCarbonItems[] = {
    {"Modules", liModules, true, false},     {"Transport1", liTransport1, false, false},
    {"Transport2", liTransport2, false, false}, {"Supports", liSupports, true, true},
    {"Concrete", liConcrete, false, false},  {"Inverters", liInverters, true, true},
    {"Cabling", liCabling, true, true},      {"Maintenance", liMaintenance, false, false},
    {"Dismantling", liDismantling, false, false}};

// Binds the stored names to the fields of c, for reading and writing alike. The order is that of
// the lines ToBlock writes. The tags point into c, which must outlive them and must not be moved
// meanwhile. aWithPrint is false for the older layout, which then does not set PrintInReport.
std::vector<TEcoTag> CarbonTags(TCarbonBalance& c, bool aWithPrint) {
  std::vector<TEcoTag> t = {CarbonReal("Custom_LCE_Grid", &c.Custom_LCE_Grid),
                            CarbonReal("Custom_LCE_System", &c.Custom_LCE_System),
                            CarbonReal("System_Lifetime", &c.SystemLifetime),
                            CarbonReal("Annual_Degradation", &c.AnnualDegradation),
                            CarbonSelection("LCE_Grid_Selection", &c.LCE_Grid_Selection, kCarbonGridSelNames),
                            CarbonSelection("LCE_System_Selection", &c.LCE_System_Selection, kCarbonSysSelNames)};
  std::vector<TEcoTag> keys = {EcoText("Key_LCE_Definitions_Dict", &c.Key_LCE_Definitions_Dict),
                               EcoText("Key_Fractions_Dict", &c.Key_Fractions_Dict),
                               EcoText("Key_CO2_Emission_Dict", &c.Key_CO2_Emission_Dict)};
  // This entry has neither a reader nor a writer, so a loop over the tags must test for the empty
  // name before it calls Read or Write.
  t.push_back({"", {}, nullptr, nullptr});  // the place of the comments and sets
  t.insert(t.end(), keys.begin(), keys.end());
  for (const TCarbonItemTags& it : kCarbonItems) {
    TLceItemFields& f = c.Items[it.Item];
    const std::string n = it.Name;
    t.push_back(CarbonReal(n + "_Qty", &f.Qty));
    t.push_back(EcoEnum(n + "_Unit", &f.Unit, false));
    if (it.Grey) t.push_back(CarbonReal(n + "_GreyEnergy", &f.GreyEnergy));
    t.push_back(CarbonReal(n + "_LCE", &f.LCE));
    if (it.Grey) t.push_back(EcoBool(n + "_EstimateLce", &f.EstimateLce));
    // The modules' row has Conversion off because these names do not begin with "Modules";
    // switching it on would bind the same fields a second time under other names. The load serves
    // both transports and is bound once, here.
    if (it.Item == liModules) {
      t.push_back(CarbonReal("Cells_ConvFactor", &f.ConvFactor));
      t.push_back(EcoBool("Cells_EstimateConvFactor", &f.EstimateConvFactor));
      t.push_back(EcoText("Cells_ConvFactCountry", &f.ConvFactCountry));
      t.push_back(CarbonReal("Transport_Load", &c.F_Transport_Load));
    }
    if (it.Conversion) {
      t.push_back(CarbonReal(n + "_ConvFactor", &f.ConvFactor));
      t.push_back(EcoBool(n + "_EstimateConvFactor", &f.EstimateConvFactor));
      t.push_back(EcoText(n + "_ConvFactCountry", &f.ConvFactCountry));
    }
  }
  t.push_back(CarbonReal("Other_LCE", &c.F_Other_LCE));
  if (aWithPrint) t.push_back(EcoBool("PrintInReport", &c.PrintInReport));
  return t;
}

// Ties a stored name to a member, not to an object, so the same table serves reading into any
// balance, writing and the test for own names.
struct TCarbonComment {
  const char* Name;
  std::vector<std::string> TCarbonBalance::*List;
};
constexpr TCarbonComment kCarbonComments[] = {{"LCE_Grid_Comment", &TCarbonBalance::LCE_Grid_Comment},
                                              {"LCE_System_Comment", &TCarbonBalance::LCE_System_Comment},
                                              {"LCE_Definitions_Comment", &TCarbonBalance::LCE_Definitions_Comment},
                                              {"LCE_Fractions_Comment", &TCarbonBalance::LCE_Fractions_Comment}};

// The older layout: field pairs separated by ";" from the pair "TCarbonBalance;Start" to "TCarbonBalance;End".
class TCarbonPairs {
 public:
  explicit TCarbonPairs(std::string aText) : fText(std::move(aText)) {}
  bool Next(std::string& n, std::string& v) {
    if (fPos >= fText.size()) return false;
    n = Field();
    v = Field();
    // Blanks after the last separator are no pair: in "A;1;" followed by a line end, the first
    // call gives A and 1, and the second finds two empty fields at the end of the text and returns
    // false.
    return !(n.empty() && v.empty() && fPos >= fText.size());
  }

 private:
  std::string Field() {
    // Past the last field (a text without its end pair) the fields are empty.
    if (fPos > fText.size()) return {};
    // The last field has no ";" after it and runs to the end of the text. fPos then becomes the
    // size plus 1, which the test above catches before substr would throw for a start beyond the
    // text.
    const size_t e = std::min(fText.find(';', fPos), fText.size());
    std::string f = TrimSpaces(fText.substr(fPos, e - fPos));
    fPos = e + 1;
    while (!f.empty() && (f.back() == '\r' || f.back() == '\n' || f.back() == ' ')) f.pop_back();
    while (!f.empty() && (f.front() == '\r' || f.front() == '\n' || f.front() == ' ')) f.erase(0, 1);
    // Cuts the field alone: fPos already stands behind its separator, so the pairs that follow
    // stay in step.
    if (f.size() > 300) f.resize(300);
    return f;
  }
  std::string fText;
  size_t fPos = 0;
};

// Whether a name is one of the tags the block writes of its own (values, comments, the user's sets).
// The common tags of the stored object; Flags as hexadecimal ("$" first) or decimal.
std::vector<TEcoTag> CarbonBaseTags(TCarbonBalance& c) {
  TEcoTag version{"Version", {},
                  [&c](const std::string& s) {
                    c.ObjVersion = TVersion::FromString(s);
                    return true;
                  },
                  [] { return RuntimeVersion().ToString(); }};
  // "$1F" and "31" both give 31. The decimal form goes through a signed integer, so -1 sets all 32
  // bits.
  TEcoTag flags{"Flags", {},
                [&c](const std::string& s) {
                  const std::string t = TrimSpaces(s);
                  if (!t.empty() && t[0] == '$') {
                    c.ObjFlags = static_cast<uint32_t>(ValHex64(t));
                    return true;
                  }
                  int32_t x = 0;
                  if (!EcoParseInt(t, x)) return false;
                  c.ObjFlags = static_cast<uint32_t>(x);
                  return true;
                },
                [&c] { return HexStrLW(c.ObjFlags, 0); }};
  return {EcoText("Comment", &c.ObjComment), std::move(version), EcoInt("ParObj1", &c.ParObj1),
          EcoInt("ParObj2", &c.ParObj2), std::move(flags)};
}

// The tags are built for their names alone, and c is not changed. Comments and custom sets have no
// named entry in CarbonTags, so they are tested separately; a name missed here would be kept as an
// unread line and also written as the block's own.
bool IsOwnCarbonTag(TCarbonBalance& c, const std::string& aName) {
  for (const TEcoTag& t : CarbonTags(c, true))
    if (!t.Name.empty() && SameTextAscii(t.Name, aName)) return true;
  for (const TCarbonComment& k : kCarbonComments)
    if (SameTextAscii(k.Name, aName)) return true;
  return SameTextAscii(aName, "Custom_LCE_Definitions") || SameTextAscii(aName, "Custom_Fractions");
}

// Reads the pairs straight into c; a field without a pair keeps its value. The names whose values
// have a form of their own in this layout are dealt with first and end their turn with continue;
// what remains goes to the generic tags at the bottom. A text without the End pair is read to its
// end without an error.
void CarbonReadPairs(TCarbonBalance& c, const std::string& aText) {
  TCarbonPairs p(aText);
  std::string n, v;
  if (!p.Next(n, v) || !SameTextAscii(n, "TCarbonBalance") || !SameTextAscii(v, "Start")) return;
  std::vector<TEcoTag> tags = CarbonTags(c, false);
  while (p.Next(n, v)) {
    if (SameTextAscii(n, "TCarbonBalance") && SameTextAscii(v, "End")) return;
    // This layout has its own words for the selections, which the tag's reader does not know, so
    // they must not reach the tag loop. Any other word gives lcegridNone.
    if (SameTextAscii(n, "LCE_Grid_Selection")) {
      c.LCE_Grid_Selection = SameTextAscii(v, "Manual")        ? lcegridManual
                             : SameTextAscii(v, "Country_IEA") ? lcegridCountry
                             : SameTextAscii(v, "Energy_Mix")  ? lcegridEnergy_Mix
                                                               : lcegridNone;
      continue;
    }
    if (SameTextAscii(n, "LCE_System_Selection")) {
      c.LCE_System_Selection = SameTextAscii(v, "Manual")     ? lcesysManual
                               : SameTextAscii(v, "Default")  ? lcesysDefault
                               : SameTextAscii(v, "Detailed") ? lcesysDetailed
                                                              : lcesysNone;
      continue;
    }
    if (SameTextAscii(n, "Key_LCE_Definitions_Dict")) {
      c.Set_LCE_Definitions(v);
      continue;
    }
    if (SameTextAscii(n, "Key_Fractions_Dict")) {
      c.Set_Fractions(v);
      continue;
    }
    if (SameTextAscii(n, "Key_CO2_Emission_Dict")) {
      // Goes through the setter, which refuses a country missing from the tables: the key then
      // stays as it was before the reading.
      c.Set_CO2_Emission(v);
      continue;
    }
    bool done = false;
    for (const TCarbonComment& k : kCarbonComments)
      if (SameTextAscii(n, k.Name) && SameTextAscii(v, "Start")) {
        std::vector<std::string>& list = c.*(k.List);
        std::string ln, lv;
        // Consumes everything up to the comment's own End pair, so that no text of the comment is
        // taken for a tag. A ";" inside a line is stored as "[separator]", as a plain one would
        // end the field.
        while (p.Next(ln, lv) && !(SameTextAscii(ln, k.Name) && SameTextAscii(lv, "End")))
          if (SameTextAscii(ln, "Line")) list.push_back(ReplaceAll(lv, "[separator]", ";"));
        done = true;
      }
    if (done) continue;
    if ((SameTextAscii(n, "Custom_LCE_Definitions") || SameTextAscii(n, "Custom_Fractions")) &&
        SameTextAscii(v, "TEnergyMixSet")) {
      TEnergyMixSet& set = SameTextAscii(n, "Custom_Fractions") ? c.Custom_Fractions : c.Custom_LCE_Definitions;
      std::string sn, sv;
      // The pair after the set's name must open it. If it does not, it is consumed and the main
      // loop goes on with the next pair.
      if (!p.Next(sn, sv) || !SameTextAscii(sn, "TEnergyMixSet") || !SameTextAscii(sv, "Start")) continue;
      while (p.Next(sn, sv) && !(SameTextAscii(sn, "TEnergyMixSet") && SameTextAscii(sv, "End"))) {
        const auto& names = TEnergyMixSet::Names();
        for (size_t i = 0; i < names.size(); ++i)
          if (SameTextAscii(sn, names[i])) {
            double x = 0;
            // Read into x first, so a value that cannot be read leaves the set's value unchanged.
            if (EcoParseReal(sv, x)) set.Values[i] = x;
          }
      }
      continue;
    }
    // The order of the three cases matters: units and flags are written differently from what
    // their tags read, so they are caught before the tag's own reader is tried.
    for (const TEcoTag& t : tags) {
      if (t.Name.empty() || !SameTextAscii(n, t.Name)) continue;
      if (t.Name.ends_with("_Unit")) {
        // Units by their display name.
        tUnitIdent u = UnitByName(v);
        // The tag hides its field behind its reader, so the item is found again by name in order
        // to set the unit directly.
        for (const TCarbonItemTags& it : kCarbonItems)
          if (SameTextAscii(t.Name, std::string(it.Name) + "_Unit")) c.Items[it.Item].Unit = u;
      } else if (t.Name.find("Estimate") != std::string::npos) {
        // Flags are stored as "T" here and are passed on in the words of the tagged form; anything
        // but exactly "T" is false.
        t.Read(v == "T" ? "True" : "False");
      } else if (!t.Read(v)) {
        // An unreadable number gives the not-available value of the number reader.
        t.Read("-9999");
      }
    }
  }
}

}  // namespace

// Reads onto the object as it stands and resets little itself, so the defaults of the variant
// should be in place beforehand: ToBlock leaves out values equal to them. An empty block changes
// nothing but the kept lines. The layout is decided first, by looking for the opening pair of the
// older one.
tErrorRec TCarbonBalance::FromBlock(const TOpaqueBlock& aBlock) {
  tErrorRec rec;
  fKeptLines.clear();
  if (aBlock.Lines.empty()) return rec;
  std::string rest;
  for (size_t i = 1; i < aBlock.Lines.size(); ++i) rest += aBlock.Lines[i] + "\n";
  // The older layout opens its pairs with "TCarbonBalance;Start".
  size_t older = rest.find("TCarbonBalance");
  // The name alone proves nothing, since it may stand in a comment. It has to be followed by ";"
  // and then, across blanks and line ends, by "Start"; otherwise the search goes on one character
  // further.
  while (older != std::string::npos) {
    // 14 is the length of "TCarbonBalance".
    size_t p = older + 14;
    while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t')) ++p;
    if (p < rest.size() && rest[p] == ';') {
      ++p;
      while (p < rest.size() && (rest[p] == ' ' || rest[p] == '\t' || rest[p] == '\r' || rest[p] == '\n')) ++p;
      // p may have reached the end of the text here; substr then gives an empty text and does not
      // throw.
      if (SameTextAscii(rest.substr(p, 5), "Start")) break;
    }
    older = rest.find("TCarbonBalance", older + 1);
  }
  if (older != std::string::npos) {
    // The base object's tag lines before the pairs are kept.
    size_t pos = 0;
    // pos is the offset of line i within rest. A line is taken only if it ends before the opening
    // pair, so the line that holds the pair is left to CarbonReadPairs.
    for (size_t i = 1; i < aBlock.Lines.size() && pos + aBlock.Lines[i].size() < older; ++i) {
      // Tags only: an end line is no tag of the object, and would read back as the end of something; nor one of
      // the names this block writes itself, which would read back as that value and be written in its own place.
      const std::string kept = TrimLeftSpaces(aBlock.Lines[i]);
      const size_t eq = kept.find('=');
      // A line without a name before its "=" is no tag either: the tagged reader drops it.
      const std::string name = eq == std::string::npos ? std::string() : TrimSpaces(kept.substr(0, eq));
      bool base = false;
      // A line with the name of a common tag counts as dealt with even if its value cannot be
      // read. Were it kept as well, the next save would write that tag twice.
      for (const TEcoTag& t : CarbonBaseTags(*this))
        if (SameTextAscii(t.Name, name)) base = t.Read(TrimSpaces(kept.substr(eq + 1))) || true;
      if (!base && !name.empty() && kept.rfind("End", 0) != 0 && !IsOwnCarbonTag(*this, name))
        fKeptLines.push_back(kept);
      pos += aBlock.Lines[i].size() + 1;
    }
    CarbonReadPairs(*this, rest.substr(older));
  } else {
    TEcoNode root;
    root.Indent = EcoIndentOf(aBlock.Lines[0]);
    EcoParse(aBlock.Lines, root);
    // The reader below appends one entry for each comment line, so the lists must start empty or a
    // second reading would double them.
    for (const TCarbonComment& k : kCarbonComments) (this->*(k.List)).clear();
    std::vector<const TEcoNode*> unknown;
    // The callback can only say whether it took a node. An unreadable value in a set is noted here
    // and joined to the result after the reading.
    tErrorRec setError;
    std::vector<TEcoTag> tags = CarbonBaseTags(*this);
    for (TEcoTag& t : CarbonTags(*this, true)) tags.push_back(std::move(t));
    rec = EcoReadTags(
        root, tags,
        [this, &setError](const TEcoNode& n) {
          for (const TCarbonComment& k : kCarbonComments)
            if (SameTextAscii(n.Name, k.Name)) {
              (this->*(k.List)).push_back(n.Value);
              return true;
            }
          // The custom sets: their values as tags of the nested block (none: the set stays as it is).
          const bool defs = SameTextAscii(n.Name, "Custom_LCE_Definitions");
          if (!defs && !SameTextAscii(n.Name, "Custom_Fractions")) return false;
          TEnergyMixSet& set = defs ? Custom_LCE_Definitions : Custom_Fractions;
          for (const TEcoNode& k : n.Children) {
            const auto& names = TEnergyMixSet::Names();
            // The order of the conditions matters: the value is parsed before setError is looked
            // at, so the values after a first bad one are still read, while the first error is the
            // one reported.
            for (size_t i = 0; i < names.size(); ++i)
              if (SameTextAscii(k.Name, names[i]) && !EcoParseReal(k.Value, set.Values[i]) && setError.IsEmpty())
                setError = EcoError(efIOF_ReadError, k, "value not read", "CarbonBalance");
          }
          return true;
        },
        &unknown, "CarbonBalance", "TCarbonBalance");
    rec.KeepFirstError(setError);
    // Nodes that nobody took are kept with their nested lines, moved to depth 0 so that ToBlock
    // can write them at whatever depth it is given.
    for (const TEcoNode* u : unknown) {
      const std::vector<std::string> lines = EcoReindented(EcoNodeLines(aBlock.Lines, *u), 0);
      fKeptLines.insert(fKeptLines.end(), lines.begin(), lines.end());
    }
  }
  // The inverters' list of units has kWac and not kWp, and GetLceSystMultip would give 1 for
  // uikWp. This holds for both layouts, so it stands after them.
  if (Items[liInverters].Unit == uikWp) Items[liInverters].Unit = uikWac;
  return rec;
}

namespace {

// The tags whose default the variant gives (its site's country, its array's counts, weights and powers): the grid
// selection and the country keys, and the items' quantities, values, grey energies and conversion factors.
bool IsVariantDefaultTag(const std::string& aName) {
  if (aName == "LCE_Grid_Selection" || aName == "Key_Fractions_Dict" || aName == "Key_CO2_Emission_Dict" ||
      aName == "Transport_Load")
    return true;
  // Matched by ending, so it covers the items' rows of CarbonTags. Units and estimate flags are
  // not among the endings and are stored even when they equal the default. Other_LCE has the
  // ending but gets no default from the variant.
  for (std::string_view end : {"_Qty", "_LCE", "_GreyEnergy", "_ConvFactor", "_ConvFactCountry"})
    if (aName.size() > end.size() && aName.ends_with(end) && aName != "Other_LCE") return true;
  return false;
}

}  // namespace

// Writes the common tags, then the kept lines, then the tags in the order of CarbonTags, with the
// comments and custom sets at the place of its unnamed entry.
TOpaqueBlock TCarbonBalance::ToBlock(int aIndent) const {
  auto& c = const_cast<TCarbonBalance&>(*this);  // the tags bind the fields; writing only reads them
  TOpaqueBlock b = TOpaqueBlock::Create("PVObject_CarbonBalance", "pvCarbonBalance", aIndent);
  std::vector<std::string>& out = b.Lines;
  const int in = aIndent + 2;
  // What the variant gives by default is not stored: read back, it is the variant's again, so that a project made
  // from another one (another site, another array) takes its own country and quantities. What the user typed
  // otherwise is stored and kept.
  std::map<std::string, std::string> defaults;
  if (VCalculInfo != nullptr) {
    // A new balance on the same variant runs DefaultInit and so holds the present defaults. With
    // 200 modules on fixed supports its Supports_Qty is 2000: a quantity of 2000 is left out, one
    // of 2500 is written.
    TCarbonBalance d(VCalculInfo);
    // The unnamed entry is no default tag, so its missing writer is not called.
    for (const TEcoTag& t : CarbonTags(d, true))
      if (IsVariantDefaultTag(t.Name)) defaults[t.Name] = t.Write();
  }
  EcoWriteTags(out, in, CarbonBaseTags(c));
  // Kept lines are held from depth 0 and stand among the block's own tags.
  for (const std::string& l : EcoReindented(fKeptLines, in)) out.push_back(l);
  for (const TEcoTag& t : CarbonTags(c, true)) {
    if (!t.Name.empty()) {
      const std::string v = t.Write();
      const auto d = defaults.find(t.Name);
      // Compared as written text and not as numbers, so a difference lost in the rounding counts
      // as the default.
      if (!v.empty() && (d == defaults.end() || d->second != v)) EcoLine(out, in, t.Name, v);
      continue;
    }
    for (const TCarbonComment& k : kCarbonComments)
      for (const std::string& l : this->*(k.List)) EcoLine(out, in, k.Name, l);
    // The user's own sets keep their values (a set of zeros writes none): an empty nested block would lose what
    // the user typed at every save, while the key still says "Custom".
    for (const auto& [name, set] : {std::pair{"Custom_LCE_Definitions", &Custom_LCE_Definitions},
                                    std::pair{"Custom_Fractions", &Custom_Fractions}}) {
      // The nested block is written even for a set of zeros. A kind left out reads back as 0 in a
      // new object, whose sets start at zero.
      EcoLine(out, in, name, "TEnergyMixSet");
      const auto& names = TEnergyMixSet::Names();
      for (size_t i = 0; i < names.size(); ++i)
        if (const std::string t = EcoRealText(set->Values[i], 6); !EcoTextIsZero(t)) EcoLine(out, in + 2, std::string(names[i]), t);
      EcoLine(out, in, "EndTags", "");
    }
  }
  EcoLine(out, aIndent, "End of PVObject pvCarbonBalance", "");
  return b;
}

// Takes over all members, including the kept lines and common tags, and then puts back the two
// that belong to the target: its choice for the report and its link to its own variant. A member
// added later is copied unless it is saved here too.
void TCarbonBalance::CopyInst(const TCarbonBalance& s) {
  if (&s == this) return;
  const bool print = PrintInReport;
  const ICarbonBalanceVCalculInfo* link = VCalculInfo;
  *this = s;
  PrintInReport = print;
  VCalculInfo = link;
}

// Leaves out PrintInReport and VCalculInfo, which CopyInst does not copy either, and also the
// common tags and the kept lines. Unlike the copy, the comparison lists its members by hand, so a
// new one has to be added here to count as a difference.
bool TCarbonBalance::IsEqual(const TCarbonBalance& r) const {
  auto same = [](double a, double b) { return std::fabs(a - b) < 1e-9; };
  if (!same(Custom_LCE_Grid, r.Custom_LCE_Grid) || !same(Custom_LCE_System, r.Custom_LCE_System) ||
      !same(SystemLifetime, r.SystemLifetime) || !same(AnnualDegradation, r.AnnualDegradation))
    return false;
  if (LCE_Grid_Selection != r.LCE_Grid_Selection || LCE_System_Selection != r.LCE_System_Selection) return false;
  if (LCE_Grid_Comment != r.LCE_Grid_Comment || LCE_System_Comment != r.LCE_System_Comment) return false;
  if (!Custom_LCE_Definitions.IsEqual(r.Custom_LCE_Definitions) || !Custom_Fractions.IsEqual(r.Custom_Fractions))
    return false;
  // Each list against the reference's own (not the other list of the same object).
  if (LCE_Definitions_Comment != r.LCE_Definitions_Comment || LCE_Fractions_Comment != r.LCE_Fractions_Comment)
    return false;
  if (Key_LCE_Definitions_Dict != r.Key_LCE_Definitions_Dict || Key_Fractions_Dict != r.Key_Fractions_Dict ||
      Key_CO2_Emission_Dict != r.Key_CO2_Emission_Dict)
    return false;
  for (size_t i = 0; i < Items.size(); ++i) {
    const TLceItemFields &a = Items[i], &b = r.Items[i];
    if (!same(a.Qty, b.Qty) || a.Unit != b.Unit || !same(a.GreyEnergy, b.GreyEnergy) || !same(a.LCE, b.LCE) ||
        a.EstimateLce != b.EstimateLce || !same(a.ConvFactor, b.ConvFactor) ||
        a.EstimateConvFactor != b.EstimateConvFactor || a.ConvFactCountry != b.ConvFactCountry)
      return false;
  }
  return same(F_Transport_Load, r.F_Transport_Load) && same(F_Other_LCE, r.F_Other_LCE);
}

TCarbonBalanceObj::TCarbonBalanceObj() : TObjPV(pvCarbonBalance) { VarName = "CarbonBalance"; }

// Looks ahead to the first line that is not blank, decides by it who reads, and then sets the
// stream back so that the chosen reader sees that line again.
tErrorRec TCarbonBalanceObj::Read(TDOSStr& stream) {
  const int64_t start = stream.Position();
  const int32_t startLine = stream.NoLigne;
  int64_t header = start;
  int32_t headerLine = startLine;
  std::string line;
  while (true) {
    header = stream.Position();
    headerLine = stream.NoLigne;
    if (!stream.ReadLine(line) || !TrimSpacesView(line).empty()) break;
  }
  const size_t eq = line.find('=');
  // A view into line, still used after the block is read; line must not be changed before then.
  const std::string_view name = TrimSpacesView(std::string_view(line).substr(0, std::min(eq, line.size())));
  const bool ours = eq != std::string::npos && StartsTextAscii(name, "PVObject_") &&
                    ObjPVTypeFromName(TrimSpacesView(std::string_view(line).substr(eq + 1))) == pvCarbonBalance;
  // Position and line count are kept separately and must go back together. Our own block starts at
  // its opening line, behind the blank ones, while TObjPV::Read gets the stream exactly as it was
  // on entry.
  stream.NoLigne = ours ? headerLine : startLine;
  stream.Seek(ours ? header : start);
  if (!ours) return TObjPV::Read(stream);
  TOpaqueBlock block;
  tErrorRec rec = block.Read(stream);
  if (rec.HasNoFatalError()) {
    // 9 is the length of "PVObject_", so "PVObject_CarbonBalance" gives the name "CarbonBalance".
    VarName = std::string(name.substr(9));
    UsesTags = true;
    rec.KeepFirstError(Balance.FromBlock(block));
    // The common tags exist twice, in Balance and in the object. After reading, the object's
    // fields are the ones to use, and Write copies them back.
    Comment = Balance.ObjComment;
    fVersion = Balance.ObjVersion;
    ParObj1 = Balance.ParObj1;
    ParObj2 = Balance.ParObj2;
    Calcul = Balance.ObjFlags;
  }
  EndOfReading(rec, stream);
  return rec;
}

int TCarbonBalanceObj::Write(TDOSStr& stream) {
  // ToBlock writes the common tags from Balance, so the object's present values have to be handed
  // over first or changes made on the object would be lost.
  Balance.ObjComment = Comment;
  Balance.ParObj1 = ParObj1;
  Balance.ParObj2 = ParObj2;
  Balance.ObjFlags = Calcul;
  fVersion = RuntimeVersion();
  Balance.ObjVersion = fVersion;
  return Balance.ToBlock(NSPIndent).Write(stream);
}

bool RegisterCarbonBalanceClass() {
  // The function registered takes no arguments and returns a new object, made without a variant,
  // whose ownership passes to the caller.
  return RegisterObjPVClass(pvCarbonBalance,
                            []() -> std::unique_ptr<TObjPV> { return std::make_unique<TCarbonBalanceObj>(); });
}

}  // namespace tarvik
