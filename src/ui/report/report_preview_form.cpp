#include "ui/report/report_preview_form.h"

#include "base/environment/init_var.h"
#include "base/objects/contact.h"
#include "base/objects/user_contact.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QInputDialog>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTransform>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>

#include "base/environment/env_manager.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "shading/scene/shd_scene.h"
#include "report/document/print.h"
#include "report/pdf/report_pdf.h"
#include "util/files/file_ops.h"
#include "base/environment/analytics.h"
#include "base/environment/init_var.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/help_window.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/screen_fit.h"
#include "ui/framework/window_openers.h"
#include "ui/report/report_options_form.h"
#include "ui/report/report_output.h"
#include "ui/session/variant_selection_rules.h"
#include "base/objects/obj_pv_types.h"
#include "util/core/runtime_env.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/files/file_utils.h"

namespace tarvik {

namespace {

void PreviewBookmarksOf(const QPdfBookmarkModel& aModel, const QModelIndex& aParent, TPreviewDocument& bDoc) {
  for (int r = 0; r < aModel.rowCount(aParent); ++r) {
    const QModelIndex i = aModel.index(r, 0, aParent);
    TPdfBookmark b;
    b.Title = aModel.data(i, static_cast<int>(QPdfBookmarkModel::Role::Title)).toString().toStdString();
    b.PageNumber = aModel.data(i, static_cast<int>(QPdfBookmarkModel::Role::Page)).toInt() + 1;
    bDoc.Bookmarks.push_back(std::move(b));
    PreviewBookmarksOf(aModel, i, bDoc);
  }
}

// Page aPage (from 1) of aDoc aWidth pixels wide on white (the library leaves the paper transparent), turned by
// aRotation: a landscape page turned a quarter back takes the portrait shape max : min. A null image for a page
// without size; a page the library cannot draw is added to bFailures.
QImage RenderPdfPage(QPdfDocument& aDoc, int aPage, int aWidth, tPageRotation aRotation, std::vector<int>& bFailures) {
  const QSizeF pt = aDoc.pagePointSize(aPage - 1);
  if (pt.width() <= 0 || pt.height() <= 0) return {};
  const bool turned = aRotation == tPageRotation::ro90 || aRotation == tPageRotation::ro270;
  const double across = turned ? pt.height() : pt.width(), down = turned ? pt.width() : pt.height();
  const QSize size(aWidth, static_cast<int>(aWidth * down / across + 0.5));
  QImage page(size, QImage::Format_RGB32);
  page.fill(Qt::white);
  QImage drawn = aDoc.render(aPage - 1, turned ? size.transposed() : size);
  if (drawn.isNull()) bFailures.push_back(aPage);
  const int quarters = static_cast<int>(aRotation);
  if (quarters != 0 && !drawn.isNull()) drawn = drawn.transformed(QTransform().rotate(90.0 * quarters));
  QPainter painter(&page);
  painter.drawImage(0, 0, drawn);
  return page;
}

QToolButton* PreviewButton(const QString& aText, QWidget* aParent) {
  auto* b = new QToolButton(aParent);
  b->setText(aText);
  return b;
}

// Ends the preview's own event loop when the window is closed or hidden.
class TPreviewCloseWatcher : public QObject {
 public:
  explicit TPreviewCloseWatcher(QEventLoop& aLoop) : fLoop(aLoop) {}
  bool eventFilter(QObject*, QEvent* aEvent) override {
    if (aEvent->type() == QEvent::Close || aEvent->type() == QEvent::Hide) fLoop.quit();
    return false;
  }

 private:
  QEventLoop& fLoop;
};

}  // namespace

TPreviewDocument PreviewDocumentOf(QPdfDocument& aDoc) {
  TPreviewDocument d;
  d.PageCount = aDoc.pageCount();
  QPdfBookmarkModel model;
  model.setDocument(&aDoc);
  PreviewBookmarksOf(model, {}, d);
  return d;
}

TReportPreviewForm::TReportPreviewForm(QWidget* aParent)
    : QWidget(aParent), fPdf(std::make_unique<QPdfDocument>()), fNav(std::make_unique<TPreviewNavigator>(TPreviewDocument{})) {
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  QToolButton* first = PreviewButton(QStringLiteral("|<"), this);
  fFirst = first;
  fPrevious = PreviewButton(QStringLiteral("<"), this);
  fNext = PreviewButton(QStringLiteral(">"), this);
  QToolButton* last = PreviewButton(QStringLiteral(">|"), this);
  fLast = last;
  QToolButton* zoomIn = PreviewButton(QStringLiteral("+"), this);
  QToolButton* zoomOut = PreviewButton(QStringLiteral("-"), this);
  fZoomIn = zoomIn;
  fZoomOut = zoomOut;
  // One page or two side by side. The bars of the program carry captions, no icons: these two say what they do.
  fOnePage = PreviewButton(QString(), this);
  fOnePage->setObjectName(QStringLiteral("PreviewOnePageBtn"));
  fTwoPages = PreviewButton(QString(), this);
  fTwoPages->setObjectName(QStringLiteral("PreviewTwoPagesBtn"));
  // The page number: its button asks for the page to go to.
  fPageText = PreviewButton(QString(), this);
  fPageText->setObjectName(QStringLiteral("PreviewPageNumberBtn"));
  fFitHeight = PreviewButton(QString(), this);
  fFitHeight->setObjectName(QStringLiteral("PreviewFitHeightBtn"));
  fFitWidth = PreviewButton(QString(), this);
  fFitWidth->setObjectName(QStringLiteral("PreviewFitWidthBtn"));
  // The fit (height, width, or a free zoom) and the page count are two choices, each pressed button showing its
  // own: kept as one exclusive group of four, showing one or two pages at every refresh would release the fit
  // pressed, and the fit would no longer follow the window's size.
  for (QToolButton* b : {fFitHeight, fFitWidth, fOnePage, fTwoPages}) b->setCheckable(true);
  // Close first in the bar, and Escape with it, as in every other window of the program.
  QToolButton* closeButton = PreviewButton(QString(), this);
  closeButton->setObjectName(QStringLiteral("PreviewCloseBtn"));
  fClose = closeButton;
  // Two rows, as the report's own commands and the page turning are apart: Close and what is done with the file
  // above, the pages and the zoom below.
  auto* commands = new QHBoxLayout;
  commands->addWidget(closeButton);
  connect(closeButton, &QToolButton::clicked, this, [this] { close(); });
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  escape->setContext(Qt::WindowShortcut);
  connect(escape, &QShortcut::activated, this, [this] { close(); });
  for (QWidget* w : {static_cast<QWidget*>(first), static_cast<QWidget*>(fPrevious), static_cast<QWidget*>(fNext),
                     static_cast<QWidget*>(last)})
    bar->addWidget(w);
  fPagesLabel = new QLabel(this);
  fPagesLabel->setObjectName(QStringLiteral("PageNumbersLabel"));
  bar->addWidget(fPagesLabel);
  for (int i = 1; i <= TPreviewNavigator::kPageButtons; ++i) {
    QToolButton* b = PreviewButton(QString::number(i), this);
    b->setCheckable(true);
    connect(b, &QToolButton::clicked, this, [this, i] { GoToPage(i); });
    fPageButtons.push_back(b);
    bar->addWidget(b);
  }
  // The file itself goes to the printer or the clipboard, as shown.
  QToolButton* print = PreviewButton(QString(), this);
  QToolButton* copy = PreviewButton(QString(), this);
  fPrint = print;
  fCopy = copy;
  print->setObjectName(QStringLiteral("PreviewPrintBtn"));
  copy->setObjectName(QStringLiteral("PreviewCopyBtn"));
  fSaveAs = PreviewButton(QString(), this);
  fSaveAs->setObjectName(QStringLiteral("PreviewSaveAsBtn"));
  connect(fSaveAs, &QToolButton::clicked, this, [this] { OnSaveAs(); });
  commands->addWidget(fSaveAs);
  commands->addWidget(print);
  commands->addWidget(copy);
  fExport = PreviewButton(QString(), this);
  fExport->setObjectName(QStringLiteral("PreviewExportBtn"));
  fExport->setVisible(false);
  connect(fExport, &QToolButton::clicked, this, [this] { OnExport(); });
  commands->addWidget(fExport);
  // A variant's report only: made again with other options, or with its cover page.
  fSettings = PreviewButton(QString(), this);
  fSettings->setObjectName(QStringLiteral("PreviewSettingsBtn"));
  fCoverPage = PreviewButton(QString(), this);
  fCoverPage->setObjectName(QStringLiteral("PreviewCoverPageBtn"));
  commands->insertWidget(1, fSettings);
  commands->insertWidget(2, fCoverPage);
  connect(fSettings, &QToolButton::clicked, this, [this] { OnSettings(false); });
  connect(fCoverPage, &QToolButton::clicked, this, [this] { OnSettings(true); });
  commands->addStretch();
  bar->addStretch();
  fCompare = PreviewButton(QString(), this);
  fCompare->setObjectName(QStringLiteral("PreviewCompareBtn"));
  fCompare->setCheckable(true);
  fHighlight = PreviewButton(QString(), this);
  fHighlight->setObjectName(QStringLiteral("PreviewHighlightBtn"));
  fHighlight->setCheckable(true);
  // The buttons follow the state the window keeps, never their own click.
  connect(fCompare, &QToolButton::clicked, this, [this] { OnCompare(); });
  connect(fHighlight, &QToolButton::clicked, this, [this] { OnHighlight(); });
  for (QToolButton* b : {fSettings, fCoverPage, fCompare, fHighlight}) b->setVisible(false);
  connect(print, &QToolButton::clicked, this, [this] {
    QString why;
    if (!fPath.isEmpty() && !OpenReportPrintDialog(this, fPath, &why, fMainPrint == nullptr || fMainPrint->ShowsProgress()) && !why.isEmpty()) {
      // What failed and on which file, in the box and in the log (a printer's failure is seldom told twice).
      const QString text = why + QLatin1Char(' ') + QFileInfo(fPath).fileName();
      WriteLogMsg(text.toStdString(), "TPrint", "OpenPrintDialog", ltWarn);
      ui::UiMessages().Tell(this, text, QStringLiteral("TPrint"), mtWarning);
    }
  });
  connect(copy, &QToolButton::clicked, this, [this] {
    if (!fPath.isEmpty()) CopyReportPdfToClipboardAsking(this, fPath);
  });
  for (QWidget* w : {static_cast<QWidget*>(zoomOut), static_cast<QWidget*>(zoomIn), static_cast<QWidget*>(fFitHeight),
                     static_cast<QWidget*>(fFitWidth), static_cast<QWidget*>(fOnePage), static_cast<QWidget*>(fTwoPages),
                     static_cast<QWidget*>(fPageText)})
    bar->addWidget(w);
  bar->addWidget(fCompare);
  bar->addWidget(fHighlight);
  top->addLayout(commands);
  top->addLayout(bar);
  auto* body = new QHBoxLayout;
  // The simulation's warnings and errors, beside the pages while the user wants them.
  fWarnings = new QWidget(this);
  fWarnings->setObjectName(QStringLiteral("SimulErrorsPanel"));
  fWarnings->setFixedWidth(300);
  auto* warnings = new QVBoxLayout(fWarnings);
  warnings->setContentsMargins(0, 0, 0, 0);
  fWarningsTitle = new QLabel(fWarnings);
  fWarningsTitle->setWordWrap(true);
  QFont bold = fWarningsTitle->font();
  bold.setBold(true);
  fWarningsTitle->setFont(bold);
  fWarningsText = new QPlainTextEdit(fWarnings);
  fWarningsText->setObjectName(QStringLiteral("SimulErrMemo"));
  fWarningsText->setReadOnly(true);
  fWarningsText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  fWarningsCopy = PreviewButton(QString(), fWarnings);
  fWarningsCopy->setObjectName(QStringLiteral("SimulErrCopyBtn"));
  fWarningsHide = PreviewButton(QString(), fWarnings);
  fWarningsHide->setObjectName(QStringLiteral("SimulErrCloseBtn"));
  auto* warningButtons = new QHBoxLayout;
  warningButtons->addWidget(fWarningsCopy);
  warningButtons->addWidget(fWarningsHide);
  warnings->addWidget(fWarningsTitle);
  warnings->addWidget(fWarningsText, 1);
  warnings->addLayout(warningButtons);
  fWarnings->setVisible(false);
  body->addWidget(fWarnings);
  connect(fWarningsCopy, &QToolButton::clicked, this, [this] {
    const TVCalcul* v = fSource && fSource->Reported != nullptr ? fSource->Reported : fVariant;
    if (v != nullptr) v->WriteErrorsToClipB(-1);
  });
  connect(fWarningsHide, &QToolButton::clicked, this, [this] { fWarnings->setVisible(false); });
  fBookmarks = new QListWidget(this);
  fBookmarks->setMaximumWidth(260);
  body->addWidget(fBookmarks);
  auto* pages = new QWidget(this);
  auto* pagesLayout = new QHBoxLayout(pages);
  fLeft = new QLabel(pages);
  fRight = new QLabel(pages);
  fComparedPage = new QLabel(pages);
  fComparedPage->setObjectName(QStringLiteral("CompareViewer"));
  fComparedPage->setVisible(false);
  pagesLayout->addWidget(fLeft);
  pagesLayout->addWidget(fRight);
  pagesLayout->addWidget(fComparedPage);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(pages);
  scroll->setWidgetResizable(true);
  body->addWidget(scroll, 1);
  fScroll = scroll;
  scroll->viewport()->installEventFilter(this);
  top->addLayout(body, 1);
  connect(first, &QToolButton::clicked, this, [this] { FirstPage(); });
  connect(fPrevious, &QToolButton::clicked, this, [this] { PreviousPage(); });
  connect(fNext, &QToolButton::clicked, this, [this] { NextPage(); });
  connect(last, &QToolButton::clicked, this, [this] { LastPage(); });
  connect(zoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
  connect(zoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
  connect(fFitHeight, &QToolButton::clicked, this, [this] { FitHeight(); });
  connect(fFitWidth, &QToolButton::clicked, this, [this] { FitWidth(); });
  connect(fPageText, &QToolButton::clicked, this, [this] { OnPageNumber(); });
  // The keys of the pages and of the file, wherever the focus is in the window.
  const std::pair<QKeySequence, std::function<void()>> keys[] = {
      {QKeySequence(Qt::CTRL | Qt::Key_S), [this] { OnSaveAs(); }},
      {QKeySequence(Qt::CTRL | Qt::Key_P), [this] { fPrint->click(); }},
      {QKeySequence(Qt::Key_Home), [this] { FirstPage(); }},
      {QKeySequence(Qt::Key_End), [this] { LastPage(); }},
      {QKeySequence(Qt::Key_PageUp), [this] { PreviousPage(); }},
      {QKeySequence(Qt::Key_PageDown), [this] { NextPage(); }}};
  for (const auto& [key, act] : keys) {
    auto* shortcut = new QShortcut(key, this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, act);
  }
  connect(fOnePage, &QToolButton::clicked, this, [this] { SetTwoPages(false), FitHeight(); });
  connect(fTwoPages, &QToolButton::clicked, this, [this] { SetTwoPages(true), FitHeight(); });
  connect(fBookmarks, &QListWidget::currentRowChanged, this, [this](int row) { GoToBookmark(row); });
  SetTextLanguage();
  Refresh();
}

TReportPreviewForm::~TReportPreviewForm() {
  // The documents let their files go before the folder is removed.
  fPdf->close();
  if (fCmpPdf) fCmpPdf->close();
}

void TReportPreviewForm::SetTextLanguage() {
  QString caption = QString::fromStdString(PreviewCaption(fVariant != nullptr ? &fVariant->NomF : nullptr,
                                                          fVariant != nullptr ? fVariant->Comment : std::string()));
  if (fVariant == nullptr && !fCaptionFile.isEmpty()) caption += QStringLiteral(" - ") + fCaptionFile;
  setWindowTitle(caption);
  // "Close" and "Print" are the program's texts of those words mid-sentence too (lower-case): as captions they
  // start upper-case.
  fClose->setText(QString::fromStdString(T("Close", toCapital)));
  fPrint->setText(QString::fromStdString(T("Print", toCapital)));
  fCopy->setText(QString::fromStdString(T("CopyToClipboard", toCapital)));
  fSaveAs->setText(QString::fromStdString(T("SaveAsPDF")));
  fExport->setText(QString::fromStdString(T("Export", toCapital)));
  fOnePage->setText(QString::fromStdString(T("UiReportPreviewOnePage")));
  fTwoPages->setText(QString::fromStdString(T("UiReportPreviewTwoPages")));
  fSettings->setText(QString::fromStdString(T("ReportOptions")));
  fCoverPage->setText(QString::fromStdString(T("EditCoverPage", toCapital)));
  fCompare->setText(QString::fromStdString(T("CompareWithAnotherVariant", toCapital)));
  fHighlight->setText(QString::fromStdString(T("HighlightDifferences", toCapital)));
  fWarningsTitle->setText(QString::fromStdString(T("WarningsAndErrorsInSimul")));
  fWarningsCopy->setText(QString::fromStdString(T("CopyToClipboard", toCapital)));
  fWarningsHide->setText(QString::fromStdString(T("HidePanel")));
  fFitHeight->setText(QString::fromStdString(T("UiRpFitHeight")));
  fFitWidth->setText(QString::fromStdString(T("UiRpFitWidth")));
  fPageText->setToolTip(QString::fromStdString(T("JumpToPage")));
  fPagesLabel->setText(QString::fromStdString(T("Pages", toCapital)) + QStringLiteral(" :"));
  const std::pair<QWidget*, const char*> hints[] = {
      {fFirst, "FirstPage"},         {fPrevious, "PreviousPage"},   {fNext, "NextPage"},
      {fLast, "LastPage"},           {fZoomIn, "ZoomIn"},           {fZoomOut, "ZoomOut"},
      {fFitHeight, "FitInHeight"},   {fFitWidth, "FitInWidth"},     {fOnePage, "ShowSinglePage"},
      {fTwoPages, "ShowTwoPages"}};
  for (const auto& [w, key] : hints) w->setToolTip(QString::fromStdString(T(key)));
  ShowPageNumber();
}

void TReportPreviewForm::ShowPageNumber() {
  fPageText->setText(fNav && fDocument.PageCount > 0
                         ? QString::fromStdString(T("PageXofY", {std::to_string(fNav->MainPage()),
                                                                     std::to_string(fDocument.PageCount)}))
                         : QString());
}

void TReportPreviewForm::keyPressEvent(QKeyEvent* aEvent) {
  // F9 as in the dialogs: the texts in English, and back.
  if (aEvent->key() == Qt::Key_F9) {
    if (ui::SwitchTextsToEnglishAndBack()) SetTextLanguage();
    return;
  }
  if (aEvent->key() == Qt::Key_F1) {
    (void)ui::OpenHelpTopic(kReportPreviewHelpTopic, this);
    return;
  }
  // Up and down turn the pages when no list or scroll bar has taken them.
  if (aEvent->key() == Qt::Key_Up || aEvent->key() == Qt::Key_Down) {
    aEvent->key() == Qt::Key_Up ? PreviousPage() : NextPage();
    return;
  }
  QWidget::keyPressEvent(aEvent);
}

void TReportPreviewForm::resizeEvent(QResizeEvent* aEvent) {
  QWidget::resizeEvent(aEvent);
  if (fFit == tPageFit::None) return;
  const int before = fWidth;
  ApplyFit();
  if (fWidth != before) Refresh();
}

bool TReportPreviewForm::eventFilter(QObject* aWatched, QEvent* aEvent) {
  if (fScroll == nullptr || aWatched != fScroll->viewport()) return QWidget::eventFilter(aWatched, aEvent);
  // The middle button held drags the pages under the window.
  const QEvent::Type type = aEvent->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(aEvent);
    const QPoint at = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::MiddleButton) {
      fDragging = true;
      fDragPoint = at;
      fScroll->viewport()->setCursor(Qt::SizeAllCursor);
      return true;
    }
    if (!fDragging) return false;
    if (type == QEvent::MouseMove) {
      const QPoint step = at - fDragPoint;
      fScroll->horizontalScrollBar()->setValue(fScroll->horizontalScrollBar()->value() - step.x());
      fScroll->verticalScrollBar()->setValue(fScroll->verticalScrollBar()->value() - step.y());
      fDragPoint = at;
    } else if (type == QEvent::MouseButtonRelease) {
      fDragging = false;
      fScroll->viewport()->unsetCursor();
    }
    return true;
  }
  if (type != QEvent::Wheel) return false;
  const auto* wheel = static_cast<QWheelEvent*>(aEvent);
  const int delta = wheel->angleDelta().y();
  if (delta == 0) return false;
  if ((wheel->modifiers() & Qt::ControlModifier) != 0) {
    delta > 0 ? ZoomIn() : ZoomOut();
    return true;
  }
  // The page scrolls first; at its end the wheel turns to the next page's top, at its top to the previous
  // page's bottom.
  QScrollBar* bar = fScroll->verticalScrollBar();
  const bool scrolls = bar != nullptr && bar->maximum() > 0;
  if (delta < 0) {
    if (scrolls && bar->value() < bar->maximum()) return false;
    if (!fNav->NextEnabled() && !(fNav->Comparing() && fNav->ComparedPage() < fComparedDocument.PageCount)) return true;
    NextPage();
    if (bar != nullptr) bar->setValue(0);
    return true;
  }
  if (scrolls && bar->value() > 0) return false;
  const int page = fNav->MainPage(), compared = fNav->ComparedPage();
  PreviousPage();
  if (bar != nullptr && (fNav->MainPage() != page || fNav->ComparedPage() != compared)) {
    fScroll->widget()->adjustSize();
    bar->setValue(bar->maximum());
  }
  return true;
}

void TReportPreviewForm::ApplyFit() {
  if (fScroll == nullptr || fFit == tPageFit::None) return;
  // The room the pages have: the page area less the margins around them.
  QSize area = fScroll->viewport()->size();
  int spacing = 0;
  if (const QLayout* l = fScroll->widget() != nullptr ? fScroll->widget()->layout() : nullptr) {
    const QMargins m = l->contentsMargins();
    area -= QSize(m.left() + m.right(), m.top() + m.bottom());
    spacing = std::max(0, l->spacing());
  }
  const int page = std::max(1, fNav->MainPage());
  QSizeF pt = page <= fDocument.PageCount ? fPdf->pagePointSize(page - 1) : QSizeF();
  if (GetPageRotation(fMainPrint, page) == tPageRotation::ro270) pt.transpose();  // shown turned
  const int across = fNav->Comparing() || fNav->TwoPages() ? 2 : 1;
  fWidth = FittedPageWidth(fFit == tPageFit::Height, area.width(), area.height(), pt.width(), pt.height(), fWidth,
                           across, spacing);
}

void TReportPreviewForm::FitHeight() {
  fFit = tPageFit::Height;
  ApplyFit();
  Refresh();
}

void TReportPreviewForm::FitWidth() {
  fFit = tPageFit::Width;
  ApplyFit();
  Refresh();
}

void TReportPreviewForm::OnPageNumber() {
  const int n = fDocument.PageCount;
  if (n <= 0) return;
  const int current = fNav->MainPage();
  int page = 0;
  if (AskPageNumber) {
    page = AskPageNumber(current, n);
  } else {
    bool ok = false;
    page = QInputDialog::getInt(this, QString::fromStdString(T("JumpToPage")),
                                QString::fromStdString(T("PageNumber")), current, 1, n, 1, &ok);
    if (!ok) page = 0;
  }
  if (page >= 1 && page <= n && page != current) GoToPage(page);
}

tErrorRec TReportPreviewForm::ShowPrintedPdfInViewer(const QString& aPath) {
  tErrorRec r;
  const std::string path = aPath.toStdString();
  std::error_code ec;
  if (aPath.isEmpty()) {
    r.SetError(efIOF_FileNameNotDef);
  } else if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
    r.SetError(ebIOF_FileNotFound, {}, path);
  } else {
    const QPdfDocument::Error e = fPdf->load(aPath);
    if (e != QPdfDocument::Error::None || fPdf->pageCount() <= 0) {
      r.SetError(efPRT_PDFInvalid, {}, path);
      WriteLogMsg(r.EMessage, "TPrintPreviewForm", "ShowPrintedPdfInViewer", ltErr);
    }
  }
  return r;
}

bool TReportPreviewForm::OpenPdf(const QString& aPath, QString* bWhy) {
  const tErrorRec shown = ShowPrintedPdfInViewer(aPath);
  if (shown.NotEmpty()) {
    if (bWhy != nullptr) *bWhy = QString::fromStdString(shown.EMessage);
    fPdf->close();
    fPath.clear();
    fDocument = {};
    fNav = std::make_unique<TPreviewNavigator>(fDocument);
    Refresh();
    return false;
  }
  // A report shown again keeps the viewer's page, the last one when it has fewer pages now.
  const int before = fPath.isEmpty() ? 0 : fNav->MainPage();
  fPath = aPath;
  fDocument = PreviewDocumentOf(*fPdf);
  fNav = std::make_unique<TPreviewNavigator>(fDocument);
  if (before > 1) fNav->GoToPage(std::min(before, fDocument.PageCount));
  {
    const QSignalBlocker block(fBookmarks);
    fBookmarks->clear();
    for (const TPdfBookmark& b : fDocument.Bookmarks) fBookmarks->addItem(QString::fromStdString(b.Title));
  }
  Refresh();
  return true;
}

int TReportPreviewForm::Execute(QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant) {
  QString why;
  if (!ShowReport(aPrint, aVariant, &why)) {
    const std::string path = fTriedPath.isEmpty() ? aPrint.FileName() : fTriedPath.toStdString();
    WriteLogMsg(path + " does not exist", "TPrintPreviewForm", "Execute", ltErr);
    if (!why.isEmpty()) WriteLogMsg(why.toStdString(), "TPrintPreviewForm", "Execute", ltErr);
    // The report cannot be shown: the user is told so, the caller answered 0.
    ui::UiMessages().Tell(aParent != nullptr ? aParent : this,
                          !why.isEmpty() ? why : QString::fromStdString(path + " does not exist"),
                          ui::UiText("Warning", toCapital), mtWarning);
    return 0;
  }
  if (aParent != nullptr && aParent != parentWidget()) setParent(aParent);
  setWindowFlag(Qt::Window);
  setWindowModality(Qt::ApplicationModal);
  QEventLoop loop;
  TPreviewCloseWatcher watcher(loop);
  installEventFilter(&watcher);
  ShowOnScreen();
  loop.exec();
  removeEventFilter(&watcher);
  hide();
  // The files go with their folder: the documents let them go first.
  StopComparing();
  fPdf->close();
  fPath.clear();
  fMainPrint = nullptr;
  fFolder.reset();
  return 2;  // closed: the preview's only way out, as cancel
}

bool TReportPreviewForm::ShowReport(TPrint& aPrint, TVCalcul* aVariant, QString* bWhy) {
  SetVariant(aVariant, aPrint.Settings.EnergyUnit);
  fMainPrint = &aPrint;
  const QString path = WriteShownFile(aPrint, nullptr, bWhy);
  if (path.isEmpty() || !OpenPdf(path, bWhy)) {
    fMainPrint = nullptr;
    return false;
  }
  ShowWarnings();
  Refresh();
  return true;
}

void TReportPreviewForm::ShowOnScreen() {
  setWindowFlag(Qt::Window);
  // The whole page in sight at first: as high as the window lets it be.
  fFit = tPageFit::Height;
  // The size the window takes back from maximised: most of the work area, centred over the window it came from
  // (the screen's centre without one); a page taller than that scrolls.
  const QScreen* s = parentWidget() != nullptr ? parentWidget()->screen() : screen();
  if (s != nullptr) {
    const QRect area = s->availableGeometry();
    const QSize size = sizeHint().boundedTo(QSize(area.width() * 9 / 10, area.height() * 9 / 10));
    resize(size);
    const QPoint centre = parentWidget() != nullptr && parentWidget()->isVisible()
                              ? parentWidget()->window()->frameGeometry().center()
                              : area.center();
    move(ui::FitFrameIntoArea(QRect(centre - QPoint(size.width() / 2, size.height() / 2), size), area).topLeft());
  }
  showMaximized();
  ui::WatchWindowOnScreen(*this);
}

bool TReportPreviewForm::SavePdfAs(const QString& aTarget, QString* bWhy, QString* bSaved) {
  auto fail = [bWhy](const QString& aWhy) {
    if (bWhy != nullptr) *bWhy = aWhy;
    return false;
  };
  if (fPath.isEmpty()) return fail(QStringLiteral("no document is shown"));
  QString target = aTarget;
  if (!target.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) target += QStringLiteral(".pdf");
  const QFileInfo to(target), from(fPath);
  // Saving the shown file onto itself would empty it before it is read.
  if (to.exists() && to.canonicalFilePath() == from.canonicalFilePath())
    return fail(QStringLiteral("%1 is the file shown").arg(target));
  QFile in(fPath);
  if (!in.open(QIODevice::ReadOnly)) return fail(in.errorString());
  const QByteArray bytes = in.readAll();
  // Written beside the target and renamed over it: a save that fails leaves a file of that name as it was.
  QSaveFile out(target);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
    return fail(out.errorString());
  if (bSaved != nullptr) *bSaved = target;
  return true;
}

namespace {

// Where Save PDF opens: the folder of the last PDF saved; before any, the open project's own folder (the user's
// projects folder for a project of the program's read-only data, where nothing is written); else the home folder.
QString PdfSaveFolder() {
  if (InitVar && !InitVar->PDFSavePath.empty()) return QString::fromStdString(InitVar->PDFSavePath);
  namespace fs = std::filesystem;
  const std::shared_ptr<TProjet> project = CurrentProject();
  std::error_code ec;
  if (project != nullptr && !project->CheminS.empty() && fs::is_directory(project->CheminS, ec)) {
    const fs::path folder = fs::weakly_canonical(project->CheminS, ec);
    std::error_code roEc;
    const fs::path readOnly = fs::weakly_canonical(RuntimeEnv().DataROPath, roEc);
    const fs::path inside = folder.lexically_relative(readOnly);
    const bool inReadOnly = !roEc && !readOnly.empty() && !inside.empty() && *inside.begin() != "..";
    if (!inReadOnly) return QString::fromStdString(folder.string());
    if (const std::string mine = ObjPVTypeDir(pvProject); fs::is_directory(mine, ec))
      return QString::fromStdString(mine);
  }
  return QDir::homePath();
}

}  // namespace

void TReportPreviewForm::OnSaveAs() {
  if (fPath.isEmpty()) return;
  const QString folder = PdfSaveFolder();
  const QString proposed = QDir(folder).filePath(QFileInfo(fPath).fileName());
  QString chosen;
  if (ChooseSaveFile) {
    chosen = ChooseSaveFile(proposed);
  } else {
    ui::TCustomSaveDialogVista d(this);
    d.Title = QString::fromStdString(T("SaveAsPDF"));
    d.DefaultFolder = folder;
    d.FileName = QFileInfo(fPath).fileName();
    d.FileTypes = QString::fromStdString(T("PDFFile")) + QStringLiteral(" (*.pdf)");
    d.DefaultExtension = QStringLiteral("pdf");
    if (d.Execute()) chosen = d.FileName;
  }
  if (chosen.isEmpty()) return;
  QString why, saved;
  const QString caption = QString::fromStdString(T("SaveDocument"));
  if (!SavePdfAs(chosen, &why, &saved)) {
    WriteLogMsg(chosen.toStdString() + " : " + why.toStdString(), "TReportPreviewForm", "SaveAsActionExecute", ltWarn);
    // What failed follows the text: a name refused before any writing (the file shown itself) is told by it alone.
    ui::UiMessages().Tell(this, QString::fromStdString(T("FailSaveTo", {chosen.toStdString()})) +
                                    QStringLiteral("\n") + why, caption, mtWarning);
    return;
  }
  const QString savedFolder = QFileInfo(saved).absolutePath();
  if (InitVar) InitVar->PDFSavePath = savedFolder.toStdString();
  if (ui::UiMessages().Ask(this,
                           QString::fromStdString(T("SuccessSavedTo", {saved.toStdString()})) + QStringLiteral("\n") +
                               QString::fromStdString(T("WantToOpenFolderExplorer")),
                           caption))
    (void)ExploreDir(savedFolder.toStdString());
}

void TReportPreviewForm::SetCaptionFile(const QString& aFileName) {
  fCaptionFile = aFileName;
  SetTextLanguage();
}

void TReportPreviewForm::SetVariant(TVCalcul* aVariant, int aEnergyUnit) {
  fVariant = aVariant;
  fEnergyUnit = aEnergyUnit;
  fExport->setVisible(fVariant != nullptr);
  SetTextLanguage();
}

void TReportPreviewForm::OnExport() {
  if (fVariant == nullptr) return;
  ui::OpenResultExport(this, *fVariant, fEnergyUnit == uiMWh ? uiMWh : uikWh,
                       fMainPrint != nullptr ? fMainPrint->Settings.PercentDecimals() : -1);
}

int TReportPreviewForm::PageCount() const { return fDocument.PageCount; }

void TReportPreviewForm::FirstPage() { fNav->FirstPage(), Refresh(); }
void TReportPreviewForm::PreviousPage() { fNav->PreviousPage(), Refresh(); }
void TReportPreviewForm::NextPage() { fNav->NextPage(), Refresh(); }
void TReportPreviewForm::LastPage() { fNav->LastPage(), Refresh(); }
void TReportPreviewForm::GoToPage(int aPage) { fNav->GoToPage(aPage), Refresh(); }
void TReportPreviewForm::GoToBookmark(int aIndex) {
  if (aIndex < 0 || aIndex >= static_cast<int>(fDocument.Bookmarks.size())) return;
  GoToPage(fDocument.Bookmarks[static_cast<size_t>(aIndex)].PageNumber);
}
void TReportPreviewForm::SetTwoPages(bool aOn) { fNav->SetTwoPages(aOn), Refresh(); }
void TReportPreviewForm::ZoomIn() { fFit = tPageFit::None, fWidth = ZoomInWidth(fWidth), Refresh(); }
void TReportPreviewForm::ZoomOut() { fFit = tPageFit::None, fWidth = ZoomOutWidth(fWidth), Refresh(); }

QImage TReportPreviewForm::RenderPage(int aPage) const {
  if (aPage < 1 || aPage > fDocument.PageCount) return {};
  return RenderPdfPage(*fPdf, aPage, fWidth, GetPageRotation(fMainPrint, aPage), fRenderFailures);
}

void TReportPreviewForm::Refresh() {
  const TPreviewNavigator& n = *fNav;
  QImage left = RenderPage(n.MainPage());
  // The right-hand and the compared pages: a page the PDF library cannot draw is told and logged, the window
  // stays usable.
  fRenderFailures.clear();
  QImage compared = n.Comparing() ? RenderComparedPage(n.ComparedPage()) : QImage();
  // The page whose section the other report lacks is covered by the notice saying so.
  const TSectionNotice notice = n.Comparing() ? n.SectionNotice() : TSectionNotice::snHidden;
  if (notice == TSectionNotice::snOverMain && !left.isNull()) left = NoticeImage(left);
  if (notice == TSectionNotice::snOverCompared) compared = NoticeImage(compared.isNull() ? left : compared);
  fLeft->setPixmap(left.isNull() ? QPixmap() : QPixmap::fromImage(left));
  const QImage right = n.Comparing() ? QImage() : RenderPage(n.RightPage());
  fRight->setPixmap(right.isNull() ? QPixmap() : QPixmap::fromImage(right));
  fRight->setVisible(!right.isNull());
  fComparedPage->setPixmap(compared.isNull() ? QPixmap() : QPixmap::fromImage(compared));
  fComparedPage->setVisible(n.Comparing());
  for (const int page : fRenderFailures) {
    const std::string why = T("ReportPageNotRendered", {std::to_string(page)});
    WriteLogMsg(why, "TReportPreviewForm", "UpdateUI", ltWarn);
    ui::UiMessages().Tell(this, QString::fromStdString(why), QString::fromStdString(T("Warning")), mtWarning);
  }
  fRenderFailures.clear();
  const bool hasPage = fDocument.PageCount > 0;
  fSaveAs->setEnabled(hasPage);
  for (QWidget* w : {static_cast<QWidget*>(fPrint), static_cast<QWidget*>(fCopy), static_cast<QWidget*>(fExport),
                     static_cast<QWidget*>(fZoomIn), static_cast<QWidget*>(fZoomOut)})
    w->setEnabled(hasPage);
  // While comparing, the page steps stay open as long as the compared report can still move: at the main report's
  // end (or start) they move the compared viewer alone, which disabled buttons and keys would leave out of reach.
  fFirst->setEnabled(n.PreviousEnabled() || (n.Comparing() && n.ComparedPage() > 1));
  fLast->setEnabled(n.NextEnabled() || (n.Comparing() && n.ComparedPage() < fComparedDocument.PageCount));
  fPrevious->setEnabled(n.PreviousEnabled() || (n.Comparing() && n.ComparedPage() > 1));
  fNext->setEnabled(n.NextEnabled() || (n.Comparing() && n.ComparedPage() < fComparedDocument.PageCount));
  // Turning the comparison on turns two pages off till it is off again.
  fOnePage->setChecked(!n.TwoPages());
  fTwoPages->setChecked(n.TwoPages());
  fOnePage->setEnabled(hasPage);
  fTwoPages->setEnabled(hasPage && !n.Comparing());
  fFitHeight->setChecked(fFit == tPageFit::Height);
  fFitWidth->setChecked(fFit == tPageFit::Width);
  const bool variantReport = fSource != nullptr && fMainPrint != nullptr;
  // The single-line diagram's print has its own reduced options (its logo), a print of dated data its range.
  fSettings->setVisible(variantReport || ui::HasObjectPrintOptions(fMainPrint));
  fCoverPage->setVisible(variantReport);
  fCompare->setVisible(variantReport && fDocument.PageCount > 0);
  fCompare->setChecked(n.Comparing());
  fHighlight->setVisible(variantReport && n.Comparing());
  fPagesLabel->setVisible(n.PageButtonsVisible());
  for (size_t i = 0; i < fPageButtons.size(); ++i) {
    fPageButtons[i]->setVisible(n.PageButtonsVisible() && static_cast<int>(i) < n.VisiblePageButtons());
    fPageButtons[i]->setChecked(static_cast<int>(i) + 1 == n.PressedPageButton());
  }
  ShowPageNumber();
  fPageText->setEnabled(fDocument.PageCount > 0);
  fFitHeight->setEnabled(fDocument.PageCount > 0);
  fFitWidth->setEnabled(fDocument.PageCount > 0);
}

QImage TReportPreviewForm::RenderComparedPage(int aPage) const {
  if (!fCmpPdf || aPage < 1 || aPage > fComparedDocument.PageCount) return {};
  return RenderPdfPage(*fCmpPdf, aPage, fWidth, GetPageRotation(fCompared ? fCompared->Print() : nullptr, aPage),
                       fRenderFailures);
}

QImage TReportPreviewForm::NoticeImage(const QImage& aPage) const {
  QImage notice(aPage.isNull() ? QSize(fWidth, fWidth * 297 / 210) : aPage.size(), QImage::Format_RGB32);
  notice.fill(QColor(0xe9, 0xe9, 0xe9));
  QPainter painter(&notice);
  QFont f = font();
  f.setBold(true);
  painter.setFont(f);
  painter.setPen(QColor(0x5f, 0x5f, 0x5f));
  painter.drawText(notice.rect().adjusted(20, 0, -20, 0), Qt::AlignCenter | Qt::TextWordWrap,
                   QString::fromStdString(T("SectionNotDefined", toCapital)));
  return notice;
}

QString TReportPreviewForm::WriteShownFile(TPrint& aPrint, const char* aStem, QString* bWhy) {
  if (!fFolder) fFolder = std::make_unique<QTemporaryDir>();
  if (!fFolder->isValid()) {
    if (bWhy != nullptr) *bWhy = QStringLiteral("no temporary folder for the preview: ") + fFolder->errorString();
    return {};
  }
  std::string name = aStem != nullptr ? std::string(aStem) : aPrint.FileName().empty() ? std::string("Report") : aPrint.FileName();
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  // A new file each time: the document shown keeps its file open till the next one is loaded.
  const QString file = fFilesWritten++ == 0 ? QString::fromStdString(name) + QStringLiteral(".pdf")
                                             : QStringLiteral("%1_%2.pdf").arg(QString::fromStdString(name)).arg(fFilesWritten);
  const QString path = fFolder->filePath(file);
  fTriedPath = path;
  const TReportPdfResult written = WriteReportPdf(aPrint, path.toStdString());
  if (!written.Ok) {
    if (bWhy != nullptr) *bWhy = QString::fromStdString(written.Why);
    return {};
  }
  for (const std::string& w : aPrint.Warnings)
    if (fToldWarnings.insert(w).second)
      ui::UiMessages().Tell(this, QString::fromStdString(w), QString::fromStdString(T("Error")), mtWarning);
  return path;
}

TPreviewReportSource PreviewReportSourceOf(const ui::TReportOptionsTarget& aTarget,
                                           const ui::TReportOptionsSource& aSource, const TVCalcul* aReported) {
  TPreviewReportSource s;
  s.Target = aTarget;
  s.Source = aSource;
  s.Reported = aReported;
  if (aTarget.Variant != nullptr) s.Kind = aTarget.Variant->GetSystemType();
  std::string folder = aTarget.Variant != nullptr ? aTarget.Variant->CheminS : std::string();
  if (folder.empty() && aSource.Project != nullptr) folder = aSource.Project->CheminS;
  s.ProjectFolders = ui::VariantSelectionFolders(folder);
  return s;
}

void TReportPreviewForm::SetReportSource(TPreviewReportSource aSource) {
  fSource = std::make_unique<TPreviewReportSource>(std::move(aSource));
  Refresh();
}

void TReportPreviewForm::ShowWarnings() {
  const TVCalcul* v = fSource && fSource->Reported != nullptr ? fSource->Reported : fVariant;
  std::vector<std::string> lines;
  std::vector<TVCalcul::TErrorLineStyle> styles;
  if (v != nullptr && !v->ErrorList.Empty()) v->ShowSimulErrors(&lines, 1, &styles);
  // Headings blue and bold, each record's message bold, its context, advice and the hourly records regular, in
  // black at 8 points on white, whatever the desktop's colours; the spaces as they are.
  QPalette pal = fWarningsText->palette();
  pal.setColor(QPalette::Base, Qt::white);
  pal.setColor(QPalette::Text, Qt::black);
  fWarningsText->setPalette(pal);
  fWarningsText->clear();
  for (size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].empty()) {
      fWarningsText->appendPlainText(QString());
      continue;
    }
    const QString text = QString::fromStdString(lines[k]).toHtmlEscaped();
    const TVCalcul::TErrorLineStyle st = k < styles.size() ? styles[k] : TVCalcul::TErrorLineStyle::elDetail;
    QString style = QStringLiteral("white-space:pre-wrap;font-size:8pt");
    if (st != TVCalcul::TErrorLineStyle::elDetail) style += QStringLiteral(";font-weight:bold");
    style += st == TVCalcul::TErrorLineStyle::elHeading ? QStringLiteral(";color:#0000ff") : QStringLiteral(";color:#000000");
    fWarningsText->appendHtml(QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text));
  }
  fWarnings->setVisible(!lines.empty());
}

void TReportPreviewForm::OnSettings(bool aCoverPage) {
  if ((!fSource || fSource->Target.Variant == nullptr) && ui::HasObjectPrintOptions(fMainPrint)) {
    // The document's own options edited, then the document written and shown again.
    ui::TReportOptionsForm dlg(this, {&fMainPrint->Settings, nullptr, nullptr, nullptr}, {nullptr, {}, {}, fMainPrint});
    if (dlg.Execute() != ui::mrOk || !dlg.ReportChanged()) return;
    TClient user;
    GetUserContact(InitVar.get(), user);
    fMainPrint->SetUserContact(user);
    QString why;
    const QString path = WriteShownFile(*fMainPrint, nullptr, &why);
    if (path.isEmpty() || !OpenPdf(path, &why))
      ui::UiMessages().Tell(this, QString::fromStdString(T("UiRoReportNotMade")) + QStringLiteral("\n") + why,
                            QString::fromStdString(T("Warning", toCapital)), mtWarning);
    Refresh();
    return;
  }
  if (!fSource || fSource->Target.Variant == nullptr) return;
  ui::TReportOptionsForm dlg(this, fSource->Target, fSource->Source);
  if (aCoverPage) dlg.ShowCoverPage();
  // The report made on OK is shown here, not in a preview of its own.
  dlg.RunPreview = [](TPrint&) {};
  const int result = dlg.Execute();
  if (dlg.ReportChanged()) fReportChanged = true;
  std::unique_ptr<ui::TVariantReportDocument> remade = dlg.TakeReport();
  if (result != ui::mrOk || !remade || remade->Print() == nullptr) return;
  QString why;
  const QString before = fPath;
  const QString path = WriteShownFile(*remade->Print(), nullptr, &why);
  if (path.isEmpty() || !OpenPdf(path, &why)) {
    ui::UiMessages().Tell(this, QString::fromStdString(T("UiRoReportNotMade")) + QStringLiteral("\n") + why,
                          QString::fromStdString(T("Warning", toCapital)), mtWarning);
    // The report shown before stays, with the comparison it had.
    if (!before.isEmpty() && OpenPdf(before) && fCompared && fComparedDocument.PageCount > 0)
      fNav->StartComparing(fComparedDocument);
    Refresh();
    return;
  }
  const bool comparing = fCmpPdf && fComparedDocument.PageCount > 0 && fCompared;
  const bool highlight = Highlighting();
  fRemade = std::move(remade);
  fMainPrint = fRemade->Print();
  fSource->Reported = fRemade->Variant();
  ShowWarnings();
  // The compared report follows the new options.
  if (comparing && RemakeCompared(highlight)) fNav->StartComparing(fComparedDocument);
  else if (comparing) StopComparing();
  Refresh();
}

bool TReportPreviewForm::Highlighting() const { return fCompared && fCompared->Print() != nullptr && fCompared->Print()->ShowDifferences; }

bool TReportPreviewForm::RemakeCompared(bool aHighlight) {
  if (!fCompared || fCompared->Print() == nullptr || fMainPrint == nullptr) return false;
  TPrint& cmp = *fCompared->Print();
  const bool was = cmp.ShowDifferences;
  cmp.ComparedPrint = fMainPrint;
  cmp.ShowDifferences = aHighlight;
  QString why;
  const QString path = WriteShownFile(cmp, "Compared", &why);
  auto doc = std::make_unique<QPdfDocument>();
  if (path.isEmpty() || doc->load(path) != QPdfDocument::Error::None || doc->pageCount() <= 0) {
    cmp.ShowDifferences = was;
    ui::UiMessages().Tell(this, QString::fromStdString(T("UiRoReportNotMade")) + QStringLiteral("\n") + why,
                          QString::fromStdString(T("Warning", toCapital)), mtWarning);
    return false;
  }
  if (fCmpPdf) fCmpPdf->close();
  fCmpPdf = std::move(doc);
  fComparedDocument = PreviewDocumentOf(*fCmpPdf);
  return true;
}

void TReportPreviewForm::StopComparing() {
  fNav->StopComparing();
  if (fCmpPdf) fCmpPdf->close();
  fCmpPdf.reset();
  fComparedDocument = {};
  fCompared.reset();
  fComparedVariant = {};
}

void TReportPreviewForm::OnCompare() {
  if (fNav->Comparing()) {
    StopComparing();
    Refresh();
    return;
  }
  Refresh();  // the button shows the state until a comparison is made
  if (!fSource || fMainPrint == nullptr || fSource->Target.Variant == nullptr) return;
  std::string chosen;
  if (ChooseComparedVariant) {
    chosen = ChooseComparedVariant();
  } else {
    chosen = ui::ChooseVariantFile(this, fSource->ProjectFolders, fSource->Kind, fSource->Source.ProjectName);
  }
  if (chosen.empty()) return;
  // A variant that cannot be read or laid out: told in the box without a caption; what failed goes to the log.
  const auto invalid = [this, &chosen](const std::string& aWhy) {
    WriteLogMsg(chosen + " : " + aWhy, "TPrintPreviewForm", "CompareWithAnotherVCActionExecute", ltWarn);
    ui::UiMessages().Tell(this,
                          QString::fromStdString(T("SelectedProjectXXHasInvalidResults", {chosen})) +
                              QStringLiteral("\n\n") + QString::fromStdString(T("PleaseCorrectErrors")),
                          QString(), mtWarning);
  };
  ui::TComparedVariant read;
  const std::string why = ui::ReadComparedVariant(chosen, read);
  if (!why.empty()) {
    invalid(why);
    return;
  }
  // Its results need not be stored: like the report shown, the compared one is made from a run of its own.
  // Laid out with this report's settings, so that both hold the same sections in the same order; its own
  // project gives its names, client and the reference of its AC losses.
  auto doc = std::make_unique<ui::TVariantReportDocument>();
  const std::filesystem::path file(chosen);
  const std::string made = doc->Make(*read.Variant, read.Project.get(), file.stem().string() + ".PRJ",
                                     file.filename().string(), &fMainPrint->Settings);
  if (!made.empty() || doc->Print() == nullptr) {
    invalid(made);
    return;
  }
  fComparedVariant = std::move(read);
  const TEnvManager* env = TEnvManager::Instance();
  if ((env != nullptr && env->IsRemoteDesktop()) || !TShdScene::SupportsARBExtensions())
    if (auto* scene = dynamic_cast<TShdScene*>(fComparedVariant.Variant->ShdScene.get()))
      scene->SetRDPEvent([this](const TShdScene& aScene, int aWidth, int aHeight, int aDpi) {
        return OnPrintShadingsRDP(this, aScene, aWidth, aHeight, aDpi);
      });
  fCompared = std::move(doc);
  if (!RemakeCompared(true)) {
    StopComparing();
    Refresh();
    return;
  }
  fNav->StartComparing(fComparedDocument);
  if (TAnalytics* a = GlobalAnalytics()) a->AddEvent("Report", "Report_Compare", "Report_Compare");
  Refresh();
}

TBitmap TReportPreviewForm::OnPrintShadingsRDP(QWidget* aParent, const TShdScene& aScene, int aWidth, int aHeight,
                                               int aDpi) {
  if (!ui::WindowOpeners().ScenePicture) return {};
  try {
    return ui::WindowOpeners().ScenePicture(aParent, aScene, aWidth, aHeight, aDpi);
  } catch (const std::exception& e) {
    WriteLogMsg(e.what(), "TPrintPreviewForm", "OnPrintShadingsRDP", ltErr);
    return {};
  }
}

void TReportPreviewForm::OnHighlight() {
  if (!fNav->Comparing() || !fCompared) return;
  // Only the colours change: the compared viewer keeps its page.
  RemakeCompared(!Highlighting());
  Refresh();
}

}  // namespace tarvik
