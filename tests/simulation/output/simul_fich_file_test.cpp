// The stored form of an output file definition.
#include <gtest/gtest.h>

#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "simulation/output/simul_fich.h"
#include "simvars/par_simul.h"
#include "base/environment/init_var.h"
#include "simvars/var_simul_list.h"
#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/tags/opaque_block.h"
#include "util/text/string_utils.h"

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

// The stored block closes with the definition's own end line; a block closed by the usual object end line (files
// written before) reads the same, and a variant's reader of kept blocks stops at either, leaving the next tag.
TEST(SimulFichFile, TheBlockEndsWithItsOwnEndLine) {
  TSimulFich a;
  a.NomFichWr = "Run.CSV";
  a.VarIdentWr = {viGlobHor};
  auto out = TDOSStr::FromString({}, dosCreate);
  a.Write(*out);
  const std::string text = out->Text();
  const size_t end = text.find("End of TSimulFich");
  ASSERT_NE(end, std::string::npos) << text;
  EXPECT_EQ(text.find("End of PVObject"), std::string::npos) << text;
  std::string older = text;
  older.replace(end, std::string_view("End of TSimulFich").size(), a.EndTagText());
  for (const std::string& form : {text, older}) {
    TSimulFich b;
    auto in = TDOSStr::FromString(form + "NextTag=1\r\n");
    ASSERT_FALSE(b.Read(*in).HasFatalError()) << form;
    EXPECT_EQ(b.NomFichWr, "Run.CSV");
    EXPECT_EQ(b.VarIdentWr, TVarIdentSet{viGlobHor});
    EXPECT_EQ(in->ReadLn(), "NextTag=1") << form;
    TOpaqueBlock kept;
    auto again = TDOSStr::FromString(form + "NextTag=1\r\n");
    ASSERT_FALSE(kept.Read(*again).HasErrorOrWarning());
    EXPECT_EQ(TrimSpaces(kept.Lines.back()).rfind("End of", 0), 0u) << kept.Lines.back();
    EXPECT_EQ(again->ReadLn(), "NextTag=1") << form;
  }
}

// Under a variant a new definition takes the variables last chosen that the variant has, in their order; writing
// one keeps its list for the next.
TEST(SimulFichFile, TheVariablesLastChosenComeFromThePreferences) {
  InitVar = std::make_unique<TInitVar>();
  InitVar->ResultFileVal = "E_Grid;NoSuchVar;EArray;GlobHor;";
  TVCalcul v(std::make_shared<TProjet>(false));
  v.VarList = std::make_unique<TVarSimulList>(nullptr);
  v.VarList->CreateAndAddVarSimul(viGlobHor, vaHour, vsSimul, smSingle);
  v.VarList->CreateAndAddVarSimul(viE_Grid, vaHour, vsSimul, smSingle);
  TSimulFich def(&v);
  EXPECT_TRUE(def.ExistVariable(viE_Grid));
  EXPECT_FALSE(def.ExistVariable(viEArray));
  EXPECT_EQ(def.VarIdentWr, (TVarIdentSet{viE_Grid, viGlobHor}));
  // Without a variant nothing exists.
  EXPECT_TRUE(TSimulFich().VarIdentWr.empty());
  def.VarIdentWr = {viGlobHor};
  auto out = TDOSStr::FromString({}, dosCreate);
  def.Write(*out);
  EXPECT_EQ(InitVar->ResultFileVal, "GlobHor;");
  InitVar.reset();
}

// A new definition follows the user's list separator and decimal character; under a variant of a saved project it
// takes the default name of its files.
TEST(SimulFichFile, ANewDefinitionFollowsTheUsersSeparatorsAndNamesItsFile) {
  TGlobalVars& gv = ThreadGlobalVars();
  const char csv = gv.CSVCar, dec = gv.DecCar;
  gv.CSVCar = ',';
  gv.DecCar = ',';
  TSimulFich a;
  EXPECT_EQ(a.Separateur, u',');
  EXPECT_EQ(a.DecimalSep, u',');
  gv.CSVCar = '\0';
  gv.DecCar = '\0';
  TSimulFich b;
  EXPECT_EQ(b.Separateur, u';');
  EXPECT_EQ(b.DecimalSep, u'.');
  gv.CSVCar = csv;
  gv.DecCar = dec;
  EXPECT_EQ(b.NomFichWr, "Hourly_Results.CSV");
  auto project = std::make_shared<TProjet>(false);
  project->NomF = "Farm.PRJ";
  TVCalcul v(project);
  v.NomF = "Farm.VC2";
  TSimulFich c(&v, "/nonexistent-folder");
  EXPECT_EQ(c.NomFichWr, "Farm_VC2_HourlyRes_0.CSV");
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
