#pragma once
// The collector plane's section of the report, as content (drawing belongs to the report engine): the
// orientation, the tracking algorithm and the models used. The configuration of sheds and trackers needs the
// variant's shading scene and is added by the variant.
#include "components/content/report_content.h"
#include "project/orientation/coll_plane.h"

namespace tarvik {

struct TPlaneReportOptions {
  bool Orientation = true;  // orientation and tracking-algorithm blocks
  bool Models = true;       // transposition and circumsolar models
};

// The section "PVFieldOrientation" (stored name "TPlanCapteursPrint").
TReportBlockContent OrientationReportSection(const TPlanCapteurs& aPlane, const TPlaneReportOptions& aOptions = {});

// The distribution of isotropic sky diffuse (aMode 1) or ground albedo (aMode 2) by class of incidence angle, as
// a histogram in percent: classes of 90 / aNAngInc degrees from 0.
TCurveSetContent DiffuseDistributionPlot(const TOrientParams& aOrient, int aMode, int aNHSol = 40, int aNAzSol = 90,
                                         int aNAngInc = 18);

}  // namespace tarvik
