#pragma once
// The variables whose hourly values a run of the variant keeps (the others are kept per month only): what the
// daily plots in hourly values and the hourly tables read afterwards. A tree of the variant's variables under
// their headings, the chosen ones listed beside it; tools to tick all or none, to open or close the headings, to
// take the defaults of the system kind again, and to save or load the choice as a template.
//   OK      sets the variant's hourly variables to those ticked (the variant is flagged edited when any
//           accumulation changed); on the ticks as they opened it changes nothing.
//   Cancel  (Escape, the close box) leaves the variant as it was, whatever was ticked; a template saved meanwhile
//           stays written.
#include "simvars/var_ident.h"
#include "ui/framework/form_anc.h"

class QAction;
class QLabel;
class QListWidget;
class QTreeWidget;

namespace tarvik {
class TVCalcul;
}  // namespace tarvik

namespace tarvik::ui {

class TResultVarSelector;

inline constexpr int kHourlyValuesHelpTopic = 55;

class THourlyValuesForm : public TFormAnc {
 public:
  THourlyValuesForm(QWidget* aParent, TVCalcul& bVariant);

  TResultVarSelector& Selector() const { return *fSelector; }
  QTreeWidget* Tree() const { return fTree; }
  QListWidget* Chosen() const { return fList; }
  QAction* Action(const char* aName) const;

 protected:
  void OnExecute() override;
  int CanClose() override;
  void SetTextLanguage() override;

 private:
  TVCalcul& fVariant;
  QTreeWidget* fTree = nullptr;
  QListWidget* fList = nullptr;
  QLabel* fCount = nullptr;
  TResultVarSelector* fSelector = nullptr;
  // The variant's hourly variables at opening.
  TVarIdentSet fAtOpening;
};

}  // namespace tarvik::ui
