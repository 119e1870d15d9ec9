#include "ui/report/report_preview_form.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <QEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPainter>
#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

#include "report/document/print.h"
#include "report/pdf/report_pdf.h"
#include "base/environment/init_var.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/screen_fit.h"
#include "ui/report/report_output.h"
#include "ui/simulation/result_export_form.h"
#include "util/core/texts.h"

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
  setWindowTitle(QString::fromStdString(T("UiReportPreviewTitle")));
  auto* top = new QVBoxLayout(this);
  auto* bar = new QHBoxLayout;
  QToolButton* first = PreviewButton(QStringLiteral("|<"), this);
  fPrevious = PreviewButton(QStringLiteral("<"), this);
  fNext = PreviewButton(QStringLiteral(">"), this);
  QToolButton* last = PreviewButton(QStringLiteral(">|"), this);
  QToolButton* zoomIn = PreviewButton(QStringLiteral("+"), this);
  QToolButton* zoomOut = PreviewButton(QStringLiteral("-"), this);
  auto* two = new QCheckBox(this);
  fTwoPages = two;
  fPageText = new QLabel(this);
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
  commands->addStretch();
  bar->addStretch();
  connect(print, &QToolButton::clicked, this, [this] {
    QString why;
    if (!fPath.isEmpty() && !OpenReportPrintDialog(this, fPath, &why) && !why.isEmpty())
      QMessageBox::warning(this, QString::fromStdString(T("PrintError")), why);
  });
  connect(copy, &QToolButton::clicked, this, [this] {
    if (!fPath.isEmpty()) CopyReportPdfToClipboardAsking(this, fPath);
  });
  for (QWidget* w : {static_cast<QWidget*>(zoomOut), static_cast<QWidget*>(zoomIn), static_cast<QWidget*>(two),
                     static_cast<QWidget*>(fPageText)})
    bar->addWidget(w);
  top->addLayout(commands);
  top->addLayout(bar);
  auto* body = new QHBoxLayout;
  fBookmarks = new QListWidget(this);
  fBookmarks->setMaximumWidth(260);
  body->addWidget(fBookmarks);
  auto* pages = new QWidget(this);
  auto* pagesLayout = new QHBoxLayout(pages);
  fLeft = new QLabel(pages);
  fRight = new QLabel(pages);
  pagesLayout->addWidget(fLeft);
  pagesLayout->addWidget(fRight);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(pages);
  scroll->setWidgetResizable(true);
  body->addWidget(scroll, 1);
  top->addLayout(body, 1);
  connect(first, &QToolButton::clicked, this, [this] { FirstPage(); });
  connect(fPrevious, &QToolButton::clicked, this, [this] { PreviousPage(); });
  connect(fNext, &QToolButton::clicked, this, [this] { NextPage(); });
  connect(last, &QToolButton::clicked, this, [this] { LastPage(); });
  connect(zoomIn, &QToolButton::clicked, this, [this] { ZoomIn(); });
  connect(zoomOut, &QToolButton::clicked, this, [this] { ZoomOut(); });
  connect(two, &QCheckBox::toggled, this, [this](bool on) { SetTwoPages(on); });
  connect(fBookmarks, &QListWidget::currentRowChanged, this, [this](int row) { GoToBookmark(row); });
  SetTextLanguage();
  Refresh();
}

TReportPreviewForm::~TReportPreviewForm() = default;

void TReportPreviewForm::SetTextLanguage() {
  fClose->setText(QString::fromStdString(T("Close", toCapital)));
  fPrint->setText(QString::fromStdString(T("PrintReport")));
  fCopy->setText(QString::fromStdString(T("CopyToClipboard")));
  fSaveAs->setText(QString::fromStdString(T("UiReportSavePdf")));
  fExport->setText(QString::fromStdString(T("UiRexExport")));
  fTwoPages->setText(QString::fromStdString(T("UiReportPreviewTwoPages")));
}

void TReportPreviewForm::keyPressEvent(QKeyEvent* aEvent) {
  // F9 as in the dialogs: the texts in English, and back.
  if (aEvent->key() == Qt::Key_F9) {
    if (ui::SwitchTextsToEnglishAndBack()) SetTextLanguage();
    return;
  }
  QWidget::keyPressEvent(aEvent);
}

bool TReportPreviewForm::OpenPdf(const QString& aPath, QString* bWhy) {
  const QPdfDocument::Error e = fPdf->load(aPath);
  if (e != QPdfDocument::Error::None || fPdf->pageCount() <= 0) {
    if (bWhy != nullptr)
      *bWhy = e == QPdfDocument::Error::FileNotFound ? QStringLiteral("the file %1 does not exist").arg(aPath)
                                                     : QStringLiteral("the file %1 is no readable PDF document").arg(aPath);
    fPdf->close();
    fPath.clear();
    fDocument = {};
    fNav = std::make_unique<TPreviewNavigator>(fDocument);
    Refresh();
    return false;
  }
  fPath = aPath;
  fDocument = PreviewDocumentOf(*fPdf);
  fNav = std::make_unique<TPreviewNavigator>(fDocument);
  {
    const QSignalBlocker block(fBookmarks);
    fBookmarks->clear();
    for (const TPdfBookmark& b : fDocument.Bookmarks) fBookmarks->addItem(QString::fromStdString(b.Title));
  }
  Refresh();
  return true;
}

int TReportPreviewForm::Execute(QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant) {
  SetVariant(aVariant, aPrint.Settings.EnergyUnit);
  QTemporaryDir folder;
  if (!folder.isValid()) throw std::runtime_error("no temporary folder for the preview: " + folder.errorString().toStdString());
  std::string name = aPrint.FileName().empty() ? std::string("Report") : aPrint.FileName();
  for (char& c : name)
    if (c == '/' || c == '\\') c = '_';
  const QString path = folder.filePath(QString::fromStdString(name) + QStringLiteral(".pdf"));
  const TReportPdfResult written = WriteReportPdf(aPrint, path.toStdString());
  if (!written.Ok) throw std::runtime_error(written.Why);
  QString why;
  if (!OpenPdf(path, &why)) throw std::runtime_error(why.toStdString());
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
  // The file goes with its folder: the document lets it go first.
  fPdf->close();
  fPath.clear();
  return 1;
}

void TReportPreviewForm::ShowOnScreen() {
  setWindowFlag(Qt::Window);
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

void TReportPreviewForm::OnSaveAs() {
  if (fPath.isEmpty()) return;
  const QString folder = InitVar && !InitVar->PDFSavePath.empty() ? QString::fromStdString(InitVar->PDFSavePath)
                                                                  : QDir::homePath();
  const QString proposed = QDir(folder).filePath(QFileInfo(fPath).fileName());
  QString chosen;
  if (ChooseSaveFile) {
    chosen = ChooseSaveFile(proposed);
  } else {
    ui::TCustomSaveDialogVista d(this);
    d.Title = QString::fromStdString(T("UiReportSavePdf"));
    d.DefaultFolder = folder;
    d.FileName = QFileInfo(fPath).fileName();
    d.FileTypes = QString::fromStdString(T("UiReportPdfFiles")) + QStringLiteral(" (*.pdf)");
    d.DefaultExtension = QStringLiteral("pdf");
    if (d.Execute()) chosen = d.FileName;
  }
  if (chosen.isEmpty()) return;
  QString why, saved;
  const QString caption = QString::fromStdString(T("UiReportSavePdf"));
  if (!SavePdfAs(chosen, &why, &saved)) {
    ui::UiMessages().Tell(this, QString::fromStdString(T("UiReportSaveFailed", {chosen.toStdString()})) +
                                    QStringLiteral("\n") + why, caption, mtWarning);
    return;
  }
  const QString savedFolder = QFileInfo(saved).absolutePath();
  if (InitVar) InitVar->PDFSavePath = savedFolder.toStdString();
  if (ui::UiMessages().Ask(this, QString::fromStdString(T("UiReportSavedTo", {saved.toStdString()})), caption))
    QDesktopServices::openUrl(QUrl::fromLocalFile(savedFolder));
}

void TReportPreviewForm::SetVariant(TVCalcul* aVariant, int aEnergyUnit) {
  fVariant = aVariant;
  fEnergyUnit = aEnergyUnit;
  fExport->setVisible(fVariant != nullptr);
}

void TReportPreviewForm::OnExport() {
  if (fVariant == nullptr) return;
  ui::TResultExportForm form(this, *fVariant, fEnergyUnit == uiMWh ? uiMWh : uikWh);
  form.Execute();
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
void TReportPreviewForm::ZoomIn() { fWidth = ZoomInWidth(fWidth), Refresh(); }
void TReportPreviewForm::ZoomOut() { fWidth = ZoomOutWidth(fWidth), Refresh(); }

QImage TReportPreviewForm::RenderPage(int aPage) const {
  if (aPage < 1 || aPage > fDocument.PageCount) return {};
  const QSizeF pt = fPdf->pagePointSize(aPage - 1);
  if (pt.width() <= 0) return {};
  const QSize size(fWidth, static_cast<int>(fWidth * pt.height() / pt.width() + 0.5));
  // The library leaves the paper transparent: the page is shown on white.
  QImage page(size, QImage::Format_RGB32);
  page.fill(Qt::white);
  QPainter painter(&page);
  painter.drawImage(0, 0, fPdf->render(aPage - 1, size));
  return page;
}

void TReportPreviewForm::Refresh() {
  const TPreviewNavigator& n = *fNav;
  const QImage left = RenderPage(n.MainPage());
  fLeft->setPixmap(left.isNull() ? QPixmap() : QPixmap::fromImage(left));
  const QImage right = RenderPage(n.RightPage());
  fRight->setPixmap(right.isNull() ? QPixmap() : QPixmap::fromImage(right));
  fRight->setVisible(!right.isNull());
  fSaveAs->setEnabled(fDocument.PageCount > 0);
  fPrevious->setEnabled(n.PreviousEnabled());
  fNext->setEnabled(n.NextEnabled());
  for (size_t i = 0; i < fPageButtons.size(); ++i) {
    fPageButtons[i]->setVisible(n.PageButtonsVisible() && static_cast<int>(i) < n.VisiblePageButtons());
    fPageButtons[i]->setChecked(static_cast<int>(i) + 1 == n.PressedPageButton());
  }
  fPageText->setText(fDocument.PageCount > 0 ? QStringLiteral("%1 / %2").arg(n.MainPage()).arg(fDocument.PageCount)
                                             : QString());
}

}  // namespace tarvik
