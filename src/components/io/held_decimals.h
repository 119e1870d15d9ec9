#pragma once

#include <cstdint>

namespace tarvik {

class TProfile;

// The decimals that hold a value exactly, from aMin (the file's usual count) to aMax. A component's file keeps a
// field with its usual decimals; a value taken from a database line may carry more (a current coefficient of
// 0.05 %/°C of 9.75 A is 4.875 mA/°C), and written with the usual count it would be read back as another
// component. A value the usual count holds gives aMin, so a file that already reads back as written is written
// byte for byte as before.
int32_t DecimalsHolding(double x, int32_t aMin, int32_t aMax);

// The same for every point of a profile, in X (aOfX) or in Y.
int32_t ProfileDecimalsHolding(const TProfile* aProfile, bool aOfX, int32_t aMin, int32_t aMax);

}  // namespace tarvik
