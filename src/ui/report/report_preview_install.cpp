/*
 * Hands the framework's print preview a callback that builds a new TReportPreviewForm for each
 * call and returns Execute's result.
 */
#include "ui/report/report_preview_install.h"

#include "ui/framework/print_preview.h"
#include "ui/report/report_preview_form.h"

namespace tarvik::ui {

void InstallReportPreview() {
  SetPrintPreview([](QWidget* aParent, TPrint& aPrint, TVCalcul* aVariant) {
    TReportPreviewForm preview(aParent);
    return preview.Execute(aParent, aPrint, aVariant);
  });
}

}  // namespace tarvik::ui
