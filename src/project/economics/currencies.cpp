// The currency list: its file, the current and reference currencies, conversions and the rate update.
#include "project/economics/currencies.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "base/environment/init_var.h"
#include "base/environment/web_services.h"
#include "util/core/log.h"
#include "util/core/texts.h"
#include "util/core/ui_bridge.h"
#include "util/text/separated_fields.h"
#include "util/text/string_utils.h"

namespace tarvik {

namespace {

// Loads, saves, converts and updates a list of currencies whose numbers start at 1, while 0 means
// not found. Init calls Read, which picks the user's file or the default one in ReadFrom and hands
// its text to ReadText; Write stores what FileText builds in the same layout. Rates are held
// against the reference currency, so a conversion is a quotient of two rates. The reference,
// current and previous currencies are kept as numbers into the list, so whatever reorders or
// removes entries must adjust them too. One list and one mutex are shared by the whole program,
// and no method here takes the mutex itself.
constexpr std::string_view kCurrencyHeader = "CURRENCY_RATES_V2";
constexpr const char* kCurrencyFile = "Currency.dat";

// An empty folder gives the bare file name, which then resolves against the working directory.
std::string CurrencyJoin(const std::string& aDir, const char* aName) {
  if (aDir.empty()) return aName;
  return aDir.back() == '/' ? aDir + aName : aDir + "/" + aName;
}

bool CurrencyReadText(const std::string& aPath, std::string& bText) {
  // Binary mode leaves line ends as they are in the file; CurrencyLines strips the carriage
  // returns.
  std::ifstream in(aPath, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  bText = s.str();
  // An empty file still counts as read and gives an empty text; it is the header check that turns
  // it down.
  return !in.bad();
}

std::vector<std::string> CurrencyLines(const std::string& aText) {
  std::vector<std::string> lines;
  std::string l;
  std::istringstream in(aText);
  while (std::getline(in, l)) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  // A UTF-8 byte order mark would otherwise stay glued to the header and make the comparison in
  // CurrencyHeaderOk fail.
  if (!lines.empty() && lines[0].rfind("\xEF\xBB\xBF", 0) == 0) lines[0].erase(0, 3);
  return lines;
}

bool CurrencyHeaderOk(std::string aLine) {
  // Semicolons are dropped before comparing, so a header line padded with empty fields, such as
  // "CURRENCY_RATES_V2;;", is still accepted.
  aLine.erase(std::remove(aLine.begin(), aLine.end(), ';'), aLine.end());
  return aLine == kCurrencyHeader;
}

// A number with "." or "," as decimal character, spaces ignored; 0 when it does not read.
double CurrencyReal(std::string s, bool* bOk = nullptr) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  std::replace(s.begin(), s.end(), ',', '.');
  char* end = nullptr;
  const double x = s.empty() ? 0.0 : std::strtod(s.c_str(), &end);
  // The whole text must be used up: "1,5" gives 1.5, but "1.234,5" becomes "1.234.5", stops at the
  // second point and counts as unreadable.
  const bool ok = !s.empty() && end != s.c_str() && *end == '\0' && std::isfinite(x);
  if (bOk) *bOk = ok;
  return ok ? x : 0.0;
}

int CurrencyInt(const std::string& s) {
  bool ok = false;
  const double x = CurrencyReal(s, &ok);
  // The range is tested before rounding so that the cast to int cannot overflow; "2,6" gives 3,
  // while text or a huge number gives 0.
  return ok && x > -1e9 && x < 1e9 ? static_cast<int>(std::lround(x)) : 0;
}

tErrorRec CurrencyFileError(const std::string& aFile) {
  tErrorRec rec;
  rec.SetError(efIOF_ErrorReadingCurrencyFile);
  rec.EMessage = T("CurrencyFileError", {aFile});
  rec.EFileName = aFile;
  return rec;
}

// The rate in 10 characters with 6 decimals, fewer when the number needs the room.
std::string CurrencyRateText(double aRate) {
  char buf[64];
  for (int dec = 6; dec >= 0; --dec) {
    std::snprintf(buf, sizeof buf, "%10.*f", dec, aRate);
    // 1.5 fits at once as "  1.500000"; 1234.5 needs 11 characters with 6 decimals, so it is
    // written with 5 as "1234.50000".
    if (std::string_view(buf).size() <= 10) break;
  }
  return buf;
}

// Query values: letters, digits and "-._~" as they are, every other byte as %XX.
std::string CurrencyUrlEncode(std::string_view s) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  // The bytes must be unsigned: a negative char is not allowed in isalnum and would give a
  // negative index into the hex digits. A "+" (0x2B) becomes "%2B".
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string CurrencyOneLine(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

}  // namespace

tErrorRec TCurrencies::Init(TCurrencies& b, const std::string& aUserOtherDir, const std::string& aDataRODir) {
  // Starting from a fresh object keeps nothing of an earlier list, whatever the outcome of the
  // read.
  b = TCurrencies{};
  tErrorRec rec;
  try {
    rec = b.Read(aUserOtherDir, aDataRODir);
  } catch (const std::exception& e) {
    rec = {};
    rec.SetError(efEnvInitializingCurrencies);
    rec.EMessage = e.what();
    WriteLogMsg(e.what(), "TCurrencies", "Init", ltDev);
    return rec;
  }
  // The error is still returned, but the list is left with one currency, so that number 1 exists
  // for the callers.
  if (rec.NotEmpty()) {
    b.Items = {TCurrency("Euro", "EUR")};
    b.RefCurrencyNb = b.RefCurrencyNbA = b.CurrentCurrencyNb = 1;
    b.EUROFactor = b.ChangeFactor = 1.0;
  }
  return rec;
}

tErrorRec TCurrencies::Read(const std::string& aUserOtherDir, const std::string& aDataRODir) {
  const std::string user = CurrencyJoin(aUserOtherDir, kCurrencyFile);
  // ReadFrom changes this through its reference when it turns to the default file, so an exception
  // is reported with the file that was being read.
  std::string path = user;
  try {
    return ReadFrom(user, aUserOtherDir, aDataRODir, path);
  } catch (const std::exception& e) {
    WriteLogMsg("Read File  \"" + path + "\"\r\n" + e.what(), "TCurrencies", "Read", ltDev);
    return CurrencyFileError(path);
  }
}

tErrorRec TCurrencies::ReadFrom(const std::string& user, const std::string& aUserOtherDir,
                                const std::string& aDataRODir, std::string& path) {
  std::string text;
  std::error_code ec;
  bool useUser = false;
  if (!aUserOtherDir.empty() && std::filesystem::exists(user, ec) && CurrencyReadText(user, text)) {
    const std::vector<std::string> lines = CurrencyLines(text);
    // Only the first line decides here. A user file with a good header but nothing after it is
    // still chosen, and ReadText then reports the error without a return to the default list.
    useUser = !lines.empty() && CurrencyHeaderOk(lines[0]);
    if (!useUser) {
      // Kept aside, not deleted: the user may want what it held.
      const std::string bad = user + ".bad";
      // The error_code form does not throw, so a failed rename only alters the log message and
      // reading goes on with the default file. An earlier ".bad" file is replaced.
      std::filesystem::rename(user, bad, ec);
      WriteLogMsg("The currency file \"" + user + "\" is not a currency list" +
                      (ec ? std::string(" (it could not be set aside)") : ", set aside as \"" + bad + "\"") +
                      "; the default list is read",
                  "TCurrencies", "Read", ltWarn);
    }
  }
  if (!useUser) {
    path = CurrencyJoin(aDataRODir, kCurrencyFile);
    if (!CurrencyReadText(path, text)) {
      NameF = path;
      // A file that is not there is said so, with where it was looked for; "Error" alone read as a damaged file.
      const bool missing = !std::filesystem::exists(path, ec);
      WriteLogMsg("Read currencies \"" + path + "\": " +
                      (missing ? std::string("no such file") : std::string("the file cannot be read")),
                  "TCurrencies", "Read", ltWarn);
      return CurrencyFileError(path);
    }
  }
  // Set before the text is interpreted, so the name is known even when ReadText returns an error.
  NameF = path;
  const tErrorRec rec = ReadText(text, path);
  WriteLogMsg("Read currencies \"" + path + "\", " + (rec.IsEmpty() ? "OK" : "Error"), "TCurrencies", "Read", ltNorm);
  return rec;
}

tErrorRec TCurrencies::ReadText(const std::string& aText, const std::string& aFileName) {
  const std::vector<std::string> lines = CurrencyLines(aText);
  if (lines.size() < 2 || !CurrencyHeaderOk(lines[0])) return CurrencyFileError(aFileName);
  const std::vector<std::string> head = SplitFields(lines[1], ';');
  const int count = head.empty() ? 0 : std::max(CurrencyInt(head[0]), 0);
  // Keeps a number within 1 and the stated count, and at 1 when the count is 0: with a count of 3,
  // a reference of 5 becomes 3 and a 0 becomes 1.
  auto limited = [count](int x) { return std::clamp(x, 1, std::max(count, 1)); };
  RefCurrencyNb = limited(head.size() > 1 ? CurrencyInt(head[1]) : 1);
  CurrentCurrencyNb = limited(head.size() > 2 ? CurrencyInt(head[2]) : 1);
  RefCurrencyNbA = RefCurrencyNb;
  CurrentCurrencyNbA = CurrentCurrencyNb;
  ClearAndFree();
  // The stated count comes from the file, so it is capped before memory is reserved; the rows
  // themselves are read to the end of the text whatever the count says.
  Items.reserve(static_cast<size_t>(std::min(count, 1000)) + 10);
  for (size_t i = 2; i < lines.size(); ++i) {
    if (TrimSpaces(lines[i]).empty()) continue;
    const std::vector<std::string> f = SplitFields(lines[i], ';');
    // A row holds code, name and rate, while the constructor takes the name first. A missing name
    // stays empty and a missing rate becomes 0, which makes the entry fail Valid.
    TCurrency c(f.size() > 1 ? f[1] : std::string(), TrimSpaces(f[0]));
    c.Rate = f.size() > 2 ? CurrencyReal(f[2]) : 0.0;
    Items.push_back(std::move(c));
  }
  return {};
}

std::string TCurrencies::FileText() const {
  // Only complete currencies are stored: the count and the reference and current numbers are those of the
  // currencies written (the first one when theirs is not), so that the file reads back as it was written.
  std::vector<int> written;
  for (int n = 1; n <= Count(); ++n)
    if (Valid(n)) written.push_back(n);
  // Translates a list number into its position among the written rows. With four currencies of
  // which number 2 is incomplete, written is 1, 3, 4: number 4 becomes 3 and number 2 becomes 1.
  const auto place = [&written](int n) {
    const auto it = std::find(written.begin(), written.end(), n);
    return it == written.end() ? 1 : static_cast<int>(it - written.begin()) + 1;
  };
  char head[64];
  // The padding blanks are harmless on reading, since CurrencyReal removes spaces before it
  // converts.
  std::snprintf(head, sizeof head, "%2d;%2d;%2d", static_cast<int>(written.size()), place(RefCurrencyNb),
                place(CurrentCurrencyNb));
  std::string t = std::string(kCurrencyHeader) + "\r\n" + head + "\r\n";
  for (int n : written) t += CurrencyCode(n) + ";" + CurrencyName(n) + ";" + CurrencyRateText(Rate(n)) + "\r\n";
  return t;
}

tErrorRec TCurrencies::Write(const std::string& aUserOtherDir) {
  // A list of fewer than three entries is not stored: the existing file and NameF stay as they
  // were, and the result is an empty error record.
  if (Count() < 3) return {};
  NameF = CurrencyJoin(aUserOtherDir, kCurrencyFile);
  // The text goes to a neighbouring file first and replaces the real one by a rename, so a failed
  // write leaves the old list in place.
  const std::string temp = NameF + ".tmp";
  std::error_code ec;
  // The error is not looked at here, because a folder that could not be made shows up when the
  // file fails to open.
  std::filesystem::create_directories(aUserOtherDir, ec);
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << FileText();
    // Closing flushes the buffer, so a full disk can show only now; the stream is therefore tested
    // after the close. The handle is also released before the rename or removal.
    out.close();
    if (!out) {
      std::filesystem::remove(temp, ec);
      tErrorRec rec;
      rec.SetError(efIOF_ErrorReadingCurrencyFile);
      rec.EMessage = T("CurrencyWriteError", {NameF});
      rec.EFileName = NameF;
      return rec;
    }
  }
  std::filesystem::rename(temp, NameF, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    tErrorRec rec;
    rec.SetError(efIOF_ErrorReadingCurrencyFile);
    rec.EMessage = T("CurrencyWriteError", {NameF});
    rec.EFileName = NameF;
    return rec;
  }
  return {};
}

// Returns 0 when an answer with rates was processed and 1 when nothing was changed. The new rates
// are only in memory until Write is called.
int TCurrencies::UpdateRates(IHttpClient& aClient, const TCurrencyRateService& aService) {
  if (aService.BaseAddress.empty() || !IsWebSiteUp(aClient, aService.BaseAddress, {}, 0)) return 1;
  std::string base = aService.BaseAddress;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string body;
  // The shared request keeps the query, and with it the key, out of its own log line.
  const tErrorRec rec =
      ExecuteWebRequest(aClient, body, base, "latest",
                        {"base=" + CurrencyUrlEncode(CurrencyCode(RefCurrencyNb)),
                         "access_key=" + CurrencyUrlEncode(aService.AccessKey)},
                        {}, false, 5000);
  if (rec.NotEmpty()) {
    // The log keeps one entry a line, so a message of several lines is joined before it is written.
    ReportError(CurrencyOneLine(rec.EMessage) + " - Cannot retrieve currency rates from API", "TCurrencies", "Read");
    return 1;
  }
  // With exceptions switched off, a body that is not JSON comes back as a discarded value, tested
  // below together with the other refusals.
  const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
  // An error answer (no object of rates, or a service that says it failed) changes nothing.
  if (answer.is_discarded() || !answer.is_object() || !answer.contains("rates") || !answer["rates"].is_object() ||
      (answer.contains("success") && answer["success"].is_boolean() && !answer["success"].get<bool>())) {
    WriteLogMsg("The currency rates service answered without rates", "TCurrencies", "UpdateRates", ltWarn);
    return 1;
  }
  const nlohmann::json& rates = answer["rates"];
  for (TCurrency& c : Items) {
    // The code must match the key exactly as stored; a currency the service does not list keeps
    // its rate. The reference currency was sent as the base, so the answers are units per one of
    // it.
    const auto it = rates.find(c.CurrencyCode);
    if (it == rates.end()) continue;
    bool ok = false;
    double x = 0;
    // Rates are accepted as numbers or as text, the text going through CurrencyReal, so ok stays
    // false for anything else.
    if (it->is_number()) {
      x = it->get<double>();
      ok = std::isfinite(x);
    } else if (it->is_string()) {
      x = CurrencyReal(it->get<std::string>(), &ok);
    }
    // A rate of 0 or below would make every price in it infinite or negative: the old rate stays.
    if (ok && x > 0) c.Rate = x;
  }
  return 0;
}

std::string TCurrencies::CurrencyName(int n) const { return n >= 1 && n <= Count() ? Items[n - 1].CurrencyName : ""; }
std::string TCurrencies::CurrencyCode(int n) const { return n >= 1 && n <= Count() ? Items[n - 1].CurrencyCode : ""; }
// A number outside the list gives the neutral factor 1.0, so a product or quotient with it does
// not fail.
double TCurrencies::Rate(int n) const { return n >= 1 && n <= Count() ? Items[n - 1].Rate : 1.0; }
double TCurrencies::PreviousRate(int n) const { return n >= 1 && n <= Count() ? Items[n - 1].PreviousRate : 1.0; }

// Gives the first match when a code occurs twice, and 0 when there is none; callers must test for
// 0 before using the number.
int TCurrencies::IdCurrencyNb(std::string_view aCode) const {
  const std::string code = TrimSpaces(std::string(aCode));
  for (int n = 1; n <= Count(); ++n)
    if (SameTextAscii(TrimSpaces(Items[n - 1].CurrencyCode), code)) return n;
  return 0;
}

// Decides both what FileText stores and what ChangeCurrency accepts. An entry still bearing the
// translated placeholder name, a name under three bytes, a blank code or a rate below 0.0001 is
// incomplete.
bool TCurrencies::Valid(int n) const {
  if (n < 1 || n > Count()) return false;
  const TCurrency& c = Items[n - 1];
  const std::string name = TrimSpaces(c.CurrencyName);
  return !SameTextAscii(name, TrimSpaces(T("CurrencyName"))) && name.size() >= 3 &&
         !TrimSpaces(c.CurrencyCode).empty() && c.Rate >= 1e-4;
}

void TCurrencies::DeleteCurrency(int n) {
  // A previous number that points at the entry falls back to the matching present one first, even
  // when the deletion is then refused.
  if (n == CurrentCurrencyNbA) CurrentCurrencyNbA = CurrentCurrencyNb;
  if (n == RefCurrencyNbA) RefCurrencyNbA = RefCurrencyNb;
  // The reference currency cannot be deleted, as the other rates are expressed against it.
  if (n <= 0 || n > Count() || n == RefCurrencyNb) return;
  // The entries behind n move up one place, so larger numbers go down by one to keep meaning the
  // same currency: deleting 2 turns a current number 4 into 3.
  for (int* x : {&RefCurrencyNb, &RefCurrencyNbA, &CurrentCurrencyNb, &CurrentCurrencyNbA})
    if (*x >= n) --*x;
  Items.erase(Items.begin() + (n - 1));
}

void TCurrencies::SetCurrentCurrency(std::string_view aCode) {
  CurrentCurrencyNbA = CurrentCurrencyNb;
  const int n = IdCurrencyNb(aCode);
  // An unknown code keeps the present currency, raised to 1 if none was set.
  CurrentCurrencyNb = n > 0 ? n : std::max(CurrentCurrencyNbA, 1);
  // The factor is the current rate against that of currency 1; with rates 1.25 and 1.0 it is 1.25.
  // A rate near zero gives 1.0 instead of a division by it.
  EUROFactor = Rate(1) > 1e-9 ? Rate(CurrentCurrencyNb) / Rate(1) : 1.0;
}

bool TCurrencies::ChangeCurrency(int aCurrencyNb) {
  CurrentCurrencyNbA = CurrentCurrencyNb;
  CurrentCurrencyNb = aCurrencyNb;
  if (!Valid(CurrentCurrencyNb)) {
    CurrentCurrencyNb = CurrentCurrencyNbA;
    // On refusal the former currency is back in place, and a factor of 1 leaves amounts multiplied
    // by it unchanged.
    ChangeFactor = 1;
    return false;
  }
  EUROFactor = Rate(1) > 1e-9 ? Rate(CurrentCurrencyNb) / Rate(1) : 1.0;
  // Factor from the former to the new currency: going from a rate of 1.25 to one of 2.5 gives 2.
  // It needs the previous number saved at the top of the method.
  ChangeFactor = CurrentCurrencyNbA > 0 && Rate(CurrentCurrencyNbA) > 1e-9
                     ? Rate(CurrentCurrencyNb) / Rate(CurrentCurrencyNbA)
                     : 1.0;
  return true;
}

bool TCurrencies::Convert(double& bAmount, std::string_view aFromCode, std::string_view aToCode) const {
  const int a = IdCurrencyNb(aFromCode), b = IdCurrencyNb(aToCode);
  if (a == 0 || b == 0 || Rate(a) < 1e-9) return false;
  // Dividing by the source rate gives the reference currency, multiplying by the target rate
  // leaves it: 100 at rate 1.25 becomes 80 at rate 1.0. When false is returned the amount is
  // untouched.
  bAmount *= Rate(b) / Rate(a);
  return true;
}

TCurrencyRateService CurrencyRateServiceSettings() {
  TCurrencyRateService s;
  // Without settings the address stays empty, which makes UpdateRates return 1 before any request.
  if (!InitVar) return s;
  s.BaseAddress = InitVar->ReadString("API", "CurrencyRatesAddress");
  s.AccessKey = InitVar->ReadString("API", "CurrencyRatesAPIKey");
  return s;
}

TCurrencies& ProgramCurrencies() {
  // Created on the first call and the same object afterwards; callers get a reference, so changes
  // are seen everywhere.
  static TCurrencies list;
  return list;
}

// Getting the list does not lock it. Code that shares it between threads has to hold this mutex
// around its own use, including while UpdateRates writes rates.
std::mutex& ProgramCurrenciesLock() {
  static std::mutex m;
  return m;
}

}  // namespace tarvik
