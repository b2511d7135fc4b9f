// nesprobe.h - the NES bank probe: one program for any board. Every bank of
// the image carries its number (make_ines, plus each CHR page's high byte
// at its offset 1); the program follows a script of CPU or PPU writes and,
// at reset and after every write, reads back what each window shows:
//
//   +0      $6000
//   +1..4   the first byte of $8000, $A000, $C000, $E000 (the 8 KB bank)
//   +5..12  the low byte of the 1 KB CHR page at PPU $0000-$1C00
//   +13..20 its high byte
//   +21..24 the name-table page at $2000, $2400, $2800, $2C00 (the program
//           marks console page 0 with 0 and page 1 with 1 at reset)
//
// The views go to CPU RAM from 0300h in 32-byte steps. The program then
// compares them with the expectation assembled into it: the status (0, or
// 1 + the first failing step) is left at 0200h, 0201h = 5Ah once done, and,
// for boards whose $6000 takes RAM writes, it is reported through
// 6000h-6003h for nesrun.
#pragma once

#include "nestest.h"

#include <cstdio>
#include <string>
#include <vector>

// What a step expects; an empty list is not checked. CHR pages are full
// page numbers (beyond 255 where the board reaches them).
struct probe_view
{
	std::vector<int> prg;   // 4 banks
	std::vector<int> chr;   // 8 pages
	std::vector<int> nt;    // 4 console pages
	int              mid = -1;   // the byte at $6000
};

inline probe_view view_prg(std::vector<int> prg) { return { std::move(prg), {}, {}, -1 }; }
inline probe_view view_chr(std::vector<int> chr) { return { {}, std::move(chr), {}, -1 }; }
inline probe_view view_nt(std::vector<int> nt) { return { {}, {}, std::move(nt), -1 }; }
inline probe_view view(std::vector<int> prg, std::vector<int> chr, std::vector<int> nt = {})
{
	return { std::move(prg), std::move(chr), std::move(nt), -1 };
}
inline probe_view view_mid(int mid)
{
	probe_view v;
	v.mid = mid;
	return v;
}

struct probe_step
{
	int        address;
	int        value;
	bool       ppu;      // a write through 2006h/2007h
	probe_view expect;
};

// A CPU write, then the view.
inline probe_step W(int address, int value, probe_view expect = {}) { return { address, value, false, std::move(expect) }; }
// A PPU write (CHR RAM or a name table), then the view.
inline probe_step PW(int address, int value, probe_view expect = {}) { return { address, value, true, std::move(expect) }; }

struct probe_case
{
	const char *            what;
	ines_spec               spec;
	const char *            unif;       // a UNIF image of the same banks under this name
	probe_view              reset;
	std::vector<probe_step> script;
	bool                    nesrun;     // $6000 takes RAM writes: also run it through nesrun
};

enum { PROBE_STRIDE = 32, PROBE_BASE = 0x0300, PROBE_STEPS = (0x0800 - PROBE_BASE) / PROBE_STRIDE };

inline std::string probe_hex(int v)
{
	char text[8];
	std::snprintf(text, sizeof(text), "$%04x", unsigned(v));
	return text;
}

// The bytes of a view that are checked: (offset in the step, value).
inline std::vector<std::pair<int, int>> probe_checks(const probe_view &v)
{
	std::vector<std::pair<int, int>> out;
	if (v.mid >= 0)
		out.push_back({ 0, v.mid });
	for (size_t i = 0; i < v.prg.size() && i < 4; i++)
		out.push_back({ 1 + int(i), v.prg[i] & 0xff });
	for (size_t i = 0; i < v.chr.size() && i < 8; i++)
	{
		out.push_back({ 5 + int(i), v.chr[i] & 0xff });
		out.push_back({ 13 + int(i), (v.chr[i] >> 8) & 0xff });
	}
	for (size_t i = 0; i < v.nt.size() && i < 4; i++)
		out.push_back({ 21 + int(i), v.nt[i] });
	return out;
}

// The probe program for a script (assembled at F000h).
inline std::string probe_program(const probe_view &reset, const std::vector<probe_step> &script, bool report)
{
	std::string s = R"(
.org $f000
ptr = $00
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #0
	sta $2000
	sta $2001
	sta $0201
	bit $2002
	lda #$20
	sta $2006
	lda #0
	sta $2006
	sta $2007
	lda #$2c
	sta $2006
	lda #0
	sta $2006
	lda #1
	sta $2007
	lda #<$0300
	sta ptr
	lda #>$0300
	sta ptr+1
	jsr snap
)";
	for (const probe_step &st : script)
	{
		if (st.ppu)
			s += "\tbit $2002\n\tlda #" + std::to_string((st.address >> 8) & 0x3f) + "\n\tsta $2006\n\tlda #" +
			     std::to_string(st.address & 0xff) + "\n\tsta $2006\n\tlda #" + std::to_string(st.value & 0xff) +
			     "\n\tsta $2007\n";
		else
			s += "\tlda #" + std::to_string(st.value & 0xff) + "\n\tsta " + probe_hex(st.address) + "\n";
		s += "\tjsr snap\n";
	}
	// the self-check
	for (size_t k = 0; k <= script.size(); k++)
	{
		const probe_view &v = k == 0 ? reset : script[k - 1].expect;
		const auto checks = probe_checks(v);
		if (checks.empty())
			continue;
		s += "\tlda #" + std::to_string(k + 1) + "\n\tsta $0202\n";
		for (const auto &c : checks)
			s += "\tCHK " + probe_hex(PROBE_BASE + int(k) * PROBE_STRIDE + c.first) + ", " + std::to_string(c.second) + "\n";
	}
	s += "\tlda #0\n\tjmp finish\nfail:\n\tlda $0202\nfinish:\n\tsta $0200\n";
	if (report)
		s += "\tsta $6000\n\tlda #$de\n\tsta $6001\n\tlda #$b0\n\tsta $6002\n\tlda #$61\n\tsta $6003\n";
	s += R"(
	lda #$5a
	sta $0201
done:
	jmp done
; reads the window 'a' of PPU space (after the read buffer) into the view
.macro PPUB hi, lo
	lda #hi
	sta $2006
	lda #lo
	sta $2006
	lda $2007
	lda $2007
	sta (ptr),y
	iny
.endmacro
snap:
	ldy #0
	lda $6000
	sta (ptr),y
	iny
	lda $8000
	sta (ptr),y
	iny
	lda $a000
	sta (ptr),y
	iny
	lda $c000
	sta (ptr),y
	iny
	lda $e000
	sta (ptr),y
	iny
	bit $2002
	.repeat 8, p
	PPUB (p*4), 0
	.endrepeat
	.repeat 8, p
	PPUB (p*4), 1
	.endrepeat
	.repeat 4, p
	PPUB ($20+p*4), 0
	.endrepeat
	clc
	lda ptr
	adc #32
	sta ptr
	bcc :+
	inc ptr+1
:	rts
nmi:
irq:
	rti
	.res $fffa - *, $ea
	.word nmi, reset, irq
)";
	// CHK must precede its uses in ca65
	return std::string(R"(
.macro CHK addr, v
	lda addr
	cmp #v
	beq :+
	jmp fail
:
.endmacro
)") + s;
}

// The image of a case: make_ines's banks, each CHR page's high byte at its
// offset 1; a UNIF image when the case names a board.
inline std::vector<uint8_t> probe_image(const ines_spec &spec, const char *unif, const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> image = make_ines(spec, code);
	const size_t chr = 16 + (spec.trainer ? 512 : 0) + size_t(spec.prg16) * 0x4000;
	for (int page = 0; page < spec.chr8 * 8; page++)
		image[chr + size_t(page) * 0x400 + 1] = uint8_t(page >> 8);
	return unif ? unif_image(unif, image) : image;
}

inline std::string probe_view_text(const std::vector<uint8_t> &v)
{
	char text[160];
	std::snprintf(text, sizeof(text),
	              "mid %d prg %d %d %d %d chr %d %d %d %d %d %d %d %d nt %d %d %d %d", v[0], v[1], v[2], v[3], v[4],
	              v[5] | v[13] << 8, v[6] | v[14] << 8, v[7] | v[15] << 8, v[8] | v[16] << 8, v[9] | v[17] << 8,
	              v[10] | v[18] << 8, v[11] | v[19] << 8, v[12] | v[20] << 8, v[21], v[22], v[23], v[24]);
	return text;
}

// Runs the probe on a started system until the program is done.
inline bool probe_finish(nes_run &nes)
{
	for (int i = 0; i < 200; i++)
	{
		nes.run_cycles(20000);
		if (nes.peek(0x0201) == 0x5a)
			return true;
	}
	return false;
}

// Checks every step's view against the case (with the step's view on a
// mismatch) and the program's own verdict.
inline void expect_probe_views(nes_run &nes, const probe_case &c)
{
	for (size_t k = 0; k <= c.script.size(); k++)
	{
		const probe_view &v = k == 0 ? c.reset : c.script[k - 1].expect;
		const std::vector<uint8_t> got = nes.results(offs_t(PROBE_BASE + int(k) * PROBE_STRIDE), 25);
		for (const auto &check : probe_checks(v))
			if (got[size_t(check.first)] != check.second)
			{
				ADD_FAILURE() << (k == 0 ? std::string("at reset") :
				                           "after " + std::string(c.script[k - 1].ppu ? "PPU " : "") +
				                               probe_hex(c.script[k - 1].address) + " = " +
				                               std::to_string(c.script[k - 1].value) + " (step " + std::to_string(k) + ")")
				              << ": " << probe_view_text(got);
				break;
			}
	}
	EXPECT_EQ(nes.peek(0x0200), 0) << "the program's own check";
}

// Runs a case in the process (and through nesrun where its $6000 is RAM);
// 'more' checks the machine after the script.
inline void expect_probe_case(const probe_case &c, const std::function<void(nes_run &)> &more = {})
{
	SCOPED_TRACE(c.what);
	ASSERT_LE(c.script.size() + 1, size_t(PROBE_STEPS)) << "the script is too long for the probe";
	ASSEMBLE_NES(probe_program(c.reset, c.script, c.nesrun), code);
	const std::vector<uint8_t> image = probe_image(c.spec, c.unif, code);
	const char *name = c.unif ? "cart.unf" : "cart.nes";
	nes_run nes(image, "nes", "cart", name);
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_TRUE(probe_finish(nes)) << "the probe did not finish";
	expect_probe_views(nes, c);
	if (more)
		more(nes);
#ifdef NESRUN_PATH
	if (c.nesrun)
	{
		temp_dir dir("nesprobe");
		dir.write(name, std::string(image.begin(), image.end()));
		int status = -1;
		const std::string out =
		    outside_tool_output("'" NESRUN_PATH "' '" + dir.path() + "/" + name + "' 2>&1", &status);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "nesrun: " << out;
	}
#endif
}

inline void expect_probe_cases(const std::vector<probe_case> &cases)
{
	for (const probe_case &c : cases)
		expect_probe_case(c);
}
