// Module lines of the component database: reading, writing back, pasted lines and the reader's special columns.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "base/objects/commercial.h"
#include "components/pv_module/iam.h"
#include "components/pv_module/pv_module.h"
#include "util/core/error_messages.h"
#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"
#include "util/files/clipboard_str.h"
#include "util/text/separated_fields.h"

namespace tarvik {
namespace {

// Tests the one-line CSV form of a PV module in both directions: text goes through GetFromString
// into a TPVModule, and SetToString turns it back. Inputs are either the bundled database lines or
// a synthetic base line in which single fields are replaced by number, so each test isolates one
// column's reading rule. Later tests fit the model to the bundled datasheets, then drive the
// clipboard check with a memory clipboard and a recording message box. Those two are installed as
// program-wide services, so they have to be removed again after each test.
std::vector<std::string> DatabaseModuleLines() {
  std::ifstream in(std::string(TARVIK_SOURCE_DATA_DIR) + "/DataRO/PVModuleDB.csv", std::ios::binary);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    // The stream is binary and getline removes only the line feed, so a CRLF file would otherwise
    // leave a carriage return in the last field.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Header and foreign lines are dropped. A file that cannot be opened simply gives an empty
    // list, which is why the callers assert on the size before looping.
    if (line.rfind("PV_", 0) == 0) lines.push_back(line);
  }
  return lines;
}

// A crystalline module line of our own; fields are replaced by number (1-based) in the tests.
const std::string kBaseLine =
    "PV_;Testing Co;TC-300;Testing_TC300.PAN;test data;2018;;300;0;3;;Si-poly;60;1;1000;25;32.5;9.23;39.8;9.75;"
    "0.05;-0.28;-0.36;2500;5.5;400;0.25;0.9;;;;;;;;1000;1000;3;-0.7;3.2;1722;1134;30;21.5;;;;;;;;;;;;;;"
    "test module;;";

// SetNthField takes the value before the field number, the reverse of this helper. The result is a
// new string, so calls can be nested to change several fields while the base line stays intact.
std::string WithField(const std::string& line, int n, const std::string& value) {
  return SetNthField(line, value, n, ';');
}

TEST(PVModuleDBLine, BundledDatabaseReadsAndWritesBackEqual) {
  const std::vector<std::string> lines = DatabaseModuleLines();
  ASSERT_GE(lines.size(), 5u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 60));
    TPVModule a;
    a.GetFromString(line);
    // The datasheet values are those of the line's columns.
    EXPECT_DOUBLE_EQ(a.PNom, std::stod(NthField(line, 8, ';')));
    EXPECT_EQ(a.NCelS, std::stoi(NthField(line, 13, ';')));
    EXPECT_DOUBLE_EQ(a.Vmp, std::stod(NthField(line, 17, ';')));
    EXPECT_DOUBLE_EQ(a.ISC, std::stod(NthField(line, 20, ';')));
    // %/°C in the line, mA/°C in the module: 0.05 % of Isc per degree.
    EXPECT_NEAR(a.MuISC, std::stod(NthField(line, 21, ';')) * a.ISC * 10.0, 1e-9);
    // Field 41 is in millimetres and the module stores metres: 1722 becomes 1.722.
    EXPECT_NEAR(a.Commercial->Hauteur, std::stod(NthField(line, 41, ';')) / 1000.0, 1e-12);

    // The written text is compared with a second writing, not with the database line, because
    // writing may round or reformat numbers. Once written, the text has to stay the same through
    // another read and write.
    const std::string written = a.SetToString();
    TPVModule b;
    b.GetFromString(written);
    EXPECT_EQ(b.SetToString(), written);
    EXPECT_EQ(b.Commercial->Manufacturer, a.Commercial->Manufacturer);
    EXPECT_EQ(b.Commercial->Model, a.Commercial->Model);
    EXPECT_EQ(b.NomF, a.NomF);
    EXPECT_EQ(b.Commercial->YearBeg, a.Commercial->YearBeg);
    EXPECT_EQ(b.Commercial->YearEnd, a.Commercial->YearEnd);
    EXPECT_EQ(b.Commercial->Comment, a.Commercial->Comment);
    EXPECT_EQ(b.Commercial->Remarks, a.Commercial->Remarks);
    EXPECT_EQ(b.Technol, a.Technol);
    EXPECT_EQ(b.NCelP, a.NCelP);
    // From here the numeric tolerances leave room for the digits lost when the first module was
    // written as text.
    EXPECT_NEAR(b.PNomTolLow, a.PNomTolLow, 0.05);
    EXPECT_NEAR(b.PNomTolUp, a.PNomTolUp, 0.05);
    EXPECT_NEAR(b.Imp, a.Imp, 5e-4);
    EXPECT_NEAR(b.Voc, a.Voc, 5e-3);
    EXPECT_NEAR(b.Commercial->Largeur, a.Commercial->Largeur, 5e-4);
    EXPECT_NEAR(b.BiFacialityFactor, a.BiFacialityFactor, 5e-4);
    EXPECT_EQ(b.isBiFacial(), a.isBiFacial());
    EXPECT_EQ(b.SubModLayout, a.SubModLayout);
    EXPECT_EQ(b.FrontSurface, a.FrontSurface);
    EXPECT_EQ(b.IsMaximModule(), a.IsMaximModule());
  }
}

// A temperature coefficient of -6 %/K sent the fit of the model's muGamma into a search on NaN values that never
// ended (a module line read for minutes). The line is read at once, and the coefficient it asks is an error of
// that line.
TEST(PVModuleDBLine, ImpossibleTemperatureCoefficientIsAnErrorOfTheLine) {
  TPVModule m;
  const tErrorRec r = m.GetFromString(WithField(kBaseLine, 23, "-6"));
  EXPECT_EQ(r.ErrCode, efPAN_muPmpp_Limits) << r.EMessage;
}

// Decimal commas can be told from separators only because the fields are split on semicolons.
TEST(PVModuleDBLine, PastedLineWithDecimalCommas) {
  std::string line = kBaseLine;
  line = WithField(line, 17, "32,5");
  line = WithField(line, 18, "9,23");
  line = WithField(line, 22, "-0,28");
  line = WithField(line, 44, "21,5");
  TPVModule m;
  const tErrorRec r = m.GetFromString(line);
  EXPECT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_DOUBLE_EQ(m.Vmp, 32.5);
  EXPECT_DOUBLE_EQ(m.Imp, 9.23);
  // Percent of Voc per degree becomes mV per degree: -0.28 / 100 x 39.8 V x 1000 = -111.44 mV/°C,
  // hence the factor 10.
  EXPECT_NEAR(m.muVocSpec, -0.28 * 39.8 * 10.0, 1e-9);  // mV/°C
  EXPECT_DOUBLE_EQ(m.Commercial->Weight, 21.5);
  EXPECT_EQ(m.fCSVCar, ';');
}

TEST(PVModuleDBLine, ToleranceAndLidSigns) {
  TPVModule m;
  // The line may give either sign, but the module keeps the lower tolerance negative and the LID
  // loss positive: 3 becomes -3 and -2 becomes 2.
  m.GetFromString(WithField(WithField(kBaseLine, 9, "3"), 11, "-2"));
  EXPECT_DOUBLE_EQ(m.PNomTolLow, -3.0);
  EXPECT_DOUBLE_EQ(m.LidLossF, 2.0);
  TPVModule e;
  e.GetFromString(WithField(kBaseLine, 9, ""));
  // An empty tolerance field means undefined, which must stay distinct from a tolerance of 0.
  EXPECT_TRUE(IsPVUndef(e.PNomTolLow));
  // The reader leaves the thread's settings as it found them.
  EXPECT_EQ(ThreadGlobalVars().NA_Val_Use, 0);
}

TEST(PVModuleDBLine, CellAreaAloneAndBifaciality) {
  TPVModule m;
  // An area alone does not determine a width and a height, so the cell sizes must remain
  // unspecified.
  m.GetFromString(WithField(kBaseLine, 48, "243"));
  EXPECT_NEAR(m.CellAreaSpec, 243.0, 1e-9);
  EXPECT_FALSE(m.isCellSizesSpec());
  EXPECT_TRUE(IsPVUndef(m.CellWidthSpec));

  // Factors of 1 and 0.01 are read as no bifaciality: the factor becomes 0 and the flag stays off.
  // Only 0.7 is kept as given.
  for (const auto& [text, factor, bifacial] :
       std::vector<std::tuple<std::string, double, bool>>{{"1", 0.0, false}, {"0.01", 0.0, false}, {"0.7", 0.7, true}}) {
    TPVModule b;
    b.GetFromString(WithField(kBaseLine, 50, text));
    EXPECT_DOUBLE_EQ(b.BiFacialityFactor, factor) << text;
    EXPECT_EQ(b.isBiFacial(), bifacial) << text;
  }
}

TEST(PVModuleDBLine, SubModuleLayoutByNumberOrName) {
  for (const std::string& text : {std::string("3"), std::string("TwinHalfCells")}) {
    TPVModule m;
    // Two cells in parallel go with the half-cell layout, since the module check reports an error
    // for twin half cells on a module with NCelP = 1.
    m.GetFromString(WithField(WithField(kBaseLine, 14, "2"), 54, text));
    EXPECT_EQ(m.SubModLayout, slTwinHalfCells) << text;
  }
  TPVModule cryst;
  cryst.GetFromString(kBaseLine);
  EXPECT_EQ(cryst.SubModLayout, slInLength);
  TPVModule odd;
  // An unknown layout name leaves the layout undefined and records a warning, unlike an empty
  // field, which gives the crystalline default tested just above.
  odd.GetFromString(WithField(kBaseLine, 54, "Zigzag"));
  EXPECT_EQ(odd.SubModLayout, slNotDef);
  EXPECT_TRUE(odd.ErrorList.Contains_Code(ewGEN_UnrecognizedVal));
}

TEST(PVModuleDBLine, FirstRemarkWithUnderscoreIsKeptVerbatim) {
  TPVModule m;
  m.GetFromString(WithField(kBaseLine, 55, "_anodised aluminium"));
  ASSERT_FALSE(m.Commercial->Remarks.empty());
  EXPECT_EQ(m.Commercial->Remarks[0], "anodised aluminium");
  // Bit 8 remembers that the remark was given verbatim; the underscore itself is no longer in the
  // stored text, yet it has to reappear on writing.
  EXPECT_NE(m.Commercial->Calcul & (1u << 8), 0u);
  EXPECT_EQ(NthField(m.SetToString(), 55, ';'), "_anodised aluminium");

  TPVModule f;
  f.GetFromString(WithField(kBaseLine, 55, "anodised aluminium"));
  EXPECT_EQ(f.Commercial->Remarks[0], "Frame: anodised aluminium");
  EXPECT_EQ(NthField(f.SetToString(), 55, ';'), "anodised aluminium");
}

TEST(PVModuleDBLine, OwnIncidenceAngleProfile) {
  // After the two X marks and 0.05 come nine pairs of angle and transmission factor. Points are
  // numbered from 1, so P(3) is the pair 50;0.99.
  std::string line = kBaseLine + ";X;X;0.05;0;1;30;1;50;0.99;60;0.97;70;0.9;75;0.85;80;0.7;85;0.4;90;0;";
  TPVModule m;
  m.GetFromString(line);
  ASSERT_TRUE(m.isIAMExtSpecified());
  ASSERT_TRUE(m.IAM && m.IAM->UsesProfile());
  EXPECT_EQ(m.IAM->IAMProfile->NPtsEff, 9);
  EXPECT_DOUBLE_EQ(m.IAM->IAMProfile->P(3).X, 50.0);
  EXPECT_DOUBLE_EQ(m.IAM->IAMProfile->P(3).Y, 0.99);
  TPVModule b;
  b.GetFromString(m.SetToString());
  ASSERT_TRUE(b.isIAMExtSpecified());
  for (int k = 1; k <= 9; ++k) {
    EXPECT_DOUBLE_EQ(b.IAM->IAMProfile->P(k).X, m.IAM->IAMProfile->P(k).X);
    EXPECT_DOUBLE_EQ(b.IAM->IAMProfile->P(k).Y, m.IAM->IAMProfile->P(k).Y);
  }

  TPVModule ashrae;
  // With the second mark empty there is no profile, and the number that follows is taken as the
  // single ASHRAE parameter.
  ashrae.GetFromString(kBaseLine + ";X;;0.04;");
  EXPECT_TRUE(ashrae.isIAMExtSpecified());
  EXPECT_FALSE(ashrae.IAM->UsesProfile());
  EXPECT_DOUBLE_EQ(ashrae.IAM->B0_IAM, 0.04);
}

TEST(PVModuleDBLine, ReadingFailures) {
  TPVModule notModule;
  EXPECT_EQ(notModule.GetFromString("XX_;a;b;c;d;;;300;").ErrCode, efGEN_InvalidClipBLine);

  TPVModule badPNom;
  const tErrorRec r = badPNom.GetFromString(WithField(kBaseLine, 8, "3x0"));
  // The returned code is that of the module check, as the unreadable power leaves no usable PNom;
  // the format error that caused it is found in ErrorList.
  EXPECT_EQ(r.ErrCode, efPAN_Pnom_Null);
  EXPECT_TRUE(badPNom.ErrorList.Contains_Code(efGEN_InvalidNumFormat));

  TPVModule badTol;
  // An unreadable upper tolerance is only a warning, because the model can be fitted without it.
  const tErrorRec w = badTol.GetFromString(WithField(kBaseLine, 10, "abc"));
  EXPECT_EQ(w.ErrCode, ewGEN_InvalidNumFormat);
  EXPECT_TRUE(badTol.IsValidModel());
}

// Every bundled module is a usable datasheet: its series resistance is kept as given (below the largest the
// datasheet point admits) and the fitted model gives back the nameplate power, Voc and Isc.
TEST(PVModuleDBLine, BundledModulesFitTheirDatasheet) {
  const std::vector<std::string> lines = DatabaseModuleLines();
  ASSERT_GE(lines.size(), 5u);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line.substr(0, 60));
    TPVModule m;
    const tErrorRec r = m.GetFromString(line);
    EXPECT_FALSE(r.HasErrorOrWarning()) << r.EMessage;
    ASSERT_TRUE(m.IsValidModel());
    EXPECT_FALSE(m.ErrorList.Contains_Code(ewPAN_RserieGTRsMax));
    const double rsLine = std::stod(NthField(line, 27, ';'));
    EXPECT_NEAR(m.Rserie, rsLine, 1e-9);
    EXPECT_GT(m.RSMax, m.Rserie);
    // Cells: a crystalline cell gives 0.6 to 0.75 V at open circuit.
    if (m.IsCrystalline()) {
      EXPECT_GT(m.Voc / m.NCelS, 0.6);
      EXPECT_LT(m.Voc / m.NCelS, 0.75);
    }
    EXPECT_NEAR(m.Vmp * m.Imp, m.PNom, 0.01 * m.PNom);
    EXPECT_NEAR(m.PMaxPV(1000, 25, 1, 1e-5), m.PNom, 0.01 * m.PNom);
    // Zero current gives the open-circuit voltage; on the next line, zero voltage gives the
    // short-circuit current.
    EXPECT_NEAR(m.CaractV(1000, 25, 0, 1, 1e-5), m.Voc, 0.002 * m.Voc);
    EXPECT_NEAR(m.CaractI(1000, 25, 0, 1, 1e-6), m.ISC, 0.002 * m.ISC);
    // The model's Voc coefficient stays negative, as for every real module.
    EXPECT_LT(m.GetmuVoc_mV(1000, 25), 0);
  }
}

// Stands in for the dialog: it stores each text and caption at the same index and answers OK at
// once, so the code under test never waits for a user.
class TBoxRecorder : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t) override {
    Texts.push_back(text);
    Captions.push_back(caption);
    return kIdOK;
  }
  std::vector<std::string> Texts, Captions;
};

class PVModuleClipboardCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClipboard(&clip);
    SetUiBridge(&boxes);
    savedContext = RuntimeEnv().RunContext;
    RuntimeEnv().RunContext = rcGUI;
  }
  // The fixture's members are destroyed after this, so the global pointers to them must be cleared
  // here, and the run context restored for the tests that follow.
  void TearDown() override {
    RuntimeEnv().RunContext = savedContext;
    SetUiBridge(nullptr);
    SetClipboard(nullptr);
  }
  TMemoryClipboard clip;
  TBoxRecorder boxes;
  TRunContext savedContext = rcCommandLine;
};

TEST_F(PVModuleClipboardCheck, EachPastedLineIsCheckedAndReported) {
  // A nameplate power of 0 plants one error, so of the two pasted lines exactly one must be
  // reported.
  const std::string bad = WithField(WithField(kBaseLine, 3, "TC-BAD"), 8, "0");
  const std::vector<std::string> good = DatabaseModuleLines();
  ASSERT_FALSE(good.empty());
  clip.SetText(good[0] + "\r\n" + bad + "\r\n");
  TPVModule m;
  m.CheckModulesFromClibB();
  ASSERT_EQ(boxes.Texts.size(), 1u);
  EXPECT_EQ(boxes.Captions[0], "PV modules check");
  EXPECT_EQ(boxes.Texts[0].rfind("2 modules analyzed, 1 errors or infos found.", 0), 0u) << boxes.Texts[0];
  EXPECT_NE(boxes.Texts[0].find("You can get the results in the clipboard or the Logs"), std::string::npos);
  // The report is on the clipboard: the summary, then one line per module with a finding.
  const std::string report = clip.Text();
  // Only the box's first line, up to the carriage return, is expected at the start of the report.
  EXPECT_EQ(report.rfind(boxes.Texts[0].substr(0, boxes.Texts[0].find('\r')), 0), 0u) << report;
  EXPECT_NE(report.find("Testing Co; TC-BAD;"), std::string::npos) << report;
}

TEST_F(PVModuleClipboardCheck, ShortOrForeignTextIsRefused) {
  // The first text has the right tag but no fields; the second has all the fields behind a foreign
  // tag.
  for (const std::string& text : {std::string("PV_") + std::string(96, 'x'), "XX_" + kBaseLine}) {
    // The recorder is shared by both passes, so the count of 1 below needs an empty list.
    boxes.Texts.clear();
    clip.SetText(text);
    TPVModule m;
    m.CheckModulesFromClibB();
    ASSERT_EQ(boxes.Texts.size(), 1u);
    EXPECT_EQ(boxes.Texts[0], GetErrorMessage(efGEN_InvalidClipBLine, {}, "PV_"));
    EXPECT_EQ(clip.Text(), "");  // read and emptied, no report
  }
}

}  // namespace
}  // namespace tarvik
