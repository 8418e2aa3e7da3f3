// The once-a-match lists of the commentary: the groups said once, and the topics still to come
// (the general ones for the whole match, the stage ones for the current stage of it).
#pragma once
#include <cstdint>

constexpr int32_t SAID_GROUP_COUNT = 200;
constexpr int32_t TOPIC_TABLE_SIZE = 107;
constexpr int32_t NO_TOPIC = -1;

struct COMMENTARY_TOPICS {
  int32_t said_groups[SAID_GROUP_COUNT] = {};
  int32_t general_topics[TOPIC_TABLE_SIZE] = {};
  int32_t stage_topics[TOPIC_TABLE_SIZE] = {};

  COMMENTARY_TOPICS();
  // The general topics 44..63, the stage topics 64..95, nothing said yet.
  void reset();
  void refill_stage_topics();
  // False when the list is full.
  bool remember_said_group(int32_t group);
  bool group_not_yet_said(int32_t group) const;
  // True unless the topic lies in the table's range and was used.
  bool general_topic_available(int32_t topic) const;
  bool stage_topic_available(int32_t topic) const;
  void drop_general_topic(int32_t topic);
  void drop_stage_topic(int32_t topic);
};

extern COMMENTARY_TOPICS commentary_topics;
