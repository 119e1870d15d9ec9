#pragma once
// What the tariff pages decide without a window: which fields a page edits, the peak and off-peak periods of the day as their labels show
// them, the dial's hour set from and into the evaluation's hour types, and the days a time-change month offers.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "project/economics/eco_evaluation.h"

namespace tarvik::ui {

// The text keys of the months 1..12.
inline constexpr const char* kMonthKeys[12] = {"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};

// The fields of one of the evaluation's two tariffs: the sale's, or the self-consumed energy's.
struct TTariffFields {
  tTariffType* Type = nullptr;
  bool* Hourly = nullptr;
  bool* Seasonal = nullptr;
  bool* Csv = nullptr;
  std::array<uint8_t, 24>* HourType = nullptr;
  std::array<uint8_t, 13>* MonthType = nullptr;  // 1..12: 1 summer, 2 winter
  double* SummerPeak = nullptr;  // also the fixed price
  double* SummerOffPeak = nullptr;
  double* WinterPeak = nullptr;  // also the fixed winter price
  double* WinterOffPeak = nullptr;
};
TTariffFields TariffFieldsOf(TEcoEvaluation& bEco, bool aConsumption);

// Hour types of the tariffs: 1 peak, 2 off-peak.
inline constexpr uint8_t kPeakHour = 1;
inline constexpr uint8_t kOffPeakHour = 2;
// Periods of each kind that have labels; further ones are painted on the dial only.
inline constexpr int kLabelledPeriods = 4;

// One run of hours of the same type, the day being circular. Start and End are hours 0..23; End is the hour
// after the run's last one (a run over midnight ends where the first run of the day starts). Number counts the
// runs of its type from 1, in the order of the day.
struct TTariffPeriod {
  uint8_t Type = 0;
  int Number = 0;
  int Start = 0;
  int End = 0;
};

// The runs of the 24 hour types. A day of one type only is one run of that type from 00:00 to 00:00.
std::vector<TTariffPeriod> TariffPeriods(const std::array<uint8_t, 24>& aHourTypes);

// The labels of a period: "06:00 -" and "22:00".
std::string PeriodStartText(int aHour);
std::string PeriodEndText(int aHour);

// The dial's hour set (bit h: hour h is peak): every hour that is not off-peak shows as peak.
uint32_t PeakBitsOf(const std::array<uint8_t, 24>& aHourTypes);
void SetHourTypes(uint32_t aPeakBits, std::array<uint8_t, 24>& bHourTypes);

// The days of month aMonth (1..12) in the time-change lists: February has 28 (the change is yearly).
int DaysInMonth(int aMonth);

}  // namespace tarvik::ui
