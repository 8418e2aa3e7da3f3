// The front end's outer calls made by the program entry: the intro movies, the whole front end and
// the closing picture. For now they only report themselves on the debug output.
#pragma once

// The publisher's movie (no skip), then the intro movie (Escape skips).
void play_intro_movies();
// Runs the menus and at most one match; returns when the user quits.
void front_end_main();
// The closing picture for at least the given time, then waits for Escape and fades out.
void show_demo_end_screen(float seconds);
