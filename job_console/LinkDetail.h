#pragma once

#include <memory>
#include <string>

#include "platform/registry/TRegistry.h"
#include "platform/vcl/Form.h"

namespace quorvex {

// The detail window: one memo for each of the 18 detail values "01" to "18"
// of a slot key. The opener puts the slot key's path below HKEY_CURRENT_USER
// into the Caption; show loads the values, writing the missing ones as empty
// texts, and every close writes them back. The slot key stays open from show
// to close.
class TFormLinkDetail : public TForm {
  RTL_CLASS(TFormLinkDetail)

public:
  explicit TFormLinkDetail(TComponent* AOwner);
  ~TFormLinkDetail() override;

  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Expand and collapse the memo that raised the event.
  void Memo1Enter(TObject* Sender);
  void Memo1Exit(TObject* Sender);

private:
  std::unique_ptr<TRegistry> FRegistry;
  std::string FKeyPath;
  // How many values show loaded, from "01" on: close writes only those, so
  // that a memo that show never filled replaces no stored value.
  int FLoaded = 0;
};

}
