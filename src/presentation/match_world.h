// The match's 3D world: the stadium of the chosen venue by day or night, the sky, the pitch and its
// markings, the advert boards, the goal posts and corner flags, the floodlight beams and the ball.
// Loaded at match start for the renderer in use, drawn every frame by the world frame
// (world_frame.h), released at match end. Every piece is a model instance; a piece a venue does not
// need is never built and is released harmlessly.
#pragma once
#include <cstdint>
#include <string>

#include "match_model/vector_maths.h"
#include "presentation/model_instance.h"
#include "presentation/render_list.h"

// What the venue is loaded for, from the match's options.
struct VENUE_SETTINGS {
  int32_t venue = 21;         // 0-22
  int32_t kickoff_hour = 0;   // 0-18; above 13 the venue is lit for night
  int32_t weather = 0;        // 0 fine, 1-3 drizzle, rain, storm
  int32_t detail_level = 1;   // 0-3, 3 the most detailed
  int32_t game_mode = 4;      // 1-10
};

constexpr int32_t CORNER_FLAG_COUNT = 4;
constexpr int32_t NIGHT_FROM_HOUR = 14;

struct MATCH_WORLD {
  MODEL_INSTANCE pitch;
  MODEL_INSTANCE stadium;
  MODEL_INSTANCE extra_1;  // also the rails
  MODEL_INSTANCE extra_2;
  MODEL_INSTANCE extra_3;
  MODEL_INSTANCE pitch_markings;  // hardware
  MODEL_INSTANCE sky;
  MODEL_INSTANCE goal_1;  // hardware: whole goals
  MODEL_INSTANCE goal_2;
  MODEL_INSTANCE upright_1;  // software: the posts in pieces
  MODEL_INSTANCE upright_2;
  MODEL_INSTANCE upright_3;
  MODEL_INSTANCE upright_4;
  MODEL_INSTANCE crossbar_1;
  MODEL_INSTANCE crossbar_2;
  MODEL_INSTANCE flags[CORNER_FLAG_COUNT];
  // A corner flag's cloth from the foot of its pole, centimetres.
  VECTOR_3D flag_cloth[4];
  MODEL_INSTANCE adverts;
  MODEL_INSTANCE beams;  // hardware, night only
  MODEL_INSTANCE ball;
  MERGE_PACKET merge;         // software: the ball carrier and the ball as one packet
  MODEL_INSTANCE pitch_colour;  // software: the flat-coloured grass
  // What the venue was loaded for; the looks read the game mode and the detail level.
  VENUE_SETTINGS settings;
};

extern MATCH_WORLD match_world;

// The corner flags' feet on the pitch (metres), in the order the flags are built.
inline constexpr VECTOR_3D CORNER_FLAG_FEET[CORNER_FLAG_COUNT] = {
    {50.0f, 0.0f, 34.5f}, {50.0f, 0.0f, -34.5f}, {-50.0f, 0.0f, 34.5f}, {-50.0f, 0.0f, -34.5f}};

bool is_night_venue(const VENUE_SETTINGS& settings);
// F: the venue's own folder for the time of day ("game/data/stadia/Stad_Twickenham/low/day/"). A
// venue outside 0-22 is fatal, naming it.
std::string venue_texture_folder(const VENUE_SETTINGS& settings);
// S: the sundries' texture folder: night, rain (weather 1-3 by day) or day.
const char* sundries_texture_folder(const VENUE_SETTINGS& settings);
// The ball's texture folder: the World Cup ball in game modes 5 and 6, else the venue's.
std::string ball_texture_folder(int32_t game_mode, int32_t venue, int32_t dirty);
// The advert boards' folder index (0-19) by game mode and venue.
int32_t advert_folder_index(int32_t game_mode, int32_t venue);

// Match start, by renderer; the settings are kept in match_world.settings. empty_stadium (training)
// loads the stands without the crowd.
void load_venue(const VENUE_SETTINGS& settings, int32_t empty_stadium);
void load_venue_sw(const VENUE_SETTINGS& settings, int32_t empty_stadium);
void load_posts_and_flags(const char* sundries_folder);
void load_adverts(const VENUE_SETTINGS& settings, const char* venue_folder);
void load_ball_model(const VENUE_SETTINGS& settings, int32_t dirty);
// Software: the merge packet, big enough for the largest level-0 body of any body set and the ball,
// so that a substitute bigger than every starter still fits. After the appearances are built.
void alloc_sw_merge_buffers();
// Match end, by renderer; the static sorted packets are cleared last.
void free_venue();
void free_venue_sw();

// The ball's vertex of largest length into out; out is left alone when none has a positive length.
void find_farthest_vertex(VECTOR_3D& out);

// The render list's page table, at match start and end and around the in-game menu.
void reset_texture_pages();
void release_texture_pages();
void suspend_texture_pages();
void resume_texture_pages();
