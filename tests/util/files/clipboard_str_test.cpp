#include "util/files/clipboard_str.h"

#include <gtest/gtest.h>

#include <numeric>

#include "util/core/global_vars.h"
#include "util/core/runtime_env.h"
#include "util/core/ui_bridge.h"

namespace tarvik {
namespace {

class ClipboardStrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetClipboard(&fClip);
    SetClipboardWait([this](uint32_t ms) { fPauses.push_back(ms); });
    fSavedContext = RuntimeEnv().RunContext;
  }
  void TearDown() override {
    SetClipboard(nullptr);
    SetClipboardWait(nullptr);
    RuntimeEnv().RunContext = fSavedContext;
  }
  TMemoryClipboard fClip;
  std::vector<uint32_t> fPauses;
  TRunContext fSavedContext{};
};

TEST_F(ClipboardStrTest, ReadFromClipBCutsAndClears) {
  fClip.SetText("ABCDEF");
  EXPECT_EQ(ReadFromClipB(3, false), "ABC");
  EXPECT_EQ(ReadFromClipB(0, true), "ABCDEF");
  EXPECT_FALSE(fClip.HasText());
  EXPECT_EQ(ReadFromClipB(0, false), "");
}

TEST_F(ClipboardStrTest, ReadStreamGivesTheLinesAndStopsOnTheLastLineEnd) {
  fClip.SetText("Name;Value\r\nPNom;400\r\n");
  TClipBStr s(0, 0);
  EXPECT_EQ(s.ReadLn(), "Name;Value");
  EXPECT_EQ(s.ReadLn(), "PNom;400");
  EXPECT_EQ(s.Position, s.DataSize());
  EXPECT_EQ(s.DataSize(), 22);
}

TEST_F(ClipboardStrTest, ANulByteDoesNotStopAReaderForever) {
  fClip.SetText(std::string("A\0B\r\nCD", 7));
  TClipBStr s(0, 0);
  std::vector<std::string> lines;
  for (int guard = 0; s.Position < s.DataSize() && guard < 10; ++guard) lines.push_back(s.ReadLn());
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "B", "CD"}));
}

TEST_F(ClipboardStrTest, AtEndKeepsAOneCharacterLastLine) {
  for (const char* text : {"AB\r\nC", "AB\r\nC\r\n"}) {
    fClip.SetText(text);
    TClipBStr s(0, 0);
    std::vector<std::string> lines;
    for (int guard = 0; !s.AtEnd() && guard < 10; ++guard) lines.push_back(s.ReadLn());
    EXPECT_EQ(lines, (std::vector<std::string>{"AB", "C"})) << text;
  }
}

TEST_F(ClipboardStrTest, WriteStreamPublishesOnceAndOnlyWhatWasWritten) {
  fClip.SetText("before");
  { TClipBStr s(1, 100); }
  EXPECT_EQ(fClip.Text(), "before");
  {
    TClipBStr s(1, 100);
    s.WriteStr("a;b");
    s.WriteLn(";c");
    s.WriteLn("d");
    EXPECT_EQ(fClip.Text(), "before");  // published when freed
  }
  EXPECT_EQ(fClip.Text(), "a;b;c\r\nd\r\n");
}

TEST_F(ClipboardStrTest, WriteToClipBOnlyWithTheUserInterface) {
  fClip.SetText("kept");
  RuntimeEnv().RunContext = rcCommandLine;
  EXPECT_TRUE(WriteToClipB("new", 3));
  EXPECT_EQ(fClip.Text(), "kept");
  RuntimeEnv().RunContext = rcGUI;
  EXPECT_TRUE(WriteToClipB("new", 3));
  EXPECT_EQ(fClip.Text(), "new");
}

TEST_F(ClipboardStrTest, BusyClipboardIsRetriedWithGrowingPauses) {
  fClip.SetText("payload");
  fClip.SetBusyAttempts(9);
  EXPECT_EQ(ReadFromClipB(0, false), "payload");
  EXPECT_EQ(fPauses, (std::vector<uint32_t>{100, 200, 300, 400, 500, 600, 700, 800, 900}));

  fPauses.clear();
  fClip.SetBusyAttempts(10);
  EXPECT_EQ(ReadFromClipB(0, false), "");  // given up after ten attempts
  EXPECT_EQ(std::accumulate(fPauses.begin(), fPauses.end(), 0u), 5500u);

  fClip.SetBusyAttempts(10);
  TClipBStr w(1, 0);
  w.WriteStr("x");
  EXPECT_FALSE(w.Publish());
  EXPECT_EQ(fClip.Text(), "payload");
  EXPECT_TRUE(w.Publish());
  EXPECT_EQ(fClip.Text(), "x");
}

// The boxes of a clipboard that cannot be had: the readers warn under their own caption and read nothing; the
// writer shows a plain box under its class name, once, for a clipboard that stays busy and one that refuses.
class BoxBridge : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
    shown.push_back(caption + "|" + std::to_string(style) + "|" + text);
    return kIdOK;
  }
  std::vector<std::string> shown;
};

class RefusingClipboard : public TClipboard {
 public:
  TClipboardAccess GetText(std::string&) override { return TClipboardAccess::Failed; }
  TClipboardAccess SetText(const std::string&) override { return TClipboardAccess::Failed; }
  std::string LastError() const override { return "Clipboard refused"; }
};

TEST_F(ClipboardStrTest, BoxesOfAClipboardThatCannotBeHad) {
  RuntimeEnv().RunContext = rcGUI;
  BoxBridge bridge;
  SetUiBridge(&bridge);
  fClip.SetText("payload");
  fClip.SetBusyAttempts(10);
  EXPECT_EQ(ReadFromClipB(0, false), "");
  fClip.SetBusyAttempts(10);
  { TClipBStr r(0, 0); EXPECT_EQ(r.DataSize(), 0); }
  fClip.SetBusyAttempts(10);
  {
    TClipBStr w(1, 0);
    w.WriteStr("x");
    EXPECT_FALSE(w.Publish());
  }
  RefusingClipboard refusing;
  SetClipboard(&refusing);
  EXPECT_FALSE(WriteToClipB("y", 1));
  EXPECT_EQ(ReadFromClipB(0, false), "");  // a refusal of the reader ends silently
  SetUiBridge(nullptr);
  const std::string warn = std::to_string(kMbOK | kMbIconWarning), plain = std::to_string(kMbOK);
  EXPECT_EQ(bridge.shown, (std::vector<std::string>{"ReadFromClipB|" + warn + "|Cannot open clipboard",
                                                    "TClipBStr.ReadAll|" + warn + "|Cannot open clipboard",
                                                    "TClipBStr|" + plain + "|Cannot open clipboard",
                                                    "TClipBStr|" + plain + "|Clipboard refused"}));
  EXPECT_EQ(fClip.Text(), "payload");  // the text that failed is not tried again (and told again) when freed
}

TEST_F(ClipboardStrTest, ListToStringUsesTheThreadsSeparator) {
  const char saved = ThreadGlobalVars().CSVCar;
  ThreadGlobalVars().CSVCar = ';';
  EXPECT_EQ(TClipBStr::TListToString({"a", "b", "c"}), "a;b;c");
  EXPECT_EQ(TClipBStr::TListToString({}), "");
  ThreadGlobalVars().CSVCar = saved;
}

}  // namespace
}  // namespace tarvik
