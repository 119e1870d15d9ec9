#pragma once
// What the stand-alone system dialog decides besides the model, window-free: the colour of the array's overload
// loss on its controllers' converters, and what the modules in series are held to by the controller.
#include <cstdint>
#include <string>

namespace tarvik::ui {

// Text colours on the page (0x00BBGGRR): within, a reserve, too much.
inline constexpr uint32_t kSaTextGreen = 0x008000;
inline constexpr uint32_t kSaTextOrange = 0x0080FF;
inline constexpr uint32_t kSaTextRed = 0x0000FF;

// The overload loss (%): red above the project's high limit, orange above the low one, green up to it.
uint32_t OverloadLossColour(double aLossPc, double aHighPc, double aLowPc);

// What the modules in series are held to: nothing for a universal controller whose converter follows the array,
// the MPPT window of a chosen MPPT controller, else the nominal count for the battery's voltage.
enum class tSeriesNeed { NoConstraint, Window, Nominal };
// aMode: the controller's operating mode, 1 MPPT, 2 DC-DC, 3 direct coupling (0 none).
tSeriesNeed SeriesNeedOf(bool aUniversal, int aMode);

// The controllers' power, aNControllers of aPNomConvKW each: in W (no decimals) when one controller's converter is
// below 1 kW, else in kW with 2 decimals below 10, 1 below 100, none above.
std::string ControllersPowerText(double aPNomConvKW, int aNControllers);

}  // namespace tarvik::ui
