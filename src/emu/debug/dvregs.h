// dvregs.h - the registers view: five status rows (cycle counter, beam
// position, frame, flags), a divider, then one row per register of the CPU
// shown. A value that differs from its value before the CPU last ran
// carries DCA_CHANGED, so redrawing while stopped keeps the highlights.
#pragma once

struct debug_view;

bool regs_view_create(debug_view *view);
void regs_view_destroy(debug_view *view);
void regs_view_redraw(debug_view *view);

// Shows the CPU of the registers subview item of that index; others ignored.
void regs_view_choose_source(debug_view *view, int index);
int regs_view_source_index(debug_view *view);
