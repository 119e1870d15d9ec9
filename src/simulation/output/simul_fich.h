#pragma once
// The definition of the optional text file that a simulation writes: which variables, in which column order and
// units, per hour, day or month, with separated or fixed-width fields, the layout of its date columns and its
// decimal separator. A variant owns at most one; it may also be kept alone as a template (".SFI").
//
// Bits of the inherited Calcul set: bit 0 the output is on, bit 1 silent (no message when the file is complete,
// set for batch runs). Both are cleared when a file is closed, so that the output has to be switched on again for
// each run; the variant has its own output flag, and a file is written only when both are on.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/obj_pv.h"
#include "simvars/var_ident.h"
#include "util/text/units.h"

namespace tarvik {

class TCSVTable;
class TOpaqueBlock;
class TVarSimulList;

inline constexpr uint32_t kSimulFichOutputOn = 1u << 0;
inline constexpr uint32_t kSimulFichSilent = 1u << 1;

// Field layouts (ASCIIFmt).
inline constexpr uint8_t kSimulFichSeparated = 1;
inline constexpr uint8_t kSimulFichFixedWidth = 2;

// Date columns (DatesFmt): 1 "dd/mm/yy hh:nn", 2 "mm/dd/yy hh:nn", 3 month, day and hour columns, 4 day of the year
// and hour columns.
inline constexpr uint8_t kDatesDayFirst = 1;
inline constexpr uint8_t kDatesMonthFirst = 2;
inline constexpr uint8_t kDatesMonthDayHour = 3;
inline constexpr uint8_t kDatesDayOfYear = 4;

class TSimulFich : public TObjPV {
 public:
  // Output on, the user's list separator (';' when none) and decimal character ('.' when none), 6-character
  // columns, separated fields, day-first dates, hourly lines, the preferred units of GlobalUnits (kWh, W/m2, m3/h,
  // metres of water without it), folder "UserHourly" of the data folder, the default file name, and under a
  // variant the variables last chosen (the preferences).
  explicit TSimulFich(TObjPV* aParent = nullptr, std::string_view aDataPath = {});
  ~TSimulFich() override;

  std::string_view ClassName() const override { return "TSimulFich"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void CopyInst(const TObjPV& source) override;
  // Stored form after the common object tags: "FileNameWr", "VarIdentWr" (with "vi"), "Units" (four names without
  // "ui": energy, irradiation, flow rate, head), "TypeValW", "Separator" (a space stored as the character 31),
  // "DecimalSep", "NCarCol", "ASCIIFmt", "DatesFmt"; the block ends with "End of TSimulFich" (an older end line
  // "End of PVObject ..." is read too). Writing also keeps the variable list in the preferences.
  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  int Write(TDOSStr& stream) override;
  // The older untagged forms: the file name, a binary record of the layout, then five legacy variable numbers (up
  // to 3.3.9) or a text line of the four unit names and the variable names.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  bool UsesHourlyFile() const { return (Calcul & kSimulFichOutputOn) != 0; }
  bool IsSilent() const { return (Calcul & kSimulFichSilent) != 0; }
  void SetOutputOn(bool aOn);
  void SetSilent(bool aSilent);
  // Clears the output and silent bits (after a file was closed or could not be made).
  void ClearOutputBits() { Calcul &= ~(kSimulFichOutputOn | kSimulFichSilent); }

  // The file's folder joined with its name.
  std::string FilePath() const;
  // The table of the stored values of the list: the date columns and the columns of the definition's variables
  // that the list holds, each headed by three cells (name, unit, empty); a monthly table ends with the yearly
  // totals. The fixed-width layout pads values and headers to the larger of its width and 7.
  TCSVTable GetResultTable(TVarSimulList& aList) const;
  // The separator text of the lines: the separator for separated fields, one space for fixed-width fields.
  std::string SeparatorText() const;

  // The default file name: "Hourly_Results.CSV" without a project file; otherwise the project's file name without
  // folder and extension, "_", the variant file's extension without its dot and "_HourlyRes_0.CSV", the character
  // before the dot stepped ("0".."9", "A".."Z") until the name is free in the output folder; ".DAT" for fixed-width
  // fields.
  std::string NomFichWRDefault(std::string_view aProjectFile, std::string_view aVariantFile) const;
  // The same for the parent variant and its project ("Hourly_Results.CSV" when the parent is no variant).
  std::string NomFichWRDefault() const;

  // The parent is a variant whose variable list holds v.
  bool ExistVariable(TVarIdent v) const;
  // The variable list from and to the preference "ResultFileVal" (section "Last used"): names without "vi", each
  // followed by ";"; reading keeps, in the text's order, the variables the parent variant has.
  void GetVariablesFromInitVar();
  void SetVariablesToInitVar() const;

  // The preference text (names without "vi", each followed by ";") into VarIdentWr, keeping only the variables that
  // the list holds (all when no list is given); an empty text empties the list.
  void GetVariablesFromText(std::string_view aText, const TVarSimulList* aList);
  // VarIdentWr as preference text.
  std::string VariablesText() const;

  std::string NomFichWr;
  std::string NomChemin;  // not stored
  TVarIdentSet VarIdentWr;
  tUnitIdent UnitWE = uikWh;
  tUnitIdent UnitWR = uiW_m2;
  tUnitIdent UnitWF = uim3_h;
  tUnitIdent UnitWH = uimeterW;
  char16_t Separateur = u';';
  uint8_t NCarCol = 6;
  uint8_t ASCIIFmt = kSimulFichSeparated;
  uint8_t DatesFmt = kDatesDayFirst;
  tVarAcc TypeValW = vaHour;
  char16_t DecimalSep = u'.';

 private:
  std::array<std::string, 4> fUnitNames;  // the four units as stored
};

// The definition as a variant keeps it, its block "PVObject_SimulFich" read into bDef. The folder is bDef's as it
// was (it is not stored): the caller sets the output folder. An empty block leaves bDef as it was.
tErrorRec ReadSimulFichBlock(const TOpaqueBlock& aBlock, TSimulFich& bDef);
// The definition written as that block, its header at aIndent.
void WriteSimulFichBlock(TSimulFich& aDef, TOpaqueBlock& bBlock, int aIndent);

// Registers TSimulFich with the object factory (kind pvSimulFile), so that layers below this one can read an
// output-file definition embedded in their files.
bool RegisterSimulFichClass();

}  // namespace tarvik
