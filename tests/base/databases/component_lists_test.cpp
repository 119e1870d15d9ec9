/*
 * Checks the lists from which a user picks a component: which makers and elements are offered, in
 * what order and with what row text. Fill loads the elements from a private copy of the databases;
 * FillManufacturerList then gathers their makers with a joined status, and FillManufacturersCombo
 * offers the makers that GetAcceptStatus accepts. SetListeTriee filters and sorts the elements and
 * writes them to the controls attached to the list by pointer, so a control must be attached
 * before the call that fills it. Year mode, list mode, choice filter and battery technology are
 * state of the list and stay in force from one call to the next.
 */
#include "base/databases/component_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "base/databases/component_db.h"
#include "base/databases/component_table.h"
#include "base/environment/init_var.h"
#include "common/developer_boxes.h"
#include "util/core/cipher.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(TARVIK_TEST_DATA_DIR) / "dbcomp" / "DataRO";
constexpr std::string_view kPhrase = "fixture pass phrase";
// A fixed reference year keeps the availability results independent of the clock: an end in 2023
// is "last year", one in 2024 is still current.
constexpr int kYear = 2024;

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Beside the copied databases and the saved globals, each test gets a fresh InitVar, so settings
// written by one test do not reach the next.
class ComponentListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    savedPhrase_ = ReadOnlyDataPassPhrase();
    dir_ = fs::temp_directory_path() / ("tarvik_dbcomp_lists_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DataRO");
    for (const auto& e : fs::directory_iterator(kFixture)) {
      const std::string name = e.path().filename().string();
      std::string data = ReadAll(e.path());
      // The plain text is enciphered by the deciphering call, as the cipher is its own inverse.
      if (name == kPVModuleDB || name == kInverterDB || name == kBatteryDB) data = DecipherData(data, kPhrase);
      // The temporary stream is closed at the end of this statement, so the file is complete
      // before a list reads it.
      std::ofstream(dir_ / "DataRO" / name, std::ios::binary) << data;
    }
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    // SetUp puts no files under this user folder, so the element numbers used in the tests are
    // those of the database lines.
    SetObjPVTypeDataRoot((dir_ / "User" / "Tarvik7.0_Data").string() + "/");
    SetReadOnlyDataPassPhrase(kPhrase);
    InitVar = std::make_unique<TInitVar>();
  }
  void TearDown() override {
    InitVar.reset();
    SetReadOnlyDataPassPhrase(savedPhrase_);
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  // A template, so that module, battery and regulator lists and the test's own subclass are filled
  // through their own type. The reference year is set before the fill.
  template <class L>
  void Fill(L& l) {
    l.MessVide = false;
    l.ReferenceYear = kYear;
    l.SetMask();
    l.SetListe();
  }
  // The rows of the multi-column list as element numbers.
  static std::vector<int> Order(const TListColBox& box) {
    std::vector<int> v;
    for (const TListItem& r : box.Items) v.push_back(r.Object);
    return v;
  }
  // Gives null when the element has no row, which some tests use to show that a filter hides it.
  // The pointer leads into box.Items, so it is fetched anew after each SetListeTriee.
  static const TListItem* Row(const TListColBox& box, int no) {
    for (const TListItem& r : box.Items)
      if (r.Object == no) return &r;
    return nullptr;
  }
  // Compares the whole text, so part of a maker's name does not match.
  static bool HasManuf(const TListControl& c, std::string_view text) {
    return std::any_of(c.Items.begin(), c.Items.end(), [&](const TListItem& r) { return r.Text == text; });
  }

  TRuntimeEnv savedEnv_;
  std::string savedPhrase_;
  fs::path dir_;
};

TEST_F(ComponentListTest, AcceptStatusAndYearModes) {
  TListeComposants l(nullptr, 0, 0, pvModule);
  l.ReferenceYear = kYear;
  TSortObject k;
  // First year, last year (0 when not given) and the exact status word they must give.
  struct Case {
    int beg, end;
    uint32_t expected;
  };
  // The first year is stored as bit (year - 1987): 2010 gives bit 23, 2007 bit 20 and 2018 bit 31.
  // 1998 leaves no year bit. Without a last year, or with one not before 2024, the element counts
  // as available now; 2023 gives the last-year flag, and 2016 neither.
  for (const Case& c : {Case{0, 0, kAcceptAvailNow}, Case{2010, 2016, 1u << 23},
                        Case{2010, 2023, kAcceptAvailLastYear | (1u << 23)},
                        Case{2018, 2024, kAcceptAvailNow | (1u << 31)}, Case{2007, 0, kAcceptAvailNow | (1u << 20)},
                        Case{1998, 2030, kAcceptAvailNow}}) {
    k.YearBeg = c.beg;
    k.YearEnd = c.end;
    EXPECT_EQ(l.SetAcceptStatus(k), c.expected) << c.beg << "-" << c.end;
  }
  k.SetStatusBit(kSortHighVoltage);
  k.SetStatusBit(kSortModuleFlag23);
  k.SandiaMod = "X";
  // k still has the years 1998-2030 of the last case; the mask leaves out its availability flag so
  // that just the three property flags are compared.
  EXPECT_EQ(l.SetAcceptStatus(k) & 0x1003u, kAccept1500V | kAcceptBifacial | kAcceptSandia);

  const uint32_t from2018 = 1u << 31, from2007 = 1u << 20, from2003 = 1u << 16;
  EXPECT_TRUE(l.GetAcceptStatus("", from2018, ymFrom2018));  // unsigned comparison
  // Later years have higher bits, so one recent model is enough for a joined status: 2007 (bit 20)
  // lies above 2005 (bit 18), while 2003 alone (bit 16) stays below it.
  EXPECT_TRUE(l.GetAcceptStatus("", from2007 | from2003, ymFrom2005));
  EXPECT_FALSE(l.GetAcceptStatus("", from2003 | kAcceptAvailNow, ymFrom2005));
  EXPECT_FALSE(l.GetAcceptStatus("", kAcceptAvailLastYear, ymAvailable));
  EXPECT_TRUE(l.GetAcceptStatus("", kAcceptAvailLastYear, ymAvLastyear));
  // The mode decides before the bits do: ymNone refuses even a status with every bit set, and
  // ymFavorite accepts one with none.
  EXPECT_FALSE(l.GetAcceptStatus("", ~0u, ymNone));
  EXPECT_TRUE(l.GetAcceptStatus("", 0, ymFavorite));
  // The choice filter works on top of the year mode, so it can refuse an element under ymAll too.
  // It is set last because it would affect the checks above.
  l.ChoiceFilter = cfBiFacial;
  EXPECT_FALSE(l.GetAcceptStatus("", kAccept1500V, ymAll));
  EXPECT_TRUE(l.GetAcceptStatus("", kAcceptBifacial, ymAll));
}

// A maker entry whose acceptance fails: the developer is told which entry of how many, and the caller gets the
// failure.
TEST_F(ComponentListTest, ManufacturersComboReportsTheFailingEntryAndPassesTheFailureOn) {
  // Throws for one maker and accepts the others, so the loop over the makers passes "Generic"
  // before it fails.
  struct TFailingList : TListeComposants {
    using TListeComposants::TListeComposants;
    bool GetAcceptStatus(const std::string& aManufacturer, uint32_t, TYearMode) override {
      if (aManufacturer == "Alpha") throw std::runtime_error("status unreadable");
      return true;
    }
  };
  TFailingList l(nullptr, 0, 0, pvModule);
  Fill(l);
  l.FillManufacturerList();
  ASSERT_EQ(l.fManufacturerList.size(), 3u);
  TListControl manuf;
  l.ComboManuf = &manuf;
  l.YearMode = ymAll;
  test::TDeveloperBoxes boxes;
  EXPECT_THROW(l.FillManufacturersCombo(false), std::runtime_error);
  boxes.End();
  ASSERT_EQ(boxes.shown.size(), 1u);
  // The entry is counted from 1: "Generic" is 1 and "Alpha" 2, of 3 makers in the dictionary.
  EXPECT_EQ(boxes.shown[0],
            "TListeComposants.FillManufacturersCombo: Exception: status unreadable\r\nNoManuf = 2, Manuf.Count = 3");
}

TEST_F(ComponentListTest, ManufacturerListAndCombo) {
  TListeComposants l(nullptr, 0, 0, pvModule);
  Fill(l);
  l.FillManufacturerList();
  ASSERT_EQ(l.fManufacturerList.size(), 3u);
  EXPECT_EQ(l.fManufacturerList[0].Name, "Generic");  // generic makers stand first
  EXPECT_EQ(l.fManufacturerList[1].Name, "Alpha");
  EXPECT_EQ(l.fManufacturerList[2].Name, "MaximOptimizerModules");
  // Alpha: one product ended in 2016, one available; the union of both.
  EXPECT_EQ(l.fManufacturerList[1].Status & (kAcceptAvailNow | (1u << (2010 - 1987))),
            kAcceptAvailNow | (1u << (2010 - 1987)));

  TListControl manuf;
  l.ComboManuf = &manuf;
  l.YearMode = ymAvailable;
  l.FillManufacturersCombo(false);
  // The fixed entries are read by index next, so the test stops here if they are missing.
  ASSERT_GE(manuf.Count(), 2);
  EXPECT_EQ(manuf.Items[0].Text, "AllManufacturers");
  EXPECT_EQ(manuf.Items[1].Text, "Favorites");
  EXPECT_FALSE(HasManuf(manuf, "Generic"));  // its only product ended in 2005
  EXPECT_TRUE(HasManuf(manuf, "Alpha"));
  l.YearMode = ymAll;
  l.FillManufacturersCombo(false);
  EXPECT_TRUE(HasManuf(manuf, "Generic"));

  // Favourites entry: year mode ymFavorite; a maker chosen afterwards: back to all years.
  manuf.ItemIndex = 1;
  l.OnChangeManufacturer(true);
  EXPECT_EQ(l.YearMode, ymFavorite);
  EXPECT_EQ(l.ComponentsListMode, lmFavorites);
  // Each maker row carries its number in the maker dictionary, counted from 1, so "Alpha" at index
  // 1 is object 2. The row is searched by that number because its position depends on which makers
  // the year mode lets in.
  manuf.ItemIndex = manuf.IndexOfObject(2);  // "Alpha"
  ASSERT_EQ(manuf.SelectedText(), "Alpha");
  l.OnChangeManufacturer(true);
  EXPECT_EQ(l.YearMode, ymAll);
  EXPECT_EQ(l.ComponentsListMode, lmOneManuf);
  EXPECT_EQ(l.Manufacturer, "Alpha");

  // The model is found whatever its case, but the maker must match in full: "A" does not stand for
  // "Alpha".
  EXPECT_EQ(l.GetNoObjetByModel("Alpha", "a400"), 2);
  EXPECT_EQ(l.GetNoObjetByModel("A", "A400"), -1);
  EXPECT_EQ(l.GetNoObjetByModel("Alpha", "Nothing"), -1);
  EXPECT_EQ(l.NoFirstObjetManuf(" generic"), 3);
  // Element 4 keeps its own maker although the dictionary has no "Beta" entry: as an optimizer
  // module it is gathered under "MaximOptimizerModules".
  EXPECT_EQ(l.ManufName(4), "Beta");
  // A number outside the list gives an empty text.
  EXPECT_EQ(l.ModelName(99), "");
}

TEST_F(ComponentListTest, ModuleTableLinesAndOrder) {
  TListeComposants l(nullptr, 0, 0, pvModule);
  Fill(l);
  TListColBox box;
  TListControl lb;
  l.fListColBox = &box;
  l.ListBox = &lb;
  l.SetListeTriee(1, 0);  // by power
  EXPECT_EQ(l.ComponentsListMode, lmAllManuf);
  EXPECT_EQ(Order(box), (std::vector<int>{3, 1, 4, 2}));
  // 300 W on 4 characters, 0.8425 x 40 V = 33.7 shown 34.
  EXPECT_EQ(Row(box, 1)->Text, " 300 Wp 34V;Si-poly;  A300;  Alpha;src A300 + Sandia DB");
  EXPECT_EQ(lb.Count(), 0);  // module lists fill only the column list
  EXPECT_EQ(box.NColDef, 5);
  EXPECT_EQ(box.ColWidths[3], 240);
  // fListeNoObj holds the element numbers in row order, which leads from a row back to its
  // element.
  EXPECT_EQ(l.fListeNoObj, (std::vector<int>{3, 1, 4, 2}));

  // Filters: bifacial modules, then modules of optimizer makers.
  l.ChoiceFilter = cfBiFacial;
  l.SetListeTriee(1, 0);
  EXPECT_EQ(Order(box), (std::vector<int>{2}));
  // The filter is taken off first, since the bifacial one has just been seen to hide element 4,
  // the one expected next.
  l.ChoiceFilter = cfAll;
  l.ComponentsListMode = lmMaxim;
  l.SetListeTriee(1, 0);
  EXPECT_EQ(Order(box), (std::vector<int>{4}));
}

// The warning that the element in use is not in the filtered list: the component named with its maker and why it
// is not listed, by the year mode; the list shows every element again when asked, except under the Sandia filter
// (and under all, where nothing hides it); with no element but a maker chosen, that nothing of the maker is listed.
TEST_F(ComponentListTest, NotAvailableWarningByYearMode) {
  TListeComposants l(nullptr, 0, 0, pvModule);
  Fill(l);
  const TSortObject* k = l.SortObject(1);
  ASSERT_NE(k, nullptr);
  // The opening shared by several messages, built from the same text keys as the product uses; the
  // blanks around the quotes are part of the expected text.
  const std::string p = T("ThePVModule", toCapital) + " \"" + k->Model + " " + T("OfXX", {k->Manuf}) + " \" ";
  struct TCase {
    TYearMode Mode;
    int NoObjet;
    std::string Told;
    TYearMode After;
  };
  // Each case gives the year mode before the call, the element in use (0 for none), the text
  // expected and the year mode afterwards. With an element, the mode goes back to ymAll except
  // under ymSandiaDB; without one it stays as it was.
  const TCase cases[] = {
      {ymAll, 1, T("ComponentNotAvailable"), ymAll},
      {ymFavorite, 1,
       p + T("IsNotPresentInFavorites") + "\r\n\n" + T("WouldYouLikeToAddIt") + "\r\n\n" + T("NBYouCanDefineFavorites"),
       ymAll},
      {ymAvailable, 1, p + T("IsNoMoreAvailable"), ymAll},
      {ymAvLastyear, 1, p + T("IsNoMoreAvailable"), ymAll},
      {ymSandiaDB, 1, p + "is not present in the Sandia database.", ymSandiaDB},
      {ymFrom2010, 1, p + T("WasIntroducedOnMarket"), ymAll},
      {ymAll, 0, T("ListErrNoCompFoundManuf"), ymAll},
      {ymFavorite, 0, T("ListErrNoFavoriteFoundManuf"), ymFavorite},
      {ymAvailable, 0, T("ListErrNoCompAvailManuf"), ymAvailable},
      {ymSandiaDB, 0, T("ListErrNoModuleSandiaManuf"), ymSandiaDB},
      {ymFrom2010, 0, T("ListErrNoRecentCompManuf"), ymFrom2010},
  };
  TListControl makers;
  // The first two positions are the fixed entries, so index 2 is a real maker and index 1, used
  // further down, is not.
  for (const char* m : {"All", "Favorites", "Alpha"}) makers.AddObject(m, 0);
  makers.ItemIndex = 2;
  l.ComboManuf = &makers;
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode) * 10 + c.NoObjet);
    // Set for every case, because the call before may have switched the mode to ymAll.
    l.YearMode = c.Mode;
    // With a separator given, a recorded box holds its caption, the separator and its text, so the
    // caption is checked as well.
    test::TDeveloperBoxes boxes("|");
    l.MessageNotAvailable(c.NoObjet, true);
    boxes.End();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0], T("Warning", toCapital) + "|" + c.Told);
    EXPECT_EQ(l.YearMode, c.After);
  }
  // Without the element and without a maker chosen there is nothing to say; asked not to change the selection, the
  // filter stays.
  makers.ItemIndex = 1;
  l.YearMode = ymAvailable;
  test::TDeveloperBoxes quiet;
  // This call stays silent, so the single box counted below comes from the next one, which names
  // an element but may not change the filter.
  l.MessageNotAvailable(0, true);
  l.MessageNotAvailable(1, false);
  quiet.End();
  ASSERT_EQ(quiet.shown.size(), 1u);
  EXPECT_EQ(l.YearMode, ymAvailable);
  // The combo is declared after the list and is destroyed before it, so the list lets go of it
  // here.
  l.ComboManuf = nullptr;
}

TEST_F(ComponentListTest, FavouritesColourAndForcedModel) {
  TListeComposants l(nullptr, 0, 0, pvModule);
  Fill(l);
  TListColBox box;
  l.fListColBox = &box;
  // The flag is set directly on the element, without going through the favourites file.
  l.SortObject(2)->SetStatusBit(kSortFavorite);
  l.SetListeTriee(1, 0);
  EXPECT_TRUE(Row(box, 2)->Text.ends_with(";" + ListLineColorField(kColorFavoriteLine)));
  uint32_t color = 0;
  EXPECT_FALSE(ListLineColor(Row(box, 1)->Text, color));

  l.YearMode = ymFavorite;
  l.ComponentsListMode = lmFavorites;
  l.SetListeTriee(1, 0);
  ASSERT_EQ(Order(box), (std::vector<int>{2}));
  EXPECT_FALSE(ListLineColor(box.Items[0].Text, color));  // no green in the favourites' own list

  l.YearMode = ymAvailable;
  l.ComponentsListMode = lmAllManuf;
  l.SetListeTriee(1, 0);
  EXPECT_EQ(Row(box, 1), nullptr);  // ended in 2016
  // The name is given with its extension; SetListeTriee cuts that off and then lists the model
  // although it ended in 2016.
  l.ForceAvailModel = "Alpha_A300.PAN";
  l.SetListeTriee(1, 0);
  EXPECT_NE(Row(box, 1), nullptr);
  EXPECT_EQ(l.ForceAvailModel, "Alpha_A300");
}

TEST_F(ComponentListTest, InverterLinesAndFrequencyFilter) {
  TListeComposants l(nullptr, 0, 0, pvGInverter);
  Fill(l);
  TListColBox box;
  TListControl lb;
  l.fListColBox = &box;
  l.ListBox = &lb;
  l.SetListeTriee(1, 0);
  // Increasing power: element 3 with 0.80 kW comes before element 1 with 5.0 kW.
  EXPECT_EQ(Order(box), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(Row(box, 1)->Text, "5.0 kW;150 - 800 V;TL;50 Hz;  S5;  Sun;src S5");
  EXPECT_EQ(Row(box, 3)->Text, "0.80 kW;Fixed 48 V;HF Tr;50/60 Hz;  M0.8 both;  Moon;src M0.8 both");
  // Unlike a module list, an inverter list fills the plain list box too, here with the power as
  // text.
  EXPECT_EQ(lb.Items[0].Text, "0.80 kW");
  // The second argument chooses the grid frequency, 0 for no restriction, 1 for 50 Hz and 2 for 60
  // Hz. Element 3 works at both and so stays in each list.
  l.SetListeTriee(1, 1);  // 50 Hz grids: the 60 Hz-only inverter goes
  EXPECT_EQ(Order(box), (std::vector<int>{3, 1}));
  l.SetListeTriee(1, 2);
  EXPECT_EQ(Order(box), (std::vector<int>{3, 2}));

  l.ComponentsListMode = lmOneManuf;
  // The same column has another width when the list shows a single maker.
  EXPECT_EQ(l.ColumnWidth(6), 80);
  l.ComponentsListMode = lmAllManuf;
  EXPECT_EQ(l.ColumnWidth(6), 150);
}

TEST_F(ComponentListTest, BatteryOrderAndMissingValues) {
  TListeBatteries l(nullptr, 0, 0);
  Fill(l);
  TListColBox box;
  l.fListColBox = &box;
  l.SetListeTriee(1, 0);
  // Decreasing voltage, equal voltages by capacity, then by manufacturer.
  EXPECT_EQ(Order(box), (std::vector<int>{1, 2, 6, 5, 3, 4, 7}));
  // Element 7 has no voltage to sort by: it shows "N/A" and comes last. Element 3 lacks the
  // capacity and keeps its place among the voltages.
  EXPECT_TRUE(Row(box, 7)->Text.starts_with("N/A;50 Ah;"));
  EXPECT_TRUE(Row(box, 3)->Text.starts_with("2 V;N/A;"));
  EXPECT_TRUE(Row(box, 1)->Text.starts_with("51.2 V;100 Ah;"));
  EXPECT_TRUE(Row(box, 4)->Text.starts_with("1.2 V;200 Ah;"));

  // The technology filter takes effect at the next SetListeTriee; element 4 is the NiCd battery.
  l.BattTechnoSelected = baNiCd;
  l.SetListeTriee(1, 0);
  EXPECT_EQ(Order(box), (std::vector<int>{4}));
}

TEST_F(ComponentListTest, BatteryAndRegulatorTechnologyFilters) {
  TListeBatteries bat(nullptr, 0, 0);
  Fill(bat);
  bat.FillManufacturerList();
  ASSERT_GE(bat.fManufacturerList.size(), 2u);
  EXPECT_EQ(bat.fManufacturerList[0].Name, "Universal");
  EXPECT_EQ(bat.fManufacturerList[1].Name, "Generic");
  // With every status bit set and ymAll nothing else can refuse a maker, so the answer depends on
  // the battery technology alone.
  auto offered = [](TListeComposants& l, const std::string& m) { return l.GetAcceptStatus(m, ~0u, ymAll); };
  bat.BattTechnoSelected = baLithium;
  EXPECT_TRUE(offered(bat, "Gamma"));
  EXPECT_FALSE(offered(bat, "Delta"));
  bat.BattTechnoSelected = baLeadAcid;
  EXPECT_TRUE(offered(bat, "Gamma"));  // a maker of several groups is offered for each
  EXPECT_TRUE(offered(bat, "Delta"));
  bat.BattTechnoSelected = baNone;
  EXPECT_FALSE(offered(bat, "Gamma"));
  EXPECT_TRUE(offered(bat, "Unknown maker"));  // not in the dictionary: the inherited answer

  TListeRegulators reg(nullptr, 0, 0);
  Fill(reg);
  reg.FillManufacturerList();
  reg.BattTechnoSelected = baNiCd;
  EXPECT_FALSE(offered(reg, "Omega"));
  reg.BattTechnoSelected = baLithium;
  // A maker's answer joins those of its controllers: Omega's O-PWM does not handle lithium
  // batteries, but another of its models does.
  EXPECT_TRUE(offered(reg, "Omega"));
  EXPECT_TRUE(offered(reg, "Sigma"));
  reg.BattTechnoSelected = baLeadAcid;
  EXPECT_FALSE(offered(reg, "Sigma"));

  TListColBox box;
  reg.fListColBox = &box;
  reg.SetListeTriee(1, 0);
  // Lead-acid is still selected from the check above, which leaves out element 3; with every
  // technology allowed below, it comes back between the other two.
  EXPECT_EQ(Order(box), (std::vector<int>{1, 2}));
  reg.BattTechnoSelected = baAllTechno;
  reg.SetListeTriee(1, 0);
  EXPECT_EQ(Order(box), (std::vector<int>{1, 3, 2}));
  // Family name; voltages (one without a second battery voltage); charge and load currents.
  EXPECT_NE(Row(box, 1)->Text.find(";12 V;20 A;15 A;  O-PWM;  Omega;"), std::string::npos);
  // An MPPT controller shows its converter power: 3.2 kW is 3200 W, above 3000 W a kW with 2 decimals.
  EXPECT_NE(Row(box, 2)->Text.find(" 3.20 kW;48-24 V;60 A;N/A;"), std::string::npos);
}

}  // namespace
}  // namespace tarvik
