// The carbon balance model: definitions tables, defaults, item by item LCE, grid LCE and the balance over years.
#include "project/economics/carbon_balance.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

#include "util/core/param_ident.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"
#include "util/core/runtime_env.h"
#include "util/text/string_utils.h"

namespace tarvik {

// The place of a name here is the index into Values: CarbonReadSet, the variant file's readers and
// ToBlock find a kind's value by the position of its name. Stored sets carry the names, not the
// positions.
const std::array<std::string_view, TEnergyMixSet::kCount>& TEnergyMixSet::Names() {
  static const std::array<std::string_view, kCount> names = {"Oil",        "NaturalGas",   "Nuclear", "Wind",
                                                             "Ocean",      "Hydropower",   "Geothermal",
                                                             "SolarThermal", "SolarPV",    "Biomass", "Coal"};
  return names;
}

// The tolerance is absolute and applies kind by kind: a difference of 1e-10 in one kind still
// counts as equal, one of 1e-6 does not.
bool TEnergyMixSet::IsEqual(const TEnergyMixSet& aRef) const {
  for (int i = 0; i < kCount; ++i)
    if (std::fabs(Values[static_cast<size_t>(i)] - aRef.Values[static_cast<size_t>(i)]) >= 1e-9) return false;
  return true;
}

double TEnergyMixSet::Sum() const {
  double s = 0;
  for (double v : Values) s += v;
  return s;
}

// ---- the definitions file ----

namespace {

// Inside a section a field ends at any of ";", "," and ":" (the stream's separator 0), outside at ";" only.
constexpr char kCarbonInSection = 0;

// The next name and value; false once the stream has ended. Blanks and line ends around a field do not count.
bool CarbonReadPair(TDOSStr& S, char aSepar, int aMaxLen, std::string& bName, std::string& bValue) {
  // The end is tested before the read and not after it, so a last pair that runs into the end of
  // the stream is still handed over; the next call then returns false.
  if (S.EndFile()) return false;
  S.ReadFieldPair(bName, bValue, aSepar, aMaxLen);
  return true;
}

// The whole text must be the number: "56" is taken, while "56 g", an empty text, an infinity and a
// NaN are refused. On false v is left untouched.
bool CarbonReal(const std::string& s, double& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  const double x = std::strtod(s.c_str(), &end);
  if (end == s.c_str() || *end != '\0' || !std::isfinite(x)) return false;
  v = x;
  return true;
}

// A set block; the first pair must open it, else it is consumed and the set stays at 0.
void CarbonReadSet(TDOSStr& S, TEnergyMixSet& bSet) {
  std::string n, v;
  if (!CarbonReadPair(S, kCarbonInSection, 300, n, v)) return;
  if (!SameTextAscii(n, "TEnergyMixSet") || !SameTextAscii(v, "Start")) return;
  // Names that are no energy kind are passed over, and a value that is no number leaves its kind
  // as it was. If the stream ends before the End pair nothing is reported here: the section loop
  // of ParseCarbonDefinitions then finds no end tag either and returns the error.
  while (CarbonReadPair(S, kCarbonInSection, 300, n, v)) {
    if (SameTextAscii(n, "TEnergyMixSet") && SameTextAscii(v, "End")) return;
    const auto& names = TEnergyMixSet::Names();
    for (size_t i = 0; i < names.size(); ++i)
      if (SameTextAscii(n, names[i])) {
        double x = 0;
        if (CarbonReal(v, x)) bSet.Values[i] = x;
      }
  }
}

tErrorRec CarbonFileError(const std::string& aFile, const std::string& aMessage) {
  tErrorRec rec;
  rec.SetError(efIOF_ReadError);
  rec.EMessage = aMessage;
  rec.EFileName = aFile;
  return rec;
}

}  // namespace

tErrorRec ParseCarbonDefinitions(std::string_view aText, const std::string& aFileName, TCarbonDefinitions& bDefs) {
  // The stream works on its own copy of the text, and both overloads share the one parser below.
  const std::unique_ptr<TDOSStr> S = TDOSStr::FromBytes(std::string(aText));
  return ParseCarbonDefinitions(*S, aFileName, bDefs);
}

// Works on two levels. The outer loop looks for "<section>;Start" of one of the three known
// sections and passes over other pairs; the inner loop takes the entries up to "<section>;End". In
// the two mix sections an entry hands the stream to CarbonReadSet, which consumes the set's own
// End pair before the loop goes on. Entries are added to what bDefs already holds, so a name that
// is there before the call also counts as given twice.
tErrorRec ParseCarbonDefinitions(TDOSStr& S, const std::string& aFileName, TCarbonDefinitions& bDefs) {
  std::string n, v;
  while (CarbonReadPair(S, ';', 255, n, v)) {
    if (!SameTextAscii(v, "Start")) continue;
    const bool emission = SameTextAscii(n, "CO2_Emission_IEA_Countries");
    const bool lce = SameTextAscii(n, "Energy_Mix_LCE_Definitions");
    const bool fractions = SameTextAscii(n, "Energy_Mix_Fractions");
    if (!emission && !lce && !fractions) continue;
    const std::string section = n;
    const char* const eofMessage = emission ? "Error in reading CO2 emissions IEA Countries: reached end of file without end tag "
                                   : lce    ? "Error in reading LCE Definitions: reached end of file without end tag "
                                            : "Error in reading Energy Mix Fractions: reached end of file without end tag ";
    bool ended = false;
    std::string name, value;
    while (CarbonReadPair(S, kCarbonInSection, 300, name, value)) {
      if (SameTextAscii(name, section) && SameTextAscii(value, "End")) {
        ended = true;
        break;
      }
      if (emission) {
        double x = 0;
        // A pair with one half missing is skipped before the duplicate test, so blank fields never
        // raise an error.
        if (name.empty() || value.empty()) continue;
        if (bDefs.GridEmission.contains(name))
          return CarbonFileError(aFileName, "Country given twice in " + section + ": " + name);
        // A country whose value is no number is still entered, at 0.0. It then counts as known,
        // and CarbonGridEmission returns this 0.0 for it rather than the caller's fallback.
        bDefs.GridEmission[name] = CarbonReal(value, x) ? x : 0.0;
      } else {
        if (!SameTextAscii(value, "TEnergyMixSet")) continue;
        auto& table = lce ? bDefs.LceDefinitions : bDefs.Fractions;
        if (table.contains(name)) return CarbonFileError(aFileName, "Name given twice in " + section + ": " + name);
        // The index creates the entry with zeros before the set is read, so a block that does not
        // open properly still leaves its name in the table.
        CarbonReadSet(S, table[name]);
      }
    }
    if (!ended) return CarbonFileError(aFileName, eofMessage);
  }
  return {};
}

namespace {

// Read says that the tables are settled, not that reading went well: the first ReadDefinitions
// sets it even when it fails, and so does SetDefinitions. Result is what later callers of
// ReadDefinitions get.
struct TCarbonTables {
  std::mutex Lock;
  bool Read = false;
  tErrorRec Result;
  TCarbonDefinitions Defs;
};

TCarbonTables& CarbonTables() {
  // A function-local static is built at the first call, so the tables exist whichever code asks
  // for them first.
  static TCarbonTables t;
  return t;
}

}  // namespace

tErrorRec TCarbonBalance::ReadDefinitions(const std::string& aDataROPath) {
  TCarbonTables& t = CarbonTables();
  std::lock_guard<std::mutex> lock(t.Lock);
  if (t.Read) return t.Result;
  // Set before the file is opened, so that a file that cannot be opened is tried once and its
  // error is returned again by later calls.
  t.Read = true;
  std::string path = aDataROPath;
  if (!path.empty() && path.back() != '/') path += '/';
  path += "CarbonBalance_Definitions.txt";
  TDOSStr in(path, dosRead);
  if (in.IOError != 0) {
    t.Result = CarbonFileError(path, "Cannot open the carbon definitions file " + path);
    return t.Result;
  }
  TCarbonDefinitions defs;
  t.Result = ParseCarbonDefinitions(in, path, defs);
  // Stored whether or not the parse succeeded: after an error the tables hold the entries read up
  // to it, and Result carries the error.
  t.Defs = std::move(defs);
  return t.Result;
}

// The tables are written once at start-up (or by a test before it reads them) and only read afterwards.
const TCarbonDefinitions& TCarbonBalance::Definitions() { return CarbonTables().Defs; }

// Takes the place of the one read: a later ReadDefinitions returns the empty result and leaves the
// file alone. Replacing the maps frees their old entries, so references to table sets obtained
// earlier must not be used afterwards.
void TCarbonBalance::SetDefinitions(TCarbonDefinitions aDefs) {
  TCarbonTables& t = CarbonTables();
  std::lock_guard<std::mutex> lock(t.Lock);
  t.Read = true;
  t.Result = {};
  t.Defs = std::move(aDefs);
}

std::vector<std::string> TCarbonBalance::LCE_DefKeys() {
  std::vector<std::string> k;
  // The keys come out in the sorted order of the map, not in the order of the file.
  for (const auto& [key, set] : Definitions().LceDefinitions) k.push_back(key);
  return k;
}

std::vector<std::string> TCarbonBalance::FractionKeys() {
  std::vector<std::string> k;
  for (const auto& [key, set] : Definitions().Fractions) k.push_back(key);
  return k;
}

// ---- the object ----

namespace {

// aMissing is for a country without an entry. The caller chooses what that means: 1.0 leaves a
// grey energy unchanged when multiplied, 0.0 stands for no emission.
double CarbonGridEmission(const std::string& aCountry, double aMissing) {
  const auto& t = TCarbonBalance::Definitions().GridEmission;
  const auto it = t.find(aCountry);
  return it == t.end() ? aMissing : it->second;
}

// The items whose LCE can be estimated as grey energy times a conversion factor. GetLceSystValue
// and GetLceSystConvFact share this test and must agree on it.
bool CarbonHasConversion(tLceItem m) {
  return m == liModules || m == liSupports || m == liInverters || m == liCabling;
}

}  // namespace

std::vector<tUnitIdent> TCarbonBalance::UnitList(tLceItem aMode) {
  // A unit that needs converting must also get its factor in GetLceSystMultip, which returns 1 for
  // a pair of item and unit it does not know.
  switch (aMode) {
    case liModules: case liDismantling: return {uiModules, uikWp, uim2};
    case liTransport1: case liTransport2: return {uikm, uimi, uiNM};
    case liSupports: return {uiUnits, uikg};
    case liConcrete: return {uim3, uitons};
    case liInverters: return {uiUnits, uikWac};
    case liCabling: return {uikg, uim};
    case liMaintenance: return {uiYear};
    default: return {};
  }
}

TCarbonBalance::TCarbonBalance(const ICarbonBalanceVCalculInfo* aVCalculInfo) : VCalculInfo(aVCalculInfo) {
  // The defaults are taken from VCalculInfo, so it has to be set before this call. The pointer is
  // not owned and must stay valid for as long as the balance uses it.
  DefaultInit();
}

void TCarbonBalance::DefaultInit() {
  PrintInReport = true;
  SystemLifetime = GetHiddenParamVal(pi_SystemLifetime, 30);
  // The parameter is in percent, the member a fraction: 1 becomes 0.01, the d of ProductionFactor.
  AnnualDegradation = GetHiddenParamVal(pi_AnnualDegradation, 1) / 100;
  Custom_LCE_Grid = GetHiddenParamVal(pi_CustomLceGrid, 0);
  Custom_LCE_System = GetHiddenParamVal(pi_CustomLceSyst, 0);
  Key_LCE_Definitions_Dict = "IPCC 50 percentile";
  // With no variant there is no country and no array to take defaults from. The items, the system
  // selection and the custom sets then keep what they held.
  if (VCalculInfo == nullptr) {
    LCE_Grid_Selection = lcegridManual;
    Key_Fractions_Dict.clear();
    Key_CO2_Emission_Dict.clear();
    return;
  }
  const std::string c = VCalculInfo->GetSiteCountry();
  const TCarbonDefinitions& d = Definitions();
  Key_Fractions_Dict = d.Fractions.contains(c) ? c : std::string();
  if (d.GridEmission.contains(c)) {
    LCE_Grid_Selection = lcegridCountry;
    Key_CO2_Emission_Dict = c;
  } else {
    LCE_Grid_Selection = lcegridManual;
    Key_CO2_Emission_Dict.clear();
  }
  LCE_System_Selection = lcesysDetailed;
  // DefaultInit may run on a balance already in use; fields that the lines below do not set must
  // not survive from its earlier state.
  Items = {};
  // With the flags on, GetLceSystValue works from the grey energy and the country's grid emission.
  // The LCE and ConvFactor stored here come into play once a flag is switched off.
  auto defaults = [this](tLceItem m, bool aFlags) {
    TLceItemFields& f = Items[m];
    f.Qty = GetDefaultQuantity(m);
    f.LCE = GetDefaultLceValue(m);
    f.GreyEnergy = GetDefaultGreyEnergy(m);
    f.ConvFactor = GetDefaultConvFact(m);
    f.ConvFactCountry = GetDefaultConvFactCountry(m);
    f.EstimateLce = f.EstimateConvFactor = aFlags;
  };
  Items[liModules].Unit = uikWp;
  defaults(liModules, true);
  // From kg to tonnes: modules of 20000 kg in all give a load of 20.
  F_Transport_Load = VCalculInfo->GetModulesWeight() * 0.001;
  Items[liTransport1].Unit = Items[liTransport2].Unit = uikm;
  Items[liTransport1].LCE = GetDefaultLceValue(liTransport1);
  Items[liTransport2].LCE = GetDefaultLceValue(liTransport2);
  Items[liSupports].Unit = uikg;
  defaults(liSupports, true);
  Items[liConcrete].Qty = GetDefaultQuantity(liConcrete);
  // The unit has to be set before the next line, because GetDefaultLceValue picks the value per m3
  // or per tonne by the unit it finds in Items.
  Items[liConcrete].Unit = uim3;
  Items[liConcrete].LCE = GetDefaultLceValue(liConcrete);
  defaults(liInverters, true);
  defaults(liCabling, true);
  Items[liMaintenance].Qty = GetDefaultQuantity(liMaintenance);
  Items[liMaintenance].LCE = GetDefaultLceValue(liMaintenance);
  Items[liDismantling].Qty = GetDefaultQuantity(liDismantling);
  Items[liDismantling].LCE = GetDefaultLceValue(liDismantling);
}

void TCarbonBalance::Set_CO2_Emission(const std::string& aCountry) {
  // An unknown country leaves the present key in place, whereas Set_LCE_Definitions and
  // Set_Fractions take any key and fall back to the custom set on lookup.
  if (Definitions().GridEmission.contains(aCountry)) Key_CO2_Emission_Dict = aCountry;
}

// Must return the member itself and not a copy when the key is not in the table:
// CheckIfCustomLceDefinitions compares its address with that of Custom_LCE_Definitions.
// GetCurrent_Fractions follows the same rule.
const TEnergyMixSet& TCarbonBalance::GetCurrent_LCE_Definitions() const {
  const auto& t = Definitions().LceDefinitions;
  const auto it = t.find(Key_LCE_Definitions_Dict);
  return it == t.end() ? Custom_LCE_Definitions : it->second;
}

const TEnergyMixSet& TCarbonBalance::GetCurrent_Fractions() const {
  const auto& t = Definitions().Fractions;
  const auto it = t.find(Key_Fractions_Dict);
  return it == t.end() ? Custom_Fractions : it->second;
}

tUnitIdent TCarbonBalance::GetLceSystUnit(tLceItem aMode) const {
  return aMode > liNone && aMode < liOther ? Items[aMode].Unit : uiNone;
}

// Changes the display unit alone; Qty and LCE stay per internal unit, so nothing has to be
// rescaled. The returned factor is that of the new unit, or 1 for liNone and liOther.
double TCarbonBalance::SetLceSystUnit(tLceItem aMode, tUnitIdent aNewUnit) {
  if (aMode > liNone && aMode < liOther) Items[aMode].Unit = aNewUnit;
  return GetLceSystMultip(aMode);
}

// The number of display units in one internal unit. For 100 modules of 40 kWp in all, shown in
// kWp, it is 0.4: the quantity reads 100 * 0.4 = 40, and the LCE per module is divided by 0.4 to
// give the LCE per kWp.
double TCarbonBalance::GetLceSystMultip(tLceItem aMode) const {
  const tUnitIdent u = GetLceSystUnit(aMode);
  const ICarbonBalanceVCalculInfo* v = VCalculInfo;
  // Without modules or inverters the per-unit conversions have nothing to divide: the internal unit stands.
  switch (aMode) {
    case liModules: {
      const int n = v ? v->GetNModules() : 0;
      if (n <= 0) return 1;
      if (u == uim2) return v->GetModulesArea() / n;
      if (u == uikWp) return v->GetPNomPV() / n;
      return 1;
    }
    case liTransport1:
    case liTransport2:
      if (u == uimi) return 0.6213727366498067;
      if (u == uiNM) return 0.5399568034557236;
      return 1;
    case liInverters: {
      const int n = v ? v->GetNInverters() : 0;
      return u == uikWac && n > 0 ? v->GetPNomInvAC() / n : 1;
    }
    default: return 1;
  }
}

double TCarbonBalance::GetLceSystConvFact(tLceItem aMode) const {
  if (!CarbonHasConversion(aMode)) return 1.0;
  const TLceItemFields& f = Items[aMode];
  // With the estimate on, a country missing from the table gives 1.0, so the LCE then equals the
  // grey energy.
  return f.EstimateConvFactor ? CarbonGridEmission(f.ConvFactCountry, 1.0) : f.ConvFactor;
}

double TCarbonBalance::GetLceSystValue(tLceItem aMode) const {
  if (aMode == liNone) return 0;
  const double m = GetLceSystMultip(aMode);
  double v = aMode == liOther ? F_Other_LCE : Items[aMode].LCE;
  if (CarbonHasConversion(aMode) && Items[aMode].EstimateLce) v = Items[aMode].GreyEnergy * GetLceSystConvFact(aMode);
  // The factor can be 0, for instance with modules of no nominal power; the value per internal
  // unit is then returned instead of a division by zero.
  return m > 1e-12 ? v / m : v;
}

double TCarbonBalance::GetLceSystQuantity(tLceItem aMode) const {
  if (aMode == liNone) return 0;
  // The lump of liOther has no quantity of its own and counts once.
  return (aMode == liOther ? 1.0 : Items[aMode].Qty) * GetLceSystMultip(aMode);
}

// The display unit cancels out, as the value is divided by the factor and the quantity multiplied
// by it. Transports also take the load: 500 km at an LCE of 100 with 20 t give 100 * 500 * 20 =
// 1,000,000 g, in km as in miles.
double TCarbonBalance::GetLceSystSubtotal(tLceItem aMode) const {
  const double s = GetLceSystValue(aMode) * GetLceSystQuantity(aMode);
  return aMode == liTransport1 || aMode == liTransport2 ? s * F_Transport_Load : s;
}

double TCarbonBalance::GetDefaultQuantity(tLceItem aMode) const {
  const ICarbonBalanceVCalculInfo* v = VCalculInfo;
  if (v == nullptr) return 0;
  switch (aMode) {
    case liModules: return v->GetNModules();
    // In kg, the unit DefaultInit gives the supports: 200 modules need 2000 kg on fixed supports
    // and 10000 kg with tracking.
    case liSupports: return v->GetNModules() * (v->HasTracking() ? 50.0 : 10.0);
    case liInverters: return v->GetNInverters();
    default: return 0;
  }
}

double TCarbonBalance::GetDefaultLceValue(tLceItem aMode) const {
  const ICarbonBalanceVCalculInfo* v = VCalculInfo;
  switch (aMode) {
    case liModules: {
      const int n = v ? v->GetNModules() : 0;
      // Brought from the whole array down to one module, because the stored quantity counts
      // modules; without modules there is nothing to divide by.
      return n > 0 ? GetHiddenParamVal(pi_DefaultLceModules, 0) * 1000 * v->GetPNomPV() / n : 0.0;
    }
    case liTransport1: return GetHiddenParamVal(pi_DefaultLceTransport1, 0);
    case liTransport2: return GetHiddenParamVal(pi_DefaultLceTransport2, 0);
    case liSupports: return GetHiddenParamVal(pi_DefaultLceSupports_kg, 0) * 1000;
    case liConcrete:
      return (Items[liConcrete].Unit == uim3 ? GetHiddenParamVal(pi_DefaultLceConcrete_m3, 0)
                                             : GetHiddenParamVal(pi_DefaultLceConcrete_t, 0)) *
             1000;
    case liInverters: return GetHiddenParamVal(pi_DefaultLceInverters, 0) * 1000;
    case liCabling: return GetHiddenParamVal(pi_DefaultLceCabling, 0) * 1000;
    default: return 0;
  }
}

double TCarbonBalance::GetDefaultGreyEnergy(tLceItem aMode) const {
  const ICarbonBalanceVCalculInfo* v = VCalculInfo;
  switch (aMode) {
    case liModules: {
      const int n = v ? v->GetNModules() : 0;
      return n > 0 ? GetHiddenParamVal(pi_DefaultGreyEnModules, 0) * v->GetPNomPV() / n : 0.0;
    }
    case liSupports: return GetHiddenParamVal(pi_DefaultGreyEnSupports_kg, 0);
    case liInverters: return GetHiddenParamVal(pi_DefaultGreyEnInverters, 0);
    case liCabling: return GetHiddenParamVal(pi_DefaultGreyEnCabling, 0);
    default: return 0;
  }
}

// Gives the factor used while EstimateConvFactor is off; GetDefaultConvFactCountry names the
// country used while it is on. For supports, inverters and cabling both must refer to the same
// country.
double TCarbonBalance::GetDefaultConvFact(tLceItem aMode) const {
  switch (aMode) {
    case liModules: return GetHiddenParamVal(pi_DefaultConvFactModules, 0);
    case liSupports:
    case liInverters: return VCalculInfo ? CarbonGridEmission(VCalculInfo->GetSiteCountry(), 0.0) : 0.0;
    case liCabling: return CarbonGridEmission("Chile", 0.0);
    default: return 0;
  }
}

std::string TCarbonBalance::GetDefaultConvFactCountry(tLceItem aMode) const {
  switch (aMode) {
    case liModules: return "China";
    case liSupports:
    case liInverters: {
      const std::string c = VCalculInfo ? VCalculInfo->GetSiteCountry() : std::string();
      return Definitions().GridEmission.contains(c) ? c : std::string();
    }
    case liCabling: return "Chile";
    default: return {};
  }
}

double TCarbonBalance::GetSystemProduction(tUnitIdent aUnit) const {
  return VCalculInfo ? VCalculInfo->GetAnnualProduction(aUnit) : 0.0;
}

double TCarbonBalance::GetLCE_Grid() const {
  switch (LCE_Grid_Selection) {
    case lcegridEnergy_Mix: {
      const TEnergyMixSet &d = GetCurrent_LCE_Definitions(), &f = GetCurrent_Fractions();
      double s = 0;
      // Fractions are used as they stand and not scaled to a sum of 1: half at 800 and half at 20
      // give 410, but the same sources at 0.4 each give 328.
      for (size_t i = 0; i < d.Values.size(); ++i) s += d.Values[i] * f.Values[i];
      return s;
    }
    case lcegridCountry: return CarbonGridEmission(Key_CO2_Emission_Dict, 0.0);
    default: return Custom_LCE_Grid;
  }
}

double TCarbonBalance::GetLCE_System() const {
  switch (LCE_System_Selection) {
    case lcesysManual: return Custom_LCE_System;
    case lcesysDefault: return GetSystemProduction(uikWh) * 46 * SystemLifetime;
    case lcesysDetailed: {
      double s = 0;
      // Runs over consecutive enum values, so an item added between liModules and liOther is
      // summed without a change here.
      for (int m = liModules; m <= liOther; ++m) s += GetLceSystSubtotal(static_cast<tLceItem>(m));
      return s;
    }
    default: return 0;
  }
}

// The sum of a geometric series, one term for each year: with d = 0.1, two years give (1 - 0.81) /
// 0.1 = 1.9, which is 1 + 0.9. A degradation near zero would divide by zero, hence the plain
// number of years.
double TCarbonBalance::ProductionFactor(double aYears) const {
  const double d = AnnualDegradation;
  return d > 1e-9 ? (1 - std::pow(1 - d, aYears)) / d : aYears;
}

// The system's LCE counts in full from the start, so year 0 gives minus GetLCE_System() and the
// balance rises as production replaces grid energy.
double TCarbonBalance::GetCO2BalanceForYear(double aYear) const {
  return GetSystemProduction(uikWh) * ProductionFactor(aYear) * GetLCE_Grid() - GetLCE_System();
}

double TCarbonBalance::GetCO2Balance(tCO2BalanceMode aMode) const {
  const double b = GetCO2BalanceForYear(SystemLifetime);
  const double pnom = VCalculInfo ? VCalculInfo->GetPNomPV() : 0.0;
  double div = 1;
  switch (aMode) {
    case tCO2BalanceMode::absolut: return b;
    case tCO2BalanceMode::yearly: div = SystemLifetime; break;
    case tCO2BalanceMode::pnom: div = pnom; break;
    case tCO2BalanceMode::pnom_yearly: div = pnom * SystemLifetime; break;
  }
  // A zero lifetime or nominal power, as without a variant, gives 0 for the relative modes. The
  // absolute balance has already been returned above.
  return div > 1e-9 ? b / div : 0.0;
}

double TCarbonBalance::GetReplacedEmissions(tUnitIdent aUnit) const {
  const double g = GetSystemProduction(uikWh) * SystemLifetime * GetLCE_Grid();
  return g / TUnits::Mult(aUnit, vaNone, 14, 1.0);
}

tErrorRec TCarbonBalance::InputRangeError() const {
  tErrorRec rec;
  const auto out = [&](const char* aTag, double aValue, double aMin, double aMax) {
    if (aValue >= aMin && aValue <= aMax) return false;  // NaN is in no range
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", aValue);
    rec.SetError(efGEN_ValueOutOfRangeRead, {}, aTag, buf, RangeText(aMin, aMax));
    return true;
  };
  // The second check runs if the first passes, so rec names the first value out of range. The
  // degradation is tested as a fraction, 0.15 for 15 %.
  if (!out("System_Lifetime", SystemLifetime, 0, 100)) out("Annual_Degradation", AnnualDegradation, 0, 0.15);
  return rec;
}

}  // namespace tarvik
