// The SG-1000 family: the records, cartridges of ours run through sysrun and
// the program, the loader's memory maps, the keyboard/joystick PPI, the
// SF-7000's IPL banking and floppy, the PSG's pitch, bad cartridge files and
// the save-state round trip.
#include "drux/devices/druxram.h"
#include "emu/runloop.h"
#include "sg1000rom.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string bytes_of(const std::vector<uint8_t> &v)
{
	return std::string(v.begin(), v.end());
}

// A cartridge of ours, padded to size bytes with a marker byte 0xA0 + k at
// the start of each 8 KB block k past the code.
std::string cart(const std::string &body, size_t size = 0x8000, const std::string &irq = "\tei\n\treti\n")
{
	std::vector<uint8_t> code = sys_assemble(ASM_Z80, sg1000rom::cartridge(body, irq));
	if (code.empty() || code.size() > size)
		return "";
	code.resize(size, 0xff);
	for (size_t k = 1; k * 0x2000 < size; k++)
		code[k * 0x2000] = uint8_t(0xa0 + k);
	return bytes_of(code);
}

sys_setup with_cart(const std::string &bytes)
{
	sys_setup how;
	how.media.push_back({ "cart", "x.sg", bytes });
	return how;
}

/* ----- records ----- */

TEST(Sg1000Records, ParentsFlagsAndDevices)
{
	struct row
	{
		const char *system, *parent;
		uint32_t flags;
		std::vector<std::string> words;
	};
	const row rows[] = {
		{ "sg1000", "0", 0x800, { "<description>SG-1000</description>", "sn76489a", ">1024</ramoption>" } },
		{ "sg1000m2", "sg1000", 0x800, { "SG-1000 II", ">2048</ramoption>", "tag=\"cassette\"" } },
		{ "sc3000", "0", 0x800, { "tag=\"cassette\"", ">2048</ramoption>", "control type=\"keyboard\"", "interface=\"sg1000_cart\"" } },
		{ "sc3000h", "sc3000", 0x800, { "SC-3000H" } },
		{ "sf7000", "sc3000", 0x800,
		  { "ipl.rom", "tag=\"floppy0\"", "extension name=\"sf7\"", "centronics:printer", ">65536</ramoption>",
		    "Baud rate" } },
		{ "omv1000", "sg1000", 0x8, { "omvbios.bin", "Tsukuda Original" } },
		{ "omv2000", "sg1000", 0x8, { "Othello Multivision FG-2000" } },
	};
	for (const row &r : rows)
		sys_expect_record(r.system, r.parent, r.flags, r.words);
	EXPECT_STREQ(driver_find_by_name("sc3000")->compatible_with, "sg1000");
}

/* ----- cartridges of ours ----- */

TEST(Sg1000, SysrunPassesOnTheStatusByteWithRamMirrored)
{
	// the status lives at C300; D100 is C100 a few mirrors up
	const std::string body = R"(
	ld a, 5ah
	ld (0d100h), a
	ld a, (0c100h)
	cp 5ah
	jp nz, fail
)";
	for (const char *system : { "sg1000", "sc3000", "sg1000m2" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		ASSERT_TRUE(dir.write("x.sg", cart(body)));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -cart x.sg -status 0xc300 -frames 100"));
	}
}

TEST(Sg1000, MemoryMapsByImageSize)
{
	// 40 KB: the last 8 KB at 8000-9FFF read-only; 48 KB: 8000-BFFF
	for (size_t size : { size_t(0xa000), size_t(0xc000) })
	{
		SCOPED_TRACE(size);
		sys_machine m("sg1000", with_cart(cart("", size)));
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0x8000), 0xa4);
		sys_poke(m, 0x8000, 0x11);
		EXPECT_EQ(sys_peek(m, 0x8000), 0xa4);
		if (size == 0xc000)
		{
			EXPECT_EQ(sys_peek(m, 0xa000), 0xa5);
		}
		EXPECT_EQ(sys_peek(m, 0xc300), 0);
	}
}

TEST(Sg1000, BasicLevel3GetsRamFrom8000)
{
	// the title at 6A20 gives 32 KB of RAM and no 2 KB mirror
	std::string basic = cart("", 0x8000);
	ASSERT_FALSE(basic.empty());
	const std::string title = "SC-3000 BASIC Level 3 ver 1.0";
	basic.replace(0x6a20, title.size(), title);
	for (bool level3 : { false, true })
	{
		SCOPED_TRACE(level3 ? "BASIC Level 3" : "other");
		sys_machine m("sc3000", with_cart(level3 ? basic : cart("")));
		m.run_frames(1);
		sys_poke(m, 0xc000, 0x12);
		sys_poke(m, 0xc800, 0x34);
		EXPECT_EQ(sys_peek(m, 0xc000), level3 ? 0x12 : 0x34);
		sys_poke(m, 0x8000, 0x56);
		sys_poke(m, 0xbfff, 0x78);
		if (level3)
		{
			EXPECT_EQ(sys_peek(m, 0x8000), 0x56);
			EXPECT_EQ(sys_peek(m, 0xbfff), 0x78);
		}
	}
}

TEST(Sg1000, TitleStringsMapRamOrTheTablet)
{
	// "annakmn" at 13B3: the drawing tablet's latch at 6000 (bit 0 set: X
	// clamped, clear: Y + 32), its data at A000 and pen at 8000; "ASCII
	// 1986" at 1CC3 and, on the SC-3000, "PIANO" at 0841: RAM at 8000-9FFF
	auto titled = [](size_t at, const std::string &title) {
		std::string bytes = cart("");
		bytes.replace(at, title.size(), title);
		return bytes;
	};
	{
		sys_machine m("sg1000", with_cart(titled(0x13b3, "annakmn")));
		m.run_frames(1);
		sys_poke(m, 0x6000, 1);
		EXPECT_EQ(sys_peek(m, 0xa000), 0x60);
		sys_poke(m, 0x6000, 0);
		EXPECT_EQ(sys_peek(m, 0xa000), 0x80);
		EXPECT_EQ(sys_peek(m, 0x8000) & 1, 0);   // pen up
		sys_poke(m, 0xa000, 0x12);   // a silent write
		EXPECT_EQ(sys_peek(m, 0xa000), 0x80);
	}
	struct row
	{
		const char *system;
		size_t at;
		const char *title;
	};
	const row rows[] = {
		{ "sg1000", 0x1cc3, "ASCII 1986" },
		{ "sc3000", 0x1cc3, "ASCII 1986" },
		{ "sc3000", 0x841, "PIANO" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + " " + r.title);
		sys_machine m(r.system, with_cart(titled(r.at, r.title)));
		m.run_frames(1);
		sys_poke(m, 0x8000, 0x5a);
		sys_poke(m, 0x9fff, 0xa5);
		EXPECT_EQ(sys_peek(m, 0x8000), 0x5a);
		EXPECT_EQ(sys_peek(m, 0x9fff), 0xa5);
	}
}

// The frame interrupt (a level held until the status is read) is still
// there after a soft reset taken while it is pending: the main loop counts
// to 3 handled frames in C310, then turns interrupts off so that the next
// frame's interrupt waits; the reset restarts the count.
TEST(Sg1000, TheFrameInterruptOutlivesASoftReset)
{
	const std::string body = sg1000rom::vdp_reg(1, 0xa0) + R"(
	xor a
	ld (0c310h), a
	im 1
	ei
wait:
	ld a, (0c310h)
	cp 3
	jr c, wait
	di
	ld a, 1
	ld (0c311h), a
hold:
	jr hold
)";
	const std::string code = cart(body, 0x8000, R"(
	push af
	in a, (0bfh)
	ld a, (0c310h)
	inc a
	ld (0c310h), a
	pop af
	ei
	reti
)");
	ASSERT_FALSE(code.empty()) << "our Z80 program did not assemble";
	for (const char *system : { "sg1000", "sc3000" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, with_cart(code));
		m.run_frames(10);
		ASSERT_EQ(sys_peek(m, 0xc310), 3);
		ASSERT_EQ(sys_peek(m, 0xc311), 1) << "the interrupt stays pending from here";
		sys_poke(m, 0xc311, 0);
		machine_schedule_soft_reset(m);
		m.run_frames(10);
		EXPECT_EQ(sys_peek(m, 0xc310), 3) << "the handler ran again after the reset";
		EXPECT_EQ(sys_peek(m, 0xc311), 1);
	}
}

// PPI port B bit 7 is the tape input: set while the level is above 0.
TEST(Sg1000, TheTapeInputIsPortBBit7)
{
	for (int sign : { 1, -1 })
	{
		SCOPED_TRACE(sign);
		sys_setup how = with_cart(cart(""));
		how.media.push_back({ "cassette", "level.wav", sys_wav_file(std::vector<int16_t>(48000, int16_t(sign * 20000)), 48000) });
		sys_machine m("sc3000", how);
		cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED,
		                      CASSETTE_MASK_UISTATE | CASSETTE_MASK_MOTOR);
		m.run_frames(5);
		sys_out(m, 0xdf, 0x92);
		for (uint8_t row : { 0, 2, 7 })
		{
			sys_out(m, 0xde, row);
			EXPECT_EQ(sys_in(m, 0xdd) & 0x80, sign > 0 ? 0x80 : 0) << int(row);
		}
	}
}

TEST(Sg1000, KeyboardRowsAndJoysticksThroughThePpi)
{
	sys_machine m("sc3000", with_cart(cart("")));
	sys_out(m, 0xdf, 0x92);   // A and B in, C out
	m.press(ITEM_ID_1);       // row 0, PA bit 0
	m.press(ITEM_ID_9);       // row 1, PB bit 0
	m.run_frames(2);
	struct row
	{
		uint8_t latch, a, b;
	};
	const row rows[] = {
		{ 0, 0xfe, 0x7f }, { 1, 0xff, 0x7e }, { 2, 0xff, 0x7f }, { 7, 0xff, 0x7f },
	};
	for (const row &r : rows)
	{
		sys_out(m, 0xde, r.latch);
		EXPECT_EQ(sys_in(m, 0xdc), r.a) << int(r.latch);
		EXPECT_EQ(sys_in(m, 0xdd), r.b) << int(r.latch) << ": bit 7 is the empty deck's level";
	}
	// with row 7 the joysticks answer: player 1 up is PA bit 0
	m.release_all();
	m.press(ITEM_ID_UP);
	m.run_frames(1);
	sys_out(m, 0xde, 7);
	EXPECT_EQ(sys_in(m, 0xdc) & 0x01, 0);
	sys_out(m, 0xde, 6);
	EXPECT_EQ(sys_in(m, 0xdc), 0xbf);   // the arrow key of row 6
}

TEST(Sg1000, ConsoleJoystickPortsArePlainInputs)
{
	sys_machine console("sg1000", with_cart(cart("")));
	console.run_frames(1);
	EXPECT_EQ(sys_in(console, 0xdc), 0xff);
	EXPECT_EQ(sys_in(console, 0xde), 0x80);
}

TEST(Sg1000, PsgToneByWavwrite)
{
	const int period = 100;
	temp_dir dir;
	ASSERT_TRUE(dir.write("x.sg", cart(sg1000rom::tone(period))));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "sg1000 -cart x.sg -video none -nothrottle -seconds_to_run 2 "
	                                             "-samplerate 48000 -wavwrite tone.wav",
	                                 &status);
	ASSERT_EQ(status, 0) << out;
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	const double want = 3579545.0 / (32.0 * period);
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), want, want / 100);
	EXPECT_GT(sys_tone_level(samples, rate / 2), 1000);
}

/* ----- bad cartridge files ----- */

TEST(Sg1000, BadCartridgeFiles)
{
	std::string random(0x8000, '\0');
	uint32_t seed = 99;
	for (char &c : random)
		c = char((seed = seed * 1103515245u + 12345u) >> 16);
	const std::string cut = cart("", 0xa000).substr(0, 0x9c40);
	struct row
	{
		const char *name;
		std::string bytes;
		bool loads;
		const char *says;
	};
	const row rows[] = {
		{ "empty", "", false, "cart: the file is empty: refused" },
		{ "longer than the region", std::string(0x10001, '\x76'), false, "longer than the 65536-byte region" },
		{ "random bytes", random, true, nullptr },
		{ "40 KB cut short", cut, true, nullptr },
		{ "one byte", std::string(1, '\x76'), false, nullptr },   // shorter than any cartridge
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		for (const char *system : { "sg1000", "sc3000" })
		{
			SCOPED_TRACE(system);
			temp_dir dir;
			ASSERT_TRUE(dir.write("x.sg", r.bytes));
			int status = 0;
			const std::string out =
			    sys_drux(dir.path(), std::string(system) + " -cart x.sg -video none -nothrottle -seconds_to_run 1 -log",
			             &status);
			EXPECT_EQ(status == 0, r.loads) << out;
			if (r.says != nullptr)
			{
				EXPECT_NE(dir.read("error.log").find(r.says), std::string::npos) << dir.read("error.log");
			}
		}
	}
}

/* ----- the SF-7000 ----- */

// The IPL stand-in: turns the drive on through PPI 1, reads sector 1 of
// track 0 into 8000 through the uPD765 (no DMA; with no terminal count the
// read ends at sector EOT with ST1 EN) and jumps there; a
// controller that answers wrongly stores 2 or 3 as the status.
std::string ipl_source()
{
	return "\torg 0\n" + z80_status_start(sg1000rom::kStatus, 0xc3f0) + R"(
	ld a, 90h            ; PPI 1: A in, B and C out
	out (0e7h), a
	ld a, 08h            ; controller in reset, motor on
	out (0e6h), a
	xor a
	out (0e6h), a
	ld hl, specify
	ld b, 3
	call command
	ld hl, read
	ld b, 9
	call command
	ld hl, 8000h
	ld b, 0
data:
	in a, (0e0h)
	rlca
	jr nc, data          ; RQM
	and 40h              ; EXM (bit 5, now bit 6)
	jr z, results
	in a, (0e1h)
	ld (hl), a
	inc hl
	djnz data
results:
	ld b, 7
	ld de, 0c310h
result:
	in a, (0e0h)
	rlca
	jr nc, result
	in a, (0e1h)
	ld (de), a
	inc de
	djnz result
	ld a, (0c310h)       ; ST0: a normal end, or the end of the
	and 0c0h             ; cylinder (ST1 EN alone) after sector EOT
	jr z, good
	cp 40h
	jr nz, bad
	ld a, (0c311h)
	cp 80h
	jr nz, bad
good:
	ld a, h
	cp 81h               ; 256 bytes arrived
	jr nz, short
	jp 8000h
bad:
	ld a, 2
	ld (0c300h), a
	jr $
short:
	ld a, 3
	ld (0c300h), a
	jr $
command:
	in a, (0e0h)
	and 0c0h
	cp 80h
	jr nz, command
	ld a, (hl)
	out (0e1h), a
	inc hl
	djnz command
	ret
specify:
	db 03h, 0dfh, 03h    ; no DMA
read:
	db 46h, 00h, 00h, 00h, 01h, 01h, 01h, 0eh, 0ffh
)";
}

// A 40-track disk whose first sector holds code at 8000 that says passed
// when its last byte arrived.
std::string sf7_disk()
{
	std::vector<uint8_t> boot = sys_assemble(ASM_Z80, R"(
	org 8000h
	ld a, (80ffh)
	cp 5ah
	jr nz, $
	xor a
	ld (0c300h), a
	jr $
)",
	                                         0x8000);
	std::string disk(40 * 16 * 256, '\xe5');
	disk.replace(0, boot.size(), bytes_of(boot));
	disk[255] = '\x5a';
	return disk;
}

TEST(Sf7000, IplReadsASectorThroughTheFloppyController)
{
	const std::vector<uint8_t> ipl = sys_assemble(ASM_Z80, ipl_source());
	ASSERT_FALSE(ipl.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("sf7000/ipl.rom", bytes_of(ipl)));
	ASSERT_TRUE(dir.write("boot.sf7", sf7_disk()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "sf7000 -rompath . -flop boot.sf7 -status 0xc300 -frames 300"));
}

TEST(Sf7000, PpiPortC6ShowsRamInPlaceOfTheIpl)
{
	sys_setup how;
	how.roms["ipl.rom"] = std::vector<uint8_t>(0x2000, 0x76);   // halt
	sys_machine m("sf7000", how);
	m.run_frames(1);
	sys_poke(m, 0x0010, 0x42);      // writes reach the RAM below the IPL
	EXPECT_EQ(sys_peek(m, 0x0010), 0x76);
	sys_out(m, 0xe7, 0x90);
	sys_out(m, 0xe6, 0x40);
	EXPECT_EQ(sys_peek(m, 0x0010), 0x42);
	EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), 0x10000u);
	sys_out(m, 0xe6, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0010), 0x76);
}

/* ----- save states ----- */

TEST(Sg1000State, RoundTripKeepsFramesRamPagingAndSound)
{
	// the main loop counts through RAM and the name table; the frame
	// interrupt changes the backdrop and sweeps the PSG's tone 0
	const std::string body = sg1000rom::graphic1() + sg1000rom::tone(200) + sg1000rom::vdp_reg(1, 0xe0) + R"(
	ld hl, 0c000h
	ld de, 0
	im 1
	ei
loop:
	inc de
	ld (hl), e
	inc hl
	ld a, h
	cp 0c2h
	jr nz, same
	ld hl, 0c000h
same:
	di
	ld a, e
	out (0bfh), a
	ld a, 58h
	out (0bfh), a
	ld a, d
	out (0beh), a
	ei
	jr loop
)";
	const std::string code = cart(body, 0x8000, R"(
	push af
	in a, (0bfh)
	ld a, (0c3f8h)
	inc a
	ld (0c3f8h), a
	and 0fh
	out (0bfh), a
	ld a, 87h
	out (0bfh), a
	ld a, (0c3f8h)
	and 0fh
	or 80h
	out (7fh), a
	ld a, 0ch
	out (7fh), a
	pop af
	ei
	reti
)");
	ASSERT_FALSE(code.empty());
	for (const char *system : { "sg1000", "sc3000" })
	{
		SCOPED_TRACE(system);
		sys_setup how = with_cart(code);
		how.record = true;
		sys_machine m(system, how);
		m.run_frames(10);
		expect_state_round_trip(m, 100);
	}
}

} // anonymous namespace
