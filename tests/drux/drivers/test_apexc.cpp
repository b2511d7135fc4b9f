// The APEXC: programs of ours on a cylinder (apexcprog.h) punching to the
// tape and the teletyper, the control panel's switches and buttons, the
// cylinder's mount, unmount and bad lengths, and the panel's picture.
#include "systest.h"
#include "apexcprog.h"

#include "drux/image.h"
#include "emu/cpu/apexc/apexc.h"
#include "emu/cpu/apexc/apexcdasm.h"
#include "emu/video/glyph5x7.h"
#include "outside_tool.h"
#include "tempdir.h"
#include "zipwriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The word is split with its top byte first, and the same four bytes serve as both opcode and
// argument data. No machine is needed.
std::string disassemble(uint32_t w)
{
	const uint8_t bytes[4] = { uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w) };
	char text[DASM_BUFFER_SIZE];
	apexc_dasm(nullptr, text, 0, bytes, bytes, 0);
	return text;
}

std::string read_file(const std::string &path)
{
	// Binary mode keeps every byte as it is. A file that can't be opened gives an empty string, so
	// callers compare the size or the content.
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Takes a word number, not a byte address: word 5 is at byte 20 of the program space.
uint32_t drum_word(sys_machine &m, uint32_t address) { return memory_read_dword_32be(m.program(), address * 4); }
uint32_t reg(sys_machine &m, int r) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + r)); }

// The drum's file is called prog.apc, the name under which the write-back test reads it again
// after the unmount.
sys_setup with_cylinder(const std::string &drum, bool punch = true)
{
	sys_setup how;
	how.media = { { "cylinder", "prog.apc", drum } };
	if (punch)
		how.options = { { "punchtape1", "" } };
	return how;
}

// Run/Stop pressed for a frame and released.
void press_run(sys_machine &m)
{
	// Frames pass both with the key down and with it up, so the panel can see the press and the
	// release before the test goes on.
	m.press(ITEM_ID_ENTER);
	m.run_frames(2);
	m.press(ITEM_ID_ENTER, false);
	m.run_frames(2);
}

// The pixels a 5 x 7 shape of ours leaves in the expected picture at (x, y).
void put_glyph(std::vector<int> &pens, int code, int x, int y)
{
	// Bit 4 of a row is its leftmost pixel. Only lit pixels are written, so what lies beneath
	// shows through, and the caller must keep the shape inside the 256 x 192 picture.
	const uint8_t *glyph = glyph5x7(code);
	for (int row = 0; row < 7; row++)
		for (int col = 0; col < 5; col++)
			if ((glyph[row] >> (4 - col)) & 1)
				pens[(y + row) * 256 + x + col] = 1;
}

// The panel with the lamps and the printed line as the test expects them.
sys_picture panel_picture(bool running, uint32_t data, const std::string &line)
{
	// The picture is built as pen numbers first: 0 white, 1 black, 2 a lit lamp in bright red, 3
	// an unlit one in dark red.
	std::vector<int> pens(256 * 192, 0);
	auto box = [&](int x0, int y0, int pen) {
		for (int y = y0; y < y0 + 6; y++)
			for (int x = x0; x < x0 + 6; x++)
				pens[y * 256 + x] = pen;
	};
	auto text = [&](const std::string &s, int x, int y) {
		for (char c : s)
		{
			put_glyph(pens, c, x, y);
			x += 8;
		}
	};
	text("power", 9, 0);
	text("running", 9, 8);
	text("data :", 1, 24);
	box(1, 1, 2);
	box(1, 9, running ? 2 : 3);
	for (int j = 0; j < 32; j++)
	{
		// The leftmost lamp is bit 31 and the rightmost bit 0; the last box starts at x = 249 and
		// still fits.
		box(1 + 8 * j, 33, ((data >> (31 - j)) & 1) ? 2 : 3);
		// Lamps are numbered from 1 by their last digit, with the tens digit below at 10, 20 and
		// 30.
		put_glyph(pens, '0' + (j + 1) % 10, 1 + 8 * j, 40);
		if ((j + 1) % 10 == 0)
			put_glyph(pens, '0' + (j + 1) / 10, 1 + 8 * j, 48);
	}
	// At 8 pixels a character, 32 characters fill the row; a longer line would run into the next
	// pixel rows.
	for (size_t n = 0; n < line.size(); n++)
		put_glyph(pens, line[n], 8 * int(n) + 1, 176);
	static const uint32_t colors[4] = { 0xffffffffu, 0xff000000u, 0xffff0000u, 0xff320000u };
	return sys_computed_picture(256, 192, [&](int x, int y) { return colors[pens[y * 256 + x]]; });
}

// Word 300 is byte 1200, 0x4B0, and 300 = 9 * 32 + 12 gives track 9, word 12. In the same way 298
// is 0x4A8 and 09/10.
TEST(ApexcProgram, WordsOfOursReadBackThroughTheDisassembler)
{
	// addresses in bytes (4 x the word), then track/word
	EXPECT_EQ(disassemble(apexc_word(12, 300, 1)), "   T         4B0(09/12)   004(00/01)");
	EXPECT_EQ(disassemble(apexc_word(2, 0, 2)), "   P                      008(00/02)");
	EXPECT_EQ(disassemble(apexc_word(14, 298, 3)), "   A         4A8(09/10)   00C(00/03)");
}

TEST(ApexcRecord, RecordAndItsImageDevices)
{
	const game_driver *driver = driver_find_by_name("apexc");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "All Purpose Electronic X-ray Computer (as described in 1957)");
	EXPECT_STREQ(driver->year, "1955");
	EXPECT_EQ(driver->flags, 0x200u);
	sys_machine m("apexc");
	// The flags set the three devices apart: the cylinder is read and written but can't be
	// created, the puncher is only written and may be created, and the reader is only read.
	struct { const char *tag, *name; int readable, writeable, creatable; } rows[] = {
		{ "cylinder", "APEXC Cylinder", 1, 1, 0 },
		{ "tape_puncher", "APEXC Tape Puncher", 0, 1, 1 },
		{ "tape_reader", "APEXC Tape Reader", 1, 0, 0 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.tag);
		running_device *image = machine_find_device(m, row.tag);
		ASSERT_NE(image, nullptr);
		EXPECT_EQ(device_config_get_info_int(image->baseconfig, IMAGE_INFO_READABLE), row.readable);
		EXPECT_EQ(device_config_get_info_int(image->baseconfig, IMAGE_INFO_WRITEABLE), row.writeable);
		EXPECT_EQ(device_config_get_info_int(image->baseconfig, IMAGE_INFO_CREATABLE), row.creatable);
		EXPECT_STREQ(device_config_get_info_string(image->baseconfig, DEVICE_INFO_NAME), row.name);
	}
	EXPECT_EQ(drum_word(m, 0), 0xffffffffu) << "an empty drum reads all ones";
}

// 0x1b selects figures and 0x1f letters, so code 1 prints first as "1" and then as "T". The tape
// must hold all four codes, shifts included.
TEST(ApexcTeletyper, PunchedCodesPrintByCaseAndGoToTheTape)
{
	sys_setup how = with_cylinder(apexc_punch_program(std::string("\x1b\x01\x1f\x01", 4)));
	how.options = { { "punchtape1", "" } };
	sys_machine m("apexc", how);
	// The tape file has to exist before the program starts to punch.
	image_create(machine_find_device(m, "tape_puncher"), m.path("out.tap").c_str(), nullptr, nullptr);
	m.run_frames(2);
	EXPECT_EQ(reg(m, APEXC_STATE), 0u) << "stopped after the reset's first pass";
	press_run(m);
	m.run_seconds(2);
	// A fresh drum has 0x80deb061 here; the program clears the top byte when it is done. The
	// checks below mean nothing before that.
	ASSERT_EQ(drum_word(m, kApexcStatusWord), 0x00deb061u) << "the program did not finish";
	EXPECT_EQ(reg(m, APEXC_STATE), 0u);
	// Unloading closes the tape, so the file is complete when it is read back.
	image_unload(machine_find_device(m, "tape_puncher"));
	EXPECT_EQ(read_file(m.path("out.tap")), std::string("\x1b\x01\x1f\x01", 4));
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), panel_picture(false, 0, "1T")), "");
}

TEST(ApexcTeletyper, The33rdCharacterScrollsFirstAndControlCodesPrintNothing)
{
	// Without a cylinder the codes go straight to the I/O port, so each one is under the test's
	// control.
	sys_machine m("apexc");
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	for (int n = 0; n < 32; n++)
		memory_write_byte_8be(io, 0, 8);   // figures "8"
	// The shift takes up no column, so the full row must stay where it is until the "T" arrives.
	memory_write_byte_8be(io, 0, 31);      // letters
	memory_write_byte_8be(io, 0, 1);       // "T": scrolls, column 0
	memory_write_byte_8be(io, 0, 27);
	memory_write_byte_8be(io, 0, 0x22);    // only the low 5 bits: "2"
	m.run_frames(1);
	// The expected picture is put together from two panels: "T2" on the bottom line, and the
	// eights copied from there to 8 pixels higher.
	sys_picture want = panel_picture(false, 0, "T2");
	// the line of eights a line above
	const sys_picture eights = panel_picture(false, 0, std::string(32, '8'));
	for (int y = 168; y < 176; y++)
		for (int x = 0; x < 256; x++)
			want.pixels[y * 256 + x] = eights.pixels[(y + 8) * 256 + x];
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	// line feed scrolls, carriage return goes back to column 0
	memory_write_byte_8be(io, 0, 19);
	// The line feed alone would leave the column after "T2", and the "3" would be printed at
	// column 2.
	memory_write_byte_8be(io, 0, 24);
	memory_write_byte_8be(io, 0, 3);       // "3"
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	const sys_picture three = panel_picture(false, 0, "3");
	// Only the bottom line is compared, because the rows above now hold older scrolled text.
	for (int y = 176; y < 192; y++)
		for (int x = 0; x < 256; x++)
			ASSERT_EQ(frame.pixels[y * 256 + x], three.pixels[y * 256 + x]) << x << "," << y;
}

TEST(ApexcPanel, ReadAWithAndWithoutWriteInsteadOfRead)
{
	sys_machine m("apexc");
	m.run_frames(1);
	m.press(ITEM_ID_1);   // toggle bit #1: bit 31
	m.press(ITEM_ID_C);   // toggle bit #32: bit 0
	m.run_frames(2);
	m.release_all();
	m.run_frames(2);
	// With Shift held, F2 works the other way round and loads A from the lamps.
	m.press(ITEM_ID_LSHIFT);
	m.press(ITEM_ID_F2);
	m.run_frames(2);
	m.release_all();
	m.run_frames(2);
	EXPECT_EQ(reg(m, APEXC_A), 0x80000001u) << "the lamps loaded into A";
	// A gets a value the lamps don't show, so the plain F2 that follows must really copy it to
	// them.
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + APEXC_A, 0x12345678);
	m.press(ITEM_ID_F2);
	m.run_frames(2);
	m.release_all();
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), panel_picture(false, 0x12345678, "")), "") << "the lamps show A";
	EXPECT_EQ(reg(m, APEXC_A), 0x12345678u);
	// Read mem with write: the lamps into the word at ML
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + APEXC_ML, 5);
	// The lamps still hold 0x12345678 from the F2 step, so this part depends on the one before. ML
	// is 5, which sends the value to drum word 5.
	m.press(ITEM_ID_LSHIFT);
	m.press(ITEM_ID_F6);
	m.run_frames(2);
	m.release_all();
	EXPECT_EQ(drum_word(m, 5), 0x12345678u);
}

TEST(ApexcCylinder, MountingResetsAndAWritableOneIsWrittenBack)
{
	const std::string drum = apexc_punch_program(std::string("\x1b\x05", 2));
	sys_machine m("apexc", with_cylinder(drum, false));
	press_run(m);
	m.run_seconds(1);
	// The program has changed this word on the drum, so the file can only show the change if the
	// unmount writes it back.
	ASSERT_EQ(drum_word(m, kApexcStatusWord), 0x00deb061u);
	running_device *cylinder = machine_find_device(m, "cylinder");
	image_unload(cylinder);
	const std::string written = read_file(m.path("prog.apc"));
	ASSERT_EQ(written.size(), 4096u);
	// The file stores words with the top byte first. The length is given because the leading zero
	// byte would otherwise end the string.
	EXPECT_EQ(written.substr(4 * kApexcStatusWord, 4), std::string("\x00\xde\xb0\x61", 4)) << "the drum written back";

	// a new mount while running asks the run loop for a reset; at start-up none
	EXPECT_EQ(m->voxa_data->hard_reset_pending, 0);
	ASSERT_TRUE(m.scratch().write("two.apc", drum));
	ASSERT_EQ(image_load_existing(cylinder, m.path("two.apc").c_str()), 0) << image_error(cylinder);
	// The test runs no more frames, so the request stays pending and can be seen.
	EXPECT_EQ(m->voxa_data->hard_reset_pending, 1);
	// The old drum had 0x00 in the top byte; 0x80 shows that the new contents were converted
	// during the load, before any reset.
	EXPECT_EQ(drum_word(m, kApexcStatusWord), 0x80deb061u) << "the new drum";
}

TEST(ApexcCylinder, AReadOnlyOneIsNotWrittenAtUnmount)
{
	const std::string drum = apexc_punch_program(std::string("\x1b\x05", 2));
	// a member of a ZIP archive opens read-only
	temp_dir dir;
	const std::vector<uint8_t> zip = make_zip({ { "ro.apc", std::vector<uint8_t>(drum.begin(), drum.end()) } });
	ASSERT_TRUE(dir.write("ro.zip", std::string(zip.begin(), zip.end())));
	sys_setup how;
	// The path runs through the archive to its member.
	how.options = { { "cylinder", dir.path() + "/ro.zip/ro.apc" } };
	sys_machine m("apexc", how);
	press_run(m);
	m.run_seconds(1);
	// The program can still change the drum in memory, so there is something an unmount could
	// wrongly write out.
	ASSERT_EQ(drum_word(m, kApexcStatusWord), 0x00deb061u) << "the program ran from the read-only drum";
	running_device *cylinder = machine_find_device(m, "cylinder");
	ASSERT_FALSE(image_is_writable(cylinder));
	image_unload(cylinder);
	// The whole archive is compared inside EXPECT_TRUE, so a mismatch doesn't print its bytes.
	EXPECT_TRUE(read_file(dir.path() + "/ro.zip") == std::string(zip.begin(), zip.end())) << "the archive is as it was";
}

TEST(ApexcCylinder, AnyLengthBut4096BytesIsRefusedWithALoggedLine)
{
	// The sizes are an empty file, one byte too few, and one that is too long.
	for (size_t size : { size_t(0), size_t(4095), size_t(5000) })
	{
		SCOPED_TRACE(size);
		sys_machine m("apexc");
		ASSERT_TRUE(m.scratch().write("bad.apc", std::string(size, '\x11')));
		running_device *cylinder = machine_find_device(m, "cylinder");
		EXPECT_NE(image_load_existing(cylinder, m.path("bad.apc").c_str()), 0);
		EXPECT_NE(m.log().find("a cylinder holds 4096 bytes; this one has " + std::to_string(size)), std::string::npos)
		    << m.log();
		// Data from the file would read 0x11111111, so all ones show that the drum was left alone.
		EXPECT_EQ(drum_word(m, 0), 0xffffffffu) << "nothing converted";
	}
}

TEST(ApexcTape, TheReaderGivesFiveBitsAndAnEmptyTapeReadsZero)
{
	// Each row gives a tape and its first two reads. Masking to five bits turns 0xff into 0x1f and
	// 0x21 into 0x01.
	struct { std::string tape; uint8_t first, second; } rows[] = {
		{ "", 0, 0 },
		{ "\xff\x21", 0x1f, 0x01 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.tape.size());
		sys_setup how;
		how.media = { { "punchtape2", "in.tap", row.tape } };
		sys_machine m("apexc", how);
		address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
		EXPECT_EQ(memory_read_byte_8be(io, 0), row.first);
		EXPECT_EQ(memory_read_byte_8be(io, 0), row.second);
		EXPECT_EQ(memory_read_byte_8be(io, 0), 0) << "past the end";
	}
	// A machine without the tape option must read the same zero as one whose tape has run out.
	sys_machine bare("apexc");
	EXPECT_EQ(memory_read_byte_8be(device_get_space(bare.cpu(), ADDRESS_SPACE_IO), 0), 0) << "no tape";
}

TEST(ApexcProgram, TheProgramRunsWithItsCylinderAndFinalPngShowsThePanel)
{
	temp_dir dir;
	ASSERT_TRUE(dir.write("prog.apc", apexc_punch_program(std::string("\x1b\x01", 2))));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "apexc -cylinder prog.apc -video none -nothrottle -seconds_to_run 1",
	                                 &status);
	ASSERT_EQ(status, 0) << out;
	// Nobody presses Run here, so the machine is stopped after its reset, the running lamp is dark
	// and no character has been printed.
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/apexc/final.png"), panel_picture(false, 0, "")),
	          "");
}

} // namespace
