// The stadium's textures: turf with mowing stripes, chalk, skies by weather and time of day,
// posts and corner flags, seating and crowds in each venue's colours, the venue extras, the
// advert boards of each competition and venue, and the balls.
#pragma once
#include <cstdint>
#include <string>

#include "engine/tga_file.h"

enum class STADIUM_LIGHT : int32_t { day, rain, night };

// The turf of one pitch cell (two mown stripes across), clean or churned.
TGA_PICTURE stadium_pitch_texture(uint32_t seed, STADIUM_LIGHT light, bool dirty);
// One quarter of the pitch for the software renderer, from the corner where the dead-ball line
// meets the touch-in-goal line to the centre spot, with its markings.
TGA_PICTURE stadium_pitch_quarter_texture(uint32_t seed, STADIUM_LIGHT light);
TGA_PICTURE stadium_lines_texture(uint32_t seed);
// Row 0 is the horizon, the last row the top of the dome.
TGA_PICTURE stadium_sky_texture(uint32_t seed, STADIUM_LIGHT light);
// Row 0 is the foot of a post: its padding, then white.
TGA_PICTURE stadium_posts_texture(uint32_t seed);
TGA_PICTURE stadium_flag_texture(uint32_t seed);

// Seats, crowd and the venue's own extras, by venue index; night darkens them.
TGA_PICTURE stadium_stand_texture(int32_t venue, bool night, uint32_t seed);
TGA_PICTURE stadium_crowd_texture(int32_t venue, bool night, uint32_t seed);
TGA_PICTURE stadium_rail_texture(uint32_t seed);
TGA_PICTURE stadium_extra_texture(const std::string& texture_name, bool night, uint32_t seed);

// Eight boards, one above the other in equal bands, for an advert folder ("Friendly/Paris/").
constexpr int32_t ADVERT_BOARDS = 8;
TGA_PICTURE stadium_adverts_texture(const std::string& advert_folder, uint32_t seed);
// The invented sponsors of an advert folder, for the boards and for checks.
const char* const* stadium_sponsors(const std::string& advert_folder);

// A ball folder ("england/", "world cup/"): leather panels with seams along the ball.
TGA_PICTURE stadium_ball_texture(const std::string& ball_folder, bool dirty, uint32_t seed);
