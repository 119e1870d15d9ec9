#include "ui/tools/sheds_bench_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/objects/obj_pv_types.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "tools/shedsbench/tests_shd_elec_sheds.h"
#include "util/files/clipboard_str.h"
#include "ui/framework/button_row.h"
#include "ui/framework/system_clipboard.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_text.h"
#include "ui/framework/window_openers.h"
#include "ui/gridsystem/grid_system_form.h"
#include "ui/modulelayout/module_layout_form.h"
#include "ui/shading/dialogs/shadings_form.h"

namespace tarvik::ui {

namespace {
QLabel* NewStatusLabel(QWidget* aParent, const char* aName) {
  auto* l = new QLabel(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  l->setWordWrap(true);
  l->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return l;
}
}  // namespace

TShedsBenchForm::TShedsBenchForm(QWidget* aParent, std::unique_ptr<TTests_ShdElecSheds> aBench,
                                 std::vector<std::string> aFolders)
    : TFormAnc(aParent, QStringLiteral("ShedsBenchForm")), fBench(std::move(aBench)), fFolders(std::move(aFolders)) {
  setObjectName(QStringLiteral("TShedsBenchForm"));
  fFormerClipboard = &Clipboard();
  fSystemClipboard = std::make_unique<TSystemClipboard>();
  SetClipboard(fSystemClipboard.get());
  SetCaption(this, "ShedsBench_Caption");
  auto* layout = new QVBoxLayout(this);
  fInfo = NewStatusLabel(this, "InfoRecLabel");
  fLines = NewStatusLabel(this, "ErrorLinesLabel");
  fResult = NewStatusLabel(this, "ErrorResultLabel");
  fRecord = NewStatusLabel(this, "TestsRecLabel");
  for (QLabel* l : {fInfo, fLines, fResult, fRecord}) layout->addWidget(l);
  const auto button = [this](QLayout* aRow, const char* aName, const char* aKey) {
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(aName));
    SetCaption(b, aKey);
    aRow->addWidget(b);
    return b;
  };
  auto* runs = new QHBoxLayout;
  connect(button(runs, "GetDataBtn", "ShedsBench_GetData"), &QPushButton::clicked, this, [this] { OnGetData(); });
  connect(button(runs, "CheckCellSizeBtn", "ShedsBench_CheckCellSize"), &QPushButton::clicked, this,
          [this] { OnCheckCellSize(); });
  layout->addLayout(runs);
  // The ordinary dialogs on the bench's variant: what the bench built is looked at, or changed for a run by hand.
  auto* dialogs = new QHBoxLayout;
  fSystem = button(dialogs, "SystemBtn", "UiSystem");
  fOrientation = button(dialogs, "OrientationBtn", "UiOrientation");
  fNearShadings = button(dialogs, "NearShadingsBtn", "UiNearShadings");
  fModuleLayout = button(dialogs, "ModuleLayoutBtn", "UiModuleLayout");
  layout->addLayout(dialogs);
  connect(fSystem, &QPushButton::clicked, this, [this] {
    if (fBench->fVCalcul) TSystemegridForm(this, *fBench->fVCalcul).Execute();
    ShowBench();
  });
  connect(fOrientation, &QPushButton::clicked, this, [this] {
    if (TPlanCapteurs* plane = fBench->fVCalcul ? fBench->fVCalcul->GetPlanCapteurs() : nullptr)
      OpenPlaneOrientation(this, *plane);
    ShowBench();
  });
  connect(fNearShadings, &QPushButton::clicked, this, [this] {
    if (fBench->Scene() != nullptr) TShadingsForm::Execute(this, *fBench->fVCalcul);
    ShowBench();
  });
  connect(fModuleLayout, &QPushButton::clicked, this, [this] {
    if (fBench->fVCalcul && fBench->fVCalcul->ModuleLayout) TModuleLayoutForm(this, *fBench->fVCalcul).Execute();
    ShowBench();
  });
  AddButtonRow(layout, brClose);
  ShowBench();
  resize(620, 260);
}

TShedsBenchForm::~TShedsBenchForm() { SetClipboard(fFormerClipboard); }

int TShedsBenchForm::Execute(QWidget* aParent) {
  // The components of the user's databases first, then the program's own.
  std::vector<std::string> folders;
  for (const bool readOnly : {false, true})
    for (const tObjPVType kind : {pvModule, pvGInverter}) folders.push_back(ObjPVTypeDir(kind, readOnly));
  auto bench = std::make_unique<TTests_ShdElecSheds>();
  const tErrorRec project = ShdTestsBenchOnDemo(*bench, folders);
  if (project.HasFatalError()) {
    UiMessages().Tell(aParent, UiText("ShedsBench_ProjectError") + QStringLiteral(" ") + QString::fromStdString(project.EMessage), {},
                      mtError);
    return mrCancel;
  }
  TShedsBenchForm dlg(aParent, std::move(bench), std::move(folders));
  return dlg.TFormAnc::Execute();
}

void TShedsBenchForm::ShowBench() {
  const TTests_ShdElecSheds& b = *fBench;
  fInfo->setText(QString::fromStdString(b.fInfoRec.EMessage));
  fLines->setText(QString::fromStdString(b.fErrorLines.EMessage));
  fResult->setText(QString::fromStdString(b.fErrorResult.EMessage));
  // The current case: its identifier, comment, components and wiring.
  const std::string rec = b.fTestsShdShedsRec && b.fTestsShdShedsRec->IDent != 0
                              ? b.fTestsShdShedsRec->DisplayStr(3, b.fPVModule)
                              : std::string();
  fRecord->setText(QString::fromStdString(rec).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
  const bool built = b.fVCalcul != nullptr;
  fSystem->setEnabled(built);
  fOrientation->setEnabled(built && b.fVCalcul->GetPlanCapteurs() != nullptr);
  fNearShadings->setEnabled(built && b.Scene() != nullptr);
  fModuleLayout->setEnabled(built && b.fVCalcul->ModuleLayout != nullptr);
}

void TShedsBenchForm::OnGetData() {
  (void)fBench->ExecuteByClipB();
  ShowBench();
}

void TShedsBenchForm::OnCheckCellSize() {
  std::vector<std::string> folders = fFolders;
  folders.push_back(ShdTestsDemoModuleFolder());
  const tErrorRec res = fBench->CheckBottomCellWidth(ShdTestsModuleFiles(folders));
  UiMessages().Tell(this, QString::fromStdString(res.EMessage), QStringLiteral("OnClickCheckCellSize"));
  ShowBench();
}

}  // namespace tarvik::ui
