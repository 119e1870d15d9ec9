#include "project/project/project_report.h"

#include <algorithm>

#include "project/orientation/orientation_report.h"
#include "project/report_tables/value_tables.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

TReportBlockContent ProjectReportSection(const TProjet& p, const TPrintOptions& opt, TReportBlockContent* aParent) {
  return ProjectReportSection(p, p.SitePrj, p.MeteoPrj.get(), opt, aParent);
}

TReportBlockContent ProjectReportSection(const TProjet& p, const TGeoSite& aSite, const TMeteo* aMeteo,
                                         const TPrintOptions& opt, TReportBlockContent* aParent) {
  TReportBlockContent own;
  if (aParent == nullptr) {
    own.Name = "PrjSummary";
    own.Title = T("ProjectSummary");
  }
  TReportBlockContent& parent = aParent != nullptr ? *aParent : own;
  if (opt.Has(TPrintOption::proPrjSiteNameAndCountryOnly))
    AddSiteReportContent(parent, aSite, {TPrintOption::proObjNameAndComment});
  // The site's own albedo only where the project's (the one simulated) is not printed beside it: the same word
  // twice on one page, with values that may differ, reads as a contradiction.
  if (opt.Has(TPrintOption::proPrjLocation)) {
    if (opt.Has(TPrintOption::proPrjAlbedo))
      AddSiteReportContent(parent, aSite, {TPrintOption::proSitLocation});
    else
      AddSiteReportContent(parent, aSite, {TPrintOption::proSitLocation, TPrintOption::proSitAlbedo});
  }
  if (opt.Has(TPrintOption::proPrjAlbedo)) {
    const auto [lo, hi] = std::minmax_element(p.Albedo.begin() + 1, p.Albedo.end());
    if (*hi - *lo < 0.001) {
      TReportBlockContent& b = parent.AddChild(T("ProjectsSettings"), "PrjAlbedo");
      b.AddLine(T("Albedo", toCapital), ReStr(p.Albedo[1], 5, 2), {});
    } else {
      // The monthly values in one row under the months.
      TReportBlockContent& b = parent.AddChild(T("MonthlyAlbedoValues"), "PrjAlbedo");
      b.BlockWidth = 99;
      // Drawn as the table of monthly values, the width of the page.
      b.Image = TReportImageSlot{{}, 1.0, -1.0, 99, -1.0};
      std::vector<std::string> head{std::string()}, row{"Albedo"};
      for (int m = 1; m <= 12; ++m) {
        head.push_back(MonthName(m, 4, true));
        row.push_back(ReStr(p.Albedo[m], 5, 2));
      }
      b.Table = {std::move(head), std::move(row)};
      // Painting reads the project's albedo only.
      AttachValueTable(b, std::make_shared<TValeursMensTab>(const_cast<TProjet*>(&p), 0));
    }
  }
  if (opt.Has(TPrintOption::proPrjMeteoFileName) && aMeteo != nullptr) {
    const TMeteo& met = *aMeteo;
    TReportBlockContent& b = parent.AddChild(T("MeteoData", toCapital), "PrjMetData");
    b.AddLine(met.SiteM);
    const std::string& s = met.SourceM;
    const std::string& t = met.TypeM;
    if (!t.empty())
      b.AddLine(s.find(t) != std::string::npos ? s : s + " - " + t);
    else if (!s.empty())
      b.AddLine(s);
  }
  return own;
}

}  // namespace tarvik
