// scsidev.h - SCSI target devices as classes: a class has a base class, a
// dispatch routine and data of its own; an instance holds the data of its
// class and of every base class, the base's first. A class handles the
// operations and commands it knows and hands the rest to its base class
// (scsi_forward). The generic class at the root keeps the command, the
// phase, the status and the sense data, and executes the commands every
// target has.
//
// Command lengths come from the group of the operation code: 6 bytes for
// group 0, 10 for groups 1 and 2, 12 for group 5.
#pragma once

#include <cstdint>
#include <cstddef>

class running_machine;
struct scsi_instance;

enum
{
	SCSIOP_EXEC_COMMAND = 0,   // intparm unused, ptrparm int *: the data length
	SCSIOP_SET_COMMAND,        // ptrparm the bytes, intparm their count
	SCSIOP_GET_COMMAND,        // ptrparm a 16-byte buffer; returns the count
	SCSIOP_READ_DATA,          // ptrparm the buffer, intparm its length
	SCSIOP_WRITE_DATA,
	SCSIOP_ALLOC_INSTANCE,     // ptrparm the image device's tag
	SCSIOP_DELETE_INSTANCE,
	SCSIOP_GET_DEVICE,         // ptrparm void **: the medium the target reads
	SCSIOP_SET_DEVICE,         // ptrparm the medium
	SCSIOP_GET_PHASE,          // returns the phase
	SCSIOP_SET_PHASE           // intparm the phase
};

// The phases a command leaves the target in.
enum { SCSI_DATA_OUT = 0, SCSI_DATA_IN = 1, SCSI_STATUS = 3 };

// Status bytes and sense keys.
enum { SCSI_STATUS_GOOD = 0x00, SCSI_STATUS_CHECK_CONDITION = 0x02 };
enum { SCSI_SENSE_NONE = 0, SCSI_SENSE_NOT_READY = 2, SCSI_SENSE_ILLEGAL_REQUEST = 5 };

typedef int (*scsi_dispatch_func)(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm);

struct scsi_class
{
	const scsi_class * base;
	scsi_dispatch_func dispatch;
	size_t             own_bytes;
};

// The root of every class.
extern const scsi_class scsi_generic_class;

// Hands an operation to the base class of cls; 0 at the root.
int scsi_forward(const scsi_class *cls, int operation, scsi_instance *instance, int64_t intparm, void *ptrparm);
// The data of cls inside the instance.
void *scsi_class_data(scsi_instance *instance, const scsi_class *cls);

void scsi_alloc_instance(running_machine *machine, const scsi_class *cls, scsi_instance **instance, const char *tag);
// Saves the instance with the machine's state, under the module and tag;
// only while save-state registration is open.
void scsi_register_state(scsi_instance *instance, const char *module, const char *tag);
void scsi_delete_instance(scsi_instance *instance);

void scsi_set_command(scsi_instance *instance, const uint8_t *command, int length);
int scsi_get_command(scsi_instance *instance, uint8_t *command);
// Runs the command: *length is the data to move, or -1 on error.
void scsi_exec_command(scsi_instance *instance, int *length);
void scsi_read_data(scsi_instance *instance, uint8_t *buffer, int length);
void scsi_write_data(scsi_instance *instance, const uint8_t *buffer, int length);
void scsi_set_phase(scsi_instance *instance, int phase);
int scsi_get_phase(scsi_instance *instance);
void *scsi_get_device(scsi_instance *instance);
void scsi_set_device(scsi_instance *instance, void *device);

// The command bytes as set, for the classes' own use (no dispatch).
const uint8_t *scsi_command_bytes(scsi_instance *instance);
// The command length for an operation code.
int scsi_command_length(uint8_t opcode);
// The status byte of the last command. Setting a sense key other than none
// makes the command end with CHECK CONDITION and no data; REQUEST SENSE
// reads the sense, every other command starts by clearing it.
uint8_t scsi_get_status(scsi_instance *instance);
void scsi_set_sense(scsi_instance *instance, uint8_t key, uint8_t code);
// The instance's machine and the tag it was made for.
running_machine *scsi_get_machine(scsi_instance *instance);
const char *scsi_get_tag(scsi_instance *instance);
// Data moved in pieces of this many bytes (a block command's block size,
// else 1); the bus hands read_data and write_data whole pieces.
int scsi_get_transfer_unit(scsi_instance *instance);
void scsi_set_transfer_unit(scsi_instance *instance, int bytes);

// The one-byte length of 6-byte commands (0 means 256) and the big-endian
// fields of the others.
int scsi_length_byte(uint8_t value);
uint32_t scsi_be16(const uint8_t *bytes);
uint32_t scsi_be32(const uint8_t *bytes);
void scsi_put_be32(uint8_t *bytes, uint32_t value);
// The reply of a block device to MODE SENSE(6) 1Ah (a header and one block
// descriptor) or READ CAPACITY 25h (the last block and the block size), cut
// to length; the rest of buffer is left alone.
void scsi_capacity_reply(uint8_t opcode, uint32_t blocks, uint32_t block_bytes, uint8_t *buffer, int length);
