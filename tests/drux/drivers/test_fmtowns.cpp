// The FM Towns family: the records and ROM sets, a boot image of ours
// (townsrom.h) that probes the system ports, the banking around C0000-FFFFF,
// the floppy glue and, in protected mode, the high ROM and CMOS windows;
// the uPD71071 DMA controllers through their ports; the keyboard, game
// ports and mouse; a YM3438 note at its pitch; refused floppy images.
#include "guestrun.h"
#include "systest.h"
#include "tempdir.h"
#include "townstest.h"

#include "drux/devices/flopdrv.h"
#include "drux/drivers/fmtowns.h"
#include "emu/driver.h"
#include "emu/emuopts.h"
#include "emu/machine/upd71071.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sys/wait.h>
#include <string>
#include <vector>

namespace {

fmtowns_state *state(sys_machine &m) { return fmtowns_get_state(m); }

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_32le(m.program(), a); }
uint32_t peek32(sys_machine &m, offs_t a) { return memory_read_dword_32le(m.program(), a); }
uint8_t in8(sys_machine &m, offs_t port) { return memory_read_byte_32le(io(m), port); }
void out8(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_32le(io(m), port, data); }
uint32_t in32(sys_machine &m, offs_t port) { return memory_read_dword_32le(io(m), port); }
void out32(sys_machine &m, offs_t port, uint32_t data) { memory_write_dword_32le(io(m), port, data); }

/* ----- the system probe ----- */

// Results from 0x510 up (see the Probe test); 16-bit real mode from 0000:1000,
// then protected mode with flat 4 GB segments.
const std::string PROBE = std::string(R"(
	; port 26 counts down by 19 a read
	in al, 0x26
	mov [0x510], al
	in al, 0x26
	mov [0x511], al
	; RTC register 15 through the latch and the select port
	mov al, 0x0f
	out 0x70, al
	mov al, 0x81
	out 0x80, al
	in al, 0x70
	mov [0x512], al
	; port 60: the mask bits are 0 after reset; bit 0 follows PIT counter 0
	in al, 0x60
	and al, 0x1c
	mov [0x513], al
	mov al, 0x36             ; counter 0, mode 3, count 4
	out 0x46, al
	mov al, 4
	out 0x40, al
	xor al, al
	out 0x40, al
	xor bl, bl
	mov bh, 0xff
	mov cx, 400
.pit:
	in al, 0x60
	or bl, al
	and bh, al
	loop .pit
	and bl, 1
	and bh, 1
	mov [0x514], bl
	mov [0x515], bh
	mov al, 0x05
	out 0x60, al
	in al, 0x60
	and al, 0x1c
	mov [0x516], al
	mov al, 0
	out 0x60, al
	; machine ID and the serial ROM's first byte
	in al, 0x30
	mov [0x518], al
	in al, 0x31
	mov [0x519], al
	mov al, 0x80
	out 0x32, al
	xor al, al
	out 0x32, al
	xor bl, bl
	mov cx, 8
.serial:
	in al, 0x32
	and al, 1
	shl al, 7
	shr bl, 1
	or bl, al
	mov al, 0x40
	out 0x32, al
	xor al, al
	out 0x32, al
	loop .serial
	mov [0x51a], bl
	; CB000: RAM in RAM mode; the ANK font with RAM mode off and the font on
	mov ax, 0xcb00
	mov es, ax
	mov al, 0x80
	mov dx, 0x404
	out dx, al
	mov byte [es:0], 0x5a
	mov al, [es:0]
	mov [0x520], al
	mov dx, 0x404
	in al, dx
	and al, 0x80
	mov [0x521], al
	xor al, al
	mov dx, 0x404
	out dx, al
	mov ax, 0xc000
	mov fs, ax
	mov byte [fs:0xff99], 1
	mov al, [es:0]
	mov [0x522], al
	mov byte [fs:0xff99], 0
	mov al, [es:0]
	mov [0x523], al
	; F8000: the boot ROM, or RAM with port 480 bit 1; writes reach RAM
	mov ax, 0xf800
	mov es, ax
	mov byte [es:0], 0x77
	mov al, [es:0]
	mov [0x524], al
	mov al, 2
	mov dx, 0x480
	out dx, al
	mov al, [es:0]
	mov [0x525], al
	mov dx, 0x480
	in al, dx
	mov [0x526], al
	xor al, al
	mov dx, 0x480
	out dx, al
	mov al, [es:0]
	mov [0x527], al
	; the floppy glue: 0xD0 does not reach the controller; port 208 by drive
	mov al, 1
	mov dx, 0x20c
	out dx, al
	mov al, 0x03             ; restore, slowest rate
	mov dx, 0x200
	out dx, al
	mov dx, 0x200
	in al, dx
	and al, 1
	mov [0x528], al
	mov al, 0xd0
	mov dx, 0x200
	out dx, al
	mov dx, 0x200
	in al, dx
	and al, 1
	mov [0x529], al
	mov dx, 0x208
	in al, dx
	mov [0x52a], al
	mov al, 4
	mov dx, 0x20c
	out dx, al
	mov dx, 0x208
	in al, dx
	mov [0x52b], al
	mov al, 0x10
	mov dx, 0x208
	out dx, al
	; CMOS byte 1 through port 3002
	mov al, 0xa5
	mov dx, 0x3002
	out dx, al

	; protected mode, flat
)") + towns_flat_32(R"(
	mov eax, [0xc2100000 + 0x3d800]
	mov [0x540], eax
	mov al, [0xc2140001]
	mov [0x544], al
	mov eax, [0xfffc0000 + 0x38000]
	mov [0x548], eax
	mov dword [0x00100000], 0x12345678
	mov eax, [0x00100000]
	mov [0x54c], eax
	mov al, [0xd8001]
	mov [0x550], al
	mov byte [0x500], 0
.idle:
	hlt
	jmp .idle

)");

TEST(FmtownsProbe, SystemPortsBanksAndWindows)
{
	const std::vector<uint8_t> boot = towns_boot_image(PROBE);
	ASSERT_FALSE(boot.empty());
	sys_setup how;
	how.roms = towns_rom_files("fmtowns", boot);
	sys_machine m("fmtowns", how);
	m.run_frames(5);
	ASSERT_EQ(peek(m, kTownsStatus), 0) << "the probe did not finish";

	EXPECT_EQ(peek(m, 0x510), 0xed);
	EXPECT_EQ(peek(m, 0x511), 0xda);
	EXPECT_EQ(peek(m, 0x512), 0x80);            // register 15 holds 0
	EXPECT_EQ(peek(m, 0x513), 0x00);
	EXPECT_EQ(peek(m, 0x514), 1) << "PIT output 0 never high at port 60";
	EXPECT_EQ(peek(m, 0x515), 0) << "PIT output 0 never low at port 60";
	EXPECT_EQ(peek(m, 0x516), 0x14);
	EXPECT_EQ(peek(m, 0x518), 0x01);
	EXPECT_EQ(peek(m, 0x519), 0x01);
	EXPECT_EQ(peek(m, 0x51a), 0x04);            // the default serial ROM
	EXPECT_EQ(peek(m, 0x520), 0x5a);
	EXPECT_EQ(peek(m, 0x521), 0x80);
	EXPECT_EQ(peek(m, 0x522), towns_font_byte(FMTOWNS_USER_ANK_FONT));
	EXPECT_EQ(peek(m, 0x523), 0x5a);
	EXPECT_EQ(peek(m, 0x524), boot[0]);
	EXPECT_EQ(peek(m, 0x525), 0x77);
	EXPECT_EQ(peek(m, 0x526), 0x02);
	EXPECT_EQ(peek(m, 0x527), boot[0]);
	EXPECT_EQ(peek(m, 0x528), 1) << "restore not busy";
	EXPECT_EQ(peek(m, 0x529), 1) << "0xD0 reached the controller";
	EXPECT_EQ(peek(m, 0x52a), 7);
	EXPECT_EQ(peek(m, 0x52b), 1);
	uint32_t font = 0, sys = 0;
	for (int i = 3; i >= 0; i--)
	{
		font = (font << 8) | towns_font_byte(FMTOWNS_USER_ANK_FONT + i);
		sys = (sys << 8) | boot[i];
	}
	EXPECT_EQ(peek32(m, 0x540), font);
	EXPECT_EQ(peek(m, 0x544), 0xa5);
	EXPECT_EQ(peek32(m, 0x548), sys);
	EXPECT_EQ(peek32(m, 0x54c), 0x12345678u);
	EXPECT_EQ(peek(m, 0x550), 0xa5);

	// with drive 2 selected the motor bit reaches no drive; with drive 0 it
	// sets and clears drive 0's ready state
	running_device *drive0 = floppy_get_device(m, 0);
	running_device *drive2 = floppy_get_device(m, 2);
	ASSERT_NE(drive0, nullptr);
	ASSERT_NE(drive2, nullptr);
	out8(m, 0x20c, 1);
	out8(m, 0x208, 0x00);
	EXPECT_FALSE(floppy_drive_get_flag_state(drive0, FLOPPY_DRIVE_READY));
	out8(m, 0x20c, 4);
	out8(m, 0x208, 0x10);
	EXPECT_FALSE(floppy_drive_get_flag_state(drive0, FLOPPY_DRIVE_READY));
	EXPECT_FALSE(floppy_drive_get_flag_state(drive2, FLOPPY_DRIVE_READY));
	out8(m, 0x20c, 1);
	out8(m, 0x208, 0x10);
	EXPECT_TRUE(floppy_drive_get_flag_state(drive0, FLOPPY_DRIVE_READY));
}

// Every record boots the probe's idle loop from its own file layout; the
// Marty family's machine ID differs and its serial ROM comes from the set.
TEST(FmtownsRecords, EachBootsItsOwnLayout)
{
	const struct { const char *system; uint16_t id; uint8_t serial23; } cases[] = {
		{ "fmtowns", 0x0101, 0x01 },
		{ "fmtownsa", 0x0101, 0x01 },
		{ "fmtmarty", 0x034a, 0x01 },
		{ "carmarty", 0x034a, 0x23 },
	};
	const std::vector<uint8_t> boot = towns_boot_image(towns_idle());
	ASSERT_FALSE(boot.empty());
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_setup how;
		how.roms = towns_rom_files(c.system, boot);
		sys_machine m(c.system, how);
		m.run_frames(2);
		EXPECT_EQ(peek(m, kTownsStatus), 0);
		EXPECT_EQ(state(m)->towns_machine_id, c.id);
		EXPECT_EQ(state(m)->towns_serial_rom[23], c.serial23);
		EXPECT_EQ(state(m)->user[0x1bd800], towns_font_byte(0x1bd800));
	}
}

TEST(FmtownsRecords, RunsUnderSysrun)
{
	temp_dir dir;
	ASSERT_TRUE(towns_write_rom_dir(dir, "fmtowns", towns_boot_image(towns_idle())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "fmtowns -rompath . -status 500 -frames 30"));
}

// A guest that zeroes the vector table and runs UD2 at 0000:0000, the
// address of every vector: each #UD enters the UD2 again, and the run
// still reaches its two emulated seconds (the deliveries cost cycles).
TEST(FmtownsRecords, AFaultThatEntersItselfLeavesTheRunGoing)
{
	temp_dir dir;
	ASSERT_TRUE(towns_write_rom_dir(dir, "fmtowns", towns_boot_image(R"(
	mov byte [0x500], 0
	xor ax, ax
	mov es, ax
	xor di, di
	mov cx, 0x200
	cld
	rep stosw
	mov ax, 0x2000
	mov ss, ax
	mov word [0], 0x0b0f
	jmp 0x0000:0x0000
)")));
	EXPECT_TRUE(sys_guest_run_ok(
	    sys_drux_guest_run(dir.path(), "fmtowns -rompath . -video none -nosound -nothrottle -seconds_to_run 2", 60),
	    30));
}

/* ----- sound ----- */

// A YM3438 note of ours through ports 4D8/4DA: channel 1, algorithm 7 with
// only operator 4 sounding at multiplier 1, so the note is
// fnum x 2^(block - 1) x (clock / 144) / 2^20 Hz.
const int kNoteBlock = 4, kNoteFnum = 644;

std::string ym3438_note()
{
	std::string code = "%macro opn 2\n\tmov dx, 0x4d8\n\tmov al, %1\n\tout dx, al\n"
	                   "\tmov dx, 0x4da\n\tmov al, %2\n\tout dx, al\n%endmacro\n";
	auto opn = [&](int reg, int value) { code += "\topn " + std::to_string(reg) + ", " + std::to_string(value) + "\n"; };
	for (int slot : { 0x00, 0x04, 0x08, 0x0c })
	{
		opn(0x30 + slot, 0x01);
		opn(0x40 + slot, slot == 0x0c ? 0x00 : 0x7f);
		opn(0x50 + slot, 0x1f);
		opn(0x60 + slot, 0x00);
		opn(0x70 + slot, 0x00);
		opn(0x80 + slot, 0x0f);
	}
	opn(0xb0, 0x07);
	opn(0xb4, 0xc0);
	opn(0xa4, (kNoteBlock << 3) | (kNoteFnum >> 8));
	opn(0xa0, kNoteFnum & 0xff);
	opn(0x28, 0xf0);
	return code;
}

TEST(FmtownsSound, Ym3438NoteAtItsPitch)
{
	const double want = kNoteFnum * double(1 << (kNoteBlock - 1)) * (7670442.0 / 144.0) / double(1 << 20);
	sys_setup how = towns_setup("fmtowns", ym3438_note() + towns_idle());
	ASSERT_FALSE(how.roms.empty());
	how.record = true;
	{
		sys_machine m("fmtowns", how);
		m.run_frames(30);
		ASSERT_EQ(peek(m, kTownsStatus), 0);
		const std::vector<int16_t> s = sys_channel(m.samples(), 0);
		const size_t skip = size_t(m.sample_rate() / 60 * 5);
		ASSERT_GT(s.size(), skip + 4800);
		EXPECT_NEAR(sys_tone_frequency(s, m.sample_rate(), skip), want, want * 0.01);
	}

	// the same through the runner's -wav, the program passing some 0.5 s later
	const std::string delay = "\tmov bx, 12\n.outer:\txor cx, cx\n.inner:\tloop .inner\n\tdec bx\n\tjnz .outer\n";
	temp_dir dir;
	ASSERT_TRUE(towns_write_rom_dir(dir, "fmtowns", towns_boot_image(ym3438_note() + delay + towns_idle())));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "fmtowns -rompath . -status 500 -frames 60 -wav t.wav"));
	const std::vector<int16_t> wav = sys_channel(sys_wav_samples(dir.read("t.wav")), 0);
	ASSERT_GT(wav.size(), 20000u);
	EXPECT_NEAR(sys_tone_frequency(wav, 48000, 4800), want, want * 0.01);
}

// The serial ROM read-out past its 256 bits starts over at byte 0 instead
// of reading past the 32 bytes.
TEST(FmtownsSerialRom, ReadOutWrapsAfter256Bits)
{
	sys_machine m("fmtowns", towns_setup("fmtowns", towns_idle()));
	m.run_frames(1);
	out8(m, 0x32, 0x80);
	out8(m, 0x32, 0x00);
	std::vector<uint8_t> bytes(34, 0);
	for (int bit = 0; bit < 34 * 8; bit++)
	{
		bytes[bit / 8] |= uint8_t((in8(m, 0x32) & 1) << (bit % 8));
		out8(m, 0x32, 0x40);
		out8(m, 0x32, 0x00);
	}
	const uint8_t head[8] = { 0x04, 0x65, 0x54, 0xa4, 0x95, 0x45, 0x35, 0x5f };
	EXPECT_EQ(0, std::memcmp(bytes.data(), head, 8));
	EXPECT_EQ(bytes[23], 0x01);
	EXPECT_EQ(bytes[29], 0x10);
	EXPECT_EQ(bytes[32], 0x04);
	EXPECT_EQ(bytes[33], 0x65);
}

/* ----- RTC ----- */

TEST(FmtownsRtc, SecondsCarryIntoMinutesAndHoursWrapAt24)
{
	sys_setup how = towns_setup("fmtowns", towns_idle());
	sys_machine m("fmtowns", how);
	uint8_t *d = state(m)->towns_rtc_digits;
	const uint8_t start[13] = { 0, 3, 2, 1, 8, 0, 2, 1, 1, 6, 0, 9, 0 };
	m.run_frames(1);   // the first tick comes at once
	EXPECT_EQ(d[0], 1);
	EXPECT_EQ(0, std::memcmp(d + 1, start + 1, 12));
	// 23:59:58 plus two seconds
	const uint8_t late[6] = { 8, 5, 9, 5, 3, 2 };
	std::memcpy(d, late, 6);
	m.run_seconds(2);
	const uint8_t midnight[6] = { 0, 0, 0, 0, 0, 0 };
	EXPECT_EQ(0, std::memcmp(d, midnight, 6));
	EXPECT_EQ(d[7], 1);   // the date stays
	EXPECT_EQ(d[9], 6);
}

/* ----- uPD71071 ----- */

struct TownsDma : ::testing::Test
{
	sys_machine m{ "fmtowns", towns_setup("fmtowns", towns_idle()) };
	running_device *dma = state(m)->dma_1;
	TownsDma() { m.run_frames(1); }
	uint8_t reg(int r) { return in8(m, 0xa0 + r); }
	void set(int r, uint8_t v) { out8(m, 0xa0 + r, v); }
	// Channel ch at address with count, mode, unmasked.
	void program(int ch, uint32_t address, uint16_t count, uint8_t mode)
	{
		set(0, 0x01);
		set(1, uint8_t(ch));
		set(2, uint8_t(count));
		set(3, uint8_t(count >> 8));
		for (int i = 0; i < 4; i++)
			set(4 + i, uint8_t(address >> (8 * i)));
		set(10, mode);
		set(15, 0x00);
	}
	// The FDC's data register is channel 0's source.
	void fdc_data(uint8_t v) { out8(m, 0x206, v); }
	attotime usec(int n) { return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000)); }
};

TEST_F(TownsDma, InitialiseAndChannelSelect)
{
	set(0, 0x01);
	EXPECT_EQ(reg(15), 0x0f);
	EXPECT_EQ(reg(1), 0x01);
	// base-only: registers 2-7 give the base values; a write sets both
	set(1, 0x02);
	set(2, 0x30);
	set(3, 0x00);
	set(1, 0x06);
	EXPECT_EQ(reg(1), 0x14);
	EXPECT_EQ(reg(2), 0x30);
	set(2, 0x31);
	set(1, 0x02);
	EXPECT_EQ(reg(1), 0x04);
	EXPECT_EQ(reg(2), 0x31);   // the current count too
	EXPECT_EQ(reg(0), 0);
}

TEST_F(TownsDma, SingleTransferMovesOneByteAfterOneClock)
{
	program(0, 0x2000, 3, 0x44);
	fdc_data(0xa7);
	ASSERT_EQ(upd71071_dreq_w(dma, 1, 0), 0);
	EXPECT_EQ(reg(11) & 0x10, 0x10);             // the request bit
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2000000));
	EXPECT_NE(peek(m, 0x2000), 0xa7) << "moved before 1/clock";
	m.run_for(usec(1));
	EXPECT_EQ(peek(m, 0x2000), 0xa7);
	set(1, 0x00);
	EXPECT_EQ(reg(4), 0x01);                      // address + 1
	EXPECT_EQ(reg(5), 0x20);
	EXPECT_EQ(reg(2), 0x02);                      // count - 1
	// one byte a request
	m.run_for(usec(5));
	EXPECT_EQ(reg(4), 0x01);
}

TEST_F(TownsDma, AutoInitialiseReloadsAtCountZero)
{
	program(0, 0x3000, 0, 0x54);
	fdc_data(0x3c);
	upd71071_dreq_w(dma, 1, 0);
	m.run_for(usec(2));
	EXPECT_EQ(peek(m, 0x3000), 0x3c);
	set(1, 0x00);
	EXPECT_EQ(reg(4), 0x00);                      // reloaded from the base
	EXPECT_EQ(reg(5), 0x30);
	EXPECT_EQ(reg(2), 0x00);
}

TEST_F(TownsDma, RefusalsBlockModeAndRelease)
{
	program(0, 0x4000, 5, 0x84);                  // block mode: accepted, never moved
	fdc_data(0x99);
	EXPECT_EQ(upd71071_dreq_w(dma, 1, 0), 0);
	EXPECT_EQ(reg(11) & 0x10, 0x10);
	m.run_for(usec(10));
	EXPECT_NE(peek(m, 0x4000), 0x99);
	// releasing raises terminal count whatever the count; the second read
	// of register 11 shows it cleared, the request bits kept
	upd71071_dreq_w(dma, 1, 1);
	EXPECT_EQ(upd71071_dreq_w(dma, 0, 0), 0);
	const uint8_t first = reg(11);
	EXPECT_EQ(first & 0x01, 0x01);
	EXPECT_EQ(first & 0x20, 0x20);
	EXPECT_EQ(reg(11), first & 0xf0);
	// masked and disabled
	set(15, 0x01);
	EXPECT_EQ(upd71071_dreq_w(dma, 1, 0), 1);
	set(15, 0x00);
	set(8, 0x04);
	EXPECT_EQ(upd71071_dreq_w(dma, 1, 0), 2);
}

// The MB8877's DRQ reaches dma_1 channel 0 itself: a sector read lands in
// RAM with no program copying it.
TEST(FmtownsFloppy, SectorReachesRamThroughDmaChannel0)
{
	// a D88 image: one 2DD side, track 0 of sixteen 256-byte sectors
	std::string d88(0x2b0, '\0');
	std::memcpy(&d88[0], "DMA", 3);
	d88[0x1b] = 0x00;                             // 2D
	const uint32_t track0 = 0x2b0;
	std::memcpy(&d88[0x20], &track0, 4);
	for (int s = 1; s <= 16; s++)
	{
		std::string h(16, '\0');
		h[0] = 0; h[1] = 0; h[2] = char(s); h[3] = 1;
		h[4] = 16; h[5] = 0;
		h[0x0e] = 0x00; h[0x0f] = 0x01;            // 256 bytes
		d88 += h + std::string(256, char(0x40 + s));
	}
	const uint32_t size = uint32_t(d88.size());
	std::memcpy(&d88[0x1c], &size, 4);
	sys_setup how = towns_setup("fmtowns", towns_idle());
	how.media.push_back({ "flop1", "disk.d88", d88 });
	sys_machine m("fmtowns", how);
	m.run_frames(1);
	out8(m, 0xa0, 0x01);
	out8(m, 0xa1, 0x00);
	out8(m, 0xa2, 0xff);
	out8(m, 0xa3, 0x00);
	for (int i = 0; i < 4; i++)
		out8(m, 0xa4 + i, uint8_t(0x6000 >> (8 * i)));
	out8(m, 0xaa, 0x44);
	out8(m, 0xaf, 0x0e);                          // channel 0 unmasked
	out8(m, 0x20c, 1);
	out8(m, 0x208, 0x10);                         // motor, double density
	out8(m, 0x204, 3);
	out8(m, 0x200, 0x80);                         // read sector 3
	m.run_frames(10);
	EXPECT_EQ(peek(m, 0x6000), 0x43);
	EXPECT_EQ(peek(m, 0x60ff), 0x43);
	EXPECT_EQ(in8(m, 0x200) & 0x01, 0);
}

/* ----- keyboard, pads and mouse ----- */

TEST(FmtownsInput, ShiftAAndRelease)
{
	sys_machine m("fmtowns", towns_setup("fmtowns", towns_idle()));
	m.run_frames(1);
	EXPECT_EQ(in8(m, 0x602), 0x18);
	out8(m, 0x604, 1);
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(2);   // ports update at the frame's end
	EXPECT_EQ(in8(m, 0x600), 0x84);               // Shift's own event
	EXPECT_EQ(in8(m, 0x600), 0x53);
	m.press(ITEM_ID_A);
	m.run_frames(2);   // ports update at the frame's end
	EXPECT_EQ(in8(m, 0x602) & 0x01, 0x01);
	EXPECT_EQ(in8(m, 0x600), 0x84);
	EXPECT_EQ(in8(m, 0x600), 0x1e);
	EXPECT_EQ(in8(m, 0x602) & 0x01, 0x00);
	m.press(ITEM_ID_A, false);
	m.run_frames(2);   // ports update at the frame's end
	EXPECT_EQ(in8(m, 0x600), 0x94);
	EXPECT_EQ(in8(m, 0x600), 0x1e);
	// held, unread: nothing new
	m.run_frames(3);
	EXPECT_EQ(in8(m, 0x602) & 0x01, 0x00);
}

TEST(FmtownsInput, MartyScanSeesTheUnusedBitsRise)
{
	sys_machine m("fmtmarty", towns_setup("fmtmarty", towns_idle()));
	m.run_frames(1);
	// the last press event of the first scan: key4 bit 31, with Shift,
	// Ctrl and the kana keys among the pressed
	EXPECT_EQ(in8(m, 0x600), 0xac);
	EXPECT_EQ(in8(m, 0x600), 0x7f);
}

TEST(FmtownsInput, GamePorts)
{
	sys_machine m("fmtowns", towns_setup("fmtowns", towns_idle()));
	m.run_frames(1);
	ASSERT_TRUE(sys_set_field(m, "ctrltype", 0x0f, 0x00));
	ASSERT_TRUE(sys_set_field(m, "ctrltype", 0xf0, 0x00));
	m.run_frames(1);
	EXPECT_EQ(in32(m, 0x4d0), 0x00ff00ffu);
	ASSERT_TRUE(sys_set_field(m, "ctrltype", 0x0f, 0x01));
	m.run_frames(1);
	EXPECT_EQ(in32(m, 0x4d0) & 0xff, 0x7fu);      // mask 0x7F after reset
	m.press(ITEM_ID_1);                          // 1P Run
	m.run_frames(1);
	EXPECT_EQ(in32(m, 0x4d0) & 0xff, 0x73u);
	m.press(ITEM_ID_1, false);
	m.press(ITEM_ID_LCONTROL);                   // button 1, passed by mask bit 0
	m.run_frames(1);
	EXPECT_EQ(in32(m, 0x4d0) & 0xff, 0x6fu);
	out32(m, 0x4d4, 0x00000000);                 // COM low, triggers off
	EXPECT_EQ(in32(m, 0x4d0) & 0xff, 0x3fu);
}

TEST(FmtownsInput, MouseReadOutAndTimeout)
{
	sys_machine m("fmtowns", towns_setup("fmtowns", towns_idle()));
	m.run_frames(1);
	fmtowns_state *s = state(m);
	auto port2 = [&]() { return (in32(m, 0x4d0) >> 16) & 0xff; };
	auto com = [&](bool high) { out32(m, 0x4d4, high ? 0x00200000u : 0); };
	s->towns_mouse_last_x = 0x35;                // the mouse reads 0: dx = 0x35
	s->towns_mouse_last_y = 0xc2;
	com(false);                                  // no edge: the previous mask is 0
	com(true);                                   // rising: state 2, dx high
	EXPECT_EQ(port2() & 0x0f, 0x03u);
	EXPECT_EQ(port2() & 0x70, 0x70u);            // no buttons, COM high
	com(false);
	EXPECT_EQ(port2() & 0x0f, 0x05u);
	com(true);
	EXPECT_EQ(port2() & 0x0f, 0x0cu);
	com(false);
	EXPECT_EQ(port2() & 0x0f, 0x02u);
	m.run_for(attotime_make(0, 500 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ(s->towns_mouse_state, 5);
	m.run_for(attotime_make(0, 200 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ(s->towns_mouse_state, 0);
	EXPECT_EQ(port2() & 0x0f, 0x0fu);
}

/* ----- refused floppy images ----- */

// Sector 1 of drive 0 read by polling the MB8877 into 0000:2000.
const char *const READ_SECTOR = R"(
	mov dx, 0x20c
	mov al, 1
	out dx, al
	mov dx, 0x208
	mov al, 0x10
	out dx, al
	mov dx, 0x204
	mov al, 1
	out dx, al
	mov dx, 0x200
	mov al, 0x80
	out dx, al
	mov di, 0x2000
.poll:
	mov dx, 0x200
	in al, dx
	test al, 2
	jz .nodrq
	mov dx, 0x206
	in al, dx
	mov [di], al
	inc di
	jmp .poll
.nodrq:
	test al, 1
	jnz .poll
)";

// Bad images give a logged refusal and a non-zero exit, or load and are
// read as the format reads them; nothing is read outside the file
// (AddressSanitizer).
TEST(FmtownsFloppy, BadImagesAreRefusedCleanly)
{
	auto d88 = [](uint32_t track0, const std::string &body) {
		std::string image(0x2b0, '\0');
		image += body;
		const uint32_t size = uint32_t(image.size());
		std::memcpy(&image[0x1c], &size, 4);
		std::memcpy(&image[0x20], &track0, 4);
		return image;
	};
	// a sector header that claims 16 KB of data in a file of 100 bytes
	std::string long_sector(16, '\0');
	long_sector[2] = 1;
	long_sector[3] = 1;
	long_sector[4] = 1;
	long_sector[0x0f] = 0x40;
	// clang-format off
	const struct { const char *what, *file; std::string bytes; bool refused; } cases[] = {
		{ "an empty file",            "empty.d88", "",                                         true },
		{ "a cut D88 header",         "cut.d88",   std::string(0x20, 'x'),                     true },
		{ "random bytes",             "noise.dsk", std::string(5000, '\xa5'),                  true },
		{ "an oversized D88",         "big.d88",   std::string(0x2b0, '\0') + std::string(0x300000, 'o'), true },
		{ "a track past the image",   "past.d88",  d88(0x100000, ""),                          false },
		{ "a sector past the image",  "long.d88",  d88(0x2b0, long_sector + std::string(100, 'z')), false },
	};
	// clang-format on
	const std::vector<uint8_t> boot = towns_boot_image(std::string(READ_SECTOR) + towns_idle());
	ASSERT_FALSE(boot.empty());
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		ASSERT_TRUE(towns_write_rom_dir(dir, "fmtowns", boot));
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("fmtowns -rompath . -log -flop1 ") + c.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 1",
		                                 &status);
		const std::string all = out + dir.read("error.log");
		ASSERT_TRUE(WIFEXITED(status)) << all;
		if (c.refused)
		{
			EXPECT_NE(WEXITSTATUS(status), 0) << all;
			EXPECT_NE(all.find(std::string("load (") + c.file + ") failed"), std::string::npos) << all;
		}
		else
			EXPECT_EQ(WEXITSTATUS(status), 0) << all;
	}
}

} // namespace
