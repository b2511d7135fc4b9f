// debugvw.h - debugger views: grids of character cells that show one aspect
// of the machine (console and log text, registers, disassembly, memory) and
// that any window system drives through the routines below without knowing
// what a view shows.
//
// Changes are batched. Every setter and getter opens an update (the update
// level counts open ones); the type's update routine runs only when the
// outermost update closes with an update pending, so any number of changes
// between debug_view_defer and debug_view_commit cost one redraw. The window
// system hears of a redraw only through debug_view_flush_pending_updates,
// which calls each redrawn view's OS update routine.
//
// The cells hold visible rows x visible columns entries, row after row; the
// array only grows.
#pragma once

#include "emu/debug/express.h"
#include "emu/memory.h"
#include "lib/util/dynstr.h"

#include <cstdint>

class running_machine;
class running_device;

/* ----- types, notifications, keys, attributes ----- */

enum
{
	DVT_NONE = 0,
	DVT_CONSOLE = 1,
	DVT_REGISTERS = 2,
	DVT_DISASSEMBLY = 3,
	DVT_MEMORY = 4,
	DVT_LOG = 5,
	DVT_COUNT
};

enum
{
	VIEW_NOTIFY_VISIBLE_CHANGED = 1,
	VIEW_NOTIFY_CURSOR_CHANGED = 2
};

enum
{
	DCH_UP = 1,
	DCH_DOWN = 2,
	DCH_LEFT = 3,
	DCH_RIGHT = 4,
	DCH_PUP = 5,
	DCH_PDOWN = 6,
	DCH_HOME = 7,
	DCH_CTRLHOME = 8,
	DCH_END = 9,
	DCH_CTRLEND = 10,
	DCH_CTRLRIGHT = 11,
	DCH_CTRLLEFT = 12
};

enum : uint8_t
{
	DCA_NORMAL = 0x00,
	DCA_CHANGED = 0x01,
	DCA_SELECTED = 0x02,
	DCA_INVALID = 0x04,
	DCA_DISABLED = 0x08,
	DCA_ANCILLARY = 0x10,
	DCA_CURRENT = 0x20,
	DCA_COMMENT = 0x40
};

/* ----- records ----- */

struct debug_view_char
{
	uint8_t byte;
	uint8_t attrib;   // DCA_*
};
static_assert(sizeof(debug_view_char) == 2, "a cell is a character and an attribute");

struct debug_view;
typedef void (*debug_view_osd_update_func)(debug_view *view, void *osdprivate);

struct debug_view
{
	debug_view *     next;
	running_machine *machine;
	uint8_t          type;
	void *           extra_data;
	bool (*alloc)(debug_view *view);
	void (*free)(debug_view *view);
	void (*update)(debug_view *view);
	void (*notify)(debug_view *view, int code);
	void (*handle_char)(debug_view *view, int key);
	debug_view_osd_update_func osdupdate;
	void *           osdprivate;
	int32_t          visible_cols, visible_rows;
	int32_t          total_cols, total_rows;
	int32_t          left_col, top_row;
	int32_t          cursor_col, cursor_row;
	uint8_t          supports_cursor;
	uint8_t          cursor_visible;
	uint8_t          recompute;
	uint8_t          update_level;
	uint8_t          update_pending;
	uint8_t          osd_update_pending;
	debug_view_char *viewdata;
	uint32_t         viewdata_size;
};

struct registers_subview_item
{
	registers_subview_item *next;
	int32_t                 index;
	dynstr                  name;
	running_device *        device;
};

struct disasm_subview_item
{
	disasm_subview_item *next;
	int32_t              index;
	dynstr               name;
	address_space *      space;
};

struct _debugvw_private
{
	debug_view *            viewlist;
	registers_subview_item *registers_subviews;
	disasm_subview_item *   disasm_subviews;
};

/* ----- machine-wide ----- */

// Builds the subview lists and registers debug_view_teardown at exit.
void debug_view_init(running_machine *machine);
// Frees every view of the machine, first to last.
void debug_view_teardown(running_machine *machine);

// Null when the type has nothing to show (no CPU, no memory).
debug_view *debug_view_create(running_machine *machine, int type, debug_view_osd_update_func osdupdate,
                              void *osdprivate);
// A view not in its machine's list is ignored.
void debug_view_free(debug_view *view);

// Redraws every view (layouts kept).
void debug_view_update_all(running_machine *machine);
// Rebuilds and redraws every view of that type.
void debug_view_update_type(running_machine *machine, int type);
// Calls the OS update routine of every view redrawn since the last flush.
void debug_view_flush_pending_updates(running_machine *machine);

const registers_subview_item *debug_view_register_sources(debug_view *view);
const disasm_subview_item *debug_view_get_disasm_subviews(debug_view *view);

/* ----- per view ----- */

void debug_view_defer(debug_view *view);
void debug_view_commit(debug_view *view);

// The cells as they are; no update runs.
const debug_view_char *debug_view_get_chars(debug_view *view);
void debug_view_send_key(debug_view *view, int key);

// Each runs a pending update first.
void debug_view_flush_update(debug_view *view, int32_t *cols, int32_t *rows);
void debug_view_visible_extent(debug_view *view, int32_t *cols, int32_t *rows);
void debug_view_scroll_position(debug_view *view, int32_t *col, int32_t *row);
void debug_view_cursor_at(debug_view *view, int32_t *col, int32_t *row);
bool debug_view_cursor_shown(debug_view *view);
bool debug_view_has_cursor(debug_view *view);

void debug_view_resize(debug_view *view, int32_t cols, int32_t rows);
void debug_view_scroll_to(debug_view *view, int32_t col, int32_t row);
void debug_view_move_cursor(debug_view *view, int32_t col, int32_t row);
void debug_view_show_cursor(debug_view *view, bool visible);

/* ----- for the view types ----- */

// Keeps position pos inside [*topleft, *topleft + visible - 1), one cell
// clear of the far edge.
void debug_view_keep_visible(int32_t *topleft, int32_t visible, int32_t pos);
// Opens an update, sets update pending (and recompute when asked) and
// closes it: the end of every type setter that changes something.
void debug_view_touch(debug_view *view, bool recompute);
// Opens and closes an update: a pending one runs, as before every getter.
void debug_view_settle(debug_view *view);

// The address expression of a view: the text as set, whether it changed
// since it was last parsed, and the last text that parsed.
struct debug_view_expression
{
	debug_view_expression() { dynstr_init(&text); }
	~debug_view_expression()
	{
		dynstr_destroy(&text);
		if (parsed != nullptr)
			expr_free(parsed);
	}

	dynstr       text;
	parsed_expr *parsed = nullptr;
	uint8_t      dirty = false;
};

// Stores the text (marked for parsing even when unchanged) and rebuilds.
void debug_view_set_expression(debug_view *view, debug_view_expression *expr, const char *text);
// Parses a dirty text with the table; one that does not parse keeps the
// previous parse. True when the text was dirty.
bool debug_view_parse_expression(debug_view *view, debug_view_expression *expr, const symbol_table *table);
// The value of the last parse, when there is one and it evaluates.
bool debug_view_evaluate_expression(debug_view_expression *expr, uint64_t *value);
