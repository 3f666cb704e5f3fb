/*
 * Builds modal message boxes on vcl::TMessageBoxWindow. ShowMessage gives a single OK button.
 * MessageDlg takes the title and icon from the dialog type and adds one button for each requested
 * kind, in a fixed order. It sets the default and Escape buttons and maps the clicked button back
 * to its modal result.
 */
#include "platform/vcl/Dialogs.h"

#include <QPushButton>

#include "platform/vcl/Application.h"
#include "platform/vcl/MessageBoxWindow.h"
#include "platform/vcl/QtBridge.h"

void ShowMessage(const std::string& text)
{
  vcl::TMessageBoxWindow box(QMessageBox::NoIcon, vcl::ToQString(Application->Title()), text);
  box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
  box.exec();
}

int MessageDlg(const std::string& text, TMsgDlgType type, TMsgDlgButtons buttons, int)
{
  struct TKind {
    const char* Title;
    QMessageBox::Icon Icon;
  };
  static const TKind kinds[] = {{"Warning", QMessageBox::Warning},
                                {"Error", QMessageBox::Critical},
                                {"Information", QMessageBox::Information},
                                {"Confirm", QMessageBox::Question},
                                {nullptr, QMessageBox::NoIcon}};
  // The table is indexed by the enum's value, so its rows follow TMsgDlgType's order; mtCustom has
  // no title of its own and falls back to the application's title.
  const TKind& kind = kinds[type];
  QString title = kind.Title ? QString::fromLatin1(kind.Title) : vcl::ToQString(Application->Title());
  vcl::TMessageBoxWindow box(kind.Icon, title, text, true);
  struct TButtonKind {
    TMsgDlgBtn Button;
    const char* Caption;
    TModalResult Result;
  };
  static const TButtonKind all[] = {{mbYes, "&Yes", mrYes},       {mbNo, "&No", mrNo},          {mbOK, "OK", mrOk},
                                    {mbCancel, "Cancel", mrCancel}, {mbAbort, "&Abort", mrAbort}, {mbRetry, "&Retry", mrRetry},
                                    {mbIgnore, "&Ignore", mrIgnore}};
  std::vector<std::pair<QPushButton*, TModalResult>> made;
  // Buttons are added in this table's order, whatever order the set was built in.
  for (const TButtonKind& b : all)
    if (buttons.Contains(b.Button))
      made.emplace_back(box.addButton(QString::fromLatin1(b.Caption), QMessageBox::ActionRole), b.Result);
  auto find = [&](TModalResult result) -> QPushButton* {
    for (auto& [button, r] : made)
      if (r == result)
        return button;
    return nullptr;
  };
  // The default is OK or else Yes; Escape presses Cancel, else No, else OK.
  if (QPushButton* b = find(mrOk) ? find(mrOk) : find(mrYes))
    box.setDefaultButton(b);
  for (TModalResult r : {mrCancel, mrNo, mrOk})
    if (QPushButton* b = find(r)) {
      box.setEscapeButton(b);
      break;
    }
  box.exec();
  for (auto& [button, r] : made)
    if (box.clickedButton() == button)
      return r;
  // No added button was the one clicked, so the result falls back to mrCancel.
  return mrCancel;
}
