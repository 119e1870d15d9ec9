#pragma once
// The groups one shading object belongs to: the scene's groups it is not in on the left, those it is in on the
// right, moved across with ">" and "<" (several at once, in their order). OK makes the object a member of the right
// list's groups only, as one undo step of the editor; Cancel changes no group (the editor still stores its undo
// step and flags the scene changed, as after any use of the dialog). Each group shows its picture by its icon
// name. The zones of fields are not groups here: an object's zones are neither shown nor changed.
#include <vector>

#include "ui/framework/form_anc.h"

class QLabel;
class QListWidget;

namespace tarvik {
class TSceneEditSession;
class TShdObject;
class TShdObjectGroup;
}  // namespace tarvik

namespace tarvik::ui {

class TShdGroupSelectionForm : public TFormAnc {
 public:
  TShdGroupSelectionForm(QWidget* aParent, TShdObject& bObject, TSceneEditSession& bSession);
  // What the 3D editor's objects tree runs.
  static int Run(QWidget* aParent, TShdObject& bObject, TSceneEditSession& bSession);
  // Told of every such dialog before it opens (tests drive it from there).
  static std::function<void(TShdGroupSelectionForm&)>& OnOpen();
  int Execute();

  QListWidget* Available() const { return fAvailable; }
  QListWidget* Chosen() const { return fChosen; }
  // The groups of a list, in its order.
  static std::vector<TShdObjectGroup*> GroupsOf(const QListWidget& aList);

 protected:
  void OnAccepted() override;
  void SetTextLanguage() override;

 private:
  void Move(QListWidget* aFrom, QListWidget* aTo);
  TShdObject& fObject;
  TSceneEditSession& fSession;
  QListWidget* fAvailable = nullptr;
  QListWidget* fChosen = nullptr;
  QLabel* fDetails = nullptr;
};

}  // namespace tarvik::ui
