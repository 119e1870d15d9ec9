#pragma once
// The definition of a user ASCII format (.MEF for meteo files, .DAF for measured data): the field separator, the
// head lines, the time step, how dates are written and the time base, which columns hold which variables (a tree
// of ticked variables with field number, multiplier, unit and, for measured data, fields gathered by sum or
// average), the plane of a plane-of-array sensor and the albedo. A sample of the source file shows below; for
// fixed-width files its field boundaries are set with the mouse. The format is edited in place: OK on a changed
// format writes it through the save dialog of objects; Cancel, Escape and the close box give it back as it was.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "meteo/import/format_tree.h"
#include "ui/framework/form_anc.h"

#include <QModelIndex>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSplitter;
class QToolButton;
class QStandardItemModel;
class QTabWidget;
class QTreeView;
class QVBoxLayout;

namespace tarvik {
class TDisplayFileView;
class TObjPV;
class TPlanCapteurs;
}  // namespace tarvik

namespace tarvik::ui {

class TPlotView;

inline constexpr int kMeteoFormatHelpTopic = 331;
// The help of the "?" buttons and of the multiplier's and unit's column titles.
inline constexpr int kFormatHelpDateFmt = 3312, kFormatHelpTimeShift = 352, kFormatHelpSummer = 3314,
                     kFormatHelpHourly = 3315, kFormatHelpPowerEnergy = 3318, kFormatHelpPlane = 344,
                     kFormatHelpAlbedo = 22, kFormatHelpMultUnit = 3317;
// The pages and the tree above the sample file: at least this high when the dialog opens, and at most the
// dialog's height less the room kept below them. Once open the splitter keeps either side above its minimum: the
// sample file's, and the pages' and tree's own (which a resize cannot take below kFormatTopPanelMin either).
inline constexpr int kFormatTopPanelMin = 400, kFormatBotRoom = 250;
inline constexpr int kFormatSplitterMin = 250;
// Columns of the variable tree.
enum tFormatTreeColumn { fcVariable, fcDescription, fcFieldNo, fcMult, fcUnit, fcGather, fcGatherType, fcComment };

class TMeteoFormatForm : public TFormAnc {
 public:
  // aTypeForm 1: meteo format; 2: measured-data format. aSampleFile: a source file shown below (may be empty).
  TMeteoFormatForm(QWidget* aParent, TMeteoFormat& bFormat, int aTypeForm, const std::string& aSampleFile);
  ~TMeteoFormatForm() override;

  TFormatTree& Tree() { return fTree; }
  QTreeView* TreeView() const { return fTreeView; }
  QStandardItemModel* TreeModel() const { return fModel; }
  QTabWidget* Pages() const { return fPages; }
  QLabel* WarningLabel() const { return fWarning; }
  QPushButton* OkButton() const { return fOk; }
  QPushButton* CancelButton() const { return fCancel; }
  QPushButton* OrientationButton() const { return fOrientBtn; }
  TPlotView* FileView() const { return fFileView; }
  TDisplayFileView* DisplayFile() const { return fDisplay.get(); }
  QRadioButton* DailyRadio() const { return fDaily; }
  QRadioButton* HourlyRadio() const { return fHourly; }
  QRadioButton* FixedRadio() const { return fSepFixed; }
  QLineEdit* StepEdit() const { return fStep; }
  // The tree row of a variable (invalid when the tree does not offer it).
  QModelIndex VarIndex(TVarIdent aVarIdent, int aColumn = fcVariable) const;
  // ---- Chaining page: the day and month in the names of chained files, the mask of their positions ----
  QRadioButton *TypeDay1RadioB = nullptr, *TypeDay2RadioB = nullptr;
  std::array<QRadioButton*, 4> TypeMonthRadioB{};  // month number, 2 letters, 3 letters, full name
  QLineEdit* NomFMaskEdit = nullptr;
  std::array<QLineEdit*, 12> MonthNameEdits{};
  QLabel* TypeFileCommentLabel = nullptr;
  QGroupBox *TypeDayFileGroupB = nullptr, *TypeMonthFileGroupB = nullptr, *MonthsGrBox = nullptr;
  QRadioButton* TypeFileRadio(tImportFileType aType) const;
  // The mask of the chained files' names (day and month positions).
  const std::string& NomFMask() const { return fNomFMask; }
  // ---- Monthly albedo page (shown while the albedo is monthly) ----
  QWidget* AlbTab = nullptr;
  QRadioButton *AlbMonRadioB = nullptr, *AlbValRadioB = nullptr;
  QLineEdit* CommEdit = nullptr;
  QPushButton* SetCommonButton = nullptr;
  std::array<QLineEdit*, 12> AlbedoMonEdits{};
  // ---- The measured system's kind (measured data only) ----
  QGroupBox* SystemTypeGroupB = nullptr;
  QComboBox* DMSystemTypeCBox = nullptr;
  // ---- Kept hidden, for whoever debugs a format: the transposition model, the calculation flags ----
  QGroupBox* HayPerezGroupBox = nullptr;
  QRadioButton *HayRadioB = nullptr, *PerezRadioB = nullptr;
  QLabel* TestLabel = nullptr;  // "Calcul = " and the eight hexadecimal digits of the flags
  // ---- Sample file: Choose, its scroll bars ----
  QPushButton* FileOpenButton = nullptr;
  QScrollBar *FichScrollVert = nullptr, *FichScrollHoriz = nullptr;
  // ---- The pages and the tree (TopPanel) above the sample file (BotPanel), apart by HorMiddleSplitter ----
  QSplitter* HorMiddleSplitter = nullptr;
  QWidget *TopPanel = nullptr, *BotPanel = nullptr;
  // The help of the power / energy choice (shown while the time step is not an hour).
  QToolButton* PowerEnergyHelpButton = nullptr;
  // The file chosen by Choose (tests answer it); empty: none. The default asks with the file dialog.
  std::function<std::string(const std::string& aFolder)> ChooseSampleFile;
  void OnClickOpenFile();
  void OnClickAlbAll();

  // The format's file was written by OK (13 or 14).
  bool Saved() const { return fSaved; }
  // The save dialog of objects at OK (tests answer it); the default runs it.
  std::function<int(TObjPV& aFormat)> SaveFormat;
  // The orientation dialog of the sensor's plane (tests answer it); the default runs it with call kind 4.
  std::function<void(TPlanCapteurs& bPlane)> EditOrientation;
  std::function<void(const QString& aText, const QString& aCaption)> Tell;

  // Recomputes everything derived from the format and shows it.
  void Refresh();
  void OnClickOrientation();
  // A unit or gathering-type choice ended in the tree's combo (the delegate's end of edit).
  void OnTreeComboChosen(int aRow, int aColumn, QComboBox* aCombo);

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
  // The top panel's height ("TopPanelHeight").
  void LoadUIPrefsItems(const TUIPrefs& aPrefs) override;
  void SaveUIPrefsItems(TUIPrefs& bPrefs) const override;

 private:
  friend class TFormatTreeDelegate;
  // The parts of the window, in the order the constructor builds them (the keyboard's order too).
  void BuildGeneralPage();
  void BuildDatePage();
  void BuildVariablesPage();
  void BuildVarTree(QWidget* aTop, QHBoxLayout* aTopLayout);
  void BuildSamplePanel(QSplitter* aSplit);
  void BuildFootRow(QVBoxLayout* aMain);
  void ConnectHandlers();
  void BuildTreeModel();
  void OnTreeItemChanged(int aRow, int aColumn);
  void OnDailyChanged(bool aFromHourly);
  void OnUnitKindChanged();
  TFormatVarRow* RowAt(int aRow);
  void BuildChainingPage(QWidget* aPage);
  void BuildAlbedoPage();
  void OpenSampleFile();
  void RefreshChaining();
  void TextRecordTime();
  void SizeFileView();
  // The vertical bar given the range the viewer set with its last read (nothing while it has set none).
  void ApplyViewerScrollRange();
  bool MayLeaveChaining();
  // A "?" button of the dialog that opens aTopic.
  QToolButton* HelpButton(QWidget* aParent, const char* aName, int aTopic);
  // The top panel aHeight high, but kFormatTopPanelMin at least and at most the dialog's height less kFormatBotRoom.
  void SetTopPanelHeight(int aHeight);

  TMeteoFormat& fFormat;
  std::unique_ptr<TMeteoFormat> fFormatShown;  // as first shown: OK saves only what differs
  int fTypeForm = 1;
  std::string fSampleFile;
  TFormatTree fTree;
  int16_t fPasMesureA = 60;
  bool fTypeIrrad = true;
  bool fTypeEner = true;
  bool fFilling = false;
  bool fWasDaily = false;
  bool fWasTypeIrrad = true;
  bool fWasTypeEner = true;
  bool fSaved = false;
  std::unique_ptr<TDisplayFileView> fDisplay;
  std::string fNomFMask;
  tImportFileType fWasFileType = ftiNone;
  uint8_t fWasTypeMois = 1;
  tSystemType fWasSystemType = stNone;
  uint8_t fWasNLigDeb = 0;
  std::string fWasSeparSpecial;
  int fPageShown = 0;
  QList<QLabel*> fChainTitles;

  QLineEdit* fComment = nullptr;
  QLineEdit* fFileName = nullptr;
  QTabWidget* fPages = nullptr;
  QGroupBox* fSepGroup = nullptr;
  QRadioButton* fSepSemi = nullptr;
  QRadioButton* fSepComma = nullptr;
  QRadioButton* fSepSpace = nullptr;
  QRadioButton* fSepTab = nullptr;
  QRadioButton* fSepOther = nullptr;
  QRadioButton* fSepFixed = nullptr;
  QLineEdit* fSepChar = nullptr;
  QGroupBox* fSourceGroup = nullptr;
  QLineEdit* fStep = nullptr;
  QRadioButton* fHourly = nullptr;
  QRadioButton* fDaily = nullptr;
  QLineEdit* fSkip = nullptr;
  QGroupBox* fBuildGroup = nullptr;
  QRadioButton* fAverage = nullptr;
  QRadioButton* fMarkov = nullptr;
  QGroupBox* fDateGroup = nullptr;
  QRadioButton* fDateRef = nullptr;
  QRadioButton* fDateSeq = nullptr;
  QRadioButton* fDateRead = nullptr;
  QGroupBox* fDateFmtGroup = nullptr;
  QLabel* fDateFmtHelp = nullptr;
  QLabel* fDateInfo = nullptr;
  QComboBox* fDateFmt = nullptr;
  QGroupBox* fRecordGroup = nullptr;
  QRadioButton* fBeginning = nullptr;
  QRadioButton* fEnd = nullptr;
  QGroupBox* fShiftGroup = nullptr;
  QLabel* fHourShiftLabel = nullptr;
  // HourShiftUpDown and TimeShiftUpDown, one step a click.
  QToolButton *fHourShiftUp = nullptr, *fHourShiftDown = nullptr, *fTimeShiftUp = nullptr, *fTimeShiftDown = nullptr;
  QLineEdit* fHourShift = nullptr;
  QLabel* fTimeShiftLabel = nullptr;
  QLineEdit* fTimeShift = nullptr;
  QGroupBox* fTimeBaseGroup = nullptr;
  QGroupBox* fSummerGroup = nullptr;
  QRadioButton* fLegal = nullptr;
  QRadioButton* fUT = nullptr;
  QRadioButton* fSolar = nullptr;
  QCheckBox* fSummer = nullptr;
  QGroupBox* fIrrGroup = nullptr;
  QRadioButton* fIrrPower = nullptr;
  QRadioButton* fIrrEnergy = nullptr;
  QGroupBox* fOutGroup = nullptr;
  QRadioButton* fOutPower = nullptr;
  QRadioButton* fOutEnergy = nullptr;
  QGroupBox* fPlaneGroup = nullptr;
  QLineEdit* fTilt = nullptr;
  QLineEdit* fAzim = nullptr;
  QLabel* fOrientLabel = nullptr;
  QWidget* fTiltAzimPanel = nullptr;
  QLabel* fBacktrackingLabel = nullptr;
  QPushButton* fOrientBtn = nullptr;
  QGroupBox* fAlbedoGroup = nullptr;
  QLineEdit* fAlbedo = nullptr;
  QGroupBox* fChainGroup = nullptr;
  QRadioButton* fFileSingle = nullptr;
  QRadioButton* fFileManual = nullptr;
  QRadioButton* fFileDay = nullptr;
  QRadioButton* fFileMonth = nullptr;
  QTreeView* fTreeView = nullptr;
  QStandardItemModel* fModel = nullptr;
  QGroupBox* fSampleGroup = nullptr;
  QGroupBox* fSampleFileGroup = nullptr;  // on the General page, with the Choose button
  TPlotView* fFileView = nullptr;
  QLabel* fFixedInfo = nullptr;
  QLabel* fSourceInfo = nullptr;
  QLabel* fWarning = nullptr;
  QPushButton* fOk = nullptr;
  QPushButton* fCancel = nullptr;
};

// The format dialog on aFormat (null: a new format of the kind); the name of the format's file when OK wrote it,
// else empty.
std::string RunMeteoFormatForm(QWidget& aParent, TMeteoFormat* aFormat, int aTypeForm, const std::string& aSampleFile);

}  // namespace tarvik::ui
