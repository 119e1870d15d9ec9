/*
 * Lets the user edit an efficiency profile with the mouse and builds the picture of it. The
 * profile itself is changed in place in watts, while ProfilePoints is a copy in display values
 * that SetEditProfile must refresh after each change. A press selects, inserts or deletes a point,
 * moves write the dragged point back and constrain it, and the release ends the drag. NoPointDrag
 * and ButtonDown carry that state from one event to the next, and Paint reads them to colour the
 * dragged curve.
 */
#include "components/converters/efficiency_curve_edit.h"

#include <algorithm>
#include <cmath>

#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr int32_t kCompileEdit = kPrfOptElimDoubleX | kPrfOptElimNullXNotFirst | kPrfOptSort;  // 133
// Also drops (0, 0) points, which is how DeleteSelectedPoint marks the point to remove.
constexpr int32_t kCompileDelete = kCompileEdit | kPrfOptElimNullXY;                               // 141

// Point indexes start at 1. The slot count is tested as well as NPtsEff, so a profile announcing
// more points than it has slots is not read past its end.
bool ValidIndex(const TProfile* p, int i) {
  return p != nullptr && i >= 1 && i <= p->NPtsEff && i <= static_cast<int>(p->Pts.size());
}

// Efficiency in percent: 1900 W out of 2000 W gives 95. The test on the input avoids a division by
// zero at the origin point.
double Efficiency(const TProfilePoint& pt) { return std::fabs(pt.X) < 1e-9 ? 0.0 : pt.Y / pt.X * 100; }

}  // namespace

TConvertPlotNew::TConvertPlotNew(TConverter* aConverter, bool aPrinting, double aTemp_PNom, double aCosPhi_PNom)
    : Converter(aConverter), Temp_Pnom(aTemp_PNom), CosPhi_PNom(aCosPhi_PNom), PrintON(aPrinting) {
  if (Converter == nullptr) return;
  // The multiplier follows the display unit from the start, so that the point accessors are usable before
  // the first paint.
  Axes.Mult = ConvPlotMultiplier(Converter->UnitAff, 1);
  SetModeAff(Converter->ModeAff);
  SetEditProfile();
}

// The profile being edited: with three voltages the one NoVEff selects, otherwise the working
// profile. It is looked up at each call, so a new NoVEff takes effect at once. The result is null
// for a selection outside 1 to 3, and callers must test it.
TProfile* TConvertPlotNew::EditProfile() const {
  if (Converter == nullptr) return nullptr;
  if (Converter->is3Voltages()) {
    const int n = Converter->NoVEff;
    return n >= 1 && n <= 3 ? Converter->ProfilPIOV[static_cast<size_t>(n)].get() : nullptr;
  }
  return Converter->ProfilPIO;
}

int TConvertPlotNew::NPtsAff() const {
  const TProfile* p = EditProfile();
  return p != nullptr ? p->NPtsEff : 0;
}

int TConvertPlotNew::GetNoVEff() const { return Converter != nullptr ? Converter->NoVEff : 0; }

// Changes the selection alone; ProfilePoints still shows the former profile until SetEditProfile
// or Paint runs.
void TConvertPlotNew::SetNoVEff(int aNoVEff) {
  if (Converter != nullptr) Converter->NoVEff = aNoVEff;
}

// The mode is written to the converter too, because shared functions such as ProfileDisplayPoints
// receive the converter and not this object's mode. A mode without a case here leaves the former
// titles.
void TConvertPlotNew::SetModeAff(tConvertAffMode aModeAff) {
  fModeAff = aModeAff;
  if (Converter != nullptr) Converter->ModeAff = aModeAff;
  switch (aModeAff) {
    case caPOutf_PIn:
      TitXL = "PIn";
      TitYL = "POut";
      break;
    case caEfficf_PIn:
      TitXL = "PIn";
      TitYL = T("Effic_Short", toCapital);
      break;
    case caEfficf_POut:
      TitXL = "POut";
      TitYL = T("Effic_Short", toCapital);
      break;
    default:
      break;
  }
}

// Converts from watts to the display unit: 2500 W with a multiplier of 1000 reads 2.5. Against
// output power, the abscissa is the point's Y. An invalid index gives 0.
float TConvertPlotNew::GetXEditProfile(int aIndex) const {
  const TProfile* p = EditProfile();
  if (!ValidIndex(p, aIndex) || Mult() == 0) return 0;
  const TProfilePoint& pt = p->P(aIndex);
  switch (fModeAff) {
    case caPOutf_PIn:
    case caEfficf_PIn:
      return static_cast<float>(pt.X / Mult());
    case caEfficf_POut:
      return static_cast<float>(pt.Y / Mult());
    default:
      return 0;
  }
}

// Writes the value as it comes, without sorting or limiting; the order of the points is not
// restored here.
void TConvertPlotNew::SetXEditProfile(int aIndex, float aXVal) {
  TProfile* p = EditProfile();
  if (!ValidIndex(p, aIndex)) return;
  TProfilePoint& pt = p->P(aIndex);
  switch (fModeAff) {
    case caPOutf_PIn:
    case caEfficf_PIn:
      pt.X = aXVal * Mult();
      break;
    case caEfficf_POut:
      pt.Y = aXVal * Mult();
      break;
    default:
      break;
  }
}

float TConvertPlotNew::GetYEditProfile(int aIndex) const {
  const TProfile* p = EditProfile();
  if (!ValidIndex(p, aIndex)) return 0;
  const TProfilePoint& pt = p->P(aIndex);
  switch (fModeAff) {
    case caPOutf_PIn:
      return Mult() == 0 ? 0.0f : static_cast<float>(pt.Y / Mult());
    case caEfficf_PIn:
    case caEfficf_POut:
      // A point without input power shows no efficiency.
      return static_cast<float>(Efficiency(pt));
    default:
      return 0;
  }
}

void TConvertPlotNew::SetYEditProfile(int aIndex, float aYVal) {
  TProfile* p = EditProfile();
  if (!ValidIndex(p, aIndex)) return;
  TProfilePoint& pt = p->P(aIndex);
  switch (fModeAff) {
    case caPOutf_PIn:
      pt.Y = aYVal * Mult();
      break;
    case caEfficf_PIn:
    case caEfficf_POut:
      // An efficiency is stored as the output it gives at the point's present input: 95 with X =
      // 2000 W stores 1900 W. The input must therefore be in place first.
      pt.Y = aYVal * pt.X / 100;
      break;
    default:
      break;
  }
}

void TConvertPlotNew::RestoreTableCNew(double aXAff, double aYAff, int aNoPoint) {
  TProfile* p = EditProfile();
  if (p == nullptr || Converter == nullptr) return;
  RestoreDisplayPoint(*Converter, *p, fModeAff, Converter->UnitAff, aNoPoint, aXAff, aYAff);
}

void TConvertPlotNew::SetEditProfile() {
  if (Converter == nullptr) {
    ProfilePoints.clear();
    return;
  }
  ProfileDisplayPoints(*Converter, EditProfile(), ProfilePoints);
}

void TConvertPlotNew::SetOrdinateRange(double vMin, double vMax) {
  Axes.AxisY.ValMin = vMin;
  Axes.AxisY.ValMax = vMax;
  Axes.AxisY.Fixed = true;
}

bool TConvertPlotNew::SetAxesScales() {
  // The axis titles (the first step of the scales) are set by the same shared set-up as the plain efficiency
  // plot's, so that the two plots never title or range their axes apart.
  return SetConvPlotAxes(*Converter, EditProfile(), fModeAff, Temp_Pnom, Axes, "TConvertPlotNew.Paint",
                         "EditProfile");
}

TEfficCurveFrame TConvertPlotNew::CurveFrame() const {
  return TEfficCurveFrame{fModeAff, Mult(), Axes.AxisX.ValMin, Axes.AxisX.ValMax};
}

void TConvertPlotNew::CalcEfficCurve(int aChannel, double aTemp, double aCosPhi, TContentChannel& bChannel) const {
  bChannel.Number = aChannel;
  bChannel.Points.clear();
  ComputeEfficCurve(*Converter, CurveFrame(), aChannel, kConvPlotCurvePoints, aTemp, aCosPhi, bChannel.Points);
}

void TConvertPlotNew::CalcEfficCurves(TCurveSetContent& out) const {
  if (!Converter->is3Curves()) {
    TContentChannel ch;
    ch.Line = TContentLine::clDouble;
    ch.Color = EfficCurveColors[0];
    CalcEfficCurve(2, Temp_Pnom, CosPhi_PNom, ch);
    // A profile that is not valid yields no points, and then no empty channel is added.
    if (!ch.Points.empty()) out.Channels.push_back(std::move(ch));
  } else {
    // The three curves with their titles and colours, computed as the plain plot computes them.
    AddThreeEfficCurves(*Converter, CurveFrame(), true, out);
  }
}

// Voltages 1 to 3 have channels 3 to 5, so voltage 2 computes channel 4; any other selection
// computes the main curve, channel 2.
void TConvertPlotNew::CalcSelectedCurve(TContentChannel& bChannel) const {
  const int n = GetNoVEff();
  CalcEfficCurve(n >= 1 && n <= 3 ? n + 2 : 2, kConvPlotNoTemp, 1, bChannel);
}

void TConvertPlotNew::DrawEfficCurves(TCurveSetContent& out) const {
  const TConverter& conv = *Converter;
  TContentChannel pts;
  pts.Number = 1;
  pts.Kind = TContentCurveKind::ckPoints;
  pts.Line = TContentLine::clTriple;
  pts.PointStyle = 1;
  pts.Points = ProfilePoints;
  // A hand-edited profile has its own point colour on screen only; in print its points take the
  // colour of the curve they belong to.
  if (!conv.UsesProfilAuto() && !PrintON)
    pts.Color = EfficCurveColors[4];
  else if (conv.is3Voltages())
    pts.Color = EfficCurveColors[static_cast<size_t>(std::clamp(conv.NoVEff, 0, 3))];
  else
    pts.Color = EfficCurveColors[0];
  out.Channels.push_back(std::move(pts));
}

// Works on channels already in out, so it must run after the curves and the points have been
// added: it replaces the points and colour of the selected curve and recolours channel 1.
void TConvertPlotNew::DrawSelectedCurve(uint32_t aPointColor, uint32_t aCurveColor, TCurveSetContent& out) const {
  if (GetNoVEff() > 3) return;
  TContentChannel sel;
  CalcSelectedCurve(sel);
  for (TContentChannel& ch : out.Channels) {
    if (ch.Number == sel.Number) {
      ch.Points = std::move(sel.Points);
      ch.Color = aCurveColor;
    }
    if (ch.Number == 1) ch.Color = aPointColor;
  }
}

void TConvertPlotNew::DrawRefLines(TCurveSetContent& out) const {
  AddConvPlotRefLines(fModeAff, Axes.AxisY, PrintON, out);
}

bool TConvertPlotNew::Paint(TCurveSetContent& out) {
  out = TCurveSetContent{};
  TProfile* p = EditProfile();
  if (p == nullptr || p->NPtsEff < 1) return false;
  SetEditProfile();
  const TProfilePoint& last = p->P(p->NPtsEff);
  // The same condition makes SetConvPlotAxes raise a developer warning; leaving here first keeps
  // that warning away while a profile is still incomplete.
  if (std::fabs(last.X) < 1e-9 || last.Y / last.X <= 1e-9) return false;
  // The axes come before the curves, because CurveFrame takes its abscissa range and multiplier
  // from them.
  if (!SetAxesScales()) return false;
  out.AxisX = Axes.AxisX;
  out.AxisY = Axes.AxisY;
  CalcEfficCurves(out);
  DrawEfficCurves(out);
  // The view paints the whole plot again at every move of a drag, on a fresh picture: what a drawing over the
  // former one would erase in white is gone already, and the dragged curve and points take the drag colours here.
  if (ButtonDown && NoPointDrag > 0)
    DrawSelectedCurve(EfficCurveColors[4], EfficCurveColors[static_cast<size_t>(std::clamp(GetNoVEff(), 0, 3))],
                      out);
  DrawRefLines(out);
  return true;
}

void TConvertPlotNew::SelectClosestPoint(double x, double y, double mmPerUnitX, double mmPerUnitY) {
  // Refreshed first, so that the index found among the display points is also the index in the
  // profile.
  SetEditProfile();
  NoPointDrag = NearestPointWithin(ProfilePoints, x, y, mmPerUnitX, mmPerUnitY, 1.0);
}

void TConvertPlotNew::InsertEfficPoint(double x, double y) {
  TProfile* p = EditProfile();
  // A profile already holding 11 points takes no more, and the selection is left as it was.
  if (p == nullptr || p->NPtsEff >= kConvPlotProfilePoints) return;
  const int n = p->NPtsEff + 1;
  if (p->NPtsMax < n || static_cast<int>(p->Pts.size()) < n) {
    // A profile read with fewer slots: widen it to the editable size, keeping its points.
    const TProfilePoints keep(p->Pts.begin(), p->Pts.begin() + p->NPtsEff);
    p->SetCapacity(kConvPlotProfilePoints);
    std::copy(keep.begin(), keep.end(), p->Pts.begin());
  }
  p->NPtsEff = n;
  p->P(n) = TProfilePoint{};
  RestoreTableCNew(x, y, n);
  // The point was added at the end and Compile sorts the profile, so its index may change. Its
  // powers are kept to find it again afterwards.
  const double pIn = p->P(n).X, pOut = p->P(n).Y;
  if (p->Compile(kCompileEdit)) Converter->ProfilState = 0;
  NoPointDrag = p->NoPointC(pIn, pOut, 0.1);
  // Only an effective point can be selected (the free slots hold (0, 0)).
  if (NoPointDrag > p->NPtsEff) NoPointDrag = 0;
  SetEditProfile();
}

// Removes a point only while more than 3 exist, and never the first one. In those cases the
// selection is still cleared and the result is true: it tells that a point was selected, not that
// one was removed.
bool TConvertPlotNew::DeleteSelectedPoint() {
  TProfile* p = EditProfile();
  if (p == nullptr || NoPointDrag == 0) return false;
  if (p->NPtsEff > 3) {
    if (NoPointDrag != 1 && ValidIndex(p, NoPointDrag)) {
      p->P(NoPointDrag) = TProfilePoint{};
      // A state above 5 marks the profile as not valid, so after a failed compilation no curve is
      // computed.
      Converter->ProfilState = p->Compile(kCompileDelete) ? 0 : 10;
    } else {
      Converter->ProfilState = 0;
    }
  }
  NoPointDrag = 0;
  SetEditProfile();
  return true;
}

// On a point, the left button starts a drag and the other deletes. Away from the points, the right
// button inserts, and so does the left one when insertion is active; the new point can be dragged
// at once.
void TConvertPlotNew::OnButtonDown(TEditMouseButton button, double x, double y, double mmPerUnitX,
                                   double mmPerUnitY) {
  SelectClosestPoint(x, y, mmPerUnitX, mmPerUnitY);
  bool drag = false;
  if (NoPointDrag > 0) {
    if (button == TEditMouseButton::Left) {
      ButtonDown = true;
      drag = true;
    } else {
      DeleteSelectedPoint();
    }
  } else if ((button == TEditMouseButton::Left && fInsertionActive) || button == TEditMouseButton::Right) {
    InsertEfficPoint(x, y);
    ButtonDown = true;
    drag = true;
  }
  // Insertion mode serves for one press, whatever that press did.
  fInsertionActive = false;
  // When the insertion found no place NoPointDrag is 0, and MoveMouse returns without changing
  // anything.
  if (drag) MoveMouse(x, y);
}

// Drawing is raised while the profile is being changed, so a nested call returns at once instead
// of editing it a second time.
bool TConvertPlotNew::MoveMouse(double x, double y) {
  if (!ButtonDown || Drawing || NoPointDrag <= 0 || Converter == nullptr) return false;
  TConverter& conv = *Converter;
  Drawing = true;
  // No drawing here: the view paints the plot again after the move, the dragged curve and points in the drag
  // colours (Paint), which stands for erasing them and drawing them over.
  TProfile* p = EditProfile();
  if (ValidIndex(p, NoPointDrag)) {
    RestoreTableCNew(x, y, NoPointDrag);
    ConstrainMovedPoint(*p, NoPointDrag, false);
    SetEditProfile();
  }
  if (conv.UnitAff == uiW) NDecX = NDecY = 0;
  else if (conv.UnitAff == uikW) NDecX = NDecY = 2;
  if (IsEfficiencyMode(fModeAff)) NDecY = 2;
  Drawing = false;
  // The converter's stored efficiencies are derived from the profile, so they are computed again
  // after each move.
  conv.EfficMax = conv.GetMaxEfficiency(0);
  conv.EfficEuro = conv.GetEurEfficiency(0);
  return true;
}

void TConvertPlotNew::OnButtonUp() {
  // A release without a press in progress leaves the selection alone.
  if (ButtonDown) NoPointDrag = 0;
  ButtonDown = false;
}

std::vector<std::string> TConvertPlotNew::ReadOut() const {
  // Tested against the display copy, which is what is read below, and not against the profile.
  if (NoPointDrag < 1 || NoPointDrag > static_cast<int>(ProfilePoints.size())) return {};
  const TContentPoint& p = ProfilePoints[static_cast<size_t>(NoPointDrag - 1)];
  return {TitYL + "=" + ReStr(p.Y, 5, static_cast<uint8_t>(NDecY)),
          TitXL + "=" + ReStr(p.X, 5, static_cast<uint8_t>(NDecX))};
}

}  // namespace tarvik
