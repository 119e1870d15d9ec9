/*
 * Writes small tagged objects to text and reads the text back to pin down how lists of objects are
 * stored and how their reading ends. Each kind of element is tied to a factory through a
 * registration that all the tests share, and reading calls that factory to make an element before
 * filling it. The first test goes through a whole owner with two lists. The others build a list
 * element directly, set its Field by hand to what follows "list of=", and give it a stream that
 * starts at the first line after the heading.
 */
#include "base/objects/tag_list_objects.h"

#include <gtest/gtest.h>

#include "base/objects/obj_pv.h"
#include "util/core/runtime_env.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/text/number_parse.h"

namespace tarvik {
namespace {

// A one-line element: "V;I".
class TTestPoint : public TTaggedObject {
 public:
  std::string WriteTagField() override { return std::to_string(V) + ";" + std::to_string(I); }
  void ReadTagField(std::string& text) override {
    V = ValLinStr(text, 1);
    I = ValLinStr(text, 2);
  }
  int32_t V = 0, I = 0;
  int Position = 0;
};

// A block element: a stored object of its own.
class TTestPipe : public TObjPV {
 public:
  TTestPipe() : TObjPV(pvHydrCircuit) {}
  std::string_view ClassName() const override { return "TTestPipe"; }
  void SetTagList(int options) override {
    // The base runs first, so Length joins the list after whatever the base puts there.
    TObjPV::SetTagList(options);
    TagList->AddNew<TTagInteger>("Length", &Length, TagList->NSPIndent);
  }
  int32_t Length = 0;
};

// The factory receives the element's place in the list, counted from 1, and keeps it in Position.
// Registration happens while the program's statics are initialised, so tests that need the class
// only check the flag.
const bool kPointsRegistered = RegisterListElementClass(toOperPoints, [](TTaggedObject*, int position) {
  auto p = std::make_unique<TTestPoint>();
  p->Position = position;
  return std::unique_ptr<TTaggedObject>(std::move(p));
});
const bool kPipesRegistered = RegisterListElementClass(
    toPipe, [](TTaggedObject*, int) { return std::unique_ptr<TTaggedObject>(std::make_unique<TTestPipe>()); });

class TTestOwner : public TObjPV {
 public:
  TTestOwner() : TObjPV(pvSystem) {}
  std::string_view ClassName() const override { return "TTestOwner"; }
  void SetTagList(int options) override {
    TObjPV::SetTagList(options);
    // The elements are written and read in this order. After comes last so that its value shows
    // whether both lists stopped at their own end lines.
    TagList->AddNew<TTagListObjects>("OperPoints", &Points, TagList->NSPIndent, 0, toOperPoints, this);
    TagList->AddNew<TTagListObjects>("Pipes", &Pipes, TagList->NSPIndent, 0, toPipe, this);
    TagList->AddNew<TTagInteger>("After", &After, TagList->NSPIndent);
  }
  TTagListObjects::TList Points, Pipes;
  int32_t After = 0;
};

std::string WriteText(TObjPV& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->TakeText();
}

TEST(TagListObjects, OneLineAndBlockElementsRoundTrip) {
  ASSERT_TRUE(kPointsRegistered && kPipesRegistered);
  SetRuntimeVersion(TVersion(7, 4, 12));
  TTestOwner owner;
  for (int k = 1; k <= 3; ++k) {
    auto p = std::make_unique<TTestPoint>();
    p->V = 10 * k;
    p->I = k;
    owner.Points.push_back(std::move(p));
  }
  for (int len : {12, 30}) {
    auto p = std::make_unique<TTestPipe>();
    p->Length = len;
    owner.Pipes.push_back(std::move(p));
  }
  owner.After = 5;
  const std::string text = WriteText(owner);
  // The heading carries the count. One-line elements have their number in the name and their
  // fields after the equals sign, two columns further in than the heading.
  EXPECT_NE(text.find("  OperPoints, list of=3 tOperPoint\r\n"
                      "    Point_1=10;1\r\n"
                      "    Point_2=20;2\r\n"
                      "    Point_3=30;3\r\n"
                      "  End of List OperPoints\r\n"),
            std::string::npos)
      << text;
  // A block element has its number after the equals sign instead, and its object follows as a
  // block of its own, indented once more.
  EXPECT_NE(text.find("  Pipes, list of=2 tPipe\r\n"
                      "    Pipe=1\r\n"
                      "      PVObject_=pvHydrCircuit\r\n"),
            std::string::npos)
      << text;

  TTestOwner back;
  auto s = TDOSStr::FromString(text);
  // A mere warning does not end the test here; the values compared below decide.
  tErrorRec rec = back.Read(*s);
  ASSERT_FALSE(rec.HasFatalError()) << rec.EMessage;
  ASSERT_EQ(back.Points.size(), 3u);
  EXPECT_EQ(dynamic_cast<TTestPoint&>(*back.Points[2]).V, 30);
  // Position is not part of the written text. It can only come from the factory, which was given 3
  // for the element at index 2.
  EXPECT_EQ(dynamic_cast<TTestPoint&>(*back.Points[2]).Position, 3);
  ASSERT_EQ(back.Pipes.size(), 2u);
  EXPECT_EQ(dynamic_cast<TTestPipe&>(*back.Pipes[1]).Length, 30);
  EXPECT_EQ(back.After, 5);

  // An empty list writes nothing at all.
  TTestOwner empty;
  EXPECT_EQ(WriteText(empty).find("list of"), std::string::npos);
}

TEST(TagListObjects, ShortListsAndMissingClasses) {
  TTagListObjects::TList pipes;
  TTagListObjects tag("Pipes", &pipes, 0, 0, toPipe, nullptr);
  // The heading announces three pipes but the text holds two. The second has no Length line, which
  // is allowed.
  tag.Field = "3 tPipe";
  auto s = TDOSStr::FromString(
      "  Pipe=1\r\n    PVObject_=pvHydrCircuit\r\n      Length=4\r\n    End of PVObject pvHydrCircuit\r\n"
      "  Pipe=2\r\n    PVObject_=pvHydrCircuit\r\n    End of PVObject pvHydrCircuit\r\n"
      "End of List Pipes\r\nNext=1\r\n");
  EXPECT_EQ(tag.ReadTag(*s).ErrCode, ewIOE_UnexpectedListEnd);
  // The early end is reported, yet the pipes read before it stay in the list.
  EXPECT_EQ(pipes.size(), 2u);
  EXPECT_EQ(s->ReadLn(), "Next=1");

  // With no list address there is nowhere to put elements, so reading reports that instead of
  // going on.
  TTagListObjects unbound("Pipes", nullptr, 0, 0, toPipe, nullptr);
  auto s2 = TDOSStr::FromString("");
  EXPECT_EQ(unbound.ReadTag(*s2).ErrCode, efIOF_ListNotCreated);

  TTagListObjects::TList loans;
  // No factory is registered here for this kind, so the announced loan cannot be made and the list
  // stays empty.
  TTagListObjects noClass("Loans", &loans, 0, 0, toLoan, nullptr);
  noClass.Field = "1 Loan";
  auto s3 = TDOSStr::FromString("  Loan=1\r\n");
  EXPECT_EQ(noClass.ReadTag(*s3).ErrCode, efGEN_UndefInstance);
  EXPECT_TRUE(loans.empty());
}

TEST(TagListObjects, AnOwnListIsFilledAndFormatColumnsNeedAListOfAnyObject) {
  constexpr const char* kPipeBlock =
      "    PVObject_=pvHydrCircuit\r\n      Length=4\r\n    End of PVObject pvHydrCircuit\r\n";
  // An element bound to no list of its owner's makes its own, which a reading fills.
  TTagListObjects own("Pipes", nullptr, 0, 0, toPipe, nullptr);
  // This must come before the reading: with a null address ReadTag would return
  // efIOF_ListNotCreated, as for the unbound element in the test above.
  own.CreateVar();
  own.Field = "1 tPipe";
  auto s = TDOSStr::FromString(std::string("  Pipe=1\r\n") + kPipeBlock + "End of List Pipes\r\n");
  EXPECT_FALSE(own.ReadTag(*s).HasErrorOrWarning());
  ASSERT_NE(own.VarAdr, nullptr);
  EXPECT_EQ(static_cast<TTagListObjects::TList*>(own.VarAdr)->size(), 1u);
  // The element's own list goes away here, so its size has to be checked before this call.
  own.DestroyVar();
  EXPECT_EQ(own.VarAdr, nullptr);

  // The columns of a format go into a list of any tagged object only: a list of one class refuses them.
  RegisterListElementClass(
      toVarASCII, [](TTaggedObject*, int) { return std::unique_ptr<TTaggedObject>(std::make_unique<TTestPipe>()); });
  TOwnedObjList<TTestPipe> typed;
  // The factory makes TTestPipe, the very class this list holds, so the refusal comes from the
  // list's declared type and not from an unsuitable element.
  TTagListObjectsOf<TTestPipe> columns("Columns", &typed, 0, 0, toVarASCII, nullptr);
  columns.Field = "1 tVarASCII";
  auto s2 = TDOSStr::FromString(std::string("  VarASCII=1\r\n") + kPipeBlock + "End of List Columns\r\nNext=1\r\n");
  const tErrorRec rec = columns.ReadTag(*s2);
  EXPECT_EQ(rec.ErrCode, efGEN_UndefInstance);
  EXPECT_NE(rec.EMessage.find(", Waited TList<TTaggedObject>"), std::string::npos) << rec.EMessage;
  EXPECT_EQ(rec.EContext, "TaggedObjectType = VarASCII");
  EXPECT_TRUE(typed.empty());
  // Both the refused block and the end line of the list have been passed over, which leaves the
  // stream at the owner's next line.
  EXPECT_EQ(s2->ReadLn(), "Next=1");
  // Registrations outlast a test, so this one is taken back by registering no factory.
  RegisterListElementClass(toVarASCII, nullptr);
}

// The list's end line is read after the elements, also when the kind has no element class or the count announces
// more one-line elements than the list holds; the owner's next line stays for it.
TEST(TagListObjects, TheEndLineIsTakenAfterTheElements) {
  ASSERT_TRUE(kPointsRegistered);
  struct TCase {
    tTaggedObjectType Kind;
    const char* Field;
    const char* Text;
    size_t Elements;
    TErrorCode Code;
  };
  // The first two kinds make no elements and report nothing, even with a count of 2 or 1 and a
  // blank line before the end line. The third announces 4 and finds 2, which is an error; the
  // fourth has matching numbers. In all of them the end line is consumed.
  const TCase cases[] = {
      {toNone, "2 tPoint", "End of List L\r\nNext=1\r\n", 0, ecNone},
      {toLast, "1 tPoint", "\r\nEnd of List L\r\nNext=1\r\n", 0, ecNone},
      {toOperPoints, "4 tOperPoint", "  Point_1=1;1\r\n  Point_2=2;2\r\nEnd of List L\r\nNext=1\r\n", 2,
       ewIOE_UnexpectedListEnd},
      {toOperPoints, "2 tOperPoint", "  Point_1=1;1\r\n  Point_2=2;2\r\nEnd of List L\r\nNext=1\r\n", 2, ecNone},
  };
  for (const TCase& c : cases) {
    // The list is declared before the element that holds its address, so it outlives it, and each
    // case starts empty.
    TTagListObjects::TList list;
    TTagListObjects tag("L", &list, 0, 0, c.Kind, nullptr);
    tag.Field = c.Field;
    auto s = TDOSStr::FromString(c.Text);
    EXPECT_EQ(tag.ReadTag(*s).ErrCode, c.Code) << c.Field;
    EXPECT_EQ(list.size(), c.Elements) << c.Field;
    EXPECT_EQ(s->ReadLn(), "Next=1") << c.Field;
  }
}

}  // namespace
}  // namespace tarvik
