#pragma once
// The small dialog of the conversion of the selected fixed tables into trackers: the kind of tracker, where its
// axis lies on a table, the tracking limits of that kind (rotation, tilt or azimuth), for a vertical axis common to
// the scene its position, and whether each tracker takes the axis closest to its table's; the arrows beside an angle
// step it by a degree within its bounds. OK writes the choice
// into the template tracker the editor converts the tables from (its tracking plane's kind and limits, its axis);
// nothing else. A minimum above its maximum keeps the dialog open on a message.
#include <functional>

#include "ui/framework/form_anc.h"
#include "util/tags/enum_codes.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace tarvik {
class TShdTrackerField;
}

namespace tarvik::ui {

inline constexpr int kConvMinTiltId = 101;
inline constexpr int kConvMaxTiltId = 102;
inline constexpr int kConvMinAzimId = 201;
inline constexpr int kConvMaxAzimId = 202;
inline constexpr int kConvMinPhiId = 301;
inline constexpr int kConvMaxPhiId = 302;
inline constexpr int kConvAxisPosXId = 401;
inline constexpr int kConvAxisPosYId = 402;
inline constexpr int kConvClosestAxisId = 501;

class TConvertToTrackerForm : public TFormAnc {
 public:
  explicit TConvertToTrackerForm(QWidget* aParent);
  // On the template tracker: mrOk (the template written) or mrCancel.
  int Execute(TShdTrackerField& bTemplate);
  // What the 3D editor's conversion runs.
  static int Run(QWidget* aParent, TShdTrackerField& bTemplate, bool& bClosestAxis);
  static std::function<void(TConvertToTrackerForm&)>& OnOpen();

  TFieldType Kind() const;
  bool SelectClosestAxis() const { return fSelectClosestAxis; }

 protected:
  void OnExecute() override;
  void SetTextLanguage() override;
  int CanClose() override;
  void OnAccepted() override;

 private:
  // The rows and bindings of the chosen kind.
  void Layout();
  bool CommonAxisInScene() const;
  void StepRow(int aRow, int aSteps);

  TShdTrackerField* fParamTracker = nullptr;
  double fMinTilt = 0.0;
  double fMaxTilt = 1.3962632;
  double fMinAzim = -2.0943948;
  double fMaxAzim = 2.0943948;
  double fMinPhi = -1.5707961;
  double fMaxPhi = 1.5707961;
  double fAxisPosX = 0.0, fAxisPosY = 0.0;
  bool fSelectClosestAxis = false;

  QComboBox* fConvertTo = nullptr;
  QComboBox* fAxisType = nullptr;
  QComboBox* fAxisPosition = nullptr;
  QGroupBox* fParams = nullptr;
  QLineEdit* fP[4] = {};
  QToolButton* fUp[4] = {};
  QToolButton* fDown[4] = {};
  QCheckBox* fClosestAxis = nullptr;
};

}  // namespace tarvik::ui
