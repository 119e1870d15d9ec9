#include "ui/shading/editor/perspective_ml_form.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include "shading/objects/shd_field.h"
#include "shading/objects/shd_object.h"
#include "shading/scene/shd_scene.h"
#include "shading/view/svg_image.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/modulelayout/module_layout_form.h"

namespace tarvik::ui {

inline constexpr int kPerspectiveMLHelpTopic = 530;

TPerspectiveOptions PerspectiveMLDefaultOptions() {
  return PerspectiveOptionsCamera | PerspectiveOptionsZoom | PerspectiveOptionsRendering | PerspectiveOptionsModules |
         TPerspectiveOptions{poObjectSelection, poHelp, poAllowResize, poAllowFaceSelection, poUIPrefs};
}

TPerspectiveMLForm::TPerspectiveMLForm(QWidget* aParent)
    : TPerspectiveForm(aParent, QStringLiteral("ModuleLayoutShadingScene")) {}

int TPerspectiveMLForm::ExecuteMDI(TShdScene& aScene, TPerspectiveOptions aOptions) {
  return TPerspectiveForm::ExecuteMDI(aScene, aOptions.Empty() ? PerspectiveMLDefaultOptions() : aOptions);
}

void TPerspectiveMLForm::OnExecute() {
  TPerspectiveForm::OnExecute();
  SetHelpScreen(kPerspectiveMLHelpTopic);
  for (const char* a : {"NormalToFaceViewAction", "PerspectiveViewAction", "TopViewAction", "SideViewAction",
                        "FrontViewAction", "ZoomRectAction", "ZoomToFitAction"})
    HideAction(a);
  UpdateToolbarsLayout();
  fRestrictSelectionToPVFaces = true;
  auto* save = new QAction(this);
  save->setObjectName(QStringLiteral("SaveAsPictureAction"));
  // Captioned without a picture, as every button of the editor's bars: the program ships no picture files and its
  // drawn icon list holds no saving picture.
  SetCaption(save, {"SaveSceneToImage", toCapital});
  save->setToolTip(save->text());
  connect(save, &QAction::triggered, this, [this] {
    TCustomSaveDialogVista dlg(this);
    dlg.Title = UiText("PerspSavePictureTo", toCapital);
    dlg.DefaultFolder = QDir::homePath();
    dlg.FileTypes = QStringLiteral("Bmp file (*.bmp);;Jpg file (*.jpg);;Png file (*.png);;SVG file (*.svg)");
    // The file asked about is the one written, its type's extension added; No offers the dialog again.
    dlg.OverwritePrompt = false;
    std::string name;
    for (;;) {
      if (!dlg.Execute()) return;
      name = ImageFileName(dlg.FileName.toStdString(), dlg.FileTypeIndex + 1, {".bmp", ".jpg", ".png", ".svg"});
      dlg.FileName = QString::fromStdString(name);
      if (!QFileInfo::exists(dlg.FileName) ||
          UiMessages().Ask(this, UiText("ShdFileExistsOverwrite"), UiText("Warning", toCapital)))
        break;
    }
    if (SavePicture(QString::fromStdString(name)))
      Tell(UiText("PerspFileSavedOK"));
    else
      Tell(UiText("FileWriteError") + QStringLiteral(" : ") + QString::fromStdString(name), mtWarning);
  });
  AddCustomToolbar(QStringLiteral("OtherToolbar"), "PspOther", {save});
  OnFaceSelected = [this] {
    if (!FaceSelected) return;
    // The face picked: its field and its place among the field's PV faces (from 1).
    const PFace face = GetSelectedPVFace();
    const TShdObject* field = face != nullptr ? face->Parent : nullptr;
    if (field == nullptr) return;
    int element = 0, i = 0;
    for (const auto& f : field->Faces())
      if (f->IsPV) {
        ++i;
        if (f.get() == face) element = i;
      }
    if (element > 0) FaceSelected(field->NoObjCreated, element, false);
  };
  // The strings toggle is not run here: the layout editor opens its view with them unchecked (TPerspectiveMLView),
  // and run first they would stay drawn under an unchecked button.
}

void TPerspectiveMLForm::SetTextLanguage() {
  TPerspectiveForm::SetTextLanguage();
  // A view beside the layout editor: its window has no caption of its own.
  setWindowTitle(QString());
  if (auto* save = findChild<QAction*>(QStringLiteral("SaveAsPictureAction"))) save->setToolTip(save->text());
}

bool TPerspectiveMLForm::SavePicture(const QString& aFile) {
  if (!aFile.endsWith(QStringLiteral(".svg"))) return SaveViewImage(aFile);
  TShdScene* s = WorkingScene();
  if (s == nullptr) return false;
  UpdateModulesFromModuleLayout();
  TSvgImage svg(View().width(), View().height());
  svg.SetDescription(kSvgModulesDescription);
  svg.Zoom = 10;
  for (const auto& o : s->Objects())
    for (const auto& f : o->Faces())
      for (const void* m : f->ModulesListFace)
        if (m != nullptr) svg.AddModule(static_cast<const TModule*>(static_cast<const TShdModuleView*>(m)), *o);
  svg.Draw();
  return svg.SaveToFile(aFile.toStdString());
}

void TPerspectiveMLForm::UpdateUI(bool aShift, bool aCtrl) {
  TPerspectiveForm::UpdateUI(aShift, aCtrl);
  // The layout editor beside may have changed the strings since the last look.
  if (Action("ShowModulesStringsAction")->isChecked()) UpdateModulesFromModuleLayout();
}

void TPerspectiveMLForm::UpdateModulesFromModuleLayout() {
  if (TShdScene* s = WorkingScene(); s != nullptr && s->ModuleLayout() != nullptr) s->UpdateFromModuleLayout();
  View().Nodes().ForceDisplayRefresh();
  View().update();
}

void TPerspectiveMLForm::SelectPVFace(int32_t aNoField3D, int32_t aFaceIndex) {
  TGLShdScene& n = View().Nodes();
  const TGLShdObject* node = n.GetObjFromNoObjInList(aNoField3D);
  const auto* field = node != nullptr ? dynamic_cast<const TShdField*>(node->ParentObject()) : nullptr;
  // The face chosen in the layout editor, alone, brought into the view; one chosen already stays as it is seen.
  const PFace face = field != nullptr ? field->GetNthPVFace(aFaceIndex) : nullptr;
  if (face != nullptr && !face->IsSelected) {
    n.SelectFace(face, 0);
    CentreOnFace(*face);
  }
  n.ForceDisplayRefresh();
  View().update();
  UpdateUI();
}

void TPerspectiveMLForm::reject() {
  // The display choices are kept as the editor's are. The view edits nothing: it closes without a question and gives
  // nothing back (the layout dialog beside it may have changed the plane since the view opened).
  BeforeClosing();
  done(mrCancel);
}

// ---- The layout editor's view ----

TPerspectiveMLView::TPerspectiveMLView(QWidget& aEditor, TShdScene& aScene)
    : fForm(std::make_unique<TPerspectiveMLForm>(nullptr)) {
  fForm->setMinimumSize(400, 400);
  fForm->resize(400, 400);
  fForm->ExecuteMDI(aScene, {});
  const QRect g = aEditor.frameGeometry();
  fForm->move(g.right() + 20, g.top());
  fForm->FaceSelected = [this](int32_t aNo, int32_t aElement, bool aTwo) {
    if (OnFaceSelected) OnFaceSelected(aNo, aElement, aTwo);
  };
  fForm->Action("ShowModulesStringsAction")->setChecked(false);
}

TPerspectiveMLView::~TPerspectiveMLView() = default;

bool TPerspectiveMLView::IsShown() const { return fForm->isVisible(); }

void TPerspectiveMLView::ShowView(bool aShow) { fForm->setVisible(aShow); }

void TPerspectiveMLView::SelectPVFace(int32_t aNoField3D, int32_t aFaceIndex) {
  fForm->SelectPVFace(aNoField3D, aFaceIndex);
}

void TPerspectiveMLView::ApplyShades(const TShadingFactorResult* aResult) { fForm->ApplyShades(aResult); }

void TPerspectiveMLView::UpdateModulesFromModuleLayout() { fForm->UpdateModulesFromModuleLayout(); }

void TPerspectiveMLView::ShowModulesStrings(bool aEnabled) {
  fForm->EnableModulesStrings(aEnabled);
}

void RegisterShadingEditorViews() {
  TModuleLayoutForm::RegisteredView3DMaker() = [](QWidget& aEditor, TShdScene& aScene) -> std::unique_ptr<TMLView3D> {
    return std::make_unique<TPerspectiveMLView>(aEditor, aScene);
  };
}

}  // namespace tarvik::ui
