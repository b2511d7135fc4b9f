// test_wswan.cpp - the WonderSwan and WonderSwan Color running cartridges of
// our own (V30MZ code assembled with nasm): boot and banking, ports, timers,
// interrupts and DMA, the display, the sound, save memory, EEPROMs, clock.
#include "systest.h"
#include "wswancart.h"

#include "drux/audio/wswan.h"
#include "drux/machine/wswan.h"
#include "emu/cpu/v30mz/v30mz.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/render.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const attotime one_line = attotime_make(0, 83333333333248LL);

std::unique_ptr<sys_machine> boot(const char *system, const std::string &image, sys_setup how = sys_setup())
{
	how.media.push_back({ "cart", "cart.ws", image });
	return std::unique_ptr<sys_machine>(new sys_machine(system, how));
}

// The cartridge that passes at once.
std::string idle_cart(unsigned banks = 1, const wswan_footer &f = {})
{
	return wswan_image(wswan_code("\tSIGN\n\tPASS\n"), banks, f);
}

uint8_t io_r(sys_machine &m, uint8_t port)
{
	return memory_read_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), port);
}

void io_w(sys_machine &m, uint8_t port, uint8_t data)
{
	memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), port, data);
}

uint8_t peek(sys_machine &m, uint32_t address)
{
	return memory_read_byte_8le(m.program(), address);
}

void poke(sys_machine &m, uint32_t address, uint8_t data)
{
	memory_write_byte_8le(m.program(), address, data);
}

/* ----- records ----- */

TEST(WswanRecords, FlagsValidateAndListXml)
{
	for (const char *name : { "wswan", "wscolor" })
	{
		const game_driver *d = driver_find_by_name(name);
		ASSERT_NE(d, nullptr) << name;
		EXPECT_EQ(d->flags, 0x400u) << name;
		EXPECT_STREQ(d->manufacturer, "Bandai");
	}
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_EQ(out.find("wswan.cpp"), std::string::npos) << out;
	for (const char *system : { "wswan", "wscolor" })
		EXPECT_NE(sys_listxml(system).find("Bandai"), std::string::npos) << system;
}

/* ----- boot and banking ----- */

TEST(WswanBoot, BanksAfterResetAndAfterTheStub)
{
	struct row
	{
		unsigned banks;
		int      after_reset[11];   // "bank4".."bank14"
		int      bank23;
	};
	const row rows[] = {
		{ 16, { 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14 }, 15 },
		{ 8, { 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6 }, 7 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.banks);
		auto m = boot("wswan", idle_cart(r.banks));
		for (int n = 4; n <= 14; n++)
			EXPECT_EQ(wswan_bank_of(*m, n), r.after_reset[n - 4]) << "bank" << n;
		EXPECT_EQ(wswan_bank_of(*m, 2), r.bank23);
		EXPECT_EQ(wswan_bank_of(*m, 3), r.bank23);
		EXPECT_EQ(wswan_bank_of(*m, 15), -1);   // the boot stub
		m->run_frames(2);
		EXPECT_EQ(peek(*m, WSWAN_STATUS), 0) << "the cartridge did not start";
		EXPECT_EQ(wswan_portram[0xc0], 0x2f);
		EXPECT_EQ(wswan_bank_of(*m, 15), int(0xff & (r.banks - 1)));
		// the windows show the banks' bytes
		EXPECT_EQ(peek(*m, 0x48000), uint8_t(r.after_reset[0]));
		EXPECT_EQ(peek(*m, 0x28000), uint8_t(r.bank23));
	}
}

TEST(WswanBoot, SecondUnmapAndPortA0)
{
	{
		auto m = boot("wswan", idle_cart(32));
		m->run_frames(2);
		EXPECT_EQ(wswan_bank_of(*m, 15), 31);
		wswan_portram[0xc0] = 0x20;   // a stub still mapped would now pick bank 15
		io_w(*m, 0xa0, 0x01);
		EXPECT_EQ(wswan_bank_of(*m, 15), 31);
		io_w(*m, 0xa0, 0xff);
		EXPECT_EQ(io_r(*m, 0xa0), 0xfd);
	}
	auto c = boot("wscolor", idle_cart(1));
	c->run_frames(2);
	io_w(*c, 0xa0, 0xff);
	EXPECT_EQ(io_r(*c, 0xa0), 0xff);
}

TEST(WswanBoot, SysrunPassesOnTheStatusByte)
{
	temp_dir dir;
	ASSERT_TRUE(dir.write("cart.ws", idle_cart(4)));
	for (const char *system : { "wswan", "wscolor" })
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -cart cart.ws -status 1d00")) << system;
	// a cartridge that fails says so
	ASSERT_TRUE(dir.write("bad.ws", wswan_image(wswan_code("\tSIGN\n\tFAIL 3\n"))));
	EXPECT_FALSE(sys_sysrun_passes(dir.path(), "wswan -cart bad.ws -status 1d00"));
}

// Breakpoints in the boot stub, at its copy in RAM and in the cartridge
// stop the boot without changing it: every set runs the instructions of
// the run without breakpoints and reaches the cartridge's verdict.
TEST(WswanBoot, BreakpointsLeaveTheBootAsItIs)
{
	const asm_outcome code = asm_assemble(ASM_X86_16, std::string(wswan_prelude) + "\tSIGN\n\tmov byte [STATUS],0\npass:\n\tjmp pass\n", 0);
	ASSERT_EQ(code.status, asm_status::ok) << code.message;
	temp_dir dir;
	ASSERT_TRUE(dir.write("cart.ws", wswan_image(code.program.bytes)));
	std::vector<std::string> sets;
	for (const char *set : { "", "ffff0", "fffc0 fffd5 fffd7 fffdb", "400 402 404 406", "ffff0 400 f0000" })
	{
		std::string commands;
		std::istringstream addresses(set);
		for (std::string bp; addresses >> bp;)
			commands += "bpset " + bp + "\n";
		sets.push_back(commands);
	}
	sys_expect_debugged_runs_alike(dir, "wswan -cart cart.ws", sets, 0xf0000u + unsigned(code.program.labels.at("pass")),
	                               WSWAN_STATUS);
	EXPECT_NE(dir.read("boot.log").find("00400: in      al,0A0h\n"), std::string::npos);
}

// A breakpoint whose condition or action reads the clock's data port in
// the middle of a read sequence leaves the sequence alone: the program
// reads the fields of the run without breakpoints and passes.
TEST(WswanCart, DebuggerReadsOfTheClockPortLeaveTheReadSequence)
{
	const std::string body =
		"\tmov al,0x10\n\tout 0xca,al\n\tmov al,0x15\n\tout 0xca,al\n"
		"\tmov di,0x1e00\n\tmov si,fields\n\tmov cx,7\n"
		"read:\n\tin al,0xcb\n\tstosb\n\tcmp al,[cs:si]\n\tjne bad\n\tinc si\n\tloop read\n"
		"\tSIGN\n\tmov byte [STATUS],0\npass:\n\tjmp pass\n"
		"bad:\n\tSIGN\n\tFAIL 1\n"
		"fields: db 0x00, 0x01, 0x01, 0x00, 0x00, 0x00, 0x00\n";   // after the reset command
	const asm_outcome code = asm_assemble(ASM_X86_16, std::string(wswan_prelude) + body, 0);
	ASSERT_EQ(code.status, asm_status::ok) << code.message;
	wswan_footer f;
	f.rtc = 1;
	temp_dir dir;
	ASSERT_TRUE(dir.write("cart.ws", wswan_image(code.program.bytes, 1, f)));
	char read[8];
	std::snprintf(read, sizeof(read), "%x", 0xf0000u + unsigned(code.program.labels.at("read")));
	sys_expect_debugged_runs_alike(dir, "wswan -cart cart.ws",
	                               { "", std::string("bpset ") + read + ",ib@cb==0xff\n",
	                                 std::string("bpset ") + read + ",1,{print ib@cb}\n" },
	                               0xf0000u + unsigned(code.program.labels.at("pass")), WSWAN_STATUS);
}

/* ----- ports, timers, interrupts, DMA ----- */

TEST(WswanPorts, ScanlinePortAndGeneralDma)
{
	auto m = boot("wswan", idle_cart(2));
	m->run_frames(1);
	const uint8_t line = io_r(*m, 0x02), stored = wswan_portram[0x02];
	io_w(*m, 0x02, 0x55);
	EXPECT_EQ(wswan_portram[0x02], stored);
	EXPECT_EQ(io_r(*m, 0x02), line);

	// four bytes from ROM bank 1 (through "bank15") to RAM
	const uint8_t regs[8] = { 0x00, 0x80, 0x0f, 0x00, 0x00, 0x01, 0x04, 0x00 };   // F8000 -> 00100, 4
	for (int i = 0; i < 8; i++)
		io_w(*m, uint8_t(0x40 + i), regs[i]);
	io_w(*m, 0x48, 0x80);
	for (uint32_t a = 0x100; a < 0x104; a++)
		EXPECT_EQ(peek(*m, a), 1) << a;
	EXPECT_EQ(peek(*m, 0x104), 0);
	EXPECT_EQ(wswan_portram[0x40], 0x04);
	EXPECT_EQ(wswan_portram[0x41], 0x80);
	EXPECT_EQ(wswan_portram[0x44], 0x04);
	EXPECT_EQ(wswan_portram[0x45], 0x01);
	EXPECT_EQ(wswan_portram[0x46] | wswan_portram[0x47], 0);
	EXPECT_EQ(wswan_portram[0x48], 0x00);

	// length 0: nothing copied, the address ports rewritten with their own values
	const uint8_t zero[8] = { 0x10, 0x80, 0x0f, 0x00, 0x00, 0x02, 0x00, 0x00 };
	for (int i = 0; i < 8; i++)
		io_w(*m, uint8_t(0x40 + i), zero[i]);
	io_w(*m, 0x48, 0x81);
	EXPECT_EQ(peek(*m, 0x200), 0);
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(wswan_portram[0x40 + i], zero[i]) << i;
	EXPECT_EQ(wswan_portram[0x48], 0x01);
}

TEST(WswanPorts, HblankTimerWithAndWithoutAutoReload)
{
	for (bool automatic : { true, false })
	{
		SCOPED_TRACE(automatic);
		auto m = boot("wswan", idle_cart());
		m->run_frames(1);
		io_w(*m, 0xb2, 0x80);
		io_w(*m, 0xa4, 0x01);
		io_w(*m, 0xa5, 0x00);
		io_w(*m, 0xa2, automatic ? 0x03 : 0x01);
		int raised = 0;
		for (int i = 0; i < 10; i++)
		{
			m->run_for(one_line);
			if (wswan_portram[0xb6] & 0x80)
			{
				raised++;
				io_w(*m, 0xb6, 0x80);
			}
		}
		EXPECT_EQ(raised, automatic ? 10 : 1);
	}
}

TEST(WswanPorts, AcknowledgeReleasesTheLine)
{
	auto m = boot("wswan", idle_cart());
	m->run_frames(1);
	io_w(*m, 0xb2, 0xff);
	m->run_frames(1);   // vertical blank and line compare
	EXPECT_NE(wswan_portram[0xb6] & 0x40, 0);
	io_w(*m, 0xb6, 0xff);
	EXPECT_EQ(wswan_portram[0xb6], 0);
	EXPECT_EQ(io_r(*m, 0xb6), 0);
	io_w(*m, 0xb2, 0x00);
	m->run_cycles(100);
	const v30mz_state *cpu = static_cast<const v30mz_state *>(cpu_get_context(m->cpu()));
	EXPECT_EQ(cpu->pending_irq & 1, 0u);
}

TEST(WswanPorts, SoundDmaOfOneByte)
{
	auto m = boot("wswan", idle_cart());
	m->run_frames(1);
	poke(*m, 0x0300, 0x5a);
	poke(*m, 0x0301, 0x77);
	io_w(*m, 0x4a, 0x00);
	io_w(*m, 0x4b, 0x03);
	io_w(*m, 0x4c, 0x00);
	io_w(*m, 0x4e, 0x01);
	io_w(*m, 0x4f, 0x00);
	io_w(*m, 0x52, 0x80);
	m->run_for(attotime_multiply(one_line, 3));
	EXPECT_EQ(wswan_portram[0x89], 0x5a);
	EXPECT_EQ(io_r(*m, 0x52), 0x00);
	EXPECT_EQ(io_r(*m, 0x4e), 0x00);
	EXPECT_EQ(io_r(*m, 0x4a), 0x01);
}

// Our cartridges count the vertical blanks of an emulated second in the
// word at 0x1E00: the count, after a tenth of a second to settle.
int vblanks_in_a_second(sys_machine &m)
{
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	const int before = peek(m, 0x1e00) | (peek(m, 0x1e01) << 8);
	m.run_for(attotime_make(1, 0));
	return (peek(m, 0x1e00) | (peek(m, 0x1e01) << 8)) - before;
}

// The vertical-blank line at vector 0x16 and its handler's address.
const char vblank_setup[] =
	"\tmov word [0x1e00],0\n"
	"\tmov word [(0x10+6)*4],vblank\n\tmov word [(0x10+6)*4+2],0xf000\n"
	"\tmov al,0x10\n\tout 0xb0,al\n\tmov al,0x40\n\tout 0xb2,al\n\tSIGN\n";

TEST(WswanPorts, SeventyFiveVblankInterruptsASecond)
{
	const std::string body = std::string(vblank_setup) + "\tsti\n.idle:\n\thlt\n\tjmp .idle\n"
		"vblank:\n\tinc word [cs:0]\n\tinc word [0x1e00]\n\tpush ax\n\tmov al,0x40\n\tout 0xb6,al\n\tpop ax\n\tiret\n";
	auto m = boot("wswan", wswan_image(wswan_code(body)));
	EXPECT_NEAR(vblanks_in_a_second(*m), 75, 1);
}

// HLT ends the slice and no more: with interrupts off the program goes on
// after it at each next slice, many times a vertical blank, and the handler
// is never entered.
TEST(WswanPorts, HaltWithInterruptsOffEndsOnlyTheSlice)
{
	const std::string body = "\tmov byte [0x1e02],0\n" + std::string(vblank_setup) +
		".idle:\n\thlt\n\tinc word [0x1e00]\n\tmov al,0x40\n\tout 0xb6,al\n\tjmp .idle\n"
		"vblank:\n\tmov byte [0x1e02],1\n\tiret\n";
	auto m = boot("wswan", wswan_image(wswan_code(body)));
	EXPECT_GT(vblanks_in_a_second(*m), 75 * 100) << "the halts waited for the vertical blanks";
	EXPECT_EQ(peek(*m, 0x1e02), 0) << "a masked request was taken";
}

/* ----- display ----- */

// The pens of the temporary bitmap.
uint16_t pen_at(sys_machine &m, int x, int y)
{
	return *bitmap_addr16(m->generic.tmpbitmap, y, x);
}

// The mono scene: background tile 1 scrolled 3 left, the foreground (tile 2,
// palette 1) in window mode 2 over columns 10-19, and four sprites.
wswan_scene mono_scene()
{
	wswan_scene s;
	for (int r = 0; r < 8; r++)
	{
		s.ram[0x2010 + 2 * r] = 0xf0;   // tile 1: colours 3 3 1 1 2 2 0 0
		s.ram[0x2011 + 2 * r] = 0xcc;
		s.ram[0x2020 + 2 * r] = 0x81;   // tile 2: colour 3 at both edges, else 0
		s.ram[0x2021 + 2 * r] = 0x81;
		s.ram[0x2030 + 2 * r] = 0xff;   // tile 3: colour 1
		s.ram[0x2041 + 2 * r] = 0xff;   // tile 4: colour 2
	}
	for (int i = 0; i < 1024; i++)
	{
		s.word(0x0800 + 2 * i, 0x0001);
		s.word(0x1000 + 2 * i, 0x0202);
	}
	const uint8_t sprites[4][4] = { { 0x03, 0x00, 20, 250 },    // tile 3, palette 8
		                            { 0x04, 0x02, 22, 0 },      // tile 4, palette 9, under sprite 0
		                            { 0x03, 0x20, 60, 12 },     // priority: over the foreground
		                            { 0x03, 0x00, 80, 12 } };   // covered by the foreground
	for (int k = 0; k < 4; k++)
		for (int b = 0; b < 4; b++)
			s.ram[0x1800 + 4 * k + b] = sprites[k][b];
	s.ports = { { 0x1c, 0x50 }, { 0x1d, 0xfa }, { 0x20, 0x10 }, { 0x21, 0x32 }, { 0x22, 0x21 }, { 0x23, 0x03 },
		        { 0x30, 0x32 }, { 0x31, 0x01 }, { 0x32, 0x00 }, { 0x33, 0x02 }, { 0x07, 0x21 }, { 0x04, 0x0c },
		        { 0x05, 0x00 }, { 0x06, 0x04 }, { 0x10, 0x03 }, { 0x08, 10 },   { 0x09, 0 },    { 0x0a, 20 },
		        { 0x0b, 143 },  { 0x01, 0x00 }, { 0x14, 0x01 }, { 0x00, 0x27 } };
	return s;
}

// The picture the mono scene gives, by display line y and column x.
uint32_t mono_pixel(int x, int y)
{
	static const int main_pal[4] = { 0, 5, 10, 15 };
	static const int bg_colour[8] = { 3, 3, 1, 1, 2, 2, 0, 0 };
	int pen = main_pal[bg_colour[(x + 3) & 7]];
	const bool s0 = y >= 20 && y <= 27 && x <= 1, s1 = y >= 22 && y <= 29 && x <= 7;
	if (s0)
		pen = 15;
	else if (s1)
		pen = 10;
	if (x >= 10 && x < 20)
		pen = ((x & 7) == 0 || (x & 7) == 7) ? 0 : 5;   // palette 1: entry (1, 3) = 0, entry (1, 0) = 1
	if (y >= 60 && y <= 67 && x >= 12 && x <= 19)
		pen = 15;
	const uint32_t g = uint32_t(15 - pen) * 16;
	return (g << 16) | (g << 8) | g;
}

// The colour scene: packed 16-colour tiles from the palette RAM, colour 0
// transparent over the background colour, one sprite.
uint16_t colour_entry(int p, int c)
{
	return uint16_t((p * 0x123 + c * 0x011) & 0xfff);
}

wswan_scene colour_scene()
{
	wswan_scene s;
	s.ram.assign(0x10000, 0);
	for (int r = 0; r < 8; r++)
	{
		const uint8_t row[4] = { 0x01, 0x23, 0x45, 0x67 };   // colours 0-7 left to right
		for (int b = 0; b < 4; b++)
		{
			s.ram[0x4020 + 4 * r + b] = row[b];
			s.ram[0x4040 + 4 * r + b] = 0xaa;   // tile 2: colour 10
		}
	}
	for (int i = 0; i < 1024; i++)
		s.word(0x0800 + 2 * i, 0x0001);
	for (int p = 0; p < 16; p++)
		for (int c = 0; c < 16; c++)
			s.word(0xfe00 + 32 * p + 2 * c, colour_entry(p, c));
	const uint8_t sprite[4] = { 0x02, 0x02, 50, 100 };   // tile 2, palette 9
	for (int b = 0; b < 4; b++)
		s.ram[0x1800 + b] = sprite[b];
	s.ports = { { 0x60, 0xe0 }, { 0x07, 0x01 }, { 0x04, 0x0c }, { 0x05, 0 }, { 0x06, 1 },
		        { 0x01, 0x05 }, { 0x14, 0x01 }, { 0x00, 0x05 } };
	return s;
}

uint32_t colour_pixel(int x, int y)
{
	int entry = (x & 7) == 0 ? colour_entry(0, 5) : colour_entry(0, x & 7);
	if (y >= 50 && y <= 57 && x >= 100 && x <= 107)
		entry = colour_entry(9, 10);
	return (uint32_t((entry >> 8) & 15) * 16 << 16) | (uint32_t((entry >> 4) & 15) * 16 << 8) | uint32_t(entry & 15) * 16;
}

TEST(WswanDisplay, FinalPngOfOurMonoAndColourScreens)
{
	struct row
	{
		const char *system;
		wswan_scene scene;
		uint32_t (*pixel)(int, int);
	};
	const row rows[] = { { "wswan", mono_scene(), mono_pixel }, { "wscolor", colour_scene(), colour_pixel } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.system);
		temp_dir dir;
		ASSERT_TRUE(dir.write("cart.ws", wswan_scene_image(r.scene)));
		int status = 0;
		const std::string out =
			sys_drux(dir.path(), std::string(r.system) + " -cart cart.ws -video none -nosound -seconds_to_run 1", &status);
		ASSERT_EQ(status, 0) << out;
		const sys_picture got = sys_png_picture(dir.path() + "/snap/" + r.system + "/final.png");
		EXPECT_EQ(sys_picture_difference(got, sys_computed_picture(224, 144, r.pixel)), "");
	}
}

TEST(WswanDisplay, BordersLcdOffAndForegroundModes)
{
	wswan_scene s = mono_scene();
	s.ports.push_back({ 0x01, 0x03 });   // background colour: main palette 3 = pen 15
	auto m = boot("wswan", wswan_scene_image(s));
	m->run_frames(3);
	EXPECT_EQ(pen_at(*m, 5, 0), 15);
	EXPECT_EQ(pen_at(*m, 200, 40 - 1), 15);
	EXPECT_EQ(pen_at(*m, 5, 183 + 1), 15);
	EXPECT_EQ(pen_at(*m, 5, 223), 15);
	EXPECT_EQ(pen_at(*m, 0, 40), uint16_t(mono_pixel(0, 0) & 0xff) / 16 ^ 15);

	// mode 3: the foreground outside columns 10-19, mode 1 none and a log line
	io_w(*m, 0x00, 0x37);
	m->run_frames(2);
	EXPECT_EQ(pen_at(*m, 0, 40 + 100), 0);     // foreground colour 3 outside the window
	EXPECT_EQ(pen_at(*m, 10, 40 + 100), 10);   // background colour 2 inside it
	m->clear_log();
	io_w(*m, 0x00, 0x17);
	m->run_frames(2);
	const std::string log = m->log();
	EXPECT_NE(log.find("Unknown foreground mode 1 set\n"), std::string::npos);
	EXPECT_EQ(log.find("foreground mode", log.find("foreground mode") + 1), std::string::npos) << "once, not on every line";
	EXPECT_EQ(pen_at(*m, 0, 40 + 100), 5);     // background only
	EXPECT_EQ(pen_at(*m, 10, 40 + 100), 10);

	// LCD off: pen 0 over the line
	io_w(*m, 0x14, 0x00);
	m->run_frames(1);
	for (int x : { 0, 15, 223 })
		EXPECT_EQ(pen_at(*m, x, 40 + 100), 0) << x;
}

TEST(WswanDisplay, TransparencyByPaletteAndVerticalOrientation)
{
	wswan_scene s = mono_scene();
	// the foreground in palette 5 (colour 0 transparent) over the whole line
	for (int i = 0; i < 1024; i++)
		s.word(0x1000 + 2 * i, 0x0a02);
	s.ports.push_back({ 0x2a, 0x00 });
	s.ports.push_back({ 0x2b, 0x30 });   // entry (5, 3) = 3: main palette 3, pen 15
	s.ports.push_back({ 0x00, 0x03 });
	s.footer.flags = 0x01;
	auto m = boot("wswan", wswan_scene_image(s));
	m->run_frames(3);
	// column 1 of the line: foreground colour 0, transparent: the background shows (colour 3 at 4)
	auto at = [&](int x, int line) { return pen_at(*m, line + 40, 223 - x); };
	EXPECT_EQ(at(1, 100), 10);    // background at x 1: (1 + 3) & 7 = 4: colour 2, pen 10
	EXPECT_EQ(at(0, 100), 15);    // foreground colour 3 in palette 5
	EXPECT_EQ(pen_at(*m, 40, 223), 15);   // (0, 0): foreground colour 3
	EXPECT_EQ(pen_at(*m, 40, 222), 10);   // (1, 0): the background
	const rectangle &visible = *video_screen_get_visible_area(m->get()->primary_screen);
	EXPECT_EQ(visible.min_x, 40);
	EXPECT_EQ(visible.max_x, 183);
	EXPECT_EQ(visible.min_y, 0);
	EXPECT_EQ(visible.max_y, 223);
}

// A window's target fits the view (the square 224 x 224 frame) and shows the
// picture at its own shape inside it, black around it: a horizontal
// cartridge's 224 x 144 wide, a vertical one's 144 x 224 tall.
TEST(WswanDisplay, WindowShowsThePictureAtItsOwnShape)
{
	const struct
	{
		uint8_t     flags;
		prim_bounds picture;
	} rows[] = {
		{ 0x00, { 0, 80, 448, 368 } },
		{ 0x01, { 80, 0, 368, 448 } },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.flags));
		wswan_footer f;
		f.flags = r.flags;
		auto m = boot("wswan", idle_cart(1, f));
		m->run_frames(3);
		render_target *target = render_target_alloc(m->get(), nullptr, TARGET_FIT_ASPECT);
		render_target_set_bounds(target, 448, 448, 1.0f);
		const primitive_list *list = render_target_get_primitives(target);
		const render_primitive *screen = nullptr;
		float cleared = 0;
		for (const render_primitive *prim = list->head; prim != nullptr; prim = prim->next)
			if (prim->flags & PRIM_SCREEN_TEXTURE)
				screen = prim;
			else if (prim->texture.base == nullptr && prim->color.r == 0 && prim->color.g == 0 && prim->color.b == 0)
				cleared += (prim->bounds.x1 - prim->bounds.x0) * (prim->bounds.y1 - prim->bounds.y0);
		ASSERT_NE(screen, nullptr);
		EXPECT_EQ(screen->bounds.x0, r.picture.x0);
		EXPECT_EQ(screen->bounds.y0, r.picture.y0);
		EXPECT_EQ(screen->bounds.x1, r.picture.x1);
		EXPECT_EQ(screen->bounds.y1, r.picture.y1);
		EXPECT_EQ(cleared, 448.0f * 448.0f - 448.0f * 288.0f);
		render_target_free(target);
	}
}

TEST(WswanDisplay, SpriteTableBeyondTheRamWrapsOnWswan)
{
	wswan_scene s = mono_scene();
	s.ports.push_back({ 0x04, 0x3f });   // 0x7e00
	s.ports.push_back({ 0x05, 0xff });
	s.ports.push_back({ 0x06, 0xff });
	auto m = boot("wswan", wswan_scene_image(s));
	m->run_frames(3);
	EXPECT_EQ(peek(*m, WSWAN_STATUS), 0);
}

/* ----- sound ----- */

TEST(WswanSound, ToneByWavwriteAndLeftOnlyVolume)
{
	const std::string body = "\tmov al,0xe0\n\tout 0x80,al\n\tmov al,0x07\n\tout 0x81,al\n\tmov al,0xf0\n\tout 0x88,al\n"
	                         "\tmov al,0x11\n\tout 0x90,al\n\tSIGN\n\tPASS\n";
	temp_dir dir;
	ASSERT_TRUE(dir.write("cart.ws", wswan_image(wswan_code(body))));
	int status = 0;
	const std::string out = sys_drux(
		dir.path(), "wswan -cart cart.ws -video none -seconds_to_run 1 -samplerate 48000 -wavwrite out.wav", &status);
	ASSERT_EQ(status, 0) << out;
	const std::vector<int16_t> samples = sys_wav_samples(read_file(dir.path() + "/out.wav"));
	ASSERT_GT(samples.size(), 48000u);
	const std::vector<int16_t> left = sys_channel(samples, 0), right = sys_channel(samples, 1);
	EXPECT_NEAR(sys_tone_frequency(left, 48000, 4800), 3000.0, 5.0);
	EXPECT_GT(sys_tone_level(left, 4800), 1000.0);
	EXPECT_LT(sys_tone_level(right, 4800), 1.0);
}

// A channel's samples over a tenth of a second after the program set it.
std::vector<int16_t> recorded(const std::string &body, int channel = 0)
{
	sys_setup how;
	how.record = true;
	auto m = boot("wswan", wswan_image(wswan_code(body + "\tSIGN\n\tPASS\n")), how);
	m->run_frames(2);
	const size_t from = m->samples().size();
	m->run_frames(8);
	std::vector<int16_t> all(m->samples().begin() + ptrdiff_t(from), m->samples().end());
	return sys_channel(all, channel);
}

TEST(WswanSound, SilentFrequenciesAndIgnoredBit4)
{
	// 2048 and above 2048 never change level; 0x90 bit 4 turns nothing on
	for (const char *high : { "0x08", "0x09" })
	{
		SCOPED_TRACE(high);
		const std::vector<int16_t> s = recorded(std::string("\tmov al,0x00\n\tout 0x80,al\n\tmov al,") + high +
		                                        "\n\tout 0x81,al\n\tmov al,0xff\n\tout 0x88,al\n\tmov al,0x01\n\tout 0x90,al\n");
		EXPECT_LT(sys_tone_level(s, 200), 1.0);
	}
	const std::vector<int16_t> bit4 = recorded("\tmov al,0xe0\n\tout 0x80,al\n\tmov al,0x07\n\tout 0x81,al\n"
	                                           "\tmov al,0xff\n\tout 0x88,al\n\tmov al,0x10\n\tout 0x90,al\n");
	EXPECT_LT(sys_tone_level(bit4, 200), 1.0);
}

TEST(WswanSound, VoiceBySoundDmaAndSweep)
{
	// voice on channel 2: the DMA bytes (alternating 0x40, 0xc0 each line) reach both sides
	std::string body = "\tmov di,0x0400\n\tmov cx,256\n.fill:\n\tmov al,0x40\n\tstosb\n\tmov al,0xc0\n\tstosb\n\tloop .fill\n"
	                   "\tmov al,0x22\n\tout 0x90,al\n\txor al,al\n\tout 0x4a,al\n\tout 0x4c,al\n\tout 0x4f,al\n"
	                   "\tmov al,0x04\n\tout 0x4b,al\n\tmov al,0xff\n\tout 0x4e,al\n\tmov al,0x80\n\tout 0x52,al\n";
	for (int side : { 0, 1 })
		EXPECT_GT(sys_tone_level(recorded(body, side), 10), 100.0) << side;

	// the sweep: channel 3 rises by 1 every 128 samples (d = 0)
	sys_setup how;
	how.record = true;
	auto m = boot("wswan",
	              wswan_image(wswan_code("\tmov al,0x00\n\tout 0x84,al\n\tmov al,0x04\n\tout 0x85,al\n\tmov al,1\n\tout 0x8c,al\n"
	                                     "\tmov al,0\n\tout 0x8d,al\n\tmov al,0x44\n\tout 0x90,al\n\tSIGN\n\tPASS\n")),
	              how);
	m->run_frames(1);
	io_w(*m, 0x8e, 0);
	const uint16_t f0 = wswan_sound_frequency(3);
	m->run_for(attotime_make(1, 0));
	io_w(*m, 0x8e, 0);   // brings the stream up to now
	EXPECT_NEAR(wswan_sound_frequency(3) - f0, 48000 / 128, 2);
}

/* ----- cartridge, save memory, EEPROMs, clock ----- */

TEST(WswanCart, FooterLogAndNoSaveMemory)
{
	auto m = boot("wswan", idle_cart(2));
	const std::string log = m->log();
	EXPECT_NE(log.find("ROM DETAILS\n\tDeveloper ID: 1\n\tMinimum system: WonderSwan\n\tCart ID: 2\n\tROM size: 4Mbit\n"
	                   "\tSRAM size: none\n\tFeatures: 0\n\tRTC: no\n\tChecksum: 1234"),
	          std::string::npos)
		<< log;
	m->run_frames(1);
	EXPECT_EQ(peek(*m, 0x10000), 0xff);
	poke(*m, 0x10000, 0x12);
	EXPECT_EQ(peek(*m, 0x10000), 0xff);
	m->exit();
	EXPECT_FALSE(file_exists(m->path("wswan/cart.nv")));
}

TEST(WswanCart, SramIsKeptInTheBatteryFile)
{
	wswan_footer f;
	f.save = 0x02;
	const std::string body = "\tpush 0x1000\n\tpop es\n\tmov byte [es:0x7fff],0xa5\n\tmov byte [es:0x0000],0x5a\n"
	                         "\tmov al,[es:0x8000]\n\tCHECK 0x5a,1\n\tSIGN\n\tPASS\n";
	temp_dir dir;
	std::string battery;
	{
		sys_setup how;
		how.options = { { "nvram_directory", dir.path() } };
		auto m = boot("wswan", wswan_image(wswan_code(body), 1, f), how);
		EXPECT_EQ(wswan_cart().save_size, 32768u);
		m->run_frames(2);
		EXPECT_EQ(peek(*m, WSWAN_STATUS), 0);
		m->exit();
	}
	const std::string saved = read_file(dir.path() + "/wswan/cart.nv");
	ASSERT_EQ(saved.size(), 32768u);
	EXPECT_EQ(uint8_t(saved[0x7fff]), 0xa5);
	{
		sys_setup how;
		how.options = { { "nvram_directory", dir.path() } };
		auto m = boot("wswan", wswan_image(wswan_code("\tSIGN\n\tPASS\n"), 1, f), how);
		EXPECT_EQ(peek(*m, 0x17fff), 0xa5);
		EXPECT_EQ(peek(*m, 0x10000), 0x5a);
	}
}

TEST(WswanCart, CartridgeEepromsThroughThePorts)
{
	struct row
	{
		uint8_t code;
		uint32_t size;
		uint8_t address_c6, command_c7;   // write command 4 at word address 5
		uint8_t read_c6, read_c7;
	};
	const row rows[] = { { 0x10, 128, 0x45, 0x01, 0x05, 0x01 }, { 0x20, 2048, 0x05, 0x14, 0x05, 0x10 } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(int(r.code));
		wswan_footer f;
		f.save = r.code;
		auto m = boot("wswan", idle_cart(1, f), sys_setup());
		EXPECT_EQ(wswan_cart().save_size, r.size);
		m->run_frames(1);
		// enable writes (command 3), write, read back
		if (r.code == 0x10)
			io_w(*m, 0xc6, 0x30);
		else
			io_w(*m, 0xc7, 0x13);
		io_w(*m, 0xc8, 0x40);
		io_w(*m, 0xc4, 0xbe);
		io_w(*m, 0xc5, 0xef);
		io_w(*m, 0xc6, r.address_c6);
		io_w(*m, 0xc7, r.command_c7);
		io_w(*m, 0xc8, 0x20);
		EXPECT_EQ(wswan_portram[0xc8], 0x22);
		EXPECT_EQ(wswan_cart().save_data[11], 0xbe);
		EXPECT_EQ(wswan_cart().save_data[10], 0xef);
		io_w(*m, 0xc4, 0);
		io_w(*m, 0xc5, 0);
		io_w(*m, 0xc8, 0x10);
		EXPECT_EQ(io_r(*m, 0xc4), 0xbe);
		EXPECT_EQ(io_r(*m, 0xc5), 0xef);
		EXPECT_EQ(wswan_portram[0xc8], 0x11);
	}
}

TEST(WswanCart, InternalEepromKeptThroughTheNvramFile)
{
	// the first run writes word 7; the second copies word 7 to word 8
	const std::string write = "\tmov al,0x34\n\tout 0xba,al\n\tmov al,0x12\n\tout 0xbb,al\n\tmov al,7\n\tout 0xbc,al\n"
	                          "\tmov al,0x20\n\tout 0xbe,al\n\tSIGN\n\tPASS\n";
	const std::string copy = "\tmov al,7\n\tout 0xbc,al\n\tmov al,0x10\n\tout 0xbe,al\n\tmov al,8\n\tout 0xbc,al\n"
	                         "\tmov al,0x20\n\tout 0xbe,al\n\tSIGN\n\tPASS\n";
	temp_dir dir;
	ASSERT_TRUE(dir.write("write.ws", wswan_image(wswan_code(write))));
	ASSERT_TRUE(dir.write("copy.ws", wswan_image(wswan_code(copy))));
	int status = 0;
	for (const char *cart : { "write.ws", "copy.ws" })
	{
		const std::string out = sys_drux(
			dir.path(), std::string("wswan -cart ") + cart + " -nvram_directory nv -video none -nosound -seconds_to_run 1", &status);
		ASSERT_EQ(status, 0) << out;
	}
	const std::string nv = read_file(dir.path() + "/nv/wswan.nv");
	ASSERT_EQ(nv.size(), 1024u);
	EXPECT_EQ(uint8_t(nv[14]), 0x34);
	EXPECT_EQ(uint8_t(nv[15]), 0x12);
	EXPECT_EQ(uint8_t(nv[16]), 0x34);
	EXPECT_EQ(uint8_t(nv[17]), 0x12);
	EXPECT_EQ(uint8_t(nv[100]), 0xff);
}

TEST(WswanCart, ClockReadSequence)
{
	// reset, set the year to 0x26 (command 0x14 takes the year, then 6 more fields), read back after 0x15
	const std::string body =
		"\tmov al,0x10\n\tout 0xca,al\n\tmov al,0x26\n\tout 0xcb,al\n\tmov al,0x14\n\tout 0xca,al\n"
		"\tmov si,fields\n\tmov cx,6\n.w:\n\tmov al,[cs:si]\n\tout 0xcb,al\n\tinc si\n\tloop .w\n"
		"\tmov al,0x15\n\tout 0xca,al\n\tmov di,0x1e00\n\tmov cx,8\n.r:\n\tin al,0xcb\n\tstosb\n\tloop .r\n\tSIGN\n\tPASS\n"
		"fields: db 0x12, 0x31, 0x03, 0x23, 0x59, 0x58\n";
	wswan_footer f;
	f.rtc = 1;
	auto m = boot("wswan", wswan_image(wswan_code(body), 1, f));
	m->run_frames(2);
	ASSERT_EQ(peek(*m, WSWAN_STATUS), 0);
	const uint8_t want[8] = { 0x26, 0x12, 0x31, 0x03, 0x23, 0x59, 0x58, 0x26 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(peek(*m, 0x1e00 + uint32_t(i)), want[i]) << i;

	// two ticks a second apart: 23:59:58 rolls over to 00:00:00 of day 0x32
	m->run_for(attotime_make(2, ATTOSECONDS_PER_SECOND / 5));
	io_w(*m, 0xca, 0x15);
	const uint8_t later[7] = { 0x26, 0x12, 0x32, 0x03, 0x00, 0x00, 0x00 };
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(io_r(*m, 0xcb), later[i]) << i;
}

// Bad images and files: each gives its line, a failed load where it fails,
// and nothing read outside its buffer (the AddressSanitizer build).
TEST(WswanCart, BadInput)
{
	struct row
	{
		size_t      size;
		const char *line;   // in the output, or null
		bool        loads;
	};
	const row rows[] = { { 0, "less than one 64 KB bank", false },
		                 { 1000, "less than one 64 KB bank", false },
		                 { 65536 + 100, "ROM DETAILS", true },
		                 { 20u << 20, "more than 256", false } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.size);
		temp_dir dir;
		std::string image(r.size, '\xff');
		ASSERT_TRUE(dir.write("cart.ws", image));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "wswan -cart cart.ws -video none -nosound -seconds_to_run 1 -log", &status);
		const std::string log = read_file(dir.path() + "/error.log");
		EXPECT_NE((out + log).find(r.line), std::string::npos) << out << log;
		EXPECT_EQ(status == 0, r.loads) << out;
		EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
	}
	// every save code, with battery and internal EEPROM files of odd sizes
	for (int code : { 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x10, 0x20, 0x50, 0xff })
		for (int battery : { 0, 2 })
		{
			SCOPED_TRACE(code);
			wswan_footer f;
			f.save = uint8_t(code);
			f.flags = 0xff;
			f.rtc = 0xff;
			temp_dir dir;
			ASSERT_TRUE(dir.write("cart.ws", idle_cart(1, f)));
			ASSERT_TRUE(dir.write("nvram/wswan/cart.nv", std::string(battery == 0 ? 0 : 2 * 262144, '\x11')));
			ASSERT_TRUE(dir.write("nvram/wswan.nv", std::string(battery == 0 ? 0 : 4096, '\x22')));
			int status = 0;
			const std::string out = sys_drux(
				dir.path(), "wswan -cart cart.ws -nvram_directory nvram -video none -nosound -seconds_to_run 1", &status);
			EXPECT_EQ(status, 0) << out;
			EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
		}
}

} // namespace
