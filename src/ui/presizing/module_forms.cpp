#include "ui/presizing/module_forms.h"

#include <cmath>

#include <QFileInfo>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QSlider>
#include <QVBoxLayout>

#include "plot/presizing/module_plot.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/gridsystem/system_schema_form.h"
#include "ui/framework/orientation_views.h"
#include "util/core/log.h"
#include "util/text/number_format.h"
#include "util/text/units.h"

namespace tarvik::ui {

// ---- the custom module ----

TDimensCustomModForm::TDimensCustomModForm(QWidget* aParent)
    : TFormAnc(aParent, QStringLiteral("DimensCustomModForm")), fPlot(std::make_unique<TModulePlot>(&fSpaceRatio)) {
  SetCaption(this, {"PreCustomModulesTitle", toCapital});
  fView = new TOrientDrawView(this, *fPlot);
  fView->setObjectName(QStringLiteral("Image"));
  fView->setFixedSize(244, 362);
  auto* spacing = new QGroupBox(this);
  spacing->setObjectName(QStringLiteral("CellSpacingGroupB"));
  SetCaption(spacing, {"CellSpacing", toCapital});
  QFont bold = spacing->font();
  bold.setBold(true);
  spacing->setFont(bold);
  auto* sv = new QVBoxLayout(spacing);
  // The value under its caption: side by side they would not leave the drawing its room in the window.
  auto* ratioRow = new QVBoxLayout;
  auto* ratioLabel = new QLabel(spacing);
  ratioLabel->setObjectName(QStringLiteral("RatioLabel"));
  SetCaption(ratioLabel, {"FillingRatio", toCapital});
  fRatioValue = new QLabel(spacing);
  fRatioValue->setObjectName(QStringLiteral("RatioVLabel"));
  ratioRow->addWidget(ratioLabel);
  ratioRow->addWidget(fRatioValue);
  sv->addLayout(ratioRow);
  auto* barRow = new QHBoxLayout;
  fTrackBar = new QSlider(Qt::Vertical, spacing);
  fTrackBar->setObjectName(QStringLiteral("TrackBar"));
  fTrackBar->setRange(0, 100);
  fTrackBar->setSingleStep(1);
  fTrackBar->setPageStep(1);
  fTrackBar->setTickInterval(10);
  fTrackBar->setTickPosition(QSlider::TicksBothSides);
  fTrackBar->setMinimumHeight(260);
  barRow->addWidget(fTrackBar);
  // The marks of 70 %, 50 % and 30 % beside the bar, at their heights.
  auto* marks = new QVBoxLayout;
  marks->addStretch(3);
  for (const char* m : {"70%", "50%", "30%"}) {
    marks->addWidget(new QLabel(QLatin1String(m), spacing));
    marks->addStretch(m[0] == '3' ? 3 : 2);
  }
  barRow->addLayout(marks);
  barRow->addStretch(1);
  sv->addLayout(barRow, 1);
  // The drawing takes the window's height; the group and the OK button stand beside it.
  auto* right = new QVBoxLayout;
  right->addWidget(spacing, 1);
  AddButtonRow(right, brOK);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(fView, 0, Qt::AlignTop);
  layout->addLayout(right, 1);
  connect(fTrackBar, &QSlider::valueChanged, this, [this] { OnChangeTrackBar(); });
  // The window's 418 x 418 taken as its client area: the frame around it is the window manager's, unknown before
  // the window is mapped.
  resize(418, 418);
}

TDimensCustomModForm::~TDimensCustomModForm() = default;

int TDimensCustomModForm::Execute(QWidget* aParent, double& bSpaceRatio) {
  TDimensCustomModForm dlg(aParent);
  dlg.fSpaceRatio = bSpaceRatio;
  const int r = dlg.TFormAnc::Execute();
  bSpaceRatio = dlg.fSpaceRatio;
  return r;
}

void TDimensCustomModForm::OnExecute() {
  const int at = static_cast<int>(std::lround(fSpaceRatio * 100));
  fTrackBar->setValue(at);
  // The bar's own change does not fire when it already stood there.
  OnChangeTrackBar();
}

void TDimensCustomModForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  if (FormReady()) OnChangeTrackBar();
}

void TDimensCustomModForm::OnChangeTrackBar() {
  if (fTrackBar->value() < 5) {
    fTrackBar->setValue(5);  // comes back here
    return;
  }
  fSpaceRatio = fTrackBar->value() / 100.0;
  fRatioValue->setText(QString::fromStdString(ReStr(fSpaceRatio * 100, 4, 0) + ' ' + TUnits::UName(uiPCent)));
  fView->Redraw();
}

// ---- the cells' help ----

namespace {

struct TCellHelp {
  const char* GroupKey;
  const char* LineKey;
  const char* Pictures[2];
};
constexpr TCellHelp kCellHelps[] = {
    {"MonocrystallineCells", "MonocrystallineCellsDetails", {"Help_mono1.bmp", "Help_mono2.bmp"}},
    {"PolycrystallineCells", "PolycrystallineCellsDetails", {"Help_poly1.bmp", "Help_poly2.bmp"}},
    {"AmorphousModules", "AmorphousModulesDetails", {"Help_amorph1.bmp", "Help_amorph2.bmp"}},
};

const TCellHelp* CellHelp(int aNoHelp) { return aNoHelp >= 1 && aNoHelp <= 3 ? &kCellHelps[aNoHelp - 1] : nullptr; }

// A picture of the images folder stretched into aImage; a missing one leaves it empty, one that does not read says
// so.
void LoadHelpPicture(TFormAnc& aForm, QLabel* aImage, const QString& aName) {
  aImage->clear();
  const QString path = TSystemSchemaForm::SchemaPicturePath(aName);
  if (path.isEmpty() || !QFileInfo::exists(path)) return;
  const QImage image = QImageReader(path).read();
  if (image.isNull()) {
    const QString text = path + QStringLiteral("\n\n") + UiText("ShdGroundImageInvalidImageFormat");
    WriteLogMsg(text.toStdString(), "THelpImagesForm", "SetTextLanguage", ltErr);
    UiMessages().Tell(&aForm, text, UiText("Error", toCapital), mtError);
    return;
  }
  aImage->setPixmap(QPixmap::fromImage(image.scaled(aImage->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

}  // namespace

THelpImagesForm::THelpImagesForm(QWidget* aParentForm, int aNoHelp)
    : TFormAnc(aParentForm, QStringLiteral("HelpImagesForm")), fNoHelp(aNoHelp) {
  // A window of its own, over the page (not a part of it).
  setWindowFlag(Qt::Window);
  TrackNavigation = false;
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("GroupBox1"));
  fGroup = group;
  auto* gv = new QVBoxLayout(group);
  auto* pictures = new QHBoxLayout;
  fImage1 = new QLabel(group);
  fImage1->setObjectName(QStringLiteral("Image1"));
  fImage2 = new QLabel(group);
  fImage2->setObjectName(QStringLiteral("Image2"));
  for (QLabel* l : {fImage1, fImage2}) {
    l->setFixedSize(259, 243);
    pictures->addWidget(l);
  }
  gv->addLayout(pictures);
  fHelpLine = new QLabel(group);
  fHelpLine->setObjectName(QStringLiteral("HelpLabel"));
  fHelpLine->setAlignment(Qt::AlignCenter);
  fHelpLine->setWordWrap(true);
  fHelpLine->setFixedWidth(450);
  // Room for the line's wrapping in a longer language.
  fHelpLine->setMinimumHeight(3 * fHelpLine->fontMetrics().lineSpacing());
  gv->addWidget(fHelpLine, 0, Qt::AlignHCenter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  // The window takes the size its line of text needs, whatever its length in the language.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString THelpImagesForm::PictureName(int aNoHelp, int aWhich) {
  const TCellHelp* h = CellHelp(aNoHelp);
  return h != nullptr && (aWhich == 1 || aWhich == 2) ? QLatin1String(h->Pictures[aWhich - 1]) : QString();
}

void THelpImagesForm::OnExecute() {
  adjustSize();
  // Centred over the window that holds the pictures: that many pixels right of and below its corner.
  if (QWidget* p = parentWidget()) {
    PosX = (width() - p->window()->width()) / 2;
    PosY = (height() - p->window()->height()) / 2;
  }
}

void THelpImagesForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  SetCaption(this, {"CellsHelp", toCapital});
  const TCellHelp* h = CellHelp(fNoHelp);
  if (h == nullptr) return;
  SetCaption(fGroup, {h->GroupKey, toCapital});
  SetCaption(fHelpLine, {h->LineKey});
  LoadHelpPicture(*this, fImage1, QLatin1String(h->Pictures[0]));
  LoadHelpPicture(*this, fImage2, QLatin1String(h->Pictures[1]));
}

}  // namespace tarvik::ui
