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

TPolyFieldModulesTool::TPolyFieldModulesTool(TShdPolyField* aField, const TViewCamera* aCamera)
    : fField(aField), fCamera(aCamera) {}

void TPolyFieldModulesTool::OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback) {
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

void TPolyFieldModulesTool::OnMouseMove(const TToolMouse& m, bool& bHandled, TToolFeedback& bFeedback) {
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
  const double cw = fField->ModuleCellWidth(), ch = fField->ModuleCellHeight();
  if (n != 0 || cw <= 0 || ch <= 0 || !fField->IsVertexAdjacentToPolyModules(v)) return;
  // The grid place under the point: its row by the height, its column by the width, tried on both sides since a
  // row may be shifted.
  const int32_t lig = static_cast<int32_t>(std::floor(v.y / ch)) + 1;
  const int32_t col = static_cast<int32_t>(std::floor(v.x / cw)) + 1;
  for (int32_t c : {col, col - 1, col + 1}) {
    const TModule& added = fField->AddModule(lig, c);
    if (table.GetNoModuleSel(v.x, v.y, true) == added.NoModule) {
      fField->StructureChanged();
      if (OnModuleAdded) OnModuleAdded();
      return;
    }
    table.Modules.pop_back();
  }
}

TVector3f TPolyFieldModulesTool::LayoutToScene(TVector3f aLayout) const {
  RotateVertexAroundZ(aLayout, -M_PI);
  RotateVertexAroundX(aLayout, fField->DInclin);
  return fField->LocalToAbsolute(aLayout);
}

void TPolyFieldModulesTool::CollectDrawLists(const TNodeRenderInfo& aInfo, std::vector<TNodeDrawList>& bLists) const {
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
