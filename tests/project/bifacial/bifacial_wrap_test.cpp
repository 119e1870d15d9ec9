// The ground points' positions brought into one pitch: the same bits as the remainder by std::fmod (with the pitch
// added to a negative one), for positions a pitch or two away and for the far ones a low sun's shadow reaches.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "project/bifacial/bifacial_model.h"

namespace tarvik {
namespace {

double ByFmod(double aX, double aPitch) {
  if (aPitch <= 1e-9) return aX;
  double r = std::fmod(aX, aPitch);
  if (r < 0) r += aPitch;
  return r;
}

void ExpectSameBits(double aX, double aPitch) {
  EXPECT_EQ(std::bit_cast<uint64_t>(BifiWrapToPitch(aX, aPitch)), std::bit_cast<uint64_t>(ByFmod(aX, aPitch)))
      << "x = " << aX << ", pitch = " << aPitch << ": " << BifiWrapToPitch(aX, aPitch) << " against "
      << ByFmod(aX, aPitch);
}

TEST(BifiWrapToPitch, SameBitsAsTheRemainderByFmod) {
  const double inf = std::numeric_limits<double>::infinity();
  // Whole multiples (a zero remainder keeps the sign of x: -0 for a negative one), the edges of the quick ranges,
  // far positions, a tiny pitch (x itself), beyond the reduction's range, and non-finite values.
  const struct {
    double X, Pitch;
  } cases[] = {{0, 5},       {-0.0, 5},      {5, 5},         {10, 5},      {15, 5},          {-5, 5},
               {-10, 5},     {-15, 5},       {9.999999, 5},  {-4.999999, 5}, {37.3, 5},       {-37.3, 5},
               {1234.56, 5.5}, {-1234.56, 5.5}, {0.9, 0.3},  {-0.9, 0.3},   {3, 1e-10},      {1e20, 5},
               {-1e20, 5},   {inf, 5},       {-inf, 5},      {std::nan(""), 5}};
  for (const auto& c : cases) ExpectSameBits(c.X, c.Pitch);
  // A sweep of positions within 300 pitches either side, for pitches of a few kinds.
  std::mt19937_64 rng(56);
  std::uniform_real_distribution<double> far(-300.0, 300.0);
  for (double pitch : {5.0, 5.5, 0.3, 12.7, 7.123456789}) {
    for (int k = 0; k < 20000; ++k) ExpectSameBits(far(rng) * pitch, pitch);
    // Just beside whole multiples, where a reduction that rounds would show.
    for (int j = -300; j <= 300; ++j) {
      const double x = j * pitch;
      ExpectSameBits(std::nextafter(x, inf), pitch);
      ExpectSameBits(std::nextafter(x, -inf), pitch);
    }
  }
}

}  // namespace
}  // namespace tarvik
