// romload.h - ROM definitions: the entry records, the macros that write
// them, and the walk over a system's sources, regions and files.
//
// A table is an array of rom_module_entry ending with ROMTYPE_END. Sources
// are the driver (when it has a table) and then every device configuration
// that declares ROM entries, in device-list order.
#pragma once

#include <cstdint>

#include "lib/util/chd.h"

struct game_driver;
struct _machine_config;
struct dynstr;

struct rom_module_entry
{
	const char *_name;       // file name, region tag, BIOS name, source region
	const char *_hashdata;   // hash string, or per type a text or an integer
	uint32_t    _offset;
	uint32_t    _length;
	uint32_t    _flags;      // bits 0-3: the entry type
};
typedef rom_module_entry rom_entry;

// Either a game_driver or a device_config.
typedef void rom_source;

/* ----- entry types ----- */

enum
{
	ROMTYPE_LOAD = 0,
	ROMTYPE_REGION,
	ROMTYPE_END,
	ROMTYPE_RELOAD,
	ROMTYPE_CONTINUE,
	ROMTYPE_FILL,
	ROMTYPE_COPY,
	ROMTYPE_CARTRIDGE,
	ROMTYPE_IGNORE,
	ROMTYPE_SYSTEM_BIOS,
	ROMTYPE_DEFAULT_BIOS
};
#define ROMTYPE_ROM                 ROMTYPE_LOAD
#define ROMENTRY_TYPEMASK           0x0000000f

/* ----- region flags ----- */

#define ROMREGION_WIDTHMASK         0x00000300
#define ROMREGION_8BIT              0x00000000
#define ROMREGION_16BIT             0x00000100
#define ROMREGION_32BIT             0x00000200
#define ROMREGION_64BIT             0x00000300
#define ROMREGION_LE                0x00000000
#define ROMREGION_BE                0x00000400
#define ROMREGION_INVERT            0x00000800
#define ROMREGION_ERASE             0x00002000
#define ROMREGION_DATATYPEDISK      0x00004000
#define ROMREGION_LOADBYNAME        0x00008000
// A device region of a peripheral the machine runs without (a drive): when
// one of its required files is missing, the device is left out of the run.
#define ROMREGION_PERIPHERAL        0x00001000
#define ROMREGION_ERASEVALMASK      0x00ff0000
#define ROMREGION_ERASEVAL(x)       ((uint32_t(x) & 0xff) << 16)
#define ROMREGION_ERASE00           (ROMREGION_ERASE | ROMREGION_ERASEVAL(0))
#define ROMREGION_ERASEFF           (ROMREGION_ERASE | ROMREGION_ERASEVAL(0xff))

/* ----- load flags ----- */

#define DISK_READONLY               0x00000010
#define ROM_OPTIONAL                0x00000020
#define ROM_REVERSE                 0x00000040
#define ROM_INHERITFLAGS            0x00000080
#define ROM_GROUPSIZE(n)            ((uint32_t((n) - 1) & 15) << 8)
#define ROM_SKIP(n)                 ((uint32_t(n) & 15) << 12)
#define ROM_BITWIDTH(n)             ((uint32_t(n) & 15) << 16)
#define ROM_BITSHIFT(n)             ((uint32_t(n) & 15) << 20)
#define ROM_BIOS(n)                 ((uint32_t(n) & 255) << 24)
#define ROM_GROUPWORD               ROM_GROUPSIZE(2)
#define ROM_NIBBLE                  ROM_BITWIDTH(4)
#define ROM_INHERITEDFLAGS          (ROM_REVERSE | 0xffffff00)

/* ----- accessors ----- */

inline uint32_t ROMENTRY_GETTYPE(const rom_entry *r)       { return r->_flags & ROMENTRY_TYPEMASK; }
inline bool ROMENTRY_ISREGION(const rom_entry *r)          { return ROMENTRY_GETTYPE(r) == ROMTYPE_REGION; }
inline bool ROMENTRY_ISEND(const rom_entry *r)             { return ROMENTRY_GETTYPE(r) == ROMTYPE_END; }
inline bool ROMENTRY_ISFILE(const rom_entry *r)            { return ROMENTRY_GETTYPE(r) == ROMTYPE_LOAD; }
inline bool ROMENTRY_ISREGIONEND(const rom_entry *r)       { return ROMENTRY_ISREGION(r) || ROMENTRY_ISEND(r); }

inline const char *ROMREGION_GETTAG(const rom_entry *r)    { return r->_name; }
inline uint32_t ROMREGION_GETLENGTH(const rom_entry *r)    { return r->_length; }
inline uint32_t ROMREGION_GETFLAGS(const rom_entry *r)     { return r->_flags; }
inline bool ROMREGION_ISDISKDATA(const rom_entry *r)       { return (r->_flags & ROMREGION_DATATYPEDISK) != 0; }
inline bool ROMREGION_ISLOADBYNAME(const rom_entry *r)     { return (r->_flags & ROMREGION_LOADBYNAME) != 0; }

inline const char *ROM_GETNAME(const rom_entry *r)         { return r->_name; }
inline const char *ROM_GETHASHDATA(const rom_entry *r)     { return r->_hashdata; }
inline uint32_t ROM_GETOFFSET(const rom_entry *r)          { return r->_offset; }
inline uint32_t ROM_GETLENGTH(const rom_entry *r)          { return r->_length; }
inline uint32_t ROM_GETFLAGS(const rom_entry *r)           { return r->_flags; }
inline bool ROM_ISOPTIONAL(const rom_entry *r)             { return (r->_flags & ROM_OPTIONAL) != 0; }
inline uint32_t ROM_GETBIOSFLAGS(const rom_entry *r)       { return r->_flags >> 24; }

/* ----- hash strings in definitions ----- */

#define CRC(x)                      "c:" #x "#"
#define SHA1(x)                     "s:" #x "#"
#define MD5(x)                      "m:" #x "#"
#define NO_DUMP                     "$ND$"
#define BAD_DUMP                    "$BD$"

/* ----- definition macros ----- */

#define ROM_NAME(name)              rom_##name
#define ROM_START(name)             static const rom_entry ROM_NAME(name)[] = {
#define ROM_END                     { nullptr, nullptr, 0, 0, ROMTYPE_END } };

#define ROM_REGION(length, tag, flags)  { tag, nullptr, 0, length, ROMTYPE_REGION | (flags) },
#define ROM_REGION16_LE(length, tag, flags) ROM_REGION(length, tag, (flags) | ROMREGION_16BIT | ROMREGION_LE)
#define ROM_REGION16_BE(length, tag, flags) ROM_REGION(length, tag, (flags) | ROMREGION_16BIT | ROMREGION_BE)
#define ROM_REGION32_LE(length, tag, flags) ROM_REGION(length, tag, (flags) | ROMREGION_32BIT | ROMREGION_LE)
#define ROM_REGION32_BE(length, tag, flags) ROM_REGION(length, tag, (flags) | ROMREGION_32BIT | ROMREGION_BE)

#define ROMX_LOAD(name, offset, length, hash, flags) { name, hash, offset, length, ROMTYPE_LOAD | (flags) },
#define ROM_LOAD(name, offset, length, hash)          ROMX_LOAD(name, offset, length, hash, 0)
#define ROM_LOAD_OPTIONAL(name, offset, length, hash) ROMX_LOAD(name, offset, length, hash, ROM_OPTIONAL)
#define ROM_LOAD16_BYTE(name, offset, length, hash)   ROMX_LOAD(name, offset, length, hash, ROM_SKIP(1))
#define ROM_LOAD16_WORD_SWAP(name, offset, length, hash) \
	ROMX_LOAD(name, offset, length, hash, ROM_GROUPWORD | ROM_REVERSE)

#define ROM_CONTINUE(offset, length) { nullptr, nullptr, offset, length, ROMTYPE_CONTINUE | ROM_INHERITFLAGS },
#define ROM_IGNORE(length)           { nullptr, nullptr, 0, length, ROMTYPE_IGNORE | ROM_INHERITFLAGS },
#define ROM_RELOAD(offset, length)   { nullptr, nullptr, offset, length, ROMTYPE_RELOAD | ROM_INHERITFLAGS },
#define ROM_FILL(offset, length, value) \
	{ nullptr, reinterpret_cast<const char *>(uintptr_t(value)), offset, length, ROMTYPE_FILL },
#define ROM_COPY(srctag, srcoffs, offset, length) \
	{ srctag, reinterpret_cast<const char *>(uintptr_t(srcoffs)), offset, length, ROMTYPE_COPY },

#define ROM_SYSTEM_BIOS(value, name, description) \
	{ name, description, 0, 0, ROMTYPE_SYSTEM_BIOS | ROM_BIOS((value) + 1) },
#define ROM_DEFAULT_BIOS(name)       { name, nullptr, 0, 0, ROMTYPE_DEFAULT_BIOS },

#define DISK_REGION(tag)             ROM_REGION(1, tag, ROMREGION_DATATYPEDISK)
#define DISK_IMAGE(name, idx, hash)  ROMX_LOAD(name, idx, 0, hash, 0)
#define DISK_IMAGE_READONLY(name, idx, hash) ROMX_LOAD(name, idx, 0, hash, DISK_READONLY)

/* ----- walking a system's tables ----- */

// The first source (the driver when it has a table, else the first device
// with ROM entries), or null. config may be null: then only the driver.
const rom_source *romsrc_first(const game_driver *drv, const _machine_config *config);
const rom_source *romsrc_next(const game_driver *drv, const _machine_config *config, const rom_source *previous);
bool romsrc_is_driver(const game_driver *drv, const rom_source *source);

// Region entries of a source (null means the driver); null at the end.
const rom_entry *romrgn_first(const game_driver *drv, const rom_source *source);
const rom_entry *romrgn_next(const rom_entry *romp);
// Load entries of a region; null at the region's end.
const rom_entry *romfile_first(const rom_entry *romp);
const rom_entry *romfile_next(const rom_entry *romp);
// The file's length with its continue and ignore entries.
uint32_t romfile_total_length(const rom_entry *romp);
// The region's name for the driver's regions, "devicetag:name" for a device's.
dynstr *romrgn_tag(dynstr *result, const game_driver *drv, const rom_source *source, const rom_entry *romp);

/* ----- loading ----- */

class running_machine;
class running_device;
struct _voxa_file;
struct options_set;

// Creates and fills every region of the machine's sources, opens the disk
// images, then reports: missing required files raise emu_fatalerror with
// exit code 2, other problems print a warning.
void romload_start(running_machine *machine);
// The BIOS alternative a table selects for the name or number given (empty:
// its default), 0 for a table without alternatives; invalid tells that a
// name was given that matches none.
int romload_selected_bios(const rom_entry *table, const char *specbios, bool *invalid);
// The same for a source: the driver takes specbios, a device its default.
int romload_source_bios(const game_driver *drv, const rom_source *source, const char *specbios);
// For a file the definitions mark optional that a medium needs (a
// coprocessor's data ROM): true when it was loaded. Otherwise prints it as
// missing with the places searched and, while the machine starts, ends the
// start as a missing required file does (exit code 2).
bool romload_require_optional(running_machine *machine, const char *name, const char *needed_by);
// True for a file the definitions mark optional that was not found: its
// space holds the region's fill, and the driver leaves out what needs it.
bool romload_optional_absent(running_machine *machine, const char *name);
// Warnings counted by the last loading.
int romload_warning_count(running_machine *machine);

// The registered disk of a region: its difference disk when it has one.
chd_file *romload_find_chd(running_machine *machine, const char *region);
// Registers a disk opened elsewhere; the region name is kept, not copied.
void romload_attach_chd(running_machine *machine, const char *region, _voxa_file *file, chd_file *chd);
// Opens the image of a disk entry (read-only) for the system or a parent, or
// an image with the same checksums under another name.
chd_error romload_open_chd_options(options_set *opts, const game_driver *drv, const rom_entry *romp,
                                   _voxa_file **file, chd_file **chd);
chd_error romload_open_chd(const game_driver *drv, const rom_entry *romp, _voxa_file **file, chd_file **chd);

// Creates and loads the regions of a software-list part for a device.
void romload_software_regions(running_device *device, const char *swlist, const char *swname,
                              const rom_entry *start_region);
