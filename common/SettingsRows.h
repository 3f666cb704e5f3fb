#pragma once

#include <string>

#include "platform/registry/TRegistry.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Memo.h"

// The slot rows of a settings window: per slot, the title memo "Memo" and the
// file-name edit EditPrefix followed by the slot letter, found on the window
// by name, and the slot keys under a root key that they edit.
//
// A row control is enabled once it holds what its slot key holds: the window
// disables them all before loading, and each is enabled as its value is
// loaded, so that a load that stops at an error leaves the rest disabled and
// empty. The save at close writes back only enabled controls, so that it never
// writes an empty text over a value that was not loaded.
class TSettingsRows {
public:
  static constexpr int MemoHeight = 24;
  static constexpr int MemoFocusedHeight = 100;

  // Top of the row of Slot: every 22 pixels from 19, the last row a pixel
  // lower than the pattern.
  static int RowTop(int Slot);
  // The letters sit 1 pixel below their row in A to I, 2 in J to Q, 3 in R to Z.
  static int LabelTop(int Slot);

  TSettingsRows(TForm* Window, std::string EditPrefix);

  TMemo* Memo(int Slot) const;
  TEdit* Edit(int Slot) const;

  void DisableAll();
  // Makes sure of the slot key, reads "Title" into the memo and "FileName"
  // into the edit, enabling each as it is read, and closes the key.
  void Load(TRegistry& Reg, const std::string& RootKey, int Slot);
  // The first start of a window whose rows start empty: makes sure of the
  // slot key and writes an empty "Title" and "FileName", enabling each control
  // as its value is written, since it then shows what the key holds.
  void WriteEmpty(TRegistry& Reg, const std::string& RootKey, int Slot);

  // Writes every row back at close, a row whose file name was not loaded with
  // its title alone. The first failure is raised, which keeps the window open
  // with its message; a further failure is reported and the window closes all
  // the same, so that it can always be closed.
  void Save(const std::string& RootKey);

  // Lets the path picker choose the file of Slot, starting from the edit's
  // text; a chosen path replaces the edit's text, no choice leaves it. The
  // slot key is written only at close.
  void ChooseFileName(int Slot);

  // The title memo that took the focus grows downward over the rows below it;
  // losing the focus, it takes its row's height again.
  static void GrowMemo(TObject* Sender);
  static void ShrinkMemo(TObject* Sender);

private:
  TForm* FWindow;
  std::string FEditPrefix;
  bool FSaveFailed = false;
};
