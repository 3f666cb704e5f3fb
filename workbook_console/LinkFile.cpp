/*
 * Builds the settings form of the workbook console: the constructor passes this form and the fixed
 * RowDesign to the TSlotSettings base and hands PlaceSettings a callback that runs Button1Click.
 * Button1Click saves the whole key named by FRootKey into the fixed SaveKeyFile path.
 */
#include "workbook_console/LinkFile.h"

#include "common/SlotKey.h"

namespace ravulen {

RTL_CLASS_IMPL(TFormLinkFile, TForm)

namespace {
constexpr const char* SaveKeyFile = "C:\\Ostrakel.txt";

// The letters' labels are as wide as their letter, A to Z.
constexpr int LetterWidths[SlotCount] = {11, 11, 11, 12, 10, 9,  12, 12, 6,  8,  12, 10, 16,
                                        12, 12, 9,  12, 12, 9,  10, 11, 11, 15, 11, 10, 9};

// The RootKey given here is the same WorkbookConsoleRootKey that the console form sets as its
// FRootKey, so both forms work on one set of slot keys.
constexpr TRowDesign RowDesign{.RootKey = WorkbookConsoleRootKey,
                               .EditPrefix = "Edit", .TitleHeaderLeft = 226, .HeaderWidths = {35, 31, 104},
                               .LetterWidths = LetterWidths, .MemoLeft = 71, .MemoWidth = 321,
                               .UpperMemosRaised = false, .MemoFontPixels = 16, .EditFontPixels = 13,
                               .DetailButtons = false, .TabOrder = TRowTabOrder::RowByRow,
                               .FirstStart = TFirstStart::EmptyRowsWritten, .FirstStartTitlePrefix = ""};
}

TFormLinkFile::TFormLinkFile(TComponent* AOwner) : TForm(AOwner), TSlotSettings(this, RowDesign)
{
  // The lambda captures this form, so the saved key is always this form's FRootKey.
  PlaceSettings([this](TObject* Sender) { Button1Click(Sender); });
}

void TFormLinkFile::Button1Click(TObject*) { SaveRootKey(FRootKey, SaveKeyFile); }

}
