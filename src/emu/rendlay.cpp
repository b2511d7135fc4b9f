// rendlay.cpp - layout files: the built-in layouts, the loader, the view
// geometry, element textures and LED digits.
//
// The loader walks a fixed shape (root, element or view, component or item,
// bounds, colour, orientation) and never recurses, so neither deep nesting
// nor references between elements can make it loop: elements are made only
// of components, and items name elements, never views.
#include "emu/rendlay.h"

#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/output.h"
#include "emu/rendfont.h"
#include "emu/rendutil.h"
#include "emu/respool.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/corefile.h"
#include "lib/util/xmlfile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

/* ----- built-in layouts ----- */

const char layout_horizont[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"Standard (4:3)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Pixel Aspect (~scr0nativexaspect~:~scr0nativeyaspect~)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"~scr0width~\" bottom=\"~scr0height~\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Cocktail\">\n"
	"\t\t<screen index=\"0\">\n"
	"\t\t\t<bounds x=\"0\" y=\"-3.03\" width=\"4\" height=\"3\" />\n"
	"\t\t\t<orientation rotate=\"180\" />\n"
	"\t\t</screen>\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// The "Debug" view's bezel names the element dbgdis, which has no components: its texture draws
// nothing, but its bounds still count, so the view spans x from -2.5 to 5.5 and y from 0 to 6
// around the 3 x 4 screen. The pixel-aspect view swaps width and height against layout_horizont.
const char layout_vertical[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"dbgdis\">\n"
	"\t</element>\n"
	"\t<view name=\"Standard (3:4)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"3\" bottom=\"4\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Pixel Aspect (~scr0nativeyaspect~:~scr0nativexaspect~)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"~scr0height~\" bottom=\"~scr0width~\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Cocktail\">\n"
	"\t\t<screen index=\"0\">\n"
	"\t\t\t<bounds x=\"-3.03\" y=\"0\" width=\"3\" height=\"4\" />\n"
	"\t\t\t<orientation rotate=\"180\" />\n"
	"\t\t</screen>\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"3\" height=\"4\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Debug\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"3\" bottom=\"4\" /></screen>\n"
	"\t\t<bezel element=\"dbgdis\"><bounds x=\"-2.5\" y=\"0\" width=\"8\" height=\"6\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

const char layout_dualhsxs[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"Screen 0 Standard (4:3)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Screen 1 Standard (4:3)\">\n"
	"\t\t<screen index=\"1\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Dual Side-by-Side\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t\t<screen index=\"1\"><bounds x=\"4.03\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Dual Side-by-Side (Gapless)\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t\t<screen index=\"1\"><bounds x=\"4\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Dual Over-Under\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t\t<screen index=\"1\"><bounds x=\"0\" y=\"3.03\" width=\"4\" height=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Dual Over-Under (Gapless)\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t\t<screen index=\"1\"><bounds x=\"0\" y=\"3\" width=\"4\" height=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Cocktail\">\n"
	"\t\t<screen index=\"0\">\n"
	"\t\t\t<bounds x=\"0\" y=\"-3.03\" width=\"4\" height=\"3\" />\n"
	"\t\t\t<orientation rotate=\"180\" />\n"
	"\t\t</screen>\n"
	"\t\t<screen index=\"1\"><bounds x=\"0\" y=\"0\" width=\"4\" height=\"3\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// The view's size is the screen's size in pixels, so 160 x 144 visible pixels give the aspect
// 160/144. Without a machine configuration the variables stay as text, are not numbers, and right
// and bottom fall back to 1, a square.
const char layout_lcd[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"LCD with square pixels\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"~scr0width~\" bottom=\"~scr0height~\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// As layout_lcd with width and height exchanged, for a screen shown turned by a quarter.
const char layout_lcd_rot[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"LCD with square pixels\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"~scr0height~\" bottom=\"~scr0width~\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- names ----- */

static const char *const component_names[COMPONENT_TYPE_MAX] = {
	"image", "rect", "disk", "text", "led7seg", "led14seg", "led16seg", "led14segsc", "led16segsc"
};

// Indexed by layer number, and also the XML tag under which layout_view_parse looks for the
// layer's items, so the order must match the ITEM_LAYER values and the spelling is part of the
// file format.
static const char *const layer_names[ITEM_LAYER_MAX] = { "backdrop", "screen", "overlay", "bezel" };

// The layer-configuration bit that enables each layer (0: always shown).
static const int layer_config_bits[ITEM_LAYER_MAX] = { LAYER_SHOW_BACKDROPS, 0, LAYER_SHOW_OVERLAYS,
	                                                   LAYER_SHOW_BEZELS };

/* ----- the parse in progress ----- */

namespace {

// One replacement. The name keeps both tildes, which makes a prefix comparison enough:
// "~scr1width~" cannot match the start of "~scr10width~".
struct screen_variable
{
	std::string name;    // "~scr0width~"
	std::string value;   // "256"
};

// What one parse needs: the screens' variables and the buffer that holds
// the substituted value of the attribute read last.
struct layout_parse
{
	// Null when the caller gave no directory. Not owned: components that need it after the parse
	// take a copy.
	const char *                 dirname;
	std::vector<screen_variable> variables;
	// Shared by all attribute reads, so a substituted value must be copied or used up before the
	// next attribute is read.
	std::string                  expanded;
};

// Only one parse runs at a time; this is it.
layout_parse *current_parse;

// Euclid's algorithm, to reduce a screen size to its aspect: 320 and 240 go to 240 and 80, then 80
// and 0, giving 80 and so 4:3. The result is 0 if both are 0, which the caller tests before
// dividing.
int gcd(int a, int b)
{
	while (b != 0)
	{
		const int t = a % b;
		a = b;
		b = t;
	}
	return a;
}

// Adds four variables for each screen device in the configuration. Without a configuration the
// list stays empty and layout_expand_variable leaves the names as they are.
void collect_screen_variables(layout_parse &parse, const machine_config *config)
{
	if (config == nullptr)
		return;
	// Counts screens, not devices, so that ~scr1width~ is the second screen whatever other devices
	// stand between the two in the list.
	int index = 0;
	for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
	{
		if (device->type != video_screen_get_info)
			continue;
		// The cast holds for screen devices only, so it has to follow the type test above.
		const screen_config *scrconfig = static_cast<const screen_config *>(device->inline_config);
		// The visible area includes both its ends, hence the 1: 0 to 319 is 320 pixels wide.
		const int width = scrconfig->visarea.max_x - scrconfig->visarea.min_x + 1;
		const int height = scrconfig->visarea.max_y - scrconfig->visarea.min_y + 1;
		const int divisor = gcd(width, height);
		const int xaspect = (divisor != 0) ? width / divisor : 0;
		const int yaspect = (divisor != 0) ? height / divisor : 0;
		const struct
		{
			const char *format;
			int         value;
		} variables[] = {
			{ "~scr%dnativexaspect~", xaspect },
			{ "~scr%dnativeyaspect~", yaspect },
			{ "~scr%dwidth~", width },
			{ "~scr%dheight~", height },
		};
		for (const auto &variable : variables)
		{
			char name[48], value[16];
			std::snprintf(name, sizeof(name), variable.format, index);
			std::snprintf(value, sizeof(value), "%d", variable.value);
			parse.variables.push_back(screen_variable{ name, value });
		}
		index++;
	}
}

// The value with the screen variables replaced; valid until the next call.
const char *layout_expand_variable(const char *value)
{
	// A value without a tilde is returned as it is, untouched by later calls and without needing a
	// parse in progress. The code below does need current_parse to be set.
	if (std::strchr(value, '~') == nullptr)
		return value;

	std::string &out = current_parse->expanded;
	out.clear();
	while (*value != 0)
	{
		if (*value == '~')
		{
			const screen_variable *found = nullptr;
			for (const screen_variable &variable : current_parse->variables)
				if (std::strncmp(value, variable.name.c_str(), variable.name.size()) == 0)
				{
					found = &variable;
					break;
				}
			if (found != nullptr)
			{
				out += found->value;
				value += found->name.size();
				continue;
			}
		}
		// Reached for ordinary characters and for a tilde that begins no known variable. That
		// tilde is kept, so an unknown "~foo~" comes through unchanged.
		out += *value++;
	}
	return out.c_str();
}

// Reads an attribute with its variables replaced. The default is returned as given, without
// substitution, and may be null so that callers can tell an absent attribute. The result may lie
// in the shared buffer, which the next call overwrites.
const char *attr_string(xml_data_node *node, const char *name, const char *defvalue)
{
	const char *value = xml_attribute_string(node, name, nullptr);
	return (value != nullptr) ? layout_expand_variable(value) : defvalue;
}

// "$1F" and "0x1F" hexadecimal, "#10" and "10" decimal; the default, without
// a message, when absent or not a number.
int layout_attr_int(xml_data_node *node, const char *name, int defvalue)
{
	const char *value = attr_string(node, name, nullptr);
	if (value == nullptr)
		return defvalue;

	// The prefix picks the base, and sscanf stops at the first character that does not fit, so
	// "90deg" reads as 90. Hexadecimal goes through an unsigned value, which lets a full 32-bit
	// mask such as $80000000 be written; it becomes negative here.
	int result;
	unsigned hex;
	bool ok;
	if (value[0] == '$')
	{
		ok = std::sscanf(&value[1], "%x", &hex) == 1;
		result = int(hex);
	}
	else if (value[0] == '0' && value[1] == 'x')
	{
		ok = std::sscanf(&value[2], "%x", &hex) == 1;
		result = int(hex);
	}
	else if (value[0] == '#')
		ok = std::sscanf(&value[1], "%d", &result) == 1;
	else
		ok = std::sscanf(value, "%d", &result) == 1;

	return ok ? result : defvalue;
}

// Infinities and not-a-number are not numbers here.
float layout_attr_float(xml_data_node *node, const char *name, float defvalue)
{
	const char *value = attr_string(node, name, nullptr);
	if (value == nullptr)
		return defvalue;
	float result;
	// sscanf accepts "inf" and "nan". A not-a-number would pass the range tests in
	// layout_bounds_parse and layout_color_parse, since comparisons with it are false, so it has
	// to be stopped here.
	if (std::sscanf(value, "%f", &result) != 1 || !std::isfinite(result))
		return defvalue;
	return result;
}

// Copies into the global pool, terminator included. The owner releases the copy with
// global_pool_free_object. Needed for attribute values that outlive the parse buffer and the XML
// tree.
char *copy_string(const char *text)
{
	const size_t length = std::strlen(text);
	char *copy = resource_pool_alloc_array<char>(&global_resource_pool, uint32_t(length + 1), __FILE__, __LINE__);
	std::memcpy(copy, text, length + 1);
	return copy;
}

// The first direct child with this tag, or null. Further ones are reached with xml_find_sibling
// from the found node's next.
xml_data_node *first_child(xml_data_node *node, const char *name)
{
	return xml_find_sibling(node->child, name);
}

// Accepts edges (left, top, right, bottom) or a corner and size (x, y, width, height). The
// presence of "left" or else "x" selects the form, and the other three values have defaults. A
// missing node means the unit square; a node with neither attribute is an error.
void layout_bounds_parse(xml_data_node *node, prim_bounds *bounds)
{
	if (node == nullptr)
	{
		*bounds = prim_bounds{ 0.0f, 0.0f, 1.0f, 1.0f };
		return;
	}

	if (xml_find_attribute(node, "left") != nullptr)
	{
		bounds->x0 = layout_attr_float(node, "left", 0.0f);
		bounds->y0 = layout_attr_float(node, "top", 0.0f);
		bounds->x1 = layout_attr_float(node, "right", 1.0f);
		bounds->y1 = layout_attr_float(node, "bottom", 1.0f);
	}
	else if (xml_find_attribute(node, "x") != nullptr)
	{
		bounds->x0 = layout_attr_float(node, "x", 0.0f);
		bounds->x1 = bounds->x0 + layout_attr_float(node, "width", 1.0f);
		bounds->y0 = layout_attr_float(node, "y", 0.0f);
		bounds->y1 = bounds->y0 + layout_attr_float(node, "height", 1.0f);
	}
	else
		throw_fatalerror("Illegal bounds value in XML");

	// Zero width or height is allowed, and later code guards its divisions for it. The values read
	// are finite, but x plus width can still overflow to infinity, so the far edges are tested
	// again.
	if (bounds->x0 > bounds->x1 || bounds->y0 > bounds->y1 || !std::isfinite(bounds->x1) || !std::isfinite(bounds->y1))
		throw_fatalerror("Illegal bounds value in XML: (%f-%f)-(%f-%f)", double(bounds->x0), double(bounds->x1),
		                 double(bounds->y0), double(bounds->y1));
}

// A missing node or attribute means opaque white, which leaves the picture's own colours alone.
// Values are held to 0 to 1 because the drawing code scales them to bytes and packs them without
// clamping.
void layout_color_parse(xml_data_node *node, prim_color *color)
{
	if (node == nullptr)
	{
		*color = prim_color{ 1.0f, 1.0f, 1.0f, 1.0f };
		return;
	}
	color->r = layout_attr_float(node, "red", 1.0f);
	color->g = layout_attr_float(node, "green", 1.0f);
	color->b = layout_attr_float(node, "blue", 1.0f);
	color->a = layout_attr_float(node, "alpha", 1.0f);
	const auto outside = [](float value) { return value < 0.0f || value > 1.0f; };
	if (outside(color->r) || outside(color->g) || outside(color->b) || outside(color->a))
		throw_fatalerror("Illegal ARGB color value in XML: %f,%f,%f,%f", double(color->r), double(color->g),
		                 double(color->b), double(color->a));
}

// Frees an element and all it owns, including one that layout_element_parse left half built: the
// structures are allocated cleared, so parts not reached yet are null. The element must already be
// out of its file's list.
void element_destroy(layout_element *element)
{
	while (element->components != nullptr)
	{
		element_component *component = element->components;
		element->components = component->next;
		global_pool_free_object(const_cast<char *>(component->string));
		global_pool_free_object(const_cast<char *>(component->directory));
		global_pool_free_object(const_cast<char *>(component->file));
		global_pool_free_object(const_cast<char *>(component->alphafile));
		// Made by draw_image at the first drawing, so it is null for an image that was never
		// shown.
		if (component->loaded_image != nullptr)
			bitmap_destroy(component->loaded_image);
		global_pool_free_object(component);
	}
	if (element->state_textures != nullptr)
	{
		// The textures go before the array, because each was created with a pointer to its entry
		// in it. Entries for patterns that no state has hold no texture.
		for (int index = 0; index < element->texture_count; index++)
			if (element->state_textures[index].texture != nullptr)
				render_texture_free(element->state_textures[index].texture);
		global_pool_free_object(element->state_textures);
	}
	global_pool_free_object(const_cast<char *>(element->name));
	global_pool_free_object(element);
}

// Frees the view with its items. The elements that items point to belong to the layout file and
// are left alone. The list is taken by reference, so the view's own head pointers move along as
// items go.
void view_destroy(layout_view *view)
{
	for (view_item *&list : view->layer_items)
		while (list != nullptr)
		{
			view_item *item = list;
			list = item->next;
			global_pool_free_object(const_cast<char *>(item->output));
			global_pool_free_object(const_cast<char *>(item->inputtag));
			global_pool_free_object(item);
		}
	global_pool_free_object(const_cast<char *>(view->name));
	global_pool_free_object(view);
}

// The highest state an LED component's patterns reach.
int led_max_state(int kind)
{
	// The result is one bit for each segment that the matching draw function passes to led_draw: 8
	// bits give 255, 14 give 0x3fff, 18 give 0x3ffff. The two must change together. Other kinds
	// give -1, which leaves the element without dense states.
	switch (kind)
	{
		case COMPONENT_TYPE_LED7SEG:    return 255;
		case COMPONENT_TYPE_LED14SEG:   return 0x3fff;
		case COMPONENT_TYPE_LED16SEG:
		case COMPONENT_TYPE_LED14SEGSC: return 0xffff;
		case COMPONENT_TYPE_LED16SEGSC: return 0x3ffff;
		default:                        return -1;
	}
}

// Every LED pattern is a picture of its own, so states up to the element's
// widest LED have an entry each (the dense ones). Above them a state shows
// the components that name it, or else the components drawn in every state
// and the LEDs in its low bits: each named state has an entry, and the
// other states share one entry per LED pattern (one in all without LEDs).
// Any state value thus costs an entry, not one per state below it.
void element_alloc_textures(layout_element *element)
{
	// Stays -1 without an LED component, which makes dense 0 below: such an element has named and
	// shared entries only.
	int ledmax = -1;
	std::vector<int32_t> named;
	for (const element_component *c = element->components; c != nullptr; c = c->next)
	{
		ledmax = std::max(ledmax, led_max_state(c->kind));
		named.push_back(c->state);
	}
	const int32_t dense = std::min(element->max_state, ledmax) + 1;
	std::sort(named.begin(), named.end());
	named.erase(std::unique(named.begin(), named.end()), named.end());
	// Drops the -1 of components drawn in every state, and states that already have a dense entry.
	// What is left is sorted and unique, as the binary searches here and in
	// layout_element_state_entry require.
	named.erase(std::remove_if(named.begin(), named.end(),
	                           [&](int32_t s) { return s < dense || s > element->max_state; }),
	            named.end());
	// True if some state above the dense ones has no name. With max_state 1000, no LED and the
	// states 5 and 1000 named, 1001 states stand against 2 names, so one shared entry is needed.
	// The 64-bit type keeps the sum from overflowing at the largest state.
	const bool others = int64_t(element->max_state) - dense + 1 > int64_t(named.size());
	// above the dense states an LED's max_state is below max_state, so
	// dense is its pattern count, a power of two
	const int32_t patterns = others ? std::max(dense, 1) : 0;

	// The array holds dense, named and shared entries in this order, and the lookup finds them by
	// these counts. A seven-segment element with max_state 1000 and only that state named gets 256
	// + 1 + 256 = 513 entries instead of 1001.
	const int32_t count = dense + int32_t(named.size()) + patterns;
	element->state_textures =
		resource_pool_alloc_array_clear<element_texture>(&global_resource_pool, uint32_t(count), __FILE__, __LINE__);
	element->dense_states = dense;
	element->named_states = int32_t(named.size());
	element->other_states = patterns;
	element->texture_count = count;
	for (int32_t index = 0; index < count; index++)
	{
		element_texture *elemtex = &element->state_textures[index];
		elemtex->element = element;
		if (index < dense)
			elemtex->state = index;
		else if (index < dense + int32_t(named.size()))
			elemtex->state = named[index - dense];
		else
		{
			// drawn as the lowest state with this pattern that no component names
			int64_t state = dense + (index - dense - int32_t(named.size()));
			// Stepping by the pattern count keeps the low bits and so the LED picture. A named
			// state must be passed over, or its own components would appear in the texture shared
			// by the others. In 64 bits the step cannot wrap round near the largest state.
			while (state <= element->max_state && std::binary_search(named.begin(), named.end(), int32_t(state)))
				state += patterns;
			if (state > element->max_state)
			{
				// The texture stays null. The lookup cannot arrive here, since a state in range
				// with these low bits would have a name and is found among the named entries
				// first.
				elemtex->state = -1;   // no state has it
				continue;
			}
			elemtex->state = int32_t(state);
		}
		// The texture keeps the entry as its drawing parameter, so the array must stay where it is
		// for as long as the textures live.
		elemtex->texture = render_texture_alloc(layout_element_draw, elemtex);
	}
}

// Null for an element without a name (logged).
layout_element *layout_element_parse(xml_data_node *node)
{
	const char *name = xml_attribute_string(node, "name", nullptr);
	if (name == nullptr)
	{
		logerror("All layout elements must have a name!\n");
		return nullptr;
	}

	// Cleared memory matters here: the null pointers let element_destroy free the element after a
	// failure at any step below.
	layout_element *element = resource_pool_alloc_clear<layout_element>(&global_resource_pool, __FILE__, __LINE__);
	try
	{
		element->name = copy_string(layout_expand_variable(name));
		// The value given to the outputs of items that show this element. The default -1 has no
		// texture, so nothing of the element shows until a state is set.
		element->defstate = layout_attr_int(node, "defstate", -1);

		// Appends at the tail, so the list keeps the order of the document. That is also the
		// drawing order, with later components on top.
		element_component **tail = &element->components;
		for (xml_data_node *compnode = node->child; compnode != nullptr; compnode = compnode->next)
		{
			// The index found in component_names is used as the component's kind. An unknown tag
			// is an error rather than skipped.
			int kind = 0;
			while (kind < COMPONENT_TYPE_MAX && std::strcmp(compnode->name, component_names[kind]) != 0)
				kind++;
			if (kind == COMPONENT_TYPE_MAX)
				throw_fatalerror("Unknown element component: %s", compnode->name);

			element_component *component =
				resource_pool_alloc_clear<element_component>(&global_resource_pool, __FILE__, __LINE__);
			*tail = component;
			// The component is linked in before its attributes are read, so a bad bounds or colour
			// node that throws still leaves it where element_destroy can free it.
			tail = &component->next;
			component->kind = kind;
			// -1, also the default, means drawn in every state.
			component->state = layout_attr_int(compnode, "state", -1);
			layout_bounds_parse(first_child(compnode, "bounds"), &component->bounds);
			layout_color_parse(first_child(compnode, "color"), &component->color);

			if (kind == COMPONENT_TYPE_IMAGE)
			{
				// Copied into the component because the image is not loaded until it is first
				// drawn, when current_parse no longer points to this parse.
				if (current_parse->dirname != nullptr)
					component->directory = copy_string(current_parse->dirname);
				const char *file = attr_string(compnode, "file", nullptr);
				if (file != nullptr)
					component->file = copy_string(file);
				// Read only after the file name has been copied, as both values may use the same
				// parse buffer.
				const char *alphafile = attr_string(compnode, "alphafile", nullptr);
				if (alphafile != nullptr)
					component->alphafile = copy_string(alphafile);
			}
			else if (kind == COMPONENT_TYPE_TEXT)
				component->string = copy_string(attr_string(compnode, "string", ""));

			if (component->state > element->max_state)
				element->max_state = component->state;
			const int ledmax = led_max_state(kind);
			if (ledmax >= 0)
				element->max_state = ledmax;
		}

		// the components' bounds fill the element's unit square
		if (element->components != nullptr)
		{
			// Starts from the first component and not from zero, so that the origin does not
			// become part of the box by accident.
			prim_bounds all = element->components->bounds;
			for (const element_component *c = element->components; c != nullptr; c = c->next)
			{
				all.x0 = std::fmin(all.x0, c->bounds.x0);
				all.y0 = std::fmin(all.y0, c->bounds.y0);
				all.x1 = std::fmax(all.x1, c->bounds.x1);
				all.y1 = std::fmax(all.y1, c->bounds.y1);
			}
			// Rescales the components to the box around them all. With one from x 0 to 100 and
			// another from 50 to 150, the second becomes 0.33 to 1. If the box has no width or
			// height, both edges in that direction become 0 and the shapes drawn into it are
			// empty.
			const float width = all.x1 - all.x0, height = all.y1 - all.y0;
			for (element_component *c = element->components; c != nullptr; c = c->next)
			{
				c->bounds.x0 = (width > 0.0f) ? (c->bounds.x0 - all.x0) / width : 0.0f;
				c->bounds.x1 = (width > 0.0f) ? (c->bounds.x1 - all.x0) / width : 0.0f;
				c->bounds.y0 = (height > 0.0f) ? (c->bounds.y0 - all.y0) / height : 0.0f;
				c->bounds.y1 = (height > 0.0f) ? (c->bounds.y1 - all.y0) / height : 0.0f;
			}
		}

		// Has to come after the loop, as it sizes the array from the finished component list and
		// max_state.
		element_alloc_textures(element);
	}
	catch (...)
	{
		// The element is not in the file's list yet, so layout_file_destroy would not find it. It
		// is freed here and the error passed on.
		element_destroy(element);
		throw;
	}
	return element;
}

// Combines a rotation by a quarter turn, where any other angle is an error, with the three flags.
// A missing node means no change.
int layout_orientation_parse(xml_data_node *node)
{
	if (node == nullptr)
		return ORIENT_NONE;
	const int rotate = layout_attr_int(node, "rotate", 0);
	int orientation;
	switch (rotate)
	{
		case 0:   orientation = ORIENT_NONE; break;
		case 90:  orientation = ORIENT_90; break;
		case 180: orientation = ORIENT_180; break;
		case 270: orientation = ORIENT_270; break;
		default:  throw_fatalerror("Invalid rotation in XML orientation node: %d", rotate);
	}
	// The flags toggle bits of the rotation rather than set them, so a flag whose bit the rotation
	// already contains is cleared. Anything but exactly "yes" counts as no.
	if (std::strcmp(attr_string(node, "swapxy", "no"), "yes") == 0)
		orientation ^= ORIENT_SWAP_XY;
	if (std::strcmp(attr_string(node, "flipx", "no"), "yes") == 0)
		orientation ^= ORIENT_FLIP_X;
	if (std::strcmp(attr_string(node, "flipy", "no"), "yes") == 0)
		orientation ^= ORIENT_FLIP_Y;
	return orientation;
}

// Builds one item of a view. The file's elements must be complete, because the item keeps a direct
// pointer to the one it names. That pointer is borrowed, not owned.
view_item *layout_item_parse(xml_data_node *node, const layout_file *file, int layer)
{
	view_item *item = resource_pool_alloc_clear<view_item>(&global_resource_pool, __FILE__, __LINE__);
	try
	{
		item->output = copy_string(attr_string(node, "name", ""));
		item->inputtag = copy_string(attr_string(node, "inputtag", ""));

		const char *elementname = attr_string(node, "element", nullptr);
		if (elementname != nullptr)
		{
			// With duplicate names the first element in the document wins. The name may lie in the
			// shared parse buffer, so the search and its error message come before the next
			// attribute is read.
			for (layout_element *element = file->elements; element != nullptr; element = element->next)
				if (std::strcmp(element->name, elementname) == 0)
				{
					item->element = element;
					break;
				}
			if (item->element == nullptr)
				throw_fatalerror("Unable to find layout element %s", elementname);
		}

		item->index = layout_attr_int(node, "index", -1);
		// Goes through a signed int and back, so a mask with the top bit set keeps its bits.
		item->inputmask = uint32_t(layout_attr_int(node, "inputmask", 0));
		// Publishes the element's default state under the item's name, so the output has a value
		// before anything else sets it. Items without a name or element have no output to set.
		if (item->output[0] != 0 && item->element != nullptr)
			output_store_value(item->output, item->element->defstate);

		// raw_bounds keeps the layout's own units for good. bounds is worked out from it again by
		// each layout_view_update_bounds, so repeated updates do not add up.
		layout_bounds_parse(first_child(node, "bounds"), &item->raw_bounds);
		item->bounds = item->raw_bounds;
		layout_color_parse(first_child(node, "color"), &item->color);
		item->orientation = layout_orientation_parse(first_child(node, "orientation"));

		// Screens need an index that is not negative, which the screen mask relies on. Items in
		// the other layers need an element, and layout_view_update_bounds takes an item without
		// one for a screen.
		if (layer == ITEM_LAYER_SCREEN && item->index < 0)
			throw_fatalerror("Layout references invalid screen index %d", item->index);
		if (layer != ITEM_LAYER_SCREEN && item->element == nullptr)
			throw_fatalerror("Layout item of type %s require an element tag", layer_names[layer]);
	}
	catch (...)
	{
		// The item is not linked into the view yet, so it must free itself before the error goes
		// on.
		global_pool_free_object(const_cast<char *>(item->output));
		global_pool_free_object(const_cast<char *>(item->inputtag));
		global_pool_free_object(item);
		throw;
	}
	return item;
}

// Collects a view's items layer by layer, in document order within a layer, and then computes its
// first geometry. If an item fails, view_destroy frees those already linked.
layout_view *layout_view_parse(xml_data_node *node, const layout_file *file)
{
	layout_view *view = resource_pool_alloc_clear<layout_view>(&global_resource_pool, __FILE__, __LINE__);
	try
	{
		view->name = copy_string(attr_string(node, "name", ""));
		// Without a bounds node explicit_bounds stays all zero, which layout_view_update_bounds
		// takes to mean that the items decide the view's size.
		xml_data_node *boundsnode = first_child(node, "bounds");
		if (boundsnode != nullptr)
			layout_bounds_parse(boundsnode, &view->explicit_bounds);

		for (int layer = 0; layer < ITEM_LAYER_MAX; layer++)
		{
			view_item **tail = &view->layer_items[layer];
			for (xml_data_node *itemnode = first_child(node, layer_names[layer]); itemnode != nullptr;
			     itemnode = xml_find_sibling(itemnode->next, layer_names[layer]))
			{
				*tail = layout_item_parse(itemnode, file, layer);
				tail = &(*tail)->next;
			}
		}
	}
	catch (...)
	{
		view_destroy(view);
		throw;
	}

	// Starts with the three optional layers shown and the screens zoomed. Another layer
	// configuration needs another call, as the item positions depend on it.
	layout_view_update_bounds(view, LAYER_SHOW_BACKDROPS | LAYER_SHOW_OVERLAYS | LAYER_SHOW_BEZELS |
	                                    LAYER_ZOOM_SCREENS | LAYER_SHOW_SCREEN_OVERLAY);
	return view;
}

// The file's elements and views; null when an element has no name.
bool layout_file_fill(layout_file *file, xml_data_node *rootnode)
{
	xml_data_node *layoutnode = first_child(rootnode, "voxalayout");
	if (layoutnode == nullptr)
		throw_fatalerror("Invalid XML file: missing voxalayout node");
	if (xml_attribute_int(layoutnode, "version", 0) != 2)
		throw_fatalerror("Invalid XML file: unsupported version");

	// All elements are read before any view, so a view may stand ahead of the elements it uses in
	// the document.
	layout_element **elemtail = &file->elements;
	for (xml_data_node *node = first_child(layoutnode, "element"); node != nullptr;
	     node = xml_find_sibling(node->next, "element"))
	{
		layout_element *element = layout_element_parse(node);
		// The caller drops the whole layout without an error in this case. The elements read so
		// far are in the file's list and go with it.
		if (element == nullptr)
			return false;
		*elemtail = element;
		elemtail = &element->next;
	}

	layout_view **viewtail = &file->views;
	for (xml_data_node *node = first_child(layoutnode, "view"); node != nullptr;
	     node = xml_find_sibling(node->next, "view"))
	{
		*viewtail = layout_view_parse(node, file);
		viewtail = &(*viewtail)->next;
	}
	return true;
}

// The document, or null: silently for a file that is not there, with a
// warning for one that is not well-formed XML.
xml_data_node *layout_read_xml(const char *dirname, const char *filename)
{
	// Cleared so that a failure which sets no message shows up as null, reported below as
	// "unreadable".
	xml_parse_error error = {};
	xml_parse_options opts = {};
	opts.error = &error;

	xml_data_node *root;
	std::string what;
	// A name that starts with '<' is the layout's text itself, as the built-in layouts above are.
	// Anything else is a file name without its ".lay".
	if (filename[0] == '<')
	{
		root = xml_string_read(filename, &opts);
		what = "Layout text";
	}
	else
	{
		std::string name;
		if (dirname != nullptr)
			name = std::string(dirname) + "/";
		name += filename;
		name += ".lay";

		voxa_file *file = nullptr;
		if (voxa_file_open("artpath", name.c_str(), FOPEN_READ, &file) != FILERR_NONE)
			return nullptr;
		corefile *core = voxa_file_core_file(file);
		root = (core != nullptr) ? xml_file_read(core, &opts) : nullptr;
		// Closed before the result is looked at, so the file is released whether or not it could
		// be parsed.
		voxa_file_close(file);
		what = "Layout file " + name;
	}

	if (root == nullptr)
		channel_printf_warning("%s is not valid XML: %s (line %d, column %d)\n", what.c_str(),
		                       (error.error_message != nullptr) ? error.error_message : "unreadable",
		                       error.error_line, error.error_column);
	return root;
}

} // namespace

/* ----- files ----- */

layout_file *layout_file_parse(const machine_config *config, const char *dirname, const char *filename)
{
	xml_data_node *rootnode = layout_read_xml(dirname, filename);
	if (rootnode == nullptr)
		return nullptr;

	layout_parse parse;
	parse.dirname = dirname;
	collect_screen_variables(parse, config);
	// The parse lives on this stack frame. The earlier pointer is put back on both ways out below,
	// so current_parse is not left pointing at a finished parse.
	layout_parse *outer = current_parse;
	current_parse = &parse;

	layout_file *file = nullptr;
	try
	{
		file = resource_pool_alloc_clear<layout_file>(&global_resource_pool, __FILE__, __LINE__);
		if (!layout_file_fill(file, rootnode))
		{
			// An element without a name: the part read so far is freed, and the normal path below
			// cleans up and returns null.
			layout_file_destroy(file);
			file = nullptr;
		}
	}
	catch (...)
	{
		// The file is still null if its own allocation was what failed. The tree and current_parse
		// are restored before anything is thrown again.
		if (file != nullptr)
			layout_file_destroy(file);
		xml_file_free(rootnode);
		current_parse = outer;
		// memory that runs out is a layout error like the others
		try
		{
			// Thrown again inside a second try, so that running out of memory can be told apart
			// and turned into a fatal error. Other exceptions pass through as they are.
			throw;
		}
		catch (const std::bad_alloc &)
		{
			throw_fatalerror("Out of memory reading layout %s", (filename[0] == '<') ? "text" : filename);
		}
	}
	xml_file_free(rootnode);
	current_parse = outer;
	return file;
}

// Frees the elements first and then the views. Items still hold pointers to the freed elements
// meanwhile, so view_destroy must not follow them.
void layout_file_destroy(layout_file *file)
{
	while (file->elements != nullptr)
	{
		layout_element *element = file->elements;
		file->elements = element->next;
		element_destroy(element);
	}
	while (file->views != nullptr)
	{
		layout_view *view = file->views;
		file->views = view->next;
		view_destroy(view);
	}
	global_pool_free_object(file);
}

// Finds the entry for a state in the order in which element_alloc_textures laid them out:
// directly, then by binary search among the named, then by the low bits. Null for states outside 0
// to max_state.
element_texture *layout_element_state_entry(layout_element *element, int state)
{
	if (state < 0 || state > element->max_state)
		return nullptr;
	if (state < element->dense_states)
		return &element->state_textures[state];
	element_texture *first = element->state_textures + element->dense_states;
	element_texture *last = first + element->named_states;
	element_texture *found =
		std::lower_bound(first, last, state, [](const element_texture &t, int s) { return t.state < s; });
	if (found != last && found->state == state)
		return found;
	// The count is a power of two, so the mask takes the LED pattern. With 256 patterns state 300
	// uses entry 300 & 255 = 44, which was drawn as 300 or as an equivalent state. With one
	// pattern the mask is 0 and all the other states share one entry.
	return element->other_states != 0 ? last + (state & (element->other_states - 1)) : nullptr;
}

// Null if the state is out of range, and the caller then has nothing to draw for this element.
render_texture *layout_element_get_texture(layout_element *element, int state)
{
	element_texture *entry = layout_element_state_entry(element, state);
	return entry != nullptr ? entry->texture : nullptr;
}

/* ----- view geometry ----- */

static void union_bounds(prim_bounds *dest, const prim_bounds *src)
{
	dest->x0 = std::fmin(dest->x0, src->x0);
	dest->y0 = std::fmin(dest->y0, src->y0);
	dest->x1 = std::fmax(dest->x1, src->x1);
	dest->y1 = std::fmax(dest->y1, src->y1);
}

// A view without extent in one direction has the aspect 1 and maps its items
// onto the edge of the unit square instead of dividing by zero.
static float bounds_aspect(const prim_bounds &bounds)
{
	const float width = bounds.x1 - bounds.x0, height = bounds.y1 - bounds.y0;
	return (width > 0.0f && height > 0.0f) ? width / height : 1.0f;
}

// Works out which layers show, the box around their items and around the screens, and from these
// each item's place in the unit square. It reads raw_bounds and writes bounds, so it can be called
// again whenever the layer configuration changes.
void layout_view_update_bounds(layout_view *view, int layerconfig)
{
	view->bounds = prim_bounds{ 0, 0, 0, 0 };
	view->screen_bounds = prim_bounds{ 0, 0, 0, 0 };
	view->screen_mask = 0;

	bool first = true, scrfirst = true;
	for (int layer = 0; layer < ITEM_LAYER_MAX; layer++)
	{
		const bool enabled = (layer_config_bits[layer] == 0) || (layerconfig & layer_config_bits[layer]) != 0;
		view->layer_enabled[layer] = enabled;
		if (!enabled)
			continue;
		for (const view_item *item = view->layer_items[layer]; item != nullptr; item = item->next)
		{
			// The first item replaces the zero box. Merging with it would stretch a view of items
			// from 10 to 20 to 0 to 20.
			if (first)
				view->bounds = item->raw_bounds;
			else
				union_bounds(&view->bounds, &item->raw_bounds);
			first = false;

			if (item->element == nullptr)
			{
				if (scrfirst)
					view->screen_bounds = item->raw_bounds;
				else
					union_bounds(&view->screen_bounds, &item->raw_bounds);
				scrfirst = false;
				// One bit for each screen shown, with indexes from 32 on folded back: 33 sets bit
				// 1. The remainder keeps the shift within the 32-bit word.
				view->screen_mask |= 1u << (uint32_t(item->index) % 32);
			}
		}
	}

	// The view's own bounds win over the items' box once they have some width. Items outside them
	// then land outside the unit square.
	if (view->explicit_bounds.x1 > view->explicit_bounds.x0)
		view->bounds = view->explicit_bounds;

	view->aspect = bounds_aspect(view->bounds);
	view->screen_aspect = bounds_aspect(view->screen_bounds);

	const float bw = view->bounds.x1 - view->bounds.x0, bh = view->bounds.y1 - view->bounds.y0;
	const float sw = view->screen_bounds.x1 - view->screen_bounds.x0;
	const float sh = view->screen_bounds.y1 - view->screen_bounds.y0;

	prim_bounds target = { 0.0f, 0.0f, 1.0f, 1.0f };
	if ((layerconfig & LAYER_ZOOM_SCREENS) != 0 && view->screen_mask != 0 && bw > 0.0f && bh > 0.0f && sw > 0.0f &&
	    sh > 0.0f)
	{
		// Zooming enlarges the target so that the screens' box, not the whole view, fills the unit
		// square. For a view from 0 to 8 with screens from 2 to 6, tw is 2 and the target runs
		// from -0.5 to 1.5, which puts 2 at 0 and 6 at 1. Art around the screens falls outside.
		const float tw = bw / sw, th = bh / sh;
		target.x0 = (view->bounds.x0 - view->screen_bounds.x0) / bw * tw;
		target.y0 = (view->bounds.y0 - view->screen_bounds.y0) / bh * th;
		target.x1 = target.x0 + tw;
		target.y1 = target.y0 + th;
	}

	// A view without extent in a direction gets the scale 0, and all its items go to the target's
	// first edge.
	const float xscale = (bw > 0.0f) ? (target.x1 - target.x0) / bw : 0.0f;
	const float yscale = (bh > 0.0f) ? (target.y1 - target.y0) / bh : 0.0f;
	// Items of hidden layers are placed too, though they did not count towards the bounds.
	for (view_item *list : view->layer_items)
		for (view_item *item = list; item != nullptr; item = item->next)
		{
			item->bounds.x0 = target.x0 + (item->raw_bounds.x0 - view->bounds.x0) * xscale;
			item->bounds.x1 = target.x0 + (item->raw_bounds.x1 - view->bounds.x0) * xscale;
			item->bounds.y0 = target.y0 + (item->raw_bounds.y0 - view->bounds.y0) * yscale;
			item->bounds.y1 = target.y0 + (item->raw_bounds.y1 - view->bounds.y0) * yscale;
		}
}

/* ----- element textures ----- */

namespace {

// A component's box in pixels of a width x height texture.
struct pixel_box
{
	// The right and bottom edges are exclusive, so equal edges mean an empty box.
	int x0, y0, x1, y1;
};

// Rounds each edge by itself instead of rounding a size, so components that share an edge meet
// without gap or overlap: 0.5 of 101 pixels is 51 for the one that ends there and for the one that
// begins there.
pixel_box component_box(const element_component *component, int width, int height)
{
	const auto edge = [](int size, float at) { return int(std::floor(float(size) * at + 0.5f)); };
	return pixel_box{ edge(width, component->bounds.x0), edge(height, component->bounds.y0),
		              edge(width, component->bounds.x1), edge(height, component->bounds.y1) };
}

// The picture of an image whose file cannot be read: four white diagonals.
bitmap_t *missing_image()
{
	bitmap_t *bitmap = bitmap_create(100, 100, BITMAP_FORMAT_ARGB32);
	if (bitmap == nullptr)
		throw std::bad_alloc();
	for (int x = 0; x < 100; x++)
		for (int k = 0; k < 100; k += 25)
			*bitmap_addr32(bitmap, (x + k) % 100, x) = 0xffffffff;
	return bitmap;
}

void draw_image(bitmap_t *dest, element_component *component, const pixel_box &box)
{
	if (component->loaded_image == nullptr)
	{
		bool has_alpha = false;
		bitmap_t *bitmap = nullptr;
		if (component->file != nullptr)
			bitmap = render_load_png("artpath", component->directory, component->file, nullptr, &has_alpha);
		if (bitmap != nullptr && component->alphafile != nullptr)
		{
			// The alpha file is merged into the bitmap already loaded. If it cannot be read the
			// colour picture is dropped too.
			if (render_load_png("artpath", component->directory, component->alphafile, bitmap, &has_alpha) == nullptr)
			{
				bitmap_destroy(bitmap);
				bitmap = nullptr;
			}
		}
		component->has_alpha = has_alpha;

		if (bitmap == nullptr)
		{
			bitmap = missing_image();
			const char *file = (component->file != nullptr) ? component->file : "";
			if (component->alphafile != nullptr)
				logerror("Unable to load component bitmap '%s'/'%s'", file, component->alphafile);
			else
				logerror("Unable to load component bitmap '%s'", file);
		}
		component->loaded_image = bitmap;
	}

	// The resampler gets a raw pointer into dest and a size, so the box must lie wholly inside the
	// bitmap and not be empty.
	if (box.x1 <= box.x0 || box.y1 <= box.y0 || box.x0 < 0 || box.y0 < 0 || box.x1 > dest->width ||
	    box.y1 > dest->height)
		return;
	render_resample_argb_bitmap_hq(bitmap_addr32(dest, box.y0, box.x0), uint32_t(dest->rowpixels),
	                               uint32_t(box.x1 - box.x0), uint32_t(box.y1 - box.y0), component->loaded_image,
	                               nullptr, &component->color);
}

// The colour of rectangles and disks: premultiplied, with what is left of
// the pixel below.
struct flat_color
{
	// Integers from 0 to 255, truncated. For white at alpha 0.5, r is 127 and inverse_alpha is
	// 127.
	uint32_t r, g, b, inverse_alpha;

	explicit flat_color(const prim_color &color)
		: r(uint32_t(color.r * color.a * 255.0f)), g(uint32_t(color.g * color.a * 255.0f)),
		  b(uint32_t(color.b * color.a * 255.0f)), inverse_alpha(uint32_t((1.0f - color.a) * 255.0f))
	{
	}

	// Result always has full alpha. White at alpha 0.5 over white gives 255 * 127 >> 8 = 126, plus
	// 127 = 253. As colour and remainder together stay within 255, the masks cut nothing off.
	uint32_t over(uint32_t pixel) const
	{
		if (inverse_alpha == 0)
			return 0xff000000 | (r << 16) | (g << 8) | b;
		const uint32_t dr = ((((pixel >> 16) & 0xff) * inverse_alpha) >> 8) + r;
		const uint32_t dg = ((((pixel >> 8) & 0xff) * inverse_alpha) >> 8) + g;
		const uint32_t db = (((pixel & 0xff) * inverse_alpha) >> 8) + b;
		return 0xff000000 | ((dr & 0xff) << 16) | ((dg & 0xff) << 8) | (db & 0xff);
	}
};

// Paints columns left to right - 1 of a row, within the bitmap.
void paint_span(bitmap_t *dest, int y, int left, int right, const flat_color &color)
{
	// Clips here, so the shape code above it need not care about the edges. A span that is empty
	// after clipping paints nothing.
	if (y < 0 || y >= dest->height)
		return;
	if (left < 0)
		left = 0;
	if (right > dest->width)
		right = dest->width;
	uint32_t *row = bitmap_addr32(dest, y, 0);
	for (int x = left; x < right; x++)
		row[x] = color.over(row[x]);
}

void draw_rect(bitmap_t *dest, const element_component *component, const pixel_box &box)
{
	const flat_color color(component->color);
	for (int y = box.y0; y < box.y1; y++)
		paint_span(dest, y, box.x0, box.x1, color);
}

// Paints an ellipse that fills the box, one span for each row, from the ellipse equation at the
// row's centre. In a 10 x 10 box row 0 is 4.5 from the centre, the half width is 5 * sqrt(0.19) =
// 2.18, and columns 3 to 6 are painted. An empty box has no rows, so yr is not zero in the
// division.
void draw_disk(bitmap_t *dest, const element_component *component, const pixel_box &box)
{
	const flat_color color(component->color);
	const float xc = float(box.x0 + box.x1) * 0.5f, yc = float(box.y0 + box.y1) * 0.5f;
	const float xr = float(box.x1 - box.x0) * 0.5f, yr = float(box.y1 - box.y0) * 0.5f;
	for (int y = box.y0; y < box.y1; y++)
	{
		const float dy = yc - (float(y) + 0.5f);
		const float inside = 1.0f - dy * dy / (yr * yr);
		// Rounding may push the value slightly below zero, and a square root of that would not be
		// a number.
		const float xv = xr * std::sqrt(std::fmax(inside, 0.0f));
		const int left = int(xc - xv + 0.5f), right = int(xc + xv + 0.5f);
		paint_span(dest, y, left, right, color);
	}
}

void draw_text(bitmap_t *dest, const element_component *component, const pixel_box &box)
{
	// More than a shortcut: the narrowing loop below ends when the text is less wide than the box,
	// which needs a box at least one pixel wide.
	if (box.x1 <= box.x0 || box.y1 <= box.y0)
		return;

	render_font *font = render_font_alloc(nullptr);
	const uint32_t r = uint32_t(component->color.r * 255.0f), g = uint32_t(component->color.g * 255.0f);
	const uint32_t b = uint32_t(component->color.b * 255.0f), a = uint32_t(component->color.a * 255.0f);
	const float height = float(box.y1 - box.y0);
	const char *text = component->string;

	// narrow until it fits
	float aspect = 1.0f;
	int width;
	for (;;)
	{
		// Each round takes off a tenth. Text 120 pixels wide in a box of 100 goes to 108 and then
		// 97, at the aspect 0.81. The height stays the same.
		width = int(render_font_get_string_width(font, height, aspect, text));
		if (width < box.x1 - box.x0)
			break;
		aspect *= 0.9f;
	}

	// Centres the text: 97 pixels in a box of 100 start one pixel in.
	int x = box.x0 + (box.x1 - box.x0 - width) / 2;
	// Holds one glyph at a time, so that it can be tinted and blended onto dest afterwards. It is
	// as large as dest, and the rows and columns copied below are limited to its size.
	bitmap_t *work = bitmap_create(dest->width, dest->height, BITMAP_FORMAT_ARGB32);
	if (work == nullptr)
	{
		// The font has to be released here as well, because the exception skips the end of the
		// function.
		render_font_free(font);
		throw std::bad_alloc();
	}

	const int ylimit = std::min(box.y1, dest->height - 1), xlimit = std::min(box.x1, dest->width - 1);
	for (const char *ch = text; *ch != 0; ch++)
	{
		// Text is taken byte by byte, not decoded as UTF-8. The unsigned type keeps bytes from
		// 0x80 on as codes 128 to 255 instead of negative ones.
		const uint8_t code = uint8_t(*ch);
		rectangle glyph;
		// Cleared for each character, or pixels of the one before would show through where the new
		// glyph has none.
		bitmap_fill_rect(work, nullptr, 0);
		render_font_scale_char_into_bitmap(font, work, height, aspect, code, &glyph);

		const int rows = std::min(glyph.max_y - glyph.min_y, work->height);
		const int columns = std::min(glyph.max_x - glyph.min_x, work->width);
		for (int gy = 0; gy < rows; gy++)
		{
			const int ty = box.y0 + gy;
			if (ty < box.y0 || ty > ylimit)
				continue;
			const uint32_t *src = bitmap_addr32(work, gy, 0);
			uint32_t *row = bitmap_addr32(dest, ty, 0);
			for (int gx = 0; gx < columns; gx++)
			{
				const int tx = x + glyph.min_x + gx;
				if (tx < box.x0 || tx > xlimit || tx < 0)
					continue;
				const uint32_t sa = src[gx] >> 24;
				if (sa == 0)
					continue;
				// Joins the glyph's coverage with the colour's alpha; the added 1 lets full
				// coverage keep it: 256 * 255 >> 8 = 255. The weights ta and 256 - ta add up to
				// 256, so the blended channels stay within a byte.
				const uint32_t ta = ((sa + 1) * a) >> 8;
				const uint32_t pixel = row[tx];
				const uint32_t dr = ((((pixel >> 16) & 0xff) * (256 - ta)) + r * ta) >> 8;
				const uint32_t dg = ((((pixel >> 8) & 0xff) * (256 - ta)) + g * ta) >> 8;
				const uint32_t db = (((pixel & 0xff) * (256 - ta)) + b * ta) >> 8;
				row[tx] = 0xff000000 | (dr << 16) | (dg << 8) | db;
			}
		}
		x = int(float(x) + render_font_get_char_width(font, height, aspect, code));
	}

	bitmap_destroy(work);
	render_font_free(font);
}

} // namespace

// Texture callback that paints an entry's components in list order, each over those before it. A
// shared entry is drawn under the one state stored in it. Components tied to another state are
// left out.
void layout_element_draw(bitmap_t *dest, const bitmap_t *, const rectangle *, void *param)
{
	const element_texture *elemtex = static_cast<const element_texture *>(param);
	for (element_component *component = elemtex->element->components; component != nullptr;
	     component = component->next)
	{
		if (component->state != -1 && component->state != elemtex->state)
			continue;
		const pixel_box box = component_box(component, dest->width, dest->height);
		switch (component->kind)
		{
			case COMPONENT_TYPE_IMAGE:      draw_image(dest, component, box); break;
			case COMPONENT_TYPE_RECT:       draw_rect(dest, component, box); break;
			case COMPONENT_TYPE_DISK:       draw_disk(dest, component, box); break;
			case COMPONENT_TYPE_TEXT:       draw_text(dest, component, box); break;
			// LED digits receive no box: they are scaled to the whole texture. They get the full
			// state as pattern and look at their own low bits only, which is why states with equal
			// low bits can share a texture.
			case COMPONENT_TYPE_LED7SEG:    led7seg_draw(dest, &component->color, elemtex->state); break;
			case COMPONENT_TYPE_LED14SEG:   led14seg_draw(dest, &component->color, elemtex->state); break;
			case COMPONENT_TYPE_LED16SEG:   led16seg_draw(dest, &component->color, elemtex->state); break;
			case COMPONENT_TYPE_LED14SEGSC: led14segsc_draw(dest, &component->color, elemtex->state); break;
			case COMPONENT_TYPE_LED16SEGSC: led16segsc_draw(dest, &component->color, elemtex->state); break;
		}
	}
}

/* ----- LED digits ----- */

// A digit is painted 250 x 400 (440 with a comma) into a work bitmap with 40
// columns of room for the slant, in segments 40 pixels wide, lit ones white
// and dark ones grey; then it is slanted and resampled onto the texture.

namespace {

constexpr uint32_t LED_ON = 0xffffffff;
constexpr uint32_t LED_OFF = 0xff202020;
// The digit itself takes columns 0 to 249, and the 40 beyond them receive the pixels that led_skew
// moves right.
constexpr int LED_WIDTH = 250 + 40;
constexpr int LED_SLANT = 40;

// Bits that say which ends of a horizontal bar taper. The halves of a split bar taper at the outer
// end and are cut square at the inner one.
enum caps
{
	CAP_NONE  = 0,
	// clang-format off
	CAP_START = 1,
	CAP_END   = 2,
	// clang-format on
	CAP_BOTH  = 3
};

// Clips to the work bitmap. The comma depends on this, as its lowest rows lie below even the
// taller bitmap.
void led_pixel(bitmap_t *work, int x, int y, uint32_t color)
{
	if (y >= 0 && y < work->height && x >= 0 && x < work->width)
		*bitmap_addr32(work, y, x) = color;
}

// Draws outwards from the centre line y, 19 rows to each side. A capped end draws back further
// with the distance, by at least 5 pixels so that the tip is blunt. A bar from 26 to 224 with both
// caps covers 31 to 218 at its centre and 45 to 204 at its outer rows.
void led_hbar(bitmap_t *work, int x0, int x1, int y, int caps, uint32_t color)
{
	for (int d = 0; d < 20; d++)
	{
		const int t = std::max(d, 5);
		const int left = (caps & CAP_START) ? x0 + t : x0;
		const int right = (caps & CAP_END) ? x1 - t - 1 : x1 - 1;
		for (int x = left; x <= right; x++)
		{
			led_pixel(work, x, y - d, color);
			led_pixel(work, x, y + d, color);
		}
	}
}

// led_hbar turned by a quarter, with one switch for both ends, since the vertical bars are capped
// at both or at neither.
void led_vbar(bitmap_t *work, int y0, int y1, int x, bool capped, uint32_t color)
{
	for (int d = 0; d < 20; d++)
	{
		const int t = std::max(d, 5);
		const int top = capped ? y0 + t : y0;
		const int bottom = capped ? y1 - t - 1 : y1 - 1;
		for (int y = top; y <= bottom; y++)
		{
			led_pixel(work, x - d, y, color);
			led_pixel(work, x + d, y, color);
		}
	}
}

// A diagonal falling to the right: each column is 60 pixels high and starts 54/49 of a pixel lower
// than the one before, in whole numbers. From column 48 and y0 53 it covers rows 53 to 112, and in
// column 96 rows 105 to 164.
void led_down(bitmap_t *work, int x0, int x1, int y0, uint32_t color)
{
	for (int c = x0; c < x1; c++)
	{
		const int k = (c - x0) * 54 / 49;
		for (int y = y0 + k; y <= y0 + k + 59; y++)
			led_pixel(work, c, y, color);
	}
}

// The mirror image of led_down, rising to the right, with y1 as the exclusive lower edge of its
// first column.
void led_up(bitmap_t *work, int x0, int x1, int y1, uint32_t color)
{
	for (int c = x0; c < x1; c++)
	{
		const int k = (c - x0) * 54 / 49;
		for (int y = y1 - 60 - k; y <= y1 - k - 1; y++)
			led_pixel(work, c, y, color);
	}
}

// A disk of radius 20 around (270, 380), drawn as pairs of rows from the centre outwards. At its
// widest it covers columns 250 to 289, exactly the room beside the unslanted digit.
void led_dot(bitmap_t *work, uint32_t color)
{
	for (int d = 0; d <= 20; d++)
	{
		const int w = int(float(20.0 * std::sqrt(1.0 - double(d * d) * 0.0025)) + 0.5f);
		for (int x = 270 - w; x < 270 + w; x++)
		{
			led_pixel(work, x, 380 - d, color);
			led_pixel(work, x, 380 + d, color);
		}
	}
}

// The tail rises to the right from the bottom. In column 230 it covers rows 430 to 459, of which
// those from 440 on are clipped, and in column 289 rows 362 to 391.
void led_comma(bitmap_t *work, uint32_t color)
{
	for (int c = 230; c < 290; c++)
	{
		const int k = int(float(c - 230) * 1.1666666f);
		for (int y = 430 - k; y <= 459 - k; y++)
			led_pixel(work, c, y, color);
	}
}

// Names places on the digit only. Which pattern bit lights which place is decided by the tables
// segments7, segments14 and segments16, so the order here has no meaning for patterns.
enum segment
{
	SEG_TOP, SEG_TOP_LEFT_HALF, SEG_TOP_RIGHT_HALF, SEG_UPPER_RIGHT, SEG_LOWER_RIGHT, SEG_BOTTOM,
	SEG_BOTTOM_RIGHT_HALF, SEG_BOTTOM_LEFT_HALF, SEG_LOWER_LEFT, SEG_UPPER_LEFT, SEG_MIDDLE, SEG_MIDDLE_LEFT_HALF,
	SEG_MIDDLE_RIGHT_HALF, SEG_CENTRE_UPPER, SEG_CENTRE_LOWER, SEG_DIAG_LOWER_LEFT, SEG_DIAG_UPPER_LEFT,
	SEG_DIAG_UPPER_RIGHT, SEG_DIAG_LOWER_RIGHT, SEG_DOT, SEG_COMMA
};

// Holds the whole geometry for all digit kinds. The outer bars have their centre lines at x 20 and
// 230 and y 20, 200 and 380, and the halves of a split bar leave a gap of 8 columns, 121 to 128.
void led_segment(bitmap_t *work, segment seg, uint32_t color)
{
	switch (seg)
	{
		case SEG_TOP:               led_hbar(work, 26, 224, 20, CAP_BOTH, color); break;
		case SEG_TOP_LEFT_HALF:     led_hbar(work, 26, 121, 20, CAP_START, color); break;
		case SEG_TOP_RIGHT_HALF:    led_hbar(work, 129, 224, 20, CAP_END, color); break;
		case SEG_UPPER_RIGHT:       led_vbar(work, 26, 187, 230, true, color); break;
		case SEG_LOWER_RIGHT:       led_vbar(work, 213, 374, 230, true, color); break;
		case SEG_BOTTOM:            led_hbar(work, 26, 224, 380, CAP_BOTH, color); break;
		case SEG_BOTTOM_RIGHT_HALF: led_hbar(work, 129, 224, 380, CAP_END, color); break;
		case SEG_BOTTOM_LEFT_HALF:  led_hbar(work, 26, 121, 380, CAP_START, color); break;
		case SEG_LOWER_LEFT:        led_vbar(work, 213, 374, 20, true, color); break;
		case SEG_UPPER_LEFT:        led_vbar(work, 26, 187, 20, true, color); break;
		case SEG_MIDDLE:            led_hbar(work, 26, 224, 200, CAP_BOTH, color); break;
		case SEG_MIDDLE_LEFT_HALF:  led_hbar(work, 26, 121, 200, CAP_START, color); break;
		case SEG_MIDDLE_RIGHT_HALF: led_hbar(work, 129, 224, 200, CAP_END, color); break;
		case SEG_CENTRE_UPPER:      led_vbar(work, 53, 167, 125, false, color); break;
		case SEG_CENTRE_LOWER:      led_vbar(work, 233, 347, 125, false, color); break;
		case SEG_DIAG_LOWER_LEFT:   led_up(work, 48, 97, 347, color); break;
		case SEG_DIAG_UPPER_LEFT:   led_down(work, 48, 97, 53, color); break;
		case SEG_DIAG_UPPER_RIGHT:  led_up(work, 153, 202, 167, color); break;
		case SEG_DIAG_LOWER_RIGHT:  led_down(work, 153, 202, 233, color); break;
		case SEG_DOT:               led_dot(work, color); break;
		case SEG_COMMA:             led_comma(work, color); break;
	}
}

// Each row moves right by its share of the slant, the top row the most.
void led_skew(bitmap_t *work)
{
	const int height = work->height;
	for (int y = 0; y < height; y++)
	{
		uint32_t *row = bitmap_addr32(work, y, 0);
		// 40 columns for the top row, 20 half way down and 0 for the last: in 400 rows, 40 * 1 /
		// 400 rounds down to 0.
		const int offs = LED_SLANT * (height - y) / height;
		// Goes from right to left because source and target overlap in the same row; the other way
		// round would read pixels already replaced. Columns 0 to 249 move, which leaves room for
		// the largest shift.
		for (int x = work->width - LED_SLANT - 1; x >= 0; x--)
			row[x + offs] = row[x];
		// The columns left free become fully transparent, unlike the opaque black background of
		// the rest.
		for (int x = 0; x < offs; x++)
			row[x] = 0;
	}
}

// Segments by pattern bit; the slant is applied after bit skew_after.
void led_draw(bitmap_t *dest, const prim_color *color, int pattern, const segment *segments, int count,
              int skew_after, int height)
{
	bitmap_t *work = bitmap_create(LED_WIDTH, height, BITMAP_FORMAT_ARGB32);
	if (work == nullptr)
		throw std::bad_alloc();
	// Opaque black behind the segments, so the gaps between them do not let through what lies
	// below.
	bitmap_fill_rect(work, nullptr, 0xff000000);
	for (int bit = 0; bit < count; bit++)
	{
		// Dark segments are painted too, in grey, so an unlit digit remains visible. Pattern bits
		// from count on are ignored.
		led_segment(work, segments[bit], ((pattern >> bit) & 1) ? LED_ON : LED_OFF);
		if (bit == skew_after)
			led_skew(work);
	}
	render_resample_argb_bitmap_hq(static_cast<uint32_t *>(dest->base), uint32_t(dest->rowpixels),
	                               uint32_t(dest->width), uint32_t(dest->height), work, nullptr, color);
	bitmap_destroy(work);
}

// The position in the table is the pattern bit: 0x3f lights the six outer segments, a zero, and
// 0x06 the two on the right, a one.
const segment segments7[] = { SEG_TOP, SEG_UPPER_RIGHT, SEG_LOWER_RIGHT, SEG_BOTTOM,
	                          SEG_LOWER_LEFT, SEG_UPPER_LEFT, SEG_MIDDLE, SEG_DOT };

// Here the middle bar is split in two, so a full one takes bits 6 and 7 together, 0xc0. The last
// two entries are used by led14segsc_draw but not by led14seg_draw.
const segment segments14[] = { SEG_TOP, SEG_UPPER_RIGHT, SEG_LOWER_RIGHT, SEG_BOTTOM, SEG_LOWER_LEFT,
	                           SEG_UPPER_LEFT, SEG_MIDDLE_LEFT_HALF, SEG_MIDDLE_RIGHT_HALF, SEG_CENTRE_UPPER,
	                           SEG_CENTRE_LOWER, SEG_DIAG_LOWER_LEFT, SEG_DIAG_UPPER_LEFT, SEG_DIAG_UPPER_RIGHT,
	                           SEG_DIAG_LOWER_RIGHT, SEG_DOT, SEG_COMMA };

// Top and bottom are split as well, which moves the other segments to higher bits: 0x03 is the
// whole top bar here but top and upper right in the other tables.
const segment segments16[] = { SEG_TOP_LEFT_HALF, SEG_TOP_RIGHT_HALF, SEG_UPPER_RIGHT, SEG_LOWER_RIGHT,
	                           SEG_BOTTOM_RIGHT_HALF, SEG_BOTTOM_LEFT_HALF, SEG_LOWER_LEFT, SEG_UPPER_LEFT,
	                           SEG_MIDDLE_LEFT_HALF, SEG_MIDDLE_RIGHT_HALF, SEG_CENTRE_UPPER, SEG_CENTRE_LOWER,
	                           SEG_DIAG_LOWER_LEFT, SEG_DIAG_UPPER_LEFT, SEG_DIAG_UPPER_RIGHT,
	                           SEG_DIAG_LOWER_RIGHT, SEG_DOT, SEG_COMMA };

// The draw functions below pass their counts as plain numbers, and these checks catch a table that
// no longer has the entries they index.
static_assert(sizeof(segments7) / sizeof(segments7[0]) == 8, "seven segments and a dot");
static_assert(sizeof(segments14) / sizeof(segments14[0]) == 16, "fourteen segments, a dot and a comma");
static_assert(sizeof(segments16) / sizeof(segments16[0]) == 18, "sixteen segments, a dot and a comma");

} // namespace

void led7seg_draw(bitmap_t *dest, const prim_color *color, int pattern)
{
	// The slant follows bit 6, the last bar, so the dot of bit 7 is drawn upright in the columns
	// at the right.
	led_draw(dest, color, pattern, segments7, 8, 6, 400);
}

void led14seg_draw(bitmap_t *dest, const prim_color *color, int pattern)
{
	// Stops before the dot and comma of the shared table, so these are not shown even as dark
	// segments.
	led_draw(dest, color, pattern, segments14, 14, 13, 400);
}

void led14segsc_draw(bitmap_t *dest, const prim_color *color, int pattern)
{
	// The slant comes after the fourteen bars, and dot and comma are drawn over the slanted digit.
	// The extra 40 rows make room for the comma.
	led_draw(dest, color, pattern, segments14, 16, 13, 440);
}

void led16seg_draw(bitmap_t *dest, const prim_color *color, int pattern)
{
	// All sixteen bars are slanted, and the table's dot and comma are left out.
	led_draw(dest, color, pattern, segments16, 16, 15, 400);
}

void led16segsc_draw(bitmap_t *dest, const prim_color *color, int pattern)
{
	led_draw(dest, color, pattern, segments16, 18, 17, 440);
}
