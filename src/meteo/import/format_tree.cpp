/*
 * Keeps an editable copy of a format's columns as rows and carries it from a TMeteoFormat and
 * back. FillVar comes first: it empties the rows and makes unticked ones, which FromFormat then
 * ticks and fills from the format's list. SetTicked and SetGatherCount change single rows in
 * between, and ToFormat rebuilds the list from the ticked ones. Date rows follow a path of their
 * own, tied to the date format cached when they were built. The free functions at the end judge
 * the ticked irradiances and switch the time step between daily and sub-daily.
 */
#include "meteo/import/format_tree.h"

#include <algorithm>
#include <array>

#include "simvars/var_ident.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

constexpr std::array<TVarIdent, 12> kFormatTreeMeteoVars{viGlobHor, viDiffHor, viBeamHor, viDNIMeas, viGlPMeas, viT_Amb,
                                                         viTArrMes, viWindVel, viPrecWat, viRelHum,  viLinke,   viAoD};

// Falls back to default units while GlobalUnits is null, so that rows can be made without it.
const TUnits& FormatTreeUnits() {
  static const TUnits kDefaultUnits;
  return GlobalUnits ? *GlobalUnits : kDefaultUnits;
}

// These are skipped only in the first loop of FillVar; the second can still add one as a measured
// row if it is measurable, since Find does not see it yet.
bool FormatTreeLeftOutOfMeasured(TVarIdent v) { return v == viDNIMeas || v == viGlPMeas || v == viTArrMes; }

TFormatVarRow FormatTreeNewRow(TVarIdent v, bool measured) {
  TFormatVarRow r;
  r.VarIdent = v;
  r.Measured = measured;
  r.UnitId = FormatTreeUnits().UnitByVType(VarTypeOf(v), vaHour, utGlob, ucCurrent, usUnits);
  return r;
}

// Packs count and mode into one number that FromFormat splits with % 100 and / 100: three summed
// fields give 103, four averaged ones 204.
int FormatTreeGatherOperator(const TFormatVarRow& r) { return r.GatherCount + (r.GatherSum ? 100 : 200); }

}  // namespace

void TFormatTree::FillVar(const TMeteoFormat& aFormat) {
  Rows.clear();
  BuildDateRows(aFormat, true);
  for (TVarIdent v : kFormatTreeMeteoVars) {
    if (fTypeForm == 2 && FormatTreeLeftOutOfMeasured(v)) continue;
    Rows.push_back(FormatTreeNewRow(v, false));
  }
  if (fTypeForm != 2) return;
  for (int i = 1; i < viLast; ++i) {
    const auto v = static_cast<TVarIdent>(i);
    // The Find test keeps one row per variable, because the first loop may have added this one
    // already as not measured.
    if (!VarIsMeasurable(v, aFormat.SystemType) || Find(v) != nullptr) continue;
    if (VarDefinition(v).find('*') != std::string_view::npos) continue;
    Rows.push_back(FormatTreeNewRow(v, true));
  }
}

void TFormatTree::BuildDateRows(const TMeteoFormat& aFormat, bool aKeepFieldNumbers) {
  DateRows.clear();
  if (aFormat.DatesMode != dmReadOnFile) {
    CachedDateFmt = dfNone;
    return;
  }
  CachedDateFmt = aFormat.DateFmtType;
  CachedDaily = aFormat.isSourceDaily();
  // Index 0 is not used. Kinds equal to 0 make no row, so a row's position can differ from i:
  // kinds set at 1 and 3 only give rows 0 and 1. ToFormat has to skip the same entries to match
  // them again.
  for (size_t i = 1; i <= 5; ++i)
    if (aFormat.DateFields[i] != 0)
      DateRows.push_back({aFormat.DateFields[i], aKeepFieldNumbers ? aFormat.NoFieldDate[i] : 0});
}

void TFormatTree::UpdateDateRows(const TMeteoFormat& aFormat) {
  if (aFormat.DatesMode != dmReadOnFile) {
    // With the cache at dfNone, a later return to dates read on file differs from any real date
    // format and rebuilds the rows.
    CachedDateFmt = dfNone;
    DateRows.clear();
    return;
  }
  // A new date format starts without field numbers; the same one keeps what was typed.
  if (aFormat.DateFmtType != CachedDateFmt || aFormat.isSourceDaily() != CachedDaily) BuildDateRows(aFormat, false);
}

// The pointer goes into Rows, so adding or clearing rows invalidates it. Null when the variable
// has no row.
TFormatVarRow* TFormatTree::Find(TVarIdent aVarIdent) {
  const auto it = std::find_if(Rows.begin(), Rows.end(), [&](const TFormatVarRow& r) { return r.VarIdent == aVarIdent; });
  return it == Rows.end() ? nullptr : &*it;
}

const TFormatVarRow* TFormatTree::Find(TVarIdent aVarIdent) const { return const_cast<TFormatTree*>(this)->Find(aVarIdent); }

// May also change the format, by inserting entries that a gathered group lacks. Rows of variables
// absent from the format are left as they are, which is why FillVar should have reset them. If a
// variable comes back in a later single entry, that entry overwrites the row.
void TFormatTree::FromFormat(TMeteoFormat& bFormat) {
  int i = 1;
  while (i <= bFormat.NVarAscii()) {
    const TVarASCII& e = bFormat.VarAscii(i);
    const TVarIdent v = e.VarIdent;
    TFormatVarRow* r = Find(v);
    if (r == nullptr) {
      Rows.push_back(FormatTreeNewRow(v, fTypeForm == 2 && VarIsMeasurable(v, bFormat.SystemType)));
      // Taken after push_back, which may have moved the rows.
      r = &Rows.back();
      if (e.UnitId != uiNone) r->UnitId = e.UnitId;
    }
    r->Ticked = true;
    if (e.fOperator < 2) {
      r->Fields.clear();
      r->GatherCount = 1;
      r->FieldNo = e.NoField;
      r->Mult = e.FieldMult;
      r->UnitId = e.UnitId;
      r->Comment = e.Comment;
      ++i;
      continue;
    }
    // An operator of 203 means three averaged fields. Values from 2 to 99 have no hundreds digit
    // and are clamped to a sum.
    const int n = std::clamp(e.fOperator % 100, 1, kFormatMaxGather);
    r->GatherSum = std::clamp(e.fOperator / 100, 1, 2) == 1;
    r->UnitId = e.UnitId;
    SetGatherCount(*r, n);
    // The group is n consecutive entries of the variable; a missing one is made so that the rows and the list agree.
    for (int k = 0; k < n; ++k) {
      const int j = i + k;
      // The first pass always matches, as j is then i itself; insertions therefore only happen
      // behind the entry that e refers to.
      if (j > bFormat.NVarAscii() || bFormat.VarAscii(j).VarIdent != v) {
        auto entry = std::make_unique<TVarASCII>(v, VarTypeOf(v));
        entry->UnitId = r->UnitId;
        entry->fOperator = e.fOperator;
        bFormat.VarASCIIList.insert(bFormat.VarASCIIList.begin() + (j - 1), std::move(entry));
      }
      const TVarASCII& f = bFormat.VarAscii(j);
      r->Fields[static_cast<size_t>(k)] = {f.NoField, f.FieldMult, f.Comment};
    }
    i += n;
  }
}

void TFormatTree::ToFormat(TMeteoFormat& bFormat) const {
  // Field numbers go back only if the rows were built for the format's present date format;
  // otherwise they would land on the wrong date fields.
  if (bFormat.DatesMode == dmReadOnFile && CachedDateFmt == bFormat.DateFmtType) {
    size_t row = 0;
    for (size_t i = 1; i <= 5 && row < DateRows.size(); ++i) {
      if (bFormat.DateFields[i] == 0) continue;
      const int no = DateRows[row++].FieldNo;
      // The format stores a byte: 300 is written as 255 and the overflow flag is raised. The flag
      // is not lowered here.
      const int limited = std::clamp(no, 0, 255);
      bFormat.NoFieldDate[i] = static_cast<uint8_t>(limited);
      if (limited != no) bFormat.NoFieldDateOverflow = true;
    }
  }
  // The order of the variables: those already in the list keep their places, new ones follow in row order.
  std::vector<TVarIdent> order;
  for (int i = 1; i <= bFormat.NVarAscii(); ++i) {
    const TVarIdent v = bFormat.VarAscii(i).VarIdent;
    const TFormatVarRow* r = Find(v);
    if (r != nullptr && r->Ticked && std::find(order.begin(), order.end(), v) == order.end()) order.push_back(v);
  }
  for (const TFormatVarRow& r : Rows)
    if (r.Ticked && std::find(order.begin(), order.end(), r.VarIdent) == order.end()) order.push_back(r.VarIdent);
  decltype(bFormat.VarASCIIList) list;
  for (TVarIdent v : order) {
    // Never null, since order only receives variables that have a row.
    const TFormatVarRow& r = *Find(v);
    const tUnitVarType kind = VarTypeOf(v);
    const auto add = [&](int aNoField, double aMult, const std::string& aComment, int aOperator) {
      auto e = std::make_unique<TVarASCII>(v, kind);
      e->NoField = aNoField;
      e->FieldMult = aMult;
      e->UnitId = r.UnitId;
      e->Comment = aComment;
      e->fOperator = aOperator;
      list.push_back(std::move(e));
    };
    if (r.GatherCount <= 1 || r.Fields.empty()) {
      add(r.FieldNo, r.Mult, r.Comment, 0);
    } else {
      for (const TFormatField& f : r.Fields) add(f.FieldNo, f.Mult, f.Comment, FormatTreeGatherOperator(r));
    }
  }
  bFormat.VarASCIIList = std::move(list);
  bFormat.NVarASCII = static_cast<int16_t>(bFormat.NVarAscii());
}

void TFormatTree::SetGatherCount(TFormatVarRow& bRow, int aCount) {
  bRow.GatherCount = std::clamp(aCount, 1, kFormatMaxGather);
  if (bRow.GatherCount == 1) {
    if (!bRow.Fields.empty()) {
      bRow.FieldNo = bRow.Fields.front().FieldNo;
      bRow.Mult = bRow.Fields.front().Mult;
    }
    bRow.Fields.clear();
    return;
  }
  // The single field becomes the first of the group, so going from one field to three with FieldNo
  // 5 gives 5, 0, 0. Lowering the count drops the last fields.
  if (bRow.Fields.empty()) bRow.Fields.push_back({bRow.FieldNo, bRow.Mult, bRow.Comment});
  bRow.Fields.resize(static_cast<size_t>(bRow.GatherCount));
}

void TFormatTree::SetTicked(TFormatVarRow& bRow, bool aTicked, const TMeteoFormat& aFormat, bool aTypeIrrad,
                            bool aTypeEner) {
  bRow.Ticked = aTicked;
  if (aTicked) {
    SetDefaultUnit(bRow, aFormat, aTypeIrrad, aTypeEner);
    return;
  }
  // Everything typed is reset except the unit, which the next ticking replaces by the default if
  // there is one.
  bRow.Fields.clear();
  bRow.FieldNo = 0;
  bRow.Mult = 1.0;
  bRow.GatherCount = 1;
  bRow.GatherSum = true;
  bRow.Comment.clear();
}

tVarAcc TFormatTree::UnitAccumulation(TVarIdent aVarIdent, const TMeteoFormat& aFormat, bool aTypeIrrad,
                                      bool aTypeEner) {
  using enum tUnitVarType;
  // A daily source decides first, whatever the two flags say. Otherwise an energy with aTypeEner
  // false, or an irradiance with aTypeIrrad false, gets vaMinute, and the rest vaHour.
  if (aFormat.isSourceDaily()) return vaDay;
  const tUnitVarType vt = VarTypeFromDefinition(aVarIdent);
  if ((vt == vtEnergy && !aTypeEner) || (vt == vtIrrad && !aTypeIrrad)) return vaMinute;
  return vaHour;
}

void TFormatTree::SetDefaultUnit(TFormatVarRow& bRow, const TMeteoFormat& aFormat, bool aTypeIrrad, bool aTypeEner) {
  if (bRow.VarIdent == viNone) return;
  const TUnitIdentSet units = TUnits::GetComboUnits(VarTypeFromDefinition(bRow.VarIdent),
                                                    UnitAccumulation(bRow.VarIdent, aFormat, aTypeIrrad, aTypeEner), 0);
  // With no unit on offer the row keeps the one it has.
  if (!units.empty()) bRow.UnitId = units.front();
}

std::vector<tUnitIdent> TFormatTree::OfferedUnits(const TFormatVarRow& aRow, const TMeteoFormat& aFormat,
                                                  bool aTypeIrrad, bool aTypeEner) {
  using enum tUnitVarType;
  const tUnitVarType vt = VarTypeFromDefinition(aRow.VarIdent);
  const tVarAcc acc = UnitAccumulation(aRow.VarIdent, aFormat, aTypeIrrad, aTypeEner);
  std::vector<tUnitIdent> units = TUnits::GetComboUnits(vt, acc, 0);
  if (vt == vtNbHours && !units.empty()) {
    // Numbers of hours get four units for daily data, three for hourly data with a step of 60
    // minutes or more, and two below that: a 30-minute step leaves two.
    size_t n = 2;
    if (acc == vaDay) n = 4;
    else if (acc == vaHour && aFormat.MeasureStep >= 60) n = 3;
    units.resize(n, uiNone);
  }
  // Gives a row without unit one entry to show; a row that has a unit gets the empty list.
  if (units.empty() && aRow.UnitId == uiNone) units.push_back(uiNone);
  return units;
}

std::string RedundantIrradianceNames(const TFormatTree& aTree) {
  const std::array<TVarIdent, 4> horizontal{viGlobHor, viDiffHor, viDNIMeas, viBeamHor};
  const auto ticked = [&](TVarIdent v) {
    const TFormatVarRow* r = aTree.Find(v);
    return r != nullptr && r->Ticked;
  };
  const bool anyHorizontal = std::any_of(horizontal.begin(), horizontal.end(), ticked);
  if (ticked(viGlPMeas) && aTree.TypeForm() == 1 && anyHorizontal)
    return VarIdentToStr(viGlPMeas) + " can only be imported alone";
  // Any three of the four fix the fourth: reading more would let the file contradict itself.
  std::string names;
  // With global, diffuse and normal beam ticked the count is 3 and their names are returned; with
  // two, the names gathered are dropped.
  int count = 0;
  for (TVarIdent v : horizontal) {
    if (!ticked(v)) continue;
    names += (names.empty() ? "" : " - ") + VarIdentToStr(v);
    ++count;
  }
  return count >= 3 ? names : std::string();
}

tErrorRec CheckVarCombination(const TFormatTree& aTree) {
  tErrorRec e;
  // The row only has to exist, ticked or not. The first one missing ends the check before the
  // redundancy test.
  for (TVarIdent v : {viGlobHor, viDiffHor, viDNIMeas, viBeamHor, viGlPMeas}) {
    // A measured-data format offers neither the plane-of-array nor the normal beam irradiance.
    if (aTree.Find(v) == nullptr && !(aTree.TypeForm() == 2 && (v == viDNIMeas || v == viGlPMeas))) {
      e.SetError(efGEN_NotAssigned);
      return e;
    }
  }
  const std::string names = RedundantIrradianceNames(aTree);
  if (!names.empty()) e.SetError(efMET_RedundantData, {}, names);
  return e;
}

int ApplySourceDailyStep(TMeteoFormat& bFormat, int16_t& bPasMesureA, bool aFromHourlyChoice) {
  if (bFormat.isSourceDaily()) {
    // Only a sub-daily step is remembered, so a repeated call on a daily source does not overwrite
    // it: 15 is saved, the step becomes 1440, and the next call still keeps 15 for the way back.
    if (bFormat.MeasureStep < 1440) bPasMesureA = bFormat.MeasureStep;
    bFormat.MeasureStep = 1440;
    return 1440;
  }
  if (aFromHourlyChoice) bFormat.MeasureStep = bPasMesureA;
  return 60;
}

}  // namespace tarvik
