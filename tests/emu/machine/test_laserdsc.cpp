// The laserdisc core: the player table and the PR-8210's update, the field
// timer moving the track within its bounds, the configuration read and
// replaced, saved state and the start-up errors.
#include "emu/machine/laserdsc.h"

#include "chipmachine.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const laserdisc_config pr8210_disc = { LASERDISC_TYPE_PIONEER_PR8210, "screen", 1, 0.125f, -0.25f, 1.5f, 0.0f };
const laserdisc_config unknown_player = { 7, "screen", 0, 0, 0, 0, 0 };
const laserdisc_config lost_screen = { LASERDISC_TYPE_PIONEER_PR8210, "nowhere", 0, 0, 0, 0, 0 };

// The player comes before the screen it waits for.
#define DISC_CONFIG(name, config) \
	MCONFIG_START(name) \
		MCONFIG_DEVICE_ADD("laserdisc", LASERDISC, 0) \
		MCONFIG_DEVICE_CONFIG(config) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32) \
		MCONFIG_SCREEN_SIZE(320, 240) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239) \
		MCONFIG_SCREEN_REFRESH_RATE(60) \
	MCONFIG_END
DISC_CONFIG(disc_config, pr8210_disc)
DISC_CONFIG(unknown_config, unknown_player)
DISC_CONFIG(lost_config, lost_screen)

// A machine with its screens, for the player's fields.
struct disc_machine : chip_machine
{
	explicit disc_machine(const machine_config_token *config) : chip_machine(config, nullptr, true) {}
};

// A field of the 60 Hz screen.
attotime fields(uint32_t n)
{
	return attotime_multiply(attotime_make(0, ATTOSECONDS_PER_SECOND / 120), n);
}

TEST(laserdisc, PlayerTableAndThePr8210Update)
{
	const laserdisc_player_interface *pr8210 = laserdisc_find_player(LASERDISC_TYPE_PIONEER_PR8210);
	ASSERT_NE(pr8210, nullptr);
	EXPECT_STREQ(pr8210->name, "Pioneer PR-8210");
	EXPECT_EQ(pr8210->update, &pr8210_update);
	const laserdisc_player_interface *simutrek = laserdisc_find_player(LASERDISC_TYPE_SIMUTREK_SPECIAL);
	ASSERT_NE(simutrek, nullptr);
	EXPECT_NE(simutrek->update, &pr8210_update);
	EXPECT_EQ(laserdisc_find_player(7), nullptr);

	disc_machine m(disc_config);
	running_device *ld = m.device("laserdisc");
	const vbi_metadata vbi{};
	// port 1 byte -> the answers for fields 0 and 1
	const struct { uint8_t port1; std::vector<int32_t> moves; } cases[] = {
		{ 0x00, { 0, 1 } }, { 0xef, { 0, 1 } }, { 0x10, { 0, 0 } }, { 0xff, { 0, 0 } },
	};
	for (const auto &c : cases)
	{
		pr8210_port1_w(ld, 0, c.port1);
		for (const laserdisc_player_interface *player : { pr8210, simutrek })
			EXPECT_EQ((std::vector<int32_t>{ player->update(ld, &vbi, 0, m.now()), player->update(ld, &vbi, 1, m.now()) }),
			          c.moves)
			    << player->name << " port 1 = " << int(c.port1);
	}
}

TEST(laserdisc, FieldsMoveTheTrackWithinTheDisc)
{
	disc_machine m(disc_config);
	running_device *ld = m.device("laserdisc");
	EXPECT_TRUE(device_is_laserdisc(ld));
	EXPECT_FALSE(device_is_laserdisc(m.device("screen")));
	EXPECT_EQ(laserdisc_get_track(ld), 1);
	EXPECT_EQ(laserdisc_get_field(ld), 0);
	// one track a frame, after its second field (the runs end between fields)
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 240));
	EXPECT_EQ(laserdisc_get_track(ld), 1);
	m.run_for(fields(19));
	EXPECT_EQ(laserdisc_get_track(ld), 1 + 9);
	EXPECT_EQ(laserdisc_get_field(ld), 1);
	m.run_for(fields(1));
	EXPECT_EQ(laserdisc_get_track(ld), 1 + 10);
	EXPECT_EQ(laserdisc_get_field(ld), 0);
	// held while port 1 bit 4 is set; the fields still alternate
	pr8210_port1_w(ld, 0, 0x10);
	m.run_for(fields(41));
	EXPECT_EQ(laserdisc_get_track(ld), 11);
	EXPECT_EQ(laserdisc_get_field(ld), 1);
	pr8210_port1_w(ld, 0, 0x00);
	// saved state brings the track, the field and the port back
	m.save();
	m.run_for(fields(100));
	EXPECT_EQ(laserdisc_get_track(ld), 11 + 50);
	pr8210_port1_w(ld, 0, 0x10);
	m.load();
	EXPECT_EQ(laserdisc_get_track(ld), 11);
	EXPECT_EQ(laserdisc_get_field(ld), 1);
	m.run_for(fields(1));
	EXPECT_EQ(laserdisc_get_track(ld), 12);
	// the last track is the disc's track count - 1, and the player stays there
	m.run_for(fields(2 * LASERDISC_TRACKS));
	EXPECT_EQ(laserdisc_get_track(ld), LASERDISC_TRACKS - 1);
}

TEST(laserdisc, ConfigurationIsReadAndReplaced)
{
	disc_machine m(disc_config);
	running_device *ld = m.device("laserdisc");
	laserdisc_config config;
	laserdisc_get_config(ld, &config);
	EXPECT_EQ(config.overlay, 1);
	EXPECT_EQ(std::vector<float>({ config.overposx, config.overposy, config.overscalex, config.overscaley }),
	          std::vector<float>({ 0.125f, -0.25f, 1.5f, 0.0f }));
	config.overposx = 0.5f;
	config.overscaley = 0.75f;
	config.type = LASERDISC_TYPE_SIMUTREK_SPECIAL;   // fixed at start
	laserdisc_set_config(ld, &config);
	laserdisc_config now;
	laserdisc_get_config(ld, &now);
	EXPECT_EQ(now.overposx, 0.5f);
	EXPECT_EQ(now.overscaley, 0.75f);
	EXPECT_EQ(now.type, LASERDISC_TYPE_PIONEER_PR8210);
	EXPECT_STREQ(now.screen, "screen");
	// the driver's configuration is left as it was
	EXPECT_EQ(pr8210_disc.overposx, 0.125f);
}

TEST(laserdisc, StartRefusesAnUnknownPlayerOrScreen)
{
	expect_fatal([] { disc_machine m(unknown_config); }, "laserdisc 'laserdisc': unknown player type 7\n");
	expect_fatal([] { disc_machine m(lost_config); }, "laserdisc 'laserdisc': no screen 'nowhere'\n");
}

} // anonymous namespace
