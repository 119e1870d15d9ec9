#pragma once
// The IAM tool: one incidence angle modifier, edited in place, and what it costs over a year. Five pages: the IAM
// law (ASHRAE, user-defined profile, Fresnel on smooth glass or with AR coating, Sandia) with its points and
// comparison laws; the loss factor on diffuse or albedo against the plane tilt; the yearly loss factor on beam and on
// global of the meteo year against the tilt; the yearly table of six IAM functions. The yearly figures come from a
// cache keyed by the IAM, the meteo and the plane, so a repaint or a page change never runs a year again.
// OK keeps the changes (after a question when there are any; an ASHRAE law with b0 = 0.05 leaves as the default
// law); Cancel, Escape and the close box give the IAM back as it came.
#include <functional>
#include <memory>

#include "components/pv_module/iam_year_table.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/framework/form_anc.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;

namespace tarvik {
class TIAM;
class TMeteo;
class TIAMToolPlot;
class TIAMDiffusePlot;
class TIAMBeamPlot;
class TBeamDistribPlot;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kIAMToolModeId = 101, kIAMToolCommentId = 110, kIAMToolB0Id = 111, kIAMToolNGlassId = 112,
                     kIAMToolNARId = 113, kIAMToolIncId = 121, kIAMToolValId = 131, kIAMToolShowId = 151,
                     kIAMToolB01Id = 157, kIAMToolB02Id = 158, kIAMToolDistribId = 201, kIAMToolTiltId = 310,
                     kIAMToolAzimId = 311, kIAMToolRows = 6;
inline constexpr int kIAMToolHelpTopic = 4810;

class TIAMToolForm : public TFormAnc {
 public:
  // aMeteo: the meteo year of the loss pages (not owned; null: those pages stay empty).
  TIAMToolForm(QWidget* aParent, TIAM& aIAM, TMeteo* aMeteo);
  ~TIAMToolForm() override;
  TIAM& IAM() const { return fIAM; }
  QTabWidget* Pages() const { return fPages; }
  QRadioButton* ModeRadio(int aMode) const { return fModeRadio[aMode - 2]; }
  QLineEdit* B0Edit() const { return fB0Edit; }
  QLineEdit* TiltEdit() const { return fTiltEdit; }
  QComboBox* CopyFromCombo() const { return fCopyFromCombo; }
  // "Copy from": the user profile takes the points of a law (1 ASHRAE, 2 Fresnel glass, 3 Fresnel AR, 4 Sandia),
  // 5 the IAM as it came, 6 a profile from the clipboard text aClipText.
  void OnChangeUserProfileCombo(int aItem, const std::string& aClipText = {});
  QLabel* YearCell(int aLine, int aColumn) const { return fYear[aLine][aColumn]; }
  TPVModelImage* IAMImage() const { return fIAMImage; }
  TIAMToolPlot* IAMPlot() const { return fIAMPlot.get(); }
  const TIAMYearCache& Cache() const { return fCache; }
  // The yearly beam (page 3) and global (page 4) distributions by incidence angle on the dialog's plane.
  TBeamDistribPlot* BeamDistribPlot() const { return fBeamDistribPlot.get(); }
  TIAMBeamPlot* BeamLossPlot() const { return fBeamPlot.get(); }
  TBeamDistribPlot* GlobDistribPlot() const { return fGlobDistribPlot.get(); }
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;
  // Answers the question asked by OK on a changed IAM (tests); unset: a message box.
  std::function<bool()> AskKeepChanges;
  // The refresh of the shown page.
  void StoreVariables();
  // The yearly table as the clipboard takes it.
  std::string YearTableText() const;
  QPushButton* ReadButton() const { return fReadBtn; }
  QPushButton* SaveButton() const { return fSaveBtn; }
  // "Read": the IAM takes a stored IAM chosen among the IAM files (null: none chosen). "Save": the IAM written to its
  // folder through the save dialog of objects, answering its result. Both run their dialogs unless replaced (tests).
  std::function<std::unique_ptr<TIAM>()> ChooseIAM;
  std::function<int(TIAM&)> SaveIAM;
  void OnClickReadIAM();
  void OnClickSaveIAM();
  double InclPlDlg = 0.3490658;  // rad
  double AzimPlDlg = 0;          // rad

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void SnapshotModel() override;
  void RevertModel() override;
  void OnAccepted() override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  void StoreIAMPage();
  void StoreYearPage();

  TIAM& fIAM;
  TMeteo* fMeteo;
  std::unique_ptr<TIAM> fIAMIn;
  TIAMYearCache fCache;
  QTabWidget* fPages;
  QRadioButton* fModeRadio[5];
  QLabel *fCommentLabel, *fB0Label, *fNGlassLabel, *fNARLabel, *fTiltLabel, *fAzimLabel;
  QLineEdit *fCommentEdit, *fB0Edit, *fNGlassEdit, *fNAREdit, *fB01Edit, *fB02Edit, *fTiltEdit, *fAzimEdit;
  QCheckBox *fB0CheckB, *fNGlassCheckB, *fNARCheckB;
  QCheckBox* fShow[5];
  TIAMPointRows fRows;
  QLineEdit* fIncEdits[kIAMToolRows];
  QLineEdit* fValEdits[kIAMToolRows];
  QScrollBar* fScroll;
  QPushButton *fInsertBtn, *fDeleteBtn, *fExportBtn, *fCopyYearBtn, *fCopyFromBtn, *fReadBtn, *fSaveBtn;
  QComboBox* fCopyFromCombo;
  QRadioButton *fDiffuseRadio, *fAlbedoRadio;
  TPVModelImage *fIAMImage, *fDiffuseImage, *fBeamImage, *fGlobImage;
  QLabel* fYear[7][8];
  QLabel* fConditions;
  QDialogButtonBox* fButtons;
  std::unique_ptr<TIAMToolPlot> fIAMPlot;
  std::unique_ptr<TIAMDiffusePlot> fDiffusePlot;
  std::unique_ptr<TIAMBeamPlot> fBeamPlot, fGlobPlot;
  std::unique_ptr<TBeamDistribPlot> fBeamDistribPlot, fGlobDistribPlot;
  TPVModelImage *fBeamDistribImage = nullptr, *fGlobDistribImage = nullptr;
  int fMode = 2;
  int fDistribMode = 1;
  int fFirstRow = 1;
  bool fShowFlags[5] = {false, false, false, false, false};
  bool fInsertMode = false, fDeleteMode = false, fInRefresh = false;
};

}  // namespace tarvik::ui
