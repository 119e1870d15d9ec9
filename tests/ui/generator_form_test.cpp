// The back-up generator dialog as a user works it, on a copy of the demo tree: power, fuel use and efficiency
// following each other (also while the user only pauses in typing), a consumption of 0 and an impossible efficiency
// refused, Cancel, Escape and the close box giving the generator back with its file and prices untouched, OK
// saving only what changed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include "base/objects/commercial.h"
#include "components/storage/generator.h"
#include "project/economics/price_list.h"
#include "ui/components/common/component_commercial_block.h"
#include "ui/components/storage/generator_form.h"
#include "component_form_fixture.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;
using tarvik_testing::Press;
using tarvik_testing::RetypeEdit;
using tarvik_testing::Type;

class GeneratorFormTest : public tarvik_testing::ComponentFormFixture {
 protected:
  fs::path DemoFile() const { return fDemo / "Gensets" / "Tarvik_DemoGenset3kW.GEN"; }
  std::unique_ptr<TGenerator> DemoGenerator() {
    auto g = std::make_unique<TGenerator>();
    EXPECT_EQ(g->ReadObjet(DemoFile().string()), 0);
    return g;
  }
};

TEST_F(GeneratorFormTest, PowerFuelAndEfficiencyFollowEachOther) {
  // efficiency [%] = P [kW] x 100 / (fuel [l/h] x 10), the fuel counted at 10 kWh per litre.
  const struct {
    double PNom, CFuel;     // at opening
    const char* Edit;       // then typed
    const char* Typed;
    double PNomAfter, CFuelAfter;
    const char* EfficShown;
  } cases[] = {
      {2, 1, nullptr, nullptr, 2, 1, "20.0"},               // 2 / 10 l x 100
      {5, 2, nullptr, nullptr, 5, 2, "25.0"},               // 5 / 20 x 100
      {5, 2, "EfficEdit", "30", 5, 5.0 / 3, "30.0"},        // 5 x 100 / (30 x 10) = 1.667 l/h, the power stays
      {5, 2, "PNomGenEdit", "8", 8, 2, "40.0"},             // the fuel stays, 8 / 20
      {5, 2, "CFuelHorEdit", "4", 5, 4, "12.5"},            // 5 / 40
  };
  for (const auto& k : cases) {
    TGenerator g;
    g.PNomGen = k.PNom;
    g.CFuelHor = k.CFuel;
    TGeneratorForm dlg(nullptr);
    ASSERT_NO_FATAL_FAILURE(Open(dlg, g));
    if (k.Edit != nullptr) {
      ASSERT_NO_FATAL_FAILURE(Type(dlg.Edit(k.Edit), QLatin1String(k.Typed)));
    }
    EXPECT_NEAR(g.PNomGen, k.PNomAfter, 1e-9) << k.Edit;
    EXPECT_NEAR(g.CFuelHor, k.CFuelAfter, 1e-9) << k.Edit;
    EXPECT_EQ(dlg.Edit("EfficEdit")->text(), QLatin1String(k.EfficShown)) << k.Edit;
    if (k.Edit != nullptr && std::string(k.Edit) == "EfficEdit") {
      EXPECT_EQ(dlg.Edit("CFuelHorEdit")->text(), QStringLiteral("1.67"));
    }
    dlg.reject();
  }
}

TEST_F(GeneratorFormTest, TheSpecialFeaturesNameTheDeviceAndAKeyOpensTheGeneratorsHelp) {
  std::unique_ptr<TGenerator> g = DemoGenerator();
  TGeneratorForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *g));
  auto* group = dlg.findChild<QGroupBox*>(QStringLiteral("SpecialFeaturesGroupB"));
  ASSERT_NE(group, nullptr);
  for (const auto& [name, text] : {std::pair{"Description2Label", "Description"}, std::pair{"ManufacturerLabel", "Manufacturer"}}) {
    auto* l = group->findChild<QLabel*>(QLatin1String(name));
    ASSERT_NE(l, nullptr) << name;
    EXPECT_EQ(l->text(), QLatin1String(text)) << name;
  }
  EXPECT_EQ(group->findChild<QLabel*>(QStringLiteral("ManufacturerVLabel"))->text(),
            QString::fromStdString(g->Commercial->Manufacturer));
  // On the prices page too, a key sets the generator's topic (its "?" button keeps the prices topic).
  dlg.PageControl()->setCurrentIndex(1);
  QTest::keyClick(dlg.PageControl()->currentWidget(), Qt::Key_Shift);
  EXPECT_EQ(dlg.HelpScreen(), kGenHelpTopic);
  dlg.reject();
}

TEST_F(GeneratorFormTest, APauseInTypingAppliesTheCoupling) {
  TGenerator g;
  g.PNomGen = 2;
  g.CFuelHor = 1;
  TGeneratorForm dlg(nullptr);
  ASSERT_NO_FATAL_FAILURE(Open(dlg, g));
  tarvik_testing::ReadBackAfterTyping(dlg, 1);
  QLineEdit* power = dlg.Edit("PNomGenEdit");
  RetypeEdit(power, QStringLiteral("3"));
  // Still in the power edit: the efficiency follows once the user stops typing.
  QTRY_COMPARE(dlg.Edit("EfficEdit")->text(), QStringLiteral("30.0"));
  EXPECT_TRUE(power->hasFocus());
  EXPECT_EQ(g.PNomGen, 3);
  dlg.reject();
}

TEST_F(GeneratorFormTest, NoFuelUseLeavesTheEfficiencyUndefinedAndImpossibleEntriesAreRefused) {
  TGenerator g;
  g.PNomGen = 2;
  g.CFuelHor = 0;
  TGeneratorForm dlg(nullptr);
  int saves = 0;
  dlg.RunSave = [&saves](TGeneratorForm&, bool, bool) { return ++saves, mrNoToAll; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, g));
  // No division by the missing consumption: the efficiency is not known.
  EXPECT_EQ(dlg.Edit("EfficEdit")->text(), QStringLiteral("N/A"));
  // OK is refused while the consumption is below its 0.1 l/h limit.
  Press(dlg.OkButton());
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(saves, 0);
  Type(dlg.Edit("CFuelHorEdit"), QStringLiteral("0.8"));
  EXPECT_EQ(dlg.Edit("EfficEdit")->text(), QStringLiteral("25.0"));
  // An efficiency above the fuel's whole energy is refused and changes nothing.
  Type(dlg.Edit("EfficEdit"), QStringLiteral("150"));
  EXPECT_EQ(g.CFuelHor, 0.8);
  EXPECT_FALSE(dlg.TransferController().LastHint().isEmpty());
  Type(dlg.Edit("EfficEdit"), QStringLiteral("40"));
  EXPECT_NEAR(g.CFuelHor, 0.5, 1e-9);
  Press(dlg.OkButton());
  EXPECT_EQ(dlg.result(), mrNoToAll);
  EXPECT_EQ(saves, 1);
}

TEST_F(GeneratorFormTest, CancelEscapeAndTheCloseBoxGiveTheGeneratorBack) {
  const std::string fileAtStart = FileText(DemoFile());
  std::unique_ptr<TGenerator> g = DemoGenerator();
  ASSERT_EQ(TPricingSingleton::GetInstance().GetComponentPrices(g->NomF), nullptr);
  TGenerator atOpening;
  atOpening.CopyInst(*g);
  const auto leave = [](TGeneratorForm& aDlg, int aHow) {
    if (aHow == 0) Press(aDlg.CancelButton());
    if (aHow == 1) QTest::keyClick(&aDlg, Qt::Key_Escape);
    if (aHow == 2) aDlg.close();
  };
  for (int how = 0; how < 3; ++how) {
    TGeneratorForm dlg(nullptr);
    // The seller choice gives the generator a price, as a user choosing a seller there does.
    dlg.RunSellerChoice = [](TComponentForm&, tObjPVType, const std::string& aName, const std::string& aCode) {
      TSellerPrice p;
      p.ComponentNameF = aName;
      p.ComponentType = pvGenerator;
      p.SellerNameF = "Seller.REV";
      p.CurrencyCode = aCode;
      p.IsCurrent = true;
      TPricingSingleton::GetInstance().SetSellerPrice(p, false);
      return 1;
    };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *g));
    Type(dlg.Edit("PNomGenEdit"), QStringLiteral("7.5"));
    Type(dlg.Edit("EfficEdit"), QStringLiteral("33"));
    Type(dlg.Edit("WidthEdit"), QStringLiteral("900"));
    dlg.PageControl()->setCurrentIndex(1);
    Type(dlg.CommercialBox()->ManufacturerEdit(), QStringLiteral("Another maker"));
    Press(dlg.CommercialBox()->AddSellerButton());
    ASSERT_EQ(dlg.CommercialBox()->SellerList()->count(), 1);
    Type(dlg.CommercialBox()->PriceEdit(kCompCommUnitPriceId), QStringLiteral("2400"));
    ASSERT_TRUE(dlg.PricesChanged());
    ASSERT_EQ(g->PNomGen, 7.5);
    ASSERT_NEAR(g->Commercial->Largeur, 0.9, 1e-9);
    ASSERT_EQ(g->Commercial->Comment, "Another maker");
    leave(dlg, how);
    EXPECT_EQ(dlg.result(), mrCancel) << how;
    EXPECT_EQ(g->IsEqual(atOpening), 0u) << how;
    EXPECT_EQ(g->PNomGen, atOpening.PNomGen) << how;
    EXPECT_EQ(g->CFuelHor, atOpening.CFuelHor) << how;
  }
  EXPECT_EQ(FileText(DemoFile()), fileAtStart);
  EXPECT_EQ(TPricingSingleton::GetInstance().GetComponentPrices(g->NomF), nullptr);
}

TEST_F(GeneratorFormTest, OKSavesOnlyAChangedGenerator) {
  std::unique_ptr<TGenerator> g = DemoGenerator();
  {
    TGeneratorForm dlg(nullptr);
    int saves = 0;
    dlg.RunSave = [&saves](TGeneratorForm&, bool, bool) { return ++saves, mrNoToAll; };
    ASSERT_NO_FATAL_FAILURE(Open(dlg, *g));
    Press(dlg.OkButton());
    EXPECT_EQ(dlg.result(), mrOk);
    EXPECT_EQ(saves, 0);
  }
  // The remarks count as a change; the save dialog's "back to editing" keeps the dialog open.
  TGeneratorForm dlg(nullptr);
  std::vector<bool> changed;
  int answer = mrAbort;
  dlg.RunSave = [&](TGeneratorForm&, bool aChanged, bool) { return changed.push_back(aChanged), answer; };
  ASSERT_NO_FATAL_FAILURE(Open(dlg, *g));
  dlg.RemarksEdit()->setFocus();
  QTest::keyClicks(dlg.RemarksEdit(), QStringLiteral("Silent canopy"));
  Press(dlg.OkButton());
  EXPECT_TRUE(dlg.isVisible());
  answer = mrNoToAll;
  Press(dlg.OkButton());
  EXPECT_EQ(dlg.result(), mrNoToAll);
  ASSERT_EQ(changed.size(), 2u);
  EXPECT_TRUE(changed[0] && changed[1]);
  ASSERT_FALSE(g->Commercial->Remarks.empty());
  EXPECT_EQ(g->Commercial->Remarks.back(), "Silent canopy");
}

}  // namespace
}  // namespace tarvik::ui
