// drcumldasm.cpp - UML instructions as text, and the block log.
#include "emu/cpu/drcumldasm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// A size index is the log2 of the byte count, so index 2 is the four-byte "dword". The lengths of
// these tables are repeated as literal bounds in the name_of calls, so adding an entry means
// changing both places.
const char *const size_names[4] = { "byte", "word", "dword", "qword" };
const char *const space_names[3] = { "program", "data", "I/O" };
const char *const rounding_names[5] = { "trunc", "round", "ceil", "floor", "default" };
const char *const condition_names[16] = { "z", "nz", "s", "ns", "c", "nc", "v", "nv",
	                                      "u", "nu", "a", "be", "g", "le", "l", "ge" };

// The full 64-bit value is compared before it indexes, so an operand outside the table prints "?"
// instead of reading past its end.
const char *name_of(const char *const *names, size_t count, uint64_t value)
{
	return value < count ? names[value] : "?";
}

// Appends formatted text; the output stays terminated when it is full.
struct text_out
{
	char * buffer;
	// size counts the whole buffer with its terminator; used counts the characters before the
	// terminator and never goes past size - 1.
	size_t size, used;
	void printf(const char *format, ...) __attribute__((format(printf, 2, 3)))
	{
		// Once only the terminator's byte is left, further text is dropped.
		if (used + 1 >= size)
			return;
		va_list args;
		va_start(args, format);
		const int n = std::vsnprintf(buffer + used, size - used, format, args);
		va_end(args);
		// vsnprintf returns the length the text would have had, not what it stored, so the sum is
		// clamped. With size 8 and used 5, a six-character text gives 11 and used becomes 7. An
		// error (n < 0) leaves used alone.
		if (n > 0)
			used = used + size_t(n) < size ? used + size_t(n) : size - 1;
	}
};

unsigned param_width(const drcuml_instruction *inst, uint8_t code)
{
	// Codes 0 to 3 are the log2 of a fixed width, so code 2 gives 4 bytes whatever the
	// instruction's size.
	if (code < 4)
		return 1u << code;
	if (code == DRCUML_PSIZE_OP)
		return inst->size;
	// The width is given by another operand of the same instruction, whose low two bits hold its
	// log2. Any other code falls back to the instruction's size.
	if (code >= DRCUML_PSIZE_P(0) && code <= DRCUML_PSIZE_P(3))
		return 1u << (inst->param[code - DRCUML_PSIZE_P(0)].value & 3);
	return inst->size;
}

void print_param(text_out &out, const drcuml_instruction *inst, const drcuml_parameter_info &info,
                 const drcuml_parameter &param, drcuml_state *drcuml)
{
	// The bits above the low twelve of the typemask say how an immediate or memory operand is to
	// be read; the parameter's own type picks the outer case.
	const unsigned special = info.typemask >> 12;
	const uint64_t v = param.value;
	switch (param.type)
	{
		case DRCUML_PTYPE_IMMEDIATE:
			switch (special)
			{
				case DRCUML_SPECIAL_IMM_SIZE: out.printf("%s", name_of(size_names, 4, v)); return;
				case DRCUML_SPECIAL_IMM_SIZESCALE:
					// The low digit is the size and the rest the scale, both as log2. The scale is
					// left out when it equals the size: 22h prints "dword", 02h prints "dword_x1"
					// and 32h prints "dword_x8".
					if ((v >> 4) == (v & 15))
						out.printf("%s", name_of(size_names, 4, v & 15));
					else
						out.printf("%s_x%d", name_of(size_names, 4, v & 15), 1 << ((v >> 4) & 15));
					return;
				case DRCUML_SPECIAL_IMM_SPACE: out.printf("%s", name_of(space_names, 3, v)); return;
				case DRCUML_SPECIAL_IMM_SPACESIZE:
					out.printf("%s_%s", name_of(space_names, 3, v >> 4), name_of(size_names, 4, v & 15));
					return;
				case DRCUML_SPECIAL_IMM_ROUNDING: out.printf("%s", name_of(rounding_names, 5, v)); return;
				default: break;
			}
			// Masking to the operand's width drops the upper bits, so a 64-bit -1 in a one-byte
			// operand prints as $FF.
			switch (param_width(inst, info.size))
			{
				case 1: out.printf("$%X", unsigned(v & 0xff)); break;
				case 2: out.printf("$%X", unsigned(v & 0xffff)); break;
				case 4: out.printf("$%X", unsigned(v & 0xffffffff)); break;
				default:
					// A wide value is printed as two 32-bit halves. The lower one is zero-padded,
					// so 1_00000002h does not lose its inner zeros.
					if ((v >> 32) == 0)
						out.printf("$%X", unsigned(v));
					else
						out.printf("$%X%08X", unsigned(v >> 32), unsigned(v));
					break;
			}
			return;
		case DRCUML_PTYPE_INT_REGISTER:
			if (v >= DRCUML_REG_I0 && v < DRCUML_REG_I0 + DRCUML_REG_COUNT)
				out.printf("i%d", int(v - DRCUML_REG_I0));
			else
				out.printf("i(%X?)", unsigned(v));
			return;
		case DRCUML_PTYPE_FLOAT_REGISTER:
			if (v >= DRCUML_REG_F0 && v < DRCUML_REG_F0 + DRCUML_REG_COUNT)
				out.printf("f%d", int(v - DRCUML_REG_F0));
			else
				out.printf("f(%X?)", unsigned(v));
			return;
		case DRCUML_PTYPE_MAPVAR:
			if (v >= DRCUML_MAPVAR_M0 && v < DRCUML_MAPVAR_M0 + DRCUML_MAPVAR_COUNT)
				out.printf("m%d", int(v - DRCUML_MAPVAR_M0));
			else
				out.printf("m(%X?)", unsigned(v));
			return;
		case DRCUML_PTYPE_MEMORY:
		{
			void *address = reinterpret_cast<void *>(uintptr_t(v));
			// Handles and strings are told apart by the opcode's parameter info, not by the
			// address, so they are settled before any symbol lookup.
			if (special == DRCUML_SPECIAL_MEM_HANDLE)
			{
				out.printf("%s", address != nullptr ? drcuml_handle_name(static_cast<drcuml_codehandle *>(address)) : "?");
				return;
			}
			if (special == DRCUML_SPECIAL_MEM_STRING)
			{
				out.printf("%s", address != nullptr ? static_cast<const char *>(address) : "");
				return;
			}
			if (drcuml != nullptr)
			{
				// A symbol, with its offset if there is one, is preferred to a cache offset, and a
				// bare pointer is the last resort. Without a state only the pointer form is
				// possible.
				uint32_t offset = 0;
				if (const char *symbol = drcuml_symbol_find(drcuml, address, &offset))
				{
					if (offset == 0)
						out.printf("[%s]", symbol);
					else
						out.printf("[%s+$%X]", symbol, offset);
					return;
				}
				if (drc_cache_contains(drcuml->cache, address))
				{
					out.printf("[+$%X]", unsigned(static_cast<uint8_t *>(address) - drc_cache_base(drcuml->cache)));
					return;
				}
			}
			out.printf("[[$%p]]", address);
			return;
		}
		default:
			out.printf("???");
			return;
	}
}

void log_pending(drcuml_state *drcuml, const drcuml_instruction &inst, const char *code, bool first)
{
	char mapvar[48];
	const char *text;
	// A comment carries a string pointer in its first parameter; a mapvar carries the variable and
	// its value. An empty comment prints nothing, not even code, which drcuml_log_block has to
	// allow for.
	if (inst.opcode == DRCUML_OP_COMMENT)
	{
		text = reinterpret_cast<const char *>(uintptr_t(inst.param[0].value));
		if (text == nullptr || *text == 0)
			return;
	}
	else
	{
		std::snprintf(mapvar, sizeof(mapvar), "m%d = $%X", int(inst.param[0].value - DRCUML_MAPVAR_M0),
		              unsigned(inst.param[1].value));
		text = mapvar;
	}
	// The first note shares its line with the instruction, padded or cut to 50 columns; later
	// notes leave that column blank so they line up below it.
	if (first)
		drcuml_log_printf(drcuml, "\t%-50.50s; %s\n", code, text);
	else
		drcuml_log_printf(drcuml, "\t%50s; %s\n", "", text);
}

} // namespace

void drcuml_disasm(const drcuml_instruction *inst, char *buffer, size_t size, drcuml_state *drcuml)
{
	// With no room even for a terminator, the buffer is left untouched.
	if (size == 0)
		return;
	buffer[0] = 0;
	text_out out{ buffer, size, 0 };
	const drcuml_opcode_info *info = drcuml_get_opcode_info(inst->opcode);
	if (info == nullptr)
	{
		out.printf("(op %X?)", unsigned(inst->opcode));
		return;
	}

	const char *const isize = inst->size == 1 ? "b" : inst->size == 2 ? "h" : inst->size == 4 ? "" : inst->size == 8 ? "d" : "?";
	const char *const fsize = inst->size == 4 ? "s" : inst->size == 8 ? "d" : "?";
	// In the mnemonic, '!' stands for the integer size suffix and '#' for the floating-point one.
	// A four-byte integer operation has an empty suffix, while a four-byte float one gets "s".
	for (const char *t = info->mnemonic; *t != 0; t++)
	{
		if (*t == '!')
			out.printf("%s", isize);
		else if (*t == '#')
			out.printf("%s", fsize);
		else
			out.printf("%c", *t);
	}
	// Operands start at column 8. The second test ends the loop on a small buffer, where printf no
	// longer advances used.
	while (out.used < 8 && out.used + 1 < out.size)
		out.printf(" ");

	for (unsigned p = 0; p < inst->numparams && p < 4; p++)
	{
		if (p != 0)
			out.printf(",");
		print_param(out, inst, info->param[p], inst->param[p], drcuml);
	}
	// Zero means no condition; otherwise the low four bits choose among the 16 names.
	if (inst->condition != 0)
		out.printf(",%s", condition_names[inst->condition & 15]);
	if (inst->flags != 0)
	{
		out.printf(",");
		static const struct { uint8_t flag; char letter; } letters[] = {
			{ DRCUML_FLAG_U, 'U' }, { DRCUML_FLAG_S, 'S' }, { DRCUML_FLAG_Z, 'Z' }, { DRCUML_FLAG_V, 'V' }, { DRCUML_FLAG_C, 'C' }
		};
		for (const auto &l : letters)
			if (inst->flags & l.flag)
				out.printf("%c", l.letter);
	}
}

void drcuml_log_printf(drcuml_state *drcuml, const char *format, ...)
{
	FILE *file = static_cast<FILE *>(drcuml->umllog);
	if (file == nullptr)
		return;
	va_list args;
	va_start(args, format);
	std::vfprintf(file, format, args);
	va_end(args);
}

void drcuml_log_block(drcuml_state *drcuml, const drcuml_instruction *inst, uint32_t count)
{
	if (drcuml->umllog == nullptr)
		return;
	// Index of the oldest comment or mapvar still waiting for an instruction to stand beside;
	// count means that none is waiting.
	uint32_t first_pending = count;
	for (uint32_t i = 0; i < count; i++)
	{
		const drcuml_instruction &cur = inst[i];
		switch (cur.opcode)
		{
			case DRCUML_OP_COMMENT:
			case DRCUML_OP_MAPVAR:
				if (first_pending == count)
					first_pending = i;
				continue;
			// Labels, handles and hashes are written at once and do not release waiting notes, so
			// a comment placed before a label appears beside the instruction after it.
			case DRCUML_OP_LABEL: drcuml_log_printf(drcuml, "$%X:\n", unsigned(cur.param[0].value)); continue;
			case DRCUML_OP_HANDLE:
				drcuml_log_printf(drcuml, "%s:\n",
				                  drcuml_handle_name(reinterpret_cast<drcuml_codehandle *>(uintptr_t(cur.param[0].value))));
				continue;
			case DRCUML_OP_HASH:
				drcuml_log_printf(drcuml, "(%X,%X):\n", unsigned(cur.param[0].value), unsigned(cur.param[1].value));
				continue;
			default: break;
		}
		char text[256];
		drcuml_disasm(&cur, text, sizeof(text), drcuml);
		if (first_pending == count)
		{
			drcuml_log_printf(drcuml, "\t%s\n", text);
			continue;
		}
		bool first = true;
		// The range can also hold labels, handles and hashes that were already written, so only
		// notes are picked out.
		for (uint32_t j = first_pending; j < i; j++)
			if (inst[j].opcode == DRCUML_OP_COMMENT || inst[j].opcode == DRCUML_OP_MAPVAR)
			{
				// This must match the test in log_pending: an empty comment printed nothing, so
				// the instruction's text is still owed to the next note.
				const bool empty = inst[j].opcode == DRCUML_OP_COMMENT &&
				                   (inst[j].param[0].value == 0 ||
				                    *reinterpret_cast<const char *>(uintptr_t(inst[j].param[0].value)) == 0);
				log_pending(drcuml, inst[j], text, first);
				if (!empty)
					first = false;
			}
		// Every waiting note was empty, so the instruction has not been written yet.
		if (first)
			drcuml_log_printf(drcuml, "\t%s\n", text);
		first_pending = count;
	}
	// Notes after the last instruction have no line to join and are written with a blank code
	// column.
	if (first_pending != count)
		for (uint32_t j = first_pending; j < count; j++)
			if (inst[j].opcode == DRCUML_OP_COMMENT || inst[j].opcode == DRCUML_OP_MAPVAR)
				log_pending(drcuml, inst[j], "", false);
	drcuml_log_printf(drcuml, "\n\n");
	std::fflush(static_cast<FILE *>(drcuml->umllog));
}
