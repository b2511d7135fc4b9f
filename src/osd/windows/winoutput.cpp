// winoutput.cpp - output notifications to other programs.
#include "osd/windows/winoutput.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/output.h"
#include "emu/respool.h"

#include <cstring>

// Relays output changes of the running machine to client programs by window messages. A register
// request reaches win_output_window_proc, which puts the client on clientlist and has
// output_notify_all replay the outputs to it through win_output_notifier. Later changes enter the
// same notifier, hooked in by win_output_init with a null param, and go to the whole list.
// win_output_init has to come first, because it makes the window, its machine pointer and the
// message numbers that the procedure depends on.
#define OUTPUT_CLASS "VOXAOutput"

struct registered_client
{
	registered_client *next;
	uint32_t           id;       // chosen by the client
	host_window        hwnd;
};

static bool classregistered;
static host_window output_hwnd;
// Kept in order of registration, with ids unique; the nodes come from the global pool and are
// freed here.
static registered_client *clientlist;

// These stay 0 until win_output_init fills them; the window procedure rejects message 0 first, so
// an unset number cannot match.
static uint32_t om_start;
static uint32_t om_stop;
static uint32_t om_update_state;
static uint32_t om_register_client;
static uint32_t om_unregister_client;
static uint32_t om_get_id_string;

static void free_clients()
{
	while (clientlist != nullptr)
	{
		registered_client *next = clientlist->next;
		global_pool_free_object(clientlist);
		clientlist = next;
	}
}


void win_output_init(running_machine *machine)
{
	add_exit_callback(machine, win_output_exit);
	clientlist = nullptr;

	if (!classregistered && host_register_window_class(OUTPUT_CLASS, win_output_window_proc))
		classregistered = true;

	output_hwnd = host_create_window();
	// Set before the start broadcast, since a request that finds no machine here gets 0 and no
	// action.
	host_set_window_data(output_hwnd, machine);

	om_start = host_register_message("VOXAOutputStart");
	om_stop = host_register_message("VOXAOutputStop");
	om_update_state = host_register_message("VOXAOutputUpdateState");
	om_register_client = host_register_message("VOXAOutputRegister");
	om_unregister_client = host_register_message("VOXAOutputUnregister");
	om_get_id_string = host_register_message("VOXAOutputGetIDString");

	host_post_message(HOST_WINDOW_BROADCAST, om_start, uintptr_t(output_hwnd), 0);

	output_add_notifier(nullptr, win_output_notifier, nullptr);
}

void win_output_exit(running_machine *)
{
	free_clients();
	host_post_message(HOST_WINDOW_BROADCAST, om_stop, uintptr_t(output_hwnd), 0);

	// The window goes with its machine: later requests reach nobody.
	host_set_window_data(output_hwnd, nullptr);
	host_destroy_window(output_hwnd);
	output_hwnd = 0;
}

static intptr_t register_client(host_window hwnd, uint32_t id)
{
	// tail ends up at the last next field, or at clientlist itself when the list is empty, so
	// appending needs no special case.
	registered_client **tail = &clientlist;
	for (registered_client *client = clientlist; client != nullptr; client = client->next)
	{
		if (client->id == id)
		{
			client->hwnd = hwnd;
			output_notify_all(win_output_notifier, client);
			return 1;
		}
		tail = &client->next;
	}

	registered_client *client = resource_pool_alloc_clear<registered_client>(&global_resource_pool, __FILE__, __LINE__);
	client->id = id;
	client->hwnd = hwnd;
	*tail = client;
	// The client must already be linked: the notifier walks clientlist and posts where param
	// equals a node on it.
	output_notify_all(win_output_notifier, client);
	return 0;
}

static intptr_t unregister_client(uint32_t id)
{
	for (registered_client **link = &clientlist; *link != nullptr; link = &(*link)->next)
	{
		registered_client *client = *link;
		if (client->id == id)
		{
			*link = client->next;
			global_pool_free_object(client);
			return 0;
		}
	}
	return 1;
}

static intptr_t send_id_string(running_machine *machine, host_window hwnd, uint32_t id)
{
	const char *name = nullptr;
	if (id == 0)
		name = machine->gamedrv->name;
	else
		name = output_id_to_name(id);
	if (name == nullptr)
		name = "";

	const size_t length = std::strlen(name);
	// The eight extra bytes hold the id, terminator and padding. For "lamp0" the block is 13
	// bytes: id at 0 to 3, name at 4 to 8, terminator at 9, zeros at 10 to 12. An unknown id gives
	// an empty name and 8 bytes.
	uint8_t *block = static_cast<uint8_t *>(tracked_malloc(length + 8, __FILE__, __LINE__));
	if (block == nullptr)
		return 0;
	block[0] = uint8_t(id);
	block[1] = uint8_t(id >> 8);
	block[2] = uint8_t(id >> 16);
	block[3] = uint8_t(id >> 24);
	std::memcpy(block + 4, name, length + 1);
	std::memset(block + 5 + length, 0, 3);

	host_send_copydata(hwnd, output_hwnd, 1, block, uint32_t(length + 8));
	tracked_free(block, __FILE__, __LINE__);
	return 0;
}

intptr_t win_output_window_proc(host_window window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
	running_machine *machine = static_cast<running_machine *>(host_get_window_data(window));

	// A window whose machine has ended answers nothing.
	if (machine == nullptr || message == 0)
		return 0;

	if (message == om_register_client)
		return register_client(host_window(wparam), uint32_t(lparam));
	if (message == om_unregister_client)
		return unregister_client(uint32_t(lparam));
	if (message == om_get_id_string)
		return send_id_string(machine, host_window(wparam), uint32_t(lparam));
	if (message == HOST_WM_PEER_CONNECTED)
	{
		// A program that starts after the machine finds the window here.
		host_post_message(host_window(wparam), om_start, uintptr_t(window), 0);
		return 0;
	}
	return 0;
}

void win_output_notifier(const char *outname, int32_t value, void *param)
{
	// Without clients the name lookup is skipped.
	if (clientlist == nullptr)
		return;
	const uint32_t id = output_name_to_id(outname);
	for (registered_client *client = clientlist; client != nullptr; client = client->next)
		if (param == nullptr || param == client)
			host_post_message(client->hwnd, om_update_state, uintptr_t(id), intptr_t(value));
}
