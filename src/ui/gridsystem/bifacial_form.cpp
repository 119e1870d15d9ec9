/*
 * Edits an array's bifacial model in place through a general page and one page for each 2D model,
 * sheds and trackers. The constructor makes the widgets under fixed object names; OnExecute then
 * binds values to them, finding the model pages' edits by those names, so both sides must agree.
 * SetModelKind changes the model in use, and a model page switches that kind to its own while it
 * is shown. Refresh runs after a change, brings tabs, labels, warning and drawings up to date, and
 * ends by storing the values into the controls. CanClose drops the models not chosen and compares
 * the object with the copy taken at opening.
 */
#include "ui/gridsystem/bifacial_form.h"

#include <cmath>
#include <tuple>

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "project/array/main_array.h"
#include "project/bifacial/bifacial.h"
#include "project/bifacial/bifacial_model.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "site/geo_site.h"
#include "ui/gridsystem/bifacial_ground_view.h"
#include "ui/gridsystem/grid_system_rules.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/enum_combo.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// The colour number holds red in its lowest byte and blue in its third, the reverse of a style
// sheet's order, so the bytes are taken apart and written red first. With 0xCD0000 the parts are
// 00, 00 and cd, which gives "#0000cd", a blue. The width of 2 with a '0' fill keeps a small byte
// at two digits; without it the string would be too short to be read as the same colour.
QString BifiWarningColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000);
  return QStringLiteral("#%1%2%3")
      .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
      .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}

// The cast is unchecked and the pointer is dereferenced at once: the array must already hold a
// TBiFacial. Execute makes one before it constructs the form.
TBiFacial& BifiOf(TMainArray& bArray) { return static_cast<TBiFacial&>(*bArray.BiFacial); }

}  // namespace

// Makes the widgets and connections but binds no value: that is left to OnExecute. The form keeps
// references to the array and to its bifacial object, so the array's BiFacial must not be replaced
// while the dialog lives.
TBifacialForm::TBifacialForm(QWidget* aParent, TMainArray& bArray)
    : TFormAnc(aParent, QStringLiteral("BifacialForm")), fArray(bArray), fBifacial(BifiOf(bArray)) {
  // What Cancel gives back is kept before opening brings the model's figures up to date.
  fBifiCopy = &KeepWholeCopy(fBifacial);
  TakeWholeCopies();
  SetHelpScreen(kBifacialHelpTopic);
  SetCaption(this, "BifacialSystemDefinition");
  auto* outer = new QVBoxLayout(this);
  fTabs = new QTabWidget(this);
  fTabs->setObjectName(QStringLiteral("PageControl"));
  // The two lists run in the order of the page numbers: index i is also the index in fPages and
  // the tab's index, and both are used elsewhere with pgGeneral, pgSheds and pgTrackers. A page
  // put in between must be added to that enumeration at the same place.
  const char* pageKeys[3] = {"GeneralSimulParams", "UnlimitedSheds2DModel", "UnlimTrackers2DModel"};
  const char* pageNames[3] = {"SimulParamsTab", "ShedsModelTab", "TrackersModelTab"};
  for (int i = 0; i < 3; ++i) {
    fPages[i] = new QWidget(fTabs);
    fPages[i]->setObjectName(QLatin1String(pageNames[i]));
    fTabs->addTab(fPages[i], QString());
    SetTabCaption(fTabs, i, pageKeys[i]);
  }
  outer->addWidget(fTabs, 1);
  auto* layout = new QVBoxLayout(fPages[pgGeneral]);

  auto* modelGroup = new QGroupBox(fPages[pgGeneral]);
  SetCaption(modelGroup, "BifacialModel");
  auto* modelLayout = new QVBoxLayout(modelGroup);
  auto* modelButtons = new QButtonGroup(modelGroup);
  // Each button's id in the group is the numeric value of its model kind, so the checked id can be
  // turned into a kind and back without a table.
  auto radio = [&](const char* aKey, const char* aName, tBifacialModelKind aKind) {
    auto* b = new QRadioButton(modelGroup);
    b->setObjectName(QLatin1String(aName));
    SetCaption(b, aKey);
    modelButtons->addButton(b, static_cast<int>(aKind));
    modelLayout->addWidget(b);
    return b;
  };
  fNotUsed = radio("DontUseInSimul", "NotUsedInSimulRadioB", bmNotUsed);
  fSheds = radio("UseUnlimSheds2D", "Sheds2DModelRadioB", bmSheds2D);
  fTrackers = radio("UseUnlimTrackers2D", "Trackers2DModelRadioB", bmTrackers2D);
  // The model after the 3D scene is not offered yet.
  radio("UseModelAccTo3D", "Scene3DModelRadioB", bmShadings3D)->setVisible(false);
  // The group is hung on the box as a property so that OnExecute can get it back from the parent
  // of fNotUsed. Refresh also compares a sender's parent with this box, so the model buttons must
  // stay its direct children.
  modelGroup->setProperty("buttons", QVariant::fromValue(static_cast<QObject*>(modelButtons)));
  auto* pedago = new QHBoxLayout;
  auto* pedagoLabel = new QLabel(modelGroup);
  pedagoLabel->setObjectName(QStringLiteral("BifacialModel2DLabel"));
  pedagoLabel->setWordWrap(true);
  SetCaption(pedagoLabel, "2DModelsWithPedagoTools");
  pedago->addWidget(pedagoLabel, 1);
  pedago->addWidget(AddHelpButton(modelGroup, kBifacialHelpTopic, "BiFacial2DModelHelpBtn"));
  modelLayout->addLayout(pedago);
  fModelInfoLabel = new QLabel(modelGroup);
  fModelInfoLabel->setObjectName(QStringLiteral("BifacialModelInfoLabel"));
  fModelInfoLabel->setWordWrap(true);
  modelLayout->addWidget(fModelInfoLabel);
  layout->addWidget(modelGroup);

  auto* params = new QGroupBox(fPages[pgGeneral]);
  SetCaption(params, "GeneralParamsAllModels");
  auto* paramsLayout = new QVBoxLayout(params);
  // A note beside a value: where it comes from, or how to read it.
  auto note = [](QGridLayout* aGrid, int aRow, const char* aName) {
    // Column 3 is the first one free: an edit row takes columns 0 to 2 for its caption, its edit
    // and its unit.
    auto* l = new QLabel(aGrid->parentWidget());
    l->setObjectName(QLatin1String(aName));
    aGrid->addWidget(l, aRow, 3);
    return l;
  };
  // The grid is returned already installed on its group box. The callers take the parent for their
  // labels and boxes from the grid's parentWidget(), which would be null for a layout not yet set
  // on a widget.
  auto subGroup = [&](const char* aKey) {
    auto* g = new QGroupBox(params);
    SetCaption(g, aKey);
    paramsLayout->addWidget(g);
    return new QGridLayout(g);
  };
  auto* incident = subGroup("IrradIncidOnGround");
  auto* beam = new QLabel(incident->parentWidget());
  SetCaption(beam, "BeamGroundFactor");
  incident->addWidget(beam, 0, 0);
  // The beam ground factor is computed from the sun's position at each hour: it is shown as graph and table by the
  // sheds and trackers pages' ground views, so no "Graph" or "Table" buttons (nor a beam factor by transverse angle)
  // stand here with nothing of their own to open.
  SetCaption(note(incident, 0, "BeamGroundFactorInfoLabel"), "FromSunPosModel");
  fDiffGround = AddEditRow(incident, 1, "DiffuseGroundFactor", TRowUnit::Text(QStringLiteral("%")), "DiffGroundFactEdit");
  fDiffGroundModLabel = note(incident, 1, "DiffGroundFactModLabel");
  fTransparent = AddEditRow(incident, 2, "ShedTransparentFrac", TRowUnit::Text(QStringLiteral("%")), "ShedTransparFracEdit");
  SetCaption(note(incident, 2, "ShedTransparFracInfoLabel"), "NotSensitive");
  fAlbedo = AddEditRow(incident, 3, "GroundAlbedo", {}, "GroundAlbedoEdit");
  fAlbedoDefault = new QCheckBox(incident->parentWidget());
  fAlbedoDefault->setObjectName(QStringLiteral("GroundAlbedoCheckB"));
  SetCaption(fAlbedoDefault, {"Default", toCapital});
  incident->addWidget(fAlbedoDefault, 3, 3);
  fMonthlyAlbedo = new QCheckBox(incident->parentWidget());
  fMonthlyAlbedo->setObjectName(QStringLiteral("MonthlyAlbedoCheckB"));
  SetCaption(fMonthlyAlbedo, {"MonthlyValues", toCapital});
  incident->addWidget(fMonthlyAlbedo, 4, 1, 1, 3);
  auto* reflected = subGroup("ReflectedirradBackSide");
  fEmissView = AddEditRow(reflected, 0, "ReemissionFormFactor", TRowUnit::Text(QStringLiteral("%")), "EmissViewFactorEdit");
  fEmissViewModLabel = note(reflected, 0, "EmissViewFactorModLabel");
  fRearShading = AddEditRow(reflected, 1, "StructureShadingFactor", TRowUnit::Text(QStringLiteral("%")), "RearShadingFactEdit");
  SetCaption(note(reflected, 1, "RearShadingFactInfoLabel"), {"ZeroEQNoShading", toBrackets});
  auto* behaviour = subGroup("PVArrayBehavior");
  fMismatch = AddEditRow(behaviour, 0, "MismatchLossFactor", TRowUnit::Text(QStringLiteral("%")), "MismatchLossEdit");
  fBifaciality = AddEditRow(behaviour, 1, "ModuleBifacialityFactor", TRowUnit::Text(QStringLiteral("%")), "BifacialityFactorEdit");
  fBifacialityInfoLabel = note(behaviour, 1, "BifacialityFactorInfoLabel");
  SetCaption(fBifacialityInfoLabel, "FromPVModule");
  layout->addWidget(params);

  // Three columns of four months; the arrow keys of the edits move as the columns read.
  fMonthlyGroup = new QGroupBox(fPages[pgGeneral]);
  fMonthlyGroup->setObjectName(QStringLiteral("AlbedoMonthlyGroupB"));
  SetCaption(fMonthlyGroup, "MonthlyGroundAlbedoValues");
  auto* months = new QGridLayout(fMonthlyGroup);
  for (int m = 1; m <= 12; ++m) {
    // Months fill a column before the next one starts, and each takes two grid columns, caption
    // then edit. June (m = 6) gives col = 5 / 4 = 1 and row = 5 % 4 = 1, so its caption stands in
    // grid column 2 and its edit in column 3.
    const int col = (m - 1) / 4, row = (m - 1) % 4;
    auto* label = new QLabel(QString::fromStdString(MonthName(m, 3, true)), fMonthlyGroup);
    fMonths[m - 1] = NewEdit(QStringLiteral("Albedo") + QString::fromStdString(MonthName(m, 3, false)) + QStringLiteral("Edit"), 6,
                             fMonthlyGroup);
    label->setBuddy(fMonths[m - 1]);
    months->addWidget(label, row, col * 2);
    months->addWidget(fMonths[m - 1], row, col * 2 + 1);
  }
  auto* setAll = new QPushButton(fMonthlyGroup);
  setAll->setObjectName(QStringLiteral("SetAlbedoYearBtn"));
  SetCaption(setAll, "SetAllAsJanuary");
  // Row 4 lies just under the four rows of months; the span of 6 covers the three pairs of caption
  // and edit.
  months->addWidget(setAll, 4, 0, 1, 6);
  connect(setAll, &QPushButton::clicked, this, [this] { OnSetAllAsJanuary(); });
  layout->addWidget(fMonthlyGroup);

  fWarning = new QLabel(fPages[pgGeneral]);
  fWarning->setObjectName(QStringLiteral("GeneralWarningLabel"));
  fWarning->setWordWrap(true);
  fWarning->setAutoFillBackground(true);
  fWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px;"));
  layout->addWidget(fWarning);
  layout->addStretch(1);
  BuildModelPage(fPages[pgSheds], false);
  BuildModelPage(fPages[pgTrackers], true);
  WatchPageControl(fTabs);
  // The page left is settled before the new one is entered, because OnLeaveModelPage tells which
  // model to handle from the kind in use, which OnEnterPage may change. The sender is cleared
  // before Refresh: on a return to the general page, a model button still held as sender would
  // send the user straight back to the model page. Signals that come while the form is not ready
  // are ignored.
  connect(fTabs, &QTabWidget::currentChanged, this, [this](int aIndex) {
    if (!FormReady()) return;
    if (fLastPage != pgGeneral && fLastPage != aIndex) OnLeaveModelPage();
    fLastPage = aIndex;
    OnEnterPage();
    TransferController().ClearActualSender();
    Refresh();
  });

  AddButtonRow(outer, brOKCancel | brHelp);
  ButtonRow()->AddButton(QStringLiteral("EraseBtn"), "EraseDef", [this] { OnErase(); });
}

TBifacialForm::~TBifacialForm() = default;

// Fills in missing coordinates on the given site itself. When either one is missing and the
// project has both, the pair is taken together, so that latitude and longitude belong to the same
// place: 46 and NaN with a project at 45 and 6 become 45 and 6. Without a complete pair in the
// project, a missing one becomes 0 and the other is kept: 46 and NaN become 46 and 0.
void TBifacialForm::PlaceSiteWithoutCoordinates(TGeoSite& bSite, const TProjet* aProject) {
  if (!std::isnan(bSite.Latitude) && !std::isnan(bSite.Longitude)) return;
  const TGeoSite* prj = aProject != nullptr ? &aProject->SitePrj : nullptr;
  // The variant keeps its own site: only the coordinates it lacks come from the project's site.
  if (prj != nullptr && !std::isnan(prj->Latitude) && !std::isnan(prj->Longitude)) {
    bSite.Latitude = prj->Latitude;
    bSite.Longitude = prj->Longitude;
    return;
  }
  if (std::isnan(bSite.Latitude)) bSite.Latitude = 0;
  if (std::isnan(bSite.Longitude)) bSite.Longitude = 0;
}

// Returns mrCancel without showing the dialog when the array belongs to no variant, when the
// variant has no site, or when the site's check reports an error or even a warning. The
// coordinates are completed after that check and before the form is made.
int TBifacialForm::Execute(QWidget* aParent, TMainArray& bArray) {
  // The model needs the sun over a site: without a usable one the dialog does not open.
  auto* v = dynamic_cast<TVCalcul*>(bArray.VCalculParent());
  if (v == nullptr || !v->SiteSimul) return mrCancel;
  const tErrorRec check = v->SiteSimul->VerifSite(128);
  if (check.HasErrorOrWarning()) {
    UiMessages().Tell(aParent, QString::fromStdString(check.EMessage), UiText("Error", toCapital), mtWarning);
    return mrCancel;
  }
  PlaceSiteWithoutCoordinates(*v->SiteSimul, CurrentProject().get());
  // Must come before the form is constructed, since its constructor takes a reference to this
  // object.
  if (!bArray.BiFacial) bArray.BiFacial = std::make_unique<TBiFacial>(&bArray);
  TBifacialForm form(aParent, bArray);
  const int result = form.Execute();
  // The array models its bifacial modules once a model is chosen, however the dialog was closed (Erase clears
  // the flag). A model set back to "not used" and accepted clears it too: kept, the flag would have the array's
  // check ask the model there is not for its parameters, and refuse the array for it.
  const bool used = bArray.BifacialModelKind() != bmNotUsed;
  // The kind is read once the dialog has closed, so it is the one that stands after OK or Cancel.
  // A dialog cancelled with no model in use leaves the flag as it was.
  if (used) bArray.SetCalculBit(ma_bits::kBiFacial, true);
  else if (result == mrOk) bArray.SetCalculBit(ma_bits::kBiFacial, false);
  return result;
}

// Gives null for a kind without a button to offer; that includes bmShadings3D, whose button exists
// but stays hidden.
QRadioButton* TBifacialForm::ModelButton(tBifacialModelKind aKind) const {
  switch (aKind) {
    case bmNotUsed: return fNotUsed;
    case bmSheds2D: return fSheds;
    case bmTrackers2D: return fTrackers;
    default: return nullptr;
  }
}

// Months count from 1 while fMonths counts from 0; a month outside 1 to 12 gives null instead of
// reading past the array.
QLineEdit* TBifacialForm::AlbedoMonthEdit(int aMonth) const {
  return aMonth >= 1 && aMonth <= 12 ? fMonths[aMonth - 1] : nullptr;
}

// Binds the values, then shows the general page. The order matters for the model pages: their
// controls refer directly to fields of the two model objects, so these must be made before the
// binding and must live as long as the controls are in use.
void TBifacialForm::OnExecute() {
  WriteLogMsg("IN : " + fBifacial.DisplayStr(4), "TBifacialForm", "OnExecute", ltNorm);
  TTransferController& c = TransferController();
  auto* group = qobject_cast<QButtonGroup*>(fNotUsed->parentWidget()->property("buttons").value<QObject*>());
  // The kind goes through SetModelKind instead of being written directly, because a choice can be
  // refused. The getter then still gives the former kind, and the next store puts the buttons back
  // on it.
  AddRecRadioEnumT<tBifacialModelKind>(
      c, kBifiModelId, [this] { return fBifacial.BifacialModelKind(); },
      [this](tBifacialModelKind k) { SetModelKind(k); }, fNotUsed->parentWidget(), group);
  // A value to look at: the setter does nothing and the edit is disabled, so reading the controls
  // back cannot alter what the model computed. The factor is kept as a fraction and shown in
  // percent through Mult: 0.25 reads 25.0. The re-emission and bifaciality factors below are bound
  // in the same way.
  c.AddRecReal(kBifiDiffGroundId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100, .Options = tcoNAValue},
               [this] { return fBifacial.DiffOnGroundFracAver(); }, [](double) {}, fDiffGround);
  fDiffGround->setEnabled(false);
  const TTransferControlOptions clip = tcoForceMinMaxNoMsg;
  c.AddRecReal(kBifiTransparentId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 60, .Mult = 100, .Options = clip},
               fBifacial.ShedTransparentFrac, fTransparent);
  auto* albedo = c.AddRecReal(kBifiAlbedoId, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 0.95, .Options = clip},
                              [this] { return fBifacial.GetGroundAlbedoYear(); },
                              [this](double v) { fBifacial.SetGroundAlbedoYear(v); }, fAlbedo);
  // The default box stands for an albedo of 0.3; the albedo controls of the two model pages are
  // given the same default, as all three show one value.
  c.SetDefault(albedo, fAlbedoDefault, 0.3);
  c.AddRecBit(kBifiMonthlyAlbedoId, kBifiAlbedoMonthBit, fBifacial.Calcul, fMonthlyAlbedo);
  for (int m = 1; m <= 12; ++m) {
    // Three countings meet here. For March (m = 3) the control's id is the January id plus 2, the
    // value is GroundAlbedoM[3], as that array is indexed by the month itself, and the edit is
    // fMonths[2].
    TTransferControl* month =
        c.AddRecReal(kBifiAlbedoJanId + m - 1, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 0.95, .Options = clip},
                     fBifacial.GroundAlbedoM[static_cast<size_t>(m)], fMonths[m - 1]);
    SetMonthArrows(*month, kBifiAlbedoJanId, m);
  }
  c.AddRecReal(kBifiEmissViewId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100, .Options = tcoNAValue},
               [this] { return fBifacial.EmissViewFactor(); }, [](double) {}, fEmissView);
  fEmissView->setEnabled(false);
  c.AddRecReal(kBifiRearShadingId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 100, .Mult = 100, .Options = clip},
               fBifacial.RearShdFactor, fRearShading);
  c.AddRecReal(kBifiMismatchId, {.NCar = 6, .NDec = 1, .Min = 0, .Max = 80, .Mult = 100, .Options = clip},
               fBifacial.MismatchLossFactor, fMismatch);
  // The bifaciality comes from the modules.
  c.AddRecReal(kBifiBifacialityId, {.NCar = 6, .NDec = 1, .Min = 10, .Max = 100, .Mult = 100, .Options = clip},
               [this] { return fBifacial.BiFacialityFactor(); }, [](double) {}, fBifaciality);
  fBifaciality->setEnabled(false);
  // The two 2D models, made from the system when the object has none, each with its page.
  if (!fBifacial.BiFacialShedModel || !fBifacial.BiFacialTrackerModel) {
    // What existed is noted before CreateModels, because afterwards both models are there and a
    // new one could no longer be told from an old one. Only a model just made takes its geometry
    // from the system; one that was already there keeps the values it holds.
    const bool hadSheds = fBifacial.BiFacialShedModel != nullptr, hadTrackers = fBifacial.BiFacialTrackerModel != nullptr;
    fBifacial.CreateModels();
    // A model that existed before is passed as null; the cast of a null pointer gives null, so the
    // loop steps over it.
    for (auto* m : {hadSheds ? nullptr : fBifacial.BiFacialShedModel.get(),
                    hadTrackers ? nullptr : fBifacial.BiFacialTrackerModel.get()})
      if (auto* model = dynamic_cast<TBiFacialShedModel*>(m)) {
        (void)model->SetShedsFromSystem(true);
        model->TransferSystemToOper();
      }
  }
  // The two read-only values and the bifaciality are what the model (made above when missing) gives for the array
  // as it stands.
  if (fBifacial.BifacialModelKind() != bmNotUsed) {
    fBifacial.SimulInitialize(true, true, false);
  } else {
    fBifacial.fBiFacialityFactor = fBifacial.BiFacialityFactor_FromArray();
  }
  auto edit = [this](const char* aName) { return Named<QLineEdit>(QLatin1String(aName)); };
  auto box = [this](const char* aName) { return Named<QCheckBox>(QLatin1String(aName)); };
  // Binds an angle with its arrows and, when a box is named, its default. The two accessors
  // capture bVar by reference, which means the model's own field: passing a local variable here
  // would leave them with a dangling reference once this method returns.
  auto angle = [&](int aId, double aMin, double aMax, double& bVar, const char* aEdit, const char* aBox, double aDefault,
                   const char* aUpDown) {
    auto* ctrl = c.AddRecAngle(aId, {.NCar = 6, .NDec = 1, .Min = aMin, .Max = aMax, .Options = clip},
                               [&bVar] { return bVar; }, [&bVar](double v) { bVar = v; }, edit(aEdit));
    if (aBox != nullptr) c.SetDefault(ctrl, box(aBox), aDefault);
    // The two arrow buttons are found under the common name with a suffix: "ShedTiltUpDown" gives
    // "ShedTiltUpDownUp" and "ShedTiltUpDownDown". They step the angle by one degree.
    const QString upDown = QLatin1String(aUpDown);
    c.AttachUpDown(ctrl, Named<QToolButton>(upDown + QStringLiteral("Up")), Named<QToolButton>(upDown + QStringLiteral("Down")),
                   1.0);
  };
  // Lengths are bound straight to the model's field and have no arrows. A null box name, as for
  // the heights, means that the system gives no default for the value.
  auto length = [&](int aId, double aMin, double aMax, double& bVar, const char* aEdit, const char* aBox, double aDefault) {
    auto* ctrl = c.AddRecReal(aId, {.NCar = 7, .NDec = 2, .Min = aMin, .Max = aMax, .Options = clip}, bVar, edit(aEdit));
    if (aBox != nullptr) c.SetDefault(ctrl, box(aBox), aDefault);
  };
  // The defaults handed over are the system's figures as they are at this moment: they are passed
  // by value, so a later change of the system's figures would not reach the boxes. The actual
  // values are the model's own and may differ from them.
  if (auto* sheds = dynamic_cast<TBiFacialShedModel*>(fBifacial.BiFacialShedModel.get())) {
    TOrientParams& o = sheds->OrientParams();
    angle(kBifiShedTiltId, 0, 90, o.InstTilt, "ShedTiltEdit", "ShedTiltCheckB", sheds->InclPlRSyst, "ShedTiltUpDown");
    angle(kBifiShedAzimId, -180, 180, o.InstAzim, "ShedAzimEdit", "ShedAzimCheckB", sheds->AzPlRSyst, "ShedAzimUpDown");
    length(kBifiShedPitchId, 0.5, 500, o.Pitch, "ShedPitchEdit", "ShedPitchCheckB", sheds->ShedPitchSyst);
    length(kBifiShedWidthId, 0.1, 20, o.CollectorWidth, "ShedWidthEdit", "ShedWidthCheckB", sheds->ShedWidthSyst);
    length(kBifiShedHeightId, 0, 30, sheds->HeightGr, "ShedHeightEdit", nullptr, 0);
  }
  if (auto* trk = dynamic_cast<TBiFacialTrackerModel*>(fBifacial.BiFacialTrackerModel.get())) {
    TOrientParams& o = trk->OrientParams();
    angle(kBifiTrkAxisAzimId, -90, 90, o.AxisAzim, "TrkAxisAzimuthEdit", "TrkAxisAzimuthCheckB", trk->AzimAxeSyst,
          "TrkAxisAzimuthUpDown");
    angle(kBifiTrkPhiMinId, -90, 0, o.MinPhi, "TrkPhiMinEdit", "TrkPhiMinCheckB", trk->MinPhiSyst, "TrkPhiMinUpDown");
    angle(kBifiTrkPhiMaxId, 0, 90, o.MaxPhi, "TrkPhiMaxEdit", "TrkPhiMaxCheckB", trk->MaxPhiSyst, "TrkPhiMaxUpDown");
    length(kBifiTrkPitchId, 0.1, 500, o.Pitch, "TrackerPitchEdit", "TrackerPitchCheckB", trk->ShedPitchSyst);
    length(kBifiTrkWidthId, 0.1, 20, o.CollectorWidth, "TrackerWidthEdit", "TrackerWidthCheckB", trk->ShedWidthSyst);
    length(kBifiTrkHeightId, 0.1, 20, trk->HeightGr, "TrkHeightEdit", nullptr, 0);
    c.AddRecBoolean(kBifiTrkBacktrackId, o.UsesBacktracking, box("TrkUseBacktrackingCheckB"));
  }
  // Both model pages edit the same yearly albedo as the general page, so there are three controls
  // for one value. OnEnterPage enables the one that belongs to the page shown.
  for (const auto& [id, name, boxName] : {std::tuple{kBifiShedAlbedoId, "ShedGroundAlbedoEdit", "ShedGroundAlbedoCheckB"},
                                          std::tuple{kBifiTrkAlbedoId, "TrkGroundAlbedoEdit", "TrkGroundAlbedoCheckB"}}) {
    auto* a = c.AddRecReal(id, {.NCar = 6, .NDec = 3, .Min = 0, .Max = 0.95, .Options = clip},
                           [this] { return fBifacial.GetGroundAlbedoYear(); },
                           [this](double v) { fBifacial.SetGroundAlbedoYear(v); }, edit(name));
    c.SetDefault(a, box(boxName), 0.3);
  }
  {
    // The page is set without its signal: the lines below do by hand what the page handler would
    // do, and there is no model page to leave yet.
    const QSignalBlocker blocker(fTabs);
    fTabs->setCurrentIndex(pgGeneral);
  }
  fLastPage = pgGeneral;
  // With no 2D kind remembered, OnLeaveModelPage has nothing to put back until a model page has
  // been entered.
  fLastModelUsed = bmNotUsed;
  OnEnterPage();
  // Connected after the bindings, so that Refresh cannot be run by a change while part of the
  // controls and models is still missing. The first Refresh is called by hand just below.
  c.OnVariableChanged = [this] { Refresh(); };
  Refresh();
  WriteLogMsg("OUT: " + fBifacial.DisplayStr(4), "TBifacialForm", "OnExecute", ltNorm);
}

// Called by the model buttons. An unchanged kind returns at once, so that reading the buttons back
// does not initialise the model again. "Not used" needs no check of suitability and no
// initialisation; the model objects made earlier stay until CanClose, so that going back to a
// model finds its values.
void TBifacialForm::SetModelKind(tBifacialModelKind aKind) {
  if (aKind == fBifacial.BifacialModelKind()) return;
  if (aKind != bmNotUsed) {
    // A model the array cannot take is refused: the former one stays.
    const tErrorRec suited = fBifacial.isSuitedModel(aKind);
    if (suited.HasErrorOrWarning()) {
      UiMessages().Tell(this, QString::fromStdString(suited.EMessage), UiText("Error", toCapital), mtWarning);
      return;
    }
  }
  fBifacial.fBifacialModelKind = aKind;
  if (aKind != bmNotUsed) {
    fBifacial.CreateModels();
    fBifacial.SimulInitialize(true, true, false);
  }
}

// Copies the stored January value over months 2 to 12: with 0.2 in January, all twelve become 0.2.
// The edits follow through the store at the end of Refresh.
void TBifacialForm::OnSetAllAsJanuary() {
  for (int m = 2; m <= 12; ++m) fBifacial.GroundAlbedoM[static_cast<size_t>(m)] = fBifacial.GroundAlbedoM[1];
  Refresh();
}

void TBifacialForm::OnErase() {
  // The edits are read back first; a result other than 0 means that this did not succeed, and the
  // erasing stops there with the dialog still open and the model kind untouched.
  if (TransferController().RestoreVariables() != 0) return;
  fBifacial.fBifacialModelKind = bmNotUsed;
  fArray.SetCalculBit(ma_bits::kBiFacial, false);
  // The buttons show the erased model, so that the closing reads no other back.
  TransferController().StoreVariables();
  // Closes as OK does: the closing checks and the edited flag apply.
  accept();
}

bool TBifacialForm::PageShown(tPage aPage) const { return fTabs->isTabVisible(static_cast<int>(aPage)); }

// Builds both model pages from one body. In fGroundViews and fModelNotes, index 0 is the sheds and
// 1 the trackers. The edits and boxes are not kept in members: their object names are the link by
// which OnExecute finds them, so a name changed here must be changed there too.
void TBifacialForm::BuildModelPage(QWidget* aPage, bool aTrackers) {
  auto* columns = new QHBoxLayout(aPage);
  auto* layout = new QVBoxLayout;
  columns->addLayout(layout);
  fGroundViews[aTrackers ? 1 : 0] = new TBifacialGroundView(aPage, fBifacial, aTrackers);
  // The meteo data are looked up at each call instead of being kept, and null is returned when the
  // array does not belong to a variant.
  fGroundViews[aTrackers ? 1 : 0]->Meteo = [this]() -> TMeteo* {
    const auto* v = dynamic_cast<const TVCalcul*>(fArray.VCalculParent());
    return v != nullptr ? v->GetMeteoPrj() : nullptr;
  };
  // Despite its name, IsEqual gives a set of difference bits, 0 meaning no difference. Without a
  // copy from the opening the model counts as changed here, whereas CanClose then counts it as
  // unchanged.
  fGroundViews[aTrackers ? 1 : 0]->ChangedSinceOpening = [this] {
    return fBifiCopy->AtOpen() == nullptr || fBifacial.IsEqual(*fBifiCopy->AtOpen(), 0xFFFFFFFFu, false) != 0;
  };
  fGroundViews[aTrackers ? 1 : 0]->ReadControlsBack = [this] { return TransferController().RestoreVariables() == 0; };
  // The view's request runs the whole Refresh, not just a store, so that the warning, the enabled
  // states and the drawing follow as well.
  fGroundViews[aTrackers ? 1 : 0]->StoreControls = [this] { Refresh(); };
  // Without a sender, Refresh neither jumps to a model page nor computes the sheds' ground points
  // again.
  fGroundViews[aTrackers ? 1 : 0]->ClearSender = [this] { TransferController().SetActualSender(nullptr); };
  // Its captions are the dialog's: F9 texts them again.
  for (const auto& [object, key] : fGroundViews[aTrackers ? 1 : 0]->Captions()) SetCaption(object, key);
  columns->addWidget(fGroundViews[aTrackers ? 1 : 0], 1);
  // What the page's model stands for, with its own help.
  auto* head = new QHBoxLayout;
  auto* headLabel = new QLabel(aPage);
  headLabel->setObjectName(aTrackers ? QStringLiteral("TrkModelInfoLabel") : QStringLiteral("ShedsModelInfoLabel"));
  headLabel->setWordWrap(true);
  SetCaption(headLabel, aTrackers ? "StdBifiModelTrackersLike" : "StdBifiModelShedsLike");
  head->addWidget(headLabel, 1);
  head->addWidget(aTrackers ? AddHelpButton(aPage, kBifiTrackersModelHelpTopic, "TrkModelHelpBtn")
                            : AddHelpButton(aPage, kBifiShedsModelHelpTopic, "ShedsModelHelpBtn"));
  layout->addLayout(head);
  auto* orientGroup = new QGroupBox(aPage);
  SetCaption(orientGroup, "OrientationParameters");
  auto* orient = new QGridLayout(orientGroup);
  auto* group = new QGroupBox(aPage);
  SetCaption(group, aTrackers ? "TrackersAndGroundParams" : "ShedsAndGroundParams");
  auto* grid = new QGridLayout(group);
  // Close columns: the default boxes' captions end with ": ", which at the usual spacing widened the page past a
  // small screen.
  orient->setHorizontalSpacing(3);
  grid->setHorizontalSpacing(3);
  // Two prefixes are in use on the trackers page: "Trk" for the angles, height, albedo and note,
  // "Tracker" for the pitch and width, as in "TrkHeightEdit" beside "TrackerPitchEdit". For the
  // sheds both are "Shed".
  const QString p = aTrackers ? QStringLiteral("Trk") : QStringLiteral("Shed");
  auto defaultBox = [&](QGridLayout* aGrid, const QString& aName, int aRow) {
    auto* b = new QCheckBox(aGrid->parentWidget());
    b->setObjectName(aName);
    SetCaption(b, {"AccordingToSystem", toColonAfter});
    aGrid->addWidget(b, aRow, 3);
  };
  // The angles step by a degree with their arrows, beside the edit and before the degree sign: a column of their own
  // after the default boxes would widen the page past a small screen.
  auto upDown = [&](int aRow, const char* aName) {
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;
    // The cell takes column 2, the place of the unit, which the angle rows leave empty by passing
    // no unit to AddEditRow; the degree sign is therefore added here.
    auto* cell = new QWidget(orientGroup);
    auto* h = new QHBoxLayout(cell);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(UpDownColumn(cell, aName, up, down));
    h->addWidget(new QLabel(QStringLiteral("°"), cell));
    orient->addWidget(cell, aRow, 2, Qt::AlignLeft);
  };
  int row = 0;
  if (!aTrackers) {
    AddEditRow(orient, row, "PlaneTilt", {}, QStringLiteral("ShedTiltEdit"));
    defaultBox(orient, QStringLiteral("ShedTiltCheckB"), row);
    // The row number advances in this call, the last one of the row, so that the edit, its default
    // box and its arrows share one line. The other angle rows do the same.
    upDown(row++, "ShedTiltUpDown");
    AddEditRow(orient, row, "PlaneAzimut", {}, QStringLiteral("ShedAzimEdit"));
    defaultBox(orient, QStringLiteral("ShedAzimCheckB"), row);
    upDown(row++, "ShedAzimUpDown");
  } else {
    AddEditRow(orient, row, "AxisAzimuth", {}, QStringLiteral("TrkAxisAzimuthEdit"));
    defaultBox(orient, QStringLiteral("TrkAxisAzimuthCheckB"), row);
    upDown(row++, "TrkAxisAzimuthUpDown");
    AddEditRow(orient, row, {"PhiMin", toCapital}, {}, QStringLiteral("TrkPhiMinEdit"));
    defaultBox(orient, QStringLiteral("TrkPhiMinCheckB"), row);
    upDown(row++, "TrkPhiMinUpDown");
    AddEditRow(orient, row, {"PhiMax", toCapital}, {}, QStringLiteral("TrkPhiMaxEdit"));
    defaultBox(orient, QStringLiteral("TrkPhiMaxCheckB"), row);
    upDown(row++, "TrkPhiMaxUpDown");
    auto* bt = new QCheckBox(orientGroup);
    bt->setObjectName(QStringLiteral("TrkUseBacktrackingCheckB"));
    SetCaption(bt, "UsesBacktracking");
    orient->addWidget(bt, row, 0, 1, 3);
    // The system's own choice, shown beside the one the model uses.
    auto* btSyst = new QCheckBox(orientGroup);
    btSyst->setObjectName(QStringLiteral("TrkSystUseBackTrackingCheckB"));
    SetCaption(btSyst, {"AccordingToSystem", toColonAfter});
    // For display: no value is bound to this box. Refresh sets it from the tracker model's
    // IsBacktrSyst.
    btSyst->setEnabled(false);
    orient->addWidget(btSyst, row++, 3);
  }
  // The second group has a grid of its own, so its rows start again from 0.
  row = 0;
  // The rows' pitch and width: "Shed…" and "Tracker…" controls.
  const QString rows = aTrackers ? QStringLiteral("Tracker") : QStringLiteral("Shed");
  AddEditRow(grid, row, {"Pitch", toCapital}, TRowUnit::Text(QStringLiteral("m")), rows + QStringLiteral("PitchEdit"));
  defaultBox(grid, rows + QStringLiteral("PitchCheckB"), row++);
  AddEditRow(grid, row, "ShedTotalWidth", TRowUnit::Text(QStringLiteral("m")), rows + QStringLiteral("WidthEdit"));
  defaultBox(grid, rows + QStringLiteral("WidthCheckB"), row++);
  AddEditRow(grid, row++, "HeightAboveGround", TRowUnit::Text(QStringLiteral("m")), p + QStringLiteral("HeightEdit"));
  AddEditRow(grid, row, "GroundAlbedo", {}, p + QStringLiteral("GroundAlbedoEdit"));
  defaultBox(grid, p + QStringLiteral("GroundAlbedoCheckB"), row);
  ++row;
  auto* note = new QLabel(group);
  note->setObjectName(p + QStringLiteral("SystemParamsLabel"));
  note->setWordWrap(true);
  grid->addWidget(note, row, 0, 1, 3);
  // The albedo's help under its default box: a column of its own would widen the page past a small screen.
  grid->addWidget(AddHelpButton(group, kBifiModelHelpTopic, aTrackers ? "AlbedoHelpTrackerBtn" : "AlbedoHelpButton"),
                  row, 3, Qt::AlignRight | Qt::AlignTop);
  fModelNotes[aTrackers ? 1 : 0] = note;
  layout->addWidget(orientGroup);
  layout->addWidget(group);
  layout->addStretch(1);
}

// Prepares the page now shown: its albedo control, its help and the model kind it works on. Both
// callers run Refresh afterwards, which turns the albedo edits off when monthly values are in use,
// whatever was enabled here.
void TBifacialForm::OnEnterPage() {
  TTransferController& t = TransferController();
  const int page = fTabs->currentIndex();
  // All three albedo controls are disabled first, then the one of this page is enabled, so that
  // the former page's control does not stay active beside it.
  for (int id : {kBifiAlbedoId, kBifiShedAlbedoId, kBifiTrkAlbedoId})
    if (TTransferControl* c = t.GetTransferControl(id)) c->SetEnabled(false);
  const int albedo = page == pgSheds ? kBifiShedAlbedoId : page == pgTrackers ? kBifiTrkAlbedoId : kBifiAlbedoId;
  if (TTransferControl* c = t.GetTransferControl(albedo)) c->SetEnabled(true);
  if (page == pgGeneral) {
    SetHelpScreen(kBifacialHelpTopic);
  } else {
    // A model page works on its own model, whatever the kind in use; leaving it puts that kind back.
    fLastModelUsed = fBifacial.BifacialModelKind();
    fBifacial.fBifacialModelKind = page == pgSheds ? bmSheds2D : bmTrackers2D;
    SetHelpScreen(kBifiModelHelpTopic);
  }
  // Only the general page takes the rows from the system again: on a model page that would put the system's
  // geometry over the one the user typed and kept there.
  fBifacial.SimulInitialize(page == pgGeneral, true, false);
  if (page == pgSheds && fGroundViews[0] != nullptr) fGroundViews[0]->Refresh();
  if (page == pgTrackers && fGroundViews[1] != nullptr) fGroundViews[1]->Refresh();
}

// Settles a model page when another page is shown or the dialog closes. It must run while the kind
// in use is still that of the page, since the model to settle is chosen by it; this is why the
// model is fetched before the remembered kind is put back.
void TBifacialForm::OnLeaveModelPage() {
  const bool trackers = fBifacial.BifacialModelKind() == bmTrackers2D;
  auto* model = dynamic_cast<TBiFacialShedModel*>(trackers ? fBifacial.BiFacialTrackerModel.get()
                                                           : fBifacial.BiFacialShedModel.get());
  if (fLastModelUsed == bmSheds2D || fLastModelUsed == bmTrackers2D) fBifacial.fBifacialModelKind = fLastModelUsed;
  // Parameters that were not modified need neither a transfer nor a message.
  if (model == nullptr || !model->ParamsModified()) return;
  QString message;
  // The origin of the parameters decides which side wins. When they are edited or come without
  // shadings, the typed values go to the system and the simulation uses them. When they come from
  // unlimited or regular sheds, the system's values replace those of the model, and the message
  // says so. For another origin nothing is transferred and no message appears.
  if (fBifacial.ParamsOrigin == boEdited || fBifacial.ParamsOrigin == boNoShadings) {
    model->TransferOperToSystem();
    message = UiText("SimulUsesTheseParams", toPointAfter);
  } else if (fBifacial.ParamsOrigin == boUnlimSheds || fBifacial.ParamsOrigin == boRegularSheds) {
    model->TransferSystemToOper();
    message = UiText("ParamImmediateUse", toPointAfter) + QLatin1Char('\n') +
              UiText("SimulUsesSystemeParams", toExclamAfter) + QStringLiteral("\n\n") +
              UiText("BiFi2DModel_RegularArrays", toPointAfter);
  }
  if (!message.isEmpty()) UiMessages().Tell(this, message, UiText("BifacialModelDefinitions"), mtInformation);
}

// The model page is left first, because this may put the kind back, and the next steps drop models
// by that kind. The comparison comes last, on the object as it will stay. The result is mrOk in
// every case.
int TBifacialForm::CanClose() {
  if (fTabs->currentIndex() != pgGeneral) OnLeaveModelPage();
  // Only the model of the kind chosen stays.
  if (fBifacial.BifacialModelKind() != bmSheds2D) fBifacial.BiFacialShedModel.reset();
  // With "not used" both models go. The model pages' controls refer to fields of these objects, so
  // they must not be read or stored once a model is dropped.
  if (fBifacial.BifacialModelKind() != bmTrackers2D) fBifacial.BiFacialTrackerModel.reset();
  // Only the 18 lowest difference bits count as an edit: a result of 0x40000 alone is masked to 0
  // and leaves the simulation parameters unflagged, while 0x20 flags them.
  fChanged = fBifiCopy->AtOpen() != nullptr && (fBifacial.IsEqual(*fBifiCopy->AtOpen(), 0xFFFFFFFFu, true) & 0x3FFFFu) != 0;
  if (fChanged) fArray.SetSimulParEdited();
  if (const TBiFacialShedModel* model = fBifacial.GetBifiModel(); model != nullptr && fBifacial.PlanCapt() != nullptr)
    WriteLogMsg("fOrient.Pitch  = " + ReStr(model->OrientParams().Pitch, 0, 3) + "\r\nPlanCapt.Titch = " +
                    ReStr(fBifacial.PlanCapt()->Pitch, 0, 3),
                "TBifacialForm", "CanClose", ltDev);
  return mrOk;
}

void TBifacialForm::SetTextLanguage() {
  // The base class and the views set their texts first; the labels composed of several texts come
  // after, so that what is put together here is what remains on screen.
  TFormAnc::SetTextLanguage();
  for (TBifacialGroundView* view : fGroundViews)
    if (view != nullptr) view->SetTextLanguage();
  // Labels made of several texts.
  if (fModelInfoLabel != nullptr)
    fModelInfoLabel->setText(UiText("OtherModelsUnderConstr", toColonAfter) + QStringLiteral("\n - ") +
                             UiText("GeneralSceneAccTo3D") + QStringLiteral("\n - ") + UiText("IrradDistribBackSide"));
  for (int k = 0; k < 2; ++k)
    if (fModelNotes[k] != nullptr)
      fModelNotes[k]->setText(UiText(k == 0 ? "PlayWithShedsParams" : "PlayWithTrackerParams") + QLatin1Char('\n') +
                              UiText("SimulWillUseSystemParams"));
  // The sheds' limit angle follows from the pitch and width above it.
  if (auto* limit = findChild<QLabel*>(QStringLiteral("ShedLimAngleVLabelCaption"))) {
    limit->setText(QStringLiteral("=> ") + UiText("ProfileAngleLimit"));
    // The longest caption of its column: on two lines where need be, so that the sheds' page keeps to a small screen.
    limit->setWordWrap(true);
  }
}

// Brings the dialog in line with the model. The steps that change the model come before the final
// store, which writes its values into the controls.
void TBifacialForm::Refresh() {
  const tBifacialModelKind kind = fBifacial.BifacialModelKind();
  {
    // Hiding the current tab makes the tab widget choose another one and signal it; unblocked,
    // that would run the page handler, and with it another Refresh, from inside this one.
    const QSignalBlocker blocker(fTabs);
    fTabs->setTabVisible(pgSheds, kind == bmSheds2D);
    fTabs->setTabVisible(pgTrackers, kind == bmTrackers2D);
  }
  QWidget* sender = TransferController().ActualSender();
  const QWidget* models = fNotUsed->parentWidget();
  // The sender may be the box of models or one of its buttons, hence the two comparisons. Other
  // edits on the general page do not move the user away from it.
  if (fTabs->currentIndex() == pgGeneral && sender != nullptr && (sender == models || sender->parentWidget() == models) &&
      (kind == bmSheds2D || kind == bmTrackers2D)) {
    // A 2D model chosen: its page at once.
    TransferController().ClearActualSender();
    // The page handler runs within this call and refreshes the dialog for the new page, so nothing
    // is left to do here and the method returns.
    fTabs->setCurrentIndex(kind == bmSheds2D ? pgSheds : pgTrackers);
    return;
  }
  if (const TBiFacialShedModel* model = fBifacial.GetBifiModel())
    WriteLogMsg(model->DisplayStr(0), "TBifacialForm", "StoreVariables", ltNorm);
  // The two factors the model gives, and what they come from.
  const QString origin = UiText(kind == bmSheds2D || kind == bmTrackers2D ? "From2DModel" : "NoModelDefined");
  fDiffGroundModLabel->setText(origin);
  fEmissViewModLabel->setText(origin);
  if (auto* trk = dynamic_cast<const TBiFacialTrackerModel*>(fBifacial.BiFacialTrackerModel.get()))
    if (auto* syst = findChild<QCheckBox*>(QStringLiteral("TrkSystUseBackTrackingCheckB"))) syst->setChecked(trk->IsBacktrSyst);
  const bool monthly = fBifacial.UsesAlbedoMonth();
  // Monthly values take the place of the yearly one: the yearly edit and its default box are
  // turned off here, and those of the two model pages further down.
  fAlbedo->setEnabled(!monthly);
  fAlbedoDefault->setEnabled(!monthly);
  fMonthlyGroup->setVisible(monthly);
  const tErrorRec check = fBifacial.VerifBiFacial({eoParam4}, ecNone);
  fWarning->setVisible(check.HasErrorOrWarning());
  fWarning->setText(QString::fromStdString(check.EMessage));
  fWarning->setToolTip(fWarning->text());
  // A new style sheet replaces the whole former one, so the background and padding are repeated
  // with the colour of the current error. The second part makes the text bold when the check says
  // that no model is used, and is empty otherwise.
  fWarning->setStyleSheet(QStringLiteral("background-color: #DEE8F8; padding: 4px; color: %1;%2")
                              .arg(BifiWarningColor(check), check.ErrCode == ewBIF_NoModelUsed
                                                            ? QStringLiteral(" font-weight: bold;")
                                                            : QString()));
  for (const char* name : {"ShedGroundAlbedoEdit", "ShedGroundAlbedoCheckB", "TrkGroundAlbedoEdit", "TrkGroundAlbedoCheckB"})
    if (QWidget* w = findChild<QWidget*>(QLatin1String(name))) w->setEnabled(!monthly);
  // The sheds' ground geometry follows their tilt, pitch, width and height (not their azimuth).
  if (sender != nullptr && fTabs->currentIndex() == pgSheds) {
    // The sender is known by its object name, so renaming one of these four edits would silently
    // stop the computation below.
    const QString n = sender->objectName();
    auto* sheds = dynamic_cast<TBiFacialShedModel*>(fBifacial.BiFacialShedModel.get());
    if (sheds != nullptr && (n == QLatin1String("ShedTiltEdit") || n == QLatin1String("ShedPitchEdit") ||
                             n == QLatin1String("ShedWidthEdit") || n == QLatin1String("ShedHeightEdit"))) {
      WriteLogMsg("*** Complete recalcul for sheds, ActualSender = " + n.toStdString(), "TBifacialForm",
                  "StoreVarShedModel", ltNorm);
      // The ground points come first, for the new geometry; the ground fraction and the rear
      // factor are then renewed, before the view is drawn and the values are stored.
      sheds->CalculGroundPoints(false);
      fBifacial.CalculDiffOnGroundFraction();
      fBifacial.RearDiffuseFact = sheds->CalculRearDiffuseFactor(imFresnelSmooth, -1);
    }
  }
  // The model page shown draws its ground view again from the model as it now is.
  if (fTabs->currentIndex() == pgSheds && fGroundViews[0] != nullptr) fGroundViews[0]->Refresh();
  if (fTabs->currentIndex() == pgTrackers && fGroundViews[1] != nullptr) fGroundViews[1]->Refresh();
  // Stored last, so that the edits show what the steps above computed and not the figures from
  // before the change.
  TransferController().StoreVariables();
}

}  // namespace tarvik::ui
