#include "shading/tools/poly_field_modules_tool.h"

#include <cmath>

#include "project/modulelayout/ml_display.h"
#include "project/modulelayout/ml_table.h"
#include "shading/fields/poly_field.h"
#include "shading/objects/face.h"
#include "shading/view/orientation_aids.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"

namespace tarvik {

TGLPolyFieldModulesTool::TGLPolyFieldModulesTool(TShdPolyField* aField, const TViewCamera* aCamera)
    : fField(aField), fCamera(aCamera) {}

void TGLPolyFieldModulesTool::OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback) {
  // The layout as the click found it, for the support's reading of a placement that went wrong.
  WriteLogMsg("OnMouseDown, Click Left = " + BoolStr((aMouse.Shift & ssLeft) != 0) + "\r\n" +
                  DisplayStr(fField->MLTableP->Modules, 2),
              "TGLPolyFieldModulesTool", "OnMouseDown", ltNorm);
  TToolMouse m = aMouse;
  if (aMouse.Button == TToolMouseButton::mbLeft)
    m.Shift = ssLeft;
  else if (aMouse.Button == TToolMouseButton::mbRight)
    m.Shift = ssRight;
  else
    return;
  OnMouseMove(m, bHandled, bFeedback);
}

void TGLPolyFieldModulesTool::OnMouseMove(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
  bHandled = true;
  bFeedback.Cursor = crToolCross;
  bFeedback.ClearTooltip();
  const bool several = fField->ModulesList().size() > 1;
  bFeedback.AddRow(ToolCapText("TooltipLeftClick"), T("TooltipPolyFieldAddModule"));
  if (several) bFeedback.AddRow(ToolCapText("TooltipRightClick"), T("TooltipPolyFieldDeleteModule"));
  if (m.Shift != ssLeft && m.Shift != ssRight) return;
  if (fField->NFaces() < 1) return;
  TFace& face = *fField->Faces()[0];
  face.CalculateNormalVect();
  TVector3f hit{};
  // Through the face's own vertex, in the scene: the plane through the field's local origin whenever its face holds
  // that origin, and still the face the modules lie on when it does not.
  if (!ToolPlaneHit(*fCamera, m.X, m.Y, face.GetVertexAbsolute(0), face.NormalVectAbsolute, hit)) return;
  // Into the plane of the field's module layout: the placement, the tilt and the half turn undone.
  TVector3f v = fField->AbsoluteToLocal(hit);
  RotateVertexAroundX(v, -fField->DInclin);
  RotateVertexAroundZ(v, M_PI);
  TMLTable& table = *fField->MLTableP;
  const int n = table.GetNoModuleSel(v.x, v.y, true);
  if (m.Shift == ssRight) {
    if (n > 0 && n < 1000 && several) {
      table.DeleteModule(n);
      fField->StructureChanged();
      if (OnModuleDeleted) OnModuleDeleted();
    }
    return;
  }
  if (n != 0 || !fField->IsVertexAdjacentToPolyModules(v)) return;
  // The grid place the table gives the point, kept to hold the new module there should the table start its grid
  // again at it.
  const double px = table.ModWidthInTable() + table.ModSpacingX, py = table.ModHeightInTable() + table.ModSpacingY;
  if (!(px > 0) || !(py > 0)) return;
  const int32_t lig = static_cast<int32_t>(std::floor((v.y - table.YModOrig) / py)) + 1;
  const int32_t col = static_cast<int32_t>(std::floor((v.x - table.XModOrig - (lig - 1) * table.RowPadding) / px)) + 1;
  const double x0 = table.XModOrig + (col - 1) * px + (lig - 1) * table.RowPadding;
  const double y0 = table.YModOrig + (lig - 1) * py;
  const double plotX = table.XPlotOrig, rotX = table.X3DRotOrig;
  const TPoly2D outline = table.TableSummits;
  TModule* made = table.CreateModule(v.x, v.y);
  if (made == nullptr) return;
  // A module left of or below the others makes the table number its grid from it (every module a column or a row
  // on) and move its own frame. The field's frame stays: the modules lie where they are, since the scene, the
  // shading and the selection read their grid places, so the grid's origin is set back under them and the new
  // module stands under the pointer.
  if (made->NoModLig != lig || made->NoModCol != col) {
    table.XModOrig = x0 - (made->NoModCol - 1) * px - (made->NoModLig - 1) * table.RowPadding;
    table.YModOrig = y0 - (made->NoModLig - 1) * py;
    table.XPlotOrig = plotX;
    table.X3DRotOrig = rotX;
    table.TableSummits = outline;
    made->ConstruitRect();
  }
  fField->StructureChanged();
  if (OnModuleAdded) OnModuleAdded();
}

TVector3f TGLPolyFieldModulesTool::LayoutToScene(TVector3f aLayout) const {
  RotateVertexAroundZ(aLayout, -M_PI);
  RotateVertexAroundX(aLayout, fField->DInclin);
  return fField->LocalToAbsolute(aLayout);
}

void TGLPolyFieldModulesTool::CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const {
  if (!Grid.Visible || aInfo.Picking) return;
  const std::vector<TVector3f> segments = PolyFieldGridSegments(Grid.XMin, Grid.XMax, Grid.XStep, Grid.YMin, Grid.YMax,
                                                                Grid.YStep, fField->RowPadding);
  if (segments.empty()) return;
  TDrawBatch b;
  b.Primitive = TDrawPrimitive::dpLines;
  b.Size = static_cast<float>(GLLineScale());
  const TVector4f grey{0.85f, 0.85f, 0.85f, 1};
  // Just under the modules, so that they hide it where they lie.
  for (TVector3f p : segments) {
    p.z = -0.0001f;
    b.Data.push_back({grey, {0, 0, 1}, LayoutToScene(p)});
  }
  TNodeDrawList l;
  l.Batches.push_back(std::move(b));
  bLists.push_back(std::move(l));
}

}  // namespace tarvik
