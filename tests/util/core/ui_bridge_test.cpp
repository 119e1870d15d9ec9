#include "util/core/ui_bridge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "util/core/log.h"
#include "util/core/runtime_env.h"
#include "util/core/system_folders.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;

// Answers every box with a fixed answer and records what reaches the interface.
class ScriptedBridge : public THeadlessUiBridge {
 public:
  int MessageBox(const std::string& text, const std::string& caption, uint16_t style) override {
    if (!failure.empty()) throw std::runtime_error(failure);
    shownStyles.push_back(style);
    shownTexts.push_back(text + "|" + caption);
    return answer;
  }
  int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int defaultButton,
                 const std::vector<std::string>& captions) override {
    if (!failure.empty()) throw std::runtime_error(failure);
    return THeadlessUiBridge::MessageDlg(text, type, buttons, defaultButton, captions);
  }
  void PostAppMessage(uint32_t message, intptr_t param) override { posted.emplace_back(message, param); }
  void DebugOutput(const std::string& text) override {
    traces.push_back(text);
    traceSwitchSeen.push_back(DebugTraceIsOn());
  }
  void ProgressMessage(uint32_t message, const TProgressGlobals& state) override {
    progress.push_back(message);
    lastState = state;
  }
  void QuitProgram() override { ++quits; }
  int answer = kIdOK;
  std::string failure;  // not empty: the box fails with this message
  std::vector<uint16_t> shownStyles;
  std::vector<std::string> shownTexts;
  std::vector<std::pair<uint32_t, intptr_t>> posted;
  std::vector<std::string> traces;
  std::vector<bool> traceSwitchSeen;  // the plain trace switch while each trace was written
  std::vector<uint32_t> progress;
  TProgressGlobals lastState;
  int quits = 0;
};

class UiBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = RuntimeEnv();
    RuntimeEnv().RunContext = rcGUI;
    SetUiBridge(&bridge_);
    ResetCancelledWarnings();
  }
  void TearDown() override {
    SetUiBridge(nullptr);
    SetDebugTraceOn(false);
    SetDebugTraceValueOn(false);
    RuntimeEnv() = saved_;
    ResetCancelledWarnings();
  }
  ScriptedBridge bridge_;
  TRuntimeEnv saved_;
};

TEST_F(UiBridgeTest, FromTheCommandLineNothingIsShown) {
  RuntimeEnv().RunContext = rcCommandLine;
  EXPECT_EQ(MessageBoxSafe("t", "c", kMbOK | kMbIconWarning), 1);
  EXPECT_EQ(MessageBoxSafe("t", "c", kMbYesNo), 0);
  EXPECT_EQ(MessageBoxPSafe("t", "c", kMbOK), 1);
  EXPECT_EQ(MessageDlgSafe("t", mtWarning, DlgButtons({mbOK})), 1);
  EXPECT_EQ(MessageDlgSafe("t", mtWarning, DlgButtons({mbOK, mbCancel})), 0);
  EXPECT_TRUE(bridge_.shownStyles.empty());
}

TEST_F(UiBridgeTest, OnlyBoxesWithAChoiceReportTheirAnswer) {
  bridge_.answer = kIdYes;
  EXPECT_EQ(MessageBoxSafe("t", "c", kMbIconWarning), kIdYes);  // 48: OK alone
  EXPECT_TRUE(bridge_.posted.empty());
  EXPECT_EQ(MessageBoxSafe("t", "c", kMbYesNo | kMbIconQuestion), kIdYes);  // 36
  ASSERT_EQ(bridge_.posted.size(), 1u);
  EXPECT_EQ(bridge_.posted[0], (std::pair<uint32_t, intptr_t>(kWMBoxAnswer, kIdYes)));
  MessageBoxSafe("t", "c", 193 | kMbBeep);  // the beep bit is taken off; 193 shows as 65
  EXPECT_EQ(bridge_.shownStyles.back(), 65);
}

TEST_F(UiBridgeTest, ADefaultStyleBoxShowsOKCancelAndCancelAsksToQuitOnlyInDebugMode) {
  bridge_.answer = kIdCancel;
  EXPECT_EQ(MessageBoxPSafe("t", "c", 0), kIdCancel);
  EXPECT_EQ(bridge_.shownStyles, (std::vector<uint16_t>{65}));
  RuntimeEnv().Debug = true;
  MessageBoxPSafe("t", "c", 0);
  ASSERT_EQ(bridge_.shownStyles.size(), 3u);  // the box, then the quit question (answered Cancel: stays)
  EXPECT_EQ(bridge_.shownTexts[2], "Voulez-vous sortir du programme ?|");
  EXPECT_EQ(bridge_.quits, 0);
}

TEST_F(UiBridgeTest, HeadlessAnswersAreTheDefaultButtons) {
  struct Case {
    uint16_t style;
    int answer;
  } cases[] = {
      {kMbOK, kIdOK},
      {kMbOKCancel, kIdOK},
      {kMbYesNo, kIdYes},
      {kMbYesNo | kMbDefButton2, kIdNo},
      {kMbYesNoCancel | kMbDefButton3, kIdCancel},
      {kMbRetryCancel, kIdRetry},
  };
  for (const auto& c : cases) EXPECT_EQ(DefaultBoxAnswer(c.style), c.answer) << c.style;
  EXPECT_EQ(DefaultDlgResult(DlgButtons({mbYes, mbNo, mbCancel}), mbCancel), mrCancel);
  EXPECT_EQ(DefaultDlgResult(DlgButtons({mbYes, mbNo}), kNoDefaultButton), mrYes);
  EXPECT_EQ(DefaultDlgResult(DlgButtons({mbOK, mbCancel}), mbNo), mrOk);  // a default that is not offered
  SetUiBridge(nullptr);
  EXPECT_EQ(AskYesNoCancel("Save?", {}), 0);
  bool dontAsk = true;
  EXPECT_EQ(MessageDlgDontAsk("t", mtWarning, DlgButtons({mbOK}), mbOK, dontAsk), 0);
  dontAsk = false;
  EXPECT_EQ(MessageDlgDontAsk("t", mtWarning, DlgButtons({mbOK}), mbOK, dontAsk), mrOk);
}

TEST_F(UiBridgeTest, WarningsOutsideDebugModeGoToTheLog) {
  const std::string dir = (fs::temp_directory_path() / ("tarvik_ui_" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir, 16, 20, 5, 5));
  const std::string file = GlobalLogFileName();
  EXPECT_EQ(ShowWarning("odd value", "Util.VarD.Extra"), 1);
  CloseGlobalLog();
  EXPECT_TRUE(bridge_.shownStyles.empty());
  std::ifstream in(file, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("|Err |MessageTest     |VarD                |odd value\r\n"), std::string::npos) << content;
  fs::remove_all(dir);
}

// A box that fails is told in the log with what it was to show, and the failure reaches the caller.
TEST_F(UiBridgeTest, AFailingBoxIsLoggedAndPassedOn) {
  const std::string dir = (fs::temp_directory_path() / ("tarvik_uibox_" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir, 16, 20, 5, 5));
  const std::string file = GlobalLogFileName();
  bridge_.failure = "no screen";
  EXPECT_THROW(MessageBoxPSafe("Save the project?", "Question", kMbYesNo), std::runtime_error);
  // The same of the boxes shown on the main thread, and of the dialog boxes.
  EXPECT_THROW(ShowMessageBox("Delete the file?", "Question", kMbYesNo), std::runtime_error);
  EXPECT_THROW(ShowMessageDlg("Overwrite it?", mtConfirmation, 0, 0, {}), std::runtime_error);
  bridge_.failure.clear();
  EXPECT_EQ(MessageBoxPSafe("again", "c", kMbOK), kIdOK);  // the message lock was let go
  CloseGlobalLog();
  std::ifstream in(file, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("|Err |                |MessageBoxPSafe     |no screen, GetFocus= 0\r\n"), std::string::npos)
      << content;
  EXPECT_NE(content.find("|                    |Save the project?\r\n"), std::string::npos) << content;
  EXPECT_NE(content.find("|Err |                |MessageBoxP         |no screen, GetFocus= 0\r\n"), std::string::npos)
      << content;
  EXPECT_NE(content.find("|Err |                |MessageDlgP         |no screen, \r\n"), std::string::npos) << content;
  fs::remove_all(dir);
}

// A call handed to the main thread that fails while the main thread waits is reported, and the wait ends with it.
TEST_F(UiBridgeTest, AFailingCallDuringAWaitIsReportedAndPassedOn) {
  const std::string dir = (fs::temp_directory_path() / ("tarvik_uiwait_" + std::to_string(::getpid()))).string();
  fs::remove_all(dir);
  SetGlobalLog(std::make_unique<TLogFile>(dir, 16, 20, 5, 5));
  const std::string file = GlobalLogFileName();
  MarkMainThread();
  QueueOnMainThread([] { throw std::runtime_error("queued call failed"); });
  EXPECT_THROW(WaitMS(200), std::runtime_error);
  CloseGlobalLog();
  std::ifstream in(file, std::ios::binary);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(content.find("|Err |Util.VarD       |WaitMS              |queued call failed\r\n"), std::string::npos)
      << content;
  fs::remove_all(dir);
}

// Long work of the main thread shows the busy cursor while it lasts; a worker thread leaves the cursor alone.
TEST(UiBridgeCursor, BusyCursorWhileWorkOfTheMainThreadLasts) {
  class TCursorBridge : public THeadlessUiBridge {
   public:
    void SetBusyCursor(bool aBusy) override { Calls.push_back(aBusy); }
    std::vector<bool> Calls;
  } bridge;
  SetUiBridge(&bridge);
  MarkMainThread();
  {
    const TBusyCursor busy;
    EXPECT_EQ(bridge.Calls, (std::vector<bool>{true}));
  }
  EXPECT_EQ(bridge.Calls, (std::vector<bool>{true, false}));
  std::thread([] { const TBusyCursor busy; }).join();
  EXPECT_EQ(bridge.Calls.size(), 2u);
  SetUiBridge(nullptr);
}

TEST_F(UiBridgeTest, CancelledWarningsStopShowingBoxes) {
  RuntimeEnv().Debug = true;
  bridge_.answer = kIdCancel;
  ShowWarning("w", "U.M");  // box (Cancel) -> quit question, then "continue without test messages?"
  EXPECT_EQ(CancelledWarnings(), 1);
  bridge_.answer = kIdYes;
  ShowWarning("w", "U.M");  // box answered Yes: returned as it is
  bridge_.answer = kIdCancel;
  const size_t before = bridge_.shownStyles.size();
  ShowWarning("w", "U.M");
  EXPECT_EQ(CancelledWarnings(), 2);
  bridge_.answer = kIdYes;  // nothing more is shown once the counter is above 1
  const size_t shown = bridge_.shownStyles.size();
  EXPECT_GT(shown, before);
  EXPECT_EQ(ShowWarning("w", "U.M"), 1);
  EXPECT_EQ(bridge_.shownStyles.size(), shown);
}

TEST_F(UiBridgeTest, LongTracesAreCut) {
  DebugTrace("x", "U", "M");  // off outside debug mode
  RuntimeEnv().Debug = true;
  DebugTrace("x", "U", "M");  // switch off
  SetDebugTraceOn(true);
  DebugTrace("short", "U", "M");
  DebugTrace(std::string(500, 'a'), "U", "M");
  ASSERT_EQ(bridge_.traces.size(), 2u);
  EXPECT_EQ(bridge_.traces[0], "Tarvik.U.M: short");
  EXPECT_EQ(bridge_.traces[1].size(), 399u);
  EXPECT_EQ(bridge_.traces[1].substr(0, 12), "Tarvik.U.M: ");
  EXPECT_EQ(bridge_.traces[1].substr(396), "...");
}

// A value trace goes out under its own switch alone: the plain trace switch, shared by every thread, is never
// turned on for it, so no other thread's plain trace is written meanwhile.
TEST_F(UiBridgeTest, ValueTracesHaveTheirOwnSwitch) {
  RuntimeEnv().Debug = true;
  DebugTraceValue(2.5, "P = ", "U", "M");  // its switch off
  SetDebugTraceValueOn(true);
  DebugTraceValue(2.5, "P = ", "U", "M");
  ASSERT_EQ(bridge_.traces, (std::vector<std::string>{"Tarvik.U.M: P = 2.5"}));
  EXPECT_EQ(bridge_.traceSwitchSeen, (std::vector<bool>{false}));
  EXPECT_FALSE(DebugTraceIsOn());
}

TEST_F(UiBridgeTest, ProgressUpdatesKeepFormerLinesAndMaskTheAbortButton) {
  ProgressStart("", "Title", "Details", 1, false, "", 0);
  EXPECT_EQ(bridge_.lastState.Caption, "Progression");
  ProgressGlobals().AbortRequest = true;  // the user confirmed an abort in the window
  EXPECT_TRUE(ProgressUpdate(0.5, "", "", 0));
  EXPECT_EQ(bridge_.lastState.Title, "Title");
  EXPECT_EQ(bridge_.lastState.Details, "Details");
  EXPECT_EQ(bridge_.lastState.CurrentFlags, 0);
  EXPECT_EQ(bridge_.lastState.Fraction, 0.5);
  ProgressEnd();
  EXPECT_EQ(bridge_.progress, (std::vector<uint32_t>{kWMOpenForm, kWMUpdateForm, kWMCloseForm}));
  ProgressStart("C", "", "", 1);
  EXPECT_FALSE(ProgressGlobals().AbortRequest);
}

}  // namespace
}  // namespace tarvik
