#include "base/databases/list_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/environment/env_manager.h"
#include "base/environment/init_var.h"
#include "util/core/runtime_env.h"
#include "util/text/string_utils.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// A list wired to the display routines, as the specialised lists are.
class TWiredList : public TListeObjetsPV {
 public:
  explicit TWiredList(tObjPVType kind) : TListeObjetsPV(nullptr, 10, 0, kind) {
    MessVide = false;
    fTab = 0;
  }
  tErrorRec SetObjetPV(int no, const std::string& name) override { return ListSetObjetPV(*this, no, name); }
  int NoObjetListeSelect() override { return ListNoObjetListeSelect(*this); }
  std::string LabelItem(const std::string& n, const std::string& c) override { return ListLabelItem(*this, n, c); }
  using TListeObjetsPV::FillCLBoxWithoutSorting;
  void FillCLBoxWithoutSorting(int& aPosErr, int& lNoObjR) override { ListFillWithoutSorting(*this, aPosErr, lNoObjR); }
};

TEST(ListLabelTest, LabelsByKind) {
  struct Case {
    tObjPVType Kind;
    int LabelFich;
    const char* Name;
    const char* Comment;
    const char* Expected;
  };
  const Case cases[] = {
      {pvHorizon, 40, "A.HOR", "c1\tc2\tc3\tc4", "A.HOR: c1 - c2 - c3\tc4"},
      {pvHorizon, 0, "A.HOR", "c1\tc2", "c1\tc2"},
      {pvHorizon, 3, "ABCDEF.HOR", "c", "ABC: c"},
      {pvHorizon, 40, "", "c", "  c"},
      {pvModule, 3, "Long_module_name.PAN", "c", "Long_module_name.PAN: c"},
      {pvMeteo, 40, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.MET", "c", "abcdefghijklmnopqrstuvwxyz0123: c"},
      {pvMeteoFormat, 40, "  Fmt.MFT  ", "  a\tb  ", "Fmt.MFT;;a - b"},
      {pvVCalcul, 40, "Project.vc3", "c", "VC3: c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Expected);
    TWiredList list(c.Kind);
    list.LabelFich = static_cast<uint8_t>(c.LabelFich);
    EXPECT_EQ(ListLabelItem(list, c.Name, c.Comment), c.Expected);
  }
}

TEST(ListLabelTest, NamePartIsFittedToTheNameColumn) {
  TWiredList list(pvModule);
  list.fTab = TEnvManager::GetTextWidth("Abc");
  EXPECT_EQ(ListLabelItem(list, "AbcDefGhi.PAN", "x"), "Abc: x");
  list.fTab = TEnvManager::GetTextWidth("Abc") + 3 * TEnvManager::GetTextWidth(" ");
  EXPECT_EQ(ListLabelItem(list, "Abc", "x"), "Abc   : x");
  // Characters beyond ASCII are cut whole.
  list.fTab = TEnvManager::GetTextWidth("A") + 1;
  const std::string label = ListLabelItem(list, "A\xC3\xA9t\xC3\xA9", "x");
  EXPECT_EQ(label.substr(0, 1), "A");
  EXPECT_EQ(label.find('\xA9'), std::string::npos);
}

// A list of five shading files.
class ListDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    dir_ = fs::temp_directory_path() / ("tarvik_dbload_display_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DataRO" / "Tarvik7.0_Data" / "Shadings");
    fs::create_directories(dir_ / "Tarvik7.0_Data" / "Shadings");
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    SetObjPVTypeDataRoot((dir_ / "Tarvik7.0_Data").string() + "/");
    for (const char* name : {"Alpha.HOR", "Beta.HOR", "Gamma.HOR", "Delta.HOR", "Epsilon.HOR"}) {
      TObjPV obj(pvHorizon);
      obj.Comment = std::string("About ") + name;
      ASSERT_TRUE(obj.WriteObj(name).IsEmpty());
    }
    list_ = std::make_unique<TWiredList>(pvHorizon);
    list_->SetMask();
    list_->SetListe();
    ASSERT_EQ(list_->NObjets, 5);
    list_->fTab = 0;  // labels without fitting
  }
  void TearDown() override {
    list_.reset();
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  int ElementOf(const std::string& name) const {
    for (int k = 1; k <= list_->NObjets; ++k)
      if (list_->NomFich(k) == name) return k;
    return 0;
  }

  TRuntimeEnv savedEnv_;
  fs::path dir_;
  std::unique_ptr<TWiredList> list_;
};

TEST_F(ListDisplayTest, SetObjetPVByNumberAndByName) {
  TListControl box;
  TListControl combo;
  list_->ListBox = &box;
  list_->ComboBox = &combo;
  list_->FillCLBoxWithoutSorting();
  ASSERT_EQ(box.Count(), 5);

  EXPECT_TRUE(ListSetObjetPV(*list_, 9, {}).IsEmpty());
  EXPECT_EQ(list_->NoObjet, 5);
  EXPECT_EQ(box.ItemIndex, 4);
  ListSetObjetPV(*list_, -2, {});
  EXPECT_EQ(list_->NoObjet, 0);
  EXPECT_EQ(box.ItemIndex, -1);

  EXPECT_TRUE(ListSetObjetPV(*list_, 0, "gamma.hor").IsEmpty());
  EXPECT_EQ(list_->NoObjet, ElementOf("Gamma.HOR"));
  EXPECT_EQ(box.ObjectAt(box.ItemIndex), list_->NoObjet);
  EXPECT_EQ(ListSelItemFileName(*list_), "Gamma.HOR");

  // A combo box without parent control keeps its selection.
  const int comboBefore = combo.ItemIndex;
  const tErrorRec rec = ListSetObjetPV(*list_, 0, "Nowhere.HOR", false);
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
  EXPECT_EQ(list_->NoObjet, 0);
  EXPECT_EQ(box.ItemIndex, -1);
  EXPECT_EQ(combo.ItemIndex, comboBefore);
  // The same through the list's own choice when the combo box stands in no window.
  combo.ItemIndex = 2;
  combo.HasParent = false;
  list_->SetObjetPV(1, {});
  EXPECT_EQ(box.ItemIndex, 0);
  EXPECT_EQ(combo.ItemIndex, 2);
  list_->ListBox = nullptr;
  list_->ComboBox = nullptr;
}

TEST_F(ListDisplayTest, MultiColumnBoxIsAttachedGivenItsHandlerAndFreedOnRequest) {
  EXPECT_FALSE(list_->SetListColBoxOnMouseDown([] {}));  // no box attached
  TListColBox dialogs;
  list_->SetListColBox(&dialogs);
  int pressed = 0;
  EXPECT_TRUE(list_->SetListColBoxOnMouseDown([&pressed] { ++pressed; }));
  ASSERT_TRUE(dialogs.OnMouseDown);
  dialogs.OnMouseDown();
  EXPECT_EQ(pressed, 1);
  list_->FreeAndNilDListColBox();  // a box the dialog keeps is only let go
  EXPECT_EQ(list_->GetListColBox(), nullptr);

  // A box handed over to the list lives until it is freed on request, not when it is only detached.
  auto alive = std::make_shared<int>(0);
  auto handed = std::make_unique<TListColBox>();
  handed->OnMouseDown = [alive] {};
  list_->SetListColBox(std::move(handed));
  list_->NilListColBox();
  EXPECT_EQ(alive.use_count(), 2);
  list_->FreeAndNilDListColBox();
  EXPECT_EQ(alive.use_count(), 1);
}

TEST_F(ListDisplayTest, UnreadableElementsGetNoRow) {
  list_->SortObject(2)->SetStatusBit(kSortReadFailed);
  TListControl box;
  list_->ListBox = &box;
  list_->FillCLBoxWithoutSorting();
  EXPECT_EQ(box.Count(), 4);
  EXPECT_EQ(box.IndexOfObject(2), -1);
  EXPECT_EQ(box.Items[0].Text, list_->NomFich(1) + ": About " + list_->NomFich(1));
  list_->ListBox = nullptr;
}

TEST_F(ListDisplayTest, SelectionIsReadBackFromTheLastControlShowingOne) {
  TListControl box;
  TListColBox columns;
  TListControl colList;
  columns.ListBox = &colList;
  list_->ListBox = &box;
  list_->fListColBox = &columns;
  list_->FillCLBoxWithoutSorting();
  list_->NoObjet = 3;
  box.ItemIndex = 0;
  colList.ItemIndex = 4;
  EXPECT_EQ(ListNoObjetListeSelect(*list_), columns.Items[4].Object);
  EXPECT_EQ(list_->NoObjetA, 3);
  box.ItemIndex = -1;
  colList.ItemIndex = -1;
  EXPECT_EQ(ListNoObjetListeSelect(*list_), 0);
  EXPECT_EQ(list_->NoObjetA, 5);
  list_->ListBox = nullptr;
  list_->fListColBox = nullptr;
}

TEST_F(ListDisplayTest, RowSearchByFirstLetters) {
  TListControl box;
  list_->ListBox = &box;
  list_->FillCLBoxWithoutSorting();
  EXPECT_EQ(ListGetSelItem(*list_, ""), 1);
  const int row = ListGetSelItem(*list_, "  ep");  // leading spaces of the search text are kept
  EXPECT_EQ(row, 0);
  const int delta = ListGetSelItem(*list_, "delta");
  ASSERT_GT(delta, 0);
  EXPECT_EQ(box.Items[static_cast<size_t>(delta - 1)].Text.substr(0, 9), "Delta.HOR");
  EXPECT_EQ(ListGetSelItem(*list_, "zz"), 0);
  list_->ListBox = nullptr;
  EXPECT_EQ(ListGetSelItem(*list_, ""), 0);
}

TEST_F(ListDisplayTest, PlainTextListing) {
  list_->SortObject(1)->Manuf = "Maker";
  list_->SortObject(1)->Model = "Model one";
  const std::string text = ListDisplayListe(*list_, 1, 3, 7);
  const std::string first = "\r\n  1  " + FixLengthLeft(list_->NomFich(1), 25) + "  " + FixLengthLeft("Maker", 20) +
                            "  " + FixLengthLeft("Model one", 20) + "  ";
  EXPECT_EQ(text.rfind("List of Horizon" + first, 0), 0u) << text;
  size_t lines = 0;
  for (size_t p = text.find("\r\n"); p != std::string::npos; p = text.find("\r\n", p + 2)) ++lines;
  EXPECT_EQ(lines, 3u);
  EXPECT_EQ(ListDisplayListe(*list_, 4, 2, 1), "List of Horizon");
}

TEST_F(ListDisplayTest, ChooserSetupAndSelectionLoadTheElement) {
  TListDisplay display(*list_, false, true);
  RegisterObjPVClass(pvHorizon, [] { return std::make_unique<TObjPV>(pvHorizon); });
  std::unique_ptr<TObjPV> saved = std::make_unique<TObjPV>(pvHorizon);
  saved->NomF = "Delta.HOR";
  saved->RAZNewObj();
  display.Setup(saved);
  EXPECT_EQ(list_->SetUpMode, kSetUpSavedFile);
  EXPECT_EQ(list_->NomFich(display.CurrentElement()), "Delta.HOR");
  EXPECT_EQ(display.RowCount(), 5);
  EXPECT_EQ(display.List().NomFich(display.ListBox().ObjectAt(display.ListBox().ItemIndex)), "Delta.HOR");

  const int row = display.ListBox().IndexOfObject(ElementOf("Beta.HOR"));
  EXPECT_TRUE(display.SelectRow(row).IsEmpty());
  ASSERT_NE(display.Object(), nullptr);
  EXPECT_EQ(display.Object()->Comment, "About Beta.HOR");
  display.FreeAndNilDListColBox();
  EXPECT_EQ(list_->fListColBox, nullptr);
  RegisterObjPVClass(pvHorizon, nullptr);
}

TEST_F(ListDisplayTest, ListsOwnSetupChoosesTheElementAndRecordsHow) {
  TObjPV saved(pvHorizon);
  saved.NomF = "Gamma.HOR";
  saved.RAZNewObj();
  TObjPV fresh(pvHorizon);  // a new object, never saved
  struct Case {
    const char* What;
    TObjPV* Object;
    bool NewObjC;
    int SetUpModeBefore;
    int NoObjetBefore;
    int Expected;  // 0: the element kept from before
    int SetUpMode;
  };
  const Case cases[] = {
      {"saved object: its file", &saved, false, 0, 2, ElementOf("Gamma.HOR"), kSetUpSavedFile},
      {"new object with a new-object head", &fresh, true, 0, 3, 1, kSetUpNewObject},
      {"new object without one", &fresh, false, 0, 4, 0, kSetUpLoaded},
      {"no object", nullptr, false, 0, 4, 0, kSetUpLoaded},
      {"a mode set by a component list stays", &saved, false, 5, 2, ElementOf("Gamma.HOR"), 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    list_->NewObjC = c.NewObjC;
    list_->SetUpMode = c.SetUpModeBefore;
    list_->NoObjet = c.NoObjetBefore;
    TObjPV* obj = c.Object;
    list_->SetupListe(obj, 0, 0);
    EXPECT_EQ(obj, c.Object);  // the caller's object is never replaced
    EXPECT_EQ(list_->NoObjet, c.Expected != 0 ? c.Expected : c.NoObjetBefore);
    EXPECT_EQ(list_->SetUpMode, c.SetUpMode);
  }
  list_->NewObjC = false;
  list_->SetUpMode = 0;
  // Bit 0 of the options reads the folders again: a file written meanwhile is listed.
  TObjPV added(pvHorizon);
  ASSERT_TRUE(added.WriteObj("Zeta.HOR").IsEmpty());
  TObjPV* none = nullptr;
  list_->SetupListe(none, 1, 0);
  EXPECT_EQ(list_->NObjets, 6);
  EXPECT_EQ(list_->SetUpMode, kSetUpLoaded);
}

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// A regulator list over a component database whose line "Gamma_Mid30" is overridden by a user file.
class CSVListDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedEnv_ = RuntimeEnv();
    dir_ = fs::temp_directory_path() / ("tarvik_dbload_csvdisplay_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::copy(fs::path(TARVIK_TEST_DATA_DIR) / "dbload" / "workspace", dir_, fs::copy_options::recursive);
    RuntimeEnv().DataROPath = (dir_ / "DataRO").string() + "/";
    SetObjPVTypeDataRoot((dir_ / "User" / "Tarvik7.0_Data").string() + "/");
    InitVar = std::make_unique<TInitVar>();
    InitVar->ControllerBDVersion = TVersion(7, 4, 2);
    list_ = std::make_unique<TWiredList>(pvRegulator);
    list_->SetMask();
    list_->SetListe();
  }
  void TearDown() override {
    list_.reset();
    InitVar.reset();
    SetObjPVTypeDataRoot("");
    RuntimeEnv() = savedEnv_;
    fs::remove_all(dir_);
  }
  TRuntimeEnv savedEnv_;
  fs::path dir_;
  std::unique_ptr<TWiredList> list_;
};

TEST_F(CSVListDisplayTest, ByNameAUserFileOverridingALineIsFoundInsteadOfTheLine) {
  ASSERT_GT(list_->fNObjCSV, 0);
  EXPECT_TRUE(ListSetObjetPV(*list_, 0, "gamma_mid30").IsEmpty());
  EXPECT_FALSE(list_->isReadCSV(list_->NoObjet));
  EXPECT_EQ(list_->NomFich(list_->NoObjet), "Gamma_Mid30.RLT");
  // With or without folder and extension; a dot compares equal to "_".
  EXPECT_TRUE(ListSetObjetPV(*list_, 0, "/any/folder/Acme.Reg20.RLT").IsEmpty());
  EXPECT_EQ(list_->NomFich(list_->NoObjet), "Acme_Reg20");
  EXPECT_TRUE(list_->isReadCSV(list_->NoObjet));
  const tErrorRec rec = ListSetObjetPV(*list_, 0, "/any/Nothing.RLT");
  EXPECT_EQ(rec.ErrCode, ebIOF_FileNotFound);
  EXPECT_EQ(list_->NoObjet, 0);
}

}  // namespace
}  // namespace tarvik
