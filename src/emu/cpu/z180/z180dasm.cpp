// z180dasm.cpp - Z180 disassembler.
#include "emu/cpu/z180/z180dasm.h"

#include "emu/cpu/z80/z80dasm.h"

#include <array>

namespace {

// Disassembles by giving the Z80's table-driven decoder an altered copy of the Z80 model: the ED
// page is copied, the entries listed below are replaced, and the output formats are changed. The
// tables are built on the first call to z180_dasm and are only read afterwards.
struct ed_change
{
	uint8_t          opcode;
	zilog_dasm_entry entry;
};

// Where the Z180's ED page differs from the Z80's.
const ed_change z180_ed_changes[] =
{
	{ 0x00, { zIN0, "b,(B)" } }, { 0x01, { zOUT0, "(B),b" } }, { 0x04, { zTST, "b" } },
	{ 0x08, { zIN0, "c,(B)" } }, { 0x09, { zOUT0, "(B),c" } }, { 0x0c, { zTST, "c" } },
	{ 0x10, { zIN0, "d,(B)" } }, { 0x11, { zOUT0, "(B),d" } }, { 0x14, { zTST, "d" } },
	{ 0x18, { zIN0, "e,(B)" } }, { 0x19, { zOUT0, "(B),e" } }, { 0x1c, { zTST, "e" } },
	{ 0x20, { zIN0, "h,(B)" } }, { 0x21, { zOUT0, "(B),h" } }, { 0x24, { zTST, "h" } },
	{ 0x28, { zIN0, "l,(B)" } }, { 0x29, { zOUT0, "(B),l" } }, { 0x2c, { zTST, "l" } },
	{ 0x30, { zIN0, "f,(B)" } }, { 0x31, { zOUT0, "(B),0" } }, { 0x34, { zTST, "(hl)" } },
	{ 0x38, { zIN0, "a,(B)" } }, { 0x39, { zOUT0, "(B),a" } }, { 0x3c, { zTST, "a" } },
	{ 0x4c, { zMLT, "bc" } },    { 0x5c, { zMLT, "de" } },     { 0x6c, { zMLT, "hl" } },   { 0x7c, { zMLT, "sp" } },
	{ 0x64, { zTST, "B" } },     { 0x74, { zTSTIO, "B" } },    { 0x76, { zSLP, nullptr } },
	{ 0x83, { zOTIM, nullptr } }, { 0x8b, { zOTDM, nullptr } }, { 0x93, { zOTIMR, nullptr } }, { 0x9b, { zOTDMR, nullptr } }
};

struct z180_tables
{
	std::array<zilog_dasm_entry, 256> ed_page;
	zilog_dasm_model                  model;

	z180_tables()
	{
		// The full copy has to come first, because the changes then overwrite single entries: 0x4C
		// ends as MLT bc.
		for (int op = 0; op < 256; op++)
			ed_page[op] = z80_dasm_model.ed_page[op];
		for (const ed_change &change : z180_ed_changes)
			ed_page[change.opcode] = change.entry;
		model = z80_dasm_model;
		// The model points into this object's own array, so a copied z180_tables would still refer
		// to the first object's page; the one static instance in z180_dasm keeps the pointer
		// valid.
		model.ed_page = ed_page.data();
		model.mnemonic_format = "%-5s ";
		model.address_format = "$%05X";
		model.relative_format = "$%05X";
		model.relative_mask = 0xffffffff;
	}
};

}

uint32_t z180_dasm(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, int)
{
	static const z180_tables tables;
	return zilog_dasm_disassemble(tables.model, buffer, pc, oprom, opram);
}
