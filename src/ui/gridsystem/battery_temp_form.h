#pragma once
// The twelve monthly operating temperatures of a stand-alone system's battery pack (°C, -30 .. 50), edited on the
// system itself; the calling dialog keeps the copy that its own Cancel gives back.
//   OK      keeps them; a changed month marks the system modified (its other modification flags stay).
//   Cancel  (Escape, the close box) gives back the twelve values as they were at opening, a month already read
//           back included: a Cancel that kept some of the months typed would leave a half-made edit behind.
//   Help    the battery's topic.
#include "ui/framework/form_anc.h"

namespace tarvik {
class TSysteme;
}

namespace tarvik::ui {

inline constexpr int kBattTempHelpTopic = 680;
// Month m (1..12) is bound under kBattTempMonthId + m.
inline constexpr int kBattTempMonthId = 100;

class TSystemeBattTempForm : public TFormAnc {
 public:
  TSystemeBattTempForm(QWidget* aParent, TSysteme& bSystem);
  static int Execute(QWidget* aParent, TSysteme& bSystem);
  using TFormAnc::Execute;

 protected:
  void OnExecute() override;
  int CanClose() override;

 private:
  TSysteme& fSys;
};

}  // namespace tarvik::ui
