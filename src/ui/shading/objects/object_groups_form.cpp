/*
 * Fills two lists from the scene's groups and the object's own links, lets items cross between
 * them, and hands the right list to the edit session on acceptance. The list items are the only
 * working state: each carries its group's address, so moving one changes neither the object nor
 * the group. The object, the session and the groups are not owned here and must outlive the
 * dialog.
 */
#include "ui/shading/objects/object_groups_form.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "shading/editing/scene_edit_session.h"
#include "shading/lists/shd_object_group.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/button_row.h"
#include "ui/framework/ui_text.h"
#include "ui/shading/editor/shd_object_icons.h"

namespace tarvik::ui {

namespace {

// The group's name with its picture (by its icon name, none for a name without one), carrying the group.
void AddGroupItem(QListWidget* aList, TShdObjectGroup* aGroup) {
  // Given the list as parent, the item is appended at its end and belongs to it.
  auto* it = new QListWidgetItem(QString::fromStdString(aGroup->Comment), aList);
  if (const std::string icon = aGroup->GetIconName(); HasShdObjectIcon(icon)) it->setIcon(ShdObjectIcon(icon));
  // The address is stored as a plain integer, so GroupsOf must read it back as quintptr and cast
  // it to this same pointer type.
  it->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(aGroup)));
}

QListWidget* GroupList(QWidget* aParent, const char* aName) {
  auto* l = new QListWidget(aParent);
  l->setObjectName(QString::fromLatin1(aName));
  l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return l;
}

}  // namespace

std::function<void(TShdGroupSelectionForm&)>& TShdGroupSelectionForm::OnOpen() {
  // Empty until someone assigns to the returned reference, and shared by all dialogs of this
  // class.
  static std::function<void(TShdGroupSelectionForm&)> hook;
  return hook;
}

TShdGroupSelectionForm::TShdGroupSelectionForm(QWidget* aParent, TShdObject& bObject, TSceneEditSession& bSession)
    : TFormAnc(aParent, QStringLiteral("ShdGroupSelectionForm")), fObject(bObject), fSession(bSession) {
  setObjectName(QStringLiteral("ShdGroupSelectionForm"));
  SetCaption(this, "ObjectSelection");
  // The widgets and layouts all end up under a Qt parent, which deletes them with the dialog.
  auto* v = new QVBoxLayout(this);
  fDetails = new QLabel(this);
  fDetails->setObjectName(QStringLiteral("DetailsLabel"));
  fDetails->setWordWrap(true);
  v->addWidget(fDetails);
  auto* g = new QGridLayout;
  auto* availBox = new QGroupBox(this);
  availBox->setObjectName(QStringLiteral("AvailGroupsBox"));
  SetCaption(availBox, "ShdAvailableGroups");
  auto* av = new QVBoxLayout(availBox);
  fAvailable = GroupList(availBox, "AvailableGroupsListView");
  av->addWidget(fAvailable);
  auto* chosenBox = new QGroupBox(this);
  chosenBox->setObjectName(QStringLiteral("ObjGroupsBox"));
  SetCaption(chosenBox, "ShdObjectGroups");
  auto* cv = new QVBoxLayout(chosenBox);
  fChosen = GroupList(chosenBox, "SelectedGroupsListView");
  cv->addWidget(fChosen);
  auto* buttons = new QVBoxLayout;
  auto* add = new QPushButton(QStringLiteral(">"), this);
  add->setObjectName(QStringLiteral("AddGroupBtn"));
  auto* remove = new QPushButton(QStringLiteral("<"), this);
  remove->setObjectName(QStringLiteral("RemoveGroupBtn"));
  buttons->addStretch();
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  g->addWidget(availBox, 0, 0);
  g->addLayout(buttons, 0, 1);
  g->addWidget(chosenBox, 0, 2);
  v->addLayout(g, 1);
  // OK takes the chosen groups into the object: it reads "Validate", capitalised because the text file holds the
  // key in lower case ("validate"), as a button never shows.
  AddButtonRow(v)->SetOKKey({"Validate", toCapital});
  connect(add, &QPushButton::clicked, this, [this] { Move(fAvailable, fChosen); });
  connect(remove, &QPushButton::clicked, this, [this] { Move(fChosen, fAvailable); });

  // The scene's groups the object is not in, then those it is in (its zones left out), each in its list's order.
  const std::vector<TShdObjectGroupLink*>& mine = fObject.Groupes;
  // The cast to the link base makes the pointers comparable with the object's links, which are
  // held by that type.
  for (const auto& grp : fSession.Scene.Groups)
    if (std::find(mine.begin(), mine.end(), static_cast<TShdObjectGroupLink*>(grp.get())) == mine.end())
      AddGroupItem(fAvailable, grp.get());
  for (TShdObjectGroupLink* l : mine)
    if (auto* grp = dynamic_cast<TShdObjectGroup*>(l); grp != nullptr && grp->ObjPVType != pvShdFieldZone)
      AddGroupItem(fChosen, grp);
  resize(520, 360);
}

int TShdGroupSelectionForm::Run(QWidget* aParent, TShdObject& bObject, TSceneEditSession& bSession) {
  TShdGroupSelectionForm dlg(aParent, bObject, bSession);
  return dlg.Execute();
}

int TShdGroupSelectionForm::Execute() {
  // Tested first, as calling an empty std::function throws.
  if (OnOpen()) OnOpen()(*this);
  return TFormAnc::Execute();
}

std::vector<TShdObjectGroup*> TShdGroupSelectionForm::GroupsOf(const QListWidget& aList) {
  std::vector<TShdObjectGroup*> r;
  for (int i = 0; i < aList.count(); ++i)
    r.push_back(reinterpret_cast<TShdObjectGroup*>(aList.item(i)->data(Qt::UserRole).value<quintptr>()));
  return r;
}

void TShdGroupSelectionForm::Move(QListWidget* aFrom, QListWidget* aTo) {
  // In the order of the list they leave, whatever order they were picked in.
  for (int i = 0; i < aFrom->count();) {
    QListWidgetItem* it = aFrom->item(i);
    if (!it->isSelected()) {
      ++i;
      continue;
    }
    // The index stays put, since the next item slides into the freed place. With A and C picked
    // out of A, B, C: A goes at 0, B is passed at 0, C goes at 1. takeItem gives up ownership and
    // addItem takes it over.
    aTo->addItem(aFrom->takeItem(i));
    // It arrives unselected, so the opposite button moves only what is picked there afterwards.
    it->setSelected(false);
  }
}

// Passes the whole right list, not the changes made to it, so groups left untouched there must be
// included too.
void TShdGroupSelectionForm::OnAccepted() { fSession.SetObjectGroups(fObject, GroupsOf(*fChosen)); }

void TShdGroupSelectionForm::SetTextLanguage() {
  TFormAnc::SetTextLanguage();
  // Put together here because the sentence ends with the object's own name, which no text key can
  // hold.
  fDetails->setText(UiText("ManageGroupsDetails", toCapital) + QStringLiteral(" \"") +
                    QString::fromStdString(fObject.Comment) + QStringLiteral("\""));
}

}  // namespace tarvik::ui
