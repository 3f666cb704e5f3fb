#pragma once

#include "common/SettingsRows.h"
#include "platform/vcl/Form.h"

namespace ravulen {

// The settings window of the workbook console: one row per slot with the
// letter LabelL, the title memo MemoL, the file-name edit EditL and the path
// picker button SBL. At the first start it writes an empty title and file
// name into all 26 slot keys; otherwise it loads the rows. Every close writes
// all 26 rows back (TSlotSettings).
class TFormLinkFile : public TForm, public TSlotSettings {
  RTL_CLASS(TFormLinkFile)

public:
  explicit TFormLinkFile(TComponent* AOwner);

  void Button1Click(TObject* Sender);
};

}
