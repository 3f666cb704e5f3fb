/*
 * Translates between Qt key codes and modifiers and the virtual keys and shift states the controls
 * use. Letters and digits keep their codes both ways, function keys map by their offset from F1,
 * and other keys go through one table searched in order.
 */
#include "platform/vcl/QtBridge.h"

namespace vcl {

namespace {
struct TKeyPair {
  int Qt;
  Word Vk;
};
// Some Qt keys share a virtual key (Tab and Backtab, Return and Enter). Searching from a virtual
// key finds the first pair, so VK_TAB gives Key_Tab.
constexpr TKeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},     {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},   {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Space, VK_SPACE},   {Qt::Key_PageUp, VK_PRIOR},    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},       {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},     {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
};
}

Word VirtualKeyFromQt(int qtKey)
{
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<Word>(qtKey);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
    return static_cast<Word>(VK_F1 + (qtKey - Qt::Key_F1));
  for (const TKeyPair& k : kKeys)
    if (k.Qt == qtKey)
      return k.Vk;
  // A key with no pair in either direction gives 0.
  return 0;
}

int QtKeyFromVirtualKey(Word key)
{
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
    return key;
  if (key >= VK_F1 && key < VK_F1 + 24)
    return Qt::Key_F1 + (key - VK_F1);
  for (const TKeyPair& k : kKeys)
    if (k.Vk == key)
      return k.Qt;
  return 0;
}

// Only Shift, Alt and Ctrl carry over; other modifier flags are dropped.
TShiftState ShiftFromQt(Qt::KeyboardModifiers modifiers)
{
  TShiftState shift;
  if (modifiers & Qt::ShiftModifier)
    shift.Include(ssShift);
  if (modifiers & Qt::AltModifier)
    shift.Include(ssAlt);
  if (modifiers & Qt::ControlModifier)
    shift.Include(ssCtrl);
  return shift;
}

Qt::KeyboardModifiers QtModifiersFromShift(TShiftState shift)
{
  Qt::KeyboardModifiers modifiers;
  if (shift.Contains(ssShift))
    modifiers |= Qt::ShiftModifier;
  if (shift.Contains(ssAlt))
    modifiers |= Qt::AltModifier;
  if (shift.Contains(ssCtrl))
    modifiers |= Qt::ControlModifier;
  return modifiers;
}

}
