#include "simulation/engine/variant_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "components/converters/grid_inverter.h"
#include "components/converters/optimizer.h"
#include "components/pumping/pump_controller.h"
#include "components/storage/sa_controller.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "meteo/meteo.h"
#include "project/array/main_array.h"
#include "project/array_settings/converter_efficiency.h"
#include "project/array/sub_array.h"
#include "project/array_settings/controller_settings.h"
#include "project/array_yield/irradiance_histogram.h"
#include "project/needs/user_needs.h"
#include "project/orientation/coll_plane.h"
#include "project/project/project.h"
#include "project/system/component_files.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/vcalcul.h"
#include "project/losses/ageing.h"
#include "project/vendor/array_parts.h"
#include "project/variant/vcalcul_mes.h"
#include "project/variant_checks/variant_checks.h"
#include "shading/scene/shd_scene.h"
#include "simulation/engine/eco_end_of_run.h"
#include "util/files/file_utils.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "site/sun_position.h"
#include "base/environment/params.h"
#include "util/files/dos_str.h"
#include "util/math/math_angles.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/string_utils.h"
#include "base/objects/obj_pv_types.h"

namespace tarvik {

// A slot that holds the empty object a failed loading left is loaded again by the component's name.
tErrorRec ReadArrayComponents(TMainArray& aArray, const std::string& aProjectFolder) {
  tErrorRec rec;
  for (int i = 1; i <= aArray.NSubArrays(); ++i) {
    TSubArray* sa = aArray.SubArray(i);
    if (sa == nullptr) continue;
    if ((!sa->PVModule || sa->PVModule->IsNewObj()) && !sa->NomFPann.empty()) {
      std::unique_ptr<TObjPV> obj;
      const tErrorRec r = ReadComponentFile(pvModule, sa->NomFPann, aProjectFolder, obj);
      if (auto* m = dynamic_cast<TPVModule*>(obj.get()); m != nullptr && r.HasNoErrorOrWarning()) {
        obj.release();
        sa->PVModule.reset(m);
      } else {
        rec.KeepFirstError(r);
      }
    }
    if ((!sa->Inverter || sa->Inverter->IsNewObj()) && !sa->NomFInverter.empty()) {
      std::unique_ptr<TObjPV> obj;
      const tErrorRec r = ReadComponentFile(pvGInverter, sa->NomFInverter, aProjectFolder, obj);
      if (auto* inv = dynamic_cast<TGridInverter*>(obj.get()); inv != nullptr && r.HasNoErrorOrWarning()) {
        obj.release();
        sa->Inverter.reset(inv);
      } else {
        rec.KeepFirstError(r);
      }
    }
    sa->SetComponentsParentObj();
    // With its module known the wiring is brought into agreement with the strings as they are now: a loss given
    // in per cent sets the resistance, a resistance given sets the loss it causes.
    sa->RSCablageUpdate();
  }
  return rec;
}

namespace {

// A component the system names, read when it holds none of its own.
tErrorRec ReadSystemComponent(tObjPVType aKind, const std::string& aName, const std::string& aProjectFolder,
                              TSysteme& aSystem, std::unique_ptr<TObjPV>& bSlot) {
  if ((bSlot && !bSlot->IsNewObj()) || TrimSpaces(aName).empty()) return {};
  std::unique_ptr<TObjPV> obj;
  tErrorRec rec = ReadComponentFile(aKind, aName, aProjectFolder, obj);
  if (obj && rec.HasNoFatalError()) {
    obj->SetParentObj(&aSystem);
    bSlot = std::move(obj);
  }
  return rec;
}

}  // namespace

tErrorRec ReadStandAloneComponents(TVCalcul& aVariant, TMainArray* aArray, tSystemType aKind,
                                   const std::string& aProjectFolder) {
  tErrorRec rec;
  TSysteme* sys = aVariant.Systeme.get();
  if (sys == nullptr) return rec;
  if (aKind == stBattery || sys->GetBit(kSysBitBattery)) {
    const bool held = sys->Batterie != nullptr;
    rec.KeepFirstError(ReadSystemComponent(pvBattery, sys->NomFBattery, aProjectFolder, *sys, sys->Batterie));
    // A universal battery read here holds its database block only: the pack the system asks for is built from it.
    // The run's form of that step, which leaves the shared battery list alone, as this may run on a worker.
    if (!held && sys->usesUniversalBattery()) sys->SetSystem_To_UniversalBattery(3);
  }
  if (sys->GetBit(kSysBitBackUp))
    rec.KeepFirstError(ReadSystemComponent(pvGenerator, sys->NomFGenset, aProjectFolder, *sys, sys->Generatrice));
  if (aKind == stPumping)
    rec.KeepFirstError(ReadSystemComponent(pvPump, sys->NomFPump, aProjectFolder, *sys, sys->Pump));
  if (aArray == nullptr) return rec;
  const tObjPVType ctrlKind = aKind == stPumping ? pvRegulPumping : pvRegulator;
  for (int i = 1; i <= aArray->NSubArrays(); ++i) {
    TSubArray* sa = aArray->SubArray(i);
    if (sa == nullptr || (sa->Controller && !sa->Controller->IsNewObj()) || TrimSpaces(sa->NomFController).empty())
      continue;
    std::unique_ptr<TObjPV> obj;
    const tErrorRec r = ReadComponentFile(ctrlKind, sa->NomFController, aProjectFolder, obj);
    if (auto* c = dynamic_cast<TSAController*>(obj.get()); c != nullptr && r.HasNoFatalError()) {
      obj.release();
      c->SetParentObj(sa);
      sa->Controller.reset(c);
    } else {
      rec.KeepFirstError(r);
    }
  }
  if (aKind == stBattery) {
    SetSystem_to_Controllers(*aArray);
    SetControllers_To_System(*aArray);
  } else if (aKind == stPumping && aArray->NSubArrays() > 0) {
    TSubArray* first = aArray->SubArray(1);
    if (auto* pc = first != nullptr ? dynamic_cast<TPmpController*>(first->Controller.get()) : nullptr)
      SetSystem_to_PmpController(*first, *pc);
  }
  return rec;
}

namespace {

// The warnings of the reads of the components the run uses (the sub-arrays' and the system's), each text once.
std::vector<std::string> ComponentReadWarnings(const TVCalcul& aVariant, const TMainArray* aArray) {
  std::vector<std::string> out;
  const auto add = [&out](const TObjPV* aObj) {
    if (aObj == nullptr) return;
    const tErrorRec& r = aObj->LastReadError;
    if (!r.HasErrorOrWarning() || r.HasFatalError() || r.EMessage.empty()) return;
    std::string text = r.EMessage;
    const std::string name = !aObj->NomF.empty() ? aObj->NomF : NomFichSansChemin(r.EFileName);
    if (!name.empty() && text.find(name) == std::string::npos) text = name + ": " + text;
    if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(std::move(text));
  };
  if (aArray != nullptr)
    for (int i = 1; i <= aArray->NSubArrays(); ++i)
      if (const TSubArray* sa = aArray->SubArray(i); sa != nullptr) {
        add(sa->PVModule.get());
        add(sa->Inverter.get());
        add(sa->Optimizer.get());
        add(sa->Controller.get());
      }
  if (const TSysteme* sys = aVariant.Systeme.get(); sys != nullptr) {
    add(sys->Batterie.get());
    add(sys->Generatrice.get());
    add(sys->Pump.get());
  }
  return out;
}

// Meteo data with hourly values.
bool HasHours(const TMeteo* aMeteo) {
  return aMeteo != nullptr && aMeteo->VarMeteo && aMeteo->VarMeteo->Contains(viGlobHor) &&
         aMeteo->VarMeteo->NValHour() > 0;
}

// Whether the hours of a period lie within the meteo data.
bool Covers(const TVarSimulList& aMeteo, const TDate& aBeg, const TDate& aEnd) {
  return TDateHourDiff(aBeg, aMeteo.DateBeg) >= 0 && TDateHourDiff(aMeteo.DateEnd, aEnd) >= 0;
}

std::string Deg(double aRad, int aDecimals = 0) { return ReStr(aRad / kDegToRad, 0, aDecimals); }

// The tracking a run applies, in words: the kind, its rotation limits, and the rows' backtracking or their mutual
// shading with the ground coverage ratio (collector width over pitch) it takes. Empty for a fixed plane.
std::string TrackingNotice(const TPlanCapteurs& p) {
  if (!p.IsTracking()) return {};
  std::string s = "tracking: ";
  switch (p.FieldType) {
    case ftUnlimTracking:
      s += "unlimited rows of trackers, axis tilt " + Deg(p.InclAxe) + " deg, axis azimuth " + Deg(p.AzimAxe) +
           " deg, rotation limits " + Deg(p.InclMin) + "/" + Deg(p.InclMax) + " deg";
      break;
    case ftTrackHorizNSAxis:
    case ftTrackTiltedAxis:
      s += "single-axis tracker, axis tilt " + Deg(p.InclAxe) + " deg, axis azimuth " + Deg(p.AzimAxe) +
           " deg, rotation limits " + Deg(p.AzimMin) + "/" + Deg(p.AzimMax) + " deg";
      break;
    case ftTrackHorizAxis:
      s += "horizontal axis, tilt limits " + Deg(p.InclMin) + "/" + Deg(p.InclMax) + " deg";
      break;
    case ftTrackVertAxis:
      s += "vertical axis, azimuth limits " + Deg(p.AzimMin) + "/" + Deg(p.AzimMax) + " deg";
      break;
    default:
      s += "two axes or frame, tilt limits " + Deg(p.InclMin) + "/" + Deg(p.InclMax) + " deg, azimuth limits " +
           Deg(p.AzimMin) + "/" + Deg(p.AzimMax) + " deg";
      break;
  }
  const bool rows = p.FieldType == ftUnlimTracking && p.Pitch > 0.1;
  if (p.IsBacktracking())
    s += ", backtracking on";
  else if (rows)
    s += ", backtracking off: the rows' mutual shading is counted";
  else
    s += ", backtracking off";
  if (rows || p.IsBacktracking())
    // The ground cover ratio of the collectors' width over the pitch, as the orientation dialog and the report say.
    s += " (GCR " + ReStr(p.GetGCR(false), 0, 2) + ": width " + ReStr(p.GetWidth(false), 0, 2) + " m, pitch " +
         ReStr(p.Pitch, 0, 2) + " m)";
  return s;
}

}  // namespace

std::string MeteoDistanceWarning(const TGeoSite& aSite, const TMeteo& aMeteo) {
  const TGeoSite& met = aMeteo.SiteMet;
  if (!std::isfinite(aSite.Latitude) || !std::isfinite(aSite.Longitude) || !std::isfinite(met.Latitude) ||
      !std::isfinite(met.Longitude))
    return {};
  const double km = aSite.DistanceSite(met);
  const double limit = GlobalParams().GetVal(pi_ProjectDistSyn, 15.0);
  if (!(km > limit)) return {};
  const std::string name = !aMeteo.NomF.empty() ? aMeteo.NomF : met.SiteName;
  return T("MeteoXXMeasuredYYKmFromSiteZZ", {name, ReStr(km, 0, 0), aSite.SiteName, ReStr(limit, 0, 0)});
}

void LoadProjectMeteo(TProjet& bProjet, const TVCalcul* aVariant) {
  if (bProjet.NomFMeteo.empty() || HasHours(bProjet.MeteoPrj.get())) return;
  if (aVariant != nullptr && HasHours(aVariant->MeteoSimul.get())) return;
  std::unique_ptr<TObjPV> obj;
  const tErrorRec r = ReadComponentFile(pvMeteo, bProjet.NomFMeteo, bProjet.CheminS, obj);
  auto* m = dynamic_cast<TMeteo*>(obj.get());
  if (m == nullptr || r.HasFatalError() || !HasHours(m)) return;
  obj.release();
  // As a run that read the file gives it to its project: the project's own meteo name and state kept.
  bProjet.MeteoPrj.reset(m);
  bProjet.MeteoPrj->SetParentObj(&bProjet);
}

bool RunUsesPerez(const TProjet* aProject, const TMeteo& aMeteo) {
  if (aMeteo.isPOAMeasured() && !aMeteo.isGlobHorMeasured()) return aMeteo.UsesPerez;
  return aProject != nullptr ? aProject->GetPerezUse() : aMeteo.UsesPerez;
}

tErrorRec PrepareVariantRun(TVCalcul& aVariant, TVariantRunSource& bSource, TGlobPHistoShare* aHistos) {
  tErrorRec rec;
  TRunObjects& o = bSource.Objects;
  o = TRunObjects{};
  bSource.Notices.clear();
  bSource.ComponentWarnings.clear();
  // Meteo data: the variant's own, else the project's file.
  TMeteo* meteo = HasHours(aVariant.MeteoSimul.get()) ? aVariant.MeteoSimul.get() : nullptr;
  if (meteo == nullptr && aVariant.Projet && HasHours(aVariant.Projet->MeteoPrj.get()))
    meteo = aVariant.Projet->MeteoPrj.get();
  if (meteo == nullptr && aVariant.Projet && !aVariant.Projet->NomFMeteo.empty()) {
    std::unique_ptr<TObjPV> obj;
    const tErrorRec r = ReadComponentFile(pvMeteo, aVariant.Projet->NomFMeteo, aVariant.Projet->CheminS, obj);
    if (auto* m = dynamic_cast<TMeteo*>(obj.get()); m != nullptr && r.HasNoFatalError() && HasHours(m)) {
      obj.release();
      bSource.Meteo.reset(m);
      meteo = m;
    } else if (!r.HasNoFatalError()) {
      return r;
    }
  }
  if (meteo == nullptr) {
    rec.SetError(efSIM_InvalidMeteo, {}, aVariant.Projet ? aVariant.Projet->NomFMeteo : std::string());
    return rec;
  }
  o.Meteo = meteo;
  // The run's site is a copy of the project's, in the time of the meteo file: its legal-time setting and time zone
  // are those of the meteo file's own site, so that the sun of each hour is the sun of that hour's meteo values
  // (a site in another zone than its meteo file would see the sun hours off its irradiances). The collector plane
  // keeps answering its owner's site: the run reads only the hemisphere and the latitude from it, which the copy
  // keeps, and the hour's sun is the run's own, made from this site.
  if (aVariant.Projet && aVariant.Projet->SitePrj.isDefined()) {
    if (!aVariant.SiteSimul) aVariant.SiteSimul = std::make_unique<TGeoSite>(&aVariant);
    aVariant.SiteSimul->CopyInst(aVariant.Projet->SitePrj);
    aVariant.SiteSimul->SetParentObj(aVariant.Projet->SitePrj.GetParentObj());
  }
  if (aVariant.SiteSimul && aVariant.SiteSimul->isDefined() && meteo->SiteMet.IsValid()) {
    aVariant.SiteSimul->HLeg = meteo->SiteMet.HLeg;
    aVariant.SiteSimul->TimeZone = meteo->SiteMet.TimeZone;
  }
  o.Site = aVariant.GetSiteEff();
  o.Plane = aVariant.GetPlanCapteurs();
  if (o.Site == nullptr || o.Plane == nullptr) {
    rec.SetError(efSIM_InitSimulData, {}, "variant", "no site or collector plane");
    return rec;
  }
  if (std::string n = MeteoDistanceWarning(*o.Site, *meteo); !n.empty()) bSource.Notices.push_back("warning: " + n);
  if (tErrorRec dropped = meteo->DroppedHoursRec(); dropped.NotEmpty())
    bSource.Notices.push_back("warning: " + (meteo->NomF.empty() ? std::string() : meteo->NomF + ": ") + dropped.EMessage);
  if (std::string n = TrackingNotice(*o.Plane); !n.empty()) bSource.Notices.push_back(std::move(n));
  o.SystemKind = aVariant.GetSystemType();
  o.Systeme = aVariant.Systeme.get();
  o.UserNeeds = aVariant.UserNeeds.get();
  o.GridStorage = aVariant.usesGridStorage() ? aVariant.GridStorage.get() : nullptr;
  o.SelfConsumption = aVariant.UsesSelfConsumption();
  o.OptimizedSimul = aVariant.usesOptimizedSimul();
  o.UsesPerez = RunUsesPerez(aVariant.Projet.get(), *meteo);
  if (const TProjet* p = aVariant.Projet.get(); p != nullptr) {
    // The project decides the sky model (RunUsesPerez), how the circumsolar is counted, the albedo of each month and
    // the altitude correction of the meteo hours.
    o.TranspositionAlgorithm = p->TranspositionAlgorithm;
    o.UsesMonthlyAlbedo = true;
    for (int m = 1; m <= 12; ++m) o.MonthlyAlbedo[static_cast<size_t>(m)] = std::clamp(p->Albedo[static_cast<size_t>(m)], 0.0, 1.0);
    // Measured data are simulated as measured.
    if (p->UsesAltitudeCorrection() && dynamic_cast<TVCalculMes*>(&aVariant) == nullptr) {
      o.AltitudeCorrection = true;
      for (size_t m = 0; m < 12; ++m)
        o.CorrAltitude[m] = m < p->CorrAltitude.size() && p->CorrAltitude[m] > 0 ? p->CorrAltitude[m] : 1.0;
      o.CorrAltTemp = p->CorrAlttemp;
      const TMeteo* prjMeteo = p->MeteoPrj ? p->MeteoPrj.get() : meteo;
      o.AltitudeDiff = p->SitePrj.Altitude - prjMeteo->SiteMet.Altitude;
    }
  }
  aVariant.PerezUsedInSimul = o.UsesPerez;
  o.Comment = aVariant.Comment;
  o.Measured = dynamic_cast<TVCalculMes*>(&aVariant);
  if (TMainArray* array = aVariant.GetMainArray(); array != nullptr && array->NSubArrays() > 0) {
    // Components the workspace does not hold are looked for beside the project.
    rec.KeepFirstError(ReadArrayComponents(*array, aVariant.Projet ? aVariant.Projet->CheminS : std::string()));
    if (rec.HasNoFatalError()) {
      const auto* ageing = dynamic_cast<const TAgeing*>(array->Ageing.get());
      WriteLogMsg("Ageing = " + BoolStr(ageing != nullptr) + ", UsesDegradation = " + BoolStr(array->UsesDegradation()),
                  "TSimulation", "SimulInit AG0", ltDev);
      rec.KeepFirstError(PrepareArrayDegradation(*array, &o.PreparationFindings));
      if (array->UsesDegradation())
        WriteLogMsg("IsValidAgeing = " + BoolStr(ageing != nullptr && ageing->IsValidAgeing()) +
                        "\r\nAgeing.mainArray = " + BoolStr(ageing != nullptr) +
                        "\r\nNoYearSimul = " + std::to_string(array->NoYearSimul) +
                        "\r\nDegradLossFactor = " + ReStr(array->DegradLossFactor, 0, 4) +
                        "\r\nDegradMismFactor = " + ReStr(array->DegradMismFactor, 0, 4),
                    "TSimulation", "SimulInit AG1", ltDev);
    }
    // The array as the run reads it: the module's default spectral coefficients when the defaults are used, the
    // mounting's thermal factors with the module's absorption and efficiency, the measured array temperature only
    // where the meteo data hold one, and each sub-array's LID. The old Huawei definition's warning of the loading
    // has been shown: a run starts from the array as it is.
    if (array->UsesFSSpectralCorr()) array->UpdateDefaultCoeffs();
    array->SetUFactors_Defaults(true);
    if (!meteo->isTempArrayMeasured()) array->SetCalculBit(ma_bits::kTempArrayMeasured, false);
    array->SetCalcul2Bit(ma_bits::kOldHuawei, false);
    (void)array->SetLidLossEff();
    // Each input's share of its inverter is set anew for the strings as they are now; an inverter with unbalanced
    // inputs shares itself between its main and secondary sub-arrays by their power.
    array->SetPNomAC_InMPPT_Default();
    if (array->UsesUnbalancedMPPT()) (void)array->SetConverterEff();
    o.Array = array;
    o.AgedArray = array;
    // The array, its system and its scene are marked as read for this run.
    array->SetModifBit(kModifFileImage);
  }
  if (aVariant.Systeme) aVariant.Systeme->SetModifBit(kModifFileImage);
  if (auto* scene = dynamic_cast<TShdScene*>(aVariant.ShdScene.get()); scene != nullptr) {
    scene->SetModifBit(kModifFileImage);
    // The module strings' stripes follow the bottom cell row of the array's modules, whether or not this run
    // shades them.
    scene->SetBottomCellAver();
  }
  if (o.SystemKind == stBattery || o.SystemKind == stPumping)
    rec.KeepFirstError(ReadStandAloneComponents(aVariant, aVariant.GetMainArray(), o.SystemKind,
                                                aVariant.Projet ? aVariant.Projet->CheminS : std::string()));
  // A component read with a warning is used: the run says so, where the loading kept the component silently.
  bSource.ComponentWarnings = ComponentReadWarnings(aVariant, o.Array);
  for (const std::string& w : bSource.ComponentWarnings) bSource.Notices.push_back("warning: " + w);
  // The period, within the meteo data. A batch line simulates the meteo data's whole period, whatever period the
  // variant was given, so that its yearly results compare with the other lines'.
  // The period the user chose in the simulation dialog becomes the variant's (the dialog keeps it apart, so that
  // leaving it without a run changes nothing); a variant never shown in the dialog keeps its own.
  if (!aVariant.isBatchUsed() && !TDateIsDefault(aVariant.DateDebSPrev) && !TDateIsDefault(aVariant.DateFinSPrev)) {
    aVariant.DateDebS = aVariant.DateDebSPrev;
    aVariant.DateFinS = aVariant.DateFinSPrev;
  }
  o.DateDebS = aVariant.DateDebS;
  o.DateFinS = aVariant.DateFinS;
  o.DateFinS.Hour = 23;
  // A period that ends before it begins is the user's mistake, never a run of no hours reported as done; one of
  // less than the 20 hours that the results' check asks for gives results that no report takes.
  if (!aVariant.isBatchUsed() && TDateHourDiff(o.DateFinS, aVariant.DateDebS) < kMinSimulatedHours) {
    rec.SetError(efSIM_InvalidDates, {}, DateStr(aVariant.DateDebS, "dd/mm/yy hh:nn"),
                 DateStr(aVariant.DateFinS, "dd/mm/yy hh:nn"));
    return rec;
  }
  if (aVariant.isBatchUsed()) {
    o.DateDebS = meteo->VarMeteo->DateBeg;
    o.DateFinS = meteo->VarMeteo->DateEnd;
    aVariant.DateDebS = o.DateDebS;
    aVariant.DateFinS = o.DateFinS;
  } else if (!Covers(*meteo->VarMeteo, o.DateDebS, o.DateFinS)) {
    o.DateDebS = meteo->VarMeteo->DateBeg;
    o.DateFinS = o.DateDebS;
    TDateAddHours(o.DateFinS, 8759);
    if (TDateHourDiff(meteo->VarMeteo->DateEnd, o.DateFinS) < 0) o.DateFinS = meteo->VarMeteo->DateEnd;
    aVariant.DateDebS = o.DateDebS;
    aVariant.DateFinS = o.DateFinS;
  }
  // The system's unavailability periods are drawn in the generic year 1990: they move into the simulated years,
  // without which meteo of any other year would never meet them and no unavailability loss would be booked.
  if (aVariant.Systeme) aVariant.Systeme->CheckUnavailYears();
  // The inputs, checked with the components just read: a serious error or worse stops the run here. The checks are
  // those of the array command, on the same data: the inverters' overload comes from the irradiance histograms of
  // the project's meteo, which the project is given when the run had to read its file (without them an undersized
  // inverter would pass the run's checks and fail the array's).
  if (rec.HasNoFatalError() && o.Array != nullptr) {
    TProjet* prj = aVariant.Projet.get();
    if (prj != nullptr && !HasHours(prj->MeteoPrj.get()) && bSource.Meteo && meteo == bSource.Meteo.get()) {
      prj->MeteoPrj = std::move(bSource.Meteo);
      prj->MeteoPrj->SetParentObj(prj);
    }
    if (prj != nullptr && HasHours(prj->MeteoPrj.get())) {
      // The filling turns the plane through the year: its position is put back for the run.
      const double tilt = o.Plane->InclPlR, azim = o.Plane->AzPlR;
      if (aHistos != nullptr)
        (void)aHistos->Fill(*aVariant.GetMainArray());
      else
        (void)FillGlobPHistos(*aVariant.GetMainArray(), false);
      o.Plane->InclPlR = tilt;
      o.Plane->AzPlR = azim;
    }
  }
  if (rec.HasNoFatalError()) {
    const tErrorRec ready = aVariant.ReadyForSimulation();
    if (ready.GetSeverity() > esSerious) return ready;
  }
  // The far horizon, once the input checks have set its switch from its line: read before, a file's stale switch
  // left the beam unshaded while the diffuse factors and the variables, made after, took the horizon in.
  if (aVariant.Horizon && aVariant.Horizon->Horizon.InUse()) o.Horizon = &aVariant.Horizon->Horizon;
  // The diffuse and albedo factors of the plane (each sub-array through its own incidence-angle model) are
  // integrated by the run's initialisations, which report their progress.
  // The run's variables become the variant's results: its former ones are dropped, and with them the validity of
  // its results until the run succeeds.
  auto list = std::make_unique<TVarSimulList>(&aVariant);
  list->DateBeg = o.DateDebS;
  list->DateEnd = o.DateFinS;
  CreateRunVariables(*list, &aVariant, o.SystemKind);
  // A tracker's angles, here so that the hourly choice below reaches them too.
  if (o.Plane != nullptr)
    for (TVarIdent v : TrackerVariables(o.Plane->FieldType))
      if (!list->Contains(v)) list->AddVariable(v);
  if (o.SelfConsumption)
    for (TVarIdent v : {viE_Avail, viE_User, viEFrGrid, viEUnused})
      if (!list->Contains(v)) list->AddVariable(v);
  // A storage that serves the user's load books what the user receives and from where, as self-consumption does,
  // and holds the direct use and the solar part as a variant read back holds them (its reading adds them), so
  // that a save after reopening writes the list the run wrote.
  // Every grid storage books its charge, discharge, converter losses and the energy behind the battery, which its
  // hourly balances check (without them each hour failed its check).
  if (o.GridStorage != nullptr) {
    for (TVarIdent v : {viEBatCh, viEBatDis, viCL_Chrg, viCL_InvB, viEAvailB, viSOC_End, viEUnused})
      if (!list->Contains(v)) list->AddVariable(v);
    if (aVariant.GetgsStrategy() == gsPeakShaving && !list->Contains(viCL_Over)) list->AddVariable(viCL_Over);
  }
  if (const tGridStorageStrategy g = aVariant.GetgsStrategy();
      o.GridStorage != nullptr && (g == gsSelfConsumption || g == gsWeakGrid)) {
    for (TVarIdent v : {viE_Avail, viE_User, viEFrGrid})
      if (!list->Contains(v)) list->AddVariable(v);
    for (TVarIdent v : {viEDirect, viE_Solar})
      if (!list->Contains(v)) (void)list->CreateAndAddVarSimul(v, vaHour, vsShow, smSingle);
  }
  // A grid system's available energy is no ratio of others: the hour's self-consumption or storage writes it and
  // the list keeps it, as the variant's own list does. Left derived, it read 0 (the table's default for a grid
  // system): the battery's balance failed by the whole available energy and the loss diagram shared its losses out
  // of nothing.
  if (o.SystemKind == stGrid && list->Contains(viE_Avail)) list->SetVarStore(viE_Avail, vsSimul);
  EcoPrepareRunVariables(aVariant, *list);
  // The variables are made afresh, each kept month by month; the run keeps the hourly values the user chose (the
  // variant's list as it was read or last run), else those of the system kind's defaults. Without them the hourly
  // tables, histograms and graphs of the results come out empty.
  TVarIdentSet hourly = aVariant.VarList ? aVariant.VarList->GetHourlyVars() : TVarIdentSet{};
  if (hourly.empty()) hourly = TVarSimulList::DefaultHourlyVars(o.SystemKind);
  (void)list->SetHourlyVars(hourly);
  aVariant.VarList = std::move(list);
  aVariant.SetSimulationAborted();
  o.VarList = aVariant.VarList.get();
  o.Variant = &aVariant;
  return rec;
}

tErrorRec PrepareVariantOutputFile(TVCalcul& aVariant, TVariantRunSource& bSource, const std::string& aOutputFolder,
                                   std::string_view aVersion) {
  TRunObjects& o = bSource.Objects;
  o.OutputDef = nullptr;
  bSource.OutputFile.reset();
  // A switch without a definition names no file: it is turned off so that no later run or report looks for one.
  if (aVariant.SimulFich.IsEmpty()) aVariant.SetBit(kVCBitSimulFich, false);
  if (!aVariant.isSimulFichDefined() || aVariant.SimulFich.IsEmpty()) return {};
  auto def = std::make_unique<TSimulFich>(&aVariant);
  const tErrorRec rec = ReadSimulFichBlock(aVariant.SimulFich, *def);
  if (rec.HasFatalError()) return rec;
  if (!def->UsesHourlyFile()) return {};
  def->NomChemin = aOutputFolder;
  def->NomFichWr = NomFichSansChemin(def->NomFichWr);
  if (def->NomFichWr.empty() || def->NomFichWr == "." || def->NomFichWr == "..") return {};
  o.OutputHeader = TSimulFichHeader{};
  o.OutputHeader.Version = std::string(aVersion);
  o.OutputHeader.Project = aVariant.Projet.get();
  o.OutputHeader.Site = o.Site;
  o.OutputHeader.Meteo = o.Meteo;
  o.OutputHeader.Variant = &aVariant;
  o.OutputHeader.DateDebS = o.DateDebS;
  o.OutputHeader.DateFinS = o.DateFinS;
  bSource.OutputFile = std::move(def);
  o.OutputDef = bSource.OutputFile.get();
  return {};
}

void TurnVariantOutputOffAfterRun(TVCalcul& bVariant, const TVariantRunSource& aSource) {
  if (!aSource.OutputFile || aSource.OutputFile->UsesHourlyFile()) return;
  // The stored definition is read again rather than the run's copy written back: the run's copy holds the output
  // folder and any side-by-side suffix of this run, which are never part of the variant's file.
  TSimulFich stored(&bVariant);
  if (!bVariant.SimulFich.IsEmpty() && ReadSimulFichBlock(bVariant.SimulFich, stored).HasNoFatalError() &&
      (stored.UsesHourlyFile() || stored.IsSilent())) {
    stored.ClearOutputBits();
    WriteSimulFichBlock(stored, bVariant.SimulFich, 2);
  }
  // The switch goes off with the definition after any run, not only when the file could not be created: the
  // simulation dialog shows the switch, and a switch left on over a definition turned off would promise a file
  // that no run writes.
  bVariant.SetBit(kVCBitSimulFich, false);
}

}  // namespace tarvik
