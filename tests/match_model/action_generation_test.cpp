// An action that replaces itself from inside its own call: it learns so at once, the slot keeps
// the replacement, and going on to act on the person afterwards is caught in debug builds.
#include <gtest/gtest.h>

#include "fake_clip_table.h"
#include "match_model/player.h"

namespace {

// The action that takes over. Its kind 62 is how the tests recognise it in the slot, and its
// priority of 900 beats the 100 of the action it replaces, so an offer of it is never refused for
// its priority.
struct FOLLOW_ON_ACTION final : PLAYER_ACTION {
  int32_t clip_ends = 0;

  explicit FOLLOW_ON_ACTION(PERSON* p) : PLAYER_ACTION(p, 900, 62) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {}
  void anim_ended(float) override { ++clip_ends; }
};

enum class AFTER { RETURN, START_CLIP, OFFER_AGAIN };

// Forces its follow-on from its update or its clip end, then does what it is told.
struct HANDING_OVER_ACTION final : PLAYER_ACTION {
  AFTER after = AFTER::RETURN;
  bool offer_refused = false;
  // Both flags start as the opposite of what a replaced run leaves (false before, true after), so
  // the first test also fails if hand_over never ran.
  bool replaced_before = true;
  bool replaced_after = false;

  HANDING_OVER_ACTION(PERSON* p, AFTER then, bool refused = false)
      : PLAYER_ACTION(p, 100, 60), after(then), offer_refused(refused) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override { hand_over(); }
  void anim_ended(float) override { hand_over(); }

  // Asks the person twice, on either side of the offer: the first answer must be no, the second
  // tells whether the offer was taken. The action has to ask, since nothing here reads a result
  // from push_action or force_action.
  void hand_over() {
    replaced_before = player->running_action_replaced();
    if (offer_refused) {
      player->push_action(FOLLOW_ON_ACTION(player));
    } else {
      player->force_action(FOLLOW_ON_ACTION(player));
    }
    replaced_after = player->running_action_replaced();
    // The well-behaved way out: once replaced, the action touches the person no more. The other
    // AFTER values fall through to do just that.
    if (replaced_after && after == AFTER::RETURN) return;
    if (after == AFTER::START_CLIP) player->set_animation(FAKE_ROOT_CLIP, 0.0f, 0, 1);
    if (after == AFTER::OFFER_AGAIN) player->force_action(FOLLOW_ON_ACTION(player));
  }
};

class ActionHandOver : public testing::Test {
 protected:
  void SetUp() override {
    install_fake_clip_table();
    p.current_action = nullptr;
    // With no current action this puts a stand in the slot and opens the window. The window is
    // closed last so that a later push_action is refused although 900 beats 100.
    p.drop_finished_action();
    p.close_action_window();
  }
  void TearDown() override { remove_fake_clip_table(); }

  // Forces the action in, as the window is shut, and returns the one in the slot rather than the
  // temporary, so tests can read its flags after it has been replaced.
  HANDING_OVER_ACTION* install(AFTER then, bool refused = false) {
    p.force_action(HANDING_OVER_ACTION(&p, then, refused));
    return static_cast<HANDING_OVER_ACTION*>(p.current_action);
  }

  PERSON p;
};

}  // namespace

TEST_F(ActionHandOver, ReplacedActionLearnsItAtOnceAndReturns) {
  HANDING_OVER_ACTION* running = install(AFTER::RETURN);
  // A mark: clip and time must be the same after the run, which shows that the handover started no
  // clip.
  p.set_animation(FAKE_STANCE_EMPTY, 0.5f, 0, 1);
  p.run_current_action();
  EXPECT_FALSE(running->replaced_before);
  EXPECT_TRUE(running->replaced_after);
  EXPECT_FALSE(p.running_action_replaced()) << "only inside the running call";
  EXPECT_EQ(p.current_action->kind, 62);
  EXPECT_EQ(p.anim_state.get_anim(), FAKE_STANCE_EMPTY);
  EXPECT_EQ(p.anim_state.get_time(), 0.5f);
}

TEST_F(ActionHandOver, RefusedOfferLeavesTheActionInPlace) {
  HANDING_OVER_ACTION* running = install(AFTER::RETURN, true);
  p.run_current_action();
  EXPECT_FALSE(running->replaced_after);
  EXPECT_EQ(p.current_action, running);
}

TEST_F(ActionHandOver, ReplacedAtAClipEndTheFollowOnTakesTheNextEnd) {
  install(AFTER::RETURN);
  p.set_animation(FAKE_STANCE_EMPTY, 1.9f, 0, 1);
  // The step ends the stance; the stale action starts nothing, so the rest of the step waits.
  p.animate(0.2f);
  ASSERT_EQ(p.current_action->kind, 62);
  EXPECT_EQ(p.anim_state.get_time(), 2.0f);
  p.animate(0.2f);
  EXPECT_EQ(static_cast<FOLLOW_ON_ACTION*>(p.current_action)->clip_ends, 1);
}

TEST_F(ActionHandOver, GoingOnAfterTheReplacementIsCaught) {
  // In this style gtest runs the death statement in a freshly started copy of the test program.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct CASE {
    const char* what;
    AFTER after;
    const char* message;
  };
  const CASE cases[] = {
      {"starting a clip", AFTER::START_CLIP, "went on starting clips"},
      {"offering again", AFTER::OFFER_AGAIN, "went on offering"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    // Installed anew for each case: where the debug check is compiled out, the statement simply
    // runs in this process and leaves the slot changed.
    install(c.after);
    EXPECT_DEBUG_DEATH(p.run_current_action(), c.message);
  }
}
