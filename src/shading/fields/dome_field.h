#pragma once
// East-west domes: two shed fields leaning against each other along a ridge. The main field is the one edited; its
// pair (the back faces) copies every setting of it and turns each table half a turn about a vertical axis beyond
// the table's top, so that the two rows meet at the ridge with TopSpacing between their upper edges. While the
// main field is edited in the 3D editor a temporary partner, owned by it, plays the pair's part.

#include <memory>

#include "shading/fields/shed_field.h"

namespace tarvik {

class TShdDomeField : public TShdShedField {
 public:
  // 3 tables of 5 m x 2 m at a pitch of 5 m, tilted 10 degrees, the rows along the north-south axis.
  explicit TShdDomeField(TObjPV* parent = nullptr);
  ~TShdDomeField() override;
  std::string_view ClassName() const override { return "TShdDomeField"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override { return std::make_unique<TShdDomeField>(); }
  // From a dome field only; then linked with its pair when the pair does not have one yet.
  void CopyInst(const TObjPV& source) override;
  // 1 for another kind; the shed field's bits, then bit 10 for another ridge gap.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // After the shed field's tags: "IsMainField", "TopSpacing" (written even when 0), "NoPairField".
  void SetTagList(int options) override;
  // The shed field's stored form, then the pair linked and both rebuilt.
  tErrorRec Read(TDOSStr& stream) override;
  // The shed field's tables; the pair's are turned about the ridge.
  void ConstruitObjet3D() override;
  // The main field set on the ground as a shed field is, then its pair moved to the same height and base slope and
  // told of the change; the back faces of a pair do not move on their own. A field whose pair is missing is
  // placed as a plain row of sheds.
  void SetAutoAltitude(double groundMargin, tAutoAltAlignment align,
                       const std::vector<const TShdObject*>& excluded) override;
  void StartEdition() override;
  void EndEdition() override;
  // The pair faces the other way.
  double PlaneAzim() const override;
  int NModInField() const override;
  // Two rows, one of each field, per pitch of the main field: half the pitch.
  TRealI GetPitch(int option, double pitchLim) const override;
  double SurfActive() const override;

  // The other field of the pair: the temporary partner while edited, else the dome field of creation number
  // FNoPairField in the parent's object list (never this field itself); null when there is none.
  TShdDomeField* GetPairField() const;
  void SetMainField(TShdDomeField& pair);
  void SetSecondaryField(TShdDomeField& pair);
  bool IsMainField() const { return FIsMainField; }

  double TopSpacing = 0.2;  // metres between the upper edges at the ridge

 private:
  bool FIsMainField = false;
  int32_t FNoPairField = 0;
  TShdDomeField* FIsTempPairFieldOf = nullptr;  // not owned
  std::unique_ptr<TShdDomeField> FTempPairField;
};

}  // namespace tarvik
