// The TI-990/10 and TI-990/4 records on boot ROMs of ours: the LOAD pulse,
// the interrupt levels offered lowest first, the 120 Hz line clock with
// CKON, CKOF, RSET and LREX, the panel stub, and the 990/4 demonstration
// printing and reading a floppy through the system runner.
#include "systest.h"
#include "ti990rom.h"
#include "../../emu/cpu/tms9900/tms99listing.h"

#include "drux/drivers/ti990.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/devintrf.h"

#include <gtest/gtest.h>

namespace {

using namespace ti990rom;

const char *const systems[] = { "ti990_4", "ti990_10" };

sys_setup setup_for(const char *system, emitter e, std::vector<sys_setup::medium> media = {})
{
	sys_setup how;
	how.roms = ti990_roms(system, e);
	how.media = std::move(media);
	return how;
}

// Bytes in the program space's own order (big-endian words).
uint8_t byte_at(sys_machine &m, offs_t a)
{
	address_space *space = m.program();
	return space->accessors.read_byte(space, a);
}

uint16_t word_at(sys_machine &m, offs_t a)
{
	return uint16_t((byte_at(m, a) << 8) | byte_at(m, a + 1));
}

void poke_byte(sys_machine &m, offs_t a, uint8_t data)
{
	address_space *space = m.program();
	space->accessors.write_byte(space, a, data);
}

int input_line(sys_machine &m, int line)
{
	return int(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + uint32_t(line)));
}

attotime ms(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * n); }

TEST(Ti990, ProgramsMatchTheDisassembler)
{
	emitter e = ti990_4_demo(0, true);
	const std::vector<uint8_t> rom = e.bytes();
	std::vector<uint8_t> image(0x10000);
	std::copy(rom.begin(), rom.end(), image.begin() + ROM_BASE);
	tms99_expect_listing_matches(e, image, TMS99XX_MODEL_TMS9900);
}

TEST(Ti990, Records)
{
	sys_expect_record("ti990_10", "0", GAME_NOT_WORKING,
	                  { "TI Model 990/10 Minicomputer System", "975383.45", "975383.48", "harddisk1", "1975" });
	sys_expect_record("ti990_4", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "TI Model 990/4 Microcomputer System", "ti9904.rom", "floppydisk4", "1976" });
}

// LOAD is held 0.1 s from reset; the program then runs from the LOAD
// vector, and LREX pulses LOAD again (the program counts its starts).
TEST(Ti990, LoadPulseAndLrex)
{
	for (const char *system : systems)
	{
		SCOPED_TRACE(system);
		emitter e = ti990_program({}, [](emitter &e) {
			e("inc", SYM(DATA));
			e("mov", SYM(DATA), R(0));
			e("ci", 0, 1);
			e("jne", "done");
			e("lrex");
			e.label("done");
			e("jmp", "done");
		});
		sys_machine m(system, setup_for(system, e));
		m.run_for(ms(50));
		EXPECT_EQ(input_line(m, TMS9900_LOAD_LINE), 1);
		EXPECT_EQ(word_at(m, DATA), 0);
		m.run_for(ms(100));
		EXPECT_EQ(input_line(m, TMS9900_LOAD_LINE), 1) << "LREX holds LOAD again";
		EXPECT_EQ(word_at(m, DATA), 1);
		m.run_for(ms(150));
		EXPECT_EQ(input_line(m, TMS9900_LOAD_LINE), 0);
		EXPECT_EQ(word_at(m, DATA), 2);
	}
}

// Levels 13 and 5 pending: the CPU takes 5 first; its handler's CKOF
// clears it and 13 follows. The handlers log their levels.
TEST(Ti990, LowestPendingLevelFirst)
{
	for (const char *system : systems)
	{
		SCOPED_TRACE(system);
		emitter e = ti990_program({ { 5, "l5" }, { 13, "l13" } }, [](emitter &e) {
			e("li", 0, uint16_t(DATA + 2));
			e("mov", R(0), SYM(DATA));
			e("limi", 15);
			e.label("idle");
			e("jmp", "idle");
			e.label("l5");
			e("li", 1, 5);
			e("mov", SYM(DATA), R(2));
			e("mov", R(1), INC(2));
			e("mov", R(2), SYM(DATA));
			e("ckof");
			e("rtwp");
			e.label("l13");
			e("li", 1, 13);
			e("mov", SYM(DATA), R(2));
			e("mov", R(1), INC(2));
			e("mov", R(2), SYM(DATA));
			e.label("stay");   // level 13 stays pending: the mask keeps it out
			e("jmp", "stay");
		});
		sys_machine m(system, setup_for(system, e));
		m.run_for(ms(200));
		ti990_set_int_line(m, 13, 1);
		ti990_set_int_line(m, 5, 1);
		m.run_for(ms(5));
		EXPECT_EQ(word_at(m, DATA), DATA + 6);
		EXPECT_EQ(word_at(m, DATA + 2), 5);
		EXPECT_EQ(word_at(m, DATA + 4), 13);
		EXPECT_EQ(input_line(m, 0), 1) << "13 still pending";
		ti990_set_int_line(m, 13, 0);
		m.run_for(ms(1));
		EXPECT_EQ(input_line(m, 0), 0);
	}
}

// CKON starts 120 ticks a second on level 5; the handler re-arms with CKOF
// and CKON. RSET stops the ticks but leaves a pending level 5; CKOF clears
// it (the 990/4's external instructions are writes on the CRU).
TEST(Ti990, LineClock)
{
	for (const char *system : systems)
	{
		SCOPED_TRACE(system);
		emitter e = ti990_program({ { 5, "tick" } }, [](emitter &e) {
			e("limi", 15);
			e("ckon");
			e.label("idle");
			e("mov", SYM(uint16_t(DATA + 2)), R(0));
			e("jeq", "idle");
			e("limi", 0);
			e("li", 1, 0x2000);   // long enough for a tick to stay pending
			e.label("delay");
			e("dec", R(1));
			e("jne", "delay");
			e("rset");
			e.label("off");
			e("jmp", "off");
			e.label("tick");
			e("inc", SYM(DATA));
			e("ckof");
			e("ckon");
			e("rtwp");
		});
		sys_machine m(system, setup_for(system, e));
		m.run_for(ms(100));
		m.run_for(ms(10));
		const uint16_t before = word_at(m, DATA);
		m.run_seconds(1);
		const int ticks = word_at(m, DATA) - before;
		EXPECT_GE(ticks, 119);
		EXPECT_LE(ticks, 121);
		EXPECT_EQ(ti990_line_clock_enabled(), 1);

		// the program masks interrupts and executes RSET
		poke_byte(m, DATA + 3, 1);
		m.run_for(ms(150));
		EXPECT_EQ(ti990_line_clock_enabled(), 0) << "RSET stops the clock";
		EXPECT_EQ(input_line(m, 0), 1) << "a tick before RSET stays pending";
		const uint16_t stopped = word_at(m, DATA);
		m.run_for(ms(100));
		EXPECT_EQ(word_at(m, DATA), stopped);
		EXPECT_EQ(input_line(m, 0), 1);
		if (std::string(system) == "ti990_4")
		{
			sys_out(m, 0x6000, 0);   // CKOF on the CRU
			m.run_for(ms(1));
			EXPECT_EQ(input_line(m, 0), 0) << "CKOF clears level 5";
		}
	}
}

// A 16-bit STCR of CRU bits FF0h-FFFh reads 4800h.
TEST(Ti990, PanelStub)
{
	for (const char *system : systems)
	{
		SCOPED_TRACE(system);
		emitter e = ti990_program({}, [](emitter &e) {
			e("li", 12, 0x1fe0);
			e("stcr", SYM(DATA), 0);
			e("sbo", 0);   // writes are ignored
			e("stcr", SYM(uint16_t(DATA + 2)), 0);
			e.label("done");
			e("jmp", "done");
		});
		sys_machine m(system, setup_for(system, e));
		m.run_for(ms(150));
		EXPECT_EQ(word_at(m, DATA), 0x4800);
		EXPECT_EQ(word_at(m, DATA + 2), 0x4800);
	}
}

// The demonstration through the program and the runner: the sector's sum
// passes; the teleprinter's paper shows the line.
TEST(Ti990, DemonstrationThroughTheRunner)
{
	temp_dir dir;
	const std::string disk = fd800_disk(1);
	emitter e = ti990_4_demo(fd800_sector_sum(disk, 1, 2, 0, 5), false);
	sys_write_rom_set(dir, "ti990_4", ti990_4_roms(e));
	ASSERT_TRUE(dir.write("disk.dsk", disk));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ti990_4 -rompath . -flop1 disk.dsk -status 7ff0 -limit 2 -png final.png"));
	const sys_picture paper = sys_png_picture(dir.path() + "/final.png");
	ASSERT_EQ(paper.width, 640);
	ASSERT_EQ(paper.height, 480);
	// "TI 990/4 AT WORK" then CR LF: the line has scrolled up once
	auto inked = [&](int column, int line) {
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++)
				if (paper.at(8 * column + x, 8 * line + y) != 0xffffffffu)
					return true;
		return false;
	};
	for (int column = 0; column < 16; column++)
		EXPECT_EQ(inked(column, 58), column != 2 && column != 8 && column != 11) << column;
	EXPECT_FALSE(inked(16, 58));
	EXPECT_FALSE(inked(0, 59));

	ASSERT_TRUE(dir.write("bad.dsk", disk.substr(1)));
	EXPECT_FALSE(sys_sysrun_passes(dir.path(), "ti990_4 -rompath . -flop1 bad.dsk -status 7ff0 -limit 2"));
}

} // namespace
