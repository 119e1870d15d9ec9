/*
 * Lays out a window of captioned tool buttons, each wired to a click handler that opens another
 * dialog over it. A handler looks first at the matching hook of the form and, for the import, the
 * transformation and the tables, falls back on a built-in dialog when the hook is empty; the
 * analysis has no such fallback. The hooks are read at the click, so they may be set after
 * construction.
 */
#include "ui/simulation/measured_tools_form.h"

#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/environment/init_var.h"
#include "base/objects/obj_pv.h"
#include "ui/measured/measured_files_form.h"
#include "ui/meteo/meteo_conversion_form.h"
#include "ui/meteo/meteo_file_form.h"

namespace tarvik::ui {

namespace {

// The caller still has to set the caption, connect the click and place the button in a layout.
QPushButton* ToolButton(QWidget* aParent, const char* aName) {
  auto* b = new QPushButton(aParent);
  b->setObjectName(QString::fromLatin1(aName));
  b->setMinimumSize(190, 68);
  return b;
}

}  // namespace

TMeasuredToolsForm::TMeasuredToolsForm(QWidget* aParent) : TFormAnc(aParent, QStringLiteral("DamMainForm")) {
  setObjectName(QStringLiteral("DamMainForm"));
  SetHelpScreen(kMeasuredToolsHelpTopic);
  SetCaption(this, {"DataMeas", toCapital});
  auto* outer = new QVBoxLayout(this);
  // Everything but the Close row.
  auto* panel = new QWidget(this);
  panel->setObjectName(QStringLiteral("DamPanel"));
  outer->addWidget(panel, 1);
  auto* layout = new QVBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  // Created under the form, but adding it to the panel's layout makes the panel its parent.
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("DamLabel"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  SetCaption(title, {"DataMeas", toCapital});
  layout->addWidget(title);
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("DAMLinePanel"));
  line->setFrameShape(QFrame::HLine);
  line->setFixedHeight(1);
  layout->addWidget(line);
  auto* grid = new QGridLayout;
  // Spans both grid columns: labels take rows 0, 2 and 4, and the buttons they introduce go in the
  // row below each.
  auto label = [this, grid](const char* aName, const char* aKey, int aRow) {
    auto* l = new QLabel(this);
    l->setObjectName(QString::fromLatin1(aName));
    l->setWordWrap(true);
    SetCaption(l, {aKey, toCapital});
    grid->addWidget(l, aRow, 0, 1, 2);
  };
  label("DamImportLabel", "DataMeasImportManip", 0);
  QPushButton* import = ToolButton(this, "DamFileImportBtn");
  SetCaption(import, {"ImportCustomHourly", toCapital});
  connect(import, &QPushButton::clicked, this, [this] {
    // A set hook replaces the built-in dialog entirely, since the return ends the click here.
    if (OpenImport) return OpenImport(this);
    TMeteoConversionForm dlg(this, 2);
    dlg.Execute();
  });
  grid->addWidget(import, 1, 0);
  QPushButton* transform = ToolButton(this, "DamFileTransformBtn");
  SetCaption(transform, {"FileTransformation", toCapital});
  connect(transform, &QPushButton::clicked, this, [this] {
    if (OpenTransform) return OpenTransform(this);
    // The folder is looked up again at each click, and the dialog is destroyed when the handler
    // ends.
    TMeasuredFilesForm dlg(this, ObjPVTypeDir(pvDataMeas));
    dlg.Execute();
  });
  grid->addWidget(transform, 1, 1);
  label("DamViewDataLabel", "DatameasTablesInfo", 2);
  QPushButton* tables = ToolButton(this, "DamTablesAndGraphBtn");
  SetCaption(tables, {"DataTableGraph", toCapital});
  connect(tables, &QPushButton::clicked, this, [this] {
    if (OpenTablesGraphs) return OpenTablesGraphs(this);
    (void)TMeteoTablesGraphsForm::Run(this, 3, 0);
  });
  grid->addWidget(tables, 3, 0);
  label("DamAnalysisLabel", "DataMeasSimulInfo", 4);
  fAnalysis = ToolButton(this, "DamAnalysisBtn");
  SetCaption(fAnalysis, {"DataMeasSimul", toCapital});
  connect(fAnalysis, &QPushButton::clicked, this, [this] {
    // Measured data are analysed on grid-connected systems: the kind stays so for what the user does next.
    if (InitVar) InitVar->LastSystemType = stGrid;
    // The test for an empty hook must come first, as calling an empty std::function throws. An
    // unset hook or a false result leaves this window open.
    if (OpenAnalysis && OpenAnalysis(this)) accept();
  });
  grid->addWidget(fAnalysis, 5, 0);
  layout->addLayout(grid);
  // Takes the spare height, so the tools stay together at the top when the window grows.
  layout->addStretch(1);
  // Goes into the outer layout, which keeps the row below the panel and not inside it.
  TButtonRow* row = AddButtonRow(outer, brHelp);
  row->AddButton(QStringLiteral("CloseBtn"), {"Close", toCapital}, [this] { accept(); });
  setMinimumSize(500, 500);
}

}  // namespace tarvik::ui
