// devcb.cpp - resolving device callbacks.
#include "emu/devcb.h"

#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"

#include <cstring>

// Turns a chip's constant callback descriptors into records that can be called while the machine
// runs. Each resolver clears its record, looks at the descriptor's kind and routines, finds the
// target by tag and stores one of the static adapters. A later call hands the record's target
// pointer to that adapter, which takes the real routine and real target from the record or, for an
// input port, uses the pointer as the port itself. Except for ports, target is the record's own
// address, so a resolved record must stay in place: a copy would still call through the old one.
static const char *const space_names[ADDRESS_SPACES] = { "program", "data", "I/O", "" };

/* ----- adapters ----- */

// Every routine is called through its own type: a routine of the chip's own
// shape goes through an adapter too, with its target as the real target.

static running_device *real_device(const void *realtarget)
{
	// The record keeps its real target as a const void pointer because it may be a device or an
	// address space; the device routines take a non-const device, so the const is dropped here.
	return static_cast<running_device *>(const_cast<void *>(realtarget));
}

// The routine's int is passed on unmasked, unlike in the line reads from a byte handler or a port,
// so the routine itself has to keep to 0 or 1.
static int read_line_from_line(const void *target)
{
	const auto *r = static_cast<const devcb_resolved_read_line *>(target);
	return (*r->real.readline)(real_device(r->realtarget));
}

static void write_line_to_line(const void *target, int state)
{
	const auto *r = static_cast<const devcb_resolved_write_line *>(target);
	(*r->real.writeline)(real_device(r->realtarget), state);
}

static uint8_t read8_from_read8_device(const void *target, uint32_t offset)
{
	const auto *r = static_cast<const devcb_resolved_read8 *>(target);
	return (*r->real.readdevice)(real_device(r->realtarget), offset);
}

static void write8_to_write8_device(const void *target, uint32_t offset, uint8_t data)
{
	const auto *r = static_cast<const devcb_resolved_write8 *>(target);
	(*r->real.writedevice)(real_device(r->realtarget), offset, data);
}

// Here the real target is the address space that find_space returned, not the CPU. An adapter must
// read the same union member its resolver filled, so this one may only be stored together with
// readspace.
static uint8_t read8_from_read8_space(const void *target, uint32_t offset)
{
	const auto *r = static_cast<const devcb_resolved_read8 *>(target);
	return (*r->real.readspace)(static_cast<const _address_space *>(r->realtarget), offset);
}

static void write8_to_write8_space(const void *target, uint32_t offset, uint8_t data)
{
	const auto *r = static_cast<const devcb_resolved_write8 *>(target);
	(*r->real.writespace)(static_cast<const _address_space *>(r->realtarget), offset, data);
}

static int read_line_from_read8_device(const void *target)
{
	const auto *r = static_cast<const devcb_resolved_read_line *>(target);
	// A line has no offset, so the byte handler is read at offset 0 and bit 0 alone becomes the
	// state: 0xfe gives 0, 0x81 gives 1.
	return (*r->real.readdevice)(real_device(r->realtarget), 0) & 1;
}

static int read_line_from_read8_space(const void *target)
{
	const auto *r = static_cast<const devcb_resolved_read_line *>(target);
	return (*r->real.readspace)(static_cast<const _address_space *>(r->realtarget), 0) & 1;
}

// The state is sent to offset 0 narrowed to a byte but not reduced to bit 0: 1 writes 0x01, 0xff
// writes 0xff, and 0x100 would write 0x00.
static void write_line_to_write8_device(const void *target, int state)
{
	const auto *r = static_cast<const devcb_resolved_write_line *>(target);
	(*r->real.writedevice)(real_device(r->realtarget), 0, uint8_t(state));
}

static void write_line_to_write8_space(const void *target, int state)
{
	const auto *r = static_cast<const devcb_resolved_write_line *>(target);
	(*r->real.writespace)(static_cast<const _address_space *>(r->realtarget), 0, uint8_t(state));
}

// A line has one value whatever the offset, so the offset is ignored. The int is narrowed to 8
// bits, not masked to bit 0.
static uint8_t read8_from_read_line(const void *target, uint32_t)
{
	const auto *r = static_cast<const devcb_resolved_read8 *>(target);
	return uint8_t((*r->real.readline)(real_device(r->realtarget)));
}

// Only bit 0 of the byte reaches the line: 0x03 writes state 1, 0xfe writes state 0.
static void write8_to_write_line(const void *target, uint32_t, uint8_t data)
{
	const auto *r = static_cast<const devcb_resolved_write8 *>(target);
	(*r->real.writeline)(real_device(r->realtarget), data & 1);
}

static int read_line_from_port(const void *target)
{
	// For ports the target is the port configuration and not the record; realtarget and real stay
	// zero and must not be used here.
	return input_port_read_direct(static_cast<const input_port_config *>(target)) & 1;
}

static void write_line_to_port(const void *target, int state)
{
	// The whole state goes out with a full 32-bit mask, whereas the byte version below passes 0xff
	// as its mask.
	input_port_write_direct(static_cast<const input_port_config *>(target), uint32_t(state), 0xffffffff);
}

static uint8_t read8_from_port(const void *target, uint32_t)
{
	// Keeps the low byte of the port value: 0x1234 reads as 0x34.
	return uint8_t(input_port_read_direct(static_cast<const input_port_config *>(target)));
}

static void write8_to_port(const void *target, uint32_t, uint8_t data)
{
	input_port_write_direct(static_cast<const input_port_config *>(target), data, 0xff);
}

static void write_line_to_cpu_line(const void *target, int state)
{
	const auto *r = static_cast<const devcb_resolved_write_line *>(target);
	// The union holds a line number here, not a routine. Any nonzero state asserts the line, so 2
	// or -1 act like 1.
	cpu_queue_input_line(real_device(r->realtarget), int(r->real.line),
	                     (state != 0) ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- lookups ----- */

// Relative to the requester's owner ("owner:tag"); without an owner, among
// all devices of the machine.
static running_device *find_relative(running_device *device, const char *tag)
{
	if (device->owner != nullptr)
		return device_find_subdevice(device->owner, tag);
	return machine_find_device(device->machine, tag);
}

// Ports are searched by tag in the machine's one list; the requester's owner plays no part, unlike
// in find_relative.
static const input_port_config *find_port(running_device *device, const char *tag)
{
	return tagged_list_find(device->machine->portlist, tag);
}

// The CPU and its space for kinds 4-7; fatal when either is missing.
static const void *find_space(running_device *device, uint32_t kind, const char *tag, const char *who)
{
	running_device *cpu = find_relative(device, tag);
	// The checks in these helpers count on fatal_error not returning, as the pointer is used right
	// after.
	if (cpu == nullptr)
		fatal_error("%s: unable to find CPU '%s' (requested by %s '%s')", who, tag, running_device_name(device),
		            dynstr_text(&device->tag));
	// The space number is the kind's distance from the first memory kind: kind 6 gives 2, which
	// the message below names "I/O".
	const int spacenum = int(kind - DEVCB_TYPE_MEMORY_0);
	if (cpu->space[spacenum] == nullptr)
		fatal_error("%s: unable to find CPU '%s' %s space (requested by %s '%s')", who, tag, space_names[spacenum],
		            running_device_name(device), dynstr_text(&device->tag));
	return cpu->space[spacenum];
}

static const input_port_config *require_port(running_device *device, const char *tag, const char *who)
{
	const input_port_config *port = find_port(device, tag);
	if (port == nullptr)
		fatal_error("%s: unable to find input port '%s' (requested by %s '%s')", who, tag,
		            running_device_name(device), dynstr_text(&device->tag));
	return port;
}

// Kind 1: the requester; kind 3: by tag, relative or absolute.
static running_device *require_device(running_device *device, uint32_t kind, const char *tag, bool relative,
                                      const char *who)
{
	// This must come before any lookup: the descriptors for the requester itself carry a null tag.
	if (kind == DEVCB_TYPE_SELF)
		return device;
	// The line resolvers pass relative as true and the 8-bit resolvers pass false, so the same
	// device tag may be looked up under the owner for a line but machine-wide for a byte port.
	running_device *target = relative ? find_relative(device, tag) : machine_find_device(device->machine, tag);
	if (target == nullptr)
		fatal_error("%s: unable to find device '%s' (requested by %s '%s')", who, tag, running_device_name(device),
		            dynstr_text(&device->tag));
	return target;
}

static bool is_space_kind(uint32_t kind)
{
	return kind >= DEVCB_TYPE_MEMORY_0 && kind < DEVCB_TYPE_MEMORY_0 + ADDRESS_SPACES;
}

static bool is_device_kind(uint32_t kind)
{
	return kind == DEVCB_TYPE_SELF || kind == DEVCB_TYPE_DEVICE;
}

/* ----- resolvers ----- */

void devcb_resolve_read_line(devcb_resolved_read_line *resolved, const devcb_read_line *config, running_device *device)
{
	// Handed to the shared lookup helpers so that their fatal messages name the resolver that
	// failed.
	static const char who[] = "devcb_resolve_read_line";
	// Clearing first is what makes a callback unconnected: when no branch below matches, the
	// routine stays null and the devcb_call functions do nothing or return 0. CPU line kinds match
	// no branch here and end up that way too.
	std::memset(resolved, 0, sizeof(*resolved));
	const uint32_t kind = config->type;

	if (kind == DEVCB_TYPE_INPUT)
	{
		resolved->target = require_port(device, config->tag, who);
		resolved->read = read_line_from_port;
	}
	else if (is_space_kind(kind) && config->readspace != nullptr)
	{
		// The adapter gets the record itself, through which it reaches both the space and the
		// routine set below.
		resolved->target = resolved;
		resolved->read = read_line_from_read8_space;
		resolved->realtarget = find_space(device, kind, config->tag, who);
		resolved->real.readspace = config->readspace;
	}
	else if (is_device_kind(kind) && (config->readline != nullptr || config->readdevice != nullptr))
	{
		// Reached only when a routine is set, so a descriptor with a tag but no routine is left
		// unconnected without its tag being looked up.
		running_device *target = require_device(device, kind, config->tag, true, who);
		// With both routines set, the one already shaped like a line wins over the byte handler.
		if (config->readline != nullptr)
		{
			resolved->target = resolved;
			resolved->read = read_line_from_line;
			resolved->realtarget = target;
			resolved->real.readline = config->readline;
		}
		else
		{
			resolved->target = resolved;
			resolved->read = read_line_from_read8_device;
			resolved->realtarget = target;
			resolved->real.readdevice = config->readdevice;
		}
	}
}

// Follows the same steps as the read line resolver, with one more kind: a numbered input line of a
// CPU, which needs no routine in the descriptor.
void devcb_resolve_write_line(devcb_resolved_write_line *resolved, const devcb_write_line *config,
                              running_device *device)
{
	static const char who[] = "devcb_resolve_write_line";
	std::memset(resolved, 0, sizeof(*resolved));
	const uint32_t kind = config->type;

	if (kind == DEVCB_TYPE_INPUT)
	{
		resolved->target = require_port(device, config->tag, who);
		resolved->write = write_line_to_port;
	}
	else if (is_space_kind(kind) && config->writespace != nullptr)
	{
		resolved->target = resolved;
		resolved->write = write_line_to_write8_space;
		resolved->realtarget = find_space(device, kind, config->tag, who);
		resolved->real.writespace = config->writespace;
	}
	else if (kind >= DEVCB_TYPE_CPU_LINE_0 && kind <= DEVCB_TYPE_CPU_LINE(DEVCB_MAX_CPU_LINE))
	{
		// The CPU is found relative to the requester's owner, just as find_space does it.
		running_device *cpu = find_relative(device, config->tag);
		if (cpu == nullptr)
			fatal_error("%s: unable to find CPU '%s' (requested by %s '%s')", who, config->tag,
			            running_device_name(device), dynstr_text(&device->tag));
		resolved->target = resolved;
		resolved->write = write_line_to_cpu_line;
		resolved->realtarget = cpu;
		resolved->real.line = intptr_t(kind - DEVCB_TYPE_CPU_LINE_0);
	}
	else if (is_device_kind(kind) && (config->writeline != nullptr || config->writedevice != nullptr))
	{
		running_device *target = require_device(device, kind, config->tag, true, who);
		if (config->writeline != nullptr)
		{
			resolved->target = resolved;
			resolved->write = write_line_to_line;
			resolved->realtarget = target;
			resolved->real.writeline = config->writeline;
		}
		else
		{
			resolved->target = resolved;
			resolved->write = write_line_to_write8_device;
			resolved->realtarget = target;
			resolved->real.writedevice = config->writedevice;
		}
	}
}

// The descriptor has the same fields as the one for a read line, but the preferences differ: the
// byte handler comes first and device tags are searched machine-wide.
void devcb_resolve_read8(devcb_resolved_read8 *resolved, const devcb_read8 *config, running_device *device)
{
	static const char who[] = "devcb_resolve_read8";
	std::memset(resolved, 0, sizeof(*resolved));
	const uint32_t kind = config->type;

	if (kind == DEVCB_TYPE_INPUT)
	{
		resolved->target = require_port(device, config->tag, who);
		resolved->read = read8_from_port;
	}
	else if (is_space_kind(kind) && config->readspace != nullptr)
	{
		resolved->target = resolved;
		resolved->read = read8_from_read8_space;
		// CPU tags stay relative to the requester's owner even here, although device tags in this
		// resolver do not.
		resolved->realtarget = find_space(device, kind, config->tag, who);
		resolved->real.readspace = config->readspace;
	}
	else if (is_device_kind(kind) && (config->readline != nullptr || config->readdevice != nullptr))
	{
		running_device *target = require_device(device, kind, config->tag, false, who);
		// The byte handler needs no conversion and is taken first; a line routine serves only when
		// there is no byte handler.
		if (config->readdevice != nullptr)
		{
			resolved->target = resolved;
			resolved->read = read8_from_read8_device;
			resolved->realtarget = target;
			resolved->real.readdevice = config->readdevice;
		}
		else
		{
			resolved->target = resolved;
			resolved->read = read8_from_read_line;
			resolved->realtarget = target;
			resolved->real.readline = config->readline;
		}
	}
}

// Mirrors the 8-bit read resolver for writes. CPU input line kinds are not handled, so a
// descriptor with one stays unconnected.
void devcb_resolve_write8(devcb_resolved_write8 *resolved, const devcb_write8 *config, running_device *device)
{
	static const char who[] = "devcb_resolve_write8";
	std::memset(resolved, 0, sizeof(*resolved));
	const uint32_t kind = config->type;

	if (kind == DEVCB_TYPE_INPUT)
	{
		resolved->target = require_port(device, config->tag, who);
		resolved->write = write8_to_port;
	}
	else if (is_space_kind(kind) && config->writespace != nullptr)
	{
		resolved->target = resolved;
		resolved->write = write8_to_write8_space;
		resolved->realtarget = find_space(device, kind, config->tag, who);
		resolved->real.writespace = config->writespace;
	}
	else if (is_device_kind(kind) && (config->writeline != nullptr || config->writedevice != nullptr))
	{
		running_device *target = require_device(device, kind, config->tag, false, who);
		// When both routines are set the byte handler gets the full data and offset; the fallback
		// to a line routine passes on bit 0 alone and drops the offset.
		if (config->writedevice != nullptr)
		{
			resolved->target = resolved;
			resolved->write = write8_to_write8_device;
			resolved->realtarget = target;
			resolved->real.writedevice = config->writedevice;
		}
		else
		{
			resolved->target = resolved;
			resolved->write = write8_to_write_line;
			resolved->realtarget = target;
			resolved->real.writeline = config->writeline;
		}
	}
}
