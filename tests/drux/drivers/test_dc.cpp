// The Dreamcast records on our BIOS stand-in (tests/support/dcrom.h): the
// records and configuration, the console glue (port A, the sound-RAM
// window, the texture direct paths, the idle-skip word), Maple, clock and
// interrupts through our BIOS on the SH-4, an AICA tone played by our ARM7
// program, a display list drawn and shown, guest faults that the run
// outlives, and BIOS and flash files of the wrong size.
#include "cdimage.h"
#include "dcrom.h"
#include "guestrun.h"
#include "systest.h"

#include "drux/machine/dc.h"
#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuexec.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include <sys/stat.h>
#include <sys/wait.h>

namespace {

typedef std::vector<uint8_t> bytes;

// A BIOS of ours, built or the test fails.
bytes bios_of(const std::string &sh4_body, const std::string &arm_body = "")
{
	std::string error;
	bytes bios = dc_bios(sh4_body, arm_body, &error);
	EXPECT_FALSE(bios.empty()) << error;
	return bios;
}

sys_setup dc_setup(const bytes &bios)
{
	sys_setup how;
	how.roms = dc_roms(bios);
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return (*m.program()->accessors.read_byte)(m.program(), a); }
uint32_t peek32(sys_machine &m, offs_t a) { return memory_read_dword_64le(m.program(), a); }

// Runs until the status block reads a result (false after the seconds).
bool run_to_result(sys_machine &m, int seconds = 3)
{
	for (int i = 0; i < seconds * 20; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20));
		if (peek(m, DC_STATUS + 1) == 0xde && peek(m, DC_STATUS + 2) == 0xb0 && peek(m, DC_STATUS) < 0x80)
			return true;
	}
	return false;
}

std::string status_text(sys_machine &m)
{
	std::string t;
	for (offs_t a = DC_STATUS + 4; peek(m, a) != 0 && t.size() < 200; a++)
		t += char(peek(m, a));
	return t;
}

// Runs our program to its verdict: passed, else the code and text.
testing::AssertionResult passes(sys_machine &m, int seconds = 3)
{
	if (!run_to_result(m, seconds))
		return testing::AssertionFailure() << "no verdict in " << seconds << " s";
	if (peek(m, DC_STATUS) != 0)
		return testing::AssertionFailure() << "code " << int(peek(m, DC_STATUS)) << ": " << status_text(m);
	return testing::AssertionSuccess();
}

const char *const idle_body = "void main(void) { for (;;) ; }\n";

/* ----- records and configuration ----- */

TEST(Dc, FourRecordsShareTheConsole)
{
	struct row
	{
		const char *name, *parent, *description, *year, *bios, *flash;
	};
	const row rows[] = {
		{ "dcjp", "0", "Dreamcast (Japan NTSC)", "1998", "dc1004jp.bin", "dcjp_ntsc.bin" },
		{ "dc", "dcjp", "Dreamcast (US NTSC)", "1999", "dc101d_us.bin", "dcus_ntsc.bin" },
		{ "dceu", "dcjp", "Dreamcast (European PAL)", "1999", "dc101d_eu.bin", "dceu_pal.bin" },
		{ "dcdev", "dcjp", "HKT-0120 Sega Dreamcast Development Box", "1998", "hkt-0120.bin", "hkt-0120-flash.bin" },
	};
	for (const row &r : rows)
		sys_expect_record(r.name, r.parent, GAME_NOT_WORKING,
		                  { r.description, r.year, "Sega", std::string("name=\"") + r.bios + "\" size=\"2097152\"",
		                    std::string("name=\"") + r.flash + "\" size=\"131072\"", "tag=\"maincpu\"",
		                    "clock=\"200000000\"", "tag=\"soundcpu\"", "clock=\"2822400\"", "width=\"640\"",
		                    "height=\"480\"", "refresh=\"60.0", "tag=\"aica\"", "palettesize=\"4096\"",
		                    "savestate=\"unsupported\"", "dipswitch name=\"Bilinear Filtering\" tag=\"VOXADEBUG\"" });
}

TEST(Dc, ConfigurationAndInputs)
{
	sys_machine m("dc", dc_setup(bios_of(idle_body)));
	const sh4_state *sh4 = static_cast<const sh4_state *>(cpu_get_context(m.cpu()));
	// mode pins 1, 0, 1 (MD2-MD0 = 5): a 200 MHz core on a 100 MHz bus
	EXPECT_EQ(sh4->cpu_clock_hz, 200000000u);
	EXPECT_EQ(machine_find_device(m, "soundcpu")->clock, 2822400u);
	for (const char *port : { "P1L", "P1H", "P2L", "P2H", "P3L", "P3H", "P4L", "P4H" })
		EXPECT_EQ(input_port_read(m, port), 0xFFu) << port << ": released, spare bits 1";
	EXPECT_EQ(input_port_read(m, "VOXADEBUG"), 0u) << "bilinear filtering off";
	EXPECT_TRUE(sys_set_field(m, "VOXADEBUG", 0x01, 0x01));
	m.run_frames(1);
	EXPECT_EQ(input_port_read(m, "VOXADEBUG"), 1u);
	// the BIOS at 0 and at 0xA0000000, the flash at 0x00200000
	const bytes bios = bios_of(idle_body);
	EXPECT_EQ(peek32(m, 0), uint32_t(bios[0] | bios[1] << 8 | bios[2] << 16 | bios[3] << 24));
	EXPECT_EQ(peek32(m, 0xA0000000), peek32(m, 0));
	const bytes flash = dc_flash();
	EXPECT_EQ(peek32(m, 0x00200000), uint32_t(flash[0] | flash[1] << 8 | flash[2] << 16 | flash[3] << 24));
	memory_write_dword_64le(m.program(), 0x00200000, 0);
	memory_write_dword_64le(m.program(), 0, 0);
	EXPECT_NE(peek32(m, 0x00200000), 0u) << "the flash is read only";
	EXPECT_NE(peek32(m, 0), 0u) << "the BIOS ignores writes";
}

/* ----- glue ----- */

TEST(Dc, PortAReadsTheCableBits)
{
	sys_machine m("dc", dc_setup(bios_of(idle_body)));
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	struct row
	{
		uint32_t written;
		uint64_t control, data;   // bits 32-47, 0-15 read back
	};
	const row rows[] = {
		{ 0x00050003, 0x0005, 0x0000 },   // both pins outputs: 0 and 0
		{ 0x00010002, 0x0001, 0x0003 },   // one output, data bit 1 set: 1 and 1
		{ 0x00040000, 0x0004, 0x0000 },   // one output, data bits clear: 0 and 0
		{ 0x00000000, 0x0000, 0x0003 },   // inputs: 1 and 1
		{ 0x0000FFF0, 0x0000, 0xFFF3 },   // the other data bits read as written
	};
	for (const row &r : rows)
	{
		memory_write_dword_64le(io, 0, r.written);
		const uint64_t v = memory_read_qword_64le(io, 0);
		EXPECT_EQ((v >> 32) & 0xFFFF, r.control) << std::hex << r.written;
		EXPECT_EQ(v & 0xFFFF, r.data) << std::hex << r.written;
	}
}

TEST(Dc, SoundRamIsSharedWithTheSh4)
{
	// our program stores through the window and reads the ARM7's side back
	const bytes bios = bios_of("void main(void)\n"
	                           "{ REG(0x00800004) = 0x12345678; HREG(0x0080000A) = 0xBEEF;\n"
	                           "  if (REG(0x00800004) != 0x12345678) dc_fail(1, \"read back\");\n"
	                           "  dc_pass(); }\n");
	sys_machine m("dc", dc_setup(bios));
	ASSERT_TRUE(passes(m));
	address_space *arm = device_get_space(machine_find_device(m, "soundcpu"), ADDRESS_SPACE_PROGRAM);
	EXPECT_EQ(memory_read_dword_32le(arm, 4), 0x12345678u);
	EXPECT_EQ(memory_read_dword_32le(arm, 8), 0xBEEF0000u);
	EXPECT_EQ(memory_read_dword_32le(arm, 0), 0u) << "bytes 0-3 untouched";
}

TEST(Dc, TextureDirectPathsChooseTheVideoRamArea)
{
	sys_machine m("dc", dc_setup(bios_of(idle_body)));
	address_space *s = m.program();
	struct row
	{
		uint32_t control, address, lands;
	};
	const row rows[] = {
		{ 0x005F7C84, 0x11000000, 0x04000000 }, { 0x005F7C84, 0x11800008, 0x04000008 },
		{ 0x005F7C88, 0x13000010, 0x04000010 }, { 0x005F7C88, 0x13800018, 0x04000018 },
	};
	for (const row &r : rows)
		for (uint32_t select : { 0u, 1u })
		{
			const uint32_t lands = r.lands + (select ? 0x01000000 : 0);
			const uint64_t value = 0x1122334455667788ull + r.address + select;
			memory_write_dword_64le(s, r.control, select);
			memory_write_qword_64le(s, r.address, value);
			EXPECT_EQ(memory_read_qword_64le(s, lands), value) << std::hex << r.address << " select " << select;
			EXPECT_EQ(memory_read_qword_64le(s, lands ^ 0x01000000), 0u) << std::hex << r.address << " select " << select;
			memory_write_qword_64le(s, lands, 0);
		}
	memory_write_dword_64le(s, 0x005F7C84, 0);
	memory_write_dword_64le(s, 0x11000004, 0xCAFEF00D);
	EXPECT_EQ(memory_read_qword_64le(s, 0x04000000), 0xCAFEF00D00000000ull) << "the mask applies";
}

TEST(Dc, IdleSkipsStopTheSh4AtTheBiosLoopOnly)
{
	// a routine in main RAM reading the word 20 times, the program counter
	// at its load (the next instruction's address, as the SH-4 reports it
	// during an access) the idle loop's own, or 4 bytes off
	struct row
	{
		const char *system;
		uint32_t pc, word;
		bool stops;
	};
	const row rows[] = {
		{ "dcjp", 0x0C0BAC62, 0x0C2302F8, true },  { "dcjp", 0x0C0BAC66, 0x0C2302F8, false },
		{ "dc", 0x0C0BA52A, 0x0C2303B0, true },    { "dceu", 0x0C0BA52A, 0x0C2303B0, true },
		{ "dc", 0x0C0BA52E, 0x0C2303B0, false },   { "dcdev", 0x0C0BAC62, 0x0C2302F8, false },
		{ "dcdev", 0x0C0BA52A, 0x0C2303B0, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + " at " + std::to_string(r.pc));
		char body[1024];
		std::snprintf(body, sizeof body,
		              "void main(void)\n"
		              "{ volatile u16 *c = (volatile u16 *)0x%08X; u32 (*f)(u32) = (u32 (*)(u32))0x%08X; u32 i;\n"
		              "  c[0] = 0x0009; c[1] = 0x6042; c[2] = 0x000B; c[3] = 0x0009;\n"
		              "  REG(0x%08X) = 0x1234; REG(0x%08X) = 0x5678;\n"
		              "  for (i = 0; i < 20; i++) if (f(0x%08X) != 0x1234) dc_fail(1, \"the RAM word\");\n"
		              "  dc_pass(); }\n",
		              0x80000000u | (r.pc - 4), 0x80000000u | (r.pc - 4), r.word, r.word + 4, r.word);
		const bytes bios = bios_of(body);
		sys_setup how;
		how.roms = { { "dc1004jp.bin", bios }, { "dc101d_us.bin", bios }, { "dc101d_eu.bin", bios }, { "hkt-0120.bin", bios } };
		sys_machine m(r.system, how);
		int ms = 0;
		while (ms < 200 && !(peek(m, DC_STATUS + 1) == 0xde && peek(m, DC_STATUS) < 0x80))
		{
			m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
			ms++;
		}
		ASSERT_EQ(peek(m, DC_STATUS), 0) << status_text(m);
		if (r.stops)
			EXPECT_GE(ms, 50) << "2.5 ms a read";
		else
			EXPECT_LT(ms, 10);
		EXPECT_EQ(memory_read_qword_64le(m.program(), r.word), 0x0000567800001234ull);
	}
}

/* ----- our BIOS on the SH-4 ----- */

TEST(Dc, MapleDmaAndItsInterruptThroughTheBios)
{
	// two get-condition entries (the first with one word of data, so the
	// second lies 16 bytes on), the done interrupt at level 4
	const bytes bios = bios_of(
	    "void irq(void)\n"
	    "{ u32 st = REG(0x005F6900); VAR(1) = REG(0xFF000028); VAR(2) = st; REG(0x005F6900) = st; VAR(0) = VAR(0) + 1; }\n"
	    "void main(void)\n"
	    "{ volatile u32 *t = (volatile u32 *)0x0C001000, *r0 = (volatile u32 *)0x0C002000, *r1 = (volatile u32 *)0x0C002100;\n"
	    "  u32 i; VAR(0) = 0;\n"
	    "  for (i = 0; i < 8; i++) { r0[i] = 0x55555555; r1[i] = 0x55555555; }\n"
	    "  t[0] = 0x00000001; t[1] = 0x0C002000; t[2] = 9; t[3] = 1;\n"
	    "  t[4] = 0x80010001; t[5] = 0x0C002100; t[6] = 9; t[7] = 1;\n"
	    "  REG(0x005F6920) = 1u << 12;\n"
	    "  REG(0x005F6C04) = 0x0C001000; REG(0x005F6C14) = 1;\n"
	    "  imask(0);\n"
	    "  REG(0x005F6C18) = 1;\n"
	    "  if (r0[0] != 8 || r0[1] != 1 || r0[2] != 0xFFFFFFFF) dc_fail(1, \"port 0 reply\");\n"
	    "  if (r1[0] != 8 || r1[1] != 1 || r1[2] != 0xFFFFFFFF) dc_fail(2, \"port 1 reply\");\n"
	    "  if (rd32(0x0C00E000) != 0) dc_fail(3, \"interrupt at once\");\n"
	    "  for (i = 0; rd32(0x0C00E000) == 0; i++) if (i > 10000000) dc_fail(4, \"no interrupt\");\n"
	    "  if (!(VAR(2) & (1u << 12))) dc_fail(6, \"Maple done bit\");\n"
	    "  if (REG(0x005F6900) & (1u << 12)) dc_fail(7, \"acknowledged\");\n"
	    "  if (REG(0x005F6C18) & 1) dc_fail(8, \"the DMA ended\");\n"
	    "  dc_pass(); }\n");
	sys_machine m("dc", dc_setup(bios));
	ASSERT_TRUE(passes(m));
	EXPECT_EQ(peek32(m, 0x0C00E004), 0x360u) << "IRL 11 (level 4) interrupt code";
	EXPECT_EQ(peek32(m, 0x0C00E000), 1u) << "one interrupt";
}

TEST(Dc, ClockTicksOnceASecondFromTheHostDate)
{
	const bytes bios = bios_of(
	    "static u32 now(void) { return (REG(0x00710000) & 0xFFFF) << 16 | (REG(0x00710004) & 0xFFFF); }\n"
	    "void main(void)\n"
	    "{ u32 a = now(), b, c;\n"
	    "  VAR(0) = a;\n"
	    "  do b = now(); while (b == a);\n"
	    "  do c = now(); while (c == b);\n"
	    "  VAR(1) = b; VAR(2) = c;\n"
	    "  if (c != b + 1) dc_fail(1, \"one second a tick\");\n"
	    "  dc_pass(); }\n");
	sys_machine m("dc", dc_setup(bios));
	const attotime start = timer_current_time(m);
	ASSERT_TRUE(passes(m, 4));
	const double took = attotime_to_double(attotime_subtract(timer_current_time(m), start));
	EXPECT_GT(took, 0.9) << "a whole second between the second and third reading";
	system_time base;
	machine_get_base_datetime(m, &base);
	const uint32_t want = dc_rtc_seconds(base.local_time);
	EXPECT_LE(peek32(m, 0x0C00E000) - want, 1u) << "started from the host's date";
}

TEST(Dc, Arm7PlaysAnAicaTone)
{
	const bytes bios = bios_of("void main(void) { start_arm(); dc_pass(); }\n", dc_tone_arm());
	ASSERT_FALSE(bios.empty());
	temp_dir dir;
	sys_write_rom_set(dir, "dc", dc_roms(bios));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "dc -rompath . -video none -nothrottle -seconds_to_run 2 -wavwrite tone.wav", &status);
	ASSERT_EQ(status, 0) << out;
	uint32_t rate = 0;
	const std::vector<int16_t> wav = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_GT(wav.size(), size_t(rate));
	EXPECT_NEAR(sys_tone_frequency(wav, int(rate), rate / 2), DC_TONE_HZ, DC_TONE_HZ / 100);
	EXPECT_GT(sys_tone_level(wav, rate / 2), 1000.0);
}

/* ----- a display list drawn and shown ----- */

// Two textured quads (8 x 8 RGB565 textures of one colour, red and green)
// sent through the channel-2 DMA into the tile accelerator, drawn over a
// background into a 640 x 480 RGB565 frame buffer at 0x05100000, and shown.
const char *const render_body =
    "static volatile u32 *quad(volatile u32 *p, u32 tex, float x0, float y0, float x1, float y1)\n"
    "{ u32 i; p[0] = 0x80000008u; p[1] = 0; p[2] = 0x20000000u; p[3] = (1u << 27) | (1u << 26) | (tex / 8);\n"
    "  for (i = 4; i < 8; i++) p[i] = 0;\n"
    "  p = vertex(p + 8, x0, y0, 0, 0, 0); p = vertex(p, x1, y0, 1, 0, 0);\n"
    "  p = vertex(p, x0, y1, 0, 1, 0); return vertex(p, x1, y1, 1, 1, 1); }\n"
    "static void draw(void)\n"
    "{ u32 i; volatile u32 *p = (volatile u32 *)0x0C010000;\n"
    "  for (i = 0; i < 64; i++) { HREG(0x04000000 + 2 * i) = 0xF800; HREG(0x04000080 + 2 * i) = 0x07E0; }\n"
    "  frame_setup(0xFF336699);\n"
    "  REG(0x005F8128) = 0x1000; REG(0x005F8144) = 0x80000000;\n"
    "  p = quad(p, 0, 100.0f, 50.0f, 300.0f, 200.0f);\n"
    "  p = quad(p, 0x80, 250.4f, 150.4f, 500.6f, 400.4f);\n"
    "  for (i = 0; i < 8; i++) *p++ = 0;\n"
    "  ta_send(0x0C010000, (u32)p - 0x0C010000);\n"
    "  REG(0x005F8020) = 0x1000; REG(0x005F8014) = 1; }\n";

uint32_t shown565(uint32_t argb)
{
	const uint32_t p = ((argb >> 8) & 0xF800) | ((argb >> 5) & 0x07E0) | ((argb >> 3) & 0x1F);
	return 0xFF000000u | ((p & 0xF800) << 8) | ((p & 0x07E0) << 5) | ((p << 3) & 0xFF);
}

sys_picture render_picture()
{
	return sys_computed_picture(640, 480, [](int x, int y) {
		if (x >= 250 && x <= 500 && y >= 150 && y < 400)
			return shown565(0xFF00FF00);   // the second quad, equal w, drawn over the first
		if (x >= 100 && x < 300 && y >= 50 && y < 200)
			return shown565(0xFFFF0000);
		return shown565(0xFF336699);
	});
}

TEST(Dc, DisplayListSentByTheBiosIsDrawnAndShown)
{
	const bytes bios = bios_of(std::string(dc_ta_routines()) + render_body + "void main(void) { draw(); dc_pass(); }\n");
	sys_machine m("dc", dc_setup(bios));
	ASSERT_TRUE(passes(m));
	m.run_frames(3);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), render_picture()), "");
	// the frame buffer in video RAM holds the same pixels
	const sys_picture want = render_picture();
	int wrong = 0;
	for (int y = 0; y < 480; y += 7)
		for (int x = 0; x < 640; x += 3)
		{
			const uint32_t p = memory_read_word_64le(m.program(), 0x05100000 + y * 1280 + x * 2);
			const uint32_t shown = 0xFF000000u | ((p & 0xF800) << 8) | ((p & 0x07E0) << 5) | ((p << 3) & 0xFF);
			if (shown != want.pixels[size_t(y) * 640 + x] && wrong++ < 5)
				ADD_FAILURE() << "video RAM (" << x << "," << y << ") " << std::hex << p;
		}
}

TEST(Dc, SysrunPassesOnTheStatusByteAndWritesTheFrame)
{
	const bytes bios = bios_of(std::string(dc_ta_routines()) + render_body + "void main(void) { draw(); dc_pass(); }\n");
	ASSERT_FALSE(bios.empty());
	temp_dir dir;
	sys_write_rom_set(dir, "dc", dc_roms(bios));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "dc -rompath . -status 0x0C00F000 -png final.png"));
}

/* ----- a GD-ROM read through our BIOS ----- */

constexpr uint32_t LD_FRAMES = 300, AUDIO_FRAMES = 44700, HD_START = 45000, HD_FRAMES = 200;

uint8_t disc_byte(uint32_t lba, uint32_t i) { return uint8_t(lba * 29 + i * 13 + (i >> 8) + 1); }

// A low-density data track, an audio track and the high-density data track
// from LBA 45,000, every data byte known.
std::string gd_image()
{
	temp_dir dir;
	const std::vector<cd_track_spec> tracks = { { "MODE1", LD_FRAMES, false }, { "AUDIO", AUDIO_FRAMES, false },
		                                        { "MODE1", HD_FRAMES, false } };
	if (!write_cd_image(dir / "disc.chd", tracks, [](uint32_t lba, uint8_t *frame) {
		    if (lba < LD_FRAMES || lba >= HD_START)
			    for (uint32_t i = 0; i < 2048; i++)
				    frame[i] = disc_byte(lba, i);
	    }))
		return "";
	return dir.read("disc.chd");
}

// The packet and the G1 DMA of a 0x20000-byte CD_READ from LBA 45,000 (B[2-4]
// = 0x00, 0xB0, 0x5E) into main RAM at 0x0C100000, to the DMA-done bit; the
// polls that saw the external interrupt counted.
const char *const gd_read_body =
    "static void packet(const u8 *b)\n"
    "{ u32 i; REG(0x005F7084) = 1; REG(0x005F709C) = 0xA0;\n"
    "  for (i = 0; i < 12; i += 2) HREG(0x005F7080) = (u16)(b[i] | b[i + 1] << 8); }\n"
    "void main(void)\n"
    "{ u8 b[12] = { 0x30, 0x24, 0x00, 0xB0, 0x5E, 0, 0, 0, 0, 0, 64, 0 }; u32 i, pieces = 0;\n"
    "  packet(b);\n"
    "  REG(0x005F7404) = 0x0C100000; REG(0x005F740C) = 1; REG(0x005F7414) = 1; REG(0x005F7418) = 1;\n"
    "  for (i = 0; !(rd32(0x005F6900) & (1u << 14)); i++)\n"
    "  { if (rd32(0x005F6904) & 1) pieces++;\n"
    "    if (i > 50000000) dc_fail(1, \"no DMA end\"); }\n"
    "  VAR(0) = pieces; VAR(1) = REG(0x005F709C);\n"
    "  dc_pass(); }\n";

TEST(Dc, GdromReadThroughTheBios)
{
	const std::string disc = gd_image();
	ASSERT_FALSE(disc.empty());
	sys_setup how = dc_setup(bios_of(gd_read_body));
	how.media.push_back({ "cdrom", "disc.chd", disc });
	sys_machine m("dc", how);
	ASSERT_TRUE(passes(m, 5));
	int wrong = 0;
	for (uint32_t s = 0; s < 64; s++)
		for (uint32_t i = 0; i < 2048; i++)
			if (peek(m, 0x0C100000 + s * 2048 + i) != disc_byte(HD_START + s, i) && wrong++ < 5)
				ADD_FAILURE() << "sector " << s << " byte " << i;
	EXPECT_GE(peek32(m, 0x0C00E000), 1u) << "the pieces' external interrupt";
}

/* ----- guest faults the run outlives ----- */

// The display list of render_body stored by the CPU a 32-bit word at a time
// (each store the half of a 64-bit FIFO word its address picks) draws as the
// DMA's 64-bit writes do; byte and halfword stores there are dropped.
// Our BIOS source with render_body's draw() sending its list through
// sender(from, bytes), defined in `routines`, instead of the DMA; main()
// runs `before`, draw() and `after`, then passes.
std::string draw_through(const std::string &routines, const std::string &sender, const std::string &before = "",
                         const std::string &after = "")
{
	std::string source = std::string(dc_ta_routines()) + routines + render_body + "void main(void) { " + before +
	                     " draw(); " + after + " dc_pass(); }\n";
	const std::string send = "ta_send(0x0C010000, (u32)p - 0x0C010000);";
	const size_t at = source.find(send);
	if (at != std::string::npos)
		source.replace(at, send.size(), sender + "(0x0C010000, (u32)p - 0x0C010000);");
	return source;
}

TEST(Dc, DisplayListStoredA32BitWordAtATimeIsDrawn)
{
	const std::string source =
	    draw_through("static void store_list(u32 from, u32 bytes)\n"
	                 "{ u32 i; BREG(0x10000000) = 0xFF; HREG(0x10000002) = 0xFFFF;\n"
	                 "  for (i = 0; i < bytes; i += 4) REG(0x10000000 + (i & 0x1C)) = REG(from + i); }\n",
	                 "store_list");
	sys_machine m("dc", dc_setup(bios_of(source)));
	ASSERT_TRUE(passes(m));
	m.run_frames(3);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), render_picture()), "");
}

// The store queues, as most programs send their display lists: each 32
// bytes of the list stored into a queue (the two in turn) and flushed by
// PREF to the TA FIFO, then 64 bytes flushed to main RAM at 0x0C200000;
// the target from QACR0/QACR1, or, with the MMU on, from UTLB entries the
// program writes through the arrays (0xE0000000 to the FIFO, 0xE0100000 to
// the RAM).
TEST(Dc, StoreQueuesFlushToTheTaFifoAndToRam)
{
	const char *const queues =
	    "static void pref(u32 a) { __asm__ volatile(\"pref @%0\" :: \"r\"(a) : \"memory\"); }\n"
	    "static void sq_list(u32 from, u32 bytes)\n"
	    "{ u32 i, k; for (i = 0; i < bytes; i += 32)\n"
	    "  { u32 q = 0xE0000000u | (i & 0x20); for (k = 0; k < 32; k += 4) REG(q + k) = REG(from + i + k); pref(q); } }\n"
	    "static void sq_ram(u32 q)\n"
	    "{ u32 i; for (i = 0; i < 16; i++) REG(q + 4 * i) = 0xC0DE0000u + i; pref(q); pref(q + 0x20); }\n";
	struct row
	{
		const char *what, *before, *after;
	};
	const row rows[] = {
		{ "QACR", "REG(0xFF000038) = 0x10; REG(0xFF00003C) = 0x10;",
		  "REG(0xFF000038) = 0x0C; REG(0xFF00003C) = 0x0C; sq_ram(0xE0200000);" },
		{ "MMU", "REG(0xFF000010) = 1; REG(0xF6000000) = 0xE0000000; REG(0xF7000000) = 0x10000000;"
		         " REG(0xF6000100) = 0xE0100000; REG(0xF7000100) = 0x0C200000;",
		  "sq_ram(0xE0100000);" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sys_machine m("dc", dc_setup(bios_of(draw_through(queues, "sq_list", r.before, r.after))));
		ASSERT_TRUE(passes(m));
		for (uint32_t i = 0; i < 16; i++)
			EXPECT_EQ(peek32(m, 0x0C200000 + 4 * i), 0xC0DE0000u + i) << i;
		m.run_frames(3);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), render_picture()), "");
	}
}

// Programs that once ended the run: 32-bit and narrower stores into the TA
// FIFO, renders of a list base no list was captured for (each still raises
// its three end-of-render interrupts), and CD_READ forms the drive does not
// serve (each ends with CHECK CONDITION, sense ILLEGAL REQUEST, and the
// drive reads on). Each fault is repeated; the run reaches its two seconds
// with exit 0 and a few lines printed, in at most 60 s of host time.
TEST(Dc, GuestFaultsLeaveTheRunGoing)
{
	struct row
	{
		const char *what, *body;
		bool disc;
	};
	const row rows[] = {
		{ "32-bit and narrower stores into the FIFO",
		  "void main(void)\n"
		  "{ u32 i; for (i = 0; i < 20000; i++)\n"
		  "  { REG(0x10000000) = 0; REG(0x10000004) = 0; BREG(0x10000000) = 0; HREG(0x10000002) = 0; }\n"
		  "  dc_pass(); }\n",
		  false },
		{ "renders of a list never begun",
		  "void main(void)\n"
		  "{ u32 i, n;\n"
		  "  for (n = 0; n < 40; n++)\n"
		  "  { REG(0x005F6900) = 7; REG(0x005F8020) = 0x5000 + 0x100 * n; REG(0x005F8014) = 1;\n"
		  "    for (i = 0; (rd32(0x005F6900) & 7) != 7; i++)\n"
		  "      if (i > 5000000) dc_fail(1, \"no end-of-render interrupts\"); }\n"
		  "  dc_pass(); }\n",
		  false },
		{ "CD_READ forms the drive does not serve",
		  "static void packet(const u8 *b)\n"
		  "{ u32 i; REG(0x005F7084) = 1; REG(0x005F709C) = 0xA0;\n"
		  "  for (i = 0; i < 12; i += 2) HREG(0x005F7080) = (u16)(b[i] | b[i + 1] << 8); }\n"
		  "static void dma_to(u32 dest)\n"
		  "{ u32 i; REG(0x005F6900) = 1u << 14;\n"
		  "  REG(0x005F7404) = dest; REG(0x005F740C) = 1; REG(0x005F7414) = 1; REG(0x005F7418) = 1;\n"
		  "  for (i = 0; !(rd32(0x005F6900) & (1u << 14)); i++) if (i > 5000000) dc_fail(9, \"no DMA end\"); }\n"
		  "void main(void)\n"
		  "{ static const u8 forms[3] = { 0x25, 0x20, 0x14 };\n"
		  "  u8 b[12] = { 0x30, 0, 0x00, 0xB0, 0x5E, 0, 0, 0, 0, 0, 1, 0 };\n"
		  "  u8 sense[12] = { 0x03, 0, 0, 0, 18, 0, 0, 0, 0, 0, 0, 0 }; u32 k, n;\n"
		  "  for (n = 0; n < 20; n++) for (k = 0; k < 3; k++)\n"
		  "  { b[1] = forms[k]; packet(b);\n"
		  "    if (!(rd32(0x005F709C) & 1)) dc_fail(1, \"no error status\");\n"
		  "    if ((rd32(0x005F7084) & 0xF0) != 0x50) dc_fail(2, \"no ILLEGAL REQUEST in the error register\");\n"
		  "    BREG(0x0C100002) = 0; BREG(0x0C10000C) = 0; packet(sense); dma_to(0x0C100000);\n"
		  "    if ((BREG(0x0C100002) & 0x0F) != 5) dc_fail(3, \"sense key not ILLEGAL REQUEST\");\n"
		  "    if (BREG(0x0C10000C) != 0x24) dc_fail(4, \"sense code not invalid field\"); }\n"
		  "  b[1] = 0x24; packet(b); dma_to(0x0C101000);\n"
		  "  dc_pass(); }\n",
		  true },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		const bytes bios = bios_of(r.body);
		ASSERT_FALSE(bios.empty());
		sys_setup how = dc_setup(bios);
		if (r.disc)
			how.media.push_back({ "cdrom", "disc.chd", gd_image() });
		{
			sys_machine m("dc", how);
			EXPECT_TRUE(passes(m, 5));
			for (uint32_t i = 0; r.disc && i < 2048; i += 97)
				EXPECT_EQ(peek(m, 0x0C101000 + i), disc_byte(HD_START, i)) << i;
		}
		temp_dir dir;
		sys_write_rom_set(dir, "dc", dc_roms(bios));
		std::string args = "dc -rompath . -video none -nosound -nothrottle -seconds_to_run 2";
		if (r.disc)
		{
			ASSERT_TRUE(dir.write("disc.chd", gd_image()));
			args += " -cdrom disc.chd";
		}
		EXPECT_TRUE(sys_guest_run_ok(sys_drux_guest_run(dir.path(), args), 60));
	}
}

// Device jobs of a length the guest chooses, started again and again: the
// SH-4's DMA of 0x1000000 32-byte units started and cancelled, channel-2
// transfers of 16 MB started and cleared, a Maple table of 917,504 entries
// without its end flag, the PVR DMA of 4 GB and the wave DMA of 2 GB started
// and cleared. Each program first checks an ordinary job of its kind (its
// data, its end and interrupt as before; for the PVR and wave DMA also 100
// short ones started and cleared in a loop, each to its end) and reports,
// then hammers; the run reaches its two seconds with exit 0 within 60 s of
// host time, each job running on emulated time.
TEST(Dc, LongDeviceJobsRunOnEmulatedTime)
{
	struct row
	{
		const char *what, *body;
	};
	const row rows[] = {
		{ "the SH-4's DMA started and cancelled",
		  "void irq(void) { VAR(1) = REG(0xFF000028); VAR(0) = VAR(0) + 1; }\n"
		  "void main(void)\n"
		  "{ volatile u32 *src = (volatile u32 *)0x0C100000, *dst = (volatile u32 *)0x0C100100; u32 i;\n"
		  "  for (i = 0; i < 8; i++) { src[i] = 0x11111111u * (i + 1); dst[i] = 0; }\n"
		  "  VAR(0) = 0; REG(0xFFD0000C) = 0x0500; REG(0xFFA00040) = 1;\n"
		  "  REG(0xFFA00000) = 0x0C100000; REG(0xFFA00004) = 0x0C100100; REG(0xFFA00008) = 8;\n"
		  "  imask(0);\n"
		  "  REG(0xFFA0000C) = 0x5435;\n"
		  "  if (dst[0] != 0x11111111u || dst[7] != 0x88888888u) dc_fail(1, \"the data at the start\");\n"
		  "  if (rd32(0xFFA0000C) & 2) dc_fail(2, \"TE at once\");\n"
		  "  for (i = 0; rd32(0x0C00E000) == 0; i++) if (i > 1000000) dc_fail(3, \"no DMTE\");\n"
		  "  if (VAR(1) != 0x640) dc_fail(4, \"not DMTE0\");\n"
		  "  if (!(rd32(0xFFA0000C) & 2) || rd32(0xFFA00008) != 0) dc_fail(5, \"TE and the count\");\n"
		  "  imask(15); dc_status(0, \"passed\");\n"
		  "  REG(0xFFA00008) = 0;\n"
		  "  for (;;) { REG(0xFFA0000C) = 0x0441; REG(0xFFA0000C) = 0; } }\n" },
		{ "channel-2 transfers started and cleared",
		  "void main(void)\n"
		  "{ u32 i;\n"
		  "  REG(0xFFA00020) = 0x0C100000; REG(0xFFA00028) = 1; REG(0xFFA0002C) = 0x12C1; REG(0xFFA00040) = 0x8201;\n"
		  "  REG(0x005F6900) = 1u << 19;\n"
		  "  REG(0x005F6800) = 0x11000000; REG(0x005F6804) = 32; REG(0x005F6808) = 1;\n"
		  "  if (rd32(0x005F6800) != 0x11000020) dc_fail(1, \"the destination after\");\n"
		  "  if (rd32(0x005F6900) & (1u << 19)) dc_fail(2, \"done at once\");\n"
		  "  for (i = 0; !(rd32(0x005F6900) & (1u << 19)); i++) if (i > 1000000) dc_fail(3, \"no done\");\n"
		  "  if (rd32(0x005F6808) != 0) dc_fail(4, \"the start register\");\n"
		  "  dc_status(0, \"passed\");\n"
		  "  REG(0xFFA00028) = 0x80000;\n"
		  "  for (;;) { REG(0x005F6800) = 0x11000000; REG(0x005F6804) = 0x1000000; REG(0x005F6808) = 1; REG(0x005F6808) = 0; } }\n" },
		{ "a Maple table without its end flag",
		  "void main(void)\n"
		  "{ volatile u32 *t = (volatile u32 *)0x0C001000, *r = (volatile u32 *)0x0C002000; u32 i;\n"
		  "  t[0] = 0x00000001; t[1] = 0x0C002000; t[2] = 9; t[3] = 1;\n"
		  "  t[4] = 0x80010001; t[5] = 0x0C002100; t[6] = 9; t[7] = 1;\n"
		  "  REG(0x005F6900) = 1u << 12; REG(0x005F6C04) = 0x0C001000; REG(0x005F6C14) = 1; REG(0x005F6C18) = 1;\n"
		  "  if (r[0] != 8 || r[2] != 0xFFFFFFFF || r[0x40] != 8) dc_fail(1, \"the replies at the start\");\n"
		  "  for (i = 0; !(rd32(0x005F6900) & (1u << 12)); i++) if (i > 1000000) dc_fail(2, \"no done\");\n"
		  "  if (rd32(0x005F6C18) != 0) dc_fail(3, \"the start register\");\n"
		  "  dc_status(0, \"passed\");\n"
		  "  t = (volatile u32 *)0x0C100000;\n"
		  "  for (i = 0; i < 0xE00000 / 4; i += 4) { t[i] = 1; t[i + 1] = 0x0C0F0000; t[i + 2] = 9; t[i + 3] = 1; }\n"
		  "  REG(0x005F6C04) = 0x0C100000;\n"
		  "  for (;;) if (rd32(0x005F6C18) == 0) REG(0x005F6C18) = 1; }\n" },
		{ "the PVR DMA started and cleared",
		  "void main(void)\n"
		  "{ volatile u32 *src = (volatile u32 *)0x0C100000, *dst = (volatile u32 *)0x04000000; u32 i, n;\n"
		  "  for (i = 0; i < 16; i++) { src[i] = 0x01010101u * (i + 1); dst[i] = 0; }\n"
		  "  REG(0x005F7C00) = 0x04000000; REG(0x005F7C04) = 0x0C100000; REG(0x005F7C08) = 64;\n"
		  "  REG(0x005F7C0C) = 0; REG(0x005F7C10) = 0; REG(0x005F7C14) = 1; REG(0x005F6900) = 1u << 11;\n"
		  "  REG(0x005F7C18) = 1;\n"
		  "  if (dst[0] != 0x01010101u || dst[15] != 0x10101010u) dc_fail(1, \"the data at the start\");\n"
		  "  if (rd32(0x005F7C18) != 1 || (rd32(0x005F6900) & (1u << 11))) dc_fail(2, \"busy at the start\");\n"
		  "  for (i = 0; !(rd32(0x005F6900) & (1u << 11)); i++) if (i > 1000000) dc_fail(3, \"no done\");\n"
		  "  if (rd32(0x005F7C18) != 0) dc_fail(4, \"the start register\");\n"
		  "  for (n = 0, i = 0; n < 100; i++) {\n"
		  "    if (i > 10000000) dc_fail(5, \"the ends stopped\");\n"
		  "    REG(0x005F7C18) = 1; REG(0x005F7C18) = 0;\n"
		  "    if (rd32(0x005F6900) & (1u << 11)) { REG(0x005F6900) = 1u << 11; n++; } }\n"
		  "  dc_status(0, \"passed\");\n"
		  "  REG(0x005F7C00) = 0x14000000; REG(0x005F7C08) = 0xFFFFFFFF;\n"
		  "  for (;;) { REG(0x005F7C18) = 1; REG(0x005F7C18) = 0; } }\n" },
		{ "the wave DMA started and cleared",
		  "void main(void)\n"
		  "{ volatile u32 *src = (volatile u32 *)0x0C100000, *dst = (volatile u32 *)0x00800000; u32 i, n;\n"
		  "  for (i = 0; i < 16; i++) { src[i] = 0x01010101u * (i + 1); dst[i] = 0; }\n"
		  "  REG(0x005F7800) = 0x00800000; REG(0x005F7804) = 0x0C100000; REG(0x005F7808) = 0x80000040;\n"
		  "  REG(0x005F780C) = 0; REG(0x005F7810) = 0; REG(0x005F7814) = 1; REG(0x005F6900) = 1u << 15;\n"
		  "  REG(0x005F7818) = 1;\n"
		  "  if (dst[0] != 0x01010101u || dst[15] != 0x10101010u) dc_fail(1, \"the data at the start\");\n"
		  "  if (rd32(0x005F7818) != 1 || (rd32(0x005F6900) & (1u << 15))) dc_fail(2, \"busy at the start\");\n"
		  "  if (rd32(0x005F7800) != 0x00800040 || rd32(0x005F7804) != 0x0C100040) dc_fail(3, \"the addresses\");\n"
		  "  for (i = 0; !(rd32(0x005F6900) & (1u << 15)); i++) if (i > 1000000) dc_fail(4, \"no done\");\n"
		  "  if (rd32(0x005F7818) != 0) dc_fail(5, \"the start register\");\n"
		  "  for (n = 0, i = 0; n < 100; i++) {\n"
		  "    if (i > 10000000) dc_fail(6, \"the ends stopped\");\n"
		  "    REG(0x005F7800) = 0x00800000; REG(0x005F7804) = 0x0C100000; REG(0x005F7808) = 0x80000040;\n"
		  "    REG(0x005F7818) = 1; REG(0x005F7818) = 0;\n"
		  "    if (rd32(0x005F6900) & (1u << 15)) { REG(0x005F6900) = 1u << 15; n++; } }\n"
		  "  dc_status(0, \"passed\");\n"
		  "  REG(0x005F7800) = 0x00A00000; REG(0x005F7804) = 0x0C100000; REG(0x005F7808) = 0xFFFFFFFF;\n"
		  "  for (;;) { REG(0x005F7818) = 1; REG(0x005F7818) = 0; } }\n" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		const bytes bios = bios_of(r.body);
		ASSERT_FALSE(bios.empty());
		temp_dir dir;
		sys_write_rom_set(dir, "dc", dc_roms(bios));
		ASSERT_TRUE(sys_guest_run_ok(
		    sys_drux_guest_run(dir.path(), "dc -rompath . -video none -nosound -nothrottle -seconds_to_run 2", 90), 60));
		sys_machine m("dc", dc_setup(bios));
		EXPECT_TRUE(passes(m));
	}
}

/* ----- bad input ----- */

TEST(Dc, BiosAndFlashFilesOfTheWrongSize)
{
	struct row
	{
		const char *what;
		size_t bios, flash;   // bytes; 0: no file
		bool runs;
		const char *line;
	};
	const row rows[] = {
		{ "a short BIOS", 0x100000, DC_FLASH_BYTES, true, "dc101d_us.bin WRONG LENGTH (expected: 00200000 found: 00100000)" },
		{ "a one-byte BIOS", 1, DC_FLASH_BYTES, true, "dc101d_us.bin WRONG LENGTH (expected: 00200000 found: 00000001)" },
		{ "a long BIOS", 0x300000, DC_FLASH_BYTES, true, "dc101d_us.bin WRONG LENGTH (expected: 00200000 found: 00300000)" },
		{ "a short flash", DC_BIOS_BYTES, 0x1000, true, "dcus_ntsc.bin WRONG LENGTH (expected: 00020000 found: 00001000)" },
		{ "a long flash", DC_BIOS_BYTES, 0x40000, true, "dcus_ntsc.bin WRONG LENGTH (expected: 00020000 found: 00040000)" },
		{ "no BIOS", 0, DC_FLASH_BYTES, false, "dc101d_us.bin NOT FOUND" },
		{ "no flash", DC_BIOS_BYTES, 0, false, "dcus_ntsc.bin NOT FOUND" },
	};
	const bytes bios = bios_of("void main(void) { dc_pass(); }\n");
	ASSERT_FALSE(bios.empty());
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		temp_dir dir;
		ASSERT_TRUE(dir.ok());
		mkdir((dir / "dc").c_str(), 0755);
		bytes b = bios, f = dc_flash();
		b.resize(r.bios, 0);
		f.resize(r.flash, 0xFF);
		if (r.bios != 0)
		{
			ASSERT_TRUE(dir.write("dc/dc101d_us.bin", std::string(b.begin(), b.end())));
		}
		if (r.flash != 0)
		{
			ASSERT_TRUE(dir.write("dc/dcus_ntsc.bin", std::string(f.begin(), f.end())));
		}
		int status = 0;
		const std::string out = sys_drux(dir.path(), "dc -rompath . -video none -nosound -nothrottle -seconds_to_run 1", &status);
		EXPECT_NE(out.find(r.line), std::string::npos) << out;
		if (r.runs)
			EXPECT_EQ(status, 0) << out;
		else
			EXPECT_NE(status, 0) << out;
	}
}

} // namespace
