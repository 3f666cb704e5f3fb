#pragma once

#include "common/SettingsRows.h"
#include "platform/vcl/Form.h"

namespace quorvex {

// The settings window of the job console: one row per slot with the title
// memo MemoL, the detail button SB01 to SB26, the file-name edit ExeNameL
// and the path picker button SBL. It loads every row from the slot keys when
// it is created and writes them back whenever it closes (TSlotSettings).
class TFormLinkFile : public TForm, public TSlotSettings {
  RTL_CLASS(TFormLinkFile)

public:
  explicit TFormLinkFile(TComponent* AOwner);

  void Button1Click(TObject* Sender);
  void SB01Click(TObject* Sender);
};

}
