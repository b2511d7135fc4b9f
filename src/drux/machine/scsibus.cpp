// scsibus.cpp - the SCSI bus device.
#include "scsibus.h"

#include "scsicd.h"
#include "scsihd.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Runs the target side of a SCSI bus as a state machine stepped by the host's line writes. SEL
// picks a target; bytes then move by a REQ/ACK handshake through two 90 ns timers, and the release
// of ACK decides whether another byte, piece or phase follows. Commands go to the selected
// scsi_instance, whose data passes in pieces through one shared buffer. linestate is what the host
// sees, while req, acked and target_phase hold the target's own view, which can be ahead of it.
// scsibus_start has to run first, as it allocates the timers and creates the targets.
constexpr uint8_t TARGET_SELECTED = 0xfe;   // BSY answered, waiting for SEL to drop
constexpr int     BUFFER_BYTES = 8192;

struct scsibus_state
{
	scsibus_interface interface;
	// Indexed by SCSI ID, null where no target is attached. init_scsibus fills the slots and
	// scsibus_stop deletes the instances.
	scsi_instance *   targets[8];
	uint8_t    targets_created;
	// Bit n is the level of line n and 0 means asserted: an idle bus is 0xFF, and SEL and BSY
	// asserted together give 0xFC.
	uint8_t    linestate;
	uint8_t    bus_phase;
	// One byte serves both directions: the host's writes and the target's data-in, status and
	// message bytes replace each other here.
	uint8_t    data;
	emu_timer *req_timer;
	emu_timer *ack_timer;
	int32_t    pending_ack;   // the host's ACK level on its way, -1 none (saved)
	// the target side, saved
	int8_t     selected;      // the ID on the bus, -1 none
	uint8_t    target_phase;  // SCSI_PHASE_*, or TARGET_SELECTED
	// Changes at once, while the REQ bit in linestate follows when the timer fires. host_ack tests
	// this field, not the line.
	uint8_t    req;           // the REQ level the target drives
	uint8_t    acked;         // the host asserted ACK on this byte
	int32_t    pending_req;   // the REQ level on its way, -1 none
	uint8_t    command[16];
	uint8_t    command_pos, command_length;
	// buffer_len and buffer_pos describe the current piece; remaining still includes that piece
	// until the ACK of its last byte is released.
	int32_t    buffer_len, buffer_pos, remaining;
	uint8_t    buffer[BUFFER_BYTES];
};

// REQ reaches the bus 90 ns after the target drives it, and ACK 90 ns
// after the host does.
constexpr attotime REQ_DELAY = attotime_make(0, 90000000000LL);

scsibus_state *get_token(running_device *device)
{
	return static_cast<scsibus_state *>(device->token);
}

void ack_timer_callback(running_machine *machine, void *ptr, int32_t param);

// The phase is derived from the lines, so a change of BSY, MSG, C/D or I/O has to be followed by
// this call. With BSY, C/D and I/O asserted it gives 2 + 1 = 3, the status phase.
void update_phase(scsibus_state *bus)
{
	auto asserted = [bus](int line) { return ((bus->linestate >> line) & 1) == 0; };
	if (!asserted(SCSI_LINE_BSY))
		bus->bus_phase = SCSI_PHASE_BUS_FREE;
	else
		bus->bus_phase = uint8_t((asserted(SCSI_LINE_MSG) ? 4 : 0) | (asserted(SCSI_LINE_CD) ? 2 : 0) |
		                         (asserted(SCSI_LINE_IO) ? 1 : 0));
}

void set_level(scsibus_state *bus, uint8_t line, uint8_t state)
{
	if (state)
		bus->linestate |= uint8_t(1 << line);
	else
		bus->linestate &= uint8_t(~(1 << line));
	update_phase(bus);
}

// The loaded target is one the bus has, its positions inside the command
// and the piece, and a data byte under REQ inside the piece.
void scsibus_check(running_machine *machine, void *param)
{
	const scsibus_state *bus = get_token(static_cast<running_device *>(param));
	// A selected ID needs a target because current() hands the slot on unchecked. In a data phase
	// with REQ asserted the next ACK consumes the byte at buffer_pos, so a position equal to
	// buffer_len is refused there, though it is normal once the last byte has been acknowledged.
	if (bus->selected < -1 || bus->selected > 7 || (bus->selected >= 0 && bus->targets[bus->selected] == nullptr))
		state_refuse(machine, "the scsibus's selected target");
	else if (bus->command_pos > bus->command_length)
		state_refuse(machine, "the scsibus's command position");
	else if (bus->buffer_pos < 0 || bus->buffer_pos > bus->buffer_len ||
	         (bus->selected >= 0 && bus->req == 0 && bus->buffer_pos == bus->buffer_len &&
	          (bus->target_phase == SCSI_PHASE_DATAIN || bus->target_phase == SCSI_PHASE_DATAOUT)))
		state_refuse(machine, "the scsibus's buffer position");
}

void scsibus_start(running_device *device)
{
	scsibus_state *bus = get_token(device);
	const scsibus_interface *intf = static_cast<const scsibus_interface *>(device->baseconfig->static_config);
	// The interface is copied before init_scsibus runs, which reads the target table from this
	// copy.
	if (intf != nullptr)
		bus->interface = *intf;
	bus->linestate = 0xff;
	bus->bus_phase = SCSI_PHASE_BUS_FREE;
	bus->req_timer = timer_alloc(device->machine, req_timer_callback, device, __FILE__, __LINE__, "req_timer_callback");
	bus->selected = -1;
	bus->target_phase = SCSI_PHASE_BUS_FREE;
	bus->req = 1;
	bus->pending_req = -1;
	bus->pending_ack = -1;
	bus->ack_timer = timer_alloc(device->machine, ack_timer_callback, device, __FILE__, __LINE__, "ack_timer_callback");
	init_scsibus(device);

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(device->machine, module, tag, 0, "scsibus->linestate", &bus->linestate, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "scsibus->bus_phase", &bus->bus_phase, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "scsibus->data", &bus->data, 1, 1, __FILE__, __LINE__);
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "scsibus->selected", &bus->selected, 1, 1 },         { "scsibus->target_phase", &bus->target_phase, 1, 1 },
		{ "scsibus->req", &bus->req, 1, 1 },                   { "scsibus->acked", &bus->acked, 1, 1 },
		{ "scsibus->pending_req", &bus->pending_req, 4, 1 },   { "scsibus->pending_ack", &bus->pending_ack, 4, 1 },
		{ "scsibus->command", bus->command, 1, 16 },
		{ "scsibus->command_pos", &bus->command_pos, 1, 1 },   { "scsibus->command_length", &bus->command_length, 1, 1 },
		{ "scsibus->buffer_len", &bus->buffer_len, 4, 1 },     { "scsibus->buffer_pos", &bus->buffer_pos, 4, 1 },
		{ "scsibus->remaining", &bus->remaining, 4, 1 },       { "scsibus->buffer", bus->buffer, 1, BUFFER_BYTES },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	running_machine *machine = device->machine;
	state_require_range(machine, bus->pending_req, -1, 1, "the scsibus's REQ line");
	state_require_range(machine, bus->pending_ack, -1, 1, "the scsibus's ACK line");
	// This bound and the next are the sizes of the command and buffer arrays.
	state_require_range(machine, bus->command_length, 0, 16, "the scsibus's command length");
	state_require_range(machine, bus->buffer_len, 0, BUFFER_BYTES, "the scsibus's buffer length");
	state_require_range(machine, bus->remaining, 0, INT32_MAX, "the scsibus's transfer length");
	state_register_check_callback(machine, scsibus_check, device);
}

// A machine reset leaves the bus as it is.
void scsibus_device_reset(running_device *)
{
}

void scsibus_stop(running_device *device)
{
	scsibus_state *bus = get_token(device);
	for (scsi_instance *&t : bus->targets)
	{
		scsi_delete_instance(t);
		t = nullptr;
	}
}

/* ----- the targets' side of the protocol ----- */

void apply_req(running_device *device, scsibus_state *bus, uint8_t level)
{
	// Cleared before the callback, so that a REQ change made from inside it does not find this one
	// still pending.
	bus->pending_req = -1;
	// The bit is written without update_phase, because REQ plays no part in the phase.
	if (level)
		bus->linestate |= 0x04;
	else
		bus->linestate &= uint8_t(~0x04);
	if (bus->interface.line_change_cb != nullptr)
		bus->interface.line_change_cb(device, SCSI_LINE_REQ, level);
}

// REQ from a target: a change still on its way lands first.
void target_req(running_device *device, scsibus_state *bus, uint8_t level)
{
	// There is one timer and one pending level, so without this step asserting and releasing REQ
	// within 90 ns would lose the first edge.
	if (bus->pending_req >= 0)
	{
		timer_set_enabled(bus->req_timer, 0);
		apply_req(device, bus, uint8_t(bus->pending_req));
	}
	bus->req = level;
	bus->pending_req = level;
	timer_arm_once(bus->req_timer, REQ_DELAY, level);
}

// Leaves a line alone when it already has the level, so that the host's callback is not told of a
// change that did not happen.
void target_line(running_device *device, scsibus_state *bus, uint8_t line, uint8_t level)
{
	if (((bus->linestate >> line) & 1) != level)
		scsibus_target_set_line(device, line, level);
}

// The mask only keeps the index inside the array: -1 becomes 7. Callers must have made sure that a
// target is selected.
scsi_instance *current(scsibus_state *bus) { return bus->targets[bus->selected & 7]; }

// The phase's lines, its byte on the data lines for the host, then REQ.
void enter_phase(running_device *device, scsibus_state *bus, uint8_t phase)
{
	bus->target_phase = phase;
	// The lines change one at a time, each with its own callback, so the host can see a phase in
	// between: from command (2) to data in (1), C/D is released first and the phase reads 0 until
	// I/O is asserted.
	target_line(device, bus, SCSI_LINE_MSG, (phase & 4) ? 0 : 1);
	target_line(device, bus, SCSI_LINE_CD, (phase & 2) ? 0 : 1);
	target_line(device, bus, SCSI_LINE_IO, (phase & 1) ? 0 : 1);
	switch (phase)
	{
		case SCSI_PHASE_DATAIN: bus->data = bus->buffer[bus->buffer_pos]; break;
		case SCSI_PHASE_STATUS: bus->data = scsi_get_status(current(bus)); break;
		case SCSI_PHASE_MESSAGE_IN: bus->data = 0x00; break;   // COMMAND COMPLETE
		default: break;
	}
	// REQ goes last, so that the phase lines and the data byte are in place when the host sees it.
	target_req(device, bus, 0);
}

void release_bus(running_device *device, scsibus_state *bus)
{
	if (bus->selected < 0)
		return;
	// Cleared before any callback runs, so that a nested call returns at the check above.
	bus->selected = -1;
	bus->target_phase = SCSI_PHASE_BUS_FREE;
	// REQ is released without the 90 ns delay. The timer is stopped first, or a late REQ could
	// still appear on the free bus.
	if (bus->pending_req >= 0 || bus->req == 0)
	{
		timer_set_enabled(bus->req_timer, 0);
		bus->req = 1;
		apply_req(device, bus, 1);
	}
	// BSY comes last; releasing it is what turns the phase into bus free.
	for (uint8_t line : { SCSI_LINE_MSG, SCSI_LINE_CD, SCSI_LINE_IO, SCSI_LINE_BSY })
		target_line(device, bus, line, 1);
}

// The next piece of the data phase: whole transfer units that fit.
void next_piece(running_device *device, scsibus_state *bus)
{
	scsi_instance *t = current(bus);
	const int unit = scsi_get_transfer_unit(t);
	// Not even one unit would fit, and the piece below would come out as 0 bytes. The data phase
	// is given up and the target goes straight to its status.
	if (unit > BUFFER_BYTES)
	{
		logerror("scsibus: blocks of %d bytes are beyond the bus's buffer\n", unit);
		bus->remaining = 0;
		enter_phase(device, bus, SCSI_PHASE_STATUS);
		return;
	}
	// Rounds the buffer down to whole units: 512-byte units give 16 x 512 = 8192, 2352-byte units
	// 3 x 2352 = 7056. A transfer of 10240 bytes in 512-byte units thus takes pieces of 8192 and
	// 2048.
	const int piece = (BUFFER_BYTES / unit) * unit;
	bus->buffer_len = bus->remaining < piece ? bus->remaining : piece;
	bus->buffer_pos = 0;
	if (scsi_get_phase(t) == SCSI_DATA_IN)
	{
		// Data in is fetched before the phase starts, because enter_phase puts the first byte of
		// the buffer on the bus. Data out is handed over in host_ack_released, once the piece is
		// full.
		scsi_read_data(t, bus->buffer, bus->buffer_len);
		enter_phase(device, bus, SCSI_PHASE_DATAIN);
	}
	else
		enter_phase(device, bus, SCSI_PHASE_DATAOUT);
}

void execute(running_device *device, scsibus_state *bus)
{
	scsi_instance *t = current(bus);
	scsi_set_command(t, bus->command, bus->command_length);
	int length = 0;
	scsi_exec_command(t, &length);
	const int phase = scsi_get_phase(t);
	// A command that reports no length or no data phase goes directly to status.
	if (length > 0 && (phase == SCSI_DATA_IN || phase == SCSI_DATA_OUT))
	{
		bus->remaining = length;
		next_piece(device, bus);
	}
	else
		enter_phase(device, bus, SCSI_PHASE_STATUS);
}

void select_target(running_device *device, scsibus_state *bus)
{
	// The highest attached ID wins, and bits without a target are passed over: data 0x81 selects
	// ID 0 when nothing is attached at 7.
	for (int id = 7; id >= 0; id--)
		if (bus->targets[id] != nullptr && ((bus->data >> id) & 1))
		{
			bus->selected = int8_t(id);
			bus->target_phase = TARGET_SELECTED;
			bus->command_pos = 0;
			// A provisional length; host_ack replaces it when the first command byte arrives.
			bus->command_length = 6;
			bus->req = 1;
			target_line(device, bus, SCSI_LINE_BSY, 0);
			return;
		}
}

// The host's ACK on the byte under REQ.
void host_ack(running_device *device, scsibus_state *bus)
{
	// An ACK counts once per byte, and only while the target drives REQ. Repeated assertions
	// change nothing.
	if (bus->selected < 0 || bus->req != 0 || bus->acked)
		return;
	bus->acked = 1;
	switch (bus->target_phase)
	{
		case SCSI_PHASE_COMMAND:
			// The first byte is the opcode, which sets how many bytes the target asks for. If the
			// length is 10, host_ack_released asserts REQ again until command_pos reaches 10 and
			// then executes.
			if (bus->command_pos == 0)
				bus->command_length = uint8_t(scsi_command_length(bus->data));
			// The byte is taken when ACK reaches the bus, 90 ns after the host's write, so the
			// host has to keep it on the data lines until then.
			bus->command[bus->command_pos++] = bus->data;
			break;
		case SCSI_PHASE_DATAOUT: bus->buffer[bus->buffer_pos++] = bus->data; break;
		case SCSI_PHASE_DATAIN: bus->buffer_pos++; break;
		default: break;
	}
	// Releasing REQ tells the host that the byte was taken; the target now waits for ACK to be
	// released.
	target_req(device, bus, 1);
}

void host_ack_released(running_device *device, scsibus_state *bus);

// The host's ACK reaches the bus, and the target answers it.
void apply_ack(running_device *device, scsibus_state *bus, uint8_t level)
{
	// Cleared first, so that the bus no longer counts this level as on its way while the target
	// answers it.
	bus->pending_ack = -1;
	set_level(bus, SCSI_LINE_ACK, level);
	if (level == 0)
		host_ack(device, bus);
	else
		host_ack_released(device, bus);
}

void ack_timer_callback(running_machine *, void *ptr, int32_t param)
{
	running_device *device = static_cast<running_device *>(ptr);
	apply_ack(device, get_token(device), uint8_t(param & 1));
}

// The host dropped ACK: the next byte, or the next phase.
void host_ack_released(running_device *device, scsibus_state *bus)
{
	// Ignores a release that does not end an acknowledged byte, such as the host setting an idle
	// ACK line high.
	if (bus->selected < 0 || !bus->acked)
		return;
	bus->acked = 0;
	switch (bus->target_phase)
	{
		case SCSI_PHASE_COMMAND:
			if (bus->command_pos < bus->command_length)
				target_req(device, bus, 0);
			else
				execute(device, bus);
			break;
		case SCSI_PHASE_DATAIN:
		case SCSI_PHASE_DATAOUT:
			// Within a piece the phase stays the same; a data-in byte must be on the bus before
			// REQ is asserted for it.
			if (bus->buffer_pos < bus->buffer_len)
			{
				if (bus->target_phase == SCSI_PHASE_DATAIN)
					bus->data = bus->buffer[bus->buffer_pos];
				target_req(device, bus, 0);
				break;
			}
			// The target gets the whole piece in one call, before next_piece resets the position
			// and the buffer is filled again.
			if (bus->target_phase == SCSI_PHASE_DATAOUT)
				scsi_write_data(current(bus), bus->buffer, bus->buffer_len);
			bus->remaining -= bus->buffer_len;
			if (bus->remaining > 0)
				next_piece(device, bus);
			else
				enter_phase(device, bus, SCSI_PHASE_STATUS);
			break;
		// Status and message in are one byte each, so a single handshake ends them. After the
		// message the bus is freed.
		case SCSI_PHASE_STATUS: enter_phase(device, bus, SCSI_PHASE_MESSAGE_IN); break;
		case SCSI_PHASE_MESSAGE_IN: release_bus(device, bus); break;
		default: break;
	}
}

} // anonymous namespace

void init_scsibus(running_device *device)
{
	scsibus_state *bus = get_token(device);
	if (bus->targets_created)
		return;
	// Set before the loop and not saved, as the targets are created anew at each start.
	bus->targets_created = 1;
	if (const scsiconfig_table *table = bus->interface.scsidevs)
		for (int n = 0; n < table->devs_present && n < 8; n++)
		{
			const scsiconfig_item &item = table->devices[n];
			// Two targets on one ID would share a slot, and the first instance would be lost.
			if (item.scsiID < 0 || item.scsiID > 7 || bus->targets[item.scsiID] != nullptr)
				fatal_error("scsibus: SCSI ID %d is out of range or given twice\n", item.scsiID);
			if (item.scsiclass != SCSI_DEVICE_HARDDISK)
				fatal_error("scsibus: unknown device class %d for SCSI ID %d\n", item.scsiclass, item.scsiID);
			// A null image tag becomes an empty string, so both calls below get a valid pointer.
			const char *disk = item.diskregion != nullptr ? item.diskregion : "";
			scsi_alloc_instance(device->machine, &scsi_harddisk_class, &bus->targets[item.scsiID], disk);
			scsi_register_state(bus->targets[item.scsiID], "scsihd", disk);
		}

}

const scsi_class *scsi_device_class(int scsiclass)
{
	switch (scsiclass)
	{
		case SCSI_DEVICE_HARDDISK: return &scsi_harddisk_class;
		case SCSI_DEVICE_CDROM: return &scsi_cdrom_class;
		default: return nullptr;
	}
}

uint8_t scsibus_get_lines(running_device *device)
{
	return get_token(device)->linestate;
}

uint8_t scsibus_get_line(running_device *device, uint8_t line)
{
	// 0 is also the level of an asserted line, so the result does not tell a bad line number from
	// an asserted line.
	if (line > 7)
		return 0;
	return uint8_t((get_token(device)->linestate >> line) & 1);
}

uint8_t scsibus_get_phase(running_device *device)
{
	return get_token(device)->bus_phase;
}

uint8_t scsibus_id_from_bit(uint8_t value)
{
	switch (value)
	{
		case 0x02: return 1;
		case 0x04: return 2;
		case 0x08: return 3;
		case 0x10: return 4;
		case 0x20: return 5;
		case 0x40: return 6;
		case 0x80: return 7;
		default:   return 0;
	}
}

void scsibus_set_line(running_device *device, uint8_t line, uint8_t state)
{
	if (line > 7)
		return;
	scsibus_state *bus = get_token(device);
	state = state ? 1 : 0;
	if (line == SCSI_LINE_ACK)
	{
		// a change still on its way lands first
		if (bus->pending_ack >= 0)
		{
			// Lets a quick assert and release of ACK both reach the target. If the second write
			// replaced the first, the handshake would miss a byte.
			timer_set_enabled(bus->ack_timer, 0);
			apply_ack(device, bus, uint8_t(bus->pending_ack));
		}
		bus->pending_ack = state;
		timer_arm_once(bus->ack_timer, REQ_DELAY, state);
		return;
	}
	const uint8_t old = (bus->linestate >> line) & 1;
	set_level(bus, line, state);
	// Only edges act on the target; writing the same level again selects nothing and resets
	// nothing.
	if (old == state)
		return;
	switch (line)
	{
		case SCSI_LINE_SEL:
			// Selection needs a free bus: bit 1 is BSY, and high means not asserted. The data byte
			// must already hold the ID bit, since select_target reads it at once.
			if (state == 0 && bus->selected < 0 && (bus->linestate & 0x02))
				select_target(device, bus);
			else if (state == 1 && bus->target_phase == TARGET_SELECTED)
				enter_phase(device, bus, SCSI_PHASE_COMMAND);
			break;
		case SCSI_LINE_RST:
			if (state == 0)
				release_bus(device, bus);
			break;
		default:
			break;
	}
}

uint8_t scsibus_data_r(running_device *device)
{
	return get_token(device)->data;
}

void scsibus_data_w(running_device *device, uint8_t data)
{
	get_token(device)->data = data;
}

void scsibus_target_set_line(running_device *device, uint8_t line, uint8_t state)
{
	scsibus_state *bus = get_token(device);
	if (line > 7)
		return;
	state = state ? 1 : 0;
	if (line == SCSI_LINE_REQ)
	{
		timer_arm_once(bus->req_timer, REQ_DELAY, state);
		return;
	}
	// The level is stored before the callback, so the host reads the new lines and phase from
	// inside it.
	set_level(bus, line, state);
	if (bus->interface.line_change_cb != nullptr)
		bus->interface.line_change_cb(device, line, state);
}

void req_timer_callback(running_machine *, void *ptr, int32_t param)
{
	running_device *device = static_cast<running_device *>(ptr);
	// Goes through apply_req so that the pending mark, the line and the host's callback stay in
	// step.
	apply_req(device, get_token(device), uint8_t(param & 0xff));
}

void scsibus_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Answers one request per call through the matching member of info; a request not listed
	// leaves info untouched.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(scsibus_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(scsibus_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(scsibus_device_reset); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(scsibus_stop); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SCSI bus"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "SCSI"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/scsibus.cpp"); break;
	}
}
