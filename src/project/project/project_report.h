#pragma once
// The project's section of the report, as content: the site, the albedo (one line, or the monthly values) and the
// meteo data used.
#include "components/content/report_content.h"
#include "project/project/project.h"

namespace tarvik {

// Under aParent when given (the section's blocks become its children; the result is then empty); else a block
// "PrjSummary" titled "ProjectSummary" holding them, which is returned. Options: proPrjSiteNameAndCountryOnly,
// proPrjLocation, proPrjAlbedo, proPrjMeteoFileName (needs the project's meteo; left out without one).
TReportBlockContent ProjectReportSection(const TProjet& aProject, const TPrintOptions& aOpt,
                                         TReportBlockContent* aParent = nullptr);
// The same with another site and meteo data in place of the project's own (a variant's report prints those its
// simulation used); aMeteo may be null.
TReportBlockContent ProjectReportSection(const TProjet& aProject, const TGeoSite& aSite, const TMeteo* aMeteo,
                                         const TPrintOptions& aOpt, TReportBlockContent* aParent = nullptr);

}  // namespace tarvik
