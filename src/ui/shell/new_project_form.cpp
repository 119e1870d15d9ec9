#include "ui/shell/new_project_form.h"

#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "project/project/new_project.h"
#include "ui/framework/button_row.h"
#include "ui/framework/control_adaptor.h"

namespace tarvik::ui {

namespace {

// The caption of each kind, in the order of kNewProjectKinds.
constexpr const char* kKindKeys[] = {"GridConnectedProject", "DCGridProject", "StandAloneProject", "PumpingProject"};
constexpr const char* kKindNames[] = {"GridKindBtn", "DCGridKindBtn", "StandAloneKindBtn", "PumpingKindBtn"};

}  // namespace

TNewProjectForm::TNewProjectForm(QWidget* aParent, tSystemType aKind)
    : TFormAnc(aParent, QStringLiteral("NewProjectForm")), fKind(NewProjectKind(aKind)) {
  SetHelpScreen(kNewProjectHelpTopic);
  SetCaption(this, "UiNewProjectTitle");
  auto* layout = new QVBoxLayout(this);
  auto* kinds = new QGroupBox(this);
  kinds->setObjectName(QStringLiteral("KindGroup"));
  SetCaption(kinds, "UiNewProjectKind");
  auto* column = new QVBoxLayout(kinds);
  for (size_t i = 0; i < fButtons.size(); ++i) {
    fButtons[i] = new QRadioButton(kinds);
    fButtons[i]->setObjectName(QLatin1String(kKindNames[i]));
    SetCaption(fButtons[i], {kKindKeys[i], toCapital});
    column->addWidget(fButtons[i]);
  }
  layout->addWidget(kinds);
  fNote = new QLabel(this);
  fNote->setObjectName(QStringLiteral("NoteLabel"));
  fNote->setWordWrap(true);
  // Wide enough for the note to read in a few lines, not a narrow column.
  fNote->setMinimumWidth(fNote->fontMetrics().averageCharWidth() * 56);
  SetCaption(fNote, "UiNewProjectNote");
  layout->addWidget(fNote);
  layout->addStretch(1);
  AddButtonRow(layout, brOKCancel | brHelp);
}

QRadioButton* TNewProjectForm::KindButton(tSystemType aKind) const {
  for (size_t i = 0; i < fButtons.size(); ++i)
    if (kNewProjectKinds[i] == aKind) return fButtons[i];
  return nullptr;
}

void TNewProjectForm::OnExecute() {
  for (size_t i = 0; i < fButtons.size(); ++i)
    TransferController().AddRecRadioButton(kNewProjectKindId + static_cast<int>(i), kNewProjectKinds[i], fKind,
                                           fButtons[i]);
}

bool AskNewProjectKind(QWidget* aParent, tSystemType& bKind) {
  TNewProjectForm dlg(aParent, InitVar ? InitVar->LastSystemType : stGrid);
  if (dlg.Execute() != mrOk) return false;
  bKind = dlg.Kind();
  // The kind the user works on: the project chooser opens on it, and the next new project starts from it.
  if (InitVar) InitVar->LastSystemType = bKind;
  return true;
}

}  // namespace tarvik::ui
