#include "components/converters/grid_inverter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "util/core/texts.h"
#include "util/files/dos_str.h"
#include "common/shipped_texts.h"

namespace tarvik {
namespace {

std::string WriteText(TGridInverter& inv) {
  auto s = TDOSStr::FromString({}, dosCreate);
  inv.Write(*s);
  return s->Text();
}

tErrorRec ReadText(TGridInverter& inv, const std::string& text) {
  auto s = TDOSStr::FromString(text, dosRead);
  return inv.Read(*s);
}

bool HasLineStarting(const std::string& text, const std::string& name) {
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t b = line.find_first_not_of(' ');
    if (b != std::string::npos && line.compare(b, name.size(), name) == 0) return true;
  }
  return false;
}

// An inverter with the values a datasheet gives, 5 kW three-phase.
void FillSound(TGridInverter& inv) {
  inv.Commercial->Manufacturer = "Generic";
  inv.Commercial->Model = "Test 5 kW";
  inv.NomF = "Generic_Test5kW.OND";
  TConverter& c = *inv.Converter;
  c.PNomConv = 5;
  c.PMaxOUT = 5.5;
  c.VOutConv = 400;
  c.MonoTri = coTri;
  c.VMppMin = 150;
  c.VMPPMax = 800;
  c.VAbsMax = 1000;
  c.VmppNom = 600;
  c.PThresh = 25;
  c.EfficMax = 98;
  c.EfficEuro = 97.5;
  // DC currents as a datasheet gives them (5.1 kW at 600 V is 8.5 A). Left at the fresh value 0 they would read
  // back as -9999: the reader takes a stored zero current as "not given".
  c.INomDC = 8.5;
  c.IMaxDC = 12.5;
  inv.SetGridFrequency(1);
  inv.SetProfilAuto(true);
  inv.Converter->SetAutoProfile(0, false);
}

TEST(GridInverter, NewInverterIsInitialAndAnyComparedFieldBreaksIt) {
  TGridInverter inv;
  EXPECT_TRUE(inv.isInit());
  EXPECT_EQ(inv.Calcul, 1u);
  inv.MS_Thresh = 0.5;
  EXPECT_FALSE(inv.isInit());
  inv.MS_Thresh = 0.8;
  inv.IsolSurvey = ynYes;
  EXPECT_FALSE(inv.isInit());
}

TEST(GridInverter, ConditionalTagsAreLeftOutAndReadBackAtInitialValues) {
  TGridInverter inv;
  FillSound(inv);
  inv.NbMSInterne = 0;
  inv.MS_Thresh = 0;
  inv.NbInputsMain = 3;  // not written: unbalanced option off
  inv.IscMaxMain = 12;
  inv.TanPhiMin = -0.4;  // not written: power factor option off
  const std::string text = WriteText(inv);
  EXPECT_FALSE(HasLineStarting(text, "NbInputsMain"));
  EXPECT_FALSE(HasLineStarting(text, "IscMaxMain"));
  EXPECT_FALSE(HasLineStarting(text, "TanPhiMin"));
  EXPECT_FALSE(HasLineStarting(text, "MS_Thresh"));
  EXPECT_FALSE(HasLineStarting(text, "IsolSurvey"));
  EXPECT_FALSE(HasLineStarting(text, "DC_Switch"));
  EXPECT_TRUE(HasLineStarting(text, "NbMSInterne=0"));
  EXPECT_TRUE(HasLineStarting(text, "Converter=TConverter"));
  EXPECT_TRUE(HasLineStarting(text, "PVObject_Commercial=pvCommercial"));

  TGridInverter back;
  ASSERT_TRUE(ReadText(back, text).HasNoErrorOrWarning()) << text;
  EXPECT_EQ(back.NbInputsMain, 1);
  EXPECT_DOUBLE_EQ(back.IscMaxMain, 0);
  EXPECT_DOUBLE_EQ(back.TanPhiMin, 0);
  EXPECT_EQ(back.NbMSInterne, 0);
  EXPECT_EQ(back.Commercial->Model, "Test 5 kW");
  EXPECT_DOUBLE_EQ(back.Converter->PNomConv, 5);
}

TEST(GridInverter, FullRoundTripKeepsEveryField) {
  TGridInverter inv;
  FillSound(inv);
  inv.SetUnbalanced(true);
  inv.SetBit(kInvBitPowerFactor, true);
  inv.NbInputsMain = 2;
  inv.NbInputsSec = 1;
  inv.IscMaxMain = 26.5;
  inv.IscMaxSec = 13.2;
  inv.TanPhiMin = -0.484;
  inv.TanPhiMax = 0.484;
  inv.MasterSlave = msInternalMS;
  inv.NbMSInterne = 3;
  inv.IsolSurvey = ynYes;
  inv.ENS_Protec = ynNo;
  inv.Transfo = itHFTransfo;
  inv.Aux_Loss = 12.5;
  inv.Night_Loss = 1.25;
  const std::string text = WriteText(inv);
  EXPECT_NE(text.find("IsolSurvey =Yes"), std::string::npos) << text;
  EXPECT_TRUE(HasLineStarting(text, "Transfo=HFTransfo"));
  EXPECT_TRUE(HasLineStarting(text, "IscMaxSec=13.2"));
  EXPECT_TRUE(HasLineStarting(text, "TanPhiMin=-0.484"));
  TGridInverter back;
  ASSERT_TRUE(ReadText(back, text).HasNoErrorOrWarning());
  // The file name is where the text is stored, not part of it: a text stream gives none.
  EXPECT_EQ(back.IsEqualInv(&inv, true), kInvDiffFileName);
  back.NomF = inv.NomF;
  EXPECT_EQ(back.IsEqualInv(&inv, true), 0u);
  EXPECT_DOUBLE_EQ(back.Converter->INomDC, 8.5);
  EXPECT_EQ(back.IsolSurvey, ynYes);
  EXPECT_EQ(back.ENS_Protec, ynNo);
  EXPECT_EQ(back.MasterSlave, msInternalMS);
  EXPECT_EQ(back.NbInputsMain, 2);
  EXPECT_DOUBLE_EQ(back.Aux_Loss, 12.5);

  // The name without its trailing blank reads as well.
  std::string noBlank = text;
  noBlank.replace(noBlank.find("IsolSurvey ="), 12, "IsolSurvey=");
  TGridInverter back2;
  ASSERT_TRUE(ReadText(back2, noBlank).HasNoErrorOrWarning());
  EXPECT_EQ(back2.IsolSurvey, ynYes);
}

// Asked for the older layout, the inverter writes the untagged form of version 6.2.6 that older programs read:
// without the options that layout does not know, and read back with every field it holds.
TEST(GridInverter, OlderLayoutWrittenAndReadBack) {
  TGridInverter inv;
  FillSound(inv);
  inv.SetUnbalanced(true);
  inv.NbInputsMain = 2;
  inv.IscMaxMain = 26.5;
  inv.TanPhiMin = -0.484;
  inv.MasterSlave = msInternalMS;
  inv.NbMSInterne = 3;
  inv.Transfo = itHFTransfo;
  inv.Night_Loss = 1.25;
  inv.SetBit(19, true);
  const uint32_t options = inv.Calcul;
  inv.SetModifBit(kModifOldLayout);
  const std::string text = WriteText(inv);
  EXPECT_EQ(text.rfind("pvGInverter;" + inv.Comment + "\r\nVersion=6.26;Flags=$", 0), 0u) << text.substr(0, 80);
  EXPECT_EQ(text.find("PVObject_"), text.find("PVObject_=pvCommercial")) << "only the commercial block is tagged";
  EXPECT_EQ(inv.Calcul, options);
  EXPECT_FALSE(inv.UsesTags);
  TGridInverter back;
  const tErrorRec rec = ReadText(back, text);
  ASSERT_TRUE(rec.HasNoFatalError()) << rec.EMessage;
  EXPECT_FALSE(back.UsesTags);
  EXPECT_EQ(back.Calcul, options & ~(1u << 19));
  back.Calcul = inv.Calcul;
  back.NomF = inv.NomF;
  EXPECT_EQ(back.IsEqualInv(&inv, true), 0u);
  EXPECT_EQ(back.NbInputsMain, 2);
  EXPECT_EQ(back.Transfo, itHFTransfo);
  EXPECT_DOUBLE_EQ(back.IscMaxMain, 26.5);
  EXPECT_DOUBLE_EQ(back.Converter->INomDC, inv.Converter->INomDC);
}

// Files of version 3.4.5 and older kept 60 Hz in bit 2; reading moves it to the frequency bits of today.
TEST(GridInverter, OldFilesTakeTheirGridFrequencyFromBitTwo) {
  struct Case {
    const char* flags;
    bool is50, is60;
  };
  for (const Case& c : {Case{"$0005", false, true}, Case{"$0001", true, false}}) {
    TGridInverter inv;
    (void)ReadText(inv, std::string("pvGInverter;Old inverter\r\nVersion=3.45;Flags=") + c.flags + ";0;0\r\n");
    EXPECT_FALSE(inv.UsesTags);
    EXPECT_EQ(inv.IsGridFrequency50Hz(), c.is50) << c.flags;
    EXPECT_EQ(inv.IsGridFrequency60Hz(), c.is60) << c.flags;
    EXPECT_FALSE(inv.GetBit(kInvBitOld60Hz)) << c.flags;
  }
}

TEST(GridInverter, CompareTolerancesAndOrder) {
  TGridInverter a, b;
  a.MS_Thresh = 0.80;
  b.MS_Thresh = 0.84;
  EXPECT_EQ(a.IsEqualInv(&b, true), 0u);
  b.MS_Thresh = 0.86;
  EXPECT_EQ(a.IsEqualInv(&b, true), kInvDiffReals);
  b.MS_Thresh = 0.80;
  b.TanPhiMin = -0.3;  // ignored without the power-factor option
  EXPECT_EQ(a.IsEqualInv(&b, true), 0u);
  a.SetBit(kInvBitPowerFactor, true);
  b.SetBit(kInvBitPowerFactor, true);
  EXPECT_EQ(a.IsEqualInv(&b, true), kInvDiffReals);
  EXPECT_EQ(a.IsEqualInv(nullptr, true), 0xFFFFFFFFu);
  // Without Complete, a converter difference is not looked at once an inverter difference is found.
  b.Converter->PNomConv = 77;
  EXPECT_EQ(a.IsEqualInv(&b, false), kInvDiffReals);
  EXPECT_NE(a.IsEqualInv(&b, true) & ~kInvDiffReals, 0u);
}

TEST(GridInverter, CopyGivesAnEqualIndependentInverter) {
  TGridInverter inv;
  FillSound(inv);
  inv.Night_Loss = 3;
  TGridInverter copy;
  copy.CopyInst(inv);
  EXPECT_EQ(copy.IsEqualInv(&inv, true), 0u);
  EXPECT_EQ(copy.Converter->Parent, &copy);
  copy.Converter->PNomConv = 6;
  EXPECT_DOUBLE_EQ(inv.Converter->PNomConv, 5);
}

TEST(GridInverter, PowerFactorAndCurrentAccessors) {
  TGridInverter inv;
  FillSound(inv);
  EXPECT_DOUBLE_EQ(inv.CosPhiMax(0), 1.0);
  inv.SetBit(kInvBitPowerFactor, true);
  inv.TanPhiMin = -0.5;
  inv.TanPhiMax = 0.3;
  EXPECT_NEAR(inv.CosPhiMax(0), 1 / std::sqrt(1.09), 1e-12);
  EXPECT_NEAR(inv.CosPhiMax(-1), 1 / std::sqrt(1.25), 1e-12);
  const double pConv = inv.Converter->PNomEffTemp(20);
  EXPECT_DOUBLE_EQ(inv.PNomEffTemp(20, std::numeric_limits<double>::quiet_NaN()), pConv);
  inv.SetBit(kInvBitPNomApparent, true);
  EXPECT_NEAR(inv.PNomEffTemp(20, 0.9), pConv * 0.958, 1e-3);  // max(0.9, cos(atan(0.3)) = 0.9578)

  EXPECT_DOUBLE_EQ(inv.Vmpp_PMax_From_IMax(0.1), -9999);
  inv.Converter->Vmpp_PMax = 100;  // outside the MPPT window
  EXPECT_DOUBLE_EQ(inv.IMaxInput(false, true, true), -9999);
  inv.SetUnbalanced(true);
  inv.IscMaxMain = 20;
  inv.IscMaxSec = 10;
  EXPECT_DOUBLE_EQ(inv.IMaxInput(false, true, true), 20);
  EXPECT_DOUBLE_EQ(inv.IMaxInput(false, false, true), 10);
  EXPECT_NEAR(inv.PNomPerInput(true), 5.0 * 20 / 30, 1e-12);
  inv.SetUnbalanced(false);
  inv.SetMultiMPPT(true);
  inv.NbMPPT = 2;
  EXPECT_DOUBLE_EQ(inv.PNomPerInput(true), 2.5);
}

TEST(GridInverter, GridFrequencyOptions) {
  TGridInverter inv;
  inv.SetGridFrequency(1);
  inv.SetGridFrequency(2);
  EXPECT_TRUE(inv.IsGridFrequency50Hz() && inv.IsGridFrequency60Hz());
  inv.SetGridFrequency(0);
  EXPECT_FALSE(inv.IsGridFrequency50Hz() || inv.IsGridFrequency60Hz() || inv.IsGridFrequency17Hz());
  inv.SetGridFrequency(3);
  EXPECT_TRUE(inv.IsGridFrequency17Hz());
}

TEST(GridInverter, DefaultFileName) {
  TGridInverter inv;
  inv.Commercial->Manufacturer = "Sample Power AG";
  inv.Commercial->Model = "SP 10 kW";
  EXPECT_EQ(inv.NomFDefault(), "Sample_SP10kW.ond");
}

TEST(GridInverter, FactoryCreatesInverters) {
  std::unique_ptr<TObjPV> obj;
  ASSERT_TRUE(RegisterGridInverterClass());
  ASSERT_TRUE(CreateObjPVOfType(pvGInverter, obj).IsEmpty());
  EXPECT_NE(dynamic_cast<TGridInverter*>(obj.get()), nullptr);
}

// ---- Checks ----

TEST(GridInverterCheck, EachFindingWithItsStartingCode) {
  TGridInverter inv;
  FillSound(inv);
  ASSERT_TRUE(inv.VerifGInverter(0, 0).HasNoErrorOrWarning()) << inv.VerifGInverter(0, 0).EMessage;
  EXPECT_TRUE(inv.IsValidInverter());

  inv.NbMPPT = 0;
  EXPECT_EQ(inv.VerifGInverter(0, 0).ErrCode, efINV_NMPPT_Null);
  EXPECT_FALSE(inv.IsValidInverter());
  EXPECT_NE(inv.VerifGInverter(0, 424).ErrCode, efINV_NMPPT_Null);
  inv.NbMPPT = 1;

  inv.SetUnbalanced(true);
  inv.IscMaxMain = 20;
  inv.IscMaxSec = 0;
  EXPECT_EQ(inv.VerifGInverter(0, 0).ErrCode, efINV_Unbal_IMaxNotDef);
  inv.SetUnbalanced(false);

  inv.SetGridFrequency(0);
  EXPECT_EQ(inv.VerifGInverter(0, 0).ErrCode, ewINV_GridFrequNotDef);
  EXPECT_TRUE(inv.VerifGInverter(0, 424).HasNoErrorOrWarning());
  inv.SetGridFrequency(3);
  EXPECT_TRUE(inv.VerifGInverter(0, 0).HasNoErrorOrWarning());

  inv.Converter->PNomConv = 0;  // the converter's first group still runs from 427
  EXPECT_EQ(inv.VerifGInverter(0, 427).ErrCode, efCNV_PnomNull);
}

TEST(GridInverterCheck, ReadingListRecordsComeFirstWhenAsked) {
  TGridInverter inv;
  FillSound(inv);
  tErrorRec fatal;
  fatal.SetError(efINV_Profil_UserEffSimple_Err);
  inv.ErrorList.Add(fatal);
  EXPECT_TRUE(inv.VerifGInverter(0, 0).HasNoErrorOrWarning());
  const tErrorRec rec = inv.VerifGInverter(kVerifInvTakeReadFatal, 0);
  EXPECT_EQ(rec.ErrCode, efINV_Profil_UserEffSimple_Err);
  EXPECT_NE(rec.EMessage.find(fatal.EMessage), std::string::npos);
  EXPECT_GT(rec.EMessage.size(), fatal.EMessage.size());
}

// The level label stands in front of a profile finding and carries its own colon.
TEST(GridInverterCheck, ProfileFindingOfAVoltageLevelStartsWithItsLabel) {
  // The shipped texts for this test only: other tests may rely on the bare keys of a program without texts.
  const tarvik::test::TShippedTexts texts;
  TGridInverter inv;
  FillSound(inv);
  inv.SetEffic3Voltages(true);
  inv.SetProfilAuto(false);
  TProfile& p = *inv.Converter->ProfilPIOV[1];
  p.RAZTableC(11);
  // The fourth point gives out what it takes in: 100 % efficiency is impossible.
  for (const auto& [x, y] : {std::pair{25.0, 0.0}, {500.0, 470.0}, {1000.0, 960.0}, {2500.0, 2500.0},
                             {5000.0, 4900.0}})
    p.AddPoint(x, y);
  const tErrorRec rec = inv.Converter->VerifEfficProfile(1);
  ASSERT_EQ(rec.ErrCode, efCNV_EfficPtGT100PC);
  EXPECT_EQ(rec.EMessage.rfind(T("LowVoltage", toColonAfter), 0), 0u) << rec.EMessage;
  EXPECT_NE(rec.EMessage.find(':'), std::string::npos);
}

TEST(GridInverterVendor, SolarEdgeRecognitionAndModelTable) {
  TGridInverter inv;
  FillSound(inv);
  inv.NbMPPT = 3;
  inv.SetMultiMPPT(true);
  inv.Commercial->Remarks = {"", "  solaredge ARCHITECTURE with optimizers "};
  EXPECT_TRUE(inv.IsSolarEdge());
  EXPECT_EQ(inv.NbMPPT, 1);
  EXPECT_FALSE(inv.IsMultiMPPT());
  EXPECT_EQ(inv.Converter->ModeOper, cvDCDC);

  struct Case {
    const char* model;
    tConvertOut phases;
    TSolarEdgeInvKindOld kind;
  };
  const Case cases[] = {{"se9kus ", coTri, siTriUS208},       {"SE7600H-US", coMono, siMono7600HUS},
                        {"SE5000H", coMono, siMonoHDWave},    {"SE15K", coTri, siTriEU15},
                        {"SE15K", coMono, siNoneOld},         {"SE33.3K-JP", coTri, siTriJP33},
                        {"SE3000 (AUS)", coMono, siNoneOld},  {"SE9KUS", coBi, siNoneOld}};
  for (const Case& c : cases) {
    inv.Commercial->Model = c.model;
    inv.Converter->MonoTri = c.phases;
    EXPECT_EQ(inv.SolarEdgeInvKindOld(), c.kind) << c.model;
  }
  inv.Commercial->Model = "se9kus ";
  inv.Converter->MonoTri = coTri;
  EXPECT_EQ(inv.SolarEdgeInvKindOld(), siTriUS208);
  EXPECT_EQ(inv.Commercial->Model, "se9kus");
  inv.Commercial->Model = "SE5000 AUS";
  EXPECT_FALSE(inv.IsSolarEdgeUS());

  inv.Commercial->Remarks = {"plain"};
  EXPECT_FALSE(inv.IsSolarEdge());
  EXPECT_FALSE(inv.GetBit(kInvBitSolarEdge));
}

// A file the reader only warns about (here a line given twice) is still an inverter read: the options that follow
// the remarks are recomputed as after any reading.
TEST(GridInverterVendor, FileReadWithAWarningStillTakesItsArchitectureFromTheRemarks) {
  TGridInverter inv;
  FillSound(inv);
  inv.Commercial->Remarks = {"", "SolarEdge architecture", "Bi-polar input"};
  inv.NbMPPT = 3;  // as a file written before its remarks were recognised
  std::string text = WriteText(inv);
  const size_t at = text.find("MS_Thresh=0.8");
  ASSERT_NE(at, std::string::npos) << text;
  const size_t start = text.rfind('\n', at) + 1;
  const size_t end = text.find('\n', at) + 1;
  std::string twice = text.substr(start, end - start);
  twice.replace(twice.find("0.8"), 3, "0.5");
  text.insert(end, twice);

  TGridInverter back;
  const tErrorRec rec = ReadText(back, text);
  EXPECT_TRUE(rec.HasWarning()) << rec.EMessage;
  EXPECT_DOUBLE_EQ(back.MS_Thresh, 0.8);
  EXPECT_TRUE(back.GetBit(kInvBitSolarEdge));
  EXPECT_EQ(back.NbMPPT, 1);
  EXPECT_EQ(back.Converter->ModeOper, cvDCDC);
  EXPECT_TRUE(back.IsBiPolar());
}

TEST(GridInverterVendor, SolarEdgeStringCount) {
  TGridInverter inv;
  inv.Converter->PNomConv = 10;
  inv.Converter->VmppNom = 400;
  EXPECT_EQ(inv.SENStringNomPerInverter(0), 3);  // floor(10*1.35*1000/400/15) + 1
  EXPECT_EQ(inv.SENStringNomPerInverter(4000), 4);  // i = 10 A: floor(3.375) + 1
}

TEST(GridInverterVendor, ManufacturersBipolarAndACModules) {
  TGridInverter inv;
  inv.Commercial->Manufacturer = "  HUAWEI Technologies ";
  EXPECT_TRUE(inv.IsHuawei());
  EXPECT_FALSE(inv.IsSungrow());
  inv.Commercial->Manufacturer = "sungrow power";
  EXPECT_TRUE(inv.IsSungrow());

  inv.Commercial->Remarks = {"Transformerless", " BI-POLAR input"};
  EXPECT_TRUE(inv.SetBipolar());
  EXPECT_TRUE(inv.IsBiPolar());
  inv.Commercial->Remarks = {"none"};
  EXPECT_FALSE(inv.SetBipolar());

  inv.Commercial->Remarks = {"", "AC Module with Micro 250 of Generic Mod 300)"};
  EXPECT_EQ(inv.GetACModule(4), "Micro 250");
  EXPECT_EQ(inv.GetACModule(2), "Generic Mod 300");
  inv.SetBit(kInvBitACModule, true);
  inv.Commercial->Remarks = {"ACModule inside", "AC Module with X of Y"};
  EXPECT_EQ(inv.GetACModule(1 | 2), "");  // the first naming remark ends the scan
  EXPECT_FALSE(inv.IsInvACModule());
}

// ---- Message keys ----

// Every text key the component code looks up: the keys of the T("...") calls and of the small local wrappers of T in
// every source of the components folder, the keys of the messages of the converter and inverter error codes, and
// the keys picked from tables in the code. Each must have its English text in the shipped language file, or the user
// would read the bare key.
TEST(ComponentTexts, EveryKeyOfTheComponentsHasAnEnglishText) {
  TTexts texts;
  ASSERT_EQ(texts.ReadFile(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/Texts.csv"), 0);
  const std::filesystem::path src = std::filesystem::path(TARVIK_SOURCE_DATA_DIR).parent_path() / "src";
  auto readAll = [](const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  // Keys put together at run time or picked from tables, which no scan of the calls can see.
  std::set<std::string> keys = {
      "ConvAutoProfileError", "ConvAutoProfileErrorLowVoltage", "ConvAutoProfileErrorMediumVoltage",
      "ConvAutoProfileErrorHighVoltage", "LowVoltage", "MediumVoltage", "HighVoltage",
      // Remark labels of the inverter and module files.
      "Technology", "Protection", "Control", "Frame", "Structure", "Connections",
      // Special properties of the inverter report.
      "ArrayIsolationMon", "InternalDCSwitch", "InternalACSwitch", "OutputVoltDisconnect", "ENSProtection",
      // Twin sub-module layouts named in the cell count finding.
      "TwinHalfCells", "TwinHalfCells4", "TwinThirdCells5", "TwinThirdCells6",
      // Plot parameters of the module.
      "IncidentIrrad", "Temperature", "SerieRes", "ShuntRes"};
  // The keys of the calls of a function: the string literals standing at the top level of the arguments numbered
  // in argIndexes (0-based), which also takes both keys of a "cond ? "A" : "B"" argument. The name must not be the
  // end of a longer name; the arguments may run over several lines and end at the closing bracket (or at a ";", as
  // in the message table). A key is a C++ literal: "\t" stands for a tab character, which is part of the key as the
  // language file holds it.
  auto addCalls = [&keys](const std::string& text, const std::string& name, std::initializer_list<int> argIndexes) {
    const std::string open = name + "(";
    for (size_t p = text.find(open); p != std::string::npos; p = text.find(open, p + open.size())) {
      if (p > 0 && (std::isalnum(static_cast<unsigned char>(text[p - 1])) || text[p - 1] == '_')) continue;
      int depth = 0, arg = 0;
      for (size_t q = p + open.size(); q < text.size() && !(text[q] == ';' && depth == 0); ++q) {
        const char c = text[q];
        if (c == '\'' && !std::isalnum(static_cast<unsigned char>(text[q - 1]))) {
          q += text[q + 1] == '\\' ? 3 : 2;  // a character literal, which may be a quote or a bracket
        } else if (c == '"') {
          std::string key;
          for (++q; q < text.size() && text[q] != '"' && text[q] != '\n'; ++q) {
            if (text[q] == '\\' && q + 1 < text.size()) {
              ++q;
              key += text[q] == 't' ? '\t' : text[q];
            } else {
              key += text[q];
            }
          }
          if (q >= text.size() || text[q] != '"') break;
          if (depth == 0 && !key.empty() && std::find(argIndexes.begin(), argIndexes.end(), arg) != argIndexes.end())
            keys.insert(key);
        } else if (c == '(' || c == '{' || c == '[') {
          ++depth;
        } else if (c == ')' || c == '}' || c == ']') {
          if (depth-- == 0) break;
        } else if (c == ',' && depth == 0) {
          ++arg;
        }
      }
    }
  };
  // The lookups of the component sources: T itself and the local wrappers that pass a key on to it.
  auto addLookups = [&addCalls](const std::string& text) {
    addCalls(text, "T", {0});
    addCalls(text, "Cap", {0});           // converter report: the text with a capital
    addCalls(text, "LabelAbbr", {0, 1});  // module report: label and abbreviation
    addCalls(text, "RemarkPrefix", {0});  // inverter file: remark label
    addCalls(text, "fail", {1});          // incidence angle check: code and message key
  };
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src / "components")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".cpp") continue;
    const std::string text = readAll(entry.path());
    ASSERT_FALSE(text.empty()) << entry.path();
    addLookups(text);
    ++files;
  }
  EXPECT_GE(files, 20);
  // The messages of the inverter and converter codes, and of the generic codes the line reader raises.
  std::istringstream def(readAll(src / "util" / "core" / "error_messages.def"));
  const std::string rowStart = "TARVIK_ERROR_MESSAGE(";
  int rows = 0;
  for (std::string line; std::getline(def, line);) {
    if (line.rfind(rowStart, 0) != 0) continue;
    const std::string code = line.substr(rowStart.size(), line.find(',') - rowStart.size());
    const bool ours = (code.size() > 6 && code[0] == 'e' && (code.compare(2, 4, "CNV_") == 0 ||
                                                             code.compare(2, 4, "INV_") == 0)) ||
                      code == "efGEN_InvalidClipBLine" || code == "ewGEN_InvalidNumFormat";
    if (!ours) continue;
    ++rows;
    addCalls(line, "T", {0});
  }
  EXPECT_GE(rows, 40);
  EXPECT_TRUE(keys.contains("\tClipboardContents_notValidTable"));
  // Each wrapper is still seen: a key of each, and both keys of a choice between two.
  for (const char* key : {"MaximumEfficiency", "Vmin", "AModule", "PleaseChooseIAMmode", "PIn_DC", "PIn"})
    EXPECT_TRUE(keys.contains(key)) << key;
  std::vector<std::string> missing;
  for (const std::string& key : keys) {
    const auto found = texts.TextDictionary().find(key);
    if (found == texts.TextDictionary().end() || found->second.empty() || found->second[0].empty())
      missing.push_back(key);
  }
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

// ---- Demo files ----

TEST(GridInverterDemo, BundledDemoFilesRead) {
  const std::filesystem::path dir = std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Inverters";
  int n = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".OND") continue;
    TGridInverter inv;
    ASSERT_EQ(inv.ReadObjet(e.path().string()), 0) << e.path();
    EXPECT_GT(inv.Converter->PNomConv, 0.0) << e.path();
    EXPECT_TRUE(inv.GetBit(kInvBit50Hz) || inv.GetBit(kInvBit60Hz)) << e.path();
    EXPECT_TRUE(inv.VerifGInverter(0, 0).HasNoErrorOrWarning()) << e.path();
    // Written again and read back, the text is the same inverter and the same text.
    const std::string text = WriteText(inv);
    TGridInverter again;
    ASSERT_TRUE(ReadText(again, text).HasNoErrorOrWarning());
    again.NomF = inv.NomF;
    EXPECT_EQ(again.IsEqualInv(&inv, true), 0u) << e.path();
    EXPECT_EQ(WriteText(again), text) << e.path();
    ++n;
  }
  EXPECT_GE(n, 2);
}

// An input voltage no inverter has is refused by name: a minimum MPP voltage of -160 V let the array work at any
// voltage and gave a negative yearly energy to the grid, without a word. The demo inverter, one voltage changed.
TEST(GridInverterDemo, InputVoltagesNoInverterHasAreRefusedByName) {
  const test::TShippedTexts texts;
  std::string good;
  {
    std::ifstream in(std::filesystem::path(TARVIK_SOURCE_DATA_DIR) / "DataRO/Demo/Inverters/Generic_Grid_5kW.OND",
                     std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const struct {
    const char *Tag, *Value;
    bool Refused;
  } cases[] = {{"VMppMin", "-160", true}, {"VMppMin", "1e+308", true}, {"VMPPMax", "-1", true},
               {"VAbsMax", "6000", true},  {"VMppMin", "125", false}, {"VAbsMax", "1000", false}};
  for (const auto& c : cases) {
    std::string text = good;
    const size_t at = text.find(std::string(c.Tag) + "=");
    ASSERT_NE(at, std::string::npos) << c.Tag;
    text.replace(at, text.find_first_of("\r\n", at) - at, std::string(c.Tag) + "=" + c.Value);
    TGridInverter inv;
    const tErrorRec rec = ReadText(inv, text);
    const std::string what = std::string(c.Tag) + "=" + c.Value + ": " + rec.EMessage;
    EXPECT_EQ(rec.HasFatalError(), c.Refused) << what;
    if (c.Refused) {
      EXPECT_NE(rec.EMessage.find(std::string(c.Tag) + " read as " + c.Value), std::string::npos) << what;
      EXPECT_NE(rec.EMessage.find("outside its range [0, 5000]"), std::string::npos) << what;
    }
  }
}

}  // namespace
}  // namespace tarvik
