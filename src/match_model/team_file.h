#pragma once

// Copies each default team file into the user's team folder at start-up.
void copy_default_teams();
