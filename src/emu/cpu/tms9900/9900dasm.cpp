// 9900dasm.cpp - TMS9900 family disassembler: the opcode map as ranges of
// words, searched by the instruction word.
#include "emu/cpu/tms9900/9900dasm.h"

#include "emu/devintrf.h"

#include <cstring>

// Instruction groups.
enum : uint16_t
{
	// The low five bits name instruction sets and are tested against model_mask(). G_BIT4 and
	// G_LOW5 lie outside every model's mask: they don't make an instruction available, they narrow
	// the words that count as it.
	G_9900  = 0x001,   // the base set
	G_99010 = 0x002,   // TI990/10: lds, ldd, lmf
	G_9995  = 0x004,   // divs, mpys, lst, lwp
	G_BIND  = 0x008,
	G_LARGE = 0x010,   // 99xxx and 990/12
	G_BIT4  = 0x100,   // bit 4 must be clear on the newer models
	G_LOW5  = 0x200    // bits 0-4 must be clear on the newer models
};

// One row of the opcode map. It holds just its upper end, so its lower end depends on the row
// before it.
struct tms9900_range
{
	uint16_t    last;     // the range runs from the previous one's last + 1
	const char *name;     // null: illegal
	// Selects the case in tms9900_disassemble() that prints the operands, and with it whether a
	// second instruction word is read.
	uint8_t     format;
	uint16_t    groups;
};

// Must stay in ascending order of last and end at FFFFh, since lookup() relies on both. A row put
// in takes its words from the row behind it: li, with last 021Fh behind 01FFh, covers 0200h-021Fh.
// Groups are sums of the bits above: 301h is the base set with both bit restrictions, 101h the
// base set with G_BIT4 alone. lmf has no restriction because its bit 4 is an operand, the map
// file.
static constexpr tms9900_range ranges[] =
{
	{ 0x001b, nullptr, 24, 0x000 },
	{ 0x001c, "sram", 14, 0x010 },
	{ 0x001d, "slam", 14, 0x010 },
	{ 0x001e, "rto", 12, 0x010 },
	{ 0x001f, "lto", 12, 0x010 },
	{ 0x0020, "cnto", 12, 0x010 },
	{ 0x0021, "slsl", 22, 0x010 },
	{ 0x0022, "slsp", 22, 0x010 },
	{ 0x0023, "bdc", 12, 0x010 },
	{ 0x0024, "dbc", 12, 0x010 },
	{ 0x0025, "swpm", 12, 0x010 },
	{ 0x0026, "xorm", 12, 0x010 },
	{ 0x0027, "orm", 12, 0x010 },
	{ 0x0028, "andm", 12, 0x010 },
	{ 0x0029, "sm", 12, 0x010 },
	{ 0x002a, "am", 12, 0x010 },
	{ 0x002b, "mova", 21, 0x010 },
	{ 0x002c, nullptr, 24, 0x000 },
	{ 0x002d, "emd", 7, 0x010 },
	{ 0x002e, "eint", 7, 0x010 },
	{ 0x002f, "dint", 7, 0x010 },
	{ 0x003f, "stpc", 19, 0x010 },
	{ 0x004f, "cs", 13, 0x010 },
	{ 0x005f, "seqb", 13, 0x010 },
	{ 0x006f, "movs", 13, 0x010 },
	{ 0x007f, "lim", 19, 0x010 },
	{ 0x008f, "lst", 19, 0x004 },
	{ 0x009f, "lwp", 19, 0x004 },
	{ 0x00af, "lcs", 19, 0x010 },
	{ 0x00bf, "blsk", 8, 0x010 },
	{ 0x00cf, "mvsr", 13, 0x010 },
	{ 0x00df, "mvsk", 13, 0x010 },
	{ 0x00ef, "pops", 13, 0x010 },
	{ 0x00ff, "pshs", 13, 0x010 },
	{ 0x013f, nullptr, 24, 0x000 },
	{ 0x017f, "bind", 6, 0x008 },
	{ 0x01bf, "divs", 6, 0x004 },
	{ 0x01ff, "mpys", 6, 0x004 },
	{ 0x021f, "li", 8, 0x101 },
	{ 0x023f, "ai", 8, 0x101 },
	{ 0x025f, "andi", 8, 0x101 },
	{ 0x027f, "ori", 8, 0x101 },
	{ 0x029f, "ci", 8, 0x101 },
	{ 0x02bf, "stwp", 19, 0x101 },
	{ 0x02df, "stst", 19, 0x101 },
	{ 0x02ff, "lwpi", 9, 0x301 },
	{ 0x031f, "limi", 9, 0x301 },
	{ 0x033f, "lmf", 11, 0x002 },
	{ 0x035f, "idle", 7, 0x301 },
	{ 0x037f, "rset", 7, 0x301 },
	{ 0x039f, "rtwp", 7, 0x301 },
	{ 0x03bf, "ckon", 7, 0x301 },
	{ 0x03df, "ckof", 7, 0x301 },
	{ 0x03ff, "lrex", 7, 0x301 },
	{ 0x043f, "blwp", 6, 0x001 },
	{ 0x047f, "b", 6, 0x001 },
	{ 0x04bf, "x", 6, 0x001 },
	{ 0x04ff, "clr", 6, 0x001 },
	{ 0x053f, "neg", 6, 0x001 },
	{ 0x057f, "inv", 6, 0x001 },
	{ 0x05bf, "inc", 6, 0x001 },
	{ 0x05ff, "inct", 6, 0x001 },
	{ 0x063f, "dec", 6, 0x001 },
	{ 0x067f, "dect", 6, 0x001 },
	{ 0x06bf, "bl", 6, 0x001 },
	{ 0x06ff, "swpb", 6, 0x001 },
	{ 0x073f, "seto", 6, 0x001 },
	{ 0x077f, "abs", 6, 0x001 },
	{ 0x07bf, "lds", 6, 0x002 },
	{ 0x07ff, "ldd", 6, 0x002 },
	{ 0x08ff, "sra", 5, 0x001 },
	{ 0x09ff, "srl", 5, 0x001 },
	{ 0x0aff, "sla", 5, 0x001 },
	{ 0x0bff, "src", 5, 0x001 },
	{ 0x0c00, "cri", 7, 0x010 },
	{ 0x0c01, "cdi", 7, 0x010 },
	{ 0x0c02, "negr", 7, 0x010 },
	{ 0x0c03, "negd", 7, 0x010 },
	{ 0x0c04, "cre", 7, 0x010 },
	{ 0x0c05, "cde", 7, 0x010 },
	{ 0x0c06, "cer", 7, 0x010 },
	{ 0x0c07, "ced", 7, 0x010 },
	{ 0x0c08, "nrm", 12, 0x010 },
	{ 0x0c09, "tmb", 15, 0x010 },
	{ 0x0c0a, "tcmb", 15, 0x010 },
	{ 0x0c0b, "tsmb", 15, 0x010 },
	{ 0x0c0c, "srj", 18, 0x010 },
	{ 0x0c0d, "arj", 18, 0x010 },
	{ 0x0c0f, "xit", 7, 0x010 },
	{ 0x0c1f, "insf", 17, 0x010 },
	{ 0x0c2f, "xv", 17, 0x010 },
	{ 0x0c3f, "xf", 17, 0x010 },
	{ 0x0c7f, "ar", 6, 0x010 },
	{ 0x0cbf, "cir", 6, 0x010 },
	{ 0x0cff, "sr", 6, 0x010 },
	{ 0x0d3f, "mr", 6, 0x010 },
	{ 0x0d7f, "dr", 6, 0x010 },
	{ 0x0dbf, "lr", 6, 0x010 },
	{ 0x0dff, "str", 6, 0x010 },
	{ 0x0e0f, "iof", 16, 0x010 },
	{ 0x0e1f, "sneb", 13, 0x010 },
	{ 0x0e2f, "crc", 13, 0x010 },
	{ 0x0e3f, "ts", 13, 0x010 },
	{ 0x0e7f, "ad", 6, 0x010 },
	{ 0x0ebf, "cid", 6, 0x010 },
	{ 0x0eff, "sd", 6, 0x010 },
	{ 0x0f3f, "md", 6, 0x010 },
	{ 0x0f7f, "dd", 6, 0x010 },
	{ 0x0fbf, "ld", 6, 0x010 },
	{ 0x0fff, "std", 6, 0x010 },
	{ 0x10ff, "jmp", 1, 0x001 },
	{ 0x11ff, "jlt", 1, 0x001 },
	{ 0x12ff, "jle", 1, 0x001 },
	{ 0x13ff, "jeq", 1, 0x001 },
	{ 0x14ff, "jhe", 1, 0x001 },
	{ 0x15ff, "jgt", 1, 0x001 },
	{ 0x16ff, "jne", 1, 0x001 },
	{ 0x17ff, "jnc", 1, 0x001 },
	{ 0x18ff, "joc", 1, 0x001 },
	{ 0x19ff, "jno", 1, 0x001 },
	{ 0x1aff, "jl", 1, 0x001 },
	{ 0x1bff, "jh", 1, 0x001 },
	{ 0x1cff, "jop", 1, 0x001 },
	{ 0x1dff, "sbo", 2, 0x001 },
	{ 0x1eff, "sbz", 2, 0x001 },
	{ 0x1fff, "tb", 2, 0x001 },
	{ 0x23ff, "coc", 3, 0x001 },
	{ 0x27ff, "czc", 3, 0x001 },
	{ 0x2bff, "xor", 3, 0x001 },
	{ 0x2fff, "xop", 10, 0x001 },
	{ 0x33ff, "ldcr", 4, 0x001 },
	{ 0x37ff, "stcr", 4, 0x001 },
	{ 0x3bff, "mpy", 3, 0x001 },
	{ 0x3fff, "div", 3, 0x001 },
	{ 0x4fff, "szc", 0, 0x001 },
	{ 0x5fff, "szcb", 0, 0x001 },
	{ 0x6fff, "s", 0, 0x001 },
	{ 0x7fff, "sb", 0, 0x001 },
	{ 0x8fff, "c", 0, 0x001 },
	{ 0x9fff, "cb", 0, 0x001 },
	{ 0xafff, "a", 0, 0x001 },
	{ 0xbfff, "ab", 0, 0x001 },
	{ 0xcfff, "mov", 0, 0x001 },
	{ 0xdfff, "movb", 0, 0x001 },
	{ 0xefff, "soc", 0, 0x001 },
	{ 0xffff, "socb", 0, 0x001 },
};
static_assert(sizeof(ranges) / sizeof(ranges[0]) == 146, "the opcode map");

static const tms9900_range illegal = { 0, nullptr, 24, 0 };
// Not in the map, because its words fall in the lrex row; tms9900_disassemble() picks it when
// lrex's bit restrictions fail. Its group leaves it to the models above 9.
static const tms9900_range ep = { 0x03ff, "ep", 7, G_LARGE };

// Instructions of models this build does not run: no word maps to them, and
// their empty group keeps them out of every model's set.
static constexpr tms9900_range other_models[] = {
	{ 0, "liim", 20, 0x000 },
	{ 0, "dca", 6, 0x000 },
	{ 0, "dcs", 6, 0x000 },
};
// Evaluated at compile time for the count below: 146 rows less three nameless ones, plus ep, the
// three other models' entries and the illegal word make 148.
static constexpr size_t named(const tms9900_range *ops, size_t count)
{
	size_t n = 0;
	for (size_t i = 0; i < count; i++)
		n += ops[i].name != nullptr ? 1 : 0;
	return n;
}
// The instructions of the map, ep, the other models' and the illegal word.
static_assert(named(ranges, sizeof(ranges) / sizeof(ranges[0])) + 1 +
                  sizeof(other_models) / sizeof(other_models[0]) + 1 == 148,
              "the instruction table");

// Binary search for the first row whose last is not below w. Every word finds a row, as the final
// one ends at FFFFh. The result may be a row the model lacks or one with a null name; the caller
// sorts that out.
static const tms9900_range &lookup(uint16_t w)
{
	size_t low = 0, high = sizeof(ranges) / sizeof(ranges[0]) - 1;
	while (low < high)
	{
		size_t middle = (low + high) / 2;
		// The row ends below w, so the answer lies behind it; otherwise the row itself may be the
		// answer and stays in the search.
		if (ranges[middle].last < w)
			low = middle + 1;
		else
			high = middle;
	}
	return ranges[low];
}

// The instruction sets of a model as group bits: the TI990/10 has 1 and 2, the TMS9900 and TMS9980
// just 1, the TMS9995 1 and 4, models above 9 all five. An unlisted number such as 2 gets 0, so
// each word then prints as data.
static constexpr uint16_t model_mask(int model)
{
	return model == 1 ? 0x3 : model == 3 || model == 5 ? 0x1 : model == 9 ? 0x5 : model > 9 ? 0x1f : 0;
}

// Model 10 stands for all models above 9, which share one mask.
static constexpr bool in_no_model(const tms9900_range *ops, size_t count)
{
	for (size_t i = 0; i < count; i++)
		for (int model : { 1, 3, 5, 9, 10 })
			if ((ops[i].groups & model_mask(model)) != 0)
				return false;
	return true;
}
static_assert(in_no_model(other_models, sizeof(other_models) / sizeof(other_models[0])), "the other models' instructions");

namespace {

// The output and the operand cursor of one instruction. Operand words are taken in the order they
// are printed, so the calls must follow the order of the words in memory.
struct tms9900_line
{
	dasm_line      out;
	uint32_t       pc;
	uint32_t       address;   // of the next operand word
	const uint8_t *opram;

	uint16_t word()
	{
		// opram is indexed from the start of the instruction, so the first word behind the opcode
		// is at 2.
		uint32_t at = address - pc;
		address += 2;
		return uint16_t((opram[at] << 8) | opram[at + 1]);
	}

	// A general operand: mode in bits 4-5, register in bits 0-3 of field.
	void operand(uint16_t field)
	{
		int r = field & 15;
		switch ((field >> 4) & 3)
		{
			case 0: out.put("R%d", r); break;
			case 1: out.put("*R%d", r); break;
			case 2:
			{
				uint16_t value = word();
				// Register 0 in this mode means no index, so R0 is not printed: field 20h with the
				// word A000h gives "@>a000", field 21h gives "@>a000(R1)".
				if (r != 0)
					out.put("@>%04x(R%d)", value, r);
				else
					out.put("@>%04x", value);
				break;
			}
			case 3: out.put("*R%d+", r); break;
		}
	}

	// Source, comma, destination of an instruction word.
	void both(uint16_t v)
	{
		// The source comes first, since its address word precedes the destination's. C060h has
		// source field 20h and destination field 01h, so with A000h behind it the operands are
		// "@>a000,R1".
		operand(v);
		out.put(",");
		operand(v >> 6);
	}

	// ",%d" of a nonzero count, ",R%d" of 0 (the count is in R0).
	void count(int x) { out.put(x != 0 ? ",%d" : ",R%d", x); }
};

}

uint32_t tms9900_disassemble(char *buffer, uint32_t pc, int model, const uint8_t *oprom, const uint8_t *opram)
{
	static const char *const conditions[16] =
		{ "eq", "ne", "he", "l", "ge", "lt", "le", "h", "lte", "gt", "??", "??", "??", "??", "??", "??" };

	uint16_t w = uint16_t((oprom[0] << 8) | oprom[1]);
	const tms9900_range *op = &lookup(w);
	// These are the rows that carry bit restrictions. Models 3 and 5 skip the check, so there
	// 0211h prints as li on R1, while on a TMS9995 it becomes data.
	if (w >= 0x0200 && w <= 0x03ff && (model > 8 || model == 1))
	{
		// The TI990/10 enters this block for bit 4 but is exempt from the low-five-bits rule.
		bool low5 = (op->groups & G_LOW5) != 0 && (w & 0x1f) != 0 && model > 8;
		bool bit4 = (op->groups & G_BIT4) != 0 && (w & 0x10) != 0;
		if (low5 || bit4)
			op = w <= 0x03ef ? &illegal : &ep;
	}
	// Comes after the choice of ep, so that ep too is held to its group: 03F0h is ep on model 10
	// but data on a TMS9995.
	if ((op->groups & model_mask(model)) == 0)
		op = &illegal;

	tms9900_line line = { { buffer, DASM_BUFFER_SIZE }, pc, pc + 2, opram };
	dasm_line &out = line.out;
	const char *name = op->name;
	// Format 7 prints its name without the separating blank, and format 24 has a null name that
	// must not reach %s.
	if (op->format != 7 && op->format != 24)
		out.put("%-4s ", name);
	uint16_t v = 0;
	// The two-word instructions. Their second word lies before any address words, so it has to be
	// read before the operands; with two address words behind it the length reaches the maximum of
	// 8 bytes.
	if ((op->format >= 12 && op->format <= 18) || (op->format >= 21 && op->format <= 23))
		v = line.word();
	switch (op->format)
	{
		case 0: line.both(w); break;
		// The displacement counts words from the next instruction: 10FFh at 6000h gives 6002h - 2
		// = 6000h. The mask wraps the target within 64K.
		case 1: out.put(">%04x", (pc + 2 + 2 * int8_t(w & 0xff)) & 0xffff); break;
		// The signed bit displacement as 16 bits, so FFh prints ">ffff"; the base from R12 is not
		// known here.
		case 2: out.put(">%04x", int8_t(w & 0xff) & 0xffff); break;
		case 3: line.operand(w); out.put(",R%d", (w >> 6) & 15); break;
		// A count field of 0 stands for 16 bits.
		case 4: line.operand(w); out.put(",%d", ((w >> 6) & 15) != 0 ? (w >> 6) & 15 : 16); break;
		// A shift count of 0 means the count is in R0, and the second format turns that same 0
		// into "R0": 0A52h gives "R2,5", 0A02h gives "R2,R0".
		case 5: out.put(((w >> 4) & 15) != 0 ? "R%d,%d" : "R%d,R%d", w & 15, (w >> 4) & 15); break;
		case 6: line.operand(w); break;
		case 7: out.put("%-4s", name); break;
		case 8: out.put("R%d,>%04x", w & 15, line.word()); break;
		case 9: out.put(">%04x", line.word()); break;
		case 10: line.operand(w); out.put(",%d", (w >> 6) & 15); break;
		case 11: out.put("R%d,%d", w & 15, (w >> 4) & 1); break;
		case 12: line.both(v); line.count(v >> 12); break;
		case 13:
			line.both(v);
			out.put((v >> 12) != 0 ? ",%d,R%d" : ",R%d,R%d", v >> 12, w & 15);
			break;
		case 14: line.operand(v); line.count(v >> 12); line.count((v >> 6) & 15); break;
		case 15:
			line.operand(v);
			// The position has ten bits, and all ones stands for a position held in R0.
			if ((v >> 6) == 1023)
				out.put(",R0");
			else
				out.put(",%d", v >> 6);
			break;
		case 16:
			line.operand(v & 0xff);
			out.put((v >> 12) != 0 ? ",(%d," : ",(R%d,", v >> 12);
			out.put((w & 15) != 0 ? "%d)" : "R%d)", w & 15);
			break;
		case 17:
			line.both(v);
			out.put(",(%d,", v >> 12);
			out.put((w & 15) != 0 ? "%d)" : "R%d)", w & 15);
			break;
		// The second word is already read, so line.address is pc + 4, the base of the jump. At
		// 1000h, the word 1305h gives 1004h + 2 * 5 = 100Eh, count 3 and R1.
		case 18:
			// a zero register field leaves the mnemonic alone
			if ((v >> 12) != 0)
				out.put(">%04x,%d,R%d", (line.address + 2 * int8_t(v & 0xff)) & 0xffff, (v >> 8) & 15, v >> 12);
			break;
		case 19: out.put("R%d", w & 15); break;
		case 20: out.put("%d", w & 3); break;
		case 21: line.both(v); break;
		case 22: out.put("%s,", conditions[v >> 12]); line.both(v); break;
		case 23: line.both(v); line.count(v >> 12); line.count(w & 15); break;
		case 24: out.put("data >%04x", w); break;
	}

	// The length is however far the operand reads moved the address; an illegal word reads none
	// and is 2 bytes long.
	uint32_t result = (line.address - pc) | DASM_FLAG_SUPPORTED;
	// Matches bl, blwp and blsk by their first two letters, so a new mnemonic beginning with "bl"
	// would be stepped over too. The null test is for illegal words.
	if (name != nullptr && name[0] == 'b' && name[1] == 'l')
		result |= DASM_FLAG_STEP_OVER;
	else if (name != nullptr && strcmp(name, "rtwp") == 0)
		result |= DASM_FLAG_STEP_OUT;
	return result;
}

DASM_ENTRY(tms9900_core_disassemble)
{
	(void)options;
	// The cast holds for a device whose state block begins with the model number, so that field
	// must stay first in the cores' state.
	int model = static_cast<const tms99xx_model_state *>(device->token)->model;
	return tms9900_disassemble(buffer, pc, model, oprom, opram);
}
