#pragma once

// The pictures of the button kinds, 18 x 18, normal and disabled side by side.
namespace vcl {
extern const char* const CloseGlyph[];
extern const char* const OkGlyph[];
extern const char* const CancelGlyph[];
// 16 x 16: the icon of every window, in its caption bar.
extern const char* const ApplicationIcon[];
}
