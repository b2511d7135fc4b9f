// menutest.h - what the media menu tests share: a machine with the menu
// engine and UI input started, menus whose items are read back, and events
// handed to a handler's event half as the engine would.
#pragma once

#include "mediatest.h"

#include "emu/inptport.h"
#include "emu/uiinput.h"
#include "emu/uimenu.h"

#include <string>
#include <vector>

// "text|subtext|flags" of each item but the final one.
inline std::vector<std::string> menu_items(const ui_menu *menu)
{
	std::vector<std::string> items;
	for (int i = 0; i + 1 < menu->numitems; i++)
	{
		const ui_menu_item &item = menu->item[i];
		items.push_back(std::string(item.text != nullptr ? item.text : "") + "|" +
		                (item.subtext != nullptr ? item.subtext : "") + "|" + std::to_string(item.flags));
	}
	return items;
}

inline ui_menu_event menu_event(int iptkey, void *itemref, uint32_t unichar = 0)
{
	ui_menu_event event;
	event.itemref = itemref;
	event.iptkey = iptkey;
	event.unichar = unichar;
	return event;
}

// The reference of the first item with that text.
inline void *menu_ref(const ui_menu *menu, const std::string &text)
{
	for (int i = 0; i < menu->numitems; i++)
		if (menu->item[i].text != nullptr && text == menu->item[i].text)
			return menu->item[i].ref;
	return nullptr;
}

class menu_machine
{
public:
	explicit menu_machine(const machine_config_token *tokens) : machine(tokens)
	{
		machine.start();
		ui_input_init(machine);
		ui_menu_init(machine);
		machine.reset();
		image_init(machine);
	}
	~menu_machine()
	{
		ui_menu_exit(machine);
		image_unload_all(machine);
	}
	menu_machine(const menu_machine &) = delete;
	menu_machine &operator=(const menu_machine &) = delete;

	ui_menu *alloc(ui_menu_handler handler, void *parameter = nullptr)
	{
		return ui_menu_alloc(machine, nullptr, handler, parameter);
	}

	test_machine machine;
};
