#pragma once
// Real-time shadows of the sun by stencil shadow volumes, the geometry part: the silhouette of an occluder seen
// from a light (its side quads extruded away from the light, and its caps), which objects cast, and the settings
// of the volume. The view counts the volumes in the stencil buffer and lights only where the count is zero
// (accurate mode), or darkens where it is not (darkening mode).
//
// A silhouette lies in the occluder's local frame. Its vertices carry a fourth component: 1 for a point of the
// object, 0 for one extruded to infinity (the direction away from the light). Side quads and caps index them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "geometry/vertex_arrays.h"
#include "shading/view/view_helpers.h"

namespace tarvik {

class TShdObject;
class TGLShdObject;

enum class TGLShadowVolumeCapping : uint8_t { svcDefault, svcAlways, svcNever };
enum class TGLShadowVolumeMode : uint8_t { svmAccurate, svmDarkening, svmOff };
enum class TGLSilhouetteStyle : uint8_t { ssOmni, ssParallel };
enum class TGLShadowVolumeOption : uint8_t {
  svoShowVolumes,
  svoCacheSilhouettes,
  svoScissorClips,
  svoWorldScissorClip,
  svoDesignVisible
};
using TGLShadowVolumeOptions = uint8_t;  // one bit per option
constexpr TGLShadowVolumeOptions ShadowOption(TGLShadowVolumeOption aOption) {
  return static_cast<TGLShadowVolumeOptions>(1u << static_cast<unsigned>(aOption));
}

enum class TGLShadowCastingMode : uint8_t {
  scmAlways,
  scmVisible,
  scmRecursivelyVisible,
  scmParentVisible,
  scmParentRecursivelyVisible
};

// Whether a caster's mode lets it cast: by its own visibility, its parent's, or every ancestor's up to the top
// (aVisible tells a node's; the climb also ends back at the caster).
bool CastingModePasses(TGLShadowCastingMode aMode, const TGLShdObject& aCaster,
                       const std::function<bool(const TGLShdObject&)>& aVisible);

// One caster of a volume: an occluder node (or a light, by its name only).
struct TGLShadowVolumeCaster {
  const TGLShdObject* Caster = nullptr;
  float EffectiveRadius = 0;
  TGLShadowVolumeCapping Capping = TGLShadowVolumeCapping::svcDefault;
  TGLShadowCastingMode CastingMode = TGLShadowCastingMode::scmRecursivelyVisible;
  // "nil" without caster; else "[Light] name" or "[Object] name", and " (r)" with one decimal for a radius above 0.
  std::string GetDisplayName(bool aIsLight, const std::string& aName) const;
};

// The casters of a volume, in the order they were added.
class TGLShadowVolumeCasters {
 public:
  TGLShadowVolumeCaster& AddCaster(const TGLShdObject* aObj, float aEffectiveRadius = 0,
                                   TGLShadowCastingMode aMode = TGLShadowCastingMode::scmRecursivelyVisible);
  // The first item of that caster goes; nothing when none.
  void RemoveCaster(const TGLShdObject* aObj);
  int IndexOfCaster(const TGLShdObject* aObj) const;
  // A caster freed: every item of it goes, from the last to the first.
  void ComponentFreed(const TGLShdObject* aObj);
  const std::vector<TGLShadowVolumeCaster>& Items() const { return fItems; }
  size_t size() const { return fItems.size(); }

 private:
  std::vector<TGLShadowVolumeCaster> fItems;
};

// How a light shines: from a point every way (omni), as a spot, or parallel from far away along its direction.
enum class TGLLightStyle : uint8_t { lsSpot, lsOmni, lsParallel };

// A light of the scene as its shadows see it: where it stands (world), where a spot or parallel light points, whether
// it shines and whether it fades with the distance.
struct TGLLightSource {
  std::string Name;
  TVector3f Position{};
  TVector3f SpotDirection{0, 0, -1};
  TGLLightStyle LightStyle = TGLLightStyle::lsOmni;
  bool Shining = true;
  bool Attenuated = false;
};

// The unit direction from the scene towards the light: against its direction for a parallel light, towards its
// place from the origin for the others.
TVector3f DirectionTowardsLight(const TGLLightSource& aLight);

struct TGLSilhouetteParameters {
  TVector3f SeenFrom{};        // the light in the occluder's local frame (omni)
  TVector3f LightDirection{};  // the light's direction (parallel)
  TGLSilhouetteStyle Style = TGLSilhouetteStyle::ssOmni;
  bool CappingRequired = true;
  bool operator==(const TGLSilhouetteParameters& o) const {
    return SeenFrom.x == o.SeenFrom.x && SeenFrom.y == o.SeenFrom.y && SeenFrom.z == o.SeenFrom.z &&
           LightDirection.x == o.LightDirection.x && LightDirection.y == o.LightDirection.y &&
           LightDirection.z == o.LightDirection.z && Style == o.Style && CappingRequired == o.CappingRequired;
  }
};

struct TGLSilhouette {
  std::vector<TVector4f> Vertices;
  std::vector<uint32_t> Indices;     // side quads, 4 per quad: edge (a, b) and its two points at infinity
  std::vector<uint32_t> CapIndices;  // triangles: the lit faces, then the same far away (when capping)
  bool Empty() const { return Indices.empty() && CapIndices.empty(); }
};

// The silhouette of an object's faces seen from the light: the lit triangles (double-sided and PV faces count from
// both sides, 1 mm off their plane), their edges that border an unlit or missing neighbour as side quads, turned
// so that the quads face out of the volume. Nothing for an object that casts no shadow.
TGLSilhouette GenerateSilhouette(const TShdObject& aObject, const TGLSilhouetteParameters& aParams);

// Side quads as finite points (the fourth component dropped after moving the extruded ones aLength away from
// their edge): what a depth-pass count draws, three floats per point, four points per quad.
std::vector<TVector3f> SilhouetteSideQuadsFinite(const TGLSilhouette& aSilhouette, float aLength);
// The caps (the lit faces, and the same aLength away), three points per triangle: with the side quads they close the
// volume, as a depth-fail count needs when the camera may stand inside it.
std::vector<TVector3f> SilhouetteCapsFinite(const TGLSilhouette& aSilhouette, float aLength);

struct TScissorRect;

// A light of a volume: its source (not owned), how far its shadows reach, and the silhouettes last built from it,
// one per occluder while their parameters stay.
class TGLShadowVolumeLight {
 public:
  const TGLLightSource* LightSource = nullptr;
  float EffectiveRadius = 0;
  TGLShadowVolumeCapping Capping = TGLShadowVolumeCapping::svcDefault;
  TGLShadowCastingMode CastingMode = TGLShadowCastingMode::scmRecursivelyVisible;
  // Skipped by both passes without a source, or with one that does not shine.
  bool Shines() const { return LightSource != nullptr && LightSource->Shining; }
  // "nil" without source, else "[Light] name" and the radius when above 0.
  std::string GetDisplayName() const;
  // The window rectangle its shadows can reach (ShadowScissorRect about its source): false leaves the scissor off.
  bool SetupScissor(const TViewCamera& aCamera, const TAABB* aWorldBox, TScissorRect& bRect) const;
  void FlushSilhouetteCache() { fSilhouettes.clear(); }
  int CacheSize() const { return static_cast<int>(fSilhouettes.size()); }

 private:
  friend class TGLShadowVolume;
  struct TCached {
    TGLSilhouetteParameters Params;
    uint64_t BuildStamp = 0;  // the node's build the silhouette was made from
    TGLSilhouette Silhouette;
  };
  // By occluder node rather than by its place in the occluder list: removing an occluder moves the places of those
  // after it, and a silhouette of the same parameters would then be taken for another object's.
  std::map<const TGLShdObject*, TCached> fSilhouettes;
};

// The volume's settings, its lights with their silhouette caches, and its occluders.
class TGLShadowVolume {
 public:
  bool Active = true;
  TGLShadowVolumeCapping Capping = TGLShadowVolumeCapping::svcAlways;
  TGLShadowVolumeMode Mode = TGLShadowVolumeMode::svmAccurate;
  TVector4f DarkeningColor{0, 0, 0, 0.5f};
  // Caching silhouettes and clipping by the light's scissor rectangle at first; showing the volumes (each light's
  // in its own colour) is for a look at them.
  TGLShadowVolumeOptions Options() const { return fOptions; }
  // Leaving the cache off drops what it holds.
  void SetOptions(TGLShadowVolumeOptions aOptions);
  bool Has(TGLShadowVolumeOption aOption) const { return (fOptions & ShadowOption(aOption)) != 0; }
  // The lights, each counted and lit in its own pass (the sun: a light far away in its direction).
  std::vector<TGLShadowVolumeLight> Lights;
  // The sun as the view sets it up for its light item, kept beside the volume so that the item's source lives as
  // long as the volume does.
  TGLLightSource Sun;
  TGLShadowVolumeLight& AddLight(const TGLLightSource* aSource, float aEffectiveRadius = 0,
                                 TGLShadowCastingMode aMode = TGLShadowCastingMode::scmRecursivelyVisible);
  bool AnyLightShines() const;
  // The nodes that cast shadows (each shading object's node adds itself, ground images excepted). While it is
  // empty every node drawn that casts shadows counts, as for a picture drawn once.
  TGLShadowVolumeCasters Occluders;

  // Whether an occluder casts for a camera at aCamera: its casting mode passes and its radius is 0 or reaches
  // beyond the camera. Its volume is capped when its capping says always, or it leaves it to a volume that does.
  bool OccluderTakesPart(const TGLShadowVolumeCaster& aOccluder, TVector3f aCamera, TVector3f aCasterPosition,
                         const std::function<bool(const TGLShdObject&)>& aVisible) const;
  bool OccluderCapped(const TGLShadowVolumeCaster& aOccluder) const {
    return aOccluder.Capping == TGLShadowVolumeCapping::svcAlways ||
           (aOccluder.Capping == TGLShadowVolumeCapping::svcDefault && Capping == TGLShadowVolumeCapping::svcAlways);
  }

  // The silhouette of one occluder for light aLight, from that light's cache while its parameters are the same (the
  // light's place in the occluder's frame, its direction, its style, the capping); empty for a light without source.
  const TGLSilhouette& Silhouette(const TGLShdObject& aNode, int aLight) {
    return Silhouette(aNode, aLight, Capping == TGLShadowVolumeCapping::svcAlways);
  }
  // The same with its capping chosen (an occluder's own, OccluderCapped).
  const TGLSilhouette& Silhouette(const TGLShdObject& aNode, int aLight, bool aCapped);
  // Every silhouette built again at the next frame (an object changed its shape).
  void FlushSilhouetteCache();
  int CacheSize() const;
  // How many silhouettes were built since creation (the cache's use shows there).
  int Generated() const { return fGenerated; }

 private:
  TGLShadowVolumeOptions fOptions = ShadowOption(TGLShadowVolumeOption::svoCacheSilhouettes) |
                                    ShadowOption(TGLShadowVolumeOption::svoScissorClips);
  int fGenerated = 0;
};

// The window rectangle (pixels, y from the bottom) a light's shadows can reach, for the scissor test: the cube of
// half side aEffectiveRadius about the light (within aWorldBox when given), or aWorldBox alone for a light without
// radius or attenuation. False (no scissor) without a box, with the camera inside it, or when it lies off the window.
struct TScissorRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
};
bool ShadowScissorRect(const TViewCamera& aCamera, TVector3f aLight, float aEffectiveRadius, bool aAttenuated,
                       const TAABB* aWorldBox, TScissorRect& bRect);

// The box of what the frame's nodes draw (world), for a volume that clips its lights' scissor to the scene; false
// when they draw nothing.
struct TNodeDrawList;
bool ShadowWorldBox(const std::vector<TNodeDrawList>& aNodes, TAABB& bBox);

// The light's position in the frame whose placement is aModel.
TVector3f LightInLocalFrame(const TMatrix4d& aModel, TVector3f aLight);

}  // namespace tarvik
