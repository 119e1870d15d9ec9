#pragma once
// The back-up generator (genset) of a stand-alone system: a fuel generator charging the batteries through its own
// DC output at a fixed power. Stored as a ".GEN" file; it has no database line.
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/objects/commercial.h"
#include "base/objects/obj_pv.h"
#include "util/core/error_rec.h"

namespace tarvik {

class TDOSStr;

inline constexpr uint32_t kGenDiffFileName = 1u << 0;
inline constexpr uint32_t kGenDiffType = 1u << 8;
inline constexpr uint32_t kGenDiffPower = 1u << 9;
inline constexpr uint32_t kGenDiffFuel = 1u << 10;

class TGenerator : public TObjPV {
 public:
  TGenerator();
  ~TGenerator() override;
  TGenerator(const TGenerator&) = delete;
  TGenerator& operator=(const TGenerator&) = delete;

  std::string_view ClassName() const override { return "TGenerator"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  void SetTagList(int options) override;
  tErrorRec Read(TDOSStr& stream) override;
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  int Write(TDOSStr& stream) override;
  void InitInst(int options = 0) override;
  void CopyInst(const TObjPV& source) override;
  // Common bits or'ed with IsEqual(other, false); every bit for another kind.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;
  // Commercial bits (0..7), then the file name (bit 0); without complete, stops at the first difference met so far.
  uint32_t IsEqual(const TGenerator* other, bool complete) const;

  // Approximate efficiency (fraction): the fuel's energy content taken as 10 kWh per litre. 0 without fuel use.
  double Efficiency() const;
  // Charging current (A) at a battery voltage: the whole power as DC; voltages below 1 V count as 1 V.
  double ILoadGen(double aVBatterie) const;

  uint8_t TypeGen = 1;
  double PNomGen = 1.0;   // kW
  double CFuelHor = 0.5;  // l/h at nominal power
  std::unique_ptr<TCommercial> Commercial;
};

bool RegisterGeneratorClass();

}  // namespace tarvik
