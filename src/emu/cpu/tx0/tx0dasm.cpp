// tx0dasm.cpp - TX-0 disassembler.
#include "emu/cpu/tx0/tx0dasm.h"

// Rebuilds the 32-bit cell from its four big-endian bytes; both entries then split it by shifts.
// The first byte is widened before its shift, since 80h or more would otherwise reach the sign bit
// of an int.
static uint32_t tx0_word(const uint8_t *oprom)
{
	return (uint32_t(oprom[0]) << 24) | (oprom[1] << 16) | (oprom[2] << 8) | oprom[3];
}

DASM_ENTRY(tx0_64kw_dasm)
{
	(void)device;
	(void)pc;
	(void)opram;
	(void)options;
	uint32_t word = tx0_word(oprom);
	static const char *const names[4] = { "sto", "add", "trn", "opr" };
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// Cell bits above the 18-bit word must be ruled out before names is indexed. 12345h gives "add
	// 0021505".
	if ((word >> 16) > 3)
		out.put("illegal");
	else
		out.put("%s 0%06o", names[word >> 16], word & 0xffff);
	return 1;
}

DASM_ENTRY(tx0_8kw_dasm)
{
	(void)device;
	(void)pc;
	(void)opram;
	(void)options;
	uint32_t word = tx0_word(oprom);
	uint32_t operation = word >> 13;
	static const char *const names[23] =
	{
		"sto", "stx", "sxa", "ado", "slr", "slx", "stz", nullptr, "add", "adx", "ldx", "aux",
		"llr", "llx", "lda", "lax", "trn", "tze", "tsx", "tix", "tra", "trx", "tlv"
	};
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// names ends at 22, so 23 and up never index it.
	if (operation > 31 || (operation < 23 && names[operation] == nullptr) || operation == 23)
		out.put("illegal");
	else if (operation >= 24)
		out.put("opr 0%06o", word & 0xffff);
	else
		out.put("%s 0%05o", names[operation], word & 0x1fff);
	return 1;
}
