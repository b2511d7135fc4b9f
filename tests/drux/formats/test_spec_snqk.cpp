// Spectrum snapshots and quickloads: a generator writes every 48K format
// from known registers and RAM, and the loaded machine has them (read back
// through the CPU's state table); refusals, truncated files, and the CPU's
// own HALT state and interrupt line after a load.
#include "specmachine.h"
#include "zilogtest.h"

#include "drux/devices/druxram.h"
#include "drux/formats/spec_snqk.h"
#include "drux/video/spectrum.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace spectest;

namespace {

// Builds snapshot and quickload files byte by byte from one set of register values and a RAM
// pattern, loads them into an emulated machine and compares what the machine then holds. A make_
// function lays out a format, load() writes the bytes to disk and runs the loader, and
// expect_registers and expect_ram check the outcome. The 16-bit defaults here all differ, so two
// registers swapped by a generator or a loader show up. The later tests reuse the same generators,
// then damage, cut or extend the files to reach refusals, short files, 128K banks and the TS2068.
struct z80_regs
{
	uint16_t af = 0x12c5, bc = 0x2345, de = 0x3456, hl = 0x4567;
	uint16_t af2 = 0x5678, bc2 = 0x6789, de2 = 0x789a, hl2 = 0x89ab;
	uint16_t ix = 0x9abc, iy = 0xabcd, sp = 0xf000, pc = 0x6000;
	uint8_t  i = 0x3f, r = 0x9b, im = 1, iff1 = 1, iff2 = 1, border = 5;
};

typedef std::vector<uint8_t> bytes;

// RAM 0x4000-0xFFFF: a pattern, BORDCR holding the border.
bytes ram_image(const z80_regs &r)
{
	bytes ram(0xc000);
	// 7 x 256 is 0 in a byte, so without the i >> 8 term each 256-byte page would be the same and
	// a block loaded some pages off would go unnoticed. Neighbouring bytes differ, so the pattern
	// itself holds no runs.
	for (size_t i = 0; i < ram.size(); i++)
		ram[i] = uint8_t(i * 7 + (i >> 8) + 3);
	// Border 5 becomes 0x28, in bits 3 to 5. The ZX, SEM and PRG generators write no border byte
	// of their own, so for those files this is the one place the expected border can come from.
	ram[0x5c48 - 0x4000] = uint8_t(r.border << 3);
	// The next byte is 4 x 7 + 3 = 0x1f, so the run is exactly four long: make_snx depends on that
	// for its fill block, while z80_compress, which wants five, leaves it as it is.
	for (int i = 0; i < 4; i++)
		ram[size_t(i)] = 0xaa;   // a run for the formats that compress
	return ram;
}

void put16(bytes &b, size_t at, uint16_t v)
{
	b[at] = uint8_t(v);
	b[at + 1] = uint8_t(v >> 8);
}
// High byte first, for the ZX and FRZ register fields and one field of the SNX header; the other
// words in these formats go through put16.
void put16be(bytes &b, size_t at, uint16_t v)
{
	b[at] = uint8_t(v >> 8);
	b[at + 1] = uint8_t(v);
}
// Copies over bytes that are already there and does not grow b, so b must hold at least at +
// ram.size() bytes before the call.
void put_ram(bytes &b, size_t at, const bytes &ram) { std::copy(ram.begin(), ram.end(), b.begin() + ptrdiff_t(at)); }
// A return address pushed below SP in the RAM image.
void push(bytes &ram, uint16_t sp, uint16_t value)
{
	// The sp given here is the lowered one: callers pass r.sp - 2, so with SP 0xF000 the low byte
	// goes to address 0xEFFE, index 0xAFFE. An sp below 0x4000 would index outside the image.
	ram[sp - 0x4000] = uint8_t(value);
	ram[sp + 1 - 0x4000] = uint8_t(value >> 8);
}

/* ----- the generators ----- */

bytes make_sna(const z80_regs &r, const bytes &ram_in)
{
	// The format has no PC field, so PC goes on the stack in a copy of the RAM; the caller's image
	// stays as it was, and expect_ram is told to skip the two bytes that differ.
	bytes ram = ram_in;
	push(ram, uint16_t(r.sp - 2), r.pc);
	// 27 bytes of header and 49,152 of RAM make 49,179.
	bytes f(49179);
	f[0] = r.i;
	put16(f, 1, r.hl2); put16(f, 3, r.de2); put16(f, 5, r.bc2); put16(f, 7, r.af2);
	put16(f, 9, r.hl); put16(f, 11, r.de); put16(f, 13, r.bc); put16(f, 15, r.iy); put16(f, 17, r.ix);
	// IFF1 goes in bit 0 and IFF2 in bit 2, so both set gives 5.
	f[19] = uint8_t(r.iff1 | (r.iff2 << 2));
	f[20] = r.r;
	put16(f, 21, r.af);
	// The stored SP points at the pushed PC, 0xEFFE for SP 0xF000. Popping PC brings SP back to
	// r.sp, which is the value expect_registers asks for.
	put16(f, 23, uint16_t(r.sp - 2));
	f[25] = r.im;
	f[26] = r.border;
	put_ram(f, 27, ram);
	return f;
}

// The format's run-length code: runs of five or more, and any two EDs, as ED ED n v.
bytes z80_compress(const bytes &data)
{
	bytes out;
	for (size_t i = 0; i < data.size();)
	{
		// The count has to fit one byte, hence the limit of 255: 300 zeros come out as ED ED FF 00
		// and then ED ED 2D 00 for the remaining 45.
		size_t run = 1;
		while (i + run < data.size() && data[i + run] == data[i] && run < 255)
			run++;
		if (run >= 5 || (data[i] == 0xed && run >= 2))
		{
			out.insert(out.end(), { 0xed, 0xed, uint8_t(run), data[i] });
			i += run;
		}
		else if (data[i] == 0xed)
		{
			// a single ED: the byte after it is never the start of a run
			out.push_back(0xed);
			// Taking the next byte along unexamined keeps ED from standing directly before a run's
			// own ED ED. ED followed by six zeros becomes ED 00 and then ED ED 05 00. The test on
			// the size covers an ED that is the last byte of the data.
			if (i + 1 < data.size())
				out.push_back(data[i + 1]);
			// This can step one past the end after a final ED; the loop condition i < data.size()
			// still stops it.
			i += 2;
		}
		else
			out.push_back(data[i++]);
	}
	return out;
}

// Fills bytes 0 to 29, the part shared by all versions, so f must already be at least 30 bytes
// long. Versions 2 and 3 then overwrite the PC field.
void z80_header(bytes &f, const z80_regs &r, bool compressed)
{
	// AF and AF' are stored high byte first, unlike the other pairs, so put16 would swap A with F
	// here.
	f[0] = uint8_t(r.af >> 8); f[1] = uint8_t(r.af);
	put16(f, 2, r.bc); put16(f, 4, r.hl); put16(f, 6, r.pc); put16(f, 8, r.sp);
	f[10] = r.i;
	f[11] = r.r & 0x7f;
	// Bit 7 of R travels apart from the other seven. With R 0x9b and border 5, byte 11 is 0x1b and
	// byte 12 is 1 + 0x0a = 0x0b, or 0x2b when the body is compressed.
	f[12] = uint8_t((r.r >> 7) | (r.border << 1) | (compressed ? 0x20 : 0));
	put16(f, 13, r.de); put16(f, 15, r.bc2); put16(f, 17, r.de2); put16(f, 19, r.hl2);
	f[21] = uint8_t(r.af2 >> 8); f[22] = uint8_t(r.af2);
	put16(f, 23, r.iy); put16(f, 25, r.ix);
	f[27] = r.iff1; f[28] = r.iff2; f[29] = r.im;
}

bytes make_z80_v1(const z80_regs &r, const bytes &ram, bool compressed)
{
	bytes f(30);
	z80_header(f, r, compressed);
	const bytes body = compressed ? z80_compress(ram) : ram;
	f.insert(f.end(), body.begin(), body.end());
	// The end marker belongs to the compressed form alone. z80_compress writes no run shorter than
	// two, so a count of 0 cannot be taken for a run.
	if (compressed)
		f.insert(f.end(), { 0x00, 0xed, 0xed, 0x00 });
	return f;
}

// A memory block of a version 2/3 file: length (0xFFFF: stored), page, data.
void z80_block(bytes &f, int page, const bytes &data, bool compressed)
{
	const bytes body = compressed ? z80_compress(data) : data;
	const size_t at = f.size();
	f.resize(at + 3);
	// The length is known only after compression, so the three header bytes are reserved first and
	// filled by position. A 0x4000-byte page cannot grow to more than twice its size, which keeps
	// a real length clear of the 0xFFFF that means stored.
	put16(f, at, compressed ? uint16_t(body.size()) : 0xffff);
	f[at + 2] = uint8_t(page);
	f.insert(f.end(), body.begin(), body.end());
}

// Version 2 (23-byte extension) or 3 (54); pages 8, 4, 5 hold 0x4000, 0x8000, 0xC000.
bytes make_z80_v23(const z80_regs &r, const bytes &ram, int extension, int mode, bool compressed)
{
	// 30 bytes of common header, two for the extension's length, then the extension itself: 55
	// bytes for version 2 and 86 for version 3.
	bytes f(size_t(32 + extension));
	// The compressed flag stays clear whatever the argument says, because in these versions each
	// block tells by its length whether it is compressed.
	z80_header(f, r, false);
	// A PC of zero in the old field marks the file as version 2 or 3; the true PC follows at
	// offset 32. Leave a nonzero value here and the file reads as version 1.
	put16(f, 6, 0);
	put16(f, 30, uint16_t(extension));
	put16(f, 32, r.pc);
	f[34] = uint8_t(mode);
	// The pages are not written in address order, since 0x4000 comes last, so a loader has to
	// place them by page number and not by their position in the file. The offsets count from
	// 0x4000.
	const struct { int page; size_t offset; } pages[] = { { 4, 0x4000 }, { 5, 0x8000 }, { 8, 0x0000 } };
	for (const auto &p : pages)
		z80_block(f, p.page, bytes(ram.begin() + ptrdiff_t(p.offset), ram.begin() + ptrdiff_t(p.offset + 0x4000)),
		          compressed);
	return f;
}

bytes make_snx(const z80_regs &r, const bytes &ram_in)
{
	// As in make_sna, PC is pushed in a copy of the RAM and the header's SP points at it.
	bytes ram = ram_in;
	push(ram, uint16_t(r.sp - 2), r.pc);
	bytes f(43);
	f[0] = 'X'; f[1] = 'S'; f[2] = 'N'; f[3] = 'A';
	put16be(f, 4, 0x0025);
	f[6] = r.i;
	put16(f, 7, r.hl2); put16(f, 9, r.de2); put16(f, 11, r.bc2); put16(f, 13, r.af2);
	put16(f, 15, r.hl); put16(f, 17, r.de); put16(f, 19, r.bc); put16(f, 21, r.iy); put16(f, 23, r.ix);
	f[25] = uint8_t(r.iff1 | (r.iff2 << 2));
	f[26] = r.r;
	put16(f, 27, r.af);
	put16(f, 29, uint16_t(r.sp - 2));
	f[31] = r.im;
	f[32] = r.border;
	// One stored value stands for four bytes of RAM, so this is right only while ram_image starts
	// with four equal bytes.
	f.insert(f.end(), { 0xf3, ram[0] });                   // 4 fillers
	f.insert(f.end(), { 0xe1, ram[4], ram[5] });           // 2 bytes as they are
	// 4 + 2 + 49,146 bytes fill the 48K exactly. 49,146 is 0xBFFA, so the block starts BF FA 00.
	const size_t rest = ram.size() - 6;                    // one long block
	f.insert(f.end(), { uint8_t(rest >> 8), uint8_t(rest), 0x00 });
	f.insert(f.end(), ram.begin() + 6, ram.end());
	return f;
}

// RAM comes first and the registers follow from 0xc000 on, 31 bytes of them. IFF1 is stored but
// IFF2 is not, so a case using this generator needs both flags equal, as they are in the tests'
// register sets.
bytes make_snp(const z80_regs &r, const bytes &ram)
{
	bytes f(49183);
	put_ram(f, 0, ram);
	put16(f, 0xc000, r.af); f[0xc002] = r.border;
	put16(f, 0xc004, r.bc); put16(f, 0xc006, r.de); put16(f, 0xc008, r.hl);
	put16(f, 0xc00a, r.pc); put16(f, 0xc00c, r.sp); put16(f, 0xc00e, r.ix); put16(f, 0xc010, r.iy);
	f[0xc013] = r.iff1; f[0xc014] = r.im; f[0xc015] = r.r; f[0xc016] = r.i;
	put16(f, 0xc017, r.af2); put16(f, 0xc019, r.bc2); put16(f, 0xc01b, r.de2); put16(f, 0xc01d, r.hl2);
	return f;
}

// RAM starts at 132 and ends at 0xc083; the registers sit behind it, high byte first. AF and AF'
// are split into single bytes at separate offsets.
bytes make_zx(const z80_regs &r, const bytes &ram)
{
	bytes f(49486);
	put_ram(f, 132, ram);
	f[0xc112] = r.iff1;
	put16be(f, 0xc11a, r.bc); put16be(f, 0xc11c, r.bc2); put16be(f, 0xc11e, r.de); put16be(f, 0xc120, r.de2);
	put16be(f, 0xc122, r.hl); put16be(f, 0xc124, r.hl2); put16be(f, 0xc126, r.ix); put16be(f, 0xc128, r.iy);
	f[0xc12a] = r.i; f[0xc12b] = r.r;
	f[0xc12f] = uint8_t(r.af2 >> 8); f[0xc133] = uint8_t(r.af2);
	f[0xc131] = uint8_t(r.af >> 8); f[0xc135] = uint8_t(r.af);
	put16be(f, 0xc138, r.pc); put16be(f, 0xc13c, r.sp);
	// The format's code for IM 1 is 0 and for IM 2 is 1; another mode is written as 0xffff. The
	// log test overwrites this word with 2 to get a code the loader does not know.
	put16be(f, 0xc142, r.im == 1 ? 0 : r.im == 2 ? 1 : 0xffff);
	return f;
}

// A 28-byte header, 16,384 bytes left zero, then RAM at 28 + 16,384 = 16,412, which gives the size
// of 65,564. PC and SP have fields of their own, so no stack byte differs from the image.
bytes make_sit(const z80_regs &r, const bytes &ram)
{
	bytes f(65564);
	put16(f, 0, r.bc); put16(f, 2, r.de); put16(f, 4, r.hl); put16(f, 6, r.af);
	put16(f, 8, r.ix); put16(f, 10, r.iy); put16(f, 12, r.sp); put16(f, 14, r.pc);
	f[16] = r.r; f[17] = r.i;
	put16(f, 18, r.bc2); put16(f, 20, r.de2); put16(f, 22, r.hl2); put16(f, 24, r.af2);
	f[26] = r.im; f[27] = r.border;
	put_ram(f, 16412, ram);
	return f;
}

// Six bytes of signature push RAM to offset 6, and the registers start right behind it at 6 +
// 0xc000 = 0xc006. I, R, the flip-flops and IM take one byte of a two-byte slot each.
bytes make_sem(const z80_regs &r, const bytes &ram)
{
	bytes f(49192);
	const uint8_t signature[] = { 0x05, 'S', 'P', 'E', 'C', '1' };
	std::copy(std::begin(signature), std::end(signature), f.begin());
	put_ram(f, 6, ram);
	put16(f, 0xc006, r.af); put16(f, 0xc008, r.bc); put16(f, 0xc00a, r.de); put16(f, 0xc00c, r.hl);
	put16(f, 0xc00e, r.af2); put16(f, 0xc010, r.bc2); put16(f, 0xc012, r.de2); put16(f, 0xc014, r.hl2);
	put16(f, 0xc016, r.pc); put16(f, 0xc018, r.sp); put16(f, 0xc01a, r.ix); put16(f, 0xc01c, r.iy);
	f[0xc01e] = r.i; f[0xc020] = r.r; f[0xc022] = r.iff1; f[0xc024] = r.iff2; f[0xc026] = r.im;
	return f;
}

bytes make_prg(const z80_regs &r, const bytes &ram_in)
{
	bytes ram = ram_in;
	// Six bytes are left on the stack, upwards from SP - 6: the interrupt flag, R, F, A and PC.
	// With SP 0xF000 they occupy 0xEFFA to 0xEFFF, the range the PRG case has expect_ram skip.
	const uint16_t s = uint16_t(r.sp - 6);
	ram[s - 0x4000] = uint8_t(r.iff1 << 2);
	ram[s + 1 - 0x4000] = r.r;
	ram[s + 2 - 0x4000] = uint8_t(r.af);
	ram[s + 3 - 0x4000] = uint8_t(r.af >> 8);
	push(ram, uint16_t(s + 4), r.pc);
	bytes f(49408);
	f[0] = 5;
	put16(f, 220, r.iy); put16(f, 222, r.ix); put16(f, 224, r.de2); put16(f, 226, r.bc2); put16(f, 228, r.hl2);
	put16(f, 230, r.af2); put16(f, 232, r.de); put16(f, 234, r.bc); put16(f, 236, r.hl);
	f[239] = r.i;
	// The header holds the lowered pointer. SP is back at r.sp once the six bytes are taken off.
	put16(f, 240, s);
	put_ram(f, 256, ram);
	return f;
}

// The main pairs keep their halves four bytes apart and the alternate ones side by side, in both
// cases with the high byte first; PC, SP, IX and IY are ordinary low-first words. RAM sits at 256
// + 16,384 = 16,640, with a zero gap before it.
bytes make_ach(const z80_regs &r, const bytes &ram)
{
	bytes f(65792);
	// clang-format off
	const struct { size_t high, low; uint16_t value; } pairs[] = {
		{ 0, 4, r.af }, { 8, 12, r.bc }, { 16, 20, r.de }, { 24, 28, r.hl },
		{ 236, 237, r.af2 }, { 240, 241, r.bc2 }, { 244, 245, r.de2 }, { 246, 247, r.hl2 },
	};
	// clang-format on
	for (const auto &p : pairs)
	{
		f[p.high] = uint8_t(p.value >> 8);
		f[p.low] = uint8_t(p.value);
	}
	put16(f, 32, r.pc); put16(f, 40, r.sp);
	f[148] = r.r; f[156] = r.border; f[164] = r.im; f[190] = r.i; f[191] = r.iff1;
	put16(f, 248, r.ix); put16(f, 252, r.iy);
	put_ram(f, 16640, ram);
	return f;
}

bytes make_sp(const z80_regs &r, const bytes &ram, bool long_layout)
{
	// The long layout puts six bytes in front, the letters SP, the length 0xc000 and the start
	// 0x4000, and moves each later field up by six. The short one has no signature and starts with
	// BC.
	const size_t base = long_layout ? 6 : 0;
	bytes f(base + 32);
	if (long_layout)
	{
		f[0] = 'S'; f[1] = 'P';
		put16(f, 2, 0xc000);
		put16(f, 4, 0x4000);
	}
	put16(f, base + 0, r.bc); put16(f, base + 2, r.de); put16(f, base + 4, r.hl); put16(f, base + 6, r.af);
	put16(f, base + 8, r.ix); put16(f, base + 10, r.iy);
	put16(f, base + 12, r.bc2); put16(f, base + 14, r.de2); put16(f, base + 16, r.hl2); put16(f, base + 18, r.af2);
	f[base + 20] = r.r; f[base + 21] = r.i;
	put16(f, base + 22, r.sp); put16(f, base + 24, r.pc);
	f[base + 28] = r.border;
	// Bit 0 is IFF1, bit 1 IM 2, bit 2 IFF2 and bit 3 IM 0; IM 1 is neither mode bit set. The
	// default registers give 0x25, the IM 2 set with interrupts off 0x22.
	put16(f, base + 30, uint16_t(r.iff1 | (r.im == 2 ? 2 : 0) | (r.im == 0 ? 8 : 0) | (r.iff2 << 2) | 0x20));
	f.insert(f.end(), ram.begin(), ram.end());
	// 32 + 49,152 is already 49,184, so with a full RAM image this changes nothing; with another
	// image it holds the file at the size of the short layout.
	if (!long_layout)
		f.resize(49184);
	return f;
}

/* ----- loading ----- */

// Mounts the file and runs the snapshot device's load routine on it, with
// the CPU stopped so that its registers are those the file gave.
int load(spectrum_machine &m, const char *device, const std::string &ext, const bytes &file)
{
	const std::string name = "snap." + ext;
	write_bytes(m.path(name), file);
	running_device *image = machine_find_device(m, device);
	EXPECT_EQ(image_load_existing(image, m.path(name).c_str()), 0);
	// Any device name other than "snapshot" goes to the quickload routine. Both get the extension,
	// which decides the format, and return 0 for a file taken and 1 for one refused.
	const int result = std::string(device) == "snapshot"
	                       ? spectrum_snapshot_load(image, ext.c_str(), int(file.size()))
	                       : spectrum_quickload_load(image, ext.c_str(), int(file.size()));
	// Unmounting here lets a test call load() again on the same machine, as the log and quickload
	// tests do.
	image_unload(image);
	return result;
}

// Reads everything back through the CPU's state table with EXPECT, so one run lists all the
// registers that are wrong. The border is checked twice, in the port's low three bits and in the
// colour the video side holds, since a loader could set one and forget the other.
void expect_registers(const spectrum_machine &m, const z80_regs &r, const std::string &what)
{
	// clang-format off
	const struct { int index; uint32_t value; const char *name; } cases[] = {
		{ Z80_AF, r.af, "AF" }, { Z80_BC, r.bc, "BC" }, { Z80_DE, r.de, "DE" }, { Z80_HL, r.hl, "HL" },
		{ Z80_AF2, r.af2, "AF'" }, { Z80_BC2, r.bc2, "BC'" }, { Z80_DE2, r.de2, "DE'" }, { Z80_HL2, r.hl2, "HL'" },
		{ Z80_IX, r.ix, "IX" }, { Z80_IY, r.iy, "IY" }, { Z80_SP, r.sp, "SP" }, { Z80_PC, r.pc, "PC" },
		{ Z80_I, r.i, "I" }, { Z80_IM, r.im, "IM" }, { Z80_IFF1, r.iff1, "IFF1" }, { Z80_IFF2, r.iff2, "IFF2" },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(m.reg(c.index), c.value) << what << " " << c.name;
	EXPECT_EQ(m.reg(Z80_R), r.r) << what << " R";
	EXPECT_EQ(m.state()->port_fe_data & 7, r.border) << what << " border";
	EXPECT_EQ(spectrum_border_get_color(), r.border) << what << " border colour";
}

// Compares what the CPU sees from 0x4000 up with the image, leaving out addresses from skip_from
// up to but not including skip_to. The default of 0 and 0 skips nothing.
void expect_ram(const spectrum_machine &m, const bytes &ram, const std::string &what, uint16_t skip_from = 0,
                uint16_t skip_to = 0)
{
	size_t wrong = 0, first = 0;
	for (size_t i = 0; i < ram.size(); i++)
	{
		const uint16_t address = uint16_t(0x4000 + i);
		if (address >= skip_from && address < skip_to)
			continue;
		// The count goes up only on a mismatch, and the address is kept only while the count was
		// still 0. RAM loaded one byte off thus gives a single failure with its first address, not
		// thousands.
		if (m.peek(address) != ram[i] && wrong++ == 0)
			first = address;
	}
	EXPECT_EQ(wrong, 0u) << what << ": first at " << std::hex << first;
}

TEST(SpectrumSnapshots, EveryFormatRestoresRegistersAndRam)
{
	z80_regs r;
	const bytes ram = ram_image(r);
	// A second register set with another IM, I, border and cleared flip-flops, so that a loader
	// which simply assumes the usual values fails. It needs its own RAM image because the border
	// is stored in there too.
	z80_regs im2 = r;
	im2.im = 2;
	im2.i = 0x80;
	im2.iff1 = im2.iff2 = 0;
	im2.border = 2;
	const bytes ram2 = ram_image(im2);
	z80_regs prg = r;   // the PRG header has no IM: I 0x3F gives 1

	const struct
	{
		const char *what, *ext;
		z80_regs    regs;
		bytes       file;
		bytes       ram;
		uint16_t    skip_from, skip_to;   // stack bytes the format keeps out of RAM
	} cases[] = {
		{ "SNA", "sna", r, make_sna(r, ram), ram, uint16_t(r.sp - 2), r.sp },
		{ "SNA in IM 2", "sna", im2, make_sna(im2, ram2), ram2, uint16_t(r.sp - 2), r.sp },
		{ "Z80 v1", "z80", r, make_z80_v1(r, ram, false), ram, 0, 0 },
		{ "Z80 v1 compressed", "z80", im2, make_z80_v1(im2, ram2, true), ram2, 0, 0 },
		{ "Z80 v2", "z80", r, make_z80_v23(r, ram, 23, 0, true), ram, 0, 0 },
		{ "Z80 v3 uncompressed", "z80", r, make_z80_v23(r, ram, 54, 1, false), ram, 0, 0 },
		{ "Z80 v3 mode 3 is 48K", "z80", im2, make_z80_v23(im2, ram2, 54, 3, true), ram2, 0, 0 },
		{ "SNX", "snx", r, make_snx(r, ram), ram, uint16_t(r.sp - 2), r.sp },
		{ "SNP", "snp", r, make_snp(r, ram), ram, 0, 0 },
		{ "ZX", "zx", r, make_zx(r, ram), ram, 0, 0 },
		{ "ZX in IM 2", "zx", im2, make_zx(im2, ram2), ram2, 0, 0 },
		{ "SIT", "sit", r, make_sit(r, ram), ram, 0, 0 },
		{ "SEM", "SEM", r, make_sem(r, ram), ram, 0, 0 },
		{ "PRG", "prg", prg, make_prg(prg, ram), ram, uint16_t(r.sp - 6), r.sp },
		{ "ACH", "ach", r, make_ach(r, ram), ram, 0, 0 },
		{ "SP", "sp", r, make_sp(r, ram, true), ram, 0, 0 },
		{ "SP short layout", "sp", im2, make_sp(im2, ram2, false), ram2, 0, 0 },
	};
	for (const auto &c : cases)
	{
		// A new machine for each case: registers left by the format before would otherwise hide a
		// field that the loader skips.
		spectrum_machine m("tk90x", false);
		ASSERT_EQ(load(m, "snapshot", c.ext, c.file), 0) << c.what << "\n" << m.log();
		expect_registers(m, c.regs, c.what);
		expect_ram(m, c.ram, c.what, c.skip_from, c.skip_to);
		if (std::string(c.ext) != "z80")
		{
			EXPECT_NE(m.log().find("Snapshot loaded.\nExecution resuming at "), std::string::npos) << c.what;
		}
		EXPECT_NE(m.log().find("Loading register AF\n"), std::string::npos) << c.what;
	}
}

TEST(SpectrumSnapshots, LogLinesOfTheCommonSteps)
{
	z80_regs r;
	spectrum_machine m("tk90x", false);
	bytes sna = make_sna(r, ram_image(r));
	// Popping two bytes from 0x3FFE leaves SP at 0x4000, the value looked for in the log and in
	// the register.
	put16(sna, 23, 0x3ffe);   // the stack in ROM: said, and popped all the same
	ASSERT_EQ(load(m, "snapshot", "sna", sna), 0);
	EXPECT_NE(m.log().find("Corrupted SP out of range:3FFE"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("Fixing SP:4000\n"), std::string::npos);
	EXPECT_NE(m.log().find("Border color:05\n"), std::string::npos);
	EXPECT_EQ(m.reg(Z80_SP), 0x4000u);

	m.clear_log();
	bytes zx = make_zx(r, ram_image(r));
	put16be(zx, 0xc142, 2);   // no such IM code: IM stays
	// The SNA load before this set IM 1, and the register set says 1 as well. Putting 2 in first
	// shows that an unknown code leaves the mode alone.
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_IM, 2);
	ASSERT_EQ(load(m, "snapshot", "zx", zx), 0);
	EXPECT_NE(m.log().find("Invalid IM:0002\n"), std::string::npos);
	EXPECT_EQ(m.reg(Z80_IM), 2u);

	m.clear_log();
	bytes sp = make_sp(r, ram_image(r), true);
	ASSERT_EQ(load(m, "snapshot", "sp", sp), 0);
	EXPECT_NE(m.log().find("FLASH state: PAPER on INK\n"), std::string::npos);
	EXPECT_EQ(m.state()->flash_invert, 1);
}

TEST(SpectrumSnapshots, RefusedFilesLeaveTheMachineAlone)
{
	z80_regs r;
	bytes z80_v2_bad = make_z80_v23(r, ram_image(r), 23, 0, true);
	// The extension length is now 30, neither 23 nor 54, while the file's size is unchanged, so it
	// is the field that gets the file refused.
	put16(z80_v2_bad, 30, 30);
	bytes z80_mode2 = make_z80_v23(r, ram_image(r), 23, 2, true);
	bytes z80_128k = make_z80_v23(r, ram_image(r), 23, 4, true);
	// Mode 5 is refused in version 2 but is a 128K mode in version 3, which the +3 case of the
	// 128K test loads.
	bytes z80_v2_mode5 = make_z80_v23(r, ram_image(r), 23, 5, true);
	bytes sp_short(100, 0);
	// Several sizes miss by a single byte: 29 for a 30-byte header, 6,913 for a screen and 49,162
	// for RAW. 131,103 and 131,114 are proper 128K sizes, refused because this machine has 48K.
	const struct
	{
		const char *device, *ext;
		bytes       file;
		const char *message;
	} cases[] = {
		{ "snapshot", "sna", bytes(1000), "Invalid .SNA file size.\n" },
		{ "snapshot", "sna", bytes(131103), "Can't load 128K .SNA file into 48K machine\n" },
		{ "snapshot", "sp", sp_short, "Invalid .SP file size.\n" },
		{ "snapshot", "ach", bytes(100), "Invalid .ACH file size.\n" },
		{ "snapshot", "prg", bytes(100), "Invalid .PRG file size.\n" },
		{ "snapshot", "plusd", bytes(49179), "Invalid .PLUSD file size.\n" },
		{ "snapshot", "sem", bytes(100), "Invalid .SEM file size.\n" },
		{ "snapshot", "sit", bytes(100), "Invalid .SIT file size.\n" },
		{ "snapshot", "zx", bytes(100), "Invalid .ZX file size.\n" },
		{ "snapshot", "snp", bytes(100), "Invalid .SNP file size.\n" },
		{ "snapshot", "snx", bytes(100), "Invalid .SNX file size.\n" },
		{ "snapshot", "frz", bytes(100), "Invalid .FRZ file size.\n" },
		{ "snapshot", "frz", bytes(131114), "Can't load 128K .FRZ file into 48K machine\n" },
		{ "snapshot", "z80", bytes(29), "Invalid .Z80 file\n" },
		{ "snapshot", "z80", z80_v2_bad, "Invalid .Z80 file\n" },
		{ "snapshot", "z80", z80_mode2, "Hardware not supported - .Z80 file\n" },
		{ "snapshot", "z80", z80_v2_mode5, "Invalid .Z80 file\n" },
		{ "snapshot", "z80", z80_128k, "128K .Z80 file\nNot a 48K .Z80 file\n" },
		{ "quickload", "scr", bytes(6913), "Invalid .SCR file size.\n" },
		{ "quickload", "raw", bytes(49162), "Invalid .RAW file size.\n" },
	};
	for (const auto &c : cases)
	{
		spectrum_machine m("tk90x", false);
		// These two marks go in before the load. A loader that began to write registers or RAM
		// before checking the file would change HL or the byte at 0x8000.
		cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_HL, 0x1111);
		memory_write_byte_8le(m.program(), 0x8000, 0x77);
		EXPECT_EQ(load(m, c.device, c.ext, c.file), 1) << c.message;
		EXPECT_NE(m.log().find(c.message), std::string::npos) << c.message << "\n" << m.log();
		EXPECT_EQ(m.reg(Z80_HL), 0x1111u) << c.message;
		EXPECT_EQ(m.peek(0x8000), 0x77) << c.message;
	}
}

// Accepted by a signature byte alone, or cut off inside a block: what is
// there loads and nothing past the end is read (the sanitizers watch the
// file's exact-size buffer).
TEST(SpectrumSnapshots, ShortFilesReadNothingPastTheirEnd)
{
	z80_regs r;
	const bytes ram = ram_image(r);
	bytes z80_cut = make_z80_v23(r, ram, 54, 0, true);
	// Header, extension and block header are whole, but just 100 bytes of the first page's data
	// are left.
	z80_cut.resize(32 + 54 + 3 + 100);
	bytes z80_run_cut = make_z80_v1(r, bytes(0xc000, 0x42), true);
	// The body starts with ED ED FF 42 for a run of 0x42, and the 32 bytes kept end after the two
	// EDs, so count and value are both absent.
	z80_run_cut.resize(32);   // inside the ED ED n v of the first run
	bytes snx_cut = make_snx(r, ram);
	// The header takes 43 bytes, the fill block 2, the two-byte block 3 and the long block's
	// header 3, in all 51. Nine data bytes of the long block remain.
	snx_cut.resize(60);
	// The header-only case is 30 bytes of 0x01, so its PC is 0x0101. Being nonzero, it keeps the
	// file a version 1 one with an empty body.
	const struct
	{
		const char *what, *ext;
		bytes       file;
	// clang-format off
	} cases[] = {
		{ "SP by its S", "sp", bytes{ 'S', 0x00, 0x10 } },
		{ "SNX by its A", "snx", bytes{ 0, 0, 0, 'A' } },
		{ "SNX with its long block cut", "snx", snx_cut },
		{ "SEM by its 0x05", "sem", bytes{ 0x05 } },
		{ "Z80 v3 page block cut", "z80", z80_cut },
		{ "Z80 v1 run cut", "z80", z80_run_cut },
		{ "Z80 v1 header only", "z80", bytes(30, 0x01) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		spectrum_machine m("tk90x", false);
		EXPECT_EQ(load(m, "snapshot", c.ext, c.file), 0) << c.what;
	}
	spectrum_machine m("tk90x", false);
	ASSERT_EQ(load(m, "snapshot", "snx", snx_cut), 0);
	EXPECT_EQ(m.peek(0x4000), 0xaa) << "the blocks before the cut";
	EXPECT_EQ(m.peek(0x4004), ram[4]);
}

TEST(SpectrumSnapshots, DecompressorRunsAndEndMarker)
{
	spectrum_machine m("tk90x", false);
	// A known filler shows where the output stops: bytes the decompressor does not write stay
	// 0x99.
	for (uint16_t a = 0x8000; a < 0x8010; a++)
		memory_write_byte_8le(m.program(), a, 0x99);
	// 01 and the lone ED 05 are copied, ED ED 03 7E gives three 7E, and ED ED 00 ends the data
	// with 55 unread. Six bytes come out although there is room for 16.
	const bytes data = { 0x01, 0xed, 0x05, 0xed, 0xed, 0x03, 0x7e, 0xed, 0xed, 0x00, 0x00, 0x55 };
	spectrum_z80_decompress(m, data.data(), data.size(), 0x8000, 16);
	const bytes expected = { 0x01, 0xed, 0x05, 0x7e, 0x7e, 0x7e, 0x99, 0x99 };
	for (size_t i = 0; i < expected.size(); i++)
		EXPECT_EQ(m.peek(uint16_t(0x8000 + i)), expected[i]) << i;
}

TEST(SpectrumQuickloads, ScreenAndCode)
{
	spectrum_machine m("tk90x", false);
	// Set beforehand because a screen of 6,144 bytes ends at 0x57FF, just below the attributes,
	// and must not touch them. The 6,912-byte one further down adds 768 attribute bytes and does.
	memory_write_byte_8le(m.program(), 0x5800, 0x38);
	ASSERT_EQ(load(m, "quickload", "scr", bytes(6144, 0xff)), 0);
	EXPECT_EQ(m.peek(0x4000), 0xff);
	EXPECT_EQ(m.peek(0x5800), 0x38) << "a mono screen leaves the attributes";
	EXPECT_EQ(std::string(ui_popup_text()), "Quickload type: SCREEN$ (Mono)   Length: 6144 bytes\n"
	                                        "Start: 0x4000   End: 0x57FF   Exec: N/A");
	ASSERT_EQ(load(m, "quickload", "SCR", bytes(6912, 0x47)), 0);
	EXPECT_EQ(m.peek(0x5800), 0x47);

	// A nine-byte header and 48K of space. The length at offset 1 and the start at offset 3 decide
	// what is loaded, here four bytes to 0x9000, whatever the size of the file.
	bytes raw(49161);
	put16(raw, 1, 4);
	put16(raw, 3, 0x9000);
	raw[9] = 1; raw[10] = 2; raw[11] = 3; raw[12] = 4;
	ASSERT_EQ(load(m, "quickload", "raw", raw), 0);
	EXPECT_EQ(m.peek(0x9000), 1);
	EXPECT_EQ(m.peek(0x9003), 4);
	EXPECT_NE(m.log().find("Loading 0004 bytes of RAM at 9000\n"), std::string::npos) << m.log();
}

// A snapshot taken in HALT continues: the CPU's own halt state goes too.
// The interrupt a snapshot leaves pending is taken once, then no more
// until the next frame.
TEST(SpectrumSnapshots, HaltStateClearedAndInterruptHeldUntilTaken)
{
	zilogtest::assembled isr;
	// The routine goes to 0x38, where IM 1 interrupts arrive, and counts them at 0x9000. If it
	// cannot be assembled the test ends here without checking anything further.
	if (!zilogtest::assemble("push af\n"
	                         "ld a,(0x9000)\n"
	                         "inc a\n"
	                         "ld (0x9000),a\n"
	                         "pop af\n"
	                         "ei\n"
	                         "ret\n",
	                         0x38, isr))
		return;
	z80_regs r;
	r.iff1 = r.iff2 = 0;   // the frame interrupt was pending
	r.im = 1;
	bytes ram = ram_image(r);
	// EI takes effect after the instruction that follows it, so the NOP gives a held interrupt its
	// moment and the return address is the JR at PC + 2, where the last check finds the CPU.
	const uint8_t program[] = { 0xfb, 0x00, 0x18, 0xfe };   // ei; nop; jr $
	std::copy(std::begin(program), std::end(program), ram.begin() + (r.pc - 0x4000));
	// The RAM pattern would put 0x53 here; the counter has to start at 0.
	ram[0x9000 - 0x4000] = 0;

	spectrum_machine m("tk90x", false);
	// Written straight into the ROM region, since the routine has to stand at a ROM address.
	std::copy(isr.bytes.begin(), isr.bytes.end(), memory_region_base(m, "maincpu") + 0x38);
	m.run_frames(1);
	// A quarter of a frame in, the load is well away from a frame interrupt. With the half frame
	// run after it the total is three quarters, so a count of 1 can come only from the interrupt
	// held by the load.
	m.run_for(attotime_make(0, SPECTRUM_FRAME_ATTOSECONDS / 4));
	cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_HALT, 1);
	ASSERT_EQ(load(m, "snapshot", "sna", make_sna(r, ram)), 0);
	EXPECT_EQ(m.reg(Z80_HALT), 0u);
	m.run_for(attotime_make(0, SPECTRUM_FRAME_ATTOSECONDS / 2));   // not as far as the next frame
	EXPECT_EQ(m.peek(0x9000), 1);
	EXPECT_EQ(m.reg(Z80_PC), uint32_t(r.pc + 2)) << "on at the loop";
}

} // namespace

namespace {

// A snapshot or quickload that cannot be loaded is said: at start-up the
// run ends with the image error's exit code and the reason; mounted from
// the menus it is a popup with the reason, and the machine runs on.
TEST(SpectrumSnapshots, RefusedFilesAreReportedWithTheirReason)
{
	z80_regs r;
	bytes cut_sna = make_sna(r, ram_image(r));
	cut_sna.resize(20000);
	const struct
	{
		const char *device, *name;
		bytes       file;
		const char *reason;
	} cases[] = {
		{ "snapshot", "empty.sna", bytes{}, "The file is empty" },
		{ "snapshot", "cut.sna", cut_sna, "Invalid .SNA file size." },
		{ "snapshot", "empty.z80", bytes{}, "The file is empty" },
		{ "snapshot", "cut.z80", bytes(29, 1), "Invalid .Z80 file" },
		{ "snapshot", "game.tap", bytes{ 0x13, 0, 0, 0, 'g', 'a', 'm', 'e' }, "Unsupported file type" },
		{ "quickload", "empty.scr", bytes{}, "The file is empty" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		temp_dir dir;
		const std::string path = dir.path() + "/" + c.name;
		write_bytes(path, c.file);
		{
			try
			{
				// Start-up case: the file is given to the machine's constructor, and the refusal
				// must come out as an exception either there or while running. Getting past
				// run_seconds is therefore itself a failure.
				spectrum_machine m("tk90x", false, { { c.device, path } });
				m.run_seconds(3);
				ADD_FAILURE() << "the run went on";
			}
			catch (emu_fatalerror &err)
			{
				EXPECT_EQ(err.exit_code(), 4);
				const std::string device = std::string(c.device) == "snapshot" ? "Snapshot" : "Quickload";
				EXPECT_EQ(std::string(err.text()), "Device " + device + " load (" + c.name + ") failed: " + c.reason);
			}
		}
		spectrum_machine m("tk90x", false);
		m.run_frames(1);
		running_device *image = machine_find_device(m, c.device);
		if (c.file.empty())
		{
			// refused by the mount itself
			EXPECT_NE(image_load_existing(image, path.c_str()), 0);
			EXPECT_EQ(std::string(image_error(image)), c.reason);
			continue;
		}
		// The mount succeeds for a file that is not empty; the format is looked at later, while
		// the machine runs. Hence the three seconds before the popup is checked and the image is
		// found unmounted.
		ASSERT_EQ(image_load_existing(image, path.c_str()), 0);
		m.run_seconds(3);
		EXPECT_EQ(std::string(ui_popup_text()), "Error: Unable to load image '" + path + "': " + c.reason + "\n");
		EXPECT_FALSE(image_is_mounted(image));
	}
}

} // namespace

namespace {

/* ----- 128K snapshots ----- */

// Eight RAM banks of a pattern each; BORDCR (in bank 5) holds the border.
std::vector<bytes> banks_128k(const z80_regs &r)
{
	std::vector<bytes> banks(8, bytes(0x4000));
	// The b x 29 term gives the eight banks different first bytes, so a single byte read at 0xC000
	// is enough to tell which bank is paged in.
	for (int b = 0; b < 8; b++)
		for (size_t i = 0; i < 0x4000; i++)
			banks[size_t(b)][i] = uint8_t(b * 29 + i * 3 + (i >> 8));
	banks[5][0x1c48] = uint8_t(r.border << 3);
	return banks;
}

// The 128K SNA: the 48K header and RAM (banks 5, 2 and the paged one), PC,
// port 0x7FFD, then the other banks in increasing order; six of them in the
// long layout when the paged bank is 2 or 5.
bytes make_sna_128k(const z80_regs &r, const std::vector<bytes> &banks, uint8_t port_7ffd)
{
	bytes ram = banks[5];
	ram.insert(ram.end(), banks[2].begin(), banks[2].end());
	const int paged = port_7ffd & 7;
	ram.insert(ram.end(), banks[size_t(paged)].begin(), banks[size_t(paged)].end());
	bytes f = make_sna(r, ram);
	// make_sna has stored SP - 2 and pushed PC into its copy of the RAM. This line and the next
	// undo both, so the 128K cases can compare whole banks with no stack bytes to skip.
	put16(f, 23, r.sp);   // PC is stored, not pushed
	put_ram(f, 27, ram);
	f.resize(0xc01f);
	put16(f, 0xc01b, r.pc);
	f[0xc01d] = port_7ffd;
	// Banks 5 and 2 and the paged one are already in the first 48K. With another bank paged five
	// remain, 49,183 + 5 x 16,384 = 131,103 bytes; with 2 or 5 paged six remain, 147,487 bytes.
	for (int b = 0; b < 8; b++)
		if (b != 5 && b != 2 && b != paged)
			f.insert(f.end(), banks[size_t(b)].begin(), banks[size_t(b)].end());
	if (paged == 2 || paged == 5)
		EXPECT_EQ(f.size(), 147487u);
	else
		f.resize(131103);
	return f;
}

// A version 2 or 3 file of a 128K mode: pages 3-10 are banks 0-7.
bytes make_z80_128k(const z80_regs &r, const std::vector<bytes> &banks, int extension, int mode, bool compressed,
                    uint8_t port_7ffd)
{
	bytes f(size_t(32 + extension));
	z80_header(f, r, false);
	put16(f, 6, 0);
	put16(f, 30, uint16_t(extension));
	put16(f, 32, r.pc);
	f[34] = uint8_t(mode);
	f[35] = port_7ffd;
	f[38] = 8;   // the selected AY register
	// Register n holds 0x10 + n, so a value read back names its register: 0x18 for the selected 8,
	// 0x12 for 2.
	for (int i = 0; i < 16; i++)
		f[size_t(39 + i)] = uint8_t(0x10 + i);
	// Written from bank 7 down to 0, so a loader that goes by order instead of page number puts
	// them in the wrong places.
	for (int b = 7; b >= 0; b--)
		z80_block(f, b + 3, banks[size_t(b)], compressed);
	return f;
}

// Words are high byte first and PC has its own field. The banks follow in one fixed order
// whichever is paged, for a total of 42 + 8 x 16,384 = 131,114 bytes.
bytes make_frz(const z80_regs &r, const std::vector<bytes> &banks, uint8_t port_7ffd)
{
	bytes f(42);
	f[1] = port_7ffd;
	put16be(f, 2, r.hl2); put16be(f, 4, r.hl); put16be(f, 6, r.de2); put16be(f, 8, r.de);
	put16be(f, 10, r.bc2); put16be(f, 12, r.bc); put16be(f, 14, r.af2); put16be(f, 16, r.af);
	f[25] = r.r;
	put16be(f, 26, r.pc);
	put16be(f, 28, r.sp);
	f[30] = r.i;
	f[33] = r.im;
	f[37] = uint8_t(r.iff1 << 2);
	put16be(f, 38, r.iy);
	put16be(f, 40, r.ix);
	for (int b : { 5, 2, 0, 1, 3, 4, 6, 7 })
		f.insert(f.end(), banks[size_t(b)].begin(), banks[size_t(b)].end());
	return f;
}

// Points into the machine's own RAM and so reaches a bank whether or not it is paged in. The
// pointer is good only while m exists.
uint8_t *ram_page(spectrum_machine &m, int page)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)) + page * 0x4000;
}

TEST(Spectrum128Snapshots, EveryFormatRestoresBanksPagingAndAy)
{
	z80_regs r;
	z80_regs z80r = r;
	z80r.r = 0x1b;   // the Z80 format keeps R bit 7 apart: any value round-trips
	const std::vector<bytes> banks = banks_128k(r);
	// clang-format off
	const struct { const char *what, *system, *ext; bytes file; z80_regs regs; int port_7ffd, port_1ffd; bool ay; } cases[] = {
		{ "SNA, bank 0 paged",       "spec128",  "sna", make_sna_128k(r, banks, 0x10), r, 0x10, -1, false },
		{ "SNA, bank 2 paged",       "spec128",  "sna", make_sna_128k(r, banks, 0x1a), r, 0x1a, -1, false },
		{ "SNA, bank 7 locked",      "spec128",  "sna", make_sna_128k(r, banks, 0x37), r, 0x37, -1, false },
		{ "Z80 v3 mode 4",           "spec128",  "z80", make_z80_128k(z80r, banks, 54, 4, true, 0x13), z80r, 0x13, -1, true },
		{ "Z80 v2 mode 3",           "spec128",  "z80", make_z80_128k(z80r, banks, 23, 3, false, 0x06), z80r, 0x06, -1, true },
		{ "Z80 v3 mode 5 on the +3", "specpls3", "z80", make_z80_128k(z80r, banks, 54, 5, true, 0x14), z80r, 0x14, 4, true },
		{ "SNA on the +2A",          "specpl2a", "sna", make_sna_128k(r, banks, 0x05), r, 0x05, 0, false },
		{ "FRZ",                     "spec128",  "frz", make_frz(r, banks, 0x16), r, 0x16, -1, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		spectrum_machine m(c.system, false);
		ASSERT_EQ(load(m, "snapshot", c.ext, c.file), 0) << m.log();
		expect_registers(m, c.regs, c.what);
		EXPECT_EQ(m.state()->port_7ffd_data, c.port_7ffd);
		EXPECT_EQ(m.state()->port_1ffd_data, c.port_1ffd);
		for (int b = 0; b < 8; b++)
			EXPECT_TRUE(std::equal(banks[size_t(b)].begin(), banks[size_t(b)].end(), ram_page(m, b))) << "bank " << b;
		EXPECT_EQ(m.peek(0xc000), banks[size_t(c.port_7ffd & 7)][0]) << "the paged bank at 0xC000";
		// Bit 3 of the port picks the screen, bank 7 when set and bank 5 when clear. Among the
		// cases 0x1a alone has it set.
		EXPECT_EQ(m.state()->screen_location, ram_page(m, (c.port_7ffd & 8) ? 7 : 5));
		if (c.ay)
		{
			// Reading the port gives the selected register, so this checks both the selection and
			// the value. The write after it selects register 2 to show that the others were
			// restored too.
			EXPECT_EQ(m.in(0xfffd), 0x18) << "register 8 selected";
			m.out(0xfffd, 2);
			EXPECT_EQ(m.in(0xfffd), 0x12);
		}
		if (std::string(c.ext) != "z80")
		{
			EXPECT_NE(m.log().find("Execution resuming at bank:" + std::to_string(c.port_7ffd & 7) + " "),
			          std::string::npos) << m.log();
		}
	}
}

// A 48K snapshot on a 128K machine runs with 48K BASIC paged in.
TEST(Spectrum128Snapshots, A48kSnapshotPagesInTheBasicRom)
{
	z80_regs r;
	for (const char *system : { "spec128", "specpls3" })
	{
		SCOPED_TRACE(system);
		spectrum_machine m(system, false);
		const bool plus3 = std::string(system) == "specpls3";
		uint8_t *rom = memory_region_base(m, "maincpu");
		// Marks the first byte of each 16K ROM, two on the 128 and four on the +3. 48K BASIC is
		// the last in both, hence 0xa1 and 0xa3; on the +3 the bit in port 0x7FFD is not enough,
		// as port 0x1FFD holds the other half of the ROM number.
		for (int n = 0; n < (plus3 ? 4 : 2); n++)
			rom[0x10000 + n * 0x4000] = uint8_t(0xa0 + n);
		ASSERT_EQ(load(m, "snapshot", "sna", make_sna(r, ram_image(r))), 0);
		EXPECT_EQ(m.state()->port_7ffd_data & 0x10, 0x10);
		EXPECT_EQ(m.peek(0x0000), plus3 ? 0xa3 : 0xa1);
		expect_ram(m, ram_image(r), "SNA", uint16_t(r.sp - 2), r.sp);
	}
}

// The short 128K SNA names six further banks when bank 2 or 5 is paged but
// stores five: refused, the machine left alone.
TEST(Spectrum128Snapshots, ShortSnaWithBank2Or5PagedIsRefused)
{
	z80_regs r;
	const std::vector<bytes> banks = banks_128k(r);
	for (uint8_t port : { 0x02, 0x15 })
	{
		SCOPED_TRACE(int(port));
		bytes f = make_sna_128k(r, banks, port);
		// Cutting the long file to 131,103 bytes drops its sixth bank and gives it the size of a
		// valid short one, so the port byte is what shows the conflict.
		f.resize(131103);
		spectrum_machine m("spec128", false);
		cpu_write_register(m.cpu(), CPUINFO_REGISTER + Z80_HL, 0x1111);
		memory_write_byte_8le(m.program(), 0x8000, 0x77);
		EXPECT_EQ(load(m, "snapshot", "sna", f), 1);
		EXPECT_NE(m.log().find("Invalid .SNA file: bank 2 or 5 paged"), std::string::npos) << m.log();
		EXPECT_EQ(m.reg(Z80_HL), 0x1111u);
		EXPECT_EQ(m.peek(0x8000), 0x77);
		EXPECT_EQ(m.state()->port_7ffd_data, 0);
	}
}

// Every 128K reader on files cut short, through the loaders themselves (the
// device checks SNA and FRZ lengths first): nothing past the end is read
// (each file is its own exact-size buffer for the sanitizers) and what is
// there loads.
TEST(Spectrum128Snapshots, TruncatedFilesReadNothingPastTheirEnd)
{
	z80_regs r;
	const std::vector<bytes> banks = banks_128k(r);
	const bytes sna = make_sna_128k(r, banks, 0x10);
	const bytes sna_long = make_sna_128k(r, banks, 0x12);
	const bytes z80 = make_z80_128k(r, banks, 54, 4, true, 0x13);
	const bytes z80_raw = make_z80_128k(r, banks, 23, 4, false, 0x13);
	const bytes frz = make_frz(r, banks, 0x16);
	// n must not exceed the size of b, as the end iterator is not checked.
	auto cut = [](const bytes &b, size_t n) { return bytes(b.begin(), b.begin() + ptrdiff_t(n)); };
	// clang-format off
	const struct { const char *what; int (*loader)(running_machine *, const uint8_t *, size_t); bytes file; int result = 0; } cases[] = {
		{ "SNA inside the header",          spectrum_setup_sna, cut(sna, 20) },
		{ "SNA inside the first 48K",       spectrum_setup_sna, cut(sna, 30000) },
		{ "SNA before the port byte",       spectrum_setup_sna, cut(sna, 0xc01c) },
		{ "SNA inside a further bank",      spectrum_setup_sna, cut(sna, 0xc01f + 0x4000 + 123) },
		{ "long SNA one bank short",        spectrum_setup_sna, cut(sna_long, 131103), 1 },
		{ "Z80 inside the AY registers",    spectrum_setup_z80, cut(z80, 45) },
		{ "Z80 inside a block header",      spectrum_setup_z80, cut(z80, 32 + 54 + 2) },
		{ "Z80 inside a compressed block",  spectrum_setup_z80, cut(z80, 32 + 54 + 3 + 500) },
		{ "Z80 inside a stored block",      spectrum_setup_z80, cut(z80_raw, 32 + 23 + 3 + 0x4000 + 3 + 77) },
		{ "FRZ inside the registers",       spectrum_setup_frz, cut(frz, 30) },
		{ "FRZ inside a bank",              spectrum_setup_frz, cut(frz, 42 + 3 * 0x4000 + 5) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		spectrum_machine m("spec128", false);
		const std::unique_ptr<uint8_t[]> exact(new uint8_t[c.file.size()]);
		std::copy(c.file.begin(), c.file.end(), exact.get());
		EXPECT_EQ((*c.loader)(m, exact.get(), c.file.size()), c.result) << m.log();
	}
	// the banks before the cut are loaded
	spectrum_machine m("spec128", false);
	// Bank data is stored in the order 5, 2, 0, 1, so this keeps three whole banks and the first
	// five bytes of bank 1.
	const bytes part = cut(frz, 42 + 3 * 0x4000 + 5);
	ASSERT_EQ(spectrum_setup_frz(m, part.data(), part.size()), 0);
	EXPECT_TRUE(std::equal(banks[5].begin(), banks[5].end(), ram_page(m, 5)));
	EXPECT_TRUE(std::equal(banks[0].begin(), banks[0].end(), ram_page(m, 0)));
	EXPECT_EQ(ram_page(m, 1)[4], banks[1][4]);
	// The file made by make_frz has 29 + 15 = 44 at this place, so a 0 shows that the copy stopped
	// with the file.
	EXPECT_EQ(ram_page(m, 1)[5], 0) << "nothing past the end";
}

// The TS2068's own snapshots carry its bank and display registers and the
// AY; a 48K one runs with the dock selected over the ROM.
TEST(SpectrumSnapshots, Ts2068PathsOfTheZ80Format)
{
	z80_regs r;
	const bytes ram = ram_image(r);
	bytes own = make_z80_v23(r, ram, 54, 128, false);
	// In mode 128, bytes 35 and 36 are the values expected for ports 0xF4 and 0xFF; make_z80_128k
	// uses byte 35 for port 0x7FFD instead.
	own[35] = 0x01;   // EXROM over chunk 0
	own[36] = 0x80;
	own[38] = 7;
	own[39 + 7] = 0x38;
	own[39 + 8] = 0x0f;
	const struct
	{
		const char *what;
		bytes       file;
		int         f4, ff;
		const char *line;
	} cases[] = {
		{ "TS2068", own, 0x01, 0x80, "TS2068 .Z80 file\n" },
		{ "48K v3", make_z80_v23(r, ram, 54, 0, true), 0x03, 0x00, "48K .Z80 file\n48K .Z80 file in TS2068\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		spectrum_machine m("ts2068", false);
		// Marks the first byte of the EXROM, to be seen at address 0 once the snapshot has paged
		// it in.
		memory_region_base(m, "maincpu")[0x14000] = 0xe5;
		ASSERT_EQ(load(m, "snapshot", "z80", c.file), 0) << m.log();
		EXPECT_NE(m.log().find(c.line), std::string::npos) << m.log();
		EXPECT_EQ(m.state()->port_f4_data, c.f4);
		EXPECT_EQ(m.state()->port_ff_data, c.ff);
		expect_registers(m, r, c.what);
		expect_ram(m, ram, c.what);
		// Bit 7 of port 0xFF chooses what port 0xF4 pages in: the EXROM when set, the dock when
		// clear. Nothing is plugged into the dock, so address 0 then reads as unmapped.
		if (c.ff & 0x80)
		{
			EXPECT_EQ(m.peek(0x0000), 0xe5) << "EXROM";
			EXPECT_EQ(m.in(0x00f6), 0x38) << "the selected AY register";
			m.out(0x00f5, 8);
			EXPECT_EQ(m.in(0x00f6), 0x0f);
		}
		else
			EXPECT_EQ(m.peek(0x0000), uint8_t(m.program()->unmap)) << "an empty dock";
	}
}

} // namespace
