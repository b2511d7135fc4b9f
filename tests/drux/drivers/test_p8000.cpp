// The P8000 boards: the 8-bit board on Z80 programs of ours (the daisy
// chain's order, the DMA's bus request ending the floppy controller's data
// phase, cut and unknown floppy images) and the 16-bit board on a
// segmented Z8001 program of ours, hand-encoded and checked through the
// disassembler, split over its even/odd ROM pairs; both screens blank.
#include "badfloppies.h"
#include "systest.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/z8000/8000dasm.h"
#include "emu/cpu/z80/z80daisy.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> z80(const std::string &source) { return sys_assemble(ASM_Z80, source, 0); }

sys_setup p8000_setup(const std::string &source = "org 0\nloop: jr loop\n")
{
	sys_setup how;
	how.roms = { { "mon8_1_3.1", z80(source) } };
	return how;
}

sys_setup p8000_16_setup();

/* ----- the 8-bit board ----- */

// CTC 1 (last on the chain) is started first and CTC 0 (third) after; both
// have fired before the program enables interrupts, and the chain serves
// CTC 0 first. Each service routine notes its CTC at 9000h on.
const char *const daisy_source = R"(
        org 0
        di
        ld sp,0
        ld a,80h
        ld i,a
        im 2
        ld hl,isr0
        ld (8010h),hl
        ld hl,isr1
        ld (8020h),hl
        ld ix,9000h
        ld a,20h
        out (2ch),a
        ld a,87h
        out (2ch),a
        ld a,10h
        out (2ch),a
        ld a,10h
        out (08h),a
        ld a,87h
        out (08h),a
        ld a,10h
        out (08h),a
        ld b,0
wait:   djnz wait
        ei
loop:   jr loop
isr0:   ld (ix+0),10h
        jr isrend
isr1:   ld (ix+0),20h
isrend: inc ix
        ld a,ixl
        cp 4
        jr c,more
        ld a,03h
        out (08h),a
        out (2ch),a
more:   ei
        reti
)";

TEST(P8000, DaisyChainServesTheDevicesInItsOrder)
{
	sys_machine m("p8000", p8000_setup(daisy_source));
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x9000), 0x10) << "CTC 0 ranks before CTC 1";
	EXPECT_EQ(sys_peek(m, 0x9001), 0x20);
}

// A Read Data in non-DMA mode, a few bytes taken; then the DMA, forced
// ready and enabled, requests the bus: the controller's terminal count
// ends the data phase and its result follows, while the DMA copies.
TEST(P8000, DmaBusRequestEndsTheFloppyDataPhase)
{
	sys_setup how = p8000_setup();
	how.media.push_back({ "flop1", "disk.dsk", dsk_image([](int, int i) { return uint8_t(i); }) });
	sys_machine m("p8000", how);
	upd765_poller fdc{ [&] { return sys_in(m, 0x21); }, [&] { return sys_in(m, 0x20); },
		               [&](uint8_t d) { sys_out(m, 0x20, d); }, [&] { m.run_cycles(200); } };
	fdc.command({ 0x03, 0xdf, 0x03 });
	fdc.command({ 0x07, 0x00 });
	m.run_frames(2);
	fdc.command({ 0x08 });
	fdc.next();
	fdc.next();
	fdc.command({ 0x46, 0x00, 0x00, 0x00, 0xc1, 0x02, 0xc1, 0x1b, 0xff });
	for (int i = 0; i < 4; i++)
		ASSERT_EQ(fdc.next(), i);
	EXPECT_EQ(sys_in(m, 0x21) & 0x20, 0x20) << "the data phase runs";
	for (int i = 0; i < 16; i++)
		sys_poke(m, offs_t(0x3000 + i), uint8_t(0xa0 + i));
	// WR0 A to B, A 3000h, 16 bytes; WR1 A memory, incrementing; WR2 the
	// same for B; WR4 continuous, B 4000h; WR5; load, force ready, enable
	for (uint8_t b : { 0xc3, 0x7d, 0x00, 0x30, 0x10, 0x00, 0x14, 0x10, 0xad, 0x00, 0x40, 0x8a, 0xcf, 0xb3, 0x87 })
		sys_out(m, 0x3c, b);
	m.run_cycles(2000);
	EXPECT_EQ(sys_in(m, 0x21) & 0x20, 0) << "the data phase is over";
	EXPECT_EQ(sys_in(m, 0x21) & 0xc0, 0xc0) << "the result is offered";
	std::vector<int> result;
	for (int i = 0; i < 7; i++)
		result.push_back(fdc.next());
	EXPECT_EQ(result[0] & 0xc0, 0x00) << "ST0: normal end";
	EXPECT_EQ(result[1], 0x00) << "ST1: no overrun, not the end of the cylinder";
	EXPECT_EQ(sys_peek(m, 0x400f), 0xaf) << "the DMA copied";
}

TEST(P8000, ShortAndUnknownFloppyImages)
{
	expect_upd765_bad_floppies("p8000", p8000_setup(), 0x21, 0x20);
}

TEST(P8000, BothScreensStayBlank)
{
	const sys_picture black = sys_computed_picture(640, 480, [](int, int) { return 0u; });
	{
		// the 8-bit board's program fills its RAM; nothing shows
		sys_machine m("p8000", p8000_setup("org 0\nld hl,2000h\nfill: ld (hl),0ffh\ninc hl\njr fill\n"));
		m.run_frames(3);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), black), "");
	}
	sys_machine m("p8000_16", p8000_16_setup());
	m.run_frames(3);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), black), "");
}

/* ----- the 16-bit board ----- */

struct z8001_line
{
	uint32_t              address;
	std::vector<uint16_t> words;
	const char *          text;   // the disassembler's listing
};

// Segmented system mode from 0:0008: a stack in 0:4000-7FFF, words 1, 2, 4,
// ... 128 stored through RR2 at 1:2000 on, a call into the second ROM pair
// (0:2000, which doubles 1234h), its answer stored at 1:3000 by a long
// segmented address, and 5A5Ah at 0:4000.
// clang-format off
const std::vector<z8001_line> &p8000_16_program()
{
	static const std::vector<z8001_line> lines = {
		{ 0x0008, { 0x140e, 0x0000, 0x7ff0 }, "ldl     rr14,#$00007ff0" },
		{ 0x000e, { 0x2102, 0x0100 }, "ld      r2,#$0100" },
		{ 0x0012, { 0x2103, 0x2000 }, "ld      r3,#$2000" },
		{ 0x0016, { 0x2100, 0x0001 }, "ld      r0,#$0001" },
		{ 0x001a, { 0xbd48 }, "ldk     r4,#8" },
		{ 0x001c, { 0x2f20 }, "ld      @rr2,r0" },
		{ 0x001e, { 0xa931 }, "inc     r3,#2" },
		{ 0x0020, { 0x8100 }, "add     r0,r0" },
		{ 0x0022, { 0xf484 }, "djnz    r4,#$001c" },
		{ 0x0024, { 0x5f00, 0x8000, 0x2000 }, "call    $80002000" },
		{ 0x002a, { 0x6f01, 0x8100, 0x3000 }, "ld      $81003000,r1" },
		{ 0x0030, { 0x2105, 0x5a5a }, "ld      r5,#$5a5a" },
		{ 0x0034, { 0x6f05, 0x8000, 0x4000 }, "ld      $80004000,r5" },
		{ 0x003a, { 0xe8ff }, "jr      #$003a" },
		{ 0x2000, { 0x2101, 0x1234 }, "ld      r1,#$1234" },
		{ 0x2004, { 0x8111 }, "add     r1,r1" },
		{ 0x2006, { 0x9e08 }, "ret     " },
	};
	return lines;
}
// clang-format on

std::vector<uint8_t> p8000_16_image()
{
	std::vector<uint8_t> image(0x4000, 0xff);
	const uint16_t reset[] = { 0x0000, 0xc000, 0x0000, 0x0008 };   // FCW segmented system, PC 0:0008
	uint32_t at = 0;
	for (uint16_t w : reset)
	{
		image[at++] = uint8_t(w >> 8);
		image[at++] = uint8_t(w);
	}
	for (const z8001_line &l : p8000_16_program())
	{
		at = l.address;
		for (uint16_t w : l.words)
		{
			image[at++] = uint8_t(w >> 8);
			image[at++] = uint8_t(w);
		}
	}
	return image;
}

TEST(P8000_16, ProgramWordsDisassembleAsListed)
{
	for (const z8001_line &l : p8000_16_program())
	{
		uint8_t bytes[Z8000_DASM_MAX_BYTES] = {};
		for (size_t i = 0; i < l.words.size(); i++)
		{
			bytes[2 * i] = uint8_t(l.words[i] >> 8);
			bytes[2 * i + 1] = uint8_t(l.words[i]);
		}
		char text[DASM_BUFFER_SIZE];
		const uint32_t r = z8000_disassemble(nullptr, text, l.address, bytes, bytes, Z8000_DASM_SEGMENTED);
		EXPECT_EQ(std::string(text), l.text);
		EXPECT_EQ(r & DASM_LENGTH_MASK, 2 * l.words.size()) << l.text;
	}
}

// The even bytes of each 8 KB half in the "h" file, the odd in the "l".
sys_setup p8000_16_setup()
{
	const std::vector<uint8_t> image = p8000_16_image();
	sys_setup how;
	const char *const files[2][2] = { { "mon16_1h_3.1_udos", "mon16_1l_3.1_udos" },
		                               { "mon16_2h_3.1_udos", "mon16_2l_3.1_udos" } };
	for (int half = 0; half < 2; half++)
		for (int odd = 0; odd < 2; odd++)
		{
			std::vector<uint8_t> rom;
			for (size_t i = size_t(half) * 0x2000 + size_t(odd); i < size_t(half + 1) * 0x2000; i += 2)
				rom.push_back(image[i]);
			how.roms[files[half][odd]] = rom;
		}
	return how;
}

TEST(P8000_16, SegmentedProgramRunsFromTheRomPairs)
{
	sys_machine m("p8000_16", p8000_16_setup());
	m.run_frames(2);
	address_space *space = m.program();
	const auto word = [&](offs_t a) {
		return uint16_t(space->accessors.read_byte(space, a) << 8 | space->accessors.read_byte(space, a + 1));
	};
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(word(offs_t(0x12000 + 2 * i)), 1u << i) << i;
	EXPECT_EQ(word(0x12010), 0) << "one word too many";
	EXPECT_EQ(word(0x13000), 0x2468) << "the call into the second pair";
	EXPECT_EQ(word(0x04000), 0x5a5a);
	EXPECT_EQ(word(0x07fee), 0x002a) << "the call's return offset on the stack";
}

// The 16-bit board's peripherals are chained in their own order, each a
// device of the machine; the Z8001 runs on with the chain attached.
TEST(P8000_16, PeripheralsFormADaisyChainInTheirOrder)
{
	sys_machine m("p8000_16", p8000_16_setup());
	const auto *chain = static_cast<const z80_daisy_config *>(m.cpu()->baseconfig->static_config);
	ASSERT_NE(chain, nullptr);
	std::vector<std::string> tags;
	for (; *chain != nullptr; chain++)
	{
		tags.push_back(*chain);
		EXPECT_NE(machine_find_device(m, *chain), nullptr) << *chain;
	}
	EXPECT_EQ(tags, (std::vector<std::string>{ "z80ctc_0", "z80ctc_1", "z80sio_0", "z80sio_1", "z80pio_0", "z80pio_1",
	                                           "z80pio_2" }));
}

} // namespace
