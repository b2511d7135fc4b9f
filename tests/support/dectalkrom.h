// dectalkrom.h - a DECtalk firmware of ours: a 68000 program assembled with
// GNU as (m68k) and split into the sixteen interleaved ROM files, and a
// TMS32010 program hand-encoded (each line checked against our
// disassembler) in the two DSP ROM files.
//
// The 68000 runs RESET (the NVRAM recall, the DSP held), lights the LEDs,
// reads the DUART's input port twice, counts its boots in NVRAM cell 0x30
// and stores the cells, pushes 32 words into the input FIFO and lets the DSP
// run; it waits for the DSP's semaphore, sets SPC flag bit 6 and counts the
// level-5 interrupt, turns channel B of the DUART on and sends a line to
// the terminal, then reports through its status byte.
//
// The DSP reads 33 words from the input FIFO into data 00h-20h, raises the
// semaphore with the error bit, then writes a square wave of 10 samples
// high and 10 low to the output FIFO, one sample every 500 cycles (the
// period is 10,006 cycles with the loop overheads).
#pragma once

#include "assembler.h"

#include <cstdint>
#include <initializer_list>

#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status 090000): 0x80 with DE B0 61 behind it
// while running, 0 when done.
const uint32_t kDectalkStatus = 0x090000;
const uint32_t kDectalkBoots = 0x090010;      // byte: NVRAM cell 0x30 after this boot
const uint32_t kDectalkSpcFlags = 0x090012;   // word: the SPC flags once the semaphore is up
const uint32_t kDectalkLevel5 = 0x090014;     // word: level-5 interrupts taken
const uint32_t kDectalkDuartIn = 0x090016;    // two bytes: the input port read twice
const char *const kDectalkLine = "DECtalk ready";

// The DSP's tone: 20 samples a period of 10,006 cycles at 20 MHz / 4.
const double kDectalkToneHz = 5000000.0 / 10006.0;

inline std::string dectalk_68k_source()
{
	return R"(
	.org 0
	.long 0x00093ff0
	.long start
	.org 0x74
	.long level5
	.long level6
	.org 0x400
level5:
	addq.w #1,0x090014
	move.w #0x0000,0x09c000    | bit 6 clear: level 5 released
	rte
level6:
	rte
start:
	move.w #0x2700,%sr
	move.l #0x80deb061,0x090000
	clr.l 0x090010
	clr.l 0x090014
	reset
	move.b #0x5a,0x094001      | the LEDs
	move.b 0x09801b,0x090016   | the DUART's input port, twice
	move.b 0x09801b,0x090017
	move.b 0x094060,%d0        | NVRAM cell 0x30: the boots
	addq.b #1,%d0
	and.b #0x0f,%d0
	move.b %d0,0x094060
	move.b %d0,0x094460        | the same cell with address bit 10: the store
	move.b %d0,0x090010
	lea 0x09c002,%a0
	move.w #0x1000,%d0
	moveq #31,%d1
push:
	move.w %d0,(%a0)           | 32 words: the last finds the FIFO full
	addq.w #1,%d0
	dbra %d1,push
	move.w #0x0000,0x09c000    | the DSP runs
sem:
	move.w 0x09c000,%d0
	btst #7,%d0
	beq.s sem
	move.w %d0,0x090012
	move.w #0x2000,%sr
	move.w #0x0040,0x09c000    | bit 6 with the semaphore up: level 5
	move.l #100000,%d1
wait5:
	tst.w 0x090014
	bne.s got5
	subq.l #1,%d1
	bne.s wait5
got5:
	move.w #0x2700,%sr
	move.b #0x05,0x098015      | channel B: receiver and transmitter on
	lea text,%a1
send:
	move.b (%a1)+,%d0
	beq.s sent
txwait:
	btst #2,0x098013
	beq.s txwait
	move.b %d0,0x098017
	bra.s send
sent:
	clr.b 0x090000
idle:
	bra.s idle
text:
	.asciz "DECtalk ready\r\n"
)";
}

// One instruction of the DSP program: its word address, its words and the
// text our disassembler gives for it.
struct dectalk_dsp_line
{
	uint32_t              at;
	std::vector<uint16_t> words;
	std::string           text;
};

inline std::vector<dectalk_dsp_line> dectalk_dsp_program()
{
	auto w = [](std::initializer_list<uint16_t> words) { return std::vector<uint16_t>(words); };
	std::vector<dectalk_dsp_line> p = {
		{ 0x000, w({ 0xf900, 0x0004 }), "b 0004h" },
		{ 0x002, w({ 0x7f8d }), "ret" },   // the interrupt entry: INTM stays set
		{ 0x003, w({ 0x7f80 }), "nop" },
		{ 0x004, w({ 0x7000 }), "lark AR0,00h" },
		{ 0x005, w({ 0x6880 }), "larp 0" },
	};
	for (uint32_t n = 0; n < 33; n++)
		p.push_back({ 0x006 + n, w({ 0x41a8 }), "in *+,PA1" });   // data 00h-20h
	const std::vector<dectalk_dsp_line> rest = {
		{ 0x027, w({ 0x7e01 }), "lack 01h" },
		{ 0x028, w({ 0x5043 }), "sacl 43h" },       // one
		{ 0x029, w({ 0x5044 }), "sacl 44h" },       // the semaphore's word: error bit set
		{ 0x02a, w({ 0x4844 }), "out 44h,PA0" },
		{ 0x02b, w({ 0x2e43 }), "lac 43h,14" },     // 4000h
		{ 0x02c, w({ 0x5040 }), "sacl 40h" },
		{ 0x02d, w({ 0x7f89 }), "zac" },
		{ 0x02e, w({ 0x1040 }), "sub 40h,0" },      // C000h
		{ 0x02f, w({ 0x5041 }), "sacl 41h" },
		// high half: 10 samples of 2 + 1 + 165 x 3 + 2 = 500 cycles
		{ 0x030, w({ 0x7109 }), "lark AR1,09h" },
		{ 0x031, w({ 0x6881 }), "larp 1" },
		{ 0x032, w({ 0x4940 }), "out 40h,PA1" },
		{ 0x033, w({ 0x7ea5 }), "lack A5h" },
		{ 0x034, w({ 0x1043 }), "sub 43h,0" },
		{ 0x035, w({ 0xfc00, 0x0034 }), "bgz 0034h" },
		{ 0x037, w({ 0xf400, 0x0032 }), "banz 0032h" },
		// low half
		{ 0x039, w({ 0x7109 }), "lark AR1,09h" },
		{ 0x03a, w({ 0x6881 }), "larp 1" },
		{ 0x03b, w({ 0x4941 }), "out 41h,PA1" },
		{ 0x03c, w({ 0x7ea5 }), "lack A5h" },
		{ 0x03d, w({ 0x1043 }), "sub 43h,0" },
		{ 0x03e, w({ 0xfc00, 0x003d }), "bgz 003Dh" },
		{ 0x040, w({ 0xf400, 0x003b }), "banz 003Bh" },
		{ 0x042, w({ 0xf900, 0x0030 }), "b 0030h" },
	};
	p.insert(p.end(), rest.begin(), rest.end());
	return p;
}

// The ROM files: the 68000's sixteen (even and odd bytes of each 32 KB)
// and the DSP's two (the words' high and low bytes); none, with the
// assembler's message in *error, when the 68000 program does not assemble.
inline std::map<std::string, std::vector<uint8_t>> dectalk_rom_files(std::string *error = nullptr)
{
	const asm_outcome outcome = asm_assemble(ASM_M68000, dectalk_68k_source(), 0);
	if (outcome.status != asm_status::ok)
	{
		if (error != nullptr)
			*error = std::string(asm_tool_name(ASM_M68000)) + ": " + outcome.message;
		return {};
	}
	std::vector<uint8_t> rom = outcome.program.bytes;
	rom.resize(0x40000, 0xff);
	const char *const names[16] = { "sp8510123e5.e8", "sp8510119e5.e22", "sp8510124e5.e7", "sp8510120e5.e21",
		                            "sp8510125e5.e6", "sp8510121e5.e20", "sp8510126e5.e5", "sp8510122e5.e19",
		                            "sp8510103e5.e4", "sp8510095e5.e18", "sp8510104e5.e3", "sp8510096e5.e17",
		                            "sp8510105e5.e2", "sp8510097e5.e16", "sp8510106e5.e1", "sp8510098e5.e15" };
	std::map<std::string, std::vector<uint8_t>> files;
	for (int f = 0; f < 16; f++)
	{
		std::vector<uint8_t> &bytes = files[names[f]];
		const uint32_t base = (f / 2) * 0x8000 + (f & 1);
		for (uint32_t n = 0; n < 0x4000; n++)
			bytes.push_back(rom[base + 2 * n]);
	}
	std::vector<uint8_t> dsp(0x1000, 0xff);
	for (const dectalk_dsp_line &l : dectalk_dsp_program())
		for (size_t i = 0; i < l.words.size(); i++)
		{
			dsp[2 * (l.at + i)] = uint8_t(l.words[i] >> 8);
			dsp[2 * (l.at + i) + 1] = uint8_t(l.words[i]);
		}
	for (uint32_t n = 0; n < 0x800; n++)
	{
		files["lm8506205f4.e70"].push_back(dsp[2 * n]);
		files["lm8504204f4.e69"].push_back(dsp[2 * n + 1]);
	}
	return files;
}
