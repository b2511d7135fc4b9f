// cheat.h - the cheat engine and its XML cheat files.
//
// A cheat is a description, an optional comment, an optional parameter (a
// number range or a list of named values) and up to four scripts, one per
// state: off, on, run and change. Scripts are lists of actions and outputs
// whose expressions read and write the machine's memory as the debugger's
// expressions do. Every frame the "run" script of each running cheat
// runs and lays out its output lines, which the UI draws over the screen.
//
// Cheats come from "<crc>.xml" on the "cheatpath" search path, named after
// the CRC of the first mounted media image ("00000000" when none); every
// file of that name along the path is read, in path order. One bad cheat
// anywhere drops the whole set.
#pragma once

#include "emu/debug/express.h"
#include "lib/util/dynstr.h"

#include <cstdint>

class running_machine;
struct _render_container;
struct xml_data_node;

#define CHEAT_MAX_OUTPUT_LINES   50
#define CHEAT_MAX_ARGUMENTS      32
#define CHEAT_DEFAULT_TEMPS      10

enum
{
	SCRIPT_STATE_OFF = 0,
	SCRIPT_STATE_ON,
	SCRIPT_STATE_RUN,
	SCRIPT_STATE_CHANGE,
	SCRIPT_STATE_COUNT
};

// How a number was written in the file: "%d", "#%d", "$%X", "0x%X".
enum
{
	NUMBER_FORMAT_DECIMAL = 0,
	NUMBER_FORMAT_POUND_DECIMAL,
	NUMBER_FORMAT_DOLLAR_HEX,
	NUMBER_FORMAT_HEX
};

// Alignment of an output line.
enum
{
	CHEAT_JUSTIFY_LEFT = 0,
	CHEAT_JUSTIFY_CENTER,
	CHEAT_JUSTIFY_RIGHT
};

struct _output_argument
{
	_output_argument *next;
	parsed_expr *     expression;
	uint64_t          count;        // consecutive values it supplies
};

struct _script_entry
{
	_script_entry *   next;
	parsed_expr *     condition;    // null: always
	parsed_expr *     expression;   // the action; null for an output
	dynstr            format;       // empty for an action
	dynstr            printformat;  // the format without length modifiers
	_output_argument *arglist;
	int8_t            line;         // 0 next free, >0 from the top, <0 from the bottom
	uint8_t           justify;
};

struct _cheat_script
{
	_script_entry *entrylist;
	uint8_t        state;
};

struct _parameter_item
{
	_parameter_item *next;
	dynstr           text;
	uint64_t         value;
	int32_t          valformat;
	dynstr           curtext;       // used on the first item: the selected item's text
};

struct _cheat_parameter
{
	uint64_t         minval;
	int32_t          minformat;
	uint64_t         maxval;
	int32_t          maxformat;
	uint64_t         stepval;
	int32_t          stepformat;
	uint64_t         value;
	char             valuestring[32];
	_parameter_item *itemlist;      // null for a number range
};

struct _cheat_entry
{
	_cheat_entry *     next;
	dynstr             description;
	dynstr             comment;
	_cheat_parameter * parameter;
	_cheat_script *    script[SCRIPT_STATE_COUNT];
	symbol_table *     symbols;
	int32_t            state;       // SCRIPT_STATE_OFF or SCRIPT_STATE_RUN
	int32_t            numtemp;
	uint64_t           argindex;
	uint64_t *         tempvar;     // numtemp values
};

struct _cheat_private
{
	_cheat_entry *cheatlist;
	uint64_t      framecount;
	dynstr        output[CHEAT_MAX_OUTPUT_LINES];
	uint8_t       justify[CHEAT_MAX_OUTPUT_LINES];
	uint8_t       numlines;
	int8_t        lastline;
	uint8_t       disabled;
};

typedef _cheat_entry cheat_entry;
typedef _cheat_private cheat_private;

/* ----- status queries ----- */

// True when the machine has cheat data and cheats are not disabled.
int cheat_get_global_enable(running_machine *machine);
// The cheat's comment, possibly empty; never copied.
const dynstr *cheat_get_comment(const cheat_entry *cheat);

/* ----- the engine ----- */

void cheat_init(running_machine *machine);
// Frees every cheat, starts afresh and loads the cheats of the first media
// image's CRC; writes them back as "output.xml" when there are any.
void cheat_reload(running_machine *machine);
void cheat_exit(running_machine *machine);
void cheat_frame(running_machine *machine);
void cheat_render_text(running_machine *machine, _render_container *container);
void cheat_set_global_enable(running_machine *machine, int enable);

// Menu items: flags 1 left arrow, 2 right arrow, 32 disabled.
cheat_entry *cheat_get_next_menu_entry(running_machine *machine, cheat_entry *previous, const char **description,
                                       const char **state, uint32_t *flags);
int cheat_select_next_state(running_machine *machine, cheat_entry *cheat);
int cheat_select_previous_state(running_machine *machine, cheat_entry *cheat);
int cheat_select_default_state(running_machine *machine, cheat_entry *cheat);
int cheat_activate(running_machine *machine, cheat_entry *cheat);

uint64_t cheat_frombcd(uint64_t value);
uint64_t cheat_tobcd(uint64_t value);

/* ----- cheat files ----- */

// The cheats of every "<name>.xml" on the cheat path, or none after an error.
cheat_entry *cheat_load_file(running_machine *machine, const char *filename);
// Writes "<name>.xml" in the first directory of the cheat path.
void cheat_save_list(const char *filename, const cheat_entry *cheatlist);
// The expression with &&, &, <=, << and < spelled as words.
void cheat_quote_expression(dynstr *expression);
void cheat_free_entry(running_machine *machine, cheat_entry *cheat);

// The media CRC list: always 0 first, then the CRC of each mounted image
// once, in device order.
void cheatdx_collect_crcs(running_machine *machine);
void cheatdx_free_crcs();
uint32_t cheatdx_first_crc();
