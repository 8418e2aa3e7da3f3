/*
 * Checks how a person's single action slot changes hands. An action enters by push_action, which
 * obeys the window and the priorities, or by force_action, which ignores both; run_current_action
 * then updates it, and drop_finished_action swaps a finished one for a stand and reopens the
 * window. Most tests begin from that stand with open_window_on_stand and tell the actions apart by
 * their kind numbers. The later ones look at the storage behind the slot, where a replacement must
 * not overwrite the action that is still running.
 */
#include <gtest/gtest.h>

#include "match_model/actions_seam.h"
#include "match_model/player.h"

namespace {

// An action that counts its calls and can be told to finish at its next update.
struct PROBE_ACTION final : PLAYER_ACTION {
  int32_t updates = 0;
  // Set from outside through current_probe; the next update then marks the action done. It stays
  // in the slot until drop_finished_action is called.
  bool finish = false;

  PROBE_ACTION(PERSON* p, int32_t priority_value, int32_t kind_value = 50) : PLAYER_ACTION(p, priority_value, kind_value) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {
    ++updates;
    if (finish) set_done();
  }
  void anim_ended(float) override {}
};

// Replaces itself from inside its own update, then goes on writing its own fields, as actions do.
struct SELF_REPLACING_ACTION final : PLAYER_ACTION {
  int32_t after_offer = 0;
  bool use_force = true;

  SELF_REPLACING_ACTION(PERSON* p, int32_t priority_value, bool force)
      : PLAYER_ACTION(p, priority_value, 60), use_force(force) {}
  PLAYER_ACTION* clone(PERSON& owner) const override { return clone_action(*this, owner); }
  void update() override {
    // Priority 900 beats the running action's 100, so the push variant is taken too as long as the
    // window is open.
    const PROBE_ACTION next(player, 900, 61);
    if (use_force) {
      player->force_action(next);
    } else {
      player->push_action(next);
    }
    // These writes come after the replacement is in the slot. If it had been built over the
    // running action, they would land in it, and set_done would finish it before its first update.
    after_offer = 12345;
    set_done();
  }
  void anim_ended(float) override {}
};

// An unchecked cast, valid only while the slot holds a PROBE_ACTION. With a stand there, reading
// updates or finish would be undefined.
PROBE_ACTION* current_probe(PERSON& p) { return static_cast<PROBE_ACTION*>(p.current_action); }

// A person standing with an idle stand and an open window.
void open_window_on_stand(PERSON& p) {
  // The slot is emptied first so that drop_finished_action has no running action to keep; it then
  // installs a stand of priority 0 and opens the window.
  p.current_action = nullptr;
  p.drop_finished_action();
}

}  // namespace

// Each row puts a first action of kind 70 in the slot and offers a second of kind 71, so the kind
// left over tells who won. A push needs an open window and a strictly higher priority: 101 beats
// 100, while 100 and 99 do not. A force needs neither.
TEST(ActionSlot, OfferTable) {
  struct CASE {
    const char* what;
    bool window_open;
    int32_t current_priority;
    bool current_running;
    int32_t offered_priority;
    bool force;
    bool taken;
  };
  const CASE cases[] = {
      {"window closed", false, 0, false, 500, false, false},
      {"equal priority", true, 100, false, 100, false, false},
      {"higher priority", true, 100, false, 101, false, true},
      {"lower priority", true, 100, false, 99, false, false},
      {"running action refuses a higher offer", false, 100, true, 1000, false, false},
      {"force takes over a running action", false, 100, true, 1, true, true},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.what);
    PERSON p;
    open_window_on_stand(p);
    const PROBE_ACTION first(&p, c.current_priority, 70);
    p.force_action(first);
    if (c.current_running) {
      p.drop_finished_action();  // the first is not done, so the window stays shut
    } else {
      // The window is written directly, so that a row tests the offer alone and not the way the
      // window came to be open or shut.
      p.accepts_actions = c.window_open ? 1 : 0;
    }
    const PROBE_ACTION offer(&p, c.offered_priority, 71);
    if (c.force) {
      p.force_action(offer);
    } else {
      p.push_action(offer);
    }
    ASSERT_NE(p.current_action, nullptr);
    EXPECT_EQ(p.current_action->kind, c.taken ? 71 : 70);
  }
}

// From the stand's 0 the slot goes to 100 and then to 300 (kind 81). The second 300 is only equal
// and the 200 is lower, so both are refused and 81 stays.
TEST(ActionSlot, HighestOfferOfAWindowWinsAndTheFirstOfEquals) {
  PERSON p;
  open_window_on_stand(p);
  p.push_action(PROBE_ACTION(&p, 100, 80));
  p.push_action(PROBE_ACTION(&p, 300, 81));
  p.push_action(PROBE_ACTION(&p, 300, 82));
  p.push_action(PROBE_ACTION(&p, 200, 83));
  EXPECT_EQ(p.current_action->kind, 81);
}

TEST(ActionSlot, FinishedActionGivesWayToAStandAndTheWindowOpens) {
  PERSON p;
  open_window_on_stand(p);
  EXPECT_EQ(p.accepts_actions, 1);
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
  EXPECT_EQ(p.current_action->priority, 0);

  p.push_action(PROBE_ACTION(&p, 100));
  // Closing the window here makes the later checks meaningful: it can only be open again because
  // drop_finished_action opened it.
  p.close_action_window();
  p.run_current_action();
  p.drop_finished_action();
  EXPECT_EQ(p.accepts_actions, 0) << "still running";
  EXPECT_EQ(current_probe(p)->updates, 1);

  // Takes effect in the next update, so the run has to come before the drop; dropping first would
  // find the action still unfinished.
  current_probe(p)->finish = true;
  p.run_current_action();
  p.drop_finished_action();
  EXPECT_EQ(p.accepts_actions, 1);
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
}

TEST(ActionSlot, ClosingTheWindowResetsTheIdleTimerUnlessIdling) {
  // One kind that counts as idling and one that does not: the first keeps the timer at 7, the
  // second has it set back to 100.
  for (const int32_t kind : {IDLE_FIDGET_ACTION_KIND, RUN_TO_ACTION_KIND}) {
    PERSON p;
    open_window_on_stand(p);
    p.idle_timer = 7.0f;
    p.push_action(PROBE_ACTION(&p, 10, kind));
    p.close_action_window();
    EXPECT_EQ(p.idle_timer, kind == IDLE_FIDGET_ACTION_KIND ? 7.0f : 100.0f);
    EXPECT_EQ(p.accepts_actions, 0);
    // Put back to 7 so that a second reset to 100 would show, also for the kind that was reset the
    // first time.
    p.idle_timer = 7.0f;
    p.close_action_window();  // already closed: nothing changes
    EXPECT_EQ(p.idle_timer, 7.0f);
  }
}

TEST(ActionSlot, ForceAfterAFullBufferStartsFromTheBufferStart) {
  PERSON p;
  open_window_on_stand(p);
  // Only the fill mark is moved, to the very end, so the next action cannot fit behind it. A fill
  // of exactly one PROBE_ACTION afterwards proves that the storage was started again from zero.
  p.buffer_fill = static_cast<int32_t>(ACTION_BUFFER_SIZE);
  p.force_action(PROBE_ACTION(&p, 5, 90));
  ASSERT_NE(p.current_action, nullptr);
  EXPECT_EQ(p.current_action->kind, 90);
  EXPECT_EQ(p.buffer_fill, static_cast<int32_t>(sizeof(PROBE_ACTION)));
  const auto* at = reinterpret_cast<const unsigned char*>(p.current_action);
  EXPECT_TRUE(at == p.action_buffers[0] || at == p.action_buffers[1]);
}

TEST(ActionSlot, ReplacementFromInsideTheRunningUpdateLeavesBothIntact) {
  for (const bool force : {true, false}) {
    SCOPED_TRACE(force ? "forced" : "pushed while the window is open");
    PERSON p;
    open_window_on_stand(p);
    p.push_action(SELF_REPLACING_ACTION(&p, 100, force));
    // Taken before the run, since current_action points at the replacement afterwards. The old
    // action must still be readable through it for the after_offer check.
    auto* running = static_cast<SELF_REPLACING_ACTION*>(p.current_action);
    p.run_current_action();
    ASSERT_NE(p.current_action, running);
    EXPECT_EQ(p.current_action->kind, 61);
    EXPECT_EQ(p.current_action->priority, 900);
    EXPECT_FALSE(p.current_action->is_done()) << "the old action's own writes went to itself";
    EXPECT_EQ(current_probe(p)->updates, 0);
    EXPECT_EQ(running->after_offer, 12345);
    // The replacement runs on the next tick like any other action.
    p.run_current_action();
    EXPECT_EQ(current_probe(p)->updates, 1);
  }
}

TEST(ActionSlot, NullBuildersGiveAStandOfNoEffectThatFinishesAtOnce) {
  // Makes the test independent of any table installed earlier in the same process.
  install_actions_seam(nullptr);
  PERSON p;
  open_window_on_stand(p);
  p.run_current_action();
  EXPECT_TRUE(p.current_action->is_done());
  EXPECT_EQ(p.current_action->kind, STAND_ACTION_KIND);
}
