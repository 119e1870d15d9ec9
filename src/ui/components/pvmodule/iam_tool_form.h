#pragma once
// The IAM tool: one incidence angle modifier, edited in place, and what it costs over a year. Five pages: the IAM
// law (ASHRAE, user-defined profile, Fresnel on smooth glass or with AR coating, Sandia) with its points and
// comparison laws; the loss factor on diffuse or albedo against the plane tilt; the yearly loss factor on beam and on
// global of the meteo year against the tilt; the yearly table of six IAM functions. The yearly figures come from a
// cache keyed by the IAM, the meteo and the plane, so a repaint or a page change never runs a year again. The meteo
// is the project's (borrowed: its plane is given back after every yearly pass) or another file of the meteo list,
// chosen on any of the three meteo pages and loaded into an object the tool owns.
// OK keeps the changes (after a question when there are any; an ASHRAE law with b0 = 0.05 leaves as the default
// law); Cancel, Escape and the close box give the IAM back as it came.
#include <functional>
#include <memory>

#include <QString>

#include "components/pv_module/iam_year_table.h"
#include "plot/engine/plot_base.h"
#include "ui/components/pvmodule/model_widgets.h"
#include "ui/framework/form_anc.h"

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;

namespace tarvik {
class TIAM;
class TMeteo;
class TIAMToolPlot;
class TIAMDiffusePlot;
class TIAMBeamPlot;
class TBeamDistribPlot;
class TCurveSetPlot;
class TDiffuseDistribPlot;
}

namespace tarvik::ui {

class TPVModelImage;

inline constexpr int kIAMToolModeId = 101, kIAMToolCommentId = 110, kIAMToolB0Id = 111, kIAMToolNGlassId = 112,
                     kIAMToolNARId = 113, kIAMToolIncId = 121, kIAMToolValId = 131, kIAMToolShowId = 151,
                     kIAMToolB01Id = 157, kIAMToolB02Id = 158, kIAMToolDistribId = 201, kIAMToolTiltId = 310,
                     kIAMToolAzimId = 311, kIAMToolMeteoProjectId = 301, kIAMToolRows = 6;
// The pages of the meteo choice: beam, global, annual yield.
inline constexpr int kIAMToolFirstMeteoPage = 2, kIAMToolMeteoPages = 3;
inline constexpr int kIAMToolHelpTopic = 4810;

class TIAMToolForm : public TFormAnc {
 public:
  // aMeteo: the project's meteo year (not owned, never changed; null: the open project's, when there is one).
  // Without it the tool opens on the last meteo of the preferences, else on the first of the list; with no meteo
  // at all the loss pages stay empty.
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
  // The user profile's rows: their scroll bar, Insert and Delete.
  const TIAMPointRows& PointRows() const { return fRows; }
  const TIAMYearCache& Cache() const { return fCache; }
  // The yearly beam (page 3) and global (page 4) distributions by incidence angle on the dialog's plane.
  TBeamDistribPlot* BeamDistribPlot() const { return fBeamDistribPlot.get(); }
  // The distribution of the sky diffuse (or, with the albedo chosen, of the ground's albedo) by incidence angle on
  // the dialog's tilt (page 2), and the plot that shows it.
  TDiffuseDistribPlot* DiffuseDistrib() const { return fDiffuseDistrib.get(); }
  TCurveSetPlot* DiffuseDistribView() const { return fDiffuseDistribView.get(); }
  TIAMBeamPlot* BeamLossPlot() const { return fBeamPlot.get(); }
  TBeamDistribPlot* GlobDistribPlot() const { return fGlobDistribPlot.get(); }
  TIAMBeamPlot* GlobLossPlot() const { return fGlobPlot.get(); }
  // The meteo in use (the project's or the tool's own), null when none.
  TMeteo* Meteo() const { return fMeteo; }
  // The meteo choice of page aPage (2 beam, 3 global, 4 annual yield): its combo box (the item's data is the meteo
  // list's element number, 0 for the project's meteo when the list lacks it) and its "Meteo of the project" box.
  QComboBox* MeteoCombo(int aPage) const { return fMeteoCombo[aPage - kIAMToolFirstMeteoPage]; }
  QCheckBox* MeteoOfProjectCheckB(int aPage) const { return fMeteoProjectCheckB[aPage - kIAMToolFirstMeteoPage]; }
  // Another meteo chosen in aCombo: loaded (a file that cannot be read is said, and the meteo in use stays), given
  // to the plots, which compute again once.
  void OnChangeMeteo(QComboBox* aCombo, int aIndex);
  // The box ticked: back to the project's meteo; unticked on it, or without a project meteo, nothing changes.
  void OnClickMeteoOfProject();
  bool MeteoOfProject = false;
  QAbstractButton* OkButton() const;
  QAbstractButton* CancelButton() const;
  // The refresh of the shown page.
  void StoreVariables();
  // A distribution's values as a right click on its picture copies them (aPage 1 diffuse or albedo, 2 beam, 3
  // global), headed by what they are and the plane (and the meteo) they are for; empty when there is none.
  std::string DistributionClipText(int aPage);
  // The right click: the values to the clipboard, and said so.
  void OnRightClickDistribution(int aPage);
  // The yearly table as the clipboard takes it, headed by the meteo and the plane it is for.
  std::string YearTableText() const;
  QPushButton* ReadButton() const { return fReadBtn; }
  QPushButton* SaveButton() const { return fSaveBtn; }
  // "Read": the IAM takes a stored IAM chosen among the IAM files (null: none chosen). "Save": the IAM written to its
  // folder through the save dialog of objects, answering its result. Both run their dialogs unless replaced (tests).
  std::function<std::unique_ptr<TIAM>()> ChooseIAM;
  std::function<int(TIAM&)> SaveIAM;
  void OnClickReadIAM();
  void OnClickSaveIAM();
  // "Export": the profile to the clipboard, with the user's decimal character, and said so in a box: its points as a
  // table, with Shift as one line, with Ctrl as a table every 5°.
  void OnClickCopyClipBoard(Qt::KeyboardModifiers aModifiers);
  // The explanations of Insert and Delete are still to be shown (once each per opening).
  bool InsertMess = true, DeleteMess = true;
  // The IAM's comment over the diffuse, beam and global pages.
  QLabel* CommentLabel(int aPage) const { return fPageComment[aPage - 1]; }
  double InclPlDlg = 0.3490658;  // rad
  double AzimPlDlg = 0;          // rad

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  void OnAccepted() override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  // The pages built in their order: the IAM's definition, its effect on diffuse and albedo, the annual yield.
  QWidget* BuildDefinitionPage();
  QWidget* BuildDiffusePage();
  QWidget* BuildYearPage();
  // The meteo choice, one on each meteo page (aNo); the three show the same selection.
  void AddMeteoRow(QWidget* aPage, QBoxLayout* aLayout, int aNo);
  void ConnectControls();
  void SetCaptions();
  void StoreIAMPage();
  void StoreYearPage();
  // The dragged point's read-out beside the mouse at (aX, aY) of the IAM picture, hidden when no point is dragged.
  void ShowIAMReadOut(int aX, int aY);
  // The plane's tilt and azimuth shown on the pages that use them (aPage from 0).
  void ShowPlaneFor(int aPage);
  // The meteo list's files in the three combo boxes (the project's meteo first when the list lacks it).
  void FillMeteoItems();
  // The items and the meteo the tool opens on.
  void FillMeteoCombos();
  void ShowMeteoSelection();
  // The plots of the meteo pages on aMeteo (the project's, or aOwn now owned by the tool; null: none).
  void UseMeteo(TMeteo* aMeteo, std::unique_ptr<TMeteo> aOwn);
  void OnChangePage(int aPage);

  TIAM& fIAM;
  // The project's meteo (borrowed), the one the tool loaded, and the one in use (one of the two, or null). The own
  // one lives longer than the plots drawn on it.
  TMeteo* fProjectMeteo = nullptr;
  std::unique_ptr<TMeteo> fOwnMeteo;
  TMeteo* fMeteo = nullptr;
  // Meteo list numbers: the selection, and the project's meteo (0 when the list lacks it, -1 without one).
  int fMeteoNo = -1, fProjectMeteoNo = -1;
  // The IAM as it came, kept when the tool is made (before the opening turns a missing law into ASHRAE): Cancel
  // gives it back, OK compares with it, the copy list's entry takes it again.
  const TWholeCopy<TIAM>* fIAMCopy = nullptr;
  TIAMYearCache fCache;
  QTabWidget* fPages;
  QRadioButton* fModeRadio[5];
  QLabel *fCommentLabel, *fB0Label, *fNGlassLabel, *fNARLabel, *fTiltLabel, *fAzimLabel;
  QLineEdit *fCommentEdit, *fB0Edit, *fNGlassEdit, *fNAREdit, *fB01Edit, *fB02Edit, *fTiltEdit, *fAzimEdit;
  QCheckBox *fB0CheckB, *fNGlassCheckB, *fNARCheckB;
  QCheckBox* fShow[5];
  TIAMPointRows fRows;
  QPushButton *fExportBtn, *fCopyYearBtn, *fCopyFromBtn, *fReadBtn, *fSaveBtn;
  QWidget *fPointsGroup = nullptr, *fModeGroup = nullptr, *fComparisonsGroup = nullptr;
  QComboBox* fCopyFromCombo;
  QRadioButton *fDiffuseRadio, *fAlbedoRadio;
  TPVModelImage *fIAMImage, *fDiffuseImage, *fBeamImage, *fGlobImage;
  QLabel* fYear[7][8];
  // The year's conditions: the global, diffuse and albedo irradiations' captions and values, the last two's share.
  QLabel *fResLabel[3], *fResValue[3], *fResPC[3] = {nullptr, nullptr, nullptr};
  QLabel* fPageComment[3] = {nullptr, nullptr, nullptr};
  QLabel* fIAMMouse = nullptr;
  QLabel *fIncAngleHead = nullptr, *fIAMHead = nullptr;  // the points table's column headings  // the dragged point's angle and factor beside the mouse
  QToolButton *fTiltUp = nullptr, *fTiltDown = nullptr, *fAzimUp = nullptr, *fAzimDown = nullptr;
  QLabel* fMeteoLabel[kIAMToolMeteoPages];
  QComboBox* fMeteoCombo[kIAMToolMeteoPages];
  QCheckBox* fMeteoProjectCheckB[kIAMToolMeteoPages];
  std::unique_ptr<TIAMToolPlot> fIAMPlot;
  std::unique_ptr<TIAMDiffusePlot> fDiffusePlot;
  std::unique_ptr<TIAMBeamPlot> fBeamPlot, fGlobPlot;
  std::unique_ptr<TBeamDistribPlot> fBeamDistribPlot, fGlobDistribPlot;
  TPVModelImage *fBeamDistribImage = nullptr, *fGlobDistribImage = nullptr;
  std::unique_ptr<TDiffuseDistribPlot> fDiffuseDistrib;
  std::unique_ptr<TCurveSetPlot> fDiffuseDistribView;
  TPVModelImage* fDiffuseDistribImage = nullptr;
  int fMode = 2;
  int fDistribMode = 1;
  TScrollRange fScrollRange;  // the rows' scroll range, as the plot sets it
  bool fShowFlags[5] = {false, false, false, false, false};
  bool fInRefresh = false;
};

}  // namespace tarvik::ui
