#pragma once
// Pieces the needs' dialogs build alike: the comment row and the window's title, the pale blue panel of their message lines, the group of a model's load
// and save buttons, an edit as wide as the numbers it holds, the group of an operator acting on all values, and
// the arrow keys over a table of edits.
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "base/objects/obj_pv.h"
#include "base/objects/obj_pv_types.h"
#include "ui/components/common/component_texts.h"
#include "ui/framework/form_anc.h"
#include "ui/framework/object_choice_form.h"
#include "ui/framework/transfer_control.h"
#include "ui/framework/transfer_controller.h"
#include "ui/framework/ui_text.h"
#include "ui/userneeds/user_needs_rules.h"

namespace tarvik::ui {

// The Load button's choice of a saved needs model: where none is saved yet, the user is told where they would be
// and how one is made (Tell: caption, text), rather than shown a list with nothing to choose.
inline int ChooseSavedNeedsModel(QWidget* aOwner, std::unique_ptr<TObjPV>& bObj,
                                 const std::function<void(const QString&, const QString&)>& aTell) {
  const std::string folder = ObjPVTypeDir(pvLoad);
  if (!NeedsModelsSavedIn(folder)) {
    if (aTell) aTell(UiText("Information", toCapital), UiText("UiNoNeedsModelSavedXX").replace(QStringLiteral("{1}"), QString::fromStdString(folder)));
    return mrCancel;
  }
  int no = 0;
  return ChoixObjetPV(aOwner, pvLoad, 25, no, bObj);
}

// The row of the needs' comment, above the pages: its caption and the edit (named "comment"), which the row gives.
inline QLineEdit* NeedsCommentRow(TFormAnc& bForm, QBoxLayout* aInto) {
  auto* row = new QHBoxLayout;
  auto* caption = new QLabel(&bForm);
  auto* edit = new QLineEdit(&bForm);
  edit->setObjectName(QStringLiteral("comment"));
  caption->setBuddy(edit);
  bForm.SetCaption(caption, "Comment_Descr");
  row->addWidget(caption);
  row->addWidget(edit, 1);
  aInto->addLayout(row);
  return edit;
}

// The window's title of a needs' dialog: its own caption, then for the needs of a variant (aVariantComment not
// null) the variant's comment in quotes after aSeparator.
inline QString NeedsWindowTitle(const char* aKey, const QString& aSeparator, const std::string* aVariantComment) {
  QString caption = UiText(aKey);
  if (aVariantComment != nullptr)
    caption += aSeparator + UiText("Variant", toCapital) + QStringLiteral(" \"") +
               QString::fromStdString(*aVariantComment) + QLatin1Char('"');
  return caption;
}

// The arrow keys over a table of bound edits, the edit of row r (0-based) and column k at aFirst + k x aColStep + r:
// up and down within a column, left and right across the columns.
inline void NeedsArrowGrid(TTransferController& bController, int aFirst, int aRows, int aCols, int aColStep) {
  for (int k = 0; k < aCols; ++k)
    for (int r = 0; r < aRows; ++r) {
      const int id = aFirst + k * aColStep + r;
      TTransferControl* c = bController.GetTransferControl(id);
      if (c == nullptr) continue;
      if (r > 0) c->ArrUpID = id - 1;
      if (r + 1 < aRows) c->ArrDownID = id + 1;
      if (k > 0) c->ArrLeftID = id - aColStep;
      if (k + 1 < aCols) c->ArrRightID = id + aColStep;
    }
}

// A panel named aName holding word-wrapped labels (each made and named as given), one under the other.
inline QWidget* NeedsMessagePanel(QWidget* aParent, const char* aName,
                                  std::initializer_list<std::pair<QLabel**, const char*>> aLabels) {
  auto* panel = new QWidget(aParent);
  panel->setObjectName(QLatin1String(aName));
  panel->setStyleSheet(QLatin1Char('#') + QLatin1String(aName) + QStringLiteral(" { ") +
                       QLatin1String(kComponentWarningPanelStyle) + QStringLiteral(" }"));
  auto* v = new QVBoxLayout(panel);
  for (const auto& [label, name] : aLabels) {
    *label = new QLabel(panel);
    (*label)->setObjectName(QLatin1String(name));
    (*label)->setWordWrap(true);
    v->addWidget(*label);
  }
  return panel;
}

// The model group (named aGroupName) with its load button "LoadBtn" and, when bSave is given, its save button
// "SaveButton".
inline QGroupBox* NeedsModelGroup(QWidget* aParent, const char* aGroupName, QPushButton*& bLoad, QPushButton** bSave) {
  auto* group = new QGroupBox(aParent);
  group->setObjectName(QLatin1String(aGroupName));
  auto* h = new QHBoxLayout(group);
  bLoad = new QPushButton(group);
  bLoad->setObjectName(QStringLiteral("LoadBtn"));
  h->addWidget(bLoad);
  if (bSave != nullptr) {
    *bSave = new QPushButton(group);
    (*bSave)->setObjectName(QStringLiteral("SaveButton"));
    h->addWidget(*bSave);
  }
  return group;
}

// An edit named aName, as wide as aWidth (a sample of the widest entry).
inline QLineEdit* NeedsNumberEdit(QWidget* aParent, const QString& aName, const char* aWidth) {
  auto* e = new QLineEdit(aParent);
  e->setObjectName(aName);
  e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QLatin1String(aWidth)));
  return e;
}

// The names of an operator group's controls: its four kinds, the value's label, edit and unit, the button.
struct TNeedsOperatorNames {
  std::array<QString, 5> Opers;
  QString Label, Edit, Unit, WorkOut;
};

// The names built from aPrefix ("monthIdentical", "monthOperValue", "monthWorkOut"); the value's label and unit
// are left unnamed.
inline TNeedsOperatorNames NeedsOperatorNamesOf(const char* aPrefix) {
  const QString prefix = QLatin1String(aPrefix);
  return {{QString(), prefix + QStringLiteral("Identical"), prefix + QStringLiteral("Add"),
           prefix + QStringLiteral("Multiply"), prefix + QStringLiteral("Renormalise")},
          QString(), prefix + QStringLiteral("OperValue"), QString(), prefix + QStringLiteral("WorkOut")};
}

// The group of an operator acting on all values: its four kinds (identical, add, multiply, renormalise, at 1..4),
// the value with its label and unit, and the button that applies it, under aNames.
inline QGroupBox* NeedsOperatorGroup(QWidget* aParent, const TNeedsOperatorNames& aNames,
                                     std::array<QRadioButton*, 5>& bOpers, QLabel*& bLabel, QLineEdit*& bEdit,
                                     QLabel*& bUnit, QPushButton*& bWorkOut) {
  auto* group = new QGroupBox(aParent);
  auto* grid = new QGridLayout(group);
  for (size_t o = 1; o <= 4; ++o) {
    bOpers[o] = new QRadioButton(group);
    bOpers[o]->setObjectName(aNames.Opers[o]);
    grid->addWidget(bOpers[o], static_cast<int>(o - 1) / 2, static_cast<int>(o - 1) % 2);
  }
  bLabel = new QLabel(group);
  bLabel->setObjectName(aNames.Label);
  bEdit = NeedsNumberEdit(group, aNames.Edit, "0000000000");
  bLabel->setBuddy(bEdit);
  bUnit = new QLabel(group);
  bUnit->setObjectName(aNames.Unit);
  bWorkOut = new QPushButton(group);
  bWorkOut->setObjectName(aNames.WorkOut);
  grid->addWidget(bLabel, 2, 0);
  grid->addWidget(bEdit, 2, 1);
  grid->addWidget(bUnit, 2, 2);
  grid->addWidget(bWorkOut, 3, 0, 1, 3);
  return group;
}

inline QGroupBox* NeedsOperatorGroup(QWidget* aParent, const char* aPrefix, std::array<QRadioButton*, 5>& bOpers,
                                     QLabel*& bLabel, QLineEdit*& bEdit, QLabel*& bUnit, QPushButton*& bWorkOut) {
  return NeedsOperatorGroup(aParent, NeedsOperatorNamesOf(aPrefix), bOpers, bLabel, bEdit, bUnit, bWorkOut);
}

inline void NeedsOperatorTexts(QGroupBox* aGroup, const std::array<QRadioButton*, 5>& aOpers, QPushButton* aWorkOut) {
  aGroup->setTitle(UiText("OperatorActingAllValues"));
  aOpers[1]->setText(UiText("Identical_plur", toCapital));
  aOpers[2]->setText(UiText("Add"));
  aOpers[3]->setText(UiText("Multiply"));
  aOpers[4]->setText(UiText("RenormalizeToSum"));
  aWorkOut->setText(UiText("WorkOut"));
}

}  // namespace tarvik::ui
