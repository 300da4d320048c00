#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace city {

class Unit;

// The edible-object registry: the listed objects in start order, read like a vector. An object
// leaving it leaves a gap that the next read closes in one pass that keeps the order: thousands of
// objects leave during a match and at teardown, and erasing each one moved the rest of the list.
class UnitList {
 public:
  using value_type = Unit*;
  using iterator = std::vector<Unit*>::const_iterator;
  using const_iterator = std::vector<Unit*>::const_iterator;

  const std::vector<Unit*>& items() const {
    if (vacated_ != 0) closeGaps();
    return slots_;
  }
  operator const std::vector<Unit*>&() const { return items(); }
  const_iterator begin() const { return items().begin(); }
  const_iterator end() const { return items().end(); }
  std::size_t size() const { return slots_.size() - vacated_; }
  bool empty() const { return size() == 0; }
  Unit* operator[](std::size_t i) const { return items()[i]; }
  Unit* front() const { return items().front(); }
  Unit* back() const { return items().back(); }
  friend bool operator==(const UnitList& a, const std::vector<Unit*>& b) { return a.items() == b; }

  void push_back(Unit* u);
  // Takes a listed object out; a no-op for one that is not listed.
  void remove(Unit* u);
  void clear();
  // A listed object's place in the registry (its index in items()), without closing the gaps.
  int indexOf(const Unit& u) const;
  // Whether a comes before b in the registry (both listed).
  static bool before(const Unit& a, const Unit& b);

 private:
  void closeGaps() const;

  mutable std::vector<Unit*> slots_;           // null where an object left
  mutable std::vector<std::uint64_t> listed_;  // a bit per slot: set while its object is listed
  mutable std::size_t vacated_ = 0;
};

}  // namespace city
