#pragma once

// Pictures of the consoles' form resources, as XPM text: the slot indicators'
// bulbs and door (16 x 16 each) and the settings windows' folder-tree glyph.
namespace glyphs {
extern const char* const LitBulb[];
extern const char* const GreyBulb[];
extern const char* const Door[];
// The slot indicators' design glyph: the lit and the grey bulb side by side (32 x 16).
extern const char* const BulbPair[];
// Three yellow folders joined by black lines, and its greyed copy beside it (32 x 16).
extern const char* const FolderTree[];
}
