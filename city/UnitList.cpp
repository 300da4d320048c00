/*
 * Keeps the order by leaving gaps: removal nulls a slot and clears its bit, and closeGaps() later
 * packs the slots and renumbers every listSlot_. Slots, bits and the vacated count must change
 * together.
 */
#include "city/UnitList.h"

#include <bit>

#include "city/Unit.h"

namespace city {

void UnitList::push_back(Unit* u) {
  const std::size_t slot = slots_.size();
  u->listSlot_ = slot;
  slots_.push_back(u);
  if (slot / 64 >= listed_.size()) listed_.push_back(0);
  listed_[slot / 64] |= std::uint64_t{1} << (slot % 64);
}

void UnitList::remove(Unit* u) {
  const std::size_t slot = u->listSlot_;
  // listSlot_ is not reset on leaving, so the slot must still hold this very object.
  if (slot >= slots_.size() || slots_[slot] != u) return;
  slots_[slot] = nullptr;
  listed_[slot / 64] &= ~(std::uint64_t{1} << (slot % 64));
  ++vacated_;
}

void UnitList::clear() {
  slots_.clear();
  listed_.clear();
  vacated_ = 0;
}

void UnitList::closeGaps() const {
  std::size_t w = 0;
  for (Unit* u : slots_) {
    if (!u) continue;
    u->listSlot_ = w;
    slots_[w++] = u;
  }
  slots_.resize(w);
  listed_.assign((w + 63) / 64, ~std::uint64_t{0});
  // For w = 70 the second word keeps only its low 6 bits; the rest stand for slots not yet used.
  if (w % 64 != 0) listed_.back() = (std::uint64_t{1} << (w % 64)) - 1;
  vacated_ = 0;
}

int UnitList::indexOf(const Unit& u) const {
  const std::size_t slot = u.listSlot_;
  std::size_t n = 0;
  for (std::size_t i = 0; i < slot / 64; ++i) n += static_cast<std::size_t>(std::popcount(listed_[i]));
  if (slot % 64 != 0) {
    const std::uint64_t below = (std::uint64_t{1} << (slot % 64)) - 1;
    n += static_cast<std::size_t>(std::popcount(listed_[slot / 64] & below));
  }
  return static_cast<int>(n);
}

bool UnitList::before(const Unit& a, const Unit& b) {
  // Gaps never reorder slots, so comparing them is enough.
  return a.listSlot_ < b.listSlot_;
}

}  // namespace city
