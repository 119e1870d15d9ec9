#include "report/objects/scene_print.h"

#include <memory>
#include <string>

#include "plot/engine/canvas.h"
#include "plot/shading/shading_factor_plot.h"
#include "plot/shading/shading_factor_views.h"
#include "report/document/print.h"
#include "report/document/print_block.h"
#include "report/document/table_print.h"
#include "shading/scene/shd_scene.h"
#include "shading/scene/shd_scene_report.h"
#include "util/core/texts.h"

namespace tarvik {

namespace {

constexpr int kScenePictureDpi = 600;

// White, with the text of "NotAvailable" centred on one line (16 points at 600 dpi).
void DrawSceneNotAvailable(TPlotCanvas& box) {
  box.Brush.Color = 0xFFFFFF;
  box.Brush.Style = TBrushStyle::bsSolid;
  box.FillRect(0, 0, box.Width(), box.Height());
  box.FontDpi = kScenePictureDpi;
  box.Font.Size = 16;
  box.Font.Color = 0x000000;
  const std::string text = T("NotAvailable", toCapital);
  const TTextSize ts = box.TextExtent(text);
  box.TextOut((box.Width() - ts.Width) / 2, (box.Height() - ts.Height) / 2, text, 0);
}

// A picture of the scene (rows from the top, 24 or 32 bits) as the report draws it; empty for another format.
TPlotImage PlotImageOfBitmap(const TBitmap& aBitmap) {
  TPlotImage out;
  const TBitmap rgb = aBitmap.To24Bit();
  if (rgb.Empty()) return out;
  out.Width = rgb.Width;
  out.Height = rgb.Height;
  out.Pixels.resize(size_t(rgb.Width) * size_t(rgb.Height));
  for (int y = 0; y < rgb.Height; ++y) {
    const uint8_t* row = rgb.Row(y);
    for (int x = 0; x < rgb.Width; ++x) {
      const uint8_t* p = row + 3 * x;
      out.Pixels[size_t(y) * size_t(rgb.Width) + size_t(x)] =
          TPlotColor(p[0]) | TPlotColor(p[1]) << 8 | TPlotColor(p[2]) << 16;
    }
  }
  return out;
}

class TScenePrint final : public IPrintable {
 public:
  TScenePrint(const TShdScene& aScene, IScenePictureRenderer* aRenderer) : fScene(aScene), fRenderer(aRenderer) {}
  TPrintOptions GetPrintOptions() const override {
    TPrintOptions o = ShdScenePrintOptions();
    o.Exclude(TPrintOption::proGlbNewPage);  // the report opens its page
    return o;
  }
  std::string GetPrintTitle() const override { return T("NearShadingsParameter"); }
  void Print(TPrint& p, const TPrintOptions& aOpt, TPrintBlock* aParentBlock) override {
    TReportBlockContent content;
    content.Name = "ShadingScenePrint";
    content.Title = T("NearShadingsParameter");
    ShdSceneReportContent(fScene, aOpt.Empty() ? GetPrintOptions() : aOpt, content);
    const TImageSlotDrawer drawer = ScenePictureDrawer(p, fScene, fRenderer);
    if (aParentBlock != nullptr) {
      FillBlockFromContent(*aParentBlock, content, &drawer);
      return;
    }
    p.AddPage("ShadingScene", content.Title, true);
    PrintContentBlock(p, content, &drawer);
  }

 private:
  const TShdScene& fScene;
  IScenePictureRenderer* fRenderer;
};

}  // namespace

TImageSlotDrawer ScenePictureDrawer(TPrint& p, const TShdScene& aScene, IScenePictureRenderer* aRenderer) {
  return [&p, &aScene, aRenderer](const TReportBlockContent& aSlot, TPrintImageBlock& bImage) {
    const tFOCalcul mode = (aScene.SimulShadings & ShadingsModeBit(foModules)) ? foModules : foLinear;
    if (const int k = ShdSceneSlotOrient(aSlot.Name, "ShdIsoShadingPlot"); k > 0) {
      auto plot = std::make_shared<TShdFactorPlot>(tPlotMode::pmBitMap, "NoTitle", k, mode, aScene);
      plot->Tit2 = TShdFactorPlot::OrientOf(aScene, k).Title(0, aScene.SgnLatProjet());
      bImage.SetPlot(plot, 1, aSlot.Image && aSlot.Image->AspectRatio > 0 ? aSlot.Image->AspectRatio : 1.88,
                     bImage.NColInParent(), -1);
      return true;
    }
    // A table's box has no ratio of its own: it takes the table's width over its height, so that the table fills
    // it at scale 1 (the block's height follows from that ratio).
    const auto placeTable = [&bImage](const std::shared_ptr<TShdFactorTableTab>& table) {
      const double ratio = table->HClient > 0 ? static_cast<double>(table->WClient) / table->HClient : 2.875;
      bImage.SetTable(table, 1, ratio, bImage.NColInParent(), bImage.ImageMargin());
    };
    // The table chosen for printing, shown as the table dialog showed it.
    if (aSlot.Name == "ShdShadingFactorTable" && aScene.TableOmbrPrint != nullptr) {
      auto table = std::make_shared<TShdFactorTableTab>(tmPrint, 690, 240, 1, mode, aScene);
      table->ShowTable(*aScene.TableOmbrPrint);
      placeTable(table);
      return true;
    }
    if (const int k = ShdSceneSlotOrient(aSlot.Name, "ShdShadingFactorTable"); k > 0) {
      auto table = std::make_shared<TShdFactorTableTab>(tmPrint, 690, 240, k, mode, aScene);
      // A simulation by neither kind of table shows the grid without values.
      if ((aScene.SimulShadings & (ShadingsModeBit(foModules) | ShadingsModeBit(foLinear))) == 0)
        table->ShowNoTable();
      placeTable(table);
      return true;
    }
    if (aSlot.Name != "ShdScenePerspective") return false;
    int w = 0, h = 0;
    ShdScenePictureSize(p.DXmmPage - p.MargeG - p.MargeD, p.DimPixPr(), w, h);
    bImage.SetImageMargin(aSlot.Image && aSlot.Image->MarginMm >= 0 ? aSlot.Image->MarginMm : 10);
    // The editor's snapshot or the dialog's drawing first, the renderer's picture else.
    TPlotImage picture = PlotImageOfBitmap(aScene.ReportPicture(w, h, kScenePictureDpi));
    if (picture.Width > 0 && picture.Height > 0) {
      bImage.SetImage(std::move(picture));
      return true;
    }
    if (aRenderer != nullptr && w > 0 && h > 0 &&
        aRenderer->RenderScene(aScene, w, h, kScenePictureDpi, picture) && picture.Width > 0 && picture.Height > 0) {
      bImage.SetImage(std::move(picture));
      return true;
    }
    // A caller without a renderer of its own (the desktop's variant report) has the scene drawn by the one the
    // program registered at start.
    picture = PlotImageOfBitmap(ShdOffScreenPicture(aScene, w, h, kScenePictureDpi));
    if (picture.Width > 0 && picture.Height > 0) {
      bImage.SetImage(std::move(picture));
      return true;
    }
    bImage.SetDrawing(DrawSceneNotAvailable, 2.0);
    return true;
  };
}

std::unique_ptr<IPrintable> MakeScenePrint(const TShdScene& aScene, IScenePictureRenderer* aRenderer) {
  return std::make_unique<TScenePrint>(aScene, aRenderer);
}

}  // namespace tarvik
