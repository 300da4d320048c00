#include "engine/physics/TriggerGroup.h"
#include "tests/physics/PhysicsTestUtil.h"

using namespace engine;
using physicstest::ContactLog;

namespace {

constexpr int kZone = 8, kRim = 9, kProp = 10, kOther = 11;

// A rig like a hole's: a zone sphere on the root, rim spheres on child objects, on layers that meet
// different things. Props on layer kProp meet the zone and the rims, kOther ones only the rims.
class TriggerGroups : public physicstest::PhysicsTest {
 public:
  TriggerGroups() {
    PhysicsLayers::define(kZone, "Zone");
    PhysicsLayers::define(kRim, "Rim");
    PhysicsLayers::define(kProp, "Prop");
    PhysicsLayers::define(kOther, "Other");
    PhysicsLayers::meetOnly(kZone, 1u << kProp);
    PhysicsLayers::meetOnly(kRim, 1u << kProp | 1u << kOther | 1u << kRim);
    PhysicsLayers::meetOnly(kProp, 1u << kZone | 1u << kRim);
    PhysicsLayers::meetOnly(kOther, 1u << kRim);
  }

  GameObject* rig(const std::string& name, const glm::vec3& at, bool grouped, bool solid = true) {
    GameObject* root = sphere(name, at, 0.5f, true);
    root->setLayer(kZone);
    log(root);
    for (int i = 0; i < 4; ++i) {
      const float a = 1.5707963f * static_cast<float>(i);
      GameObject* rim = sphere(name + "-rim" + std::to_string(i), glm::vec3(0.0f), 0.3f, true);
      rim->transform()->setParent(root->transform(), false);
      rim->transform()->setLocalPosition(glm::vec3(std::cos(a), 0.0f, std::sin(a)));
      rim->setLayer(kRim);
      log(rim);
    }
    // A solid collider on the root's own object: its triggers never report it.
    if (solid) root->addComponent<BoxCollider>()->setSize(glm::vec3(0.2f));
    if (grouped) root->addComponent<TriggerGroup>();
    return root;
  }

  // Props on a line, then the rig sweeps over them, has a prop re-layered and a rim disabled.
  std::vector<std::string> play(bool grouped) {
    journal.clear();
    GameObject* r = rig("rig", glm::vec3(-4.0f, 0.0f, 0.0f), grouped);
    std::vector<GameObject*> props;
    for (int i = 0; i < 6; ++i) {
      GameObject* p = box("prop" + std::to_string(i),
                          glm::vec3(-2.0f + 0.8f * static_cast<float>(i), 0.0f, 0.0f), glm::vec3(0.3f));
      p->setLayer(i % 3 == 2 ? kOther : kProp);
      props.push_back(p);
    }
    GameObject* rider = box("rider", glm::vec3(0.0f), glm::vec3(0.2f));
    rider->setLayer(kProp);
    rider->transform()->setParent(r->transform(), false);  // another object of the rig: reported
    std::size_t from = 0;
    for (int k = 0; k < 40; ++k) {
      r->transform()->setPosition(glm::vec3(-4.0f + 0.2f * static_cast<float>(k), 0.0f, 0.0f));
      if (k == 25) props[1]->setLayer(kOther);
      if (k == 30) r->transform()->child(1)->gameObject()->getComponent<SphereCollider>()->setEnabled(false);
      steps(1);
      // Contacts of one step come in no set order across pairs: compare each step's as a set.
      std::sort(journal.begin() + static_cast<std::ptrdiff_t>(from), journal.end());
      journal.push_back("--" + std::to_string(k));
      from = journal.size();
    }
    e.destroyImmediate(r);
    for (GameObject* p : props) e.destroyImmediate(p);
    return journal;
  }
};

TEST_F(TriggerGroups, AGroupReportsExactlyWhatItsTriggersReportAlone) {
  const std::vector<std::string> alone = play(false);
  const std::vector<std::string> grouped = play(true);
  EXPECT_GT(std::count_if(alone.begin(), alone.end(),
                          [](const std::string& s) { return s.find(":enter:") != s.npos; }),
            8);
  EXPECT_EQ(grouped, alone);
  EXPECT_EQ(std::count(alone.begin(), alone.end(), "rig:enter:rig"), 0) << "its own object's collider";
  EXPECT_GT(std::count(alone.begin(), alone.end(), "rig:stay:rider"), 0);
  EXPECT_EQ(std::count(alone.begin(), alone.end(), "rig:enter:prop2"), 0) << "the zone does not meet kOther";
  EXPECT_GT(std::count(alone.begin(), alone.end(), "rig-rim0:enter:prop2"), 0);
}

// A growing, moving rig reports at every step exactly the props its members' balls reach (gaps
// within 0.03 of touching are not judged: the contact threshold decides those).
TEST_F(TriggerGroups, GrowingMembersReportWhatTheirBallsReach) {
  // Triggers alone: the rig is resized in place, not rebuilt.
  GameObject* r = rig("rig", glm::vec3(-6.0f, 0.0f, 0.0f), true, false);
  std::vector<GameObject*> props;
  for (int i = 0; i < 10; ++i) {
    GameObject* p =
        box("prop" + std::to_string(i),
            glm::vec3(-4.0f + 0.9f * static_cast<float>(i), 0.0f, 0.3f * static_cast<float>(i % 3)),
            glm::vec3(0.3f));
    p->setLayer(kProp);
    props.push_back(p);
  }
  int judged = 0;
  for (int k = 0; k < 60; ++k) {
    const float s = 1.0f + 0.04f * static_cast<float>(k);
    r->transform()->setPosition(glm::vec3(-6.0f + 0.15f * static_cast<float>(k), 0.0f, 0.0f));
    r->transform()->setLocalScale(glm::vec3(s, 1.0f, s));
    journal.clear();
    steps(1);
    std::vector<GameObject*> members{r};
    for (std::size_t c = 0; c < r->transform()->childCount(); ++c)
      if (r->transform()->child(c)->gameObject()->name().find("-rim") != std::string::npos)
        members.push_back(r->transform()->child(c)->gameObject());
    for (GameObject* m : members) {
      const float radius = m->getComponent<SphereCollider>()->radius() * s;
      const glm::vec3 c = m->transform()->position();
      for (GameObject* p : props) {
        const glm::vec3 lo = p->transform()->position() - glm::vec3(0.15f), hi = lo + glm::vec3(0.3f);
        const float gap = glm::length(glm::clamp(c, lo, hi) - c) - radius;
        if (std::fabs(gap) < 0.03f) continue;
        const std::string me = m->name() + ":", them = ":" + p->name();
        const bool seen = count(me + "enter" + them) + count(me + "stay" + them) == 1;
        EXPECT_EQ(seen, gap < 0.0f) << "step " << k << " " << m->name() << " " << p->name() << " gap " << gap;
        ++judged;
      }
    }
  }
  EXPECT_GT(judged, 2000);
}

TEST_F(TriggerGroups, QueriesFindEachMemberByItsOwnLayer) {
  GameObject* r = rig("rig", glm::vec3(0.0f), true);
  steps(1);
  Collider* zone = r->getComponent<SphereCollider>();
  Collider* rim0 = r->transform()->child(0)->gameObject()->getComponent<SphereCollider>();
  Collider* solid = r->getComponent<BoxCollider>();
  EXPECT_EQ(world().overlapSphere(glm::vec3(0.0f), 0.1f, 1u << kZone), (std::vector<Collider*>{zone, solid}));
  EXPECT_TRUE(world().overlapSphere(glm::vec3(0.0f), 0.1f, 1u << kRim).empty());
  EXPECT_EQ(world().overlapSphere(glm::vec3(1.0f, 0.0f, 0.0f), 0.1f, 1u << kRim),
            std::vector<Collider*>{rim0});
  EXPECT_TRUE(world().overlapSphere(glm::vec3(1.0f, 0.0f, 0.0f), 0.1f, 1u << kRim, false).empty());
  RaycastHit hit;
  ASSERT_TRUE(
      world().raycast(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(-1.0f, 0.0f, 0.0f), 10.0f, &hit, 1u << kRim));
  EXPECT_EQ(hit.collider, rim0);
  EXPECT_NEAR(hit.distance, 1.7f, 1e-3f);
  ASSERT_TRUE(
      world().raycast(glm::vec3(3.0f, 0.0f, 0.0f), glm::vec3(-1.0f, 0.0f, 0.0f), 10.0f, &hit, 1u << kZone));
  EXPECT_EQ(hit.collider, zone) << "the rim in front answers to another layer";
  // Moved and grown, the members follow.
  r->transform()->setPosition(glm::vec3(10.0f, 0.0f, 0.0f));
  r->transform()->setLocalScale(glm::vec3(2.0f, 1.0f, 2.0f));
  steps(1);
  EXPECT_EQ(world().overlapSphere(glm::vec3(12.0f, 0.0f, 0.0f), 0.1f, 1u << kRim),
            std::vector<Collider*>{rim0});
  EXPECT_TRUE(world().overlapSphere(glm::vec3(1.0f, 0.0f, 0.0f), 0.1f).empty());
}

TEST_F(TriggerGroups, SwitchingTheGroupOnOrOffKeepsTheContactsGoing) {
  GameObject* r = rig("rig", glm::vec3(0.0f), false);
  GameObject* p = box("prop", glm::vec3(0.0f), glm::vec3(0.3f));
  p->setLayer(kProp);
  steps(2);
  auto* group = r->addComponent<TriggerGroup>();
  steps(2);
  group->setEnabled(false);
  steps(2);
  group->setEnabled(true);
  e.destroy(group);
  steps(2);
  EXPECT_EQ(count("rig:enter:prop"), 1);
  EXPECT_EQ(count("rig:stay:prop"), 7);
  EXPECT_EQ(count("rig:exit:prop"), 0);
}

// A group may keep its members from meeting the triggers that stand alone on its own objects (a
// body and its own head); what it meets from outside is reported as before.
TEST_F(TriggerGroups, AGroupCanIgnoreItsOwnObjectsTriggers) {
  for (bool meetsOwn : {true, false}) {
    SCOPED_TRACE(meetsOwn ? "meets its own" : "ignores its own");
    journal.clear();
    GameObject* r = rig("rig", glm::vec3(0.0f), false, false);
    r->addComponent<TriggerGroup>(1u << kRim, true, meetsOwn);
    // On the rig, outside the group (its layer is not the group's), over rim0.
    GameObject* own = sphere("own", glm::vec3(0.0f), 0.2f, true);
    own->setLayer(kOther);
    own->transform()->setParent(r->transform(), false);
    own->transform()->setLocalPosition(glm::vec3(1.0f, 0.0f, 0.0f));
    GameObject* stranger = sphere("stranger", glm::vec3(-1.0f, 0.0f, 0.0f), 0.2f, true);
    stranger->setLayer(kOther);
    steps(3);
    EXPECT_EQ(count("rig-rim0:enter:own"), meetsOwn ? 1 : 0);
    EXPECT_EQ(count("rig-rim2:enter:stranger"), 1);
    EXPECT_EQ(count("rig-rim2:stay:stranger"), 2);
    // Off the rig it is met like any other.
    own->transform()->setParent(nullptr, true);
    steps(2);
    EXPECT_EQ(count("rig-rim0:enter:own"), 1);
    // Back on the rig while touching: the contact ends, and no more are reported.
    own->transform()->setParent(r->transform(), true);
    steps(1);
    EXPECT_EQ(count("rig-rim0:exit:own"), meetsOwn ? 0 : 1);
    const int stays = count("rig-rim0:stay:own");
    steps(2);
    EXPECT_EQ(count("rig-rim0:stay:own"), meetsOwn ? stays + 2 : stays);
    for (GameObject* g : {r, stranger}) e.destroyImmediate(g);  // `own` goes with the rig
  }
}

// A member closing in on a ball that already sits inside the group's bounds: the pair is tested
// every step while no member reaches the ball, and the touch still begins and ends on time.
TEST_F(TriggerGroups, AMemberClosingInOnABallMeetsIt) {
  for (bool membersMove : {false, true}) {
    SCOPED_TRACE(membersMove ? "members move" : "members still");
    journal.clear();
    GameObject* r = rig("rig", glm::vec3(0.0f), false, false);
    r->addComponent<TriggerGroup>(PhysicsLayers::kAllLayers, membersMove);
    // Between rim0 and rim1, clear of every member's bounds.
    GameObject* ball = sphere("ball", glm::vec3(0.75f, 0.0f, 0.75f), 0.2f, true);
    ball->setLayer(kOther);
    Transform* rim0 = r->transform()->child(0);
    // rim0 slides from (1, 0, 0) towards the ball: they touch once the gap 0.79 * (1 - t) is under 0.5.
    const std::vector<std::pair<float, bool>> path = {{0.0f, false},  {0.1f, false}, {0.2f, false},
                                                      {0.25f, false}, {0.5f, true},  {0.6f, true},
                                                      {0.8f, true},   {0.2f, false}};
    bool was = false;
    for (const auto& [t, touching] : path) {
      rim0->setLocalPosition(glm::vec3(1.0f - 0.25f * t, 0.0f, 0.75f * t));
      journal.clear();
      steps(1);
      SCOPED_TRACE("t " + std::to_string(t));
      EXPECT_EQ(count("rig-rim0:enter:ball"), touching && !was ? 1 : 0);
      EXPECT_EQ(count("rig-rim0:stay:ball"), touching && was ? 1 : 0);
      EXPECT_EQ(count("rig-rim0:exit:ball"), !touching && was ? 1 : 0);
      was = touching;
    }
    for (GameObject* g : {r, ball}) e.destroyImmediate(g);
  }
}

// The near phase skips pairs whose sides stay put, so a group left idle must still be looked at
// again when a member moves against its root, when something moves onto a member, and when a
// member joins: each after a long rest, with members that move every step or stay still.
TEST_F(TriggerGroups, IdleGroupsSeeWhatMovesOntoTheirMembers) {
  for (bool membersMove : {false, true}) {
    SCOPED_TRACE(membersMove ? "members move" : "members still");
    journal.clear();
    GameObject* r = rig("rig", glm::vec3(0.0f), false, false);
    r->addComponent<TriggerGroup>(PhysicsLayers::kAllLayers, membersMove);
    // Inside the group's bounds (rims reach 1.3 out) but touching no member.
    GameObject* prop = box("prop", glm::vec3(0.75f, 0.0f, 0.75f), glm::vec3(0.3f));
    prop->setLayer(kProp);
    GameObject* late = box("late", glm::vec3(0.75f, 0.0f, -0.75f), glm::vec3(0.3f));
    late->setLayer(kProp);
    GameObject* head = sphere("head", glm::vec3(-0.6f, 0.0f, -0.6f), 0.2f, true);
    head->setLayer(kProp);
    steps(30);
    EXPECT_TRUE(journal.empty());

    Transform* rim0 = r->transform()->child(0);
    rim0->setLocalPosition(glm::vec3(0.75f, 0.0f, 0.75f));  // onto the resting prop
    steps(31);
    EXPECT_EQ(count("rig-rim0:enter:prop"), 1);
    head->transform()->setPosition(glm::vec3(-1.0f, 0.0f, -0.2f));  // onto the resting rim2
    steps(31);
    EXPECT_EQ(count("rig-rim2:enter:head"), 1);
    GameObject* joiner = sphere("rig-late", glm::vec3(0.0f), 0.3f, true);
    joiner->setLayer(kRim);
    log(joiner);
    joiner->transform()->setParent(r->transform(), false);
    joiner->transform()->setLocalPosition(glm::vec3(0.75f, 0.0f, -0.75f));
    steps(31);
    EXPECT_EQ(count("rig-late:enter:late"), 1);
    rim0->setLocalPosition(glm::vec3(1.0f, 0.0f, 0.0f));  // and off it again
    steps(1);
    EXPECT_EQ(count("rig-rim0:exit:prop"), 1);
    EXPECT_EQ(count("rig-rim0:stay:prop"), 92);
    EXPECT_EQ(count("rig-rim2:stay:head"), 62);
    EXPECT_EQ(count("rig-late:stay:late"), 31);
    EXPECT_EQ(count("rig-rim2:exit:head") + count("rig-late:exit:late"), 0);
    for (GameObject* g : {r, prop, late, head}) e.destroyImmediate(g);
  }
}

}  // namespace
