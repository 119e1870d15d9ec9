/*
 * Lays out the near-shading scene's part of a report and supplies bitmaps of the scene, as two
 * separate jobs. The layout is a tree of blocks holding text lines and empty image slots; nothing
 * is drawn while it is built. A diagram's or table's slot carries its orientation in its name,
 * written by one function and read back by its inverse, so both must change together. The bitmaps
 * come from a renderer registered in a process-wide pointer, or from the scene's own stored bitmap
 * or print handler. A missing or incomplete picture comes back as an empty bitmap.
 */
#include "shading/scene/shd_scene_report.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <string>

#include "project/orientation/coll_plane.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/tables/shd_factor_table.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"

namespace tarvik {

namespace shd_scene_report_detail {

// Not owned: whoever registers a renderer keeps it alive while a call may still use it. The atomic
// covers the pointer's exchange only, not the renderer's own work.
std::atomic<TShdOffScreenRenderer*> gOffScreenRenderer{nullptr};

}  // namespace shd_scene_report_detail

// Replaces the former renderer without deleting it; null takes it away, after which the functions
// below answer false or an empty bitmap.
void SetShdOffScreenRenderer(TShdOffScreenRenderer* aRenderer) {
  shd_scene_report_detail::gOffScreenRenderer.store(aRenderer);
}

// Finds out by trying: the registered renderer attempts a context, and a false return or an
// exception both count as unsupported.
bool TShdScene::SupportsARBExtensions() {
  TShdOffScreenRenderer* r = shd_scene_report_detail::gOffScreenRenderer.load();
  // Without a renderer nothing was tried: there is nothing to say in the log.
  if (r == nullptr) return false;
  std::string reason;
  bool ok = false;
  try {
    // The reason is filled by the renderer on a plain refusal; the handlers below replace it when
    // the attempt throws.
    ok = r->TryRenderingContext(reason);
  } catch (const std::exception& e) {
    reason = e.what();
  } catch (...) {
    reason = "unknown error";
  }
  if (!ok)
    WriteLogMsg("GL.W_ARB_pixel_format or GL.ARB_pixel_buffer_object not supported: " + reason, "TShdScene",
                "PrintToBitmap", ltWarn);
  return ok;
}

TBitmap ShdOffScreenPicture(const TShdScene& aScene, int aWidth, int aHeight, int aDPI) {
  TShdOffScreenRenderer* r = shd_scene_report_detail::gOffScreenRenderer.load();
  // Sizes of zero, which ShdScenePictureSize can give, are turned away before the renderer sees
  // them.
  if (r == nullptr || aWidth <= 0 || aHeight <= 0) return TBitmap();
  try {
    TBitmap b = r->RenderScenePicture(aScene, aWidth, aHeight, aDPI);
    // A picture whose pixels do not fill it is no picture.
    if (!b.Empty() && b.Data.size() >= b.RowBytes() * size_t(b.Height)) return b;
  } catch (const std::exception& e) {
    // A failed drawing is logged and ends in the empty bitmap below, so the exception does not
    // stop the report.
    WriteLogMsg(std::string("the scene's picture could not be drawn: ") + e.what(), "TShdScene", "PrintToBitmap",
                ltWarn);
  } catch (...) {
    WriteLogMsg("the scene's picture could not be drawn: unknown error", "TShdScene", "PrintToBitmap", ltWarn);
  }
  return TBitmap();
}

TBitmap TShdScene::ReportPicture(int aWidth, int aHeight, int aDPI) const {
  // A stored bitmap wins over the print handler and is returned at its own size; the requested
  // width, height and resolution are not applied to it.
  if (BitmapToPrint != nullptr && !BitmapToPrint->Empty()) return *BitmapToPrint;
  if (fOnPrintRDP && aWidth > 0 && aHeight > 0) {
    TBitmap b = fOnPrintRDP(*this, aWidth, aHeight, aDPI);
    // A picture whose pixels do not fill it is no picture.
    if (!b.Empty() && b.Data.size() >= b.RowBytes() * size_t(b.Height)) return b;
  }
  return TBitmap();
}

TPrintOptions ShdScenePrintOptions() {
  return {TPrintOption::proGlbNewPage,     TPrintOption::proObjNameAndComment, TPrintOption::proObjFileNameAndDate,
          TPrintOption::proShdProjectName, TPrintOption::proShdSiteName,       TPrintOption::proShdOrientation,
          TPrintOption::proShdScene,       TPrintOption::proShdIsoShadingPlot, TPrintOption::proShdShadingFactorTable};
}

void ShdScenePictureSize(double aPrintableWidthMm, double aPixelMm, int& bWidth, int& bHeight) {
  // For example, 190 mm at 0.1 mm per pixel gives 1700 by 850. A pixel size of zero or less gives
  // 0 by 0, and a width under 20 mm is held at 0.
  const double w = aPixelMm > 0 ? (aPrintableWidthMm - 20) / aPixelMm : 0.0;
  bWidth = std::max(0, static_cast<int>(std::lround(w)));
  bHeight = std::max(0, static_cast<int>(std::lround(0.5 * w)));
}

void ShdSceneReportContent(const TShdScene& s, const TPrintOptions& aOpt, TReportBlockContent& bParent) {
  if (aOpt.Has(TPrintOption::proObjFileNameAndDate)) {
    TReportBlockContent& b =
        bParent.AddChild(s.Comment.empty() ? T("File") : s.Comment, "ShdPlaneObjFileNameAndDate");
    const std::string at = TrimSpaces(T("AtXX", {""}));
    const std::string date = DateStr(s.DateF, "dd/mm/yy \"" + at + "\" hh:nn", false, '/', 'h');
    b.AddLine(T("XXOfYY", {T("File", toCapital) + " " + s.NomF, date}));
  }
  if (aOpt.Has(TPrintOption::proShdOrientation)) {
    TReportBlockContent& fields = bParent.AddChild(T("DefinedActivePVFields"), "ShdPlaneOrientCharac");
    fields.BlockWidth = 99;
    TReportBlockContent& objects = fields.AddChild("", "ShdObjects");
    objects.BlockWidth = 99;
    objects.ChildColumns = 2;
    TReportBlockContent& orient = objects.AddChild(T("Orientation", toCapital), "ShdOrientation");
    // The first object of the list is taken whatever its type; an empty scene keeps the titled
    // block without lines.
    if (!s.Objects().empty()) {
      const TShdObject& first = *s.Objects().front();
      orient.AddLine(T("Tilt", toCapital), DegStr(first.DInclin, 5, 0), "°");
      orient.AddLine(T("Azimuth", toCapital), DegStr(first.DAzimut, 5, 0), "°");
    }
    if (const TShdFactorTable* t = s.TableOmbrLin[1].get()) {
      TReportBlockContent& f = objects.AddChild(T("ConstantShadingFactors"), "ShdFactors");
      f.AddLine(T("DiffuseFactor"), ReStrN(t->CalculFODiffus(), 3), "");
      f.AddLine(T("AlbedoFactor"), ReStrN(t->CalculFOAlbedo(), 3), "");
    }
    // Counts fields only, so other objects between them leave no gap in the block names.
    int n = 0;
    for (const auto& o : s.Objects()) {
      const auto* field = dynamic_cast<const TShdField*>(o.get());
      if (field == nullptr) continue;
      TReportBlockContent& b = fields.AddChild(field->Comment, "ShdObject" + std::to_string(++n));
      b.AddLine(T("Area"), ReStrN(field->SurfActive(), 0), TUnits::UName(uim2));
    }
  }
  if (aOpt.Has(TPrintOption::proShdScene)) {
    TReportBlockContent& b = bParent.AddChild(T("PerspectiveAndSurrounding"), "ShdScenePerspective");
    b.BlockWidth = 99;
    TReportImageSlot slot;
    slot.AspectRatio = 2.0;
    slot.ColumnsInParent = 99;
    slot.MarginMm = 10;
    b.Image = std::move(slot);
  }
  // The diagrams and tables only from tables that are complete, of the kinds the simulation takes (the diagrams
  // read the linear ones at least).
  if (!s.TablesOmbrageValid(TShadingsMode(s.SimulShadings | ShadingsModeBit(foLinear)), false)) return;
  if (aOpt.Has(TPrintOption::proShdIsoShadingPlot)) {
    TReportBlockContent& b = bParent.AddChild("", "ShdIsoShadingPlot");
    b.BlockWidth = 99;
    // Each diagram takes the page's width, one under the other: drawn half as wide, its legends, its titles and
    // its factor lines, of the screen's sizes, would cover its curves.
    b.ChildColumns = 1;
    const TPlanCapteurs* plane = s.EnIncid_PlanCapteurs();
    // At most two diagrams, even with more orientations: a plane with three still gives two.
    // Without a plane, the scene's own count decides.
    const int n = (plane != nullptr ? plane->NOrient : s.NOrient_Shd) >= 2 ? 2 : 1;
    for (int k = 1; k <= n; ++k) {
      TReportBlockContent& d = b.AddChild(T("Orientation", toCapital) + " #" + std::to_string(k),
                                          ShdSceneSlotName("ShdIsoShadingPlot", k));
      TReportImageSlot slot;
      slot.AspectRatio = 1.88;
      slot.ColumnsInParent = 99;
      d.Image = std::move(slot);
    }
  }
  if (aOpt.Has(TPrintOption::proShdShadingFactorTable)) {
    TReportBlockContent& b = bParent.AddChild(T("ShadingFactorTable"), "ShdShadingFactorTable");
    b.BlockWidth = 99;
    // The table the table dialog chose is printed alone, as it showed it.
    if (s.TableOmbrPrint != nullptr) {
      // Here the titled block itself is the slot, and the return keeps the tables by orientation
      // from being added as well.
      TReportImageSlot slot;
      slot.ColumnsInParent = 99;
      b.Image = std::move(slot);
      return;
    }
    // The tables follow the titled block, beside it in the scene's block, one for each orientation.
    for (int k = 1; k <= std::clamp<int>(s.NOrientTables, 0, 8); ++k) {
      // The limit of 8 matches what ShdSceneSlotOrient accepts; raising one requires raising the
      // other.
      TReportBlockContent& t = bParent.AddChild("", ShdSceneSlotName("ShdShadingFactorTable", k));
      t.BlockWidth = 99;
      TReportImageSlot slot;
      slot.ColumnsInParent = 99;
      t.Image = std::move(slot);
    }
  }
}

std::string ShdSceneSlotName(std::string_view aKind, int aNoOrient) {
  return std::string(aKind) + std::to_string(aNoOrient);
}

int ShdSceneSlotOrient(std::string_view aSlotName, std::string_view aKind) {
  // At least one character must follow the kind, so the bare name of the titled block gives 0.
  if (aSlotName.size() < aKind.size() + 1 || aSlotName.substr(0, aKind.size()) != aKind) return 0;
  int n = 0;
  for (char c : aSlotName.substr(aKind.size())) {
    // Testing n before the next digit keeps long numbers from overflowing. A suffix "12" passes
    // here as n is still 1, becomes 12 and is refused by the final range test.
    if (c < '0' || c > '9' || n > 8) return 0;
    n = 10 * n + (c - '0');
  }
  return n >= 1 && n <= 8 ? n : 0;
}

}  // namespace tarvik
