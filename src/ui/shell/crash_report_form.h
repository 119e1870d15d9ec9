#pragma once
// The crash-report dialog: shown once an unexpected error has been caught, after the crash flag is set. It says
// that the program met an error, shows the report on demand (Show), writes it to a file the user chooses (Save),
// and ends as the user asks: go on working (Continue), start the program again (Restart) or end it (Close). Send
// is shown disabled: the program has no report service to send to. Its title, message and buttons are the texts
// of the crash handler's settings, set in the current language by RefreshCrashReportTexts.
#include <functional>
#include <string>

#include <QApplication>
#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tarvik::ui {

// What the user chose in the crash-report dialog.
enum class TCrashChoice { Continue, Restart, Close };

// The crash handler's settings: the dialog's texts. They exist once the crash handler is installed.
struct TCrashReportSettings {
  QString Title, Message, SendButton, ShowButton, SaveButton, ContinueButton, RestartButton, CloseButton;
};
// The settings, null before InstallCrashHandler made them.
TCrashReportSettings* CrashReportSettings();
// Makes the settings (once) with their texts; called by InstallCrashHandler.
void CreateCrashReportSettings();
// Sets the title, message and button texts of the settings from "Texts.csv" in the current language; nothing when
// the settings do not exist. The dialogs call it when they take their texts.
void RefreshCrashReportTexts();

// The report's text: what was met, where, the program's version and the time (UTC, ISO 8601).
std::string CrashReportText(const std::string& aWhat, const std::string& aWhere, const std::string& aUtcTime);

class TCrashReportForm : public QDialog {
 public:
  TCrashReportForm(QWidget* aParent, const QString& aReport);

  // The file to save the report into (default: a save dialog); empty: nothing saved.
  std::function<QString()> AskSavePath;
  // Says that the report could not be written (default: a box).
  std::function<void(const QString&)> Tell;
  TCrashChoice Choice() const { return fChoice; }
  // Takes the texts of the settings (the defaults of "Texts.csv" when the settings do not exist).
  void SetTextLanguage();

  QPushButton* SendButton() const { return fSend; }
  QPushButton* ShowButton() const { return fShow; }
  QPushButton* SaveButton() const { return fSave; }
  QPushButton* ContinueButton() const { return fContinue; }
  QPushButton* RestartButton() const { return fRestart; }
  QPushButton* CloseButton() const { return fClose; }
  QPlainTextEdit* Details() const { return fDetails; }
  QLabel* MessageLabel() const { return fMessage; }

 private:
  void SaveReport();
  void Finish(TCrashChoice aChoice);

  QString fReport;
  TCrashChoice fChoice = TCrashChoice::Continue;
  QLabel* fMessage = nullptr;
  QPlainTextEdit* fDetails = nullptr;
  QPushButton *fSend = nullptr, *fShow = nullptr, *fSave = nullptr, *fContinue = nullptr, *fRestart = nullptr,
              *fClose = nullptr;
};

// An unexpected error caught while the program runs: the crash flag set, the dialog shown (aAsk replaces it in
// tests), and the user's choice carried out by aCarryOut (default: Restart starts a detached copy of this program,
// then Restart and Close end the event loop with exit code 1; Continue goes on). Answers the choice.
TCrashChoice HandleUnexpectedError(const std::string& aWhat, const std::string& aWhere,
                                   const std::function<TCrashChoice(const QString& aReport)>& aAsk = {},
                                   const std::function<void(TCrashChoice)>& aCarryOut = {});

// The desktop program's application: an exception that reaches the event loop from an event handler is caught
// there and handled by HandleUnexpectedError instead of ending the program unasked.
class TCrashCatchingApplication : public QApplication {
 public:
  TCrashCatchingApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* aReceiver, QEvent* aEvent) override;
};

}  // namespace tarvik::ui
