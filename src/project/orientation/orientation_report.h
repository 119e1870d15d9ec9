#pragma once
// The collector plane's section of the report, as content (drawing belongs to the report engine): the site, the
// orientation, the tracking algorithm, the configuration of sheds and trackers measured in the variant's shading
// scene, and the models used; the site's own report lines; the diffuse distribution plot of an orientation.
#include "components/content/report_content.h"
#include "project/orientation/coll_plane.h"

namespace tarvik {

class TGeoSite;

// The site's lines into a parent block, for the options proObjNameAndComment (name and country), proSitLocation
// (latitude, longitude, altitude, time zone) and proSitAlbedo (albedo).
void AddSiteReportContent(TReportBlockContent& aParent, const TGeoSite& aSite, const TPrintOptions& aOpt);

// The plane's default print options: the object defaults, the site's name, location and albedo, the orientation
// and the models (not the sheds and trackers configuration).
TPrintOptions PlaneGetPrintOptions();

// The section "PVFieldOrientation" (stored name "TPlanCapteursPrint") for the options proPCSiteName,
// proPCLocation, proPCAlbedo, proPCOrientation, proPCShedTrackDetails and proPCModels.
TReportBlockContent OrientationReportSection(const TPlanCapteurs& aPlane, const TPrintOptions& aOpt);

struct TPlaneReportOptions {
  bool Orientation = true;  // orientation and tracking-algorithm blocks
  bool Models = true;       // transposition and circumsolar models
};
// The orientation and models blocks only.
TReportBlockContent OrientationReportSection(const TPlanCapteurs& aPlane, const TPlaneReportOptions& aOptions = {});

// The distribution of isotropic sky diffuse (aMode 1) or ground albedo (aMode 2) by class of incidence angle, as
// a histogram in percent: classes of 90 / aNAngInc degrees from 0.
TCurveSetContent DiffuseDistributionPlot(const TOrientParams& aOrient, int aMode, int aNHSol = 40, int aNAzSol = 90,
                                         int aNAngInc = 18);

// The plot object of the IAM tool: the distribution is computed again only when the tilt changed (or after
// Reset), so that repeated paints of the same orientation cost nothing.
class TDiffuseDistribPlot {
 public:
  TDiffuseDistribPlot(const TOrientParams& aOrient, int aNHSol = 40, int aNAzSol = 90, int aNAngInc = 18);
  TOrientParams Orient;
  int DistribMode = 1;  // 1 sky diffuse, 2 ground albedo
  // Forces a new computation at the next paint (the IAM tool calls it when the mode changes).
  void Reset() { fInclPlaneA = -1; }
  TCurveSetContent Paint();
  int Computations() const { return fComputations; }

 private:
  int fNHSol, fNAzSol, fNAngInc;
  double fInclPlaneA = -1;
  std::vector<double> fDistrib;
  int fComputations = 0;
};

}  // namespace tarvik
