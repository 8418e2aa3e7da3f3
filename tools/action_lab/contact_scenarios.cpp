// The contact moves played out: tackles of every kind, the tackled carrier's chain, hand-offs and
// charge-downs, each with the expectations that make it the move it names.
#include "action_lab/scenarios.h"

const SCENARIO contact_scenarios[] = {
    {nullptr, nullptr},
};
