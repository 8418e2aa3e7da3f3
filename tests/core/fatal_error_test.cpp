/*
 * Checks the functions that show an error box and end the process with code 1. Since they don't
 * return, each call runs in the child process of EXPECT_EXIT. There watch_box stores the expected
 * text and registers an exit step that prints its verdict on stderr, which the parent matches. The
 * message table tests at the end call fatal_error_message directly, as it returns.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/fatal_error.h"
#include "death_test_support.h"

using death_test_support::watch_box;
using testing::ExitedWithCode;

TEST(FatalError, SubCodeAndStepTextFollowTheMessage) {
  EXPECT_EXIT(
      {
        watch_box("Can't create DirectSound buffer\nSub code: 0X8878000A\n\nload_sample");
        fatal_error_sub(216, 0x8878000Au, "load_sample", 0);
      },
      ExitedWithCode(1), "box text matches");
}

// With a null step the blank line before it goes too, and the text ends right after the sub code's
// line break.
TEST(FatalError, SubCodeWithoutStepText) {
  EXPECT_EXIT(
      {
        watch_box("Can't blit\nSub code: 0XFF\n");
        fatal_error_sub(224, 0xFFu, nullptr, 0);
      },
      ExitedWithCode(1), "box text matches");
}

// Kind 2 appends the code, without a 0x prefix, and a line break.
TEST(FatalError, FreeTextWithCodeInLowerCaseHex) {
  EXPECT_EXIT(
      {
        watch_box("Can't blit - code = 887601c2\n");
        fatal_error_text("Can't blit", 0x887601C2u, 2, __FILE__, __LINE__);
      },
      ExitedWithCode(1), "box text matches");
}

TEST(FatalError, FreeTextOfOtherKindsAddsNothing) {
  EXPECT_EXIT(
      {
        watch_box("Something went wrong");
        fatal_error_text("Something went wrong", 5, 0, __FILE__, __LINE__);
      },
      ExitedWithCode(1), "box text matches");
}

TEST(FatalError, CodeWithoutRowShowsUnspecifiedError) {
  EXPECT_EXIT(
      {
        watch_box("unspecified error\n");
        fatal_error(1999);
      },
      ExitedWithCode(1), "box text matches");
}

// The process still ends with code 1, but report_box finds no box, so the text given to watch_box
// plays no part.
TEST(FatalError, CodeZeroEndsWithoutBox) {
  EXPECT_EXIT(
      {
        watch_box("");
        fatal_error(0);
      },
      ExitedWithCode(1), "no box shown");
}

TEST(FatalError, BoxIsPrintedAsTitleAndText) {
  EXPECT_EXIT(fatal_error(208), ExitedWithCode(1), "Error: too many icons\\.");
}

// Writes to stderr because that is the only output EXPECT_EXIT matches.
void count_hook_call() { fprintf(stderr, "exit hook ran\n"); }

TEST(FatalError, ExitHookRunsBeforeTheBoxOfSubAndTextReports) {
  EXPECT_EXIT(
      {
        fatal_exit_hook_set(count_hook_call);
        fatal_error_sub(0, 1, nullptr, 0);
      },
      ExitedWithCode(1), "exit hook ran");
  // The pattern fixes the order, hook first and box after, and lets other output stand between
  // them. The hook is set in the child, so it doesn't carry over to other tests.
  EXPECT_EXIT(
      {
        fatal_exit_hook_set(count_hook_call);
        fatal_error_text("x", 0, 0, __FILE__, __LINE__);
      },
      ExitedWithCode(1), "exit hook ran\n(.|\n)*Error: x");
}

TEST(FatalError, MessageTableKeepsItsTexts) {
  struct ROW {
    int32_t code;
    const char* text;
  };
  const ROW rows[] = {
      {195, "insufficient free memory\n"},     {200, "Error freeing memory\n"},
      {206, "font not installed matey boy!\n"}, {236, "FK_REALLOC error.\n"},
      {202, "Can't load file\n"},              {233, "unspecified error\n"},
      {-1, "unspecified error\n"},             {-7, "unspecified error\n"},
  };
  for (const ROW& row : rows) EXPECT_STREQ(fatal_error_message(row.code), row.text) << row.code;
}

TEST(FatalError, EveryMessageEndsWithALineBreak) {
  // The range takes in negative codes and codes without a row, such as 1999, which must get a
  // usable text as well.
  for (int32_t code = -2; code < 2100; ++code) {
    const char* text = fatal_error_message(code);
    // Must stop the test on an empty text, since length minus one would wrap around and index far
    // outside it.
    ASSERT_GT(std::strlen(text), 0u);
    EXPECT_EQ(text[std::strlen(text) - 1], '\n') << code;
  }
}
