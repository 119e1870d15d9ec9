#include "circuit_command.h"

#include <iostream>
#include <string>

#include "cli_format.h"
#include "plot/circuit/circuit_diagram.h"
#include "plot/qt/picture_backend.h"
#include "plot/qt/plot_picture_file.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/project/project.h"
#include "project/variant/vcalcul.h"
#include "project_variant.h"
#include "util/files/file_utils.h"

namespace tarvik::cli {

namespace {
constexpr std::string_view kCmd = "circuit";

std::string CircuitNumber(double v) {
  std::string s = FixedStr(v, 2);
  // Shortest form: 100.00 is 100, 2.50 is 2.5.
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  return s;
}

int WriteCircuitPicture(const TCircuitDiagram& aDiagram, const std::string& aOut) {
  const TPictureFormat fmt = PictureFormatOfName(aOut);
  if (fmt != TPictureFormat::pfPng && fmt != TPictureFormat::pfSvg && fmt != TPictureFormat::pfPdf)
    return FailCommand(kCmd, "unknown picture format of '" + aOut + "': use .svg, .png or .pdf");
  std::string why;
  TPictureBackend* backend = PictureBackend(why);
  if (backend == nullptr) return FailCommand(kCmd, "no picture can be written: " + why);
  // The printed sheet at 160 pixels per inch.
  TPictureRequest request;
  request.Format = fmt;
  request.FileName = aOut;
  request.Dpi = 160;
  const TTextSize size = {static_cast<int>(aDiagram.SheetWidth() * 160 / 25.4),
                          static_cast<int>(aDiagram.SheetHeight() * 160 / 25.4)};
  request.Width = size.Width;
  request.Height = size.Height;
  request.Title = aDiagram.Title;
  std::unique_ptr<TPictureDevice> device = backend->Open(request);
  if (!device) return FailCommand(kCmd, "cannot write '" + aOut + "'");
  device->Canvas().FontDpi = 160;
  aDiagram.Draw(device->Canvas(), 160 / 25.4);
  if (!device->End() || (fmt == TPictureFormat::pfPng && !device->Write()))
    return FailCommand(kCmd, "cannot write '" + aOut + "'");
  return 0;
}
}  // namespace

int RunCircuit(const std::vector<std::string_view>& args) {
  std::string project, out;
  int variant = -1;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!project.empty()) return FailCommand(kCmd, "only one project file is read");
      project = std::string(name);
      continue;
    }
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--variant", "--out"});
    const std::string_view value = args[++i];
    if (name == "--variant") {
      if (!ParseVariantNumber(value, variant)) return FailCommand(kCmd, "--variant takes a variant number from 0");
    } else if (name == "--out") {
      out = std::string(value);
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (project.empty()) return FailCommand(kCmd, "a project file (.PRJ) is needed");
  TLoadedVariant loaded;
  if (!LoadProjectVariant(kCmd, project, variant, loaded)) return 2;
  if (!out.empty() && !OutputFile(kCmd, out, LoadedVariantInputs(loaded))) return 2;
  TMainArray* array = loaded.Variant->GetMainArray();
  bool anyInverter = false;
  for (int32_t i = 1; array != nullptr && i <= array->NSubArrays(); ++i)
    anyInverter = anyInverter || array->SubArray(i)->Inverter != nullptr;
  if (array == nullptr || !anyInverter || array->SystemCircuit == nullptr)
    return FailCommand(kCmd, "the variant '" + NomFichSansChemin(loaded.VariantFile) +
                                 "' has no grid inverter: its array has no system circuit");
  TCircuitBuilder builder(array);
  TErrorList errors;
  builder.UpdateCircuit(errors);
  if (errors.HasFatalError())
    std::cerr << "circuit: " << OneLine(errors.GetFirst(esFatal).EMessage) << " (" << errors.Count()
              << " finding(s))\n";
  std::cout << "level;kind;name;wire;length_m;section_mm2;loss_pct\n";
  for (const TCircuitTableRow& r : CircuitTable(builder)) {
    std::cout << r.Level << ';' << r.Kind << ';' << r.Name << ';' << r.Wire << ';';
    if (r.HasCable && r.LengthM > 0) std::cout << CircuitNumber(r.LengthM);
    std::cout << ';';
    if (r.HasCable && r.SectionMM2 > 0) std::cout << CircuitNumber(r.SectionMM2);
    std::cout << ';';
    if (r.HasCable) std::cout << FixedStr(r.LossPct, 2);
    std::cout << '\n';
  }
  if (!out.empty()) {
    TCircuitDiagram diagram(builder);
    SetCircuitTitleTexts(diagram.TitleBlock, loaded.ProjectPath, loaded.Project ? loaded.Project->Comment : "",
                         loaded.VariantFile, loaded.Variant->Comment, GetTDateNow());
    if (const int rc = WriteCircuitPicture(diagram, out); rc != 0) return rc;
  }
  return 0;
}

}  // namespace tarvik::cli
