// The currency list: its file (headers accepted or refused, an invalid user file set aside, the default read),
// numbers kept through deletions, conversions there and back, an evaluation's amounts changed with the currency,
// and the rate update from a service on the loopback address (rates read, an error answer changing nothing, the
// access key sent but never logged).
#include "project/economics/currencies.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <sstream>
#include <thread>

#include "base/environment/web_services.h"
#include "common/shipped_texts.h"
#include "project/economics/eco_evaluation.h"
#include "util/core/log.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// The program's HTTP interface over cpp-httplib, plain HTTP on the loopback address only.
class TCurrencyLoopbackClient : public IHttpClient {
 public:
  tErrorRec Perform(const TWebRequest& aRequest, TWebResponse& aResponse, const TWebBodySink*) override {
    tErrorRec r;
    Urls.push_back(aRequest.Url);
    const std::string prefix = "http://127.0.0.1:";
    if (aRequest.Url.rfind(prefix, 0) != 0) {
      r.SetError(efAPI_Connection_Error, {}, "not a loopback address");
      return r;
    }
    const size_t slash = std::min(aRequest.Url.find('/', prefix.size()), aRequest.Url.size());
    const int port = std::stoi(aRequest.Url.substr(prefix.size(), slash - prefix.size()));
    httplib::Client cli("127.0.0.1", port);
    cli.set_read_timeout(5, 0);
    const std::string path = slash < aRequest.Url.size() ? aRequest.Url.substr(slash) : "/";
    auto res = cli.Get(path);
    if (!res) {
      r.SetError(efAPI_Connection_Error, {}, httplib::to_string(res.error()));
      return r;
    }
    aResponse.StatusCode = res->status;
    aResponse.Body = res->body;
    return r;
  }
  std::vector<std::string> Urls;
};

class TCurrencyServer {
 public:
  TCurrencyServer() {
    fPort = fServer.bind_to_any_port("127.0.0.1");
    fThread = std::thread([this] { fServer.listen_after_bind(); });
    while (!fServer.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TCurrencyServer() {
    fServer.stop();
    fThread.join();
  }
  httplib::Server& Server() { return fServer; }
  std::string Base() const { return "http://127.0.0.1:" + std::to_string(fPort) + "/api"; }

 private:
  httplib::Server fServer;
  int fPort = 0;
  std::thread fThread;
};

class CurrenciesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fRoot = fs::temp_directory_path() / ("tarvik_currencies_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(fRoot);
    fs::create_directories(fRoot / "user");
    fs::create_directories(fRoot / "ro");
    Put(fRoot / "ro" / "Currency.dat",
        "CURRENCY_RATES_V2\r\n 3; 1; 2\r\nEUR;Euro;  1.000000\r\nUSD;US Dollar;  1.085000\r\nCHF;Swiss franc;  0.950000\r\n");
  }
  void TearDown() override { fs::remove_all(fRoot); }
  static void Put(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
  static std::string Get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string User() const { return (fRoot / "user").string(); }
  std::string RO() const { return (fRoot / "ro").string(); }
  fs::path fRoot;
};

TEST_F(CurrenciesTest, FilesReadAndWritten) {
  struct TCase {
    const char* Name;
    const char* UserText;  // null: no user file
    int Count;
    bool FromUser, SetAside;
  } cases[] = {
      {"no user file", nullptr, 3, false, false},
      {"header with semicolons", "CURRENCY_RATES_V2;;;\n 2; 2; 1\nEUR;Euro;1\nGBP;Pound sterling;0,86\n", 2, true, false},
      {"header in lower case", "currency_rates_v2\n 1; 1; 1\nEUR;Euro;1\n", 3, false, true},
  };
  for (const TCase& c : cases) {
    fs::remove(fRoot / "user" / "Currency.dat");
    fs::remove(fRoot / "user" / "Currency.dat.bad");
    if (c.UserText) Put(fRoot / "user" / "Currency.dat", c.UserText);
    TCurrencies list;
    ASSERT_TRUE(list.Read(User(), RO()).IsEmpty()) << c.Name;
    EXPECT_EQ(list.Count(), c.Count) << c.Name;
    EXPECT_EQ(list.NameF.find("user") != std::string::npos, c.FromUser) << c.Name;
    // An invalid user file is not lost: it waits beside, and the user's folder no longer holds it.
    EXPECT_EQ(fs::exists(fRoot / "user" / "Currency.dat.bad"), c.SetAside) << c.Name;
  }
  TCurrencies list;
  ASSERT_TRUE(list.Read(User(), RO()).IsEmpty());
  EXPECT_EQ(list.CurrencyCode(2), "USD");
  EXPECT_DOUBLE_EQ(list.Rate(2), 1.085);
  EXPECT_EQ(list.RefCurrencyNb, 1);
  EXPECT_EQ(list.CurrentCurrencyNb, 2);
  // Out of range: empty texts, rate 1.
  EXPECT_EQ(list.CurrencyName(0), "");
  EXPECT_EQ(list.Rate(9), 1.0);
  // A rate below 1e-4 and a two-letter name are not valid: left out of the file, and the count and numbers of
  // line 2 are those of the currencies written, so that the file reads back as it was written.
  list.Items.push_back(TCurrency("Yen", "JPY"));
  list.Items.back().Rate = 0.00001;
  list.Items.push_back(TCurrency("Xx", "XXX"));
  EXPECT_FALSE(list.Valid(4));
  EXPECT_FALSE(list.Valid(5));
  ASSERT_TRUE(list.Write(User()).IsEmpty());
  EXPECT_EQ(Get(fRoot / "user" / "Currency.dat"),
            "CURRENCY_RATES_V2\r\n 3; 1; 2\r\nEUR;Euro;  1.000000\r\nUSD;US Dollar;  1.085000\r\n"
            "CHF;Swiss franc;  0.950000\r\n");
  // An invalid currency before the current one: the current one is still Swiss franc when read back.
  list.Items.insert(list.Items.begin() + 1, TCurrency("Yy", "YYY"));
  list.CurrentCurrencyNb = 4;
  ASSERT_EQ(list.CurrencyCode(4), "CHF");
  EXPECT_EQ(list.FileText(),
            "CURRENCY_RATES_V2\r\n 3; 1; 3\r\nEUR;Euro;  1.000000\r\nUSD;US Dollar;  1.085000\r\n"
            "CHF;Swiss franc;  0.950000\r\n");
  TCurrencies back;
  ASSERT_TRUE(back.ReadText(list.FileText(), "back").IsEmpty());
  EXPECT_EQ(back.CurrencyCode(back.CurrentCurrencyNb), "CHF");
  EXPECT_EQ(back.FileText(), list.FileText());
  // Two currencies are not written: the file keeps what it held.
  TCurrencies two;
  two.Items = {TCurrency("Euro", "EUR"), TCurrency("US Dollar", "USD")};
  ASSERT_TRUE(two.Write(User()).IsEmpty());
  EXPECT_NE(Get(fRoot / "user" / "Currency.dat").find("CHF"), std::string::npos);
  // A folder in the file's place: the failure, told in the user's words, and no temporary file left.
  fs::remove(fRoot / "user" / "Currency.dat");
  fs::create_directories(fRoot / "user" / "Currency.dat" / "x");
  const tErrorRec failed = [&] {
    const tarvik::test::TShippedTexts texts;
    return list.Write(User());
  }();
  ASSERT_TRUE(failed.NotEmpty());
  EXPECT_EQ(failed.EMessage, "Cannot write the currency file " + list.NameF);
  EXPECT_FALSE(fs::exists(list.NameF + ".tmp"));
  // Neither file: the one-currency Euro list and the error.
  fs::remove_all(fRoot / "ro");
  fs::remove_all(fRoot / "user");
  TCurrencies euro;
  EXPECT_TRUE(TCurrencies::Init(euro, User(), RO()).NotEmpty());
  ASSERT_EQ(euro.Count(), 1);
  EXPECT_EQ(euro.CurrencyCode(1), "EUR");
  EXPECT_EQ(euro.EUROFactor, 1.0);
}

TEST_F(CurrenciesTest, NumbersAndConversions) {
  TCurrencies list;
  ASSERT_TRUE(list.Read(User(), RO()).IsEmpty());
  EXPECT_EQ(list.IdCurrencyNb("  eur "), 1);
  EXPECT_EQ(list.IdCurrencyNb("GBP"), 0);
  // 100 EUR are 108.50 USD; 100 USD are 87.56 CHF (0.95 / 1.085); there and back is the amount again.
  double x = 100;
  ASSERT_TRUE(list.Convert(x, "EUR", "USD"));
  EXPECT_NEAR(x, 108.5, 1e-9);
  x = 100;
  ASSERT_TRUE(list.Convert(x, "USD", "CHF"));
  EXPECT_NEAR(x, 87.5576, 1e-4);
  ASSERT_TRUE(list.Convert(x, "CHF", "USD"));
  EXPECT_NEAR(x, 100, 1e-9);
  EXPECT_FALSE(list.Convert(x, "USD", "GBP"));
  // Current USD, then CHF: the amounts change by 0.95 / 1.085.
  list.SetCurrentCurrency("USD");
  EXPECT_NEAR(list.EUROFactor, 1.085, 1e-12);
  ASSERT_TRUE(list.ChangeCurrency(3));
  EXPECT_NEAR(list.ChangeFactor, 0.95 / 1.085, 1e-12);
  list.Items.push_back(TCurrency("Xx", "XXX"));
  EXPECT_FALSE(list.ChangeCurrency(4));
  EXPECT_EQ(list.CurrentCurrencyNb, 3);
  EXPECT_EQ(list.ChangeFactor, 1.0);
  list.Items.pop_back();
  // Deleting currency 2 while 3 is current: the same currency, now number 2; the reference cannot go.
  list.DeleteCurrency(2);
  EXPECT_EQ(list.CurrentCurrencyNb, 2);
  EXPECT_EQ(list.CurrencyCode(2), "CHF");
  list.DeleteCurrency(1);
  EXPECT_EQ(list.Count(), 2);
  // Deleting the current currency makes the one before it current.
  list.DeleteCurrency(2);
  EXPECT_EQ(list.CurrentCurrencyNb, 1);
}

TEST_F(CurrenciesTest, EvaluationAmountsThereAndBack) {
  TEcoEvaluation e;
  e.OwnFunds = 2000;
  e.SummerPeakSaleTariff = 0.12;
  e.ConnectionTax = 20;
  e.InvestmentCostList.push_back(std::make_unique<TInvestmentCost>(&e, invNone, deLinear, false, "item"));
  e.InvestmentCostList.back()->UnitPrice = 180;
  e.InvestmentCostList.back()->ResidualValue = 50;
  e.LoanList.push_back(std::make_unique<TLoan>(ltFixedAnnuity, 1000, 10, 0.03));
  e.ChangeCurrency("USD", 1.085);
  EXPECT_EQ(e.Currency, "USD");
  EXPECT_NEAR(e.OwnFunds, 2170, 1e-9);
  EXPECT_NEAR(e.SummerPeakSaleTariff, 0.1302, 1e-12);
  EXPECT_NEAR(e.InvestmentCostList[0]->UnitPrice, 195.3, 1e-9);
  // The residual value is an amount too.
  EXPECT_NEAR(e.InvestmentCostList[0]->ResidualValue, 54.25, 1e-9);
  EXPECT_NEAR(e.LoanList[0]->Amount, 1085, 1e-9);
  EXPECT_NEAR(e.LoanList[0]->Rate, 0.03, 1e-15);  // rates are not amounts
  e.ChangeCurrency("EUR", 1 / 1.085);
  EXPECT_NEAR(e.OwnFunds, 2000, 1e-9);
  EXPECT_NEAR(e.ConnectionTax, 20, 1e-9);
  EXPECT_NEAR(e.InvestmentCostList[0]->ResidualValue, 50, 1e-9);
}

TEST_F(CurrenciesTest, RatesFromTheService) {
  TCurrencyServer server;
  std::string answer = R"({"success": true, "base": "EUR", "rates": {"USD": 1.0856, "CHF": "0,9412", "GBP": 0.86}})";
  int status = 200;
  server.Server().Get("/api", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("up", "text/plain");
  });
  server.Server().Get("/api/latest", [&](const httplib::Request& req, httplib::Response& res) {
    if (req.get_param_value("access_key") != "0123456789abcdef0123456789abcdef" ||
        req.get_param_value("base") != "EUR") {
      res.status = 401;
      return;
    }
    res.status = status;
    res.set_content(answer, "application/json");
  });
  TCurrencies list;
  ASSERT_TRUE(list.Read(User(), RO()).IsEmpty());
  TCurrencyLoopbackClient client;
  const TCurrencyRateService service{server.Base(), "0123456789abcdef0123456789abcdef"};
  ASSERT_EQ(list.UpdateRates(client, service), 0);
  EXPECT_DOUBLE_EQ(list.Rate(2), 1.0856);
  EXPECT_DOUBLE_EQ(list.Rate(3), 0.9412);  // a decimal comma
  EXPECT_DOUBLE_EQ(list.Rate(1), 1.0);     // absent from the answer: kept
  struct TCase {
    const char* Name;
    std::string Answer;
    int Status;
  } failures[] = {
      {"error object", R"({"success": false, "error": {"code": 101, "info": "invalid key"}})", 200},
      {"no rates", R"({"success": true})", 200},
      {"not json", "<html>busy</html>", 200},
      {"status 500", R"({"rates": {"USD": 2}})", 500},
  };
  for (const TCase& c : failures) {
    answer = c.Answer;
    status = c.Status;
    EXPECT_EQ(list.UpdateRates(client, service), 1) << c.Name;
    EXPECT_DOUBLE_EQ(list.Rate(2), 1.0856) << c.Name;
  }
  // A wrong key: refused by the service; the log never holds the key.
  const TCurrencyRateService wrong{server.Base(), "ffffffffffffffffffffffffffff9999"};
  const fs::path logDir = fRoot / "log";
  SetGlobalLog(std::make_unique<TLogFile>(logDir.string() + "/", 16, 20, 5, 5));
  EXPECT_EQ(list.UpdateRates(client, wrong), 1);
  CloseGlobalLog();
  std::string log;
  for (const auto& f : fs::directory_iterator(logDir)) log += Get(f.path());
  EXPECT_NE(log.find("|TCurrencies     |Read                |"), std::string::npos) << log;
  EXPECT_NE(log.find("|MessageTest     |Read                |"), std::string::npos) << "the developer warning" << log;
  // The failure's text ends there: no address or key after it.
  const size_t said = log.find(" - Cannot retrieve currency rates from API");
  ASSERT_NE(said, std::string::npos) << log;
  const size_t end = said + std::string(" - Cannot retrieve currency rates from API").size();
  EXPECT_TRUE(end == log.size() || log[end] == '\r' || log[end] == '\n') << log.substr(said, 120);
  EXPECT_NE(log.find("|ExecuteWebRequest"), std::string::npos) << "the shared request's own line" << log;
  EXPECT_EQ(log.find("ffffffffffff"), std::string::npos) << log;
  // The key travels in the request.
  EXPECT_NE(client.Urls.back().find("access_key=ffffffffffffffffffffffffffff9999"), std::string::npos);
  // Unreachable: nothing asked beyond the check.
  const size_t asked = client.Urls.size();
  EXPECT_EQ(list.UpdateRates(client, {"http://127.0.0.1:1/api", service.AccessKey}), 1);
  EXPECT_EQ(client.Urls.size(), asked + 1);
}

}  // namespace
}  // namespace tarvik
