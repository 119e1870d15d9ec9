// The choice of a site, a seller's address or a client, as a user makes it: a country chosen in its box, a town
// typed, a row picked; the contacts filtered by what they deal in; the project's client deselected.
#include <filesystem>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "base/databases/component_lists.h"
#include "base/databases/database_lists.h"
#include "base/environment/init_var.h"
#include "base/objects/contact.h"
#include "base/objects/obj_pv_types.h"
#include "site/geo_site.h"
#include "site/site_lists.h"
#include "ui/framework/column_list_box.h"
#include "ui/framework/object_choice_form.h"
#include "ui_test_app.h"
#include "user_actions.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

// Picks an entry through the popup as a user does, so the box sends its usual signals. The popup
// is opened first because its view has to be laid out before visualRect gives a usable place, and
// scrollTo brings a far entry into reach. Returns false when the text is absent (findText gives
// -1) or when the click did not make the entry current.
bool SiteChoicePick(QComboBox* aCombo, const QString& aText) {
  const int target = aCombo->findText(aText);
  if (target < 0) return false;
  aCombo->showPopup();
  QAbstractItemView* v = aCombo->view();
  const QModelIndex i = v->model()->index(target, 0);
  v->scrollTo(i);
  QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
  return aCombo->currentIndex() == target;
}

// The click goes to the viewport, which is where an item view receives its mouse events. There is
// no scrolling here, so the row must already be in sight.
void SiteChoiceClickRow(QTreeView* aView, int aRow) {
  QTest::mouseClick(aView->viewport(), Qt::LeftButton, {}, aView->visualRect(aView->model()->index(aRow, 0)).center());
}

// Turns a row of the view into the object's number in the list, held under Qt::UserRole. The two
// differ once rows are filtered, so SortObject and NoObjet are to be used with this number and not
// with the row.
int SiteChoiceRowObject(QTreeView* aView, int aRow) { return aView->model()->index(aRow, 0).data(Qt::UserRole).toInt(); }

// Modes are sums of bits: 327 is 256 + 64 + 4 + 2 + 1, and 591 is 512 + 64 + 8 + 4 + 2 + 1.
constexpr int kSiteToolMode = 327;     // the databases tool on sites: object, New, Open, Delete, search
constexpr int kProjectClientMode = 591;  // the client of a project: object, New, Open, OK, Delete, deselect

// New on a list of a kind no object is made of tells the user so, and gives no object.
TEST(SiteContactChoiceTest, NewOfAKindThatCannotBeMadeSaysSo) {
  tarvik_testing::EnsureUiApp();
  TListeObjetsPV list(nullptr, 0, 1, pvPrices);
  TChoixObjetPVForm form(nullptr, list, kSiteToolMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Set up before the click, so that the message raised during it is recorded.
  tarvik_testing::TRecordedBoxes boxes;
  ASSERT_TRUE(form.NewBtn()->isVisible());
  QTest::mouseClick(form.NewBtn(), Qt::LeftButton);
  // The result says New even though nothing was made; only the null ObjetPVL tells a caller that
  // there is no object.
  EXPECT_EQ(form.result(), mrNewObject);
  EXPECT_EQ(list.ObjetPVL, nullptr);
  EXPECT_EQ(boxes.Texts, (std::vector<std::string>{"ObjPVType = Prices not supported"}));
  EXPECT_EQ(boxes.Captions, (std::vector<std::string>{"CreateObjPV"}));
}

TEST(SiteContactChoiceTest, ACountryChosenListsItsTownsAndThePickedSiteIsLoaded) {
  tarvik_testing::EnsureUiApp();
  ASSERT_TRUE(InitVar);
  // This list comes from the databases and is not the test's own, so what is loaded into it is
  // released at the end.
  TListeObjetsPV* list = DatabaseListOfType(pvSite);
  ASSERT_NE(list, nullptr);
  TChoixObjetPVForm form(nullptr, *list, kSiteToolMode);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(form.CountryComboB()->isVisible());
  QTreeView* view = form.ComponentsLBox();
  ASSERT_GE(view->model()->rowCount(), 8);  // every town of the database

  ASSERT_TRUE(SiteChoicePick(form.CountryComboB(), QStringLiteral("Spain")));
  ASSERT_EQ(view->model()->rowCount(), 1);
  const int madrid = SiteChoiceRowObject(view, 0);
  EXPECT_EQ(list->SortObject(madrid)->Pays, "Spain");
  EXPECT_EQ(list->SortObject(madrid)->Site, "Madrid");
  SiteChoiceClickRow(view, 0);
  // One click on a row sets both the list's selection and the site and country remembered in
  // InitVar.
  EXPECT_EQ(list->NoObjet, madrid);
  EXPECT_EQ(InitVar->LastSite, madrid);
  EXPECT_EQ(InitVar->LastCountry, "Spain");

  // Back to every country: a town typed is found among all of them.
  ASSERT_TRUE(SiteChoicePick(form.CountryComboB(), form.CountryComboB()->itemText(0)));
  EXPECT_GE(view->model()->rowCount(), 8);
  QTest::keyClicks(form.SearchEdit(), QStringLiteral("Gene"));
  const int row = view->currentIndex().row();
  ASSERT_GE(row, 0);
  EXPECT_EQ(list->SortObject(SiteChoiceRowObject(view, row))->Site, "Geneva");
  EXPECT_EQ(list->NoObjet, SiteChoiceRowObject(view, row));
  // A town of another country is not found while one country is chosen.
  ASSERT_TRUE(SiteChoicePick(form.CountryComboB(), QStringLiteral("Spain")));
  form.SearchEdit()->clear();
  QTest::keyClicks(form.SearchEdit(), QStringLiteral("Gene"));
  // A search without a match also drops the remembered site, back to 0.
  EXPECT_EQ(InitVar->LastSite, 0);
  // The current index may stay valid after the failed search, provided its row is not selected.
  EXPECT_FALSE(view->currentIndex().isValid() && view->selectionModel()->isRowSelected(view->currentIndex().row(), {}));

  // The failed search left nothing chosen, so Madrid, still the one row listed, is picked again
  // before Open.
  SiteChoiceClickRow(view, 0);
  QTest::mouseClick(form.OpenBtn(), Qt::LeftButton);
  EXPECT_EQ(form.result(), mrOpenObject);
  auto* site = dynamic_cast<TGeoSite*>(list->ObjetPVL.get());
  ASSERT_NE(site, nullptr);
  EXPECT_EQ(site->SiteName, "Madrid");
  list->ObjetPVL.reset();
}

class ContactChoiceTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can use InitVar without
  // checking it.
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    ASSERT_TRUE(InitVar);
  }
  // Writes a contact file into the folder of its kind; any kind but pvClient is written as a
  // seller. The company goes into Comment, and RowOf later finds it as Manuf in the list. Both
  // tests call this before they create their list. A failed ASSERT leaves only this helper, not
  // the calling test.
  void WriteContact(tObjPVType aKind, const std::string& aFile, const std::string& aCompany, uint32_t aCalcul) {
    std::unique_ptr<TContact> c = aKind == pvClient ? std::unique_ptr<TContact>(new TClient())
                                                    : std::unique_ptr<TContact>(new TSeller());
    c->Comment = aCompany;
    c->Person = "A. Person";
    c->City = "Lyon";
    c->Country = "France";
    c->Calcul = aCalcul;
    const std::string dir = ObjPVTypeDir(aKind, false);
    fs::create_directories(dir);
    ASSERT_TRUE(c->WriteObj(aFile, dir).HasNoFatalError());
  }
  // Gives the first row showing the company, or -1 when the filter hides it, hence the checks for
  // a value below 0.
  static int RowOf(TChoixObjetPVForm& aForm, TListeObjetsPV& aList, const std::string& aCompany) {
    QTreeView* v = aForm.ComponentsLBox();
    for (int r = 0; r < v->model()->rowCount(); ++r)
      if (aList.SortObject(SiteChoiceRowObject(v, r))->Manuf == aCompany) return r;
    return -1;
  }
};

TEST_F(ContactChoiceTest, TheSellersShownFollowWhatTheyDealIn) {
  // Bit n of Calcul answers to check box n: the maker has 16 + 256 = 272, the shop 32 + 512 = 544.
  // Each contact has one bit of the pair 4 and 5 and one of the pair 8 and 9.
  WriteContact(pvAddress, "Panel_Maker.REV", "Panel Maker", (1u << 4) | (1u << 8));
  WriteContact(pvAddress, "Inverter_Shop.REV", "Inverter Shop", (1u << 5) | (1u << 9));
  auto list = CreateComponentList(nullptr, 10, pvAddress);
  TChoixObjetPVForm form(nullptr, *list, 71);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  ASSERT_TRUE(form.SelOptionCheckB(9)->isVisible());
  EXPECT_TRUE(form.SelOptionCheckB(9)->isChecked());
  EXPECT_GE(RowOf(form, *list, "Panel Maker"), 0);
  EXPECT_GE(RowOf(form, *list, "Inverter Shop"), 0);

  QTest::mouseClick(form.SelOptionCheckB(9), Qt::LeftButton);  // no more inverter sellers
  EXPECT_EQ(list->SelOption & (1u << 9), 0u);
  EXPECT_GE(RowOf(form, *list, "Panel Maker"), 0);
  // The shop still has bit 5 in common with the options, yet it is hidden: sharing just one bit
  // with SelOption is not enough to be shown.
  EXPECT_LT(RowOf(form, *list, "Inverter Shop"), 0);
  // Box 9 is checked again first, so that the next step tests box 5 alone.
  QTest::mouseClick(form.SelOptionCheckB(9), Qt::LeftButton);
  EXPECT_GE(RowOf(form, *list, "Inverter Shop"), 0);
  // Retailers left out: the shop goes, the maker stays.
  QTest::mouseClick(form.SelOptionCheckB(5), Qt::LeftButton);
  EXPECT_LT(RowOf(form, *list, "Inverter Shop"), 0);
  EXPECT_GE(RowOf(form, *list, "Panel Maker"), 0);
}

TEST_F(ContactChoiceTest, AClientPickedOrDeselected) {
  WriteContact(pvClient, "Farm_Owner.CLT", "Farm Owner", 0);
  WriteContact(pvClient, "School_Board.CLT", "School Board", 0);
  auto list = CreateComponentList(nullptr, 10, pvClient);
  {
    TChoixObjetPVForm form(nullptr, *list, kProjectClientMode);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_TRUE(form.DeselectClientBtn()->isVisible());
    // The boxes for what a seller deals in are not offered for clients.
    EXPECT_FALSE(form.SelOptionCheckB(9)->isVisible());
    const int row = RowOf(form, *list, "School Board");
    ASSERT_GE(row, 0);
    SiteChoiceClickRow(form.ComponentsLBox(), row);
    QTest::mouseClick(form.OKBtn(), Qt::LeftButton);
    EXPECT_EQ(form.result(), mrOk);
    auto* client = dynamic_cast<TContact*>(list->ObjetPVL.get());
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->Comment, "School Board");
    // Released here so that the second form, which works on the same list, starts without a loaded
    // client.
    list->ObjetPVL.reset();
  }
  {
    TChoixObjetPVForm form(nullptr, *list, kProjectClientMode);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.DeselectClientBtn(), Qt::LeftButton);
    // Deselecting closes the form with mrOk, just as a pick does; NoObjet at -1 and a null
    // ObjetPVL are what tell a caller that no client is wanted.
    EXPECT_EQ(form.result(), mrOk);
    EXPECT_EQ(list->NoObjet, -1);
    EXPECT_EQ(list->ObjetPVL, nullptr);
  }
  // Without the deselect bit, or for another kind, there is no such button.
  TChoixObjetPVForm form(nullptr, *list, kProjectClientMode & ~kChoiceDeselectClient);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_FALSE(form.DeselectClientBtn()->isVisible());
}

}  // namespace
}  // namespace tarvik::ui
