// The corners of a model's primitive groups taken from their vertex sources, and the exact extents of their texts.
#include <algorithm>
#include <cmath>
#include <array>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "shading/import/collada_model.h"

namespace tarvik {

namespace {

template <class Number>
std::vector<TPoint3D> Triples(const std::vector<Number>& aNumbers) {
  std::vector<TPoint3D> out(aNumbers.size() / 3);
  for (size_t i = 0; i < out.size(); ++i) out[i] = {aNumbers[3 * i], aNumbers[3 * i + 1], aNumbers[3 * i + 2]};
  return out;
}

TPoint3D Normalised(const TPoint3D& p) {
  const double l = std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z);
  return l > 0 ? TPoint3D{p.X / l, p.Y / l, p.Z / l} : p;
}

}  // namespace

void TGEVertexSource::SetPositionSource(const std::vector<double>& aNumbers) { PositionSource = Triples(aNumbers); }

void TGEVertexSource::SetPositionStrSource(const std::vector<std::string>& aTexts) {
  PositionStrSource.assign(aTexts.size() / 3, {});
  for (size_t i = 0; i < PositionStrSource.size(); ++i)
    PositionStrSource[i] = aTexts[3 * i] + ";" + aTexts[3 * i + 1] + ";" + aTexts[3 * i + 2];
}

void TGEVertexSource::SetNormalSource(const std::vector<float>& aNumbers) { NormalSource = Triples(aNumbers); }

bool TGEVertexSource::SetTextue0Source(const std::vector<float>& aNumbers, int aStride) {
  if (aStride < 1) return false;
  const size_t stride = size_t(aStride);
  Texture0Source.assign(aNumbers.size() / stride, {});
  for (size_t i = 0; i < Texture0Source.size(); ++i) {
    // A stride of 1 has no v: the next point's u is not taken for it.
    const float v = stride >= 2 ? aNumbers[stride * i + 1] : 0.0f;
    Texture0Source[i] = {aNumbers[stride * i], 1.0f - v};
  }
  return true;
}

int TGEVertexSource::AddPositionSource(const std::vector<float>& aNumbers) {
  if (aNumbers.size() < 3) return -1;
  PositionSource.push_back({aNumbers[0], aNumbers[1], aNumbers[2]});
  return int(PositionSource.size()) - 1;
}

int TGEVertexSource::AddNormalSource(const std::vector<float>& aNumbers) {
  if (aNumbers.size() < 3) return -1;
  NormalSource.push_back({aNumbers[0], aNumbers[1], aNumbers[2]});
  return int(NormalSource.size()) - 1;
}

int TGEVertexSource::AddTextue0Source(const std::vector<float>& aNumbers) {
  if (aNumbers.size() < 2) return -1;
  Texture0Source.push_back({aNumbers[0], 1.0f - aNumbers[1]});
  return int(Texture0Source.size()) - 1;
}

bool TGEMesh::AddVertex(const TGEVertexID& aVertex) {
  if (Source == nullptr || aVertex.Position < 0 || size_t(aVertex.Position) >= Source->PositionSource.size() ||
      size_t(aVertex.Position) >= Source->PositionStrSource.size())
    return false;
  if (aVertex.Texture0 >= 0 && size_t(aVertex.Texture0) >= Source->Texture0Source.size()) return false;
  TGEVertex v;
  v.Pos = Source->PositionSource[size_t(aVertex.Position)];
  v.PosStr = Source->PositionStrSource[size_t(aVertex.Position)];
  v.Sth = aVertex.SmoothGroup;
  if (aVertex.Texture0 >= 0) v.Tex = Source->Texture0Source[size_t(aVertex.Texture0)];
  if (aVertex.Normal < 0 || size_t(aVertex.Normal) >= Source->NormalSource.size()) v.GenerateNormal = true;
  else v.Nor = Source->NormalSource[size_t(aVertex.Normal)];
  Vertices.push_back(std::move(v));
  // Any corner of the triangle may lack its normal, not only the last one added: each such takes the face's, and
  // the file's normals of the others stay (a corner is never left without a normal, nor one of the file's lost).
  if (Vertices.size() % 3 == 0 && std::any_of(Vertices.end() - 3, Vertices.end(),
                                               [](const TGEVertex& c) { return c.GenerateNormal; })) {
    TGEVertex* t = &Vertices[Vertices.size() - 3];
    const TPoint3D& p1 = t[0].Pos;
    const TPoint3D a = Normalised({p1.X - t[2].Pos.X, p1.Y - t[2].Pos.Y, p1.Z - t[2].Pos.Z});
    const TPoint3D b = Normalised({p1.X - t[1].Pos.X, p1.Y - t[1].Pos.Y, p1.Z - t[1].Pos.Z});
    const TPoint3D n = Normalised({a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X});
    for (int k = 0; k < 3; ++k)
      if (t[k].GenerateNormal) t[k].Nor = n;
  }
  return true;
}

bool TGEMesh::AddTriangle(const TGETriangleID& aTriangle) {
  return AddVertex(aTriangle[0]) && AddVertex(aTriangle[2]) && AddVertex(aTriangle[1]);
}

bool TGEMesh::AddPoligon(const std::vector<TGEVertexID>& aPoligon) {
  for (size_t i = 1; i + 1 < aPoligon.size(); ++i)
    if (!AddVertex(aPoligon[0]) || !AddVertex(aPoligon[i + 1]) || !AddVertex(aPoligon[i])) return false;
  return true;
}

bool TGEMesh::AddTriangleMesh(const std::vector<TGETriangleID>& aTriangleMesh) {
  for (const TGETriangleID& t : aTriangleMesh)
    if (!AddTriangle(t)) return false;
  return true;
}

bool TGEMesh::GetExtends(const TImportMatrix& aMatrix, TPoint3D64Array& bMin, TPoint3D64Array& bMax) const {
  for (size_t k = 0; k < Vertices.size(); ++k) {
    const std::string_view text = Vertices[k].PosStr;
    double c[3];
    size_t from = 0;
    for (int i = 0; i < 3; ++i) {
      const size_t to = std::min(text.find(';', from), text.size());
      const std::optional<double> v = from <= text.size() ? ExactImportValue(text.substr(from, to - from))
                                                          : std::nullopt;
      if (!v) return false;
      c[i] = *v;
      from = to + 1;
    }
    const TPoint3D w = aMatrix.Apply({c[0], c[1], c[2]});
    const double p[3] = {w.X, w.Y, w.Z};
    for (int i = 0; i < 3; ++i) {
      // Beyond the 64-bit range no box is meant: the coordinate is refused.
      if (!std::isfinite(p[i]) || std::fabs(p[i]) >= 9.2e18) return false;
      const int64_t t = int64_t(std::trunc(p[i]));
      bMin[size_t(i)] = std::min(bMin[size_t(i)], t);
      bMax[size_t(i)] = std::max(bMax[size_t(i)], t);
    }
  }
  return true;
}

bool ResolveFilePath(const std::string& aFolder, std::string& bPath) {
  namespace fs = std::filesystem;
  // Files written on Windows name folders with "\": turned into this system's separator.
  std::string path = bPath;
  std::replace(path.begin(), path.end(), '\\', '/');
  const std::string name = fs::path(path).filename().string();
  std::string folder = aFolder;
  std::replace(folder.begin(), folder.end(), '\\', '/');
  for (const fs::path& candidate : {fs::path(path), fs::path(folder) / path, fs::path(name), fs::path(folder) / name}) {
    std::error_code ec;
    if (!candidate.empty() && fs::is_regular_file(candidate, ec)) {
      bPath = candidate.string();
      return true;
    }
  }
  bPath = path;
  return false;
}

}  // namespace tarvik

namespace tarvik {

namespace {

uint64_t Bits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, sizeof b);
  return b;
}
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

bool SameLetters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string_view WithoutHash(std::string_view s) { return !s.empty() && s.front() == '#' ? s.substr(1) : s; }

}  // namespace

TPlatformMesh TGEMesh::CreateMesh(const TImportMatrix& aTransform, const std::vector<TGEMaterial>& aMaterials) const {
  return CreateMesh(aTransform, aMaterials, MaterialName);
}

TPlatformMesh TGEMesh::CreateMesh(const TImportMatrix& aTransform, const std::vector<TGEMaterial>& aMaterials,
                                  std::string_view aMaterialName) const {
  TPlatformMesh out;
  TImportMatrix normal = aTransform;
  for (int i = 0; i < 4; ++i) normal.m[3][size_t(i)] = normal.m[size_t(i)][3] = i == 3 ? 1.0 : 0.0;
  // Corners sharing a smoothing group and a position sum their normals; looked up by their bits rather than
  // compared pairwise, which a large mesh could not afford.
  using TPosKey = std::array<uint64_t, 4>;
  std::map<TPosKey, TPoint3D> sums;
  auto posKey = [](const TGEVertex& v) { return TPosKey{uint64_t(uint32_t(v.Sth)), Bits(v.Pos.X), Bits(v.Pos.Y), Bits(v.Pos.Z)}; };
  for (const TGEVertex& v : Vertices) {
    TPoint3D& s = sums[posKey(v)];
    s = {s.X + v.Nor.X, s.Y + v.Nor.Y, s.Z + v.Nor.Z};
  }
  using TVertexKey = std::array<uint64_t, 8>;
  std::map<TVertexKey, uint32_t> unique;
  std::vector<TGEVertex> kept;
  out.Indices.reserve(Vertices.size());
  for (const TGEVertex& v0 : Vertices) {
    TGEVertex v = v0;
    if (v.GenerateNormal) v.Nor = sums[posKey(v)];
    const TVertexKey key{Bits(v.Pos.X), Bits(v.Pos.Y), Bits(v.Pos.Z), Bits(v.Tex.X), Bits(v.Tex.Y),
                         Bits(v.Nor.X), Bits(v.Nor.Y), Bits(v.Nor.Z)};
    const auto [it, added] = unique.emplace(key, uint32_t(kept.size()));
    if (added) kept.push_back(v);
    out.Indices.push_back(it->second);
  }
  for (const TGEVertex& v : kept) {
    out.Positions.push_back(aTransform.Apply(v.Pos));
    const TPoint3D n = normal.Apply(v.Nor);
    const double l = std::sqrt(n.X * n.X + n.Y * n.Y + n.Z * n.Z);
    out.Normals.push_back(l > 0 ? TPoint3D{n.X / l, n.Y / l, n.Z / l} : n);
    out.TexCoords.push_back(v.Tex);
  }
  const std::string_view name = WithoutHash(aMaterialName);
  const std::string withId = std::string(name) + "ID";
  for (const TGEMaterial& m : aMaterials) {
    const std::string_view id = WithoutHash(m.Id);
    if (!SameLetters(id, name) && !SameLetters(id, withId)) continue;
    out.Material = &m;
    if (m.DiffuseMapFound) {
      out.Texture = m.DiffuseMap;
      out.Diffuse = {1, 1, 1, 1};
      out.Specular = out.Ambient = {};
    } else {
      out.Texture.clear();
      out.Diffuse = m.DiffuseF;
      out.Specular = m.Specular;
      out.Ambient = m.Ambient;
    }
  }
  return out;
}

TGEMaterial& TGEMaterials::Add(const TGEMaterial& aMaterial) {
  fItems.push_back(aMaterial);
  return fItems.back();
}

TGEMaterial* TGEMaterials::Items(int aIndex) {
  return aIndex >= 0 && size_t(aIndex) < fItems.size() ? &fItems[size_t(aIndex)] : nullptr;
}

int TGEMaterials::AddBitmap(const std::string& aFileName) {
  fBitmaps.push_back({aFileName});
  return int(fBitmaps.size()) - 1;
}

std::vector<int> TGEMaterials::LoadImages(const std::string& aPath) {
  std::vector<int> out(fItems.size(), -1);
  std::vector<int> loaded;  // by this call
  for (size_t k = 0; k < fItems.size(); ++k) {
    TGEMaterial& m = fItems[k];
    if (m.DiffuseMap.empty()) continue;
    m.DiffuseMapFound = ResolveFilePath(aPath, m.DiffuseMap);
    for (int b : loaded)
      if (out[k] < 0 && SameLetters(fBitmaps[size_t(b)].FileName, m.DiffuseMap)) out[k] = b;
    if (out[k] < 0 && m.DiffuseMapFound) {
      out[k] = AddBitmap(m.DiffuseMap);
      loaded.push_back(out[k]);
    }
  }
  return out;
}

}  // namespace tarvik
