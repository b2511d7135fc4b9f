// The Lisa family: records, the MMU and parity, the COPS protocol, the
// floppy CPU's decoding and glue, video, retrace and the serial number,
// NVRAM. No Lisa ROM is free: the machines boot a 68000 ROM of ours (GNU as)
// split into the even and odd chips, and a 6502 floppy ROM of ours (ca65).
#include "lisarom.h"
#include "systest.h"

#include "drux/drivers/lisa.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/machine/via6522.h"
#include "emu/video.h"

#include "drux/formats/ap_dsk35.h"

#include <gtest/gtest.h>

extern const game_driver driver_lisa, driver_lisa2;

namespace {

struct lisa_machine
{
	explicit lisa_machine(const char *system, std::vector<std::pair<std::string, std::string>> options = {},
	                      std::map<std::string, std::string> files = {}, std::vector<sys_setup::medium> media = {})
	{
		lisa_roms roms = make_roms(system);
		if (!roms.ok)
			throw std::runtime_error("the stand-in ROMs do not assemble: " + roms.message);
		sys_setup how;
		how.roms = roms.files;
		how.options = options;
		how.files = files;
		how.media = media;
		m.reset(new sys_machine(system, how));
		s = lisa_get_state(*m);
		space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
		fdc = device_get_space(s->fdccpu, ADDRESS_SPACE_PROGRAM);
	}
	uint16_t r(uint32_t a, uint16_t mask = 0xffff) { return lisa_r(space, a >> 1, mask); }
	void w(uint32_t a, uint16_t d, uint16_t mask = 0xffff) { lisa_w(space, a >> 1, d, mask); }
	// Segment registers of a segment, in setup mode.
	void segment(int seg, uint16_t limit, uint16_t origin)
	{
		s->setup = 1;
		w(uint32_t(seg) << 17 | 0x8000, limit);
		w(uint32_t(seg) << 17 | 0x8008, origin);
	}
	uint8_t ram(uint32_t p) const { return uint8_t(s->ram[p >> 1] >> ((p & 1) ? 0 : 8)); }
	void set_ram_word(uint32_t p, uint16_t v) { s->ram[p >> 1] = v; }
	// The I/O space through segment 2, setup off.
	void io_segment()
	{
		segment(2, 0x0900, 0);
		s->setup = 0;
	}
	std::unique_ptr<sys_machine> m;
	lisa_state *s = nullptr;
	address_space *space = nullptr, *fdc = nullptr;
};

#define LISA(v, system, ...)                                \
	std::unique_ptr<lisa_machine> v##_;                      \
	try                                                      \
	{                                                        \
		v##_.reset(new lisa_machine(system, ##__VA_ARGS__)); \
	}                                                        \
	catch (std::exception & e)                               \
	{                                                        \
		FAIL() << e.what();                                  \
	}                                                        \
	lisa_machine &v = *v##_

/* ----- records ----- */

TEST(Lisa, RecordsAndScreens)
{
	struct row { const char *name, *parent, *description, *year; int kind; int w, h, vw, vh; uint32_t flags; };
	const row rows[] = {
		{ "lisa", "0", "Lisa", "1983", 1, 880, 380, 720, 364, GAME_NOT_WORKING },
		{ "lisa2", "0", "Lisa2", "1984", 1, 880, 380, 720, 364, GAME_NOT_WORKING },
		{ "lisa210", "lisa2", "Lisa2/10", "1984", 2, 880, 380, 720, 364, GAME_NOT_WORKING },
		{ "macxl", "lisa2", "Macintosh XL", "1985", 2, 768, 447, 608, 431, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		LISA(l, r.name);
		const game_driver *d = (*l.m)->gamedrv;
		EXPECT_STREQ(d->parent, r.parent);
		EXPECT_STREQ(d->description, r.description);
		EXPECT_STREQ(d->year, r.year);
		EXPECT_STREQ(d->manufacturer, "Apple Computer");
		EXPECT_EQ(d->flags, r.flags);
		EXPECT_EQ(l.s->floppy_hardware_kind, r.kind);
		EXPECT_EQ(video_screen_get_width(l.s->screen), r.w);
		EXPECT_EQ(video_screen_get_height(l.s->screen), r.h);
		const rectangle *vis = video_screen_get_visible_area(l.s->screen);
		EXPECT_EQ(vis->max_x + 1, r.vw);
		EXPECT_EQ(vis->max_y + 1, r.vh);
	}
	// lisa and lisa2 share configuration and init: only the ROMs differ
	const game_driver *a = &driver_lisa, *b = &driver_lisa2;
	EXPECT_EQ(a->machine_config, b->machine_config);
	EXPECT_EQ(a->driver_init, b->driver_init);
	EXPECT_NE(a->rom, b->rom);
}

TEST(Lisa, RecordsValidateAndListWellFormedXml)
{
	EXPECT_EQ(std::system("'" DRUX_PROGRAM "' -validate >/dev/null 2>&1"), 0);
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	for (const char *system : { "lisa", "lisa2", "lisa210", "macxl" })
	{
		SCOPED_TRACE(system);
		const std::string command =
		    std::string("'" DRUX_PROGRAM "' -listxml ") + system + " | xmllint --noout - >/dev/null 2>&1";
		EXPECT_EQ(std::system(command.c_str()), 0);
	}
}

/* ----- the boot ROM and the floppy ROM together ----- */

// A 400K disk whose sector 0 holds byte i = i x 7 + 3.
std::string disk_image()
{
	std::string disk(409600, '\0');
	for (int i = 0; i < 512; i++)
		disk[size_t(i)] = char(i * 7 + 3);
	return disk;
}

TEST(Lisa, OurRomsSetTheMmuReadTheSerialAndADiskThroughTheSharedRam)
{
	uint8_t block[524] = {}, nibbles[699], checksum[4];
	for (int i = 0; i < 512; i++)
		block[12 + i] = uint8_t(i * 7 + 3);
	apple35_sony_nibblize(block, nibbles, checksum);
	for (const char *system : { "lisa", "lisa2", "lisa210", "macxl" })
	{
		SCOPED_TRACE(system);
		LISA(l, system, {}, {}, { { "floppydisk1", "disk.img", disk_image() } });
		l.m->run_frames(30);
		EXPECT_EQ(l.ram(0x10080), 0x00) << l.m->log().substr(0, 2000);
		EXPECT_EQ(l.ram(0x10081), 0xde);
		// the serial bytes: the index runs 0-55 (Mac XL 0-47) and the scanline
		// decides the half of the ROM
		const int loop = std::string(system) == "macxl" ? 48 : 56;
		for (int i = 0; i < 56; i++)
		{
			const uint8_t b = l.ram(0x10100 + i);
			EXPECT_TRUE(b == vidstate()[i % loop] || b == vidstate()[(i % loop) | 0x80]) << i;
		}
		const uint8_t sent[16] = { 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88,
			                       0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xf0, 0x0f };
		for (int i = 0; i < 16; i++)
			EXPECT_EQ(l.ram(0x10200 + i), sent[i]) << i;
		// sector 0's data field as the disk holds it: the sector number, then
		// the 699 data nibbles
		int differ = 0;
		for (int i = 0; i < 699; i++)
			differ += l.ram(0x10220 + 1 + uint32_t(i)) != nibbles[i];
		EXPECT_EQ(differ, 0);
		EXPECT_EQ(l.s->fdc_status, 1);
		EXPECT_FALSE(l.s->setup);
	}
}


// The picture our boot ROM draws: word n = n, the first 0x8000.
sys_picture boot_picture()
{
	return sys_computed_picture(720, 364, [](int x, int y) {
		const uint32_t n = uint32_t(y * 720 + x);
		const uint16_t word = (n >> 4) == 0 ? 0x8000 : uint16_t(n >> 4);
		return ((word >> (15 - (n & 15))) & 1) ? 0x000000u : 0xffffffu;
	});
}

// The program from outside: its final.png is our picture, and the floppy
// RAM it leaves in the NVRAM file comes back at the next start.
TEST(LisaProgram, FinalPictureAndNvramFile)
{
	lisa_roms roms = make_roms("lisa2");
	ASSERT_TRUE(roms.ok);
	temp_dir dir;
	for (const auto &file : roms.files)
		ASSERT_TRUE(dir.write("lisa2/" + file.first, std::string(file.second.begin(), file.second.end())));
	for (int run = 1; run <= 2; run++)
	{
		SCOPED_TRACE(run);
		int status = 0;
		const std::string out = sys_drux(dir.path(), "lisa2 -rompath . "
		                                                "-nvram_directory nv -video none -nosound -nothrottle "
		                                                "-seconds_to_run 1",
		                                            &status);
		ASSERT_EQ(status, 0) << out;
		const std::string nv = dir.read("nv/lisa2.nv");
		ASSERT_EQ(nv.size(), 1024u);
		EXPECT_EQ(uint8_t(nv[0x3ff]), run) << "the count of starts";
		for (int i = 0x300; i < 0x3ff; i++)
			ASSERT_EQ(uint8_t(nv[size_t(i)]), uint8_t(i)) << i;
		EXPECT_EQ(uint8_t(nv[0]), 0x11);
		const sys_picture got = sys_png_picture(dir.path() + "/snap/lisa2/final.png");
		EXPECT_EQ(sys_picture_difference(got, boot_picture()), "");
	}
}

// sysrun stops on our status byte.
TEST(LisaProgram, SysrunStopsOnTheStatusByte)
{
	for (const char *system : { "lisa", "lisa2", "lisa210", "macxl" })
	{
		SCOPED_TRACE(system);
		lisa_roms roms = make_roms(system);
		ASSERT_TRUE(roms.ok);
		temp_dir dir;
		for (const auto &file : roms.files)
			ASSERT_TRUE(dir.write(std::string(system) + "/" + file.first, std::string(file.second.begin(), file.second.end())));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -status 30080"));
	}
}

/* ----- MMU ----- */

TEST(LisaMmu, SetupModeShowsTheRomAndTheSegmentRegisters)
{
	LISA(l, "lisa2");
	// reset: setup on, and the CPU started from the ROM's vectors
	EXPECT_EQ(l.s->setup, 1);
	EXPECT_EQ(l.r(4), 0x0000);
	EXPECT_EQ(l.r(6), 0x0400);
	// segment 0 made RAM: the setup window still reads the ROM
	l.segment(0, 0x0700, 0x0010);
	l.set_ram_word(0x2000, 0xbeef);
	l.set_ram_word(0x6000, 0x1234);
	for (uint32_t a : { 0x000000u, 0x010000u, 0x120000u, 0x1b0000u, 0xfe0000u })
		EXPECT_EQ(l.r(a + 4), l.s->rom[2]) << std::hex << a;
	// bit 14 set goes through the MMU: segment 0, origin 0x2000
	EXPECT_EQ(l.r(0x4000), 0x1234);
	// a read returns the raw 12 bits, with the type code in bits 8-11
	l.w(0x8000, 0xf7ff);
	l.w(0x8008, 0xfabc);
	EXPECT_EQ(l.r(0x8000), 0x07ff);
	EXPECT_EQ(l.r(0x8008), 0x0abc);
	EXPECT_EQ(l.s->segments[0][0].type, seg_ram);
	EXPECT_EQ(l.s->segments[0][0].origin, 0xabcu << 9);
}

TEST(LisaMmu, LimitCodesGiveTheirTypes)
{
	LISA(l, "lisa2");
	struct row { int code, type; bool unknown; };
	const row rows[] = {
		{ 0x4, seg_ram_ro_noexec, false }, { 0x5, seg_ram_ro, false }, { 0x6, seg_ram_noexec, false },
		{ 0x7, seg_ram, false }, { 0x8, seg_io, false }, { 0x9, seg_io, false }, { 0xc, seg_invalid, false },
		{ 0xf, seg_special_io, false }, { 0x0, seg_invalid, true }, { 0xa, seg_invalid, true },
		{ 0xb, seg_invalid, true }, { 0xd, seg_invalid, true }, { 0xe, seg_invalid, true },
	};
	for (const row &r : rows)
	{
		l.m->clear_log();
		l.w(0x5 << 17 | 0x8000, uint16_t(r.code << 8));
		EXPECT_EQ(l.s->segments[0][5].type, r.type) << r.code;
		EXPECT_EQ(l.m->log().find("type : unknown\n") != std::string::npos, r.unknown) << r.code;
	}
	// an invalid segment reads 0 and ignores writes
	l.s->setup = 0;
	l.set_ram_word(0xa00, 0x5555);
	l.w(0x5 << 17 | 0x8008, 0);
	EXPECT_EQ(l.r(5 << 17 | 0xa00), 0);
}

TEST(LisaMmu, TranslationContextsAndWrap)
{
	LISA(l, "lisa2");
	// context 1's segment 1 at 0x10000, context 0's at 0x20000
	l.s->context = 1;
	l.segment(1, 0x0700, 0x10000 >> 9);
	l.s->context = 0;
	l.segment(1, 0x0700, 0x20000 >> 9);
	l.s->setup = 0;
	l.w(0x8e00a, 0);            // I/O? no: segment 4 is unset; set the latch directly
	l.s->context = 1;
	m68k_state *cpu = static_cast<m68k_state *>(cpu_get_context(l.s->maincpu));
	l.w(0x20010, 0xaaaa);
	EXPECT_EQ(l.s->ram[(0x20000 + 0x10) >> 1], 0xaaaa) << "supervisor: context 0 whatever the latch";
	cpu->s_flag = 0;
	l.w(0x20010, 0xbbbb);
	cpu->s_flag = 4;
	EXPECT_EQ(l.s->ram[(0x10000 + 0x10) >> 1], 0xbbbb) << "user: the latch's context";
	// physical addresses wrap at 2 MB
	l.s->context = 0;
	l.segment(1, 0x0700, 0x1ffe00 >> 9);
	l.s->setup = 0;
	l.w(0x20400, 0x4321);
	EXPECT_EQ(l.s->ram[0x200 >> 1], 0x4321);
	// read-only RAM ignores writes
	l.segment(1, 0x0500, 0);
	l.s->setup = 0;
	l.w(0x20400, 0x1111);
	EXPECT_EQ(l.s->ram[0x400 >> 1], 0);
	EXPECT_EQ(l.r(0x20200), 0x4321);
}

TEST(LisaMmu, OpcodeWindows)
{
	LISA(l, "lisa2");
	direct_access_data d = l.space->direct;
	// no execution from a noexec segment
	l.segment(1, 0x0600, 0);
	l.s->setup = 0;
	l.m->clear_log();
	lisa_direct_update(l.space, 0x20100, &d);
	EXPECT_NE(l.m->log().find("illegal opbase address20100\n"), std::string::npos) << l.m->log();
	EXPECT_GT(d.bytestart, d.byteend);
	// a RAM segment: the block reads RAM from the translated start
	l.segment(1, 0x0700, 0x1000 >> 9);
	l.s->setup = 0;
	EXPECT_EQ(lisa_direct_update(l.space, 0x20100, &d), ~offs_t(0));
	EXPECT_EQ(d.bytestart, 0x20000u);
	EXPECT_EQ(d.byteend, 0x23fffu);
	EXPECT_EQ(d.raw, reinterpret_cast<uint8_t *>(l.s->ram) + 0x1000);
	// near the top of RAM the window ends with it; past it the handlers wrap
	l.segment(1, 0x0700, 0x1ff000 >> 9);
	l.s->setup = 0;
	EXPECT_EQ(lisa_direct_update(l.space, 0x20100, &d), ~offs_t(0));
	EXPECT_EQ(d.byteend, 0x20fffu);
	EXPECT_EQ(d.raw + (d.byteend - d.bytestart) + 1, reinterpret_cast<uint8_t *>(l.s->ram) + LISA_RAM_BYTES);
	EXPECT_EQ(lisa_direct_update(l.space, 0x21000, &d), 0x21000u);
	EXPECT_GT(d.bytestart, d.byteend);
	l.set_ram_word(0, 0x4e71);
	EXPECT_EQ(l.r(0x21000), 0x4e71);
	// setup mode: the ROM, and nothing from the segment registers
	l.s->setup = 1;
	EXPECT_EQ(lisa_direct_update(l.space, 0x10400, &d), ~offs_t(0));
	EXPECT_EQ(d.raw, reinterpret_cast<uint8_t *>(l.s->rom));
	l.m->clear_log();
	lisa_direct_update(l.space, 0x8000, &d);
	EXPECT_NE(l.m->log().find("illegal opbase address8000\n"), std::string::npos);
}

// Code in a special-I/O segment whose origin is not a multiple of 16 KB:
// segment 5 at 0x200, so offset 0x7DF0 is ROM byte 0x3FF0 and offset 0x7F00
// (physical 0x8100) ROM byte 0x100. Fetches read the ROM on both sides of the
// wrap and leave the serial number alone; a data read there still reads it.
TEST(LisaMmu, SpecialIoSegmentRunsTheRomAtAnyOrigin)
{
	const asm_outcome rom = asm_assemble(ASM_M68000, R"(
	.org 0x100
	lea (%pc),%a0               | where it runs
	move.l %a0,0x30408
	move.w %d0,0x30400
	move.w 0xa7f00,%d1          | a data read: the serial number
	move.w %d1,0x30402
	move.w #0x600d,0x30404
1:	bra.s 1b
	.org 0x3ff0
	move.w #0x1234,%d0
	jmp 0xa7f00
)", 0);
	ASM_REQUIRE_TOOL(rom);
	ASSERT_EQ(rom.status, asm_status::ok) << rom.message;
	const asm_outcome ram = asm_assemble(ASM_M68000, R"(
	tst.w 0x4e010               | setup on
	move.w #0x0f00,0xa8000      | segment 5: special I/O
	move.w #0x0001,0xa8008      | origin 0x200
	tst.w 0x4e012               | setup off
	jmp 0xa7df0
)", 0x24000);
	ASSERT_EQ(ram.status, asm_status::ok) << ram.message;
	LISA(l, "lisa2");
	// the boot ROM's status byte: 0x80 running, then 0 once it is done
	for (int i = 0; i < 60 && (i == 0 || l.ram(0x10080) != 0); i++)
		l.m->run_frames(5);
	ASSERT_EQ(l.ram(0x10080), 0x00) << "the boot ROM passed";
	std::vector<uint8_t> rb = rom.program.bytes;
	rb.resize(0x4000, 0xff);
	for (uint32_t i : { 0x100u, 0x3ff0u })
		for (uint32_t j = i; j < i + 0x40 && j < 0x4000; j += 2)
			l.s->rom[j >> 1] = uint16_t(rb[j] << 8 | rb[j + 1]);
	for (size_t i = 0; i + 1 < ram.program.bytes.size(); i += 2)
		l.set_ram_word(0x4000 + uint32_t(i), uint16_t(ram.program.bytes[i] << 8 | ram.program.bytes[i + 1]));
	const int index = l.s->serial_index;
	cpu_write_register(l.s->maincpu, CPUINFO_REGISTER + M68K_PC, 0x24000);
	l.m->run_frames(1);
	EXPECT_EQ(l.s->ram[0x10404 >> 1], 0x600d) << "the code after the wrap ran";
	EXPECT_EQ(uint32_t(l.s->ram[0x10408 >> 1] << 16 | l.s->ram[0x1040a >> 1]), 0xa7f02u) << "from segment 5";
	EXPECT_EQ(l.s->ram[0x10400 >> 1], 0x1234) << "the code before the wrap ran";
	EXPECT_EQ(l.s->serial_index, (index + 1) % 56) << "only the data read steps the serial number";
	const uint16_t serial = l.s->ram[0x10402 >> 1];
	EXPECT_TRUE(serial == vidstate()[index] << 8 || serial == vidstate()[index | 0x80] << 8) << std::hex << serial;
}

TEST(LisaMmu, ParityAndTheViaLanes)
{
	LISA(l, "lisa2");
	l.segment(1, 0x0700, 0);
	l.segment(2, 0x0900, 0);
	l.s->setup = 0;
	l.r(0x4e006);                                // bad-parity writes on
	l.w(0x20100, 0x00aa, 0x00ff);                // the low lane alone
	EXPECT_EQ(l.s->bad_parity_count, 1);
	EXPECT_EQ(l.s->parity[0x100 >> 3], 0x01);
	l.r(0x4e004);
	l.w(0x20100, 0x00bb, 0x00ff);                // a normal write clears it
	EXPECT_EQ(l.s->bad_parity_count, 0);
	EXPECT_EQ(l.s->parity[0x100 >> 3], 0);
	l.r(0x4e006);
	l.w(0x20104, 0xcc00, 0xff00);                // the high lane: flag k + 1
	EXPECT_EQ(l.s->parity[0x104 >> 3], 0x20);
	l.r(0x4e004);
	EXPECT_EQ(l.s->parity_error_pending, 0);
	EXPECT_EQ(l.r(0x20104), 0xcc00) << "checking off";
	EXPECT_EQ(l.s->parity_error_pending, 0);
	l.r(0x4e01e);                                // checking on
	EXPECT_EQ(l.r(0x20104), 0xcc00);
	EXPECT_EQ(l.s->parity_error_pending, 1);
	EXPECT_EQ(l.s->mem_err_addr, 0x104 >> 5);
	EXPECT_EQ(l.r(0x4f000), 0x104 >> 5);
	EXPECT_EQ(l.r(0x4f800) & 0x02, 0) << "status: a parity error is pending";
	l.r(0x4e01c);
	EXPECT_EQ(l.s->parity_error_pending, 0);
	// VIA 0's DDRA through the even byte alone: nothing
	l.w(0x4dc06, 0x5500, 0xff00);
	EXPECT_EQ(via_r(l.s->via0, 3), 0x00);
	EXPECT_EQ(l.r(0x4dc06, 0xff00), 0);
	l.w(0x4dc06, 0x0055, 0x00ff);
	EXPECT_EQ(via_r(l.s->via0, 3), 0x55);
	EXPECT_EQ(l.r(0x4dc06, 0x00ff), 0x55);
	// the shared floppy RAM through the low lane
	l.w(0x4c010, 0x1234, 0xffff);
	EXPECT_EQ(l.s->fdc_ram[8], 0x34);
	EXPECT_EQ(l.r(0x4c010), 0x34);
}

/* ----- COPS ----- */

std::vector<int> fifo(const lisa_state *s)
{
	std::vector<int> out;
	for (int i = 0; i < s->fifo_count; i++)
		out.push_back(s->fifo[(s->fifo_head + i) & 7] & 0xff);
	return out;
}

TEST(LisaCops, KeysMouseButtonAndTheFifo)
{
	LISA(l, "lisa2");
	l.s->cops_hold = 1;   // keep the bytes queued
	l.m->press(ITEM_ID_A);
	l.m->run_frames(2);
	EXPECT_EQ(fifo(l.s), std::vector<int>({ 0xf0 }));
	l.m->press(ITEM_ID_A, false);
	l.m->run_frames(2);
	EXPECT_EQ(fifo(l.s), std::vector<int>({ 0xf0, 0x70 }));
	l.m->joystick(ITEM_ID_BUTTON1, 1);
	l.m->run_frames(2);
	l.m->joystick(ITEM_ID_BUTTON1, 0);
	l.m->run_frames(2);
	EXPECT_EQ(fifo(l.s), std::vector<int>({ 0xf0, 0x70, 0x86, 0x06 }));
	// two bytes into a full FIFO drop its two oldest
	const int six[4] = { 1, 2, 3, 4 };
	cops_fifo_add(*l.m, six, 4);
	const int two[2] = { 0x80, 0x3f };
	cops_fifo_add(*l.m, two, 2);
	EXPECT_EQ(fifo(l.s), std::vector<int>({ 0x86, 0x06, 1, 2, 3, 4, 0x80, 0x3f }));
}

TEST(LisaCops, MouseDeltasWrapAndMerge)
{
	LISA(l, "lisa2");
	l.s->cops_hold = 1;
	struct row { int from, to, delta; };
	const row rows[] = { { 250, 4, -10 }, { 4, 250, 10 }, { 10, 30, 20 }, { 30, 10, -20 } };
	for (const row &r : rows)
	{
		l.s->fifo_count = l.s->fifo_head = l.s->fifo_tail = 0;
		l.s->mouse_record = -1;
		l.s->last_mx = r.from;
		l.s->last_my = 0;
		lisa_mouse_moved(*l.m, r.to, 0);
		EXPECT_EQ(fifo(l.s), std::vector<int>({ 0x00, r.delta & 0xff, 0x00 })) << r.from << " to " << r.to;
	}
	// a move while the x delta is queued adds to the record
	lisa_mouse_moved(*l.m, 10 + 5, 3);
	EXPECT_EQ(fifo(l.s), std::vector<int>({ 0x00, (-20 + 5) & 0xff, 0x03 }));
	// once the record has gone (dropped), a new one is queued
	const int seven[7] = { 1, 2, 3, 4, 5, 6, 7 };
	cops_fifo_add(*l.m, seven, 7);
	EXPECT_EQ(l.s->mouse_record, -1);
	lisa_mouse_moved(*l.m, 16, 3);
	EXPECT_EQ(fifo(l.s), std::vector<int>({ 3, 4, 5, 6, 7, 0x00, 0x01, 0x00 }));
	// no movement queues nothing
	lisa_mouse_moved(*l.m, 16, 3);
	EXPECT_EQ(l.s->fifo_count, 8);
}

TEST(LisaCops, ClockCommandsAndAlarm)
{
	LISA(l, "lisa2");
	l.s->cops_hold = 1;
	lisa_clock &c = l.s->clock;
	lisa_nvram_handler(*l.m, nullptr, 0);
	EXPECT_EQ(c.clock_mode, 1);
	EXPECT_EQ(c.clock_write_ptr, -1);
	// one command read by the COPS, then 0xFF (ignored) on the port
	const attotime step = attotime_make(0, ATTOSECONDS_PER_SECOND / 200000);
	auto command = [&](int value) {
		via_w(l.s->via0, 3, 0xff);       // DDRA all out
		via_w(l.s->via0, 1, uint8_t(value));
		while (!l.s->cops_ready)
			l.m->run_for(step);
		while (l.s->cops_ready)
			l.m->run_for(step);
		via_w(l.s->via0, 1, 0xff);
	};
	command(0x2a);                        // write position 0, mode 2
	EXPECT_EQ(c.clock_mode, 2);
	EXPECT_EQ(c.clock_write_ptr, 0);
	const int nibbles[16] = { 0, 0, 0, 0, 0, 5, 3, 6, 5, 2, 3, 5, 9, 5, 9, 9 };
	for (int n : nibbles)
		command(0x10 | n);
	command(0x17);                        // a seventeenth does nothing
	EXPECT_EQ(c.clock_write_ptr, -1);
	EXPECT_EQ(c.alarm, 0);
	EXPECT_EQ(c.years, 5);
	EXPECT_EQ(c.days1 * 100 + c.days2 * 10 + c.days3, 365);
	EXPECT_EQ(c.hours1 * 10 + c.hours2, 23);
	EXPECT_EQ(c.minutes1 * 10 + c.minutes2, 59);
	EXPECT_EQ(c.seconds1 * 10 + c.seconds2, 59);
	EXPECT_EQ(c.tenths, 9);
	// 0x02 replies with the clock
	l.s->fifo_count = l.s->fifo_head = l.s->fifo_tail = 0;
	command(0x02);
	EXPECT_EQ(fifo(l.s), std::vector<int>({ 0x80, 0xe5, 0x36, 0x52, 0x35, 0x95, 0x99 }));
	// a tenth later: the alarm at 0 fires and the year turns
	l.s->fifo_count = l.s->fifo_head = l.s->fifo_tail = 0;
	l.s->frame_count = 5;
	lisa_clock_tick(*l.m);
	EXPECT_EQ(fifo(l.s), std::vector<int>({ 0x80, 0xfc }));
	EXPECT_EQ(c.alarm, 0xfffff);
	EXPECT_EQ(c.days1 * 100 + c.days2 * 10 + c.days3, 1);
	EXPECT_EQ(c.hours1 * 10 + c.hours2, 0);
	EXPECT_EQ(c.years, 6);
	// a leap year (year AND 3 = 0) has day 366
	c.years = 4; c.days1 = 3; c.days2 = 6; c.days3 = 5; c.hours1 = 2; c.hours2 = 3;
	c.minutes1 = 5; c.minutes2 = 9; c.seconds1 = 5; c.seconds2 = 9; c.tenths = 9;
	l.s->frame_count = 5;
	lisa_clock_tick(*l.m);
	EXPECT_EQ(c.days1 * 100 + c.days2 * 10 + c.days3, 366);
	// port A bit 7 as input: the command reads 0x80 or above, ignored
	c.clock_write_ptr = -1;
	via_w(l.s->via0, 3, 0x7f);
	via_w(l.s->via0, 1, 0x2a);
	l.m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 3));
	EXPECT_EQ(c.clock_write_ptr, -1);
	EXPECT_EQ(c.clock_mode, 2);
}

TEST(LisaCops, MouseCommandWithRateZeroRunsAtTheShortestPeriod)
{
	LISA(l, "lisa2");
	via_w(l.s->via0, 3, 0xff);
	via_w(l.s->via0, 1, 0x78);            // mouse on, (n AND 7) = 0
	l.m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	ASSERT_TRUE(timer_is_enabled(l.s->mouse_timer));
	const attotime period = l.s->mouse_timer->period;
	EXPECT_EQ(attotime_compare(period, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 4)), 0);
	via_w(l.s->via0, 1, 0x70);
	l.m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	EXPECT_FALSE(timer_is_enabled(l.s->mouse_timer));
}

TEST(LisaCops, HoldFollowsCa2AndTheSpeakerCb2)
{
	LISA(l, "lisa2");
	// CA2 read handshake: high once a byte arrives, low when port A is read
	via_w(l.s->via0, 12, 0x08);           // CA2 handshake, CA1 falling
	via_r(l.s->via0, 1);                  // CA2 low: the COPS may send
	EXPECT_EQ(l.s->cops_hold, 0);
	const int three[3] = { 1, 2, 3 };
	cops_fifo_add(*l.m, three, 3);
	EXPECT_EQ(l.s->cops_hold, 1);
	EXPECT_EQ(l.s->fifo_count, 2);
	EXPECT_EQ(via_r(l.s->via0, 1), 1);    // the read releases the next byte
	EXPECT_EQ(l.s->fifo_count, 1);
	EXPECT_EQ(via_r(l.s->via0, 15), 2);
	// CB2 by hand: the speaker follows the level the program sets
	for (int level : { 0, 1, 0 })
	{
		via_w(l.s->via0, 12, uint8_t((level ? 0xe0 : 0xc0) | 0x09));
		EXPECT_EQ(l.s->speaker_level, level);
	}
}

TEST(LisaNvram, WithoutAFileTheRamIsZeroAndTheClockTheHosts)
{
	LISA(l, "lisa2");
	std::memset(l.s->fdc_ram, 0x77, sizeof(l.s->fdc_ram));
	lisa_nvram_handler(*l.m, nullptr, 0);
	for (uint8_t b : l.s->fdc_ram)
		ASSERT_EQ(b, 0);
	system_time t;
	machine_get_base_datetime(*l.m, &t);
	const lisa_clock &c = l.s->clock;
	EXPECT_EQ(c.years, (t.local_time.year - 1980) & 0xf);
	EXPECT_EQ(c.days1 * 100 + c.days2 * 10 + c.days3, t.local_time.day + 1);
	EXPECT_EQ(c.hours1 * 10 + c.hours2, t.local_time.hour);
	EXPECT_EQ(c.minutes1 * 10 + c.minutes2, t.local_time.minute);
	EXPECT_EQ(c.seconds1 * 10 + c.seconds2, t.local_time.second);
	EXPECT_EQ(c.tenths, 0);
	EXPECT_EQ(c.alarm, 0xfffff);
	EXPECT_EQ(c.clock_mode, 1);
}

/* ----- floppy CPU ----- */

TEST(LisaFloppy, GlueLinesMirrorsAndSpeed)
{
	LISA(l, "lisa");
	// 0x041F: request up, VIA 0 port B bit 4, level 1
	memory_read_byte_8le(l.fdc, 0x041f);
	EXPECT_EQ(l.s->fdc_irq, 1);
	EXPECT_EQ(l.s->irq_level, 1);
	EXPECT_EQ(via_r(l.s->via0, 0) & 0x10, 0x10);
	memory_read_byte_8le(l.fdc, 0x041e);
	EXPECT_EQ(l.s->fdc_irq, 0);
	EXPECT_EQ(l.s->irq_level, 0);
	// eight rising edges on line 3 with IWM line 0 set: 0xFF, speed 238
	memory_read_byte_8le(l.fdc, 0x0401);      // IWM phase 0 on
	for (int i = 0; i < 8; i++)
	{
		memory_read_byte_8le(l.fdc, 0x0416);
		memory_read_byte_8le(l.fdc, 0x0417);
	}
	EXPECT_EQ(l.s->speed_shift, 0xff);
	EXPECT_EQ(l.s->drive_speed, 238);
	// group 2 is ignored on a lisa; the fetch at 0xFFFC is 0x1FFC
	l.s->drive_speed = 0;
	memory_write_byte_8le(l.fdc, 0x0420, 0);
	EXPECT_EQ(l.s->drive_speed, 0);
	EXPECT_EQ(memory_read_byte_8le(l.fdc, 0xfffc), l.s->fdcrom[0xffc]);
	EXPECT_EQ(memory_read_byte_8le(l.fdc, 0x2400 + 0x1d), 0);
	EXPECT_EQ(l.s->fdc_status, 1) << "0x241D is the I/O window on a lisa";
	EXPECT_EQ(memory_read_byte_8le(l.fdc, 0x2800), 0);
}

TEST(LisaFloppy, TheLisa210AndMacXlLayout)
{
	for (const char *system : { "lisa210", "macxl" })
	{
		SCOPED_TRACE(system);
		LISA(l, system);
		l.s->fdc_status = 0;
		memory_read_byte_8le(l.fdc, 0x281d);
		EXPECT_EQ(l.s->fdc_status, 1);
		memory_read_byte_8le(l.fdc, 0x081c);
		EXPECT_EQ(l.s->fdc_status, 0);
		memory_read_byte_8le(l.fdc, 0x081d);
		EXPECT_EQ(l.s->fdc_status, 1);
		EXPECT_EQ(memory_read_byte_8le(l.fdc, 0x2400), 0);
		// line 3 does nothing here; group 2 sets the speed
		l.s->drive_speed = 0;
		memory_read_byte_8le(l.fdc, 0x0801);
		for (int i = 0; i < 8; i++)
		{
			memory_read_byte_8le(l.fdc, 0x0816);
			memory_read_byte_8le(l.fdc, 0x0817);
		}
		EXPECT_EQ(l.s->speed_shift, 0);
		EXPECT_EQ(l.s->drive_speed, 0);
		memory_write_byte_8le(l.fdc, 0x0820, 0x00);
		EXPECT_EQ(l.s->drive_speed, 569);
		memory_write_byte_8le(l.fdc, 0x0820, 0xff);
		EXPECT_EQ(l.s->drive_speed, 238);
	}
}

/* ----- video ----- */

TEST(LisaVideo, LatchPixelsRetraceAndStatus)
{
	LISA(l, "lisa2");
	l.segment(2, 0x0900, 0);
	l.s->setup = 0;
	struct row { uint16_t latch; uint32_t base; };
	const row rows[] = { { 0x0100, 0x8000 }, { 0x01ff, 0x8000 }, { 0xc100, 0x8000 }, { 0x3f00, 0x1f8000 }, { 0x0000, 0 } };
	for (const row &r : rows)
	{
		l.w(0x4e800, r.latch);
		EXPECT_EQ(l.r(0x4e800), r.latch);
		EXPECT_EQ(l.s->videoram, l.s->ram + r.base / 2) << std::hex << r.latch;
	}
	// retrace: one frame after enabling, the request and level 1
	l.r(0x4e01a);
	l.m->run_frames(1);
	EXPECT_EQ(l.s->vtir_request, 1);
	EXPECT_EQ(l.s->irq_level, 1);
	// the status at scanline 100 and 370
	l.m->run_for(attotime_zero);
	while (video_screen_get_vpos(l.s->screen) != 100)
		l.m->run_for(video_screen_get_scan_period(l.s->screen));
	EXPECT_EQ(lisa_status(*l.m), 0x06);
	EXPECT_EQ(l.s->vtir_request, 0);
	l.s->vtir_request = 1;
	while (video_screen_get_vpos(l.s->screen) != 370)
		l.m->run_for(video_screen_get_scan_period(l.s->screen));
	EXPECT_EQ(lisa_status(*l.m), 0x02);
	EXPECT_EQ(l.s->vtir_request, 1);
	// disabled: 2, and the window is not looked at
	l.r(0x4e018);
	EXPECT_EQ(l.s->vtir_request, 2);
	EXPECT_EQ(lisa_status(*l.m), 0x06);
}

TEST(LisaVideo, SerialIndexLoops)
{
	for (const char *system : { "lisa2", "macxl" })
	{
		SCOPED_TRACE(system);
		LISA(l, system);
		const int loop = std::string(system) == "macxl" ? 48 : 56;
		l.s->serial_index = 0;
		l.m->clear_log();
		for (int i = 0; i < loop; i++)
		{
			EXPECT_EQ(l.s->serial_index, i);
			lisa_serial_read(*l.m, 0x8000);
		}
		EXPECT_EQ(l.s->serial_index, 0);
		EXPECT_NE(l.m->log().find("loop " + std::to_string(loop) + "\n"), std::string::npos);
	}
}

TEST(LisaVideo, ThePictureIsTheRam)
{
	LISA(l, "lisa2");
	l.m->run_frames(10);
	sys_picture got = sys_frame(*l.m);
	ASSERT_EQ(got.width, 720);
	EXPECT_EQ(got.at(0, 0) & 0xffffff, 0u);
	for (int x = 1; x < 16; x++)
		EXPECT_EQ(got.at(x, 0) & 0xffffff, 0xffffffu) << x;
	EXPECT_EQ(sys_picture_difference(got, boot_picture()), "");
	// latch 0x0100: the picture from 32 KB on
	for (uint32_t i = 0; i < 45 * 364; i++)
		l.s->ram[0x4000 + i] = uint16_t(i * 0x9e37u + (i >> 5));
	l.segment(2, 0x0900, 0);
	l.s->setup = 0;
	l.w(0x4e800, 0x0100);
	l.m->run_frames(1);
	got = sys_frame(*l.m);
	const sys_picture want = sys_computed_picture(720, 364, [&](int x, int y) {
		const uint32_t n = uint32_t(y * 720 + x);
		return ((l.s->ram[0x4000 + (n >> 4)] >> (15 - (n & 15))) & 1) ? 0x000000u : 0xffffffu;
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

/* ----- bad input ----- */

TEST(LisaBadInput, NvramFilesOfOtherSizes)
{
	struct row { size_t size; const char *logged; };
	const row rows[] = { { 0, "holds 0 of the 1024 bytes" }, { 100, "holds 100 of the 1024 bytes" },
		                 { 5000, "holds 5000 bytes; only the first 1024" } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.size);
		std::string bytes(r.size, '\0');
		for (size_t i = 0; i < r.size; i++)
			bytes[i] = char(i * 13 + 1);
		LISA(l, "lisa2", {}, { { "bad.nv", bytes } });
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("nvram_directory", "bad.nv", FOPEN_READ, &file), FILERR_NONE);
		std::memset(l.s->fdc_ram, 0x77, sizeof(l.s->fdc_ram));
		l.m->clear_log();
		lisa_nvram_handler(*l.m, file, 0);
		voxa_file_close(file);
		EXPECT_NE(l.m->log().find(r.logged), std::string::npos) << l.m->log();
		for (size_t i = 0; i < sizeof(l.s->fdc_ram); i++)
			ASSERT_EQ(l.s->fdc_ram[i], i < r.size ? uint8_t(i * 13 + 1) : 0) << i;
		EXPECT_EQ(l.s->clock.clock_mode, 1);
	}
}

TEST(LisaBadInput, DiskImagesThatDoNotMount)
{
	lisa_roms roms = make_roms("lisa2");
	ASSERT_TRUE(roms.ok);
	temp_dir dir;
	for (const auto &file : roms.files)
		ASSERT_TRUE(dir.write("lisa2/" + file.first, std::string(file.second.begin(), file.second.end())));
	struct row { const char *name; size_t size; bool mounts; };
	const row rows[] = { { "empty", 0, false }, { "truncated", 100000, false }, { "oversized", 2 * 1024 * 1024, false },
		                 { "single", 409600, true }, { "double", 819200, true } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		ASSERT_TRUE(dir.write(std::string(r.name) + ".img", std::string(r.size, '\0')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("lisa2 -rompath . "
		                                                "-floppydisk1 ") + r.name + ".img -video none -nosound "
		                                                "-nothrottle -seconds_to_run 1",
		                                            &status);
		if (r.mounts)
			EXPECT_EQ(status, 0) << out;
		else
		{
			EXPECT_NE(status, 0) << out;
			EXPECT_NE(out.find(std::string("load (") + r.name + ".img) failed"), std::string::npos) << out;
		}
	}
}

} // namespace
