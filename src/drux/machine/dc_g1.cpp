// dc_g1.cpp - the G1 bus and the GD-ROM drive's ATAPI interface.
#include "dc_g1.h"

#include "dc.h"
#include "dc_gdrom.h"
#include "drux/devices/chd_cd.h"
#include "drux/machine/scsidev.h"
#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"

#include <cstring>

// Puts a task file and 16-bit data port in front of a SCSI-style drive and moves the drive's data
// to SH-4 memory by timed DMA. Twelve bytes written to the data port form a packet, which runs at
// once and leaves its reply length in the shared `atapi` state. A write to the G1 start register
// then arms a timer, and the timer's callback copies the data and either re-arms itself for the
// next piece or reports the end. The lengths in `atapi` are the only link between the packet and
// DMA halves, so both must keep them in step. `atapi_init` has to run first, because it allocates
// the register file and buffer; the drive instance is made later, by a reset that finds an image.
dc_atapi_state atapi;

namespace {

constexpr uint32_t IST_EXT_GDROM = 1u << 0;
constexpr int SECTOR = 2048;
constexpr int CYCLES_PER_SECTOR = 5000;

// Status and error bytes.
constexpr uint8_t ST_IDLE = 0x00, ST_DRQ = 0x08, ST_DRQ_ERROR = 0x09, ST_DRQ_PIO = 0x18, ST_READY = 0x40,
                  ST_READY_ERROR = 0x41, ST_BUSY = 0x80, ST_BUSY_DMA = 0xD0;
constexpr uint8_t ERROR_DEVICE = 0x50;
constexpr uint8_t SENSE_MEDIUM_ERROR = 3;

// The status bit has to be set before the update, which derives the SH-4's interrupt level from
// the status registers.
void raise_external(running_machine *machine)
{
	dc_sysctrl_regs[SB_ISTEXT] |= IST_EXT_GDROM;
	dc_update_interrupts(machine);
}

running_device *maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

// Counts whole sectors only: a full piece of 0xF800 bytes is 31 sectors, so 155,000 cycles, while
// an 18-byte sense reply rounds down to no time at all.
attotime sector_time(running_machine *machine, int bytes)
{
	return cpu_cycles_to_attotime(maincpu(machine), uint64_t(bytes / SECTOR) * CYCLES_PER_SECTOR);
}

uint32_t main_pc(running_machine *machine)
{
	running_device *cpu = maincpu(machine);
	return cpu != nullptr ? uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
}

// Splits a 16-bit count over two byte registers, so 0xEB14 is stored as low 0x14, high 0xEB. A
// piece must therefore stay below 64 KB to be reported in full.
void set_byte_count(uint32_t count)
{
	atapi.atapi_regs[ATAPI_REG_COUNTLOW] = uint8_t(count);
	atapi.atapi_regs[ATAPI_REG_COUNTHIGH] = uint8_t(count >> 8);
}

// A disc in the drive: an instance whose image still holds one.
bool disc_present() { return atapi.gdrom != nullptr && scsi_get_device(atapi.gdrom) != nullptr; }

// A failed packet: nothing moves, the error byte gives the sense key.
void packet_error(uint8_t error)
{
	atapi.atapi_regs[ATAPI_REG_CMDSTATUS] = ST_DRQ_ERROR;
	atapi.atapi_regs[ATAPI_REG_ERROR] = error;
	set_byte_count(0);
}

// Without a disc: REQUEST SENSE answers NOT READY, medium not present, and
// every other packet fails with it.
int nodisc_packet(const uint8_t *packet)
{
	// The reply is cut to the length the packet allows, with 18 bytes as the upper limit.
	if (packet[0] == 0x03)
		return scsi_length_byte(packet[4]) < 18 ? scsi_length_byte(packet[4]) : 18;
	// The sense key sits in the upper four bits of the error byte: NOT READY, 2, gives 0x20.
	packet_error(uint8_t(SCSI_SENSE_NOT_READY << 4));
	return -1;
}

// One sector of data to the host (a zeroed buffer): from the drive, or without a disc the
// NOT READY sense.
void device_read(uint8_t *buffer)
{
	if (disc_present())
	{
		scsi_read_data(atapi.gdrom, buffer, SECTOR);
		return;
	}
	// Fixed-format sense: the key is in byte 2, byte 7 says 10 more bytes follow the first 8 (18
	// in all), and byte 12 holds the code 0x3A. Only 14 bytes are copied, so the caller's zeroed
	// buffer supplies the rest.
	const uint8_t sense[14] = { 0x70, 0, SCSI_SENSE_NOT_READY, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A, 0 };
	std::memcpy(buffer, sense, sizeof(sense));
}

// Runs the 12 bytes gathered in `atapi_data` and turns the result into task-file state. No data
// moves to memory here: the reply is only measured, and `atapi_xfer_end` fetches it once the host
// starts the DMA.
void packet_received(running_machine *machine)
{
	atapi.atapi_data_ptr = 0;
	atapi.atapi_data_len = 0;
	const uint8_t *packet = atapi.atapi_data;
	int length = 0, phase = SCSI_STATUS;
	if (disc_present())
	{
		scsi_set_command(atapi.gdrom, packet, 12);
		scsi_exec_command(atapi.gdrom, &length);
		phase = scsi_get_phase(atapi.gdrom);
		// A bad status is folded into the length -1, so both kinds of failure leave through the
		// same error path.
		if (scsi_get_status(atapi.gdrom) != SCSI_STATUS_GOOD)
			length = -1;
		if (length == -1)
		{
			logerror("ATAPI: SCSI device returned error!\n");
			packet_error(ERROR_DEVICE);
			return;
		}
	}
	else if ((length = nodisc_packet(packet)) < 0)
		return;

	logerror("ATAPI: SCSI command %02x returned %d bytes from the device\n", packet[0], length);
	atapi.atapi_xfermod = 0;
	// A long reply is split into the current piece and a remainder. For 40 sectors, 81,920 bytes,
	// the first piece is 63,488 and `atapi_xfermod` keeps 18,432.
	if (length > int(ATAPI_PIECE))
	{
		atapi.atapi_xfermod = length - int(ATAPI_PIECE);
		length = int(ATAPI_PIECE);
	}
	atapi.atapi_xferlen = length;
	set_byte_count(uint32_t(length));
	atapi.atapi_alt_status = 0;
	uint8_t *regs = atapi.atapi_regs;
	if (length != 0)
	{
		regs[ATAPI_REG_CMDSTATUS] = (regs[ATAPI_REG_FEATURES] & 1) ? ST_BUSY_DMA : ST_DRQ_PIO;
		regs[ATAPI_REG_INTREASON] = 2;
	}
	else
	{
		regs[ATAPI_REG_CMDSTATUS] = ST_READY;
		regs[ATAPI_REG_INTREASON] = 3;
	}
	// A non-zero wait makes `data_port_w` collect this many bytes for the drive instead of taking
	// the next 12 as a packet.
	if (phase == SCSI_DATA_OUT)
		atapi.atapi_cdata_wait = length;
	// These cases replace the status chosen above, so the switch must stay after it.
	switch (packet[0])
	{
		case 0x45:   // PLAY AUDIO
			regs[ATAPI_REG_CMDSTATUS] = ST_BUSY;
			// The timer ends the busy state: with no data pending, `atapi_xfer_end` skips its copy
			// loop and goes straight to completion.
			timer_arm_once(atapi.atapi_timer, cpu_cycles_to_attotime(maincpu(machine), CYCLES_PER_SECTOR), 0);
			break;
		case 0xBB:
		case 0x00:
			regs[ATAPI_REG_CMDSTATUS] = ST_IDLE;
			break;
		default:
			break;
	}
	raise_external(machine);
}

// MODE SELECT data complete.
void data_out_received(running_machine *machine)
{
	if (disc_present())
		scsi_write_data(atapi.gdrom, atapi.atapi_data, atapi.atapi_cdata_wait);
	// Clearing the wait returns the data port to gathering packets.
	atapi.atapi_cdata_wait = 0;
	atapi.atapi_data_ptr = 0;
	raise_external(machine);
	// The disc is tested again because it may have gone since the command was accepted; the wait
	// is set only from a drive's data-out phase.
	atapi.atapi_regs[ATAPI_REG_CMDSTATUS] = disc_present() ? ST_IDLE : ST_DRQ_ERROR;
	if (!disc_present())
		atapi.atapi_regs[ATAPI_REG_ERROR] = uint8_t(SCSI_SENSE_NOT_READY << 4);
}

// Stores each word low byte first and acts when enough bytes have arrived: the sixth word
// completes a 12-byte packet. An odd data-out count is complete with the word that passes it, so 5
// bytes need three writes.
void data_port_w(running_machine *machine, uint16_t value)
{
	// The pointer may equal the buffer size after a state load, so the bound is checked on each
	// write.
	if (atapi.atapi_data_ptr + 1 < int(ATAPI_DATA_BYTES))
	{
		atapi.atapi_data[atapi.atapi_data_ptr] = uint8_t(value);
		atapi.atapi_data[atapi.atapi_data_ptr + 1] = uint8_t(value >> 8);
	}
	atapi.atapi_data_ptr += 2;
	if (atapi.atapi_cdata_wait != 0)
	{
		if (atapi.atapi_data_ptr >= atapi.atapi_cdata_wait)
			data_out_received(machine);
	}
	else if (atapi.atapi_data_ptr >= 12)
		packet_received(machine);
}

// Builds the 512-byte identify block in the shared data buffer, overwriting any packet bytes
// there.
void identify(running_machine *machine)
{
	uint8_t *regs = atapi.atapi_regs, *data = atapi.atapi_data;
	regs[ATAPI_REG_CMDSTATUS] = ST_DRQ;
	atapi.atapi_alt_status = ST_DRQ;
	atapi.atapi_data_ptr = 0;
	atapi.atapi_data_len = 512;
	atapi.atapi_xferlen = atapi.atapi_xfermod = 0;
	std::memset(data, 0, 512);
	data[0] = 0x00;
	data[1] = 0x86;
	// ATA identify strings keep the first character of each 16-bit word in its upper byte, so in
	// this little-endian buffer every pair of letters appears swapped.
	std::memcpy(data + 46, "ES      ", 8);
	std::memcpy(data + 54, "DCR-MOD IREV    .624                    ", 40);
	data[98] = 0x00;
	data[99] = 0x04;
	set_byte_count(0x0200);
	raise_external(machine);
}

// The command byte has just been stored in the slot that status reads come from; the three known
// commands overwrite it with a real status.
void command_w(running_machine *machine, uint8_t command)
{
	uint8_t *regs = atapi.atapi_regs;
	logerror("ATAPI command %x issued! (PC=%x)\n", command, main_pc(machine));
	switch (command)
	{
		case 0xA1:   // IDENTIFY PACKET DEVICE
			identify(machine);
			break;
		case 0xEF:   // SET FEATURES
			// The requested mode is only logged, since transfer time always comes from
			// `CYCLES_PER_SECTOR`.
			if (regs[ATAPI_REG_FEATURES] == 3)
				logerror("Set transfer mode to %x\n", regs[ATAPI_REG_COUNTLOW] & 0xF8);
			else
				logerror("ATAPI: Unknown set features %x\n", regs[ATAPI_REG_FEATURES]);
			regs[ATAPI_REG_CMDSTATUS] = 0;
			atapi.atapi_alt_status = 0;
			atapi.atapi_data_ptr = atapi.atapi_data_len = 0;
			raise_external(machine);
			break;
		case 0xA0:   // PACKET
			regs[ATAPI_REG_CMDSTATUS] = ST_DRQ;
			atapi.atapi_alt_status = ST_DRQ;
			regs[ATAPI_REG_INTREASON] = 1;
			// A zero pointer and no data-out wait guarantee that the next 12 bytes are read as a
			// packet from its first byte, whatever was left half done before.
			atapi.atapi_data_ptr = atapi.atapi_data_len = 0;
			atapi.atapi_xferlen = atapi.atapi_xfermod = 0;
			atapi.atapi_cdata_wait = 0;
			break;
		default:
			channel_printf_debug("ATAPI: Unknown IDE command %x\n", command);
			break;
	}
}

// The register-file byte of a handler index, or -1 outside the file.
int reg_of(int index)
{
	if (index == 33)
		return ATAPI_REG_ERROR;
	const int r = index - 32;
	return r < int(ATAPI_REGS) ? r : -1;
}

// Takes the addresses of the two buffers, so it must be called after they are allocated.
void save_entries(running_machine *machine)
{
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "atapi_regs", atapi.atapi_regs, 1, ATAPI_REGS },
		{ "atapi_data", atapi.atapi_data, 1, ATAPI_SAVED_DATA },
		{ "atapi_data_ptr", &atapi.atapi_data_ptr, 4, 1 },
		{ "atapi_data_len", &atapi.atapi_data_len, 4, 1 },
		{ "atapi_xferlen", &atapi.atapi_xferlen, 4, 1 },
		{ "atapi_xferbase", &atapi.atapi_xferbase, 4, 1 },
		{ "atapi_cdata_wait", &atapi.atapi_cdata_wait, 4, 1 },
		{ "atapi_xfermod", &atapi.atapi_xfermod, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the data port writes at the pointer; a data-out command hands its count of buffer
	// bytes to the drive; a DMA piece is read a sector at a time in one step
	state_require_range(machine, atapi.atapi_data_ptr, 0, ATAPI_DATA_BYTES, "the gdrom's data pointer");
	state_require_range(machine, atapi.atapi_cdata_wait, 0, ATAPI_PIECE, "the gdrom's data-out count");
	state_require_range(machine, atapi.atapi_xferlen, 0, ATAPI_PIECE, "the gdrom's transfer length");
}

} // anonymous namespace

uint64_t dc_drux_gdrom_r(address_space *space, offs_t offset, uint64_t mem_mask)
{
	if (atapi.atapi_regs == nullptr)
		return 0;
	// Answered before the index test, because this register is index 6 and all indexes below 32
	// read as zero.
	if (offset == 3)
		return atapi.atapi_alt_status;
	// For example, 0x005F709C is offset 19 in the upper half: index 19 x 2 + 1 = 39, register byte
	// 7, the status.
	const bool upper = (mem_mask & 1) == 0;
	const int index = int(offset) * 2 + (upper ? 1 : 0);
	const int r = index < 32 ? -1 : reg_of(index);
	if (r < 0)
		return 0;
	const uint8_t value = atapi.atapi_regs[r];
	channel_printf_debug("ATAPI: read reg %d = %x (PC=%x)\n", r, value, space != nullptr ? main_pc(space->machine) : 0);
	return upper ? uint64_t(value) << 32 : value;
}

void dc_drux_gdrom_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	const bool upper = (mem_mask & 1) == 0;
	const int index = int(offset) * 2 + (upper ? 1 : 0);
	if (index < 32 || atapi.atapi_regs == nullptr)
		return;
	running_machine *machine = space != nullptr ? space->machine : atapi.machine;
	// The 16-bit mask alone selects the data port; the index is not looked at beyond being 32 or
	// more.
	if (mem_mask == 0xFFFF)
	{
		data_port_w(machine, uint16_t(data));
		return;
	}
	const int r = index - 32;
	if (r >= int(ATAPI_REGS))
		return;
	atapi.atapi_regs[r] = uint8_t(upper ? data >> 32 : data);
	if (r == ATAPI_REG_CMDSTATUS)
		command_w(machine, atapi.atapi_regs[r]);
}

uint64_t dc_drux_g1_ctrl_r(address_space *space, offs_t offset, uint64_t mem_mask)
{
	const dc_bus_access a = dc_bus_decode(space, offset, 0, mem_mask, G1_REGS);
	channel_printf_verbose("G1CTRL:  Unmapped read %08x\n", 0x005F7400 + a.reg * 4);
	return uint64_t(atapi.g1bus_regs[a.reg]) << a.shift;
}

void dc_drux_g1_ctrl_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	const dc_bus_access a = dc_bus_decode(space, offset, data, mem_mask, G1_REGS);
	running_machine *machine = a.machine != nullptr ? a.machine : atapi.machine;
	atapi.g1bus_regs[a.reg] = a.value;
	channel_printf_verbose("G1CTRL: [%08x=%x] write %llx to %x, mask %llx\n", 0x005F7400 + a.reg * 4, a.value,
	                       static_cast<unsigned long long>(data), unsigned(offset), static_cast<unsigned long long>(mem_mask));
	// Only a write to the start register itself begins a transfer, and only while DMA is enabled.
	if (a.reg == G1_GDST && (a.value & 1) && atapi.g1bus_regs[G1_GDEN] == 1 && atapi.atapi_timer != nullptr)
	{
		if (atapi.g1bus_regs[G1_GDDIR] == 0)
			logerror("G1CTRL: unsupported transfer\n");
		else
		{
			// The address is copied so that later pieces can advance it without touching the
			// register. The length comes from the last packet's `atapi_xferlen`, not from the G1
			// length register.
			atapi.atapi_xferbase = atapi.g1bus_regs[G1_GDSTAR];
			timer_arm_once(atapi.atapi_timer, sector_time(machine, atapi.atapi_xferlen), 0);
		}
	}
}

// Timer callback that copies one piece, then loads the next from `atapi_xfermod` or completes the
// transfer.
void atapi_xfer_end(running_machine *machine, void *, int32_t)
{
	timer_set_enabled(atapi.atapi_timer, 0);
	logerror("atapi_xfer_end atapi_xferlen = %d, atapi_xfermod=%d\n", atapi.atapi_xferlen, atapi.atapi_xfermod);
	channel_printf_debug("ATAPI: xfer_end.  xferlen = %d, atapi_xfermod = %d\n", atapi.atapi_xferlen, atapi.atapi_xfermod);
	uint8_t *regs = atapi.atapi_regs;
	// a read that failed (medium error), or data asked of a drive with no
	// disc but its sense, ends the transfer with the error
	uint8_t error = 0;
	uint32_t sector[SECTOR / 4];
	running_device *cpu = maincpu(machine);
	// Works in whole sectors, so a short reply leaves the count negative: 18 - 2048 = -2030. That
	// ends the loop, and the count is overwritten below.
	while (atapi.atapi_xferlen > 0 && error == 0)
	{
		// Without this, a reply shorter than a sector would carry bytes of the previous one into
		// memory.
		std::memset(sector, 0, sizeof(sector));
		device_read(reinterpret_cast<uint8_t *>(sector));
		// Checked before the copy, so a sector that failed to read never reaches main memory.
		if (disc_present() && scsi_get_status(atapi.gdrom) != SCSI_STATUS_GOOD)
		{
			error = uint8_t(SENSE_MEDIUM_ERROR << 4);
			break;
		}
		atapi.atapi_xferlen -= SECTOR;
		logerror("ATAPI: DMA one sector to %x, %x remaining\n", atapi.atapi_xferbase, unsigned(atapi.atapi_xferlen));
		sh4_ddt_request ddt = {};
		ddt.destination = atapi.atapi_xferbase;
		ddt.buffer = sector;
		// 512 units of 4 bytes make up the 2048-byte sector.
		ddt.length = SECTOR / 4;
		ddt.size = 4;
		ddt.direction = 1;
		ddt.channel = -1;
		ddt.mode = -1;
		if (cpu != nullptr)
			sh4_dma_data_transfer(cpu, &ddt);
		atapi.atapi_xferbase += SECTOR;
	}
	// Dropping the remainder makes the code below set the length to zero, which takes the
	// completion path with the error.
	if (error != 0)
		atapi.atapi_xfermod = 0;

	// A 143,360-byte reply runs as 63,488, 63,488 and 16,384 bytes, the remainder going from
	// 79,872 to 16,384 to 0.
	if (atapi.atapi_xfermod > int(ATAPI_PIECE))
	{
		atapi.atapi_xferlen = int(ATAPI_PIECE);
		atapi.atapi_xfermod -= int(ATAPI_PIECE);
	}
	else
	{
		atapi.atapi_xferlen = atapi.atapi_xfermod;
		atapi.atapi_xfermod = 0;
	}

	if (atapi.atapi_xferlen <= 0)
	{
		logerror("ATAPI: Transfer completed, dropping DRQ\n");
		atapi.atapi_xferlen = 0;
		// Status, reason and start register are settled before the interrupts are raised, so a
		// handler that reads them sees the finished transfer.
		regs[ATAPI_REG_CMDSTATUS] = error != 0 ? ST_READY_ERROR : ST_READY;
		atapi.atapi_alt_status = regs[ATAPI_REG_CMDSTATUS];
		if (error != 0)
			regs[ATAPI_REG_ERROR] = error;
		regs[ATAPI_REG_INTREASON] = 3;
		atapi.g1bus_regs[G1_GDST] = 0;
		dc_sysctrl_regs[SB_ISTNRM] |= 1u << IST_DMA_GDROM;
		dc_update_interrupts(machine);
		raise_external(machine);
	}
	else
	{
		logerror("ATAPI: starting next piece of multi-part transfer\n");
		// The host need not write the start register again: it stays set, and the timer is
		// re-armed here with the time of the new piece.
		set_byte_count(uint32_t(atapi.atapi_xferlen));
		timer_arm_once(atapi.atapi_timer, sector_time(machine, atapi.atapi_xferlen), 0);
		raise_external(machine);
	}
	logerror("atapi_xfer_end: %d %d\n", atapi.atapi_xferlen, atapi.atapi_xfermod);
}

void atapi_reset(running_machine *machine)
{
	uint8_t *regs = atapi.atapi_regs;
	if (regs == nullptr)
		return;
	regs[ATAPI_REG_CMDSTATUS] = 0;
	regs[ATAPI_REG_ERROR] = 1;
	// Byte counts of 0x14 and 0xEB are the ATA signature by which a host recognises a packet
	// device.
	set_byte_count(0xEB14);
	atapi.atapi_data_ptr = atapi.atapi_data_len = 0;
	atapi.atapi_cdata_wait = 0;
	atapi.atapi_xferlen = atapi.atapi_xfermod = 0;
	// The instance lives as long as the machine once made (its state may be
	// registered): a reset returns it to its first state, and without a disc
	// it answers as none.
	if (atapi.gdrom != nullptr)
		gdrom_reset(atapi.gdrom);
	else
	{
		running_device *image = machine_find_device(machine, "cdrom");
		// The instance is made only when an image is mounted, so a disc added later gets its drive
		// at the next reset.
		if (image != nullptr && mess_cd_get_cdrom_file(image) != nullptr)
			scsi_alloc_instance(machine, &gdrom_class, &atapi.gdrom, "cdrom");
	}
}

void dc_gdrom_reset(running_machine *machine) { atapi_reset(machine); }

void atapi_exit(running_machine *)
{
	// Must come before the state is wiped, which loses the pointer to the instance.
	scsi_delete_instance(atapi.gdrom);
	// the buffers go with the machine's pool
	atapi = dc_atapi_state();
}

// Clears the state before anything is stored in it, and registers the saved fields last, when the
// buffers exist. The drive is left to `atapi_reset`.
void atapi_init(running_machine *machine)
{
	atapi = dc_atapi_state();
	atapi.machine = machine;
	atapi.atapi_regs = resource_pool_alloc_array_clear<uint8_t>(machine, ATAPI_REGS, __FILE__, __LINE__);
	atapi.atapi_data = resource_pool_alloc_array_clear<uint8_t>(machine, ATAPI_DATA_BYTES, __FILE__, __LINE__);
	atapi.atapi_regs[ATAPI_REG_ERROR] = 1;
	set_byte_count(0xEB14);
	atapi.atapi_timer = timer_alloc(machine, atapi_xfer_end, nullptr, __FILE__, __LINE__, "atapi_xfer_end");
	add_exit_callback(machine, atapi_exit);
	save_entries(machine);
}
