// test_phc25.cpp - the PHC-25 on its records, through ROMs of our own
// assembled with pasmo: the status port, sysrun on the status byte, the
// keyboard and joystick, the AY-3-8910's pitch, the display-address mask, and
// final.png of a text screen from the external character set (in the ROM,
// or in the Japanese record's own character ROM) and of a graphics screen.
#include "spcroms.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/devices/cassette.h"
#include "emu/input.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

uint8_t phc25_mc6847_data_r(running_device *device, uint32_t offset);

namespace {

using namespace spcroms;

// 12 bytes a character.
std::vector<uint8_t> font()
{
	std::vector<uint8_t> f(256 * 12);
	for (size_t i = 0; i < f.size(); i++)
		f[i] = uint8_t(i * 29 + (i >> 3));
	return f;
}

std::map<std::string, std::vector<uint8_t>> phc25_roms(const std::string &body, bool font_in_rom = true)
{
	std::vector<uint8_t> image = sys_assemble(ASM_Z80, program(PHC25, body));
	image.resize(0x6000, 0xff);
	if (font_in_rom)
	{
		const std::vector<uint8_t> f = font();
		std::copy(f.begin(), f.end(), image.begin() + 0x5000);
	}
	return files(image, { { "phc25.0", 0 }, { "phc25.1", 0x2000 }, { "phc25.2", 0x4000 } }, 0x6000);
}

TEST(Phc25Records, FlagsAndRomSets)
{
	sys_expect_record("phc25", "0", 0x8, { "PHC-25 (Europe)", "Sanyo", "phc25.0", "phc25.2", "printer", "cassette" });
	sys_expect_record("phc25j", "phc25", 0x8, { "PHC-25 (Japan)", "phc25j.chr" });
}

TEST(Phc25Io, StatusPortBits)
{
	// port 40 written (STROBE high), then the AND and the OR of 64K reads of it into
	// C010/C011: FS and HS toggle (bits 4, 7); a tape level below 0.3 sets
	// bit 5 (no tape, or the motor off); bit 6 is the printer's BUSY, idle
	// once a printer is attached
	const std::string body = R"(
	ld d,0ffh
	ld e,0
	ld hl,0
loop	in a,(040h)
	ld b,a
	and d
	ld d,a
	ld a,b
	or e
	ld e,a
	dec hl
	ld a,h
	or l
	jr nz,loop
	ld a,d
	ld (0c010h),a
	ld a,e
	ld (0c011h),a
)";
	struct row { const char *name; uint8_t port40; bool printer, tape; uint8_t all, any; };
	const row rows[] = {
		{ "no printer", 0x0a, false, false, 0x60, 0xf0 },
		{ "printer idle", 0x0a, true, false, 0x20, 0xb0 },
		{ "tape at +0.6, motor on", 0x08, false, true, 0x40, 0xd0 },
		{ "tape at +0.6, motor off", 0x0a, false, true, 0x60, 0xf0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_setup how;
		how.roms = phc25_roms("\tld a," + hex(r.port40) + "\n\tout (040h),a\n" + body);
		if (r.printer)
			how.media.push_back({ "printer", "out.prn", "" });
		if (r.tape)
			how.media.push_back({ "cassette", "t.wav", sys_wav_file(std::vector<int16_t>(48000 * 4, 19660), 48000) });
		sys_machine m("phc25", how);
		if (r.tape)
			cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		ASSERT_TRUE(sys_run_to_status(m, PHC_STATUS, 5));
		EXPECT_EQ(sys_peek(m, 0xc010), r.all);
		EXPECT_EQ(sys_peek(m, 0xc011), r.any);
	}
}

TEST(Phc25Io, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	sys_write_rom_set(dir, "phc25", phc25_roms(""));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "phc25 -rompath . -frames 60 -status c000"));
}

TEST(Phc25Io, KeyboardRowsAndJoystickOnAyPortA)
{
	// rows 0 and 1 into C020/C021 and AY register 14 into C022, over and over
	const std::string body = R"(
	xor a
	ld (status),a
scan	in a,(080h)
	ld (0c020h),a
	in a,(081h)
	ld (0c021h),a
	ld a,14
	out (0c0h),a
	in a,(0c1h)
	ld (0c022h),a
	jr scan
)";
	struct row { const char *name; input_item_id key; uint8_t key0, key1, joy0; };
	for (const row &r : { row{ "A", ITEM_ID_A, 0xff, 0xfb, 0xff }, row{ "up arrow", ITEM_ID_UP, 0xef, 0xff, 0xfe },
	                      row{ "ESC", ITEM_ID_ESC, 0xff, 0xfe, 0xff } })
	{
		SCOPED_TRACE(r.name);
		sys_setup how;
		how.roms = phc25_roms(body);
		sys_machine m("phc25", how);
		m.press(r.key);
		ASSERT_TRUE(sys_run_to_status(m, PHC_STATUS));
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0xc020), r.key0);
		EXPECT_EQ(sys_peek(m, 0xc021), r.key1);
		EXPECT_EQ(sys_peek(m, 0xc022), r.joy0);
	}
}

TEST(Phc25Sound, AyToneThroughPortsC0AndC1)
{
	// channel A, period 0x100, full volume, on the 1,996,750 Hz clock
	const std::string body = R"(
	ld hl,regs
	ld b,4
ay	ld a,(hl)
	out (0c0h),a
	inc hl
	ld a,(hl)
	out (0c1h),a
	inc hl
	djnz ay
hold	jr hold
regs	db 0,0,1,1,7,03eh,8,0fh
)";
	const std::vector<int16_t> samples = recorded_sound("phc25", phc25_roms(body));
	expect_pitch(samples, 1996750.0 / (16.0 * 0x100));
}

TEST(Phc25Video, DisplayAddressesMaskedIntoTheVideoRam)
{
	sys_setup how;
	how.roms = phc25_roms("");
	sys_machine m("phc25", how);
	running_device *mc6847 = machine_find_device(m, "mc6847");
	ASSERT_NE(mc6847, nullptr);
	sys_poke(m, 0x6005, 0x42);
	sys_poke(m, 0x7005, 0x43);
	sys_poke(m, 0x77ff, 0x44);
	struct row { uint32_t address; uint8_t data; };
	for (const row &r : { row{ 0x0005, 0x42 }, row{ 0x0805, 0x42 }, row{ 0x2005, 0x42 }, row{ 0x1005, 0x43 },
	                      row{ 0x1805, 0x43 }, row{ 0x17ff, 0x44 }, row{ 0xffff, 0x44 } })
		EXPECT_EQ(phc25_mc6847_data_r(mc6847, r.address), r.data) << std::hex << r.address;
}

// Text from the external set (port 40 bit 2), or 64 x 64 four-colour
// graphics (bit 7); the picture is 256 x 192 from (32, 25), the visible
// area from line 1.
uint32_t expected_pixel(const std::vector<uint8_t> &v, bool graphics, int x, int y)
{
	const int row = y + 1 - 25, px = x - 32;
	if (row < 0 || row >= 192 || px < 0 || px >= 256)
		return MC6847_COLOURS[graphics ? 0 : 8];
	if (graphics)
	{
		const uint8_t b = v[size_t(row / 3 * 16 + px / 16)];
		return MC6847_COLOURS[(b >> (6 - 2 * ((px % 16) / 4))) & 3];
	}
	static const std::vector<uint8_t> f = font();
	const uint8_t bits = f[v[size_t(row / 12 * 32 + px / 8)] * 12u + unsigned(row % 12)];
	return MC6847_COLOURS[(bits & (0x80 >> (px % 8))) ? 13 : 12];
}

TEST(Phc25Video, FinalPngOfTextAndGraphics)
{
	std::vector<uint8_t> v(0x1800);
	for (size_t a = 0; a < v.size(); a++)
		v[a] = uint8_t(a * 13 + (a >> 6));
	struct row { const char *system; uint8_t port40; };
	for (const row &r : { row{ "phc25", 0x04 }, row{ "phc25j", 0x04 }, row{ "phc25", 0x80 } })
	{
		SCOPED_TRACE(std::string(r.system) + " port 40 = " + hex(r.port40));
		const std::string body = "\tld hl,vram\n\tld de,06000h\n\tld bc,01800h\n\tldir\n\tld a," + hex(r.port40) +
		                         "\n\tout (040h),a\n\tjp done\n" + data("vram", v) + "done\n";
		const bool japan = std::string(r.system) == "phc25j";
		std::map<std::string, std::vector<uint8_t>> roms = phc25_roms(body, !japan);
		if (japan)
			roms["phc25j.chr"] = font();
		const sys_picture got = final_png(r.system, roms);
		ASSERT_EQ(got.width, 320);
		const sys_picture want = sys_computed_picture(
		    got.width, got.height, [&](int x, int y) { return expected_pixel(v, r.port40 & 0x80, x, y); });
		EXPECT_EQ(sys_picture_difference(got, want), "");
	}
}

} // namespace
