#pragma once
// The framework's preview of a plot's or a table's document set to the report preview window.

namespace tarvik::ui {

void InstallReportPreview();

}  // namespace tarvik::ui
