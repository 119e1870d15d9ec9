// What the circuit window computes without a window, against figures worked by hand: the geometry of a row's drawing
// (right to left from the parent's bus, halves rounded to even), the stacked copies of a group, the wire pens, the
// cable length label, the enabling of the cable's controls, the camera and the zoom limits, the texts with units.
#include <gtest/gtest.h>

#include <string>

#include "project/circuit/circuit_node.h"
#include "project/circuit/wire.h"
#include "ui/gridsystem/circuit_form_rules.h"
#include "ui_test_app.h"

namespace tarvik::ui {
namespace {

using K = TCircuitRowKind;

TEST(CircuitFormRules, RowGeometryRunsRightToLeftFromTheParentsBus) {
  // Root, h 24, right edge 600: diameter 14.4; right Round(600 - 2.88) = 597; left Round(582.6) = 583; bus 571.
  const TCircuitRowGeometry root = CircuitRootGeometry(24, 600);
  EXPECT_EQ(root.RightSymbol, 597);
  EXPECT_EQ(root.RightOutputWire, 597);
  EXPECT_EQ(root.LeftSymbol, 583);
  EXPECT_EQ(root.LeftInputWire, 571);
  EXPECT_EQ(root.Mid, 12);
  const struct {
    const char* what;
    K kind;
    int h, parentBus;
    int rightSymbol, leftSymbol, leftBus, top;
  } cases[] = {
      // 571 - 54 = 517; side 25.2: Round(491.8) = 492; 492 - 18 = 474; top Round(10.8 / 2) = 5.
      {"inverter under the root", K::rkInverter, 36, 571, 517, 492, 474, 5},
      // 400 - 36 = 364; width 72: 292; 280; height 15.6: top Round(4.2) = 4.
      {"string", K::rkString, 24, 400, 364, 292, 280, 4},
      // h 25: Round(100 - 37.5) = Round(62.5) = 62 (to even); side 20: 42; Round(29.5) = 30 (to even).
      {"halves to even", K::rkTransformer, 25, 100, 62, 42, 30, 2},
      // An unknown node: a circle of 0.9 h = 21.6: Round(242.4) = 242; 230; top Round(1.2) = 1.
      {"unrecognised", K::rkUnrecognized, 24, 300, 264, 242, 230, 1},
  };
  for (const auto& c : cases) {
    const TCircuitRowGeometry g = CircuitRowGeometry(c.kind, c.h, c.parentBus);
    EXPECT_EQ(g.RightOutputWire, c.parentBus) << c.what;
    EXPECT_EQ(g.RightSymbol, c.rightSymbol) << c.what;
    EXPECT_EQ(g.LeftSymbol, c.leftSymbol) << c.what;
    EXPECT_EQ(g.LeftInputWire, c.leftBus) << c.what;
    EXPECT_EQ(g.Top, c.top) << c.what;
  }
}

TEST(CircuitFormRules, GroupsDrawUpToThreeCopies) {
  const struct {
    K kind;
    int n, copies, leftAfter, frontTop;
  } cases[] = {
      {K::rkInverter, 1, 1, 100, 10},  {K::rkInverter, 2, 2, 96, 10}, {K::rkInverter, 5, 3, 92, 10},
      {K::rkMPPT, 4, 1, 100, 10},      {K::rkString, 1, 1, 100, 6},   {K::rkString, 5, 3, 100, 6},
      {K::rkCombinerBox, 1, 1, 100, 10}, {K::rkCombinerBox, 3, 3, 94, 10}, {K::rkTransformer, 3, 3, 92, 10},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CircuitSymbolCopies(c.kind, c.n), c.copies) << int(c.kind) << " x " << c.n;
    EXPECT_EQ(CircuitLeftSymbolAfterDraw(c.kind, c.n, 100), c.leftAfter) << int(c.kind) << " x " << c.n;
    EXPECT_EQ(CircuitCopyTop(c.kind, 10, 0), c.frontTop) << int(c.kind);
  }
  EXPECT_EQ(CircuitCopyTop(K::rkCombinerBox, 10, 2), 16);
  EXPECT_EQ(CircuitRowHeight(K::rkInverter), 36);
  EXPECT_EQ(CircuitRowHeight(K::rkString), 24);
  EXPECT_EQ(CircuitRowTextColor(K::rkMPPT), (TRgb{255, 140, 0}));
}

TEST(CircuitFormRules, WirePensAndCableLabel) {
  EXPECT_EQ(CircuitWirePen(TCurrent::cuNone, false, true), (TCircuitWirePen{{128, 0, 0}, 1, false}));
  EXPECT_EQ(CircuitWirePen(TCurrent::cuAC, true, true), (TCircuitWirePen{{255, 0, 0}, 2, false}));
  EXPECT_EQ(CircuitWirePen(TCurrent::cuDC, false, false), (TCircuitWirePen{{0, 0, 255}, 1, true}));
  // Round((h - 2) / 2 - 4) within 6..10.
  EXPECT_EQ(CircuitCableLabelFontSize(24), 7);
  EXPECT_EQ(CircuitCableLabelFontSize(36), 10);
  EXPECT_EQ(CircuitCableLabelFontSize(10), 6);
  TCable cable;
  EXPECT_EQ(CircuitCableLengthText(cable), "");  // no length
  cable.SetLength(12.4);
  EXPECT_EQ(CircuitCableLengthText(cable), "12 m");
  cable.SetResistance(0.05);
  EXPECT_EQ(CircuitCableLengthText(cable), "");  // told by its resistance
}

TEST(CircuitFormRules, CableControlsFollowWhatTheCableIsToldBy) {
  TCable standard;
  standard.SetLength(10);
  TCable custom = standard;
  custom.SetResistance(0.1);
  TCable awg = standard;
  awg.SetWireType(TWire(wmCopper, scsAWG_0000));
  TCable section = standard;
  TWire w;
  w.SetCrossSection(7);
  section.SetWireType(w);
  TCable perLength = standard;
  TWire pl;
  pl.SetResPerLength(2);
  perLength.SetWireType(pl);
  const struct {
    const char* what;
    const TCable& cable;
    bool length, lists, sectionEdit, sectionLabel, perLengthEdit, resistanceEdit;
  } cases[] = {
      {"standard wire", standard, true, true, false, false, false, false},
      {"custom resistance", custom, false, false, false, false, false, true},
      {"AWG size", awg, true, true, false, true, false, false},
      {"custom section", section, true, true, true, false, false, false},
      {"resistance per length", perLength, true, false, false, false, true, false},
  };
  for (const auto& c : cases) {
    const TCableControls cc = CableControls(c.cable);
    EXPECT_EQ(cc.LengthEnabled, c.length) << c.what;
    EXPECT_EQ(cc.StdCrossEnabled, c.lists) << c.what;
    EXPECT_EQ(cc.CrossSectionEditVisible, c.sectionEdit) << c.what;
    EXPECT_EQ(cc.CrossSectionLabelVisible, c.sectionLabel) << c.what;
    EXPECT_EQ(cc.CrossSectionUnitVisible, c.sectionEdit || c.sectionLabel) << c.what;
    EXPECT_EQ(cc.ResPerLengthEditVisible, c.perLengthEdit) << c.what;
    EXPECT_EQ(cc.ResPerLengthLabelVisible, !c.perLengthEdit) << c.what;
    EXPECT_EQ(cc.ResistanceEditVisible, c.resistanceEdit) << c.what;
    EXPECT_EQ(cc.ResistanceLabelVisible, !c.resistanceEdit) << c.what;
  }
  const std::vector<TCrossSectionEntry> list = CrossSectionEntries();
  ASSERT_GT(list.size(), 4u);
  EXPECT_EQ(list[0].Value, scsCustom);
  EXPECT_TRUE(list[1].Heading);
  EXPECT_EQ(list[3].Text, "1.5 mm²");
  bool awgHeading = false;
  for (size_t i = 0; i + 1 < list.size(); ++i)
    if (list[i].Heading && list[i].Text == "AWG") {
      awgHeading = true;
      EXPECT_EQ(list[i + 1].Text, "0000 AWG");
    }
  EXPECT_TRUE(awgHeading);
}

TEST(CircuitFormRules, CameraAndZoom) {
  // The scroll bars run from -100 to 100: the middle looks at the sheet's centre, the ends 50 mm either side; down
  // the sheet the move grows with the zoom (z / 15).
  EXPECT_DOUBLE_EQ(DiagramCameraX(0, 105), 105);
  EXPECT_DOUBLE_EQ(DiagramCameraX(100, 105), 155);
  EXPECT_DOUBLE_EQ(DiagramCameraX(-100, 105), 55);
  EXPECT_DOUBLE_EQ(DiagramCameraY(0, 17, 148.5), 148.5);
  EXPECT_DOUBLE_EQ(DiagramCameraY(100, 30, 148.5), 48.5);
  EXPECT_TRUE(DiagramZoomInEnabled(99));
  EXPECT_FALSE(DiagramZoomInEnabled(100));
  EXPECT_FALSE(DiagramZoomOutEnabled(10));
  EXPECT_TRUE(DiagramZoomOutEnabled(11));
  EXPECT_EQ(DiagramWheelZoom(100, 120), 100);
  EXPECT_EQ(DiagramWheelZoom(10, -120), 10);
  EXPECT_EQ(DiagramWheelZoom(50, -120), 49);
  EXPECT_EQ(DiagramWheelZoom(50, 120), 51);
  // At the start zoom an A4 portrait sheet fits a view of 600 x 594: 594 / 297 = 2 pixels per mm; twice the zoom,
  // twice the size.
  EXPECT_DOUBLE_EQ(DiagramPixelsPerMm(17, 600, 594, 210, 297), 2);
  EXPECT_DOUBLE_EQ(DiagramPixelsPerMm(34, 600, 594, 210, 297), 4);
}

TEST(CircuitFormRules, RowTexts) {
  tarvik_testing::EnsureUiApp();  // the program's texts
  EXPECT_EQ(CircuitStringsText(1), "1 String");
  EXPECT_EQ(CircuitStringsText(12), "12 strings");
  TMPPTNode one(1), four(4);
  EXPECT_EQ(CircuitRowModelText(&one, nullptr), "1 MPPT input");
  EXPECT_EQ(CircuitRowModelText(&four, nullptr), "4 MPPT inputs");
  TInjectionPointNode ip;
  EXPECT_EQ(CircuitRowModelText(&ip, nullptr), "");
  EXPECT_EQ(CircuitRowSubArrayText(&ip), "");
  EXPECT_EQ(CircuitRowKind(nullptr), K::rkUnrecognized);
  TEmptyNode empty;
  EXPECT_EQ(CircuitRowKind(&empty), K::rkUnrecognized);
}

}  // namespace
}  // namespace tarvik::ui
