/*
 * Builds a measured-data file from others and decides beforehand whether that may be done. Each of
 * the three builders starts from a copy of the primary file, then writes hour by hour, finding the
 * source hour through its date because the files may start at different times. The three checks
 * change nothing: they test in a fixed order and return the first issue that still stands, errors
 * regardless of what was accepted, warnings only while their bit is absent. A caller therefore
 * runs a check again after each accepted warning, and builds once State is 0.
 */
#include "meteo/data_mes_ops.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "meteo/meteo.h"
#include "simvars/var_simul.h"
#include "simvars/var_simul_list.h"
#include "util/text/dates.h"

namespace tarvik {

namespace {

// The target a copy of the primary file, its own description and file name kept.
void CopyKeepingName(const TMeteo& aPrimary, TMeteo& bTarget) {
  // Both texts are saved first because CopyInst overwrites them with those of the primary file.
  const std::string comment = bTarget.Comment, name = bTarget.NomF;
  bTarget.CopyInst(aPrimary);
  bTarget.Comment = comment;
  bTarget.NomF = name;
}

// Hours count from 1, so hour 1 is the start itself and hour 25 is the same time one day later.
TDate DateOfHour(const TDate& aStart, int aHour) {
  TDate d = aStart;
  TDateAddHours(d, aHour - 1);
  return d;
}

// A variable of the target like aLike, kept per hour (flags as whole numbers).
TVarSimul* NewHourlyVar(TMeteo& bTarget, const TVarSimul* aLike) {
  const bool flags = aLike->VarType == tUnitVarType::vtFlags;
  return bTarget.VarMeteo->CreateAndAddVarSimul(aLike->VarIdent, vaHour, vsMeas, flags ? smWord : smSingle);
}

// Flags are whole numbers: the value is rounded, and a negative one becomes 0 because it has no
// meaning in an unsigned word.
void SetHour(TVarSimul& bVar, int aHour, double aValue) {
  if (bVar.VarType == tUnitVarType::vtFlags)
    bVar.SetValHorWord(aHour, static_cast<uint16_t>(std::lround(std::max(aValue, 0.0))));
  else
    bVar.SetValHorSingle(aHour, aValue);
}

}  // namespace

// Example: a primary file starting on 15 March 2020 counts from 1 March 2020; 13 months later is 1
// April 2021 at 0 h, and one hour less gives 31 March 2021 at 23 h. The secondary's end is taken
// instead when it comes earlier.
TDate LinkEndDate(const TMeteo& aPrimary, const TMeteo& aSecondary) {
  TDate end{aPrimary.DateDebF.Year, aPrimary.DateDebF.Month, 1, 0, 0, 0};
  TDateAddMonths(end, 13);
  TDateAddHours(end, -1);
  return CompareTDate(aSecondary.DateFinF, end, 4) < 0 ? aSecondary.DateFinF : end;
}

void LinkDataMes(const TMeteo& aPrimary, const TMeteo& aSecondary, TMeteo& bTarget) {
  CopyKeepingName(aPrimary, bTarget);
  // The end date must be set before NewVarMeteo, since the new list takes its period from the
  // target. The primary's values copied above go with the old list, which is why all hours are
  // written again below.
  bTarget.DateFinF = LinkEndDate(aPrimary, aSecondary);
  bTarget.NewVarMeteo();  // the list over the linked period
  TVarSimulList* prim = aPrimary.VarMeteo.get();
  TVarSimulList* secList = aSecondary.VarMeteo.get();
  // The primary's variables, then a time of measure or flags that only the secondary has.
  std::vector<TVarIdent> ids;
  // The variables are listed from the primary file itself, as the target's own list has just been
  // replaced by a new one.
  if (prim != nullptr)
    for (TVarSimul* p : *prim) ids.push_back(p->VarIdent);
  for (TVarIdent id : {viTMeas, viFlags})
    if (secList != nullptr && secList->Contains(id) && (prim == nullptr || !prim->Contains(id))) ids.push_back(id);
  const TDate takeOver = aSecondary.DateDebF;
  for (TVarIdent id : ids) {
    TVarSimul* p = prim != nullptr ? prim->VarSimulByIdent(id) : nullptr;
    TVarSimul* sec = secList != nullptr ? secList->VarSimulByIdent(id) : nullptr;
    TVarSimul* v = NewHourlyVar(bTarget, p != nullptr ? p : sec);
    if (v == nullptr) continue;
    // A file without a time of measure counts each of its hours in full, a file without flags flags none.
    const bool ownTime = id == viTMeas || id == viFlags;
    for (int h = 1; h <= v->NValHor; ++h) {
      const TDate d = DateOfHour(v->DateDebut, h);
      // From the take-over date on, the secondary decides. A measured variable it lacks falls
      // through to the primary's value, but its time of measure and flags do not: the primary's
      // would describe hours that now come from another file.
      if (CompareTDate(d, takeOver, 4) >= 0 && (sec != nullptr || ownTime)) {
        if (sec != nullptr) {
          // Position of the date in the secondary's own series: for a secondary starting on 1 June
          // at 0 h, 2 June at 0 h is 24 hours on, so k is 25. Outside 1 to NValHor nothing is
          // written.
          const int k = TDateHourDiff(d, sec->DateDebut) + 1;
          if (k >= 1 && k <= sec->NValHor) SetHour(*v, h, sec->ValueN(k, vaHour, uiNone, 1.0));
        } else if (id == viTMeas && CompareTDate(d, aSecondary.DateFinF, 4) <= 0) {
          SetHour(*v, h, 1.0);
        }
        continue;
      }
      if (p != nullptr) {
        const int k = TDateHourDiff(d, p->DateDebut) + 1;
        if (k >= 1 && k <= p->NValHor) SetHour(*v, h, p->ValueN(k, vaHour, uiNone, 1.0));
      } else if (id == viTMeas && CompareTDate(d, aPrimary.DateDebF, 4) >= 0 &&
                 CompareTDate(d, aPrimary.DateFinF, 4) <= 0) {
        SetHour(*v, h, 1.0);
      }
    }
    v->Accum_SetWordMode();
  }
}

// The target begins as a full copy, so variables outside aVars keep the primary's values. One that
// the secondary lacks is skipped, and its options stay as they were.
void MergeDataMes(const TMeteo& aPrimary, const TMeteo& aSecondary, const TVarIdentSet& aVars, TMeteo& bTarget) {
  CopyKeepingName(aPrimary, bTarget);
  if (!bTarget.VarMeteo) bTarget.NewVarMeteo();
  for (TVarIdent id : aVars) {
    TVarSimul* sec = aSecondary.VarMeteo ? aSecondary.VarMeteo->VarSimulByIdent(id) : nullptr;
    if (sec == nullptr) continue;
    TVarSimul* v = bTarget.VarMeteo->VarSimulByIdent(id);
    if (v == nullptr) v = bTarget.VarMeteo->CreateAndAddVarSimul(id, vaHour, vsMeas, smSingle);
    if (v == nullptr) continue;
    // The hourly values are rewritten as single numbers below, so the variable is put in that mode
    // first and goes back to word mode once all hours are in.
    v->SetSingleMode();
    // A variable a damaged primary file names without hourly values gets them for the target's period.
    if (!v->IsValHorSingleAssigned()) (void)v->InitSimulData(smSingle, vaHour);
    if (!v->IsValHorSingleAssigned()) continue;
    // The offset is the number of hours by which the secondary starts after the target. With an
    // offset of 24, target hour 25 takes secondary hour 1. Hours the secondary does not cover
    // become 0 and do not keep the primary's value.
    const int offset = TDateHourDiff(sec->DateDebut, v->DateDebut);
    for (int h = 1; h <= v->NValHor; ++h) {
      const int k = h - offset;
      v->SetValHorSingle(h, k >= 1 && k <= sec->NValHor ? sec->ValueN(k, vaHour, uiNone, 1.0) : 0.0);
    }
    v->Accum_SetWordMode();
    // The options follow the source of each variable: measured global replaces a measured
    // plane-of-array origin, and measured diffuse replaces a modelled one.
    switch (id) {
      case viGlobHor:
        bTarget.SetMetOption(meoGlobHorMeas, true);
        bTarget.SetMetOption(meoPOAMeasured, false);
        break;
      case viDiffHor:
        bTarget.SetMetOption(meoDiffHorMeas, true);
        bTarget.SetMetOption(meoDiffusefromModel, false);
        break;
      case viBeamHor: bTarget.SetMetOption(meoDirectHorMeasured, true); break;
      case viBeamNor: bTarget.SetMetOption(meoDNIMeasured, true); break;
      case viT_Amb: bTarget.SetMetOption(meoTAmbDefined, true); break;
      case viWindVel: bTarget.SetMetOption(meoWindVelDefined, true); break;
      default: break;
    }
  }
}

// Example: a cut from 5 May 10 h to 6 May 15 h gives a target of 48 hours, of which hours 11 to 40
// are filled and the others stay at 0.
void CutDataMes(const TMeteo& aPrimary, const TDate& aFrom, const TDate& aTo, TMeteo& bTarget) {
  CopyKeepingName(aPrimary, bTarget);
  bTarget.DateDebF = TDate{aFrom.Year, aFrom.Month, aFrom.Day, 0, 0, 0};
  bTarget.DateFinF = TDate{aTo.Year, aTo.Month, aTo.Day, 23, 0, 0};
  bTarget.NewVarMeteo();
  if (!aPrimary.VarMeteo) return;
  for (TVarSimul* p : *aPrimary.VarMeteo) {
    TVarSimul* v = NewHourlyVar(bTarget, p);
    if (v == nullptr) continue;
    for (int h = 1; h <= v->NValHor; ++h) {
      const TDate d = DateOfHour(v->DateDebut, h);
      if (CompareTDate(d, aFrom, 4) < 0 || CompareTDate(d, aTo, 4) > 0) continue;
      const int k = TDateHourDiff(d, p->DateDebut) + 1;
      if (k < 1 || k > p->NValHor) continue;
      SetHour(*v, h, p->ValueN(k, vaHour, uiNone, 1.0));
    }
    v->Accum_SetWordMode();
  }
  // A cut within a day: which hours were measured must stay known.
  if (!bTarget.VarMeteo->Contains(viTMeas) && (aFrom.Hour != 0 || aTo.Hour != 23)) {
    TVarSimul* t = bTarget.VarMeteo->CreateAndAddVarSimul(viTMeas, vaHour, vsMeas, smSingle);
    if (t != nullptr) {
      for (int h = 1; h <= t->NValHor; ++h) {
        const TDate d = DateOfHour(t->DateDebut, h);
        const bool in = CompareTDate(d, aFrom, 4) >= 0 && CompareTDate(d, aTo, 4) <= 0;
        t->SetValHorSingle(h, in ? 1.0 : 0.0);
      }
      t->Accum_SetWordMode();
    }
  }
}

namespace {

// State 9, for example, is accepted when the bit of value 512 is set.
bool Accepted(uint32_t aAccepted, int aState) { return (aAccepted & (1u << aState)) != 0; }

// The variables of a file other than the time of measure and the flags (a link creates those where one lacks).
std::vector<TVarIdent> MeasuredVars(const TMeteo& aFile) {
  std::vector<TVarIdent> v;
  if (aFile.VarMeteo)
    for (TVarSimul* x : *aFile.VarMeteo)
      if (x->VarIdent != viTMeas && x->VarIdent != viFlags) v.push_back(x->VarIdent);
  // Sorted so that two files with the same variables in a different order compare equal in
  // CheckLink.
  std::sort(v.begin(), v.end());
  return v;
}

std::string DateText(const TDate& aDate) { return DateStr(aDate, "dd/mm/yy hh:nn", false, '/', 'h'); }

// The distance and altitude warnings, then the target's.
TDataMesIssue SitesAndTarget(const TMeteo& aPrimary, const TMeteo* aSecondary, const TDataMesTarget& aTarget,
                             uint32_t aAccepted, const char* aReplaceKey, const char* aExistsKey, const char* aDistKey,
                             const char* aAltKey) {
  if (aSecondary != nullptr) {
    const double km = aPrimary.SiteMet.Distance(aSecondary->SiteMet.Latitude, aSecondary->SiteMet.Longitude);
    // A distance that is not a finite number raises no warning. The limit itself passes: 10 km is
    // accepted, while 12.6 km asks and shows "13".
    if (std::isfinite(km) && km > 10 && !Accepted(aAccepted, 9)) return {9, true, aDistKey, std::to_string(std::lround(km))};
    const double dz = std::abs(aPrimary.SiteMet.Altitude - aSecondary->SiteMet.Altitude);
    if (dz > 100 && !Accepted(aAccepted, 10)) return {10, true, aAltKey, std::to_string(std::lround(dz))};
  }
  if (aTarget.ReplacesPrimary && !Accepted(aAccepted, 11)) return {11, true, aReplaceKey, aTarget.Path};
  // A target replacing the first file exists too: asked once, as the replacement, not a second time as existing.
  if (aTarget.Exists && !aTarget.ReplacesPrimary && !Accepted(aAccepted, 12)) return {12, true, aExistsKey, aTarget.Path};
  return {};
}

// Two files of one description cannot be told apart in the lists: refused, never asked.
TDataMesIssue DescriptionIssue(const TDataMesTarget& aTarget) {
  // Not a warning, so no bit in the accepted set can pass it.
  if (aTarget.DescriptionInUse) return {13, false, "DescrExists", {}};
  return {};
}

std::string FoldedDescription(const std::string& aText) {
  const size_t b = aText.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const size_t e = aText.find_last_not_of(" \t");
  std::string s = aText.substr(b, e - b + 1);
  // The cast to unsigned char is needed because tolower is undefined for the negative values a
  // plain char may hold.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

}  // namespace

bool DescriptionInUse(const std::vector<std::string>& aOthers, const std::string& aDescription) {
  const std::string d = FoldedDescription(aDescription);
  return std::any_of(aOthers.begin(), aOthers.end(), [&d](const std::string& o) { return FoldedDescription(o) == d; });
}

// The errors come before the warnings, so the user is not asked to accept something that will be
// refused anyway; the description in use is the exception and comes last.
TDataMesIssue CheckLink(const TMeteo& aPrimary, const TMeteo& aSecondary, const TDate& aLinkDate,
                        const TDataMesTarget& aTarget, uint32_t aAccepted) {
  if (aPrimary.NomF == aSecondary.NomF) return {1, false, "CutPrimAndSecIdentical", {}};
  if (MeasuredVars(aPrimary) != MeasuredVars(aSecondary)) return {2, false, "CutIncompatibleFiles", {}};
  if (CompareTDate(aPrimary.DateDebF, aSecondary.DateFinF, 4) >= 0) return {3, false, {}, {}};
  if (CompareTDate(aLinkDate, aSecondary.DateDebF, 4) < 0) return {4, false, "CutLinkDateBefore", {}};
  if (CompareTDate(aLinkDate, aSecondary.DateFinF, 4) > 0) return {5, false, "CutLinkDateAfter", {}};
  // A gap of 1 means that the link date directly follows the primary's last hour. With an end at
  // 23 h and a link at 5 h the next morning, the gap is 6 and 5 hours are missing.
  const int gap = TDateHourDiff(aLinkDate, aPrimary.DateFinF);
  if (gap >= 2 && !Accepted(aAccepted, 6)) return {6, true, "CutLinkDateAfterMissHour", std::to_string(gap - 1)};
  const TDate end = LinkEndDate(aPrimary, aSecondary);
  if (CompareTDate(end, aSecondary.DateFinF, 4) < 0 && !Accepted(aAccepted, 7))
    return {7, true, "CutDamFileTruncated", DateText(end)};
  if (TDataMesIssue i = SitesAndTarget(aPrimary, &aSecondary, aTarget, aAccepted, "CutReplacePrimFile",
                                       "CutTargetFileExists", "CutDistBetweenSites", "CutAltDiffBetweenSites");
      i.State != 0)
    return i;
  return DescriptionIssue(aTarget);
}

TDataMesIssue CheckMerge(const TMeteo& aPrimary, const TMeteo& aSecondary, const TVarIdentSet& aVars,
                         const TDataMesTarget& aTarget, uint32_t aAccepted) {
  if (aPrimary.NomF == aSecondary.NomF) return {1, false, "DAMFusIdenticalFiles", {}};
  // The dates are compared with precision 3, not 4 as elsewhere here: the files must cover the
  // same days, whatever their hours.
  if (CompareTDate(aPrimary.DateDebF, aSecondary.DateDebF, 3) != 0) return {2, false, "DAMFusSecondaryAfterPrimary", {}};
  if (CompareTDate(aPrimary.DateFinF, aSecondary.DateFinF, 3) != 0) return {3, false, "DAMFusSecondaryEndsBefore", {}};
  if (aVars.empty()) return {4, false, "DAMFusPleaseSelectParams", {}};
  if (TDataMesIssue i = SitesAndTarget(aPrimary, &aSecondary, aTarget, aAccepted, "DAMFusReplaceFile",
                                       "DAMFusFileExists", "DAMFusDistBetweenSites", "DAMFusAltBetweenSites");
      i.State != 0)
    return i;
  return DescriptionIssue(aTarget);
}

TDataMesIssue CheckCut(const TMeteo& aPrimary, const TDate& aFrom, const TDate& aTo, const TDataMesTarget& aTarget,
                       uint32_t aAccepted) {
  auto outside = [&](const TDate& d) {
    return CompareTDate(d, aPrimary.DateDebF, 4) < 0 || CompareTDate(d, aPrimary.DateFinF, 4) > 0;
  };
  if (outside(aFrom)) return {1, false, "DAMFusBeginCutOutOfLimits", {}};
  if (outside(aTo)) return {2, false, "DAMFusEndCutOutOfLimits", {}};
  // Equal dates are allowed and keep a single hour.
  if (CompareTDate(aFrom, aTo, 4) > 0) return {3, false, "DAMFusEndCutBeforeBeg", {}};
  // A cut has no second site, so the distance and altitude tests are skipped and their keys stay
  // empty. A description already in use is not tested here.
  return SitesAndTarget(aPrimary, nullptr, aTarget, aAccepted, "DAMFusReplaceFile", "DAMFusFileExists", "", "");
}

tErrorRec WriteDataMesTarget(TMeteo& aTarget, const std::string& aFolder) { return aTarget.WriteObj(aTarget.NomF, aFolder); }

}  // namespace tarvik
