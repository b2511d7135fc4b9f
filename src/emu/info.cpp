// info.cpp - the XML machine description.
#include "info.h"

#include "emu/audit.h"
#include "emu/cpuintrf.h"
#include "emu/corehooks.h"
#include "emu/driver.h"
#include "emu/hash.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "lib/util/dynstr.h"
#include "lib/util/xmlfile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

// Streams the machine description as text, so each element is final once printed and the calls
// must follow the order the DTD lists. The top-level writer prints the header and DTD, then hands
// each matching driver to the machine writer. That one builds a machine configuration and a port
// list, flattens the ports into plain records, and passes these to one section writer after
// another. The sections share no state beyond the output stream and those inputs. A driver without
// a configuration still gets an element, with its device-based sections left out and zero sound
// channels.
const char build_version[] = "0.1 (" __DATE__ ")";

// Printed verbatim, one string per line, ahead of the root element. It is the contract for the
// writers below: a new attribute or element has to be declared here too, and the child order in
// the machine line is the order in which the sections are written. Attributes with a default, such
// as status "good" or optional "no", are omitted by the writers when they hold that value.
static const char *const machine_dtd[] =
{
	"<!ELEMENT drux (machine*)>",
	"\t<!ATTLIST drux build CDATA #IMPLIED>",
	"\t<!ATTLIST drux debug (yes|no) \"no\">",
	"\t<!ATTLIST drux voxaconfig CDATA #REQUIRED>",
	"\t<!ELEMENT machine (description, year?, manufacturer, biosset*, rom*, disk*, sample*, chip*, display*, sound?, input?, dipswitch*, configuration*, category*, adjuster*, driver?, device*, ramoption*, softwarelist*)>",
	"\t\t<!ATTLIST machine name CDATA #REQUIRED>",
	"\t\t<!ATTLIST machine sourcefile CDATA #IMPLIED>",
	"\t\t<!ATTLIST machine isbios (yes|no) \"no\">",
	"\t\t<!ATTLIST machine runnable (yes|no) \"yes\">",
	"\t\t<!ATTLIST machine cloneof CDATA #IMPLIED>",
	"\t\t<!ATTLIST machine romof CDATA #IMPLIED>",
	"\t\t<!ATTLIST machine sampleof CDATA #IMPLIED>",
	"\t\t<!ELEMENT description (#PCDATA)>",
	"\t\t<!ELEMENT year (#PCDATA)>",
	"\t\t<!ELEMENT manufacturer (#PCDATA)>",
	"\t\t<!ELEMENT biosset EMPTY>",
	"\t\t\t<!ATTLIST biosset name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST biosset description CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST biosset default (yes|no) \"no\">",
	"\t\t<!ELEMENT rom EMPTY>",
	"\t\t\t<!ATTLIST rom name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST rom bios CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom size CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST rom crc CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom md5 CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom sha1 CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom merge CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom region CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom offset CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST rom status (baddump|nodump|good) \"good\">",
	"\t\t\t<!ATTLIST rom optional (yes|no) \"no\">",
	"\t\t<!ELEMENT disk EMPTY>",
	"\t\t\t<!ATTLIST disk name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST disk md5 CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk sha1 CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk merge CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk region CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk index CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST disk status (baddump|nodump|good) \"good\">",
	"\t\t\t<!ATTLIST disk optional (yes|no) \"no\">",
	"\t\t<!ELEMENT sample EMPTY>",
	"\t\t\t<!ATTLIST sample name CDATA #REQUIRED>",
	"\t\t<!ELEMENT chip EMPTY>",
	"\t\t\t<!ATTLIST chip name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST chip tag CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST chip type (cpu|audio) #REQUIRED>",
	"\t\t\t<!ATTLIST chip clock CDATA #IMPLIED>",
	"\t\t<!ELEMENT display EMPTY>",
	"\t\t\t<!ATTLIST display type (raster|vector|lcd|unknown) #REQUIRED>",
	"\t\t\t<!ATTLIST display rotate (0|90|180|270) #REQUIRED>",
	"\t\t\t<!ATTLIST display flipx (yes|no) \"no\">",
	"\t\t\t<!ATTLIST display width CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display height CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display refresh CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST display pixclock CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display htotal CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display hbend CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display hbstart CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display vtotal CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display vbend CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST display vbstart CDATA #IMPLIED>",
	"\t\t<!ELEMENT sound EMPTY>",
	"\t\t\t<!ATTLIST sound channels CDATA #REQUIRED>",
	"\t\t<!ELEMENT input (control*)>",
	"\t\t\t<!ATTLIST input service (yes|no) \"no\">",
	"\t\t\t<!ATTLIST input tilt (yes|no) \"no\">",
	"\t\t\t<!ATTLIST input players CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST input buttons CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST input coins CDATA #IMPLIED>",
	"\t\t\t<!ELEMENT control EMPTY>",
	"\t\t\t\t<!ATTLIST control type CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST control minimum CDATA #IMPLIED>",
	"\t\t\t\t<!ATTLIST control maximum CDATA #IMPLIED>",
	"\t\t\t\t<!ATTLIST control sensitivity CDATA #IMPLIED>",
	"\t\t\t\t<!ATTLIST control keydelta CDATA #IMPLIED>",
	"\t\t\t\t<!ATTLIST control reverse (yes|no) \"no\">",
	"\t\t<!ELEMENT dipswitch (dipvalue*)>",
	"\t\t\t<!ATTLIST dipswitch name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST dipswitch tag CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST dipswitch mask CDATA #REQUIRED>",
	"\t\t\t<!ELEMENT dipvalue EMPTY>",
	"\t\t\t\t<!ATTLIST dipvalue name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST dipvalue value CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST dipvalue default (yes|no) \"no\">",
	"\t\t<!ELEMENT configuration (confsetting*)>",
	"\t\t\t<!ATTLIST configuration name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST configuration tag CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST configuration mask CDATA #REQUIRED>",
	"\t\t\t<!ELEMENT confsetting EMPTY>",
	"\t\t\t\t<!ATTLIST confsetting name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST confsetting value CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST confsetting default (yes|no) \"no\">",
	"\t\t<!ELEMENT category (item*)>",
	"\t\t\t<!ATTLIST category name CDATA #REQUIRED>",
	"\t\t\t<!ELEMENT item EMPTY>",
	"\t\t\t\t<!ATTLIST item name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST item default (yes|no) \"no\">",
	"\t\t<!ELEMENT adjuster EMPTY>",
	"\t\t\t<!ATTLIST adjuster name CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST adjuster default CDATA #REQUIRED>",
	"\t\t<!ELEMENT driver EMPTY>",
	"\t\t\t<!ATTLIST driver status (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver emulation (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver color (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver sound (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver graphic (good|imperfect|preliminary) #REQUIRED>",
	"\t\t\t<!ATTLIST driver cocktail (good|imperfect|preliminary) #IMPLIED>",
	"\t\t\t<!ATTLIST driver protection (good|imperfect|preliminary) #IMPLIED>",
	"\t\t\t<!ATTLIST driver savestate (supported|unsupported) #REQUIRED>",
	"\t\t\t<!ATTLIST driver palettesize CDATA #REQUIRED>",
	"\t\t<!ELEMENT device (instance*, extension*)>",
	"\t\t\t<!ATTLIST device type CDATA #REQUIRED>",
	"\t\t\t<!ATTLIST device tag CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST device mandatory CDATA #IMPLIED>",
	"\t\t\t<!ATTLIST device interface CDATA #IMPLIED>",
	"\t\t\t<!ELEMENT instance EMPTY>",
	"\t\t\t\t<!ATTLIST instance name CDATA #REQUIRED>",
	"\t\t\t\t<!ATTLIST instance briefname CDATA #REQUIRED>",
	"\t\t\t<!ELEMENT extension EMPTY>",
	"\t\t\t\t<!ATTLIST extension name CDATA #REQUIRED>",
	"\t\t<!ELEMENT ramoption (#PCDATA)>",
	"\t\t\t<!ATTLIST ramoption default CDATA #IMPLIED>",
	"\t\t<!ELEMENT softwarelist EMPTY>",
	"\t\t\t<!ATTLIST softwarelist name CDATA #REQUIRED>",
};

namespace {

// The values index both control_names and the array in write_input, and their order is the order
// in which control elements appear in the output. A new kind needs its name inserted at the same
// position in control_names.
enum { CONTROL_JOY = 0, CONTROL_DOUBLEJOY, CONTROL_STICK, CONTROL_DIAL, CONTROL_TRACKBALL, CONTROL_PADDLE,
       CONTROL_LIGHTGUN, CONTROL_PEDAL, CONTROL_KEYPAD, CONTROL_KEYBOARD, CONTROL_COUNT };

// What has been gathered about one kind of control across all players and fields. write_input
// clears it with memset, so it has to stay a plain struct without constructors or owning members.
struct control_info
{
	// Type text for the analog and digital forms. The two joystick kinds are only ever described
	// through ways, so their base names do not reach the output.
	const char *base;
	// Null until a direction of this joystick has been seen; afterwards it points at one of the
	// static texts in a joy_names, so nothing is freed.
	const char *ways;
	// Each flag produces an element of its own: analog one with the range attributes, digital one
	// with the type alone.
	bool        analog, digital;
	// Zero means not given, and the matching attribute is then left out.
	int32_t     min, max, sensitivity, keydelta;
	bool        reverse;
};

const char *const control_names[CONTROL_COUNT] =
	{ "joy", "doublejoy", "stick", "dial", "trackball", "paddle", "lightgun", "pedal", "keypad", "keyboard" };

// The texts of a joystick as its axes are seen: the one-axis names, then
// the two-axis names for 4 and 8 ways.
struct joy_names
{
	const char *horizontal, *vertical, *four, *eight;
};

const joy_names joy_texts = { "joy2way", "vjoy2way", "joy4way", "joy8way" };
const joy_names doublejoy_texts = { "doublejoy2way", "vdoublejoy2way", "doublejoy4way", "doublejoy8way" };

// Advances the joystick's text by one direction field. The current text doubles as the state:
// none, one axis, or both axes. With 8-way fields in the order up, down, left, right it goes
// vjoy2way, vjoy2way, joy8way, joy8way.
void joy_step(control_info *control, const joy_names &names, bool horizontal, int way)
{
	const char *own = horizontal ? names.horizontal : names.vertical;
	const char *other = horizontal ? names.vertical : names.horizontal;
	// A repeat of the same axis matches neither branch and changes nothing. Once a two-axis text
	// is set it equals neither one-axis name, so it stays, and the way of the field that brought
	// in the second axis decides between 4 and 8.
	if (control->ways == nullptr)
		control->ways = own;
	else if (std::strcmp(control->ways, other) == 0)
		control->ways = (way == 4) ? names.four : names.eight;
}

// Merges one analog field into its kind. The X and Y fields of a stick, and the fields of several
// players, share one record: a later non-zero value replaces an earlier one, while a zero leaves
// it alone. A sensitivity of 50 followed by 0 therefore stays 50.
void analog_step(control_info *control, const listxml_field &field)
{
	control->analog = true;
	if (field.min != 0)
		control->min = field.min;
	if (field.max != 0)
		control->max = field.max;
	if (field.sensitivity != 0)
		control->sensitivity = field.sensitivity;
	if (field.delta != 0)
		control->keydelta = field.delta;
	// Sticky: one reversed field marks the whole kind as reversed.
	if (field.reverse)
		control->reverse = true;
}

// Works in two steps, because the totals belong in the opening tag while the fields arrive in any
// order: first the fields are folded into counters and per-kind records, then the element is
// printed. With no fields the result is an input element with players="0" and no children.
void write_input(FILE *out, const listxml_field *fields, size_t count)
{
	control_info controls[CONTROL_COUNT];
	std::memset(controls, 0, sizeof(controls));
	for (int i = 0; i < CONTROL_COUNT; i++)
		controls[i].base = control_names[i];
	int players = 0, buttons = 0, coins = 0;
	bool service = false, tilt = false;

	for (size_t i = 0; i < count; i++)
	{
		const listxml_field &field = fields[i];
		// Players are numbered from 0, so the count is the highest number plus one. Fields of
		// every type take part, not just controls.
		if (field.player + 1 > players)
			players = field.player + 1;
		const uint32_t type = field.type;
		// Coins and buttons report the highest number in use, not how many fields there are: a
		// system with only button 1 and button 3 gives buttons="3". The range tests rely on the
		// input types of a family being consecutive.
		if (type >= IPT_COIN1 && type <= IPT_COIN8)
			coins = std::max(coins, int(type - IPT_COIN1 + 1));
		else if (type >= IPT_BUTTON1 && type <= IPT_BUTTON16)
			buttons = std::max(buttons, int(type - IPT_BUTTON1 + 1));
		else if (type >= IPT_JOYSTICK_UP && type <= IPT_JOYSTICK_RIGHT)
			joy_step(&controls[CONTROL_JOY], joy_texts, type >= IPT_JOYSTICK_LEFT, field.way);
		else if (type >= IPT_JOYSTICKRIGHT_UP && type <= IPT_JOYSTICKLEFT_RIGHT)
		{
			// Both sticks feed one record, so the eight types are reduced to a direction within a
			// stick. This needs them consecutive, four per stick, with the vertical pair first:
			// offset 6 gives 6 % 4 = 2, a horizontal direction of the second stick.
			const uint32_t direction = (type - IPT_JOYSTICKRIGHT_UP) % 4;
			joy_step(&controls[CONTROL_DOUBLEJOY], doublejoy_texts, direction >= 2, field.way);
		}
		else
			switch (type)
			{
				case IPT_SERVICE:      service = true; break;
				case IPT_TILT:         tilt = true; break;
				case IPT_KEYPAD:       controls[CONTROL_KEYPAD].digital = true; break;
				case IPT_KEYBOARD:     controls[CONTROL_KEYBOARD].digital = true; break;
				case IPT_PADDLE:       analog_step(&controls[CONTROL_PADDLE], field); break;
				case IPT_AD_STICK_X:
				case IPT_AD_STICK_Y:   analog_step(&controls[CONTROL_STICK], field); break;
				case IPT_LIGHTGUN_X:
				case IPT_LIGHTGUN_Y:   analog_step(&controls[CONTROL_LIGHTGUN], field); break;
				case IPT_DIAL:         analog_step(&controls[CONTROL_DIAL], field); break;
				case IPT_TRACKBALL_X:
				case IPT_TRACKBALL_Y:  analog_step(&controls[CONTROL_TRACKBALL], field); break;
				// Pedals are a range of types and so are tested here rather than by case labels.
				// Types that match nothing, among them dipswitches and adjusters, are ignored
				// here; listxml_write_ports deals with those it needs.
				default:
					if (type >= IPT_PEDAL && type <= IPT_PEDAL3)
						analog_step(&controls[CONTROL_PEDAL], field);
					break;
			}
	}

	std::fprintf(out, "\t\t<input players=\"%d\"", players);
	if (buttons != 0)
		std::fprintf(out, " buttons=\"%d\"", buttons);
	if (coins != 0)
		std::fprintf(out, " coins=\"%d\"", coins);
	if (service)
		std::fprintf(out, " service=\"yes\"");
	if (tilt)
		std::fprintf(out, " tilt=\"yes\"");
	std::fprintf(out, ">\n");

	for (const control_info &control : controls)
	{
		if (control.ways != nullptr)
			std::fprintf(out, "\t\t\t<control type=\"%s\"/>\n", control.ways);
		if (control.analog)
		{
			std::fprintf(out, "\t\t\t<control type=\"%s\"", control.base);
			// The two limits are printed as a pair as soon as either is non-zero, so a range of 0
			// to 255 keeps its minimum="0".
			if (control.min != 0 || control.max != 0)
				std::fprintf(out, " minimum=\"%d\" maximum=\"%d\"", int(control.min), int(control.max));
			if (control.sensitivity != 0)
				std::fprintf(out, " sensitivity=\"%d\"", int(control.sensitivity));
			if (control.keydelta != 0)
				std::fprintf(out, " keydelta=\"%d\"", int(control.keydelta));
			if (control.reverse)
				std::fprintf(out, " reverse=\"yes\"");
			std::fprintf(out, "/>\n");
		}
		if (control.digital)
			std::fprintf(out, "\t\t\t<control type=\"%s\"/>\n", control.base);
	}
	std::fprintf(out, "\t\t</input>\n");
}

// The dipswitch, configuration or category elements of one kind.
void write_switches(FILE *out, const listxml_field *fields, size_t count, uint32_t type, const char *outer, const char *inner)
{
	// Called once per kind over the same array, which groups the elements by kind as the DTD
	// requires while keeping field order within each group.
	for (size_t i = 0; i < count; i++)
	{
		const listxml_field &field = fields[i];
		if (field.type != type)
			continue;
		std::fprintf(out, "\t\t<%s name=\"%s\"", outer, xml_escape_string(field.name));
		// Categories are declared in the DTD without tag, mask or value, so these attributes are
		// skipped for them here and in the settings below.
		if (type != IPT_CATEGORY)
		{
			std::fprintf(out, " tag=\"%s\"", xml_escape_string(field.port_tag));
			std::fprintf(out, " mask=\"%u\"", field.mask);
		}
		std::fprintf(out, ">\n");
		for (int s = 0; s < field.setting_count; s++)
		{
			const listxml_setting &setting = field.settings[s];
			std::fprintf(out, "\t\t\t<%s name=\"%s\"", inner, xml_escape_string(setting.name));
			if (type != IPT_CATEGORY)
				std::fprintf(out, " value=\"%u\"", setting.value);
			// The default is found by comparing values, not by position. A field whose default
			// value matches none of its settings gets no default mark.
			if (setting.value == field.defvalue)
				std::fprintf(out, " default=\"yes\"");
			std::fprintf(out, "/>\n");
		}
		std::fprintf(out, "\t\t</%s>\n", outer);
	}
}

// The fields of the system's input ports, in port and field order, as the
// description reads them. The texts and settings point into the port list,
// which must outlive the fields.
struct port_fields
{
	// The settings pointers in these records lead into the vector below. Copying the struct would
	// leave the copy's records pointing into the original's settings, and growing that vector
	// after collect_fields would leave them dangling.
	std::vector<listxml_field>   fields;
	std::vector<listxml_setting> settings;
};

// Flattens the linked lists of ports, fields and settings into two arrays. The output must be
// empty on entry, since the offsets gathered here are matched to the fields by index from 0.
void collect_fields(const tagged_list<input_port_config> &portlist, port_fields *out)
{
	// Holds offsets instead of pointers, because push_back may move the settings while they are
	// still being added. Two fields with 2 and 3 settings record 0 and 2, and the final loop turns
	// these into pointers to the first and third of five entries.
	std::vector<size_t> first_setting;
	for (const input_port_config *port = portlist.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			listxml_field entry = {};
			entry.type = field->type;
			entry.player = field->player;
			entry.way = field->way;
			entry.min = int32_t(field->min);
			entry.max = int32_t(field->max);
			entry.sensitivity = int32_t(field->sensitivity);
			entry.delta = field->delta;
			entry.reverse = (field->flags & ANALOG_FLAG_REVERSE) != 0;
			entry.name = input_field_name(field);
			entry.port_tag = port->tag;
			entry.mask = field->mask;
			entry.defvalue = field->defvalue;
			first_setting.push_back(out->settings.size());
			for (const input_setting_config *setting = field->settinglist; setting != nullptr; setting = setting->next)
				out->settings.push_back({ setting->name, setting->value });
			// Everything appended since this field's offset was recorded belongs to it. For a
			// field without settings this is 0, and its settings pointer must then not be read.
			entry.setting_count = int(out->settings.size() - first_setting.back());
			out->fields.push_back(entry);
		}
	// the settings are placed once they have all been gathered
	for (size_t i = 0; i < out->fields.size(); i++)
		out->fields[i].settings = out->settings.data() + first_setting[i];
}

/* ----- devices of the configuration ----- */

bool is_cpu(const device_config *device)
{
	return device->type == cpu_device_get_info;
}

bool is_sound(const device_config *device)
{
	return device->devclass == DEVICE_CLASS_SOUND_CHIP;
}

bool is_speaker(const device_config *device)
{
	return device->devclass == DEVICE_CLASS_SPEAKER;
}

// The inline configuration is part of the test because write_displays casts and reads it without a
// further check.
bool is_screen(const device_config *device)
{
	return device->type == video_screen_get_info && device->inline_config != nullptr;
}

// Returns a pointer into the path, not a copy. A backslash is looked for only when there is no
// forward slash: "src/drivers/abc.cpp" gives "abc.cpp", and a bare name comes back unchanged. The
// path must not be null.
const char *file_part(const char *path)
{
	const char *slash = std::strrchr(path, '/');
	if (slash != nullptr)
		return slash + 1;
	const char *backslash = std::strrchr(path, '\\');
	return backslash != nullptr ? backslash + 1 : path;
}

// Used to leave out uncertain years: "1985" passes, "198?" does not. An empty text passes, as
// there is no character to reject.
bool all_digits(const char *text)
{
	for ( ; *text != 0; text++)
		if (!std::isdigit(static_cast<unsigned char>(*text)))
			return false;
	return true;
}

// Null for a driver without a machine configuration, so callers have to test the result. A
// non-null one belongs to the caller, who returns it through global_pool_free_object.
_machine_config *config_build(const game_driver *drv)
{
	return drv->machine_config != nullptr ? machine_config_build(drv->machine_config) : nullptr;
}

/* ----- sections ----- */

void write_biossets(FILE *out, const game_driver *gamedrv)
{
	if (gamedrv->rom == nullptr)
		return;
	// the one a start without -bios loads: the named default, else the first
	const uint32_t default_bios = uint32_t(romload_selected_bios(gamedrv->rom, "", nullptr));
	for (const rom_entry *rom = gamedrv->rom; !ROMENTRY_ISEND(rom); rom++)
		if (ROMENTRY_GETTYPE(rom) == ROMTYPE_SYSTEM_BIOS)
		{
			std::fprintf(out, "\t\t<biosset name=\"%s\"", xml_escape_string(ROM_GETNAME(rom)));
			// For a BIOS entry the hash data slot carries the description text, not checksums.
			std::fprintf(out, " description=\"%s\"", xml_escape_string(ROM_GETHASHDATA(rom)));
			if (ROM_GETBIOSFLAGS(rom) == default_bios)
				std::fprintf(out, " default=\"yes\"");
			std::fprintf(out, "/>\n");
		}
}

// The first entry of a source's table.
const rom_entry *source_table(const game_driver *drv, const rom_source *source)
{
	// A source is an opaque pointer to either the driver itself or one of its devices, so it has
	// to be identified before the cast. The result serves write_roms as the lower limit when it
	// walks backwards.
	return romsrc_is_driver(drv, source) ? drv->rom : static_cast<const device_config *>(source)->rom_entries();
}

// The name of the parent's entry with the same checksums (the last region's
// first match), or null.
const char *merge_name(const game_driver *parent, const _machine_config *parentconfig, const rom_entry *rom)
{
	// The break leaves only the loop over one region's files, so the search goes on and a match in
	// a later region replaces this one. Names play no part: if the parent holds the same data as
	// "a.bin" in one region and "b.bin" in a later one, the result is "b.bin".
	const char *merge = nullptr;
	for (const rom_source *source = romsrc_first(parent, parentconfig); source != nullptr;
	     source = romsrc_next(parent, parentconfig, source))
		for (const rom_entry *region = romrgn_first(parent, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *prom = romfile_first(region); prom != nullptr; prom = romfile_next(prom))
				if (hash_data_compare(ROM_GETHASHDATA(prom), ROM_GETHASHDATA(rom), HASHFN_ALL) != 0)
				{
					merge = ROM_GETNAME(prom);
					break;
				}
	return merge;
}

// Writes the rom elements and then the disk elements in three passes over the same tables: files
// tied to a BIOS, the remaining files, and disks. The configuration may be null and is simply
// handed on to the source iteration.
void write_roms(FILE *out, const game_driver *gamedrv, const _machine_config *config)
{
	const game_driver *parent = driver_get_parent(gamedrv);
	// Built once for all the entries, since each call of merge_name needs it. It is released only
	// at the end, after the last merge name that may point into its devices' tables has been
	// printed.
	_machine_config *parentconfig = parent != nullptr ? config_build(parent) : nullptr;

	for (int pass = 0; pass < 3; pass++)
		for (const rom_source *source = romsrc_first(gamedrv, config); source != nullptr; source = romsrc_next(gamedrv, config, source))
		{
			const rom_entry *table = source_table(gamedrv, source);
			for (const rom_entry *region = romrgn_first(gamedrv, source); region != nullptr; region = romrgn_next(region))
			{
				const bool disk = ROMREGION_ISDISKDATA(region);
				// Disk regions belong to pass 2 alone, which keeps the disks after all the roms as
				// the DTD demands.
				if ((pass == 2) != disk)
					continue;
				for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
				{
					const bool hasbios = ROM_GETBIOSFLAGS(rom) != 0;
					// Only pass 0 takes entries with BIOS flags; the other two take entries
					// without them.
					if ((pass == 0) != hasbios)
						continue;
					const char *hash = ROM_GETHASHDATA(rom);
					const bool nodump = hash_data_has_flag(hash, HASHFLAG_NO_DUMP) != 0;

					// A file that was never dumped has no checksums to compare, so no parent entry
					// is looked up for it.
					const char *merge = (!nodump && parent != nullptr) ? merge_name(parent, parentconfig, rom) : nullptr;
					const char *bios = nullptr;
					if (pass == 0)
						for (const rom_entry *back = rom - 1; back > table && bios == nullptr; back--)
							if (ROMENTRY_GETTYPE(back) == ROMTYPE_SYSTEM_BIOS)
								bios = ROM_GETNAME(back);

					std::fprintf(out, "\t\t<%s", disk ? "disk" : "rom");
					if (ROM_GETNAME(rom) != nullptr && ROM_GETNAME(rom)[0] != 0)
						std::fprintf(out, " name=\"%s\"", xml_escape_string(ROM_GETNAME(rom)));
					if (merge != nullptr)
						std::fprintf(out, " merge=\"%s\"", xml_escape_string(merge));
					if (bios != nullptr)
						std::fprintf(out, " bios=\"%s\"", xml_escape_string(bios));
					if (!disk)
						std::fprintf(out, " size=\"%u\"", romfile_total_length(rom));
					if (!nodump)
						for (unsigned function : { HASHFN_CRC32, HASHFN_SHA1, HASHFN_MD5 })
						{
							char digits[HASH_BUF_SIZE];
							// A checksum the entry does not carry is skipped, so one rom may show
							// all three attributes and another just the crc.
							if (hash_data_get_digits(hash, function, digits) == 1)
								std::fprintf(out, " %s=\"%s\"", hash_function_text(function), digits);
						}
					std::fprintf(out, " region=\"%s\"", ROMREGION_GETTAG(region));
					if (nodump)
						std::fprintf(out, " status=\"nodump\"");
					if (hash_data_has_flag(hash, HASHFLAG_BAD_DUMP))
						std::fprintf(out, " status=\"baddump\"");
					// The same field holds the load offset of a rom and the index of a disk. Both
					// are printed in hexadecimal without a prefix: 32768 appears as "8000".
					std::fprintf(out, disk ? " index=\"%x\"" : " offset=\"%x\"", ROM_GETOFFSET(rom));
					if (ROM_ISOPTIONAL(rom))
						std::fprintf(out, " optional=\"yes\"");
					std::fprintf(out, "/>\n");
				}
			}
		}

	if (parentconfig != nullptr)
		global_pool_free_object(parentconfig);
}

// A device's list ends with a null pointer. Repeats are dropped within one device's list only; the
// same name used by two devices is written twice. The list "*abc", "shot", "boom", "shot" gives
// shot and boom.
void write_samples(FILE *out, const _machine_config *config)
{
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		const char *const *names = audit_sample_names(device);
		if (names == nullptr)
			continue;
		for (int i = 0; names[i] != nullptr; i++)
		{
			// A leading entry with a '*' names a sample set, not a sample; listxml_write_machine
			// turns it into the sampleof attribute.
			if (i == 0 && names[i][0] == '*')
				continue;
			bool repeated = false;
			for (int j = 0; j < i && !repeated; j++)
				repeated = std::strcmp(names[i], names[j]) == 0;
			if (!repeated)
				std::fprintf(out, "\t\t<sample name=\"%s\"/>\n", xml_escape_string(names[i]));
		}
	}
}

// Each escaped text gets an fprintf call of its own, here as throughout these writers, so nothing
// depends on two results of xml_escape_string being valid at once.
void write_chip(FILE *out, const device_config *device, const char *type, bool always_clock)
{
	std::fprintf(out, "\t\t<chip type=\"%s\"", type);
	std::fprintf(out, " tag=\"%s\"", xml_escape_string(dynstr_text(&device->tag)));
	std::fprintf(out, " name=\"%s\"", xml_escape_string(device->name()));
	// CPUs show their clock even when it is 0, while a sound chip without a clock gets no
	// attribute.
	if (always_clock || device->clock != 0)
		std::fprintf(out, " clock=\"%d\"", int(device->clock));
	std::fprintf(out, "/>\n");
}

// Two walks over the device list put all CPUs before all sound chips, whatever order the
// configuration has them in.
void write_chips(FILE *out, const _machine_config *config)
{
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		if (is_cpu(device))
			write_chip(out, device, "cpu", true);
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		if (is_sound(device))
			write_chip(out, device, "audio", false);
}

void write_displays(FILE *out, const game_driver *gamedrv, const _machine_config *config)
{
	// Indexed by the driver's orientation bits, so the order of the entries is tied to those bit
	// values. The eight texts are the four rotations, each with and without a horizontal flip. A
	// vertical flip needs no attribute of its own, because it equals a rotation by 180 degrees
	// plus a horizontal flip.
	static const char *const orientation[8] =
	{
		" rotate=\"0\"", " rotate=\"0\" flipx=\"yes\"", " rotate=\"180\" flipx=\"yes\"", " rotate=\"180\"",
		" rotate=\"90\" flipx=\"yes\"", " rotate=\"90\"", " rotate=\"270\"", " rotate=\"270\" flipx=\"yes\""
	};
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_screen(device))
			continue;
		const screen_config *screen = static_cast<const screen_config *>(device->inline_config);
		const char *type;
		switch (screen->type)
		{
			case SCREEN_TYPE_RASTER: type = "raster"; break;
			case SCREEN_TYPE_VECTOR: type = "vector"; break;
			case SCREEN_TYPE_LCD:    type = "lcd"; break;
			default:                 type = "unknown"; break;
		}
		const bool vector = screen->type == SCREEN_TYPE_VECTOR;
		std::fprintf(out, "\t\t<display type=\"%s\"%s", type, orientation[gamedrv->flags & ORIENTATION_MASK]);
		if (!vector)
		{
			// The visible area includes both its ends, hence the added 1: from 0 to 319 is a width
			// of 320.
			std::fprintf(out, " width=\"%d\"", screen->visarea.max_x + 1 - screen->visarea.min_x);
			std::fprintf(out, " height=\"%d\"", screen->visarea.max_y + 1 - screen->visarea.min_y);
		}
		// The screen stores the length of a frame in attoseconds, and dividing a second by it
		// gives frames per second: a sixtieth of a second becomes 60. A length of 0 is reported as
		// 0 instead of being divided by.
		const double refresh = screen->refresh != 0 ? double(ATTOSECONDS_PER_SECOND) / double(screen->refresh) : 0.0;
		std::fprintf(out, " refresh=\"%f\"", refresh);
		// Raw timing is written only for screens that are not vector and do not have this flag
		// set; the DTD marks these attributes as optional.
		if (!vector && !screen->oldstyle_vblank_supplied)
		{
			// Pixels of the whole frame, blanking included, times frames per second: 384 x 264 at
			// 60 Hz gives 6082560. The multiplication is done in double and the fraction is cut
			// off when printed.
			const double pixclock = double(screen->width) * double(screen->height) * refresh;
			std::fprintf(out, " pixclock=\"%lld\"", static_cast<long long>(pixclock));
			std::fprintf(out, " htotal=\"%d\"", screen->width);
			std::fprintf(out, " hbend=\"%d\"", screen->visarea.min_x);
			// Blanking starts at the first pixel after the visible area, one past the inclusive
			// maximum. With a visible range of 0 to 319, hbend is 0 and hbstart is 320.
			std::fprintf(out, " hbstart=\"%d\"", screen->visarea.max_x + 1);
			std::fprintf(out, " vtotal=\"%d\"", screen->height);
			std::fprintf(out, " vbend=\"%d\"", screen->visarea.min_y);
			std::fprintf(out, " vbstart=\"%d\"", screen->visarea.max_y + 1);
		}
		std::fprintf(out, " />\n");
	}
}

void write_sound(FILE *out, const _machine_config *config)
{
	int speakers = 0;
	bool any_sound = false;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		speakers += is_speaker(device) ? 1 : 0;
		any_sound = any_sound || is_sound(device);
	}
	// Speakers count as channels only if there is a sound chip to drive them: two speakers without
	// a chip give channels="0".
	std::fprintf(out, "\t\t<sound channels=\"%d\"/>\n", any_sound ? speakers : 0);
}

void write_driver(FILE *out, const game_driver *gamedrv, const _machine_config *config)
{
	const uint32_t flags = gamedrv->flags;
	const char *status = "good";
	// The overall status is the worst of the single ones, so the severe flags are tested first. A
	// system that does not work and has imperfect sound is "preliminary" overall, while its sound
	// attribute still says "imperfect". A missing cocktail mode does not lower the status.
	if (flags & (GAME_NOT_WORKING | GAME_UNEMULATED_PROTECTION | GAME_WRONG_COLORS | GAME_NO_SOUND))
		status = "preliminary";
	else if (flags & (GAME_IMPERFECT_COLORS | GAME_IMPERFECT_GRAPHICS | GAME_IMPERFECT_SOUND))
		status = "imperfect";

	std::fprintf(out, "\t\t<driver status=\"%s\"", status);
	std::fprintf(out, " emulation=\"%s\"", (flags & GAME_NOT_WORKING) ? "preliminary" : "good");
	std::fprintf(out, " color=\"%s\"",
	             (flags & GAME_WRONG_COLORS) ? "preliminary" : (flags & GAME_IMPERFECT_COLORS) ? "imperfect" : "good");
	std::fprintf(out, " sound=\"%s\"",
	             (flags & GAME_NO_SOUND) ? "preliminary" : (flags & GAME_IMPERFECT_SOUND) ? "imperfect" : "good");
	std::fprintf(out, " graphic=\"%s\"", (flags & GAME_IMPERFECT_GRAPHICS) ? "imperfect" : "good");
	// Cocktail and protection are written only when there is a problem to report; leaving them out
	// stands for no known one.
	if (flags & GAME_NO_COCKTAIL)
		std::fprintf(out, " cocktail=\"preliminary\"");
	if (flags & GAME_UNEMULATED_PROTECTION)
		std::fprintf(out, " protection=\"preliminary\"");
	std::fprintf(out, " savestate=\"%s\"", (flags & GAME_SUPPORTS_SAVE) ? "supported" : "unsupported");
	// The only use of the configuration in this section, guarded because a driver may have none.
	std::fprintf(out, " palettesize=\"%d\"", config != nullptr ? int(config->total_colors) : 0);
	std::fprintf(out, "/>\n");
}

} // anonymous namespace

void listxml_write_ports(FILE *out, const listxml_field *fields, size_t count)
{
	// The calls follow the DTD's order of children and must stay in it. Nothing here needs a
	// driver, so any array of fields can be described, and a count of 0 still yields the input
	// element.
	write_input(out, fields, count);
	write_switches(out, fields, count, IPT_DIPSWITCH, "dipswitch", "dipvalue");
	write_switches(out, fields, count, IPT_CONFIG, "configuration", "confsetting");
	write_switches(out, fields, count, IPT_CATEGORY, "category", "item");
	for (size_t i = 0; i < count; i++)
		if (fields[i].type == IPT_ADJUSTER)
		{
			std::fprintf(out, "\t\t<adjuster name=\"%s\"", xml_escape_string(fields[i].name));
			// The default is stored unsigned but printed as a signed number.
			std::fprintf(out, " default=\"%d\"/>\n", int32_t(fields[i].defvalue));
		}
}

void listxml_write_machine(FILE *out, const game_driver *gamedrv)
{
	// Tested before anything is built or printed, so a skipped system leaves no trace in the
	// output.
	if (gamedrv->flags & GAME_NO_STANDALONE)
		return;

	// Owns the configuration for the rest of the function and releases it on leaving, whichever
	// way that happens. It is declared ahead of the port data and so is destroyed after it, and
	// the raw pointer taken below stays valid for every section and for the hook.
	struct config_holder
	{
		_machine_config *config;
		~config_holder()
		{
			if (config != nullptr)
				global_pool_free_object(config);
		}
	} holder = { config_build(gamedrv) };
	const _machine_config *config = holder.config;
	// Declared before the records made from it, because their names and tags point into this list.
	// Locals are destroyed in reverse order, so the records go first.
	tagged_list<input_port_config> portlist;
	input_port_list_init(portlist, gamedrv->ipt, nullptr, 0);
	port_fields ports;
	collect_fields(portlist, &ports);

	std::fprintf(out, "\t<machine name=\"%s\"", xml_escape_string(gamedrv->name));
	std::fprintf(out, " sourcefile=\"%s\"", xml_escape_string(file_part(gamedrv->source_file)));
	if (gamedrv->flags & GAME_IS_BIOS_ROOT)
		std::fprintf(out, " isbios=\"yes\"");
	const game_driver *parent = driver_get_parent(gamedrv);
	if (parent != nullptr)
	{
		// A parent that is just a BIOS root supplies roms but is not an earlier form of the same
		// system, so it appears in romof alone. Any other parent is named in both attributes.
		if ((parent->flags & GAME_IS_BIOS_ROOT) == 0)
			std::fprintf(out, " cloneof=\"%s\"", xml_escape_string(parent->name));
		std::fprintf(out, " romof=\"%s\"", xml_escape_string(parent->name));
	}
	// This has to run while the machine tag is still open, as it adds an attribute. A set named
	// after the system itself is not mentioned: for system "abc", "*abc" adds nothing and "*xyz"
	// gives sampleof="xyz".
	if (config != nullptr)
		for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		{
			const char *const *names = audit_sample_names(device);
			for (int i = 0; names != nullptr && names[i] != nullptr; i++)
				if (names[i][0] == '*' && std::strcmp(names[i] + 1, gamedrv->name) != 0)
					std::fprintf(out, " sampleof=\"%s\"", xml_escape_string(names[i] + 1));
		}
	std::fprintf(out, ">\n");

	if (gamedrv->description != nullptr)
		std::fprintf(out, "\t\t<description>%s</description>\n", xml_escape_string(gamedrv->description));
	if (gamedrv->year != nullptr && all_digits(gamedrv->year))
		std::fprintf(out, "\t\t<year>%s</year>\n", xml_escape_string(gamedrv->year));
	if (gamedrv->manufacturer != nullptr)
		std::fprintf(out, "\t\t<manufacturer>%s</manufacturer>\n", xml_escape_string(gamedrv->manufacturer));

	write_biossets(out, gamedrv);
	write_roms(out, gamedrv, config);
	// These four writers read the device list without a null check, so they are reached only with
	// a configuration.
	if (config != nullptr)
	{
		write_samples(out, config);
		write_chips(out, config);
		write_displays(out, gamedrv, config);
		write_sound(out, config);
	}
	else
		std::fprintf(out, "\t\t<sound channels=\"0\"/>\n");
	listxml_write_ports(out, ports.fields.data(), ports.fields.size());
	write_driver(out, gamedrv, config);
	// The hook is optional. It runs after the driver element, where the DTD places devices, RAM
	// options and software lists, and it receives a null configuration when the driver has none.
	if (corehooks.xml_print_drux_extras != nullptr)
		corehooks.xml_print_drux_extras(out, gamedrv, config);
	std::fprintf(out, "\t</machine>\n");
}

// The list ends with a null pointer. If no name matches the pattern, the output is still a
// complete document with an empty root element.
void listxml_write(FILE *out, const game_driver *const list[], const char *gamename)
{
	std::fprintf(out, "<?xml version=\"1.0\"?>\n");
	std::fprintf(out, "<!DOCTYPE drux [\n");
	for (const char *line : machine_dtd)
		std::fprintf(out, "%s\n", line);
	std::fprintf(out, "]>\n\n");
	std::fprintf(out, "<drux build=\"%s\" debug=\"no\" voxaconfig=\"10\">\n", xml_escape_string(build_version));

	for (int drvindex = 0; list[drvindex] != nullptr; drvindex++)
		if (str_wildcard_cmp(gamename, list[drvindex]->name) == 0)
			listxml_write_machine(out, list[drvindex]);

	std::fprintf(out, "</drux>\n");
}
