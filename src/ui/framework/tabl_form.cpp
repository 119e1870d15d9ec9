/*
 * Shows one table in a modal window and offers its printing and export. Execute first calls
 * PrepareShow, which makes sure there is a print document, hands Tableau to the view and sizes the
 * window, and then runs the dialog. Scroll bars and month buttons write to the table and end in
 * Repaint, which copies the table's scroll state back to the controls, so the table is the
 * reference for both. The document, its printable objects and the list of printed tables are
 * filled and cleared together. Tables are held by raw pointer and must outlive their use here.
 */
#include "ui/framework/tabl_form.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "plot/qt/qpainter_canvas.h"
#include "plot/qt/table_picture.h"
#include "plot/tables/table_canvas.h"
#include "report/document/print.h"
#include "report/document/table_print.h"
#include "ui/framework/plot_form.h"
#include "ui/framework/print_preview.h"
#include "ui/framework/tabl_view.h"
#include "ui/framework/tabl_write_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/log.h"
#include "util/core/ui_bridge.h"
#include "util/text/string_utils.h"
#include "util/tables/cell_table.h"

namespace tarvik::ui {


namespace {

// Not an owner: the destructor resets it when the form it points to goes, so SharedTablForm does
// not hand out a deleted window.
TTablForm* gSharedTablForm = nullptr;

// The window is named by the table's first title only, as the table wrote it; a title of blanks leaves it unnamed.
QString TableCaption(const TTableau* aTable) {
  if (aTable == nullptr || TrimSpaces(aTable->TitTab1).empty()) return {};
  return QString::fromStdString(aTable->TitTab1);
}

QImage TablFormImage(const TPlotImage& aImage) {
  // A QImage with a zero side is null, so each side is at least 1.
  QImage image(std::max(aImage.Width, 1), std::max(aImage.Height, 1), QImage::Format_RGB32);
  for (int y = 0; y < aImage.Height; ++y)
    for (int x = 0; x < aImage.Width; ++x) {
      // Pixels are stored row by row with red in the lowest byte: 0x00102030 gives red 48, green
      // 32 and blue 16.
      const TPlotColor c = aImage.Pixels[static_cast<size_t>(y) * static_cast<size_t>(aImage.Width) + x];
      image.setPixel(x, y, qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                static_cast<int>((c >> 16) & 0xFF)));
    }
  return image;
}

}  // namespace

TTablForm::TTablForm(QWidget* aParent, const QString& aPrefsName) : TFormAnc(aParent, aPrefsName) {
  setObjectName(QStringLiteral("TablForm"));
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
  PreviewRunner = [this](TPrint& aPrint) { ShowPrintPreview(this, aPrint, nullptr); };
  TablMenu = new QMenuBar(this);
  // The menu stays inside the window, also on a desktop with a global menu bar.
  TablMenu->setNativeMenuBar(false);
  const auto item = [this](QWidget* aMenu, const char* aName, std::function<void()> aSlot) {
    return AddFormMenuItem(this, aMenu, aName, std::move(aSlot));
  };
  CloseMenu = item(TablMenu, "CloseMenu", [this] { OnCloseTab(); });
  AbortMenu = item(TablMenu, "AbortMenu", [] {});
  AbortMenu->setEnabled(false);
  PrintMenu = item(TablMenu, "PrintMenu", [this] {
    // OnClickPrint passes a preview failure on, and an exception must not travel through Qt's
    // signal delivery, so it ends here as a message.
    try {
      OnClickPrint();
    } catch (const std::exception& e) {
      Tell(UiText("Error"), QString::fromStdString(e.what()));
    }
  });
  ExportMenu = TablMenu->addMenu(QString());
  ExportMenu->setObjectName(QStringLiteral("ExportMenu"));
  CopyClipBoardMenu = item(ExportMenu, "CopyClipBoardMenu", [this] { OnClickCopyClipboard(); });
  CopyClipbImageMenu = item(ExportMenu, "CopyClipbImageMenu", [this] { OnClickCopyClipbImage(); });
  CopyFileMenu = item(ExportMenu, "CopyFileMenu", [this] { OnClickCopyToFile(); });
  Help1 = item(TablMenu, "Help1", [this] { OnClickHelp(); });

  fView = new TTablView(this);
  // A table may write its first title while it paints (the shading factor table names its orientation there):
  // the window takes the title after each paint, and keeps its caption while the title is blank.
  fView->OnPainted = [this] {
    if (const QString title = TableCaption(Tableau); !title.isEmpty() && title != windowTitle()) setWindowTitle(title);
  };
  ScrollBarF = new QScrollBar(Qt::Vertical, this);
  ScrollBarF->setObjectName(QStringLiteral("ScrollBarF"));
  HScrollBarF = new QScrollBar(Qt::Horizontal, this);
  HScrollBarF->setObjectName(QStringLiteral("HScrollBarF"));
  PrecMonthButton = new QToolButton(this);
  PrecMonthButton->setObjectName(QStringLiteral("PrecMonthButton"));
  NextMonthButton = new QToolButton(this);
  NextMonthButton->setObjectName(QStringLiteral("NextMonthButton"));
  connect(ScrollBarF, &QScrollBar::valueChanged, this, [this](int aValue) {
    if (Tableau == nullptr || !Tableau->ScrollBar.Attached) return;
    // The position is stored before the table is told of the change. Repaint then reads it back,
    // so a position the table has altered in its handler also moves the bar.
    Tableau->ScrollBar.Position = aValue;
    Tableau->OnChangeScrollBar();
    Repaint();
  });
  connect(HScrollBarF, &QScrollBar::valueChanged, this, [this](int aValue) {
    if (Tableau == nullptr || !Tableau->HScrollBar.Attached) return;
    Tableau->HScrollBar.Position = aValue;
    Tableau->OnChangeHScrollBar();
    Repaint();
  });
  connect(PrecMonthButton, &QToolButton::clicked, this, [this] {
    if (Tableau == nullptr) return;
    Tableau->OnClickPrecMonth();
    Repaint();
  });
  connect(NextMonthButton, &QToolButton::clicked, this, [this] {
    if (Tableau == nullptr) return;
    Tableau->OnClickNextMonth();
    Repaint();
  });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setMenuBar(TablMenu);
  fMonths = new QHBoxLayout;
  fMonths->addStretch();
  fMonths->addWidget(PrecMonthButton);
  fMonths->addWidget(NextMonthButton);
  layout->addLayout(fMonths);
  auto* grid = new QGridLayout;
  grid->addWidget(fView, 0, 0);
  grid->addWidget(ScrollBarF, 0, 1);
  grid->addWidget(HScrollBarF, 1, 0);
  grid->setRowStretch(0, 1);
  grid->setColumnStretch(0, 1);
  layout->addLayout(grid, 1);
  // Hidden until SyncScrollBars finds a table that asks for them.
  SetControlsVisible({ScrollBarF, HScrollBarF, PrecMonthButton, NextMonthButton}, false);
  resize(640, 480 + TablMenu->sizeHint().height());
}

TTablForm::~TTablForm() {
  if (gSharedTablForm == this) gSharedTablForm = nullptr;
}

QWidget* TTablForm::TableSurface() const { return fView; }

TPrint& TTablForm::InitPrint(const std::string& aFileName, const std::string& aDocumentTitle) {
  ClearPrint();
  // The previous document is already gone here, so a reference returned by an earlier InitPrint is
  // no longer valid.
  fPrint = std::make_unique<TPrint>(aFileName.empty() ? std::string("Table") : aFileName, aDocumentTitle);
  return *fPrint;
}

void TTablForm::AddTablePrint(TTableau& aTable, const TPrintOptions& aOptions, TTablePrint::TLayout aLayout) {
  if (!fPrint) InitPrint();
  // Held through a pointer, the printable object keeps its address when the vector grows, and the
  // document can go on using it.
  fTablePrints.push_back(std::make_unique<TTablePrint>(aTable, std::move(aLayout)));
  fPrintedTables.push_back(&aTable);
  fPrint->AddPrintObject(fTablePrints.back().get(), aOptions);
}

void TTablForm::ClearPrint() {
  // The document goes first, because it was given raw pointers to the objects in fTablePrints.
  fPrint.reset();
  fTablePrints.clear();
  fPrintedTables.clear();
}

void TTablForm::PrepareShow() {
  // A document made by the caller is left as it is: a table not added to it is shown but not
  // printed.
  if (!fPrint) {
    InitPrint();
    if (Tableau != nullptr) AddTablePrint(*Tableau);
  }
  // Every use lays the window out for its table.
  AbortMenu->setEnabled(false);
  AbortMenu->setVisible(false);
  setWindowTitle(QString());  // until the table's first title names it (after its paint)
  fView->Table = Tableau;
  // The bars and buttons take room from the view, so their visibility is settled before the view
  // is measured.
  SyncScrollBars();
  // The standard plot and table window size: the table's surface 640 x 480.
  if (layout() != nullptr) layout()->activate();
  // The window grows by what the view lacks: a 700 wide window whose view has 620 becomes 700 +
  // 640 - 620 = 720.
  resize(width() + 640 - fView->width(), height() + 480 - fView->height());
  if (Tableau != nullptr) {
    // The standard size is set before the frames are set up and read back afterwards: a resulting
    // width of 800 is taken as it is, while 500 still gets 640.
    Tableau->WClient = 640;
    Tableau->HClient = 480;
    Tableau->SetupCadres(7);
    // A table larger than the standard size gets the room it asks for.
    const int w = std::max(640, Tableau->WClient), h = std::max(480, Tableau->HClient);
    resize(width() + w - fView->width(), height() + h - fView->height());
  }
  Repaint();
}

int TTablForm::Execute(QWidget* aParentForm, bool aAutosetNomFTab) {
  AutosetNomFTab = aAutosetNomFTab;
  PrepareShow();

  QWidget* owner = parentWidget();
  const bool reparent = aParentForm != nullptr && aParentForm != owner;
  // The one-argument setParent would reset the window flags and embed the form in its parent, so
  // the current flags are passed along.
  if (reparent) setParent(aParentForm, windowFlags());
  int result = mrCancel;
  try {
    result = TFormAnc::Execute();
  } catch (...) {
    // The owner is restored on failure too; otherwise the form would stay a child of aParentForm
    // and be deleted with it.
    if (reparent) setParent(owner, windowFlags());
    ClearPrint();
    throw;
  }
  if (reparent) setParent(owner, windowFlags());
  ClearPrint();
  ShowMonthButtons = false;
  // The caller may free the table once this returns, so the view lets go of it. Tableau itself is
  // left for the caller to clear.
  fView->Table = nullptr;
  return result;
}

void TTablForm::SyncScrollBars() {
  const TTableau* t = Tableau;
  const auto sync = [](QScrollBar* aBar, const TTableScrollBar* aModel) {
    aBar->setVisible(aModel != nullptr && aModel->Attached);
    if (aModel == nullptr || !aModel->Attached) return;
    // Without the blocker, setRange and setValue could emit valueChanged, whose slot writes to the
    // table and calls Repaint, which leads back here.
    const QSignalBlocker block(aBar);
    // The range comes before the value because QScrollBar clamps to its current range: with an old
    // maximum of 5, a position of 11 would end at 5.
    aBar->setRange(aModel->Min, aModel->Max);
    aBar->setSingleStep(aModel->SmallChange);
    aBar->setPageStep(aModel->LargeChange);
    aBar->setValue(aModel->Position);
  };
  sync(ScrollBarF, t ? &t->ScrollBar : nullptr);
  sync(HScrollBarF, t ? &t->HScrollBar : nullptr);
  // Either the caller or the table itself can ask for the buttons; the spacing below follows the
  // table's own request alone.
  const bool months = t != nullptr && (ShowMonthButtons || t->MonthButtons.Attached);
  PrecMonthButton->setVisible(months);
  NextMonthButton->setVisible(months);
  // The spacing a table asks for; the style's for the next table that asks none.
  const bool own = t != nullptr && t->MonthButtons.Attached;
  fMonths->setSpacing(own ? t->MonthButtons.EspX : -1);
  fMonths->setContentsMargins(0, 0, 0, own ? t->MonthButtons.EspY : 0);
}

void TTablForm::Repaint() {
  // The caption follows the paint (fView->OnPainted).
  SyncScrollBars();
  fView->update();
}

void TTablForm::resizeEvent(QResizeEvent* aEvent) {
  TFormAnc::resizeEvent(aEvent);
  fView->update();
}

void TTablForm::OnExecute() {}

void TTablForm::OnCloseTab() { done(mrOk); }

void TTablForm::OnClickPrint() {
  // Execute leaves no document behind, so a print asked for outside it builds one from the current
  // table.
  if (!fPrint) {
    InitPrint();
    if (Tableau != nullptr) AddTablePrint(*Tableau);
  }
  // The tables go back to the screen whatever the preview did.
  const auto backToScreen = [this] {
    for (TTableau* t : fPrintedTables) t->SetTabMode(tmForm);
  };
  try {
    PreviewRunner(*fPrint);
  } catch (const std::exception& e) {
    // The tables return to screen mode before the error is reported, so a repaint while a message
    // is up does not draw them in print mode.
    backToScreen();
    ReportError(std::string("PrintPreviewForm: ") + e.what(), fPrintLogClass, fPrintLogMethod);
    Repaint();
    throw;
  }
  backToScreen();
  Repaint();
}

void TTablForm::OnClickCopyClipboard() {
  if (Tableau == nullptr || CanClose() == mrNone) return;
  // Tabs between cells let a spreadsheet split the pasted text into columns.
  Tableau->CopyToClipBoard('\t');
  Repaint();
}

void TTablForm::OnClickCopyClipbImage() {
  if (Tableau == nullptr || CanClose() == mrNone) return;
  TPlotImage image;
  // 150 pixels per inch serves when the program's settings are not loaded.
  const int dpi = InitVar ? InitVar->PixPerInchClipB : 150;
  const tErrorRec e = RenderTableImage(*Tableau, fView->width(), fView->height(), dpi, image);
  // The screen is refreshed before the error test, so it is redrawn after a failed rendering as
  // well. The clipboard keeps its content in that case.
  Repaint();
  if (e.HasFatalError()) {
    Tell(UiText("Error"), QString::fromStdString(e.EMessage));
    return;
  }
  QApplication::clipboard()->setImage(TablFormImage(image));
}

void TTablForm::OnClickCopyToFile() {
  if (Tableau == nullptr) return;
  TTablWriteForm::Execute(this, *Tableau, AutosetNomFTab);
  Repaint();
}

void TTablForm::OnClickHelp() { WHelp(0); }

void TTablForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  CloseMenu->setText(UiText("Close", toCapital));
  AbortMenu->setText(UiText("Abort", toCapital));
  PrintMenu->setText(UiText("Print", toCapital));
  ExportMenu->setTitle(UiText("Export", toCapital));
  CopyClipBoardMenu->setText(UiText("CopyToClipboard", toCapital));
  CopyClipbImageMenu->setText(UiText("CopyImageToClipboard", toCapital));
  CopyFileMenu->setText(UiText("CopyToFile", toCapital));
  Help1->setText(UiText("Help", toCapital));
  PrecMonthButton->setText(QStringLiteral("-") + UiText("Month"));
  NextMonthButton->setText(QStringLiteral("+") + UiText("Month"));
  // The table draws its texts, and writes the title the caption takes, in the language now current.
  fView->update();
}

TTablForm& SharedTablForm() {
  if (gSharedTablForm == nullptr) {
    // The static keeps a single fallback: if the shared form is later set and then destroyed, this
    // same window is used again. It is not deleted at exit, when the application object may
    // already be gone.
    static TTablForm* fallback = new TTablForm(nullptr);
    gSharedTablForm = fallback;
  }
  return *gSharedTablForm;
}

// Ownership stays with the caller. Null makes the next SharedTablForm call return to the fallback.
void SetSharedTablForm(TTablForm* aForm) { gSharedTablForm = aForm; }

}  // namespace tarvik::ui
