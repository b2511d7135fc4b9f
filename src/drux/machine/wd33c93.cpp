// wd33c93.cpp - the WD33C93 SCSI bus interface controller.
#include "wd33c93.h"

#include "drux/machine/scsidev.h"
#include "emu/machine.h"

#include <cstring>

namespace {

constexpr int BUFFER_BYTES = 65536;

enum : uint8_t
{
	REG_OWN_ID = 0x00, REG_CONTROL = 0x01, REG_CDB1 = 0x03, REG_TARGET_LUN = 0x0f, REG_COMMAND_PHASE = 0x10,
	REG_COUNT_MSB = 0x12, REG_COUNT_MID = 0x13, REG_COUNT_LSB = 0x14, REG_DEST_ID = 0x15, REG_SCSI_STATUS = 0x17,
	REG_COMMAND = 0x18, REG_DATA = 0x19, REG_AUX_STATUS = 0x1f
};

enum : uint8_t { AUX_DBR = 0x01, AUX_CIP = 0x10, AUX_BSY = 0x20, AUX_LCI = 0x40, AUX_INT = 0x80 };

enum : uint8_t
{
	CMD_RESET = 0x00, CMD_ABORT = 0x01, CMD_DISCONNECT = 0x04, CMD_SELECT_ATN = 0x06, CMD_SELECT = 0x07,
	CMD_SELECT_ATN_XFER = 0x08, CMD_SELECT_XFER = 0x09
};

enum : uint8_t
{
	CSR_RESET = 0x00, CSR_RESET_AF = 0x01, CSR_SELECT = 0x11, CSR_SELECT_XFER = 0x16, CSR_INVALID = 0x40,
	CSR_SEL_TIMEOUT = 0x42, CSR_DISCONNECT = 0x85
};

enum : uint8_t { XFER_NONE = 0, XFER_IN, XFER_OUT };

struct wd33c93_state
{
	running_machine * machine;
	WD33C93interface  intf;
	// Indexed by SCSI ID, null where no target answers. The entries are owned here: wd33c93_exit
	// frees them, and so does a second wd33c93_init.
	scsi_instance *   devices[8];
	uint8_t           regs[0x20];
	uint8_t           addr;
	uint8_t           aux;
	int8_t            target;       // the connected ID, -1 none
	uint8_t           xfer;         // XFER_*
	// Counts the unmoved bytes of the current load as well as those of later loads, and is
	// mirrored in the three count registers.
	int32_t           remaining;    // bytes the host has still to move
	int32_t           piece;        // bytes of the current buffer load
	int32_t           pos;          // next byte of it
	uint8_t           buffer[BUFFER_BYTES];
};

// Static storage starts this zeroed, so the first wd33c93_init finds null device entries rather
// than garbage.
wd33c93_state wd;

// The aux bit changes before the callback runs, so a handler that reads the aux status from within
// it sees the new state.
void set_irq(int state)
{
	if (state)
		wd.aux |= AUX_INT;
	else
		wd.aux &= uint8_t(~AUX_INT);
	if (wd.intf.irq_callback != nullptr)
		wd.intf.irq_callback(wd.machine, state);
}

// AUX_DBR is left alone, so a transfer that select_and_transfer has just opened stays open past
// the interrupt.
void complete(uint8_t status)
{
	wd.regs[REG_SCSI_STATUS] = status;
	wd.aux &= uint8_t(~(AUX_CIP | AUX_BSY));
	set_irq(1);
}

void set_count(int32_t n)
{
	wd.regs[REG_COUNT_MSB] = uint8_t(n >> 16);
	wd.regs[REG_COUNT_MID] = uint8_t(n >> 8);
	wd.regs[REG_COUNT_LSB] = uint8_t(n);
}

// Drops whatever is left of the transfer but keeps the target connected; callers that disconnect
// clear wd.target themselves.
void end_transfer()
{
	wd.xfer = XFER_NONE;
	wd.remaining = wd.piece = wd.pos = 0;
	wd.aux &= uint8_t(~AUX_DBR);
	set_count(0);
}

scsi_instance *connected() { return wd.target >= 0 ? wd.devices[wd.target] : nullptr; }

// The next buffer load: whole transfer units of the target that fit.
void next_piece()
{
	const int unit = scsi_get_transfer_unit(connected());
	// Rounds down to whole units: 2352-byte units give 27 * 2352 = 63504 bytes a load, 512-byte
	// units the full 65536. A unit above BUFFER_BYTES would give 0 and no progress, which is why
	// select_and_transfer refuses it.
	const int whole = (BUFFER_BYTES / unit) * unit;
	wd.piece = wd.remaining < whole ? wd.remaining : whole;
	wd.pos = 0;
	if (wd.xfer == XFER_IN)
		scsi_read_data(connected(), wd.buffer, wd.piece);
}

// The last byte ends the transfer and zeroes piece and pos, so callers must be done with the
// buffer load before calling this.
void moved(int32_t n)
{
	wd.remaining -= n;
	set_count(wd.remaining);
	if (wd.remaining <= 0)
		end_transfer();
}

// Runs the whole command at once. Status and interrupt are set while the data is still waiting;
// the host then moves it through REG_DATA or the DMA functions.
void select_and_transfer()
{
	const int id = wd.regs[REG_DEST_ID] & 7;
	end_transfer();
	wd.target = -1;
	scsi_instance *t = wd.devices[id];
	if (t == nullptr)
	{
		complete(CSR_SEL_TIMEOUT);
		return;
	}
	wd.target = int8_t(id);
	const uint8_t *cdb = wd.regs + REG_CDB1;
	int length = scsi_command_length(cdb[0]);
	// The top three opcode bits are the group. For these four groups the length comes from the own
	// ID register, held to 1-12 so that it stays within registers 0x03 to 0x0e: opcode 0xd8 is
	// group 6, and a size of 15 becomes 12.
	const uint8_t group = cdb[0] >> 5;
	if (group == 3 || group == 4 || group == 6 || group == 7)
	{
		length = wd.regs[REG_OWN_ID] & 0x0f;   // the CDB size
		length = length < 1 ? 1 : length > 12 ? 12 : length;
	}
	scsi_set_command(t, cdb, length);
	int bytes = 0;
	scsi_exec_command(t, &bytes);
	uint8_t status = scsi_get_status(t);
	const int unit = scsi_get_transfer_unit(t);
	if (bytes > 0 && unit > BUFFER_BYTES)
	{
		logerror("wd33c93: blocks of %d bytes are beyond the buffer\n", unit);
		bytes = 0;
		status = SCSI_STATUS_CHECK_CONDITION;
	}
	if (bytes > 0 && scsi_get_phase(t) != SCSI_STATUS)
	{
		// Direction and remaining must be set before next_piece, which sizes the load from one
		// and, for data in, fills the buffer because of the other.
		wd.xfer = scsi_get_phase(t) == SCSI_DATA_IN ? XFER_IN : XFER_OUT;
		wd.remaining = bytes;
		set_count(bytes);
		next_piece();
		wd.aux |= AUX_DBR;
	}
	wd.regs[REG_TARGET_LUN] = status;
	wd.regs[REG_COMMAND_PHASE] = 0x60;
	complete(CSR_SELECT_XFER);
}

void command(uint8_t data)
{
	wd.aux &= uint8_t(~AUX_LCI);
	// Bit 7 is ignored in the choice of command: 0x88 runs as CMD_SELECT_ATN_XFER.
	switch (data & 0x7f)
	{
		case CMD_RESET:
		{
			// Saved because the memset below clears all the registers, and its bit 3 picks the
			// reset status.
			const uint8_t own = wd.regs[REG_OWN_ID];
			end_transfer();
			wd.target = -1;
			std::memset(wd.regs, 0, sizeof(wd.regs));
			wd.regs[REG_OWN_ID] = own;
			complete(own & 0x08 ? CSR_RESET_AF : CSR_RESET);
			break;
		}
		case CMD_ABORT:
			end_transfer();
			wd.target = -1;
			break;
		case CMD_DISCONNECT:
			end_transfer();
			wd.target = -1;
			complete(CSR_DISCONNECT);
			break;
		case CMD_SELECT_ATN:
		case CMD_SELECT:
		{
			const int id = wd.regs[REG_DEST_ID] & 7;
			end_transfer();
			wd.target = wd.devices[id] != nullptr ? int8_t(id) : -1;
			complete(wd.target >= 0 ? CSR_SELECT : CSR_SEL_TIMEOUT);
			break;
		}
		case CMD_SELECT_ATN_XFER:
		case CMD_SELECT_XFER:
			select_and_transfer();
			break;
		default:
			logerror("wd33c93: command %02x is not handled\n", data);
			wd.aux |= AUX_LCI;
			complete(CSR_INVALID);
			break;
	}
}

uint8_t data_byte_in()
{
	if (wd.xfer != XFER_IN)
		return 0;
	// Loads are fetched only when a byte beyond the current one is wanted. While xfer is XFER_IN
	// remaining is above 0, so the new load is never empty.
	if (wd.pos >= wd.piece)
		next_piece();
	const uint8_t b = wd.buffer[wd.pos++];
	moved(1);
	return b;
}

// A data-out load goes to the target once full or once the command's
// bytes are all in.
void data_out(const uint8_t *data, int bytes)
{
	while (bytes > 0 && wd.xfer == XFER_OUT)
	{
		int n = wd.piece - wd.pos;
		n = n < bytes ? n : bytes;
		std::memcpy(wd.buffer + wd.pos, data, size_t(n));
		wd.pos += n;
		data += n;
		bytes -= n;
		const bool full = wd.pos >= wd.piece;
		// Must come before moved(), which zeroes piece on the last load. With 100000 bytes in
		// 512-byte units, the target gets 65536 and then 34464.
		if (full)
			scsi_write_data(connected(), wd.buffer, wd.piece);
		moved(n);
		// After the last load moved() has set XFER_NONE, so no further load is set up and surplus
		// host bytes are dropped.
		if (full && wd.xfer == XFER_OUT)
			next_piece();
	}
}

// These three keep the address in place, so the host can select REG_DATA once and move byte after
// byte.
bool auto_increments(uint8_t reg) { return reg != REG_COMMAND && reg != REG_DATA && reg != REG_AUX_STATUS; }

} // anonymous namespace

void wd33c93_init(running_machine *machine, const WD33C93interface *intf)
{
	// Frees the targets of an earlier init before the memset below loses their pointers.
	for (scsi_instance *&t : wd.devices)
		scsi_delete_instance(t);
	std::memset(&wd, 0, sizeof(wd));
	wd.machine = machine;
	wd.intf = *intf;
	wd.target = -1;
	if (const scsiconfig_table *table = intf->scsidevs)
		for (int n = 0; n < table->devs_present && n < 8; n++)
		{
			const scsiconfig_item &item = table->devices[n];
			if (item.scsiID < 0 || item.scsiID > 7 || wd.devices[item.scsiID] != nullptr)
				fatal_error("wd33c93: SCSI ID %d is out of range or given twice\n", item.scsiID);
			const char *tag = item.diskregion != nullptr ? item.diskregion : "";
			const scsi_class *cls = scsi_device_class(item.scsiclass);
			if (cls == nullptr)
			{
				logerror("wd33c93: SCSI ID %d (\"%s\"): device class %d has no target here\n", item.scsiID, tag,
				         item.scsiclass);
				// The ID stays empty, so selecting it ends in CSR_SEL_TIMEOUT.
				continue;
			}
			scsi_alloc_instance(machine, cls, &wd.devices[item.scsiID], tag);
		}
}

void wd33c93_exit(const WD33C93interface *)
{
	for (scsi_instance *&t : wd.devices)
	{
		scsi_delete_instance(t);
		t = nullptr;
	}
	wd.machine = nullptr;
	wd.intf = {};
	end_transfer();
	wd.target = -1;
}

uint8_t wd33c93_r(address_space *, offs_t offset)
{
	// Even offsets read the aux status without touching the address or the interrupt; odd ones
	// read the selected register.
	if ((offset & 1) == 0)
		return wd.aux;
	const uint8_t reg = wd.addr;
	uint8_t value;
	switch (reg)
	{
		case REG_SCSI_STATUS:
			value = wd.regs[reg];
			// Reading the SCSI status acknowledges the interrupt; the test avoids a callback when
			// none is pending.
			if (wd.aux & AUX_INT)
				set_irq(0);
			break;
		case REG_DATA: value = data_byte_in(); break;
		case REG_AUX_STATUS: value = wd.aux; break;
		default: value = reg < 0x20 ? wd.regs[reg] : 0; break;
	}
	if (auto_increments(reg) && reg < 0x1f)
		wd.addr = uint8_t(reg + 1);
	return value;
}

void wd33c93_w(address_space *, offs_t offset, uint8_t data)
{
	if ((offset & 1) == 0)
	{
		// The mask keeps the address inside regs.
		wd.addr = data & 0x1f;
		return;
	}
	const uint8_t reg = wd.addr;
	switch (reg)
	{
		case REG_COMMAND:
			wd.regs[reg] = data;
			command(data);
			break;
		case REG_DATA: data_out(&data, 1); break;
		case REG_SCSI_STATUS:
		// The write is dropped, but REG_SCSI_STATUS still steps the address, so a run of writes
		// from 0x15 reaches REG_COMMAND on its fourth byte.
		case REG_AUX_STATUS: break;   // read only
		default: wd.regs[reg] = data; break;
	}
	if (auto_increments(reg) && reg < 0x1f)
		wd.addr = uint8_t(reg + 1);
}

int wd33c93_get_dma_count()
{
	return wd.xfer != XFER_NONE ? wd.remaining : 0;
}

void wd33c93_read_data(int bytes, uint8_t *data)
{
	while (bytes > 0 && wd.xfer == XFER_IN)
	{
		if (wd.pos >= wd.piece)
			next_piece();
		int n = wd.piece - wd.pos;
		n = n < bytes ? n : bytes;
		std::memcpy(data, wd.buffer + wd.pos, size_t(n));
		wd.pos += n;
		data += n;
		bytes -= n;
		moved(n);
	}
	// Whatever the transfer could not supply is zeroed, so the caller's buffer is filled to the
	// length asked for.
	if (bytes > 0)
		std::memset(data, 0, size_t(bytes));
}

void wd33c93_write_data(int bytes, const uint8_t *data)
{
	if (bytes > 0)
		data_out(data, bytes);
}

// A partly filled data-out load is discarded without reaching the target, which stays connected.
void wd33c93_clear_dma()
{
	end_transfer();
}
