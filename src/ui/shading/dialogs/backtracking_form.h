#pragma once
// The backtracking of the scene's trackers: whether they backtrack, and the reference geometry of the backtracking
// law (pitch, collector width, the two inactive bands), chosen by the scene (automatic), from a pair of trackers
// picked in the table, or typed. The table lists every tracker field with its smallest pitch, its GCR at that pitch
// and the neighbour concerned; the reference row is green, its neighbour orange, fields whose GCR exceeds the
// reference's in purple (they can be shaded).
//
// The dialog edits the variant's collector plane in place. OK checks the settings: a set of fewer than two trackers
// or a tracker wider than its pitch cannot give a backtracking law, so OK is refused on them (with backtracking on);
// the warnings are shown and accepted. An accepted change copies the settings into every tracker's own plane and
// drops the shading factor tables, which no longer hold. Cancel, Escape and the close box give the plane back.
//
// The rows keep the fields' creation numbers, never pointers: a field the scene lost meanwhile is simply not found.
//
// Beside the 3D editor it is a free window, kept and shown again: the table follows the editor (made again after a
// move or a turn of objects, the tracker selected in the view becoming the reference) and the 3D view shows the
// table's colours while the window shows.
#include <functional>
#include <string>
#include <vector>

#include "shading/scene/backtracking_rows.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/whole_copy.h"
#include "util/core/error_rec.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik {
class TShdScene;
class TShdTrackerField;
class TPlanCapteurs;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kBacktrackingHelpTopic = 512;
inline constexpr int kBacktrackingGCRHelpTopic = 605;

inline constexpr int kBTCheckId = 101;
inline constexpr int kBTPitchId = 102;
inline constexpr int kBTWidthId = 103;
inline constexpr int kBTLeftBandId = 104;
inline constexpr int kBTRightBandId = 105;
inline constexpr int kBTGCRId = 106;
inline constexpr int kBTAutoId = 107;

// The table's columns.
enum tBTColumn : int { btcSel = 0, btcNo, btcName, btcPitch, btcGCR, btcNeighbour, btcAltitude, btcCount };

class TThreadProgressForm;

class TBacktrackingForm : public TFormAnc {
 public:
  TBacktrackingForm(QWidget* aParent, TShdScene& bScene);
  ~TBacktrackingForm() override;

  using TFormAnc::Execute;
  // Modal over the scene: mrOk or mrCancel; bChanged tells whether OK kept a change.
  static int Execute(QWidget* aParent, TShdScene& bScene, bool* bChanged = nullptr);

  bool Changed() const { return fChanged; }
  const tErrorRec& Check() const { return fCheck; }
  const std::vector<TBacktrackingRow>& Rows() const { return fRows; }
  // Called with the progress window of the trackers' table while it is computed (tests look at it).
  static std::function<void(TThreadProgressForm&)>& WhileComputing();
  // The table's text as Export puts it on the clipboard (the visible rows, in displayed order).
  QString ExportText() const;
  // The rows computed again from the scene (after the scene changed under the dialog).
  void FillTrackerFieldsTree();

  // Shows the window over the editor (not modal), the table made again when the trackers changed since.
  void ShowWindow();
  // The editor's events: a move or turn of objects ended; the selection changed (the first tracker selected in the
  // 3D view, or none).
  void OnObjectMoved();
  void OnObjectSelected(const TShdTrackerField* aSelected);
  // The first tracker selected in the 3D view (none without one): the table follows it after a move and a change
  // of the name filter.
  std::function<const TShdTrackerField*()> SelectedInView;
  // The 3D view draws the trackers' colours again.
  std::function<void()> ColoursChanged;
  // OK kept a change of the settings (the editor marks its scene modified).
  std::function<void()> SettingsChanged;

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;
  void done(int aResult) override;

 private:
  // The mode, the reference values, the colours and the check, then the bound values shown.
  void Refresh();
  const TBacktrackingRow* ReferenceRow();
  void OnItemClicked(QTreeWidgetItem* aItem, int aColumn);
  // The row of aSelected selected and made the reference (none selected without it).
  void SelectTracker(const TShdTrackerField* aSelected);
  bool TrackersChanged() const;
  void UpdateVisibility();
  void UpdateColours();
  void OnExport();
  QString CellText(const TBacktrackingRow& aRow, int aColumn) const;
  QString FilterText() const;

  TShdScene& fScene;
  TPlanCapteurs* fPlane = nullptr;
  const TWholeCopy<TPlanCapteurs>* fPlaneCopy = nullptr;
  std::vector<TBacktrackingRow> fRows;
  bool fAutoBT = false;
  bool fIsPitchDiff = false;
  int fNHighGCR = 0;
  bool fChanged = false;
  bool fInRefresh = false;
  bool fFillTreeNeeded = false;
  // The tracker fields the table was made of.
  std::string fTrackersStr;
  tErrorRec fCheck;

  QCheckBox* fBTCheck = nullptr;
  QCheckBox* fAutoCheck = nullptr;
  QLabel* fModeLabel = nullptr;
  QWidget* fParamsBox = nullptr;
  QWidget* fFilterBox = nullptr;
  QLineEdit *fPitch = nullptr, *fWidth = nullptr, *fLeftBand = nullptr, *fRightBand = nullptr;
  QLabel *fLeftBandLabel = nullptr, *fRightBandLabel = nullptr;
  QLabel* fGCR = nullptr;
  QLabel* fWarning = nullptr;
  QLineEdit* fFilter = nullptr;
  QTreeWidget* fTree = nullptr;
  QWidget* fExportBtn = nullptr;
};

}  // namespace tarvik::ui
