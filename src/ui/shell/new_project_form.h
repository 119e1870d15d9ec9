#pragma once
// The kind of system a new project is for (File, New project; New in the project chooser): grid-connected, DC grid,
// stand-alone or pumping, one radio button each, the preferences' last kind chosen at opening. OK keeps the kind
// chosen (Kind()) and makes it the preferences' last kind, for the chooser and the next new project; Cancel,
// Escape and the close box make no project and leave the preferences as they were.
#include <array>

#include "ui/framework/form_anc.h"
#include "util/tags/enum_codes.h"

class QLabel;
class QRadioButton;

namespace tarvik::ui {

inline constexpr int kNewProjectHelpTopic = 4310;
inline constexpr int kNewProjectKindId = 1;  // the first of four: one id a kind

class TNewProjectForm : public TFormAnc {
 public:
  // aKind: the kind chosen at opening (a kind no project is made for: grid-connected).
  TNewProjectForm(QWidget* aParent, tSystemType aKind);
  tSystemType Kind() const { return fKind; }
  QRadioButton* KindButton(tSystemType aKind) const;

 protected:
  void OnExecute() override;

 private:
  tSystemType fKind;
  std::array<QRadioButton*, 4> fButtons{};
  QLabel* fNote = nullptr;
};

// Asks for the kind of a new project over aParent, starting from the preferences' last kind; false when the user
// cancels. bKind receives the kind chosen.
bool AskNewProjectKind(QWidget* aParent, tSystemType& bKind);

}  // namespace tarvik::ui
