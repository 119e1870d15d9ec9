/*
 * Checks the country table twice: the delivered CSV is loaded into the process-wide table and
 * queried by name, region, code and position, then small in-memory text and a missing path check
 * the error results. The first test frees the global table at its end, and the second expects that
 * a failed load leaves none behind.
 */
#include "base/objects/countries.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

const std::string kCountriesFile = std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Countries.csv";

TEST(Countries, DeliveredTable) {
  ASSERT_TRUE(LoadGlobalCountries(kCountriesFile).IsEmpty());
  const TCountries* t = GlobalCountries();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->NCountries(), 249);  // ISO 3166-1
  struct Case {
    const char* written;
    const char* name;
    tRegion region;
    const char* ident;
  } cases[] = {
      {"USA", "United States", rnNorth_America, "US"},
      {" switzerland ", "Switzerland", rnEurope, "CH"},
      {"Deu", "Germany", rnEurope, "DE"},
      {"Brazil", "Brazil", rnSouth_America, "BR"},
      {"Kenya", "Kenya", rnAfrica, "KE"},
      {"Japan", "Japan", rnAsia, "JP"},
      {"New Zealand", "New Zealand", rnAustralia, "NZ"},
      {"Fiji", "Fiji", rnPacific, "FJ"},
      {"Côte d'Ivoire", "Cote d'Ivoire", rnAfrica, "CI"},
  };
  // Blanks around the name, letter case, a three-letter code and accents must not matter: "Deu"
  // gives Germany, rnEurope and DE.
  for (const Case& c : cases) {
    EXPECT_EQ(t->GetCountryName(c.written), c.name) << c.written;
    EXPECT_EQ(t->GetRegionIDByCountryName(c.written), c.region) << c.written;
    EXPECT_EQ(t->GetCountryIdent(c.written), c.ident) << c.written;
  }
  EXPECT_EQ(t->GetCountryName(" Atlantis "), "Atlantis");
  EXPECT_EQ(t->GetRegionIDByCountryName("Atlantis"), rnNone);
  EXPECT_EQ(t->GetCountryIdent("Atlantis"), "");
  EXPECT_EQ(t->GetCountryNameByNo(1), "Afghanistan");
  // Positions count from 1, so 250 is the first one past the 249 rows.
  EXPECT_EQ(t->GetCountryNameByNo(250), "");
  FreeGlobalCountries();
  EXPECT_EQ(GlobalCountries(), nullptr);
}

TEST(Countries, BadLinesAndMissingFile) {
  TCountries t;
  tErrorRec rec = t.LoadFromText("Alpha2;Alpha3;Name;Region;OtherNames\nXA;XAA;Alpha;Europe;\nXB;XBB;Beta;Nowhere;\n");
  EXPECT_EQ(rec.IValue, 3);
  EXPECT_EQ(t.NCountries(), 1);
  EXPECT_EQ(t.LoadFromFile("/nonexistent/Countries.csv").ErrCode, ebIOF_FileNotFound);
  EXPECT_EQ(LoadGlobalCountries("/nonexistent/Countries.csv").ErrCode, ebIOF_FileNotFound);
  EXPECT_EQ(GlobalCountries(), nullptr);
}

}  // namespace
}  // namespace tarvik
