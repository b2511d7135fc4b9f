// 8000dasm.cpp - Z8000 disassembler: the opcode table's templates, a small
// format language of %-codes over the instruction's words, nibbles and
// bytes.
#include "emu/cpu/z8000/8000dasm.h"

#include "emu/cpu/z8000/z8000.h"
#include "emu/cpu/z8000/z8000tbl.h"
#include "emu/devintrf.h"

#include <cstring>

static const char *const conditions[16] = { "n",  "lt", "le",     "ule", "pe/ov", "mi",     "eq/z",  "c/ult",
                                            "a",  "ge", "gt",     "ugt", "po/nov", "pl",    "ne/nz", "nc/uge" };
static const char *const flag_names[16] = { "",    "p/v",     "s",     "p/v,s",     "z",     "p/v,z",     "s,z",
                                            "p/v,s,z", "c",   "p/v,c", "s,c",       "p/v,s,c", "z,c",   "p/v,z,c",
                                            "s,z,c", "p/v,s,z,c" };
static const char *const interrupts[4] = { "", "vi", "nvi", "vi,nvi" };

// The block input/output mnemonic by n3: byte repeat, byte single, word
// repeat, word single.
static const char *const block_io[16][4] = {
	{ "inirb", "inib", "inir", "ini" },       { "sinirb", "sinib", "sinir", "sini" },
	{ "otirb", "outib", "otir", "outi" },     { "sotirb", "soutib", "sotir", "souti" },
	{ "inb", "inb", "in", "in" },             { "sinb", "sinb", "sin", "sin" },
	{ "outb", "outb", "out", "out" },         { "soutb", "soutb", "sout", "sout" },
	{ "indrb", "indb", "indr", "ind" },       { "sindrb", "sindb", "sindr", "sind" },
	{ "otdrb", "outdb", "otdr", "outd" },     { "sotdrb", "soutdb", "sotdr", "soutd" },
	{ "??????", "??????", "??????", "??????" }, { "??????", "??????", "??????", "??????" },
	{ "??????", "??????", "??????", "??????" }, { "??????", "??????", "??????", "??????" },
};

DASM_ENTRY(z8000_disassemble)
{
	(void)opram;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	uint16_t w0 = uint16_t((oprom[0] << 8) | oprom[1]);
	switch (pc)
	{
		case 0: out.put(".word   #$%04x ;RST", w0); return 2 | DASM_FLAG_SUPPORTED;
		case 2: out.put(".word   #$%04x ;RST FCW", w0); return 2 | DASM_FLAG_SUPPORTED;
		case 4: out.put(".word   #$%04x ;RST PC", w0); return 2 | DASM_FLAG_SUPPORTED;
	}

	if (z8000exec == nullptr)
		z8000_init_tables();
	const Z8000_exec &entry = z8000exec[w0];
	int size = entry.size >= 1 && entry.size <= 3 ? entry.size : 1;

	// A long segmented address at word k: one word more, and the template's
	// words after k are the instruction's words after the offset.
	const bool seg = device != nullptr
		? (device_get_info_int(device, CPUINFO_REGISTER + Z8000_FCW) & Z8000_SEG) != 0
		: (options & Z8000_DASM_SEGMENTED) != 0;
	int long_at = -1;
	uint32_t long_offset = 0;
	if (seg)
		if (const char *a = std::strstr(entry.dasm, "%a"))
		{
			const int k = a[2] >= '1' && a[2] <= '2' ? a[2] - '0' : -1;
			if (k > 0 && k < size && (oprom[2 * k] & 0x80) != 0)
			{
				long_at = k;
				long_offset = uint32_t(oprom[2 * k + 2] << 8 | oprom[2 * k + 3]);
			}
		}

	// Words, nibbles and bytes of the instruction; a digit beyond them reads 0.
	uint32_t words[11] = { 0 };
	uint8_t nibbles[16] = { 0 }, bytes[10] = { 0 };
	for (int i = 0; i < size; i++)
	{
		const int at = long_at >= 0 && i > long_at ? i + 1 : i;
		words[i] = (oprom[2 * at] << 8) | oprom[2 * at + 1];
		bytes[2 * i] = oprom[2 * at];
		bytes[2 * i + 1] = oprom[2 * at + 1];
		for (int n = 0; n < 4; n++)
			nibbles[4 * i + n] = (words[i] >> (12 - 4 * n)) & 15;
	}
	uint32_t f = pc + 2 * size + (long_at >= 0 ? 2 : 0);
	uint32_t flags = entry.dasmflags;

	const char *t = entry.dasm;
	// The digit behind the code, consumed; 0 where none follows.
	auto take = [&t]() {
		if (t[1] < '0' || t[1] > '9')
			return 0;
		t++;
		return *t - '0';
	};
	for (; *t != 0; t++)
	{
		if (*t != '%')
		{
			out.put("%c", *t);
			continue;
		}
		char code = t[1];
		if (code == 0)
		{
			out.put("%%");
			break;
		}
		t++;
		switch (code)
		{
			case '#':
				if (t[1] != 'b' && t[1] != 'w' && t[1] != 'l')
				{
					out.put("%%#");
					break;
				}
				t++;
				if (*t == 'b')
					out.put("#$%02x", bytes[take()]);
				else if (*t == 'w')
					out.put("#$%04x", words[take()]);
				else
				{
					int k = take();
					out.put("#$%04x%04x", words[k], words[k + 1]);
				}
				break;
			case '$':
			{
				int8_t value = int8_t(bytes[take()]);
				out.put("#%d", value < 0 ? -value : value);
				break;
			}
			case '*': out.put("%c", bytes[2] == 0 ? 'l' : 'r'); break;
			case '!':   // the repeating form of a block transfer: bit 3 of word 1 clear
				if ((nibbles[7] & 8) == 0)
					out.put("r");
				break;
			case '+': out.put("%i", nibbles[take()] + 1); break;
			case '0': case '1': case '2': case '3': case '4': case '5': case '6': case '7':
				out.put("%d", nibbles[code - '0']);
				break;
			case '?': out.put("%c", (nibbles[take()] & 2) != 0 ? '2' : '1'); break;
			case 'R':
			{
				int n1 = nibbles[1], n3 = nibbles[3], n7 = nibbles[7];
				bool repeat = (n7 & 8) == 0;
				out.put("%-6s", block_io[n3][(n1 & 1) * 2 + (repeat ? 0 : 1)]);
				if (repeat && (n3 < 4 || (n3 >= 8 && n3 < 12)))
					flags = DASM_FLAG_STEP_OVER;
				break;
			}
			case 'a':
			{
				const int k = take();
				if (k == long_at)
					out.put("$%04x%04x", words[k], long_offset);
				else
					out.put("$%04x", words[k]);
				break;
			}
			case 'c':
			{
				int n = nibbles[take()];
				if (n != 8)
					out.put("%s", conditions[n]);
				else if (t[1] == ',')
					t++;
				break;
			}
			case 'd':
				switch (take())
				{
					case 0: out.put("#$%04x", f - 2 * (w0 & 0x7f)); break;
					case 1: out.put("#$%04x", f + 2 * int8_t(w0 & 0xff)); break;
					case 2: out.put("#$%04x", f - 2 * (int16_t(w0 << 4) >> 4)); break;
				}
				break;
			case 'f': out.put("%s", flag_names[nibbles[take()]]); break;
			case 'i': out.put("%s", interrupts[nibbles[take()] & 3]); break;
			case 'p': out.put("$%04x", words[take()] + f); break;
			case 'r':
			{
				char kind = t[1];
				if (kind != 'b' && kind != 'w' && kind != 'l' && kind != 'q')
				{
					out.put("%%r");
					break;
				}
				t++;
				int n = nibbles[take()];
				if (kind == 'b')
				{
					if ((n & 8) != 0)
						out.put("rl%d", n & 7);
					else
						out.put("rh%d", n);
				}
				else
					out.put(kind == 'w' ? "r%d" : kind == 'l' ? "rr%d" : "rq%d", n);
				break;
			}
			default: out.put("%%%c", code); break;
		}
	}
	return (f - pc) | DASM_FLAG_SUPPORTED | flags;
}
