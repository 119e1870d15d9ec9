/*
 * Keeps the objects of a report together with the options offered for them and tells which options
 * are enabled. An object's key is its position in fObjs, and each row of fEntries names its owner
 * by that key, with -1 for a global option. An object's options are found by turning its pointer
 * into a key with GetObjId and scanning fEntries for it. The SetEnabled methods change existing
 * rows and add none, so an option has to be added first. Lists of objects come out in the order
 * computed by ObjectOrder, not in the order of adding.
 */
#include "report/document/print_options.h"

#include <algorithm>

#include "util/core/texts.h"

namespace tarvik {

// The key is taken apart by shifts, lowest byte first, so the hash does not depend on the byte
// order of the machine. The multiplication relies on unsigned arithmetic wrapping at 32 bits.
uint32_t Fnv1aOfKey(int aKey) {
  uint32_t h = 2166136261u;
  const auto k = static_cast<uint32_t>(aKey);
  for (int i = 0; i < 4; ++i) {
    h ^= (k >> (8 * i)) & 0xFFu;
    h *= 16777619u;
  }
  return h;
}

// Replays the insertion of the keys 0, 1, 2 and so on into a hash table, then reads the slots from
// first to last. Three keys have the home slots 2, 1 and 0 of four, which gives the order 2, 1, 0.
// A count of zero or less gives an empty list.
std::vector<int> ObjectOrder(int aCount) {
  std::vector<int> slots;  // -1: free
  int held = 0;
  const auto place = [](std::vector<int>& s, int key) {
    // The capacity is a power of two, so just the low bits of the hash choose the slot. Key 0
    // hashes to 0x4B95F515; plus one, modulo 4, that is slot 2.
    const uint32_t home = (Fnv1aOfKey(key) + 1u) & 0x7FFFFFFFu;
    size_t i = home % s.size();
    while (s[i] >= 0) i = (i + 1) % s.size();
    s[i] = key;
  };
  for (int key = 0; key < aCount; ++key) {
    if (slots.empty()) {
      slots.assign(4, -1);
    } else {
      const int cap = static_cast<int>(slots.size());
      // Growing before the insertion keeps at least one slot free, without which the probing loop
      // in place would not end. With 4 slots the limit is 2 + 1 = 3, so the fourth key doubles the
      // table to 8 and the order becomes 2, 1, 0, 3.
      if (held >= cap / 2 + cap / 4) {
        std::vector<int> grown(slots.size() * 2, -1);
        // The keys move in slot order, not in numeric order. This decides who gets a contested
        // slot in the larger table, so it is part of the resulting order.
        for (int k : slots)
          if (k >= 0) place(grown, k);
        slots.swap(grown);
      }
    }
    place(slots, key);
    ++held;
  }
  std::vector<int> order;
  for (int k : slots)
    if (k >= 0) order.push_back(k);
  return order;
}

// Objects are compared by pointer and entries field by field, so a different Enabled flag alone
// makes the lists unequal. Entry order does not matter, and two equal source entries can both be
// matched by a single one here.
bool TPrtObjOptList::IsEqual(const TPrtObjOptList& aSource) const {
  for (size_t k = 0; k < aSource.fObjs.size(); ++k)
    if (aSource.fObjs[k] != nullptr && (k >= fObjs.size() || fObjs[k] != aSource.fObjs[k])) return false;
  for (const TPrtObjOpt& e : aSource.fEntries) {
    if (e.ObjId != -1 && (e.ObjId < 0 || static_cast<size_t>(e.ObjId) >= fObjs.size())) return false;
    if (std::find(fEntries.begin(), fEntries.end(), e) == fEntries.end()) return false;
  }
  return true;
}

// The list does not own the objects, so they are not deleted here. Numbering starts again at 0,
// and keys obtained earlier no longer refer to the same objects.
void TPrtObjOptList::Clear() {
  fObjs.clear();
  fEntries.clear();
}

// A null or unknown object gives -1, which is also the ObjId of global entries. Callers that mean
// an object must test for a negative result before they search, or they would hit the global
// options.
int TPrtObjOptList::GetObjId(IPrintable* aObj) const {
  if (aObj == nullptr) return -1;
  for (size_t i = 0; i < fObjs.size(); ++i)
    if (fObjs[i] == aObj) return static_cast<int>(i);
  return -1;
}

// Objects are appended and not taken out singly, so a key stays valid until Clear. Adding an
// object again keeps its first key.
void TPrtObjOptList::AddObj(IPrintable* aObj) {
  if (aObj != nullptr && GetObjId(aObj) < 0) fObjs.push_back(aObj);
}

bool TPrtObjOptList::ContainsOpt(int aId, TPrintOption aOpt) const {
  for (const TPrtObjOpt& e : fEntries)
    if (e.ObjId == aId && e.PrintOption == aOpt) return true;
  return false;
}

// Registers the object if needed. An option it already has is left alone, so one that was switched
// off stays off.
void TPrtObjOptList::AddObjOpt(IPrintable* aObj, TPrintOption aOpt) {
  if (aObj == nullptr) return;
  AddObj(aObj);
  const int id = GetObjId(aObj);
  if (ContainsOpt(id, aOpt)) return;
  TPrtObjOpt e;
  e.ObjId = id;
  e.PrintOption = aOpt;
  e.Enabled = true;
  fEntries.push_back(e);
}

void TPrtObjOptList::AddObjOpts(IPrintable* aObj, const TPrintOptions& aOpts) {
  if (aObj == nullptr) return;
  // Done before the loop so that an object with no options at all still enters the table.
  AddObj(aObj);
  for (TPrintOption o : aOpts.Codes()) AddObjOpt(aObj, o);
}

void TPrtObjOptList::AddSetEnabledObjOpt(IPrintable* aObj, TPrintOption aOpt, bool aEnabled) {
  // The entry must exist before its flag can be set. This call creates it enabled, or leaves a
  // present one as it is, and the next call gives both cases the wanted flag.
  AddObjOpt(aObj, aOpt);
  SetEnabledObjOpt(aObj, aOpt, aEnabled);
}

// Also removes the object's entries nested directly under the option. The object itself stays in
// the table, even when its last option goes.
void TPrtObjOptList::RemObjOpt(IPrintable* aObj, TPrintOption aOpt) {
  const int id = GetObjId(aObj);
  if (id < 0) return;
  // Runs from the back because erase moves the later entries down; going forward, the entry after
  // an erased one would be passed over. The test comes before the decrement, so the unsigned index
  // stops at 0.
  for (size_t i = fEntries.size(); i-- > 0;)
    if (fEntries[i].ObjId == id && (fEntries[i].PrintOption == aOpt || fEntries[i].ParentOption == aOpt))
      fEntries.erase(fEntries.begin() + static_cast<std::ptrdiff_t>(i));
}

// Looks at global and object entries alike, unlike ContainsGlobOption.
bool TPrtObjOptList::Contains(TPrintOption aOpt) const {
  for (const TPrtObjOpt& e : fEntries)
    if (e.PrintOption == aOpt) return true;
  return false;
}

bool TPrtObjOptList::ContainsGlobOption(TPrintOption aOpt) const { return ContainsOpt(-1, aOpt); }

bool TPrtObjOptList::ContainsObjOpt(IPrintable* aObj, TPrintOption aOpt) const {
  const int id = GetObjId(aObj);
  return id >= 0 && ContainsOpt(id, aOpt);
}

// A code already in the list, under an object too, gets no second entry; the flag then goes to its
// global entries, if there are any. A new entry keeps the default ObjId of -1 and is therefore
// global.
void TPrtObjOptList::Add(TPrintOption aOpt, bool aEnabled) {
  if (Contains(aOpt)) {
    SetEnabledGlobOpt(aOpt, aEnabled);
    return;
  }
  TPrtObjOpt e;
  e.PrintOption = aOpt;
  e.Enabled = aEnabled;
  fEntries.push_back(e);
}

void TPrtObjOptList::AddOpts(const TPrintOptions& aOpts) {
  for (TPrintOption o : aOpts.Codes()) Add(o, true);
}

// When several objects offer the option, table order decides and not the order of adding: with
// three objects that all have it, the result is key 2.
int TPrtObjOptList::GetObjIdWithOption(TPrintOption aOpt) const {
  for (int id : ObjectOrder(static_cast<int>(fObjs.size())))
    if (ContainsOpt(id, aOpt)) return id;
  return -1;
}

// The new entry follows its parent: it is global when the parent has a global entry, otherwise it
// belongs to the first object in table order that offers the parent. A parent found nowhere is
// first added as an enabled global option. No check for duplicates is made, so the same code can
// stand under several parents.
void TPrtObjOptList::AddSubOption(TPrintOption aParent, TPrintOption aOpt, bool aEnabled, bool aRadioBtn) {
  if (!Contains(aParent)) Add(aParent, true);
  TPrtObjOpt e;
  e.PrintOption = aOpt;
  e.ParentOption = aParent;
  e.IsRadioBtn = aRadioBtn;
  e.Enabled = aEnabled;
  if (!ContainsGlobOption(aParent)) e.ObjId = GetObjIdWithOption(aParent);
  fEntries.push_back(e);
}

// The entry is told apart by CustomName, since its PrintOption stays proUndefined. It is global,
// whoever owns the parent.
void TPrtObjOptList::AddCustOption(TPrintOption aParent, const std::string& aCustOption, bool aEnabled) {
  if (!Contains(aParent)) Add(aParent, true);
  TPrtObjOpt e;
  e.CustomName = aCustOption;
  e.ParentOption = aParent;
  e.Enabled = aEnabled;
  fEntries.push_back(e);
}

// Changes each matching entry, because one code can have several global entries under different
// parents.
void TPrtObjOptList::SetEnabledGlobOpt(TPrintOption aOpt, bool aEnabled) {
  for (TPrtObjOpt& e : fEntries)
    if (e.ObjId == -1 && e.PrintOption == aOpt) e.Enabled = aEnabled;
}

// The first matching entry decides. False can also mean that the option is not offered;
// ContainsGlobOption tells the two apart.
bool TPrtObjOptList::GetEnabledGlobOpt(TPrintOption aOpt) const {
  for (const TPrtObjOpt& e : fEntries)
    if (e.ObjId == -1 && e.PrintOption == aOpt) return e.Enabled;
  return false;
}

void TPrtObjOptList::SetEnabledObjOpt(IPrintable* aObj, TPrintOption aOpt, bool aEnabled) {
  const int id = GetObjId(aObj);
  // Without this return an unknown object, with its id of -1, would switch the global option of
  // the same code.
  if (id < 0) return;
  for (TPrtObjOpt& e : fEntries)
    if (e.ObjId == id && e.PrintOption == aOpt) e.Enabled = aEnabled;
}

bool TPrtObjOptList::GetEnabledObjOpt(IPrintable* aObj, TPrintOption aOpt) const {
  const int id = GetObjId(aObj);
  if (id < 0) return false;
  for (const TPrtObjOpt& e : fEntries)
    if (e.ObjId == id && e.PrintOption == aOpt) return e.Enabled;
  return false;
}

namespace {
// Shared filter of the getters below. The result holds codes alone, so owner, parent and custom
// name of the entries are lost.
template <class F>
TPrintOptions PrintOptionsWhere(const std::vector<TPrtObjOpt>& entries, F keep) {
  TPrintOptions r;
  for (const TPrtObjOpt& e : entries)
    if (keep(e)) r.Include(e.PrintOption);
  return r;
}
}  // namespace

TPrintOptions TPrtObjOptList::GetGlobOpts() const {
  return PrintOptionsWhere(fEntries, [](const TPrtObjOpt& e) { return e.ObjId == -1; });
}
TPrintOptions TPrtObjOptList::GetEnabledGlobOpts() const {
  return PrintOptionsWhere(fEntries, [](const TPrtObjOpt& e) { return e.ObjId == -1 && e.Enabled; });
}
TPrintOptions TPrtObjOptList::GetObjOpts(IPrintable* aObj) const {
  const int id = GetObjId(aObj);
  if (id < 0) return {};
  return PrintOptionsWhere(fEntries, [id](const TPrtObjOpt& e) { return e.ObjId == id; });
}
TPrintOptions TPrtObjOptList::GetEnabledObjOpts(IPrintable* aObj) const {
  const int id = GetObjId(aObj);
  if (id < 0) return {};
  return PrintOptionsWhere(fEntries, [id](const TPrtObjOpt& e) { return e.ObjId == id && e.Enabled; });
}
// Looks at global entries only; suboptions that AddSubOption gave to an object are not among them.
TPrintOptions TPrtObjOptList::GetSubOptions(TPrintOption aOpt) const {
  return PrintOptionsWhere(fEntries, [aOpt](const TPrtObjOpt& e) { return e.ObjId == -1 && e.ParentOption == aOpt; });
}

void TPrtObjOptList::SetEnabledOptOfKey(int aKey, TPrintOption aOpt, bool aEnabled) {
  for (TPrtObjOpt& e : fEntries)
    if (e.ObjId == aKey && e.PrintOption == aOpt) e.Enabled = aEnabled;
}

// Searches a fixed table from the top. For proAddrCity the result is the capitalised text of
// "City", a slash and the text of "ZipCode", the latter fetched without toCapital.
std::string PrintOptionText(TPrintOption aOption) {
  using enum TPrintOption;
  struct TCaption {
    TPrintOption Option;
    const char* Key;
    const char* Second;  // joined with "/" when set
    bool AsItStands;
  };
  static constexpr TCaption kCaptions[] = {
      {proAddrName, "PersonalContact", nullptr, false},
      {proAddrCompanyName, "Company", nullptr, false},
      {proAddrBothLines, "Address", nullptr, false},
      {proAddrCity, "City", "ZipCode", false},
      {proAddrCountry, "Country", nullptr, false},
      {proAddrPhone, "PhoneNumber", "FaxNumber", true},
      {proAddrEmail, "EmailAddress", nullptr, true},
      {proAddrURL, "WebsiteURL", nullptr, true},
      {proAddrFiscalID, "FiscalIDVat", nullptr, true},
      {proMetMonthTable, "MonthlyValuesTable", nullptr, true},
      {proMetDayGraph, "DailyGlobDiffGraph", nullptr, true},
      {proSitLocation, "Situation", nullptr, false},
      {proSitAlbedo, "SolarLegalTime", nullptr, false},
      {proSitMensValues, "MonthlyMeteoValues", nullptr, false},
      {proSitSunPath, "SunPathsDiagram", nullptr, false},
      {proCoverPage, "CoverPage", nullptr, false},
      {proVCSummary, "ProjectSummary", nullptr, false},
      {proVCNotes, "VariantNotes", nullptr, false},
      {proVCParams, "SimulationParams", nullptr, false},
      {proVCHorizon, "Horizon", nullptr, false},
      {proVCShadings, "NearShadings", nullptr, false},
      {proVCUsersNeeds, "UsersNeeds", nullptr, false},
      {proVCMainRes, "MainResults", nullptr, false},
      {proVCCircuitDiagram, "SingleLineDiagram", nullptr, false},
      {proVCLossDiagram, "LossDiagram", nullptr, false},
      {proVCEconomicEval, "CostOfTheSystem", nullptr, false},
      {proVCFinancialBalance, "FinancialBalance", nullptr, false},
      {proVCCarbonBalance, "CO2ReportTitle", nullptr, true},
      {proVCP50P90, "P50P90evaluation", nullptr, false},
      {proVCModLayoutFinalReport, "ModuleLayout", nullptr, false},
      {proVCAgingResult, "AgeingToolRes", nullptr, false},
      {proVCPredefPlots, "PredefGraphs", nullptr, false},
      {proHrzLocation, "GeographicalSite", nullptr, false},
      {proHrzHeightDiffuseAlbedo, "HorizonHeightAver", nullptr, true},
      {proHrzValuesTable, "HorizonLineTable", nullptr, true},
      {proHrzGraph, "HorizonLineGraph", nullptr, true},
      {proShdScene, "PerspectiveView", nullptr, true},
      {proShdIsoShadingPlot, "IsoShadingsDiagram", nullptr, true},
      {proShdShadingFactorTable, "ShadingFactorTable", nullptr, true},
      {proPannSTCPower, "STCPowerAndSizes", nullptr, true},
      {proPannModelSpecs, "SpecForModel", nullptr, true},
      {proPannSingleDiodeParams, "OneDiodeModelParameter", nullptr, true},
      {proPannSpecialParams, "SpecialParamsForArray", nullptr, true},
      {proPannSTCResults, "ModelResultsatSTC", nullptr, true},
      {proPannIVPlot, "IVGraph", nullptr, true},
      {proInvInputCarac, "InputParametersDCSide", nullptr, false},
      {proInvOutputCarac, "OutputParametersACSide", nullptr, false},
      {proInvTechnicalParams, "RemarksAndTechnicalFeatures", nullptr, true},
      // Captioned although the list of captions leaves it out: it is the parent node of the inverter's three
      // diagram options in the option tree, and a parent without text would stand blank above them.
      {proInvDiagram, "InvDiagramsPrint", nullptr, false},
      {proInvInOutDiagram, "InpuOutputDiagram", nullptr, false},
      {proInvPINEfficiency, "EfficiencyDiagramVSPin", nullptr, false},
      {proInvPOUTEfficiency, "EfficiencyDiagramVSPout", nullptr, false},
      {proBattOtherParams, "SecondaryAndBasicParams", nullptr, true},
      {proSACtrlGeneralFeatures, "GeneralParameters", nullptr, false},
      {proSACtrlFctThresholds, "RunningThresholds", nullptr, false},
      {proPmpGeneralInfo, "GeneralPumpParameters", nullptr, true},
      {proPmpParamTable, "PumpParameterTables", nullptr, true},
      {proPmpParamGraph, "PumpParameterGraphs", nullptr, true},
  };
  // This caption is put together from four texts, which a table row cannot express, so it is
  // handled before the search.
  if (aOption == proBattBasicParams)
    return T("BasicParameters", toCapital) + " (" + T("Technology") + ", " + T("Voltage") + ", " + T("Capacity") + ")";
  for (const TCaption& c : kCaptions) {
    if (c.Option != aOption) continue;
    const tTextOptions o = c.AsItStands ? 0 : toCapital;
    std::string text = T(c.Key, o);
    if (c.Second != nullptr) text += "/" + T(c.Second);
    return text;
  }
  return {};
}

// A position in the result is not a key: objects added as A, B, C come back as C, B, A. ObjectKeys
// gives the keys in the same order.
std::vector<IPrintable*> TPrtObjOptList::GetObjects() const {
  std::vector<IPrintable*> r;
  for (int id : ObjectOrder(static_cast<int>(fObjs.size()))) r.push_back(fObjs[static_cast<size_t>(id)]);
  return r;
}

// A null object asks about the global entries. The parent has to match as well, because one code
// can be a radio button under one parent and a check box under another.
bool TPrtObjOptList::IsRadioBtn(IPrintable* aObj, TPrintOption aOpt, TPrintOption aParent) const {
  const int id = aObj == nullptr ? -1 : GetObjId(aObj);
  for (const TPrtObjOpt& e : fEntries)
    if (e.ObjId == id && e.PrintOption == aOpt && e.ParentOption == aParent) return e.IsRadioBtn;
  return false;
}

}  // namespace tarvik
