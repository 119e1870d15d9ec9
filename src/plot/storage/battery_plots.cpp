#include "plot/storage/battery_plots.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "components/content/profile_edit_rules.h"
#include "components/storage/battery.h"
#include "components/storage/sa_controller.h"
#include "plot/engine/plot_axis.h"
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

// The content's axis made the one the plot shows now, fixed as it is.
void KeepShownAxis(TContentAxis& c, const TPlotAxe& a) {
  c.Title = a.Title;
  c.ValMin = a.ValLow;
  c.ValMax = a.ValUp;
  c.Fixed = true;
  c.MainDiv = a.MainDiv;
  c.NSubDiv = a.NSubDiv;
  c.ExtMin = c.ExtMax = 0;
  c.GradDir = a.GradStyle.Dir;
  c.Logarithmic = a.AxeType() == tAxeType::atLogHor || a.AxeType() == tAxeType::atLogVert;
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
  RayonPt = 1.0;  // the profile's points (channel 3), mm
  Content = BatteryParamsCurves(Battery, PlotKind, Options);
  // While a point of a profile whose range follows its values is dragged, the vertical axis stays as it was: an
  // axis rescaled at each move would move the point away from under the mouse.
  const bool followsValues = PlotKind == bkCapa_DischRateH || PlotKind == bkCapa_Temperature || PlotKind == bkNbCycle_DOD;
  if (ButtonDown && followsValues && AxeY != nullptr && AxeY->ValUp > AxeY->ValLow) KeepShownAxis(Content.AxisY, *AxeY);
  // No diagram of this plot chosen: only the frame is drawn, with the axes and main title of the last one shown
  // and no second title.
  if (PlotKind == bkNone || PlotKind >= bkChargeDisch_SOC) {
    if (AxeX != nullptr && AxeX->ValUp > AxeX->ValLow) KeepShownAxis(Content.AxisX, *AxeX);
    if (AxeY != nullptr && AxeY->ValUp > AxeY->ValLow) KeepShownAxis(Content.AxisY, *AxeY);
    Content.TitleLines = {Tit1, std::string()};
  }
  ProfilePlt = EditedProfile();
  TCurveSetPlot::Paint();
  // The lines drawn after the points (the capacity at the reference temperature) reuse the engine's channel
  // slots: the mouse looks for the points in channel 3, so it is given the profile's points again.
  if (ProfilePlt != nullptr) {
    const int n = ProfilePlt->NPtsEff;
    NPlotVal[kBattParamsEditChannel] = n;
    XPl[kBattParamsEditChannel].resize(static_cast<size_t>(n));
    YPl[kBattParamsEditChannel].resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      XPl[kBattParamsEditChannel][static_cast<size_t>(k)] = static_cast<float>(ProfilePlt->P(k + 1).X);
      YPl[kBattParamsEditChannel][static_cast<size_t>(k)] = static_cast<float>(ProfilePlt->P(k + 1).Y);
    }
  }
}

void TBatteryParamsPlot::AxesGraded() {
  BatteryParamsFrameLines(Battery, PlotKind, Options, {AxeX->ValLow, AxeX->ValUp, AxeY->ValLow, AxeY->ValUp}, Content);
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
      return {"DOD = " + PercentStr(x * 100, 0, 1), T("NbCycles", toCapital | toSpaceAfter) + ReStr(y, 0, 0)};
    default: return {};
  }
}

bool TBatteryParamsPlot::OnRightButtonDown(int aXP, int aYP, TBattPointEdit& bEdit) {
  if (!IsEditableKind(PlotKind) || EditedProfile() == nullptr) return false;
  PointEditChannel = kBattParamsEditChannel;
  PointEditModified = false;
  TBattPointEdit e;
  switch (PlotKind) {
    case bkCapa_DischRateH:
      e = {T("DischRate", toCapital), " " + T("Hours"), T("CapaCorr", toCapital), "", 0, 3, 1, true};
      break;
    case bkCapa_Temperature:
      e = {T("Temper_short", toCapital), UName_DegC(), T("CapaCorr", toCapital), "", 0, 3, 1, true};
      break;
    default:
      e = {"DOD", TUnits::UName(uiPCent), T("NbOfCycles", toCapital), "", 1, 0, 100, false};
      break;
  }
  double dist = 0;
  e.NoPoint = NoPointProche(kBattParamsEditChannel, aXP, aYP, PtDistMin, dist);
  if (e.NoPoint > 0) {
    const TProfile& p = *EditedProfile();
    e.X = p.P(e.NoPoint).X;
    e.Y = p.P(e.NoPoint).Y;
  } else {
    if (!e.CanInsertDelete) return false;
    DataAt(aXP, aYP, e.X, e.Y);
    // A new point starts at the values the dialog shows, not at the pixel's unrounded ones.
    const auto shown = [](double aV, double aMult, int aNDec) {
      const double f = std::pow(10.0, aNDec);
      return std::round(aV * aMult * f) / f / aMult;
    };
    e.X = shown(e.X, e.XMultEdit, e.XNDecEdit);
    e.Y = shown(e.Y, 1, e.YNDecEdit);
  }
  bEdit = e;
  return true;
}

bool TBatteryParamsPlot::ApplyPointEdit(const TBattPointEdit& aEdit, bool aDelete) {
  TProfile* p = EditedProfile();
  if (p == nullptr) return false;
  const TProfileEditLimits lim = BattParamsEditLimits(PlotKind);
  TProfileEditResult r;
  if (aEdit.NoPoint <= 0) {
    if (aEdit.CanInsertDelete) r = ProfileInsertPoint(*p, aEdit.X, aEdit.Y, lim);
  } else if (aDelete) {
    if (aEdit.CanInsertDelete) r = ProfileDeletePoint(*p, aEdit.NoPoint, lim);
  } else {
    r = ProfileDragPoint(*p, aEdit.NoPoint, aEdit.X, aEdit.Y, lim);
  }
  if (r.Modified) PointEditModified = true;
  return r.Modified;
}

// The frame the page starts from; the engine's frame then gives way on the right and at the top as far as the axes'
// labels and the titles need to stay on the page.
void TBatteryParamsPlot::AdjustPageLayout() {
  MargeX = 12;
  CadreX = PageX - 12 - 3;
  MargeY = 10;
  CadreY = PageY - 10 - 8;
  AxeX->SetCadre();
  AxeY->SetCadre();
  AxeY->ValLowMin = PlotKind == bkNbCycle_DOD ? 0.0 : std::numeric_limits<double>::quiet_NaN();
}

void TBatteryParamsPlot::PlaceLegendStart() {
  if (PlotKind == bkNbCycle_DOD) TextTitC.X = MargeX + 0.3 * (CadreX - MargeX);
}

TBatteryPlot::TBatteryPlot(TBattery& aBattery, tPlotMode aMode) : TCurveSetPlot({}, aMode), Batterie(aBattery) {
  InitParams();
}

TBatteryPlot::~TBatteryPlot() = default;

void TBatteryPlot::InitParams() {
  const double hours[3] = {100, 20, 5};
  for (size_t i = 0; i < 3; ++i) {
    CBattPlot[i] = hours[i];
    IBattPlot[i] = Batterie.CapNomC10 / hours[i];
    TBattPlot[i] = Batterie.BattTempRef;
    IPlotBox[i] = true;
  }
  TRefPlot = Batterie.BattTempRef;
  SOCForFullModel = 0.5;
}

bool TBatteryPlot::AreIdenticalTemp() const { return tarvik::AreIdenticalTemp(TBattPlot); }

TBattCurvesSettings TBatteryPlot::Settings() const {
  TBattCurvesSettings s;
  s.Shown = IPlotBox;
  s.Current = IBattPlot;
  s.Temperature = TBattPlot;
  s.TRefPlot = TRefPlot;
  s.NPoints = NPtsMax;
  return s;
}

void TBatteryPlot::SetTitles() { BatteryCurvesTitles(*fWork, PlotKind, Settings(), Content); }

void TBatteryPlot::SetAxisLimits() {
  BatteryCurvesAxisLimits(*fWork, PlotKind, Settings(), Content);
  const TBattCurvesRange r = BattCurvesRangeOf(Settings());
  const bool same = NPaint > 0 && BattModeAffA == Batterie.BattModeAff && PlotKindA == PlotKind &&
                    NCellSerieA == Batterie.NCellSerie && std::fabs(CapNomC10A - Batterie.CapNomC10) <= 0.01 &&
                    std::fabs(TMinA - r.TMin) <= 0.5 && std::fabs(TMaxA - r.TMax) <= 0.5 &&
                    std::fabs(TRefPlotA - TRefPlot) <= 0.5;
  if (same && AxeX != nullptr && AxeY != nullptr && AxeX->ValUp > AxeX->ValLow && AxeY->ValUp > AxeY->ValLow) {
    for (auto [axis, content] : {std::pair{AxeX, &Content.AxisX}, std::pair{AxeY, &Content.AxisY}}) {
      content->ValMin = axis->ValLow;
      content->ValMax = axis->ValUp;
      content->Fixed = true;
      content->MainDiv = 0;
      content->NSubDiv = 0;
      content->ExtMin = content->ExtMax = 0;
    }
  }
  BattModeAffA = Batterie.BattModeAff;
  PlotKindA = PlotKind;
  NCellSerieA = Batterie.NCellSerie;
  CapNomC10A = Batterie.CapNomC10;
  TMinA = r.TMin;
  TMaxA = r.TMax;
  TRefPlotA = TRefPlot;
}

void TBatteryPlot::DrawChargeCurves() { BatteryChargeCurves(*fWork, PlotKind, Settings(), Content); }
void TBatteryPlot::DrawDischargeCurves() { BatteryDischargeCurves(*fWork, PlotKind, Settings(), Content); }
void TBatteryPlot::DrawOpenCircuit() { BatteryOpenCircuitCurve(*fWork, Settings(), Content); }
void TBatteryPlot::DrawLimitsLiIon() { BatteryLimitsLiIon(*fWork, Content); }

void TBatteryPlot::PlaceLegendStart() {
  if (PlotKind == bkDisChargeVoltage_Ah || PlotKind == bkDisChargeVoltage_Time) TextTitC.Y = MargeY + 15;
}

void TBatteryPlot::Paint() {
  Content = {};
  if (PlotKind >= bkChargeDisch_SOC && PlotKind < bkLast) {
    fWork = BatteryCurvesWorkCopy(Batterie);
    SetTitles();
    SetAxisLimits();
    if (PlotKind == bkChargeDisch_SOC) {
      DrawChargeCurves();
      DrawOpenCircuit();
      DrawDischargeCurves();
    } else if (PlotKind == bkChargeVoltage_Ah || PlotKind == bkChargeVoltage_Time) {
      DrawChargeCurves();
    } else {
      DrawDischargeCurves();
    }
    DrawLimitsLiIon();
    fWork.reset();
  }
  // The SOC diagram has no scale buttons; the others have those of both axes' upper ends.
  ScaleUpDownBits = PlotKind == bkChargeDisch_SOC ? 0 : 3;
  ++NPaint;
  TCurveSetPlot::Paint();
}

TBattControlPlot::TBattControlPlot(tPlotMode aPlotMode, const std::string& aTitle, TBattery* aBatterie,
                                   const TSAController* aRegulateur, const TControlPlotSettings& aSettings)
    : TCurveSetPlot({}, aPlotMode), BatteriePlt(aBatterie), ControllerPlt(aRegulateur), Settings(aSettings) {
  FormCaption = aTitle;
  ScaleUpDownBits = (1 << 1) | (1 << 5);  // the upper and lower ends of the voltage axis
}

void TBattControlPlot::Paint() {
  if (BatteriePlt == nullptr || ControllerPlt == nullptr) {
    Content = {};
    TCurveSetPlot::Paint();
    return;
  }
  const TBattery& b = *BatteriePlt;
  NBattParallPlt = ControllerPlt->NBattPackParall();
  // Another display mode is another scale: this paint counts as the first (the engine counts it when it paints).
  if (b.BattModeAff != BattModeAffA) NPaint = 0;
  BattModeAffA = b.BattModeAff;
  TControlPlotSettings s = Settings;
  s.NPoints = NPtsMax;
  Content = ControllerThresholdPlotContent(*ControllerPlt, b, s);
  // A battery without C10 capacity gives no second title: the one shown stays.
  if (Content.TitleLines.size() < 2) Content.TitleLines.push_back(Tit2);
  if (!Content.Channels.empty() && !Content.Channels.front().Points.empty())
    BatteriePlt->SOC = Content.Channels.front().Points.back().X;
  if (NPaint > 0 && AxeY != nullptr && AxeY->ValUp > AxeY->ValLow) {
    TContentAxis& y = Content.AxisY;
    y.ValMin = AxeY->ValLow;
    y.ValMax = AxeY->ValUp;
    y.Fixed = true;
    y.MainDiv = 0;
    y.NSubDiv = 0;
  }
  TCurveSetPlot::Paint();
}

}  // namespace tarvik
