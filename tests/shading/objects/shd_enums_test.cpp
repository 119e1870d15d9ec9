/*
 * Pins the text and number forms of the shading enums to literal values. Three kinds of text are
 * covered: the full value name, the code without its two-letter prefix, and the bracketed list
 * made from a mode's bits. The last test maps numeric shape codes to the enum.
 */
#include "shading/objects/shd_enums.h"

#include <gtest/gtest.h>

namespace tarvik {
namespace {

TEST(ShdEnums, ValueNamesAndCodesAsStored) {
  // Exact letters and case: files hold these names.
  EXPECT_EQ(EnumName(oeTriangularprism), "oeTriangularprism");
  EXPECT_EQ(EnumName(oeFour_sided_Roof), "oeFour_sided_Roof");
  EXPECT_EQ(EnumName(osSketchupDAE), "osSketchupDAE");
  EXPECT_EQ(EnumName(tViewMode::vmRealist), "vmRealist");
  // Plain numbers on purpose: a value that shifts, say through an enumerator inserted ahead of it,
  // fails here.
  EXPECT_EQ(int(oeElectricPylon), 27);
  EXPECT_EQ(int(oeLast), 28);
  EXPECT_EQ(int(foLinFailed), 8);
  EXPECT_EQ(int(osLast), 9);
  struct Case {
    std::string_view code;
    tObjetElemType value;
  };
  // Case is ignored, but the prefix is not accepted: "house" is found, "oeHouse" is not. Unknown
  // and empty codes both give oeNone.
  for (const auto& c : {Case{"House", oeHouse}, Case{"house", oeHouse}, Case{"Triangularprism", oeTriangularprism},
                        Case{"Four_sided_Roof", oeFour_sided_Roof}, Case{"oeHouse", oeNone}, Case{"", oeNone},
                        Case{"Last", oeLast}, Case{"Igloo", oeNone}}) {
    EXPECT_EQ(StrToObjetElemType(c.code), c.value) << c.code;
  }
  EXPECT_EQ(ObjetElemTypeToStr(oeNone), "");
  EXPECT_EQ(ObjetElemTypeToStr(oeLast), "Last");
  EXPECT_EQ(ObjetElemTypeToStr(oePrism_Chimney), "Prism_Chimney");
  // The end marker has a code, "Last", but no display name.
  EXPECT_EQ(ObjetElemTypeName(oeLast), "");
  EXPECT_EQ(ObjetElemTypeName(oeNone), "");
  EXPECT_FALSE(ObjetElemTypeName(oeTree).empty());
  EXPECT_EQ(FOCalculToStr(foNone), "");
  EXPECT_EQ(FOCalculToStr(foThinObject), "ThinObject");
  EXPECT_EQ(StrToFOCalcul("modules"), foModules);
  EXPECT_EQ(StrToFOCalcul("foModules"), foNone);
}

TEST(ShdEnums, ShadingsModeText) {
  struct Case {
    TShadingsMode mode;
    const char* text;
  };
  // foNone adds no name, so its bit alone reads like an empty mode. The names come in a fixed
  // order, with ThinObject ahead of LinFailed.
  const Case cases[] = {
      {0, "[]"},
      {ShadingsModeBit(foNone), "[]"},
      {ShadingsModeBit(foLinear), "[Linear]"},
      {TShadingsMode(ShadingsModeBit(foLinear) | ShadingsModeBit(foModules)), "[Linear, Modules]"},
      {TShadingsMode(ShadingsModeBit(foLinFailed) | ShadingsModeBit(foThinObject)), "[ThinObject, LinFailed]"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShadingsModeToStr(c.mode), c.text) << c.mode;
}

TEST(ShdEnums, OldShapeCodes) {
  struct Case {
    int code;
    tObjetElemType value;
  };
  // Gaps between the known codes (8, 10, 17, 19) and values outside them (0, 26, -3) give oeNone.
  const Case cases[] = {{1, oeTriangle},          {7, oePseudoCircleSector}, {11, oeParallelepipede},
                        {13, oeHexagonalPrism},   {16, oeTriangularprism},   {20, oeHouse},
                        {21, oeTree},             {25, oePrism_Chimney},     {0, oeNone},
                        {8, oeNone},              {10, oeNone},              {17, oeNone},
                        {19, oeNone},             {26, oeNone},              {-3, oeNone}};
  for (const auto& c : cases) EXPECT_EQ(ObjetElemTypeFromOldCode(c.code), c.value) << c.code;
}

}  // namespace
}  // namespace tarvik
