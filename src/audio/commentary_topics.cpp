/*
 * Keeps the said groups and the remaining topics in fixed tables that are scanned linearly. A said
 * group takes the first free entry, while a used topic is overwritten with NO_TOPIC where it
 * stands, so the tables are never compacted. reset() starts all three lists afresh;
 * refill_stage_topics() renews the stage list alone.
 */
#include "audio/commentary_topics.h"

COMMENTARY_TOPICS commentary_topics;

namespace {

constexpr int32_t FIRST_GENERAL_TOPIC = 44;
constexpr int32_t LAST_GENERAL_TOPIC = 63;
constexpr int32_t FIRST_STAGE_TOPIC = 64;
constexpr int32_t LAST_STAGE_TOPIC = 95;

void fill(int32_t (&table)[TOPIC_TABLE_SIZE], int32_t first, int32_t last) {
  // For 44 to 63 the first 20 entries get the topics and the other 87 get NO_TOPIC.
  for (int32_t i = 0; i < TOPIC_TABLE_SIZE; ++i) table[i] = first + i <= last ? first + i : NO_TOPIC;
}

bool listed(const int32_t (&table)[TOPIC_TABLE_SIZE], int32_t topic) {
  for (int32_t entry : table) {
    if (entry == topic) return true;
  }
  return false;
}

void drop(int32_t (&table)[TOPIC_TABLE_SIZE], int32_t topic) {
  for (int32_t& entry : table) {
    if (entry == topic) entry = NO_TOPIC;
  }
}

}  // namespace

COMMENTARY_TOPICS::COMMENTARY_TOPICS() { reset(); }

void COMMENTARY_TOPICS::reset() {
  for (int32_t& group : said_groups) group = 0;
  fill(general_topics, FIRST_GENERAL_TOPIC, LAST_GENERAL_TOPIC);
  fill(stage_topics, FIRST_STAGE_TOPIC, LAST_STAGE_TOPIC);
}

void COMMENTARY_TOPICS::refill_stage_topics() { fill(stage_topics, FIRST_STAGE_TOPIC, LAST_STAGE_TOPIC); }

bool COMMENTARY_TOPICS::remember_said_group(int32_t group) {
  for (int32_t& entry : said_groups) {
    // Zero marks a free entry, so group 0 cannot be recorded. Duplicates are not looked for: a
    // group remembered twice takes two entries.
    if (entry == 0) {
      entry = group;
      return true;
    }
  }
  return false;
}

bool COMMENTARY_TOPICS::group_not_yet_said(int32_t group) const {
  for (int32_t entry : said_groups) {
    if (entry == group) return false;
  }
  return true;
}

bool COMMENTARY_TOPICS::general_topic_available(int32_t topic) const {
  return topic <= FIRST_GENERAL_TOPIC || topic > LAST_GENERAL_TOPIC || listed(general_topics, topic);
}

bool COMMENTARY_TOPICS::stage_topic_available(int32_t topic) const {
  return topic <= FIRST_STAGE_TOPIC || topic > LAST_STAGE_TOPIC || listed(stage_topics, topic);
}

void COMMENTARY_TOPICS::drop_general_topic(int32_t topic) { drop(general_topics, topic); }
void COMMENTARY_TOPICS::drop_stage_topic(int32_t topic) { drop(stage_topics, topic); }
