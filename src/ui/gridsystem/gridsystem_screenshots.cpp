// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the summary and notes window on
// the demo variant's system summary, as the dashboard shows it, and on its notes card.
#include <memory>

#include <QApplication>
#include <QString>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "project/array/main_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/variant/vcalcul.h"
#include "ui/gridsystem/circuit_form.h"
#include "ui/gridsystem/system_schema_form.h"
#include "ui/project/project_session.h"

#include "ui/gridsystem/summary_form.h"
#include "ui/project/project_form.h"
#include "ui/shell/main_window.h"
#include "ui/shell/screenshot_table.h"

namespace tarvik::ui {

namespace {
// The circuit window on the demo variant's circuit, with the dashboard as its opener (the builder lives as long as
// the program, as the window may).
TSystemCircuitForm* CircuitShot(TScreenshotEnv& env) {
  if (!env.OpenDemo() || env.Main.Session().Variant() == nullptr) return nullptr;
  TMainArray* array = env.Main.Session().Variant()->GetMainArray();
  if (array == nullptr || array->SystemCircuit == nullptr) return nullptr;
  static std::unique_ptr<TCircuitBuilder> builder;
  builder = std::make_unique<TCircuitBuilder>(array);
  TSystemCircuitForm* f = TSystemCircuitForm::ShowCircuit(env.Main.ProjectForm(), *builder);
  if (f != nullptr) f->resize(1200, 700);
  return f;
}
}  // namespace

void AddGridSystemScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("summary"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TSummaryForm::ShowSummary(env.Main.ProjectForm());
                      TSummaryForm* f = TSummaryForm::Instance();
                      return f != nullptr && ScreenshotGrab(*f, file);
                    }});
  // The variant's notes card with a line of notes (the demo is not saved).
  bTable.push_back({QStringLiteral("summary_notes"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TSummaryForm::ShowVariantNotes(env.Main.ProjectForm());
                      TSummaryForm* f = TSummaryForm::Instance();
                      if (f == nullptr) return false;
                      f->VariantNotesEdit()->setHtml(QStringLiteral("<b>Site visit</b><ul><li>Roof survey done in May"
                                                                    "</li><li>See https://example.org/roof</li></ul>"));
                      return ScreenshotGrab(*f, file);
                    }});
  // The circuit of the demo variant as a tree with its drawing, the first inverter row selected.
  bTable.push_back({QStringLiteral("circuit"), [](TScreenshotEnv& env, const QString& file) {
                      TSystemCircuitForm* f = CircuitShot(env);
                      if (f == nullptr) return false;
                      for (QTreeWidgetItemIterator it(f->Tree()); *it; ++it)
                        if (TSystemCircuitForm::RowNode(*it) != nullptr &&
                            TSystemCircuitForm::RowNode(*it)->Kind() == TCircuitNodeKind::ckInverter) {
                          f->Tree()->setCurrentItem(*it);
                          break;
                        }
                      return ScreenshotGrab(*f, file);
                    }});
  // Its printable single-line diagram.
  bTable.push_back({QStringLiteral("single_line_diagram"), [](TScreenshotEnv& env, const QString& file) {
                      TSystemCircuitForm* f = CircuitShot(env);
                      if (f == nullptr) return false;
                      f->Pages()->setCurrentIndex(1);
                      return ScreenshotGrab(*f, file);
                    }});
  // The DC-grid system's schema, from the program's images folder.
  bTable.push_back({QStringLiteral("system_schema"), [](TScreenshotEnv&, const QString& file) {
                      TSystemSchemaForm f(nullptr);
                      if (!f.LoadPicture(QStringLiteral("SysResDC.BMP"))) return false;
                      f.adjustSize();
                      return ScreenshotGrab(f, file);
                    }});
}

}  // namespace tarvik::ui
