#pragma once

#include <string>

#include "platform/vcl/Types.h"

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// A plain modal box with the application's title, the text and "OK".
void ShowMessage(const std::string& text);
// A modal box centred on the screen, titled after its type ("Confirm" for a
// confirmation, with a question icon), with the buttons asked for; gives the
// modal result of the button pressed (mrYes = 6, mrNo = 7, ...).
int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int helpContext = 0);
