/*
 * Fills a geometry mesh's PV fields from the frame or tracker element of its XML, and later moves
 * a tracker's axis. Reading sets defaults first, then overrides the spacings, then for a tracker
 * takes the axis points and angle limits. Each axis point is kept both as numbers and as its text
 * under the same index; the move re-evaluates the texts, so it must come after the reading.
 */
#include "shading/import/collada_pv.h"

#include <algorithm>
#include <optional>

#include "shading/import/collada_model.h"
#include "shading/import/import_common.h"
#include "util/core/runtime_env.h"
#include "util/tags/enum_codes.h"

namespace tarvik {

namespace {

// A missing element is reported at its parent, since there is no node of its own to point at.
double PVReal(const pugi::xml_node& parent, const char* name,
              const std::function<void(const pugi::xml_node&, const std::string&)>& fail) {
  const pugi::xml_node n = parent.child(name);
  const auto v = ParseImportReal(n.child_value());
  if (!v) fail(n ? n : parent, std::string("<") + name + "> needs a number");
  return v.value_or(0.0);
}

}  // namespace

void ReadColladaPV(const pugi::xml_node& m, double unitScale, TDAEMesh& mesh,
                   const std::function<void(const pugi::xml_node&, const std::string&)>& fail) {
  const pugi::xml_node frame = m.child("frame_parameters");
  const pugi::xml_node tracker = m.child("tracker_parameters");
  mesh.IsPV = frame || tracker;
  mesh.FieldType = ftHorizontal;
  mesh.ModSpacingX = mesh.ModSpacingY = GetHiddenParamVal(pi_ModulesDefaultSpacing, 0.02);
  if (!mesh.IsPV) return;
  // When both elements are present the frame wins and the tracker's data is not read.
  const pugi::xml_node params = frame ? frame : tracker;
  // An absent or unreadable spacing keeps the default spacing: a spacing of 0 (what an empty text would read as)
  // would join the modules of the field into one plane, which no model means.
  auto spacing = [&](const char* name, double& out) {
    // With a unit of 0.01, a spacing written 50 becomes 0.5 metres.
    if (const auto v = ParseImportReal(params.child_value(name))) out = *v * unitScale;
  };
  spacing("module_x_spacing", mesh.ModSpacingX);
  spacing("module_y_spacing", mesh.ModSpacingY);
  if (frame) {
    mesh.FieldType = ftFixedPlane;
    return;
  }
  // Any other type text leaves the field ftHorizontal.
  if (std::string(tracker.child_value("tracker_type")) == "single_axis_trackers") mesh.FieldType = ftTrackTiltedAxis;
  for (const pugi::xml_node p : tracker.child("axis_vertices").children()) {
    if (p.type() != pugi::node_element) continue;
    double xyz[3];
    int k = 0;
    std::string_view text = p.child_value();
    mesh.AxisVerticesStr.emplace_back(text);
    // Runs of blanks between the numbers are taken as one: a point written "1  2 3" is still a point.
    size_t i = 0;
    while (k < 3 && i < text.size()) {
      while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) ++i;
      size_t j = i;
      while (j < text.size() && static_cast<unsigned char>(text[j]) > 32) ++j;
      if (j == i) break;
      const auto v = ParseImportReal(text.substr(i, j - i));
      if (!v) fail(p, "an axis point holds something that is not a number");
      xyz[k++] = v.value_or(0.0);
      i = j;
    }
    // "1 2 " stops at the trailing blank with k = 2 and fails; text after a third number is
    // ignored.
    if (k < 3) fail(p, "an axis point needs three numbers");
    mesh.AxisVertices.push_back({xyz[0], xyz[1], xyz[2]});
  }
  mesh.MinPhi = PVReal(tracker, "min_phi", fail);
  mesh.MaxPhi = PVReal(tracker, "max_phi", fail);
  mesh.MinTheta = PVReal(tracker, "min_theta", fail);
  mesh.MaxTheta = PVReal(tracker, "max_theta", fail);
}

bool TDAEMesh::TranslateTrackingAxis(const std::array<int64_t, 3>& aTranslation) {
  // The test relies on the tracker values being contiguous in the enumeration; other field types
  // count as success, unchanged.
  if (FieldType < ftTrackHorizNSAxis || FieldType > ftTrackFrameEW) return true;
  bool ok = true;
  for (size_t n = 0; n < 2 && n < AxisVerticesStr.size() && n < AxisVertices.size(); ++n) {
    const std::string_view text = AxisVerticesStr[n];
    double xyz[3];
    size_t from = 0;
    bool pointOk = true;
    for (int k = 0; k < 3 && pointOk; ++k) {
      const size_t to = std::min(text.find(' ', from), text.size());
      // For "1 2" the third start is 4, past the length 3; the test keeps substr from throwing and
      // fails the point.
      const std::optional<double> v = from <= text.size() ? ExactImportValue(text.substr(from, to - from))
                                                          : std::nullopt;
      pointOk = v.has_value();
      // The sum is made before narrowing: near 2600000 a single steps by 0.25, so 2600000.123
      // would lose its decimals, whereas moved by -2600000 it keeps about 0.123.
      if (pointOk) xyz[k] = double(float(double(aTranslation[size_t(k)]) + *v));
      from = to + 1;
    }
    if (!pointOk) {
      ok = false;
      continue;
    }
    AxisVertices[n] = {xyz[0], xyz[1], xyz[2]};
  }
  return ok;
}

}  // namespace tarvik
