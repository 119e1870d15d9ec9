#include "ui/shell/workspace_form.h"

#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTreeView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>
#include <memory>
#include <set>

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "ui/framework/path_label.h"
#include "ui/framework/thread_progress_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "util/files/copy_threads.h"
#include "util/files/path_utils.h"

namespace tarvik::ui {

namespace {

// What an export takes: each chosen file, and each chosen folder with every folder and file under it (the jobs
// take a folder alone as an empty one); each path once, in the order chosen.
std::vector<std::string> ExportList(const std::vector<std::string>& aChosen) {
  namespace fs = std::filesystem;
  std::vector<std::string> items;
  std::set<std::string> seen;
  const auto add = [&](const std::string& aPath) {
    if (seen.insert(aPath).second) items.push_back(aPath);
  };
  for (const std::string& chosen : aChosen) {
    add(chosen);
    std::error_code ec;
    if (!fs::is_directory(fs::path(chosen), ec)) continue;
    for (auto it = fs::recursive_directory_iterator(fs::path(chosen), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      add(it->path().string());
  }
  return items;
}

}  // namespace

TWorkspaceForm::TWorkspaceForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("WorkspaceForm")) {
  setWindowTitle(UiText("UiWorkspace"));
  SetHelpScreen(kWorkspaceHelpTopic);
  auto* layout = new QVBoxLayout(this);
  auto* current = new QHBoxLayout;
  current->addWidget(new QLabel(UiText("UiCurrentWorkspace"), this));
  fCurrent = new TPathLabel(this);
  fCurrent->setObjectName(QStringLiteral("CurrentWorkspaceLabel"));
  current->addWidget(fCurrent, 1);
  fState = new QLabel(this);
  fState->setWordWrap(true);
  fRecent = new QListWidget(this);
  fFolder = new QLineEdit(this);
  fFolder->setPlaceholderText(UiText("UiWorkspaceFolder"));
  layout->addLayout(current);
  layout->addWidget(fState);
  layout->addWidget(new QLabel(UiText("UiRecentWorkspaces"), this));
  layout->addWidget(fRecent, 1);
  fOlder = new QPushButton(this);
  fOlder->setObjectName(QStringLiteral("OlderWorkspaceBtn"));
  fOlder->setAutoDefault(false);
  layout->addWidget(fOlder, 0, Qt::AlignLeft);
  layout->addWidget(fFolder);
  auto* buttons = new QHBoxLayout;
  // The export: the data folder's files and folders, any number chosen, and where they go.
  fExportLabel = new QLabel(UiText("UiWorkspaceExportItems"), this);
  layout->addWidget(fExportLabel);
  fModel = new QFileSystemModel(this);
  fModel->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
  // A plain tree over the file system's model, one column without header, to choose what is exported: no value to
  // filter or edit, so none of the shared tree's additions applies.
  fItems = new QTreeView(this);
  fItems->setObjectName(QStringLiteral("WorkspaceExportItems"));
  fItems->setModel(fModel);
  fItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
  fItems->setHeaderHidden(true);
  for (int c = 1; c < fModel->columnCount(); ++c) fItems->hideColumn(c);
  layout->addWidget(fItems, 2);
  auto* exports = new QHBoxLayout;
  fExportFolder = new QPushButton(UiText("UiExportToFolder"), this);
  fExportArchive = new QPushButton(UiText("UiExportToArchive"), this);
  exports->addWidget(fExportFolder);
  exports->addWidget(fExportArchive);
  exports->addStretch(1);
  layout->addLayout(exports);
  fSwitch = new QPushButton(UiText("UiSwitchWorkspace"), this);
  fCreate = new QPushButton(UiText("UiCreateWorkspace"), this);
  fClose = new QPushButton(this);
  SetCaption(fClose, "UiClose");
  // The workspace has its help page, as F1 opens it.
  auto* help = new QPushButton(this);
  help->setObjectName(QStringLiteral("HelpBtn"));
  SetCaption(help, {"UiHelp", toCapital});
  help->setAutoDefault(false);
  buttons->addWidget(fSwitch);
  buttons->addWidget(fCreate);
  buttons->addStretch(1);
  buttons->addWidget(fClose);
  buttons->addWidget(help);
  connect(help, &QPushButton::clicked, this, [this] { WHelp(0); });
  layout->addLayout(buttons);
  connect(fRecent, &QListWidget::currentTextChanged, fFolder, &QLineEdit::setText);
  connect(fOlder, &QPushButton::clicked, this, [this] { fFolder->setText(fOlderPath); });
  connect(fSwitch, &QPushButton::clicked, this, [this] { SwitchTo(fFolder->text().trimmed()); });
  connect(fCreate, &QPushButton::clicked, this, [this] { OnCreate(); });
  connect(fClose, &QPushButton::clicked, this, [this] { done(mrClose); });
  connect(fExportFolder, &QPushButton::clicked, this, [this] { OnExport(false); });
  connect(fExportArchive, &QPushButton::clicked, this, [this] { OnExport(true); });
  Tell = [this](const QString& aText) { QMessageBox::warning(this, windowTitle(), aText); };
  Inform = [this](const QString& aText) { QMessageBox::information(this, windowTitle(), aText); };
  AskExportFolder = [this] { return QFileDialog::getExistingDirectory(this, UiText("UiExportToFolder")); };
  AskExportArchive = [this] {
    return QFileDialog::getSaveFileName(this, UiText("UiExportToArchive"), QString(), QStringLiteral("Zip (*.zip)"));
  };
  Refresh();
  resize(560, 520);
}

void TWorkspaceForm::Refresh() {
  const QString data = InitVar ? QString::fromStdString(InitVar->DataPath) : QString();
  fCurrent->SetCaptionHint(QDir::toNativeSeparators(data));
  const std::string problem = data.isEmpty() ? std::string() : CheckWorkspaceStructure(data.toStdString(), 0);
  fState->setText(problem.empty() ? UiText("UiWorkspaceComplete") : QString::fromStdString(problem));
  // Without a data folder there is nothing to export: the tree would otherwise stand on the disk's root, and a
  // root chosen would copy the whole disk.
  const bool present = !data.isEmpty() && QDir(data).exists();
  fModel->setRootPath(present ? data : QString());
  fItems->setRootIndex(present ? fModel->index(data) : QModelIndex());
  for (QWidget* w : std::initializer_list<QWidget*>{fExportLabel, fItems, fExportFolder, fExportArchive}) w->setVisible(present);
  fRecent->clear();
  if (InitVar)
    for (const std::string& w : InitVar->RecentWorkspaces) fRecent->addItem(QString::fromStdString(w));
  // The data folder the user had with an earlier version, when it is not the one in use.
  const std::string older = FindOlderWorkspace();
  const bool other = !older.empty() && QDir(QString::fromStdString(older)).canonicalPath() != QDir(data).canonicalPath();
  fOlderPath = other ? QDir::toNativeSeparators(QDir::cleanPath(QString::fromStdString(older))) : QString();
  fOlder->setText(UiText("UiOlderWorkspaceFound") + QLatin1Char(' ') + fOlderPath);
  fOlder->setVisible(other);
}

bool TWorkspaceForm::SwitchTo(const QString& aPath) {
  if (aPath.isEmpty()) return false;
  if (BeforeSwitch && !BeforeSwitch()) return false;
  const tErrorRec rec = SwitchWorkspace(aPath.toStdString());
  if (rec.HasErrorOrWarning()) {
    if (Tell) Tell(QString::fromStdString(rec.EMessage.empty() ? rec.FullMessage(0) : rec.EMessage));
    return false;
  }
  Refresh();
  if (AfterSwitch && InitVar) AfterSwitch(QString::fromStdString(InitVar->DataPath));
  return true;
}

void TWorkspaceForm::OnCreate() {
  const QString root = fFolder->text().trimmed();
  if (root.isEmpty()) return;
  // A new data folder in the chosen folder, then the switch to it; one there already is used as it is.
  if (FindWorkspaceDataDir(root.toStdString(), false).empty() &&
      (!QDir().mkpath(root) || !CreateWorkspaceFolders(root.toStdString(), false))) {
    if (Tell) Tell(UiText("UiCannotCreateWorkspace") + QLatin1Char(' ') + root);
    return;
  }
  SwitchTo(root);
}

void TWorkspaceForm::OnExport(bool aToArchive) {
  const std::string data = InitVar ? InitVar->DataPath : std::string();
  std::vector<std::string> chosen;
  // Only what lies in the data folder is exported: the jobs write each item under its path from that folder.
  for (const QModelIndex& index : fItems->selectionModel()->selectedRows(0))
    if (const std::string path = fModel->filePath(index).toStdString(); !data.empty() && LiesWithin(path, data))
      chosen.push_back(path);
  if (data.empty() || chosen.empty()) {
    if (Tell) Tell(UiText("UiWorkspaceExportNone"));
    return;
  }
  const std::function<QString()>& ask = aToArchive ? AskExportArchive : AskExportFolder;
  const QString target = ask ? ask() : QString();
  if (target.isEmpty()) return;
  const std::vector<std::string> items = ExportList(chosen);
  std::unique_ptr<TTarvikThread> job;
  std::string* error = nullptr;
  if (aToArchive) {
    auto zip = std::make_unique<TDirectoryCompressionThread>(target.toStdString(), data, items);
    error = &zip->Error;
    job = std::move(zip);
  } else {
    auto copy = std::make_unique<TFilesCopyThread>(target.toStdString(), data, items);
    error = &copy->Error;
    job = std::move(copy);
  }
  TThreadProgressForm progress(this, UiText("UiWorkspaceExport"));
  progress.Run([&](TProgressSink& aSink) {
    job->SetProgressHandler(TProgressEvent::Make(this, &aSink, [&aSink](double aFraction, const std::string& aMessage) {
      return aSink.Update(aFraction, aMessage) ? prsContinue : prsAbort;
    }));
    job->Start();
    job->WaitFor();
    return error->empty();
  });
  if (progress.Sink().AbortRequested()) return;  // the user stopped it: nothing to tell
  if (!error->empty()) {
    if (Tell) Tell(QString::fromStdString(*error));
  } else if (Inform) {
    Inform(UiText("UiWorkspaceExported") + QLatin1Char(' ') + QDir::toNativeSeparators(target));
  }
}

}  // namespace tarvik::ui
