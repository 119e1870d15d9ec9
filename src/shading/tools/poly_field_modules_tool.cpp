#include "shading/tools/poly_field_modules_tool.h"

#include <cmath>

#include "project/modulelayout/ml_table.h"
#include "shading/fields/poly_field.h"
#include "shading/objects/face.h"
#include "util/core/texts.h"

namespace tarvik {

TPolyFieldModulesTool::TPolyFieldModulesTool(TShdPolyField* aField, const TViewCamera* aCamera)
    : fField(aField), fCamera(aCamera) {}

void TPolyFieldModulesTool::OnMouseDown(const TToolMouse& aMouse, bool& bHandled, TToolFeedback& bFeedback) {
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

}  // namespace tarvik
