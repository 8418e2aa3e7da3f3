// A fixture for tests of play round the ball: both match teams over the fake clip table, the
// recording actions, a new ball and the recording ball services with their match seam; all put
// back afterwards.
#pragma once
#include <gtest/gtest.h>

#include "ball_services_recorder.h"

class BALL_PLAY_FIXTURE : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  BALL_SERVICE_CALLS* calls = nullptr;
};
