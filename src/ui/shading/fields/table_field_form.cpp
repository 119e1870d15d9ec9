#include "ui/shading/fields/table_field_form.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "project/array/main_array.h"
#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/lists/shd_zone.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"
#include "ui/shading/fields/table_sizes_page.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The numbers of the tables dialog's sizes page: its sizes and frame come after the basic page's.
TTableSizesIds TableIds() {
  TTableSizesIds ids;
  ids.Length = 131;
  ids.Height = 132;
  ids.Frame[0] = 111;
  ids.Frame[1] = 112;
  ids.Frame[2] = 113;
  ids.Frame[3] = 114;
  ids.Origin = 115;
  return ids;
}

}  // namespace

std::function<void(TTableFieldForm&)>& TTableFieldForm::OnOpen() {
  static std::function<void(TTableFieldForm&)> hook;
  return hook;
}

TTableFieldForm::TTableFieldForm(QWidget* aParent, TShdTableField& bField, const TShdZone* aZone)
    : TFieldFormBase(aParent, QStringLiteral("TableFieldForm"), bField), fZone(aZone) {
  setObjectName(QStringLiteral("TableFieldForm"));
  auto working = std::make_unique<TShdTableField>(bField.GetParentObj());
  fField = working.get();
  TakeCopies(std::move(working), std::make_unique<TShdTableField>(bField.GetParentObj()));
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fBasicPage = BuildBasicPage();
  fSizes = std::make_unique<TTableSizesPage>(*this, TableIds());
  fSizes->OnModuleChosen = [this] {
    UpdateGrids();
    Refresh();
    StoreToHistory();
  };
  fSizesPage = Scrolled(fSizes->Page(), "SizesScroll");
  fPartition = std::make_unique<TPartitionPage>(*this);
  fPartition->OnApplied = [this] { Refresh(); };
  AddPages({{fBasicPage, {"BasicParameters"}},
            {fSizesPage, {"TableSize", toCapital}},
            {Scrolled(fPartition->Page(), "PartitionScroll"), {"Partition", toCapital}}});
  SetCaption(this, "PVTableWithFrame");
  PrepareObject(*fField, kFieldDialogOptions);
}

TTableFieldForm::~TTableFieldForm() = default;

int TTableFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TTableFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* table = dynamic_cast<TShdTableField*>(&bObject);
  if (table == nullptr) return mrCancel;
  // The sample table of a zone lies in no object list: it is found among the scene's zones.
  const TShdZone* zone = nullptr;
  if (auto* scene = dynamic_cast<TShdScene*>(table->GetParentObj()))
    for (const auto& z : scene->Zones)
      if (z->SampleField.get() == table) zone = z.get();
  TTableFieldForm dlg(aParent, *table, zone);
  return dlg.Execute();
}

QWidget* TTableFieldForm::BuildBasicPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TableBasicTab"));
  auto* v = new QVBoxLayout(page);
  AddDescriptionBox(v, page);

  auto* tableBox = new QGroupBox(page);
  tableBox->setObjectName(QStringLiteral("GlobalTableGroupB"));
  SetCaption(tableBox, "GlobalTableSizes");
  auto* tg = new QGridLayout(tableBox);
  fTableWidth = AddRow(tg, 0, "TableHeight", new QLabel(tableBox), {}, QStringLiteral("TableWidthVLabel"));
  fTableLength = AddRow(tg, 1, "TableLength", new QLabel(tableBox), {}, QStringLiteral("TableLengthVLabel"));
  AddAreaRows(tg, tableBox, 2, "SensitiveArea");
  v->addWidget(tableBox);

  AddOrientationBox(v, page, "BaseLine");

  AddPositionBox(v, page, "PositionInScene");
  AddColorRow(v, page);
  v->addStretch();
  return Scrolled(page, "BasicScroll");
}

void TTableFieldForm::SetTextLanguage() {
  TFieldFormBase::SetTextLanguage();
  fSizes->SetTexts();
  // A zone that sets its tables' length to fill it takes this one as the shortest.
  if (fZone != nullptr && fZone->AutoLength) RowCaption(fSizes->LengthEdit())->setText(UiText("MinimumLength"));
  if (FormReady()) Refresh();
}

void TTableFieldForm::OnExecute() {
  SetHelpScreen(kFieldHelpTopic);
  TShdTableField& f = *fField;
  f.CheckDefByModules(31, 1, kFieldSizeTol);
  std::vector<std::string> sizes;
  if (const TShdSceneContext* sc = f.SceneContext()) sc->ModSizeList(sizes);
  Bind();
  fSizes->Bind(f, sizes);
  fPartition->Bind(f);
  // The area comes from the variant the scene belongs to rather than from the dashboard's current variant: the two
  // are the same when the scene is opened from its project, and a scene edited on its own has no variant whose
  // modules it should be compared with.
  if (TShdScene* scene = Scene(); scene != nullptr && scene->VCalcul() != nullptr && scene->VCalcul()->GetMainArray()) {
    const QString req = FieldQ(ReStr(scene->VCalcul()->GetMainArray()->ModulesArea(0), 0, 1)) + QLatin1Char(' ') +
                        FieldUnit(uim2);
    fRequiredArea->setText(req);
    fSizes->RequiredArea()->setText(req);
  }
  if (fZone != nullptr) {
    SetControlsEnabled({RowCaption(fComment), fComment, RowCaption(fBaseLine), fBaseLine, fBaseLineUpDown.first,
                        fBaseLineUpDown.second, RowCaption(fSizes->OriginCombo()), fSizes->OriginCombo()},
                       false);
    if (fZone->AutoTilt)
      SetControlsEnabled({RowCaption(fTilt), fTilt, fTiltUpDown.first, fTiltUpDown.second}, false);
  }
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  TPerspectiveForm::OnExecute();
  FinishOpening(fFieldIn.IsNewObj() ? fBasicPage : fSizesPage);
}

void TTableFieldForm::Bind() {
  TTransferController& c = TransferController();
  TShdTableField& f = *fField;
  c.AddRecString(kTableCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kTableShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  BindOrientation(kTableTiltId, kTableAzimutId);
  BindBaseLine(kTableBaseLineId, f.BaseSlope);
}

void TTableFieldForm::OnValueChanged() {
  fPartition->OnChanged();
  ShowModulesOn(fSizes->Ids().ByModules);
  // Whatever is changed on the sizes page is the user's choice of module orientation from then on.
  if (RightPanel()->currentWidget() == fSizesPage) fField->SetModOrientFixed(true);
  fField->StructureChanged();
  Refresh();
  // The table's new size or slope: the view shows it whole again.
  ZoomOnScene();
  StoreToHistory();
}

void TTableFieldForm::Refresh() {
  TShdTableField& f = *fField;
  fPartition->WriteDefModules();
  fSizes->Refresh();
  const bool byModules = f.IsDefByModules();
  fDefByModules->setVisible(byModules);
  SetRowVisible(fNbOfModules, !f.PVModSizeStr.empty());
  const int nl = f.GetNModInLength(1, kFieldSizeTol), nh = f.GetNModInHeight(1, kFieldSizeTol);
  fNbOfModules->setText(QStringLiteral("%1 x %2 = %3").arg(nl).arg(nh).arg(f.NModInField()));
  // The table's real orientation reads as its tilt and azimuth beside it: the degree sign right after the figure.
  ShowRealOrientation(f.BaseSlope, "Tilt", "NominalTilt", false);
  ShowPositionAndColors(f.DAzimut);
  // The table's outer sizes: the modules' area with its frame.
  fTableWidth->setText(FieldQ(ReStr(f.LargShed + f.Cadre[1] + f.Cadre[3], 0, 2)) + QLatin1Char(' ') + FieldUnit(uim));
  fTableLength->setText(FieldQ(ReStr(f.LongShed + f.Cadre[0] + f.Cadre[2], 0, 2)) + QLatin1Char(' ') + FieldUnit(uim));
  fTotalArea->setText(fSizes->SensitiveArea()->text());
  FinishRefresh();
}

void TTableFieldForm::PrepareForCompare(bool) {
  RestoreGapTrimmedSizes(*fField, static_cast<TShdTableField&>(*fCancelRef));
}

// The table's corner opposite its origin, dragged in the view, sizes it.
std::unique_ptr<TGLObjectVerticesEditTool> TTableFieldForm::MakeHandleTool() {
  return std::make_unique<TGLTableFieldEditTool>(fField, &View().ToolViewer().Camera());
}

}  // namespace tarvik::ui
