/*
 * Checks a list of low-light operating points: filling it from pasted semicolon-separated text,
 * looking points up by irradiance and temperature, validating them, and storing, copying and
 * comparing them. Points are numbered from 1, and a lookup that finds nothing gives 0. Results
 * come back as error records, so each test looks at both the code and what the list holds
 * afterwards.
 */
#include "components/oper_points.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvik {
namespace {

const char* kTable =
    "Low Light measurements of module XY\r\n"
    "GRef;TRef;Isc;Voc;Imp;Vmp\r\n"
    "1000;25;9.50;40.10;9.00;33.00\r\n"
    "800;25;7.60;39.80;7.20;32.90\r\n"
    "200;25;1.90;37.50;1.80;31.00\r\n";

TEST(OperPoints, ImportFromTable) {
  TOperPoints ops;
  EXPECT_TRUE(TOperPoints::HasValidData(kTable));
  const tErrorRec rec = ops.GetFromText(kTable);
  // No Pmp column, but Imp and Vmp are there: the table is complete.
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  ASSERT_EQ(ops.Count(), 3);
  const TOperPoint* p = ops.OperPoint(3);
  EXPECT_EQ(p->OPGRef, 200);
  EXPECT_EQ(p->OPTRef, 25);
  EXPECT_NEAR(p->OPIsc, 1.9, 1e-12);
  EXPECT_NEAR(p->OPVoc, 37.5, 1e-12);
  EXPECT_NEAR(p->OPImp, 1.8, 1e-12);
  EXPECT_NEAR(p->OPVmp, 31.0, 1e-12);
  EXPECT_TRUE(p->RelEfficCalc);
  // With no Pmp column the power comes from Imp times Vmp, here 1.8 x 31 = 55.8.
  EXPECT_NEAR(p->PowerMeasured(), 1.8 * 31.0, 1e-12);
  // The lookup has a tolerance: 1010 and 25.5 still find the point at 1000 and 25.
  EXPECT_EQ(ops.OperPoint_G_T(1010, 25.5), ops.OperPoint(1));
  // Point 1 matches exactly, so the 0 shows that passing its number leaves it out of the search.
  EXPECT_EQ(ops.NoOperPoint_G_T(1000, 25, 1), 0);
  EXPECT_EQ(ops.NPoints(25), 3);
  EXPECT_EQ(ops.NOperWithISC(), 3);
  EXPECT_TRUE(ops.ISCDefined());
  EXPECT_TRUE(ops.VerifOperPoints(3).IsEmpty());
}

TEST(OperPoints, ImportErrors) {
  TOperPoints ops;
  // One existing point tells a list left alone (count 1) from one that was emptied (count 0).
  ops.AddPoint();
  EXPECT_EQ(ops.GetFromText("short text").ErrCode, efIAM_InvalidClipbContents);
  EXPECT_EQ(ops.Count(), 1);  // left as they were
  const std::string noTitles = std::string("Low Light table, no titles at all here...\r\n") +
                               "a;b;c\r\n1000;25;9.5\r\n";
  tErrorRec rec = ops.GetFromText(noTitles);
  EXPECT_EQ(rec.ErrCode, efGEN_Err);
  // Unlike the short text, this one gets far enough to clear the earlier point before it fails.
  EXPECT_EQ(ops.Count(), 0);
  const std::string noTemp = std::string("LowLight table with a missing temperature column\r\n") +
                             "GRef;Isc;Voc;Pmp\r\n1000;9.5;40.1;297.0\r\n";
  rec = ops.GetFromText(noTemp);
  EXPECT_EQ(rec.ErrCode, efGEN_Err);
  EXPECT_NE(rec.EMessage.find("The temperature column (Title TRef) is not defined"), std::string::npos);
  EXPECT_EQ(ops.Count(), 1);  // reading goes on
}

TEST(OperPoints, ChecksOfThePoints) {
  TOperPoints ops;
  EXPECT_EQ(ops.VerifOperPoints(1).ErrCode, efPAN_STCpointNotDef);
  TOperPoint* p = ops.AddPoint();
  p->OPRelEffic = -70;
  EXPECT_EQ(ops.VerifOperPoints(2).ErrCode, efPAN_RelEfficTooLow);
  p->OPRelEffic = -3;
  p->RelEfficCalc = true;
  p->OPIsc = 9.5;
  p->OPImp = 9.4;
  p->OPVoc = 40;
  p->OPVmp = 33;
  const tErrorRec rec = ops.VerifOperPoints(2);
  EXPECT_EQ(rec.ErrCode, efPAN_Imp_TooHigh);  // 9.4 > 0.97 x 9.5
  EXPECT_EQ(rec.EMessage.rfind("Point no 1: ", 0), 0u);
}

TEST(OperPoints, StoredLineAndComparison) {
  TOperPoint p;
  p.RelEfficCalc = true;
  p.OPGRef = 200;
  p.OPTRef = 25;
  p.OPRelEffic = -2.5;
  p.OPVoc = 37.5;
  p.OPIsc = 1.9;
  p.OPImp = 1.8;
  p.OPVmp = 31;
  p.OPPmp = 55.8;
  EXPECT_EQ(p.WriteTagField(), "True,200,25.0,-2.50,37.50,1.900,1.800,31.00,55.80");
  TOperPoint q;
  q.ReadTagField(p.WriteTagField());
  EXPECT_EQ(q.isEqual(p), 0u);
  q.OPGRef = 210;
  EXPECT_EQ(q.isEqual(p), 1u << 4);

  TOperPoints a, b;
  a.AddPoint()->OPTRef = 25;
  a.AddPoint()->OPTRef = 50;
  a.AddPoint()->OPTRef = 25.3;
  // 25 and 25.3 fall into one temperature group and 50 forms the second, so point 3 belongs to
  // group 1.
  EXPECT_EQ(a.SetTempDef(), 2);
  EXPECT_EQ(a.GetNoTempDef(3), 1);
  b.CopyInst(a);
  EXPECT_EQ(b.isEqual(a), 0u);
  // Copied points must refer to their new list, not to the one they came from.
  EXPECT_EQ(b.OperPoint(1)->OperPointsPar, &b);
  b.DeleteItem(2);
  EXPECT_EQ(b.isEqual(a) & 1u, 1u);
}

}  // namespace
}  // namespace tarvik
