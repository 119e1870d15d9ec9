// The editor run on a building alone (the building editor): its File menu offers the building's commands, a
// collection read brings in only its elementary objects, a building read brings in its parts, a new scene empties
// the building, and only a save that went through marks the building as its file's image.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <map>
#include <set>
#include <vector>

#include "shading/view/view_helpers.h"
#include "base/objects/obj_pv.h"
#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/objects/shd_field.h"
#include "shading/scene/shd_composed_object.h"
#include "shading/view/scene_nodes.h"
#include "ui/framework/form_anc.h"
#include "ui/shading/editor/building_commands_editor.h"
#include "ui/shading/editor/perspective_form.h"
#include "ui/shading/editor/perspective_options.h"
#include "ui/shading/editor/tool_dialogs_editor.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

std::unique_ptr<TShdElemObject> Box(const char* aName) {
  auto b = std::make_unique<TShdElemObject>();
  b->SetKind(oeParallelepipede);
  b->SetLength(4);
  b->SetWidth(3);
  b->SetHeight(2);
  b->Comment = aName;
  return b;
}

struct BuildingEditor : ::testing::Test {
  TShdBuildingObject Building;
  std::unique_ptr<TPerspectiveForm> Form;
  TBuildingEditorCommands* Commands = nullptr;

  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Building.AddElem(Box("Walls"));
    TPerspectiveForm::CameraTransitionMs() = 0;
    Form = std::make_unique<TPerspectiveForm>(nullptr, QStringLiteral("BuildingObject"));
    Form->PrepareObject(Building, PerspectiveOptionsAll);
    Form->resize(1280, 720);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Form));
    Commands = TBuildingEditorCommands::Of(*Form);
    ASSERT_NE(Commands, nullptr);
  }
  void TearDown() override {
    Form->reject();
    Form.reset();
  }
  std::set<int> CreationNumbers() const {
    std::set<int> n;
    for (const auto& o : Building.ListeObjetsElem->Items()) n.insert(o->NoObjCreated);
    return n;
  }
};

// View > "setup observer position" opens the building editor's observer panel as on a scene. What works on a scene
// only (the object selection's table, a bifacial ground, a field) stays disabled; an elementary part is offered.
TEST_F(BuildingEditor, ObserverPanelAndNoCommandOfAScene) {
  // Every kind has its dialog here, as in the program; the dialogs registered before come back after.
  const std::vector<tObjPVType> kinds = {pvShdElemObject, pvShdBifacialGround, pvShdArrayTable};
  std::vector<TPerspectiveForm::TPropertyDialog> before;
  for (tObjPVType k : kinds) {
    const TPerspectiveForm::TPropertyDialog* d = TPerspectiveForm::PropertyDialogFor(k);
    before.push_back(d != nullptr ? *d : TPerspectiveForm::TPropertyDialog{});
    TPerspectiveForm::RegisterPropertyDialog(k, [](QWidget*, TShdObject&) { return int(mrCancel); });
  }
  const bool selection = EditorToolDialogAvailable(tEditorToolDialog::ObjectSelection);
  if (!selection) RegisterEditorToolDialog(tEditorToolDialog::ObjectSelection, [](TPerspectiveForm&) { return nullptr; });
  Form->UpdateUI();
  const std::map<std::string, bool> enabled = {{"AdvancedSelectionAction", Form->Action("AdvancedSelectionAction")->isEnabled()},
                                               {"CreateBiFacialGroundAction", Form->Action("CreateBiFacialGroundAction")->isEnabled()},
                                               {"CreateTableFieldAction", Form->Action("CreateTableFieldAction")->isEnabled()},
                                               {"CreateElemObjectAction", Form->Action("CreateElemObjectAction")->isEnabled()}};
  if (!selection) RegisterEditorToolDialog(tEditorToolDialog::ObjectSelection, {});
  for (size_t i = 0; i < kinds.size(); ++i) TPerspectiveForm::RegisterPropertyDialog(kinds[i], before[i]);
  for (const auto& [name, on] : enabled) EXPECT_EQ(on, name == "CreateElemObjectAction") << name;

  QAction* observer = Form->Action("SetupObserverPositionAction");
  ASSERT_TRUE(observer->isVisible() && observer->isEnabled());
  observer->trigger();
  EXPECT_FALSE(Form->ToolPanel(QStringLiteral("ObserverPositionCP"))->Collapsed());
  auto* dist = Form->findChild<QLineEdit*>(QStringLiteral("LookFromDistanceEdit"));
  ASSERT_NE(dist, nullptr);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(dist, QStringLiteral("40")));
  const TViewCamera& c = Form->View().View().Camera;
  EXPECT_NEAR(VectorLength3f(c.Position - c.Target), 40.0, 1e-3);
}

TEST_F(BuildingEditor, MenuIsTheBuildingsAndReadsTakeItsKindsOnly) {
  EXPECT_TRUE(Form->Action("ExportBuildingAction")->isVisible());
  EXPECT_FALSE(Form->Action("ReadSceneAction")->isVisible());
  EXPECT_FALSE(Form->Action("ExportSceneAction")->isVisible());

  // A collection of a box and a tables field: the building takes the box only, as a copy with a number of its own.
  auto collection = std::make_unique<TShdComposedObject>();
  collection->ObjectsList.Add(Box("Chimney"));
  collection->ObjectsList.Add(std::make_unique<TShdTableField>());
  const TShdObject* original = collection->ObjectsList.ShdObject(1);
  Commands->ChooseObject = [&](tObjPVType aKind, std::unique_ptr<TObjPV>& bRead) {
    EXPECT_EQ(aKind, pvShdObjects);
    bRead = std::move(collection);
    return int(mrOk);
  };
  Form->Action("ReadObjectsAction")->trigger();
  ASSERT_EQ(Building.NSousObjets(), 2);
  EXPECT_EQ(Building.ObjetElem(2)->Comment, "Chimney");
  EXPECT_NE(Building.ObjetElem(2), original);
  EXPECT_EQ(Building.ObjetElem(2)->GetParentObj(), &Building);
  EXPECT_EQ(CreationNumbers().size(), 2u);
  EXPECT_EQ(Form->View().Nodes().SelectedObjects().size(), 1u);
  EXPECT_TRUE(Form->Modified());

  // A building read gives its parts, numbered after the edited building's.
  Commands->ChooseObject = [](tObjPVType aKind, std::unique_ptr<TObjPV>& bRead) {
    EXPECT_EQ(aKind, pvShdBuilding);
    auto b = std::make_unique<TShdBuildingObject>();
    b->AddElem(Box("Shed"));
    b->AddElem(Box("Porch"));
    bRead = std::move(b);
    return int(mrOk);
  };
  Form->Action("ReadBuildingAction")->trigger();
  ASSERT_EQ(Building.NSousObjets(), 4);
  EXPECT_EQ(Building.ObjetElem(4)->Comment, "Porch");
  EXPECT_EQ(CreationNumbers().size(), 4u);
  // A choice given up changes nothing.
  Commands->ChooseObject = [](tObjPVType, std::unique_ptr<TObjPV>& bRead) {
    bRead = std::make_unique<TShdBuildingObject>();
    return int(mrCancel);
  };
  Form->Action("ReadBuildingAction")->trigger();
  EXPECT_EQ(Building.NSousObjets(), 4);

  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(false);
  Form->Action("NewSceneAction")->trigger();
  EXPECT_EQ(Building.NSousObjets(), 4);
  hook.AnswerNext(true);
  Form->Action("TopViewAction")->trigger();
  ASSERT_TRUE(IsTopView(Form->View().View().Camera));
  Form->Action("NewSceneAction")->trigger();
  EXPECT_EQ(Building.NSousObjets(), 0);
  EXPECT_TRUE(Form->View().Nodes().Children().empty());
  EXPECT_FALSE(IsTopView(Form->View().View().Camera)) << "the default view";
}

TEST_F(BuildingEditor, OnlyASaveThatWentThroughMarksTheBuildingSaved) {
  Building.SetModifVal(0);
  std::string proposed;
  int answer = mrCancel;
  Commands->SaveObject = [&](TObjPV& aObj, const QString&) {
    EXPECT_EQ(&aObj, &Building);
    proposed = aObj.NomF;
    return answer;
  };
  Form->Action("ExportBuildingAction")->trigger();
  EXPECT_TRUE(proposed.ends_with(".BLD")) << proposed;
  EXPECT_FALSE(Building.GetModifBit(kModifFileImage));
  answer = mrOk;
  Form->Action("ExportBuildingAction")->trigger();
  EXPECT_TRUE(Building.GetModifBit(kModifFileImage));
}

// A building read and a part's property dialog are one undo step each, replayed on the building's parts; a dialog
// given up is none; a new (emptied) building starts the history again.
TEST_F(BuildingEditor, ReadsAndAPartsDialogAreUndoneAndRedoneOneStepEach) {
  QAction* undo = Form->Action("UndoAction");
  QAction* redo = Form->Action("RedoAction");
  EXPECT_FALSE(undo->isEnabled()) << "nothing done yet";
  Commands->ChooseObject = [](tObjPVType, std::unique_ptr<TObjPV>& bRead) {
    auto b = std::make_unique<TShdBuildingObject>();
    b->AddElem(Box("Shed"));
    b->AddElem(Box("Porch"));
    bRead = std::move(b);
    return int(mrOk);
  };
  Form->Action("ReadBuildingAction")->trigger();
  ASSERT_EQ(Building.NSousObjets(), 3);
  ASSERT_TRUE(undo->isEnabled());
  undo->trigger();
  ASSERT_EQ(Building.NSousObjets(), 1);
  EXPECT_EQ(Building.ObjetElem(1)->Comment, "Walls");
  EXPECT_EQ(Form->View().Nodes().Children().size(), 1u) << "the view draws the parts left";
  ASSERT_TRUE(redo->isEnabled());
  redo->trigger();
  ASSERT_EQ(Building.NSousObjets(), 3);
  EXPECT_EQ(Building.ObjetElem(3)->Comment, "Porch");
  EXPECT_EQ(Form->View().Nodes().Children().size(), 3u);

  // The part's dialog: a length of 6 m accepted, then a dialog given up.
  auto* walls = dynamic_cast<TShdElemObject*>(Building.ObjetElem(1));
  ASSERT_NE(walls, nullptr);
  const tObjPVType kind = walls->ObjPVType;
  const TPerspectiveForm::TPropertyDialog* registered = TPerspectiveForm::PropertyDialogFor(kind);
  const TPerspectiveForm::TPropertyDialog former = registered != nullptr ? *registered : nullptr;
  int answer = mrOk;
  TPerspectiveForm::RegisterPropertyDialog(kind, [&answer](QWidget*, TShdObject& bObj) {
    if (answer == mrOk) static_cast<TShdElemObject&>(bObj).SetLength(6);
    return answer;
  });
  const auto editWalls = [&] {
    Form->View().Nodes().ClearObjectsSelection();
    Form->View().Nodes().SelectObject(Building.ObjetElem(1), ssShift);
    Form->UpdateUI();
    ASSERT_TRUE(Form->Action("EditObjectAction")->isEnabled());
    Form->Action("EditObjectAction")->trigger();
  };
  editWalls();
  walls = dynamic_cast<TShdElemObject*>(Building.ObjetElem(1));
  EXPECT_DOUBLE_EQ(walls->GetLength(), 6);
  answer = mrCancel;
  editWalls();
  undo->trigger();
  walls = dynamic_cast<TShdElemObject*>(Building.ObjetElem(1));
  EXPECT_DOUBLE_EQ(walls->GetLength(), 4) << "the cancelled dialog left no step: this undo is the 6 m";
  EXPECT_EQ(Building.NSousObjets(), 3) << "the read stays";
  redo->trigger();
  EXPECT_DOUBLE_EQ(dynamic_cast<TShdElemObject*>(Building.ObjetElem(1))->GetLength(), 6);
  TPerspectiveForm::RegisterPropertyDialog(kind, former);

  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(true);
  Form->Action("NewSceneAction")->trigger();
  EXPECT_EQ(Building.NSousObjets(), 0);
  EXPECT_FALSE(undo->isEnabled()) << "the emptied building starts the history again";
}

// A face of the walls selected when their dialog is accepted: the step redone brings the walls back selected with
// that face, though the redo puts a copy of the walls, with faces of its own, in place.
TEST_F(BuildingEditor, RedoSelectsTheStoredFaceAgain) {
  const tObjPVType kind = Building.ObjetElem(1)->ObjPVType;
  const TPerspectiveForm::TPropertyDialog* registered = TPerspectiveForm::PropertyDialogFor(kind);
  const TPerspectiveForm::TPropertyDialog former = registered != nullptr ? *registered : nullptr;
  TPerspectiveForm::RegisterPropertyDialog(kind, [](QWidget*, TShdObject& bObj) {
    static_cast<TShdElemObject&>(bObj).SetLength(6);
    return int(mrOk);
  });
  TGLShdScene& nodes = Form->View().Nodes();
  nodes.SelectObject(Building.ObjetElem(1), 0);
  nodes.SelectFace(Building.ObjetElem(1)->Faces()[2].get(), ssShift);
  Form->UpdateUI();
  Form->Action("EditObjectAction")->trigger();
  TPerspectiveForm::RegisterPropertyDialog(kind, former);
  Form->Action("UndoAction")->trigger();
  EXPECT_TRUE(nodes.SelectedFaces().empty()) << "nothing was selected at opening";
  Form->Action("RedoAction")->trigger();
  const TShdObject* walls = Building.ObjetElem(1);
  ASSERT_EQ(nodes.SelectedObjects().size(), 1u);
  EXPECT_EQ(nodes.SelectedObjects().front()->ParentObject(), walls);
  const std::vector<PFace> faces = nodes.SelectedFaces();
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces.front(), walls->Faces()[2].get());
}

// The walls copied with Ctrl+C and pasted with Ctrl+V twice, in the view: the first copy lands one grid step beside
// them, the second two steps (each paste copies what it pasted last), and Paste is still offered for a third.
TEST_F(BuildingEditor, EachPasteLandsOneGridStepFurther) {
  const double step = Form->Grids().Step;
  ASSERT_GT(step, 0);
  const double x0 = Building.ObjetElem(1)->DOrigine.X;
  Form->View().Nodes().SelectObject(Building.ObjetElem(1), 0);
  Form->UpdateUI();
  QTest::keyClick(&Form->View(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&Form->View(), Qt::Key_V, Qt::ControlModifier);
  QTest::keyClick(&Form->View(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(Building.NSousObjets(), 3);
  const struct {
    int Part;
    double X;
  } kPlaces[] = {{1, x0}, {2, x0 + step}, {3, x0 + 2 * step}};
  for (const auto& p : kPlaces)
    EXPECT_NEAR(Building.ObjetElem(p.Part)->DOrigine.X, p.X, 1e-9) << "part " << p.Part;
  EXPECT_EQ(Building.ObjetElem(3)->Comment, "Walls");
  EXPECT_TRUE(Form->Action("PasteAction")->isEnabled()) << "what was pasted is still there to paste";
}

}  // namespace
}  // namespace tarvik::ui
