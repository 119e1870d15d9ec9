// The currencies dialog on a list of its own, as a user types, adds, deletes and updates in it: the reference
// chosen rescales every rate, OK writes the file (a list too short for it is said to be kept for the session only),
// Cancel gives the list back whole, a focus changes no current currency, and the rates come from a loopback rate
// service without the key ever shown.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "common/loopback_http.h"
#include "project/economics/currencies.h"
#include "ui/components/common/currencies_form.h"
#include "ui/components/common/currencies_rules.h"
#include "ui/framework/ui_text.h"
#include "util/core/texts.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

namespace fs = std::filesystem;

constexpr const char* kThree =
    "CURRENCY_RATES_V2\r\n 3; 1; 2\r\nEUR;Euro;  1.000000\r\nUSD;US Dollar;  1.100000\r\nCHF;Swiss franc;  0.950000\r\n";

TCurrencies ListOf(const char* aText) {
  TCurrencies list;
  EXPECT_TRUE(list.ReadText(aText, "test").IsEmpty());
  return list;
}

TEST(CurrenciesRules, ANewReferenceRescalesEveryRate) {
  TCurrencies list = ListOf(kThree);
  ASSERT_EQ(list.RefCurrencyNb, 1);
  list.Items[2].PreviousRate = 0.9;
  ChangeReferenceCurrency(list, 2);
  EXPECT_EQ(list.RefCurrencyNb, 2);
  EXPECT_DOUBLE_EQ(list.Rate(2), 1.0);
  EXPECT_NEAR(list.Rate(1), 1.0 / 1.1, 1e-12);   // 0.909... euro to the dollar
  EXPECT_NEAR(list.Rate(3), 0.95 / 1.1, 1e-12);
  EXPECT_NEAR(list.PreviousRate(3), 0.9 / 1.1, 1e-12);
  ChangeReferenceCurrency(list, 2);  // the same again: nothing
  EXPECT_NEAR(list.Rate(1), 1.0 / 1.1, 1e-12);
}

TEST(CurrenciesRules, TheListCheckedBeforeItIsKept) {
  struct Case {
    int IncompleteNb;  // the currency made incomplete (its rate 0)
    int Current;
    tCurrencyListCheck Check;
    int CountAfter;
  } const cases[] = {
      {1, 2, tCurrencyListCheck::ReferenceIncomplete, 3},
      {2, 2, tCurrencyListCheck::CurrentIncomplete, 3},
      {3, 2, tCurrencyListCheck::Ok, 2},  // neither: dropped without a word
  };
  for (const Case& c : cases) {
    TCurrencies list = ListOf(kThree);
    list.CurrentCurrencyNb = c.Current;
    list.Items[static_cast<size_t>(c.IncompleteNb - 1)].Rate = 0.0;
    EXPECT_EQ(CheckAndDropIncomplete(list), c.Check) << c.IncompleteNb;
    EXPECT_EQ(list.Count(), c.CountAfter) << c.IncompleteNb;
  }
  // The current currency keeps its number's currency when one before it goes.
  TCurrencies list = ListOf(kThree);
  list.CurrentCurrencyNb = 3;
  list.Items[1].CurrencyName = "";
  EXPECT_EQ(CheckAndDropIncomplete(list), tCurrencyListCheck::Ok);
  EXPECT_EQ(list.CurrencyCode(list.CurrentCurrencyNb), "CHF");
  // The factors: the dollar's rate gone from 1.1 to 1.21 is a factor of 1.1.
  TCurrencies f = ListOf(kThree);
  f.CurrentCurrencyNb = 2;
  f.Items[1].Rate = 1.21;
  SetFactorsAfterEdit(f, 1.1);
  EXPECT_NEAR(f.ChangeFactor, 1.1, 1e-12);
  EXPECT_NEAR(f.EUROFactor, 1.21, 1e-12);
}

class CurrenciesFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tarvik_testing::EnsureUiApp();
    Dir = tarvik_testing::UiTestFolder(QStringLiteral("currencies_user")).toStdString();
    fs::remove(fs::path(Dir) / "Currency.dat");
    List = ListOf(kThree);
    List.CurrentCurrencyNb = 2;
  }
  void TearDown() override {
    if (Dlg && Dlg->isVisible()) Dlg->reject();
    Dlg.reset();
  }
  void Open() {
    Dlg = std::make_unique<TCurrenciesForm>(nullptr, List, Dir);
    tarvik_testing::ReadBackAfterTyping(*Dlg);
    ASSERT_NO_FATAL_FAILURE(tarvik_testing::ShowFilledAndActive(*Dlg));
  }
  QLineEdit* Edit(int aNb, int aField) const { return Dlg->Control<QLineEdit>(CurrencyId(aNb, aField)); }
  std::string File() const {
    std::ifstream in(fs::path(Dir) / "Currency.dat", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  tarvik_testing::TMessageHook Hook;
  std::string Dir;
  TCurrencies List;
  std::unique_ptr<TCurrenciesForm> Dlg;
};

// A new workspace (no user file) reads the list delivered with the program: OK untouched closes without a word.
TEST_F(CurrenciesFormTest, TheDeliveredListIsANewWorkspacesAndOkUntouchedSaysNothing) {
  ASSERT_TRUE(TCurrencies::Init(List, Dir, std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO").IsEmpty());
  ASSERT_GE(List.Count(), 3);
  EXPECT_EQ(List.CurrencyCode(List.RefCurrencyNb), "EUR");
  ASSERT_NO_FATAL_FAILURE(Open());
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrOk);
  EXPECT_TRUE(Hook.Messages().empty()) << Hook.Messages().front().Text.toStdString();
}

TEST_F(CurrenciesFormTest, ARateTypedIsWrittenByOk) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The reference row has no delete button; the row typed into becomes the current currency.
  EXPECT_FALSE(Dlg->DeleteButton(1)->isVisible());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(3, 3), QStringLiteral("0.97")));
  EXPECT_EQ(List.CurrentCurrencyNb, 3);
  EXPECT_TRUE(Edit(1, 1)->isReadOnly());  // a complete currency keeps its code
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Dlg->result(), mrOk);
  TCurrencies back;
  ASSERT_TRUE(back.ReadText(File(), "back").IsEmpty()) << File();
  EXPECT_DOUBLE_EQ(back.Rate(3), 0.97);
  // Amounts shown in the dollar of the opening are so many francs at the rates kept.
  EXPECT_NEAR(List.ChangeFactor, 0.97 / 1.1, 1e-12);
  EXPECT_NEAR(List.EUROFactor, 0.97, 1e-12);
}

// A click into a row's name makes it current, the code of a complete one does not; a currency added is current.
TEST_F(CurrenciesFormTest, TheRowEnteredOrAddedIsTheCurrentCurrency) {
  ASSERT_NO_FATAL_FAILURE(Open());
  QTest::mouseClick(Edit(1, 1), Qt::LeftButton);
  EXPECT_EQ(List.CurrentCurrencyNb, 2);
  QTest::mouseClick(Edit(3, 2), Qt::LeftButton);
  EXPECT_EQ(List.CurrentCurrencyNb, 3);
  tarvik_testing::Press(*Dlg, QStringLiteral("AddBtn"));
  ASSERT_EQ(List.Count(), 4);
  EXPECT_EQ(List.CurrentCurrencyNb, 4);
  // Incomplete (its name still the placeholder) and current: OK says so and keeps it.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(4, 3), QStringLiteral("0.86")));
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  EXPECT_TRUE(Dlg->isVisible());
  EXPECT_EQ(List.Count(), 4);
  ASSERT_FALSE(Hook.Messages().empty());
  EXPECT_EQ(Hook.LastText(), UiText("CurrCurrencyError"));
}

TEST_F(CurrenciesFormTest, AddedCompletedOrRefusedAndCancelGivesTheListBack) {
  ASSERT_NO_FATAL_FAILURE(Open());
  tarvik_testing::Press(*Dlg, QStringLiteral("AddBtn"));
  ASSERT_EQ(List.Count(), 4);
  // Its rate is to be typed: until then a further Add does nothing, and with the placeholder name it is refused.
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(4, 1), QStringLiteral("GBP")));
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(4, 3), QStringLiteral("0.86")));
  tarvik_testing::Press(*Dlg, QStringLiteral("AddBtn"));
  EXPECT_EQ(List.Count(), 4);
  ASSERT_FALSE(Hook.Messages().empty());
  EXPECT_EQ(Hook.Messages().back().Text, UiText("LastCurrencyError"));
  EXPECT_EQ(Hook.Messages().back().Caption, UiText("Error", toCapital));
  // The name of a currency being defined is held to 40 characters.
  EXPECT_EQ(Edit(4, 2)->maxLength(), 40);
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Type(Edit(4, 2), QStringLiteral("Pound sterling")));
  EXPECT_TRUE(List.Valid(4));
  // The dollar deleted (Yes), then Cancel: the three of the opening, as they were.
  Hook.AnswerNext(true);
  tarvik_testing::Press(Dlg->DeleteButton(2));
  QApplication::processEvents();
  EXPECT_EQ(List.Count(), 3);
  EXPECT_EQ(List.CurrencyCode(2), "CHF");
  tarvik_testing::Press(*Dlg, QStringLiteral("CancelBtn"));
  ASSERT_FALSE(Dlg->isVisible());
  ASSERT_EQ(List.Count(), 3);
  EXPECT_EQ(List.CurrencyCode(2), "USD");
  EXPECT_EQ(List.CurrentCurrencyNb, 2);
  EXPECT_TRUE(File().empty());  // nothing written
}

TEST_F(CurrenciesFormTest, AListTooShortForTheFileIsSaidToBeKeptForTheSession) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Hook.AnswerNext(true);
  tarvik_testing::Press(Dlg->DeleteButton(3));
  QApplication::processEvents();
  ASSERT_EQ(List.Count(), 2);
  tarvik_testing::Press(*Dlg, QStringLiteral("OKBtn"));
  ASSERT_FALSE(Dlg->isVisible());
  EXPECT_EQ(Hook.Messages().back().Text, UiText("UiCurNotWritten"));
  EXPECT_TRUE(File().empty());
}

TEST_F(CurrenciesFormTest, ANewReferenceChosen) {
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(tarvik_testing::Choose(Dlg->ReferenceCombo(), 1));
  EXPECT_EQ(List.RefCurrencyNb, 2);
  EXPECT_NEAR(List.Rate(1), 1.0 / 1.1, 1e-9);
  EXPECT_FALSE(Dlg->DeleteButton(2)->isVisible());
  EXPECT_TRUE(Dlg->DeleteButton(1)->isVisible());
}

TEST_F(CurrenciesFormTest, RatesFromTheLoopbackService) {
  tarvik_testing::TLoopbackServer server;
  const std::string key = "0123456789abcdef0123456789abcdef";
  server.Server().Get("/api", [](const httplib::Request&, httplib::Response& res) { res.set_content("up", "text/plain"); });
  server.Server().Get("/api/latest", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("access_key") != key || req.get_param_value("base") != "EUR") {
      res.status = 401;
      return;
    }
    res.set_content(R"({"success": true, "base": "EUR", "rates": {"USD": 1.0856, "CHF": 0.9412}})", "application/json");
  });
  tarvik_testing::TLoopbackClient client;
  ASSERT_NO_FATAL_FAILURE(Open());
  Dlg->HttpClient = &client;
  Dlg->RateService = {server.Base() + "/api", key};
  EXPECT_FALSE(Dlg->PreviousRateTitle()->isVisible());
  tarvik_testing::Press(*Dlg, QStringLiteral("UpdateRatesBtn"));
  EXPECT_DOUBLE_EQ(List.Rate(2), 1.0856);
  EXPECT_DOUBLE_EQ(List.PreviousRate(2), 1.1);
  EXPECT_TRUE(Dlg->PreviousRateTitle()->isVisible());
  EXPECT_TRUE(Hook.Messages().empty());
  // A refused key: told, rates kept, the key in no message.
  Dlg->RateService.AccessKey = "wrong-key-wrong-key";
  tarvik_testing::Press(*Dlg, QStringLiteral("UpdateRatesBtn"));
  EXPECT_DOUBLE_EQ(List.Rate(2), 1.0856);
  ASSERT_EQ(Hook.Messages().size(), 1u);
  EXPECT_FALSE(Hook.Messages()[0].Text.contains(QStringLiteral("wrong-key")));
}

}  // namespace
}  // namespace tarvik::ui
