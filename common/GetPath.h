#pragma once

#include <string>

#include "platform/vcl/BitBtn.h"
#include "platform/vcl/DirectoryListBox.h"
#include "platform/vcl/DriveComboBox.h"
#include "platform/vcl/Edit.h"
#include "platform/vcl/FileListBox.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"

// The path picker: a modal dialog for choosing one file with a drive list, a
// directory list and a file list, in which a typed directory that does not
// exist can be created. It talks to its caller through Caption alone:
//   1. create it with the calling window as owner;
//   2. set Caption to the initial path (any text);
//   3. ShowModal (its result is not used);
//   4. read Caption: the chosen file's full path, or an empty text;
//   5. free it, exactly once, however ShowModal ended (it asks for caFree on
//      close; the platform drops that release once the caller has freed it);
//   6. use the result only when it is not empty.
// A picker is made for each use. The lists leave the process's working
// directory on the directory that was open last.
class TFormGetPath : public TForm {
public:
  explicit TFormGetPath(TComponent* AOwner);

  TDirectoryListBox* DirectoryListBox1;
  TDriveComboBox* DriveComboBox1;
  TEdit* DirectoryName;
  TFileListBox* FileListBox1;
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TBitBtn* BBOK;
  TBitBtn* BBCancel;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void DirectoryNameKeyPress(TObject* Sender, char& Key);
  void DirectoryListBox1Change(TObject* Sender);
  void BBOKClick(TObject* Sender);
  void BBCancelClick(TObject* Sender);

private:
  // The file path handed back; empty unless a confirm has completed.
  std::string FResultPath;
};
