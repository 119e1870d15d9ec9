#include "components/content/report_content.h"

#include <cctype>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "util/core/texts.h"
#include "util/text/dates.h"
#include "util/text/number_format.h"

namespace tarvik {

namespace {

constexpr int kFullWidth = 99;

bool CommercialOption(TPrintOption o) {
  return o >= TPrintOption::proCommManufModel && o <= TPrintOption::proCommPrices;
}

// A file name the program gave to a new object and that was never saved under a name of the user's.
bool IsNewFileName(const std::string& name) {
  if (name.size() < 3) return false;
  return std::toupper(static_cast<unsigned char>(name[0])) == 'N' &&
         std::toupper(static_cast<unsigned char>(name[1])) == 'E' &&
         std::toupper(static_cast<unsigned char>(name[2])) == 'W';
}

std::string Mm(double metres) { return ReStr(metres * 1000.0, 0, 0); }

}  // namespace

void AddCommercialContent(TReportBlockContent& parent, const TCommercial& commercial, const TObjPV& owner,
                          const TPrintOptions& options) {
  bool any = false;
  bool onlyManufModel = true;
  for (int i = 0; i < kPrintOptionCount; ++i) {
    const auto o = static_cast<TPrintOption>(i);
    if (!options.Has(o) || !CommercialOption(o)) continue;
    any = true;
    if (o != TPrintOption::proCommManufModel) onlyManufModel = false;
  }
  if (!any) return;

  if (onlyManufModel) {
    TReportBlockContent& b = parent.AddChild({}, "CommercialManufModel");
    b.BlockWidth = kFullWidth;
    b.LineColumns = {40, 45, 10};
    b.AddLine(T("Manufacturer", toCapital), commercial.Manufacturer, {});
    b.AddLine(T("Model_Comp", toCapital), commercial.Model, {});
    return;
  }

  const int parentColumns = parent.ChildColumns;
  TReportBlockContent& b = parent.AddChild(T("CommercialData"), "CommercialData");
  b.BlockWidth = kFullWidth;
  b.ChildColumns = parentColumns > 1 ? 2 : 1;
  if (options.Has(TPrintOption::proCommManufModel)) {
    b.AddLine(T("Manufacturer", toCapital), commercial.Manufacturer, {});
    b.AddLine(T("Model_Comp", toCapital), commercial.Model, {});
  }
  if (options.Has(TPrintOption::proCommAvailability)) {
    const std::string avail = commercial.AvailabilityStr();
    if (!avail.empty()) b.AddLine(T("CommercialAvailability", toCapital), avail, {});
  }
  if (options.Has(TPrintOption::proCommDataSource))
    b.AddLine(T("CommercialDataSource", toCapital), commercial.DataSource, {});
  if (options.Has(TPrintOption::proCommFileNameAndDate) && !IsNewFileName(owner.NomF)) {
    std::string date;
    if (!(owner.DateF == kDefaultDate)) date = DateStr(owner.DateF, "dd/mm/yy");
    b.AddLine(T("CommercialFileName", toCapital), owner.NomF, date);
  }
  if (options.Has(TPrintOption::proCommRemarks)) {
    bool title = false;
    for (const std::string& r : commercial.Remarks) {
      if (r.empty()) continue;
      if (!title) {
        b.AddLine(T("CommercialRemarks", toCapital));
        title = true;
      }
      b.AddLine(r);
    }
  }
  if (options.Has(TPrintOption::proCommSizes) && commercial.Largeur > 1e-9 && commercial.Hauteur > 1e-9) {
    std::string sizes = Mm(commercial.Largeur) + " x " + Mm(commercial.Hauteur);
    if (commercial.Profondeur > 1e-9) sizes += " x " + Mm(commercial.Profondeur);
    b.AddLine(T("CommercialDimensions", toCapital), sizes, "mm");
    if (commercial.Weight > 1e-9) b.AddLine(T("Weight", toCapital), ReStr(commercial.Weight, 0, 1), "kg");
  }
  // Prices: the commercial record holds no unit price yet, so proCommPrices adds nothing.
}

}  // namespace tarvik
