#pragma once
// The grid inverter dialog's "Sizes and technology" page: dimensions and weight, the technology remarks (a remark
// naming a bipolar input makes the input bipolar), and the old behaviour choices at the power and voltage limits
// and the operating mode.
#include "ui/components/inverter/grid_inverter_page.h"

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace tarvik::ui {

inline constexpr int kInvSizesWidthId = 401;
inline constexpr int kInvSizesDepthId = 402;
inline constexpr int kInvSizesHeightId = 403;
inline constexpr int kInvSizesWeightId = 404;
inline constexpr int kInvSizesCompPMaxId = 414;  // 414 to 416
inline constexpr int kInvSizesCompVMaxId = 417;  // 417, 418
inline constexpr int kInvSizesModeOperId = 419;  // 419, 420

inline constexpr int kInvSizesHelp = 435;
inline constexpr int kInvCompPMaxHelp = 421;
inline constexpr int kInvCompVMaxHelp = 422;

class TGridInverterSizesPage : public TGridInverterPage {
 public:
  explicit TGridInverterSizesPage(TGridInverterForm& aForm);

  QString Caption() const override;
  void DefVar() override;
  void StoreVar() override;
  void SetTextLanguage() override;
  int HelpTopic() const override { return kInvSizesHelp; }

  QPlainTextEdit* Remarks() const { return fRemarks; }

 private:
  // The user's remarks into the inverter (the bipolar input follows them).
  void OnChangeRemarks();
  // The inverter's remarks into the editor, without taking them as an edit.
  void ShowRemarks();

  QPlainTextEdit* fRemarks = nullptr;
};

}  // namespace tarvik::ui
