#include "ui/framework/object_choice_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/framework/filter_tree.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/recycle_bin.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {


}  // namespace

TObjectChoiceDialog::TObjectChoiceDialog(QWidget* aParent, const QString& aFolder, const QString& aExtension,
                                         const QString& aRecycleDir)
    : QDialog(aParent), fFolder(aFolder), fExtension(aExtension), fRecycleDir(aRecycleDir) {
  setObjectName(QStringLiteral("ObjectChoice"));
  setWindowTitle(UiText("UiChooseFile"));
  Confirm = [this](const QString& aText) {
    return QMessageBox::question(this, windowTitle(), aText) == QMessageBox::Yes;
  };
  auto* layout = new QVBoxLayout(this);
  fFilter = new QLineEdit(this);
  fFilter->setPlaceholderText(UiText("UiSearch"));
  fFilter->setClearButtonEnabled(true);
  layout->addWidget(fFilter);
  fModel = new QStandardItemModel(0, 2, this);
  fModel->setHorizontalHeaderLabels({UiText("UiFileName"), UiText("UiFileDate")});
  fProxy = new TColumnFilterProxy(this);
  fProxy->setSourceModel(fModel);
  fProxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
  fProxy->setFilterKeyColumn(0);
  fView = new TMultiEditTreeView(this);
  fView->setModel(fProxy);
  fHeader = new TFilterHeader(fProxy, fView);
  fHeader->SetFilter(true);  // the kinds and other columns a caller adds filter by value
  fHeader->SetFilterable(0, false);  // the search box filters the names
  fHeader->SetFilterable(1, false);
  fView->setHeader(fHeader);
  fView->setRootIsDecorated(false);
  fView->setSortingEnabled(true);
  fView->setSelectionMode(QAbstractItemView::SingleSelection);
  fView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  layout->addWidget(fView, 1);
  auto* buttons = new QHBoxLayout;
  fNew = new QPushButton(UiText("UiNew"), this);
  fDelete = new QPushButton(UiText("UiDelete"), this);
  fExport = new QPushButton(UiText("UiExport"), this);
  fOpen = new QPushButton(UiText("UiOpen"), this);
  auto* cancel = new QPushButton(UiText("UiCancel"), this);
  fOpen->setDefault(true);
  buttons->addWidget(fNew);
  buttons->addWidget(fDelete);
  buttons->addWidget(fExport);
  buttons->addStretch(1);
  buttons->addWidget(fOpen);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(fFilter, &QLineEdit::textChanged, fProxy, [this](const QString& aText) {
    fProxy->setFilterFixedString(aText);
    if (fProxy->rowCount() > 0) fView->setCurrentIndex(fProxy->index(0, 0));
  });
  connect(fView, &QTreeView::doubleClicked, this, [this] { OnOpen(); });
  connect(fOpen, &QPushButton::clicked, this, [this] { OnOpen(); });
  connect(fNew, &QPushButton::clicked, this, [this] { done(mrNewObject); });
  connect(fDelete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(fExport, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(ExportText()); });
  connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
  Reload();
  resize(520, 420);
}

void TObjectChoiceDialog::Reload() {
  fModel->removeRows(0, fModel->rowCount());
  const QFileInfoList files = QDir(fFolder).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& f : files) {
    if (QStringLiteral(".") + f.suffix().toUpper() != fExtension.toUpper()) continue;
    auto* name = new QStandardItem(f.fileName());
    name->setData(f.absoluteFilePath(), Qt::UserRole);
    auto* date = new QStandardItem(f.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    if (fKindOf) fModel->appendRow({name, date, new QStandardItem(fKindOf(f.absoluteFilePath()))});
    else fModel->appendRow({name, date});
  }
  fView->sortByColumn(0, Qt::AscendingOrder);
  fView->resizeColumnToContents(0);
  if (fProxy->rowCount() > 0) fView->setCurrentIndex(fProxy->index(0, 0));
}

void TObjectChoiceDialog::SetKindColumn(const QString& aTitle, std::function<QString(const QString& aFile)> aKindOf) {
  fKindOf = std::move(aKindOf);
  fModel->setColumnCount(3);
  fModel->setHorizontalHeaderItem(2, new QStandardItem(aTitle));
  Reload();
  fView->resizeColumnToContents(1);
}

QString TObjectChoiceDialog::CurrentFile() const {
  const QModelIndex i = fView->currentIndex();
  if (!i.isValid()) return {};
  return fProxy->index(i.row(), 0).data(Qt::UserRole).toString();
}

void TObjectChoiceDialog::OnOpen() {
  const QString f = CurrentFile();
  if (f.isEmpty()) return;
  fChosen = f;
  done(mrOpenObject);
}

void TObjectChoiceDialog::OnDelete() {
  const QString f = CurrentFile();
  if (f.isEmpty()) return;
  if (Confirm && !Confirm(UiText("UiMoveToRecycleBin") + QStringLiteral("\n") + QFileInfo(f).fileName())) return;
  std::vector<std::string> files = {f.toStdString()};
  if (Companions) {
    const std::vector<std::string> more = Companions(f.toStdString());
    files.insert(files.end(), more.begin(), more.end());
  }
  // The companions first: a project file is the last to go, so that nothing is left without it.
  std::string why;
  for (auto it = files.rbegin(); it != files.rend(); ++it)
    if (!MoveToRecycleBin(*it, fRecycleDir.toStdString(), why)) {
      fMessage = QString::fromStdString(why);
      QMessageBox::warning(this, windowTitle(), fMessage);
      break;
    }
  Reload();
}

QString TObjectChoiceDialog::ExportText() const {
  QString text = QStringLiteral("file;date\n");
  for (int r = 0; r < fProxy->rowCount(); ++r)
    text += fProxy->index(r, 0).data().toString() + QLatin1Char(';') + fProxy->index(r, 1).data().toString() + QLatin1Char('\n');
  return text;
}

bool TObjectChoiceDialog::ExportList(const QString& aPath) const {
  QSaveFile out(aPath);
  if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
  out.write(ExportText().toUtf8());
  return out.commit();
}

}  // namespace tarvik::ui
