#pragma once
// Simulation variables chosen in a combo box (the X and Y values and the weight of a special graph): the offered
// variables of a list under their headings, each heading a caption-only entry (viNone) above its variables, shown
// disabled. Bound with tcoNoNilObject, a heading selected by the program stands for the first variable under it,
// and reading a choice never gives a heading; the positions follow the entries removed afterwards (TComboBoxAdaptor keeps the map).
#include <vector>

#include <QComboBox>
#include <QStandardItemModel>
#include <QString>

#include "simvars/var_ident.h"
#include "ui/framework/control_adaptor.h"
#include "ui/framework/result_var_rules.h"

namespace tarvik::ui {

inline void AddVarIdentEntries(TComboBoxAdaptor<TVarIdent>& bAdaptor, const std::vector<TResultVarGroup>& aGroups) {
  auto* combo = qobject_cast<QComboBox*>(bAdaptor.GetControl());
  for (const TResultVarGroup& g : aGroups) {
    bAdaptor.AddEntry(QString::fromStdString(g.Heading.Label), viNone);
    // A heading is no choice: the arrow keys and the list step over it (were it selectable, reading it back would
    // move the selection to the variable below at once, and the keys could never go up past it).
    if (auto* model = combo != nullptr ? qobject_cast<QStandardItemModel*>(combo->model()) : nullptr)
      if (QStandardItem* item = model->item(combo->count() - 1)) item->setEnabled(false);
    for (const TResultVarEntry& v : g.Vars)
      bAdaptor.AddEntry(QStringLiteral("   ") + QString::fromStdString(v.Label), v.Ident);
  }
}

}  // namespace tarvik::ui
