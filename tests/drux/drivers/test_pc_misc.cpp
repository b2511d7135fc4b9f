// The EGA records, the game port, the Sound Blaster ports and the turbo
// switch, on programs of ours booted from the BIOS stand-ins (pcbios.h,
// atbios.h): an EGA text screen in the last frame of each EGA record and
// through sysrun; a joystick read as detection routines do, timed by the
// 8253; the DSP found and a 1 kHz square played on the DAC, heard in
// sysrun's WAV with the speaker off and on; the bw230's clock measured by a
// counting loop while its switch is flipped.
#include "atbios.h"
#include "egatext.h"
#include "pcromset.h"
#include "pcsystest.h"

#include "emu/cpuexec.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool at_record(const std::string &system)
{
	return system == "ibm5170" || system == "ibm5170a" || system == "ec1849" || system == "atvga";
}

// The record's ROM set with the body as its BIOS stand-in.
std::map<std::string, std::vector<uint8_t>> rom_files(const std::string &system, const std::string &body)
{
	if (at_record(system))
		return at_rom_files(system, pc_bios(body));
	if (system == "ibm5160")
		return pc_rom_files(system, pc_bios(body));
	return pc_rom_files_from_image(system.c_str(), pc_region_with_bios(pc_bios(body)));
}

sys_setup setup(const std::string &system, const std::string &body)
{
	sys_setup how;
	how.roms = rom_files(system, body);
	return how;
}

// Bytes and words of the results block on an 8- or 16-bit bus.
uint8_t ram_byte(sys_machine &m, offs_t a)
{
	return m.program()->dbits == 8 ? memory_read_byte_8le(m.program(), a) : memory_read_byte_16le(m.program(), a);
}
uint16_t ram_word(sys_machine &m, offs_t a) { return uint16_t(ram_byte(m, a) | ram_byte(m, a + 1) << 8); }
uint8_t io_byte(sys_machine &m, offs_t port)
{
	address_space *io = sys_io(m);
	return io->dbits == 8 ? memory_read_byte_8le(io, port) : memory_read_byte_16le(io, port);
}
void io_write(sys_machine &m, offs_t port, uint8_t data)
{
	address_space *io = sys_io(m);
	if (io->dbits == 8)
		memory_write_byte_8le(io, port, data);
	else
		memory_write_byte_16le(io, port, data);
}

attotime usec(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * n); }

/* ----- EGA ----- */

// The text program, then three frames before the verdict, so that the last
// frame shows the whole screen.
const std::string kEgaBody = std::string(EGA_TEXT_PROGRAM) + R"(
	mov dx, 0x3da
	mov cx, 3
frames:
	in al, dx
	test al, 0x08
	jnz frames
retrace:
	in al, dx
	test al, 0x08
	jz retrace
	loop frames
)";

TEST(PcMisc, EgaRecordsShowOurTextScreen)
{
	for (const char *system : { "ibm5170", "ibm5170a", "ec1849", "pc1640" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, setup(system, kEgaBody));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), ega_text_picture()), "");
	}
}

TEST(PcMisc, EgaTextScreenThroughSysrun)
{
	temp_dir dir;
	sys_write_rom_set(dir, "ibm5170", rom_files("ibm5170", kEgaBody));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "ibm5170 -rompath . -status 500 -limit 5 -png final.png"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), ega_text_picture()), "");
}

// A state saved before the CRTC was written loads back invalid (the screen
// keeps its size, no 40 x 1 screen) and the program, run again from the
// load, gets its screen back with the same register values.
TEST(PcMisc, UnwrittenEgaCrtcAcrossALoad)
{
	sys_machine m("ibm5170", setup("ibm5170", kEgaBody));
	ASSERT_TRUE(save_state(m, "blank.sta"));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	ASSERT_TRUE(load_state(m, "blank.sta"));
	EXPECT_EQ(video_screen_get_width(m->primary_screen), 912);
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), ega_text_picture()), "");
}

/* ----- game port ----- */

// Timer 0's count into AX (after a jump to pass: the bodies end in it).
const std::string kLatch = R"(
latch:
	xor al, al
	out 0x43, al
	in al, 0x40
	mov ah, al
	in al, 0x40
	xchg al, ah
	ret
)";

// Reads before and right after a write, then counts 8253 ticks (timer 0,
// mode 2 from 65536) from a write until the X axis bit falls.
const std::string kJoystickBody = R"(
	mov al, 0x34
	out 0x43, al
	xor al, al
	out 0x40, al
	out 0x40, al
	mov dx, 0x201
	in al, dx
	mov [0x510], al
	out dx, al
	in al, dx
	mov [0x511], al
	out dx, al
	call latch
	mov bx, ax
poll:
	in al, dx
	test al, 0x01
	jnz poll
	call latch
	sub bx, ax
	mov [0x512], bx
	jmp pass
)" + kLatch;

TEST(PcMisc, GamePortAsADetectionRoutineReadsIt)
{
	sys_machine m("ibm5160", setup("ibm5160", kJoystickBody));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	EXPECT_EQ(ram_byte(m, 0x510), 0xff);   // axes 1, buttons up
	EXPECT_EQ(ram_byte(m, 0x511), 0xff);   // no axis below a time of 0
	// centre 0x80: the bit falls after 129 / 256,000 s, 601 ticks
	const double ms = ram_word(m, 0x512) / 1193.18;
	EXPECT_GT(ms, 0.4);
	EXPECT_LT(ms, 0.6);
}

TEST(PcMisc, GamePortTimesAndButtons)
{
	sys_machine m("ibm5160", setup("ibm5160", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	io_write(m, 0x201, 0);
	m.run_for(usec(400));
	EXPECT_EQ(io_byte(m, 0x207), 0xff);
	m.run_for(usec(200));
	EXPECT_EQ(io_byte(m, 0x200), 0xf0);   // all four axes at 0x80 have fallen
	m.run_for(usec(10000));
	EXPECT_EQ(io_byte(m, 0x201), 0xff);   // more than 10 ms: the axes read 1 again
	m.press(ITEM_ID_LCONTROL);           // player 1, button 1
	m.run_frames(1);
	EXPECT_EQ(io_byte(m, 0x201), 0xef);
	m.press(ITEM_ID_LCONTROL, false);
	m.run_frames(1);
	EXPECT_EQ(io_byte(m, 0x201), 0xff);
}

// One machine at a time: the core's user interface is the program's.
TEST(PcMisc, GamePortWithoutAJoystickAndOnSixteenBits)
{
	{
		// the PC1512's set without a joystick: 0xF0 in both lanes, before and after a write
		sys_machine m("pc1512", setup("pc1512", ""));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		address_space *io = sys_io(m);
		EXPECT_EQ(memory_read_word_16le(io, 0x200), 0xf0f0);
		memory_write_word_16le(io, 0x200, 0);
		m.run_for(usec(700));
		EXPECT_EQ(memory_read_word_16le(io, 0x206), 0xf0f0);
	}
	{
		// a joystick on the 16-bit bus: both lanes read the same byte
		sys_machine m("pc200", setup("pc200", ""));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		memory_write_word_16le(sys_io(m), 0x200, 0);
		EXPECT_EQ(memory_read_word_16le(sys_io(m), 0x200), 0xffff);
		m.run_for(usec(700));
		EXPECT_EQ(memory_read_word_16le(sys_io(m), 0x202), 0xf0f0);
	}
	{
		// the PC1640 has no joystick ports at all
		sys_machine m("pc1640", setup("pc1640", ""));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		EXPECT_EQ(memory_read_word_16le(sys_io(m), 0x200), 0x0000);
	}
}

/* ----- Sound Blaster ----- */

// The DSP found as detection routines do; results from 0x510.
const char *const kDspBody = R"(
	mov di, 0x510
	mov dx, 0x226
	mov al, 1
	out dx, al
	xor al, al
	out dx, al
	call read             ; the reset's acknowledge
	mov dx, 0x22c
	in al, dx
	stosb                 ; ready for a command
	mov al, 0xe1
	call command
	call read
	call read
	call read
	mov al, 0xd8
	call command
	call read
	mov al, 0xd1
	call command
	mov al, 0xd8
	call command
	call read
	mov al, 0xd3
	call command
	mov al, 0xd8
	call command
	call read
	mov al, 0x40          ; a time constant of 0xE1 is no command
	call command
	mov al, 0xe1
	call command
	call read
	mov dx, 0x22e
	in al, dx
	stosb
	jmp pass
command:
	mov dx, 0x22c
	out dx, al
	ret
read:
	mov dx, 0x22a
	in al, dx
	stosb
	ret
)";

TEST(PcMisc, SoundBlasterIsFoundAndAnswers)
{
	sys_machine m("atvga", setup("atvga", kDspBody));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	// AA, ready; version 1.0 then AA; speaker 00, FF after D1, 00 after D3;
	// after 40 E1 still idle (AA); the read buffer always full
	const std::vector<uint8_t> want = { 0xaa, 0x00, 0x01, 0x00, 0xaa, 0x00, 0xff, 0x00, 0xaa, 0x80 };
	EXPECT_EQ(sys_program_bytes(m, 0x510, 0x519), want);
}

// 2,000 half periods of 597 ticks of the 8253 (999.3 Hz), samples 0x80 and
// 0x00 through command 0x10: the first thousand with the speaker off, the
// rest with it on.
const std::string kSquareBody = R"(
	mov al, 0x34
	out 0x43, al
	mov al, 597 & 0xff
	out 0x40, al
	mov al, 597 >> 8
	out 0x40, al
	mov dx, 0x22c
	mov al, 0xd3
	out dx, al
	mov bl, 0x80
	mov si, 2000
	xor di, di
half:
	call latch
	cmp ax, di
	mov di, ax
	jbe half
	mov al, 0x10
	out dx, al
	mov al, bl
	out dx, al
	xor bl, 0x80
	cmp si, 1000
	jne next
	mov al, 0xd1
	out dx, al
next:
	dec si
	jnz half
	jmp pass
)" + kLatch;

TEST(PcMisc, SoundBlasterSquareInTheWav)
{
	temp_dir dir;
	sys_write_rom_set(dir, "atvga", rom_files("atvga", kSquareBody));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "atvga -rompath . -status 500 -limit 3 -wav out.wav"));
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("out.wav"), &rate);
	ASSERT_GT(samples.size(), size_t(rate * 9 / 10));
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 20), 1000.0, 10.0);
	// the same square with the speaker off (first half) and on (second)
	const size_t half = samples.size() / 2, quarter = samples.size() / 4;
	const std::vector<int16_t> off(samples.begin() + ptrdiff_t(quarter / 2), samples.begin() + ptrdiff_t(half - quarter / 2));
	const std::vector<int16_t> on(samples.begin() + ptrdiff_t(half + quarter / 2), samples.end() - ptrdiff_t(quarter / 2));
	// 0x80 is (0x80 x 257) / 2 = 16,448 on the DAC: a square of half that
	EXPECT_NEAR(sys_tone_level(off), 8224.0, 400.0);
	EXPECT_NEAR(sys_tone_level(on), sys_tone_level(off), 100.0);
	EXPECT_NEAR(sys_tone_frequency(off, int(rate)), 1000.0, 10.0);
}

/* ----- turbo switch ----- */

// A loop of ours counting in the doubleword at 0x510.
const char *const kCountingBody = R"(
	mov word [0x510], 0
	mov word [0x512], 0
count:
	add word [0x510], 1
	adc word [0x512], 0
	jmp count
)";

struct turbo_window
{
	double loops, cycles;   // per second
};

turbo_window measure(sys_machine &m, int from_ms, int to_ms)
{
	auto at = [&](int ms) { m.run_for(attotime_subtract(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ms), m.now())); };
	at(from_ms);
	const uint32_t loops = ram_word(m, 0x510) | uint32_t(ram_word(m, 0x512)) << 16;
	const uint64_t cycles = cpu_cycles_total(m.cpu());
	at(to_ms);
	const double seconds = (to_ms - from_ms) / 1000.0;
	return { ((ram_word(m, 0x510) | uint32_t(ram_word(m, 0x512)) << 16) - loops) / seconds,
		     double(cpu_cycles_total(m.cpu()) - cycles) / seconds };
}

TEST(PcMisc, TurboSwitchOfTheBw230)
{
	sys_machine m("bw230", setup("bw230", kCountingBody));
	ASSERT_TRUE(sys_set_field(m, "DSW2", 0x02, 0x00));   // off from the start
	const turbo_window before = measure(m, 10, 90);
	const turbo_window slow = measure(m, 110, 190);
	EXPECT_NEAR(before.cycles, 4772720.0, 4772720.0 / 200);
	EXPECT_NEAR(slow.cycles, 4772720.0 * 0.3975, 4772720.0 / 200);
	EXPECT_NEAR(slow.loops / before.loops, 0.3975, 0.004);
	// on again at 0.25 s: full speed from the check at 0.3 s
	measure(m, 190, 250);
	ASSERT_TRUE(sys_set_field(m, "DSW2", 0x02, 0x02));
	const turbo_window restored = measure(m, 310, 390);
	EXPECT_NEAR(restored.loops / before.loops, 1.0, 0.01);
	// off and on again between two checks: nothing changes
	measure(m, 390, 420);
	ASSERT_TRUE(sys_set_field(m, "DSW2", 0x02, 0x00));
	measure(m, 420, 450);
	ASSERT_TRUE(sys_set_field(m, "DSW2", 0x02, 0x02));
	const turbo_window kept = measure(m, 510, 590);
	EXPECT_NEAR(kept.loops / before.loops, 1.0, 0.01);
	EXPECT_EQ(cpu_clock_scale(m.cpu()), 1.0);
}

} // namespace
