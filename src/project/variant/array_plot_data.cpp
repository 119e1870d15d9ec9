/*
 * Builds the loss cascade of one sub-array's I-V curve on private copies, the sub-array being only
 * read. One TArrayIV works on the model m and the hour h, and each drawn step changes one input
 * (the module copy, m, g or t), recomputes h.CaractChI and samples it. The inputs persist between
 * steps, so losses accumulate in the order of the step numbers.
 */
#include "project/variant/array_plot_data.h"

#include <cmath>
#include <memory>

#include "base/environment/params.h"
#include "base/objects/commercial.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/array_operation/array_iv.h"
#include "project/array_operation/sub_array_fill.h"

namespace tarvik {

TArrayPlotConditions DefaultArrayPlotConditions(const TSubArray& aSubArray) {
  TArrayPlotConditions c;
  c.WindSpeed = GlobalParams().GetVal(pi_WindSpeedDef, 3);
  c.Tracer[7] = std::fabs(aSubArray.VDiodeSerie) > 1e-9;
  return c;
}

bool ArrayCharacteristicsPlot(const TSubArray& aSubArray, const TArrayPlotConditions& c, TArrayPlotValues& b) {
  b = TArrayPlotValues{};
  if (!aSubArray.PVModule) return false;
  // The module the steps change (its quality factor) is a copy.
  std::unique_ptr<TTaggedObject> fresh = aSubArray.PVModule->NewInstance();
  auto* raw = dynamic_cast<TPVModule*>(fresh.get());
  if (raw == nullptr) return false;
  // Released only once the cast has succeeded; until then fresh still owns the object and frees it
  // on the early return.
  fresh.release();
  std::unique_ptr<TPVModule> module(raw);
  module->CopyInst(*aSubArray.PVModule);

  TSubArrayModel m;
  FillSubArrayModel(aSubArray, m);
  // Set after the fill, so that the model reads the copy that step 2 modifies. The losses zeroed
  // below come back one by one in the loop.
  m.Module = module.get();
  m.PMismMPP = 0;
  m.RSCablageEff = 0;
  m.VDiodeSerie = m.VDiodeSerieEff = 0;
  TSubArrayHour h;
  h.NStringChEff = aSubArray.NStringCh;
  TArrayIV iv(m, h);
  const int nCub = std::max(c.NPasCubique, 5);
  // Every string, with the wiring and the diode (both zero until their steps).
  constexpr int32_t kMode = kIVAllStrings | kIVWithWiring;
  double g = c.GlobInc, t = 25.0;
  iv.CubiqueI_V(g, t, 1.0, kMode, nCub, h.CaractChI);
  b.PRef = iv.PMaxArrayFromProfile(false);
  if (b.PRef >= 2000) {
    b.PowerFactor = 0.001;
    b.PowerUnit = "kW";
    b.PowerDecimals = b.PRef < 10000 ? 2 : 1;
  }
  if (aSubArray.PVModule->Commercial) {
    b.HasCommercial = true;
    b.ModuleModel = aSubArray.PVModule->Commercial->Model;
    b.ModuleManufacturer = aSubArray.PVModule->Commercial->Manufacturer;
  }
  b.NModSerie = aSubArray.NModSerie;
  b.NStrings = aSubArray.NStringCh;
  b.GlobInc = c.GlobInc;
  b.AngIncid = c.AngIncid;
  b.PMismMPP = aSubArray.PMismMPP;
  b.RSCablageCh = aSubArray.RSCablageCh;
  b.VDiodeSerie = aSubArray.VDiodeSerie;
  const TMainArray* array = aSubArray.MainArray();
  double previous = 0;
  bool first = true;
  for (int k = 1; k <= 7; ++k) {
    // A step that is not drawn is not applied either: later curves are computed without its loss.
    if (!c.Tracer[static_cast<size_t>(k)]) continue;
    switch (k) {
      case 2: module->SetModele_Quality(aSubArray.PQualityModP); break;
      case 3: m.PMismMPP = aSubArray.PMismMPP; break;
      case 4: {
        const double beam = aSubArray.IAM ? aSubArray.IAM->FacteurIAM(c.AngIncid) : 1.0;
        // With 800 W/m², a beam fraction of 0.8 and factors of 0.95 (beam) and 0.9 (diffuse): 800
        // * (0.76 + 0.18) = 752 W/m².
        g = c.GlobInc * (c.Dir_Global * beam + (1.0 - c.Dir_Global) * aSubArray.IAMDiffus());
        break;
      }
      case 5: {
        const double kth = array != nullptr ? array->KTh : 20.0, kthv = array != nullptr ? array->KThVent : 0.0;
        t = module->TempModule(c.GlobInc, c.Tamb, kth, c.WindSpeed, kthv);
        break;
      }
      case 6: m.RSCablageEff = aSubArray.RSCablageCh; break;
      case 7: m.VDiodeSerie = m.VDiodeSerieEff = aSubArray.VDiodeSerie; break;
      default: break;
    }
    // Step 1 shows the reference curve computed before the loop, so only later steps recompute it.
    if (k >= 2) {
      iv.CubiqueI_V(g, t, 1.0, kMode, nCub, h.CaractChI);
      iv.CubiqueMismatch(g, t);
    }
    TArrayPlotStep s;
    s.Step = k;
    s.G = g;
    s.T = t;
    const TProfile& curve = h.CaractChI;
    const double vLast = curve.NPtsEff > 0 ? curve.P(curve.NPtsEff).X : 0.0;
    const int n = std::max(c.NPasCourbe, 2);
    s.V.resize(static_cast<size_t>(n));
    s.I.resize(static_cast<size_t>(n));
    for (int j = 0; j < n; ++j) {
      // n is at least 2, which keeps the divisor above zero; the last point falls on vLast.
      s.V[static_cast<size_t>(j)] = j * vLast / (n - 1);
      s.I[static_cast<size_t>(j)] = curve.Interpole(s.V[static_cast<size_t>(j)]);
    }
    s.PMax = iv.PMaxArrayFromProfile(false);
    s.VMax = h.VChMax;
    s.IMax = h.IChMax;
    s.LossPC = first || previous <= 0 ? 0.0 : (previous - s.PMax) * 100.0 / previous;
    previous = s.PMax;
    first = false;
    b.Steps.push_back(std::move(s));
  }
  b.PFinal = previous;
  // Step losses compound: with step 1 drawn, 2 % then 3 % give 1 - 0.98 * 0.97 = 4.94 %, not 5 %.
  b.GlobalLossPC = b.PRef > 0 ? (b.PRef - b.PFinal) * 100.0 / b.PRef : 0.0;
  return true;
}

}  // namespace tarvik
