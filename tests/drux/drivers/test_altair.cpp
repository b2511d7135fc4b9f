// The Altair 8800bt on monitors of ours (8080 code by pasmo): the serial
// latch behind ports 0x00/0x01/0x10/0x11, the start at 0xFD00, our monitor
// echoing typed text on the terminal; the 680b on a 6800 monitor of ours
// (crasm) with its terminal left unconnected; and the quickloads of both
// kits at and one byte past their limits.
#include "systest.h"

#include "drux/machine/terminal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "ALTAIR" and CR LF on port 0x01, then every key read from port 0x01
// (once port 0x00 shows one waiting) echoed there; the start marker at 0x0100.
const char *echo_monitor = R"(
        ld sp,0100h
        ld a,5Ah
        ld (0100h),a
        ld hl,banner
next:   ld a,(hl)
        or a
        jp z,wait
        out (01h),a
        inc hl
        jp next
wait:   in a,(00h)
        and 40h
        jp z,wait
        in a,(01h)
        out (01h),a
        jp wait
banner: db "ALTAIR",13,10,0
)";

// Stores the marker and halts: nothing reads the ports.
const char *halt_monitor = R"(
        ld a,5Ah
        ld (0100h),a
        halt
)";

sys_setup altair_setup(const char *monitor)
{
	sys_setup how;
	how.roms = { { "turnmon.bin", sys_assemble(ASM_8080, monitor, 0xfd00) } };
	return how;
}

std::string terminal_row(sys_machine &m, int row, int n)
{
	running_device *term = machine_find_device(m, TERMINAL_TAG);
	std::string s;
	for (int x = 0; x < n; x++)
		s += char(terminal_char_at(term, x, row));
	return s;
}

void type(sys_machine &m, std::initializer_list<input_item_id> keys)
{
	for (input_item_id k : keys)
		m.press(k);
	m.run_frames(2);
	for (input_item_id k : keys)
		m.press(k, false);
	m.run_frames(2);
}

TEST(Altair8800bt, SerialLatchHoldsTheLastKey)
{
	sys_machine m("al8800bt", altair_setup(halt_monitor));
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0x0100), 0x5a) << "reset runs from 0xFD00 (from 0 the NOPs take 8 frames)";
	EXPECT_EQ(sys_in(m, 0x00), 0x01);
	EXPECT_EQ(sys_in(m, 0x10), 0x02);

	type(m, { ITEM_ID_LSHIFT, ITEM_ID_A });
	EXPECT_EQ(sys_in(m, 0x00), 0x40);
	EXPECT_EQ(sys_in(m, 0x10), 0x01);
	EXPECT_EQ(sys_in(m, 0x01), 0x41);
	EXPECT_EQ(sys_in(m, 0x00), 0x01) << "read once, the key is gone";
	EXPECT_EQ(sys_in(m, 0x10), 0x02);
	EXPECT_EQ(sys_in(m, 0x11), 0x00);

	type(m, { ITEM_ID_B });
	type(m, { ITEM_ID_C });
	EXPECT_EQ(sys_in(m, 0x11), 'c') << "the second key replaces the first";

	type(m, { ITEM_ID_LCONTROL, ITEM_ID_LSHIFT, ITEM_ID_2 });   // Ctrl-@: code 0
	EXPECT_EQ(sys_in(m, 0x00), 0x01) << "code 0 looks like no key";
	EXPECT_EQ(sys_in(m, 0x10), 0x02);
	EXPECT_EQ(sys_in(m, 0x02), 0xff) << "unmapped";
}

TEST(Altair8800bt, OurMonitorEchoesTypedText)
{
	sys_machine m("al8800bt", altair_setup(echo_monitor));
	m.run_frames(2);
	EXPECT_EQ(terminal_row(m, 0, 6), "ALTAIR");
	for (input_item_id k : { ITEM_ID_H, ITEM_ID_I, ITEM_ID_SPACE, ITEM_ID_8 })
		type(m, { k });
	EXPECT_EQ(terminal_row(m, 1, 5), "hi 8 ");
}

TEST(Altair680b, MonitorRunsAndTheTerminalStaysUnconnected)
{
	const std::vector<uint8_t> monitor = sys_assemble(ASM_6800, R"(
start   lds #$03ff
        ldaa #'O'
        staa $10
        ldaa #'K'
        staa $11
        ldaa $e000
        staa $12
idle    bra idle
        * = $fffe
        dw start
)", 0xff00);
	sys_setup how;
	how.roms = { { "mits680b.bin", monitor } };
	sys_machine m("mits680b", how);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x10), 'O');
	EXPECT_EQ(sys_peek(m, 0x11), 'K');
	EXPECT_EQ(sys_peek(m, 0x12), 0xff) << "unmapped";
	EXPECT_EQ(sys_peek(m, 0x0400), 0xff) << "1 KB of RAM";
	type(m, { ITEM_ID_A });
	EXPECT_EQ(terminal_row(m, 0, 1), " ") << "typed keys go nowhere";
}

// Raw images at the limit load from address 0; one byte more is refused
// with the image error and a non-zero exit.
TEST(KitQuickloads, LimitsLoadAndOneByteMoreIsRefused)
{
	// clang-format off
	const struct { const char *system; size_t size; bool loads; } cases[] = {
		{ "elf2", 256, true },          { "elf2", 257, false },
		{ "al8800bt", 0xfcff, true },   { "al8800bt", 0xfd00, false },
		{ "elf2", 0, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.system << " " << c.size);
		temp_dir dir;
		sys_write_rom_set(dir, c.system, { { "turnmon.bin", sys_assemble(ASM_8080, halt_monitor, 0xfd00) } });
		std::string image(c.size, '\0');
		for (size_t i = 0; i < c.size; i++)
			image[i] = char(i * 7 + 1);
		ASSERT_TRUE(dir.write("prog.bin", image));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(c.system) +
		                                                " -rompath . -quik prog.bin -video none -nosound -nothrottle"
		                                                " -seconds_to_run 1",
		                                            &status);
		if (c.loads)
			EXPECT_EQ(status, 0) << out;
		else
		{
			EXPECT_NE(status, 0) << out;
			EXPECT_NE(out.find(c.size == 0 ? "The file is empty" : "longer than the RAM"), std::string::npos) << out;
		}
	}
}

// The image's bytes are in RAM from 0 (sys_machine mounts it as the program does).
TEST(KitQuickloads, ImageLandsAtZero)
{
	std::string image(0xfcff, '\0');
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char(i * 7 + 1);
	sys_setup how = altair_setup(halt_monitor);
	how.media = { { "quickload", "prog.bin", image } };
	sys_machine m("al8800bt", how);
	EXPECT_EQ(sys_peek(m, 0x0000), 1);
	EXPECT_EQ(sys_peek(m, 0x1234), uint8_t(0x1234 * 7 + 1));
	EXPECT_EQ(sys_peek(m, 0xfcfe), uint8_t(0xfcfe * 7 + 1));
}

} // anonymous namespace
