#include "util/tags/enum_labels.h"

#include <algorithm>
#include <span>

#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/number_parse.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

constexpr tTextOptions kUp = toCapital;

// One label: the translated text of Key with Options, or Key itself when Translate is false.
struct TLabel {
  int Ordinal;
  std::string_view Key;
  tTextOptions Options = 0;
  bool Translate = true;
};

std::string LabelText(const TLabel& label) {
  return label.Translate ? T(label.Key, label.Options) : std::string(label.Key);
}

// The label of an ordinal in a table; the fallback label (when given) for ordinals not listed, else empty.
std::string LabelOf(std::span<const TLabel> table, int ordinal, const TLabel* fallback = nullptr) {
  for (const TLabel& label : table)
    if (label.Ordinal == ordinal) return LabelText(label);
  return fallback ? LabelText(*fallback) : std::string();
}

// Contained, case and surrounding blanks ignored.
bool Contains(std::string_view text, std::string_view part) { return SameStrOpt(part, text, 15); }
bool SameText(std::string_view a, std::string_view b) { return SameStrOpt(a, b, 7); }

constexpr TLabel kFieldTypeLabels[] = {
    {ftFixedPlane, "FixedTiltedPlane"},
    {ftMultiOrient, "SeveralOrient", kUp},
    {ftSeasonalTilt, "SeasonalTiltAdjustment"},
    {ftUnlimTracking, "UnlimTrackersHorizAxis", kUp},
    {ftTrackHorizNSAxis, "TrackingHorizAxisNS", kUp},
    {ftTrackTiltedAxis, "TrackingTiltedAxis", kUp},
    {ftTrackHorizAxis, "TrackingHorizAxisEW", kUp},
    {ftTrackVertAxis, "TrackingVerticalAxis", kUp},
    {ftTrackSunShield, "TrackingSunShields", kUp},
    {ftTrackTwoAxis, "TrackingTwoAxes", kUp},
    {ftTrackFrameNS, "TrackingTwoAxesFrameNS"},
    {ftTrackFrameEW, "TrackingTwoAxesFrameEW"},
    {ftSheds, "UnlimitedSheds", kUp},
    {ftSunShields, "UnlimitedSunShields", kUp},
};

constexpr TLabel kBattMainTechnoLabels[] = {
    {baAllTechno, "AllTechno", kUp}, {baLithium, "Lithium", kUp}, {baLeadAcid, "LeadAcid", kUp}, {baNiCd, "NiCd", kUp}};
constexpr TLabel kUndefinedUp{-1, "Undefined", kUp};

constexpr TLabel kBattCategoryLabels[] = {
    {bcCylCell, "CylCell", kUp},         {bcPouchCell, "PouchCell", kUp},     {bcPrismaticCell, "PrismaticCell", kUp},
    {bcBatteryModule, "BatteryModule", kUp}, {bcRackModule, "RackMountModule", kUp}, {bcRack, "Rack", kUp},
    {bcCabinet, "Cabinet", kUp},         {bcContainer, "Container", kUp},
};

constexpr TLabel kBattCylCellLabels[] = {
    {cr18650, "18650", 0, false}, {cr26650, "26650", 0, false}, {cr20700, "20700", 0, false}, {cr21700, "21700", 0, false}};

constexpr TLabel kConvertTypeLabels[] = {
    {cvMPPT, "MPPTconverter", kUp}, {cvDCDC, "FixedDCconverter", kUp}, {cvDirect, "DirectCoupling", kUp}};

constexpr TLabel kTypeRegulPmpLabels[] = {
    {rpNone, "ToBeDefined", kUp},
    {rpDirectCpl, "DirectCoupling", kUp},
    {rpBooster, "DirectWithBooster", kUp},
    {rpCascade, "DirectPumpsCascading", kUp},
    {rpReconfig, "ArrayReconfiguration", kUp},
    {rpMPPT_DCConv, "MPPT_DCconverter", kUp},
    {rpDC_DCConv, "FixedVDC_DCconverter", kUp},
    {rpDC_Cascade, "DCpumpsInCascade", kUp},
    {rpBatteryBuff, "BatteryBuffered", kUp},
    {rpMPPT_Batt, "MPPTconv_Battery", kUp},
    {rpMPPT_ACInv, "MPPT_ACinverter", kUp},
    {rpDC_ACInv, "FixedVDC_ACInverter", kUp},
    {rpDC_Batt_ACInv, "BatteryBufferedDC_AC", kUp},
    {rpMPPT_Batt_ACInv, "MPPTInv_Battery", kUp},
};

constexpr TLabel kPumpTypeLabels[] = {
    {ptCentrifugal, "Centrifugal", kUp},     {ptCentrMult, "CentrifugalMultistage", kUp},
    {ptPiston, "Piston", kUp},               {ptMembrane, "Membrane_Diaphragm", kUp},
    {ptRotatingDispl, "RotatingDisplacer", kUp}, {ptProgrCavity, "ProgressiveCavity", kUp},
};

constexpr TLabel kMotorTypeLabels[] = {
    {mtDC, "DCmotor", kUp},
    {mtDCBrushless, "DCmotorBrushless", kUp},
    {mtDCPermMagnet, "DCmotorPermanentMagnet", kUp},
    {mtACMono, "ACmotorMonophased", kUp},
    {mtACTri, "ACmotorTriphased", kUp},
    {mtASyncMono, "AsyncACmotorMonophased", kUp},
    {mtAsyncTri, "AsyncACmotorTriphased", kUp},
};

constexpr TLabel kPumpLayoutLabels[] = {{plSurface, "SurfacePump", kUp}, {plDeepWell, "DeepWellPump", kUp}};

constexpr TLabel kPumpModelLabels[] = {
    {pmHF_PFCurves_ParamU, "PmpModel_HF_PFCurves_ParamU", kUp},
    {pmHF_EFCurves_ParamU, "PmpModel_HF_EFCurves_ParamU", kUp},
    {pmFPCurves_ParamH, "PmpModel_FPCurves_ParamH", kUp},
    {pmFP_IUCurves_ParamH, "PmpModel_FP_IUCurves_ParamH", kUp},
    {pmFH_PHCurves_ParamU, "PmpModel_FH_PHCurves_ParamU", kUp},
    {pmFH_IHCurves_ParamU, "PmpModel_FH_IHCurves_ParamU", kUp},
    {pmFH_IH_IUCurves, "F_H + I_H + I_U curves", 0, false},
    {pmFH_IUCurves, "F_H + I_U curves", 0, false},
};

constexpr TLabel kPmpSystLayoutLabels[] = {
    {plsNone, "ToBeDefined", kUp},          {plWell, "DeepWellToStorage", kUp},
    {plLake, "LakeOrRiverToStorage", kUp},  {plCitern, "CiternToStorage", kUp},
    {plPressuris, "Pressurization", kUp},   {plClosed, "ClosedCircuit_circulation", kUp},
};

constexpr TLabel kGridStorageStrategyLabels[] = {
    {gsNoStorage, "NoStorage"},
    {gsSelfConsumption, "Selfconsumption"},
    {gsPeakShaving, "PeakShaving"},
    {gsWeakGrid, "WeakGridIslanding"},
    {gsGridOptimization, "GridManagementOpt"},
    {gsGridStabilization, "GridStabilization"},
    {gsBackUp, "Back-up for grid failures", 0, false},
    {gsLast, "Last", 0, false},
};

constexpr TLabel kChargingStrategyLabels[] = {
    {csNone, "NotDefined", kUp},
    {csPVAvailable, "WhenExcessSolarAvail"},
    {csPVaboveThresh, "AvailableOverGridLim"},
    {csMinHour, "FromASpecifiedHour"},
    {csMinMaxHour, "DuringSpecifiedPeriod"},
    {csLast, "Last", 0, false},
};

constexpr TLabel kDischargingStrategyLabels[] = {
    {dsnone, "NotDefined", kUp},
    {dsImmediate, "AsSoonAsPowerIsNeeded"},
    {dsAfterSunset, "AfterSunset"},
    {dsNight, "DuringNight"},
    {dsMinHour, "FromASpecifiedHour"},
    {dsMinMaxHour, "DuringSpecifiedPeriod"},
    {dsLoadGTPVavail, "WhenPVInsufficient"},
    {dsPVavailNull, "WhenNoPVProduction"},
    {dsGridOFF, "WhenTheGridIsOff"},
    {dsLast, "Last", 0, false},
};

constexpr TLabel kRegTechnolLabels[] = {
    {rtUndef, "Undefined", kUp},        {rtSerTrans, "SeriesTransistor", kUp}, {rtShuntTrans, "ShuntTransistor", kUp},
    {rtSerRelay, "SeriesRelay", kUp},   {rtMPPT_Conv, "MPPTconverter", kUp},   {rtDCDC_Conv, "DCDCConverter", kUp},
    {rtSimplified, "Simplified", kUp},  {rtSeries, "Series", kUp},             {rtShunt, "Shunt", kUp},
    {rtMPPT, "MPPT", kUp},              {rtDCDC, "DCDC", kUp},
};

constexpr TLabel kRegDisplayLabels[] = {
    {rdNone, "Undefined", kUp}, {rdNoDisp, "NoDisplay", kUp}, {rdLED, "LEDs", kUp}, {rdLCD, "LCD", kUp}};

constexpr TLabel kRegionLabels[] = {
    {rnAll, "AllCountries"},        {rnAfrica, "Africa"},           {rnAntarctica, "Antarctica"},
    {rnAustralia, "Australia"},     {rnAsia, "Asia"},               {rnEurope, "Europe1"},
    {rnNorth_America, "North_America"}, {rnSouth_America, "South_America"}, {rnPacific, "Pacific"},
};

// Date format fields: the fields, and how many of them (from the end) are time fields.
struct TDateFmtFieldsRow {
  TDateFmtType Format;
  std::array<int, 5> Fields;
  int NTimeFields;
};

constexpr TDateFmtFieldsRow kDateFmtFields[] = {
    {dfYY_MM_DD_hh, {1, 2, 3, 5}, 1},     {dfYY_DOY_hh, {1, 4, 5}, 1},          {dfYY_MM_DD_hhmm, {1, 2, 3, 8}, 1},
    {dfYY_DOY_hhmm, {1, 4, 8}, 1},        {dfYY_DOY_hh_mm, {1, 4, 5, 6}, 2},    {dfYY_MM_DD_hh_mm, {1, 2, 3, 5, 6}, 2},
    {dfMM_DD_hh_mm, {2, 3, 5, 6}, 2},     {dfDDxMMxYY_hhmm, {9, 8}, 1},         {dfMMxDDxYY_hhmm, {10, 8}, 1},
    {dfDDxMMxYY_hh_mm, {9, 5, 6}, 2},     {dfMMxDDxYY_hh_mm, {10, 5, 6}, 2},    {dfDDxMMxYYxhhxmm, {12}, 0},
    {dfMMxDDxYYxhhxmm, {13}, 0},          {dfYYxMMxDDxhhxmm, {19}, 0},          {dfYYMMDDxhhmm, {20}, 0},
    {dfYYxMMxDD_hhxmm, {11, 7}, 1},       {dfYYxMMxDD_hhmm, {11, 8}, 1},        {dfYYMMDD_hhxmm, {18, 7}, 1},
    {dfYYMMDD_hhmm, {18, 8}, 1},          {dfYYMMDD_hh_mm, {18, 5, 6}, 2},      {dfDailyF_hh_mm, {5, 6}, 2},
    {dfDailyF_hhmm, {8}, 1},              {dfDailyF_hhxmm, {7}, 1},
};

// Labels of date fields 8..20 (not translated).
constexpr std::string_view kDateFieldLiterals[] = {
    "hhmm", "DD_MM_YY", "MM_DD_YY", "YY_MM_DD", "DD_MM_YY_hh_mm", "MM_DD_YY_hh_mm", "",
    "Date / Hour", "DDMMYY", "MMDDYY", "YYMMDD", "YY_MM_DD_hh_mm", "YYMMDD / hhmm",
};
constexpr std::string_view kDateFieldKeys[] = {"Year", "Month", "Day", "DayOfYear", "Hour", "Minute"};

}  // namespace

std::string TNSubModShd::DisplayStr() const {
  std::string s;
  for (int32_t n : N) s += IntStr(n, 3);
  return s;
}

std::array<int, 5> DateFmtFields(TDateFmtType aFormat, bool aWithTime) {
  for (const TDateFmtFieldsRow& row : kDateFmtFields) {
    if (row.Format != aFormat) continue;
    std::array<int, 5> fields = row.Fields;
    if (!aWithTime) {
      int n = 0;
      while (n < 5 && fields[static_cast<size_t>(n)] != 0) ++n;
      for (int i = n - row.NTimeFields; i < n; ++i) fields[static_cast<size_t>(i)] = 0;
    }
    return fields;
  }
  return {};
}

std::string DateFieldText(int aField, bool aShort) {
  if (aField >= 1 && aField <= 6) return T(kDateFieldKeys[aField - 1], kUp);
  if (aField == 7) {
    if (aShort) return T("Hour_Short", kUp) + "/" + T("Minute_Short", kUp);
    return T("Hour", kUp) + " / " + T("Minute", kUp);
  }
  if (aField == 14) return T("Date", kUp);
  if (aField >= 8 && aField <= 20) return std::string(kDateFieldLiterals[aField - 8]);
  return {};
}

std::string DateFmtText(TDateFmtType aFormat) {
  if (aFormat == dfDummyHourlyFiles) return "*** Daily files with date in the filename :";
  std::string s;
  for (int field : DateFmtFields(aFormat, true)) {
    if (field == 0) continue;
    if (!s.empty()) s += " | ";
    s += DateFieldText(field, false);
  }
  return s;
}

std::string MeteoKindText(tMeteoKind value) {
  switch (value) {
    case mkNone: return T("NotDefined");
    case mkMonthAverage: return T("MonthlyAverages", kUp);
    case mkTMY: return "TMY, " + T("MultiYear");
    case mkSpecYear: return T("SpecificYear");
    case mkMeasured: return T("OwnMeasured");
  }
  return {};
}

std::string FieldTypeText(TFieldType value) {
  if (value == ftHeteroPlanes) return T("DoubleOrientation", kUp) + " " + T("Heterogeneous", 0x30000);
  return LabelOf(kFieldTypeLabels, value);
}

std::string BattMainTechnoText(TBattMainTechno value) { return LabelOf(kBattMainTechnoLabels, value, &kUndefinedUp); }

std::string BattTechnolText(TBattTechnol value) {
  std::string s = BattMainTechnoText(BattMainTechnoOf(value));
  // Sealing or chemistry.
  std::string sealing;
  switch (value) {
    case btPb_Sealed_Tub:
    case btPb_Sealed_Plates:
    case btPb_Sealed_Gel:
    case btPb_Sealed_AGM:
    case btPb_Sealed_Start: sealing = T("Sealed"); break;
    case btLead_Acid: sealing = T("GeneralTab"); break;
    case btLi_LTO: sealing = "LTO"; break;
    case btLi_LFP: sealing = "LFP"; break;
    case btLi_LYP: sealing = "LYP"; break;
    case btLi_LMO: sealing = "LMO"; break;
    case btLi_NMC: sealing = "NMC"; break;
    case btLi_LCO: sealing = "LCO"; break;
    case btLi_NCA: sealing = "NCA"; break;
    case btPb_Open_Tub:
    case btPb_Open_Plates:
    case btPb_Open_Start:
    case btNiCd_Open_Plates:
    case btNiCd_Open_Fiber: sealing = T("Vented"); break;
    default: break;
  }
  if (!sealing.empty()) s += ", " + sealing;
  std::string build;
  switch (value) {
    case btPb_Open_Start:
    case btPb_Sealed_Start: build = T("VehicleStarting"); break;
    case btNiCd_Open_Plates:
    case btPb_Open_Plates:
    case btPb_Sealed_Plates: build = T("Plates"); break;
    case btNiCd_Open_Fiber: build = T("FibersStructure"); break;
    case btPb_Sealed_AGM: build = "AGM"; break;
    case btPb_Open_Tub:
    case btPb_Sealed_Tub: build = T("Tubular"); break;
    case btPb_Sealed_Gel: build = "Gel"; break;
    default: break;
  }
  if (!build.empty()) s += ", " + build;
  return s;
}

std::string BattCategoryText(TBattCategory value) { return LabelOf(kBattCategoryLabels, value, &kUndefinedUp); }

std::string BattCylCellText(tBattCylCell value) { return LabelOf(kBattCylCellLabels, value, &kUndefinedUp); }

std::string ConvertTypeText(tConvertType value) { return LabelOf(kConvertTypeLabels, value); }

std::string TypeRegulPmpText(tTypeRegulPmp value) { return LabelOf(kTypeRegulPmpLabels, value); }

std::string PumpTypeText(TPumpType value) {
  if (value == ptPosDisp) return "*** " + T("PositiveDisplacement", kUp) + " ***";
  return LabelOf(kPumpTypeLabels, value);
}

std::string MotorTypeText(TMotorType value) { return LabelOf(kMotorTypeLabels, value); }

std::string PumpLayoutText(TPumpLayout value) { return LabelOf(kPumpLayoutLabels, value); }

std::string PumpModelText(TPumpModel value) { return LabelOf(kPumpModelLabels, value); }

std::string PmpSystLayoutText(TPmpSystLayout value) { return LabelOf(kPmpSystLayoutLabels, value); }

std::string GridStorageStrategyText(tGridStorageStrategy value) { return LabelOf(kGridStorageStrategyLabels, value); }

std::string ChargingStrategyText(tChargingStrategy value) { return LabelOf(kChargingStrategyLabels, value); }

std::string DischargingStrategyText(tDischargingStrategy value) {
  return LabelOf(kDischargingStrategyLabels, value);
}

std::string RegTechnolText(tRegTechnol value) {
  switch (value) {
    case rtuP_SerTrans: return T("uP", kUp) + " " + T("SeriesTransistor", kUp);
    case rtuP_ShuntTrans: return T("uP", kUp) + " " + T("ShuntTransistor", kUp);
    case rtuP_SerRelay: return T("uP", kUp) + " " + T("SeriesRelay", kUp);
    default: return LabelOf(kRegTechnolLabels, value);
  }
}

std::string RegDisplayText(tRegDisplay value) {
  switch (value) {
    case rdLED_Option: return T("LEDs", kUp) + " - " + T("Optional", kUp);
    case rdLCD_Option: return T("LCD", kUp) + " - " + T("Optional", kUp);
    default: return LabelOf(kRegDisplayLabels, value);
  }
}

std::string RegionText(tRegion value, tLanguage language) {
  for (const TLabel& label : kRegionLabels)
    if (label.Ordinal == value) return T(label.Key, 0, false, language);
  return {};
}

TBattMainTechno BattMainTechnoOf(TBattTechnol value) {
  if (value >= btPb_Open_Tub && value <= btLead_Acid) return baLeadAcid;
  if (value >= btLi_LTO && value <= btLi_NCA) return baLithium;
  if (value == btNiCd_Open_Plates || value == btNiCd_Open_Fiber) return baNiCd;
  return baNone;
}

int BattCategoryGroup(TBattCategory value) {
  switch (value) {
    case bcElement:
    case bcCylCell:
    case bcPouchCell:
    case bcPrismaticCell: return 1;
    case bcBatteryModule:
    case bcRackModule: return 2;
    case bcRack:
    case bcCabinet: return 3;
    case bcContainer: return 4;
    default: return 0;
  }
}

tModTechnol TechnolByName(std::string_view aTechnol, bool aExactOnly) {
  static constexpr std::string_view kLabels[] = {
      "None", "Si-mono", "Si-poly", "Si-EFG", "a-Si:H single", "a-Si:H tandem", "a-Si:H tripple", "uCSi-aSi:H",
      "CdTe", "CIS",  "CSG",     "HIT",     "GaAs",   "GaInP2/GaAs/Ge", "Organic", "Not Specified"};
  static_assert(std::size(kLabels) == mtNotSpec + 1);
  int result = 0;
  for (size_t i = 0; i < std::size(kLabels); ++i) {
    if (SameText(aTechnol, kLabels[i])) {
      result = static_cast<int>(i);
      break;
    }
  }
  if (result == 0 && !aExactOnly) {
    struct TKeyword {
      std::string_view Word;
      tModTechnol Technol;
    };
    static constexpr TKeyword kKeywords[] = {
        {"mono", mtSiMono},         {"poly", mtSiPoly},         {"ribbon", mtSiPoly},    {"efg", mtSiEFG},
        {"amorph", mtasiH_Single},  {"single", mtasiH_Single},  {"tandem", mtasiH_Tandem}, {"tripple", mtasiH_Tripple},
        {"triple", mtasiH_Tripple}, {"uCSi", mtuCSi_aSiH},      {"\xC2\xB5" "c-Si", mtuCSi_aSiH}, {"CdTe", mtCdTe},
        {"CIGS", mtCIS},            {"CSG", mtCSG},             {"AsGa", mtGaAs},        {"GaInP2", mtGaInP2GaAsGe},
    };
    for (const TKeyword& k : kKeywords) {
      if (Contains(aTechnol, k.Word)) {
        result = k.Technol;
        break;
      }
    }
  }
  if (result == 0) {
    ShowWarning("aTechnol = " + std::string(aTechnol) + "\r\nCompareStr = " + BoolStr(Contains(aTechnol, "amorph")),
                "TechnolByName");
    return mteNone;
  }
  return static_cast<tModTechnol>(result);
}

tModTechnol TechnolByShortName(std::string_view aTechnol) {
  if (SameText(aTechnol, "c-Si")) return mtSiMono;
  if (SameText(aTechnol, "mc-Si") || Contains(aTechnol, "EFG")) return mtSiPoly;
  if (Contains(aTechnol, "HIT")) return mtHIT;
  if (Contains(aTechnol, "CdTe")) return mtCdTe;
  if (Contains(aTechnol, "Si-Film")) return mtasiH_Single;
  if (Contains(aTechnol, "2-a-Si")) return mtasiH_Tandem;
  if (Contains(aTechnol, "3-a-Si")) return mtasiH_Tripple;
  return mteNone;
}

tRegTechnol RegTechnolFromText(std::string_view text) {
  const int ordinal = EnumTypeInfo<tRegTechnol>().Ordinal("rt" + std::string(text));
  if (ordinal > 0) {
    const auto found = static_cast<tRegTechnol>(ordinal);
    if (found == rtMPPT) return rtMPPT_Conv;
    if (found == rtDCDC) return rtDCDC_Conv;
    return found;
  }
  if (text.empty()) return rtNone;
  if (Contains(text, "MPPT")) return rtMPPT_Conv;
  if (Contains(text, "DCDC")) return rtDCDC_Conv;
  if (Contains(text, "Serie")) return rtSeries;
  if (Contains(text, "Shunt")) return rtShunt;
  ShowWarning("Read aRegTechnolStr = " + std::string(text) + "=\r\nNo interpretation ?", "RegTechnolByStrExt");
  return rtNone;
}

tRegDisplay RegDisplayFromText(std::string_view text) {
  const int ordinal = EnumTypeInfo<tRegDisplay>().Ordinal("rd" + std::string(text));
  if (ordinal > 0) return static_cast<tRegDisplay>(ordinal);
  if (text.empty()) return rdNone;
  tRegDisplay result = rdNone;
  if (Contains(text, "LCD"))
    result = rdLCD;
  else if (Contains(text, "LED"))
    result = rdLED;
  else if (Contains(text, "No"))
    result = rdNoDisp;
  if (Contains(text, "Option")) {
    if (result == rdLED) result = rdLED_Option;
    if (result == rdLCD) result = rdLCD_Option;
  }
  if (result == rdNone)
    ShowWarning("Read aRegDisplayStr = " + std::string(text) + "=\r\nNo interpretation !", "RegTechnolByStrExt");
  return result;
}

int YearBegFromStr(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ') s += c;
  if (s.empty()) return 0;
  if (s.find("OLD") != std::string::npos) return 1980;
  // A text without any digit names no year (rather than the year 2000).
  if (std::none_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
  const int year = ValLinStr(s, 1);
  if (year >= kDefaultDate.Year && year <= 99) return 1900 + year;
  if (year >= 0 && year < kDefaultDate.Year) return 2000 + year;
  return year;
}

int YearEndFromStr(std::string_view text) { return YearBegFromStr(text); }

// The year filter of the component lists (the filter the lists' keys are tested with, under the name their
// callers use). Two-digit years are read as the lists' own availability reads them, 32 to 99 as 19xx and 1 to 31
// as 20xx, not 80 to 99 / 1 to 79: a product that ended in "50" is no longer on the market, and a list and its
// filter giving one product two different years would show it as available in one place and not in the other.
bool AvailableInYearMode(int aFirstYear, int aLastYear, bool aFavorite, bool aSandia, TYearMode aMode, int aCurrentYear) {
  if (aMode == ymAll) return true;
  if (aMode == ymFavorite) return aFavorite;
  if (aFirstYear == 0 && aLastYear == 0) return true;
  auto fullYear = [](int y) { return (y >= 32 && y <= 99) ? 1900 + y : ((y >= 1 && y <= 31) ? 2000 + y : y); };
  const int first = fullYear(aFirstYear), last = fullYear(aLastYear);
  const int current = aCurrentYear != 0 ? aCurrentYear : 2000 + GetTDateNow().Year;
  switch (aMode) {
    case ymAvailable: return !(last != 0 && last < current);
    case ymAvLastyear: return !(last != 0 && last < current - 1);
    case ymSandiaDB: return aSandia;
    default: break;
  }
  if (aMode >= ymFrom2002 && aMode <= ymFrom2018) {
    const int from = 2002 + (aMode - ymFrom2002);
    return !(first != 0 && first < from);
  }
  return true;
}

}  // namespace tarvik
