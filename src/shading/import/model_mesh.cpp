// The corners of a model's primitive groups taken from their vertex sources, and the exact extents of their texts.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

#include "shading/import/collada_model.h"

namespace tarvik {

namespace {

std::vector<TPoint3D> Triples(const std::vector<float>& aNumbers) {
  std::vector<TPoint3D> out(aNumbers.size() / 3);
  for (size_t i = 0; i < out.size(); ++i) out[i] = {aNumbers[3 * i], aNumbers[3 * i + 1], aNumbers[3 * i + 2]};
  return out;
}

TPoint3D Normalised(const TPoint3D& p) {
  const double l = std::sqrt(p.X * p.X + p.Y * p.Y + p.Z * p.Z);
  return l > 0 ? TPoint3D{p.X / l, p.Y / l, p.Z / l} : p;
}

}  // namespace

void TGEVertexSource::SetPositionSource(const std::vector<float>& aNumbers) { PositionSource = Triples(aNumbers); }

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
  if (Vertices.back().GenerateNormal && Vertices.size() % 3 == 0) {
    TGEVertex* t = &Vertices[Vertices.size() - 3];
    const TPoint3D& p1 = t[0].Pos;
    const TPoint3D a = Normalised({p1.X - t[2].Pos.X, p1.Y - t[2].Pos.Y, p1.Z - t[2].Pos.Z});
    const TPoint3D b = Normalised({p1.X - t[1].Pos.X, p1.Y - t[1].Pos.Y, p1.Z - t[1].Pos.Z});
    const TPoint3D n = Normalised({a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X});
    for (int k = 0; k < 3; ++k) t[k].Nor = n;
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
