// The bifacial parameters in the report: the model, the geometry it takes from the collector plane, the albedo and
// factors, and with monthly albedo values their one-row month table (the year's cell the yearly albedo).
#include <gtest/gtest.h>

#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "project/bifacial/bifacial_report.h"
#include "project/orientation/coll_plane.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {
namespace {

TEST(BifacialReport, ShedsGeometryFactorsAndTheMonthlyAlbedoTable) {
  TBiFacial b;
  b.fBifacialModelKind = bmSheds2D;
  b.fBiFacialityFactor = 0.7;
  b.RearShdFactor = 0.05;
  b.CreateModels();
  TPlanCapteurs plane;
  plane.FieldType = ftSheds;
  plane.Pitch = 5;
  plane.LargCapt = 2;
  plane.LargHaut = plane.LargBas = 0;
  plane.InclPlR = 0.4;
  b.PlaneOverride = &plane;
  b.SetUsesAlbedoMonth(true);
  for (int m = 1; m <= 12; ++m) b.GroundAlbedoM[static_cast<size_t>(m)] = m <= 2 ? 0.8 : 0.2;  // snow in winter
  TReportBlockContent parent;
  parent.ChildColumns = 3;
  PrintBifacial(b, parent);
  const TReportBlockContent* top = parent.Find("BifacialSystem");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->ChildColumns, 2);
  const TReportBlockContent* geometry = top->Find("BifacialDimensions");
  ASSERT_NE(geometry, nullptr);
  const TReportLine* pitch = geometry->FindLine(T("ShedSpacing", toCapital));
  ASSERT_NE(pitch, nullptr);
  EXPECT_EQ(pitch->Value, "5.00");
  const TReportLine* gcr = geometry->FindLine(T("GCR"));
  ASSERT_NE(gcr, nullptr);
  EXPECT_EQ(gcr->Value, "40.0");
  const TReportBlockContent* factors = top->Find("BifacialAlbedoAndFactor");
  ASSERT_NE(factors, nullptr);
  ASSERT_NE(factors->FindLine(T("GroundAlbedoAverage", toCapital)), nullptr);
  EXPECT_EQ(factors->FindLine(T("BifacialityFactor", toCapital))->Value, "70");
  EXPECT_EQ(factors->FindLine(T("RearShadingFactor", toCapital))->Value, "5.0");
  const TReportBlockContent* table = top->Find("BifacialAlbedoMth");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Table.size(), 2u);
  ASSERT_EQ(table->Table[0].size(), 13u);
  EXPECT_EQ(table->Table[0][0], MonthName(1, 4, true));
  EXPECT_EQ(table->Table[0][12], MonthName(13, 4, true));
  EXPECT_EQ(table->Table[1][0], "0.80");
  EXPECT_EQ(table->Table[1][5], "0.20");
  EXPECT_EQ(table->Table[1][12], ReStr(b.GetGroundAlbedoYear(), 0, 2));
  // A single yearly albedo: no month table, the plain albedo line.
  b.SetUsesAlbedoMonth(false);
  TReportBlockContent yearly;
  PrintBifacial(b, yearly);
  EXPECT_EQ(yearly.Find("BifacialAlbedoMth"), nullptr);
  EXPECT_NE(yearly.FindLine(T("GroundAlbedo", toCapital)), nullptr);
  // No model in use: nothing.
  b.fBifacialModelKind = bmNotUsed;
  TReportBlockContent none;
  PrintBifacial(b, none);
  EXPECT_TRUE(none.Children.empty());
}

}  // namespace
}  // namespace tarvik
