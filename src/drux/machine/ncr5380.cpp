// ncr5380.cpp - the NCR 5380 SCSI bus controller.
#include "ncr5380.h"

#include "drux/machine/scsidev.h"
#include "drux/machine/scsihd.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Plays a SCSI initiator chip and the target's side of the bus as one state machine. Register
// writes select a target and clock bytes; each byte goes through handshake(), which gathers the
// command, runs it, and walks the target through data, status and message until the bus is free.
// Data moves through one shared buffer, refilled or flushed a piece at a time. Phase changes after
// selection go through enter() or bus_free(), where the interrupt conditions are tested. All of it
// lives in the single object ncr, so ncr5380_init must run before any register access.
constexpr int BUFFER_BYTES = 8192;

enum : uint8_t
{
	ICR_DATA = 0x01, ICR_ATN = 0x02, ICR_SEL = 0x04, ICR_BSY = 0x08, ICR_ACK = 0x10, ICR_AIP = 0x40, ICR_RST = 0x80,
	MODE_ARBITRATE = 0x01, MODE_DMA = 0x02, MODE_MONITOR_BUSY = 0x04,
	BUS_SEL = 0x02, BUS_IO = 0x04, BUS_CD = 0x08, BUS_MSG = 0x10, BUS_REQ = 0x20, BUS_BSY = 0x40, BUS_RST = 0x80,
	BAS_ACK = 0x01, BAS_ATN = 0x02, BAS_PHASE_MATCH = 0x08, BAS_IRQ = 0x10, BAS_DRQ = 0x40
};

// The target's side: where it is in a command.
enum : uint8_t { T_FREE = 0, T_SELECTED, T_COMMAND, T_DATA_IN, T_DATA_OUT, T_STATUS, T_MESSAGE };

// One object holds the wiring and the saved state. The machine, interface and device pointers are
// set up by ncr5380_init and are not registered for saving; the fields from regs on are.
struct ncr5380_state
{
	running_machine *machine;
	NCR5380interface intf;
	scsi_instance *  devices[8];
	// saved
	uint8_t regs[8];        // written: output data, initiator command, mode, target command, select enable
	int8_t  target;         // the selected ID, -1 none
	int8_t  asked;          // the ID the program last selected, -1 none
	uint8_t tphase;         // T_*
	uint8_t irq;
	uint8_t status;         // the status byte of the last command
	uint8_t command[16];
	uint8_t command_pos, command_length;
	int32_t remaining;      // data bytes of the command still to move
	int32_t buffer_len, buffer_pos;
	uint8_t buffer[BUFFER_BYTES];
};

ncr5380_state ncr;

scsi_instance *target_device() { return ncr.target >= 0 ? ncr.devices[ncr.target] : nullptr; }

void set_irq(int state)
{
	// The callback hears changes of level and no repeats, so a second cause while the interrupt is
	// pending goes unreported.
	if (ncr.irq == state)
		return;
	ncr.irq = uint8_t(state);
	if (ncr.intf.irq_callback != nullptr)
		ncr.intf.irq_callback(ncr.machine, state);
}

// The phase bits (MSG, C/D, I/O) as the bus status register has them.
uint8_t phase_bits()
{
	switch (ncr.tphase)
	{
		case T_COMMAND: return BUS_CD;
		case T_DATA_IN: return BUS_IO;
		case T_DATA_OUT: return 0;
		case T_STATUS: return BUS_CD | BUS_IO;
		case T_MESSAGE: return BUS_MSG | BUS_CD | BUS_IO;
		default: return 0;
	}
}

bool phase_matches()
{
	// The register has I/O, C/D and MSG in bits 0 to 2, the bus status in bits 2 to 4. In the
	// status phase phase_bits() gives 0x0C, which a target command of 3 matches.
	const uint8_t b = phase_bits();
	const uint8_t expected = uint8_t((ncr.regs[3] & 1 ? BUS_IO : 0) | (ncr.regs[3] & 2 ? BUS_CD : 0) |
	                                 (ncr.regs[3] & 4 ? BUS_MSG : 0));
	return b == expected;
}

void bus_free()
{
	// Taken before the phase is cleared: freeing a bus that was already free is no loss of BSY and
	// must not interrupt.
	const bool was_busy = ncr.tphase != T_FREE;
	ncr.target = -1;
	ncr.tphase = T_FREE;
	ncr.remaining = ncr.buffer_len = ncr.buffer_pos = 0;
	if (was_busy && (ncr.regs[2] & MODE_MONITOR_BUSY))
		set_irq(1);
}

void enter(uint8_t phase)
{
	ncr.tphase = phase;
	if ((ncr.regs[2] & MODE_DMA) && phase != T_FREE && !phase_matches())
		set_irq(1);
}

// The next piece of the data phase: whole transfer units that fit.
void next_piece()
{
	scsi_instance *t = target_device();
	const int unit = scsi_get_transfer_unit(t);
	if (unit <= 0 || unit > BUFFER_BYTES)
	{
		logerror("ncr5380: blocks of %d bytes are beyond the buffer\n", unit);
		ncr.remaining = 0;
		ncr.status = SCSI_STATUS_CHECK_CONDITION;
		enter(T_STATUS);
		return;
	}
	// Rounded down to whole units, since the device is asked for complete blocks. With units of
	// 2352 bytes a piece is 3 * 2352 = 7056; with 512 it is the full 8192, and a transfer of 20480
	// moves as 8192, 8192 and 4096.
	const int piece = (BUFFER_BYTES / unit) * unit;
	ncr.buffer_len = ncr.remaining < piece ? ncr.remaining : piece;
	ncr.buffer_pos = 0;
	if (scsi_get_phase(t) == SCSI_DATA_IN)
	{
		// The buffer is filled before the phase is announced, so the first byte is ready as soon
		// as the program sees the data phase.
		scsi_read_data(t, ncr.buffer, ncr.buffer_len);
		enter(T_DATA_IN);
	}
	else
		enter(T_DATA_OUT);
}

void execute()
{
	scsi_instance *t = target_device();
	scsi_set_command(t, ncr.command, ncr.command_length);
	int length = 0;
	scsi_exec_command(t, &length);
	ncr.status = scsi_get_status(t);
	const int phase = scsi_get_phase(t);
	if (length > 0 && (phase == SCSI_DATA_IN || phase == SCSI_DATA_OUT))
	{
		ncr.remaining = length;
		next_piece();
	}
	else
		enter(T_STATUS);
}

int command_length(uint8_t opcode)
{
	// The top three bits of the opcode give the group: 0x28 >> 5 is 1, a ten-byte command. The
	// longest result, 12, fits the 16-byte command buffer.
	switch (opcode >> 5)
	{
		case 0: return 6;
		case 1: case 2: return 10;
		case 5: return 12;
		default:
			logerror("NCR5380: Unknown SCSI command group %d", opcode >> 5);
			return 6;
	}
}

// The byte the target offers the initiator now.
uint8_t target_byte()
{
	switch (ncr.tphase)
	{
		case T_DATA_IN: return ncr.buffer[ncr.buffer_pos];
		case T_STATUS: return ncr.status;
		case T_MESSAGE: return 0x00;   // COMMAND COMPLETE
		default: return 0;
	}
}

// One whole handshake: the byte to the target (command, data out) or from it.
uint8_t handshake(uint8_t out)
{
	// Fetched first, because the switch may advance the position, refill the buffer or change the
	// phase, and the caller needs the byte offered before that.
	const uint8_t in = target_byte();
	switch (ncr.tphase)
	{
		case T_COMMAND:
			if (ncr.command_pos == 0)
				ncr.command_length = uint8_t(command_length(out));
			ncr.command[ncr.command_pos++] = out;
			if (ncr.command_pos >= ncr.command_length)
				execute();
			break;
		case T_DATA_IN:
			// Counted down before next_piece() runs, which sizes the next piece from what is left.
			ncr.remaining--;
			if (++ncr.buffer_pos >= ncr.buffer_len)
			{
				if (ncr.remaining > 0)
					next_piece();
				else
					enter(T_STATUS);
			}
			break;
		case T_DATA_OUT:
			ncr.buffer[ncr.buffer_pos++] = out;
			ncr.remaining--;
			if (ncr.buffer_pos >= ncr.buffer_len)
			{
				// A piece goes to the device once it is complete. The status is read again after
				// each write, so the status phase reports the outcome of the last one.
				scsi_write_data(target_device(), ncr.buffer, ncr.buffer_len);
				ncr.status = scsi_get_status(target_device());
				if (ncr.remaining > 0)
					next_piece();
				else
					enter(T_STATUS);
			}
			break;
		case T_STATUS:
			enter(T_MESSAGE);
			break;
		case T_MESSAGE:
			bus_free();
			break;
		default:
			break;
	}
	return in;
}

// Relies on the order of the T_ values: free and selected come before T_COMMAND, and the phases
// that move bytes follow it.
bool transferring() { return ncr.tphase >= T_COMMAND; }

void select()
{
	// 0x81 becomes 0x01 and selects ID 0, while 0x80 alone keeps its bit and selects ID 7. If
	// several target bits are set, the highest wins.
	uint8_t ids = ncr.regs[0];
	if (ids & 0x7f)
		ids &= 0x7f;   // the initiator's own bit beside the target's
	int id = -1;
	for (int n = 7; n >= 0; n--)
		if (ids & (1 << n))
		{
			id = n;
			break;
		}
	// Kept even when no device answers, so that the log messages of register 16 can name the ID.
	ncr.asked = int8_t(id);
	if (id >= 0 && ncr.devices[id] != nullptr)
	{
		ncr.target = int8_t(id);
		ncr.tphase = T_SELECTED;
	}
}

void initiator_command_w(uint8_t data)
{
	// Selection, command start and ACK all act on edges, so the old value is needed; writing the
	// same value twice moves no second byte.
	const uint8_t old = ncr.regs[1];
	ncr.regs[1] = data & uint8_t(~ICR_AIP);
	if (data & ICR_RST)
	{
		bus_free();
		set_irq(1);
		return;
	}
	if ((data & ICR_SEL) && !(old & ICR_SEL) && ncr.tphase == T_FREE)
		select();
	if (!(data & ICR_SEL) && (old & ICR_SEL) && ncr.tphase == T_SELECTED)
	{
		// Releasing SEL starts a fresh command, whatever position the previous one left behind.
		ncr.command_pos = 0;
		enter(T_COMMAND);
	}
	if ((data & ICR_ACK) && !(old & ICR_ACK) && transferring())
		handshake(ncr.regs[0]);
}

// A data phase moves the byte at the position: one inside the piece. A
// target in a phase is a device that a selection found.
void check_buffer_pos(running_machine *machine, void *)
{
	// The position may equal the length once a piece is used up, but not while a data phase lasts,
	// which is why the range checks in ncr5380_init are not enough.
	if ((ncr.tphase == T_DATA_IN || ncr.tphase == T_DATA_OUT) && ncr.buffer_pos >= ncr.buffer_len)
		return state_refuse(machine, "the ncr5380's buffer position");
	if (ncr.tphase >= T_SELECTED && ncr.tphase <= T_MESSAGE && (ncr.target < 0 || ncr.devices[ncr.target] == nullptr))
		return state_refuse(machine, "the ncr5380's target");
}

} // anonymous namespace

void ncr5380_init(running_machine *machine, const NCR5380interface *intf)
{
	std::memset(&ncr, 0, sizeof(ncr));
	ncr.machine = machine;
	ncr.intf = *intf;
	ncr.target = ncr.asked = -1;
	if (const scsiconfig_table *table = intf->scsidevs)
		for (int n = 0; n < table->devs_present && n < 8; n++)
		{
			const scsiconfig_item &item = table->devices[n];
			if (item.scsiID < 0 || item.scsiID > 7 || ncr.devices[item.scsiID] != nullptr)
				fatal_error("ncr5380: SCSI ID %d is out of range or given twice\n", item.scsiID);
			if (item.scsiclass != SCSI_DEVICE_HARDDISK)
				fatal_error("ncr5380: unknown device class %d for SCSI ID %d\n", item.scsiclass, item.scsiID);
			const char *disk = item.diskregion != nullptr ? item.diskregion : "";
			scsi_alloc_instance(machine, &scsi_harddisk_class, &ncr.devices[item.scsiID], disk);
			scsi_register_state(ncr.devices[item.scsiID], "scsihd", disk);
		}
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "ncr5380.regs", ncr.regs, 1, 8 },                    { "ncr5380.target", &ncr.target, 1, 1 },
		{ "ncr5380.asked", &ncr.asked, 1, 1 },
		{ "ncr5380.phase", &ncr.tphase, 1, 1 },                { "ncr5380.irq", &ncr.irq, 1, 1 },
		{ "ncr5380.status", &ncr.status, 1, 1 },               { "ncr5380.command", ncr.command, 1, 16 },
		{ "ncr5380.command_pos", &ncr.command_pos, 1, 1 },     { "ncr5380.command_length", &ncr.command_length, 1, 1 },
		{ "ncr5380.remaining", &ncr.remaining, 4, 1 },         { "ncr5380.buffer_len", &ncr.buffer_len, 4, 1 },
		{ "ncr5380.buffer_pos", &ncr.buffer_pos, 4, 1 },       { "ncr5380.buffer", ncr.buffer, 1, BUFFER_BYTES },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "ncr5380", nullptr, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the target picks a device; the command and data bytes move at their positions, and
	// the data bytes left step down once a byte
	state_require_range(machine, ncr.target, -1, 7, "the ncr5380's target");
	state_require_index(machine, ncr.command_pos, int64_t(sizeof(ncr.command)), "the ncr5380's command position");
	state_require_range(machine, ncr.command_length, 0, 12, "the ncr5380's command length");
	state_require_range(machine, ncr.buffer_len, 0, BUFFER_BYTES, "the ncr5380's buffer length");
	state_require_range(machine, ncr.buffer_pos, 0, BUFFER_BYTES, "the ncr5380's buffer position");
	state_register_check_callback(machine, check_buffer_pos, nullptr);
	state_require_range(machine, ncr.remaining, 0, INT32_MAX, "the ncr5380's remaining count");
}

// Clearing each pointer after the delete leaves no target that a later selection could find.
void ncr5380_exit(const NCR5380interface *)
{
	for (scsi_instance *&t : ncr.devices)
	{
		scsi_delete_instance(t);
		t = nullptr;
	}
	ncr.machine = nullptr;
}

uint8_t ncr5380_r(address_space *, offs_t offset)
{
	switch (offset)
	{
		case 0:
		case 6:
			// The target drives the data lines in these phases. Reading does not advance it; that
			// takes an ACK, so the byte can be read repeatedly.
			if (ncr.tphase == T_DATA_IN || ncr.tphase == T_STATUS || ncr.tphase == T_MESSAGE)
				return target_byte();
			return (ncr.regs[1] & ICR_DATA) ? ncr.regs[0] : 0;
		case 1:
		{
			uint8_t v = ncr.regs[1];
			if ((ncr.regs[2] & MODE_ARBITRATE) && ncr.tphase == T_FREE)
				v |= ICR_AIP;
			return v;
		}
		case 2:
		case 3:
			return ncr.regs[offset];
		case 4:
		{
			uint8_t v = 0;
			if (ncr.regs[1] & ICR_RST)
				v |= BUS_RST;
			if (ncr.tphase != T_FREE || (ncr.regs[1] & ICR_BSY))
				v |= BUS_BSY;
			if (ncr.regs[1] & ICR_SEL)
				v |= BUS_SEL;
			if (transferring())
			{
				v |= phase_bits();
				// REQ drops while ACK is held and returns when ACK is released, which lets a
				// polling program see the end of each handshake.
				if (!(ncr.regs[1] & ICR_ACK))
					v |= BUS_REQ;
			}
			return v;
		}
		case 5:
		{
			uint8_t v = 0;
			if (ncr.regs[1] & ICR_ACK)
				v |= BAS_ACK;
			if (ncr.regs[1] & ICR_ATN)
				v |= BAS_ATN;
			if (ncr.irq)
				v |= BAS_IRQ;
			// With no phase on the bus the match bit reads 1.
			if (!transferring() || phase_matches())
				v |= BAS_PHASE_MATCH;
			if ((ncr.regs[2] & MODE_DMA) && (ncr.tphase == T_DATA_IN || ncr.tphase == T_DATA_OUT) && phase_matches())
				v |= BAS_DRQ;
			return v;
		}
		case 7:
			set_irq(0);
			return 0;
		case 16:
			if (target_device() == nullptr)
			{
				logerror("ncr5380: read unknown device SCSI ID %d\n", ncr.asked);
				return 0;
			}
			// A read moves a byte in whatever phase the target is in; in the command and data-out
			// phases the target receives 0.
			return transferring() ? handshake(0) : 0;
		default:
			return 0;
	}
}

void ncr5380_w(address_space *, offs_t offset, uint8_t data)
{
	switch (offset)
	{
		case 0:
			ncr.regs[0] = data;
			break;
		case 1:
			initiator_command_w(data);
			break;
		case 2:
			ncr.regs[2] = data;
			// Both modes that can raise the interrupt, apart from a bus reset, are now off, so a
			// pending one is dropped.
			if (!(data & MODE_DMA) && !(data & MODE_MONITOR_BUSY))
				set_irq(0);
			break;
		case 3:
		case 4:
			ncr.regs[offset] = data;
			break;
		case 5:
		case 6:
		case 7:
			break;   // DMA starts: the bytes move through register 16
		case 16:
			if (target_device() == nullptr)
			{
				logerror("ncr5380: write to unknown device SCSI ID %d\n", ncr.asked);
				return;
			}
			if (transferring())
				handshake(data);
			break;
		default:
			break;
	}
}
