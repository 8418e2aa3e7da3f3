// The presentation's answers to the match model's questions about the view: which way the camera
// looks and whether a box can be seen. install_presentation_services puts them into the match
// model's presentation seam, keeping every other entry as it is.
#pragma once

struct VECTOR_3D;

void install_presentation_services();

// From the engine camera's eye to its target, in pitch axes and metres.
void get_camera_view_vector(VECTOR_3D& out);
// Eight corners in engine units: false only when all lie outside one and the same clip plane.
bool is_box_visible(const VECTOR_3D corners[8]);
