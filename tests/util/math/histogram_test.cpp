/*
 * Checks the one-dimensional histogram from filling to storage: which bin a value falls into, the
 * statistics and maxima drawn from the bins, the display text, and the two stored forms, tagged
 * text and binary. Values enter through Accumule, and Statistiques must run before the mean, sigma
 * and sums are read. The storage tests write a filled histogram, read it into a fresh one and
 * compare the fields; NSPIndent set beforehand selects the tagged text, and without it the binary
 * form is written.
 */
#include "util/math/histogram.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "util/files/dos_str.h"

namespace tarvik {
namespace {

TEST(Histogram, BinsOfValues) {
  struct Case {
    double x;
    int bin;  // 0: below, 11: above
  };
  // The upper limit 10 is already above the last bin. On the low side, values down to one bin
  // width under the lower limit still go to bin 1, so -1 is counted inside and -1.5 below. A value
  // a hair under an edge, 1 - 1e-10, is taken as lying on it and goes to bin 2.
  const Case plain[] = {{0, 1}, {9.999, 10}, {10, 11}, {-0.5, 1}, {-1, 1}, {-1.5, 0}, {1 - 1e-10, 2}, {3.5, 4}};
  for (const Case& c : plain) {
    THistogramme h(0, 1, 10, 0);
    h.Accumule(c.x, 2.0);
    // NAcc also counts values that fall outside the bins; NAccLim counts only those inside.
    EXPECT_EQ(h.NAcc, 1);
    if (c.bin == 0) {
      EXPECT_EQ(h.AccInf, 2.0) << c.x;
    } else if (c.bin == 11) {
      EXPECT_EQ(h.AccSup, 2.0) << c.x;
    } else {
      EXPECT_EQ(h.Accum[static_cast<size_t>(c.bin - 1)], 2.0) << c.x;
      EXPECT_EQ(h.NAccLim, 1);
    }
  }
  THistogramme centred(0, 1, 10, 0);
  // Bin 1 is now centred on the lower limit 0, which moves the edge between bins 1 and 2 to 0.5.
  centred.CentreBin = true;
  centred.Accumule(0.49, 1);
  centred.Accumule(0.5, 1);
  EXPECT_EQ(centred.Accum[0], 1.0);
  EXPECT_EQ(centred.Accum[1], 1.0);

  THistogramme zero(0, 0, 10, 0);
  zero.Accumule(1, 1);
  EXPECT_EQ(zero.NAcc, 0);  // warned, nothing counted
  // NaN belongs to no bin and to neither side, so its weight must not show up in any of the three
  // sums.
  THistogramme nanValue(0, 1, 10, 0);
  nanValue.Accumule(std::nan(""), 1);
  EXPECT_EQ(nanValue.SumBins() + nanValue.AccInf + nanValue.AccSup, 0.0);
}

TEST(Histogram, OptionalArraysAndRAZ) {
  // With the three flags together all four optional arrays exist, one element per bin.
  THistogramme h(0, 1, 4, kHistoAuxWeights | kHistoCounts | kHistoOwnerArrays);
  ASSERT_EQ(h.AccumA.size(), 4u);
  ASSERT_EQ(h.AccumN.size(), 4u);
  ASSERT_EQ(h.AccumPDC.size(), 4u);
  ASSERT_EQ(h.AccumPAC.size(), 4u);
  // The third argument is the auxiliary weight. Both values fall into bin 2, index 1: weights 2 +
  // 3, auxiliary weights 7 + 1, two entries.
  h.Accumule(1.5, 2, 7);
  h.Accumule(1.2, 3, 1);
  EXPECT_EQ(h.Accum[1], 5.0);
  EXPECT_EQ(h.AccumA[1], 8.0);
  EXPECT_EQ(h.AccumN[1], 2);
  h.Statistiques();
  EXPECT_EQ(h.SPoidsA, 8.0);
  EXPECT_EQ(h.SNacces, 2);
  // The reset clears the contents but keeps the optional arrays allocated, so the histogram can be
  // filled again at once.
  h.RAZ();
  EXPECT_EQ(h.AccumA.size(), 4u);
  EXPECT_EQ(h.Accum[1] + h.AccumA[1] + h.AccumN[1], 0.0);
  EXPECT_EQ(h.NAcc, 0);
  THistogramme plain(0, 1, 4, 0);
  EXPECT_TRUE(plain.AccumA.empty());
  EXPECT_TRUE(plain.AccumN.empty());
}

TEST(Histogram, StatisticsAndMaxima) {
  THistogramme h(0, 1, 3, 0);
  h.Accumule(0.5, 1);
  h.Accumule(1.5, 2);
  h.Accumule(2.5, 1);
  // Each bin counts at its centre: (0.5 + 2 * 1.5 + 2.5) / 4 = 1.5, and the variance is (1 + 0 +
  // 1) / 4 = 0.5.
  h.Statistiques();
  EXPECT_EQ(h.SPoids, 4.0);
  EXPECT_DOUBLE_EQ(h.Moyenne, 1.5);
  EXPECT_DOUBLE_EQ(h.Sigma, std::sqrt(0.5));
  EXPECT_EQ(h.BinXMax, 1.5);
  EXPECT_EQ(h.BinVMax, 2.0);
  EXPECT_EQ(h.NoBinMaxValue(), 2);
  EXPECT_EQ(h.XMaxValue(), 3.0);
  EXPECT_EQ(h.YMaxValue(), 2.0);
  EXPECT_EQ(h.SumBins(), 4.0);
  h.MultYValues(0.5);
  EXPECT_EQ(h.SumBins(), 2.0);

  THistogramme empty(0, 1, 3, 0);
  EXPECT_EQ(empty.NoBinMaxValue(), 0);
  EXPECT_EQ(empty.YMaxValue(), 0.0);
  // With a total weight of 0 the mean stays 0 and does not become NaN.
  empty.Statistiques();
  EXPECT_EQ(empty.Moyenne, 0.0);
  EXPECT_EQ(empty.GaussAmplitude(), 0.0);  // no spread: no curve

  // Centred bins: bin i at (i - 1) XPas.
  THistogramme c(0, 2, 3, 0);
  c.CentreBin = true;
  c.Accumule(2, 1);
  c.Statistiques();
  EXPECT_EQ(c.Moyenne, 2.0);
}

TEST(Histogram, SecondaryMaximum) {
  THistogramme few(0, 1, 10, 0);
  few.Accumule(1.5, 4);
  few.Accumule(2.5, 1);
  // 4 / 1 exceeds 1.5, but two filled bins are too few to single out a secondary weight, so the
  // largest weight comes back with index 0.
  const RealI r0 = few.SecundaryMaxValue(1.5);
  EXPECT_EQ(r0.R, 4.0);
  EXPECT_EQ(r0.I, 0);
  // Weights 100, 90, 20, 18, 17: 90 / 20 stands out, 100 / 90 does not.
  THistogramme h(0, 1, 10, 0);
  // The weights are deliberately out of order: they are ranked by size, not by bin. The result is
  // the weight just after the first ratio above the argument, with its zero-based rank, here 20 at
  // rank 2.
  const double w[] = {17, 100, 18, 90, 20};
  for (int i = 0; i < 5; ++i) h.Accumule(i + 0.5, w[i]);
  const RealI r = h.SecundaryMaxValue(2.0);
  EXPECT_EQ(r.R, 20.0);
  EXPECT_EQ(r.I, 2);
  // 100 / 50 = 2 with aOver 1.5, and 50 / 45 < 1.5: the second weight.
  THistogramme g(0, 1, 10, 0);
  const double w2[] = {100, 50, 45, 44, 43};
  for (int i = 0; i < 5; ++i) g.Accumule(i + 0.5, w2[i]);
  EXPECT_EQ(g.SecundaryMaxValue(1.5).I, 1);
  EXPECT_EQ(g.SecundaryMaxValue(1.5).R, 50.0);
  EXPECT_EQ(g.Accum[0], 100.0);  // the histogram itself is untouched
}

TEST(Histogram, GaussAmplitude) {
  // Three bins 1, 2, 1 (mean 1.5, sigma sqrt 0.5); densities at the lower edges 0, 1, 2.
  THistogramme h(0, 1, 3, 0);
  h.Accumule(0.5, 1);
  h.Accumule(1.5, 2);
  h.Accumule(2.5, 1);
  const double s = std::sqrt(0.5);
  // The normal density without division by sigma; the constant is 1 / sqrt(2 pi).
  auto d = [s](double x) { return 0.3989422811384793 * std::exp(-((x - 1.5) / s) * ((x - 1.5) / s) / 2); };
  // The three densities are about 0.042, 0.311 and 0.311, so the amplitude is near 4.52. The
  // numerator is 3, not the total weight 4.
  EXPECT_NEAR(h.GaussAmplitude(), 3.0 / (d(0) + d(1) + d(2)), 1e-12);
}

TEST(Histogram, DisplayStr) {
  THistogramme h(0, 0.5, 2, kHistoAuxWeights);
  h.Accumule(0.1, 3, 1);
  EXPECT_EQ(h.DisplayStr(1),
            "Ncan = 2, Pas = 0.500\r\nXinf = 0.000, XSup = 1.000\r\nNAcc = 1, NAcc dans les limites = 1\r\n"
            "ValueMax = 3.000\r\n");
  // The options combine as bits: 1 gives the summary, 2 and 4 the lines per bin. X is the lower
  // edge of the bin.
  EXPECT_EQ(h.DisplayStr(2 | 4), "  1, X =   0.00, Accum =   3.00, AccumA=  1.00\r\n"
                                 "  2, X =   0.50, Accum =   0.00, AccumA=  0.00\r\n");
}

std::string WriteText(THistogramme& h) {
  auto s = TDOSStr::FromString("", dosCreate);
  // The line ends must be set before Write, since the expectations below search for lines closed
  // by a bare LF.
  s->CarF1 = 0;  // LF line ends
  s->CarF2 = u'\n';
  h.Write(*s);
  return s->TakeText();
}

TEST(Histogram, TaggedTextRoundTrip) {
  THistogramme h(-1, 0.25, 4, kHistoCounts);
  h.NSPIndent = 4;
  // The bins cover -1 to 0: -0.9 goes to bin 1, -0.1 to bin 4 (0.9 / 0.25 = 3.6), and 5 lies
  // above. Hence three entries, two of them inside, and AccSup 3.
  h.Accumule(-0.9, 1.5);
  h.Accumule(-0.1, 2);
  h.Accumule(5, 3);
  const std::string text = WriteText(h);
  EXPECT_NE(text.find("    NCan=4\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    XInf=-1.000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("    AccSup=3.000\n"), std::string::npos) << text;
  EXPECT_NE(text.find("AccumN="), std::string::npos) << text;
  EXPECT_EQ(text.find("AccumA"), std::string::npos) << text;
  EXPECT_NE(text.find("  End of THistogramme\n"), std::string::npos) << text;

  THistogramme back;
  back.NSPIndent = 4;
  auto in = TDOSStr::FromString(text);
  const tErrorRec rec = back.Read(*in);
  EXPECT_FALSE(rec.HasFatalError()) << rec.EMessage;
  EXPECT_EQ(back.NCan, 4);
  EXPECT_EQ(back.XInf, -1.0);
  EXPECT_EQ(back.XPas, 0.25);
  EXPECT_EQ(back.NAcc, 3);
  EXPECT_EQ(back.NAccLim, 2);
  EXPECT_EQ(back.AccSup, 3.0);
  EXPECT_EQ(back.Accum, h.Accum);
  EXPECT_EQ(back.AccumN, h.AccumN);  // read although the reader was made without counts
  back.Accumule(-0.6, 1);            // the arrays fit the bins read
  EXPECT_EQ(back.AccumN[1], 1);
}

TEST(Histogram, TaggedTextInconsistentArrays) {
  // A damaged block whose arrays are shorter than its bins: the arrays are fitted to NCan, nothing breaks.
  const std::string text = "  NCan=5\n  XPas=1.000\n  Accum=1.00,2.00,\n  AccumN=1,\nEnd of THistogramme\n";
  THistogramme back;
  back.NSPIndent = 2;
  auto in = TDOSStr::FromString(text);
  back.Read(*in);
  EXPECT_EQ(back.Accum.size(), 5u);
  EXPECT_EQ(back.AccumN.size(), 5u);
  // 4.5 falls into the fifth bin, whose count was not in the text, so this write relies on the
  // array having been extended.
  back.Accumule(4.5, 1);
  EXPECT_EQ(back.AccumN[4], 1);
}

TEST(Histogram, LegacyBinaryRoundTrip) {
  THistogramme h(2, 0.5, 3, 0);
  h.Accumule(2.2, 1.25);
  h.Accumule(3.4, 2.5);
  h.Accumule(1.0, 4);
  // Set only after the values are in: with centred bins 3.4 would lie beyond the last bin, which
  // would end at 3.25.
  h.CentreBin = true;
  auto out = TDOSStr::FromString("", dosCreate);
  const int n = h.Write(*out);
  const std::string bytes = out->TakeText();
  // Write returns the number of bytes it produced.
  EXPECT_EQ(n, static_cast<int>(bytes.size()));
  // Mark, NCan, two 6-byte reals, 9 bytes, two reals, "/" CR LF, three reals and "/" CR LF.
  EXPECT_EQ(bytes.size(), 2u + 2 + 12 + 9 + 12 + 3 + 18 + 3);
  // The mark is stored low byte first.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]) + 256 * static_cast<uint8_t>(bytes[1]), 1190);

  THistogramme back;
  auto in = TDOSStr::FromBytes(bytes);
  const tErrorRec rec = back.Read(*in);
  EXPECT_TRUE(rec.IsEmpty()) << rec.EMessage;
  EXPECT_EQ(back.NCan, 3);
  EXPECT_EQ(back.XInf, 2.0);
  EXPECT_EQ(back.XPas, 0.5);
  EXPECT_EQ(back.NAcc, 3);
  EXPECT_EQ(back.NAccLim, 2);
  EXPECT_TRUE(back.CentreBin);
  EXPECT_EQ(back.AccInf, 4.0);
  // Exact comparison works because 1.25 and 2.5 are short binary fractions that a 6-byte real
  // holds without rounding.
  EXPECT_EQ(back.Accum, h.Accum);
}

}  // namespace
}  // namespace tarvik
