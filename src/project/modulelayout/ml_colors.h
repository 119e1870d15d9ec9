#pragma once
// The colours of string numbers on the module layout's drawings, its string list and the 3D view: ten strong
// colours, or their pale forms for modules outside the part the editor shows, repeated every ten strings.
#include <cstdint>

namespace tarvik {

// $BBGGRR; 0 (no string) gives a light cream, a negative number the colour of n + 10 (until it is at least 1).
uint32_t StringNumberColor(int32_t aNoString, bool aPale);

}  // namespace tarvik
