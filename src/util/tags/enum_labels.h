#pragma once
// Labels of enumeration values for the user (translated texts), readers that recognise a value in free text,
// the date fields of the date formats, the component-list year filter and two small records.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/tags/enum_codes.h"

namespace tarvik {

// Sub-modules of a module in each of five shading states, the first being the unshaded state.
struct TNSubModShd {
  std::array<int32_t, 5> N{};

  bool IsEqual(const TNSubModShd& other) const { return N == other.N; }
  bool IsNotShaded() const { return N[1] < 1 && N[2] < 1 && N[3] < 1 && N[4] < 1; }
  int32_t NSubModTot() const { return N[0] + N[1] + N[2] + N[3] + N[4]; }
  int32_t NSubModShd() const { return N[1] + N[2] + N[3] + N[4]; }
  // The five counts, each right-aligned in three characters.
  std::string DisplayStr() const;
};

// A maximum-power plateau: its power, voltage range, nominal voltage and a power difference.
struct TPowerPlateau {
  double Pmpp = 0;
  double Vmin = 0;
  double VMax = 0;
  double VNom = 0;
  double PDiff = 0;
};

// ---- date formats ----
// Field numbers of a date format (0 for places without a field); fields marked as time fields only with aWithTime.
std::array<int, 5> DateFmtFields(TDateFmtType aFormat, bool aWithTime);
// The label of a date field 1..20 (empty for others); fields 1 to 7 and 14 are translated.
std::string DateFieldText(int aField, bool aShort);
// The labels of the format's fields (with time) joined by " | ".
std::string DateFmtText(TDateFmtType aFormat);

// ---- labels ----
std::string MeteoKindText(tMeteoKind value);
std::string FieldTypeText(TFieldType value);
std::string BattMainTechnoText(TBattMainTechno value);
std::string BattTechnolText(TBattTechnol value);
std::string BattCategoryText(TBattCategory value);
std::string BattCylCellText(tBattCylCell value);
std::string ConvertTypeText(tConvertType value);
std::string TypeRegulPmpText(tTypeRegulPmp value);
std::string PumpTypeText(TPumpType value);
std::string MotorTypeText(TMotorType value);
std::string PumpLayoutText(TPumpLayout value);
std::string PumpModelText(TPumpModel value);
std::string PmpSystLayoutText(TPmpSystLayout value);
std::string GridStorageStrategyText(tGridStorageStrategy value);
std::string ChargingStrategyText(tChargingStrategy value);
std::string DischargingStrategyText(tDischargingStrategy value);
std::string RegTechnolText(tRegTechnol value);
std::string RegDisplayText(tRegDisplay value);
// In the given language (lgNone: the calling thread's current language).
std::string RegionText(tRegion value, tLanguage language = lgNone);

// ---- classifiers and readers ----
TBattMainTechno BattMainTechnoOf(TBattTechnol value);
// 1 cells, 2 modules, 3 racks and cabinets, 4 containers, 0 otherwise.
int BattCategoryGroup(TBattCategory value);
// The module technology named by a label ("Si-poly"); unless aExactOnly, keywords in the text ("mono" ...).
tModTechnol TechnolByName(std::string_view aTechnol, bool aExactOnly);
// The module technology from the short codes of outside module databases ("c-Si", "mc-Si" ...).
tModTechnol TechnolByShortName(std::string_view aTechnol);
tRegTechnol RegTechnolFromText(std::string_view text);
tRegDisplay RegDisplayFromText(std::string_view text);
// A four-digit year from a text ("OLD" 1980, "05" 2005, "95" 1995), or 0 for an empty text or one without digits.
int YearBegFromStr(std::string_view text);
int YearEndFromStr(std::string_view text);
// Whether a component with these years of availability passes the year filter (two-digit years: 32 to 99 are
// 19xx, 1 to 31 are 20xx). aCurrentYear 0 takes today's.
bool AvailableInYearMode(int aFirstYear, int aLastYear, bool aFavorite, bool aSandia, TYearMode aMode,
                     int aCurrentYear = 0);

}  // namespace tarvik
