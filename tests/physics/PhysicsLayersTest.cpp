/*
 * Checks the table of physics layers: names and numbers, the bit masks built from them, and the
 * matrix that says which layers collide. The table is reached through static calls and so is
 * shared by the tests in the process, which is why the fixture resets it around each one. Refused
 * input is checked twice, by the returned value and by the reason left in the log.
 */
#include "engine/core/Log.h"
#include "tests/physics/PhysicsTestUtil.h"

using namespace engine;

namespace {

// Resets the layer table before and after each test, so names and collision pairs set in one test
// can't change the outcome of another.
class Layers : public ::testing::Test {
 public:
  Layers() { PhysicsLayers::reset(); }
  ~Layers() override { PhysicsLayers::reset(); }
  enginetest::QuietLog quiet;
};

TEST_F(Layers, NamesMapBothWays) {
  EXPECT_EQ(PhysicsLayers::nameToLayer("Default"), 0);
  EXPECT_TRUE(PhysicsLayers::define(8, "Prop"));
  EXPECT_TRUE(PhysicsLayers::define(31, "Last"));
  EXPECT_EQ(PhysicsLayers::nameToLayer("Prop"), 8);
  EXPECT_EQ(PhysicsLayers::layerToName(31), "Last");
  EXPECT_EQ(PhysicsLayers::nameToLayer("Nope"), -1);
  EXPECT_EQ(PhysicsLayers::layerToName(5), "");
  EXPECT_EQ(PhysicsLayers::layerToName(-1), "");
  // A mask has one bit per named layer: bits 0 and 8 give 257.
  EXPECT_EQ(PhysicsLayers::mask({"Default", "Prop"}), (1u << 0) | (1u << 8));
  EXPECT_TRUE(PhysicsLayers::define(8, "Pickup")) << "renaming is allowed";
  // The rename gave up the old name, so looking it up now fails like a name that was never
  // defined.
  EXPECT_EQ(PhysicsLayers::nameToLayer("Prop"), -1);
}

TEST_F(Layers, BadDefinitionsAreRefusedWithAReason) {
  PhysicsLayers::define(8, "Prop");
  struct Case {
    int index;
    const char* name;
    const char* logged;
  };
  for (Case c : {Case{32, "Far", "outside 0..31"}, Case{-1, "Neg", "outside 0..31"},
                 Case{9, "", "needs a name"}, Case{9, "Prop", "already belongs to layer 8"}}) {
    // Without this, a message logged by an earlier case could satisfy the check below. The first
    // two cases expect the same text.
    Log::clear();
    EXPECT_FALSE(PhysicsLayers::define(c.index, c.name)) << c.index << " " << c.name;
    EXPECT_TRUE(Log::contains(c.logged)) << c.logged;
  }
  // The refused attempt to give "Prop" to layer 9 must not have moved it.
  EXPECT_EQ(PhysicsLayers::nameToLayer("Prop"), 8);
  Log::clear();
  // An unknown name adds no bit and is logged, while the known names still count.
  EXPECT_EQ(PhysicsLayers::mask({"Prop", "Missing"}), 1u << 8);
  EXPECT_TRUE(Log::contains("Missing"));
}

TEST_F(Layers, MatrixIsSymmetricAndVersioned) {
  EXPECT_TRUE(PhysicsLayers::collides(3, 7));
  std::uint64_t g = PhysicsLayers::generation();
  PhysicsLayers::setCollision(3, 7, false);
  EXPECT_FALSE(PhysicsLayers::collides(3, 7));
  EXPECT_FALSE(PhysicsLayers::collides(7, 3));
  EXPECT_TRUE(PhysicsLayers::collides(3, 3));
  // Only bit 7 is cleared. Layers start out colliding with everything, themselves included.
  EXPECT_EQ(PhysicsLayers::collisionMask(3), ~(1u << 7));
  EXPECT_GT(PhysicsLayers::generation(), g);
  g = PhysicsLayers::generation();
  // The same pair in the other order is already off, so the generation must stay as it is.
  PhysicsLayers::setCollision(7, 3, false);
  EXPECT_EQ(PhysicsLayers::generation(), g) << "no change, no refiltering";
  PhysicsLayers::setCollision(5, 5, false);
  EXPECT_FALSE(PhysicsLayers::collides(5, 5));
  PhysicsLayers::setCollision(40, 1, false);
  EXPECT_TRUE(Log::contains("must both lie in 0..31"));
  // A layer out of range collides with nothing, and asking about it is allowed.
  EXPECT_FALSE(PhysicsLayers::collides(40, 1));
}

TEST_F(Layers, MeetOnlySetsAWholeRowAndItsMirror) {
  // Bits 2 and 9 are the only ones kept in row 9. Every other layer loses its bit 9 in turn,
  // because the matrix stays symmetric.
  PhysicsLayers::meetOnly(9, 1u << 2 | 1u << 9);
  EXPECT_EQ(PhysicsLayers::collisionMask(9), 1u << 2 | 1u << 9);
  EXPECT_TRUE(PhysicsLayers::collides(2, 9));
  EXPECT_FALSE(PhysicsLayers::collides(4, 9)) << "the column follows the row";
  EXPECT_TRUE(PhysicsLayers::collides(4, 5)) << "other rows are left alone";
}

TEST_F(Layers, ATableNamesItsLayersAndSetsTheirRowsInOrder) {
  EXPECT_EQ(PhysicsLayers::maskOf({2, 9, 9, 40, -1}), 1u << 2 | 1u << 9) << "out of range is left out";
  EXPECT_EQ(PhysicsLayers::maskOf({}), 0u);
  // Rows are applied from first to last, each with its mirror. Row 11 switches on the pair 11 and
  // 12, then the empty row 12 switches it off again, so layer 11 ends with bits 10 and 11 only.
  PhysicsLayers::defineTable({{10, "Pickups", {11}}, {11, "Heads", {10, 11, 12}}, {12, "Walls", {}}});
  EXPECT_EQ(PhysicsLayers::nameToLayer("Heads"), 11);
  EXPECT_EQ(PhysicsLayers::collisionMask(10), 1u << 11);
  EXPECT_EQ(PhysicsLayers::collisionMask(11), 1u << 10 | 1u << 11);
  EXPECT_EQ(PhysicsLayers::collisionMask(12), 0u) << "a later row overrides the mirror of an earlier one";
  // Row 10 doesn't list the default layer, so the mirror of that row removed layer 10 from it.
  EXPECT_FALSE(PhysicsLayers::collides(PhysicsLayers::kDefault, 10));
  EXPECT_TRUE(PhysicsLayers::collides(PhysicsLayers::kDefault, 13)) << "layers outside the table keep theirs";
}

}  // namespace
