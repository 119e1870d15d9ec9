#pragma once
// The conversion of a user's ASCII data file (or a chain of them) into a meteo file (.MET) or a measured-data file
// (.DAM), read through a format of the format folder (.MEF or .DAF). The dialog gathers the source, its site, the
// format, the first date when the format does not read it and the summer-time rules of the source; the checks of
// VerifConvParams say what is still missing and keep the conversion disabled until it is all there. The conversion
// runs on a worker under the progress window: the lines being read and the values converted are shown there, the
// next file of a chain is asked through the program's boxes and file dialog, and Abort stops the conversion without
// writing anything, then closes the dialog (result 2). A conversion whose result is clear writes its file into the
// folder of its kind and adds it to its list (what the lines held doubtful is told in the closing message), then
// offers to look at the new data in the tables and graphs window; one that ends with an error adds nothing and asks
// nothing. Close ends the dialog.
#include <functional>
#include <memory>
#include <string>

#include <QString>

#include "meteo/import/conversion_checks.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvik {
class TMeteo;
class TMeteoFormat;
}  // namespace tarvik

namespace tarvik::ui {

class TThreadProgressForm;

inline constexpr int kConversionHelpTopic = 74;
inline constexpr int kConvFormatHelpTopic = 75, kConvDateHelpTopic = 3312, kConvDSTHelpTopic = 348;
// Ids of the bindings the checks do not name (those are in conversion_checks.h): the kind, the target file, the
// summer time and its rule.
inline constexpr int kConvKindId = 102, kConvTargetId = 103, kConvDSTId = 110, kConvDSTEuropeId = 111,
                     kConvDSTUSId = 112, kConvSummerDateId = 115, kConvWinterDateId = 116;

// The source path's alignment after a click on it: a path of 70 characters or more turns from one end to the
// other, a shorter one stays at the left.
Qt::Alignment SourceAlignmentAfterClick(Qt::Alignment aCurrent, qsizetype aLength);

class TMeteoConversionForm : public TFormAnc {
 public:
  // aKind 1: meteo file from a .MEF format; 2: measured data from a .DAF format.
  TMeteoConversionForm(QWidget* aParent, int aKind = 1);
  ~TMeteoConversionForm() override;

  TMeteo& MeteoDlg() { return *fMeteoDlg; }
  QComboBox* CountryCombo() const { return fCountryCombo; }
  QComboBox* SiteCombo() const { return fSiteCombo; }
  QComboBox* FormatCombo() const { return fFormatCombo; }
  QPushButton* SourceButton() const { return fSourceButton; }
  QPushButton* TargetButton() const { return fTargetButton; }
  QLineEdit* TargetEdit() const { return fTargetEdit; }
  QPushButton* OpenSiteButton() const { return fOpenSite; }
  QPushButton* NewSiteButton() const { return fNewSite; }
  QPushButton* ConversionButton() const { return fConvert; }
  QPushButton* CloseButton() const { return fClose; }
  QLineEdit* YearEdit() const { return fYearEdit; }
  QLineEdit* SiteNameEdit() const { return fSiteMEdit; }
  QLineEdit* SourceTextEdit() const { return fSourceMEdit; }
  QLabel* WarningLabel() const { return fWarning; }
  QCheckBox* DSTBox() const { return fDST; }
  QCheckBox* EuropeBox() const { return fDSTEurope; }
  QCheckBox* USBox() const { return fDSTUS; }
  QDateTimeEdit* SummerPicker() const { return fSummerPicker; }
  QDateTimeEdit* WinterPicker() const { return fWinterPicker; }
  QLineEdit* SourceEdit() const { return fSourceEdit; }
  const TDSTDates& DSTDates() const { return fDSTDates; }
  // The first record's date and year the conversion starts from (read from the source when the format says so).
  const TDate& DateDeb() const { return fDateDeb; }
  int YearDeb() const { return fYearDeb; }
  // How the first date shows: 0 not at all, 1 as read from the file, 2 in the picker, 3 as a year to give.
  int DebDateAffMode() const { return fDebDateAffMode; }
  const std::string& SourceFile() const { return fSourceFile; }
  // The outcome of the last conversion (empty before any), and the file it wrote (empty when none).
  const tErrorRec& LastResult() const { return fLastResult; }
  const std::string& LastWritten() const { return fLastWritten; }

  // The user's choices (defaults: the program's file dialogs and boxes). Boxes answer 6 Yes, 7 No, 1 OK.
  std::function<QString(const QString& aTitle, const QString& aFolder)> ChooseSourceFile;
  std::function<int(const QString& aText, const QString& aCaption, int aFlags)> Box;
  std::function<void(TThreadProgressForm&)> OnConversionStart;
  std::function<void(TThreadProgressForm&)> OnConversionProgress;
  // The format dialog on a format (null: a new one); the name of the format's file when it saved it, else empty.
  // Without it the format buttons are disabled.
  static std::function<std::string(QWidget& aParent, TMeteoFormat* aFormat, int aKind, const std::string& aSource)>&
  FormatEditor();

  void OnClickConversion();
  void OnClickSourceFile();
  // The file dialog of a source file (the test hook when set), with the types a source may have.
  QString AskSourceFile(const QString& aTitle, const QString& aFolder);
  // The name of the file to be created, in the object save dialog (nothing is written there).
  void OnClickTargetFile();

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void FillSites();
  void FillFormats();
  // The site chosen in the list becomes the data's; a choice of the user's (not the one preselected at opening) is
  // remembered as the last site.
  void OnChangeSite(bool aByUser = true);
  // The site dialog over the chosen site (to be looked at), or on a new site (aNew) that becomes the data's once
  // it is saved in the site list.
  void OnClickLieuGeogr(bool aNew);
  void OnChangeFormat();
  // The source file chosen or typed, the other edits read back first.
  void TakeSourceFile(const std::string& aFile);
  // The target's name made of the site and the source given, unless the user named it.
  void SetDefaultName();
  void Refresh();
  // The first date of the conversion by the format's way of dating (read from the source for dates read on the
  // file), and how it shows.
  void TakeFirstDate();
  void ShowFirstDateRows();
  // The control a failed check names, focused once for each new fault.
  void FocusFaultyControl(const tErrorRec& aCheck);
  TConversionInputs Inputs() const;
  int AskBox(const QString& aText, const QString& aCaption, int aFlags);

  int fKind;
  std::unique_ptr<TMeteo> fMeteoDlg;
  bool fFormatSaved = false;
  bool fSiteChosen = false;
  bool fFilenamehaschanged = false;
  std::string fSourceFile;
  std::string fSourceFolder;  // where the source file chooser opens before a source is chosen
  int fYearDeb = 1980;
  // The first record of a format whose dates are counted from it.
  TDate fDateDeb = ConvMinDate();
  int fDebDateAffMode = 0;
  bool fIsValidDateDeb = false;
  bool fDatePickerChanged = false;
  int fVerifIDErrA = 0;
  bool fUsesDST = false;
  uint8_t fDSTRule = 0;
  bool fPicked = false;
  bool fRuleTouched = false;
  TDSTDates fDSTDates;
  bool fConverting = false;
  tErrorRec fLastResult;
  std::string fLastWritten;

  QComboBox* fCountryCombo = nullptr;
  QComboBox* fSiteCombo = nullptr;
  int fListedSite = 0;  // the number in the site list of the site chosen, 0 before any
  QLineEdit* fSourceEdit = nullptr;
  QPushButton* fSourceButton = nullptr;
  QPushButton* fTargetButton = nullptr;
  QLabel* fDateDebVLabel = nullptr;
  QLabel* fAmbTemperLabel = nullptr;
  QToolButton* fDateHelp = nullptr;
  QPushButton* fOpenSite = nullptr;
  QPushButton* fNewSite = nullptr;
  QLineEdit* fSiteMEdit = nullptr;
  QLineEdit* fSourceMEdit = nullptr;
  QLineEdit* fTypeMEdit = nullptr;
  QLineEdit* fTargetEdit = nullptr;
  QComboBox* fFormatCombo = nullptr;
  QPushButton* fOpenFormat = nullptr;
  QPushButton* fNewFormat = nullptr;
  QLineEdit* fYearEdit = nullptr;
  QDateTimeEdit* fDatePicker = nullptr;
  QGroupBox* fDSTGroup = nullptr;
  QCheckBox* fDST = nullptr;
  QCheckBox* fDSTEurope = nullptr;
  QCheckBox* fDSTUS = nullptr;
  QLabel* fSummerLabel = nullptr;
  QDateTimeEdit* fSummerPicker = nullptr;
  QLabel* fWinterLabel = nullptr;
  QDateTimeEdit* fWinterPicker = nullptr;
  QLabel* fWarningTitle = nullptr;
  QLabel* fWarning = nullptr;
  QPushButton* fConvert = nullptr;
  QPushButton* fClose = nullptr;
};

void OpenMeteoConversion(QWidget* aParent);

}  // namespace tarvik::ui
