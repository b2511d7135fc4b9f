// The ZX Spectrum 48K: start-up with the free ROM, BASIC typed through the
// natural keyboard, the ULA's ports, the frame interrupt, the RAM sizes and
// the system records.
#include "specmachine.h"
#include "zilogtest.h"

#include "drux/devices/cassette.h"
#include "drux/eventlst.h"
#include "emu/inputx.h"

#include <gtest/gtest.h>

using namespace spectest;

namespace {

/* ----- with the free ROM ----- */

TEST(SpectrumBasic, StartsUpWithTheRomsText)
{
	NEED_FREE_ROM();
	spectrum_machine m("spectrum", true);
	m.run_seconds(3);
	const std::vector<std::string> rows = screen_text(m);
	// the copyright line at the foot of the screen
	EXPECT_NE(rows[23].find("1981 Nine Tiles Networks Ltd"), std::string::npos) << joined(rows);
	EXPECT_EQ(m.state()->port_fe_data & 7, 7) << "white border";
}

TEST(SpectrumBasic, TypedCommandAndProgramRunAndPrint)
{
	NEED_FREE_ROM();
	spectrum_machine m("spectrum", true);
	m.run_seconds(3);
	// this ROM takes keywords letter by letter
	inputx_post_utf8(m, "print 6*7\r");
	m.run_seconds(3);
	std::vector<std::string> rows = screen_text(m);
	EXPECT_EQ(rows[0].substr(0, 3), "42 ") << joined(rows);

	inputx_post_utf8(m, "10 print \"SUM\";2+3\r");
	m.run_seconds(3);
	inputx_post_utf8(m, "run\r");
	m.run_seconds(3);
	rows = screen_text(m);
	EXPECT_EQ(rows[0].substr(0, 5), "SUM5 ") << joined(rows);
}

/* ----- ports, on a clone whose ROM region stays empty ----- */

TEST(SpectrumPorts, KeyboardHalfRowsAndEar)
{
	spectrum_machine m("tk90x", false);
	m.run_frames(1);
	EXPECT_EQ(m.in(0x00fe), 0xff) << "Issue 2, silent tape";
	m.set_field("CONFIG", 0x80, 0x80);
	EXPECT_EQ(m.in(0x00fe), 0xbf) << "Issue 3 inverts EAR";
	m.set_field("CONFIG", 0x80, 0x00);

	m.press(ITEM_ID_Z);
	m.press(ITEM_ID_ENTER);
	m.run_frames(1);
	const struct
	{
		uint16_t port;
		uint8_t  value;
	// clang-format off
	} cases[] = {
		{ 0xfefe, 0xfd },   // LINE0: Z
		{ 0xbffe, 0xfe },   // LINE6: ENTER
		{ 0x7ffe, 0xff },   // LINE7: nothing
		{ 0x00fe, 0xfc },   // every half-row at once
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(m.in(c.port), c.value) << std::hex << c.port;
}

TEST(SpectrumPorts, PlusKeysReadAsTheirKeyAndAShift)
{
	spectrum_machine m("inves", false);
	m.press(ITEM_ID_LEFT);   // Cursor Left: CAPS SHIFT + 5
	m.run_frames(1);
	EXPECT_EQ(m.in(0xfefe), 0xfe);
	EXPECT_EQ(m.in(0xf7fe), 0xef);
	m.release_all();
	m.press(ITEM_ID_STOP);   // ".": SYMBOL SHIFT + M
	m.run_frames(1);
	EXPECT_EQ(m.in(0xfefe), 0xff);
	EXPECT_EQ(m.in(0x7ffe), 0xf9);
}

TEST(SpectrumPorts, Joysticks)
{
	spectrum_machine m("tk90x", false);
	m.run_frames(1);
	EXPECT_EQ(m.in(0x001f), 0x00);
	EXPECT_EQ(m.in(0x007f), 0xff);
	EXPECT_EQ(m.in(0x00df), 0xff);
	m.joystick(ITEM_ID_XAXIS, 65536);   // right
	m.joystick(ITEM_ID_BUTTON1, 1);
	m.run_frames(1);
	EXPECT_EQ(m.in(0x001f), 0x11);
	EXPECT_EQ(m.in(0x007f), 0x77);   // Fuller: right bit 3, fire bit 7
	EXPECT_EQ(m.in(0x00df), 0xeb);   // Mikrogen: right bit 2, fire bit 4
}

TEST(SpectrumPorts, BorderEventsOnlyForColourChanges)
{
	spectrum_machine m("tk90x", false);
	m.run_frames(1);
	m.out(0x00fe, 0x02);
	m.out(0x12fe, 0x02);   // same colour again
	m.out(0x00fe, 0x12);   // speaker only
	EXPECT_EQ(event_list_get_count(), 1);
	EXPECT_EQ(event_list_get_list()[0].Event_Data, 2);
	EXPECT_EQ(m.state()->port_fe_data, 0x12);
	m.out(0x00ff, 0x05);   // odd ports are not the ULA's
	EXPECT_EQ(event_list_get_count(), 1);
}

TEST(SpectrumPorts, FloatingBusReadsTheScreenByteOfTheLine)
{
	spectrum_machine m("tk90x", false);
	m.run_frames(2);   // at the start of a frame's VBLANK
	const attotime line = video_screen_get_scan_period(m->primary_screen);
	memory_write_byte_8le(m.program(), 0x4000 + (96 << 2), 0x5a);
	m.run_for(attotime_multiply(line, 100));
	ASSERT_EQ(video_screen_get_vpos(m->primary_screen), 100);
	EXPECT_EQ(m.in(0x40ff), 0x5a);
	m.run_for(attotime_multiply(line, 150));
	EXPECT_EQ(m.in(0x40ff), 0xff) << "below the picture";
}

TEST(SpectrumMemory, RamSizes)
{
	for (const char *size : { "48K", "16K" })
	{
		spectrum_machine m("tk90x", false, { { "ramsize", size } });
		address_space *space = m.program();
		const uint8_t rom = m.peek(0x3000);
		memory_write_byte_8le(space, 0x3000, uint8_t(~rom));
		memory_write_byte_8le(space, 0x5b00, 0x22);
		memory_write_byte_8le(space, 0x8000, 0x33);
		memory_write_byte_8le(space, 0xffff, 0x44);
		EXPECT_EQ(m.peek(0x3000), rom) << size;
		EXPECT_EQ(m.peek(0x5b00), 0x22) << size;
		const bool big = std::string(size) == "48K";
		EXPECT_EQ(m.peek(0x8000) == 0x33, big) << size;
		EXPECT_EQ(m.peek(0xffff) == 0x44, big) << size;
	}
}

// The frame interrupt stays pending while interrupts are disabled and is
// taken once they are enabled; it is not taken twice.
TEST(SpectrumInterrupt, HeldUntilAcknowledged)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble("di\n"
	                         "ld sp,0xff00\n"
	                         "im 1\n"
	                         "ld hl,5000\n"              // 130,000 cycles with interrupts off
	                         "wait: dec hl\n"
	                         "ld a,h\n"
	                         "or l\n"
	                         "jr nz,wait\n"
	                         "ei\n"
	                         "nop\n"
	                         "nop\n"
	                         "ld a,(0x9000)\n"
	                         "ld (0x9001),a\n"          // the count right after EI
	                         "spin: jr spin\n",
	                         0x8000, code))
		return;
	spectrum_machine m("tk90x", false);
	uint8_t *rom = memory_region_base(m, "maincpu");
	// at 0x38: count the interrupts in 0x9000
	const uint8_t isr[] = { 0xf5, 0x3a, 0x00, 0x90, 0x3c, 0x32, 0x00, 0x90, 0xf1, 0xfb, 0xc9 };
	std::copy(std::begin(isr), std::end(isr), rom + 0x38);
	for (size_t i = 0; i < code.bytes.size(); i++)
		memory_write_byte_8le(m.program(), uint16_t(0x8000 + i), code.bytes[i]);
	memory_write_byte_8le(m.program(), 0x9000, 0);
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, 0x8000);
	m.run_frames(5);
	EXPECT_EQ(m.peek(0x9001), 1) << "the interrupt of the disabled stretch, taken once";
	EXPECT_GE(m.peek(0x9000), 3);
	EXPECT_LE(m.peek(0x9000), 4);
}

/* ----- the system records ----- */

TEST(SpectrumDrivers, RecordsOfTheFamily)
{
	int count = 0;
	for (int i = 0; driver_list[i] != nullptr; i++)
		if (std::string(driver_list[i]->source_file) == "src/drux/drivers/spectrum.cpp")
			count++;
	EXPECT_EQ(count, 31);
	const struct
	{
		const char *name, *parent, *description, *maker;
		uint32_t    flags;
		bool        plus_keys;
	} cases[] = {
		{ "spectrum", "0", "ZX Spectrum", "Sinclair Research", 0, false },
		{ "spec80k", "spectrum", "ZX Spectrum 80K", "<unknown>", 0x8000, false },
		{ "inves", "spectrum", "Inves Spectrum 48K+", "Investronica", 0, true },
		{ "hc88", "spectrum", "HC-88", "ICE-Felix", GAME_NOT_WORKING, false },
		{ "orizon", "spectrum", "Orizon-Micro", "<unknown>", 0, false },
		{ "didakm93", "spectrum", "Didaktik M 93", "Didaktik Skalica", 0, true },
	};
	for (const auto &c : cases)
	{
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr) << c.name;
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->manufacturer, c.maker);
		EXPECT_EQ(driver->flags, c.flags) << c.name;
		EXPECT_EQ(driver->ipt == INPUT_PORTS_NAME(spec_plus), c.plus_keys) << c.name;
	}
	EXPECT_STREQ(driver_find_by_name("orizon")->year, "199?");
}

TEST(SpectrumDrivers, BiosChoicesAndHeldRom)
{
	NEED_FREE_ROM();
	// the first choice is the default; the free ROM stands in for it
	spectrum_machine m("spectrum", true);
	const std::vector<uint8_t> rom = read_bytes(free_rom_path());
	EXPECT_TRUE(std::equal(rom.begin(), rom.end(), memory_region_base(m, "maincpu")));
	EXPECT_NE(m.output().find("spectrum.rom WRONG CHECKSUMS"), std::string::npos) << m.output();
}

} // namespace

namespace {

/* ----- the tape ----- */

// A TAP block: length, flag, data, checksum.
std::vector<uint8_t> tap_block(uint8_t flag, const std::vector<uint8_t> &data)
{
	std::vector<uint8_t> block = { uint8_t(data.size() + 2), uint8_t((data.size() + 2) >> 8), flag };
	uint8_t check = flag;
	for (uint8_t b : data)
	{
		block.push_back(b);
		check ^= b;
	}
	block.push_back(check);
	return block;
}

// A CODE file of the ROM's tape format: header and data block.
std::vector<uint8_t> tap_code(const char *name, uint16_t start, const std::vector<uint8_t> &data)
{
	std::vector<uint8_t> header = { 3 };
	const std::string padded = (std::string(name) + "          ").substr(0, 10);
	header.insert(header.end(), padded.begin(), padded.end());
	for (uint16_t v : { uint16_t(data.size()), start, uint16_t(0x8000) })
	{
		header.push_back(uint8_t(v));
		header.push_back(uint8_t(v >> 8));
	}
	std::vector<uint8_t> tap = tap_block(0x00, header);
	const std::vector<uint8_t> body = tap_block(0xff, data);
	tap.insert(tap.end(), body.begin(), body.end());
	return tap;
}

running_device *mount(spectrum_machine &m, const char *tag, const std::string &name, const std::vector<uint8_t> &data)
{
	write_bytes(m.path(name), data);
	running_device *image = machine_find_device(m, tag);
	EXPECT_EQ(image_load_existing(image, m.path(name).c_str()), 0) << image_error(image);
	return image;
}

TEST(SpectrumTape, RomLoaderLoadsAGeneratedTap)
{
	NEED_FREE_ROM();
	spectrum_machine m("spectrum", true);
	std::vector<uint8_t> code;
	for (int i = 0; i < 300; i++)
		code.push_back(uint8_t(i * 13 + 5));
	running_device *cassette = mount(m, "cassette", "code.tap", tap_code("block", 0x9000, code));
	m.run_seconds(3);
	// slowly enough for the ROM to see the same key twice
	inputx_post_utf8_rate(m, "load \"\"code\r", attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	m.run_seconds(2);
	cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	m.run_seconds(12);
	std::vector<uint8_t> loaded;
	for (size_t i = 0; i < code.size(); i++)
		loaded.push_back(m.peek(uint16_t(0x9000 + i)));
	EXPECT_EQ(loaded, code) << joined(screen_text(m));
	EXPECT_NE(joined(screen_text(m)).find("Code: block"), std::string::npos) << joined(screen_text(m));
}

// A tape that cannot be loaded at start-up ends the run with the image
// error's exit code and its reason; a mistyped name creates nothing.
TEST(SpectrumTape, TapesThatCannotBeLoadedEndTheStartUp)
{
	std::vector<uint8_t> cut_tap = tap_code("block", 0x9000, std::vector<uint8_t>(100, 1));
	cut_tap.resize(cut_tap.size() - 10);
	const std::vector<uint8_t> cut_tzx = { 'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1a, 1, 20, 0x10, 0xe8, 0x03, 0x13, 0x00, 0x00 };
	// clang-format off
	const struct { const char *name; const std::vector<uint8_t> *file; const char *reason; } cases[] = {
		{ "empty.tap", nullptr, "The file is empty" },
		{ "cut.tap", &cut_tap, "the tape's data is corrupt or cut short" },
		{ "cut.tzx", &cut_tzx, "the tape's data is corrupt or cut short" },
		{ "nosuch.tap", nullptr, "File not found" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		temp_dir dir;
		const std::string path = dir.path() + "/" + c.name;
		if (std::string(c.name) != "nosuch.tap")
			write_bytes(path, c.file != nullptr ? *c.file : std::vector<uint8_t>());
		try
		{
			spectrum_machine m("tk90x", false, { { "cassette", path } });
			ADD_FAILURE() << "the machine started";
		}
		catch (emu_fatalerror &err)
		{
			EXPECT_EQ(err.exit_code(), 4);
			EXPECT_EQ(std::string(err.text()), std::string("Device Cassette load (") + c.name + ") failed: " + c.reason);
		}
		EXPECT_EQ(file_exists(path), std::string(c.name) != "nosuch.tap");
	}
}

// EAR follows the tape: a level above the threshold clears bit 6 on an
// Issue 2 machine and sets it on an Issue 3.
TEST(SpectrumTape, EarBitFollowsTheTape)
{
	spectrum_machine m("tk90x", false);
	// a pure tone: 10 ms low, then 10 ms high
	const std::vector<uint8_t> tone = { 'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1a, 1, 20, 0x12, 0xb8, 0x88, 2, 0 };
	running_device *cassette = mount(m, "cassette", "tone.tzx", tone);
	cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 200));
	EXPECT_EQ(m.in(0x00fe), 0xff) << "low";
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	EXPECT_EQ(m.in(0x00fe), 0xbf) << "high, Issue 2";
	m.set_field("CONFIG", 0x80, 0x80);
	EXPECT_EQ(m.in(0x00fe), 0xff) << "high, Issue 3";
}

} // namespace

namespace {

/* ----- the beeper ----- */

// A loop of 2 x 1,332 cycles toggling the speaker bit: 3,500,000 / 2,664 Hz.
TEST(SpectrumSound, BeeperLoopRecordedAtItsFrequency)
{
	zilogtest::assembled code;
	if (!zilogtest::assemble("di\n"
	                         "xor a\n"
	                         "loop: xor 0x10\n"        //  7
	                         "out (0xfe),a\n"          // 11
	                         "ld b,100\n"              //  7
	                         "wait: djnz wait\n"       // 13 x 99 + 8
	                         "jr loop\n",              // 12
	                         0x8000, code))
		return;
	sys_setup how;
	how.record = true;
	spectrum_machine m("tk90x", how);
	for (size_t i = 0; i < code.bytes.size(); i++)
		memory_write_byte_8le(m.program(), uint16_t(0x8000 + i), code.bytes[i]);
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_PC, 0x8000);
	m.run_seconds(2);
	const int rate = m.sample_rate();
	const std::vector<int16_t> samples = sys_channel(m.samples(), 0);
	ASSERT_GT(rate, 0);
	ASSERT_GT(samples.size(), size_t(rate));
	const double measured = sys_tone_frequency(samples, rate, size_t(rate) / 2);
	ASSERT_GT(measured, 0.0);
	const double expected = 3500000.0 / 2664.0;
	EXPECT_NEAR(measured, expected, expected * 0.01);
}

} // namespace

namespace {

/* ----- the program ----- */

TEST(SpectrumProgram, FinalSnapshotShowsTheStartUpScreen)
{
	NEED_FREE_ROM();
	REQUIRE_OUTSIDE_TOOL("python3 -c 'import zlib, struct'", "python3");
	temp_dir dir;
	const std::vector<uint8_t> rom = read_bytes(free_rom_path());
	ASSERT_TRUE(dir.write("roms/spectrum/spectrum.rom", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("cells.py", png_cells_script));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "spectrum -rompath roms "
	                                            "-video none -nosound -nothrottle -seconds_to_run 5", &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_NE(out.find("WRONG CHECKSUMS"), std::string::npos) << "the free ROM is not the original";
	const std::string png = dir.path() + "/snap/spectrum/final.png";
	ASSERT_GT(read_bytes(png).size(), 0u) << out;
	const std::string cells = outside_tool_output("python3 '" + dir.path() + "/cells.py' '" + png + "' '" +
	                                              dir.path() + "/roms/spectrum/spectrum.rom' 2>&1", &status);
	ASSERT_EQ(status, 0) << cells;
	EXPECT_NE(cells.find("1981 Nine Tiles Networks Ltd"), std::string::npos) << cells;
	EXPECT_NE(cells.find("border 191 191 191 corner 191 191 191"), std::string::npos) << "a white border\n" << cells;
}

TEST(SpectrumProgram, ListsTheFamily)
{
	int status = 0;
	std::string out = outside_tool_output("'" DRUX_PROGRAM "' -listfull 'spec*' 2>&1", &status);
	EXPECT_NE(out.find("spectrum          \"ZX Spectrum\""), std::string::npos) << out;
	EXPECT_NE(out.find("spec80k           \"ZX Spectrum 80K\""), std::string::npos) << out;
	out = outside_tool_output("'" DRUX_PROGRAM "' -listclones spectrum 2>&1", &status);
	EXPECT_NE(out.find("zvezda           spectrum"), std::string::npos) << out;
	out = outside_tool_output("'" DRUX_PROGRAM "' -listroms spectrum 2>&1", &status);
	EXPECT_NE(out.find("spectrum.rom"), std::string::npos) << out;
	EXPECT_NE(out.find("iso8bm.rom"), std::string::npos) << out;
	// an extension that fills its column is kept apart from the next
	out = outside_tool_output("'" DRUX_PROGRAM "' -listmedia spectrum 2>&1", &status);
	EXPECT_NE(out.find("spectrum     snapshot    (dump)     .ach  .frz  .plusd .prg  .sem  "), std::string::npos) << out;
	out = outside_tool_output("'" DRUX_PROGRAM "' -listxml spectrum 2>&1", &status);
	EXPECT_NE(out.find("<biosset name=\"en\" description=\"English\" default=\"yes\"/>"), std::string::npos) << out;
	EXPECT_NE(out.find("<description>ZX Spectrum</description>"), std::string::npos) << out;
	// the sections read from the input ports
	EXPECT_NE(out.find("\t\t<input players=\"1\">\n\t\t\t<control type=\"keyboard\"/>\n\t\t</input>\n"),
	          std::string::npos) << out;
	EXPECT_NE(out.find("\t\t<configuration name=\"Hardware Version\" tag=\"CONFIG\" mask=\"128\">\n"
	                   "\t\t\t<confsetting name=\"Issue 2\" value=\"0\" default=\"yes\"/>\n"),
	          std::string::npos) << out;
	EXPECT_NE(out.find("\t\t<category name=\"Joystick Interface\">\n\t\t\t<item name=\"None (No Joystick)\"/>\n"
	                   "\t\t\t<item name=\"Kempston\" default=\"yes\"/>\n"),
	          std::string::npos) << out;
}

} // namespace

namespace {

TEST(SpectrumCartridge, ReplacesTheRom)
{
	std::string cart(0x4000, '\0');
	for (size_t i = 0; i < cart.size(); i++)
		cart[i] = char(i * 3 + 1);
	sys_setup how;
	how.media.push_back({ "cartridge", "game.rom", cart });
	spectrum_machine m("tk90x", how);
	for (uint16_t a : { 0x0000, 0x1234, 0x3fff })
		EXPECT_EQ(m.peek(a), uint8_t(cart[a])) << a;
}

} // namespace

namespace {

// A fetch running on from an instruction at 0xFFFF into 0x0001 goes to 0xFFF4.
TEST(SpectrumMemory, FetchHookAtTheTopOfMemory)
{
	spectrum_machine m("tk90x", false);
	z80_state *z = static_cast<z80_state *>(cpu_get_context(m.cpu()));
	direct_access_data *direct = &m.program()->direct;
	z->prvpc.d = 0xffff;
	EXPECT_EQ(spectrum_direct_update(m.program(), 0x0001, direct), 0xfff4u);
	EXPECT_EQ(m.reg(Z80_PC), 0xfff4u);
	EXPECT_EQ(spectrum_direct_update(m.program(), 0x0002, direct), 0x0002u);
	z->prvpc.d = 0x8000;
	EXPECT_EQ(spectrum_direct_update(m.program(), 0x0001, direct), 0x0001u);
}

} // namespace

namespace {

// A 48K .Z80 file (version 1, uncompressed) of RAM 0x4000-0xFFFF, with PC,
// SP and the border given and interrupts off.
std::vector<uint8_t> z80_v1_snapshot(const std::vector<uint8_t> &ram, uint16_t pc, uint16_t sp, int border)
{
	std::vector<uint8_t> f(30, 0);
	f[6] = uint8_t(pc);
	f[7] = uint8_t(pc >> 8);
	f[8] = uint8_t(sp);
	f[9] = uint8_t(sp >> 8);
	f[12] = uint8_t(border << 1);
	f[29] = 1;
	f.insert(f.end(), ram.begin(), ram.end());
	return f;
}

// A running snapshot whose three-byte instruction at 0xFFFF reads its
// operand from 0x0000 and 0x0001: the second byte comes from 0xFFF4 and the
// program goes on at 0xFFF5.
TEST(SpectrumMemory, RunningOffTheTopOfMemoryContinuesAtFFF4)
{
	spectrum_machine m("tk90x", false);
	std::vector<uint8_t> ram(0xc000, 0);
	auto at = [&](uint16_t address) -> uint8_t & { return ram[address - 0x4000]; };
	at(0xffff) = 0x21;                               // LD HL,nn
	at(0xfff4) = 0x5a;                               // the operand's high byte
	const uint8_t tail[] = { 0x3e, 0x42,             // LD A,0x42
	                         0x32, 0x00, 0x90,       // LD (0x9000),A
	                         0x18, 0xfe };           // JR $
	std::copy(std::begin(tail), std::end(tail), &at(0xfff5));
	mount(m, "snapshot", "top.z80", z80_v1_snapshot(ram, 0xffff, 0x8000, 0));
	m.run_frames(3);
	EXPECT_EQ(m.peek(0x9000), 0x42);
	EXPECT_EQ(m.reg(Z80_PC), 0xfffau);
	EXPECT_EQ(m.reg(Z80_HL), 0x5a00u | m.peek(0x0000));
}

} // namespace
