// rsp.cpp - N64 signal processor (RSP).
#include "emu/cpu/rsp/rsp.h"

#include "emu/cpu/rsp/rspdasm.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"

// Logs an unimplemented instruction word without changing processor state or remembering
// addresses, so limiting repeats is left to the caller; disassembly costs nothing unless debugging
// is enabled.
void rsp_unknown_opcode(running_device *device, uint32_t pc, uint32_t op)
{
	if (device->machine->debug_flags & DEBUG_FLAG_ENABLED)
	{
		char text[DASM_BUFFER_SIZE];
		rsp_disassemble_word(text, pc, op);
		logerror("%08X: %s\n", pc, text);
	}
	logerror("RSP: unknown opcode %02X (%08X) at %08X\n", op >> 26, op, pc);
}
