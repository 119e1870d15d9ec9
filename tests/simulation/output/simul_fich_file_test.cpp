// The stored form of an output file definition.
#include <gtest/gtest.h>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/simul_fich.h"
#include "simvars/par_simul.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(SimulFichFile, RoundTripWithASpaceSeparator) {
  TSimulFich a;
  a.NomFichWr = "Demo_VC0_HourlyRes_0.CSV";
  a.VarIdentWr = {viE_Grid, viGlobInc};
  a.UnitWE = uiMWh;
  a.UnitWR = uikWh_m2;
  a.TypeValW = vaDay;
  a.Separateur = u' ';
  a.DecimalSep = u',';
  a.NCarCol = 9;
  a.ASCIIFmt = kSimulFichFixedWidth;
  a.DatesFmt = kDatesDayOfYear;
  auto out = TDOSStr::FromString({}, dosCreate);
  a.Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("FileNameWr=Demo_VC0_HourlyRes_0.CSV"), std::string::npos) << text;
  EXPECT_NE(text.find("VarIdentWr=viE_Grid,viGlobInc,"), std::string::npos) << text;
  EXPECT_NE(text.find("Units=MWh,kWh_m2,"), std::string::npos) << text;
  EXPECT_NE(text.find("TypeValW=Day"), std::string::npos) << text;
  EXPECT_NE(text.find("Separator=$001F"), std::string::npos) << text;
  EXPECT_EQ(a.Separateur, u' ');  // restored after writing
  TSimulFich b;
  auto in = TDOSStr::FromString(text);
  ASSERT_FALSE(b.Read(*in).HasFatalError());
  EXPECT_EQ(b.NomFichWr, a.NomFichWr);
  EXPECT_EQ(b.VarIdentWr, a.VarIdentWr);
  EXPECT_EQ(b.UnitWE, uiMWh);
  EXPECT_EQ(b.UnitWR, uikWh_m2);
  EXPECT_EQ(b.TypeValW, vaDay);
  EXPECT_EQ(b.Separateur, u' ');
  EXPECT_EQ(b.DecimalSep, u',');
  EXPECT_EQ(b.NCarCol, 9);
  EXPECT_EQ(b.ASCIIFmt, kSimulFichFixedWidth);
  EXPECT_EQ(b.DatesFmt, kDatesDayOfYear);
}

// A batch line's output file name goes into the variant's definition: with an extension the file is written
// without its closing message, without one (five characters or fewer) it is not written.
TEST(SimulFichFile, ABatchLineNamesTheOutputFile) {
  TVCalcul v(std::make_shared<TProjet>(false));
  TParSimul name(piHourlyFile);
  name.SetValueFromString("Run_1.CSV");
  // Without a definition: nothing.
  EXPECT_FALSE(v.SetParSimul(name).HasErrorOrWarning());
  EXPECT_TRUE(v.SimulFich.IsEmpty());
  TSimulFich def;
  def.NomFichWr = "Old.CSV";
  def.SetOutputOn(false);
  WriteSimulFichBlock(def, v.SimulFich, 2);
  EXPECT_FALSE(v.SetParSimul(name).HasErrorOrWarning());
  EXPECT_TRUE(v.isSimulFichDefined());
  TSimulFich back;
  ASSERT_FALSE(ReadSimulFichBlock(v.SimulFich, back).HasFatalError());
  EXPECT_EQ(back.NomFichWr, "Run_1.CSV");
  EXPECT_TRUE(back.UsesHourlyFile());
  EXPECT_TRUE(back.IsSilent());
  TParSimul read(piHourlyFile);
  v.GetParSimul(&read);
  EXPECT_EQ(std::get<std::string>(read.GetValue()), "Run_1.CSV");
  TParSimul off(piHourlyFile);
  off.SetValueFromString("A.CSV");
  (void)v.SetParSimul(off);
  TSimulFich none;
  ASSERT_FALSE(ReadSimulFichBlock(v.SimulFich, none).HasFatalError());
  EXPECT_EQ(none.NomFichWr, "A.CSV");
  EXPECT_FALSE(none.UsesHourlyFile());
}

}  // namespace
}  // namespace tarvik
