#pragma once
// The page of the PV-field dialogs on which the field is divided into rectangles of module strings (for the
// electrical effect of shades on strings): whether a partition is defined, its counts or its rectangle's sizes,
// how far the scene's tables are partitioned, and the partition given to other fields of the scene.
//
// Its host (a field dialog) builds it, binds it after its own controls, calls WriteDefModules first and Show last
// in its refresh (Show only while the page is on screen), OnChanged in its reaction to a read-back, and refreshes
// after Apply. Apply changes the other fields of the scene at once: the host's Cancel does not give them back.
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace tarvik {
class TShdField;
class TShdScene;
}  // namespace tarvik

namespace tarvik::ui {

class TFormAnc;
class TTransferController;

inline constexpr int kPartitionHelpTopic = 506;
inline constexpr int kPartDefineId = 141;
inline constexpr int kPartNYId = 142;
inline constexpr int kPartNXId = 143;
inline constexpr int kPartHeightId = 144;
inline constexpr int kPartLengthId = 145;
inline constexpr int kPartCancelAllId = 151;
inline constexpr int kPartSelectedId = 152;
inline constexpr int kPartSameSizeId = 153;
inline constexpr int kPartAllId = 154;

class TPartitionPage {
 public:
  // aPolygon: the explanation adds how a polygon's strings are counted.
  TPartitionPage(TFormAnc& aHost, bool aPolygon = false);
  QWidget* Page() const { return fPage; }

  // Bindings 141 to 154 on the field, and the page's own values from its partition: a field without one is given
  // one rectangle each way (the size of its first table), shown disabled until "Define partition" is ticked.
  void Bind(TShdField& bField);
  void SetTexts();
  // The tracker dialog's row labels by its module-axis mode: aYAlongLength, the trackers' length runs along Y (the
  // rectangles counted in length and width), else along X (in height and length).
  void SetAxisLabels(bool aYAlongLength);
  // The tick becomes the field's partition mode: the first step of each of the host's refreshes.
  void WriteDefModules();
  // The page's refresh while it shows: enabling, the scene's state, the counts, the checks, the advice.
  void Show(TShdScene* aScene);
  // After a read-back: a count sets the rectangle's size, a size the count.
  void OnChanged();
  // The partition given as the chosen mode says (nothing in mode 0 or without a scene).
  void Apply(TShdScene* aScene);
  // Told after Apply (the host refreshes).
  std::function<void()> OnApplied;

  bool DefStrModDlg = false;
  double NStrModYDlg = 1.0;
  double NStrModXDlg = 1.0;
  int PartitionMode = 0;

 private:
  TFormAnc& fHost;
  bool fPolygon = false;
  TShdField* fField = nullptr;
  QWidget* fPage = nullptr;
  QLabel* fTitle = nullptr;
  QLabel* fInfo = nullptr;
  QCheckBox* fDefine = nullptr;
  QGroupBox* fCountsBox = nullptr;
  QLineEdit* fNY = nullptr;
  QLineEdit* fNX = nullptr;
  QToolButton* fNYUp = nullptr;
  QToolButton* fNYDown = nullptr;
  QToolButton* fNXUp = nullptr;
  QToolButton* fNXDown = nullptr;
  QGroupBox* fSizesBox = nullptr;
  QLineEdit* fHeight = nullptr;
  QLineEdit* fLength = nullptr;
  QLabel* fModulesInRect = nullptr;
  QGroupBox* fApplyBox = nullptr;
  QLabel* fState = nullptr;
  QRadioButton* fCancelAll = nullptr;
  QRadioButton* fSelected = nullptr;
  QRadioButton* fSameSize = nullptr;
  QRadioButton* fAll = nullptr;
  QCheckBox* fSelectedState = nullptr;
  QCheckBox* fSameSizeState = nullptr;
  QCheckBox* fAllState = nullptr;
  QPushButton* fApply = nullptr;
  QWidget* fWarningPanel = nullptr;
  QLabel* fWarning = nullptr;
  QLabel* fAdvice = nullptr;
};

}  // namespace tarvik::ui
