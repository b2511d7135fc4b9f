// lsi53c810.cpp - the LSI 53C810 SCSI I/O processor.
//
// The SCSI bus is modelled at the level of phases: a selected target takes
// the command phase, then its data phase (moved in pieces of whole transfer
// units through a buffer), the status phase, message in (COMMAND COMPLETE)
// and bus free. SCRIPTS run to their next INT or error at once when DSP is
// written, with a bound on the instructions a start may run.
#include "lsi53c810.h"

#include "scsidev.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

constexpr int BUFFER_BYTES = 8192;
constexpr int INSTRUCTION_LIMIT = 1000000;
// Bytes the memory moves of one run may copy (some four of the largest).
constexpr uint64_t MOVE_LIMIT = uint64_t(1) << 26;
// Cleared by run and checked between instructions, so the move that crosses the limit still
// completes.
uint64_t moved;   // by the memory moves of the run under way

// Byte offsets into regs. The 32-bit registers keep their low byte first, and REGS is both the
// array size and the bound for register access.
enum
{
	SCNTL0 = 0x00, SCNTL1 = 0x01, SCID = 0x04, SDID = 0x06, SFBR = 0x08, SSID = 0x0a, SBCL = 0x0b,
	DSTAT = 0x0c, SSTAT0 = 0x0d, SSTAT1 = 0x0e, SSTAT2 = 0x0f, DSA = 0x10, ISTAT = 0x14, CTEST2 = 0x1a,
	CTEST3 = 0x1b, TEMP = 0x1c, DFIFO = 0x20, DBC = 0x24, DCMD = 0x27, DNAD = 0x28, DSP = 0x2c, DSPS = 0x30,
	SCRATCHA = 0x34, DMODE = 0x38, DIEN = 0x39, DCNTL = 0x3b, SIEN0 = 0x40, SIEN1 = 0x41, SIST0 = 0x42,
	SIST1 = 0x43, STEST2 = 0x4e, SCRATCHB = 0x5c, REGS = 0x60
};
enum : uint8_t { DSTAT_IID = 0x01, DSTAT_SIR = 0x04, DSTAT_SSI = 0x08, DSTAT_ABRT = 0x10, DSTAT_DFE = 0x80 };
enum : uint8_t { ISTAT_DIP = 0x01, ISTAT_SIP = 0x02, ISTAT_CON = 0x08, ISTAT_SRST = 0x40, ISTAT_ABRT = 0x80 };
enum : uint8_t { SIST0_MA = 0x80, SIST1_STO = 0x04 };

enum { PH_DATA_OUT = 0, PH_DATA_IN = 1, PH_COMMAND = 2, PH_STATUS = 3, PH_MSG_OUT = 6, PH_MSG_IN = 7, PH_FREE = 8 };

// The single chip's whole state. The instances in devices belong to it and are released by
// lsi53c810_exit.
struct lsi_t
{
	running_machine *    machine;
	lsi53c810_interface  intf;
	scsi_instance *      devices[8];
	// saved
	uint8_t  regs[REGS];
	// Kept apart from regs[DSTAT]; reg_read builds the visible value from this and clears it.
	uint8_t  dstat;              // pending DMA interrupt bits
	uint8_t  irq;
	uint8_t  running;
	int8_t   target;             // the connected target, -1 none
	uint8_t  phase;
	uint8_t  status;
	uint8_t  command[16];
	uint8_t  command_length;
	int32_t  remaining;          // data bytes of the command not yet buffered
	// During a data phase buffer_pos stays below buffer_len; using up the last byte either brings
	// the next piece or ends the phase.
	int32_t  buffer_len, buffer_pos;
	uint8_t  buffer[BUFFER_BYTES];
};

lsi_t lsi;

uint32_t reg32(int r) { return uint32_t(lsi.regs[r]) | (uint32_t(lsi.regs[r + 1]) << 8) | (uint32_t(lsi.regs[r + 2]) << 16) | (uint32_t(lsi.regs[r + 3]) << 24); }
void set_reg32(int r, uint32_t v) { for (int i = 0; i < 4; i++) lsi.regs[r + i] = uint8_t(v >> (8 * i)); }

// Must follow each change to the pending, enable or target state that should show at once. A
// pending bit appears in ISTAT even when it is not enabled: dstat 0x04 with DIEN 0 sets DIP but
// leaves the line low. The callback runs only when the line changes.
void update_irq()
{
	const uint8_t sist_pending = uint8_t((lsi.regs[SIST0] & lsi.regs[SIEN0]) | (lsi.regs[SIST1] & lsi.regs[SIEN1]));
	lsi.regs[ISTAT] = uint8_t((lsi.regs[ISTAT] & ~(ISTAT_DIP | ISTAT_SIP | ISTAT_CON)) | (lsi.dstat ? ISTAT_DIP : 0) |
	                          (lsi.regs[SIST0] | lsi.regs[SIST1] ? ISTAT_SIP : 0) | (lsi.target >= 0 ? ISTAT_CON : 0));
	const int state = ((lsi.dstat & lsi.regs[DIEN] & 0x7f) != 0 || sist_pending != 0) ? 1 : 0;
	if (state != lsi.irq)
	{
		lsi.irq = uint8_t(state);
		if (lsi.intf.irq_callback != nullptr)
			lsi.intf.irq_callback(lsi.machine, state);
	}
}

void halt_dma(uint8_t bits)
{
	lsi.running = 0;
	lsi.dstat |= bits;
	update_irq();
}

// Clearing running ends the loop in run after the current instruction. The bits add to those
// already pending and stay until their register is read.
void halt_scsi(uint8_t sist0, uint8_t sist1)
{
	lsi.running = 0;
	lsi.regs[SIST0] |= sist0;
	lsi.regs[SIST1] |= sist1;
	update_irq();
}

uint8_t mem_read(uint32_t address)
{
	if (lsi.intf.read_byte != nullptr)
		return lsi.intf.read_byte(lsi.machine, address);
	// Without a byte handler, the byte is cut from an aligned word: address 0x1002 fetches 0x1000
	// and shifts right by 16.
	if (lsi.intf.fetch != nullptr)
		return uint8_t(lsi.intf.fetch(lsi.machine, address & ~3u) >> (8 * (address & 3)));
	return 0;
}

void mem_write(uint32_t address, uint8_t data)
{
	if (lsi.intf.write_byte != nullptr)
		lsi.intf.write_byte(lsi.machine, address, data);
}

uint32_t mem_read32(uint32_t address)
{
	uint32_t v = 0;
	for (int i = 0; i < 4; i++)
		v |= uint32_t(mem_read(address + uint32_t(i))) << (8 * i);
	return v;
}

uint32_t fetch()
{
	const uint32_t dsp = reg32(DSP);
	// DSP moves on before the word is used, so relative jumps and saved return addresses count
	// from the next instruction.
	set_reg32(DSP, dsp + 4);
	return lsi.intf.fetch != nullptr ? lsi.intf.fetch(lsi.machine, dsp) : 0;
}

scsi_instance *target_device()
{
	return lsi.target >= 0 ? lsi.devices[lsi.target] : nullptr;
}

// Drops any command or data in progress. It does not refresh ISTAT; that is left to update_irq.
void bus_free()
{
	lsi.target = -1;
	lsi.phase = PH_FREE;
	lsi.remaining = lsi.buffer_len = lsi.buffer_pos = 0;
	lsi.command_length = 0;
}

void next_piece()
{
	scsi_instance *t = target_device();
	const int unit = scsi_get_transfer_unit(t);
	// Guards the division below and the buffer's size. The command then ends in the status phase
	// with CHECK CONDITION instead of moving data.
	if (unit <= 0 || unit > BUFFER_BYTES)
	{
		logerror("lsi53c810: blocks of %d bytes are beyond the buffer\n", unit);
		lsi.remaining = 0;
		lsi.status = SCSI_STATUS_CHECK_CONDITION;
		lsi.phase = PH_STATUS;
		return;
	}
	// Pieces hold whole units: 2352-byte units give 3 x 2352 = 7056. With 512-byte units, a
	// 10000-byte transfer goes as 8192 and then 1808.
	const int piece = (BUFFER_BYTES / unit) * unit;
	lsi.buffer_len = lsi.remaining < piece ? lsi.remaining : piece;
	lsi.buffer_pos = 0;
	lsi.remaining -= lsi.buffer_len;
	// Data in is read from the device now, ahead of the bus; data out is handed over by target_out
	// once the piece is full.
	if (scsi_get_phase(t) == SCSI_DATA_IN)
	{
		scsi_read_data(t, lsi.buffer, lsi.buffer_len);
		lsi.phase = PH_DATA_IN;
	}
	else
		lsi.phase = PH_DATA_OUT;
}

void execute_command()
{
	scsi_instance *t = target_device();
	scsi_set_command(t, lsi.command, lsi.command_length);
	int length = 0;
	scsi_exec_command(t, &length);
	lsi.status = scsi_get_status(t);
	const int phase = scsi_get_phase(t);
	lsi.command_length = 0;
	// The device's own phase decides the direction. A command without data goes straight to
	// status.
	if (length > 0 && (phase == SCSI_DATA_IN || phase == SCSI_DATA_OUT))
	{
		lsi.remaining = length;
		next_piece();
	}
	else
		lsi.phase = PH_STATUS;
}

// One byte of the current phase between the target and the chip.
uint8_t target_in()
{
	switch (lsi.phase)
	{
		case PH_DATA_IN:
		{
			// The byte is taken before next_piece can overwrite the buffer.
			const uint8_t v = lsi.buffer[lsi.buffer_pos++];
			if (lsi.buffer_pos >= lsi.buffer_len)
			{
				if (lsi.remaining > 0)
					next_piece();
				else
					lsi.phase = PH_STATUS;
			}
			return v;
		}
		case PH_STATUS: lsi.phase = PH_MSG_IN; return lsi.status;
		// Only the phase changes here; block_move or WAIT DISCONNECT then clears the target
		// through bus_free.
		case PH_MSG_IN: lsi.phase = PH_FREE; return 0x00;   // COMMAND COMPLETE, then the target lets go
	}
	return 0;
}

void target_out(uint8_t data)
{
	switch (lsi.phase)
	{
		case PH_COMMAND:
			lsi.command[lsi.command_length++] = data;
			// The first byte sets the expected length, and the array's size caps it so that the
			// index cannot run past command.
			if (lsi.command_length >= scsi_command_length(lsi.command[0]) || lsi.command_length >= sizeof(lsi.command))
				execute_command();
			break;
		case PH_DATA_OUT:
			lsi.buffer[lsi.buffer_pos++] = data;
			if (lsi.buffer_pos >= lsi.buffer_len)
			{
				scsi_instance *t = target_device();
				scsi_write_data(t, lsi.buffer, lsi.buffer_len);
				// Taken again after each piece, so the status phase reports the result of the last
				// write.
				lsi.status = scsi_get_status(t);
				if (lsi.remaining > 0)
					next_piece();
				else
					lsi.phase = PH_STATUS;
			}
			break;
		case PH_MSG_OUT:
			// One byte ends the phase, so a block move with a longer message stops with a phase
			// mismatch.
			lsi.phase = PH_COMMAND;   // IDENTIFY and the like are taken and ignored
			break;
	}
}

// Moves bytes while the target stays in the phase the instruction names. A different phase, at the
// start or before the count runs out, stops SCRIPTS with SIST0_MA and leaves the actual phase in
// SSTAT1.
void block_move(uint32_t first, uint32_t second)
{
	const int phase = int((first >> 24) & 7);
	uint32_t count = first & 0xffffff;
	uint32_t address = second;
	if (first & 0x10000000)   // table indirect: count and address at DSA + offset
	{
		// The 24-bit offset is signed: 0xFFFFF8 means 8 bytes below DSA. The entry is a count word
		// followed by an address word.
		const uint32_t entry = reg32(DSA) + uint32_t(int32_t(second << 8) >> 8);
		count = mem_read32(entry) & 0xffffff;
		address = mem_read32(entry + 4);
	}
	else if (first & 0x20000000)   // indirect
		address = mem_read32(second);
	set_reg32(DNAD, address);
	if (lsi.target < 0 || lsi.phase != phase)
	{
		lsi.regs[SSTAT1] = uint8_t((lsi.regs[SSTAT1] & ~7) | (lsi.phase & 7));
		halt_scsi(SIST0_MA, 0);
		return;
	}
	// The phase numbers are odd for transfers towards the chip and even for those away from it.
	const bool in = (phase & 1) != 0;
	while (count > 0 && lsi.phase == phase)
	{
		if (in)
		{
			const uint8_t v = target_in();
			mem_write(address, v);
			lsi.regs[SFBR] = v;
		}
		else
			target_out(mem_read(address));
		address++;
		count--;
	}
	// DNAD and DBC show how far the move got. If 512 bytes were asked for and the target gave 36,
	// DNAD is 36 further on and DBC holds 476.
	set_reg32(DNAD, address);
	lsi.regs[DBC] = uint8_t(count);
	lsi.regs[DBC + 1] = uint8_t(count >> 8);
	lsi.regs[DBC + 2] = uint8_t(count >> 16);
	if (lsi.phase == PH_FREE)
		bus_free();
	if (count > 0)
	{
		lsi.regs[SSTAT1] = uint8_t((lsi.regs[SSTAT1] & ~7) | (lsi.phase & 7));
		halt_scsi(SIST0_MA, 0);
	}
}

void io_instruction(uint32_t first, uint32_t second)
{
	const int opcode = int((first >> 27) & 7);
	const int id = int((first >> 16) & 0x0f);
	const bool relative = (first & 0x04000000) != 0;
	const uint32_t alternate = relative ? reg32(DSP) + uint32_t(int32_t(second << 8) >> 8) : second;
	switch (opcode)
	{
		case 0:   // SELECT
			// The ID field reaches 15 but devices has 8 entries, so the range test must come
			// first.
			if (id > 7 || lsi.devices[id] == nullptr)
			{
				halt_scsi(0, SIST1_STO);   // selection time-out
				return;
			}
			lsi.target = int8_t(id);
			// Selecting with bit 24 set makes the target take a message before its command.
			lsi.phase = (first & 0x01000000) ? PH_MSG_OUT : PH_COMMAND;
			lsi.command_length = 0;
			update_irq();
			break;
		case 1:   // WAIT DISCONNECT
			// A target still in another phase stays connected, and the script simply goes on.
			if (lsi.phase == PH_FREE || lsi.target < 0)
				bus_free();
			update_irq();
			break;
		case 2:   // WAIT RESELECT: no target reselects
			set_reg32(DSP, alternate);
			break;
		case 3:   // SET and CLEAR of ACK, ATN, target mode and carry: nothing to drive
		case 4:
			break;
	}
}

// Only the shifts and additions write carry. For op 6, 0xF0 + 0x20 returns 0x10 with carry set.
uint8_t alu(int op, uint8_t a, uint8_t b, bool *carry)
{
	switch (op)
	{
		case 0: return b;
		case 1: *carry = (a & 0x80) != 0; return uint8_t(a << 1);
		case 2: return a | b;
		case 3: return a ^ b;
		case 4: return a & b;
		case 5: *carry = (a & 1) != 0; return uint8_t(a >> 1);
		case 6: { const unsigned s = unsigned(a) + b; *carry = s > 0xff; return uint8_t(s); }
		case 7: { const unsigned s = unsigned(a) + b + (*carry ? 1 : 0); *carry = s > 0xff; return uint8_t(s); }
	}
	return a;
}

// Declared early because the two sides call each other: a register write can start run, whose
// instructions read and write registers.
uint8_t reg_read(int r);
void reg_write(int r, uint8_t data);

// Going through reg_read and reg_write keeps their side effects, so a script that reads SIST0
// clears it. run sends only types 5 to 7 here.
void register_move(uint32_t first)
{
	const int type = int((first >> 27) & 7);
	const int op = int((first >> 24) & 7);
	const int r = int((first >> 16) & 0x7f);
	const uint8_t immediate = uint8_t(first >> 8);
	bool carry = false;
	switch (type)
	{
		// operator 0 moves the register itself to SFBR, or SFBR to the register
		case 5: lsi.regs[SFBR] = op == 0 ? reg_read(r) : alu(op, reg_read(r), immediate, &carry); break;
		case 6: reg_write(r, op == 0 ? lsi.regs[SFBR] : alu(op, lsi.regs[SFBR], immediate, &carry)); break;
		case 7: reg_write(r, alu(op, reg_read(r), immediate, &carry)); break;      // read-modify-write
		default: halt_dma(DSTAT_IID); break;
	}
}

// With neither comparison chosen the result is true, so bit 19 alone decides: set always takes the
// branch, clear never does. With both chosen, both must hold to count as true.
bool condition(uint32_t first)
{
	const bool want = (first & 0x00080000) != 0;
	bool result = true;
	if (first & 0x00020000)   // compare phase
		result = result && lsi.phase == ((first >> 24) & 7);
	if (first & 0x00040000)   // compare data
	{
		// Set mask bits are ignored: with mask 0x0F, an SFBR of 0x2B matches data 0x20.
		const uint8_t mask = uint8_t(first >> 8);
		result = result && ((lsi.regs[SFBR] & ~mask) == (uint8_t(first) & ~mask));
	}
	return result == want;
}

void transfer_control(uint32_t first, uint32_t second)
{
	const int opcode = int((first >> 27) & 7);
	const bool relative = (first & 0x00800000) != 0;
	// DSP is already past both words. For an instruction at 0x1000, offset 0x10 leads to 0x1018
	// and 0xFFFFF8 back to 0x1000.
	const uint32_t target = relative ? reg32(DSP) + uint32_t(int32_t(second << 8) >> 8) : second;
	const bool taken = condition(first);
	switch (opcode)
	{
		case 0: if (taken) set_reg32(DSP, target); break;
		// TEMP holds one return address. A nested CALL replaces it, and so does a memory move,
		// which stores its destination there.
		case 1: if (taken) { set_reg32(TEMP, reg32(DSP)); set_reg32(DSP, target); } break;
		case 2: if (taken) set_reg32(DSP, reg32(TEMP)); break;
		case 3:
			if (taken)
			{
				// The second word is the script's own interrupt code for the driver. DSP already
				// points to the next instruction, so a restart continues from there.
				set_reg32(DSPS, second);
				halt_dma(DSTAT_SIR);
			}
			break;
		default: halt_dma(DSTAT_IID); break;
	}
}

void memory_move(uint32_t first, uint32_t second)
{
	// This is the one instruction with three words; the third must be fetched or DSP would point
	// to the destination address as if it were code.
	const uint32_t third = fetch();
	const uint32_t count = first & 0xffffff;
	moved += count;
	set_reg32(DSPS, second);
	set_reg32(TEMP, third);
	// The callback takes over the whole move. The byte loop is used only without one and copies
	// upwards, which matters when the ranges overlap.
	if (lsi.intf.dma_callback != nullptr)
		lsi.intf.dma_callback(lsi.machine, second, third, int(count), (lsi.regs[DCNTL] & 0x01) != 0);
	else
		for (uint32_t i = 0; i < count; i++)
			mem_write(third + i, mem_read(second + i));
}

void load_store(uint32_t first, uint32_t second)
{
	const bool load = (first & 0x01000000) != 0;
	const int r = int((first >> 16) & 0x7f);
	const int count = int(first & 7);
	uint32_t address = second;
	if (first & 0x10000000)   // DSA relative
		address = reg32(DSA) + uint32_t(int32_t(second << 8) >> 8);
	// The count may be 0 to 7, and the loop stops at the end of the register array.
	for (int i = 0; i < count && r + i < REGS; i++)
	{
		if (load)
			reg_write(r + i, mem_read(address + uint32_t(i)));
		else
			mem_write(address + uint32_t(i), reg_read(r + i));
	}
}

// Runs the script to its stop inside the register write that started it, so the CPU sees the
// outcome as soon as that write returns.
void run()
{
	lsi.running = 1;
	moved = 0;
	for (int n = 0; lsi.running; n++)
	{
		// A script that polls in a loop would otherwise never return to the emulator; it is
		// stopped as an illegal instruction.
		if (n >= INSTRUCTION_LIMIT || moved >= MOVE_LIMIT)
		{
			logerror("lsi53c810: SCRIPTS stopped after %d instructions without an interrupt\n", n);
			halt_dma(DSTAT_IID);
			return;
		}
		const uint32_t first = fetch();
		const uint32_t second = fetch();
		lsi.regs[DCMD] = uint8_t(first >> 24);
		set_reg32(DSPS, second);
		for (int i = 0; i < 3; i++)
			lsi.regs[DBC + i] = uint8_t(first >> (8 * i));
		switch (first >> 30)
		{
			case 0: block_move(first, second); break;
			case 1:
				// Types 5 to 7 work on registers; the lower ones are bus operations.
				if (((first >> 27) & 7) >= 5)
					register_move(first);
				else
					io_instruction(first, second);
				break;
			case 2: transfer_control(first, second); break;
			default:
				if (first & 0x20000000)
					load_store(first, second);
				else
					memory_move(first, second);
				break;
		}
		// Single step adds its interrupt only if the instruction has not already halted the
		// script.
		if (lsi.running && (lsi.regs[DCNTL] & 0x10))
			halt_dma(DSTAT_SSI);
	}
}

// The interface, devices and irq are left alone. Because irq keeps its old value, update_irq can
// tell the callback that the line has dropped.
void reset_chip()
{
	std::memset(lsi.regs, 0, sizeof(lsi.regs));
	lsi.regs[CTEST3] = 0x10;   // revision
	lsi.regs[DSTAT] = DSTAT_DFE;
	lsi.dstat = 0;
	lsi.running = 0;
	bus_free();
	update_irq();
}

uint8_t reg_read(int r)
{
	r &= 0x7f;
	if (r >= REGS)
		return 0xff;
	switch (r)
	{
		case DSTAT:
		{
			// Reading acknowledges: the pending bits are returned once, then cleared, which may
			// lower the line. SIST0 and SIST1 below do the same, each for itself.
			const uint8_t v = uint8_t(DSTAT_DFE | lsi.dstat);
			lsi.dstat = 0;
			update_irq();
			return v;
		}
		case SIST0: case SIST1:
		{
			const uint8_t v = lsi.regs[r];
			lsi.regs[r] = 0;
			update_irq();
			return v;
		}
		// The phase is taken live from the bus and replaces the low bits stored at the last
		// mismatch.
		case SSTAT1: return uint8_t((lsi.regs[SSTAT1] & ~7) | (lsi.target >= 0 ? (lsi.phase & 7) : 0));
		case SBCL: return lsi.target >= 0 ? uint8_t(0x20 | (lsi.phase & 7)) : 0;   // BSY and the phase lines
		case ISTAT: update_irq(); return lsi.regs[ISTAT];
		case DFIFO: return 0;
	}
	return lsi.regs[r];
}

void reg_write(int r, uint8_t data)
{
	r &= 0x7f;
	if (r >= REGS)
		return;
	switch (r)
	{
		case DSTAT: case SIST0: case SIST1: case SSTAT0: case SSTAT1: case SSTAT2:
			return;   // read only
		case ISTAT:
			if (data & ISTAT_SRST)
			{
				reset_chip();
				return;
			}
			if (data & ISTAT_ABRT)
				halt_dma(DSTAT_ABRT);
			// Only bits 4 and 5 are stored; the low four keep the state set by update_irq, and the
			// abort bit is not kept.
			lsi.regs[ISTAT] = uint8_t((lsi.regs[ISTAT] & 0x0f) | (data & 0x30));
			return;
		// The top byte starts the script, so the other three bytes of DSP must be written first.
		// With DMODE bit 0 set, the start waits for DCNTL bit 2.
		case DSP + 3:
			lsi.regs[r] = data;
			if (!(lsi.regs[DMODE] & 0x01))
				run();
			return;
		case DCNTL:
			// The start bit is a trigger and is not stored, so it reads back as 0.
			lsi.regs[r] = uint8_t(data & ~0x04);
			if (data & 0x04)
				run();
			return;
	}
	lsi.regs[r] = data;
}

// A bus phase talks to a target that holds a device; a data phase moves the
// byte at the position: one inside the piece.
void check_phase(running_machine *machine, void *)
{
	// Without a device, target_device would hand a null pointer to the command and data code; with
	// the position at the end of a full buffer, the next byte would land outside it.
	if (lsi.target >= 0 && lsi.phase != PH_FREE && lsi.devices[lsi.target] == nullptr)
		state_refuse(machine, "the lsi53c810's target");
	else if ((lsi.phase == PH_DATA_IN || lsi.phase == PH_DATA_OUT) && lsi.buffer_pos >= lsi.buffer_len)
		state_refuse(machine, "the lsi53c810's buffer position");
}

} // anonymous namespace

void lsi53c810_init(running_machine *machine, const lsi53c810_interface *intf)
{
	// A second init for the same machine must release the old instances before the memset wipes
	// their pointers.
	if (lsi.machine == machine)
		lsi53c810_exit(nullptr);
	std::memset(&lsi, 0, sizeof(lsi));
	lsi.machine = machine;
	if (intf != nullptr)
		lsi.intf = *intf;
	reset_chip();
	if (const scsiconfig_table *table = lsi.intf.scsidevs)
		for (int n = 0; n < table->devs_present && n < 8; n++)
		{
			const scsiconfig_item &item = table->devices[n];
			if (item.scsiID < 0 || item.scsiID > 7 || lsi.devices[item.scsiID] != nullptr)
				fatal_error("lsi53c810: SCSI ID %d is out of range or given twice\n", item.scsiID);
			const char *tag = item.diskregion != nullptr ? item.diskregion : "";
			const scsi_class *cls = scsi_device_class(item.scsiclass);
			if (cls == nullptr)
			{
				logerror("lsi53c810: SCSI ID %d (\"%s\"): device class %d has no target here\n", item.scsiID, tag,
				         item.scsiclass);
				// The ID stays empty, so selecting it ends in a time-out.
				continue;
			}
			scsi_alloc_instance(machine, cls, &lsi.devices[item.scsiID], tag);
		}
	// running is left out: run returns only after it has been cleared.
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "regs", lsi.regs, 1, REGS },          { "dstat", &lsi.dstat, 1, 1 },
		{ "irq", &lsi.irq, 1, 1 },              { "target", &lsi.target, 1, 1 },
		{ "phase", &lsi.phase, 1, 1 },          { "status", &lsi.status, 1, 1 },
		{ "command", lsi.command, 1, 16 },      { "command_length", &lsi.command_length, 1, 1 },
		{ "remaining", &lsi.remaining, 4, 1 },  { "buffer_len", &lsi.buffer_len, 4, 1 },
		{ "buffer_pos", &lsi.buffer_pos, 4, 1 }, { "buffer", lsi.buffer, 1, BUFFER_BYTES },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "lsi53c810", nullptr, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the target picks a device; the command and data bytes move at their positions
	state_require_range(machine, lsi.target, -1, 7, "the lsi53c810's target");
	// target_out stores a command byte before it checks the length, so a restored length of 16
	// would write past command.
	state_require_index(machine, lsi.command_length, int64_t(sizeof(lsi.command)), "the lsi53c810's command length");
	state_require_range(machine, lsi.buffer_len, 0, BUFFER_BYTES, "the lsi53c810's buffer length");
	state_require_range(machine, lsi.buffer_pos, 0, BUFFER_BYTES, "the lsi53c810's buffer position");
	state_register_check_callback(machine, check_phase, nullptr);
}

void lsi53c810_exit(const lsi53c810_interface *)
{
	for (scsi_instance *&t : lsi.devices)
	{
		if (t != nullptr)
			scsi_delete_instance(t);
		// Clearing each pointer makes a repeated exit harmless and lets lsi53c810_get_device
		// return null.
		t = nullptr;
	}
}

uint8_t lsi53c810_reg_r(address_space *, offs_t offset)
{
	return reg_read(int(offset));
}

void lsi53c810_reg_w(address_space *, offs_t offset, uint8_t data)
{
	reg_write(int(offset), data);
}

scsi_instance *lsi53c810_get_device(int id)
{
	// Null also means no target was attached at that ID. The chip keeps ownership of the instance.
	return id >= 0 && id < 8 ? lsi.devices[id] : nullptr;
}
