#pragma once
// The hydraulic circuit of a pumping system: the pumped fluid and the pipes between pump and tank, with their
// total length and pressure loss at a flow. A stored object of kind pvHydrCircuit:
//
//   PVObject_=pvHydrCircuit
//     Comment=Hydraulic circuit
//     ...
//     Fluide=TFluide
//       FluidType=Water
//       Temper=20.0
//     End of TFluide
//     CircElement, list of=2 tPipe
//       Pipe=1
//         PipeName=DN25
//         ...
//       End of TPipe
//       ...
//     End of List CircElement
//   End of PVObject pvHydrCircuit
//
// The circuit carries its own pipe-definition table: its custom pipe (entry 31) comes back from its file into
// that table, never into the program-wide one, so circuits of parallel simulations share nothing mutable.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/objects/obj_pv.h"
#include "base/objects/tag_list_objects.h"
#include "util/math/fluids.h"

namespace tarvik {

class TCircuit : public TObjPV {
 public:
  // A new circuit of that fluid (20 deg C, no antifreeze), without pipes, commented "Hydraulic circuit".
  explicit TCircuit(tFluidType aFluidType = ftWater, TObjPV* parent = nullptr);
  ~TCircuit() override;

  std::string_view ClassName() const override { return "TCircuit"; }
  std::unique_ptr<TTaggedObject> NewInstance() const override;

  // The base tags, "Fluide" and (when reading or with pipes) the "CircElement" list.
  void SetTagList(int options) override;
  // Reads the circuit (tagged or legacy), then brings its custom pipe into its own definition table and names
  // the pipes read without a name.
  tErrorRec Read(TDOSStr& stream) override;
  // Calcul := number of pipes, then the base writing.
  int Write(TDOSStr& stream) override;
  // Legacy body: the fluid's line, then Calcul pipe lines.
  tErrorRec ReadLegacyBody(TDOSStr& stream) override;
  // Copies the base part, the fluid, the pipes, the definition table and the custom pipe of another circuit.
  void CopyInst(const TObjPV& source) override;
  // 0 when equal; bit 1 the fluids differ, bit 2 the pipe lists differ (count or any pipe). 255 when the
  // reference is not a circuit. calculMask and compareComment are not used; the base fields are not compared.
  uint32_t IsEqual(const TObjPV& ref, uint32_t calculMask = 0xFFFFFFFFu, bool compareComment = true) const override;

  // The pipe of that number (1..count), or null.
  TPipe* Pipe(int aNoPipe) const;
  int PipeCount() const { return static_cast<int>(Pipes.size()); }
  // Appends a pipe of that length, from the definition of that name in the circuit's table.
  TPipe* AddPipe(double aLength, std::string_view aPipeName);
  // Sum of the pipe lengths in m.
  double LengthTot() const;
  // Sum of each pipe's pressure loss in bar at aDebit m3/h, each with its stored length.
  double PerteChargeTot(double aDebit);
  // Frees every pipe.
  void RAZPipes() { Pipes.clear(); }
  // Text for logs (aOptions not used).
  using TObjPV::DisplayStr;
  std::string DisplayStr(int aOptions) const;

  TFluide Fluide;
  // The pipes in order (every element a TPipe bound to PipeDefs).
  TTagListObjects::TList Pipes;
  // The user's customised pipe definition; not stored as such.
  TPipe CustomPipe;
  // The circuit's pipe definitions: the program-wide ones with its own custom entry 31.
  TPipeDefinitions PipeDefs;

 private:
  // Every pipe (and the custom pipe) reads this circuit's table.
  void BindPipes();
};

// Registers the circuit with the object factory (also done once at start-up by static initialisation).
// Returns true.
bool RegisterHydraulicCircuitClass();
// Registers TPipe as the element class of object lists of kind toPipe, for lists other than a circuit's (a
// circuit reads its own pipes). Not done at start-up. Returns true.
bool RegisterCircuitPipeElement();

}  // namespace tarvik
