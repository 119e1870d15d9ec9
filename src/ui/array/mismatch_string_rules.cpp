/*
 * Keeps one mismatch study up to date for the dialog: it recomputes the array, the inputs, the
 * string spread, the result figures and the data of the graph shown. Panel openings and graph
 * choices settle which graph is effective and which mismatch applies, and a refresh then computes
 * curves for that graph alone. The plot contents are built from what the refresh left behind, so a
 * change of graph or panel needs a refresh before its content is asked for. Presses and drags on
 * the plan move the input boxes directly, between refreshes.
 */
#include "ui/array/mismatch_string_rules.h"

#include <algorithm>
#include <vector>

#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/circuit/wire.h"
#include "util/core/texts.h"

namespace tarvik::ui {

// Tells whether the axes are to be fitted anew after a change. Kinds not listed keep their axes.
bool MismRefitsAxes(TMismPlotKind aKind, TMismSender aSender, int aPanel, bool aReread, double aIsc, double aKeptTop) {
  using enum TMismSender;
  switch (aKind) {
    case pkLayout:
      return aReread || aSender == msStringLength || aSender == msTotalStrings || aSender == msNbStringsInRow ||
             aSender == msNbModInWidth || aSender == msNbTablesInX || aSender == msPitch || aSender == msGCR;
    case pkTable: return aSender == msPanel && aPanel == mpSubArray;
    case pkIVMismatch:
      // The current axis is kept while the current fills 60 to 100 % of it: with a kept top of
      // 100, 80 changes nothing, while 105 or 55 refits. A kept top of 0 turns this test off.
      return aSender == msTotalStrings || aSender == msNStringDistrib || aSender == msNbInverters ||
             (aSender == msPanel && (aPanel == mpResults || aPanel == mpDistrib)) ||
             (aKeptTop > 0 && (aIsc > aKeptTop || aIsc < 0.6 * aKeptTop));
    default: return false;
  }
}

TMismPrincipleResults MismPrincipleResults(const TMismatchStrings& aStudy) {
  TMismPrincipleResults r;
  if (!aStudy.PVmodule || !aStudy.PVmodule->IsValidModel()) return r;
  // The principle's wires are 2.5 mm² copper (section index 2).
  r.WiringRes = aStudy.PrincWirelength * TWire::SpecResistance(2, wmCopper);
  const TProfile* curves[3] = {aStudy.String1IVCurve.get(), aStudy.String2IVCurve.get(), aStudy.MismatchIVCurve.get()};
  for (size_t k = 0; k < 3; ++k) r.P[k] = aStudy.GetPmpp(curves[k], r.V[k], r.I[k]);
  // Leaves Valid false, and protects the percentage below, which divides by this power.
  if (r.P[2] <= 0) return r;
  r.Valid = true;
  // Two strings are compared with their mean, two modules (or a string and its weaker module) with their sum.
  const bool strings = aStudy.PrincipleMode == mmRWiring || aStudy.PrincipleMode == mmTArray;
  // With maxima of 300 and 280, strings are held against 290 and modules against 580. If the
  // strings' mismatch curve then peaks at 285, the loss is 5, or 5 * 100 / 285 = 1.75 %.
  r.PRef = strings ? (r.P[0] + r.P[1]) / 2 : r.P[0] + r.P[1];
  r.VoltDiff = r.V[1] - r.V[0];
  r.VoltDiffPct = r.V[0] != 0 ? r.VoltDiff * 100 / r.V[0] : 0;
  r.LossW = r.PRef - r.P[2];
  r.LossPct = r.LossW * 100 / r.P[2];
  return r;
}

TMismatchSession::TMismatchSession(TMainArray* aArray) : fArray(aArray), fStudy(aArray) {
  fStudy.ModOrient = moLandScape;
  fStudy.InvMode = imGrouped;
}

// Runs in dependency order: parameters, array, inputs, spread, figures, curves. Each step reads
// what the earlier ones left in the study.
void TMismatchSession::Refresh(TMismSender aSender) {
  TMismatchStrings& s = fStudy;
  bool reread = false;
  if (FirstPass || (fArray != nullptr && fArray->NoSubArrayEff() != s.NoSubArray)) {
    s.GetParamsFromSubArray(s.NoSubArray);
    // The pitch comes first because the GCR is worked out from it.
    s.Pitch = s.Pitch_Default(s.AngLimRequired);
    s.GCR = s.GetGCR();
    reread = true;
  }
  Reread = reread;
  switch (aSender) {
    case TMismSender::msNbStringsInRow:
    case TMismSender::msNbModInWidth: s.Pitch = s.Pitch_Default(s.AngLimRequired); break;
    case TMismSender::msPitch: s.GCR = s.GetGCR(); break;
    case TMismSender::msGCR: s.Pitch = s.Pitch_fromGCR(s.GCR); break;
    case TMismSender::msNbTablesInX:
    case TMismSender::msTotalStrings: s.NbTablesInXModif = true; break;
    default: break;
  }
  // Comes after the switch so that the array is built with the adjusted pitch, and before the
  // inputs, whose starting position uses its size.
  s.ConstructArray();
  // The inputs are rebuilt whenever the sub-array was read again: its counts may differ, and the inputs' string
  // ranges with them.
  if (reread || aSender == TMismSender::msTotalStrings || aSender == TMismSender::msNbInverters ||
      aSender == TMismSender::msNbTablesInX || aSender == TMismSender::msInvMode) {
    // For an array 40 wide and 30 high the inputs start from x = 42, y = 28: beside the array,
    // just under its top.
    s.ConstructInverters(s.InvMode, s.GetArraySizeX() + 2, s.GetArraySizeY() - 2);
  }
  if (aSender == TMismSender::msInvX || aSender == TMismSender::msInvY || aSender == TMismSender::msInvertersCombo) {
    if (TMismInverter* inv = s.MismInverter(s.NoInvSel)) {
      inv->OrigX = s.XPosInverter;
      inv->OrigY = s.YPosInverter;
      // Set down on another box, the input moves down as the construction places it.
      const double x = inv->OrigX, y = inv->OrigY;
      // The box is first moved far away, otherwise the search would find the box itself and never
      // end at its own place. With other boxes at y = 10 and 8.2, a drop at 10 ends at 6.4.
      inv->OrigX = inv->OrigY = 1e9;
      double yy = y;
      while (s.NoInvByPosition(x, yy) > 0) yy -= 1.8;
      inv->OrigX = x;
      inv->OrigY = yy;
      s.ConstructInverters(imUnchanged, 0, 0);
      s.NoInvSelA = s.NoInvSel;
    }
  }
  s.SetStringsMismDistribution();
  Results = {};
  if (s.NInverters() > 0) {
    // A rebuild may leave fewer inputs than before: selection 7 of 4 becomes 4. The test above
    // also guarantees clamp a valid range.
    const int32_t i = std::clamp(s.NoInvSel, 1, s.NInverters());
    s.NoInvSel = i;
    s.XPosInverter = s.MismInverter(i)->OrigX;
    s.YPosInverter = s.MismInverter(i)->OrigY;
    const int32_t n = s.NStringsInv(i);
    Results.Valid = true;
    Results.SpecRes = s.StringWireSpecRes();
    Results.WireLength = s.AverStringWireLength(i);
    // The strings are in parallel, hence the division by their number. A series value of 60 over 6
    // strings gives 10; with Imp = 10 the drop is 10 * 0.001 * 6 * 10 = 0.6.
    Results.Resistance = n > 0 ? s.RWSerieAver(i) / n : 0;
    Results.VoltageDrop = s.PVmodule ? Results.Resistance * 0.001 * n * s.PVmodule->Imp : 0;
    Results.MismatchLossPct = s.CalculMismatchLoss(i, s.GlobRef);
    Results.OhmicLossPct = s.GetAverageLoss(i);
  }
  InverterInfo = {};
  if (s.Inverter != nullptr && s.NInverters() > 0) {
    const int32_t i = s.NoInvSel;
    TMismInverterInfo& info = InverterInfo;
    info.Valid = true;
    info.Model = s.Inverter->Commercial ? s.Inverter->Commercial->Model : std::string();
    info.MultiMPPT = s.Inverter->IsMultiMPPT();
    info.NStrings = s.NStringsPerMPPT(i);
    // A unit's power is shared by its MPPT inputs; the pack is the inputs' units.
    const double m = info.MultiMPPT ? std::max(1, s.Inverter->NbMPPT) : 1;
    info.PNom = s.Inverter->Converter ? s.Inverter->Converter->PNomConv : 0;
    // With a 60 kW unit of 3 MPPT inputs and 6 inputs in the study, the pack is 60 * 6 / 3 = 120
    // kW; 5 strings on an input get 60 / 3 / 5 = 4 kW each.
    info.PPack = info.PNom * s.NInverterMism / m;
    info.PPerString = info.NStrings > 0 ? info.PNom / m / info.NStrings : 0;
    info.WireAverage = s.AverStringWireLength(i);
    info.WireTotal = info.WireAverage * s.NStringsInv(i);
  }
  ParamSeries.clear();
  switch (PlotKindEff) {
    case pkPrinciple:
      s.SetPrincParamCurve();
      s.SetIVPrincipleCurve();
      PrincResults = MismPrincipleResults(s);
      break;
    case pkIVStrings:
      if (s.NInverters() > 0 || s.MismatchMode != mmRWiring) s.SetIVStringsCurve(s.NoInvSel);
      break;
    case pkIVMismatch:
      if (s.NInverters() > 0) s.SetIVArrayCurves(s.NoInvSel);
      break;
    case pkParamCurve:
      if (s.MismModeCurve == mmRWiring) {
        if (s.NInverters() > 0)
          ParamSeries.push_back({s.NStringsInv(s.NoInvSel), s.GetParamCurve(mmRWiring, s.NoInvSel, 1)});
      } else {
        // Apart from the wiring case, the curves don't depend on the selected input: one is drawn
        // for each of these string counts.
        for (const int n : {2, 4, 8, 16, 100}) ParamSeries.push_back({n, s.GetParamCurve(s.MismModeCurve, 1, n)});
      }
      break;
    default:
      break;
  }
  // The principle's panel goes with its graphs; the wires' curves of an input come with their results.
  if (PlotKindEff != pkPrinciple) Expanded[mpPrinciple] = false;
  // Set directly rather than through OpenPanel, which would close other panels and could change
  // the graph.
  if (PlotKindEff == pkIVMismatch && s.MismatchMode == mmRWiring && !Expanded[mpDistrib]) Expanded[mpResults] = true;
  FirstPass = false;
}

void TMismatchSession::OpenPanel(TMismPanel aPanel) {
  const bool autoGraph = PlotKind == pkAuto;
  Expanded[aPanel] = true;
  // Each panel closes those of the other parts of the study: the tools (principle, spread, loss curves) and the
  // real system's panels do not stay open together.
  std::vector<TMismPanel> closed;
  switch (aPanel) {
    case mpPrinciple:
      // Unlike the other panels, this one imposes its graph even when the user has fixed another.
      PlotKindEff = pkPrinciple;
      closed = {mpDistrib, mpParam, mpSubArray, mpTables, mpRows, mpInverters, mpResults};
      break;
    case mpDistrib:
      if (autoGraph) PlotKindEff = pkIVMismatch;
      fStudy.MismatchMode = mmGaussianDistrib;
      fStudy.NStringDistrib = fStudy.NStringsChMism;
      fStudy.SetStringsMismDistribution();
      closed = {mpSubArray, mpTables, mpRows, mpInverters, mpResults};
      break;
    case mpParam:
      if (autoGraph) PlotKindEff = pkParamCurve;
      closed = {mpSubArray, mpTables, mpRows, mpInverters, mpResults};
      break;
    case mpSubArray:
    case mpRows:
      if (autoGraph) PlotKindEff = pkLayout;
      closed = {mpPrinciple, mpDistrib, mpParam};
      break;
    case mpTables:
      if (autoGraph) PlotKindEff = pkTable;
      closed = {mpPrinciple, mpDistrib, mpParam};
      break;
    case mpInverters:
      if (autoGraph) PlotKindEff = pkLayout;
      closed = {mpPrinciple, mpDistrib, mpParam, mpTables};
      break;
    case mpResults:
      if (autoGraph) PlotKindEff = pkIVMismatch;
      fStudy.MismatchMode = mmRWiring;
      closed = {mpPrinciple, mpDistrib, mpParam, mpTables, mpRows};
      break;
  }
  // Going through ClosePanel matters for the spread's panel: closing it returns the study to the
  // wiring mismatch.
  for (const TMismPanel p : closed)
    if (Expanded[p]) ClosePanel(p);
}

void TMismatchSession::ClosePanel(TMismPanel aPanel) {
  Expanded[aPanel] = false;
  if (aPanel == mpDistrib) fStudy.MismatchMode = mmRWiring;
}

// Choosing the automatic kind leaves the present graph in place until a panel opening selects
// another.
void TMismatchSession::ChooseGraph(TMismPlotKind aKind) {
  PlotKind = aKind;
  if (aKind != pkAuto) PlotKindEff = aKind;
}

// Takes effect at the next Refresh, which also replaces a pitch or GCR typed by hand with the
// defaults.
void TMismatchSession::UpdateSubArray() {
  // The refresh reads it again as on the first pass.
  FirstPass = true;
}

// A number without an input leaves the selection as it was.
void TMismatchSession::SelectInverter(int32_t aNoInv) {
  if (const TMismInverter* inv = fStudy.MismInverter(aNoInv)) {
    fStudy.NoInvSel = aNoInv;
    fStudy.XPosInverter = inv->OrigX;
    fStudy.YPosInverter = inv->OrigY;
  }
}

// Selects the first box containing the point, edges included, and keeps the grip's offset from the
// box origin so that the box doesn't jump when dragged. A press outside the boxes disables
// dragging.
bool TMismatchSession::PressOnPlan(double aX, double aY) {
  MouseDown = false;
  for (const auto& inv : fStudy.MismInverters) {
    if (aX >= inv->OrigX && aX <= inv->OrigX + inv->Length && aY >= inv->OrigY && aY <= inv->OrigY + inv->Width) {
      fStudy.NoInvSel = inv->NoInverter;
      fGripDX = aX - inv->OrigX;
      fGripDY = aY - inv->OrigY;
      MouseDown = true;
      return true;
    }
  }
  return false;
}

void TMismatchSession::DragOnPlan(double aX, double aY) {
  TMismInverter* inv = MouseDown ? fStudy.MismInverter(fStudy.NoInvSel) : nullptr;
  if (inv == nullptr) return;
  // Box at x = 42 gripped at 42.5: a move to 50 gives 50 - 0.5 - 42 = 7.5, so the box goes to
  // 49.5.
  const double dx = aX - fGripDX - inv->OrigX, dy = aY - fGripDY - inv->OrigY;
  // In these two modes the first input leads the group: the others take the same shift and keep
  // their spacing.
  const bool all = inv->NoInverter == 1 && (fStudy.InvMode == imGrouped || fStudy.InvMode == imStringY);
  for (const auto& other : fStudy.MismInverters) {
    if (other.get() != inv && !all) continue;
    other->OrigX += dx;
    other->OrigY += dy;
  }
  fStudy.XPosInverter = inv->OrigX;
  fStudy.YPosInverter = inv->OrigY;
  fStudy.NoInvSelA = fStudy.NoInvSel;
  // The input's wire lengths follow its box.
  if (InverterInfo.Valid) {
    // Only the lengths are updated during the drag; resistance and losses in Results wait for the
    // next Refresh.
    InverterInfo.WireAverage = fStudy.AverStringWireLength(fStudy.NoInvSel);
    InverterInfo.WireTotal = InverterInfo.WireAverage * fStudy.NStringsInv(fStudy.NoInvSel);
  }
}

std::vector<std::string> TMismatchSession::InverterItems() const {
  std::vector<std::string> items;
  for (const auto& inv : fStudy.MismInverters)
    items.push_back(T("MPPT") + " #" + std::to_string(inv->NoInverter) + ": " +
                    T("StringsNoXXToYY", {std::to_string(inv->NoStrBeg), std::to_string(inv->NoStrEnd)}));
  return items;
}

// The plot mode counts for the principle graphs only. The loss curves use ParamSeries, which
// Refresh empties for the other kinds.
TCurveSetContent TMismatchSession::GraphContent(int aPlotMode) const {
  switch (PlotKindEff) {
    case pkPrinciple: return MismPrincipleContent(fStudy, aPlotMode);
    case pkIVStrings: return MismIVStringsContent(fStudy);
    case pkIVMismatch: return MismIVArrayContent(fStudy);
    case pkParamCurve: return MismParametricContent(fStudy, fStudy.MismModeCurve, ParamSeries);
    case pkTable: return MismTableContent(fStudy);
    default: return MismLayoutContent(fStudy);
  }
}

}  // namespace tarvik::ui
