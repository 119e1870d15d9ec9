// The component price list: prices by quantity and currency, validity, sellers and the current one, the stored
// form read back, prices of components that cannot be read kept, unexpected lines, one instance per thread.
#include "project/economics/price_list.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <thread>

#include "base/environment/env_manager.h"
#include "base/objects/commercial.h"
#include "base/objects/contact.h"
#include "common/temp_folder.h"
#include "components/storage/generator.h"
#include "project/economics/currencies.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/files/read_limits.h"

namespace tarvik {
namespace {

TSellerPrice Price(const std::string& aComponent, const std::string& aSeller, double aUnit, bool aCurrent = false) {
  TSellerPrice p;
  p.ComponentNameF = aComponent;
  p.ComponentType = pvModule;
  p.SellerNameF = aSeller;
  p.UnitPrice = aUnit;
  p.IsCurrent = aCurrent;
  p.CurrencyCode = "EUR";
  p.PriceDate = TDate{24, 3, 15, 10, 30, 0};
  return p;
}

TCurrencies TwoCurrencies() {
  TCurrencies c;
  c.Items = {TCurrency("Euro", "EUR"), TCurrency("Other", "OTH")};
  c.Items[0].Rate = 1;
  c.Items[1].Rate = 2;
  return c;
}

TEST(PriceList, PriceOfAQuantityAndInAnotherCurrency) {
  const TCurrencies cur = TwoCurrencies();
  TPricingSingleton s;
  TSellerPrice p = Price("M.PAN", "A.REV", 10, true);
  p.Quantity1 = 100;
  p.Quantity1UnitPrice = 9;
  p.Quantity2 = 500;
  p.Quantity2UnitPrice = 9.5;
  ASSERT_TRUE(s.SetSellerPrice(p, false));
  EXPECT_DOUBLE_EQ(s.ComponentPrice("M.PAN", 99, "EUR", &cur), 10);
  EXPECT_DOUBLE_EQ(s.ComponentPrice("M.PAN", 100, "EUR", &cur), 9);
  EXPECT_DOUBLE_EQ(s.ComponentPrice("M.PAN", 600, "EUR", &cur), 9);  // the second threshold is not cheaper
  p.Quantity2UnitPrice = 8;
  ASSERT_TRUE(s.SetSellerPrice(p, true));
  EXPECT_DOUBLE_EQ(s.ComponentPrice("M.PAN", 600, "EUR", &cur), 8);
  // A price in a currency of rate 2 asked in one of rate 1 is halved; an unknown code counts rate 1.
  p.CurrencyCode = "OTH";
  ASSERT_TRUE(s.SetSellerPrice(p, true));
  EXPECT_DOUBLE_EQ(s.ComponentPrice("M.PAN", 1, "EUR", &cur), 5);
  EXPECT_DOUBLE_EQ(s.ComponentPrice("M.PAN", 1, "XYZ", &cur), 5);
  EXPECT_DOUBLE_EQ(s.ComponentPrice("", 1, "EUR", &cur), 0);
  EXPECT_DOUBLE_EQ(s.ComponentPrice("Other.PAN", 1, "EUR", &cur), 0);
}

TEST(PriceList, ValidityAndThresholdsCapped) {
  struct Case {
    double unit;
    int16_t q1;
    double p1;
    int16_t q2;
    double p2;
    bool valid;
  };
  const Case cases[] = {{10, 0, 5, 0, 0, false},   // a threshold price without its quantity
                        {0, 0, 0, 0, 0, false},    // no price at all
                        {10, 0, 0, 50, 12, false}, // dearer in quantity than one piece
                        {10, 100, 9, 0, 0, true}};
  for (const Case& c : cases) {
    TSellerPrice p = Price("M.PAN", "A.REV", c.unit);
    p.Quantity1 = c.q1;
    p.Quantity1UnitPrice = c.p1;
    p.Quantity2 = c.q2;
    p.Quantity2UnitPrice = c.p2;
    EXPECT_EQ(p.ArePricesValid(), c.valid) << c.unit << " " << c.q1 << " " << c.p1 << " " << c.q2 << " " << c.p2;
  }
  TPricingSingleton s;
  TSellerPrice a = Price("M.PAN", "A.REV", 10);
  a.Quantity3 = 10;
  a.Quantity3UnitPrice = 12;
  TSellerPrice b = Price("M.PAN", "B.REV", 0);
  b.Quantity3UnitPrice = 12;
  s.SetSellerPrice(a, false);
  s.SetSellerPrice(b, false);
  s.CheckComponentPrices("M.PAN");
  EXPECT_DOUBLE_EQ((*s.GetComponentPrices("M.PAN"))[0].Quantity3UnitPrice, 10);
  EXPECT_DOUBLE_EQ((*s.GetComponentPrices("M.PAN"))[1].Quantity3UnitPrice, 12);
}

TEST(PriceList, CurrentSellerAndDeletions) {
  TPricingSingleton s;
  ASSERT_TRUE(s.SetSellerPrice(Price("M.PAN", "A.REV", 10), false));
  EXPECT_EQ(s.CurrentSellerPrice("M.PAN")->SellerNameF, "A.REV");  // the first becomes current
  ASSERT_TRUE(s.SetSellerPrice(Price("M.PAN", "B.REV", 11), false));
  EXPECT_EQ(s.CurrentSellerPrice("M.PAN")->SellerNameF, "A.REV");
  EXPECT_FALSE(s.SetSellerPrice(Price("M.PAN", "B.REV", 12), false));
  ASSERT_TRUE(s.SetSellerPrice(Price("M.PAN", "B.REV", 12, true), true));
  EXPECT_EQ(s.CurrentSellerPrice("M.PAN")->SellerNameF, "B.REV");
  EXPECT_DOUBLE_EQ(s.CurrentSellerPrice("M.PAN")->UnitPrice, 12);
  s.ChangeCurrentSellerCurrency("M.PAN", "USD", 1.5);
  EXPECT_DOUBLE_EQ(s.CurrentSellerPrice("M.PAN")->UnitPrice, 18);
  EXPECT_EQ(s.CurrentSellerPrice("M.PAN")->CurrencyCode, "USD");
  ASSERT_TRUE(s.SetSellerPrice(Price("I.OND", "A.REV", 900), false));
  EXPECT_NE(s.WriteText().find("PriceList=2 components"), std::string::npos);
  // The current seller deleted: the first remaining one takes over; the last one gone, the entry goes.
  TSellerPrice del = *s.CurrentSellerPrice("M.PAN");
  s.DeleteSellerPrice(del);
  EXPECT_EQ(s.CurrentSellerPrice("M.PAN")->SellerNameF, "A.REV");
  s.DeleteSellerPrice(Price("I.OND", "A.REV", 0));
  EXPECT_EQ(s.GetComponentPrices("I.OND"), nullptr);
  // Copies taken before a first deletion (as the price list dialog deletes its checked rows): the seller made
  // current meanwhile goes, and the one left takes over, whatever the stale copy says.
  ASSERT_TRUE(s.SetSellerPrice(Price("I.OND", "A.REV", 900), false));
  ASSERT_TRUE(s.SetSellerPrice(Price("I.OND", "B.REV", 910), false));
  ASSERT_TRUE(s.SetSellerPrice(Price("I.OND", "C.REV", 920), false));
  const std::vector<TSellerPrice> rows = *s.GetComponentPrices("I.OND");
  s.DeleteSellerPrice(rows[0]);
  ASSERT_EQ(s.CurrentSellerPrice("I.OND")->SellerNameF, "B.REV");
  s.DeleteSellerPrice(rows[1]);
  ASSERT_NE(s.CurrentSellerPrice("I.OND"), nullptr);
  EXPECT_EQ(s.CurrentSellerPrice("I.OND")->SellerNameF, "C.REV");
  s.DeleteSellerPrice(rows[2]);
  EXPECT_EQ(s.GetComponentPrices("I.OND"), nullptr);
  EXPECT_NE(s.WriteText().find("PriceList=1 components"), std::string::npos);
  // An empty list writes neither the list line nor its end.
  TPricingSingleton empty;
  EXPECT_EQ(empty.WriteText(), "PVObject_=pvPrices\r\n  Version=" + RuntimeVersion().ToString() +
                                   "\r\n  Flags=$00\r\nEnd of PVObject pvPrices\r\n");
}

TEST(PriceList, StoredFormReadBackAndPricesOfMissingFilesKept) {
  TPricingSingleton s;
  TSellerPrice p = Price("Gone_Module.PAN", "Gone_Seller.REV", 123.45, true);
  p.Comments = {"first line", "second line"};
  p.Quantity1 = 20;
  p.Quantity1UnitPrice = 120;
  s.SetSellerPrice(p, false);
  s.SetSellerPrice(Price("Gone_Module.PAN", "Other.REV", 130), false);
  const std::string text = s.WriteText();
  EXPECT_NE(text.find("    PVObject_=pvSellerPrice\r\n      Version=" + RuntimeVersion().ToString() +
                      "\r\n      Flags=$00\r\n      ComponentNameF=Gone_Module.PAN\r\n      ComponentType=pvModule\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("      PriceDate=15/03/24 10:30\r\n      Comments=first line\r\n      Comments=second line\r\n"),
            std::string::npos);
  // Neither file exists: both prices are still read, so that a save keeps them.
  TPricingSingleton back;
  ASSERT_FALSE(back.ReadText(text).HasErrorOrWarning());
  EXPECT_TRUE(TPricingSingleton::ArePriceListEqual(back.PriceList, s.PriceList));
  EXPECT_EQ(back.WriteText(), text);
  ASSERT_EQ(back.GetComponentPrices("Gone_Module.PAN")->size(), 2u);
  EXPECT_EQ(back.CurrentSellerPrice("Gone_Module.PAN")->SellerNameF, "Gone_Seller.REV");
  back.PriceList["Gone_Module.PAN"][1].UnitPrice = 131;
  EXPECT_FALSE(TPricingSingleton::ArePriceListEqual(back.PriceList, s.PriceList));
  EXPECT_EQ(back.PriceList["Gone_Module.PAN"][1].IsEqual(s.PriceList["Gone_Module.PAN"][1]), 1u << 3);
  // A price stored without a date reads back without one, and is saved so again.
  std::string dateless = text;
  dateless.erase(dateless.find("      PriceDate="), std::string("      PriceDate=15/03/24 10:30\r\n").size());
  TPricingSingleton undated;
  ASSERT_FALSE(undated.ReadText(dateless).HasErrorOrWarning());
  EXPECT_EQ(undated.WriteText(), dateless);
}

// A price far beyond any real one is still written in full, so that it reads back to the same text; a price that
// is no longer a number is not stored at all.
TEST(PriceList, OutOfRangePricesReadBackUnchanged) {
  TPricingSingleton s;
  TSellerPrice p = Price("M.PAN", "A.REV", 1e200, true);
  p.Quantity1 = 10;
  p.Quantity1UnitPrice = -1e300;
  s.SetSellerPrice(p, false);
  const std::string text = s.WriteText();
  TPricingSingleton back;
  ASSERT_FALSE(back.ReadText(text).HasErrorOrWarning());
  EXPECT_EQ(back.WriteText(), text);
  EXPECT_EQ(back.CurrentSellerPrice("M.PAN")->UnitPrice, 1e200);
  EXPECT_EQ(back.CurrentSellerPrice("M.PAN")->Quantity1UnitPrice, -1e300);
  s.ChangeCurrentSellerCurrency("M.PAN", "USD", 1e200);  // overflows to infinity
  ASSERT_TRUE(std::isinf(s.CurrentSellerPrice("M.PAN")->UnitPrice));
  const std::string inf = s.WriteText();
  EXPECT_EQ(inf.find("UnitPrice=inf"), std::string::npos);
  ASSERT_FALSE(back.ReadText(inf).HasErrorOrWarning());
  EXPECT_EQ(back.CurrentSellerPrice("M.PAN")->UnitPrice, 0.0);
  EXPECT_EQ(back.WriteText(), inf);
}

// The seller's name, the component's commercial data and its price per watt, read from their files on demand.
TEST(PriceList, SellerAndComponentLookUps) {
  test::TTempFolder dir;
  // The demo's 400 W module.
  std::filesystem::copy_file(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan",
                             dir.File("M400.PAN"));
  TContact seller(pvAddress);
  seller.Comment = "Solar Shop";
  ASSERT_TRUE(seller.WriteObj("Shop.REV", dir.Dir()).HasNoFatalError());
  TGenerator gen;
  gen.PNomGen = 5;  // kW
  ASSERT_TRUE(gen.WriteObj("Gen.GEN", dir.Dir()).HasNoFatalError());

  TSellerPrice p = Price(dir.File("M400.PAN"), dir.File("Shop.REV"), 200, true);
  p.Quantity1 = 100;
  p.Quantity1UnitPrice = 160;
  EXPECT_EQ(p.SellerName(), "Solar Shop");
  ASSERT_NE(p.Component(), nullptr);
  EXPECT_EQ(p.Manufacturer(), "Tarvik Demo");
  EXPECT_EQ(p.Model(), "Tarvik Demo 400M");
  // 200 EUR for 400 W: 0.50 EUR a watt, in a field of 5; the first threshold's 160 gives 0.40.
  EXPECT_EQ(p.EnergyCost(tQuantityPriceType::unitPrice), " 0.50 EUR/watt");
  EXPECT_EQ(p.EnergyCost(tQuantityPriceType::quantity1Price), " 0.40 EUR/watt");
  // A generator's power is in kW: 1,000 EUR for 5 kW is 0.20 EUR a watt.
  TSellerPrice g = Price(dir.File("Gen.GEN"), dir.File("Shop.REV"), 1000);
  g.ComponentType = pvGenerator;
  EXPECT_EQ(g.EnergyCost(tQuantityPriceType::unitPrice), " 0.20 EUR/watt");

  // Files that cannot be read give empty answers, and are tried again once they exist.
  TSellerPrice gone = Price(dir.File("Later.PAN"), dir.File("Later.REV"), 10);
  EXPECT_EQ(gone.SellerName(), "");
  EXPECT_EQ(gone.Component(), nullptr);
  EXPECT_EQ(gone.EnergyCost(tQuantityPriceType::unitPrice), "");
  ASSERT_TRUE(seller.WriteObj("Later.REV", dir.Dir()).HasNoFatalError());
  EXPECT_EQ(gone.SellerName(), "Solar Shop");
  TSellerPrice noKind = p;
  noKind.ComponentType = pvNone;
  EXPECT_EQ(noKind.Component(), nullptr);

  TPricingSingleton s;
  s.SetSellerPrice(p, false);
  s.SetSellerPrice(Price(dir.File("M400.PAN"), dir.File("Later.REV"), 140), false);
  const std::vector<TSellerEntry> e = s.SellerEntries(dir.File("M400.PAN"));
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[0].Text, "Solar Shop");
  EXPECT_EQ(e[1].SellerNameF, dir.File("Later.REV"));
  EXPECT_TRUE(s.SellerEntries("").empty());
  EXPECT_TRUE(s.SellerEntries("Unknown.PAN").empty());
  // A list replaced whole keeps none of the former prices; clearing none does nothing.
  s.SetPriceList({{"Other.PAN", {Price("Other.PAN", dir.File("Later.REV"), 90)}}});
  EXPECT_TRUE(s.SellerEntries(dir.File("M400.PAN")).empty());
  EXPECT_EQ(s.SellerEntries("Other.PAN").size(), 1u);
  TPriceList copy = s.PriceListCopy();
  TPricingSingleton::ClearPriceList(&copy);
  EXPECT_TRUE(copy.empty());
  TPricingSingleton::ClearPriceList(nullptr);
}

// A list shows thousands of prices: a price takes what another has read only where both name the same file, so
// that no row shows another component's model or another seller's name.
TEST(PriceList, ReadsSharedOnlyBetweenPricesOfTheSameFiles) {
  test::TTempFolder dir;
  std::filesystem::copy_file(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo400M.pan",
                             dir.File("M400.PAN"));
  std::filesystem::copy_file(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/PVModules/Tarvik_TarvikDemo330M.pan",
                             dir.File("M330.PAN"));
  for (const char* name : {"ShopA", "ShopB"}) {
    TContact seller(pvAddress);
    seller.Comment = name;
    ASSERT_TRUE(seller.WriteObj(std::string(name) + ".REV", dir.Dir()).HasNoFatalError());
  }
  const TSellerPrice read = Price(dir.File("M400.PAN"), dir.File("ShopA.REV"), 200);
  ASSERT_NE(read.Component(), nullptr);
  ASSERT_EQ(read.SellerName(), "ShopA");
  // A copy takes both reads (the very objects: nothing read again).
  const TSellerPrice copy = read;
  copy.ShareReadsOf(read);
  EXPECT_EQ(copy.Component(), read.Component());
  EXPECT_EQ(copy.SellerName(), "ShopA");
  // Same component, other seller: the component only.
  const TSellerPrice otherSeller = Price(dir.File("M400.PAN"), dir.File("ShopB.REV"), 210);
  otherSeller.ShareReadsOf(read);
  EXPECT_EQ(otherSeller.Component(), read.Component());
  EXPECT_EQ(otherSeller.SellerName(), "ShopB");
  // Other component, or the same file read as another kind: its own read.
  const TSellerPrice otherModule = Price(dir.File("M330.PAN"), dir.File("ShopA.REV"), 150);
  otherModule.ShareReadsOf(read);
  EXPECT_EQ(otherModule.Model(), "Tarvik Demo 330M");
  TSellerPrice otherKind = read;
  otherKind.ComponentType = pvGenerator;
  otherKind.ShareReadsOf(read);
  EXPECT_NE(otherKind.Component(), read.Component());
}

// The file and each price written here carry the common object tags, the running program's version among them;
// what a file gives of them (a comment, parameters, flags) reads back and is written again.
TEST(PriceList, CommonObjectTagsOfTheFileAndOfEachPrice) {
  const TVersion saved = RuntimeVersion();
  SetRuntimeVersion(TVersion(7, 4, 2));
  const std::string text =
      "PVObject_=pvPrices\r\n  Comment=Our prices\r\n  Version=6.8.1\r\n  Flags=$04\r\n  PriceList=1 components\r\n"
      "    PVObject_=pvSellerPrice\r\n      Comment=Spring offer\r\n      Version=6.8.1\r\n      ParObj1=2\r\n"
      "      Flags=$10\r\n      ComponentNameF=M.PAN\r\n      ComponentType=pvModule\r\n      IsCurrent=True\r\n"
      "      UnitPrice=10.00\r\n    End of PVObject pvSellerPrice\r\n  End of PriceList\r\nEnd of PVObject pvPrices\r\n";
  TPricingSingleton s;
  ASSERT_FALSE(s.ReadText(text).HasErrorOrWarning());
  EXPECT_EQ(s.ObjTags.Comment, "Our prices");
  EXPECT_EQ(s.ObjTags.Flags, 4u);
  const TSellerPrice& p = s.GetComponentPrices("M.PAN")->front();
  EXPECT_EQ(p.ObjTags.Comment, "Spring offer");
  EXPECT_TRUE(p.ObjTags.Version.Equals(6, 8, 1));
  EXPECT_EQ(p.ObjTags.ParObj1, 2);
  EXPECT_EQ(p.ObjTags.Flags, 0x10u);
  EXPECT_TRUE(p.KeptLines.empty());
  std::string expected = text;
  for (size_t at = expected.find("6.8.1"); at != std::string::npos; at = expected.find("6.8.1"))
    expected.replace(at, 5, "7.4.2");
  EXPECT_EQ(s.WriteText(), expected);
  SetRuntimeVersion(saved);
}

// The tag element of the list: a reference-sized variable of the pricing kind, read as an object; without a list
// it reads nothing, and an element that owns its variable makes an empty list of its own.
TEST(PriceList, TheListsTagElement) {
  TTagObjPriceDictionary none("PriceList", nullptr, 0, nullptr);
  EXPECT_EQ(none.VarType, vtPricingDictionary);
  EXPECT_TRUE(none.ReadObj);
  EXPECT_EQ(none.GetVarSize(), 8u);
  auto in = TDOSStr::FromString("  End of PriceList\r\n");
  const tErrorRec r = none.ReadTag(*in);
  EXPECT_EQ(r.ErrCode, efIOF_ListNotCreated);
  EXPECT_NE(r.EMessage.find("PriceList"), std::string::npos) << r.EMessage;
  auto out = TDOSStr::FromString("", dosCreate);
  EXPECT_EQ(none.WriteTag(*out), 0);
  EXPECT_TRUE(out->Text().empty());
  none.VarOwn = true;
  none.CreateVar();
  ASSERT_NE(none.VarAdr, nullptr);
  EXPECT_TRUE(static_cast<TPriceList*>(none.VarAdr)->empty());
  none.DestroyVar();
  EXPECT_EQ(none.VarAdr, nullptr);
  EXPECT_FALSE(none.VarOwn);
}

TEST(PriceList, UnexpectedLinesAndDamagedFiles) {
  const std::string head = "PVObject_=pvPrices\r\n  PriceList=1 components\r\n";
  const std::string seller = "    PVObject_=pvSellerPrice\r\n      ComponentNameF=M.PAN\r\n      UnitPrice=10\r\n"
                             "    End of PVObject pvSellerPrice\r\n";
  std::string five, six;
  for (int i = 0; i < 5; ++i) five += "    junk line\r\n";
  six = five + "    junk=stray\r\n";
  TPricingSingleton s;
  EXPECT_FALSE(s.ReadText(head + five + seller + "  End of PriceList\r\nEnd of PVObject pvPrices\r\n").HasErrorOrWarning());
  EXPECT_NE(s.GetComponentPrices("M.PAN"), nullptr);
  const tErrorRec r = s.ReadText(head + six + seller + "  End of PriceList\r\nEnd of PVObject pvPrices\r\n");
  EXPECT_EQ(r.ErrCode, ewIOE_UnexpectedObjPV);
  EXPECT_NE(r.EMessage.find("VarIDent"), std::string::npos) << r.EMessage;
  EXPECT_NE(r.EMessage.find("stray"), std::string::npos) << r.EMessage;
  // A file cut before the list's end keeps what it read; a bad number is an error naming its tag.
  EXPECT_FALSE(s.ReadText(head + seller).HasErrorOrWarning());
  EXPECT_NE(s.GetComponentPrices("M.PAN"), nullptr);
  EXPECT_TRUE(s.ReadText(head + "    PVObject_=pvSellerPrice\r\n      UnitPrice=ten\r\n").HasErrorOrWarning());
  EXPECT_TRUE(s.ReadText("not a price list\r\n").HasErrorOrWarning());
  // A file that is no regular file (an endless device) or does not exist is an error, never a read for ever.
  EXPECT_TRUE(s.ReadFile("/dev/zero").HasFatalError());
  EXPECT_TRUE(s.ReadFile("/nonexistent/Prices.pri").HasFatalError());
}

// The first instance of a thread meets the administration folder's list: a missing one is created empty, an
// existing one is read and left as it was, and a folder that cannot take the file leaves an empty list and the
// error, no file.
TEST(PriceList, FirstInstanceCreatesOnlyAMissingFile) {
  test::TTempFolder dir;
  TPricingSingleton filled;
  filled.SetSellerPrice(Price("Kept_Module.PAN", "Kept_Seller.REV", 99), false);
  const std::string filledText = filled.WriteText();
  struct Case {
    const char* Name;
    std::string Admin;
    const std::string* Stored;  // written before the first instance, null for none
    bool Error;
    size_t Components;
  };
  const Case cases[] = {
      {"missing file", dir.Dir() + "new/", nullptr, false, 0},
      {"existing file", dir.Dir() + "old/", &filledText, false, 1},
      {"no folder", dir.Dir() + "absent/", nullptr, true, 0},
  };
  const std::string savedAdmin = RuntimeEnv().AdminPath;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.Admin != dir.Dir() + "absent/") std::filesystem::create_directories(c.Admin);
    if (c.Stored != nullptr) std::ofstream(c.Admin + "Prices.pri", std::ios::binary) << *c.Stored;
    RuntimeEnv().AdminPath = c.Admin;
    TPricingSingleton::DestroyInstance();
    const TPricingSingleton& s = TPricingSingleton::GetInstance();
    EXPECT_EQ(s.LastReadError.HasFatalError(), c.Error) << s.LastReadError.EMessage;
    EXPECT_EQ(s.PriceList.size(), c.Components);
    std::string onDisk;
    const bool written = ReadWholeFileLimited(c.Admin + "Prices.pri", onDisk) == 0;
    EXPECT_EQ(written, !c.Error);
    if (written) {
      EXPECT_EQ(onDisk, c.Stored != nullptr ? *c.Stored : TPricingSingleton().WriteText());
    }
  }
  TPricingSingleton::DestroyInstance();
  RuntimeEnv().AdminPath = savedAdmin;
}

TEST(PriceList, OneInstancePerThread) {
  TPricingSingleton* mine = &TPricingSingleton::GetInstance();
  EXPECT_EQ(mine, &TPricingSingleton::GetInstance());
  TPricingSingleton* other = nullptr;
  std::thread t([&] {
    other = &TPricingSingleton::GetInstance();
    TPricingSingleton::DestroyInstance();
  });
  t.join();
  EXPECT_NE(mine, other);
  TPricingSingleton::DestroyInstance();
}

// A pooled worker ends each task with EndThread: the list it filled is gone, its next task starts from the file.
TEST(PriceList, EndOfAWorkerTaskDropsItsList) {
  const std::string savedAdmin = RuntimeEnv().AdminPath;
  RuntimeEnv().AdminPath.clear();  // no file: a new instance is empty
  size_t before = 0, after = 0;
  std::thread t([&] {
    TEnvManager::StartThread();
    TPricingSingleton::GetInstance().SetSellerPrice(Price("Task_Module.PAN", "Task_Seller.REV", 10), false);
    before = TPricingSingleton::GetInstance().PriceList.size();
    TEnvManager::EndThread();
    after = TPricingSingleton::GetInstance().PriceList.size();
    TPricingSingleton::DestroyInstance();
  });
  t.join();
  RuntimeEnv().AdminPath = savedAdmin;
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(after, 0u);
}

}  // namespace
}  // namespace tarvik
