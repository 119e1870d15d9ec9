// This folder's windows in the screenshot table (`tarvik --screenshot NAME FILE`): the summary and notes window on
// the demo variant's system summary, as the dashboard shows it, and on its notes card; the grid system dialog on
// the demo variant, and with a second sub-array presized from a planned power.
#include <memory>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <QString>
#include <QTabWidget>
#include <QTextEdit>
#include <QTreeWidget>

#include "base/objects/obj_pv.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "components/converters/converter.h"
#include "components/converters/optimizer.h"
#include "project/circuit/circuit_builder.h"
#include "project/variant/vcalcul.h"
#include "ui/framework/screenshot_table.h"
#include "ui/gridsystem/circuit_form.h"
#include "ui/gridsystem/system_schema_form.h"
#include "ui/session/project_session.h"
#include "ui/gridsystem/grid_system_form.h"
#include "project/bifacial/bifacial.h"
#include "project/system/system.h"
#include "project/system/grid_storage.h"
#include "ui/gridsystem/additional_settings_form.h"
#include "ui/gridsystem/bifacial_form.h"
#include "ui/gridsystem/dc_grid_form.h"
#include "ui/gridsystem/grid_storage_form.h"
#include "ui/gridsystem/summary_form.h"

namespace tarvik::ui {

namespace {
// The circuit window on the demo variant's circuit, with the dashboard as its opener (the builder lives as long as
// the program, as the window may).
TSystemCircuitForm* CircuitShot(TScreenshotEnv& env) {
  if (!env.OpenDemo() || env.Variant() == nullptr) return nullptr;
  TMainArray* array = env.Variant()->GetMainArray();
  if (array == nullptr || array->SystemCircuit == nullptr) return nullptr;
  static std::unique_ptr<TCircuitBuilder> builder;
  builder = std::make_unique<TCircuitBuilder>(array);
  TSystemCircuitForm* f = TSystemCircuitForm::ShowCircuit(env.ProjectForm(), *builder);
  if (f != nullptr) f->resize(1200, 700);
  return f;
}
}  // namespace

void AddGridSystemScreenshots(TScreenshotTable& bTable) {
  bTable.push_back({QStringLiteral("summary"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TSummaryForm::ShowSummary(env.ProjectForm());
                      TSummaryForm* f = TSummaryForm::Instance();
                      return f != nullptr && ScreenshotGrab(*f, file);
                    }});
  bTable.push_back({QStringLiteral("grid_system"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TSystemegridForm dlg(&env.Main, *env.Variant());
                      return ScreenshotGrab(dlg, file);
                    }});
  // A second sub-array, a copy of the roof, presized for 10 kWp (the demo is not saved).
  bTable.push_back({QStringLiteral("grid_system_presizing"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TSystemegridForm dlg(&env.Main, *env.Variant());
                      dlg.show();
                      dlg.AddAction()->trigger();
                      if (auto* power = dlg.findChild<QLineEdit*>(QStringLiteral("PlannedPowerEdit"))) {
                        power->setText(QStringLiteral("10"));
                        dlg.TransferController().ControlExit(power);
                      }
                      return ScreenshotGrab(dlg, file);
                    }});
  // The roof on the generic 50 kW inverter of 4 MPPT inputs, presized for 100 kWp (the demo is not saved).
  bTable.push_back({QStringLiteral("grid_system_multi_mppt"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo() || env.Variant() == nullptr) return false;
                      TSystemegridForm dlg(&env.Main, *env.Variant());
                      dlg.show();
                      auto* inverters = dlg.findChild<QComboBox*>(QStringLiteral("InverterComboB"));
                      const int row = inverters != nullptr ? inverters->findText(QStringLiteral("4 MPPT"), Qt::MatchContains) : -1;
                      if (row < 0) return false;
                      inverters->setCurrentIndex(row);
                      emit inverters->activated(row);
                      if (auto* radio = dlg.findChild<QAbstractButton*>(QStringLiteral("PlannedPowerRadioB"))) radio->click();
                      if (auto* power = dlg.findChild<QLineEdit*>(QStringLiteral("PlannedPowerEdit"))) {
                        power->setText(QStringLiteral("100"));
                        dlg.TransferController().ControlExit(power);
                      }
                      return ScreenshotGrab(dlg, file);
                    }});
  // The roof on dual-input string optimizers, two in each string (a 1.2 kW optimizer made here; not saved).
  bTable.push_back({QStringLiteral("grid_system_optimizers"), [](TScreenshotEnv& env, const QString& file) {
                      TVCalcul* v = env.OpenDemo() ? env.Variant() : nullptr;
                      TSubArray* s = v != nullptr && v->GetMainArray() ? v->GetMainArray()->SubArray(1) : nullptr;
                      if (s == nullptr || !s->IsValidModule()) return false;
                      s->SetCalculBit(sa_bits::kOptimizer, true);
                      s->NomFOptimizer = "Dual.OND";
                      s->Optimizer = std::make_unique<TOptimizer>(s);
                      s->Optimizer->OptimizType = s->OptimizerType = opAmptStr;
                      s->Optimizer->CnvNInputs = 2;
                      s->Optimizer->Converter->VMPPMax = s->Optimizer->Converter->VAbsMax = 1000;
                      s->Optimizer->Converter->PNomConv = 1.2;
                      s->NOptSerie = 2;
                      s->OptIN_NModSerie = 3 * 50 + 3;
                      s->OptIN_NModSerie2 = 3 * 50 + 2;
                      TSystemegridForm dlg(&env.Main, *v);
                      return ScreenshotGrab(dlg, file);
                    }});
  // The variant's notes card with a line of notes (the demo is not saved).
  bTable.push_back({QStringLiteral("summary_notes"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TSummaryForm::ShowVariantNotes(env.ProjectForm());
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
  // The storage of the demo variant set to self-consumption: its battery pack page, on a pack of the demo's
  // lithium battery, with what it stands for in the system.
  bTable.push_back({QStringLiteral("grid_storage"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Variant();
                      if (v == nullptr || !v->Systeme) return false;
                      v->GridStorage = std::make_unique<TGridStorage>(v);
                      v->GridStorage->Strategy = gsSelfConsumption;
                      const std::string battery = "Tarvik_DemoLFP51_2V100Ah.BTR";
                      std::unique_ptr<TObjPV> b;
                      const QString batteries =
                          QFileInfo(QString::fromStdString(env.ProjectPath())).dir().filePath(QStringLiteral("../Batteries/"));
                      if (ReadObjetPV(pvBattery, batteries.toStdString() + battery, b).HasNoFatalError() && b) {
                        b->SetParentObj(v->Systeme.get());
                        v->Systeme->Batterie = std::move(b);
                        v->Systeme->NomFBattery = battery;
                        v->Systeme->NBattSerie = 3;
                        v->Systeme->NBattParall = 2;
                      }
                      TGridStorageForm f(env.ProjectForm(), *v);
                      f.show();
                      for (int i = 0; i < 20 && !f.FormReady(); ++i) QApplication::processEvents();
                      f.Pages()->setCurrentIndex(TGridStorageForm::pgPack);
                      return ScreenshotGrab(f, file);
                    }});
  bTable.push_back({QStringLiteral("bifacial_system"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Variant();
                      if (v == nullptr || v->GetMainArray() == nullptr) return false;
                      TMainArray& a = *v->GetMainArray();
                      if (!a.BiFacial) a.BiFacial = std::make_unique<TBiFacial>(&a);
                      TBifacialForm f(env.ProjectForm(), a);
                      return ScreenshotGrab(f, file);
                    }});
  // The sheds' page with its ground view: the rows' cross-section, the clear day on the ground, the values at noon.
  bTable.push_back({QStringLiteral("bifacial_sheds"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Variant();
                      if (v == nullptr || v->GetMainArray() == nullptr) return false;
                      TMainArray& a = *v->GetMainArray();
                      if (!a.BiFacial) a.BiFacial = std::make_unique<TBiFacial>(&a);
                      auto& b = static_cast<TBiFacial&>(*a.BiFacial);
                      b.CreateModels();
                      b.fBifacialModelKind = bmSheds2D;
                      TBifacialForm f(env.ProjectForm(), a);
                      f.show();
                      f.Pages()->setCurrentIndex(TBifacialForm::pgSheds);
                      return ScreenshotGrab(f, file);
                    }});
  // The demo variant as a DC grid of 48 V for 5 kWp planned.
  bTable.push_back({QStringLiteral("dc_grid_system"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Variant();
                      if (v == nullptr || !v->Systeme || v->GetMainArray() == nullptr) return false;
                      v->Systeme->VNomAlim = 48;
                      v->GetMainArray()->SubArrayEff()->PNomSizing = 5;
                      TSystemegridDCForm f(env.ProjectForm(), *v);
                      return ScreenshotGrab(f, file);
                    }});
  // The additional settings on their power factor page, and on the P50-P90 page.
  bTable.push_back({QStringLiteral("power_factor"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Variant();
                      if (v == nullptr || !v->Systeme) return false;
                      TSystemeAddForm f(env.ProjectForm(), *v);
                      f.StartPage = TSystemeAddForm::pgPowerFactor;
                      return ScreenshotGrab(f, file);
                    }});
  bTable.push_back({QStringLiteral("additional_settings"), [](TScreenshotEnv& env, const QString& file) {
                      if (!env.OpenDemo()) return false;
                      TVCalcul* v = env.Variant();
                      if (v == nullptr || !v->Systeme) return false;
                      TSystemeAddForm f(env.ProjectForm(), *v);
                      f.StartPage = TSystemeAddForm::pgP50P90;
                      return ScreenshotGrab(f, file);
                    }});
}

}  // namespace tarvik::ui
