#include "shading/import/collada_model.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "geometry/triangulation.h"
#include "shading/import/collada_pv.h"

namespace tarvik {

namespace {

// Nested node elements deeper than this are taken for a hostile document, not a model.
constexpr int kDAEMaxNodeDepth = 256;
// Documents referenced from documents, at most this deep, and at most this many in all for one import.
constexpr size_t kDAEMaxChain = 16;
constexpr int kDAEMaxDocuments = 64;

bool DAEIsSep(char c) { return static_cast<unsigned char>(c) <= 32; }

template <class F>
void DAEForEachPiece(std::string_view text, F&& f) {
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && DAEIsSep(text[i])) ++i;
    size_t j = i;
    while (j < text.size() && !DAEIsSep(text[j])) ++j;
    if (j > i) f(text.substr(i, j - i));
    i = j;
  }
}

bool DAESameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// "#id" or "id" against an id.
bool DAEUrlNames(std::string_view url, std::string_view id) {
  if (!url.empty() && url.front() == '#') url.remove_prefix(1);
  return !id.empty() && DAESameNoCase(url, id);
}

// The key of an id in the look-up tables: DAESameNoCase compares ids so.
std::string DAEKey(std::string_view id) {
  std::string k(id);
  for (char& c : k) c = char(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

// The first entry of an id is kept: the walks the tables replace took the first one in document order. An empty
// id is never named.
template <class Map, class Value>
void DAEIndex(Map& map, std::string_view id, Value v) {
  if (!id.empty()) map.emplace(DAEKey(id), v);
}

// The entry a url "#id" or "id" names, as DAEUrlNames reads it; null when none.
template <class Map>
const typename Map::mapped_type* DAEFind(const Map& map, std::string_view url) {
  if (!url.empty() && url.front() == '#') url.remove_prefix(1);
  const auto it = map.find(DAEKey(url));
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

struct TDAEFault {
  int Line;
  std::string Message;
};

struct TDAEReader {
  TDAEReader(TDAEModel& m, std::string_view text, std::string folder) : M(m), Text(text), Folder(std::move(folder)) {}
  TDAEModel& M;
  std::string_view Text;
  std::string Folder;

  [[noreturn]] void Fail(const pugi::xml_node& n, const std::string& msg) const {
    const ptrdiff_t off = n ? n.offset_debug() : -1;
    throw TDAEFault{off >= 0 ? LineOfOffset(Text, size_t(off)) : 0, msg};
  }

  std::vector<double> Floats(const pugi::xml_node& n, size_t expectAtLeast = 0) const {
    std::vector<double> out;
    DAEForEachPiece(n.child_value(), [&](std::string_view piece) {
      const auto v = ParseImportReal(piece);
      if (!v) Fail(n, "'" + std::string(piece.substr(0, 40)) + "' is not a number");
      out.push_back(*v);
    });
    if (out.size() < expectAtLeast)
      Fail(n, "<" + std::string(n.name()) + "> needs " + std::to_string(expectAtLeast) + " numbers");
    return out;
  }

  std::vector<int64_t> Ints(const pugi::xml_node& n) const {
    std::vector<int64_t> out;
    DAEForEachPiece(n.child_value(), [&](std::string_view piece) {
      int64_t v = 0;
      const auto r = std::from_chars(piece.data(), piece.data() + piece.size(), v);
      if (r.ec != std::errc() || r.ptr != piece.data() + piece.size())
        Fail(n, "'" + std::string(piece.substr(0, 40)) + "' is not a whole number");
      out.push_back(v);
    });
    return out;
  }

  int64_t IntAttr(const pugi::xml_node& n, const char* name) const {
    const pugi::xml_attribute a = n.attribute(name);
    int64_t v = 0;
    const std::string_view s = a.value();
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (!a || r.ec != std::errc() || r.ptr != s.data() + s.size())
      Fail(n, "<" + std::string(n.name()) + "> needs a whole number in '" + name + "'");
    return v;
  }

  void ReadAsset(const pugi::xml_node& asset) {
    if (const pugi::xml_node unit = asset.child("unit")) {
      if (const pugi::xml_attribute meter = unit.attribute("meter")) {
        const auto v = ParseImportReal(meter.value());
        if (!v || !(*v > 0.0)) Fail(unit, "the unit's 'meter' is not a positive number");
        M.UnitScale = *v;
      }
    }
    const std::string up = asset.child_value("up_axis");
    if (up == "Y_UP") {
      // right +X, up +Y, towards the viewer +Z: (x, y, z) becomes (x, -z, y)
      M.UpAxis.m[0] = {1, 0, 0, 0};
      M.UpAxis.m[1] = {0, 0, 1, 0};
      M.UpAxis.m[2] = {0, -1, 0, 0};
    } else if (up == "X_UP") {
      // right -Y, up +X, towards the viewer +Z: (x, y, z) becomes (-y, -z, x)
      M.UpAxis.m[0] = {0, 0, 1, 0};
      M.UpAxis.m[1] = {-1, 0, 0, 0};
      M.UpAxis.m[2] = {0, -1, 0, 0};
    }
    const pugi::xml_node contributor = asset.child("contributor");
    M.IsSketchup = contributor && std::string_view(contributor.child_value("authoring_tool")).find("SketchUp") !=
                                      std::string_view::npos;
  }

  std::unordered_map<std::string, size_t> fEffectIndex;
  std::unordered_map<std::string, TDAEMesh*> fMeshIndex;
  std::unordered_map<std::string, TDAEMesh*> fControllerIndex;

  void ReadImages(const pugi::xml_node& lib) {
    for (const pugi::xml_node im : lib.children("image")) {
      TGEImage g;
      g.Id = im.attribute("id").value();
      g.Name = im.attribute("name").value();
      const pugi::xml_node from = im.child("init_from");
      // COLLADA 1.4 writes the file as the text; 1.5 in a ref element.
      g.FileName = from.first_child().type() == pugi::node_element ? from.child_value("ref") : from.child_value();
      if (g.FileName.find("file://") != std::string::npos) g.FileName.erase(0, 7);
      M.fImageList.push_back(std::move(g));
    }
  }

  // A parameter's sid and the text it refers to: the image id of a surface, the surface of a sampler.
  using TDAESurfaces = std::vector<std::pair<std::string, std::string>>;

  // The text of the pair whose sid is id; the last pair's text when none matches, empty with none.
  static std::string FindSurfaceSource(const std::string& id, const TDAESurfaces& pairs) {
    std::string r;
    for (const auto& [sid, source] : pairs) {
      r = source;
      if (DAESameNoCase(sid, id)) break;
    }
    return r;
  }

  int FindImage(const std::string& text) const {
    if (text.empty()) return -1;
    const std::string sampled = text + "-sampler";
    for (size_t i = 0; i < M.fImageList.size(); ++i) {
      const TGEImage& g = M.fImageList[i];
      if (DAESameNoCase(g.Id, text) || DAESameNoCase(g.Id, sampled) || DAESameNoCase(g.Name, text) ||
          DAESameNoCase(g.Name, sampled))
        return int(i);
    }
    return -1;
  }

  // A colour-or-texture element into a map: a map holding an image keeps it; one without may take an image through
  // its sampler, or the texture named directly, or else the colour.
  void ResolveMap(TGEMap& map, const pugi::xml_node& el, const TDAESurfaces& samplers) const {
    if (!el) return;
    // Only a texture element looks for an image: a colour beside samplers stays a colour.
    if (const pugi::xml_node t = el.child("texture")) {
      const std::string texture = t.attribute("texture").value();
      if (map.Image < 0) map.Image = FindImage(FindSurfaceSource(texture, samplers));
      if (map.Image < 0) map.Image = FindImage(texture);
    }
    if (map.Image >= 0) return;
    if (const pugi::xml_node c = el.child("color")) {
      const std::vector<double> v = Floats(c);
      if (v.size() >= 3) {
        map.Color.R = float(v[0]);
        map.Color.G = float(v[1]);
        map.Color.B = float(v[2]);
      }
    }
  }

  void ReadEffect(const pugi::xml_node& e) {
    TGEEffect fx;
    fx.Id = "#" + std::string(e.attribute("id").value());
    const pugi::xml_node profile = e.child("profile_COMMON");
    TDAESurfaces surfaces, samplers;
    for (const pugi::xml_node np : profile.children("newparam"))
      for (const pugi::xml_node c : np.children()) {
        const bool surface = DAESameNoCase(c.name(), "surface"), sampler = DAESameNoCase(c.name(), "sampler2D");
        if (!surface && !sampler) continue;
        TDAESurfaces& list = surface ? surfaces : samplers;
        std::string source = list.empty() ? std::string() : list.back().second;
        for (const pugi::xml_node k : c.children(surface ? "init_from" : "source")) source = k.child_value();
        list.emplace_back(np.attribute("sid").value(), std::move(source));
      }
    for (auto& s : samplers) s.second = FindSurfaceSource(s.second, surfaces);
    for (TGEPhongMapMode m : {TGEPhongMapMode::Ambient, TGEPhongMapMode::Diffuse, TGEPhongMapMode::Specular})
      fx.Map(m).Color = {1, 1, 1, 1};
    const pugi::xml_node tech = profile.child("technique");
    fx.Map(TGEPhongMapMode::Ambient).Color = {0, 0, 0, 1};
    const std::pair<const char*, std::vector<std::pair<const char*, TGEPhongMapMode>>> shaders[] = {
        {"lambert", {{"ambient", TGEPhongMapMode::Ambient}, {"diffuse", TGEPhongMapMode::Diffuse}}},
        {"blinn", {{"ambient", TGEPhongMapMode::Ambient}, {"diffuse", TGEPhongMapMode::Diffuse},
                   {"specular", TGEPhongMapMode::Specular}}},
        {"phong", {{"ambient", TGEPhongMapMode::Ambient}, {"diffuse", TGEPhongMapMode::Diffuse},
                   {"specular", TGEPhongMapMode::Specular}}},
    };
    for (const auto& [shader, maps] : shaders)
      for (const auto& [name, mode] : maps) ResolveMap(fx.Map(mode), tech.child(shader).child(name), samplers);
    // Whether the diffuse colour is the file's own (a texture, or no diffuse at all, is not).
    bool given = false;
    for (const char* shader : {"lambert", "blinn", "phong"}) {
      const pugi::xml_node d = tech.child(shader).child("diffuse");
      if (d.child("color")) given = true;
    }
    fDiffuseGiven.push_back(given && fx.Map(TGEPhongMapMode::Diffuse).Image < 0);
    M.fEffects.push_back(std::move(fx));
    DAEIndex(fEffectIndex, M.fEffects.back().Id.substr(1), M.fEffects.size() - 1);
  }
  std::vector<bool> fDiffuseGiven;  // per effect

  void ReadMaterials(const pugi::xml_node& lib) {
    for (const pugi::xml_node m : lib.children("material")) {
      TGEMaterial mat;
      mat.Id = m.attribute("id").value();
      // An unnamed material is listed by its id: the import's review lists would otherwise show a blank surface.
      mat.Name = m.attribute("name") ? m.attribute("name").value() : mat.Id;
      const pugi::xml_node ie = m.child("instance_effect");
      const std::string url = ie.attribute("url").value();
      // Only "#id" names an effect here.
      const size_t* effect = url.size() > 1 && url[0] == '#' ? DAEFind(fEffectIndex, url) : nullptr;
      if (!effect) Fail(ie ? ie : m, "Effect id " + url + " not found. File is corrupt.");
      const TGEEffect& fx = M.fEffects[*effect];
      mat.Ambient = fx.Map(TGEPhongMapMode::Ambient).Color;
      mat.DiffuseF = fx.Map(TGEPhongMapMode::Diffuse).Color;
      mat.Specular = fx.Map(TGEPhongMapMode::Specular).Color;
      if (fDiffuseGiven[*effect]) {
        auto byte = [](float f) { return uint32_t(std::lround(std::clamp(double(f), 0.0, 1.0) * 255.0)); };
        mat.Diffuse = byte(mat.DiffuseF.R) | (byte(mat.DiffuseF.G) << 8) | (byte(mat.DiffuseF.B) << 16);
        mat.HasDiffuse = true;
      }
      mat.DiffuseMap = m.attribute("name").value();
      ResolveImageFile(mat);
      M.fMaterials.push_back(std::move(mat));
      DAEIndex(M.fMaterialIndex, M.fMaterials.back().Id, M.fMaterials.size() - 1);
    }
  }

  // The material's name taken for an image file of the document's folder (as written, or its file name alone):
  // a name never reaches elsewhere on the disk.
  void ResolveImageFile(TGEMaterial& mat) const {
    std::string name = mat.DiffuseMap;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::filesystem::path rel(name);
    if (rel.filename().empty()) return;
    std::vector<std::filesystem::path> cands;
    const bool inside = rel.is_relative() && std::none_of(rel.begin(), rel.end(), [](const auto& c) { return c == ".."; });
    if (inside) cands.push_back(std::filesystem::path(Folder) / rel);
    cands.push_back(std::filesystem::path(Folder) / rel.filename());
    std::error_code ec;
    for (const std::filesystem::path& cand : cands)
      if (std::filesystem::is_regular_file(cand, ec)) {
        mat.DiffuseMap = cand.string();
        mat.DiffuseMapFound = true;
        return;
      }
  }

  struct TDAESource {
    std::string Id;
    std::vector<double> Data;
    size_t Stride = 1;
    pugi::xml_node Array;  // its float_array, for the texts of positions
  };

  // The position, normal and texture-coordinate inputs of the vertices element or of a primitive group.
  enum TSourceMode { smVertex, smNormal, smTexCoord, smCount };
  struct TSourceSemantic {
    const TDAESource* Source = nullptr;
    int64_t Offset = -1;
  };
  using TSourceSemantics = std::array<TSourceSemantic, smCount>;

  static const TDAESource* FindVertexSource(const std::vector<TDAESource>& sources, std::string_view url) {
    for (const TDAESource& s : sources)
      if (DAEUrlNames(url, s.Id)) return &s;
    return nullptr;
  }

  // The vertex source of the groups of one geometry, built again only when a group uses other sources: the groups
  // of a geometry mostly share theirs, and a large mesh is not copied once per group.
  struct TGroupSource {
    const TDAESource *Pos = nullptr, *Nor = nullptr, *Tex = nullptr;
    TGEVertexSource Source;
  };

  // The texts of a source's numbers as the file wrote them. A number in a form the exact evaluation does not take (a
  // decimal comma, ".5", "5.", more digits than 64 bits hold) keeps the shortest text of the value it was read as:
  // the file reads as before, and its extents come from that value.
  static std::vector<std::string> NumberTexts(const TDAESource& s) {
    std::vector<std::string> out;
    out.reserve(s.Data.size());
    DAEForEachPiece(s.Array.child_value(), [&](std::string_view piece) {
      if (out.size() >= s.Data.size()) return;
      if (ExactImportValue(piece)) {
        out.emplace_back(piece);
        return;
      }
      char buf[40];
      const auto r = std::to_chars(buf, buf + sizeof buf, s.Data[out.size()]);
      out.emplace_back(buf, r.ptr);
    });
    return out;
  }

  // The first three numbers of each entry of a source, an accessor's stride honoured (a point written with a fourth
  // number is not read as the next one's start).
  template <class Value, class Number>
  static std::vector<Value> FirstThree(const std::vector<Number>& data, size_t stride) {
    std::vector<Value> out;
    out.reserve(3 * (data.size() / stride));
    for (size_t i = 0; i + stride <= data.size(); i += stride)
      for (size_t j = 0; j < 3; ++j) out.push_back(Value(data[i + j]));
    return out;
  }

  static void BuildVertexSource(TGroupSource& g, const TDAESource* pos, const TDAESource* nor, const TDAESource* tex) {
    if (g.Pos == pos && g.Nor == nor && g.Tex == tex && pos != nullptr) return;
    g = {pos, nor, tex, {}};
    g.Source.SetPositionSource(FirstThree<double>(pos->Data, pos->Stride));
    g.Source.SetPositionStrSource(FirstThree<std::string>(NumberTexts(*pos), pos->Stride));
    if (nor) g.Source.SetNormalSource(FirstThree<float>(nor->Data, nor->Stride));
    if (tex) g.Source.SetTextue0Source(std::vector<float>(tex->Data.begin(), tex->Data.end()), int(tex->Stride));
  }

  void ReadPrimitive(const pugi::xml_node& prim, const std::vector<TDAESource>& sources,
                     const std::string& verticesId, const TSourceSemantics& vertices, TGroupSource& source,
                     TDAEMesh& mesh) {
    TSourceSemantics group;
    int64_t maxOffset = -1;
    for (const pugi::xml_node in : prim.children("input")) {
      const int64_t off = IntAttr(in, "offset");
      if (off < 0 || off > 64) Fail(in, "an input offset lies outside 0 to 64");
      maxOffset = std::max(maxOffset, off);
      const std::string_view semantic = in.attribute("semantic").value();
      const std::string src = in.attribute("source").value();
      TSourceSemantic* slot = DAESameNoCase(semantic, "VERTEX")     ? &group[smVertex]
                              : DAESameNoCase(semantic, "NORMAL")   ? &group[smNormal]
                              : DAESameNoCase(semantic, "TEXCOORD") ? &group[smTexCoord]
                                                                    : nullptr;
      if (!slot) continue;
      slot->Offset = off;
      // The vertices element names no source of its own: its inputs are taken below.
      slot->Source = slot == &group[smVertex] && DAEUrlNames(src, verticesId) ? nullptr : FindVertexSource(sources, src);
    }
    if (maxOffset < 0) Fail(prim, "a primitive group without inputs");
    if (group[smVertex].Offset < 0) Fail(prim, "a primitive group without vertex positions");
    // What the vertices element gives is indexed by the vertex index; the group's own inputs by their offsets.
    TSourceSemantics used;
    for (int k = 0; k < smCount; ++k) {
      used[size_t(k)] = vertices[size_t(k)].Source ? TSourceSemantic{vertices[size_t(k)].Source, group[smVertex].Offset}
                                                   : group[size_t(k)];
      if (!used[size_t(k)].Source) used[size_t(k)].Offset = -1;
    }
    const TDAESource* pos = used[smVertex].Source;
    if (!pos) Fail(prim, "a primitive group without vertex positions");
    if (pos->Stride < 3) Fail(prim, "positions need three numbers each");
    // Normals need three numbers and texture coordinates two; with fewer the file's are not taken.
    const TDAESource* nor = used[smNormal].Source && used[smNormal].Source->Stride >= 3 ? used[smNormal].Source : nullptr;
    const TDAESource* tex = used[smTexCoord].Source && used[smTexCoord].Source->Stride >= 2 ? used[smTexCoord].Source
                                                                                            : nullptr;
    BuildVertexSource(source, pos, nor, tex);
    // Inputs sharing an offset share an index: the stride of p is the largest offset plus one.
    const size_t a = size_t(maxOffset) + 1;
    TGEMesh group3;
    group3.MaterialName = prim.attribute("material").value();
    group3.Source = &source.Source;
    std::vector<TGEVertexID> corners;
    auto index = [&](const pugi::xml_node& p, const std::vector<int64_t>& idx, size_t start, int64_t offset,
                     const TDAESource& src, const char* what) {
      const int64_t k = idx[start + size_t(offset)];
      if (k < 0 || size_t(k) >= src.Data.size() / src.Stride)
        Fail(p, "vertex " + std::to_string(k) + " lies outside the " + what);
      return int(k);
    };
    auto corner = [&](const pugi::xml_node& p, const std::vector<int64_t>& idx, size_t start) {
      TGEVertexID c;
      c.Position = index(p, idx, start, used[smVertex].Offset, *pos, "positions");
      if (nor) {
        // A normal index beyond the normals leaves the face's own normal.
        const int64_t k = idx[start + size_t(used[smNormal].Offset)];
        c.Normal = k >= 0 && size_t(k) < nor->Data.size() / nor->Stride ? int(k) : -1;
      }
      if (tex) c.Texture0 = index(p, idx, start, used[smTexCoord].Offset, *tex, "texture coordinates");
      return c;
    };
    auto triangle = [&](const pugi::xml_node& p, const TGEVertexID& c0, const TGEVertexID& c1, const TGEVertexID& c2) {
      if (!group3.AddTriangle({c0, c1, c2})) Fail(p, "a corner lies outside its sources");
    };
    auto polygon = [&](const pugi::xml_node& p, const std::vector<TGEVertexID>& pts) {
      if (pts.size() < 3) return;
      if (pts.size() == 3) {
        triangle(p, pts[0], pts[1], pts[2]);
        return;
      }
      // Cut into ears rather than fanned from the first corner: a fan of a concave outline (an L-shaped roof) lays
      // triangles outside it. Relative to the first corner so that singles keep the shape of far-off outlines.
      const std::vector<TPoint3D>& at = source.Source.PositionSource;
      const TPoint3D& o = at[size_t(pts[0].Position)];
      TVertexArray rel;
      rel.reserve(pts.size());
      for (const TGEVertexID& q : pts) {
        const TPoint3D& r = at[size_t(q.Position)];
        rel.push_back({float(r.X - o.X), float(r.Y - o.Y), float(r.Z - o.Z)});
      }
      std::vector<int32_t> tri;
      if (!TriangulatePolygonIndices(rel, tri)) return;
      for (size_t t = 0; t + 2 < tri.size(); t += 3)
        triangle(p, pts[size_t(tri[t])], pts[size_t(tri[t + 1])], pts[size_t(tri[t + 2])]);
    };
    const std::string_view kind = prim.name();
    if (kind == "triangles") {
      for (const pugi::xml_node p : prim.children("p")) {
        const std::vector<int64_t> idx = Ints(p);
        // The corners are known: a large mesh's array is not grown by doubling.
        if (group3.Vertices.empty()) group3.Vertices.reserve(idx.size() / a);
        // A short last triangle is left out: its missing corners would be made up.
        for (size_t b = 0; b + 3 * a <= idx.size(); b += 3 * a)
          triangle(p, corner(p, idx, b), corner(p, idx, b + a), corner(p, idx, b + 2 * a));
      }
    } else if (kind == "polylist") {
      const pugi::xml_node vc = prim.child("vcount");
      const pugi::xml_node p = prim.child("p");
      const std::vector<int64_t> counts = Ints(vc);
      const std::vector<int64_t> idx = Ints(p);
      size_t base = 0;
      for (const int64_t n : counts) {
        if (n < 0 || size_t(n) > (idx.size() - base) / a) Fail(vc, "the vertex counts run past the indices");
        corners.clear();
        for (size_t j = 0; j < size_t(n); ++j) corners.push_back(corner(p, idx, base + a * j));
        polygon(p, corners);
        base += a * size_t(n);
      }
    } else {  // polygons
      for (const pugi::xml_node p : prim.children("p")) {
        const std::vector<int64_t> idx = Ints(p);
        corners.clear();
        for (size_t j = 0; j + 1 <= idx.size() / a; ++j) corners.push_back(corner(p, idx, a * j));
        polygon(p, corners);
      }
    }
    // The group keeps its own corners only; kept as long as the model, with no room left over from the growing.
    group3.Source = nullptr;
    group3.Vertices.shrink_to_fit();
    mesh.SubMeshes.push_back(std::move(group3));
  }

  void ReadGeometry(const pugi::xml_node& g) {
    auto mesh = std::make_unique<TDAEMesh>();
    mesh->Id = g.attribute("id").value();
    const pugi::xml_node m = g.child("mesh");
    std::vector<TDAESource> sources;
    for (const pugi::xml_node s : m.children("source")) {
      const pugi::xml_node acc = s.child("technique_common").child("accessor");
      if (!acc || !acc.attribute("count") || IntAttr(acc, "count") < 1) continue;
      // An accessor without a stride takes the schema's default of 1, as the exporters that leave it out mean.
      const int64_t stride = acc.attribute("stride") ? IntAttr(acc, "stride") : 1;
      if (stride < 1 || stride > 64) Fail(acc, "an accessor stride lies outside 1 to 64");
      sources.push_back({s.attribute("id").value(), Floats(s.child("float_array")), size_t(stride), s.child("float_array")});
    }
    const pugi::xml_node verts = m.child("vertices");
    const std::string verticesId = verts.attribute("id").value();
    TSourceSemantics vertices;
    for (const pugi::xml_node in : verts.children("input")) {
      const std::string_view semantic = in.attribute("semantic").value();
      const int k = DAESameNoCase(semantic, "POSITION") ? smVertex
                    : DAESameNoCase(semantic, "NORMAL")  ? smNormal
                    : DAESameNoCase(semantic, "TEXCOORD") ? smTexCoord
                                                          : -1;
      if (k >= 0) vertices[size_t(k)].Source = FindVertexSource(sources, in.attribute("source").value());
    }
    ReadColladaPV(m, M.UnitScale, *mesh, [&](const pugi::xml_node& n, const std::string& msg) { Fail(n, msg); });
    TGroupSource source;
    for (const char* kind : {"polygons", "triangles", "polylist"}) {
      if (!m.child(kind)) continue;
      for (const pugi::xml_node prim : m.children(kind))
        ReadPrimitive(prim, sources, verticesId, vertices, source, *mesh);
      break;
    }
    DAEIndex(fMeshIndex, mesh->Id, mesh.get());
    M.fMeshes.push_back(std::move(mesh));
  }

  TDAEMesh* FindMesh(const pugi::xml_node& at, const std::string& url) const {
    if (TDAEMesh* const* mesh = DAEFind(fMeshIndex, url)) return *mesh;
    Fail(at, "Mesh id " + url + " not found. File is corrupt.");
  }

  TDAEInstance Instance(const pugi::xml_node& inst, TDAEMesh* mesh) const {
    TDAEInstance r;
    r.Mesh = mesh;
    for (const pugi::xml_node im : inst.child("bind_material").child("technique_common").children("instance_material"))
      r.Bindings.emplace_back(im.attribute("symbol").value(), im.attribute("target").value());
    return r;
  }

  TDAEVisualNode* ReadNode(const pugi::xml_node& n, int depth) {
    if (depth > kDAEMaxNodeDepth) Fail(n, "nodes nested deeper than " + std::to_string(kDAEMaxNodeDepth));
    M.fAllNodes.push_back(std::make_unique<TDAEVisualNode>());
    TDAEVisualNode* node = M.fAllNodes.back().get();
    node->Owner = &M;
    node->Id = n.attribute("id").value();
    for (const pugi::xml_node c : n.children()) {
      const std::string_view name = c.name();
      TImportMatrix t;
      if (name == "instance_geometry") {
        node->Geometries.push_back(Instance(c, FindMesh(c, c.attribute("url").value())));
        continue;
      }
      if (name == "instance_controller") {
        const std::string url = c.attribute("url").value();
        TDAEMesh* const* controller = DAEFind(fControllerIndex, url);
        if (!controller) Fail(c, "Controller id " + url + " not found. File is corrupt.");
        node->Controllers.push_back(Instance(c, *controller));
        continue;
      }
      if (name == "node") {
        node->Children.push_back(ReadNode(c, depth + 1));
        continue;
      }
      if (name == "instance_node") {
        node->NodeUrls.push_back(c.attribute("url").value());
        node->NodeUrlLines.push_back(LineOfOffset(Text, size_t(std::max<ptrdiff_t>(0, c.offset_debug()))));
        continue;
      }
      if (name == "rotate") {
        const auto v = Floats(c, 4);
        t = TImportMatrix::Rotation(v[0], v[1], v[2], v[3]);
      } else if (name == "translate") {
        const auto v = Floats(c, 3);
        t = TImportMatrix::Translation(v[0], v[1], v[2]);
      } else if (name == "scale") {
        const auto v = Floats(c, 3);
        t = TImportMatrix::Scale(v[0], v[1], v[2]);
      } else if (name == "matrix") {
        const auto v = Floats(c, 16);
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) t.m[size_t(j)][size_t(i)] = v[size_t(4 * i + j)];  // transposed
      } else {
        continue;
      }
      // Document order: each transform applies before those written above it.
      node->Transformation = t * node->Transformation;
    }
    return node;
  }

  TDAEVisualNode* FindNode(const std::string& url, int line) {
    if (TDAEVisualNode* const* n = DAEFind(M.fNodeIndex, url)) return *n;
    const size_t p = url.find(".dae#");
    if (p == std::string::npos) throw TDAEFault{line, "Mesh id " + url + " not found. File is corrupt."};
    // Only a document of this folder, by its file name: a reference never reaches elsewhere on the disk.
    std::string file = url.substr(0, p + 4);
    if (file.starts_with("file://")) file.erase(0, 7);
    const size_t slash = file.find_last_of("/\\");
    if (slash != std::string::npos) file.erase(0, slash + 1);
    const std::filesystem::path path = std::filesystem::path(Folder) / file;
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(path, ec))
      throw TDAEFault{line, "Mesh id " + url + " not found. File is corrupt."};
    const std::string canon = std::filesystem::weakly_canonical(path, ec).string();
    if (std::find(M.fChain.begin(), M.fChain.end(), canon) != M.fChain.end())
      throw TDAEFault{line, "the reference " + url + " leads back to a document being read"};
    if (M.fChain.size() >= kDAEMaxChain) throw TDAEFault{line, "documents referenced too deep at " + url};
    // A document referenced again is read once.
    TDAEModel* sub = nullptr;
    for (const auto& m : M.fModels)
      if (m->fChain.back() == canon) sub = m.get();
    if (!sub) {
      if (++*M.fDocuments > kDAEMaxDocuments)
        throw TDAEFault{line, "more than " + std::to_string(kDAEMaxDocuments) + " documents referenced"};
      auto made = std::make_unique<TDAEModel>();
      made->fChain = M.fChain;
      made->fDocuments = M.fDocuments;
      TImportError err;
      if (!made->LoadFromFile(path.string(), err)) throw TDAEFault{line, "in " + url + ": " + err.Text()};
      sub = made.get();
      M.fModels.push_back(std::move(made));
    }
    const std::string nodePart = url.substr(p + 4);
    if (TDAEVisualNode* const* n = DAEFind(sub->fNodeIndex, nodePart)) return *n;
    throw TDAEFault{line, "Mesh id " + url + " not found. File is corrupt."};
  }

  void Read(const pugi::xml_node& root) {
    ReadAsset(root.child("asset"));
    if (const auto lib = root.child("library_images")) ReadImages(lib);
    if (const auto lib = root.child("library_effects"))
      for (const pugi::xml_node e : lib.children("effect")) ReadEffect(e);
    if (const auto lib = root.child("library_materials")) ReadMaterials(lib);
    if (const auto lib = root.child("library_geometries"))
      for (const pugi::xml_node g : lib.children("geometry")) ReadGeometry(g);
    if (const auto lib = root.child("library_controllers"))
      for (const pugi::xml_node c : lib.children("controller")) {
        const pugi::xml_node skin = c.child("skin");
        M.fControllers.emplace_back(c.attribute("id").value(), FindMesh(skin ? skin : c, skin.attribute("source").value()));
        DAEIndex(fControllerIndex, M.fControllers.back().first, M.fControllers.back().second);
      }
    if (const auto lib = root.child("library_nodes"))
      for (const pugi::xml_node n : lib.children("node")) ReadNode(n, 0);
    if (const auto lib = root.child("library_visual_scenes"))
      for (const pugi::xml_node vs : lib.children("visual_scene")) {
        std::vector<TDAEVisualNode*> roots;
        for (const pugi::xml_node n : vs.children("node")) roots.push_back(ReadNode(n, 0));
        M.fScenes.push_back(std::move(roots));
      }
    // Node references are resolved once every node of the document is known (they may point forward).
    for (const auto& node : M.fAllNodes) DAEIndex(M.fNodeIndex, node->Id, node.get());
    const size_t n = M.fAllNodes.size();
    for (size_t i = 0; i < n; ++i) {
      TDAEVisualNode* node = M.fAllNodes[i].get();
      for (size_t k = 0; k < node->NodeUrls.size(); ++k)
        node->Children.push_back(FindNode(node->NodeUrls[k], node->NodeUrlLines[k]));
    }
  }
};

const std::string& TDAEInstance::Bound(const std::string& symbol) const {
  for (const auto& [s, target] : Bindings)
    if (DAESameNoCase(s, symbol)) return target;
  return symbol;
}

TDAEModel::TDAEModel() = default;
TDAEModel::~TDAEModel() = default;

const std::vector<TDAEVisualNode*>& TDAEModel::SceneRoots() const {
  static const std::vector<TDAEVisualNode*> none;
  return fScenes.empty() ? none : fScenes.front();
}

const TGEMaterial* TDAEModel::FindMaterial(const std::string& url) const {
  const size_t* k = DAEFind(fMaterialIndex, url);
  return k ? &fMaterials[*k] : nullptr;
}

std::vector<std::string> TDAEModel::Documents() const {
  std::vector<std::string> out;
  if (!fFileName.empty()) out.push_back(fFileName);
  for (const auto& m : fModels)
    for (std::string& d : m->Documents())
      if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(std::move(d));
  return out;
}

bool TDAEModel::LoadFromFile(const std::string& path, TImportError& err) {
  std::string text;
  if (!ReadImportFile(path, text, err)) return false;
  return LoadFromText(text, path, err);
}

bool TDAEModel::LoadFromText(std::string_view text, const std::string& path, TImportError& err) {
  fFileName = path;
  std::error_code ec;
  fChain.push_back(std::filesystem::weakly_canonical(path, ec).string());
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    err = {path, LineOfOffset(text, size_t(std::max<ptrdiff_t>(0, parsed.offset))), parsed.description()};
    return false;
  }
  const pugi::xml_node root = doc.child("COLLADA");
  if (!root) {
    err = {path, 1, "not a COLLADA document (no <COLLADA> element)"};
    return false;
  }
  TDAEReader reader(*this, text, std::filesystem::path(path).parent_path().string());
  try {
    reader.Read(root);
  } catch (const TDAEFault& f) {
    err = {path, f.Line, f.Message};
    return false;
  }
  return true;
}

}  // namespace tarvik
