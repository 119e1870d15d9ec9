#include "plot/storage/battery_plots.h"

#include "components/content/profile_edit_rules.h"
#include "components/storage/battery.h"
#include "util/core/texts.h"
#include "util/math/profile.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

namespace {

// The edited profile's points are the content's channel 3.
constexpr int kBattParamsEditChannel = 3;

// How far a dragged point may go: cycle-life depths stay within 0..1, temperatures within -60..100 °C.
TProfileEditLimits BattParamsEditLimits(tBattPlotKind aKind) {
  TProfileEditLimits l;
  l.CompileOptions = 0;
  switch (aKind) {
    case bkNbCycle_DOD:
      l.DXMin = 0.01;
      l.XMinP = 0;
      l.XMaxP = 1.01;
      break;
    case bkCapa_Temperature:
      l.DXMin = 0.5;
      l.XMinP = -60.5;
      l.XMaxP = 100.5;
      break;
    default:
      l.DXMin = 0.1;
      l.XMinP = 0;
      break;
  }
  return l;
}

}  // namespace

bool TBatteryParamsPlot::IsEditableKind(tBattPlotKind aKind) {
  return aKind == bkCapa_DischRateH || aKind == bkCapa_Temperature || aKind == bkNbCycle_DOD;
}

TProfile* TBatteryParamsPlot::EditedProfile() const {
  switch (PlotKind) {
    case bkCapa_DischRateH:
      // The capacity profile is drawn as points only for lead-acid, relative and per element (as the content does).
      if (IsLeadAcid(Battery.BattTechnol) && !Options.ShowAbsValues && Battery.MultCurrent(true) == 1)
        return Battery.Capa_DischRate.get();
      return nullptr;
    case bkCapa_Temperature: return Battery.Capa_Temperature.get();
    case bkNbCycle_DOD: return Battery.NbCycleMax.get();
    default: return nullptr;
  }
}

void TBatteryParamsPlot::Paint() {
  Content = BatteryParamsPlotContent(Battery, PlotKind, Options);
  ProfilePlt = EditedProfile();
  TCurveSetPlot::Paint();
}

bool TBatteryParamsPlot::OnButtonDown(int aXP, int aYP) {
  if (!IsEditableKind(PlotKind) || EditedProfile() == nullptr) return false;
  PointDragChannel = kBattParamsEditChannel;
  PointEditModified = false;
  double dist = 0;
  const int noP = NoPointProche(kBattParamsEditChannel, aXP, aYP, PtDistMin, dist);
  if (noP <= 0) return false;
  NoPointDrag = noP;
  ButtonDown = true;
  FirstMove = true;
  return true;
}

bool TBatteryParamsPlot::OnMouseMove(int aXP, int aYP) {
  TProfile* p = EditedProfile();
  if (!ButtonDown || NoPointDrag <= 0 || p == nullptr) return false;
  double x = 0, y = 0;
  DataAt(aXP, aYP, x, y);
  const TProfileEditResult r = ProfileDragPoint(*p, NoPointDrag, x, y, BattParamsEditLimits(PlotKind));
  if (!r.Modified) return false;
  PointEditModified = true;
  FirstMove = false;
  NoPointDrag = r.NoPoint;
  Paint();
  return true;
}

void TBatteryParamsPlot::OnButtonUp() {
  ButtonDown = false;
  NoPointDrag = 0;
  PointDragChannel = 0;
}

std::vector<std::string> TBatteryParamsPlot::MouseLabelLines() const {
  const TProfile* p = EditedProfile();
  if (p == nullptr || NoPointDrag <= 0 || NoPointDrag > p->NPtsEff) return {};
  const double x = p->P(NoPointDrag).X, y = p->P(NoPointDrag).Y;
  const std::string capa = T("CapaCorr", toCapital) + " = " + ReStr(y, 0, 3) + " " + UName_Ah();
  switch (PlotKind) {
    case bkCapa_DischRateH:
      return {T("DischargeIn", toCapital | toSpaceAfter) + ReStr(x, 0, 0) + " " + T("Hours"), capa};
    case bkCapa_Temperature:
      return {T("Temper_short", toCapital | toSpaceAfter) + ReStr(x, 0, 0) + " " + UName_DegC(), capa};
    case bkNbCycle_DOD:
      return {"DOD = " + ReStr(x * 100, 0, 1) + " %", T("NbCycles", toCapital | toSpaceAfter) + ReStr(y, 0, 0)};
    default: return {};
  }
}

TBatteryPlot::TBatteryPlot(TBattery& aBattery, tPlotMode aMode) : TCurveSetPlot({}, aMode), Battery(aBattery) {
  InitParams();
}

void TBatteryPlot::InitParams() {
  const double hours[3] = {100, 20, 5};
  for (size_t i = 0; i < 3; ++i) {
    CBattPlot[i] = hours[i];
    IBattPlot[i] = Battery.CapNomC10 / hours[i];
    TBattPlot[i] = Battery.BattTempRef;
    IPlotBox[i] = true;
  }
  TRefPlot = Battery.BattTempRef;
  SOCForFullModel = 0.5;
}

void TBatteryPlot::Paint() {
  TBattCurvesSettings s;
  s.Shown = IPlotBox;
  s.Current = IBattPlot;
  s.Temperature = TBattPlot;
  s.TRefPlot = TRefPlot;
  Content = BatteryCurvesPlotContent(Battery, PlotKind, s);
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
