#include "util/tags/tags_object_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "util/core/global_vars.h"
#include "util/files/dos_str.h"
#include "util/tags/tag_list.h"
#include "util/tags/tag_reader.h"
#include "util/tags/tagged_object.h"

namespace tarvik {

// Test enumerations (the described enumerations live in namespace tarvik).
TARVIK_ENUM(tTestParIdent, "tp", "", tpNone, tpTilt, tpAzimuth, tpAlbedo)
TARVIK_ENUM(tTestWeight, "tw", "", twNone, twA, twB, twC, twD, twE, twF)

namespace {

// ---- Small stored classes of the kinds the generic tags are made for ----

// A plain tagged object: its fields, then its own "EndTags" line two spaces less deep.
class TTestItem : public TTaggedObject {
 public:
  TTestItem() = default;
  explicit TTestItem(int32_t number) : Number(number) {}
  std::string_view ClassName() const override { return "TTestItem"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->AddNew<TTagInteger>("Number", &Number, TagList->NSPIndent, kTagOptWriteZero);
  }
  // A negative number is a serious fault of the item (the owning list leaves it out and goes on).
  tErrorRec Read(TDOSStr& stream) override {
    tErrorRec rec = TTaggedObject::Read(stream);
    if (rec.IsEmpty() && Number < 0) rec.SetError(egGEN_SystemException);
    return rec;
  }
  int32_t Number = 0;
};

// Like a stored object: its own end line "End of StoredItem"; at a closing line of the enclosing block it answers
// ewIOF_EndOfList and leaves the line unread.
class TTestStoredItem : public TTaggedObject {
 public:
  TTestStoredItem() = default;
  explicit TTestStoredItem(int32_t number) : Number(number) {}
  std::string_view ClassName() const override { return "TTestStoredItem"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->EndTag = "End of StoredItem";
    TagList->AddNew<TTagInteger>("Number", &Number, TagList->NSPIndent, kTagOptWriteZero);
  }
  tErrorRec Read(TDOSStr& stream) override {
    const int64_t position = stream.Position();
    const int32_t lineNo = stream.NoLigne;
    std::string line;
    while (stream.ReadLine(line, 0, " ") && line.empty()) {
    }
    stream.Seek(position);
    stream.NoLigne = lineNo;
    if (line.find("End of ") != std::string::npos || line.find("EndTags") != std::string::npos ||
        line.find("  End") != std::string::npos) {
      tErrorRec rec;
      rec.SetError(ewIOF_EndOfList);
      return rec;
    }
    return TTaggedObject::Read(stream);
  }
  int32_t Number = 0;
};

// A composite object that ends its block after its last field (the enclosing tag writes the "End" line).
class TTestPart : public TCompositeTaggedObject {
 public:
  std::string_view ClassName() const override { return "TTestPart"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->LastTagToRead = "Width";
    TagList->AddNew<TTagInteger>("Length", &Length, TagList->NSPIndent, kTagOptWriteZero);
    TagList->AddNew<TTagInteger>("Width", &Width, TagList->NSPIndent, kTagOptWriteZero);
  }
  void BeforeRead() override { ++BeforeReads; }
  int32_t Length = 0;
  int32_t Width = 0;
  int BeforeReads = 0;
};

// A node of a tree, framed by "Node Start" / "Node End" lines, with its sub-nodes in a non-owning list (the
// node frees them itself, as the owner of the list does).
class TTestNode : public TCompositeTaggedObject {
 public:
  TTestNode() = default;
  explicit TTestNode(int32_t id) : Id(id) {}
  ~TTestNode() override {
    for (TTestNode* child : Children) delete child;
  }
  std::string_view ClassName() const override { return "TTestNode"; }
  TTestNode* AddChild(int32_t id) {
    Children.push_back(new TTestNode(id));
    return Children.back();
  }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->NSPIndent = NSPIndent + 2;
    TagList->EndTag = "Node End";
    TagList->AddNew<TTagInteger>("Id", &Id, TagList->NSPIndent, kTagOptWriteZero);
    TagList->AddNew<TTagTaggedObjectList<TTestNode>>("Children", &Children, TagList->NSPIndent);
  }
  int Write(TDOSStr& stream) override {
    int n = TTagList::WriteTag_Line("Node Start", "", NSPIndent, stream);
    n += TCompositeTaggedObject::Write(stream);
    return n + TTagList::WriteTag_Line("Node End", "", NSPIndent, stream);
  }
  // Not at a node: an error code, the line left unread.
  tErrorRec Read(TDOSStr& stream) override {
    const int64_t position = stream.Position();
    const int32_t lineNo = stream.NoLigne;
    std::string line;
    while (stream.ReadLine(line, 0, " ") && line.empty()) {
    }
    if (TTagList::GetTagNameFromLine(line) != "Node Start") {
      stream.Seek(position);
      stream.NoLigne = lineNo;
      tErrorRec rec;
      rec.SetError(ewIOF_EndOfList);
      return rec;
    }
    return TCompositeTaggedObject::Read(stream);
  }
  int32_t Id = 0;
  TObjRefList<TTestNode> Children;
};

// Value objects of an enumeration-keyed dictionary.
class TTestParSpec : public TTaggedObject {
 public:
  TTestParSpec() = default;
  TTestParSpec(int32_t minVal, int32_t maxVal) : MinVal(minVal), MaxVal(maxVal) {}
  std::string_view ClassName() const override { return "TTestParSpec"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->AddNew<TTagInteger>("MinVal", &MinVal, TagList->NSPIndent, kTagOptWriteZero);
    TagList->AddNew<TTagInteger>("MaxVal", &MaxVal, TagList->NSPIndent, kTagOptWriteZero);
  }
  int32_t MinVal = 0;
  int32_t MaxVal = 0;
};

// The object under test: "Before", one tag of the kind under test, "After"; the fields at NSPIndent.
class THolder : public TTaggedObject {
 public:
  using TDeclare = void (*)(THolder&, TTagList&);
  explicit THolder(TDeclare declare, int32_t indent = 2, std::string endTag = "EndTags")
      : fDeclare(declare), fEndTag(std::move(endTag)) {
    NSPIndent = indent;
  }
  std::string_view ClassName() const override { return "THolder"; }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    TagList->EndTag = fEndTag;
    TagList->AddNew<TTagInteger>("Before", &Before, TagList->NSPIndent, kTagOptWriteZero);
    fDeclare(*this, *TagList);
    TagList->AddNew<TTagInteger>("After", &After, TagList->NSPIndent, kTagOptWriteZero);
  }

  int32_t Before = 0;
  int32_t After = 0;
  TOwnedObjList<TTestItem> Items;
  TOwnedObjList<TTestStoredItem> StoredItems;
  std::unique_ptr<TTestPart> Part;
  TEnumObjDict<tTestParIdent, TTestParSpec> Params;
  TEnumRealDict<tTestWeight> Weights;

 private:
  TDeclare fDeclare;
  std::string fEndTag;
};

void DeclareItems(THolder& h, TTagList& l) { l.AddNew<TTagTggdObjList<TTestItem>>("Items", &h.Items, l.NSPIndent); }
void DeclareStored(THolder& h, TTagList& l) {
  l.AddNew<TTagTggdObjList<TTestStoredItem>>("StoredItems", &h.StoredItems, l.NSPIndent);
}
void DeclarePart(THolder& h, TTagList& l) { l.AddNew<TTagComposite<TTestPart>>("Part", &h.Part, l.NSPIndent); }
void DeclareParams(THolder& h, TTagList& l) {
  l.AddNew<TTagEnumDict<tTestParIdent, TTestParSpec>>("ParameterDefinitions", &h.Params, l.NSPIndent);
}
void DeclareWeights(THolder& h, TTagList& l) {
  l.AddNew<TTagEnumRealDict<tTestWeight>>("LongTermMean", &h.Weights, l.NSPIndent, "VarWeightSet");
}

std::string WriteObjectText(TTaggedObject& object) {
  auto stream = TDOSStr::FromString("", dosCreate);
  stream->CarF1 = 0;  // LF line ends
  stream->CarF2 = u'\n';
  object.Write(*stream);
  return stream->TakeText();
}

tErrorRec ReadObjectText(TTaggedObject& object, const std::string& text) {
  auto stream = TDOSStr::FromString(text);
  return object.Read(*stream);
}

// ---- TTagTggdObjList ----

TEST(TagTggdObjList, WritesItemsTwoSpacesDeeperAndReadsThemBackInOrder) {
  THolder h(DeclareItems);
  h.Before = 7;
  h.After = 9;
  for (int n : {1, 2, 3}) h.Items.push_back(std::make_unique<TTestItem>(n));
  const std::string text = WriteObjectText(h);
  EXPECT_EQ(text,
            "  Before=7\n"
            "  Items=Start\n"
            "    Number=1\n"
            "  EndTags\n"
            "    Number=2\n"
            "  EndTags\n"
            "    Number=3\n"
            "  EndTags\n"
            "  EndTags\n"
            "  After=9\n"
            "EndTags\n");

  THolder back(DeclareItems);
  back.Items.push_back(std::make_unique<TTestItem>(99));  // replaced by the read
  EXPECT_TRUE(ReadObjectText(back, text).IsEmpty());
  ASSERT_EQ(back.Items.size(), 3u);
  EXPECT_EQ(back.Items[0]->Number, 1);
  EXPECT_EQ(back.Items[1]->Number, 2);
  EXPECT_EQ(back.Items[2]->Number, 3);
  EXPECT_EQ(back.After, 9);
  EXPECT_EQ(WriteObjectText(back), text);
}

TEST(TagTggdObjList, EmptyListWritesNoLine) {
  THolder h(DeclareItems);
  EXPECT_EQ(WriteObjectText(h), "  Before=0\n  After=0\nEndTags\n");
}

TEST(TagTggdObjList, ItemWithSeriousErrorIsLeftOutReadingGoesOnAndTheErrorIsReported) {
  THolder h(DeclareItems);
  EXPECT_EQ(ReadObjectText(h,
                       "  Items=Start\n"
                       "    Number=1\n"
                       "  EndTags\n"
                       "    Number=-5\n"
                       "  EndTags\n"
                       "    Number=3\n"
                       "  EndTags\n"
                       "  EndTags\n"
                       "  After=4\n"
                       "EndTags\n")
                .GetSeverity(),
            esSerious);
  ASSERT_EQ(h.Items.size(), 2u);
  EXPECT_EQ(h.Items[0]->Number, 1);
  EXPECT_EQ(h.Items[1]->Number, 3);
  EXPECT_EQ(h.After, 4);
}

// Stored-object items answer ewIOF_EndOfList at the block's closing line and leave it unread: the list stops
// there and the enclosing object goes on with its own lines.
TEST(TagTggdObjList, StopsOnEndOfListCode) {
  THolder h(DeclareStored, 2, "End of Holder");
  h.After = 2;
  h.StoredItems.push_back(std::make_unique<TTestStoredItem>(5));
  h.StoredItems.push_back(std::make_unique<TTestStoredItem>(6));
  const std::string text = WriteObjectText(h);
  EXPECT_EQ(text,
            "  Before=0\n"
            "  StoredItems=Start\n"
            "    Number=5\n"
            "  End of StoredItem\n"
            "    Number=6\n"
            "  End of StoredItem\n"
            "  EndTags\n"
            "  After=2\n"
            "End of Holder\n");
  THolder back(DeclareStored, 2, "End of Holder");
  ReadObjectText(back, text);
  ASSERT_EQ(back.StoredItems.size(), 2u);
  EXPECT_EQ(back.StoredItems[1]->Number, 6);
  EXPECT_EQ(back.After, 2);
  EXPECT_EQ(WriteObjectText(back), text);
}

TEST(TagTggdObjList, ItemOutcomeTable) {
  using tags_detail::tItemOutcome;
  struct Case {
    TErrorCode code;
    bool progressed;
    tItemOutcome expected;
  };
  const Case cases[] = {
      {ecNone, true, tItemOutcome::Append},
      {ewIOF_IgnoredCommentLine, true, tItemOutcome::Append},  // a warning keeps the item
      {ewIOF_NoTagIdentified, true, tItemOutcome::Stop},
      {ewIOF_EndOfList, true, tItemOutcome::Stop},
      {egGEN_SystemException, true, tItemOutcome::Drop},   // serious
      {efIOF_Generic_IOError, true, tItemOutcome::Stop},   // fatal
      {ecNone, false, tItemOutcome::Stop},                 // nothing consumed: no endless list
  };
  for (const Case& c : cases) {
    tErrorRec rec;
    rec.ErrCode = c.code;
    EXPECT_EQ(tags_detail::OwnedItemOutcome(rec, c.progressed), c.expected) << ErrorCodeName(c.code, true);
  }
}

TEST(TagTggdObjList, OwnVariableFromCreateVar) {
  TTagTggdObjList<TTestItem> tag("Items", nullptr, 0);
  tag.CreateVar();
  ASSERT_NE(tag.VarAdr, nullptr);
  EXPECT_TRUE(tag.VarOwn);
  static_cast<TOwnedObjList<TTestItem>*>(tag.VarAdr)->push_back(std::make_unique<TTestItem>(1));
  tag.DestroyVar();  // frees the list and its item (checked by the sanitizer)
  EXPECT_EQ(tag.VarAdr, nullptr);
  EXPECT_EQ(tag.GetVarSize(), 8u);
}

// ---- TTagTaggedObjectList (and nesting) ----

const char* const kTreeText =
    "Node Start\n"
    "  Id=1\n"
    "  Children=Start\n"
    "    Node Start\n"
    "      Id=2\n"
    "      Children=Start\n"
    "        Node Start\n"
    "          Id=4\n"
    "        Node End\n"
    "      Children=End\n"
    "    Node End\n"
    "    Node Start\n"
    "      Id=3\n"
    "    Node End\n"
    "  Children=End\n"
    "Node End\n";

void ExpectTree(const TTestNode& root) {
  EXPECT_EQ(root.Id, 1);
  ASSERT_EQ(root.Children.size(), 2u);
  EXPECT_EQ(root.Children[0]->Id, 2);
  EXPECT_EQ(root.Children[1]->Id, 3);
  ASSERT_EQ(root.Children[0]->Children.size(), 1u);
  EXPECT_EQ(root.Children[0]->Children[0]->Id, 4);
  EXPECT_TRUE(root.Children[1]->Children.empty());
}

TEST(TagTaggedObjectList, NestedListsAtTheirIndentationRoundTrip) {
  TTestNode root(1);
  root.AddChild(2)->AddChild(4);
  root.AddChild(3);
  EXPECT_EQ(WriteObjectText(root), kTreeText);

  TTestNode back;
  ReadObjectText(back, kTreeText);
  ExpectTree(back);
  EXPECT_EQ(WriteObjectText(back), kTreeText);
}

TEST(TagTaggedObjectList, ReadsThroughTheTagReaderTree) {
  TTagReader tree("SystemCircuit");
  tree.ReadText(kTreeText);
  ASSERT_EQ(tree.ChildCount(), 1);
  TTestNode back;
  EXPECT_TRUE(back.ReadTagReader(*tree.Child(0)).IsEmpty());
  ExpectTree(back);
}

TEST(TagTaggedObjectList, EmptyListWritesNoLine) {
  TTestNode leaf(5);
  EXPECT_EQ(WriteObjectText(leaf), "Node Start\n  Id=5\nNode End\n");
}

// The closing "Children=End" line left unread by the items is taken by the tag; the enclosing list would
// otherwise read it as a new list and forget the items.
TEST(TagTaggedObjectList, ClosingLineIsNotReadAsANewList) {
  TTestNode back;
  ReadObjectText(back,
           "Node Start\n"
           "  Children=Start\n"
           "    Node Start\n"
           "      Id=8\n"
           "    Node End\n"
           "  Children=End\n"
           "  Id=6\n"
           "Node End\n");
  EXPECT_EQ(back.Id, 6);
  ASSERT_EQ(back.Children.size(), 1u);
  EXPECT_EQ(back.Children[0]->Id, 8);
}

// ---- TTagComposite ----

TEST(TagComposite, WritesObjectBetweenStartAndEndLines) {
  THolder h(DeclarePart);
  h.Part = std::make_unique<TTestPart>();
  h.Part->Length = 12;
  h.Part->Width = 3;
  h.After = 1;
  const std::string text = WriteObjectText(h);
  EXPECT_EQ(text,
            "  Before=0\n"
            "  Part=Start\n"
            "    Length=12\n"
            "    Width=3\n"
            "  Part=End\n"
            "  After=1\n"
            "EndTags\n");

  THolder back(DeclarePart);  // the variable holds no object: reading creates it
  EXPECT_TRUE(ReadObjectText(back, text).IsEmpty());
  ASSERT_TRUE(back.Part);
  EXPECT_EQ(back.Part->Length, 12);
  EXPECT_EQ(back.Part->Width, 3);
  EXPECT_EQ(back.Part->BeforeReads, 1);
  EXPECT_EQ(back.After, 1);
  EXPECT_EQ(WriteObjectText(back), text);
}

TEST(TagComposite, NoObjectWritesNoLine) {
  THolder h(DeclarePart);
  EXPECT_EQ(WriteObjectText(h), "  Before=0\n  After=0\nEndTags\n");
}

TEST(TagComposite, ReadsIntoExistingObjectAndThroughTheTree) {
  std::unique_ptr<TTestPart> part = std::make_unique<TTestPart>();
  TTestPart* existing = part.get();
  TTagComposite<TTestPart> tag("CableType", &part, 0);
  TTagReader tree("Root");
  tree.ReadText("CableType=Start\n  Length=4\n  Width=5\nCableType=End\n");
  ASSERT_EQ(tree.ChildCount(), 1);
  EXPECT_TRUE(tag.ReadTagReader(*tree.Child(0)).IsEmpty());
  EXPECT_EQ(part.get(), existing);
  EXPECT_EQ(part->Length, 4);
  EXPECT_EQ(part->Width, 5);
  EXPECT_EQ(tag.GetVar(), &part);
  EXPECT_EQ(tag.NRead, 0);
}

TEST(TagComposite, CreateVarMakesTheTagOwnTheObject) {
  auto part = std::make_unique<TTestPart>();
  {
    TTagComposite<TTestPart> tag("Part", &part, 0);
    tag.CreateVar();
    EXPECT_TRUE(tag.VarOwn);
  }
  EXPECT_FALSE(part);
}

// ---- TTagEnumDict ----

TEST(TagEnumDict, EntriesRoundTripAndTheEnclosingObjectGoesOn) {
  THolder h(DeclareParams);
  h.Params[tpAlbedo] = std::make_unique<TTestParSpec>(1, 2);
  h.Params[tpTilt] = std::make_unique<TTestParSpec>(10, 40);
  h.After = 9;
  const std::string text = WriteObjectText(h);
  EXPECT_EQ(text,
            "  Before=0\n"
            "  ParameterDefinitions=Start\n"
            "  tTestParIdent=tpTilt\n"
            "  TTestParSpec\n"
            "    MinVal=10\n"
            "    MaxVal=40\n"
            "  EndTags\n"
            "  EndTags\n"
            "  tTestParIdent=tpAlbedo\n"
            "  TTestParSpec\n"
            "    MinVal=1\n"
            "    MaxVal=2\n"
            "  EndTags\n"
            "  EndTags\n"
            "  After=9\n"
            "EndTags\n");

  ThreadGlobalVars().NTagsSkipped = 0;
  THolder back(DeclareParams);
  back.Params[tpAzimuth] = std::make_unique<TTestParSpec>(5, 5);  // replaced by the read
  EXPECT_TRUE(ReadObjectText(back, text).IsEmpty());
  ASSERT_EQ(back.Params.size(), 2u);
  EXPECT_EQ(back.Params.at(tpTilt)->MaxVal, 40);
  EXPECT_EQ(back.Params.at(tpAlbedo)->MinVal, 1);
  EXPECT_EQ(back.After, 9);
  // The look-ahead that found no further entry counts no skipped line.
  EXPECT_EQ(ThreadGlobalVars().NTagsSkipped, 0);
  EXPECT_EQ(WriteObjectText(back), text);
}

TEST(TagEnumDict, EmptyDictionaryWritesItsHeaderOnly) {
  THolder h(DeclareParams);
  const std::string text = WriteObjectText(h);
  EXPECT_EQ(text, "  Before=0\n  ParameterDefinitions=Start\n  After=0\nEndTags\n");
  THolder back(DeclareParams);
  ReadObjectText(back, text);
  EXPECT_TRUE(back.Params.empty());
  EXPECT_EQ(WriteObjectText(back), text);
}

// The first value of the enumeration writes no key line; reading an entry without one gives that value.
TEST(TagEnumDict, FirstEnumerationValueAsKey) {
  THolder h(DeclareParams);
  h.Params[tpNone] = std::make_unique<TTestParSpec>(3, 4);
  h.Params[tpAzimuth] = std::make_unique<TTestParSpec>(6, 7);
  const std::string text = WriteObjectText(h);
  EXPECT_EQ(text.find("tTestParIdent=tpNone"), std::string::npos);
  THolder back(DeclareParams);
  ReadObjectText(back, text);
  ASSERT_EQ(back.Params.size(), 2u);
  EXPECT_EQ(back.Params.at(tpNone)->MaxVal, 4);
  EXPECT_EQ(back.Params.at(tpAzimuth)->MinVal, 6);
}

// An entry whose key the type does not know and one whose value holds a faulty field, each read to its own end
// line: the first is passed over, the second kept as read, and the entries and fields after them still read.
TEST(TagEnumDict, FaultyEntriesDoNotEndTheEnclosingObject) {
  const std::string text =
      "  Before=1\n"
      "  ParameterDefinitions=Start\n"
      "  tTestParIdent=tpNoSuchValue\n"
      "  TTestParSpec\n"
      "    MinVal=3\n"
      "  EndTags\n"
      "  EndTags\n"
      "  tTestParIdent=tpAzimuth\n"
      "  TTestParSpec\n"
      "    MinVal=abc\n"
      "    MaxVal=7\n"
      "  EndTags\n"
      "  EndTags\n"
      "  tTestParIdent=tpTilt\n"
      "  TTestParSpec\n"
      "    MinVal=10\n"
      "    MaxVal=40\n"
      "  EndTags\n"
      "  EndTags\n"
      "  After=9\n"
      "EndTags\n";
  THolder back(DeclareParams);
  ReadObjectText(back, text);
  ASSERT_EQ(back.Params.size(), 2u);
  EXPECT_FALSE(back.Params.contains(tpNone));
  EXPECT_EQ(back.Params.at(tpAzimuth)->MaxVal, 7);
  EXPECT_EQ(back.Params.at(tpTilt)->MaxVal, 40);
  EXPECT_EQ(back.After, 9);
}

// ---- TTagEnumRealDict ----

TEST(TagEnumRealDict, LowerKeyWrittenFirstAndBothPairsReadBack) {
  THolder h(DeclareWeights, 4);
  h.Weights[twE] = 1.5;
  h.Weights[twB] = 0.25;
  h.After = 3;
  const std::string text = WriteObjectText(h);
  EXPECT_EQ(text,
            "    Before=0\n"
            "    LongTermMean=EnumRealDict\n"
            "      VarWeightSet=twB,twE,\n"
            "      VarWeightSetVal=0.25,1.50,\n"
            "    End of EnumRealDict\n"
            "    After=3\n"
            "  EndTags\n");
  THolder back(DeclareWeights, 4);
  back.Weights[twA] = 9;  // replaced by the read
  EXPECT_TRUE(ReadObjectText(back, text).IsEmpty());
  ASSERT_EQ(back.Weights.size(), 2u);
  EXPECT_DOUBLE_EQ(back.Weights.at(twB), 0.25);
  EXPECT_DOUBLE_EQ(back.Weights.at(twE), 1.5);
  EXPECT_EQ(back.After, 3);
  EXPECT_EQ(WriteObjectText(back), text);
}

TEST(TagEnumRealDict, ValueLinePairing) {
  struct Case {
    const char* keys;
    const char* values;
    std::vector<std::pair<tTestWeight, double>> expected;
    TErrorCode code;
  };
  const Case cases[] = {
      // One value for two keys: the higher key gets it, then the shortage is reported.
      {"twB,twE,", "0.75,", {{twE, 0.75}}, efTAG_ValuesNotAssigned},
      // More values than keys: the last values go to the keys, from the highest key down.
      {"twA,twC,", "1.00,2.00,3.00,", {{twA, 2.0}, {twC, 3.0}}, ecNone},
      {"", "", {}, ecNone},
  };
  for (const Case& c : cases) {
    TTagEnumRealDict<tTestWeight>::TDict dict;
    TTagEnumRealDict<tTestWeight> tag("LongTermMean", &dict, 0, "VarWeightSet");
    const std::string block = std::string("  VarWeightSet=") + c.keys + "\n  VarWeightSetVal=" + c.values +
                              "\nEnd of EnumRealDict\nNext=1\n";
    auto stream = TDOSStr::FromString(block);
    const tErrorRec rec = tag.ReadTag(*stream);
    EXPECT_EQ(rec.ErrCode, c.code) << c.keys;
    ASSERT_EQ(dict.size(), c.expected.size()) << c.keys;
    for (const auto& [key, value] : c.expected) EXPECT_DOUBLE_EQ(dict.at(key), value) << c.keys;
    // After a failure the stream is back before the block, else after it.
    EXPECT_EQ(stream->ReadLn(), c.code == ecNone ? "Next=1" : "  VarWeightSet=" + std::string(c.keys)) << c.keys;
  }
}

TEST(TagEnumRealDict, UnknownKeyNameLeavesTheBlockToTheEnclosingList) {
  TTagEnumRealDict<tTestWeight>::TDict dict;
  TTagEnumRealDict<tTestWeight> tag("LongTermMean", &dict, 0, "VarWeightSet");
  auto stream = TDOSStr::FromString("  VarWeightSet=twB,twZ,\n  VarWeightSetVal=1,2,\nEnd of EnumRealDict\n");
  EXPECT_EQ(tag.ReadTag(*stream).ErrCode, efIOE_UnrecognizedEnum);
  EXPECT_TRUE(dict.empty());
  EXPECT_EQ(stream->ReadLn(), "  VarWeightSet=twB,twZ,");
}

// A key set too long for one line continues on "_contd" lines.
TEST(TagEnumRealDict, LongKeySetContinues) {
  // A deep indentation makes the line of seven names pass the limit.
  TTagEnumRealDict<tTestWeight>::TDict dict{{twA, 1}, {twB, 2}, {twC, 3}, {twD, 4}, {twE, 5}, {twF, 6}};
  TTagEnumRealDict<tTestWeight> tag("W", &dict, 260, "VarWeightSet");
  auto out = TDOSStr::FromString("", dosCreate);
  out->CarF1 = 0;  // LF line ends
  out->CarF2 = u'\n';
  tag.WriteTag(*out);
  const std::string text = out->TakeText();
  EXPECT_NE(text.find("VarWeightSet_contd="), std::string::npos);
  EXPECT_NE(text.find("VarWeightSetVal_contd="), std::string::npos);

  auto in = TDOSStr::FromString(text);
  in->ReadLn();  // the header line, read by the enclosing list
  TTagEnumRealDict<tTestWeight>::TDict back;
  TTagEnumRealDict<tTestWeight> reader("W", &back, 260, "VarWeightSet");
  EXPECT_TRUE(reader.ReadTag(*in).IsEmpty());
  EXPECT_EQ(back, dict);
}

}  // namespace
}  // namespace tarvik
