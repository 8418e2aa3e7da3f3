// The action lab's world: people with actions and clips stepped in the match's tick order, with
// stand-ins for what the match flow would answer (frame time, clock, lead-ready), a report of clip
// starts and ends and motion flag changes, and the checks that fail a run. People are the lab's own
// or the match model's team players, whose scenarios play the match flow's part themselves.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "match_model/player.h"

struct LAB_WORLD {
  float dt = 1.0f / 60.0f;
  float time = 0.0f;
  float half_length = 2400.0f;
  int32_t first_half = 1;
  bool verbose = true;
  bool failed = false;
  int watchdog_ticks = 30;
  std::vector<PERSON*> people;
  uint8_t lead_ready[2] = {};

  // A person standing at the point facing the heading: ratings of a middling player, speeds from
  // the gait table, his own pose.
  PERSON& add_person(const VECTOR_3D& at, float heading, int32_t team = 0);
  // A team player of the match model, stepped with the others from now on.
  void add_team_player(PLAYER& player);
  void clear();
  // Step 1 is the scenario's: offers before the tick. Then windows close, actions run, people animate,
  // finished actions give way to the stand.
  void tick();
  void expect(bool ok, const char* what, ...);
  void note(const char* format, ...);
  // Where everybody ended: position, heading, speed, clip and motion flags.
  void summary() const;

 private:
  struct WATCH {
    int32_t anim = -1;
    float time = 0.0f;
    uint32_t motion = 0;
    int stuck = 0;
  };
  std::vector<WATCH> watches;
  std::vector<std::unique_ptr<PERSON>> own_people;
  void watch(PERSON& p);
  void report(size_t i);
};

extern LAB_WORLD lab;

// The match flow's answers while the lab runs, and the unbuilt-action handler that keeps the first
// report.
void install_lab_stand_ins();
// After a step that offered an unbuilt action: says which and exits with 3.
void stop_after_unbuilt_action();
