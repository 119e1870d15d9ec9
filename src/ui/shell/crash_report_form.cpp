/*
 * Turns an exception that escapes an event handler into a dialog, then carries out the user's
 * answer. The application's notify catches it and passes its description and the receiver's class
 * name to HandleUnexpectedError, which marks the crash, builds the report and runs the dialog
 * modally. The dialog only records the choice; restarting or ending happens after it has closed.
 * Its texts come from one shared settings object, or from a temporary one when that was never
 * made.
 */
#include "ui/shell/crash_report_form.h"

#include <exception>
#include <memory>

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QVBoxLayout>

#include "tarvik/build_info.h"
#include "ui/framework/ui_text.h"
#include "ui/shell/app_startup.h"

namespace tarvik::ui {

namespace {
// Owned here until the program ends; CrashReportSettings hands out a plain pointer that callers
// must not delete.
std::unique_ptr<TCrashReportSettings> gCrashSettings;

void FillTexts(TCrashReportSettings& s) {
  s.Title = UiText("ExhMainTitleBar");
  s.Message = UiText("ExhMainExceptMsg");
  s.SendButton = UiText("ExhMainSendBtn");
  s.ShowButton = UiText("ExhMainShowBtn");
  s.SaveButton = UiText("ExHMainSaveBtn");
  s.ContinueButton = UiText("Continue");
  s.RestartButton = UiText("ExhMainRestartBtn");
  s.CloseButton = UiText("ExhMainCloseBtn");
}
}  // namespace

TCrashReportSettings* CrashReportSettings() { return gCrashSettings.get(); }

void CreateCrashReportSettings() {
  // A second call keeps the object, so pointers already handed out stay valid, and only fills its
  // texts again.
  if (!gCrashSettings) gCrashSettings = std::make_unique<TCrashReportSettings>();
  FillTexts(*gCrashSettings);
}

void RefreshCrashReportTexts() {
  if (gCrashSettings) FillTexts(*gCrashSettings);
}

// Empty parts get a placeholder, so each line keeps a value: with aWhat and aWhere both empty the
// report reads "Where: -" and "Error: (no description)".
std::string CrashReportText(const std::string& aWhat, const std::string& aWhere, const std::string& aUtcTime) {
  return "Tarvik " + std::string(build_info::kVersion) + " (" + build_info::kBuildType + ")\n" + "Time (UTC): " +
         aUtcTime + "\n" + "Where: " + (aWhere.empty() ? std::string("-") : aWhere) + "\n" +
         "Error: " + (aWhat.empty() ? std::string("(no description)") : aWhat) + "\n";
}

TCrashReportForm::TCrashReportForm(QWidget* aParent, const QString& aReport) : QDialog(aParent), fReport(aReport) {
  setObjectName(QStringLiteral("CrashReportForm"));
  auto* icon = new QLabel(this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
  fMessage = new QLabel(this);
  fMessage->setWordWrap(true);
  auto* top = new QHBoxLayout;
  top->addWidget(icon, 0, Qt::AlignTop);
  top->addWidget(fMessage, 1);
  fDetails = new QPlainTextEdit(aReport, this);
  fDetails->setReadOnly(true);
  fDetails->setObjectName(QStringLiteral("CrashReportDetails"));
  // Hidden explicitly so that showing the dialog does not show it too; this matches the unchecked
  // Show button.
  fDetails->hide();
  auto make = [this](QPushButton*& aButton, const char* aName) {
    aButton = new QPushButton(this);
    aButton->setObjectName(QLatin1String(aName));
    // Without this, a focused button would take over as the default; Enter is to stay with
    // Continue.
    aButton->setAutoDefault(false);
  };
  make(fSend, "SendBtn");
  make(fShow, "ShowBtn");
  make(fSave, "SaveBtn");
  make(fContinue, "ContinueBtn");
  make(fRestart, "RestartBtn");
  make(fClose, "CloseBtn");
  fContinue->setDefault(true);
  // No report service exists to send to: the button says what the dialog would offer, and does nothing.
  fSend->setEnabled(false);
  fShow->setCheckable(true);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {fSend, fShow, fSave}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {fContinue, fRestart, fClose}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(fDetails, 1);
  layout->addLayout(buttons);
  connect(fShow, &QPushButton::toggled, this, [this](bool aOn) {
    fDetails->setVisible(aOn);
    // Fits the window to its contents again, so that it also shrinks when the details are hidden.
    adjustSize();
  });
  connect(fSave, &QPushButton::clicked, this, [this] { SaveReport(); });
  connect(fContinue, &QPushButton::clicked, this, [this] { Finish(TCrashChoice::Continue); });
  connect(fRestart, &QPushButton::clicked, this, [this] { Finish(TCrashChoice::Restart); });
  connect(fClose, &QPushButton::clicked, this, [this] { Finish(TCrashChoice::Close); });
  AskSavePath = [this] {
    return QFileDialog::getSaveFileName(this, fSave->text(), QStringLiteral("Tarvik_error_report.txt"),
                                        QStringLiteral("Text (*.txt)"));
  };
  Tell = [this](const QString& aText) { QMessageBox::warning(this, windowTitle(), aText); };
  // Comes last because it writes into the label and buttons made above.
  SetTextLanguage();
}

void TCrashReportForm::SetTextLanguage() {
  // Declared outside the if because s may point to it until the last text is set.
  TCrashReportSettings defaults;
  const TCrashReportSettings* s = CrashReportSettings();
  if (s == nullptr) {
    FillTexts(defaults);
    s = &defaults;
  }
  setWindowTitle(s->Title);
  fMessage->setText(s->Message);
  fSend->setText(s->SendButton);
  fShow->setText(s->ShowButton);
  fSave->setText(s->SaveButton);
  fContinue->setText(s->ContinueButton);
  fRestart->setText(s->RestartButton);
  fClose->setText(s->CloseButton);
}

void TCrashReportForm::SaveReport() {
  const QString path = AskSavePath ? AskSavePath() : QString();
  if (path.isEmpty()) return;
  // QSaveFile replaces the chosen file only in commit, so a failed open or write leaves an
  // existing report as it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Text) || f.write(fReport.toUtf8()) < 0 || !f.commit())
    Tell(QString::fromStdString(T("UiCrashReportNotSaved", {path.toStdString(), f.errorString().toStdString()})));
}

void TCrashReportForm::Finish(TCrashChoice aChoice) {
  // The three choices close with the same accept, so exec's result does not tell them apart:
  // callers read Choice(). Escape bypasses this method and leaves the initial Continue.
  fChoice = aChoice;
  accept();
}

TCrashChoice HandleUnexpectedError(const std::string& aWhat, const std::string& aWhere,
                                   const std::function<TCrashChoice(const QString&)>& aAsk,
                                   const std::function<void(TCrashChoice)>& aCarryOut) {
  // Set before anything is shown: the dialogs created from now on ask whether to go on.
  SetCrashReported();
  const QString report = QString::fromStdString(CrashReportText(
      aWhat, aWhere, QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()));
  TCrashChoice choice = TCrashChoice::Continue;
  if (aAsk) {
    choice = aAsk(report);
  } else {
    TCrashReportForm form(QApplication::activeWindow(), report);
    form.exec();
    choice = form.Choice();
  }
  // A given aCarryOut replaces both default actions below, the new process and the exit.
  if (aCarryOut) {
    aCarryOut(choice);
    return choice;
  }
  if (choice == TCrashChoice::Restart) QProcess::startDetached(QApplication::applicationFilePath(), {});
  // Restart passes here too, after starting its copy. exit only asks the event loop to stop, so
  // this function still returns to its caller.
  if (choice != TCrashChoice::Continue) QApplication::exit(1);
  return choice;
}

bool TCrashCatchingApplication::notify(QObject* aReceiver, QEvent* aEvent) {
  try {
    return QApplication::notify(aReceiver, aEvent);
  } catch (const std::exception& e) {
    // className names the nearest class that has Q_OBJECT: an error in TCrashReportForm, which
    // lacks it, is reported as "QDialog".
    HandleUnexpectedError(e.what(), aReceiver != nullptr ? aReceiver->metaObject()->className() : std::string());
  } catch (...) {
    // Something thrown that is no std::exception carries no text to read, so the report says "(no
    // description)".
    HandleUnexpectedError({}, aReceiver != nullptr ? aReceiver->metaObject()->className() : std::string());
  }
  return false;
}

}  // namespace tarvik::ui
