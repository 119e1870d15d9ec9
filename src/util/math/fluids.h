#pragma once
// The pumped fluid (water or water with an antifreeze) and the pipes of a hydraulic circuit.
//
// TFluide gives the physical properties of the fluid at its temperature and antifreeze concentration, read from
// the measured tables of fluids.cpp; TPipe describes one pipe, most often taken from the table of 32 pipe
// definitions, and gives its pressure loss for a flow.
//
// The pipe definitions: entries 1 to 30 and 32 are fixed; entry 31 is the user's custom pipe. The program-wide
// table (PipeDefinitions) is never changed, so that simulations running side by side share no mutable state: an
// owner that needs its own custom pipe (the hydraulic circuit) holds its own TPipeDefinitions and binds its pipes
// to it (TPipe::Defs). A pipe bound to nothing reads the program-wide table.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/core/error_rec.h"
#include "util/tags/tagged_object.h"
#include "util/text/enum_info.h"

namespace tarvik {

class TDOSStr;

TARVIK_ENUM(tFluidType, "ft", "", ftNone, ftWater, ftAir, ftEthylGlycol, ftPropylGlycol, ftPropylGlyThommen)
// Scoped: the pump kinds of the stored enumerations own the names ptNone and ptLast in this namespace.
enum class tPipeType : uint8_t { ptNone, ptCopper, ptSteelMed, ptSteelHard, ptPE, ptRect };
TARVIK_ENUM_INFO(tPipeType, "pt", "", "ptNone, ptCopper, ptSteelMed, ptSteelHard, ptPE, ptRect")

// The enumeration name without its two-letter prefix ("Water", "Copper"); "" outside the enumeration.
std::string FluidTypeStr(tFluidType value);
std::string PipeTypeStr(tPipeType value);
// The value named "ft" / "pt" + text (case ignored); ftNone / ptNone when none.
tFluidType StrToFluidType(std::string_view text);
tPipeType StrToPipeType(std::string_view text);

// Number of pipe definitions and the number of the user's custom entry.
inline constexpr int kPipeDefCount = 32;
inline constexpr int kPipeDefCustom = 31;

// A table of pipe definitions, one text each: "name; nominal size; outer diameter mm; inner diameter mm; type
// name" (the type without its "pt" prefix). Numbered from 1.
class TPipeDefinitions {
 public:
  // The initial table.
  TPipeDefinitions();
  // The definition text of an entry; "" outside 1..32.
  const std::string& Def(int no) const;
  // Replaces the custom entry (31); the other entries are fixed.
  void SetCustom(std::string definition);
  // Entry 31 made from a pipe's values: name + ";;" + outer mm + ";" + inner mm + ";" + type name (mm to 0.1).
  void SetCustom(std::string_view name, double diamExt, double diamInt, tPipeType type);

 private:
  std::array<std::string, kPipeDefCount> fDefs;
};

// The program-wide table: the initial definitions, never changed (safe to read from any thread).
const TPipeDefinitions& PipeDefinitions();

class TFluide : public TTaggedObject {
 public:
  explicit TFluide(tFluidType aFluidType = ftWater);

  std::string_view ClassName() const override { return "TFluide"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  // "FluidType", "Temper", "Concentr"; end line "End of TFluide".
  void SetTagList(int options) override;
  // The tag list above 0 indentation; at 0 or below one legacy line "type;Temper;Concentr".
  tErrorRec Read(TDOSStr& stream) override;
  // Always the tag list with its end line.
  int Write(TDOSStr& stream) override;

  // Copies the three fields (nothing when null).
  void CopyInst(const TFluide* source);
  // 0 when equal; bit 0 type, bit 1 |dTemper| > 0.1, bit 2 |dConcentr| > 0.001; 255 for a null reference.
  uint32_t IsEqual(const TFluide* ref) const;

  // Volumetric heat capacity in MJ/(m3.K) (glycols only).
  double ChalSpecifiqueV() const;
  // Mass specific heat in kJ/(kg.K) (water only).
  double ChalSpecifiqueM() const;
  // Thermal conductivity in W/(m.K) (water only).
  double Conductivite() const;
  // Latent heat of water in kJ/kg: opt 1 melting, 2 vaporisation; 0 otherwise.
  double ChaleurLatente(uint8_t opt) const;
  // Dynamic viscosity in Pa.s (water and the two glycols with curve families; 0 otherwise).
  double Viscosite() const;
  // Density in kg/m3 (1 for fluids without data).
  double Densite() const;
  // Relative density change per kelvin around the temperature (negative when the fluid expands when warmed).
  double Expansion() const;
  // Mean velocity in m/s of aDebit m3/h through a circle of diameter aDiam m; 0 for a null diameter.
  double Vitesse(double aDiam, double aDebit) const;
  // Reynolds number of that flow; 0 for a fluid without viscosity data.
  double Reynolds(double aDiam, double aDebit) const;
  // Grashof number for a surface at tempSurf (deg C) of characteristic length lCar (mm), at the film temperature.
  double Grashof(double tempSurf, double lCar) const;

  tFluidType FluidType = ftWater;
  double Concentr = 0.0;  // antifreeze concentration in %
  double Temper = 20.0;   // deg C
};

class TPipe : public TTaggedObject {
 public:
  // A pipe of that length, from the definition of that name when there is one.
  explicit TPipe(double aLength = 0.0, std::string_view aPipeName = {});

  std::string_view ClassName() const override { return "TPipe"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;
  // Lar1/Lar2 only when reading or for a rectangular duct, DiamInt/DiamExt only when reading or for the others.
  void SetTagList(int options) override;
  // The tag list above 0 indentation; at 0 or below one legacy ";" line.
  tErrorRec Read(TDOSStr& stream) override;
  // Refreshes name, diameters and type from the pipe's definition (when it has one), then the tag list.
  int Write(TDOSStr& stream) override;

  // The table this pipe reads its definitions from: its owner's, or the program-wide one.
  const TPipeDefinitions& Table() const { return Defs != nullptr ? *Defs : PipeDefinitions(); }
  // The number (1..32) of the first definition whose trimmed name equals the trimmed name exactly; 0 for an
  // empty name or one not in the table.
  int GetNoPipeDef(std::string_view aPipeName) const;
  // Name, diameters and type from definition aNoPipe (1..32): true. Other numbers clear them: false.
  bool SetPipeParams(int aNoPipe);
  // Display name of a definition (aNoPipe 0: the pipe's own): opt 1 the name; opt 2 "Steel "/"PE " + the
  // nominal size for a steel or PE pipe; opt 3 the name and the size in brackets. Definitions 1..13 always give
  // the name.
  std::string GetPipeFullName(int opt, int aNoPipe = 0) const;
  // Inner cross-section in m2 and wall cross-section in m2.
  double SurfInt() const;
  double SurfWalls() const;
  // Pressure loss in bar of aDebit m3/h of the fluid; aLength not 0 becomes the pipe's length first (the pipe
  // keeps it), 0 uses the stored length.
  double PerteCharge(const TFluide& aFluide, double aDebit, double aLength);
  // The friction factor (Fanning form) at a Reynolds number: laminar, turbulent and a linear blend between.
  static double FrictionFactor(double re);
  // Copies every stored field (nothing when null); the table binding stays the pipe's own.
  void CopyInst(const TPipe* source);
  // 0 when equal; see fluids.cpp for the bits. All bits set for a null reference.
  uint32_t IsEqual(const TPipe* ref) const;
  // Text for logs.
  std::string DisplayStr() const;

  std::string PipeName;
  tPipeType PipeType = tPipeType::ptNone;
  int32_t NoPipeDef = 0;
  double Length = 0.0;   // m
  double DiamInt = 0.0;  // m
  double DiamExt = 0.0;  // m
  double Lar1 = 0.0;     // inner width of a rectangular duct, m
  double Lar2 = 0.0;     // inner height, m
  int32_t NElbows = 0;
  int32_t NPartic1 = 0;
  int32_t NPartic2 = 0;
  int32_t NPartic3 = 0;
  double SKFrott = 0.0;  // sum of the singular loss coefficients
  double Rugosity = 0.0;
  // The definition table the pipe is bound to (not owned); null: the program-wide table.
  const TPipeDefinitions* Defs = nullptr;
};

}  // namespace tarvik
