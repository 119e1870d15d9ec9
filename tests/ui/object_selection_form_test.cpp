// The scene's object table over the roofs and carport scene (four tables of known sizes and planes) and a
// rectangular field of three rectangles: the rows and their cells, the columns of each column set, the search, the
// sort by value, the selection (label, result, the editor's side both ways), the columns chooser and its saved
// layout, and the texts of Export and Copy.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>
#include <cmath>
#include <memory>

#include "module_layout_test_fixture.h"
#include "shading/fields/dome_field.h"
#include "shading/fields/rect_field.h"
#include "shading/scene/demo_roofs_scene.h"
#include "shading/scene/shd_scene.h"
#include "ui/framework/filter_tree.h"
#include "ui/framework/popup_form.h"
#include "ui/framework/ui_prefs.h"
#include "ui/shading/dialogs/object_selection_form.h"
#include "ui/shading/dialogs/object_selection_rules.h"
#include "ui/shading/editor/shd_object_icons.h"
#include "shading/building/building_object.h"
#include "shading/elementary/elem_object.h"
#include "shading/objects/shd_object.h"
#include "ui_test_app.h"
#include "user_actions.h"
#include "util/core/global_vars.h"

namespace tarvik::ui {
namespace {

TEST(ObjectSelectionRules, CellsOfATableAndOfARectangularField) {
  tarvik_testing::EnsureUiApp();  // the texts
  TShdScene scene;
  BuildDemoRoofsScene(scene);
  TShdObject* carport = scene.Objects()[3].get();
  const TObjSelRow row{carport};
  EXPECT_EQ(CellText(row, scName), "Carport");
  EXPECT_EQ(CellText(row, scLength), "10.00");
  EXPECT_EQ(CellText(row, scWidth), "5.00");
  EXPECT_EQ(CellText(row, scTilt), "10.0");
  EXPECT_EQ(CellText(row, scY), "-15.00");
  EXPECT_EQ(CellText(row, scHeight), T("N_A")) << "a table has no height";
  EXPECT_EQ(CellText(row, scFrameLeft), "0.00");

  auto rect = std::make_unique<TShdRectField>(&scene);
  rect->SetRectangles(3);
  rect->LongA = {4, 5, 6};
  rect->LargA = {2, 2, 2};
  rect->XOrig = {0, 5, 11};
  rect->YOrig = {0, 0, 1};
  rect->Comment = "Rects";
  rect->ConstruitObjet3D();
  TShdObject* r = rect.get();
  scene.AddObject(std::move(rect));
  const TObjSelRow field{r}, second{r, 2};
  EXPECT_EQ(CellText(field, scNbOfSheds), "3");
  EXPECT_EQ(CellText(field, scLength), T("N_A")) << "the field's rectangles have their own lengths";
  EXPECT_EQ(CellText(second, scId), std::to_string(r->NoObjCreated) + ".2");
  EXPECT_EQ(CellText(second, scPitchEW), "5.00") << "rectangle 2's origin along x";
  EXPECT_TRUE(ColumnApplies(second, scLength));

  // The column sets: identity and orientation without positions; the full set shows the frames of tables.
  const auto orient = DefaultColumnsVisibility(scene, dcId | dcOrient);
  EXPECT_TRUE(orient[scName] && orient[scTilt] && orient[scBaseSlope]);
  EXPECT_FALSE(orient[scX] || orient[scFrameLeft]);
  const auto user = DefaultColumnsVisibility(scene, dcUser);
  EXPECT_TRUE(user[scX] && user[scFrameLeft] && user[scNbOfSheds] && user[scColor]);
  EXPECT_FALSE(user[scDiameter] || user[scAxisType]) << "no elementary object, no tracker";
  // The search: the number as text (12 finds 112 and 120 too), the name, the type.
  EXPECT_TRUE(MatchesSearch(*carport, "carp"));
  EXPECT_FALSE(MatchesSearch(*carport, "roof"));
  EXPECT_EQ(SelectionColumnName(scNbModulesX), "NbModulesX");
  EXPECT_EQ(SelectionColumnTitle(scId), "#");
}

// The rules of the cells: numbers read with a comma or a unit and nothing else, ranges, angles wrapped, the
// rectangle rows on their own rectangle, the trackers' kind following their tilt.
// The colour column's filter items: a standard colour by its name (red in the low byte), any other by its value.
TEST(ObjectSelectionRules, ColoursAreNamedWhenStandard) {
  const struct {
    uint32_t Colour;
    const char* Text;
  } cases[] = {{0x0000FF, "Red"}, {0xFF0000, "Blue"}, {0x808000, "Teal"}, {0xFFFFFF, "White"},
               {49407, "#ffc000"}, {0x123456, "#563412"}};
  for (const auto& c : cases) EXPECT_EQ(ColourText(c.Colour), c.Text) << c.Colour;
}

TEST(ObjectSelectionRules, CellValuesAndTheirRules) {
  tarvik_testing::EnsureUiApp();
  EXPECT_DOUBLE_EQ(CellNumber("12,5 m"), 12.5);
  EXPECT_DOUBLE_EQ(CellNumber("190°"), 190);
  EXPECT_DOUBLE_EQ(CellNumber("-3"), -3);
  for (const char* bad : {"abc", "1e3", "", "1.2.3", "m"}) EXPECT_TRUE(std::isnan(CellNumber(bad))) << bad;

  TShdScene scene;
  BuildDemoRoofsScene(scene);
  TShdObject* carport = scene.Objects()[3].get();
  auto* table = dynamic_cast<TShdTableField*>(carport);
  const TObjSelRow row{carport};
  const auto text = [](const char* aText) {
    TCellValue v;
    v.Text = aText;
    return v;
  };
  struct Case {
    TSelectionColumn col;
    const char* text;
    bool changes;
  };
  const Case cases[] = {{scLength, "12,5", true},  {scLength, "abc", false}, {scLength, "0", false},
                        {scLength, "-3", false},   {scFrameLeft, "100", true}, {scFrameLeft, "100.5", false},
                        {scAzimuth, "190", true},  {scName, "", true},        {scX, "", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SelectionColumnName(c.col)) + " " + c.text);
    EXPECT_EQ(ApplyCellValue(scene, row, c.col, text(c.text)), c.changes);
  }
  EXPECT_DOUBLE_EQ(table->LongShed, 12.5);
  EXPECT_DOUBLE_EQ(table->Cadre[0], 100);
  EXPECT_NEAR(table->DAzimut / 0.01745329, -170, 1e-9);
  EXPECT_EQ(carport->Comment, "") << "an empty name clears it";
  EXPECT_FALSE(ColumnEditable(row, scId));
  EXPECT_FALSE(ColumnEditable(row, scPlaneTilt));

  // A rectangular field: its object row takes no length, its rectangle 2 row changes rectangle 2 only; the count
  // of rectangles of a partition lies in 1 .. 100.
  auto owned = std::make_unique<TShdRectField>(&scene);
  owned->SetRectangles(3);
  TShdRectField* rect = owned.get();
  scene.AddObject(std::move(owned));
  const std::vector<double> before = rect->LongA;
  EXPECT_FALSE(ApplyCellValue(scene, {rect}, scLength, text("7")));
  EXPECT_TRUE(ApplyCellValue(scene, {rect, 2}, scLength, text("7")));
  EXPECT_DOUBLE_EQ(rect->GetSensitiveLength(2), 7);
  EXPECT_DOUBLE_EQ(rect->GetSensitiveLength(1), before[0]);
  TCellValue on;
  on.Kind = TCellValue::cvBool;
  on.Bool = true;
  ASSERT_TRUE(ApplyCellValue(scene, {rect}, scPartition, on));
  for (const auto& [t, ok] : {std::pair{"1", false}, std::pair{"100", true}, std::pair{"0", false}, std::pair{"101", false}})
    EXPECT_EQ(ApplyCellValue(scene, {rect}, scNbRectsX, text(t)), ok) << t;
}

// The sort keys: a rectangular field and its rectangles compare equal (the field keyed on its first rectangle where
// the column shows rectangles), counts and kinds by their stored value, a text column as stored.
TEST(ObjectSelectionRules, SortKeysAreTheObjectsStoredValues) {
  tarvik_testing::EnsureUiApp();
  TShdScene scene;
  BuildDemoRoofsScene(scene);
  auto owned = std::make_unique<TShdRectField>(&scene);
  owned->SetRectangles(3);
  TShdRectField* rect = owned.get();
  scene.AddObject(std::move(owned));
  ASSERT_GE(rect->LongA.size(), 2u);
  rect->LongA[1] = rect->LongA[0] + 3.0;  // the rectangles differ: they sort with their field all the same
  for (TSelectionColumn col : {scX, scLength, scPitchNS, scNbModulesX}) {
    SCOPED_TRACE(SelectionColumnName(col));
    const TCellSortKey field = CellSortKey({rect}, col);
    for (int n = 1; n <= 3; ++n) {
      const TCellSortKey r = CellSortKey({rect, n}, col);
      EXPECT_TRUE(std::isnan(field.Number) ? std::isnan(r.Number) : r.Number == field.Number) << n;
    }
  }
  EXPECT_DOUBLE_EQ(CellSortKey({rect}, scLength).Number, rect->GetSensitiveLength(1));
  TShdObject* carport = scene.Objects()[3].get();
  auto* table = dynamic_cast<TShdTableField*>(carport);
  ASSERT_NE(table, nullptr);
  table->ModuleOrient = moPortrait;
  const TCellSortKey orient = CellSortKey({carport}, scModuleOrient);
  const TCellSortKey size = CellSortKey({carport}, scSizeType);
  if (table->IsDefByModules()) {
    EXPECT_FALSE(orient.IsText);
    EXPECT_EQ(orient.Number, static_cast<double>(moPortrait));
  }
  EXPECT_FALSE(size.IsText);
  EXPECT_EQ(size.Number, table->IsDefByModules() ? 1.0 : 0.0);
  const TCellSortKey type = CellSortKey({carport}, scType);
  EXPECT_TRUE(type.IsText);
  EXPECT_EQ(type.Text, carport->ObjName()) << "the stored type name, whatever the language shows";
}

// Every kind the table lists by default, and every elementary shape, has a picture of its own (not the plain box of
// an unknown name); the pictures of a table, a tracker, a ground, a house and a tree all differ.
TEST(ObjectSelectionIcons, EveryListedKindAndShapeHasItsOwnPicture) {
  tarvik_testing::EnsureUiApp();
  const tObjPVTypeSet listed = DefaultSelectionKinds();
  for (int k = 0; k <= pvLast; ++k) {
    if (!listed.Contains(tObjPVType(k)) || k == pvShdElemObject) continue;
    TShdObject o;
    o.ObjPVType = tObjPVType(k);
    EXPECT_TRUE(HasShdObjectIcon(o.GetIconName())) << k << " " << o.GetIconName();
  }
  for (int e = oeTriangle; e < oeLast; ++e) {
    TShdElemObject o;
    o.ObjetElemType = tObjetElemType(e);
    EXPECT_TRUE(HasShdObjectIcon(o.GetIconName())) << e << " " << o.GetIconName();
  }
  EXPECT_FALSE(HasShdObjectIcon("NoSuchKind"));
  EXPECT_FALSE(ShdObjectIcon("NoSuchKind").isNull());
  std::vector<QImage> seen;
  for (const char* n : {"Table", "Tracker", "Ground", "House", "Tree"}) {
    const QImage img = ShdObjectIcon(n).pixmap(16, 16).toImage();
    for (const QImage& other : seen) EXPECT_NE(img, other) << n;
    seen.push_back(img);
  }
}

class ObjectSelectionFormTest : public TMLDemoFixture {
 protected:
  ObjectSelectionFormTest() : TMLDemoFixture(QStringLiteral("object_selection")) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(TMLDemoFixture::SetUp());
    Scene = PutDemoRoofsScene(*Variant);
    ASSERT_NE(Scene, nullptr);
  }
  std::unique_ptr<TShdObjectSelectionForm> Open(bool aReadonly, TDisplayColumns aColumns) {
    auto f = std::make_unique<TShdObjectSelectionForm>(Window.get(), *Scene, aReadonly);
    f->DisplayColumns = aColumns;
    f->SelectInEditor = [this](const std::vector<TShdObject*>& aObjects) { Editor = aObjects; };
    f->ExecuteMDI();
    EXPECT_TRUE(QTest::qWaitFor([&f] { return f->FormReady(); }, 5000));
    return f;
  }
  static std::vector<std::string> Names(const TShdObjectSelectionForm& aForm) {
    std::vector<std::string> n;
    for (const TObjSelRow& r : aForm.ShownRows()) n.push_back(r.Obj->Comment);
    return n;
  }
  static void ClickRow(TShdObjectSelectionForm& aForm, int aRow, Qt::KeyboardModifiers aKeys = {}) {
    QTreeView* t = aForm.Tree();
    const QRect r = t->visualRect(t->model()->index(aRow, 2));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, aKeys, r.center());
  }
  TShdScene* Scene = nullptr;
  std::vector<TShdObject*> Editor;
};

TEST_F(ObjectSelectionFormTest, SearchSortAndSelectionBothWays) {
  auto f = Open(false, dcUser);
  EXPECT_EQ(f->SelectedLabel()->text(), UiText("EmptySelection"));
  EXPECT_EQ(Names(*f), (std::vector<std::string>{"Roof East 1", "Roof East 2", "Roof West", "Carport"}));
  // The search's clear button says what it does.
  auto* clear = f->findChild<QAction*>(QStringLiteral("ClearSearchAction"));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->toolTip(), UiText("Clear", toCapital));
  // By tilt: 10, 20, 20, 20.5; the second click reverses.
  f->SortByColumn(scTilt);
  EXPECT_EQ(Names(*f).front(), "Carport");
  EXPECT_EQ(Names(*f).back(), "Roof East 2");
  f->SortByColumn(scTilt);
  EXPECT_EQ(Names(*f).front(), "Roof East 2");
  f->SortByColumn(scId);
  tarvik_testing::Type(f->SearchEdit(), QStringLiteral("roof"));
  EXPECT_EQ(Names(*f).size(), 3u);
  f->SearchEdit()->clear();

  ClickRow(*f, 0);
  ClickRow(*f, 2, Qt::ControlModifier);
  ASSERT_EQ(f->SelectedObjects.size(), 2u);
  EXPECT_EQ(f->SelectedObjects[1]->Comment, "Roof West");
  EXPECT_EQ(Editor, f->SelectedObjects) << "the editor's selection follows";
  EXPECT_TRUE(f->SelectedLabel()->text().startsWith(QStringLiteral("2"))) << f->SelectedLabel()->text().toStdString();
  // The editor's selection comes back: the table follows, the label names the one object.
  f->OnObjectSelected({Scene->Objects()[3].get()});
  ASSERT_EQ(f->Tree()->selectionModel()->selectedRows().size(), 1);
  EXPECT_EQ(f->SelectedLabel()->text(), QStringLiteral("Carport"));
  // An object added to the scene is listed at the next notice.
  auto extra = std::make_unique<TShdTableField>(Scene);
  extra->Comment = "Shed roof";
  extra->LongShed = 3;
  extra->LargShed = 2;
  extra->ConstruitObjet3D();
  Scene->AddObject(std::move(extra));
  f->OnObjectSelected({});
  EXPECT_EQ(Names(*f).size(), 5u);
  f->close();
}

// A building picked in the 3D view shows its parts picked with it; the dialog's selection is the building alone.
TEST_F(ObjectSelectionFormTest, ABuildingPickedInTheViewSelectsItsParts) {
  auto b = std::make_unique<TShdBuildingObject>(Scene);
  for (int k = 0; k < 2; ++k) {
    auto wall = std::make_unique<TShdElemObject>();
    wall->SetKind(oeCable);
    b->AddElem(std::move(wall));
  }
  b->Comment = "Barn";
  b->ConstruitObjet3D();
  TShdObject& barn = Scene->AddObject(std::move(b));
  auto f = Open(false, dcUser);
  f->OnObjectSelected({&barn});
  const QModelIndexList rows = f->Tree()->selectionModel()->selectedRows();
  ASSERT_EQ(rows.size(), 3);
  for (const QModelIndex& i : rows) {
    const QModelIndex top = i.parent().isValid() ? i.parent() : i;
    EXPECT_EQ(top.siblingAtColumn(f->ViewColumn(scName)).data().toString(), QStringLiteral("Barn"));
  }
  EXPECT_EQ(f->SelectedObjects, std::vector<TShdObject*>{&barn});
  EXPECT_EQ(f->SelectedLabel()->text(), QStringLiteral("Barn"));
  f->close();
}

// Sorting by a column compares what is behind it: names code by code (an upper-case letter before a lower-case
// one), and objects the column does not apply to come first.
TEST_F(ObjectSelectionFormTest, SortingByNameIsCaseSensitiveAndNotApplicableRowsComeFirst) {
  Scene->Objects()[2]->Comment = "attic";  // Roof West
  auto box = std::make_unique<TShdElemObject>(Scene);
  box->SetKind(oeParallelepipede);
  box->Comment = "Chimney";
  box->ConstruitObjet3D();
  Scene->AddObject(std::move(box));
  auto f = Open(false, dcUser);
  f->SortByColumn(scName);
  EXPECT_EQ(Names(*f), (std::vector<std::string>{"Carport", "Chimney", "Roof East 1", "Roof East 2", "attic"}));
  // The height is a box's, not a table's: the tables first, the box last.
  f->SortByColumn(scHeight);
  ASSERT_EQ(Names(*f).size(), 5u);
  EXPECT_EQ(Names(*f).back(), "Chimney");
  // A text column too: the box has no size type, it comes first.
  f->SortByColumn(scSizeType);
  ASSERT_EQ(Names(*f).size(), 5u);
  EXPECT_EQ(Names(*f).front(), "Chimney");
  f->close();
}

// The thin-object column sorts a building by the number of its parts set thin: all three after two of three, after
// none; a cable alone (thin) by its own flag; the tables, which have no thin side, first.
TEST_F(ObjectSelectionFormTest, SortingByThinObjectsCountsTheBuildingsThinParts) {
  auto building = [this](const char* aName, int aThin) {
    auto b = std::make_unique<TShdBuildingObject>(Scene);
    for (int k = 0; k < 3; ++k) {
      auto cable = std::make_unique<TShdElemObject>();
      cable->SetKind(oeCable);
      cable->SetThinObject(k < aThin);
      b->AddElem(std::move(cable));
    }
    b->Comment = aName;
    b->ConstruitObjet3D();
    Scene->AddObject(std::move(b));
  };
  building("All thin", 3);
  building("Two thin", 2);
  building("None thin", 0);
  auto cable = std::make_unique<TShdElemObject>(Scene);
  cable->SetKind(oeCable);
  ASSERT_TRUE(cable->GetThinObject());
  cable->Comment = "Cable";
  cable->ConstruitObjet3D();
  Scene->AddObject(std::move(cable));
  auto f = Open(false, dcUser);
  f->SortByColumn(scThinObject);
  const std::vector<std::string> names = Names(*f);
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
            (std::vector<std::string>{"None thin", "Cable", "Two thin", "All thin"}));
  f->close();
}

TEST_F(ObjectSelectionFormTest, ColumnsChooserLayoutAndTheExportedText) {
  auto f = Open(true, dcId | dcOrient);
  EXPECT_FALSE(f->ColumnShown(scX));
  EXPECT_TRUE(f->ColumnShown(scTilt));
  // Export: the visible columns and rows; the numbers as shown.
  const QStringList lines = f->TableText(false).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 5);
  const QChar sep = lines[0].at(1);
  EXPECT_TRUE(lines[0].startsWith(QStringLiteral("#"))) << lines[0].toStdString();
  EXPECT_EQ(lines[4].split(sep).value(2), QStringLiteral("Carport"));
  EXPECT_TRUE(lines[4].split(sep).contains(QStringLiteral("10.0"))) << lines[4].toStdString();
  {
    // With a decimal comma the numbers leave with it, for the spreadsheet; the setting is put back after.
    struct TDecimalComma {
      TGlobalVars& Vars = ThreadGlobalVars();
      const char Saved = Vars.DecCar;
      TDecimalComma() { Vars.DecCar = ','; }
      ~TDecimalComma() { Vars.DecCar = Saved; }
    } comma;
    const QString text = f->TableText(false);
    const QStringList commaLines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(commaLines.size(), 5);
    EXPECT_TRUE(commaLines[4].split(commaLines[0].at(1)).contains(QStringLiteral("10,0"))) << commaLines[4].toStdString();
    EXPECT_FALSE(ThreadGlobalVars().DecCarW);
  }
  // Copy: the selected rows with every column.
  ClickRow(*f, 3);
  const QStringList copied = f->TableText(true).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
  ASSERT_EQ(copied.size(), 2);
  EXPECT_EQ(copied[1].split(sep).size(), kSelectionColumnCount);
  // No row shown: Export writes nothing (the clipboard keeps what it held) and says nothing.
  QApplication::clipboard()->setText(QStringLiteral("kept"));
  tarvik_testing::Type(f->SearchEdit(), QStringLiteral("no such object"));
  ASSERT_TRUE(f->ShownRows().empty());
  tarvik_testing::TMessageHook hook;
  tarvik_testing::Press(*f, QStringLiteral("ExportBtn"));
  EXPECT_EQ(hook.Count(), 0) << hook.Texts();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "kept");
  f->close();

  // The chooser: #, Type and Name stay; another column shown is the user's layout, kept with the full set only.
  SetUIPrefsPath(QDir(tarvik_testing::UiTestFolder(QStringLiteral("object_selection_prefs"))).filePath(QStringLiteral("UIPrefs.ini")));
  struct TPrefsPathBack {
    ~TPrefsPathBack() { SetUIPrefsPath({}); }
  } back;
  auto u = Open(false, dcUser);
  EXPECT_TRUE(u->ColumnShown(scX));
  u->OnColumnsPopup = [](TSelectPopupForm& aPopup) {
    QListWidget* entries = aPopup.List();
    ASSERT_EQ(entries->count(), kSelectionColumnCount);
    EXPECT_FALSE(entries->item(scName - 1)->flags() & Qt::ItemIsEnabled);
    EXPECT_EQ(entries->item(scX - 1)->checkState(), Qt::Checked);
    entries->item(scX - 1)->setCheckState(Qt::Unchecked);
    QTest::mouseClick(aPopup.CloseButton(), Qt::LeftButton);
  };
  u->Action("EditColumnsAction")->trigger();
  EXPECT_FALSE(u->ColumnShown(scX));
  EXPECT_TRUE(u->UserDefinedColumns());
  u->close();
  auto again = Open(false, dcUser);
  EXPECT_FALSE(again->ColumnShown(scX)) << "the layout read back";
  again->Action("DefaultColumnsAction")->trigger();
  EXPECT_TRUE(again->ColumnShown(scX));
  EXPECT_FALSE(again->UserDefinedColumns());
  again->close();
}

// At their default widths the columns show their titles whole (the header's own text margins and sort arrow
// included), every column of the full set.
TEST_F(ObjectSelectionFormTest, TheDefaultWidthsShowEveryTitleWhole) {
  auto f = Open(true, dcUser);
  f->Action("DefaultColumnsAction")->trigger();
  QHeaderView* h = f->Tree()->header();
  std::vector<std::string> cut;
  for (int c = 0; c < h->count(); ++c)
    if (!h->isSectionHidden(c) && h->sectionSize(c) < h->sectionSizeHint(c))
      cut.push_back(f->Tree()->model()->headerData(c, Qt::Horizontal).toString().toStdString() + " (" +
                    std::to_string(h->sectionSize(c)) + " px)");
  EXPECT_TRUE(cut.empty()) << ::testing::PrintToString(cut);
  f->close();
}

// A column's filter keeps the rows of the values left ticked (here the tilt of 20 degrees unticked), and Clear
// filters shows every row again; the shadow column offers its states, not an empty text.
TEST_F(ObjectSelectionFormTest, ColumnFiltersHideAndClearFiltersShows) {
  auto f = Open(false, dcUser);
  auto* header = dynamic_cast<TFilterHeader*>(f->Tree()->header());
  ASSERT_NE(header, nullptr);
  const int tilt = f->ViewColumn(scTilt);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->MarkRect(tilt).center());
  ASSERT_NE(header->Popup(), nullptr);
  QTRY_VERIFY(header->Popup()->isVisible());
  TFilterList* list = header->Popup()->List();
  ASSERT_EQ(list->count(), 3);  // 10.0, 20.0, 20.5
  const auto found = list->findItems(QStringLiteral("20.0"), Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  const QRect r = list->visualItemRect(found[0]);
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(r.left() + r.height() / 2, r.center().y()));
  QTest::mouseClick(header->Popup()->OkButton(), Qt::LeftButton);
  EXPECT_EQ(Names(*f), (std::vector<std::string>{"Roof East 2", "Carport"}));
  EXPECT_EQ(list->count(), 0) << "the popup's lines are cleared at its close";
  f->Action("ClearFiltersAction")->trigger();
  EXPECT_EQ(Names(*f).size(), 4u);

  const int shadow = f->ViewColumn(scShadowCasting);
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, header->MarkRect(shadow).center());
  QTRY_VERIFY(header->Popup()->isVisible());
  ASSERT_EQ(header->Popup()->List()->count(), 1) << "every table casts shadows";
  EXPECT_FALSE(header->Popup()->List()->item(0)->text().isEmpty());
  header->Popup()->close();
  f->close();
}

// A value typed in a cell goes to the three selected rows as one undo step; a value no row takes leaves no step
// and is said; a read-only table offers no editor.
TEST_F(ObjectSelectionFormTest, OneEditOfSeveralRowsIsOneStep) {
  auto f = Open(false, dcUser);
  int begun = 0, changedSteps = 0, emptySteps = 0;
  f->BeginEdit = [&begun](const std::vector<TShdObject*>&) { ++begun; };
  f->EndEdit = [&](bool aChanged) { ++(aChanged ? changedSteps : emptySteps); };
  ClickRow(*f, 0);
  ClickRow(*f, 1, Qt::ControlModifier);
  ClickRow(*f, 2, Qt::ControlModifier);
  QTreeView* t = f->Tree();
  const QModelIndex cell = t->model()->index(0, f->ViewColumn(scTilt));
  t->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
  ASSERT_EQ(f->SelectedObjects.size(), 3u);
  f->activateWindow();
  QTRY_VERIFY(f->isActiveWindow());
  t->setFocus();
  QTest::keyClick(t, Qt::Key_F2);  // the edit key
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(t->isAncestorOf(editor));
  editor->selectAll();
  QTest::keyClicks(editor, QStringLiteral("25"));
  QTest::keyClick(editor, Qt::Key_Return);
  QTRY_VERIFY(begun == 1);
  EXPECT_TRUE(f->isVisible()) << "Enter ends the edit, not the window";
  EXPECT_EQ(changedSteps, 1);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(Scene->Objects()[size_t(i)]->DInclin / 0.01745329, 25, 1e-9) << i;
  EXPECT_NEAR(Scene->Objects()[3]->DInclin * 180 / M_PI, 10, 1e-9) << "the unselected carport keeps its tilt";

  TCellValue bad;
  bad.Text = "abc";
  EXPECT_FALSE(f->ApplyToSelection(scTilt, bad));
  EXPECT_EQ(emptySteps, 1);
  EXPECT_EQ(f->SelectedLabel()->text(), UiText("ShdObjSelValueRefused"));
  f->close();

  auto ro = Open(true, dcUser);
  EXPECT_FALSE(ro->Tree()->model()->flags(ro->Tree()->model()->index(0, ro->ViewColumn(scTilt))) & Qt::ItemIsEditable);
  ro->close();
}

// Paste: two lines over five selected rows give 1, 2, 1, 2, 1; by number, a line goes to its own object; a
// header in French reads back as well, and so does one under a line of the spreadsheet's own; a text without
// the header pastes nothing; one undo step each.
TEST_F(ObjectSelectionFormTest, PasteCyclesOverTheSelectionOrGoesByNumber) {
  auto extra = std::make_unique<TShdTableField>(Scene);
  extra->LongShed = 3;
  extra->LargShed = 2;
  extra->ConstruitObjet3D();
  Scene->AddObject(std::move(extra));
  auto f = Open(false, dcUser);
  int steps = 0;
  f->EndEdit = [&steps](bool aChanged) { steps += aChanged ? 1 : 0; };
  f->Action("SelectAllAction")->trigger();
  ASSERT_EQ(f->SelectedObjects.size(), 5u);
  // The header every table starts with: number, type and name, then the columns pasted.
  const auto header = [](std::initializer_list<TSelectionColumn> aCols, tLanguage aLanguage = lgNone) {
    QString h = QStringLiteral("#;") + QString::fromStdString(SelectionColumnTitle(scType, aLanguage)) +
                QLatin1Char(';') + QString::fromStdString(SelectionColumnTitle(scName, aLanguage));
    for (const TSelectionColumn c : aCols)
      h += QLatin1Char(';') + QString::fromStdString(c == scShadowCasting ? SelectionColumnHint(c)
                                                                           : SelectionColumnTitle(c, aLanguage));
    return h + QStringLiteral("\r\n");
  };
  // A row that leaves the object's name as it is.
  const auto row = [this](int aObject, const QString& aValue) {
    const TShdObject& o = *Scene->Objects()[size_t(aObject)];
    return QString::number(o.NoObjCreated) + QStringLiteral(";x;") + QString::fromStdString(o.Comment) +
           QLatin1Char(';') + aValue + QStringLiteral("\r\n");
  };
  EXPECT_FALSE(f->PasteText(QStringLiteral("#;Colour\r\n9;A\r\n"), true, false)) << "no header";
  ASSERT_TRUE(f->PasteText(header({}) + QStringLiteral("9;x;A\r\n9;x;B\r\n"), true, false));
  std::vector<std::string> names;
  for (const auto& o : Scene->Objects()) names.push_back(o->Comment);
  EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "A", "B", "A"}));
  EXPECT_EQ(steps, 1);

  // By number, with a French header under a title line: the carport (the fourth) takes its tilt, nothing else
  // moves.
  ASSERT_NE(SelectionColumnFromTitle(SelectionColumnTitle(scTilt, lgFrench)), scNone);
  ASSERT_TRUE(f->PasteText(QStringLiteral("Scene;objects\r\n") + header({scTilt}, lgFrench) + row(3, QStringLiteral("15")),
                           false, false));
  EXPECT_NEAR(Scene->Objects()[3]->DInclin / 0.01745329, 15, 1e-9);
  EXPECT_NEAR(Scene->Objects()[2]->DInclin * 180 / M_PI, 20, 1e-9);
  EXPECT_EQ(steps, 2);
  // A shadow-casting cell takes Yes or No; another word changes nothing.
  ASSERT_TRUE(Scene->Objects()[3]->IsCastingShadows());
  EXPECT_FALSE(f->PasteText(header({scShadowCasting}) + row(3, QStringLiteral("Maybe")), false, false));
  EXPECT_TRUE(Scene->Objects()[3]->IsCastingShadows());
  EXPECT_TRUE(f->PasteText(header({scShadowCasting}) + row(3, UiText("No", toCapital)), false, false));
  EXPECT_FALSE(Scene->Objects()[3]->IsCastingShadows());
  // A colour reads as hexadecimal, with or without the "$" older tables put before it.
  for (const auto& [text, value] : {std::pair{"$00FF8040", 0x00FF8040u}, std::pair{"000000FF", 0xFFu}}) {
    EXPECT_TRUE(f->PasteText(header({scColor}) + row(3, QLatin1String(text)), false, false)) << text;
    EXPECT_EQ(Scene->Objects()[3]->ColorSurf, value) << text;
  }
  // A header is read in its own languages: the slots its "#", Type and Name match, and in those only.
  {
    std::vector<tLanguage> langs;
    const std::vector<std::string> lines{"Scene", header({scLength}, lgFrench).trimmed().toStdString()};
    EXPECT_EQ(SelectionHeaderLine(lines, &langs), 1);
    EXPECT_NE(std::find(langs.begin(), langs.end(), lgFrench), langs.end());
    const std::string longueur = SelectionColumnTitle(scLength, lgFrench);
    ASSERT_NE(longueur, SelectionColumnTitle(scLength, lgEnglish));
    EXPECT_EQ(SelectionColumnFromTitle(longueur, langs), scLength);
    EXPECT_EQ(SelectionColumnFromTitle(longueur, {lgEnglish}), scNone);
    EXPECT_EQ(SelectionColumnFromTitle(longueur), scLength);
  }
  // The fields past the table's 47 columns are not read.
  {
    QString wide = header({});
    wide.chop(2);
    for (int k = 4; k < kSelectionColumnCount + 1; ++k) wide += QStringLiteral(";-");
    wide += QLatin1Char(';') + QString::fromStdString(SelectionColumnTitle(scColor)) + QStringLiteral("\r\n");
    QString cells = row(3, QString());
    cells.chop(3);  // the number, type and name
    for (int k = 4; k < kSelectionColumnCount + 1; ++k) cells += QStringLiteral(";");
    f->PasteText(wide + cells + QStringLiteral(";000000AA\r\n"), false, false);
    EXPECT_EQ(Scene->Objects()[3]->ColorSurf, 0xFFu);
  }
  // Export tells where the table went, on two lines.
  tarvik_testing::TMessageHook hook;
  tarvik_testing::Press(*f, QStringLiteral("ExportBtn"));
  ASSERT_EQ(hook.Messages().size(), 1u);
  EXPECT_TRUE(hook.Messages()[0].Text.contains(UiText("YouCanPasteThemInEXCEL", toCapital))) << hook.Texts();
  EXPECT_TRUE(hook.Messages()[0].Text.contains(UiText("ShadingObjectsCopied", toCapital) + QStringLiteral("\r\n")));
  f->close();
}

// The rows' menu at a right click: on a row not selected it selects that row alone, then offers the selection's
// commands, Paste among them, which writes the clipboard's column into the row chosen. A read-only list offers
// nothing that changes the scene.
TEST_F(ObjectSelectionFormTest, TheRowsMenuSelectsTheRowClickedAndPastesIntoIt) {
  auto f = Open(false, dcUser);
  ClickRow(*f, 0);
  const QString header = QStringLiteral("#;") + QString::fromStdString(SelectionColumnTitle(scType)) +
                         QLatin1Char(';') + QString::fromStdString(SelectionColumnTitle(scName)) + QStringLiteral("\r\n");
  QApplication::clipboard()->setText(header + QStringLiteral("9;x;Roof West renamed\r\n"));
  tarvik_testing::WithContextMenu(f->Tree(), f->Tree()->visualRect(f->Tree()->model()->index(2, 2)).center(),
                                  [&f](QMenu& aMenu) {
                                    EXPECT_EQ(aMenu.objectName(), QStringLiteral("TreeMenu"));
                                    ASSERT_EQ(f->SelectedObjects.size(), 1u);
                                    EXPECT_EQ(f->SelectedObjects[0]->Comment, "Roof West");
                                    EXPECT_EQ(tarvik_testing::MenuEntries(aMenu).join(QLatin1Char(',')),
                                              QStringLiteral("SelectAllAction,UnselectAllAction,ExpandAllAction,"
                                                             "CollapseAllAction,-,ModifySelectedAction,CopyAction,"
                                                             "PasteAction,PasteVOAction,DeleteSelectedAction"));
                                    tarvik_testing::ClickMenuEntry(aMenu, "PasteAction");
                                  });
  EXPECT_EQ(Scene->Objects()[2]->Comment, "Roof West renamed");
  EXPECT_EQ(Scene->Objects()[0]->Comment, "Roof East 1");
  f->close();
  auto readonly = Open(true, dcUser);
  const QPoint roofWest = readonly->Tree()->visualRect(readonly->Tree()->model()->index(2, 2)).center();
  tarvik_testing::WithContextMenu(readonly->Tree(), roofWest, [](QMenu& aMenu) {
    EXPECT_EQ(tarvik_testing::MenuEntries(aMenu).join(QLatin1Char(',')),
              QStringLiteral("SelectAllAction,UnselectAllAction,ExpandAllAction,CollapseAllAction,-,CopyAction"));
  });
  readonly->close();
}

// A dome and its back faces are one object to the user: a click on the dome's row selects the back faces' row too,
// both go to the editor, and the label names the dome alone.
TEST_F(ObjectSelectionFormTest, ADomesRowSelectsItsPairCountedOnce) {
  auto& dome = static_cast<TShdDomeField&>(Scene->AddObject(std::make_unique<TShdDomeField>(Scene)));
  auto& back = static_cast<TShdDomeField&>(Scene->AddObject(std::make_unique<TShdDomeField>(Scene)));
  dome.SetMainField(back);
  dome.Comment = "Dome";
  back.Comment = "Dome back faces";
  dome.ConstruitObjet3D();
  back.ConstruitObjet3D();
  auto f = Open(false, dcUser);
  f->ModifyInEditor = [] {};
  const std::vector<std::string> names = Names(*f);
  const auto row = std::find(names.begin(), names.end(), "Dome") - names.begin();
  ASSERT_LT(size_t(row), names.size());
  ClickRow(*f, int(row));
  ASSERT_EQ(f->SelectedObjects.size(), 2u);
  EXPECT_NE(std::find(f->SelectedObjects.begin(), f->SelectedObjects.end(), &back), f->SelectedObjects.end());
  EXPECT_EQ(Editor.size(), 2u);
  EXPECT_EQ(f->SelectedLabel()->text(), QStringLiteral("Dome"));
  EXPECT_TRUE(f->Action("ModifySelectedAction")->isEnabled()) << "one object for the Modify command";
  // Ctrl-clicked off, the dome takes its pair off with it (its still selected pair does not put it back).
  ClickRow(*f, int(row), Qt::ControlModifier);
  EXPECT_TRUE(f->SelectedObjects.empty()) << f->SelectedObjects.size();
  EXPECT_TRUE(Editor.empty());
  // Chosen alone (pair selection off, as while the orientations window is open), an edit of the dome still records
  // its back faces for the undo: they follow the dome's change.
  f->EnableDomePairSelection = false;
  std::vector<TShdObject*> recorded;
  f->BeginEdit = [&recorded](const std::vector<TShdObject*>& aObjects) { recorded = aObjects; };
  f->EndEdit = [](bool) {};
  ClickRow(*f, int(row));
  ASSERT_EQ(f->SelectedObjects, std::vector<TShdObject*>{&dome});
  TCellValue tilt;
  tilt.Text = "20";
  f->ApplyToSelection(scTilt, tilt);
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), &back), recorded.end());
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), &dome), recorded.end());
  f->close();
}

// The table shows each object's picture beside its type, and the shadow column's picture in its header.
TEST_F(ObjectSelectionFormTest, TypeCellsShowTheObjectsPicture) {
  auto f = Open(true, dcUser);
  QAbstractItemModel* m = f->Tree()->model();
  const int typeCol = int(scType) - 1;
  const std::vector<TObjSelRow> rows = f->ShownRows();
  ASSERT_GT(m->rowCount(), 0);
  ASSERT_GE(rows.size(), size_t(m->rowCount()));
  for (int r = 0; r < m->rowCount(); ++r) {
    const QVariant v = m->index(r, typeCol).data(Qt::DecorationRole);
    ASSERT_TRUE(v.canConvert<QIcon>()) << r;
    const TObjSelRow& row = rows[size_t(r)];
    EXPECT_EQ(qvariant_cast<QIcon>(v).pixmap(16, 16).toImage(),
              ShdObjectIcon(row.Obj->GetIconName()).pixmap(16, 16).toImage())
        << row.Obj->Comment;
  }
  const QVariant header = m->headerData(int(scShadowCasting) - 1, Qt::Horizontal, Qt::DecorationRole);
  EXPECT_TRUE(header.canConvert<QIcon>());
  f->close();
}

// A refill of the list (a field's rectangles changed) leaves the field's row expanded as it was. Delete with no
// editor behind the list takes the selected rows out of it and leaves the scene's objects alone.
TEST_F(ObjectSelectionFormTest, RefillKeepsTheExpansionAndDeleteWithoutAnEditorTakesOnlyTheRows) {
  auto rect = std::make_unique<TShdRectField>(Scene);
  rect->SetRectangles(3);
  rect->LongA = {4, 5, 6};
  rect->LargA = {2, 2, 2};
  rect->XOrig = {0, 5, 11};
  rect->YOrig = {0, 0, 1};
  rect->Comment = "Rects";
  rect->ConstruitObjet3D();
  TShdRectField* field = rect.get();
  Scene->AddObject(std::move(rect));
  auto f = Open(false, dcUser);
  QTreeView* t = f->Tree();
  const auto rowOf = [&f, t](const std::string& aName) {
    const std::vector<TObjSelRow> rows = f->ShownRows();
    for (size_t i = 0; i < rows.size(); ++i)
      if (rows[i].Obj->Comment == aName) return t->model()->index(int(i), 0);
    return QModelIndex();
  };
  ASSERT_TRUE(rowOf("Rects").isValid());
  t->expand(rowOf("Rects"));
  field->SetRectangles(4);
  field->ConstruitObjet3D();
  f->SceneChanged({});
  ASSERT_EQ(t->model()->rowCount(rowOf("Rects")), 4);
  EXPECT_TRUE(t->isExpanded(rowOf("Rects")));

  const size_t objects = Scene->Objects().size();
  ClickRow(*f, rowOf("Rects").row());
  ASSERT_EQ(f->SelectedObjects, std::vector<TShdObject*>{field});
  tarvik_testing::TMessageHook hook;
  hook.AnswerNext(true);
  f->Action("DeleteSelectedAction")->trigger();
  EXPECT_FALSE(rowOf("Rects").isValid());
  EXPECT_EQ(Scene->Objects().size(), objects);
  EXPECT_TRUE(f->SelectedObjects.empty());
  f->close();
}

// While a cell is edited Copy and Paste are off (Ctrl+C / Ctrl+V go to the editor), and on again once it closes;
// the rows' menu gives up the edit without writing it.
TEST_F(ObjectSelectionFormTest, ACellEditTurnsCopyAndPasteOffAndTheMenuCancelsIt) {
  auto f = Open(false, dcUser);
  ClickRow(*f, 0);
  QTreeView* t = f->Tree();
  const std::string name = Scene->Objects()[0]->Comment;
  const QModelIndex cell = t->model()->index(0, f->ViewColumn(scName));
  t->selectionModel()->setCurrentIndex(cell, QItemSelectionModel::NoUpdate);
  f->activateWindow();
  QTRY_VERIFY(f->isActiveWindow());
  t->setFocus();
  QTest::keyClick(t, Qt::Key_F2);
  auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(f->Action("CopyAction")->isEnabled());
  EXPECT_FALSE(f->Action("PasteAction")->isEnabled());
  editor->setText(QStringLiteral("Not written"));
  tarvik_testing::WithContextMenu(t, t->visualRect(t->model()->index(0, 2)).center(), [](QMenu&) {});
  QTRY_VERIFY(f->Action("PasteAction")->isEnabled());
  EXPECT_TRUE(f->Action("CopyAction")->isEnabled());
  EXPECT_EQ(Scene->Objects()[0]->Comment, name);
  f->close();
}

}  // namespace
}  // namespace tarvik::ui
