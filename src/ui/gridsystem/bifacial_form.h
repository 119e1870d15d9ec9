#pragma once
// Whether and how the rear side of bifacial modules enters the simulation of an array: the model (none, unlimited
// sheds in 2D, unlimited trackers in 2D), the ground albedo (yearly, or month by month), the sheds' transparent
// fraction, the structure shading and mismatch factors, and what comes from the modules (their bifaciality). The
// model's check shows under the fields in its severity's colour.
//
// The array's bifacial object is edited in place (the caller makes one when the array has none).
//   OK      keeps it; the array's simulation parameters are flagged as edited only when it differs from what it
//           was at opening. A model the array cannot take (its check fails) is refused when chosen, with a box
//           saying why, and the former model stays.
//   Erase   no model: the bifacial flag of the array goes off; then closes as OK does (with its checks).
//   Cancel  (Escape, the close box) gives back the bifacial object whole as it was at opening.
//   Help    opens the dialog's topic (kBifacialHelpTopic).
#include <memory>

#include "ui/framework/form_anc.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace tarvik {
class TBiFacial;
class TGeoSite;
class TMainArray;
class TProjet;
}  // namespace tarvik

namespace tarvik::ui {

class TBifacialGroundView;

inline constexpr int kBifacialHelpTopic = 695;

inline constexpr int kBifiModelId = 101;
inline constexpr int kBifiDiffGroundId = 111;
inline constexpr int kBifiTransparentId = 112;
inline constexpr int kBifiAlbedoId = 113;
inline constexpr int kBifiMonthlyAlbedoId = 120;
inline constexpr int kBifiAlbedoJanId = 121;  // to 132
inline constexpr int kBifiEmissViewId = 141;
inline constexpr int kBifiRearShadingId = 142;
inline constexpr int kBifiMismatchId = 143;
inline constexpr int kBifiBifacialityId = 144;
inline constexpr int kBifiShedTiltId = 201, kBifiShedAzimId = 202, kBifiShedPitchId = 205, kBifiShedWidthId = 206,
                     kBifiShedHeightId = 207, kBifiShedAlbedoId = 211;
inline constexpr int kBifiTrkAxisAzimId = 301, kBifiTrkPhiMinId = 302, kBifiTrkPhiMaxId = 303, kBifiTrkPitchId = 305,
                     kBifiTrkWidthId = 306, kBifiTrkHeightId = 307, kBifiTrkBacktrackId = 308, kBifiTrkAlbedoId = 311;
inline constexpr int kBifiModelHelpTopic = 22;
inline constexpr int kBifiShedsModelHelpTopic = 696, kBifiTrackersModelHelpTopic = 697;

class TBifacialForm : public TFormAnc {
 public:
  // The array must hold its bifacial object (TMainArray::BiFacial).
  TBifacialForm(QWidget* aParent, TMainArray& bArray);
  ~TBifacialForm() override;
  // Runs the dialog modally on the array's bifacial object, made first when the array has none; after OK the
  // array's bifacial flag follows the model chosen. The modal result.
  static int Execute(QWidget* aParent, TMainArray& bArray);
  // A site without a latitude or longitude takes those of the project's site (aProject may be null), else 0.
  static void PlaceSiteWithoutCoordinates(TGeoSite& bSite, const TProjet* aProject);
  using TFormAnc::Execute;

  TBiFacial& Bifacial() { return fBifacial; }
  QRadioButton* ModelButton(tBifacialModelKind aKind) const;
  QCheckBox* MonthlyAlbedoBox() const { return fMonthlyAlbedo; }
  QLineEdit* AlbedoMonthEdit(int aMonth) const;
  QGroupBox* MonthlyGroup() const { return fMonthlyGroup; }
  QLabel* Warning() const { return fWarning; }
  enum tPage { pgGeneral = 0, pgSheds, pgTrackers };
  QTabWidget* Pages() const { return fTabs; }
  bool PageShown(tPage aPage) const;
  // The ground view of a model page (sheds or trackers).
  TBifacialGroundView* GroundView(tPage aPage) const { return aPage == pgTrackers ? fGroundViews[1] : fGroundViews[0]; }
  // Whether OK found the object changed.
  bool Changed() const { return fChanged; }

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;

 private:
  void SetModelKind(tBifacialModelKind aKind);
  void BuildModelPage(QWidget* aPage, bool aTrackers);
  // Entering a page (its bindings on, a model page forcing its model), and leaving a model page.
  void OnEnterPage();
  void OnLeaveModelPage();
  void OnSetAllAsJanuary();
  void OnErase();
  void Refresh();

  TMainArray& fArray;
  TBiFacial& fBifacial;
  const TWholeCopy<TBiFacial>* fBifiCopy = nullptr;
  bool fChanged = false;
  QRadioButton* fNotUsed = nullptr;
  QRadioButton* fSheds = nullptr;
  QRadioButton* fTrackers = nullptr;
  QLineEdit* fDiffGround = nullptr;
  QLineEdit* fTransparent = nullptr;
  QLineEdit* fAlbedo = nullptr;
  QCheckBox* fAlbedoDefault = nullptr;
  QCheckBox* fMonthlyAlbedo = nullptr;
  QGroupBox* fMonthlyGroup = nullptr;
  QLineEdit* fMonths[12] = {};
  QLineEdit* fEmissView = nullptr;
  QLineEdit* fRearShading = nullptr;
  QLineEdit* fMismatch = nullptr;
  QLineEdit* fBifaciality = nullptr;
  QLabel* fWarning = nullptr;
  QLabel* fDiffGroundModLabel = nullptr;
  QLabel* fEmissViewModLabel = nullptr;
  QLabel* fBifacialityInfoLabel = nullptr;
  QLabel* fModelInfoLabel = nullptr;
  QLabel* fModelNotes[2] = {};
  QTabWidget* fTabs = nullptr;
  QWidget* fPages[3] = {};
  int fLastPage = 0;
  TBifacialGroundView* fGroundViews[2] = {};
  tBifacialModelKind fLastModelUsed = bmNotUsed;
};

}  // namespace tarvik::ui
