// debugcomm.h - code comments of the debugger and the comment file.
//
// A comment belongs to one instruction address of one CPU and is bound to
// the code it was made for by a CRC-32 of the instruction's bytes: a lookup
// needs both to match, so a comment does not show on other code that later
// sits at the same address. Each CPU's comments are kept sorted by address;
// comments of one address stay in insertion order.
//
// The comment file is "<system>.cmt" on the "comment_directory" path, read
// when the debugger starts and written when the machine exits:
//
//   <voxacommentfile version="1">
//     <system name="...">
//       <cpu tag="...">
//         <comment address="(signed decimal)" color="(decimal)" crc="%08X">text</comment>
//
// A file that is there but unusable (not XML, another version, another
// system) is never overwritten. Once a file was loaded it is written even
// when no comment is left, so a deleted comment stays deleted.
#pragma once

#include "emu/memory.h"

#include <cstdint>
#include <string>

class running_machine;
class running_device;
struct xml_data_node;

#define DEBUG_COMMENT_MAX_LINE 128     // text and its terminator
#define DEBUG_COMMENT_MAX_NUM  65536   // comments of one CPU
#define DEBUG_COMMENT_VERSION  1

struct _debug_comment
{
	uint8_t  is_valid;
	uint32_t address;
	char     text[DEBUG_COMMENT_MAX_LINE];
	uint32_t color;                    // 0xRRGGBB
	uint32_t crc;
};

struct _debug_cpu_comment_group
{
	int32_t         comment_count;
	int32_t         change_count;
	_debug_comment *entries[DEBUG_COMMENT_MAX_NUM];   // sorted by address
};

// Start-up: a group per CPU, the comment file loaded, the save at exit.
void debug_comments_setup(running_machine *machine);

// Inserts at its address, or replaces the text of the comment with the same
// address and CRC. The text is kept as the file can hold it: cut to 127
// bytes at a whole UTF-8 character, control characters as spaces, bytes
// that are no character (or none XML allows) as "?", trimmed. False when the CPU has no group or already holds
// DEBUG_COMMENT_MAX_NUM comments (then nothing changes).
bool debug_comments_add(running_device *cpu, offs_t address, const char *text, uint32_t color, uint32_t crc);
// Removes the last comment of that address and CRC; false when there is none.
bool debug_comments_remove(running_device *cpu, offs_t address, uint32_t crc);
// The first comment of that address and CRC, or null.
const char *debug_comments_find_text(running_device *cpu, offs_t address, uint32_t crc);
int debug_comments_count(running_device *cpu);
// The sum of every CPU's change count; views redraw when it moves.
uint32_t debug_comments_all_changes(running_machine *machine);
// CRC-32 of the bytes of the instruction at this byte address.
uint32_t debug_comments_opcode_crc(running_device *cpu, offs_t address);

// Writes the comment file through a temporary that replaces it once written
// in full. False when nothing was written although it should have been (the
// file could not be created or written, or the existing file did not match
// and is kept); the reason goes to error when given, else to the warning
// channel. Having nothing to write is no failure.
bool debug_comments_save(running_machine *machine, std::string *error = nullptr);
// Reads the comment file; false when it cannot be opened.
bool debug_comments_load(running_machine *machine);

// The comments of a parsed comment file, added to the CPUs' groups: only a
// document of this version for this system, only "cpu" elements whose tag
// names a CPU, only "comment" elements with a crc and a text, at most
// DEBUG_COMMENT_MAX_NUM a CPU. True when the document matched.
bool debug_comments_read_tree(running_machine *machine, xml_data_node *root);
// The file's tree of every CPU's comments (null when it cannot be built);
// count gets the number of comments in it. The caller frees it.
xml_data_node *debug_comments_build_tree(running_machine *machine, int *count);
