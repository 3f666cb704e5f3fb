#pragma once

#include <string>

#include "platform/registry/TRegistry.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"
#include "platform/vcl/Memo.h"

// How the tab key goes through a settings window's controls after BBClose.
enum class TRowTabOrder {
  // Button1, the 26 file-name edits, then the 26 title memos.
  EditsThenMemos,
  // Title memo and file-name edit row by row, then Button1.
  RowByRow,
};

// What a settings window does at the first start (its root key is missing).
enum class TFirstStart {
  // Writes the first-start title and an empty file name into every slot key,
  // then loads all rows.
  TitlesWrittenThenLoaded,
  // Writes an empty title and file name row by row, each control enabled as
  // its value is written, since it then shows what the key holds.
  EmptyRowsWritten,
};

// Where the two programs' settings windows differ; the rest is alike.
struct TRowDesign {
  // The root key of the slot keys that the rows edit.
  const char* RootKey;
  // The file-name edits are EditPrefix followed by the slot letter.
  const char* EditPrefix;
  // The column headers LabelCode, LabelTitle and LabelLink.
  int TitleHeaderLeft;
  // Widths of the headers and of the slot letters' labels A to Z (nullptr):
  // 0 sizes a label to its caption.
  int HeaderWidths[3];
  const int* LetterWidths;
  int MemoLeft;
  int MemoWidth;
  // The title memos of rows A to M sit a pixel higher than their row.
  bool UpperMemosRaised;
  // Times New Roman of these pixel heights, 0 for the window's own font.
  int MemoFontPixels;
  int EditFontPixels;
  // A detail button "SB01" to "SB26" between each row's memo and edit.
  bool DetailButtons;
  TRowTabOrder TabOrder;
  TFirstStart FirstStart;
  // With TitlesWrittenThenLoaded: the title is this followed by the letter.
  const char* FirstStartTitlePrefix;
};

// What both settings windows hold and do: the header labels, BBClose and
// Button1, and per slot the title memo "Memo" and the file-name edit
// EditPrefix followed by the slot letter, found on the window by name, and
// the slot keys under a root key that they edit.
//
// A row control is enabled once it holds what its slot key holds: the window
// disables them all before loading, and each is enabled as its value is
// loaded, so that a load that stops at an error leaves the rest disabled and
// empty. The save at close writes back only enabled controls, so that it never
// writes an empty text over a value that was not loaded.
class TSlotSettings {
public:
  static constexpr int MemoHeight = 24;
  static constexpr int MemoFocusedHeight = 100;

  // Top of the row of Slot: every 22 pixels from 19, the last row a pixel
  // lower than the pattern.
  static int RowTop(int Slot);
  // The letters sit 1 pixel below their row in A to I, 2 in J to Q, 3 in R to Z.
  static int LabelTop(int Slot);

  TLabel* LabelCode = nullptr;
  TLabel* LabelTitle = nullptr;
  TLabel* LabelLink = nullptr;
  TBitBtn* BBClose = nullptr;
  TButton* Button1 = nullptr;

  TMemo* Memo(int Slot) const;
  TEdit* Edit(int Slot) const;

  // The path picker buttons "SB" followed by the slot letter: lets the path
  // picker choose the file of the row, starting from the edit's text; a
  // chosen path replaces the edit's text, no choice leaves it. The slot key
  // is written only at close.
  void SBAClick(TObject* Sender);
  // The title memo that took the focus grows downward over the rows below it;
  // losing the focus, it takes its row's height again.
  void MemoAEnter(TObject* Sender);
  void MemoAExit(TObject* Sender);

  // When the window is created: disables the rows, fills the slot keys at the
  // first start as the design says, and loads the rows.
  void FormCreate(TObject* Sender);
  // Writes every row back at close, a row whose file name was not loaded with
  // its title alone. The first failure is raised, which keeps the window open
  // with its message; a further failure is reported and the window closes all
  // the same, so that it can always be closed.
  void FormClose(TObject* Sender, TCloseAction& Action);

protected:
  TSlotSettings(TForm* Window, const TRowDesign& Design);

  // Builds the window from the design: "FormLinkFile", 800 by 630, centred
  // on the screen; the headers, BBClose and Button1 (its click going to
  // OnButton1Click), then per slot the letter, the memo, the detail button
  // (its click going to OnDetailClick), the edit and the picker button; then
  // the tab order and the window's OnCreate and OnClose.
  void PlaceSettings(const TNotifyEvent& OnButton1Click, const TNotifyEvent& OnDetailClick = {});

  std::string FRootKey;

private:
  void DisableAll();
  // Makes sure of the slot key, reads the title into the memo and the file
  // name into the edit, enabling each as it is read, and closes the key.
  void LoadRow(TRegistry& Reg, int Slot);
  void WriteEmptyRow(TRegistry& Reg, int Slot);
  void SetTabOrders();

  TForm* FWindow;
  const TRowDesign& FDesign;
  bool FSaveFailed = false;
};
