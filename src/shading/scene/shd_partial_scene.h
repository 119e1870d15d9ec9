#pragma once
// The partial scene of a tracker plant: a reduced scene that holds one central active tracker and the trackers that
// can shade it (or, for a small plant, a copy of every object), on which the diffuse and albedo shading factors are
// computed for each fixed tracker position the variant asks for. The table of each position is kept, stored with the
// scene, until the scene's tables are reset.
#include <array>
#include <memory>

#include "shading/scene/shd_scene.h"

namespace tarvik {

class TShdTrackerField;

class TShdPartialScene : public TShdScene {
 public:
  // The tracker positions a partial scene keeps a table for: 1 to kNPositions.
  static constexpr int kNPositions = 28;

  explicit TShdPartialScene(TObjPV* aParentObj = nullptr);
  ~TShdPartialScene() override;
  std::string_view ClassName() const override { return "TShdPartialScene"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdPartialScene>(); }

  // The scene whose partial scene this is; none without parent or for a parent of another kind.
  TShdScene* ParentOmbrage() const;
  // Fills the object list from the parent scene: a copy of all its objects for a small plant (fewer tables than
  // the hidden parameter's, no reference tracker chosen), for "all trackers" (-1) or for sun shields; otherwise the
  // reference tracker's chosen table (the one nearest to the centre of the fields when none is chosen) made an
  // active single tracker, followed by the parent's trackers that can shade it, inactive. Linear shading only.
  void SetPartialSystem();
  // Position aNoTable (1 to 28): every tracker at rotation aPhi and tilt aTheta (radians), the linear table
  // computed and kept for that position with its angles; aFODiffus and aFOAlbedo take its diffuse and albedo
  // factors (within [0.001, 1] unless in debug mode), which is also the answer. Without a tracker at the head of the
  // list, or for a number outside 1 to 28, 0 and nothing computed.
  double CalculFODiffus(int aNoTable, double aPhi, double aTheta, double& aFODiffus, double& aFOAlbedo,
                        const TShdTablesRun& run = TShdTablesRun{});
  // The table of position aNoTable exists and is complete.
  bool CheckFODiffus(int aNoTable) const;
  // A single tracker made of table aNoSubField of the parent's object aNoField (list position), its sensitive area
  // kept with aFull, else all of it frame (the same outline, no sensitive area); none when there is no such
  // object. The caller owns it.
  std::unique_ptr<TShdTrackerField> CreateTrackerFromTable(int aNoField, int aNoSubField, bool aFull) const;

  // The scene's tags, then the table of every position ("TableOmbrSuiv#1" to "TableOmbrSuiv#28").
  void SetTagList(int options) override;
  tErrorRec ReadBody(TDOSStr& stream) override;

  std::array<std::unique_ptr<TShdFactorTable>, kNPositions + 1> TableOmbrSuiv;

 private:
  std::array<std::unique_ptr<TObjPV>, kNPositions + 1> fReadSuiv;
};

// Registers the partial scene with the object factory (kind pvShadingPartial).
void RegisterPartialSceneClass();

}  // namespace tarvik
