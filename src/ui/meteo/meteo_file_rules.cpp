/*
 * Turns the state of a meteo file window into decisions, as functions on plain values. The state
 * at load is compared with the present one to build a word of modification bits, and clicks on
 * variables give the lists to show, whose count and units decide warnings and axes. Periods are
 * edited in TMeteoPeriod, where MeteoPeriodForGraph settles the two dates to draw, while the
 * MeteoGraph functions move the dates of TMeteoPlotParams within the file. TMeteoTimeShiftRule and
 * TMeteoCheckCache keep state between calls. The last part composes the texts of the data panel.
 */
#include "ui/meteo/meteo_file_rules.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "meteo/import/site_source.h"
#include "meteo/meteo_sources.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "site/site_import.h"
#include "util/core/global_vars.h"
#include "util/core/texts.h"
#include "util/tags/enum_labels.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik::ui {

namespace {

// Power and angles are compared with this tolerance, so that a rounding difference alone doesn't
// mark the file as modified.
constexpr double MeteoRulesEps = 1e-9;

bool MeteoRulesIsIrradiance(TVarIdent v) {
  return v == viGlobHor || v == viDiffHor || v == viBeamHor || v == viBeamNor || v == viGlPMeas || v == viGlobInc;
}

}  // namespace

bool MeteoPlotVarNeedsFile(TVarIdent aVar) {
  return aVar == viWindVel || aVar == viPrecWat || aVar == viRelHum || aVar == viLinke || aVar == viAoD ||
         aVar == viGlPMeas;
}

// Copies the fields that MeteoModifWord compares. Take one copy when the file is loaded and
// another at the time of the test: the first must not follow later edits of aMeteo.
TMeteoFileState MeteoFileState(const TMeteo& aMeteo) {
  TMeteoFileState s;
  s.SiteM = aMeteo.SiteM;
  s.SourceM = aMeteo.SourceM;
  s.TypeM = aMeteo.TypeM;
  s.PNomChamp = aMeteo.PNomChamp;
  s.InclPlan = aMeteo.InclPlan;
  s.AzimPlan = aMeteo.AzimPlan;
  s.TimeShiftOn = aMeteo.GetTimeShiftUsed();
  s.TimeShift = aMeteo.TimeShift;
  return s;
}

// Rebuilds the word from the differences, so a description or time shift put back to its loaded
// value loses its bit. The power/orientation and elimination bits survive from aFormerWord. With a
// former word of FileDesc and DataElim and no difference now, the result is DataElim alone.
uint32_t MeteoModifWord(uint32_t aFormerWord, const TMeteoFileState& aLoaded, const TMeteoFileState& aNow) {
  // Eliminations are made in the table window, on the data themselves: nothing here tells them again.
  uint32_t w = aFormerWord & (kMetModifPowerOrient | kMetModifDataElim);
  if (aNow.SiteM != aLoaded.SiteM || aNow.SourceM != aLoaded.SourceM || aNow.TypeM != aLoaded.TypeM) {
    w |= kMetModifFileDesc;
  }
  // Once set, this bit stays through later calls that pass the word back in, even if the three
  // values return to those loaded.
  if (std::abs(aNow.PNomChamp - aLoaded.PNomChamp) > MeteoRulesEps ||
      std::abs(aNow.InclPlan - aLoaded.InclPlan) > MeteoRulesEps ||
      std::abs(aNow.AzimPlan - aLoaded.AzimPlan) > MeteoRulesEps) {
    w |= kMetModifPowerOrient;
  }
  // Switching the shift on or off counts as a change even when the number of the shift is the
  // same.
  if (aNow.TimeShiftOn != aLoaded.TimeShiftOn || aNow.TimeShift != aLoaded.TimeShift) w |= kMetModifTimeShift;
  return w;
}

// One key is returned for a word that may hold several bits. Later tests overwrite earlier ones,
// so the order of the lines is the priority: a word with both FileDesc and TimeShift gives
// "ModifiedTimeShift". The key is empty when none of the five bits is set.
std::string MeteoModifReasonKey(uint32_t aWord) {
  std::string key;
  if (aWord & kMetModifFileDesc) key = "ModifiedFileDesc";
  if (aWord & kMetModifPowerOrient) key = "ModifiedPowerOrOrient";
  if (aWord & kMetModifInverter) key = "ModifiedInverterData";
  if (aWord & kMetModifDataElim) key = "ModifiedDataElim";
  if (aWord & kMetModifTimeShift) key = "ModifiedTimeShift";
  return key;
}

// Empty fields keep their separators, so three empty fields give ";;". Nothing is escaped: a
// semicolon inside a field can't be told from a separator.
std::string MeteoDescComment(const TMeteo& aMeteo) { return aMeteo.SiteM + ";" + aMeteo.SourceM + ";" + aMeteo.TypeM; }

// Forgets the typed value as well, so that a shift typed for the former file can't come back on
// the new one. Call it at each load, before Apply.
void TMeteoTimeShiftRule::Load(bool aUsedAtLoad, int aShiftAtLoad) {
  fUsedIn = aUsedAtLoad;
  fShiftIn = aShiftAtLoad;
  fLastTyped = kNoTypedTimeShift;
}

// bShift is both the value in the edit and the result. Loaded as used with 30: unticking gives 0
// and ticking again gives 30. If 15 is then typed, unticking gives 0 and ticking gives 15, since a
// typed value takes precedence over the loaded one.
void TMeteoTimeShiftRule::Apply(bool aUsed, TTimeShiftSender aSender, int& bShift) {
  if (!aUsed) {
    // fLastTyped is left alone here, which is what lets the box restore the typed value when it is
    // ticked again.
    bShift = 0;
    return;
  }
  if (aSender == TTimeShiftSender::Edit) {
    fLastTyped = bShift;
  } else if (aSender == TTimeShiftSender::CheckBox) {
    // kNoTypedTimeShift marks that nothing was typed since the load. If the file was loaded
    // without a shift either, bShift keeps the value it came with.
    if (fLastTyped == kNoTypedTimeShift) {
      if (fUsedIn) bShift = fShiftIn;
    } else {
      bShift = fLastTyped;
    }
  }
}

// Removes the ticks that can't stand beside variable n. The box of n itself is left as the click
// made it. Positions run from 1 to 14, with slot 0 of bChecked unused, and variable n is at index
// n - 1 of kMeteoPlotVarIdents. Variables outside the three groups below change no other box.
void ApplyMeteoVarClick(std::array<bool, 15>& bChecked, int n) {
  // A position out of range falls back to the first variable, which keeps the table index below
  // within bounds.
  if (n < 1 || n > 14) n = 1;
  const TVarIdent v = kMeteoPlotVarIdents[static_cast<size_t>(n - 1)];
  auto untick = [&](TVarIdent w) {
    for (int j = 1; j <= 14; ++j) {
      if (kMeteoPlotVarIdents[static_cast<size_t>(j - 1)] == w) bChecked[static_cast<size_t>(j)] = false;
    }
  };
  // Irradiances may be ticked together, but not with these three variables.
  if (MeteoRulesIsIrradiance(v)) {
    untick(viKT);
    untick(viT_Amb);
    untick(viWindVel);
  } else if (v == viKT || v == viWindVel) {
    // Each of these two variables is shown alone.
    for (int j = 1; j <= 14; ++j) {
      if (j != n) bChecked[static_cast<size_t>(j)] = false;
    }
  } else if (v == viT_Amb || v == viTArrMes) {
    // The two temperatures may stay together; all the other boxes are cleared.
    for (int j = 1; j <= 14; ++j) {
      const TVarIdent w = kMeteoPlotVarIdents[static_cast<size_t>(j - 1)];
      if (w != viT_Amb && w != viTArrMes) bChecked[static_cast<size_t>(j)] = false;
    }
  }
}

// Ticked variables are taken in the order of the list, not of the clicks. Those past the page's
// limit are left out of the result, while their boxes in aChecked stay ticked.
std::vector<TVarIdent> MeteoShownVars(const std::array<bool, 15>& aChecked, bool aGraphsPage) {
  const size_t limit = aGraphsPage ? kMeteoGraphVarMax : kMeteoTableVarMax;
  std::vector<TVarIdent> shown;
  for (int j = 1; j <= 14 && shown.size() < limit; ++j) {
    if (aChecked[static_cast<size_t>(j)]) shown.push_back(kMeteoPlotVarIdents[static_cast<size_t>(j - 1)]);
  }
  return shown;
}

// bShown is kept in the order of selection, oldest first. When it is full the oldest variable
// makes room and is returned, so that the caller can clear its selection; viNone means nothing was
// dropped. With a limit of 3, selecting D on A, B, C leaves B, C, D and returns A.
TVarIdent MeasuredTableClick(std::vector<TVarIdent>& bShown, TVarIdent aClicked, bool aSelected) {
  // Done before the size test: a variable selected again moves to the end instead of appearing
  // twice or pushing out another one.
  std::erase(bShown, aClicked);
  if (!aSelected) return viNone;
  TVarIdent dropped = viNone;
  if (static_cast<int>(bShown.size()) >= kMeteoTableVarMax) {
    dropped = bShown.front();
    bShown.erase(bShown.begin());
  }
  bShown.push_back(aClicked);
  return dropped;
}

// Keeps the first kMeasuredVarMax variables. The cut is bounded by the size, so a shorter or empty
// selection is copied whole.
std::vector<TVarIdent> MeasuredShownVars(const std::vector<TVarIdent>& aSelected) {
  std::vector<TVarIdent> shown(aSelected.begin(),
                               aSelected.begin() + std::min<std::ptrdiff_t>(kMeasuredVarMax, std::ssize(aSelected)));
  return shown;
}

// The order comes from aItems, and chosen variables absent from it are ignored. With items A, B, C
// and a choice of C, A, the result is A, C, before the cut to the maximum.
std::vector<TVarIdent> MeasuredShownVars(const std::vector<TVarIdent>& aItems, const std::vector<TVarIdent>& aChosen) {
  std::vector<TVarIdent> inList;
  for (const TVarIdent v : aItems)
    if (std::find(aChosen.begin(), aChosen.end(), v) != aChosen.end()) inList.push_back(v);
  return MeasuredShownVars(inList);
}

// The first kind of unit met takes the left axis and the next different one the right axis. Kinds
// X, Y, X give X on the left and Y on the right; a third kind Z returns false, with the axes still
// holding X and Y. An empty list is valid and leaves both axes at vtUndef.
bool MeasuredGraphKinds(const std::vector<TVarIdent>& aShown, tUnitVarType& aLeft, tUnitVarType& aRight) {
  aLeft = aRight = tUnitVarType::vtUndef;
  bool valid = true;
  for (TVarIdent v : aShown) {
    const tUnitVarType k = VarTypeOf(v);
    if (aLeft == tUnitVarType::vtUndef) aLeft = k;
    else if (k != aLeft && aRight == tUnitVarType::vtUndef) aRight = k;
    else if (k != aLeft && k != aRight) valid = false;
  }
  return valid;
}

// Call it after the list has toggled the clicked line: bSelected[aClicked] is read as the new
// state. bSelected runs parallel to aItems and is corrected here together with bShown, so the
// caller has to show it again in the list. An index out of range, or vectors of different sizes,
// changes nothing and returns a default result.
TMeasuredGraphClick MeasuredGraphListClick(const std::vector<TVarIdent>& aItems, std::vector<bool>& bSelected,
                                           std::vector<TVarIdent>& bShown, int aClicked) {
  TMeasuredGraphClick r;
  if (aClicked < 0 || aClicked >= std::ssize(aItems) || bSelected.size() != aItems.size()) return r;
  const auto indexOf = [&aItems](TVarIdent v) {
    return static_cast<size_t>(std::find(aItems.begin(), aItems.end(), v) - aItems.begin());
  };
  // A variable that isn't in aItems gives an index equal to the size, and the test then skips it.
  const auto unselect = [&](TVarIdent v) {
    const size_t i = indexOf(v);
    if (i < bSelected.size()) bSelected[i] = false;
  };
  const TVarIdent clicked = aItems[static_cast<size_t>(aClicked)];
  if (MeasuredSpecialGraph(clicked)) {
    // The heading is never chosen; a special graph is drawn alone.
    if (clicked == viM_Graph || !bSelected[static_cast<size_t>(aClicked)]) {
      bSelected[static_cast<size_t>(aClicked)] = false;
      // Clearing applies when the unselected graph is the one on display; otherwise the present
      // display is kept.
      if (!bShown.empty() && bShown.front() == clicked) bShown.clear();
      return r;
    }
    std::fill(bSelected.begin(), bSelected.end(), false);
    bSelected[static_cast<size_t>(aClicked)] = true;
    bShown = {clicked};
    r.SpecialChosen = true;
    return r;
  }
  // An ordinary variable ends a special graph.
  if (!bShown.empty() && MeasuredSpecialGraph(bShown.front())) unselect(bShown.front());
  // bShown follows the order of the list, whatever the order of the clicks. Special graphs are
  // left out, so they can't share the axes with ordinary variables.
  const auto rebuild = [&] {
    bShown.clear();
    for (size_t i = 0; i < aItems.size(); ++i)
      if (bSelected[i] && !MeasuredSpecialGraph(aItems[i])) bShown.push_back(aItems[i]);
  };
  // The two axes take two kinds of unit at most, in the order of the shown variables.
  const auto kinds = [&r, &bShown] { return MeasuredGraphKinds(bShown, r.Left, r.Right); };
  rebuild();
  // A third kind of unit refuses the clicked variable, not those already shown. The failed test
  // may have given an axis to the refused variable, so the kinds are worked out again at the end.
  if (!kinds()) {
    r.KindRefused = true;
    bSelected[static_cast<size_t>(aClicked)] = false;
    rebuild();
  }
  // Variables beyond the limit go from the top of the list, not by age of selection. Dropping one
  // can also remove the kind that held the left axis, another reason for the last computation of
  // the kinds.
  while (std::ssize(bShown) > kMeasuredGraphVarMax) {
    unselect(bShown.front());
    bShown.erase(bShown.begin());
  }
  (void)kinds();
  return r;
}

// Starts from the whole file, then adapts the accumulation to what the special graph can draw. A
// graph in none of the three branches gets the new dates and keeps its accumulation and TypeDate.
void MeasuredSpecialPeriod(TMeteoPeriod& bPeriod, TVarIdent aGraph, const TDate& aFirst, const TDate& aLast) {
  bPeriod.DateDebP = aFirst;
  bPeriod.DateFinP = aLast;
  if (aGraph == viMI_O) {
    // A monthly display becomes daily; hourly and daily displays are kept.
    if (bPeriod.VarAccDisp == vaMonth) bPeriod.VarAccDisp = vaDay;
    bPeriod.TypeDate = 1;
  } else if (aGraph == viMInvEff) {
    bPeriod.VarAccDisp = vaHour;
    bPeriod.TypeDate = 1;
  } else if (MeasuredNormalisedGraph(aGraph)) {
    // Hourly values become monthly ones. With daily values TypeDate 2 is set, for which
    // MeteoPeriodForGraph counts NDays from DateDebM instead of using the two dates stored above.
    if (bPeriod.VarAccDisp == vaHour) bPeriod.VarAccDisp = vaMonth;
    else if (bPeriod.VarAccDisp == vaDay) bPeriod.TypeDate = 2;
  }
}

// Returns 0 when the file has no variables or no viEArray.
double MeasuredArrayPeak(TMeteo& aMeteo) {
  TVarSimul* e = aMeteo.VarMeteo ? aMeteo.VarMeteo->VarSimulByIdent(viEArray) : nullptr;
  if (e == nullptr) return 0.0;
  // The largest value itself: the stored range's top is that value only for data packed into words.
  double peak = 0.0;
  // Values are numbered from 1. As the search starts at 0, an empty series or one with no positive
  // value gives 0.
  for (int n = 1; n <= e->NValHor; ++n) peak = std::max(peak, e->ValueN(n, vaHour));
  return peak / 3.6;
}

// Takes the number of variables ticked. The test on 3 comes first and warns in advance; from
// kMeteoGraphVarMax on, the graph is also disabled. Other counts leave the key and colour at their
// defaults.
TMeteoGraphWarning MeteoGraphWarning(int aShown) {
  TMeteoGraphWarning w;
  if (aShown == 3) {
    w.Key = "GraphVarNumberReach";
    w.Color = 0xFF8000;  // orange
  } else if (aShown >= kMeteoGraphVarMax) {
    w.Key = "GraphTooManyVariables";
    w.Color = 0xFF0000;
  }
  w.GraphEnabled = aShown < kMeteoGraphVarMax;
  return w;
}

// Hourly curves switch to a period of some days and keep their dates, since a whole file would be
// too long to draw by hour. All other cases take the whole file.
void MeteoPeriodOnValues(TMeteoPeriod& bPeriod, const TDate& aFirst, const TDate& aLast) {
  if (bPeriod.TypeGraphique == 1 && bPeriod.VarAccDisp == vaHour) {
    bPeriod.TypeDate = 2;
    return;
  }
  bPeriod.DateDebP = aFirst;
  bPeriod.DateFinP = aLast;
  bPeriod.TypeDate = 1;
}

// Brings a period kept from the former file into the new one. With 5 to 10 March 1990 and a file
// of 2005, both ends move to the first date of 2005; the period is then empty and is replaced by
// the whole file.
void MeteoPeriodOnNewFile(TMeteoPeriod& bPeriod, const TDate& aFirst, const TDate& aLast) {
  const auto within = [&](const TDate& aDate) {
    if (CompareTDate(aDate, aFirst) < 0) return aFirst;
    if (CompareTDate(aDate, aLast) > 0) return aLast;
    return aDate;
  };
  bPeriod.DateDebP = within(bPeriod.DateDebP);
  bPeriod.DateFinP = within(bPeriod.DateFinP);
  bPeriod.DateDebM = within(bPeriod.DateDebM);
  // Catches a period wholly outside the file as well as one already empty or reversed.
  if (CompareTDate(bPeriod.DateFinP, bPeriod.DateDebP) <= 0) {
    bPeriod.DateDebP = bPeriod.DateDebM = aFirst;
    bPeriod.DateFinP = aLast;
  }
}

// Adapts the accumulation to a newly chosen TypeDate and tells whether it changed. The former one
// is kept in VarAccDispA. For TypeDate 2 with daily values, the display becomes hourly,
// VarAccDispA holds vaDay and the result is true.
bool MeteoPeriodOnKind(TMeteoPeriod& bPeriod) {
  const tVarAcc former = bPeriod.VarAccDisp;
  bPeriod.VarAccDispA = former;
  if (bPeriod.TypeDate == 1 || bPeriod.TypeDate == 2) {
    bPeriod.VarAccDisp = vaHour;
  } else if (bPeriod.TypeDate == 3 && bPeriod.TypeGraphique == 1) {
    bPeriod.VarAccDisp = vaDay;
  }
  return bPeriod.VarAccDisp != former;
}

// Settles DateDebP and DateFinP for drawing. TypeDate 1 uses the dates as they are, 2 takes NDays
// from DateDebM, and 3 takes the month of DateDebM. With DateDebM on 10 June and NDays at 3, type
// 2 gives 10 to 13 June and type 3 gives 1 June to 1 July.
void MeteoPeriodForGraph(TMeteoPeriod& bPeriod, const TDate& aFirst, const TDate& aLast) {
  if (bPeriod.TypeDate == 1) {
    if (bPeriod.TypeGraphique == 1 && bPeriod.VarAccDisp == vaHour &&
        TDateDayDiff(bPeriod.DateFinP, bPeriod.DateDebP) > 61) {
      // This must come before the call: MeteoPeriodOnValues tests the accumulation, and with
      // vaHour it would choose TypeDate 2 and leave the dates alone. A span of 61 days stays
      // hourly; 62 days become daily values over the whole file.
      bPeriod.VarAccDisp = vaDay;
      MeteoPeriodOnValues(bPeriod, aFirst, aLast);
    }
  } else {
    bPeriod.DateDebP = bPeriod.DateDebM;
    bPeriod.DateFinP = bPeriod.DateDebM;
  }
  if (bPeriod.TypeDate == 2) {
    TDateAddDays(bPeriod.DateFinP, bPeriod.NDays);
  } else if (bPeriod.TypeDate == 3) {
    // The day is set to 1 before the month is added, so that a start on the 31st can't meet a
    // shorter month.
    bPeriod.DateDebP.Day = 1;
    bPeriod.DateFinP.Day = 1;
    TDateAddMonths(bPeriod.DateFinP, 1);
  } else if (bPeriod.DateFinP.Day != 1) {
    // Extends the end to the last hour of its day. An end on the first of a month is left as it
    // is, like the end of a whole month.
    bPeriod.DateFinP.Hour = 23;
  }
}

// Lets a month control go round: one step below January gives 12 and one above December gives 1.
// It isn't a modulo: -5 also gives 12 and 20 gives 1.
int MeteoMonthWrap(int aPosition) {
  if (aPosition <= 0) return 12;
  if (aPosition >= 13) return 1;
  return aPosition;
}

// The start takes the first year of the file and the end the last year. For a file of 2001 to 2003
// and month 2, the dates are 1 February 2001 and 28 February 2003.
void MeteoPeriodOnMonth(TMeteoPeriod& bPeriod, int aMonth, const TDate& aFirst, const TDate& aLast) {
  const int month = MeteoMonthWrap(aMonth);
  bPeriod.TypeDate = 3;
  bPeriod.DateDebP = TDate{aFirst.Year, static_cast<uint8_t>(month), 1, 0, 0, 0};
  bPeriod.DateFinP = TDate{aLast.Year, static_cast<uint8_t>(month),
                           static_cast<uint8_t>(MonthLength(aLast.Year, month)), 0, 0, 0};
  // MeteoPeriodForGraph rebuilds both dates from DateDebM for TypeDate 3, so the chosen month has
  // to be stored here too.
  bPeriod.DateDebM = bPeriod.DateDebP;
}

TMeteoGraphMenus MeteoGraphMenus(const TMeteoPlotParams& aParams) {
  TMeteoGraphMenus m;
  m.HistoScale = aParams.TypeGraphique == 2 || aParams.TypeGraphique == 3;
  m.Days = aParams.TypeDate == 2;
  m.Months = aParams.TypeDate == 3;
  bool plane = false;
  // VarIDAff is filled from index 1. The bound of 14 keeps the loop within the positions used even
  // if NVarAff is larger.
  for (int i = 1; i <= std::min<int>(aParams.NVarAff, 14); ++i) {
    const TVarIdent v = aParams.VarIDAff[static_cast<size_t>(i)];
    plane = plane || v == viGlPMeas || v == viGlobInc || v == viBeamInc;
  }
  m.ChangePlane = aParams.VarAccDisp != vaMonth && plane;
  // The clear sky menu depends on the first variable alone, whatever the others are.
  const TVarIdent first = aParams.VarIDAff[1];
  m.ClearSky = aParams.TypeGraphique == 1 && first != viKT && first != viT_Amb && first != viWindVel;
  return m;
}

// Puts irradiance on the left axis if it was on the right. The result is true when the left axis
// then holds irradiance and the graph covers some days or shows daily values; it must be computed
// after the swap.
bool MeteoGraphPrepareAxes(TMeteoPlotParams& bParams) {
  if (bParams.VarTypeRight == tUnitVarType::vtIrrad) std::swap(bParams.VarTypeLeft, bParams.VarTypeRight);
  return bParams.VarTypeLeft == tUnitVarType::vtIrrad && (bParams.TypeDate == 2 || bParams.VarAccDisp == vaDay);
}

// Moves back by NDays, and does nothing when the graph already starts at the file's beginning.
// With NDays at 7, a start on 20 March gives 13 to 20 March. If the file begins on 15 March it
// gives 15 to 22 March: the end is computed after the start is corrected, so the length is kept.
void MeteoGraphPrevDays(TMeteoPlotParams& bParams, const TDate& aFirst, const TDate&) {
  if (CompareTDate(bParams.DateDebP, aFirst, 4) <= 0) return;
  TDateAddDays(bParams.DateDebP, -bParams.NDays);
  TDateStartOfPeriod(bParams.DateDebP, 1);
  if (CompareTDate(bParams.DateDebP, aFirst, 5) < 0) bParams.DateDebP = aFirst;
  bParams.DateFinP = bParams.DateDebP;
  TDateAddDays(bParams.DateFinP, bParams.NDays);
}

// Moves forward by NDays unless the end of the file is reached. The end is cut at aLast, so the
// last view can be shorter: from 20 to 27 March with 7 days and a file ending on 30 March, the
// next view is 27 to 30 March.
void MeteoGraphNextDays(TMeteoPlotParams& bParams, const TDate&, const TDate& aLast) {
  if (CompareTDate(bParams.DateFinP, aLast, 4) >= 0) return;
  TDateAddDays(bParams.DateDebP, bParams.NDays);
  TDateStartOfPeriod(bParams.DateDebP, 1);
  bParams.DateFinP = bParams.DateDebP;
  TDateAddDays(bParams.DateFinP, bParams.NDays);
  if (CompareTDate(bParams.DateFinP, aLast, 5) > 0) bParams.DateFinP = aLast;
}

// Goes to the start of the month before stepping back, so that a day such as the 31st isn't
// carried into a shorter month. The end is one month after the corrected start, cut at the file's
// last date.
void MeteoGraphPrevMonth(TMeteoPlotParams& bParams, const TDate& aFirst, const TDate& aLast) {
  TDateStartOfMonth(bParams.DateDebP);
  TDateAddMonths(bParams.DateDebP, -1);
  if (TDateBefore(bParams.DateDebP, aFirst)) bParams.DateDebP = aFirst;
  bParams.DateFinP = bParams.DateDebP;
  TDateAddMonths(bParams.DateFinP, 1);
  if (TDateBefore(aLast, bParams.DateFinP)) bParams.DateFinP = aLast;
}

// Moves the end first and derives the start from it. A view of 1 February to 1 March becomes 1
// March to 1 April if the file reaches that date.
void MeteoGraphNextMonth(TMeteoPlotParams& bParams, const TDate& aFirst, const TDate& aLast) {
  TDateAddMonths(bParams.DateFinP, 1);
  if (CompareTDate(bParams.DateFinP, aLast) <= 0) {
    bParams.DateDebP = bParams.DateFinP;
    TDateAddMonths(bParams.DateDebP, -1);
  } else {
    // The file's last month, up to its last date.
    bParams.DateDebP = aLast;
    // Without this step back, a file ending at 0 h on 1 January would give an empty January
    // instead of December.
    TDateAddDays(bParams.DateDebP, -1);
    TDateStartOfMonth(bParams.DateDebP);
    bParams.DateFinP = aLast;
  }
  // Needed for a file that begins after the first day of the month reached.
  if (TDateBefore(bParams.DateDebP, aFirst)) bParams.DateDebP = aFirst;
}

// The bar serves hourly curves over some days, when the file is longer than the view. When it is
// hidden for these reasons the other fields keep their defaults.
TMeteoDayScroll MeteoGraphDayScroll(const TMeteoPlotParams& aParams, const TDate& aFirst, const TDate& aLast,
                                    int aBestMin, int aBestMax) {
  TMeteoDayScroll s;
  const int fileDays = TDateDayDiff(aLast, aFirst);
  s.Visible = aParams.TypeGraphique == 1 && aParams.VarAccDisp == vaHour && aParams.TypeDate == 2 &&
              aParams.NDays < fileDays;
  if (!s.Visible) return s;
  s.SmallStep = std::max(aParams.NDays, 1);
  // Here a position is an index into the table of best days, not a number of days. With fewer than
  // two positions there is nothing to scroll and the bar is hidden.
  if (aParams.TypeGraphSpec == 2) {
    s.Min = aBestMin;
    s.Max = aBestMax;
    s.LargeStep = 1;
    s.Position = 1;
    s.Visible = aBestMax > aBestMin;
  } else {
    s.Min = 0;
    // Positions count days from the file's start. With a day difference of 364 and 7 days shown,
    // Max is 358; MeteoGraphScrollTo then cuts the end of the view at the last date.
    s.Max = fileDays - aParams.NDays + 1;
    s.LargeStep = 30;
    s.Position = 0;
  }
  return s;
}

// Works from the file's start rather than from the present view, so repeated scrolling doesn't
// build up an offset. aScroll must be the one MeteoGraphDayScroll gave for these parameters, since
// its Min is the origin of the positions.
void MeteoGraphScrollTo(TMeteoPlotParams& bParams, int aPosition, const TMeteoDayScroll& aScroll,
                        const TDate& aFirst, const TDate& aLast, const std::array<TDate, 14>& aBestDays) {
  bParams.DateDebP = aFirst;
  TDateStartOfPeriod(bParams.DateDebP, 1);
  // Slot 0 of aBestDays isn't read. A position outside the range or the table is counted in days
  // from aScroll.Min instead.
  if (bParams.TypeGraphSpec == 2 && aPosition >= aScroll.Min && aPosition <= aScroll.Max && aPosition >= 1 &&
      aPosition < static_cast<int>(aBestDays.size())) {
    bParams.DateDebP = aBestDays[static_cast<size_t>(aPosition)];
  } else {
    TDateAddDays(bParams.DateDebP, aPosition - aScroll.Min);
  }
  // Going back to the start of a period can fall before the data when the file begins within it.
  if (CompareTDate(bParams.DateDebP, aFirst, 5) < 0) bParams.DateDebP = aFirst;
  bParams.DateFinP = bParams.DateDebP;
  TDateAddDays(bParams.DateFinP, bParams.NDays);
  if (CompareTDate(bParams.DateFinP, aLast, 5) > 0) bParams.DateFinP = aLast;
}

// A left click sets the flag of a row and any other click takes it off; hourly and daily rows use
// different flag numbers. Rows are numbered from 1. The result is false, with nothing changed, for
// other accumulations, a row out of range or a file without flags.
bool MeteoTableRowFlag(TMeteo& bMeteo, tVarAcc aAcc, int aValue, bool aLeft) {
  TVarSimul* flags = bMeteo.VarMeteo ? bMeteo.VarMeteo->VarSimulByIdent(viFlags) : nullptr;
  if (flags == nullptr || (aAcc != vaHour && aAcc != vaDay)) return false;
  const int n = aAcc == vaHour ? flags->NValHor : flags->NValDay;
  if (aValue < 1 || aValue > n) return false;
  if (aAcc == vaHour) {
    if (aLeft) flags->SetFlag(aValue, 0, vaHour);
    else (void)flags->SetFlags(aValue, 1, 0, vaHour);
  } else {
    if (aLeft) flags->SetFlag(aValue, 1, vaDay);
    else flags->RazFlag(aValue, 1, vaDay);
  }
  // The bit is added to those already there. MeteoModifWord doesn't find eliminations by
  // comparison, so this is where the change gets recorded.
  bMeteo.SetModifVal(bMeteo.GetModifVal() | kMetModifDataElim);
  return true;
}

// For 8760 hourly values and 25 rows, Max is 8738 and the large step 24. For 365 daily values and
// 25 rows, they are 343 and 22. Tables that fit in the window still get a Max of 2, and the hourly
// large step is then limited to it. Other accumulations return the defaults.
TMeteoTableScroll MeteoTableScrollRange(tVarAcc aAcc, int aValues, int aRows) {
  TMeteoTableScroll s;
  if (aAcc != vaHour && aAcc != vaDay) return s;
  s.Attached = aRows > 20;
  s.Max = std::max(aValues - aRows + 3, 2);
  s.LargeStep = aAcc == vaHour ? std::min(s.Max, 24) : std::max(aRows - 3, 1);
  return s;
}

// Proposes a print range from the first row shown: two days for hourly values, aRows + 1 days for
// daily values, twelve months otherwise. Values is filled for hours and days and keeps its default
// for the rest.
TMeteoTablePrintDates MeteoTablePrintDates(tVarAcc aAcc, const TDate& aFirstShown, int aRows, const TDate& aFirst,
                                           const TDate& aLast) {
  TMeteoTablePrintDates d;
  d.MinDate = aFirst;
  d.MaxDate = aLast;
  d.DatesOptions = aAcc == vaHour ? 21 : aAcc == vaDay ? 25 : 0;
  d.StartDate = aFirstShown;
  (void)TDateClamp(d.StartDate, aFirst, aLast);
  // Printing starts at the beginning of a day. The clamp comes before, so this can put the start
  // ahead of the file's first hour, which the next test corrects.
  d.StartDate.Hour = d.StartDate.Minute = d.StartDate.Second = 0;
  // A file that starts within a day prints from its first hour.
  if (CompareTDate(d.StartDate, aFirst, 6) < 0) d.StartDate = aFirst;
  d.EndDate = d.StartDate;
  if (aAcc == vaHour) TDateAddDays(d.EndDate, 2);
  else if (aAcc == vaDay) TDateAddDays(d.EndDate, aRows + 1);
  else TDateAddMonths(d.EndDate, 12);
  if (aAcc == vaHour || aAcc == vaDay) d.Values = MeteoTablePrintValues(aAcc, d.StartDate, d.EndDate, aLast);
  (void)TDateClamp(d.EndDate, aFirst, aLast);
  return d;
}

// The end is excluded, except at the end of the data, where the last value counts too. From 1
// January 0 h to 3 January 0 h there are 48 hourly values; if the file ends on 2 January at 23 h,
// the difference is 47 and the added 1 gives 48 again. The result is at least 1, even for a
// reversed range.
int MeteoTablePrintValues(tVarAcc aAcc, const TDate& aStart, const TDate& aEnd, const TDate& aLast) {
  const bool atDataEnd = CompareTDate(aEnd, aLast, 6) >= 0;
  const TDate end = atDataEnd ? aLast : aEnd;
  const int n = aAcc == vaHour ? TDateHourDiff(end, aStart) : TDateDayDiff(end, aStart);
  return std::max(n + (atDataEnd ? 1 : 0), 1);
}

// Runs the check again when the generation, the use of the time shift or its value differs from
// the last run. Other changes in aMeteo or in aShiftAtLoad go unnoticed unless the caller passes a
// new aFileGeneration. The reference points to the stored record, which the next run overwrites.
const tErrorRec& TMeteoCheckCache::Check(TMeteo& aMeteo, int aFileGeneration, int aShiftAtLoad) {
  const bool used = aMeteo.GetTimeShiftUsed();
  if (fValid && fGeneration == aFileGeneration && fUsed == used && fShift == aMeteo.TimeShift) return fRec;
  fRec = aMeteo.VerifMeteo(static_cast<int32_t>(tErrOptions(eoParam1).Bits()), ecNone, true, aShiftAtLoad);
  ++fRuns;
  fValid = true;
  fGeneration = aFileGeneration;
  fUsed = used;
  fShift = aMeteo.TimeShift;
  return fRec;
}

// ---- The data characteristics ----
namespace {

// Returns the extension in capitals without its dot: "place.sit" gives "SIT", and a name without
// extension gives an empty text. The cast to unsigned char is needed because std::toupper is
// undefined for negative values.
std::string MeteoPanelUpperExt(const std::string& aName) {
  std::string ext = std::filesystem::path(aName).extension().string();
  if (!ext.empty()) ext.erase(0, 1);
  for (char& c : ext) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return ext;
}

// The outside source of the temperatures named in the site's source text.
std::string MeteoPanelTempSource(const TGeoSite& aSite) { return SourceValMExtractTempSOurce(aSite); }

std::string MeteoPanelDate(const TDate& aDate) {
  return DateStr(aDate, "dd/mm/yy hh:nn", ThreadGlobalVars().IsDateUS, '/', 'h');
}

std::string MeteoPanelDeg(double aRad, uint8_t aDecimals) { return DegStr(aRad, 0, aDecimals) + TUnits::UName(uiDeg); }

}  // namespace

TMeteoDataPanel MeteoDataPanel(const TMeteo& aMeteo, bool aMeasured, bool aTimeShiftOnAtLoad, int aTimeShiftAtLoad,
                               const std::string& aSitesFolder, const TSiteSourceLookup& aListedSite) {
  TMeteoDataPanel p;
  const TGeoSite& site = aMeteo.SiteMet;
  const bool generated = aMeteo.IsGenerSyntheFromTARVIK();
  const bool custom = GetSourceCustom(site);
  // Both conditions are needed: an outside source named in the site counts when the file's
  // temperatures are synthetic.
  const bool extTemp = aMeteo.isTempSynthetic() && site.GetSiteOption(lgoTempSrcExt);

  p.Latitude = site.LatitudeStr();
  p.Longitude = site.LongitudeStr();
  p.Altitude = ReStr(site.Altitude, 0, 0) + " m";
  p.TimeZone = ReStr(site.TimeZone, 0, 1);

  // The captions of meteo files: how the data were made, and where their temperatures come from. Lines end
  // in "\n" alone: a Qt label breaks on it, and a "\r" before it would only be drawn as a stray glyph.
  if (!aMeasured) {
    const std::string& sourceName = site.GetSourceName();
    if (generated) {
      p.DataCaption = T("SynthGeneratedFromMonthly") + "\n";
    } else if (!custom) {
      if (aMeteo.isRefYear()) {
        p.DataCaption = T("TMYfull");
        if (!sourceName.empty()) p.DataCaption += ", " + sourceName + ".\n";
      } else if (!site.isSourceType(tSourceTypeMet::stTarvikStd) && !sourceName.empty()) {
        p.DataCaption = sourceName + ".\n";
      }
    }
    if (extTemp) {
      const std::string source = MeteoPanelTempSource(site);
      if (source.empty()) {
        p.ExtTemp = T("TambSynthFromAnotherSource");
      } else {
        p.ExtTemp = T(site.IsSourceMonthly() ? "TambFromAnotherSource" : "TambSynthFromAnotherSource") + "\n";
        if (MeteoPanelUpperExt(source) == "SIT") {
          std::error_code ec;
          // The form with an error code doesn't throw: a folder that can't be read counts as a
          // missing file.
          const bool exists = std::filesystem::exists(std::filesystem::path(aSitesFolder) / source, ec);
          // A site of the list of that name stands for a file that is not in the sites folder.
          const std::string name = source.substr(0, source.size() - 4);
          // The list is asked when the file is missing and a lookup was given. The name passed has
          // lost its last four characters, so "place.SIT" is looked up as "place".
          const std::optional<std::string> listed = !exists && aListedSite ? aListedSite(name) : std::nullopt;
          if (listed) p.ExtTemp += "(" + name + ", " + *listed + ")";
          else p.ExtTemp += T(exists ? "xxxAvailable" : "xxxUnavailable", {source});
        } else {
          p.ExtTemp += "(" + source + ")";
        }
      }
    }
  }

  p.DataVisible = !aMeasured;
  if (aMeteo.isSynthetic()) p.DataType = T("SyntheticData", toCapital);
  else if (aMeteo.isRefYear() && !custom) p.DataType = "TMY";
  if (generated) {
    // The "RandomSeed" text is also the synthetic dialog's edit caption and holds no "{1}": the seed is then
    // appended, so that the panel always shows it.
    const std::string seed = IntStr(aMeteo.MNRandomSeed);
    p.RandomSeed = T("RandomSeed", {seed});
    if (p.RandomSeed.find(seed) == std::string::npos) p.RandomSeed += " " + seed;
  }
  p.Year1990Visible = aMeteo.isRefYear() || aMeteo.isSynthetic();
  p.TimeShiftVisible = aTimeShiftOnAtLoad;
  if (aTimeShiftOnAtLoad) {
    p.TimeShift = IntStr(aTimeShiftAtLoad) + " " + TUnits::UName(uiMin) + " (" + T("DefinedInXXFile", {".MET"}) + ")";
  }
  p.Time = site.SolarTimeStr();
  p.BegHour = MeteoPanelDate(aMeteo.DateDebF);
  p.EndHour = MeteoPanelDate(aMeteo.DateFinF);

  // The source file and its format (the format shown only for a file name with an extension).
  const bool hasSource = !aMeteo.NomFSource.empty();
  p.SourceVisible = hasSource;
  p.FormatVisible = hasSource && !MeteoPanelUpperExt(aMeteo.NomFSource).empty() && !aMeteo.NomFormat.empty();
  p.DateTypeVisible = !generated;
  if (!generated) {
    // The first matching test wins: synthetic data that are also a reference year are named
    // synthetic.
    p.DateType = aMeteo.isSynthetic()       ? T("SyntheticData")
                 : aMeteo.isRefYear()       ? T("ReferenceYear", toCapital)
                 : aMeteo.isNotSequential() ? T("NotSequencial")
                                            : T("SequencialDates");
  }
  // Universal time comes before a UTC offset, and the site's legal or solar time is used when
  // neither is set.
  if (aMeteo.IsSourceUT) p.TimeReference = T("UniversalTime");
  else if (aMeteo.UTX != 0.0) p.TimeReference = "UTC" + ReStr(aMeteo.UTX, 4, 1);
  else p.TimeReference = T(site.HLeg ? "LegalTime" : "SolarTime");
  if (generated) p.TimeStep = "1 " + T("Month");
  else if (aMeteo.PasAccum == 60) p.TimeStep = "1 " + T("Hour");
  else p.TimeStep = IntStr(aMeteo.PasAccum) + " " + T("Minutes");
  // Tells where the import shifts were defined, for the hour and minute lines below. A custom
  // source takes precedence over the standard format, and the suffix is empty for other files.
  const std::string definedIn = custom                         ? " (" + T("DefinedInXXFile", {T("Format")}) + ")"
                                : aMeteo.HasTarvikStdFormat() ? " (" + T("DefinedInXXFile", {T("Source")}) + ")"
                                                              : std::string();
  p.HrShiftImpVisible = aMeteo.isHourShiftUsed();
  if (p.HrShiftImpVisible) p.HrShiftImp = IntStr(aMeteo.HourShift) + " " + TUnits::UName(uiHour) + definedIn;
  p.TShiftImpVisible = aMeteo.TimeShiftImport != 0;
  if (p.TShiftImpVisible) p.TShiftImp = IntStr(aMeteo.TimeShiftImport) + " " + TUnits::UName(uiMin) + definedIn;
  // If either date of the span is unset, the text says multi-year without the years, instead of
  // showing a meaningless range.
  p.SummarizationVisible = (generated || aMeteo.isRefYear()) && site.isMultiYear();
  if (p.SummarizationVisible) {
    if (TDateIsDefault(site.DateBegAcc) || TDateIsDefault(site.DateEndAcc)) {
      p.Summarization = T("MultiYear", toCapital);
    } else {
      p.Summarization = T("MultiYear") + " (" + YearStr(site.DateBegAcc.Year) + "-" + YearStr(site.DateEndAcc.Year) +
                        ")";
    }
  }

  // The parameters the file holds.
  p.UsedParamVisible = !aMeasured;
  if (aMeasured) return p;
  std::vector<std::string>& lines = p.Params;
  if (generated || aMeteo.isGlobHorMeasured()) lines.push_back(T("HorizGlobal"));
  if (aMeteo.isDiffHorMeasured()) lines.push_back(T("HorizDiffuse"));
  if (aMeteo.isDirectHorMeasured()) lines.push_back(T("HorizBeam"));
  if (aMeteo.isDNIMeasured()) lines.push_back(T("NormalBeam"));
  if (aMeteo.isPOAMeasured()) {
    const TOrientParams& o = aMeteo.ImportedOrient();
    // A fixed plane takes two lines, the second with its angles. These two tracking types take
    // three, or four with backtracking.
    if (o.FieldType() != ftTrackHorizNSAxis && o.FieldType() != ftTrackTiltedAxis) {
      lines.push_back(T("CollPlaneGlobal"));
      lines.push_back(T("Tilt_Short") + " " + MeteoPanelDeg(aMeteo.InclSol, 0) + ", " + T("Azimuth_Short") + " " +
                      MeteoPanelDeg(aMeteo.AzimSol, 0) + ", " + T("Albedo") + " " + ReStr(aMeteo.AlbedoSol, 0, 2));
    } else {
      lines.push_back(FieldTypeText(o.FieldType()));
      lines.push_back("Axis tilt/azimut = " + MeteoPanelDeg(o.AxisTilt, 1) + "/" + MeteoPanelDeg(o.AxisAzim, 1));
      lines.push_back("Phi Min/Max = " + MeteoPanelDeg(o.MinPhi, 1) + "/" + MeteoPanelDeg(o.MaxPhi, 1));
      if (o.UsesBacktracking) lines.push_back("Backtracking");
    }
  }
  if (aMeteo.isDiffusefromModel()) lines.push_back(T("DiffuseFromModel"));
  if (aMeteo.isTAmbDefined()) {
    // The source of the temperatures has its own text, composed above under the same condition.
    // The ordinary line is added as well when the file was made from a site file.
    if (extTemp) {
      p.ExtTempVisible = true;
      if (MeteoPanelUpperExt(aMeteo.NomFSource) == "SIT") lines.push_back(T("AmbientTemper"));
    } else {
      lines.push_back(T("AmbientTemper"));
    }
  }
  if (aMeteo.isWindVelDefined()) lines.push_back(T("WindVelocity"));
  if (aMeteo.VarMeteo && aMeteo.VarMeteo->Contains(viAlbedo)) lines.push_back(T("Albedo"));
  // Lines beyond the limit are cut from the end, so the order above is a priority. Four irradiance
  // lines and four for a tracking plane already make eight, and temperature, wind and albedo are
  // then not listed.
  if (lines.size() > kMeteoPanelParamLines) lines.resize(kMeteoPanelParamLines);
  return p;
}

}  // namespace tarvik::ui
