// debugvw.cpp - the view framework: the view list of a machine, the cell
// array, the deferred-update protocol and the subview lists.
#include "emu/debug/debugvw.h"

#include "emu/debug/dvdasm.h"
#include "emu/debug/dvmem.h"
#include "emu/debug/dvregs.h"
#include "emu/debug/dvtext.h"
#include "emu/debug/debugcpu.h"
#include "emu/debugger/debugger.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/respool.h"

namespace {

// Keeps a machine's debugger views in a linked list and drives each one through the routines of
// its type. Setters change a view between a defer and a commit; the outermost commit redraws the
// cell array and marks the view for the front end, which is told later, when pending updates are
// flushed. The getters that report sizes, scroll position or cursor state first settle outstanding
// work, so they return values from after the redraw. The CPU lists offered to register and
// disassembly views are built once at start and shared by the views.
struct view_type
{
	bool (*alloc)(debug_view *view);
	void (*free)(debug_view *view);
	void (*update)(debug_view *view);
	void (*notify)(debug_view *view, int code);
	void (*handle_char)(debug_view *view, int key);
};

// Indexed directly by view type, so the rows must follow the order of the DVT constants. A null
// notify or handle_char is tested before use, but alloc, free and update are called unchecked, so
// every type that can be created must supply them.
const view_type view_types[DVT_COUNT] = {
	/* DVT_NONE        */ { nullptr, nullptr, nullptr, nullptr, nullptr },
	/* DVT_CONSOLE     */ { console_view_create, text_view_destroy, text_view_redraw, text_view_on_notify, nullptr },
	/* DVT_REGISTERS   */ { regs_view_create, regs_view_destroy, regs_view_redraw, nullptr, nullptr },
	/* DVT_DISASSEMBLY */ { dasm_view_create, dasm_view_destroy, dasm_view_redraw, dasm_view_on_notify, dasm_view_on_key },
	/* DVT_MEMORY      */ { mem_view_create, mem_view_destroy, mem_view_redraw, mem_view_on_notify, mem_view_on_key },
	/* DVT_LOG         */ { log_view_create, text_view_destroy, text_view_redraw, text_view_on_notify, nullptr },
};

enum
{
	INITIAL_SIZE = 10
};

_debugvw_private *private_of(running_machine *machine)
{
	return machine != nullptr ? machine->debugvw_data : nullptr;
}

// The machine's CPUs in order: the first, then each later device of its type.
running_device *next_cpu(running_machine *machine, running_device *device)
{
	// A null device starts the walk; a machine without a CPU returns null here, so the type
	// comparison below is never reached with a null firstcpu.
	if (device == nullptr)
		return machine->firstcpu;
	for (device = device->next; device != nullptr; device = device->next)
		if (device->type == machine->firstcpu->type)
			return device;
	return nullptr;
}

void cpu_item_name(dynstr *name, running_device *device)
{
	dynstr_init(name);
	dynstr_format(name, "CPU '%s' (%s)", dynstr_text(&device->tag), device_get_info_string(device, DEVICE_INFO_NAME));
}

} // namespace

/* ----- machine-wide ----- */

void debug_view_init(running_machine *machine)
{
	_debugvw_private *global = resource_pool_alloc_clear<_debugvw_private>(machine, __FILE__, __LINE__);
	machine->debugvw_data = global;
	add_exit_callback(machine, debug_view_teardown);

	// The tail pointers address the link to fill next, which appends in CPU order without a
	// special case for the first item.
	registers_subview_item **regtail = &global->registers_subviews;
	disasm_subview_item **dasmtail = &global->disasm_subviews;
	int regindex = 0, dasmindex = 0;
	for (running_device *cpu = next_cpu(machine, nullptr); cpu != nullptr; cpu = next_cpu(machine, cpu))
	{
		registers_subview_item *reg = resource_pool_alloc_clear<registers_subview_item>(machine, __FILE__, __LINE__);
		reg->index = regindex++;
		cpu_item_name(&reg->name, cpu);
		reg->device = cpu;
		*regtail = reg;
		regtail = &reg->next;

		address_space *program = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		// A CPU with no program space is listed for registers only, so the two indexes can differ:
		// if the second of three CPUs has none, the third has register index 2 but disassembly
		// index 1.
		if (program == nullptr)
			continue;
		disasm_subview_item *dasm = resource_pool_alloc_clear<disasm_subview_item>(machine, __FILE__, __LINE__);
		dasm->index = dasmindex++;
		cpu_item_name(&dasm->name, cpu);
		dasm->space = program;
		*dasmtail = dasm;
		dasmtail = &dasm->next;
	}
}

void debug_view_teardown(running_machine *machine)
{
	_debugvw_private *global = private_of(machine);
	if (global == nullptr)
		return;
	// debug_view_free unlinks the head, which is what moves this loop forward. Views go first,
	// while the subview lists they may refer to still exist.
	while (global->viewlist != nullptr)
		debug_view_free(global->viewlist);
	// The items themselves belong to the machine's pool; only their name strings are released
	// here. Clearing the heads afterwards leaves nothing for a second call to destroy.
	for (registers_subview_item *item = global->registers_subviews; item != nullptr; item = item->next)
		dynstr_destroy(&item->name);
	for (disasm_subview_item *item = global->disasm_subviews; item != nullptr; item = item->next)
		dynstr_destroy(&item->name);
	global->registers_subviews = nullptr;
	global->disasm_subviews = nullptr;
}

debug_view *debug_view_create(running_machine *machine, int type, debug_view_osd_update_func osdupdate,
                              void *osdprivate)
{
	_debugvw_private *global = private_of(machine);
	if (global == nullptr || type <= DVT_NONE || type >= DVT_COUNT)
		return nullptr;

	debug_view *view = resource_pool_alloc_clear<debug_view>(machine, __FILE__, __LINE__);
	const view_type &routines = view_types[type];
	view->machine = machine;
	view->type = uint8_t(type);
	view->alloc = routines.alloc;
	view->free = routines.free;
	view->update = routines.update;
	view->notify = routines.notify;
	view->handle_char = routines.handle_char;
	view->osdupdate = osdupdate;
	view->osdprivate = osdprivate;
	view->visible_cols = view->visible_rows = INITIAL_SIZE;
	view->total_cols = view->total_rows = INITIAL_SIZE;
	view->viewdata_size = INITIAL_SIZE * INITIAL_SIZE;
	view->viewdata = resource_pool_alloc_array_clear<debug_view_char>(machine, view->viewdata_size, __FILE__, __LINE__);

	// The type's alloc runs with the base fields and a 10 by 10 cell array in place, but before
	// the view is linked. A failure therefore only has to give back the two pool blocks, and the
	// list never holds a half-built view.
	if (!(*view->alloc)(view))
	{
		resource_pool_remove(machine, view->viewdata);
		resource_pool_remove(machine, view);
		return nullptr;
	}

	view->next = global->viewlist;
	global->viewlist = view;
	// Only marks the view; the first drawing happens at the next outermost commit, for instance
	// when a getter settles it.
	view->recompute = true;
	view->update_pending = true;
	return view;
}

void debug_view_free(debug_view *view)
{
	running_machine *machine = view->machine;
	_debugvw_private *global = private_of(machine);
	debug_view **link = &global->viewlist;
	// Walking the links rather than the views lets the head and later entries be unlinked the same
	// way. A view that is not in the list is left untouched.
	while (*link != nullptr && *link != view)
		link = &(*link)->next;
	if (*link == nullptr)
		return;
	*link = view->next;
	(*view->free)(view);
	resource_pool_remove(machine, view->viewdata);
	resource_pool_remove(machine, view);
}

void debug_view_update_all(running_machine *machine)
{
	_debugvw_private *global = private_of(machine);
	if (global == nullptr)
		return;
	for (debug_view *view = global->viewlist; view != nullptr; view = view->next)
	{
		// Forces a redraw without setting recompute, unlike debug_view_update_type, which also
		// asks the views to work out their contents again.
		debug_view_defer(view);
		view->update_pending = true;
		debug_view_commit(view);
	}
}

void debug_view_update_type(running_machine *machine, int type)
{
	_debugvw_private *global = private_of(machine);
	if (global == nullptr)
		return;
	for (debug_view *view = global->viewlist; view != nullptr; view = view->next)
		if (view->type == type)
			debug_view_touch(view, true);
}

void debug_view_flush_pending_updates(running_machine *machine)
{
	_debugvw_private *global = private_of(machine);
	if (global == nullptr)
		return;
	for (debug_view *view = global->viewlist; view != nullptr; view = view->next)
		if (view->osd_update_pending)
		{
			if (view->osdupdate != nullptr)
				(*view->osdupdate)(view, view->osdprivate);
			view->osd_update_pending = false;
		}
}

const registers_subview_item *debug_view_register_sources(debug_view *view)
{
	return private_of(view->machine)->registers_subviews;
}

const disasm_subview_item *debug_view_get_disasm_subviews(debug_view *view)
{
	return private_of(view->machine)->disasm_subviews;
}

/* ----- the update protocol ----- */

void debug_view_defer(debug_view *view)
{
	view->update_level++;
}

void debug_view_commit(debug_view *view)
{
	// Only the outermost commit redraws. The level stays at 1 during the loop, so a defer and
	// commit pair inside the update routine goes to 2 and back without recursing; if it sets
	// update_pending, the loop makes another pass.
	if (view->update_level == 1)
		while (view->update_pending)
		{
			view->update_pending = false;
			view->osd_update_pending = true;
			const uint32_t needed = uint32_t(view->visible_rows) * uint32_t(view->visible_cols);
			// The array grows but never shrinks: 20 rows of 30 columns need 600 cells and replace
			// the initial 100, while a later 10 by 10 view keeps the 600. Growth discards the old
			// cells, so pointers obtained earlier from debug_view_get_chars become invalid.
			if (needed > view->viewdata_size)
			{
				resource_pool_remove(view->machine, view->viewdata);
				view->viewdata_size = needed;
				view->viewdata = resource_pool_alloc_array_clear<debug_view_char>(view->machine, needed, __FILE__,
				                                                                  __LINE__);
			}
			(*view->update)(view);
		}
	view->update_level--;
}

void debug_view_touch(debug_view *view, bool recompute)
{
	debug_view_defer(view);
	view->update_pending = true;
	if (recompute)
		view->recompute = true;
	debug_view_commit(view);
}

// Runs any outstanding redraw. Inside another defer it changes nothing, so a getter called from an
// update or notify routine returns the fields as they stand.
void debug_view_settle(debug_view *view)
{
	debug_view_defer(view);
	debug_view_commit(view);
}

void debug_view_set_expression(debug_view *view, debug_view_expression *expr, const char *text)
{
	debug_view_defer(view);
	dynstr_copy_cstr(&expr->text, text);
	expr->dirty = true;
	view->update_pending = true;
	view->recompute = true;
	debug_view_commit(view);
}

bool debug_view_parse_expression(debug_view *view, debug_view_expression *expr, const symbol_table *table)
{
	if (!expr->dirty)
		return false;
	parsed_expr *parsed = nullptr;
	// Text that does not parse leaves the previous parsed expression in place, so evaluation goes
	// on using the last good one.
	if (expr_parse(dynstr_text(&expr->text), table, &debug_expr_callbacks, view->machine, &parsed) == EXPRERR_NONE)
	{
		if (expr->parsed != nullptr)
			expr_free(expr->parsed);
		expr->parsed = parsed;
	}
	return true;
}

bool debug_view_evaluate_expression(debug_view_expression *expr, uint64_t *value)
{
	// False means that no text has parsed yet or that execution failed.
	return expr->parsed != nullptr && expr_execute(expr->parsed, value) == EXPRERR_NONE;
}

// Scrolls by the least amount that shows pos while keeping it off the last visible line. With
// topleft 0 and visible 10, pos 8 changes nothing, but pos 9 moves topleft to 1.
void debug_view_keep_visible(int32_t *topleft, int32_t visible, int32_t pos)
{
	if (pos < *topleft)
		*topleft = pos;
	else if (pos >= *topleft + visible - 1)
		*topleft = pos - visible + 2;
}

/* ----- per view ----- */

const debug_view_char *debug_view_get_chars(debug_view *view)
{
	return view->viewdata;
}

void debug_view_send_key(debug_view *view, int key)
{
	if (view->handle_char != nullptr)
		(*view->handle_char)(view, key);
}

namespace {

// The setters of a pair: store a changed pair, then tell the type.
void set_pair(debug_view *view, int32_t *first, int32_t *second, int32_t a, int32_t b, int code)
{
	// An unchanged pair returns early, which avoids a needless redraw and notification.
	if (*first == a && *second == b)
		return;
	// The new values are stored before notify so that the type sees them, and the defer around
	// both folds whatever notify changes into the same redraw.
	debug_view_defer(view);
	*first = a;
	*second = b;
	view->update_pending = true;
	if (view->notify != nullptr)
		(*view->notify)(view, code);
	debug_view_commit(view);
}

} // namespace

void debug_view_flush_update(debug_view *view, int32_t *cols, int32_t *rows)
{
	debug_view_settle(view);
	*cols = view->total_cols;
	*rows = view->total_rows;
}

void debug_view_visible_extent(debug_view *view, int32_t *cols, int32_t *rows)
{
	debug_view_settle(view);
	*cols = view->visible_cols;
	*rows = view->visible_rows;
}

void debug_view_scroll_position(debug_view *view, int32_t *col, int32_t *row)
{
	debug_view_settle(view);
	*col = view->left_col;
	*row = view->top_row;
}

void debug_view_cursor_at(debug_view *view, int32_t *col, int32_t *row)
{
	debug_view_settle(view);
	*col = view->cursor_col;
	*row = view->cursor_row;
}

bool debug_view_cursor_shown(debug_view *view)
{
	debug_view_settle(view);
	return view->cursor_visible;
}

bool debug_view_has_cursor(debug_view *view)
{
	debug_view_settle(view);
	return view->supports_cursor;
}

void debug_view_resize(debug_view *view, int32_t cols, int32_t rows)
{
	// Shares its notification code with scrolling, so a type's notify routine cannot tell the two
	// apart by code alone.
	set_pair(view, &view->visible_cols, &view->visible_rows, cols, rows, VIEW_NOTIFY_VISIBLE_CHANGED);
}

void debug_view_scroll_to(debug_view *view, int32_t col, int32_t row)
{
	set_pair(view, &view->left_col, &view->top_row, col, row, VIEW_NOTIFY_VISIBLE_CHANGED);
}

void debug_view_move_cursor(debug_view *view, int32_t col, int32_t row)
{
	set_pair(view, &view->cursor_col, &view->cursor_row, col, row, VIEW_NOTIFY_CURSOR_CHANGED);
}

void debug_view_show_cursor(debug_view *view, bool visible)
{
	// Follows the same steps as set_pair, for a single flag.
	if (bool(view->cursor_visible) == visible)
		return;
	debug_view_defer(view);
	view->cursor_visible = visible;
	view->update_pending = true;
	if (view->notify != nullptr)
		(*view->notify)(view, VIEW_NOTIFY_CURSOR_CHANGED);
	debug_view_commit(view);
}
