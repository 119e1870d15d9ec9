/*
 * Imports one 3D file into a scene, prints a CSV line per object with its face count, area and
 * bounding box, and can save the scene as a .SHD file. The options are read first, then the input
 * and output paths are checked, the import runs, and the output path is checked again against the
 * documents it reported. The table is printed only once all of that has passed. The scene is
 * written last, so a failed write comes after a complete table.
 */
#include "import3d_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>

#include "base/objects/obj_pv_types.h"
#include "cli_format.h"
#include "shading/import/scene_import.h"
#include "shading/scene/shd_scene.h"

namespace tarvik::cli {

namespace {

constexpr std::string_view kCmd = "import3d";

std::string Import3DFixed(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  std::string s = buf;
  // A tiny negative such as -0.0004 prints as "-0.000"; without its sign it reads as the plain
  // zero it rounds to.
  if (s == "-0.000") s.erase(0, 1);
  return s;
}

}  // namespace

int RunImport3D(const std::vector<std::string_view>& args) {
  std::string file, shd;
  std::optional<double> scale;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view name = args[i];
    if (!name.starts_with("--")) {
      if (!file.empty()) return FailCommand(kCmd, "only one 3D file is read");
      file = std::string(name);
      continue;
    }
    // Both options take a value, so a name in last place fails here before it is even recognised.
    if (i + 1 >= args.size()) return FailOptionWithoutValue(kCmd, name, {"--scale", "--shd"});
    const std::string_view value = args[++i];
    if (name == "--scale") {
      scale = ParseRealArg(value);
      // Negating "greater than zero" refuses a NaN as well as zero and negative numbers.
      if (!scale || !(*scale > 0.0)) return FailCommand(kCmd, "--scale takes a positive number (metres per unit)");
    } else if (name == "--shd") {
      shd = std::string(value);
    } else {
      return FailCommand(kCmd, "unknown option " + std::string(name));
    }
  }
  if (file.empty()) return FailCommand(kCmd, "a 3D file is needed (.dae, .pvc, .3ds, .csv, .txt, .h2p)");
  const auto input = InputFile(kCmd, file);
  if (!input) return 2;
  // The scene is a ".SHD" file, checked before the import and again once every document the import read is known
  // (a COLLADA file refers to others by name), before a byte is written.
  std::optional<std::string> out;
  if (!shd.empty()) {
    out = OutputFile(kCmd, shd, {*input}, ".SHD");
    if (!out) return 2;
  }
  TShdScene scene;
  TImportError err;
  std::vector<std::string> documents;
  if (!ImportFileIntoScene(*input, scale, scene, err, &documents)) return FailCommand(kCmd, OneLine(err.Text()));
  if (out && !OutputFile(kCmd, *out, documents, ".SHD")) return 2;
  std::cout << "object;kind;faces;area_m2;xmin_m;ymin_m;zmin_m;xmax_m;ymax_m;zmax_m\n";
  for (const auto& o : scene.Objects()) {
    std::string name = o->Comment;
    // A separator or line break inside an object's name would shift the columns or split the row.
    for (char& c : name)
      if (c == ';' || c == '\n' || c == '\r') c = ' ';
    double area = 0.0;
    for (const auto& f : o->Faces()) area += f->Area;
    double mn[3] = {std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
                    std::numeric_limits<double>::max()};
    // The bounds start inverted, at the largest value for the minimum and its negative for the
    // maximum, so the first vertex sets both.
    double mx[3] = {-mn[0], -mn[0], -mn[0]};
    for (const TVector3f& v : o->VerticesAbsolute()) {
      const double c[3] = {v.x, v.y, v.z};
      for (int k = 0; k < 3; ++k) mn[k] = std::min(mn[k], c[k]), mx[k] = std::max(mx[k], c[k]);
    }
    // An object without vertices would otherwise print the inverted starting bounds.
    if (o->VerticesAbsolute().empty()) std::fill(mn, mn + 3, 0.0), std::fill(mx, mx + 3, 0.0);
    std::cout << name << ';' << ObjPVTypeValueName(o->ObjPVType) << ';' << o->NFaces() << ';' << Import3DFixed(area);
    for (double v : mn) std::cout << ';' << Import3DFixed(v);
    for (double v : mx) std::cout << ';' << Import3DFixed(v);
    std::cout << '\n';
  }
  if (out) {
    const std::filesystem::path p(*out);
    const tErrorRec rec = scene.WriteObj(p.filename().string(), p.parent_path().string());
    if (rec.ErrCode != ecNone) return FailCommand(kCmd, "the scene cannot be written to " + *out + ": " + OneLine(rec.EMessage));
  }
  return 0;
}

}  // namespace tarvik::cli
