// The Hector family and the Interact on ROMs of our own: the slow-CPU
// switch timed by the tape counter, the tape's play/record switch, the
// potentiometers, RESET, the MX pages, and k7 and for tapes read back by
// our ROM's tape routine.
#include "drux/drivers/hec2hrp.h"
#include "drux/formats/hect_tap.h"

#include "hectorrom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "emu/cpuintrf.h"
#include "emu/input.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }
// Boots the record with the body in our ROM.
sys_setup hector_setup(const std::string &system, const std::string &body)
{
	sys_setup how;
	how.roms[hector_rom_name(system)] = sys_assemble(ASM_8080, hector_rom_source(body));
	return how;
}

int tape_mode(sys_machine &m) { return cassette_get_state(machine_find_device(m, "cassette")) & CASSETTE_MASK_UISTATE; }

TEST(Hector, SlowModeTimedByTheTapeCounter)
{
	const char *body = R"(w0	call now
	or a
	jp z,w0
	call ticks
	ld (4a20h),a
	ld (0804h),a
	ld (0804h),a
	call ticks
	ld (4a21h),a
	ld (0808h),a
	call ticks
	ld (4a22h),a
)";
	sys_machine m("hec2hr", hector_setup("hec2hr", body));
	ASSERT_TRUE(sys_run_to_status(m, HECTOR_STATUS));
	const double fast = peek(m, 0x4a20), slow = peek(m, 0x4a21), back = peek(m, 0x4a22);
	// 4,992 cycles: about 16 ticks of 64 us at 5 MHz, 5 / 1.75 times as many slowed
	EXPECT_NEAR(fast, 15.6, 1.5);
	EXPECT_NEAR(slow / fast, 5.0 / 1.75, 0.25);
	EXPECT_NEAR(back, fast, 1.5);
	EXPECT_EQ(cpu_clock_rate(m.cpu()), 5000000u);
	EXPECT_EQ(hector_flag_slow, 0);
}

TEST(Hector, SixEdgesOnBit7SwitchTheTapeToRecording)
{
	sys_machine m("hec2hr", hector_setup("hec2hr", ""));
	m.run_frames(2);
	EXPECT_EQ(tape_mode(m), CASSETTE_STOPPED);
	poke(m, 0x1000, 0x40);
	EXPECT_EQ(tape_mode(m), CASSETTE_PLAY);
	uint8_t v = 0x40;
	for (int edge = 1; edge <= 6; edge++)
	{
		v ^= 0x80;
		poke(m, 0x1000, v);
		EXPECT_EQ(tape_mode(m), edge < 6 ? CASSETTE_PLAY : CASSETTE_RECORD) << "edge " << edge;
	}
	// a change of bits 0-2 with bit 7 is no pulse
	poke(m, 0x1000, 0x41);
	EXPECT_EQ(tape_mode(m), CASSETTE_RECORD);
	poke(m, 0x1000, 0x00);
	EXPECT_EQ(tape_mode(m), CASSETTE_STOPPED);
	// the count starts again
	poke(m, 0x1000, 0x40);
	for (int edge = 1; edge <= 5; edge++)
		poke(m, 0x1000, uint8_t(edge & 1 ? 0xc0 : 0x40));
	EXPECT_EQ(tape_mode(m), CASSETTE_PLAY);
}

TEST(Hector, PotentiometersStopAtTheirEnds)
{
	const struct { input_item_id key; offs_t select; uint8_t want; } cases[] = {
		{ ITEM_ID_DEL, 0x10, 0 }, { ITEM_ID_INSERT, 0x10, 128 }, { ITEM_ID_END, 0x28, 0 }, { ITEM_ID_HOME, 0x28, 128 },
	};
	for (const auto &c : cases)
	{
		sys_machine m("hec2hr", hector_setup("hec2hr", ""));
		m.press(c.key);
		m.run_frames(10);
		poke(m, 0x3000, uint8_t(c.select));
		EXPECT_EQ(peek(m, 0x3000), c.want) << c.key;
		m.release_all();
	}
}

// Draws a pattern and slows the CPU on the first boot (4A13 = 1), leaves
// both on every later one (4A13 = 2).
const char *reset_body = R"(	ld a,(boots)
	cp 5ah
	jp z,again
	ld a,5ah
	ld (boots),a
	ld hl,4000h
	ld bc,0a00h
fill	ld a,l
	xor h
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jp nz,fill
	ld a,1
	ld (4a13h),a
	ld (0804h),a
	jp done
again	ld a,2
	ld (4a13h),a
done
)";

TEST(Hector, ResetKeepsTheInteractPictureAndGivesTheHectorItsPage)
{
	for (const char *system : { "interact", "hec2hr" })
	{
		sys_machine m(system, hector_setup(system, reset_body));
		ASSERT_TRUE(sys_run_to_status(m, HECTOR_STATUS)) << system;
		m.run_frames(2);
		const sys_picture before = sys_frame(m);
		m.press(ITEM_ID_ESC);
		m.run_frames(1);
		m.release_all();
		ASSERT_TRUE(sys_run_to_status(m, HECTOR_STATUS)) << system;
		m.run_frames(2);
		EXPECT_EQ(peek(m, 0x4a13), 2) << system << ": no second boot";
		if (std::string(system) == "interact")
		{
			EXPECT_EQ(hector_flag_hr, 0);
			EXPECT_EQ(sys_picture_difference(sys_frame(m), before), "");
		}
		else
		{
			// ROM page 0, RAM at C000, high resolution, full speed
			EXPECT_EQ(hector_flag_hr, 1);
			EXPECT_EQ(hector_flag_slow, 0);
			EXPECT_EQ(cpu_clock_rate(m.cpu()), 5000000u);
			poke(m, 0xc000, 0x77);
			EXPECT_NE(hector_videoram[0], 0x77);
		}
	}
}

// A machine reset while slowed: the flag and the clock both return to full speed.
TEST(Hector, MachineResetWhileSlowedRunsAtFullSpeed)
{
	sys_machine m("hec2hr", hector_setup("hec2hr", reset_body));
	ASSERT_TRUE(sys_run_to_status(m, HECTOR_STATUS));
	ASSERT_EQ(hector_flag_slow, 1);
	ASSERT_EQ(cpu_clock_rate(m.cpu()), 1750000u);
	machine_schedule_soft_reset(m);
	ASSERT_TRUE(sys_run_to_status(m, HECTOR_STATUS));
	EXPECT_EQ(peek(m, 0x4a13), 2) << "no second boot";
	EXPECT_EQ(hector_flag_slow, 0);
	EXPECT_EQ(cpu_clock_rate(m.cpu()), 5000000u);
}

TEST(Hector, MxPortsSwitchRomPagesAnd80Columns)
{
	for (const char *system : { "hec2mx80", "hec2mx40" })
	{
		const bool mx80 = std::string(system) == "hec2mx80";
		sys_setup how = hector_setup(system, "");
		how.roms[mx80 ? "mx80c_page1.rom" : "mx40c_page1.rom"] = { 0x11 };
		how.roms[mx80 ? "mx80c_page2.rom" : "mx40c_page2.rom"] = { 0x22 };
		sys_machine m(system, how);
		address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
		const uint8_t page0 = peek(m, 0);
		memory_write_byte_8le(io, 0x41, 0);
		EXPECT_EQ(peek(m, 0), 0x11) << system;
		memory_write_byte_8le(io, mx80 ? 0x44 : 0x42, 0);
		EXPECT_EQ(peek(m, 0), 0x11) << system << ": the other model's page-2 port";
		memory_write_byte_8le(io, mx80 ? 0x42 : 0x44, 0);
		EXPECT_EQ(peek(m, 0), 0x22) << system;
		memory_write_byte_8le(io, 0x40, 0);
		EXPECT_EQ(peek(m, 0), page0) << system;
		memory_write_byte_8le(io, 0x149, 0);
		EXPECT_EQ(hector_flag_80c, mx80 ? 1 : 0) << system;
		memory_write_byte_8le(io, 0x41, 0);
		EXPECT_EQ(hector_flag_80c, 0) << system;
		EXPECT_EQ(memory_read_byte_8le(io, 0x40), 0) << system;
	}
}

// Our ROM toggles the sound bit of latch B every 1,437 cycles: a square at
// 5 MHz / 2,874 through the discrete output.
TEST(Hector, SoundBitMakesATone)
{
	const char *body = R"(tone	xor a
	ld (1800h),a
	ld b,100
d1	dec b
	jp nz,d1
	ld a,80h
	ld (1800h),a
	ld b,100
d2	dec b
	jp nz,d2
	jp tone
)";
	sys_setup how = hector_setup("hec2hr", body);
	how.record = true;
	sys_machine m("hec2hr", how);
	m.run_frames(10);
	const size_t from = m.samples().size();
	m.run_frames(25);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	const double want = 5000000.0 / 2874;
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), from / 2), want, want / 100);
	EXPECT_GT(sys_tone_level(left, from / 2), 1000.0);
}

// Our ROM reads two blocks of a k7 tape to 5000 on each CPU.
TEST(Hector, OurRomReadsAK7Tape)
{
	bytes data1, data2;
	for (int i = 0; i < 256; i++)
		data1.push_back(uint8_t(i * 7 + 3));
	for (int i = 0; i < 40; i++)
		data2.push_back(uint8_t(0xff - i));
	bytes k7 = { 0x00 };
	k7.insert(k7.end(), data1.begin(), data1.end());
	k7.push_back(uint8_t(data2.size()));
	k7.insert(k7.end(), data2.begin(), data2.end());
	const char *body = R"(	ld a,40h
	ld (1000h),a
	ld hl,5000h
	call rblock
	jp nz,failed
	call rblock
	jp nz,failed
)";
	for (const char *system : { "hec2hr", "hector1", "interact" })
	{
		for (const char *name : { "t.k7", "t.cin" })
		{
			sys_setup how = hector_setup(system, body);
			how.media.push_back({ "cassette", name, std::string(k7.begin(), k7.end()) });
			sys_machine m(system, how);
			ASSERT_TRUE(sys_run_to_status(m, HECTOR_STATUS, 4)) << system << " " << name << " status "
			                                                     << int(peek(m, HECTOR_STATUS));
			bytes got;
			for (size_t i = 0; i < data1.size() + data2.size(); i++)
				got.push_back(peek(m, offs_t(0x5000 + i)));
			bytes want = data1;
			want.insert(want.end(), data2.begin(), data2.end());
			EXPECT_EQ(got, want) << system << " " << name;
		}
	}
	// the same through the runner; a tape cut short leaves our ROM waiting
	temp_dir dir;
	sys_write_rom_set(dir, "hec2hr", hector_setup("hec2hr", body).roms);
	dir.write("t.k7", std::string(k7.begin(), k7.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "hec2hr -rompath . -cass t.k7 -status 4A00 -limit 5"));
	k7.resize(k7.size() - 1);
	dir.write("cut.k7", std::string(k7.begin(), k7.end()));
	EXPECT_FALSE(sys_sysrun_passes(dir.path(), "hec2hr -rompath . -cass cut.k7 -status 4A00 -limit 5"));
}

// The header block gives the load address; the bytes follow in 256-byte blocks.
TEST(Hector, OurRomReadsAForTape)
{
	bytes file = { 0x34, 0x62, 300 & 0xff, 300 >> 8 };   // 300 bytes at 6234
	for (int i = 0; i < 300; i++)
		file.push_back(uint8_t(i ^ 0x5a));
	const char *body = R"(	ld a,40h
	ld (1000h),a
	ld hl,4a40h
	call rblock
	jp nz,failed
	ld hl,(4a40h)
	call rblock
	jp nz,failed
	call rblock
	jp nz,failed
)";
	sys_setup how = hector_setup("hec2hr", body);
	how.media.push_back({ "cassette", "t.for", std::string(file.begin(), file.end()) });
	sys_machine m("hec2hr", how);
	ASSERT_TRUE(sys_run_to_status(m, HECTOR_STATUS, 4)) << int(peek(m, HECTOR_STATUS));
	for (int i = 0; i < 300; i++)
		ASSERT_EQ(peek(m, offs_t(0x6234 + i)), uint8_t(i ^ 0x5a)) << i;
}

} // namespace
