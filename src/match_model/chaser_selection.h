#pragma once

struct TEAM;

// A team's chaser selection, which also runs its defensive line. Only the binding to its team
// exists so far; the chasing work fills this in.
struct CHASER_SELECTION {
  TEAM* team = nullptr;

  void bind(TEAM* owner);
  // Forgets the chasers; none are chosen yet.
  void reset();
  // Puts the cover defender behind the line; nobody yet.
  void place_cover_defender();
};
