// The Sord M5 and the M5 with the PI5 and FD5 on a BIOS, a cartridge and an
// FD5 ROM of ours (pasmo): the frame interrupt through CTC channel 3 and
// the daisy chain, port 50 and the keyboard rows, a tape block loaded by
// our BIOS through port 50 from a "cas" file of ours, the FD5 reading a
// sector of our disk and passing it over the PI5, the PI5's status bits,
// and sysrun's status byte, last frame and WAV.
#include "floppytest.h"
#include "sordrom.h"
#include "systest.h"

#include "drux/drivers/sord.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<uint8_t> bytes;

bytes assembled(const std::string &source, size_t size)
{
	bytes b = sys_assemble(ASM_Z80, source);
	EXPECT_FALSE(b.empty());
	if (size != 0)
		b.resize(size, 0xff);
	return b;
}

std::string cart_file(bool fd5)
{
	const bytes b = assembled(sordrom::cart_source(fd5), 0);
	return std::string(b.begin(), b.end());
}

sys_setup sord_setup(bool tape = false, bool fd5 = false)
{
	sys_setup how;
	how.roms = { { "sordint.rom", assembled(sordrom::bios_source(tape), 0x2000) },
		         { "sordfd5.rom", assembled(sordrom::fd5_source(), 0x4000) } };
	how.media = { { "cart", "game.rom", cart_file(fd5) } };
	return how;
}

sord_state *state_of(sys_machine &m) { return static_cast<sord_state *>(m.get()->driver_data); }

TEST(Sord, RecordsAndTheFrameInterrupt)
{
	sys_expect_record("sordm5", "0", 0, { "Sord M5", "Sord", "sordint.rom", "1983" });
	sys_expect_record("srdm5fd5", "sordm5", 0x8, { "Sord M5 + PI5 + FD5", "sordfd5.rom" });
	sys_machine m("sordm5", sord_setup());
	EXPECT_EQ(m.cpu()->clock, 3579545u);
	// 25 frames counted by our routine behind the CTC's channel 3 vector
	ASSERT_TRUE(sys_run_to_status(m, sordrom::status_address, 2));
	const int frames = sys_peek(m, sordrom::frame_count);
	m.run_frames(10);
	EXPECT_EQ(sys_peek(m, sordrom::frame_count), frames + 10);
}

// Port 50: bit 0 the tape level (1 with no tape), bit 1 printer BUSY, bit
// 7 the Reset key; rows 30-36 active high, 37 the joysticks.
TEST(Sord, StatusPortKeyboardAndJoysticks)
{
	sys_machine m("sordm5", sord_setup());
	m.run_frames(2);
	const uint8_t idle = sys_in(m, 0x50);
	EXPECT_EQ(idle & 0x81, 0x01);
	m.press(ITEM_ID_ESC);
	m.press(ITEM_ID_A);
	m.press(ITEM_ID_SPACE);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x50) & 0x80, 0x80);
	EXPECT_EQ(sys_in(m, 0x33), 0x01);
	EXPECT_EQ(sys_in(m, 0x30), 0x40);
	EXPECT_EQ(sys_in(m, 0x31), 0x00);
	EXPECT_EQ(sys_in(m, 0x37), 0x00);
}

// Our BIOS reads a "D" block through port 50 before starting the cartridge.
TEST(Sord, BiosLoadsATapeBlockThroughPort50)
{
	std::string tape = "SORDM5";
	tape.resize(16, '\0');
	tape += std::string("D\x05HELLO\x00", 8);
	sys_setup how = sord_setup(true);
	how.media.push_back({ "cassette", "tape.cas", tape });
	sys_machine m("sordm5", how);
	ASSERT_TRUE(sys_run_to_status(m, sordrom::status_address, 3));
	EXPECT_EQ(sys_peek(m, sordrom::tape_type), 'D');
	EXPECT_EQ(sys_peek(m, sordrom::tape_length), 5);
	const std::vector<uint8_t> payload = sys_program_bytes(m, sordrom::tape_payload, sordrom::tape_payload + 4);
	EXPECT_EQ(std::string(payload.begin(), payload.end()), "HELLO");
}

// A tape whose first block is not D or H is refused and the start fails.
TEST(Sord, BadTapeFailsTheStart)
{
	temp_dir dir;
	sys_write_rom_set(dir, "sordm5", { { "sordint.rom", assembled(sordrom::bios_source(false), 0x2000) } });
	ASSERT_TRUE(dir.write("game.rom", cart_file(false)));
	for (const std::string &tape : { std::string("SORDM5\0\0\0\0\0\0\0\0\0\0X\x01\x00\x00", 20), std::string("sordm5") })
	{
		ASSERT_TRUE(dir.write("bad.cas", tape));
		int status = 0;
		const std::string out = sys_drux(
			dir.path(), "sordm5 -rompath . -cart game.rom -cass bad.cas -video none -nothrottle -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
	}
}

// The FD5 reads sector C1 of our disk and passes its first 16 bytes over
// the PI5; then reports 01, which the M5 sees as 04 on port C.
TEST(SordFd5, SectorOverThePi5)
{
	sys_setup how = sord_setup(false, true);
	how.media.push_back({ "flop1", "disk.dsk", dsk_image([](int s, int i) { return uint8_t(s * 16 + i * 3 + 1); }) });
	sys_machine m("srdm5fd5", how);
	ASSERT_TRUE(sys_run_to_status(m, sordrom::status_address, 3)) << m.log();
	const std::vector<uint8_t> got = sys_program_bytes(m, sordrom::pi5_bytes, sordrom::pi5_bytes + 15);
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(got[size_t(i)], uint8_t(i * 3 + 1)) << i;
	EXPECT_EQ(state_of(m)->fd5_status_out, 0x01);
	EXPECT_EQ(sys_in(m, 0x72) & 0x07, 0x04);
}

// The FD5's status bits 0, 1, 2 reach the M5's port C as bits 2, 0, 1;
// port B reads FF; 0xF0 to port B restarts the FD5, other bytes only log.
TEST(SordFd5, StatusBitsPortBAndRestart)
{
	sys_machine m("srdm5fd5", sord_setup(false, true));
	m.run_frames(1);
	running_device *fd5 = machine_find_device(m, "floppy");
	address_space *fd5_io = device_get_space(fd5, ADDRESS_SPACE_IO);
	const struct { uint8_t status, port_c; } cases[] = { { 0x01, 0x04 }, { 0x02, 0x01 }, { 0x04, 0x02 }, { 0x07, 0x07 },
		                                                 { 0xf8, 0x00 } };
	for (const auto &c : cases)
	{
		memory_write_byte_8le(fd5_io, 0x0020, c.status);
		EXPECT_EQ(sys_in(m, 0x72) & 0x07, c.port_c) << int(c.status);
	}
	m.clear_log();
	EXPECT_EQ(sys_in(m, 0x71), 0xff);
	EXPECT_NE(m.log().find("m5 read from pi5 port b"), std::string::npos);
	// our FD5 ROM ends in a loop without I/O: its handshake comes back only
	// after a restart
	m.run_frames(5);
	ASSERT_EQ(state_of(m)->fd5_status_out, 0x01);
	sys_out(m, 0x73, 0xc1);   // port B output
	m.clear_log();
	sys_out(m, 0x71, 0x12);
	m.run_frames(5);
	EXPECT_NE(m.log().find("m5 write to pi5 port b: 12"), std::string::npos);
	EXPECT_EQ(m.log().find("fd5 0x0"), std::string::npos) << "no restart";
	sys_out(m, 0x71, 0xf0);
	m.run_frames(5);
	EXPECT_NE(m.log().find("fd5 0x030"), std::string::npos) << "restarted";
}

// sysrun reads our status byte; the last frame is our TMS9928A screen and
// the SN76489A tone sounds at 3,579,545 / (32 x 0xFE) Hz.
TEST(Sord, SysrunPictureAndTone)
{
	temp_dir dir;
	sys_write_rom_set(dir, "sordm5", { { "sordint.rom", assembled(sordrom::bios_source(false), 0x2000) } });
	ASSERT_TRUE(dir.write("game.rom", cart_file(false)));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "sordm5 -rompath . -cart game.rom -status 7000 -frames 50 -png final.png -wav out.wav"));
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	EXPECT_EQ(sys_picture_difference(got, sys_computed_picture(256, 192, tmsscreen::pixel)), "");
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("out.wav"), &rate);
	ASSERT_GT(samples.size(), size_t(rate / 10));
	const double want = 3579545.0 / (32 * sordrom::tone_divider);
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 20), want, want / 100);
	EXPECT_GT(sys_tone_level(samples, rate / 20), 1000.0);
}

} // namespace
