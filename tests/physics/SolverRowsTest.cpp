/*
 * Runs two implementations of a constraint row step, the engine's packed one and Bullet's scalar
 * one, on identical random inputs and demands equal bits in everything the test reads back. Each
 * table case fixes the kind of limits and whether the second body can move, and seeds its own
 * generator. Both steps write their results into the bodies and the row they are given, so every
 * input is duplicated before either runs. Counters then confirm that the inputs really led to
 * clamped and unclamped results.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "engine/physics/WorldInternal.h"

namespace {

using engine::physics_detail::Solver;

struct RowCase {
  const char* name;
  bool lowerOnly;     // a contact row (no upper limit) or a friction row
  float limit;        // the rows' limits are -limit..limit (or lowerLimit alone)
  bool staticSecond;  // the second side is the fixed body, which takes no impulse
};

btVector3 randomVector(std::mt19937& rng, float scale) {
  std::uniform_real_distribution<float> u(-scale, scale);
  // The order in which the three arguments draw is unspecified in C++, so values may differ
  // between compilers. The comparison is unaffected, as both steps get copies of one vector.
  return btVector3(u(rng), u(rng), u(rng));
}

void randomBody(std::mt19937& rng, btSolverBody& b, btRigidBody* owner) {
  // Zeroes the fields not set below, so neither step reads indeterminate values.
  std::memset(static_cast<void*>(&b), 0, sizeof b);
  b.m_deltaLinearVelocity = randomVector(rng, 3.0f);
  b.m_deltaAngularVelocity = randomVector(rng, 3.0f);
  b.m_angularFactor = btVector3(1.0f, 1.0f, 1.0f);
  b.m_linearFactor = btVector3(1.0f, std::uniform_real_distribution<float>(0.0f, 1.0f)(rng), 1.0f);
  const float m = std::uniform_real_distribution<float>(0.05f, 2.0f)(rng);
  b.m_invMass = btVector3(m, m, m);
  b.m_originalBody = owner;
}

bool sameBits(float a, float b) {
  // Stricter than ==: 0.0f and -0.0f differ here, while a NaN matches one with the same bits.
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const btVector3& a, const btVector3& b) {
  // The fourth lane of the vector is left out of the comparison.
  return sameBits(a.x(), b.x()) && sameBits(a.y(), b.y()) && sameBits(a.z(), b.z());
}

// The packed row steps must give Bullet's own results to the bit, whichever limit clamps.
TEST(SolverRows, PackedRowsMatchBulletsOwnToTheBit) {
  if (!Solver::packedRow(true)) GTEST_SKIP() << "no packed rows on this processor";
  btSequentialImpulseConstraintSolver reference;
  const RowCase cases[] = {
      {"contact rows", true, 0.0f, false},
      {"contact rows against the fixed body", true, 0.0f, true},
      {"friction rows, wide limits", false, 50.0f, false},
      {"friction rows, tight limits", false, 0.01f, false},
      {"friction rows against the fixed body", false, 0.5f, true},
  };
  // Non-null and aligned, but no body lives there, so it must not be dereferenced.
  btRigidBody* owner = reinterpret_cast<btRigidBody*>(alignof(btRigidBody));  // only tested for null
  for (const RowCase& rc : cases) {
    SCOPED_TRACE(rc.name);
    // No draw depends on the case, so reseeding gives every case the same bodies and row geometry;
    // only limits and the fixed side differ.
    std::mt19937 rng(7);
    const btSingleConstraintRowSolver mine = Solver::packedRow(!rc.lowerOnly);
    const btSingleConstraintRowSolver theirs = rc.lowerOnly
                                                   ? reference.getScalarConstraintRowSolverLowerLimit()
                                                   : reference.getScalarConstraintRowSolverGeneric();
    int clampedLow = 0, clampedHigh = 0, free = 0;
    for (int i = 0; i < 2000; ++i) {
      btSolverBody a[2], b[2];
      randomBody(rng, a[0], owner);
      randomBody(rng, b[0], rc.staticSecond ? nullptr : owner);
      a[1] = a[0];
      b[1] = b[0];
      btSolverConstraint c[2];
      std::memset(static_cast<void*>(&c[0]), 0, sizeof c[0]);
      c[0].m_contactNormal1 = randomVector(rng, 1.0f).normalized();
      c[0].m_contactNormal2 = -c[0].m_contactNormal1;
      c[0].m_relpos1CrossNormal = randomVector(rng, 2.0f);
      c[0].m_relpos2CrossNormal = randomVector(rng, 2.0f);
      c[0].m_angularComponentA = randomVector(rng, 1.5f);
      c[0].m_angularComponentB = randomVector(rng, 1.5f);
      // Can start beyond a tight limit: from 1.5 with limit 0.01, a sum of 1.4 is clamped to 0.01,
      // a change of -1.49.
      c[0].m_appliedImpulse = std::uniform_real_distribution<float>(0.0f, 2.0f)(rng);
      c[0].m_jacDiagABInv = std::uniform_real_distribution<float>(0.05f, 3.0f)(rng);
      c[0].m_rhs = std::uniform_real_distribution<float>(-4.0f, 4.0f)(rng);
      c[0].m_cfm = std::uniform_real_distribution<float>(0.0f, 0.1f)(rng);
      c[0].m_lowerLimit = rc.lowerOnly ? 0.0f : -rc.limit;
      c[0].m_upperLimit = rc.lowerOnly ? 1e30f : rc.limit;
      c[1] = c[0];
      const btScalar got = mine(a[0], b[0], c[0]);
      const btScalar want = theirs(a[1], b[1], c[1]);
      ASSERT_TRUE(sameBits(got, want)) << "row " << i << ": " << got << " vs " << want;
      ASSERT_TRUE(sameBits(c[0].m_appliedImpulse, c[1].m_appliedImpulse)) << "row " << i;
      ASSERT_TRUE(sameBits(a[0].m_deltaLinearVelocity, a[1].m_deltaLinearVelocity)) << "row " << i;
      ASSERT_TRUE(sameBits(a[0].m_deltaAngularVelocity, a[1].m_deltaAngularVelocity)) << "row " << i;
      ASSERT_TRUE(sameBits(b[0].m_deltaLinearVelocity, b[1].m_deltaLinearVelocity)) << "row " << i;
      ASSERT_TRUE(sameBits(b[0].m_deltaAngularVelocity, b[1].m_deltaAngularVelocity)) << "row " << i;
      // Exact equality works because a clamped step stores the limit itself.
      if (c[0].m_appliedImpulse == c[0].m_lowerLimit)
        ++clampedLow;
      else if (c[0].m_appliedImpulse == c[0].m_upperLimit)
        ++clampedHigh;
      else
        ++free;
    }
    // Each table row must reach the branches it is there for.
    EXPECT_GT(free, 0);
    // Limits of 50 may never be reached, so that case need only show free rows. Contact rows have
    // limit 0 and enter here, but their upper limit of 1e30 is out of reach.
    if (rc.limit < 1.0f) {
      EXPECT_GT(clampedLow, 0);
      if (!rc.lowerOnly) {
        EXPECT_GT(clampedHigh, 0);
      }
    }
  }
}

}  // namespace
