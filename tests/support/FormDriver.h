#pragma once

// Drives real forms as a user would, for tests: clicks, typing, keys, and
// answers to the next modal window, given as an action that runs inside
// that window's modal loop.

#include <functional>
#include <string>

#include "platform/vcl/Types.h"

class TControl;
class TForm;
class TWinControl;

// A left click in the middle of the control, through the window system's
// events; a disabled control ignores it.
void ClickOn(TControl* control);
void DoubleClickOn(TControl* control);
// Presses and releases a key (virtual-key code) on the focused widget of the
// form, or on the form when nothing has the focus.
void PressKey(TForm* form, Word key, TShiftState shift = {});
// Types the characters into the form's focused control, one key each.
void TypeText(TForm* form, const std::string& text);
// Asks the window system to close the form, as its close box does.
void CloseBox(TForm* form);
// Handles pending messages for about the given time.
void ProcessMessagesFor(int milliseconds);

// Runs action once the next modal window (one not open yet) is shown, inside
// its modal loop. A test fails when none comes within some seconds.
void WhenModal(std::function<void()> action);
// The same for a modal form of ours.
void WhenModalForm(std::function<void(TForm& form)> action);
// The next message box: title, text and button captions are given to check
// (when set), then the button with that caption is pressed.
struct TMessageBoxSeen {
  std::string Title;
  std::string Text;  // as it reads, without the places to break a line
  bool TextFits = false;  // every line within the box
  std::string Buttons;  // the captions, joined by "|"
  std::string Default;
  std::string Escape;
  bool QuestionIcon = false;
  TRect Frame;  // on the screen, frame included
};
void AnswerMessageBox(const std::string& button, std::function<void(const TMessageBoxSeen&)> check = {});

// The Qt-free name of the form's window title.
std::string WindowTitle(TForm* form);

// Runs action from the message loop, after the messages pending now.
void Later(std::function<void()> action);
