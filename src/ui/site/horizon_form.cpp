#include "ui/site/horizon_form.h"

#include <algorithm>
#include <cmath>

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "base/objects/obj_pv_types.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/solar/azimuth_height_plot.h"
#include "project/orientation/coll_plane.h"
#include "site/sun_position.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "report/variant/variant_print.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/summary_window.h"
#include "ui/report/report_preview_form.h"
#include "util/core/log.h"
#include "ui/site/horizon_import_form.h"
#include "util/files/path_utils.h"
#include "util/text/number_format.h"
#include "util/tags/enum_labels.h"
#include "util/text/string_utils.h"

namespace tarvik::ui {

namespace {
constexpr int kHfRows = THorizonEditSession::kRows;
// The help example's line (azimuth, height in degrees): a few obstacles on both sides of the south.
constexpr double kHfExample[][2] = {{-120, 10}, {-100, 5}, {-80, 12}, {-75, 30}, {-70, 15},
                                    {-20, 10},  {0, 2},    {30, 15},  {40, 15},  {120, 3}};
}  // namespace

// ---------------------------------------------------------------- the diagram's view

void THorizonPlotView::paintEvent(QPaintEvent*) {
  QPainter widgetPainter(this);
  if (fPlot == nullptr) return;
  QImage image(std::max(width(), 1), std::max(height(), 1), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    TQPainterCanvas canvas(painter, image.width(), image.height());
    fPlot->SetCanvas(&canvas, tPlotMode::pmBitMap);
    fPlot->Paint();
    // The pixel layout of this paint stays for the pointer's positions; the canvas does not outlive it.
    fPlot->Canvas = nullptr;
  }
  widgetPainter.drawImage(0, 0, image);
}

void THorizonPlotView::mousePressEvent(QMouseEvent* aEvent) {
  if (OnPress) OnPress(aEvent);
}
void THorizonPlotView::mouseMoveEvent(QMouseEvent* aEvent) {
  if (OnMove) OnMove(aEvent);
}
void THorizonPlotView::mouseReleaseEvent(QMouseEvent* aEvent) {
  if (OnRelease) OnRelease(aEvent);
}

// ---------------------------------------------------------------- the form

THorizonForm::THorizonForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("HorizonForm")) {
  setObjectName(QStringLiteral("HorizonForm"));
  SetHelpScreen(kHorizonHelpTopic);
  fHorizonCopy = &KeepWholeCopy(fStored);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QGridLayout;
  fComment = AddEditRow(top, 0, {"Comment_Descr", toCapital}, {}, QStringLiteral("comment"), 0);
  top->setColumnStretch(1, 1);
  fImport = new QPushButton(this);
  fExport = new QPushButton(this);
  fPrint = new QPushButton(this);
  top->addWidget(fImport, 0, 2);
  top->addWidget(fExport, 0, 3);
  top->addWidget(fPrint, 0, 4);
  layout->addLayout(top);

  auto* body = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  fView = new THorizonPlotView(this);
  fView->setObjectName(QStringLiteral("diagram"));
  fView->setMouseTracking(false);
  left->addWidget(fView, 1);
  fAzimuthScroll = new QScrollBar(Qt::Horizontal, this);
  fAzimuthScroll->setObjectName(QStringLiteral("azimuthWindow"));
  fAzimuthScroll->setSingleStep(10);
  fAzimuthScroll->setPageStep(30);
  left->addWidget(fAzimuthScroll);
  body->addLayout(left, 1);

  fPages = new QTabWidget(this);
  auto* points = new QWidget(fPages);
  auto* grid = new QGridLayout(points);
  fNoHead = new QLabel(points);
  fAzHead = new QLabel(points);
  fHeHead = new QLabel(points);
  grid->addWidget(fNoHead, 0, 0);
  grid->addWidget(fAzHead, 0, 1);
  grid->addWidget(fHeHead, 0, 2);
  for (int i = 0; i < kHfRows; ++i) {
    fNo[i] = new QLabel(points);
    fAz[i] = new QLineEdit(points);
    fHe[i] = new QLineEdit(points);
    fAz[i]->setObjectName(QStringLiteral("azimuth%1").arg(i + 1));
    fHe[i]->setObjectName(QStringLiteral("height%1").arg(i + 1));
    fAz[i]->setMaximumWidth(70);
    fHe[i]->setMaximumWidth(70);
    grid->addWidget(fNo[i], i + 1, 0);
    grid->addWidget(fAz[i], i + 1, 1);
    grid->addWidget(fHe[i], i + 1, 2);
  }
  fPointsScroll = new QScrollBar(Qt::Vertical, points);
  fPointsScroll->setObjectName(QStringLiteral("pointsScroll"));
  fPointsScroll->setPageStep(5);
  grid->addWidget(fPointsScroll, 1, 3, kHfRows, 1);
  fEditInfo = new QLabel(points);
  fEditInfo->setWordWrap(true);
  grid->addWidget(fEditInfo, kHfRows + 1, 0, 1, 4);
  fClear = new QPushButton(points);
  fClear->setObjectName(QStringLiteral("ClearHorizonBtn"));
  fHelpBtn = new QToolButton(points);
  fHelpBtn->setObjectName(QStringLiteral("HelpButton"));
  fHelpBtn->setText(QStringLiteral("?"));
  auto* clearRow = new QHBoxLayout;
  clearRow->addWidget(fClear, 1);
  clearRow->addWidget(fHelpBtn);
  grid->addLayout(clearRow, kHfRows + 2, 0, 1, 4);
  fInsertBtn = new QPushButton(points);
  fInsertBtn->setObjectName(QStringLiteral("InsertButton"));
  fDeleteBtn = new QPushButton(points);
  fDeleteBtn->setObjectName(QStringLiteral("DeleteButton"));
  auto* editRow = new QHBoxLayout;
  editRow->addWidget(fInsertBtn);
  editRow->addWidget(fDeleteBtn);
  grid->addLayout(editRow, kHfRows + 3, 0, 1, 4);
  grid->setRowStretch(kHfRows + 4, 1);
  fPages->addTab(points, QString());

  auto* factors = new QWidget(fPages);
  auto* fl = new QGridLayout(factors);
  fFactInfo = new QLabel(factors);
  fFactInfo->setWordWrap(true);
  fl->addWidget(fFactInfo, 0, 0, 1, 2);
  fFactHLabel = new QLabel(factors);
  fFactH = new QLabel(factors);
  fFactH->setObjectName(QStringLiteral("horizontalFactor"));
  fl->addWidget(fFactHLabel, 1, 0);
  fl->addWidget(fFactH, 1, 1);
  fPlaneHead = new QLabel(factors);
  fl->addWidget(fPlaneHead, 2, 0, 1, 2);
  fFactPD = AddRow(fl, 3, {"HorizonDiffuseFactor", toCapital}, new QLabel(factors), {},
                   QStringLiteral("planeDiffuseFactor"));
  fFactPA = AddRow(fl, 4, {"HorizonAlbedoFactor", toCapital}, new QLabel(factors), {},
                   QStringLiteral("planeAlbedoFactor"));
  // How much of the horizon's cut of the ground's light the plane's albedo factor accounts for (the track runs
  // -100..0, minus the percentage, drawn so that 100 % stands at the right).
  fAlbedoFracLabel = new QLabel(factors);
  fAlbedoFracLabel->setObjectName(QStringLiteral("HCarAlbedoLabel"));
  fl->addWidget(fAlbedoFracLabel, 5, 0, 1, 2);
  auto* fracRow = new QHBoxLayout;
  fAlbedoTrack = new QSlider(Qt::Horizontal, factors);
  fAlbedoTrack->setObjectName(QStringLiteral("HCarAlbedoTrackB"));
  fAlbedoTrack->setInvertedAppearance(true);
  fAlbedoTrack->setInvertedControls(true);
  fAlbedoTrack->setSingleStep(5);
  fAlbedoTrack->setPageStep(10);
  fAlbedoFracV = new QLabel(factors);
  fAlbedoFracV->setObjectName(QStringLiteral("HCarAlbedoVLabel"));
  fAlbedoHelpBtn = new QToolButton(factors);
  fAlbedoHelpBtn->setObjectName(QStringLiteral("AlbedoHelpBtn"));
  fAlbedoHelpBtn->setText(QStringLiteral("?"));
  fAlbedoHelpBtn->setFocusPolicy(Qt::NoFocus);
  connect(fAlbedoHelpBtn, &QToolButton::clicked, this, [this] { WHelp(kHorizonHelpTopic); });
  fracRow->addWidget(fAlbedoTrack, 1);
  fracRow->addWidget(fAlbedoFracV);
  fracRow->addWidget(fAlbedoHelpBtn);
  fl->addLayout(fracRow, 6, 0, 1, 2);
  fl->setRowStretch(7, 1);
  fPages->addTab(factors, QString());
  body->addWidget(fPages);
  layout->addLayout(body, 1);

  // The orientation drawn, for a plane of several orientations.
  fOrientGroup = new QGroupBox(this);
  fOrientGroup->setObjectName(QStringLiteral("OrientGroupB"));
  auto* og = new QHBoxLayout(fOrientGroup);
  fFieldTypeLabel = new QLabel(fOrientGroup);
  fOrientCombo = new QComboBox(fOrientGroup);
  fOrientCombo->setObjectName(QStringLiteral("NoOrientComboB"));
  og->addWidget(fFieldTypeLabel);
  og->addWidget(fOrientCombo, 1);
  fOrientGroup->hide();
  layout->addWidget(fOrientGroup);

  auto* buttons = new QHBoxLayout;
  fOverviewBtn = new QPushButton(this);
  fOverviewBtn->setObjectName(QStringLiteral("SystemOverviewBtn"));
  // The entries read back (a wrong one stops it), then the variant's summary window over the editor.
  connect(fOverviewBtn, &QPushButton::clicked, this, [this] {
    if (TransferController().RestoreVariables() != 0) return;
    Refresh();
    ShowSummaryWindow(this);
  });
  buttons->addWidget(fOverviewBtn);
  TButtonRow* row = AddButtonRow(buttons, brOKCancel);
  fOk = row->OkButton();
  fCancel = row->CancelButton();
  layout->addLayout(buttons);

  fMouseLabel = new QLabel(fView);
  fMouseLabel->setObjectName(QStringLiteral("mouseLabel"));
  fMouseLabel->setStyleSheet(QStringLiteral("background: #FFFF80; border: 1px solid black;"));
  fMouseLabel->hide();

  connect(fImport, &QPushButton::clicked, this, [this] { OnImport(); });
  connect(fExport, &QPushButton::clicked, this, [this] { OnExport(); });
  connect(fPrint, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(fClear, &QPushButton::clicked, this, [this] { OnClear(); });
  connect(fInsertBtn, &QPushButton::clicked, this, [this] { OnInsertButton(); });
  connect(fDeleteBtn, &QPushButton::clicked, this, [this] { OnDeleteButton(); });
  connect(fHelpBtn, &QToolButton::pressed, this, [this] { OnHelpPressed(); });
  connect(fHelpBtn, &QToolButton::released, this, [this] { OnHelpReleased(); });
  fHelpTimer = new QTimer(this);
  fHelpTimer->setSingleShot(true);
  fHelpTimer->setInterval(kHorizonHelpExampleMs);
  connect(fHelpTimer, &QTimer::timeout, this, [this] { OnHelpTimer(); });
  fWheelTimer = new QTimer(this);
  fWheelTimer->setSingleShot(true);
  fWheelTimer->setInterval(kHorizonWheelPauseMs);
  connect(fPointsScroll, &QScrollBar::valueChanged, this, [this](int v) { OnPointsScroll(v); });
  connect(fAzimuthScroll, &QScrollBar::valueChanged, this, [this](int v) { OnAzimuthScroll(v); });
  connect(fPages, &QTabWidget::currentChanged, this, [this] { Refresh(); });
  fView->OnPress = [this](QMouseEvent* e) { OnPlotPress(e); };
  fView->OnMove = [this](QMouseEvent* e) { OnPlotMove(e); };
  fView->OnRelease = [this](QMouseEvent* e) { OnPlotRelease(e); };
  points->installEventFilter(this);

  AskYesNo = [this](const QString& aText) {
    return QMessageBox::question(this, UiText("Warning", toCapital), aText) == QMessageBox::Yes;
  };
  AskOkCancel = [this](const QString& aCaption, const QString& aText) {
    return QMessageBox::information(this, aCaption, aText, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  };
  RunImport = [this](TStoredHorizon& aTemporary) {
    THorizonImportForm dlg(this);
    return dlg.Execute(aTemporary);
  };
  RunPreview = [this](TPrint& aPrint) {
    TReportPreviewForm preview;
    preview.Execute(this, aPrint);
  };
  Tell = [this](const QString& aText) { QMessageBox::warning(this, UiText("Warning", toCapital), aText); };
  RunExport = [this](TStoredHorizon& aHorizon) {
    return SaveObjPVDialog(aHorizon, this, 130, UiText("Save_Infin", toCapital),
                           QString::fromStdString(ObjPVTypeDir(pvHorizon)));
  };
}

THorizonForm::~THorizonForm() = default;

void THorizonForm::SetOrient(const TOrientParams& aOrient) {
  fOrient = aOrient;
  fOrientSet = true;
  if (fPlot) fPlot->SetOrient(aOrient);
}

int THorizonForm::Execute(const TGeoSite* aSite, TStoredHorizon& aHorizon) {
  return Prepare(aSite, aHorizon) ? TFormAnc::Execute() : 3;
}

std::unique_ptr<TAzimuthHeightPlot> THorizonForm::NewDiagram(int aOptions) const {
  auto plot = std::make_unique<TAzimuthHeightPlot>(tPlotMode::pmBitMap, T("HorizonLineDrawing"), 60, aOptions, fOrient,
                                                   fSite, &fStored->Horizon);
  // The sun in clock hours whatever time base the site keeps, as the report's diagrams of the site and horizon.
  plot->HLegPlot = true;
  return plot;
}

bool THorizonForm::Prepare(const TGeoSite* aSite, TStoredHorizon& aHorizon) {
  if (aSite == nullptr) return false;
  fSite = aSite;
  fStored = &aHorizon;
  // Before the opening names a line without a comment, so that Cancel gives back the horizon as it came, its
  // edited and saved state too.
  TakeWholeCopies();
  fModifAtOpen = {aHorizon.Modif, aHorizon.NewObj, aHorizon.F_NeedsSaving, aHorizon.F_HasValidResults};
  fSession = std::make_unique<THorizonEditSession>(aHorizon.Horizon);
  fSession->Horizon().Latitude = aSite->Latitude;
  if (fStored->Comment.empty()) fStored->Comment = ReplaceAll(T("HorizonLineAt"), "XX", aSite->SiteName);
  fPlot = NewDiagram(HauteurAzimutOpt);
  fView->SetPlot(fPlot.get());
  return true;
}

void THorizonForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  QString caption = UiText("HorizonFarShadingsDef");
  if (fSite != nullptr) caption += QLatin1Char(' ') + QString::fromStdString(T("AtXX", {fSite->SiteName}));
  setWindowTitle(caption);
  fImport->setText(UiText("ReadImport", toCapital));
  fExport->setText(UiText("Save_Infin", toCapital));
  fPrint->setText(UiText("Print", toCapital));
  fPages->setTabText(0, UiText("Points", toCapital));
  fPages->setTabText(1, UiText("HorizonDiffuseFactor", toCapital));
  const QString deg = QStringLiteral(" [\u00B0]");
  fNoHead->setText(UiText("Number_Ord_Short", toCapital));
  fAzHead->setText(UiText("Azimuth", toCapital) + deg);
  fHeHead->setText(UiText("Height", toCapital) + deg);
  fEditInfo->setText(UiText("HorizonMouseEditInfo"));
  fClear->setText(UiText("ClearHorizon", toCapital));
  fInsertBtn->setText(UiText("Insert", toCapital));
  fDeleteBtn->setText(UiText("Delete", toCapital));
  fOverviewBtn->setText(UiText("SystemOverview"));
  fOrientGroup->setTitle(UiText("PlaneOrientation", toCapital));
  fFactInfo->setText(UiText("DiffuseFactorHorizon", toCapital));
  fFactHLabel->setText(UiText("Hemispherical", toCapital) + QStringLiteral(" (") + UiText("Horizontal_Masc") +
                       QStringLiteral(")"));
  fPlaneHead->setText(UiText("TiltedPlaneAttenFact", toCapital) + QStringLiteral(": "));
  fAlbedoFracLabel->setText(UiText("AlbedoFracAccounted"));
}

void THorizonForm::OnExecute() {
  TTransferController& c = TransferController();
  c.AddRecString(kHorizonCommentId, 80, fStored->Comment, fComment);
  fFracAlbedoPC = static_cast<int16_t>(-std::lround(fStored->Horizon.FracAlbedo * 100.0));
  c.AddRecSmallInt(kHorizonAlbedoFracId, -100, 0, fFracAlbedoPC, fAlbedoTrack);
  for (int i = 1; i <= kHfRows; ++i) {
    c.AddRecAngle(
        kHorizonAzimuthId + i, {.NCar = 6, .NDec = 1, .Min = -180.0, .Max = 180.0},
        [this, i] { return fSession->RowAzimuth(i); }, [this, i](double v) { fSession->SetRowAzimuth(i, v); },
        fAz[i - 1]);
    c.AddRecAngle(
        kHorizonHeightId + i, {.NCar = 6, .NDec = 1, .Min = 0.0, .Max = 90.0},
        [this, i] { return fSession->RowHeight(i); }, [this, i](double v) { fSession->SetRowHeight(i, v); },
        fHe[i - 1]);
  }
  // A typed value re-sorts the points: the rows and the diagram follow before the values are shown again.
  c.OnVariableChanged = [this] {
    if (!fSession) return;
    OnOrientChosen();
    Refresh();
  };
  fInsertMode = fDeleteMode = false;
  const bool multi = fPlane != nullptr && fPlane->IsMultiOrient() && fPlane->NOrient > 0;
  fOrientGroup->setVisible(multi);
  if (multi) {
    fFieldTypeLabel->setText(QString::fromStdString(FieldTypeText(ftMultiOrient)));
    fNoOrientAff = 1;
    {
      const QSignalBlocker block(fOrientCombo);
      fOrientCombo->clear();
      const QString deg = QStringLiteral("\u00B0");
      for (int i = 1; i <= std::min<int>(fPlane->NOrient, 8); ++i) {
        const auto k = static_cast<size_t>(i);
        fOrientCombo->addItem(UiText("Orient_Short", toCapital) + QStringLiteral(" #%1, ").arg(i) +
                                  UiText("Tilt_Short") + QStringLiteral(" = %1").arg(std::lround(fPlane->InclPlMulti[k] / kRadPerDeg)) +
                                  deg + QStringLiteral(", ") + UiText("Azimuth_Short") +
                                  QStringLiteral(" = %1").arg(std::lround(fPlane->AzimPlMulti[k] / kRadPerDeg)) + deg,
                              i);
      }
    }
    c.AddRecInt(kHorizonOrientId, fNoOrientAff, fOrientCombo);
    OnOrientChosen();
  }
  fPages->setCurrentIndex(0);
  fSession->SetFirstRow(1);
  // The azimuth window: the diagram's axis centred on the equator side.
  const double lat = fSite->Latitude;
  const bool window = THorizonEditSession::AzimuthWindowVisible(lat);
  fAzimuthScroll->setVisible(window);
  if (window) {
    const QSignalBlocker block(fAzimuthScroll);
    fAzimuthScroll->setRange(0, THorizonEditSession::AzimuthWindowMax(lat));
    const double span = THorizonEditSession::AzimuthSpan(lat);
    fAzimuthScroll->setValue(THorizonEditSession::AzimuthWindowPosition(lat > 0 ? -span / 2 : span / 2,
                                                                        lat > 0 ? span / 2 : -span / 2, lat));
  }
  Refresh();
}

void THorizonForm::RevertModel() {
  // The line is edited in place through rows that move with it: the horizon came back whole (the framework's
  // copy); its edited and saved state comes back with it.
  if (fStored == nullptr || fHorizonCopy->AtOpen() == nullptr) return;
  fStored->Modif = fModifAtOpen.Modif;
  fStored->NewObj = fModifAtOpen.NewObj;
  fStored->F_NeedsSaving = fModifAtOpen.NeedsSaving;
  fStored->F_HasValidResults = fModifAtOpen.HasValidResults;
}

int THorizonForm::CanClose() {
  THorizon& h = fStored->Horizon;
  // The track read last (an OK before the factors were shown again); a share the track never moved keeps its
  // decimals.
  if (-std::lround(h.FracAlbedo * 100.0) != fFracAlbedoPC) h.FracAlbedo = -fFracAlbedoPC / 100.0;
  if (h.IsDefined()) {
    h.Calcul |= 1u;
  } else {
    h.Calcul &= ~1u;
    // A horizon that had no line and still rises nowhere keeps no line: the flat one was only there to edit.
    if (const THorizon& atOpen = fHorizonCopy->AtOpen()->Horizon; atOpen.HorizonLine().size() < THorizonEditSession::kMinPoints)
      h.SetLine(atOpen.HorizonLine());
  }
  const uint32_t diff = fStored->IsEqual(*fHorizonCopy->AtOpen());
  if ((diff & 2u) != 0)
    fStored->SetSimulParEdited();
  else if (diff != 0)
    fStored->SetObjectEdited();
  return mrOk;
}

void THorizonForm::Refresh() {
  if (!fSession) return;
  THorizonEditSession& s = *fSession;
  const bool dragging = fPlot && fPlot->ButtonDown;
  // A delete asked by button lasts until the next click on the diagram, or until anything else is shown.
  if (fDeleteMode) EndDeleteMode();
  s.SetFirstRow(s.FirstRow());
  for (int i = 1; i <= kHfRows; ++i) {
    const int k = s.PointOfRow(i);
    fNo[i - 1]->setVisible(k > 0);
    fAz[i - 1]->setVisible(k > 0);
    fHe[i - 1]->setVisible(k > 0);
    if (k > 0) fNo[i - 1]->setText(QStringLiteral("%1").arg(k, 2));
  }
  {
    const QSignalBlocker block(fPointsScroll);
    fPointsScroll->setVisible(s.ScrollVisible());
    fPointsScroll->setRange(1, s.ScrollMax());
    fPointsScroll->setValue(s.FirstRow());
  }
  if (!dragging && fPages->currentIndex() == 1) {
    s.Horizon().FracAlbedo = -fFracAlbedoPC / 100.0;
    fAlbedoFracV->setText(QStringLiteral("%1 %").arg(-fFracAlbedoPC));
    const double tilt = fOrientSet ? fOrient.InstTilt : 0.0, azim = fOrientSet ? fOrient.InstAzim : 0.0;
    const THorizonEditSession::TFactors f = s.Factors(tilt, azim);
    fFactH->setText(QString::fromStdString(ReStr(f.Horizontal, 0, 2)));
    fFactPD->setText(QString::fromStdString(ReStr(f.PlaneDiffuse, 0, 2)));
    fFactPA->setText(QString::fromStdString(ReStr(f.PlaneAlbedo, 0, 2)));
  }
  const bool plane = fOrientSet && fOrient.InstTilt > 1e-9;
  fPlaneHead->setVisible(plane);
  SetRowVisible(fFactPD, plane);
  SetRowVisible(fFactPA, plane);
  SetControlsVisible({fAlbedoFracLabel, fAlbedoTrack, fAlbedoFracV, fAlbedoHelpBtn}, plane);
  SetControlsVisible({fClear, fHelpBtn}, ClearButton);
  SetControlsVisible({fInsertBtn, fDeleteBtn}, !ClearButton);
  fDeleteBtn->setEnabled(s.CanDelete());
  TransferController().StoreVariables();
  fView->update();
}

void THorizonForm::OnPointsScroll(int aValue) {
  if (TransferController().RestoreVariables() != 0) return;
  fSession->SetFirstRow(aValue);
  Refresh();
}

void THorizonForm::OnAzimuthScroll(int aValue) {
  if (TransferController().RestoreVariables() != 0) return;
  double low = 0, up = 0;
  THorizonEditSession::AzimuthWindow(aValue, fSite->Latitude, low, up);
  fPlot->AzimWindowStart = fSite->Latitude > 0 ? low : up;
  Refresh();
}

bool THorizonForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  // The wheel over the list moves it by one point.
  if (aEvent->type() == QEvent::Wheel && fSession && fSession->ScrollVisible()) {
    const auto* wheel = static_cast<QWheelEvent*>(aEvent);
    const int step = wheel->angleDelta().y() < 0 ? 1 : -1;
    // A fast wheel sends bursts of notches: one point per pause, so the list does not run away.
    if (fWheelTimer->isActive()) return true;
    fWheelTimer->start();
    if (TransferController().RestoreVariables() == 0) {
      fSession->SetFirstRow(fSession->FirstRow() + step);
      Refresh();
    }
    return true;
  }
  return TFormAnc::eventFilter(aWatched, aEvent);
}

void THorizonForm::UpdateMouseLabel(const QPoint& aAt) {
  if (!fPlot || fPlot->LastMouseLabel.empty()) {
    fMouseLabel->hide();
    return;
  }
  QString text;
  for (const std::string& l : fPlot->LastMouseLabel)
    text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(l);
  fMouseLabel->setText(text);
  // 90 x 35 pixels, grown when its text needs more: a longer translation or a larger font would be cut.
  const QSize fit = fMouseLabel->sizeHint();
  fMouseLabel->resize(std::max(90, fit.width()), std::max(35, fit.height()));
  fMouseLabel->move(aAt + QPoint(4, 4));
  fMouseLabel->show();
}

void THorizonForm::OnPlotPress(QMouseEvent* aEvent) {
  if (!fPlot || !(fPlot->OptionsPlot & TAzimuthHeightPlot::kOptHorizonEdit)) return;
  if (TransferController().RestoreVariables() != 0) return;
  const QPoint at = aEvent->position().toPoint();
  // The point under the pointer, if any, as the diagram picks it.
  int near = fPlot->HorizonPointAt(at.x(), at.y());
  if (aEvent->button() == Qt::LeftButton && fDeleteMode) {
    // The click after Delete: the point under it goes, while the line keeps 3 points.
    if (near > 0) fSession->DeletePoint(near);
    EndDeleteMode();
    Refresh();
    return;
  }
  if (aEvent->button() == Qt::LeftButton && fInsertMode) {
    fInsertMode = false;
    fView->unsetCursor();
    double az = 0, h = 0;
    if (!fPlot->SunPosOfPixel(at.x(), at.y(), az, h)) {
      Refresh();
      return;
    }
    near = fSession->InsertPoint(az, h);
  } else if (aEvent->button() == Qt::RightButton) {
    if (near > 0) {
      // On a point: deleted, while the line keeps 3 points.
      fSession->DeletePoint(near);
      Refresh();
      return;
    }
    double az = 0, h = 0;
    if (!fPlot->SunPosOfPixel(at.x(), at.y(), az, h)) return;
    near = fSession->InsertPoint(az, h);
  }
  if (near == 0) return;
  // The diagram grabs the point under the pointer and follows it from here.
  fPlot->OnButtonDown(at.x(), at.y());
  if (fPlot->NoPointDrag != near) {
    // A point just inserted below the axis stands on it, farther than the pick from the pointer: the drag starts
    // on it all the same.
    fPlot->NoPointDrag = near;
    fPlot->ButtonDown = true;
    fPlot->OnMouseMoveHAPlot(at.x(), at.y());
  }
  if (fPlot->SiteModified) fStored->SetModifBit(kModifInactive);
  fSession->ShowPoint(fPlot->NoPointDrag);
  UpdateMouseLabel(at);
  Refresh();
}

void THorizonForm::OnPlotMove(QMouseEvent* aEvent) {
  if (!fPlot || !fPlot->ButtonDown) return;
  const QPoint at = aEvent->position().toPoint();
  fPlot->OnMouseMoveHAPlot(at.x(), at.y());
  // The dragged line belongs to the stored horizon this dialog edits (the site is only read here): that object is
  // the one flagged, with bit 1 of its word; its edited state comes at OK from the comparison with the horizon
  // as it was opened.
  if (fPlot->SiteModified) fStored->SetModifBit(kModifInactive);
  fSession->ShowPoint(fPlot->NoPointDrag);
  UpdateMouseLabel(at);
  Refresh();
}

void THorizonForm::OnPlotRelease(QMouseEvent*) {
  if (!fPlot || !fPlot->ButtonDown) return;
  // The diagram ends the drag and marks its horizon for recalculation.
  fPlot->OnButtonUp();
  fPlot->LastMouseLabel.clear();
  fMouseLabel->hide();
  Refresh();
}

void THorizonForm::OnClear() {
  if (!AskYesNo(UiText("DoYouWantClearHorizon", toCapital))) return;
  fSession->Clear();
  Refresh();
}

void THorizonForm::OnInsertButton() {
  if (fInsertMess && !AskOkCancel(UiText("InsertingNewPoint"),
                                  UiText("PleaseClickPointInsert") + QStringLiteral("\n\n") + UiText("YouCanCreatePoint")))
    return;
  if (TransferController().RestoreVariables() != 0) return;
  fInsertMess = false;
  fInsertMode = true;
  fView->setCursor(Qt::PointingHandCursor);
  Refresh();
}

void THorizonForm::OnDeleteButton() {
  if (!fSession->CanDelete()) return;
  if (fDeleteMess && !AskOkCancel(UiText("DeletingAPoint"), UiText("PleaseClickPointDelete") + QStringLiteral("\n\n") +
                                                                UiText("YouCanClickPointRightButton")))
    return;
  fDeleteMess = false;
  fDeleteMode = true;
  fView->setCursor(Qt::PointingHandCursor);
}

void THorizonForm::EndDeleteMode() {
  fDeleteMode = false;
  fView->unsetCursor();
}

void THorizonForm::OnHelpPressed() {
  // An example line with the diagram's help texts, in place of the user's line, which is not touched.
  std::vector<THorizonPoint> points;
  for (const auto& p : kHfExample) points.push_back({p[0] * kRadPerDeg, p[1] * kRadPerDeg});  // the file's degree
  fExample = std::make_unique<THorizon>();
  fExample->Latitude = fSession->Horizon().Latitude;
  fExample->SetLine(std::move(points));
  fPlot->SetHorizon(fExample.get());
  fPlot->OptionsPlot |= TAzimuthHeightPlot::kOptHorizonFromArray;
  fHelpHeld = true;
  fHelpTimer->start();
  fView->update();
}

void THorizonForm::OnHelpReleased() {
  fHelpHeld = false;
  if (!fHelpTimer->isActive()) EndHelpExample();
}

void THorizonForm::OnHelpTimer() {
  fHelpTimer->stop();
  if (!fHelpHeld) EndHelpExample();
}

void THorizonForm::EndHelpExample() {
  if (!fExample) return;
  fPlot->SetHorizon(&fStored->Horizon);
  fPlot->OptionsPlot &= ~TAzimuthHeightPlot::kOptHorizonFromArray;
  fExample.reset();
  fView->update();
}

void THorizonForm::OnOrientChosen() {
  if (fPlane == nullptr || !fPlane->IsMultiOrient() || fNoOrientAff < 1) return;
  TOrientParams orient;
  fPlane->ToOrientParams(fNoOrientAff, orient);
  SetOrient(orient);
}

void THorizonForm::OnImport() {
  if (TransferController().RestoreVariables() != 0) return;
  TStoredHorizon temporary;
  // The import shows the description to keep or change: the horizon read keeps it unless the user retypes it.
  temporary.Comment = fStored->Comment;
  temporary.SetCoordinates(*fSite);
  temporary.Horizon.SetLine(fSession->Horizon().HorizonLine());
  if (RunImport(temporary) == mrCancel) return;
  const double lat = fSession->Horizon().Latitude;
  fStored->CopyInst(temporary);
  fStored->Horizon.Latitude = lat;
  // A line read with fewer than 3 points gets the flat line to edit from.
  fSession = std::make_unique<THorizonEditSession>(fStored->Horizon);
  fPlot->SetHorizon(&fStored->Horizon);
  Refresh();
}

void THorizonForm::OnExport() {
  if (TransferController().RestoreVariables() != 0) return;
  if (fStored->NomF.empty()) {
    // The site's comment up to its first digit, 50 characters at most; its name for a site without comment (a
    // site imported from coordinates has none).
    std::string base;
    for (char ch : !fSite->Comment.empty() ? fSite->Comment : fSite->SiteName) {
      if ((ch >= '0' && ch <= '9') || base.size() >= 50) break;
      base += ch;
    }
    if (base.empty()) base = "Horizon";
    fStored->NomF = NomFichValide(base, false, false) + ObjPVTypeExt(pvHorizon, true);
  }
  const uint32_t modif = fStored->GetModifVal();
  RunExport(*fStored);
  fStored->SetModifVal(modif);
  fStored->SetModifBit(kModifInactive);
  Refresh();
}

void THorizonForm::OnPrint() {
  if (TransferController().RestoreVariables() != 0) return;
  TPrint print("Horizon");
  // The horizon printed with the dialog's plane: its factors on that plane and the plane's limit in its graph.
  const std::unique_ptr<IPrintable> horizon = HorizonPrint(fStored->Horizon, fOrient, fSite);
  print.SetPrintObject(horizon.get());
  try {
    RunPreview(print);
  } catch (const std::exception& e) {
    // Reported and logged, not raised again: thrown out of the button's handler it would end the program, and
    // the dialog stays as it was.
    const std::string text = std::string("PrintPreviewForm: ") + e.what();
    WriteLogMsg(text, "THorizonForm", "OnClickPrint", ltErr);
    Tell(QString::fromStdString(text));
  }
}

}  // namespace tarvik::ui
