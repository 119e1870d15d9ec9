// The system circuit: strings spread exactly over inverters and MPPT inputs, a built tree that passes its own
// check, a refresh that keeps the user's edits, the stored tree read back, and the cable losses of the table.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "../array/array_fakes.h"
#include "base/objects/commercial.h"
#include "components/converters/converter.h"
#include "components/converters/grid_inverter.h"
#include "components/pv_module/pv_module.h"
#include "project/array/main_array.h"
#include "project/array/sub_array.h"
#include "project/circuit/circuit_builder.h"
#include "project/system/system.h"
#include "util/core/error_codes.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_reader.h"

namespace tarvik {
namespace {

using testing::FakeArrayVariant;

struct CircuitFixture {
  FakeArrayVariant v;
  std::unique_ptr<TMainArray> a;
  CircuitFixture() {
    v.System = std::make_unique<TSysteme>();
    v.System->SystemType = stGrid;
    a = std::make_unique<TMainArray>(&v);
  }
  TSubArray* Add(const std::string& aName, int32_t aInverters, int32_t aStrings, int32_t aNbMPPT = 1,
                 bool aMulti = false) {
    TSubArray* sa = testing::AddModuleSubArray(*a, "M400", 400, 20, aStrings);
    sa->Comment = aName;
    sa->Inverter = std::make_unique<TGridInverter>();
    sa->Inverter->Commercial->Model = "Inv50";
    sa->Inverter->NbMPPT = aNbMPPT;
    if (aMulti) {
      sa->Inverter->SetMultiMPPT(true);
      sa->SetMultiMPPT(true);
      sa->NInvMPPT = aInverters * aNbMPPT;
    }
    sa->NInverter = aInverters;
    return sa;
  }
};

// (inverters, strings) per inverter node, in the tree's order.
std::vector<std::pair<int32_t, int32_t>> InverterGroups(const TCircuitBuilder& b) {
  std::vector<std::pair<int32_t, int32_t>> g;
  for (const auto& c : b.GetBaseNode()->Children())
    if (c->Kind() == TCircuitNodeKind::ckInverter)
      g.push_back({c->NElements, c->GetFirstChild() ? c->GetFirstChild()->NElements : -1});
  return g;
}

TEST(SystemCircuit, StringsSplitExactlyOverInverters) {
  const struct {
    int32_t inverters, strings;
    std::vector<std::pair<int32_t, int32_t>> groups;
  } cases[] = {
      {1, 10, {{1, 10}}},
      {3, 20, {{1, 6}, {2, 7}}},  // 6 + 2 x 7 = 20
      {2, 11, {{1, 5}, {1, 6}}},
      {4, 8, {{4, 2}}},
  };
  for (const auto& c : cases) {
    CircuitFixture f;
    f.Add("Roof", c.inverters, c.strings);
    TCircuitBuilder b(f.a.get());
    TErrorList e;
    b.UpdateCircuit(e);
    EXPECT_EQ(InverterGroups(b), c.groups) << c.strings << " strings on " << c.inverters;
    EXPECT_TRUE(e.HasErrorCode(eiCRC_CircuitStructureChanged));
    EXPECT_FALSE(e.HasWarning()) << c.strings << " on " << c.inverters;
    EXPECT_FALSE(e.HasFatalError());
    TErrorList check;
    b.VerifCircuit(check);
    EXPECT_EQ(check.Count(), 0) << c.strings << " strings on " << c.inverters;
  }
}

TEST(SystemCircuit, MultiMPPTInputsKeepEveryString) {
  // 10 strings on 2 inputs: 5 each, the string node standing twice; 11 strings on 2 inputs: 6 and 5, none lost.
  const struct {
    int32_t strings;
    std::vector<std::pair<int32_t, int32_t>> inputs;  // (inputs, strings per input)
  } cases[] = {{10, {{2, 5}}}, {11, {{1, 5}, {1, 6}}}, {1, {{1, 1}, {1, 0}}}};
  for (const auto& c : cases) {
    CircuitFixture f;
    f.Add("Roof", 1, c.strings, 2, true);
    TCircuitBuilder b(f.a.get());
    TErrorList e;
    b.UpdateCircuit(e);
    const TCircuitNode* inv = b.GetBaseNode()->GetFirstChild();
    ASSERT_NE(inv, nullptr);
    std::vector<std::pair<int32_t, int32_t>> got;
    int32_t total = 0;
    for (const auto& m : inv->Children()) {
      got.push_back({m->NElements, m->GetFirstChild()->NElements});
      total += m->GetFirstChild()->NElements * b.GetStringMultiplicity(m->GetFirstChild());
    }
    EXPECT_EQ(got, c.inputs) << c.strings;
    EXPECT_EQ(total, c.strings);
    EXPECT_FALSE(e.HasWarning()) << c.strings;
  }
}

// Two sub-arrays on the inputs of inverters of one model whose nominal power they share (4 inputs each): "East"
// on 2 inputs with 6 strings and "West" on 6 inputs with 8 strings use 2 inverters together, not one model each.
// Their configuration hangs below one inverter node of 2 inverters named after both, each with its own inputs
// and strings per inverter; with shares of the power that do not add up, both go to the unassigned holder.
TEST(SystemCircuit, PowerSharingSubArraysShareTheirInverters) {
  for (const bool balanced : {true, false}) {
    SCOPED_TRACE(balanced);
    CircuitFixture f;
    TSubArray* east = f.Add("East", 1, 6, 4, true);
    TSubArray* west = f.Add("West", 2, 8, 4, true);
    east->NInvMPPT = 2;
    west->NInvMPPT = 6;
    for (TSubArray* s : {east, west}) {
      s->NomFInverter = "Inv50.OND";
      s->Inverter->Converter->PNomConv = 50;
      s->SetPNomSharing(true);
      s->SetPNomSharingConfigId(0);
      // Each input takes its quarter of an inverter's power.
      s->PNomAC_InMPPT = balanced ? 12.5 : 20;
    }
    ASSERT_TRUE(f.a->AllowsPNomSharing());
    ASSERT_TRUE(f.a->UsesPNomSharing());
    TCircuitBuilder b(f.a.get());
    TErrorList e;
    b.UpdateCircuit(e);
    if (!balanced) {
      EXPECT_TRUE(e.HasErrorCode(ewCRC_UnassignedNodes));
      continue;
    }
    EXPECT_FALSE(e.HasWarning());
    EXPECT_FALSE(e.HasFatalError()) << e[0].EMessage;
    ASSERT_EQ(b.GetBaseNode()->NChildren(), 1);
    const TCircuitNode* inv = b.GetBaseNode()->GetFirstChild();
    ASSERT_EQ(inv->Kind(), TCircuitNodeKind::ckInverter);
    EXPECT_EQ(inv->NElements, 2);
    EXPECT_EQ(inv->SubArrayId, -1);
    EXPECT_EQ(inv->SubArrayName, "East; West");
    // Per inverter: East 1 input of 3 strings; West 3 inputs of 1 or 2 strings (4 strings: 1 x 2 + 2 x 1).
    std::vector<std::tuple<std::string, int32_t, int32_t>> inputs;
    for (const auto& m : inv->Children()) inputs.emplace_back(m->SubArrayName, m->NElements, m->GetFirstChild()->NElements);
    EXPECT_EQ(inputs, (std::vector<std::tuple<std::string, int32_t, int32_t>>{
                          {"East", 1, 3}, {"West", 2, 1}, {"West", 1, 2}}));
    TErrorList check;
    b.VerifCircuit(check);
    EXPECT_EQ(check.Count(), 0) << (check.Count() > 0 ? check[0].EMessage : std::string());
    // Updated again (the dialogs do it after every edit), the shared inverters stay as they are.
    TErrorList again;
    b.UpdateCircuit(again);
    EXPECT_FALSE(again.HasFatalError()) << (again.Count() > 0 ? again[0].EMessage : std::string());
    ASSERT_EQ(b.GetBaseNode()->NChildren(), 1);
    EXPECT_EQ(b.GetBaseNode()->GetFirstChild()->NElements, 2);
  }
}

// The array's circuit is valid while the builder can draw it: inverters shared in shares that add up are; shares
// that do not leave branches unplaced, and no diagram can be drawn.
TEST(SystemCircuit, TheArraysCircuitIsValidWhileItCanBeDrawn) {
  for (const bool balanced : {true, false}) {
    SCOPED_TRACE(balanced);
    CircuitFixture f;
    for (TSubArray* s : {f.Add("East", 1, 6, 4, true), f.Add("West", 2, 8, 4, true)}) {
      s->NInvMPPT = s->Comment == "East" ? 2 : 6;
      s->NomFInverter = "Inv50.OND";
      s->Inverter->Converter->PNomConv = 50;
      s->SetPNomSharing(true);
      s->SetPNomSharingConfigId(0);
      s->PNomAC_InMPPT = balanced ? 12.5 : 20;
    }
    EXPECT_EQ(f.a->IsCircuitValid(), balanced);
  }
}

TEST(SystemCircuit, CheckNamesTheSubArrayWhoseStringsDiffer) {
  CircuitFixture f;
  TSubArray* sa = f.Add("East roof", 1, 20);
  TCircuitBuilder b(f.a.get());
  TErrorList e;
  b.UpdateCircuit(e);
  sa->NStringCh = 21;
  TErrorList check;
  b.VerifCircuit(check);
  ASSERT_EQ(check.Count(), 1);
  EXPECT_EQ(check[0].ErrCode, ewCRC_CircNotMatchingSystem);
  EXPECT_EQ(check[0].EMessage, "Wrong count for Strings in sub-array East roof (" +
                                        std::to_string(sa->SubArrayID) + ")");
  // An update brings the tree back in step.
  TErrorList again;
  b.UpdateCircuit(again);
  EXPECT_FALSE(again.HasWarning());
  EXPECT_EQ(b.GetBaseNode()->GetFirstChild()->GetFirstChild()->NElements, 21);
  // An inverter level zeroed holds no strings: both its count and the strings' are wrong.
  b.GetBaseNode()->GetFirstChild()->NElements = 0;
  TErrorList zeroed;
  b.VerifCircuit(zeroed);
  std::vector<std::string> said;
  for (int i = 0; i < zeroed.Count(); ++i) said.push_back(zeroed[i].EMessage);
  const std::string id = " in sub-array East roof (" + std::to_string(sa->SubArrayID) + ")";
  EXPECT_EQ(said, (std::vector<std::string>{"Wrong count for inverters" + id, "Wrong count for Strings" + id}));
}

TEST(SystemCircuit, RefreshKeepsUserEditsAndSplitsInverters) {
  CircuitFixture f;
  TSubArray* sa = f.Add("Roof", 3, 18);
  TCircuitBuilder b(f.a.get());
  TErrorList e;
  b.UpdateCircuit(e);
  // The user gathers the inverters in an AC box of their own, and renames nothing.
  b.GetBaseNode()->InsertOnInput(std::make_unique<TCombinerBoxNode>(1, TCurrent::cuAC));
  sa->NStringCh = 20;
  sa->Comment = "South roof";
  TErrorList e2;
  b.UpdateCircuit(e2);
  EXPECT_FALSE(e2.HasWarning());
  EXPECT_TRUE(e2.HasErrorCode(eiCRC_CircuitValuesChanged));
  const TCircuitNode* box = b.GetBaseNode()->GetFirstChild();
  ASSERT_EQ(b.GetBaseNode()->NChildren(), 1);
  ASSERT_EQ(box->Kind(), TCircuitNodeKind::ckCombinerBox);  // kept
  ASSERT_EQ(box->NChildren(), 2);
  EXPECT_EQ(box->Children()[0]->NElements, 1);
  EXPECT_EQ(box->Children()[0]->GetFirstChild()->NElements, 6);
  EXPECT_EQ(box->Children()[1]->NElements, 2);
  EXPECT_EQ(box->Children()[1]->GetFirstChild()->NElements, 7);
  EXPECT_EQ(box->Children()[1]->SubArrayName, "South roof");
}

TEST(SystemCircuit, RemovedSubArrayLeavesAndHVTransformerComesAndGoes) {
  CircuitFixture f;
  f.Add("A", 1, 4);
  f.Add("B", 2, 6);
  TCircuitBuilder b(f.a.get());
  TErrorList e;
  b.UpdateCircuit(e);
  EXPECT_EQ(b.GetBaseNode()->NChildren(), 2);
  f.a->SetHVTransfoDefined(true);
  TErrorList e2;
  b.UpdateCircuit(e2);
  ASSERT_NE(b.GetHVTransfoNode(), nullptr);
  EXPECT_EQ(b.GetHVTransfoNode()->NChildren(), 2);
  f.a->DeleteSubArray(1);
  f.a->SetHVTransfoDefined(false);
  TErrorList e3;
  b.UpdateCircuit(e3);
  EXPECT_EQ(b.GetHVTransfoNode(), nullptr);
  ASSERT_EQ(b.GetBaseNode()->NChildren(), 1);
  EXPECT_EQ(b.GetBaseNode()->GetFirstChild()->SubArrayName, "B");
  EXPECT_FALSE(e3.HasWarning());
}

TEST(SystemCircuit, StoredTreeReadsBackEqual) {
  CircuitFixture f;
  TSubArray* sa = f.Add("Roof", 3, 20);
  sa->RSCablageCh = 125;  // mΩ
  TCircuitBuilder b(f.a.get());
  TErrorList e;
  b.UpdateCircuit(e);
  TSystemCircuit* c = b.Circuit();
  c->PaperFormat = pfA3;
  c->PaperOrient = poLandscape;
  std::unique_ptr<TDOSStr> out = TDOSStr::FromString({}, dosCreate);
  c->VarName = "SystemCircuit";
  c->Write(*out);
  const std::string text = out->Text();
  EXPECT_NE(text.find("PaperFormat=pfA3"), std::string::npos) << text;
  EXPECT_NE(text.find("InverterNode Start"), std::string::npos);
  TSystemCircuit back;
  auto in = TDOSStr::FromString(text.substr(text.find('\n') + 1));
  const tErrorRec r = back.ReadBody(*in);
  EXPECT_TRUE(r.HasNoFatalError()) << r.EMessage;
  EXPECT_EQ(back.IsEqual(*c), 0u) << text;
  // One node of another kind is left out alone, its inverter and the other branch kept; the reader is told.
  std::string odd = text;
  const size_t p = odd.find("StringNode Start");
  odd.replace(p, 10, "GadgetNode");
  const size_t q = odd.find("StringNode End");
  odd.replace(q, 10, "GadgetNode");
  TSystemCircuit partial;
  auto in2 = TDOSStr::FromString(odd.substr(odd.find('\n') + 1));
  const tErrorRec r2 = partial.ReadBody(*in2);
  EXPECT_EQ(r2.ErrCode, ewIOE_UnrecognizedTags);
  EXPECT_NE(r2.EMessage.find("GadgetNode"), std::string::npos) << r2.EMessage;
  ASSERT_NE(partial.BaseNode(), nullptr);
  ASSERT_EQ(partial.BaseNode()->NChildren(), 2);
  EXPECT_EQ(partial.BaseNode()->Children()[0]->NChildren(), 0);
  EXPECT_EQ(partial.BaseNode()->Children()[1]->NChildren(), 1);
  // Without its tree a stored circuit is refused.
  TSystemCircuit none;
  auto in3 = TDOSStr::FromString("  ShowLegend=True\nEnd of PVObject pvCircuit\n");
  EXPECT_EQ(none.ReadBody(*in3).ErrCode, efCRC_NoValidBaseNode);
}

// The lines of a stored tree, to the byte: every kind of cable and wire, counts, sub-arrays and nested children.
// Files saved by earlier versions and by this one must read and write alike.
TEST(SystemCircuit, StoredLinesOfATreeStayAsTheyWere) {
  auto root = std::make_unique<TInjectionPointNode>();
  auto tr = std::make_unique<TTransformerNode>(1);
  tr->OutputVoltage = 20000;
  tr->STCIronLossFrac = 0.001;
  TCable trCable;
  trCable.SetWireType(TWire(wmAluminium, scsISO60228_16));
  trCable.SetLength(120);
  tr->SetCable(trCable);
  auto inv = std::make_unique<TInverterNode>(2);
  inv->SubArrayId = 1;
  inv->SubArrayName = "Roof";
  TCable invCable;
  invCable.SetResistance(0.025);
  inv->SetCable(invCable);
  auto mppt = std::make_unique<TMPPTNode>(1);
  auto box = std::make_unique<TCombinerBoxNode>(1, TCurrent::cuDC);
  TWire boxWire(wmCopper, scsISO60228_4);
  boxWire.SetResistivity(18.5);
  boxWire.SetCrossSection(5);
  TCable boxCable;
  boxCable.SetWireType(boxWire);
  boxCable.SetLength(30);
  box->SetCable(boxCable);
  auto str = std::make_unique<TStringNode>(4);
  TWire strWire;
  strWire.SetResPerLength(4.5);
  TCable strCable;
  strCable.SetWireType(strWire);
  strCable.SetLength(15);
  str->SetCable(strCable);
  box->AddChild(std::move(str));
  mppt->AddChild(std::move(box));
  inv->AddChild(std::move(mppt));
  tr->AddChild(std::move(inv));
  root->AddChild(std::move(tr));
  TSystemCircuit c(std::move(root));
  c.VarName = "SystemCircuit";
  std::unique_ptr<TDOSStr> out = TDOSStr::FromString({}, dosCreate);
  out->CarF1 = 0;  // LF line ends
  out->CarF2 = u'\n';
  c.Write(*out);
  const std::string text = out->Text();
  // The tree's lines (the header lines before them carry the running version).
  const std::string expected =
      "  BaseNode=Start\n"
      "    InjectionPointNode Start\n"
      "      Children=Start\n"
      "        TransformerNode Start\n"
      "          CableDefinition=Start\n"
      "              CustomResistance=False\n"
      "              Length=120 m\n"
      "              CableType=Start\n"
      "                  Material=Aluminium\n"
      "                  StdCrossSect=ISO60228_16\n"
      "              CableType=End\n"
      "          CableDefinition=End\n"
      "          Children=Start\n"
      "            InverterNode Start\n"
      "              NElements=2\n"
      "              CableDefinition=Start\n"
      "                  Resistance=0.025 Ohm\n"
      "              CableDefinition=End\n"
      "              SubArrayId=1\n"
      "              SubArrayName=Roof\n"
      "              Children=Start\n"
      "                MPPTNode Start\n"
      "                  Children=Start\n"
      "                    CombinerBoxNode Start\n"
      "                      CableDefinition=Start\n"
      "                          CustomResistance=False\n"
      "                          Length=30 m\n"
      "                          CableType=Start\n"
      "                              Resistivity=18.5 mOhm.mm²/m\n"
      "                              CrossSection=5 mm²\n"
      "                          CableType=End\n"
      "                      CableDefinition=End\n"
      "                      Children=Start\n"
      "                        StringNode Start\n"
      "                          NElements=4\n"
      "                          CableDefinition=Start\n"
      "                              CustomResistance=False\n"
      "                              Length=15 m\n"
      "                              CableType=Start\n"
      "                                  ResistancePerLength=4.5 mOhm/m\n"
      "                              CableType=End\n"
      "                          CableDefinition=End\n"
      "                        StringNode End\n"
      "                      Children=End\n"
      "                    CurrentType=DC\n"
      "                    CombinerBoxNode End\n"
      "                  Children=End\n"
      "                MPPTNode End\n"
      "              Children=End\n"
      "            InverterNode End\n"
      "          Children=End\n"
      "        OutputVoltage=20000 V\n"
      "        STCIronLossFrac=0.00100\n"
      "        NightDisconnect=False\n"
      "        IsHVTransformer=False\n"
      "        TransformerNode End\n"
      "      Children=End\n"
      "    InjectionPointNode End\n"
      "  BaseNode=End\n"
      "End of PVObject pvCircuit\n";
  ASSERT_NE(text.find("  BaseNode=Start"), std::string::npos);
  EXPECT_EQ(text.substr(text.find("  BaseNode=Start")), expected);
  TSystemCircuit back;
  auto in = TDOSStr::FromString(text.substr(text.find('\n') + 1));
  EXPECT_TRUE(back.ReadBody(*in).IsEmpty());
  std::unique_ptr<TDOSStr> again = TDOSStr::FromString({}, dosCreate);
  again->CarF1 = 0;  // LF line ends
  again->CarF2 = u'\n';
  back.VarName = "SystemCircuit";
  back.Write(*again);
  EXPECT_EQ(again->Text().substr(again->Text().find("  BaseNode=Start")), expected);
  // A transformer whose voltage is not set yet carries its line all the same, as the older files do.
  TTransformerNode unset(1);
  unset.OutputVoltage = 0;
  const std::string bare = unset.WriteToString(0);
  EXPECT_NE(bare.find("OutputVoltage=0 V"), std::string::npos) << bare;
  TTransformerNode unsetBack(1);
  unsetBack.OutputVoltage = 400;
  auto bareIn = TDOSStr::FromString(bare);
  EXPECT_TRUE(unsetBack.Read(*bareIn).HasNoFatalError());
  EXPECT_EQ(unsetBack.OutputVoltage, 0.0);
}

// Older files count a node's elements under the kind's own tag; a holder of unplaced strings writes its own block
// and reads back with them; an entry under "Children" of no known kind is told by its name, the others kept.
TEST(SystemCircuit, OlderCountTagsHoldersAndUnknownChildren) {
  const struct {
    const char* Kind;
    const char* CountTag;
  } olds[] = {{"TransformerNode", "NTransformers"},
              {"InverterNode", "NInverters"},
              {"MPPTNode", "NMPPTs"},
              {"StringNode", "NStrings"}};
  for (const auto& c : olds) {
    const std::string text =
        std::string(c.Kind) + " Start\n  " + c.CountTag + "=3\n" + std::string(c.Kind) + " End\n";
    std::unique_ptr<TCircuitNode> n = CircuitNodeFromTagName(c.Kind);
    ASSERT_NE(n, nullptr) << c.Kind;
    auto in = TDOSStr::FromString(text);
    EXPECT_TRUE(n->Read(*in).HasNoFatalError()) << c.Kind;
    EXPECT_EQ(n->NElements, 3) << c.Kind;
  }

  TEmptyNode holder;
  holder.AddChild(std::make_unique<TStringNode>(2));
  holder.AddChild(std::make_unique<TStringNode>(5));
  const std::string stored = holder.WriteToString(0);
  EXPECT_TRUE(stored.starts_with("EmptyNode Start")) << stored;
  EXPECT_NE(stored.find("EmptyNode End"), std::string::npos) << stored;
  TEmptyNode back;
  auto in = TDOSStr::FromString(stored);
  EXPECT_TRUE(back.Read(*in).HasNoFatalError());
  EXPECT_TRUE(back.IsEqual(holder, true));

  const std::string odd =
      "InverterNode Start\n"
      "  Children=Start\n"
      "    GadgetNode Start\n"
      "    GadgetNode End\n"
      "    StringNode Start\n"
      "      NElements=4\n"
      "    StringNode End\n"
      "  Children=End\n"
      "InverterNode End\n";
  TTagReader entry("InverterNode Start");
  auto oddIn = TDOSStr::FromString(odd.substr(odd.find('\n') + 1));
  entry.Read(*oddIn);
  TInverterNode inv;
  TErrorList dropped;
  EXPECT_TRUE(inv.ReadTagReader(entry, &dropped).HasNoFatalError());
  ASSERT_EQ(inv.NChildren(), 1);
  EXPECT_EQ(inv.GetFirstChild()->NElements, 4);
  ASSERT_EQ(dropped.Count(), 1);
  EXPECT_EQ(dropped[0].ErrCode, efCRC_UnrecognizedNodeType);
  EXPECT_NE(dropped[0].EMessage.find("GadgetNode"), std::string::npos) << dropped[0].EMessage;
}

// The node list and the base node read back through the stream and through the tag tree: each entry makes the
// node of the kind its opening line names, and the line after the list is left to the enclosing block.
TEST(SystemCircuit, NodeBlocksReadBackByEitherRoute) {
  auto inv = std::make_unique<TInverterNode>(3);
  TCable cable;
  cable.SetWireType(TWire(wmCopper, scsISO60228_6));
  cable.SetLength(40);
  inv->SetCable(cable);
  inv->AddChild(std::make_unique<TMPPTNode>(2));
  auto box = std::make_unique<TCombinerBoxNode>(1, TCurrent::cuAC);
  TObjRefList<TCircuitNode> nodes{inv.get(), box.get()};
  std::unique_ptr<TDOSStr> out = TDOSStr::FromString({}, dosCreate);
  out->CarF1 = 0;  // LF line ends
  out->CarF2 = u'\n';
  TTagTaggedObjectList<TCircuitNode>("Children", &nodes, 2).WriteTag(*out);
  out->WriteLn("  After=1");
  const std::string text = out->Text();

  auto in = TDOSStr::FromString(text);
  std::string header;
  in->ReadLine(header);
  TObjRefList<TCircuitNode> back;
  TTagTaggedObjectList<TCircuitNode>("Children", &back, 2).ReadTag(*in);
  std::vector<std::unique_ptr<TCircuitNode>> owned(back.begin(), back.end());
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_TRUE(owned[0]->IsEqual(*inv, true));
  EXPECT_TRUE(owned[1]->IsEqual(*box, true));
  std::string next;
  in->ReadLine(next);
  EXPECT_EQ(next, "  After=1");

  TTagReader tree;
  tree.ReadText("BaseNode=Start\n" + inv->WriteToString(2) + "BaseNode=End\n");
  ASSERT_NE(tree.FindChild("BaseNode"), nullptr);
  std::unique_ptr<TCircuitNode> base;
  EXPECT_TRUE(TTagComposite<TCircuitNode>("BaseNode", &base, 0).ReadTagReader(*tree.FindChild("BaseNode")).IsEmpty());
  ASSERT_NE(base, nullptr);
  EXPECT_TRUE(base->IsEqual(*inv, true));
}

TEST(SystemCircuit, CableLossesAtSTC) {
  CircuitFixture f;
  TSubArray* sa = f.Add("Roof", 1, 10);
  sa->PVModule->Imp = 10;
  sa->PVModule->Vmp = 40;
  sa->RSCablageCh = 200;  // 0.2 Ω per string
  TCircuitBuilder b(f.a.get());
  TErrorList e;
  b.UpdateCircuit(e);
  const std::vector<TCircuitTableRow> rows = CircuitTable(b);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].Kind, "String");
  EXPECT_EQ(rows[2].Wire, "Custom");
  // 100 x 0.2 Ω x 10 A / (20 x 40 V) = 0.25 %.
  EXPECT_NEAR(rows[2].LossPct, 0.25, 1e-9);
  EXPECT_EQ(rows[1].Wire, "");  // the inverter has no AC cable defined
}

TEST(SystemCircuit, WireNumberGivesItsOwnSection) {
  const struct {
    int32_t no;
    double mm2;
  } cases[] = {{1, 1.5}, {8, 35}, {32, 50000}, {33, 100000}, {0, 35}, {34, 35}};
  for (const auto& c : cases) {
    TCable cable;
    TCircuitBuilder::DefineCable(cable, 100, c.no, wmCopper);
    EXPECT_DOUBLE_EQ(cable.WireType().CrossSection(), c.mm2) << "wire number " << c.no;
  }
  // 100 m of 35 mm² copper: 100 x 18.8 / 35 mΩ = 0.053714 Ω.
  TCable cable;
  TCircuitBuilder::DefineCable(cable, 100, 8, wmCopper);
  EXPECT_NEAR(cable.Resistance(), 0.0537142857, 1e-9);
}

TEST(SystemCircuit, NodeIdsAreTheSmallestFree) {
  const size_t before = CircuitNodeIdsInUse();
  auto a = std::make_unique<TStringNode>(1);
  auto b = std::make_unique<TStringNode>(1);
  auto c = std::make_unique<TStringNode>(1);
  const int32_t idB = b->NodeId();
  EXPECT_NE(a->NodeId(), idB);
  EXPECT_NE(c->NodeId(), idB);
  b.reset();
  auto d = std::make_unique<TStringNode>(1);
  EXPECT_EQ(d->NodeId(), idB);  // given back and taken again
  EXPECT_EQ(CircuitNodeIdsInUse(), before + 3);
}

TEST(SystemCircuit, TreeOperations) {
  // InsertOnInput: N (holding C) takes A and B before C and becomes the only child.
  TInjectionPointNode root;
  root.AddChild(std::make_unique<TStringNode>(1))->AddChild(std::make_unique<TStringNode>(2));
  auto n = std::make_unique<TCombinerBoxNode>(1, TCurrent::cuDC);
  n->AddChild(std::make_unique<TStringNode>(3));
  TCircuitNode* nn = root.InsertOnInput(std::move(n));
  ASSERT_EQ(root.NChildren(), 1);
  ASSERT_EQ(nn->NChildren(), 3);
  EXPECT_EQ(nn->Children()[0]->NElements, 1);
  EXPECT_EQ(nn->Children()[2]->NElements, 3);
  root.RemoveOnlyChild(nn);
  EXPECT_EQ(root.NChildren(), 3);
  // Equal in any order of the children; a different count is not.
  TInverterNode x(1), y(1);
  x.AddChild(std::make_unique<TStringNode>(4))->AddChild(std::make_unique<TStringNode>(5));
  y.AddChild(std::make_unique<TStringNode>(5))->AddChild(std::make_unique<TStringNode>(4));
  EXPECT_TRUE(x.IsEqual(y, true));
  y.Children()[0]->NElements = 6;
  EXPECT_FALSE(x.IsEqual(y, true));
  // Sub-array ids of the subtree, children first, each once.
  TInverterNode inv(1);
  inv.SubArrayId = 2;
  for (int32_t id : {2, 3, 2}) {
    auto s = std::make_unique<TStringNode>(1);
    s->SubArrayId = id;
    inv.AddChild(std::move(s));
  }
  EXPECT_EQ(inv.GetSubArrayIds(), (std::vector<int32_t>{2, 3}));
}

// What the builder answers about the array and its tree: the distinct modules and inverters by maker and model,
// the inverters' nominal powers by sub-array or node, the injection point, empty nodes and the print settings.
TEST(SystemCircuit, BuilderQueries) {
  CircuitFixture f;
  struct Sub {
    const char* Module;
    const char* Inverter;
    double PNom;
  };
  const Sub subs[] = {{"M400", "Inv50", 50}, {"M300", "Inv50", 50}, {"M400", "Inv20", 20}};
  std::vector<TSubArray*> made;
  for (const Sub& c : subs) {
    TSubArray* sa = f.Add(c.Module, 1, 4);
    sa->NomFPann = std::string(c.Module) + ".PAN";
    sa->PVModule = testing::MakeModule(c.Module, c.Module == std::string("M400") ? 400 : 300);
    sa->PVModule->Commercial->Manufacturer = "Sun";
    sa->NomFInverter = std::string(c.Inverter) + ".OND";
    sa->Inverter->Commercial->Model = c.Inverter;
    sa->Inverter->Commercial->Manufacturer = "Acme";
    sa->Inverter->Converter->PNomConv = c.PNom;
    made.push_back(sa);
  }
  TCircuitBuilder b(f.a.get());
  TErrorList e;
  b.UpdateCircuit(e);
  EXPECT_EQ(b.GetAllPVModuleTypes(), (std::vector<std::string>{"Sun, M400", "Sun, M300"}));
  EXPECT_EQ(b.GetAllInverterTypes(), (std::vector<std::string>{"Acme, Inv50", "Acme, Inv20"}));
  EXPECT_EQ(b.GetVCalcul(), &f.v);

  TInverterNode shared(1), own(1), bare(1);
  own.SubArrayId = made[2]->SubArrayID;
  shared.AddChild(std::make_unique<TStringNode>(1))->SubArrayId = made[1]->SubArrayID;
  const struct {
    const char* What;
    double Power;
    double Expected;
  } powers[] = {
      {"first sub-array", b.GetInverterPower(made[0]->SubArrayID), 50},
      {"third sub-array", b.GetInverterPower(made[2]->SubArrayID), 20},
      {"unknown sub-array", b.GetInverterPower(99), 0},
      {"node of its own sub-array", b.GetInverterPower(&own), 20},
      {"node of its subtree's first sub-array", b.GetInverterPower(&shared), 50},
      {"node without sub-array", b.GetInverterPower(&bare), 0},
      {"no node", b.GetInverterPower(static_cast<const TCircuitNode*>(nullptr)), 0},
  };
  for (const auto& c : powers) EXPECT_DOUBLE_EQ(c.Power, c.Expected) << c.What;

  // The model names and the power in kVA of the component names, asked of the builder.
  EXPECT_EQ(b.GetInverterName(made[2]->SubArrayID), "Inv20");
  EXPECT_EQ(b.GetPVModuleName(made[1]->SubArrayID), "M300");
  EXPECT_EQ(b.GetInverterName(99), "");
  EXPECT_DOUBLE_EQ(b.GetInverterPnom(&own).Value, 20);
  EXPECT_EQ(b.GetInverterPnom(&own).UnitId, uikVA);
  // The nodes of a kind, of one sub-array or of all.
  const struct {
    const char* What;
    size_t Count;
    size_t Expected;
  } kinds[] = {
      {"inverters of the second sub-array", b.GetInverterNodes(made[1]->SubArrayID).size(), 1},
      {"all inverters", b.GetInverterNodes(-1).size(), 3},
      {"all strings", b.GetStringNodes(-1).size(), 3},
      {"strings of an unknown sub-array", b.GetStringNodes(99).size(), 0},
      {"MPPT inputs", b.GetMPPTNodes(-1).size(), 0},
      {"transformers", b.GetTransformerNodes(-1).size(), 0},
  };
  for (const auto& c : kinds) EXPECT_EQ(c.Count, c.Expected) << c.What;
  ASSERT_FALSE(b.GetStringNodes(made[2]->SubArrayID).empty());
  EXPECT_EQ(b.GetStringNodes(made[2]->SubArrayID).front()->Kind(), TCircuitNodeKind::ckString);

  ASSERT_NE(b.GetInjectionPointNode(), nullptr);
  EXPECT_EQ(b.GetInjectionPointNode(), b.GetBaseNode());
  EXPECT_FALSE(TCircuitBuilder::ContainsEmptyNode(b.GetBaseNode()));
  EXPECT_FALSE(TCircuitBuilder::ContainsEmptyNode(nullptr));
  shared.GetFirstChild()->AddChild(std::make_unique<TEmptyNode>());
  EXPECT_TRUE(TCircuitBuilder::ContainsEmptyNode(&shared));
  TCircuitBuilder::DefineNodeCable(own, 35, 8, wmAluminium);
  EXPECT_DOUBLE_EQ(own.Cable().Length(), 35);

  // The print settings are the circuit's, stored with it; without circuit the defaults.
  b.SetPaperFormat(pfA3);
  b.SetPaperOrient(poLandscape);
  b.SetShowLegend(false);
  EXPECT_EQ(b.Circuit()->PaperFormat, pfA3);
  EXPECT_EQ(b.GetPaperOrient(), poLandscape);
  EXPECT_FALSE(b.GetShowLegend());
  const TCircuitBuilder none(nullptr);
  EXPECT_EQ(none.GetPaperFormat(), pfA4);
  EXPECT_EQ(none.GetPaperOrient(), poPortrait);
  EXPECT_TRUE(none.GetShowLegend());
  EXPECT_TRUE(none.GetAllPVModuleTypes().empty());
  EXPECT_EQ(none.GetInverterPower(made[0]->SubArrayID), 0);
}

}  // namespace
}  // namespace tarvik
