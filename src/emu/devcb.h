// devcb.h - device callbacks: where a chip's lines and ports go.
//
// A chip's static configuration names each of its lines and ports with a
// descriptor (kind, tag, three routines). When the chip starts it resolves
// each descriptor into a resolved callback (target, routine). The routine
// is an adapter that calls the real routine, through its own type, with the
// real target: converting the shape where the target's handler has another
// shape than the one the chip calls. Four shapes: read line (-> 0/1), write line (state),
// 8-bit read (offset -> byte), 8-bit write (offset, byte).
//
//   kind      target
//   0         unconnected
//   1         the requesting device itself
//   2         the input port with the tag
//   3         the device with the tag
//   4-7       address space 0-3 of the CPU with the tag
//   8+n       input line n (0-34) of the CPU with the tag; write line only
//
// Unknown targets are fatal; a target connected through a null routine is
// simply unconnected.
#pragma once

#include <cstdint>

class running_device;
struct _address_space;
struct input_port_config;

/* ----- target kinds ----- */

enum devcb_target_kind : uint32_t
{
	DEVCB_TYPE_NULL     = 0,
	DEVCB_TYPE_SELF     = 1,
	DEVCB_TYPE_INPUT    = 2,
	DEVCB_TYPE_DEVICE   = 3,
	DEVCB_TYPE_MEMORY_0 = 4,    // + space number
	DEVCB_TYPE_CPU_LINE_0 = 8   // + input line
};

#define DEVCB_TYPE_MEMORY(space)   (uint32_t(DEVCB_TYPE_MEMORY_0) + uint32_t(space))
#define DEVCB_TYPE_CPU_LINE(line)  (uint32_t(DEVCB_TYPE_CPU_LINE_0) + uint32_t(line))
#define DEVCB_MAX_CPU_LINE         34

/* ----- handler shapes ----- */

typedef int (*read_line_device_func)(running_device *device);
typedef void (*write_line_device_func)(running_device *device, int state);
typedef uint8_t (*read8_device_func)(running_device *device, uint32_t offset);
typedef void (*write8_device_func)(running_device *device, uint32_t offset, uint8_t data);
typedef uint8_t (*devcb_read8_space_func)(const _address_space *space, uint32_t offset);
typedef void (*devcb_write8_space_func)(const _address_space *space, uint32_t offset, uint8_t data);

/* ----- descriptors (constant data in the chips' interface records) ----- */

// Read descriptors carry read routines; at most one is meant to be set.
struct devcb_read_line
{
	uint32_t               type;     // devcb_target_kind
	const char *           tag;
	read_line_device_func  readline;
	read8_device_func      readdevice;
	devcb_read8_space_func readspace;
};

struct devcb_write_line
{
	uint32_t                type;
	const char *            tag;
	write_line_device_func  writeline;
	write8_device_func      writedevice;
	devcb_write8_space_func writespace;
};

struct devcb_read8
{
	uint32_t               type;
	const char *           tag;
	read_line_device_func  readline;
	read8_device_func      readdevice;
	devcb_read8_space_func readspace;
};

struct devcb_write8
{
	uint32_t                type;
	const char *            tag;
	write_line_device_func  writeline;
	write8_device_func      writedevice;
	devcb_write8_space_func writespace;
};

// Positional initialisers, usable for all four descriptor types.
#define DEVCB_NULL                              { DEVCB_TYPE_NULL, nullptr, nullptr, nullptr, nullptr }
#define DEVCB_LINE(func)                        { DEVCB_TYPE_SELF, nullptr, func, nullptr, nullptr }
#define DEVCB_HANDLER(func)                     { DEVCB_TYPE_SELF, nullptr, nullptr, func, nullptr }
#define DEVCB_DEVICE_LINE(tag, func)            { DEVCB_TYPE_DEVICE, tag, func, nullptr, nullptr }
#define DEVCB_DEVICE_HANDLER(tag, func)         { DEVCB_TYPE_DEVICE, tag, nullptr, func, nullptr }
#define DEVCB_INPUT_PORT(tag)                   { DEVCB_TYPE_INPUT, tag, nullptr, nullptr, nullptr }
#define DEVCB_MEMORY_HANDLER(cpu, space, func)  { DEVCB_TYPE_MEMORY(space), cpu, nullptr, nullptr, func }
#define DEVCB_CPU_INPUT_LINE(cpu, line)         { DEVCB_TYPE_CPU_LINE(line), cpu, nullptr, nullptr, nullptr }

/* ----- resolved callbacks (in the chip's state block) ----- */

typedef int (*devcb_read_line_func)(const void *target);
typedef void (*devcb_write_line_func)(const void *target, int state);
typedef uint8_t (*devcb_read8_func)(const void *target, uint32_t offset);
typedef void (*devcb_write8_func)(const void *target, uint32_t offset, uint8_t data);

// The routine behind an adapter; for a CPU input line, the line number.
union devcb_real_routine
{
	read_line_device_func   readline;
	write_line_device_func  writeline;
	read8_device_func       readdevice;
	write8_device_func      writedevice;
	devcb_read8_space_func  readspace;
	devcb_write8_space_func writespace;
	intptr_t                line;
};

// The routine is an adapter: target is the record itself and the adapter
// calls the real routine with the real target (an input port is the target
// of its adapter). All zero when unconnected.
struct devcb_resolved_read_line
{
	const void *         target;
	devcb_read_line_func read;
	const void *         realtarget;
	devcb_real_routine   real;
};

struct devcb_resolved_write_line
{
	const void *          target;
	devcb_write_line_func write;
	const void *          realtarget;
	devcb_real_routine    real;
};

struct devcb_resolved_read8
{
	const void *       target;
	devcb_read8_func   read;
	const void *       realtarget;
	devcb_real_routine real;
};

struct devcb_resolved_write8
{
	const void *       target;
	devcb_write8_func  write;
	const void *       realtarget;
	devcb_real_routine real;
};

/* ----- resolving, from a device's start routine ----- */

void devcb_resolve_read_line(devcb_resolved_read_line *resolved, const devcb_read_line *config, running_device *device);
void devcb_resolve_write_line(devcb_resolved_write_line *resolved, const devcb_write_line *config,
                              running_device *device);
void devcb_resolve_read8(devcb_resolved_read8 *resolved, const devcb_read8 *config, running_device *device);
void devcb_resolve_write8(devcb_resolved_write8 *resolved, const devcb_write8 *config, running_device *device);

/* ----- calling ----- */

// 0 when unconnected.
inline int devcb_call_read_line(const devcb_resolved_read_line *resolved)
{
	return (resolved->read != nullptr) ? (*resolved->read)(resolved->target) : 0;
}

inline void devcb_call_write_line(const devcb_resolved_write_line *resolved, int state)
{
	if (resolved->write != nullptr)
		(*resolved->write)(resolved->target, state);
}

// 0 when unconnected.
inline uint8_t devcb_call_read8(const devcb_resolved_read8 *resolved, uint32_t offset)
{
	return (resolved->read != nullptr) ? (*resolved->read)(resolved->target, offset) : 0;
}

inline void devcb_call_write8(const devcb_resolved_write8 *resolved, uint32_t offset, uint8_t data)
{
	if (resolved->write != nullptr)
		(*resolved->write)(resolved->target, offset, data);
}
