// The choice of a component over the database lists, as a user makes it: a manufacturer picked in its box, a
// name typed in the search box, a row clicked, a favourite marked with a right click, a battery technology
// chosen, a user file deleted into the recycle bin.
#include <filesystem>
#include <algorithm>
#include <set>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/obj_pv_types.h"
#include "util/tags/enum_labels.h"
#include "common/test_paths.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/object_choice_form.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// The user opens a combo box and clicks one of its items.
bool CompChoicePick(QComboBox* aCombo, const QString& aText) {
  const int target = aCombo->findText(aText);
  if (target < 0) return false;
  aCombo->showPopup();
  QAbstractItemView* v = aCombo->view();
  const QModelIndex i = v->model()->index(target, 0);
  v->scrollTo(i);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
  return aCombo->currentIndex() == target;
}

void CompChoiceClickRow(QTreeView* aView, int aRow, Qt::MouseButton aButton = Qt::LeftButton) {
  const QRect r = aView->visualRect(aView->model()->index(aRow, 0));
  QTest::mouseClick(aView->viewport(), aButton, {}, r.center());
}

QString CompChoiceCell(QTreeView* aView, int aRow, int aCol) { return aView->model()->index(aRow, aCol).data().toString(); }

int CompChoiceColumn(QTreeView* aView, const QString& aTitle) {
  for (int c = 0; c < aView->model()->columnCount(); ++c)
    if (aView->model()->headerData(c, Qt::Horizontal).toString().contains(aTitle, Qt::CaseInsensitive)) return c;
  return -1;
}

class ComponentChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ASSERT_TRUE(InitVar);
    Recycle = tarvik_testing::UiTestFolder(QStringLiteral("component_recycle"));
  }
  std::unique_ptr<TListeObjetsPV> MakeList(tObjPVType aKind) {
    std::unique_ptr<TListeObjetsPV> l = CreateComponentList(nullptr, 10, aKind);
    if (auto* c = dynamic_cast<TListeComposants*>(l.get())) c->ReferenceYear = 2024;
    return l;
  }
  QString Recycle;
};

constexpr int kChoiceMode = kChoiceReturnsObject | kChoiceNewBtn | kChoiceOpenBtn | kChoiceOKBtn | kChoiceDeleteBtn |
                            kChoiceSearch;

// The inverters' list, as opened from the databases: every column but the last (which takes the rest) shows its
// title and each of its texts whole.
TEST_F(ComponentChoiceTest, TheInverterListShowsItsColumnsWhole) {
  auto list = MakeList(pvGInverter);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeView* view = form.ComponentsLBox();
  const QAbstractItemModel* m = view->model();
  ASSERT_GT(m->rowCount(), 0);
  ASSERT_GE(m->columnCount(), 5);
  const QFontMetrics cells(view->font()), titles(view->header()->font());
  for (int c = 0; c + 1 < m->columnCount(); ++c) {
    const QString title = m->headerData(c, Qt::Horizontal).toString();
    const int width = view->header()->sectionSize(c);
    EXPECT_GE(width, titles.horizontalAdvance(title)) << title.toStdString();
    for (int r = 0; r < m->rowCount(); ++r) {
      const QString text = m->index(r, c).data().toString();
      EXPECT_GE(width, cells.horizontalAdvance(text)) << title.toStdString() << ": " << text.toStdString();
    }
  }
}

// The preferences' last numbers count in the program's lists: a list of its own opens on every manufacturer
// whatever they say.
TEST_F(ComponentChoiceTest, AListOfItsOwnOpensOnEveryManufacturerWhateverTheLastNumbers) {
  const int32_t kept = InitVar->LastPVModule;
  InitVar->LastPVModule = 3;
  auto list = MakeList(pvModule);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.ComponentsLBox()->model()->rowCount(), 5);
  InitVar->LastPVModule = kept;
}

TEST_F(ComponentChoiceTest, ManufacturerSearchAndPick) {
  auto list = MakeList(pvModule);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeView* view = form.ComponentsLBox();
  const int manufCol = CompChoiceColumn(view, QStringLiteral("Manufacturer"));
  ASSERT_GE(manufCol, 0);
  ASSERT_EQ(view->model()->rowCount(), 5);

  ASSERT_TRUE(CompChoicePick(form.ManufComboBox(), QStringLiteral("Sample Solar")));
  EXPECT_EQ(dynamic_cast<TListeComposants&>(*list).Manufacturer, "Sample Solar");
  ASSERT_EQ(view->model()->rowCount(), 2);
  for (int r = 0; r < 2; ++r)
    EXPECT_EQ(list->SortObject(view->model()->index(r, 0).data(Qt::UserRole).toInt())->Manuf, "Sample Solar");
  // The entries before the manufacturers read as words (no mark in front of them).
  for (int i = 0; i < form.ManufComboBox()->count(); ++i)
    EXPECT_FALSE(form.ManufComboBox()->itemText(i).startsWith(QLatin1Char('_'))) << form.ManufComboBox()->itemText(i).toStdString();
  ASSERT_TRUE(CompChoicePick(form.ManufComboBox(), QStringLiteral("All manufacturers")));
  ASSERT_EQ(view->model()->rowCount(), 5);

  // A name without digits is sought among the manufacturers: the list is sorted by them at the first letter.
  ASSERT_TRUE(form.TriRadioB(1)->isChecked());
  QTest::keyClicks(form.SearchEdit(), QStringLiteral("Sam"));
  EXPECT_EQ(list->TriOption, 3);
  EXPECT_TRUE(form.TriRadioB(3)->isChecked());
  const int row = view->currentIndex().row();
  ASSERT_GE(row, 0);
  EXPECT_EQ(CompChoiceCell(view, row, manufCol), QStringLiteral("Sample Solar"));
  EXPECT_EQ(list->NoObjet, view->model()->index(row, 0).data(Qt::UserRole).toInt());

  // A click on another row chooses it; OK hands its object out.
  const int other = row == 0 ? 1 : 0;
  CompChoiceClickRow(view, other);
  const int chosen = view->model()->index(other, 0).data(Qt::UserRole).toInt();
  EXPECT_EQ(list->NoObjet, chosen);
  // Export copies the chosen module as one line.
  ASSERT_TRUE(form.ExportBtn()->isEnabled());
  QString told;
  form.Inform = [&](const QString&, const QString& aText) { told = aText; };
  QTest::mouseClick(form.ExportBtn(), Qt::LeftButton);
  EXPECT_FALSE(told.isEmpty());
  const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(lines[0].contains(QString::fromStdString(list->SortObject(chosen)->Model))) << lines[0].toStdString();
  EXPECT_FALSE(lines[0].contains(QLatin1Char('$')));
  ASSERT_TRUE(form.OKBtn()->isEnabled());
  QTest::mouseClick(form.OKBtn(), Qt::LeftButton);
  EXPECT_EQ(form.result(), mrOk);
  ASSERT_NE(list->ObjetPVL, nullptr);
  EXPECT_EQ(list->ObjetPVL->ObjPVType, pvModule);
  EXPECT_EQ(fs::path(list->ObjetPVL->NomF).stem().string(), fs::path(list->GetNomFByFileNo(chosen)).stem().string());
}

TEST_F(ComponentChoiceTest, SortByAKeyOrAColumnTitle) {
  auto list = MakeList(pvModule);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeView* view = form.ComponentsLBox();
  auto column = [&](int aCol) {
    QStringList v;
    for (int r = 0; r < view->model()->rowCount(); ++r) v << CompChoiceCell(view, r, aCol);
    return v;
  };
  // By power first.
  EXPECT_EQ(column(0).first(), QStringLiteral("120 Wp 57V"));
  QTest::mouseClick(form.TriRadioB(2), Qt::LeftButton);
  EXPECT_EQ(list->TriOption, 2);
  // By the technology's code, not its name.
  std::vector<int> techno;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    techno.push_back(static_cast<int>(list->SortObject(view->model()->index(r, 0).data(Qt::UserRole).toInt())->Technol));
  EXPECT_TRUE(std::is_sorted(techno.begin(), techno.end()));
  EXPECT_NE(techno.front(), techno.back());
  // The manufacturers' column title: sorted by them.
  const int manufCol = CompChoiceColumn(view, QStringLiteral("Manufacturer"));
  QHeaderView* header = view->header();
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(manufCol) + 5, header->height() / 2));
  EXPECT_EQ(list->TriOption, 3);
  EXPECT_TRUE(form.TriRadioB(3)->isChecked());
  QStringList makers = column(manufCol);
  EXPECT_EQ(makers.first(), QStringLiteral("Generic"));
  EXPECT_EQ(makers.last(), QStringLiteral("Sample Solar"));
  // A letter typed in the list starts the search with it.
  view->setFocus();
  QTest::keyClick(view, Qt::Key_S);
  EXPECT_EQ(form.SearchEdit()->text(), QStringLiteral("s"));
  QTest::keyClicks(form.SearchEdit(), QStringLiteral("am"));
  EXPECT_EQ(list->SortObject(list->NoObjet)->Manuf, "Sample Solar");
}

// Each sort button is a binding of its own, standing for its key; the window keeps its width and a least height.
TEST_F(ComponentChoiceTest, EachSortButtonStandsForItsKeyInAWindowOfFixedWidth) {
  auto list = MakeList(pvModule);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  for (int k = 1; k <= 3; ++k) {
    auto* b = dynamic_cast<TTransferControlRadioButton*>(form.TransferController().GetTransferControl(100 + k));
    ASSERT_NE(b, nullptr) << k;
    EXPECT_EQ(b->Control(), form.TriRadioB(k));
    EXPECT_EQ(b->CheckedValue(), k);
  }
  QTest::mouseClick(form.TriRadioB(3), Qt::LeftButton);
  EXPECT_EQ(list->TriOption, 3);
  EXPECT_EQ(form.minimumWidth(), form.maximumWidth());
  EXPECT_GT(form.minimumWidth(), 1100);
  EXPECT_LE(form.minimumWidth(), 1180);
  EXPECT_GT(form.minimumHeight(), 600);
  EXPECT_LE(form.minimumHeight(), 700);
}

TEST_F(ComponentChoiceTest, FavouritesMarkedAndShown) {
  auto list = MakeList(pvModule);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeView* view = form.ComponentsLBox();
  ASSERT_TRUE(form.FavoritesBtn()->isVisible());
  // A right click marks the row's component, which is painted green at once.
  CompChoiceClickRow(view, 2, Qt::RightButton);
  const int fav = view->model()->index(2, 0).data(Qt::UserRole).toInt();
  EXPECT_TRUE(list->isFavorite(fav));
  EXPECT_EQ(view->model()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xB0, 0xFF, 0xB0));
  EXPECT_FALSE(view->model()->index(1, 0).data(Qt::BackgroundRole).isValid());
  const std::string favFile = list->FavoritesFileName();
  ASSERT_FALSE(favFile.empty());
  EXPECT_TRUE(fs::exists(favFile));

  // In the favourites mode the rows selected change their mark when the mode is left.
  QTest::mouseClick(form.FavoritesBtn(), Qt::LeftButton);
  ASSERT_TRUE(form.FavoritesON());
  EXPECT_FALSE(form.OKBtn()->isEnabled());
  CompChoiceClickRow(view, 0);
  CompChoiceClickRow(view, 2);
  const int first = view->model()->index(0, 0).data(Qt::UserRole).toInt();
  QTest::mouseClick(form.FavoritesBtn(), Qt::LeftButton);
  EXPECT_FALSE(form.FavoritesON());
  EXPECT_TRUE(list->isFavorite(first));
  EXPECT_FALSE(list->isFavorite(fav));

  // Only the favourites through the availability box.
  ASSERT_TRUE(CompChoicePick(form.AvailComboB(), QStringLiteral("Favorites")));
  ASSERT_EQ(view->model()->rowCount(), 1);
  EXPECT_EQ(view->model()->index(0, 0).data(Qt::UserRole).toInt(), first);
  EXPECT_EQ(list->YearMode, ymFavorite);
  // A right click there changes nothing.
  CompChoiceClickRow(view, 0, Qt::RightButton);
  EXPECT_TRUE(list->isFavorite(first));
  ASSERT_TRUE(CompChoicePick(form.AvailComboB(), QStringLiteral("All the modules")));
  EXPECT_EQ(view->model()->rowCount(), 5);

  // A new list of the kind reads the same favourites back.
  auto again = MakeList(pvModule);
  TChoixObjetPVForm second(nullptr, *again, kChoiceMode);
  second.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&second));
  EXPECT_TRUE(again->isFavorite(first));
  EXPECT_FALSE(again->isFavorite(fav));
}

// F1 in a choice opens the page of its kind's choice.
TEST_F(ComponentChoiceTest, EachKindsChoiceHasItsHelpPage) {
  for (const auto& [kind, topic] : {std::pair{pvModule, 419}, std::pair{pvGInverter, 430}, std::pair{pvBattery, 438},
                                    std::pair{pvRegulator, 84}}) {
    auto list = MakeList(kind);
    TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.HelpScreen(), topic) << ObjPVTypeName(kind);
    form.reject();
  }
}

TEST_F(ComponentChoiceTest, BatteryTechnologyFilter) {
  auto list = MakeList(pvBattery);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeView* view = form.ComponentsLBox();
  ASSERT_TRUE(form.MainTechnoComboB()->isVisible());
  const int all = view->model()->rowCount();
  ASSERT_GE(all, 5);
  ASSERT_TRUE(CompChoicePick(form.MainTechnoComboB(), QString::fromStdString(BattMainTechnoText(baLithium))));
  EXPECT_EQ(InitVar->LastBatTechno, baLithium);
  std::set<QString> models;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    for (int c = 0; c < view->model()->columnCount(); ++c) models.insert(CompChoiceCell(view, r, c));
  EXPECT_EQ(view->model()->rowCount(), 2);
  for (int r = 0; r < view->model()->rowCount(); ++r)
    EXPECT_TRUE(IsLithiumTechnol(list->SortObject(view->model()->index(r, 0).data(Qt::UserRole).toInt())->BattTechnol));
  EXPECT_TRUE(models.count(QStringLiteral("Li-ion LFP 51.2V 100Ah")));
  EXPECT_TRUE(models.count(QStringLiteral("SST-NMC rack 48V")));
  ASSERT_TRUE(CompChoicePick(form.MainTechnoComboB(), QString::fromStdString(BattMainTechnoText(baAllTechno))));
  EXPECT_EQ(view->model()->rowCount(), all);
  InitVar->LastBatTechno = baAllTechno;
}

// The sample inverters are made for a 50 Hz grid, a 60 Hz grid or both: a frequency box cleared by the user hides
// the inverters made only for its grid, both cleared list them all again.
TEST_F(ComponentChoiceTest, InverterGridFrequencyBoxes) {
  auto list = MakeList(pvGInverter);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeView* view = form.ComponentsLBox();
  const int modelCol = CompChoiceColumn(view, QStringLiteral("Model"));
  ASSERT_GE(modelCol, 0);
  auto shown = [&] {
    std::set<QString> m;
    for (int r = 0; r < view->model()->rowCount(); ++r) m.insert(CompChoiceCell(view, r, modelCol).trimmed());
    return m;
  };
  const QString both = QStringLiteral("Grid 5 kW 1 MPPT"), only50 = QStringLiteral("Grid 50 kW 4 MPPT"),
                only60 = QStringLiteral("SP-60Hz 10");
  QCheckBox* f50 = form.F50HzCheckB();
  QCheckBox* f60 = form.F60HzCheckB();
  ASSERT_TRUE(f50->isVisible());
  ASSERT_TRUE(f50->isChecked());
  ASSERT_TRUE(f60->isChecked());
  const std::set<QString> all = shown();
  for (const QString& m : {both, only50, only60}) ASSERT_TRUE(all.count(m)) << m.toStdString();

  struct Case {
    QCheckBox* Click;
    bool Both, Only50, Only60;
  };
  // From both listed: 60 Hz off, 60 Hz on again, 50 Hz off, then 60 Hz off too (no filter left).
  const Case cases[] = {{f60, true, true, false}, {f60, true, true, true}, {f50, true, false, true},
                        {f60, true, true, true}};
  for (const Case& c : cases) {
    QTest::mouseClick(c.Click, Qt::LeftButton);
    const std::set<QString> m = shown();
    EXPECT_EQ(m.count(both) == 1, c.Both);
    EXPECT_EQ(m.count(only50) == 1, c.Only50);
    EXPECT_EQ(m.count(only60) == 1, c.Only60);
  }
  EXPECT_FALSE(f50->isChecked());
  EXPECT_FALSE(f60->isChecked());

  // The filter follows a change of manufacturer.
  QTest::mouseClick(f50, Qt::LeftButton);
  ASSERT_TRUE(CompChoicePick(form.ManufComboBox(), QStringLiteral("Sample Power")));
  EXPECT_FALSE(shown().count(only60));
  EXPECT_FALSE(shown().empty());
}

TEST_F(ComponentChoiceTest, DeleteMovesAUserFileOnlyToTheRecycleBin) {
  const fs::path userDir = ObjPVTypeDir(pvModule, false);
  fs::create_directories(userDir);
  const fs::path user = userDir / "Tarvik_TarvikDemo330M.pan";
  fs::copy_file(fs::path(TARVIK_SOURCE_DATA_DIR) / "DataRO" / "Demo" / "PVModules" / "Tarvik_TarvikDemo330M.pan", user,
                fs::copy_options::overwrite_existing);
  auto list = MakeList(pvModule);
  TChoixObjetPVForm form(nullptr, *list, kChoiceMode);
  form.RecycleDir = Recycle;
  form.Confirm = [](const QString&) { return true; };
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QTreeView* view = form.ComponentsLBox();
  ASSERT_EQ(view->model()->rowCount(), 6);
  int userRow = -1;
  for (int r = 0; r < 6; ++r)
    if (list->GetNomFByFileNo(view->model()->index(r, 0).data(Qt::UserRole).toInt()) == user.filename().string())
      userRow = r;
  ASSERT_GE(userRow, 0);
  // A database line is not offered for deletion.
  CompChoiceClickRow(view, userRow == 0 ? 1 : 0);
  EXPECT_FALSE(form.DeleteBtn()->isEnabled());
  CompChoiceClickRow(view, userRow);
  ASSERT_TRUE(form.DeleteBtn()->isEnabled());
  QTest::mouseClick(form.DeleteBtn(), Qt::LeftButton);
  EXPECT_FALSE(fs::exists(user));
  EXPECT_TRUE(fs::exists(fs::path(Recycle.toStdString()) / user.filename()));
  EXPECT_EQ(view->model()->rowCount(), 5);
  EXPECT_EQ(list->NoObjet, view->model()->index(view->currentIndex().row(), 0).data(Qt::UserRole).toInt());
}

TEST_F(ComponentChoiceTest, OneChoiceThroughTheSharedListHandsTheObjectOut) {
  // A row clicked and Open give the loaded battery.
  int no = 0;
  std::unique_ptr<TObjPV> obj;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TChoixObjetPVForm*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    CompChoiceClickRow(form->ComponentsLBox(), 1);
    QTest::mouseClick(form->OpenBtn(), Qt::LeftButton);
  });
  const int result = ChoixObjetPV(nullptr, pvBattery, kChoiceMode, no, obj);
  ASSERT_NE(DatabaseListOfType(pvBattery), nullptr);
  EXPECT_EQ(result, mrOpenObject);
  ASSERT_NE(obj, nullptr);
  EXPECT_EQ(obj->ObjPVType, pvBattery);
  EXPECT_GT(no, 0);
  EXPECT_EQ(DatabaseListOfType(pvBattery)->ObjetPVL, nullptr);  // the caller owns it now
  EXPECT_EQ(DatabaseListOfType(pvBattery)->fListColBox, nullptr);
}

}  // namespace
}  // namespace tarvik::ui
