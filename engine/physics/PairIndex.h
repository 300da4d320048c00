#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::physics_detail {

struct PairKey {
  std::uint64_t a, b;
  bool operator==(const PairKey& o) const { return a == o.a && b == o.b; }
};

// Contact slots by collider pair: open addressing with linear probing, so a lookup is one probe
// into one flat array (this runs for every touching pair every step).
class PairIndex {
 public:
  static constexpr std::uint32_t kNone = 0xffffffffu;

  // The slot of the pair, or kNone after inserting `fresh` for it.
  std::uint32_t findOrInsert(const PairKey& k, std::uint32_t fresh) {
    if ((count_ + 1) * 2 > cells_.size()) grow();
    std::size_t i = home(k);
    while (cells_[i].value != kNone) {
      if (cells_[i].key == k) return cells_[i].value;
      i = (i + 1) & mask_;
    }
    cells_[i] = Cell{k, fresh};
    ++count_;
    return kNone;
  }
  void erase(const PairKey& k) {
    if (cells_.empty()) return;
    std::size_t i = home(k);
    while (cells_[i].value != kNone && !(cells_[i].key == k)) i = (i + 1) & mask_;
    if (cells_[i].value == kNone) return;
    // Backward-shift deletion keeps every probe chain unbroken without tombstones.
    std::size_t hole = i;
    for (std::size_t j = (i + 1) & mask_; cells_[j].value != kNone; j = (j + 1) & mask_) {
      std::size_t h = home(cells_[j].key);
      bool movable = hole <= j ? (h <= hole || h > j) : (h <= hole && h > j);
      if (movable) {
        cells_[hole] = cells_[j];
        hole = j;
      }
    }
    cells_[hole].value = kNone;
    --count_;
  }

 private:
  struct Cell {
    PairKey key{0, 0};
    std::uint32_t value = kNone;
  };
  std::size_t home(const PairKey& k) const {
    std::uint64_t h = (k.a * 0x9E3779B97F4A7C15ull) ^ (k.b * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::size_t>(h ^ (h >> 31)) & mask_;
  }
  void grow() {
    std::vector<Cell> old = std::move(cells_);
    cells_.assign(std::max<std::size_t>(64, old.size() * 2), Cell{});
    mask_ = cells_.size() - 1;
    count_ = 0;
    for (const Cell& c : old)
      if (c.value != kNone) findOrInsert(c.key, c.value);
  }
  std::vector<Cell> cells_;
  std::size_t mask_ = 0;
  std::size_t count_ = 0;
};

}  // namespace engine::physics_detail
