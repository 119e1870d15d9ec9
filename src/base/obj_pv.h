#pragma once
// Stored objects of the domain: the framing of their tagged text and the factory of object kinds.
//
// An object is written as a header line "PVObject_" + name + "=pv" + kind, its fields two spaces deeper, and the
// end line "End of PVObject pv" + kind at the header's depth. Each class registers its kind once
// (RegisterObjPVClass); CreateObjPVOfType then makes empty objects of a kind (object lists, legacy blocks).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "util/error_rec.h"
#include "util/tagged_object.h"

namespace tarvik {

// Kinds of stored objects, in their stored (one-byte) order.
#define TARVIK_OBJPV_TYPES(X)                                                                                          \
  X(pvNone)                                                                                                            \
  X(pvParams) X(pvCurrency) X(pvTexts) X(pvSite) X(pvMeteo) X(pvMeteoFormat) X(pvDataMeasFmt) X(pvGenerSynthe)         \
      X(pvMeteoMonth) X(pvMeteoDay) X(pvMeteoTransp) X(pvDataMeas) X(pvHorizon) X(pvCollPlane) X(pvBiFacial)           \
          X(pvBiFacialSheds) X(pvBiFacialTrackers) X(pvBeamFactTable) X(pvSolarParams) X(pvProject) X(pvEnIncid)       \
              X(pvShading) X(pvShadingPartial) X(pvArray) X(pvMainArray) X(pvSubArray) X(pvModuleLayout) X(pvMLTable)  \
                  X(pvSystem) X(pvLoad) X(pvUnavail) X(pvGridStorage) X(pvVCalcul) X(pvVCalculMes) X(pvModule)         \
                      X(pvSandiaModule) X(pvIAM) X(pvMismatch) X(pvAgeing) X(pvGInverter) X(pvDCConverter)             \
                          X(pvBattery) X(pvRegulator) X(pvGenerator) X(pvPump) X(pvRegulPumping) X(pvAddress)          \
                              X(pvClient) X(pvCommercial) X(pvSimulPlot) X(pvSimulFile) X(pvCompareMes) X(pvShdObject) \
                                  X(pvShdGenObject) X(pvShdArrayTable) X(pvShdArrayRect) X(pvShdArrayPoly)             \
                                      X(pvShdArrayShed) X(pvShdArraySunShield) X(pvShdArrayTracking) X(pvShdArrayDome) \
                                          X(pvShdElemObject) X(pvShdExtrudedPolygon) X(pvShdBifacialGround)            \
                                              X(pvShdGround) X(pvShdObjects) X(pvShdBuilding) X(pvShdGroundImage)      \
                                                  X(pvShdFTable) X(pvShdObjectGroup) X(pvShdObjectGroupPartial)        \
                                                      X(pvShdFieldZone) X(pvDimensGrid) X(pvDimensIsole)               \
                                                          X(pvDimensPump) X(pvHydrCircuit) X(pvSimulHSimpl)            \
                                                              X(pvCarbonBalance) X(pvCircuit) X(pvPrices)              \
                                                                  X(pvSellerPrice) X(pvAgingResult) X(pvLast)

enum tObjPVType : uint8_t {
#define TARVIK_OBJPV_ENUM(name) name,
  TARVIK_OBJPV_TYPES(TARVIK_OBJPV_ENUM)
#undef TARVIK_OBJPV_ENUM
};
static_assert(pvLast == 83);

// The kind's value name ("pvModule"); "" outside the enumeration.
std::string_view ObjPVTypeName(tObjPVType kind);
// The kind named by a value name ("pvModule", case ignored); pvNone when none.
tObjPVType ObjPVTypeFromName(std::string_view name);

// TagOptions bits of a stored object given by an embedding element.
inline constexpr int32_t kObjPVOptNoVersion = 1 << 15;  // no "Version" line

class TObjPV : public TTaggedObject {
 public:
  explicit TObjPV(tObjPVType kind = pvNone, TObjPV* parent = nullptr);
  ~TObjPV() override;

  std::string_view ClassName() const override { return "TObjPV"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // The framing: the header element first (when writing), the other elements two spaces deeper, the end line; the
  // common tags ("Version" unless kObjPVOptNoVersion, "Flags"). Subclasses call it first, then append theirs
  // at TagList->NSPIndent.
  void SetTagList(int options) override;
  // Reads one object from its header line to its end line. ewIOF_EndOfList (nothing consumed) when the first
  // non-empty line is the end line of an enclosing list; efIOE_UnexpectedPVObject when the header names
  // another kind; efIOE_UnrecognizedPVObject when the first line is no header.
  tErrorRec Read(TDOSStr& stream) override;
  // Reads the object's lines after its header (the header was read by the enclosing reader).
  virtual tErrorRec ReadBody(TDOSStr& stream);
  virtual void SetParentObj(TObjPV* parent) { fParent = parent; }
  TObjPV* GetParentObj() const { return fParent; }

  // Texts of the framing.
  std::string HeaderTagName() const { return "PVObject_" + VarName; }
  std::string HeaderValue() const { return std::string(ObjPVTypeName(ObjPVType)); }
  std::string EndTagText() const { return "End of PVObject " + std::string(ObjPVTypeName(ObjPVType)); }

  tObjPVType ObjPVType;
  // The name after "PVObject_" (empty for a top-level file, the tag name for an embedded object).
  std::string VarName;
  // Flags of the object, free for subclasses ("Flags", hexadecimal, always written).
  uint32_t Calcul = 0;

 private:
  TObjPV* fParent = nullptr;
};

// A new empty object of a kind.
using TObjPVFactory = std::unique_ptr<TObjPV> (*)();
// Registers the class of a kind (a later registration replaces the former). Returns true (for static use).
bool RegisterObjPVClass(tObjPVType kind, TObjPVFactory factory);
// Creates a new, empty object of the kind into obj; a kind without a registered class gives
// efIOE_UnrecognizedPVObject with "ObjPVType = <kind> not supported" and leaves obj null.
tErrorRec CreateObjPVOfType(tObjPVType kind, std::unique_ptr<TObjPV>& obj);

// Makes the tag lists able to create legacy objects (done by the first registration as well).
void InstallObjPVLegacyFactory();

}  // namespace tarvik
