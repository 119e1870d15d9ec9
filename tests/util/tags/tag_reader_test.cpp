#include "util/tags/tag_reader.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(TagReader, BuildsLevelsFromOpeningNamesAndClosingTexts) {
  auto s = TDOSStr::FromString(
      "Name=Circuit;\r\n"
      "Children=\r\n"
      "  Node=A\r\n"
      "\r\n"
      "  Node=B=lost\r\n"
      "Children=End\r\n"
      "After=1\r\n"
      "MyBaseNodeX=2\r\n"
      "  Inner=3\r\n");
  TTagReader root("SystemCircuit", "");
  root.Read(*s);
  ASSERT_EQ(root.ChildCount(), 4);
  EXPECT_EQ(root.Child(0)->TagValue(), "Circuit");
  const TTagReader* children = root.FindChild(" Children ");
  ASSERT_NE(children, nullptr);
  ASSERT_EQ(children->ChildCount(), 2);
  EXPECT_EQ(children->Child(1)->TagValue(), "B");  // text after a second "=" is dropped
  EXPECT_EQ(root.Child(2)->TagName(), "After");
  // An opening name inside a longer name opens a level, which ends with the stream.
  EXPECT_EQ(root.Child(3)->ChildCount(), 1);
  EXPECT_EQ(root.FindChild("children"), nullptr);
  int n = 0;
  for (const auto& c : root) n += c ? 1 : 0;
  EXPECT_EQ(n, 4);
}

// A text reader gives its lines as they are: trailing ";" stays (the stream route strips it), the line ends go.
TEST(TagReader, ReadsFromATextReader) {
  std::istringstream reader("Name=Circuit;\r\nChildren=\r\n  Node=A\r\nChildren=End\r\nAfter=1");
  TTagReader root("SystemCircuit", "");
  root.Read(reader);
  ASSERT_EQ(root.ChildCount(), 3);
  EXPECT_EQ(root.Child(0)->TagValue(), "Circuit;");
  ASSERT_EQ(root.Child(1)->ChildCount(), 1);
  EXPECT_EQ(root.Child(1)->Child(0)->TagValue(), "A");
  EXPECT_EQ(root.Child(2)->TagValue(), "1");
}

TEST(TagReader, ContinuedValues) {
  TTagReader root;
  root.ReadText("Values=1,2,contd,\n\nValues=3,4\nList=a contd+\nb\nUpper=x CONTD+\n");
  ASSERT_EQ(root.ChildCount(), 3);
  EXPECT_EQ(root.Child(0)->TagValue(), "1,2,3,4");
  // A continuation line without "=" is taken whole.
  EXPECT_EQ(root.Child(1)->TagValue(), "a b");
  // The continuation texts are recognised in their own letter case only.
  EXPECT_EQ(root.Child(2)->TagValue(), "x CONTD+");
}

TEST(TagReader, ContinuationAtTheEndOfTheStream) {
  TTagReader root;
  root.ReadText("Values=1,contd,");
  ASSERT_EQ(root.ChildCount(), 1);
  EXPECT_EQ(root.Child(0)->TagValue(), "1,contd,");
}

// 100,000 nested opening lines (a hostile or broken file) once took one call per line and overflowed the stack.
// They are read without recursion; nesting stops at the reader's bound, and a closing line still closes a level.
TEST(TagReader, DeepNestingReadsWithoutRecursion) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "Children=\n";
  text += "Leaf=1\nChildren=End\nAfter=2\n";
  TTagReader root;
  root.ReadText(text);
  ASSERT_EQ(root.ChildCount(), 1);
  size_t depth = 0;
  const TTagReader* parent = nullptr;
  const TTagReader* node = &root;
  while (node->ChildCount() > 0 && node->Child(0)->ChildCount() > 0) parent = node, node = node->Child(0), ++depth;
  EXPECT_EQ(depth, TTagReader::kMaxDepth);
  // The deepest level holds the remaining opening lines as plain nodes, then the leaf; its closing text ends it,
  // and the line after goes to the level above.
  ASSERT_EQ(node->ChildCount(), static_cast<int>(100000 - TTagReader::kMaxDepth + 1));
  EXPECT_EQ(node->Child(node->ChildCount() - 1)->TagName(), "Leaf");
  EXPECT_EQ(parent->Child(parent->ChildCount() - 1)->TagName(), "After");
}

}  // namespace
}  // namespace tarvik
