// The Amstrad PCW 8256 family: the records, banking, keyboard, timer count,
// system control and the roller-RAM screen, driven by a boot program of ours
// (pasmo) that sets up a screen and reports through a status byte.
#include "systest.h"
#include "pcwprogs.h"

#include "drux/drivers/pcw.h"
#include "drux/devices/flopdrv.h"
#include "emu/cpu/z80/z80.h"
#include "floppytest.h"

#include <gtest/gtest.h>

namespace {

// The boot program lands at RAM 2. It counts its boots at E00A, puts the
// roller table at RAM 4000 (block 1) for a bit map at 8000 (block 2) of a
// pattern, turns the display on, waits for 20 timer ticks counted through
// port F4 and clears the status byte at E000. Then, with E010 = 1, it stops
// reading F4; with 2 it turns the beeper on. NMIs are counted at E012.
const std::string pcw_source = std::string(R"(
	org 2
	di
	jr start
; NMIs counted at E012
	ds 66h - $
	push hl
	ld hl, 0e012h
	inc (hl)
	pop hl
	retn
start:	ld sp, 0ef00h
	ld hl, 0e00ah
	inc (hl)
	ld hl, 0e000h
	ld (hl), 80h
	inc hl
	ld (hl), 0deh
	inc hl
	ld (hl), 0b0h
	inc hl
	ld (hl), 61h
	xor a
	ld (0e010h), a
	ld (0e008h), a
; table entry of line y = 4000h + (y / 8) x 360 + y mod 8
)") + pcw_roller_table_asm + R"(; the bit map: byte = low XOR high of its address, rotated
	ld hl, 8000h
	ld bc, 32 * 720
fill:	ld a, l
	xor h
	rlca
	ld (hl), a
	inc hl
	dec bc
	ld a, b
	or c
	jr nz, fill
	ld a, 20h
	out (0f5h), a
	xor a
	out (0f6h), a
	ld a, 40h
	out (0f7h), a
	in a, (0f4h)
count:	in a, (0f4h)
	and 0fh
	ld hl, 0e008h
	add a, (hl)
	ld (hl), a
	cp 20
	jr c, count
	xor a
	ld (0e000h), a
idle:	ld a, (0e010h)
	cp 1
	jr z, idle
	cp 2
	jr nz, poll
	ld a, 11
	out (0f8h), a
	ld a, 1
	ld (0e010h), a
poll:	in a, (0f4h)
	jr idle
)";

const offs_t kStatus = 0xe000, kBoots = 0xe00a, kMode = 0xe010;

std::vector<uint8_t> pcw_boot()
{
	std::vector<uint8_t> code = sys_assemble(ASM_Z80, pcw_source, 2);
	if (code.empty())
		return code;
	EXPECT_LE(code.size(), 0x100u) << "the boot program is 256 bytes";
	code.resize(0x100, 0);
	return code;
}

#define BOOT_PCW(m, system)                                       \
	const std::vector<uint8_t> boot_ = pcw_boot();                \
	if (boot_.empty())                                            \
		FAIL() << "our Z80 program did not assemble";             \
	sys_setup how_;                                               \
	how_.roms = { { "8256boot.bin", boot_ } };                    \
	sys_machine m(system, how_)

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t v) { memory_write_byte_8le(io(m), port, v); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }
uint8_t *ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }

// Booted to the status byte.
void boot_done(sys_machine &m)
{
	m.run_frames(25);
	ASSERT_EQ(peek(m, kStatus), 0) << "our program did not finish";
}

// The frame the registers and the RAM make.
sys_picture pcw_picture(sys_machine &m)
{
	const pcw_state *s = pcw_get_state();
	const uint8_t *r = ram(m);
	const uint8_t control = s->vdu_video_control_register;
	const uint32_t paper = (control & 0x80) ? 0xffffff : 0, ink = paper ^ 0xffffff;
	return sys_computed_picture(736, 272, [&](int x, int y) -> uint32_t {
		if (!(control & 0x40) || y < 8 || y >= 264 || x < 8 || x >= 728)
			return paper;
		const uint32_t at = s->roller_ram_addr + ((s->roller_ram_offset + (y - 8)) & 255) * 2;
		const unsigned e = r[at] | (r[at + 1] << 8);
		const uint32_t line = (e & 0xfff8) * 2 + (e & 7);
		const int k = (x - 8) / 8, bit = 7 - (x - 8) % 8;
		return (r[line + uint32_t(k) * 8] >> bit) & 1 ? ink : paper;
	});
}

TEST(Pcw, RecordsAndConfigurations)
{
	const struct
	{
		const char *name, *parent, *description, *year;
		uint32_t    ram;
		uint8_t     fd;   // port FD: the printer's FF or the parallel port's DF
	} cases[] = {
		{ "pcw8256", "0", "PCW8256", "1985", 0x40000, 0xff },
		{ "pcw8512", "pcw8256", "PCW8512", "1985", 0x80000, 0xff },
		{ "pcw9256", "pcw8256", "PCW9256", "1987", 0x40000, 0xff },
		{ "pcw9512", "pcw8256", "PCW9512 (+)", "1987", 0x80000, 0xdf },
		{ "pcw10", "pcw8256", "PCW10", "1993", 0x80000, 0xdf },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		BOOT_PCW(m, c.name);
		const game_driver *d = m->gamedrv;
		EXPECT_STREQ(d->parent, c.parent);
		EXPECT_STREQ(d->description, c.description);
		EXPECT_STREQ(d->year, c.year);
		EXPECT_STREQ(d->manufacturer, "Amstrad plc");
		EXPECT_EQ(d->flags, 0x8u);
		EXPECT_EQ(m.cpu()->clock, 4000000u);
		EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), c.ram);
		boot_done(m);
		EXPECT_EQ(in(m, 0xfd), c.fd);
		EXPECT_EQ(in(m, 0xfc), c.fd == 0xdf ? 0x00 : 0xff);
		// expansion ports
		EXPECT_EQ(in(m, 0x9f), 0x00);
		EXPECT_EQ(in(m, 0xe1), 0x7f);
		EXPECT_EQ(in(m, 0x85), 0xfe);
		EXPECT_EQ(in(m, 0xe0), 0x60) << "the Spectravideo joystick, its unused bits 5 and 6 high";
		EXPECT_EQ(in(m, 0xaa), 0xff);
	}
}

TEST(Pcw, BootProgramBehindTwoNops)
{
	BOOT_PCW(m, "pcw8256");
	const uint8_t *r = ram(m);
	EXPECT_EQ(r[0], 0x00);
	EXPECT_EQ(r[1], 0x00);
	EXPECT_TRUE(std::equal(boot_.begin(), boot_.begin() + 0x40, r + 2));
	EXPECT_EQ(r[0x20000], 0x00) << "the reset clears the RAM";
	boot_done(m);
	EXPECT_EQ(peek(m, kBoots), 1);
}

TEST(Pcw, BankingAndTheKeyboardWindow)
{
	BOOT_PCW(m, "pcw8256");
	boot_done(m);
	uint8_t *r = ram(m);
	// bit 7: one block both ways, whatever the force register holds
	for (uint8_t force : { 0x00, 0xf0 })
	{
		out(m, 0xf4, force);
		out(m, 0xf1, 0x85);
		poke(m, 0x4010, force ^ 0x5a);
		EXPECT_EQ(r[5 * 0x4000 + 0x10], force ^ 0x5a);
		EXPECT_EQ(peek(m, 0x4010), force ^ 0x5a);
	}
	out(m, 0xf4, 0x00);
	// 0xFF on 256K: block 127 = RAM 3C000
	out(m, 0xf1, 0xff);
	poke(m, 0x4020, 0x77);
	EXPECT_EQ(r[0x3c020], 0x77);
	// 0x23: read block 2, write block 3
	r[2 * 0x4000 + 0x30] = 0x11;
	out(m, 0xf1, 0x23);
	poke(m, 0x4030, 0x22);
	EXPECT_EQ(r[3 * 0x4000 + 0x30], 0x22);
	EXPECT_EQ(peek(m, 0x4030), 0x11);
	// then force window 1 (bit 4): block 3 both ways and the keyboard on top
	out(m, 0xf4, 0x10);
	poke(m, 0x4040, 0x33);
	EXPECT_EQ(r[3 * 0x4000 + 0x40], 0x33);
	EXPECT_EQ(peek(m, 0x4030), 0x22);
	r[3 * 0x4000 + 0x3ff5] = 0xaa;
	EXPECT_EQ(peek(m, 0x7ff5), 0x00) << "the keyboard, not the RAM";
	EXPECT_EQ(peek(m, 0x7fef), r[3 * 0x4000 + 0x3fef]);
	// leaving block 3 takes the keyboard away again
	out(m, 0xf1, 0x84);
	r[4 * 0x4000 + 0x3ff5] = 0xbb;
	EXPECT_EQ(peek(m, 0x7ff5), 0xbb);
}

TEST(Pcw, TopBankOn512K)
{
	BOOT_PCW(m, "pcw8512");
	boot_done(m);
	out(m, 0xf2, 0xff);
	poke(m, 0x8000, 0x44);
	EXPECT_EQ(ram(m)[0x7c000], 0x44);
}

TEST(Pcw, KeyboardRows)
{
	BOOT_PCW(m, "pcw8256");
	boot_done(m);
	// window 3 reads block 3 after the reset: the keyboard at FFF0-FFFF
	m.press(ITEM_ID_Q);
	m.press(ITEM_ID_Z);
	m.press(ITEM_ID_ENTER);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xfff8), 0x88) << "two keys of LINE8";
	EXPECT_EQ(peek(m, 0xfff2), 0x04);
	for (offs_t row : { 11, 12, 14, 15 })
		EXPECT_EQ(peek(m, 0xfff0 + row), 0x00) << row;
	m.release_all();
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xfff8), 0x00);
}

TEST(Pcw, TimerCountThroughPortF4)
{
	BOOT_PCW(m, "pcw8256");
	boot_done(m);
	EXPECT_GE(peek(m, 0xe008), 20) << "the program counted the ticks";
	poke(m, kMode, 1);
	m.run_frames(1);
	in(m, 0xf4);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 300 * 3 + ATTOSECONDS_PER_SECOND / 1000));
	const uint8_t first = in(m, 0xf4);
	EXPECT_EQ(first & 0x0f, 3);
	EXPECT_EQ(first & 0x10, 0x10) << "the 50 Hz switch";
	EXPECT_EQ(in(m, 0xf4) & 0x0f, 0) << "the read cleared the count";
	// F8 reads the same without clearing
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 300 * 2 + ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(in(m, 0xf8) & 0x0f, 2);
	EXPECT_EQ(in(m, 0xf8) & 0x0f, 2);
	// more than 15 ticks unread stop at 15
	m.run_frames(10);
	EXPECT_EQ(in(m, 0xf4) & 0x0f, 15);
}

TEST(Pcw, SystemControlCodeOneResetsOnlyTheCpu)
{
	BOOT_PCW(m, "pcw8256");
	boot_done(m);
	uint8_t *r = ram(m);
	r[0x101] = 0x5a;     // past our program, inside the boot copy
	r[0x30000] = 0xa5;
	out(m, 0xf3, 0x87);
	out(m, 0xf6, 0x12);
	out(m, 0xf8, 1);
	m.run_frames(25);
	EXPECT_EQ(r[0x30000], 0xa5);
	EXPECT_EQ(r[0x101], 0x5a) << "the boot program is not copied again";
	EXPECT_EQ(pcw_get_state()->banks[3], 0x87);
	EXPECT_EQ(pcw_get_state()->roller_ram_offset, 0x00) << "our program ran again and set it";
	EXPECT_EQ(r[7 * 0x4000 + (kBoots & 0x3fff)], 1) << "the program ran again, with window 3 on block 7";
	EXPECT_NE(m.log().find("SYSTEM CONTROL: 1"), std::string::npos);
}

TEST(Pcw, ScreenFromTheRollerTable)
{
	BOOT_PCW(m, "pcw8256");
	boot_done(m);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), pcw_picture(m)), "");
	const struct
	{
		uint8_t  control;
		uint32_t corner;   // pixel 0,0 (border)
	} controls[] = { { 0x00, 0x000000 }, { 0x80, 0xffffff }, { 0x40, 0x000000 }, { 0xc0, 0xffffff } };
	for (const auto &c : controls)
	{
		out(m, 0xf7, c.control);
		m.run_frames(1);
		const sys_picture got = sys_frame(m);
		ASSERT_EQ(got.width, 736);
		EXPECT_EQ(sys_picture_difference(got, pcw_picture(m)), "") << std::hex << int(c.control);
		EXPECT_EQ(got.at(0, 0) & 0xffffff, c.corner);
		EXPECT_EQ(got.at(735, 140) & 0xffffff, c.corner);
	}
	// the whole screen one colour with the display off
	out(m, 0xf7, 0x00);
	m.run_frames(1);
	const sys_picture black = sys_frame(m);
	EXPECT_EQ(std::count(black.pixels.begin(), black.pixels.end(), 0xff000000u), 736 * 272);
	// offset 255: the first line from entry 255, the second from entry 0
	out(m, 0xf7, 0x40);
	out(m, 0xf6, 0xff);
	m.run_frames(1);
	const sys_picture rolled = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(rolled, pcw_picture(m)), "");
	out(m, 0xf6, 0x00);
	m.run_frames(1);
	const sys_picture plain = sys_frame(m);
	for (int x = 8; x < 728; x++)
	{
		ASSERT_EQ(rolled.at(x, 9), plain.at(x, 8)) << x;
		ASSERT_EQ(rolled.at(x, 8), plain.at(x, 263)) << x;
	}
}

// System control 9 starts the motors, so the drive with a disk is ready and
// a sector comes through ports 00 and 01; the floppy interrupt shows in
// port F8 bit 5; code 10 stops the motors again.
TEST(Pcw, FloppySectorThroughTheUpd765)
{
	const std::vector<uint8_t> boot = pcw_boot();
	ASSERT_FALSE(boot.empty());
	sys_setup how;
	how.roms = { { "8256boot.bin", boot } };
	how.media = { { "flop1", "disk.dsk", dsk_image([](int s, int i) { return uint8_t(s * 16 + i * 7); }) } };
	sys_machine m("pcw8256", how);
	boot_done(m);
	running_device *drive = floppy_get_device(m, 0);
	ASSERT_TRUE(floppy_drive_image_present(drive)) << m.output();
	const auto ready = [&] { return floppy_drive_get_flag_state(drive, FLOPPY_DRIVE_READY) != 0; };
	EXPECT_FALSE(ready());
	out(m, 0xf8, 9);
	EXPECT_TRUE(ready());
	upd765_poller fdc{ [&] { return in(m, 0x00); }, [&] { return in(m, 0x01); }, [&](uint8_t v) { out(m, 0x01, v); },
		               [&] { m.run_cycles(100); } };
	// NMI routing: the recalibration's interrupt latches one NMI, which
	// holds until code 4. The drives' ready changes are sensed first.
	m.run_frames(2);
	fdc.sense_pending([&] { return (in(m, 0xf8) & 0x20) != 0; });
	ASSERT_EQ(in(m, 0xf8) & 0x20, 0x00);
	out(m, 0xf8, 2);
	const std::vector<int> data = fdc.read_sector(0xc3, [&] {
		m.run_frames(5);
		EXPECT_EQ(in(m, 0xf8) & 0x20, 0x20) << "the floppy interrupt";
		EXPECT_EQ(peek(m, 0xe012), 1) << "one NMI";
		EXPECT_TRUE(pcw_get_state()->nmi_flag);
		out(m, 0xf8, 4);
		EXPECT_FALSE(pcw_get_state()->nmi_flag);
	});
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(data[size_t(i)], uint8_t(2 * 16 + i * 7)) << i;
	EXPECT_EQ(peek(m, 0xe012), 1) << "no NMI with routing code 4";
	EXPECT_EQ(data[512] & 0xc0, 0x40) << "ST0: ended by the sector count, no terminal count";
	out(m, 0xf8, 10);
	EXPECT_FALSE(ready());
}

TEST(Pcw, BeeperAt3750Hz)
{
	const std::vector<uint8_t> boot = pcw_boot();
	ASSERT_FALSE(boot.empty());
	sys_setup how;
	how.roms = { { "8256boot.bin", boot } };
	how.record = true;
	sys_machine m("pcw8256", how);
	boot_done(m);
	poke(m, kMode, 2);
	m.run_seconds(1);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 2), 3750.0, 3750.0 * 0.02);
	EXPECT_GT(sys_tone_level(left, left.size() / 2), 1000.0);
}

// The program's final snapshot equals the picture built from the RAM; sysrun
// stops on the status byte.
TEST(Pcw, FinalSnapshotAndSysrun)
{
	const std::vector<uint8_t> boot = pcw_boot();
	ASSERT_FALSE(boot.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("pcw8256/8256boot.bin", std::string(boot.begin(), boot.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "pcw8256 -rompath . "
	                                                "-video none -nothrottle -seconds_to_run 1",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	BOOT_PCW(m, "pcw8256");
	boot_done(m);
	const sys_picture want = pcw_picture(m);
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/pcw8256/final.png"), want), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pcw8256 -rompath . -status e000 -png final.png"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), want), "");
}

} // namespace
