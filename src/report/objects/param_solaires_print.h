#pragma once
// The solar parameter tool's report block: the tool's site and its plane, printed by a collector plane made for
// the purpose (never the caller's), under the plane's own default options.
#include "components/content/report_content.h"

namespace tarvik {

class TParamSolaires;

// The block "SolarParam" titled with the text of SolarParameters, holding the plane's section (site name, location
// and albedo, orientation and models) for the tool's orientation on its site; without a site, the orientation
// and models only.
TReportBlockContent ParamSolairesReportContent(const TParamSolaires& aParamSol);

}  // namespace tarvik
