// The audio pages: the percentages, the in-game layout of the parts switched on, the tests that
// follow their sliders and stop with their switch, and what each way out commits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/sound_library.h"
#include "front_end/audio_config.h"
#include "front_end/front_end_shell.h"
#include "front_end/game_settings.h"
#include "front_end/icon_sets.h"
#include "front_end/in_game_menu.h"
#include "front_end/in_game_menu/audio_page.h"
#include "front_end/in_game_overlays.h"
#include "match_flow/audio_seam.h"
#include "menu/font_text.h"
#include "menu/screen_runner.h"
#include "platform/clock.h"
#include "platform/headless/headless_audio.h"
#include "sample_data/wav_writer.h"
#include "menu/menu_fixtures.h"
#include "shell_fixture.h"

namespace {

int applied[3] = {};  // commentary, crowd, effects
// Only the three volume hooks are set; the other members stay zero. Each hook just counts, so a
// test can tell which parts were told to apply their volume. The order of the counters, with the
// crowd before the effects, differs from the kinds used by the page, where 1 is the effects and 2
// the crowd.
const MATCH_AUDIO_SEAM applying_audio = [] {
  MATCH_AUDIO_SEAM seam{};
  seam.commentary_apply_volume = [] { ++applied[0]; };
  seam.crowd_apply_volume_setting = [] { ++applied[1]; };
  seam.sfx_apply_volume_setting = [] { ++applied[2]; };
  return seam;
}();

// Writes a sawtooth that repeats every 50 samples and climbs from -10000 to 9600 in steps of 400,
// which stays within 16 bits.
void write_test_sample(const char* path, int32_t samples) {
  std::vector<int16_t> pcm(static_cast<size_t>(samples));
  for (int32_t i = 0; i < samples; ++i) pcm[static_cast<size_t>(i)] = static_cast<int16_t>((i % 50) * 400 - 10000);
  menu_test::write_game_file(path, wav_pcm16_mono_bytes(pcm));
}

class AudioPages : public SHELL_FIXTURE {
 protected:
  void SetUp() override {
    SHELL_FIXTURE::SetUp();
    // The tests look at playing voices, so the headless audio must report a device before
    // init_sound runs.
    platform::headless_audio::set_no_sound_device(false);
    ASSERT_EQ(init_sound(), 0);
    for (const char* path : {"front_end\\sfx\\commtest.wav", "front_end\\sfx\\fr_commtest.wav", "front_end\\sfx\\sfxtest.wav",
                             "front_end\\sfx\\crowd.wav"}) {
      write_test_sample(path, 4410);
    }
    for (int32_t set : {SET_COMMON, SET_COMMON_RED}) write_icon_set_as_drawn(set);
    in_game_menu_reset();
    in_game_overlays_reset();
    for (int a : {0, 1, 2}) applied[a] = 0;
    install_audio_seam(&applying_audio);
    set_default_audio_settings(game_settings);
    game_settings.music_on = 0;
    // Copied last, after the music is switched off, so the edit copy and the committed settings
    // start equal and a later difference comes from the page.
    settings_edit = game_settings;
  }
  void TearDown() override {
    audio_pages_reset();
    igm_audio_reset();
    install_audio_seam(nullptr);
    in_game_menu_reset();
    in_game_overlays_reset();
    SHELL_FIXTURE::TearDown();
  }
  // Follows the view to the sample slot and on to the voice, so it returns the volume the buffer
  // really has and not the page's own number. Call it only while the test of that kind is playing:
  // test_voice is used as an index and must not be negative.
  static int32_t voice_volume(int32_t kind) {
    const AUDIO_PAGE_VIEW view = audio_page_view();
    const platform::SOUND_BUFFER* buffer = sample_slot(view.test_sample[kind]).voices[view.test_voice[kind]];
    int32_t volume = 0;
    const_cast<platform::SOUND_BUFFER*>(buffer)->get_volume(&volume);
    return volume;
  }
};

}  // namespace

TEST(AudioPercent, TheVolumeShowsAsAWholePercentOf127) {
  // The percentage is rounded to the nearest whole number: 114 * 100 / 127 is 89.8 and shows as
  // 90%, where cutting it off would give 89%.
  const struct {
    int32_t volume;
    const char* text;
  } cases[] = {{114, "90%"}, {63, "50%"}, {127, "100%"}, {1, "1%"}};
  for (const auto& c : cases) {
    char text[16];
    audio_percent_text(c.volume, text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.volume;
  }
}

TEST_F(AudioPages, InGameWithEffectsOffOnlyCommentaryAndCrowdTakeTheFirstTwoRows) {
  // Only the edit copy is changed, so the layout has to come from settings_edit and not from
  // game_settings.
  settings_edit.sfx_on = 0;
  igm_audio_open();
  const AUDIO_IN_GAME_VIEW page = igm_audio_view();
  ASSERT_TRUE(page.open);
  EXPECT_STREQ(page.title, "Audio Configuration");
  EXPECT_TRUE(page.done_focused);
  const PANEL_BOX& panel = panel_box(page.panel);
  EXPECT_EQ(panel.top, 50);
  EXPECT_EQ(panel.left, 15);
  EXPECT_EQ(panel.width, 610);
  EXPECT_EQ(panel.height, 390);
  const AUDIO_PAGE_VIEW view = audio_page_view();
  ASSERT_EQ(view.sliders, 2);
  // text_height measures in the selected font, so the page's font is chosen first; the labels are
  // centred on their rows with half this height.
  select_font(front_end_font(1));
  const int32_t h = text_height("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  // With the effects left out, the crowd, kind 2, moves up to the second row, 70 below the first:
  // its slider is at 230.
  const int32_t kinds[2] = {0, 2};
  for (int32_t row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(view.slider_kind[row], kinds[row]);
    EXPECT_EQ(view.slider_x[row], 315);
    EXPECT_EQ(view.slider_y[row], 160 + 70 * row);
    EXPECT_EQ(view.percent_x[row], 410);
    EXPECT_EQ(view.percent_y[row], 150 + 70 * row);
    EXPECT_EQ(view.button_x[row], 460);
    EXPECT_EQ(view.button_y[row], 159 + 70 * row);
    EXPECT_EQ(view.label_x[row], 475);
    EXPECT_EQ(view.label_y[row], 162 - h / 2 + 70 * row);
  }
  // The default commentary volume of 108 gives 85.04, shown as 85%; the crowd's 114 gives 90%.
  EXPECT_STREQ(view.percent[0], "85%");
  EXPECT_STREQ(view.percent[1], "90%");
  EXPECT_EQ(view.switches, 0);
  // A test of a part switched off does nothing.
  audio_test(1);
  EXPECT_FALSE(audio_page_view().playing[1]);
}

TEST_F(AudioPages, APlayingCrowdTestFollowsItsSliderAndStopsWhenTheCrowdIsSwitchedOff) {
  // The front end's screens come after the main menu, which loaded the common sets.
  load_main_menu_icons();
  audio_config_open(&audio_config_screen);
  AUDIO_PAGE_VIEW view = audio_page_view();
  ASSERT_EQ(view.sliders, 3);
  EXPECT_EQ(view.switches, 4);
  EXPECT_STREQ(view.switch_text[0], "Off");
  EXPECT_STREQ(view.switch_text[3], "On");
  audio_test(2);
  view = audio_page_view();
  ASSERT_TRUE(view.playing[2]);
  ASSERT_GE(view.test_voice[2], 0);
  EXPECT_TRUE(is_sample_playing(view.test_sample[2]));
  EXPECT_EQ(voice_volume(2), sound_volume_table(114));
  audio_config_frame(&audio_config_screen);
  EXPECT_EQ(audio_page_view().button_frame[2], 1);

  for (int32_t volume : {40, 127, 1}) {
    *audio_slider_value(2) = volume;
    // The slider's value alone changes nothing that is heard; the page's frame carries it to the
    // playing buffer.
    audio_config_frame(&audio_config_screen);
    EXPECT_EQ(voice_volume(2), sound_volume_table(volume)) << volume;
    // None of the three volumes is 114, so this demands that the buffer has left its starting
    // level.
    EXPECT_EQ(voice_volume(2) == sound_volume_table(114), volume == 114);
  }
  // The commentary's slider moving leaves the crowd test where it is.
  *audio_slider_value(0) = 20;
  audio_config_frame(&audio_config_screen);
  EXPECT_EQ(voice_volume(2), sound_volume_table(1));

  audio_toggle(3);
  view = audio_page_view();
  EXPECT_FALSE(view.playing[2]);
  EXPECT_STREQ(view.switch_text[3], "Off");
  EXPECT_FALSE(is_sample_playing(view.test_sample[2]));
  EXPECT_EQ(view.button_frame[2], 0);
  EXPECT_EQ(settings_edit.crowd_on, 0);
  // With the crowd switched off, the test cannot be started again.
  audio_test(2);
  EXPECT_FALSE(audio_page_view().playing[2]);
  audio_config_close(&audio_config_screen);
}

TEST_F(AudioPages, InGameEscapeKeepsTheLiveVolumesAndTheMovedSliderDoneCommitsOnlyTheVolumes) {
  igm_audio_open();
  *audio_slider_value(0) = 120;
  igm_audio_frame();
  ASSERT_NE(escape_callback, nullptr);
  // Escape arrives as a pending cancel. The callback puts menu_result back to 0, so the cancel
  // closes the audio page and is not left for the match screen.
  menu_result = MENU_RESULT_CANCEL;
  escape_callback(&match_screen);
  EXPECT_EQ(menu_result, 0);
  EXPECT_FALSE(igm_audio_view().open);
  EXPECT_EQ(game_settings.commentary_volume, 108);
  EXPECT_EQ(settings_edit.commentary_volume, 120);
  // Nothing was committed, so no part is told to apply a volume.
  EXPECT_EQ(applied[0] + applied[1] + applied[2], 0);

  // Opened again, the slider stands where it was left.
  igm_audio_open();
  EXPECT_EQ(*audio_slider_value(0), 120);
  EXPECT_STREQ(audio_page_view().percent[0], "94%");
  // Changed in the edit copy only, to show that Done copies the volumes and not the whole
  // structure: music and fatigue stay 0 in game_settings.
  settings_edit.music_on = 1;
  settings_edit.fatigue = 1;
  igm_audio_done();
  EXPECT_FALSE(igm_audio_view().open);
  EXPECT_EQ(game_settings.commentary_volume, 120);
  EXPECT_EQ(game_settings.music_on, 0);
  EXPECT_EQ(game_settings.fatigue, 0);
  // Done applies the volume of the three parts once each, though only the commentary's slider
  // moved.
  EXPECT_EQ(applied[0], 1);
  EXPECT_EQ(applied[1], 1);
  EXPECT_EQ(applied[2], 1);
  // The samples are freed.
  EXPECT_EQ(audio_page_view().test_sample[0], -1);
}

TEST_F(AudioPages, TheFrontEndScreenCommitsTheWholeEditCopyHoweverItIsLeft) {
  const std::filesystem::path backdrop = std::filesystem::path("front_end") / "gfx" / "backdrops";
  std::filesystem::copy_file(backdrop / "coin_toss.tga", backdrop / "Audio_Config.tga");
  platform::headless_clock::set_present_step(16);
  load_main_menu_icons();
  prepare_audio_config_screen();
  // Static, because a lambda without captures can still reach it; the assignment below restarts
  // the count if the test is repeated in one process.
  static int32_t frames = 0;
  frames = 0;
  run_watched(&audio_config_screen, [] {
    if (++frames == 2) {
      *audio_slider_value(1) = 60;
      audio_toggle(0);
    }
    // Leaving by cancel still commits the slider and the music switch here, unlike Escape in the
    // in-game page.
    if (frames == 4) menu_result = MENU_RESULT_CANCEL;
  });
  EXPECT_EQ(game_settings.sfx_volume, 60);
  EXPECT_EQ(game_settings.music_on, 1);
  EXPECT_EQ(audio_page_view().test_sample[1], -1);
  EXPECT_EQ(escape_callback, nullptr);
  // The committed switch turned the music on, so it is stopped before the next test.
  stop_menu_music();
}

TEST_F(AudioPages, AMissingTestSampleStopsTheProgramNamingIt) {
  // SetUp wrote the four samples, so the file removed here is the only one the message can name.
  std::filesystem::remove(std::filesystem::path("front_end") / "sfx" / "crowd.wav");
  EXPECT_EXIT(audio_load_test_samples(), testing::ExitedWithCode(1), "crowd.wav");
}
