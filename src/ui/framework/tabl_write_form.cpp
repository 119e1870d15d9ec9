/*
 * Builds the dialog that writes a table's values to a text file, and carries its choices between
 * the widgets, the table and the preferences. The constructor makes the widgets without captions,
 * SetTextLanguage gives them their texts, and OnExecute binds them to variables through the
 * transfer controller. RestoreVariables brings the fields into those variables and StoreVariables
 * shows the variables again, so code that changes a bound variable must store afterwards. The
 * checks and the writing itself are in CanClose, whose result decides whether the dialog may
 * close.
 */
#include "ui/framework/tabl_write_form.h"

#include <filesystem>

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "plot/tables/table_write.h"
#include "ui/framework/file_dialogs.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"
#include "util/files/file_ops.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"
#include "util/tables/cell_table.h"
#include "util/text/dates.h"

namespace tarvik::ui {

namespace {

// Each id names one bound field in the transfer controller; kTablWriteFileId also serves CanClose
// to put the focus back on the file name.
constexpr int kTablWriteComment1Id = 101, kTablWriteComment2Id = 102, kTablWriteFileId = 103,
              kTablWriteSeparId = 104, kTablWriteBegId = 105, kTablWriteEndId = 106;

// The limits and the year 2000 value set here belong to the bare widget; OnExecute later binds it
// to the table's date with the table's own limits. The parent owns the picker.
QDateTimeEdit* TablWriteDate(QWidget* aParent, const QString& aName) {
  auto* e = new QDateTimeEdit(aParent);
  e->setObjectName(aName);
  e->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
  e->setMinimumDateTime(QDateTime(QDate(1980, 1, 1), QTime(0, 0)));
  e->setMaximumDateTime(QDateTime(QDate(2060, 1, 1), QTime(23, 59, 59)));
  e->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(0, 0)));
  return e;
}

}  // namespace

// The table is kept by reference and must outlive the form. Tell and AllowOverwrite get defaults
// that open boxes; a caller may replace them before the dialog is used.
TTablWriteForm::TTablWriteForm(QWidget* aParent, TTableau& aTableau, bool aAutosetNomFTab)
    : TFormAnc(aParent, QStringLiteral("TablWriteForm")), fTableau(aTableau), fAutoset(aAutosetNomFTab) {
  setObjectName(QStringLiteral("TablWriteForm"));
  Tell = [this](const QString& aCaption, const QString& aText) { QMessageBox::warning(this, aCaption, aText); };
  AllowOverwrite = [](const std::string& aPath) { return OverwriteAllowed(1, aPath); };
  auto* layout = new QVBoxLayout(this);
  CommentGroupB = new QGroupBox(this);
  auto* comments = new QVBoxLayout(CommentGroupB);
  Comment1Edit = new QLineEdit(CommentGroupB);
  Comment1Edit->setObjectName(QStringLiteral("Comment1Edit"));
  Comment2Edit = new QLineEdit(CommentGroupB);
  Comment2Edit->setObjectName(QStringLiteral("Comment2Edit"));
  comments->addWidget(Comment1Edit);
  comments->addWidget(Comment2Edit);
  layout->addWidget(CommentGroupB);

  OutputFileGroupB = new QGroupBox(this);
  auto* file = new QHBoxLayout(OutputFileGroupB);
  FileEdit = new QLineEdit(OutputFileGroupB);
  FileEdit->setObjectName(QStringLiteral("FileEdit"));
  ChangeFileBtn = new QPushButton(OutputFileGroupB);
  ChangeFileBtn->setObjectName(QStringLiteral("ChangeFileBtn"));
  connect(ChangeFileBtn, &QPushButton::clicked, this, [this] { OnClickChangeFile(); });
  file->addWidget(FileEdit, 1);
  file->addWidget(ChangeFileBtn);
  layout->addWidget(OutputFileGroupB);

  auto* middle = new QHBoxLayout;
  SeparatorRadioGr = new QGroupBox(this);
  SeparatorRadioGr->setObjectName(QStringLiteral("SeparatorRadioGr"));
  auto* separ = new QVBoxLayout(SeparatorRadioGr);
  SeparatorGroup = new QButtonGroup(SeparatorRadioGr);
  for (int i = 0; i < 3; ++i) {
    auto* b = new QRadioButton(SeparatorRadioGr);
    b->setObjectName(QStringLiteral("Separator%1").arg(i + 1));
    // The ids run from 0 to 2 in the order of the items array in SetTextLanguage, which finds each
    // button by its id.
    SeparatorGroup->addButton(b, i);
    separ->addWidget(b);
  }
  middle->addWidget(SeparatorRadioGr);

  DatesGroupB = new QGroupBox(this);
  DatesGroupB->setObjectName(QStringLiteral("DatesGroupB"));
  auto* dates = new QGridLayout(DatesGroupB);
  BegDateTP = TablWriteDate(DatesGroupB, QStringLiteral("BegDateTP"));
  EndDateTP = TablWriteDate(DatesGroupB, QStringLiteral("EndDateTP"));
  BegDateCheckB = new QCheckBox(DatesGroupB);
  BegDateCheckB->setObjectName(QStringLiteral("BegDateCheckB"));
  EndDateCheckB = new QCheckBox(DatesGroupB);
  EndDateCheckB->setObjectName(QStringLiteral("EndDateCheckB"));
  auto* begLabel = new QLabel(DatesGroupB);
  // No member holds the two date labels: SetTextLanguage looks them up by these names, and a name
  // changed only here would leave its label without text.
  begLabel->setObjectName(QStringLiteral("BeginningLabel"));
  auto* endLabel = new QLabel(DatesGroupB);
  endLabel->setObjectName(QStringLiteral("EndLabel"));
  dates->addWidget(begLabel, 0, 0);
  dates->addWidget(BegDateTP, 0, 1);
  dates->addWidget(BegDateCheckB, 0, 2);
  dates->addWidget(endLabel, 1, 0);
  dates->addWidget(EndDateTP, 1, 1);
  dates->addWidget(EndDateCheckB, 1, 2);
  middle->addWidget(DatesGroupB, 1);
  layout->addLayout(middle);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  OKBtn = new QPushButton(this);
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  OKBtn->setDefault(true);
  CancelBtn = new QPushButton(this);
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  connect(OKBtn, &QPushButton::clicked, this, [this] { accept(); });
  connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  layout->addLayout(buttons);
  setMinimumSize(550, 400);
}

int TTablWriteForm::Execute(QWidget* aParentForm, TTableau& aTableau, bool aAutosetNomFTab) {
  // A form per call rather than one for the whole program held by the home window: a Qt modal dialog stacks above
  // the modal table dialog that opens it only as that dialog's child, and a child is destroyed with its parent, so a
  // program-wide form would open behind the table dialog or die with the first one closed; the dialog framework
  // also binds a form once (TFormAnc::BeforeFirstShow). What outlives a use lives in the table and in LastSepar.
  TTablWriteForm form(aParentForm, aTableau, aAutosetNomFTab);
  // The qualified name is needed: the static Execute of this class hides the inherited one.
  return form.TFormAnc::Execute();
}

void TTablWriteForm::OnExecute() {
  TTableau& t = fTableau;
  fTypeSepar = InitVar ? static_cast<int>(InitVar->LastSepar) : 1;
  // A preference outside 1..3 falls back to the first separator: a kept 0 or 4 becomes 1, as does
  // a missing InitVar.
  if (fTypeSepar < 1 || fTypeSepar > 3) fTypeSepar = 1;
  const std::string userData = AddChemin(InitVar ? InitVar->DataPath : std::string(), "UserData");
  const std::string shipped = AddChemin(AddChemin(RuntimeEnv().DataROPath, "Tarvik7.0_Data"), "Projects");
  // Gives the file name shown at first. It runs before the records below are made, so they are
  // bound to the table as this call leaves it.
  fNomF = PrepareTableWrite(t, fAutoset, userData, shipped);

  TTransferController& tc = TransferController();
  // The comments are bound straight to the table's own strings and so outlast the form, while the
  // file name and the separator go to members of the form.
  tc.AddRecString(kTablWriteComment1Id, 60, t.CommTab1, Comment1Edit);
  tc.AddRecString(kTablWriteComment2Id, 60, t.CommTab2, Comment2Edit);
  tc.AddRecString(kTablWriteFileId, 250, fNomF, FileEdit);
  tc.AddRecInt(kTablWriteSeparId, fTypeSepar, SeparatorRadioGr, SeparatorGroup);
  auto* beg = tc.AddRecDate(kTablWriteBegId, [&t] { return t.DateDebW; }, [&t](const TDate& d) { t.DateDebW = d; },
                            BegDateTP, t.DateMinW, t.DateMaxW);
  auto* end = tc.AddRecDate(kTablWriteEndId, [&t] { return t.DateFinW; }, [&t](const TDate& d) { t.DateFinW = d; },
                            EndDateTP, t.DateMinW, t.DateMaxW);
  // Each check box is paired with one limit of the table's range: the beginning with DateMinW, the
  // end with DateMaxW.
  tc.SetDefault(beg, BegDateCheckB, t.DateMinW);
  tc.SetDefault(end, EndDateCheckB, t.DateMaxW);

  // WriteOpt 0 means no date choice here; CanClose skips its range check on the same condition.
  DatesGroupB->setVisible(t.WriteOpt != 0);
  // A first year of 1980 or before hides the box, 1995 shows it. The end box shows only when the
  // table's last year comes before that of the thread's DateMax.
  BegDateCheckB->setVisible(FullYear(t.DateMinW.Year) > 1980);
  EndDateCheckB->setVisible(FullYear(t.DateMaxW.Year) < FullYear(ThreadGlobalVars().DateMax.Year));
}

void TTablWriteForm::OnClickChangeFile() {
  // Takes in what was typed, so that the save dialog opens on the name now in the field; a nonzero
  // answer stops before it opens.
  if (TransferController().RestoreVariables() != 0) return;
  TCustomSaveDialogVista dialog(this);
  dialog.FileName = QString::fromStdString(fNomF);
  dialog.DefaultFolder = QString::fromStdString(fTableau.CheminTab);
  dialog.DefaultExtension = QStringLiteral("csv");
  dialog.OverwritePrompt = false;  // OK asks before writing over a file
  if (dialog.Execute()) fNomF = dialog.FileName.toStdString();
  // Done after a cancel too: the folder then comes from the name already shown. "/a/b/t.csv" gives
  // "/a/b".
  fTableau.CheminTab = std::filesystem::path(fNomF).parent_path().string();
  TransferController().StoreVariables();
}

// Every refusal answers mrNone, which keeps the dialog open. Writing comes last, so no file is
// touched until the name, the folder, the overwrite question and the dates have all passed.
int TTablWriteForm::CanClose() {
  const std::filesystem::path path(fNomF);
  const std::string name = path.filename().string();
  // A path that ends in a separator, such as "/a/b/", has an empty file name and is refused here.
  if (name.empty() || VerifNomFichStrict(name, {}, false) != 0) {
    Tell(UiText("Error"), UiText("ThisParameterMustBeAFileName", toCapital));
    FocusTransferControl(kTablWriteFileId);
    return mrNone;
  }
  const std::string folder = path.parent_path().string();
  // The folder check tells the user itself what is wrong with the folder.
  if (VerifNomDir(folder, true, true) != 0) {
    FocusTransferControl(kTablWriteFileId);
    return mrNone;
  }
  if (!AllowOverwrite(fNomF)) return mrNone;
  if (fTableau.WriteOpt != 0 && TableWriteRangeReversed(fTableau)) {
    // The range is mended and shown: the user writes what is on the screen.
    MendTableWriteRange(fTableau);
    // Without this the pickers would still show the reversed dates while the table holds the
    // mended ones.
    TransferController().StoreVariables();
    Tell(UiText("Error"), UiText("EndDateBeforeBeginningDate", toCapital));
    return mrNone;
  }
  const TTableWriteResult r = WriteTableFile(fTableau, fNomF, TableWriteSeparator(fTypeSepar));
  if (!r.Ok) {
    Tell(UiText("Error"), QString::fromStdString(fNomF) + QStringLiteral(": ") + QString::fromStdString(r.Why));
    return mrNone;
  }
  // Reached only after a successful write, so a cancelled or failed attempt leaves the preference
  // as it was.
  if (InitVar) InitVar->LastSepar = fTypeSepar;
  fWritten = true;
  return mrOk;
}

// Takes the same way as the OK button; fWritten is set only where CanClose has written the file,
// so it tells a write from a refusal.
bool TTablWriteForm::WriteFile() {
  accept();
  return fWritten;
}

void TTablWriteForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  setWindowTitle(UiText("SaveTableAsFile", toCapital));
  OKBtn->setText(UiText("OK", toCapital));
  CancelBtn->setText(UiText("Cancel", toCapital));
  ChangeFileBtn->setText(UiText("ChangeFile", toCapital));
  if (auto* l = findChild<QLabel*>(QStringLiteral("BeginningLabel"))) l->setText(UiText("Beginning", toCapital));
  if (auto* l = findChild<QLabel*>(QStringLiteral("EndLabel"))) l->setText(UiText("End", toCapital));
  BegDateCheckB->setText(UiText("FileBeginning", toCapital));
  EndDateCheckB->setText(UiText("FileEnd", toCapital));
  CommentGroupB->setTitle(UiText("HeadComment", toCapital));
  OutputFileGroupB->setTitle(UiText("OutputFile", toCapital));
  SeparatorRadioGr->setTitle(UiText("Separator", toCapital));
  // The order must stay that of the button ids and of the choices 1 to 3 kept in LastSepar.
  const char* items[3] = {"SemiCol", "Comma", "TAB"};
  for (int i = 0; i < 3; ++i) SeparatorGroup->button(i)->setText(UiText(items[i], toCapital));
  DatesGroupB->setTitle(UiText("DateSelection", toCapital));
}

}  // namespace tarvik::ui
