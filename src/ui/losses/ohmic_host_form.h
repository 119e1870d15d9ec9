#pragma once
// A dialog that holds the ohmic losses page on its own, on the sub-array ShowSubArray chose (the first at opening):
// what opens the page until the detailed losses dialog takes it among its pages. OK keeps what was typed (the
// dialog stays open on a wrong entry); Cancel, Escape and the close box give back every value the page changed,
// the detailed wiring and the other sub-arrays' values given by "apply to all" included.
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/framework/form_anc.h"

class QPushButton;

namespace tarvik {
class TMainArray;
class TSubArray;
}  // namespace tarvik

namespace tarvik::ui {

class TOhmicPage;

class TOhmicHostForm : public TFormAnc {
 public:
  TOhmicHostForm(QWidget* aParent, TMainArray& bArray);
  ~TOhmicHostForm() override;
  TOhmicPage* Page() const { return fPage; }
  QPushButton* CopyToAllButton() const { return fCopyToAll; }
  // The sub-array (from 1) whose DC values the page shows and edits; the page shows it at once.
  void ShowSubArray(int32_t aNo);

 protected:
  void OnExecute() override;
  // The transformer's name and list are texts of the page's own making: made again in the new language.
  void SetTextLanguage() override;
  void RevertModel() override;

 private:
  TMainArray& fArray;
  TOhmicPage* fPage = nullptr;
  QPushButton* fCopyToAll = nullptr;
  int32_t fShown = 1;
};

}  // namespace tarvik::ui
