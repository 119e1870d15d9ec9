#pragma once
// The partial system of a scene of trackers: the tracker, or one table of it, that stands for all trackers when
// the diffuse shading factors are computed, so that the computation needs not every tracker. Automatic, all
// trackers, the most central tracker, or one the user picks in the list (or selects in the 3D view). While the
// window shows, the 3D view colours the representative tracker (dark green) and those that can shade it (orange).
//
// A free window of the 3D editor, kept and shown again. OK stores the choice in the scene (the central tracker as
// "central", found again each time) and drops the factor tables when it changed; Cancel and the close box leave the
// scene's choice as it was. Either way the trackers get their own colours back.
#include <functional>
#include <string>
#include <vector>

#include "ui/framework/form_anc.h"
#include "ui/shading/dialogs/partial_system_rules.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik {
class TShdScene;
class TShdTrackerField;
}  // namespace tarvik

namespace tarvik::ui {

inline constexpr int kPartialSystemHelpTopic = 514;
inline constexpr int kPartialModeId = 101;  // the four radio buttons, 101 to 104
inline constexpr int kPartialSubFieldId = 105;

class TPartialSystemForm : public TFormAnc {
 public:
  TPartialSystemForm(QWidget* aParent, TShdScene& bScene);
  ~TPartialSystemForm() override;

  // Shows the window over the editor (not modal): the scene's choice read again, the list made again when the
  // trackers changed.
  void ShowWindow();
  // The editor's events: a move or turn of objects ended; the selection changed (the first tracker selected in the
  // 3D view, or none).
  void OnObjectMoved();
  void OnObjectSelected(TShdTrackerField* aSelected);
  // The 3D view draws the trackers' colours again.
  std::function<void()> ColoursChanged;

  const TPartialSystemPick& Pick() const { return fPick; }
  const std::vector<int>& Masking() const { return fMasking; }
  QTreeWidget* Tree() const { return fTree; }
  QComboBox* SubFieldCombo() const { return fSubField; }
  // The list's text as Export puts it on the clipboard (the visible rows).
  QString ExportText() const;

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void done(int aResult) override;

 private:
  // The masks and colours of the choice, the controls' states, then the bound values shown.
  void Refresh();
  void FillTree();
  bool TrackersChanged() const;
  void SetCentralTracker();
  void UpdateVisibility();
  void OnItemClicked(QTreeWidgetItem* aItem, int aColumn);
  QTreeWidgetItem* RefItem() const;
  bool TrackerMode() const;

  TShdScene& fScene;
  TPartialSystemPick fPick;
  int fMode = 0;  // fPick.Mode, as the radio buttons' binding holds it
  std::vector<int> fMasking;
  std::string fTrackersStr;
  bool fFillTreeNeeded = false;
  bool fInRefresh = false;

  QRadioButton* fRadios[4] = {};
  QComboBox* fSubField = nullptr;
  QLabel* fWarning = nullptr;
  QWidget* fFilterBox = nullptr;
  QLineEdit* fFilter = nullptr;
  QTreeWidget* fTree = nullptr;
  QWidget* fExportBtn = nullptr;
};

}  // namespace tarvik::ui
