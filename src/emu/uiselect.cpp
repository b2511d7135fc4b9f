// uiselect.cpp - the system-selection menu: the systems whose ROM sets are
// on the ROM path, the closest matches to a typed name, a search box above
// the list and a box with the selected system's details below it.
#include "emu/uimenus.h"

#include "emu/audit.h"
#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/info.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/runloop.h"
#include "emu/uiinput.h"
#include "lib/util/options.h"
#include "lib/util/unicode.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Caps the matches shown and sizes matchlist; the match count passed on never exceeds it.
#define VISIBLE_GAMES_IN_LIST 15
// Counts the terminating zero, so the search holds at most 39 bytes.
#define SEARCH_LENGTH         40
#define ROM_NAME_LENGTH       50

// Flag 24: a red text box.
#define NO_SYSTEMS_FLAGS (MENU_FLAG_MULTILINE | MENU_FLAG_REDTEXT)

const char no_systems_text[] =
	"No systems found. Please check the rompath specified in the drux.ini file.\n\n"
	"If this is your first time using DRUX, please see README.md.";

#define MISSING_TEXT_LENGTH 512

// One block per menu. driverlist must stay the last member, because menu_select_game allocates
// extra room behind it for the real number of drivers. The code relies on the block arriving
// zeroed: error, search, matchlist and driverlist are all tested before anything here sets them.
struct select_game_state
{
	// Nonzero while the refusal in missing is on screen; the next event on an item that has a
	// reference clears it.
	uint8_t            error;
	// Asks for new matches at the next populate even when the search has just become empty and
	// matchlist is already filled.
	uint8_t            rerandomize;
	char               search[SEARCH_LENGTH];
	char               missing[MISSING_TEXT_LENGTH];   // the refusal's text
	// Kept across menu resets, so with an empty search the same picks stay listed when the menu is
	// rebuilt after a refusal.
	const game_driver *matchlist[VISIBLE_GAMES_IN_LIST];
	const game_driver *driverlist[1];   // the available systems, null-terminated
};

// Audits the set; when it fails and missing is given, writes the refusal
// with the names of the files not found.
bool audit_set_runs(const game_driver *driver, char *missing, size_t size)
{
	audit_record *audit = nullptr;
	const int count = audit_rom_set_whole(get_core_options(), driver, HASHFN_CRC32, &audit);
	const int verdict = audit_summary(driver, count, audit, 0);
	const bool runs = verdict == AUDIT_VERDICT_CORRECT || verdict == AUDIT_VERDICT_BEST_AVAILABLE;
	if (!runs && missing != nullptr)
	{
		// snprintf returns the length the whole text would have had, so length can pass size. Each
		// append therefore tests it first: with size 512 and length 600, all later appends are
		// skipped and the text stays cut but terminated.
		int length = std::snprintf(missing, size, "%s cannot start: ", driver->name);
		int listed = 0;
		// Lists the required files only. For a set "abc" lacking two of them, the text becomes
		// "abc cannot start: a.bin, b.bin NOT FOUND."
		for (int i = 0; i < count && length >= 0 && size_t(length) < size; i++)
			if (audit[i].status == AUDIT_NOT_FOUND && audit[i].substatus != AUDIT_SUB_NOT_FOUND_OPTIONAL)
				length += std::snprintf(missing + length, size - size_t(length), "%s%s", listed++ != 0 ? ", " : "",
				                        audit[i].name);
		// No required file was listed by name, so the reason is a general one: no audit records at
		// all, or records that fail in some other way.
		if (listed == 0 && length >= 0 && size_t(length) < size)
			length += std::snprintf(missing + length, size - size_t(length),
			                        count == 0 ? "its ROM files are not on the ROM path" : "its ROM files fail the audit");
		else if (length >= 0 && size_t(length) < size)
			length += std::snprintf(missing + length, size - size_t(length), " NOT FOUND");
		if (length >= 0 && size_t(length) < size)
			std::snprintf(missing + length, size - size_t(length), ".\n\nPress any key to continue.");
	}
	// The audit hands over its records to this function, which must free them after the last use
	// of audit[i].name above.
	if (count > 0)
		global_pool_free_object(audit);
	return runs;
}

// Whether the chosen system can start: its set passes (or it needs no file)
// and no slot of it must hold a medium, since a system chosen here starts
// with none. Otherwise the refusal is written to missing.
bool chosen_system_starts(const game_driver *driver, char *missing, size_t size)
{
	// The audit is skipped for a system without files; when it fails, it has already written the
	// refusal.
	if (!audit_needs_no_files(driver) && !audit_set_runs(driver, missing, size))
		return false;
	// The hook is optional, and without it no media check is made. It returns true to refuse, and
	// must then have left a terminated text in missing, since the closing line is appended at its
	// end.
	if (corehooks.image_media_refusal == nullptr || !(*corehooks.image_media_refusal)(driver, missing, size))
		return true;
	const size_t length = std::strlen(missing);
	std::snprintf(missing + length, size - length, ".\n\nPress any key to continue.");
	return false;
}

// A marker reference, not a driver. It is non-null because events with a null reference are
// ignored, and it must be compared against before any reference is cast to a driver.
void *configure_inputs_ref()
{
	return reinterpret_cast<void *>(1);
}

// Sorts a copy of the driver list by short name, marks the drivers whose names occur on the ROM
// path, then copies the offered ones to driverlist, still in name order.
void build_driver_list(ui_menu *menu, select_game_state *menustate)
{
	const game_driver *const *list = corehooks_driver_list();
	const int driver_count = driver_list_get_count(list);
	const game_driver **sorted =
		static_cast<const game_driver **>(ui_menu_pool_alloc(menu, sizeof(game_driver *) * size_t(driver_count + 1)));
	std::memcpy(sorted, list, sizeof(game_driver *) * size_t(driver_count));
	std::qsort(sorted, size_t(driver_count), sizeof(*sorted), menu_select_game_driver_compare);

	// One bit per sorted driver, rounded up to whole bytes: 10 drivers take 2 bytes, and driver 9
	// is bit 1 of byte 1. A set found twice just sets its bit again.
	uint8_t *found = static_cast<uint8_t *>(ui_menu_pool_alloc(menu, size_t(driver_count + 7) / 8));
	std::memset(found, 0, size_t(driver_count + 7) / 8);

	// If the path cannot be opened, no bit is set and only systems that need no file are offered.
	voxa_path *path = voxa_path_open(get_core_options(), "rompath");
	if (path != nullptr)
	{
		for (const osd_directory_entry *dir = voxa_path_next(path); dir != nullptr; dir = voxa_path_next(path))
		{
			// Reduces an entry to a set name by cutting at the first dot and lowering the case, so
			// "ABC.zip" and a directory "abc" both give "abc". The lookup compares exactly, so it
			// finds only drivers whose short names are in lower case.
			char drivername[ROM_NAME_LENGTH];
			ui_copy_whole_chars(drivername, sizeof(drivername), dir->name);
			char *dot = std::strchr(drivername, '.');
			if (dot != nullptr)
				*dot = 0;
			for (char *c = drivername; *c != 0; c++)
				*c = char(std::tolower(static_cast<unsigned char>(*c)));

			// bsearch hands the comparison pointers to array elements, which are themselves
			// pointers, so the key is passed as a pointer to a driver pointer. Only the name is
			// filled in because the comparison reads nothing else.
			game_driver key{};
			key.name = drivername;
			const game_driver *keyptr = &key;
			const game_driver **hit = static_cast<const game_driver **>(
				std::bsearch(&keyptr, sorted, size_t(driver_count), sizeof(*sorted), menu_select_game_driver_compare));
			if (hit != nullptr)
			{
				const size_t index = size_t(hit - sorted);
				found[index / 8] |= uint8_t(1 << (index % 8));
			}
		}
		voxa_path_close(path);
	}

	// every set on the ROM path is kept (the audit comes when one is chosen;
	// the matches leave out those that cannot stand alone); a system that
	// needs no file is offered without one
	int listnum = 0;
	for (int drvnum = 0; drvnum < driver_count; drvnum++)
	{
		const game_driver *driver = sorted[drvnum];
		const bool offered = (found[drvnum / 8] & (1 << (drvnum % 8))) != 0 ||
		                     (!(driver->flags & GAME_NO_STANDALONE) && audit_needs_no_files(driver));
		if (offered)
			menustate->driverlist[listnum++] = driver;
	}
	// At most driver_count entries precede the terminator, which is why the state has room for one
	// more than that.
	menustate->driverlist[listnum] = nullptr;
}

void select_game_populate(running_machine *machine, ui_menu *menu, select_game_state *menustate)
{
	// The ROM path is scanned once per menu state, and again at each populate only as long as
	// nothing was found. Later resets reuse the list.
	if (menustate->driverlist[0] == nullptr)
	{
		build_driver_list(menu, menustate);
		if (menustate->driverlist[0] == nullptr)
		{
			ui_menu_item_append(menu, no_systems_text, nullptr, NO_SYSTEMS_FLAGS, nullptr);
			return;
		}
	}

	// Counts systems that can stand alone, stopping at the visible limit: 4 such systems give 4
	// rows, 40 give 15. The list can be non-empty and still give 0, hence the second check below.
	int matchcount = 0;
	for (int curitem = 0; menustate->driverlist[curitem] != nullptr && matchcount < VISIBLE_GAMES_IN_LIST; curitem++)
		if (!(menustate->driverlist[curitem]->flags & GAME_NO_STANDALONE))
			matchcount++;

	if (matchcount == 0)
	{
		ui_menu_item_append(menu, no_systems_text, nullptr, NO_SYSTEMS_FLAGS, nullptr);
		return;
	}

	// Matches are computed for any typed text, on the first populate, or on request. Otherwise the
	// earlier picks stand.
	if (menustate->search[0] != 0 || menustate->matchlist[0] == nullptr || menustate->rerandomize)
		driver_list_get_approx_matches(menustate->driverlist, menustate->search, matchcount, menustate->matchlist);
	menustate->rerandomize = 0;

	for (int curitem = 0; curitem < matchcount; curitem++)
	{
		const game_driver *driver = menustate->matchlist[curitem];
		// A slot without a match adds no row.
		if (driver == nullptr)
			continue;
		// Clones get the inverted style; a system whose parent is merely a BIOS root counts as an
		// original. The driver itself is the item's reference, which comes back in the event and
		// in the custom render.
		const game_driver *cloneof = driver_get_parent(driver);
		ui_menu_item_append(menu, driver->name, driver->description,
		                    (cloneof == nullptr || (cloneof->flags & GAME_IS_BIOS_ROOT)) ? 0 : MENU_FLAG_INVERT,
		                    const_cast<game_driver *>(driver));
	}

	if (ui_menu_is_force_game_select())
	{
		// The separator has a null reference, so menu_select_game ignores events on it.
		ui_menu_item_append(menu, "---", nullptr, 0, nullptr);
		ui_menu_item_append(menu, "Configure General Inputs", nullptr, 0, configure_inputs_ref());
	}

	// Reserves room for the two boxes: one text line above and four below, each with a border
	// inside at top and bottom and a third as the gap to the list. The custom render must keep to
	// the same sums.
	const float line_height = ui_get_line_height();
	ui_menu_set_custom_render(menu, menu_select_game_custom_render, line_height + 3.0f * UI_BOX_TB_BORDER,
	                          4.0f * line_height + 3.0f * UI_BOX_TB_BORDER);
	(void)machine;
}

// Removes the last UTF-8 character of the text.
void remove_last_char(char *text)
{
	// Steps back over a whole character, so a two-byte one at the end of a three-byte text leaves
	// one byte. An empty text is left alone.
	const size_t length = std::strlen(text);
	if (length == 0)
		return;
	const char *prev = utf8_previous_char(text + length);
	text[prev - text] = 0;
}

} // namespace

// Used for both the sort and the search in build_driver_list; the two must agree on the order or
// the search would miss entries.
int menu_select_game_driver_compare(const void *elem1, const void *elem2)
{
	const game_driver *const *drv1 = static_cast<const game_driver *const *>(elem1);
	const game_driver *const *drv2 = static_cast<const game_driver *const *>(elem2);
	return std::strcmp((*drv1)->name, (*drv2)->name);
}

// Each call creates the state if there is none, fills the menu if it is empty, handles one event
// and finally draws a pending refusal. Cancelling with text in the search opens a new selection
// menu with an empty one.
void menu_select_game(running_machine *machine, ui_menu *menu, void *parameter, void *state)
{
	select_game_state *menustate = static_cast<select_game_state *>(state);
	if (menustate == nullptr)
	{
		// The struct already holds one driverlist slot, for the terminator: 3 drivers add 3
		// pointers, making 4 slots.
		const size_t size =
			sizeof(select_game_state) + sizeof(game_driver *) * size_t(driver_list_get_count(corehooks_driver_list()));
		menustate = static_cast<select_game_state *>(ui_menu_alloc_state(menu, size, nullptr));
		if (parameter != nullptr)
			ui_copy_whole_chars(menustate->search, sizeof(menustate->search), static_cast<const char *>(parameter));
	}

	if (!ui_menu_populated(menu))
		select_game_populate(machine, menu, menustate);

	// The pause key types into the search rather than pausing.
	ui_input_pressed(machine, IPT_UI_PAUSE);

	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr && event->itemref != nullptr)
	{
		// The event that dismisses the refusal does nothing else, so that key neither selects a
		// system nor types into the search.
		if (menustate->error)
			menustate->error = 0;
		else if (event->iptkey == IPT_UI_SELECT)
		{
			if (event->itemref == configure_inputs_ref())
				ui_menu_stack_push(ui_menu_alloc(machine, menu->container, menu_input_groups, nullptr));
			else
			{
				const game_driver *driver = static_cast<const game_driver *>(event->itemref);
				if (chosen_system_starts(driver, menustate->missing, sizeof(menustate->missing)))
				{
					machine_schedule_new_driver(machine, driver);
					ui_menu_stack_reset(machine);
				}
				else
				{
					// The menu is rebuilt around the refused system's reference, which stays valid
					// because driverlist keeps the same driver pointers.
					ui_menu_reset(menu, UI_MENU_RESET_REMEMBER_REF);
					menustate->error = 1;
				}
			}
		}
		else if (event->iptkey == IPT_UI_CANCEL && menustate->search[0] != 0)
			ui_menu_stack_push(ui_menu_alloc(machine, menu->container, menu_select_game, nullptr));
		else if (event->iptkey == IPT_SPECIAL)
		{
			const uint32_t ch = event->unichar;
			const size_t length = std::strlen(menustate->search);
			bool changed = false;
			// Backspace and delete both remove the last character. Typing adds only printable
			// ASCII, but the initial search text may hold longer characters, hence the
			// whole-character removal.
			if ((ch == 8 || ch == 0x7f) && length > 0)
			{
				remove_last_char(menustate->search);
				// Matters when the last character goes: the empty search then gets new picks
				// instead of the matches of the deleted text.
				menustate->rerandomize = 1;
				changed = true;
			}
			else if (ch >= ' ' && ch < 0x7f)
			{
				// Leaves room for the terminator: at length 38 the character goes to index 38 and
				// the zero to 39; at 39 the character is dropped.
				if (length < SEARCH_LENGTH - 1)
				{
					menustate->search[length] = char(ch);
					menustate->search[length + 1] = 0;
				}
				changed = true;
			}
			if (changed)
				ui_menu_reset(menu, UI_MENU_RESET_SELECT_FIRST);
		}
	}

	// Drawn on every call while the flag is set, after the menu has been processed.
	if (menustate->error)
		ui_draw_text_box(menu->container, menustate->missing, JUSTIFY_CENTER, 0.5f, 0.5f, UI_RED_COLOR);
}

const char *menu_select_game_refusal(const ui_menu *menu)
{
	// The handler is checked before the cast because another menu's state has a different layout.
	if (menu == nullptr || menu->handler != menu_select_game || menu->state == nullptr)
		return nullptr;
	const select_game_state *menustate = static_cast<const select_game_state *>(menu->state);
	// missing keeps its old text after dismissal, so the flag decides. The returned pointer refers
	// to the menu's state and is valid only as long as that is.
	return menustate->error ? menustate->missing : nullptr;
}

void menu_select_game_custom_render(running_machine *, ui_menu *menu, void *state, void *selectedref, float top,
                                    float bottom, float origx1, float origy1, float origx2, float origy2)
{
	const select_game_state *menustate = static_cast<const select_game_state *>(state);
	render_container *container = menu->container;
	const game_driver *driver = nullptr;
	float width, maxwidth;
	char tempbuf[4][256];

	// The search box above the list.
	if (menustate->search[0] != 0)
		std::snprintf(tempbuf[0], sizeof(tempbuf[0]), "Type name or select: %s_", menustate->search);
	else
		std::snprintf(tempbuf[0], sizeof(tempbuf[0]), "Type name or select: (random)");

	maxwidth = origx2 - origx1;
	// DRAW_NONE only measures the text; the box is then made at least as wide as the list.
	ui_draw_text_full(container, tempbuf[0], 0.0f, 0.0f, 1.0f, JUSTIFY_CENTER, WRAP_TRUNCATE, DRAW_NONE, ARGB_WHITE,
	                  ARGB_BLACK, &width, nullptr);
	width += 2.0f * UI_BOX_LR_BORDER;
	maxwidth = std::max(width, maxwidth);

	// Centres the box on the screen: a width of 0.6 runs from 0.2 to 0.8.
	float x1 = 0.5f - 0.5f * maxwidth;
	float x2 = x1 + maxwidth;
	float y1 = origy1 - top;
	float y2 = origy1 - UI_BOX_TB_BORDER;
	ui_draw_outlined_box(container, x1, y1, x2, y2, UI_FILLCOLOR);
	ui_draw_text_full(container, tempbuf[0], x1 + UI_BOX_LR_BORDER, y1 + UI_BOX_TB_BORDER,
	                  x2 - x1 - 2.0f * UI_BOX_LR_BORDER, JUSTIFY_CENTER, WRAP_TRUNCATE, DRAW_NORMAL, UI_TEXT_COLOR,
	                  UI_TEXT_BG_COLOR, nullptr, nullptr);

	// The details box below the list.
	if (selectedref != nullptr && selectedref != configure_inputs_ref())
		driver = static_cast<const game_driver *>(selectedref);

	if (driver != nullptr)
	{
		// at most 100 bytes of each name, cut before a character that does not fit
		char name[101];
		ui_copy_whole_chars(name, sizeof(name), driver->description);
		std::snprintf(tempbuf[0], sizeof(tempbuf[0]), "%s", name);
		ui_copy_whole_chars(name, sizeof(name), driver->manufacturer);
		std::snprintf(tempbuf[1], sizeof(tempbuf[1]), "%s, %s", driver->year, name);
		// Only the gravest state is named: a system flagged both as not working and with
		// unemulated protection shows NOT WORKING.
		if (driver->flags & GAME_NOT_WORKING)
			std::snprintf(tempbuf[2], sizeof(tempbuf[2]), "Overall: NOT WORKING");
		else if (driver->flags & GAME_UNEMULATED_PROTECTION)
			std::snprintf(tempbuf[2], sizeof(tempbuf[2]), "Overall: Unemulated Protection");
		else
			std::snprintf(tempbuf[2], sizeof(tempbuf[2]), "Overall: Working");
		const char *gfx = (driver->flags & (GAME_IMPERFECT_COLORS | GAME_WRONG_COLORS | GAME_IMPERFECT_GRAPHICS))
		                      ? "Imperfect"
		                      : "OK";
		const char *sound = (driver->flags & GAME_NO_SOUND)          ? "Unimplemented"
		                    : (driver->flags & GAME_IMPERFECT_SOUND) ? "Imperfect"
		                                                             : "OK";
		std::snprintf(tempbuf[3], sizeof(tempbuf[3]), "Gfx: %s, Sound: %s", gfx, sound);
	}
	else
	{
		std::snprintf(tempbuf[0], sizeof(tempbuf[0]), "%s %s", "D.R.U.X.", build_version);
		std::snprintf(tempbuf[1], sizeof(tempbuf[1]), "Multi-system emulator");
		std::snprintf(tempbuf[2], sizeof(tempbuf[2]), "by the DRUX developers");
		// All four lines are measured and drawn below, so the unused one must be an empty string.
		tempbuf[3][0] = 0;
	}

	// The width starts again from the list's, so a long search text does not widen this box; the
	// widest of the four lines may.
	maxwidth = origx2 - origx1;
	for (int line = 0; line < 4; line++)
	{
		ui_draw_text_full(container, tempbuf[line], 0.0f, 0.0f, 1.0f, JUSTIFY_CENTER, WRAP_TRUNCATE, DRAW_NONE,
		                  ARGB_WHITE, ARGB_BLACK, &width, nullptr);
		width += 2.0f * UI_BOX_LR_BORDER;
		maxwidth = std::max(maxwidth, width);
	}

	x1 = 0.5f - 0.5f * maxwidth;
	x2 = x1 + maxwidth;
	y1 = origy2 + UI_BOX_TB_BORDER;
	y2 = origy2 + bottom;

	uint32_t color = UI_FILLCOLOR;
	if (driver != nullptr)
	{
		// Later tests override earlier ones: a system with no sound that is also not working turns
		// yellow, then red.
		color = 0xe0106010;
		if (driver->flags & (GAME_IMPERFECT_COLORS | GAME_WRONG_COLORS | GAME_IMPERFECT_GRAPHICS | GAME_NO_SOUND |
		                     GAME_IMPERFECT_SOUND))
			color = UI_YELLOW_COLOR;
		if (driver->flags & (GAME_NOT_WORKING | GAME_UNEMULATED_PROTECTION))
			color = UI_RED_COLOR;
	}
	ui_draw_outlined_box(container, x1, y1, x2, y2, color);

	const float line_height = ui_get_line_height();
	for (int line = 0; line < 4; line++)
		ui_draw_text_full(container, tempbuf[line], x1 + UI_BOX_LR_BORDER, y1 + UI_BOX_TB_BORDER + line * line_height,
		                  x2 - x1 - 2.0f * UI_BOX_LR_BORDER, JUSTIFY_CENTER, WRAP_TRUNCATE, DRAW_NORMAL, UI_TEXT_COLOR,
		                  UI_TEXT_BG_COLOR, nullptr, nullptr);
}
