// info.h - the XML machine description ("listxml") and the build's version
// text.
//
// The document is streamed with formatted writes: the declaration, the
// document type (fixed text), the root element and one machine element per
// matching stand-alone system, each built from the system's machine
// configuration, ROM entries and input ports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct game_driver;

// Version number followed by the build date in parentheses.
extern const char build_version[];

// The description of every system of the list whose short name matches the
// pattern, in list order.
void listxml_write(FILE *out, const game_driver *const list[], const char *gamename);
// One machine element; nothing for a system that is not stand-alone.
void listxml_write_machine(FILE *out, const game_driver *gamedrv);

// One input field as the description reads it.
struct listxml_setting
{
	const char *name;
	uint32_t    value;
};

struct listxml_field
{
	uint32_t               type;         // the input type number
	uint8_t                player;       // from 0
	uint8_t                way;          // a joystick's ways (4 or 8)
	int32_t                min, max;     // analog range
	int32_t                sensitivity;
	int32_t                delta;
	bool                   reverse;
	const char *           name;
	const char *           port_tag;
	uint32_t               mask;
	uint32_t               defvalue;
	const listxml_setting *settings;
	int                    setting_count;
};

// The input, dipswitch, configuration, category and adjuster elements of
// the fields of a machine's input ports, in port and field order.
void listxml_write_ports(FILE *out, const listxml_field *fields, size_t count);
