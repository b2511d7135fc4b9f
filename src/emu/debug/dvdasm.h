// dvdasm.h - the disassembly view: up to 1,000 disassembled lines of a CPU's
// program space, starting a few instructions before the address an
// expression gives, with a right-hand column of opcode bytes or comments.
// Lines are regenerated only when the range, the opcode memory, the
// settings or the instruction at the program counter change.
#pragma once

#include "emu/memory.h"

struct debug_view;

enum
{
	DASM_RIGHTCOL_NONE = 0,
	DASM_RIGHTCOL_RAW = 1,
	DASM_RIGHTCOL_ENCRYPTED = 2,
	DASM_RIGHTCOL_COMMENTS = 3
};

bool dasm_view_create(debug_view *view);
void dasm_view_destroy(debug_view *view);
void dasm_view_redraw(debug_view *view);
void dasm_view_on_notify(debug_view *view, int code);
void dasm_view_on_key(debug_view *view, int key);

void dasm_view_choose_source(debug_view *view, int index);
int dasm_view_source_index(debug_view *view);
void dasm_view_set_address_expr(debug_view *view, const char *text);
const char *dasm_view_address_expr(debug_view *view);
void dasm_view_set_right_mode(debug_view *view, int mode);
int dasm_view_right_mode(debug_view *view);
void dasm_view_set_lead_in(debug_view *view, int count);
int dasm_view_lead_in(debug_view *view);
void dasm_view_set_text_width(debug_view *view, int columns);
int dasm_view_text_width(debug_view *view);
// The address (in the space's units) of the cursor row.
offs_t dasm_view_cursor_address(debug_view *view);
// The cursor row onto the first line at that address; no redraw.
void dasm_view_put_cursor_on(debug_view *view, offs_t address);
