/*
 * Sets up the job console's settings window from its row design and binds two handlers through
 * PlaceSettings. The save button writes the whole root key to a file on drive C. A detail button
 * opens the detail window modally on its row's slot key.
 */
#include "job_console/LinkFile.h"

#include <memory>

#include "common/SlotKey.h"
#include "job_console/LinkDetail.h"

namespace quorvex {

RTL_CLASS_IMPL(TFormLinkFile, TForm)

namespace {
constexpr TRowDesign RowDesign{.RootKey = JobConsoleRootKey,
                               .EditPrefix = "ExeName", .TitleHeaderLeft = 133, .HeaderWidths = {0, 0, 0},
                               .LetterWidths = nullptr, .MemoLeft = 65, .MemoWidth = 160, .UpperMemosRaised = true,
                               .MemoFontPixels = 0, .EditFontPixels = 0, .DetailButtons = true,
                               .TabOrder = TRowTabOrder::EditsThenMemos,
                               .FirstStart = TFirstStart::TitlesWrittenThenLoaded,
                               .FirstStartTitlePrefix = "Function "};
}

TFormLinkFile::TFormLinkFile(TComponent* AOwner) : TForm(AOwner), TSlotSettings(this, RowDesign)
{
  PlaceSettings([this](TObject* Sender) { Button1Click(Sender); }, [this](TObject* Sender) { SB01Click(Sender); });
}

// The file is named after the root key, so for JobConsoleRootKey it is C:\Brelno.
void TFormLinkFile::Button1Click(TObject*) { SaveRootKey(FRootKey, "C:\\" + FRootKey); }

void TFormLinkFile::SB01Click(TObject* Sender)
{
  // The detail window edits the row's 18 detail values; it goes however its
  // modal run ends.
  std::unique_ptr<TFormLinkDetail> detail(NewForm<TFormLinkDetail>(this));
  // The sender's tag is taken as the slot number: tag 1 gives "Brelno\A", which the detail window
  // reads from its Caption when it shows.
  detail->SetCaption(SlotKeyPath(FRootKey, SenderTag(Sender)));
  detail->ShowModal();
}

}
