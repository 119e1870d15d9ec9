// The near-shading scene's own report: its picture from the editor's snapshot, or from the dialog's drawing hook,
// before the renderer handed in and the "not available" picture; and the table the table dialog chose, printed
// alone with its own values.
#include "report/objects/scene_print.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/shipped_texts.h"
#include "plot/engine/canvas.h"
#include "plot/engine/recording_canvas.h"
#include "report/document/print.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"
#include "util/core/texts.h"

namespace tarvik {
namespace {

// Two rows of sheds 20 m x 2 m, 25 degrees, 5 m apart, their linear tables computed and taken by the simulation.
void FillScenePrintRows(TShdScene& s) {
  auto rows = std::make_unique<TShdShedField>();
  rows->Comment = "Rows";
  rows->NTablesInArray = 2;
  rows->LongShed = 20.0;
  rows->LargShed = 2.0;
  rows->Cadre = {0.0, 0.0, 0.0, 0.0};
  rows->DInclin = 25 * 0.01745329;
  rows->PitchNS = 5.0;
  rows->ConstruitObjet3D();
  s.AddObject(std::move(rows));
  ASSERT_TRUE(s.CalculTablesOmbrage(kShdTableKinds, {1, {}, {}}));
  s.SimulShadings = ShadingsModeBit(foLinear);
}

std::vector<const TPageItem*> ImagesOf(const TPrint& p) {
  std::vector<const TPageItem*> out;
  for (int i = 1; i <= p.PageCount(); ++i)
    for (const TPageItem& it : p.Page(i).Items)
      if (it.Kind == TRecordedKind::rkImage && it.Image) out.push_back(&it);
  return out;
}

bool AnyTextHas(const TPrint& p, const std::string& aPart) {
  for (int i = 1; i <= p.PageCount(); ++i)
    for (const std::string& t : p.Page(i).Texts())
      if (t.find(aPart) != std::string::npos) return true;
  return false;
}

// A renderer that paints its pictures in one grey.
class TScenePrintGrey final : public IScenePictureRenderer {
 public:
  bool RenderScene(const TShdScene&, int aWidth, int aHeight, int, TPlotImage& bPicture) override {
    ++Calls;
    bPicture.Width = aWidth;
    bPicture.Height = aHeight;
    bPicture.Pixels.assign(size_t(aWidth) * size_t(aHeight), 0x808080);
    return true;
  }
  int Calls = 0;
};

TEST(ScenePrint, PictureFromTheSnapshotTheHookOrTheRenderer) {
  TBitmap snapshot(8, 4, pf24bit);
  for (size_t k = 0; k + 2 < snapshot.Data.size(); k += 3) {
    snapshot.Data[k] = 0x10;  // R, G, B
    snapshot.Data[k + 1] = 0x20;
    snapshot.Data[k + 2] = 0x30;
  }
  struct Case {
    const char* name;
    bool snapshot, hook;
    TPlotColor pixel;  // of the picture printed ($00BBGGRR)
    int rendererCalls;
  };
  const Case cases[] = {{"the editor's snapshot", true, true, 0x302010, 0},
                        {"the dialog's drawing", false, true, 0x0000FF, 0},
                        {"the renderer's", false, false, 0x808080, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TShdScene s;
    FillScenePrintRows(s);
    if (c.snapshot) s.BitmapToPrint = &snapshot;
    int hookWidth = 0;
    if (c.hook)
      s.SetRDPEvent([&hookWidth](const TShdScene&, int aW, int aH, int) {
        hookWidth = aW;
        TBitmap b(aW, aH, pf24bit, 0);
        for (size_t k = 0; k < b.Data.size(); k += 3) b.Data[k] = 0xFF;  // red
        return b;
      });
    TScenePrintGrey grey;
    std::unique_ptr<IPrintable> own = MakeScenePrint(s, &grey);
    TPrint p;
    p.SetPrintObject(own.get());
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    const auto images = ImagesOf(p);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_FALSE(images[0]->Image->Pixels.empty());
    EXPECT_EQ(images[0]->Image->Pixels.front(), c.pixel);
    EXPECT_EQ(grey.Calls, c.rendererCalls);
    if (c.hook && !c.snapshot) {
      EXPECT_EQ(hookWidth, images[0]->Image->Width) << "drawn at the size printed";
    }
    EXPECT_FALSE(AnyTextHas(p, T("NotAvailable", toCapital)));
  }
}

// The chosen table, every loss 0.777, is the one table printed; without it the scene's own table (no such loss).
TEST(ScenePrint, TableChosenForPrinting) {
  TShdScene s;
  FillScenePrintRows(s);
  auto chosen = s.GetShdFactorTableClone(1, foLinear, true);
  ASSERT_TRUE(chosen);
  for (double& v : chosen->SFTable->Table)
    if (v >= 0.0 && v <= 1.0) v = 0.777;
  for (const bool withChosen : {false, true}) {
    SCOPED_TRACE(withChosen);
    s.TableOmbrPrint = withChosen ? chosen.get() : nullptr;
    std::unique_ptr<IPrintable> own = MakeScenePrint(s);
    TPrint p;
    p.SetPrintObject(own.get());
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    EXPECT_EQ(AnyTextHas(p, "0.777"), withChosen);
    EXPECT_TRUE(AnyTextHas(p, p.Tr("ShadingFactorTable") + " "));
  }
}

// Each orientation's table under a simulation by linear tables: its values and its sky and ground factors, across
// the block from its left edge. A simulation by neither kind of table prints the grid alone.
TEST(ScenePrint, OrientationTablesOfTheSimulationsKind) {
  for (const bool linear : {true, false}) {
    SCOPED_TRACE(linear);
    TShdScene s;
    FillScenePrintRows(s);
    if (!linear) s.SimulShadings = 0;
    std::unique_ptr<IPrintable> own = MakeScenePrint(s);
    TPrint p;
    p.SetPrintObject(own.get(), {TPrintOption::proShdShadingFactorTable});
    ASSERT_TRUE(p.Generate().HasNoFatalError());
    EXPECT_TRUE(AnyTextHas(p, p.Tr("ShadingFactorTable") + " "));
    EXPECT_EQ(AnyTextHas(p, p.Tr("ShadingFactorDiffuse")), linear);
    double left = 1e9;
    for (int i = 1; i <= p.PageCount(); ++i)
      for (const TPageItem& it : p.Page(i).Items)
        if (it.Kind == TRecordedKind::rkText && it.Text == p.Tr("Azimuth") && !it.Points.empty())
          left = std::min(left, p.Xmm(it.Points[0].X));
    ASSERT_LT(left, 1e9);
    EXPECT_LT(left - p.MargeG, 5.0) << "the table's box begins at the block's edge";
  }
}

// The iso-shading diagram of the scene's report, drawn where the page gives it room: its legend's lines, its sky and
// ground factors' lines and its titles are read apart, none over another (drawn half the page wide, the legend
// covered the factor lines and the albedo's line the diagram's title).
TEST(ScenePrint, IsoShadingDiagramsTextsStandApart) {
  const tarvik::test::TShippedTexts texts;
  TShdScene s;
  FillScenePrintRows(s);
  std::unique_ptr<IPrintable> own = MakeScenePrint(s);
  TPrint p;
  p.SetPrintObject(own.get());
  ASSERT_TRUE(p.Generate().HasNoFatalError());
  const std::string legend = T("ShadingLoss") + ": ";
  struct TBox {
    std::string Text;
    int X0, Y0, X1, Y1;
  };
  std::vector<TBox> boxes;
  TRecordingCanvas measure(10, 10);
  for (int i = 1; i <= p.PageCount(); ++i)
    for (const TPageItem& it : p.Page(i).Items) {
      if (it.Kind != TRecordedKind::rkText || it.Points.empty()) continue;
      const bool ours = it.Text.starts_with(legend) || it.Text.starts_with(T("AttenuationForDiffuse")) ||
                        it.Text.starts_with(T("AndAlbedo")) || it.Text.find("Tilt") != std::string::npos;
      if (!ours) continue;
      measure.Font = it.Font;
      measure.FontDpi = it.FontDpi;
      const int x = it.Points[0].X, y = it.Points[0].Y;
      boxes.push_back(
          {it.Text, x, y, x + measure.TextExtent(it.Text).Width, y + FontPixelHeight(it.Font.Size, it.FontDpi)});
    }
  ASSERT_GE(boxes.size(), 8u);  // the five levels, the two factors' lines, the plane's title
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const TBox &a = boxes[i], &b = boxes[j];
      EXPECT_FALSE(a.X0 < b.X1 && b.X0 < a.X1 && a.Y0 < b.Y1 && b.Y0 < a.Y1)
          << "\"" << a.Text << "\" over \"" << b.Text << "\"";
    }
}

}  // namespace
}  // namespace tarvik
