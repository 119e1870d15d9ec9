#pragma once
// Batch simulation parameters: the input parameters that a batch file or a result export can name, each with its
// column titles, value type and legacy index (one table, par_simul.def), one parameter with its current value
// (TParSimul) and the set of all parameters (TParSimulList) with the title and value lines of the CSV files.
//
// A batch file names its parameters by column titles (two title lines, a unit line); a saved batch definition
// names them by identifier without "pi" ("Tilt"). Values come from a batch line (SetValueFromString) or from a
// variant (TVariantContext::GetParSimul), each time after ResetValue.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "util/core/error_rec.h"
#include "util/core/value.h"
#include "util/text/enum_info.h"
#include "util/text/date_type.h"
#include "util/text/units.h"

namespace tarvik {

class TTaggedObject;

enum tParIdent : uint8_t {
  piNone,
#define TARVIK_PAR_IDENT(name, ...) name,
#include "simvars/par_simul.def"
#undef TARVIK_PAR_IDENT
  piLast,
};
inline constexpr int kParIdentCount = static_cast<int>(piLast) + 1;
// The description of the identifiers (full names, "piTilt"), by which stored dictionaries name their keys.
inline constexpr std::string_view kParIdentNameList = "piNone,"
#define TARVIK_PAR_IDENT(name, ...) #name ","
#include "simvars/par_simul.def"
#undef TARVIK_PAR_IDENT
                                                      "piLast";
TARVIK_ENUM_INFO(tParIdent, "pi", "", kParIdentNameList)
inline constexpr tParIdent kFirstParIdent = static_cast<tParIdent>(piNone + 1);
inline constexpr tParIdent kLastParIdent = static_cast<tParIdent>(piLast - 1);  // piWinOffPeakCons

// Scoped: the pump types already own the unscoped names ptNone and ptLast.
enum class TParType : uint8_t { ptNone, ptGroup, ptBool, ptInteger, ptReal, ptAngle, ptDate, ptString, ptLast };

// The factor from degrees to radians of angle values read from text (deliberately this rounded constant).
inline constexpr double kParAngleFactor = 0.01745329;

// The value name without "pi"; empty for piNone and piLast.
std::string ParIdentToStr(tParIdent aParIdent);
// The parameter whose name is "pi" + the text (case ignored); piNone when none.
tParIdent StrToParIdent(std::string_view aText);
// The type name without "pt"; empty for TParType::ptNone.
std::string ParTypeToStr(TParType aParType);
// The type whose name is "pt" + the text (case ignored); TParType::ptNone when none.
TParType StrToParType(std::string_view aText);
// The definition text "index;flag;export;type;title 1;title 2;title 3"; empty for piNone and piLast.
std::string_view ParDefinition(tParIdent aParIdent);
// The physical unit of the parameter (uiNone when it has none).
tUnitIdent ParIdentUnit(tParIdent aParIdent);
// Whether the parameter can change the irradiance the collector plane receives over the meteo hours: the site, the
// meteo data, the project, and every parameter of the orientation group (plane, sheds, trackers, ground). Runs that
// set none of them see the same plane irradiance as their variant.
bool ParMovesPlaneIrradiance(tParIdent aParIdent);

// The all-zero date of value fields never set.
inline constexpr TDate kZeroDate{0, 0, 0, 0, 0, 0};

class TParSimul {
 public:
  explicit TParSimul(tParIdent aParIdent);

  // The definition fields from ParDefinition; always true.
  bool SetDefinitions();
  void ResetValue();
  // The value as text by type: "Y"/"N", the integer, the real with 2 decimals, the angle in degrees with 1
  // decimal, the date "dd/mm/yy hh:nn", the text; empty for groups.
  std::string ValueGlobStr() const;
  // Resets, then reads the value of the parameter's type from the trimmed text. A text that is no number gives
  // efGEN_InvalidNumericFormat naming the parameter and the text, the value staying 0; "N/A" gives the undefined
  // value -9999 without an error (an angle stays -9999: the marker is never scaled to radians).
  tErrorRec SetValueFromString(std::string_view aValueStr);
  // The value as a batch line or a scan writes it (angles in degrees, shares in %) against the parameter's range:
  // efGEN_ValueOutOfRangeRead naming the parameter and aText when outside (or not a number). Integer, real and
  // angle parameters only; the others pass.
  tErrorRec CheckRange(double aAsWritten, std::string_view aText) const;
  // The value from a generic value (angles in radians); a value of another kind leaves the field unchanged.
  tErrorRec SetValue(const TValue& aValue);
  tErrorRec SetDate(const TDate& aDate);
  // Boolean, integer, real (real and angle parameters, radians), text; the integer 0 for dates and groups.
  TValue GetValue() const;
  // ValueDate for a date parameter, the all-zero date otherwise.
  TDate GetDate() const;
  // Bit 0: the five-line developer text; bit 2 (wins): the one-line form.
  std::string DisplayStr(int aOptions) const;

  tParIdent ParIdent = piNone;
  TParType ParType = TParType::ptNone;
  int32_t OldIndex = 0;
  uint8_t ExportEnabled = 0;
  bool UsedInBatch = false;
  std::string TitreCol1, TitreCol2, TitreCol3;
  std::string CheckBLabel;
  bool ValueBool = false;
  int32_t ValueInt = 0;
  double ValueReal = 0;
  double ValueAngle = 0;  // radians
  TDate ValueDate = kZeroDate;
  std::string ValueString;
};

// A list of parameter names (without "pi"), each with the identifier it stands for: the entries and objects of
// the batch tool's string lists.
using TParNameList = std::vector<std::pair<std::string, tParIdent>>;

class TParSimulList {
 public:
  // aParent is not kept.
  explicit TParSimulList(const void* aParent = nullptr);

  // Empties the list, then one new parameter per identifier from piSimulCond to piWinOffPeakCons.
  void FillList();
  // The (identifier, parameter) pairs, in identifier order.
  std::vector<std::pair<tParIdent, TParSimul*>> GetEnumerator() const;
  bool Contains(tParIdent aParIdent) const;
  // Null when absent (piNone, piLast).
  TParSimul* GetParSimul(tParIdent aParIdent) const;
  TParSimul* ParSimulByOldIndex(int32_t aOldIndex) const;
  // The parameter of two column titles (case and surrounding blanks ignored); null for an empty first title.
  TParSimul* ParSimulByTitlesCol(std::string_view aTitle1, std::string_view aTitle2) const;
  // The 1-based column of the parameter in two title lines separated by ';', 0 when absent.
  int GetNoColByParident(tParIdent aParIdent, std::string_view aTitle1, std::string_view aTitle2) const;
  // Each parameter's UsedInBatch := it is the object of one of the entries; nothing for null.
  void SetUsedInBatchValues(const TParNameList* aParamsList);
  // Flags the parameters named by the ';' fields up to the first empty one; bParamsList (when given) is cleared
  // and receives them. Always 0.
  int SetUsedInBatchList(std::string_view aParamListCSV, TParNameList* bParamsList);
  // The used parameters' names each followed by ";", Comment always last and always present.
  std::string GetUsedInBatch(TParNameList* bParamsList) const;
  // The first title line; SecLine and UnitsLine receive the second and third. Every field is followed by aSepar.
  std::string ParamTitlesLine(const TParNameList& aParamsList, std::string& SecLine, std::string& UnitsLine,
                              char aSepar) const;
  // The value line of a variant (each value filled by the variant's GetParSimul); empty when aVCalcul is no
  // calculation variant.
  std::string ParamValuesLine(const TTaggedObject* aVCalcul, const TParNameList& aParamsList, char aSepar) const;
  // Bit 0: the used parameters; bit 8 (wins): the properties of aParident.
  std::string DisplayStr(int aOptions, tParIdent aParident) const;

 private:
  std::array<std::unique_ptr<TParSimul>, kParIdentCount> fParIdentDict;
};

}  // namespace tarvik
