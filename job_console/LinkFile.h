#pragma once

#include <string>

#include "common/SettingsRows.h"
#include "platform/vcl/BitBtn.h"
#include "platform/vcl/Button.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/Label.h"

namespace quorvex {

// The settings window of the job console: one row per slot with the title
// memo MemoL, the detail button SB01 to SB26, the file-name edit ExeNameL
// and the path picker button SBL. It loads every row from the slot keys when
// it is created and writes them back whenever it closes.
//
// A row control that could not be loaded (the load stopped at an error)
// stays disabled and empty, and the close leaves its stored value alone.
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
  void SB01Click(TObject* Sender);

private:
  std::string FRootKey;
  TSettingsRows FRows;
};

}
