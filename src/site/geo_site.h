#pragma once
// The geographic site: a location (coordinates, altitude, time zone) with its monthly climate values, stored as a
// ".SIT" object file ("PVObject_=pvSite" ... "End of PVObject pvSite").
//
// Units inside: angles in radians, altitude in metres, time zone in hours, irradiation as monthly sums in MJ/m2,
// temperature in degrees C, wind speed in m/s. Monthly rows hold 13 values, 1-based: months 1..12, then the year
// (sum for irradiation, mean otherwise); index 0 is unused.
#include <array>
#include <cstdint>
#include <limits>
#include <string>

#include "base/obj_pv.h"
#include "util/date_type.h"
#include "util/enum_codes.h"
#include "util/error_rec.h"

namespace tarvik {

// Site option flags (bit numbers of TGeoSite::fLieuGeoOptions).
enum TLieuGeoOptions : uint8_t {
  lgoGlobMDef,
  lgoDiffusMDef,
  lgoTempMDef,
  lgoWindMDef,
  lgoLinkeMDef,
  lgoRelHumMDef,
  lgoSourceValMDef,
  lgoExtraTerrMDef,
  lgoHorizonDef,
  lgoCoordASCII,
  lgoRefYear,
  lgoMultiYear,
  lgoTempSrcExt,
  lgoSourceMonthly,
  lgoAverage,
  lgoSourceTMY,
  lgoMeteonorm61,
  lgoOriginalDB
};

// 1-based row of 12 monthly values and the yearly value.
using TMonthlyRow = std::array<double, 14>;

// A geographic location: coordinates undefined (NaN) until set.
class TGeoLocation : public TObjPV {
 public:
  explicit TGeoLocation(tObjPVType kind = pvNone, TObjPV* parent = nullptr) : TObjPV(kind, parent) {}
  std::string_view ClassName() const override { return "TGeoLocation"; }
  // The coordinates are defined.
  bool IsValid() const;
  // -1 south of the equator, else +1.
  int SgnLat() const { return Latitude < 0 ? -1 : 1; }
  // Flat-earth distance in km to a point (radians); infinite when a coordinate is undefined.
  double Distance(double aLatitude, double aLongitude) const;

  double Latitude = std::numeric_limits<double>::quiet_NaN();   // rad, negative in the south
  double Longitude = std::numeric_limits<double>::quiet_NaN();  // rad, east positive
  double Altitude = 0.0;                                        // m
  double TimeZone = 0.0;                                        // h
};

// Bits of VerifSite / VerifMonthlyValues options.
inline constexpr int32_t kVerifSiteAll = 255 | (0xF << 8) | (0xF << 16);

class TGeoSite : public TGeoLocation {
 public:
  explicit TGeoSite(TObjPV* parent = nullptr);
  std::string_view ClassName() const override { return "TGeoSite"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  // Reads the fields, then recomputes the yearly values (the file holds them rounded).
  tErrorRec ReadBody(TDOSStr& stream) override;

  // Clears the site (option reserved).
  void InitInst(int option = 0);
  // Copies every stored field.
  void CopyInst(const TGeoSite& source);
  // Bit 0: names, country, region, source text and source kind; bit 1: latitude, longitude, altitude, time zone,
  // HLeg, UnitAff and albedo.
  void CopyPartial(uint32_t mask, const TGeoSite& source);
  // The monthly values, their flags and source.
  void CopyMeteo(const TGeoSite& source);

  // Bits of the differences found by isEqual.
  enum : uint32_t {
    kDiffNames = 1u << 0,
    kDiffCountry = 1u << 1,
    kDiffRegion = 1u << 2,
    kDiffLatitude = 1u << 4,
    kDiffLongitude = 1u << 5,
    kDiffAltitude = 1u << 6,
    kDiffTimeZone = 1u << 7,
    kDiffGlobal = 1u << 8,
    kDiffDiffuse = 1u << 9,
    kDiffTemp = 1u << 10,
    kDiffWind = 1u << 11,
    kDiffLinke = 1u << 12,
    kDiffRelHum = 1u << 13,
    kDiffAlbedo = 1u << 14,
    kDiffOther = 1u << 15,
  };
  // 0 when equal, else the mask of differing fields, less the bits of ignore. Reals compare with a relative
  // tolerance of 1e-6; undefined monthly rows are compared only when one of the sites has them defined.
  uint32_t isEqual(const TGeoSite& ref, uint32_t ignore = 0) const;

  bool GetSiteOption(TLieuGeoOptions option) const { return (fLieuGeoOptions >> option) & 1u; }
  void SetSiteOption(TLieuGeoOptions option, bool value);
  bool isGlobMDefined() const { return GetSiteOption(lgoGlobMDef); }
  bool isDiffusMDefined() const { return GetSiteOption(lgoDiffusMDef); }
  bool isTempMDefined() const { return GetSiteOption(lgoTempMDef); }
  bool isDefined() const { return IsValid() && !SiteName.empty(); }

  // Checks selected by the bits of options (kVerifSiteAll all): 0 name (efSIT_DefSiteName), 1 country
  // (efSIT_DefCountry), 2 region (efSIT_DefRegion), 4 latitude (efSIT_DefLatitude), 5 longitude
  // (efSIT_DefLongitude), 6 altitude (efSIT_DefAltitude), 7 time zone against longitude (efSIT_DefTimeZone); then
  // VerifMonthlyValues with the same bits. The first failure is returned; empty when usable.
  tErrorRec VerifSite(int32_t options = kVerifSiteAll) const;
  // Bits: 8 global defined and months >= 0.1 within 60 degrees of latitude; 9 diffuse defined and not all zero;
  // 10 temperature defined, not all zero, not more than five zero; 11 wind defined and not all zero; 16 global
  // plausible; 17 diffuse against global; 18 temperatures plausible; 19 wind plausible. IValue holds the month.
  tErrorRec VerifMonthlyValues(int32_t options = -1) const;

  // Monthly global in kWh/m2 for months 1..12, the year sum for any other number; 0 when undefined.
  double GetGlobalM(int month) const;
  // Element 13 of each defined row: the sum of irradiation, the mean otherwise.
  void UpdateYearValues();

  std::string SiteName;
  std::string Country;
  tRegion Region = rnNone;
  std::string Comment;
  std::string NomF;
  std::string NomFSource;
  std::string SourceValM;
  bool HLeg = true;
  double Albedo = 0.2;
  double YrToYrVariability = 0.0;  // percent
  TDate DateBegAcc = kDefaultDate;
  TDate DateEndAcc = kDefaultDate;
  uint32_t fLieuGeoOptions = 0;
  TMonthlyRow GlobalM{};     // MJ/m2
  TMonthlyRow DiffusM{};     // MJ/m2
  TMonthlyRow TempM{};       // degrees C
  TMonthlyRow VitVentM{};    // m/s
  TMonthlyRow LinkeM{};      // Linke turbidity
  TMonthlyRow RelHumM{};     // percent
  TMonthlyRow ExtraterrM{};  // MJ/m2
};

// Registers the site class with the object factory (also done at load time).
bool RegisterGeoSiteClass();

// Reads a ".SIT" file into site; the stream's open error or the read's error record.
tErrorRec ReadGeoSiteFile(const std::string& path, TGeoSite& site);
// Writes site as a ".SIT" file; an error record when the file cannot be written.
tErrorRec WriteGeoSiteFile(const std::string& path, TGeoSite& site);

}  // namespace tarvik
