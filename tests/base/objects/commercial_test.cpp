/*
 * Checks the commercial data of a component in its framed block, in the columns of a database line
 * and in its display texts, along with comparison and header validation. For database lines the
 * parent object holds shared state: the file name, the separator, the years and the current
 * column. The header, remarks and sizes readers are therefore called in that order on the same
 * line, each going on where the previous one stopped.
 */
#include "base/objects/commercial.h"

#include <gtest/gtest.h>

#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"

namespace tarvik {
namespace {

std::string WriteText(TObjPV& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->TakeText();
}

// Gives a baseline in which Comment stays unset. Two objects filled here compare equal, so a test
// can change one field and attribute the whole difference to it.
void Fill(TCommercial& c) {
  c.Manufacturer = "Helios";
  c.Model = "HX-300";
  c.DataSource = "Manufacturer 2019";
  c.YearBeg = "2018";
  c.YearEnd = "2022";
  c.Largeur = 1.002;
  c.Hauteur = 1.685;
  c.Profondeur = 0.035;
  c.Weight = 18.5;
  c.Remarks = {"Frame: black", "Glass: AR", "Cells: 120 half"};
  c.NomMonComm = "EUR";
}

TEST(Commercial, EmbeddedRoundTrip) {
  SetRuntimeVersion(TVersion(7, 4, 12));
  TCommercial c;
  Fill(c);
  c.VarName = "Commercial";
  c.NSPIndent = 2;
  c.TagOptions = 0x19000;  // no "Version", "ParObj1", "ParObj2"
  const std::string text = WriteText(c);
  EXPECT_EQ(text.rfind("  PVObject_Commercial=pvCommercial\r\n", 0), 0u);
  EXPECT_EQ(text.find("Version"), std::string::npos);
  EXPECT_EQ(text.find("ParObj"), std::string::npos);
  EXPECT_NE(text.find("    Manufacturer=Helios\r\n"), std::string::npos);
  EXPECT_NE(text.find("  End of PVObject pvCommercial\r\n"), std::string::npos);

  TCommercial back;
  back.NSPIndent = 2;
  auto s = TDOSStr::FromString(text);
  tErrorRec rec = back.Read(*s);
  // Only a fatal error stops the test; a lesser message from Read is tolerated.
  ASSERT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(back.isEqual(c, true), 0u);
  EXPECT_EQ(back.IsEqual(c), 0u);
  EXPECT_EQ(back.Remarks, c.Remarks);
  EXPECT_EQ(back.VarName, "Commercial");
}

TEST(Commercial, DifferenceBits) {
  TCommercial a;
  Fill(a);
  struct Case {
    void (*change)(TCommercial&);
    uint32_t bits;
  } cases[] = {
      {[](TCommercial& c) { c.Model = "HX-310"; }, 1u << 0},
      {[](TCommercial& c) { c.Comment = "other"; }, 1u << 1},
      {[](TCommercial& c) { c.DataSource = "Test lab"; }, 1u << 2},
      {[](TCommercial& c) { c.YearEnd = "2023"; }, 1u << 3},
      {[](TCommercial& c) { c.Remarks.pop_back(); }, 1u << 4},
      {[](TCommercial& c) { c.Profondeur = 0.04; }, 1u << 5},
      {[](TCommercial& c) { c.Weight = 19.0; }, 1u << 6},
      {[](TCommercial& c) { c.NomMonComm = "CHF"; }, 1u << 7},
  };
  for (const Case& k : cases) {
    TCommercial b;
    Fill(b);
    k.change(b);
    EXPECT_EQ(b.isEqual(a, true), k.bits);
    // Without the full comparison only the low four bits can be reported. Removing a remark gives
    // 16 in full, but 16 & 0x0F = 0, so the objects then count as equal.
    EXPECT_EQ(b.isEqual(a, false), k.bits & 0x0Fu);
  }
}

TEST(Commercial, DatabaseLineColumns) {
  TObjPV module(pvModule);
  TCommercial c(&module);
  const std::string line =
      "PV_1;Helios ; HX-300;Helios_HX300.PAN;Manufacturer 2019;2018;2022;Frame: black;Glass: AR;"
      "\"Cells\";My comment;Fourth;Fifth;1685;1002;35;18.5;";
  ASSERT_TRUE(c.GetHeaderFromString(line).IsEmpty());
  EXPECT_EQ(c.Manufacturer, "Helios");
  EXPECT_EQ(c.Model, "HX-300");
  EXPECT_EQ(module.NomF, "Helios_HX300.PAN");
  EXPECT_EQ(c.DataSource, "Manufacturer 2019");
  // The parent's comment is rebuilt from manufacturer, model and data source, joined by tabs.
  EXPECT_EQ(module.Comment, "Helios\tHX-300\tManufacturer 2019");
  EXPECT_EQ(module.fCSVCar, ';');
  // The years stay text in the component; this call puts them as integers into the parent.
  c.SetYears();
  EXPECT_EQ(module.ParObj1, 2018);
  EXPECT_EQ(module.ParObj2, 2022);
  ASSERT_TRUE(c.GetRemarksFromString(line).IsEmpty());
  // The fourth column of this group is the comment and not a remark, so "Fourth" directly follows
  // "Cells", which has also lost its quotes.
  EXPECT_EQ(c.Remarks, (std::vector<std::string>{"Frame: black", "Glass: AR", "Cells", "Fourth", "Fifth"}));
  EXPECT_EQ(c.Comment, "My comment");
  ASSERT_TRUE(c.GetSizesFromString(line).IsEmpty());
  // The line gives height, width and depth in millimetres and the fields hold metres: 1685 becomes
  // 1.685. The weight is taken unscaled.
  EXPECT_DOUBLE_EQ(c.Hauteur, 1.685);
  EXPECT_DOUBLE_EQ(c.Largeur, 1.002);
  EXPECT_DOUBLE_EQ(c.Profondeur, 0.035);
  EXPECT_DOUBLE_EQ(c.Weight, 18.5);

  EXPECT_EQ(c.SetHeaderToString(), "PV_;Helios;HX-300;Helios_HX300.PAN;Manufacturer 2019;2018;2022;");
  // Writing is not the exact reverse of reading: "Frame: black" goes out as "black", without its
  // label, while "Cells" has no colon and stays whole. The comment returns to its fourth place.
  EXPECT_EQ(c.SetRemarksToString(), "black;AR;Cells;My comment;Fourth;Fifth;");
  EXPECT_EQ(c.SetSizesToString(), "1685;1002;35;18.5;");

  // A line of another kind, and a size that is no number.
  TCommercial d(&module);
  EXPECT_EQ(d.GetHeaderFromString("INV_x;a;b;c;d;e;f;").ErrCode, efGEN_InvalidClipBLine);
  EXPECT_TRUE(d.GetHeaderFromString("aaaa;a;b;c;d;e;f;").IsEmpty());
  // The column position belongs to the parent and has moved on with the earlier reads, so it is
  // reset to make "1685" the first size and "wide" the second.
  module.fPosC = 0;
  EXPECT_EQ(d.GetSizesFromString("1685;wide;35;18;").ErrCode, ewGEN_InvalidNumFormat);
}

// The remarks of a database line given as one column, each remark closed by "#".
TEST(Commercial, RemarksAsOneColumn) {
  const struct {
    std::string Column;
    std::vector<std::string> Remarks;
  } cases[] = {
      {"Frame: black#Glass: AR#", {"Frame: black", "Glass: AR"}},
      {" Frame # # Glass", {"Frame", "Glass"}},  // trimmed, empty ones dropped, the last needs no "#"
      {"\"Cells, 60\"", {"Cells, 60"}},          // a single remark loses its quotes
      {"", {}},
  };
  for (const auto& c : cases) {
    TCommercial r;
    // The list starts non-empty so that every case, the empty column included, shows that the call
    // replaces the old remarks and does not append to them.
    r.Remarks = {"former"};
    r.SetRemarksFromString(c.Column, '#');
    EXPECT_EQ(r.Remarks, c.Remarks) << c.Column;
  }
  TCommercial r;
  r.Remarks = {"Frame: black", "Glass: AR"};
  EXPECT_EQ(r.AddRemarksToString(), "Frame: black#Glass: AR#");
  TCommercial back;
  // No separator is passed here, so the default one must match the "#" that AddRemarksToString
  // writes.
  back.SetRemarksFromString(r.AddRemarksToString());
  EXPECT_EQ(back.Remarks, r.Remarks);
}

TEST(Commercial, ChecksAndTexts) {
  TObjPV module(pvModule);
  TCommercial c(&module);
  // One error is reported at a time, in the order model, manufacturer, file name; each step below
  // fills in one item to reach the next check.
  EXPECT_EQ(c.VerifHeader().ErrCode, efCOM_DefineModel);
  c.Model = "HX";
  EXPECT_EQ(c.VerifHeader().ErrCode, efCOM_DefineManufacturer);
  c.Manufacturer = "Helios";
  EXPECT_EQ(c.VerifHeader().ErrCode, efCOM_DefineFileName);
  module.NomF = "Helios.OND";
  // For a pvModule parent a name with the wrong extension gets the same code as an empty one. The
  // accepted "Helios.pan" shows that lower case will do.
  EXPECT_EQ(c.VerifHeader().ErrCode, efCOM_DefineFileName);
  module.NomF = "Helios.pan";
  EXPECT_TRUE(c.VerifHeader().IsEmpty());

  EXPECT_EQ(c.Manuf_Model(), "Helios, HX");
  c.Model.clear();
  EXPECT_EQ(c.Manuf_Model(), "Helios");
}

// The availability text, with the texts unloaded (keys stand for their wording): a component whose last year is
// past is marked old; one still available, or with no last year, is not.
TEST(Commercial, AvailabilityMarksAPastComponentOld) {
  struct Case {
    const char* beg;
    const char* end;
    const char* text;
  };
  // The end years lie far from the present on either side, so the outcome does not hinge on the
  // day the test runs.
  const Case cases[] = {
      {"", "", ""},
      {"2001", "", "ProdSince 2001"},
      {"", "2999", "AvailableUntil 2999"},
      {"2001", "2999", "ProdFrom 2001 To 2999"},
      {"", "1999", "OldComponent: AvailableUntil 1999"},
      {"1990", "1999", "OldComponent: ProdFrom 1990 To 1999"},
  };
  for (const Case& k : cases) {
    TCommercial c;
    c.YearBeg = k.beg;
    c.YearEnd = k.end;
    EXPECT_EQ(c.AvailabilityStr(), k.text) << k.beg << "-" << k.end;
  }
}

}  // namespace
}  // namespace tarvik
