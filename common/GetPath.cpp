/*
 * Builds and runs the file-picking dialog. The constructor places the labels, the four input
 * controls and two buttons, chains the drive combo to the directory list and on to the file list,
 * sets the tab order and wires the events. At show, the caller's initial path arrives in Caption
 * and chooses the starting directory. Enter in DirectoryName, or a change in the directory list,
 * keeps the edit and the lists in step. A confirm may first offer to create the typed directory,
 * then stores the file list's file, and the close hands it back through Caption.
 */
#include "common/GetPath.h"

#include "common/FormLayout.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/InputMethod.h"

namespace {
constexpr const char* kInputMethod = "中文 (繁體) - 新注音";

// Width and height 0 are only design values; as with the settings labels, the label sizes itself
// to its caption.
TLabel* PlaceLabel(TForm* form, const char* name, int left, int top, const char* caption)
{
  auto* label = Place<TLabel>(form, form, name, left, top, 0, 0);
  SetFont(label, "Times New Roman", 13, clWindowText, false);
  label->SetCaption(caption);
  return label;
}

// The lists and the edit ask for the input method as they take the focus.
template <class T>
T* PlaceInput(TForm* form, const char* name, int left, int top, int width, int height, const char* font, int pixels)
{
  auto* control = Place<T>(form, form, name, left, top, width, height);
  SetFont(control, font, pixels, clWindowText, false);
  control->OnEnter = [](TObject*) { RequestInputMethod(kInputMethod); };
  return control;
}

TBitBtn* PlaceButton(TForm* form, const char* name, int left, TBitBtnKind kind, TModalResult result, const char* caption)
{
  // Both buttons share one row at top 312, 75 by 25, differing only in their left: OK at 131,
  // Cancel at 247.
  auto* button = Place<TBitBtn>(form, form, name, left, 312, 75, 25);
  button->SetKind(kind);
  button->SetModalResult(result);
  button->SetCaption(caption);
  SetFont(button, "細明體", 16, clWindowText, false);
  return button;
}
}

TFormGetPath::TFormGetPath(TComponent* AOwner) : TForm(AOwner)
{
  SetName("FormGetPath");
  SetBorderStyle(bsDialog);
  SetClientWidth(453);
  SetClientHeight(347);
  SetPosition(poScreenCenter);

  Label1 = PlaceLabel(this, "Label1", 29, 6, "Directory Name:");
  DirectoryName = PlaceInput<TEdit>(this, "DirectoryName", 29, 22, 396, 23, "Times New Roman", 13);
  Label2 = PlaceLabel(this, "Label2", 29, 54, "Directories:");
  DirectoryListBox1 = PlaceInput<TDirectoryListBox>(this, "DirectoryListBox1", 29, 70, 210, 228, "Times New Roman", 13);
  DirectoryListBox1->SetItemHeight(16);
  Label3 = PlaceLabel(this, "Label3", 245, 54, "Files:(*.*)");
  FileListBox1 = PlaceInput<TFileListBox>(this, "FileListBox1", 245, 70, 180, 177, "Times New Roman", 13);
  FileListBox1->SetItemHeight(15);
  Label4 = PlaceLabel(this, "Label4", 245, 259, "Drives:");
  DriveComboBox1 = PlaceInput<TDriveComboBox>(this, "DriveComboBox1", 245, 276, 180, 22, "MS Sans Serif", 15);

  // OK's glyph without OK's default: Enter belongs to DirectoryName. Its
  // modal result is the message boxes' No, which ends the modal showing.
  BBOK = PlaceButton(this, "BBOK", 131, bkOK, mrNo, "確認");
  BBOK->SetDefault(false);
  BBCancel = PlaceButton(this, "BBCancel", 247, bkCancel, mrNone, "取消");

  // Choosing a drive updates the directory list, and choosing a directory updates the file list.
  DirectoryListBox1->SetFileList(FileListBox1);
  DriveComboBox1->SetDirList(DirectoryListBox1);

  // Tab starts at the directory list, not at the first control placed.
  DirectoryListBox1->SetTabOrder(0);
  DriveComboBox1->SetTabOrder(1);
  DirectoryName->SetTabOrder(2);
  FileListBox1->SetTabOrder(3);
  BBOK->SetTabOrder(4);
  BBCancel->SetTabOrder(5);

  OnShow = [this](TObject* Sender) { FormShow(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  DirectoryName->OnKeyPress = [this](TObject* Sender, char& Key) { DirectoryNameKeyPress(Sender, Key); };
  DirectoryListBox1->OnChange = [this](TObject* Sender) { DirectoryListBox1Change(Sender); };
  // A double click on a file confirms just as OK does.
  FileListBox1->OnDblClick = [this](TObject* Sender) { BBOKClick(Sender); };
  BBOK->OnClick = [this](TObject* Sender) { BBOKClick(Sender); };
  BBCancel->OnClick = [this](TObject* Sender) { BBCancelClick(Sender); };
}

void TFormGetPath::FormShow(TObject*)
{
  // Cleared so that any close without a completed confirm hands back an empty text.
  FResultPath.clear();
  // Read before the caption is replaced by the dialog's title. Only an existing file gives a start
  // directory, its folder: C:\Data\a.txt gives C:\Data, while a directory path or any other text
  // gives an empty edit.
  std::string initial = Caption();
  DirectoryName->SetText(FileExists(initial) ? ExtractFileDir(initial) : std::string());
  SetCaption("目錄設定");
  if (DirectoryName->Text().empty())
    DirectoryListBox1->OpenCurrent();
  else
    DirectoryListBox1->SetDirectory(DirectoryName->Text());
}

void TFormGetPath::FormClose(TObject*, TCloseAction& Action)
{
  // Caption is the only thing the caller reads after ShowModal: the confirmed file, or empty after
  // Cancel or any other close.
  SetCaption(FResultPath);
  Action = caFree;
}

void TFormGetPath::DirectoryNameKeyPress(TObject*, char& Key)
{
  // Only Enter, character 13, acts here; every other key reaches the edit unchanged.
  if (Key != 13)
    return;
  // The typed text goes to the file list. Setting Key to 0 consumes the Enter, so it is not
  // handled as an ordinary key press.
  FileListBox1->ApplyFilePath(DirectoryName->Text());
  Key = 0;
}

// A directory reached by browsing becomes the text that OK checks and may create.
void TFormGetPath::DirectoryListBox1Change(TObject*) { DirectoryName->SetText(DirectoryListBox1->Directory()); }

// The typed directory is only created, never opened: the result comes from
// the file list, whatever directory DirectoryName names.
void TFormGetPath::BBOKClick(TObject*)
{
  std::string dir = DirectoryName->Text();
  // An empty or existing directory goes straight on. For a missing one, only Yes followed by a
  // failed CreateDir stops here; No, or a successful creation, still takes the file list's file.
  if (!dir.empty() && !DirectoryExists(dir)
      && MessageDlg("目錄不存在，是否建立？", mtConfirmation, {mbYes, mbNo}) == mrYes && !CreateDir(dir)) {
    ShowMessage("目錄無法建立！");
    return;
  }
  FResultPath = FileListBox1->FileName();
  // Closing the modal dialog runs FormClose, which publishes FResultPath, and ends ShowModal.
  Close();
}

void TFormGetPath::BBCancelClick(TObject*)
{
  // Cancel's modal result is mrNone, so this Close is what ends the dialog.
  FResultPath.clear();
  Close();
}
