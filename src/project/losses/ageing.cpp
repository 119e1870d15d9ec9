/*
 * Computes how much power an array loses year by year through the ageing of its modules, as curves
 * in per cent over the years. The average loss follows from one yearly factor alone; the mismatch
 * loss is a Monte Carlo mean over random arrays whose modules drift apart, each summed module by
 * module into an array curve. The random factors are drawn one after the other from a seeded
 * generator, and only then are the curves computed, possibly in parallel. The yearly getters read
 * the finished curves at mid-year, so they return 0 until CreateAlldata has built them.
 */
#include "project/losses/ageing.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "base/environment/params.h"
#include "components/pv_module/pv_module.h"
#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"
#include "util/math/tags_profile.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tags_int.h"
#include "util/tags/tags_real.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

// Module-point evaluations that one full mismatch evolution may spend (modules x curve points x year steps x
// curves): the number of curves follows from it, never from a clock.
constexpr double kWorkBudget = 4.0e7;

std::unique_ptr<TProfile> NewCurve(int32_t aNPts) { return std::make_unique<TProfile>(3, aNPts); }

// Reads a curve whose points are in rising X order. Outside the points the end values hold, so a
// year past the last step gives the last loss, not an extrapolation. Between (0, 0) and (5, 2), x
// = 4.5 gives 0 + 4.5 * 2 / 5 = 1.8.
double CurveAt(const TProfile* c, double x) {
  if (c == nullptr || c->NPtsEff < 1) return 0.0;
  // Linear between the points: the curves are sampled every few years and must not overshoot between them.
  if (x <= c->P(1).X) return c->P(1).Y;
  for (int32_t k = 2; k <= c->NPtsEff; ++k) {
    const TProfilePoint &a = c->P(k - 1), &b = c->P(k);
    // Two points at the same X would divide by zero; the later one counts.
    if (x <= b.X) return b.X == a.X ? b.Y : a.Y + (x - a.X) * (b.Y - a.Y) / (b.X - a.X);
  }
  return c->P(c->NPtsEff).Y;
}

// The module's I-V curve as voltage/current pairs, one a line, for the developer's log.
std::string CurveText(const TIVCurve& c) {
  std::string s;
  for (int32_t k = 0; k < c.Size(); ++k)
    s += ReStr(c.X[static_cast<size_t>(k)], 9, 3) + ReStr(c.Y[static_cast<size_t>(k)], 9, 4) + "\r\n";
  return s;
}

}  // namespace

TAgeing::TAgeing(TObjPV* aParent) : TMismatch(aParent, 40, pvAgeing) {
  const TParams& p = GlobalParams();
  TempPann = p.GetVal(pi_TempOper, 50);
  ModuleDegradFactor = p.GetVal(pi_ModuleDegradFactor, 0.4);
  ModulesRMSYearISC = p.GetVal(pi_ModuleDegradISC_RMS, 0.4);
  ModulesRMSYearVoc = p.GetVal(pi_ModuleDegradVoc_RMS, 0.4);
}

TAgeing::~TAgeing() = default;

std::unique_ptr<TTaggedObject> TAgeing::NewInstance() const { return std::make_unique<TAgeing>(); }

void TAgeing::SetTagList(int aOptions) {
  TObjPV::SetTagList(aOptions);
  TTagList& l = *TagList;
  l.EndTag = "End of TAgeing";
  l.LastTagList = l.EndTag;
  const int32_t ind = l.NSPIndent;
  const bool reading = (aOptions & 1) != 0;
  l.AddNew<TTagBool>("KeepMCValues", &KeepMCValues, ind);
  l.AddNew<TTagInteger>("PlotKind", &PlotKind, ind, kTagOptWriteZero);
  l.AddNew<TTagInteger>("CurveWarranty", &CurveWarranty, ind, kTagOptWriteZero);
  l.AddNew<TTagInteger>("ProgressMode", &ProgressMode, ind, kTagOptWriteZero);
  l.AddNew<TTagReal>("NSigmaLimit", &NSigmaLimit, ind, 0, 1, 4);
  // Yearly rates in per cent: one that is no number (read as the not-available mark, which is never written) or
  // beyond a whole module a year is refused by name.
  l.AddNew<TTagReal>("ModuleDegradFactor", &ModuleDegradFactor, ind, kTagOptWriteZero, 2)->SetRange(-100, 100);
  l.AddNew<TTagReal>("ModulesRMSYearISC", &ModulesRMSYearISC, ind, kTagOptWriteZero, 2)->SetRange(-100, 100);
  l.AddNew<TTagReal>("ModulesRMSYearVoc", &ModulesRMSYearVoc, ind, kTagOptWriteZero, 2)->SetRange(-100, 100);
  // The warranty arrays are used from index 1 to 4, hence the address of element 1 and the count
  // of 4.
  l.AddNew<TTagIntArray>("ModuleYearWarr", &ModuleYearWarr[1], ind, 0, 4);
  l.AddNew<TTagRealArray>("ModuleWarranty", &ModuleWarranty[1], ind, 0, 4, 4);
  // Written only when not the default seed, so that a file that holds none is written back as it was.
  if (reading || RandomSeed != 1) l.AddNew<TTagInteger>("RandomSeed", &RandomSeed, ind, kTagOptWriteZero);
  // When reading, the curves are listed whatever KeepMCValues says at that moment, so that curves
  // present in a file are taken. When writing, they go out only if they are to be kept; otherwise
  // they must be computed again after loading.
  if (reading || KeepMCValues) {
    l.AddNew<TTagCProfile>("AgeingLossPure", &AgeingLossPure, ind, kTagPrfWriteEmpty, 1, 3, 3);
    l.AddNew<TTagCProfile>("AgeingLossAver", &AgeingLossAver, ind, kTagPrfWriteEmpty, 1, 3, 3);
    l.AddNew<TTagCProfile>("AgeingLossSigma", &AgeingLossSigma, ind, kTagPrfWriteEmpty, 1, 3, 3);
  }
}

void TAgeing::CopyInst(const TObjPV& aSource) {
  const auto* s = dynamic_cast<const TAgeing*>(&aSource);
  if (s == nullptr) return;
  TMismatch::CopyInst(aSource);
  // A copy belongs to no array, so IsValidAgeing refuses it until a parent is set, even though its
  // curves are copied below.
  SetParentObj(nullptr);
  KeepMCValues = s->KeepMCValues;
  ReadFromModel = s->ReadFromModel;
  PlotKind = s->PlotKind;
  CurveWarranty = s->CurveWarranty;
  NSigmaLimit = s->NSigmaLimit;
  NYearOneStep = s->NYearOneStep;
  NYearSteps = s->NYearSteps;
  NoYearMax = s->NoYearMax;
  // The single random curves are not copied, only their mean and sigma, so the count must return
  // to 0 together with the emptied AgeingLossEvol.
  NCurvesRandom = 0;
  ProgressMode = s->ProgressMode;
  ModuleYearWarr = s->ModuleYearWarr;
  ModuleWarranty = s->ModuleWarranty;
  ModuleDegradFactor = s->ModuleDegradFactor;
  ModulesRMSYearISC = s->ModulesRMSYearISC;
  ModulesRMSYearVoc = s->ModulesRMSYearVoc;
  RandomSeed = s->RandomSeed;
  CorrYearISC = s->CorrYearISC;
  CorrYearVoc = s->CorrYearVoc;
  for (auto& c : AgeingLossEvol) c.reset();
  auto copy = [](const std::unique_ptr<TProfile>& src, std::unique_ptr<TProfile>& dst) {
    dst.reset();
    if (!src) return;
    dst = std::make_unique<TProfile>(1, 10);
    dst->CopyInst(src.get());
  };
  copy(s->AgeingLossPure, AgeingLossPure);
  copy(s->AgeingLossAver, AgeingLossAver);
  copy(s->AgeingLossSigma, AgeingLossSigma);
}

bool TAgeing::ParentUsesDegradation() const { return GetParentObj() != nullptr; }

bool TAgeing::IsValidAgeing() const {
  // A model detached from its array (a copy) is not the array's ageing until it is given a parent again.
  return ParentUsesDegradation() && AgeingLossPure && AgeingLossPure->IsValid(3);
}

// Divides the work budget by the cost of one curve, within 1 to kMaxCurves. For 20 x 10 modules,
// 100 curve points and 5 year steps, one curve costs 200 * 100 * 6 = 120000 evaluations, which
// allows 333 curves before the upper limit is applied.
int32_t TAgeing::NCurvesPlanned() const {
  // The product is formed in double, so a large array cannot overflow an integer, and the minimum
  // of 1 avoids a division by zero for an empty one.
  const double perCurve = std::max(1.0, static_cast<double>(NSerieM) * NParallM * NPas * (NYearSteps + 1));
  return std::clamp<int32_t>(static_cast<int32_t>(kWorkBudget / perCurve), 1, kMaxCurves);
}

tErrorRec TAgeing::CreateAlldata(int32_t aOption) {
  try {
    return BuildCurves(aOption);
  } catch (const std::exception& e) {
    WriteLogMsg(std::string(ClassName()) + ": " + e.what(), ClassName(), "CreateAlldata", ltErr);
    throw;
  }
}

// The bits of aOption choose the work: 1 builds the average loss, 2 discards the random curves and
// starts again from the seed, 4 alone adds further curves to those already there. Bits 2 and 4
// both end by computing the mean and sigma again over all the curves held.
tErrorRec TAgeing::BuildCurves(int32_t aOption) {
  const std::string nl = "\r\n";
  if (PVModule)
    WriteLogMsg("PVModule = " + PVModule->DisplayStr(7) + "GlobInc = " + ReStr(GlobInc, 0, 0) + " W/m2, TempPann = " +
                    ReStr(TempPann, 0, 1) + " C, NPas = " + std::to_string(NPas),
                ClassName(), "CreateAlldata IN", ltDev);
  // The module's curves are prepared first because the mismatch sums depend on them. The average
  // loss does not, so it is still built when this step reports a fatal error, and the record goes
  // back to the caller in either case.
  const tErrorRec rec = InitPVModuleCurves();
  WriteLogMsg("After  InitPanneauStd: error = " + rec.DisplayStr(0) + nl + "CaractI_VPann = " + nl +
                    CurveText(CaractI_VPann),
                ClassName(), "CreateAlldata IN", ltDev);
  NoYearMax = NYearOneStep * NYearSteps;
  if ((aOption & 1) != 0) {
    AgeingLossPure = NewCurve(NYearSteps + 1);
    // Mode 2 compounds the yearly loss, the others add it up. With 0.4 % a year, ten years give (1
    // - 0.996^10) * 100 = 3.93 % compounded and 4 % linear.
    if (ProgressMode == 2) {
      AgeingLossPure->AddPoint(0, 0);
      double b = 1;
      int32_t k = 1;
      for (int32_t y = 1; y <= NoYearMax; ++y) {
        b *= 1 - ModuleDegradFactor / 100;
        // The product advances every year, but a point is stored only at each full step; k is the
        // number of the next step to store.
        if (y == k * NYearOneStep) {
          AgeingLossPure->AddPoint(y, (1 - b) * 100);
          ++k;
        }
      }
    } else {
      for (int32_t k = 0; k <= NYearSteps; ++k)
        AgeingLossPure->AddPoint(k * NYearOneStep, ModuleDegradFactor * k * NYearOneStep);
    }
    WriteLogMsg("ModuleDegradFactor = " + ReStr(ModuleDegradFactor, 0, 2) + nl + "AgeingLossPure = " + nl +
                    AgeingLossPure->DisplayStr(0, 1, 3, 1, 1, 0, 0),
                ClassName(), "CreateAlldata", ltNorm);
  }
  if ((aOption & 6) != 0 && rec.HasNoFatalError()) {
    const uint64_t start = TickCount64();
    if ((aOption & 2) != 0) {
      for (auto& c : AgeingLossEvol) c.reset();
      NCurvesRandom = 0;
      // The cast through 32 unsigned bits keeps a negative seed from being sign-extended: -1
      // becomes 4294967295.
      fRandom.Seed(static_cast<uint64_t>(static_cast<uint32_t>(RandomSeed)));
    }
    const int32_t first = NCurvesRandom;
    // Additional curves only fill the room left after the existing ones; with kMaxCurves reached,
    // count is 0 and only the statistics are redone.
    const int32_t count = std::max(0, std::min(NCurvesPlanned(), kMaxCurves - first));
    std::vector<std::vector<double>> isc(static_cast<size_t>(count)), voc(static_cast<size_t>(count));
    // All the draws are made here, in order and on one thread. Drawing inside the parallel work
    // would make the result depend on the scheduling, and the same seed would no longer give the
    // same curves.
    for (int32_t c = 0; c < count; ++c) SetRandomYearFactors(isc[static_cast<size_t>(c)], voc[static_cast<size_t>(c)]);
    // Each call writes its own slot and reads only its own factors, so the parallel calls need no
    // lock.
    const std::function<void(int32_t)> one = [&](int32_t c) {
      AgeingLossEvol[static_cast<size_t>(first + c)] = CreateRandomCurve(isc[static_cast<size_t>(c)], voc[static_cast<size_t>(c)]);
    };
    if (ParallelFor && count > 1) ParallelFor(count, one);
    else
      for (int32_t c = 0; c < count; ++c) one(c);
    NCurvesRandom = first + count;
    // The factors of the last curve are kept for CorrISCYear and CorrVocYear. The test is needed
    // because back() on an empty vector is undefined.
    if (count > 0) {
      CorrYearISC = std::move(isc.back());
      CorrYearVoc = std::move(voc.back());
    }
    AgeingLossAver = NewCurve(NYearSteps + 1);
    AgeingLossSigma = NewCurve(NYearSteps + 1);
    for (int32_t k = 0; k <= NYearSteps; ++k) {
      double s1 = 0, s2 = 0;
      for (int32_t c = 0; c < NCurvesRandom; ++c) {
        const TProfile* curve = AgeingLossEvol[static_cast<size_t>(c)].get();
        if (curve == nullptr || curve->NPtsEff <= k) continue;
        // Profile points count from 1, so step k is point k + 1.
        const double v = curve->P(k + 1).Y;
        s1 += v;
        s2 += v * v;
      }
      const double n = std::max(NCurvesRandom, 1);
      const double mean = s1 / n;
      AgeingLossAver->AddPoint(k * NYearOneStep, mean);
      // Standard deviation from the two sums: for losses of 1 and 3, the mean is 2 and the sigma
      // sqrt(10 / 2 - 4) = 1. Rounding can push the difference slightly below 0 when the curves
      // are nearly equal, hence the limit before the root.
      AgeingLossSigma->AddPoint(k * NYearOneStep, std::sqrt(std::max(s2 / n - mean * mean, 0.0)));
    }
    WriteLogMsg("Average: NCurvesRandom = " + std::to_string(NCurvesRandom) + ", elapsed " + ElapsedSecStr(start, 3) +
                    nl + "AgeingLossAver = " + nl + AgeingLossAver->DisplayStr(0, 1, 3, 1, 1, 0, 0) +
                    "AgeingLossSigma = " + nl + AgeingLossSigma->DisplayStr(0, 1, 3, 1, 1, 0, 0),
                ClassName(), "CreateAlldata", ltNorm);
  }
  return rec;
}

// Turns one draw of module factors into a loss curve, in per cent of PMaxNom, with a point for
// year 0 and one for each step. It changes no member and has its own work buffers in sum, reused
// from year to year, which is what lets several curves be computed at once.
std::unique_ptr<TProfile> TAgeing::CreateRandomCurve(const std::vector<double>& aISC, const std::vector<double>& aVoc) const {
  auto curve = NewCurve(NYearSteps + 1);
  TAgeingSum sum;
  // At year 0 the modules are all alike: what the summed curve loses there is the summation's own error, not a
  // mismatch, and is taken off every year (else an array without dispersion would lose power by mismatch).
  const double floor = MismatchLossYear(aISC, aVoc, 0, sum);
  for (int32_t k = 0; k <= NYearSteps; ++k) {
    const double y = k * NYearOneStep;
    // Year 0 is the floor's own sum: the same factors give the same loss.
    const double loss = (k == 0 ? floor : MismatchLossYear(aISC, aVoc, y, sum)) - floor;
    // Without a nominal power there is nothing to relate the loss to, so the curve stays at 0.
    curve->AddPoint(y, PMaxNom > 1e-9 ? loss * 100 / PMaxNom : 0.0);
  }
  return curve;
}

// Draws one yearly factor for the current and one for the voltage of each module, 1 meaning no
// deviation. A spread of 0.4 % is passed on as 0.004. The order, current before voltage and module
// by module, is part of the result: changing it changes the curves a given seed produces.
void TAgeing::SetRandomYearFactors(std::vector<double>& bISC, std::vector<double>& bVoc) {
  const size_t n = static_cast<size_t>(std::max<int32_t>(NSerieM, 0)) * static_cast<size_t>(std::max<int32_t>(NParallM, 0));
  bISC.assign(n, 1.0);
  bVoc.assign(n, 1.0);
  for (size_t k = 0; k < n; ++k) {
    // A spread of practically zero draws nothing and leaves the factor at 1, so it also shifts
    // which random numbers the other quantity receives.
    if (ModulesRMSYearISC > 1e-9) bISC[k] = fRandom.GaussLim(1, ModulesRMSYearISC / 100, -NSigmaLimit, NSigmaLimit);
    if (ModulesRMSYearVoc > 1e-9) bVoc[k] = fRandom.GaussLim(1, ModulesRMSYearVoc / 100, -NSigmaLimit, NSigmaLimit);
  }
}

// The drawn factor is a rate for one year and grows linearly, not compounded: 0.996 gives (0.996 -
// 1) * 10 + 1 = 0.96 after ten years. Modules count from 0 here, and the factors must have been
// filled by a random run before.
double TAgeing::CorrISCYear(int32_t aNoModule, double aYear) const {
  return (CorrYearISC[static_cast<size_t>(aNoModule)] - 1) * aYear + 1;
}

double TAgeing::CorrVocYear(int32_t aNoModule, double aYear) const {
  return (CorrYearVoc[static_cast<size_t>(aNoModule)] - 1) * aYear + 1;
}

// Returns the power missing against PMaxNom, in the same unit, when the modules have drifted for
// aYear years. The modules of each string are added into Serie, each finished string into Champ,
// and the maximum power of Champ is compared with the nominal one.
double TAgeing::MismatchLossYear(const std::vector<double>& aISC, const std::vector<double>& aVoc, double aYear,
                                 TAgeingSum& bSum) const {
  const size_t n = std::min(aISC.size(), aVoc.size());
  bSum.CorrISC.resize(n);
  bSum.CorrVoc.resize(n);
  for (size_t k = 0; k < n; ++k) {
    bSum.CorrISC[k] = (aISC[k] - 1) * aYear + 1;
    bSum.CorrVoc[k] = (aVoc[k] - 1) * aYear + 1;
  }
  // The string current grid spans the factors of this year.
  double iscMin = 0, iscMax = 0;
  // The extremes are taken over the whole array, not per string, so all the strings are given the
  // same bounds.
  if (n > 0) {
    iscMin = *std::min_element(bSum.CorrISC.begin(), bSum.CorrISC.end());
    iscMax = *std::max_element(bSum.CorrISC.begin(), bSum.CorrISC.end());
  }
  for (int32_t p = 1; p <= NParallM; ++p) {
    for (int32_t s = 1; s <= NSerieM; ++s)
      AddModuleTo(s, p, bSum.CorrISC, bSum.CorrVoc, iscMin, iscMax, bSum.Serie, bSum.AffPann, bSum.Champ);
    AddModSerieTo(p, bSum.Serie, bSum.Champ);
  }
  double pMax = 0, vMax = 0, iMax = 0;
  CurveMaxPower(bSum.Champ, pMax, vMax, iMax);
  return PMaxNom - pMax;
}

double TAgeing::ModuleWarrLinear(int32_t aNoPt) const {
  // Only the two middle points are interpolated between their neighbours, and the strict order of
  // the years keeps the divisor above 0. With 97 % at year 1 and 80 % at year 25, a middle point
  // at year 13 gets 97 + 12 * (80 - 97) / 24 = 88.5 %.
  if ((aNoPt == 2 || aNoPt == 3) && ModuleYearWarr[static_cast<size_t>(aNoPt - 1)] < ModuleYearWarr[static_cast<size_t>(aNoPt + 1)]) {
    const double y0 = ModuleYearWarr[static_cast<size_t>(aNoPt - 1)], y1 = ModuleYearWarr[static_cast<size_t>(aNoPt + 1)];
    const double w0 = ModuleWarranty[static_cast<size_t>(aNoPt - 1)], w1 = ModuleWarranty[static_cast<size_t>(aNoPt + 1)];
    return w0 + (ModuleYearWarr[static_cast<size_t>(aNoPt)] - y0) * (w1 - w0) / (y1 - y0);
  }
  return ModuleWarranty[1];
}

// Finds the yearly factor that gives the loss aDegradFactor at aYear, by scaling it with wanted
// over obtained loss and rebuilding the curve until the two agree within 0.1 %. In linear mode one
// correction is enough: 0.4 gives 10 % at year 25, so a wanted 20 % doubles it to 0.8. The
// compounded mode needs several passes, at most 100.
void TAgeing::SetModuleDegradFactorFromFinalvalue(double aDegradFactor, double aYear) {
  if (!AgeingLossPure) return;
  if (ModuleDegradFactor < 0.01 && aYear > 0) ModuleDegradFactor = aDegradFactor / aYear;
  for (int iter = 0; iter < 100; ++iter) {
    const double v = CurveAt(AgeingLossPure.get(), aYear);
    const double b = v < 0.001 ? 0.01 : aDegradFactor / v;
    if (std::fabs(b - 1) < 0.001 || std::fabs(aDegradFactor) < 0.001 || std::fabs(v) < 0.001) break;
    ModuleDegradFactor *= b;
    // Option 1 rebuilds the average loss only; the costly random curves do not depend on this
    // factor.
    CreateAlldata(1);
  }
}

// A new spread makes the random curves obsolete, so they are drawn again from the seed, unless
// KeepMCValues holds the present ones; then the value is stored and the curves stay as they are.
void TAgeing::SetModulesRMSYearISC(double aNewValue) {
  ModulesRMSYearISC = aNewValue;
  if (!KeepMCValues) CreateAlldata(3);
}

void TAgeing::SetModulesRMSYearVoc(double aNewValue) {
  ModulesRMSYearVoc = aNewValue;
  if (!KeepMCValues) CreateAlldata(3);
}

// Years count from 1 and are read at their middle: year 1 is x = 0.5, which at a linear 0.4 % a
// year gives 0.2 %.
double TAgeing::GetDegradLossModule(int32_t aNoYear) const { return CurveAt(AgeingLossPure.get(), aNoYear - 0.5); }

double TAgeing::GetDegradLossMismatch(int32_t aNoYear) const { return CurveAt(AgeingLossAver.get(), aNoYear - 0.5); }

// The two losses are added as percentages, not compounded: 2 % and 0.5 % give 2.5 %.
double TAgeing::GetDegradLossTotal(int32_t aNoYear) const {
  return GetDegradLossModule(aNoYear) + GetDegradLossMismatch(aNoYear);
}

// The bits of aOption add independent sections: 1 the yearly factors, 2 the warranty, 4 the
// parent, 8 the curves.
std::string TAgeing::DisplayStr(int32_t aOption) const {
  const std::string nl = "\r\n";
  std::string s;
  if ((aOption & 1) != 0)
    s += "Modules Degrad factor = " + ReStr(ModuleDegradFactor, 0, 2) + nl + "RMSYearISC     factor = " +
         ReStr(ModulesRMSYearISC, 0, 2) + nl + "RMSYearVoc     factor = " + ReStr(ModulesRMSYearVoc, 0, 2) + nl;
  if ((aOption & 2) != 0) {
    s += "Module warranty parameter" + nl + "Year     = ";
    for (int k = 1; k <= 4; ++k) s += ReStr(ModuleYearWarr[static_cast<size_t>(k)], 6, 0);
    s += nl + "Warranty = ";
    for (int k = 1; k <= 4; ++k) s += ReStr(ModuleWarranty[static_cast<size_t>(k)], 6, 1);
    s += nl;
  }
  if ((aOption & 4) != 0) {
    const TObjPV* parent = GetParentObj();
    s += "ParentObj = " + (parent != nullptr ? parent->DisplayStr() : std::string("nil")) + "  is MainArray = " +
         (parent != nullptr && parent->ObjPVType == pvMainArray ? "True" : "False") + nl;
  }
  if ((aOption & 8) != 0) {
    // The curves are shown only when all three exist; after a run with option 1 alone on a new
    // object, the text says they are not defined.
    if (AgeingLossPure && AgeingLossAver && AgeingLossSigma) {
      auto curve = [&](const char* title, const TProfile& c) {
        s += std::string(title) + nl;
        for (int32_t k = 1; k <= c.NPtsEff; ++k) s += ReStr(c.P(k).X, 6, 1) + ReStr(c.P(k).Y, 9, 3) + nl;
      };
      curve("AgeingLossPure = ", *AgeingLossPure);
      curve("AgeingLossAver = ", *AgeingLossAver);
      curve("AgeingLossSigma = ", *AgeingLossSigma);
    } else {
      s += "Degradation profiles not defined" + nl;
    }
  }
  return s;
}

}  // namespace tarvik
