#include "engine/physics/WorldInternal.h"

#if defined(__SSE2__) && !defined(__EMSCRIPTEN__) && !defined(BT_USE_DOUBLE_PRECISION) && !defined(BT_USE_SSE)
#include <emmintrin.h>
#define GOBBLE_PACKED_ROWS 1
#endif

namespace engine::physics_detail {

#ifdef GOBBLE_PACKED_ROWS
namespace {

// The solver's inner step, one contact or friction row at a time, with the four dot products done
// side by side. Bullet's own rows do each product on its own; every product and sum here is made in
// the same order as there (x, then y, then z), so the results are the same to the bit.

inline __m128 load(const btVector3& v) {
  return _mm_loadu_ps(v.m_floats);
}

// x, y and z of `v`; the fourth lane keeps what it held, as a three-part vector sum leaves it.
inline void storeXyz(btVector3& to, __m128 v) {
  const __m128 zw = _mm_shuffle_ps(v, _mm_loadu_ps(to.m_floats), _MM_SHUFFLE(3, 3, 2, 2));
  _mm_storeu_ps(to.m_floats, _mm_shuffle_ps(v, zw, _MM_SHUFFLE(2, 0, 1, 0)));
}

// How fast the row's two sides close along it, from the velocity changes so far.
inline void closing(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c, float& va,
                    float& vb) {
  __m128 p = _mm_mul_ps(load(c.m_contactNormal1), load(a.m_deltaLinearVelocity));
  __m128 q = _mm_mul_ps(load(c.m_relpos1CrossNormal), load(a.m_deltaAngularVelocity));
  __m128 s = _mm_mul_ps(load(c.m_contactNormal2), load(b.m_deltaLinearVelocity));
  __m128 t = _mm_mul_ps(load(c.m_relpos2CrossNormal), load(b.m_deltaAngularVelocity));
  _MM_TRANSPOSE4_PS(p, q, s, t);
  alignas(16) float d[4];
  _mm_store_ps(d, _mm_add_ps(_mm_add_ps(p, q), s));
  va = d[0] + d[1];
  vb = d[2] + d[3];
}

inline void apply(btSolverBody& body, const btVector3& normal, const btVector3& angular, float impulse) {
  if (!body.m_originalBody) return;
  const __m128 m = _mm_set1_ps(impulse);
  const __m128 linear =
      _mm_mul_ps(_mm_mul_ps(_mm_mul_ps(load(normal), load(body.m_invMass)), m), load(body.m_linearFactor));
  storeXyz(body.m_deltaLinearVelocity, _mm_add_ps(load(body.m_deltaLinearVelocity), linear));
  const __m128 turn = _mm_mul_ps(load(angular), _mm_mul_ps(m, load(body.m_angularFactor)));
  storeXyz(body.m_deltaAngularVelocity, _mm_add_ps(load(body.m_deltaAngularVelocity), turn));
}

inline float impulseStep(const btSolverBody& a, const btSolverBody& b, const btSolverConstraint& c) {
  float va, vb;
  closing(a, b, c, va, vb);
  float delta = c.m_rhs - static_cast<float>(c.m_appliedImpulse) * c.m_cfm;
  delta -= va * c.m_jacDiagABInv;
  delta -= vb * c.m_jacDiagABInv;
  return delta;
}

// The residual the solver's early stop sums: the impulse change over the row's inverse mass term.
inline btScalar finish(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c, float delta) {
  apply(a, c.m_contactNormal1, c.m_angularComponentA, delta);
  apply(b, c.m_contactNormal2, c.m_angularComponentB, delta);
  return static_cast<btScalar>(delta * (1. / c.m_jacDiagABInv));
}

// A contact row has only a lower limit; a friction row has both.
template <bool kUpper>
btScalar row(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c) {
  float delta = impulseStep(a, b, c);
  const float sum = static_cast<float>(c.m_appliedImpulse) + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (kUpper && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  return finish(a, b, c, delta);
}

}  // namespace
#endif

btScalar Solver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                              btPersistentManifold** manifolds, int numManifolds,
                                              btTypedConstraint** constraints, int numConstraints,
                                              const btContactSolverInfo& info, btIDebugDraw* draw) {
  const btScalar r = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
  if (btSingleConstraintRowSolver g = packedRow(true)) m_resolveSingleConstraintRowGeneric = g;
  if (btSingleConstraintRowSolver l = packedRow(false)) m_resolveSingleConstraintRowLowerLimit = l;
  return r;
}

btSingleConstraintRowSolver Solver::packedRow(bool upperLimit) {
#ifdef GOBBLE_PACKED_ROWS
  return upperLimit ? &row<true> : &row<false>;
#else
  (void)upperLimit;
  return nullptr;
#endif
}

}  // namespace engine::physics_detail
