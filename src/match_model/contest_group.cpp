#include "match_model/contest_group.h"

void CONTEST_GROUP::reset_and_detach() {
  lead_player = nullptr;
  next_lead_player = nullptr;
}
