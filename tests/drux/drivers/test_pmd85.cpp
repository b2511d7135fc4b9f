// The PMD-85 family on ROMs of the test's own: the records, the boot and
// normal mappings per model, the I/O decoder, the keyboard, the BASIC
// module port, the picture, and the tape link with the stand-in monitor of
// pmd85rom.h saving a block through the USART and reading it back.
#include "pmd85rom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/pmd85.h"
#include "drux/formats/pmd85_cas.h"
#include "drux/machine/msm8251.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct model_rom
{
	const char *system, *file;
	uint32_t length, org;   // the monitor's size and its home window
};

const model_rom models[] = {
	{ "pmd851", "pmd85-1.bin", 0x1000, 0x8000 },   { "pmd852", "pmd85-2.bin", 0x1000, 0x8000 },
	{ "pmd852a", "pmd85-2a.bin", 0x1000, 0x8000 }, { "pmd852b", "pmd85-2a.bin", 0x1000, 0x8000 },
	{ "pmd853", "pmd85-3.bin", 0x2000, 0xe000 },   { "alfa", "alfa.bin", 0x1000, 0x8000 },
	{ "mato", "mato.bin", 0x4000, 0x8000 },        { "c2717", "c2717.rom", 0x4000, 0x8000 },
	{ "c2717pmd", "c2717-pmd32.rom", 0x4000, 0x8000 },
};

const model_rom &model(const std::string &system)
{
	for (const model_rom &m : models)
		if (system == m.system)
			return m;
	throw std::invalid_argument(system);
}

// A marked image: byte i is (i * 7 + 1) ^ (i >> 8), code over the start.
std::vector<uint8_t> filled(uint32_t length, const std::vector<uint8_t> &code = {})
{
	std::vector<uint8_t> rom(length);
	for (uint32_t i = 0; i < length; i++)
		rom[i] = uint8_t((i * 7 + 1) ^ (i >> 8));
	std::copy(code.begin(), code.end(), rom.begin());
	return rom;
}

// A monitor that spins at 0000 in the boot mapping and never writes a port.
sys_setup spin_setup(const std::string &system)
{
	const model_rom &m = model(system);
	sys_setup how;
	how.roms = { { m.file, filled(m.length, { 0xc3, 0x00, 0x00 }) } };
	if (system == "alfa")
		how.roms["alfa.bas"] = filled(0x2400);
	pmd85_state.upper_rom_enabled = 1;   // its value at program start
	return how;
}

// The stand-in monitor at its home window.
sys_setup standin_setup(const std::string &system)
{
	const model_rom &m = model(system);
	sys_setup how;
	how.roms = { { m.file, pmd85_rom(m.org) } };
	pmd85_state.upper_rom_enabled = 1;
	return how;
}

TEST(Pmd85, Records)
{
	const struct { const char *name, *parent, *monitor; uint32_t flags; } cases[] = {
		{ "pmd851", "0", "pmd85-1.bin", 0 },          { "pmd852", "pmd851", "pmd85-2.bin", 0 },
		{ "pmd852a", "pmd851", "pmd85-2a.bin", 0 },   { "pmd852b", "pmd851", "pmd85-2a.bin", 0 },
		{ "pmd853", "pmd851", "pmd85-3.bin", 0 },     { "alfa", "pmd851", "alfa.bas", 0 },
		{ "mato", "pmd851", "matogm3.rom", 0 },       { "c2717", "pmd851", "c2717.rom", 0 },
		{ "c2717pmd", "pmd851", "c2717-pmd32.rom", GAME_NOT_WORKING },
	};
	for (const auto &c : cases)
		sys_expect_record(c.name, c.parent, c.flags, { std::string("name=\"") + c.monitor + "\"" });
	sys_expect_record("mato", "pmd851", 0, { "<biosset name=\"default\"", "<biosset name=\"games3\"" });
	sys_expect_record("pmd853", "pmd851", 0, { "Basic ROM Module", "Tape/V.24", "name=\"pmd85-3.bas\"" });
	// the module images are optional, the monitors are not
	const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name("pmd853"));
	ASSERT_EQ(files.size(), 2u);
	EXPECT_EQ(files[1].region, "user1");
	EXPECT_EQ(files[1].length, 0x2800u);
}

// Per model: reads (address, what it shows) and writes (address, the RAM
// offset it lands at, -1 when dropped) in the boot mapping, then again
// after the first OUT. "rom" offsets are into the monitor, "bas" into the
// Alfa's BASIC.
struct access
{
	uint16_t address;
	char source;    // 'r' monitor, 'b' the Alfa's BASIC, 'm' RAM
	int32_t offset; // into it; for writes the RAM offset, -1 dropped
};

TEST(Pmd85, BootAndNormalMappingPerModel)
{
	const struct { const char *system; std::vector<access> boot_reads, boot_writes, normal_reads, normal_writes; } cases[] = {
		{ "pmd851",
		  { { 0x0000, 'r', 0 }, { 0x2345, 'r', 0x345 }, { 0x8123, 'r', 0x123 }, { 0xa456, 'r', 0x456 } },
		  { { 0x0010, 'm', -1 }, { 0x2010, 'm', -1 }, { 0x4010, 'm', 0xc010 }, { 0xc020, 'm', 0xc020 } },
		  { { 0x8123, 'r', 0x123 }, { 0xa456, 'r', 0x456 } },
		  { { 0x0010, 'm', 0x0010 }, { 0x1010, 'm', 0x1010 }, { 0x3010, 'm', 0x3010 }, { 0x4010, 'm', 0x4010 },
		    { 0x8010, 'm', -1 } } },
		{ "pmd852a",
		  { { 0x0000, 'r', 0 }, { 0x2345, 'r', 0x345 }, { 0x8123, 'r', 0x123 }, { 0xa456, 'r', 0x456 } },
		  { { 0x0010, 'm', -1 }, { 0x1010, 'm', 0x9010 }, { 0x3010, 'm', 0xb010 }, { 0x9020, 'm', 0x9020 } },
		  { { 0x8123, 'r', 0x123 } },
		  { { 0x0010, 'm', 0x0010 }, { 0x1010, 'm', 0x1010 }, { 0x2010, 'm', 0x2010 }, { 0x9030, 'm', 0x9030 },
		    { 0xb030, 'm', 0xb030 } } },
		{ "pmd853",
		  { { 0x0000, 'r', 0 }, { 0x3456, 'r', 0x1456 }, { 0x8123, 'r', 0x123 }, { 0xe456, 'r', 0x456 } },
		  { { 0x0010, 'm', 0x0010 }, { 0x6010, 'm', 0x6010 }, { 0xe010, 'm', 0xe010 } },
		  { { 0xe456, 'r', 0x456 } },
		  { { 0x0010, 'm', 0x0010 }, { 0x8010, 'm', 0x8010 } } },
		{ "alfa",
		  { { 0x0000, 'r', 0 }, { 0x1234, 'b', 0x234 }, { 0x3500, 'm', 0x3500 }, { 0x8123, 'r', 0x123 },
		    { 0x9234, 'b', 0x234 } },
		  { { 0x0010, 'm', -1 }, { 0x1010, 'm', -1 }, { 0x3410, 'm', -1 }, { 0x4010, 'm', 0xc010 } },
		  { { 0x8123, 'r', 0x123 }, { 0xb234, 'b', 0x2234 } },
		  { { 0x0010, 'm', 0x0010 }, { 0x3410, 'm', 0x3410 }, { 0x4010, 'm', 0x4010 } } },
		{ "mato",
		  { { 0x0000, 'r', 0 }, { 0x3456, 'r', 0x3456 }, { 0x8123, 'r', 0x123 } },
		  { { 0x0010, 'm', -1 }, { 0x4010, 'm', 0xc010 } },
		  { { 0xb456, 'r', 0x3456 } },
		  { { 0x0010, 'm', 0x0010 }, { 0x4010, 'm', 0x4010 } } },
		{ "c2717",
		  { { 0x0000, 'r', 0 }, { 0x8123, 'r', 0x123 } },
		  { { 0x0010, 'm', -1 }, { 0x4010, 'm', 0x4010 } },
		  { { 0x8123, 'r', 0x123 } },
		  { { 0x0010, 'm', 0x0010 } } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		const sys_setup how = spin_setup(c.system);
		const std::vector<uint8_t> &rom = how.roms.at(model(c.system).file);
		const std::vector<uint8_t> bas = filled(0x2400);
		sys_machine m(c.system, how);
		auto check_reads = [&](const std::vector<access> &reads) {
			const std::vector<uint8_t> ram = sys_main_ram(m);
			for (const access &a : reads)
			{
				const uint8_t want = a.source == 'r' ? rom[size_t(a.offset)] : a.source == 'b' ? bas[size_t(a.offset)]
				                                                                                : ram[size_t(a.offset)];
				EXPECT_EQ(sys_peek(m, a.address), want) << std::hex << a.address;
			}
		};
		auto check_writes = [&](const std::vector<access> &writes, uint8_t value) {
			for (const access &a : writes)
			{
				const std::vector<uint8_t> before = sys_main_ram(m);
				sys_poke(m, a.address, value);
				std::vector<uint8_t> after = sys_main_ram(m);
				if (a.offset >= 0)
				{
					EXPECT_EQ(after[size_t(a.offset)], value) << std::hex << a.address;
					after[size_t(a.offset)] = before[size_t(a.offset)];
				}
				EXPECT_TRUE(after == before) << "stray RAM write for " << std::hex << a.address;
			}
		};
		EXPECT_EQ(pmd85_state.boot_map_active, 1);
		for (offs_t port : { 0x00, 0x1c, 0x1d, 0x4c, 0x5c, 0x7f, 0x84, 0x85, 0x88, 0xff })
			EXPECT_EQ(sys_in(m, port), 0xff) << port;
		EXPECT_EQ(pmd85_state.boot_map_active, 1) << "reads leave the boot mapping";
		EXPECT_EQ(m.log().find("unmapped port"), std::string::npos) << "boot-mapping reads are not logged";
		check_reads(c.boot_reads);
		check_writes(c.boot_writes, 0x5a);
		sys_out(m, 0x00, 0x00);   // unmapped: only the mapping changes
		EXPECT_EQ(pmd85_state.boot_map_active, 0);
		check_reads(c.normal_reads);
		check_writes(c.normal_writes, 0xa5);
		for (const access &a : c.normal_writes)
		{
			if (a.offset >= 0)
			{
				EXPECT_EQ(sys_peek(m, a.address), 0xa5) << "RAM reads back at " << std::hex << a.address;
			}
		}
	}
}

// The first OUT switches the mapping before the write is decoded: on the
// PMD-85.3 a first write of 80h to PPI 0's control both ends the boot
// mapping and then hides the upper ROM.
TEST(Pmd85, FirstOutMapsBeforeTheWriteIsDecoded)
{
	{
		sys_machine m("pmd853", spin_setup("pmd853"));
		const std::vector<uint8_t> rom = filled(0x2000, { 0xc3, 0x00, 0x00 });
		sys_poke(m, 0xe100, 0x42);   // writes reach RAM in the boot mapping
		EXPECT_EQ(sys_peek(m, 0xe100), rom[0x100]);
		EXPECT_EQ(sys_peek(m, 0x2100), rom[0x100]) << "the monitor in every window";
		sys_out(m, 0x87, 0x80);
		EXPECT_EQ(pmd85_state.boot_map_active, 0);
		EXPECT_EQ(pmd85_state.upper_rom_enabled, 0);
		EXPECT_EQ(sys_peek(m, 0xe100), 0x42) << "RAM under 0xE000 after 80h";
		EXPECT_EQ(sys_peek(m, 0x2100), 0x00);
		sys_out(m, 0x87, 0x81);
		EXPECT_EQ(sys_peek(m, 0xe100), rom[0x100]) << "bit 0 set brings the ROM back";
	}
	// a PIT write decoded as the first OUT of another machine
	sys_machine p("pmd852", spin_setup("pmd852"));
	sys_out(p, 0x5d, 0x12);
	EXPECT_EQ(pmd85_state.boot_map_active, 0);
	EXPECT_NE(p.log().find("8253 writing. Address: 5d, Data: 12\n"), std::string::npos) << p.log();
}

// Which chip each port reaches after the boot mapping, through the PPI
// latches and the unmapped-read log.
TEST(Pmd85, IoDecode)
{
	{
		sys_machine m("pmd852", spin_setup("pmd852"));
		sys_out(m, 0x00, 0);
		const struct { offs_t control, port; int ppi, reg; } ppis[] = {
			{ 0x87, 0x84, 0, 0 }, { 0x4f, 0x4d, 1, 1 }, { 0x7f, 0x7e, 2, 2 }, { 0xc7, 0xc4, 0, 0 },   // C4: bits 6-4 ignored
		};
		for (const auto &c : ppis)
		{
			SCOPED_TRACE(c.port);
			sys_out(m, c.control, 0x80);   // all outputs
			sys_out(m, c.port, uint8_t(0x30 + c.ppi));
			EXPECT_EQ(pmd85_state.ppi_latch[c.ppi][c.reg], 0x30 + c.ppi);
		}
		for (offs_t port : { 0x80, 0x03, 0x0c, 0x2c, 0x3c, 0x6c, 0x88, 0x8b, 0x9c })
		{
			m.clear_log();
			EXPECT_EQ(sys_in(m, port), 0xff) << port;
			char line[64];
			std::snprintf(line, sizeof(line), "Reading from unmapped port: %02x\n", unsigned(port));
			EXPECT_NE(m.log().find(line), std::string::npos) << m.log();
		}
		// the USART's status at 1D (TxRDY, TxEMPTY after reset)
		EXPECT_EQ(sys_in(m, 0x1d) & 0x05, 0x05);
		EXPECT_EQ(sys_in(m, 0x9d) & 0x05, 0x05) << "bit 7 clear only matters for 0x0C decodes";
	}
	// the Mato decodes PPI 0 alone
	sys_machine mato("mato", spin_setup("mato"));
	sys_out(mato, 0x1d, 0x00);
	EXPECT_EQ(pmd85_state.boot_map_active, 0);
	mato.clear_log();
	EXPECT_EQ(sys_in(mato, 0x1d), 0xff);
	EXPECT_NE(mato.log().find("Reading from unmapped port: 1d\n"), std::string::npos);
	sys_out(mato, 0x87, 0x80);
	sys_out(mato, 0x84, 0x77);
	EXPECT_EQ(pmd85_state.ppi_latch[0][0], 0x77);
}

// The BASIC module's port: unmapped with the module "Off" at reset; "On"
// reads the "user1" byte at ports B and C (low, high).
TEST(Pmd85, BasicRomModule)
{
	sys_setup how = spin_setup("pmd852");
	how.roms["pmd85-2.bas"] = filled(0x2400);
	{
		sys_machine m("pmd852", how);
		sys_out(m, 0x00, 0);
		EXPECT_EQ(sys_in(m, 0x88), 0xff);
		EXPECT_NE(m.log().find("Reading from unmapped port: 88\n"), std::string::npos);
		ASSERT_TRUE(sys_set_field(m, "DSW0", 0x01, 0x01));
		pmd85_machine_reset(m);
		sys_out(m, 0x00, 0);
		sys_out(m, 0x8b, 0x90);   // A in, B and C out
		const std::vector<uint8_t> bas = filled(0x2400);
		for (uint16_t address : { 0x0000, 0x0123, 0x1fff, 0x23ff })
		{
			sys_out(m, 0x89, uint8_t(address));
			sys_out(m, 0x8a, uint8_t(address >> 8));
			EXPECT_EQ(sys_in(m, 0x88), bas[address]) << std::hex << address;
		}
		sys_out(m, 0x8a, 0x24);
		EXPECT_EQ(sys_in(m, 0x88), 0xff) << "past the image";
	}
	// the Alfa has no module: the port stays unmapped
	sys_machine alfa("alfa", spin_setup("alfa"));
	sys_out(alfa, 0x00, 0);
	alfa.clear_log();
	EXPECT_EQ(sys_in(alfa, 0x88), 0xff);
	EXPECT_NE(alfa.log().find("Reading from unmapped port: 88\n"), std::string::npos);
}

// Port B of PPI 0: the row port A selects ANDed with KEY15.
TEST(Pmd85, Keyboard)
{
	const struct { input_item_id key; uint8_t row; uint8_t want; } cases[] = {
		{ ITEM_ID_INVALID, 0x0f, 0xff }, { ITEM_ID_LSHIFT, 0x0f, 0xdf }, { ITEM_ID_LCONTROL, 0x0f, 0xbf },
		{ ITEM_ID_LSHIFT, 0x00, 0xdf },  { ITEM_ID_Q, 0x00, 0xfb },      { ITEM_ID_Q, 0x01, 0xff },
		{ ITEM_ID_ENTER, 0x0d, 0xef },   { ITEM_ID_F11, 0x0b, 0xfe },    { ITEM_ID_RALT, 0x0e, 0xf7 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.key);
		sys_machine m("pmd852", spin_setup("pmd852"));
		if (c.key != ITEM_ID_INVALID)
			m.press(c.key);
		m.run_frames(1);
		sys_out(m, 0x87, 0x82);   // A out, B in
		sys_out(m, 0x84, c.row);
		EXPECT_EQ(sys_in(m, 0x85), c.want);
	}
	// the Mato: every row whose port A bit is 0, and KEY8 in port C bits 4-6
	sys_machine mato("mato", spin_setup("mato"));
	mato.press(ITEM_ID_W);        // KEY1 bit 1
	mato.press(ITEM_ID_RCONTROL);  // KEY8 bit 6
	mato.run_frames(1);
	sys_out(mato, 0x87, 0x8b);   // A out, B and C in
	sys_out(mato, 0x84, 0xfd);
	EXPECT_EQ(sys_in(mato, 0x85), 0xfd);
	sys_out(mato, 0x84, 0xfe);
	EXPECT_EQ(sys_in(mato, 0x85), 0xff);
	EXPECT_EQ(sys_in(mato, 0x86), 0xbf);
}

// The stand-in's run through sysrun: the port read before the first OUT,
// the KEY15 read, and final.png against the picture of H xor L.
TEST(Pmd85, StandInRunsAndDraws)
{
	temp_dir dir;
	sys_write_rom_set(dir, "pmd852", { { "pmd85-2.bin", pmd85_rom(0x8000) } });
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "pmd852 -rompath . -status 7000 -png final.png"));
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	const sys_picture want = sys_computed_picture(288, 256, [](int x, int y) {
		const unsigned address = 0xc000u + 64u * unsigned(y) + unsigned(x) / 6;
		const uint8_t b = uint8_t((address >> 8) ^ (address & 0xff));
		if (!((b >> (x % 6)) & 1))
			return 0x000000u;
		return (b & 0x80) ? 0x7f7f7fu : 0xffffffu;
	});
	EXPECT_EQ(sys_picture_difference(got, want), "");

	sys_machine m("pmd852", standin_setup("pmd852"));
	m.press(ITEM_ID_LSHIFT);   // seen once the picture is drawn
	ASSERT_TRUE(sys_run_to_status(m, PMD85_STATUS));
	EXPECT_EQ(sys_peek(m, 0x7010), 0xff);
	EXPECT_EQ(sys_peek(m, 0x7011), 0xdf) << "Shift in bit 5";
}

// The reset key acts at the next region change (here the bank switch of a
// PPI 0 control write): the machine resets, RAM is cleared and the
// stand-in boots again.
TEST(Pmd85, ResetKey)
{
	sys_machine m("pmd852", standin_setup("pmd852"));
	ASSERT_TRUE(sys_run_to_status(m, PMD85_STATUS));
	sys_poke(m, 0x7100, 0x99);
	m.press(ITEM_ID_BACKSPACE);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x7100), 0x99) << "no reset while the monitor spins in one region";
	sys_out(m, 0x87, 0x83);
	m.press(ITEM_ID_BACKSPACE, false);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x7100), 0x00) << "the reset cleared RAM";
	ASSERT_TRUE(sys_run_to_status(m, PMD85_STATUS));
}

/* ----- the tape link ----- */

running_device *deck(sys_machine &m) { return machine_find_device(m, "cassette"); }

// A stopped tape clocks the transmitter every second tick: each bit of a
// frame holds the line for 1/1200 s, and bit_phase stays 1.
TEST(Pmd85, StoppedTapeClocksTheTransmitterAt1200Hz)
{
	sys_machine m("pmd852", spin_setup("pmd852"));
	m.run_cycles(10);   // the link is made at time 0
	sys_out(m, 0x1d, 0xcd);
	sys_out(m, 0x1d, 0x27);
	sys_out(m, 0x1c, 0x96);
	const attotime tick = attotime_make(0, ATTOSECONDS_PER_SECOND / 2400);
	std::vector<int> line;
	for (int i = 0; i < 2400 / 10; i++)
	{
		m.run_for(tick);
		line.push_back((pmd85_state.tape_line.input_state & SERIAL_STATE_RX_DATA) ? 1 : 0);
		EXPECT_EQ(pmd85_state.bit_phase, 1);
	}
	// the frame: 0, 96h LSB first, two 1s, each bit two ticks
	const size_t start = size_t(std::find(line.begin(), line.end(), 0) - line.begin());
	ASSERT_LT(start + 22, line.size());
	const int bits[11] = { 0, 0, 1, 1, 0, 1, 0, 0, 1, 1, 1 };
	for (int b = 0; b < 11; b++)
	{
		EXPECT_EQ(line[start + 2 * b], bits[b]) << b;
		EXPECT_EQ(line[start + 2 * b + 1], bits[b]) << b;
	}
	for (size_t i = start + 22; i < line.size(); i++)
		EXPECT_EQ(line[i], 1) << "idle after the frame";
}

// Recording an idle line writes a 1,200 Hz square wave of 1 cells.
TEST(Pmd85, RecordingAnIdleLineIs1200Hz)
{
	const std::string wav = sys_recorded_tape("pmd852", spin_setup("pmd852"), "cassette", "cassette",
	                                          [](sys_machine &m) { m.run_frames(25); return true; });
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(wav, &rate);
	ASSERT_EQ(rate, 7200u);
	ASSERT_GT(samples.size(), 3000u);
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), 60), 1200.0, 1.0);
	// three samples low, then three high
	size_t i = 60;
	while (!(samples[i] < 0 && samples[i + 1] > 0))
		i++;
	for (int k = 1; k <= 3; k++)
		EXPECT_GT(samples[i + size_t(k)], 16000) << k;
	for (int k = 4; k <= 6; k++)
		EXPECT_LT(samples[i + size_t(k)], -16000) << k;
}

// A tape of one level throughout: no receive clock, so even a low line
// never gives a character.
TEST(Pmd85, ConstantLevelNeverClocksTheReceiver)
{
	for (int16_t level : { int16_t(-20000), int16_t(20000) })
	{
		SCOPED_TRACE(level);
		sys_setup how = spin_setup("pmd852");
		how.media.push_back({ "cassette", "flat.wav", sys_wav_file(std::vector<int16_t>(7200 * 2, level), 7200) });
		sys_machine m("pmd852", how);
		m.run_cycles(10);
		sys_out(m, 0x1d, 0xcd);
		sys_out(m, 0x1d, 0x27);
		cassette_change_state(deck(m), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		m.run_frames(75);
		EXPECT_EQ(sys_in(m, 0x1d) & 0x02, 0) << "RxRDY";
	}
}

// The file whose tape carries the block: each byte bit-reversed, since the
// tape sends bit 7 first and the USART takes bit 0 first.
std::string pmd_file_of(const std::vector<uint8_t> &block)
{
	std::string file;
	for (uint8_t b : block)
	{
		uint8_t r = 0;
		for (int i = 0; i < 8; i++)
			r = uint8_t(r | (((b >> i) & 1) << (7 - i)));
		file += char(r);
	}
	return file;
}

// The stand-in reading the tape in the slot into 7200.
std::vector<uint8_t> loaded_block(const char *system, const std::string &name, const std::string &tape)
{
	sys_setup how = standin_setup(system);
	how.media.push_back({ "cassette", name, tape });
	sys_machine m(system, how);
	m.press(ITEM_ID_Q);
	cassette_change_state(deck(m), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	if (!sys_run_to_status(m, PMD85_STATUS, 6))
		return {};
	return sys_program_bytes(m, PMD85_LOADED, offs_t(PMD85_LOADED + pmd85_block().size() - 3));
}

// The stand-in saves its block through the USART onto a WAV of its own and
// reads it back from that recording and from the "pmd" file of the block,
// on every model with the tape link.
TEST(Pmd85, StandInSavesAndLoadsABlock)
{
	const std::vector<uint8_t> block = pmd85_block();
	const std::vector<uint8_t> from_marker(block.begin() + 2, block.end());
	const std::string wav = sys_recorded_tape("pmd852", standin_setup("pmd852"), "cassette", "cassette", [](sys_machine &m) {
		m.press(ITEM_ID_1);
		if (!sys_run_to_status(m, PMD85_STATUS, 3))
			return false;
		m.run_frames(5);
		return true;
	});
	ASSERT_GT(wav.size(), 44u) << "the save did not finish";
	EXPECT_EQ(loaded_block("pmd852", "saved.wav", wav), from_marker) << "from its own recording";
	for (const char *system : { "pmd851", "pmd852", "pmd852a", "pmd852b", "pmd853", "alfa", "c2717" })
	{
		SCOPED_TRACE(system);
		EXPECT_EQ(loaded_block(system, "block.pmd", pmd_file_of(block)), from_marker);
	}
}

// With "V.24" selected the link is idle: the transmitter gets no clock.
TEST(Pmd85, V24LeavesTheTapeLinkIdle)
{
	sys_machine m("pmd852", spin_setup("pmd852"));
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x02, 0x02));
	m.run_cycles(10);
	sys_out(m, 0x1d, 0xcd);
	sys_out(m, 0x1d, 0x27);
	sys_out(m, 0x1c, 0x00);
	m.run_frames(5);
	EXPECT_EQ(sys_in(m, 0x1d) & 0x04, 0) << "the character never left";
}

// Tapes on the cassette: their length in samples, and short files refused.
TEST(Pmd85, PmdFilesOnTheCassette)
{
	const struct { size_t length; bool loads; } cases[] = {
		{ 63, true }, { 64, true }, { 500, true }, { 62, false }, { 1, false }, { 0, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.length);
		temp_dir dir;
		sys_write_rom_set(dir, "pmd852", { { "pmd85-2.bin", pmd85_rom(0x8000) } });
		ASSERT_TRUE(dir.write("t.pmd", std::string(c.length, '\x5a')));
		int status = 0;
		const std::string out =
		    sys_drux(dir.path(), "pmd852 -rompath . -cass t.pmd -video none -nothrottle -seconds_to_run 1 -log", &status);
		EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
		if (c.loads)
		{
			EXPECT_EQ(status, 0) << out;
			sys_setup how = standin_setup("pmd852");
			how.media.push_back({ "cassette", "t.pmd", std::string(c.length, '\x5a') });
			sys_machine m("pmd852", how);
			EXPECT_NEAR(cassette_get_length(deck(m)), (66.0 * double(c.length) + 25200.0) / 7200.0, 1e-6);
		}
		else
		{
			EXPECT_NE(status, 0) << out;
			EXPECT_NE(dir.read("error.log").find("shorter than the 63-byte header block"), std::string::npos)
			    << dir.read("error.log");
		}
	}
}

} // namespace
