/*
 * Lays out and fills two cell tables for the report, one of monthly figures and one of hourly or
 * power-class figures. Each constructor fixes the column and row counts from the object's kind,
 * then calls SetupCadres, which sizes columns and rules from those counts; Paint later writes the
 * texts into the same grid, so counts, widths and cell positions must change together. The monthly
 * table reads its object directly and picks the unit while painting, through NeedsTableUnit and
 * NeedsTableValue. The daily table prepares a private copy and its unit at construction.
 * AttachValueTable hands a finished table to a report block.
 */
#include "project/report_tables/value_tables.h"

#include <algorithm>
#include <string>
#include <vector>

#include "components/pv_module/iam.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/bifacial/bifacial.h"
#include "project/needs/user_needs.h"
#include "project/needs/water_use.h"
#include "project/project/project.h"
#include "project/system/system.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/numeric.h"

namespace tarvik {

namespace {

constexpr int kValueTableWidth = 690, kValueTableHeight = 120;
// Bit 1 is the one the overrides below test before they set their own widths and rules; the whole
// word then goes on to TTableau.
constexpr int kSetupAll = 1 | 2 | 4;

// The incidence-angle profile of a sub-array, or null.
const TProfile* SubArrayProfile(const TObjPV* aObj) {
  const auto* s = dynamic_cast<const TSubArray*>(aObj);
  return s != nullptr && s->IAM ? s->IAM->IAMProfile.get() : nullptr;
}

void SetRule(std::vector<TCellule>& bRows, int aRow, int aWidth) {
  // Rows are numbered from 1, and a row outside the list is ignored, so callers may ask for the
  // rule under the last row without checking that it exists.
  if (aRow >= 1 && aRow < static_cast<int>(bRows.size())) bRows[static_cast<size_t>(aRow)].Cadre = aWidth;
}

// Value i of series aSerie of the needs' hourly values (0 beyond the series).
double SeriesValue(const TUserNeeds& n, int aSerie, size_t i) {
  const std::vector<double>* s = n.ValHoraire.Series(aSerie);
  return s != nullptr && i < s->size() ? (*s)[i] : 0.0;
}

// The label of a series of a daily-profile or probability load, by its modulation.
std::string SerieLabel(const TUserNeeds& n, int aSerie) {
  // Yearly and monthly modulations have one label whatever the series number; in the weekly one,
  // series 1 is the working days and any other number the weekend.
  switch (n.UsesModul) {
    case umYearly:
    case umMonthly: return T(n.LoadType == ltProbability ? "Probability" : "HourlyLoad", toCapital);
    case umSeasonal: return SeasonName(aSerie);
    case umWeekly: return T(aSerie == 1 ? "WorkingDays" : "WeekEnd", toCapital);
    default: return {};
  }
}

}  // namespace

void AttachValueTable(TReportBlockContent& b, std::shared_ptr<TTableau> aTable, std::shared_ptr<const void> aSource) {
  // A slot already present keeps its scale, aspect and margin; the table and its source are
  // replaced in either case.
  if (!b.Image) {
    TReportImageSlot slot;
    slot.Scale = 1;
    slot.AspectRatio = -1;
    slot.ColumnsInParent = 99;
    slot.MarginMm = -1;
    b.Image = std::move(slot);
  }
  b.Image->CellTable = std::move(aTable);
  b.Image->CellTableSource = std::move(aSource);
}

// The unit of the monthly needs' table. Water needs: the day form of the pumped-volume unit. Energy loads given
// as powers or shares are shown in kWh, then a thousand times larger while the largest month passes 1000; each
// step also divides the running maximum by 1000, so that a second step takes more than 10^9 kWh. The unit is the
// table's alone: printing leaves the needs' own unit (the one the needs dialog shows and stores) as the user set it.
tUnitIdent NeedsMonthUnit(const TUserNeeds& n, bool aWater) {
  if (aWater)
    return TUnits::UnitDay(GlobalUnits != nullptr ? GlobalUnits->VolPmpUnit : uim3_day);
  tUnitIdent unit = n.UnitIdCh;
  // The range test relies on the declaration order of the load types; a type outside it keeps the
  // needs' own unit.
  if (n.LoadType < ltMonthly || n.LoadType > ltHourlyFile) return unit;
  if (unit == uiPCent || unit == uiMJ_d || unit == uiW || unit == uikW || unit == uiMW) unit = uikWh;
  double d = n.MaxValMens;
  // With a largest month of 5000 kWh the first test sees 5000 and takes one step; d is then
  // divided as well, so the second test sees 0.005 and stops. The loop also ends when no larger
  // unit exists.
  while (d / TUnits::Mult(unit, vaMonth, 13, 1.0) > 1000) {
    const tUnitIdent larger = NextLargerUnit(unit);
    if (larger == uiNone) break;
    unit = larger;
    d /= 1000;
  }
  return unit;
}

tUnitIdent NeedsTableUnit(TUserNeeds& n) {
  const bool water = n.LoadType == ltWaterNeeds;
  // Water needs have their unit written into the object itself. The other loads compute their sums
  // first, because NeedsMonthUnit then compares MaxValMens.
  if (water) n.UnitIdCh = NeedsMonthUnit(n, true);
  else if (n.LoadType >= ltMonthly && n.LoadType <= ltHourlyFile) n.CalculSommes();
  return NeedsMonthUnit(n, water);
}

// k must be at least 1, as k - 1 indexes the monthly values. A list too short for k, or water
// needs without a WaterUse, gives 0.
double NeedsTableValue(const TUserNeeds& n, int k) {
  if (n.LoadType == ltMonthly || n.LoadType == ltDailyProfile)
    return static_cast<size_t>(k) <= n.ValMens.size() ? n.ValMens[static_cast<size_t>(k - 1)] : 0.0;
  if (n.LoadType == ltWaterNeeds)
    return !n.WaterUse ? 0.0 : k <= 12 ? n.WaterUse->FlowValMens(MakeTDate(90, k, 1, 0, 0, 0)) : n.WaterUse->FlowValAn();
  return n.NeedsMonthI(k);
}

// ---- TValeursMensTab ----

TValeursMensTab::TValeursMensTab(TObjPV* aObjPV, int aTypeValue)
    : TTableau(tmPrint, {}, kValueTableWidth, kValueTableHeight), TypeValue(aTypeValue), ObjPV(aObjPV) {
  const tObjPVType kind = ObjPV != nullptr ? ObjPV->ObjPVType : pvNone;
  // Soiling takes twelve months and no year; a profile takes one column per effective point, or
  // none when it is missing, which makes Paint stop early. Needs take twelve months, the year and
  // a unit column. The remaining 13 columns are either twelve months and a year, or a label and
  // twelve months.
  if (kind == pvMainArray && TypeValue == 2) NCol = 12;
  else if (kind == pvSubArray && TypeValue == 1) NCol = SubArrayProfile(ObjPV) != nullptr ? SubArrayProfile(ObjPV)->NPtsEff : 0;
  else if (kind == pvLoad) NCol = 14;
  else NCol = 13;
  NLig = 2;
  XT = Round32(2 * EchellePr);
  // Called last because it reads NCol; inside a constructor the call reaches this class's own
  // version, even for a derived table.
  SetupCadres(kSetupAll);
}

void TValeursMensTab::SetupCadres(int Opt) {
  if (Opt & 1) {
    SetupStandard();
    const bool labelled = ObjPV != nullptr && dynamic_cast<const TBiFacial*>(ObjPV) == nullptr &&
                          ObjPV->ObjPVType != pvMainArray && ObjPV->ObjPVType != pvSubArray;
    if (labelled && NCol >= 1) {
      // Needs carry their text in the last column, the unit, so that one is widened; other
      // labelled objects have theirs in column 1.
      TCellule& c = Colonne[static_cast<size_t>(ObjPV->ObjPVType == pvLoad ? NCol : 1)];
      c.Dimension = Round32(c.Dimension * (ObjPV->ObjPVType == pvLoad ? 1.5 : 2.5));
    }
    SetRule(Ligne, 2, 1);
  }
  TTableau::SetupCadres(Opt);
}

void TValeursMensTab::Paint() {
  TTableau::Paint();
  Measure().SetFont(FontSizeT(Round32(1.1 * FontSizeStd)), false);
  if (ObjPV == nullptr || NCol < 1) return;
  const auto* bifacial = dynamic_cast<const TBiFacial*>(ObjPV);
  const auto* project = dynamic_cast<const TProjet*>(ObjPV);
  const auto* array = dynamic_cast<const TMainArray*>(ObjPV);
  const auto* system = dynamic_cast<const TSysteme*>(ObjPV);
  auto* needs = dynamic_cast<TUserNeeds*>(ObjPV);
  const TProfile* profile = TypeValue == 1 ? SubArrayProfile(ObjPV) : nullptr;
  // c and b are the first and last columns holding values: column 1 is skipped when it carries a
  // label, and column 14 when it carries the unit.
  int c = 2, b = NCol;
  tUnitIdent unit = uiNone;
  if (bifacial != nullptr || array != nullptr || ObjPV->ObjPVType == pvSubArray) {
    c = 1;
  } else if (project != nullptr) {
    TextCell("Albedo", 1, 2);
  } else if (system != nullptr && TypeValue == 3) {
    TextCell("Cos(phi)", 1, 2);
  } else if (needs != nullptr) {
    unit = NeedsTableUnit(*needs);
    TextCell(TUnits::UName(unit), 14, 2);
    c = 1;
    b = 13;
  }
  for (int k = c; k <= b; ++k) {
    Colonne[static_cast<size_t>(k)].PosText = 0;
    if (TypeValue == 1) {
      // The column count comes from NPtsEff, so the index is checked against the points really
      // held.
      const double angle = profile != nullptr && k - 1 < static_cast<int>(profile->Pts.size())
                               ? profile->Pts[static_cast<size_t>(k - 1)].X
                               : 0.0;
      TextCell(ReStr(angle, 0, 0) + "\u00B0", k, 1);
    } else {
      TextCell(MonthName(k - c + 1, 4, true), k, 1);
    }
    std::string v;
    if (bifacial != nullptr) {
      v = ReStr(k <= 12 ? bifacial->GroundAlbedoEff(k) : bifacial->GetGroundAlbedoYear(), 5, 2);
    } else if (project != nullptr) {
      // The albedo array is indexed by month from 1: column 2, the first after the label, reads
      // entry 1.
      if (k >= 2 && k <= 13) v = ReStr(project->Albedo[static_cast<size_t>(k - 1)], 5, 2);
    } else if (array != nullptr && TypeValue == 2) {
      if (k <= 12) v = PercentStr(100 * array->SoilingLossM[static_cast<size_t>(k)], 0, 1);
    } else if (profile != nullptr) {
      if (k - 1 < static_cast<int>(profile->Pts.size())) v = ReStr(profile->Pts[static_cast<size_t>(k - 1)].Y, 0, 3);
    } else if (system != nullptr && TypeValue == 3) {
      if (k >= 2 && k <= 13) v = ReStr(system->CosPhi(k - 1), 0, 3);
    } else if (needs != nullptr) {
      v = ReStrSignif(NeedsTableValue(*needs, k) / TUnits::Mult(unit, vaMonth, k, 1.0), 7, 3, 2);
    }
    // An object and TypeValue that match no branch leave v empty, and only the headings are drawn.
    if (!v.empty()) TextCell(v, k, 2);
  }
  // The report's position goes on below the table through the image block the table is drawn in: the block is as
  // high as the table drawn at the block's width, and moves the report's YPos itself.
}

// ---- TValeursJourTab ----

TValeursJourTab::TValeursJourTab(const TObjPV* aObjPV)
    : TTableau(tmPrint, {}, kValueTableWidth, kValueTableHeight), ObjPV(aObjPV) {
  if (const auto* source = dynamic_cast<const TUserNeeds*>(aObjPV)) {
    fObjPVCopy = std::make_unique<TUserNeeds>(nullptr, source->Context());
    fObjPVCopy->CopyInst(*source);
    // After CopyInst, which takes the source's parent along: the copy hangs under the object it was made from.
    fObjPVCopy->SetParentObj(const_cast<TObjPV*>(aObjPV));
    fObjPVCopy->SetCalcul();
    fObjPVCopy->CalculSommes();
    TUserNeeds& n = *fObjPVCopy;
    if (n.LoadType == ltDailyProfile) {
      NCol = 14;
      // Four rows per series: hours 0 to 11, their values, hours 12 to 23, their values.
      NLig = 4 * n.NValHoraire;
      double p = 0;
      // Only series 1 is searched for its peak; the unit and decimals found serve all the series.
      for (size_t h = 0; h < 24; ++h) p = std::max(p, SeriesValue(n, 1, h));
      UnitId = TUnits::SetUnitPower(p / 3.6, 2, Mult, NDec);
    } else if (n.LoadType == ltProbability) {
      NCol = 14;
      NLig = n.NoValAff != 0 ? 3 : n.NValHoraire + 2;
      // Entry 14 of a series is its class width, which Paint reads into PasPuissance. Twelve
      // classes of width 5 reach 60, the power the unit is chosen for.
      UnitId = TUnits::SetUnitPower(12 * SeriesValue(n, 1, 14), 1, Mult, NDec);
    }
  }
  XT = Round32(2 * EchellePr);
  SetupCadres(kSetupAll);
}

TValeursJourTab::~TValeursJourTab() = default;

void TValeursJourTab::SetupCadres(int Opt) {
  if ((Opt & 1) && fObjPVCopy) {
    SetupStandard();
    if (NCol >= 1) Colonne[1].Dimension *= 2;
    SetRule(Ligne, 2, 0);
    SetRule(Ligne, 3, 1);
    if (fObjPVCopy->LoadType == ltDailyProfile) {
      for (int r = 1; r <= NLig + 1; r += 2) SetRule(Ligne, r, 1);
      // Must follow the loop above, whose thin rules it overwrites: with two series, rows 1, 3, 5,
      // 7 and 9 are asked for width 1, then row 5, where the second series starts, gets 5.
      for (int s = 1; s < fObjPVCopy->NValHoraire; ++s) SetRule(Ligne, 4 * s + 1, 5);
    }
  }
  TTableau::SetupCadres(Opt);
}

void TValeursJourTab::Paint() {
  TTableau::Paint();
  Measure().SetFont(FontSizeT(Round32(1.1 * FontSizeStd)), false);
  if (!fObjPVCopy) return;
  TUserNeeds& n = *fObjPVCopy;
  const std::string unitName = TUnits::UName(UnitId);
  if (n.LoadType == ltProbability) {
    TextCell("Class", 1, 1);
    const int s = std::max(n.NoValAff, 1);
    // Writes to the private copy, so the user's needs stay untouched.
    n.PasPuissance = SeriesValue(n, s, 14);
    for (int k = 2; k <= 13; ++k) {
      // Column k spans (k - 2) to (k - 1) class widths: with width 5 and Mult 1, column 4 shows 10
      // and 15.
      TextCell(ReStr((k - 2) * n.PasPuissance * Mult, 5, NDec) + "...", k, 1, 3);
      TextCell(ReStr((k - 1) * n.PasPuissance * Mult, 0, NDec), k, 2, -3);
    }
    TextCell(unitName, 14, 1);
    const int shown = n.NoValAff != 0 ? 1 : n.NValHoraire;
    for (int l = 1; l <= shown; ++l) {
      // A non-zero NoValAff shows that series alone, in the first value row.
      const int o = n.NoValAff != 0 ? n.NoValAff : l;
      TextCell(SerieLabel(n, o), 1, l + 2);
      for (int k = 2; k <= 13; ++k) {
        Colonne[static_cast<size_t>(k)].PosText = 2;
        TextCell(ReStr(SeriesValue(n, o, static_cast<size_t>(k - 2)), 0, 1), k, l + 2);
      }
      TextCell("%/class", 14, l + 2);
    }
  } else if (n.LoadType == ltDailyProfile) {
    for (int b = 0; b < n.NValHoraire; ++b)
      for (int k = 2; k <= 13; ++k) {
        TextCell(std::to_string(k - 2) + " " + T("HourShort"), k, 4 * b + 1);
        TextCell(std::to_string(k + 10) + " h", k, 4 * b + 3);
      }
    // Replaces the factor set at construction: the daily values are divided by Mult, whereas the
    // probability classes above are multiplied by it.
    Mult = TUnits::Mult(UnitId, vaHour, 4, 1.0);
    for (int i = 1; i <= n.NValHoraire; ++i) {
      TextCell(SerieLabel(n, i), 1, 4 * (i - 1) + 1);
      for (int half = 0; half < 2; ++half) {
        // The second half of series 2 lands on row 4 + 2 + 2 = 8, where column 5 reads hour 12 + 3
        // = 15.
        const int row = 4 * (i - 1) + 2 + 2 * half;
        for (int k = 2; k <= 13; ++k)
          TextCell(ReStr(SeriesValue(n, i, static_cast<size_t>(12 * half + k - 2)) / Mult, 0, NDec), k, row);
        TextCell(unitName, 14, row);
      }
    }
  }
}

}  // namespace tarvik
