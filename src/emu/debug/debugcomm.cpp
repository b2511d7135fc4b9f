// debugcomm.cpp - code comments of the debugger and the comment file.
#include "emu/debug/debugcomm.h"

#include "emu/cpuintrf.h"
#include "emu/debug/debugcmd.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/debug/debugvw.h"
#include "emu/debugger/debugger.h"
#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/corefile.h"
#include "lib/util/xmlfile.h"

#include <zlib.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {


// What the comment file on disk was when the debugger started.
enum file_state
{
	FILE_ABSENT,    // none could be opened: write one only when there are comments
	FILE_MATCHED,   // ours: always rewrite it, also with no comment left
	FILE_FOREIGN    // not XML, another version or another system: keep it
};

// State shared by load, save and the exit callback, for one machine at a time; state counts only
// while machine is the machine being asked about.
struct
{
	running_machine *machine;
	file_state       state;
} comment_file;

// Returns null for a null device, for one without debugger data or where no group is attached. The
// public functions read that as "no comments here" instead of failing.
_debug_cpu_comment_group *group_of(running_device *cpu)
{
	_cpu_debug_data *info = (cpu != nullptr) ? debug_cpu_get_data(cpu) : nullptr;
	return (info != nullptr) ? info->comments : nullptr;
}

std::string file_name(running_machine *machine)
{
	return std::string(machine->basename) + ".cmt";
}

// The length of the UTF-8 character at text that XML can carry, or 0 for a
// control character, a malformed sequence or a code point XML refuses.
int xml_character_length(const uint8_t *text)
{
	// Works by lead byte, then folds in six bits per following byte. The bytes E2 82 AC start with
	// code 0x02, grow to 0x82 and end as 0x20AC, so the result is 3.
	const uint8_t lead = text[0];
	if (lead < 0x80)
		return (lead >= 0x20 && lead != 0x7f) ? 1 : 0;
	int length;
	uint32_t code;
	// The ranges leave out C0 and C1, which could only encode values below 0x80, and F5 upward,
	// which would lie beyond 0x10FFFF.
	if (lead >= 0xc2 && lead <= 0xdf)
		length = 2, code = lead & 0x1f;
	else if (lead >= 0xe0 && lead <= 0xef)
		length = 3, code = lead & 0x0f;
	else if (lead >= 0xf0 && lead <= 0xf4)
		length = 4, code = lead & 0x07;
	else
		return 0;
	for (int i = 1; i < length; i++)
	{
		// The string's terminator fails this test too, so a sequence cut short by the end of the
		// text is refused before anything behind the terminator is read.
		if ((text[i] & 0xc0) != 0x80)
			return 0;
		code = (code << 6) | (text[i] & 0x3f);
	}
	// Indexed by length, this refuses overlong forms: E0 80 80 decodes to 0, below the 0x800 that
	// three bytes must reach.
	static const uint32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
	if (code < smallest[length] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff) || code == 0xfffe ||
	    code == 0xffff)
		return 0;
	return length;
}

// The text as the comment file can keep it: at most
// DEBUG_COMMENT_MAX_LINE - 1 bytes of whole characters, anything XML cannot
// carry shown as "?", no white space at either end.
void copy_text(char *dest, const char *text)
{
	// The unsigned view matters where char is signed: bytes from 0x80 up would otherwise compare
	// as negative numbers. dest must have room for DEBUG_COMMENT_MAX_LINE bytes.
	const uint8_t *source = reinterpret_cast<const uint8_t *>(text);
	size_t length = 0;
	while (*source != 0)
	{
		const int size = xml_character_length(source);
		// Tested before writing, with a replaced byte counted as one, so length stays at 127 or
		// less and the terminator fits. With 126 bytes stored, a two-byte character would make 128
		// and ends the copy.
		if (length + size_t(size > 0 ? size : 1) > DEBUG_COMMENT_MAX_LINE - 1)
			break;
		if (size == 0)
		{
			dest[length++] = (*source < 0x20 || *source == 0x7f) ? ' ' : '?';
			source++;
			continue;
		}
		std::memcpy(dest + length, source, size_t(size));
		length += size_t(size);
		source += size;
	}
	// Trimming comes after the replacement, so tabs and line breaks at the ends, by now spaces, go
	// as well. A text of nothing but blanks ends up empty, which group_add answers with ADD_EMPTY.
	while (length > 0 && dest[length - 1] == ' ')
		length--;
	size_t start = 0;
	while (start < length && dest[start] == ' ')
		start++;
	std::memmove(dest, dest + start, length - start);
	dest[length - start] = 0;
}

// The index of the first comment whose address is greater than address.
int32_t upper_bound(const _debug_cpu_comment_group *group, uint32_t address)
{
	// Binary search: entries before low have an address no greater than the wanted one, entries
	// from high on a greater one. For 10, 20, 20, 30 and a search for 20, low goes to 3 and high
	// to 3, so 3 is returned; an empty group gives 0.
	int32_t low = 0, high = group->comment_count;
	while (low < high)
	{
		const int32_t mid = low + (high - low) / 2;
		if (group->entries[mid]->address <= address)
			low = mid + 1;
		else
			high = mid;
	}
	return low;
}

enum add_result
{
	// The group is full and holds no comment of this address and CRC that could be replaced.
	ADD_REFUSED,
	ADD_EMPTY,   // nothing left of the text once cleaned: nothing stored
	ADD_INSERTED,
	ADD_REPLACED
};

// Shared by the console's additions and the file reader. It leaves change_count and the views
// alone; debug_comments_add sees to those, so loading a file does not move the count.
add_result group_add(running_machine *machine, _debug_cpu_comment_group *group, uint32_t address, const char *text,
                     uint32_t color, uint32_t crc)
{
	char kept[DEBUG_COMMENT_MAX_LINE];
	copy_text(kept, text);
	if (kept[0] == 0)
		return ADD_EMPTY;
	const int32_t end = upper_bound(group, address);
	// Walks back through the run of equal addresses that ends just before end. Because this comes
	// before the limit check, a full group can still have an existing comment's text and color
	// changed, and a pair of address and CRC stays unique.
	for (int32_t i = end - 1; i >= 0 && group->entries[i]->address == address; i--)
		if (group->entries[i]->crc == crc)
		{
			std::memcpy(group->entries[i]->text, kept, sizeof(kept));
			group->entries[i]->color = color;
			return ADD_REPLACED;
		}
	if (group->comment_count >= DEBUG_COMMENT_MAX_NUM)
		return ADD_REFUSED;

	_debug_comment *comment = resource_pool_alloc_clear<_debug_comment>(machine, __FILE__, __LINE__);
	comment->is_valid = 1;
	comment->address = address;
	std::memcpy(comment->text, kept, sizeof(kept));
	comment->color = color;
	comment->crc = crc;
	// Opens a slot behind all comments of the same address, which keeps insertion order within it.
	// Only pointers move, so a text pointer handed out by debug_comments_find_text still points at
	// its comment after an insertion. With 4 entries and end at 3, one pointer shifts.
	std::memmove(&group->entries[end + 1], &group->entries[end],
	             sizeof(group->entries[0]) * size_t(group->comment_count - end));
	group->entries[end] = comment;
	group->comment_count++;
	return ADD_INSERTED;
}

// "%08X" as written: one to eight hexadecimal digits and nothing else.
bool parse_crc(const char *text, uint32_t *crc)
{
	// The limit of eight digits keeps the shifts below from pushing bits out of the 32-bit value.
	// On failure *crc is left untouched.
	if (text == nullptr || text[0] == 0 || std::strlen(text) > 8)
		return false;
	uint32_t value = 0;
	for (const char *c = text; *c != 0; c++)
	{
		if (!std::isxdigit(uint8_t(*c)))
			return false;
		// Lower-case digits are accepted through toupper. "1F" gives 1 first, then (1 << 4) | 15,
		// which is 0x1F.
		value = (value << 4) | uint32_t(std::isdigit(uint8_t(*c)) ? *c - '0' : std::toupper(uint8_t(*c)) - 'A' + 10);
	}
	*crc = value;
	return true;
}

void report(std::string *error, const std::string &text)
{
	if (error != nullptr)
		*error = text;
	else
		channel_printf_warning("%s\n", text.c_str());
}

void save_at_exit(running_machine *machine)
{
	// Saving must come before the machine is cleared: debug_comments_save trusts the recorded
	// state only for the recorded machine and would otherwise take a foreign file for an absent
	// one.
	debug_comments_save(machine);
	if (comment_file.machine == machine)
		comment_file.machine = nullptr;
}

} // namespace

void debug_comments_setup(running_machine *machine)
{
	// The groups have to exist before the load below, since the reader skips a CPU that has none.
	// They come cleared from the machine's pool, so every count starts at zero.
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (_cpu_debug_data *info = debug_cpu_get_data(device))
			info->comments = resource_pool_alloc_clear<_debug_cpu_comment_group>(machine, __FILE__, __LINE__);
	// Set before loading, because debug_comments_load records its finding only for this machine.
	// FILE_ABSENT remains in force if no file can be opened.
	comment_file.machine = machine;
	comment_file.state = FILE_ABSENT;
	debug_comments_load(machine);
	add_exit_callback(machine, save_at_exit);
}

bool debug_comments_add(running_device *cpu, offs_t address, const char *text, uint32_t color, uint32_t crc)
{
	_debug_cpu_comment_group *group = group_of(cpu);
	if (group == nullptr || text == nullptr)
		return false;
	const add_result result = group_add(cpu->machine, group, address, text, color, crc);
	if (result == ADD_REFUSED || result == ADD_EMPTY)
		return false;
	// Counts replacements as well as insertions, even when the new text equals the old one; a
	// refused or empty text has already returned.
	group->change_count++;
	debug_view_update_type(cpu->machine, DVT_DISASSEMBLY);
	return true;
}

bool debug_comments_remove(running_device *cpu, offs_t address, uint32_t crc)
{
	_debug_cpu_comment_group *group = group_of(cpu);
	if (group == nullptr)
		return false;
	for (int32_t i = upper_bound(group, address) - 1; i >= 0 && group->entries[i]->address == address; i--)
		if (group->entries[i]->crc == crc)
		{
			// The comment goes while entries[i] still points to it; the move below overwrites that
			// pointer. A text pointer obtained earlier for this comment must not be used
			// afterwards.
			resource_pool_remove(cpu->machine, group->entries[i]);
			// Closes the gap: with 5 entries and i at 1, the 3 pointers behind it move down. The
			// old last slot then still holds a stale pointer, which is why it is nulled below.
			std::memmove(&group->entries[i], &group->entries[i + 1],
			             sizeof(group->entries[0]) * size_t(group->comment_count - i - 1));
			group->comment_count--;
			group->entries[group->comment_count] = nullptr;
			group->change_count++;
			debug_view_update_type(cpu->machine, DVT_DISASSEMBLY);
			return true;
		}
	return false;
}

// The pointer leads into the stored comment, not to a copy: a later replacement changes the text
// behind it, and a removal ends its use.
const char *debug_comments_find_text(running_device *cpu, offs_t address, uint32_t crc)
{
	const _debug_cpu_comment_group *group = group_of(cpu);
	if (group == nullptr)
		return nullptr;
	int32_t first = upper_bound(group, address);
	while (first > 0 && group->entries[first - 1]->address == address)
		first--;
	for (int32_t i = first; i < group->comment_count && group->entries[i]->address == address; i++)
		if (group->entries[i]->crc == crc)
			return group->entries[i]->text;
	return nullptr;
}

int debug_comments_count(running_device *cpu)
{
	const _debug_cpu_comment_group *group = group_of(cpu);
	return (group != nullptr) ? group->comment_count : 0;
}

uint32_t debug_comments_all_changes(running_machine *machine)
{
	// Unsigned, so the sum may wrap around. Callers should compare it for inequality with an
	// earlier value, not for order.
	uint32_t total = 0;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (const _debug_cpu_comment_group *group = group_of(device))
			total += uint32_t(group->change_count);
	return total;
}

uint32_t debug_comments_opcode_crc(running_device *cpu, offs_t address)
{
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	if (space == nullptr)
		return 0;
	uint8_t opbuf[DEBUG_DASM_BYTES], argbuf[DEBUG_DASM_BYTES];
	debug_cpu_fetch_opcodes(space, address, opbuf, argbuf);
	char text[256];
	// The mask leaves just the length in the disassembler's result. That length is in address
	// units of the space, so it is converted to bytes before being used as a byte count.
	const offs_t units = debug_cpu_dasm_one(cpu, text, address & space->logaddrmask, opbuf, argbuf) & DASM_LENGTH_MASK;
	offs_t length = memory_address_to_byte(space, units);
	// The buffers hold no more than this, so a longer reported instruction is checksummed over its
	// first DEBUG_DASM_BYTES bytes.
	if (length > DEBUG_DASM_BYTES)
		length = DEBUG_DASM_BYTES;
	return uint32_t(crc32(0, argbuf, uInt(length)));
}

/* ----- the comment file ----- */

xml_data_node *debug_comments_build_tree(running_machine *machine, int *count)
{
	*count = 0;
	xml_data_node *root = xml_file_create();
	xml_data_node *scratch = xml_file_create();
	if (root == nullptr || scratch == nullptr)
	{
		xml_file_free(root);
		xml_file_free(scratch);
		return nullptr;
	}
	xml_data_node *commentnode = xml_add_child(root, "voxacommentfile", nullptr);
	xml_data_node *systemnode = (commentnode != nullptr) ? xml_add_child(commentnode, "system", nullptr) : nullptr;
	// The && chain stops at the first failed allocation, and built carries that through both loops
	// below.
	bool built = systemnode != nullptr && xml_set_attribute_int(commentnode, "version", DEBUG_COMMENT_VERSION) != nullptr &&
	             xml_set_attribute(systemnode, "name", machine->gamedrv->name) != nullptr;

	for (running_device *device = machine->devicelist.head; built && device != nullptr; device = device->next)
	{
		const _debug_cpu_comment_group *group = group_of(device);
		if (group == nullptr)
			continue;
		// A CPU with a group gets its element even when it has no comments.
		xml_data_node *cpunode = xml_add_child(systemnode, "cpu", nullptr);
		built = cpunode != nullptr && xml_set_attribute(cpunode, "tag", dynstr_text(&device->tag)) != nullptr;
		// xml_add_child walks the children to append: each comment is made
		// alone under the scratch node and linked behind the last one
		xml_data_node *last = nullptr;
		for (int32_t i = 0; built && i < group->comment_count; i++)
		{
			const _debug_comment *comment = group->entries[i];
			char crc[9];
			// Eight digits and the terminator fill the nine bytes exactly; parse_crc accepts this
			// form when the file is read.
			std::snprintf(crc, sizeof(crc), "%08X", comment->crc);
			xml_data_node *node = xml_add_child(scratch, "comment", xml_escape_string(comment->text));
			built = node != nullptr;
			if (!built)
				break;
			// Unhooking the node leaves scratch without children, so the next xml_add_child has
			// nothing to walk, and freeing scratch later does not free a node that now belongs to
			// root's tree.
			scratch->child = nullptr;
			node->parent = cpunode;
			*(last != nullptr ? &last->next : &cpunode->child) = node;
			last = node;
			// The node is already linked into root's tree, so a failed attribute needs no cleanup
			// of its own. The int casts write high addresses as negative numbers: 0xFFFFFFF0
			// becomes -16, and the reader's cast to uint32_t restores it.
			built = xml_set_attribute_int(node, "address", int(comment->address)) != nullptr &&
			        xml_set_attribute_int(node, "color", int(comment->color)) != nullptr &&
			        xml_set_attribute(node, "crc", crc) != nullptr;
			if (built)
				(*count)++;
		}
	}
	xml_file_free(scratch);
	// A half-built tree is dropped whole, so a save cannot replace a complete file with part of
	// the comments.
	if (!built)
	{
		xml_file_free(root);
		return nullptr;
	}
	return root;
}

bool debug_comments_save(running_machine *machine, std::string *error)
{
	const std::string name = file_name(machine);
	// A machine that is not the recorded one is treated as having no file, so it writes only when
	// it has comments.
	const file_state state = (comment_file.machine == machine) ? comment_file.state : FILE_ABSENT;
	if (state == FILE_FOREIGN)
	{
		report(error, "Comment file " + name + " is not one of this system's; it is kept as it is");
		return false;
	}

	int count;
	xml_data_node *root = debug_comments_build_tree(machine, &count);
	if (root == nullptr)
	{
		report(error, "Comments could not be saved: out of memory");
		return false;
	}
	if (count == 0 && state == FILE_ABSENT)
	{
		xml_file_free(root);
		return true;
	}

	voxa_file *file;
	file_error err = voxa_file_open("comment_directory", name.c_str(),
	                                FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE, &file);
	if (err == FILERR_NONE)
	{
		corefile *core = voxa_file_core_file(file);
		if (core != nullptr)
		{
			xml_file_write(root, core);
			err = voxa_file_commit(file);
		}
		else
		{
			voxa_file_close(file);
			err = FILERR_FAILURE;
		}
	}
	xml_file_free(root);
	if (err != FILERR_NONE)
	{
		report(error, "Could not write comment file " + name + " (" + file_error_string(err) + ")");
		return false;
	}
	// From now on the file counts as ours. If one comment is saved, then deleted, the save at exit
	// rewrites the file without it; under FILE_ABSENT that save would be skipped and the comment
	// would return at the next start.
	if (comment_file.machine == machine)
		comment_file.state = FILE_MATCHED;
	return true;
}

// Every false return comes before the first group_add, so a refused document leaves the groups as
// they were.
bool debug_comments_read_tree(running_machine *machine, xml_data_node *root)
{
	if (root == nullptr)
		return false;
	xml_data_node *commentnode = xml_find_sibling(root->child, "voxacommentfile");
	if (commentnode == nullptr || xml_attribute_int(commentnode, "version", 0) != DEBUG_COMMENT_VERSION)
		return false;
	xml_data_node *systemnode = xml_find_sibling(commentnode->child, "system");
	if (systemnode == nullptr || std::strcmp(xml_attribute_string(systemnode, "name", ""), machine->gamedrv->name) != 0)
		return false;

	for (xml_data_node *cpunode = xml_find_sibling(systemnode->child, "cpu"); cpunode != nullptr;
	     cpunode = xml_find_sibling(cpunode->next, "cpu"))
	{
		const char *tag = xml_attribute_string(cpunode, "tag", nullptr);
		running_device *device = (tag != nullptr) ? machine_find_device(machine, tag) : nullptr;
		// On top of the lookup the tag must match exactly; otherwise the element is skipped.
		if (device == nullptr || std::strcmp(dynstr_text(&device->tag), tag) != 0)
			continue;
		_debug_cpu_comment_group *group = group_of(device);
		if (group == nullptr)
			continue;
		for (xml_data_node *node = xml_find_sibling(cpunode->child, "comment"); node != nullptr;
		     node = xml_find_sibling(node->next, "comment"))
		{
			uint32_t crc;
			if (node->value == nullptr || node->value[0] == 0 || !parse_crc(xml_attribute_string(node, "crc", nullptr), &crc))
				continue;
			const uint32_t address = uint32_t(xml_attribute_int(node, "address", 0));
			const uint32_t color = uint32_t(xml_attribute_int(node, "color", 0));
			// A full group ends this CPU's list only; the outer loop goes on with the next one. A
			// text that is empty once cleaned is passed over.
			if (group_add(machine, group, address, node->value, color, crc) == ADD_REFUSED)
				break;
		}
	}
	return true;
}

// Adds to the groups without clearing them first, so a comment in the file replaces one in memory
// with the same address and CRC.
bool debug_comments_load(running_machine *machine)
{
	voxa_file *file;
	if (voxa_file_open("comment_directory", file_name(machine).c_str(), FOPEN_READ, &file) != FILERR_NONE)
		return false;
	corefile *core = voxa_file_core_file(file);
	xml_data_node *root = (core != nullptr) ? xml_file_read(core, nullptr) : nullptr;
	const bool matched = debug_comments_read_tree(machine, root);
	xml_file_free(root);
	voxa_file_close(file);
	// An unreadable file gives a null root and so counts as foreign, which makes
	// debug_comments_save leave it alone.
	if (comment_file.machine == machine)
		comment_file.state = matched ? FILE_MATCHED : FILE_FOREIGN;
	return true;
}

/* ----- commands, on the visible CPU ----- */

// comadd <address>,<comment>
void execute_comment_add(running_machine *machine, int, int params, const char **param)
{
	running_device *cpu;
	uint64_t address;
	// param[0] is read whatever params says, so the command needs at least one parameter.
	if (!command_param_cpu(machine, nullptr, &cpu) || !command_param_number(machine, param[0], &address))
		return;
	char kept[DEBUG_COMMENT_MAX_LINE];
	if (params >= 2 && param[1] != nullptr)
		copy_text(kept, param[1]);
	// Cleaning the text here first gives an empty one its own message and keeps it out of the
	// failure message below. debug_comments_add cleans param[1] again itself.
	if (params < 2 || param[1] == nullptr || kept[0] == 0)
	{
		debug_console_printf(machine, "Error : comment text empty\n");
		return;
	}
	const offs_t pc = offs_t(address);
	if (!debug_comments_add(cpu, pc, param[1], 0xff0000, debug_comments_opcode_crc(cpu, pc)))
		debug_console_printf(machine, "Error : CPU '%s' holds %d comments already\n", dynstr_text(&cpu->tag),
		                     DEBUG_COMMENT_MAX_NUM);
	debug_view_update_type(machine, DVT_DISASSEMBLY);
}

// comdelete <address>
void execute_comment_del(running_machine *machine, int, int, const char **param)
{
	running_device *cpu;
	uint64_t address;
	if (!command_param_cpu(machine, nullptr, &cpu) || !command_param_number(machine, param[0], &address))
		return;
	const offs_t pc = offs_t(address);
	// The CRC comes from the bytes there now, so a comment made for other code at this address
	// stays. Finding nothing to delete prints no message.
	debug_comments_remove(cpu, pc, debug_comments_opcode_crc(cpu, pc));
	debug_view_update_type(machine, DVT_DISASSEMBLY);
}

// comsave
void execute_comment_save(running_machine *machine, int, int, const char **)
{
	// Passing a string brings the reason for a failure to the console instead of the warning
	// channel.
	std::string error;
	if (debug_comments_save(machine, &error))
		debug_console_printf(machine, "Comments successfully saved\n");
	else
		debug_console_printf(machine, "Error : %s\n", error.c_str());
}
