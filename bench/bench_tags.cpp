// Writing and reading back an object of 10,000 tagged values through an in-memory stream.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "util/files/dos_str.h"
#include "util/tags/tag_elem.h"
#include "util/tags/tagged_object.h"
#include "util/tags/tags_real.h"

namespace {

using namespace tarvik;

// Kept even, since the object splits it into two equal halves.
constexpr int kValues = 10000;

// Half reals (2 to 4 decimals), half integers, each under its own name.
class TBigObject : public TTaggedObject {
 public:
  // Both vectors get their full size here because SetTagList hands out the addresses of their
  // elements; resizing them later could leave the tags pointing at freed memory. Names are pushed
  // in pairs, real then integer.
  TBigObject() : fReals(kValues / 2), fInts(kValues / 2) {
    for (int i = 0; i < kValues / 2; ++i) {
      fReals[static_cast<size_t>(i)] = 1.0 + i * 0.37;
      fInts[static_cast<size_t>(i)] = i * 7 + 1;
      fNames.push_back("RealValue" + std::to_string(i));
      fNames.push_back("IntValue" + std::to_string(i));
    }
  }
  void SetTagList(int options) override {
    TTaggedObject::SetTagList(options);
    const int ind = TagList->NSPIndent;
    for (int i = 0; i < kValues / 2; ++i) {
      // Name 2 * i belongs to real i and 2 * i + 1 to integer i, matching the constructor's order.
      // The decimals cycle through 2, 3 and 4.
      TagList->AddNew<TTagReal>(fNames[static_cast<size_t>(2 * i)], &fReals[static_cast<size_t>(i)], ind, 0, 2 + i % 3);
      TagList->AddNew<TTagInteger>(fNames[static_cast<size_t>(2 * i + 1)], &fInts[static_cast<size_t>(i)], ind);
    }
  }
  std::vector<double> fReals;
  std::vector<int32_t> fInts;
  std::vector<std::string> fNames;
};

std::string WriteObject(TBigObject& obj) {
  auto s = TDOSStr::FromString({}, dosCreate);
  obj.Write(*s);
  return s->TakeText();
}

void BM_WriteTaggedObject10k(benchmark::State& state) {
  TBigObject obj;
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = WriteObject(obj);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  // The rate counter multiplies the 10,000 values by the iterations before dividing by the time,
  // so kValues is given for one iteration only.
  state.counters["values/s"] =
      benchmark::Counter(static_cast<double>(kValues), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteTaggedObject10k)->Unit(benchmark::kMillisecond);

void BM_ReadTaggedObject10k(benchmark::State& state) {
  TBigObject source;
  // Written once, before the timing, from a separate object; the loop then times building the
  // stream and reading it into the same obj again and again.
  const std::string text = WriteObject(source);
  TBigObject obj;
  for (auto _ : state) {
    auto s = TDOSStr::FromString(text);
    tErrorRec rec = obj.Read(*s);
    benchmark::DoNotOptimize(rec);
  }
  state.counters["values/s"] =
      benchmark::Counter(static_cast<double>(kValues), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadTaggedObject10k)->Unit(benchmark::kMillisecond);

void BM_RoundTripTaggedObject10k(benchmark::State& state) {
  TBigObject obj;
  for (auto _ : state) {
    std::string text = WriteObject(obj);
    // The text is moved since it is not needed again. Each pass writes what the previous one read
    // back; the reals are multiples of 0.01, so two decimals are enough to keep them from
    // drifting.
    auto s = TDOSStr::FromString(std::move(text));
    tErrorRec rec = obj.Read(*s);
    benchmark::DoNotOptimize(rec);
  }
}
BENCHMARK(BM_RoundTripTaggedObject10k)->Unit(benchmark::kMillisecond);

// A dynamic array of 10,000 reals in plain and coded form (continuation lines included).
void BM_DynArray10k(benchmark::State& state) {
  const bool coded = state.range(0) != 0;
  std::vector<double> values(kValues);
  // Values repeat every 97 elements, from -20 up to 96 * 0.731 - 20 = 50.176, so negative numbers
  // are covered and three decimals suffice.
  for (int i = 0; i < kValues; ++i) values[static_cast<size_t>(i)] = (i % 97) * 0.731 - 20;
  for (auto _ : state) {
    TTagRealNewDynArray w("Values", &values, 2, coded ? kTagRealCoded : 0, 3, kValues);
    auto out = TDOSStr::FromString({}, dosCreate);
    w.WriteTag(*out);
    std::string text = out->TakeText();
    // Starts empty in every iteration, so the reader also has to build the array.
    std::vector<double> back;
    TTagRealNewDynArray r("Values", &back, 2, coded ? kTagRealCoded : 0, 3, kValues);
    auto in = TDOSStr::FromString(text);
    std::string first = in->ReadLn();
    // The first line is consumed here and its part after '=' handed over as Field; ReadTag then
    // finds the stream at the continuation lines. Skipping this step would leave the reader
    // without the start of the array.
    r.Field = first.substr(first.find('=') + 1);
    r.ReadTag(*in);
    benchmark::DoNotOptimize(back);
  }
}
BENCHMARK(BM_DynArray10k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
