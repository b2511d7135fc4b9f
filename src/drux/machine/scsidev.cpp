// scsidev.cpp - SCSI target classes and the generic class at their root.
#include "scsidev.h"

#include "emu/machine.h"
#include "emu/state.h"

#include <cstdlib>
#include <cstring>
#include <string>

// Keeps the state of a SCSI target and routes each operation to its class. The public functions
// mostly wrap one dispatch call, which enters at the instance's own class and climbs through
// scsi_forward until a class handles it, at the latest the generic one. A command is set first and
// then executed, which yields a length and a phase; data is moved after that, with the command
// bytes still in place because the read and write handlers look at them again. Status and sense
// are shared by all the classes of an instance and are set through scsi_set_sense.
struct scsi_instance
{
	const scsi_class *cls;
	running_machine * machine;
	std::string       tag;
	void *            device;
	uint8_t           command[16];
	int               command_length;
	int               phase;
	int               transfer_unit;
	uint8_t           status;
	uint8_t           sense_key, sense_code;
	uint8_t *         data;   // the classes' data, the root's first
};

namespace {

// Adds up the data of the base classes, which is also the offset of this class's own data. The
// generic class has 0 bytes, so a class directly on it starts at offset 0.
size_t bytes_below(const scsi_class *cls)
{
	size_t n = 0;
	for (const scsi_class *c = cls->base; c != nullptr; c = c->base)
		n += c->own_bytes;
	return n;
}

size_t all_bytes(const scsi_class *cls) { return bytes_below(cls) + cls->own_bytes; }

int dispatch(scsi_instance *instance, int operation, int64_t intparm, void *ptrparm)
{
	return instance->cls->dispatch(operation, instance, intparm, ptrparm);
}

// The commands every target answers.
int generic_exec(scsi_instance *instance, int *length)
{
	const uint8_t *b = instance->command;
	*length = 0;
	// Starts from a command that succeeds without data; a case that returns data changes both the
	// length and the phase.
	instance->phase = SCSI_STATUS;
	switch (b[0])
	{
		case 0x00:   // TEST UNIT READY
		case 0x01:   // REZERO UNIT
		case 0x04:   // FORMAT UNIT
		case 0x0b:   // SEEK(6)
		case 0x1b:   // START STOP UNIT
		case 0x1e:   // PREVENT ALLOW MEDIUM REMOVAL
			return 0;
		case 0x03:   // REQUEST SENSE: 0 asks for the 4 bytes of the first form
			*length = b[4] != 0 ? b[4] : 4;
			instance->phase = SCSI_DATA_IN;
			return 0;
		default:
			logerror("SCSI: unknown command %02x\n", b[0]);
			scsi_set_sense(instance, SCSI_SENSE_ILLEGAL_REQUEST, 0x20);
			return 0;
	}
}

void generic_read(scsi_instance *instance, uint8_t *buffer, int length)
{
	std::memset(buffer, 0, size_t(length));
	if (instance->command[0] != 0x03)
		return;
	// extended sense; the sense is then cleared
	const uint8_t sense[18] = { 0x70, 0, instance->sense_key, 0, 0, 0, 0, 10, 0, 0, 0, 0, instance->sense_code };
	// The 10 in the sense data counts the bytes after the first eight, 18 in all. A shorter
	// request gets only the front of it, yet the sense is cleared all the same, so a second
	// REQUEST SENSE reports none.
	std::memcpy(buffer, sense, size_t(length < 18 ? length : 18));
	instance->sense_key = instance->sense_code = 0;
}

int generic_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm)
{
	switch (operation)
	{
		case SCSIOP_EXEC_COMMAND: return generic_exec(instance, static_cast<int *>(ptrparm));
		case SCSIOP_SET_COMMAND:
		{
			// Clamped to the 16 bytes of the command buffer. The buffer is zeroed first so that a
			// 6-byte command doesn't keep the tail of a longer one before it.
			const int n = intparm < 0 ? 0 : intparm > 16 ? 16 : int(intparm);
			std::memset(instance->command, 0, sizeof(instance->command));
			std::memcpy(instance->command, ptrparm, size_t(n));
			instance->command_length = n;
			return 0;
		}
		case SCSIOP_GET_COMMAND:
			std::memcpy(ptrparm, instance->command, sizeof(instance->command));
			return instance->command_length;
		case SCSIOP_READ_DATA: generic_read(instance, static_cast<uint8_t *>(ptrparm), int(intparm)); return 0;
		case SCSIOP_WRITE_DATA: return 0;
		// A null tag becomes an empty string, since a std::string can't be assigned from a null
		// pointer.
		case SCSIOP_ALLOC_INSTANCE: instance->tag = ptrparm != nullptr ? static_cast<const char *>(ptrparm) : ""; return 0;
		case SCSIOP_DELETE_INSTANCE: return 0;
		case SCSIOP_GET_DEVICE: *static_cast<void **>(ptrparm) = instance->device; return 0;
		case SCSIOP_SET_DEVICE: instance->device = ptrparm; return 0;
		case SCSIOP_GET_PHASE: return instance->phase;
		case SCSIOP_SET_PHASE: instance->phase = int(intparm); return 0;
		default: return 0;
	}
}

} // anonymous namespace

const scsi_class scsi_generic_class = { nullptr, generic_dispatch, 0 };

// The caller passes its own class, not the instance's. Going by instance->cls would send a middle
// class of a longer chain back to itself without end.
int scsi_forward(const scsi_class *cls, int operation, scsi_instance *instance, int64_t intparm, void *ptrparm)
{
	if (cls->base == nullptr)
		return 0;
	return cls->base->dispatch(operation, instance, intparm, ptrparm);
}

void *scsi_class_data(scsi_instance *instance, const scsi_class *cls)
{
	return instance->data + bytes_below(cls);
}

void scsi_alloc_instance(running_machine *machine, const scsi_class *cls, scsi_instance **instance, const char *tag)
{
	scsi_instance *i = new scsi_instance();
	i->cls = cls;
	i->machine = machine;
	i->transfer_unit = 1;
	i->phase = SCSI_STATUS;
	// The extra byte keeps the size above zero for a class chain without data, where calloc could
	// return null. Class data starts as zeros.
	i->data = static_cast<uint8_t *>(std::calloc(all_bytes(cls) + 1, 1));
	// Comes last, so that a class handling this operation finds its data and the machine in place.
	dispatch(i, SCSIOP_ALLOC_INSTANCE, 0, const_cast<char *>(tag));
	*instance = i;
}

void scsi_register_state(scsi_instance *instance, const char *module, const char *tag)
{
	running_machine *machine = instance->machine;
	// The entries point into the instance, so it must stay at its address while they are in use.
	// The class, tag and device aren't among them and have to be set up again by the owner.
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "scsi->command", instance->command, 1, 16 },           { "scsi->command_length", &instance->command_length, 4, 1 },
		{ "scsi->phase", &instance->phase, 4, 1 },               { "scsi->transfer_unit", &instance->transfer_unit, 4, 1 },
		{ "scsi->status", &instance->status, 1, 1 },             { "scsi->sense_key", &instance->sense_key, 1, 1 },
		{ "scsi->sense_code", &instance->sense_code, 1, 1 },
		{ "scsi->data", instance->data, 1, uint32_t(all_bytes(instance->cls) + 1) },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the bus divides its buffer by the unit
	state_require_range(machine, instance->transfer_unit, 1, INT32_MAX,
	                    (std::string("the ") + module + "'s transfer unit").c_str());
}

void scsi_delete_instance(scsi_instance *instance)
{
	if (instance == nullptr)
		return;
	// Sent before the memory goes, while a class can still reach its data.
	dispatch(instance, SCSIOP_DELETE_INSTANCE, 0, nullptr);
	std::free(instance->data);
	delete instance;
}

void scsi_set_command(scsi_instance *instance, const uint8_t *command, int length)
{
	dispatch(instance, SCSIOP_SET_COMMAND, length, const_cast<uint8_t *>(command));
}

int scsi_get_command(scsi_instance *instance, uint8_t *command)
{
	return dispatch(instance, SCSIOP_GET_COMMAND, 0, command);
}

void scsi_exec_command(scsi_instance *instance, int *length)
{
	// A block command may have left a larger unit behind, such as 2048; replies like INQUIRY move
	// by the byte. The status is reset here because scsi_set_sense only ever raises it.
	instance->transfer_unit = 1;
	instance->status = SCSI_STATUS_GOOD;
	// every command but REQUEST SENSE starts with no sense
	if (instance->command[0] != 0x03)
		instance->sense_key = instance->sense_code = 0;
	*length = 0;
	dispatch(instance, SCSIOP_EXEC_COMMAND, 0, length);
	// Whatever length or phase the handler left, a command with a sense ends without data.
	// Handlers therefore only set the sense and return.
	if (instance->status != SCSI_STATUS_GOOD)
	{
		*length = 0;
		instance->phase = SCSI_STATUS;
	}
}

void scsi_read_data(scsi_instance *instance, uint8_t *buffer, int length)
{
	dispatch(instance, SCSIOP_READ_DATA, length, buffer);
}

void scsi_write_data(scsi_instance *instance, const uint8_t *buffer, int length)
{
	dispatch(instance, SCSIOP_WRITE_DATA, length, const_cast<uint8_t *>(buffer));
}

void scsi_set_phase(scsi_instance *instance, int phase) { dispatch(instance, SCSIOP_SET_PHASE, phase, nullptr); }
int scsi_get_phase(scsi_instance *instance) { return dispatch(instance, SCSIOP_GET_PHASE, 0, nullptr); }

void *scsi_get_device(scsi_instance *instance)
{
	void *device = nullptr;
	dispatch(instance, SCSIOP_GET_DEVICE, 0, &device);
	return device;
}

void scsi_set_device(scsi_instance *instance, void *device) { dispatch(instance, SCSIOP_SET_DEVICE, 0, device); }

int scsi_command_length(uint8_t opcode)
{
	// The top three bits are the group: 0x28 gives 1 and 10 bytes, 0xa8 gives 5 and 12 bytes.
	// Groups 3, 4, 6 and 7 are treated as 6 bytes.
	switch (opcode >> 5)
	{
		case 1: case 2: return 10;
		case 5: return 12;
		default: return 6;
	}
}

const uint8_t *scsi_command_bytes(scsi_instance *instance) { return instance->command; }
uint8_t scsi_get_status(scsi_instance *instance) { return instance->status; }

void scsi_set_sense(scsi_instance *instance, uint8_t key, uint8_t code)
{
	instance->sense_key = key;
	instance->sense_code = code;
	if (key != SCSI_SENSE_NONE)
		instance->status = SCSI_STATUS_CHECK_CONDITION;
}

running_machine *scsi_get_machine(scsi_instance *instance) { return instance->machine; }
const char *scsi_get_tag(scsi_instance *instance) { return instance->tag.c_str(); }
int scsi_get_transfer_unit(scsi_instance *instance) { return instance->transfer_unit; }
// Kept at 1 or more, as the unit serves as a divisor.
void scsi_set_transfer_unit(scsi_instance *instance, int bytes) { instance->transfer_unit = bytes > 0 ? bytes : 1; }

int scsi_length_byte(uint8_t value) { return value != 0 ? value : 256; }
uint32_t scsi_be16(const uint8_t *b) { return uint32_t(b[0] << 8 | b[1]); }
// The bytes are widened before the shift; a first byte of 0x80 or more would otherwise reach the
// sign bit of an int.
uint32_t scsi_be32(const uint8_t *b) { return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3]; }

void scsi_put_be32(uint8_t *p, uint32_t v)
{
	p[0] = uint8_t(v >> 24);
	p[1] = uint8_t(v >> 16);
	p[2] = uint8_t(v >> 8);
	p[3] = uint8_t(v);
}

void scsi_capacity_reply(uint8_t opcode, uint32_t blocks, uint32_t block_bytes, uint8_t *buffer, int length)
{
	uint8_t reply[12] = {};
	int size = 8;
	if (opcode == 0x1a)
	{
		// The mode data length leaves out its own byte: 11 of 12. The 8 is the size of the block
		// descriptor that follows the header.
		reply[0] = 11;
		reply[3] = 8;
		scsi_put_be32(reply + 4, blocks);
		scsi_put_be32(reply + 8, block_bytes);
		size = 12;
	}
	else
	{
		// READ CAPACITY wants the last block, not the count: 1000 blocks give 999. An empty medium
		// gives 0 rather than wrapping to 0xffffffff.
		scsi_put_be32(reply, blocks != 0 ? blocks - 1 : 0);
		scsi_put_be32(reply + 4, block_bytes);
	}
	std::memcpy(buffer, reply, size_t(length < size ? length : size));
}
