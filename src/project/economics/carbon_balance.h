#pragma once
// The lifecycle carbon balance of a variant: over the system's lifetime, the CO2 the grid would have emitted to
// produce the energy the system delivers (replaced emissions) against the CO2 emitted over the life cycle of the
// system itself (its LCE, from one lump value, 46 g per kWh produced, or item by item). Carbon amounts in gCO2,
// energies in kWh, grid LCE in gCO2/kWh.
//
// Three program-wide tables (grid emission by country, LCE of the energy kinds, energy-mix fractions by country)
// are read once from "CarbonBalance_Definitions.txt" of the read-only data folder.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/objects/obj_pv.h"
#include "project/variant/carbon_balance_info.h"
#include "util/core/error_rec.h"
#include "util/core/version_number.h"
#include "util/tags/opaque_block.h"
#include "util/text/units.h"

namespace tarvik {

enum tLCE_Grid_Selection : uint8_t { lcegridNone, lcegridManual, lcegridCountry, lcegridEnergy_Mix };
enum tLCE_System_Selection : uint8_t { lcesysNone, lcesysManual, lcesysDefault, lcesysDetailed };
enum tLceItem : uint8_t {
  liNone,
  liModules,
  liTransport1,
  liTransport2,
  liSupports,
  liConcrete,
  liInverters,
  liCabling,
  liMaintenance,
  liDismantling,
  liOther
};
enum class tCO2BalanceMode : uint8_t { absolut, yearly, pnom, pnom_yearly };

// One value per energy kind: LCE definitions (gCO2 per kWh of each kind) or fractions of a country's electricity.
class TEnergyMixSet {
 public:
  static constexpr int kCount = 11;
  static const std::array<std::string_view, kCount>& Names();  // "Oil" ... "Coal"
  std::array<double, kCount> Values{};
  void Copy(const TEnergyMixSet& aSource) { Values = aSource.Values; }
  bool IsEqual(const TEnergyMixSet& aRef) const;
  double Sum() const;
};

struct TCarbonDefinitions {
  std::map<std::string, double> GridEmission;  // country -> gCO2/kWh
  std::map<std::string, TEnergyMixSet> LceDefinitions;
  std::map<std::string, TEnergyMixSet> Fractions;  // country -> fractions 0..1
};

// Reads the definitions' text (field pairs, see data/README.md); a section without its end, or a name twice in a
// section, stops the reading with an error naming aFileName. What was read before stays in bDefs.
tErrorRec ParseCarbonDefinitions(std::string_view aText, const std::string& aFileName, TCarbonDefinitions& bDefs);
// Same, from a stream standing at the start of the definitions.
tErrorRec ParseCarbonDefinitions(TDOSStr& S, const std::string& aFileName, TCarbonDefinitions& bDefs);

// One item of the detailed system LCE: its stored quantity, display unit, grey energy, LCE per internal unit,
// estimate flags, conversion factor and country. The items' fields (F_Modules_Qty, F_Supports_LCE ... in the
// stored tags' words) are held as one record per item in Items, indexed by the item, so that the tags, the copy,
// the comparison and the dialog walk the ten items in one loop; the stored tag names stay those of each field.
struct TLceItemFields {
  double Qty = 0;
  tUnitIdent Unit = uiNone;
  double GreyEnergy = 0, LCE = 0;
  bool EstimateLce = false;
  double ConvFactor = 0;
  bool EstimateConvFactor = false;
  std::string ConvFactCountry;
};

class TCarbonBalance {
 public:
  explicit TCarbonBalance(const ICarbonBalanceVCalculInfo* aVCalculInfo = nullptr);

  // The program-wide tables: ReadDefinitions reads them once (later calls return the first result); without a
  // file the tables stay empty and every choice that needs them falls back (manual grid LCE, custom sets, 1.0).
  static tErrorRec ReadDefinitions(const std::string& aDataROPath);
  static const TCarbonDefinitions& Definitions();
  // Tests and tools set the tables by hand.
  static void SetDefinitions(TCarbonDefinitions aDefs);
  static std::vector<std::string> LCE_DefKeys();
  static std::vector<std::string> FractionKeys();

  void DefaultInit();

  void Set_CO2_Emission(const std::string& aCountry);
  void Set_LCE_Definitions(const std::string& aKey) { Key_LCE_Definitions_Dict = aKey; }
  void Set_Fractions(const std::string& aCountry) { Key_Fractions_Dict = aCountry; }
  const TEnergyMixSet& GetCurrent_LCE_Definitions() const;
  const TEnergyMixSet& GetCurrent_Fractions() const;
  bool CheckIfCustomLceDefinitions() const { return &GetCurrent_LCE_Definitions() == &Custom_LCE_Definitions; }
  bool CheckIfCustomFractions() const { return &GetCurrent_Fractions() == &Custom_Fractions; }
  double GetSumFractions() const { return GetCurrent_Fractions().Sum(); }

  // The units the user may choose for an item, its default first (none for liNone and liOther).
  static std::vector<tUnitIdent> UnitList(tLceItem aMode);
  // Item by item; aMode liModules .. liOther.
  tUnitIdent GetLceSystUnit(tLceItem aMode) const;
  double SetLceSystUnit(tLceItem aMode, tUnitIdent aNewUnit);
  double GetLceSystMultip(tLceItem aMode) const;
  double GetLceSystQuantity(tLceItem aMode) const;
  double GetLceSystValue(tLceItem aMode) const;
  double GetLceSystConvFact(tLceItem aMode) const;
  double GetLceSystSubtotal(tLceItem aMode) const;
  double GetDefaultQuantity(tLceItem aMode) const;
  double GetDefaultLceValue(tLceItem aMode) const;
  double GetDefaultGreyEnergy(tLceItem aMode) const;
  double GetDefaultConvFact(tLceItem aMode) const;
  std::string GetDefaultConvFactCountry(tLceItem aMode) const;

  double GetSystemProduction(tUnitIdent aUnit) const;  // kWh a year by default
  double GetLCE_Grid() const;                          // gCO2/kWh
  double GetLCE_System() const;                        // gCO2
  // The production over Y years with the yearly degradation: (1 - (1 - d)^Y) / d, Y without degradation.
  double ProductionFactor(double aYears) const;
  double GetCO2BalanceForYear(double aYear) const;  // gCO2
  double GetCO2Balance(tCO2BalanceMode aMode) const;
  double GetReplacedEmissions(tUnitIdent aUnit) const;

  // The stored form: the block "PVObject_CarbonBalance=pvCarbonBalance" of the variant file, tagged or in the
  // older field-pair layout. Lines it does not read (the base object's tags, tags of later versions) are kept
  // and written back; the user's own sets are written with their values inside their nested blocks, so that
  // they survive a save.
  tErrorRec FromBlock(const TOpaqueBlock& aBlock);
  // The lifetime (0..100 years) or the yearly degradation (0..15 %) outside the range of the dialog's edits,
  // named by its stored tag (efGEN_ValueOutOfRangeRead); empty when both are in range.
  tErrorRec InputRangeError() const;
  TOpaqueBlock ToBlock(int aIndent) const;
  void CopyInst(const TCarbonBalance& aSource);
  bool IsEqual(const TCarbonBalance& aRef) const;

  const ICarbonBalanceVCalculInfo* VCalculInfo = nullptr;
  double Custom_LCE_Grid = 0, Custom_LCE_System = 0;
  double SystemLifetime = 30, AnnualDegradation = 0.01;
  tLCE_Grid_Selection LCE_Grid_Selection = lcegridNone;
  tLCE_System_Selection LCE_System_Selection = lcesysNone;
  std::vector<std::string> LCE_Grid_Comment, LCE_System_Comment;
  TEnergyMixSet Custom_LCE_Definitions, Custom_Fractions;
  std::vector<std::string> LCE_Definitions_Comment, LCE_Fractions_Comment;
  // Items: liModules (its conversion fields are the cells'), transports, supports, concrete, inverters, cabling,
  // maintenance, dismantling; index by tLceItem.
  std::array<TLceItemFields, 11> Items{};
  double F_Transport_Load = 0;  // tonnes, both transports
  double F_Other_LCE = 0;       // gCO2, one lump
  std::string Key_LCE_Definitions_Dict, Key_Fractions_Dict, Key_CO2_Emission_Dict;
  bool PrintInReport = true;
  // The common tags of the stored object, written first in its block: "Comment", "Version" (read from the block;
  // the running program's is written), "ParObj1", "ParObj2" and "Flags".
  std::string ObjComment;
  TVersion ObjVersion{};
  int32_t ParObj1 = 0, ParObj2 = 0;
  uint32_t ObjFlags = 0;

 private:
  std::vector<std::string> fKeptLines;  // lines of the block not read, in their order
  bool fKeptEndTags = false;
};

// The carbon balance as an object of its own kind, so that a database list of that kind creates an empty one and
// reads one from its file. The balance stays a plain value held by its variant (copied and compared whole, written
// as one block of the variant's file); this object carries it with the common part every stored object has, and
// reads and writes the same block the variant's file holds. Created without a variant: the defaults a variant
// gives (country, quantities) are those of no variant.
class TCarbonBalanceObj : public TObjPV {
 public:
  TCarbonBalanceObj();
  std::string_view ClassName() const override { return "TCarbonBalance"; }
  // The block "PVObject_<name>=pvCarbonBalance" up to its end line: the common tags (comment, version, flags) into
  // the object, the whole block into Balance. Any other first line is read as every object reads it (the end of
  // an enclosing list, another kind, an older form), with the same results.
  tErrorRec Read(TDOSStr& stream) override;
  // Balance's block at the object's indentation, with the object's comment, parameters and flags as its common
  // tags. Returns the bytes written.
  int Write(TDOSStr& stream) override;

  TCarbonBalance Balance;
};
// Registers TCarbonBalanceObj for pvCarbonBalance. Returns true (for static use).
bool RegisterCarbonBalanceClass();

}  // namespace tarvik
