// Two reports laid out at the same time on two threads give the pages each gives alone: a document keeps its
// texts, language and unit to itself. Under ThreadSanitizer (./build.sh tsan) any write they share fails the run.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "report/document/print.h"
#include "report/document/print_block.h"

namespace tarvik {
namespace {

class TLongSection final : public IPrintable {
 public:
  explicit TLongSection(std::string aTag) : fTag(std::move(aTag)) {}
  TPrintOptions GetPrintOptions() const override { return {TPrintOption::proVCSummary}; }
  std::string GetPrintTitle() const override { return fTag; }
  void Print(TPrint& p, const TPrintOptions&, TPrintBlock*) override {
    p.AddPage("Section", fTag, true);
    TPrintBlock main(p, "Main", "Section " + fTag);
    for (int i = 0; i < 40; ++i) {
      TPrintBlock& b = main.CreateChildBlock("Block " + std::to_string(i), "B" + std::to_string(i));
      for (int k = 0; k < 4; ++k) b.AddLine(fTag + " line " + std::to_string(k), std::to_string(i * k), "kWh");
    }
    main.Print();
  }

 private:
  std::string fTag;
};

std::vector<std::string> ReportPagesText(const std::string& tag) {
  TLongSection s(tag);
  TPrint p;
  p.SetPrintObject(&s);
  p.Generate();
  std::vector<std::string> out;
  for (int i = 1; i <= p.PageCount(); ++i)
    for (const TPageItem& it : p.Page(i).Items) {
      std::string line = std::to_string(i) + ":" + std::to_string(static_cast<int>(it.Kind)) + ":" + it.Text;
      for (const TPixPoint& q : it.Points) line += ";" + std::to_string(q.X) + "," + std::to_string(q.Y);
      out.push_back(std::move(line));
    }
  for (const auto& [k, v] : p.Texts()) out.push_back(k + "=" + v);
  return out;
}

TEST(ReportThreads, TwoReportsAtOnceEqualTheReportsOneByOne) {
  const std::vector<std::string> a = ReportPagesText("A");
  const std::vector<std::string> b = ReportPagesText("B");
  ASSERT_GT(a.size(), 100u);
  std::vector<std::string> a2, b2;
  std::thread ta([&] { a2 = ReportPagesText("A"); });
  std::thread tb([&] { b2 = ReportPagesText("B"); });
  ta.join();
  tb.join();
  EXPECT_EQ(a2, a);
  EXPECT_EQ(b2, b);
}

}  // namespace
}  // namespace tarvik
