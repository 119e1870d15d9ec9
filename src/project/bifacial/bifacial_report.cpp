#include "project/bifacial/bifacial_report.h"

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "project/report_tables/value_tables.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik {

TReportBlockContent& AddMonthValuesTable(TReportBlockContent& bParent, std::string aTitle, std::string aName,
                                         const std::string& aLabel, const std::array<double, 14>& aValues,
                                         bool aWithYear, int aDecimals) {
  TReportBlockContent& b = bParent.AddChild(std::move(aTitle), std::move(aName));
  b.BlockWidth = 99;
  std::vector<std::string> head, row;
  if (!aLabel.empty()) {
    head.emplace_back();
    row.push_back(aLabel);
  }
  const int last = aWithYear ? 13 : 12;
  for (int m = 1; m <= last; ++m) {
    head.push_back(MonthName(m, 4, true));
    row.push_back(ReStr(aValues[static_cast<size_t>(m)], 0, static_cast<uint8_t>(aDecimals)));
  }
  b.Table = {std::move(head), std::move(row)};
  return b;
}

void PrintBifacial(TBiFacial& aBiFacial, TReportBlockContent& bParent) {
  const tBifacialModelKind kind = aBiFacial.BifacialModelKind();
  // Only a two-dimensional model computes a rear side: a block "2D calculation" for a kind without one would
  // report a calculation the simulation never makes.
  if (kind != bmSheds2D && kind != bmTrackers2D) return;
  const bool trackers = kind == bmTrackers2D;
  TReportBlockContent& top = bParent.AddChild(T("BifacialSystem", toCapital), "BifacialSystem");
  top.BlockWidth = 99;
  top.ChildColumns = bParent.ChildColumns > 1 ? 2 : 1;
  top.AddLine(T("Model_Calc", toCapital), T("2DCalculation"), {});
  top.AddLine(T(trackers ? "UnlimitedTrackers" : "UnlimitedSheds", toCapital));
  const std::string m = TUnits::UName(uim), pc = TUnits::UName(uiPCent);
  if (TBiFacialShedModel* model = aBiFacial.GetBifiModel()) {
    (void)model->SetShedsFromSystem(true);
    model->TransferSystemToOper();
    const TOrientParams& o = model->OrientParams();
    TReportBlockContent& g = top.AddChild(T("BifacialModelGeometry", toCapital), "BifacialDimensions");
    if (trackers) {
      g.AddLine(T("TrackerSpacing", toCapital), ReStr(model->ShedPitchSyst, 0, 2), m);
      g.AddLine(T("TrackerWidth", toCapital), ReStr(model->ShedWidthSyst, 0, 2), m);
    } else {
      g.AddLine(T("ShedSpacing", toCapital), ReStr(o.Pitch, 0, 2), m);
      g.AddLine(T("ShedsWidth", toCapital), ReStr(o.CollectorWidth, 0, 2), m);
      g.AddLine(T("LimitProfileAngle", toCapital), ReStr(model->ProfileAngleSyst / 0.017453292519943295, 0, 1),
                TUnits::UName(uiDeg));
    }
    if (o.Pitch > 1e-9) g.AddLine(T("GCR"), ReStr(o.CollectorWidth * 100 / o.Pitch, 0, 1), pc);
    if (model->HeightGr > -9000)
      g.AddLine(T(trackers ? "AxisHeightAboveGround" : "HeightAboveGround", toCapital),
                ReStr(model->HeightGr, 0, 2), m);
  }
  TReportBlockContent& d = top.AddChild(T("BifacialModelDefinitions", toCapital), "BifacialAlbedoAndFactor");
  const bool monthly = aBiFacial.UsesAlbedoMonth();
  d.AddLine(T(monthly ? "GroundAlbedoAverage" : "GroundAlbedo", toCapital), ReStr(aBiFacial.GetGroundAlbedoYear(), 0, 2),
            {});
  d.AddLine(T("BifacialityFactor", toCapital), ReStr(aBiFacial.BiFacialityFactor() * 100, 0, 0), pc);
  d.AddLine(T("RearShadingFactor", toCapital), ReStr(aBiFacial.RearShdFactor * 100, 0, 1), pc);
  d.AddLine(T("RearMismatchLoss", toCapital), ReStr(aBiFacial.MismatchLossFactor * 100, 0, 1), pc);
  d.AddLine(T("ShedTransparentFrac", toCapital), ReStr(aBiFacial.ShedTransparentFrac * 100, 0, 1), pc);
  if (monthly) {
    // The year's cell is the model's yearly albedo, not a mean of the cells.
    std::array<double, 14> albedo{};
    for (int k = 1; k <= 12; ++k) albedo[static_cast<size_t>(k)] = aBiFacial.GroundAlbedoEff(k);
    albedo[13] = aBiFacial.GetGroundAlbedoYear();
    TReportBlockContent& t =
        AddMonthValuesTable(top, T("MonthlyGroundAlbedoValues", toCapital), "BifacialAlbedoMth", {}, albedo, true, 2);
    AttachValueTable(t, std::make_shared<TValeursMensTab>(&aBiFacial, 0));
  }
}

}  // namespace tarvik
