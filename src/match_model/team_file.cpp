#include "match_model/team_file.h"

void copy_default_teams()
{
}
