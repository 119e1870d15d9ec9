// Battery lines pasted from a spreadsheet: each line is read and checked, the faulty ones reported; a text that
// holds no battery lines is refused and left where it was.
#include <string>

#include <gtest/gtest.h>

#include "components/storage/battery.h"
#include "util/core/global_vars.h"
#include "util/files/clipboard_str.h"

namespace tarvik {
namespace {

std::string GoodLine() {
  TBattery b;
  b.BattTechnol = btPb_Sealed_AGM;
  b.SetDefaultParameters(0);
  b.Category = bcBatteryModule;
  b.NCellSerie = 6;
  b.Commercial->Manufacturer = "Generic";
  b.Commercial->Model = "AGM 100";
  b.Commercial->Weight = 30;
  b.NomF = "Generic_AGM100.BTR";
  return b.SetToString();
}

TEST(BatteryClipboard, EachLineIsCheckedAndTheFaultyReported) {
  ThreadGlobalVars().CSVCar = ';';
  std::string faulty = GoodLine();
  faulty.replace(faulty.find("AGM 100"), 7, "No weight");
  const size_t w = faulty.rfind(";30.0;");
  ASSERT_NE(w, std::string::npos) << faulty;
  faulty.replace(w, 6, ";;");
  const std::string text = CheckBatteriesFromText(GoodLine() + "\r\n" + faulty + "\r\n", ';');
  EXPECT_EQ(text.rfind("2 batteries analyzed, 1 errors or infos found.\r\n\n", 0), 0u) << text;
  EXPECT_NE(text.find("Generic; No weight;"), std::string::npos) << text;
  EXPECT_EQ(text.find("AGM 100"), std::string::npos) << text;
}

TEST(BatteryClipboard, ARefusedTextStaysInTheClipboard) {
  const std::string pasted = "BTR_;too short to be a battery";
  if (Clipboard().SetText(pasted) != TClipboardAccess::Done) GTEST_SKIP() << "no clipboard here";
  TBattery dialog;
  EXPECT_EQ(dialog.CheckBatteriesFromClibB(), "");
  std::string left;
  ASSERT_EQ(Clipboard().GetText(left), TClipboardAccess::Done);
  EXPECT_EQ(left, pasted);
}

}  // namespace
}  // namespace tarvik
