#pragma once

#include <string>

#include "common/SettingsRows.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"

namespace ravulen {

// The settings window of the workbook console: one row per slot with the
// letter LabelL, the title memo MemoL, the file-name edit EditL and the path
// picker button SBL. At the first start it writes an empty title and file
// name into all 26 slot keys; otherwise it loads the rows. Every close writes
// all 26 rows back.
//
// A value whose load stopped at an error is not written back: its control
// stays disabled and empty, and the stored value keeps what it holds.
class TFormLinkFile : public TForm {
  RTL_CLASS(TFormLinkFile)

public:
  explicit TFormLinkFile(TComponent* AOwner);

  TLabel* LabelCode;
  TLabel* LabelTitle;
  TLabel* LabelLink;
  TBitBtn* BBClose;
  TButton* Button1;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void SBAClick(TObject* Sender);
  void MemoAEnter(TObject* Sender);
  void MemoAExit(TObject* Sender);
  void Button1Click(TObject* Sender);

private:
  std::string FRootKey;
  TSettingsRows FRows;
};

}
