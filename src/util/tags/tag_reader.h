#pragma once
// The tag reader tree: a block of tagged text read into name-value nodes, from which objects then take their
// values (TTagList::GetFromTagReader). Used for blocks whose nesting is shown by known opening names and closing
// texts rather than by indentation (the system circuit tree, simulation variable lists).
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

class TDOSStr;

class TTagReader {
 public:
  TTagReader(std::string name = {}, std::string value = {});
  virtual ~TTagReader();

  TTagReader(const TTagReader&) = delete;
  TTagReader& operator=(const TTagReader&) = delete;

  // Appends the child (the node owns it); nothing for a null child.
  virtual void Add(std::unique_ptr<TTagReader> child);
  // The first child whose trimmed name equals the trimmed name, letter case included; null when none.
  const TTagReader* FindChild(std::string_view name) const;

  // Reads lines into children of this node until a closing text or the end of the stream. Lines whose name
  // holds an opening name read their own children first. A value holding a continuation text ("contd,",
  // "contd+") is joined with the value of the next non-empty line (the whole line when it holds no "=").
  void Read(TDOSStr& stream);
  // The same on the lines of a text reader (taken as they are, without removal of trailing characters; only the
  // line end, "\n" or "\r\n", is taken off).
  void Read(std::istream& reader);
  // The same on the lines of a text in memory.
  void ReadText(std::string_view text);

  const std::string& TagName() const { return F_TagName; }
  const std::string& TagValue() const { return F_TagValue; }
  int ChildCount() const { return static_cast<int>(Children.size()); }
  const TTagReader* Child(int index) const { return Children[static_cast<size_t>(index)].get(); }

  // Iteration over the children in order (none for a node without children).
  auto begin() const { return Children.begin(); }
  auto end() const { return Children.end(); }

  // The deepest nesting read as a tree; opening lines deeper than this are read as plain nodes.
  static constexpr size_t kMaxDepth = 256;

  static bool OpensChildren(std::string_view name);
  static bool IsEndLine(std::string_view line);
  static bool HasContinuation(std::string_view value);
  static std::string StripContinuation(std::string_view value);

 private:
  template <class NextLine>
  void ReadLines(NextLine& next);

  std::string F_TagName;
  std::string F_TagValue;
  std::vector<std::unique_ptr<TTagReader>> Children;
};

}  // namespace tarvik
