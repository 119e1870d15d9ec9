/*
 * Holds the study's inputs and turns them into the optimal voltage and the curves. Loading
 * replaces the meteo or module object only after a good read; Refresh must then be called before
 * Content or ResistanceText reflects the change. The irradiance hours are kept between refreshes
 * and computed again for a new meteo or plane.
 */
#include "ui/array/voltage_optimise_session.h"

#include <algorithm>
#include <cmath>

#include "base/environment/params.h"
#include "base/objects/obj_pv.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array_report/fixed_voltage_plot.h"
#include "project/array_yield/irradiance_histogram.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

// Defined here, where TMeteo and TPVModule are complete types: the unique_ptr members could not
// delete them from the header's forward declarations.
TVoltageOptimiseSession::TVoltageOptimiseSession() = default;
TVoltageOptimiseSession::~TVoltageOptimiseSession() = default;

tErrorRec TVoltageOptimiseSession::LoadMeteo(const std::string& aPath) {
  std::unique_ptr<TObjPV> obj;
  tErrorRec r = ReadObjetPV(pvMeteo, aPath, obj);
  auto* m = dynamic_cast<TMeteo*>(obj.get());
  // Leaving here lets obj free what was read, and the former meteo stays in use.
  if (m == nullptr || !r.HasNoFatalError()) return r;
  obj.release();
  SetMeteo(std::unique_ptr<TMeteo>(m));
  return r;
}

tErrorRec TVoltageOptimiseSession::LoadModule(const std::string& aPath) {
  std::unique_ptr<TObjPV> obj;
  tErrorRec r = ReadObjetPV(pvModule, aPath, obj);
  auto* m = dynamic_cast<TPVModule*>(obj.get());
  if (m == nullptr || !r.HasNoFatalError()) return r;
  obj.release();
  SetModule(std::unique_ptr<TPVModule>(m));
  return r;
}

void TVoltageOptimiseSession::SetMeteo(std::unique_ptr<TMeteo> aMeteo) {
  fMeteo = std::move(aMeteo);
  fHoursValid = false;
}

// The hours stay valid, as they depend on the meteo and the plane only.
void TVoltageOptimiseSession::SetModule(std::unique_ptr<TPVModule> aModule) { fModule = std::move(aModule); }

void TVoltageOptimiseSession::Refresh(TVoltOptSender aSender) {
  NoWire = std::clamp(NoWire, 1, static_cast<int>(kVoltOptSections.size()));
  WireSize = kVoltOptSections[static_cast<size_t>(NoWire - 1)];
  // With 18.8, 20 m and 2.5 mm² this gives 18.8 * 0.001 * 20 / 2.5 = 0.1504 Ω.
  if (!WireResGiven) WireRes = GlobalParams().GetVal(pi_CopperRes, 18.8) * 0.001 * WireLength / WireSize;
  bool& year = ShowSeason[0];
  bool& summer = ShowSeason[1];
  bool& winter = ShowSeason[2];
  // Year wins over summer, and summer over winter.
  if (aSender == TVoltOptSender::vsShowArray || aSender == TVoltOptSender::vsShowRes) {
    if (year) summer = winter = false;
    if (summer) winter = false;
  }
  if (ShowArray && ShowRes) {
    if (aSender == TVoltOptSender::vsYear && year) summer = winter = false;
    if (aSender == TVoltOptSender::vsSummer && summer) year = winter = false;
    if (aSender == TVoltOptSender::vsWinter && winter) year = summer = false;
  }
  // Cleared before the early returns: Content is then empty, while OptimVoltage keeps its last
  // value.
  Computed = false;
  if (!fMeteo || !fModule || !fModule->IsValidModel()) return;
  if (!fHoursValid || fHoursTilt != TiltPl || fHoursAzim != AzimPl) {
    fHours = FixedVoltageHoursOfMeteo(*fMeteo, fMeteo->SiteMet, {TiltPl, AzimPl});
    fHoursValid = true;
    fHoursTilt = TiltPl;
    fHoursAzim = AzimPl;
  }
  if (fHours.empty()) return;
  Opt.NPSerie = NPSerie;
  Opt.NPParall = NPParall;
  Opt.WireRes = WireRes;
  Opt.VDiode = VDiode;
  Opt.ShowUnit = ShowUnit;
  Opt.Calculate(*fModule, fHours);
  OptimVoltage = Opt.ValueVMax[3];
  Computed = true;
}

std::string TVoltageOptimiseSession::ResistanceText() const {
  return WireRes >= 1 ? ReStrN(WireRes, 2) + " Ohm" : ReStrN(WireRes * 1000, 0) + " mOhm";
}

TCurveSetContent TVoltageOptimiseSession::Content() const {
  TFixedVoltagePlotOptions show;
  show.ShowArray = ShowArray;
  show.ShowRes = ShowRes;
  show.ShowSeason = ShowSeason;
  double pOper = 0;
  return Computed ? FixedVoltagePlotContent(Opt, show, pOper) : TCurveSetContent{};
}

}  // namespace tarvik::ui
