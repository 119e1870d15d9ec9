#pragma once
// The base of the PV fields of the scene: a shading object whose PV faces carry modules. What the faces read of it:
// whether the field is defined by modules and string partitions, the partition sizes and the sensitive extent they
// divide. The field kinds (tables, sheds, trackers, domes, polygonal fields) derive from it.

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "geometry/plane.h"
#include "geometry/polygons.h"
#include "shading/objects/shadow_index.h"
#include "shading/objects/shd_object.h"
#include "util/core/error_rec.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

class TShdTableField;
class TShdShedField;
class TPlanCapteurs;

// A field's CustomColor when it has no colour of its own (the 3D view draws its kind's colours).
inline constexpr uint32_t kNoFieldColour = 0x1FFFFFFF;

// Bit of Calcul that fixes the module orientation of a field.
inline constexpr int kShdModOrientFixedBit = 4;

// One table of a field shaded from the east or the west by a table of another object.
struct TShdMask {
  int32_t NoTable = 0;      // the shaded table, inside its own field
  int32_t MaskNoObj = 0;    // creation number of the object whose table shades it
  int32_t MaskNoTable = 0;  // the shading table inside that object
  int32_t AzimuthMask = 0;  // bit 0: shades with the sun in the east; bit 1: in the west
  std::string DisplayStr() const;
};

// A pitch and the creation number of the neighbouring row it was measured to.
struct TRealI {
  double R = 0.0;
  int32_t I = 0;
};

// Calcul bit of a field shaded by module strings (its DefModules in the stored flags).
inline constexpr int kShdFieldModulesBit = 6;
// Calcul bit of a field whose tables follow its module grid (NModInLength x NModInHeight modules).
inline constexpr int kShdDefByModulesBit = 5;

// The four corners of one module in a field's local frame.
using TModuleQuad = std::array<TVector3f, 4>;

class TShdField : public TShdObject {
 public:
  // A new field holds no table yet and has no shading mode until it is read or its scene sets one; its modules
  // start as three in landscape along one row, spaced by the program's default spacing, its partitions 1 x 1 m.
  explicit TShdField(tObjPVType kind = pvShdArrayTable, TObjPV* parent = nullptr) : TShdObject(parent) {
    ObjPVType = kind;
    ModSpacingX = ModSpacingY = DefaultModSpacing();
  }
  std::string_view ClassName() const override { return "TShdField"; }
  // Each table (or rectangle, polygon, dome) of the field is one sub-object.
  int NSousObjets() const override { return NTablesInArray; }

  // Partitions of DXStrMod along table 1's length and of DYStrMod across it (not-a-number for a size of 1e-9 m or
  // less), through the kind's own count.
  double GetNTablesInPartitionX() const;
  double GetNTablesInPartitionY() const;
  // Partitions of a given size along table 1's length and across it (not-a-number for a size of 1e-9 m or
  // less); the size set from a number of partitions (nothing for a number of 1e-9 or less).
  virtual double GetNTablesInPartitionXFor(double aDXStrMod) const;
  virtual double GetNTablesInPartitionYFor(double aDYStrMod) const;
  virtual void SetNTablesInPartitionX(double aNStrModX);
  virtual void SetNTablesInPartitionY(double aNStrModY);
  // How many modules one partition holds (1 for a module of no area).
  double NTablesInPartition() const;
  // The pitch to the nearest other field; the base knows none: -9999 and 0.
  virtual TRealI GetExternalPitch(int /*aOption*/, double /*aPitchLim*/) const { return {-9999.0, 0}; }
  // The pitch between the field's rows; the base kinds have none: ewBTM_NonPertinentParameter, nothing changed.
  virtual tErrorRec SetPitch(double aPitch);
  // A tracker field whose tracking plane backtracks: tiny shades are left out of the touch model.
  virtual bool UsesBacktracking() const { return false; }
  // A tracker field's tracking plane (its kind, axis, limits and backtracking); none for the fixed kinds.
  virtual const TPlanCapteurs* TrackingPlane() const { return nullptr; }

  // PlanChamp, the plane of the field (of its table aSsChamp for the kinds of several tables) in scene coordinates,
  // made from the scene vertices when the shading needs it: reset here, the kinds define it.
  virtual void SetPlanChamp(int /*aSsChamp*/) { PlanChamp.RAZ(); }
  TPlan PlanChamp;
  // The active PV area, m2: every kind answers its own (PVFacesArea is what a kind of free faces counts).
  virtual double SurfActive() const = 0;
  double PVFacesArea() const;
  // The distance to the neighbouring row and that row's creation number (option bit 0: the pitch inside the
  // field's own array; bit 1: the other side). The base knows no rows: not-a-number and -1.
  virtual TRealI GetPitch(int /*option*/, double /*pitchLim*/) const {
    return {std::numeric_limits<double>::quiet_NaN(), -1};
  }
  // Length and height of the module-carrying surface of one table (from 1), metres. The base has no table:
  // not-a-number; every kind answers its own.
  virtual double GetSensitiveLength(int /*noTable*/) const { return std::numeric_limits<double>::quiet_NaN(); }
  virtual double GetSensitiveHeight(int /*noTable*/) const { return std::numeric_limits<double>::quiet_NaN(); }
  // Resize one table; the base kinds cannot: ewBTM_NonPertinentParameter, nothing changed.
  virtual tErrorRec SetSensitiveLength(double length, int noTable, double tol);
  virtual tErrorRec SetSensitiveHeight(double height, int noTable, double tol);

  // ---- Modules (field_modules.cpp) ----
  // The module text is "model;width;length" (metres, 3 decimals); 0 when empty.
  double ModLength() const;
  double ModWidth() const;
  // Along and across the tables for ModuleOrient (landscape: the module's length along); 0 when undefined.
  double ModLengthInTable() const;
  double ModHeightInTable() const;
  // Whole modules of the current orientation that fit table noTable within tol; 0 without module text.
  int GetNModInLength(int noTable, double tol) const;
  int GetNModInHeight(int noTable, double tol) const;
  // The size of a table holding its modules exactly (a rectangular field: its own fitting count; the others
  // NModInLength x NModInHeight); 0 for a polygonal field or without module text.
  double GetLengthFromModules(int noTable) const;
  double GetHeightFromModules(int noTable) const;
  // Option bit 0: widths and lengths within 0.0005; bit 1: models equal (case and outer spaces ignored).
  bool IsEqualModSize(int option, const std::string& other) const;
  // Whether table noTable holds whole modules in an orientation; bit 0 chooses the orientation, bit 1 sets the
  // counts, bit 2 sets the defined-by-modules state and resizes the table, bit 4 gives a new field the default
  // counts of its kind.
  virtual bool CheckDefByModules(int option, int noTable, double tol);
  virtual int NModInField() const { return 0; }
  // The module rectangles of the PV faces, and the tables resized to whole modules: each kind its own.
  virtual std::vector<TModuleQuad> GetModules() const = 0;
  virtual void AdjustToModules(int noTable) = 0;
  // The kind of collector plane the field is: fixed, except for trackers.
  virtual TFieldType FieldType() const { return ftFixedPlane; }
  bool IsDefByModules() const { return (Calcul >> kShdDefByModulesBit) & 1u; }
  void SetDefByModules(bool value) {
    if (value) Calcul |= 1u << kShdDefByModulesBit;
    else Calcul &= ~(1u << kShdDefByModulesBit);
  }
  // The collector plane's orientation the field belongs to: that of its stored scene orientation, else that of
  // the first scene orientation its plane matches; -1 outside a scene or for none (0 in a scene of trackers).
  virtual int GetNoOrientInSystem() const;
  bool IsPartialField() const { return (Calcul >> kShdPartialFieldBit) & 1u; }
  bool GetModOrientFixed() const { return (Calcul >> kShdModOrientFixedBit) & 1u; }
  bool IsModOrientFixed() const { return GetModOrientFixed(); }
  void SetModOrientFixed(bool value) {
    if (value) Calcul |= 1u << kShdModOrientFixedBit;
    else Calcul &= ~(1u << kShdModOrientFixedBit);
  }

  // A polygonal field takes the outline of the face it is made from, in the face's own plane (metres, the field's
  // origin at the outline's origin); the kinds without such an outline answer false and take nothing.
  virtual bool SetPlanarOutline(const TPoly2D& /*outline*/) { return false; }
  // A field of trackers takes its place, size and orientation from a fixed field: a table field, table aNum (from
  // 1) of a shed or dome row, or rectangle aNum of a rectangular field; its pitches (tracking plane, north-south,
  // east-west) reset first; false when it cannot be built, and for every kind that is no tracker field.
  virtual bool BuildFromFixedPlane(const TShdField& /*aField*/, int /*aNum*/, bool /*selectClosestAxis*/) {
    return false;
  }
  // A field of trackers made from an imported PV object takes the imported tracking: the tracking plane's field type,
  // its azimuth and tilt limits (radians) and the module spacings, its pitches reset; false for every other kind.
  virtual bool TakeImportedTracking(TFieldType /*fieldType*/, double /*azimMin*/, double /*azimMax*/,
                                    double /*inclMin*/, double /*inclMax*/, double /*modSpacingX*/,
                                    double /*modSpacingY*/) {
    return false;
  }

  // ---- Plane, orientation and shading of one sun position (implemented in shading/fields) ----
  // The plane of the modules: tilt (radians) and azimuth in the system's convention (from the equator, positive
  // toward the west; the scene turns it by its latitude sign).
  // While the scene averages its fields into one orientation, the tilt is that plane's (for a field held in a
  // composed object too) and the azimuth is that plane's for a field held by the scene itself.
  virtual double PlaneTilt() const;
  virtual double PlaneAzim() const;
  // The angle of incidence on the field's plane of a sun at height aHSol and azimuth aAzSol (radians), 0 to pi.
  double PlaneAngInc(double aHSol, double aAzSol) const;
  // The plane's tilt and azimuth for a sun position: a tracker's tracking plane turned to it (and left as it was),
  // any other field its own DInclin and DAzimut.
  virtual double InclPlan(double /*aHSolR*/, double /*aAzSolR*/) const { return DInclin; }
  virtual double AzimPlan(double /*aHSolR*/, double /*aAzSolR*/) const { return DAzimut; }
  // The tilt measured on the vertices of the first PV face: the steepest of its first three edges (0 without one).
  double FieldTiltFrom3D() const;
  // The n-th PV face (from 1), none when there are fewer.
  PFace GetNthPVFace(int aN) const;
  // The module of the field's module text in its scene's system; none outside a system.
  TPVModule* PVModuleField() const;
  // Finds PVModuleF, once, among the system's module types: the one whose text (model;width;length of its
  // effective size) is the field's, else the first of the same size, else the first type; the module text is then
  // rewritten from the module's catalogue size (kept when the module has no catalogue data). Nothing outside a
  // system.
  void IdentifyPVModule();
  // The faces' shades: a copy, put back (one entry per face; fewer entries are refused with false), cleared, and
  // whether any face holds one.
  std::vector<TFaceShades> GetShades() const;
  bool ApplyShades(const std::vector<TFaceShades>& aShades);
  void ClearShades();
  bool HasShades() const;
  // The field's orientation number in its scene: a stored one (1 to 8) or 0 (none) as stored; an automatic field
  // (-1) takes the first of its scene's orientations whose reference plane its plane matches, -1 for none or
  // outside a scene (a field of a composed object has none).
  virtual int GetNoOrient() const;
  // The scene orientation whose areas and shading count the field: its orientation number, except for a tracker,
  // which belongs to no fixed orientation (GetNoOrient answers 0) and counts in the scene's tracking orientation
  // it was given (the first one, in a scene of trackers).
  int GetNoOrientShd() const { return TShdField::GetNoOrient(); }
  int GetNoOrientRaw() const { return fNoOrient; }
  bool HasCustomOrient() const { return fNoOrient > 0; }
  void SetNoOrient(int noOrient) { fNoOrient = noOrient; }
  // Whether the field takes part in the shading: always in a scene that does not compute the partial factor,
  // else only a field of the partial system.
  bool IsActiveField() const;
  // Shades the PV faces by the faces of the objects (projected for the same sun position), then the module strings.
  // Every PV face is tried against every face of every object: the plain form, for a few objects.
  void CalculateShading(const std::vector<std::unique_ptr<TShdObject>>& objects);
  // The same shades, each PV face tried only against the casting faces whose projected boxes meet its own, in the
  // order of the plain form (index built from the same objects, after their projection).
  void CalculateShading(const TShadowIndex& index);
  // The end of both forms for every PV face: 3D shades, module strings, their triangles for the view.
  void FinishPVFaces();
  // Sums the areas of the field; PV faces count when noOrient is 0 or the field's own orientation.
  void CalculateAreas(int noOrient) override;
  // Module-string areas of one PV face by the stripes model (a shade within one cell row of a string's edge costs
  // its own area; deeper, the whole string).
  void ApplyPartitionStripesModel(TFace& face) const;
  // The whole-string model: every string a shade touches is lost whole. The former model counts the same, except
  // that a backtracking tracker leaves out linear shades of less than a ten-thousandth of the face's area (the
  // face's own former rule).
  void ApplyPartitionModel(TFace& face) const;
  void ApplyPartitionModelOld(TFace& face) const;
  // The text of the field's significant objects: none is given.
  std::string DisplaySignifObjStr(int /*aNoChamp*/) const { return {}; }
  // Stripes across the table's length (trackers turning about an axis along the rows) instead of across its width.
  virtual bool GetPartitionDirection() const { return false; }
  // Partitions cut from the PV face's own outline by a grid of DXStrMod x DYStrMod cells in the field's plane
  // (polygonal fields), instead of parallelograms over the face's first four vertices.
  virtual bool PartitionsFromOutline() const { return false; }
  double PVArea() const { return FPVArea; }
  double PVShadedArea() const { return FPVShadedArea; }
  double PVModulesShadedArea() const { return FPVModulesShadedArea; }
  double PVModulesThinShadedArea() const { return FPVModulesThinShadedArea; }
  // Width of the bottom cell row used by the stripes model, metres (the scene gives its modules' mean).
  double BottomCellWidth = 0.156;
  // After the object's tags: "NElemChamps", "NoOrient", and for a field shaded by module strings "DXModule" and
  // "DYModule".
  void SetTagList(int options) override;
  // The object's stored form, one table unless it states its count; then DefModules from the flags and every "#"
  // of the module text made ";".
  tErrorRec Read(TDOSStr& stream) override;
  void CopyInst(const TObjPV& source) override;
  // The object's construction, then the four PV areas cleared: they belong to the former geometry until the next
  // area calculation.
  void ConstruitObjet3D() override;
  // The object's bits; bit 3 another table count, bit 4 (defined by modules) another module definition, bit 5
  // another shading by module strings or partition size.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // The object's text; bit 4 adds the plane's tilt; bit 7 the kind, the table's size and the module figures
  // (shading/fields).
  std::string DisplayStr(int aOption, int aNoVBeg = 0, int aNoVEnd = 0, int aNoVSp = 0) const override;

  int16_t NTablesInArray = 0;
  double XOPtsOmbre = 0.0, YOPtsOmbre = 0.0;  // offset of the field's reference point in its plane, metres
  std::vector<TShdMask> Masks;
  // Table aNoSsChamp of this field may be shaded by table (or element) aNoSsObjShd of object aNoObjShd (creation
  // number) with the sun on the sides of aAzimShd: the flags join those of the same pair, else a mask is added.
  void InsertObjShdSignif(int aNoSsChamp, int aNoObjShd, int aNoSsObjShd, int aAzimShd);
  // Forgets the field's significant objects: its masks are emptied.
  void RAZObjShdSignif() { Masks.clear(); }
  tFOCalcul DefModules = foNone;
  double DXStrMod = 1.0;  // partition width, metres
  double DYStrMod = 1.0;  // partition height, metres
  // The spacing a new field of modules starts with: the program's default spacing between modules (0.02 m).
  static double DefaultModSpacing();
  double ModSpacingX = 0.0;  // spacing between modules along the length, metres
  double ModSpacingY = 0.0;  // along the height
  tModuleOrient ModuleOrient = moLandScape;
  std::string PVModSizeStr;  // the module's name and size as the field was defined
  TPVModule* PVModuleF = nullptr;  // the module identified for the field, owned by the system's array
  int16_t NModInLength = 3;
  int16_t NModInHeight = 1;
  // The colour the 3D view draws the field in (0x1FFFFFFF: none of its own), copied with the field; whether the
  // view leaves out the field's own module rectangles for the module layout's (neither stored nor copied).
  uint32_t CustomColor = kNoFieldColour;
  bool ShowModulesFromML = false;

 protected:
  // How many modules of PVModuleF (its effective size) fit an extent along the table (aAcross false) or across
  // it in an orientation, the extent allowed 0.01 m more; 0 without the module or for an undefined orientation.
  int ModulesFitIdentified(double aExtent, tModuleOrient aModOrient, bool aAcross) const;
  // The module text against the list of the system's module texts (made again): kept when listed, else the first
  // entry of the same size, else the first entry (a fixed orientation then no longer defined by modules with option
  // bit 2); an empty list clears it (and, with bit 2, the defined-by-modules state). Outside a system nothing.
  void CheckModSizeInArray(int option);
  // A table that does not fit may fit once a tracker's central gap is dropped (trackers only): false here.
  virtual bool RetryFitWithoutGap(int /*option*/, int /*noTable*/, double /*tol*/) { return false; }
  int32_t fNoOrient = -1;
  double FPVArea = 0.0, FPVShadedArea = 0.0, FPVModulesShadedArea = 0.0, FPVModulesThinShadedArea = 0.0;

 private:
  // One flag per string polygon of aFace: whether the string meets the face's shades of that kind.
  void ShadedStringFlags(std::vector<bool>& aFlags, tFOCalcul aFOCalcul, const TFace& aFace) const;
};

// A field of PV tables: what the scene's zones and lists read of it (its size, frame, origin and base slope). Its
// construction and full stored form come with the field kinds.
class TShdTableField : public TShdField {
 public:
  explicit TShdTableField(TObjPV* parent = nullptr) : TShdField(pvShdArrayTable, parent) { NTablesInArray = 1; }
  std::string_view ClassName() const override { return "TShdTableField"; }
  // What a table the user creates starts with: 5 m x 2 m with 2 cm bands, origin at the middle of its lower edge,
  // tilted 30 degrees (a variant's scene gives its collector plane's tilt), drawn blue and light blue with a dark
  // grey border. The bare object keeps what the layouts
  // and readers that make tables set themselves.
  void SetCreationDefaults();
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdTableField>(); }
  void CopyInst(const TObjPV& source) override;
  // The base bits, then bit 8 for another size, frame, origin type or base slope.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // One table of LongShed x LargShed framed by Cadre, tilted, sloped by BaseSlope and placed (shading/fields).
  void ConstruitObjet3D() override;
  // The field's reading; files of 6.6.0 to 6.6.2 stored a single table's base slope (not that of the kinds built
  // on it) with the other sign.
  tErrorRec Read(TDOSStr& stream) override;
  // The inactive bands around the active area: left, bottom, right, up (trackers answer theirs seen from the axis).
  virtual double GetInactiveLeft() const { return Cadre[0]; }
  virtual double GetInactiveBottom() const { return Cadre[1]; }
  virtual double GetInactiveRight() const { return Cadre[2]; }
  virtual double GetInactiveUp() const { return Cadre[3]; }
  // Option 0 (technical drawing): blue for the PV area (element 2), 0 else; 1 (surfaces): ColorSurf for the PV area,
  // dark grey else; 2 ColorBord; any other 0.
  uint32_t Color(int opt, int noObjet, int noElement) const override;
  // Placed on the ground of its scene: the ground under two points along its lower (upper) edge chosen by
  // TypeOrigine gives the base slope (0 when either finds no ground or both are level) and, under the origin's
  // point, the altitude of the origin, raised by groundMargin; the alignment is not used. Nothing outside a scene.
  // The kinds built on a table keep the object's placement.
  void SetAutoAltitude(double groundMargin, tAutoAltAlignment align,
                       const std::vector<const TShdObject*>& excluded) override;
  // A table defined by modules: its modules' area; else LongShed x LargShed.
  double SurfActive() const override;
  // The module rectangles of every PV face, row by row, in the object's frame (none without module text); the
  // trackers turning about an axis along the table's width lay them across, a central gap halves each row.
  std::vector<TModuleQuad> GetModules() const override;
  // The table resized to its modules (with a module text the system knows), rebuilt.
  void AdjustToModules(int noTable) override;
  // On a sloped base (above half a degree) the plane is that of the built table, unless its scene averages its
  // fields; otherwise the field base's.
  double PlaneTilt() const override;
  double PlaneAzim() const override;
  bool HasFrame() const;
  double GetSensitiveLength(int /*noTable*/) const override { return LongShed; }
  double GetSensitiveHeight(int /*noTable*/) const override { return LargShed; }
  // LongShed and LargShed, set when they change by tol or more ("Length", "Width").
  tErrorRec SetSensitiveLength(double length, int noTable, double tol) override;
  tErrorRec SetSensitiveHeight(double height, int noTable, double tol) override;
  // The modules that fit the table.
  int NModInField() const override;
  // Offsets of the lower-left outer corner from the origin by TypeOrigine (kept for 0 or above 7).
  void SetOrigine2D();
  // The lower-left corner of the active area from the origin, in the table's frame, by TypeOrigine (0 for an
  // origin outside 1 to 7).
  double RowOriginX() const;
  double RowOriginY() const;
  // Tilts the table to follow the ground across it (the scene's objects under its outer corners 1 and 4, those
  // given left out); on ground rising towards its lower edge it is turned to face the other way with a positive
  // tilt, its origin at the former corner 3. Nothing outside a scene.
  void SetAutoTilt(const std::vector<const TShdObject*>& aExcluded);
  // The modules of the identified module (PVModuleF) that fit the table along, across, and in all, in an
  // orientation (the table allowed 0.01 m more); 0 without the module or for an undefined orientation.
  int NModulesInLength(tModuleOrient aModOrient) const;
  int NModulesInWidth(tModuleOrient aModOrient) const;
  int NModulesInTable(tModuleOrient aModOrient) const;
  // Portrait when it holds strictly more of those modules than landscape; it changes nothing.
  tModuleOrient SetBestOrient() const;
  // DAzimut, DInclin and BaseSlope found again from the scene positions of the four outer corners (nothing with
  // fewer than three); aMode 1 takes the longer lower edge as the table's length, 2 only when the other edge
  // rises more than 45 degrees, 0 the first edge found.
  void FindNominalOrient(int aMode);
  // A one-table shed field copied from this table, under the same parent; the caller owns it.
  std::unique_ptr<TShdShedField> TransformToShedField() const;
  // Scene position of point noPoint (1..8) of table noTable (from 1), x and y negated with revert; zero outside the
  // vertices. Trackers count their own points per table.
  virtual TVector3f GetTableCoord(int noTable, int noPoint, bool revert = false) const;
  // The height of a point of table 1 (scene z): by the first option bit set of 1 to 6, its outer corner 1, the
  // middle of corners 1 and 3, corner 3, active corner 5, the middle of 5 and 7, corner 7; otherwise the lowest
  // vertex with bit 0, else 0.
  double HeightGR(int option) const override;
  // The distance from the field's last row (option bit 1: its first) to the first row (last) of the nearest row
  // of tables of another field behind it (in front of it), facing within 2 degrees the same way and overlapping it
  // along the rows; 10000 and -1 when none. The pitch of a table is that distance.
  TRealI GetExternalPitch(int aOption, double aPitchLim) const override;
  TRealI GetPitch(int aOption, double aPitchLim) const override { return GetExternalPitch(aOption, aPitchLim); }
  // After the base tags: "LongShed", "LargShed", "Cadre" (four widths), "BaseSlope" (degrees), "TypeOrigine".
  void SetTagList(int options) override;
  // The older untagged record: the shading object's, then, from 6.3.3 on, the size, the four bands, the base slope
  // (seven reals) and the origin type (one byte).
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;

  uint8_t TypeOrigine = 1;          // 1 to 7: the corner or midpoint that is the origin
  std::array<double, 4> Cadre{};     // frame widths, metres
  double LongShed = 0.0;            // table length, metres
  double LargShed = 0.0;            // table width, metres
  double BaseSlope = 0.0;           // slope of the base edge, radians

 protected:
  // The eight vertices of one table at the origin (the frame's outer corners, then the PV face's), turned to face
  // the equator, tilted and sloped: the first table of every table-shaped kind.
  void AddFramedTableVertices();
};

}  // namespace tarvik
