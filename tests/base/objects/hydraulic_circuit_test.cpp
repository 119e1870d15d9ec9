/*
 * Exercises a circuit, which is a fluid plus a list of pipes, through creation, totals, tagged and
 * older untagged reading, comparison, copying and display. Most tests pass circuits through text
 * in memory with WriteText and ReadText, so writing and reading are checked against each other
 * without the disk. Custom pipes get particular attention: their definition sits in entry 31 of a
 * table owned by the circuit and must not reach the program-wide one.
 */
#include "base/objects/hydraulic_circuit.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

// Plain LF ends let a test look for several consecutive lines with one search string.
std::string WriteText(TObjPV& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  s->CarF1 = 0;  // LF line ends
  s->CarF2 = u'\n';
  obj.Write(*s);
  return s->TakeText();
}

// Reads into a circuit the caller already has, so a test can also see what a second reading does
// to existing pipes.
tErrorRec ReadText(TCircuit& c, const std::string& text) {
  auto s = TDOSStr::FromString(text);
  return c.Read(*s);
}

// A circuit file whose only pipe is the user's custom pipe.
std::string CustomCircuitText(const std::string& name, const std::string& diamInt, const std::string& diamExt) {
  // Diameters are written in metres, but the definition table holds millimetres with the outer one
  // first: 0.0440 and 0.0500 become "50;44" in entry 31.
  return "PVObject_=pvHydrCircuit\n"
         "  Comment=Borehole line\n"
         "  Flags=$00000001\n"
         "  Fluide=TFluide\n"
         "    FluidType=Water\n"
         "    Temper=15.0\n"
         "  End of TFluide\n"
         "  CircElement, list of=1 tPipe\n"
         "    Pipe=1\n"
         "      PipeName=" + name + "\n"
         "      PipeType=PE\n"
         "      NoPipeDef=31\n"
         "      DiamInt=" + diamInt + "\n"
         "      DiamExt=" + diamExt + "\n"
         "      Length=20.000\n"
         "    End of TPipe\n"
         "  End of List CircElement\n"
         "End of PVObject pvHydrCircuit\n";
}

TEST(HydraulicCircuit, NewCircuit) {
  TCircuit c(ftWater);
  EXPECT_EQ(c.ObjPVType, pvHydrCircuit);
  EXPECT_EQ(c.Comment, "Hydraulic circuit");
  EXPECT_EQ(c.Fluide.FluidType, ftWater);
  EXPECT_EQ(c.Fluide.Temper, 20.0);
  EXPECT_EQ(c.LengthTot(), 0.0);
  EXPECT_EQ(c.PerteChargeTot(3.0), 0.0);
  // Pipes are numbered from 1; 0 and numbers past the last one give a null pointer.
  EXPECT_EQ(c.Pipe(0), nullptr);
  EXPECT_EQ(c.Pipe(1), nullptr);
  const std::string text = WriteText(c);
  // Without pipes the whole CircElement block is left out, while the fluid is still written.
  EXPECT_EQ(text.find("CircElement"), std::string::npos) << text;
  EXPECT_NE(text.find("Fluide=TFluide"), std::string::npos) << text;

  std::unique_ptr<TObjPV> made;
  ASSERT_TRUE(CreateObjPVOfType(pvHydrCircuit, made).IsEmpty());
  auto* fromFactory = dynamic_cast<TCircuit*>(made.get());
  ASSERT_NE(fromFactory, nullptr);
  EXPECT_EQ(fromFactory->Fluide.FluidType, ftWater);
}

TEST(HydraulicCircuit, TotalsOverThePipes) {
  TCircuit c(ftWater);
  // Same pipe type twice, 10 m and 15 m, so the loss must be 2.5 times that of 10 m. The result is
  // in bar: 4178 Pa is 0.04178 bar.
  c.AddPipe(10.0, "DN25");
  c.AddPipe(15.0, "DN25");
  EXPECT_EQ(c.LengthTot(), 25.0);
  ASSERT_NE(c.Pipe(2), nullptr);
  EXPECT_EQ(c.Pipe(3), nullptr);
  // Each DN25 at 2 m3/h, water 20 deg C: 4 f L/D rho v^2/2 with f = 0.079 Re^-0.25, Re = 25908 (by hand):
  // 4178 Pa per 10 m.
  EXPECT_NEAR(c.PerteChargeTot(2.0), 0.0417792 * 2.5, 5e-7);
  EXPECT_EQ(c.Pipe(1)->Length, 10.0);  // the stored lengths are kept
}

TEST(HydraulicCircuit, TaggedRoundTripAndCompare) {
  TCircuit c(ftEthylGlycol);
  c.Fluide.Concentr = 30.0;
  c.Fluide.Temper = 5.0;
  c.AddPipe(12.0, "PE32")->NElbows = 4;
  c.AddPipe(3.5, "Copper 14/16");
  const std::string text = WriteText(c);
  EXPECT_NE(text.find("  CircElement, list of=2 tPipe\n    Pipe=1\n      PipeName=PE32\n"), std::string::npos)
      << text;
  EXPECT_NE(text.find("End of List CircElement\n"), std::string::npos) << text;
  // Calcul holds the number of pipes. The untagged format relies on this too: its Flags value
  // tells how many pipe lines follow.
  EXPECT_EQ(c.Calcul, 2u);

  TCircuit back(ftWater);
  const tErrorRec rec = ReadText(back, text);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  ASSERT_EQ(back.PipeCount(), 2);
  EXPECT_EQ(back.IsEqual(c), 0u);
  EXPECT_EQ(back.Pipe(1)->NElbows, 4);
  EXPECT_EQ(back.Fluide.FluidType, ftEthylGlycol);
  EXPECT_EQ(back.Fluide.Concentr, 30.0);

  // Reading again replaces the pipes rather than appending.
  EXPECT_FALSE(ReadText(back, text).HasFatalError());
  EXPECT_EQ(back.PipeCount(), 2);

  back.Comment = "Another comment";
  // A different comment does not count. The result is a bit mask: 2 stands for the fluid and 4 for
  // the pipes.
  EXPECT_EQ(back.IsEqual(c), 0u);
  back.Fluide.Temper = 6.0;
  EXPECT_EQ(back.IsEqual(c), 2u);
  // Put back first, so that the pipe difference below is seen alone and gives 4 rather than 6.
  back.Fluide.Temper = 5.0;
  back.Pipe(2)->Length = 4.0;
  EXPECT_EQ(back.IsEqual(c), 4u);
  back.RAZPipes();
  EXPECT_EQ(back.IsEqual(c), 4u);
  EXPECT_EQ(back.LengthTot(), 0.0);
  // Same kind but not a TCircuit: there is no fluid or pipe list to compare, and the result is
  // 255.
  TObjPV other(pvHydrCircuit);
  EXPECT_EQ(c.IsEqual(other), 255u);
}

TEST(HydraulicCircuit, CustomPipeStaysInTheCircuit) {
  // Kept to show that reading a custom pipe fills the circuit's own entry 31 and leaves the shared
  // one as it was.
  const std::string before = PipeDefinitions().Def(31);
  TCircuit c(ftWater);
  ASSERT_FALSE(ReadText(c, CustomCircuitText("Custom", "0.0440", "0.0500")).HasFatalError());
  EXPECT_EQ(c.PipeDefs.Def(31), "Custom;;50;44;PE");
  EXPECT_EQ(c.CustomPipe.PipeName, "Custom");
  EXPECT_EQ(c.CustomPipe.PipeType, tPipeType::ptPE);
  EXPECT_EQ(c.CustomPipe.NoPipeDef, 31);
  EXPECT_EQ(c.CustomPipe.DiamInt, 0.044);
  EXPECT_EQ(c.CustomPipe.DiamExt, 0.05);
  // The program-wide table is never rewritten.
  EXPECT_EQ(PipeDefinitions().Def(31), before);

  // Written again, the pipe is refreshed from the circuit's own entry 31: its size survives.
  TCircuit again(ftWater);
  ASSERT_FALSE(ReadText(again, WriteText(c)).HasFatalError());
  ASSERT_EQ(again.PipeCount(), 1);
  EXPECT_EQ(again.Pipe(1)->DiamInt, 0.044);
  EXPECT_EQ(again.Pipe(1)->PipeType, tPipeType::ptPE);

  // A custom name not in the table becomes entry 31 of the circuit, tenths of millimetres kept.
  TCircuit named(ftWater);
  ASSERT_FALSE(ReadText(named, CustomCircuitText("Garden hose", "0.0185", "0.0250")).HasFatalError());
  EXPECT_EQ(named.PipeDefs.Def(31), "Garden hose;;25;18.5;PE");
  EXPECT_EQ(named.Pipe(1)->GetNoPipeDef("Garden hose"), 31);

  // The copy takes the pipes, the definition table and the custom pipe; its pipes are its own.
  TCircuit copy(ftNone);
  copy.CopyInst(named);
  EXPECT_EQ(copy.IsEqual(named), 0u);
  EXPECT_EQ(copy.PipeDefs.Def(31), named.PipeDefs.Def(31));
  EXPECT_EQ(copy.CustomPipe.PipeName, "Garden hose");
  copy.Pipe(1)->Length = 1.0;
  EXPECT_EQ(named.Pipe(1)->Length, 20.0);
  // The copied pipes must point to the copy's table. Pointers still aimed at the table of the
  // source would tie the copy to the lifetime of that circuit.
  EXPECT_EQ(copy.Pipe(1)->Defs, &copy.PipeDefs);
}

TEST(HydraulicCircuit, ParallelReadsShareNothing) {
  // Two simulations reading circuits with different custom pipes at the same time.
  const std::string texts[2] = {CustomCircuitText("Custom", "0.0440", "0.0500"),
                                CustomCircuitText("Custom", "0.0800", "0.0900")};
  // Each thread writes its own element and the checks run after both joins, so no lock is needed.
  double innerAfterWrite[2] = {0, 0};
  auto work = [&](int k) {
    for (int round = 0; round < 20; ++round) {
      TCircuit c(ftWater);
      ReadText(c, texts[k]);
      TCircuit again(ftWater);
      ReadText(again, WriteText(c));
      // -1 marks a pipe lost on the way, which can't be mistaken for a diameter.
      innerAfterWrite[k] = again.Pipe(1) != nullptr ? again.Pipe(1)->DiamInt : -1.0;
      // Stops at the first wrong size, so that a later good round can't overwrite it before the
      // checks.
      if (innerAfterWrite[k] != (k == 0 ? 0.044 : 0.080)) return;
    }
  };
  std::thread t0(work, 0), t1(work, 1);
  t0.join();
  t1.join();
  EXPECT_EQ(innerAfterWrite[0], 0.044);
  EXPECT_EQ(innerAfterWrite[1], 0.080);
}

TEST(HydraulicCircuit, LegacyFile) {
  TCircuit c(ftWater);
  const tErrorRec rec = ReadText(c,
                                 "pvHydrCircuit;Old circuit\r\n"
                                 "Version 5.20;Flags=00000002;0;0\r\n"
                                 "EthylGlycol;18;25\r\n"
                                 "DN25;0.0272;0.0337;10;1;0;0;0;0.5;0\r\n"
                                 " Rect ;0.2;0.1;4;0;0;0;0;0;0\r\n");
  // The fluid line holds type, temperature and concentration in that order, so 18 goes to Temper
  // and 25 to Concentr. Flags=00000002 announces the two pipe lines.
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_FALSE(c.UsesTags);
  EXPECT_EQ(c.Comment, "Old circuit");
  EXPECT_EQ(c.Fluide.FluidType, ftEthylGlycol);
  EXPECT_EQ(c.Fluide.Temper, 18.0);
  EXPECT_EQ(c.Fluide.Concentr, 25.0);
  ASSERT_EQ(c.PipeCount(), 2);
  EXPECT_EQ(c.Pipe(1)->NoPipeDef, 17);
  EXPECT_EQ(c.Pipe(1)->PipeName, "DN25");  // named after its definition
  EXPECT_EQ(c.Pipe(1)->SKFrott, 0.5);
  // For a rectangular duct the first number is the side Lar1, where the DN25 line has its inner
  // diameter.
  EXPECT_EQ(c.Pipe(2)->Lar1, 0.2);
  // The length is the fourth field after the name's separator-delimited sizes on both lines: 10 +
  // 4 = 14.
  EXPECT_EQ(c.LengthTot(), 14.0);

  // A count beyond the lines of the file: the pipes read are kept and the failure is told.
  TCircuit cut(ftWater);
  const tErrorRec cutRec = ReadText(cut,
                                    "pvHydrCircuit;Cut\r\n"
                                    "Version 5.20;Flags=00000005;0;0\r\n"
                                    "Water;18;0\r\n"
                                    "DN25;0.0272;0.0337;10;0;0;0;0;0;0\r\n");
  EXPECT_TRUE(cutRec.NotEmpty());
  EXPECT_EQ(cut.PipeCount(), 1);
}

TEST(HydraulicCircuit, DisplayStr) {
  TCircuit c(ftWater);
  c.AddPipe(10.0, "DN25");
  // Diameters stored in metres are shown in millimetres, so 0.0272 appears as 27.2, and the lines
  // end with CR LF whatever the file uses.
  EXPECT_EQ(c.DisplayStr(0),
            "Hydraulic circuit\r\n"
            "Fluide = Water, Fluide.Concentr (antigel) = 0.00, Fluide.Temper = 20.0°C\r\n"
            "List of 1pipes\r\n"
            "Pipe(1): PipeName = DN25, PipeType = SteelMed, NoPipedef = 17\r\n"
            "Length = 10.0 m, DiamInt = 27.2 mm, DiamExt = 33.7 mm\r\n");
}

}  // namespace
}  // namespace tarvik
