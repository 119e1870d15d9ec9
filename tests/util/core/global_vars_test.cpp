/*
 * Checks the values a fresh TGlobalVars holds, that CopyInst gives an independent copy, and that
 * each thread has its own set. The thread test names the main thread's set first, changes it, and
 * then lets a worker start from it. What the worker writes afterwards must not show in the main
 * set.
 */
#include "util/core/global_vars.h"

#include <gtest/gtest.h>

#include <thread>

namespace tarvik {
namespace {

TEST(GlobalVars, InitialValues) {
  const TGlobalVars v;
  EXPECT_EQ(v.NBJourAn, 365);
  const int16_t months[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 365};
  // The array is read from index 1: slots 1 to 12 are the months, so slot 2 is February with 28,
  // and slot 13 holds 365.
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(v.NbJourMois[static_cast<size_t>(i)], months[i - 1]) << i;
  EXPECT_EQ(v.DateMax, (TDate{59, 12, 31, 23, 0, 0}));
  EXPECT_EQ(v.DecCar, '.');
  EXPECT_EQ(v.CSVCar, ';');
  EXPECT_EQ(v.ThousandCar, '\0');
  EXPECT_EQ(v.ValErrMessage, 1);
  EXPECT_EQ(v.WMHelpSection, -1);
  EXPECT_EQ(v.MathErrMessage, 0xFFFFu);
  EXPECT_EQ(v.PlotErrMessage, 0xFFFF);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(v.SetPenWidthA[static_cast<size_t>(i)], 1);
  EXPECT_TRUE(v.ReadComponents);
  EXPECT_TRUE(v.ReadVariantWithResults);
  EXPECT_TRUE(v.NewDraw);
  EXPECT_EQ(v.NA_Val_Use, 0);
  EXPECT_EQ(v.ErrStr, 0);
  EXPECT_FALSE(v.DecCarW);
  EXPECT_FALSE(v.FctXYGlob);
  EXPECT_EQ(v.MathErrorRec.ErrCode, ecNone);
}

TEST(GlobalVars, CopyInstCopiesEverythingAndSharesNothing) {
  TGlobalVars src;
  src.SetBrushNoColorA = 3;
  src.SetBrushNoStyleA = 2;
  src.SXMoy[4] = 1.5;
  src.Z2 = 0.25;
  src.CSVCar = ',';
  src.MathErrorRec.EMessage = "solver failed";
  TGlobalVars dst;
  dst.CopyInst(src);
  EXPECT_EQ(dst.SetBrushNoColorA, 3);
  EXPECT_EQ(dst.SetBrushNoStyleA, 2);
  EXPECT_EQ(dst.SXMoy[4], 1.5);
  EXPECT_EQ(dst.Z2, 0.25);
  EXPECT_EQ(dst.CSVCar, ',');
  // Changing the source after the copy shows that dst has its own text; a shared one would now
  // read "changed".
  src.MathErrorRec.EMessage = "changed";
  EXPECT_EQ(dst.MathErrorRec.EMessage, "solver failed");
  dst.CopyInst(dst);  // self-copy keeps the values
  EXPECT_EQ(dst.CSVCar, ',');
}

TEST(GlobalVars, WorkersStartFromMainAndStayApart) {
  SetMainThreadGlobalVars();
  TGlobalVars& main = ThreadGlobalVars();
  // main refers to the live set of this thread, so without putting this copy back the tab would
  // stay for later tests in the process.
  const TGlobalVars saved = main;
  main.CSVCar = '\t';  // the user changed the list separator before the worker starts
  char workerSepar = 0;
  std::thread worker([&] {
    InitThreadGlobalVarsFromMain();
    workerSepar = ThreadGlobalVars().CSVCar;
    ThreadGlobalVars().ValErrMessage = 0;  // silenced on the worker only
  });
  // Joining first makes workerSepar, a plain char written by the worker, readable here without a
  // race.
  worker.join();
  EXPECT_EQ(workerSepar, '\t');
  EXPECT_EQ(main.ValErrMessage, 1);
  main = saved;
}

}  // namespace
}  // namespace tarvik
