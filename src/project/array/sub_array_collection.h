#pragma once
// A collection of sub-arrays: the PV array (owning) and light groups of some of its sub-arrays (not owning), seen
// through one interface. The interface owns nothing and is never reference counted: a sub-array keeps its owner
// as this interface without owning it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace tarvik {

class TSubArray;

// Walks a snapshot of the collection in list order: MoveNext, then Current.
class TSubArrayEnumerator {
 public:
  explicit TSubArrayEnumerator(std::vector<TSubArray*> aItems) : fItems(std::move(aItems)) {}
  bool MoveNext() { return ++fPos < static_cast<int64_t>(fItems.size()); }
  TSubArray* Current() const {
    return fPos >= 0 && fPos < static_cast<int64_t>(fItems.size()) ? fItems[static_cast<size_t>(fPos)] : nullptr;
  }

 private:
  std::vector<TSubArray*> fItems;
  int64_t fPos = -1;
};

// Orders two sub-arrays: true when the first comes before the second.
using TSubArrayComparer = std::function<bool(const TSubArray*, const TSubArray*)>;

class ISubArrayCollection {
 public:
  virtual ~ISubArrayCollection() = default;
  // A new enumerator over the sub-arrays in list order.
  virtual std::unique_ptr<TSubArrayEnumerator> GetEnumerator() const = 0;
  virtual int32_t NSubArrays() const = 0;
  // The sub-array at a 1-based position.
  virtual TSubArray* SubArray(int32_t aNoSubArray) const = 0;
  // 0-based position, -1 when absent.
  virtual int32_t IndexOf(const TSubArray* aSubArray) const = 0;
  // 1-based position, 0 when absent.
  int32_t NoSubArray(const TSubArray* aSubArray) const { return IndexOf(aSubArray) + 1; }
  // Sorts the collection in place (a stable sort: equal sub-arrays keep their order).
  virtual void Sort(const TSubArrayComparer& aComparer) = 0;
};

// Some sub-arrays of an array handled as one collection (power sharing, circuit building); owns none of them.
class TSubArrayGroup : public ISubArrayCollection {
 public:
  std::unique_ptr<TSubArrayEnumerator> GetEnumerator() const override;
  int32_t NSubArrays() const override { return static_cast<int32_t>(fSubArrays.size()); }
  // Throws std::out_of_range for a position outside 1..count.
  TSubArray* SubArray(int32_t aNoSubArray) const override;
  int32_t IndexOf(const TSubArray* aSubArray) const override;
  void Sort(const TSubArrayComparer& aComparer) override;

  // Appends; returns the 0-based index.
  int32_t Add(TSubArray* aValue);
  void AddRange(const std::vector<TSubArray*>& aItems);
  void AddRange(const TSubArrayGroup& aGroup);
  void Clear() { fSubArrays.clear(); }

 private:
  std::vector<TSubArray*> fSubArrays;
};

}  // namespace tarvik
