// hobbykeys.h - key field shorthands of the East-German hobby computers'
// input ports: active high (pressed reads 1) or active low, with a name, a
// host key and up to three natural-keyboard characters.
#pragma once

#include "emu/input.h"
#include "emu/inptport.h"

#define HOBBY_KEY_HI(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define HOBBY_KEY_LO(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
// keys the keyboard does not name: the menu names them by what they type
#define HOBBY_PLAIN_HI(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define HOBBY_PLAIN_LO(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define HOBBY_CHAR1(ch) PORT_CHAR(ch)
#define HOBBY_CHAR2(ch, shifted) PORT_CHAR(ch) PORT_CHAR(shifted)
// A key with no host key of its own (it carries the tilde key code).
#define HOBBY_SPARE_HI(mask) PORT_BIT(mask, 0, UNUSED)
#define HOBBY_SPARE_LO(mask) PORT_BIT(mask, mask, UNUSED)
