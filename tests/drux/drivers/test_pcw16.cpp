// The Amstrad PCW16: banking of ROM, flash and DRAM, the flash kept as NVRAM,
// the timer, clock, keyboard link, floppy glue and the screen, driven by a
// ROM of ours (pasmo) that reports through a status byte.
#include "systest.h"
#include "pcwprogs.h"

#include "drux/drivers/pcw16.h"
#include "drux/machine/pckeybrd.h"
#include "floppytest.h"
#include "emu/cpuexec.h"
#include "emu/machine/intelflash.h"

#include <gtest/gtest.h>

namespace {

// From ROM block 0 in every window: window 3 on DRAM 0, the stack and the
// status byte there (F000 = DRAM 3000). The colour registers get
// (n x 7 + 3) AND 1F; the line table at DRAM FC00 (window 2 on DRAM block 3)
// gives line y mode y AND 3 at DRAM 10000 + 80y, a pattern filled through
// window 1 in blocks 84-86. Flash chip 0 address 10000 (bank 04 in window 1):
// found holding "PCW" the border is colour 12, else the block is erased, "PCW"
// programmed and the border is colour 13. The display goes on and the
// status byte says done. NMIs are counted at F010.
const std::string pcw16_source = std::string(R"(
	org 0
	di
	jr start
; NMIs counted at F010
	ds 66h - $
	push hl
	ld hl, 0f010h
	inc (hl)
	pop hl
	retn
start:	ld a, 80h
	ld bc, 0f3h
	out (c), a
	ld sp, 0ef00h
	xor a
	ld (0f010h), a
	ld hl, 0f000h
	ld (hl), 80h
	inc hl
	ld (hl), 0deh
	inc hl
	ld (hl), 0b0h
	inc hl
	ld (hl), 61h
	ld bc, 0e0h
	ld a, 3
pal:	out (c), a
	add a, 7
	and 1fh
	inc c
	jr nz, pal_next
pal_next:
	ld d, a
	ld a, c
	cp 0f0h
	ld a, d
	jr nz, pal
)") + pcw16_line_table_asm + R"(	ld a, 84h
block:	ld bc, 0f1h
	out (c), a
	ld hl, 4000h
fill:	ld a, l
	xor h
	rlca
	ld (hl), a
	inc hl
	bit 7, h
	jr z, fill
	in a, (c)
	inc a
	cp 87h
	jr nz, block
	ld a, 04h
	out (c), a
	ld a, (4000h)
	cp 'P'
	ld a, 12
	jr z, shown
	ld a, 20h
	ld (4000h), a
	ld a, 0d0h
	ld (4000h), a
erase:	ld a, (4000h)
	bit 7, a
	jr z, erase
	ld hl, 4000h
	ld de, text
	ld b, 3
prog:	ld a, 40h
	ld (hl), a
	ld a, (de)
	ld (hl), a
wait:	ld a, (hl)
	bit 7, a
	jr z, wait
	inc hl
	inc de
	djnz prog
	ld a, 0ffh
	ld (4000h), a
	ld a, 13
shown:	or 40h
	ld bc, 0f7h
	out (c), a
	xor a
	ld (0f000h), a
idle:	jr idle
text:	db "PCW"
)";

const offs_t kStatus = 0xf000;

std::vector<uint8_t> pcw16_rom()
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, pcw16_source);
	if (rom.empty())
		return rom;
	rom.resize(0x80000, 0);
	for (size_t i = 0x4000; i < rom.size(); i++)
		rom[i] = uint8_t(i >> 14);   // block n of the ROM holds n
	return rom;
}

#define BOOT_PCW16(m)                                    \
	const std::vector<uint8_t> rom_ = pcw16_rom();       \
	if (rom_.empty())                                    \
		FAIL() << "our Z80 program did not assemble";    \
	sys_setup how_;                                      \
	how_.roms = { { "pcw045.sys", rom_ } };              \
	sys_machine m("pcw16", how_)

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t v) { memory_write_byte_8le(io(m), port, v); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }
uint8_t *dram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }

void boot_done(sys_machine &m)
{
	m.run_seconds(2);
	ASSERT_EQ(peek(m, kStatus), 0) << "our program did not finish";
}

// The 32 colours, RGB.
const uint32_t kColours[32] = { 0x808080, 0x808080, 0x008080, 0x008080, 0x808080, 0x808080, 0xff8080, 0xff8080,
	                            0x000080, 0x000000, 0x0080ff, 0x0000ff, 0x008000, 0x00ff00, 0x00ff80, 0x00ffff,
	                            0xff0080, 0xff00ff, 0xff80ff, 0xff00ff, 0xff8000, 0xffff00, 0xffff80, 0xffffff,
	                            0x800080, 0x800000, 0x8080ff, 0x8000ff, 0x808000, 0x80ff00, 0x80ff80, 0x80ffff };

// The frame the registers and the DRAM make.
sys_picture pcw16_picture(const pcw16_state *s, const uint8_t *ram)
{
	const int border = (s->video_control & 0x80) ? s->colour_palette[1] : (s->video_control & 0x1f);
	return sys_computed_picture(656, 496, [&](int x, int y) -> uint32_t {
		if (!(s->video_control & 0x40) || y < 8 || y >= 488 || x < 8 || x >= 648)
			return kColours[border];
		const unsigned entry = ram[0xfc00 + 2 * (y - 8)] | (ram[0xfc01 + 2 * (y - 8)] << 8);
		const uint32_t start = (entry & 0x3fff) * 16u;
		const int k = (x - 8) / 8, p = (x - 8) % 8;
		const uint8_t b = ram[(start & 0xff0000) | ((start + uint32_t(k)) & 0xffff)];
		int v;
		switch (entry >> 14)
		{
		case 0: v = (b >> (7 - p)) & 1; break;
		case 1: v = (b >> (6 - 2 * (p / 2))) & 3; break;
		default: v = p < 4 ? b >> 4 : b & 15; break;
		}
		return kColours[s->colour_palette[v]];
	});
}

TEST(Pcw16, RecordAndPortDecoding)
{
	BOOT_PCW16(m);
	const game_driver *d = m->gamedrv;
	EXPECT_STREQ(d->description, "PCW16");
	EXPECT_STREQ(d->year, "1995");
	EXPECT_STREQ(d->manufacturer, "Amstrad plc");
	EXPECT_EQ(d->flags, 0x8u);
	EXPECT_EQ(m.cpu()->clock, 16000000u);
	EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), 0x200000u);
	boot_done(m);
	// the whole port address decodes: 01F8 misses the status handler
	pcw16_get_state()->system_status = 0x18;
	EXPECT_EQ(in(m, 0x00f8) & 0xfb, 0x18);
	EXPECT_NE(in(m, 0x01f8) & 0xfb, 0x18);
	pcw16_get_state()->system_status = 0;
	// the power switch reaches the second UART's modem status
	out(m, 0x2c, 0x00);   // a modem-control write refreshes the inputs
	EXPECT_EQ(in(m, 0x2e) & 0x40, 0x40);
	ASSERT_TRUE(sys_set_field(m, "EXTRA", 0x40, 0x00));
	out(m, 0x2c, 0x00);
	EXPECT_EQ(in(m, 0x2e) & 0x40, 0x00);
}

// The serial mouse on the first UART (ports 20-27) and the parallel port at
// 38-3A.
TEST(Pcw16, MouseAndParallelPort)
{
	BOOT_PCW16(m);
	boot_done(m);
	ASSERT_TRUE(sys_set_field(m, "pc_mouse_misc", 0x80, 0x00));   // Microsoft
	out(m, 0x22, 0x07);   // FIFOs on and cleared
	while (in(m, 0x25) & 0x01)
		in(m, 0x20);
	out(m, 0x24, 0x03);   // DTR and RTS: the mouse identifies itself
	m.run_frames(2);
	ASSERT_EQ(in(m, 0x25) & 0x01, 0x01);
	EXPECT_EQ(in(m, 0x20), 'M');
	EXPECT_EQ(in(m, 0x25) & 0x01, 0x00);

	out(m, 0x38, 0x5a);
	EXPECT_EQ(in(m, 0x38), 0x5a);
	EXPECT_EQ(in(m, 0x39), 0x57) << "no paper: busy";
	out(m, 0x3a, 0x1c);
	EXPECT_EQ(in(m, 0x3a), 0xfc);
}

// The parallel port's ACK interrupt reaches INT of the Z80 (the line it
// shares with the interrupt status).
TEST(Pcw16, ParallelPortInterruptReachesTheZ80)
{
	const std::vector<uint8_t> rom = pcw16_rom();
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	sys_setup how;
	how.roms = { { "pcw045.sys", rom } };
	how.media = { { "printer", "out.prn", "" } };
	sys_machine m("pcw16", how);
	boot_done(m);
	const auto int_line = [&] { return cpu_get_class_data(m.cpu())->input[0].curstate; };
	EXPECT_EQ(in(m, 0x39) & 0x80, 0x80) << "paper in: not busy";
	out(m, 0x38, 'P');
	out(m, 0x3a, 0x15);   // interrupt enable, STROBE
	out(m, 0x3a, 0x14);
	m.run_for(attotime_make(0, 19 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ(int_line(), ASSERT_LINE);
	m.run_for(attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ(int_line(), CLEAR_LINE);
}

TEST(Pcw16, Banking)
{
	BOOT_PCW16(m);
	boot_done(m);
	uint8_t *ram = dram(m);
	// ROM: block 3 is ROM region 1C000 (file offset C000); writes vanish
	out(m, 0xf1, 0x03);
	EXPECT_EQ(peek(m, 0x4000), rom_[0xc000]);
	EXPECT_EQ(peek(m, 0x7fff), rom_[0xffff]);
	poke(m, 0x4000, uint8_t(~rom_[0xc000]));
	EXPECT_EQ(peek(m, 0x4000), rom_[0xc000]);
	EXPECT_EQ(m.log().find("unmapped"), std::string::npos);
	// DRAM: 80 the first block, FF the last
	out(m, 0xf1, 0x80);
	poke(m, 0x4001, 0x11);
	EXPECT_EQ(ram[0x000001], 0x11);
	out(m, 0xf1, 0xff);
	poke(m, 0x4002, 0x22);
	EXPECT_EQ(ram[0x1fc002], 0x22);
	// flash: 04 chip 0 at 10000, 7F chip 1 block 3F; the identifier answers
	uint8_t *flash0 = static_cast<uint8_t *>(intelflash_getmemptr(0));
	uint8_t *flash1 = static_cast<uint8_t *>(intelflash_getmemptr(1));
	flash0[0x10003] = 0x33;
	flash1[0xfc004] = 0x44;
	out(m, 0xf1, 0x04);
	EXPECT_EQ(peek(m, 0x4003), 0x33);
	out(m, 0xf1, 0x7f);
	EXPECT_EQ(peek(m, 0x4004), 0x44);
	poke(m, 0x4000, 0x90);
	EXPECT_EQ(peek(m, 0x4000), 0x89);
	EXPECT_EQ(peek(m, 0x4001), 0xa2);
	poke(m, 0x4000, 0xff);
	EXPECT_EQ(in(m, 0xf1), 0x7f);
	// one flash block in two windows: a command through one shows in both
	out(m, 0xf1, 0x04);
	out(m, 0xf2, 0x04);
	poke(m, 0x8000, 0x70);
	EXPECT_EQ(peek(m, 0x4000), 0x80) << "the status, through the other window";
	poke(m, 0x4000, 0xff);
	EXPECT_EQ(peek(m, 0x8003), 0x33);
	// a write to one register leaves the other windows as they were
	EXPECT_EQ(peek(m, kStatus), 0);
	out(m, 0xf0, 0x81);
	EXPECT_EQ(peek(m, kStatus), 0);
	EXPECT_EQ(peek(m, 0x8003), 0x33);
}

// A flash window's routines carry the names of their families.
TEST(Pcw16, FlashWindowsNameTheirHandlerFamilies)
{
	BOOT_PCW16(m);
	boot_done(m);
	const struct { uint8_t bank; const char *read, *write; } cases[] = {
		{ 0x04, "pcw16_flash0_bank_handlers_r[bank]", "pcw16_flash0_bank_handlers_w[bank]" },
		{ 0x7f, "pcw16_flash1_bank_handlers_r[bank]", "pcw16_flash1_bank_handlers_w[bank]" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.bank));
		out(m, 0xf2, c.bank);
		EXPECT_EQ(sys_handler_name(m, 0, 0x8123), c.read);
		EXPECT_EQ(sys_handler_name(m, 1, 0x8123), c.write);
	}
}

TEST(Pcw16, TimerCountThroughPortF7)
{
	BOOT_PCW16(m);
	boot_done(m);
	in(m, 0xf7);
	m.run_for(attotime_make(0, 5830 * (ATTOSECONDS_PER_SECOND / 1000000) * 3 + ATTOSECONDS_PER_SECOND / 10000));
	EXPECT_EQ(in(m, 0xf8) & 0x01, 0x01);
	EXPECT_EQ(in(m, 0xf7), 3);
	EXPECT_EQ(in(m, 0xf7), 0);
	EXPECT_EQ(in(m, 0xf8) & 0x01, 0x00) << "the read ends the timer's request";
	m.run_seconds(1);
	EXPECT_EQ(in(m, 0xf7), 15);
}

TEST(Pcw16, Clock)
{
	BOOT_PCW16(m);
	boot_done(m);
	// stopped: the year reads with bit 7, the seconds stand
	out(m, 0xff, 5);
	out(m, 0xf9, 0);
	const uint8_t seconds = in(m, 0xfa);
	m.run_seconds(2);
	EXPECT_EQ(in(m, 0xff), 0x85);
	EXPECT_EQ(in(m, 0xfa), seconds);
	// 60 seconds written while stopped carry at the next tick
	out(m, 0xfb, 7);
	out(m, 0xfa, 60);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	EXPECT_EQ(in(m, 0xfa), 0);
	EXPECT_EQ(in(m, 0xfb), 8);
	// 31 December of year 127, 23:59:59 rolls to 1 January of year 0
	out(m, 0xf9, 1);
	out(m, 0xff, 127);
	out(m, 0xfe, 12);
	out(m, 0xfd, 31);
	out(m, 0xfc, 23);
	out(m, 0xfb, 59);
	out(m, 0xfa, 59);
	m.run_for(attotime_make(1, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(in(m, 0xff), 0);
	EXPECT_EQ(in(m, 0xfe), 1);
	EXPECT_EQ(in(m, 0xfd), 1);
	EXPECT_EQ(in(m, 0xfc), 0);
	// February of year 4 has 29 days, of year 5 28
	const struct
	{
		uint8_t year, day_after_28th;
	} febs[] = { { 4, 29 }, { 5, 1 } };
	for (const auto &f : febs)
	{
		out(m, 0xff, f.year);
		out(m, 0xfe, 2);
		out(m, 0xfd, 28);
		out(m, 0xfc, 23);
		out(m, 0xfb, 59);
		out(m, 0xfa, 59);
		m.run_for(attotime_make(1, ATTOSECONDS_PER_SECOND / 50));
		EXPECT_EQ(in(m, 0xfd), f.day_after_28th) << int(f.year);
	}
	// months outside 1-12 take the nearest month's length
	for (uint8_t month : { 0, 13, 255 })
	{
		out(m, 0xfe, month);
		EXPECT_GE(pcw16_get_state()->rtc_month_len, 28) << int(month);
		EXPECT_LE(pcw16_get_state()->rtc_month_len, 31) << int(month);
	}
}

TEST(Pcw16, ClockStartsWithJanuarysLength)
{
	BOOT_PCW16(m);
	EXPECT_EQ(pcw16_get_state()->rtc_month_len, 31);
}

TEST(Pcw16, KeyboardLinkWaitsForTheLine)
{
	BOOT_PCW16(m);
	boot_done(m);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	// set 3: A is 1C, with an odd number of bits (parity bit 7 clear)
	EXPECT_EQ(in(m, 0xf8) & 0x02, 0x02);
	EXPECT_EQ(in(m, 0xf5) & 0xf0, 0x50);
	m.press(ITEM_ID_A, false);
	m.run_frames(3);
	EXPECT_EQ(pcw16_get_state()->kbd_shift_data, 0x1c) << "the release waits for the line";
	EXPECT_EQ(in(m, 0xf4), 0x1c);
	EXPECT_EQ(in(m, 0xf8) & 0x02, 0x00);
	m.run_frames(2);
	EXPECT_EQ(in(m, 0xf4), 0xf0);
	m.run_frames(2);
	EXPECT_EQ(in(m, 0xf4), 0x1c);
	// a byte to the keyboard: FF answers FA then AA
	out(m, 0xf4, 0xff);
	out(m, 0xf5, 0x02);
	out(m, 0xf5, 0x01);
	EXPECT_EQ(in(m, 0xf5) & 0x10, 0x10);
	out(m, 0xf5, 0x04);
	m.run_frames(2);
	EXPECT_EQ(in(m, 0xf4), 0xfa);
	m.run_frames(2);
	EXPECT_EQ(in(m, 0xf4), 0xaa);
}

TEST(Pcw16, Screen)
{
	BOOT_PCW16(m);
	boot_done(m);
	pcw16_state *s = pcw16_get_state();
	uint8_t *ram = dram(m);
	m.run_frames(1);
	sys_picture got = sys_frame(m);
	ASSERT_EQ(got.width, 656);
	EXPECT_EQ(sys_picture_difference(got, pcw16_picture(s, ram)), "");
	EXPECT_EQ(got.at(0, 0) & 0xffffff, kColours[13]);
	// display off with 09: colour 9 everywhere
	out(m, 0xf7, 0x09);
	m.run_frames(1);
	got = sys_frame(m);
	EXPECT_EQ(std::count(got.pixels.begin(), got.pixels.end(), 0xff000000u), 656 * 496);
	// bit 7: the border from colour register 1, whatever bits 0-4 hold
	out(m, 0xf7, 0xc9);
	m.run_frames(1);
	EXPECT_EQ(sys_frame(m).at(0, 0) & 0xffffff, kColours[s->colour_palette[1]]);
	// entry 3FFF (mode 0) wraps from 3FFFF to 30000; mode 1 byte E4
	out(m, 0xf7, 0x40);
	ram[0xfc00] = 0xff;
	ram[0xfc01] = 0x3f;
	for (int i = 0; i < 80; i++)
		ram[0x30000 + i] = uint8_t(0x0f + i);
	ram[0x3fff0] = 0x81;
	ram[0xfc02] = 0x00;
	ram[0xfc03] = 0x50;   // mode 1 at DRAM 0x10000
	ram[0x10000] = 0xe4;
	m.run_frames(1);
	got = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(got, pcw16_picture(s, ram)), "");
	EXPECT_EQ(got.at(8, 8) & 0xffffff, kColours[s->colour_palette[1]]) << "3FFF0 bit 7";
	EXPECT_EQ(got.at(9, 8) & 0xffffff, kColours[s->colour_palette[0]]);
	EXPECT_EQ(got.at(8 + 16 * 8, 8) & 0xffffff, kColours[s->colour_palette[(0x0f >> 7) & 1]]) << "byte 16: 30000";
	const int pens[8] = { 3, 3, 2, 2, 1, 1, 0, 0 };
	for (int p = 0; p < 8; p++)
		EXPECT_EQ(got.at(8 + p, 9) & 0xffffff, kColours[s->colour_palette[pens[p]]]) << p;
}

// A sector through the floppy glue: motor on through the DOR, then Read Data
// in non-DMA mode, polled through the main status register.
// Track 0 head 0 of nine 512-byte MFM sectors as an ImageDisk image, the
// sector data of the raw image given.
std::string imd_track0(const std::string &raw)
{
	std::string image = "IMD 1.18: pcw16 test\r\n\x1a";
	image += char(5);   // 250 kbps MFM
	image += char(0);
	image += char(0);
	image += char(9);
	image += char(2);   // 512 bytes
	for (int sector = 1; sector <= 9; sector++)
		image += char(sector);
	for (int sector = 0; sector < 9; sector++)
		image += char(1) + raw.substr(size_t(sector) * 512, 512);
	return image;
}

// A sector read through the glue from a raw image and from one of the
// core's default formats.
TEST(Pcw16, FloppySectorThroughTheGlue)
{
	std::string disk(720 * 1024, '\0');
	for (size_t i = 0; i < 512; i++)
		disk[512 + i] = char(i * 3 + 1);   // track 0 head 0 sector 2
	for (const auto &[file, image] : { std::make_pair("disk.dsk", disk), std::make_pair("disk.imd", imd_track0(disk)) })
	{
		SCOPED_TRACE(file);
		const std::vector<uint8_t> rom = pcw16_rom();
		ASSERT_FALSE(rom.empty());
		sys_setup how;
		how.roms = { { "pcw045.sys", rom } };
		how.media = { { "floppydisk1", file, image } };
		sys_machine m("pcw16", how);
		boot_done(m);
		upd765_poller fdc{ [&] { return in(m, 0x1c); }, [&] { return in(m, 0x1d); }, [&](uint8_t v) { out(m, 0x1d, v); },
			               [&] { m.run_cycles(100); } };
		out(m, 0x1a, 0x1c);   // drive 0, motor 0, out of reset, DMA and interrupts on
		m.run_frames(2);
		fdc.sense_pending([&] { return (in(m, 0xf8) & 0x40) != 0; });
		ASSERT_EQ(in(m, 0xf8) & 0x40, 0x00);
		// NMI routing: one NMI for the recalibration's rising edge, none while
		// the level stays high
		out(m, 0xf8, 2);
		const std::vector<int> data = fdc.read_sector(2, [&] {
			m.run_frames(5);
			EXPECT_EQ(in(m, 0xf8) & 0x40, 0x40);
			EXPECT_EQ(peek(m, 0xf010), 1);
			m.run_frames(5);
			EXPECT_EQ(peek(m, 0xf010), 1);
			out(m, 0xf8, 4);
		});
		EXPECT_EQ(in(m, 0xf8) & 0x40, 0x00) << "the result read ends the floppy interrupt";
		for (int i = 0; i < 512; i++)
			ASSERT_EQ(data[size_t(i)], uint8_t(i * 3 + 1)) << i;
	}
}

// Disk images that cannot be read are refused with a message and a
// non-zero result.
TEST(Pcw16, BadDiskImages)
{
	const std::vector<uint8_t> rom = pcw16_rom();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("pcw16/pcw045.sys", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("empty.dsk", ""));
	ASSERT_TRUE(dir.write("short.dsk", std::string(100, '\0')));
	ASSERT_TRUE(dir.write("cut.dsk", std::string(720 * 1024 - 1000, '\0')));
	for (const char *file : { "empty.dsk", "short.dsk", "cut.dsk" })
	{
		SCOPED_TRACE(file);
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("pcw16 -rompath . "
		                                                "-video none -nothrottle -seconds_to_run 1 -flop1 ") + file,
		                                            &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("Device Floppy Disk load (" + std::string(file) + ") failed"), std::string::npos) << out;
	}
}

// Our program programs the flash at the first run; at the second it finds
// the bytes from the NVRAM file (the border says which). The final snapshots
// equal the pictures built from the DRAM.
TEST(Pcw16, FlashKeptAcrossRunsAndFinalSnapshot)
{
	const std::vector<uint8_t> rom = pcw16_rom();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("pcw16/pcw045.sys", std::string(rom.begin(), rom.end())));
	const int borders[2] = { 13, 12 };
	for (int run = 0; run < 2; run++)
	{
		SCOPED_TRACE(run);
		int status = 0;
		const std::string out = sys_drux(dir.path(), "pcw16 -rompath . "
		                                                "-video none -nothrottle -seconds_to_run 3",
		                                            &status);
		ASSERT_EQ(status, 0) << out;
		const sys_picture got = sys_png_picture(dir.path() + "/snap/pcw16/final.png");
		ASSERT_EQ(got.width, 656);
		EXPECT_EQ(got.at(0, 0) & 0xffffff, kColours[borders[run]]);
		std::remove((dir.path() + "/snap/pcw16/final.png").c_str());
	}
	const std::string nv = dir.read("nvram/pcw16.nv");
	ASSERT_EQ(nv.size(), 0x200000u);
	EXPECT_EQ(nv.substr(0x10000, 3), "PCW");
	EXPECT_EQ(uint8_t(nv[0x10003]), 0xff);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pcw16 -rompath . -status f000 -png final.png"));
}

// Flash NVRAM files of the wrong size load what they hold and say so.
TEST(Pcw16, FlashNvramOfTheWrongSize)
{
	const std::vector<uint8_t> rom = pcw16_rom();
	ASSERT_FALSE(rom.empty());
	for (size_t size : { size_t(0), size_t(0x100000 - 1), size_t(0x300000) })
	{
		SCOPED_TRACE(size);
		temp_dir dir;
		ASSERT_TRUE(dir.write("pcw16/pcw045.sys", std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(dir.write("nvram/pcw16.nv", std::string(size, 'P')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "pcw16 -rompath . "
		                                                "-video none -nothrottle -seconds_to_run 1 -log",
		                                            &status);
		EXPECT_EQ(status, 0) << out;
		const std::string log = dir.read("error.log");
		EXPECT_NE(log.find("pcw16: the flash NVRAM file is " + std::to_string(size) + " bytes"), std::string::npos)
		    << log;
		EXPECT_EQ(dir.read("nvram/pcw16.nv").size(), 0x200000u) << "saved whole at exit";
	}
}

} // namespace
