// The grid inverter dialog as a user works it, on a copy of the demo tree: entries brought to their limits, the AC
// currents' defaults, the threshold's default, the input current and the voltage for Pnom following each other,
// the fixed-DC group on the same bindings, a wrong entry keeping OK from closing, Cancel, Escape and the close box
// giving the inverter back with its file untouched, OK writing the file.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "base/databases/database_lists.h"
#include "base/objects/obj_pv_types.h"
#include "components/converters/grid_inverter.h"
#include "project/economics/price_list.h"
#include "ui/components/common/save_component_form.h"
#include "ui/components/inverter/grid_inverter_form.h"
#include "ui/components/inverter/main_param_page.h"
#include "ui/framework/ui_text.h"
#include "ui/shell/save_object_form.h"
#include "util/core/global_vars.h"
#include "util/files/clipboard_str.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::RetypeEdit;

class GridInverterFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    fDemo = fs::path(tarvik_testing::CopyDemoTree(QStringLiteral("inverter_form")).toStdString()).parent_path();
    fPricesAtStart = TPricingSingleton::GetInstance().PriceList;
  }
  void TearDown() override { TPricingSingleton::GetInstance().PriceList = fPricesAtStart; }

  fs::path DemoFile() const { return fDemo / "Inverters" / "Generic_Grid_5kW.OND"; }
  std::unique_ptr<TGridInverter> DemoInverter() {
    auto inv = std::make_unique<TGridInverter>();
    EXPECT_EQ(inv->ReadObjet(DemoFile().string()), 0);
    return inv;
  }
  static std::string FileText(const fs::path& aPath) {
    std::ifstream in(aPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Open(TGridInverterForm& bDlg, TGridInverter& aInverter, int aOption = kGInverterEdit) {
    bDlg.MessageBoxHook = [this](const QString& aText, const QString&, int) {
      Boxes << aText;
      return kIdYes;
    };
    bDlg.TransferController().SetChangeInterval(10000000);
    bDlg.Prepare(aInverter, aOption);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(bDlg));
  }
  static void Type(QLineEdit* aEdit, const QString& aText) {
    ASSERT_NE(aEdit, nullptr);
    RetypeEdit(aEdit, aText);
    QTest::keyClick(aEdit, Qt::Key_Tab);
  }
  // A click on a check box's square (a box without text takes no click elsewhere).
  static void Tick(QCheckBox* aBox) {
    ASSERT_NE(aBox, nullptr);
    QTest::mouseClick(aBox, Qt::LeftButton, {}, QPoint(8, aBox->height() / 2));
  }
  static TGridInverterMainPage& Main(TGridInverterForm& aDlg) { return *aDlg.FindPage<TGridInverterMainPage>(); }

  fs::path fDemo;
  TPriceList fPricesAtStart;
  QStringList Boxes;
};

TEST_F(GridInverterFormTest, VoltagesAreBroughtToTheirLimitsAndTheACCurrentsGetTheirDefaults) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TGridInverterMainPage& page = Main(dlg);
  TConverter& c = *inv->Converter;
  // Without a message: 6000 V is taken as the 5000 V limit, 3500 V as the minimum's 3000 V.
  const struct {
    const char* Edit;
    const char* Typed;
    double* Var;
    double Expected;
  } cases[] = {{"VMPPMaxEdit", "4000", &c.VMPPMax, 4000},
               {"VMPPMaxEdit", "6000", &c.VMPPMax, 5000},
               {"VAbsMaxEdit", "6000", &c.VAbsMax, 5000},
               {"VMPPMinEdit", "3500", &c.VMppMin, 3000},
               {"VMPPMinEdit", "200", &c.VMppMin, 200}};
  for (const auto& k : cases) {
    Type(page.Edit(k.Edit), QLatin1String(k.Typed));
    EXPECT_EQ(*k.Var, k.Expected) << k.Edit << " " << k.Typed;
  }
  EXPECT_TRUE(Boxes.isEmpty());
  // 400 V, 100 kW nominal and 110 kW maximum, three-phase: 100000 / (400 x sqrt 3) = 144.34 A and 158.77 A.
  Type(page.Edit("VoltageACEdit"), QStringLiteral("400"));
  Type(page.Edit("PNomACEdit"), QStringLiteral("100"));
  Type(page.Edit("PMaxACEdit"), QStringLiteral("110"));
  QTest::mouseClick(page.Radio("TriphasedRadioB"), Qt::LeftButton);
  EXPECT_EQ(c.MonoTri, coTri);
  Tick(page.Box("INomACCheckB"));
  Tick(page.Box("IMaxACCheckB"));
  EXPECT_NEAR(c.INomAC, 144.34, 0.01);
  EXPECT_NEAR(c.IMaxAC, 158.77, 0.01);
  // From 80 kW the powers and currents show no decimals.
  EXPECT_EQ(page.Edit("INomACEdit")->text(), QStringLiteral("144"));
  // A maximum AC power below the nominal one is raised to it.
  Type(page.Edit("PMaxACEdit"), QStringLiteral("90"));
  EXPECT_EQ(c.PMaxOUT, 100);
  dlg.reject();
}

TEST_F(GridInverterFormTest, TheThresholdDefaultAndTheCurrentForPnomFollowTheEntries) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TGridInverterMainPage& page = Main(dlg);
  TConverter& c = *inv->Converter;
  // 10 kW nominal: the default threshold is 0.5 % of it, 50 W; typing a threshold takes the default off again.
  Type(page.Edit("PNomACEdit"), QStringLiteral("10"));
  Tick(page.Box("PSeuilDefaultCheckB"));
  EXPECT_NEAR(c.PThresh, 50, 1e-9);
  EXPECT_TRUE(c.IsDefaultPThresh);
  Type(page.Edit("PSeuilEdit"), QStringLiteral("40"));
  EXPECT_EQ(c.PThresh, 40);
  EXPECT_FALSE(c.IsDefaultPThresh);
  // 40 A for 10 kW AC: the voltage for Pnom is the DC input power over the current, 10 kW / 40 A / efficiency,
  // between 250 V (lossless) and 263 V (95 %).
  Type(page.Edit("IMaxInputEdit"), QStringLiteral("40"));
  EXPECT_GT(c.Vmpp_PMax, 250);
  EXPECT_LT(c.Vmpp_PMax, 263);
  // 5 A would need over 2000 V, outside the MPP window: no such voltage, and the current goes back to undefined.
  Type(page.Edit("IMaxInputEdit"), QStringLiteral("5"));
  EXPECT_EQ(c.Vmpp_PMax, kConvUndef);
  EXPECT_EQ(c.IMaxPerMPPT, kConvUndef);
  EXPECT_EQ(page.Edit("IMaxInputEdit")->text(), QStringLiteral("N/A"));
  dlg.reject();
}

TEST_F(GridInverterFormTest, AFixedDCInputShowsItsOwnGroupOnTheSameBindings) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  inv->Converter->ModeOper = cvDCDC;
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TGridInverterMainPage& page = Main(dlg);
  EXPECT_TRUE(page.FixedDCGroup()->isVisible());
  EXPECT_FALSE(page.InputGroup()->isVisible());
  Type(page.Edit("SEInvVDCEdit"), QStringLiteral("380"));
  EXPECT_EQ(inv->Converter->VmppNom, 380);
  Type(page.Edit("SEInvVmaxDCEdit"), QStringLiteral("480"));
  EXPECT_EQ(inv->Converter->VAbsMax, 480);
  dlg.reject();
}

TEST_F(GridInverterFormTest, CancelEscapeAndTheCloseBoxGiveTheInverterBackAndLeaveItsFile) {
  const std::string fileAtStart = FileText(DemoFile());
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverter atOpening;
  atOpening.CopyInst(*inv);
  const auto leave = [](TGridInverterForm& aDlg, int aHow) {
    if (aHow == 0) QTest::mouseClick(aDlg.CancelButton(), Qt::LeftButton);
    if (aHow == 1) QTest::keyClick(&aDlg, Qt::Key_Escape);
    if (aHow == 2) aDlg.close();
  };
  for (int how = 0; how < 3; ++how) {
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    Type(Main(dlg).Edit("PNomACEdit"), QStringLiteral("4.2"));
    Type(Main(dlg).Edit("ModelEdit"), QStringLiteral("Renamed"));
    Tick(Main(dlg).Box("F60CheckB"));
    ASSERT_EQ(inv->Converter->PNomConv, 4.2);
    leave(dlg, how);
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(inv->IsEqual(atOpening) | inv->IsEqualInv(&atOpening, true), 0u) << how;
  }
  // View mode: only Close, which gives the edits back too.
  {
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv, 0));
    EXPECT_FALSE(dlg.OkButton()->isVisible());
    Type(Main(dlg).Edit("VMPPMaxEdit"), QStringLiteral("700"));
    QTest::mouseClick(dlg.CloseButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrCancel);
    EXPECT_EQ(inv->Converter->VMPPMax, atOpening.Converter->VMPPMax);
  }
  EXPECT_EQ(FileText(DemoFile()), fileAtStart);
}

TEST_F(GridInverterFormTest, AWrongEntryKeepsOKFromClosingOKWritesTheChangedInverter) {
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  // OK without a change closes with 1 and saves nothing.
  {
    TGridInverterForm dlg(nullptr);
    int saves = 0;
    dlg.RunSave = [&saves](TGridInverterForm&, bool, bool) { return ++saves, mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
    QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(saves, 0);
  }
  TGridInverterForm dlg(nullptr);
  dlg.WhileSaveOpen = [](TSaveComponentForm& aSave) {
    aSave.WhileSaveAsOpen = [](TSaveObjPVForm& aAs) {
      aAs.Confirm = [](const QString&) { return true; };
      RetypeEdit(aAs.NameEdit(), QStringLiteral("My_Grid_4k6"));
      QTest::mouseClick(aAs.SaveAsNewButton(), Qt::LeftButton);
    };
    QTest::mouseClick(aSave.SaveAsButton(), Qt::LeftButton);
  };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  TGridInverterMainPage& page = Main(dlg);
  Type(page.Edit("PNomACEdit"), QStringLiteral("4.6"));
  // A grid voltage that is no number: OK stays, on the entry, and says why.
  RetypeEdit(page.Edit("VoltageACEdit"), QStringLiteral("4x0"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 0);
  EXPECT_FALSE(dlg.TransferController().LastHint().isEmpty());
  EXPECT_TRUE(page.Edit("VoltageACEdit")->hasFocus());
  EXPECT_EQ(inv->Converter->VOutConv, 400);
  Type(page.Edit("VoltageACEdit"), QStringLiteral("230"));
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrYesToAll);
  // The file holds the edits and the inverter is in the list of stored inverters.
  const fs::path written = fs::path(ObjPVTypeDir(pvGInverter)) / inv->NomF;
  ASSERT_TRUE(fs::exists(written)) << written;
  TGridInverter back;
  ASSERT_EQ(back.ReadObjet(written.string()), 0);
  EXPECT_NEAR(back.Converter->PNomConv, 4.6, 1e-9);
  EXPECT_EQ(back.Converter->VOutConv, 230);
  fs::remove(written);
}

TEST_F(GridInverterFormTest, ANewInverterCannotBeOKedEmptyAskingFirstAndNoKeepsTheEditsUnwritten) {
  {
    TGridInverter fresh;
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
    EXPECT_FALSE(dlg.OkButton()->isEnabled());
    Type(Main(dlg).Edit("PNomACEdit"), QStringLiteral("3"));
    EXPECT_TRUE(dlg.OkButton()->isEnabled());
    dlg.reject();
  }
  // With the question first (bit 4), No closes with 1: the edit kept in memory, nothing saved.
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverterForm dlg(nullptr);
  int saves = 0;
  dlg.RunSave = [&saves](TGridInverterForm&, bool, bool) { return ++saves, mrNoToAll; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv, kGInverterEdit | kGInverterAskSave));
  dlg.MessageBoxHook = [this](const QString& aText, const QString&, int) {
    Boxes << aText;
    return kIdNo;
  };
  Type(Main(dlg).Edit("VMPPMaxEdit"), QStringLiteral("750"));
  Boxes.clear();
  QTest::mouseClick(dlg.OkButton(), Qt::LeftButton);
  EXPECT_EQ(dlg.result(), mrOk);
  EXPECT_EQ(Boxes.size(), 1);
  EXPECT_EQ(saves, 0);
  EXPECT_EQ(inv->Converter->VMPPMax, 750);
}

TEST_F(GridInverterFormTest, AnExportedLinePastedGivesEveryFieldBackCancelUndoesThePasteALongLineIsRefused) {
  TGlobalVars& g = ThreadGlobalVars();
  const char decCar = g.DecCar;
  for (const char dec : {'.', ','}) {
    g.DecCar = dec;
    std::unique_ptr<TGridInverter> demo = DemoInverter();
    {
      TGridInverterForm dlg(nullptr);
      ASSERT_NO_FATAL_FAILURE(Open(dlg, *demo));
      Boxes.clear();
      QTest::mouseClick(dlg.CopyButton(), Qt::LeftButton);
      EXPECT_EQ(Boxes.size(), 1);
      std::string clip;
      ASSERT_EQ(Clipboard().GetText(clip), TClipboardAccess::Done);
      EXPECT_EQ(clip.rfind("INV_", 0), 0u);
      // Its own line is not offered back.
      EXPECT_FALSE(dlg.PasteButton()->isVisible());
      dlg.reject();
    }
    // A new inverter takes the line; Cancel gives it back as it was.
    TGridInverter fresh;
    TGridInverterForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, fresh));
    TGridInverter atOpening;
    atOpening.CopyInst(fresh);
    ASSERT_TRUE(dlg.PasteButton()->isVisible()) << dec;
    EXPECT_TRUE(Main(dlg).WarningGroup()->isVisible());
    EXPECT_EQ(Main(dlg).WarningLabel()->text(), UiText("ImportInverterByClicking"));
    QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
    EXPECT_EQ(fresh.IsEqualInv(demo.get(), true), 0u) << dec;
    EXPECT_EQ(fresh.Converter->PNomConv, demo->Converter->PNomConv);
    EXPECT_EQ(fresh.Commercial->Model, demo->Commercial->Model);
    QTest::mouseClick(dlg.CancelButton(), Qt::LeftButton);
    EXPECT_EQ(fresh.IsEqualInv(&atOpening, true), 0u) << dec;
  }
  g.DecCar = decCar;
  // A line longer than a database line: said, nothing pasted.
  std::unique_ptr<TGridInverter> inv = DemoInverter();
  TGridInverter atOpening;
  atOpening.CopyInst(*inv);
  ASSERT_EQ(Clipboard().SetText("INV_" + std::string(2100, 'x') + "\r\n"), TClipboardAccess::Done);
  TGridInverterForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *inv));
  ASSERT_TRUE(dlg.PasteButton()->isVisible());
  Boxes.clear();
  QTest::mouseClick(dlg.PasteButton(), Qt::LeftButton);
  ASSERT_EQ(Boxes.size(), 1);
  EXPECT_TRUE(Boxes[0].contains(QStringLiteral("2000")));
  EXPECT_EQ(inv->IsEqualInv(&atOpening, true), 0u);
  dlg.reject();
  (void)Clipboard().SetText(std::string());
}

}  // namespace
}  // namespace tarvik::ui
