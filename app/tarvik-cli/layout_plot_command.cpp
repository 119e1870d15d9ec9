/*
 * Draws the module layout of a project's variant into a picture file, for one table orientation or
 * for one stored print page. Cheap checks on the options and the picture format come before the
 * project is loaded. The tables are then rebuilt from the shading scene, the print page or
 * orientation is selected on the layout, and the plot object paints from that same layout. The
 * selection must therefore be complete before the picture is saved.
 */
#include "layout_plot_command.h"

#include <iostream>
#include <string>

#include "cli_format.h"
#include "plot/modulelayout/ml_tables_plot.h"
#include "plot/qt/plot_picture_file.h"
#include "project/modulelayout/module_layout.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "report/variant/ml_report_page.h"
#include "shading/modulelayout/ml_scene_link.h"
#include "shading/scene/shd_scene.h"

namespace tarvik::cli {

namespace {
constexpr const char* kPlotLayoutCmd = "plot layout";
}  // namespace

int RunPlotLayout(const std::vector<std::string_view>& args) {
  std::string project, out;
  // A page of 0 means that no print page was asked for, since --page accepts numbers from 1 only.
  int variant = -1, orient = 1, page = 0;
  bool outlines = false;
  // The first argument is the word "layout" itself, so options start at index 1.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kPlotLayoutCmd, "only one project file is drawn");
      project = std::string(name);
      continue;
    }
    // This is the one option without a value, so it is handled before the test that demands one.
    if (name == "--outlines") {
      outlines = true;
      continue;
    }
    if (i + 1 >= args.size())
      return FailOptionWithoutValue(kPlotLayoutCmd, name, {"--variant", "--orient", "--page", "--out"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant))
        return FailCommand(kPlotLayoutCmd, "--variant takes a variant number from 0");
    } else if (name == "--orient") {
      const auto o = ParseIntArg<int>(value);
      if (!o || *o < 1 || *o > TModuleLayout::kMLNOrient)
        return FailCommand(kPlotLayoutCmd, "--orient takes an orientation from 1 to 8");
      orient = *o;
    } else if (name == "--page") {
      const auto p = ParseIntArg<int>(value);
      if (!p || *p < 1) return FailCommand(kPlotLayoutCmd, "--page takes a print page number from 1");
      page = *p;
    } else if (name == "--out") {
      out = std::string(value);
    } else {
      return FailCommand(kPlotLayoutCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kPlotLayoutCmd, "a project file (.PRJ) is needed");
  if (out.empty()) return FailCommand(kPlotLayoutCmd, "give the picture file with --out FILE");
  // The format follows from the file name, so an unsupported extension fails before the project is
  // loaded.
  if (PictureFormatOfName(out) == TPictureFormat::pfUnknown)
    return FailCommand(kPlotLayoutCmd, "unknown picture format of '" + out + "': use .png, .bmp, .jpg, .svg or .pdf");
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kPlotLayoutCmd, project, variant, loaded)) return 2;
  // The output can be checked only now, because the files it is compared with are known once the
  // variant is loaded.
  if (!out.empty() && !OutputFile(kPlotLayoutCmd, out, LoadedVariantInputs(loaded))) return 2;
  TModuleLayout* layout = loaded.Variant->ModuleLayout.get();
  if (layout == nullptr || layout->NMLTables() == 0)
    return FailCommand(kPlotLayoutCmd, "the variant '" + loaded.VariantFile + "' has no module layout");
  // The file holds the tables' modules, not their sizes, places and orientations: the scene gives them again.
  if (auto* scene = dynamic_cast<TShdScene*>(loaded.Variant->ShdScene.get())) {
    TMLShdSceneLink link(*scene);
    const tErrorRec rec = link.UpDateMLTablesFromShdScene(*layout, kPlotLayoutCmd);
    // Only a fatal error stops the drawing here; lesser findings let it go on.
    if (rec.HasFatalError()) return FailCommand(kPlotLayoutCmd, "the layout's tables: " + rec.EMessage);
  }
  TMLTablesPlot plot(tPlotMode::pmBitMap, layout);
  plot.SetPlotOrig = DefaultMLPlotOrigSetter();
  if (page > 0) {
    // Pages count from 1 and the vector from 0: with 3 pages, --page 3 takes index 2 and --page 4
    // is refused.
    if (page > static_cast<int>(layout->MLPrintPages.size()))
      return FailCommand(kPlotLayoutCmd, "the layout has " + std::to_string(layout->MLPrintPages.size()) +
                                             " print page(s)");
    TMLPrintPage* p = layout->MLPrintPages[static_cast<size_t>(page - 1)].get();
    if (!p->IsPageValid(layout))
      return FailCommand(kPlotLayoutCmd, "print page " + std::to_string(page) + " names a table the layout lacks");
    layout->ActualMLPrintPage = p;
    // Layout and plot each hold this flag, and both are set together.
    layout->PaintFromPrintForm = plot.PaintFromPrintForm = true;
    // The page brings its own orientation, which replaces any value given with --orient.
    orient = p->NoOrientSel;
  }
  bool any = false;
  for (int32_t no = 1; no <= layout->NMLTables(); ++no)
    any = any || layout->MLTable(no)->NoOrient3D == orient;
  // An orientation without tables is an error, so no picture is written for it. The test comes
  // after the page selection because the page may have changed the orientation.
  if (!any) return FailCommand(kPlotLayoutCmd, "the layout has no table of orientation " + std::to_string(orient));
  layout->NoOrientSel = orient;
  plot.PaintModules = !outlines;
  plot.NPaint = 0;
  const tErrorRec rec = SavePlotPicture(plot, out, 1600, 1000, 96);
  // Unlike the table update above, a mere warning counts as a failure here.
  if (rec.HasErrorOrWarning()) return FailCommand(kPlotLayoutCmd, "cannot write '" + out + "': " + rec.EMessage);
  std::cerr << "plot: wrote " << out << "\n";
  return 0;
}

}  // namespace tarvik::cli
