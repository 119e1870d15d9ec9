// The variant file: round trips byte for byte (blocks of objects this program keeps verbatim and tags of later
// versions included), the tags written only under their conditions, the flags derived on writing, reading without
// results, the variant number and the next free file name.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/shipped_texts.h"
#include "common/temp_folder.h"
#include "common/test_paths.h"
#include "base/environment/app_version.h"
#include "base/objects/obj_pv.h"
#include "project/array/main_array.h"
#include "project/fake_scene.h"
#include "project/losses/ageing.h"
#include "project/needs/user_needs.h"
#include "project/project/p50_p90.h"
#include "project/project/project.h"
#include "components/converters/converter.h"
#include "project/system/grid_storage.h"
#include "project/system/system.h"
#include "project/variant/en_incidente.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "project/vendor/array_parts.h"
#include "simvars/var_simul_list.h"
#include "site/geo_site.h"
#include "site/horizon.h"
#include "util/core/global_vars.h"
#include "util/core/object_utils.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "base/environment/init_var.h"

namespace tarvik {
namespace {

std::string Text(TVCalcul& v) {
  auto out = TDOSStr::FromString("", dosCreate);
  v.Write(*out);
  return out->Text();
}

tErrorRec ReadText(const std::string& text, TVCalcul& v) {
  auto in = TDOSStr::FromString(text);
  return v.Read(*in);
}

std::shared_ptr<TProjet> NewProject() { return std::make_shared<TProjet>(false); }

// Files are stamped with the program's own version, as the program does.
class VariantFile : public ::testing::Test {
 protected:
  void SetUp() override { SetRuntimeVersion(kAppVersion); }
  void TearDown() override { SetRuntimeVersion(fSaved); }
  TVersion fSaved = RuntimeVersion();
};

// A variant with something in most of its blocks.
void AddArray(TVCalcul& v);

std::unique_ptr<TVCalcul> FilledVariant(std::shared_ptr<TProjet> prj) {
  auto v = std::make_unique<TVCalcul>(prj);
  v->Comment = "Fixed plane 30 degrees";
  // Writing a variant without results takes the project's site again.
  prj->SitePrj.SiteName = "Greensboro";
  prj->SitePrj.Latitude = 36.1 * 0.0174532925;
  prj->SitePrj.Longitude = -79.95 * 0.0174532925;
  v->fLegacyEnIncidente->PlanCapteurs->FieldType = ftFixedPlane;
  v->fLegacyEnIncidente->PlanCapteurs->InclPlR = 30 * 0.0174532925;
  v->Systeme->SystemType = stGrid;
  v->TableCol_7 = viE_Grid;
  v->UserTextNotebook = {"first note", "second note"};
  v->SystemKindString = "Grid-connected";
  AddArray(*v);
  return v;
}

// A scene block: without the shading area's scene class (not linked here) it is kept as a tag this area does not
// know.
const char* kSceneBlock =
    "\r\n  PVObject_Ombrage=pvShading\r\n    Comment=Scene\r\n    Flags=$00000004\r\n"
    "  End of PVObject pvShading\r\n";

// Two sub-arrays, one with an MV transformer of its own, on an array with an AC line and monthly soiling.
void AddArray(TVCalcul& v) {
  TMainArray& a = *v.MainArray();
  for (int i = 1; i <= 2; ++i) {
    auto fresh = i == 1 ? nullptr : std::make_unique<TSubArray>(&a);
    TSubArray* sa = i == 1 ? a.SubArray(1) : fresh.get();
    sa->Comment = "Roof " + std::to_string(i);
    // Components that no folder holds: the file keeps what the sub-array says of them.
    sa->NomFPann = "Roof_Module.PAN";
    sa->NomFInverter = "Roof_Inverter.OND";
    sa->NModSerie = 14 + i;
    sa->NStringCh = i;
    sa->NoOrientation = 1;
    sa->RSCablagePC = 1.8;
    if (fresh) a.AddSubArray(std::move(fresh));
  }
  a.SubArray(2)->SetCalculBit(sa_bits::kMVTransfoDefined, true);
  a.SubArray(2)->MVTrfIronLossFrac_STC = 0.0012;
  a.SubArray(2)->MVTrfIronLossFrac = 0.0012;
  a.SetResACDefined(true);
  a.ACWireNoSect = 5;
  a.ACWireLength = 42;
  a.SetMonthlySoiling(true);
  a.SoilingLossM[7] = 0.02;
  a.KTh = 29;
}

TEST_F(VariantFile, RoundTripByteForByteWithKeptBlocks) {
  auto prj = NewProject();
  auto v = FilledVariant(prj);
  std::string text = Text(*v);
  // Put the scene block in, and a tag of a later version with a block of its own after "PRCorrTemp".
  const size_t needs = text.find("\r\n  PVObject_UserNeeds=");
  ASSERT_NE(needs, std::string::npos);
  text.insert(needs, kSceneBlock);
  const size_t pr = text.find("  PRCorrTemp=");
  const size_t prEnd = text.find("\r\n", pr) + 2;
  text.insert(prEnd, "  FutureSetting=Start\r\n    Item=1\r\n\r\n    Item=2\r\n  EndTags\r\n  FutureFlag=3\r\n");
  // In the PV array: the block of its bifacial model (read and written back as it stands) and a tag of a later
  // version.
  const size_t soiling = text.find("\r\n", text.find("    SoilingLossM=")) + 2;
  ASSERT_NE(soiling, std::string::npos);
  text.insert(soiling, "    PVObject_Bifacial=pvBiFacial\r\n      Flags=$00\r\n      GroundAlbedo=0.300\r\n"
                       "      BiFacialityFactor=0.700\r\n      RearShdFactor=0.050\r\n      MismatchLossFactor=0.100\r\n"
                       "    End of PVObject pvBiFacial\r\n");
  const size_t flags2 = text.find("\r\n", text.find("    Flags2=", text.find("PVObject_PVMainArray="))) + 2;
  text.insert(flags2, "    FutureArrayTag=7\r\n");

  TVCalcul back(prj);
  const tErrorRec rec = ReadText(text, back);
  EXPECT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_EQ(back.SiteSimul->SiteName, "Greensboro");
  EXPECT_EQ(back.TableCol_7, viE_Grid);
  EXPECT_EQ(back.UserTextNotebook.size(), 2u);
  const TMainArray& a = *back.GetMainArray();
  ASSERT_EQ(a.NSubArrays(), 2);
  EXPECT_EQ(a.SubArray(2)->NModSerie, 16);
  EXPECT_EQ(a.SubArray(2)->Comment, "Roof 2");
  EXPECT_EQ(a.SubArray(2)->GetParentObj(), &a);
  EXPECT_EQ(a.GetParentObj(), &back);
  EXPECT_DOUBLE_EQ(a.SoilingLossM[7], 0.02);
  EXPECT_EQ(back.ShdScene, nullptr);
  ASSERT_EQ(back.UnknownTags.size(), 3u);
  EXPECT_EQ(back.UnknownTags[0].After, "PRCorrTemp");
  EXPECT_EQ(back.UnknownTags[2].Block.TagName(), "PVObject_Ombrage");
  ASSERT_EQ(a.UnknownTags.size(), 1u);
  EXPECT_EQ(a.UnknownTags[0].After, "Flags2");
  ASSERT_NE(a.BifacialModel(), nullptr);
  EXPECT_DOUBLE_EQ(a.BifacialModel()->BiFacialityFactor(), 0.7);
  EXPECT_EQ(Text(back), text);

  // A copy holds the same blocks and compares equal.
  TVCalcul copy(prj);
  copy.CopyInst(back);
  EXPECT_EQ(copy.IsEqual(back), 0u);
  EXPECT_EQ(Text(copy), text);
  EXPECT_EQ(copy.GetMainArray()->GetParentObj(), &copy);
  EXPECT_NE(copy.GetMainArray()->SubArray(1), back.GetMainArray()->SubArray(1));
  EXPECT_EQ(copy.IsEqual(back) & (1u << 7), 0u);
  copy.MainArray()->SubArray(2)->NStringCh = 3;
  EXPECT_NE(copy.IsEqual(back) & (1u << 7), 0u);
}

TEST_F(VariantFile, TagsUnderTheirConditions) {
  auto prj = NewProject();
  TVCalcul v(prj);
  const std::string plain = Text(v);
  for (const char* absent : {"CoverCustomVariantName", "CoverPageVCNameText", "UserNotebook", "WriteNotesOnReport",
                             "ReportOptions", "PVObject_GridStorage", "EconomicEval", "P50_P90", "VarList"})
    EXPECT_EQ(plain.find(absent), std::string::npos) << absent;
  for (const char* present : {"DateDebS=01/01/90 00:00", "SystemKindCustom=", "PRCorrTemp=", "PVObject_SiteSimul=pvSite",
                              "PVObject_MeteoSimul=", "PVObject_EnIncidente=pvEnIncid", "PVObject_System=",
                              "PVObject_Horizon=", "PVObject_UserNeeds="})
    EXPECT_NE(plain.find(present), std::string::npos) << present;
  // A horizon, user needs or scene the checks found not significant is not stored.
  v.VEStatus[veHorizon].SetNotSignificant();
  v.VEStatus[veUserNeeds].SetNotSignificant();
  const std::string lean = Text(v);
  EXPECT_EQ(lean.find("PVObject_Horizon="), std::string::npos);
  EXPECT_EQ(lean.find("PVObject_UserNeeds="), std::string::npos);
}

// A horizon line stays with the variant through the checks and a save, even when none of its points rises above
// the 2 degrees from which the checks count it (the status light then shows no horizon), and every point of it comes
// back: one due south at height 0, and both heights of a wall's edge. Only an empty horizon leaves the file.
TEST_F(VariantFile, EveryHorizonLineWithPointsIsStored) {
  constexpr double kDeg = 0.0174532925199433;
  struct Case {
    const char* Name;
    std::vector<THorizonPoint> Line;
  };
  const Case cases[] = {
      {"a low line (1.5 degrees all round)", {{-2.0, 1.5 * kDeg}, {0.0, 1.5 * kDeg}, {2.0, 1.5 * kDeg}}},
      {"high only at its last point", {{-1.5, 0.0}, {0.0, 0.0}, {1.5, 12.0 * kDeg}}},
      {"a hill of 10 degrees", {{-1.0, 0.0}, {0.0, 10.0 * kDeg}, {1.0, 0.0}}},
      {"the edge of a wall: two heights at one azimuth", {{-1.0, 0.0}, {0.5, 0.0}, {0.5, 20.0 * kDeg}, {1.0, 20.0 * kDeg}}},
  };
  for (const Case& c : cases) {
    auto prj = NewProject();
    auto v = FilledVariant(prj);
    v->Horizon->Horizon.SetLine(c.Line);
    v->SetAllVEStatus();
    const std::string text = Text(*v);
    ASSERT_NE(text.find("PVObject_Horizon="), std::string::npos) << c.Name;
    TVCalcul back(prj);
    ASSERT_TRUE(ReadText(text, back).HasNoFatalError()) << c.Name;
    const std::vector<THorizonPoint>& line = back.Horizon->Horizon.HorizonLine();
    ASSERT_EQ(line.size(), c.Line.size()) << c.Name;
    for (size_t i = 0; i < line.size(); ++i) {
      EXPECT_NEAR(line[i].Azimuth, c.Line[i].Azimuth, 0.01 * kDeg) << c.Name << ", point " << i;
      EXPECT_NEAR(line[i].Height, c.Line[i].Height, 0.01 * kDeg) << c.Name << ", point " << i;
    }
    back.SetAllVEStatus();
    EXPECT_EQ(Text(back), text) << c.Name;
  }
}

// The shipped tracker variant after the dashboard's checks: written, read and written again to the same bytes, its
// horizon (no points: nothing to lose) as the first write left it.
TEST_F(VariantFile, TheDemoTrackerVariantWrittenAfterItsChecksReadsBackTheSame) {
  std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Projects/Greensboro_Demo.VC3", std::ios::binary);
  const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(shipped.empty());
  auto prj = NewProject();
  TVCalcul first(prj);
  ASSERT_TRUE(ReadText(shipped, first).HasNoFatalError());
  first.SetAllVEStatus();
  const std::string once = Text(first);
  TVCalcul second(prj);
  ASSERT_TRUE(ReadText(once, second).HasNoFatalError());
  second.SetAllVEStatus();
  EXPECT_EQ(Text(second), once);
  EXPECT_EQ(second.Horizon->Horizon.HorizonLine().size(), first.Horizon->Horizon.HorizonLine().size());
  EXPECT_EQ(second.Horizon->IsEqual(*first.Horizon) & 2u, 0u);
}

TEST_F(VariantFile, FlagsDerivedWhenWritten) {
  auto prj = NewProject();
  TVCalcul v(prj);
  // Stale results: bit 0 goes, and neither variables nor errors are written.
  v.SetBit(kVCBitSimulDone, true);
  v.SetBit(kVCBitBatchUsed, true);
  v.SetBit(kVCBitCarbonBalance, true);
  v.SetBit(kVCBitOptimScans, true);
  v.OptimizationScans = TOpaqueBlock::Create("OptimizationScans", "Start", 2);
  v.OptimizationScans.Lines.push_back("  EndTags");
  const std::string t = Text(v);
  EXPECT_FALSE(v.isSimulationDone());
  EXPECT_FALSE(v.isBatchUsed());
  EXPECT_FALSE(v.isCarbonBalanceDefined());
  EXPECT_FALSE(v.isOptimizToolDefined()) << "an empty scan list is no scan";
  EXPECT_EQ(t.find("VarList"), std::string::npos);
  EXPECT_EQ(t.find("OptimizationScans"), std::string::npos);
  // Valid results are written with the flag set.
  v.SetSimulationSuccessful();
  EXPECT_TRUE(v.HasValidResults());
  const std::string withResults = Text(v);
  EXPECT_TRUE(v.isSimulationDone());
  EXPECT_NE(withResults.find("  Flags=$01\r\n"), std::string::npos);
}

TEST_F(VariantFile, ReadingWithoutResultsStopsAfterTheSystem) {
  auto prj = NewProject();
  auto v = FilledVariant(prj);
  v->SimulFich = TOpaqueBlock::Create("PVObject_SimulFich", "pvSimulFile", 2);
  v->SimulFich.Lines.push_back("  End of PVObject pvSimulFile");
  v->SetSimulationSuccessful();
  const std::string text = Text(*v);
  ASSERT_NE(text.find("PVObject_SimulFich"), std::string::npos);

  TGlobalVars& gv = ThreadGlobalVars();
  const bool keep = gv.ReadVariantWithResults;
  gv.ReadVariantWithResults = false;
  TVCalcul back(prj);
  ReadText(text, back);
  gv.ReadVariantWithResults = keep;
  EXPECT_NEAR(back.fLegacyEnIncidente->PlanCapteurs->InclPlR, 30 * 0.0174532925, 1e-6);
  EXPECT_EQ(back.Systeme->SystemType, stGrid);
  EXPECT_TRUE(back.SimulFich.IsEmpty());
  EXPECT_FALSE(back.isSimulationDone());
  EXPECT_EQ(back.VarList->Count(), 0);

  TVCalcul full(prj);
  ReadText(text, full);
  EXPECT_FALSE(full.SimulFich.IsEmpty());
  EXPECT_TRUE(full.isSimulationDone());
}

TEST_F(VariantFile, VariantNumberFromTheExtension) {
  struct Case {
    const char* name;
    int number;
  } cases[] = {{"Demo.VC0", 0}, {"Demo.VC9", 9}, {"Demo.VCA", 10}, {"Demo.vcz", 35}, {"Demo.VD0", 36}, {"Demo.VE1", 73}};
  for (const Case& c : cases) EXPECT_EQ(TVCalcul::VariantNumberFromName(c.name), c.number) << c.name;
}

TEST_F(VariantFile, NextNameAfterTheLastDigit) {
  test::TTempFolder dir;
  auto prj = NewProject();
  TVCalcul v(prj);
  v.CheminS = dir.Dir();
  v.NomF = "Demo.VC3";
  // No other file: the name stays.
  EXPECT_EQ(v.GetNextVCName(), "Demo.VC3");
  const std::string digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (char c : digits) std::ofstream(dir.File(std::string("Demo.VC") + c)) << "x";
  EXPECT_EQ(v.GetNextVCName(), "Demo.VD0");
  std::ofstream(dir.File("Demo.VD0")) << "x";
  EXPECT_EQ(v.GetNextVCName(), "Demo.VD1");
}

TEST_F(VariantFile, LoadByNameAndFileRoundTrip) {
  test::TTempFolder dir;
  auto prj = NewProject();
  prj->NomF = "Demo.PRJ";
  prj->CheminS = dir.Dir();
  auto v = FilledVariant(prj);
  ASSERT_TRUE(v->WriteObj("Demo.VCA", dir.Dir()).HasNoFatalError());
  std::unique_ptr<TVCalcul> loaded;
  EXPECT_TRUE(TVCalcul::LoadVariant("VCA", prj, loaded).HasNoFatalError());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->NoVCalcul, 10);
  EXPECT_EQ(loaded->Comment, "Fixed plane 30 degrees");
  EXPECT_EQ(TVCalcul::LoadVariant("Demo.VC7", prj, loaded).ErrCode, efCMDMissingVariant);
  EXPECT_EQ(TVCalcul::LoadVariant("VC0", nullptr, loaded).ErrCode, efCMDMissingVariant);
}

// A variant file damaged on the disk is refused by name and line, never simulated on what was read of it: one
// without its end line (cut short), one with a line beyond the reader's limit (the rest would be read as other
// lines), and stored values outside their ranges (a tilt that is no number, or 1e308; a sub-array's string length).
// A variant whose reading throws, as a fault of the program would, once its tags are set up.
class TThrowingVariant : public TVCalcul {
 public:
  TThrowingVariant(std::shared_ptr<TProjet> aProject, std::string aMessage)
      : TVCalcul(std::move(aProject)), fMessage(std::move(aMessage)) {}
  void SetTagList(int aOptions) override {
    TVCalcul::SetTagList(aOptions);
    if (Armed) throw std::runtime_error(fMessage);
  }
  bool Armed = false;

 private:
  std::string fMessage;
};

// A reading that throws goes on to the caller, and leaves the stream with an unexpected reading error (the access
// violation's own code when the message names one) and the project no longer reopened at the next start.
TEST_F(VariantFile, AReadingThatThrowsIsReportedAndTheProjectNotReopened) {
  const bool own = InitVar == nullptr;
  if (own) InitVar = std::make_unique<TInitVar>();
  const std::string saved = InitVar->NomFProjet;
  const std::string text = Text(*FilledVariant(NewProject()));
  struct Case {
    const char* message;
    int16_t ioError;
  } cases[] = {{"Access violation at address 0", 200}, {"vector::_M_range_check", 201}};
  for (const Case& c : cases) {
    InitVar->NomFProjet = "Failing.PRJ";
    TThrowingVariant v(NewProject(), c.message);
    v.Armed = true;
    auto in = TDOSStr::FromString(text);
    EXPECT_THROW(v.Read(*in), std::runtime_error) << c.message;
    EXPECT_EQ(in->IOError, c.ioError) << c.message;
    EXPECT_NE(in->ErrorBuf.find(std::string(c.message) + " in TVCalcul.Read, PosErr="), std::string::npos)
        << in->ErrorBuf;
    EXPECT_EQ(InitVar->NomFProjet, "") << c.message;
  }
  InitVar->NomFProjet = saved;
  if (own) InitVar.reset();
}

TEST_F(VariantFile, DamagedFilesAreRefusedByNameAndLine) {
  const test::TShippedTexts texts;  // the range in the message
  test::TTempFolder dir;
  auto prj = NewProject();
  prj->NomF = "Demo.PRJ";
  prj->CheminS = dir.Dir();
  ASSERT_TRUE(FilledVariant(prj)->WriteObj("Demo.VC0", dir.Dir()).HasNoFatalError());
  std::string good;
  {
    std::ifstream in(dir.File("Demo.VC0"), std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The first line of the tag (at any indentation) given the new text after its indentation.
  const auto replaceLine = [&](const std::string& aTag, const std::string& aLine) {
    size_t at = good.find(" " + aTag);
    EXPECT_NE(at, std::string::npos) << aTag;
    if (at == std::string::npos) return good;
    ++at;
    const size_t end = good.find("\r\n", at);
    std::string t = good;
    t.replace(at, end - at, aLine);
    return t;
  };
  const size_t lastLine = good.rfind("End of PVObject pvVCalcul");
  ASSERT_NE(lastLine, std::string::npos);
  const struct {
    const char* Name;
    std::string Text;
    TErrorCode Code;
    const char* Names;  // a text the message holds
  } cases[] = {
      {"whole", good, ecNone, ""},
      {"without its end line", good.substr(0, lastLine), efGEN_ReadFileAbort, "End of PVObject pvVCalcul"},
      {"a line over the limit", replaceLine("Comment=", "Comment=" + std::string(50000, 'x')),
       efIOF_ErrorReadingFile, "40000"},
      {"tilt NaN", replaceLine("InclPlR=", "InclPlR=nan"), efGEN_InvalidNumFormatRead, "InclPlR"},
      {"tilt 1e308", replaceLine("InclPlR=", "InclPlR=1e308"), efGEN_ValueOutOfRangeRead, "InclPlR"},
      // A sub-array refused inside the array's list: the variant must not simulate on the sub-arrays left.
      {"modules in series -1", replaceLine("NModSerie=", "NModSerie=-1"), efGEN_ValueOutOfRangeRead, "NModSerie"},
      {"modules in series 2e9", replaceLine("NModSerie=", "NModSerie=2000000000"), efGEN_ValueOutOfRangeRead,
       "NModSerie"},
      // Losses no array can have: a soiling above all the energy, a heat loss factor that takes the modules at
      // ambient temperature, a wiring resistance that is no number or negative.
      {"soiling 1e308", replaceLine("SoilingLoss=", "SoilingLoss=1e308"), efGEN_ValueOutOfRangeRead, "SoilingLoss"},
      {"soiling -25", replaceLine("SoilingLoss=", "SoilingLoss=-25"), efGEN_ValueOutOfRangeRead, "SoilingLoss"},
      {"heat loss NaN", replaceLine("UFactor=", "UFactor=NaN"), efGEN_ValueOutOfRangeRead, "UFactor"},
      {"heat loss -25", replaceLine("UFactor=", "UFactor=-25"), efGEN_ValueOutOfRangeRead, "UFactor"},
      {"heat loss 0", replaceLine("UFactor=", "UFactor=0"), efGEN_ValueOutOfRangeRead, "UFactor read as 0"},
      {"heat loss 0.5", replaceLine("UFactor=", "UFactor=0.5"), efGEN_ValueOutOfRangeRead, "UFactor read as 0.5"},
      {"heat loss 1.5", replaceLine("UFactor=", "UFactor=1.5"), ecNone, ""},
      {"heat loss 1e308", replaceLine("UFactor=", "UFactor=1e308"), efGEN_ValueOutOfRangeRead, "UFactor"},
      {"wiring NaN", replaceLine("RSCablageCh=", "RSCablageCh=NaN"), efGEN_ValueOutOfRangeRead, "RSCablageCh"},
      {"wiring 1e308", replaceLine("RSCablageCh=", "RSCablageCh=1e308"), efGEN_ValueOutOfRangeRead, "RSCablageCh"},
      {"wiring -25", replaceLine("RSCablageCh=", "RSCablageCh=-25"), efGEN_ValueOutOfRangeRead, "RSCablageCh"},
  };
  for (const auto& c : cases) {
    std::ofstream(dir.File("Demo.VC1"), std::ios::binary | std::ios::trunc) << c.Text;
    std::unique_ptr<TVCalcul> loaded;
    const tErrorRec rec = TVCalcul::LoadVariant("VC1", prj, loaded);
    if (c.Code == ecNone) {
      EXPECT_TRUE(rec.HasNoFatalError()) << c.Name << ": " << rec.EMessage;
      continue;
    }
    EXPECT_EQ(rec.ErrCode, c.Code) << c.Name << ": " << rec.EMessage;
    EXPECT_TRUE(rec.HasFatalError()) << c.Name;
    EXPECT_NE(rec.EMessage.find(c.Names), std::string::npos) << c.Name << ": " << rec.EMessage;
    EXPECT_TRUE(rec.EMessage.find("line") != std::string::npos || rec.EMessage.find("Line") != std::string::npos)
        << c.Name << ": " << rec.EMessage;
    // A value refused for its range is quoted with that range.
    if (c.Code == efGEN_ValueOutOfRangeRead) {
      EXPECT_NE(rec.EMessage.find("outside its range"), std::string::npos) << c.Name << ": " << rec.EMessage;
    }
  }
}

// The array's ageing model is read as the object it is (no longer kept as lines) and written back byte for byte;
// the run's year gets its losses from it.
// The spectral correction's block in the array, with its chosen set, is read back with the rest of the array
// (the sub-arrays written after it included) and written back as it was.
TEST_F(VariantFile, SpectralCorrectionBlockAmongTheArraysLines) {
  RegisterArrayParts();
  auto prj = NewProject();
  auto v = FilledVariant(prj);
  v->MainArray()->SetFSSpectralCorr(true);
  std::string text = Text(*v);
  const size_t at = text.find("CoeffSet=");
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, text.find('\r', at) - at, "CoeffSet=CdTe");
  TVCalcul back(prj);
  ASSERT_TRUE(ReadText(text, back).HasNoFatalError());
  const TMainArray& b = *back.GetMainArray();
  EXPECT_TRUE(b.UsesFSSpectralCorr());
  ASSERT_EQ(b.NSubArrays(), 2);
  EXPECT_EQ(b.SubArray(2)->Comment, "Roof 2");
  EXPECT_EQ(b.KTh, 29);
  EXPECT_EQ(Text(back), text);
}

TEST_F(VariantFile, ArrayAgeingReadAsItsObjectAndWrittenBack) {
  RegisterArrayParts();
  auto prj = NewProject();
  auto v = FilledVariant(prj);
  TMainArray& a = *v->MainArray();
  a.SetDegradation(true);
  a.NoYearSimul = 5;
  std::unique_ptr<TObjPV> obj;
  ASSERT_EQ(CreateObjPVOfType(pvAgeing, obj).ErrCode, ecNone);
  auto& ageing = dynamic_cast<TAgeing&>(*obj);
  ageing.ProgressMode = 2;
  ageing.ModuleDegradFactor = 0.55;
  ageing.ModulesRMSYearISC = 0.3;
  ageing.ModuleWarranty[4] = 82;
  a.Ageing = std::move(obj);
  const std::string text = Text(*v);
  const size_t begin = text.find("    PVObject_Ageing=pvAgeing\r\n");
  ASSERT_NE(begin, std::string::npos) << text;
  EXPECT_NE(text.find("    End of TAgeing\r\n", begin), std::string::npos);
  // The default seed is not written: a file that holds none is written back as it was.
  EXPECT_EQ(text.find("RandomSeed"), std::string::npos);

  TVCalcul back(prj);
  ASSERT_TRUE(ReadText(text, back).HasNoFatalError());
  const TMainArray& b = *back.GetMainArray();
  const auto* r = dynamic_cast<const TAgeing*>(b.Ageing.get());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetParentObj(), &b);
  EXPECT_EQ(r->ProgressMode, 2);
  EXPECT_DOUBLE_EQ(r->ModuleDegradFactor, 0.55);
  EXPECT_DOUBLE_EQ(r->ModulesRMSYearISC, 0.3);
  EXPECT_DOUBLE_EQ(r->ModuleWarranty[4], 82);
  EXPECT_TRUE(b.UnknownTags.empty());
  EXPECT_EQ(Text(back), text);
  // A copy of the variant holds its own ageing object, equal to the source's.
  TVCalcul copy(prj);
  copy.CopyInst(back);
  EXPECT_NE(copy.GetMainArray()->Ageing.get(), b.Ageing.get());
  EXPECT_EQ(copy.IsEqual(back), 0u);
  EXPECT_EQ(Text(copy), text);

  // Compounded 0.55 %/year: (1 - 0.9945^5) x 100 = 2.7199 % at year 5, and the middle of year 5 lies 9/10 of the
  // way there: 2.4479 %.
  auto& model = dynamic_cast<TAgeing&>(*copy.MainArray()->Ageing);
  (void)model.CreateAlldata(1);  // without a module only the basic curve is made
  copy.MainArray()->SetNoYearSimul(5);
  EXPECT_NEAR(copy.GetMainArray()->DegradLossFactor, 2.4479, 1e-3);
  EXPECT_NEAR(copy.GetMainArray()->DegradMismFactor, 0, 1e-12);  // no mismatch curves yet

  // Without degradation the ageing block is not written.
  back.MainArray()->SetDegradation(false);
  EXPECT_EQ(Text(back).find("PVObject_Ageing"), std::string::npos);
}

// Discarding results keeps the ageing tool with the study's settings: only its runs and their count go.
TEST_F(VariantFile, DiscardedResultsKeepTheAgeingToolSettings) {
  auto prj = NewProject();
  TVCalcul v(prj);
  v.SetBit(kVCBitAgingTool, true);
  v.AgingTool.BlankBefore = 1;
  v.AgingTool.Lines = {"  PVObject_AgingResult=pvAgingResult",
                       "    Flags=$00",
                       "    SimCount=2",
                       "    NoYear=20",
                       "    GapYear=5",
                       "    PVObject_Ageing=pvAgeing",
                       "      Flags=$00",
                       "      ModuleDegradFactor=0.40",
                       "    End of TAgeing",
                       "    SimList=Start",
                       "      SimID=1",
                       "      YearSim=1",
                       "    EndTags",
                       "      SimID=2",
                       "      YearSim=5",
                       "    EndTags",
                       "  End of PVObject pvAgingResult"};
  // No valid results: writing discards them.
  const std::string text = Text(v);
  EXPECT_TRUE(v.isAgingToolDefined());
  for (const char* kept : {"PVObject_AgingResult=pvAgingResult", "    NoYear=20", "    GapYear=5",
                           "      ModuleDegradFactor=0.40", "    End of TAgeing", "  End of PVObject pvAgingResult"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  for (const char* gone : {"SimList", "SimID", "YearSim", "SimCount"})
    EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  TVCalcul back(prj);
  ASSERT_TRUE(ReadText(text, back).HasNoFatalError());
  EXPECT_TRUE(back.isAgingToolDefined());
  EXPECT_EQ(back.AgingTool.Lines, v.AgingTool.Lines);
  EXPECT_EQ(Text(back), text);
}

// A grid storage whose charging and discharging powers were typed (2.5 and 0.8 kW) keeps them through the file:
// read back within its variant, its charger and battery inverter are those powers with the efficiencies stored,
// as the storage defines them (the file holds no converter of its own), so that its checks and its run see them.
TEST_F(VariantFile, AGridStoragesTypedPowersDefineItsConvertersWhenRead) {
  auto prj = NewProject();
  auto v = FilledVariant(prj);
  v->Systeme->SetBit(kSysBitGridStorage, true);
  if (!v->GridStorage) v->GridStorage = std::make_unique<TGridStorage>(v.get());
  TGridStorage& gs = *v->GridStorage;
  gs.Strategy = gsSelfConsumption;
  ASSERT_TRUE(v->usesGridStorage());
  gs.CheckChargingStrategy();
  gs.PMaxCharge = 2.5;
  gs.PMaxDisch = 0.8;
  gs.BattChrgMaxEffic = 96.5;
  const std::string text = Text(*v);
  ASSERT_NE(text.find("PMaxCharge=2.500"), std::string::npos) << text;
  TVCalcul back(prj);
  ASSERT_TRUE(ReadText(text, back).HasNoFatalError()) << text;
  ASSERT_TRUE(back.GridStorage);
  ASSERT_TRUE(back.GridStorage->BattCharger && back.GridStorage->BattInverter);
  EXPECT_DOUBLE_EQ(back.GridStorage->BattCharger->PNomConv, 2.5);
  EXPECT_DOUBLE_EQ(back.GridStorage->BattCharger->EfficMax, 96.5);
  EXPECT_DOUBLE_EQ(back.GridStorage->BattInverter->PNomConv, 0.8);
  EXPECT_EQ(Text(back), text);
}

// An unavailability of 2 % of the year (7.3 days in 3 periods) read back within its variant: the fraction the
// losses dialog shows and the checks read is the one the stored duration gives again.
TEST_F(VariantFile, AnUnavailabilityReadBackKeepsItsTimeFraction) {
  auto prj = NewProject();
  auto v = FilledVariant(prj);
  TSysteme& sys = *v->Systeme;
  sys.SetBit(kSysBitUnavail, true);
  sys.UnavFraction = 0.02;
  sys.UnavTotDuration = 0.02 * 365;
  sys.UnavNbPeriods = 3;
  const std::string text = Text(*v);
  ASSERT_NE(text.find("UnavTotDuration=7.30"), std::string::npos) << text;
  TVCalcul back(prj);
  ASSERT_TRUE(ReadText(text, back).HasNoFatalError()) << text;
  EXPECT_NEAR(back.Systeme->UnavFraction, 0.02, 1e-9);
  EXPECT_EQ(back.Systeme->UnavNbPeriods, 3);
}

// A system written by an older version and read within its variant is brought to today's form as one read alone:
// its night auxiliaries include the constant ones before 6.7.8 (below a threshold of 1 kW), its depths were stored
// positive before 7.0.4. A file of today's version keeps its values.
TEST_F(VariantFile, AnOlderSystemReadWithinItsVariantIsConvertedAsOneReadAlone) {
  struct TCase {
    const char* Version;
    tSystemType Kind;
    double Night, StaticDepth;  // as read back
  };
  for (const TCase c : {TCase{"6.7.7", stGrid, 15, 0}, TCase{"6.7.8", stGrid, 5, 0}, TCase{"7.0.3", stPumping, 0, -20},
                        TCase{"7.0.4", stPumping, 0, 20}}) {
    SCOPED_TRACE(c.Version);
    auto prj = NewProject();
    auto v = FilledVariant(prj);
    TSysteme& sys = *v->Systeme;
    sys.SystemType = c.Kind;
    if (c.Kind == stGrid) {
      sys.SetBit(kSysBitAuxiliaries, true);
      sys.AuxPower_CThresh = 0.5;
      sys.AuxPower_Const = 10;
      sys.AuxPower_Night = 5;
    } else {
      sys.StaticDepth = 20;
    }
    std::string text = Text(*v);
    // The system block's own version line.
    const size_t block = text.find("PVObject_System=pvSystem");
    ASSERT_NE(block, std::string::npos) << text;
    const size_t at = text.find("Version=", block), end = text.find_first_of("\r\n", at);
    ASSERT_NE(at, std::string::npos);
    text = text.substr(0, at) + "Version=" + c.Version + text.substr(end);
    TVCalcul back(prj);
    ASSERT_TRUE(ReadText(text, back).HasNoFatalError()) << text;
    ASSERT_TRUE(back.Systeme);
    EXPECT_DOUBLE_EQ(back.Systeme->AuxPower_Night, c.Night);
    EXPECT_DOUBLE_EQ(back.Systeme->StaticDepth, c.StaticDepth);
  }
}

// The ownership diagnostic names the caller and the variant as the owner of its scene and module layout.
TEST_F(VariantFile, InstanceDiagnosticNamesTheOwner) {
  auto prj = NewProject();
  TVCalcul v(prj);
  v.Comment = "Roof";
  const std::string line = v.TestInstance("dialog");
  EXPECT_EQ(line.rfind("Call from dialog\r\nVCalcul (Self) = " + PointerToStr(&v) + ", Comment = Roof\r\n", 0), 0u)
      << line;
  // Without a scene (no scene class here) none is named, nor its parent.
  ASSERT_EQ(v.ShdScene, nullptr);
  EXPECT_NE(line.find("Ombrage =      " + PointerToStr(nullptr) + ", ParentObj (= VCalcul) = " + PointerToStr(nullptr)),
            std::string::npos)
      << line;
  EXPECT_NE(line.find("ModuleLayout = " + PointerToStr(v.ModuleLayout.get()) + ", ParentObj (= VCalcul) = " +
                      PointerToStr(&v)),
            std::string::npos)
      << line;
  // A layout that lost its owner shows it, and its first table its own.
  v.ModuleLayout->AddMLTable();
  v.ModuleLayout->SetParentObj(nullptr);
  const std::string lost = v.TestInstance("dialog");
  EXPECT_NE(lost.find("ModuleLayout = " + PointerToStr(v.ModuleLayout.get()) + ", ParentObj (= VCalcul) = " +
                      PointerToStr(nullptr)),
            std::string::npos)
      << lost;
  EXPECT_NE(lost.find("\r\nMLTable(1) = " + PointerToStr(v.ModuleLayout->MLTable(1))), std::string::npos) << lost;
  EXPECT_NE(lost.find(", MLTable(1).ParentObj (ModuleLayout) = " + PointerToStr(v.ModuleLayout.get())),
            std::string::npos)
      << lost;
}

// The system block of a variant's file comes out as its own reading would give it: a stand-alone system always
// has a battery, and the pumps in parallel are the groups in series times those in parallel.
TEST_F(VariantFile, TheSystemBlockReadWithinItsVariantIsSettled) {
  auto demo = [](const char* name) {
    std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Demo/Projects/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  std::string sa = demo("Greensboro_StandAlone.VC0");
  const size_t sys = sa.find("PVObject_System=pvSystem");
  ASSERT_NE(sys, std::string::npos);
  sa = sa.substr(0, sys) + replaced(sa.substr(sys), "Flags=$60", "Flags=$20");
  TVCalcul battery(NewProject());
  ASSERT_TRUE(ReadText(sa, battery).HasNoFatalError());
  EXPECT_TRUE(battery.Systeme->GetBit(kSysBitBattery));
  TVCalcul pumping(NewProject());
  ASSERT_TRUE(ReadText(replaced(demo("Greensboro_Pumping.VC0"), "NPumpsEParall=1", "NPumpsEParall=3"), pumping)
                  .HasNoFatalError());
  EXPECT_EQ(pumping.Systeme->NPumpsEParall, 3);
  EXPECT_EQ(pumping.Systeme->NPumpsWParall, 3);
}

// A scene is written when its check counts (significant, or its first or indicator bit set) or when it holds
// objects; an empty scene whose check does not count is left out.
TEST_F(VariantFile, TheSceneIsWrittenWhenItsCheckCountsOrItHoldsObjects) {
  struct TCase {
    const char* Name;
    uint32_t EState;
    int Objects;
    bool Written;
  };
  const uint32_t notSignificant = 1u << 1;
  for (const TCase& c : {TCase{"significant", 0, 0, true}, TCase{"empty, not significant", notSignificant, 0, false},
                         TCase{"first bit", notSignificant | 1u, 0, true},
                         TCase{"indicator bit", notSignificant | (1u << 2), 0, true},
                         TCase{"objects", notSignificant, 1, true}}) {
    SCOPED_TRACE(c.Name);
    TVCalcul v(std::make_shared<TProjet>(false));
    auto scene = std::make_unique<TFakeScene>();
    scene->ObjectCount = c.Objects;
    v.ShdScene = std::move(scene);
    v.VEStatus[veShdScene].EState = c.EState;
    EXPECT_EQ(Text(v).find("PVObject_Ombrage=pvShading") != std::string::npos, c.Written);
  }
}

}  // namespace
}  // namespace tarvik
