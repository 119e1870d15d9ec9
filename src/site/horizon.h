#pragma once
// Far horizon: heights of the skyline by azimuth and the share of the sky diffuse it leaves.
// Azimuths and heights in radians; azimuths in the program's convention.
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"

namespace tarvik {

class IHttpClient;
class TGeoLocation;
class TGeoSite;

struct THorizonPoint {
  double Azimuth = 0;
  double Height = 0;
};

// The horizon keeps no collector plane: the plane is its variant's, which gives its tilt and azimuth to
// CalculFDiffus and to the report, so that a horizon, a plain value copied freely by the computations, never refers
// to a plane that is gone or has changed.
class THorizon {
 public:
  // Points in any order; they are sorted by azimuth (wrapped to (-pi, pi]).  The line is closed
  // around the full circle by linear interpolation between the last and first points.
  void SetLine(std::vector<THorizonPoint> points);
  const std::vector<THorizonPoint>& HorizonLine() const { return fLine; }

  // True when a point of the line other than the last rises above 2 degrees.
  bool IsDefined() const;
  // The horizon counts in the calculations: switched on (bit 0 of Calcul) and rising somewhere. Every calculation
  // that reads the horizon asks this, so that it counts in all of them or in none.
  bool InUse() const { return (Calcul & 1u) != 0 && IsDefined(); }
  // Height of the horizon at an azimuth (0 without points).
  double Hauteur(double azimuth) const;
  // Mean height over the full circle of azimuths.
  double HauteurMoy() const;
  // The mean height as a text: "Free horizon" below 1e-8 rad; else, with option 1, "Average horizon height" and the
  // height in degrees (width 4, 1 decimal) with the degree unit; with option 0 the height alone.
  std::string HauteurMoyStr(int aOption) const;

  // Computes the fractions of the isotropic light left by the horizon: FHHDiffus of the sky diffuse on the
  // horizontal, FHPDiffus on a plane of that tilt and azimuth, and FHPAlbedo of the ground's light on that plane
  // (the ground seen in front of the plane weighted by FracAlbedoEff at each azimuth).
  void CalculFDiffus(double tilt, double planeAzimuth);
  // The effective fraction (0 to 1) of the ground's reflected light seen at an azimuth. The ground toward a
  // horizon of height h is lit by a sky that the horizon cuts by sin^2 h (the share of the isotropic diffuse
  // on a horizontal surface below that height); FracAlbedo says how much of that cut is accounted
  // (1: all of it, 0: the horizon leaves the albedo whole).
  double FracAlbedoEff(double azimuth) const;

  // The share (0 to 1) of the sun's time between two dates (each day from sunrise to sunset, in the site's time
  // base) during which the sun is below the horizon line, taken every 10 minutes; 0 without a site or without
  // daylight between the dates.
  double FracSousHorizon(const TGeoSite* aSite, const TDate& aFirst, const TDate& aLast) const;
  // The readers take the file's path (the stored horizon below holds CheminS and NomF, which the import sets from
  // the path it reads), and a file's azimuth convention is an argument of the reading, kept by the import dialog:
  // the line read is always in the program's convention, so the horizon has no convention of its own to keep.
  // Horizon files (azimuth and height in degrees, one point a line, header and comment lines passed over,
  // separator ";", ",", tab or blanks found from the data). Azimuths measured from the south, positive toward the
  // west, or with aAzNorth from the north, positive toward the east (compass bearings: east 90, south 180); they
  // are turned to the program's convention with Latitude. On failure the line is left unchanged and the record
  // holds the error (efIOF_ErrorReadingFile, efIOF_InvalidSeparator, efIMP_UnrecognisedFile, or
  // efIMP_ReadValueError with the 1-based data line in IValue).
  tErrorRec ReadCSVHorizon(const std::string& fileName, bool aAzNorth) {
    return ReadCSVHorizon(fileName, aAzNorth ? 0.0 : 180.0, false);
  }
  // The same with the file's own azimuth convention: the azimuth it gives the north (degrees), turning clockwise
  // (through the east) or, with aTrigonometric, counter-clockwise. North 180 clockwise is the south-based one.
  tErrorRec ReadCSVHorizon(const std::string& fileName, double aNorthAzimuthDeg, bool aTrigonometric);
  // The horizon text output of PVGIS: columns "A" (azimuth, 0 = south, 90 = west, -90 = east) and "H_hor"
  // (height), both in degrees, after a header block and followed by a legend.
  tErrorRec ReadPVGIS(const std::string& fileName) { return ReadCSVHorizon(fileName, false); }
  // A horizon file of the outside generator of hourly years: one point a line, azimuth as a compass bearing (north
  // 0, east 90, south 180) and height in degrees, blank- or comma-separated (the errors of ReadCSVHorizon). On failure
  // the line is left unchanged.
  tErrorRec ReadMeteonorm(const std::string& fileName);
  // The discontinued format: the heights alone (degrees, one or several a line, separated by blanks, ";" or ","),
  // at equal azimuth steps around the whole circle, the first toward the north and turning through the east. Text
  // lines before the first number are a header. 3 to 3600 heights; a file above 1 MB is refused. On failure the
  // line is left unchanged (efIOF_ErrorReadingFile, efIMP_UnrecognisedFile, or efIMP_ReadValueError with the 1-based
  // line in IValue).
  tErrorRec ReadLegacyHorFmt(const std::string& fileName);
  // The horizon text of PVGIS as the service answers it ("printhorizon", CSV output): a header block, a line of
  // column names among which "A" (azimuth, 0 south, 90 west) and "H_hor" (height), both in degrees, the points, then
  // a blank line and a legend. On failure the line is left unchanged (efIMP_PVGIS_NoData).
  tErrorRec ReadPVGISText(std::string_view text);
  // Asks the PVGIS service at aBaseAddress (".../api") for the horizon at the point (radians), in the version path
  // aVersionPath ("v5_2"), and reads its answer. Transport failures and time-outs come back as the client reports
  // them; an HTTP status other than 200 gives efIMP_PVGIS_NoData (400: a point without data) or efAPI_Connection_Error;
  // aCancelled answering true (asked while the answer arrives and once it is in) gives efGEN_Abort. The line changes only when
  // the whole answer was read.
  tErrorRec ReadPVGISWeb(IHttpClient& client, const std::string& aBaseAddress, const std::string& aVersionPath,
                         double aLatitude, double aLongitude, int aReadTimeoutMs,
                         const std::function<bool()>& aCancelled = {});
  // The horizon web service of the outside generator: that generator is not part of this platform, so the
  // service is never asked; efMET_DLL_MNComFailedToLoad, with the reason in EMessage.
  tErrorRec ReadMeteonormAPI();

  double Latitude = 0.0;  // rad, of the site the horizon belongs to (selects the azimuth convention)

  double FHHDiffus = 1.0;
  double FHPDiffus = 1.0;
  double FHPAlbedo = 1.0;
  double FracAlbedo = 1.0;  // share of the horizon's cut of the ground's light that is accounted, 0 to 1
  // Bit 0: the horizon is applied in the calculations. Its editor and the variant's input checks (before every run)
  // set it from the line (IsDefined); CalculFDiffus too.
  unsigned Calcul = 0;

 private:
  std::vector<THorizonPoint> fLine;
};

class TProfile;

// The stored form of a far horizon (kind pvHorizon, ".HOR" files of the folder "Shadings"): a THorizon value with
// the fields that go to the file. THorizon stays a plain value (copied freely by the computations); this object
// carries the file framing around it. The line is stored as "HorizonLine", a linear profile of height against
// azimuth in degrees; the horizon's Calcul is the object's "Flags".
class TStoredHorizon : public TObjPV {
 public:
  explicit TStoredHorizon(TObjPV* parent = nullptr);
  ~TStoredHorizon() override;
  std::string_view ClassName() const override { return "THorizon"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  void SetTagList(int options) override;
  // Reads the fields, then rebuilds the horizon line from the stored profile.
  tErrorRec ReadBody(TDOSStr& stream) override;
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  // The base's differences (bit 0), and bit 1 when the lines or the coordinates differ (1e-6 rad).
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;

  // The horizon belongs to the site at these coordinates: its latitude and longitude become the horizon's.
  void SetCoordinates(const TGeoLocation& aSite);
  // The horizon's site, as far as a horizon keeps it: the location gets the horizon's latitude and longitude.
  void GeoSite(TGeoLocation& bSite) const;

  THorizon Horizon;
  double Longitude = std::numeric_limits<double>::quiet_NaN();  // rad, of the site the horizon was taken at

 private:
  std::unique_ptr<TProfile> fLineProfile;  // the line in its stored form, during a read or a write
};

// Registers the stored horizon with the object factory.
bool RegisterHorizonClass();

}  // namespace tarvik
