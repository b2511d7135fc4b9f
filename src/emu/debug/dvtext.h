// dvtext.h - the console and log views: the last lines of the console's
// output ring and of the error-log ring. They follow the end of the text
// until scrolled away from it, then hold their first line until it leaves
// the ring.
#pragma once

struct debug_view;

bool console_view_create(debug_view *view);
bool log_view_create(debug_view *view);
void text_view_destroy(debug_view *view);
void text_view_redraw(debug_view *view);
void text_view_on_notify(debug_view *view, int code);
