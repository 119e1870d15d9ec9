/*
 * Free functions that build and drive what the field dialogs share, keeping no state between
 * calls. The builders put widgets into the caller's page or grid and hand their pointers back by
 * return value or through the caller's struct or array. AddFieldDefinitionBox and
 * AddFieldModuleRows each fill a part of one TFieldModuleRows, and FillFieldModuleChoice uses
 * members of both, so it must run after them. The field's module text is the key there: the choice
 * in the list, the name shown and the module pointer all come from it.
 */
#include "ui/shading/fields/field_form_parts.h"

#include <QColor>
#include <QColorDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QToolButton>

#include <QAction>

#include "project/array/main_array.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "shading/objects/shd_object.h"
#include "shading/tools/shading_history.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/ui_messages.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/framework/ui_text.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

const TPerspectiveOptions kFieldDialogOptions{
    poUndo,        poRedo,          poObjectSelection,  poPanCamera,       poRotateCamera,   poNormalToFace,
    poSunView,     poPerspectiveView, poTopView,        poFrontView,       poSideView,       poZoomIn,
    poZoomOut,     poZoomRect,      poZoomToFit,        poShowModules,     poMeasureDistance, poMeasureAngle,
    poViewOptions, poHelp,          poShowOkCancelButtons, poAllowResize,  poUIPrefs,        poShowRightPanel,
    poAllowHideRightPanel};

// Red sits in the low byte: 0x00336699 gives red 153, green 102, blue 51. The top byte is ignored.
QColor FieldQColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

uint32_t FieldModelColor(const QColor& c) {
  return uint32_t(c.red()) | (uint32_t(c.green()) << 8) | (uint32_t(c.blue()) << 16);
}

// The whole style sheet is replaced at each call, so a style set on the button elsewhere doesn't
// survive.
void ShowFieldColor(QToolButton* aBtn, uint32_t aColor) {
  aBtn->setStyleSheet(
      QStringLiteral("QToolButton { border: 1px solid gray; border-left: 12px solid %1; padding-left: 4px; }")
          .arg(FieldQColor(aColor).name()));
}

// A cancelled colour dialog returns an invalid colour; bColor then keeps its value.
bool PickFieldColor(QWidget* aParent, uint32_t& bColor) {
  const QColor picked = QColorDialog::getColor(FieldQColor(bColor), aParent);
  if (!picked.isValid()) return false;
  bColor = FieldModelColor(picked);
  return true;
}

// The buttons and their box are made without a parent: the layouts hand them to the widget that
// carries aGrid, which then owns them. The pair is up first, down second.
std::pair<QToolButton*, QToolButton*> AddFieldUpDown(QGridLayout* aGrid, int aRow, const QString& aName, int aCol) {
  auto* box = new QHBoxLayout;
  box->setSpacing(0);
  auto* up = new QToolButton;
  up->setObjectName(aName + QStringLiteral("Up"));
  up->setArrowType(Qt::UpArrow);
  auto* down = new QToolButton;
  down->setObjectName(aName + QStringLiteral("Down"));
  down->setArrowType(Qt::DownArrow);
  box->addWidget(up);
  box->addWidget(down);
  aGrid->addLayout(box, aRow, aCol);
  return {up, down};
}

// clear() loses the selection, so the index is read before and set again after. On a combo still
// empty that index is -1, and nothing is selected until the caller chooses.
void SetFieldOrientTexts(QComboBox* bCombo) {
  const int orient = bCombo->currentIndex();
  bCombo->clear();
  bCombo->addItem(UiText("Landscape", toCapital), int(moLandScape));
  bCombo->addItem(UiText("Portrait", toCapital), int(moPortrait));
  bCombo->setCurrentIndex(orient);
}

// The choice is kept by position alone, so the order of these keys must stay the same from call to
// call.
void SetFieldOriginTexts(QComboBox* bCombo) {
  const int origin = bCombo->currentIndex();
  bCombo->clear();
  for (const char* k : {"LeftLowerCorner", "LowerCenter", "RightLowerCorner", "LeftUpperCorner", "UpperCenter",
                        "RightUpperCorner", "RectangleCenter"})
    bCombo->addItem(UiText(k));
  bCombo->setCurrentIndex(origin);
}

// The index order isn't the screen order: 0 and 2 share the first row, 3 and 1 the second.
void AddFieldFrameEdits(TFormAnc& aHost, QGridLayout* aGrid, int aRow, QLineEdit* (&bFrame)[4]) {
  bFrame[0] = aHost.AddEditRow(aGrid, aRow, {"Left_Right", toCapital}, {}, QStringLiteral("LeftEdit"), 6);
  bFrame[2] = aHost.NewEdit(QStringLiteral("RightEdit"), 6);
  aGrid->addWidget(bFrame[2], aRow, 2);
  bFrame[3] = aHost.AddEditRow(aGrid, aRow + 1, {"Top_Bottom", toCapital}, {}, QStringLiteral("TopEdit"), 6);
  bFrame[1] = aHost.NewEdit(QStringLiteral("BottomEdit"), 6);
  aGrid->addWidget(bFrame[1], aRow + 1, 2);
}

// Both radio buttons have the box as parent, which is what makes Qt treat them as exclusive. Only
// ByOther gets its caption here.
void AddFieldDefinitionBox(TFormAnc& aHost, QVBoxLayout* aPage, QWidget* aParent, const TTextKey& aCaption,
                           const TTextKey& aOther, TFieldModuleRows& bRows) {
  auto* box = new QGroupBox(aParent);
  box->setObjectName(QStringLiteral("SizesDefGroupB"));
  aHost.SetCaption(box, aCaption);
  auto* v = new QVBoxLayout(box);
  bRows.ByModules = new QRadioButton(box);
  bRows.ByModules->setObjectName(QStringLiteral("ByModulesRadioB"));
  bRows.ByOther = new QRadioButton(box);
  bRows.ByOther->setObjectName(QStringLiteral("SensitiveAreaRadioB"));
  aHost.SetCaption(bRows.ByOther, aOther);
  auto* row = new QHBoxLayout;
  row->addWidget(bRows.ByModules);
  row->addStretch();
  auto* help = new QToolButton(box);
  help->setObjectName(QStringLiteral("FieldDefHelpBtn"));
  help->setText(QStringLiteral("?"));
  // With aHost as the context object the connection ends when the host does, so the captured
  // reference can't be used after it.
  QObject::connect(help, &QToolButton::clicked, &aHost, [&aHost] { aHost.WHelp(kFieldHelpTopic); });
  row->addWidget(help);
  v->addLayout(row);
  v->addWidget(bRows.ByOther);
  aPage->addWidget(box);
}

int AddFieldModuleRows(TFormAnc& aHost, QGridLayout* aGrid, QWidget* aParent, int aRow, TFieldModuleRows& bRows) {
  int r = aRow;
  // r isn't advanced here: the list and the plain label below share this row's cell, and
  // FillFieldModuleChoice shows one of the two.
  bRows.RefModule = aHost.AddRow(aGrid, r, "ReferencePVModule", new QComboBox(aParent), {},
                                 QStringLiteral("RefModuleCBox"));
  bRows.RefModuleV = new QLabel(aParent);
  bRows.RefModuleV->setObjectName(QStringLiteral("RefModuleVLabel"));
  aGrid->addWidget(bRows.RefModuleV, r++, 1);
  bRows.ModWidth = aHost.AddRow(aGrid, r++, {"BmModuleWidth", toCapital}, new QLabel(aParent), {},
                                QStringLiteral("ModuleWidthVLabel"));
  bRows.ModLength = aHost.AddRow(aGrid, r++, {"ModuleLength", toCapital}, new QLabel(aParent), {},
                                 QStringLiteral("ModuleLengthVLabel"));
  bRows.ModOrient = aHost.AddRow(aGrid, r++, {"Orientation", toCapital}, new QComboBox(aParent), {},
                                 QStringLiteral("ModuleOrientComboB"));
  return r;
}

// Works from an empty list too: the size rows hide, "by modules" is disabled and the label says
// that no module is defined.
void FillFieldModuleChoice(TFormAnc& aHost, const TFieldModuleRows& aRows, const std::vector<std::string>& aList,
                           TShdField& bField) {
  const bool any = !aList.empty();
  aRows.ByModules->setEnabled(any);
  aHost.SetRowVisible(aRows.ModWidth, any);
  aHost.SetRowVisible(aRows.ModLength, any);
  aRows.RefModule->setVisible(aList.size() > 1);
  // The caption serves the label as well, so it is shown even when the list is hidden.
  if (QLabel* caption = aHost.RowCaption(aRows.RefModule)) caption->setVisible(true);
  aRows.RefModuleV->setVisible(aList.size() <= 1);
  aRows.RefModule->clear();
  // A field text absent from the list selects the first entry, while the field's own text stays
  // unchanged.
  int sel = 0;
  for (size_t i = 0; i < aList.size(); ++i) {
    aRows.RefModule->addItem(FieldModelName(aList[i]));
    if (aList[i] == bField.PVModSizeStr) sel = int(i);
  }
  aRows.RefModule->setCurrentIndex(any ? sel : -1);
  aRows.RefModuleV->setText(any ? FieldModelName(bField.PVModSizeStr) : UiText("NoPVModuleDefined"));
  // Looked up again from the text, so the pointer is null when no module matches.
  bField.PVModuleF = FieldModuleOfText(bField);
  if (bField.ModuleOrient == moUndef) bField.ModuleOrient = moLandScape;
}

// Each link may be missing: the cast gives null for no scene or another kind of context, and null
// is passed on to the caller.
TPVModule* FieldModuleOfText(const TShdField& aField) {
  const auto* scene = dynamic_cast<const TShdScene*>(aField.SceneContext());
  const TMainArray* array = scene != nullptr ? scene->MainArray() : nullptr;
  return array != nullptr ? array->PVModuleByPVModSize(3, aField.PVModSizeStr) : nullptr;
}

// The model comes without its surrounding blanks: "ABC 400 ;1.13;1.72" gives "ABC 400".
QString FieldModelName(const std::string& aSize) { return FieldQ(TrimSpaces(NthField(aSize, 1, ';'))); }

// Without aAsk, an answer other than Yes or No becomes 2, which keeps the dialog open.
int AskKeepFieldChanges(QWidget* aParent, const std::function<int()>& aAsk) {
  if (aAsk) return aAsk();
  const tUiAnswer a = UiMessages().AskOrCancel(aParent, UiText("KeepModifObject"), UiText("Warning", toCapital));
  return a == tUiAnswer::Yes ? 6 : a == tUiAnswer::No ? 7 : 2;
}

// Both actions share one handler, copied into each connection together with aRestore. bForm is
// held by reference and is also the context object, so the connections end with it.
void ConnectFieldUndo(TPerspectiveForm& bForm, std::function<void(const TShdObject&)> aRestore) {
  const auto move = [&bForm, aRestore](bool aUndo) {
    TShadingHistory& h = bForm.History();
    if (aUndo ? !h.CanUndo() : !h.CanRedo()) return;
    if (aUndo) h.Undo();
    else h.Redo();
    // The history moves first, so the current step is already the one to show. aRestore gets a
    // const reference to the step's own copy and must copy from it, as the step stays in the
    // history for later moves.
    if (TShadingHistoryStep* step = h.CurrentStep())
      if (const TShdObject* kept = step->GetShdObject(TPerspectiveForm::kEditedObjectKey)) aRestore(*kept);
    bForm.UpdateUI();
  };
  // A form that lacks one of these actions simply gets no connection for it.
  if (QAction* a = bForm.Action("UndoAction")) QObject::connect(a, &QAction::triggered, &bForm, [move] { move(true); });
  if (QAction* a = bForm.Action("RedoAction")) QObject::connect(a, &QAction::triggered, &bForm, [move] { move(false); });
}

}  // namespace tarvik::ui
