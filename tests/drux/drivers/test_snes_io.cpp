// test_snes_io.cpp - the SNES machine's CPU-side registers, line timing,
// interrupts, reset state, DMA and HDMA, each checked by a cartridge of our
// own that runs under sysrun and reports through its status block in work
// RAM (a failure code names the check that failed).
#include "snescart.h"
#include "systest.h"

#include "drux/drivers/snes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Helpers of the test programs (8-bit A, 16-bit X and Y, D = 0):
// STOP n        fails with n and the text "A=" with A in hexadecimal, then n
// IS v, n       fails with n unless A = v
// IS16 v, n     the same with a 16-bit A (A is left 8 bits wide)
// VBLANK        waits for the next V-blank start
// LATCH         latches the beam through 2137: H in 10-11, V in 12-13
// READ_LATCH    the same without latching (a timer IRQ latched)
const char *const helpers = R"(
.macro STOP code
	.local digits, over
	sep #$30
	pha
	lsr a
	lsr a
	lsr a
	lsr a
	tax
	lda digits,x
	sta $1006
	pla
	and #$0f
	tax
	lda digits,x
	sta $1007
	lda #'A'
	sta $1004
	lda #'='
	sta $1005
	lda #' '
	sta $1008
	lda #'0' + code / 10
	sta $1009
	lda #'0' + code .mod 10
	sta $100a
	stz $100b
	bra over
digits:
	.byte "0123456789ABCDEF"
over:
	FAIL code
	.i16
.endmacro
.macro IS value, code
	.local ok
	cmp #value
	beq ok
	STOP code
ok:
.endmacro
.macro IS16 value, code
	.local ok
	rep #$20
	cmp #value
	sep #$20
	beq ok
	STOP code
ok:
.endmacro
.macro VBLANK
	.local out, in
out:	lda $4212
	bmi out
in:	lda $4212
	bpl in
.endmacro
.macro LATCH
	lda $2137
	READ_LATCH
.endmacro
.macro READ_LATCH
	lda $213f
	lda $213c
	sta $10
	lda $213c
	and #$01
	sta $11
	lda $213d
	sta $12
	lda $213d
	and #$01
	sta $13
.endmacro
)";

// Checks of the bytes from address on, with failure codes from code on.
std::string bytes_are(uint32_t address, const std::vector<int> &bytes, int code = 1)
{
	std::string out;
	char line[64];
	for (size_t i = 0; i < bytes.size(); i++)
	{
		std::snprintf(line, sizeof(line), "\tlda f:$%06x\n\tIS $%02x, %d\n", unsigned(address + i), bytes[i], code + int(i));
		out += line;
	}
	return out;
}

struct io_case
{
	const char *name;
	const char *system;
	snescart::layout map;
	std::string body;
	std::string handlers;
};

testing::AssertionResult run_case(const io_case &c)
{
	temp_dir dir;
	sys_write_rom_set(dir, c.system, snescart::roms());
	snescart::spec spec;
	spec.map = c.map;
	std::vector<uint8_t> image;
	asm_program program;
	const asm_outcome outcome = asm_assemble(
	    ASM_65816, snescart::program(helpers + c.body, c.handlers.empty() ? "nmi:\nirq:\n\trti\n" : c.handlers), 0x8000);
	if (outcome.status != asm_status::ok)
		return testing::AssertionFailure() << outcome.message;
	image = snescart::make_image(spec, outcome.program);
	dir.write("c.sfc", std::string(image.begin(), image.end()));
	return sys_sysrun_passes(dir.path(), std::string(c.system) + " -rompath . -cart c.sfc -status 7e1000 -frames 100");
}

void run_cases(const std::vector<io_case> &cases)
{
	for (const io_case &c : cases)
	{
		SCOPED_TRACE(std::string(c.name) + " on " + c.system);
		EXPECT_TRUE(run_case(c));
	}
}

/* ----- registers ----- */

// The reset state: work RAM all 55 (outside what the frame itself wrote),
// every DMA register FF, 213F's PAL bit by the record.
const std::string reset_state = R"(
	ldx #$0000
bank7f:
	lda f:$7f0000,x
	IS $55, 1
	inx
	bne bank7f
	ldx #$2000
bank7e:
	lda f:$7e0000,x
	IS $55, 2
	inx
	bne bank7e
	ldx #$0000
dma_regs:
	lda $4300,x
	IS $ff, 3
	lda $4305,x
	IS $ff, 4
	lda $4306,x
	IS $ff, 5
	rep #$20
	txa
	clc
	adc #$0010
	tax
	sep #$20
	cpx #$0080
	beq :+
	jmp dma_regs
:
)";

TEST(SnesIo, ResetStateOfWorkRamDmaAndTheRegion)
{
	run_cases({
	    { "reset", "snes", snescart::layout::lorom, reset_state + "\tlda $213f\n\tand #$10\n\tIS $00, 6\n", "" },
	    { "reset", "snespal", snescart::layout::lorom, reset_state + "\tlda $213f\n\tand #$10\n\tIS $10, 6\n", "" },
	});
}

TEST(SnesIo, MultiplyDivideAndTheWorkRamPort)
{
	run_cases({ { "arithmetic", "snes", snescart::layout::lorom, R"(
	lda #$34
	sta $4202
	lda #$12
	sta $4203
	lda $4216
	IS $a8, 1
	lda $4217
	IS $03, 2
	lda #$64
	sta $4204
	stz $4205
	lda #$07
	sta $4206
	lda $4214
	IS $0e, 3
	lda $4215
	IS $00, 4
	lda $4216
	IS $02, 5
	lda $4217
	IS $00, 6
	stz $4206
	lda $4214
	IS $ff, 7
	lda $4215
	IS $ff, 8
	lda $4216
	IS $64, 9
	lda $4217
	IS $00, 10
	; 7F:FFFF, then the port wraps to 7E:0000
	lda #$ff
	sta $2181
	sta $2182
	lda #$01
	sta $2183
	lda #$11
	sta $2180
	lda #$22
	sta $2180
	lda f:$7fffff
	IS $11, 11
	lda f:$7e0000
	IS $22, 12
	; the port reads on from there
	lda #$23
	sta f:$7e0001
	lda $2180
	IS $23, 13
	; 4207-420A set only the timer positions; 420B reads back 00
	lda #$5a
	sta f:$004207
	lda f:$004207
	cmp #$5a
	bne :+
	STOP 14
:
)", "" } });
}

/* ----- V-blank, NMI and the timer IRQ ----- */

TEST(SnesIo, NmiFlagIsSetOncePerVblankAndReadClears)
{
	run_cases({ { "4210", "snes", snescart::layout::lorom, std::string(R"(
	VBLANK
	lda $4210
	and #$8f
	IS $82, 1
	lda $4210
	and #$8f
	IS $02, 2
	; cleared at frame start, set again at the next V-blank
display:
	lda $4212
	bmi display
	lda $4210
	and #$80
	IS $00, 3
	VBLANK
	lda $4210
	and #$80
	IS $80, 4
)"), "" } });
}

// The NMI handler counts and latches where it runs; it must come in at
// line 225 (2133 = 0) just after V-blank starts, once a frame.
TEST(SnesIo, NmiFollowsVblankStartOncePerFrame)
{
	const std::string handlers = R"(
nmi:
	pha
	lda $20
	bne seen
	LATCH
	lda $4212
	sta $14
seen:
	inc $20
	pla
	rti
irq:
	rti
)";
	run_cases({ { "nmi", "snes", snescart::layout::lorom, R"(
	stz $2133
	VBLANK
	stz $20
	lda $4210
	lda #$80
	sta $4200
	VBLANK
	VBLANK
	VBLANK
	stz $4200
	nop
	nop
	nop
	lda $20
	IS $03, 1
	lda $14
	and #$80
	IS $80, 2
	lda $12
	IS 225, 3
	lda $10
	cmp #160
	bcc :+
	STOP 4
:
)", handlers } });
}

// The IRQ handler counts and latches the first one; 4211 shows the flag
// once and releases the line (else the handler would run again at once).
const std::string irq_handlers = R"(
nmi:
	rti
irq:
	pha
	rep #$20
	lda $20
	bne seen
	sep #$20
	READ_LATCH
	lda $4211
	sta $14
	lda $4211
	sta $15
	rep #$20
seen:
	inc $20
	sep #$20
	lda $4211
	pla
	rti
)";

std::string irq_body(const char *nmitimen, const char *htime, const char *vtime, const std::string &checks)
{
	return std::string(R"(
	VBLANK
	lda #<)") + htime + R"(
	sta $4207
	lda #>)" + htime + R"(
	sta $4208
	lda #<)" + vtime + R"(
	sta $4209
	lda #>)" + vtime + R"(
	sta $420a
	rep #$20
	stz $20
	sep #$20
	lda #)" + nmitimen + R"(
	sta $4200
	cli
	VBLANK
	sei
	stz $4200
	lda $14
	and #$80
	IS $80, 1
	lda $15
	and #$80
	IS $00, 2
)" + checks;
}

TEST(SnesIo, TimerIrqAtTheGivenLineAndDot)
{
	const std::string one_a_frame = "\trep #$20\n\tlda $20\n\tIS16 1, 3\n";
	run_cases({
	    { "V timer", "snes", snescart::layout::lorom,
	      irq_body("$20", "0", "100", one_a_frame + R"(
	lda $12
	IS 100, 4
	lda $10
	cmp #4
	bcc :+
	STOP 5
:
)"), irq_handlers },
	    { "H and V timer", "snes", snescart::layout::lorom,
	      irq_body("$30", "50", "100", one_a_frame + R"(
	lda $12
	IS 100, 4
	lda $10
	sec
	sbc #50
	cmp #4
	bcc :+
	STOP 5
:
)"), irq_handlers },
	    { "H timer at dot 0", "snes", snescart::layout::lorom,
	      irq_body("$10", "0", "100", R"(
	rep #$20
	lda $20
	sec
	sbc #261
	cmp #3
	sep #$20
	bcc :+
	STOP 3
:
)"), irq_handlers },
	});
}

// 4212 bit 0 is set at V-blank start (line 225 with 2133 = 0) and clears
// two lines later.
TEST(SnesIo, AutoJoypadReadIsBusyForTwoLines)
{
	run_cases({ { "4212", "snes", snescart::layout::lorom, R"(
	stz $2133
	lda #$01
	sta $4200
	VBLANK
	lda $4212
	and #$01
	IS $01, 1
busy:
	lda $4212
	lsr a
	bcs busy
	LATCH
	lda $12
	IS 227, 2
)", "" } });
}

/* ----- DMA ----- */

// Mode 1 and 3 write orders, seen through the work-RAM port: 2180 stores a
// byte, 2181 moves the port's low address byte.
TEST(SnesIo, DmaWriteOrdersAndTheWorkRamRules)
{
	run_cases({ { "dma", "snes", snescart::layout::lorom, R"(
	; mode 1, 3 bytes: 2180, 2181, 2180
	stz $2181
	lda #$20
	sta $2182
	stz $2183
	lda #$01
	sta $4300
	lda #$80
	sta $4301
	ldx #mode1
	stx $4302
	stz $4304
	ldx #3
	stx $4305
	lda #$01
	sta $420b
	lda f:$7e2000
	IS $10, 1
	lda f:$7e2040
	IS $20, 2
	lda f:$7e2001
	IS $55, 3
	lda $4305
	IS $00, 5
	rep #$20
	lda $4302
	IS16 mode1 + 3, 6
	; mode 3, 6 bytes: 2180, 2180, 2181, 2181, 2180, 2180
	stz $2181
	lda #$30
	sta $2182
	lda #$03
	sta $4300
	ldx #mode3
	stx $4302
	ldx #6
	stx $4305
	lda #$01
	sta $420b
	lda f:$7e3000
	IS $10, 7
	lda f:$7e3001
	IS $11, 8
	lda f:$7e3050
	IS $20, 9
	lda f:$7e3051
	IS $21, 10
	lda f:$7e3040
	IS $55, 11
	; A to B from work RAM to 2180: nothing, the port stays put
	stz $2181
	lda #$40
	sta $2182
	stz $4300
	ldx #$5000
	stx $4302
	lda #$7e
	sta $4304
	ldx #16
	stx $4305
	lda #$01
	sta $420b
	lda #$aa
	sta $2180
	lda f:$7e4000
	IS $aa, 12
	lda f:$7e4001
	IS $55, 13
	; B to A from 2180 to 7F:1000 writes 0
	lda #$80
	sta $4300
	ldx #$1000
	stx $4302
	lda #$7f
	sta $4304
	ldx #2
	stx $4305
	lda #$01
	sta $420b
	lda f:$7f1000
	IS $00, 14
	lda f:$7f1001
	IS $00, 15
	lda f:$7f1002
	IS $55, 16
	; from the register area: 0 reaches the B register
	stz $2181
	lda #$60
	sta $2182
	stz $4300
	ldx #$2100
	stx $4302
	stz $4304
	ldx #1
	stx $4305
	lda #$01
	sta $420b
	lda f:$7e6000
	IS $00, 17
	; a fixed A address repeats one byte
	stz $2181
	lda #$61
	sta $2182
	lda #$08
	sta $4300
	ldx #mode3
	stx $4302
	ldx #3
	stx $4305
	lda #$01
	sta $420b
	lda f:$7e6102
	IS $10, 18
	lda f:$7e6103
	IS $55, 19
	bra after_data
mode1:
	.byte $10, $40, $20
mode3:
	.byte $10, $11, $40, $50, $20, $21
after_data:
)", "" } });
}

// Size 0 moves a whole bank: C1 of the HiROM image (all 01) into 7F
// through the port, which then wraps to 7E:0000.
TEST(SnesIo, DmaOfSizeZeroMovesSixtyFourKilobytes)
{
	run_cases({ { "65536", "snes", snescart::layout::hirom, R"(
	stz $2181
	stz $2182
	lda #$01
	sta $2183
	stz $4310
	lda #$80
	sta $4311
	ldx #$0000
	stx $4312
	lda #$c1
	sta $4314
	stx $4315
	lda #$02
	sta $420b
	lda f:$7f0000
	IS $01, 1
	lda f:$7fffff
	IS $01, 2
	lda #$ab
	sta $2180
	lda f:$7e0000
	IS $ab, 3
	lda $4315
	IS $00, 4
	lda $4316
	IS $00, 5
	lda $4312
	IS $00, 6
	lda $4313
	IS $00, 7
)", "" } });
}

// Bus time: a DMA of n bytes takes 8n master cycles, plus 8 before, 8
// after each channel and 8 at the end. Measured by the beam latch around
// the 420B write, in dots of 4 cycles: 1000 bytes more cost 2000 dots, a
// second channel for the same bytes 2 more.
std::string dma_timed(const std::string &setup, const char *mask, const char *result)
{
	return R"(
	VBLANK
	stz $2181
	stz $2182
	lda #$01
	sta $2183
	stz $4300
	stz $4310
	lda #$3f
	sta $4301
	sta $4311
	ldx #$8000
	stx $4302
	stx $4312
	stz $4304
	stz $4314
)" + setup + R"(
	LATCH
	ldx $10
	stx $30
	ldx $12
	stx $32
	lda #)" + mask + R"(
	sta $420b
	LATCH
	rep #$20
	lda $12
	sec
	sbc $32
	tax
	lda $10
	sec
	sbc $30
:	cpx #0
	beq :+
	clc
	adc #341
	dex
	bra :-
:	sta )" + result + R"(
	sep #$20
)";
}

TEST(SnesIo, DmaCostsEightCyclesAByteAndEightPerStep)
{
	run_cases({ { "cost", "snes", snescart::layout::lorom,
	              dma_timed("\tldx #200\n\tstx $4305\n", "$01", "$40") +
	              dma_timed("\tldx #1200\n\tstx $4305\n", "$01", "$42") +
	              dma_timed("\tldx #100\n\tstx $4305\n\tstx $4315\n", "$03", "$44") + R"(
	rep #$20
	lda $42
	sec
	sbc $40
	sec
	sbc #1999
	cmp #3
	sep #$20
	bcc :+
	STOP 1
:	rep #$20
	lda $44
	sec
	sbc $40
	dec a
	cmp #3
	sep #$20
	bcc :+
	STOP 2
:
)", "" } });
}

/* ----- HDMA ----- */

// HDMA into the work-RAM port, one frame from line 0: the bytes that land
// in 7E:2000 are the units transferred, in order.
std::string hdma_body(const char *dmap, const char *dest, const std::string &table, const std::string &checks)
{
	return std::string(R"(
	VBLANK
	stz $2181
	lda #$20
	sta $2182
	stz $2183
	lda #)") + dmap + R"(
	sta $4300
	lda #)" + dest + R"(
	sta $4301
	ldx #table
	stx $4302
	stz $4304
	stz $4307
	lda #$01
	sta $420c
display:
	lda $4212
	bmi display
	VBLANK
	stz $420c
)" + checks + R"(
	bra after_data
table:
)" + table + R"(
after_data:
)";
}

TEST(SnesIo, HdmaLineCountersAndUnits)
{
	run_cases({
	    { "83 03 00", "snes", snescart::layout::lorom,
	      hdma_body("$00", "$80", "\t.byte $83, $a1, $a2, $a3, $03, $b1, $00, $ee\n",
	                bytes_are(0x7e2000, { 0xa1, 0xa2, 0xa3, 0xb1, 0x55 }) + "\tlda $430a\n\tIS $00, 6\n"), "" },
	    { "mode 2", "snes", snescart::layout::lorom,
	      hdma_body("$02", "$80", "\t.byte $01, $a1, $a2, $01, $b1, $b2, $00\n",
	                bytes_are(0x7e2000, { 0xa1, 0xa2, 0xb1, 0xb2, 0x55 })), "" },
	    // B = 217F, so bytes 1 and 3 of each unit reach 2180
	    { "mode 5", "snes", snescart::layout::lorom,
	      hdma_body("$05", "$7f", "\t.byte $01, $a0, $a1, $a2, $a3, $00\n", bytes_are(0x7e2000, { 0xa1, 0xa3, 0x55 })),
	      "" },
	    // indirect: the table gives the data's address in bank 00
	    { "indirect", "snes", snescart::layout::lorom,
	      hdma_body("$40", "$80", "\t.byte $82\n\t.word data\n\t.byte $00\ndata:\n\t.byte $c1, $c2, $c3\n",
	                bytes_are(0x7e2000, { 0xc1, 0xc2, 0x55 })), "" },
	});
}

} // namespace

/* ----- a program ROM in "user3" ----- */

// Three blocks of ROM (each holding its number, the SRAM code at 00:FFD8)
// mirrored up to the next whole group: 3 -> 2, 4-7 -> 0-3, and so on.
TEST(SnesIo, ProgramRomStartUpsMapAndMirror)
{
	struct rom_case
	{
		const char *name;
		void (*init)(running_machine *);
		uint32_t block;
		uint32_t sram_at;   // offset of 00:FFD8 in the ROM
		std::vector<std::pair<uint32_t, uint8_t>> bytes;
		uint32_t sram_size;
	};
	const std::vector<rom_case> cases = {
		{ "LoROM", snes_init_rom_lorom, 0x8000, 0x7fd8,
		  { { 0x008000, 0 }, { 0x018000, 1 }, { 0x028000, 2 }, { 0x038000, 2 }, { 0x048000, 0 }, { 0x078000, 2 },
		    { 0x838000, 2 }, { 0x7d8000, 1 }, { 0x018000 - 1, 0 } },
		  0x2000 },
		{ "HiROM", snes_init_rom_hirom, 0x10000, 0xffd8,
		  { { 0xc00000, 0 }, { 0xc1ffff, 1 }, { 0xc30000, 2 }, { 0xc40000, 0 }, { 0x430000, 2 }, { 0x018000, 1 },
		    { 0x038000, 2 }, { 0x838000, 2 }, { 0x030000, 0 }, { 0xffffff, 2 } },
		  0x2000 },
	};
	for (const rom_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_setup how;
		how.roms = snescart::roms();
		sys_machine m("snes", how);
		region_info *region = memory_region_alloc(m, "user3", 3 * c.block, 0);
		ASSERT_NE(region, nullptr);
		uint8_t *rom = memory_region_base(m, "user3");
		for (uint32_t i = 0; i < 3 * c.block; i++)
			rom[i] = uint8_t(i / c.block);
		rom[c.sram_at] = 3;
		c.init(m);
		snes_state *state = snes_get_state(m);
		EXPECT_EQ(state->cart[0].sram_size, c.sram_size);
		EXPECT_EQ(state->cart[0].sram_window, 0x40000u);
		EXPECT_EQ(state->cart_chip, CHIP_NONE);
		for (const auto &b : c.bytes)
			EXPECT_EQ(snes_ram[b.first], b.second)
			    << std::hex << b.first;
		state->cart[0].sram_size = 0;   // no cartridge: nothing for the battery save at exit
	}
}
