/*
 * Builds the partition page's widgets, ties them to one field and keeps its rectangle counts and
 * rectangle sizes in step. The constructor only creates widgets, Bind connects them to the field
 * and its values, and SetTexts fills the captions. After that the host drives a cycle: OnChanged
 * carries an edit from count to size or back, WriteDefModules stores the tick in the field, and
 * Show recomputes the counts, the scene's state and the messages. The field's DXStrMod and
 * DYStrMod hold the sizes; NStrModXDlg and NStrModYDlg are the counts derived from them for
 * display. Apply hands the partition to the scene in the chosen mode, then calls OnApplied.
 */
#include "ui/shading/fields/partition_page.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "shading/objects/shd_field.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/fields/field_form_parts.h"
#include "ui/shading/fields/fields_rules.h"
#include "util/core/error_rec.h"
#include "util/text/number_format.h"

namespace tarvik::ui {

namespace {

// These limits serve both the size edits and the clamp in Bind. Keep them shared: a clamped size
// must also be one that its edit accepts.
constexpr double kMinPartSize = 0.1;
constexpr double kMaxPartSize = 10000.0;

// The button has no parent here; it gets one when the layout holding it is added to the counts
// box.
QToolButton* Arrow(const QString& aName, Qt::ArrowType aType) {
  auto* b = new QToolButton;
  b->setObjectName(aName);
  b->setArrowType(aType);
  return b;
}

// Gives the colour as the "#rrggbb" text that Show puts into the warning label's style sheet.
QString SeverityColor(const tErrorRec& aRec) {
  const uint32_t c = GetErrorColor(aRec.ErrCode, 0xCD0000u);
  return FieldQColor(c).name();
}

}  // namespace

// fPage is created without a parent and is handed out by Page() for the host to place; the other
// widgets belong to it, directly or through their boxes. No field is known yet, so fField stays
// null until Bind, and the methods that use it return early before then.
TPartitionPage::TPartitionPage(TFormAnc& aHost, bool aPolygon) : fHost(aHost), fPolygon(aPolygon) {
  fPage = new QWidget;
  fPage->setObjectName(QStringLiteral("PartitionTab"));
  auto* v = new QVBoxLayout(fPage);

  auto* panel = new QWidget(fPage);
  panel->setObjectName(QStringLiteral("PartitionPanel"));
  auto* pv = new QGridLayout(panel);
  pv->setContentsMargins(0, 0, 0, 0);
  fTitle = new QLabel(panel);
  fTitle->setObjectName(QStringLiteral("PartTitleLabel"));
  QFont bold = fTitle->font();
  bold.setBold(true);
  fTitle->setFont(bold);
  auto* help = new QToolButton(panel);
  help->setObjectName(QStringLiteral("PartitionHelpBtn"));
  help->setText(QStringLiteral("?"));
  // This class is not a QObject, so the host serves as the connection's context. The slot captures
  // this page object, which must therefore live as long as its buttons can be clicked.
  QObject::connect(help, &QToolButton::clicked, &fHost, [this] { fHost.WHelp(kPartitionHelpTopic); });
  fInfo = new QLabel(panel);
  fInfo->setObjectName(QStringLiteral("PartInfoLabel"));
  fInfo->setWordWrap(true);
  fDefine = new QCheckBox(panel);
  fDefine->setObjectName(QStringLiteral("PartDefineCheckB"));
  pv->addWidget(fTitle, 0, 0);
  pv->addWidget(help, 0, 1, Qt::AlignRight);
  pv->addWidget(fInfo, 1, 0, 1, 2);
  pv->addWidget(fDefine, 2, 0, 1, 2);
  v->addWidget(panel);

  // The counts: the height's first, as the rectangles are usually strings laid along the rows.
  fCountsBox = new QGroupBox(fPage);
  fCountsBox->setObjectName(QStringLiteral("NumberStringsGroupB"));
  auto* cg = new QGridLayout(fCountsBox);
  // The rows get no caption of their own: the two labels below take column 0, because their words
  // change with the axis mode in SetAxisLabels.
  fNY = fHost.AddEditRow(cg, 0, {}, {}, QStringLiteral("NBRectYEdit"), 6);
  fNX = fHost.AddEditRow(cg, 1, {}, {}, QStringLiteral("NBRectXEdit"), 6);
  auto* ly = new QLabel(fCountsBox);
  ly->setObjectName(QStringLiteral("NBRectXLabel"));
  ly->setBuddy(fNY);
  ly->setWordWrap(true);
  auto* lx = new QLabel(fCountsBox);
  lx->setObjectName(QStringLiteral("NBRectYLabel"));
  lx->setBuddy(fNX);
  lx->setWordWrap(true);
  cg->addWidget(ly, 0, 0);
  cg->addWidget(lx, 1, 0);
  fNYUp = Arrow(QStringLiteral("NBRectYUpDownUp"), Qt::UpArrow);
  fNYDown = Arrow(QStringLiteral("NBRectYUpDownDown"), Qt::DownArrow);
  fNXUp = Arrow(QStringLiteral("NBRectXUpDownUp"), Qt::UpArrow);
  fNXDown = Arrow(QStringLiteral("NBRectXUpDownDown"), Qt::DownArrow);
  for (auto [row, up, down] : {std::tuple{0, fNYUp, fNYDown}, std::tuple{1, fNXUp, fNXDown}}) {
    auto* box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(up);
    box->addWidget(down);
    // Adding the box to the grid also makes the two arrows children of the counts box, so they
    // need no parent when created.
    cg->addLayout(box, row, 3);
  }
  v->addWidget(fCountsBox);

  fSizesBox = new QGroupBox(fPage);
  fSizesBox->setObjectName(QStringLiteral("StringSizeGroupB"));
  auto* sg = new QGridLayout(fSizesBox);
  fHeight = fHost.AddEditRow(sg, 0, "HeightOfTheRectangles", uim, QStringLiteral("StringHeightEdit"), 6);
  fLength = fHost.AddEditRow(sg, 1, "LengthOfTheRectangles", uim, QStringLiteral("StringLengthEdit"), 6);
  fModulesInRect = new QLabel(fSizesBox);
  fModulesInRect->setObjectName(QStringLiteral("NbModulesInRectLabel"));
  sg->addWidget(fModulesInRect, 2, 0, 1, 3);
  v->addWidget(fSizesBox);

  fApplyBox = new QGroupBox(fPage);
  fApplyBox->setObjectName(QStringLiteral("ApplyPartitionGroupB"));
  auto* ag = new QGridLayout(fApplyBox);
  fState = new QLabel(fApplyBox);
  fState->setObjectName(QStringLiteral("PartStateLabel"));
  ag->addWidget(fState, 0, 1, Qt::AlignRight);
  // The four choices exclude one another because they share the parent fApplyBox: Qt groups radio
  // buttons by parent. One moved to another parent would no longer clear the rest.
  const auto radio = [this, ag](int aRow, const char* aName) {
    auto* r = new QRadioButton(fApplyBox);
    r->setObjectName(QLatin1String(aName));
    ag->addWidget(r, aRow, 0);
    return r;
  };
  // The boxes beside the choices only show how far the scene already shares the partition.
  const auto indicator = [this, ag](int aRow, const char* aName) {
    auto* c = new QCheckBox(fApplyBox);
    c->setObjectName(QLatin1String(aName));
    // With no mouse events and no focus the user cannot change the tick, while Show can still grey
    // the box together with its choice.
    c->setAttribute(Qt::WA_TransparentForMouseEvents);
    c->setFocusPolicy(Qt::NoFocus);
    ag->addWidget(c, aRow, 1, Qt::AlignRight);
    return c;
  };
  fCancelAll = radio(1, "PartCancelRadioB");
  fSelected = radio(2, "PartSelTablesRadioB");
  fSelectedState = indicator(2, "PartSelTablesCheckB");
  fSameSize = radio(3, "PartEquivTablesRadioB");
  fSameSizeState = indicator(3, "PartEquivTablesCheckB");
  fAll = radio(4, "PartAllTablesRadioB");
  fAllState = indicator(4, "PartAllTablesCheckB");
  fApply = new QPushButton(fApplyBox);
  fApply->setObjectName(QStringLiteral("PartApplyBtn"));
  ag->addWidget(fApply, 5, 0, 1, 2, Qt::AlignRight);
  QObject::connect(fApply, &QPushButton::clicked, &fHost, [this] {
    // The scene is looked up at each click, not kept. Before Bind, or if the field's parent is no
    // TShdScene, it is null and Apply does nothing.
    TShdScene* scene = fField != nullptr ? dynamic_cast<TShdScene*>(fField->GetParentObj()) : nullptr;
    Apply(scene);
  });
  v->addWidget(fApplyBox);

  fWarningPanel = new QWidget(fPage);
  fWarningPanel->setObjectName(QStringLiteral("PartWarningPanel"));
  // Without this a plain child widget would not paint its own background, and the Window colour
  // set below would not show.
  fWarningPanel->setAutoFillBackground(true);
  QPalette pal = fWarningPanel->palette();
  pal.setColor(QPalette::Window, QColor(222, 232, 248));
  fWarningPanel->setPalette(pal);
  auto* wv = new QVBoxLayout(fWarningPanel);
  fWarning = new QLabel(fWarningPanel);
  fWarning->setObjectName(QStringLiteral("PartWarningLabel"));
  fWarning->setWordWrap(true);
  fAdvice = new QLabel(fWarningPanel);
  fAdvice->setObjectName(QStringLiteral("PartAdviceLabel"));
  fAdvice->setWordWrap(true);
  wv->addWidget(fWarning);
  wv->addWidget(fAdvice);
  fWarningPanel->hide();
  v->addWidget(fWarningPanel);
  v->addStretch();
}

// The page keeps a pointer to bField, so the field must outlive its use here. The controls are
// registered first; the values they show are set further down.
void TPartitionPage::Bind(TShdField& bField) {
  fField = &bField;
  TTransferController& c = fHost.TransferController();
  c.AddRecBoolean(kPartDefineId, DefStrModDlg, fDefine);
  // The counts start without decimals. Show later sets the format again from the current value,
  // with the same range of 1 to 100.
  c.AttachUpDown(c.AddRecReal(kPartNYId, {.NCar = 6, .NDec = 0, .Min = 1.0, .Max = 100.0}, NStrModYDlg, fNY), fNYUp,
                 fNYDown, 1.0, true);
  c.AttachUpDown(c.AddRecReal(kPartNXId, {.NCar = 6, .NDec = 0, .Min = 1.0, .Max = 100.0}, NStrModXDlg, fNX), fNXUp,
                 fNXDown, 1.0, true);
  c.AddRecReal(kPartHeightId, {.NCar = 6, .NDec = 2, .Min = kMinPartSize, .Max = kMaxPartSize}, bField.DYStrMod, fHeight);
  c.AddRecReal(kPartLengthId, {.NCar = 6, .NDec = 2, .Min = kMinPartSize, .Max = kMaxPartSize}, bField.DXStrMod, fLength);
  // The four radio buttons share PartitionMode, each standing for one value: choosing "same size"
  // makes it 3. Apply passes that number to SetPartitions and Show tests it, so the values must
  // stay in step in all three places.
  c.AddRecInt(kPartCancelAllId, 1, PartitionMode, fCancelAll);
  c.AddRecInt(kPartSelectedId, 2, PartitionMode, fSelected);
  c.AddRecInt(kPartSameSizeId, 3, PartitionMode, fSameSize);
  c.AddRecInt(kPartAllId, 4, PartitionMode, fAll);

  // Only foModules counts as a defined partition; any other mode opens the page unticked.
  DefStrModDlg = bField.DefModules == foModules;
  NStrModYDlg = NStrModXDlg = 1.0;
  if (DefStrModDlg) {
    NStrModYDlg = PartitionCount(bField.GetNTablesInPartitionYFor(bField.DYStrMod));
    NStrModXDlg = PartitionCount(bField.GetNTablesInPartitionXFor(bField.DXStrMod));
  } else {
    // This must come before the clamp below, which then limits the sizes set here: a size of 0
    // becomes 0.1, while one of 12 stays as it is.
    bField.SetNTablesInPartitionY(1.0);
    bField.SetNTablesInPartitionX(1.0);
  }
  // A field not sized yet (a new table) would get a rectangle of 0 m, which its own edit refuses: OK would then
  // stay refused over a page the user never opened. The edits' limits hold instead.
  bField.DXStrMod = std::clamp(bField.DXStrMod, kMinPartSize, kMaxPartSize);
  bField.DYStrMod = std::clamp(bField.DYStrMod, kMinPartSize, kMaxPartSize);
  fWarningPanel->hide();
  fWarning->clear();
}

// Writes the height and width wording for the two count labels, which SetAxisLabels replaces. A
// host using the axis wording has to call SetAxisLabels again after this.
void TPartitionPage::SetTexts() {
  fTitle->setText(UiText("ElectricalShadingsCalculation"));
  QString info = UiText("DefPartitionInStrings") + QLatin1Char(' ') + UiText("ShouldDefineRectanglesStrings");
  if (fPolygon) info += QLatin1Char(' ') + UiText("PolygonalPVShdElecPartition");
  fInfo->setText(info);
  fDefine->setText(UiText("DefinePartition"));
  fCountsBox->setTitle(UiText("NumberOfRectangleStrings"));
  // The label is found by its object name, and a name that no longer matches is passed over
  // silently, leaving the label without text.
  if (auto* l = fPage->findChild<QLabel*>(QStringLiteral("NBRectXLabel")))
    l->setText(UiText("NbRectanglesInHeight") + QStringLiteral(" (Y)"));
  if (auto* l = fPage->findChild<QLabel*>(QStringLiteral("NBRectYLabel")))
    l->setText(UiText("NbRectanglesInWidth") + QStringLiteral(" (X)"));
  fSizesBox->setTitle(UiText("PartitionSizes"));
  fApplyBox->setTitle(UiText("ApplyThePartitionTo"));
  fCancelAll->setText(UiText("CancelAllPartitions"));
  fSelected->setText(UiText("TheSelectionOfTables"));
  fSameSize->setText(UiText("AllTablesOfSameSize"));
  fAll->setText(UiText("AllTablesOfTheScene"));
  fState->setText(UiText("State", toCapital));
  fApply->setText(UiText("Apply", toCapital));
}

void TPartitionPage::SetAxisLabels(bool aYAlongLength) {
  const auto set = [](QLabel* aLabel, const QString& aText) {
    if (aLabel != nullptr) aLabel->setText(aText);
  };
  set(fPage->findChild<QLabel*>(QStringLiteral("NBRectXLabel")),
      UiText(aYAlongLength ? "NbRectanglesInLength" : "NbRectanglesInHeight") + QStringLiteral(" (Y)"));
  set(fPage->findChild<QLabel*>(QStringLiteral("NBRectYLabel")),
      UiText(aYAlongLength ? "NbRectanglesInWidth" : "NbRectanglesInLength") + QStringLiteral(" (X)"));
  set(fHost.RowCaption(fHeight), UiText(aYAlongLength ? "LengthOfTheRectangles" : "HeightOfTheRectangles"));
  set(fHost.RowCaption(fLength), UiText(aYAlongLength ? "WidthOfTheRectangles" : "LengthOfTheRectangles"));
}

// Before Bind this does nothing. Afterwards an unticked box writes foLinear, whatever mode the
// field had before.
void TPartitionPage::WriteDefModules() {
  if (fField != nullptr) fField->DefModules = DefStrModDlg ? foModules : foLinear;
}

// Works from DefStrModDlg and the field's sizes, so the edits must have been taken over by
// OnChanged first; otherwise the counts computed here would replace a count just typed.
void TPartitionPage::Show(TShdScene* aScene) {
  if (fField == nullptr) return;
  TShdField& f = *fField;
  TTransferController& c = fHost.TransferController();
  const bool on = DefStrModDlg;
  // fDefine is left out so that the partition can be ticked on again. The "selection" choice and
  // its box are left out too, as they have a stricter condition just below.
  TFormAnc::SetControlsEnabled({fCountsBox, fSizesBox, fApplyBox, fState, fCancelAll, fSameSize, fSameSizeState, fAll,
                                fAllState, fApply},
                               on);
  // Giving the partition to "the selection" means something only with other fields selected beside this one.
  const bool selection = on && aScene != nullptr && aScene->NSelectedFields() > 1;
  fSelected->setEnabled(selection);
  fSelectedState->setEnabled(selection);

  if (aScene != nullptr) {
    int n = 0, first = 0;
    // The state comes back as bits. Bit 2 is read for the selection and for the same size, bit 3
    // for the whole scene: a result of 4 ticks either of the first two boxes, and 8 ticks the
    // last.
    fSelectedState->setChecked((aScene->GetPartitionState(2, &f, n, first) >> 2) & 1);
    fSameSizeState->setChecked((aScene->GetPartitionState(3, &f, n, first) >> 2) & 1);
    fAllState->setChecked((aScene->GetPartitionState(1, &f, n, first) >> 3) & 1);
  } else {
    for (QCheckBox* b : {fSelectedState, fSameSizeState, fAllState}) b->setChecked(false);
  }

  // Stays empty when the partition is off or there is no scene.
  tErrorRec r;
  if (on) {
    NStrModYDlg = PartitionCount(f.GetNTablesInPartitionYFor(f.DYStrMod));
    NStrModXDlg = PartitionCount(f.GetNTablesInPartitionXFor(f.DXStrMod));
    // The decimals follow the count just computed, so each edit's format has to be set again at
    // every refresh.
    for (auto [id, n] : {std::pair{kPartNYId, NStrModYDlg}, std::pair{kPartNXId, NStrModXDlg}})
      if (auto* e = dynamic_cast<TTransferControlEdit*>(c.GetTransferControl(id)))
        e->SetParams(6, PartitionCountDecimals(n), 1.0, 100.0, 1.0);
    if (aScene != nullptr) r = aScene->VerifPartitionInStrings(eoDialog, &f);
  }
  // The rectangle's check gives way to how far the scene is partitioned, unless it warns.
  if (r.HasNoErrorOrWarning() && aScene != nullptr) {
    // In modes 2 and 3 the record is emptied, so no message about the scene appears while one of
    // these choices is picked.
    r = PartitionMode == 2 || PartitionMode == 3 ? tErrorRec{} : aScene->VerifPartitionInStrings(eoParam1, &f);
  }
  fModulesInRect->setText(UiText("IeAbout") + QLatin1Char(' ') + FieldQ(ReStr(f.NTablesInPartition(), 0, 0)) +
                          QLatin1Char(' ') + UiText("ModulesPerRectangle"));
  QWidget* sender = c.ActualSender();
  const bool radio = sender == fCancelAll || sender == fSelected || sender == fSameSize || sender == fAll;
  // The advice shows only while one of the four choices is the last control used. It is set before
  // the panel's visibility, which depends on its text.
  fAdvice->setText(radio ? UiText("PressApplyButtonForExecution") : QString());
  fWarningPanel->setVisible(r.NotEmpty() || !fAdvice->text().isEmpty());
  fWarning->setText(r.NotEmpty() ? FieldQ(r.EMessage) : QString());
  fWarning->setStyleSheet(QStringLiteral("color: %1").arg(SeverityColor(r)));
}

// The size edits are bound to the field, so DYStrMod and DXStrMod already hold what was typed.
// Counts are handled first: if a count and its size both changed, the size set by the count wins,
// and the count is then worked out again from it.
void TPartitionPage::OnChanged() {
  if (fField == nullptr) return;
  TShdField& f = *fField;
  if (fHost.ControlIDChanged(kPartNYId)) f.SetNTablesInPartitionY(NStrModYDlg);
  if (fHost.ControlIDChanged(kPartNXId)) f.SetNTablesInPartitionX(NStrModXDlg);
  if (fHost.ControlIDChanged(kPartHeightId)) NStrModYDlg = PartitionCount(f.GetNTablesInPartitionYFor(f.DYStrMod));
  if (fHost.ControlIDChanged(kPartLengthId)) NStrModXDlg = PartitionCount(f.GetNTablesInPartitionXFor(f.DXStrMod));
}

void TPartitionPage::Apply(TShdScene* aScene) {
  // PartitionMode is 0 until a choice is made; 1 to 4 are the values bound to the radio buttons.
  if (fField == nullptr || aScene == nullptr || PartitionMode < 1 || PartitionMode > 4) return;
  aScene->SetPartitions(PartitionMode, *fField);
  // The tick is read back from the field because the refresh that follows starts with
  // WriteDefModules, which would otherwise overwrite the mode SetPartitions left there with the
  // old tick.
  DefStrModDlg = fField->DefModules == foModules;
  // The button is what the user pressed last: the advice to press it goes.
  fHost.TransferController().SetActualSender(fApply);
  // The callback is optional, and calling an empty std::function would throw.
  if (OnApplied) OnApplied();
}

}  // namespace tarvik::ui
