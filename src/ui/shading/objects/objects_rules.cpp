/*
 * Describes the elementary shapes to their dialog: the rows of parameters for each kind, the lines
 * of the kind list and the key of the second colour. Rows are matched to parameters by position
 * alone, so inserting or swapping one shifts the values of those after it. The kind list is built
 * once from the numeric order of the enumeration, and ElemKindOfLine and ElemLineOfKind translate
 * between its lines and the kinds. A separate lookup climbs from an object to its scene.
 */
#include "ui/shading/objects/objects_rules.h"

#include "shading/building/building_object.h"
#include "shading/scene/shd_scene.h"

namespace tarvik::ui {

namespace {

using U = tElemRowUnit;

// Zero is accepted, a negative size is not.
TElemParamRow Size(const char* aKey) { return {aKey, U::Metre, 0.0, kElemMaxSize, 2}; }
TElemParamRow Angle(const char* aKey, double aMin, double aMax, int aNDec = 1) {
  return {aKey, U::Degree, aMin, aMax, aNDec};
}
// An angle the shapes take of any value (a cable's slope, the blades' turn).
TElemParamRow FreeAngle(const char* aKey) { return {aKey, U::Degree, 0.0, 0.0, 2}; }
// The caller gives the decimals, because some counts carry a fraction.
TElemParamRow Count(const char* aKey, double aMin, double aMax, int aNDec) { return {aKey, U::None, aMin, aMax, aNDec}; }
TElemParamRow Rotation() { return Angle("RotationInPlane", -180.0, 180.0); }

}  // namespace

// Kinds that share a case take the same rows; a kind added to the enumeration without a case here
// gets the ten plain rows at the end.
std::vector<TElemParamRow> ElemParamRows(tObjetElemType aKind) {
  switch (aKind) {
    case oeTriangle: return {Size("Side_1_2"), Size("Side_2_3"), Size("Side_3_1"), Rotation()};
    case oeTriangleIsocele:
    case oeTriangleRectangle: return {Size("Base"), Size("Height"), Rotation()};
    case oeRectangle: return {Size("Width"), Size("Height"), Rotation()};
    case oeTrapeze:
      // The upper base may stand left of the lower one: the shift takes either sign.
      return {Size("LowerBase"), Size("UpperBase"), Size("Height"),
              {"LeftShift", U::Metre, -kElemMaxSize, kElemMaxSize, 2}, Rotation()};
    case oeRegularPolygon: return {Size("Radius"), Count("NbOfSides", 3, 16, 2), Rotation()};
    case oePseudoCircleSector:
      // The aperture is typed in whole degrees up to the full circle, and the segments are whole
      // numbers too.
      return {Size("Radius"), Angle("ApertureAngle", 0, 360, 0), Count("NbOfSegments", 3, 20, 0), Rotation()};
    case oeParallelepipede: return {Size("Width_DX"), Size("Length_DY"), Size("Height_DZ")};
    case oeSquarePyramid: return {Size("Base"), Size("Height")};
    case oeTriangularprism: return {Size("Side_1_2"), Size("Side_2_3"), Size("Side_3_1"), Size("Height")};
    case oeHexagonalPrism:
    case oeOctogonalPrism: return {Size("Diameter"), Size("Height")};
    case oePortionCylinder:
      return {Size("Radius"), Angle("ApertureAngle", 0, 360, 0), Count("NbOfSegments", 2, 20, 0), Size("Height")};
    case oeHouse:
      // Roof tilts stop short of 90 degrees, where the slope becomes vertical: at 85 a roof
      // already rises about 11.4 m per metre of run.
      return {Size("Width_DX"), Size("Length_DY"), Size("Height_DZ"), Angle("RoofTiltAngle", 0, 85),
              Size("GableEaves"), Size("LateralEaves")};
    case oeAsymHouse:
      return {Size("Width_DX"),
              Size("Length_DY"),
              Size("HeightAtTop"),
              Angle("Roof1TiltAngle", 0, 85),
              Angle("Roof2TiltAngle", 0, 85),
              Size("Roof1Ratio")};
    case oeRoof_Like_Diedre:
    case oeOne_Sided_Roof_Gables:
    case oeTwo_Sided_Roof_Gables:
      // The gable angles take either sign, so a gable may lean either way.
      return {Size("BaseWidth"), Size("TopLength"), Angle("RoofTiltAngle", 0, 85), Angle("Gable1Angle", -85, 85),
              Angle("Gable2Angle", -85, 85)};
    case oeFour_sided_Roof:
      return {Size("BaseWidth"), Size("BaseLength"), Size("TopLength"), Angle("RoofTiltAngle", 0, 85)};
    case oeMansard:
      return {Size("FrontWidth"), Size("FrontHeight"), Angle("RoofTiltAngle", 0, 85), Angle("BaseTiltAngle", 5, 85)};
    case oePrism_Chimney:
      return {Size("Width"), Size("Height"), Size("LargerHeight"), Angle("RoofTiltAngle", 0, 85)};
    case oeTree:
      return {Size("MediumPointHeight"), Size("MediumHeight"), Size("LowPartHeight"),
              Size("TrunkHeight"),       Size("MediumDiameter"), Size("TrunkDiameter")};
    case oeCable:
      return {Size("Length"), Size("Dip"), Size("Thickness"), Count("NbOfSegments", 2, kElemMaxCount, 0),
              FreeAngle("SlopAngle")};
    // The posts' count carries in its fraction the share of the length left free at both ends.
    case oeHandrail1Crossbar:
      // Two decimals let that fraction be typed: 5.25 stays 5.25 instead of being rounded to 5.
      return {Size("Length"), Size("Height"), Size("Thickness"), Count("NbRungs", 2, kElemMaxCount, 2)};
    case oeHandrail2Crossbar:
      return {Size("Length"), Size("Height"), Size("Height2ndCrossbar"), Size("Thickness"),
              Count("NbRungs", 2, kElemMaxCount, 2)};
    case oeWindTurbine:
      // Eleven rows, as for the pylon: the longest lists of the table, well within kElemMaxParams.
      return {Size("WTStandHeight"),      Size("WTStandLowerDiameter"), Size("WTStandTopDiameter"),
              Size("WTBladeFullLength"),  Size("WTBladeSmallLength"),   Size("WTBladeOriginWidth"),
              Size("WTBladeMedianWidth"), Size("WTBladeEndingWidth"),   Size("WTGeneratorLength"),
              Size("WTGeneratorDiameter"), FreeAngle("WTBladesAngle")};
    case oeElectricPylon:
      // The arm count may be 0, unlike the segments and posts above, which start at 2.
      return {Size("Height"),      Size("BaseLength"),    Size("TopLength"),   Size("Width"),
              Count("ArmCount", 0, kElemMaxCount, 0), Size("FirstArmHeight"), Size("ArmLength"),
              Size("ArmWidth"),    Size("InsulatorWidth"), Size("InsulatorHeight"), Size("MeshThickness")};
    default: break;
  }
  // A kind the table does not know: ten plain rows, as its parameter count says.
  return std::vector<TElemParamRow>(10, TElemParamRow{{}, U::Metre, 0.0, 0.0, 2});
}

const std::vector<TElemKindLine>& ElemKindLines() {
  // The lambda runs on the first call only; later calls return a reference to the same list.
  static const std::vector<TElemKindLine> lines = [] {
    std::vector<TElemKindLine> l;
    for (int v = oeTriangle; v <= oeElectricPylon; ++v) {
      if (v == oeTriangle) l.push_back({oeNone, "Sect_Surfaces"});
      if (v == oeParallelepipede) l.push_back({oeNone, "Sect_Volumes"});
      if (v == oeHouse) l.push_back({oeNone, "Sect_BuildingElements"});
      if (v == oeWindTurbine) l.push_back({oeNone, "Sect_SpecialShapes"});
      l.push_back({tObjetElemType(v), {}});
    }
    return l;
  }();
  return lines;
}

tObjetElemType ElemKindOfLine(int aIndex) {
  const auto& l = ElemKindLines();
  for (int i = aIndex; i >= 0 && i < int(l.size()); ++i)
    if (l[size_t(i)].Kind != oeNone) return l[size_t(i)].Kind;
  return oeNone;
}

int ElemLineOfKind(tObjetElemType aKind) {
  const auto& l = ElemKindLines();
  for (size_t i = 0; i < l.size(); ++i)
    if (aKind != oeNone && l[i].Kind == aKind) return int(i);
  return -1;
}

std::string ElemSecondColorKey(tObjetElemType aKind) {
  switch (aKind) {
    case oeHouse:
    case oeAsymHouse: return "Roof";
    case oeOne_Sided_Roof_Gables:
    case oeTwo_Sided_Roof_Gables: return "Gables";
    case oeTree: return "Trunk";
    // oeRoof_Like_Diedre lands here, although it shares its parameter rows with the two gabled
    // roofs.
    default: return {};
  }
}

TShdScene* ThinRatioScene(const TShdObject& aObject) {
  // May be null for an object without a parent; both casts then give null and so does the
  // function.
  TObjPV* parent = aObject.GetParentObj();
  if (auto* scene = dynamic_cast<TShdScene*>(parent)) return scene;
  if (auto* building = dynamic_cast<TShdBuildingObject*>(parent))
    return dynamic_cast<TShdScene*>(building->GetParentObj());
  return nullptr;
}

}  // namespace tarvik::ui
