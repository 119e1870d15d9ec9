#pragma once
// The choice of one variant among the projects of the current system kind: the user's projects and the example
// projects, the current project first and open, the others opened one at a time (a project's variants are read
// when it opens). Only a variant can be chosen: OK is off on a project; Enter and a double click on a variant
// choose it. The dialog only chooses, nothing on disk changes.
//   OK      SelectedFile() holds the chosen variant's file name without its folder (MyProject.VC2), also for an
//           example project; SelectedPath() where it lies.
//   Cancel  (Escape, the close box) chooses nothing.
#include <string>
#include <vector>

#include "ui/framework/form_anc.h"
#include "util/tags/enum_codes.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace tarvik::ui {

inline constexpr int kVariantSelectionHelpTopic = 1000;

class TVCalculSelectionForm : public TFormAnc {
 public:
  // aFolders: the projects' folders by precedence (the user's, then the examples'); aCurrent: the current
  // project's file or one of its variant files; aForComparison: the texts of the comparison of two reports.
  TVCalculSelectionForm(QWidget* aParent, std::vector<std::string> aFolders, tSystemType aKind,
                        const std::string& aCurrent, bool aForComparison);

  std::string SelectedFile() const;
  // The callers read the chosen variant: a variant of an example project lies in another folder than the user's,
  // which the bare name cannot tell, so the dialog gives its whole path as well.
  const std::string& SelectedPath() const { return fSelected; }
  QTreeWidget* Tree() const { return fTree; }

 protected:
  int CanClose() override;
  bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

 private:
  void FillVariants(QTreeWidgetItem* aProject);
  void UpdateOk();

  std::vector<std::string> fFolders;
  tSystemType fKind;
  std::string fSelected;
  QTreeWidget* fTree = nullptr;
};

// The name the project dashboard and the window openers know it by.
using TVariantSelectionForm = TVCalculSelectionForm;

}  // namespace tarvik::ui
