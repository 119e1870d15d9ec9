/*
 * Asks how a changed component is to be stored, then writes the component, the price list or both.
 * Prepare loads the object and the two change flags and picks the buttons through the shared
 * rules; it must run first, since the two save handlers do nothing without an object. Save checks
 * the name, writes through WriteAll and closes with fSaveType. Save as first puts a new name into
 * the object, then takes the same Save path.
 */
#include "ui/components/common/save_component_form.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "base/databases/database_lists.h"
#include "base/databases/database_list.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "project/economics/price_list.h"
#include "ui/components/common/save_component_rules.h"
#include "ui/framework/button_row.h"
#include "ui/framework/save_object_form.h"
#include "ui/framework/ui_text.h"
#include "util/core/runtime_env.h"
#include "util/files/file_utils.h"
#include "util/files/path_utils.h"

namespace tarvik::ui {

// Builds the widgets without texts: SetTextLanguage fills the fixed ones, and Prepare those that
// depend on the object, along with which buttons are visible.
TSaveComponentForm::TSaveComponentForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("SaveComponentForm")) {
  setObjectName(QStringLiteral("SaveComponentForm"));
  setMinimumSize(450, 275);
  auto* layout = new QVBoxLayout(this);
  fTitle = new QLabel(this);
  QFont bold = fTitle->font();
  bold.setBold(true);
  QFont title = bold;
  title.setPixelSize(13);
  fTitle->setFont(title);
  layout->addWidget(fTitle);
  auto* line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  layout->addWidget(line);
  fComponentComment = new QLabel(this);
  fComponentFile = new QLabel(this);
  fComponentFile->setFont(bold);
  fComponentFile->setAlignment(Qt::AlignCenter);
  fComponentFile->setWordWrap(true);
  fModified = new QLabel(this);
  layout->addWidget(fComponentComment);
  layout->addWidget(fComponentFile);
  layout->addWidget(fModified);
  auto* fileRow = new QHBoxLayout;
  fFileLabel = new QLabel(this);
  fFileNameV = new QLabel(this);
  fFileNameV->setWordWrap(true);
  fFileNameV->setTextInteractionFlags(Qt::TextSelectableByMouse);
  fileRow->addWidget(fFileLabel, 0, Qt::AlignTop);
  fileRow->addWidget(fFileNameV, 1);
  layout->addLayout(fileRow);
  fSaveMode = new QGroupBox(this);
  auto* modeLayout = new QVBoxLayout(fSaveMode);
  fOldVersion = new QCheckBox(fSaveMode);
  fOldVersionLabel = new QLabel(fSaveMode);
  fOldVersionLabel->setStyleSheet(QStringLiteral("color: maroon"));
  modeLayout->addWidget(fOldVersion);
  modeLayout->addWidget(fOldVersionLabel);
  // The second save mode, for files of still older versions: no kind offers it, so it stays hidden.
  fOlderVersions = new QCheckBox(fSaveMode);
  fOlderVersions->setObjectName(QStringLiteral("CompatibleOldVersionsCheckB"));
  fOlderVersionsLabel = new QLabel(fSaveMode);
  fOlderVersionsLabel->setObjectName(QStringLiteral("CompatibleOldVersionsLabel"));
  fOlderVersions->hide();
  fOlderVersionsLabel->hide();
  modeLayout->addWidget(fOlderVersions);
  modeLayout->addWidget(fOlderVersionsLabel);
  layout->addWidget(fSaveMode);
  layout->addStretch(1);
  TButtonRow* row = AddButtonRow(layout, brCancel);
  fSaveAs = row->AddButton(QStringLiteral("SaveAsBtn"), {"Save_Reg_As", toCapital}, [this] { OnClickSaveAs(); });
  fSave = row->AddButton(QStringLiteral("SaveBtn"), {"Save_Infin", toCapital}, [this] { OnClickSave(); });
  fCancel = row->CancelButton();
  // Cancel and Escape go back to the component dialog (3), the close box ends as a window closed (2).
  row->SetOnCancel([this] { done(mrAbort); });
  resize(632, 407);
}

// Sets only texts that are the same for every object. The window title given here is provisional:
// Prepare calls this first and then puts the object's own title over it.
void TSaveComponentForm::SetTextLanguage() {
  setWindowTitle(UiText("ComponentSave", toCapital));
  fFileLabel->setText(UiText("File", toCapital));
  fSaveMode->setTitle(UiText("SaveMode", toCapital));
  fModified->setText(UiText("HasBeenModified"));
  fOldVersion->setText(UiText("CompatibleOldVersionsFile", toCapital));
  fOldVersionLabel->setText(UiText("CompatibleOldVersionsRange"));
  fOlderVersions->setText(UiText("CompatibleFileInfo1"));
  fOlderVersionsLabel->setText(UiText("CompatibleFileInfo2"));
  TFormAnc::SetTextLanguage();
}

// Sets the flags, object labels, button visibility and fSaveType afresh, so it can be called again
// for another object. aObj is kept by address and must outlive the clicks that follow.
void TSaveComponentForm::Prepare(TObjPV& aObj, bool aComponentChanged, bool aPriceChanged) {
  fComposant = &aObj;
  fComponentChanged = aComponentChanged;
  fPriceChanged = aPriceChanged;
  SetTextLanguage();
  const QString saveTitle = QString::fromStdString(aObj.SaveObjComment(true, aObj.ObjPVType == pvHorizon));
  setWindowTitle(saveTitle);
  fTitle->setText(saveTitle);
  fComponentComment->setText(QString::fromStdString(aObj.SaveObjComment(false, false)));
  fComponentFile->setText(QString::fromStdString(SaveComponentFileLine(aObj)));
  const std::string folder = aObj.CheminS.empty() ? ObjPVTypeDir(aObj.ObjPVType) : aObj.CheminS;
  // Where Save writes: the kind's user folder (a module of the read-only database is saved as the user's own).
  const std::string path = aComponentChanged || !aPriceChanged ? AddChemin(ObjPVTypeDir(aObj.ObjPVType), aObj.NomF)
                                                               : TPricingSingleton::DefaultFileName();
  fFileNameV->setText(QString::fromStdString(WrapPathForLabel(path)));
  // The file may lie in the object's own folder or in the user's folder of the kind; either is
  // enough. An empty name is ruled out first, as joined to a folder it would name no file.
  const bool exists = !aObj.NomF.empty() && (FichExiste(AddChemin(folder, aObj.NomF)) ||
                                             FichExiste(AddChemin(ObjPVTypeDir(aObj.ObjPVType), aObj.NomF)));
  const TSaveComponentButtons b = SaveComponentButtons(aObj, aComponentChanged, aPriceChanged, exists);
  // An earlier Save as leaves the other value here, which would report a plain save as one under a
  // new name.
  fSaveType = mrNoToAll;
  fSave->setVisible(b.Save);
  fSaveAs->setVisible(b.SaveAs);
  fSaveMode->setVisible(b.SaveMode);
  fOldVersion->setChecked(false);
  // Save as is the default button whenever it is offered. When only prices changed it is not, and
  // Save takes its place.
  fSaveAs->setDefault(b.SaveAs);
  fSave->setDefault(!b.SaveAs);
}

// Centres the dialog on the area left free by taskbars. For an area of 1920 by 1040 at the origin,
// QRect gives the centre as (959, 519), so a window of 632 by 407 goes to (643, 316). With no
// screen the position is left alone.
void TSaveComponentForm::CentreOnWorkArea() {
  const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  const QRect area = screen->availableGeometry();
  move(area.center() - QPoint(width() / 2, height() / 2));
}

void TSaveComponentForm::keyPressEvent(QKeyEvent* aEvent) {
  if (aEvent->key() == Qt::Key_Escape && aEvent->modifiers() == Qt::NoModifier) {
    done(mrAbort);
    return;
  }
  TFormAnc::keyPressEvent(aEvent);
}

int TSaveComponentForm::Execute(TObjPV& aObj, bool aComponentChanged, bool aPriceChanged) {
  Prepare(aObj, aComponentChanged, aPriceChanged);
  CentreOnWorkArea();
  return TFormAnc::Execute();
}

// The object goes first and a fatal error ends the method, so the price list is not written after
// a failed component. If the price list fails instead, the component is already on disk, and a
// further Save writes it again because the flags stay set.
bool TSaveComponentForm::WriteAll() {
  if (fComponentChanged) {
    const tErrorRec rec = fComposant->WriteObj(fComposant->NomF, ObjPVTypeDir(fComposant->ObjPVType),
                                               fOldVersion->isChecked() ? 1 : 0);
    if (!rec.HasNoFatalError()) {
      UiMessages().Tell(this, QString::fromStdString(rec.FullMessage(0)), UiText("Error", toCapital));
      return false;
    }
  }
  if (fPriceChanged) {
    TPricingSingleton& prices = TPricingSingleton::GetInstance();
    // Has to precede WriteFile, so that prices it adjusts reach the file. After Save as, NomF is
    // already the new name.
    prices.CheckComponentPrices(fComposant->NomF);
    const tErrorRec rec = prices.WriteFile(TPricingSingleton::DefaultFileName());
    if (!rec.HasNoFatalError()) {
      UiMessages().Tell(this, QString::fromStdString(rec.FullMessage(0)), UiText("Error", toCapital));
      return false;
    }
  }
  return true;
}

// Serves both the button and the end of OnClickSaveAs. The name is checked before anything is
// written, and the dialog closes only once WriteAll has succeeded.
void TSaveComponentForm::OnClickSave() {
  if (fComposant == nullptr) return;
  // A price change alone writes the price list under its own name: the component's name is not asked about.
  const tSaveNameRefusal refusal =
      fComponentChanged ? SaveNameRefusal(*fComposant) : tSaveNameRefusal::None;
  if (refusal != tSaveNameRefusal::None) {
    // A default controller whose name says nothing either is told both.
    if (SaveNameNotSignificant(*fComposant))
      UiMessages().Tell(
          this,
          UiText("NameSignif") + QLatin1Char('\n') +
              QString::fromStdString(T("WithExtensionXX", {" \"" + ObjPVTypeExt(fComposant->ObjPVType, true) + "\" "})),
          UiText("Save_Subst", toCapital));
    if (refusal == tSaveNameRefusal::DefaultRegulator)
      UiMessages().Tell(
          this,
          UiText("YouCanModifyRegulator") + QStringLiteral("\n\n") + UiText("ChooseFileName") + QStringLiteral(" ! "),
          UiText("Save_Subst", toCapital));
    // OnClickSaveAs calls back into this method once a name is chosen, so a name refused again
    // brings back the messages and the choice. When it returns, the saving has been tried or given
    // up; going on from here would repeat it or write under the refused name.
    OnClickSaveAs();
    return;
  }
  (void)TransferController().RestoreVariables();
  if (!WriteAll()) return;
  done(fSaveType);
}

void TSaveComponentForm::OnClickSaveAs() {
  if (fComposant == nullptr || TransferController().RestoreVariables() != 0) return;
  const tObjPVType kind = fComposant->ObjPVType;
  const QString mask = QString::fromStdString(SaveAsFileMask(kind, InitVar ? InitVar->NomFProjet : std::string()));
  TListeObjetsPV* list = SaveAsUsesObjectList(kind) ? DatabaseListOfType(kind) : nullptr;
  // A commercial kind's comment is shown but not edited. The editable bit is tested again after
  // the dialog, to decide whether the comment is copied back.
  const int style = 2 | 8 | (IsCommercialComponentKind(kind) ? kSaveStyleCommentShown : kSaveStyleCommentEditable) |
                    (list != nullptr ? kSaveStyleObjectList : 0);
  const QString folder = QString::fromStdString(ObjPVTypeDir(kind));
  QDir().mkpath(folder);
  // absolutePath drops trailing separators and dot segments, so both paths compare in the same
  // form. QDir takes an empty string as the current directory, which is why the raw strings are
  // tested for being empty below.
  const QString dataRO = QDir(QString::fromStdString(RuntimeEnv().DataROPath)).absolutePath();
  const QString own = QDir(QString::fromStdString(fComposant->CheminS)).absolutePath();
  const bool readOnly = !RuntimeEnv().DataROPath.empty() && !fComposant->CheminS.empty() && own.startsWith(dataRO);
  const QString kindText = QString::fromStdString(fComposant->ObjName());
  const QString comment = QString::fromStdString(fComposant->Comment);
  const QString name = QString::fromStdString(fComposant->NomF);
  TSaveObjPVForm dlg(this);
  // The list is numbered from 1 to Count() inclusive, not from 0.
  if (list != nullptr)
    for (int i = 1; i <= list->Count(); ++i) dlg.ObjectList << QString::fromStdString(list->NomFich(i));
  int rc = mrCancel;
  if (WhileSaveAsOpen) {
    dlg.Prepare(style, kindText, {}, comment, folder, mask, fComposant->IsNewObj(), name, readOnly);
    dlg.show();
    WhileSaveAsOpen(dlg);
    // The callback may return with the dialog unanswered; that counts as a cancel, so nothing is
    // renamed.
    rc = dlg.result() == mrNone ? mrCancel : dlg.result();
  } else {
    rc = dlg.Execute(style, kindText, {}, comment, folder, mask, fComposant->IsNewObj(), name, readOnly);
  }
  if (rc == mrCancel) return;
  if ((style & kSaveStyleCommentEditable) != 0) fComposant->Comment = dlg.CommentSel().toStdString();
  // Only the file name is kept, since WriteAll takes the folder from the kind: /tmp/My_Module.PAN
  // becomes My_Module.PAN. It must be set before OnClickSave, which checks and writes NomF.
  fComposant->NomF = QFileInfo(dlg.NomFSel()).fileName().toStdString();
  fSaveType = mrYesToAll;
  // A new name needs its own file even if only prices had changed; the flag also makes OnClickSave
  // check that name.
  fComponentChanged = true;
  OnClickSave();
}

int SaveComponentDialog(TObjPV& aObj, QWidget* aParent, bool aModified, bool aPriceChanged,
                        const std::function<void(TSaveComponentForm&)>& aWhileOpen) {
  if (!aModified && !aPriceChanged) return mrOk;
  TSaveComponentForm dlg(aParent);
  int result = mrCancel;
  if (aWhileOpen) {
    dlg.Prepare(aObj, aModified, aPriceChanged);
    dlg.CentreOnWorkArea();
    dlg.show();
    aWhileOpen(dlg);
    result = dlg.result() == mrNone ? mrCancel : dlg.result();
  } else {
    result = dlg.Execute(aObj, aModified, aPriceChanged);
  }
  // Changes are settled only after a successful write; on the other results they stay pending.
  if (result == mrSavedOwnName || result == mrSavedAsNew) aObj.ResetModifVal();
  return result;
}

}  // namespace tarvik::ui
