#include "ui/shell/workspace_form.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "base/environment/workspace.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/path_label.h"
#include "util/core/texts.h"

namespace tarvik::ui {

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
  layout->addWidget(fFolder);
  auto* buttons = new QHBoxLayout;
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
  connect(fSwitch, &QPushButton::clicked, this, [this] { SwitchTo(fFolder->text().trimmed()); });
  connect(fCreate, &QPushButton::clicked, this, [this] { OnCreate(); });
  connect(fClose, &QPushButton::clicked, this, [this] { done(mrClose); });
  Tell = [this](const QString& aText) { QMessageBox::warning(this, windowTitle(), aText); };
  Refresh();
  resize(520, 360);
}

void TWorkspaceForm::Refresh() {
  const QString data = InitVar ? QString::fromStdString(InitVar->DataPath) : QString();
  fCurrent->SetCaptionHint(QDir::toNativeSeparators(data));
  const std::string problem = data.isEmpty() ? std::string() : CheckWorkspaceStructure(data.toStdString(), 0);
  fState->setText(problem.empty() ? UiText("UiWorkspaceComplete") : QString::fromStdString(problem));
  fRecent->clear();
  if (InitVar)
    for (const std::string& w : InitVar->RecentWorkspaces) fRecent->addItem(QString::fromStdString(w));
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

}  // namespace tarvik::ui
