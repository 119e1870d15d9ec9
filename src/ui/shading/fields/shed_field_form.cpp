#include "ui/shading/fields/shed_field_form.h"

#include <QAction>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

#include "project/orientation/coll_plane.h"
#include "project/variant/vcalcul.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/shed_field.h"
#include "shading/scene/shd_scene.h"
#include "site/orient_params.h"
#include "util/core/texts.h"
#include "util/text/number_format.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"
#include "util/text/units.h"
#include "ui/framework/ui_messages.h"
#include "shading/tools/object_vertices_edit_tool.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/field_form_parts.h"
#include "ui/shading/fields/fields_rules.h"
#include "ui/shading/fields/partition_page.h"

namespace tarvik::ui {

namespace {


std::unique_ptr<TShdShedField> NewFieldLike(const TShdShedField& aField) {
  TObjPV* parent = aField.GetParentObj();
  if (dynamic_cast<const TShdDomeField*>(&aField) != nullptr) return std::make_unique<TShdDomeField>(parent);
  auto f = std::make_unique<TShdShedField>(parent);
  if (aField.ObjPVType == pvShdArraySunShield) f->InitSunShields();
  return f;
}

}  // namespace

std::function<void(TShedFieldForm&)>& TShedFieldForm::OnOpen() {
  static std::function<void(TShedFieldForm&)> hook;
  return hook;
}

TShedFieldForm::TShedFieldForm(QWidget* aParent, TShdShedField& bField)
    : TFieldFormBase(aParent,
                     dynamic_cast<TShdDomeField*>(&bField) != nullptr ? QStringLiteral("DomeFieldForm")
                                                                       : QStringLiteral("ShedFieldForm"),
                     bField) {
  setObjectName(QStringLiteral("ShedFieldForm"));
  std::unique_ptr<TShdShedField> working = NewFieldLike(bField);
  fField = working.get();
  TakeCopies(std::move(working), NewFieldLike(bField));
  fField->ConstruitObjet3D();
  fField->ClearStructureChange();

  fBasicPage = BuildBasicPage();
  fSizesPage = BuildSizesPage();
  fPartition = std::make_unique<TPartitionPage>(*this);
  fPartition->OnApplied = [this] { Refresh(); };
  AddPages({{fBasicPage, {"BasicParameters"}},
            {fSizesPage, {"ShedsSizes", toCapital}},
            {Scrolled(fPartition->Page(), "PartitionScroll"), {"Partition", toCapital}}});
  SetCaption(this, "CollectorFieldInSheds");
  PrepareObject(*fField, kFieldDialogOptions);
}

bool TShedFieldForm::IsDome() const { return dynamic_cast<const TShdDomeField*>(fField) != nullptr; }
bool TShedFieldForm::IsSunShield() const { return fField->ObjPVType == pvShdArraySunShield; }

int TShedFieldForm::Execute() {
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

int TShedFieldForm::Run(QWidget* aParent, TShdObject& bObject) {
  auto* field = dynamic_cast<TShdShedField*>(&bObject);
  if (field == nullptr) return mrCancel;
  // The back faces of a dome follow its main field: the main field is the one edited.
  if (auto* d = dynamic_cast<TShdDomeField*>(field); d != nullptr && !d->IsMainField() && d->GetPairField() != nullptr)
    field = d->GetPairField();
  TShedFieldForm dlg(aParent, *field);
  return dlg.Execute();
}

// ---- Pages ----

QWidget* TShedFieldForm::BuildBasicPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("TableBasicTab"));
  auto* v = new QVBoxLayout(page);

  AddDescriptionBox(v, page, 10);

  auto* arrayBox = new QGroupBox(page);
  arrayBox->setObjectName(QStringLiteral("ArrayParamsGroupB"));
  SetCaption(arrayBox, "ArrayParameters");
  auto* ag = new QGridLayout(arrayBox);
  int r = 0;
  fNRowsUpDown = AddFieldUpDown(ag, r, QStringLiteral("NShedsUpDown"), 2);
  fNRows = AddEditRow(ag, r++, "NbOfSheds", {}, QStringLiteral("NShedsEdit"));
  fPitchNS = AddEditRow(ag, r++, {"PitchNS", toCapital}, uim, QStringLiteral("PitchNSEdit"));
  fPitchEW = AddEditRow(ag, r++, {"ShdShedsMisalign", toCapital}, uim, QStringLiteral("PitchEWEdit"));
  fPitchSlopeUpDown = AddFieldUpDown(ag, r, QStringLiteral("PitchSlopeUpDown"));
  fPitchSlope = AddEditRow(ag, r++, "ShedToShedSlope", uiDeg, QStringLiteral("PitchSlopeEdit"));
  fTopSpacing = AddEditRow(ag, r++, "ShdDomeTopSpacing", uim, QStringLiteral("TopSpacingEdit"));
  fLimAngle = AddRow(ag, r++, "LimitAngle", new QLabel(arrayBox), {}, QStringLiteral("LimAngleVLabel"));
  fGcr = AddRow(ag, r++, "ShdGCR", new QLabel(arrayBox), {}, QStringLiteral("GCRVLabel"));
  v->addWidget(arrayBox);

  auto* areaBox = new QGroupBox(page);
  areaBox->setObjectName(QStringLiteral("SensitiveAreaGroupB"));
  SetCaption(areaBox, "GlobalSensitiveArea");
  auto* sg = new QGridLayout(areaBox);
  AddAreaRows(sg, areaBox, 0, {"TotalArea", toCapital});
  v->addWidget(areaBox);

  AddOrientationBox(v, page, "Baseline");

  AddPositionBox(v, page, "PositionAndOrientation");
  AddColorRow(v, page);
  v->addStretch();
  // The page is taller than a small screen's right panel: it scrolls there.
  return Scrolled(page, "BasicScroll");
}

QWidget* TShedFieldForm::BuildSizesPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SizesTab"));
  auto* v = new QVBoxLayout(page);
  auto* sg = AddSizesBoxes(v, page, QStringLiteral("Mod"));
  QWidget* sensBox = sg->parentWidget();
  fLength = AddEditRow(sg, 0, {"Length", toCapital}, uim, QStringLiteral("SensitiveLengthEdit"));
  fHeight = AddEditRow(sg, 1, {"Height", toCapital}, uim, QStringLiteral("SensitiveHeightEdit"));
  fSensitiveArea = AddRow(sg, 2, {"ShdPolyTableArea", toCapital}, new QLabel(sensBox), {},
                          QStringLiteral("SensitiveAreaVLabel"));
  fSensitiveTotalArea = AddRow(sg, 3, {"ShedArea", toCapital}, new QLabel(sensBox), {},
                               QStringLiteral("SensitiveTotalAreaVLabel"));
  fReqArea = AddRow(sg, 4, {"RequiredArea", toCapital}, new QLabel(sensBox), {}, QStringLiteral("ReqAreaVLabel"));

  auto* frameBox = new QGroupBox(page);
  frameBox->setObjectName(QStringLiteral("FramesGroupB"));
  SetCaption(frameBox, "FrameAroundModules");
  auto* fg = new QGridLayout(frameBox);
  AddFieldFrameEdits(*this, fg, 0, fFrame);
  auto* mu1 = new QLabel(frameBox);
  auto* mu2 = new QLabel(frameBox);
  mu1->setObjectName(QStringLiteral("FrameULabel1"));
  mu2->setObjectName(QStringLiteral("FrameULabel2"));
  mu1->setText(FieldUnit(uim));
  mu2->setText(FieldUnit(uim));
  fg->addWidget(mu1, 0, 3);
  fg->addWidget(mu2, 1, 3);
  fOrigin = AddRow(fg, 2, {"Origin", toCapital}, new QComboBox(frameBox), {}, QStringLiteral("TypeOrigineCBox"));
  v->addWidget(frameBox);
  v->addStretch();

  return Scrolled(page, "SizesScroll");
}

void TShedFieldForm::SetTextLanguage() {
  TFieldFormBase::SetTextLanguage();
  SetFieldOriginTexts(fOrigin);
  if (FormReady()) Refresh();
}

// ---- Opening ----

void TShedFieldForm::OnExecute() {
  SetHelpScreen(kFieldHelpTopic);
  TShdShedField& f = *fField;
  // The module size, its orientation, the counts and the sizes chosen from the variant's array before anything
  // shows.
  f.CheckDefByModules(31, 1, kFieldSizeTol);
  FillModuleChoice();
  BindBasicPage();
  BindSizesPage();
  fPartition->Bind(f);
  // The area the variant's modules need, for comparison with the field's: from the variant the scene belongs to
  // rather than from the dashboard's current variant: the two
  // are the same when the scene is opened from its project, and a scene edited on its own has no variant whose
  // modules it should be compared with.
  if (TShdScene* scene = Scene(); scene != nullptr && scene->VCalcul() != nullptr) {
    const QString req = FieldQ(ReStr(scene->VCalcul()->GetModulesArea(), 0, 2)) + QStringLiteral(" ") + FieldUnit(uim2);
    fRequiredArea->setText(req);
    fReqArea->setText(req);
  }
  TransferController().OnVariableChanged = [this] { OnValueChanged(); };
  SetControlsEnabled({fBaseLine, fBaseLineUpDown.first, fBaseLineUpDown.second, RowCaption(fBaseLine)}, !IsSunShield());
  SetRowVisible(fTopSpacing, IsDome());
  TPerspectiveForm::OnExecute();
  FinishOpening(fFieldIn.IsNewObj() ? fBasicPage : fSizesPage);
}

void TShedFieldForm::BindBasicPage() {
  TTransferController& c = TransferController();
  TShdShedField& f = *fField;
  c.AddRecString(kShedCommentId, 51, f.Comment, fComment);
  c.AddRecBit(kShedShadowCastingId, kShadowCastingBit, f.Calcul, fShadowCasting);
  // The number of rows is seen at once in the view; the angles' arrows only step the text, read when left. Three
  // digits wide, the edit still takes "1000" (a signed count keeps a character for its sign).
  c.AttachUpDown(c.AddRecSmallInt(kShedNRowsId, 3, 1, 1000, f.NTablesInArray, fNRows), fNRowsUpDown.first,
                 fNRowsUpDown.second, 1.0, true);
  c.AddRecReal(kShedPitchNSId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 1000.0}, f.PitchNS, fPitchNS);
  c.AddRecReal(kShedPitchEWId, {.NCar = 6, .NDec = 2}, f.PitchEW, fPitchEW);
  BindAngle(kShedPitchSlopeId, -90.0, 120.0, f.PitchSlope, fPitchSlope, fPitchSlopeUpDown);
  if (auto* d = dynamic_cast<TShdDomeField*>(&f))
    c.AddRecReal(kShedTopSpacingId, {.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0}, d->TopSpacing, fTopSpacing);
  BindOrientation(kShedTiltId, kShedAzimutId);
  BindBaseLine(kShedBaselineId, f.BaseSlope);
}

void TShedFieldForm::BindSizesPage() {
  TTransferController& c = TransferController();
  TShdShedField& f = *fField;
  c.AddRecBit(kShedByModulesId, kShdDefByModulesBit, f.Calcul, fMod.ByModules);
  c.AddRecBit(kShedBySizeId, kShdDefByModulesBit, f.Calcul, fMod.ByOther, tcoInvert);
  c.AddRecEnum(kShedModOrientId, [&f] { return int(f.ModuleOrient); },
               [&f](int v) { f.ModuleOrient = tModuleOrient(v); }, fMod.ModOrient);
  BindModuleCounts(kShedNModLengthId, kShedNModHeightId, f.NModInLength, f.NModInHeight);
  const TEditFormat gap{.NCar = 6, .NDec = 2, .Min = 0.0, .Max = 100.0};
  c.AddRecReal(kShedModSpacingXId, gap, f.ModSpacingX, fModSpacingX);
  c.AddRecReal(kShedModSpacingYId, gap, f.ModSpacingY, fModSpacingY);
  const TEditFormat size{.NCar = 6, .NDec = 2, .Min = 0.1, .Max = 10000.0, .Options = tcoForceMinMaxNoMsg};
  c.AddRecReal(kShedHeightId, size, f.LargShed, fHeight);
  c.AddRecReal(kShedLengthId, size, f.LongShed, fLength);
  for (int i = 0; i < 4; ++i) c.AddRecReal(kShedFrameLeftId + i, gap, f.Cadre[size_t(i)], fFrame[i]);
  c.AddRecByte(kShedOriginId, f.TypeOrigine, fOrigin);
}

// ---- Changes ----

void TShedFieldForm::OnValueChanged() {
  TShdShedField& f = *fField;
  fPartition->OnChanged();
  f.StructureChanged();
  // Choosing "by modules" shows the modules in the view, where the user sees what the counts make.
  ShowModulesOn(kShedByModulesId);
  if (f.IsDefByModules()) f.AdjustToModules(1);
  StoreToHistory();
  Refresh();
  // More or fewer rows, another pitch: the view shows the field whole again, framed on the rows just rebuilt (framed
  // before, it fitted the rows as they were).
  ZoomOnScene();
}

void TShedFieldForm::OnChangePVModule() {
  fField->StructureChanged();
  UpdateGrids();
  // The refresh first: the step then holds the sizes the new module's counts make.
  Refresh();
  StoreToHistory();
}

void TShedFieldForm::Refresh() {
  TShdShedField& f = *fField;
  fPartition->WriteDefModules();
  const QString deg = FieldUnit(uiDeg);
  // Sizes first: the areas and counts below read them.
  ReadChosenModule();
  const bool byModules = f.IsDefByModules();
  if (byModules) {
    f.AdjustToModules(1);
  } else {
    // The modules that fit the sizes; none without a module size.
    f.NModInLength = int16_t(f.GetNModInLength(1, kFieldSizeTol));
    f.NModInHeight = int16_t(f.GetNModInHeight(1, kFieldSizeTol));
  }
  const bool hasSize = !f.PVModSizeStr.empty();
  ShowModuleSizes();
  SetControlsEnabled({RowCaption(fMod.ModOrient), fMod.ModOrient, RowCaption(fModSpacingX), fModSpacingX, RowUnit(fModSpacingX),
                      RowCaption(fModSpacingY), fModSpacingY, RowUnit(fModSpacingY)},
                     hasSize);
  SetControlsEnabled({RowCaption(fNModLength), fNModLength, RowCaption(fNModHeight), fNModHeight,
                      fNModLengthUpDown.first, fNModLengthUpDown.second, fNModHeightUpDown.first,
                      fNModHeightUpDown.second},
                     byModules);
  SetCountsMin({kShedNModLengthId, kShedNModHeightId}, byModules);
  SetControlsEnabled({RowCaption(fLength), fLength, RowCaption(fHeight), fHeight}, !byModules);

  fLimAngle->setText(FieldQ(DegStr(f.AngProfilLim(), 0, 1)) + QStringLiteral(" ") + deg);
  const std::optional<double> gcr = ShedsGcrPercent(f);
  // No ratio for rows at no pitch: a dash rather than an infinite percentage.
  fGcr->setText(gcr ? FieldQ(PercentStr(*gcr, 0, 1)) : QStringLiteral("-"));
  SetRowVisible(fGcr, !IsSunShield());
  const QString area = FieldQ(ReStrCompact(ShedsTotalArea(f), 2)) + QStringLiteral(" ") + FieldUnit(uim2);
  fTotalArea->setText(area);
  fSensitiveTotalArea->setText(area);
  fSensitiveArea->setText(FieldQ(ReStrCompact(f.LongShed * f.LargShed, 2)) + QStringLiteral(" ") + FieldUnit(uim2));
  fDefByModules->setVisible(byModules);
  SetRowVisible(fNbOfModules, hasSize);
  fNbOfModules->setText(QString::number(f.NTablesInArray) + QStringLiteral(" ") + UiText("Sheds") +
                        QStringLiteral(" x ") + QString::number(ShedsModulesPerRow(f)) + QStringLiteral(" ") +
                        UiText("Mod_Short") + QStringLiteral(". = ") + QString::number(f.NModInField()));

  ShowRealOrientation(f.BaseSlope, "ShedTilt", "ShedNominalTilt");

  ShowPositionAndColors(f.DAzimut);
  FinishRefresh();
}

// The first shed's corner opposite its origin, dragged in the view, sizes every shed; the pitches keep the free
// space between the rows.
std::unique_ptr<TGLObjectVerticesEditTool> TShedFieldForm::MakeHandleTool() {
  return std::make_unique<TGLTableFieldEditTool>(fField, &View().ToolViewer().Camera());
}

// ---- Closing ----

void TShedFieldForm::OnAccepted() {
  TFieldFormBase::OnAccepted();
  // The back faces of a dome are the main field turned about its ridge: they follow what OK kept.
  if (auto* d = dynamic_cast<TShdDomeField*>(&fFieldIn))
    if (TShdDomeField* pair = d->GetPairField(); pair != nullptr && pair != d) {
      pair->SetSecondaryField(*d);
      pair->StructureChanged();
    }
}

}  // namespace tarvik::ui
