// The coin toss run over the paused match when one is asked for. Nothing in the game asks yet.
#pragma once

void igm_request_coin_toss();
bool igm_is_coin_toss_requested();
bool igm_is_coin_toss_running();
// Clears the request; runs the toss of the match's two teams over the frozen match, then resumes
// the match, the crowd and the effects. Nothing while a toss already runs.
void igm_run_coin_toss();

void in_game_coin_toss_reset();
