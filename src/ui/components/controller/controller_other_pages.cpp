// The controller dialog's "Other data / Sizes" and "Commercial data" pages, and the dialog's texts.
#include <QDateEdit>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

#include "base/objects/commercial.h"
#include "components/storage/sa_controller.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/controller/controller_widgets.h"
#include "ui/components/controller/sa_controller_form.h"
#include "ui/framework/control_helpers.h"
#include "ui/framework/transfer_controller.h"
#include "util/core/runtime_env.h"
#include "util/core/texts.h"

namespace tarvik::ui {

namespace {
// The sizes page's bindings.
constexpr int kCtlWidthId = 421, kCtlDepthId = 422, kCtlHeightId = 423, kCtlWeightId = 424;
}  // namespace

// Only creates and names the widgets; the values come later. BindSizesPage and StoreVarSecond find
// the edits, the label and the group by these object names, so a rename here has to be repeated
// there.
QWidget* TSAControllerForm::BuildSecondPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("SecondDataTab"));
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(NewCaptioned<QLabel>(*this, page, QStringLiteral("OtherDescriptionLabel"), {"Description", toCapital}));
  top->addWidget(NewNamed<QLabel>(page, QStringLiteral("OtherCommentLabel")), 1);
  v->addLayout(top);
  auto* special = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("OtherSpecialGroupB"), "SpecialFeatures");
  auto* sl = new QVBoxLayout(special);
  // Although it sits on this page, the remarks box is filled by BindCommercialPage, so this page
  // must be built before that call.
  fRemarks = NewNamed<QTextEdit>(special, QStringLiteral("RemarksRichEdit"));
  sl->addWidget(fRemarks);
  v->addWidget(special, 1);
  auto* sizes = NewCaptioned<QGroupBox>(*this, page, QStringLiteral("SizesGroup"), {"Sizes", toCapital});
  auto* g = new QGridLayout(sizes);
  AddEditRow(g, 0, {"Width", toCapital}, TRowUnit(uimm), QStringLiteral("WidthEdit"), kCtlEditDigits);
  AddEditRow(g, 1, {"Depth", toCapital}, TRowUnit(uimm), QStringLiteral("DepthEdit"), kCtlEditDigits);
  AddEditRow(g, 2, {"Height", toCapital}, TRowUnit(uimm), QStringLiteral("HeightEdit"), kCtlEditDigits);
  AddEditRow(g, 3, {"Weight", toCapital}, TRowUnit(uikg), QStringLiteral("WeightEdit"), kCtlEditDigits);
  v->addWidget(sizes);
  return page;
}

// Ties the four edits to the dimensions and weight of the controller's commercial data.
// ControllerDLG and its Commercial are dereferenced unchecked, so both must exist, as must the
// edits made by BuildSecondPage.
void TSAControllerForm::BindSizesPage() {
  TCommercial& m = *ControllerDLG->Commercial;
  TTransferController& t = TransferController();
  t.AddRecReal(kCtlWidthId, 6, 0, 0, 0, 1000, m.Largeur, W<QLineEdit>("WidthEdit"));
  t.AddRecReal(kCtlDepthId, 6, 0, 0, 0, 1000, m.Profondeur, W<QLineEdit>("DepthEdit"));
  t.AddRecReal(kCtlHeightId, 6, 0, 0, 0, 1000, m.Hauteur, W<QLineEdit>("HeightEdit"));
  t.AddRecReal(kCtlWeightId, 6, 2, 0, 0, 1, m.Weight, W<QLineEdit>("WeightEdit"));
}

void TSAControllerForm::StoreVarSecond() {
  W<QLabel>("OtherCommentLabel")->setText(QString::fromStdString(ControllerDLG->Commercial->Manuf_Model()));
  // A universal controller loses only the sizes group; the remarks above it stay visible, so the
  // tab itself is kept.
  W<QGroupBox>("SizesGroup")->setVisible(!ControllerDLG->IsUniversal());
}

QWidget* TSAControllerForm::BuildCommercialPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("CommercialTab"));
  auto* v = new QVBoxLayout(page);
  auto* top = new QHBoxLayout;
  top->addWidget(NewCaptioned<QLabel>(*this, page, QStringLiteral("CommDescrLabel"), {"Description", toCapital}));
  top->addWidget(NewNamed<QLabel>(page, QStringLiteral("CommCommentLabel")), 1);
  v->addLayout(top);
  // The block is kept in fCommercial because binding, storing and the language change all go
  // through that pointer without a null check; the page must be built before any of them.
  fCommercial = new TComponentCommercialBlock(*this, page, kCompCommCommentId, 492);
  v->addWidget(fCommercial, 1);
  return page;
}

void TSAControllerForm::BindCommercialPage() {
  TCommercial& m = *ControllerDLG->Commercial;
  // The block receives the commercial data here, while StoreVar is later called without an
  // argument, so binding comes first.
  fCommercial->DefVar(m);
  QStringList lines;
  for (const std::string& l : m.Remarks) lines << QString::fromStdString(l);
  // One remark per line, set as plain text so that characters such as < are not read as markup. An
  // empty list clears the box.
  fRemarks->setPlainText(lines.join(QLatin1Char('\n')));
  // Here the whole tab is hidden, not just a group. A hidden tab keeps its index, so
  // TextsCommercial can still set its title.
  fPages->setTabVisible(fPages->indexOf(Page("CommercialTab")), !ControllerDLG->IsUniversal());
}

void TSAControllerForm::StoreVarCommercialPage() {
  W<QLabel>("CommCommentLabel")->setText(QString::fromStdString(ControllerDLG->Commercial->Manuf_Model()));
  fCommercial->StoreVar();
}

void TSAControllerForm::TextsSecond() {
  QWidget* p = Page("SecondDataTab");
  // The tab is located through its page widget, not a fixed number, so the title stays right if
  // the tabs are reordered.
  fPages->setTabText(fPages->indexOf(p),
                     UiText("OtherData", toCapital) + QStringLiteral(" / ") + UiText("Sizes", toCapital));
}

void TSAControllerForm::TextsCommercial() {
  QWidget* p = Page("CommercialTab");
  fPages->setTabText(fPages->indexOf(p), UiText("CommercialData"));
  fCommercial->SetTextLanguage();
}

// Runs the inherited step first, then renews the window title and the texts of each page. The
// pages must already be built, since the Texts methods look them up and TextsCommercial uses
// fCommercial.
void TSAControllerForm::SetTextLanguage() {
  TComponentForm::SetTextLanguage();
  setWindowTitle(UiText("StandAloneSystems", 2049) + UiText("BattChControllerDef"));
  TextsGeneral();
  TextsThresholds();
  TextsMPPT();
  TextsEfficiency();
  TextsSecond();
  TextsCommercial();
}

}  // namespace tarvik::ui
